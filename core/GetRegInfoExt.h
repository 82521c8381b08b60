// The settings store: named, typed values in one registry key of the current user.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/Registry.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>

/// Something whose place and size the store can keep: a form with its component name and bounds.
template <class F>
concept CFormWithBounds = requires(F& Form)
{
  {
    Form.Name
    } -> std::convertible_to<std::string>;
  Form.Top = 0;
  Form.Left = 0;
  Form.Width = 0;
  Form.Height = 0;
};

/// The system's only way to keep settings between runs. Every operation is a transaction of its
/// own: it opens the store's key below HKEY_CURRENT_USER, works, and closes the key before
/// returning, so a value written by one call (of any instance) is seen by the next.
///
/// No operation passes a registry error (ERegistryException) on, except CreateKeyIntWithRoot:
/// getters fall back to their "missing" or "error" result, setters and deletes return false. Other
/// exceptions reach the caller.
class TGetInfoFromRegistry : public TObject
{
public:
  /// The owner of the platform's constructor has no role here. The key is empty until SetKey.
  TGetInfoFromRegistry();
  explicit TGetInfoFromRegistry(const TObject* AOwner) : TGetInfoFromRegistry() { (void)AOwner; }
  ~TGetInfoFromRegistry() override;
  TGetInfoFromRegistry(const TGetInfoFromRegistry&) = delete;
  TGetInfoFromRegistry& operator=(const TGetInfoFromRegistry&) = delete;

  // ---- key
  /// The key becomes "\Software\Tessarynth\" + AppKey.
  void SetKey(const std::string& AppKey);
  /// The key becomes Key itself, without any prefix.
  void SetKeyAnywhere(const std::string& Key);
  /// The application key: the key text without its first "\Software\Tessarynth\" (unchanged when
  /// the text does not occur), for handing the same key to another store's SetKey.
  std::string RegKey() const;
  /// The key path below the root key as set (empty for a store without key: values live in the
  /// root).
  const std::string& RegDir() const { return FRegDir; }
  TRegistry& MyRegistry() { return *FRegistry; }

  // ---- getters without default: missing value -> -1 / -1.0 / false / empty; registry error -> the
  // same, and GetBooleanFromRegistry also writes false back.
  int32_t GetIntegerFromRegistry(const std::string& Name);
  double GetRealFromRegistry(const std::string& Name);
  TDateTime GetDateTimeFromRegistry(const std::string& Name);
  bool GetBooleanFromRegistry(const std::string& Name);
  std::string GetStringFromRegistry(const std::string& Name);

  // ---- getters with the caller's default: missing value -> Default; registry error (such as a
  // value of another type) -> Default, written back under Name so the value gets the right type.
  int32_t GetIntegerFromRegistryExt(const std::string& Name, int32_t Default);
  double GetRealFromRegistryExt(const std::string& Name, double Default);
  bool GetBooleanFromRegistryExt(const std::string& Name, bool Default);
  /// Also Default when the stored text is empty.
  std::string GetStringFromRegistryExt(const std::string& Name, const std::string& Default);

  // ---- setters: create the key (and parents) when missing; true when written, false on a registry
  // error
  bool SetIntegerInRegistry(const std::string& Name, int32_t Value);
  bool SetRealInRegistry(const std::string& Name, double Value);
  bool SetDateTimeInRegistry(const std::string& Name, TDateTime Value);
  bool SetBooleanInRegistry(const std::string& Name, bool Value);
  bool SetStringInRegistry(const std::string& Name, const std::string& Value);

  // ---- sub-key (folder) operations: work in the sub-key aFolder of the store's key, unless
  // aFolder is empty or occurs anywhere in the key text (case-sensitive), in which case the store's
  // own key is used. The store's key is unchanged afterwards, also when the operation raises.
  bool GetBooleanInFolder(const std::string& aFolder, const std::string& aName, bool aDefault);
  std::string GetStringInFolder(const std::string& aFolder, const std::string& aName,
                                const std::string& aDefault);
  bool SetBooleanInFolder(const std::string& aFolder, const std::string& aName, bool aValue);
  bool SetStringInFolder(const std::string& aFolder, const std::string& aName,
                         const std::string& aValue);

  // ---- entries and keys
  /// True when a value aKey exists in the store's key; false when not, when the key is missing, or
  /// on error.
  bool EntryExists(const std::string& aKey);
  /// Deletes the value named Value; false when the key cannot be opened, the value cannot be
  /// deleted, or on error.
  bool DeleteEntry(const std::string& Value);
  /// Deletes the sub-key Key of the store's key (not created when missing); false on failure or
  /// error.
  bool DeleteKeyEntry(const std::string& Key);
  /// Deletes the key Key below HKEY_CURRENT_USER; false on failure or error.
  bool DeleteKeyAnywhereInCurrentUser(const std::string& Key);
  /// Opens Key below the root Root (creating it) and writes the integer ValueName there. Nothing
  /// happens when the key cannot be opened; registry errors reach the caller.
  void CreateKeyIntWithRoot(const std::string& Key, const std::string& ValueName, int32_t Value,
                            HKEY Root);

  // ---- form place and size, under the form's component name + "Top", "Left", "Width", "Height"
  /// Each coordinate that is stored replaces the form's; a missing one leaves it as it is, and so
  /// does a stored width or height of 0 or less (a form shown at no size cannot be used).
  template <CFormWithBounds F>
  void FormSettingsFromReg(F& aForm)
  {
    const std::string N = aForm.Name;
    aForm.Top = GetIntegerFromRegistryExt(N + "Top", aForm.Top);
    aForm.Left = GetIntegerFromRegistryExt(N + "Left", aForm.Left);
    if (const int width = GetIntegerFromRegistryExt(N + "Width", aForm.Width); width > 0)
      aForm.Width = width;
    if (const int height = GetIntegerFromRegistryExt(N + "Height", aForm.Height); height > 0)
      aForm.Height = height;
  }
  /// Writes the form's Top, Left, Width and Height; write failures are ignored.
  template <CFormWithBounds F>
  void FormSettingsToReg(const F& aForm)
  {
    const std::string N = aForm.Name;
    SetIntegerInRegistry(N + "Top", aForm.Top);
    SetIntegerInRegistry(N + "Left", aForm.Left);
    SetIntegerInRegistry(N + "Width", aForm.Width);
    SetIntegerInRegistry(N + "Height", aForm.Height);
  }

private:
  /// Runs Step with "\" + aFolder added to the key (as AddSubKey does) and gives the key back on
  /// every way out.
  template <class TStep>
  auto InFolder(const std::string& aFolder, TStep Step);
  /// Appends "\" + aFolder to the key unless aFolder is empty or already occurs in the key text.
  void AddSubKey(const std::string& aFolder);

  std::string FRegDir;
  std::unique_ptr<TRegistry> FRegistry;
};

/// The library's one shared settings store, made at library load (key "Vedidi\Ra14\SolidWorks") and
/// released at unload; nullptr outside that time. Users never release it.
extern std::shared_ptr<TGetInfoFromRegistry> GlobalReg;

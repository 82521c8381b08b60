// The settings store: each call opens the store's key, reads or writes one value, and closes the
// key again.
#include "core/GetRegInfoExt.h"

#include "platform/rtl/ScopeExit.h"

// Keeps named, typed values below HKEY_CURRENT_USER. A getter passes the current key text FRegDir
// to ReadValue, a setter to WriteValue; both go through InKey, which opens the key, runs one step
// and closes it, while CatchingRegistryErrors sorts the outcome into done, not done or error. That
// three-way result lets getters tell a missing value from an unreadable one, which some of them
// overwrite with the fallback. The folder methods run the same getters and setters while FRegDir
// is temporarily extended, so the key text is state shared by all of them and is to be set first.
std::shared_ptr<TGetInfoFromRegistry> GlobalReg = nullptr;

namespace
{

// SetKey puts the application key straight behind this text and RegKey searches for exactly the
// same text, so the closing backslash is needed by both.
const std::string cSoftwareRoot = "\\Software\\Tessarynth\\";

/// What a step on the registry came to.
enum class TRegistryStep
{
  rsDone,
  // A plain miss: the key did not open, the value is absent, or the call answered false. Getters
  // never write anything back for this.
  rsNotDone,
  // A registry exception was caught. Getters that repair a value do so for this outcome alone.
  rsError
};

/// Runs Step (which answers whether it got done); a registry error is reported, not raised.
template <class TStep>
TRegistryStep CatchingRegistryErrors(TStep Step)
{
  // Only ERegistryException is turned into a result; any other exception passes through to the
  // caller.
  try
  {
    return Step() ? TRegistryStep::rsDone : TRegistryStep::rsNotDone;
  }
  catch (const ERegistryException&)
  {
    return TRegistryStep::rsError;
  }
}

/// Runs Step on Key of the current user, opened (created with CanCreate) for this one step and
/// closed on every way out. Not done when the key cannot be opened.
template <class TStep>
TRegistryStep InKey(TRegistry& Reg, const std::string& Key, bool CanCreate, TStep Step)
{
  // Opening the key happens inside the catching wrapper too: an OpenKey that returns false gives
  // rsNotDone, one that raises a registry error gives rsError.
  return CatchingRegistryErrors(
      [&]
      {
        // Set anew for each step, because the one TRegistry object is shared and
        // CreateKeyIntWithRoot may have left it on another root.
        Reg.SetRootKey(HKEY_CURRENT_USER);
        // Made before OpenKey, so the key is closed when Step throws as well, and before the
        // exception is turned into a result.
        TScopeExit Close([&] { Reg.CloseKey(); });
        return Reg.OpenKey(Key, CanCreate) && Step();
      });
}

/// Reads Name with Read when the key and the value exist; not done when either is missing.
template <class T, class TReader>
TRegistryStep ReadValue(TRegistry& Reg, const std::string& Key, const std::string& Name, T& Value,
                        TReader Read)
{
  // Reading passes false for CanCreate, so asking for a value never creates its key.
  return InKey(Reg, Key, false,
               [&]
               {
                 // Keeps a missing value out of the error path; the getters would otherwise risk
                 // writing a default for a name that was simply never stored.
                 if (!Reg.ValueExists(Name))
                   return false;
                 // When Read throws, the assignment does not take place and Value keeps what the
                 // caller put in.
                 Value = Read(Reg, Name);
                 return true;
               });
}

/// Opens the key (creating it) and writes with Write; false when the key cannot be opened or on a
/// registry error.
template <class TWriter>
bool WriteValue(TRegistry& Reg, const std::string& Key, TWriter Write)
{
  // The step answers true whenever Write returns, so a failed write shows only through a registry
  // exception. Not done and error both become false here.
  return InKey(Reg, Key, true,
               [&]
               {
                 Write(Reg);
                 return true;
               }) == TRegistryStep::rsDone;
}

} // namespace

template <class TStep>
auto TGetInfoFromRegistry::InFolder(const std::string& aFolder, TStep Step)
{
  // A full copy, restored by the guard after Step has produced its result. With the key
  // "\Software\Tessarynth\App" and the folder "Forms", Step works in
  // "\Software\Tessarynth\App\Forms" and the caller finds the first text again.
  const std::string Saved = FRegDir;
  TScopeExit Restore([&] { FRegDir = Saved; });
  AddSubKey(aFolder);
  return Step();
}

// One TRegistry serves reading, writing, creating and deleting, hence the full access mask.
TGetInfoFromRegistry::TGetInfoFromRegistry()
    : FRegistry(std::make_unique<TRegistry>(KEY_ALL_ACCESS))
{
  FRegistry->SetRootKey(HKEY_CURRENT_USER);
  // With lazy writing, closing a key does not force the data to disk at once, which matters here
  // because each operation closes its key.
  FRegistry->SetLazyWrite(true);
}

TGetInfoFromRegistry::~TGetInfoFromRegistry() = default;

void TGetInfoFromRegistry::SetKey(const std::string& AppKey)
{
  FRegDir = cSoftwareRoot + AppKey;
}

void TGetInfoFromRegistry::SetKeyAnywhere(const std::string& Key)
{
  FRegDir = Key;
}

std::string TGetInfoFromRegistry::RegKey() const
{
  std::string Key = FRegDir;
  // Just the first occurrence is cut out: "\Software\Tessarynth\App\Forms" gives "App\Forms", and
  // SetKey with that text leads back to the same key.
  const size_t P = Key.find(cSoftwareRoot);
  if (P != std::string::npos)
    Key.erase(P, cSoftwareRoot.size());
  return Key;
}

void TGetInfoFromRegistry::AddSubKey(const std::string& aFolder)
{
  // A key that already ends in "\Forms" stays as it is when "Forms" is added again, instead of
  // growing to "\Forms\Forms".
  if (!aFolder.empty() && FRegDir.find(aFolder) == std::string::npos)
    FRegDir += "\\" + aFolder;
}

// ---- getters without default

int32_t TGetInfoFromRegistry::GetIntegerFromRegistry(const std::string& Name)
{
  // A stored -1 cannot be told from a missing value; callers that need the difference can ask
  // EntryExists first.
  int32_t V = -1;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadInteger(N); });
  return R == TRegistryStep::rsDone ? V : -1;
}

double TGetInfoFromRegistry::GetRealFromRegistry(const std::string& Name)
{
  double V = -1.0;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadFloat(N); });
  return R == TRegistryStep::rsDone ? V : -1.0;
}

TDateTime TGetInfoFromRegistry::GetDateTimeFromRegistry(const std::string& Name)
{
  TDateTime V = -1.0;
  const auto R =
      ReadValue(*FRegistry, FRegDir, Name, V,
                [](TRegistry& Reg, const std::string& N) { return Reg.ReadDateTime(N); });
  return R == TRegistryStep::rsDone ? V : -1.0;
}

bool TGetInfoFromRegistry::GetBooleanFromRegistry(const std::string& Name)
{
  bool V = false;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadBool(N); });
  if (R == TRegistryStep::rsDone)
    return V;
  // Replaces the unreadable value so that the next read finds a Boolean. Whether the write
  // succeeded is not looked at; the answer is false either way.
  if (R == TRegistryStep::rsError)
    SetBooleanInRegistry(Name, false);
  return false;
}

std::string TGetInfoFromRegistry::GetStringFromRegistry(const std::string& Name)
{
  std::string V;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadString(N); });
  return R == TRegistryStep::rsDone ? V : std::string();
}

// ---- getters with default

int32_t TGetInfoFromRegistry::GetIntegerFromRegistryExt(const std::string& Name, int32_t Default)
{
  int32_t V = Default;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadInteger(N); });
  if (R == TRegistryStep::rsDone)
    return V;
  // A missing value is not created, only an unreadable one is replaced. The setter opens the key
  // with creation allowed, unlike the read before it.
  if (R == TRegistryStep::rsError)
    SetIntegerInRegistry(Name, Default);
  return Default;
}

double TGetInfoFromRegistry::GetRealFromRegistryExt(const std::string& Name, double Default)
{
  double V = Default;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadFloat(N); });
  if (R == TRegistryStep::rsDone)
    return V;
  if (R == TRegistryStep::rsError)
    SetRealInRegistry(Name, Default);
  return Default;
}

bool TGetInfoFromRegistry::GetBooleanFromRegistryExt(const std::string& Name, bool Default)
{
  bool V = Default;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadBool(N); });
  if (R == TRegistryStep::rsDone)
    return V;
  if (R == TRegistryStep::rsError)
    SetBooleanInRegistry(Name, Default);
  return Default;
}

std::string TGetInfoFromRegistry::GetStringFromRegistryExt(const std::string& Name,
                                                           const std::string& Default)
{
  std::string V;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadString(N); });
  // Empty text was read without error, so it yields Default but stays stored as it is.
  if (R == TRegistryStep::rsDone && !V.empty())
    return V;
  if (R == TRegistryStep::rsError)
    SetStringInRegistry(Name, Default);
  return Default;
}

// ---- setters

bool TGetInfoFromRegistry::SetIntegerInRegistry(const std::string& Name, int32_t Value)
{
  return WriteValue(*FRegistry, FRegDir, [&](TRegistry& Reg) { Reg.WriteInteger(Name, Value); });
}

bool TGetInfoFromRegistry::SetRealInRegistry(const std::string& Name, double Value)
{
  return WriteValue(*FRegistry, FRegDir, [&](TRegistry& Reg) { Reg.WriteFloat(Name, Value); });
}

bool TGetInfoFromRegistry::SetDateTimeInRegistry(const std::string& Name, TDateTime Value)
{
  return WriteValue(*FRegistry, FRegDir, [&](TRegistry& Reg) { Reg.WriteDateTime(Name, Value); });
}

bool TGetInfoFromRegistry::SetBooleanInRegistry(const std::string& Name, bool Value)
{
  return WriteValue(*FRegistry, FRegDir, [&](TRegistry& Reg) { Reg.WriteBool(Name, Value); });
}

bool TGetInfoFromRegistry::SetStringInRegistry(const std::string& Name, const std::string& Value)
{
  return WriteValue(*FRegistry, FRegDir, [&](TRegistry& Reg) { Reg.WriteString(Name, Value); });
}

// ---- folders

bool TGetInfoFromRegistry::GetBooleanInFolder(const std::string& aFolder, const std::string& aName,
                                              bool aDefault)
{
  // The getter's write-back runs inside the folder too, so a replaced value lands in the sub-key
  // it was read from.
  return InFolder(aFolder, [&] { return GetBooleanFromRegistryExt(aName, aDefault); });
}

std::string TGetInfoFromRegistry::GetStringInFolder(const std::string& aFolder,
                                                    const std::string& aName,
                                                    const std::string& aDefault)
{
  return InFolder(aFolder, [&] { return GetStringFromRegistryExt(aName, aDefault); });
}

bool TGetInfoFromRegistry::SetBooleanInFolder(const std::string& aFolder, const std::string& aName,
                                              bool aValue)
{
  // Writing creates the sub-key when it is missing, whereas the folder getters merely miss.
  return InFolder(aFolder, [&] { return SetBooleanInRegistry(aName, aValue); });
}

bool TGetInfoFromRegistry::SetStringInFolder(const std::string& aFolder, const std::string& aName,
                                             const std::string& aValue)
{
  return InFolder(aFolder, [&] { return SetStringInRegistry(aName, aValue); });
}

// ---- entries and keys

bool TGetInfoFromRegistry::EntryExists(const std::string& aKey)
{
  return InKey(*FRegistry, FRegDir, false, [&] { return FRegistry->ValueExists(aKey); }) ==
         TRegistryStep::rsDone;
}

bool TGetInfoFromRegistry::DeleteEntry(const std::string& Value)
{
  return InKey(*FRegistry, FRegDir, false, [&] { return FRegistry->DeleteValue(Value); }) ==
         TRegistryStep::rsDone;
}

bool TGetInfoFromRegistry::DeleteKeyEntry(const std::string& Key)
{
  // The store's key has to be open at this point, since Key is meant relative to it.
  return InKey(*FRegistry, FRegDir, false, [&] { return FRegistry->DeleteKey(Key); }) ==
         TRegistryStep::rsDone;
}

bool TGetInfoFromRegistry::DeleteKeyAnywhereInCurrentUser(const std::string& Key)
{
  return CatchingRegistryErrors(
             [&]
             {
               // Without an open key, Key is resolved from the root set next. InKey is not used
               // because it would open a key first and make the path relative to that.
               FRegistry->CloseKey();
               FRegistry->SetRootKey(HKEY_CURRENT_USER);
               return FRegistry->DeleteKey(Key);
             }) == TRegistryStep::rsDone;
}

void TGetInfoFromRegistry::CreateKeyIntWithRoot(const std::string& Key,
                                                const std::string& ValueName, int32_t Value,
                                                HKEY Root)
{
  // The root is not put back afterwards; the other operations set HKEY_CURRENT_USER themselves
  // before they touch a key.
  FRegistry->SetRootKey(Root);
  // The key is closed whatever happens; a registry error still reaches the caller.
  TScopeExit Close([&] { FRegistry->CloseKey(); });
  if (FRegistry->OpenKey(Key, true))
    FRegistry->WriteInteger(ValueName, Value);
}

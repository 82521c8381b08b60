// The settings store: each call opens the store's key, reads or writes one value, and closes the
// key again.
#include "core/GetRegInfoExt.h"

std::shared_ptr<TGetInfoFromRegistry> GlobalReg = nullptr;

namespace
{

const std::string kSoftwareRoot = "\\Software\\Tessarynth\\";

/// Opens a key of the current user for one transaction and closes it when the scope ends.
class TKeyTransaction
{
public:
  TKeyTransaction(TRegistry& Reg, const std::string& Key, bool CanCreate) : FReg(Reg)
  {
    FReg.SetRootKey(HKEY_CURRENT_USER);
    FOpened = FReg.OpenKey(Key, CanCreate);
  }
  ~TKeyTransaction() { FReg.CloseKey(); }
  TKeyTransaction(const TKeyTransaction&) = delete;
  TKeyTransaction& operator=(const TKeyTransaction&) = delete;
  bool Opened() const { return FOpened; }

private:
  TRegistry& FReg;
  bool FOpened = false;
};

enum class TReadOutcome
{
  roFound,
  roMissing,
  roError
};

/// Reads Name with Read when the key and the value exist. A registry error is reported, not raised.
template <class T, class TReader>
TReadOutcome ReadValue(TRegistry& Reg, const std::string& Key, const std::string& Name, T& Value,
                       TReader Read)
{
  try
  {
    TKeyTransaction Tx(Reg, Key, false);
    if (!Tx.Opened() || !Reg.ValueExists(Name))
      return TReadOutcome::roMissing;
    Value = Read(Reg, Name);
    return TReadOutcome::roFound;
  }
  catch (const ERegistryException&)
  {
    return TReadOutcome::roError;
  }
}

/// Opens the key (creating it) and writes with Write; false when the key cannot be opened or on a
/// registry error.
template <class TWriter>
bool WriteValue(TRegistry& Reg, const std::string& Key, TWriter Write)
{
  try
  {
    TKeyTransaction Tx(Reg, Key, true);
    if (!Tx.Opened())
      return false;
    Write(Reg);
    return true;
  }
  catch (const ERegistryException&)
  {
    return false;
  }
}

} // namespace

/// Restores the store's key when a folder operation ends, also by an exception.
class TGetInfoFromRegistry::TFolderScope
{
public:
  TFolderScope(TGetInfoFromRegistry& Store, const std::string& aFolder)
      : FStore(Store), FSaved(Store.FRegDir)
  {
    FStore.AddSubKey(aFolder);
  }
  ~TFolderScope() { FStore.FRegDir = FSaved; }
  TFolderScope(const TFolderScope&) = delete;
  TFolderScope& operator=(const TFolderScope&) = delete;

private:
  TGetInfoFromRegistry& FStore;
  std::string FSaved;
};

TGetInfoFromRegistry::TGetInfoFromRegistry()
    : FRegistry(std::make_unique<TRegistry>(KEY_ALL_ACCESS))
{
  FRegistry->SetRootKey(HKEY_CURRENT_USER);
  FRegistry->SetLazyWrite(true);
}

TGetInfoFromRegistry::~TGetInfoFromRegistry() = default;

void TGetInfoFromRegistry::SetKey(const std::string& AppKey)
{
  FRegDir = kSoftwareRoot + AppKey;
}

void TGetInfoFromRegistry::SetKeyAnywhere(const std::string& Key)
{
  FRegDir = Key;
}

std::string TGetInfoFromRegistry::RegKey() const
{
  std::string Key = FRegDir;
  const size_t P = Key.find(kSoftwareRoot);
  if (P != std::string::npos)
    Key.erase(P, kSoftwareRoot.size());
  return Key;
}

void TGetInfoFromRegistry::AddSubKey(const std::string& aFolder)
{
  if (!aFolder.empty() && FRegDir.find(aFolder) == std::string::npos)
    FRegDir += "\\" + aFolder;
}

// ---- getters without default

int32_t TGetInfoFromRegistry::GetIntegerFromRegistry(const std::string& Name)
{
  int32_t V = -1;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadInteger(N); });
  return R == TReadOutcome::roFound ? V : -1;
}

double TGetInfoFromRegistry::GetRealFromRegistry(const std::string& Name)
{
  double V = -1.0;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadFloat(N); });
  return R == TReadOutcome::roFound ? V : -1.0;
}

TDateTime TGetInfoFromRegistry::GetDateTimeFromRegistry(const std::string& Name)
{
  TDateTime V = -1.0;
  const auto R =
      ReadValue(*FRegistry, FRegDir, Name, V,
                [](TRegistry& Reg, const std::string& N) { return Reg.ReadDateTime(N); });
  return R == TReadOutcome::roFound ? V : -1.0;
}

bool TGetInfoFromRegistry::GetBooleanFromRegistry(const std::string& Name)
{
  bool V = false;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadBool(N); });
  if (R == TReadOutcome::roFound)
    return V;
  if (R == TReadOutcome::roError)
    SetBooleanInRegistry(Name, false);
  return false;
}

std::string TGetInfoFromRegistry::GetStringFromRegistry(const std::string& Name)
{
  std::string V;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadString(N); });
  return R == TReadOutcome::roFound ? V : std::string();
}

// ---- getters with default

int32_t TGetInfoFromRegistry::GetIntegerFromRegistryExt(const std::string& Name, int32_t Default)
{
  int32_t V = Default;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadInteger(N); });
  if (R == TReadOutcome::roFound)
    return V;
  if (R == TReadOutcome::roError)
    SetIntegerInRegistry(Name, Default);
  return Default;
}

double TGetInfoFromRegistry::GetRealFromRegistryExt(const std::string& Name, double Default)
{
  double V = Default;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadFloat(N); });
  if (R == TReadOutcome::roFound)
    return V;
  if (R == TReadOutcome::roError)
    SetRealInRegistry(Name, Default);
  return Default;
}

bool TGetInfoFromRegistry::GetBooleanFromRegistryExt(const std::string& Name, bool Default)
{
  bool V = Default;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadBool(N); });
  if (R == TReadOutcome::roFound)
    return V;
  if (R == TReadOutcome::roError)
    SetBooleanInRegistry(Name, Default);
  return Default;
}

std::string TGetInfoFromRegistry::GetStringFromRegistryExt(const std::string& Name,
                                                           const std::string& Default)
{
  std::string V;
  const auto R = ReadValue(*FRegistry, FRegDir, Name, V,
                           [](TRegistry& Reg, const std::string& N) { return Reg.ReadString(N); });
  if (R == TReadOutcome::roFound && !V.empty())
    return V;
  if (R == TReadOutcome::roError)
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
  TFolderScope Scope(*this, aFolder);
  return GetBooleanFromRegistryExt(aName, aDefault);
}

std::string TGetInfoFromRegistry::GetStringInFolder(const std::string& aFolder,
                                                    const std::string& aName,
                                                    const std::string& aDefault)
{
  TFolderScope Scope(*this, aFolder);
  return GetStringFromRegistryExt(aName, aDefault);
}

bool TGetInfoFromRegistry::SetBooleanInFolder(const std::string& aFolder, const std::string& aName,
                                              bool aValue)
{
  TFolderScope Scope(*this, aFolder);
  return SetBooleanInRegistry(aName, aValue);
}

bool TGetInfoFromRegistry::SetStringInFolder(const std::string& aFolder, const std::string& aName,
                                             const std::string& aValue)
{
  TFolderScope Scope(*this, aFolder);
  return SetStringInRegistry(aName, aValue);
}

// ---- entries and keys

bool TGetInfoFromRegistry::EntryExists(const std::string& aKey)
{
  try
  {
    TKeyTransaction Tx(*FRegistry, FRegDir, false);
    return Tx.Opened() && FRegistry->ValueExists(aKey);
  }
  catch (const ERegistryException&)
  {
    return false;
  }
}

bool TGetInfoFromRegistry::DeleteEntry(const std::string& Value)
{
  try
  {
    TKeyTransaction Tx(*FRegistry, FRegDir, false);
    return Tx.Opened() && FRegistry->DeleteValue(Value);
  }
  catch (const ERegistryException&)
  {
    return false;
  }
}

bool TGetInfoFromRegistry::DeleteKeyEntry(const std::string& Key)
{
  try
  {
    TKeyTransaction Tx(*FRegistry, FRegDir, false);
    return Tx.Opened() && FRegistry->DeleteKey(Key);
  }
  catch (const ERegistryException&)
  {
    return false;
  }
}

bool TGetInfoFromRegistry::DeleteKeyAnywhereInCurrentUser(const std::string& Key)
{
  try
  {
    FRegistry->CloseKey();
    FRegistry->SetRootKey(HKEY_CURRENT_USER);
    return FRegistry->DeleteKey(Key);
  }
  catch (const ERegistryException&)
  {
    return false;
  }
}

void TGetInfoFromRegistry::CreateKeyIntWithRoot(const std::string& Key,
                                                const std::string& ValueName, int32_t Value,
                                                HKEY Root)
{
  FRegistry->SetRootKey(Root);
  // The key is closed whatever happens; a registry error still reaches the caller.
  struct TCloser
  {
    TRegistry& Reg;
    ~TCloser() { Reg.CloseKey(); }
  } Closer{*FRegistry};
  if (FRegistry->OpenKey(Key, true))
    FRegistry->WriteInteger(ValueName, Value);
}

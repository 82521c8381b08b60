// TRegistry over the process's registry store: key navigation, typed reads and writes, platform
// errors.
#include "platform/win/Registry.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FaultInjection.h"

#include <cstring>

namespace
{

/// Key path components joined by "\", without empty components.
std::string NormaliseKeyPath(const std::string& Path)
{
  // Cur gathers one component and Flush appends it to R, doing nothing when Cur is empty. Leading,
  // doubled and trailing separators vanish that way: "\Software\\App\" becomes "Software\App".
  std::string R, Cur;
  auto Flush = [&]()
  {
    if (Cur.empty())
      return;
    if (!R.empty())
      R += '\\';
    R += Cur;
    Cur.clear();
  };
  for (char C : Path)
  {
    if (C == '\\')
      Flush();
    else
      Cur += C;
  }
  // The last component has no separator after it, so it is still waiting in Cur.
  Flush();
  return R;
}

// Being noreturn, these helpers end the caller's path: code after a failed check can rely on the
// check having passed.
[[noreturn]] void GetDataFailed(const std::string& Name)
{
  throw ERegistryException("Failed to get data for '" + Name + "'");
}
[[noreturn]] void SetDataFailed(const std::string& Name)
{
  throw ERegistryException("Failed to set data for '" + Name + "'");
}
[[noreturn]] void InvalidType(const std::string& Name)
{
  throw ERegistryException("Invalid data type for '" + Name + "'");
}

// Types without a case of their own become rdUnknown, which ReadBinaryData accepts as raw bytes.
TRegDataType DataTypeOf(TRegValueType T)
{
  switch (T)
  {
  case REG_SZ:
    return rdString;
  case REG_EXPAND_SZ:
    return rdExpandString;
  case REG_DWORD:
    return rdInteger;
  case REG_BINARY:
    return rdBinary;
  default:
    return rdUnknown;
  }
}

} // namespace

TRegistry::TRegistry() = default;

// The access mask is tested by PutData, by DeleteValue and by OpenKey when it may create.
TRegistry::TRegistry(uint32_t AAccess) : FAccess(AAccess) {}

TRegistry::~TRegistry()
{
  CloseKey();
}

// The current path belongs to the old root, so a real change closes the key first. Setting the
// same root again keeps the open key.
void TRegistry::SetRootKey(HKEY Value)
{
  if (Value == FRootKey)
    return;
  CloseKey();
  FRootKey = Value;
}

// A leading "\" means from the root key; other names go below the open key. With "Software\App"
// open, "Sub" gives "Software\App\Sub", "\Other" gives "Other" and an empty name gives the open
// key itself.
std::string TRegistry::ResolveKey(const std::string& Key) const
{
  const bool Absolute = !Key.empty() && Key[0] == '\\';
  if (!Absolute && FKeyOpen && !FCurrentPath.empty())
    return NormaliseKeyPath(FCurrentPath + "\\" + Key);
  return NormaliseKeyPath(Key);
}

// With no key open, the empty path makes value and listing calls work on the root key itself.
std::string TRegistry::ValuePath() const
{
  return FKeyOpen ? FCurrentPath : std::string();
}

// Moves to another key without needing CloseKey first. On failure the fields stay untouched, so a
// key opened earlier remains current.
bool TRegistry::OpenKey(const std::string& Key, bool CanCreate)
{
  const std::string Path = ResolveKey(Key);
  auto Store = GetRegistryStore();
  bool Ok;
  // An empty path is the root key, which can only be opened, so CanCreate is ignored for it.
  if (!CanCreate || Path.empty())
  {
    Ok = !TFaultInjection::ShouldFail("RegOpenKey") && Store->KeyExists(FRootKey, Path);
  }
  else
  {
    Ok = !TFaultInjection::ShouldFail("RegCreateKey") && (FAccess & KEY_CREATE_SUB_KEY) != 0 &&
         Store->CreateKey(FRootKey, Path);
  }
  if (Ok)
  {
    FKeyOpen = true;
    // Clears what an earlier OpenKeyReadOnly set; otherwise writes to the new key would still be
    // refused.
    FReadOnly = false;
    FCurrentPath = Path;
  }
  return Ok;
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key)
{
  const std::string Path = ResolveKey(Key);
  if (TFaultInjection::ShouldFail("RegOpenKey") || !GetRegistryStore()->KeyExists(FRootKey, Path))
    return false;
  FKeyOpen = true;
  // This flag, not the store, is what makes PutData and DeleteValue refuse to write.
  FReadOnly = true;
  FCurrentPath = Path;
  return true;
}

void TRegistry::CloseKey()
{
  FKeyOpen = false;
  FReadOnly = false;
  FCurrentPath.clear();
}

// Leaves the current key as it is. Failure raises, so the only value returned is true.
bool TRegistry::CreateKey(const std::string& Key)
{
  const std::string Path = ResolveKey(Key);
  if (TFaultInjection::ShouldFail("RegCreateKey") || !GetRegistryStore()->CreateKey(FRootKey, Path))
    throw ERegistryException("Failed to create key " + Key);
  return true;
}

// Key is resolved like in OpenKey, against the open key. Unlike CreateKey, an injected fault gives
// false instead of an exception.
bool TRegistry::DeleteKey(const std::string& Key)
{
  const std::string Path = ResolveKey(Key);
  if (TFaultInjection::ShouldFail("RegDeleteKey"))
    return false;
  return GetRegistryStore()->DeleteKey(FRootKey, Path);
}

bool TRegistry::KeyExists(const std::string& Key)
{
  if (TFaultInjection::ShouldFail("RegOpenKey"))
    return false;
  return GetRegistryStore()->KeyExists(FRootKey, ResolveKey(Key));
}

bool TRegistry::ValueExists(const std::string& Name)
{
  TRegDataInfo Info;
  return GetDataInfo(Name, Info);
}

// A read-only key or a missing access right gives false here, while PutData raises for the same
// conditions.
bool TRegistry::DeleteValue(const std::string& Name)
{
  if (FReadOnly || (FAccess & KEY_SET_VALUE) == 0 || TFaultInjection::ShouldFail("RegDeleteValue"))
    return false;
  return GetRegistryStore()->DeleteValue(FRootKey, ValuePath(), Name);
}

bool TRegistry::HasSubKeys()
{
  if (TFaultInjection::ShouldFail("RegEnum"))
    return false;
  return !GetRegistryStore()->SubKeyNames(FRootKey, ValuePath()).empty();
}

void TRegistry::GetValueNames(TStringList& Strings)
{
  // Cleared before the fault test, so a failed listing leaves an empty list and no stale names.
  Strings.Clear();
  if (TFaultInjection::ShouldFail("RegEnum"))
    return;
  for (const std::string& N : GetRegistryStore()->ValueNames(FRootKey, ValuePath()))
    Strings.Add(N);
}

void TRegistry::GetKeyNames(TStringList& Strings)
{
  Strings.Clear();
  if (TFaultInjection::ShouldFail("RegEnum"))
    return;
  for (const std::string& N : GetRegistryStore()->SubKeyNames(FRootKey, ValuePath()))
    Strings.Add(N);
}

// Value is written only on success; a missing value and an injected fault both give false.
bool TRegistry::GetDataInfo(const std::string& ValueName, TRegDataInfo& Value)
{
  if (TFaultInjection::ShouldFail("RegQueryValue"))
    return false;
  const std::optional<TRegValue> V = GetRegistryStore()->GetValue(FRootKey, ValuePath(), ValueName);
  if (!V)
    return false;
  Value.RegData = DataTypeOf(V->Type);
  Value.DataSize = V->DataSize();
  return true;
}

TRegDataType TRegistry::GetDataType(const std::string& ValueName)
{
  TRegDataInfo Info;
  return GetDataInfo(ValueName, Info) ? Info.RegData : rdUnknown;
}

// -1 marks a missing value, which keeps it apart from an existing one of size 0.
int TRegistry::GetDataSize(const std::string& ValueName)
{
  TRegDataInfo Info;
  return GetDataInfo(ValueName, Info) ? Info.DataSize : -1;
}

void TRegistry::RenameValue(const std::string& OldName, const std::string& NewName)
{
  auto Store = GetRegistryStore();
  const std::optional<TRegValue> V = Store->GetValue(FRootKey, ValuePath(), OldName);
  // A missing OldName or an existing NewName ends the call silently. Renaming a value to its own
  // name stops here too, so the delete below cannot remove it.
  if (!V || Store->GetValue(FRootKey, ValuePath(), NewName))
    return;
  // Written before the old value is deleted: when PutData raises, for example on a read-only key,
  // the old value is still there.
  PutData(NewName, *V);
  Store->DeleteValue(FRootKey, ValuePath(), OldName);
}

// The typed readers fetch their data here, so a missing value raises for them unless they ask
// GetDataInfo or GetDataSize first.
TRegValue TRegistry::GetData(const std::string& Name)
{
  if (TFaultInjection::ShouldFail("RegQueryValue"))
    GetDataFailed(Name);
  std::optional<TRegValue> V = GetRegistryStore()->GetValue(FRootKey, ValuePath(), Name);
  if (!V)
    GetDataFailed(Name);
  return *V;
}

// The typed writers and RenameValue store through here. Access is tested before the store is
// touched, and each kind of failure raises the same message.
void TRegistry::PutData(const std::string& Name, const TRegValue& Value)
{
  if (FReadOnly || (FAccess & KEY_SET_VALUE) == 0)
    SetDataFailed(Name);
  if (TFaultInjection::ShouldFail("RegSetValue"))
    SetDataFailed(Name);
  if (!GetRegistryStore()->SetValue(FRootKey, ValuePath(), Name, Value))
    SetDataFailed(Name);
}

int32_t TRegistry::ReadInteger(const std::string& Name)
{
  const TRegValue V = GetData(Name);
  if (V.Type != REG_DWORD)
    InvalidType(Name);
  return V.AsDword();
}

void TRegistry::WriteInteger(const std::string& Name, int32_t Value)
{
  PutData(Name, TRegValue::FromDword(Value));
}

std::string TRegistry::ReadString(const std::string& Name)
{
  // A missing value (-1) and an empty one (0) both read as "" without raising. As this comes
  // before the type check, an empty value of another type also gives "".
  if (GetDataSize(Name) <= 0)
    return {};
  const TRegValue V = GetData(Name);
  if (V.Type != REG_SZ && V.Type != REG_EXPAND_SZ)
    InvalidType(Name);
  // REG_EXPAND_SZ text is returned as stored; its variables are not expanded here.
  return V.Data;
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value)
{
  PutData(Name, TRegValue::FromString(Value, REG_SZ));
}

void TRegistry::WriteExpandString(const std::string& Name, const std::string& Value)
{
  PutData(Name, TRegValue::FromString(Value, REG_EXPAND_SZ));
}

double TRegistry::ReadFloat(const std::string& Name)
{
  const TRegValue V = GetData(Name);
  // The size must match exactly, since the copy below fills the whole double.
  if (V.Type != REG_BINARY || V.Data.size() != sizeof(double))
    InvalidType(Name);
  double D;
  std::memcpy(&D, V.Data.data(), sizeof D);
  return D;
}

void TRegistry::WriteFloat(const std::string& Name, double Value)
{
  PutData(Name, TRegValue::FromBinary(&Value, sizeof Value));
}

TDateTime TRegistry::ReadDateTime(const std::string& Name)
{
  // Days before 0001-01-01 or after 9999-12-31 (and bytes that are no number) are no date-time:
  // the date conversions would overflow on them.
  static const double First = EncodeDate(1, 1, 1) - 1, AfterLast = EncodeDate(9999, 12, 31) + 1;
  // ReadFloat has already raised for a missing value or one that is not a stored double, so only
  // the range is left to check.
  const double Value = ReadFloat(Name);
  // Year 0 stands for "not decoded". A value outside the limits, or a NaN, for which both
  // comparisons are false, skips DecodeDate and is then rejected by the year test.
  int Year = 0, Month = 0, Day = 0;
  if (Value > First && Value < AfterLast)
    DecodeDate(Value, Year, Month, Day); // the last millisecond of 9999 may round into 10000
  if (Year < 1 || Year > 9999)
    throw ERegistryException("Invalid date-time for '" + Name + "'");
  return Value;
}

void TRegistry::WriteDateTime(const std::string& Name, TDateTime Value)
{
  WriteFloat(Name, Value);
}

bool TRegistry::ReadBool(const std::string& Name)
{
  // Any non-zero number counts as true, so a stored 2 reads as true although WriteBool writes only
  // 0 and 1.
  return ReadInteger(Name) != 0;
}

void TRegistry::WriteBool(const std::string& Name, bool Value)
{
  WriteInteger(Name, Value ? 1 : 0);
}

int TRegistry::ReadBinaryData(const std::string& Name, void* Buffer, int BufSize)
{
  TRegDataInfo Info;
  // A missing value gives 0 and leaves Buffer alone, where the other typed readers built on
  // GetData raise.
  if (!GetDataInfo(Name, Info))
    return 0;
  // A value larger than the buffer is refused, not cut: 16 bytes with BufSize 8 raise the
  // invalid-type error before anything is copied.
  if ((Info.RegData != rdBinary && Info.RegData != rdUnknown) || Info.DataSize > BufSize)
    InvalidType(Name);
  const TRegValue V = GetData(Name);
  // An empty value copies nothing, so Buffer is not touched and the result is 0.
  if (!V.Data.empty())
    std::memcpy(Buffer, V.Data.data(), V.Data.size());
  return static_cast<int>(V.Data.size());
}

void TRegistry::WriteBinaryData(const std::string& Name, const void* Buffer, int BufSize)
{
  // A negative size is stored as empty data; cast directly to size_t, -1 would become the largest
  // possible length.
  PutData(Name, TRegValue::FromBinary(Buffer, BufSize < 0 ? 0 : static_cast<size_t>(BufSize)));
}

// The registry object: keys below a root key holding typed values, with the platform's errors.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/RegistryStore.h"

#include <cstdint>
#include <memory>
#include <string>

/// A registry operation failed: "Failed to get data for '<name>'", "Failed to set data for
/// '<name>'", "Invalid data type for '<name>'".
class ERegistryException : public Exception
{
public:
  using Exception::Exception;
};

/// Access masks (only read versus write matters here).
constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

/// Data kinds as the registry object reports them.
enum TRegDataType
{
  rdUnknown,
  rdString,
  rdExpandString,
  rdInteger,
  rdBinary
};

/// What GetDataInfo reports of a value.
struct TRegDataInfo
{
  TRegDataType RegData = rdUnknown;
  int DataSize = 0;
};

/// The registry object of the runtime, over the process's IRegistryStore (GetRegistryStore()).
///
/// It opens one key at a time below RootKey. Key texts starting with "\" are absolute from the
/// root; others are relative to the open key (or to the root when none is open). Opening the key
/// checks it exists; every read and write goes to the store at once, so two objects see each
/// other's writes immediately. Reads of a value of another type, or of a missing value (except
/// ReadString), raise ERegistryException. Fault names (TFaultInjection): "RegOpenKey",
/// "RegCreateKey", "RegQueryValue", "RegSetValue", "RegDeleteValue", "RegDeleteKey", "RegEnum".
class TRegistry : public TObject
{
public:
  /// Root key HKEY_CURRENT_USER, access KEY_ALL_ACCESS, lazy write on, no key open.
  TRegistry();
  explicit TRegistry(uint32_t AAccess);
  ~TRegistry() override;
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return FRootKey; }
  /// Changing the root closes the open key.
  void SetRootKey(HKEY Value);
  uint32_t Access() const { return FAccess; }
  void SetAccess(uint32_t Value) { FAccess = Value; }
  bool LazyWrite() const { return FLazyWrite; }
  void SetLazyWrite(bool Value) { FLazyWrite = Value; }
  /// True while a key is open.
  bool HasCurrentKey() const { return FKeyOpen; }
  /// Path of the open key below the root ("Software\X"), empty when none or at the root.
  const std::string& CurrentPath() const { return FCurrentPath; }

  /// Opens Key; with CanCreate a missing key (and its parents) is created. False when the key does
  /// not exist (and may not be created) or cannot be opened or created; the key open before then
  /// stays open. An empty Key opens the root itself (values may live there).
  bool OpenKey(const std::string& Key, bool CanCreate);
  /// Opens an existing key for reading only; writes then raise ERegistryException.
  bool OpenKeyReadOnly(const std::string& Key);
  void CloseKey();
  bool CreateKey(const std::string& Key);
  /// Deletes Key and everything below it; false when it does not exist or cannot be deleted.
  bool DeleteKey(const std::string& Key);
  bool KeyExists(const std::string& Key);
  /// True when the open key (or the root, none being open) has a value Name.
  bool ValueExists(const std::string& Name);
  bool DeleteValue(const std::string& Name);
  bool HasSubKeys();
  /// Fills Strings with the value names / sub-key names of the open key (cleared first).
  void GetValueNames(TStringList& Strings);
  void GetKeyNames(TStringList& Strings);
  /// rdUnknown for a missing value.
  TRegDataType GetDataType(const std::string& ValueName);
  /// Size in bytes as the platform reports it (UTF-16 with terminator for texts); -1 when missing.
  int GetDataSize(const std::string& ValueName);
  /// False when the value is missing.
  bool GetDataInfo(const std::string& ValueName, TRegDataInfo& Value);
  /// Renames a value (no effect when OldName is missing or NewName exists).
  void RenameValue(const std::string& OldName, const std::string& NewName);

  // ---- typed values (see the table in docs/platform/system.md)
  /// REG_DWORD, 32-bit signed.
  int32_t ReadInteger(const std::string& Name);
  void WriteInteger(const std::string& Name, int32_t Value);
  /// REG_SZ or REG_EXPAND_SZ; a missing value reads as empty text.
  std::string ReadString(const std::string& Name);
  void WriteString(const std::string& Name, const std::string& Value);
  void WriteExpandString(const std::string& Name, const std::string& Value);
  /// REG_BINARY of exactly 8 bytes (IEEE 754 double).
  double ReadFloat(const std::string& Name);
  void WriteFloat(const std::string& Name, double Value);
  /// REG_BINARY of exactly 8 bytes, a TDateTime.
  TDateTime ReadDateTime(const std::string& Name);
  void WriteDateTime(const std::string& Name, TDateTime Value);
  TDateTime ReadDate(const std::string& Name) { return ReadDateTime(Name); }
  void WriteDate(const std::string& Name, TDateTime Value) { WriteDateTime(Name, Value); }
  TDateTime ReadTime(const std::string& Name) { return ReadDateTime(Name); }
  void WriteTime(const std::string& Name, TDateTime Value) { WriteDateTime(Name, Value); }
  /// REG_DWORD; any non-zero value is true; true writes 1, false 0.
  bool ReadBool(const std::string& Name);
  void WriteBool(const std::string& Name, bool Value);
  /// Copies the data of a REG_BINARY value (or one of a type the object does not know) into Buffer
  /// and gives its size; 0 when the value is missing; raises for text or integer data or data
  /// larger than BufSize.
  int ReadBinaryData(const std::string& Name, void* Buffer, int BufSize);
  void WriteBinaryData(const std::string& Name, const void* Buffer, int BufSize);

private:
  std::string ResolveKey(const std::string& Key) const;
  std::string ValuePath() const;
  TRegValue GetData(const std::string& Name);
  void PutData(const std::string& Name, const TRegValue& Value);

  HKEY FRootKey = HKEY_CURRENT_USER;
  uint32_t FAccess = KEY_ALL_ACCESS;
  bool FLazyWrite = true;
  bool FKeyOpen = false;
  bool FReadOnly = false;
  std::string FCurrentPath;
};

// Registry values, root-key names and the process's choice of registry store.
#include "platform/win/RegistryStore.h"

#include "platform/rtl/FileIO.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/sim/FileRegistryStore.h"

#include <cstring>
#include <mutex>

namespace
{

// Maps root key handles to names and back, converts typed values to and from their raw bytes, and
// holds the one registry store the process uses. GetRegistryStore, SetRegistryStore and
// ExchangeRegistryStore take the lock from StoreLock before they touch the pointer in
// CurrentStore. Callers get a shared pointer, so a store replaced meanwhile lives on until its
// last user lets go.
struct TRootName
{
  HKEY Root;
  const char* Name;
};

const TRootName RootNames[] = {{HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
                               {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
                               {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
                               {HKEY_USERS, "HKEY_USERS"},
                               {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"}};

std::mutex& StoreLock()
{
  static std::mutex M;
  return M;
}

std::shared_ptr<IRegistryStore>& CurrentStore()
{
  static std::shared_ptr<IRegistryStore> S;
  return S;
}

/// UTF-16 code units of a UTF-8 text: one per sequence, two for characters beyond the basic plane.
int Utf16Units(const std::string& S)
{
  int N = 0;
  for (char C : S)
  {
    const unsigned char B = static_cast<unsigned char>(C);
    // Continuation bytes (10xxxxxx) add nothing, only lead bytes count: "é" (C3 A9) gives 1, a
    // four-byte sequence starting with F0 gives 2 for its surrogate pair.
    if ((B & 0xC0) != 0x80)
      N += (B >= 0xF0) ? 2 : 1;
  }
  return N;
}

} // namespace

std::string RootKeyName(HKEY Root)
{
  for (const TRootName& R : RootNames)
    if (R.Root == Root)
      return R.Name;
  return {};
}

HKEY RootKeyFromName(const std::string& Name)
{
  for (const TRootName& R : RootNames)
    if (SameText(Name, R.Name))
      return R.Root;
  return 0;
}

TRegValue TRegValue::FromString(const std::string& Text, TRegValueType Type)
{
  return TRegValue{Type, Text};
}

TRegValue TRegValue::FromDword(int32_t Value)
{
  // Shifting the unsigned form fixes the byte order whatever the host's: 258 (0x102) becomes 02 01
  // 00 00.
  const uint32_t U = static_cast<uint32_t>(Value);
  std::string D(4, '\0');
  for (int I = 0; I < 4; ++I)
    D[static_cast<size_t>(I)] = static_cast<char>((U >> (8 * I)) & 0xFF);
  return TRegValue{REG_DWORD, D};
}

TRegValue TRegValue::FromBinary(const void* Buffer, size_t Size)
{
  return TRegValue{REG_BINARY, std::string(static_cast<const char*>(Buffer), Size)};
}

int32_t TRegValue::AsDword() const
{
  if (Type != REG_DWORD || Data.size() < 4)
    return 0;
  uint32_t U = 0;
  // Without the step through unsigned char, a byte such as 0xFF could sign-extend and set all the
  // higher bits.
  for (int I = 0; I < 4; ++I)
    U |= static_cast<uint32_t>(static_cast<unsigned char>(Data[static_cast<size_t>(I)])) << (8 * I);
  return static_cast<int32_t>(U);
}

int TRegValue::DataSize() const
{
  switch (Type)
  {
  case REG_SZ:
  case REG_EXPAND_SZ:
    // "Hi" gives (2 + 1) * 2 = 6 bytes.
    return (Utf16Units(Data) + 1) * 2;
  case REG_MULTI_SZ:
    // every text with its terminator, and one more terminator at the end
    return (Utf16Units(Data) + 1) * 2 + 2;
  default:
    return static_cast<int>(Data.size());
  }
}

std::string DefaultRegistryFileName()
{
  const char* Env = std::getenv("VANTORI_REGISTRY");
  if (Env && *Env)
    return Env;
  return UserConfigFolder() + "/vantori/registry.json";
}

std::shared_ptr<IRegistryStore> GetRegistryStore()
{
  std::lock_guard<std::mutex> G(StoreLock());
  // Made while the lock is held, so two threads asking first cannot create two stores over one
  // file.
  if (!CurrentStore())
    CurrentStore() = std::make_shared<TFileRegistryStore>(DefaultRegistryFileName());
  return CurrentStore();
}

void SetRegistryStore(std::shared_ptr<IRegistryStore> Store)
{
  std::lock_guard<std::mutex> G(StoreLock());
  CurrentStore() = std::move(Store);
}

std::shared_ptr<IRegistryStore> ExchangeRegistryStore(std::shared_ptr<IRegistryStore> Store)
{
  std::lock_guard<std::mutex> G(StoreLock());
  std::shared_ptr<IRegistryStore> Old = std::move(CurrentStore());
  CurrentStore() = std::move(Store);
  return Old;
}

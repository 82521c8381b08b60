// In-memory registry hives and their JSON form (the registry file's content).
#include "platform/win/sim/MemoryRegistryStore.h"

#include "platform/rtl/SysUtils.h"

#include <nlohmann/json.hpp>

#include <functional>

struct TMemoryRegistryStore::TKeyNode
{
  std::string Name;
  std::vector<std::unique_ptr<TKeyNode>> Children;       // creation order
  std::vector<std::pair<std::string, TRegValue>> Values; // creation order

  TKeyNode* Child(const std::string& N) const
  {
    for (const auto& C : Children)
      if (SameText(C->Name, N))
        return C.get();
    return nullptr;
  }
  int ValueIndex(const std::string& N) const
  {
    for (size_t I = 0; I < Values.size(); ++I)
      if (SameText(Values[I].first, N))
        return static_cast<int>(I);
    return -1;
  }
};

namespace
{

/// Key path components; "\" separates, empty components (leading, doubled, trailing "\") are
/// dropped.
std::vector<std::string> SplitKeyPath(const std::string& Path)
{
  std::vector<std::string> Parts;
  std::string Cur;
  for (char C : Path)
  {
    if (C == '\\')
    {
      if (!Cur.empty())
        Parts.push_back(Cur);
      Cur.clear();
    }
    else
    {
      Cur += C;
    }
  }
  if (!Cur.empty())
    Parts.push_back(Cur);
  return Parts;
}

const char* TypeName(TRegValueType T)
{
  switch (T)
  {
  case REG_SZ:
    return "REG_SZ";
  case REG_EXPAND_SZ:
    return "REG_EXPAND_SZ";
  case REG_BINARY:
    return "REG_BINARY";
  case REG_DWORD:
    return "REG_DWORD";
  case REG_MULTI_SZ:
    return "REG_MULTI_SZ";
  case REG_QWORD:
    return "REG_QWORD";
  default:
    return "REG_NONE";
  }
}

TRegValueType TypeFromName(const std::string& N)
{
  for (TRegValueType T :
       {REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ, REG_QWORD, REG_NONE})
    if (N == TypeName(T))
      return T;
  throw Exception("Unknown registry value type \"" + N + "\"");
}

std::string ToHex(const std::string& Bytes)
{
  static const char Digits[] = "0123456789ABCDEF";
  std::string R;
  for (char C : Bytes)
  {
    const unsigned char B = static_cast<unsigned char>(C);
    R += Digits[B >> 4];
    R += Digits[B & 15];
  }
  return R;
}

std::string FromHex(const std::string& Hex)
{
  auto Nibble = [&](char C) -> int
  {
    if (C >= '0' && C <= '9')
      return C - '0';
    if (C >= 'a' && C <= 'f')
      return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
      return C - 'A' + 10;
    throw Exception("Bad hexadecimal data in registry file");
  };
  if (Hex.size() % 2 != 0)
    throw Exception("Bad hexadecimal data in registry file");
  std::string R;
  for (size_t I = 0; I < Hex.size(); I += 2)
    R += static_cast<char>(Nibble(Hex[I]) * 16 + Nibble(Hex[I + 1]));
  return R;
}

nlohmann::json ValueToJson(const std::string& Name, const TRegValue& V)
{
  nlohmann::json J;
  J["name"] = Name;
  J["type"] = TypeName(V.Type);
  switch (V.Type)
  {
  case REG_SZ:
  case REG_EXPAND_SZ:
    J["data"] = V.Data;
    break;
  case REG_DWORD:
    J["data"] = V.AsDword();
    break;
  case REG_QWORD:
  {
    uint64_t U = 0;
    for (size_t I = 0; I < 8 && I < V.Data.size(); ++I)
      U |= static_cast<uint64_t>(static_cast<unsigned char>(V.Data[I])) << (8 * I);
    J["data"] = static_cast<int64_t>(U);
    break;
  }
  case REG_MULTI_SZ:
  {
    nlohmann::json A = nlohmann::json::array();
    size_t Start = 0;
    while (Start <= V.Data.size())
    {
      const size_t End = V.Data.find('\0', Start);
      A.push_back(V.Data.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
      if (End == std::string::npos)
        break;
      Start = End + 1;
    }
    if (V.Data.empty())
      A = nlohmann::json::array();
    J["data"] = A;
    break;
  }
  default:
    J["data"] = ToHex(V.Data);
  }
  return J;
}

TRegValue ValueFromJson(const nlohmann::json& J)
{
  TRegValue V;
  V.Type = TypeFromName(J.at("type").get<std::string>());
  const nlohmann::json& D = J.at("data");
  switch (V.Type)
  {
  case REG_SZ:
  case REG_EXPAND_SZ:
    V.Data = D.get<std::string>();
    break;
  case REG_DWORD:
  {
    const int64_t X = D.get<int64_t>();
    if (X < INT32_MIN || X > static_cast<int64_t>(UINT32_MAX))
      throw Exception("REG_DWORD out of range in registry file");
    V = TRegValue::FromDword(static_cast<int32_t>(static_cast<uint32_t>(X)));
    break;
  }
  case REG_QWORD:
  {
    const uint64_t U = static_cast<uint64_t>(D.get<int64_t>());
    V.Data.assign(8, '\0');
    for (size_t I = 0; I < 8; ++I)
      V.Data[I] = static_cast<char>((U >> (8 * I)) & 0xFF);
    break;
  }
  case REG_MULTI_SZ:
  {
    std::string R;
    bool First = true;
    for (const auto& S : D)
    {
      if (!First)
        R += '\0';
      R += S.get<std::string>();
      First = false;
    }
    V.Data = R;
    break;
  }
  default:
    V.Data = FromHex(D.get<std::string>());
  }
  return V;
}

} // namespace

TMemoryRegistryStore::TMemoryRegistryStore() = default;
TMemoryRegistryStore::~TMemoryRegistryStore() = default;

TMemoryRegistryStore::TKeyNode* TMemoryRegistryStore::FindKey(HKEY Root, const std::string& Path)
{
  auto It = FRoots.find(Root);
  if (It == FRoots.end())
  {
    // an empty hive still has its root key
    if (RootKeyName(Root).empty())
      return nullptr;
    It = FRoots.emplace(Root, std::make_unique<TKeyNode>()).first;
  }
  TKeyNode* N = It->second.get();
  for (const std::string& P : SplitKeyPath(Path))
  {
    N = N->Child(P);
    if (!N)
      return nullptr;
  }
  return N;
}

bool TMemoryRegistryStore::KeyExists(HKEY Root, const std::string& Path)
{
  return FindKey(Root, Path) != nullptr;
}

bool TMemoryRegistryStore::CreateKey(HKEY Root, const std::string& Path)
{
  TKeyNode* N = FindKey(Root, "");
  if (!N)
    return false;
  for (const std::string& P : SplitKeyPath(Path))
  {
    TKeyNode* C = N->Child(P);
    if (!C)
    {
      N->Children.push_back(std::make_unique<TKeyNode>());
      C = N->Children.back().get();
      C->Name = P;
    }
    N = C;
  }
  return true;
}

bool TMemoryRegistryStore::DeleteKey(HKEY Root, const std::string& Path)
{
  std::vector<std::string> Parts = SplitKeyPath(Path);
  if (Parts.empty())
    return false; // a root key cannot be deleted
  const std::string Last = Parts.back();
  Parts.pop_back();
  std::string ParentPath;
  for (const std::string& P : Parts)
    ParentPath += P + "\\";
  TKeyNode* Parent = FindKey(Root, ParentPath);
  if (!Parent)
    return false;
  for (auto It = Parent->Children.begin(); It != Parent->Children.end(); ++It)
    if (SameText((*It)->Name, Last))
    {
      Parent->Children.erase(It);
      return true;
    }
  return false;
}

std::vector<std::string> TMemoryRegistryStore::SubKeyNames(HKEY Root, const std::string& Path)
{
  std::vector<std::string> R;
  if (TKeyNode* N = FindKey(Root, Path))
    for (const auto& C : N->Children)
      R.push_back(C->Name);
  return R;
}

std::vector<std::string> TMemoryRegistryStore::ValueNames(HKEY Root, const std::string& Path)
{
  std::vector<std::string> R;
  if (TKeyNode* N = FindKey(Root, Path))
    for (const auto& V : N->Values)
      R.push_back(V.first);
  return R;
}

std::optional<TRegValue> TMemoryRegistryStore::GetValue(HKEY Root, const std::string& Path,
                                                        const std::string& Name)
{
  TKeyNode* N = FindKey(Root, Path);
  if (!N)
    return std::nullopt;
  const int I = N->ValueIndex(Name);
  if (I < 0)
    return std::nullopt;
  return N->Values[static_cast<size_t>(I)].second;
}

bool TMemoryRegistryStore::SetValue(HKEY Root, const std::string& Path, const std::string& Name,
                                    const TRegValue& Value)
{
  TKeyNode* N = FindKey(Root, Path);
  if (!N)
    return false;
  const int I = N->ValueIndex(Name);
  if (I < 0)
    N->Values.emplace_back(Name, Value);
  else
    N->Values[static_cast<size_t>(I)].second = Value;
  return true;
}

bool TMemoryRegistryStore::DeleteValue(HKEY Root, const std::string& Path, const std::string& Name)
{
  TKeyNode* N = FindKey(Root, Path);
  if (!N)
    return false;
  const int I = N->ValueIndex(Name);
  if (I < 0)
    return false;
  N->Values.erase(N->Values.begin() + I);
  return true;
}

void TMemoryRegistryStore::Clear()
{
  FRoots.clear();
}

nlohmann::json TMemoryRegistryStore::ToJson() const
{
  nlohmann::json Keys = nlohmann::json::array();
  // depth first, parents before children, each key once; hives in handle order
  std::function<void(const TKeyNode&, const std::string&)> Walk =
      [&](const TKeyNode& N, const std::string& Path)
  {
    if (!N.Values.empty() || N.Children.empty())
    {
      nlohmann::json K;
      K["key"] = Path;
      nlohmann::json Vals = nlohmann::json::array();
      for (const auto& V : N.Values)
        Vals.push_back(ValueToJson(V.first, V.second));
      K["values"] = Vals;
      Keys.push_back(K);
    }
    for (const auto& C : N.Children)
      Walk(*C, Path + "\\" + C->Name);
  };
  for (const auto& [Root, Node] : FRoots)
  {
    if (Node->Values.empty() && Node->Children.empty())
      continue;
    Walk(*Node, RootKeyName(Root));
  }
  nlohmann::json J;
  J["format"] = "vantori-registry";
  J["version"] = 1;
  J["keys"] = Keys;
  return J;
}

void TMemoryRegistryStore::FromJson(const nlohmann::json& J)
{
  if (!J.is_object() || J.value("format", std::string()) != "vantori-registry" ||
      !J.contains("keys") || !J["keys"].is_array())
    throw Exception("Not a registry file");
  TMemoryRegistryStore Fresh;
  try
  {
    for (const auto& K : J["keys"])
    {
      const std::string Full = K.at("key").get<std::string>();
      const size_t Sep = Full.find('\\');
      const HKEY Root = RootKeyFromName(Full.substr(0, Sep));
      if (Root == 0)
        throw Exception("Unknown root key in \"" + Full + "\"");
      const std::string Path = Sep == std::string::npos ? std::string() : Full.substr(Sep + 1);
      Fresh.CreateKey(Root, Path);
      if (K.contains("values"))
        for (const auto& V : K["values"])
          Fresh.SetValue(Root, Path, V.at("name").get<std::string>(), ValueFromJson(V));
    }
  }
  catch (const nlohmann::json::exception& E)
  {
    throw Exception(std::string("Bad registry file: ") + E.what());
  }
  FRoots = std::move(Fresh.FRoots);
}

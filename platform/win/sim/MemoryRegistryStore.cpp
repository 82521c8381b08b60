// In-memory registry hives and their JSON form (the registry file's content).
#include "platform/win/sim/MemoryRegistryStore.h"

#include "platform/rtl/SysUtils.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>

// Keeps registry hives as trees of key nodes, one tree per root handle, and converts them to and
// from one JSON document. Each operation walks from the root node through FindKey, one path
// component at a time and ignoring case, then reads or edits the node it reached. ToJson flattens
// the trees into a list of full key paths with their values; FromJson rebuilds trees from such a
// list in a separate store and swaps them in at the end. Faults in single entries travel as
// TBadValue up to FromJson, which collects them and reads on. Nothing here takes a lock.
struct TMemoryRegistryStore::TKeyNode
{
  std::string Name;
  std::vector<std::unique_ptr<TKeyNode>> Children;       // creation order
  // Names are unique ignoring case, because SetValue looks a name up before it appends.
  std::vector<std::pair<std::string, TRegValue>> Values; // creation order

  TKeyNode() = default;
  TKeyNode(const TKeyNode&) = delete;
  TKeyNode& operator=(const TKeyNode&) = delete;
  /// Frees the sub-tree without recursion, however deep it is.
  ~TKeyNode()
  {
    std::vector<std::unique_ptr<TKeyNode>> Pending = std::move(Children);
    while (!Pending.empty())
    {
      std::unique_ptr<TKeyNode> Node = std::move(Pending.back());
      Pending.pop_back();
      for (auto& C : Node->Children)
        Pending.push_back(std::move(C));
      // The moves left null pointers behind. Without this, the destructor of Node would queue
      // those nulls as its own pending nodes and dereference them; with it, that destructor finds
      // no children and ends at once.
      Node->Children.clear();
    }
  }

  // The node stays owned by Children. The pointer survives siblings being added, since the vector
  // moves only the owning pointers, but not the deletion of the key.
  TKeyNode* Child(const std::string& N) const
  {
    for (const auto& C : Children)
      if (SameText(C->Name, N))
        return C.get();
    return nullptr;
  }
  // Gives a position rather than a pointer so that DeleteValue can erase by it; -1 when no name
  // matches.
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
  // "\Software\\App\" gives Software and App. An empty path gives no components, which FindKey
  // takes as the root key itself.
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
  // The last component has no separator after it, so the loop has not stored it yet.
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
  // Comparing with what TypeName writes keeps both directions in step. A new type needs a case
  // there and an entry in this list, or its values cannot be read back.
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
    // A plain char may be negative, and its shifted value would then index before the start of
    // Digits.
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
  // Checked before the loop, which reads two digits per step and would otherwise run past the last
  // one. "1F" gives 1 * 16 + 15 = 31.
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
    // Written signed: the bytes FF FF FF FF appear as -1.
    J["data"] = V.AsDword();
    break;
  case REG_QWORD:
  {
    // Data shorter than 8 bytes counts as having zeros in the missing high bytes.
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
    // The test is <= so that a trailing NUL still yields its last, empty text: "a", NUL has size
    // 2, and the second round starts at 2 and adds "".
    while (Start <= V.Data.size())
    {
      const size_t End = V.Data.find('\0', Start);
      A.push_back(V.Data.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
      if (End == std::string::npos)
        break;
      Start = End + 1;
    }
    // The loop turns empty data into one empty text; an empty list is written instead.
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

/// A value of the file that cannot be taken: its JSON path and what is wrong there.
struct TBadValue
{
  std::string Path;
  std::string What;
};

// TBadValue has no base class, so the handlers for Exception in ValueFromJson let it pass and it
// reaches FromJson with its path intact. Being noreturn, it can also end a function that must
// return a value.
[[noreturn]] void Bad(const std::string& Path, const std::string& What)
{
  throw TBadValue{Path, What};
}

// The result refers into J and is valid only as long as J is.
const nlohmann::json& Member(const nlohmann::json& J, const char* Key, const std::string& Path)
{
  auto It = J.find(Key);
  if (It == J.end())
    Bad(Path + "." + Key, "missing");
  return *It;
}

std::string Text(const nlohmann::json& J, const std::string& Path)
{
  // Tested first because get would throw the JSON library's own exception, which FromJson does not
  // catch, and one bad entry would then end the whole load.
  if (!J.is_string())
    Bad(Path, "expected a string");
  return J.get<std::string>();
}

/// A whole JSON number from Low to High (a number written with a fraction counts when it has none);
/// anything else (a fraction, a value beyond the range, text) is refused rather than cast.
int64_t WholeNumber(const nlohmann::json& D, const std::string& Path, int64_t Low, uint64_t High,
                    uint64_t& Unsigned)
{
  const std::string Range =
      "expected a whole number from " + std::to_string(Low) + " to " + std::to_string(High);
  // Must come before the test for integers, which is also true for unsigned numbers. Only High is
  // checked here, so Low must not be above 0.
  if (D.is_number_unsigned())
  {
    Unsigned = D.get<uint64_t>();
    if (Unsigned > High)
      Bad(Path, Range);
    return static_cast<int64_t>(Unsigned);
  }
  if (D.is_number_integer())
  {
    const int64_t V = D.get<int64_t>();
    // The V > 0 test keeps negative numbers out of the unsigned comparison, where they would look
    // huge.
    if (V < Low || (V > 0 && static_cast<uint64_t>(V) > High))
      Bad(Path, Range);
    Unsigned = static_cast<uint64_t>(V);
    return V;
  }
  if (D.is_number_float())
  {
    // 5.0 is taken and 5.5 refused. NaN equals nothing, so the negated comparison refuses it too.
    const double V = D.get<double>();
    // 2^64 and -2^63 are exact doubles: every whole value between converts without overflow.
    if (!(V == std::floor(V)) || V < static_cast<double>(Low) || V >= 18446744073709551616.0)
      Bad(Path, Range);
    // Values from 2^63 up do not fit int64_t, so non-negative ones are converted through uint64_t.
    if (V >= 0)
    {
      Unsigned = static_cast<uint64_t>(V);
      if (Unsigned > High)
        Bad(Path, Range);
      return static_cast<int64_t>(Unsigned);
    }
    // Converting a negative double straight to an unsigned type is undefined; going through
    // int64_t gives the two's complement bits.
    Unsigned = static_cast<uint64_t>(static_cast<int64_t>(V));
    return static_cast<int64_t>(V);
  }
  Bad(Path, Range);
}

TRegValue ValueFromJson(const nlohmann::json& J, const std::string& Path)
{
  if (!J.is_object())
    Bad(Path, "expected an object");
  TRegValue V;
  const std::string TypeText = Text(Member(J, "type", Path), Path + ".type");
  try
  {
    // The plain Exception becomes a TBadValue here, so that an unknown type costs one value and is
    // reported with its place.
    V.Type = TypeFromName(TypeText);
  }
  catch (const Exception& E)
  {
    Bad(Path + ".type", E.Message());
  }
  const nlohmann::json& D = Member(J, "data", Path);
  const std::string DataPath = Path + ".data";
  uint64_t Unsigned = 0;
  switch (V.Type)
  {
  case REG_SZ:
  case REG_EXPAND_SZ:
    V.Data = Text(D, DataPath);
    break;
  case REG_DWORD:
  {
    // The range spans signed and unsigned spellings: -1 and 4294967295 both end as the bytes FF FF
    // FF FF.
    const int64_t X = WholeNumber(D, DataPath, INT32_MIN, UINT32_MAX, Unsigned);
    V = TRegValue::FromDword(static_cast<int32_t>(static_cast<uint32_t>(X)));
    break;
  }
  case REG_QWORD:
  {
    // The return value is not needed: Unsigned receives the same 64 bits, for negative numbers as
    // well.
    WholeNumber(D, DataPath, INT64_MIN, UINT64_MAX, Unsigned);
    V.Data.assign(8, '\0');
    for (size_t I = 0; I < 8; ++I)
      V.Data[I] = static_cast<char>((Unsigned >> (8 * I)) & 0xFF);
    break;
  }
  case REG_MULTI_SZ:
  {
    if (!D.is_array())
      Bad(DataPath, "expected an array of strings");
    std::string R;
    for (size_t I = 0; I < D.size(); ++I)
    {
      // NUL goes between texts, not after the last, as ValueToJson expects: ["a", "b"] becomes
      // three bytes.
      if (I > 0)
        R += '\0';
      R += Text(D[I], DataPath + "[" + std::to_string(I) + "]");
    }
    V.Data = R;
    break;
  }
  default:
    try
    {
      // Covers REG_BINARY and REG_NONE. A non-string raises TBadValue inside Text and bypasses the
      // handler below; only bad digits or an odd length are translated there.
      V.Data = FromHex(Text(D, DataPath));
    }
    catch (const Exception& E)
    {
      Bad(DataPath, E.Message());
    }
  }
  return V;
}

} // namespace

// Defined here, after TKeyNode is complete, because destroying FRoots destroys the nodes.
TMemoryRegistryStore::TMemoryRegistryStore() = default;
TMemoryRegistryStore::~TMemoryRegistryStore() = default;

// Gives null for an unknown root handle or a missing component. Even a plain lookup may add an
// empty root node to FRoots; ToJson leaves such hives out.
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
  // The empty path fetches the root node. Both refusals come before the first node is added, so a
  // failed call leaves the tree as it was.
  TKeyNode* N = FindKey(Root, "");
  const std::vector<std::string> Parts = SplitKeyPath(Path);
  if (!N || Parts.size() > cMaxKeyDepth)
    return false;
  for (const std::string& P : Parts)
  {
    TKeyNode* C = N->Child(P);
    // Components that exist are reused with the spelling they have; only the missing ones are
    // added, at the end of their parent's list.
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
  // For "A\B\C", Last is "C" and ParentPath becomes "A\B\"; SplitKeyPath drops the trailing
  // separator.
  for (const std::string& P : Parts)
    ParentPath += P + "\\";
  TKeyNode* Parent = FindKey(Root, ParentPath);
  if (!Parent)
    return false;
  for (auto It = Parent->Children.begin(); It != Parent->Children.end(); ++It)
    if (SameText((*It)->Name, Last))
    {
      // Frees the whole sub-tree. It is invalid afterwards, hence the immediate return.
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
  // A copy, so later changes to the store do not reach the caller's value.
  return N->Values[static_cast<size_t>(I)].second;
}

bool TMemoryRegistryStore::SetValue(HKEY Root, const std::string& Path, const std::string& Name,
                                    const TRegValue& Value)
{
  TKeyNode* N = FindKey(Root, Path);
  if (!N)
    return false;
  const int I = N->ValueIndex(Name);
  // Overwriting keeps the value's position and the spelling of its name; only a new name is
  // appended.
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
  // Root nodes come back on demand through FindKey.
  FRoots.clear();
}

nlohmann::json TMemoryRegistryStore::ToJson() const
{
  nlohmann::json Keys = nlohmann::json::array();
  // depth first, parents before children, each key once; hives in handle order. The walk keeps
  // its own stack, so no depth of keys can exhaust the call stack.
  struct TVisit
  {
    const TKeyNode* Node;
    std::string Path;
  };
  std::vector<TVisit> Stack;
  for (const auto& [Root, Node] : FRoots)
  {
    // A hive that was only looked up has an empty root node; without this it would be written as a
    // key.
    if (Node->Values.empty() && Node->Children.empty())
      continue;
    Stack.push_back({Node.get(), RootKeyName(Root)});
    while (!Stack.empty())
    {
      // Moved out and popped first, because the pushes below may reallocate the stack.
      TVisit Visit = std::move(Stack.back());
      Stack.pop_back();
      const TKeyNode& N = *Visit.Node;
      // A key that only leads to sub-keys gets no entry: with values just in Software\App,
      // Software is not listed, and CreateKey makes it again on loading.
      if (!N.Values.empty() || N.Children.empty())
      {
        nlohmann::json K;
        K["key"] = Visit.Path;
        nlohmann::json Vals = nlohmann::json::array();
        for (const auto& V : N.Values)
          Vals.push_back(ValueToJson(V.first, V.second));
        K["values"] = Vals;
        Keys.push_back(K);
      }
      // Pushed in reverse so that the first child is popped first, which preserves creation order
      // across a save and a load.
      for (auto It = N.Children.rbegin(); It != N.Children.rend(); ++It)
        Stack.push_back({It->get(), Visit.Path + "\\" + (*It)->Name});
    }
  }
  nlohmann::json J;
  // FromJson refuses a document whose format text differs from this one.
  J["format"] = "vantori-registry";
  J["version"] = 1;
  J["keys"] = Keys;
  return J;
}

std::vector<std::string> TMemoryRegistryStore::FromJson(const nlohmann::json& J)
{
  if (!J.is_object() || !J.contains("format") || !J["format"].is_string() ||
      J["format"].get<std::string>() != "vantori-registry" || !J.contains("keys") ||
      !J["keys"].is_array())
    throw Exception("Not a registry file");
  // Filled apart from the current content, so an exception on the way leaves FRoots untouched.
  TMemoryRegistryStore Fresh;
  std::vector<std::string> Problems;
  const nlohmann::json& Keys = J["keys"];
  for (size_t KeyIndex = 0; KeyIndex < Keys.size(); ++KeyIndex)
  {
    const std::string KeyPath = "$.keys[" + std::to_string(KeyIndex) + "]";
    try
    {
      const nlohmann::json& K = Keys[KeyIndex];
      if (!K.is_object())
        Bad(KeyPath, "expected an object");
      const std::string Full = Text(Member(K, "key", KeyPath), KeyPath + ".key");
      const size_t Sep = Full.find('\\');
      // "HKEY_CURRENT_USER\Software\App" splits into the root name and "Software\App". With no
      // separator, Sep is npos and substr takes the whole text as the root name.
      const HKEY Root = RootKeyFromName(Full.substr(0, Sep));
      if (Root == 0)
        Bad(KeyPath + ".key", "unknown root key");
      const std::string Path = Sep == std::string::npos ? std::string() : Full.substr(Sep + 1);
      // CreateKey would refuse such a path with a bare false; testing here gives the problem a
      // place and a reason.
      if (SplitKeyPath(Path).size() > cMaxKeyDepth)
        Bad(KeyPath + ".key", "key deeper than " + std::to_string(cMaxKeyDepth) + " levels");
      // A key listed twice merges into one node, and a value repeated there takes the later data.
      // The key stays, empty, even when its "values" member turns out not to be an array.
      Fresh.CreateKey(Root, Path);
      auto Values = K.find("values");
      if (Values == K.end())
        continue;
      if (!Values->is_array())
        Bad(KeyPath + ".values", "expected an array");
      for (size_t ValueIndex = 0; ValueIndex < Values->size(); ++ValueIndex)
      {
        // One bad value costs only itself: the key's other values are still read.
        const std::string ValuePath = KeyPath + ".values[" + std::to_string(ValueIndex) + "]";
        try
        {
          const nlohmann::json& V = (*Values)[ValueIndex];
          TRegValue Value = ValueFromJson(V, ValuePath);
          // The name is checked while the arguments are evaluated, so a bad name stores nothing.
          Fresh.SetValue(Root, Path, Text(Member(V, "name", ValuePath), ValuePath + ".name"),
                         Value);
        }
        catch (const TBadValue& E)
        {
          Problems.push_back(E.Path + ": " + E.What);
        }
      }
    }
    catch (const TBadValue& E)
    {
      // Reached for faults of the key entry itself; the loop goes on with the next key.
      Problems.push_back(E.Path + ": " + E.What);
    }
  }
  // Replaces the old content even when Problems is not empty: the entries that could be read are
  // in use.
  FRoots = std::move(Fresh.FRoots);
  return Problems;
}

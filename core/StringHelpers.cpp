// Designator order, field splitting, quoting and small conversions over UTF-8 texts.
#include "core/StringHelpers.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_set>
#include <vector>

namespace
{

// Designator parts beyond this many characters are ignored, as the system always did.
constexpr size_t cMaxDesignatorPart = 999;

bool IsAsciiDigit(char C)
{
  return C >= '0' && C <= '9';
}

/// A designator split once into the parts the order compares.
struct TDesignatorKey
{
  std::string Prefix;    // characters before the first digit
  double Number = 0;     // leading digits of the rest; 0 when there are none
  std::string Remainder; // what follows the leading digits
};

TDesignatorKey MakeDesignatorKey(const std::string& S)
{
  TDesignatorKey K;
  const size_t FirstDigit = std::find_if(S.begin(), S.end(), IsAsciiDigit) - S.begin();
  K.Prefix = S.substr(0, FirstDigit);
  const std::string Rest =
      FirstDigit < S.size() ? S.substr(FirstDigit, cMaxDesignatorPart) : std::string();
  const size_t Digits = std::find_if_not(Rest.begin(), Rest.end(), IsAsciiDigit) - Rest.begin();
  K.Number = Digits > 0 ? TextToFloatDef(Rest.substr(0, Digits), 0) : 0;
  K.Remainder = Rest.substr(Digits, cMaxDesignatorPart);
  return K;
}

int Sign(int V)
{
  return V < 0 ? -1 : (V > 0 ? 1 : 0);
}

int CompareKeys(const TDesignatorKey& A, const TDesignatorKey& B)
{
  if (const int C = A.Prefix.compare(B.Prefix); C != 0)
    return Sign(C);
  if (A.Number < B.Number)
    return -1;
  if (A.Number > B.Number)
    return 1;
  return Sign(A.Remainder.compare(B.Remainder));
}

/// Minimum of ranks over positions, with "first position after P whose rank is below R".
class TRankMinTree
{
public:
  explicit TRankMinTree(const std::vector<int>& Ranks) : FSize(1)
  {
    while (FSize < Ranks.size())
      FSize *= 2;
    FMin.assign(2 * FSize, std::numeric_limits<int>::max());
    for (size_t I = 0; I < Ranks.size(); ++I)
      FMin[FSize + I] = Ranks[I];
    for (size_t I = FSize - 1; I > 0; --I)
      FMin[I] = std::min(FMin[2 * I], FMin[2 * I + 1]);
  }
  void Set(size_t Pos, int Rank)
  {
    size_t I = FSize + Pos;
    FMin[I] = Rank;
    for (I /= 2; I > 0; I /= 2)
      FMin[I] = std::min(FMin[2 * I], FMin[2 * I + 1]);
  }
  /// First position greater than After whose rank is below Rank; npos when none.
  size_t FirstBelow(size_t After, int Rank) const { return Find(1, 0, FSize, After + 1, Rank); }
  static constexpr size_t npos = static_cast<size_t>(-1);

private:
  size_t Find(size_t Node, size_t Lo, size_t Hi, size_t From, int Rank) const
  {
    if (Hi <= From || FMin[Node] >= Rank)
      return npos;
    if (Hi - Lo == 1)
      return Lo;
    const size_t Mid = (Lo + Hi) / 2;
    const size_t Left = Find(2 * Node, Lo, Mid, From, Rank);
    return Left != npos ? Left : Find(2 * Node + 1, Mid, Hi, From, Rank);
  }
  size_t FSize;
  std::vector<int> FMin;
};

/// The exchange sort the system runs: for each i, every later j is visited in turn and items i and
/// j swap when item i sorts after item j. Its tie order shows when equal-ranking items differ (R1
/// and R01), so it is reproduced exactly; rather than comparing every pair, each step jumps
/// straight to the next item that ranks below the one held at i, which is the only kind of item
/// that causes a swap.
void ExchangeSort(std::vector<size_t>& Order, const std::vector<TDesignatorKey>& Keys)
{
  const size_t N = Order.size();
  std::vector<size_t> ByKey(N);
  std::iota(ByKey.begin(), ByKey.end(), 0);
  std::stable_sort(ByKey.begin(), ByKey.end(),
                   [&](size_t X, size_t Y) { return CompareKeys(Keys[X], Keys[Y]) < 0; });
  std::vector<int> RankOf(N); // equal keys share a rank
  for (size_t K = 0; K < N; ++K)
    RankOf[ByKey[K]] = (K > 0 && CompareKeys(Keys[ByKey[K - 1]], Keys[ByKey[K]]) == 0)
                           ? RankOf[ByKey[K - 1]]
                           : static_cast<int>(K);
  std::vector<int> Ranks(N);
  for (size_t P = 0; P < N; ++P)
    Ranks[P] = RankOf[Order[P]];
  TRankMinTree Tree(Ranks);
  for (size_t I = 0; I < N; ++I)
  {
    for (size_t J = Tree.FirstBelow(I, Ranks[I]); J != TRankMinTree::npos;
         J = Tree.FirstBelow(J, Ranks[I]))
    {
      std::swap(Order[I], Order[J]);
      std::swap(Ranks[I], Ranks[J]);
      Tree.Set(J, Ranks[J]);
      Tree.Set(I, Ranks[I]);
    }
  }
}

/// Length in bytes of the UTF-8 sequence that starts with Lead (1 for stray bytes).
size_t Utf8SequenceLength(unsigned char Lead)
{
  if (Lead >= 0xF0 && Lead < 0xF8)
    return 4;
  if (Lead >= 0xE0)
    return Lead < 0xF0 ? 3 : 1;
  if (Lead >= 0xC0)
    return 2;
  return 1;
}

std::vector<std::string> Utf8Characters(const std::string& S)
{
  std::vector<std::string> Chars;
  for (size_t I = 0; I < S.size();)
  {
    const size_t Len = std::min(Utf8SequenceLength(static_cast<unsigned char>(S[I])), S.size() - I);
    Chars.push_back(S.substr(I, Len));
    I += Len;
  }
  return Chars;
}

} // namespace

int CompareDesignators(const std::string& A, const std::string& B)
{
  return CompareKeys(MakeDesignatorKey(A), MakeDesignatorKey(B));
}

void SortListByDesignator(TStringList& List)
{
  List.SetSorted(false);
  List.Sort();
  const size_t N = static_cast<size_t>(List.Count());
  std::vector<TDesignatorKey> Keys;
  Keys.reserve(N);
  for (const std::string& S : List)
    Keys.push_back(MakeDesignatorKey(S));

  // The exchange sort is quadratic. Its result is the designator order; only the order among items
  // that rank equal (R1 and R01) depends on how it walks. When every group of equal-ranking items
  // holds the same text and object, that order cannot be seen, and a sort gives the same list.
  std::vector<size_t> Order(N);
  std::iota(Order.begin(), Order.end(), 0);
  std::stable_sort(Order.begin(), Order.end(),
                   [&](size_t X, size_t Y) { return CompareKeys(Keys[X], Keys[Y]) < 0; });
  for (size_t I = 1; I < N; ++I)
  {
    const size_t X = Order[I - 1], Y = Order[I];
    if (CompareKeys(Keys[X], Keys[Y]) == 0 &&
        (List[static_cast<int>(X)] != List[static_cast<int>(Y)] ||
         List.Objects(static_cast<int>(X)) != List.Objects(static_cast<int>(Y))))
    {
      std::iota(Order.begin(), Order.end(), 0);
      ExchangeSort(Order, Keys);
      break;
    }
  }

  std::vector<std::pair<std::string, std::shared_ptr<TObject>>> Items;
  Items.reserve(N);
  for (size_t I : Order)
    Items.emplace_back(List[static_cast<int>(I)], List.Objects(static_cast<int>(I)));
  List.BeginUpdate();
  List.Clear();
  for (auto& [Text, Obj] : Items)
    List.AddObject(Text, std::move(Obj));
  List.EndUpdate();
}

std::string GetField(const std::string& Line, int N, char Sep, bool UpperCaseIt)
{
  size_t Start = 0;
  for (int I = 1; I < N; ++I)
  {
    const size_t P = Line.find(Sep, Start);
    if (P == std::string::npos)
      return std::string();
    Start = P + 1;
  }
  if (Start >= Line.size())
    return std::string();
  const size_t End = Line.find(Sep, Start);
  std::string Field =
      Line.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
  return UpperCaseIt ? UpperCase(Field) : Field;
}

void SplitAtChar(const std::string& Line, char Sep, TStringList& List)
{
  if (Line.empty())
    return;
  // One pass gives the same fields as asking GetField for fields 1 to n of the line with a closing
  // Sep.
  size_t Start = 0;
  for (size_t P = Line.find(Sep); P != std::string::npos; P = Line.find(Sep, Start))
  {
    List.Add(Line.substr(Start, P - Start));
    Start = P + 1;
  }
  if (Start < Line.size())
    List.Add(Line.substr(Start));
}

std::string TextBeforeOrAfter(const std::string& Text, const std::string& Sep, bool Before)
{
  const size_t P = Sep.empty() ? std::string::npos : Text.find(Sep);
  if (Before)
    return P == std::string::npos ? Text : Text.substr(0, P);
  return P == std::string::npos ? std::string() : Text.substr(P + 1);
}

std::string GetValueForName(const std::string& Line, char Sep, const std::string& Name)
{
  TStringList Items;
  SplitAtChar(Line, Sep, Items);
  for (const std::string& Item : Items)
  {
    if (Item.empty())
      continue;
    if (StripQuotes(TextBeforeOrAfter(Item, "=", true)) == Name)
      return TextBeforeOrAfter(Item, "=", false);
  }
  return std::string();
}

std::string QuoteIfNeeded(const std::string& Text)
{
  if (Text.empty() || Text.find_first_of(", ") != std::string::npos)
    return "\"" + Text + "\"";
  return Text;
}

std::string StripQuotes(const std::string& Text)
{
  std::string S = Text;
  if (!S.empty() && S.front() == '"')
    S.erase(0, 1);
  if (!S.empty() && S.back() == '"')
    S.pop_back();
  return S;
}

std::string BoolToText(bool B)
{
  return B ? "True" : "False";
}

bool ContainsNoneOf(const std::string& Text, const std::string& Chars)
{
  if (Text.empty() || Chars.empty())
    return true;
  const std::vector<std::string> Listed = Utf8Characters(Chars);
  const std::unordered_set<std::string> Set(Listed.begin(), Listed.end());
  for (const std::string& C : Utf8Characters(Text))
    if (Set.count(C) != 0)
      return false;
  return true;
}

double TextToFloatDef(const std::string& Text, double Default)
{
  double Value = 0;
  if (Text.empty() || !TryStrToFloat(Text, Value))
    return Default;
  return Value;
}

// Designator order, field splitting, quoting and small conversions over UTF-8 texts.
#include "core/StringHelpers.h"

#include "core/ExchangeSortOrder.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_set>
#include <vector>

namespace
{

// Designator parts beyond this many characters are ignored, as the system always did.
constexpr size_t kMaxDesignatorPart = 999;

// A plain range test does not depend on the locale and accepts negative char values, so the bytes
// of multi-byte UTF-8 characters are simply no digits.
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

// "R12A" gives the prefix R, the number 12 and the remainder A. A text without digits is all
// prefix with number 0, so "R" and "R0" compare equal, as do "R1" and "R01".
TDesignatorKey MakeDesignatorKey(const std::string& S)
{
  TDesignatorKey K;
  const size_t FirstDigit = std::find_if(S.begin(), S.end(), IsAsciiDigit) - S.begin();
  K.Prefix = S.substr(0, FirstDigit);
  const std::string Rest =
      FirstDigit < S.size() ? S.substr(FirstDigit, kMaxDesignatorPart) : std::string();
  const size_t Digits = std::find_if_not(Rest.begin(), Rest.end(), IsAsciiDigit) - Rest.begin();
  // A double takes digit runs that would overflow an int.
  K.Number = Digits > 0 ? TextToFloatDef(Rest.substr(0, Digits), 0) : 0;
  K.Remainder = Rest.substr(Digits, kMaxDesignatorPart);
  return K;
}

// string::compare promises only the sign of its result, so it is brought to -1, 0 or 1.
int Sign(int V)
{
  return V < 0 ? -1 : (V > 0 ? 1 : 0);
}

// Numbers compare by value, which puts R2 before R10. Prefix and remainder compare byte by byte,
// so case matters.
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

/// Length in bytes of the UTF-8 sequence that starts with Lead (1 for stray bytes).
size_t Utf8SequenceLength(unsigned char Lead)
{
  if (Lead >= 0xF0 && Lead < 0xF8)
    return 4;
  // Lead bytes from 0xF8 up also arrive here and count as single bytes.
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
    // A sequence cut off at the end of the text is limited to the bytes left. Len is at least 1,
    // so the loop always moves on.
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

std::vector<int> DesignatorRanks(const std::vector<std::string>& aTexts)
{
  const size_t N = aTexts.size();
  std::vector<TDesignatorKey> Keys;
  Keys.reserve(N);
  for (const std::string& S : aTexts)
    Keys.push_back(MakeDesignatorKey(S));
  // Positions are sorted instead of texts, so each rank can be stored at the text's original
  // place.
  std::vector<size_t> ByKey(N);
  std::iota(ByKey.begin(), ByKey.end(), 0);
  std::stable_sort(ByKey.begin(), ByKey.end(),
                   [&](size_t X, size_t Y) { return CompareKeys(Keys[X], Keys[Y]) < 0; });
  std::vector<int> Ranks(N);
  // Equal keys share the rank of the first of them, and the next rank skips ahead: R1, R01, R2 get
  // 0, 0, 2.
  for (size_t K = 0; K < N; ++K)
    Ranks[ByKey[K]] = (K > 0 && CompareKeys(Keys[ByKey[K - 1]], Keys[ByKey[K]]) == 0)
                          ? Ranks[ByKey[K - 1]]
                          : static_cast<int>(K);
  return Ranks;
}

void SortListByDesignator(TStringList& List)
{
  // A sorted list would put the rows added below back into its own text order.
  List.SetSorted(false);
  List.Sort();
  const std::vector<size_t> Order =
      ExchangeSortOrder(DesignatorRanks(std::vector<std::string>(List.begin(), List.end())));
  // Text and object are copied out together before Clear, because Order refers to positions in the
  // old list.
  std::vector<std::pair<std::string, std::shared_ptr<TObject>>> Items;
  Items.reserve(Order.size());
  for (size_t I : Order)
    Items.emplace_back(List[static_cast<int>(I)], List.Objects(static_cast<int>(I)));
  List.BeginUpdate();
  List.Clear();
  for (auto& [Text, Obj] : Items)
    List.AddObject(Text, std::move(Obj));
  List.EndUpdate();
}

// Fields count from 1: field 2 of "a;b;c" is b. A missing field and an empty one both give an
// empty text.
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
  // Empty fields between separators are kept, but nothing is added after a closing one: "a;;b;"
  // adds a, an empty text and b. Rows already in List stay.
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
  // An empty separator counts as not found: the text before is then everything and the text after
  // is empty.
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
    // The name is compared without its quotes but with its case, and the first match wins. The
    // value is returned with any quotes it has.
    if (StripQuotes(TextBeforeOrAfter(Item, "=", true)) == Name)
      return TextBeforeOrAfter(Item, "=", false);
  }
  return std::string();
}

std::string QuoteIfNeeded(const std::string& Text)
{
  // An empty text becomes a pair of quotes, so it still shows as a field.
  if (Text.empty() || Text.find_first_of(", ") != std::string::npos)
    return "\"" + Text + "\"";
  return Text;
}

std::string StripQuotes(const std::string& Text)
{
  std::string S = Text;
  if (!S.empty() && S.front() == '"')
    S.erase(0, 1);
  // Tests the already shortened text, so a single quote character gives an empty result instead of
  // being removed twice.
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
  // Whole characters are compared, not bytes, since different UTF-8 characters can share bytes and
  // would match by mistake.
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
  // Default covers both empty text and text that is not a number.
  if (Text.empty() || !TryStrToFloat(Text, Value))
    return Default;
  return Value;
}

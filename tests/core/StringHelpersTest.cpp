// Tests of the designator order and the text field helpers.
#include "core/StringHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace
{

// Checks the designator order and a set of small text helpers, mostly with tables of inputs and
// expected results. Designators compare by their letters, then by number, then by the remaining
// text, and several different texts can rank equal. Because of those ties the sort is held to an
// exact outcome: a text sort followed by a pairwise exchange sort, which is written out here as a
// reference and compared with the real one on random lists. The text helpers are pure calls, apart
// from number reading, which follows the global decimal separator.
TStringList ListOf(std::initializer_list<const char*> Items)
{
  TStringList L;
  for (const char* S : Items)
    L.Add(S);
  return L;
}

// Copies the texts alone, so attached objects have to be compared separately.
std::vector<std::string> Items(const TStringList& L)
{
  return {L.begin(), L.end()};
}

// Letters are case-sensitive, so r1 comes after R2 although its number is smaller. Leading zeros
// do not count, which makes R01 and R1 equal. In U12B3 against U12B10 the rest is compared as
// text, and B3 is the larger because 3 comes after 1.
TEST(DesignatorOrderTest, ComparesLettersThenNumberThenRest)
{
  struct TCase
  {
    const char* A;
    const char* B;
    int Expected;
  };
  const TCase Cases[] = {
      {"R2", "R10", -1},      {"C5", "R1", -1}, {"U1A", "U1B", -1}, {"R", "R1", -1},
      {"r1", "R2", 1},        {"R01", "R1", 0}, {"R10", "R2", 1},   {"R1", "R1", 0},
      {"", "A1", -1},         {"R1A", "R1", 1}, {"RA1", "R1", 1},   {"J100", "J99", 1},
      {"U12B3", "U12B10", 1}, // the rest after the number is plain text
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(std::string(C.A) + " vs " + C.B);
    EXPECT_EQ(CompareDesignators(C.A, C.B), C.Expected);
    // Swapping the arguments has to flip the sign, and a tie has to stay 0; a sort could not rely
    // on the comparison otherwise.
    EXPECT_EQ(CompareDesignators(C.B, C.A), -C.Expected);
  }
}

TEST(DesignatorOrderTest, SortPutsPrefixesFirstThenNumbers)
{
  TStringList L = ListOf({"R10", "C2", "R2", "U1", "R1"});
  SortListByDesignator(L);
  EXPECT_EQ(Items(L), (std::vector<std::string>{"C2", "R1", "R2", "R10", "U1"}));
}

TEST(DesignatorOrderTest, SortKeepsDuplicatesObjectsAndTurnsSortingOff)
{
  TStringList L = ListOf({"R3", "R1", "R3"});
  auto Tag = std::make_shared<TObject>();
  // Attached while R1 is still at index 1. Switching sorting on moves R1 to the front, so
  // afterwards index 1 would be an R3.
  L.PutObject(1, Tag);
  L.SetSorted(true);
  SortListByDesignator(L);
  // Designator order is not text order, which would put R10 before R2, so a list left in sorted
  // mode would contradict its own content.
  EXPECT_FALSE(L.Sorted());
  EXPECT_EQ(Items(L), (std::vector<std::string>{"R1", "R3", "R3"}));
  EXPECT_EQ(L.Objects(0), Tag);
}

TEST(DesignatorOrderTest, EqualRankingDesignatorsTakeTheExchangeSortOrder)
{
  // a01 and a1 rank equal. The text sort gives a01, a1, B1; the exchange sort then swaps a01 with
  // B1
  // ("B" < "a"), which carries a01 past a1: B1, a1, a01 (a stable sort would keep a01 first).
  TStringList L = ListOf({"a1", "B1", "a01"});
  SortListByDesignator(L);
  EXPECT_EQ(Items(L), (std::vector<std::string>{"B1", "a1", "a01"}));

  // Without distinct equal-ranking texts the order is the plain designator order.
  TStringList M = ListOf({"U10", "R2", "u1", "C07", "C7", "R2"});
  SortListByDesignator(M);
  // Capitals come before small letters, so u1 ends last although its number is below that of U10.
  EXPECT_EQ(Items(M), (std::vector<std::string>{"C07", "C7", "R2", "R2", "U10", "u1"}));
}

/// The exchange sort written out pair by pair, as the reference for the indexed one.
std::vector<std::string> ReferenceDesignatorSort(TStringList L)
{
  // The list is taken by value, so the caller's stays as it was. The text sort has to come first
  // because the place of equal-ranking items depends on the order in which the exchanges start.
  L.Sort();
  std::vector<std::string> V(L.begin(), L.end());
  // Swaps only when the first is strictly greater, so ties are not exchanged directly. They can
  // still change order when one of them is carried away by a swap with a third item.
  for (size_t I = 0; I < V.size(); ++I)
    for (size_t J = I + 1; J < V.size(); ++J)
      if (CompareDesignators(V[I], V[J]) == 1)
        std::swap(V[I], V[J]);
  return V;
}

TEST(DesignatorOrderTest, SortAgreesWithThePairwiseExchangeSortOnRandomLists)
{
  // A fixed seed gives the same lists on each run, so a failing round can be repeated.
  std::mt19937 Random(20261212);
  // Small pools make ties likely: 1, 01 and 001 have the same value, and empty prefixes, numbers
  // and rests also cover texts such as a bare number or an empty string.
  const std::vector<std::string> Prefixes = {"R", "r", "C", "U", "RN", "", "J"};
  const std::vector<std::string> Numbers = {"1", "01", "001", "2", "10", "", "0"};
  const std::vector<std::string> Rests = {"", "A", "a", "B", "-1", "_2"};
  for (int Round = 0; Round < 200; ++Round)
  {
    TStringList L;
    const int Count = 1 + static_cast<int>(Random() % 40);
    for (int I = 0; I < Count; ++I)
      L.Add(Prefixes[Random() % Prefixes.size()] + Numbers[Random() % Numbers.size()] +
            Rests[Random() % Rests.size()]);
    // Has to be worked out before the next line, which reorders the list in place.
    const std::vector<std::string> Expected = ReferenceDesignatorSort(L);
    SortListByDesignator(L);
    ASSERT_EQ(Items(L), Expected) << "round " << Round;
  }
}

TEST(DesignatorOrderTest, EqualRankingItemsWithObjectsEndWhereTheExchangeSortPutsThem)
{
  // Few distinct ranks, many texts per rank (R1, R01, R001 ...) and exact duplicates, each item
  // with an object of its own: the items must end exactly where the pairwise exchange sort puts
  // them, objects included.
  std::mt19937 Random(7031);
  const std::vector<std::string> Texts = {"R1",   "R01", "R001", "r1", "R1",  "C2",   "C02",
                                          "C2",   "U",   "U0",   "u",  "R2A", "R02A", "R10",
                                          "R010", "J1",  "J01",  "J1", "RN1", "R"};
  for (int Round = 0; Round < 60; ++Round)
  {
    TStringList L;
    // Up to 400 items drawn from 20 texts, so long runs of ties and exact duplicates are common.
    const int Count = 1 + static_cast<int>(Random() % 400);
    for (int I = 0; I < Count; ++I)
      L.AddObject(Texts[Random() % Texts.size()], std::make_shared<TObject>());
    // The copy refers to the same objects, which is what lets the two results be compared by
    // pointer further down.
    TStringList Reference = L;
    Reference.Sort();
    // Written out again here because ReferenceDesignatorSort returns texts only; Exchange moves
    // text and object together.
    for (int I = 0; I < Reference.Count(); ++I)
      for (int J = I + 1; J < Reference.Count(); ++J)
        if (CompareDesignators(Reference[I], Reference[J]) == 1)
          Reference.Exchange(I, J);
    SortListByDesignator(L);
    ASSERT_EQ(Items(L), Items(Reference)) << "round " << Round;
    // Two items with the text R1 look alike, so only their objects show whether each one ended in
    // the right place.
    for (int I = 0; I < L.Count(); ++I)
      ASSERT_EQ(L.Objects(I), Reference.Objects(I)) << "round " << Round << ", item " << I;
  }
}

TEST(TextHelpersTest, FieldsSplitsValuesAndQuotes)
{
  struct TCase
  {
    const char* Name;
    // Each case wraps its own call and turns the result into text, so helpers with different
    // signatures and result types fit into one table.
    std::function<std::string()> Run;
    std::string Expected;
  };
  // Writes the number of fields and puts each in brackets, which tells no field, 0:, from one
  // empty field, 1:[].
  auto Split = [](const std::string& Line, char Sep)
  {
    TStringList L;
    SplitAtChar(Line, Sep, L);
    std::string S = IntToStr(L.Count()) + ":";
    for (const std::string& F : L)
      S += "[" + F + "]";
    return S;
  };
  // GetField counts from 1 and treats 0 as 1; a field past the end is empty. SplitAtChar keeps
  // empty fields in the middle but drops the one after a last separator, so a,b, gives two fields.
  // GetValueForName takes quotes off the name but not off the value, and its value runs on past
  // further equals signs. StripQuotes removes at most one quote on each side, even when only the
  // first is there. In UTF-8 the two accented letters share their first byte, so ContainsNoneOf
  // has to compare whole characters and not bytes.
  const std::vector<TCase> Cases = {
      {"GetField 2", [] { return GetField("a,b", 2, ','); }, "b"},
      {"GetField past the end", [] { return GetField("a,b", 3, ','); }, ""},
      {"GetField 0 is the first", [] { return GetField("a,b", 0, ','); }, "a"},
      {"GetField after a last separator", [] { return GetField("a,b,", 3, ','); }, ""},
      {"GetField empty middle", [] { return GetField("a,,c", 2, ','); }, ""},
      {"GetField upper-cased", [] { return GetField("x|Courier", 2, '|', true); }, "COURIER"},
      {"SplitAtChar empty middle", [&] { return Split("a,,b", ','); }, "3:[a][][b]"},
      {"SplitAtChar trailing separator", [&] { return Split("a,b,", ','); }, "2:[a][b]"},
      {"SplitAtChar quotes are plain", [&] { return Split("\"a,b\",c", ','); }, "3:[\"a][b\"][c]"},
      {"SplitAtChar empty line", [&] { return Split("", ','); }, "0:"},
      {"SplitAtChar lone separator", [&] { return Split(",", ','); }, "1:[]"},
      {"GetValueForName", [] { return GetValueForName("Arial=1.0|Courier=2.0", '|', "Courier"); },
       "2.0"},
      {"GetValueForName is case-sensitive",
       [] { return GetValueForName("Arial=1.0|Courier=2.0", '|', "courier"); }, ""},
      {"GetValueForName unquotes names only",
       [] { return GetValueForName("\"A b\"=\"x\"", '|', "A b"); }, "\"x\""},
      {"GetValueForName first match", [] { return GetValueForName("A=1|A=2", '|', "A"); }, "1"},
      {"GetValueForName value keeps =", [] { return GetValueForName("A=x=y", '|', "A"); }, "x=y"},
      {"TextBeforeOrAfter before", [] { return TextBeforeOrAfter("key=value", "=", true); }, "key"},
      {"TextBeforeOrAfter after", [] { return TextBeforeOrAfter("key=value", "=", false); },
       "value"},
      {"TextBeforeOrAfter absent before", [] { return TextBeforeOrAfter("plain", "=", true); },
       "plain"},
      {"TextBeforeOrAfter absent after", [] { return TextBeforeOrAfter("plain", "=", false); }, ""},
      {"TextBeforeOrAfter long separator", [] { return TextBeforeOrAfter("a::b", "::", false); },
       ":b"},
      {"QuoteIfNeeded empty", [] { return QuoteIfNeeded(""); }, "\"\""},
      {"QuoteIfNeeded blank", [] { return QuoteIfNeeded("a b"); }, "\"a b\""},
      {"QuoteIfNeeded comma", [] { return QuoteIfNeeded("a,b"); }, "\"a,b\""},
      {"QuoteIfNeeded plain", [] { return QuoteIfNeeded("ab"); }, "ab"},
      {"StripQuotes both", [] { return StripQuotes("\"ab\""); }, "ab"},
      {"StripQuotes leading only", [] { return StripQuotes("\"ab"); }, "ab"},
      {"StripQuotes one quote", [] { return StripQuotes("\""); }, ""},
      {"StripQuotes only one each side", [] { return StripQuotes("\"\"a\"\""); }, "\"a\""},
      {"BoolToText", [] { return BoolToText(true) + BoolToText(false); }, "TrueFalse"},
      {"ContainsNoneOf clean", [] { return BoolToText(ContainsNoneOf("abc", "<>|")); }, "True"},
      {"ContainsNoneOf dirty", [] { return BoolToText(ContainsNoneOf("a|c", "<>|")); }, "False"},
      {"ContainsNoneOf empty", [] { return BoolToText(ContainsNoneOf("", "<>|")); }, "True"},
      {"ContainsNoneOf whole characters", [] { return BoolToText(ContainsNoneOf("é", "è")); },
       "True"},
      {"TextToFloatDef", [] { return FloatToStr(TextToFloatDef("2.5", 7)); }, "2.5"},
      {"TextToFloatDef empty", [] { return FloatToStr(TextToFloatDef("", 7)); }, "7"},
      {"TextToFloatDef junk", [] { return FloatToStr(TextToFloatDef("2.5mm", 7)); }, "7"},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(C.Run(), C.Expected);
  }
}

// The separator is taken from the global settings at the time of the call. Under a comma, 2.5 is
// no longer a number as a whole, so the default comes back; it is -1 here so that it cannot be
// mistaken for a value that was read.
TEST(TextHelpersTest, NumbersFollowTheUsersDecimalSeparator)
{
  TFormatSettings Comma;
  Comma.DecimalSeparator = ',';
  TFormatSettingsScope Scope(Comma);
  EXPECT_EQ(TextToFloatDef("2,5", 0), 2.5);
  EXPECT_EQ(TextToFloatDef("2.5", -1), -1);
}

} // namespace

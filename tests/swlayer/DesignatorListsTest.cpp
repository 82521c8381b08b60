// Tests of the designator lists: order, the next designator of a run, and the compressed text.
#include "swlayer/DesignatorLists.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

TStringList ListOf(const std::vector<std::string>& aItems)
{
  TStringList L;
  for (const std::string& S : aItems)
    L.Add(S);
  return L;
}

std::vector<std::string> Items(const TStringList& L)
{
  return {L.begin(), L.end()};
}

// The list is sorted first, then neighbours that follow each other by one are joined as
// first-last. Empty entries are left out of the text.
TEST(DesignatorListsTest, CompressesRunsOfConsecutiveDesignators)
{
  struct TCase
  {
    const char* Name;
    std::vector<std::string> Input;
    const char* Expected;
  };
  // The results agree with NextDesignator. "R01" is followed by "R2", not "R02", so leading zeros
  // break a run, while "R9" is followed by "R10". With R1, R1, R2 the first R1 has no successor
  // beside it and stands alone; the second one starts the run.
  const TCase Cases[] = {
      {"runs of two prefixes and a blank",
       {"R1", "R2", "R3", "R5", "C1", "C2", ""},
       "C1-C2 R1-R3 R5"},
      {"a gap is no run", {"R1", "R3"}, "R1 R3"},
      {"two in a row", {"R1", "R2"}, "R1-R2"},
      {"a run closed by an entry without number", {"R1", "R2", "R3", "RX"}, "R1-R3 RX"},
      {"leading zeros break a run", {"R01", "R02"}, "R01 R02"},
      {"lower case sorts after upper case", {"r1", "R2"}, "R2 r1"},
      {"the run test ignores case", {"R1", "r2"}, "R1-r2"},
      {"letters after the number", {"U2", "U1B", "U1A"}, "U1A U1B U2"},
      {"empty entries first", {"", "", "R1", "R2"}, "R1-R2"},
      {"one empty entry before one designator", {"", "R1"}, "R1"},
      {"only empty entries", {"", ""}, ""},
      {"run in the middle", {"C3", "C1", "C2", "C7", "C9", "C8", "D1"}, "C1-C3 C7-C9 D1"},
      {"duplicates are no run", {"R1", "R1", "R2"}, "R1 R1-R2"},
      {"a run into a longer number", {"R9", "R10", "R11"}, "R9-R11"},
      {"empty list", {}, ""},
  };
  for (const TCase& C : Cases)
  {
    TStringList L = ListOf(C.Input);
    EXPECT_EQ(CompressDesignatorList(L, " "), C.Expected) << C.Name;
  }
}

// Callers must expect their list to be reordered. The empty entry disappears from the text only:
// it stays in the list, sorted to the front.
TEST(DesignatorListsTest, CompressUsesTheSeparatorAndLeavesTheListSorted)
{
  TStringList L = ListOf({"R5", "R2", "R1", "", "C1"});
  EXPECT_EQ(CompressDesignatorList(L, ", "), "C1, R1-R2, R5");
  EXPECT_EQ(Items(L), (std::vector<std::string>{"", "C1", "R1", "R2", "R5"}));

  TStringList One = ListOf({"r10"});
  EXPECT_EQ(CompressDesignatorList(One, " "), "r10");
  EXPECT_EQ(Items(One), std::vector<std::string>{"r10"});
}

// Only digits at the very end count, so "U1A" comes back unchanged. Leading zeros are dropped, as
// "R01" gives "R2". The long row of nines is too large for a signed 64-bit integer and must still
// carry correctly into a new digit.
TEST(DesignatorListsTest, NextDesignatorAddsOneToTheTrailingNumber)
{
  const std::pair<const char*, const char*> Cases[] = {
      {"R9", "R10"},    {"R09", "R10"}, {"R01", "R2"},
      {"U1A", "U1A"},   {"R00", "R1"},  {"123", "124"},
      {"R1_2", "R1_3"}, {"", ""},       {"R99999999999999999999", "R100000000000000000000"},
  };
  for (const auto& [In, Out] : Cases)
    EXPECT_EQ(NextDesignator(In), Out) << In;
}

// The cut lies before the trailing digits, so prefix and number put together give the designator
// again: "R1_2" splits into "R1_" and "2", and "U1A" is all prefix.
TEST(DesignatorListsTest, PrefixAndNumberText)
{
  struct TCase
  {
    const char* Designator;
    const char* Prefix;
    const char* Number;
  };
  const TCase Cases[] = {
      {"R10", "R", "10"}, {"U1A", "U1A", ""}, {"R1_2", "R1_", "2"},
      {"123", "", "123"}, {"", "", ""},       {"RN", "RN", ""},
  };
  for (const TCase& C : Cases)
  {
    EXPECT_EQ(DesignatorPrefix(C.Designator), C.Prefix) << C.Designator;
    EXPECT_EQ(DesignatorNumberText(C.Designator), C.Number) << C.Designator;
  }
}

// The flag chooses the end to count from: true the front, false the back. "12AB345" has 2 digits
// in front and 3 behind, and no leading non-digits because it starts with a digit.
TEST(DesignatorListsTest, CountsLeadingAndTrailingRuns)
{
  EXPECT_EQ(CountDigits("12AB345", true), 2);
  EXPECT_EQ(CountDigits("12AB345", false), 3);
  EXPECT_EQ(CountNonDigits("12AB345", true), 0);
  EXPECT_EQ(CountNonDigits("RN12AB", true), 2);
  EXPECT_EQ(CountNonDigits("RN12AB", false), 2);
  EXPECT_EQ(CountDigits("", true), 0);
  EXPECT_EQ(CountNonDigits("", false), 0);
  EXPECT_EQ(CountDigits("0123", false), 4);
}

TEST(DesignatorListsTest, TextToNumberOrDefault)
{
  // Text that is not a number gives the caller's default, whether it is empty or merely starts
  // with a letter.
  EXPECT_EQ(TextToNumberOrDefault("12", -1), 12);
  EXPECT_EQ(TextToNumberOrDefault("", -1), -1);
  EXPECT_EQ(TextToNumberOrDefault("R1", 7), 7);
}

// Nothing is sorted or dropped here, unlike in the compressed text: an empty first entry still
// gets its separator, which leaves a leading space.
TEST(DesignatorListsTest, JoinWithSpacesKeepsListOrder)
{
  EXPECT_EQ(JoinWithSpaces(ListOf({"R2", "C1", "R1"})), "R2 C1 R1");
  EXPECT_EQ(JoinWithSpaces(ListOf({})), "");
  EXPECT_EQ(JoinWithSpaces(ListOf({"", "R1"})), " R1");
}

/// The exchange sort as the order is defined: each position against every later one.
std::vector<std::string> PlainExchangeSort(std::vector<std::string> V)
{
  // Entries that rank equal are not exchanged with each other, but a swap with a third entry can
  // still carry one past the other. The final order of "R01" and "R1" therefore depends on this
  // exact sequence of comparisons.
  for (size_t I = 0; I < V.size(); ++I)
    for (size_t J = I + 1; J < V.size(); ++J)
      if (CompareDesignators(V[I], V[J]) == 1)
        std::swap(V[I], V[J]);
  return V;
}

TEST(DesignatorListsTest, SortEqualsThePlainExchangeSortOnRandomLists)
{
  // The fixed seed lets a failing list be produced again on the next run.
  std::mt19937 Random(55);
  const std::vector<std::string> Prefixes = {"R", "C", "U", "r", "RN", ""};
  // The empty suffix appears three times so that about half of the entries end in their number.
  const std::vector<std::string> Suffixes = {"", "", "", "A", "B", "_1"};
  for (int Round = 0; Round < 5; ++Round)
  {
    std::vector<std::string> Input;
    for (int I = 0; I < 200; ++I)
    {
      const int Number = static_cast<int>(Random() % 30);
      // Equal-ranking spellings of one number: R01 and R1.
      const std::string Digits = (Random() % 4 == 0 ? "0" : "") + std::to_string(Number);
      Input.push_back(Prefixes[Random() % Prefixes.size()] + Digits +
                      Suffixes[Random() % Suffixes.size()]);
    }
    TStringList L = ListOf(Input);
    SortDesignatorList(L);
    // Compares the exact order and not just sortedness, so equal-ranking spellings must also land
    // where the plain sort puts them.
    EXPECT_EQ(Items(L), PlainExchangeSort(Input)) << "round " << Round;
  }
}

TEST(DesignatorListsTest, SortKeepsObjectsWithTheirEntries)
{
  TStringList L;
  auto A = std::make_shared<TObject>();
  auto B = std::make_shared<TObject>();
  L.AddObject("R10", A);
  L.AddObject("R2", B);
  // The number decides, so R2 goes before R10 although plain text order would say otherwise. Each
  // object has to move along with its text.
  SortDesignatorList(L);
  EXPECT_EQ(Items(L), (std::vector<std::string>{"R2", "R10"}));
  EXPECT_EQ(L.Objects(0), B);
  EXPECT_EQ(L.Objects(1), A);
}

} // namespace

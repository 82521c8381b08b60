// String list: sorted lists and duplicates, case-insensitive search, name=value items, delimited
// text, files.
#include "platform/rtl/Classes.h"
#include "platform/rtl/FaultInjection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <unistd.h>

namespace
{

// Drives TStringList through sorting, searching, indexed access, name=value items, delimited text
// and files. Lists are built by adding literals in order and copied out whole into a vector, so
// one comparison covers order, count and spelling. Several text and file tests go both ways: what
// one list writes is read into a fresh list, which must then hold the same items. File tests work
// in a temporary folder that lives as long as its owning object.
std::vector<std::string> Items(const TStringList& L)
{
  return {L.begin(), L.end()};
}

// The list is still unsorted while the items go in, so they keep the order given; a test that
// wants them ordered calls SetSorted, Sort or CustomSort afterwards.
TStringList ListOf(std::initializer_list<const char*> Texts)
{
  TStringList L;
  for (const char* T : Texts)
    L.Add(T);
  return L;
}

// Owns one new folder under /tmp and deletes it with its content on destruction. Use it as a local
// and don't copy it, because each copy would remove the same folder.
class TTempFolder
{
public:
  TTempFolder()
  {
    // mkdtemp writes the unique name over the six X characters, so this has to be a writable
    // array. FPath takes its own copy before the array goes away.
    char Templ[] = "/tmp/vantori-rtl-XXXXXX";
    FPath = ::mkdtemp(Templ);
  }
  ~TTempFolder() { std::system(("rm -rf '" + FPath + "'").c_str()); }
  std::string File(const std::string& Name) const { return FPath + "/" + Name; }
  static std::string Read(const std::string& P)
  {
    // Binary mode leaves line ends and byte-order marks untouched, since callers compare exact
    // bytes.
    std::ifstream In(P, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  // Replaces the content of an existing file, which lets a loop reuse one file name for each row.
  static void Write(const std::string& P, const std::string& Bytes)
  {
    std::ofstream Out(P, std::ios::binary);
    Out << Bytes;
  }

private:
  std::string FPath;
};

TEST(StringListSorted, DuplicatesFollowTheDuplicatesSetting)
{
  // No SetDuplicates call here, so this part checks the default setting.
  TStringList Ignore;
  Ignore.SetSorted(true);
  EXPECT_EQ(Ignore.Add("b"), 0);
  // "A" sorts before "b", so it gets index 0 and moves "b" to 1.
  EXPECT_EQ(Ignore.Add("A"), 0);
  EXPECT_EQ(Ignore.Add("a"), 0); // same text ignoring case: not added, index of the existing item
  EXPECT_EQ(Items(Ignore), (std::vector<std::string>{"A", "b"}));

  TStringList Accept;
  Accept.SetSorted(true);
  Accept.SetDuplicates(dupAccept);
  Accept.Add("x");
  Accept.Add("X");
  EXPECT_EQ(Accept.Count(), 2);

  TStringList Error;
  Error.SetSorted(true);
  Error.SetDuplicates(dupError);
  Error.Add("Pad");
  // The error has to come before the list is changed: the count is still 1 afterwards.
  EXPECT_THROW(Error.Add("PAD"), EStringListError);
  EXPECT_EQ(Error.Count(), 1);
}

TEST(StringListSorted, InsertAndPutAreRefusedOnASortedList)
{
  TStringList L = ListOf({"b", "a"});
  // Switching sorting on orders the items already in the list, not just later additions.
  L.SetSorted(true);
  EXPECT_EQ(Items(L), (std::vector<std::string>{"a", "b"}));
  // A position picked by the caller could break the order: "c" at index 0 would give c, a, b. Both
  // calls therefore throw instead of placing the item elsewhere.
  EXPECT_THROW(L.Insert(0, "c"), EStringListError);
  EXPECT_THROW(L.Put(0, "c"), EStringListError);
}

TEST(StringListSearch, IndexOfIgnoresCaseInSortedAndUnsortedLists)
{
  for (bool Sorted : {false, true})
  {
    SCOPED_TRACE(Sorted ? "sorted" : "unsorted");
    TStringList L = ListOf({"R10", "c2", "U1"});
    L.SetSorted(Sorted);
    // The index depends on the mode: "c2" is at 1 unsorted and at 0 sorted, so only a hit is
    // checked here.
    EXPECT_GE(L.IndexOf("C2"), 0);
    EXPECT_EQ(L[L.IndexOf("u1")], "U1");
    // "R1" is a prefix of "R10"; a search must match the whole item.
    EXPECT_EQ(L.IndexOf("R1"), -1);
  }
}

TEST(StringListSearch, SortIsCaseInsensitiveAndKeepsEqualItemsInOrder)
{
  TStringList L = ListOf({"b", "B2", "a", "A", "b1"});
  L.Sort();
  // "a" stays ahead of "A" because it came first in the input; the sort must be stable for texts
  // that differ only in case.
  EXPECT_EQ(Items(L), (std::vector<std::string>{"a", "A", "b", "b1", "B2"}));
}

TEST(StringListSearch, CustomSortSeesTheListAndMovesObjectsWithTheirItems)
{
  auto Obj = std::make_shared<TStringList>();
  TStringList L = ListOf({"10", "9", "100"});
  L.PutObject(1, Obj);
  // The callback gets the list and two indexes, not the texts, and returns a negative, zero or
  // positive number. Comparing as numbers puts 9 before 10, where a text sort would give 10, 100,
  // 9. The object set on "9" at index 1 must end up at index 0.
  L.CustomSort([](TStringList& List, int A, int B)
               { return StrToInt(List[A]) - StrToInt(List[B]); });
  EXPECT_EQ(Items(L), (std::vector<std::string>{"9", "10", "100"}));
  EXPECT_EQ(L.Objects(0), Obj);
  EXPECT_EQ(L.ObjectAs<TStringList>(0), Obj);
  EXPECT_EQ(L.IndexOfObject(Obj), 0);
}

TEST(StringListItems, IndexOutsideTheListRaisesTheListError)
{
  TStringList L = ListOf({"a"});
  try
  {
    (void)L[1];
    FAIL();
  }
  catch (const EStringListError& E)
  {
    EXPECT_EQ(E.Message(), "List index out of bounds (1)");
  }
  EXPECT_THROW(L.Delete(-1), EListError);
  // One valid index is not enough: 0 exists, but 3 is past the end of this one-item list.
  EXPECT_THROW(L.Exchange(0, 3), Exception);
}

TEST(StringListItems, MoveAndExchangeCarryObjects)
{
  auto O = std::make_shared<TStringList>();
  TStringList L = ListOf({"a", "b", "c"});
  L.PutObject(0, O);
  // Move takes the item out and puts it back so that it ends at index 2; the items between shift
  // down by one. Exchange below swaps just the two ends, giving a, c, b.
  L.Move(0, 2);
  EXPECT_EQ(Items(L), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(L.Objects(2), O);
  L.Exchange(0, 2);
  EXPECT_EQ(L[0], "a");
  EXPECT_EQ(L.Objects(0), O);
}

TEST(StringListNameValue, NamesValuesAndIndexOfName)
{
  TStringList L = ListOf({"Arial=1,1", "plain", "Courier=2", "x=", "=v"});
  EXPECT_EQ(L.Names(0), "Arial");
  EXPECT_EQ(L.ValueFromIndex(0), "1,1");
  // An item without a separator has neither name nor value, and IndexOfName does not find it by
  // its whole text either.
  EXPECT_EQ(L.Names(1), "");
  EXPECT_EQ(L.ValueFromIndex(1), "");
  EXPECT_EQ(L.IndexOfName("courier"), 2);
  EXPECT_EQ(L.IndexOfName("plain"), -1);
  EXPECT_EQ(L.Values("ARIAL"), "1,1");
  EXPECT_EQ(L.Values("x"), "");
  // The empty name matches "=v" at index 4, not "plain" at index 1, although Names returns an
  // empty string for both. A lookup needs the separator to be present.
  EXPECT_EQ(L.Values(""), "v");
  L.SetValue("Courier", "3");
  EXPECT_EQ(L[2], "Courier=3");
  // An unknown name is appended as a new item.
  L.SetValue("New", "n");
  EXPECT_EQ(L.Last(), "New=n");
  // Setting an empty value deletes the item, whereas "x=" added as text stays in the list with an
  // empty value.
  L.SetValue("Arial", "");
  EXPECT_EQ(L.IndexOfName("Arial"), -1);
  L.SetNameValueSeparator(':');
  L.Add("k:v");
  EXPECT_EQ(L.Values("K"), "v");
}

TEST(StringListText, TextEndsEveryLineWithCrLfAndReadsAnyLineBreak)
{
  TStringList L = ListOf({"a", "", "b"});
  EXPECT_EQ(L.Text(), "a\r\n\r\nb\r\n");
  // LF, CR LF and a lone CR each count as one break, and the final break adds no empty item. The
  // three old items are replaced.
  L.SetText("x\ny\r\nz\rw\r\n");
  EXPECT_EQ(Items(L), (std::vector<std::string>{"x", "y", "z", "w"}));
  L.SetText("");
  EXPECT_EQ(L.Count(), 0);
}

TEST(StringListText, CommaTextQuotesItemsWithBlanksCommasOrQuotes)
{
  struct Row
  {
    // A single empty item is written as a pair of quotes, because an empty text already stands for
    // a list with no items. Between two delimiters an empty item is clear without quotes, as in
    // a,,b. Quotes inside an item are doubled.
    std::vector<std::string> Items;
    const char* Text;
  } Rows[] = {
      {{"a", "b"}, "a,b"},
      {{"a b", "c"}, "\"a b\",c"},
      {{"x,y"}, "\"x,y\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{""}, "\"\""},
      {{"a", "", "b"}, "a,,b"},
      {{}, ""},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Text);
    TStringList L;
    for (const std::string& S : R.Items)
      L.Add(S);
    EXPECT_EQ(L.CommaText(), R.Text);
    TStringList Back;
    Back.SetCommaText(R.Text);
    EXPECT_EQ(Items(Back), R.Items);
  }
}

TEST(StringListText, DelimitedTextReadsLikeThePlatform)
{
  struct Row
  {
    const char* Name;
    char Delim;
    // Without strict mode a blank also separates items, so "a b,c" gives three. With it only the
    // delimiter does, and blanks stay part of the item.
    bool Strict;
    const char* Text;
    std::vector<std::string> Items;
  } Rows[] = {
      {"plain", ',', false, "1,1", {"1", "1"}},
      {"blanks separate", ',', false, "a b,c", {"a", "b", "c"}},
      {"quoted keeps blanks and delimiter", ',', false, "\"a b,c\",d", {"a b,c", "d"}},
      {"blanks around delimiters skipped", ',', false, "  a , b ", {"a", "b"}},
      {"final delimiter adds empty item", ',', false, "a,", {"a", ""}},
      {"adjacent delimiters", ',', false, "a,,b", {"a", "", "b"}},
      {"text after closing quote is a new item", ',', false, "\"a\"b", {"a", "b"}},
      {"unclosed quote takes the rest", ',', false, "\"a,b", {"a,b"}},
      {"strict keeps blanks", ',', true, " a b ,c", {" a b ", "c"}},
      {"other delimiter", '|', false, "Arial=1|Courier=2", {"Arial=1", "Courier=2"}},
      {"empty text", ',', false, "", {}},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Name);
    TStringList L;
    // Delimiter and strict mode must be set first, because the text is split with the settings in
    // force at that moment.
    L.SetDelimiter(R.Delim);
    L.SetStrictDelimiter(R.Strict);
    L.SetDelimitedText(R.Text);
    EXPECT_EQ(Items(L), R.Items);
  }
}

TEST(StringListText, NulIsACharacterOfTheItem)
{
  // A NUL where an item starts once kept the reader from advancing.
  const std::string Nul(1, '\0');
  struct Row
  {
    // A std::string rather than a char pointer, which would end the text at the NUL.
    std::string Text;
    bool Strict;
    std::vector<std::string> Items;
  } Rows[] = {
      {Nul, false, {Nul}},
      {Nul, true, {Nul}},
      {"a," + Nul + "b,c", false, {"a", Nul + "b", "c"}},
      {" " + Nul + " ,", false, {Nul, ""}},
  };
  for (const Row& R : Rows)
  {
    // The size labels the row, since the text itself holds a NUL.
    SCOPED_TRACE(R.Text.size());
    TStringList L;
    L.SetStrictDelimiter(R.Strict);
    L.SetDelimitedText(R.Text);
    EXPECT_EQ(Items(L), R.Items);
    TStringList Back;
    Back.SetStrictDelimiter(R.Strict);
    Back.SetDelimitedText(L.DelimitedText());
    EXPECT_EQ(Items(Back), R.Items);
  }
}

TEST(StringListText, DelimitedTextWritesWithTheDelimiterAndQuoteChar)
{
  TStringList L = ListOf({"a;b", "c d", "e"});
  L.SetDelimiter(';');
  // The blank in "c d" forces quotes here; in strict mode below it no longer separates items, so
  // only "a;b" still needs them.
  EXPECT_EQ(L.DelimitedText(), "\"a;b\";\"c d\";e");
  L.SetStrictDelimiter(true);
  EXPECT_EQ(L.DelimitedText(), "\"a;b\";c d;e");
  L.SetQuoteChar('\'');
  EXPECT_EQ(L.DelimitedText(), "'a;b';c d;e");
  EXPECT_EQ(L.CommaText(), "a;b,\"c d\",e"); // comma text ignores the list's own delimiter settings
  // Empty items beside a blank delimiter were once written bare, and reading skipped them.
  TStringList Blank = ListOf({"", "a", "", "b", ""});
  Blank.SetDelimiter(' ');
  EXPECT_EQ(Blank.DelimitedText(), "\"\" a \"\" b \"\"");
  TStringList Back;
  Back.SetDelimiter(' ');
  Back.SetDelimitedText(Blank.DelimitedText());
  EXPECT_EQ(Items(Back), Items(Blank));
}

TEST(StringListFiles, SaveWritesWindows1252WithCrLfAndNoBom)
{
  TTempFolder T;
  TStringList L = ListOf({"Caf\xC3\xA9", "\xE2\x82\xAC 5"}); // "Café", "€ 5"
  L.SaveToFile(T.File("out.txt"));
  // One byte per character: é becomes E9 and the euro sign 80, though both take several bytes in
  // the list's UTF-8 text.
  EXPECT_EQ(TTempFolder::Read(T.File("out.txt")), "Caf\xE9\r\n\x80 5\r\n");
  TStringList Back;
  Back.LoadFromFile(T.File("out.txt"));
  EXPECT_EQ(Items(Back), Items(L));
}

TEST(StringListFiles, LoadHonoursAByteOrderMark)
{
  TTempFolder T;
  struct Row
  {
    const char* Name;
    // The UTF-16 rows give their length because a literal would end at its first NUL: 2 mark bytes
    // plus 7 units of 2 bytes make 16. Marks stand in a literal of their own where a "C" follows,
    // or it would be read as a further hex digit.
    std::string Bytes;
  } Rows[] = {
      {"utf-8", "\xEF\xBB\xBF"
                "Caf\xC3\xA9\r\nx"},
      {"utf-16 le", std::string("\xFF\xFE"
                                "C\0a\0f\0\xE9\0\r\0\n\0x\0",
                                16)},
      {"utf-16 be", std::string("\xFE\xFF"
                                "\0C\0a\0f\0\xE9\0\r\0\n\0x",
                                16)},
      {"ansi", "Caf\xE9\nx"},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Name);
    TTempFolder::Write(T.File("in.txt"), R.Bytes);
    TStringList L;
    L.LoadFromFile(T.File("in.txt"));
    EXPECT_EQ(Items(L), (std::vector<std::string>{"Caf\xC3\xA9", "x"}));
  }
}

TEST(StringListFiles, FailuresRaiseAndLeaveTheOldFile)
{
  TTempFolder T;
  TStringList L;
  EXPECT_THROW(L.LoadFromFile(T.File("missing.txt")), EFOpenError);
  TTempFolder::Write(T.File("keep.txt"), "old\r\n");
  TFaultScope Faults;
  Faults.Arm("AtomicWrite.Write");
  L.Add("new");
  // The failed write must surface as an error and leave the old bytes in place, so the target may
  // not be overwritten before the new content is complete.
  EXPECT_THROW(L.SaveToFile(T.File("keep.txt")), EFCreateError);
  EXPECT_EQ(TTempFolder::Read(T.File("keep.txt")), "old\r\n");
  L.SaveToFile(T.File("keep.txt")); // the fault was for one use only
  EXPECT_EQ(TTempFolder::Read(T.File("keep.txt")), "new\r\n");
}

} // namespace

// Tests of the unique feature-name source.
#include "core/RestoreFeatureNameClass.h"
#include "platform/ui/sim/DialogSim.h"

#include <gtest/gtest.h>

namespace
{

// Drives a source of unique feature names of the form prefix plus number. Existing names are taken
// in once the prefix is set, each request reads the numbers behind the prefix and answers with the
// largest plus one, and the name handed out joins the list so that the next request counts it. The
// tests cover which texts count as numbers, what happens at the 32-bit limit, edits made to the
// list between requests, and use without a prefix.
TStringList ListOf(std::initializer_list<const char*> Items)
{
  TStringList L;
  for (const char* S : Items)
    L.Add(S);
  return L;
}

TEST(RestoreFeatureNameTest, NextNameFollowsTheLargestNumber)
{
  struct TCase
  {
    const char* Name;
    // TCase is an aggregate, so the arrays behind these lists live as long as Cases. Giving the
    // struct a constructor would end them early and leave the lists dangling.
    std::initializer_list<const char*> Existing;
    std::string Next;
  };
  // Numbers are compared by value, so 10 beats 9. A leading blank, a sign and a dollar sign for
  // hex are accepted: 4, -9 and $10, which is 16, lead to 17. An empty result means that no name
  // can be given, as when -2 would lead to -1 or 2147483647 would overflow. A text beyond 32 bits
  // is skipped like any other non-number.
  const TCase Cases[] = {
      {"compared as numbers", {"CutOut_1", "CutOut_9", "CutOut_10"}, "CutOut_11"},
      {"gaps are not filled", {"CutOut_3"}, "CutOut_4"},
      {"none", {}, "CutOut_1"},
      {"not whole numbers", {"CutOut_A", "CutOut_1b", "CutOut_"}, "CutOut_1"},
      {"prefix only inside", {"Old_CutOut_7", "CutOut_2"}, "CutOut_3"},
      {"case-sensitive prefix", {"cutout_5", "CUTOUT_6"}, "CutOut_1"},
      {"blanks sign and hex", {"CutOut_ 4", "CutOut_-9", "CutOut_$10"}, "CutOut_17"},
      {"negative only", {"CutOut_-5"}, "CutOut_-4"},
      {"would be -1", {"CutOut_-2"}, ""},
      {"largest 32-bit number", {"CutOut_2147483647"}, ""},
      {"beyond 32 bits is not a number", {"CutOut_2147483648", "CutOut_5"}, "CutOut_6"},
  };
  TDialogSimScope Dialogs;
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    TRestoreFeatureName Names;
    // The prefix has to come first, because the next call uses it to filter the names.
    Names.SetPrefix("CutOut_");
    Names.PopulatePreExistingNamesList(ListOf(C.Existing));
    EXPECT_EQ(Names.GetNextRestoredFeatureName(), C.Next);
  }
  // Covers all cases together: even a request that ends with an empty name shows no message.
  EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST(RestoreFeatureNameTest, NamesHandedOutAreTakenAndTheLimitHolds)
{
  TRestoreFeatureName Names;
  Names.SetPrefix("Boss-Extrude");
  Names.PopulatePreExistingNamesList(ListOf({"Boss-Extrude1", "Sketch1", "Fillet2"}));
  EXPECT_EQ(Names.Count(), 1) << "only names that contain the prefix are taken in";
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "Boss-Extrude2");
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "Boss-Extrude3");
  // The 3 just handed out is missing here, because a name's number is read at the start of the
  // following request.
  EXPECT_EQ(Names.Indexes().Text(), "1\r\n2\r\n");

  TRestoreFeatureName AtLimit;
  AtLimit.SetPrefix("F");
  AtLimit.PopulatePreExistingNamesList(ListOf({"F2147483646"}));
  EXPECT_EQ(AtLimit.GetNextRestoredFeatureName(), "F2147483647");
  EXPECT_EQ(AtLimit.GetNextRestoredFeatureName(), "") << "no wrap to a number handed out again";
  EXPECT_EQ(AtLimit.GetNextRestoredFeatureName(), "");
  // The list holds the given name and the one handed out; the two refused requests added nothing.
  EXPECT_EQ(AtLimit.Count(), 2);
}

// Numbers already read must not go stale when names are appended, removed or replaced, so each
// step changes the list and asks again.
TEST(RestoreFeatureNameTest, NamesChangedBetweenCallsAreSeen)
{
  TRestoreFeatureName Names;
  Names.SetPrefix("CutOut_");
  Names.PopulatePreExistingNamesList(ListOf({"CutOut_4"}));
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "CutOut_5");
  Names.Add("CutOut_20"); // appended: read by the next call
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "CutOut_21");
  EXPECT_EQ(Names.Indexes().CommaText(), "4,5,20");
  Names.Delete(Names.Count() - 1);
  Names.Delete(Names.Count() - 1); // CutOut_21 and CutOut_20 gone
  // With 20 and 21 removed the largest number left is 5, so counting falls back to 6 and does not
  // go on from 21.
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "CutOut_6");
  Names.Put(Names.Count() - 1, "CutOut_40");
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "CutOut_41");
  EXPECT_EQ(Names.Indexes().CommaText(), "4,5,40");
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "CutOut_42"); // CutOut_41 read now
  Names.Delete(Names.Count() - 1);
  Names.Put(Names.Count() - 1, "CutOut_2"); // CutOut_42 gone, CutOut_41 replaced
  // The list is now 4, 5, 40, 2. The largest number counts and not the last one, so 41 is given
  // out a second time after its name was replaced.
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "CutOut_41");
  EXPECT_EQ(Names.Indexes().CommaText(), "4,5,40,2");
  Names.SetPrefix("Fillet");
  // None of the names holds the new prefix, so the numbers read for the old one must not carry
  // over.
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "Fillet1");
  Names.Clear();
  Names.SetPrefix("CutOut_");
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "CutOut_1");
  EXPECT_EQ(Names.Indexes().Count(), 0);
}

// Taking in names without a prefix shows the warning and keeps none of them, so Feature_7 is not
// counted and the fallback prefix starts at 1, not 8.
TEST(RestoreFeatureNameTest, WithoutPrefixItWarnsAndUsesFeature)
{
  TDialogSimScope Dialogs;
  TRestoreFeatureName Names;
  Names.PopulatePreExistingNamesList(ListOf({"Feature_7"}));
  EXPECT_EQ(Dialogs->ShownTexts(),
            (std::vector<std::string>{"Prefix not defined, Rename feature may fail"}));
  EXPECT_EQ(Names.Count(), 0);
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "Feature_1");
  EXPECT_EQ(Names.GetNextRestoredFeatureName(), "Feature_2");
  EXPECT_EQ(Names.Prefix(), "Feature_");
}

} // namespace

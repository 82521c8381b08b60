// Placement list: lookups, copies, designator order, designator lists and the whole-list
// operations.
#include "core/StringHelpers.h"
#include "geometry/IdfPartPlacementObject.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/Files.h"
#include "tests/geometry/PlacementTestRecords.h"

#include <gtest/gtest.h>

#include <random>

using namespace placement_test;
using Strings = std::vector<std::string>;

namespace
{
// AutoPartLog is filled out of order and with a repeat in another case: "b", "a", "A" must read
// back as "a", "b". So it sorts on insertion and drops a text equal to a held one when case is
// ignored, keeping the spelling that came first.
TEST(PlacementList, DoesNotOwnItsRecordsAndStartsWithSortedAutoPartLog)
{
  TIdfPartPlacementObjectList L;
  EXPECT_FALSE(L.OwnsObjects);
  EXPECT_EQ(L.DefaultHeight(), 0);
  L.AutoPartLog().Add("b");
  L.AutoPartLog().Add("a");
  L.AutoPartLog().Add("A");
  EXPECT_EQ(Lines(L.AutoPartLog()), (Strings{"a", "b"}));
}

// The source is a derived record, so the test can tell a copy made as the base class from the
// source object itself or a clone of its own type.
TEST(PlacementList, AddFromRecordAppendsABaseRecordWithTheSourceRotation)
{
  TDerivedPlacementList L;
  const auto Src =
      TIdfPartPlacementObject::Create<TDerivedPlacement>("R1", "0603", "", 0, 0, 0, true);
  Src->FRotation = -90; // set after creation, as a read-back record may hold it
  const int i = L.AddFromRecord(*Src);
  ASSERT_EQ(i, 0);
  EXPECT_DOUBLE_EQ(L.GetPartRecord(0)->FRotation, -90);
  EXPECT_EQ(L.GetPartRecordAs<TDerivedPlacement>(0), nullptr); // a base-class record
  EXPECT_NE(L.GetPartRecordAs<TIdfPartPlacementObject>(0), nullptr);
  EXPECT_NE(L.GetPartRecord(0), Src);

  // Source and target are the same list here, so the number of records to copy has to be settled
  // before the first one is appended. With one record the count goes from 1 to 2; a loop that
  // followed the growing count would not end.
  L.AddFromList(L); // a list added to itself copies each record once
  EXPECT_EQ(L.Count(), 2);
}

// R1 appears twice on purpose, at 0 and 2, with different packages and configurations, so that
// each lookup by designator also shows which of two equal records it answers with.
TEST(PlacementList, DesignatorsMatchExactlyOtherNamesIgnoreCase)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1", "SOT23"), Rec("R2", "0603"), Rec("R1", "0805")});
  L[0]->FComment = "10k";
  L[1]->FPartName = "Res";
  L[1]->FActualPart = "C:\\lib\\Res.SLDPRT";
  L[1]->fUniqueId = "abc";
  L[2]->FPartConfig = "Cfg";

  EXPECT_EQ(L.GetIndexOfDes("R1"), 0);
  EXPECT_EQ(L.GetIndexOfDes("r1"), -1);
  EXPECT_EQ(L.GetIndexOfFootprint("sot23"), 0);
  // "SOT" is a prefix of "SOT23" and still gives -1: ignoring case does not mean matching part of
  // a name.
  EXPECT_EQ(L.GetIndexOfFootprint("SOT"), -1);
  EXPECT_EQ(L.GetIndexOfComment("10K"), 0);
  EXPECT_EQ(L.GetIndexOfPackageName("0805"), 2);
  EXPECT_EQ(L.GetIndexOfUniqueId("ABC"), 1);
  EXPECT_EQ(L.GetIndexOfActualPart("c:\\LIB\\res.sldprt"), 1);
  // The record holds "C:\lib\Res.SLDPRT"; the search text "RES" matches once folder and extension
  // are taken off and case is ignored.
  EXPECT_EQ(L.GetIndexOfActualPartNoExt("RES"), 1);
  EXPECT_EQ(L.GetIndexOfPartName("res"), 1);
  EXPECT_EQ(L.GetFootprintForDes("R1"), "SOT23");
  // The second R1, at index 2, has the configuration "Cfg". The empty answer shows that the lookup
  // stops at the first matching designator even when that record has nothing to give.
  EXPECT_EQ(L.GetConfigForDes("R1"), ""); // the first R1
  EXPECT_EQ(L.GetCommentForDes("R1"), "10k");
  EXPECT_EQ(L.GetPackageNameForDes("R2"), "0603");
  EXPECT_EQ(L.GetDesForFootprint("0603"), "R2");
}

TEST(PlacementList, PartNameLookupGivesMinusOneWhenNothingMatches)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1"), Rec("R2")});
  L[0]->FPartName = "Res";
  EXPECT_EQ(L.GetIndexOfPartName("Cap"), -1);
  // With no records nothing is compared at all, so this covers the "not found" result apart from
  // the case where comparisons ran and failed.
  TIdfPartPlacementObjectList Empty;
  EXPECT_EQ(Empty.GetIndexOfPartName("Cap"), -1);
}

// Callers get the same empty text for a missing designator and for a record whose field is empty,
// so an empty result alone does not prove that the designator is absent. Access by index is
// stricter and throws.
TEST(PlacementList, DesignatorKeyedLookupsOfAMissingDesignatorGiveEmptyText)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1", "0603")});
  L[0]->FPartConfig = "Default";
  L[0]->FComment = "10k";
  EXPECT_EQ(L.GetConfigForDes("R9"), "");
  EXPECT_EQ(L.GetFootprintForDes("r1"), "") << "designators match exactly";
  EXPECT_EQ(L.GetCommentForDes("R9"), "");
  EXPECT_EQ(L.GetPackageNameForDes("R9"), "");
  EXPECT_EQ(L.GetConfigForDes("R1"), "Default");
  EXPECT_EQ(L.GetFootprintForDes("R1"), "0603");
  // The list holds one record, so index 1 is the first one past the end.
  EXPECT_THROW(L.GetPartRecord(1), EListIndexError);
  TIdfPartPlacementObjectList Empty;
  EXPECT_EQ(Empty.GetConfigForDes("R1"), "");
  EXPECT_EQ(Empty.GetFootprintForDes(""), "");
}

TEST(PlacementList, LookupsOfTheRemainingKinds)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1"), Rec("C1", "0805"), Rec("U1", "SOIC", 0, 0, 0, false), Rec("R2")});
  L[0]->fSchParams = "Value=10k";
  L[3]->fSchParams = "Value=10K";
  L[2]->FZ = 1.6;
  L[1]->FAttributeName = "Attr";
  L[0]->FPartName = "res";
  L[3]->FPartName = "RES";
  // Records 0 and 3 both match "value" and "10K" once case is ignored in the name and in the
  // value; the lower index is returned.
  EXPECT_EQ(L.GetIndexOfPartBySchParameterNameAndValue("value", "10K"), 0);
  EXPECT_EQ(L.GetIndexOfPartBySchParameterNameAndValue("Value", "1k"), -1);
  EXPECT_TRUE(L.AttributeNameExists("Attr"));
  EXPECT_FALSE(L.AttributeNameExists("attr"));
  // Unlike the index lookups, which return the first match, this one runs on: "res" at 0 and "RES"
  // at 3 both match, and the designator of record 3 comes back.
  EXPECT_EQ(L.GetDesForPartName("Res"), "R2"); // the last match
  EXPECT_EQ(L.GetDesForPartName("Cap"), "");
  EXPECT_TRUE(L.DesPrefixInUse('U'));
  EXPECT_FALSE(L.DesPrefixInUse('u'));
  EXPECT_DOUBLE_EQ(L.GetZValForFirstBottomPart(), 1.6);
  // U1 was the one bottom record. Once it is turned to the top side no record qualifies, and -1 is
  // the answer for "no bottom part".
  L[2]->FTop = true;
  EXPECT_DOUBLE_EQ(L.GetZValForFirstBottomPart(), -1);
}

// R2 must come before R10, which a plain text sort would reverse: the number after the prefix is
// compared as a number.
TEST(PlacementList, SortByDesignatorGivesDesignatorOrder)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R10"), Rec("C2"), Rec("R2"), Rec("U1"), Rec("R1")});
  EXPECT_TRUE(L.SortByDesignator());
  EXPECT_EQ(Designators(L), (Strings{"C2", "R1", "R2", "R10", "U1"}));
}

// R1 and R01 rank equal. The first pass compares R1 with R01 and leaves them, then swaps R1 with
// C1, which carries R1 to the end: C1, R01, R1. A stable sort would give C1, R1, R01, so replacing
// the algorithm with one would change the visible order.
TEST(PlacementList, EqualKeysFollowTheExchangeSort)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1"), Rec("R01"), Rec("C1")});
  L.SortByDesignator();
  EXPECT_EQ(Designators(L), (Strings{"C1", "R01", "R1"}));
}

TEST(PlacementList, SortKeysOfEachMethod)
{
  // Each row names the order that its method must give for the same three records. The keys are
  // set so that package, file name and footprint each produce a different order, and a method that
  // used the wrong key would fail.
  const struct
  {
    const char* Name;
    TSortMethod Method;
    Strings Order;
  } Rows[] = {{"none", smNONE, {"A", "B", "C"}},
              {"part number", smIDFPARTNUMBER, {"A", "B", "C"}},
              {"package", smIDFPACKAGENAME, {"C", "A", "B"}},
              {"part name", smPARTNAME, {"B", "C", "A"}},
              {"footprint", smFOOTPRINT, {"B", "A", "C"}}};
  for (const auto& Row : Rows)
  {
    // Adds the row's name to a failure message, since the checks in the loop are the same lines
    // for every row.
    SCOPED_TRACE(Row.Name);
    TIdfPartPlacementObjectList L;
    AddAll(L, {Rec("A", "P2"), Rec("B", "P3"), Rec("C", "P1")});
    // The part name order comes from the file name in FActualPart, not from the folder. File names
    // a, b, c give B, C, A as expected; whole paths, which start with x, y, z, would give C, B, A.
    L[0]->FActualPart = "C:\\z\\c.SLDPRT";
    L[1]->FActualPart = "C:\\y\\a.SLDPRT";
    L[2]->FActualPart = "C:\\x\\b.SLDPRT";
    L[0]->fFootprint = "F2";
    L[1]->fFootprint = "F1";
    L[2]->fFootprint = "F3";
    EXPECT_TRUE(L.SortListAlphaNumeric(Row.Method));
    EXPECT_EQ(Designators(L), Row.Order);
  }
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("A", "P2"), Rec("B", "P1")});
  L.SortByPackageName();
  EXPECT_EQ(Designators(L), (Strings{"B", "A"}));
  // Package names are the one key set to differ here, so these three calls are checked for keeping
  // both records and not for an order.
  L.SortByIdfPartNumber();
  L.SortByPartName();
  L.SortByFootprint();
  EXPECT_EQ(L.Count(), 2);
}

/// The exchange sort as a plain double loop, the reference for the fast paths.
Strings PlainExchangeSort(Strings Des)
{
  // After pass i, slot i holds a lowest-ranking entry of the rest. The strict "greater than"
  // leaves equal entries alone, but a swap with a smaller entry further on can still carry one
  // past its equals, so the sort is not stable and its exact result depends on this loop order.
  for (size_t i = 0; i < Des.size(); ++i)
    for (size_t j = i + 1; j < Des.size(); ++j)
      if (CompareDesignators(Des[i], Des[j]) > 0)
        std::swap(Des[i], Des[j]);
  return Des;
}

TEST(PlacementList, SortMatchesThePlainExchangeSortOnRandomDesignators)
{
  // A fixed seed gives the same lists on each run, so a failing round can be repeated.
  std::mt19937 Rng(20261212);
  // Both "R" and "r" are included so that prefixes differing in case take part in the comparison
  // too.
  const char* Prefixes[] = {"R", "C", "U", "r", "TP"};
  for (int Round = 0; Round < 20; ++Round)
  {
    TIdfPartPlacementObjectList L;
    Strings Des;
    // List lengths run from 5 to 64.
    const int N = 5 + static_cast<int>(Rng() % 60);
    for (int i = 0; i < N; ++i)
    {
      // Builds names such as "R7" or "R07": about one in three gets a leading zero, and numbers
      // stay within 0 to 19. Repeats and designators that differ in text but rank equal therefore
      // turn up often, which is where a faster sort could depart from the plain one.
      std::string D = Prefixes[Rng() % 5];
      if (Rng() % 3 == 0)
        D += "0";
      D += std::to_string(Rng() % 20);
      Des.push_back(D);
      L.Add(Rec(D));
    }
    L.SortByDesignator();
    EXPECT_EQ(Designators(L), PlainExchangeSort(Des));
  }
}

TEST(PlacementList, SortPutsEqualRankingRecordsWhereThePlainExchangeSortDoes)
{
  // Many duplicate and equal-ranking designators: every record, not only every designator, ends
  // where the record-by-record exchange sort puts it.
  std::mt19937 Rng(4099);
  const char* Des[] = {"R1", "R01", "R1", "C3", "C03", "U", "U0", "R2", "R02", "R002", "Q1"};
  for (int Round = 0; Round < 30; ++Round)
  {
    TIdfPartPlacementObjectList L;
    std::vector<TIdfPartPlacementObjectPtr> Reference;
    // Lengths run from 1 to 300, so lists with a single record, where there is nothing to swap,
    // can occur as well as long ones.
    const int N = 1 + static_cast<int>(Rng() % 300);
    for (int i = 0; i < N; ++i)
    {
      // The same record pointer goes into the list and into the reference. The final check
      // compares pointers, so two records that are both called R1 still count as different and
      // must not trade places.
      auto R = Rec(Des[Rng() % std::size(Des)]);
      L.Add(R);
      Reference.push_back(R);
    }
    for (size_t i = 0; i < Reference.size(); ++i)
      for (size_t j = i + 1; j < Reference.size(); ++j)
        if (CompareDesignators(Reference[i]->FDes, Reference[j]->FDes) > 0)
          std::swap(Reference[i], Reference[j]);
    L.SortByDesignator();
    for (int i = 0; i < N; ++i)
      ASSERT_EQ(L[i], Reference[static_cast<size_t>(i)]) << "round " << Round << ", record " << i;
  }
}

TEST(PlacementList, ComplexSortMatchesTheLiteralWalkWithManyDuplicates)
{
  // The walk itself as the reference: the text list sorted, then for each k the first record of
  // the k-th designator moved to k.
  std::mt19937 Rng(5151);
  const char* Des[] = {"R1", "R01", "R1", "C3", "R2", "R2", "U1", "Q1", "Q01", "C3"};
  for (int Round = 0; Round < 30; ++Round)
  {
    // Both lists hold the same record pointers in the same starting order; L is sorted by the
    // method under test and Reference by the spelled-out walk.
    TIdfPartPlacementObjectList L, Reference;
    const int N = 1 + static_cast<int>(Rng() % 200);
    for (int i = 0; i < N; ++i)
    {
      auto R = Rec(Des[Rng() % std::size(Des)]);
      L.Add(R);
      Reference.Add(R);
    }
    TStringList Sorted;
    for (const auto& R : Reference)
      Sorted.Add(R->FDes);
    SortListByDesignator(Sorted);
    // GetIndexOfDes searches from the start on every step, so it can find a record that was
    // already placed and move it again. That is intended here: it decides where duplicates end up.
    // The index is valid at each step because Sorted was built from these same records.
    for (int k = 0; k < Sorted.Count(); ++k)
      Reference.Move(Reference.GetIndexOfDes(Sorted[k]), k);
    EXPECT_TRUE(L.SortBydesignatorComplex());
    for (int i = 0; i < N; ++i)
      ASSERT_EQ(L[i], Reference[i]) << "round " << Round << ", record " << i;
  }
}

TEST(PlacementList, ComplexSortMovesRecordsIntoTheTextListOrder)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R10"), Rec("C2"), Rec("R2"), Rec("U1"), Rec("R1")});
  // Keeps the pointer so that the check after the sort can tell that the records themselves were
  // moved and not replaced by copies.
  const auto R2 = L[2];
  EXPECT_TRUE(L.SortBydesignatorComplex());
  EXPECT_EQ(Designators(L), (Strings{"C2", "R1", "R2", "R10", "U1"}));
  EXPECT_EQ(L[2], R2);

  // The text sort comes first, so of two equal-ranking designators the one
  // first as text leads; the keyed exchange sort leaves them as they stand.
  TIdfPartPlacementObjectList Complex, Keyed;
  // As text "R01" comes before "R1" because '0' sorts before '1'; the designator order then ranks
  // them equal and leaves that order standing.
  AddAll(Complex, {Rec("R1"), Rec("R01")});
  AddAll(Keyed, {Rec("R1"), Rec("R01")});
  Complex.SortBydesignatorComplex();
  Keyed.SortByDesignator();
  EXPECT_EQ(Designators(Complex), (Strings{"R01", "R1"}));
  EXPECT_EQ(Designators(Keyed), (Strings{"R1", "R01"}));
}

TEST(PlacementList, ComplexSortWithDuplicatesMovesTheFirstRecordEachTime)
{
  // Sorted designators R1, R1, R2, R3. k=0 moves the first R1 to 0; k=1 finds
  // that same record again and moves it to 1, carrying R2 to 0; k=2 moves R2 to
  // 2 and k=3 moves R3 to 3: the second R1 ends behind R2.
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R2"), Rec("R1"), Rec("R3"), Rec("R1")});
  const auto R2 = L[0], FirstR1 = L[1], R3 = L[2], SecondR1 = L[3];
  // The list after each step, with a for the first R1 and b for the second: start R2 a R3 b; k=0 a
  // R2 R3 b; k=1 R2 a R3 b; k=2 a R3 R2 b; k=3 a R2 b R3. The result is not fully sorted, and
  // callers with duplicate designators get exactly this order.
  EXPECT_TRUE(L.SortBydesignatorComplex());
  EXPECT_EQ(L[0], FirstR1);
  EXPECT_EQ(L[1], R2);
  EXPECT_EQ(L[2], SecondR1);
  EXPECT_EQ(L[3], R3);
}

TEST(PlacementList, FootprintListsGroupDesignators)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1", "0603"), Rec("R2", "0603"), Rec("C1", "0805")});
  L.PopulateDesListsByFootprint();
  EXPECT_EQ(Lines(*L[0]->fDesListByFootprint()), (Strings{"R1", "R2"}));
  EXPECT_EQ(Lines(*L[1]->fDesListByFootprint()), (Strings{"R1", "R2"}));
  EXPECT_EQ(Lines(*L[2]->fDesListByFootprint()), (Strings{"C1"}));
}

// Collecting and handing out use different rules. The list for "10k" gathers R1, R2 and R3 with
// case ignored, but it is given to records whose comment has exactly that text. R2, with "10K", is
// therefore named in the lists of the others while its own stays empty.
TEST(PlacementList, CommentListsSkipARecordThatDiffersOnlyInCase)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1"), Rec("R2"), Rec("R3"), Rec("R4")});
  L[0]->FComment = "10k";
  L[1]->FComment = "10K";
  L[2]->FComment = "10k";
  L.PopulateDesListsByComment();
  EXPECT_EQ(Lines(*L[0]->fDesListByComment()), (Strings{"R1", "R2", "R3"}));
  EXPECT_TRUE(L[1]->fDesListByComment()->IsEmpty());
  EXPECT_EQ(Lines(*L[2]->fDesListByComment()), (Strings{"R1", "R2", "R3"}));
  EXPECT_TRUE(L[3]->fDesListByComment()->IsEmpty()); // empty comment
}

TEST(PlacementList, AGroupSharesOneDesignatorListAndLaterChangesStayPerRecord)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1", "0603"), Rec("R2", "0603"), Rec("C1", "0805"), Rec("R3", "0603")});
  L.PopulateDesListsByFootprint();
  // Compares the list handles and not their contents: after the first fill the records of a group
  // refer to one and the same list.
  EXPECT_EQ(L[1]->fDesListByFootprint(), L[0]->fDesListByFootprint()) << "one list per group";
  EXPECT_EQ(L[3]->fDesListByFootprint(), L[0]->fDesListByFootprint());
  EXPECT_EQ(Lines(*L[3]->fDesListByFootprint()), (Strings{"R1", "R2", "R3"}));

  // The lists are appended to, never cleared: a second fill gives what appending would, each
  // record its own.
  L.PopulateDesListsByFootprint();
  // The first record appends its group's three designators to its own three and has 6. The later
  // ones append that list of 6 to the 3 they already had, which makes 9. Filling twice without new
  // records therefore multiplies entries instead of refreshing them.
  EXPECT_EQ(Lines(*L[0]->fDesListByFootprint()), (Strings{"R1", "R2", "R3", "R1", "R2", "R3"}));
  EXPECT_EQ(L[1]->fDesListByFootprint()->Count(), 9);
  EXPECT_EQ(L[3]->fDesListByFootprint()->Count(), 9);
  EXPECT_EQ(Lines(*L[2]->fDesListByFootprint()), (Strings{"C1", "C1"}));

  // A record updated from another appends to its own list only.
  TIdfPartPlacementObjectList M;
  AddAll(M, {Rec("R1", "0603"), Rec("R2", "0603")});
  M.PopulateDesListsByFootprint();
  // M[0] and M[1] share a list at this point. The update must give M[1] a list of its own before
  // appending; otherwise C1 would show up in the list of M[0] as well.
  M[1]->UpdateFromObject(*L[2]);
  EXPECT_EQ(Lines(*M[1]->fDesListByFootprint()), (Strings{"R1", "R2", "C1", "C1"}));
  EXPECT_EQ(Lines(*M[0]->fDesListByFootprint()), (Strings{"R1", "R2"}));
  EXPECT_EQ(Lines(*L[2]->fDesListByFootprint()), (Strings{"C1", "C1"}));
}

TEST(PlacementList, ScalingAndOffsetsReachEveryRecord)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1", "A", 10, 20), Rec("R2", "A", 30, 40), Rec("R3", "B", 0, 0)});
  for (const auto& R : L)
  {
    R->FOutlineList()->AddLine(0, 0, 10, 0);
    // A new body for each record, so that a height scaled through R1 cannot show up in R2 and hide
    // whether R2 was skipped.
    auto Body = std::make_shared<TBoardOutlineObjectList>();
    Body->BodyHeight = 10;
    R->fBodies()->Add(Body);
  }
  // Changes placement positions: X of R2 goes from 30 to 15, while its outline keeps X2 at 10.
  // Outlines have their own scale call.
  L.ApplyFactor(0.5);
  EXPECT_EQ(L[1]->FX, 15);
  EXPECT_EQ(L[1]->FOutlineList()->GetRecord(0)->X2, 10);
  L.ApplyScaleFactorToOutlines(2);
  EXPECT_EQ(L[2]->FOutlineList()->GetRecord(0)->X2, 20);
  // The steps build on each other: Y of R1 was 20, became 10 with the factor 0.5, and is 12 after
  // the offset of 2.
  L.ApplyOffset(1, 2);
  EXPECT_EQ(L[0]->FY, 12);
  L.ApplyOffsetToOutlines(5, 0);
  EXPECT_EQ(L[0]->FOutlineList()->GetRecord(0)->X1, 5);
  // R1 and R2 share package A, so R1 goes from 10 to 30 and R2 stays at 10; R3 is the first of
  // package B and goes to 30 too.
  L.ApplyScaleFactorToPartBodies(3); // first record of each package only
  EXPECT_EQ(L[0]->fBodies()->GetRecord(0)->BodyHeight, 30);
  EXPECT_EQ(L[1]->fBodies()->GetRecord(0)->BodyHeight, 10);
  EXPECT_EQ(L[2]->fBodies()->GetRecord(0)->BodyHeight, 30);
}

TEST(PlacementList, WholeListSettings)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1", "#0603"), Rec("R2", "Res", 0, 0, 0, false), Rec("R3", "res")});
  L.AssignAllAsAutoParts();
  EXPECT_TRUE(L[1]->FAutoPart);
  // R2 is the one bottom record. The side-specific calls mark their own side and leave the other,
  // which is why R1 still has uaNONE until the call for the top side.
  L.SetBottomPartsToMove();
  EXPECT_EQ(L[1]->FUpdateAction, Placement::uaMOVE);
  EXPECT_EQ(L[0]->FUpdateAction, Placement::uaNONE);
  L.SetTopPartsToMove();
  EXPECT_EQ(L[0]->FUpdateAction, Placement::uaMOVE);
  // The name is compared with the package name, ignoring case, so "RES" reaches both "Res" and
  // "res".
  L.SetAsMechPart("RES");
  EXPECT_FALSE(L[1]->FIsElectrical);
  EXPECT_FALSE(L[2]->FIsElectrical);
  EXPECT_TRUE(L[0]->FIsElectrical);

  // The number counts earlier records with the same package name, ignoring case, and starts at 0.
  // "Res" gets _0 and "res" gets _1, each keeping its own spelling.
  L.AssignUniquePackageNames();
  EXPECT_EQ(L[0]->UniquePackageName(), "#0603_0");
  EXPECT_EQ(L[1]->UniquePackageName(), "Res_0");
  EXPECT_EQ(L[2]->UniquePackageName(), "res_1");

  TStringList Log;
  // A leading '#' marks a comment in an IDF file, so a package name that starts with it is given
  // '_' in that place, and the change is logged with the designator.
  L.CheckPackagesNamesForCommentCharAndFix(Log);
  EXPECT_EQ(L[0]->FPackageName, "_0603");
  EXPECT_EQ(Lines(Log), (Strings{"Re-named package name for R1 to : _0603 | Starts with IDF "
                                 "comment Character - #"}));

  L[0]->FComment = "10k";
  // This comes after the renaming, so the text that moves into the comment is "_0603" and no
  // longer "#0603".
  L.ExchangePackageNameAndPartNumbers();
  EXPECT_EQ(L[0]->FPackageName, "10k");
  EXPECT_EQ(L[0]->FComment, "_0603");
}

TEST(PlacementList, ListUpdateFromObjectCopiesPlacementAndPartFields)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1")});
  // Gives the target an outline of its own, so that the later count of 1 and the circle prove that
  // the source's outline replaced it and was not added to it.
  L[0]->FOutlineList()->AddLine(0, 0, 1, 1);
  auto S = TIdfPartPlacementObject::Create("X9", "0805", "c", 1, 2, 30, false);
  S->FHeight = 4;
  S->EditExtra().FIdfOffset = 5;
  S->FIsElectrical = false;
  S->FPartName = "p";
  S->FActualPart = "a";
  S->FOutlineList()->AddCircle(0, 0, 3);
  // The record keeps its identity: designator and package name stay R1 and 0603, although the
  // source has X9 and 0805. Position, side, height, comment and part data are taken over.
  L.UpdateFromObject(0, *S);
  const auto& R = *L[0];
  EXPECT_EQ(R.FDes, "R1");
  EXPECT_EQ(R.FPackageName, "0603");
  EXPECT_EQ(R.FX, 1);
  EXPECT_EQ(R.FRotation, 30);
  EXPECT_EQ(R.FHeight, 4);
  EXPECT_EQ(R.Extra().FIdfOffset, 5);
  EXPECT_FALSE(R.FTop);
  EXPECT_EQ(R.FComment, "c");
  EXPECT_FALSE(R.FIsElectrical);
  EXPECT_EQ(R.FPartName, "p");
  EXPECT_EQ(R.FActualPart, "a");
  ASSERT_EQ(R.FOutlineList()->Count(), 1);
  EXPECT_EQ(R.FOutlineList()->GetRecord(0)->Element, etCircle);
}

TEST(PlacementList, SharingDataBetweenRecords)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("U1", "SO8"), Rec("U2", "so8"), Rec("U3", "SO8"), Rec("U4", "QFN")});
  TBoardOutlineObjectList Silk;
  Silk.AddLine(0, 0, 1, 0);
  // The first record that matches with case ignored gets the silk screen, here U1 with "SO8", and
  // is labelled with the name as passed, "so8". After that an exact match is needed, so U2 gets it
  // and U3 does not.
  L.AddSilkScreenByPackageName("so8", Silk);
  EXPECT_EQ(L[0]->fSilkScreen()->Count(), 1); // the first match ignoring case
  EXPECT_EQ(L[0]->fSilkScreen()->AttributeName, "so8");
  EXPECT_EQ(L[1]->fSilkScreen()->Count(), 1); // a later record with exactly that name
  EXPECT_EQ(L[2]->fSilkScreen()->Count(), 0); // a later one that differs in case

  L[0]->FHeight = 2;
  // The height of record 0 goes to records with exactly the same package name: U3 has "SO8" and
  // takes it, U2 has "so8" and keeps 0.
  L.UpdateOtherPackageNamesWithHeight(0);
  EXPECT_EQ(L[2]->FHeight, 2);
  EXPECT_EQ(L[1]->FHeight, 0);
  L[0]->FComment = "a";
  L[3]->FComment = "a";
  L[0]->FHeight = 7;
  L.UpdateOtherCommentsWithHeight(0);
  EXPECT_EQ(L[3]->FHeight, 7);

  L[0]->FPartName = "Chip";
  L[2]->FPartName = "CHIP";
  L[0]->FOutlineList()->AddLine(0, 0, 2, 0);
  L[0]->fBodies()->Add(std::make_shared<TBoardOutlineObjectList>());
  // Part names match with case ignored, so "CHIP" receives the outline and the body of "Chip". The
  // giving record must not receive its own data, so its outline count stays at 1.
  L.UpdateOtherEntriesWithOutlinesByPartName();
  EXPECT_EQ(L[2]->FOutlineList()->Count(), 1);
  EXPECT_EQ(L[2]->fBodies()->Count(), 1);
  EXPECT_EQ(L[0]->FOutlineList()->Count(), 1);

  L[0]->FActualPart = "C:\\a.SLDPRT";
  L[3]->FActualPart = "c:\\A.sldprt";
  // The third value is read back as the Z offset and the sixth as the Z rotation. The record with
  // the same actual part takes them over, although its path differs in case; U2, with no actual
  // part set, stays at 0.
  L[0]->AddOffsetData(1, 2, 3, 4, 5, 6);
  L.UpdateOtherPartsWithOriginAdjustment(0);
  EXPECT_EQ(L[3]->Extra().FZOffset, 3);
  EXPECT_EQ(L[3]->Extra().FZRot, 6);
  EXPECT_EQ(L[1]->Extra().FZOffset, 0);

  auto Body = std::make_shared<TBoardOutlineObjectList>();
  Body->AddRectangleAsLines(0, 0, 4, 2, 0);
  Body->BodyHeight = 3;
  L[3]->fBodies()->Add(Body);
  L.PopulateOutlinesFromBodies();
  EXPECT_EQ(L[3]->FOutlineList()->ListName, "QFN_Default_Brect");
  EXPECT_EQ(L[1]->FOutlineList()->ListName, ""); // not the first of its package
}

TEST(PlacementList, EqualTextsOfTheRecordsAreHeldOnceWithoutChangingAny)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("U1", "SO8"), Rec("U2", "so8"), Rec("U3", "SO8"), Rec("SO8", "QFN")});
  for (int i = 0; i < L.Count(); ++i)
  {
    // Builds a separate string for each record, so that equal texts do not start out as one object
    // in the test itself.
    L[i]->FPartConfig = std::string("Default");
    L[i]->FActualPart = std::string(i == 3 ? "C:\\parts\\qfn.SLDPRT" : "C:\\parts\\so8.SLDPRT");
  }
  L.ShareEqualTexts();

  const Strings Packages{"SO8", "so8", "SO8", "QFN"};
  for (int i = 0; i < L.Count(); ++i)
  {
    EXPECT_EQ(L[i]->FPackageName, Packages[static_cast<size_t>(i)]);
    EXPECT_EQ(L[i]->FPartConfig, "Default");
    // Compares addresses: equal contents would pass even if every record still held its own copy.
    EXPECT_EQ(&L[i]->FPartConfig.Str(), &L[0]->FPartConfig.Str());
  }
  EXPECT_EQ(L[3]->FDes, "SO8");
  EXPECT_EQ(&L[3]->FDes.Str(), &L[0]->FPackageName.Str()) << "equal texts of different fields";
  EXPECT_EQ(&L[2]->FPackageName.Str(), &L[0]->FPackageName.Str());
  EXPECT_NE(&L[1]->FPackageName.Str(), &L[0]->FPackageName.Str()) << "texts differing in case";
  EXPECT_EQ(&L[2]->FActualPart.Str(), &L[1]->FActualPart.Str());
  EXPECT_EQ(L[3]->FActualPart, "C:\\parts\\qfn.SLDPRT");
  EXPECT_TRUE(L[0]->FComment.empty());
  // A shared text changed in one record stays as it was in the others.
  L[1]->FPartConfig += "_1";
  // The append must give this record a text of its own first, because all the records were sharing
  // one "Default".
  EXPECT_EQ(L[1]->FPartConfig, "Default_1");
  EXPECT_EQ(L[2]->FPartConfig, "Default");
}

TEST(PlacementList, XformOutlineTurnsAndFlipsBottomRecords)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1", "A", 0, 0, 90, true), Rec("R2", "A", 0, 0, 0, false)});
  L[0]->FOutlineList()->AddLine(10, 0, 20, 0);
  L[1]->FOutlineList()->AddLine(10, 20, 30, 20);
  // The first argument is the record index. R1 is on top with a rotation of 90, and the point (10,
  // 0) becomes (0, -10), so the outline is turned by minus the rotation. The tolerance covers the
  // rounding of sine and cosine.
  L.XformOutline(0, 0, 0);
  EXPECT_NEAR(L[0]->FOutlineList()->GetRecord(0)->X1, 0, 1e-9);
  EXPECT_NEAR(L[0]->FOutlineList()->GetRecord(0)->Y1, -10, 1e-9);
  // R2 is on the bottom and not rotated: (10, 20) becomes (10, -20), so the flip changes the sign
  // of Y and leaves X.
  L.XformOutline(1, 0, 0);
  EXPECT_NEAR(L[1]->FOutlineList()->GetRecord(0)->X1, 10, 1e-9);
  EXPECT_NEAR(L[1]->FOutlineList()->GetRecord(0)->Y1, -20, 1e-9);
}

// A new group starts when the current one is full or the first letter changes, with case ignored.
// A size of 2 gives C1 and C2, then C3 alone, then r1 and R2. The number in the name starts at 1
// and runs on across letters, while fSubAssyIndex starts at 0.
TEST(PlacementList, SubAssembliesSplitBySizeAndFirstLetter)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("C1"), Rec("C2"), Rec("C3"), Rec("r1"), Rec("R2")});
  L.SetPartsPerSubAssembly(2);
  L.AssignObjectsToSubAssemblies();
  EXPECT_EQ(Lines(L.SubAssemblyNameList()), (Strings{"C_SubAssy_1", "C_SubAssy_2", "R_SubAssy_3"}));
  EXPECT_EQ(L[2]->fSubAssyIndex, 1);
  EXPECT_EQ(L[4]->fSubAssyIndex, 2);
  // The call also fills SubAssemblyPartIndexList with the record indices of that group, so it has
  // to run before the list is read.
  EXPECT_EQ(L.GetPartsForSubAssy(2), 2);
  EXPECT_EQ(Lines(L.SubAssemblyPartIndexList()), (Strings{"3", "4"}));

  L.SetPartsPerSubAssembly(0); // no size limit
  // Assigning again must drop the three earlier names. With no size limit one group per letter is
  // left, and R becomes number 2.
  L.AssignObjectsToSubAssemblies();
  EXPECT_EQ(L.SubAssemblyNameList().Count(), 2);

  TDialogSimScope Dialogs;
  // The answer has to be queued before the call that opens the dialog.
  Dialogs->QueueButton(mrNo);
  L.TestPlaceBySubAssy();
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_NE(Dialogs->Shown()[0].Text.find("R_SubAssy_2"), std::string::npos);
}

TEST(PlacementList, FreeingLetsGoOfTheRecords)
{
  TIdfPartPlacementObjectList L;
  // Held shares ownership of the record, so emptying the list ends the list's hold on it and the
  // record can still be read afterwards.
  const auto Held = Rec("R1");
  AddAll(L, {Held, Rec("R2")});
  L.FreeObjectsInList();
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(Held->FDes, "R1");
}

TEST(PlacementList, ListingsOfRecordsOutlinesAndSteps)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1", "0603"), Rec("R2", "0603"), Rec("C1", "0805")});
  L[0]->FOutlineList()->AddLine(0, 0, 1, 0);
  L[2]->fStepModel()->Add("ISO-10303-21;");

  TStringList Short, Long, Parts, Outlines;
  TMemo Memo;
  Memo.Lines.Add("earlier line");
  L.ShowList(false, Short);
  L.ListToMemo(Memo);
  L.ShowList(true, Long);
  // One heading line plus one line for each of the three records.
  EXPECT_EQ(Short.Count(), 4);
  EXPECT_EQ(Short[0], TIdfPartPlacementObject::ShowFields());
  EXPECT_EQ(Short[3], L[2]->DisplayObject());
  Strings MemoExpected{"earlier line"};
  MemoExpected.insert(MemoExpected.end(), Short.begin(), Short.end());
  EXPECT_EQ(Lines(Memo.Lines), MemoExpected) << "the memo's lines are added to";
  EXPECT_GT(Long.Count(), Short.Count());

  Parts.Add("0805"); // already there: not added again
  L.GetPlaceListOfParts(Parts);
  EXPECT_EQ(Lines(Parts), (Strings{"0805", "0603"}));
  // The object stored with a new entry is the first record that uses the package, R1 for "0603".
  EXPECT_EQ(Parts.Objects(1), L[0]);

  L.ShowAllOutlinesToList(Outlines);
  EXPECT_EQ(Outlines[0], "Package : 0603");

  TDialogSimScope Dialogs;
  // One answer for each of the three display calls below; their texts are then read back in call
  // order, so Texts[2] belongs to the step files.
  for (int k = 0; k < 3; ++k)
    Dialogs->QueueButton(mrNo);
  L.DisplayList();
  L.ShowAllOutlines();
  L.ShowStepFiles();
  const auto Texts = Dialogs->ShownTexts();
  ASSERT_EQ(Texts.size(), 3u);
  EXPECT_NE(Texts[2].find("ISO-10303-21;"), std::string::npos);
}

TEST(PlacementList, TreeNodesShowPlacementThenPartsByFootprint)
{
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1", "0603"), Rec("C1", "0805"), Rec("R2", "0603")});
  TTreeView Tree;
  TTreeNode* Root = Tree.Items.AddChild(nullptr, "Board");
  // The Placement branch shows R1, C1, R2, the order in which the records were added, while the
  // Parts branch and the list afterwards are grouped by footprint. Placement is therefore built
  // before the sort, and filling the tree leaves the caller's list reordered.
  L.PopulateTreeView(Tree, Root);
  // Counts top-level nodes, so it stays at 1 however many children the root receives.
  ASSERT_EQ(Tree.Items.Count(), 1);
  // The nodes in display order, indented two blanks per level.
  Strings Shown;
  // A lambda cannot call itself by name while its type is being deduced, so it is passed to itself
  // as Self.
  const auto Walk = [&](const auto& Self, const TTreeNode& N) -> void
  {
    Shown.push_back(std::string(static_cast<size_t>(2 * N.Level()), ' ') + N.Text);
    for (int i = 0; i < N.Count(); ++i)
      Self(Self, *N.Item(i));
  };
  Walk(Walk, *Root);
  EXPECT_EQ(Shown, (Strings{"Board", "  Placement", "    R1", "      Part Outline", "      Bodies",
                            "    C1", "      Part Outline", "      Bodies", "    R2",
                            "      Part Outline", "      Bodies", "  Parts", "    0603", "      R1",
                            "      R2", "    0805", "      C1"}));
  const TTreeNode& R1Node = *Root->Item(0)->Item(0);
  // The record is looked up by designator because the sort may have changed its index since the
  // nodes were made.
  EXPECT_EQ(R1Node.Data, std::static_pointer_cast<TObject>(L[L.GetIndexOfDes("R1")]))
      << "a designator node stands for its record";
  EXPECT_EQ(R1Node.Item(0)->Data,
            std::static_pointer_cast<TObject>(L[L.GetIndexOfDes("R1")]->FOutlineList().Get()));
  EXPECT_EQ(Designators(L), (Strings{"R1", "R2", "C1"})) << "sorted by footprint on the way";
}

TEST(PlacementList, PartFileChecksFindExistingFilesOnly)
{
  const std::string Dir = CreateUniqueTempDir("geo3-parts-");
  {
    TStringList Content;
    Content.Add("part");
    Content.SaveToFile(Dir + "/res.SLDPRT");
  }
  TIdfPartPlacementObjectList L;
  AddAll(L, {Rec("R1"), Rec("R2"), Rec("R3")});
  L[0]->FActualPart = Dir + "/missing.SLDPRT";
  L[1]->FActualPart = Dir + "/res.SLDPRT";
  L[2]->FActualPart = Dir + "/other.SLDPRT";
  TStringList Log;
  // Removes the records whose file does not exist and logs their paths in list order. The indices
  // shift: R2 was at 1 and is at 0 for the checks below.
  EXPECT_TRUE(L.RemoveObjectsWithNoActualPart(Log));
  EXPECT_EQ(Designators(L), (Strings{"R2"}));
  EXPECT_EQ(Lines(Log), (Strings{Dir + "/missing.SLDPRT", Dir + "/other.SLDPRT"}));

  TStringList Folders;
  Folders.Add(Dir + "/");
  L[0]->FPartName = "res";
  std::string Folder, Ext;
  // Looks for the part name plus an extension in the given folders. Only res.SLDPRT exists, so Ext
  // reports the first of the two extensions.
  EXPECT_TRUE(L.PartExistsCheck(0, Folders, ".SLDPRT", ".SLDASM", false, Folder, Ext));
  EXPECT_EQ(Ext, ".SLDPRT");
  TStringList SearchLog;
  std::string AltFolder, AltExt;
  EXPECT_TRUE(
      L.PartExistsCheckAlt(0, Folders, ".SLDPRT", false, false, AltFolder, AltExt, SearchLog));
  EXPECT_EQ(AltExt, ".SLDPRT");

  // No file named "cap" was written to the folder, so both searches must fail although the
  // record's actual part still exists.
  L[0]->FPartName = "cap";
  EXPECT_FALSE(L.PartExistsCheck(0, Folders, ".SLDPRT", ".SLDASM", false, Folder, Ext));
  EXPECT_FALSE(
      L.PartExistsCheckAlt(0, Folders, ".SLDPRT", false, false, AltFolder, AltExt, SearchLog));
  // EXPECT checks do not leave the test when they fail, so the folder is still removed after a
  // failed check.
  DeleteTree(Dir);
}
} // namespace

// Placement comparison: actions in both directions, move reasons, copied placements, the older
// reports.
#include "geometry/IdfPartPlacementObject.h"
#include "geometry/PlacementPairing.h"
#include "tests/geometry/PlacementTestRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace placement_test;
using namespace Placement;

namespace
{
constexpr double cTol = 1e-6; // metres, as the assembly side compares

// One component as a table row. The defaults are equal on both sides, so two rows that give just a
// designator match, and a case spells out only what differs.
struct TRow
{
  std::string Des;
  std::string Fp = "0603";
  double X = 0, Y = 0, Rot = 0;
  bool Top = true;
  std::string Comment = "c";
  double RawRot = 1e9;  ///< stored after creation, bypassing the constructor's normalisation
  std::string Tag = ""; ///< the tag name the build gave the component
};

void Fill(TIdfPartPlacementObjectList& L, const std::vector<TRow>& Rows)
{
  for (const auto& S : Rows)
  {
    auto R = TIdfPartPlacementObject::Create(S.Des, S.Fp, S.Comment, S.X, S.Y, S.Rot, S.Top);
    // The value 1e9 means not set. Writing the field after Create is the way to get -90 into a
    // record, which the case "-90 equals 270" needs.
    if (S.RawRot != 1e9)
      R->FRotation = S.RawRot;
    // The tag is held in FAttributeName, the field the comparison pairs repeated designators by.
    R->FAttributeName = S.Tag;
    L.Add(R);
  }
}

// State expected of one PCB record after the comparison. The default comment equals that of TRow,
// so leaving it out asserts that the comparison did not touch the comment.
struct TExpect
{
  std::string Des;
  TUpdateAction Action;
  std::string Comment = "c";
};

// After lists the PCB side in order: its own records first, then the ones appended from the
// assembly. UpdatePcb picks the direction, Selected says the PCB list is a selection, and Result
// is the return value, true when something differs.
struct TCase
{
  const char* Name;
  std::vector<TRow> Pcb, Assembly;
  bool UpdatePcb, Selected, Result;
  std::vector<TExpect> After;
};

/// Four components of one designator, tagged apart by the build.
const std::vector<TRow> cFourR1 = {{.Des = "R1", .X = 0, .Tag = "a"},
                                   {.Des = "R1", .X = 1, .Tag = "b"},
                                   {.Des = "R1", .X = 2, .Tag = "c"},
                                   {.Des = "R1", .X = 3, .Tag = "d"}};

// One difference gets opposite actions by direction: a part missing from the assembly is deleted
// when the PCB is updated and placed when the assembly is. Rotations count as equal up to 0.01, so
// 90.005 matches 90 and 90.02 does not. 360 and 0 are the same, but 359.995 against 0 is a move:
// the gap is not measured across the full turn. A position difference drops the old comment "c",
// whereas rotation and side reasons are added to what is there.
const TCase cCases[] = {
    {"both empty, PCB direction", {}, {}, true, false, false, {}},
    {"both empty, assembly direction", {}, {}, false, false, false, {}},
    {"match", {{"R1"}}, {{"R1"}}, true, false, false, {{"R1", uaNONE}}},
    {"missing from assembly, PCB direction", {{"R1"}}, {}, true, false, true, {{"R1", uaDELETE}}},
    {"missing from assembly, assembly direction",
     {{"R1"}},
     {},
     false,
     false,
     true,
     {{"R1", uaPLACE}}},
    {"missing from PCB, PCB direction", {}, {{"R1"}}, true, false, true, {{"R1", uaPLACE}}},
    {"missing from PCB, assembly direction", {}, {{"R1"}}, false, false, true, {{"R1", uaDELETE}}},
    {"other case is missing on both sides, PCB direction",
     {{"r1"}},
     {{"R1"}},
     true,
     false,
     true,
     {{"r1", uaDELETE}, {"R1", uaPLACE}}},
    {"other case is missing on both sides, assembly direction",
     {{"r1"}},
     {{"R1"}},
     false,
     false,
     true,
     {{"r1", uaPLACE}, {"R1", uaDELETE}}},
    {"footprint change wins over a move",
     {{"R1", "0603", 0, 0, 0, true, "10k"}},
     {{"R1", "0805", 500, 0, 45, false}},
     false,
     false,
     true,
     {{"R1", uaCHANGE, "10k"}}},
    {"rotation within 0.01",
     {{"R1", "0603", 0, 0, 90}},
     {{"R1", "0603", 0, 0, 90.005}},
     false,
     false,
     false,
     {{"R1", uaNONE}}},
    {"rotation beyond 0.01 appends its reason",
     {{"R1", "0603", 0, 0, 90}},
     {{"R1", "0603", 0, 0, 90.02}},
     false,
     false,
     true,
     {{"R1", uaMOVE, "c | Rotation 90 > 90.02"}}},
    {"360 equals 0",
     {{"R1", "0603", 0, 0, 360}},
     {{"R1", "0603", 0, 0, 0}},
     false,
     false,
     false,
     {{"R1", uaNONE}}},
    {"-90 equals 270",
     {{.Des = "R1", .RawRot = -90}},
     {{"R1", "0603", 0, 0, 270}},
     true,
     false,
     false,
     {{"R1", uaNONE}}},
    {"359.995 is not 0",
     {{"R1", "0603", 0, 0, 359.995}},
     {{"R1", "0603", 0, 0, 0}},
     false,
     false,
     true,
     {{"R1", uaMOVE, "c | Rotation 359.995 > 0"}}},
    {"co-ordinates replace the comment",
     {{"R1", "0603", 0, 0, 90}},
     {{"R1", "0603", 0, 1e-3, 90.5}},
     false,
     false,
     true,
     {{"R1", uaMOVE, " | Co-ordinates | Rotation 90 > 90.5"}}},
    {"position within the tolerance",
     {{"R1", "0603", 1.0, 2.0}},
     {{"R1", "0603", 1.0 + 0.5e-6, 2.0}},
     false,
     false,
     false,
     {{"R1", uaNONE}}},
    {"side",
     {{"R1"}},
     {{"R1", "0603", 0, 0, 0, false}},
     false,
     false,
     true,
     {{"R1", uaMOVE, "c | Layer"}}},
    {"selection, assembly direction",
     {{"R1"}},
     {{"R1"}, {"R2"}},
     false,
     true,
     false,
     {{"R1", uaNONE}}},
    {"selection, PCB direction appends nothing",
     {{"R1"}},
     {{"R1"}, {"R2"}},
     true,
     true,
     false,
     {{"R1", uaNONE}}},
    {"selection still marks the selection",
     {{"R1"}, {"R3"}},
     {{"R1"}, {"R2"}},
     true,
     true,
     true,
     {{"R1", uaNONE}, {"R3", uaDELETE}}},
    {"designator repeated in the assembly is appended once",
     {},
     {{"R1", "0603", 5}, {"R1"}},
     true,
     false,
     true,
     {{"R1", uaPLACE}}},
    // Boards repeat designators: the tag name the build gave each component tells them apart.
    {"four of one designator, each meets its own by tag",
     cFourR1,
     {{.Des = "R1", .X = 3, .Tag = "d"},
      {.Des = "R1", .X = 0, .Tag = "a"},
      {.Des = "R1", .X = 2, .Tag = "c"},
      {.Des = "R1", .X = 1, .Tag = "b"}},
     true,
     false,
     false,
     {{"R1", uaNONE}, {"R1", uaNONE}, {"R1", uaNONE}, {"R1", uaNONE}}},
    {"four of one designator, one moved, moves alone",
     cFourR1,
     {{.Des = "R1", .X = 3, .Tag = "d"},
      {.Des = "R1", .X = 0, .Tag = "a"},
      {.Des = "R1", .X = 2, .Tag = "c"},
      {.Des = "R1", .X = 5, .Tag = "b"}},
     false,
     false,
     true,
     {{"R1", uaNONE}, {"R1", uaMOVE, " | Co-ordinates"}, {"R1", uaNONE}, {"R1", uaNONE}}},
    {"two of one designator on opposite sides",
     {{.Des = "R1", .X = 1, .Top = true, .Tag = "a"},
      {.Des = "R1", .X = 1, .Top = false, .Tag = "b"}},
     {{.Des = "R1", .X = 1, .Top = false, .Tag = "b"},
      {.Des = "R1", .X = 1, .Top = true, .Tag = "a"}},
     true,
     false,
     false,
     {{"R1", uaNONE}, {"R1", uaNONE}}},
    {"two of one designator, other footprints",
     {{.Des = "R1", .Fp = "0603", .Tag = "a"}, {.Des = "R1", .Fp = "0805", .X = 1, .Tag = "b"}},
     {{.Des = "R1", .Fp = "0805", .X = 1, .Tag = "b"}, {.Des = "R1", .Fp = "0603", .Tag = "a"}},
     true,
     false,
     false,
     {{"R1", uaNONE}, {"R1", uaNONE}}},
    {"repeated designator without tags is left as it is",
     {{.Des = "R1", .X = 0}, {.Des = "R1", .X = 1}},
     {{.Des = "R1", .X = 1}, {.Des = "R1", .X = 0}},
     true,
     false,
     false,
     {{"R1", uaNONE}, {"R1", uaNONE}}},
    {"the one left of a repeated designator meets the one left in the assembly",
     {{.Des = "R1", .X = 0, .Tag = "a"}, {.Des = "R1", .X = 1, .Tag = "p"}},
     {{.Des = "R1", .X = 0, .Tag = "a"}, {.Des = "R1", .X = 5, .Tag = "q"}},
     true,
     false,
     true,
     {{"R1", uaNONE}, {"R1", uaMOVE, " | Co-ordinates"}}},
    {"a tag of another designator pairs nothing",
     {{.Des = "R2", .Tag = "a"}},
     {{.Des = "R1", .Tag = "a"}},
     true,
     false,
     true,
     {{"R2", uaDELETE}, {"R1", uaPLACE}}},
    {"tagged components of one designator missing from the PCB are appended each",
     {},
     {{.Des = "R1", .X = 0, .Tag = "a"}, {.Des = "R1", .X = 5, .Tag = "b"}},
     true,
     false,
     true,
     {{"R1", uaPLACE}, {"R1", uaPLACE}}},
    {"appended copies carry the other action",
     {{"R1"}},
     {{"R2"}, {"R1"}, {"C1"}},
     false,
     false,
     true,
     {{"R1", uaNONE}, {"R2", uaDELETE}, {"C1", uaDELETE}}},
};

TEST(PlacementCompare, ActionsInBothDirections)
{
  for (const auto& Case : cCases)
  {
    SCOPED_TRACE(Case.Name);
    TIdfPartPlacementObjectList Pcb, Assembly;
    Fill(Pcb, Case.Pcb);
    Fill(Assembly, Case.Assembly);
    // The list called on is the PCB side and receives actions, comments and appended records. A
    // fresh pair of lists per case keeps these from reaching the next one.
    EXPECT_EQ(Pcb.ComparePlacementListsForVedidi(Assembly, cTol, Case.UpdatePcb, Case.Selected),
              Case.Result);
    // Stops the case on a wrong count, as the loop below indexes both Pcb and After by the same
    // number.
    ASSERT_EQ(Pcb.Count(), static_cast<int>(Case.After.size()));
    for (int i = 0; i < Pcb.Count(); ++i)
    {
      SCOPED_TRACE(i);
      EXPECT_EQ(Pcb[i]->FDes, Case.After[static_cast<size_t>(i)].Des);
      EXPECT_EQ(Pcb[i]->FUpdateAction, Case.After[static_cast<size_t>(i)].Action);
      EXPECT_EQ(Pcb[i]->FComment, Case.After[static_cast<size_t>(i)].Comment);
    }
    // The assembly is input alone: even where its parts are appended to the PCB list, its own
    // length must not change.
    EXPECT_EQ(Assembly.Count(), static_cast<int>(Case.Assembly.size()));
  }
}

// Pairing goes by tag first, then by designator if one record is left on each side. U1 has tags
// "u" and "hand-made", which do not meet, so its designator pairs it with index 2. Two C1 face
// three, so they stay untold even though two positions agree.
TEST(PlacementCompare, EachPcbRecordIsPairedWithItsOwnComponent)
{
  TIdfPartPlacementObjectList Pcb, Assembly;
  Fill(Pcb, {{.Des = "U1", .Tag = "u"},
             {.Des = "R1", .X = 0, .Tag = "a"},
             {.Des = "R1", .X = 1, .Tag = "b"},
             {.Des = "C1", .X = 0},
             {.Des = "C1", .X = 1},
             {.Des = "J1"}});
  Fill(Assembly, {{.Des = "R1", .X = 1, .Tag = "b"},
                  {.Des = "C1", .X = 1},
                  {.Des = "U1", .Tag = "hand-made"},
                  {.Des = "C1", .X = 0},
                  {.Des = "R1", .X = 0, .Tag = "a"},
                  {.Des = "C1", .X = 7}});
  // True because of J1 alone. Untold records are no difference, and the three C1 of the assembly
  // count as accounted for, so none is appended and the PCB list stays at six.
  EXPECT_TRUE(Pcb.ComparePlacementListsForVedidi(Assembly, cTol, true, false));
  // U1 by its designator (its tag was named by hand), R1 by tags, the three C1 of the model
  // against two on the PCB: none told apart; J1 missing from the model; nothing appended.
  const std::vector<int> Expected = {2, 4, 0, cUntold, cUntold, cNoPair};
  ASSERT_EQ(Pcb.Count(), static_cast<int>(Expected.size()));
  for (int i = 0; i < Pcb.Count(); ++i)
    EXPECT_EQ(Pcb.PairedIndex(i), Expected[static_cast<size_t>(i)]) << i;
  // Copying a position from a guessed partner could swap the two C1, so records that cannot be
  // told apart keep their own.
  EXPECT_EQ(Pcb[3]->FX, 0) << "an untold record takes no place";
  EXPECT_EQ(Pcb[4]->FX, 1);
  EXPECT_EQ(Pcb[5]->FUpdateAction, uaDELETE);
}

TEST(PlacementCompare, PcbDirectionCopiesTheAssemblyPlacement)
{
  TIdfPartPlacementObjectList Pcb, Assembly;
  // R1 keeps its footprint and differs in place, so it takes the path of a move. U1 has another
  // footprint and takes the path of a change, which copies other fields.
  Fill(Pcb, {{"R1", "0603", 0, 0, 0, true}, {"U1", "SO8", 7, 8, 0, true}});
  Fill(Assembly, {{"R1", "0603", 0.01, 0.02, 90, false}, {"U1", "QFN", 3, 4, 0, false}});
  // An outline of its own on the PCB side, so the test can tell replacing from appending:
  // afterwards there must be two elements with the circle first, not three.
  Pcb[0]->FOutlineList()->AddLine(0, 0, 1, 0);
  Pcb[0]->FPackageName = "PcbPkg";
  auto& A = *Assembly[0];
  A.FHeight = 0.002;
  A.EditExtra().FIdfOffset = 0.0001;
  A.FOutlineList()->AddCircle(0, 0, 1);
  A.FOutlineList()->AddLine(0, 0, 2, 0);
  A.FPackageName = "AsmPkg";
  Assembly[1]->FActualPart = "C:\\QFN.SLDPRT";
  // Set so that copying it would show. U1 is changed, not moved, and a change must leave the PCB
  // record's height at 0.
  Assembly[1]->FHeight = 9;

  EXPECT_TRUE(Pcb.ComparePlacementListsForVedidi(Assembly, cTol, true, false));
  const auto& P = *Pcb[0];
  EXPECT_EQ(P.FUpdateAction, uaMOVE);
  EXPECT_EQ(P.FX, 0.01);
  EXPECT_EQ(P.FY, 0.02);
  EXPECT_EQ(P.FHeight, 0.002);
  EXPECT_EQ(P.Extra().FIdfOffset, 0.0001);
  EXPECT_EQ(P.FRotation, 90);
  EXPECT_FALSE(P.FTop);
  ASSERT_EQ(P.FOutlineList()->Count(), 2);
  EXPECT_EQ(P.FOutlineList()->GetRecord(0)->Element, etCircle);
  EXPECT_NE(P.FOutlineList()->GetRecord(0), A.FOutlineList()->GetRecord(0)); // copies
  EXPECT_EQ(P.FPackageName, "PcbPkg"); // a move does not take the package

  // A change takes the package name, the part and the footprint, but not the position, side or
  // height, though those differ too. One comparison therefore does not also move a part whose
  // footprint has changed.
  const auto& C = *Pcb[1];
  EXPECT_EQ(C.FUpdateAction, uaCHANGE);
  EXPECT_EQ(C.FPackageName, "QFN");
  EXPECT_EQ(C.FActualPart, "C:\\QFN.SLDPRT");
  EXPECT_EQ(C.FX, 7); // keeps its own position
  EXPECT_TRUE(C.FTop);
  EXPECT_EQ(C.FHeight, 0);
  EXPECT_EQ(C.fFootprint, "QFN") << "the assembly's footprint reaches the write-back";
}

// The same kinds of difference as in the PCB direction, but here the PCB is the source. Its
// records get their actions and must keep their values, otherwise the data to be applied to the
// assembly would be overwritten first.
TEST(PlacementCompare, AssemblyDirectionOnlyMarks)
{
  TIdfPartPlacementObjectList Pcb, Assembly;
  Fill(Pcb, {{"R1", "0603", 0, 0, 0, true}, {"U1", "SO8"}});
  Fill(Assembly, {{"R1", "0603", 5, 5, 90, false}, {"U1", "QFN"}});
  Assembly[1]->FActualPart = "x";
  EXPECT_TRUE(Pcb.ComparePlacementListsForVedidi(Assembly, cTol, false, false));
  EXPECT_EQ(Pcb[0]->FUpdateAction, uaMOVE);
  EXPECT_EQ(Pcb[0]->FX, 0);
  EXPECT_TRUE(Pcb[0]->FTop);
  EXPECT_EQ(Pcb[1]->FUpdateAction, uaCHANGE);
  EXPECT_EQ(Pcb[1]->FPackageName, "SO8");
  EXPECT_EQ(Pcb[1]->FActualPart, "");
}

TEST(PlacementCompare, AppendedCopyHoldsTheAssemblyPlacementAsABaseRecord)
{
  TDerivedPlacementList Pcb;
  TIdfPartPlacementObjectList Assembly;
  Fill(Assembly, {{"R2", "0603", 1, 2, 180, false}});
  Assembly[0]->FHeight = 3;
  Assembly[0]->FOutlineList()->AddLine(0, 0, 1, 1);
  EXPECT_TRUE(Pcb.ComparePlacementListsForVedidi(Assembly, cTol, true, false));
  ASSERT_EQ(Pcb.Count(), 1);
  // The list is of a derived kind, yet the appended record is a plain base record, so the typed
  // access gives nullptr. Code that reads such a list by its derived type has to allow for this
  // after a comparison.
  EXPECT_EQ(Pcb.GetPartRecordAs<TDerivedPlacement>(0), nullptr);
  const auto& C = *Pcb[0];
  // PLACE is the PCB direction's action for a part the PCB lacks. After the call the record is an
  // ordinary member of the list, and the next comparison resets its action.
  EXPECT_EQ(C.FUpdateAction, uaPLACE);
  EXPECT_EQ(C.FX, 1);
  EXPECT_EQ(C.FRotation, 180);
  EXPECT_FALSE(C.FTop);
  EXPECT_EQ(C.FHeight, 3);
  EXPECT_EQ(C.FOutlineList()->Count(), 1);

  // The appended record stays: a second comparison finds it matching.
  EXPECT_FALSE(Pcb.ComparePlacementListsForVedidi(Assembly, cTol, true, false));
  EXPECT_EQ(Pcb.Count(), 1);
}

TEST(PlacementCompare, DesignatorAndFootprintMustMatchExactly)
{
  TIdfPartPlacementObjectList L;
  Fill(L, {{"R1", "0603"}});
  const auto Same = Rec("R1", "0603");
  const auto OtherFp = Rec("R1", "0603");
  // The trailing blank makes the footprint differ by one character that a trimming comparison
  // would miss. The letter case of the designator matters in the same way.
  OtherFp->fFootprint = "0603 ";
  const auto OtherCase = Rec("r1", "0603");
  EXPECT_TRUE(L.CompareDesAndFootprint(0, *Same));
  EXPECT_FALSE(L.CompareDesAndFootprint(0, *OtherFp));
  EXPECT_FALSE(L.CompareDesAndFootprint(0, *OtherCase));
}

TEST(PlacementCompare, DesignatorAndPackageNameIgnoreTheFootprint)
{
  TIdfPartPlacementObjectList L;
  Fill(L, {{"R1", "0603"}});
  const auto OtherFp = Rec("R1", "0603");
  // Here the footprint differs and must not matter, the reverse of CompareDesAndFootprint. Only
  // when the package name becomes "0603a" does the check fail.
  OtherFp->fFootprint = "0603 ";
  EXPECT_TRUE(L.CompareDesAndPackageName(0, *OtherFp));
  OtherFp->FPackageName = "0603a";
  EXPECT_FALSE(L.CompareDesAndPackageName(0, *OtherFp));
}

TEST(PlacementCompare, CompareObjectsNotesAnOffsetThatDiffers)
{
  TIdfPartPlacementObjectList L;
  Fill(L, {{"R1", "0603"}});
  const auto Same = Rec("R1", "0603");
  const auto Off = Rec("R1", "0603");
  Off->EditExtra().FIdfOffset = 1;
  // The comparison writes its reason into the list's own record, not into the argument. It is thus
  // no pure query: asking twice about a record that differs can alter the comment again.
  EXPECT_FALSE(L.CompareObjects(0, *Off, cTol));
  EXPECT_EQ(L[0]->FComment, "c | Offset");
  // A difference of 0 has to pass at tolerance 0, so the limit itself counts as equal.
  EXPECT_TRUE(L.CompareObjects(0, *Same, 0));
}

// ---- Cross-check against the plain scan, on seeded random lists -------------------------------

/// The pairing by plain scans: a tag name held once in the assembly pairs the records of one
/// designator that carry it; then a designator left once on each side pairs; where more are left
/// on a side and the other holds some, none of them pairs and the assembly's are accounted for.
std::vector<int> PlainPairs(const TIdfPartPlacementObjectList& P,
                            const TIdfPartPlacementObjectList& A, std::vector<char>& Accounted)
{
  // Sizes of both sides. Pairs is indexed by PCB record, Accounted by assembly record. The latter
  // tells the caller which assembly parts must not be appended.
  const int n = P.Count(), m = A.Count();
  std::vector<int> Pairs(static_cast<size_t>(n), cNoPair);
  Accounted.assign(static_cast<size_t>(m), 0);
  for (int i = 0; i < n; ++i)
  {
    // Without this skip, records that have no tag would match each other through the empty name.
    if (P[i]->FAttributeName.Str().empty())
      continue;
    int Found = -1, Holders = 0;
    for (int j = 0; j < m; ++j)
      if (A[j]->FAttributeName == P[i]->FAttributeName)
        ++Holders, Found = j;
    // Found holds the last match and means something only when there is exactly one holder. If two
    // PCB records carry the same tag, the first takes the partner and the second goes on to the
    // designator step. A tag found on another designator pairs nothing.
    if (Holders == 1 && !Accounted[static_cast<size_t>(Found)] && A[Found]->FDes == P[i]->FDes)
    {
      Pairs[static_cast<size_t>(i)] = Found;
      Accounted[static_cast<size_t>(Found)] = 1;
    }
  }
  // Counts of what the tag step left over, kept per PCB record for that record's designator. They
  // are complete before the next step starts pairing, so its decisions do not depend on the order
  // of the records.
  std::vector<int> LeftOnPcb(static_cast<size_t>(n)), LeftInAssembly(static_cast<size_t>(n));
  // One loop serves both lists by running to the longer length; the tests on k keep each access
  // inside its own list.
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < std::max(n, m); ++k)
    {
      if (k < n && Pairs[static_cast<size_t>(k)] == cNoPair && P[k]->FDes == P[i]->FDes)
        ++LeftOnPcb[static_cast<size_t>(i)];
      if (k < m && !Accounted[static_cast<size_t>(k)] && A[k]->FDes == P[i]->FDes)
        ++LeftInAssembly[static_cast<size_t>(i)];
    }
  for (int i = 0; i < n; ++i)
  {
    // With nothing left in the assembly the record stays at cNoPair, which means missing. It must
    // not become cUntold even if its designator is repeated on the PCB.
    if (Pairs[static_cast<size_t>(i)] != cNoPair || LeftInAssembly[static_cast<size_t>(i)] == 0)
      continue;
    // Two left against three, or one against two, is no clear match. Two against none does not get
    // here, so both of those are reported as missing.
    if (LeftOnPcb[static_cast<size_t>(i)] > 1 || LeftInAssembly[static_cast<size_t>(i)] > 1)
    {
      Pairs[static_cast<size_t>(i)] = cUntold;
      continue;
    }
    // One record is left on each side at this point, so the first hit is the sole one and the
    // search can stop.
    for (int j = 0; j < m; ++j)
      if (!Accounted[static_cast<size_t>(j)] && A[j]->FDes == P[i]->FDes)
      {
        Pairs[static_cast<size_t>(i)] = j;
        Accounted[static_cast<size_t>(j)] = 1;
        break;
      }
  }
  // What remains in the assembly under an untold designator is marked as accounted for. Otherwise
  // the appending step would add parts the PCB already has under that designator.
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < n; ++i)
      if (Pairs[static_cast<size_t>(i)] == cUntold && P[i]->FDes == A[j]->FDes)
        Accounted[static_cast<size_t>(j)] = 1;
  return Pairs;
}

/// The comparison as plain rescans over PlainPairs, with a selection skipping the appending step
/// in both directions.
bool PlainCompare(TIdfPartPlacementObjectList& P, const TIdfPartPlacementObjectList& A, double t,
                  bool u, bool s)
{
  bool r = false;
  // Taken before anything is appended. It limits the first loop to the original records and later
  // marks where the appended ones begin.
  const int n = P.Count();
  std::vector<char> Accounted;
  const std::vector<int> Pairs = PlainPairs(P, A, Accounted);
  for (int i = 0; i < n; ++i)
  {
    auto& p = *P[i];
    const int j = Pairs[static_cast<size_t>(i)];
    // Has to come before the other cases, as cUntold is no index into the assembly. The result
    // flag stays as it is.
    if (j == cUntold)
    {
      p.FUpdateAction = uaNONE;
      continue;
    }
    if (j == -1)
    {
      p.FUpdateAction = u ? uaDELETE : uaPLACE;
      r = true;
      continue;
    }
    p.FUpdateAction = uaNONE;
    // The footprint is tested first and a change ends the matter. CompareObjects would write move
    // reasons into the comment, and the case "footprint change wins over a move" expects "10k" to
    // survive.
    if (!P.CompareDesAndFootprint(i, *A[j]))
    {
      r = true;
      p.FUpdateAction = uaCHANGE;
      if (u)
      {
        p.FPackageName = A[j]->FPackageName;
        p.FActualPart = A[j]->FActualPart;
      }
    }
    if (p.FUpdateAction != uaCHANGE && !P.CompareObjects(i, *A[j], t))
    {
      r = true;
      p.FUpdateAction = uaMOVE;
      if (u)
      {
        // The fields a move hands to the PCB. Outlines are not copied in this reference, and the
        // random test does not compare them; the test of the copied placement covers them.
        p.FX = A[j]->FX;
        p.FY = A[j]->FY;
        p.FHeight = A[j]->FHeight;
        p.EditExtra().FIdfOffset = A[j]->Extra().FIdfOffset;
        p.FRotation = A[j]->FRotation;
        p.FTop = A[j]->FTop;
      }
    }
  }
  // A selection holds part of the board, so assembly parts outside it are not missing. Without
  // this return they would all be appended.
  if (s)
    return r;
  for (int k = 0; k < A.Count(); ++k)
  {
    if (Accounted[static_cast<size_t>(k)])
      continue;
    // Records of one designator and one tag name (or none) are appended once.
    bool Appended = false;
    // Searches the appended records alone. Two untagged R1 in the assembly give one new record,
    // while R1 tagged "a" and R1 tagged "b" give two.
    for (int c = n; c < P.Count() && !Appended; ++c)
      Appended = P[c]->FDes == A[k]->FDes && P[c]->FAttributeName == A[k]->FAttributeName;
    if (Appended)
      continue;
    const int c = P.AddFromRecord(*A[k]);
    r = true;
    // The appended record carries the action for the side being updated: place it on the PCB, or
    // delete it from the assembly. The height is copied separately, in the PCB direction only.
    P[c]->FUpdateAction = u ? uaPLACE : uaDELETE;
    if (u)
      P[c]->FHeight = A[k]->FHeight;
  }
  return r;
}

void RandomLists(uint32_t Seed, TIdfPartPlacementObjectList& Pcb,
                 TIdfPartPlacementObjectList& Assembly)
{
  // A given seed yields the same lists each time within one build. The test depends on that, as it
  // builds each pair twice instead of copying it.
  std::mt19937 Rng(Seed);
  const char* Fps[] = {"0603", "0805", "SO8"};
  const auto Make = [&](TIdfPartPlacementObjectList& L, int N)
  {
    for (int i = 0; i < N; ++i)
    {
      // At most 40 numbers in two letter cases, so lists of 10 to 49 records repeat designators
      // often and also hold pairs like r7 and R7 that must not match.
      std::string Des = (Rng() % 4 == 0 ? "r" : "R") + std::to_string(Rng() % 40);
      // X is 0, 0.9e-6 or 1.8e-6. Neighbouring values lie within the tolerance 1e-6 and the outer
      // two do not, so both outcomes occur near the limit.
      auto R = TIdfPartPlacementObject::Create(
          Des, Fps[Rng() % 3], "c", static_cast<double>(Rng() % 3) * 1e-6 * 0.9,
          static_cast<double>(Rng() % 2), (Rng() % 3) * 45.0, Rng() % 4 != 0);
      R->FHeight = Rng() % 5;
      // Tag names as a build gives them (one per component of a designator), some missing.
      if (Rng() % 4 != 0)
        R->FAttributeName = Des + "_" + std::to_string(Rng() % 3);
      L.Add(R);
    }
  };
  Make(Pcb, 10 + static_cast<int>(Rng() % 40));
  Make(Assembly, 10 + static_cast<int>(Rng() % 40));
}

TEST(PlacementCompare, IndexedComparisonMatchesThePlainScan)
{
  for (uint32_t Seed = 1; Seed <= 60; ++Seed)
  {
    // Two and five share no factor, so all four combinations of direction and selection occur:
    // seeds 1, 2, 5 and 10 are the first of each.
    const bool u = Seed % 2 == 0;
    const bool s = Seed % 5 == 0;
    SCOPED_TRACE(Seed);
    // Two equal pairs of lists, because each comparison changes the PCB side it is called on.
    // Running both on one list would compare the second with the first one's results.
    TIdfPartPlacementObjectList P1, A1, P2, A2;
    RandomLists(Seed, P1, A1);
    RandomLists(Seed, P2, A2);
    const bool R1 = P1.ComparePlacementListsForVedidi(A1, cTol, u, s);
    const bool R2 = PlainCompare(P2, A2, cTol, u, s);
    EXPECT_EQ(R1, R2);
    ASSERT_EQ(P1.Count(), P2.Count());
    for (int i = 0; i < P1.Count(); ++i)
    {
      // The fields cover the action, the comment with its reasons, and values that moves, changes
      // and appending write, so a wrong partner tends to show in several of them.
      const auto &X = *P1[i], &Y = *P2[i];
      EXPECT_EQ(X.FDes, Y.FDes);
      EXPECT_EQ(X.FUpdateAction, Y.FUpdateAction);
      EXPECT_EQ(X.FComment, Y.FComment);
      EXPECT_EQ(X.FX, Y.FX);
      EXPECT_EQ(X.FRotation, Y.FRotation);
      EXPECT_EQ(X.FTop, Y.FTop);
      EXPECT_EQ(X.FHeight, Y.FHeight);
      EXPECT_EQ(X.FPackageName, Y.FPackageName);
    }
  }
}

// ---- The older comparison and its reports
// --------------------------------------------------------

TEST(PlacementCompare, OlderComparisonSetsStatusesAndReports)
{
  // This comparison has no direction: the list called on always takes the other side's values, as
  // R2 does with X = 0 and height 4. C9 is known to the assembly alone and is appended last, which
  // makes five records out of four.
  TIdfPartPlacementObjectList Idf, Assembly;
  Fill(Idf, {{"R1"}, {"R2", "0603", 5}, {"U1", "SO8"}, {"C1"}});
  Fill(Assembly, {{"R1"}, {"R2", "0603", 0}, {"U1", "QFN"}, {"C9"}});
  Assembly[1]->FHeight = 4;
  Idf.ComparePlacementLists(Assembly, cTol);

  const struct
  {
    const char* Des;
    TUpdateAction Action;
    TCompareStatus Status;
  } Rows[] = {{"R1", uaNONE, csNONE},
              {"R2", uaMOVE, csMOVEDINOTHERLIST},
              {"U1", uaCHANGE, csCHANGEDINOTHERLIST},
              {"C1", uaDELETE, csMISSINGFROMOTHERLIST},
              {"C9", uaPLACE, csMISSINGFROMTHISLIST}};
  ASSERT_EQ(Idf.Count(), 5);
  for (int i = 0; i < 5; ++i)
  {
    SCOPED_TRACE(Rows[i].Des);
    EXPECT_EQ(Idf[i]->FDes, Rows[i].Des);
    EXPECT_EQ(Idf[i]->FUpdateAction, Rows[i].Action);
    EXPECT_EQ(Idf[i]->FCompareStatus, Rows[i].Status);
  }
  EXPECT_EQ(Idf[1]->FX, 0);
  EXPECT_EQ(Idf[1]->FHeight, 4);
  EXPECT_EQ(Idf[2]->FPackageName, "QFN");

  TStringList Report;
  // The reports take no second list. They read the actions, statuses and comments the comparison
  // left in the records, so it must run first. R1 matches and gets no line.
  Idf.ReportDifferences(Report);
  EXPECT_EQ(Lines(Report),
            (std::vector<std::string>{"Placement Differences Report", "", "R2 has moved",
                                      "U1 Part has changed", "C1 is missing from PCB",
                                      "C9 is missing from Assembly"}));

  TStringList AsmIdf;
  // The package name and any reasons follow the text. For U1 it is QFN, the name already taken
  // over from the assembly, not the original SO8.
  Idf.ReportAssemblyIdfCompareResult(AsmIdf);
  EXPECT_EQ(Lines(AsmIdf), (std::vector<std::string>{
                               "", "Placement Differences Report", "",
                               "R2 position different in IDF | 0603 | Co-ordinates",
                               "U1 Package Name changed in IDF | QFN", "C1 missing from IDF | 0603",
                               "C9 missing from Assembly | 0603"}));

  TStringList IdfAsm;
  // Same records, shorter form: no heading lines, no package names and no reasons.
  Idf.ReportIdfAssemblyCompareResult(IdfAsm);
  EXPECT_EQ(Lines(IdfAsm),
            (std::vector<std::string>{"R2 position different in Assembly",
                                      "U1 Part Name changed in Assembly", "C1 missing from IDF",
                                      "C9 missing from Assembly"}));
}

TEST(PlacementCompare, ReportsWithoutDifferences)
{
  TIdfPartPlacementObjectList A, B;
  Fill(A, {{"R1"}});
  Fill(B, {{"R1"}});
  TStringList Report;
  // Compares and writes the report in one call. A then holds the outcome, and the two reports
  // below are made from it without B.
  A.GetDifferenceReport(B, cTol, Report);
  EXPECT_EQ(Lines(Report), (std::vector<std::string>{"No Placement Differences"}));
  TStringList AsmIdf, IdfAsm;
  A.ReportAssemblyIdfCompareResult(AsmIdf);
  A.ReportIdfAssemblyCompareResult(IdfAsm);
  // With nothing to list, this report still writes its heading and then one closing line, while
  // the other consists of that line alone.
  EXPECT_EQ(Lines(AsmIdf), (std::vector<std::string>{"", "Placement Differences Report", "",
                                                     "No differences between Assembly and IDF"}));
  EXPECT_EQ(Lines(IdfAsm), (std::vector<std::string>{"No differences between IDF and Assembly"}));
}
} // namespace

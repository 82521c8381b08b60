// Tests of the rigid-flex readers: holes and shapes clipped to the board profile (and left alone
// without a profile or scale factor), one stack-up list per board region with its names and closed
// shape, and the region each component stands on.
#include "board3d/MasterLayerStackList.h"
#include "board3d/Pcb3dData.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

// Runs the board-form object against boards opened from JSON text in the simulated host. Each test
// opens a board, fills in a profile, holes, shapes or placements by hand, calls a reader and
// checks the lists it changed or filled. Coordinates are host units, 10000 to the mil, unless a
// test scales them by cSwFactor to metres. The region tests must call PopulateRigidFlexBoardShapes
// before AssignComponentsToRigidFlexBoards, because the assignment matches placements against the
// region shapes which the first call leaves in fRigidFlexBoardStacks.
constexpr double cMil = 10000;
// Metres per host unit: 1 mil is 10000 * 2.54e-9 = 2.54e-5 m.
constexpr double cSwFactor = 2.54e-9;
constexpr TColor cBoardColour = 0x00BBBB;

/// RigidFlexBoard with objects.
std::string RigidFlexWith(const std::string& aObjects)
{
  std::string board = RigidFlexBoard();
  // Takes off the brace that closes the board object, so that "objects" can be added as one more
  // member. The text must therefore end in that brace, without a newline after it.
  board.pop_back();
  return board + R"(, "objects": [)" + aObjects + "]}";
}

/// A board-region cut-out on a sub-stack (mil).
std::string Region(const std::string& aName, const std::string& aStack, const std::string& aPoints)
{
  // An empty aStack leaves the "layerStack" key out altogether, which differs from naming a stack
  // that does not exist. aPoints goes in unquoted, as a ready JSON array.
  return R"({"kind": "region", "layer": "MultiLayer", "regionKind": "boardCutout", "name": ")" +
         aName + "\"" + (aStack.empty() ? "" : R"(, "layerStack": ")" + aStack + "\"") +
         R"(, "points": )" + aPoints + "}";
}

/// Flex1's top edge ends in thirty lines of 0.01 mil: dropped by the first clean-up, they leave a
/// gap of 0.3 mil (3000 host units).
std::string FlexPoints()
{
  std::string points = "[[2000, 1000], [3000, 1000], [3000, 1200]";
  // Counts down so that the top edge keeps running from right to left: 2000.30, 2000.29 and so on
  // to 2000.00, from where the outline closes down to (2000, 1000). Without the short lines the
  // top edge stops at 2000.30 while the left edge starts at 2000.00.
  for (int i = 30; i >= 0; --i)
    points += ", [" + std::to_string(2000 + i / 100.0) + ", 1200]";
  return points + "]";
}

class RigidFlexTest : public TGlobalStateTest
{
protected:
  std::unique_ptr<TCommonPcb3DFormAdV8> Open(const std::string& aBoard)
  {
    // The board is opened before the form object is made: tests read fIsRigidFlexPcb and fStacks
    // straight after Open, with no further call to load them.
    OpenBoardText(Sim, aBoard);
    auto data = std::make_unique<TCommonPcb3DFormAdV8>();
    data->FReg = GlobalReg;
    data->fPcbColour = cBoardColour;
    // The inner dot is deliberate for the name checks: just the extension may be cut off, leaving
    // "Rev1.2" and not "Rev1".
    data->FBoardPartFileName = "D:\\Job\\Rev1.2.SldPrt";
    data->FLibPartExt = ".SldPrt";
    data->FAssemblyExt = ".SldAsm";
    data->FPcbAssemblyPath = "D:\\Job\\";
    return data;
  }
  /// A board profile of 0 to 1000 mil square held in metres, as the model builder keeps it.
  static void SetProfile(TCommonPcb3DFormAdV8& aData)
  {
    auto& profile = *aData.fMultiLayerObjectList->fPcbProfile;
    // 1000 mil * 10000 * 2.54e-9 = 0.0254 m. The four lines join end to end into one closed loop.
    const double side = 1000 * cMil * cSwFactor;
    profile.AddLine(0, 0, side, 0);
    profile.AddLine(side, 0, side, side);
    profile.AddLine(side, side, 0, side);
    profile.AddLine(0, side, 0, 0);
    profile.ListName = "Profile";
    // The holes and shapes to be clipped are in host units while the profile is in metres, so
    // clipping needs this factor to bring the two together. A test that wants no factor has to
    // reset it after this call.
    aData.fTargetAppScaleFactor = cSwFactor;
  }
  /// One hole inside the profile, one outside it (host units, board-origin relative).
  static void AddHoles(TBoardOutlineObjectList& aList)
  {
    aList.AddHole(500 * cMil, 500 * cMil, 20 * cMil, true, htIdfPin);
    aList.AddHole(1500 * cMil, 500 * cMil, 20 * cMil, true, htIdfPin);
    aList.ListName = "PlatedPinHoles";
  }
};

TEST_F(RigidFlexTest, HoleOutsideTheProfileIsRemoved)
{
  auto data = Open(TwoLayerBoard());
  SetProfile(*data);
  TBoardOutlineObjectList holes;
  AddHoles(holes);
  data->SendHolesToSpatialFilter(holes);
  ASSERT_EQ(holes.Count(), 1);
  // The tolerance of 1000 host units is 0.1 mil. The hole at 1500 mil would miss it by far, so
  // this also shows that the right one was kept.
  EXPECT_NEAR(holes.Items(0)->xc, 500 * cMil, 1000);
  EXPECT_NEAR(holes.Items(0)->yc, 500 * cMil, 1000);
  EXPECT_NEAR(holes.Items(0)->Rad, 20 * cMil, 1000);
  EXPECT_TRUE(data->FErrorReportList->IsEmpty());
}

TEST_F(RigidFlexTest, HolesInsideAreKeptWholeAndOnlyHolesAcrossTheEdgeOrJoinedAreCut)
{
  auto data = Open(TwoLayerBoard());
  SetProfile(*data);
  TBoardOutlineObjectList holes;
  holes.Items(holes.AddHole(300 * cMil, 300 * cMil, 20 * cMil, true, htIdfPin))->PadDes = "A";
  holes.AddHole(1500 * cMil, 500 * cMil, 20 * cMil, true, htIdfPin); // outside
  // Spans x = 960 to 1040 mil, so the profile's edge at 1000 leaves the part from 960 to 1000.
  holes.AddHole(1000 * cMil, 700 * cMil, 40 * cMil, true, htIdfPin); // across the right edge
  // The centres are 40 mil apart and the radii add up to 60, so the two merge into one shape from
  // x = 570 to 670 mil.
  holes.AddHole(600 * cMil, 600 * cMil, 30 * cMil, false, htIdfPin); // these two overlap
  holes.AddHole(640 * cMil, 600 * cMil, 30 * cMil, false, htIdfPin);
  holes.ListName = "PlatedPinHoles";
  data->SendHolesToSpatialFilter(holes);
  EXPECT_EQ(holes.ListName, "PlatedPinHoles");
  int whole = 0, atEdge = 0, joined = 0;
  for (const auto& element : holes)
  {
    // An element still of type etHole came through uncut and must be hole A with its designator,
    // plating, centre and radius. The cut and merged holes come back as outline elements, which
    // are sorted by position below.
    if (element->Element == etHole)
    {
      ++whole;
      EXPECT_EQ(element->PadDes, "A");
      EXPECT_TRUE(element->Plated);
      EXPECT_NEAR(element->xc, 300 * cMil, 1);
      EXPECT_NEAR(element->Rad, 20 * cMil, 1);
      continue;
    }
    EXPECT_NE(element->Element, etCircle);
    EXPECT_LE(std::max(element->X1, element->X2), 1001 * cMil);
    // The bounds leave a margin round each shape: above 950 mil for the edge hole, which starts at
    // 960, and 560 to 680 for the merged pair. Anything elsewhere, such as a remnant of the hole
    // at 1500, fails the test.
    if (element->X1 > 950 * cMil)
      ++atEdge;
    else if (element->X1 > 560 * cMil && element->X1 < 680 * cMil)
      ++joined;
    else
      ADD_FAILURE() << "element at " << element->X1 << ", " << element->Y1;
  }
  EXPECT_EQ(whole, 1);
  EXPECT_GT(atEdge, 0);
  EXPECT_GT(joined, 0);
  EXPECT_TRUE(data->FErrorReportList->IsEmpty());
}

TEST_F(RigidFlexTest, AClippedHoleKeepsWhatItIs)
{
  auto data = Open(TwoLayerBoard());
  SetProfile(*data);
  TBoardOutlineObjectList holes;
  holes.Items(holes.AddHole(300 * cMil, 500 * cMil, 20 * cMil, true, htIdfPin))->PadDes = "1";
  // Unlike the first hole in plating, type and radius, so properties swapped between the two or
  // replaced by one default would show. They lie 300 mil apart and cannot merge.
  holes.Items(holes.AddHole(600 * cMil, 500 * cMil, 60 * cMil, false, htIdfMounting))->PadDes =
      "MH1";
  holes.AddHole(1500 * cMil, 500 * cMil, 20 * cMil, true, htIdfPin); // outside: dropped
  holes.ListName = "PlatedPinHoles";
  data->SendHolesToSpatialFilter(holes);
  ASSERT_EQ(holes.Count(), 2);
  for (const auto& hole : holes)
  {
    SCOPED_TRACE(hole->PadDes);
    EXPECT_EQ(hole->Element, etHole);
    // The designator tells the holes apart, so the test does not depend on the order in which they
    // come back.
    const bool pin = hole->PadDes == "1";
    EXPECT_TRUE(pin || hole->PadDes == "MH1");
    EXPECT_EQ(hole->Plated, pin);
    EXPECT_EQ(hole->IdfHoleType, pin ? htIdfPin : htIdfMounting);
    EXPECT_NEAR(hole->xc, (pin ? 300 : 600) * cMil, 1);
    EXPECT_NEAR(hole->Rad, (pin ? 20 : 60) * cMil, 1);
  }
}

TEST_F(RigidFlexTest, ShapesClippedToTheProfileKeepTheFirstListsProperties)
{
  auto data = Open(TwoLayerBoard());
  SetProfile(*data);
  TOutlineLists lists;
  auto square = std::make_shared<TBoardOutlineObjectList>();
  // Half inside the profile: 900 to 1100 mil.
  square->AddRectangleAsLines(900 * cMil, 100 * cMil, 1100 * cMil, 300 * cMil, 0);
  square->ListName = "TopPads";
  square->BodyHeight = 14000;
  lists.Add(square);
  // The list is changed in place: the square's right half, from 1000 to 1100 mil, is cut away,
  // while the name and body height set above must carry over to the result.
  ASSERT_TRUE(data->FilterShapesForRigidFlex(lists));
  ASSERT_EQ(lists.Count(), 1);
  EXPECT_EQ(lists.First()->ListName, "TopPads");
  EXPECT_DOUBLE_EQ(lists.First()->BodyHeight, 14000);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  lists.First()->GetTrueExtent(xl, yl, xh, yh);
  EXPECT_NEAR(xl, 900 * cMil, 1);
  EXPECT_NEAR(xh, 1000 * cMil, 1);
}

TEST_F(RigidFlexTest, WithoutProfileOrFactorNothingIsClipped)
{
  auto data = Open(TwoLayerBoard());
  TOutlineLists none;
  EXPECT_FALSE(data->FilterShapesForRigidFlex(none));
  for (const bool withProfile : {false, true})
  {
    SCOPED_TRACE(withProfile);
    // The profile is emptied on each pass because SetProfile appends its lines and does not clear
    // first.
    data->fMultiLayerObjectList->fPcbProfile->Clear();
    if (withProfile)
      SetProfile(*data);
    // Must follow SetProfile, which stores cSwFactor. Both passes run with a factor of 0, and the
    // second differs in having a profile.
    data->fTargetAppScaleFactor = 0; // with a profile: no factor yet
    TBoardOutlineObjectList holes;
    AddHoles(holes);
    data->SendHolesToSpatialFilter(holes);
    ASSERT_EQ(holes.Count(), 2);
    EXPECT_EQ(holes.Items(1)->Element, etHole);
    EXPECT_EQ(holes.ListName, "PlatedPinHoles");
  }
}

// The order matters: Rigid1 comes before Flex1 in the resulting stacks, and a component touching
// both gets the later one. NoStack names no sub-stack and Odd1 names an unknown one, so neither
// gives a board.
const std::string cRegions =
    Region("Rigid1", "Rigid", "[[1000, 1000], [2000, 1000], [2000, 2000], [1000, 2000]]") + "," +
    Region("NoStack", "", "[[5000, 5000], [5100, 5000], [5100, 5100]]") + "," +
    Region("Odd1", "Nope", "[[6000, 6000], [6100, 6000], [6100, 6100]]") + "," +
    Region("Flex1", "Flex", FlexPoints());

TEST_F(RigidFlexTest, OneStackUpListPerRegionWithItsNamesAndShape)
{
  auto data = Open(RigidFlexWith(cRegions));
  ASSERT_TRUE(data->fIsRigidFlexPcb);
  // Set before the shapes are populated, since the region's profile takes its body height from
  // this value. The rigid stack is left as read, to show the fallback height.
  data->fStacks->GetStackByName("Flex")->fBoardThickessForExtrusion = 123456;
  data->PopulateRigidFlexBoardShapes();
  const auto& stacks = *data->fRigidFlexBoardStacks;
  ASSERT_EQ(stacks.Count(), 2);
  const auto& rigid = *stacks.Items(0);
  const auto& flex = *stacks.Items(1);
  // Each region must carry the records of its own sub-stack. The comparison of the two counts
  // below keeps these checks from passing if both regions were given the same stack.
  EXPECT_EQ(rigid.Count(), data->fStacks->GetStackByName("Rigid")->Count());
  EXPECT_EQ(flex.Count(), data->fStacks->GetStackByName("Flex")->Count());
  EXPECT_LT(flex.Count(), rigid.Count());

  const auto& profile = *flex.fPcbProfile;
  EXPECT_EQ(profile.ListName, "Flex1");
  EXPECT_EQ(profile.LayerName, "Flex");
  EXPECT_DOUBLE_EQ(profile.BodyHeight, 123456);
  EXPECT_DOUBLE_EQ(rigid.fPcbProfile->BodyHeight, 100000); // no thickness: 10 mil
  EXPECT_DOUBLE_EQ(profile.offset, 0);
  EXPECT_EQ(profile.Colour, cBoardColour);
  EXPECT_TRUE(profile.ReverseExtrudeDir);
  EXPECT_EQ(profile.RigidFlexPartName, "D:\\Job\\Flex1.SldAsm");
  EXPECT_EQ(flex.fMultiLayerPartAssemblyName, "D:\\Job\\Flex1_BoardOutline.SldAsm");
  EXPECT_EQ(flex.fRigidFlexAssemblyName, "Flex1_Assembly.SldAsm");
  // Part names are built from the board part's path without its extension, the region name, the
  // feature name and "SubPart".
  for (const auto& record : flex)
    EXPECT_EQ(record->fLayerPartName,
              "D:\\Job\\Rev1.2Flex1" + record->fLayerObjectFeatureName + "SubPart.SldPrt");
  // The gap of 3000 closes in the second stage.
  EXPECT_EQ(profile.Count(), 4);
  // IndexOf gives a negative number for a row that is absent. The smaller stage reports failure
  // for Flex1 and the medium one does not, which places the closing in the medium stage; Rigid1
  // has no gap and reports nothing.
  EXPECT_TRUE(data->FStatusReportList->IndexOf("Failed to close smaller gaps for : Flex1") >= 0);
  EXPECT_LT(data->FStatusReportList->IndexOf("Failed to close medium gaps for : Flex1"), 0);
  EXPECT_LT(data->FStatusReportList->IndexOf("Failed to close smaller gaps for : Rigid1"), 0);
  // A region on a stack the master stack does not hold adds nothing and is reported.
  EXPECT_EQ(data->FErrorReportList->IndexOf("No sub-stack Nope for board region Odd1"), 0);
  // Just one error row: the region without a stack name is passed over silently, unlike the one
  // with an unknown name.
  EXPECT_EQ(data->FErrorReportList->Count(), 1);
}

TEST_F(RigidFlexTest, ARigidSubStackReadWithoutLayersLeavesItsRegionsOutWithARow)
{
  // The rigid sub-stack of two copper layers beside the flex one: read in the four-layer form
  // only, it gives no layers, and its regions no board.
  std::string Board = RigidFlexWith(cRegions);
  const std::string Mids = R"(
    {"layer": "Mid1", "copper": 0.7, "dielectric": "Dielectric2"},
    {"layer": "Mid2", "copper": 0.7, "dielectric": "Dielectric3"},)";
  // The fragment must match the board text character for character, spaces and line breaks
  // included. Stopping here matters because erase would throw on a position of npos.
  ASSERT_NE(Board.find(Mids), std::string::npos);
  Board.erase(Board.find(Mids), Mids.size());
  auto data = Open(Board);
  ASSERT_TRUE(data->fIsRigidFlexPcb);
  // The sub-stack exists but holds no records, a different case from Odd1, whose stack is not
  // found at all.
  ASSERT_EQ(data->fStacks->GetStackByName("Rigid")->Count(), 0);
  data->PopulateRigidFlexBoardShapes();
  const auto& stacks = *data->fRigidFlexBoardStacks;
  // With Rigid1 left out, Flex1 moves up to index 0.
  ASSERT_EQ(stacks.Count(), 1);
  EXPECT_EQ(stacks.Items(0)->fPcbProfile->ListName, "Flex1");
  EXPECT_GE(data->FErrorReportList->IndexOf(
                "No layers read from sub-stack Rigid for board region Rigid1 : a rigid sub-stack "
                "beside a flex one is read with 4 copper layers"),
            0);
}

TEST_F(RigidFlexTest, ComponentsTakeTheLastRegionTheyTouch)
{
  auto data = Open(RigidFlexWith(cRegions));
  data->PopulateRigidFlexBoardShapes();
  struct TCase
  {
    std::string Des;
    double X, Y;
    std::string Region;
  };
  // Each outline reaches 40 mil to either side of its placement. U1 at x = 2000 covers 1960 to
  // 2040 and so lies on both Rigid1, which ends at 2000, and Flex1, which starts there. U5 is near
  // Rigid1's corner but far above Flex1, whose top is at y = 1200. U4 touches neither and keeps an
  // empty region.
  const TCase cases[] = {{"U1", 2000, 1100, "Flex1"}, // on both: the later region
                         {"U2", 1500, 1500, "Rigid1"},
                         {"U3", 2500, 1100, "Flex1"},
                         {"U4", 4000, 4000, ""},
                         {"U5", 1950, 1950, "Rigid1"}};
  for (const auto& c : cases)
  {
    auto record =
        TIdfPartPlacementObject::Create(c.Des, "SQ", "", c.X * cMil, c.Y * cMil, 45, true);
    record->FOutlineList() = std::make_shared<TBoardOutlineObjectList>();
    // The outline is drawn round (0, 0), relative to the component's placement and not to the
    // board.
    record->FOutlineList()->AddRectangleAsLines(-40 * cMil, -40 * cMil, 40 * cMil, 40 * cMil, 0);
    data->FPartPlacementList->Add(record);
  }
  // A record without an outline is left alone.
  data->FPartPlacementList->Add(TIdfPartPlacementObject::Create("U6", "", "", 0, 0, 0, true));
  // The factor is 1 because regions and placements are both in host units here.
  data->AssignComponentsToRigidFlexBoards(1);
  for (int i = 0; i < 5; ++i)
  {
    SCOPED_TRACE(cases[i].Des);
    EXPECT_EQ(data->FPartPlacementList->GetPartRecord(i)->Extra().fBoardRegion, cases[i].Region);
  }
  EXPECT_EQ(data->FPartPlacementList->GetPartRecord(5)->Extra().fBoardRegion, "");
}

TEST_F(RigidFlexTest, RegionsInMetresAreAssignedWithTheBackFactor)
{
  auto data = Open(RigidFlexWith(cRegions));
  data->PopulateRigidFlexBoardShapes();
  // Scales the region profiles to metres after they were built in host units. The placement and
  // its outline below are scaled by the same factor, so the geometry is that of U3 above.
  for (const auto& stack : *data->fRigidFlexBoardStacks)
    stack->fPcbProfile->ApplyFactor(cSwFactor);
  auto record = TIdfPartPlacementObject::Create("U1", "SQ", "", 2500 * cMil * cSwFactor,
                                                1100 * cMil * cSwFactor, 0, true);
  record->FOutlineList() = std::make_shared<TBoardOutlineObjectList>();
  record->FOutlineList()->AddRectangleAsLines(-40 * cMil * cSwFactor, -40 * cMil * cSwFactor,
                                              40 * cMil * cSwFactor, 40 * cMil * cSwFactor, 0);
  data->FPartPlacementList->Add(record);
  // The argument turns metres back into host units, hence the reciprocal of cSwFactor.
  data->AssignComponentsToRigidFlexBoards(1 / cSwFactor);
  EXPECT_EQ(data->FPartPlacementList->GetPartRecord(0)->Extra().fBoardRegion, "Flex1");
}

} // namespace

// Tests of feature outlines by outlining action: the action data table, the side actions and the
// update actions; a stack-up record's feature with its properties; the clipping route over tracks,
// regions, texts and the selection; a text layer's shapes handed on packed; the top-and-bottom list
// and the holes of a feature.
#include "board3d/MultiLayerObjectList.h"
#include "board3d/Pcb3dData.h"
#include "geometry/PackedShape.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Host units per mil. Boards are written in mil and results come back in these units, so
// expectations are multiplied by this, for example 95 * cMil = 950000.
constexpr double cMil = 10000;
// 14000 host units are 1.4 mil and the 620000 below are 62 mil. The action table hands these two
// back as extrusion height and bottom-side offset.
constexpr double cCopper = 14000;
constexpr double cBoardThickness = 620000;
constexpr TColor cCopperColour = 0x0080FF;
constexpr TColor cOverlayColour = 0xFFFFFF;

/// A board (mil, origin 1000, 1000) holding aObjects, named "D:\Job\<aName>.PcbDoc".
std::string Board(const std::string& aObjects, const std::string& aName = "Feat")
{
  // Raw strings reach the JSON parser untouched, so the doubled backslashes here are JSON escapes
  // that become single ones in the parsed file name.
  return R"({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\)" + aName +
         R"(.PcbDoc", "origin": {"x": 1000, "y": 1000}, "objects": [)" + aObjects + "]}";
}

// Coordinates are absolute mil, while most results are relative to the origin at (1000, 1000). The
// width is fixed at 10 mil, so an outline reaches 5 mil beyond the ends: a track from x 1100 to
// 1300 comes out as 95 to 305.
std::string Track(double x1, double y1, double x2, double y2, const std::string& aLayer = "Top",
                  bool aSelected = false)
{
  return R"({"kind": "track", "layer": ")" + aLayer + R"(", "x1": )" + std::to_string(x1) +
         R"(, "y1": )" + std::to_string(y1) + R"(, "x2": )" + std::to_string(x2) + R"(, "y2": )" +
         std::to_string(y2) + R"(, "width": 10)" + (aSelected ? R"(, "selected": true})" : "}");
}

/// A square region of side 100 mil at (x, y) of the kind.
std::string Region(double x, double y, const std::string& aKind)
{
  // Formats one point as a JSON array. The four corners run counter-clockwise from the lower left
  // and the first is not repeated at the end.
  const auto p = [](double a, double b)
  { return "[" + std::to_string(a) + ", " + std::to_string(b) + "]"; };
  return R"({"kind": "region", "layer": "Top", "regionKind": ")" + aKind + R"(", "points": [)" +
         p(x, y) + ", " + p(x + 100, y) + ", " + p(x + 100, y + 100) + ", " + p(x, y + 100) + "]}";
}

/// A solid GND pour whose one piece is the square region of side 100 mil at (x, y).
std::string Pour(double x, double y)
{
  // The square is written twice in two notations: as vertex objects for the pour's own outline,
  // and as point arrays for the poured piece inside it.
  const auto p = [](double a, double b)
  { return "[" + std::to_string(a) + ", " + std::to_string(b) + "]"; };
  const auto s = [](double a, double b)
  {
    return R"({"kind": "line", "x": )" + std::to_string(a) + R"(, "y": )" + std::to_string(b) + "}";
  };
  return R"({"kind": "polygon", "layer": "Top", "net": "GND", "hatchStyle": "solid", "segments": [)" +
         s(x, y) + ", " + s(x + 100, y) + ", " + s(x + 100, y + 100) + ", " + s(x, y + 100) +
         R"(], "pieces": [{"kind": "region", "layer": "Top", "net": "GND", "points": [)" + p(x, y) +
         ", " + p(x + 100, y) + ", " + p(x + 100, y + 100) + ", " + p(x, y + 100) + "]}]}";
}

// Shared set-up for the tests below. Open must come first, because it creates Data and fills in
// what the other helpers read. Clip then runs the clipping route directly, while tests of stack-up
// records call GetOutlineListsFromVedidi on the record Open added.
class FeatureOutlinesTest : public TGlobalStateTest
{
protected:
  // Builds a new Data each time, so flags set on it and errors reported to it by an earlier Open
  // in the same test are gone. Tests that open several boards in a loop pass a different name for
  // each one.
  void Open(const std::string& aObjects, const std::string& aName = "Feat")
  {
    // The project takes the board's base name and folder and is added before the board is opened.
    Sim.addProject("D:\\Job\\" + aName + ".PrjPcb");
    SimBoard = OpenBoardText(Sim, Board(aObjects, aName));
    Data = std::make_unique<TCommonPcb3DFormAdV8>();
    Data->FReg = GlobalReg;
    Data->fCopperThickessInPcbUnits = cCopper;
    Data->fBoardThicknessInPcbUnits = cBoardThickness;
    Data->fCopperColour = cCopperColour;
    Data->fOverlayColour = cOverlayColour;
    Data->fUsePolygonClipping = true;
    // One host unit is half a target unit. The rigid-flex profile and the extra height of pads
    // depend on this factor, so their expected values carry a 0.5.
    Data->fTargetAppScaleFactor = 0.5;
    // One core: copper on top, none below.
    auto record = std::make_shared<TMultiLayerObject>();
    // This name becomes the prefix of list names made from the record, as in "Core1TopTracks".
    record->fLayerObjectFeatureName = "Core1";
    record->fUpperLayer = TopLayerV7();
    record->fUpperLayerName = "Top Layer";
    record->fUpperLayerHasConductor = true;
    // Used as the body height just as it stands, without the scale factor: a track feature of this
    // record is expected to be 1.4 high, not 0.7 or 14000.
    record->fUpperLayerThickness = 1.4;
    record->fLowerLayer = BottomLayerV7();
    record->fLowerLayerName = "Bottom Layer";
    // Makes requests for the lower side of record 0 fail, even when the board has objects on the
    // bottom layer.
    record->fLowerLayerHasConductor = false;
    // Clearing first makes the record below index 0, the index the tests pass.
    Data->fMultiLayerObjectList->Clear();
    Data->fMultiLayerObjectList->Add(record);
  }
  /// The clipping route of the tracks (or another) feature on the top layer, origin-relative.
  bool Clip(TOutlineLists& aShapes, TOutliningAction aAction = olTRACKS,
            TV7_Layer aLayer = TopLayerV7())
  {
    // The three flags are fixed, also for calls that name the bottom or overlay layer, so aLayer
    // is what chooses the objects here.
    return Data->GetOutlineListsUsingPolygonClipper(aAction, true, false, true, aShapes, aLayer);
  }
  // Counts exact matches of the tag. Region contours and text shapes carry one, whereas the merged
  // outline of tracks is expected to have an empty one.
  static int CountTagged(const TOutlineLists& aLists, const std::string& aTag)
  {
    int n = 0;
    for (const auto& list : aLists)
      n += list->AttributeName == aTag ? 1 : 0;
    return n;
  }
  // Returns a copy, so a test can keep the messages of one run, clear the report and compare them
  // with those of the next.
  std::vector<std::string> Errors() const
  {
    return std::vector<std::string>(Data->FErrorReportList->begin(), Data->FErrorReportList->end());
  }
  std::shared_ptr<TSimBoard> SimBoard;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
};

// The action argument goes in side-specific and comes out generic, with the side moved into the
// top flag: olBOTTOMPADS becomes olPADS with top false. The other arguments are filled from the
// same table row.
TEST_F(FeatureOutlinesTest, ActionDataTable)
{
  Open("");
  struct TRow
  {
    TOutliningAction Action;
    std::string Name;
    int Layer; // classic number; 0: left as it was
    bool Top;
    double Thickness, Offset;
    std::string MpId;
    TColor Colour;
    // The generic action expected in the same variable after the call.
    TOutliningAction Becomes;
  };
  // Ink is 2000 units higher than copper: 14000 + 2000 = 16000.
  const double overlay = cCopper + 2000;
  const std::vector<TRow> rows{
      {olTOPPADS, "TopPads", 1, true, cCopper, 0, "CopperColour", cCopperColour, olPADS},
      {olBOTTOMPADS, "BottomPads", 32, false, cCopper, cBoardThickness, "CopperColour",
       cCopperColour, olPADS},
      {olVIAS, "ViaPads", 1, true, cCopper, 0, "CopperColour", cCopperColour, olVIAS},
      {olTOPVIAS, "TopViaPads", 1, true, cCopper, 0, "CopperColour", cCopperColour, olVIAS},
      {olBOTTOMVIAS, "BottomViaPads", 32, false, cCopper, cBoardThickness, "CopperColour",
       cCopperColour, olVIAS},
      {olTOPTRACKS, "TopTracks", 1, true, cCopper, 0, "CopperColour", cCopperColour, olTRACKS},
      {olBOTTOMTRACKS, "BottomTracks", 32, false, cCopper, cBoardThickness, "CopperColour",
       cCopperColour, olTRACKS},
      {olTOPOVERLAY, "TopOverlay", 33, true, overlay, 0, "SilkScreenColour", cOverlayColour,
       olOVERLAYS},
      {olBOTTOMOVERLAY, "BottomOverlay", 34, false, overlay, cBoardThickness, "SilkScreenColour",
       cOverlayColour, olOVERLAYS},
      {olTOPOVERLAYTEXT, "TopOverlayText", 33, true, overlay, 0, "SilkScreenColour", cOverlayColour,
       olOVERLAYTEXT},
      {olBOTTOMOVERLAYTEXT, "BottomOverlayText", 34, false, overlay, cBoardThickness,
       "SilkScreenColour", cOverlayColour, olOVERLAYTEXT},
      {olTOPPOLYGONS, "TopPolygons", 1, true, cCopper, 0, "CopperColour", cCopperColour,
       olPOLYGONS},
      {olBOTTOMPOLYGONS, "BottomPolygons", 32, false, cCopper, cBoardThickness, "CopperColour",
       cCopperColour, olPOLYGONS},
      {olTOPASSEMBLYDATA, "TopAssemblyData", 0, true, overlay, 0, "SilkScreenColour",
       cOverlayColour, olASSEMBLYDATA},
      {olBOTTOMASSEMBLYDATA, "BottomAssemblyData", 0, false, overlay, cBoardThickness,
       "SilkScreenColour", cOverlayColour, olASSEMBLYDATA},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Name);
    TOutliningAction action = row.Action;
    // Top goes in as the opposite of what is expected, so it must be written to pass. The
    // direction goes in as row.Top and comes back false for top actions, true for bottom ones;
    // olVIAS differs from olTOPVIAS in that its direction is true although its side is top.
    bool top = !row.Top, dir = row.Top;
    // A marker no row expects as a real layer. The two assembly actions have no layer of their
    // own, so for them it must still be 999 afterwards.
    TV7_Layer layer = 999;
    std::string name, mpId;
    double thickness = -1, offset = -1;
    TColor colour = 0;
    Data->GetDataFromOutliningAction(action, top, dir, layer, name, mpId, thickness, offset,
                                     colour);
    EXPECT_EQ(action, row.Becomes);
    EXPECT_EQ(name, row.Name);
    EXPECT_EQ(layer, row.Layer ? V6LayerToV7Layer(row.Layer) : 999u);
    EXPECT_EQ(top, row.Top);
    EXPECT_EQ(dir, !row.Top || row.Action == olVIAS);
    EXPECT_DOUBLE_EQ(thickness, row.Thickness);
    EXPECT_DOUBLE_EQ(offset, row.Offset);
    EXPECT_EQ(mpId, row.MpId);
    EXPECT_EQ(colour, row.Colour);
  }
  // Generic and other actions leave every argument as it was.
  for (const TOutliningAction other : {olPADS, olTRACKS, olPLANES, olTOPPLANES, olNONE})
  {
    TOutliningAction action = other;
    bool top = false, dir = false;
    TV7_Layer layer = 7;
    std::string name = "n", mpId = "m";
    double thickness = 1, offset = 2;
    TColor colour = 3;
    Data->GetDataFromOutliningAction(action, top, dir, layer, name, mpId, thickness, offset,
                                     colour);
    EXPECT_EQ(action, other);
    // Joining the two strings checks both at once: "n" and "m" must each have been left alone.
    EXPECT_EQ(name + mpId, "nm");
    EXPECT_EQ(layer, 7u);
    EXPECT_FALSE(top);
    // The seeds 1, 2 and 3 add up to 6, so one comparison covers all three values.
    EXPECT_EQ(thickness + offset + colour, 6);
  }
}

// Covers two static mappings: a generic action plus a side to the side-specific action, and an
// update action to a generic action plus a side.
TEST_F(FeatureOutlinesTest, SideAndUpdateActions)
{
  using A = TCommonPcb3DFormAdV8;
  const std::vector<std::pair<TOutliningAction, TOutliningAction>> sides{
      {olPADS, olTOPPADS},
      {olVIAS, olTOPVIAS},
      {olTRACKS, olTOPTRACKS},
      {olOVERLAYS, olTOPOVERLAY},
      {olOVERLAYTEXT, olTOPOVERLAYTEXT},
      {olPOLYGONS, olTOPPOLYGONS},
      {olPLANES, olTOPPLANES}};
  for (const auto& [generic, top] : sides)
  {
    EXPECT_EQ(A::ActionForSide(generic, true), top);
    // Relies on the order of the enumeration: for each pair in the table, the bottom action must
    // directly follow its top action. Inserting an enumerator between the two breaks this.
    EXPECT_EQ(A::ActionForSide(generic, false), static_cast<TOutliningAction>(top + 1));
  }
  // Actions outside the table come back unchanged. That includes one that already names a side:
  // olTOPPADS stays top even when the bottom is asked for.
  for (const TOutliningAction other : {olALLSELECTED, olTOPPADS, olASSEMBLYDATA, olNONE})
    EXPECT_EQ(A::ActionForSide(other, false), other);

  using namespace FeatureUpdate;
  struct TCase
  {
    TUpdateAction Update;
    TOutliningAction Action;
    bool Top;
  };
  // Vias have a single update action, which counts as top. Updates that name no single feature,
  // such as the board outline, give olNONE with top true.
  const std::vector<TCase> cases{{uaOUTLINETOPPADS, olPADS, true},
                                 {uaOUTLINEBOTTOMPADS, olPADS, false},
                                 {uaOUTLINEVIAS, olVIAS, true},
                                 {uaOUTLINETOPTRACKS, olTRACKS, true},
                                 {uaOUTLINEBOTTOMTRACKS, olTRACKS, false},
                                 {uaOUTLINETOPPOLYGONS, olPOLYGONS, true},
                                 {uaOUTLINEBOTTOMPOLYGONS, olPOLYGONS, false},
                                 {uaOUTLINETOPPLANES, olPLANES, true},
                                 {uaOUTLINEBOTTOMPLANES, olPLANES, false},
                                 {uaOUTLINETOPSILKSCREEN, olOVERLAYS, true},
                                 {uaOUTLINEBOTTOMSILKSCREEN, olOVERLAYS, false},
                                 {uaOUTLINETOPSILKTEXT, olOVERLAYTEXT, true},
                                 {uaOUTLINEBOTTOMSILKTEXT, olOVERLAYTEXT, false},
                                 {uaBOARDOUTLINE, olNONE, true},
                                 {uaANYPCBFEATURE, olNONE, true},
                                 {uaNOACTION, olNONE, true}};
  for (const auto& c : cases)
  {
    // The seeds differ from the expected olNONE and from the expected side, so the cases without a
    // feature must write both results too.
    TOutliningAction action = olPADS;
    bool top = !c.Top;
    A::UpdateActionToAction(c.Update, action, top);
    EXPECT_EQ(action, c.Action) << c.Update;
    EXPECT_EQ(top, c.Top) << c.Update;
  }
}

// The board does have a bottom track, so the refusal comes from the record's missing lower
// conductor and not from an empty layer.
TEST_F(FeatureOutlinesTest, RecordSideWithoutConductorGivesFalseAndLeavesTheList)
{
  Open(Track(1100, 1100, 1300, 1100, "Bottom"));
  TOutlineLists lists;
  // A list already in the caller's collection shows that a refused request neither clears nor adds
  // to it.
  auto sentinel = std::make_shared<TBoardOutlineObjectList>();
  sentinel->ListName = "Earlier";
  lists.Add(sentinel);
  for (const TOutliningAction action : {olPADS, olTRACKS, olOVERLAYS, olPOLYGONS, olPLANES})
  {
    EXPECT_FALSE(Data->GetOutlineListsFromVedidi(0, action, false, false, true, lists));
    ASSERT_EQ(lists.Count(), 1);
    EXPECT_EQ(lists.First()->ListName, "Earlier");
  }
}

// Three features of one record are read in turn, since tracks, pads and silkscreen differ in name,
// height, colour and merging.
TEST_F(FeatureOutlinesTest, FirstListTakesTheFeatureProperties)
{
  Open(
      Track(1100, 1100, 1300, 1100) + "," + Track(1100, 1500, 1300, 1500) + "," +
      Track(1100, 1800, 1300, 1800, "TopOverlay") + "," +
      R"({"kind": "pad", "layer": "Top", "name": "1", "x": 1500, "y": 1500, "xSize": 50, "ySize": 50, "shape": "rectangle"})");
  // With this setting on, the copper feature is expected to have MergeExtrusion set, while the
  // silkscreen below must still have it off.
  GlobalReg->SetBooleanInRegistry("MergeCopperFeatures", true);
  Data->FMultiLayerMode = true;

  TOutlineLists tracks;
  ASSERT_TRUE(Data->GetOutlineListsFromVedidi(0, olTRACKS, true, false, true, tracks));
  // The two copper tracks lie 400 mil apart, so they stay separate shapes. The overlay track and
  // the pad are not counted among the tracks.
  ASSERT_EQ(tracks.Count(), 2);
  const auto& first = *tracks.First();
  EXPECT_EQ(first.ListName, "Core1TopTracks");
  EXPECT_EQ(first.AttributeName, "Core1TopTracks_Attribute");
  EXPECT_EQ(first.ParameterValue, "Tracks");
  EXPECT_EQ(first.LayerName, "Top Layer");
  EXPECT_TRUE(first.Top);
  EXPECT_TRUE(first.MergeExtrusion);
  // The height comes from the record's layer thickness. The direct clipping route gives the
  // board-wide cCopper instead, as the overlapping-tracks test shows.
  EXPECT_DOUBLE_EQ(first.BodyHeight, 1.4);
  EXPECT_DOUBLE_EQ(first.offset, 0);
  EXPECT_FALSE(first.ReverseExtrudeDir);
  EXPECT_EQ(first.Colour, cCopperColour);
  // Only the first list is a feature; the second keeps what the clipper gave it.
  EXPECT_NE(tracks.Items(1)->AttributeName, first.AttributeName);
  EXPECT_NE(tracks.Items(1)->ListName, first.ListName);

  TOutlineLists pads;
  ASSERT_TRUE(Data->GetOutlineListsFromVedidi(0, olPADS, true, false, true, pads));
  EXPECT_EQ(pads.First()->ListName, "Core1TopPads");
  // Pads stand 1000 host units higher than the record's copper, and only that addition is scaled:
  // 1.4 + 500 = 501.4.
  EXPECT_DOUBLE_EQ(pads.First()->BodyHeight, 1.4 + 1000 * 0.5);

  // Silkscreen reads the top overlay, not the record's copper layer.
  TOutlineLists silk;
  ASSERT_TRUE(Data->GetOutlineListsFromVedidi(0, olOVERLAYS, true, false, true, silk));
  ASSERT_EQ(silk.Count(), 1);
  EXPECT_EQ(silk.First()->ListName, "TopSilkScreen");
  // Ink is one and a half times the record's thickness, 2.1 here, and its name has no "Core1"
  // prefix.
  EXPECT_DOUBLE_EQ(silk.First()->BodyHeight, 1.4 * 1.5);
  EXPECT_EQ(silk.First()->Colour, cOverlayColour);
  EXPECT_FALSE(silk.First()->MergeExtrusion);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  silk.First()->GetTrueExtent(xl, yl, xh, yh);
  EXPECT_NEAR(yl, 795 * cMil, 1000); // about the overlay track at 800 mil from the origin
  EXPECT_NEAR(yh, 805 * cMil, 1000);
}

// The 200 mil long track runs past the profile's right edge, so the feature must be cut there
// while its left end keeps its round cap.
TEST_F(FeatureOutlinesTest, RigidFlexBoardCutsTheFeatureToItsProfile)
{
  Open(Track(1100, 1100, 1300, 1100));
  Data->fIsRigidFlexPcb = true;
  // The profile, in the target's units (half the host's here), ends at 200 mil from the origin.
  auto& profile = *Data->fMultiLayerObjectList->fPcbProfile;
  // 200 mil is 2000000 host units, so the profile is 1000000 target units wide. Comparing it with
  // the shapes unscaled would put the cut at 100 mil.
  const double e = 200 * cMil * 0.5;
  // The four lines form a closed square, each starting where the one before ends.
  profile.AddLine(0, 0, e, 0);
  profile.AddLine(e, 0, e, e);
  profile.AddLine(e, e, 0, e);
  profile.AddLine(0, e, 0, 0);
  TOutlineLists lists;
  ASSERT_TRUE(Data->GetOutlineListsFromVedidi(0, olTRACKS, true, false, true, lists));
  ASSERT_EQ(lists.Count(), 1);
  EXPECT_EQ(lists.First()->ListName, "BoardOutlineTopTracks");
  double xl = 0, yl = 0, xh = 0, yh = 0;
  lists.First()->GetTrueExtent(xl, yl, xh, yh);
  // The left end is untouched at 100 - 5 = 95 mil. The right end would be at 305 but stops at the
  // profile's 200, and the result is back in host units.
  EXPECT_NEAR(xl, 95 * cMil, 1000);
  EXPECT_NEAR(xh, 200 * cMil, 1000);
}

// A horizontal and a vertical track cross at (200, 100) relative to the origin, so the union must
// be one outline and not two.
TEST_F(FeatureOutlinesTest, OverlappingTracksUniteIntoOneClosedShape)
{
  Open(Track(1100, 1100, 1300, 1100) + "," + Track(1200, 1000, 1200, 1200));
  TOutlineLists shapes;
  ASSERT_TRUE(Clip(shapes));
  ASSERT_EQ(shapes.Count(), 1);
  const auto& shape = *shapes.First();
  EXPECT_EQ(shape.ListName, "TopTracks");
  EXPECT_DOUBLE_EQ(shape.BodyHeight, cCopper);
  EXPECT_EQ(shape.Colour, cCopperColour);
  EXPECT_FALSE(shape.ReverseExtrudeDir);
  // The shape is reached through a const reference and MakeShape works on the list it is called
  // on, so the check runs on a copy.
  TBoardOutlineObjectList copy;
  copy.AddDataFromList(shape);
  // With a tolerance of 0 the lines and arcs must join exactly, with no gap left to bridge.
  EXPECT_TRUE(copy.MakeShape(0));
  double xl = 0, yl = 0, xh = 0, yh = 0;
  shape.GetTrueExtent(xl, yl, xh, yh);
  EXPECT_NEAR(xl, 95 * cMil, 1000); // origin-relative, half a track width beyond the ends
  EXPECT_NEAR(xh, 305 * cMil, 1000);
  // The vertical track starts on the origin's own height, so its round end reaches below zero.
  // Negative coordinates are valid results.
  EXPECT_NEAR(yl, -5 * cMil, 1000);
  EXPECT_NEAR(yh, 205 * cMil, 1000);
  EXPECT_TRUE(Errors().empty()) << Data->FErrorReportList->Text();
}

TEST_F(FeatureOutlinesTest, RegionsOfTheTracksFeature)
{
  // A pour piece and a pour cut-out are no part of the tracks; a named region and a copper
  // region are, each passed through as its own contour, not merged with the track over it.
  Open(Pour(2000, 2000) + "," + Region(1500, 1500, "cutout") + "," +
       Region(1700, 1700, "namedRegion") + "," + Region(1100, 1000, "copper") + "," +
       Track(1000, 1050, 1300, 1050));
  TOutlineLists shapes;
  ASSERT_TRUE(Clip(shapes));
  // Of five objects three remain: the track, the named region and the copper region.
  ASSERT_EQ(shapes.Count(), 3);
  EXPECT_EQ(shapes.Items(0)->AttributeName, ""); // the track comes first
  EXPECT_EQ(CountTagged(shapes, "VedidiPolygonShapeId"), 2);
  std::vector<double> lefts;
  // Starts at 1 to skip the merged track, which has no region tag.
  for (int i = 1; i < 3; ++i)
  {
    double xl = 0, yl = 0, xh = 0, yh = 0;
    shapes.Items(i)->GetTrueExtent(xl, yl, xh, yh);
    lefts.push_back(xl / cMil);
  }
  // The regions keep the order of the board file, 1700 before 1100, and the exact comparison shows
  // that their left edges were not moved by clipping.
  EXPECT_EQ(lefts, (std::vector<double>{700, 100}));

  // A flex stack-up leaves the regions out when nothing is selected.
  Data->fMultiLayerObjectList->fIsFlex = true;
  TOutlineLists flex;
  ASSERT_TRUE(Clip(flex));
  EXPECT_EQ(flex.Count(), 1);
  EXPECT_EQ(CountTagged(flex, "VedidiPolygonShapeId"), 0);
}

// The outer boundary and the hole arrive as two separate lists with the same tag, so a reader has
// to tell them apart by geometry, not by name.
TEST_F(FeatureOutlinesTest, RegionWithAHoleGivesOneListPerContour)
{
  Open(
      R"({"kind": "region", "layer": "Top", "points": [[1000, 1000], [1400, 1000], [1400, 1400], [1000, 1400]],
   "holes": [[[1100, 1100], [1200, 1100], [1200, 1200], [1100, 1200]]]})");
  TOutlineLists shapes;
  ASSERT_TRUE(Clip(shapes));
  ASSERT_EQ(shapes.Count(), 2);
  EXPECT_EQ(CountTagged(shapes, "VedidiPolygonShapeId"), 2);
}

// One selected track restricts the whole feature, regions included: the other track and the
// unselected region both drop out.
TEST_F(FeatureOutlinesTest, WithATrackSelectedOnlySelectedObjectsCount)
{
  Open(Track(1100, 1100, 1300, 1100) + "," + Track(1100, 1500, 1300, 1500, "Top", true) + "," +
       Region(1700, 1700, "copper"));
  TOutlineLists shapes;
  ASSERT_TRUE(Clip(shapes));
  ASSERT_EQ(shapes.Count(), 1);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  shapes.First()->GetTrueExtent(xl, yl, xh, yh);
  // Identifies the survivor: the selected track lies at 1500 - 1000 = 500 mil, less half its
  // width.
  EXPECT_NEAR(yl, 495 * cMil, 1000);
}

// Each step of 0.09 mil is 900 units, below the 1000 under which the clean-up drops lines. The gap
// of 2700 is then wider than the 2000 it may close, so the contour stays open.
TEST_F(FeatureOutlinesTest, PassedThroughContourThatOpensIsKeptAndReported)
{
  // The region's lower edge ends in three 900-unit steps; dropping them opens a gap of 2700.
  Open(
      Track(2000, 2000, 2100, 2000) + "," +
      R"({"kind": "region", "layer": "Top", "points": [[1000, 1000], [1099.73, 1000], [1099.82, 1000],
   [1099.91, 1000], [1100, 1000], [1100, 1100], [1000, 1100]]})");
  TOutlineLists shapes;
  ASSERT_TRUE(Clip(shapes));
  // The track takes index 0, which makes the region the shape reported as index 1.
  ASSERT_EQ(shapes.Count(), 2);
  EXPECT_FALSE(shapes.Items(1)->IsEmpty());
  // The failure is reported by list name and index but does not fail the call: the open contour is
  // still handed on.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Close Shape failure : " + shapes.Items(1)->ListName + " | index : 1"}));
}

TEST_F(FeatureOutlinesTest, CopperTextWhoseOutlinePassesNearItsStartCloses)
{
  // Texts stroked by the host's font whose outlines have notches, where round stroke ends cross,
  // with corners closer than the closing tolerance to the outline's start: after a track, they
  // are closed again like the rest, and close.
  struct TRow
  {
    const char* Text;
    const char* Place;
    // The number of outlines expected from the text alone. The track adds one, so "T8" gives 1 + 3
    // = 4 shapes in all.
    int Shapes;
  };
  const TRow Rows[] = {
      {"T8", R"("x": 1400, "y": 2920, "size": 23, "width": 8)", 3},
      {"T0", R"("x": 2200, "y": 3320, "size": 44, "width": 4, "rotation": 270.0)", 4},
  };
  for (const TRow& Row : Rows)
  {
    SCOPED_TRACE(Row.Text);
    Open(Track(1100, 1100, 1300, 1100) + R"(, {"kind": "text", "layer": "Top", "text": ")" +
             Row.Text + R"(", )" + Row.Place + "}",
         std::string("Text") + Row.Text);
    TOutlineLists shapes;
    ASSERT_TRUE(Clip(shapes));
    ASSERT_EQ(shapes.Count(), 1 + Row.Shapes);
    EXPECT_EQ(CountTagged(shapes, "VedidiStrokeFontShapeId"), Row.Shapes);
    for (const auto& shape : shapes)
    {
      TBoardOutlineObjectList copy;
      copy.AddDataFromList(*shape);
      // Checked shape by shape, the track's included, so one outline that fails to close is named
      // by its row in the trace.
      EXPECT_TRUE(copy.MakeShapeOfLoop(0)) << "closed";
    }
    EXPECT_TRUE(Errors().empty()) << Data->FErrorReportList->Text();
  }
}

// The text is the board's one object, so leaving it out makes the whole call return false with no
// shapes.
TEST_F(FeatureOutlinesTest, CopperTextBySketchTextSetting)
{
  Open(
      R"({"kind": "text", "layer": "Top", "text": "A", "x": 1500, "y": 1500, "size": 50, "width": 5,
   "strokes": [[1500, 1500, 1520, 1540], [1520, 1540, 1540, 1500]]})");
  Data->fUseSketchText = true;
  TOutlineLists sketch;
  EXPECT_FALSE(Clip(sketch));
  EXPECT_TRUE(sketch.IsEmpty());

  Data->fUseSketchText = false;
  TOutlineLists stroke;
  ASSERT_TRUE(Clip(stroke));
  // The two strokes meet at the apex (1520, 1540), so they unite into a single outline.
  ASSERT_EQ(stroke.Count(), 1);
  EXPECT_EQ(stroke.First()->AttributeName, "VedidiStrokeFontShapeId");
}

// The strokes are 4 mil apart at their far ends, less than their 5 mil width, so they overlap
// along their whole length and make one shape.
TEST_F(FeatureOutlinesTest, TextShapesFirstAreNotCleanedUp)
{
  // A sharp V whose united strokes have edges shorter than the clean-up length near its tip.
  Open(
      R"({"kind": "text", "layer": "TopOverlay", "text": "V", "x": 1500, "y": 1500, "size": 50, "width": 5,
   "strokes": [[1500, 1500, 1600, 1502], [1500, 1500, 1600, 1498]]},)" +
      Track(1100, 1100, 1300, 1100, "TopOverlay"));
  const TV7_Layer overlay = V6LayerToV7Layer(eV6_TopOverlay);
  // The shape as it is made, with its arcs rebuilt, and as the clean-up would leave it.
  TOutlineLists made;
  Data->TextElementsToLists(overlay, made);
  ASSERT_EQ(made.Count(), 1);
  // TextElementsToLists gives board coordinates. Moving the shape by the origin puts it where Clip
  // would, so both variants are built from comparable points.
  made.First()->AddOffsetToList(-1000 * cMil, -1000 * cMil);
  TBoardOutlineObjectList plain, cleaned;
  plain.AddDataFromList(*made.First());
  cleaned.AddDataFromList(*made.First());
  plain.LinesToArcs(1000, false);
  // The clean-up in its order: drop lines shorter than 1000 units, close gaps of up to 2000, then
  // rebuild arcs. The plain copy gets the last step alone.
  cleaned.DeleteZeroLengthLines(1000);
  cleaned.MakeShape(2000);
  cleaned.LinesToArcs(1000, false);
  // Makes sure the clean-up really changes this shape. If both counts were equal, the comparisons
  // below could not tell which path was taken.
  ASSERT_NE(plain.Count(), cleaned.Count());

  TOutlineLists text;
  ASSERT_TRUE(Clip(text, olOVERLAYTEXT, overlay));
  ASSERT_EQ(text.Count(), 1);
  EXPECT_EQ(text.First()->AttributeName, "VedidiStrokeFontShapeId");
  EXPECT_EQ(text.First()->Count(), plain.Count());

  // After the merged track the same text shape is cleaned like the rest.
  TOutlineLists tracks;
  // The same layer read as tracks puts the merged track first and the text at index 1, where the
  // clean-up does apply.
  ASSERT_TRUE(Clip(tracks, olTRACKS, overlay));
  ASSERT_EQ(tracks.Count(), 2);
  EXPECT_EQ(tracks.Items(1)->AttributeName, "VedidiStrokeFontShapeId");
  EXPECT_EQ(tracks.Items(1)->Count(), cleaned.Count());
}

// Runs the same text layer twice, plain and packed, and expects the unpacked lists to equal the
// plain ones element by element.
TEST_F(FeatureOutlinesTest, ATextLayersShapesComePackedWhenAskedAndUnpackToTheSameShapes)
{
  Open(R"({"kind": "text", "layer": "TopOverlay", "text": "T8", "x": 1400, "y": 2920, "size": 23,
           "width": 8},
          {"kind": "text", "layer": "TopOverlay", "text": "U10", "x": 2200, "y": 3320, "size": 44,
           "width": 4, "rotation": 270.0})");
  const TV7_Layer overlay = V6LayerToV7Layer(eV6_TopOverlay);
  TOutlineLists plain;
  ASSERT_TRUE(Clip(plain, olOVERLAYTEXT, overlay));
  const std::vector<std::string> plainErrors = Errors();

  // Without clearing, the second run's messages would be added to those of the first and the
  // comparison would fail whenever there were some.
  Data->FErrorReportList->Clear();
  Data->fPackTextShapes = true;
  TOutlineLists packed;
  ASSERT_TRUE(Clip(packed, olOVERLAYTEXT, overlay));
  EXPECT_EQ(Errors(), plainErrors);
  // Guards against a trivial pass, as comparing a few or no shapes would prove little.
  ASSERT_GE(plain.Count(), 5);
  ASSERT_EQ(packed.Count(), plain.Count());
  for (int k = 0; k < plain.Count(); ++k)
  {
    SCOPED_TRACE(k);
    auto& shape = *packed.Items(k);
    const auto& want = *plain.Items(k);
    // Handed on packed: the list holds no element object, only their count.
    const auto* list = dynamic_cast<const TPackedShapeList*>(&shape);
    ASSERT_TRUE(list && list->IsPacked());
    EXPECT_EQ(shape.Count(), 0);
    // While packed, Count is 0 although the shape has elements, so code that needs the true number
    // has to use ElementCountOf.
    EXPECT_EQ(ElementCountOf(shape), want.Count());
    EXPECT_EQ(shape.ListName, want.ListName);
    EXPECT_EQ(shape.AttributeName, want.AttributeName);
    EXPECT_EQ(shape.BodyHeight, want.BodyHeight);
    // Unpacks in place, so the checks of the packed state have to come before this.
    UnpackShape(shape);
    ASSERT_EQ(shape.Count(), want.Count());
    for (int i = 0; i < want.Count(); ++i)
    {
      const TOutlineObject &got = *shape.GetRecord(i), &was = *want.GetRecord(i);
      EXPECT_EQ(got.Element, was.Element) << i;
      EXPECT_EQ(got.FormattedOutput(), was.FormattedOutput()) << i;
      // Compared for exact equality, without a tolerance, since packing must not round any of
      // these fields.
      for (auto field :
           {&TOutlineObject::X1, &TOutlineObject::Y1, &TOutlineObject::X2, &TOutlineObject::Y2,
            &TOutlineObject::xc, &TOutlineObject::yc, &TOutlineObject::Rad,
            &TOutlineObject::StartAngle, &TOutlineObject::EndAngle, &TOutlineObject::WidthOrHeight})
        EXPECT_EQ(got.*field, was.*field) << i;
      EXPECT_EQ(got.IsCW, was.IsCW) << i;
      EXPECT_EQ(got.LayerName, was.LayerName) << i;
    }
  }
}

/// aObject (one object of the board file) marked as a keep-out.
std::string Keepout(std::string aObject)
{
  // Inserts right after the first brace, so it marks the outermost object only. Several objects
  // joined by commas have to be wrapped one by one, as the frame of tracks below is.
  return aObject.insert(aObject.find('{') + 1, R"("keepout": true, )");
}

/// Each shape's extent as text, in mil.
std::vector<std::string> Extents(const TOutlineLists& aShapes)
{
  // Rounding to whole mils hides clipping's small shifts, while comparing two results still checks
  // the number and order of shapes. A track from (1100, 1100) to (1300, 1100) gives
  // "95,95..305,105".
  std::vector<std::string> Result;
  for (const auto& shape : aShapes)
  {
    double xl = 0, yl = 0, xh = 0, yh = 0;
    shape->GetTrueExtent(xl, yl, xh, yh);
    Result.push_back(std::to_string(std::lround(xl / cMil)) + "," +
                     std::to_string(std::lround(yl / cMil)) + ".." +
                     std::to_string(std::lround(xh / cMil)) + "," +
                     std::to_string(std::lround(yh / cMil)));
  }
  return Result;
}

// Each case opens three boards: the copper or ink alone, the same with keep-outs added, and the
// keep-outs alone. The second must match the first and the third must give nothing.
TEST_F(FeatureOutlinesTest, KeepoutsAreNeverCopperOrInk)
{
  // A stroked "A" of the layer at (aX, 1500).
  const auto Text = [](const std::string& aLayer, double aX)
  {
    // Writes an x coordinate shifted by aDx from the text's position, so the whole letter moves
    // with aX.
    const auto X = [aX](double aDx) { return std::to_string(aX + aDx); };
    return R"({"kind": "text", "layer": ")" + aLayer + R"(", "text": "A", "x": )" + X(0) +
           R"(, "y": 1500, "size": 50, "width": 5, "strokes": [[)" + X(0) + ", 1500, " + X(20) +
           ", 1540], [" + X(20) + ", 1540, " + X(40) + ", 1500]]}";
  };
  // Four tracks that close a square, each marked on its own.
  const std::string Frame =
      Keepout(Track(1400, 1800, 1700, 1800)) + "," + Keepout(Track(1700, 1800, 1700, 2100)) + "," +
      Keepout(Track(1700, 2100, 1400, 2100)) + "," + Keepout(Track(1400, 2100, 1400, 1800));
  // Only the pour is marked and its piece is not, so the piece must be left out because of the
  // polygon that holds it.
  const std::string KeepoutPour =
      R"({"kind": "polygon", "keepout": true, "layer": "Top", "net": "GND", "hatchStyle": "solid",
   "segments": [{"kind": "line", "x": 1500, "y": 1500}, {"kind": "line", "x": 1600, "y": 1500},
   {"kind": "line", "x": 1600, "y": 1600}],
   "pieces": [{"kind": "region", "layer": "Top", "net": "GND", "points": [[1500, 1500], [1600, 1500], [1600, 1600]]}]})";
  struct TCase
  {
    const char* Name;
    TOutliningAction Action;
    TV7_Layer Layer;
    std::string Copper, Keepouts;
  };
  const TV7_Layer Top = TopLayerV7(), Bottom = BottomLayerV7();
  const TV7_Layer Overlay = V6LayerToV7Layer(eV6_TopOverlay);
  const TCase Cases[] = {
      {"frame of tracks", olTRACKS, Top, Track(1100, 1100, 1300, 1100), Frame},
      {"fill on the bottom", olTRACKS, Bottom, Track(1100, 1100, 1300, 1100, "Bottom"),
       Keepout(
           R"({"kind": "fill", "layer": "Bottom", "x1": 1500, "y1": 1500, "x2": 1900, "y2": 1800})")},
      {"arc", olTRACKS, Top, Track(1100, 1100, 1300, 1100),
       Keepout(
           R"({"kind": "arc", "layer": "Top", "cx": 2000, "cy": 2000, "radius": 100, "width": 10, "startAngle": 0, "endAngle": 360})")},
      {"region", olTRACKS, Top, Track(1100, 1100, 1300, 1100),
       Keepout(Region(1500, 1500, "copper"))},
      {"text on copper", olTRACKS, Top, Track(1100, 1100, 1300, 1100), Keepout(Text("Top", 1500))},
      {"pad", olPADS, Top,
       R"({"kind": "pad", "layer": "Top", "name": "1", "x": 1200, "y": 1200, "xSize": 50, "ySize": 60, "shape": "rectangle", "holeSize": 0})",
       Keepout(
           R"({"kind": "pad", "layer": "Top", "name": "2", "x": 1600, "y": 1600, "xSize": 80, "ySize": 90, "shape": "rectangle", "holeSize": 0})")},
      {"pour", olPOLYGONS, Top, Pour(2000, 2000), KeepoutPour},
      {"silkscreen track", olOVERLAYS, Overlay, Track(1100, 1100, 1300, 1100, "TopOverlay"),
       Keepout(Track(1500, 1500, 1800, 1500, "TopOverlay"))},
      {"silkscreen text", olOVERLAYTEXT, Overlay, Text("TopOverlay", 1200),
       Keepout(Text("TopOverlay", 1800))},
  };
  // This counter hides the Board function within the test. Open is a member and still reaches the
  // function.
  int Board = 0;
  for (const auto& Case : Cases)
  {
    // The number keeps names apart between cases and the suffix within one, for example
    // "Keepouts1Copper" and "Keepouts1Both".
    const std::string Name = "Keepouts" + std::to_string(++Board);
    Open(Case.Copper, Name + "Copper");
    TOutlineLists copper;
    ASSERT_TRUE(Clip(copper, Case.Action, Case.Layer)) << Case.Name;
    const auto Expected = Extents(copper);
    Open(Case.Copper + "," + Case.Keepouts, Name + "Both");
    TOutlineLists both;
    ASSERT_TRUE(Clip(both, Case.Action, Case.Layer)) << Case.Name;
    EXPECT_EQ(Extents(both), Expected) << Case.Name;
    // The keep-outs alone are no copper at all.
    Open(Case.Keepouts, Name + "Alone");
    TOutlineLists alone;
    // Without real copper or ink the call returns false, just as it does for a layer with no
    // objects.
    EXPECT_FALSE(Clip(alone, Case.Action, Case.Layer)) << Case.Name;
    EXPECT_TRUE(alone.IsEmpty()) << Case.Name;
  }
}

TEST_F(FeatureOutlinesTest, NothingGatheredGivesFalse)
{
  Open(Track(1100, 1100, 1300, 1100));
  TOutlineLists shapes;
  EXPECT_FALSE(Clip(shapes, olTRACKS, 0));
  // The board's one track is on the top layer, so the bottom layer has nothing to gather.
  EXPECT_FALSE(Clip(shapes, olTRACKS, BottomLayerV7()));
  // Actions that name no objects gather nothing.
  EXPECT_FALSE(Clip(shapes, olASSEMBLYDATA));
  EXPECT_FALSE(Clip(shapes, olALLSELECTED));
  // One collection was passed to all the calls above, so none of them may have added a shape.
  EXPECT_TRUE(shapes.IsEmpty());
}

// Here the shapes of a feature end up in one flat list rather than a list per shape, and the list
// takes its properties from the action's table row.
TEST_F(FeatureOutlinesTest, TopAndBottomListJoinsTheShapes)
{
  Open(Track(1100, 1100, 1300, 1100, "Bottom") + "," + Track(1100, 1500, 1300, 1500, "Bottom"));
  TBoardOutlineObjectList list;
  Data->GetOutlineListPolygonClipper(olBOTTOMTRACKS, false, list);
  EXPECT_EQ(list.ListName, "BottomTracks");
  EXPECT_FALSE(list.Top);
  EXPECT_TRUE(list.ReverseExtrudeDir);
  EXPECT_DOUBLE_EQ(list.offset, cBoardThickness);
  // The tracks lie 400 mil apart and stay two closed loops inside the single list.
  EXPECT_EQ(list.CountLoops(), 2);
}

TEST_F(FeatureOutlinesTest, KeptTemporaryPcbShowsTheShapes)
{
  Open(Track(1100, 1100, 1300, 1100));
  Data->FKeepTempPcb = true;
  TOutlineLists shapes;
  ASSERT_TRUE(Clip(shapes));
  // Keeping the temporary board leaves it as the current one, so it is fetched from the server and
  // not from the fixture.
  const auto temp = Sim.PcbServer()->GetCurrentPCBBoard();
  ASSERT_TRUE(temp);
  // The name is built from layer, feature and "Outline", in the folder of the source board.
  EXPECT_EQ(temp->GetState_FileName(), "D:\\Job\\Top LayerTracksOutline.PcbDoc");
  // The outline is drawn in board coordinates on mechanical layer 1.
  int drawn = 0;
  // Starts above any coordinate on this board, so the first track found replaces it.
  double yl = 1e18;
  for (const auto& object : std::dynamic_pointer_cast<TSimBoard>(temp)->Objects())
    if (const auto track = std::dynamic_pointer_cast<IPCB_Track>(object);
        track && track->GetState_V7Layer() == MechanicalLayerV7(1))
    {
      ++drawn;
      yl = std::min<double>(yl, std::min(track->GetState_Y1(), track->GetState_Y2()));
    }
  EXPECT_EQ(drawn, 2); // the straight sides; the round ends are arcs
  // The lower side of the outline is at 1100 - 5 = 1095 mil. In the returned shapes the same side
  // is at 95.
  EXPECT_NEAR(yl, 1095 * cMil, 1000);
}

TEST_F(FeatureOutlinesTest, HolesOfAFeatureAndTrueTypeTexts)
{
  Open(
      R"({"kind": "pad", "layer": "MultiLayer", "name": "1", "x": 1200, "y": 1200, "xSize": 60, "ySize": 60, "holeSize": 30},
  {"kind": "via", "x": 1400, "y": 1400, "size": 30, "holeSize": 12},
  {"kind": "text", "layer": "Top", "text": "TT", "x": 1500, "y": 1600, "size": 50, "rotation": 90, "trueType": true, "fontName": "Arial"},
  {"kind": "text", "layer": "Top", "text": "S", "x": 1500, "y": 1700, "size": 50})");
  TBoardOutlineObjectList pads, vias, tracks;
  Data->AddHolesToBoss(olTOPPADS, pads);
  Data->AddHolesToBoss(olBOTTOMVIAS, vias);
  Data->AddHolesToBoss(olTOPTRACKS, tracks);
  ASSERT_EQ(pads.Count(), 1);
  // The radius is half the 30 mil hole, and the via's 12 mil hole does not appear in the pad list.
  EXPECT_NEAR(pads.First()->Rad, 15 * cMil, 1);
  ASSERT_EQ(vias.Count(), 1);
  // The wider tolerance leaves room for a via hole made 1000 units larger, which adds 500 to the
  // radius.
  EXPECT_NEAR(vias.First()->Rad, 6 * cMil, 1000);
  EXPECT_TRUE(tracks.IsEmpty()); // pads with tracks is off
  Data->FDoPadsWithTracks = true;
  Data->AddHolesToBoss(olTOPTRACKS, tracks);
  // With the flag on, the tracks feature takes both the pad's hole and the via's.
  EXPECT_EQ(tracks.Count(), 2);

  EXPECT_TRUE(Data->TrueTypeFontTest(TopLayerV7()));
  EXPECT_FALSE(Data->TrueTypeFontTest(BottomLayerV7()));
  TBoardOutlineObjectList texts;
  Data->GetTrueTypeFontTextData(TopLayerV7(), texts);
  // The text "S" on the same layer is not TrueType and is left out.
  ASSERT_EQ(texts.Count(), 1);
  const auto& t = *texts.First();
  EXPECT_EQ(t.Element, etText);
  // The position is relative to the origin: 1500 - 1000 = 500 mil.
  EXPECT_DOUBLE_EQ(t.X1, 500 * cMil);
  EXPECT_DOUBLE_EQ(t.Y1, 600 * cMil);
  // A text element reuses the arc fields: StartAngle holds the rotation in degrees and Rad the
  // text size.
  EXPECT_DOUBLE_EQ(t.StartAngle, 90);
  EXPECT_DOUBLE_EQ(t.Rad, 50 * cMil);
  EXPECT_EQ(t.Comment, "TT");
  EXPECT_EQ(t.FontName, "Arial");
}

TEST_F(FeatureOutlinesTest, RegionsOfSolidPolygons)
{
  Open(Pour(2000, 2000) + "," + Region(1500, 1500, "copper"));
  TBoardOutlineObjectList list;
  Data->GetRegionsFromSolidPolygons(TopLayerV7(), list);
  // Four lines are the sides of the pour's one piece. The free-standing copper region is not part
  // of a polygon and would have made it eight.
  ASSERT_EQ(list.Count(), 4);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  list.GetTrueExtent(xl, yl, xh, yh);
  EXPECT_DOUBLE_EQ(xl, 2000 * cMil); // absolute
}

} // namespace

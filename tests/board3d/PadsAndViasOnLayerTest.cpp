// Tests of the pads and vias on a copper layer: which pads and vias a layer takes (layers, copper
// rings, selection), their shapes, the rounded-pad warning, the side labels, pad offsets, and the
// vias' circles.
#include "board3d/Pcb3dData.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Board texts give mils while the lists hold internal units, 10000 to the mil, so expected values
// are written as mils times this factor. A radius of 75 mil is compared as 750000.
constexpr double cMil = 10000;
constexpr TColor cCopper = 0x00AAAA;
// In internal units this is 62 mil. Lists for the bottom side are expected to carry exactly this
// value as their offset, so the board and copper thicknesses must stay different for a mix-up to
// show.
constexpr double cThickness = 620000;
constexpr double cCopperThickness = 14000;

/// A four-layer board (mil, origin 1000, 1000) with the given objects.
std::string Board(const std::string& aObjects)
{
  static int serial = 0; // every board its own document
  // The serial number lands inside the file name, giving Copper1.PcbDoc, then Copper2.PcbDoc. The
  // objects are pasted between the brackets as they stand, so they need commas between them and
  // none at the end; an empty string gives a valid empty array.
  return R"({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\Copper)" +
         std::to_string(++serial) + R"(.PcbDoc", "origin": {"x": 1000, "y": 1000},
 "stackup": {"layers": [{"layer": "Top"}, {"layer": "Mid1"}, {"layer": "Mid2"}, {"layer": "Bottom"}]},
 "objects": [)" +
         aObjects + "]}";
}

/// Pads of every kind the layers tell apart.
const char* const cPads = R"(
  {"kind": "component", "pattern": "SO", "x": 1500, "y": 1500,
   "designator": {"layer": "TopOverlay", "text": "U1", "x": 1500, "y": 1600},
   "children": [{"kind": "pad", "layer": "Top", "name": "1", "x": 1500, "y": 1500, "xSize": 40, "ySize": 20,
                 "shape": "roundRect", "holeSize": 0}]},
  {"kind": "pad", "layer": "Top", "name": "3", "x": 1600, "y": 1500, "xSize": 40, "ySize": 20, "shape": "roundRect", "holeSize": 0},
  {"kind": "pad", "layer": "Top", "name": "5", "x": 1700, "y": 1500, "xSize": 40, "ySize": 20, "shape": "rectangle", "holeSize": 0},
  {"kind": "pad", "layer": "Bottom", "name": "6", "x": 1800, "y": 1500, "xSize": 40, "ySize": 20, "shape": "rectangle", "holeSize": 0},
  {"kind": "pad", "layer": "MultiLayer", "name": "R", "x": 2000, "y": 1500, "xSize": 60, "ySize": 60, "shape": "round",
   "midXSize": 30, "midYSize": 30, "holeSize": 30},
  {"kind": "pad", "layer": "MultiLayer", "name": "O", "x": 2200, "y": 1500, "xSize": 80, "ySize": 40, "shape": "round",
   "midXSize": 40, "midYSize": 30, "holeSize": 40},
  {"kind": "pad", "layer": "MultiLayer", "name": "MH1", "x": 1200, "y": 1200, "xSize": 150, "ySize": 150, "shape": "round",
   "holeSize": 125},
  {"kind": "pad", "layer": "MultiLayer", "name": "X", "x": 2400, "y": 1500, "xSize": 60, "ySize": 60, "shape": "terminator",
   "holeSize": 30})";

/// A through via, a blind via from the top to Mid2, and a via without a copper ring.
const char* const cVias = R"(
  {"kind": "via", "x": 1500, "y": 1500, "size": 30, "holeSize": 10, "startLayer": "Top", "stopLayer": "Bottom"},
  {"kind": "via", "x": 1600, "y": 1500, "size": 24, "holeSize": 10, "startLayer": "Top", "stopLayer": "Mid2"},
  {"kind": "via", "x": 1700, "y": 1500, "size": 10, "holeSize": 10, "startLayer": "Top", "stopLayer": "Bottom"})";

// Fixture that opens a board text in the simulated platform and hands out a data object to read
// it. The board is kept beside it so that a test can change selection states between opening the
// board and filling a list.
class PadsAndViasOnLayerTest : public TGlobalStateTest
{
protected:
  // Puts the board in place first, then makes a fresh data object and sets by hand the fields the
  // expectations compare against. A second call replaces SimBoard, so Select afterwards works on
  // the newest board.
  std::unique_ptr<TCommonPcb3DFormAdV8> Open(const std::string& aObjects)
  {
    SimBoard = OpenBoardText(Sim, Board(aObjects));
    auto data = std::make_unique<TCommonPcb3DFormAdV8>();
    data->FReg = GlobalReg;
    // With this prefix the pad named MH1 counts as a mounting hole, which the selection test
    // depends on.
    data->FMountingHolePrefix = "MH";
    data->fCopperColour = cCopper;
    data->fBoardThicknessInPcbUnits = cThickness;
    data->fCopperThickessInPcbUnits = cCopperThickness;
    return data;
  }
  // Marks every pad in the board's object list that has this name, so a name must be unique to
  // select a single pad. A name that matches nothing changes nothing and raises no error.
  void Select(const std::string& aPadName)
  {
    // The cast gives null for objects that are not pads, and the test on pad skips them before the
    // name is read.
    for (const auto& object : SimBoard->Objects())
      if (auto pad = std::dynamic_pointer_cast<IPCB_Pad>(object);
          pad && pad->GetState_Name() == aPadName)
        pad->SetState_Selected(true);
  }
  /// The element kinds of a list, in order (l line, a arc, c circle).
  static std::string Kinds(const TBoardOutlineObjectList& aList)
  {
    std::string kinds;
    // An element of another kind becomes a question mark instead of being dropped, so it makes the
    // comparison fail. Order counts too: a rectangle reads llll, an oval alal and a circle c.
    for (const auto& e : aList)
      kinds += e->Element == etLine     ? 'l'
               : e->Element == etArc    ? 'a'
               : e->Element == etCircle ? 'c'
                                        : '?';
    return kinds;
  }
  std::shared_ptr<TSimBoard> SimBoard;
};

// Reads one set of pads from three layers and compares the shapes as a string. The top gives 12
// lines for three rectangles, then c, alal and c, which is 18 elements in board order.
TEST_F(PadsAndViasOnLayerTest, EachLayerTakesItsOwnAndTheMultiLayerPads)
{
  auto data = Open(cPads);
  struct TCase
  {
    // Mid1 is asked for as MidLayerV7(2) in the table below, so the argument is not the digit in
    // the layer's name.
    TV7_Layer Layer;
    // On Mid1, R has 30 mil of copper around a 30 mil hole and drops out. MH1 states no mid size,
    // yet the closing c shows that it still gives a circle there.
    std::string Kinds;
  };
  // Top: U1-1, 3 and 5 as rectangles, R's circle, O's oval, MH1's circle; the terminator pad
  // gives nothing.
  const TCase cases[] = {{TopLayerV7(), "llllllllllllcalalc"},
                         // Mid1: R's hole leaves no copper ring; O's oval stays.
                         {MidLayerV7(2), "alalc"},
                         {BottomLayerV7(), "llllcalalc"}};
  for (const auto& c : cases)
  {
    // The expected string names the failing case, since it differs for each layer in the table.
    SCOPED_TRACE(c.Kinds);
    TBoardOutlineObjectList list;
    // Each case fills a list of its own, so elements of one layer cannot add to the next one's
    // string. The side flag is true for the top layer only, so Mid1 is read as not top.
    data->PadsOnLayerToList(c.Layer, c.Layer == TopLayerV7(), list);
    EXPECT_EQ(Kinds(list), c.Kinds);
  }
}

// Checks what the two outer layers write into the list besides the shapes, and that coordinates
// come out relative to the board origin.
TEST_F(PadsAndViasOnLayerTest, SideLabelsAndBoardOriginCoordinates)
{
  auto data = Open(cPads);
  TBoardOutlineObjectList top, bottom;
  data->PadsOnLayerToList(TopLayerV7(), true, top);
  data->PadsOnLayerToList(BottomLayerV7(), false, bottom);
  EXPECT_EQ(top.ListName, "TopPads");
  EXPECT_EQ(bottom.ListName, "BottomPads");
  EXPECT_TRUE(top.Top);
  EXPECT_FALSE(bottom.Top);
  EXPECT_DOUBLE_EQ(top.offset, 0);
  // Bottom copper starts one board thickness away from the top copper's zero and is extruded the
  // other way, so offset and direction have to change together.
  EXPECT_DOUBLE_EQ(bottom.offset, cThickness);
  EXPECT_FALSE(top.ReverseExtrudeDir);
  EXPECT_TRUE(bottom.ReverseExtrudeDir);
  for (const auto* list : {&top, &bottom})
  {
    EXPECT_DOUBLE_EQ(list->BodyHeight, cCopperThickness);
    EXPECT_EQ(list->AttributeName, "CopperColour");
    EXPECT_EQ(list->Colour, cCopper);
    EXPECT_FALSE(list->ExtrudeSingleDir);
  }
  // MH1, the last circle, relative to the origin.
  const auto& hole = *bottom.Items(bottom.Count() - 1);
  // MH1 lies at 1200 mil and the origin at 1000, which leaves 200 mil on both axes. Its size of
  // 150 mil gives the radius of 75.
  EXPECT_DOUBLE_EQ(hole.xc, 200 * cMil);
  EXPECT_DOUBLE_EQ(hole.yc, 200 * cMil);
  EXPECT_DOUBLE_EQ(hole.Rad, 75 * cMil);
  // An empty layer leaves the list unlabelled.
  TBoardOutlineObjectList mid;
  // This opens a second board with its own data object; the lists checked above were filled before
  // that. Despite its name, the list mid is filled from the top layer.
  auto empty = Open("");
  empty->PadsOnLayerToList(TopLayerV7(), true, mid);
  EXPECT_TRUE(mid.IsEmpty());
  EXPECT_EQ(mid.ListName, "");
}

// The roundRect pads in cPads state no corner radius. Each of the two is expected to come out as
// four plain lines and to leave one warning, while pad 5, a true rectangle, leaves none.
TEST_F(PadsAndViasOnLayerTest, ZeroRadiusRoundedPadsAreRectanglesWithAWarning)
{
  auto data = Open(cPads);
  TBoardOutlineObjectList top;
  data->PadsOnLayerToList(TopLayerV7(), true, top);
  const auto& panel = *data->fMessagePanelMgr;
  // Stops the test here if the count is wrong, because the loop below reads entries 0 and 1 by
  // index.
  ASSERT_EQ(panel.Count(), 2);
  // A pad inside a component is named by designator and pad name; a free pad has the words "free
  // pad" where the designator would be.
  const std::string texts[] = {"Rounded Pad with zero corner radius : U1-1",
                               "Rounded Pad with zero corner radius : free pad-3"};
  for (int i = 0; i < 2; ++i)
  {
    const auto entry = panel.GetObject(i);
    EXPECT_EQ(entry->MessageClass(), "Warning");
    EXPECT_EQ(entry->MessageText(), texts[i]);
    EXPECT_EQ(entry->ImageIndex(), 4);
    EXPECT_EQ(entry->Process(), "PCB:Zoom");
  }
  // U1-1 is a rectangle of 40 by 20 mil about its centre (relative 500, 500).
  double xl = 0, yl = 0, xh = 0, yh = 0;
  TBoardOutlineObjectList first;
  // Pads are listed in board order, so the first four lines are the sides of U1-1. Copying them to
  // a list of their own gives the extent of that pad alone.
  for (int i = 0; i < 4; ++i)
    first.Add(top.Items(i));
  first.GetTrueExtent(xl, yl, xh, yh);
  // The centre is 1500 - 1000 = 500 on both axes. Half of 40 gives 480 to 520 in x, and half of 20
  // gives 490 to 510 in y.
  EXPECT_DOUBLE_EQ(xl, 480 * cMil);
  EXPECT_DOUBLE_EQ(xh, 520 * cMil);
  EXPECT_DOUBLE_EQ(yl, 490 * cMil);
  EXPECT_DOUBLE_EQ(yh, 510 * cMil);
}

TEST_F(PadsAndViasOnLayerTest, SelectedPads)
{
  {
    auto data = Open(cPads);
    // The selection is made before the list is filled. Pad 5 lies on the top layer only, so the
    // top shrinks from 18 elements to its four lines and the multi-layer pads drop out as well.
    Select("5");
    TBoardOutlineObjectList top, mid;
    data->PadsOnLayerToList(TopLayerV7(), true, top);
    EXPECT_EQ(Kinds(top), "llll");
    double xl = 0, yl = 0, xh = 0, yh = 0;
    top.GetTrueExtent(xl, yl, xh, yh);
    // Pad 5 is centred at 1700 - 1000 = 700 mil, and half its width of 40 puts the left edge at
    // 680.
    EXPECT_DOUBLE_EQ(xl, 680 * cMil);
    // Mid1 has no selected pad of its own and no selected multi-layer pad: all its pads.
    data->PadsOnLayerToList(MidLayerV7(2), true, mid);
    EXPECT_EQ(Kinds(mid), "alalc");
  }
  {
    // A selected mounting hole alone does not narrow the pads.
    auto data = Open(cPads);
    Select("MH1");
    TBoardOutlineObjectList top;
    data->PadsOnLayerToList(TopLayerV7(), true, top);
    EXPECT_EQ(Kinds(top), "llllllllllllcalalc");
  }
}

// The offset of 10 mil along x is turned by the pad's 90 degrees and ends up along y. The centre
// is therefore x 2500 - 1000 = 1500 and y 1500 - 1000 + 10 = 510.
TEST_F(PadsAndViasOnLayerTest, PadOffsetsTurnWithThePad)
{
  auto data = Open(R"(
  {"kind": "pad", "layer": "Top", "name": "1", "x": 2500, "y": 1500, "xSize": 20, "ySize": 20, "shape": "round",
   "holeSize": 0, "rotation": 90, "xOffset": 10},
  {"kind": "pad", "layer": "Bottom", "name": "2", "x": 2600, "y": 1500, "xSize": 20, "ySize": 20, "shape": "round",
   "holeSize": 0})");
  TBoardOutlineObjectList top, bottom;
  // The side flag comes first here and the layer second, the reverse of PadsOnLayerToList.
  data->GetPadsFromVedidi(true, TopLayerV7(), top);
  ASSERT_EQ(Kinds(top), "c");
  // Turning the offset brings in rounding, so these two are compared with a tolerance; the
  // unrotated bottom pad below is compared with EXPECT_DOUBLE_EQ.
  EXPECT_NEAR(top.Items(0)->xc, 1500 * cMil, 1e-6);
  EXPECT_NEAR(top.Items(0)->yc, 510 * cMil, 1e-6);
  EXPECT_EQ(top.ListName, "TopPads");
  data->GetPadsFromVedidi(false, BottomLayerV7(), bottom);
  ASSERT_EQ(Kinds(bottom), "c");
  EXPECT_DOUBLE_EQ(bottom.Items(0)->xc, 1600 * cMil);
  EXPECT_EQ(bottom.ListName, "BottomPads");
  EXPECT_DOUBLE_EQ(bottom.offset, cThickness);
  EXPECT_TRUE(bottom.ReverseExtrudeDir);
}

// Radii are half the via sizes: 30 gives 15 and 24 gives 12. The third via is as wide as its hole,
// 10 mil, so it has no copper ring and appears on none of the layers.
TEST_F(PadsAndViasOnLayerTest, ViasWithCopperOnTheLayer)
{
  auto data = Open(cVias);
  struct TCase
  {
    TV7_Layer Layer;
    std::vector<double> Radii; // mil
  };
  const TCase cases[] = {{TopLayerV7(), {15, 12}},
                         // The blind via reaches Mid1 but not the bottom.
                         {MidLayerV7(2), {15, 12}},
                         {BottomLayerV7(), {15}}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Layer);
    TBoardOutlineObjectList list;
    data->ViaPadsForMultiLayerToList(c.Layer != BottomLayerV7(), c.Layer, list);
    // Must stop on a wrong count, since the loop indexes c.Radii by the list's position and
    // Items(0) is read after it.
    ASSERT_EQ(list.Count(), static_cast<int>(c.Radii.size()));
    for (int i = 0; i < list.Count(); ++i)
    {
      EXPECT_EQ(list.Items(i)->Element, etCircle);
      EXPECT_DOUBLE_EQ(list.Items(i)->Rad, c.Radii[i] * cMil);
    }
    EXPECT_DOUBLE_EQ(list.Items(0)->xc, 500 * cMil);
  }
  TBoardOutlineObjectList bottom;
  data->ViaPadsForMultiLayerToList(false, BottomLayerV7(), bottom);
  EXPECT_EQ(bottom.ListName, "BottomVias");
  EXPECT_DOUBLE_EQ(bottom.offset, cThickness);
  EXPECT_TRUE(bottom.ReverseExtrudeDir);
  EXPECT_FALSE(bottom.Top);
  TBoardOutlineObjectList top;
  data->ViaPadsForMultiLayerToList(true, TopLayerV7(), top);
  EXPECT_EQ(top.ListName, "TopVias");
  EXPECT_DOUBLE_EQ(top.offset, 0);
}

// A selected via narrows a layer to itself only where it has copper. The blind via ends at Mid2,
// so the bottom is treated as if nothing were selected.
TEST_F(PadsAndViasOnLayerTest, SelectedViaNarrowsOnlyTheLayersItSpans)
{
  auto data = Open(cVias);
  // The size is in internal units: 240000 is 24 mil, which among these vias picks out the blind
  // one.
  for (const auto& object : SimBoard->Objects())
    if (auto via = std::dynamic_pointer_cast<IPCB_Via>(object);
        via && via->GetState_Size() == 240000)
      via->SetState_Selected(true);
  TBoardOutlineObjectList mid, bottom;
  data->ViaPadsForMultiLayerToList(true, MidLayerV7(2), mid);
  ASSERT_EQ(mid.Count(), 1);
  EXPECT_DOUBLE_EQ(mid.Items(0)->Rad, 12 * cMil);
  data->ViaPadsForMultiLayerToList(false, BottomLayerV7(), bottom);
  ASSERT_EQ(bottom.Count(), 1);
  // The selected via does not reach the bottom, so the unselected through via of 30 mil is still
  // listed.
  EXPECT_DOUBLE_EQ(bottom.Items(0)->Rad, 15 * cMil);
}

// GetViaPadsFromVedidi takes no layer and keeps vias that run from top to bottom. Unlike
// ViaPadsForMultiLayerToList it does not check for a ring, so the via of size 10 is listed with
// radius 5.
TEST_F(PadsAndViasOnLayerTest, TopToBottomVias)
{
  auto data = Open(cVias);
  TBoardOutlineObjectList list;
  data->GetViaPadsFromVedidi(list);
  // The through vias only, by their size: the ring-less one too.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_DOUBLE_EQ(list.Items(0)->Rad, 15 * cMil);
  EXPECT_DOUBLE_EQ(list.Items(1)->Rad, 5 * cMil);
  EXPECT_EQ(list.ListName, "Vias");
  EXPECT_EQ(list.AttributeName, "CopperColour");
  EXPECT_DOUBLE_EQ(list.Items(0)->xc, 500 * cMil);
}

} // namespace

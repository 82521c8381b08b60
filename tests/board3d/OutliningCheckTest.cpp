// Tests of the outlining check: one feature kind of one side of a stack-up record outlined and
// written onto its own temporary outlining PCB, with the gap check only for loops that do not
// close exactly, and sides whose layer kind does not match the action skipped.
#include "board3d/MultiLayerObjectList.h"
#include "board3d/Pcb3dData.h"
#include "pcbaccess/BoardCollectors.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

/// A two-layer board (mil, origin 1000, 1000) with a through pad and a top track.
const char* const cBoard = R"({"format": "vedidi-board", "units": "mil",
  "fileName": "D:\\Job\\Check.PcbDoc", "origin": {"x": 1000, "y": 1000},
  "outline": {"trackSize": 10, "segments": [
    {"kind": "line", "x": 1000, "y": 1000}, {"kind": "line", "x": 4000, "y": 1000},
    {"kind": "line", "x": 4000, "y": 3000}, {"kind": "line", "x": 1000, "y": 3000}]},
  "objects": [
    {"kind": "pad", "layer": "MultiLayer", "name": "1", "x": 1500, "y": 1500, "xSize": 60,
     "ySize": 60, "shape": "round", "holeSize": 30},
    {"kind": "pad", "layer": "MultiLayer", "name": "2", "x": 2000, "y": 1500, "xSize": 60,
     "ySize": 80, "shape": "rectangle", "holeSize": 30},
    {"kind": "track", "layer": "Top", "x1": 1500, "y1": 2000, "x2": 2500, "y2": 2000, "width": 10}]})";

class OutliningCheckTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    Sim.addProject("D:\\Job\\Check.PrjPcb");
    SimBoard = OpenBoardText(Sim, cBoard);
    Data = std::make_unique<TCommonPcb3DFormAdV8>();
    Data->FReg = GlobalReg;
    Data->FProductName = "SolidWorks Vantori";
    Data->fUsePolygonClipping = true;
    Data->fTargetAppScaleFactor = 1;
  }
  /// The names of the documents made so far, in order.
  std::vector<std::string> NewDocuments() const
  {
    std::vector<std::string> names;
    for (const auto& e : Sim.Log().OfKind("document-rename"))
      names.push_back(e.Fields.back());
    return names;
  }
  /// The tracks on the outline layer of the board in front, and how many of them the gap check
  /// marked (selected).
  void OutlineTracks(int& aCount, int& aMarked) const
  {
    const auto board = Sim.PcbServer()->GetCurrentPCBBoard();
    TInterfaceList tracks;
    GetBoardObjects(board, tracks, TObjectSet{eTrackObject},
                    TV6_LayerSet{V7LayerToV6Layer(Data->FOutlineLayer)});
    aCount = tracks.Count();
    aMarked = 0;
    for (int i = 0; i < tracks.Count(); ++i)
      aMarked += tracks.ItemAs<IPCB_Primitive>(i)->GetState_Selected() ? 1 : 0;
  }
  /// A square of side 200 mil at (x, y) mil, its last corner aGap host units short of closing.
  static std::shared_ptr<TBoardOutlineObjectList> Square(double x, double y, double aGap)
  {
    const double m = 10000, s = 200 * m;
    auto list = std::make_shared<TBoardOutlineObjectList>();
    x *= m;
    y *= m;
    list->AddLine(x, y, x + s, y);
    list->AddLine(x + s, y, x + s, y + s);
    list->AddLine(x + s, y + s, x, y + s);
    list->AddLine(x, y + s, x, y + aGap);
    return list;
  }
  std::shared_ptr<TSimBoard> SimBoard;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
};

TEST_F(OutliningCheckTest, EachSideOfTheRecordGetsItsOwnCheckPcbNamedAfterLayerAndFeature)
{
  Data->CheckForOutliningExt(olPADS, 0, true);
  Data->CheckForOutliningExt(olPADS, 0, false);
  EXPECT_EQ(NewDocuments(), (std::vector<std::string>{"D:\\Job\\Top LayerPadsOutline.PcbDoc",
                                                      "D:\\Job\\Bottom LayerPadsOutline.PcbDoc"}));
  // Union shapes close exactly: nothing is marked.
  int count = 0, marked = 0;
  OutlineTracks(count, marked);
  EXPECT_GT(count, 0);
  EXPECT_EQ(marked, 0);
  // The reports reach the Messages panel.
  ASSERT_NE(Sim.Messages(), nullptr);
  EXPECT_FALSE(Sim.Messages()->Rows.empty());
}

TEST_F(OutliningCheckTest, HostPolygonsCheckTheSideActionOfTheSideAsked)
{
  // Pads that are not outlined are the pad list itself, written by the route's verify mode.
  Data->fUsePolygonClipping = false;
  Data->FOutlinePads = false;
  Data->CheckForOutliningExt(olPADS, 0, false);
  EXPECT_EQ(NewDocuments(), (std::vector<std::string>{"D:\\Job\\Bottom LayerPadsOutline.PcbDoc"}));
  int count = 0, marked = 0;
  OutlineTracks(count, marked);
  EXPECT_GT(count, 0);
}

TEST_F(OutliningCheckTest, SplitPlanesAreCheckedOnTheirPlaneLayerWhateverTheMethod)
{
  SimBoard = OpenBoardText(Sim, R"json({"format": "vedidi-board", "units": "mil",
  "fileName": "D:\\Job\\Planes.PcbDoc", "origin": {"x": 1000, "y": 1000},
  "layers": [{"layer": "Plane1", "name": "GND", "inStack": true},
    {"layer": "Dielectric1", "type": "core", "height": 10},
    {"layer": "Dielectric2", "type": "prepreg", "height": 10}],
  "stackup": {"layers": [{"layer": "Top", "copper": 1.4, "dielectric": "Dielectric1"},
    {"layer": "Plane1", "copper": 1.4, "dielectric": "Dielectric2"},
    {"layer": "Bottom", "copper": 1.4}]},
  "objects": [
  {"kind": "splitPlane", "layer": "Plane1", "net": "GND",
   "segments": [{"kind": "line", "x": 1000, "y": 1000}, {"kind": "line", "x": 2000, "y": 1000},
                {"kind": "line", "x": 2000, "y": 2000}, {"kind": "line", "x": 1000, "y": 2000}],
   "pieces": [{"kind": "region", "layer": "Plane1", "net": "GND",
               "points": [[1000, 1000], [2000, 1000], [2000, 2000], [1000, 2000]]}]}]})json");
  Data = std::make_unique<TCommonPcb3DFormAdV8>();
  Data->FReg = GlobalReg;
  Data->fUsePolygonClipping = false;
  int index = -1;
  bool upper = false;
  for (int i = 0; i < Data->fMultiLayerObjectList->Count() && index < 0; ++i)
  {
    const auto& record = Data->fMultiLayerObjectList->GetLayerRecord(i);
    if (record->fUpperLayerIsInternalPlane || record->fLowerLayerIsInternalPlane)
    {
      index = i;
      upper = record->fUpperLayerIsInternalPlane;
    }
  }
  ASSERT_GE(index, 0);
  Sim.Log().Clear();
  Data->CheckForOutliningExt(olPLANES, index, upper);
  const auto names = NewDocuments();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_NE(names[0].find("GND"), std::string::npos) << names[0];
  int count = 0, marked = 0;
  OutlineTracks(count, marked);
  EXPECT_EQ(count, 4);
}

TEST_F(OutliningCheckTest, NothingOutlinedWritesNoCheckPcbButStillReports)
{
  // The bottom layer holds no track.
  Data->CheckForOutliningExt(olTRACKS, 0, false);
  EXPECT_TRUE(NewDocuments().empty());
  EXPECT_FALSE(Sim.Messages()->Rows.empty());
  Data->CheckForOutliningExt(olTRACKS, 0, true);
  EXPECT_EQ(NewDocuments(), (std::vector<std::string>{"D:\\Job\\Top LayerTracksOutline.PcbDoc"}));
}

TEST_F(OutliningCheckTest, APlaneActionOnASignalLayerIsSkippedSilently)
{
  Data->CheckForOutliningExt(olPLANES, 0, true);
  Data->CheckForOutliningExt(olPADS, 5, true); // no such record
  EXPECT_TRUE(NewDocuments().empty());
  EXPECT_TRUE(Sim.Messages()->Rows.empty());
  EXPECT_EQ(Data->FErrorReportList->Count(), 0);
}

TEST_F(OutliningCheckTest, LoopsThatDoNotCloseExactlyAreWrittenWithTheirGapsMarked)
{
  Data->PrepareFor3dExport();
  struct TCase
  {
    double Gap;
    int Marked; // the two tracks at the gap
  } cases[] = {{0, 0}, {3000, 2}};
  for (const auto& c : cases)
  {
    // A closed loop first: an open loop after it must still bring the gap check.
    TOutlineLists lists(true);
    lists.Add(Square(1500, 1500, 0));
    lists.Add(Square(2500, 1500, c.Gap));
    Data->WritePolygonClipperOutlinesToTempPcb(olTRACKS, lists, TopLayerV7());
    ASSERT_NE(Sim.PcbServer()->GetCurrentPCBBoard(), SimBoard);
    // Every line reaches the check PCB.
    int count = 0, marked = 0;
    OutlineTracks(count, marked);
    EXPECT_EQ(count, 8) << c.Gap;
    EXPECT_EQ(marked, c.Marked) << c.Gap;
  }
}

TEST_F(OutliningCheckTest, SketchTextsGoToTheCheckPcbAsTexts)
{
  Data->PrepareFor3dExport();
  Data->fUseSketchText = true;
  TOutlineLists lists(true);
  for (const char* text : {"ABC", "XY"})
  {
    auto list = std::make_shared<TBoardOutlineObjectList>();
    auto element = TOutlineObject::Create(etText, 0, 0, 0, 0, 15000000, 15000000, 0, 0, 0, false);
    element->Comment = text;
    element->WidthOrHeight = 600000;
    list->Add(element);
    list->AddLine(0, 0, 1, 1); // not part of the text
    lists.Add(list);
  }
  const TV7_Layer overlay = V6LayerToV7Layer(eV6_TopOverlay);
  Data->WritePolygonClipperOutlinesToTempPcb(olTOPOVERLAYTEXT, lists, overlay);
  const auto temp = Sim.PcbServer()->GetCurrentPCBBoard();
  ASSERT_NE(temp, SimBoard);
  TInterfaceList objects;
  GetBoardObjects(temp, objects, TObjectSet{eTextObject}, TV6_LayerSet{eV6_TopOverlay});
  std::vector<std::string> texts;
  for (int i = 0; i < objects.Count(); ++i)
    texts.push_back(objects.ItemAs<IPCB_Text>(i)->GetState_Text());
  EXPECT_EQ(texts, (std::vector<std::string>{"ABC", "XY"}));
}

} // namespace

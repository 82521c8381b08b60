// Tests of the host-polygon outlining: tracks poured through a temporary PCB read back as closed
// shapes, the pad list of a top-and-bottom feature, the refusal on an outlining PCB; the poured
// polygons of a layer and their union per net; and the check PCB written beside the board.
#include "board3d/MultiLayerObjectList.h"
#include "board3d/Pcb3dData.h"
#include "outliner/TempPcbOutliner.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Board texts give mil while outline lists hold internal units, 10000 to the mil: 1100 in a text
// is 11000000 in a list.
constexpr double cMil = 10000;
// In the same units this is 1.4 mil; Open hands it to the request, and the pad test expects it
// back as the body height.
constexpr double cCopper = 14000;
constexpr TColor cCopperColour = 0x0080FF;

/// A board (mil, origin 1000, 1000) with a 1000 mil square board shape holding aObjects, stored
/// as aFileName.
std::string Board(const std::string& aObjects, const std::string& aFileName)
{
  // The name goes into a JSON string, where a lone backslash would start an escape sequence, so
  // each one is doubled. Other characters pass unchanged, so a name with a quote in it would break
  // the text.
  std::string escaped;
  for (const char c : aFileName)
    escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return R"({"format": "vedidi-board", "units": "mil", "fileName": ")" + escaped + R"(",
 "origin": {"x": 1000, "y": 1000},
 "outline": {"segments": [{"kind": "line", "x": 1000, "y": 1000}, {"kind": "line", "x": 2000, "y": 1000},
   {"kind": "line", "x": 2000, "y": 2000}, {"kind": "line", "x": 1000, "y": 2000}]},
 "objects": [)" +
         aObjects + "]}";
}

/// A solid pour of net aNet whose one piece is the square of side aSide at (x, y).
std::string Pour(double x, double y, double aSide, const std::string& aNet)
{
  // p writes a corner as an [x, y] pair for the piece, s writes it as the start of a line segment
  // for the outline. Both use the same four corners, so the poured copper fills its polygon
  // exactly.
  const auto p = [](double a, double b)
  { return "[" + std::to_string(a) + ", " + std::to_string(b) + "]"; };
  const auto s = [](double a, double b)
  {
    return R"({"kind": "line", "x": )" + std::to_string(a) + R"(, "y": )" + std::to_string(b) + "}";
  };
  const double e = aSide;
  return R"({"kind": "polygon", "layer": "Top", "net": ")" + aNet +
         R"(", "hatchStyle": "solid", "segments": [)" + s(x, y) + ", " + s(x + e, y) + ", " +
         s(x + e, y + e) + ", " + s(x, y + e) +
         R"(], "pieces": [{"kind": "region", "layer": "Top", "net": ")" + aNet +
         R"(", "points": [)" + p(x, y) + ", " + p(x + e, y) + ", " + p(x + e, y + e) + ", " +
         p(x, y + e) + "]}]}";
}

// A test first calls Open, which loads a board text into the simulator and fills in the request;
// SimBoard and Data are null until then. It then runs an outlining call on Data and checks the
// returned lists, the two reports and which board is current. Lengths are written in mil in the
// board text and multiplied by cMil when compared.
class HostPolygonOutliningTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's folder. The
    // folder must exist on disk because one test writes a real file into it.
    Folder = std::filesystem::temp_directory_path() /
             ("vantori-hostpoly-" + IntToStr(static_cast<int>(::getpid())));
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override
  {
    // Runs after a failed assertion too, so files a test put here do not reach the next one.
    std::filesystem::remove_all(Folder);
    TGlobalStateTest::TearDown();
  }
  std::string SourceFile() const { return (Folder / "Source.PcbDoc").string(); }
  // An empty aFileName stands for Source.PcbDoc in Folder. Passing another name lets a test load a
  // board that looks like one the outlining itself produced.
  void Open(const std::string& aObjects, const std::string& aFileName = "")
  {
    Sim.addProject((Folder / "Source.PrjPcb").string());
    SimBoard = OpenBoardText(Sim, Board(aObjects, aFileName.empty() ? SourceFile() : aFileName));
    Data = std::make_unique<TCommonPcb3DFormAdV8>();
    Data->FReg = GlobalReg;
    Data->fCopperThickessInPcbUnits = cCopper;
    Data->fCopperColour = cCopperColour;
    // The board's documents as a request names them: the outlines go to the first layer part.
    Data->FOutlinePartPath = "C:\\Parts\\";
    Data->FOutlinePartName = "SourceOutLine";
    Data->FLibPartExt = ".SldPrt";
    Data->FAssemblyExt = ".SldAsm";
    Data->FBoardOutlineAsAssembly = true;
  }
  // Outlining may make another PCB current, so comparing this with SimBoard tells whether the
  // source board is the current one after a call. The result is null when the current board is not
  // a TSimBoard.
  std::shared_ptr<TSimBoard> Current() const
  {
    return std::dynamic_pointer_cast<TSimBoard>(Sim.PcbServer()->GetCurrentPCBBoard());
  }
  template <class T>
  static int CountOn(const TSimBoard& aBoard, TV7_Layer aLayer)
  {
    int n = 0;
    for (const auto& object : aBoard.Objects())
      if (const auto p = std::dynamic_pointer_cast<T>(object); p && p->GetState_V7Layer() == aLayer)
        ++n;
    return n;
  }
  std::vector<std::string> Errors() const
  {
    return std::vector<std::string>(Data->FErrorReportList->begin(), Data->FErrorReportList->end());
  }
  std::filesystem::path Folder;
  std::shared_ptr<TSimBoard> SimBoard;
  std::unique_ptr<TCommonPcb3DFormAdV8> Data;
};

TEST_F(HostPolygonOutliningTest, TwoTracksApartGiveTwoClosedShapes)
{
  Open(
      R"({"kind": "track", "layer": "Top", "x1": 1100, "y1": 1100, "x2": 1300, "y2": 1100, "width": 10},
  {"kind": "track", "layer": "Top", "x1": 1100, "y1": 1500, "x2": 1300, "y2": 1500, "width": 10})");
  // Both passes use the same request and board, so the first one must leave them fit for a second
  // run.
  for (const bool relative : {true, false})
  {
    SCOPED_TRACE(relative);
    TOutlineLists shapes;
    ASSERT_TRUE(Data->GetOutlineListsUsingVedidiPolygons("Core1", TopLayerV7(), olTRACKS, true,
                                                         relative, false, shapes))
        << Data->FErrorReportList->Text();
    ASSERT_EQ(shapes.Count(), 2);
    std::vector<double> lows;
    for (const auto& shape : shapes)
    {
      // MakeShape is tried on a copy, so the extent below is measured on the list exactly as it
      // was returned.
      TBoardOutlineObjectList copy;
      copy.AddDataFromList(*shape);
      EXPECT_TRUE(copy.MakeShape(1));
      double xl = 0, yl = 0, xh = 0, yh = 0;
      shape->GetTrueExtent(xl, yl, xh, yh);
      lows.push_back(yl / cMil);
    }
    // The order in which the shapes come back is not part of the check.
    std::sort(lows.begin(), lows.end());
    // The lower track lies at y 1100, which is 100 from the origin; less half its width of 10 that
    // gives 95, or 1095 in board coordinates. The upper one gives 495 or 1495 in the same way. The
    // tolerance of 3 mil leaves room for the pour's gap.
    const double base = relative ? 0 : 1000;
    ASSERT_EQ(lows.size(), 2u);
    EXPECT_NEAR(lows[0], base + 95, 3); // about half a track width and the pour's gap below
    EXPECT_NEAR(lows[1], base + 495, 3);
  }
  EXPECT_FALSE(Data->FStatusReportList->IsEmpty());
}

TEST_F(HostPolygonOutliningTest, RecordFeaturesWithoutPolygonClipping)
{
  Open(
      R"({"kind": "track", "layer": "Top", "x1": 1100, "y1": 1100, "x2": 1300, "y2": 1100, "width": 10},)" +
      Pour(1500, 1500, 100, "GND"));
  Data->fUsePolygonClipping = false;
  auto record = std::make_shared<TMultiLayerObject>();
  record->fLayerObjectFeatureName = "Core1";
  record->fUpperLayer = TopLayerV7();
  record->fUpperLayerHasConductor = true;
  record->fUpperLayerThickness = cCopper;
  // The calls below name the record by index 0, so it has to be the first in the list.
  Data->fMultiLayerObjectList->Clear();
  Data->fMultiLayerObjectList->Add(record);

  // The track is poured through a temporary PCB; the pour is read from the board.
  TOutlineLists tracks;
  ASSERT_TRUE(Data->GetOutlineListsFromVedidi(0, olTRACKS, true, false, true, tracks));
  ASSERT_EQ(tracks.Count(), 1);
  // The name is built from the layer and the kind of object; the record's feature name, Core1,
  // does not appear in it.
  EXPECT_EQ(tracks.First()->ListName, "BoardOutlineTopTracks");
  // The temporary PCB must not stay current, since the next call reads the pour from the source
  // board.
  EXPECT_EQ(Current(), SimBoard);
  TOutlineLists polygons;
  ASSERT_TRUE(Data->GetOutlineListsFromVedidi(0, olPOLYGONS, true, false, true, polygons));
  ASSERT_EQ(polygons.Count(), 1);
  EXPECT_EQ(polygons.First()->ListName, "BoardOutlineTopPolygons");
  EXPECT_TRUE(polygons.First()->IsVedidiPolygon);
}

TEST_F(HostPolygonOutliningTest, ArcFailuresGoToTheMessagesPanel)
{
  Open("");
  TOutlineLists shapes;
  // Only lines can be turned into arcs.
  auto open = std::make_shared<TBoardOutlineObjectList>();
  open->ListName = "Open";
  open->AddLine(0, 0, 400000, 0);
  open->AddCircle(200000, 100000, 50000);
  // The list shares the object with the test, so changes made during post-processing can be read
  // through open.
  shapes.Add(open);
  Data->PostProcessOutLinesFromVedidi(false, shapes);
  ASSERT_EQ(Data->fMessagePanelMgr->Count(), 1);
  const auto entry = Data->fMessagePanelMgr->GetObject(0);
  EXPECT_EQ(entry->MessageClass(), "Zarize");
  EXPECT_EQ(entry->MessageText(), "Lines to are failure : Open");
  EXPECT_EQ(entry->ImageIndex(), 12);
  // Moved to board coordinates all the same.
  EXPECT_DOUBLE_EQ(open->First()->X1, 1000 * cMil);
  // A circle is moved by its centre: 200000 plus the origin's 10000000 gives 10200000.
  EXPECT_DOUBLE_EQ(open->Items(1)->xc, 1000 * cMil + 200000);
}

TEST_F(HostPolygonOutliningTest, NothingToChainIsReported)
{
  Open(
      R"({"kind": "track", "layer": "Top", "x1": 1100, "y1": 1100, "x2": 1300, "y2": 1100, "width": 10})");
  TOutlineLists shapes;
  // The only track is on the top layer, so asking for the bottom one leaves nothing to pour. The
  // call returns false, and its error carries the name passed as the first argument.
  EXPECT_FALSE(Data->GetOutlineListsUsingVedidiPolygons("Core1TopTracks", BottomLayerV7(), olTRACKS,
                                                        false, true, false, shapes));
  EXPECT_TRUE(shapes.IsEmpty());
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Failed to get outlines for : Core1TopTracks"}));
}

TEST_F(HostPolygonOutliningTest, ATemporaryDocumentThatCannotBeMadeIsAnErrorAndTheReportStays)
{
  Open(
      R"({"kind": "track", "layer": "Top", "x1": 1100, "y1": 1100, "x2": 1300, "y2": 1100, "width": 10})");
  // The scripted answer makes the request for a new document yield none, so the run stops before
  // anything is outlined.
  Sim.Script().AddAnswer("IWorkspace.DM_CreateNewDocument", "none");
  TOutlineLists shapes;
  EXPECT_FALSE(Data->GetOutlineListsUsingVedidiPolygons("Core1TopTracks", TopLayerV7(), olTRACKS,
                                                        true, true, false, shapes));
  EXPECT_TRUE(shapes.IsEmpty());
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  // Only the beginning is compared, so the message may go on with details after the fixed text.
  EXPECT_EQ(errors[0].rfind(cTempDocumentFailure, 0), 0u) << errors[0];
  // The run's report is kept: its start line and why it failed.
  const auto& status = *Data->FStatusReportList;
  EXPECT_TRUE(std::any_of(status.begin(), status.end(),
                          [](const std::string& aLine)
                          { return aLine.rfind("Outlining ", 0) == 0; }))
      << status.Text();
  // The same message must be in the status report too, in full: a position of 0 or more means the
  // line was found.
  EXPECT_GE(status.IndexOf(errors[0]), 0) << status.Text();
}

TEST_F(HostPolygonOutliningTest, PadsNotOutlinedAreTheFeatureItself)
{
  Open(
      R"({"kind": "pad", "layer": "Top", "name": "1", "x": 1200, "y": 1200, "xSize": 50, "ySize": 50, "shape": "rectangle"})");
  Data->FOutlinePads = false;
  TBoardOutlineObjectList list;
  Data->GetOutlineDataFromPcb(olTOPPADS, false, list);
  EXPECT_EQ(list.ListName, "TopPads");
  EXPECT_EQ(list.Colour, cCopperColour);
  EXPECT_EQ(list.AttributeName, "CopperColour");
  EXPECT_DOUBLE_EQ(list.BodyHeight, cCopper);
  // One line for each side of the rectangular pad.
  ASSERT_EQ(list.Count(), 4);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  list.GetTrueExtent(xl, yl, xh, yh);
  // The pad is 50 wide and centred at 1200, so its left edge is at 1175; less the origin's 1000
  // that is 175. Verify mode below skips the subtraction and gives 1175.
  EXPECT_DOUBLE_EQ(xl, 175 * cMil); // board-origin relative
  EXPECT_EQ(Current(), SimBoard);

  // In verify mode the list goes in board coordinates onto a check PCB.
  TBoardOutlineObjectList verified;
  Data->GetOutlineDataFromPcb(olTOPPADS, true, verified);
  verified.GetTrueExtent(xl, yl, xh, yh);
  EXPECT_DOUBLE_EQ(xl, 1175 * cMil);
  const auto temp = Current();
  ASSERT_TRUE(temp);
  // The file name joins the layer name, the kind of object and Outline, in the source board's
  // folder. Unlike the run above, this one leaves its PCB current.
  EXPECT_EQ(temp->GetState_FileName(), (Folder / "Top LayerPadsOutline.PcbDoc").string());
  EXPECT_EQ(CountOn<IPCB_Track>(*temp, MechanicalLayerV7(1)), 4);
}

TEST_F(HostPolygonOutliningTest, OutliningPcbIsRefused)
{
  // The board resembles a check PCB in two ways: its file name is the one used for top tracks, and
  // a text on it holds the path of another document, as the source marker does.
  Open(
      R"({"kind": "track", "layer": "Top", "x1": 1100, "y1": 1100, "x2": 1300, "y2": 1100, "width": 10},
  {"kind": "text", "layer": "Bottom", "text": "D:\\Job\\Other.PcbDoc", "x": 0, "y": 200, "size": 100})",
      (Folder / "Top LayerTracksOutline.PcbDoc").string());
  TBoardOutlineObjectList list;
  Data->GetOutlineDataFromPcb(olTOPTRACKS, false, list);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Cannot run this command on this document"}));
  // The refusal comes before any work: no outline is returned and no other PCB becomes current.
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(Current(), SimBoard);
}

TEST_F(HostPolygonOutliningTest, ActionWithoutLayerOutlinesNothing)
{
  Open(
      R"({"kind": "track", "layer": "Top", "x1": 1100, "y1": 1100, "x2": 1300, "y2": 1100, "width": 10})");
  TBoardOutlineObjectList list;
  // A name set beforehand shows whether the call touched the list at all; an empty list alone
  // would not tell.
  list.ListName = "Earlier";
  Data->GetOutlineDataFromPcb(olTOPASSEMBLYDATA, true, list);
  EXPECT_EQ(list.ListName, "Earlier");
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(Current(), SimBoard);
  EXPECT_TRUE(Data->FStatusReportList->IsEmpty());
}

TEST_F(HostPolygonOutliningTest, PouredPolygonsAsShapes)
{
  // A pour piece whose contour runs round two triangles meeting at a corner is no one shape.
  Open(Pour(1100, 1100, 100, "GND") + "," +
       R"({"kind": "polygon", "layer": "Top", "net": "VCC", "hatchStyle": "solid",
   "segments": [{"kind": "line", "x": 1500, "y": 1500}, {"kind": "line", "x": 1600, "y": 1500}, {"kind": "line", "x": 1600, "y": 1600}],
   "pieces": [{"kind": "region", "layer": "Top", "net": "VCC", "points": [[1500, 1500], [1600, 1500], [1600, 1600], [1500, 1500], [1400, 1500], [1400, 1400]]}]})");
  TOutlineLists shapes;
  ASSERT_TRUE(Data->GetPolygonsFromPcb("", TopLayerV7(), true, true, shapes));
  // The contour that cannot be one shape is still returned, flagged as a gap error and not as a
  // polygon, so a caller has to look at the flags and not just at the result.
  ASSERT_EQ(shapes.Count(), 2);
  EXPECT_TRUE(shapes.First()->IsVedidiPolygon);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  shapes.First()->GetTrueExtent(xl, yl, xh, yh);
  EXPECT_DOUBLE_EQ(xl, 100 * cMil);
  EXPECT_TRUE(shapes.Items(1)->IsGapErrorList());
  EXPECT_FALSE(shapes.Items(1)->IsVedidiPolygon);

  // There is no pour on the bottom layer, and finding none counts as failure.
  TOutlineLists none;
  EXPECT_FALSE(Data->GetPolygonsFromPcb("", BottomLayerV7(), true, true, none));
}

TEST_F(HostPolygonOutliningTest, OverlappingPoursOfANetUniteIntoOneShape)
{
  // The squares run from 1100 to 1300 and from 1200 to 1400 on both axes, so they share the part
  // between 1200 and 1300. United they reach from 1100 to 1400, which is 100 to 400 from the
  // origin.
  Open(Pour(1100, 1100, 200, "GND") + "," + Pour(1200, 1200, 200, "GND"));
  TOutlineLists shapes;
  ASSERT_TRUE(Data->GetOutlineListsUsingVedidiPolygons("Core1", TopLayerV7(), olPOLYGONS, true,
                                                       true, false, shapes))
      << Data->FErrorReportList->Text();
  ASSERT_EQ(shapes.Count(), 1);
  const auto& shape = *shapes.First();
  // A united shape is named after its net and not after the feature name passed in.
  EXPECT_EQ(shape.ListName, "GND");
  EXPECT_EQ(shape.ListNetName, "GND");
  EXPECT_TRUE(shape.IsVedidiPolygon);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  shape.GetTrueExtent(xl, yl, xh, yh);
  EXPECT_NEAR(xl, 100 * cMil, 1);
  EXPECT_NEAR(xh, 400 * cMil, 1);
}

TEST_F(HostPolygonOutliningTest, CheckPcbReplacesAnEarlierOneAndMarksItsGaps)
{
  Open("");
  Data->FMultiLayerMode = false;
  // This is the name the check PCB for top tracks will take, so the new one collides with it both
  // on disk and among the open documents.
  const std::string earlier = (Folder / "Top LayerTracksOutline.PcbDoc").string();
  std::ofstream(earlier) << "left behind";
  // The earlier PCB is open as well as stored: the document has to be closed and the file deleted.
  const auto old = Sim.addBoard(earlier);

  // An open square: its last side stops 3000 units short of the first corner.
  const double x0 = 11000000, y0 = 11000000, e = 2000000;
  TBoardOutlineObjectList list;
  list.AddLine(x0, y0, x0 + e, y0);
  list.AddLine(x0 + e, y0, x0 + e, y0 + e);
  list.AddLine(x0 + e, y0 + e, x0, y0 + e);
  // The gap is 0.3 mil, running from y0 + 3000 down to y0, on a square with sides of 200 mil.
  list.AddLine(x0, y0 + e, x0, y0 + 3000);
  Data->WriteListToPcbForOutliningCheck(olTOPTRACKS, TopLayerV7(), list, true);

  // Either state will do: the document object is gone, or it still exists but is no longer open.
  EXPECT_TRUE(old->Document.expired() || !old->Document.lock()->Open);
  EXPECT_FALSE(FileExists(earlier));
  const auto temp = Current();
  ASSERT_TRUE(temp);
  EXPECT_NE(temp, old);
  EXPECT_EQ(temp->GetState_FileName(), earlier);
  EXPECT_EQ(Data->FOutlineLayer, MechanicalLayerV7(1));
  int selected = 0;
  for (const auto& object : temp->Objects())
    if (const auto track = std::dynamic_pointer_cast<IPCB_Track>(object);
        track && track->GetState_Selected())
      ++selected;
  // The first and the last line border the gap, and their tracks are the ones selected; the other
  // two sides join at their corners and stay unselected.
  EXPECT_EQ(selected, 2); // the two ends at the gap
  // The marker texts name the run and the source.
  std::vector<std::string> texts;
  for (const auto& object : temp->Objects())
    if (const auto text = std::dynamic_pointer_cast<IPCB_Text>(object))
      texts.push_back(text->GetState_Text());
  // The whole list is compared, so the order of the two markers matters and a third text would
  // fail the test.
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "C:\\Parts\\SourceOutLineTop Layer_CoreSubPart.SldPrt=TopTracks", SourceFile()}));
}

TEST_F(HostPolygonOutliningTest, CheckPcbGivesTheOnlineCheckBackAfterAnError)
{
  Open("");
  Sim.PcbServer()->Options->DoOnlineDRC = true;
  // The failure strikes while an object is being added to a board, partway through the writing.
  Sim.Script().FailOn("IPCB_Board.AddPCBObject");
  TBoardOutlineObjectList list;
  list.AddLine(11000000, 11000000, 12000000, 11000000);
  EXPECT_ANY_THROW(Data->WriteListToPcbForOutliningCheck(olTOPTRACKS, TopLayerV7(), list, false));
  // The error reaches the caller, yet the option must be on again; it belongs to the PCB server
  // and would otherwise stay off for later work.
  EXPECT_TRUE(Sim.PcbServer()->Options->DoOnlineDRC);
}

TEST_F(HostPolygonOutliningTest, NoMarkersWhenNothingWasPlaced)
{
  Open("");
  TBoardOutlineObjectList empty;
  Data->WriteListToPcbForOutliningCheck(olTOPTRACKS, TopLayerV7(), empty, false);
  const auto temp = Current();
  ASSERT_TRUE(temp);
  // The source board has no texts either, so without this check the loop below would pass even if
  // no check PCB had been made.
  ASSERT_NE(temp, SimBoard);
  for (const auto& object : temp->Objects())
    EXPECT_FALSE(std::dynamic_pointer_cast<IPCB_Text>(object));
}

} // namespace

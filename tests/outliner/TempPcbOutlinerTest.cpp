// Tests of the outlining run through a temporary PCB: run names, whole runs on the example board
// (solid and hatch-less pour, kept and verify runs), refusals, the polygon route, the gap-error
// entries and the outline layer made current.
#include "outliner/TempPcbOutliner.h"

#include "pcbaccess/HostCoords.h"
#include "pcbaccess/JumpBack.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"
#include "tests/outliner/OutlineCheckFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Cuts this source file's compiled-in path at its folder, so the example boards are found whatever
// the working directory is. The path the compiler was given must contain "/tests/outliner/",
// leading slash included, for the cut to work.
std::string ExamplePath(const std::string& aName)
{
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/outliner/")) + "/examples/" + aName;
}

/// Distance of a point from the segment (ax, ay)-(bx, by).
double DistanceToSegment(double x, double y, double ax, double ay, double bx, double by)
{
  // t is where the foot of the perpendicular falls along the segment, 0 at the first end and 1 at
  // the second. The division needs a segment of non-zero length.
  const double dx = bx - ax, dy = by - ay;
  double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
  // Clamping makes points beyond an end measure to that end, which gives the round caps of a
  // track. For (0, 0)-(10, 0) and the point (14, 3), t = 1.4 becomes 1 and the distance is 5, not
  // 3.
  t = std::max(0.0, std::min(1.0, t));
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

/// Options of a run that the tests vary; the others stay off.
struct TRunOptions
{
  bool Verify = false;
  bool Solid = true;
  bool Keep = false;
  TV7_Layer OutlineLayer = 0;
};

// Runs the outliner on the example board under a fixed clock. Run hands over Elements, Report and
// Shapes as its outputs, and the tests then read them together with the simulator's boards and
// event log.
class TempPcbOutlinerTest : public THostSimTest
{
protected:
  // Half a day past a whole day number is noon, so the seven seconds added later cannot cross
  // midnight.
  static constexpr TDateTime cStart = 46000.5;
  static constexpr const char* cPartFile = "C:\\Parts\\Rectangular.sldprt";
  // Layer name, run word and a fixed ending, with no folder. The run puts the source board's
  // folder in front, so OpenBoard compares endings.
  static constexpr const char* cTempName = "Top LayerTracksOutline.PcbDoc";

  void SetUp() override
  {
    THostSimTest::SetUp();
    Sim.addProject("C:\\Designs\\Demo.PrjPcb");
    // An empty answer means the file was loaded. A fatal failure here in SetUp makes the test
    // framework skip the test body.
    ASSERT_EQ(Sim.OpenBoardFile(ExamplePath("rectangular-board.json")), "");
    Board = std::dynamic_pointer_cast<TSimBoard>(Sim.PcbServer()->GetCurrentPCBBoard());
    ASSERT_TRUE(Board);
    // The first reading is the run's start; every later one lies seven seconds on.
    SetNowFunctionForTests([this] { return Readings++ == 0 ? cStart : cStart + 7.0 / SecsPerDay; });
  }
  void TearDown() override
  {
    // The clock function captures this fixture, so it must be gone before the fixture is
    // destroyed; a later reading would use a dangling pointer.
    SetNowFunctionForTests(nullptr);
    THostSimTest::TearDown();
  }

  bool Run(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, TOutliningAction aAction,
           TRunOptions aOptions = {})
  {
    // The flags are positional, so their order must match the declaration. Three of them come from
    // aOptions and the other literals are the same for each test here.
    return OutlineLayerUsingTempPcb(aBoard, aLayer, aOptions.OutlineLayer, aAction, true,
                                    aOptions.Verify, false, aOptions.Solid, false, false,
                                    aOptions.Keep, false, false, Elements, Report, cPartFile,
                                    "Core", Shapes);
  }
  std::vector<std::string> ReportLines() const
  {
    // Copied into a vector so that one comparison checks the texts, their order and the absence of
    // extra lines.
    return std::vector<std::string>(Report.begin(), Report.end());
  }
  /// The open board whose file name ends with aName; empty when none.
  std::shared_ptr<TSimBoard> OpenBoard(const std::string& aName) const
  {
    // Gives the first match in the server's order, so a test should not leave two open boards with
    // the same ending.
    for (const auto& board : Sim.PcbServer()->Boards())
      if (EndsText(aName, board->GetState_FileName()))
        return board;
    return nullptr;
  }
  static bool EndsText(const std::string& aEnd, const std::string& aText)
  {
    // The length is tested first because the unsigned subtraction below would wrap round for a
    // text shorter than the ending, and compare would then throw.
    return aText.size() >= aEnd.size() &&
           aText.compare(aText.size() - aEnd.size(), aEnd.size(), aEnd) == 0;
  }
  /// The elements read back form two closed loops, each running round one of the example's two
  /// top-layer tracks at half its width plus the rule's gap, relative to the board origin.
  void ExpectTwoLoopsAroundTheTracks()
  {
    // The tracks, relative to the origin (1000, 1000 mil), host units; 12 mil wide.
    const double tracks[2][4] = {{11000000, 14500000, 16000000, 10000000},
                                 {17000000, 10000000, 21500000, 14500000}};
    // Half of the 12 mil width is 6 mil, or 60000 host units at 10000 per mil; the rule's gap adds
    // 100. The facing track ends lie 1000000 apart, so loops at this reach stay separate.
    const double reach = 60000 + 100;
    TBoardOutlineObjectList copy;
    copy.AddDataFromList(Elements);
    TOutlineLists loops;
    ASSERT_TRUE(copy.CreateShapes(1, 1, loops));
    ASSERT_EQ(loops.Count(), 2);
    std::vector<int> loopOfTrack;
    for (const auto& loop : loops)
    {
      // Index of the track this loop runs round, or -1 until one of its start points lies at the
      // right distance.
      int near = -1;
      for (const auto& element : *loop)
      {
        // Straight lines are required throughout, also round the track ends.
        EXPECT_EQ(element->Element, etLine);
        for (int t = 0; t < 2; ++t)
        {
          const auto& k = tracks[t];
          // Checks start points, with 2 units allowed for rounding: 60098 to 60102 counts as lying
          // on the outline. One matching point is enough to assign the loop, but a match with the
          // other track fails.
          if (std::abs(DistanceToSegment(element->X1, element->Y1, k[0], k[1], k[2], k[3]) -
                       reach) <= 2)
          {
            if (near == -1)
              near = t;
            EXPECT_EQ(near, t) << "a loop touches both tracks";
          }
        }
      }
      ASSERT_NE(near, -1) << "a loop lies round neither track";
      loopOfTrack.push_back(near);
    }
    // Two loops round the same track would pass the checks above, so the indices must differ.
    EXPECT_NE(loopOfTrack[0], loopOfTrack[1]);
  }

  std::shared_ptr<TSimBoard> Board;
  // Counts clock readings, as the first one must differ from the rest.
  int Readings = 0;
  TBoardOutlineObjectList Elements;
  TStringList Report;
  // Filled by the polygon route; a track run leaves it empty and delivers through Elements.
  TOutlineLists Shapes;
};

TEST_F(TempPcbOutlinerTest, RunNamesFollowTheNameTables)
{
  EXPECT_EQ(GetOutliningNameForAction(TopLayerV7(), olTOPPADS), "TopPads");
  // The side in the name comes from the action here, since the layer is a mechanical one.
  EXPECT_EQ(GetOutliningNameForAction(MechanicalLayerV7(15), olBOTTOMASSEMBLYDATA),
            "BottomAssembly");
  // The name is built as layer name, underscore, run word, then a bar and the part name. The call
  // after it changes both the action and the last flag, and gives an empty name.
  EXPECT_EQ(GetMultiLayerOutliningName(Board, TopLayerV7(), olPADS, "Core 1", true),
            "Top Layer_Pads|Core 1");
  EXPECT_EQ(GetMultiLayerOutliningName(Board, TopLayerV7(), olTOPPADS, "Core 1", false), "");
}

TEST_F(TempPcbOutlinerTest, SolidRunGivesTwoLoopsAroundTwoTracksAndClosesTheTemporaryPcb)
{
  ASSERT_TRUE(Run(Board, TopLayerV7(), olTOPTRACKS));

  ExpectTwoLoopsAroundTheTracks();
  EXPECT_EQ(ReportLines(),
            (std::vector<std::string>{"Outlining TopTracks",
                                      "Closed Temp PCB Top LayerTracksOutline.PcbDoc",
                                      "Elapsed Time for outlining Top Layer Tracks 0:0:7"}));
  // Without Keep the temporary document must be gone, the source board current again, and the
  // host's options as checked below.
  EXPECT_FALSE(OpenBoard(cTempName));
  EXPECT_EQ(Sim.PcbServer()->GetCurrentPCBBoard(), Board);
  EXPECT_TRUE(Sim.PcbServer()->Options->DoOnlineDRC);
  EXPECT_EQ(Sim.PcbServer()->Options->PolygonRepour, eAlwaysRepour);
  // The outlining polygon: its settings inside one modify pair, message 10 before the end.
  std::vector<std::string> polygonMessages;
  // In these events field 1 is the message number and field 2 the kind of object it concerns; the
  // filter keeps the polygon's messages in the order they were sent.
  for (const auto& event : Sim.Log().OfKind("board-message"))
    if (event.Fields[2] == IntToStr(ePolyObject))
      polygonMessages.push_back(event.Fields[1]);
  // Stops the test before the iterator arithmetic below could run past the end of a shorter list.
  ASSERT_GE(polygonMessages.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(polygonMessages.begin(), polygonMessages.begin() + 3),
            (std::vector<std::string>{"1", "10", "3"}));
  EXPECT_TRUE(Shapes.IsEmpty());
}

TEST_F(TempPcbOutlinerTest, HatchLessRunClosesTheHostsPourAtOnce)
{
  // The same two loops are expected as from the solid run, but by another path: the report gains
  // the gap-closing line and the line saying that no errors were found.
  ASSERT_TRUE(Run(Board, TopLayerV7(), olTOPTRACKS, {.Solid = false}));

  ExpectTwoLoopsAroundTheTracks();
  EXPECT_EQ(ReportLines(),
            (std::vector<std::string>{"Outlining TopTracks", "Gaps closed after simple checks",
                                      "No Outlining Errors for Top Layer Tracks",
                                      "Closed Temp PCB Top LayerTracksOutline.PcbDoc",
                                      "Elapsed Time for outlining Top Layer Tracks 0:0:7"}));
}

TEST_F(TempPcbOutlinerTest, KeptTemporaryPcbStaysOpenWithItsMarkerTexts)
{
  ASSERT_TRUE(Run(Board, TopLayerV7(), olTOPTRACKS, {.Keep = true}));

  const auto temp = OpenBoard(cTempName);
  ASSERT_TRUE(temp);
  // A kept document must still be recognised as an outlining one, because a later run started on
  // it has to be refused.
  EXPECT_TRUE(IsOutliningTempPcb(temp));
  // Outline layer 0: the outline is drawn on mechanical layer 1.
  EXPECT_FALSE(ObjectsOnLayer<IPCB_Track>(*temp, MechanicalLayerV7(1)).empty());
  const auto top = ObjectsOnLayer<IPCB_Text>(*temp, TopLayerV7());
  const auto bottom = ObjectsOnLayer<IPCB_Text>(*temp, BottomLayerV7());
  ASSERT_EQ(top.size(), 1u);
  ASSERT_EQ(bottom.size(), 1u);
  EXPECT_EQ(top[0]->GetState_Text(), std::string(cPartFile) + "=TopTracks");
  // The bottom-layer text names the source board. The refusal test below places the same kind of
  // text by hand to imitate a kept document.
  EXPECT_EQ(bottom[0]->GetState_Text(), "C:\\Designs\\Rectangular.PcbDoc");
  // The two texts differ in height alone: the part text sits at the origin, the source text
  // 2000000 units (200 mil) above it.
  for (const auto& [text, y] : {std::pair{top[0], 0}, std::pair{bottom[0], 2000000}})
  {
    EXPECT_EQ(text->GetState_XLocation(), 0);
    EXPECT_EQ(text->GetState_YLocation(), y);
    EXPECT_EQ(text->GetState_Size(), 1000000);
    EXPECT_EQ(text->GetState_Width(), 50000);
    EXPECT_FALSE(text->GetState_UseTTFonts());
  }
  EXPECT_EQ(temp->GetState_CurrentLayerV7(), MechanicalLayerV7(1));
  EXPECT_EQ(temp->GetState_SnapGridSize(), 10000);
  EXPECT_EQ(Sim.PcbServer()->GetCurrentPCBBoard(), Board);
  // IndexOf gives -1 for a line that is not in the list, so the closing line must be missing from
  // a kept run's report.
  EXPECT_EQ(Report.IndexOf("Closed Temp PCB Top LayerTracksOutline.PcbDoc"), -1);
}

TEST_F(TempPcbOutlinerTest, VerifyRunReportsCheckingAndNoGapErrors)
{
  ASSERT_TRUE(Run(Board, TopLayerV7(), olTOPTRACKS, {.Verify = true}));
  // A verify run opens with "Checking" instead of "Outlining" and reports on gap errors in place
  // of the gap-closing lines.
  EXPECT_EQ(ReportLines(),
            (std::vector<std::string>{"Checking TopTracks", "No Gap Errors for : Top Layer",
                                      "Closed Temp PCB Top LayerTracksOutline.PcbDoc",
                                      "Elapsed Time for outlining Top Layer Tracks 0:0:7"}));
}

TEST_F(TempPcbOutlinerTest, LayerWithNothingToOutlineSucceeds)
{
  // This board has neither objects nor a board shape. The failed shape copy is reported but does
  // not end the run, and finding nothing to outline still counts as success.
  const auto empty = Sim.addBoard("C:\\Designs\\Empty.PcbDoc", 10000000, 10000000);
  ASSERT_TRUE(Run(empty, TopLayerV7(), olTOPTRACKS));
  EXPECT_EQ(ReportLines(),
            (std::vector<std::string>{"Outlining TopTracks",
                                      "Failed to copy board shape to the temp. pcb - copy the "
                                      "Board Shape to a Mech layer,  check and fix",
                                      "No Objects to Outline for Top Layer Tracks",
                                      "Closed Temp PCB Top LayerTracksOutline.PcbDoc",
                                      "Elapsed Time for outlining Top Layer Tracks 0:0:7"}));
  EXPECT_EQ(Elements.Count(), 0);
}

TEST_F(TempPcbOutlinerTest, RunOnAnOutliningTemporaryPcbIsRefusedAndClosesIt)
{
  const auto temp = Sim.addBoard("C:\\Designs\\Top LayerTracksOutline.PcbDoc");
  // Together with the document name, this text makes the board look like one that an earlier run
  // kept.
  temp->addText("C:\\Designs\\Rectangular.PcbDoc", 0, 2000000, 1000000, BottomLayerV7());
  EXPECT_FALSE(Run(temp, TopLayerV7(), olTOPTRACKS));
  // The refusal is the whole report: no heading and no elapsed line, so the check comes before
  // either is written.
  EXPECT_EQ(ReportLines(),
            (std::vector<std::string>{"Cannot run Check for Outlining on this document"}));
  EXPECT_FALSE(OpenBoard(cTempName));
}

TEST_F(TempPcbOutlinerTest, ActionWithoutDocumentNameStopsBeforeAnyDocument)
{
  EXPECT_FALSE(Run(Board, TopLayerV7(), olALLSELECTED));
  // The heading is written before the stop, but no elapsed line follows, unlike the refused
  // creation in the next test.
  EXPECT_EQ(ReportLines(), (std::vector<std::string>{"Outlining TopTracks"}));
  EXPECT_EQ(Sim.Log().Count("document-new"), 0);
}

TEST_F(TempPcbOutlinerTest, RefusedDocumentCreationFailsSayingWhyWithTheElapsedLine)
{
  // The scripted answer makes the host return no document. The failure line then gives the full
  // path, which lies in the source board's folder.
  Sim.Script().AddAnswer("IWorkspace.DM_CreateNewDocument", "none");
  EXPECT_FALSE(Run(Board, TopLayerV7(), olTOPTRACKS));
  EXPECT_EQ(ReportLines(),
            (std::vector<std::string>{"Outlining TopTracks",
                                      std::string(cTempDocumentFailure) +
                                          "C:\\Designs\\Top LayerTracksOutline.PcbDoc",
                                      "Elapsed Time for outlining Top Layer Tracks 0:0:7"}));
}

TEST_F(TempPcbOutlinerTest, EarlierDocumentOfTheSameNameIsClosedAndItsFileDeleted)
{
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("vantori-outliner-" + IntToStr(static_cast<int>(::getpid())));
  std::filesystem::create_directories(folder);
  const std::string source = (folder / "Source.PcbDoc").string();
  const std::string earlier = (folder / cTempName).string();
  // The unnamed stream is destroyed at the end of the statement, so the file is written and closed
  // before the run looks for it.
  std::ofstream(earlier) << "left behind";
  // The source must share the folder with the earlier document, as the run builds the temporary
  // path from the source's folder.
  const auto board = Sim.addBoard(source, 10000000, 10000000);
  board->addTrack(11000000, 11000000, 12000000, 11000000, 100000);
  const auto old = Sim.addBoard(earlier);
  // Drops the events of the setup, so the order checked below is that of the run alone.
  Sim.Log().Clear();

  EXPECT_TRUE(Run(board, TopLayerV7(), olTOPTRACKS));

  // The earlier document goes before the new one of its name is made; the file is not written.
  std::vector<std::string> documents;
  for (const auto& event : Sim.Log().Events())
    if (event.Kind == "document-close" || event.Kind == "document-new")
      documents.push_back(event.Kind);
  ASSERT_GE(documents.size(), 2u);
  EXPECT_EQ(documents[0], "document-close");
  EXPECT_EQ(Sim.Log().OfKind("document-close").front().Fields[0], earlier);
  // expired() is asked first because lock() on a released document gives null, which must not be
  // dereferenced.
  EXPECT_TRUE(old->Document.expired() || !old->Document.lock()->Open);
  EXPECT_FALSE(FileExists(earlier));
  std::filesystem::remove_all(folder);
}

TEST_F(TempPcbOutlinerTest, OnlineCheckComesBackAfterAnError)
{
  // Makes adding an object to a board throw, which breaks the run in the middle of its copying.
  Sim.Script().FailOn("IPCB_Board.AddPCBObject");
  EXPECT_ANY_THROW(Run(Board, TopLayerV7(), olTOPTRACKS));
  // The copy failed while the check was off.
  EXPECT_EQ(LinesOf("pcb-online-drc"),
            (std::vector<std::string>{"pcb-online-drc\t0", "pcb-online-drc\t1"}));
  EXPECT_TRUE(Sim.PcbServer()->Options->DoOnlineDRC);
}

TEST_F(TempPcbOutlinerTest, SolidFirstPolygonGivesItsRegionsAsHostPolygonShapes)
{
  // The example's bottom layer holds one solid GND pour: a rectangle with a square hole.
  ASSERT_TRUE(Run(Board, BottomLayerV7(), olPOLYGONS));
  // One shape for the rectangle and one for its hole, with the rectangle first.
  ASSERT_EQ(Shapes.Count(), 2);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  Shapes.First()->GetTrueExtent(xl, yl, xh, yh);
  // Whole numbers of this size are exact in a double, so plain equality is enough. The rectangle
  // is 1000 by 900 mil.
  EXPECT_EQ(std::vector<double>({xl, yl, xh, yh}),
            std::vector<double>({4000000, 4000000, 14000000, 13000000}));
  for (const auto& shape : Shapes)
    EXPECT_TRUE(shape->IsVedidiPolygon);
  EXPECT_EQ(Elements.Count(), 0);
  EXPECT_EQ(Report[0], "Outlining BottomPolygons");
}

TEST_F(TempPcbOutlinerTest, HatchedFirstPolygonFailsAtOnce)
{
  // The track gives the layer something besides the polygon, so the zero object count below shows
  // that nothing at all was copied.
  const auto board = Sim.addBoard("C:\\Designs\\Hatched.PcbDoc");
  const auto polygon =
      addPolygon(*board, {{0, 0}, {1000000, 0}, {1000000, 1000000}}, TopLayerV7(), "GND");
  polygon->SetState_PolyHatchStyle(ePolyHatch45);
  board->addTrack(0, 0, 500000, 0, 100000);

  EXPECT_FALSE(Run(board, TopLayerV7(), olPOLYGONS));
  EXPECT_TRUE(Shapes.IsEmpty());
  // The temporary document is still open after this failure, so its contents can be examined.
  const auto temp = OpenBoard("Top LayerPolygonOutline.PcbDoc");
  ASSERT_TRUE(temp);
  EXPECT_EQ(temp->ObjectCount(), 0);
  EXPECT_EQ(Sim.Log().Count("pcb-polygon-repour"), 0);
}

// Calls the reporting and layer helpers directly on a board named like a temporary one, without a
// whole run and without the example board.
class GapErrorReportTest : public THostSimTest
{
protected:
  /// The temporary board (origin 1000, 1000 mil) with two selected tracks and one that is not.
  void AddTracks()
  {
    for (TCoord y : {12000000, 13000000, 14000000})
    {
      auto track = Temp->addTrack(11000000, y, 13000000, y, 100000, MechanicalLayerV7(1));
      // The third track is left unselected, so the two reported rows show that the selection
      // decides.
      track->SetState_Selected(y != 14000000);
    }
  }
  // Sim belongs to the base class and is constructed before this initialiser runs; the board
  // therefore exists before SetUp is called.
  std::shared_ptr<TSimBoard> Temp =
      Sim.addBoard("C:\\Designs\\Top LayerTracksOutline.PcbDoc", 10000000, 10000000);
  TStringList Report;
};

TEST_F(GapErrorReportTest, SelectedOutlineObjectsBecomeZoomingEntries)
{
  AddTracks();
  for (const TUnit unit : {eImperial, eMetric})
  {
    SCOPED_TRACE(unit == eImperial ? "imperial" : "metric");
    // Both passes share the message list and the report, so the rows of the first would otherwise
    // be counted in the second.
    Sim.Messages()->Rows.clear();
    Report.Clear();
    // The source board's unit decides the unit of the zoom area, while the temporary board stays
    // the same in both passes.
    const auto source = Sim.addBoard("C:\\Designs\\Source.PcbDoc", 0, 0, unit);
    ReportOutliningGapErrors(source, Temp, MechanicalLayerV7(1), Report);

    ASSERT_EQ(Report.Count(), 1);
    EXPECT_EQ(Report[0], "Error Objects : 2 | Double click to jump to the objects using the Error "
                         "entries above");
    const auto& rows = Sim.Messages()->Rows;
    ASSERT_EQ(rows.size(), 2u);
    const auto convert = [unit](double aUnits)
    { return unit == eImperial ? HostUnitsToMils(aUnits) : HostUnitsToMillimetres(aUnits); };
    // The zoom area reaches 3 mm beyond the track on each side, whatever the unit.
    const double border = convert(MillimetresToHostUnits(3.0));
    for (size_t i = 0; i < rows.size(); ++i)
    {
      // Relative to the origin the selected tracks lie at y = 2000000 and 3000000. In x they run
      // from 1000000 to 3000000, and half the width of 100000 widens that to 950000-3050000. In
      // mils the left edge is 95 - 118.11, about -23.11, so negative values are normal.
      const double y = 2000000.0 + 1000000.0 * static_cast<double>(i);
      EXPECT_EQ(rows[i].MessageClass, "Outlining Error");
      EXPECT_EQ(rows[i].MessageText, "Gap Error for : Top LayerTracksOutline");
      EXPECT_EQ(rows[i].MessageSource, "");
      EXPECT_EQ(rows[i].MessageDocument, "");
      EXPECT_EQ(rows[i].ImageIndex, 12);
      EXPECT_EQ(rows[i].CallBackProcess, "PCB:Zoom");
      EXPECT_EQ(rows[i].CallBackParameters,
                "Object=Window|Action=Area|Location1.X=" + FloatToStr(convert(950000) - border) +
                    "|Location1.Y=" + FloatToStr(convert(y - 50000) - border) +
                    "|Location2.X=" + FloatToStr(convert(3050000) + border) +
                    "|Location2.Y=" + FloatToStr(convert(y + 50000) + border));
    }
  }
}

TEST_F(GapErrorReportTest, NothingSelectedWritesNoCountLine)
{
  // With nothing selected the report stays empty; there is no line with a count of 0.
  ReportOutliningGapErrors(Temp, Temp, MechanicalLayerV7(1), Report);
  EXPECT_EQ(Report.Count(), 0);
  EXPECT_TRUE(Sim.Messages()->Rows.empty());
}

TEST_F(GapErrorReportTest, OutlineLayerIsShownAndMadeCurrentWithinSixtyOneSteps)
{
  // Hidden first, so the check below can pass only if the call shows the layer itself.
  Temp->SetState_LayerIsDisplayed(MechanicalLayerV7(4), false);
  ShowOutlineLayer(Temp, MechanicalLayerV7(4));
  EXPECT_TRUE(Temp->GetState_LayerIsDisplayed(MechanicalLayerV7(4)));
  EXPECT_EQ(Temp->GetState_CurrentLayerV7(), MechanicalLayerV7(4));
  EXPECT_EQ(Temp->GetState_SnapGridSize(), 10000);

  // A mid layer outside the layer stack is never reached: the stepping gives up.
  Sim.Log().Clear();
  ShowOutlineLayer(Temp, MidLayerV7(5));
  // Each step starts one host process, so the count in the freshly cleared log is the number of
  // steps taken before giving up.
  EXPECT_EQ(Sim.Log().Count("process"), 61);
}

} // namespace

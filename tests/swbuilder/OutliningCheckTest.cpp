// The outlining check of the link: which feature kinds it outlines in each mode, its box when
// nothing is chosen, its warning for internal planes in multi-layer mode, and that it never reaches
// the CAD program.
#include "platform/win/Files.h"
#include "tests/support/BoardText.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/LinkFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr const char* cNoActionBox = "No action selected\n\rSelect Pads, Vias, Tracks, Overlays "
                                     "and/or Polygons check boxes in Preferences or the Panel";

/// A board of three copper layers whose middle one is an internal plane, a track on the top.
const char* const cPlaneBoard = R"json({"format": "vedidi-board", "units": "mil",
  "fileName": "D:\\Job\\Planes.PcbDoc", "origin": {"x": 1000, "y": 1000},
  "outline": {"trackSize": 10, "segments": [
    {"kind": "line", "x": 1000, "y": 1000}, {"kind": "line", "x": 3000, "y": 1000},
    {"kind": "line", "x": 3000, "y": 2500}, {"kind": "line", "x": 1000, "y": 2500}]},
  "layers": [{"layer": "Plane1", "name": "GND", "inStack": true},
    {"layer": "Dielectric1", "type": "core", "height": 10},
    {"layer": "Dielectric2", "type": "core", "height": 10}],
  "stackup": {"layers": [{"layer": "Top", "copper": 1.4, "dielectric": "Dielectric1"},
    {"layer": "Plane1", "copper": 1.4, "dielectric": "Dielectric2"},
    {"layer": "Bottom", "copper": 1.4}]},
  "objects": [
    {"kind": "track", "layer": "Top", "x1": 1500, "y1": 2000, "x2": 2500, "y2": 2000,
     "width": 10}]})json";

class LinkOutliningCheckTest : public TCadProgramTest
{
protected:
  void SetUp() override
  {
    TCadProgramTest::SetUp();
    Root = CreateUniqueTempDir("vantori-outlining-");
    SetDriveRoot("C", Root);
    SetDriveRoot("D", Root);
    ASSERT_TRUE(ForceDirectories("C:\\Designs"));
    ASSERT_TRUE(ForceDirectories("D:\\Job"));
  }
  void TearDown() override
  {
    Link.reset();
    SetDriveRoot("C", "");
    SetDriveRoot("D", "");
    DeleteTree(Root);
    TCadProgramTest::TearDown();
  }
  /// Opens the board, stores the settings (name, on) and makes the link as a command does.
  void Start(const std::string& aBoardText, std::initializer_list<const char*> aOn,
             int aOutliningMethod = 1)
  {
    // The outliner's temporary documents go into the board's project.
    Sim.addProject(aBoardText == cPlaneBoard ? "D:\\Job\\Planes.PrjPcb"
                                             : "C:\\Designs\\FourLayer.PrjPcb");
    Board = OpenBoardText(Sim, aBoardText);
    for (const char* Name : aOn)
      GlobalReg->SetBooleanInRegistry(Name, true);
    GlobalReg->SetIntegerInRegistry("OutliningMethodIndex", aOutliningMethod);
    Link = MakeSetUpLink();
  }
  /// The names of the temporary documents made, in order.
  std::vector<std::string> NewDocuments() const
  {
    std::vector<std::string> Names;
    for (const auto& e : Sim.Log().OfKind("document-rename"))
      Names.push_back(e.Fields.back());
    return Names;
  }
  bool PanelStartsWith(const std::string& aPrefix) const
  {
    for (const auto& Text : PanelTexts())
      if (Text.rfind(aPrefix, 0) == 0)
        return true;
    return false;
  }

  /// A layer part of the board in top-and-bottom mode with the record's outline extrusion, made
  /// as the builder makes them; the extrusion, or nullptr.
  std::shared_ptr<IFeature> LayerPart(std::shared_ptr<IModelDoc2>& aPart, const std::string& aName)
  {
    if (!Link->ConnectToSolidWorks() || !Link->PrepareFor3dExport())
      return nullptr;
    Link->SetScaleFactorAndThickness();
    Link->fMultiLayerObjectList->SetUpForTopAndBottomMode();
    if (!Link->GetBoardOutlineOnlyAndScale(Link->FSwFactor))
      return nullptr;
    aPart = Link->NewBoardOutlinePart("C:\\Designs\\" + aName + ".sldprt");
    return aPart ? Link->CreateLayerOutlineExtrusion(0, aPart) : nullptr;
  }
  /// The area (m2) of the part's section at height aZ (metres).
  static double AreaAt(const std::shared_ptr<IModelDoc2>& aPart, double aZ)
  {
    return SwProbe::Area(SwProbe::Section(aPart, aZ, true));
  }

  std::string Root;
  std::shared_ptr<TSimBoard> Board;
  std::unique_ptr<TToSw> Link;
};

/// Metres per mil.
constexpr double cMetresPerMil = 2.54e-5;

TEST_F(LinkOutliningCheckTest, NothingOrOnlyPlanesOutsideMultiLayerModeGivesTheBox)
{
  Start(ExampleText("four-layer-board.json"), {});
  for (const bool Planes : {false, true})
  {
    SCOPED_TRACE(Planes ? "only planes" : "nothing");
    Dialogs.Sim().ClearRecord();
    Sim.Messages()->Rows.clear();
    GlobalReg->SetBooleanInRegistry("DoPlanes", Planes);
    Link = MakeSetUpLink();
    Link->CheckForOutlining();
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].Text, cNoActionBox);
    EXPECT_EQ(Dialogs->Shown()[0].DlgType, mtInformation);
    EXPECT_EQ(Dialogs->Shown()[0].Buttons, TMsgDlgButtons{mbOK});
    EXPECT_TRUE(NewDocuments().empty());
    EXPECT_TRUE(PanelStartsWith("Total Time ")) << ::testing::PrintToString(PanelTexts());
  }
  EXPECT_FALSE(Server->Running); // the CAD program was never started
}

TEST_F(LinkOutliningCheckTest, MultiLayerModeOutlinesTracksAndPolygonsOnlyAndWritesNoModel)
{
  Start(ExampleText("four-layer-board.json"),
        {"MultiLayerMode", "DoPads", "DoVias", "DoTracks", "DoPolygons", "DoOverlays",
         "DoOverlayText", "DoPlanes"},
        0);
  Link->CheckForOutlining();
  EXPECT_TRUE(Dialogs->Shown().empty());
  const auto Made = NewDocuments();
  ASSERT_FALSE(Made.empty()) << ::testing::PrintToString(PanelTexts());
  for (const auto& Name : Made)
  {
    SCOPED_TRACE(Name);
    EXPECT_TRUE(Name.find("TracksOutline") != std::string::npos ||
                Name.find("PolygonOutline") != std::string::npos);
    for (const char* Never : {"Pads", "Vias", "Overlay", "SilkScreen"})
      EXPECT_EQ(Name.find(Never), std::string::npos) << Never;
  }
  EXPECT_TRUE(PanelStartsWith("Time for Multi-layer Board Part configurations "))
      << ::testing::PrintToString(PanelTexts());
  EXPECT_TRUE(PanelStartsWith("Total Time ")) << ::testing::PrintToString(PanelTexts());
  EXPECT_FALSE(Server->Running);
}

TEST_F(LinkOutliningCheckTest, AnInternalPlaneSideGivesOneWarningPerRecordAndAction)
{
  Start(cPlaneBoard, {"MultiLayerMode", "DoTracks", "DoPolygons"});
  Link->CheckForOutlining();
  // The plane is the lower side of the first record and the upper side of the second: two
  // records, two actions.
  EXPECT_EQ(PanelCount("Warning : Internal Planes not yet supported in ML Mode : GND"), 4u)
      << ::testing::PrintToString(PanelTexts());
}

TEST_F(LinkOutliningCheckTest, TopAndBottomModeChecksEachChosenSideAction)
{
  Start(ExampleText("four-layer-board.json"), {"DoTracks", "DoPads", "OutlinePads"}, 0);
  Link->CheckForOutlining();
  EXPECT_TRUE(Dialogs->Shown().empty());
  const auto Made = NewDocuments();
  std::vector<std::string> Kinds;
  for (const auto& Name : Made)
    Kinds.push_back(Name.substr(Name.rfind('\\') + 1));
  // In the order pads, vias, tracks ..., top before bottom; vias are not chosen.
  EXPECT_EQ(Kinds, (std::vector<std::string>{
                       "Top LayerPadsOutline.PcbDoc", "Bottom LayerPadsOutline.PcbDoc",
                       "Top LayerTracksOutline.PcbDoc", "Bottom LayerTracksOutline.PcbDoc"}))
      << ::testing::PrintToString(Made);
  EXPECT_FALSE(Server->Running);
}

TEST_F(LinkOutliningCheckTest, LayerFaceFeaturesStandOnTheSideOfTheRecordsExtrusion)
{
  // The four-layer example with a copper track on the top copper beside its keep-out square
  // (a keep-out is never copper).
  std::string Text = ExampleText("four-layer-board.json");
  const std::string Objects = "\"objects\": [";
  Text.insert(Text.find(Objects) + Objects.size(),
              R"({"kind": "track", "layer": "Top", "x1": 1400, "y1": 1300, "x2": 1900, "y2": 1300,)"
              R"( "width": 10, "net": "GND"},)");
  Start(Text, {"DoTracks"});
  for (const bool Upper : {true, false})
  {
    SCOPED_TRACE(Upper ? "upper side" : "lower side");
    Link = MakeSetUpLink();
    std::shared_ptr<IModelDoc2> Part;
    const auto Extrusion = LayerPart(Part, Upper ? "Upper" : "Lower");
    ASSERT_TRUE(Extrusion) << ::testing::PrintToString(PanelTexts());
    const TSwDoubles Box = Extrusion->GetBox();
    const double Bottom = Box[2], Top = Box[5];
    const double Copper = 1.4 * cMetresPerMil;
    const auto& Record = Link->fMultiLayerObjectList->GetLayerRecord(0);
    const size_t Before = Record->fFolderFeatures->size();
    const double Above = AreaAt(Part, Top + Copper / 2), Below = AreaAt(Part, Bottom - Copper / 2);
    EXPECT_EQ(Above, 0);
    EXPECT_EQ(Below, 0);

    Link->CreateLayerFaceFeatures(Part, 0, olTRACKS, Upper);
    if (Upper)
    {
      // Copper of the copper's thickness on the top face, in the record's folder list.
      EXPECT_GT(Record->fFolderFeatures->size(), Before);
      EXPECT_GT(AreaAt(Part, Top + Copper / 2), 0);
      EXPECT_EQ(AreaAt(Part, Top + Copper * 1.5), 0);
    }
    else
      EXPECT_EQ(Record->fFolderFeatures->size(), Before);
    EXPECT_EQ(AreaAt(Part, Bottom - Copper / 2), 0);
    Link->EndSwSession();
    Link.reset();
  }
}

TEST_F(LinkOutliningCheckTest, LayerHoleCutsFollowTheHoleSettings)
{
  // The example's two pads have holes of 125 mil, its through via one of 28 mil.
  const double PadHole = M_PI * std::pow(62.5 * cMetresPerMil, 2);
  const double ViaHole = M_PI * std::pow(14 * cMetresPerMil, 2);
  struct TCase
  {
    const char* Name;
    bool PadHoles, ViaHoles;
    double Removed; // m2 across the board
  };
  const TCase Cases[] = {{"no holes chosen", false, false, 0},
                         {"pad holes", true, false, 2 * PadHole},
                         {"via holes", false, true, ViaHole},
                         {"pad and via holes", true, true, 2 * PadHole + ViaHole}};
  Start(ExampleText("four-layer-board.json"), {});
  int Made = 0;
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    GlobalReg->SetBooleanInRegistry("DoAllPadHoles", C.PadHoles);
    GlobalReg->SetBooleanInRegistry("DoAllViaHoles", C.ViaHoles);
    Link = MakeSetUpLink();
    std::shared_ptr<IModelDoc2> Part;
    const auto Extrusion = LayerPart(Part, "Holes" + std::to_string(++Made));
    ASSERT_TRUE(Extrusion) << ::testing::PrintToString(PanelTexts());
    const TSwDoubles Box = Extrusion->GetBox();
    const double Middle = (Box[2] + Box[5]) / 2;
    const double Whole = AreaAt(Part, Middle);
    const auto& Record = Link->fMultiLayerObjectList->GetLayerRecord(0);
    const size_t Before = Record->fFolderFeatures->size();

    Link->CreateLayerHoleCuts(Part, 0);
    EXPECT_NEAR(Whole - AreaAt(Part, Middle), C.Removed, PadHole * 0.02);
    // Every cut made goes into the record's folder list.
    EXPECT_EQ(Record->fFolderFeatures->size() > Before, C.Removed > 0);
    Link->EndSwSession();
    Link.reset();
  }
}

} // namespace

// Tests of the board part: the layer-part features and the board sub-assembly, built end to end
// from the example boards in the substitute programs.
#include "geometry/VedidiPolygonClipperUtils.h"
#include "platform/cad/sim/SimSwModel.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "tests/support/BoardText.h"
#include "tests/support/InOrder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/LinkFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// Builds boards from text through the link and checks the CAD documents that result: the
// sub-assembly, its parts, their feature trees, tags, sizes and panel messages. A test sets
// registry switches, opens a board, makes the link that is to see those switches, runs a build and
// then walks from the saved sub-assembly down to a part and its features. The copper and
// rigid-flex tests call single steps of the link by hand, and then end the session themselves.
// Tests share the link, the registry and a temporary folder that stands for drive C.
class BoardPartTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    Folder = CreateUniqueTempDir("vantori-boardpart-");
    // The boards name their files under C:\Designs, so with this mapping the documents of a build
    // land in Folder/Designs and not on a real drive. It has to be in place before a link builds
    // anything.
    SetDriveRoot("C", Folder);
  }
  void TearDown() override
  {
    // The teardown runs in the reverse order of the setup: the link goes while the drive mapping,
    // the folder and the base fixture still exist, then the mapping is cleared, and only then is
    // the folder behind it deleted.
    Link.reset();
    SetDriveRoot("C", "");
    DeleteTree(Folder);
    TLinkTest::TearDown();
  }
  /// Opens an example board and makes the link on it.
  void UseBoard(const std::string& aExample)
  {
    ASSERT_TRUE(OpenBoardText(Sim, ExampleText(aExample)));
    Link = MakeLink();
  }
  void Set(const std::string& aName, bool aValue)
  {
    // The switch goes to the registry, not to the link. Tests that call this after UseBoard make a
    // new link before they build, so that the build runs with the new value.
    GlobalReg->SetBooleanInRegistry(aName, aValue);
  }
  /// The names of the top-level solid features and cuts, in tree order.
  std::vector<std::string> SolidNames(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    std::vector<std::string> Names;
    for (auto F = aDoc->FirstFeature(); F; F = F->GetNextFeature())
    {
      // Type names are compared in upper case, so "Extrusion" and "Boss" match whatever their
      // case. Planes, folders and sketches are passed over, and sub-features such as the profile
      // sketch under an extrusion are not visited by this walk.
      const std::string Type = UpperCase(F->GetTypeName());
      if (Type == "EXTRUSION" || Type == "BOSS" || Type == "CUT")
        Names.push_back(F->Name());
    }
    return Names;
  }
  /// The name of the folder that holds the feature; empty when none does.
  std::string FolderOf(const std::shared_ptr<IModelDoc2>& aDoc,
                       const std::shared_ptr<IFeature>& aFeature)
  {
    // Membership is kept in the folder and not in the feature, so every folder of the tree is
    // searched for it. aFeature must be a live feature: a member that has expired locks to null
    // and would compare equal to a null argument. The callers assert the feature first.
    for (auto F = aDoc->FirstFeature(); F; F = F->GetNextFeature())
      if (const auto Folder = std::dynamic_pointer_cast<TSimSwFeature>(F);
          Folder && Folder->Kind == sfkFolder)
        for (const auto& Member : Folder->Members())
          if (Member.lock() == std::dynamic_pointer_cast<TSimSwFeature>(aFeature))
            return F->Name();
    return "";
  }
  /// The board sub-assembly the link's build saves: the board's own, "<board>OutLine.sldasm".
  std::string SubAssemblyFile() const { return Link->FBoardPartFileName; }
  /// The part of the sub-assembly's first component.
  std::shared_ptr<IModelDoc2> BoardPart()
  {
    // Null stands both for a sub-assembly that cannot be had and for one without components, so
    // callers assert the result before use. Only the first component is looked at, which fits
    // builds that make a single board part; the multi-layer tests go through the component list
    // themselves.
    const auto Assembly = Document(SubAssemblyFile());
    if (!Assembly)
      return nullptr;
    const auto List = Components(Assembly);
    return List.empty() ? nullptr : List.front()->GetModelDoc();
  }
  std::vector<std::string> Lines(const TStringList& aList) const
  {
    return std::vector<std::string>(aList.begin(), aList.end());
  }
  size_t Count(const TStringList& aList, const std::string& aLine) const
  {
    size_t N = 0;
    for (const auto& L : aList)
      N += L == aLine;
    return N;
  }

  // The temporary directory of the running test, mapped as drive C. FolderOf hides it behind a
  // local variable of the same name.
  std::string Folder;
};

TEST_F(BoardPartTest, DefaultsMakeOneTaggedExtrusionInTheSubAssembly)
{
  UseBoard("rectangular-board.json");
  Link->CreateOutlinePartOnly();
  // The text is copied straight after the build and compared with the empty string as the last
  // check, so a build that makes the right features but reports an error still fails.
  const std::string Errors = Link->FErrorReportList->Text();
  // The reports went to the Messages panel.
  EXPECT_TRUE(Link->FStatusReportList->IsEmpty());
  std::string Panel;
  for (const auto& Text : PanelTexts())
    Panel += Text + "\n";
  EXPECT_TRUE(InOrder(Panel, {"Source PCB Parameter added\n", "Total Elapsed Time"}));

  const auto Assembly = Document(SubAssemblyFile());
  ASSERT_TRUE(Assembly) << Panel;
  const auto Parts = Components(Assembly);
  ASSERT_EQ(Parts.size(), 1u);
  const std::string PartFile = Parts[0]->GetPathName();
  const std::string PartName = ChangeFileExt(ExtractFileName(PartFile), "");
  EXPECT_TRUE(FileExists(PartFile));
  // The board part carries the same attribute fields as any component, filled in its own way:
  // Instance is a fixed name, Designator is the part's file name without folder and extension, and
  // Footprint is the full path of the part file.
  std::string Element, Designator, Footprint, Package, Number, Type, Type2, Instance;
  ASSERT_TRUE(ReadComponentAttributeParameters(Link->FAttDef, Parts[0], Element, Designator,
                                               Footprint, Package, Number, Type, Type2, Instance));
  EXPECT_EQ(Instance, "SwPrimaryBoardOutlineSubPartAttribute");
  EXPECT_EQ(Designator, PartName);
  EXPECT_EQ(Footprint, PartFile);
  EXPECT_TRUE(Parts[0]->IsFixed());

  const auto Part = Parts[0]->GetModelDoc();
  ASSERT_TRUE(Part);
  auto First = Part->FirstFeature();
  // Folders only group features; the first feature after the reference planes is the outline.
  while (First && (SameText(First->GetTypeName(), "RefPlane") ||
                   SameText(First->GetTypeName(), "FtrFolder")))
    First = First->GetNextFeature();
  ASSERT_TRUE(First);
  EXPECT_EQ(First->GetTypeName(), "Extrusion");
  EXPECT_EQ(First->Name(), "BoardOutline");
  EXPECT_EQ(First->Description(), "Feature for PcbOutlineFeature");
  const auto Sketch = First->GetFirstSubFeature();
  ASSERT_TRUE(Sketch);
  EXPECT_EQ(Sketch->GetTypeName(), "ProfileFeature");
  EXPECT_EQ(SwProbe::FeatureByTag(Part, "SwBoardOutlineExtrudeAttribute"), First);
  EXPECT_EQ(Tag(First, "SwSourcePcbFilename"), "C:\\Designs\\Rectangular.PcbDoc");
  EXPECT_EQ(Tag(First, "SwMultiLayerFeatureType"), "Core");
  EXPECT_EQ(Tag(First, "SwElementName"), "PcbOutlineFeature");
  EXPECT_NEAR(GetExtrusionDepth(First), Link->FBoardThickness, 1e-12);
  // The box is six numbers, the three lower bounds followed by the three upper ones. With Axis 2
  // the checks below read Box[2] and Box[5], with Axis 1 they read Box[1] and Box[4].
  const TSwDoubles Box = First->GetBox();
  ASSERT_EQ(Box.size(), 6u);
  // The board's thickness runs from -T to 0 (along Z in front orientation, else along Y).
  const int Axis = Link->FOrientationIsFront ? 2 : 1;
  EXPECT_NEAR(Box[Axis], -Link->FBoardThickness, 1e-9);
  EXPECT_NEAR(Box[Axis + 3], 0, 1e-9);
  EXPECT_EQ(GetMaterialColour(First), Link->GetColourFromReg("PcbColour"));
  // The value sits in the middle byte, so it means the same green whether the colour is stored in
  // RGB or in BGR order.
  EXPECT_EQ(Link->GetColourFromReg("PcbColour"), 0x008000); // green

  // Mounting holes are always cut, into the folder "Holes".
  const auto Plated = SwProbe::FeatureByTag(Part, "BoardOutline_SwPthMhCutAttribute");
  ASSERT_TRUE(Plated);
  EXPECT_EQ(Plated->Name(), "BoardOutline_PlatedMountingHoles");
  EXPECT_EQ(FolderOf(Part, Plated), "Holes");
  // Comparing the whole list also shows what is absent: with the default settings there is no
  // feature for pin holes, via holes or cut-outs, and the mounting holes follow the outline in
  // this order.
  EXPECT_EQ(SolidNames(Part),
            (std::vector<std::string>{"BoardOutline", "BoardOutline_PlatedMountingHoles",
                                      "BoardOutline_NonPlatedMountingHoles"}));
  EXPECT_EQ(FolderOf(Part, First), "BoardOutline_Folder");
  EXPECT_EQ(Errors, "");
}

TEST_F(BoardPartTest, HolesAreCutInTheirOrderAndASecondRunReplacesTheDocuments)
{
  // Both switches are set before UseBoard, which makes the link that runs the first build.
  Set("DoAllPadHoles", true);
  Set("DoAllViaHoles", true);
  UseBoard("rectangular-board.json");
  Link->CreateOutlinePartOnly();
  // The board has no unplated pin hole: that cut is passed over.
  const std::vector<std::string> Expected = {
      "BoardOutline", "BoardOutline_PlatedMountingHoles", "BoardOutline_NonPlatedMountingHoles",
      "BoardOutline_PlatedPinHoles", "BoardOutline_ViaHoles"};
  auto Part = BoardPart();
  ASSERT_TRUE(Part);
  EXPECT_EQ(SolidNames(Part), Expected);
  const std::string PartFile = Part->GetPathName();

  Link = MakeLink();
  Link->CreateOutlinePartOnly();
  // Once the assembly and its part are closed, BoardPart() has to fetch them again from the files,
  // so the checks below look at what the second run saved and not at documents left open in the
  // session.
  Sw()->CloseDoc(ExtractFileName(SubAssemblyFile()));
  Sw()->CloseDoc(ExtractFileName(PartFile));
  Part = BoardPart();
  ASSERT_TRUE(Part);
  EXPECT_EQ(SolidNames(Part), Expected);
  // A second run that added to the first one's assembly would leave two components here; one shows
  // that the assembly was replaced.
  EXPECT_EQ(Components(Document(SubAssemblyFile())).size(), 1u);
}

/// The enclosed area (square metres) of the closed shapes of a list in metres, stroked as the
/// probe strokes sketches: lines end to end, arcs and circles in 64 equal steps, every point
/// rounded to nanometres. Shapes of one list do not overlap on the example boards.
double StrokedArea(const TBoardOutlineObjectList& aList)
{
  // Sums twice the signed area over all shapes by the cross product of neighbouring points. The
  // sum is an area only when the lines and arcs of a shape follow each other head to tail and
  // close.
  double Twice = 0;
  for (const auto& E : aList)
  {
    std::vector<std::array<double, 2>> P;
    if (E->Element == etLine)
      P = {{E->X1, E->Y1}, {E->X2, E->Y2}};
    else
    {
      double Start = 0, Sweep = 2 * M_PI;
      if (E->Element == etArc)
      {
        Start = std::atan2(E->Y1 - E->yc, E->X1 - E->xc);
        Sweep = std::atan2(E->Y2 - E->yc, E->X2 - E->xc) - Start;
        // atan2 gives angles from -180 to 180 degrees, so the difference may come out with the
        // wrong sign. Anticlockwise from 170 to -170 gives -340, and a full turn added makes it
        // 20; clockwise from -170 to 170 gives 340 and becomes -20. An arc whose ends coincide
        // gives 0 and becomes a full turn.
        if (!E->IsCW && Sweep <= 0)
          Sweep += 2 * M_PI;
        if (E->IsCW && Sweep >= 0)
          Sweep -= 2 * M_PI;
      }
      // 64 steps need 65 points, and for a circle the last falls on the first. The polygon is
      // meant to be used and not the exact circle: at radius 1 it encloses 3.1365 and not 3.1416,
      // a difference of 0.16 percent, far beyond the tolerance of the comparison with the probe.
      for (int I = 0; I <= 64; ++I)
        P.push_back({E->xc + E->Rad * std::cos(Start + Sweep * I / 64),
                     E->yc + E->Rad * std::sin(Start + Sweep * I / 64)});
    }
    double Shape = 0;
    // A rectangle of 2 by 1 that starts at the origin and runs anticlockwise gives 0, 2, 2 and 0
    // for its four lines, so 4 in all, twice its area. The coordinates are whole nanometres at
    // this point.
    for (size_t I = 0; I + 1 < P.size(); ++I)
      Shape += std::round(P[I][0] * 1e9) * std::round(P[I + 1][1] * 1e9) -
               std::round(P[I + 1][0] * 1e9) * std::round(P[I][1] * 1e9);
    // A circle is a shape of its own: its orientation does not depend on its neighbours.
    Twice += E->Element == etLine || E->Element == etArc ? Shape : std::fabs(Shape);
  }
  // Taking the absolute value makes the direction of the outline irrelevant. Half the sum is the
  // area in square nanometres, and 1e18 of those make a square metre.
  return std::fabs(Twice) / 2 / 1e18;
}

TEST_F(BoardPartTest, SectionIsTheOutlineLessEveryHoleAndCutOutOnEveryExampleBoard)
{
  Set("DoCutOuts", true);
  Set("DoAllPadHoles", true);
  Set("DoAllViaHoles", true);
  for (const std::string Example :
       {"rectangular-board.json", "round-board.json", "four-layer-board.json"})
  {
    SCOPED_TRACE(Example);
    UseBoard(Example);
    Link->CreateOutlinePartOnly();
    const auto Part = BoardPart();
    ASSERT_TRUE(Part);
    const auto& Stack = *Link->fMultiLayerObjectList;
    // The board fills the range from -T to 0, so the section at -T/2 lies halfway through it,
    // where a cut through the whole thickness shows. The absolute value drops the sign that the
    // direction of the contours gives the area.
    const double Measured = std::fabs(SwProbe::Area(
        SwProbe::Section(Part, -Link->FBoardThickness / 2, Link->FOrientationIsFront)));
    double Expected = StrokedArea(*Stack.fPcbProfile);
    int Cuts = 0;
    for (const auto& Hole : Stack.fThroughHoles)
      for (const auto& E : *Hole)
      {
        // Each entity goes into a list of its own, so its area is taken as positive and subtracted
        // separately. This fits hole lists whose entities are closed by themselves, as circles
        // are; a single line or arc would not give the area of a hole.
        TBoardOutlineObjectList One;
        One.Add(E);
        Expected -= StrokedArea(One);
        ++Cuts;
      }
    for (const auto& CutOut : Stack.fPcbCutOuts)
      Expected -= StrokedArea(*CutOut);
    // Guards the comparison below: without holes to subtract, the section would match the bare
    // outline and prove nothing about the cuts.
    EXPECT_GT(Cuts, 2);
    // The tolerance is relative: a board of 0.01 square metres may differ by 1e-11, which is 10
    // square micrometres, so a single missing hole is noticed.
    EXPECT_NEAR(Measured, Expected, 1e-9 * Expected);
    Sw()->CloseDoc(ExtractFileName(SubAssemblyFile()));
  }
}

TEST_F(BoardPartTest, CutOutTagsTakeTheNumberOfThePcbsName)
{
  // The tag is put together from the outline's name, a fixed middle part and the number that ends
  // the PCB's name. A name without a number is used whole, so "Slot" still gets a tag of its own.
  EXPECT_EQ(TToSw::CutOutTagOf("BoardOutline", "CutOut_4"),
            "BoardOutline_SwCutOutFeatureAttribute_4");
  EXPECT_EQ(TToSw::CutOutTagOf("Core1", "CutOuts_3"), "Core1_SwCutOutFeatureAttribute_3");
  EXPECT_EQ(TToSw::CutOutTagOf("Core1", "Slot"), "Core1_SwCutOutFeatureAttribute_Slot");

  Set("DoCutOuts", true);
  UseBoard("rectangular-board.json");
  Link->CreateOutlinePartOnly();
  const auto Part = BoardPart();
  ASSERT_TRUE(Part);
  const auto Cut = SwProbe::FeatureByTag(Part, "BoardOutline_SwCutOutFeatureAttribute_1");
  ASSERT_TRUE(Cut);
  EXPECT_EQ(Cut->Name(), "BoardOutline_CutOut_1");
  EXPECT_EQ(Tag(Cut, "SwElementName"), "SwCutOut");
  EXPECT_EQ(FolderOf(Part, Cut), "CutOuts");
}

TEST_F(BoardPartTest, KeepoutsOfTheTopLayerAndThePadsFeature)
{
  Set("DoKeepouts", true);
  Set("DoPads", true);
  Set("DoHeightRules", true);
  Set("DoPlanes", true);
  UseBoard("four-layer-board.json");
  Link->CreateOutlinePartOnly();
  const auto Part = BoardPart();
  ASSERT_TRUE(Part);
  // The pads of the top layer are a feature of their own.
  std::vector<std::string> Pads;
  // The search goes by part of the name because the outline's name stands in front, as in
  // "BoardOutlineTopPads".
  for (auto F = Part->FirstFeature(); F; F = F->GetNextFeature())
    if (F->Name().find("TopPads") != std::string::npos)
      Pads.push_back(F->GetTypeName());
  EXPECT_FALSE(Pads.empty());
  // The example's closed keep-out square on the top layer.
  const auto Keepout = SwProbe::FeatureByTag(Part, "SwTopKeepout");
  ASSERT_TRUE(Keepout);
  EXPECT_EQ(Keepout->Name(), "TopKeepouts");
  EXPECT_EQ(Keepout->GetTypeName(), "Boss");
  EXPECT_EQ(Tag(Keepout, "SwElementName"), "Keepout");
  EXPECT_EQ(FolderOf(Part, Keepout), "Keepouts");
  EXPECT_FALSE(SwProbe::FeatureByTag(Part, "SwBottomKeepout"));
}

TEST_F(BoardPartTest, ARoomHeightRuleBecomesATaggedBossOnItsSide)
{
  Set("DoHeightRules", true);
  // The rectangular board with a 200 mil room on the top layer and a 4 mm height rule in it.
  const std::string Rules =
      R"json({"kind": "rule", "ruleKind": "room", "layer": "Top", "name": "Tall", "confine": "in",
 "segments": [{"kind": "line", "x": 2000, "y": 2000}, {"kind": "line", "x": 2200, "y": 2000},
              {"kind": "line", "x": 2200, "y": 2200}, {"kind": "line", "x": 2000, "y": 2200}]},
{"kind": "rule", "ruleKind": "height", "name": "H1", "scope1": "WithinRoom(Tall)", "maxHeight": 157.48},
)json";
  std::string Text = ExampleText("rectangular-board.json");
  const std::string Objects = "\"objects\": [";
  // Puts the two rules directly behind the opening bracket of the object array. The example must
  // contain that text with exactly this spacing, and its array must not be empty, or the trailing
  // comma would have nothing after it.
  Text.insert(Text.find(Objects) + Objects.size(), Rules);
  ASSERT_TRUE(OpenBoardText(Sim, Text));
  Link = MakeLink();
  Link->CreateOutlinePartOnly();
  const auto Part = BoardPart();
  ASSERT_TRUE(Part);
  const auto Rule = SwProbe::FeatureByTag(Part, "H1_SwHeightRule");
  ASSERT_TRUE(Rule);
  EXPECT_EQ(Rule->GetTypeName(), "Boss");
  EXPECT_EQ(Tag(Rule, "SwElementName"), "HeightRule");
  const auto Panel = PanelTexts();
  EXPECT_EQ(std::count(Panel.begin(), Panel.end(), "Height Rule feature added : " + Rule->Name()),
            1);
}

TEST_F(BoardPartTest, ALoneKeepoutTrackIsLeftOutWithARow)
{
  Set("DoKeepouts", true);
  ASSERT_TRUE(OpenBoardText(Sim, R"({"format": "vedidi-board", "version": 1, "units": "mil",
    "fileName": "C:\\Designs\\Lone.PcbDoc",
    "outline": {"trackSize": 10, "segments": [{"kind": "line", "x": 0, "y": 0},
      {"kind": "line", "x": 2000, "y": 0}, {"kind": "line", "x": 2000, "y": 1000},
      {"kind": "line", "x": 0, "y": 1000}]},
    "objects": [{"kind": "track", "layer": "Top", "keepout": true, "x1": 200, "y1": 200,
                 "x2": 800, "y2": 500, "width": 10}]})"));
  Link = MakeLink();
  Link->CreateOutlinePartOnly();
  const auto Part = BoardPart();
  ASSERT_TRUE(Part);
  // A track that closes no shape makes no keep-out: no sketch to fail, one row naming it (in mm:
  // 200 and 800 mil along, 200 and 500 mil up).
  EXPECT_FALSE(FindFeatureByName(Part, "TopKeepoutsSketch"));
  EXPECT_FALSE(FindFeatureByName(Part, "TopKeepouts"));
  std::string Panel;
  for (const auto& Text : PanelTexts())
    Panel += Text + "\n";
  EXPECT_NE(Panel.find("Left out of TopKeepouts, its shape does not close : line (5.080, 5.080) "
                       "to (20.320, 12.700) mm"),
            std::string::npos)
      << Panel;
  EXPECT_EQ(Panel.find("unsuitable for extrusion"), std::string::npos) << Panel;
}

/// A closed pad on Top and, with aOpenAt, an open track (two lines from (aOpenAt, 1000000)) in
/// host units, as the copper readers give them.
TOutlineLists PadAndOpenTrack(double aOpenAt)
{
  TOutlineLists Lists(true);
  auto Pads = std::make_shared<TBoardOutlineObjectList>();
  Pads->ListName = "BoardOutlineTopPads";
  Pads->AttributeName = "BoardOutlineTopPads_Attribute";
  Pads->ParameterValue = "Pads";
  // Host units run at 10000 to the mil, as the tests' expected ends show: 1000000 comes out at 100
  // mil. This height is therefore 1.4 mil.
  Pads->BodyHeight = 14000;
  Pads->AddCircle(2000000, 2000000, 300000);
  Lists.Add(Pads);
  // Zero or a negative value leaves the track out, which is how a test asks for copper with closed
  // shapes only.
  if (aOpenAt > 0)
  {
    auto Open = std::make_shared<TBoardOutlineObjectList>();
    // The open track takes over the pad list's properties, so both lists belong to the same pads
    // feature and the gap is reported under the name "BoardOutlineTopPads".
    Open->AddListProperties(*Pads);
    // An L whose two lines meet at the corner but whose outer ends stay apart. With aOpenAt
    // 1000000 it runs from (100, 100) over (150, 100) to (150, 150) mil.
    Open->AddLine(aOpenAt, 1000000, aOpenAt + 500000, 1000000);
    Open->AddLine(aOpenAt + 500000, 1000000, aOpenAt + 500000, 1500000);
    Lists.Add(Open);
  }
  return Lists;
}

TEST_F(BoardPartTest, OpenCopperIsSketchedApartAndAnEmptyOutlineEndsTheBuild)
{
  UseBoard("rectangular-board.json");
  // The first steps of a build are called by hand so that the test can pass in copper lists of its
  // own. Their order matters: the outline is read with FSwFactor, so the scale is set before it,
  // and the layer outline is extruded before copper is put on it.
  ASSERT_TRUE(Link->ConnectToSolidWorks());
  ASSERT_TRUE(Link->PrepareFor3dExport());
  Link->SetScaleFactorAndThickness();
  auto& Stack = *Link->fMultiLayerObjectList;
  Stack.SetUpForTopAndBottomMode();
  ASSERT_TRUE(Link->GetBoardOutlineOnlyAndScale(Link->FSwFactor));
  const auto Part = Link->NewBoardOutlinePart(Folder + "/Copper.sldprt");
  ASSERT_TRUE(Part);
  const auto Extrusion = Link->CreateLayerOutlineExtrusion(0, Part);
  ASSERT_TRUE(Extrusion);

  auto Lists = PadAndOpenTrack(1000000);
  Link->CreateLayerCopperFeatures(Part, 0, Lists);
  EXPECT_EQ(Count(*Link->FErrorReportList, "Gap Error : BoardOutlineTopPads"), 1u);
  const auto Gaps = FindFeatureByName(Part, "BoardOutlineTopPads_GapErrorsSketch");
  ASSERT_TRUE(Gaps);
  EXPECT_EQ(Gaps->GetTypeName(), "ProfileFeature");
  const auto Pad = FindFeatureByName(Part, "BoardOutlineTopPads");
  ASSERT_TRUE(Pad);
  EXPECT_EQ(Pad->GetTypeName(), "Boss");
  EXPECT_EQ(Tag(Pad, "SwElementName"), "Pads");
  // The session was opened by hand with ConnectToSolidWorks, so it is ended by hand as well,
  // before Link is replaced below.
  Link->EndSwSession();

  // A board without an outline is refused before anything is written: no layer part, no
  // sub-assembly, the command ends as failed.
  ASSERT_TRUE(OpenBoardText(Sim, R"({"format": "vedidi-board", "version": 1, "units": "mil",
                                     "fileName": "C:\\Designs\\Empty.PcbDoc"})"));
  Link = MakeLink();
  EXPECT_ANY_THROW(Link->CreateOutlinePartOnly());
  const auto Panel = PanelTexts();
  EXPECT_EQ(std::count(Panel.begin(), Panel.end(), "Failed to get closed board shape"), 1);
  EXPECT_FALSE(FileExists("C:\\Designs\\EmptyOutLine.sldasm"));
}

TEST_F(BoardPartTest, AnUpdateFindsOpenCopperWhereTheBuildSketchedItAndFollowsItsChanges)
{
  UseBoard("rectangular-board.json");
  ASSERT_TRUE(Link->ConnectToSolidWorks());
  ASSERT_TRUE(Link->PrepareFor3dExport());
  Link->SetScaleFactorAndThickness();
  Link->fMultiLayerObjectList->SetUpForTopAndBottomMode();
  ASSERT_TRUE(Link->GetBoardOutlineOnlyAndScale(Link->FSwFactor));
  const auto Part = Link->NewBoardOutlinePart(Folder + "/Copper.sldprt");
  ASSERT_TRUE(Part);
  ASSERT_TRUE(Link->CreateLayerOutlineExtrusion(0, Part));

  auto Built = PadAndOpenTrack(1000000);
  Link->CreateLayerCopperFeatures(Part, 0, Built);
  const auto Pad = FindFeatureByName(Part, "BoardOutlineTopPads");
  ASSERT_TRUE(Pad);
  const std::string GapName = "BoardOutlineTopPads_GapErrorsSketch";
  // The x of every end of a sketch's segments, in mil from the board origin, sorted.
  const auto Ends = [&](const std::shared_ptr<IFeature>& aFeature)
  {
    // A sketch feature yields its sketch directly. For a boss that cast gives null, and the
    // profile sketch beneath it is used, so one helper reads both the gap sketch and the pad.
    std::shared_ptr<ISketch> Sketch =
        std::dynamic_pointer_cast<ISketch>(aFeature ? aFeature->GetSpecificFeature2() : nullptr);
    if (!Sketch)
      Sketch = std::dynamic_pointer_cast<ISketch>(GetProfileSketch(aFeature));
    std::vector<long> Xs;
    if (Sketch)
      for (const auto& S : SwProbe::SegmentsInModel(Sketch))
        for (const auto& P : {S.Start, S.End})
          Xs.push_back(std::lround(P[0] / 2.54e-5));
    // Sorted because the order of the segments does not matter here. Repeated values stay in:
    // 2.54e-5 m is one mil, and the open track gives 100 and 150 for its first line and 150 twice
    // for the upright one.
    std::sort(Xs.begin(), Xs.end());
    return Xs;
  };
  const auto PadEnds = Ends(Pad);
  ASSERT_EQ(Ends(FindFeatureByName(Part, GapName)), (std::vector<long>{100, 150, 150, 150}));

  // The same copper again: the pad's boss holds its closed shape and the open track is where the
  // build sketched it apart, so nothing changes and the part is not marked modified.
  int SaveErrors = 0, SaveWarnings = 0;
  // Saving clears the modified flag, and the assertion after it confirms that. Only from this
  // state does a flag that is still clear after the update show that the part was not touched.
  ASSERT_TRUE(Part->Save3(swSaveAsOptions_Silent, SaveErrors, SaveWarnings));
  ASSERT_FALSE(Part->GetSaveFlag());
  auto Same = PadAndOpenTrack(1000000);
  EXPECT_FALSE(Link->UpdateCopperBoss(Part, Pad, Same, 0));
  EXPECT_FALSE(Part->GetSaveFlag());
  EXPECT_EQ(Ends(Pad), PadEnds);

  // The open track moved 100 mil right: its sketch follows, the boss stays as it was.
  auto Moved = PadAndOpenTrack(2000000);
  EXPECT_TRUE(Link->UpdateCopperBoss(Part, Pad, Moved, 0));
  // The track now starts at 2000000 units, so its lines run from 200 to 250 mil and then straight
  // up at 250.
  EXPECT_EQ(Ends(FindFeatureByName(Part, GapName)), (std::vector<long>{200, 250, 250, 250}));
  EXPECT_EQ(Ends(Pad), PadEnds);
  // Closed: the sketch of open shapes goes; opened again: it comes back.
  auto Closed = PadAndOpenTrack(0);
  EXPECT_TRUE(Link->UpdateCopperBoss(Part, Pad, Closed, 0));
  EXPECT_FALSE(FindFeatureByName(Part, GapName));
  auto Again = PadAndOpenTrack(1000000);
  EXPECT_TRUE(Link->UpdateCopperBoss(Part, Pad, Again, 0));
  EXPECT_EQ(Ends(FindFeatureByName(Part, GapName)), (std::vector<long>{100, 150, 150, 150}));
  EXPECT_EQ(Ends(Pad), PadEnds);
  Link->EndSwSession();
}

TEST_F(BoardPartTest, MultiLayerModeMakesOnePartPerRecordInTheBoardSubAssembly)
{
  UseBoard("four-layer-board.json");
  Set("MultiLayerMode", true);
  Link = MakeLink();
  Link->CreateOutlinePartOnly();
  const auto& Stack = *Link->fMultiLayerObjectList;
  // Four copper layers have three layers of core or prepreg between them, and each of those is one
  // record and one part.
  ASSERT_EQ(Stack.Count(), 3);
  const auto Assembly = Document(Stack.fMultiLayerPartAssemblyName);
  ASSERT_TRUE(Assembly);
  EXPECT_EQ(ExtractFileName(Stack.fMultiLayerPartAssemblyName), "FourLayerOutLine.sldasm");
  const auto Parts = Components(Assembly);
  ASSERT_EQ(Parts.size(), 3u);
  for (int i = 0; i < 3; ++i)
  {
    SCOPED_TRACE(i);
    const auto& Record = Stack.GetLayerRecord(i);
    // The path may be in the form the record stores or in the platform's native form, so either is
    // accepted, without regard to case.
    EXPECT_TRUE(SameText(Parts[i]->GetPathName(), NativePath(Record->fLayerPartName)) ||
                SameText(Parts[i]->GetPathName(), Record->fLayerPartName));
    const auto Part = Parts[i]->GetModelDoc();
    ASSERT_TRUE(Part);
    const auto Extrusion = FindFeatureByName(Part, Record->fLayerObjectFeatureName);
    ASSERT_TRUE(Extrusion);
    EXPECT_EQ(Tag(Extrusion, "SwMultiLayerFeatureName"), Record->fLayerObjectParamValue);
    EXPECT_EQ(Tag(Extrusion, "SwElementName"),
              i == 0 ? "PcbOutlineFeature" : "PcbMultiLayerCoreOrPrepreg");
    EXPECT_EQ(Tag(Extrusion, "SwMultiLayerFeatureType"),
              Record->fLayerObjectType == ltPrePreg ? "Prepreg" : "Core");
    EXPECT_NEAR(GetExtrusionDepth(Extrusion), Record->fLayerObjectThickness, 1e-12);
    const TSwDoubles Box = Extrusion->GetBox();
    ASSERT_EQ(Box.size(), 6u);
    const int Axis = Link->FOrientationIsFront ? 2 : 1;
    // The offset is measured downwards from the top of the board. A layer at offset 0.5 mm with a
    // thickness of 0.3 mm fills the range from -0.8 to -0.5 mm.
    EXPECT_NEAR(Box[Axis + 3], -Record->fLayerObjectOffset, 1e-9);
    EXPECT_NEAR(Box[Axis], -Record->fLayerObjectOffset - Record->fLayerObjectThickness, 1e-9);
    std::string Element, Designator, Footprint, Package, Number, Type, Type2, Instance;
    ASSERT_TRUE(ReadComponentAttributeParameters(Link->FAttDef, Parts[i], Element, Designator,
                                                 Footprint, Package, Number, Type, Type2,
                                                 Instance));
    const std::string Name = ChangeFileExt(ExtractFileName(Record->fLayerPartName), "");
    // The first part keeps the fixed instance name that a single board part has; the others are
    // named after their own part file.
    EXPECT_EQ(Instance, i == 0 ? "SwPrimaryBoardOutlineSubPartAttribute" : Name + "_Attribute");
    EXPECT_EQ(Element, Record->fLayerObjectParamValue);
  }
}

TEST_F(BoardPartTest, LayerConfigurationsShowOneLayerPartEach)
{
  UseBoard("four-layer-board.json");
  Set("MultiLayerMode", true);
  Link = MakeLink();
  Link->CreateOutlinePartOnly();
  const auto Assembly = Document(Link->fMultiLayerObjectList->fMultiLayerPartAssemblyName);
  ASSERT_TRUE(Assembly);
  const auto Parts = Components(Assembly);
  ASSERT_EQ(Parts.size(), 3u);
  // The default configuration plus one for each of the three layer parts.
  EXPECT_EQ(Assembly->GetConfigurationCount(), 4);
  EXPECT_EQ(Assembly->GetActiveConfiguration()->GetName(), "Default");
  for (const auto& Shown : Parts)
  {
    const std::string Config = Shown->Name2() + "_Config";
    SCOPED_TRACE(Config);
    ASSERT_TRUE(Assembly->GetConfigurationByName(Config));
    EXPECT_EQ(Assembly->GetConfigurationByName(Config)->Comment(), Config + " parts");
    ASSERT_TRUE(Assembly->ShowConfiguration2(Config));
    for (const auto& Part : Parts)
      EXPECT_EQ(Part->IsSuppressed(), Part != Shown) << Part->Name2();
  }
  ASSERT_TRUE(Assembly->ShowConfiguration2("Default"));
  for (const auto& Part : Parts)
    EXPECT_FALSE(Part->IsSuppressed());
  // With the setting off, none is made.
  Set("AddLayerConfigs", false);
  Link = MakeLink();
  Link->CreateOutlinePartOnly();
  EXPECT_EQ(
      Document(Link->fMultiLayerObjectList->fMultiLayerPartAssemblyName)->GetConfigurationCount(),
      1);
}

TEST_F(BoardPartTest, RigidFlexBoardWithoutRegionsWritesNoDocument)
{
  UseBoard("rectangular-board.json");
  ASSERT_TRUE(Link->InitialiseSettings(true));
  // The example is an ordinary board, so the flag is set by hand, after the settings have been
  // initialised, to send the build down the rigid-flex path with no regions to build.
  Link->fIsRigidFlexPcb = true;
  Link->CreateBoardParts(true);
  EXPECT_EQ(Lines(*Link->FErrorReportList),
            (std::vector<std::string>{"Not a Rigid/Flex PCB or no Rigid/Flex PCBs found"}));
  Link->EndSwSession();
  // Folder/Designs is where C:\Designs leads. That not even the directory exists shows that the
  // build stopped before it wrote anything.
  EXPECT_FALSE(std::filesystem::exists(Folder + "/Designs"));
}

} // namespace

// Tests of the update of an existing board part from the PCB, on board parts built from the
// example boards: the outline, holes and cut-outs of the board part, the keep-outs, height rules
// and copper of its layer documents, and the outlines of an outlining PCB.
#include "platform/cad/sim/SimSwModel.h"
#include "platform/host/sim/SimPcbPrimitives.h"
#include "platform/host/sim/SimPcbRules.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwFeatureLookup.h"
#include "tests/support/BoardText.h"
#include "tests/support/InOrder.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/LinkFixture.h"

#include <algorithm>
#include <cmath>

namespace
{

using namespace FeatureUpdate;

// One mil is 25.4 micrometres, so 100 mil is 0.00254 m in the model.
constexpr double cMetresPerMil = 2.54e-5;
// The board's coordinates are whole host units: 5000 mil is 50,000,000.
constexpr TCoord cHostPerMil = 10000;

// Fixture for updates of a built board part. Build makes the part from a board text, a test then
// edits Pcb in memory and runs an update, and the helpers read the part back by tag, name or
// section. The documents are looked up by file at each use, so a test may close them in between.
class BoardUpdateTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    // A folder of its own for each test stands in for drive C, so the documents of one test cannot
    // be found by another.
    Folder = CreateUniqueTempDir("vantori-boardupdate-");
    SetDriveRoot("C", Folder);
  }
  void TearDown() override
  {
    // The link is released while the folder still stands for drive C; only then is the drive reset
    // and the folder deleted, and the base is torn down last, in the reverse order of SetUp.
    Link.reset();
    SetDriveRoot("C", "");
    DeleteTree(Folder);
    TLinkTest::TearDown();
  }
  // The tests set an option before they make the link that needs it.
  void Set(const std::string& aName, bool aValue)
  {
    GlobalReg->SetBooleanInRegistry(aName, aValue);
  }
  /// Opens the board text and builds its board part with "CreateBoardOutlinePart"'s driver; the
  /// board sub-assembly is then the active document.
  void Build(const std::string& aText)
  {
    Pcb = OpenBoardText(Sim, aText);
    ASSERT_TRUE(Pcb);
    MakeLink()->CreateOutlinePartOnly();
    // The sub-assembly has to be open here, because the next line finds the part through its first
    // component.
    ASSERT_TRUE(Activate(SubAssemblyFile()));
    // The path is taken from the part itself, so no test has to know how the file is named.
    PartFile = BoardPart()->GetPathName();
    // Drops the messages of the build, so that later checks see those of the update alone.
    Sim.Messages()->Rows.clear();
  }
  /// Opens (when needed) and activates a document; false when it cannot be opened.
  bool Activate(const std::string& aFile)
  {
    if (!Document(aFile))
      return false;
    int Errors = 0;
    // Activation goes by the file name without its folder, so the document must be loaded first,
    // as the lines above ensure. A null result decides the outcome; the error code is not looked
    // at.
    return Sw()->IActivateDoc3(ExtractFileName(aFile), true, Errors) != nullptr;
  }
  /// The board's own sub-assembly beside it, "<board>OutLine.sldasm".
  std::string SubAssemblyFile() const
  {
    const std::string PcbFile = Pcb->GetState_FileName();
    // Cuts at the last dot, so a board "A.PcbDoc" gives "AOutLine.sldasm" in the same folder.
    return PcbFile.substr(0, PcbFile.rfind('.')) + "OutLine.sldasm";
  }
  std::shared_ptr<IModelDoc2> BoardPart()
  {
    const auto List = Components(Document(SubAssemblyFile()));
    // The first component is taken as the board part; null when the sub-assembly has none.
    return List.empty() ? nullptr : List.front()->GetModelDoc();
  }
  std::shared_ptr<IModelDoc2> Part() { return Document(PartFile); }
  /// One update request on a new link with the sub-assembly active; the Messages-panel texts.
  std::vector<std::string> Update(TUpdateAction aAction)
  {
    // Activated before the panel is cleared, so anything said while opening is not counted as the
    // update's. The link is new each time and carries no state over from an earlier update.
    Activate(SubAssemblyFile());
    Sim.Messages()->Rows.clear();
    MakeLink()->UpdateOutlinePartExt(aAction);
    return PanelTexts();
  }
  static bool Has(const std::vector<std::string>& aTexts, const std::string& aText)
  {
    return std::find(aTexts.begin(), aTexts.end(), aText) != aTexts.end();
  }
  static bool HasStart(const std::vector<std::string>& aTexts, const std::string& aText)
  {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. It serves lines that end in a text the test does not fix, such as a path or a time.
    return std::any_of(aTexts.begin(), aTexts.end(),
                       [&](const std::string& T) { return T.rfind(aText, 0) == 0; });
  }
  // One text per line, for the message of a failed check.
  static std::string Joined(const std::vector<std::string>& aTexts)
  {
    std::string All;
    for (const auto& T : aTexts)
      All += T + "\n";
    return All;
  }
  std::shared_ptr<ISketch> SketchOfTag(const std::string& aTag)
  {
    return GetProfileSketch(SwProbe::FeatureByTag(Part(), aTag));
  }
  /// The circle centres of a sketch in mil, in model X and Y.
  std::vector<std::pair<long, long>> CentresMil(const std::shared_ptr<ISketch>& aSketch)
  {
    // Circles come back as arc segments, so an arc in the outline of a sketch would count too.
    // Rounding to whole mils absorbs the noise of the unit conversion (0.00508 m gives 200), and
    // sorting lets two results be compared whatever order the segments come in.
    std::vector<std::pair<long, long>> C;
    for (const auto& S : SwProbe::SegmentsInModel(aSketch))
      if (S.Type == swSketchARC)
        C.emplace_back(std::lround(S.Centre[0] / cMetresPerMil),
                       std::lround(S.Centre[1] / cMetresPerMil));
    std::sort(C.begin(), C.end());
    return C;
  }
  // The first pad of that name, or null. It is the board's own object, so moving it changes what
  // the next update reads.
  std::shared_ptr<TSimPad> PadNamed(const std::string& aName)
  {
    for (const auto& Object : Pcb->Objects())
      if (auto P = std::dynamic_pointer_cast<TSimPad>(Object); P && P->Name == aName)
        return P;
    return nullptr;
  }
  /// The names of the top-level solids, in tree order.
  static std::vector<std::string> SolidNames(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    std::vector<std::string> Names;
    for (auto F = aDoc->FirstFeature(); F; F = F->GetNextFeature())
    {
      // Compared in upper case because the type names come in mixed case, "Boss" and "Cut" for
      // instance.
      const std::string Type = UpperCase(F->GetTypeName());
      if (Type == "EXTRUSION" || Type == "BOSS" || Type == "CUT")
        Names.push_back(F->Name());
    }
    return Names;
  }
  /// The board text of an example with objects added at the front of its objects.
  static std::string WithObjects(const std::string& aExample, const std::string& aObjects)
  {
    // The text goes in right after the opening bracket, ahead of the example's own objects, so
    // what is added must end with a comma.
    std::string Text = ExampleText(aExample);
    const std::string Objects = "\"objects\": [";
    Text.insert(Text.find(Objects) + Objects.size(), aObjects);
    return Text;
  }

  std::string Folder;
  // The board as the simulated host holds it; the tests edit it between Build and an update.
  std::shared_ptr<TSimBoard> Pcb;
  // Set by Build; Part() depends on it.
  std::string PartFile;
};

TEST_F(BoardUpdateTest, TheOutlineSketchFollowsTheWidenedBoard)
{
  Build(ExampleText("rectangular-board.json"));
  const bool Front = MakeLink()->FOrientationIsFront;
  const double Thickness =
      GetExtrusionDepth(SwProbe::FeatureByTag(Part(), "SwBoardOutlineExtrudeAttribute"));
  // The board lies on the negative side of the plane, so minus half the thickness cuts through its
  // middle.
  const double Before = SwProbe::Area(SwProbe::Section(Part(), -Thickness / 2, Front));

  // The right edge moves from 5000 to 5500 mil.
  for (auto& S : Pcb->Outline->Segments)
    if (S.vx == 5000 * cHostPerMil)
      S.vx = 5500 * cHostPerMil;
  const auto Texts = Update(uaBOARDOUTLINE);

  const auto Outline = SwProbe::FeatureByTag(Part(), "SwBoardOutlineExtrudeAttribute");
  ASSERT_TRUE(Outline);
  EXPECT_EQ(Outline->Name(), "BoardOutline");
  double XLow = 1, XHigh = -1, YLow = 1, YHigh = -1;
  for (const auto& S : SwProbe::SegmentsInModel(GetProfileSketch(Outline)))
    for (const auto& P : {S.Start, S.End})
    {
      XLow = std::min(XLow, P[0]);
      XHigh = std::max(XHigh, P[0]);
      YLow = std::min(YLow, P[1]);
      YHigh = std::max(YHigh, P[1]);
    }
  // The left edge stays at 1000 mil, so moving the right one to 5500 makes the board 4500 mil
  // wide; the height keeps its 3000.
  EXPECT_NEAR(XHigh - XLow, 4500 * cMetresPerMil, 1e-9);
  EXPECT_NEAR(YHigh - YLow, 3000 * cMetresPerMil, 1e-9);
  const double After = SwProbe::Area(SwProbe::Section(Part(), -Thickness / 2, Front));
  // The added strip is 500 x 3000 mil, or 0.0127 x 0.0762 m, about 9.68e-4 square metres. Taking
  // the difference cancels whatever holes both sections have in common.
  EXPECT_NEAR(After - Before, 500 * cMetresPerMil * 3000 * cMetresPerMil, 1e-8) << Joined(Texts);
  EXPECT_TRUE(HasStart(Texts, "Saved outline part after update ")) << Joined(Texts);
  EXPECT_TRUE(HasStart(Texts, "Total Elapsed Time for Update")) << Joined(Texts);

  // An empty outline in the PCB: the part's file keeps its bytes.
  Sw()->CloseDoc(ExtractFileName(SubAssemblyFile()));
  // With both documents closed, the assembly before its part, the update has to open them from
  // disk, and the file's bytes show whether it saved.
  Sw()->CloseDoc(ExtractFileName(PartFile));
  std::string Bytes, Again;
  ASSERT_TRUE(ReadFileBytes(PartFile, Bytes));
  Pcb->Outline->Segments.clear();
  Update(uaBOARDOUTLINE);
  ASSERT_TRUE(ReadFileBytes(PartFile, Again));
  EXPECT_EQ(Again, Bytes);
}

TEST_F(BoardUpdateTest, HoleUpdatesGoToTheCutOfTheirKindOnly)
{
  Set("DoAllPadHoles", true);
  Build(ExampleText("rectangular-board.json"));
  const std::string MountingTag = "BoardOutline_SwNpthMhCutAttribute";
  const std::string PinTag = "BoardOutline_SwPthPinHoleCutAttribute";
  const auto MountingBefore = CentresMil(SketchOfTag(MountingTag));
  const auto PlatedMountingBefore = CentresMil(SketchOfTag("BoardOutline_SwPthMhCutAttribute"));
  const auto PinsBefore = CentresMil(SketchOfTag(PinTag));
  // Without pin holes the later comparisons would be between empty lists and would show nothing.
  ASSERT_FALSE(PinsBefore.empty());
  ASSERT_TRUE(std::count(MountingBefore.begin(), MountingBefore.end(), std::pair{200L, 200L}));

  // MH1 moves 100 mil right and up.
  const auto MH1 = PadNamed("MH1");
  ASSERT_TRUE(MH1);
  // The model's origin is at 1000 mil on the board, so 1300 becomes 300 in the sketch, just as the
  // old position of 1200 showed as 200.
  MH1->SetState_XLocation(1300 * cHostPerMil);
  MH1->SetState_YLocation(1300 * cHostPerMil);
  auto Texts = Update(uaNONPLATEDMTGHOLES);
  auto Mounting = CentresMil(SketchOfTag(MountingTag));
  // The same number of holes means that the old circle was replaced and the new one not merely
  // added.
  EXPECT_EQ(Mounting.size(), MountingBefore.size()) << Joined(Texts);
  EXPECT_EQ(std::count(Mounting.begin(), Mounting.end(), std::pair{200L, 200L}), 0);
  EXPECT_EQ(std::count(Mounting.begin(), Mounting.end(), std::pair{300L, 300L}), 1);
  EXPECT_EQ(CentresMil(SketchOfTag(PinTag)), PinsBefore);

  // A stray circle in the pin-hole cut's sketch: the plated pin-hole update rewrites that sketch
  // and no other.
  std::dynamic_pointer_cast<TSimSwSketch>(SketchOfTag(PinTag))
      ->Add(
          []
          {
            TSimSwEntity E;
            E.SetKind(sekCircle);
            E.SetCentre(0.05, 0.05);
            E.SetRadius(0.001);
            // Start and end are the same point, the centre's x plus the radius (0.05 + 0.001),
            // which closes the circle.
            E.X1 = E.X2 = 0.051;
            E.Y1 = E.Y2 = 0.05;
            return E;
          }());
  Texts = Update(uaPLATEDHOLES);
  // The stray circle must be gone: an update that skipped this sketch, or only added to it, would
  // leave one centre too many.
  EXPECT_EQ(CentresMil(SketchOfTag(PinTag)), PinsBefore) << Joined(Texts);
  // Compared with the state after the first update and not with MountingBefore, since MH1 has
  // moved since then.
  EXPECT_EQ(CentresMil(SketchOfTag(MountingTag)), Mounting);
  EXPECT_EQ(CentresMil(SketchOfTag("BoardOutline_SwPthMhCutAttribute")), PlatedMountingBefore);
}

TEST_F(BoardUpdateTest, TwoCutOutUpdatesLeaveOneSetOfCutOuts)
{
  Set("DoCutOuts", true);
  Build(ExampleText("rectangular-board.json"));
  // The second run meets the cut-out left by the first, which it must replace or reuse and not
  // double.
  for (int Run = 0; Run < 2; ++Run)
  {
    const auto Texts = Update(uaCUTOUTS);
    SCOPED_TRACE(Joined(Texts));
    const auto Cut = SwProbe::FeatureByTag(Part(), "BoardOutline_SwCutOutFeatureAttribute_1");
    ASSERT_TRUE(Cut);
    EXPECT_EQ(Cut->Name(), "BoardOutline_CutOut_1");
    EXPECT_EQ(Cut->GetTypeName(), "Cut");
    const auto Names = SolidNames(Part());
    // Counts each solid with "CutOut" in its name, so a second cut under another number would be
    // noticed as well.
    EXPECT_EQ(std::count_if(Names.begin(), Names.end(),
                            [](const std::string& N)
                            { return N.find("CutOut") != std::string::npos; }),
              1);
  }
}

TEST_F(BoardUpdateTest, UpdatesNotMadeSaySoAndChangeOrSaveNothing)
{
  Build(ExampleText("rectangular-board.json"));
  const auto Solids = SolidNames(Part());
  std::string Bytes;
  ASSERT_TRUE(ReadFileBytes(PartFile, Bytes));
  // Each action is paired with the exact line it must report. Keep-outs are refused on this path
  // through UpdateOutlinePartExt; the test that passes the same action to UpdatePcbFeatures
  // expects no such line.
  const std::pair<TUpdateAction, const char*> Cases[] = {
      {uaBOARDTHICKNESS, "Update Board Thickness not supported"},
      {uaCOPPERTHICKNESS, "Update Copper Thickness not supported"},
      {uaKEEPOUTS, "Update Keepouts not supported"},
      {uaOUTLINETOPTRACKS, "Update Top Tracks not supported"},
      {uaANYPCBFEATURE, "Update PCB Features not supported"},
  };
  for (const auto& [Action, Line] : Cases)
  {
    const auto Texts = Update(Action);
    SCOPED_TRACE(Line);
    // The box's error alone: no part is named or timed, none is saved.
    EXPECT_TRUE(Has(Texts, Line)) << Joined(Texts);
    EXPECT_FALSE(HasStart(Texts, "Saved outline part after update ")) << Joined(Texts);
    EXPECT_FALSE(HasStart(Texts, "Outline part unchanged after update ")) << Joined(Texts);
    EXPECT_FALSE(HasStart(Texts, "Total Elapsed Time for Update")) << Joined(Texts);
    // The open model and the file are checked separately: a change could be made without being
    // saved, and a save could rewrite the file without changing a solid.
    EXPECT_EQ(SolidNames(Part()), Solids);
    std::string Now;
    ASSERT_TRUE(ReadFileBytes(PartFile, Now));
    EXPECT_EQ(Now, Bytes);
  }
}

TEST_F(BoardUpdateTest, KeepoutBossesFollowThePcbOrAreBuilt)
{
  Set("DoKeepouts", true);
  Build(ExampleText("four-layer-board.json"));
  const auto Keepout = SwProbe::FeatureByTag(Part(), "SwTopKeepout");
  ASSERT_TRUE(Keepout);
  const auto Before = SwProbe::SegmentsInModel(GetProfileSketch(Keepout));
  // Every top keep-out moves 100 mil right.
  for (const auto& Object : Pcb->Objects())
    if (auto P = std::dynamic_pointer_cast<TSimPrimitive>(Object);
        P && P->GetState_IsKeepout() && P->GetState_Layer() == eV6_TopLayer)
      P->MoveBy(100 * cHostPerMil, 0);

  auto L = MakeLink();
  // The settings and the set-up come first because the test calls the keep-out step directly and
  // not through an update request.
  ASSERT_TRUE(L->InitialiseSettings(true));
  ASSERT_TRUE(L->SetUpForUpdate());
  L->UpdateKeepoutFeatures(PartFile, true, 0);
  const auto After =
      SwProbe::SegmentsInModel(GetProfileSketch(SwProbe::FeatureByTag(Part(), "SwTopKeepout")));
  // Asserted, not expected, because the loop below pairs the two lists by index.
  ASSERT_EQ(After.size(), Before.size());
  double Shift = 0;
  for (size_t i = 0; i < After.size(); ++i)
    Shift += After[i].Start[0] - Before[i].Start[0];
  // The mean shift of the start points, 100 mil or 0.00254 m. As a mean it does not depend on the
  // order in which the segments come back.
  EXPECT_NEAR(Shift / After.size(), 100 * cMetresPerMil, 1e-9);

  // Without the boss it is built anew, once.
  const auto Doc = Part();
  Doc->ClearSelection2(true);
  // Selected alone after clearing, so the deletion takes the boss and, with the absorbed option,
  // the sketch beneath it, and nothing else.
  SwProbe::FeatureByTag(Doc, "SwTopKeepout")->Select2(false, 0);
  ASSERT_TRUE(Doc->Extension()->DeleteSelection2(swDelete_Absorbed));
  int Errors = 0, Warnings = 0;
  // Saved so that the file, too, is without the boss when the update is given its path.
  ASSERT_TRUE(Doc->Save3(swSaveAsOptions_Silent, Errors, Warnings));
  ASSERT_FALSE(SwProbe::FeatureByTag(Part(), "SwTopKeepout"));
  L->UpdateKeepoutFeatures(PartFile, true, 0);
  const auto Names = SolidNames(Part());
  // Exactly one: the boss is built again, but not once more beside another.
  EXPECT_EQ(std::count(Names.begin(), Names.end(), "TopKeepouts"), 1);
  EXPECT_TRUE(SwProbe::FeatureByTag(Part(), "SwTopKeepout"));
}

TEST_F(BoardUpdateTest, OnASinglePartBoardAKeepoutUpdateUpdatesTheBossesInPlace)
{
  Set("DoKeepouts", true);
  Build(ExampleText("four-layer-board.json"));
  // The whole list in tree order is kept, so a boss added, lost, renamed or moved makes the
  // comparison below fail.
  const auto Solids = SolidNames(Part());
  ASSERT_EQ(std::count(Solids.begin(), Solids.end(), "TopKeepouts"), 1);
  // Through the sub-assembly and straight on the part: each side's boss is kept, none is added.
  for (const bool ThroughSubAssembly : {true, false})
  {
    SCOPED_TRACE(ThroughSubAssembly);
    if (ThroughSubAssembly)
      Activate(SubAssemblyFile());
    else
      Activate(PartFile);
    // Made after the activation, so each pass starts with a new link and an empty history, on the
    // assembly first and then on the part.
    auto L = MakeLink();
    L->UpdatePcbFeatures(uaKEEPOUTS);
    // The index is -1 when the line is not in the report.
    EXPECT_EQ(L->FErrorReportList->IndexOf("Update Keepouts not supported"), -1)
        << L->FErrorReportList->Text();
    EXPECT_EQ(SolidNames(Part()), Solids);
    EXPECT_TRUE(SwProbe::FeatureByTag(Part(), "SwTopKeepout"));
  }
}

TEST_F(BoardUpdateTest, HeightRulesH1AndH10EachTakeTheirOwnBoss)
{
  Set("DoHeightRules", true);
  // Writes a room rule as board text: a square of 200 mil with its lower left corner at (x, 2000),
  // in mil. It ends with a comma, as WithObjects needs.
  auto Room = [](const char* aName, int x)
  {
    return std::string(R"({"kind": "rule", "ruleKind": "room", "layer": "Top", "name": ")") +
           aName + R"(", "confine": "in", "segments": [{"kind": "line", "x": )" +
           std::to_string(x) + R"(, "y": 2000}, {"kind": "line", "x": )" + std::to_string(x + 200) +
           R"(, "y": 2000}, {"kind": "line", "x": )" + std::to_string(x + 200) +
           R"(, "y": 2200}, {"kind": "line", "x": )" + std::to_string(x) + R"(, "y": 2200}]},)";
  };
  // H1 is also the beginning of H10, so a lookup that compared only the start of a tag could take
  // one boss for the other. Each rule is tied to a room of its own, which makes a mix-up visible
  // in both position and height.
  const std::string Rules =
      Room("RoomA", 2000) + Room("RoomB", 3000) +
      R"json({"kind": "rule", "ruleKind": "height", "name": "H1", "scope1": "WithinRoom(RoomA)", "maxHeight": 100},
{"kind": "rule", "ruleKind": "height", "name": "H10", "scope1": "WithinRoom(RoomB)", "maxHeight": 200},)json";
  Build(WithObjects("rectangular-board.json", Rules));
  ASSERT_TRUE(SwProbe::FeatureByTag(Part(), "H1_SwHeightRule"));
  ASSERT_TRUE(SwProbe::FeatureByTag(Part(), "H10_SwHeightRule"));

  // H1 moves to x = 2500 and rises to 150 mil; H10 keeps its room and falls to 50 mil.
  for (const auto& Object : Pcb->Objects())
    if (auto Rule = std::dynamic_pointer_cast<IPCB_Rule>(Object))
    {
      // Only RoomA moves, from 2000 to 2500 mil; RoomB stays, so a shift of H10's boss would be an
      // error.
      if (Rule->GetState_Name() == "RoomA")
        std::dynamic_pointer_cast<TSimRoomRule>(Object)->MoveBy(500 * cHostPerMil, 0);
      // Room rules fail this cast and keep their values. The name then picks the new height: 150
      // mil for H1, 50 otherwise.
      if (auto Height = std::dynamic_pointer_cast<IPCB_MaxMinHeightConstraint>(Rule))
        Height->SetState_MaxHeight((Rule->GetState_Name() == "H1" ? 150 : 50) * cHostPerMil);
    }
  auto L = MakeLink();
  ASSERT_TRUE(L->InitialiseSettings(true));
  ASSERT_TRUE(L->SetUpForUpdate());
  L->UpdateHeightRuleFeatures(PartFile, true, 0);

  const auto H1 = SwProbe::FeatureByTag(Part(), "H1_SwHeightRule");
  const auto H10 = SwProbe::FeatureByTag(Part(), "H10_SwHeightRule");
  ASSERT_TRUE(H1);
  ASSERT_TRUE(H10);
  // The boss is as deep as the rule's maximum height: 150 mil is 0.00381 m.
  EXPECT_NEAR(GetExtrusionDepth(H1), 150 * cMetresPerMil, 1e-9);
  EXPECT_NEAR(GetExtrusionDepth(H10), 50 * cMetresPerMil, 1e-9);
  // The lowest x of the boss's sketch in whole mils. The start value of 1 m lies beyond the board,
  // so the first segment replaces it.
  auto LowX = [](const std::shared_ptr<IFeature>& aBoss)
  {
    double X = 1;
    for (const auto& S : SwProbe::SegmentsInModel(GetProfileSketch(aBoss)))
      X = std::min({X, S.Start[0], S.End[0]});
    return std::lround(X / cMetresPerMil);
  };
  // 2500 on the board less the 1000 mil of the origin; H10's room at 3000 gives 2000 in the same
  // way.
  EXPECT_EQ(LowX(H1), 1500);
  EXPECT_EQ(LowX(H10), 2000);
  const auto Names = SolidNames(Part());
  EXPECT_EQ(std::count(Names.begin(), Names.end(), "H1"), 1) << "no boss built beside";
}

// ---- the outlines of an outlining PCB

class OutliningPcbTest : public BoardUpdateTest
{
protected:
  /// The rectangular example's board part, then the outlining PCB in front.
  void SetUp() override
  {
    // The base goes first, as it makes the folder that Build writes to.
    BoardUpdateTest::SetUp();
    Build(ExampleText("rectangular-board.json"));
  }
  /// The outlining PCB in front and the outline sent; the copper (here the tracks) is on, as the
  /// boss takes the copper's thickness.
  std::vector<std::string> SendOutline(const std::string& aPcbText)
  {
    Set("DoTracks", true);
    // The opened board is checked but not stored in Pcb, which still names the board of the part;
    // SubAssemblyFile and Part() therefore keep pointing at the built documents.
    EXPECT_TRUE(OpenBoardText(Sim, aPcbText));
    Sim.Messages()->Rows.clear();
    MakeLink()->AddOutlineFromCurrentPcbToAssembly();
    return PanelTexts();
  }
  /// A named feature (a closed sketch) in the board part.
  void AddNamedFeature(const std::string& aName)
  {
    // A sketch is enough as a landmark in the feature tree: it has a name and a place but adds no
    // solid.
    TSwPartBuilder B(Part());
    B.SketchOn("Front Plane").Rectangle(0.001, 0.001, 0.002, 0.002);
    const auto F = B.CloseSketch();
    ASSERT_TRUE(F);
    // The name can be set only now, as closing the sketch is what hands over its feature.
    F->SetName(aName);
  }
  /// The name of the top-level feature that follows aName.
  std::string After(const std::string& aName)
  {
    // An empty string when no feature has the name or none follows it, which then differs from any
    // name a test expects.
    for (auto F = Part()->FirstFeature(); F; F = F->GetNextFeature())
      if (F->Name() == aName)
        if (const auto Next = F->GetNextFeature())
          return Next->Name();
    return "";
  }
};

TEST_F(OutliningPcbTest, TheTopTracksBossIsAddedWithoutAMoveOnTheExamplesPart)
{
  const auto Texts = SendOutline(ExampleText("outlining-pcb.json"));
  const auto Boss = FindFeatureByName(Part(), "TopTracks");
  ASSERT_TRUE(Boss) << Joined(Texts);
  EXPECT_EQ(Boss->GetTypeName(), "Boss");
  // The tree has neither of the two landmarks that the next tests add, so no move is reported.
  EXPECT_FALSE(HasStart(Texts, " Moved ")) << Joined(Texts);
  EXPECT_TRUE(HasStart(Texts, "Time adding outline"));
}

TEST_F(OutliningPcbTest, TheNewBossMovesAfterTopPads)
{
  // Both landmarks are present here, and TopPads must win over HolePlane.
  AddNamedFeature("HolePlane");
  AddNamedFeature("TopPads");
  const auto Texts = SendOutline(ExampleText("outlining-pcb.json"));
  EXPECT_TRUE(Has(Texts, " Moved TopTracks in Feature Tree to TopPads")) << Joined(Texts);
  // The message only says that a move was made; the tree shows where the boss really stands.
  EXPECT_EQ(After("TopPads"), "TopTracks");
}

TEST_F(OutliningPcbTest, WithoutTopPadsTheNewBossMovesAfterTheHolePlane)
{
  AddNamedFeature("HolePlane");
  const auto Texts = SendOutline(ExampleText("outlining-pcb.json"));
  EXPECT_TRUE(Has(Texts, " Moved TopTracks in Feature Tree to HolePlane")) << Joined(Texts);
  EXPECT_EQ(After("HolePlane"), "TopTracks");
}

TEST_F(OutliningPcbTest, APcbWithTwoTopTextsIsRefusedInTheMessagesPanel)
{
  std::string Text = ExampleText("outlining-pcb.json");
  const std::string Objects = "\"objects\": [";
  Text.insert(
      Text.find(Objects) + Objects.size(),
      R"({"kind": "text", "layer": "Top", "text": "second", "x": 1200, "y": 4400, "size": 60, "width": 8},)");
  // The inserted text comes on top of the example's own, and the refusal must both be reported and
  // leave the part without the boss.
  const auto Texts = SendOutline(Text);
  EXPECT_TRUE(Has(Texts, "the Current PCB is not an Outline PCB")) << Joined(Texts);
  EXPECT_FALSE(FindFeatureByName(Part(), "TopTracks"));
}

} // namespace

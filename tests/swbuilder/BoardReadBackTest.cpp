// Reading the board part back into the PCB on the rectangular example: the outline (Default and
// Classic orientation), the mounting holes and their delete question, the cut-outs, the sketch
// readings that fail or hold entities the reader does not take, and the failures of the request.
#include "swlayer/SwDocUtils.h"
#include "tests/swbuilder/ReadBackFixture.h"

namespace
{

using BoardReadBackTest = TReadBackTest;

const std::vector<std::pair<double, double>> cWidened = {
    {0, 0}, {0, 3000}, {4500, 0}, {4500, 3000}};

TEST_F(BoardReadBackTest, AWidenedOutlineSketchBecomesThePcbOutline)
{
  ASSERT_TRUE(Build());
  const auto Sketch = OutlineSketch();
  ASSERT_TRUE(Sketch);
  MoveX(*Sketch, 4000 * cMil * cMetresPerUnit, 4500 * cMil * cMetresPerUnit);
  const auto Texts = Import(true, false, false);
  EXPECT_EQ(OutlineMil(), cWidened);
  EXPECT_TRUE(Has(Texts, "Orientation read from Board Outline : Default"));
  EXPECT_TRUE(HasStart(Texts, "Update Time"));
  EXPECT_FALSE(HasStart(Texts, "Reading the board part"));
}

TEST_F(BoardReadBackTest, AClassicModelGivesTheSameOutline)
{
  GlobalReg->SetBooleanInRegistry("OrientationIsFront", false);
  ASSERT_TRUE(Build());
  const auto Sketch = OutlineSketch();
  ASSERT_TRUE(Sketch);
  // The sketch lies on the top plane: its axes are the board's, so the same move widens it.
  MoveX(*Sketch, 4000 * cMil * cMetresPerUnit, 4500 * cMil * cMetresPerUnit);
  const auto Texts = Import(true, false, false);
  EXPECT_EQ(OutlineMil(), cWidened);
  EXPECT_TRUE(Has(Texts, "Orientation read from Board Outline : Classic"));
  // The sketches are read on the board's axes in the Classic orientation as in the Default one:
  // nothing to ask or warn of.
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(BoardReadBackTest, MovedMountingHolesArriveAtTheirCentresAndNoKeepsTheOldOnes)
{
  ASSERT_TRUE(Build());
  ASSERT_EQ(FreePads("MH").size(), 4u);
  // Every hole of the model moves 100 mil to the right: the PCB has none of them any more.
  for (const char* Tag : {"SwPthMhCutAttribute", "SwNpthMhCutAttribute"})
  {
    const auto Cut = FindFeatureByTypeAndAttributeNamePart(Def, BoardPart(), "Cut", Tag);
    ASSERT_TRUE(Cut) << Tag;
    for (TSimSwEntity& E : SketchOf(Cut)->Entities)
    {
      E.SetCentre(E.XC() + 100 * cMil * cMetresPerUnit, E.YC());
      E.X1 += 100 * cMil * cMetresPerUnit;
      E.X2 += 100 * cMil * cMetresPerUnit;
    }
  }
  Dialogs->QueueButton(mrNo);
  const auto Texts = Import(false, false, true);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "There are 4 Mounting Holes, do you want to delete them?");
  const auto Pads = FreePads("MH");
  ASSERT_EQ(Pads.size(), 8u) << "the old four beside the new four";
  // The new pads lie at the moved centres beside the old ones; the three non-plated ones come
  // back non-plated.
  for (const auto& Pad : Pads)
  {
    const double X = double(Pad->X - Example->XOrigin) / cMil;
    const double Y = double(Pad->Y - Example->YOrigin) / cMil;
    EXPECT_TRUE((std::abs(X - 200) < 1e-3 || std::abs(X - 3800) < 1e-3 ||
                 std::abs(X - 300) < 1e-3 || std::abs(X - 3900) < 1e-3) &&
                (std::abs(Y - 200) < 1e-3 || std::abs(Y - 2800) < 1e-3))
        << Pad->Name << " at " << X << ", " << Y;
  }
  EXPECT_EQ(std::count_if(Pads.begin(), Pads.end(), [](const auto& P) { return !P->Plated; }), 6);
}

TEST_F(BoardReadBackTest, WithoutHolesInTheModelYesLeavesThePcbWithoutMountingHoles)
{
  ASSERT_TRUE(Build());
  for (const char* Tag : {"SwPthMhCutAttribute", "SwNpthMhCutAttribute"})
  {
    const auto Cut = FindFeatureByTypeAndAttributeNamePart(Def, BoardPart(), "Cut", Tag);
    ASSERT_TRUE(Cut) << Tag;
    SketchOf(Cut)->Remove([](size_t) { return true; });
  }
  Dialogs->QueueButton(mrYes);
  Import(false, false, true);
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_TRUE(FreePads("MH").empty());
}

TEST_F(BoardReadBackTest, WithoutTheOutlineExtrusionNothingIsAskedOrDeleted)
{
  ASSERT_TRUE(Build());
  const auto Extrusion = FindBoardOutlineExtrusion(Def, BoardPart());
  ASSERT_TRUE(Extrusion);
  // The outline extrusion loses its tag: the board part has no outline extrusion any more.
  const auto Tag = FindEntityAttribute(Def, Extrusion);
  ASSERT_TRUE(Tag);
  std::dynamic_pointer_cast<TSimSwAttribute>(Tag)->Feature->FeatureName = "SomethingElse";
  Import(true, false, true);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(FreePads("MH").size(), 4u);
}

TEST_F(BoardReadBackTest, CutOutsReplaceThePcbsUnlessSuppressedOrOpen)
{
  GlobalReg->SetBooleanInRegistry("DoCutOuts", true);
  ASSERT_TRUE(Build());
  const auto Cuts = CutOutFeatures();
  ASSERT_EQ(Cuts.size(), 1u);
  ASSERT_EQ(CutOutRegions().size(), 1u);
  const TCoordRect Before = CutOutRegions()[0]->BoundingRectangle();

  // Moved in the model: the PCB's cut-out follows.
  const auto Sketch = SketchOf(Cuts[0]);
  ASSERT_TRUE(Sketch);
  for (TSimSwEntity& E : Sketch->Entities)
  {
    E.X1 += 100 * cMil * cMetresPerUnit;
    E.X2 += 100 * cMil * cMetresPerUnit;
  }
  Import(false, true, false);
  ASSERT_EQ(CutOutRegions().size(), 1u);
  const TCoordRect Moved = CutOutRegions()[0]->BoundingRectangle();
  EXPECT_NEAR(double(Moved.left - Before.left), 100.0 * cMil, 1.0);

  // Suppressed: skipped, the PCB keeps the cut-out it has.
  Cuts[0]->Suppressed = true;
  auto Texts = Import(false, true, false);
  ASSERT_EQ(CutOutRegions().size(), 1u);
  EXPECT_EQ(CutOutRegions()[0]->BoundingRectangle().left, Moved.left);
  EXPECT_FALSE(HasStart(Texts, "Cut-out sketch is not one closed shape"));

  // Open: reported by name and not written.
  Cuts[0]->Suppressed = false;
  Sketch->Remove([&](size_t I) { return I + 1 == Sketch->Entities.size(); });
  Texts = Import(false, true, false);
  EXPECT_TRUE(Has(Texts, "Cut-out sketch is not one closed shape : " + Cuts[0]->Name()));
  ASSERT_EQ(CutOutRegions().size(), 1u);
  EXPECT_EQ(CutOutRegions()[0]->BoundingRectangle().left, Moved.left);
}

TEST_F(BoardReadBackTest, AnEllipseIsReportedAndAFailingLineReadingStillReadsTheArcs)
{
  ASSERT_TRUE(Build());
  const auto Sketch = OutlineSketch();
  TSimSwEntity Ellipse;
  Ellipse.SetKind(sekEllipse);
  Ellipse.EditExtra().Points = {{0.01, 0.01, 0}, {0.02, 0.01, 0}, {0.01, 0.015, 0}};
  Sketch->Add(Ellipse);
  // The outline sketch is read first: its line reading raises.
  Sw()->CallLog.Arm("ISketch.GetLines2", 1, sfException);
  const auto Texts = Import(false, false, true);
  EXPECT_TRUE(Has(Texts, "Sketch contains an unsupported element : Ellipse | " +
                             Sketch->GetFeature()->Name()));
  EXPECT_TRUE(Has(Texts, "Exception getting Line data from Sketch ISketch.GetLines2 failed"));
  // The hole circles were read all the same: they are the PCB's holes, so nothing is asked.
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(FreePads("MH").size(), 4u);
}

TEST_F(BoardReadBackTest, WithoutABoardPartTheRequestFailsAndStillReports)
{
  ASSERT_TRUE(Build());
  // A part without any tag in front.
  const auto Untagged = NewDocument(swDefaultTemplatePart);
  TSwPartBuilder B(Untagged);
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.01, 0.01);
  ASSERT_TRUE(B.Extrude(0.001));
  // The session's end shows in the preference the connection switched off and gives back.
  Sw()->Toggles[swSketchCreateSketchOnNewPart] = true;
  const auto Texts = Import(true, false, false);
  // A part is its own board part: without an outline extrusion it says so by its title.
  EXPECT_TRUE(Has(Texts, "No Board Outline feature found in : " + Untagged->GetTitle()));
  EXPECT_FALSE(
      Has(Texts, "Failed to get Mdoc for Board Outline part in the Board Outline assembly"));
  EXPECT_TRUE(Has(Texts, "Create Sketch On New Part restored to On"));
  EXPECT_TRUE(HasStart(Texts, "Update Time"));

  // No document at all.
  for (const auto& Doc : std::vector(Sw()->Documents))
    Sw()->CloseDoc(Doc->GetTitle());
  const auto None = Import(true, false, false);
  EXPECT_TRUE(Has(None, "Failed to get Board Part for Import"));
  EXPECT_TRUE(Has(None, "Create Sketch On New Part restored to On"));
  EXPECT_TRUE(HasStart(None, "Update Time"));
}

} // namespace

namespace
{

TEST_F(BoardReadBackTest, TheListingNamesWhatAnImportWouldReadAndLeavesThePcbAlone)
{
  GlobalReg->SetBooleanInRegistry("DoCutOuts", true);
  ASSERT_TRUE(Build());
  const auto Before = OutlineMil();
  TStringList Outline, CutOuts, Holes, Rules, Keepouts, Components;
  bool IsAssembly = false;
  const auto L = MakeLink();
  ASSERT_TRUE(L->ImportDataFromSwForDisplay(Outline, CutOuts, Holes, Rules, Keepouts, Components,
                                            IsAssembly));
  EXPECT_TRUE(IsAssembly);
  EXPECT_EQ(Outline.Text(), "BoardOutline\r\n");
  EXPECT_EQ(CutOuts.Text(), "BoardOutline_CutOut_1\r\n");
  EXPECT_EQ(Holes.Text(),
            "BoardOutline_PlatedMountingHoles\r\nBoardOutline_NonPlatedMountingHoles\r\n");
  EXPECT_EQ(Rules.Count(), 0);
  EXPECT_EQ(Keepouts.Count(), 0);
  Components.Sort();
  EXPECT_EQ(Components.Text(), "C1=RADIAL-5MM\r\nR1=0805\r\nU1=SOIC8\r\n");
  EXPECT_EQ(OutlineMil(), Before);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(FreePads("MH").size(), 4u);
}

TEST_F(BoardReadBackTest, TheImportRecordsTheThicknessTheModelHas)
{
  ASSERT_TRUE(Build());
  const auto L = MakeLink();
  L->ImportDataFromSw({.BoardOutline = true});
  // The one core of the example, 62 mil; no copper boss was built.
  EXPECT_NEAR(L->fBoardThicknessFrom3D, 62 * cMil * cMetresPerUnit, 1e-9);
  EXPECT_EQ(L->fCopperThicknessFrom3D, 0);
}

} // namespace

namespace
{

TEST_F(BoardReadBackTest, TheBoardSubAssemblyIsFoundByItsOwnNameElseTheSharedOneOfThisPcb)
{
  ASSERT_TRUE(Build());
  const auto L = MakeLink();
  ASSERT_TRUE(L->InitialiseSettings(true));
  EXPECT_EQ(L->FindBoardSubAssemblyFile(), "C:\\Designs\\RectangularOutLine.sldasm");

  // A model saved while the boards of a folder shared one sub-assembly name.
  for (const auto& Doc : std::vector(Sw()->Documents))
    Sw()->CloseDoc(Doc->GetTitle());
  ASSERT_TRUE(RenameFile(Root + "/Designs/RectangularOutLine.sldasm",
                         Root + "/Designs/BoardOutline_SubAssembly.sldasm"));
  EXPECT_EQ(L->FindBoardSubAssemblyFile(), "C:\\Designs\\BoardOutline_SubAssembly.sldasm");

  // Another board of the folder finds no sub-assembly of its own: the shared one was built from
  // the rectangular board and is not taken, nor left open.
  for (const auto& Doc : std::vector(Sw()->Documents))
    Sw()->CloseDoc(Doc->GetTitle());
  Example->FileName = "C:\\Designs\\Other.PcbDoc";
  if (const auto Document = Example->Document.lock())
    Document->FileName = Example->FileName;
  const auto Other = MakeLink();
  ASSERT_TRUE(Other->InitialiseSettings(true));
  EXPECT_EQ(Other->FindBoardSubAssemblyFile(), "");
  EXPECT_FALSE(IsDocumentOpenByFileName(Sw(), "BoardOutline_SubAssembly.sldasm"));
}

} // namespace

namespace
{

TEST_F(BoardReadBackTest, TheBuildersBoardPartInFrontIsItsOwnBoardPart)
{
  GlobalReg->SetBooleanInRegistry("DoCutOuts", true);
  ASSERT_TRUE(Build());
  const auto Sketch = OutlineSketch();
  ASSERT_TRUE(Sketch);
  MoveX(*Sketch, 4000 * cMil * cMetresPerUnit, 4500 * cMil * cMetresPerUnit);
  int Errors = 0;
  ASSERT_TRUE(Sw()->IActivateDoc3(BoardPart()->GetTitle(), false, Errors));
  const auto Texts = Import(true, true, false);
  EXPECT_FALSE(
      Has(Texts, "Failed to get Mdoc for Board Outline part in the Board Outline assembly"));
  EXPECT_EQ(OutlineMil(), cWidened);
  ASSERT_EQ(CutOutRegions().size(), 1u);
  EXPECT_EQ(CutOutRegions()[0]->Name, "CutOut_1");
}

TEST_F(BoardReadBackTest, AnUnchangedModelLeavesCutOutsAndHolesAsTheyAre)
{
  GlobalReg->SetBooleanInRegistry("DoCutOuts", true);
  ASSERT_TRUE(Build());
  ASSERT_EQ(CutOutRegions().size(), 1u);
  const auto Region = CutOutRegions()[0];
  const auto Pads = FreePads("MH");
  ASSERT_EQ(Pads.size(), 4u);
  const auto Texts = Import(true, true, true);
  // The same objects, not copies made again: no box, nothing deleted.
  EXPECT_TRUE(BoxTexts().empty());
  ASSERT_EQ(CutOutRegions().size(), 1u);
  EXPECT_EQ(CutOutRegions()[0], Region);
  EXPECT_EQ(FreePads("MH"), Pads);
  // The outline is the board's: it is said so, and not written again.
  EXPECT_TRUE(Has(Texts, "Board outline unchanged"));
  EXPECT_FALSE(Has(Texts, "Board Outline Updated"));
  EXPECT_TRUE(Has(Texts, "Mounting holes : 4 unchanged"));
}

TEST_F(BoardReadBackTest, AMovedHoleAloneIsAskedAboutAndMadeAgain)
{
  ASSERT_TRUE(Build());
  const auto Cut =
      FindFeatureByTypeAndAttributeNamePart(Def, BoardPart(), "Cut", "SwNpthMhCutAttribute");
  ASSERT_TRUE(Cut);
  // MH2 (3800, 200 mil from the origin) moves 100 mil to the right.
  bool Moved = false;
  for (TSimSwEntity& E : SketchOf(Cut)->Entities)
    if (std::abs(E.XC() - 3800 * cMil * cMetresPerUnit) < 1e-9 &&
        std::abs(E.YC() - 200 * cMil * cMetresPerUnit) < 1e-9)
    {
      E.SetCentre(E.XC() + 100 * cMil * cMetresPerUnit, E.YC());
      E.X1 += 100 * cMil * cMetresPerUnit;
      E.X2 += 100 * cMil * cMetresPerUnit;
      Moved = true;
    }
  ASSERT_TRUE(Moved);
  Dialogs->QueueButton(mrYes);
  Import(false, false, true);
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"There are 1 Mounting Holes, do you want to delete them?"});
  const auto Pads = FreePads("MH");
  ASSERT_EQ(Pads.size(), 4u);
  for (const auto& Pad : Pads)
  {
    const double X = double(Pad->X - Example->XOrigin) / cMil;
    if (Pad->Name == "MH2")
      EXPECT_NEAR(X, 3900, 1e-3);
    if (Pad->Name == "MH4")
      EXPECT_EQ(Pad->GetNet() ? Pad->GetNet()->GetState_Name() : "", "GND");
  }
}

} // namespace

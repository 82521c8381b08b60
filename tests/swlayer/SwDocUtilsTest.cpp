// Tests of the SolidWorks document utilities.
#include "swlayer/SwDocUtils.h"

#include "tests/swlayer/SwLayerFixture.h"

#include <cmath>

namespace
{

// Tests the document helpers: code tables, opening files, finding faces and sides of a board,
// sketches on planes, colours, folders, component names and transforms. Most tests build a small
// part, let the helper work on it and then read the part back. Failures are provoked by arming the
// call log for a named call, and messages to the user are read through BoxTexts. Boards are built
// in two orientations, with the thickness along z or along y, and several helpers must be told
// which one applies.
class SwDocUtilsTest : public TSwLayerTest
{
};

TEST(SwDocCodes, VersionNamesDocumentTypesAndLoadTexts)
{
  // Only the number before the first dot counts, and the year is that number plus 1992: 22 gives
  // 2014 and 15 gives 2007. A number without a table row, or no number at all, gives an empty
  // name.
  const std::pair<const char*, const char*> versions[] = {
      {"22.3.0", "Sw2014"}, {"24.0", ""}, {"22", "Sw2014"}, {"15.0", "Sw2007"},
      {"23.1", "Sw2015"},   {"", ""},     {".22", ""}};
  for (const auto& [revision, name] : versions)
    EXPECT_EQ(GetSwVersionName(revision), name) << revision;

  // Case does not matter but a leading dot does: ".SLDASM" is not recognised and gets 1, the same
  // as an empty extension.
  const std::pair<const char*, int> types[] = {{"Drw", 2},     {"sldasm", 2}, {"ASM", 2},
                                               {".SLDASM", 1}, {"", 1},       {"SLDPRT", 1}};
  for (const auto& [extension, type] : types)
    EXPECT_EQ(GetSwDocTypeFromExtension(extension), type) << extension;

  EXPECT_EQ(GetOpenDocErrorText(65536), "File With Same Title Already Open");
  EXPECT_EQ(GetOpenDocErrorText(2), "File Not Found");
  // Codes are looked up whole, not split into bits: 3 gives no text although 2 has one.
  EXPECT_EQ(GetOpenDocErrorText(3), "");
  EXPECT_EQ(GetOpenDocWarningText(0), "");
  EXPECT_EQ(GetOpenDocWarningText(3), "");
  EXPECT_EQ(GetOpenDocWarningText(8192), "Model Out Of Date");
  EXPECT_EQ(GetOpenDocWarningText(16384), "");

  EXPECT_EQ(GetSwFeatureTypeName(6), "FtrFolder");
  // An index past either end of the table, negative ones included, gives an empty text.
  EXPECT_EQ(GetSwFeatureTypeName(7), "");
  EXPECT_EQ(GetSwFeatureTypeName(-1), "");
}

TEST_F(SwDocUtilsTest, OpenTranslatesTheProgramsCodesThroughItsOwnTable)
{
  auto Part = NewPart();
  ASSERT_TRUE(Part->AddConfiguration2("Variant", "", "", false, false, false, true, 0));
  // Leaves "Default" active in the saved file, so finding "Variant" active after opening proves
  // that the call switched to it.
  ASSERT_TRUE(Part->ShowConfiguration2("Default"));
  SaveAs(Part, "Board.sldprt");
  Sw()->CloseDoc("Board.sldprt");

  std::shared_ptr<IModelDoc2> Model;
  std::string Warning, Error;
  OpenDocWithConfiguration(Sw(), File("Board.sldprt"), "Variant", Model, Warning, Error, swDocPART);
  ASSERT_TRUE(Model);
  EXPECT_EQ(Model->GetActiveConfiguration()->GetName(), "Variant");
  EXPECT_EQ(Warning, "");
  EXPECT_EQ(Error, "");

  // Opened again: the program warns "already open" (512), which this table calls so.
  OpenDocWithConfiguration(Sw(), File("Board.sldprt"), "", Model, Warning, Error, swDocPART);
  EXPECT_EQ(Warning, "View Only Restrictions");

  // A document that needs a rebuild: 128, "Already Open" in this table.
  std::dynamic_pointer_cast<TSimSwModel>(Model)->NeedsRebuild = true;
  int Errors = 0, Warnings = 0;
  // The document is saved and closed because the warning has to come from a fresh opening; one
  // that is still open would give 512 again.
  ASSERT_TRUE(Model->Save3(1, Errors, Warnings));
  Sw()->CloseDoc("Board.sldprt");
  OpenDocWithConfiguration(Sw(), File("Board.sldprt"), "", Model, Warning, Error, swDocPART);
  EXPECT_EQ(Warning, "Already Open");

  OpenDocWithConfiguration(Sw(), File("Missing.sldprt"), "", Model, Warning, Error, swDocPART);
  // Model still pointed to the board from the call before, so a failed opening must reset it to
  // null.
  EXPECT_FALSE(Model);
  EXPECT_EQ(Error, "File Not Found");
}

TEST_F(SwDocUtilsTest, EmptyConfigurationOpensDefault)
{
  auto Part = NewPart();
  ASSERT_TRUE(Part->AddConfiguration2("Variant", "", "", false, false, false, true, 0));
  // Saved without making "Default" active first, unlike in the test above, so the empty name
  // itself has to lead to "Default".
  SaveAs(Part, "Board.sldprt");
  Sw()->CloseDoc("Board.sldprt");
  std::shared_ptr<IModelDoc2> Model;
  std::string Warning, Error;
  OpenDocWithConfiguration(Sw(), File("Board.sldprt"), "", Model, Warning, Error, swDocPART);
  ASSERT_TRUE(Model);
  EXPECT_EQ(Model->GetActiveConfiguration()->GetName(), "Default");
}

TEST_F(SwDocUtilsTest, OpenDocumentIsFoundByContainedFileName)
{
  SaveAs(NewPart(), "MYBOARD.SLDPRT");
  // The folder and the case are ignored, and "board.sldprt" only has to occur within
  // "MYBOARD.SLDPRT". A true result therefore does not prove that this very file is open.
  EXPECT_TRUE(IsDocumentOpenByFileName(Sw(), "C:\\Other\\board.sldprt"));
  EXPECT_FALSE(IsDocumentOpenByFileName(Sw(), "BOARD2.SLDPRT"));
}

TEST_F(SwDocUtilsTest, TopFaceByOrientationInBothBoardOrientations)
{
  for (const bool front : {true, false})
  {
    TSwPartBuilder B(NewPart());
    const auto Board = this->Board(B, front);
    ASSERT_TRUE(Board);
    std::shared_ptr<IFace2> Top, Bottom;
    FindFaceByOrientation(Board, true, front, Top);
    FindFaceByOrientation(Board, false, front, Bottom);
    ASSERT_TRUE(Top && Bottom) << front;
    // The thickness runs along z for a board on the front plane and along y otherwise, so "top"
    // means +z or +y.
    EXPECT_EQ(Top->Normal(), front ? (TSwDoubles{0, 0, 1}) : (TSwDoubles{0, 1, 0}));
    EXPECT_EQ(Bottom->Normal(), front ? (TSwDoubles{0, 0, -1}) : (TSwDoubles{0, -1, 0}));
    // Asked in the other orientation, the board has no such face on its caps.
    std::shared_ptr<IFace2> Wrong;
    FindFaceByOrientation(Board, true, !front, Wrong);
    // A side wall may happen to face the requested way, so a result is allowed as long as it is
    // not the top face.
    EXPECT_TRUE(!Wrong || Wrong != Top);
  }
}

TEST_F(SwDocUtilsTest, BossStackedOnlyWhenItStartsOnTheBoardsTop)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  ASSERT_TRUE(Board);
  // The board must not count as a boss stacked on itself.
  EXPECT_FALSE(HasBossStackedOnFeature(B.Doc, Board, true));

  // The new plane is offset from the selected one, so the front plane has to be selected first.
  ASSERT_TRUE(B.Feature("Front Plane")->Select2(false, 0));
  const auto Raised = B.Doc->CreatePlaneAtOffset3(0.00002, false, true);
  ASSERT_TRUE(Raised);
  B.SketchOn(Raised).Rectangle(0.01, 0.01, 0.02, 0.02);
  ASSERT_TRUE(B.Extrude(0.001));
  // The boss starts 0.02 mm above the board, and even that small gap keeps it from counting as
  // stacked.
  EXPECT_FALSE(HasBossStackedOnFeature(B.Doc, Board, true));

  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.03, 0.01, 0.04, 0.02);
  ASSERT_TRUE(B.Extrude(0.001));
  EXPECT_TRUE(HasBossStackedOnFeature(B.Doc, Board, true));
}

TEST_F(SwDocUtilsTest, ProfileSketchPlaneAndTopSide)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  ASSERT_TRUE(Board);
  EXPECT_TRUE(IsProfileSketchOnXyPlane(Board));
  // The board lies below the front plane (-1.6 to 0 mm) and counts as top, as do a boss on its top
  // face and a boss raised wholly above 0; only a feature wholly below 0 is on the bottom side.
  EXPECT_TRUE(IsFeatureOnTopSide(Board));
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.03, 0.01, 0.04, 0.02);
  const auto Boss = B.Extrude(0.001);
  ASSERT_TRUE(Boss);
  EXPECT_TRUE(IsFeatureOnTopSide(Boss));
  ASSERT_TRUE(B.Feature("Front Plane")->Select2(false, 0));
  B.SketchOn(B.Doc->CreatePlaneAtOffset3(0.00002, false, true)).Rectangle(0.01, 0.01, 0.02, 0.02);
  const auto Raised = B.Extrude(0.001);
  ASSERT_TRUE(Raised);
  EXPECT_TRUE(IsFeatureOnTopSide(Raised));
  // A sketch on the bottom face sees the front plane from behind.
  B.SketchOn(FaceWithNormal(Board, 0, 0, -1)).Rectangle(0.05, 0.01, 0.06, 0.02);
  const auto Below = B.Extrude(0.001);
  ASSERT_TRUE(Below);
  EXPECT_TRUE(IsProfileSketchOnXyPlane(Below));
  EXPECT_FALSE(IsFeatureOnTopSide(Below));
  // No feature, and a box that cannot be read, stay on the top side.
  EXPECT_TRUE(IsFeatureOnTopSide(nullptr));
  // Makes the first GetBox call throw. Below really is on the bottom side, so the true result can
  // only come from the fallback.
  Sw()->CallLog.Arm("IFeature.GetBox", 1, sfException);
  EXPECT_TRUE(IsFeatureOnTopSide(Below));
  // Ends the provoked failure before the remaining checks.
  Sw()->CallLog.Disarm();
  int Side = 0, Done = 0;
  const auto BelowSketch =
      std::dynamic_pointer_cast<ISketch>(GetProfileSketchFeature(Below)->GetSpecificFeature2());
  // A flipped sketch reports -1 as its side and sets the second output to 1.
  EXPECT_TRUE(IsSketchTransformFlipped(BelowSketch, true, Side, Done));
  EXPECT_EQ(Side, -1);
  EXPECT_EQ(Done, 1);

  TSwPartBuilder C(NewPart());
  const auto Classic = this->Board(C, false);
  ASSERT_TRUE(Classic);
  EXPECT_FALSE(IsProfileSketchOnXyPlane(Classic));
  EXPECT_TRUE(IsProfileSketchOnXyPlane(nullptr));
  const auto ClassicSketch =
      std::dynamic_pointer_cast<ISketch>(GetProfileSketchFeature(Classic)->GetSpecificFeature2());
  // Odd starting values show that the call writes neither output when it returns false.
  Side = 7, Done = 7;
  EXPECT_FALSE(IsSketchTransformFlipped(ClassicSketch, false, Side, Done));
  EXPECT_EQ(Side, 7);
  EXPECT_EQ(Done, 7);
  // The single message comes from the call for the classic orientation; none of the earlier checks
  // may have added one.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Top Orienttion not yet supported"}));
}

TEST_F(SwDocUtilsTest, SketchAxesOnBoardInEitherOrientation)
{
  // Takes the profile sketch feature of an extrusion and returns the sketch object behind it.
  const auto SketchOf = [](const std::shared_ptr<IFeature>& aFeature)
  {
    return std::dynamic_pointer_cast<ISketch>(
        GetProfileSketchFeature(aFeature)->GetSpecificFeature2());
  };
  for (const bool Front : {true, false})
  {
    TSwPartBuilder B(NewPart());
    const auto Board = this->Board(B, Front);
    ASSERT_TRUE(Board) << Front;
    // Seen from below, the board's bottom face mirrors the board along one of its axes.
    B.SketchOn(FaceWithNormal(Board, 0, Front ? 0 : -1, Front ? -1 : 0))
        .Rectangle(0.05, 0.01, 0.06, 0.02);
    const auto Below = B.Extrude(0.001);
    ASSERT_TRUE(Below) << Front;
    // The right plane stands across the board in both orientations, so one sketch serves both
    // passes.
    B.SketchOn("Right Plane").Rectangle(0.001, 0.001, 0.002, 0.002);
    const auto Across = B.Extrude(0.001);
    ASSERT_TRUE(Across) << Front;
    int X = 0, Y = 0;
    EXPECT_TRUE(SketchAxesOnBoard(SketchOf(Board), Front, X, Y)) << Front;
    EXPECT_EQ(std::pair(X, Y), std::pair(1, 1)) << Front;
    EXPECT_TRUE(SketchAxesOnBoard(SketchOf(Below), Front, X, Y)) << Front;
    // A product of -1 means that exactly one axis is mirrored; the test leaves open which one.
    EXPECT_EQ(X * Y, -1) << Front;
    // A sketch across the board is not on it; read in the other orientation the board's own
    // sketch is not either.
    EXPECT_FALSE(SketchAxesOnBoard(SketchOf(Across), Front, X, Y)) << Front;
    // The call before left one of the two at -1, so this shows that a refusal sets both back to 1.
    EXPECT_EQ(std::pair(X, Y), std::pair(1, 1)) << Front;
    EXPECT_FALSE(SketchAxesOnBoard(SketchOf(Board), !Front, X, Y)) << Front;
  }
  int X = 0, Y = 0;
  // A missing sketch counts as lying on the board with neither axis mirrored.
  EXPECT_TRUE(SketchAxesOnBoard(nullptr, false, X, Y));
  EXPECT_EQ(std::pair(X, Y), std::pair(1, 1));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SwDocUtilsTest, SketchOnOffsetPlaneUsesTheBasePlaneForTinyOffsets)
{
  auto Part = NewPart();
  // Counts afresh on each call; a new part starts with three reference planes.
  auto PlaneCount = [&]
  {
    TSwInterfaceList Planes;
    CollectFeaturesOfType(Part, "RefPlane", Planes);
    return Planes.size();
  };
  std::shared_ptr<ISketch> Sketch;
  // An offset of 0.005 mm is treated as none: no plane is added and the sketch refers to the front
  // plane itself.
  StartSketchOnOffsetPlane(Part, Part->SketchManager(), Sketch, 0.000005);
  ASSERT_TRUE(Sketch);
  EXPECT_EQ(PlaneCount(), 3u);
  EXPECT_EQ(Sketch->ModelToSketchTransform()->ArrayData()[11], 0.0);
  int Kind = 0;
  EXPECT_EQ(Sketch->GetReferenceEntity(Kind),
            TSwPartBuilder(Part).Feature("Front Plane")->GetSpecificFeature2());
  // Closes the open sketch so that the next call can start another.
  Part->SketchManager()->InsertSketch(true);

  StartSketchOnOffsetPlane(Part, Part->SketchManager(), Sketch, -0.0016);
  ASSERT_TRUE(Sketch);
  EXPECT_EQ(PlaneCount(), 4u);
  // The sketch lies 1.6 mm behind the front plane: model z = -0.0016 maps to sketch z = 0.
  const TSwDoubles T = Sketch->ModelToSketchTransform()->ArrayData();
  EXPECT_NEAR(T[11], 0.0016, 1e-12);
  // The first and ninth values are 1, so the sketch is only shifted and not turned.
  EXPECT_EQ(T[0], 1.0);
  EXPECT_EQ(T[8], 1.0);
}

TEST_F(SwDocUtilsTest, EntityColourAndExtrusionDepth)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  ASSERT_TRUE(Board);
  // Read before the change because the values that are neither colour nor transparency are
  // expected to be taken from the document.
  const TSwDoubles Model = B.Doc->GetMaterialPropertyValues();
  SetEntityColour(B.Doc, Board, 0x004080FF, false, 0.25);
  const TSwDoubles Values = Board->GetMaterialPropertyValues2(1, {});
  ASSERT_EQ(Values.size(), 9u);
  // The colour holds red in its lowest byte: 0x4080FF splits into red 0xFF, green 0x80 and blue
  // 0x40, each divided by 255.
  EXPECT_DOUBLE_EQ(Values[0], 1.0);
  EXPECT_DOUBLE_EQ(Values[1], 128 / 255.0);
  EXPECT_DOUBLE_EQ(Values[2], 64 / 255.0);
  EXPECT_DOUBLE_EQ(Values[7], 0.25);
  for (int i : {3, 4, 5, 6, 8})
    EXPECT_EQ(Values[i], Model[i]) << i;
  EXPECT_FALSE(Board->IsSuppressed());

  EXPECT_DOUBLE_EQ(GetExtrudeFeatureDepth(Board), 0.0016);
  EXPECT_TRUE(SetExtrusionDepth(B.Doc, Board, 0.002));
  EXPECT_DOUBLE_EQ(GetExtrudeFeatureDepth(Board), 0.002);
  // A feature that is not an extrusion gives -1 as its depth, and setting one on it is refused.
  EXPECT_EQ(GetExtrudeFeatureDepth(B.Feature("Front Plane")), -1);
  EXPECT_FALSE(SetExtrusionDepth(B.Doc, B.Feature("Front Plane"), 0.002));
}

TEST_F(SwDocUtilsTest, FeaturesAreFiledIntoAFolderMadeOnceAndReused)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.03, 0.01, 0.04, 0.02);
  const auto Boss1 = B.Extrude(0.001);
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.05, 0.01, 0.06, 0.02);
  const auto Boss2 = B.Extrude(0.001);
  ASSERT_TRUE(Boss1 && Boss2);

  std::shared_ptr<IFeature> Folder;
  CreateFeatureFolder(B.Doc, "Bosses", {Boss1}, Folder);
  ASSERT_TRUE(Folder);
  EXPECT_EQ(Folder->Name(), "Bosses");
  EXPECT_EQ(Folder->GetTypeName(), "FtrFolder");
  // Filing works through the selection, which must be empty again afterwards.
  EXPECT_EQ(B.Doc->SelectionManager()->GetSelectedObjectCount2(-1), 0);

  std::shared_ptr<IFeature> Again;
  CreateFeatureFolder(B.Doc, "bosses", {Boss2}, Again);
  // The name is matched in any case, so "bosses" returns the existing folder.
  EXPECT_EQ(Again, Folder);
  // Two calls lead to one insertion and one move: the folder is made once, and the second boss is
  // moved into it.
  EXPECT_EQ(Sw()->CallLog.Count("IFeatureManager.InsertFeatureTreeFolder2"), 1);
  EXPECT_EQ(Sw()->CallLog.Count("IFeatureManager.MoveToFolder"), 1);

  std::shared_ptr<IFeature> Empty;
  GetOrInsertFeatureFolder(B.Doc, false, "Empty", Empty);
  ASSERT_TRUE(Empty);
  EXPECT_EQ(Empty->Name(), "Empty");
  // An empty list is no failure.
  EXPECT_TRUE(MoveFeaturesToFolder(B.Doc, Empty, {}));
  EXPECT_TRUE(MoveFeaturesToFolder(B.Doc, Empty, {Boss1, Boss2}));

  TStringList Names;
  GetAllFeatureNames(B.Doc, Names);
  EXPECT_EQ(Names.IndexOf("Bosses"), Names.IndexOf(Boss1->Name()) - 1);
  TSwInterfaceList Folders;
  CollectFeaturesOfType(B.Doc, "ftrfolder", Folders);
  EXPECT_EQ(Folders.size(), 2u);
}

TEST_F(SwDocUtilsTest, ComponentTreeNameOnlyWhenSetAndAllowed)
{
  SaveAs(NewPart(), "R0805.sldprt");
  auto Assembly = NewAssembly();
  auto Component = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly)->AddComponent4(
      File("R0805.sldprt"), "", 0, 0, 0);
  ASSERT_TRUE(Component);
  const std::string Before = Component->Name2();

  // Without the setting the name stays as it is.
  SetComponentTreeName(Sw(), Component, Settings, "R1");
  EXPECT_EQ(Component->Name2(), Before);

  Settings.SetIntegerInRegistry("FeatureManagerNamesIndex", 1);
  // With this preference on the program does not let names be changed, so the helper leaves the
  // name alone and shows no message.
  Sw()->SetUserPreferenceToggle(swExtRefUpdateCompNames, true);
  SetComponentTreeName(Sw(), Component, Settings, "R1");
  EXPECT_EQ(Component->Name2(), Before);
  EXPECT_TRUE(BoxTexts().empty());

  Sw()->SetUserPreferenceToggle(swExtRefUpdateCompNames, false);
  SetComponentTreeName(Sw(), Component, Settings, "R1");
  // The program adds the instance number, so "R1" reads back as "R1-1".
  EXPECT_EQ(Component->Name2(), "R1-1");
  EXPECT_TRUE(BoxTexts().empty());

  // Makes the next renaming fail; only a rename that was allowed and then failed is reported to
  // the user.
  Sw()->CallLog.Arm("IComponent2.SetName2", 1, sfEmpty);
  SetComponentTreeName(Sw(), Component, Settings, "C7");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Failed to update name Feature Tree : C7"}));
}

TEST_F(SwDocUtilsTest, TransformsShownAndCombined)
{
  // Nine values for the axes, three for the translation, then the scale and three more entries.
  TSwDoubles Quarter{0, 1, 0, -1, 0, 0, 0, 0, 1, 0.01, 0.02, 0, 1, 0, 0, 0};
  TSwDoubles Shift{1, 0, 0, 0, 1, 0, 0, 0, 1, 0.1, 0, 0, 1, 0, 0, 0};
  const auto Product = CombineTransformArrays(Sw(), Quarter, Shift);
  ASSERT_TRUE(Product);
  const TSwDoubles P = Product->ArrayData();
  // The first array is applied first, so the shift is added unturned: 0.01 + 0.1 = 0.11. The other
  // order would turn the shift towards y and leave x at 0.01.
  EXPECT_DOUBLE_EQ(P[9], 0.11);
  EXPECT_DOUBLE_EQ(P[10], 0.02);
  // An array that is too short gives no transform.
  EXPECT_FALSE(CombineTransformArrays(Sw(), Quarter, {1, 2}));

  ShowTransformArray({});
  EXPECT_TRUE(BoxTexts().empty());
  ShowTransformArray(Quarter);
  // Three rows of axes, the translation and the scale are shown; the last three entries are left
  // out.
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"\n\r0 1 0\n\r-1 0 0\n\r0 0 1\n\r0.01 0.02 0\n\r1"}));
}

} // namespace

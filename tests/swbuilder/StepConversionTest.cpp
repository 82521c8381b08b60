// Tests of the STEP conversion of the SolidWorks link: a STEP file of one product or of a product
// structure saved as a part, the placed parts saved as STEP files, the components' STEP files made
// into their parts with cross-reference lines, a folder of STEP files, and the two operations that
// do nothing.
#include "core/FileHelpers.h"
#include "platform/cad/sim/SimSwModel.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/PathUtils.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/Environment.h"
#include "platform/win/Files.h"
#include "tests/support/BoardText.h"
#include "tests/swbuilder/LinkFixture.h"
#include "tests/swbuilder/StepTexts.h"

#include <algorithm>
#include <fstream>

namespace
{

// Runs the link's STEP conversions in the substitute CAD program, with drive C: and APPDATA
// pointing into a scratch folder, and checks the resulting files by solid volume and by message.
// The simpler tests call Connect and convert files that the STEP helpers write. The tests on
// placed parts call BuildWithPartsFound first, which runs a full build, registers its automatic
// parts folder and replaces the link. Panel messages pile up over runs, so the rows are cleared
// wherever a later count must cover one run only.
class StepConversionTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    Folder = CreateUniqueTempDir("vantori-stepconversion-");
    // Paths such as C:\Parts in the tests now resolve inside the scratch folder, so a file can be
    // reached either by its drive path or through Folder.
    SetDriveRoot("C", Folder);
    ForceDirectories(Folder + "/appdata");
    AppData = std::make_unique<TEnvironmentScope>("APPDATA", Folder + "/appdata");
    Scratch = Folder + "/scratch/";
    ForceDirectories(Scratch);
  }
  void TearDown() override
  {
    // The link goes first, while its documents' folder still exists. The environment and the drive
    // mapping are restored before the tree is deleted, and the base fixture comes last. Link can
    // be null here when a test stopped early.
    if (Link)
      Link->EndSwSession();
    Link.reset();
    AppData.reset();
    SetDriveRoot("C", "");
    DeleteTree(Folder);
    TLinkTest::TearDown();
  }
  void Connect()
  {
    ASSERT_TRUE(Link->ConnectToSolidWorks());
    // Connecting may leave report lines of its own; clearing them lets Errors() be compared with
    // exactly what a conversion adds.
    Link->FErrorReportList->Clear();
    Link->FStatusReportList->Clear();
  }
  std::vector<std::string> Errors() const
  {
    return {Link->FErrorReportList->begin(), Link->FErrorReportList->end()};
  }
  /// The volumes of the bodies of a part file (m3), in body order.
  std::vector<double> Volumes(const std::string& aFile)
  {
    // Stays empty when the file does not open as a part, so callers assert the size before they
    // read an element.
    std::vector<double> Result;
    const auto Part = std::dynamic_pointer_cast<IPartDoc>(Document(aFile));
    if (Part)
      for (const auto& Body : Part->GetBodies2(0, false))
        Result.push_back(std::dynamic_pointer_cast<TSimSwBody>(Body)->GetMassProperties(1)[3]);
    return Result;
  }

  /// The main job on the rectangular board, then the folder of its automatic parts made the
  /// part folder: the components have parts of their own now. A new link on the board.
  void BuildWithPartsFound()
  {
    ASSERT_TRUE(OpenBoardText(Sim, ExampleText("rectangular-board.json")));
    Link = MakeLink();
    Link->CreateSwAssembly();
    // Kept in the fixture because the link that knows this path is replaced below.
    AutoParts = Link->FAutoPartsPath;
    ASSERT_TRUE(FileExists(AutoParts + "SOIC8.sldprt")) << AutoParts;
    // From now on a new link finds the footprints' parts in this folder.
    GlobalReg->SetStringInRegistry("Sw2014PartsFolder", AutoParts);
    Sim.Messages()->Rows.clear();
    // The build's documents are closed, as a user would leave them.
    Link->EndSwSession();
    // The program itself is ended as well, so the new link cannot pick up anything still loaded
    // from the build.
    Server->Running->ExitApp();
    Server->Running.reset();
    Link = MakeLink();
  }

  std::string Folder, Scratch, AutoParts;
  std::unique_ptr<TEnvironmentScope> AppData;
};

TEST_F(StepConversionTest, OneProductGivesItsPartAndAProductStructureThePartOfItsFirstProduct)
{
  Connect();
  const std::string Cylinder = Scratch + "cylinder.step";
  CylinderStepText(*Sw(), Cylinder);
  const std::string Pair = Scratch + "pair.step";
  // The volumes tell the two products apart: the box has 2.4e-8 m3 and the cylinder about 2.16e-7
  // m3, so the part made from the pair shows which product was kept.
  WriteTwoProductStep(*Sw(), Scratch, Pair);

  struct TCase
  {
    std::string StepFile, PartFile;
    double Volume;
  };
  const TCase Cases[] = {
      {Cylinder, "C:\\Parts\\Cylinder.sldprt", cCylinderVolume},
      {Pair, "C:\\Parts\\Pair.sldprt", cBoxVolume},
  };
  ForceDirectories("C:\\Parts");
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.StepFile);
    std::shared_ptr<IModelDoc2> Doc;
    Link->SaveStepFileAsSwPart(C.StepFile, GetAppDataFolder() + "tmp.sldasm", Doc, false,
                               C.PartFile);
    ASSERT_TRUE(Doc) << Link->FErrorReportList->Text();
    EXPECT_EQ(Doc->GetType(), swDocPART);
    EXPECT_TRUE(SameText(Doc->GetPathName(), ExpandFileName(C.PartFile)) ||
                SameText(ExtractFileName(Doc->GetPathName()), ExtractFileName(C.PartFile)));
    Sw()->CloseDoc(Doc->GetTitle());
    const auto V = Volumes(C.PartFile);
    ASSERT_EQ(V.size(), 1u);
    // The tolerance is relative because these volumes are far below 1e-6 m3; an absolute tolerance
    // of that size would accept even an empty solid.
    EXPECT_NEAR(V[0], C.Volume, C.Volume * 1e-6);
  }
  EXPECT_TRUE(Errors().empty()) << Link->FErrorReportList->Text();
  // Only the product structure went through the temporary assembly.
  EXPECT_TRUE(FileExists(GetAppDataFolder() + "tmp.sldasm"));
}

TEST_F(StepConversionTest, AFileThatCannotBeImportedGivesNoPartAndItsOpenError)
{
  Connect();
  // The first line is a proper STEP header, so the file is refused for its content and not for its
  // name or opening words.
  std::ofstream(Scratch + "broken.step") << "ISO-10303-21;\nnot a step file\n";
  std::shared_ptr<IModelDoc2> Doc;
  Link->SaveStepFileAsSwPart(Scratch + "broken.step", GetAppDataFolder() + "tmp.sldasm", Doc, false,
                             "C:\\Parts\\Broken.sldprt");
  EXPECT_FALSE(Doc);
  // The whole list is compared, so the failed import must add this one error and no other.
  EXPECT_EQ(Errors(), std::vector<std::string>{"Step file open error: Generic Error; Filename " +
                                               Scratch + "broken.step: not a readable STEP file"});
  EXPECT_FALSE(FileExists("C:\\Parts\\Broken.sldprt"));
  // The import is asked for with the protocol the conversion relies on.
  EXPECT_EQ(Sw()->GetUserPreferenceIntegerValue(75), 214);
}

// The file name decides, in either letter case: "second.STEP" is converted, "other.stp" is not,
// and the text file is no candidate although its content mentions step. A broken file is reported
// and does not keep the others from being made.
TEST_F(StepConversionTest, EveryFileWithStepInItsNameOfAFolderBecomesAPartBesideIt)
{
  Connect();
  const std::string Target = Folder + "/models/";
  ForceDirectories(Target);
  CylinderStepText(*Sw(), Target + "first.step");
  // The two parts and the assembly behind this file go to Scratch, so the converted folder
  // receives nothing but the STEP file.
  WriteTwoProductStep(*Sw(), Scratch, Target + "second.STEP");
  CylinderStepText(*Sw(), Target + "other.stp");
  std::ofstream(Target + "broken.step") << "ISO-10303-21;\nbroken\n";
  std::ofstream(Target + "readme.txt") << "step files here\n";

  Link->ConvertStepFilesInFolderToSwParts(Target);

  EXPECT_TRUE(FileExists(Target + "first.sldprt"));
  EXPECT_TRUE(FileExists(Target + "second.sldprt"));
  EXPECT_FALSE(FileExists(Target + "other.sldprt"));
  EXPECT_FALSE(FileExists(Target + "broken.sldprt"));
  EXPECT_EQ(PanelCount("Failed to save Step model : " + Target + "broken.step"), 1u);
  const auto V = Volumes(Target + "second.sldprt");
  ASSERT_EQ(V.size(), 1u);
  EXPECT_NEAR(V[0], cBoxVolume, cBoxVolume * 1e-6);
}

TEST_F(StepConversionTest, TheUnusedOperationsShowTheirBoxOrAnswerFalse)
{
  Connect();
  TDialogSimScope Dialogs;
  std::shared_ptr<IModelDoc2> Doc = std::dynamic_pointer_cast<IModelDoc2>(Sw()->INewPart());
  // Starts out as a real document, so the null expected afterwards can only come from the call.
  std::shared_ptr<IModelDoc2> Result = Doc;
  Link->SaveAsForSwAssembly(Doc, "C:\\Parts\\Any.sldprt", Result);
  EXPECT_FALSE(Result);
  EXPECT_EQ(Dialogs->ShownTexts(),
            std::vector<std::string>{"Vedidi Step Assembly not yet supported"});
  EXPECT_FALSE(Link->GetStepPartOffsetsFromSwPart());
}

TEST_F(StepConversionTest, ThePlacedPartsBecomeStepFilesOnce)
{
  BuildWithPartsFound();
  // Passed without a trailing separator; the message expected in the second run shows the
  // backslash added by the conversion.
  const std::string Target = Folder + "/step";
  ForceDirectories(Target);
  Link->ConvertSwPartsToStep(Target);
  EXPECT_EQ(Sw()->GetUserPreferenceIntegerValue(75), 214);
  for (const char* Name : {"SOIC8", "0805", "RADIAL-5MM"})
  {
    SCOPED_TRACE(Name);
    const std::string Part = AutoParts + Name + ".sldprt";
    EXPECT_EQ(PanelCount(Part + " saved as Step file"), 1u);
    // Read back, the file holds the part's solid.
    const auto PartVolumes = Volumes(Part);
    ASSERT_EQ(PartVolumes.size(), 1u);
    int Errors = 0;
    // The exported file is imported again and its volume compared with the part's, which proves
    // that the solid was written and not merely that a file exists.
    const auto Imported = Sw()->LoadFile4(Target + "/" + Name + ".step", "r", nullptr, Errors);
    ASSERT_TRUE(Imported) << Errors;
    const auto Bodies = std::dynamic_pointer_cast<IPartDoc>(Imported)->GetBodies2(0, false);
    ASSERT_EQ(Bodies.size(), 1u);
    EXPECT_NEAR(std::dynamic_pointer_cast<TSimSwBody>(Bodies[0])->GetMassProperties(1)[3],
                PartVolumes[0], PartVolumes[0] * 1e-6);
    Sw()->CloseDoc(Imported->GetTitle());
  }
  // The files are there now: a second run writes none.
  Sim.Messages()->Rows.clear();
  // A new link and an empty panel separate the second run from the first. It must report the
  // existing file and leave out the saved message.
  Link = MakeLink();
  Link->ConvertSwPartsToStep(Target);
  EXPECT_EQ(PanelCount(Target + "\\SOIC8.step exists, not saved as Step file"), 1u);
  EXPECT_EQ(PanelCount(AutoParts + "SOIC8.sldprt saved as Step file"), 0u);
}

// Converts the same folder twice to show what builds up and what does not: each run adds its own
// cross-reference lines, while the folder is registered only once.
TEST_F(StepConversionTest, StepFilesBecomeThePartsWithCrossReferenceLinesPerRun)
{
  BuildWithPartsFound();
  const std::string Target = Folder + "/models";
  ForceDirectories(Target);
  for (const char* Name : {"SOIC8", "0805", "RADIAL-5MM"})
    CylinderStepText(*Sw(), Target + "/" + Name + ".step");
  // A line that is already in the file must survive both runs in first place. The file is written
  // through the scratch folder, and the registry names the same file by its drive path.
  std::ofstream(Folder + "/Designs/xref.txt") << "OTHER=C:\\Parts\\Other.sldprt\n";
  GlobalReg->SetStringInRegistry("FootprintXrefFile", "C:\\Designs\\xref.txt");
  GlobalReg->SetIntegerInRegistry("PartSelectionIndex", 1);
  for (int Run = 1; Run <= 2; ++Run)
  {
    SCOPED_TRACE(Run);
    Sim.Messages()->Rows.clear();
    Link = MakeLink();
    Link->ConvertStepModelsToSwParts(Target);
    EXPECT_EQ(PanelCount("Saved Step file as : " + AutoParts + "SOIC8.sldprt"), 1u)
        << ::testing::PrintToString(PanelTexts());
    EXPECT_EQ(PanelCount("Xref File created C:\\Designs\\xref.txt"), 1u);
  }
  // The parts are the models now.
  for (const char* Name : {"SOIC8", "0805", "RADIAL-5MM"})
  {
    const auto V = Volumes(AutoParts + Name + ".sldprt");
    ASSERT_EQ(V.size(), 1u) << Name;
    // The cylinder's volume shows that the parts of the earlier build were overwritten by the
    // models.
    EXPECT_NEAR(V[0], cCylinderVolume, cCylinderVolume * 1e-6) << Name;
  }
  TStringList Xref;
  Xref.LoadFromFile(Folder + "/Designs/xref.txt");
  std::vector<std::string> Lines(Xref.begin(), Xref.end());
  const std::vector<std::string> OneRun = {"0805=" + AutoParts + "0805.sldprt",
                                           "RADIAL-5MM=" + AutoParts + "RADIAL-5MM.sldprt",
                                           "SOIC8=" + AutoParts + "SOIC8.sldprt"};
  // One original line plus three components in each of two runs makes 7.
  ASSERT_EQ(Lines.size(), 7u) << Xref.Text();
  EXPECT_EQ(Lines[0], "OTHER=C:\\Parts\\Other.sldprt");
  for (int Run = 0; Run < 2; ++Run)
  {
    std::vector<std::string> Added(Lines.begin() + 1 + 3 * Run, Lines.begin() + 4 + 3 * Run);
    std::sort(Added.begin(), Added.end());
    EXPECT_EQ(Added, OneRun);
  }
  // The folder joined the part folders once.
  const std::string Folders = GlobalReg->GetStringFromRegistry("Sw2014PartsFolder");
  // After two runs the value still holds just two folders, with the new one behind the automatic
  // parts and given a trailing backslash.
  EXPECT_EQ(Folders, AutoParts + "," + Target + "\\");
}

} // namespace

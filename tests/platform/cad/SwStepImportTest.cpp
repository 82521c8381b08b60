// STEP import of the substitute CAD program (LoadFile4): parts, sheet bodies, assemblies of
// products, the imported shape kept in the part file, and failures.
#include "platform/cad/sim/SimSwBrep.h"
#include "platform/cad/sim/SimSwModel.h"
#include "platform/cad/sim/SimSwStep.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Environment.h"
#include "platform/win/Files.h"
#include "tests/platform/cad/SwKernelProbe.h"
#include "tests/support/cad/SwSimFixture.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TopLoc_Location.hxx>
#include <algorithm>
#include <filesystem>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

namespace
{

// Gives the document's bodies as the simulator's own type, whose GetMassProperties and GetBodyBox
// the tests read. A null document or an assembly fails the cast to IPartDoc and gives an empty
// list, so callers check the size before they index.
std::vector<std::shared_ptr<TSimSwBody>> BodiesOf(const std::shared_ptr<IModelDoc2>& aDoc)
{
  std::vector<std::shared_ptr<TSimSwBody>> List;
  const auto Part = std::dynamic_pointer_cast<IPartDoc>(aDoc);
  if (Part)
    for (const auto& B : Part->GetBodies2(0, false))
      List.push_back(std::dynamic_pointer_cast<TSimSwBody>(B));
  return List;
}

// Compares a box given as the three minima, then the three maxima, in metres. The size check
// guards the indexing, but as an ASSERT in a helper it leaves only this function; the calling test
// runs on. aExpected must hold six values too.
void ExpectBox(const TSwDoubles& aBox, const std::vector<double>& aExpected, double aTolerance)
{
  ASSERT_EQ(aBox.size(), 6u);
  for (int I = 0; I < 6; ++I)
    EXPECT_NEAR(aBox[I], aExpected[I], aTolerance) << I;
}

} // namespace

class SwStepImportTest : public TSwSimTest
{
protected:
  // Sets the preference before every load, so that each import runs under the same setting
  // whatever came before. Callers start aErrors at -1: an expected 0 then shows that the load
  // wrote it.
  std::shared_ptr<IModelDoc2> Load(const std::string& aFile, int& aErrors)
  {
    Sw()->SetUserPreferenceIntegerValue(75, 214);
    return Sw()->LoadFile4(aFile, "r", nullptr, aErrors);
  }

  /// The test board exported as board.step.
  void BoardStep()
  {
    TSwPartBuilder B(NewPart());
    MakeTestBoard(B);
    int Errors = 0, Warnings = 0;
    ASSERT_TRUE(B.Doc->SaveAs4(File("board.step"), 0, 1, Errors, Warnings));
    // The exported document is closed, so that the board a test looks at later comes from the
    // import and not from this builder.
    Sw()->CloseDoc(B.Doc->GetTitle());
  }

  // Serves for a fresh import and for a reopened part alike, so both have to give the same solid:
  // 100 x 80 mm and 1.6 mm thick, lying below z = 0.
  void ExpectBoard(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    const auto Bodies = BodiesOf(aDoc);
    ASSERT_EQ(Bodies.size(), 1u);
    EXPECT_EQ(Bodies[0]->GetType(), cSimSolidBody);
    // Element 3 is the volume. The tolerance scales with it, one part in a million, since an
    // absolute one such as the 1e-9 of the boxes would be coarse for so small a number of cubic
    // metres.
    EXPECT_NEAR(Bodies[0]->GetMassProperties(1)[3], cTestBoardVolume, cTestBoardVolume * 1e-6);
    const std::vector<double> Box{0, 0, -0.0016, 0.1, 0.08, 0};
    ExpectBox(std::dynamic_pointer_cast<TSimSwPart>(aDoc)->GetPartBox(true), Box, 1e-9);
    ExpectBox(Bodies[0]->GetBodyBox(), Box, 1e-9);
  }
};

TEST_F(SwStepImportTest, BoardFileBecomesAPartWithOneImportedBody)
{
  BoardStep();
  int Errors = -1;
  const auto Doc = Load(File("board.step"), Errors);
  ASSERT_TRUE(Doc) << Sw()->LastLoadError;
  EXPECT_EQ(Errors, 0);
  EXPECT_EQ(Doc->GetType(), swDocPART);
  EXPECT_EQ(Doc->GetTitle(), "board");
  EXPECT_EQ(Sw()->IActiveDoc2(), Doc);
  // The builder is wrapped round the loaded document only for its lookup of a feature by name; it
  // builds nothing here.
  const auto Imported = TSwPartBuilder(Doc).Feature("Imported1");
  ASSERT_TRUE(Imported);
  EXPECT_EQ(Imported->GetTypeName(), "BaseBody");
  ExpectBox(Imported->GetBox(), {0, 0, -0.0016, 0.1, 0.08, 0}, 1e-9);
  ExpectBoard(Doc);

  // Kept in the part file as STEP text: it loads again without the original.
  SaveAs(Doc, "imported.sldprt");
  // Closing the document and deleting board.step leaves imported.sldprt as the only source of the
  // shape that is checked below.
  Sw()->CloseDoc("imported.sldprt");
  ASSERT_TRUE(DeleteFile(File("board.step")));
  int Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("imported.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  ExpectBoard(Again);
}

TEST_F(SwStepImportTest, UpperCaseExtensionAndOtherFiles)
{
  BoardStep();
  // The bytes are those of board.step, so a failure here could come only from the name.
  ASSERT_TRUE(CopyFile(File("board.step"), File("BOARD2.STP"), false));
  int Errors = -1;
  EXPECT_TRUE(Load(File("BOARD2.STP"), Errors));
  EXPECT_EQ(Errors, 0);

  // Errors is not reset between the cases. Each case expects another code than the one before it,
  // so a load that left the value alone would fail the check.
  EXPECT_FALSE(Load(File("missing.step"), Errors));
  EXPECT_EQ(Errors, swFileNotFoundError);

  ASSERT_TRUE(WriteFileAtomically(File("notes.step"), "not a model\n"));
  // Cleared first, so that the text found after the load must come from this load.
  Sw()->LastLoadError.clear();
  EXPECT_FALSE(Load(File("notes.step"), Errors));
  EXPECT_EQ(Errors, swFileLoadError_GenericError);
  EXPECT_FALSE(Sw()->LastLoadError.empty());

  // The content is sound STEP text under another extension: the refusal rests on the file name,
  // and with a code of its own.
  ASSERT_TRUE(CopyFile(File("board.step"), File("board.igs"), false));
  EXPECT_FALSE(Load(File("board.igs"), Errors));
  EXPECT_EQ(Errors, swInvalidFileTypeError);
}

TEST_F(SwStepImportTest, FileWithOnlyAFaceLoadsAsASheetBody)
{
  // Takes the printers off the kernel's default messenger, which is shared by the whole process,
  // so that the writer's transfer messages stay out of the test output.
  Message::DefaultMessenger()->ChangePrinters().Clear();
  STEPControl_Writer W;
  // The kernel writes millimetres and the model reads in metres: this 10 x 20 face must come back
  // as 0.01 x 0.02, an area of 0.0002 in element 4 of the mass properties.
  W.Transfer(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 10, 0, 20).Face(), STEPControl_AsIs);
  ASSERT_EQ(W.Write(File("face.step").c_str()), IFSelect_RetDone);
  int Errors = -1;
  Sw()->LastLoadError.clear();
  const auto Doc = Load(File("face.step"), Errors);
  ASSERT_TRUE(Doc) << Sw()->LastLoadError;
  EXPECT_EQ(Errors, 0);
  // A load can succeed and still leave text in LastLoadError, here together with one logged note.
  // Success is told by the document and by Errors being 0, not by an empty text.
  EXPECT_FALSE(Sw()->LastLoadError.empty());
  EXPECT_EQ(Sw()->CallLog.Count("Import.Note"), 1);
  const auto Bodies = BodiesOf(Doc);
  ASSERT_EQ(Bodies.size(), 1u);
  EXPECT_EQ(Bodies[0]->GetType(), cSimSheetBody);
  EXPECT_NEAR(Bodies[0]->GetMassProperties(1)[4], 0.01 * 0.02, 1e-12);
}

TEST_F(SwStepImportTest, TwoProductsLoadAsAnAssemblyWhosePartsAreSavedBesideIt)
{
  // An assembly of two products made with the kernel: a box "Alpha" and a cylinder "Beta/2"
  // (not a safe file name), the cylinder moved 50 mm along x.
  Message::DefaultMessenger()->ChangePrinters().Clear();
  Handle(TDocStd_Document) Doc;
  Handle(XCAFApp_Application) App = XCAFApp_Application::GetApplication();
  App->NewDocument("MDTV-XCAF", Doc);
  const Handle(XCAFDoc_ShapeTool) Shapes = XCAFDoc_DocumentTool::ShapeTool(Doc->Main());
  // Starts as an empty shape; the AddComponent calls below make it the assembly. The false given
  // to AddShape keeps each solid a single product instead of expanding it into an assembly.
  const TDF_Label Top = Shapes->NewShape();
  TDataStd_Name::Set(Top, "Pair");
  const TDF_Label Alpha = Shapes->AddShape(BRepPrimAPI_MakeBox(10, 20, 30).Shape(), false);
  TDataStd_Name::Set(Alpha, "Alpha");
  const TDF_Label Beta = Shapes->AddShape(BRepPrimAPI_MakeCylinder(5, 10).Shape(), false);
  TDataStd_Name::Set(Beta, "Beta/2");
  gp_Trsf Move;
  Move.SetTranslation(gp_Vec(50, 0, 0));
  Shapes->AddComponent(Top, Alpha, TopLoc_Location());
  Shapes->AddComponent(Top, Beta, TopLoc_Location(Move));
  // Rebuilds the compound of the assembly from its components; it has to follow the last
  // AddComponent and come before the transfer.
  Shapes->UpdateAssemblies();
  STEPCAFControl_Writer W;
  ASSERT_TRUE(W.Transfer(Doc, STEPControl_AsIs));
  ASSERT_EQ(W.Write(File("pair.step").c_str()), IFSelect_RetDone);
  App->Close(Doc);

  int Errors = -1;
  const auto Asm = Load(File("pair.step"), Errors);
  ASSERT_TRUE(Asm) << Sw()->LastLoadError;
  EXPECT_EQ(Errors, 0);
  EXPECT_EQ(Asm->GetType(), swDocASSEMBLY);
  const auto Children = Asm->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
  ASSERT_EQ(Children.size(), 2u);
  EXPECT_EQ(Children[0]->Name2(), "Alpha-1");
  // The slash cannot stand in a file name and becomes an underscore; "-1" is the instance number
  // added to the product's name.
  EXPECT_EQ(Children[1]->Name2(), "Beta_2-1");
  ExpectBox(Children[0]->GetBox(false, false), {0, 0, 0, 0.01, 0.02, 0.03}, 1e-9);
  // The cylinder of radius 5 moved by 50 runs from 45 to 55 in x and from -5 to 5 in y, so the box
  // shows that the component's placement was applied.
  ExpectBox(Children[1]->GetBox(false, false), {0.045, -0.005, 0, 0.055, 0.005, 0.01}, 1e-9);

  SaveAs(Asm, "pair.sldasm");
  EXPECT_TRUE(FileExists(File("Alpha.sldprt")));
  EXPECT_TRUE(FileExists(File("Beta_2.sldprt")));
  Sw()->CloseDoc("pair.sldasm");
  int Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("pair.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  const auto Reopened = Again->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
  ASSERT_EQ(Reopened.size(), 2u);
  // The reopened component must have found its part document again. Index 1 is the cylinder as
  // before, so the order of the components is kept by the file as well.
  ASSERT_TRUE(Reopened[1]->GetModelDoc());
  ExpectBox(Reopened[1]->GetBox(false, false), {0.045, -0.005, 0, 0.055, 0.005, 0.01}, 1e-9);
}

namespace
{

/// The STEP files of the fuzz corpus kept for the kernel's crashes on damaged files.
std::vector<std::string> DamagedStepFiles()
{
  // The corpus is found from the path the compiler was given for this source, which must contain
  // the directory searched for, with forward slashes.
  const std::string Here = __FILE__;
  const std::filesystem::path Corpus =
      Here.substr(0, Here.rfind("/tests/platform/cad/")) + "/fuzz/corpus/step_import";
  std::vector<std::string> Files;
  // Finding the prefix at position 0 is a test for "starts with"; other corpus entries are passed
  // over.
  for (const auto& Entry : std::filesystem::directory_iterator(Corpus))
    if (Entry.path().filename().string().rfind("regression-", 0) == 0)
      Files.push_back(Entry.path().string());
  // A directory is listed in no fixed order. Sorting makes front(), which a later test uses, the
  // same file on each run.
  std::sort(Files.begin(), Files.end());
  return Files;
}

} // namespace

TEST_F(SwStepImportTest, AFileThatTripsTheKernelIsRefusedAndTheProgramReadsOn)
{
  const std::vector<std::string> Damaged = DamagedStepFiles();
  // Without this an empty corpus would pass, as the loop would check nothing.
  ASSERT_FALSE(Damaged.empty());
  for (const std::string& Source : Damaged)
  {
    SCOPED_TRACE(Source);
    // The extension is added because a load refuses other file types by name before the content
    // matters.
    const std::string Copy = File(std::filesystem::path(Source).filename().string() + ".step");
    ASSERT_TRUE(CopyFile(Source, Copy, false));
    int Errors = -1;
    EXPECT_FALSE(Load(Copy, Errors));
    EXPECT_EQ(Errors, swFileLoadError_GenericError);
    EXPECT_EQ(Sw()->LastLoadError, Copy + ": the reader failed on it");
    // The same text stored in a part document.
    TSimSwImported Imported;
    // The same bytes go through the reader for stored shapes, which must refuse them likewise but
    // names the stored text, not a file, in its message.
    ASSERT_TRUE(ReadFileBytes(Source, Imported.Step));
    std::string Error;
    EXPECT_FALSE(SimSwReadImported(Imported, Error));
    EXPECT_EQ(Error, "the imported shapes' STEP text: the reader failed on it");
  }
  // A sound file read afterwards gives what a fresh process gives.
  BoardStep();
  int Errors = -1;
  const auto Doc = Load(File("board.step"), Errors);
  ASSERT_TRUE(Doc) << Sw()->LastLoadError;
  ExpectBoard(Doc);
}

TEST_F(SwStepImportTest, LongWritesAndReadsTellTheirProgressShortOnesNothing)
{
  // What the session hears: the caption at 0, the percents reached, then -1.
  std::vector<std::pair<std::string, int>> Told;
  // Set before BoardStep, because the messages of the export are checked as well as those of the
  // import.
  Sw()->OnProgress = [&](const std::string& aCaption, int aPercent)
  { Told.emplace_back(aCaption, aPercent); };
  // Every step counts as long here (no step is made slow: the limit is 0 s).
  Sw()->ProgressAfterSeconds = 0;
  BoardStep();
  int Errors = -1;
  ASSERT_TRUE(Load(File("board.step"), Errors)) << Sw()->LastLoadError;
  for (const std::string Caption : {"Writing STEP file board.step", "Reading STEP file board.step"})
  {
    SCOPED_TRACE(Caption);
    std::vector<int> Percents;
    for (const auto& [Said, Percent] : Told)
      if (Said == Caption)
        Percents.push_back(Percent);
    // The least sequence is 0, 100, -1; this also makes the index size() - 2 valid below.
    ASSERT_GE(Percents.size(), 3u);
    EXPECT_EQ(Percents.front(), 0);
    // The closing -1 is left out, since it would break the order: 0, 40, 100, -1 passes. Repeated
    // percents are allowed.
    EXPECT_TRUE(std::is_sorted(Percents.begin(), Percents.end() - 1));
    EXPECT_EQ(Percents[Percents.size() - 2], 100);
    EXPECT_EQ(Percents.back(), -1);
  }
  // With a limit no step of this size reaches, nothing is told.
  Told.clear();
  Sw()->ProgressAfterSeconds = 1e9;
  ASSERT_TRUE(Load(File("board.step"), Errors)) << Sw()->LastLoadError;
  EXPECT_TRUE(Told.empty());
}

TEST_F(SwStepImportTest, ASoundFileReadPastTheLimitIsCalledSlowNotBroken)
{
  BoardStep();
  {
    // A limit no reading can keep: the file is sound, only slow to read.
    const TEnvironmentScope Limit("VANTORI_STEP_READ_SECONDS", "0.001");
    int Errors = -1;
    EXPECT_FALSE(Load(File("board.step"), Errors));
    // The code is the same as for a damaged file; only the text tells a slow file from a broken
    // one.
    EXPECT_EQ(Errors, swFileLoadError_GenericError);
    EXPECT_EQ(Sw()->LastLoadError, File("board.step") +
                                       ": took longer than 0.001 s to read "
                                       "(VANTORI_STEP_READ_SECONDS gives more time)");
  }
  // With the usual limit the same file reads.
  int Errors = -1;
  const auto Doc = Load(File("board.step"), Errors);
  ASSERT_TRUE(Doc) << Sw()->LastLoadError;
  ExpectBoard(Doc);
}

TEST_F(SwStepImportTest, AFileReplacedOnceTheChildReadItGivesTheModelTheChildRead)
{
  // A cylinder (radius 5 mm, height 10 mm), replaced by another program as soon as the reader's
  // child has read it: by a 5 x 5 x 1 mm block, or by a file that trips the kernel. The model is
  // made of the bytes the child read.
  Message::DefaultMessenger()->ChangePrinters().Clear();
  STEPControl_Writer Cylinder;
  Cylinder.Transfer(BRepPrimAPI_MakeCylinder(5, 10).Shape(), STEPControl_AsIs);
  ASSERT_EQ(Cylinder.Write(File("cylinder.step").c_str()), IFSelect_RetDone);
  STEPControl_Writer Block;
  Block.Transfer(BRepPrimAPI_MakeBox(5, 5, 1).Shape(), STEPControl_AsIs);
  ASSERT_EQ(Block.Write(File("block.step").c_str()), IFSelect_RetDone);
  const std::string Replacements[] = {File("block.step"), DamagedStepFiles().front()};
  for (const std::string& Replacement : Replacements)
  {
    SCOPED_TRACE(Replacement);
    // Overwriting is allowed because the second round finds model.step as the first round's
    // replacement left it.
    ASSERT_TRUE(CopyFile(File("cylinder.step"), File("model.step"), false));
    int Replaced = 0;
    Sw()->OnStepReadInChild = [&](const std::string& aFile)
    {
      EXPECT_TRUE(CopyFile(Replacement, aFile, false));
      ++Replaced;
    };
    int Errors = -1;
    const auto Doc = Load(File("model.step"), Errors);
    // Taken off before any ASSERT can leave the test: the lambda refers to locals of this loop
    // round and must not outlive them.
    Sw()->OnStepReadInChild = nullptr;
    // Proves that the swap took place; without it the box check would pass on a file nobody had
    // replaced.
    EXPECT_EQ(Replaced, 1);
    ASSERT_TRUE(Doc) << Sw()->LastLoadError;
    EXPECT_EQ(Errors, 0);
    const auto Bodies = BodiesOf(Doc);
    ASSERT_EQ(Bodies.size(), 1u);
    // The cylinder reaches from -5 to 5 mm and is 10 mm high. The block would give 0 to 5 mm and a
    // height of 1 mm, so the two cannot be confused.
    ExpectBox(Bodies[0]->GetBodyBox(), {-0.005, -0.005, 0, 0.005, 0.005, 0.01}, 1e-9);
    Sw()->CloseDoc(Doc->GetTitle());
  }
}

// The substitute CAD program's session: connecting, documents opened, activated, closed, made
// from templates and saved, configurations, and the fault hook and call log.
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwSimFixture.h"

// Runs the simulated CAD application through its session calls and checks return values, error
// codes and resulting state together. Tests reach the application through Sw() or a TSldWorks
// wrapper, make or save documents under the fixture's folder, and then look at the document list,
// the active document or the call log. Many steps depend on what earlier ones left open, saved or
// active, so the order of statements inside a test is part of what it checks.
class SwSessionTest : public TSwSimTest
{
};

// The order carries the test: a running-only connection must fail while nothing runs, then succeed
// once the ordinary Connect has started an instance, and hand back that same instance.
TEST_F(SwSessionTest, ConnectingReachesTheRunningInstanceOrFails)
{
  TSldWorks Only;
  Only.ConnectKind = ckRunningOnly;
  EXPECT_THROW(Only.Connect(), ESwError);
  TSldWorks Wrapper;
  Wrapper.Connect();
  const auto App = Wrapper.GetSldWorks();
  ASSERT_TRUE(App);
  EXPECT_EQ(App, std::static_pointer_cast<ISldWorks>(Server->Running));
  EXPECT_EQ(App->RevisionNumber(), "22.1.0");
  Only.Connect();
  EXPECT_EQ(Only.GetSldWorks(), App);

  // A remote machine is reachable only after it has been registered with the server. It is
  // registered as "cad-pc" and asked for as "CAD-PC", so the lookup ignores case, and the
  // different revision proves that the local instance did not answer.
  TSldWorks Remote;
  Remote.RemoteMachineName = "CAD-PC";
  EXPECT_THROW(Remote.Connect(), ESwError);
  Server->AddRemote("cad-pc")->Revision = "23.0.0";
  Remote.Connect();
  EXPECT_EQ(Remote.GetSldWorks()->RevisionNumber(), "23.0.0");

  // Connecting still succeeds in this mode, but only the default interface is there; callers must
  // expect a null GetSldWorks after a Connect that did not throw.
  Server->InterfaceNotSupported = true;
  Wrapper.Connect();
  EXPECT_TRUE(Wrapper.DefaultInterface());
  EXPECT_FALSE(Wrapper.GetSldWorks());

  // With no server installed, even a wrapper that connected before gets an exception from Connect.
  ExchangeSwServer(nullptr);
  EXPECT_THROW(Wrapper.Connect(), ESwError);
}

TEST_F(SwSessionTest, ExitAppDropsDocumentsAndLaterCallsRaise)
{
  // App keeps the object alive past ExitApp, so the later calls reach an exited application rather
  // than a destroyed one.
  const auto App = Sw();
  ASSERT_TRUE(NewPart());
  App->ExitApp();
  EXPECT_TRUE(App->Documents.empty());
  EXPECT_THROW(App->RevisionNumber(), ESwError);
  // A later connection starts a new instance.
  TSldWorks Wrapper;
  Wrapper.Connect();
  // App is still held, so the new instance cannot reuse its address and the comparison is
  // meaningful.
  EXPECT_NE(Wrapper.GetSldWorks(), std::static_pointer_cast<ISldWorks>(App));
}

TEST_F(SwSessionTest, NewDocumentsTakeTitlesInTurnAndTemplatesFromThePreferences)
{
  // Parts and assemblies are numbered separately: the assembly made in between does not use up a
  // part number, so the second part is Part2.
  const auto P1 = NewPart();
  const auto A1 = NewAssembly();
  const auto P2 = std::dynamic_pointer_cast<IModelDoc2>(Sw()->INewPart());
  ASSERT_TRUE(P1 && A1 && P2);
  EXPECT_EQ(P1->GetTitle(), "Part1");
  EXPECT_EQ(A1->GetTitle(), "Assem1");
  EXPECT_EQ(P2->GetTitle(), "Part2");
  EXPECT_EQ(A1->GetType(), swDocASSEMBLY);
  EXPECT_EQ(Sw()->IActiveDoc2(), P2);
  // A new part already counts three features before anything is drawn; positions in a saved
  // feature list start after them.
  EXPECT_EQ(P1->GetFeatureCount(), 3);
  EXPECT_FALSE(Sw()->INewDocument2(File("missing.prtdot"), 0, 100, 100));
  // With preference 97 on, a new part opens with an active sketch.
  Sw()->SetUserPreferenceToggle(swSketchCreateSketchOnNewPart, true);
  // The preference is read when a part is made, so P1, made before it was switched on, stays
  // without an active sketch.
  const auto P3 = NewPart();
  EXPECT_TRUE(P3->SketchManager()->ActiveSketch());
  EXPECT_FALSE(P1->SketchManager()->ActiveSketch());
}

TEST_F(SwSessionTest, OpenCodes)
{
  // This part stays open under the title part.sldprt for all the cases below; the "already open"
  // and "same title open" cases rely on it.
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 1, 1);
  B.Extrude(0.001);
  SaveAs(B.Doc, "part.sldprt");
  std::string Text;
  ASSERT_TRUE(ReadFileBytes(File("part.sldprt"), Text));
  // The search text must match the writer's spacing exactly; the assertion stops the test if the
  // format changes, before a wrong splice is made.
  const size_t At = Text.find("\"needsRebuild\": false");
  ASSERT_NE(At, std::string::npos);
  ASSERT_TRUE(WriteFileAtomically(
      File("stale.sldprt"), Text.substr(0, At) + "\"needsRebuild\": true" +
                                Text.substr(At + std::string("\"needsRebuild\": false").size())));
  ASSERT_TRUE(WriteFileAtomically(File("broken.sldprt"), "{"));
  ForceDirectories(Folder + "/other");
  ASSERT_TRUE(WriteFileAtomically(Folder + "/other/part.sldprt", Text));
  struct TCase
  {
    const char* Name;
    std::string File;
    int Type, Errors, Warnings;
    bool Document;
  };
  // Order matters: the second case opens stale.sldprt and nothing closes it, so the last two cases
  // show that a wrong type is refused even for a file already loaded, with no already-open
  // warning.
  const TCase Cases[] = {
      {"already open", File("PART.sldprt"), swDocPART, 0, swFileLoadWarning_AlreadyOpen, true},
      {"needs rebuild", File("stale.sldprt"), swDocPART, 0, swFileLoadWarning_NeedsRegen, true},
      {"missing", File("none.sldprt"), swDocPART, swFileNotFoundError, 0, false},
      {"unreadable", File("broken.sldprt"), swDocPART, swFileLoadError_GenericError, 0, false},
      {"same title open", Folder + "/other/part.sldprt", swDocPART, swFileWithSameTitleAlreadyOpen,
       0, false},
      {"type 0", File("stale.sldprt"), swDocNONE, swInvalidFileTypeError, 0, false},
      {"type that does not fit", File("stale.sldprt"), swDocASSEMBLY, swInvalidFileTypeError, 0,
       false},
  };
  for (const TCase& C : Cases)
  {
    // Starting from -1 makes an expected 0 prove that OpenDoc6 wrote the value itself.
    int Errors = -1, Warnings = -1;
    const auto Doc = Sw()->OpenDoc6(C.File, C.Type, swOpenDocOptions_Silent, "", Errors, Warnings);
    EXPECT_EQ(Doc != nullptr, C.Document) << C.Name;
    EXPECT_EQ(Errors, C.Errors) << C.Name;
    EXPECT_EQ(Warnings, C.Warnings) << C.Name;
  }
}

TEST_F(SwSessionTest, ActivateAndCloseByNameInAnyCase)
{
  const auto P = NewPart();
  SaveAs(P, "Board.SLDPRT");
  const auto A = NewAssembly();
  EXPECT_EQ(Sw()->IActiveDoc2(), A);
  int Errors = 0;
  EXPECT_EQ(Sw()->IActivateDoc3("board.sldprt", true, Errors), P);
  EXPECT_EQ(Sw()->IActiveDoc2(), P);
  // An unknown name gives null and must leave the active document alone, just as closing an
  // unknown name below removes nothing.
  EXPECT_FALSE(Sw()->IActivateDoc3("nothing.sldprt", true, Errors));
  EXPECT_EQ(Sw()->IActiveDoc2(), P);
  Sw()->CloseDoc("nothing.sldprt");
  EXPECT_EQ(Sw()->Documents.size(), 2u);
  // The part is the active document here, so closing it must pass activity to the assembly that
  // remains.
  Sw()->CloseDoc("BOARD.sldprt");
  EXPECT_EQ(Sw()->Documents.size(), 1u);
  EXPECT_EQ(Sw()->IActiveDoc2(), A);
  // The assembly was never saved, so it is found by its bare title without an extension.
  Sw()->CloseDoc("assem1");
  EXPECT_TRUE(Sw()->Documents.empty());
  EXPECT_FALSE(Sw()->IActiveDoc2());
}

TEST_F(SwSessionTest, ALoadedDocumentIsFoundByItsFileAfterSavesUnderNewNamesAndCloses)
{
  const auto Found = [&](const std::string& aName)
  {
    // Turns the lookup into a title, or "none" when no loaded document has that file.
    const auto D = Sw()->FindLoaded(File(aName));
    return D ? D->GetTitle() : std::string("none");
  };
  const auto P = NewPart();
  const auto Q = NewPart();
  EXPECT_EQ(Found("a.sldprt"), "none") << "nothing saved yet";
  SaveAs(P, "a.sldprt");
  EXPECT_EQ(Found("A.SLDPRT"), "a.sldprt") << "any case";
  SaveAs(P, "b.sldprt");
  EXPECT_EQ(Found("a.sldprt"), "none") << "the file it left";
  EXPECT_EQ(Found("b.sldprt"), "b.sldprt");
  SaveAs(Q, "a.sldprt");
  EXPECT_EQ(Found("a.sldprt"), "a.sldprt") << "another document took the file it left";
  // Titles follow file names, so only comparing the object tells Q from P, which had this file
  // earlier.
  EXPECT_EQ(Sw()->FindLoaded(File("a.sldprt")), Q);
  const auto R = NewPart();
  SaveAs(R, "c.sldprt");
  EXPECT_EQ(Sw()->FindLoaded(File("C.sldprt")), R) << "a document added after a question";
  // P was made first, so its removal shifts Q and R in the document order; both must still be
  // found by their files.
  Sw()->CloseDoc("b.sldprt");
  EXPECT_EQ(Found("b.sldprt"), "none") << "closed";
  EXPECT_EQ(Sw()->FindLoaded(File("c.sldprt")), R) << "the documents after it moved";
  EXPECT_EQ(Sw()->FindLoaded(File("a.sldprt")), Q);
}

TEST_F(SwSessionTest, SaveCodes)
{
  const auto P = NewPart();
  int Errors = 0, Warnings = 0;
  // A document that has never been saved has no file name for Save3 to use.
  EXPECT_FALSE(P->Save3(1, Errors, Warnings));
  EXPECT_EQ(Errors, swFileNameEmpty);
  EXPECT_FALSE(P->SaveAs4(File("part.sldasm"), 0, 1, Errors, Warnings));
  EXPECT_EQ(Errors, swFileSaveAsInvalidFileExtension);
  EXPECT_FALSE(P->SaveAs4(Folder + "/missing/part.sldprt", 0, 1, Errors, Warnings));
  EXPECT_EQ(Errors, swGenericSaveError);
  // The failed saves must not rename the document.
  EXPECT_EQ(P->GetTitle(), "Part1");
  ASSERT_TRUE(P->SaveAs4(File("part.sldprt"), 0, 1, Errors, Warnings));
  EXPECT_EQ(P->GetTitle(), "part.sldprt");
  EXPECT_FALSE(P->GetSaveFlag());
  // Changing summary information counts as a modification, and the next successful save clears the
  // flag again.
  P->SetSummaryInfo(0, "PCB Assembly");
  EXPECT_TRUE(P->GetSaveFlag());
  EXPECT_TRUE(P->Save3(1, Errors, Warnings));
  EXPECT_EQ(Errors, 0);
  EXPECT_FALSE(P->GetSaveFlag());
}

TEST_F(SwSessionTest, Configurations)
{
  const auto P = NewPart();
  EXPECT_EQ(P->GetConfigurationNames(), (TSwStrings{"Default"}));
  // Adding a configuration also makes it the active one.
  ASSERT_TRUE(P->AddConfiguration2("PcbOnly", "PCB Only", "View", true, true, true, true, 0));
  EXPECT_FALSE(P->AddConfiguration2("pcbonly", "", "", false, false, false, false, 0));
  EXPECT_EQ(P->GetActiveConfiguration()->GetName(), "PcbOnly");
  // The active configuration cannot be deleted; another has to be shown first, as the next lines
  // do.
  EXPECT_FALSE(P->DeleteConfiguration2("PcbOnly"));
  EXPECT_TRUE(P->ShowConfiguration2("DEFAULT"));
  EXPECT_TRUE(P->DeleteConfiguration2("PcbOnly"));
  EXPECT_EQ(P->GetConfigurationCount(), 1);
  EXPECT_FALSE(P->ShowConfiguration2("PcbOnly"));
}

TEST_F(SwSessionTest, FaultHookFailsTheKthUseAndTheLogRecordsCalls)
{
  const auto App = Sw();
  const auto P = NewPart();
  int Errors = 0, Warnings = 0;
  // Uses are counted from arming: the first save passes, the second fails with the given code, and
  // the third passes because the fault fires once.
  App->CallLog.Arm("IModelDoc2.SaveAs4", 2, sfCode, swFileSaveAsInvalidFileExtension);
  EXPECT_TRUE(P->SaveAs4(File("a.sldprt"), 0, 1, Errors, Warnings));
  EXPECT_FALSE(P->SaveAs4(File("b.sldprt"), 0, 1, Errors, Warnings));
  EXPECT_EQ(Errors, swFileSaveAsInvalidFileExtension);
  EXPECT_TRUE(P->SaveAs4(File("c.sldprt"), 0, 1, Errors, Warnings));
  App->CallLog.Arm("ISldWorks.RevisionNumber", 1, sfException);
  EXPECT_THROW(App->RevisionNumber(), ESwError);
  EXPECT_EQ(App->RevisionNumber(), "22.1.0");
  // The last argument keeps the fault firing on later uses, so both CreateLine calls come back
  // empty until Disarm.
  App->CallLog.Arm("ISketchManager.CreateLine", 1, sfEmpty, 0, true);
  TSwPartBuilder B(P);
  B.SketchOn("Front Plane");
  EXPECT_FALSE(B.Sketches->CreateLine(0, 0, 0, 1, 1, 0));
  EXPECT_FALSE(B.Sketches->CreateLine(0, 0, 0, 1, 1, 0));
  App->CallLog.Disarm();
  EXPECT_TRUE(B.Sketches->CreateLine(0, 0, 0, 1, 1, 0));
  // Failed uses are logged too: two refused lines and one drawn make three.
  EXPECT_EQ(App->CallLog.Count("ISketchManager.CreateLine"), 3);
  EXPECT_EQ(App->CallLog.Count("IModelDoc2.SaveAs4"), 3);
}

// The host program runs with the call log off: every kind of armed fault still fires, at the
// same use, and nothing is logged.
TEST_F(SwSessionTest, FaultHookFiresWithTheLogOff)
{
  const auto App = Sw();
  App->CallLog.Logging = false;
  // Clearing here lets the empty log at the end speak only for calls made with logging off.
  App->CallLog.ClearLog();
  const auto P = NewPart();
  int Errors = 0, Warnings = 0;
  App->CallLog.Arm("IModelDoc2.SaveAs4", 2, sfCode, swFileSaveAsInvalidFileExtension);
  EXPECT_TRUE(P->SaveAs4(File("a.sldprt"), 0, 1, Errors, Warnings));
  EXPECT_FALSE(P->SaveAs4(File("b.sldprt"), 0, 1, Errors, Warnings));
  EXPECT_EQ(Errors, swFileSaveAsInvalidFileExtension);
  // The injected failure must also leave no file behind, not just return a code.
  EXPECT_FALSE(FileExists(File("b.sldprt")));
  App->CallLog.Arm("ISldWorks.RevisionNumber", 1, sfException);
  EXPECT_THROW(App->RevisionNumber(), ESwError);
  EXPECT_EQ(App->RevisionNumber(), "22.1.0");
  App->CallLog.Arm("ISketchManager.CreateLine", 1, sfEmpty, 0, true);
  TSwPartBuilder B(P);
  B.SketchOn("Front Plane");
  EXPECT_FALSE(B.Sketches->CreateLine(0, 0, 0, 1, 1, 0));
  EXPECT_FALSE(B.Sketches->CreateLine(0, 0, 0, 1, 1, 0));
  // A refused CreateLine adds nothing to the sketch, although the sketch itself is open.
  EXPECT_TRUE(B.Sketches->ActiveSketch()->GetSketchSegments().empty());
  App->CallLog.Disarm();
  EXPECT_TRUE(B.Sketches->CreateLine(0, 0, 0, 1, 1, 0));
  EXPECT_TRUE(App->CallLog.Log().empty());
}

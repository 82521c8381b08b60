// Tests of the SolidWorks link's document operations.
#include "platform/cad/sim/SimSwModel.h"
#include "platform/win/Files.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/swbuilder/LinkFixture.h"

namespace
{

// Drives the link's document operations (open, save, create, find the PCB's assembly, close)
// against simulated SolidWorks and checks the returned documents and the wording of the report
// rows. SetUp connects and empties both report lists, and each test gets a temporary folder of its
// own. Tests put files there through Saved, call Link, then compare whole lists or just the last
// row. Failures come either from real conditions, such as a missing file, or from arming CallLog
// before the call so that a named SolidWorks call fails.
class DocOperationsTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    Folder = CreateUniqueTempDir("vantori-link-");
    // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
    ASSERT_TRUE(Link->ConnectToSolidWorks());
    // Several tests compare a whole list, so rows left by connecting must not stay in it.
    Link->FErrorReportList->Clear();
    Link->FStatusReportList->Clear();
  }
  void TearDown() override
  {
    // Undoes SetUp in reverse: the session ends before the folder holding its documents is
    // deleted, and the base class goes last.
    Link->EndSwSession();
    DeleteTree(Folder);
    TLinkTest::TearDown();
  }
  // Expected rows are built with this same function, so the path is spelt exactly as it was passed
  // to the link.
  std::string File(const std::string& aName) const { return Folder + "/" + aName; }
  // Any type other than swDocPART gets the assembly template. The document is still open on
  // return, so a test that wants it read from disk must call CloseDoc first.
  std::shared_ptr<IModelDoc2> Saved(int aType, const std::string& aName)
  {
    auto Doc = Sw()->INewDocument2(
        Sw()->GetUserPreferenceStringValue(aType == swDocPART ? swDefaultTemplatePart
                                                              : swDefaultTemplateAssembly),
        0, 100, 100);
    int Errors = 0, Warnings = 0;
    // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(Doc->SaveAs4(File(aName), 0, 1, Errors, Warnings));
    return Doc;
  }
  // Copied to a vector so that one comparison covers the number, order and text of the rows.
  std::vector<std::string> Lines(const TStringList& aList) const
  {
    return std::vector<std::string>(aList.begin(), aList.end());
  }

  std::string Folder;
};

TEST_F(DocOperationsTest, OpenFailuresAndWarningsBecomeReportLines)
{
  std::shared_ptr<IModelDoc2> Doc;
  Link->SwOpen(File("Missing.sldprt"), swDocPART, Doc);
  EXPECT_FALSE(Doc);
  EXPECT_EQ(Lines(*Link->FErrorReportList),
            (std::vector<std::string>{"Sw Open Error: File Not Found Error; Filename " +
                                      File("Missing.sldprt")}));

  // A document that needs a rebuild is rebuilt on opening.
  auto Part = Saved(swDocPART, "Board.sldprt");
  // The flag is set on the simulated model and saved with it. The document is then closed, so that
  // SwOpen has to load the file and meet the warning.
  std::dynamic_pointer_cast<TSimSwModel>(Part)->NeedsRebuild = true;
  int Errors = 0, Warnings = 0;
  ASSERT_TRUE(Part->Save3(1, Errors, Warnings));
  Sw()->CloseDoc("Board.sldprt");
  Link->SwOpen(File("Board.sldprt"), swDocPART, Doc);
  ASSERT_TRUE(Doc);
  // The status list has not been cleared since SetUp, so this also shows that the failed open
  // above wrote no status row.
  EXPECT_EQ(Lines(*Link->FStatusReportList),
            (std::vector<std::string>{"Sw Open Warning : Needs Regen Warn; Filename " +
                                          File("Board.sldprt"),
                                      "Rebuild invoked"}));
  EXPECT_FALSE(std::dynamic_pointer_cast<TSimSwModel>(Doc)->NeedsRebuild);

  // Two bits have no text of their own.
  Link->FErrorReportList->Clear();
  // Code 3 is bits 1 and 2 together. No single name matches it, so the place between "Error:" and
  // the semicolon stays empty.
  Sw()->CallLog.Arm("ISldWorks.OpenDoc6", 1, sfCode, 3);
  Link->SwOpen(File("Board.sldprt"), swDocPART, Doc);
  EXPECT_EQ(Lines(*Link->FErrorReportList),
            (std::vector<std::string>{"Sw Open Error: ; Filename " + File("Board.sldprt")}));

  // A broken file's row says where the reader found the fault, after the code's name; the next
  // failure has only its own reason.
  Link->FErrorReportList->Clear();
  // The text stops in the middle of a key, so the file exists but cannot be parsed.
  ASSERT_TRUE(
      WriteFileAtomically(File("Cut.sldprt"), "{\"format\": \"vantori-cad-document\", \"fea"));
  Link->SwOpen(File("Cut.sldprt"), swDocPART, Doc);
  EXPECT_FALSE(Doc);
  Link->SwOpen(File("Missing.sldprt"), swDocPART, Doc);
  ASSERT_EQ(Link->FErrorReportList->Count(), 2);
  // Only the two ends of the row are compared; the parser's own wording stands between them.
  EXPECT_TRUE(Link->FErrorReportList->Strings(0).starts_with(
      "Sw Open Error: Generic Error: " + File("Cut.sldprt") + ": $: not a JSON document ("))
      << Link->FErrorReportList->Text();
  EXPECT_TRUE(Link->FErrorReportList->Strings(0).ends_with("; Filename " + File("Cut.sldprt")));
  EXPECT_EQ(Link->FErrorReportList->Strings(1),
            "Sw Open Error: File Not Found Error; Filename " + File("Missing.sldprt"));
}

TEST_F(DocOperationsTest, ExtensionsComparedExactlyForOpenExtButNotInFolder)
{
  Saved(swDocASSEMBLY, "BOARD.SLDASM");
  Sw()->CloseDoc("BOARD.SLDASM");
  std::shared_ptr<IModelDoc2> Doc;
  Link->SwOpenExt(File("BOARD.SLDASM"), Doc);
  EXPECT_FALSE(Doc);
  EXPECT_EQ(Lines(*Link->FErrorReportList),
            (std::vector<std::string>{"Sw Open Error: InvalidFileTypeError; Filename " +
                                      File("BOARD.SLDASM")}));
  // The same path now opens, so the refusal above came from the letter case of the extension and
  // not from the file.
  Link->OpenSwFileInFolder(File("BOARD.SLDASM"), Doc);
  ASSERT_TRUE(Doc);
  EXPECT_EQ(Doc->GetType(), swDocASSEMBLY);
  // Doc still holds the assembly from the call before, so this also checks that a failed open
  // empties it.
  Link->OpenSwFileInFolder(File("None.sldasm"), Doc);
  EXPECT_FALSE(Doc);
  EXPECT_EQ(Link->FErrorReportList->Last(),
            "Could not open " + File("None.sldasm") + ", the file does not exist");
}

TEST_F(DocOperationsTest, SaveFailuresAndTheNewAssemblyWithoutTemplate)
{
  auto Part = Saved(swDocPART, "Board.sldprt");
  // The writer's reason follows the code's name.
  EXPECT_FALSE(Link->SwSaveAs(Part, File("None/Other.sldprt")));
  // Code 1 gives the same name as the missing folder did, but has no reason to add. The second row
  // would show it if the first reason were carried over.
  Sw()->CallLog.Arm("IModelDoc2.SaveAs4", 1, sfCode, 1);
  EXPECT_FALSE(Link->SwSaveAs(Part, File("Other.sldprt")));
  EXPECT_EQ(Lines(*Link->FErrorReportList),
            (std::vector<std::string>{
                "Sw Save As Error : Generic Save Error: no folder | " + File("None/Other.sldprt"),
                "Sw Save As Error : Generic Save Error | " + File("Other.sldprt")}));
  // An armed failure is used up by one call, so the same save now succeeds.
  EXPECT_TRUE(Link->SwSaveAs(Part, File("Other.sldprt")));
  EXPECT_TRUE(Link->SwSave(Part));
  Sw()->CallLog.Arm("IModelDoc2.Save3", 1, sfCode, 4);
  EXPECT_FALSE(Link->SwSave(Part));
  EXPECT_EQ(Link->FErrorReportList->Last(), "File Name Empty");

  std::string Text = "kept";
  // The flag chooses the set of names: code 4 is "Rebuild Error" here, while the failed Save3
  // above reported 4 as "File Name Empty".
  TToSw::GetSaveErrorText(4, false, Text);
  EXPECT_EQ(Text, "Rebuild Error");
  TToSw::GetSaveErrorText(3, true, Text);
  EXPECT_EQ(Text, "Unknown Error");
  Text = "kept";
  // An unknown load code leaves the caller's string alone, whereas an unknown save code overwrites
  // it with "Unknown Error".
  TToSw::GetLoadErrorText(3, Text);
  EXPECT_EQ(Text, "kept");

  Link->FErrorReportList->Clear();
  // An empty preference and a path to a file that does not exist are separate cases, each with its
  // own message, and neither yields a document.
  Sw()->SetUserPreferenceStringValue(swDefaultTemplateAssembly, "");
  std::shared_ptr<IModelDoc2> Assembly;
  Link->SwNewAssembly(File("Product.sldasm"), Assembly);
  EXPECT_FALSE(Assembly);
  EXPECT_EQ(Lines(*Link->FErrorReportList),
            (std::vector<std::string>{"No assembly template is assigned. In SolidWorks go to "
                                      "Tools>Options>Default Templates and assign the Assembly "
                                      "template"}));
  Sw()->SetUserPreferenceStringValue(swDefaultTemplateAssembly, File("Gone.asmdot"));
  Link->SwNewAssembly(File("Product.sldasm"), Assembly);
  EXPECT_FALSE(Assembly);
  EXPECT_EQ(Link->FErrorReportList->Last(),
            "The assigned assembly template does not exist. In SolidWorks go to "
            "Tools>Options>Default Templates and assign the Assembly template");

  UseTemplateFolder(*Sw(), ShippedTemplateFolder());
  Link->SwNewAssembly(File("Product.sldasm"), Assembly);
  ASSERT_TRUE(Assembly);
  // The new assembly is not only returned but also written under the given name.
  EXPECT_TRUE(FileExists(File("Product.sldasm")));
  std::shared_ptr<IModelDoc2> NewPart;
  Link->SwNewPart(NewPart);
  EXPECT_TRUE(NewPart);
}

TEST_F(DocOperationsTest, AssemblyOfThePcbUnderAnyCaseButNotAnotherActiveOne)
{
  Saved(swDocASSEMBLY, "Main.sldasm");
  auto Other = Saved(swDocASSEMBLY, "Other.sldasm");
  // Leaves Other.sldasm as the open assembly, so the link must not simply take the active
  // document.
  Sw()->CloseDoc("Main.sldasm");
  Link->FPcbAssemblyFileName = File("Main.sldasm");

  // Another assembly is active: the PCB's own file is opened.
  std::shared_ptr<IModelDoc2> Doc;
  Link->GetAssemblyDoc(false, Doc);
  ASSERT_TRUE(Doc);
  EXPECT_NE(Doc, Other);
  EXPECT_EQ(ExtractFileName(Doc->GetPathName()), "Main.sldasm");

  // Active under another letter case: taken as it is, without opening.
  Sw()->CallLog.ClearLog();
  Link->FPcbAssemblyFileName = File("MAIN.SLDASM");
  std::shared_ptr<IModelDoc2> Again;
  Link->GetAssemblyDoc(false, Again);
  EXPECT_EQ(Again, Doc);
  EXPECT_EQ(Sw()->CallLog.Count("ISldWorks.OpenDoc6"), 0);

  // Missing and the dialog cancelled.
  Link->FPcbAssemblyFileName = File("None.sldasm");
  // Again comes in holding the assembly found before and must come back empty.
  Link->GetAssemblyDoc(false, Again);
  EXPECT_FALSE(Again);
  EXPECT_EQ(Link->FStatusReportList->Last(), File("None.sldasm") + " does not exist");
  ASSERT_FALSE(Dialogs.Sim().Shown().empty());
  EXPECT_EQ(Dialogs.Sim().Shown().back().Caption, "Browse to Assembly");
}

TEST_F(DocOperationsTest, FeatureTreeSwitchesOffAndBackOn)
{
  auto Assembly = Saved(swDocASSEMBLY, "Main.sldasm");
  const auto Manager = Assembly->FeatureManager();
  const auto Doc = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly);
  // True means off: the tree and its window are disabled and the assembly's updating is suspended.
  // False restores all three.
  Link->EnableFeatureTreeUpdate(Assembly, Manager, true);
  EXPECT_FALSE(Manager->GetEnableFeatureTree());
  EXPECT_FALSE(Manager->GetEnableFeatureTreeWindow());
  EXPECT_TRUE(Doc->GetSuspendUpdate());
  Link->EnableFeatureTreeUpdate(Assembly, Manager, false);
  EXPECT_TRUE(Manager->GetEnableFeatureTree());
  EXPECT_TRUE(Manager->GetEnableFeatureTreeWindow());
  EXPECT_FALSE(Doc->GetSuspendUpdate());
  // The exception must not leave the method; it becomes a row that ends with the name of the
  // failed call.
  Sw()->CallLog.Arm("IFeatureManager.SetEnableFeatureTree", 1, sfException);
  Link->EnableFeatureTreeUpdate(Assembly, Manager, true);
  EXPECT_EQ(Link->FErrorReportList->Last(),
            "Exception disabling Feature Tree : IFeatureManager.SetEnableFeatureTree failed");

  TSwPartBuilder Part(Saved(swDocPART, "Board.sldprt"));
  EXPECT_TRUE(Link->SelectEntity(Part.Feature("Top Plane")));
  // A null entity gives false instead of a crash.
  EXPECT_FALSE(Link->SelectEntity(nullptr));
  Sw()->CallLog.Arm("ISldWorks.CloseDoc", 1, sfException);
  // An exception while closing is likewise caught and reported, with the path of the document.
  Link->CloseSwDoc(File("Board.sldprt"));
  EXPECT_EQ(Link->FErrorReportList->Last(), "Exception quiting PCB Part : " + File("Board.sldprt") +
                                                " | ISldWorks.CloseDoc failed");
}

} // namespace

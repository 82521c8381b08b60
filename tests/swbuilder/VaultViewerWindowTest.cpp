// The vault viewer's window: the project and document choices by double-click, its place and
// size, the login dialog's masked password, and the operations offered beside the login.
#include "swbuilder/VaultViewer.h"
#include "tests/swbuilder/VaultFixture.h"

namespace
{

class VaultViewerWindowTest : public TVaultLinkTest
{
protected:
  void SetUp() override
  {
    TVaultLinkTest::SetUp();
    Viewer = std::make_unique<TVaultViewer>();
    Viewer->SetReg(GlobalReg);
    ASSERT_TRUE(Viewer->PdmwLogin(false));
  }
  void TearDown() override
  {
    Viewer.reset();
    TVaultLinkTest::TearDown();
  }
  void Act(const std::string& aAction) { Dialogs.Sim().Queue(TDialogAnswer::FormAction(aAction)); }
  /// The tree's nodes, one a line, indented by level.
  std::string Tree() const
  {
    std::string Text;
    std::function<void(const TTreeNode*)> Walk = [&](const TTreeNode* aNode)
    {
      Text += std::string(static_cast<size_t>(aNode->Level()) * 2, ' ') + aNode->Text + "\n";
      for (int i = 0; i < aNode->Count(); ++i)
        Walk(aNode->Item(i));
    };
    for (int i = 0; i < Viewer->TreeView1.Items.Count(); ++i)
      Walk(Viewer->TreeView1.Items.Item(i));
    return Text;
  }

  std::unique_ptr<TVaultViewer> Viewer;
};

TEST_F(VaultViewerWindowTest, AProjectIsChosenByDoubleClickAtAnyDepth)
{
  Store->AddProject("A", "", "");
  Store->AddProject("A1", "A", "");
  Store->AddProject("A1x", "A1", "");
  Store->AddProject("B", "", "");
  Viewer->LoadProjectsinVault();
  // The top-level projects are each inserted first: the last made comes first.
  EXPECT_EQ(Tree(), "B\nA\n  A1\n    A1x\nBoards\n");
  Act("DoubleClick TreeView1 > A > A1");
  EXPECT_EQ(Viewer->ShowModal(), mrOk);
  EXPECT_EQ(Viewer->SelectedPartName(), "A1");
}

TEST_F(VaultViewerWindowTest, TensOfThousandsOfTopLevelProjectsAreAllListedLastMadeFirst)
{
  // A vault whose projects lost their parent lists each at the top: every one is offered, the
  // last made first as with a few, and each keeps its sub-projects.
  constexpr int cProjects = 30000;
  for (int i = 1; i <= cProjects; ++i)
    Store->AddProject("P" + std::to_string(i), "", "");
  Store->AddProject("P7 below", "P7", "");
  Viewer->LoadProjectsinVault();
  const TTreeNodes& Items = Viewer->TreeView1.Items;
  ASSERT_EQ(Items.Count(), cProjects + 1);
  int Misplaced = 0;
  for (int i = 0; i < cProjects; ++i)
    Misplaced += Items.Item(i)->Text != "P" + std::to_string(cProjects - i);
  EXPECT_EQ(Misplaced, 0);
  EXPECT_EQ(Items.Item(cProjects)->Text, "Boards");
  const TTreeNode* P7 = Items.Item(cProjects - 7);
  ASSERT_EQ(P7->Count(), 1);
  EXPECT_EQ(P7->Item(0)->Text, "P7 below");
  Act("DoubleClick TreeView1 > P7 > P7 below");
  EXPECT_EQ(Viewer->ShowModal(), mrOk);
  EXPECT_EQ(Viewer->SelectedPartName(), "P7 below");
}

TEST_F(VaultViewerWindowTest, ADocumentIsChosenWithItsOnlyConfiguration)
{
  CheckIn("Two.sldprt", "2", {"Default", "Rev2"});
  CheckIn("One.sldprt", "1", {"Default"});
  Viewer->SetViewingDocs(true);
  Viewer->DisplayPartsFromProject(Viewer->GetProjectByName("Boards"));
  // A configuration node does nothing; a document of two asks for one and the window stays.
  Act("DoubleClick TreeView1 > Boards > One.sldprt > Default");
  Act("DoubleClick TreeView1 > Boards > Two.sldprt");
  Dialogs.Sim().QueueButton(mrOk);
  Act("DoubleClick TreeView1 > Boards > One.sldprt");
  EXPECT_EQ(Viewer->ShowModal(), mrOk);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Select a configuration"});
  EXPECT_EQ(Viewer->SelectedPartName(), "One.sldprt");
  EXPECT_EQ(Viewer->SelectedConfig(), "Default");
  EXPECT_EQ(Dialogs.Sim().Pending(), 0u);
}

TEST_F(VaultViewerWindowTest, PlaceAndSizeComeBackAfterTheViewerIsFreed)
{
  Viewer->ShowModal();
  Viewer->Left = 140;
  Viewer->Top = 90;
  Viewer->Width = 420;
  Viewer->Height = 500;
  Viewer.reset();
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("VaultViewerWidth"), 420);
  Viewer = std::make_unique<TVaultViewer>();
  Viewer->SetReg(GlobalReg);
  EXPECT_EQ(Viewer->Width, 355);
  Viewer->ShowModal();
  EXPECT_EQ(std::vector<int>({Viewer->Left, Viewer->Top, Viewer->Width, Viewer->Height}),
            std::vector<int>({140, 90, 420, 500}));
}

TEST_F(VaultViewerWindowTest, TheLoginDialogShowsThePasswordMasked)
{
  GlobalReg->SetBooleanInRegistry("RememberPassword", false);
  Act("Set PasswordEdit = pw");
  Act("Show");
  Act("Click OK");
  EXPECT_TRUE(Viewer->PdmwLogin(false));
  ASSERT_EQ(Dialogs.Sim().Views().size(), 1u);
  const std::string View = Dialogs.Sim().Views()[0];
  EXPECT_NE(View.find("PDMWorks Login"), std::string::npos) << View;
  EXPECT_NE(View.find("= **"), std::string::npos) << View;
  EXPECT_EQ(View.find("= pw"), std::string::npos) << View;
  EXPECT_NE(View.find("= SRV"), std::string::npos) << View;
  EXPECT_NE(View.find("= ann"), std::string::npos) << View;
}

TEST_F(VaultViewerWindowTest, UsersAdministratorsAndProperties)
{
  Store->SetProperty("Company", "Tessarynth");
  Store->SetProperty("Site", "North");
  Viewer->GetUsers();
  EXPECT_EQ(Viewer->Users().Text(), "ann\r\nbob\r\n");
  EXPECT_TRUE(Viewer->AdminCheck("ANN"));
  EXPECT_FALSE(Viewer->AdminCheck("bob"));
  EXPECT_FALSE(Viewer->AdminCheck("nobody"));
  Viewer->GetAdminProperties();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Company Tessarynth", "Site North"}));
}

TEST_F(VaultViewerWindowTest, WriteAccessGoesToTheListedUsersNamedInTheInputBox)
{
  Store->SetUser("alice", "pw3", false);
  // The names typed are checked against Users: bob, though a user of the vault, is not in it.
  Viewer->Users().Add("ann");
  Viewer->Users().Add("alice");
  const auto Project = Viewer->GetProjectByName("Boards");
  ASSERT_TRUE(Project);
  Dialogs.Sim().QueueInput("bob,alice");
  EXPECT_TRUE(Viewer->GrantWriteAccess(Project));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"bob is not a user"});
  EXPECT_EQ(Store->AccessLevel("Boards", "alice"), 2);
  EXPECT_EQ(Store->AccessLevel("Boards", "bob"), 0);
  const TShownDialog& Input = Dialogs.Sim().Shown().front();
  EXPECT_EQ(Input.Kind, TShownDialog::dkInput);
  EXPECT_EQ(Input.Caption, "PDMWorks Tools");
  EXPECT_EQ(Input.Text, "Enter Users who will have write access [user1,user2,user3]");

  // Only unknown names, nothing typed, or the box cancelled: no grant.
  Dialogs.Sim().ClearRecord();
  for (const auto& Answer :
       {TDialogAnswer::Input("carl"), TDialogAnswer::Input(""), TDialogAnswer::Cancel()})
  {
    Dialogs.Sim().Queue(Answer);
    EXPECT_FALSE(Viewer->GrantWriteAccess(Project)) << Answer.Text;
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"carl is not a user"});

  // Blanks around a name and its case do not matter; the vault's spelling is granted.
  Dialogs.Sim().QueueInput(" ALICE ,");
  Store->AddProject("Other", "", "");
  EXPECT_TRUE(Viewer->GrantWriteAccess(Viewer->GetProjectByName("Other")));
  EXPECT_EQ(Store->AccessLevel("Other", "alice"), 2);
}

TEST_F(VaultViewerWindowTest, ACreatedProjectIsGivenOnlyWhenBothGrantsSucceed)
{
  Store->SetUser("alice", "pw3", false);
  Viewer->GetUsers();
  std::shared_ptr<IPDMWProject> Project;
  Dialogs.Sim().QueueInput("alice");
  EXPECT_TRUE(Viewer->CreateProject("ann", "New", Project, "made here"));
  ASSERT_TRUE(Project);
  EXPECT_EQ(Project->Name(), "New");
  EXPECT_EQ(Project->Parent(), "");
  EXPECT_EQ(Store->AccessLevel("New", "ann"), 2);
  EXPECT_EQ(Store->AccessLevel("New", "alice"), 2);

  // The input cancelled: no project given, though the vault made it and the creator may write.
  Dialogs.Sim().QueueCancel();
  EXPECT_FALSE(Viewer->CreateProject("ann", "Cancelled", Project, ""));
  EXPECT_FALSE(Project);
  EXPECT_EQ(Store->AccessLevel("Cancelled", "ann"), 2);

  // A login name the vault does not know: none, and nobody is asked for.
  Dialogs.Sim().ClearRecord();
  EXPECT_FALSE(Viewer->CreateProject("nobody", "Orphan", Project, ""));
  EXPECT_FALSE(Project);
  EXPECT_TRUE(Dialogs.Sim().Shown().empty());

  // A name the vault has already: refused.
  EXPECT_THROW(Viewer->CreateProject("ann", "Boards", Project, ""), EPDMWError);
  EXPECT_EQ(Dialogs.Sim().Pending(), 0u);
}

TEST_F(VaultViewerWindowTest, CopyPartsFromVaultLogsEachCopyAndRefusesADotDotName)
{
  CheckIn("A.sldprt", "a");
  CheckIn("B.sldasm", "b");
  CheckIn("..", "escape");
  ForceDirectories("C:\\Work");
  TStringList Log, Names;
  for (const char* Name : {"A.sldprt", "B.sldasm", "..", "Missing.sldprt"})
    Names.Add(Name);
  Viewer->CopyPartsFromVault("Boards", "C:\\Work\\", Log, Names);
  EXPECT_EQ(Log.Text(), "Copied from Vault C:\\Work\\A.sldprt\r\n"
                        "Copied from Vault C:\\Work\\B.sldasm\r\n");
  EXPECT_EQ(Bytes("C:\\Work\\B.sldasm"), "b");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Failed to copy to PDMWorks Folder C:\\Work\\.."});
  std::vector<std::string> Entries;
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder + "/c"))
    Entries.push_back(std::filesystem::relative(Entry.path(), Folder + "/c").string());
  std::sort(Entries.begin(), Entries.end());
  EXPECT_EQ(Entries, (std::vector<std::string>{"Work", "Work/A.sldprt", "Work/B.sldasm"}));
}

TEST_F(VaultViewerWindowTest, AllProjectsListSubProjectsUnderTheirParentAndTheRestAlone)
{
  Store->AddProject("Lib", "", "");
  Store->AddProject("Caps", "Lib", "");
  CheckIn("C1.sldprt", "c", {"Default"}, "Caps");
  CheckIn("B1.sldprt", "b", {"Default"});
  Viewer->LoadPartsFromAllProjectsInVault();
  EXPECT_EQ(Tree(), "Lib\n  Caps\n    C1.sldprt\n      Default\nBoards\n  B1.sldprt\n"
                    "    Default\n");
  Viewer->TreeView1.Items.Clear();
  Viewer->LoadPartsFromProjectInVault("boards");
  EXPECT_EQ(Tree(), "Boards\nLib\nCaps\n  C1.sldprt\n    Default\n");
}

} // namespace

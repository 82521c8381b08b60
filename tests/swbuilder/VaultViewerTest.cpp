// The vault viewer: its login with stored or asked credentials and what it keeps of them, the
// project look-up, and the tree of a project's documents and configurations.
#include "swbuilder/VaultViewer.h"

#include "tests/swbuilder/VaultFixture.h"

namespace
{

// Drives a vault viewer through scripted dialogs against the fixture's vault and settings store. A
// test arranges the store or vault, queues dialog actions, makes a viewer and logs in; only then
// does it look up projects and fill the tree. Viewers share nothing but the vault and GlobalReg,
// so what one login keeps is seen by the next viewer through that store. Results are flattened to
// text, so that one comparison covers content, order and nesting.
class VaultViewerTest : public TVaultLinkTest
{
protected:
  std::unique_ptr<TVaultViewer> MakeViewer()
  {
    auto Viewer = std::make_unique<TVaultViewer>();
    Viewer->SetReg(GlobalReg);
    return Viewer;
  }
  // Actions are only queued here and used up in order once a form opens, so they must come before
  // the call that shows it.
  void Act(const std::string& aAction) { Dialogs.Sim().Queue(TDialogAnswer::FormAction(aAction)); }
  /// The four stored login values, "server|user|remember|password".
  std::string Stored()
  {
    // A forgotten password leaves the last field empty, as in "SRV|bob|0|".
    return GlobalReg->GetStringFromRegistry("PdmWorksServer") + "|" +
           GlobalReg->GetStringFromRegistry("PdmWorksUsername") + "|" +
           (GlobalReg->GetBooleanFromRegistry("RememberPassword") ? "1" : "0") + "|" +
           GlobalReg->GetStringFromRegistry("PdmWorksPassword");
  }
  /// The tree's nodes, one a line, indented by level.
  static std::string Tree(const TTreeView& aTree)
  {
    std::string Text;
    // A std::function, because the lambda has to call itself by name through the reference
    // capture.
    std::function<void(const TTreeNode*)> Walk = [&](const TTreeNode* aNode)
    {
      Text += std::string(static_cast<size_t>(aNode->Level()) * 2, ' ') + aNode->Text + "\n";
      for (int i = 0; i < aNode->Count(); ++i)
        Walk(aNode->Item(i));
    };
    // Items yields the root nodes only; the deeper ones are reached through Walk, so each node is
    // written once.
    for (int i = 0; i < aTree.Items.Count(); ++i)
      Walk(aTree.Items.Item(i));
    return Text;
  }
};

TEST_F(VaultViewerTest, StoredCredentialsLogInWithoutTheDialog)
{
  const auto Viewer = MakeViewer();
  // Before a login the name is not the stored one; "ann" appears only after PdmwLogin.
  EXPECT_EQ(Viewer->LoginName(), "qorvulent");
  EXPECT_TRUE(Viewer->PdmwLogin(false));
  EXPECT_TRUE(FormsShown().empty());
  EXPECT_EQ(Viewer->LoginName(), "ann");
  EXPECT_EQ(Viewer->PdmwServer(), "SRV");
  EXPECT_EQ(Viewer->sbVbStatusBar.Panels[0].Text, "Logged In");
  EXPECT_EQ(Viewer->sbVbStatusBar.Panels[1].Text, "SRV");
  EXPECT_EQ(Client->LoginCount(), 1);
}

TEST_F(VaultViewerTest, LoginFailuresSayWhyInABox)
{
  struct TCase
  {
    const char* What;
    std::function<void(VaultViewerTest&)> Arrange;
    bool WithStore;
    std::vector<std::string> Boxes;
  };
  // The cases run in this order on one fixture and nothing is put back between them. The wrong
  // password has to come before the client is removed, or its login would end in the missing
  // client's box.
  const TCase Cases[] = {
      {"wrong password",
       [](VaultViewerTest&) { GlobalReg->SetStringInRegistry("PdmWorksPassword", "nope"); },
       true,
       {}},
      {"no vault client",
       [](VaultViewerTest&) { ExchangeVaultClient(nullptr); },
       true,
       {"Login to PDMWorks failed.\n\rIs PDMWorks Client installed on this Computer?"}},
      {"no settings store", [](VaultViewerTest&) {}, false, {"Registry component not assigned"}},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.What);
    // Drops the boxes of the case before, as BoxTexts is compared with this case's list alone.
    Dialogs.Sim().ClearRecord();
    Case.Arrange(*this);
    // Not made by MakeViewer, which would always set the store.
    auto Viewer = std::make_unique<TVaultViewer>();
    if (Case.WithStore)
      Viewer->SetReg(GlobalReg);
    EXPECT_FALSE(Viewer->PdmwLogin(false));
    EXPECT_EQ(BoxTexts(), Case.Boxes);
    EXPECT_NE(Viewer->sbVbStatusBar.Panels[0].Text, "Logged In");
  }
}

TEST_F(VaultViewerTest, TheDialogAsksForWhatIsMissingAndKeepsThePasswordOnlyWhenRemembered)
{
  // Cancelled: nothing stored.
  GlobalReg->SetBooleanInRegistry("RememberPassword", false);
  // With "Remember" off, PdmwLogin(false) has to ask, even though server and user are stored.
  const std::string Before = Stored();
  Act("Set PasswordEdit = pw");
  Act("Click Cancel");
  EXPECT_FALSE(MakeViewer()->PdmwLogin(false));
  EXPECT_EQ(Stored(), Before);
  // Cancel ends the login before the vault client is called.
  EXPECT_EQ(Client->LoginCount(), 0);

  // OK with "Remember" ticked: the four values.
  Act("Set PasswordEdit = pw");
  Act("Tick Remember");
  Act("Click OK");
  // Only the password was typed; SRV and ann were already filled in from the store.
  EXPECT_TRUE(MakeViewer()->PdmwLogin(false));
  EXPECT_EQ(Stored(), "SRV|ann|1|pw");

  // A new user with "Remember" unticked: the dialog starts with the server only, and the
  // password kept before is forgotten.
  Act("Show");
  Act("Set UserNameEdit = bob");
  Act("Set PasswordEdit = pw2");
  Act("Untick Remember");
  Act("Click OK");
  // The store now holds a complete login, so it takes true to bring the dialog up again.
  EXPECT_TRUE(MakeViewer()->PdmwLogin(true));
  EXPECT_EQ(Stored(), "SRV|bob|0|");
  // Only the one "Show" records a view, and it was queued ahead of the edits, so the view has the
  // fields as the dialog opened.
  ASSERT_EQ(Dialogs.Sim().Views().size(), 1u);
  const std::string View = Dialogs.Sim().Views()[0];
  // The line end right after "= " makes the match fail unless the field is empty.
  for (const char* Line : {"ServerEdit \"Server\" = SRV\n", "UserNameEdit \"User Name\" = \n",
                           "PasswordEdit \"Password\" = \n"})
    EXPECT_NE(View.find(Line), std::string::npos) << Line << "\n" << View;
  for (const std::string& Caption : FormsShown())
    EXPECT_EQ(Caption, "PDMWorks Login");
  // Actions left over would mean that a dialog never opened or closed too early.
  EXPECT_EQ(Dialogs.Sim().Pending(), 0u);
}

TEST_F(VaultViewerTest, AProjectsDocumentsListEveryConfiguration)
{
  // The names are not in alphabetical order, so the expected lists show that check-in order is
  // kept.
  CheckIn("SOIC8.sldprt", "s", {"Default", "Rev2"});
  CheckIn("0805.sldprt", "0", {"Default"});
  CheckIn("RADIAL-5MM.sldasm", "r", {"Default"});
  const auto Viewer = MakeViewer();
  ASSERT_TRUE(Viewer->PdmwLogin(false));
  // The look-up ignores case: "bOARDS" finds "Boards".
  const auto Project = Viewer->GetProjectByName("bOARDS");
  ASSERT_TRUE(Project);
  Viewer->DisplayPartsFromProject(Project);
  // One name=configuration line for each configuration, so SOIC8 with two of them is listed twice.
  EXPECT_EQ(Viewer->PartsInTree().Text(), "SOIC8.sldprt=Default\r\nSOIC8.sldprt=Rev2\r\n"
                                          "0805.sldprt=Default\r\nRADIAL-5MM.sldasm=Default\r\n");
  EXPECT_EQ(Tree(Viewer->TreeView1), "Boards\n  SOIC8.sldprt\n    Default\n    Rev2\n"
                                     "  0805.sldprt\n    Default\n  RADIAL-5MM.sldasm\n"
                                     "    Default\n");
  EXPECT_TRUE(FormsShown().empty());
}

TEST_F(VaultViewerTest, OnlyHostDocumentsWhenNotAllAreViewedAndSubProjectsOfEmptyProjects)
{
  Store->AddProject("Top", "", "");
  Store->AddProject("Inner", "Top", "");
  CheckIn("Main.PcbDoc", "p", {"Default"}, "Inner");
  CheckIn("Sheet.SchDoc", "s", {"Default"}, "Inner");
  CheckIn("Part.sldprt", "x", {"Default"}, "Inner");
  const auto Viewer = MakeViewer();
  // Leaves out Part.sldprt, while the PcbDoc and the SchDoc stay.
  Viewer->SetViewAllDocs(false);
  ASSERT_TRUE(Viewer->PdmwLogin(false));
  Viewer->DisplayPartsFromProject(Viewer->GetProjectByName("Top"));
  // Each project gets a root node inserted first: the sub-project's comes before its parent's.
  EXPECT_EQ(Tree(Viewer->TreeView1), "Inner\n  Main.PcbDoc\n    Default\n  Sheet.SchDoc\n"
                                     "    Default\nTop\n");
  // One entry for each of the two documents shown; Top has none of its own and adds only its root
  // node.
  EXPECT_EQ(Viewer->PartsInTree().Count(), 2);
}

TEST_F(VaultViewerTest, WalkAndBrowseGiveEveryProjectInOrderWithAProgressRun)
{
  // Boards > A (A1, A2 > A21), B; documents in A1 and B.
  for (const auto& [Name, Parent] : std::vector<std::pair<const char*, const char*>>{
           {"A", "Boards"}, {"A1", "A"}, {"A2", "A"}, {"A21", "A2"}, {"B", "Boards"}})
    Store->AddProject(Name, Parent, "");
  CheckIn("a1.sldprt", "1", {"Default"}, "A1");
  CheckIn("b.sldprt", "2", {"Default"}, "B");
  const auto Viewer = MakeViewer();
  ASSERT_TRUE(Viewer->PdmwLogin(false));
  Viewer->DisplayPartsFromProject(Viewer->GetProjectByName("Boards"));
  // Walked first project first; each root node is inserted first, so the tree lists them last
  // walked first.
  EXPECT_EQ(Tree(Viewer->TreeView1),
            "B\n  b.sldprt\n    Default\nA21\nA2\nA1\n  a1.sldprt\n    Default\nA\nBoards\n");
  // The parts are appended in walking order, so a1 comes before b although the tree shows B first.
  EXPECT_EQ(Viewer->PartsInTree().Text(), "a1.sldprt=Default\r\nb.sldprt=Default\r\n");

  // A second viewer starts with an empty tree; this listing nests each project under its parent
  // instead of giving it a root node.
  const auto Browser = MakeViewer();
  ASSERT_TRUE(Browser->PdmwLogin(false));
  Browser->LoadProjectsinVault();
  EXPECT_EQ(Tree(Browser->TreeView1), "Boards\n  A\n    A1\n    A2\n      A21\n  B\n");

  // One run each over the starting project's two sub-projects, stepped to its end and closed.
  EXPECT_EQ(LinesOf("progress-start"),
            (std::vector<std::string>{"progress-start\t1\t2\tReading PDMWorks project : Boards",
                                      "progress-start\t1\t2\tListing PDMWorks project : Boards"}));
  // Only A and B count as steps, so each run goes to 1/2 = 50 and 2/2 = 100; A1, A2 and A21 add
  // none.
  EXPECT_EQ(LinesOf("progress"), (std::vector<std::string>{"progress\t1\t50", "progress\t1\t100",
                                                           "progress\t1\t50", "progress\t1\t100"}));
  EXPECT_EQ(Sim.Log().Count("progress-end"), 2);
}

TEST_F(VaultViewerTest, AnUnknownProjectShowsTheViewerAndGivesNone)
{
  const auto Viewer = MakeViewer();
  ASSERT_TRUE(Viewer->PdmwLogin(false));
  EXPECT_FALSE(Viewer->GetProjectByName("Nope"));
  // A failed look-up opens the viewer's own window, whereas a project that is found shows no form.
  EXPECT_EQ(FormsShown(), std::vector<std::string>{"PDM Works Vault Viewer"});
}

} // namespace

// The substitute host: documents, notifications, workspace, PCB editor, event log, script and
// faults.
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

namespace
{

using SimDocumentsTest = THostSimTest;

// Lookups by path ignore letter case, while the log keeps the spelling the document was added
// with.
TEST_F(SimDocumentsTest, DocumentsAreFoundByPathIgnoringCaseAndCloseAway)
{
  auto document = Sim.addDocument("SCH", "C:\\p\\Sheet1.SchDoc");
  // The false argument makes a document that IsDocumentOpen reports as not open, the same answer
  // as for a path that was never added.
  Sim.addDocument("PCB", "C:\\p\\Hidden.PcbDoc", false);
  auto client = Sim.Client();
  EXPECT_EQ(client->GetDocumentByPath("c:\\P\\sheet1.schdoc"), document);
  EXPECT_TRUE(client->IsDocumentOpen("C:\\P\\SHEET1.SCHDOC"));
  EXPECT_FALSE(client->IsDocumentOpen("C:\\p\\Hidden.PcbDoc"));
  EXPECT_FALSE(client->IsDocumentOpen("C:\\p\\Missing.PcbDoc"));
  client->ShowDocument(document);
  EXPECT_EQ(client->GetCurrentView(), document->Views[0]);
  // Closing the document in front has two effects, checked below: its path is no longer found and
  // there is no current view.
  client->CloseDocument(document);
  EXPECT_EQ(client->GetDocumentByPath("C:\\p\\Sheet1.SchDoc"), nullptr);
  EXPECT_EQ(client->GetCurrentView(), nullptr);
  // The whole log is compared, so this also shows that adding documents and looking them up write
  // no lines.
  EXPECT_EQ(Sim.Log().Lines(), (std::vector<std::string>{"document-show\tC:\\p\\Sheet1.SchDoc",
                                                         "document-close\tC:\\p\\Sheet1.SchDoc"}));
}

TEST_F(SimDocumentsTest, ScriptedAnswersRefuseCloseAndFailOpen)
{
  auto document = Sim.addDocument("PCB", "a.PcbDoc");
  // Answers are keyed by interface and method name and must be queued before the call they are
  // meant for.
  Sim.Script().AddAnswer("IClient.CloseDocument", "refuse");
  Sim.Script().AddAnswer("IClient.OpenDocument", "fail");
  Sim.Client()->CloseDocument(document);
  EXPECT_TRUE(Sim.Client()->IsDocumentOpen("a.PcbDoc"));
  EXPECT_EQ(Sim.Client()->OpenDocument("PCB", "b.PcbDoc"), nullptr);
  // Answers are used once: the next calls behave normally.
  Sim.Client()->CloseDocument(document);
  EXPECT_FALSE(Sim.Client()->IsDocumentOpen("a.PcbDoc"));
  auto opened = Sim.Client()->OpenDocument("PCB", "b.PcbDoc");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetKind(), "PCB");
  // The count is 1 because a.PcbDoc was closed in the end, the failed open added nothing, and only
  // the second open of b.PcbDoc counts. The module is found by a lower-case name.
  EXPECT_EQ(Sim.Client()->ServerModuleByName("pcb")->GetDocumentCount(), 1);
}

// Three kinds go to three different modules, so a document filed under the wrong module would make
// one count 2 and another 0.
TEST_F(SimDocumentsTest, ModulesKeepDocumentsOfTheirKinds)
{
  Sim.addDocument("PCBLIB", "lib.PcbLib");
  Sim.addDocument("SchLib", "lib.SchLib");
  Sim.addDocument("Text", "notes.txt");
  auto client = Sim.Client();
  ASSERT_EQ(client->GetCount(), 3);
  EXPECT_EQ(client->ServerModule(0)->GetModuleName(), "PCB");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(client->ServerModule(i)->GetDocumentCount(), 1) << i;
  // The document was added as "SchLib"; its kind reads back in capitals.
  EXPECT_EQ(client->ServerModule(1)->Documents(0)->GetKind(), "SCHLIB");
}

using SimNotificationTest = THostSimTest;

class TCountingHandler : public INotificationHandler
{
public:
  void HandleNotification(const std::shared_ptr<INotification>& aNotification) override
  {
    Types.push_back(aNotification->GetNotificationType());
  }
  std::vector<std::string> Types;
};

TEST_F(SimNotificationTest, BroadcastReachesModulesAndHandlersOnce)
{
  auto handler = std::make_shared<TCountingHandler>();
  Sim.Client()->RegisterNotificationHandler(handler);
  // The second registration of the same handler is deliberate: the single entry in Types below
  // shows that it does not lead to a second delivery.
  Sim.Client()->RegisterNotificationHandler(handler);
  Sim.Client()->BroadcastNotification(
      std::make_shared<TBaseNotification>("Vedidi.VDXDoRovezavNotification", 0, nullptr));
  EXPECT_EQ(handler->Types, (std::vector<std::string>{"Vedidi.VDXDoRovezavNotification"}));
  EXPECT_EQ(LinesOf("broadcast"),
            (std::vector<std::string>{"broadcast\tVedidi.VDXDoRovezavNotification\t0"}));
  // NotificationCount belongs to the simulated module and not to the interface, hence the cast. It
  // shows that modules get a broadcast without registering a handler.
  EXPECT_EQ(
      std::dynamic_pointer_cast<TSimServerModule>(Sim.Client()->ServerModule(0))->NotificationCount,
      1);
  Sim.Client()->UnregisterNotificationHandler(handler);
  Sim.SendNotification("Other", 1);
  // The size is still 1 although "Other" was sent, because the handler was unregistered first.
  EXPECT_EQ(handler->Types.size(), 1u);
}

TEST_F(SimNotificationTest, DocumentNotificationCarriesTheDocument)
{
  auto document = Sim.addDocument("PCB", "a.PcbDoc");
  auto handler = std::make_shared<TCountingHandler>();
  std::shared_ptr<IServerDocument> seen;
  class THandler : public INotificationHandler
  {
  public:
    // Points at a variable of the test and is written through without a check, so it must be set
    // before the first document notification arrives.
    std::shared_ptr<IServerDocument>* Seen;
    void HandleNotification(const std::shared_ptr<INotification>& n) override
    {
      // The cast picks out notifications that carry document data; others leave the caught
      // document as it was.
      auto data = std::dynamic_pointer_cast<IDataForDocumentNotification>(n->GetData());
      if (data)
        *Seen = data->ServerDocument();
    }
  };
  auto catcher = std::make_shared<THandler>();
  catcher->Seen = &seen;
  Sim.Client()->RegisterNotificationHandler(catcher);
  Sim.SendDocumentNotification(cDocumentActivating, document);
  EXPECT_EQ(seen, document);
  // The last field is the notification's code, 3 for cDocumentActivating.
  EXPECT_EQ(LinesOf("broadcast"), (std::vector<std::string>{"broadcast\tVedidi.VDX.Document\t3"}));
}

using SimWorkspaceTest = THostSimTest;

// A new document has effects in three places: the workspace returns it, the focused project lists
// it, and the PCB editor sees its board as current.
TEST_F(SimWorkspaceTest, NewDocumentOpensInFrontAndJoinsTheFocusedProject)
{
  auto project = Sim.addProject("C:\\p\\Proj.PrjPcb");
  auto document = GetWorkspace()->DM_CreateNewDocument("PCB");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetFileName(), "PCB1.PcbDoc");
  EXPECT_TRUE(project->HasSourceDocument("PCB1.PcbDoc"));
  auto board = GetPCBEditor()->GetCurrentPCBBoard();
  ASSERT_NE(board, nullptr);
  // The board must follow a rename made through the document, so both have to agree on one file
  // name.
  document->SetFileName("C:\\p\\Renamed.PcbDoc");
  EXPECT_EQ(board->GetState_FileName(), "C:\\p\\Renamed.PcbDoc");
  // The scripted answer "none" makes the call return null; another text, as in the next answer,
  // becomes the new document's file name.
  Sim.Script().AddAnswer("IWorkspace.DM_CreateNewDocument", "none");
  EXPECT_EQ(GetWorkspace()->DM_CreateNewDocument("PCB"), nullptr);
  Sim.Script().AddAnswer("IWorkspace.DM_CreateNewDocument", "Given.PcbDoc");
  EXPECT_EQ(GetWorkspace()->DM_CreateNewDocument("PCB")->GetFileName(), "Given.PcbDoc");
}

TEST_F(SimWorkspaceTest, PartsShowOnlyAfterCompile)
{
  auto project = Sim.addProject("P.PrjPcb");
  auto sheet = project->addDocument("SCH", "C:\\p\\S1.SchDoc");
  sheet->addPart("R1")->addParameter("Value", "10k");
  // The part has been added, but the count stays 0 until the project is compiled, so code that
  // reads parts without compiling finds none.
  EXPECT_EQ(sheet->DM_PartCount(), 0);
  project->DM_Compile();
  ASSERT_EQ(sheet->DM_PartCount(), 1);
  EXPECT_EQ(sheet->DM_Parts(0)->GetParameter(0)->DM_Value(), "10k");
  // The sheet was added with its folder; DM_FileName gives the name alone.
  EXPECT_EQ(sheet->DM_FileName(), "S1.SchDoc");
  EXPECT_EQ(sheet->DM_Project(), project);
}

TEST_F(SimWorkspaceTest, MessagesPanelRecordsRowsInOrder)
{
  auto messages = GetWorkspace()->DM_MessagesManager();
  messages->BeginUpdate();
  messages->AddMessage("Status", "one", "Src", "Doc", "PCB:Zoom", "Action=Board", 3, false, "", "");
  messages->AddMessage("Error", "two", "Src", "", "", "", 4, false, "", "");
  messages->EndUpdate();
  GetWorkspace()->DM_ShowMessageView();
  ASSERT_EQ(Sim.Messages()->Rows.size(), 2u);
  EXPECT_EQ(Sim.Messages()->Rows[1].MessageText, "two");
  // The depth is back at 0 because each BeginUpdate was matched by an EndUpdate.
  EXPECT_EQ(Sim.Messages()->UpdateDepth, 0);
  // A row is logged with its first seven arguments only. Empty ones keep their tabs: the second
  // message has three empty fields, so four tabs stand between "Src" and "4".
  EXPECT_EQ(Sim.Log().Lines(),
            (std::vector<std::string>{
                "messages-begin", "message\tStatus\tone\tSrc\tDoc\tPCB:Zoom\tAction=Board\t3",
                "message\tError\ttwo\tSrc\t\t\t\t4", "messages-end", "messages-show"}));
  // The panel goes before the workspace, because the next check still calls a method on what
  // GetWorkspace returns.
  Sim.RemoveMessagesPanel();
  EXPECT_EQ(GetWorkspace()->DM_MessagesManager(), nullptr);
  Sim.RemoveWorkspace();
  EXPECT_EQ(GetWorkspace(), nullptr);
}

using SimPcbTest = THostSimTest;

TEST_F(SimPcbTest, CurrentBoardIsTheBoardInFront)
{
  auto board = Sim.addBoard("C:\\b\\One.PcbDoc", 1000, 2000, eMetric);
  auto primitive = board->addPrimitive(eTrackObject, {10, 20, 30, 40});
  EXPECT_EQ(GetPCBEditor()->GetCurrentPCBBoard(), board);
  EXPECT_EQ(primitive->Board(), board);
  EXPECT_EQ(primitive->BoundingRectangle(), (TCoordRect{10, 20, 30, 40}));
  EXPECT_EQ(board->GetState_DisplayUnit(), eMetric);
  // The board's document is not closed here. A schematic in front is enough to leave the editor
  // without a current board.
  Sim.focusDocument(Sim.addDocument("SCH", "s.SchDoc"));
  EXPECT_EQ(GetPCBEditor()->GetCurrentPCBBoard(), nullptr);
}

using SimScriptTest = THostSimTest;

TEST_F(SimScriptTest, FaultHitsTheKthUseOnly)
{
  // One record must exist so that index 0 is valid and the scripted fault is the only reason for a
  // call to throw.
  Sim.addServerRecord("A");
  // The number counts uses from 1: the first call passes, the second throws with this message, and
  // the third passes again.
  Sim.Script().FailOn("IClient.GetServerRecord", 2, "record unreadable");
  EXPECT_NO_THROW(Sim.Client()->GetServerRecord(0));
  try
  {
    Sim.Client()->GetServerRecord(0);
    // Reached only when the call did not throw; it records a failure and leaves the test.
    FAIL() << "no fault";
  }
  catch (const EHostError& e)
  {
    EXPECT_EQ(e.Message(), "record unreadable");
  }
  EXPECT_NO_THROW(Sim.Client()->GetServerRecord(0));
  // The use that failed is counted too, which makes 3.
  EXPECT_EQ(Sim.Script().Uses("IClient.GetServerRecord"), 3);
}

TEST_F(SimScriptTest, LoadsAnswersAndFaults)
{
  // The text mixes both line endings, a comment and a blank line with the two kinds of entry: "key
  // = answer", and "fail" followed by method, use number and message.
  Sim.Script().Load("# comment\r\n"
                    "RunProcess:PCB:Jump = error: no board\n"
                    "\n"
                    "fail IClient.GetProductVersion 1 version gone\n");
  // The answer is used up by this run, so the same process succeeds on the next line.
  EXPECT_THROW(RunHostProcess("PCB:Jump", "Object=location"), EHostError);
  EXPECT_NO_THROW(RunHostProcess("PCB:Jump", "Object=location"));
  try
  {
    Sim.Client()->GetProductVersion();
    FAIL() << "no fault";
  }
  catch (const EHostError& e)
  {
    EXPECT_EQ(e.Message(), "version gone");
  }
  // Both runs are logged, the failed one included.
  EXPECT_EQ(LinesOf("process").size(), 2u);
}

TEST_F(SimScriptTest, BadLinesNameTheirNumber)
{
  for (const char* text : {"ok = 1\nno equals sign\n", "ok = 1\nfail IClient.X notanumber\n"})
  {
    SCOPED_TRACE(text);
    try
    {
      THostScript script;
      script.Load(text);
      FAIL() << "accepted";
    }
    catch (const EHostError& e)
    {
      EXPECT_NE(e.Message().find("line 2"), std::string::npos) << e.Message();
    }
  }
}

TEST(SimEventLogTest, PrintsOneTabSeparatedLinePerEvent)
{
  THostEventLog log;
  log.Add("status", {"1", "SolidWorks Vantori"});
  log.Add("messages-show");
  std::ostringstream out;
  log.Print(out);
  // Fields follow the event's name, each after a tab, so an event without fields ends right after
  // its name.
  EXPECT_EQ(out.str(), "status\t1\tSolidWorks Vantori\nmessages-show\n");
  EXPECT_EQ(log.Count("status"), 1);
}

// Module and command names are matched in any letter case, and the command is handed the view that
// is current at the time of the launch.
TEST_F(SimNotificationTest, LaunchCommandRunsTheModulesCommandWithTheCurrentView)
{
  class TModule : public TServerModule
  {
  public:
    using TServerModule::TServerModule;

  protected:
    std::shared_ptr<IServerDocument> NewDocument(const std::string&, const std::string&) override
    {
      return nullptr;
    }
  };
  auto module = std::make_shared<TModule>(Sim.Client(), "Ze2014RuzevuvAr14");
  std::shared_ptr<IServerDocumentView> context;
  module->GetLauncher()->RegisterCommand("AboutDoRovezav",
                                         [&](const auto& aView, const auto&) { context = aView; });
  Sim.loadModule(module);
  // The board gives the client a current view. Without one, the comparison with context below
  // could pass as null against null.
  Sim.addBoard("b.PcbDoc");
  EXPECT_EQ(Sim.LaunchCommand("ze2014ruzevuvar14", "aboutdorovezav", "X=1"), hrSuccess);
  EXPECT_EQ(context, Sim.Client()->GetCurrentView());
  // An unknown command in a known module and an unknown module give the same result.
  EXPECT_EQ(Sim.LaunchCommand("Ze2014RuzevuvAr14", "Missing"), hrNotFound);
  EXPECT_EQ(Sim.LaunchCommand("NoModule", "AboutDoRovezav"), hrNotFound);
  // The log keeps the command name as the caller spelled it, then the parameters and the result.
  // Launches that found nothing are logged as well.
  EXPECT_EQ(LinesOf("command"),
            (std::vector<std::string>{"command\taboutdorovezav\tX=1\t0",
                                      "command\tMissing\t\t" + IntToStr(hrNotFound),
                                      "command\tAboutDoRovezav\t\t" + IntToStr(hrNotFound)}));
}

// The module is made with the client and the host then loads the module, so the two could keep
// each other alive. Ending the host must release both.
TEST(SimHostLifetimeTest, LoadedModuleHoldingTheClientIsReleased)
{
  class TModule : public TServerModule
  {
  public:
    using TServerModule::TServerModule;

  protected:
    std::shared_ptr<IServerDocument> NewDocument(const std::string&, const std::string&) override
    {
      return nullptr;
    }
  };
  // Weak pointers watch the two objects without keeping them alive; shared ones here would make
  // the checks at the end fail.
  std::weak_ptr<IClient> client;
  std::weak_ptr<TModule> module;
  {
    TSimHost sim;
    auto made = std::make_shared<TModule>(sim.Client(), "M");
    SetClient(nullptr);
    sim.loadModule(made);
    client = sim.Client();
    // At the end of the block locals go in reverse order: made is released first, then sim, so the
    // host's own teardown has to let go of the module.
    module = made;
  }
  EXPECT_TRUE(module.expired());
  EXPECT_TRUE(client.expired());
}

} // namespace

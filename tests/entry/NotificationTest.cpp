// Document notifications: only the activation of a PCB document is re-broadcast, once, and the
// shown PCB panel rebuilds its tree on that broadcast.
#include "tests/entry/EntryFixture.h"

#include <gtest/gtest.h>

namespace
{

// Sends document notifications through the simulated host to a started module and counts what
// follows: the module's own broadcasts and the rebuilds of the PCB panel. A notification passes
// the module first, which broadcasts again only for code 3 on a document of kind "PCB"; the panel
// reacts to that broadcast. A rebuild is seen through a marker in the tree's heading, so MarkTree
// has to run before the notification and Rebuilds after it.
class NotificationTest : public TEntryTest
{
protected:
  void SetUp() override
  {
    TEntryTest::SetUp();
    Module = StartModule();
    ASSERT_TRUE(Module);
    ASSERT_TRUE(Module->FDoRovezavPanelNew);
    // The panel hears notifications once it has been shown.
    Module->FDoRovezavPanelNew->Show();
  }
  /// The tree's heading, which every rebuild sets to the design name, is marked before a
  /// notification.
  void MarkTree() { Module->FDoRovezavPanelNew->VST1.Header.Columns[0].Text = cNotRebuilt; }
  // Gives 0 or 1 and not a true count: two rebuilds after one MarkTree would also read as 1. That
  // there was a single one follows from the broadcast count checked beside it.
  int Rebuilds() const
  {
    return Module->FDoRovezavPanelNew->VST1.Header.Columns[0].Text == cNotRebuilt ? 0 : 1;
  }
  static constexpr const char* cNotRebuilt = "(not rebuilt)";
  std::shared_ptr<TDoRovezav> Module;
};

TEST_F(NotificationTest, OnlyActivatingAPcbDocumentBroadcastsOnceAndRebuildsThePanelOnce)
{
  // The type is matched without regard to case. The loops make 3 x 3 x 4 = 36 combinations, of
  // which three expect a broadcast: code 3 with kind "PCB", once for each spelling.
  const char* Types[] = {"vedidi.vdx.document", "VEDIDI.VDX.DOCUMENT", "Vedidi.Vdx.Document"};
  const int Codes[] = {3, 15, 5};
  const char* Kinds[] = {"PCB", "PCBLIB", "SCH", ""};
  for (const char* Type : Types)
    for (int Code : Codes)
      for (const char* Kind : Kinds)
      {
        SCOPED_TRACE(std::string(Type) + " code " + std::to_string(Code) + " kind '" + Kind + "'");
        auto Document = Sim.addDocument(Kind, std::string("C:\\Prj\\Doc.") + Kind);
        // The count runs on over the whole test, so each round compares it with its own starting
        // value.
        const int BroadcastsBefore = OwnBroadcasts();
        MarkTree();
        Sim.SendNotification(Type, Code, std::make_shared<TDocumentNotificationData>(Document));
        const int Expected = (Code == 3 && std::string(Kind) == "PCB") ? 1 : 0;
        EXPECT_EQ(OwnBroadcasts() - BroadcastsBefore, Expected);
        EXPECT_EQ(Rebuilds(), Expected);
        EXPECT_EQ(Sim.Log().Count("notification-failed"), 0);
      }
}

TEST_F(NotificationTest, NotificationsWithoutADocumentAreIgnored)
{
  MarkTree();
  // Two ways to have no document: a null document here, and no notification data at all in the
  // next line. Neither may be dereferenced.
  Sim.SendDocumentNotification(3, nullptr);
  Sim.SendNotification("Vedidi.VDX.Document", 3, nullptr);
  EXPECT_EQ(OwnBroadcasts(), 0);
  EXPECT_EQ(Rebuilds(), 0);
}

TEST_F(NotificationTest, OtherTypesGetOnlyTheBaseHandling)
{
  auto Pcb = Sim.addDocument("PCB", "C:\\Prj\\B.PcbDoc");
  // Code 3 and a PCB document would cause a broadcast under the document type, so the type alone
  // makes the difference here.
  Sim.SendNotification("Vedidi.VDX.Other", 3, std::make_shared<TDocumentNotificationData>(Pcb));
  EXPECT_EQ(OwnBroadcasts(), 0);
  // The module's own broadcast reaches the module too and goes no further there.
  EXPECT_EQ(Module->ReceiveNotification(std::make_shared<TGraphicViewerNotification>()), hrSuccess);
  EXPECT_EQ(OwnBroadcasts(), 0);
  Sim.SendNotification(cSystemNotificationType, cSystemNotification_Shutdown);
  EXPECT_TRUE(Module->IsShuttingDown());
}

TEST_F(NotificationTest, ThePanelRebuildsFromTheNewlyActiveBoard)
{
  auto Board = Sim.addBoard("C:\\Prj\\Main.PcbDoc");
  MarkTree();
  Sim.SendDocumentNotification(3, Board->Document.lock());
  const TfrmAdPanelforSW& Panel = *Module->FDoRovezavPanelNew;
  EXPECT_EQ(Panel.VST1.Header.Columns[0].Text, "Main");
  EXPECT_EQ(Panel.fDesignName, "Main");
  EXPECT_EQ(Panel.VST1.RootNodeCount(), 1u) << "the PCB root; no components on the board";
}

TEST_F(NotificationTest, AHandlingThatRaisesGivesAFailureCodeAndChangesNothing)
{
  auto Pcb = Sim.addDocument("PCB", "C:\\Prj\\B.PcbDoc");
  // The kind is asked for while the notification is being handled, so this failure strikes before
  // the decision to broadcast. It must end as one logged failure and not as an exception out of
  // the send.
  Sim.Script().FailOn("IServerDocument.GetKind");
  Sim.SendDocumentNotification(3, Pcb);
  EXPECT_EQ(LinesOf("notification-failed").size(), 1u);
  EXPECT_EQ(OwnBroadcasts(), 0);
}

TEST_F(NotificationTest, DocumentNotificationTexts)
{
  const std::pair<int, const char*> Known[] = {{0, "Document Loading"},
                                               {3, "Document Activating"},
                                               {4, "Document Name Changing"},
                                               {12, "Document Hidden"},
                                               {15, "Document ProjectActivating"},
                                               {17, "Document Scrap Compiled"},
                                               {101, "Document WorkspaceLoad Begin"},
                                               {104, "Document WorkspaceSave End"}};
  for (const auto& [Code, Text] : Known)
  {
    SCOPED_TRACE(Code);
    std::string Out;
    DocumentNotificationText(Code, Out);
    EXPECT_EQ(Out, Text);
  }
  // These codes lie beside or between the ones with a text, such as 13 and 14 between 12 and 15,
  // or 100 and 105 around 101 to 104. The output string is left as it was, so a caller has to give
  // it a value beforehand.
  for (int Code : {5, 13, 14, 18, 100, 105, -1})
  {
    SCOPED_TRACE(Code);
    std::string Out = "unchanged";
    DocumentNotificationText(Code, Out);
    EXPECT_EQ(Out, "unchanged");
  }
}

} // namespace

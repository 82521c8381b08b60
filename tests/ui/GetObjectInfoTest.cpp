// Tests of the update-option dialog: the rules between its pad, track, "Include Pads" and
// "Outline" boxes, the state it keeps in the settings store, and the updates its OK button runs on
// a board part built from the rectangular example.
#include "ui/GetObjectInfo.h"

#include "platform/cad/sim/SimSldWorks.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/InOrder.h"
#include "tests/support/LinkSetUp.h"
#include "tests/support/cad/SwSimFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{

// Queued user actions are played against the update-option dialog, and the expectations read what
// is left once it has closed. Dialog() wires up the store and the link and queues the script, and
// ShowModal then plays it, so fields a test wants changed must be set between the two. Results are
// read from the boxes and from the settings store. A derived fixture adds a simulated CAD server
// with a built board part and reads the outcome of OK from the message rows and the part's feature
// tree.
class GetObjectInfoTest : public TGlobalStateTest
{
protected:
  /// A dialog as the command opens it (without a link unless given), the user's actions queued.
  std::unique_ptr<TGetObjectInfo> Dialog(const std::vector<std::string>& aActions,
                                         TToSw* aLink = nullptr, bool aStore = true)
  {
    auto D = std::make_unique<TGetObjectInfo>(nullptr);
    // With aStore false the dialog has no store, so the boxes start clear whatever an earlier
    // dialog in the same test saved.
    D->fReg = aStore ? GlobalReg : nullptr;
    D->FSw = aLink;
    D->Caption = "Update PCB Part";
    TStringList Script;
    for (const auto& Line : aActions)
      Script.Add(Line);
    Dialogs->QueueScript(Script);
    return D;
  }
  /// Every check box of the dialog.
  static std::vector<TCheckBox*> Boxes(TGetObjectInfo& aDialog)
  {
    // Collected by type from the form's controls, so a new check box is picked up here without
    // being listed by name.
    std::vector<TCheckBox*> All;
    for (TControl* Control : aDialog.Form.Controls())
      if (auto Box = dynamic_cast<TCheckBox*>(Control))
        All.push_back(Box);
    return All;
  }
};

TEST_F(GetObjectInfoTest, AtFirstEveryBoxIsClearAndOutlineAndIncludePadsAreDisabled)
{
  auto D = Dialog({});
  D->ShowModal();
  // No action was queued, and the dialog still closes, with the result of a cancel.
  EXPECT_EQ(D->ModalResult, mrCancel);
  EXPECT_EQ(D->Form.ClientWidth, 345);
  EXPECT_EQ(D->Form.ClientHeight, 394);
  EXPECT_EQ(D->Form.Caption, "Update PCB Part");
  const auto All = Boxes(*D);
  // The count keeps the loop below from passing on an empty or shortened list.
  EXPECT_EQ(All.size(), 24u);
  for (TCheckBox* Box : All)
    EXPECT_FALSE(Box->Checked()) << Box->Name;
  EXPECT_FALSE(D->OutlinePadsAndVias.Enabled);
  EXPECT_FALSE(D->IncludePads.Enabled);
  EXPECT_TRUE(D->TopPads.Enabled);
}

TEST_F(GetObjectInfoTest, AStoredSizeOfNothingLeavesTheDesignSize)
{
  GlobalReg->SetIntegerInRegistry("GetObjectInfoWidth", 0);
  GlobalReg->SetIntegerInRegistry("GetObjectInfoHeight", 0);
  Dialog({"Click Cancel"})->ShowModal();
  // The stored zeros must not become the form's size: the closing dialog writes 345 by 394 over
  // them, which it could not do had it opened at 0 by 0.
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("GetObjectInfoWidth"), 345);
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("GetObjectInfoHeight"), 394);
}

TEST_F(GetObjectInfoTest, IncludePadsClearsThePadBoxesAndTheLastTrackBoxClearsIncludePads)
{
  // By name where a caption is shared: "Vias" is the via-pad box, the via-hole box is ViaHoles.
  auto D = Dialog({"Tick Top Tracks", "Tick Top Pads", "Tick Vias", "Tick OutlinePadsAndVias",
                   "Tick ViaHoles", "Tick Include Pads"},
                  nullptr, false);
  // The order of the script matters. Top Tracks comes first because Include Pads is disabled
  // without a track box, and the pad boxes come before the outline box that depends on them.
  // Include Pads comes last, so that it has ticked boxes to clear.
  D->ShowModal();
  EXPECT_TRUE(D->IncludePads.Checked());
  for (TCheckBox* Pad : {&D->TopPads, &D->BottomPads, &D->Vias})
    EXPECT_FALSE(Pad->Checked()) << Pad->Name;
  EXPECT_FALSE(D->OutlinePadsAndVias.Checked());
  // With its pad boxes cleared, the outline box is both unticked and disabled, so no tick stays
  // behind in a box the user cannot reach.
  EXPECT_FALSE(D->OutlinePadsAndVias.Enabled);
  // A hole box is not a pad box, so Include Pads leaves it ticked.
  EXPECT_TRUE(D->ViaHoles.Checked());

  auto E = Dialog(
      {"Tick Top Tracks", "Tick Bottom Tracks", "Tick Include Pads", "Untick Top Tracks", "Show"},
      nullptr, false);
  E->ShowModal();
  EXPECT_TRUE(E->IncludePads.Checked()) << "a track box is still ticked";
  EXPECT_TRUE(E->IncludePads.Enabled);
  // Top Tracks is the one track box ticked here, so unticking it takes away what Include Pads
  // rests on.
  auto F = Dialog({"Tick Top Tracks", "Tick Include Pads", "Untick Top Tracks"}, nullptr, false);
  F->ShowModal();
  EXPECT_FALSE(F->IncludePads.Checked());
  EXPECT_FALSE(F->IncludePads.Enabled);
}

TEST_F(GetObjectInfoTest, CancelStoresTheBoxesAsLeftAndTheNextOpeningShowsThem)
{
  Dialog({"Tick Keepouts", "Tick Non-Plated Mounting", "Click Cancel"})->ShowModal();
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("GetObjectInfoKeepouts"));
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("GetObjectInfoNon-Plated Mounting"));
  // Existence is checked as well as the value, because a missing entry also reads as false.
  // Unticked boxes are stored too.
  EXPECT_TRUE(GlobalReg->EntryExists("GetObjectInfoBoard Thickness"));
  EXPECT_FALSE(GlobalReg->GetBooleanFromRegistry("GetObjectInfoBoard Thickness"));
  EXPECT_TRUE(GlobalReg->EntryExists("GetObjectInfoTop"));
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("GetObjectInfoWidth"), 345);
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("GetObjectInfoHeight"), 394);
  auto Again = Dialog({});
  Again->ShowModal();
  EXPECT_TRUE(Again->Keepouts.Checked());
  EXPECT_TRUE(Again->NonPlatedMountingHoles.Checked());
  EXPECT_FALSE(Again->BoardOutline.Checked());

  // Without a link OK says so and runs nothing.
  Dialog({"Click OK"})->ShowModal();
  // The message is searched for among all box texts, so the test does not depend on other boxes
  // shown before it.
  const auto Texts = BoxTexts();
  EXPECT_NE(
      std::find(Texts.begin(), Texts.end(), "Programmer Error - 3D App. Component not assigned"),
      Texts.end());
}

TEST_F(GetObjectInfoTest, WithoutASettingsStoreNothingIsLoadedOrStored)
{
  // The shared store holds true for Keepouts, so a clear box below proves that the dialog did not
  // read it.
  GlobalReg->SetBooleanInRegistry("GetObjectInfoKeepouts", true);
  auto D = Dialog({"Tick Board Outline"}, nullptr, false);
  D->ShowModal();
  EXPECT_FALSE(D->Keepouts.Checked());
  // The dialog is destroyed before the store is read, so a write made on destruction would be
  // noticed too.
  D.reset();
  EXPECT_FALSE(GlobalReg->GetBooleanFromRegistry("GetObjectInfoBoard Outline"));
}

// ---- OK on a built board part

class GetObjectInfoUpdateTest : public GetObjectInfoTest
{
protected:
  /// The rectangular example's board part built, its sub-assembly active, and a link set up.
  void SetUp() override
  {
    GetObjectInfoTest::SetUp();
    Root = CreateUniqueTempDir("vantori-objectinfo-");
    // The simulated drive C is mapped to a folder of this test alone, so the C:\Designs paths
    // below end up there.
    SetDriveRoot("C", Root);
    Server = std::make_shared<TSimSwServer>();
    // The handler must be in place before anything starts the server, since it gives the new
    // session its template folder.
    Server->OnStart = [](TSimSldWorks& aSession)
    { UseTemplateFolder(aSession, ShippedTemplateFolder()); };
    ExchangeSwServer(Server);
    const std::string Here = __FILE__;
    // The example is found relative to this source file, by cutting its path at /tests/ui/.
    std::ifstream In(Here.substr(0, Here.rfind("/tests/ui/")) + "/examples/rectangular-board.json");
    std::stringstream Text;
    Text << In.rdbuf();
    // A failed ASSERT here leaves SetUp and skips the test body, but TearDown still runs, so it
    // has to cope with a link that was not made.
    ASSERT_TRUE(OpenBoardText(Sim, Text.str()));
    MakeSetUpLink()->CreateOutlinePartOnly();
    int Errors = 0, Warnings = 0;
    // Opened after the build so that the sub-assembly is the active document when a test presses
    // OK.
    ASSERT_TRUE(Server->Start()->OpenDoc6("C:\\Designs\\RectangularOutLine.sldasm", swDocASSEMBLY,
                                          1, "", Errors, Warnings));
    // The messages of the build are dropped, so that Panel() returns just what the update prints.
    Sim.Messages()->Rows.clear();
    Link = MakeSetUpLink();
  }
  void TearDown() override
  {
    // The link goes first, while its server is still in place, and the drive is unmapped before
    // its folder is deleted.
    Link.reset();
    ExchangeSwServer(nullptr);
    SetDriveRoot("C", "");
    DeleteTree(Root);
    GetObjectInfoTest::TearDown();
  }
  std::string Panel() const
  {
    std::string Texts;
    // Each row ends in a line break, so a test can match the end of a message by putting "\n" in
    // its text.
    for (const auto& Row : Sim.Messages()->Rows)
      Texts += Row.MessageText + "\n";
    return Texts;
  }
  size_t Count(const std::string& aText, const std::string& aStart) const
  {
    size_t N = 0;
    // The search goes on one character after each hit, so overlapping matches count: "aa" occurs
    // twice in "aaa". A match may start anywhere in the text, not just at the start of a row.
    for (size_t At = aText.find(aStart); At != std::string::npos; At = aText.find(aStart, At + 1))
      ++N;
    return N;
  }
  /// The names of the board part's features, in tree order.
  std::vector<std::string> FeatureNames()
  {
    int Errors = 0, Warnings = 0;
    const auto Part =
        Server->Start()->OpenDoc6("C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt",
                                  swDocPART, 1, "", Errors, Warnings);
    std::vector<std::string> Names;
    // A part that did not open gives an empty list, which is why the caller first checks that the
    // list is not empty.
    for (auto F = Part ? Part->FirstFeature() : nullptr; F; F = F->GetNextFeature())
      Names.push_back(F->Name());
    return Names;
  }

  std::string Root;
  std::shared_ptr<TSimSwServer> Server;
  std::unique_ptr<TToSw> Link;
};

TEST_F(GetObjectInfoUpdateTest, OkRunsOneUpdatePerTickedBoxInItsOrderAndRemembersThem)
{
  // The boxes are ticked in the reverse of the order expected below: the outline runs first, then
  // thickness, then the mounting holes. The order of ticking therefore has no influence.
  Dialog({"Tick Plated Mounting", "Tick Board Thickness", "Tick Board Outline", "Click OK"},
         Link.get())
      ->ShowModal();
  const std::string Texts = Panel();
  // The two supported boxes are timed; the thickness box prints its error alone, in its place.
  EXPECT_EQ(Count(Texts, "Total Elapsed Time for Update"), 2u) << Texts;
  EXPECT_TRUE(InOrder(
      Texts, {"Using Board Shape to create the Board Outline", "Total Elapsed Time for Update",
              "Update Board Thickness not supported\n", "Total Elapsed Time for Update"}))
      << Texts;
  EXPECT_EQ(Count(Texts, "Update Board Thickness not supported"), 1u);
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("GetObjectInfoBoard Outline"));
  EXPECT_TRUE(GlobalReg->EntryExists("GetObjectInfoKeepouts"));
  EXPECT_FALSE(GlobalReg->GetBooleanFromRegistry("GetObjectInfoKeepouts"));
  auto Again = Dialog({});
  Again->ShowModal();
  EXPECT_TRUE(Again->BoardOutline.Checked());
  EXPECT_TRUE(Again->cbBoardThickess.Checked());
  EXPECT_TRUE(Again->PlatedMountingHoles.Checked());
  EXPECT_FALSE(Again->Keepouts.Checked());
}

TEST_F(GetObjectInfoUpdateTest, OkWithKeepoutsSaysItIsNotMadeAndSavesNothing)
{
  // The names are taken before the update, to be compared with those after it.
  const auto Before = FeatureNames();
  ASSERT_FALSE(Before.empty());
  int Errors = 0;
  // Reading the names opened the part, so the sub-assembly has to be made active again before OK.
  Server->Start()->IActivateDoc3("RectangularOutLine.sldasm", true, Errors);
  Dialog({"Tick Keepouts", "Click OK"}, Link.get())->ShowModal();
  const std::string Texts = Panel();
  EXPECT_EQ(Count(Texts, "Update Keepouts not supported\n"), 1u) << Texts;
  EXPECT_EQ(Count(Texts, "Saved outline part after update "), 0u) << Texts;
  EXPECT_EQ(Count(Texts, "Total Elapsed Time for Update"), 0u);
  // The vectors compare names and order, so an added, removed or moved feature would fail here.
  EXPECT_EQ(FeatureNames(), Before);
}

} // namespace

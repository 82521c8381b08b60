// The two docked panels made at start-up: captions, settings stores, handler, creation failure.
#include "tests/entry/EntryFixture.h"
#include "ui/PanelCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

namespace
{

// Starts the module and checks the two panels it makes: their settings stores, the notification
// handler, the command table they call through and what happens when a creation fails. Failures
// are injected either by replacing a maker in TDoRovezavPanelMakers, so that no form comes into
// being, or by a scripted failure of a client call made while the form creates itself. The two
// differ in outcome: the first leaves no PCB panel, the second leaves a usable one. Views and
// modules are held by the simulated client, forms by the application object.
class PanelTest : public TEntryTest
{
};

TEST_F(PanelTest, PanelsHaveTheirCaptionOwnStoresAndTheHandlerIsRegistered)
{
  auto Module = StartModule();
  ASSERT_TRUE(Module->FDoRovezavPanelNew);
  ASSERT_TRUE(Module->FPcbLibPanel);
  EXPECT_EQ(Module->FDoRovezavPanelNew->Caption, "Sw2014 Vantori");
  for (const auto& Store : {Module->FDoRovezavPanelNew->fReg, Module->FPcbLibPanel->FReg})
  {
    ASSERT_TRUE(Store);
    // Each panel has a store object separate from GlobalReg, though it is set to the same key. The
    // panels therefore share stored values but not the object, and one can be freed without the
    // other.
    EXPECT_NE(Store, GlobalReg);
    EXPECT_EQ(Store->RegKey(), "Vedidi\\Ra14\\SolidWorks");
  }
  const auto& Handlers = Sim.SimClient().Handlers;
  ASSERT_EQ(Handlers.size(), 1u);
  EXPECT_EQ(Handlers[0], Module->FDoRovezavPanelNew->FNotificationHandler);
}

TEST_F(PanelTest, ALibraryErrorCreatingThePcbPanelIsShownAndStartUpGoesOn)
{
  TDoRovezavPanelMakers Makers = TDoRovezavPanelMakers::Default();
  // Only the PCB panel's maker is replaced; the library panel keeps its default maker, which lets
  // the test see that start-up carries on with it.
  Makers.PcbPanel = [](TApplicationObject*) -> std::shared_ptr<TfrmAdPanelforSW>
  { throw EHostError("Resource TfrmAdPanelforSW not found"); };
  auto Module = std::make_shared<TDoRovezav>(Sim.Client(), Makers);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Exception creating New Sw Vantori panel : Resource "
                                      "TfrmAdPanelforSW not found\n\rUse the toolbar"}));
  EXPECT_FALSE(Module->FDoRovezavPanelNew);
  EXPECT_FALSE(Module->FDoRovezavPanelNewView);
  ASSERT_TRUE(Module->FPcbLibPanelView);
  // The failed panel adds no empty view: the library panel's view moves up to index 0, and the
  // command launcher is still filled.
  ASSERT_EQ(Module->GetViewCount(), 1);
  EXPECT_EQ(Module->GetView(0)->GetViewName(), "PcbLibDoRovezav2014");
  EXPECT_EQ(LinesOf("view-add"), (std::vector<std::string>{"view-add\tPcbLibDoRovezav2014"}));
  EXPECT_EQ(Module->GetLauncher()->GetCommandCount(), 64);
}

TEST_F(PanelTest, AnErrorInsideThePcbPanelsOwnCreationIsShownAndThePanelStays)
{
  // The first registration of a handler fails. That happens inside the form's own creation, which
  // catches the error and shows it, so the maker still returns a form and the view is added. The
  // price is that the panel has no handler in the client's list.
  Sim.Script().FailOn("IClient.RegisterNotificationHandler", 1, "handler list full");
  auto Module = StartModule();
  ASSERT_TRUE(Module);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Exception in Sw Panel form create : handler list full"}));
  ASSERT_TRUE(Module->FDoRovezavPanelNew);
  EXPECT_EQ(Module->FDoRovezavPanelNew->Caption, "Sw2014 Vantori");
  EXPECT_TRUE(Module->FDoRovezavPanelNewView);
  EXPECT_TRUE(Sim.SimClient().Handlers.empty());
  EXPECT_EQ(Module->GetViewCount(), 2);
}

TEST_F(PanelTest, OtherErrorsCreatingThePcbPanelAndAnyErrorOfTheLibraryPanelPassOn)
{
  TDoRovezavPanelMakers Foreign = TDoRovezavPanelMakers::Default();
  Foreign.PcbPanel = [](TApplicationObject*) -> std::shared_ptr<TfrmAdPanelforSW>
  { throw std::runtime_error("not a library error"); };
  // The type of the exception decides for the PCB panel: EHostError is shown in a box,
  // std::runtime_error passes through the constructor.
  EXPECT_THROW(std::make_shared<TDoRovezav>(Sim.Client(), Foreign), std::runtime_error);
  TDoRovezavPanelMakers LibFails = TDoRovezavPanelMakers::Default();
  LibFails.PcbLibPanel = [](TApplicationObject*) -> std::shared_ptr<TPcbLibToolsPanel>
  { throw EHostError("library panel"); };
  // For the library panel even EHostError is passed on, the same type that the PCB panel's
  // creation turns into a message.
  EXPECT_THROW(std::make_shared<TDoRovezav>(Sim.Client(), LibFails), EHostError);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PanelTest, ThePanelHearsNothingOnceItIsGone)
{
  auto Module = StartModule();
  // The shared pointer keeps the handler object alive beyond its panel, as a host in the middle of
  // a delivery might. The call at the end must then find that the panel is gone and do nothing.
  auto Handler = Module->FDoRovezavPanelNew->FNotificationHandler;
  Sim.SimClient().Modules.clear();
  Sim.SimClient().PanelViews.clear();
  Module.reset();
  // Dropping the module and the views is not enough to end the panel; its form goes when the
  // application object frees the forms it owns.
  Application().FreeOwnedForms();
  EXPECT_TRUE(Sim.SimClient().Handlers.empty());
  EXPECT_NO_THROW(Handler->HandleNotification(std::make_shared<TGraphicViewerNotification>()));
}

} // namespace

namespace
{

TEST_F(PanelTest, TheModuleFillsEveryEntryOfThePanelTableWhenItStarts)
{
  // Emptied first, so that entries left by an earlier start cannot make the check pass.
  PanelCommands() = TPanelCommandTable{};
  auto Module = StartModule();
  const TPanelCommandTable& Table = PanelCommands();
  // Each entry is turned into whether its function is set. The size check below divides the
  // table's size by that of one std::function, which works only while the table holds nothing but
  // std::function members and these have one size whatever their signature.
  const std::pair<const char*, bool> Entries[] = {
      {"RunPanelCreateAssembly", bool(Table.RunPanelCreateAssembly)},
      {"RunPanelCreateBoardOutlinePart", bool(Table.RunPanelCreateBoardOutlinePart)},
      {"RunPanelUpdateFromSolidWorks", bool(Table.RunPanelUpdateFromSolidWorks)},
      {"RunPanelUpdateSwFeaturesFromPcb", bool(Table.RunPanelUpdateSwFeaturesFromPcb)},
      {"RunDoRovezavPrefs", bool(Table.RunDoRovezavPrefs)},
      {"RunAboutDoRovezav", bool(Table.RunAboutDoRovezav)},
      {"RunShowPlacementDifferences", bool(Table.RunShowPlacementDifferences)},
      {"RunCheckCompOutlineFromPcbLib", bool(Table.RunCheckCompOutlineFromPcbLib)},
      {"RunReviewPartXref", bool(Table.RunReviewPartXref)},
      {"RunHelp", bool(Table.RunHelp)},
      {"RunCreateVariantConfigurations", bool(Table.RunCreateVariantConfigurations)},
      {"RunUpdateFeatureManagerDisplay", bool(Table.RunUpdateFeatureManagerDisplay)},
      {"RunReportCustomProperties", bool(Table.RunReportCustomProperties)},
      {"RunCheckForGapErrors", bool(Table.RunCheckForGapErrors)},
      {"RunCreatePartsFromPcbLib", bool(Table.RunCreatePartsFromPcbLib)},
      {"RunColourSettings", bool(Table.RunColourSettings)},
      {"RunPcbLibPartCommand", bool(Table.RunPcbLibPartCommand)},
      {"ShowTextFileMessage", bool(Table.ShowTextFileMessage)},
      {"GetPanelTreeDataFromPcb", bool(Table.GetPanelTreeDataFromPcb)},
      {"GetPanelTreeDataFromSolidWorks", bool(Table.GetPanelTreeDataFromSolidWorks)},
  };
  // Every member of the table is listed: a new entry must be added here too.
  static_assert(sizeof(Entries) / sizeof(Entries[0]) ==
                sizeof(TPanelCommandTable) / sizeof(std::function<void()>));
  for (const auto& [Name, Filled] : Entries)
    EXPECT_TRUE(Filled) << Name;
}

TEST_F(PanelTest, TheHostShowsAPanelWhichPlaysTheScriptAndHidesIt)
{
  auto Module = StartModule();
  auto Panel = Module->FDoRovezavPanelNew;
  ASSERT_TRUE(Panel);
  std::string Log;
  Panel->OnShow = [&](TObject*) { Log += "show;"; };
  Panel->OnHide = [&](TObject*) { Log += "hide;"; };
  TButton Refresh{"RefreshButton"};
  Refresh.Caption = "Refresh";
  Refresh.OnClick = [&](TObject*) { Log += "refresh;"; };
  Panel->AddControl(Refresh);
  TStringList Script;
  Script.SetText("Show\nClick Refresh\n");
  // The script is queued before the panel is shown, since showing it is what plays the lines. The
  // log proves the order: show, then the click, then hide.
  Dialogs->QueueScript(Script);
  // The first letter differs in case from the name used for hiding, and both calls succeed: panel
  // names are found without regard to case.
  EXPECT_TRUE(Sim.ShowPanel("doRovezavNew2014"));
  EXPECT_TRUE(Sim.HidePanel("DoRovezavNew2014"));
  EXPECT_FALSE(Sim.ShowPanel("Nothing"));
  EXPECT_EQ(Log, "show;refresh;hide;");
  ASSERT_EQ(Dialogs->Views().size(), 1u);
  const std::string View = Dialogs->Views()[0];
  // Searching backwards from position 0 can only match at the start, so this tests that the view
  // begins with the form's line.
  EXPECT_EQ(View.rfind("TForm ADPCBPanel \"Sw2014 Vantori\"\n", 0), 0u) << View;
  EXPECT_NE(View.find("\n  TButton RefreshButton \"Refresh\"\n"), std::string::npos) << View;
}

} // namespace

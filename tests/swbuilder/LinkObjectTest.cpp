// Tests of the SolidWorks link object: connection, the sketch preference, the attribute
// definition, the stop request, the window and the thickness rules.
#include "board3d/MultiLayerObjectList.h"
#include "platform/host/sim/SimPcbPrimitives.h"
#include "platform/host/sim/SimSch.h"
#include "tests/support/BoardText.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/swbuilder/LinkFixture.h"

#include <stdexcept>

namespace
{

// Each test drives one link against the substitute CAD program and then reads what it left behind:
// status lines, panel rows, message boxes, session toggles and the call log. The base fixture
// makes a link before each test. A test makes another where it needs fresh link state or settings
// that were not there at set-up. Run gives the order of a whole run: start, work, session end,
// report. The remaining tests call single steps themselves to look at the state between them.
class LinkObjectTest : public TLinkTest
{
protected:
  /// A run as the drivers make it: the common start, the work, the end also after an exception.
  void Run(const std::function<void()>& aWork)
  {
    try
    {
      // The result is not looked at, so the work runs even after a failed start.
      Link->InitialiseSettings(true);
      aWork();
    }
    catch (const std::exception&)
    {
    }
    // Standing after the catch, the end is reached on both paths. An exception not derived from
    // std::exception would pass by it.
    Link->EndSwSession();
    Link->DisplayReportsInMessagePanel(Link->FProductName);
  }
};

/// A server whose connections fail with a message.
class TFailingServer : public ISwServer
{
public:
  std::shared_ptr<ISwDispatch> Connect(TSwConnectKind, const std::string&) override
  {
    // The short text shows up again in the expected box and panel rows, which proves that the link
    // passes the server's message on.
    throw ESwError("X");
  }
};

TEST_F(LinkObjectTest, SketchPreferenceOffForTheRunAndRestoredAlsoAfterAnException)
{
  // Set before the run, because the start is what switches the preference off and remembers that
  // it was on.
  Sw()->Toggles[swSketchCreateSketchOnNewPart] = true;
  bool SeenOff = false;
  Run(
      [&]
      {
        // Sampled inside the run, since the toggle is back on by the time Run returns. If the work
        // were not called, SeenOff would stay false and the test would fail.
        SeenOff = !Sw()->Toggles[swSketchCreateSketchOnNewPart];
        throw std::runtime_error("the run fails");
      });
  EXPECT_TRUE(SeenOff);
  EXPECT_TRUE(Sw()->Toggles[swSketchCreateSketchOnNewPart]);
  const auto Texts = PanelTexts();
  const auto Off = std::find(Texts.begin(), Texts.end(), "Create Sketch On New Part is Off");
  const auto On = std::find(Texts.begin(), Texts.end(), "Create Sketch On New Part restored to On");
  EXPECT_NE(Off, Texts.end());
  EXPECT_NE(On, Texts.end());
  // The order alone proves little: with the second row missing, On is the end iterator and this
  // still holds. The two checks above rule that out.
  EXPECT_LT(Off, On);
  EXPECT_FALSE(Link->Connected());
  EXPECT_FALSE(Sw()->CommandInProgress);

  // Already off: nothing reported, nothing restored.
  Sim.Messages()->Rows.clear();
  Sw()->Toggles[swSketchCreateSketchOnNewPart] = false;
  // A new link holds nothing remembered from the first run, so a restore seen here could only come
  // from this one.
  Link = MakeLink();
  Run([] {});
  for (const auto& Text : PanelTexts())
    EXPECT_EQ(Text.find("Create Sketch On New Part"), std::string::npos) << Text;
  EXPECT_FALSE(Sw()->Toggles[swSketchCreateSketchOnNewPart]);
}

TEST_F(LinkObjectTest, ConnectionReportsVersionAndMakesSolidWorksVisible)
{
  EXPECT_TRUE(Link->InitialiseSettings(true));
  EXPECT_TRUE(Link->Connected());
  EXPECT_EQ(Link->FSwVersion, "22.1.0");
  EXPECT_TRUE(Has(*Link->FStatusReportList, "SolidWorks Version : 22.1.0 | Sw2014"));
  EXPECT_TRUE(Sw()->Visible);
  EXPECT_TRUE(Sw()->CommandInProgress);
  // Metres per host unit: a mil is 10000 units, and 10000 * 2.54e-9 gives 2.54e-5 m.
  EXPECT_DOUBLE_EQ(Link->FSwFactor, 2.54e-9);
  Link->EndSwSession();
  EXPECT_FALSE(Sw()->CommandInProgress);
  // Ending the session clears the command state but leaves the window shown to the user.
  EXPECT_TRUE(Sw()->Visible);
}

TEST_F(LinkObjectTest, FreshSessionRegistersTheDefinitionWithItsElevenParameters)
{
  ASSERT_TRUE(Link->ConnectToSolidWorks());
  ASSERT_TRUE(Link->FAttDef);
  EXPECT_EQ(Link->FAttDef->GetName(), "KRVVedidiSwAttributes");
  // Kept for the second half, where the next link must end up with this same object.
  const auto Registered = Sw()->Registered("KRVVedidiSwAttributes");
  ASSERT_TRUE(Registered);
  std::vector<std::string> Names;
  for (const auto& P : Registered->Parameters)
    Names.push_back(P.Name);
  // Vector equality checks the order as well as the names, so a parameter added, dropped or moved
  // fails here.
  EXPECT_EQ(Names, (std::vector<std::string>{"SwElementName", "SwDesignator", "SwPackageName",
                                             "SwFootprint", "SwPartNumber", "SwComponentType",
                                             "SwSourcePcbFilename", "SwMultiLayerFeatureName",
                                             "SwMultiLayerFeatureType", "UpperLayerName",
                                             "LowerLayerName"}));
  const auto& Status = *Link->FStatusReportList;
  EXPECT_TRUE(Has(Status, "Attribute Definition Registered : KRVVedidiSwAttributes"));
  // Only the start of the line is compared, because its ending is not fixed.
  EXPECT_TRUE(std::any_of(Status.begin(), Status.end(),
                          [](const std::string& L)
                          { return L.rfind("Time for AttDef ", 0) == 0; }));
  EXPECT_FALSE(Has(Status, "Using existing Attribute Definition"));

  // A second link while a tagged document is active takes that document's definition.
  TSwPartBuilder Part(
      Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100, 100));
  Part.SketchOn("Front Plane").Rectangle(0, 0, 0.01, 0.01);
  const auto Boss = Part.Extrude(0.001);
  // This instance is what tags the document; the second link finds the definition through it.
  ASSERT_TRUE(Link->FAttDef->CreateInstance5(Part.Doc, Boss, "SwTopPadsBoss", 1, 2));
  Link->EndSwSession();
  Link = MakeLink();
  ASSERT_TRUE(Link->ConnectToSolidWorks());
  // Compares pointers: an equal definition registered anew would fail.
  EXPECT_EQ(Link->FAttDef, std::static_pointer_cast<IAttributeDef>(Registered));
  EXPECT_TRUE(Has(*Link->FStatusReportList, "Using existing Attribute Definition"));
  for (const auto& Line : *Link->FStatusReportList)
    EXPECT_EQ(Line.rfind("Time for AttDef", 0), std::string::npos) << Line;
}

TEST_F(LinkObjectTest, FailedConnectionEndsTheStartWithoutCallingSolidWorks)
{
  // The link already exists at this point, so the test also relies on the server being looked up
  // when connecting, not when the link is made.
  ExchangeSwServer(std::make_shared<TFailingServer>());
  EXPECT_FALSE(Link->InitialiseSettings(true));
  EXPECT_FALSE(Link->Connected());
  // The box joins both sentences in one text, while the panel gets them as separate rows.
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"X\n\rIs SolidWorks 2014 installed on this computer?"}));
  const auto Texts = PanelTexts();
  for (const char* Line : {"Failed to connect to SolidWorks (Running or New): X", "X",
                           "Is SolidWorks 2014 installed on this computer?"})
    EXPECT_NE(std::find(Texts.begin(), Texts.end(), Line), Texts.end()) << Line;
  Link->EndSwSession();

  // An object that is not the application: reported, and never called.
  ExchangeSwServer(Server);
  const auto Running = Sw();
  // Cleared after the session is started, so that an entry found at the end can only come from the
  // link's attempt.
  Running->CallLog.ClearLog();
  Server->InterfaceNotSupported = true;
  Link = MakeLink();
  EXPECT_FALSE(Link->ConnectToSolidWorks());
  const auto After = PanelTexts();
  EXPECT_NE(std::find(After.begin(), After.end(),
                      "Failed to connect to running or new instance of SolidWorksInterface not "
                      "Supported"),
            After.end());
  Link->EndSwSession();
  EXPECT_TRUE(Running->CallLog.Log().empty());
  // The record still holds the box of the first failure, so two means one box for each failed
  // connection.
  EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(LinkObjectTest, StopWithSolidWorksInvisibleExitsOnceAndEndsTheSession)
{
  Sw()->Toggles[swSketchCreateSketchOnNewPart] = true;
  // Held directly, because Sw() goes through the server's Start on each call and the checks below
  // need the session that was exited.
  const auto Session = Sw();
  ASSERT_TRUE(Link->InitialiseSettings(true));
  // Must follow the start, which makes the program visible and would undo it.
  Session->Visible = false;
  Link->FStopRequest = true;
  EXPECT_TRUE(Link->StopRequested());
  EXPECT_FALSE(Link->Connected());
  // Asked again after the exit: the answer stays true, and the count below shows that the program
  // is not told to exit twice.
  EXPECT_TRUE(Link->StopRequested());
  Link->EndSwSession();
  Link->DisplayReportsInMessagePanel(Link->FProductName);
  EXPECT_EQ(Session->CallLog.Count("ISldWorks.ExitApp"), 1);
  // Being last in the log means the preference was restored before the exit, and that neither the
  // second question nor the session end called the program afterwards.
  EXPECT_EQ(Session->CallLog.Log().back(), "ISldWorks.ExitApp");
  EXPECT_TRUE(Session->Toggles[swSketchCreateSketchOnNewPart]);
  EXPECT_EQ(Link->ModalResult, mrOk);
  const auto Texts = PanelTexts();
  EXPECT_NE(std::find(Texts.begin(), Texts.end(), "Create Sketch On New Part restored to On"),
            Texts.end());
  EXPECT_TRUE(std::any_of(Texts.begin(), Texts.end(),
                          [](const std::string& T)
                          { return T.rfind("User Requested Stop : ", 0) == 0; }));
  EXPECT_EQ(StatusBar_GetText(0), "Process Terminated");
}

TEST_F(LinkObjectTest, WindowPlaceButtonsAndStopRequests)
{
  // A board with an outline: one without is refused before the window's run starts.
  ASSERT_TRUE(OpenBoardText(Sim, ExampleText("rectangular-board.json")));
  Link = MakeLink();
  // Only the top is stored. The left position has no entry, so the window falls back to the 250
  // expected below.
  GlobalReg->SetIntegerInRegistry("StopFormTop", 120);
  // Stands in for the user while the window is open; the checks inside see the window before Start
  // is pressed.
  Link->OnModalLoop = [&](TForm&)
  {
    EXPECT_EQ(Link->Top, 120);
    EXPECT_EQ(Link->Left, 250);
    EXPECT_FALSE(Link->StopButton.Visible);
    Link->KeyPress('a');
    EXPECT_FALSE(Link->FStopRequest);
    Link->KeyPress(27);
    EXPECT_TRUE(Link->FStopRequest);
    // Moved before closing, so that the 300 read from the registry afterwards shows the last
    // position being stored, not the initial one.
    Link->Left = 300;
    Link->StartButton.Click();
  };
  Link->FAction = sbBOARDPARTONLY;
  EXPECT_EQ(Link->ShowLinkWindow(), mrOk);
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("StopFormLeft"), 300);
  EXPECT_FALSE(Link->StartButton.Visible);
  EXPECT_TRUE(Link->StopButton.Visible);
  EXPECT_EQ(Link->Caption, "Sw Vantori");
  EXPECT_EQ(Link->StartButton.Caption, "Start Export");

  // The same presses from the dialog script: Esc, then Start.
  auto Scripted = MakeLink();
  TStringList Script;
  Script.SetText("Key 27\nClick Start Export\n");
  Dialogs.Sim().QueueScript(Script);
  EXPECT_EQ(Scripted->ShowLinkWindow(), mrOk);
  EXPECT_TRUE(Scripted->FStopRequest);
  EXPECT_TRUE(Scripted->StopButton.Visible);

  auto Other = MakeLink();
  // This window is not opened, so the button is shown by hand and its click alone must raise the
  // request.
  Other->StopButton.Visible = true;
  Other->StopButton.Click();
  EXPECT_TRUE(Other->FStopRequest);
  // A stop request belongs to its link: a new one starts without it, although Other has just been
  // stopped.
  EXPECT_FALSE(MakeLink()->StopRequested());
}

TEST_F(LinkObjectTest, ThicknessFromTheStackOrTheRegistryAndNoCopperWithoutCopperFeatures)
{
  GlobalReg->SetIntegerInRegistry("BoardThickness", 50000);
  Link->FMultiLayerMode = true;
  Link->fMultiLayerObjectList = std::make_shared<TMultiLayerObjectList>();
  // Host units, scaled to metres by the start: 0.0000005 m of board counts as none.
  Link->fMultiLayerObjectList->fBoardThickessForExtrusion = 0.0000005 / 2.54e-9;
  Link->fMultiLayerObjectList->fCommonCopperThickness = 14000;
  Link->FDoPads = true;
  Link->SetScaleFactorAndThickness();
  // The stack's 5e-7 m counts as none, so the registry's 50000 units are taken: 1.27e-4 m, or 5
  // mil.
  EXPECT_DOUBLE_EQ(Link->FBoardThickness, 50000 * 2.54e-9);
  // Copper still comes from the stack: 14000 units are 1.4 mil, or 3.556e-5 m.
  EXPECT_DOUBLE_EQ(Link->FCopperThickness, 14000 * 2.54e-9);

  Link->FDoPads = Link->FDoTracks = Link->FDoPolygons = false;
  Link->SetScaleFactorAndThickness();
  // With pads, tracks and polygons all off the copper is zero, even though the list still holds a
  // thickness.
  EXPECT_EQ(Link->FCopperThickness, 0);

  Link->FMultiLayerMode = false;
  Link->FUseLsm = false;
  Link->FDoTracks = true;
  Link->SetScaleFactorAndThickness();
  // Outside multi-layer mode the list's 14000 is ignored and 10000 units, 1 mil, are used. Tracks
  // alone are enough to ask for copper.
  EXPECT_DOUBLE_EQ(Link->FCopperThickness, 10000 * 2.54e-9);
}

TEST_F(LinkObjectTest, EveryStartFindsTheStackScaledOnce)
{
  // A second start on one link (the active-document test after a build's start) once scaled the
  // stack-up list again: the board came out 2.54e-9 times too thin. The list records its unit,
  // so a later start keeps a list in metres, and one in another unit stops with both units named.
  Link->FMultiLayerMode = true;
  Link->fMultiLayerObjectList->fBoardThickessForExtrusion = 62 * 10000;
  // The first pass scales 620000 units to 0.0015748 m. The later passes must leave that alone; a
  // second scaling would give about 4e-12 m.
  for (int Start = 0; Start < 3; ++Start)
  {
    Link->SetScaleFactorAndThickness();
    EXPECT_EQ(Link->fMultiLayerObjectList->fUnitsFlag, suSolidWorksUnits);
    EXPECT_DOUBLE_EQ(Link->fMultiLayerObjectList->fBoardThickessForExtrusion, 62 * 10000 * 2.54e-9);
    EXPECT_DOUBLE_EQ(Link->FBoardThickness, 62 * 10000 * 2.54e-9);
  }
  // Neither host units nor metres, so the list can be neither scaled nor kept.
  Link->fMultiLayerObjectList->fUnitsFlag = suMil;
  try
  {
    Link->SetScaleFactorAndThickness();
    // Reached only when nothing was thrown; without it the test would pass silently in that case.
    ADD_FAILURE() << "no EListUnitsError";
  }
  catch (const EListUnitsError& E)
  {
    EXPECT_EQ(E.Message(), "Cannot scale the stack-up list: it holds mils, expected host units");
  }
}

TEST_F(LinkObjectTest, ComponentReferencesShownInABox)
{
  auto Component = TSimComponent::Create();
  Component->DesignatorText->SetState_Text("R1");
  Component->SetSourceLibReference("RES_0805");
  auto Sch = std::make_shared<TSimSchComponent>("R1", TCoordRect{}, nullptr);
  Sch->LibReference = "Resistor";
  Link->XferParamsToSwPart(Component, Sch);
  // The order is designator, the component's own library reference, then the schematic component's
  // reference.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"R1 RES_0805 Resistor"}));
}

TEST_F(LinkObjectTest, SettingsReportAndPartsFolderWritten)
{
  Link->FLocalLibraryPath = "C:\\Lib\\";
  Link->FOrientationIsFront = false;
  // Works without a connection: it adds the settings to the status list and also stores the parts
  // folder in the registry.
  Link->ReportSwSettings();
  EXPECT_TRUE(Has(*Link->FStatusReportList, "Orientation : Classic"));
  EXPECT_EQ(GlobalReg->GetStringFromRegistry("2014PartsFolder"), "C:\\Lib\\");
}

} // namespace

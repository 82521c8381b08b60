// The host library's classes and routines: command launcher, server module, parameter texts,
// status bar and progress, application object.
#include "platform/rtl/SysUtils.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

namespace
{

// A concrete module whose document factory counts its calls in Made and returns null. A test can
// thus tell that CreateDocument reached the override even though no document comes back.
class TTestModule : public TServerModule
{
public:
  using TServerModule::TServerModule;
  int Made = 0;

protected:
  std::shared_ptr<IServerDocument> NewDocument(const std::string&, const std::string&) override
  {
    ++Made;
    return nullptr;
  }
};

using CommandLauncherTest = THostSimTest;

TEST_F(CommandLauncherTest, KeepsRegistrationOrderAndIgnoresSecondRegistration)
{
  TCommandLauncher launcher("Module");
  int first = 0, second = 0;
  EXPECT_TRUE(launcher.RegisterCommand("Zeta", [&](auto&, auto&) { ++first; }));
  // A null procedure is accepted at registration. The entry still takes its place in both name
  // lists.
  EXPECT_TRUE(launcher.RegisterCommand("alpha", nullptr));
  // "ZETA" differs from "Zeta" in letter case alone, so it is a duplicate: the call returns false
  // and the first procedure stays, as the two counters show after the launch.
  EXPECT_FALSE(launcher.RegisterCommand("ZETA", [&](auto&, auto&) { ++second; }));
  ASSERT_EQ(launcher.GetCommandCount(), 2);
  EXPECT_EQ(launcher.GetCommandName(0), "Zeta");
  EXPECT_EQ(launcher.GetCommandName(1), "alpha");
  // The sorted list ignores case. A plain byte comparison would put "Zeta" before "alpha", because
  // capitals come before small letters in ASCII.
  EXPECT_EQ(launcher.GetSortedCommandNames(), (std::vector<std::string>{"alpha", "Zeta"}));
  EXPECT_EQ(launcher.LaunchCommand("zeta", "", nullptr), hrSuccess);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(CommandLauncherTest, LaunchesInAnyLetterCaseWithParameters)
{
  TCommandLauncher launcher("Module");
  std::vector<std::string> seen;
  launcher.RegisterCommand("CreateSolidWorksAssembly",
                           [&](auto&, const std::string& p) { seen.push_back(p); });
  for (const char* name :
       {"CreateSolidWorksAssembly", "createsolidworksassembly", "CREATESOLIDWORKSASSEMBLY"})
  {
    SCOPED_TRACE(name);
    EXPECT_EQ(launcher.LaunchCommand(name, "A=1", nullptr), hrSuccess);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CommandLauncherTest, AFailedCommandKeepsTheTextOfItsError)
{
  // A failed command once reached the user as a bare failure code.
  TCommandLauncher launcher("Module");
  launcher.RegisterCommand("Throws",
                           [](auto&, auto&) { throw EConvertError("'1E300' is out of range"); });
  // An int carries no message, so the launcher must catch it separately and supply a fixed text.
  launcher.RegisterCommand("ThrowsAnything", [](auto&, auto&) { throw 42; });
  launcher.RegisterCommand("Works", [](auto&, auto&) {});
  EXPECT_EQ(launcher.LaunchCommand("Throws", "", nullptr), hrException);
  EXPECT_EQ(launcher.LastErrorText(), "'1E300' is out of range");
  EXPECT_EQ(launcher.LaunchCommand("ThrowsAnything", "", nullptr), hrException);
  EXPECT_EQ(launcher.LastErrorText(), "an unknown error");
  // A successful launch empties the error text, so a caller cannot read the message of an earlier
  // failure.
  EXPECT_EQ(launcher.LaunchCommand("Works", "", nullptr), hrSuccess);
  EXPECT_EQ(launcher.LastErrorText(), "");
}

TEST_F(CommandLauncherTest, UnknownNameDoesNothing)
{
  TCommandLauncher launcher("Module");
  launcher.RegisterCommand("Known", [](auto&, auto&) {});
  EXPECT_EQ(launcher.LaunchCommand("Unknown", "", nullptr), hrNotFound);
  // An unknown name must leave the event log empty, so the status bar work that goes with a launch
  // may not happen either.
  EXPECT_TRUE(Sim.Log().Events().empty());
}

TEST_F(CommandLauncherTest, ClearsFieldsOneToThreeWithoutCurrentView)
{
  TCommandLauncher launcher("Module");
  launcher.RegisterCommand("Texts",
                           [](auto&, auto&)
                           {
                             // The procedure fills all four fields itself. Fields 1 to 3 being
                             // empty afterwards proves that the launcher clears them after the
                             // procedure has run, while field 0 keeps "text0".
                             for (int i = 0; i < 4; ++i)
                               StatusBar_SetText(i, "text" + std::to_string(i));
                           });
  EXPECT_EQ(launcher.LaunchCommand("Texts", "", nullptr), hrSuccess);
  EXPECT_EQ(Sim.Gui().Fields[0], "text0");
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(Sim.Gui().Fields[i], "") << i;
  EXPECT_EQ(Sim.Log().Count("statusbar-update"), 0);
}

TEST_F(CommandLauncherTest, CurrentViewUpdatesTheStatusBar)
{
  auto board = Sim.addBoard("C:\\b\\Board.PcbDoc");
  auto view = Sim.SimClient().FindDocument("C:\\b\\Board.PcbDoc")->Views[0];
  // The third text, index 2, is expected in field 3, so its place on the status bar is one higher
  // than its place in the view.
  view->StatusTexts = {"x", "y", "z"};
  TCommandLauncher launcher("Module");
  launcher.RegisterCommand("Nothing", [](auto&, auto&) {});
  EXPECT_EQ(launcher.LaunchCommand("Nothing", "", nullptr), hrSuccess);
  // The registered procedure does nothing, so this single update comes from the launcher.
  EXPECT_EQ(Sim.Log().Count("statusbar-update"), 1);
  EXPECT_EQ(Sim.Gui().Fields[3], "z");
}

TEST_F(CommandLauncherTest, ThrowingProcedureGivesFailureCode)
{
  TCommandLauncher launcher("Module");
  // Both kinds of throw must end inside LaunchCommand and become the same code; one that escaped
  // would fail the test.
  launcher.RegisterCommand("Throws", [](auto&, auto&) { throw Exception("boom"); });
  launcher.RegisterCommand("ThrowsOther", [](auto&, auto&) { throw 42; });
  EXPECT_EQ(launcher.LaunchCommand("Throws", "", nullptr), hrException);
  EXPECT_EQ(launcher.LaunchCommand("ThrowsOther", "", nullptr), hrException);
}

TEST_F(CommandLauncherTest, StateDefaultsToEnabledVisibleUnchecked)
{
  TCommandLauncher launcher("Module");
  launcher.RegisterCommand("Plain", nullptr);
  // The flags and the caption start at the opposite of the expected defaults, so an output that
  // GetCommandState left alone would be noticed.
  bool enabled = false, checked = true, visible = false;
  std::string caption = "x", image = "y";
  ASSERT_TRUE(
      launcher.GetCommandState("plain", "", nullptr, enabled, checked, visible, caption, image));
  EXPECT_TRUE(enabled);
  EXPECT_FALSE(checked);
  EXPECT_TRUE(visible);
  EXPECT_EQ(caption, "");
  EXPECT_FALSE(
      launcher.GetCommandState("missing", "", nullptr, enabled, checked, visible, caption, image));
}

using ServerModuleTest = THostSimTest;

TEST_F(ServerModuleTest, KeepsViewsDocumentsAndShutdown)
{
  auto module = std::make_shared<TTestModule>(Sim.Client(), "Ze2014RuzevuvAr14");
  EXPECT_EQ(module->GetModuleName(), "Ze2014RuzevuvAr14");
  EXPECT_EQ(module->GetLauncher()->GetName(), "Ze2014RuzevuvAr14");
  // A null view is refused instead of stored, which is why the count is 1 after the real view is
  // added.
  EXPECT_EQ(module->AddServerView(nullptr), hrFailure);
  auto view = std::make_shared<TServerPanelView>("PanelView", nullptr);
  EXPECT_EQ(module->AddServerView(view), hrSuccess);
  EXPECT_EQ(module->GetViewCount(), 1);
  EXPECT_EQ(module->CreateDocument("PCB", "a.PcbDoc"), nullptr);
  EXPECT_EQ(module->Made, 1);
  // The factory was called once but gave null, and a null document must not be added to the
  // module's list.
  EXPECT_EQ(module->GetDocumentCount(), 0);
  EXPECT_FALSE(module->IsShuttingDown());
  // The module has to be loaded into the simulated host before the notification is sent, since it
  // is the host that passes the shutdown on.
  Sim.loadModule(module);
  Sim.SendNotification("vedidi.vdx.system", cSystemNotification_Shutdown);
  EXPECT_TRUE(module->IsShuttingDown());
}

TEST_F(ServerModuleTest, IdleTimeRunsTheApplicationIdleProcessing)
{
  auto module = std::make_shared<TTestModule>(Sim.Client(), "M");
  int idle = 0;
  // This call comes before the handler is assigned and must pass without it. The counter therefore
  // ends at 1, from the second call.
  module->ApplicationIdle();
  Application().OnIdle = [&] { ++idle; };
  module->ApplicationIdle();
  EXPECT_EQ(idle, 1);
}

TEST_F(ServerModuleTest, CachesTheClientWhenNoneIsCached)
{
  // The cache is emptied first so that the check depends on the module's constructor storing the
  // client it receives, not on one cached earlier.
  SetClient(nullptr);
  auto module = std::make_shared<TTestModule>(Sim.Client(), "M");
  EXPECT_EQ(GetClient(), Sim.Client());
}

// One row of the table: PutParameter is applied to Before with Key and Value, and the whole
// resulting text must equal After.
struct TPutCase
{
  // Used as the suffix of the generated test's name, so it must be unique and hold just letters
  // and digits.
  const char* Name;
  const char* Before;
  const char* Key;
  const char* Value;
  const char* After;
};

class PutParameterTest : public ::testing::TestWithParam<TPutCase>
{
};

TEST_P(PutParameterTest, SetsTheName)
{
  // PutParameter edits its text in place, so the row's constant is copied into a string first.
  std::string parameters = GetParam().Before;
  PutParameter(parameters, GetParam().Key, GetParam().Value);
  EXPECT_EQ(parameters, GetParam().After);
}

// Pairs are joined by "|". Replacing B in "A=1|B=2|C=3" with "  new  " trims the value and keeps
// its position, giving "A=1|B=new|C=3". A match in another case keeps the spelling already in the
// text, and an empty value leaves "A=" instead of removing the pair. A value may contain "=",
// because the first one in a pair ends the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PutParameterTest,
    ::testing::Values(
        TPutCase{"FirstName", "", "Action", "Redraw", "Action=Redraw"},
        TPutCase{"Appends", "Action=Redraw", "Scope", "All", "Action=Redraw|Scope=All"},
        TPutCase{"ReplacesInPlaceTrimmed", "A=1|B=2|C=3", "B", "  new  ", "A=1|B=new|C=3"},
        TPutCase{"ReplacesIgnoringCase", "Action=Redraw", "ACTION", "Board", "Action=Board"},
        TPutCase{"NewValueTrimmed", "A=1", "B", " x ", "A=1|B=x"},
        TPutCase{"EmptyValue", "A=1", "A", "", "A="},
        TPutCase{"QueryWithEquals", "A=1", "Expr", "(id='Can') and (X = 1)",
                 "A=1|Expr=(id='Can') and (X = 1)"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ProcessParameterTest, ValuesTheTextCannotCarryAreRefused)
{
  // A "|" in a value (a file name) once split into pairs the caller never meant.
  for (const char* Value : {"C:\\a|b.txt", "Name = 'U1' | 1", "|", " x|1 "})
  {
    SCOPED_TRACE(Value);
    std::string parameters = "Mode=Go";
    EXPECT_THROW(PutParameter(parameters, "Address", Value), EHostError);
    // The refusal must hold for replacing an existing name as well as for appending a new one, and
    // the text must be unchanged after both throws.
    EXPECT_THROW(PutParameter(parameters, "Mode", Value), EHostError);
    EXPECT_EQ(parameters, "Mode=Go");
  }
  std::string parameters;
  // "A=B" with "1" would be stored as "A=B=1" and read back as A with the value "B=1", so a name
  // containing "=" is refused.
  EXPECT_THROW(PutParameter(parameters, "A=B", "1"), EHostError);
  EXPECT_EQ(parameters, "");
}

TEST(ProcessParameterTest, GetParameterReadsByNameIgnoringCase)
{
  std::string value = "unchanged";
  EXPECT_TRUE(GetParameter("Object=Window|Location1.X=-190", "location1.x", value));
  EXPECT_EQ(value, "-190");
  value = "unchanged";
  // A missing name returns false and leaves the output untouched, so a caller may put a default in
  // it beforehand.
  EXPECT_FALSE(GetParameter("Object=Window", "Missing", value));
  EXPECT_EQ(value, "unchanged");
}

using ProgressTest = THostSimTest;

TEST_F(ProgressTest, LogsOneStepPerWholePercentAndNests)
{
  // With a total of 3 the steps give 33, 66 and 100: the percentage is cut down to a whole number,
  // not rounded.
  BeginProgress("Outer", 3);
  StepProgress();
  BeginProgress("Inner", 200);
  StepProgress(); // 0.5 % : nothing shown yet
  StepProgress(); // 1 %
  EndProgress();
  StepProgress();
  StepProgress();
  StepProgress(); // past the total: stays at 100
  EndProgress();
  EndProgress(); // none open: nothing
  // The number after each event name is the nesting depth. Once the inner progress ends, steps
  // count for the outer one again, so its 66 follows "progress-end" of depth 2. The fifth step and
  // the unmatched end add no line.
  EXPECT_EQ(Sim.Log().Lines(),
            (std::vector<std::string>{"progress-start\t1\t3\tOuter", "progress\t1\t33",
                                      "progress-start\t2\t200\tInner", "progress\t2\t1",
                                      "progress-end\t2", "progress\t1\t66", "progress\t1\t100",
                                      "progress-end\t1"}));
  EXPECT_EQ(Sim.Gui().ProgressDepth(), 0);
}

TEST_F(ProgressTest, ClearEmptiesAllFourFields)
{
  for (int i = 0; i < 4; ++i)
    StatusBar_SetText(i, "t");
  StatusBar_SetText(7, "ignored");
  StatusBar_Clear();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(StatusBar_GetText(i), "") << i;
  // Four texts set and four cleared make 8 entries. The write to field 7, outside the range 0 to
  // 3, must not add a ninth.
  EXPECT_EQ(Sim.Log().Count("status"), 8);
}

TEST(HostLibraryWithoutClientTest, RoutinesDoNothing)
{
  // There is no host fixture here, and a client could still be cached from an earlier test, so it
  // is dropped explicitly. Each routine must then return quietly or give an empty or null result.
  SetClient(nullptr);
  StatusBar_SetText(1, "x");
  BeginProgress("c", 1);
  RunHostProcess("PCB:Zoom", "Action=Redraw");
  EXPECT_EQ(StatusBar_GetText(1), "");
  EXPECT_EQ(GetWorkspace(), nullptr);
  EXPECT_EQ(GetPCBEditor(), nullptr);
}

using ApplicationObjectTest = THostSimTest;

TEST_F(ApplicationObjectTest, HelpKeywordOpensTheTopicThroughTheHost)
{
  EXPECT_FALSE(Application().HelpKeyword("Introduction")); // no help file yet
  Application().HelpFile = "C:\\Vedidi\\Help\\ZeZuzizev.iza";
  EXPECT_TRUE(Application().HelpKeyword("Introduction"));
  // A single line is expected, so the first call, made without a help file, must not have reached
  // the host.
  EXPECT_EQ(LinesOf("help"),
            (std::vector<std::string>{"help\tC:\\Vedidi\\Help\\ZeZuzizev.iza\tIntroduction"}));
}

TEST_F(ApplicationObjectTest, FreesOwnedFormsAndResets)
{
  auto form = std::make_shared<TServerPanelForm>(&Application());
  std::weak_ptr<TServerPanelForm> watch = form;
  Application().AddOwnedForm(form);
  // With the local pointer gone, the application's reference is what keeps the form alive. The
  // weak pointer observes this without owning the form, and expires once FreeOwnedForms lets go.
  form.reset();
  EXPECT_FALSE(watch.expired());
  Application().FreeOwnedForms();
  EXPECT_TRUE(watch.expired());
  Application().SetExeName("C:\\Vedidi\\Vedidi.exe");
  EXPECT_EQ(Application().GetExeName(), "C:\\Vedidi\\Vedidi.exe");
  Application().Reset();
  EXPECT_NE(Application().GetExeName(), "C:\\Vedidi\\Vedidi.exe");
}

TEST(ServerDialogTest, ShowModalReturnsTheResultOfExecute)
{
  class TOkDialog : public TServerDialog
  {
  public:
    using TServerDialog::TServerDialog;

  protected:
    void Execute() override { ModalResult = 1; }
  };
  TOkDialog dialog(nullptr);
  // A value other than the one Execute sets is stored first, so a result of 1 shows that ShowModal
  // ran Execute and read ModalResult afterwards.
  dialog.ModalResult = 5;
  EXPECT_EQ(dialog.ShowModal(), 1);
}

} // namespace

// The preferences dialog on the example board: what it shows without stored values, what OK and
// "Set to Default" write, the click rules, the failures that must write nothing, the buttons and
// the colour grid.
#include "ui/VeVaPreferences.h"

#include "platform/vault/sim/SimVaultClient.h"
#include "platform/vault/sim/SimVaultStore.h"
#include "platform/win/Files.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/PanelCommands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

namespace
{

// Runs the preferences dialog against the example board and a test registry. Most tests store some
// values, play a script through Run and compare the registry before and after; those that must
// look between two steps use Dialog and show it without a modal loop. Settings compares the whole
// store, Value a single entry. The rule behind most of them is that showing, clicking and Cancel
// leave the stored settings alone and OK writes them.
class PreferencesTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    // Opened before a dialog is made: the dialog takes its layers and folder from the focused
    // board, and without one it stays unfilled.
    Board = OpenBoardText(Sim, ExampleFileText("rectangular-board.json"));
    ASSERT_TRUE(Board);
  }
  /// The dialog as the command opens it, the user's actions queued.
  std::unique_ptr<TfrmVEVAPreferences> Dialog(const std::vector<std::string>& aActions)
  {
    // Sets the fields the dialog expects from its caller. The script is queued here and played
    // when the dialog runs modally.
    auto dialog = std::make_unique<TfrmVEVAPreferences>();
    dialog->FProductHelpFileName = "Help\\ZeZuzizev.iza";
    dialog->FHelpTopic = "Preferences";
    dialog->FPartExt = ".sldprt";
    dialog->FAssyExt = ".sldasm";
    dialog->FPartXrefExt = ".xrf";
    dialog->fReg = GlobalReg;
    dialog->fServerName = "Ze2014RuzevuvAr14";
    TStringList script;
    for (const std::string& line : aActions)
      script.Add(line);
    Dialogs->QueueScript(script);
    return dialog;
  }
  /// Runs the dialog with the actions and gives the dialog back (closed).
  std::unique_ptr<TfrmVEVAPreferences> Run(const std::vector<std::string>& aActions)
  {
    // ShowModal returns once the script has closed the dialog, so a script without a closing
    // action does not fit here. The controls keep their last state and can be read afterwards.
    auto dialog = Dialog(aActions);
    dialog->ShowModal();
    return dialog;
  }
  // The complete store as one text, so that an equal result before and after rules out a change to
  // an entry the test did not think of.
  std::string Settings() { return Registry.Store().ToJson().dump(); }
  /// A stored value as text ("" when missing).
  std::string Value(const std::string& aName)
  {
    if (!GlobalReg->EntryExists(aName))
      return "";
    // Text is tried first. An entry stored as a number or boolean gives no text and is read again
    // as an integer, so true comes back as "1". An empty text ends as "" just like a missing
    // entry; use EntryExists where that difference counts.
    const std::string text = GlobalReg->GetStringFromRegistry(aName);
    if (!text.empty())
      return text;
    const int number = GlobalReg->GetIntegerFromRegistry(aName);
    return number == -1 ? "" : std::to_string(number); // -1: an empty text
  }

  std::shared_ptr<TSimBoard> Board;
};

TEST_F(PreferencesTest, WithoutStoredValuesItOpensOnOptionsAndCancelWritesNothing)
{
  const std::string before = Settings();
  // Leaves from another page than the opening one, so that the next dialog also shows that Cancel
  // does not keep the page.
  auto dialog = Run({"Select jvstvSettingsCategories > Outlining Options", "Click Cancel"});
  EXPECT_EQ(Settings(), before) << "neither showing nor Cancel writes";
  auto fresh = Dialog({});
  // Read before Show, while the box still has the items it was designed with.
  EXPECT_EQ(fresh->cbCompOutlineLayer.Items[10], "Mechanicall11") << "the design-time items";
  fresh->Show();
  EXPECT_EQ(fresh->jvplSettingsPages.ActivePageIndex(), ppOptions);
  EXPECT_EQ(fresh->jvstvSettingsCategories.Items[fresh->jvstvSettingsCategories.ItemIndex()],
            "Options");
  EXPECT_EQ(fresh->edtMountingHolePrefix.Text(), "MH");
  EXPECT_TRUE(fresh->cbFastPartPlacement.Checked());
  EXPECT_TRUE(fresh->cbUsePcbFolder.Checked());
  EXPECT_TRUE(fresh->cbUseBodies.Checked()) << "as the build reads it when nothing is stored";
  EXPECT_TRUE(fresh->cbReUseAutoParts.Checked());
  EXPECT_TRUE(fresh->cbUseCompOutlines.Checked());
  EXPECT_EQ(fresh->edtShapesPerFeature.Text(), "100");
  EXPECT_FALSE(fresh->edtShapesPerFeature.Visible);
  // The number field belongs to Large Design Mode: it already holds 100 while hidden and appears
  // with the tick.
  fresh->cbLargeDesignMode.SetChecked(true);
  EXPECT_TRUE(fresh->edtShapesPerFeature.Visible);
  EXPECT_EQ(fresh->cbBoardOutline.Text(), "Board Shape")
      << "nothing stored: the build uses the board shape, not the empty 3DOutline layer";
  EXPECT_EQ(fresh->rgOutliningOptions.ItemIndex(), 1);
  EXPECT_EQ(fresh->cbPcbColour.Text(), "clGreen");
  EXPECT_EQ(fresh->cbRulesColour.Text(), "clSkyBlue");
  EXPECT_EQ(fresh->edtParameterName.Text(), "Solid_Model");
  EXPECT_FALSE(fresh->edtParameterName.Visible);
  // The default component outline layer, stored as 66 by an OK: mechanical layer n has the number
  // 56 + n.
  EXPECT_EQ(fresh->cbCompOutlineLayer.Text(), "Mechanical 10");
  EXPECT_EQ(fresh->gbPdmWorks.Caption, "PDM  Works");
  EXPECT_FALSE(fresh->gbPdmWorks.Enabled);
  ASSERT_EQ(fresh->StatusBar1.Panels.size(), 2u);
  EXPECT_EQ(fresh->StatusBar1.Panels[0].Width, 500);
  EXPECT_EQ(fresh->StatusBar1.Panels[1].Width, 200);
  // Hidden and freed before the comparison, because closing is the moment at which a window place
  // would be written.
  fresh->Hide();
  fresh.reset();
  EXPECT_EQ(Settings(), before) << "closing without moving the window keeps no place";
}

TEST_F(PreferencesTest, OkWritesTheTable)
{
  // One row of the table: what the user does, and what a single setting must hold after OK.
  struct TCase
  {
    const char* Name;
    std::vector<std::string> Actions;
    // For states a script cannot reach, such as a choice that is missing from the box's list.
    std::function<void(TfrmVEVAPreferences&)> Change; // programmatic, after show
    const char* Setting;
    std::string Expected;
  };
  // Layers are stored as 56 + n, so Mechanical 1 gives 57 and Mechanical 2 gives 58. A name that
  // cannot be resolved falls back: the board outline to 0, the board shape, and the component
  // outline to 67. An empty Expected means that the setting is left unstored.
  const std::vector<TCase> cases = {
      {"Clear Messages Panel ticked",
       {"Tick Clear Messages Panel"},
       nullptr,
       "ClearMessagePanel",
       "1"},
      {"Fast Part Placement unticked",
       {"Untick Fast Part Placement"},
       nullptr,
       "UseBulkPlacement",
       "0"},
      {"PDMWorks project",
       {"Select jvstvSettingsCategories > PDM Works", "Tick Use PDMWorks Vault",
        "Set PDMWorks Project = Boards", "Set PDMWorks Working Folder = C:\\Vault"},
       nullptr,
       "PdmWorksProject",
       "Boards"},
      {"PDMWorks folder",
       {"Select jvstvSettingsCategories > PDM Works", "Tick Use PDMWorks Vault",
        "Set PDMWorks Working Folder = C:\\Vault"},
       nullptr,
       "PdmWorksPartFolder",
       "C:\\Vault"},
      {"board outline on an enabled layer",
       {"Choose cbBoardOutline > Mechanical 1"},
       nullptr,
       "OutlineLayer",
       "57"},
      {"board outline on a layer not enabled",
       {},
       [](TfrmVEVAPreferences& d)
       { d.cbBoardOutline.SetItemIndex(d.cbBoardOutline.Items.Add("Mechanical 9")); },
       "OutlineLayer",
       "0"},
      {"component outline layer",
       {"Select jvstvSettingsCategories > Auto Parts", "Tick Use Component Outlines",
        "Choose cbCompOutlineLayer > Mechanical 2"},
       nullptr,
       "CompOutlineLayer",
       "58"},
      {"component outline layer missing",
       {"Select jvstvSettingsCategories > Auto Parts", "Tick Use Component Outlines"},
       [](TfrmVEVAPreferences& d)
       { d.cbCompOutlineLayer.SetItemIndex(d.cbCompOutlineLayer.Items.Add("Nowhere")); },
       "CompOutlineLayer",
       "67"},
      {"component outline layer while unticked",
       {"Select jvstvSettingsCategories > Auto Parts", "Untick Use Component Outlines"},
       nullptr,
       "CompOutlineLayer",
       ""},
      {"Use PCB Folder keeps the stored folder", {}, nullptr, "AssemblyDirectory", "C:\\Assy"},
      {"Assembly Folder while Use PCB Folder is off",
       {"Select jvstvSettingsCategories > Document Locations", "Untick Use PCB Folder",
        "Set Assembly Folder = C:\\Other"},
       nullptr,
       "AssemblyDirectory",
       "C:\\Other"},
      {"Orientation Classic", {"Set Orientation = Classic"}, nullptr, "OrientationIsFront", "0"},
      {"Shapes Per Feature",
       {"Select jvstvSettingsCategories > Outlining Options", "Tick Large Design Mode",
        "Set Shapes Per Feature = 250"},
       nullptr,
       "ShapesPerFeature",
       "250"},
      {"a colour box", {"Set PCB = $00123456"}, nullptr, "PcbColour", "$00123456"},
      {"the page shown",
       {"Select jvstvSettingsCategories > BOM Data to SolidWorks"},
       nullptr,
       "ActivePrefsPage",
       "7"},
      {"Set to Default then OK", {"Click Set to Default"}, nullptr, "UseBodiesForAutoParts", "1"},
      {"the part folders", {}, nullptr, "LocalLibrarySearchPath", "C:\\Parts,\"C:\\My Parts\""},
  };
  for (const TCase& c : cases)
  {
    SCOPED_TRACE(c.Name);
    // The cases share one registry, so each starts from an empty store. The two folder settings
    // are put back because some cases expect OK to keep them.
    Registry.Store().Clear();
    GlobalReg->SetStringInRegistry("AssemblyDirectory", "C:\\Assy");
    GlobalReg->SetStringInRegistry("LocalLibrarySearchPath", "C:\\Parts,\"C:\\My Parts\"");
    std::vector<std::string> actions = c.Actions;
    // With a Change, OK must stay out of the script, or the dialog would close before the change
    // is made.
    if (!c.Change)
      actions.push_back("Click OK");
    auto dialog = Dialog(actions);
    // Takes the place of the modal loop: play the queued actions, make the change, then click OK.
    // The lambda refers to c and dialog, which both live until ShowModal has returned.
    if (c.Change)
      dialog->OnModalLoop = [&](TForm& aForm)
      {
        aForm.RunServiceActions(TShownDialog::dkForm);
        c.Change(*dialog);
        aForm.PlayAction("Click OK");
      };
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(Value(c.Setting), c.Expected);
  }
}

TEST_F(PreferencesTest, APlainOkStoresOnlyWhatTheBuildReadsWhenNothingIsStored)
{
  // What a build takes for each of these when the settings file does not hold it.
  const std::vector<std::pair<std::string, std::string>> buildReads = {
      {"ReUseCreatedParts", "1"},
      {"UseBodiesForAutoParts", "1"},
      {"DoCompOutlines", "1"},
      {"CompOutlineLayer", "66"},
      {"AssemblyPathFromPcb", "1"},
      {"UseBulkPlacement", "1"},
      {"OrientationIsFront", "1"},
      {"CreatePartsFromEmbeddedStepModels", "0"},
      {"UseAutoPartsOnly", "0"},
      {"LargeDesignMode", "0"},
      {"MultiLayerBoardAsAssembly", "0"},
      {"ShapesPerFeature", "100"},
      {"MountingHolePrefix", "MH"},
      {"PcbColour", "clGreen"},
      {"RulesColour", "clSkyBlue"},
      {"FlexPcbColour", "clTeal"},
  };
  // Nothing is stored beforehand, so OK writes what the controls show by default. Those values
  // have to match the build's own defaults, or opening the dialog and pressing OK would change the
  // next build.
  auto dialog = Run({"Click OK"});
  EXPECT_EQ(dialog->ModalResult, mrOk);
  for (const auto& [name, expected] : buildReads)
    EXPECT_EQ(Value(name), expected) << name;
  // The board outline is the exception: it is left out altogether instead of being stored as 0.
  EXPECT_FALSE(GlobalReg->EntryExists("OutlineLayer")) << "the board shape stays the build's";
}

TEST_F(PreferencesTest, OkStoresTheBoardOutlineOnlyWhenTheUserChoseAnother)
{
  // Separates what the box shows from what is stored, since the two differ when the board lacks
  // the stored layer.
  struct TCase
  {
    const char* Name;
    int Stored; // -1: nothing stored
    std::vector<std::string> Actions;
    const char* Shown;
    std::string Expected; // "" : still not stored
  };
  // On the rectangular example: mechanical 1 (57) and "3DOutline" (mechanical 13, 69) enabled,
  // mechanical 9 (65) not there.
  const std::vector<TCase> cases = {
      {"nothing stored, plain OK", -1, {}, "Board Shape", ""},
      {"mechanical 1 stored, plain OK", 57, {}, "Mechanical 1", "57"},
      {"3DOutline stored, plain OK", 69, {}, "3DOutline", "69"},
      {"a layer this board lacks is kept", 65, {}, "Board Shape", "65"},
      {"the board shape chosen over mechanical 1",
       57,
       {"Choose cbBoardOutline > Board Shape"},
       "Board Shape",
       "0"},
      {"3DOutline chosen with nothing stored",
       -1,
       {"Choose cbBoardOutline > 3DOutline"},
       "3DOutline",
       "69"},
      {"after Set to Default", 69, {"Click Set to Default"}, "Board Shape", "0"},
  };
  // Layer 65 is not on this board, so the box shows "Board Shape", yet OK leaves 65 in place for
  // boards that have it. The same text chosen by the user over a stored 57 is written as 0, and
  // Set to Default counts as such a choice: 69 becomes 0.
  for (const TCase& c : cases)
  {
    SCOPED_TRACE(c.Name);
    Registry.Store().Clear();
    // A negative value means that no entry is made, which is a different start from a stored 0.
    if (c.Stored >= 0)
      GlobalReg->SetIntegerInRegistry("OutlineLayer", c.Stored);
    std::vector<std::string> actions = c.Actions;
    actions.push_back("Click OK");
    auto dialog = Run(actions);
    EXPECT_EQ(dialog->cbBoardOutline.Text(), c.Shown);
    EXPECT_EQ(Value("OutlineLayer"), c.Expected);
  }
}

TEST_F(PreferencesTest, SetToDefaultShowsTheDefaultColumnAndOnlyOkWritesIt)
{
  // Both values differ from the defaults, so a write by the cancelled run could not go unnoticed.
  GlobalReg->SetIntegerInRegistry("ShapesPerFeature", 777);
  GlobalReg->SetStringInRegistry("ColourList", "R=clNavy");
  // Taken after the two values above are stored, so the comparison covers them too.
  const std::string before = Settings();
  auto cancelled = Run({"Click Set to Default", "Click Cancel"});
  EXPECT_EQ(Settings(), before) << "Cancel writes nothing";
  EXPECT_TRUE(cancelled->cbUseBodies.Checked()) << "the controls follow the defaults";
  EXPECT_EQ(cancelled->edtShapesPerFeature.Text(), "100");
  // Row 0 is the header; row 1 now holds the first default prefix instead of the stored R.
  EXPECT_EQ(cancelled->ColourGrid.Cells(0, 1), "C");

  // The cancelled run changed nothing, so this one starts again from 777 and the stored colour
  // list.
  auto dialog = Run({"Click Set to Default", "Click OK"});
  for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
           {"ReUseCreatedParts", "1"},
           {"ClearMessagePanel", "0"},
           {"ShapesPerFeature", "100"},
           {"OutliningMethodIndex", "1"},
           {"DoHeightRules", "1"},
           {"SketchOnly", "0"},
           {"PrePregColour", "clMoneyGreen"},
           {"ColourList",
            "C=clBlue,P=clGray,Q=clAqua,R=$004080FF,U=clBlack,X=clFuchsia,Y=clRed,J=clGray"},
           {"ReUsePcbPart", "0"}})
    EXPECT_EQ(Value(name), expected) << name;
}

TEST_F(PreferencesTest, ClickRulesEnableAndShowTheDependentControls)
{
  auto dialog = Dialog({});
  // Shown without a modal loop, so that each action runs at once and the controls can be checked
  // between two actions.
  dialog->Show();
  TfrmVEVAPreferences& d = *dialog;
  const auto play = [&](const std::string& aAction) { d.PlayAction(aAction); };

  play("Select jvstvSettingsCategories > Document Locations");
  play("Tick Auto Parts Only");
  // The alternatives inside EXPECT_FALSE make the check fail if even one of the three controls is
  // still enabled.
  EXPECT_FALSE(d.cbPartFolders.Enabled || d.btnPartFolders.Enabled || d.lblPartFolders.Enabled);
  play("Untick Auto Parts Only");
  EXPECT_TRUE(d.cbPartFolders.Enabled && d.btnPartFolders.Enabled && d.lblPartFolders.Enabled);

  play("Select jvstvSettingsCategories > Part Selection");
  EXPECT_FALSE(d.edtPartXref.Enabled || d.btnEditXref.Enabled || d.btnPartXref.Enabled ||
               d.cbUsePartConfigs.Enabled);
  // The cross reference controls depend on this choice alone: they are enabled here and disabled
  // again once Parameter is chosen below.
  play("Set Part Selection = Xref. File");
  EXPECT_TRUE(d.edtPartXref.Enabled && d.btnEditXref.Enabled && d.btnPartXref.Enabled &&
              d.cbUsePartConfigs.Enabled);
  EXPECT_FALSE(d.edtParameterName.Visible);
  play("Set Part Selection = Parameter");
  // The parameter name is shown or hidden, while the cross reference controls stay in view and are
  // merely disabled.
  EXPECT_TRUE(d.edtParameterName.Visible);
  EXPECT_FALSE(d.edtPartXref.Enabled);

  play("Select jvstvSettingsCategories > PDM Works");
  play("Tick Use PDMWorks Vault");
  EXPECT_TRUE(d.gbPdmWorks.Enabled && d.btnPdmProject.Enabled && d.btnResetLogin.Enabled);

  play("Select jvstvSettingsCategories > BOM Data to SolidWorks");
  // The controls of this page are hidden until Enable is ticked, not just disabled.
  EXPECT_FALSE(d.btnSetParams.Visible || d.cbUseConfigs.Visible || d.cbCopyParts.Visible ||
               d.btnReport.Visible);
  play("Tick Enable");
  EXPECT_TRUE(d.btnSetParams.Visible && d.cbUseConfigs.Visible && d.cbCopyParts.Visible &&
              d.btnReport.Visible);
  // Ticking Enable does not bring up these two buttons.
  EXPECT_FALSE(d.btnCompare.Visible || d.btnDeleteAll.Visible);

  play("Select jvstvSettingsCategories > Document Locations");
  EXPECT_FALSE(d.edtAssemblyFolder.Enabled);
  play("Untick Use PCB Folder");
  // Follows a typed folder through both states: ticking Use PCB Folder replaces the shown text by
  // the board's folder, and unticking brings C:\Typed back, so the dialog has to remember the
  // typed text separately.
  play("Set Assembly Folder = C:\\Typed");
  play("Tick Use PCB Folder");
  // The registry is still empty at this point, as the dialog has not been closed with OK.
  EXPECT_EQ(Value("AssemblyDirectory"), "") << "ticking keeps the typed folder for OK";
  EXPECT_FALSE(d.edtAssemblyFolder.Enabled);
  EXPECT_NE(d.edtAssemblyFolder.Text(), "C:\\Typed") << "the field shows the PCB's folder";
  play("Untick Use PCB Folder");
  EXPECT_EQ(d.edtAssemblyFolder.Text(), "C:\\Typed");

  play("Select jvstvSettingsCategories > Options");
  play("Set Feature Manager = PartName");
  // Choosing an entry changes the control alone; the index reaches the registry with OK.
  EXPECT_EQ(Value("FeatureTreeDisplayIndex"), "") << "OK writes it";
  d.Hide();
}

TEST_F(PreferencesTest, LoadingTheControlsWritesNothing)
{
  GlobalReg->SetStringInRegistry("AssemblyDirectory", "C:\\Assy");
  GlobalReg->SetBooleanInRegistry("AssemblyPathFromPcb", true);
  GlobalReg->SetIntegerInRegistry("FeatureTreeDisplayIndex", 1);
  GlobalReg->SetBooleanInRegistry("DoCompOutlines", true);
  GlobalReg->SetBooleanInRegistry("UsePdmWorksVault", true);
  GlobalReg->SetIntegerInRegistry("PartSelectionIndex", 5);
  // Taken after the values are seeded. Loading them sets controls whose click rules also run for
  // the user, and a rule that wrote something at that point would show up as a difference here.
  const std::string before = Settings();
  auto dialog = Run({"Click Cancel"});
  EXPECT_EQ(Settings(), before);
  EXPECT_TRUE(dialog->gbPdmWorks.Enabled) << "the rules' enabling parts follow the loaded values";
  // The stored selection index 5 is the choice that shows the parameter name.
  EXPECT_TRUE(dialog->edtParameterName.Visible);
  EXPECT_TRUE(dialog->cbCompOutlineLayer.Enabled);
  // The tick is stored but no layer is, so the default layer appears.
  EXPECT_EQ(dialog->cbCompOutlineLayer.Text(), "Mechanical 10");
}

TEST_F(PreferencesTest, AShapesPerFeatureThatIsNoNumberKeepsTheDialogOpenAndWritesNothing)
{
  const std::string before = Settings();
  // The first "Click OK" fails on the number, the plain "OK" answers the error box, and the
  // dialog, still open, needs "Click Cancel" to end the run.
  auto dialog = Dialog(
      {"Tick Clear Messages Panel", "Select jvstvSettingsCategories > Outlining Options",
       "Tick Large Design Mode", "Set Shapes Per Feature = abc", "Click OK", "OK", "Click Cancel"});
  EXPECT_EQ(dialog->ShowModal(), mrCancel) << "OK did not close it";
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"'abc' is not a valid integer value"}));
  // The tick on Clear Messages Panel was valid, but it is not stored either: a failed OK leaves no
  // half-written settings.
  EXPECT_EQ(Settings(), before);
}

TEST_F(PreferencesTest, ACancelledBrowseKeepsFieldAndSetting)
{
  // With the PCB folder option off, the stored folder is the one shown and its field can be
  // changed.
  GlobalReg->SetBooleanInRegistry("AssemblyPathFromPcb", false);
  GlobalReg->SetStringInRegistry("AssemblyDirectory", "C:\\Assy");
  GlobalReg->SetBooleanInRegistry("UsePdmWorksVault", true);
  GlobalReg->SetStringInRegistry("PdmWorksPartFolder", "C:\\Work");
  auto dialog =
      Run({"Select jvstvSettingsCategories > Document Locations", "Click btnAssemblyFolder",
           "Cancel", "Select jvstvSettingsCategories > PDM Works", "Click btnPdmFolder", "Cancel",
           "Click Cancel"});
  EXPECT_EQ(dialog->edtAssemblyFolder.Text(), "C:\\Assy");
  EXPECT_EQ(Value("AssemblyDirectory"), "C:\\Assy");
  EXPECT_EQ(dialog->edtPdmFolder.Text(), "C:\\Work");
  EXPECT_EQ(Value("PdmWorksPartFolder"), "C:\\Work");
  std::vector<std::string> captions;
  for (const TShownDialog& shown : Dialogs->Shown())
    if (shown.Kind == TShownDialog::dkSelectDirectory)
      captions.push_back(shown.Caption + "|" + shown.Text);
  // Each entry is the caption and the starting folder. The assembly browse passes neither, hence
  // the bare "|"; the PDM browse starts at the folder in its field.
  EXPECT_EQ(captions, (std::vector<std::string>{"|", "Select PDM Works Working Folder|C:\\Work"}));

  // A folder picked is stored by OK only.
  Run({"Select jvstvSettingsCategories > Document Locations", "Click btnAssemblyFolder",
       "Pick C:\\New", "Click Cancel"});
  // The picked folder was only in the field, and Cancel dropped it.
  EXPECT_EQ(Value("AssemblyDirectory"), "C:\\Assy");
  Run({"Select jvstvSettingsCategories > Document Locations", "Click btnAssemblyFolder",
       "Pick C:\\New", "Click OK"});
  EXPECT_EQ(Value("AssemblyDirectory"), "C:\\New");
}

TEST_F(PreferencesTest, WithoutAFocusedPcbOkWritesNothing)
{
  // A schematic document takes the focus, so the dialog finds no board to load its controls for.
  Sim.Workspace()->FocusedDocument = std::make_shared<TSimDocument>("SCH", "x");
  const std::string before = Settings();
  auto dialog = Run({"Click OK"});
  // OK still closes the dialog normally; it just has nothing loaded to store.
  EXPECT_EQ(dialog->ModalResult, mrOk);
  EXPECT_EQ(Settings(), before);
  // The prefix is blank instead of the usual "MH". Writing such unfilled controls would overwrite
  // good settings, which is why OK must skip the registry here.
  EXPECT_EQ(dialog->edtMountingHolePrefix.Text(), "") << "the design state";
}

TEST_F(PreferencesTest, ButtonsOpenTheirDialogsAndOnlyResetLoginWritesAtOnce)
{
  // A real folder, made for the folder list to add and removed again after the run.
  const std::string folder = std::filesystem::temp_directory_path() / "vantori-prefs-parts";
  std::filesystem::create_directories(folder);
  GlobalReg->SetBooleanInRegistry("UsePdmWorksVault", true);
  GlobalReg->SetBooleanInRegistry("PdmSupport", true);
  GlobalReg->SetStringInRegistry("PdmWorksPassword", "secret");
  // One script serves the nested dialogs too: the lines after "Click btnPartFolders" go to the
  // folder list until its OkButton closes it, and "Click CancelButton" closes the parameters
  // dialog. The final "Click Cancel" is for the preferences.
  auto dialog = Run({"Select jvstvSettingsCategories > Document Locations", "Click btnPartFolders",
                     "Set editFolder = " + folder, "Click AddButton", "Click OkButton",
                     "Select jvstvSettingsCategories > Part Selection",
                     "Set Part Selection = Xref. File", "Click btnPartXref",
                     "Pick C:\\Designs\\a.xrf", "Select jvstvSettingsCategories > PDM Works",
                     "Click Reset Login", "Select jvstvSettingsCategories > BOM Data to SolidWorks",
                     "Click Set Params", "Click CancelButton", "Click Cancel"});
  std::filesystem::remove_all(folder);
  // The folder chosen in the nested dialog reached the combo box, but the preferences were
  // cancelled.
  EXPECT_EQ(Value("Sw2014PartsFolder"), "") << "OK writes the folders";
  EXPECT_EQ(dialog->cbPartFolders.Text(), folder);
  EXPECT_EQ(dialog->edtPartXref.Text(), "C:\\Designs\\a.xrf");
  // Reset Login is the exception: the password is gone although the dialog ended with Cancel.
  EXPECT_EQ(Value("PdmWorksPassword"), "");
  std::vector<std::string> shown;
  // Collects the order of dialogs. A form can be recorded several times in a row, so a caption
  // equal to the last one is skipped; "Preferences" comes back between the others as each of them
  // returns to it.
  for (const TShownDialog& d : Dialogs->Shown())
    if (d.Kind == TShownDialog::dkOpen)
      shown.push_back(d.Caption + "|" + d.Filter + "|" + std::to_string(d.FilterIndex));
    else if (d.Kind == TShownDialog::dkForm && (shown.empty() || shown.back() != d.Caption))
      shown.push_back(d.Caption);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Preferences", "Part Folder Search List", "Preferences",
                       "Footprint Cross Reference File|All Files (*.*)|*.*|Part Xref(.xrf)|*.xrf|2",
                       "Preferences", "Schematic Parameters", "Preferences"}));
  EXPECT_TRUE(Sim.Messages()->Rows.empty());
}

TEST_F(PreferencesTest, ThePartFoldersComboShowsTheFoldersTheBuildReadsAndOkWritesBothNames)
{
  // The older name alone is stored, and the combo box falls back to it.
  GlobalReg->SetStringInRegistry("LocalLibrarySearchPath", "C:\\Old");
  auto old = Run({"Click Cancel"});
  EXPECT_EQ(old->cbPartFolders.Text(), "C:\\Old") << "where the folders were never stored";
  // Now both names are stored and differ. The combo box takes this one and shows the first folder
  // of the list.
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\New,C:\\Lib");
  auto dialog = Run({"Click OK"});
  EXPECT_EQ(dialog->cbPartFolders.Text(), "C:\\New");
  EXPECT_EQ(Value("Sw2014PartsFolder"), "C:\\New,C:\\Lib");
  // OK replaces the old C:\Old as well, so that both names give the same folders.
  EXPECT_EQ(Value("LocalLibrarySearchPath"), "C:\\New,C:\\Lib");
}

TEST_F(PreferencesTest, PdmWorksProjectIsPickedFromTheVaultsProjects)
{
  const std::string folder = CreateUniqueTempDir("vantori-prefs-vault-");
  const std::string vault = folder + "/vault";
  // Creates the vault on disk; the user and projects are added below in a scope of their own, so
  // that this store object is gone before the client works with the vault.
  TSimVaultStore::Create(vault, "SRV");
  {
    TSimVaultStore store(vault);
    store.SetUser("ann", "pw", true);
    store.AddProject("Boards", "", "");
    store.AddProject("Cables", "", "");
  }
  auto client = std::make_shared<TSimVaultClient>();
  client->AddVault("SRV", vault);
  // Puts the simulated client in place for the whole program, so it has to be taken out again
  // before the test ends.
  ExchangeVaultClient(client);
  // A complete remembered login, so the project list opens without asking; the captions below
  // confirm that no login dialog came between.
  GlobalReg->SetStringInRegistry("PdmWorksServer", "SRV");
  GlobalReg->SetStringInRegistry("PdmWorksUsername", "ann");
  GlobalReg->SetBooleanInRegistry("RememberPassword", true);
  GlobalReg->SetStringInRegistry("PdmWorksPassword", "pw");
  GlobalReg->SetBooleanInRegistry("UsePdmWorksVault", true);
  auto dialog = Run({"Select jvstvSettingsCategories > PDM Works", "Click btnPdmProject",
                     "DoubleClick TreeView1 > Cables", "Click Cancel"});
  // The client is removed before its vault folder is deleted.
  ExchangeVaultClient(nullptr);
  DeleteTree(folder);
  EXPECT_EQ(dialog->edtPdmProject.Text(), "Cables");
  EXPECT_EQ(Value("PdmWorksProject"), "") << "OK stores it";
  std::vector<std::string> captions;
  for (const TShownDialog& shown : Dialogs->Shown())
    if (shown.Kind == TShownDialog::dkForm &&
        (captions.empty() || captions.back() != shown.Caption))
      captions.push_back(shown.Caption);
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Preferences", "Select PDMWorks Project", "Preferences"}));
}

TEST_F(PreferencesTest, TheColourGridEditsTheStoredListAndLeavesEmptyRowsOut)
{
  GlobalReg->SetStringInRegistry("ColourList", "R=clNavy");
  auto dialog = Run({"Select jvstvSettingsCategories > Auto Parts", "DoubleClick ColourGrid > R",
                     "Colour clYellow", "Click OK"});
  EXPECT_EQ(Value("ColourList"), "R=clYellow");
  // Cells takes the column first and then the row, so this is the header of the colour column.
  EXPECT_EQ(dialog->ColourGrid.Cells(1, 0), "Color");

  // Removes the entry itself, which is a different start from an empty list.
  GlobalReg->DeleteEntry("ColourList");
  auto empty = Run({"Click OK"});
  EXPECT_EQ(empty->ColourGrid.RowCount(), 2) << "the header and one empty row";
  // The blank row joined as prefix and colour would give "=", so OK has to leave it out.
  EXPECT_EQ(Value("ColourList"), "") << "no \"=\" entry";

  auto defaults =
      Run({"Select jvstvSettingsCategories > Auto Parts", "Click Default Colors", "Click Cancel"});
  // The header and the eight default prefixes.
  EXPECT_EQ(defaults->ColourGrid.RowCount(), 9);
  EXPECT_EQ(Value("ColourList"), "") << "Cancel writes nothing";
  Run({"Select jvstvSettingsCategories > Auto Parts", "Click Default Colors", "Click OK"});
  EXPECT_EQ(Value("ColourList"),
            "C=clBlue,P=clGray,Q=clAqua,R=$004080FF,U=clBlack,X=clFuchsia,Y=clRed,J=clGray");
}

TEST_F(PreferencesTest, ReportAndColorsRunTheirBodiesThroughTheCommandTable)
{
  GlobalReg->SetBooleanInRegistry("PdmSupport", true);
  GlobalReg->SetStringInRegistry("ColourList", "R=clNavy");
  // Used for both runs. The report and the colour settings are started while the dialog is open,
  // and OK comes last, so the final list is the one the grid holds after the colour command.
  const std::vector<std::string> actions = {
      "Select jvstvSettingsCategories > BOM Data to SolidWorks",
      "Click Report",
      "Select jvstvSettingsCategories > Auto Parts",
      "Reveal btnColors",
      "Click btnColors",
      "Click OK"};
  TPanelCommandTable& table = PanelCommands();
  int reports = 0;
  int colourRuns = 0;
  // Counters stand in for the real commands, to show that each button starts its command exactly
  // once per run.
  table.RunReportCustomProperties = [&] { ++reports; };
  table.RunColourSettings = [&] { ++colourRuns; };
  Run(actions);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(colourRuns, 1);
  EXPECT_EQ(Value("ColourList"), "R=clNavy") << "the colour dialog left the list as it was";

  // Acts like a colour dialog that stores a new list while the preferences are open. If the grid
  // were not read again afterwards, OK would put the old R=clNavy back.
  table.RunColourSettings = []
  { GlobalReg->SetStringInRegistry("ColourList", "R=clTeal,U=clRed"); };
  Run(actions);
  // The handlers refer to the local counters, so the table is emptied before these go out of
  // scope.
  table = TPanelCommandTable{};
  // The report handler stayed installed, so the second run counted once more.
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(Value("ColourList"), "R=clTeal,U=clRed")
      << "the grid takes the list the colour dialog stored, and OK keeps it";
}

TEST_F(PreferencesTest, EditOpensTheXrefEditorOnTheBoardsFootprintsAndTakesTheFileItWrote)
{
  TTempFolder temp("prefs-xref");
  const std::string file = temp.File("board.xrf");
  std::vector<std::string> messages;
  // Records the file name instead of showing the message, which also tells how many times the
  // editor wrote a file.
  PanelCommands().ShowTextFileMessage = [&](const std::string& aName)
  { messages.push_back(aName); };
  // Opens the editor twice: the first is cancelled, the second is accepted and its save dialog
  // answered with the file. The last line cancels the preferences themselves.
  auto dialog = Run({"Select jvstvSettingsCategories > Part Selection",
                     "Set Part Selection = Xref. File", "Click btnEditXref", "Click Cancel",
                     "Click btnEditXref", "Click OK", "Pick " + file, "Click Cancel"});
  // Removes the handler before the messages vector it refers to is destroyed.
  PanelCommands().ShowTextFileMessage = nullptr;
  EXPECT_EQ(dialog->edtPartXref.Text(), file);
  EXPECT_EQ(messages, (std::vector<std::string>{file})) << "the cancelled editor adds none";
  // One line for each footprint of the board, with nothing after the "=" because no part was
  // entered, and with CR LF line ends.
  EXPECT_EQ(TTempFolder::Read(file), "SOIC8=\r\n0805=\r\nRADIAL-5MM=\r\n");
  std::vector<std::string> shown;
  for (const TShownDialog& d : Dialogs->Shown())
    if (d.Kind == TShownDialog::dkSave)
      shown.push_back(d.Caption + "|" + d.InitialFileName);
    else if (d.Kind == TShownDialog::dkForm && (shown.empty() || shown.back() != d.Caption))
      shown.push_back(d.Caption);
  // The save dialog appears for the accepted editor alone, and it proposes the board's own path
  // with the extension .xrf.
  EXPECT_EQ(shown, (std::vector<std::string>{"Preferences", "Footprint to Part Xref file",
                                             "Preferences", "Footprint to Part Xref file",
                                             "Xref Filename|C:\\Designs\\Rectangular.xrf",
                                             "Preferences"}));
}

} // namespace

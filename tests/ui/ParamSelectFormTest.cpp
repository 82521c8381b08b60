// The parameter dialog: the names offered from the focused project, the checks of both types
// kept over a switch, "Format Des. List" following "DesList", and the settings on OK and Cancel.
#include "ui/ParamSelectForm.h"

#include "tests/support/GlobalStateFixture.h"

namespace
{

// The simulated project supplies the parameter names, and GlobalReg holds the settings that the
// dialog reads when shown and writes on OK. Each test plays a script through ShowModal and
// compares the checks with the stored texts; wrapped event handlers catch states that exist only
// while the dialog is open.
class ParamSelectTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    auto project = Sim.addProject("C:\\p\\Board.PrjPcb");
    auto sheet = project->addDocument("SCH", "C:\\p\\S1.SchDoc");
    // The part's parameters are offered for the component type and the sheet's for the document
    // type. "Part Number" contains a blank, which matters for the way the names are stored.
    sheet->addPart("R1")->addParameter("Part Number", "R-10K").addParameter("Value", "10k");
    sheet->addParameter("Title", "Main").addParameter("Revision", "A");
  }
  std::unique_ptr<TParamSelect> Dialog(const std::vector<std::string>& aActions)
  {
    auto dialog = std::make_unique<TParamSelect>();
    dialog->FReg = GlobalReg;
    TStringList script;
    for (const std::string& line : aActions)
      script.Add(line);
    Dialogs->QueueScript(script);
    return dialog;
  }
  // Names come in the order of the list and not of the ticking: Part Number is ticked first below,
  // yet Comment is returned first.
  static std::vector<std::string> Checked(const TParamSelect& aDialog)
  {
    std::vector<std::string> checked;
    for (int i = 0; i < aDialog.ParamList.Items.Count(); ++i)
      if (aDialog.ParamList.Checked(i))
        checked.push_back(aDialog.ParamList.Items[i]);
    return checked;
  }
};

TEST_F(ParamSelectTest, BothTypesKeepTheirChecksOverASwitchAndOkStoresThem)
{
  auto dialog = Dialog({"Tick ParamList > Part Number", "Tick ParamList > Comment",
                        "Set SelectParamTypeRg = Document", "Tick ParamList > Revision",
                        "Set SelectParamTypeRg = Component", "Click OK"});
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  std::vector<std::string> offered(dialog->ParamList.Items.begin(), dialog->ParamList.Items.end());
  // The first five names are offered without being parameters of the project; the part's own two
  // follow them.
  EXPECT_EQ(offered, (std::vector<std::string>{"Comment", "Description", "LibraryReference",
                                               "Footprint", "DesList", "Part Number", "Value"}));
  EXPECT_EQ(Checked(*dialog), (std::vector<std::string>{"Comment", "Part Number"}));
  EXPECT_EQ(dialog->Caption, "Schematic Parameters");
  // The names are joined with "|", and the one with a blank is put in quotes so that it reads back
  // as one name.
  EXPECT_EQ(GlobalReg->GetStringFromRegistry("SelectedSchParameters"), "Comment|\"Part Number\"");
  EXPECT_EQ(GlobalReg->GetStringFromRegistry("SelectedDocParameters"), "Revision");
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("ParamSelectParamTypeIndex"), 0);
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("ParamSelectFormLeft"), 550);

  // The next show reads both back: the blank-holding name is whole again; the document type is
  // shown with its own checks.
  GlobalReg->SetIntegerInRegistry("ParamSelectParamTypeIndex", 1);
  auto again = Dialog({"Set SelectParamTypeRg = Component", "Click Cancel"});
  std::vector<std::string> documentChecks;
  // The capture copies the form's own handler before the assignment replaces it. It is called
  // first, so that the checks are read after the form has filled its list.
  again->OnShow = [&, show = again->OnShow](TObject* aSender)
  {
    show(aSender);
    documentChecks = Checked(*again);
    EXPECT_EQ(again->Caption, "Document Parameters");
  };
  EXPECT_EQ(again->ShowModal(), mrCancel);
  EXPECT_EQ(documentChecks, (std::vector<std::string>{"Revision"}));
  EXPECT_EQ(Checked(*again), (std::vector<std::string>{"Comment", "Part Number"}));
}

TEST_F(ParamSelectTest, FormatDesListFollowsDesListAndCancelWritesNothing)
{
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "DesList");
  GlobalReg->SetBooleanInRegistry("FormatDesList", true);
  auto dialog = Dialog({"Untick ParamList > DesList", "Tick ParamList > DesList", "Click Cancel"});
  // The script changes the box later, so its opening state has to be copied while the form is
  // being shown.
  bool shownTicked = false, shownEnabled = false;
  dialog->OnShow = [&, show = dialog->OnShow](TObject* aSender)
  {
    show(aSender);
    shownTicked = dialog->cbFormatDesList.Checked();
    shownEnabled = dialog->cbFormatDesList.Enabled;
  };
  // Starts as true, so the check below fails if the unticking never reaches the handler.
  bool afterUntick = true;
  dialog->ParamList.OnClickCheck = [&, click = dialog->ParamList.OnClickCheck](TObject* aSender)
  {
    click(aSender);
    // Looks at the box only after an untick; the tick that follows in the script must not
    // overwrite the result.
    if (!dialog->ParamList.Checked(dialog->ParamList.Items.IndexOf("DesList")))
    {
      // Becomes false only when the box is both disabled and cleared.
      afterUntick = dialog->cbFormatDesList.Enabled || dialog->cbFormatDesList.Checked();
    }
  };
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(shownTicked);
  EXPECT_TRUE(shownEnabled);
  EXPECT_FALSE(afterUntick) << "unticking DesList disables and clears the box";
  EXPECT_TRUE(dialog->cbFormatDesList.Enabled) << "ticking DesList enables it again";
  EXPECT_FALSE(dialog->cbFormatDesList.Checked()) << "without ticking it";
  EXPECT_TRUE(GlobalReg->GetBooleanFromRegistry("FormatDesList")) << "Cancel writes nothing";
  EXPECT_EQ(GlobalReg->GetStringFromRegistry("SelectedSchParameters"), "DesList");

  // Un-Check All clears every entry.
  auto all = Dialog({"Click Un-Check All", "Click OK"});
  all->ShowModal();
  EXPECT_TRUE(Checked(*all).empty());
  EXPECT_EQ(GlobalReg->GetStringFromRegistry("SelectedSchParameters"), "");
}

} // namespace

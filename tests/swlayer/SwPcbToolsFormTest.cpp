// Tests of the PCB Tools window: the groups enabled by the document open in the CAD program, the
// window without the CAD program, the place it keeps, and the engine operation behind each button.
#include "swlayer/SwPcbToolsForm.h"

#include "tests/swlayer/PcbToolsFixture.h"

namespace
{

class SwPcbToolsFormTest : public TPcbToolsTest
{
protected:
  /// A window as the host command hands it over.
  std::unique_ptr<TSwPcbTools> Window()
  {
    auto W = std::make_unique<TSwPcbTools>();
    W->fReg = Reg;
    W->fSldWorks = Sw();
    W->fAttDef = Def;
    W->fForVedidi = true;
    W->Caption = "PCB Tools";
    return W;
  }
  static std::vector<TButton*> Buttons(TSwPcbTools& aWindow)
  {
    std::vector<TButton*> List;
    for (TControl* Control : aWindow.Controls())
      if (auto* Button = dynamic_cast<TButton*>(Control))
        List.push_back(Button);
    return List;
  }
  /// What the first thing shown after a click was: "box: <text>", "form: <caption>",
  /// "dialog: <title>"; empty when nothing was shown.
  std::string FirstShown()
  {
    for (const TShownDialog& Shown : Dialogs.Sim().Shown())
      switch (Shown.Kind)
      {
      case TShownDialog::dkMessage:
        return "box: " + Shown.Text;
      case TShownDialog::dkForm:
        return "form: " + Shown.Caption;
      case TShownDialog::dkOpen:
        return "dialog: " + Shown.Caption;
      default:
        break;
      }
    return "";
  }
};

TEST_F(SwPcbToolsFormTest, GroupsByTheActiveDocument)
{
  // Nothing active: the box, every button disabled, the command's caption.
  {
    auto W = Window();
    Dialogs->QueueButton(mrOk);
    Dialogs->Queue(TDialogAnswer::FormAction("Show"));
    EXPECT_EQ(W->ShowModal(), mrCancel);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"A Part or Assembly must be open"}));
    EXPECT_EQ(Dialogs.Sim().Shown().front().DlgType, mtError);
    EXPECT_EQ(W->Caption, "PCB Tools");
    ASSERT_EQ(Buttons(*W).size(), 18u);
    for (TButton* Button : Buttons(*W))
      EXPECT_FALSE(Button->IsEnabled()) << Button->Name;
    EXPECT_TRUE(W->fTools);
  }
  Dialogs.Sim().ClearRecord();

  // A part: the part group only.
  const auto Part = NewPart();
  SaveAs(Part, "board.sldprt");
  {
    auto W = Window();
    W->Show();
    EXPECT_EQ(W->Caption, "PCB Tools : Part");
    EXPECT_TRUE(W->AssignPcbOutlineFeatureButton.IsEnabled());
    EXPECT_TRUE(W->ShowPartFeaturesButton.IsEnabled());
    EXPECT_FALSE(W->CheckAssemblyButton.IsEnabled());
    EXPECT_EQ(W->StatusBar1.Panels[0].Text, Part->GetPathName());
  }

  // An assembly: both groups, the part group last.
  const auto Assembly = NewAssembly();
  {
    auto W = Window();
    W->Show();
    EXPECT_EQ(W->Caption, "PCB Tools : Part");
    for (TButton* Button : Buttons(*W))
      EXPECT_TRUE(Button->IsEnabled()) << Button->Name;
    // "Place Panel Part" does nothing.
    W->PlayAction("Click Place Panel Part");
  }
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(Dialogs.Sim().Shown().empty());
}

TEST_F(SwPcbToolsFormTest, WithoutTheCadProgramTheWindowCloses)
{
  // Without a store the window says so first.
  auto Orphan = Window();
  Orphan->fReg = nullptr;
  Orphan->fSldWorks = nullptr;
  Orphan->FormShow(Orphan.get());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Programmer Error - Reg Object not assigned",
                                                  "SolidWorks interface not assigned"}));
  Dialogs.Sim().ClearRecord();

  auto W = Window();
  W->fSldWorks = nullptr;
  Dialogs->QueueButton(mrOk);
  Dialogs->Queue(TDialogAnswer::FormAction("Click Assign PCB Outline"));
  EXPECT_EQ(W->ShowModal(), mrCancel);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"SolidWorks interface not assigned"}));
  // The window asked for no action: the script line is still there.
  EXPECT_EQ(Dialogs->Pending(), 1u);
  EXPECT_FALSE(W->fTools);
}

TEST_F(SwPcbToolsFormTest, ReopensWhereItWasClosed)
{
  NewPart();
  {
    auto W = Window();
    W->Show();
    EXPECT_EQ(W->Left, 500);
    EXPECT_EQ(W->Top, 300);
    W->Left = 12;
    W->Top = 34;
  }
  EXPECT_EQ(Reg->GetIntegerFromRegistryExt("PcbToolsFormLeft", 0), 12);
  EXPECT_EQ(Reg->GetIntegerFromRegistryExt("PcbToolsFormTop", 0), 34);
  auto W = Window();
  W->Show();
  EXPECT_EQ(W->Left, 12);
  EXPECT_EQ(W->Top, 34);
}

TEST_F(SwPcbToolsFormTest, EachButtonRunsItsOperation)
{
  TSwPartBuilder B(NewPart());
  ASSERT_TRUE(Board(B));
  SaveAs(B.Doc, "board.sldprt");
  struct TCase
  {
    const char* Caption;
    std::string First;
  };
  const TCase PartCases[] = {
      {"Assign PCB Outline", "form: Define Board Outline Extrude"},
      // A part without cuts: the box alone, no dialog.
      {"Assign Hole Features", "box: No features to assign"},
      {"Assign Cut Out Features", "box: No features to assign as cut-outs"},
      {"Assign Outline Features", "form: Define Board Outline Extrude"},
      {"Assign Part Outline", "form: Define Part Outline Extrude"},
      {"Clear Selected Feature", "box: No Features are selected in the Feature Manager"},
      {"Clear All Features",
       "box: Attributes from all features in this part with be deleted\n\rDo you want to "
       "continue?"},
      {"Show Part Features", "form: Show Part Features : PCB"},
  };
  auto W = Window();
  W->Show();
  for (const TCase& Case : PartCases)
  {
    Dialogs.Sim().ClearRecord();
    W->PlayAction(std::string("Click ") + Case.Caption);
    EXPECT_EQ(FirstShown(), Case.First) << Case.Caption;
  }

  const auto Assembly = NewAssembly();
  ASSERT_TRUE(std::dynamic_pointer_cast<IAssemblyDoc>(Assembly)->AddComponent4(File("board.sldprt"),
                                                                               "", 0, 0, 0));
  const TCase AssemblyCases[] = {
      {"Place Board Part", "dialog: Place PCB Outline Part"},
      // The choice of the board part among the untagged components.
      {"Assign Outline Part", "form: Define Board Outline Part"},
      {"Place Top Part", "dialog: Place Top Part"},
      {"Place Bottom Part", "dialog: Place Bottom Part"},
      {"Assign Part Data", "form: Assign PCB Parts"},
      {"Place Panel Part", ""},
      {"Show Part Data", "box: No objects are selected"},
      {"Clear Selected Parts", "box: No Parts are selected"},
      // The assembly check of an assembly without a board part.
      {"Check Assembly", "box: No Board or Panel Outline Part"},
  };
  auto A = Window();
  A->Show();
  for (const TCase& Case : AssemblyCases)
  {
    Dialogs.Sim().ClearRecord();
    A->PlayAction(std::string("Click ") + Case.Caption);
    EXPECT_EQ(FirstShown(), Case.First) << Case.Caption;
  }
}

} // namespace

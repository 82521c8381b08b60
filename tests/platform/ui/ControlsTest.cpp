// Forms with named controls worked from a script: lookup by name and caption, modal results,
// keys, handler errors, and the text view of every control kind.
#include "platform/ui/Controls.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/sim/DialogSim.h"

#include <gtest/gtest.h>

namespace
{

// The lines are only queued here, one action or answer per line. They run when a form or box is
// shown later, so a call to this must come before the show it feeds.
void Play(TDialogSim& aSim, const std::string& aLines)
{
  TStringList script;
  script.SetText(aLines);
  aSim.QueueScript(script);
}

/// The message of the script error a call raises; empty when it raises none.
template <typename F>
std::string ScriptError(F&& aCall)
{
  // Only a script error is turned into text. An exception of another type passes through and fails
  // the test, so an empty result means the call ended normally.
  try
  {
    aCall();
  }
  catch (const EDialogScriptError& error)
  {
    return error.Message();
  }
  return "";
}

/// A form of check boxes named apart from their captions, two "..." buttons and OK / Cancel.
struct TLookupForm : TForm
{
  // The names and captions cross on purpose: "Vias" is the name of one box and the caption of the
  // other, which makes a lookup by that word ambiguous unless names are tried first.
  TLookupForm()
  {
    Caption = "Layers";
    Vias.Caption = "Via Pads";
    ViaBox.Caption = "Vias";
    Browse1.Caption = "...";
    Browse2.Caption = "...";
    // The two "..." buttons are added in the order in which the error text for an ambiguous
    // caption lists them.
    for (TControl* c : std::initializer_list<TControl*>{&Vias, &ViaBox, &Browse1, &Browse2})
      AddControl(*c);
  }
  TCheckBox Vias{"Vias"}, ViaBox{"ViaBox"};
  TButton Browse1{"Browse1"}, Browse2{"Browse2"};
};

TEST(ControlsTest, ANameComesBeforeACaptionAndSeveralCaptionsAreAnError)
{
  TLookupForm form;
  form.PlayAction("Tick Vias");
  EXPECT_TRUE(form.Vias.Checked()) << "the box named Vias, not the one captioned so";
  EXPECT_FALSE(form.ViaBox.Checked());
  // "via pads" fits no name, so the lookup falls back to captions, ignoring case, and ticks the
  // box named Vias again. The next line reaches the same box by its name, also in another case.
  form.PlayAction("Tick via pads");
  form.PlayAction("Untick VIAS");
  EXPECT_FALSE(form.Vias.Checked());
  EXPECT_EQ(ScriptError([&] { form.PlayAction("Click ..."); }),
            "The form \"Layers\" has several controls for \"Click ...\": Browse1, Browse2");
  // A hidden control does not count as a match, so only Browse1 is left for "..." and the same
  // line now works.
  form.Browse2.Visible = false;
  EXPECT_EQ(ScriptError([&] { form.PlayAction("Click ..."); }), "");
  EXPECT_EQ(ScriptError([&] { form.PlayAction("Click Nothing"); }),
            "The form \"Layers\" cannot do \"Click Nothing\"");
}

/// A dialog with OK (default) and Cancel, an edit and a hidden button.
struct TOkForm : TForm
{
  TOkForm()
  {
    Caption = "Settings";
    Ok.Caption = "OK";
    // A click puts this value into the form's ModalResult before OnClick runs. The handler can
    // therefore overrule it; if the value were set afterwards, the mrNone below would be lost.
    Ok.ModalResult = mrOk;
    Ok.Default = true;
    Ok.OnClick = [this](TObject*)
    {
      Log += "ok;";
      // With an empty name the result goes back to mrNone and the modal loop takes the next line.
      // With a name in the edit, mrOk stands and the form closes.
      if (NameBox.Text().empty())
        ModalResult = mrNone; // keeps the dialog open
    };
    CancelButton.Caption = "Cancel";
    CancelButton.ModalResult = mrCancel;
    CancelButton.Cancel = true;
    Secret.Caption = "Secret";
    Secret.Visible = false;
    Secret.OnClick = [this](TObject*) { Log += "secret;"; };
    // The mask affects the text view only; Text() still returns what was typed.
    Password.PasswordChar = '*';
    for (TControl* c :
         std::initializer_list<TControl*>{&NameBox, &Password, &Ok, &CancelButton, &Secret})
      AddControl(*c);
  }
  TEdit NameBox{"NameEdit"}, Password{"PasswordEdit"};
  TButton Ok{"OkButton"}, CancelButton{"CancelButton"}, Secret{"SecretButton"};
  std::string Log;
};

TEST(ControlsTest, AButtonsResultComesBeforeItsHandlerWhichMayKeepTheFormOpen)
{
  TDialogSimScope sim;
  TOkForm form;
  // The first click logs "ok;" but finds the edit empty, so the form stays open. The second line
  // fills the edit, and the third clicks again and closes with mrOk.
  Play(sim.Sim(), "Click OK\nSet NameEdit = Board\nClick OK\n");
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(form.Log, "ok;ok;") << "the first OK kept the form open";
  EXPECT_EQ(sim->Pending(), 0u);

  // With no line left a form closes with mrCancel without pressing its default button.
  form.Log.clear();
  // The script is empty by now, and the log shows that the OK handler did not run.
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(form.Log, "");

  // A result set while the form shows ends it before any line.
  form.OnShow = [&](TObject*) { form.ModalResult = mrAbort; };
  // OnShow has ended the form before this line is read, so it stays pending and feeds the next
  // show but one step later, after OnShow is removed.
  Play(sim.Sim(), "Click OK\n");
  EXPECT_EQ(form.ShowModal(), mrAbort);
  EXPECT_EQ(sim->Pending(), 1u);
  form.OnShow = nullptr;

  // Enter presses the default button, Esc the cancel one.
  EXPECT_EQ(form.ShowModal(), mrOk) << "the pending Click OK";
  // The edit still holds "Board" from the first show, so the OK handler lets the form close.
  Play(sim.Sim(), "Key Enter\n");
  EXPECT_EQ(form.ShowModal(), mrOk);
  Play(sim.Sim(), "Key Esc\n");
  EXPECT_EQ(form.ShowModal(), mrCancel);
  // One "ok;" comes from the pending click and one from Enter. Esc adds nothing, because the
  // cancel button has no handler.
  EXPECT_EQ(form.Log, "ok;ok;");
}

TEST(ControlsTest, RevealShowsAHiddenButtonAndADisabledEditRefusesText)
{
  TDialogSimScope sim;
  TOkForm form;
  // Naming the button exactly does not help: a hidden control refuses a click until a Reveal line
  // has shown it.
  EXPECT_NE(ScriptError([&] { form.PlayAction("Click SecretButton"); }), "");
  form.PlayAction("Reveal SecretButton");
  form.PlayAction("Click Secret");
  EXPECT_EQ(form.Log, "secret;");

  form.NameBox.Enabled = false;
  // The message gives the form's caption, the control's name and the whole line, so a failing
  // script can be traced to its step.
  EXPECT_EQ(ScriptError([&] { form.PlayAction("Set NameEdit = x"); }),
            "The form \"Settings\" has \"NameEdit\" disabled for \"Set NameEdit = x\"");
  form.PlayAction("Set PasswordEdit = abc");
  EXPECT_EQ(form.Password.Text(), "abc");
  // Three typed characters appear as three mask characters, and the password itself stays out of
  // the dump. The empty quotes are the edit's caption.
  EXPECT_NE(DumpForm(form).find("TEdit PasswordEdit \"\" = ***\n"), std::string::npos)
      << DumpForm(form);
}

TEST(ControlsTest, AHandlersExceptionBecomesAnErrorBoxAndTheFormGoesOn)
{
  TDialogSimScope sim;
  TOkForm form;
  form.Secret.Visible = true;
  form.Secret.OnClick = [](TObject*) { throw Exception("No board"); };
  // The handler throws on the first line, and the "OK" line answers the error box that follows.
  // The last two lines show that the form still takes actions: it needs a name before OK can close
  // it.
  Play(sim.Sim(), "Click Secret\nOK\nSet NameEdit = A\nClick OK\n");
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(sim->ShownTexts(), std::vector<std::string>{"No board"});
  EXPECT_EQ(form.NameBox.Text(), "A");

  // A wrong answer to a box inside a handler is the script's fault: it ends the show.
  form.Secret.OnClick = [](TObject*) { MessageDlg("Sure?", mtConfirmation, mbYesNo, 0); };
  // The box offers Yes and No only, so "OK" does not fit and raises a script error. Unlike the
  // handler's own exception above, this one is not turned into a box but leaves ShowModal.
  Play(sim.Sim(), "Click Secret\nOK\n");
  EXPECT_THROW(form.ShowModal(), EDialogScriptError);
  // The form must be hidden even when the show ends by an exception.
  EXPECT_FALSE(form.Visible());
}

TEST(ControlsTest, TreeNodesAddedFirstLastAndDeletedKeepTheirOrder)
{
  // Each step: "<" adds a first node, ">" a last one, "-" deletes; a name "A/x" works on a child
  // of the top-level node A. The texts of the level after each step.
  struct TStep
  {
    const char* Op;
    const char* Name;
    const char* Level;
  };
  // The steps build on one tree, so their order matters: each expected level is the result of the
  // steps before it too. They delete a middle, a last and a first node, then add at both ends
  // again, where a wrong link between neighbours would show. The "B/..." steps need B to be still
  // there.
  const TStep Steps[] = {
      {">", "B", "B"},       {"<", "A", "A B"},   {">", "C", "A B C"}, {"<", "Z", "Z A B C"},
      {"-", "A", "Z B C"},   {"-", "C", "Z B"},   {"<", "Y", "Y Z B"}, {"-", "Y", "Z B"},
      {"-", "Z", "B"},       {"<", "X", "X B"},   {">", "B/2", "2"},   {"<", "B/1", "1 2"},
      {">", "B/3", "1 2 3"}, {"-", "B/2", "1 3"},
  };
  TTreeView tree{"Tree"};
  // This searches one level only, the children of the given node or the top level for null, and
  // compares the text exactly. It returns null when no node fits.
  const auto find = [&](TTreeNode* aParent, const std::string& aText)
  {
    const int count = aParent ? aParent->Count() : tree.Items.Count();
    for (int i = 0; i < count; ++i)
    {
      TTreeNode* node = aParent ? aParent->Item(i) : tree.Items.Item(i);
      if (node->Text == aText)
        return node;
    }
    return static_cast<TTreeNode*>(nullptr);
  };
  for (const TStep& step : Steps)
  {
    SCOPED_TRACE(std::string(step.Op) + " " + step.Name);
    const std::string name = step.Name;
    const size_t slash = name.find('/');
    // For "B/2" the parent is the top-level node B and the text is "2". Without a slash the parent
    // is null, which stands for the top level in the calls below.
    TTreeNode* parent = slash == std::string::npos ? nullptr : find(nullptr, name.substr(0, slash));
    const std::string text = slash == std::string::npos ? name : name.substr(slash + 1);
    // The new node must report the parent it was added under, which is null for a top-level node.
    if (std::string(step.Op) == "<")
      EXPECT_EQ(tree.Items.AddChildFirst(parent, text)->Parent(), parent);
    else if (std::string(step.Op) == ">")
      EXPECT_EQ(tree.Items.AddChild(parent, text)->Parent(), parent);
    else
      tree.Items.Delete(find(parent, text));
    // The level is read back by index and joined with spaces, so a wrong order, a lost node or a
    // wrong count all show up as a different text.
    std::string level;
    const int count = parent ? parent->Count() : tree.Items.Count();
    for (int i = 0; i < count; ++i)
      level += (level.empty() ? "" : " ") + (parent ? parent->Item(i) : tree.Items.Item(i))->Text;
    EXPECT_EQ(level, step.Level);
    // The index just past the end and the index -1 both give null, not an exception. This is
    // checked after each step, so also right after a deletion has made the level shorter.
    EXPECT_EQ(parent ? parent->Item(count) : tree.Items.Item(count), nullptr);
    EXPECT_EQ(parent ? parent->Item(-1) : tree.Items.Item(-1), nullptr);
  }
  tree.Items.Clear();
  EXPECT_EQ(tree.Items.Count(), 0);
  EXPECT_EQ(tree.Items.GetFirstNode(), nullptr);
  // Adding to a cleared tree checks that no trace of the old first node is left.
  tree.Items.AddChildFirst(nullptr, "again");
  EXPECT_EQ(tree.Items.GetFirstNode()->Text, "again");
}

TEST(ControlsTest, TreeNodesAreSelectedAndDoubleClickedByTheirPath)
{
  TDialogSimScope sim;
  TForm form;
  form.Caption = "Parts";
  TTreeView tree{"PartTree"};
  form.AddControl(tree);
  TTreeNode* top = tree.Items.AddChild(nullptr, "Board");
  tree.Items.AddChild(top, "R1");
  TTreeNode* c1 = tree.Items.AddChild(top, "C1");
  // This node is added last but placed before "Board", so the paths below must find "Board" by its
  // text and not by its position.
  tree.Items.AddChildFirst(nullptr, "Library");
  std::string log;
  // The handler reads the selection, so a scripted double click has to select the node before the
  // event is raised.
  tree.OnDblClick = [&](TObject*) { log += "dbl " + tree.Selected()->Text + ";"; };
  TPopupMenu menu{"TreeMenu"};
  // The "&" only marks the access key: the script names this item "Delete" without it. The handler
  // acts on the selected node, so the popup line must select its node first.
  menu.Items.Add("DeleteItem", "&Delete")->OnClick = [&](TObject*)
  { log += "delete " + tree.Selected()->Text + ";"; };
  menu.Items.Add("HiddenItem", "Hidden")->Visible = false;
  tree.PopupMenu = &menu;

  // The path goes from the top-level node down, one text per level, and "board" finds "Board" in
  // spite of its case.
  form.PlayAction("DoubleClick PartTree > board > C1");
  EXPECT_EQ(tree.Selected(), c1);
  // The part before "=" is the node and the part after it the menu item. The log shows R1, not the
  // C1 selected before.
  form.PlayAction("Popup PartTree > Board > R1 = Delete");
  EXPECT_EQ(log, "dbl C1;delete R1;");
  // An invisible menu item cannot be picked, just as a hidden button cannot be clicked.
  EXPECT_NE(ScriptError([&] { form.PlayAction("Popup PartTree > Board = Hidden"); }), "");
  EXPECT_NE(ScriptError([&] { form.PlayAction("Select PartTree > Board > U9"); }), "");
  EXPECT_EQ(tree.Items.Item(0)->Text, "Library") << "a node added first comes first";

  // The menu's short cut works while the tree has the focus.
  menu.Items.Items(0)->ShortCut = ShortCut(VK_DELETE, {});
  // The test never calls SetFocus; the tree has the focus from the lines played on it, and the key
  // then finds the short cut in the tree's popup menu.
  form.PlayAction("Select PartTree > Board > C1");
  form.PlayAction("Key Delete");
  EXPECT_EQ(log, "dbl C1;delete R1;delete C1;");
}

/// A form with every kind of control, for the text view.
struct TEveryControlForm : TForm
{
  TEveryControlForm()
  {
    Name = "EveryForm";
    Caption = "Every Control";
    Group.Caption = "Options";
    // Only the group itself is added to the form. The box and the radio button reach it through
    // SetParent, and so appear one level deeper in the text view.
    AddControl(Group);
    Box.Caption = "Tracks";
    Box.SetParent(Group);
    Box.SetChecked(true);
    Radio.Caption = "Select";
    Radio.SetParent(Group);
    Radio.SetChecked(true);
    Kinds.Caption = "Kind";
    Kinds.Items.SetText("Part\nAssembly\n");
    Kinds.SetItemIndex(1);
    Label.Caption = "Name:";
    Edit.SetText("Board");
    // The text is set before the edit is disabled, though it is a script line, not code, that a
    // disabled edit was seen to refuse.
    Edit.Enabled = false;
    Labeled.Caption = "Password";
    Labeled.PasswordChar = '*';
    // Six characters, so the view must show six mask characters.
    Labeled.SetText("secret");
    Memo.Lines.SetText("one\ntwo\n");
    Combo.Items.SetText("Top\nBottom\n");
    Combo.SetItemIndex(0);
    // No items were added to the colour box: the selected colour shows up as its one item in the
    // view.
    Colours.SetSelected(clRed);
    List.Items.SetText("A\nB\n");
    List.SetItemIndex(1);
    Checks.Items.SetText("X\nY\n");
    Checks.SetChecked(0, true);
    // The item's own state is switched off while the list stays enabled, so "X" can still be
    // ticked and unticked.
    Checks.SetItemEnabled(1, false);
    Tabs.Tabs.SetText("General\nColours\n");
    Tabs.SetTabIndex(1);
    First.Caption = "Paths";
    First.SetPageControl(Pages);
    Second.Caption = "Heights";
    Second.SetPageControl(Pages);
    OnFirst.Caption = "Hidden with its page";
    // The button lies on the second page although its member is called OnFirst; its control name
    // is "OnSecond". The first page is the active one, so the button must be absent from the first
    // dump.
    OnFirst.SetParent(Second);
    Status.SimpleText = "Ready";
    Date.DateTime = EncodeDate(2024, 5, 17);
    Tree.Items.AddChild(Tree.Items.AddChild(nullptr, "Root"), "Leaf");
    Ok.Caption = "OK";
    Ok.Default = true;
    Hidden.Caption = "Hidden";
    Hidden.Visible = false;
    // The view lists the controls in the order they are added, after the group added above. Moving
    // an entry here means moving its lines in the expected text too.
    for (TControl* c : std::initializer_list<TControl*>{
             &Kinds, &Label, &Edit, &Labeled, &Memo, &Combo, &Colours, &List, &Checks, &Tabs,
             &Pages, &Status, &Date, &Tree, &Ok, &Hidden})
      AddControl(*c);
  }
  TGroupBox Group{"Group"};
  TCheckBox Box{"Box"};
  TRadioButton Radio{"Radio"};
  TRadioGroup Kinds{"Kinds"};
  TLabel Label{"Label"};
  TEdit Edit{"Edit"};
  TLabeledEdit Labeled{"Labeled"};
  TMemo Memo{"Memo"};
  TComboBox Combo{"Combo"};
  TColorBox Colours{"Colours"};
  TListBox List{"List"};
  TCheckListBox Checks{"Checks"};
  TTabControl Tabs{"Tabs"};
  TPageControl Pages{"Pages"};
  TTabSheet First{"First"}, Second{"Second"};
  TButton OnFirst{"OnSecond"};
  TStatusBar Status{"Status"};
  TDateTimePicker Date{"Date"};
  TTreeView Tree{"Tree"};
  TButton Ok{"Ok"}, Hidden{"HiddenButton"};
};

TEST(ControlsTest, TheTextViewShowsEveryKindOfControl)
{
  TEveryControlForm form;
  // The whole text is compared, two spaces of indent for each level of nesting. Any change to the
  // format or to the form's setup has to be repeated here.
  EXPECT_EQ(DumpForm(form), "TForm EveryForm \"Every Control\"\n"
                            "  TGroupBox Group \"Options\"\n"
                            "    TCheckBox Box \"Tracks\" [x]\n"
                            "    TRadioButton Radio \"Select\" (o)\n"
                            "  TRadioGroup Kinds \"Kind\"\n"
                            "    ( ) Part\n"
                            "    (o) Assembly\n"
                            "  TLabel Label \"Name:\"\n"
                            "  TEdit Edit \"\" = Board (disabled)\n"
                            "  TLabeledEdit Labeled \"Password\" = ******\n"
                            "  TMemo Memo \"\"\n"
                            "    | one\n"
                            "    | two\n"
                            "  TComboBox Combo \"\" = Top\n"
                            "    Top *\n"
                            "    Bottom\n"
                            "  TColorBox Colours \"\" = clRed\n"
                            "    clRed *\n"
                            "  TListBox List \"\"\n"
                            "    A\n"
                            "    B *\n"
                            "  TCheckListBox Checks \"\"\n"
                            "    [x] X\n"
                            "    [ ] (disabled) Y\n"
                            "  TTabControl Tabs \"\" = General | [Colours]\n"
                            "  TPageControl Pages \"\" = [Paths] | Heights\n"
                            "    TTabSheet First \"Paths\"\n"
                            "  TStatusBar Status \"\" = Ready\n"
                            "  TDateTimePicker Date \"\" = 2024-05-17\n"
                            "  TTreeView Tree \"\"\n"
                            "    Root\n"
                            "      Leaf\n"
                            "  TButton Ok \"OK\" (default)\n");
  // Moving to the second page shows what lies on it.
  form.PlayAction("Select Pages > Heights");
  // The two lines are searched as one piece, so the button must come directly below its page and
  // one level deeper.
  EXPECT_NE(DumpForm(form).find("    TTabSheet Second \"Heights\"\n"
                                "      TButton OnSecond \"Hidden with its page\"\n"),
            std::string::npos);
}

TEST(ControlsTest, ListsCombosAndPagesTakeTheirLines)
{
  TDialogSimScope sim;
  TEveryControlForm form;
  std::string log;
  form.Combo.OnSelect = [&](TObject*) { log += "select;"; };
  form.Combo.OnChange = [&](TObject*) { log += "change;"; };
  form.Checks.OnClickCheck = [&](TObject*) { log += "check;"; };
  form.Kinds.OnClick = [&](TObject*) { log += "kind;"; };
  // Choosing an item raises OnSelect and then OnChange, in that order, as the log at the end
  // shows.
  form.PlayAction("Choose Combo > bottom");
  EXPECT_EQ(form.Combo.Text(), "Bottom");
  EXPECT_NE(ScriptError([&] { form.PlayAction("Set Combo = Middle"); }), "")
      << "a drop-down list takes no free text";
  // With this style the box accepts text that is not in its list. Typing raises OnChange only,
  // because no item was selected.
  form.Combo.Style = csDropDown;
  form.PlayAction("Set Combo = Middle");
  EXPECT_EQ(form.Combo.Text(), "Middle");
  form.PlayAction("Untick Checks > x");
  // The item is already unticked, so this line succeeds without a second "check;" in the log.
  form.PlayAction("Untick Checks > X");
  EXPECT_FALSE(form.Checks.Checked(0));
  EXPECT_NE(ScriptError([&] { form.PlayAction("Tick Checks > Y"); }), "") << "item disabled";
  form.PlayAction("Set Kinds = Part");
  form.PlayAction("Set Colours = clLime");
  EXPECT_EQ(form.Colours.Selected(), clLime);
  form.PlayAction("Select Tabs > General");
  EXPECT_EQ(form.Tabs.TabIndex(), 0);
  // The first two entries come from choosing "bottom", the third from typing "Middle", then one
  // from the first untick and one from the radio group. Refused lines leave nothing behind.
  EXPECT_EQ(log, "select;change;change;check;kind;") << "the colour box has handlers of its own";

  // A dropped-down list takes the next "Choose" line.
  Play(sim.Sim(), "Choose Top\n");
  // The line names no control, because the list that is open takes it.
  EXPECT_TRUE(form.Combo.DropDown());
  EXPECT_EQ(form.Combo.Text(), "Top");
  EXPECT_FALSE(form.Combo.DropDown()) << "no line: closed";
}

TEST(ControlsTest, AListItemIsFoundByItsTextAfterEveryKindOfChange)
{
  // Each change is made after a first search (so a search already knows the items), then the
  // script names an item: the choice is the first item of that text, in any case, or none.
  struct TCase
  {
    const char* Change;
    std::function<void(TListItems&)> Apply;
    const char* Named;
    // The index the search must give after the change, or -1 when the item must not be found.
    int Expected;
  };
  // The list starts as a, b, c in each case. Inserting "z" in front gives z, a, b, c, so "c" moves
  // from 2 to 3; moving index 2 to 0 gives c, a, b, so "C" is found at 0. An index remembered from
  // the first search would be wrong in both.
  const std::vector<TCase> cases = {
      {"added at the end", [](TListItems& l) { l.Add("d"); }, "D", 3},
      {"added twice: the first", [](TListItems& l) { l.Add("b"); }, "B", 1},
      {"added from a list",
       [](TListItems& l)
       {
         TStringList o;
         // The list becomes a, b, c, B, d. The second "B" still takes a place, so "d" is at 4.
         o.Add("B"), o.Add("d"), l.AddStrings(o);
       },
       "d", 4},
      {"inserted before", [](TListItems& l) { l.Insert(0, "z"); }, "c", 3},
      {"deleted before", [](TListItems& l) { l.Delete(0); }, "c", 1},
      {"deleted: gone", [](TListItems& l) { l.Delete(1); }, "b", -1},
      {"renamed", [](TListItems& l) { l.Put(2, "e"); }, "E", 2},
      {"renamed away", [](TListItems& l) { l.Put(2, "e"); }, "c", -1},
      {"moved", [](TListItems& l) { l.Move(2, 0); }, "C", 0},
      {"exchanged", [](TListItems& l) { l.Exchange(0, 2); }, "a", 2},
      {"cleared and refilled", [](TListItems& l) { l.Clear(), l.Add("c"), l.Add("a"); }, "A", 1},
      {"assigned",
       [](TListItems& l)
       {
         TStringList o;
         // Assign replaces the old items, leaving x, c, so "c" is at 1 and not at its old 2.
         o.Add("x"), o.Add("c"), l.Assign(o);
       },
       "c", 1},
      {"text set", [](TListItems& l) { l.SetText("q\nc\n"); }, "C", 1},
      {"sorted", [](TListItems& l) { l.Add("0"), l.Sort(); }, "a", 1},
      {"kept sorted", [](TListItems& l) { l.SetSorted(true), l.Add("0"); }, "c", 3},
      {"compared by case", [](TListItems& l) { l.SetCaseSensitive(true); }, "A", -1},
  };
  for (const TCase& c : cases)
  {
    // A fresh form and list keep one case's changes, such as sorting or case sensitivity, out of
    // the next.
    TForm form;
    TListBox list{"List"};
    form.AddControl(list);
    for (const char* item : {"a", "b", "c"})
      list.Items.Add(item);
    // This is the first search, made before the change. Without it a lookup that goes stale after
    // a change would pass unnoticed.
    form.PlayAction("Select List > B");
    ASSERT_EQ(list.ItemIndex(), 1) << c.Change;
    c.Apply(list.Items);
    const std::string error =
        ScriptError([&] { form.PlayAction(std::string("Select List > ") + c.Named); });
    // When no item is expected, the script line must fail with a message; otherwise it must leave
    // the expected index selected.
    EXPECT_EQ(c.Expected < 0 ? !error.empty() : list.ItemIndex() == c.Expected, true)
        << c.Change << ": " << list.ItemIndex() << " " << error;
    // The direct search must agree with the one the script line used.
    EXPECT_EQ(list.IndexOf(c.Named), c.Expected) << c.Change;
  }
}

TEST(ControlsTest, KeysReachTheFormFirstThenTheFocusedControlAndPostedKeysFollow)
{
  TForm form;
  // Without this flag the form would not see the keys before the edit does.
  form.KeyPreview = true;
  TEdit edit{"Edit"};
  form.AddControl(edit);
  std::string log;
  form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState shift)
  { log += "form " + std::to_string(key) + (shift.Contains(ssCtrl) ? " ctrl;" : ";"); };
  edit.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState)
  {
    log += "edit " + std::to_string(key) + ";";
    // The key is posted while Enter is still being handled. It must wait its turn and then take
    // the full route, form first and edit second.
    if (key == VK_RETURN)
      PostKey(&edit, VK_DOWN);
  };
  // This event carries the typed character, while OnKeyDown carries a key code: the line "Key a"
  // gives 65 there and 'a' here.
  edit.OnKeyPress = [&](TObject*, char& key)
  {
    if (key == 'x')
      key = 0; // refused
  };
  edit.SetFocus();
  form.PlayAction("Key Ctrl+C");
  form.PlayAction("Key a");
  form.PlayAction("Key x");
  form.PlayAction("Key Enter");
  // Enter is 13 and the posted Down key is 40, which comes after both entries for Enter. "Key x"
  // is logged as 88 although its character is refused later.
  EXPECT_EQ(log, "form 67 ctrl;edit 67;form 65;edit 65;form 88;edit 88;form 13;edit 13;form "
                 "40;edit 40;");
  // Only "a" arrives as text: Ctrl+C types nothing, and setting the character to 0 dropped the
  // "x".
  EXPECT_EQ(edit.Text(), "a");
}

} // namespace

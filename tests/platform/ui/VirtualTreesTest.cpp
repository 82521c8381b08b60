// The virtual string tree: ticks with tri-state tracking, the order of a cell edit, focus moves
// ending an edit, sorting on a heading, pop-up menus on nodes and the script's lines.
#include "platform/ui/VirtualTrees.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/sim/DialogSim.h"

#include <gtest/gtest.h>

namespace
{

// The record behind each node. OnGetText reads both fields, and the edit link below writes Value.
struct TRow
{
  std::string Name;
  std::string Value;
};

/// A form holding one tree whose records are TRow; texts come from the records.
struct TTreeForm : TForm
{
  TTreeForm()
  {
    Caption = "Tree";
    AddControl(Tree);
    // The order of these calls fixes the column indexes, Name as 0 and Value as 1, on which
    // OnGetText and the edit tests rely.
    Tree.Header.Add("Name");
    Tree.Header.Add("Value");
    Tree.OnGetText = [](TBaseVirtualTree* aTree, PVirtualNode aNode, TColumnIndex aColumn,
                        TVSTTextType, std::string& aText)
    {
      const TRow* row = aTree->GetNodeData<TRow>(aNode);
      // Column 1 shows Value, any other column Name.
      aText = aColumn == 1 ? row->Value : row->Name;
    };
  }
  // Adds a node with its record and sets its kind of box. A null parent makes a top-level node;
  // with ctNone the node has no box and a script cannot tick it.
  PVirtualNode Add(PVirtualNode aParent, const std::string& aName, TCheckType aType = ctNone,
                   const std::string& aValue = "")
  {
    PVirtualNode node = Tree.AddChild(aParent, TRow{aName, aValue});
    Tree.SetCheckType(node, aType);
    return node;
  }
  TVirtualStringTree Tree{"Tree"};
};

TEST(VirtualTreesTest, AClickTicksDownAndEveryTriStateAncestorFollows)
{
  TTreeForm form;
  PVirtualNode pcb = form.Add(nullptr, "PCB", ctTriStateCheckBox);
  PVirtualNode a = form.Add(pcb, "A", ctCheckBox);
  PVirtualNode b = form.Add(pcb, "B", ctTriStateCheckBox);
  PVirtualNode b1 = form.Add(b, "B1", ctCheckBox);
  PVirtualNode b2 = form.Add(b, "B2", ctCheckBox);
  // A state set by the program does not spread, so each node has to be ticked by itself.
  for (PVirtualNode n : {pcb, a, b, b1, b2})
    form.Tree.SetCheckState(n, csCheckedNormal);
  int checked = 0;
  form.Tree.OnChecked = [&](TBaseVirtualTree*, PVirtualNode) { ++checked; };

  // With B1 off and B2 on, B turns mixed; with A on and B mixed, PCB turns mixed too. OnChecked
  // runs once, for the clicked node, and not for the ancestors that follow.
  form.Tree.ClickCheck(b1);
  EXPECT_EQ(form.Tree.CheckState(b1), csUncheckedNormal);
  EXPECT_EQ(form.Tree.CheckState(b), csMixedNormal);
  EXPECT_EQ(form.Tree.CheckState(pcb), csMixedNormal);
  EXPECT_EQ(checked, 1);

  // A click on a mixed node ticks it rather than unticking it, and the tick goes down through all
  // levels.
  form.Tree.ClickCheck(pcb);
  for (PVirtualNode n : {pcb, a, b, b1, b2})
    EXPECT_EQ(form.Tree.CheckState(n), csCheckedNormal) << "a mixed node ticks all below";
  EXPECT_EQ(checked, 2);

  // Unticking a mixed node takes two clicks, each running OnChecked.
  form.Tree.ClickCheck(b2);
  // The click on B2 made PCB mixed again. Counting restarts here so that only the clicks of the
  // script line are counted: the first ticks everything, the second unticks it.
  checked = 0;
  form.PlayAction("Untick Tree > PCB");
  for (PVirtualNode n : {pcb, a, b, b1, b2})
    EXPECT_EQ(form.Tree.CheckState(n), csUncheckedNormal);
  EXPECT_EQ(checked, 2);

  // A state set by the program changes that node alone and runs nothing.
  form.Tree.SetCheckState(b1, csCheckedNormal);
  // B1 alone is ticked now. Had the change spread as a click does, B and PCB would be mixed.
  EXPECT_EQ(form.Tree.CheckState(b), csUncheckedNormal);
  EXPECT_EQ(form.Tree.CheckState(pcb), csUncheckedNormal);
  EXPECT_EQ(checked, 2);
  // A has no child of that name, so the path leads nowhere and the line fails.
  EXPECT_THROW(form.PlayAction("Tick Tree > PCB > A > nothing"), EDialogScriptError);
  form.Add(nullptr, "Plain");
  EXPECT_THROW(form.PlayAction("Tick Tree > Plain"), EDialogScriptError) << "no box";
}

/// An edit link that logs its calls and types into an edit of the form.
class TLoggingLink : public IVTEditLink
{
public:
  // The log and the edit are held by reference and must outlive every call made to the link.
  // aPrepare is the answer that PrepareEdit will give.
  TLoggingLink(std::string& aLog, TEdit& aEditor, bool aPrepare)
      : FLog(aLog), FEditor(aEditor), FPrepare(aPrepare)
  {
  }
  // Remembers the place being edited, since EndEdit gets no arguments and needs the tree and the
  // node to find the record. The shared edit is emptied so that text from an earlier edit does not
  // get into this one. Returning false stops the edit before SetBounds and BeginEdit.
  bool PrepareEdit(TBaseVirtualTree* aTree, PVirtualNode aNode, TColumnIndex aColumn) override
  {
    FLog += "PrepareEdit;";
    FTree = aTree;
    FNode = aNode;
    FColumn = aColumn;
    FEditor.SetText("");
    return FPrepare;
  }
  void SetBounds(TRect) override { FLog += "SetBounds;"; }
  bool BeginEdit() override
  {
    FLog += "BeginEdit;";
    return true;
  }
  void ProcessMessage(TMessage&) override {}
  // Writes the text into the record's Value whatever the column was; this fits because the form's
  // OnEditing lets only column 1 through.
  bool EndEdit() override
  {
    FLog += "EndEdit;";
    FTree->GetNodeData<TRow>(FNode)->Value = FEditor.Text();
    return true;
  }
  // Leaves the record untouched, which is what sets it apart from EndEdit.
  bool CancelEdit() override
  {
    FLog += "CancelEdit;";
    return true;
  }
  TRect GetBounds() override { return {}; }
  TControl* GetEditor() override { return &FEditor; }

private:
  std::string& FLog;
  TEdit& FEditor;
  bool FPrepare;
  TBaseVirtualTree* FTree = nullptr;
  PVirtualNode FNode = nullptr;
  TColumnIndex FColumn = NoColumn;
};

// A tree form with editing on and one shared edit control. The tree's handlers and the link write
// to the same Log, so a test can compare the whole order of an edit as one string.
struct TEditForm : TTreeForm
{
  TEditForm()
  {
    AddControl(Editor);
    Tree.TreeOptions.Editable = true;
    // Only the Value column may be edited. A refusal here comes before any link is made.
    Tree.OnEditing = [this](TBaseVirtualTree*, PVirtualNode, TColumnIndex aColumn, bool& aAllowed)
    {
      Log += "OnEditing;";
      aAllowed = aColumn == 1;
    };
    Tree.OnCreateEditor =
        [this](TBaseVirtualTree*, PVirtualNode, TColumnIndex, std::shared_ptr<IVTEditLink>& aLink)
    {
      Log += "OnCreateEditor;";
      // Each edit gets a new link, and Prepare is read at that moment, so a test can change it
      // between two edits.
      aLink = std::make_shared<TLoggingLink>(Log, Editor, Prepare);
    };
    Tree.OnEdited = [this](TBaseVirtualTree*, PVirtualNode, TColumnIndex) { Log += "OnEdited;"; };
    Editor.OnKeyPress = [](TObject*, char& aKey)
    {
      if (aKey < '0' || aKey > '9')
        aKey = 0; // digits only
    };
    // The Down is posted to the tree, not handled here, so it runs after the Enter has ended the
    // edit and moves the focus to the next row.
    Editor.OnKeyDown = [this](TObject*, uint16_t& aKey, TShiftState)
    {
      if (aKey == VK_RETURN)
        PostKey(&Tree, VK_DOWN);
    };
    R1 = Add(nullptr, "R1", ctNone, "10");
    R2 = Add(nullptr, "R2", ctNone, "20");
  }
  TEdit Editor{"CellEditor"};
  std::string Log;
  // The answer of the next link's PrepareEdit; set it to false to have an edit refused at that
  // step.
  bool Prepare = true;
  PVirtualNode R1 = nullptr, R2 = nullptr;
};

TEST(VirtualTreesTest, AnEditRunsItsStepsInOrderAndEnterPostsTheNextKey)
{
  TEditForm form;
  // The keys pass through OnKeyPress one by one: 2 stays, x is set to 0 and dropped, 5 stays,
  // which gives "25".
  form.PlayAction("Edit Tree > R1 > Value = 2x5");
  EXPECT_EQ(form.Log, "OnEditing;OnCreateEditor;PrepareEdit;SetBounds;BeginEdit;EndEdit;OnEdited;");
  EXPECT_EQ(form.Tree.GetNodeData<TRow>(form.R1)->Value, "25") << "the refused x is dropped";
  EXPECT_EQ(form.Tree.FocusedNode(), form.R2) << "the Down posted on Enter ran";

  // PrepareEdit refusing starts nothing; a column the handler refuses neither.
  form.Log.clear();
  form.Prepare = false;
  EXPECT_THROW(form.PlayAction("Edit Tree > R1 > Value = 3"), EDialogScriptError);
  // The log stops at PrepareEdit: no bounds, no begin, and neither EndEdit nor CancelEdit for an
  // edit that never started.
  EXPECT_EQ(form.Log, "OnEditing;OnCreateEditor;PrepareEdit;");
  EXPECT_FALSE(form.Tree.IsEditing());
  form.Prepare = true;
  // Here OnEditing itself says no, as Name is column 0.
  EXPECT_THROW(form.PlayAction("Edit Tree > R1 > Name = 3"), EDialogScriptError);

  // A focus move ends an edit under way.
  form.Log.clear();
  ASSERT_TRUE(form.Tree.SetFocusedNode(form.R1));
  ASSERT_TRUE(form.Tree.EditNode(form.R1, 1));
  // SetText puts the text in directly, without keys, so neither the digit filter nor the Enter
  // handler takes part.
  form.Editor.SetText("7");
  // Moving to R2 ends the edit through EndEdit, not CancelEdit, so the 7 is written to R1's
  // record.
  form.Tree.SetFocusedNode(form.R2);
  EXPECT_FALSE(form.Tree.IsEditing());
  EXPECT_EQ(form.Log, "OnEditing;OnCreateEditor;PrepareEdit;SetBounds;BeginEdit;EndEdit;OnEdited;");
  EXPECT_EQ(form.Tree.GetNodeData<TRow>(form.R1)->Value, "7");
}

TEST(VirtualTreesTest, DeletingChildrenLetsGoOfTheFocusAndTheEditBelowOnly)
{
  TEditForm form;
  PVirtualNode parent = form.Add(nullptr, "P");
  // The branch is P > C > G, beside R1 and R2. C holds both the focus and the edit, and G shows
  // that deeper levels go as well.
  PVirtualNode child = form.Add(parent, "C", ctNone, "1");
  form.Add(child, "G");
  ASSERT_TRUE(form.Tree.SetFocusedNode(child));
  ASSERT_TRUE(form.Tree.EditNode(child, 1));
  form.Tree.DeleteChildren(form.R2); // another branch: nothing lets go
  EXPECT_TRUE(form.Tree.IsEditing());
  EXPECT_EQ(form.Tree.FocusedNode(), child);
  // Drops the entries of the edit's start, so that what follows comes from the deletion alone.
  form.Log.clear();
  // The edit must let go before its node disappears. It is cancelled because there will be no
  // record left to write to.
  form.Tree.DeleteChildren(parent);
  EXPECT_FALSE(form.Tree.IsEditing());
  EXPECT_EQ(form.Log, "CancelEdit;") << "the edit below is dropped, not written";
  EXPECT_EQ(form.Tree.FocusedNode(), nullptr);
  EXPECT_EQ(form.Tree.TotalCount(), 3u) << "R1, R2 and P stay";
  form.Tree.Clear();
  EXPECT_EQ(form.Tree.TotalCount(), 0u);
  EXPECT_EQ(form.Tree.GetFirst(), nullptr);
}

TEST(VirtualTreesTest, HeadingsSortAndVetoedFocusStays)
{
  TTreeForm form;
  form.Tree.Header.HeaderClickAutoSort = true;
  // Names and values are in different orders, so sorting on either column gives its own result.
  // The capital C shows whether case matters: sorted by byte value it would come before a and b.
  form.Add(nullptr, "b", ctNone, "1");
  form.Add(nullptr, "C", ctNone, "3");
  form.Add(nullptr, "a", ctNone, "2");
  std::vector<std::string> clicked;
  form.Tree.OnHeaderClick = [&](TBaseVirtualTree* aTree, const TVTHeaderHitInfo& aHit)
  { clicked.push_back(aTree->Header.Columns[static_cast<size_t>(aHit.Column)].Text); };
  // Joins the names in tree order, so one string shows the sorting.
  const auto names = [&]
  {
    std::string text;
    for (PVirtualNode n = form.Tree.GetFirst(); n; n = form.Tree.GetNext(n))
      text += form.Tree.Text(n, 0);
    return text;
  };
  form.PlayAction("Header Tree > Name");
  EXPECT_EQ(names(), "abC");
  // A second click on the same heading reverses the order.
  form.PlayAction("Header Tree > Name");
  EXPECT_EQ(names(), "Cba");
  EXPECT_EQ(form.Tree.Header.SortDirection, sdDescending);
  // Another heading starts ascending again although the last sort was descending: values 1, 2, 3
  // give b, a, C.
  form.PlayAction("Header Tree > #1");
  EXPECT_EQ(names(), "baC");
  EXPECT_EQ(clicked, (std::vector<std::string>{"Name", "Name", "Value"}));
  EXPECT_EQ(form.Tree.AbsoluteIndex(form.Tree.GetFirstChild(nullptr)), 0u);

  // Index follows the sorted order, so at this point 2 is C and 1 is a. A null new node is let
  // through, which leaves clearing the focus possible.
  form.Tree.OnFocusChanging = [](TBaseVirtualTree*, PVirtualNode, PVirtualNode aNew, TColumnIndex,
                                 TColumnIndex, bool& aAllowed)
  { aAllowed = aNew == nullptr || aNew->Index != 2; };
  form.PlayAction("Select Tree > a");
  EXPECT_EQ(form.Tree.FocusedNode(), form.Tree.NodeOfPath({"a"}, 0, 1));
  // The line itself does not fail on the veto; the focus simply stays on a.
  form.PlayAction("Select Tree > C");
  EXPECT_EQ(form.Tree.FocusedNode(), form.Tree.NodeOfPath({"a"}, 0, 1)) << "the veto holds";
}

TEST(VirtualTreesTest, APopupOnANodeSelectsItAndClicksTheItem)
{
  TTreeForm form;
  PVirtualNode top = form.Add(nullptr, "Board");
  PVirtualNode part = form.Add(top, "U1", ctNone, "SO8");
  TPopupMenu menu{"NodeMenu"};
  std::string log;
  // The item acts on the focused node, so "remove U1" in the log proves that the right click moved
  // the focus before the item ran.
  menu.Items.Add("RemoveItem", "Remove")->OnClick = [&](TObject*)
  { log += "remove " + form.Tree.Text(form.Tree.FocusedNode(), 0) + ";"; };
  // The menu is offered over U1 only. A null menu means there is nothing to open, and the script
  // line fails.
  form.Tree.OnGetPopupMenu = [&](TBaseVirtualTree*, PVirtualNode aNode, TColumnIndex, bool&,
                                 TPopupMenu*& aMenu) { aMenu = aNode == part ? &menu : nullptr; };
  form.PlayAction("Popup Tree > Board > U1 = Remove");
  EXPECT_EQ(log, "remove U1;");
  EXPECT_TRUE(form.Tree.Selected(part));
  EXPECT_THROW(form.PlayAction("Popup Tree > Board = Remove"), EDialogScriptError)
      << "no menu over the board";

  // The handler sets Bold for each cell it is asked about, true for Board and false for the
  // others; CellStyle reports the result.
  form.Tree.OnPaintText = [&](TBaseVirtualTree*, TCellCanvas& aCanvas, PVirtualNode aNode,
                              TColumnIndex, TVSTTextType) { aCanvas.Font.Bold = aNode == top; };
  EXPECT_TRUE(form.Tree.CellStyle(top, 0).Bold);
  EXPECT_FALSE(form.Tree.CellStyle(part, 0).Bold);
  // The failed Popup line had already selected Board before it found no menu, hence the star
  // there. A child is indented two spaces more than its parent.
  EXPECT_EQ(DumpForm(form), "TForm  \"Tree\"\n"
                            "  TVirtualStringTree Tree \"\" = Name | Value\n"
                            "    Board |  *\n"
                            "      U1 | SO8\n")
      << "the right click selected the board";
}

} // namespace

// The cell editors of the grids: which cells start an edit and with what editor, the number keys
// in the user's format, Enter, Esc, Up and Down, the property rows and the column options.
#include "ui/VirtualTreeViewUtils.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

namespace
{

/// A form with a four-column grid whose rows are TGridRowData and whose editor is TGridEditLink.
struct TGridForm : TForm
{
  TGridForm()
  {
    Caption = "Grid";
    for (const char* heading : {"A", "B", "C", "D"})
      Tree.Header.Add(heading, 50);
    Tree.TreeOptions.Editable = true;
    // The text comes from the row data at each call, so a value written by an editor shows without
    // being copied anywhere. A negative column must be kept out, because the cast to size_t would
    // turn it into a huge index.
    Tree.OnGetText = [](TBaseVirtualTree* aTree, PVirtualNode aNode, TColumnIndex aColumn,
                        TVSTTextType, std::string& aText)
    {
      if (const auto* row = aTree->GetNodeData<TGridRowData>(aNode); row && aColumn >= 0)
        aText = GridValueText(row->Value[static_cast<size_t>(aColumn)]);
    };
    // Each edit gets a link of its own, so no state is carried over from the cell edited before.
    Tree.OnCreateEditor =
        [](TBaseVirtualTree*, PVirtualNode, TColumnIndex, std::shared_ptr<IVTEditLink>& aLink)
    { aLink = std::make_shared<TGridEditLink>(); };
    Tree.OnEdited = [this](TBaseVirtualTree*, PVirtualNode, TColumnIndex) { ++Edited; };
    AddControl(Tree);
  }
  /// A row: the kinds of columns 0 to 3 and their values.
  PVirtualNode Row(std::array<uint8_t, 4> aKinds, std::array<TGridValue, 4> aValues)
  {
    TGridRowData row;
    row.Kind = aKinds;
    row.Value = aValues;
    return Tree.AddChild(nullptr, row);
  }
  // Dereferences without a check, so it is meant for nodes made by Row, which carry this data.
  TGridRowData& Data(PVirtualNode aNode) { return *Tree.GetNodeData<TGridRowData>(aNode); }
  void Type(const std::string& aKeys)
  {
    for (char c : aKeys)
    {
      // Only the character is set, with no key code, so these go the way of typed text. Enter, Esc
      // and the arrows are sent through Key instead.
      TNamedKey key;
      key.Char = c;
      PressKey(key);
    }
  }
  void Key(uint16_t aKey, TShiftState aShift = {})
  {
    TNamedKey key;
    key.Key = aKey;
    key.Shift = aShift;
    PressKey(key);
    // Keys can be posted for later while one is handled. They are run before returning, so the
    // checks after a call see the finished state.
    ProcessPostedKeys();
  }
  /// Focuses the cell and starts its edit.
  bool Edit(PVirtualNode aNode, TColumnIndex aColumn)
  {
    // Focus, node and column are set before the edit starts, as if the user had gone to the cell.
    // The result is false for a cell that takes no edit, and the caller has to check it.
    Tree.SetFocus();
    Tree.SetFocusedNode(aNode);
    Tree.SetFocusedColumn(aColumn);
    return Tree.EditNode(aNode, aColumn);
  }
  TVirtualStringTree Tree{"Grid"};
  int Edited = 0;
};

TEST(GridEditLinkTest, EachKindGetsItsEditorAndOtherKindsNone)
{
  TFormatSettings user;
  user.ShortDateFormat = "dd/mm/yyyy";
  // The user's format applies while this object lives, and the form is used within that time. With
  // day first, 24/12/2025 is a valid date; read month first, it would have no month 24.
  TFormatSettingsScope scope(user);
  TGridForm form;
  PVirtualNode row = form.Row({1, 2, 2, 6}, {std::string("R1"), std::string("x"),
                                             std::string("Win32"), std::string("24/12/2025")});
  PVirtualNode other = form.Row({0, 4, 5, 7}, {std::string("C1"), std::string("free"),
                                               std::string("only"), std::string("n")});
  struct TCase
  {
    const char* Name;
    PVirtualNode Node;
    TColumnIndex Column;
    const char* Class; // "" for no edit
    std::string Items;
  };
  // Kind 2 is tried twice because its list depends on the column: column 1 gets no items, column 2
  // gets the four of the pick list.
  const TCase cases[] = {
      {"kind 1: edit", row, 0, "TEdit", ""},
      {"kind 2 in column 1: no pick list", row, 1, "TComboBox", ""},
      {"kind 2 in column 2: the pick list", row, 2, "TComboBox",
       "Standard|Additional|Win32|System"},
      {"kind 6: date picker", row, 3, "TDateTimePicker", ""},
      {"kind 0: no edit", other, 0, "", ""},
      {"kind 4: empty combo box", other, 1, "TComboBox", ""},
      {"kind 5: the value as its item", other, 2, "TComboBox", "only"},
      {"kind 7: no edit", other, 3, "", ""},
  };
  for (const TCase& c : cases)
  {
    SCOPED_TRACE(c.Name);
    const bool started = form.Edit(c.Node, c.Column);
    // An assertion, because a wrong answer here would leave the rest of the loop looking at the
    // wrong control.
    ASSERT_EQ(started, std::string(c.Class) != "");
    if (!started)
      continue;
    // Starting an edit moves the focus into the editor, so the active control is the one the link
    // created.
    TControl* editor = form.ActiveControl();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->ClassName(), c.Class);
    EXPECT_TRUE(editor->Showing());
    EXPECT_EQ(editor->Parent(), &form.Tree);
    // Over the whole width of the column.
    EXPECT_EQ(editor->Left, 50 * c.Column);
    EXPECT_EQ(editor->Width, 50);
    if (auto* combo = dynamic_cast<TComboBox*>(editor))
    {
      std::string items;
      for (int i = 0; i < combo->Items.Count(); ++i)
        items += (i ? "|" : "") + combo->Items[i];
      EXPECT_EQ(items, c.Items);
      // The box shows the cell's value even when it is not among the items, as with "free" over an
      // empty list.
      EXPECT_EQ(combo->Text(),
                GridValueText(form.Data(c.Node).Value[static_cast<size_t>(c.Column)]));
    }
    if (auto* picker = dynamic_cast<TDateTimePicker*>(editor))
    {
      EXPECT_EQ(picker->Date(), EncodeDate(2025, 12, 24));
      EXPECT_EQ(picker->CalColors.TitleBackColor, clBtnShadow);
      EXPECT_EQ(picker->CalColors.TrailingTextColor, clBtnFace);
    }
    // Ends the edit so that the next case starts from an idle tree. No text was typed, which the
    // check of the Changed flags after the loop depends on.
    form.Key(VK_RETURN);
    EXPECT_FALSE(form.Tree.IsEditing());
  }
  EXPECT_FALSE(form.Data(row).Changed) << "Enter on unchanged texts changes nothing";
  EXPECT_FALSE(form.Data(other).Changed);
  // A script cannot get round the kind either: the action fails with an error instead of doing
  // nothing.
  EXPECT_THROW(form.PlayAction("Edit Grid > C1 > A = 1"), EDialogScriptError) << "kind 0";
}

TEST(GridEditLinkTest, NumberCellTakesOnlyNumbersInTheUsersFormat)
{
  TFormatSettings user;
  user.DecimalSeparator = ',';
  TFormatSettingsScope scope(user);
  TGridForm form;
  // The value is a number, not a string. It reaches the editor as "20", without decimals.
  PVirtualNode row = form.Row({0, 0, 3, 0}, {std::string("R1"), {}, 20.0, {}});
  ASSERT_TRUE(form.Edit(row, 2));
  auto* edit = dynamic_cast<TEdit*>(form.ActiveControl());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text(), "20") << "the value at the start, selected";
  // The 1 replaces the selected 20, x is refused, the comma passes as the user's decimal
  // separator, the point is refused and 5 is added, which leaves 1,5.
  form.Type("1x,.5");
  EXPECT_EQ(edit->Text(), "1,5") << "the letter and the point are refused";
  // Four presses for three characters, so the last one meets an empty text and must do no harm.
  form.Type("\b\b\b\b");
  EXPECT_EQ(edit->Text(), "") << "Backspace always passes";
  form.Type("7");
  form.Key(VK_RETURN);
  EXPECT_EQ(GridValueText(form.Data(row).Value[2]), "7");
  EXPECT_TRUE(form.Data(row).Changed);
  EXPECT_EQ(form.Edited, 1);
  EXPECT_GT(form.Tree.RepaintCount(), 0) << "the changed row is painted again";
  EXPECT_FALSE(form.Tree.IsEditing());
}

TEST(GridEditLinkTest, EscKeepsTheValueAndEnterOnTheSameTextKeepsTheFlag)
{
  TGridForm form;
  PVirtualNode row = form.Row({1, 1, 0, 0}, {std::string("R1"), std::string("10k"), {}, {}});
  // Both starting states are tried, since a link that set or cleared the flag regardless would
  // pass with one of them.
  for (const bool changedBefore : {false, true})
  {
    SCOPED_TRACE(changedBefore ? "changed before" : "unchanged before");
    form.Data(row).Changed = changedBefore;
    ASSERT_TRUE(form.Edit(row, 1));
    form.Type("22k");
    form.Key(VK_ESCAPE);
    EXPECT_FALSE(form.Tree.IsEditing());
    EXPECT_EQ(GridValueText(form.Data(row).Value[1]), "10k");
    EXPECT_EQ(form.Data(row).Changed, changedBefore);

    // The typed text equals the old value, so Enter finds no difference and leaves the flag as it
    // was.
    ASSERT_TRUE(form.Edit(row, 1));
    form.Type("10k");
    form.Key(VK_RETURN);
    EXPECT_EQ(GridValueText(form.Data(row).Value[1]), "10k");
    EXPECT_EQ(form.Data(row).Changed, changedBefore);
  }
  // The loop runs twice and each round has one Enter, which gives 2. The two edits ended by Esc
  // are not counted, while an Enter that changes nothing is.
  EXPECT_EQ(form.Edited, 2) << "Esc ends no edit through the edited event";
}

TEST(GridEditLinkTest, UpEndsTheEditOnTheRowAboveUnlessAListIsDroppedDown)
{
  TGridForm form;
  PVirtualNode first = form.Row({1, 4, 0, 0}, {std::string("R1"), std::string("a"), {}, {}});
  PVirtualNode second = form.Row({1, 4, 0, 0}, {std::string("R2"), std::string("b"), {}, {}});

  ASSERT_TRUE(form.Edit(second, 0));
  form.Type("R9");
  // Up writes the typed text to the row being left and then moves the focus, so R9 has to be in
  // the second row and not in the first.
  form.Key(VK_UP);
  EXPECT_FALSE(form.Tree.IsEditing());
  EXPECT_EQ(form.Tree.FocusedNode(), first);
  EXPECT_EQ(GridValueText(form.Data(second).Value[0]), "R9") << "the move ended the edit";

  // With Shift the key stays in the editor.
  ASSERT_TRUE(form.Edit(first, 0));
  form.Key(VK_DOWN, TShiftState{ssShift});
  EXPECT_TRUE(form.Tree.IsEditing());
  // The same key without Shift now leaves the editor, which shows that Shift alone made the
  // difference.
  form.Key(VK_DOWN);
  EXPECT_EQ(form.Tree.FocusedNode(), second);
  EXPECT_FALSE(form.Tree.IsEditing());

  // In a dropped-down combo box Up moves within its list, not the tree.
  ASSERT_TRUE(form.Edit(second, 1));
  // Column 1 has kind 4, whose editor is a combo box. The cast checks that before the list is
  // dropped down by hand.
  auto* combo = dynamic_cast<TComboBox*>(form.ActiveControl());
  ASSERT_NE(combo, nullptr);
  combo->DroppedDown = true;
  form.Key(VK_UP);
  EXPECT_TRUE(form.Tree.IsEditing());
  EXPECT_EQ(form.Tree.FocusedNode(), second);
  // With the list closed, the same box lets Up through to the tree again.
  combo->DroppedDown = false;
  form.Key(VK_UP);
  EXPECT_EQ(form.Tree.FocusedNode(), first);
}

TEST(GridEditLinkTest, ScriptEditTypesOverTheSelectedValue)
{
  TGridForm form;
  form.Row({1, 3, 0, 0}, {std::string("R1"), 20.0, {}, {}});
  // The row is found by the text of its first column and the column by its heading. The text after
  // "=" is typed key by key over the selected 20, so the rules for number keys apply to scripts
  // too.
  form.PlayAction("Edit Grid > R1 > B = 2.5");
  EXPECT_EQ(form.Tree.Text(form.Tree.GetFirst(), 1), "2.5");
  form.PlayAction("Edit Grid > R1 > B = 3x");
  EXPECT_EQ(form.Tree.Text(form.Tree.GetFirst(), 1), "3") << "the refused key is dropped";
}

/// A tree of property rows edited with TPropertyEditLink.
struct TPropertyForm : TForm
{
  // Unlike the grid above, a row here is one property: a single kind and value per node, edited in
  // column 1.
  TPropertyForm()
  {
    Caption = "Properties";
    Tree.Header.Add("Name", 60);
    Tree.Header.Add("Value", 90);
    Tree.TreeOptions.Editable = true;
    Tree.OnCreateEditor =
        [](TBaseVirtualTree*, PVirtualNode, TColumnIndex, std::shared_ptr<IVTEditLink>& aLink)
    { aLink = std::make_shared<TPropertyEditLink>(); };
    AddControl(Tree);
  }
  TVirtualStringTree Tree{"Props"};
};

TEST(PropertyEditLinkTest, MaskedNumberRowAndComboRowWriteBackAndFocusTheTree)
{
  TPropertyForm form;
  // The fields are the kind, the value and the Changed flag, which starts false so that a later
  // true must come from the edit.
  PVirtualNode number = form.Tree.AddChild(nullptr, TPropertyRowData{3, "12", false});
  PVirtualNode combo = form.Tree.AddChild(nullptr, TPropertyRowData{2, "Custom", false});
  PVirtualNode none = form.Tree.AddChild(nullptr, TPropertyRowData{0, "x", false});

  form.Tree.SetFocus();
  ASSERT_TRUE(form.Tree.EditNode(number, 1));
  auto* edit = dynamic_cast<TMaskEdit*>(form.ActiveControl());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->EditMask, "9999");
  // The first digit replaces the old 12. Then a is refused, 2, 3 and 4 fill the four places of the
  // mask, and 5 finds none left.
  for (char c : std::string("1a2345"))
  {
    TNamedKey key;
    key.Char = c;
    form.PressKey(key);
  }
  EXPECT_EQ(edit->Text(), "1234") << "a letter and a fifth digit are refused";
  // Ending the edit from code writes the text back just as Enter does in the grid.
  ASSERT_TRUE(form.Tree.EndEditNode());
  EXPECT_EQ(form.Tree.GetNodeData<TPropertyRowData>(number)->Value, "1234");
  EXPECT_TRUE(form.Tree.GetNodeData<TPropertyRowData>(number)->Changed);
  EXPECT_EQ(form.ActiveControl(), &form.Tree) << "the focus goes back to the tree";

  ASSERT_TRUE(form.Tree.EditNode(combo, 1));
  auto* box = dynamic_cast<TComboBox*>(form.ActiveControl());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Items.Count(), 4);
  EXPECT_EQ(box->Items[0], "Custom");
  EXPECT_EQ(box->Items[3], "Win32");
  ASSERT_TRUE(form.Tree.EndEditNode());
  // The box was opened on Custom and closed with the same text, so the row does not count as
  // changed.
  EXPECT_FALSE(form.Tree.GetNodeData<TPropertyRowData>(combo)->Changed);

  EXPECT_FALSE(form.Tree.EditNode(none, 1));
}

TEST(ColumnOptionsTest, FullOptionsHideAndShow)
{
  TVirtualTreeColumn column;
  // Everything is cleared first, so each option and flag found set afterwards must come from
  // SetColumnFullOptions.
  column.Options = 0;
  column.AllowClick = false;
  column.Visible = false;
  SetColumnFullOptions(column);
  EXPECT_TRUE(column.Visible);
  EXPECT_TRUE(column.AllowClick);
  for (TVTColumnOption option : {coDraggable, coEnabled, coParentBidiMode, coParentColor,
                                 coResizable, coShowDropMark, coAllowFocus})
    EXPECT_TRUE(column.HasOption(option)) << option;
  HideColumn(column);
  EXPECT_FALSE(column.Visible);
  // Hiding must not reset the other options, because ShowColumn is expected to bring back the same
  // column.
  EXPECT_TRUE(column.HasOption(coResizable)) << "only visibility changes";
  ShowColumn(column);
  EXPECT_TRUE(column.Visible);
}

} // namespace

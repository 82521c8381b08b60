// Tests of the name/value grid: rows by key, the per-row pick list that alone sets a value from a
// script, and its text view.
#include "platform/ui/ValEdit.h"

#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

namespace
{

class TOneEditorForm : public TForm
{
public:
  TOneEditorForm()
  {
    Caption = "Values";
    Editor.OnGetPickList = [](TObject*, const std::string& Key, TStringList& Values)
    {
      if (Key == "Colour")
        for (const char* Text : {"Red", "Green"})
          Values.Add(Text);
    };
    Editor.OnChange = [this](TObject*) { ++Changes; };
    AddControl(Editor);
  }
  TValueListEditor Editor{"ValueListEditor1"};
  int Changes = 0;
};

TEST(ValueListEditor, RowsPickListsAndView)
{
  TOneEditorForm Form;
  TValueListEditor& E = Form.Editor;
  E.TitleCaptions.Clear();
  E.TitleCaptions.Add("Name");
  E.TitleCaptions.Add("Choice");
  EXPECT_EQ(E.InsertRow("Colour", "Red", true), 1);
  EXPECT_EQ(E.InsertRow("Size", "", true), 2);
  EXPECT_EQ(E.InsertRow("First", "x", false), 1); // before the selected row
  ASSERT_EQ(E.RowCount(), 4);
  EXPECT_EQ(E.Keys(2), "Colour");
  EXPECT_EQ(E.FindRow("size"), 3);
  EXPECT_EQ(E.ValueOfKey("COLOUR"), "Red");
  EXPECT_EQ(E.Values(9), "");

  // Only a text of the row's list is taken, stored as the list writes it.
  Form.PlayAction("Edit ValueListEditor1 > Colour > #1 = green");
  EXPECT_EQ(E.Values(2), "Green");
  Form.PlayAction("Edit ValueListEditor1 > Colour > Choice = Red");
  EXPECT_EQ(E.Values(2), "Red");
  EXPECT_EQ(Form.Changes, 2);
  for (const char* Line :
       {"Edit ValueListEditor1 > Colour > #1 = Blue", "Edit ValueListEditor1 > Size > #1 = Red",
        "Edit ValueListEditor1 > Weight > #1 = Red", "Edit ValueListEditor1 > Colour > #0 = Red"})
    EXPECT_THROW(Form.PlayAction(Line), EDialogScriptError) << Line;
  EXPECT_EQ(E.Values(2), "Red");
  EXPECT_EQ(E.Values(3), "");
  EXPECT_EQ(Form.Changes, 2);

  Form.PlayAction("Select ValueListEditor1 > size");
  EXPECT_EQ(E.Row(), 3);
  EXPECT_EQ(Form.TextView(), "TForm  \"Values\"\n"
                             "  TValueListEditor ValueListEditor1 \"\"\n"
                             "    Name | Choice\n"
                             "    First | x\n"
                             "    Colour | Red\n"
                             "    Size |  *\n");
}

} // namespace

// The outline-layer cell editor of the docked PCB panel: its list on the rectangular example
// board, Enter and Esc, and no edit without a focused PCB.
#include "ui/SWStringEditLink.h"

#include "platform/ui/Forms.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"
#include "ui/PanelTreeViewUtils.h"

#include <gtest/gtest.h>

namespace
{

// Drives TSWStringEditLink through a small tree, so an edit takes the whole path: EditNode asks
// OnCreateEditor for the link, the link's combo box takes the focus, and an accepted text comes
// back through OnNewText into the row's caption. The fixture keeps its own pointer to the link so
// that a test can look at the combo after the edit has ended.
class SWStringEditLinkTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    Form.Caption = "Panel";
    Form.AddControl(Tree);
    Tree.Header.Add("Design");
    Tree.TreeOptions.Editable = true;
    Tree.OnGetText = [](TBaseVirtualTree* aSender, PVirtualNode aNode, TColumnIndex, TVSTTextType,
                        std::string& aText) { aText = PanelNodeCaption(*aSender, aNode); };
    // Writes the same Caption that OnGetText reads, so PanelNodeCaption shows whether an edit was
    // accepted.
    Tree.OnNewText =
        [](TBaseVirtualTree* aSender, PVirtualNode aNode, TColumnIndex, const std::string& aText)
    { PanelNodeData(*aSender, aNode)->Caption = aText; };
    Tree.OnCreateEditor =
        [this](TBaseVirtualTree*, PVirtualNode, TColumnIndex, std::shared_ptr<IVTEditLink>& aLink)
    {
      // Each edit gets a new link and Link then points to the latest, so read Link after the
      // EditNode call it belongs to.
      Link = std::make_shared<TSWStringEditLink>();
      aLink = Link;
    };
    Outline = Tree.AddChild(nullptr, TPanelNodeData{"Board Outline", "", "", 1, 1, ""});
    // The one child row. Next follows Outline at the top level, which makes it the visible row
    // directly below Layer; the Enter test relies on that.
    Layer = Tree.AddChild(Outline, TPanelNodeData{"Board Shape", "", "", 1, 2, ""});
    Next = Tree.AddChild(nullptr, TPanelNodeData{"Cut Outs", "", "", 2, 1, ""});
    Form.Show();
  }
  TForm Form;
  TVirtualStringTree Tree{"VST1"};
  std::shared_ptr<TSWStringEditLink> Link;
  PVirtualNode Outline = nullptr;
  PVirtualNode Layer = nullptr;
  PVirtualNode Next = nullptr;
};

TEST_F(SWStringEditLinkTest, TheListHoldsBoardShapeAndTheEnabledMechanicalLayers)
{
  ASSERT_TRUE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")));
  ASSERT_TRUE(Tree.EditNode(Layer, 0));
  ASSERT_TRUE(Link && Link->FEdit);
  const TComboBox& Combo = *Link->FEdit;
  EXPECT_EQ(std::vector<std::string>(Combo.Items.begin(), Combo.Items.end()),
            (std::vector<std::string>{"Board Shape", "Mechanical 1", "3DOutline", "Assembly Top"}))
      << "every enabled mechanical layer: a new board has mechanical layer 1 on";
  // The cell says "Board Shape", yet the combo starts on "3DOutline": the starting pick does not
  // come from the caption.
  EXPECT_EQ(Combo.Text(), "3DOutline");
  EXPECT_TRUE(Combo.Showing());
  EXPECT_TRUE(Combo.Focused()) << "the focus moving into the editor keeps the edit";
  EXPECT_TRUE(Tree.IsEditing());
  EXPECT_EQ(Link->FNode, Layer);
}

TEST_F(SWStringEditLinkTest, EnterWritesThePickAndMovesDownEscapeKeepsTheCaption)
{
  ASSERT_TRUE(OpenBoardText(Sim, ExampleFileText("rectangular-board.json")));
  Form.PlayAction("Edit VST1 > Board Outline > Board Shape > Design = Assembly Top");
  EXPECT_EQ(PanelNodeCaption(Tree, Layer), "Assembly Top");
  EXPECT_FALSE(Tree.IsEditing());
  EXPECT_FALSE(Link->FEdit->Showing());
  EXPECT_TRUE(Tree.Focused());
  EXPECT_EQ(Tree.FocusedNode(), Next) << "Enter posts Down to the tree";

  // Enter has moved the focus to Next, so the row is focused again before the second edit.
  ASSERT_TRUE(Tree.SetFocusedNode(Layer));
  ASSERT_TRUE(Tree.EditNode(Layer, 0));
  // Index 0 is "Board Shape", which differs from the "Assembly Top" now in the cell, so an Esc
  // that wrote the pick would show in the caption.
  Link->FEdit->UserSelect(0);
  Form.PressKey({VK_ESCAPE, {}, 0}, Link->FEdit.get());
  EXPECT_FALSE(Tree.IsEditing());
  EXPECT_EQ(PanelNodeCaption(Tree, Layer), "Assembly Top");
  EXPECT_TRUE(Tree.Focused());
  EXPECT_EQ(Tree.FocusedNode(), Layer);
}

TEST_F(SWStringEditLinkTest, WithoutAFocusedPcbTheEditDoesNotStart)
{
  EXPECT_FALSE(Tree.EditNode(Layer, 0));
  EXPECT_FALSE(Tree.IsEditing());
  // The tree did ask for an editor, as Link is set; the link refused before it made its combo box.
  ASSERT_TRUE(Link);
  EXPECT_FALSE(Link->FEdit);
}

} // namespace

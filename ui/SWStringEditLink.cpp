// The outline-layer cell editor of the docked PCB panel.
#include "ui/SWStringEditLink.h"

#include "core/HostDocuments.h"
#include "pcbaccess/OutliningNames.h"
#include "platform/host/Pcb.h"
#include "platform/ui/Forms.h"

// Lets the user pick an outline layer inside a tree cell through a drop-down combo box.
// PrepareEdit has to succeed first, since it stores the tree, node and column and builds the
// hidden combo that BeginEdit then reveals. Enter and Esc go from the combo to the tree's
// EndEditNode and CancelEditNode; EndEdit hands the chosen text to the tree's OnNewText handler.
// Without a combo, the other methods do nothing harmful and the edit calls still return true.
TSWStringEditLink::~TSWStringEditLink() = default;

bool TSWStringEditLink::PrepareEdit(TBaseVirtualTree* Tree, PVirtualNode Node, TColumnIndex Column)
{
  FTree = Tree;
  FNode = Node;
  FColumn = Column;
  if (!IsFocusedDocumentPcb())
    return false;
  const std::shared_ptr<IPCB_ServerInterface> Editor = GetPCBEditor();
  const std::shared_ptr<IPCB_Board> Board = Editor ? Editor->GetCurrentPCBBoard() : nullptr;
  if (!Board)
    return false;
  // Frees the combo of an earlier edit before the next is built; assignment alone would construct
  // the new one while the old still existed.
  FEdit.reset();
  FEdit = std::make_unique<TComboBox>("OutlineLayerEdit");
  FEdit->Style = csDropDownList;
  FEdit->Visible = false;
  if (FTree)
    FEdit->SetParent(FTree);
  FillBoardOutlineLayerCombo(Board, nullptr, *FEdit);
  FEdit->OnKeyDown = [this](TObject* aSender, uint16_t& aKey, TShiftState aShift)
  { EditKeyDown(aSender, aKey, aShift); };
  return true;
}

bool TSWStringEditLink::BeginEdit()
{
  if (!FEdit)
    return true;
  FEdit->Visible = true;
  FEdit->DropDown();
  FEdit->SetFocus();
  return true;
}

bool TSWStringEditLink::CancelEdit()
{
  if (FEdit)
    FEdit->Visible = false;
  return true;
}

bool TSWStringEditLink::EndEdit()
{
  if (!FEdit)
    return true;
  // The text is delivered while the combo still holds the edited value, and only if the tree has a
  // handler for it.
  if (FTree && FNode && FTree->OnNewText)
    FTree->OnNewText(FTree, FNode, FColumn, FEdit->Text());
  FEdit->Visible = false;
  if (FTree)
    FTree->SetFocus();
  return true;
}

TRect TSWStringEditLink::GetBounds()
{
  // Before a combo exists, the rectangle last given to SetBounds is returned.
  if (!FEdit)
    return FBounds;
  return {FEdit->Left, FEdit->Top, FEdit->Left + FEdit->Width, FEdit->Top + FEdit->Height};
}

void TSWStringEditLink::SetBounds(TRect R)
{
  FBounds = R;
  if (!FEdit)
    return;
  // Edges become position and size: left 10 and right 90 give Left 10 and Width 80, which
  // GetBounds turns back into 90.
  FEdit->Left = R.Left;
  FEdit->Top = R.Top;
  FEdit->Width = R.Right - R.Left;
  FEdit->Height = R.Bottom - R.Top;
}

void TSWStringEditLink::ProcessMessage(TMessage& Message)
{
  if (!FEdit)
    return;
  if (Message.Msg == WM_KEYDOWN)
  {
    // The key is a local copy, so a handler that zeroes it does not change Message.
    uint16_t Key = static_cast<uint16_t>(Message.WParam);
    FEdit->KeyDown(Key, {});
  }
  else if (Message.Msg == WM_CHAR)
  {
    char Key = static_cast<char>(Message.WParam);
    FEdit->KeyPress(Key);
  }
}

void TSWStringEditLink::EditKeyDown(TObject* /*aSender*/, uint16_t& aKey, TShiftState /*aShift*/)
{
  TBaseVirtualTree* Tree = FTree;
  if (!Tree)
    return;
  if (aKey == VK_RETURN)
  {
    PostKey(Tree, VK_DOWN);
    // Zeroing the key marks it as handled, so the combo does not process Enter as well.
    aKey = 0;
    Tree->EndEditNode();
    Tree->SetFocus();
  }
  else if (aKey == VK_ESCAPE)
  {
    aKey = 0;
    Tree->CancelEditNode();
    Tree->SetFocus();
  }
}

// The tree view: nodes, selection, expansion and the user's clicks on nodes.
#include "platform/ui/TreeView.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/Menus.h"

#include <algorithm>

namespace
{

// Holds the nodes of a tree view and plays the script's clicks on them. Nodes are owned by the
// list they stand in, either their parent's children or the top-level list, while the view keeps
// only a plain pointer to the selected one. Deleting therefore goes through TTreeNodes, which
// clears that pointer before the node is freed. Perform finds a node with NodeOfPath, focuses the
// view, moves the selection and then runs the click handlers.
bool IsVerb(const TFormAction& aAction, const char* aVerb)
{
  return SameText(aAction.Verb, aVerb);
}

// Walks up from aNode, so the cost is its depth and not the size of the branch. A node contains
// itself, and a null aNode is in no branch.
bool Contains(const TTreeNode* aTop, const TTreeNode* aNode)
{
  for (const TTreeNode* n = aNode; n; n = n->Parent())
    if (n == aTop)
      return true;
  return false;
}

void DumpNode(const TTreeNode& aNode, const TTreeNode* aSelected, const std::string& aIndent,
              std::vector<std::string>& aLines)
{
  aLines.push_back(aIndent + aNode.Text + (&aNode == aSelected ? " *" : ""));
  for (int i = 0; i < aNode.Count(); ++i)
    DumpNode(*aNode.Item(i), aSelected, aIndent + "  ", aLines);
}

} // namespace

TTreeNode* TTreeNodeList::AddLast(std::unique_ptr<TTreeNode> aNode)
{
  // The list holds pointers to the nodes, so a node keeps its address when the vector grows.
  FBack.push_back(std::move(aNode));
  return FBack.back().get();
}

TTreeNode* TTreeNodeList::AddFirst(std::unique_ptr<TTreeNode> aNode)
{
  // The front part is stored backwards, which makes an insertion at the start a cheap push_back.
  // After AddLast(X), AddFirst(A) and AddFirst(B), FFront is A, B and FBack is X; At(0) reads
  // FFront[1] = B, then come A and X.
  FFront.push_back(std::move(aNode));
  return FFront.back().get();
}

void TTreeNodeList::Remove(const TTreeNode* aNode)
{
  for (auto* part : {&FFront, &FBack})
  {
    const auto found =
        std::find_if(part->begin(), part->end(),
                     [&](const std::unique_ptr<TTreeNode>& n) { return n.get() == aNode; });
    if (found != part->end())
    {
      // Erasing the owning pointer frees the node with its whole branch, so aNode must not be
      // followed after this.
      part->erase(found);
      return;
    }
  }
}

void TTreeNodeList::Clear()
{
  FFront.clear();
  FBack.clear();
}

void TTreeNode::Expand(bool aRecurse)
{
  Expanded = true;
  if (aRecurse)
    for (size_t i = 0; i < FChildren.Size(); ++i)
      FChildren.At(i)->Expand(true);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const std::string& S,
                                      std::shared_ptr<TObject> Data)
{
  // A node without a parent goes to the top-level list and keeps a null parent, which is how
  // Delete later finds the list it stands in.
  auto& siblings = Parent ? Parent->FChildren : FTop;
  return siblings.AddLast(std::make_unique<TTreeNode>(Parent, S, std::move(Data)));
}

TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* Parent, const std::string& S,
                                           std::shared_ptr<TObject> Data)
{
  auto& siblings = Parent ? Parent->FChildren : FTop;
  return siblings.AddFirst(std::make_unique<TTreeNode>(Parent, S, std::move(Data)));
}

void TTreeNodes::Delete(TTreeNode* aNode)
{
  if (!aNode)
    return;
  // The selection may lie anywhere below the deleted node, so its whole line of parents is
  // checked. This must come before the removal, since Contains reads the nodes. OnChange does not
  // run here.
  if (FOwner && Contains(aNode, FOwner->FSelected))
    FOwner->FSelected = nullptr;
  auto& siblings = aNode->Parent() ? aNode->Parent()->FChildren : FTop;
  siblings.Remove(aNode);
}

void TTreeNodes::Clear()
{
  if (FOwner)
    FOwner->FSelected = nullptr;
  FTop.Clear();
}

void TTreeView::SetSelected(TTreeNode* aNode)
{
  if (aNode == FSelected)
    return;
  // The selection is stored before OnChange, so a handler that calls Selected gets the new node,
  // and setting the same node again from there returns at once.
  FSelected = aNode;
  if (OnChange)
    OnChange(this, aNode);
}

void TTreeView::FullExpand()
{
  for (int i = 0; i < Items.Count(); ++i)
    Items.Item(i)->Expand(true);
}

TTreeNode* TTreeView::NodeOfPath(const std::vector<std::string>& aPath, size_t aFirst,
                                 size_t aCount) const
{
  // An empty range of parts gives nullptr, not a root.
  TTreeNode* node = nullptr;
  for (size_t i = aFirst; i < aFirst + aCount && i < aPath.size(); ++i)
  {
    const int count = node ? node->Count() : Items.Count();
    const auto child = [&](int k) { return node ? node->Item(k) : Items.Item(k); };
    // Item gives nullptr for an index outside the children, and the part is then compared as a
    // text. Among equal texts the first child wins.
    TTreeNode* next = child(ScriptIndex(aPath[i]));
    for (int k = 0; !next && k < count; ++k)
      if (SameText(child(k)->Text, aPath[i]))
        next = child(k);
    if (!next)
      return nullptr;
    node = next;
  }
  return node;
}

void TTreeView::DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const
{
  for (int i = 0; i < Items.Count(); ++i)
    DumpNode(*Items.Item(i), FSelected, aIndent, aLines);
}

bool TTreeView::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Select") || IsVerb(aAction, "DoubleClick") || IsVerb(aAction, "Popup") ||
         TControl::Takes(aAction);
}

void TTreeView::Perform(const TFormAction& aAction)
{
  if (!Takes(aAction) || IsVerb(aAction, "Popup") || aAction.Path.empty())
  {
    // A pop-up line needs both a node path and a value that names the menu item; without either it
    // is refused below.
    if (IsVerb(aAction, "Popup") && !aAction.Path.empty() && aAction.HasValue)
    {
      CheckReachable(aAction);
      TPopupMenu* menu = PopupFor(aAction);
      if (!menu)
        RaiseCannotDo(*this, aAction);
      menu->PopupAndClick(*this, aAction);
      return;
    }
    RaiseCannotDo(*this, aAction);
  }
  CheckReachable(aAction);
  TTreeNode* node = NodeOfPath(aAction.Path, 0, aAction.Path.size());
  if (!node)
    RaiseCannotDo(*this, aAction);
  SetFocus();
  // The selection moves before the handlers run, so OnClick and OnDblClick find the clicked node
  // in Selected. A double click runs OnClick first, then OnDblClick.
  SetSelected(node);
  if (OnClick)
    OnClick(this);
  if (IsVerb(aAction, "DoubleClick") && OnDblClick)
    OnDblClick(this);
}

TPopupMenu* TTreeView::PopupFor(const TFormAction& aAction)
{
  TTreeNode* node = NodeOfPath(aAction.Path, 0, aAction.Path.size());
  if (!node)
    RaiseCannotDo(*this, aAction);
  SetFocus();
  // Opening the menu selects the node under it, so the menu's handlers act on that node.
  SetSelected(node);
  return PopupMenu;
}

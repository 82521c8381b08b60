// The virtual string tree: nodes, focus and selection, ticks with tri-state tracking, sorting,
// cell editing through edit links, and the script's lines.
#include "platform/ui/VirtualTrees.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

#include <algorithm>

namespace
{

// Keeps a tree of owned nodes under a root that is not itself shown, and lets the program, the
// keyboard or a script line focus, select, tick, sort and edit them. Perform turns a line into a
// node and a column and passes them to ClickNode, ClickCheck, HeaderClick or EditNode. Texts are
// not stored but asked of OnGetText when needed. FFocusedNode and FEditNode are plain pointers, so
// a deletion lets go of them first and counts itself in FDeletions. An edit runs from EditNode to
// EndEditNode or CancelEditNode, one at a time.
bool IsVerb(const TFormAction& aAction, const char* aVerb)
{
  return SameText(aAction.Verb, aVerb);
}

/// The height of a row (the bounds an editor is given).
constexpr int cNodeHeight = 18;

bool Boxed(PVirtualNode aNode)
{
  return aNode->CheckType != ctNone;
}

} // namespace

TBaseVirtualTree::TBaseVirtualTree(std::string aName) : TControl(std::move(aName)) {}

TBaseVirtualTree::~TBaseVirtualTree() = default;

// ---- nodes

PVirtualNode TBaseVirtualTree::AddChild(PVirtualNode Parent)
{
  // Top-level nodes have FRoot as parent, not nullptr, so sibling and parent walks need no special
  // case for them. Walks upwards must stop at FRoot.
  TVirtualNode& parent = Parent ? *Parent : FRoot;
  auto node = std::make_unique<TVirtualNode>();
  node->Parent = &parent;
  // Index is the node's place among its siblings, and GetNextSibling relies on it. Appending needs
  // no renumbering.
  node->Index = parent.ChildCount();
  parent.Children.push_back(std::move(node));
  return parent.Children.back().get();
}

// Must follow every change of order or removal among the children, or GetNextSibling would go to a
// wrong node.
void TBaseVirtualTree::Renumber(PVirtualNode Parent)
{
  for (unsigned i = 0; i < Parent->ChildCount(); ++i)
    Parent->Children[i]->Index = i;
}

bool TBaseVirtualTree::Contains(PVirtualNode Node) const
{
  // Compares addresses without following Node, so it can also be asked about a node that may
  // already be freed. It walks the whole tree.
  for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
    if (n == Node)
      return true;
  return false;
}

void TBaseVirtualTree::DeleteNode(PVirtualNode Node)
{
  if (!Node || Node == &FRoot)
    return;
  // SetFocusedNode compares this count before and after a handler to learn whether its node may be
  // gone.
  ++FDeletions;
  // Handles into the deleted branch are let go first.
  for (PVirtualNode n = FFocusedNode; n; n = n->Parent)
    if (n == Node)
    {
      FFocusedNode = nullptr;
      break;
    }
  for (PVirtualNode n = FEditNode; n; n = n->Parent)
    if (n == Node)
    {
      // Cancelled rather than ended, so OnEdited does not run for a node about to go. The nodes
      // still exist while the link and OnStateChange are called.
      CancelEditNode();
      break;
    }
  // Read before the erase, which frees Node together with its branch.
  PVirtualNode parent = Node->Parent;
  auto& siblings = parent->Children;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                [&](const std::unique_ptr<TVirtualNode>& n)
                                { return n.get() == Node; }),
                 siblings.end());
  Renumber(parent);
}

void TBaseVirtualTree::DeleteChildren(PVirtualNode Node)
{
  PVirtualNode parent = Node ? Node : &FRoot;
  if (parent->Children.empty())
    return;
  ++FDeletions;
  // Handles into the deleted branches are let go first; the children go at once (one by one
  // each would move the rest of the list).
  const auto below = [parent](PVirtualNode aNode)
  {
    // The walk starts at the parent, so a focus or an edit on the node itself is kept: only its
    // children go.
    for (PVirtualNode n = aNode ? aNode->Parent : nullptr; n; n = n->Parent)
      if (n == parent)
        return true;
    return false;
  };
  if (below(FFocusedNode))
    FFocusedNode = nullptr;
  if (below(FEditNode))
    CancelEditNode();
  parent->Children.clear();
}

void TBaseVirtualTree::Clear()
{
  DeleteChildren(nullptr);
}

unsigned TBaseVirtualTree::TotalCount() const
{
  unsigned count = 0;
  for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
    ++count;
  return count;
}

PVirtualNode TBaseVirtualTree::GetFirst() const
{
  return FRoot.Children.empty() ? nullptr : FRoot.Children.front().get();
}

PVirtualNode TBaseVirtualTree::GetNext(PVirtualNode Node) const
{
  // Visits a node, then its children, then its next sibling. When a branch is done, the loop
  // climbs until a parent has a next sibling. With A (A1, A2) and B the order is A, A1, A2, B.
  // Expanded plays no part, so collapsed branches are visited too.
  if (!Node)
    return nullptr;
  if (!Node->Children.empty())
    return Node->Children.front().get();
  for (PVirtualNode n = Node; n && n != &FRoot; n = n->Parent)
    if (PVirtualNode sibling = GetNextSibling(n))
      return sibling;
  return nullptr;
}

PVirtualNode TBaseVirtualTree::GetFirstChild(PVirtualNode Node) const
{
  const TVirtualNode& parent = Node ? *Node : FRoot;
  return parent.Children.empty() ? nullptr : parent.Children.front().get();
}

PVirtualNode TBaseVirtualTree::GetNextSibling(PVirtualNode Node) const
{
  // The root has no parent and so no sibling.
  if (!Node || !Node->Parent)
    return nullptr;
  const unsigned next = Node->Index + 1;
  return next < Node->Parent->ChildCount() ? Node->Parent->Children[next].get() : nullptr;
}

unsigned TBaseVirtualTree::GetNodeLevel(PVirtualNode Node) const
{
  unsigned level = 0;
  // The root is not counted: a top-level node is at level 0, its child at 1.
  for (PVirtualNode n = Node ? Node->Parent : nullptr; n && n != &FRoot; n = n->Parent)
    ++level;
  return level;
}

unsigned TBaseVirtualTree::AbsoluteIndex(PVirtualNode Node) const
{
  unsigned index = 0;
  // Counts the nodes before this one in GetNext order. A node that is not found, or nullptr, gives
  // the total count.
  for (PVirtualNode n = GetFirst(); n && n != Node; n = GetNext(n))
    ++index;
  return index;
}

// ---- expansion, focus, selection

void TBaseVirtualTree::SetExpanded(PVirtualNode Node, bool aExpanded)
{
  if (Node)
    Node->Expanded = aExpanded;
}

void TBaseVirtualTree::FullExpand(PVirtualNode Node)
{
  if (Node)
    Node->Expanded = true;
  // A null node stands for the whole tree, whose top-level nodes are then each expanded with their
  // branches.
  const TVirtualNode& top = Node ? *Node : FRoot;
  for (const auto& child : top.Children)
    FullExpand(child.get());
}

bool TBaseVirtualTree::SetFocusedNode(PVirtualNode Node)
{
  if (Node == FFocusedNode)
    return true;
  bool allowed = true;
  // The handler can veto the move. Nothing has changed yet, so a refusal leaves both the focus and
  // a running edit as they were.
  if (OnFocusChanging)
    OnFocusChanging(this, FFocusedNode, Node, FFocusedColumn, FFocusedColumn, allowed);
  if (!allowed)
    return false;
  // A focus move ends the edit under way; the edited event may have rebuilt the tree.
  const unsigned deletions = FDeletions;
  if (IsEditing())
    EndEditNode();
  // The count spares the full walk of Contains in the usual case that nothing was deleted. If the
  // target is gone, the old focus stays as the deletion left it.
  if (Node && deletions != FDeletions && !Contains(Node))
    return false;
  FFocusedNode = Node;
  if (OnFocusChanged)
    OnFocusChanged(this, Node, FFocusedColumn);
  return true;
}

bool TBaseVirtualTree::SetFocusedColumn(TColumnIndex Column)
{
  if (Column == FFocusedColumn)
    return true;
  bool allowed = true;
  // Node and column share one event: a column move passes the focused node twice, as a node move
  // passes the column twice.
  if (OnFocusChanging)
    OnFocusChanging(this, FFocusedNode, FFocusedNode, FFocusedColumn, Column, allowed);
  if (!allowed)
    return false;
  if (IsEditing())
    EndEditNode();
  FFocusedColumn = Column;
  if (OnFocusChanged)
    OnFocusChanged(this, FFocusedNode, Column);
  return true;
}

void TBaseVirtualTree::SetSelected(PVirtualNode Node, bool aSelected)
{
  if (!Node)
    return;
  // Without multi-select a new selection replaces the old one. Deselecting touches the given node
  // only.
  if (aSelected && !TreeOptions.MultiSelect)
    ClearSelection();
  Node->Selected = aSelected;
}

void TBaseVirtualTree::ClearSelection()
{
  for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
    n->Selected = false;
}

unsigned TBaseVirtualTree::SelectedCount() const
{
  unsigned count = 0;
  for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
    count += n->Selected ? 1 : 0;
  return count;
}

PVirtualNode TBaseVirtualTree::GetFirstSelected() const
{
  PVirtualNode n = GetFirst();
  while (n && !n->Selected)
    n = GetNext(n);
  return n;
}

PVirtualNode TBaseVirtualTree::GetNextSelected(PVirtualNode Node) const
{
  // Starts after Node, so a loop from GetFirstSelected meets each selected node once.
  PVirtualNode n = GetNext(Node);
  while (n && !n->Selected)
    n = GetNext(n);
  return n;
}

// ---- checks

void TBaseVirtualTree::SetCheckType(PVirtualNode Node, TCheckType aType)
{
  if (Node)
    Node->CheckType = aType;
}

void TBaseVirtualTree::SetCheckState(PVirtualNode Node, TCheckState aState)
{
  // Sets this node alone: neither children nor parents follow and OnChecked does not run.
  // ClickCheck is the way that does all this.
  if (Node)
    Node->CheckState = aState;
}

void TBaseVirtualTree::SetStateDown(PVirtualNode Node, TCheckState aState)
{
  Node->CheckState = aState;
  // Only a tri-state box passes its state down. A plain box keeps it to itself, so the nodes below
  // it are left alone.
  if (Node->CheckType != ctTriStateCheckBox)
    return;
  for (const auto& child : Node->Children)
    if (Boxed(child.get()))
      SetStateDown(child.get(), aState);
}

void TBaseVirtualTree::UpdateAncestors(PVirtualNode Node)
{
  // Climbs as long as the parents are tri-state boxes; the first other parent ends it. Each level
  // is settled before the next, which counts this one as a child.
  for (PVirtualNode parent = Node->Parent;
       parent && parent != &FRoot && parent->CheckType == ctTriStateCheckBox;
       parent = parent->Parent)
  {
    unsigned boxed = 0, checked = 0, unchecked = 0;
    for (const auto& child : parent->Children)
      if (Boxed(child.get()))
      {
        ++boxed;
        checked += child->CheckState == csCheckedNormal ? 1 : 0;
        unchecked += child->CheckState == csUncheckedNormal ? 1 : 0;
      }
    if (boxed == 0)
      break;
    // All checked gives checked, all unchecked gives unchecked, anything else mixed. With three
    // boxed children, two of them checked, checked is 2 and unchecked 1, so the parent is mixed. A
    // mixed child counts as neither and makes its parent mixed too.
    parent->CheckState = checked == boxed     ? csCheckedNormal
                         : unchecked == boxed ? csUncheckedNormal
                                              : csMixedNormal;
  }
}

void TBaseVirtualTree::ClickCheck(PVirtualNode Node)
{
  if (!Node || !Boxed(Node))
    return;
  // A mixed node becomes checked, as only a checked one is cleared. Children are set first, then
  // the parents are worked out from the result, and OnChecked runs once, for the clicked node,
  // when all states agree.
  SetStateDown(Node, Node->CheckState == csCheckedNormal ? csUncheckedNormal : csCheckedNormal);
  UpdateAncestors(Node);
  if (OnChecked)
    OnChecked(this, Node);
}

// ---- texts, images, painting, sorting

std::string TBaseVirtualTree::Text(PVirtualNode Node, TColumnIndex Column) const
{
  std::string text;
  // The event takes a non-const sender, hence the cast. Without a handler the text is empty.
  if (Node && OnGetText)
    OnGetText(const_cast<TBaseVirtualTree*>(this), Node, Column, ttNormal, text);
  return text;
}

int TBaseVirtualTree::ImageIndex(PVirtualNode Node, TColumnIndex Column, TVTImageKind Kind) const
{
  // -1 stays when no handler gives an image.
  int index = -1;
  bool ghosted = false;
  if (Node && OnGetImageIndex)
    OnGetImageIndex(const_cast<TBaseVirtualTree*>(this), Node, Kind, Column, ghosted, index);
  return index;
}

TCellStyle TBaseVirtualTree::CellStyle(PVirtualNode Node, TColumnIndex Column) const
{
  TCellCanvas canvas;
  auto* self = const_cast<TBaseVirtualTree*>(this);
  if (OnBeforeCellPaint)
    OnBeforeCellPaint(self, canvas, Node, Column);
  // Runs after the cell event on the same canvas, so it can replace what that one set.
  if (OnPaintText)
    OnPaintText(self, canvas, Node, Column, ttNormal);
  return {canvas.Font.Bold, canvas.Font.Color, canvas.Brush.Color};
}

void TBaseVirtualTree::InvalidateNode(PVirtualNode Node)
{
  if (Node)
    ++FRepaints;
}

void TBaseVirtualTree::Invalidate()
{
  ++FRepaints;
}

std::pair<int, int> TBaseVirtualTree::ColumnEdges(TColumnIndex Column) const
{
  if (Column < 0 || static_cast<size_t>(Column) >= Header.Columns.size())
    return {0, 0};
  int left = 0;
  // Hidden columns take no room. With widths 100, 50 (hidden) and 80, column 2 has the edges 100
  // and 180.
  for (TColumnIndex c = 0; c < Column; ++c)
    if (Header.Columns[static_cast<size_t>(c)].Visible)
      left += Header.Columns[static_cast<size_t>(c)].Width;
  return {left, left + Header.Columns[static_cast<size_t>(Column)].Width};
}

void TBaseVirtualTree::SortChildren(PVirtualNode Parent, TColumnIndex Column,
                                    TSortDirection Direction)
{
  auto& children = Parent->Children;
  // The sort moves the owning pointers and not the nodes, so handles to nodes stay valid. Equal
  // nodes keep their order.
  std::stable_sort(
      children.begin(), children.end(),
      [&](const std::unique_ptr<TVirtualNode>& a, const std::unique_ptr<TVirtualNode>& b)
      {
        int result = 0;
        if (OnCompareNodes)
          OnCompareNodes(this, a.get(), b.get(), Column, result);
        else
          result = CompareText(Text(a.get(), Column), Text(b.get(), Column));
        // Descending turns the test round instead of negating it: equal nodes must compare false
        // both ways, as std::stable_sort requires.
        return Direction == sdAscending ? result < 0 : result > 0;
      });
  // Done before going down, so the handlers called for deeper levels find right indexes here.
  Renumber(Parent);
  for (const auto& child : children)
    SortChildren(child.get(), Column, Direction);
}

void TBaseVirtualTree::SortTree(TColumnIndex Column, TSortDirection Direction)
{
  if (Column == NoColumn)
    return;
  SortChildren(&FRoot, Column, Direction);
}

void TBaseVirtualTree::HeaderClick(TColumnIndex Column)
{
  // The program's handler runs first and can still change the header's settings, which are read
  // after it.
  if (OnHeaderClick)
    OnHeaderClick(this, {Column, mbLeft, TShiftState{ssLeft}});
  if (!Header.HeaderClickAutoSort)
    return;
  // A second click on the sorted column turns the direction round; another column starts
  // ascending.
  if (Header.SortColumn == Column)
    Header.SortDirection = Header.SortDirection == sdAscending ? sdDescending : sdAscending;
  else
  {
    Header.SortColumn = Column;
    Header.SortDirection = sdAscending;
  }
  SortTree(Header.SortColumn, Header.SortDirection);
}

// ---- editing

bool TBaseVirtualTree::EditNode(PVirtualNode Node, TColumnIndex Column)
{
  if (!Node || IsEditing())
    return false;
  // Lets go of the link of the previous edit, which was kept until now.
  FEndedLink.reset();
  // The option is the default answer, and OnEditing may overrule it either way.
  bool allowed = TreeOptions.Editable;
  if (OnEditing)
    OnEditing(this, Node, Column, allowed);
  if (!allowed)
    return false;
  std::shared_ptr<IVTEditLink> link;
  if (OnCreateEditor)
    OnCreateEditor(this, Node, Column, link);
  if (!link || !link->PrepareEdit(this, Node, Column))
    return false;
  link->SetBounds({Left, Top, Left + Width, Top + cNodeHeight});
  // Stored before BeginEdit, so that a call back into the tree from there finds the edit under
  // way. A failed start takes the link and the node back.
  FEditLink = link;
  FEditNode = Node;
  FEditColumn = Column;
  if (!link->BeginEdit())
  {
    FEditLink.reset();
    FEditNode = nullptr;
    return false;
  }
  if (OnStateChange)
    OnStateChange(this, tsEditing, true);
  return true;
}

bool TBaseVirtualTree::EndEditNode()
{
  if (!FEditLink)
    return false;
  // This copy keeps the link alive while its own method runs, even if FEditLink is reset
  // meanwhile.
  const std::shared_ptr<IVTEditLink> link = FEditLink;
  // A link that refuses to end keeps the edit open, with all fields as they were.
  if (!link->EndEdit())
    return false;
  // Saved because the fields are cleared before the handlers run. OnEdited thus finds no edit
  // under way and may start another or rebuild the tree.
  const PVirtualNode node = FEditNode;
  const TColumnIndex column = FEditColumn;
  // Kept until the next EditNode, so the link outlives this call even when the call came from its
  // own editor.
  FEndedLink = std::move(FEditLink);
  FEditLink.reset();
  FEditNode = nullptr;
  FEditColumn = NoColumn;
  if (OnStateChange)
    OnStateChange(this, tsEditing, false);
  if (OnEdited)
    OnEdited(this, node, column);
  return true;
}

bool TBaseVirtualTree::CancelEditNode()
{
  if (!FEditLink)
    return false;
  const std::shared_ptr<IVTEditLink> link = FEditLink;
  // Unlike EndEdit this cannot be refused, and OnEdited does not run afterwards.
  link->CancelEdit();
  FEndedLink = std::move(FEditLink);
  FEditLink.reset();
  FEditNode = nullptr;
  FEditColumn = NoColumn;
  if (OnStateChange)
    OnStateChange(this, tsEditing, false);
  return true;
}

// ---- the user's clicks and keys

void TBaseVirtualTree::ClickNode(PVirtualNode Node, TColumnIndex Column, bool aDouble)
{
  SetFocus();
  // Must be read before the focus moves, or it would be true for every click. With EditOnClick the
  // first click on a cell only focuses it and a click on the focused cell starts the edit.
  const bool wasFocused = Node == FFocusedNode && Column == FFocusedColumn;
  // A veto of either move ends the click here, without selection or click events. The node may
  // already have moved when the column is refused.
  if (!SetFocusedNode(Node) || !SetFocusedColumn(Column))
    return;
  SetSelected(Node, true);
  if (OnClick)
    OnClick(this);
  if (aDouble && OnDblClick)
    OnDblClick(this);
  // Checked again because a click handler may have started an edit itself.
  if (Node && !IsEditing() &&
      ((aDouble && TreeOptions.EditOnDblClick) ||
       (!aDouble && wasFocused && TreeOptions.EditOnClick)))
    EditNode(Node, Column);
}

PVirtualNode TBaseVirtualTree::NodeOfPath(const std::vector<std::string>& aPath, size_t aFirst,
                                          size_t aCount) const
{
  const TVirtualNode* node = &FRoot;
  // Path texts are compared with the main column, or with NoColumn in a tree that has no columns.
  const TColumnIndex column = Header.Columns.empty() ? NoColumn : Header.MainColumn;
  for (size_t i = aFirst; i < aFirst + aCount && i < aPath.size(); ++i)
  {
    // An index within the children wins; otherwise the part is compared as a text, and the first
    // equal child is taken.
    const int index = ScriptIndex(aPath[i]);
    const TVirtualNode* next = index >= 0 && static_cast<unsigned>(index) < node->ChildCount()
                                   ? node->Children[static_cast<size_t>(index)].get()
                                   : nullptr;
    for (const auto& child : node->Children)
      if (!next && SameText(Text(child.get(), column), aPath[i]))
        next = child.get();
    if (!next)
      return nullptr;
    node = next;
  }
  // An empty range never leaves the root, which is not a node for callers, so it gives nullptr.
  return node == &FRoot ? nullptr : const_cast<PVirtualNode>(node);
}

TColumnIndex TBaseVirtualTree::ColumnOf(const std::string& aText) const
{
  const int index = ScriptIndex(aText);
  const int count = static_cast<int>(Header.Columns.size());
  // A tree without columns counts as having one here, so index 0 can still be named in it.
  if (index >= 0)
    return index < std::max(count, 1) ? index : NoColumn;
  for (int c = 0; c < count; ++c)
    if (SameText(Header.Columns[static_cast<size_t>(c)].Text, aText))
      return c;
  return NoColumn;
}

void TBaseVirtualTree::KeyDown(uint16_t& aKey, TShiftState aShift)
{
  TControl::KeyDown(aKey, aShift);
  if (IsEditing())
  {
    // The editor has the keys; Enter ends the edit, Esc drops it. A key that reaches the tree
    // otherwise (posted by the editor) works as always: a move of the focus ends the edit.
    if (aKey == VK_RETURN)
    {
      EndEditNode();
      // Zero marks the key as used up, so the caller sees that nothing is left to handle.
      aKey = 0;
      return;
    }
    if (aKey == VK_ESCAPE)
    {
      CancelEditNode();
      aKey = 0;
      return;
    }
    // Up and Down go on to the switch below, where SetFocusedNode ends the edit before it moves.
    if (aKey != VK_UP && aKey != VK_DOWN)
      return;
  }
  switch (aKey)
  {
  case VK_DOWN:
  {
    // With no focus yet, Down starts at the first node. On the last node there is no next one and
    // nothing moves.
    PVirtualNode next = FFocusedNode ? GetNext(FFocusedNode) : GetFirst();
    if (next && SetFocusedNode(next))
      SetSelected(next, true);
    break;
  }
  case VK_UP:
  {
    // Nodes have no link backwards, so the walk starts at the top and keeps the last node before
    // the focus. On the first node this stays null. With no focus the walk runs through and gives
    // the last node.
    PVirtualNode previous = nullptr;
    for (PVirtualNode n = GetFirst(); n && n != FFocusedNode; n = GetNext(n))
      previous = n;
    if (previous && SetFocusedNode(previous))
      SetSelected(previous, true);
    break;
  }
  case VK_SPACE:
    ClickCheck(FFocusedNode);
    break;
  case VK_F2:
    if (FFocusedNode)
      EditNode(FFocusedNode, FFocusedColumn);
    break;
  default:
    break;
  }
}

void TBaseVirtualTree::DoExit()
{
  // The focus going to the edit's own editor keeps the edit.
  TControl* editor = IsEditing() ? FEditLink->GetEditor() : nullptr;
  if (IsEditing() && !(editor && Form() && Form()->ActiveControl() == editor))
    EndEditNode();
  TControl::DoExit();
}

std::string TBaseVirtualTree::DumpState() const
{
  std::string headings;
  // Titles of the visible columns, in order; a tree without any adds nothing to the line.
  for (const TVirtualTreeColumn& column : Header.Columns)
    if (column.Visible)
      headings += (headings.empty() ? "" : " | ") + column.Text;
  return headings.empty() ? "" : " = " + headings;
}

void TBaseVirtualTree::DumpNode(PVirtualNode Node, const std::string& aIndent,
                                std::vector<std::string>& aLines) const
{
  std::string line = aIndent;
  // The mark shows that the node has a box at all: a node without one gets none, while an
  // unchecked one gets "[ ] ".
  if (Node->CheckType != ctNone)
    line += Node->CheckState == csCheckedNormal ? "[x] "
            : Node->CheckState == csMixedNormal ? "[~] "
                                                : "[ ] ";
  if (Header.Columns.empty())
    line += Text(Node, NoColumn);
  else
  {
    bool first = true;
    for (size_t c = 0; c < Header.Columns.size(); ++c)
      if (Header.Columns[c].Visible)
      {
        line += (first ? "" : " | ") + Text(Node, static_cast<TColumnIndex>(c));
        first = false;
      }
  }
  if (Node->Selected)
    line += " *";
  aLines.push_back(line);
  for (const auto& child : Node->Children)
    DumpNode(child.get(), aIndent + "  ", aLines);
}

void TBaseVirtualTree::DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const
{
  // Starts at the root's children, as the root has no line of its own. Collapsed branches are
  // dumped too.
  for (const auto& node : FRoot.Children)
    DumpNode(node.get(), aIndent, aLines);
}

bool TBaseVirtualTree::Takes(const TFormAction& aAction) const
{
  for (const char* verb : {"Select", "DoubleClick", "Tick", "Untick", "Header", "Popup", "Edit"})
    if (IsVerb(aAction, verb))
      return true;
  return TControl::Takes(aAction);
}

void TBaseVirtualTree::TypeIntoEditor(const TFormAction& aAction)
{
  TControl* editor = FEditLink->GetEditor();
  TForm* form = Form();
  // Other combo styles are typed into character by character below.
  if (auto* combo = dynamic_cast<TComboBox*>(editor); combo && combo->Style == csDropDownList)
  {
    // A drop-down editor takes the text as a pick of its list.
    const int index = combo->Items.IndexOf(aAction.Value);
    if (index < 0)
      throw EDialogScriptError("The editor of \"" + Name + "\" has no item \"" + aAction.Value +
                               "\"");
    combo->UserSelect(index);
  }
  else
  {
    for (char c : aAction.Value)
    {
      // Letters, digits and the blank have key codes of their own text; other characters come
      // as characters only (their code would read as another key: "." is Delete, "&" Up).
      TNamedKey key;
      // Small letters are left out because the next line gives them the code of their capital: "b"
      // has key 0x42 and character "b". A comma has key 0 and the character alone.
      const bool coded = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
      key.Key = static_cast<uint16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : coded ? c : 0);
      key.Char = c;
      // An editor on the same form gets its keys through the form, as a real key press would. One
      // elsewhere is given the character directly, and a link without a control gets it as a
      // message.
      if (editor && form && editor->Form() == form)
        form->PressKey(key, editor);
      else if (editor)
      {
        char typed = c;
        editor->KeyPress(typed);
      }
      else
      {
        TMessage message;
        message.Msg = WM_CHAR;
        // Through unsigned char, so a character above 127 does not turn into a negative number
        // where char is signed.
        message.WParam = static_cast<unsigned char>(c);
        FEditLink->ProcessMessage(message);
      }
    }
  }
  // Enter: the editor sees it first (it may post keys), then the edit ends.
  uint16_t enter = VK_RETURN;
  if (editor)
    editor->KeyDown(enter, {});
  else if (FEditLink)
  {
    TMessage message;
    message.Msg = WM_KEYDOWN;
    message.WParam = VK_RETURN;
    FEditLink->ProcessMessage(message);
  }
  // The editor may have ended the edit itself on Enter, so this is asked again.
  if (IsEditing())
    EndEditNode();
}

void TBaseVirtualTree::Perform(const TFormAction& aAction)
{
  if (!Takes(aAction))
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  if (IsVerb(aAction, "Header"))
  {
    const TColumnIndex column = aAction.Path.size() == 1 ? ColumnOf(aAction.Path[0]) : NoColumn;
    if (column == NoColumn || !Header.Columns[static_cast<size_t>(column)].AllowClick)
      RaiseCannotDo(*this, aAction);
    HeaderClick(column);
    return;
  }
  if (IsVerb(aAction, "Popup"))
  {
    if (!aAction.HasValue)
      RaiseCannotDo(*this, aAction);
    TPopupMenu* menu = PopupFor(aAction);
    if (!menu)
      RaiseCannotDo(*this, aAction);
    menu->PopupAndClick(*this, aAction);
    return;
  }
  if (IsVerb(aAction, "DoubleClick") && aAction.Path.empty())
  {
    // Without a path the double click goes to the cell that has the focus.
    ClickNode(FFocusedNode, FFocusedColumn, true);
    return;
  }
  // An edit names a row and its column: without them there is nothing to edit.
  if (IsVerb(aAction, "Edit") && aAction.Path.empty())
    RaiseCannotDo(*this, aAction);
  // The node is the path, less a last part that names a column (DoubleClick, Edit).
  const bool withColumn =
      IsVerb(aAction, "Edit") || (IsVerb(aAction, "DoubleClick") && aAction.Path.size() > 1 &&
                                  !NodeOfPath(aAction.Path, 0, aAction.Path.size()));
  // A double click tries the whole path as a node first and reads its last part as a column only
  // if that fails. "Edit" with the parts "A" and "Size" leaves one node part: node A, column Size.
  // With a single part none is left for the node, and the line is refused.
  const size_t nodeParts = aAction.Path.size() - (withColumn && !aAction.Path.empty() ? 1 : 0);
  PVirtualNode node = nodeParts > 0 ? NodeOfPath(aAction.Path, 0, nodeParts) : nullptr;
  // Lines that name no column act on the focused one, so the click does not move it.
  TColumnIndex column = withColumn ? ColumnOf(aAction.Path.back()) : FFocusedColumn;
  if (!node || (withColumn && column == NoColumn) || (IsVerb(aAction, "Edit") && !aAction.HasValue))
    RaiseCannotDo(*this, aAction);
  if (IsVerb(aAction, "Tick") || IsVerb(aAction, "Untick"))
  {
    if (node->CheckType == ctNone)
      throw EDialogScriptError("The node \"" + aAction.Path.back() + "\" of \"" + Name +
                               "\" has no check box");
    SetFocus();
    // A node already in the wanted state gets no click, so OnChecked does not run. Untick on a
    // mixed node goes mixed, checked, unchecked. The limit of two ends the loop when a handler
    // keeps setting the state back.
    const TCheckState wanted = IsVerb(aAction, "Tick") ? csCheckedNormal : csUncheckedNormal;
    // Clicks until the state asked: a mixed node takes two to untick.
    for (int clicks = 0; node->CheckState != wanted && clicks < 2; ++clicks)
      ClickCheck(node);
    return;
  }
  if (IsVerb(aAction, "Edit"))
  {
    SetFocus();
    // The focus moves first, as in a user's click: it ends an edit still open, without which
    // EditNode would refuse to start.
    if (!SetFocusedNode(node) || !SetFocusedColumn(column))
      RaiseCannotDo(*this, aAction);
    SetSelected(node, true);
    if (!EditNode(node, column))
      throw EDialogScriptError("The tree \"" + Name + "\" does not edit \"" + aAction.Line + "\"");
    TypeIntoEditor(aAction);
    return;
  }
  ClickNode(node, column, IsVerb(aAction, "DoubleClick"));
}

TPopupMenu* TBaseVirtualTree::PopupFor(const TFormAction& aAction)
{
  PVirtualNode node = NodeOfPath(aAction.Path, 0, aAction.Path.size());
  if (!node)
    RaiseCannotDo(*this, aAction);
  SetFocus();
  // A refused focus does not stop the menu; the selection then stays where it was.
  if (SetFocusedNode(node))
    SetSelected(node, true);
  // The tree's own menu is the default, and the handler may put another in its place for this
  // node.
  TPopupMenu* menu = PopupMenu;
  if (OnGetPopupMenu)
  {
    bool askParent = true;
    OnGetPopupMenu(this, node, FFocusedColumn, askParent, menu);
  }
  return menu;
}

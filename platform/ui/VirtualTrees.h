// The virtual string tree: nodes that carry a record of the system's own, texts asked of
// handlers per column, check boxes with tri-state tracking, header columns and sorting, focus and
// selection, pop-up menus, and cell editing through edit links.
#pragma once

#include "platform/ui/Controls.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBaseVirtualTree;
class TVirtualStringTree;

enum TCheckType
{
  ctNone,
  ctCheckBox,
  ctTriStateCheckBox
};

enum TCheckState
{
  csUncheckedNormal,
  csCheckedNormal,
  csMixedNormal
};

/// One node. Nodes are owned by their tree; handles stay valid until the node is deleted.
struct TVirtualNode
{
  TVirtualNode* Parent = nullptr;
  /// Position among its siblings.
  unsigned Index = 0;
  TCheckType CheckType = ctNone;
  TCheckState CheckState = csUncheckedNormal;
  bool Expanded = false;
  bool Selected = false;
  std::vector<std::unique_ptr<TVirtualNode>> Children;
  /// The node's record (GetNodeData).
  std::any Data;
  unsigned ChildCount() const { return static_cast<unsigned>(Children.size()); }
};
using PVirtualNode = TVirtualNode*;

/// A column index; NoColumn (-1) where none.
using TColumnIndex = int;
constexpr TColumnIndex NoColumn = -1;

enum TSortDirection
{
  sdAscending,
  sdDescending
};

enum TVSTTextType
{
  ttNormal,
  ttStatic
};

enum TVTImageKind
{
  ikNormal,
  ikSelected,
  ikState,
  ikOverlay
};

/// The options of a header column beside Visible (coVisible) and AllowClick (coAllowClick).
enum TVTColumnOption
{
  coDraggable,
  coEnabled,
  coParentBidiMode,
  coParentColor,
  coResizable,
  coShowDropMark,
  coAllowFocus
};

/// A column of the header.
struct TVirtualTreeColumn
{
  std::string Text;
  int Width = 100;
  /// Shown (coVisible), and whether the column can be clicked for sorting.
  bool Visible = true;
  bool AllowClick = true;
  /// The other options, one bit per TVTColumnOption; the library's defaults.
  unsigned Options = (1u << coDraggable) | (1u << coEnabled) | (1u << coParentBidiMode) |
                     (1u << coParentColor) | (1u << coResizable) | (1u << coShowDropMark) |
                     (1u << coAllowFocus);
  bool HasOption(TVTColumnOption aOption) const { return (Options & (1u << aOption)) != 0; }
  void SetOption(TVTColumnOption aOption, bool aOn)
  {
    Options = aOn ? Options | (1u << aOption) : Options & ~(1u << aOption);
  }
};

/// The header: its columns, the sort column and direction, and whether a click sorts.
struct TVTHeader
{
  std::vector<TVirtualTreeColumn> Columns;
  TColumnIndex SortColumn = NoColumn;
  TSortDirection SortDirection = sdAscending;
  /// The column whose texts make the tree (node paths of the script).
  TColumnIndex MainColumn = 0;
  /// A click on a heading sorts by it (again: the other way).
  bool HeaderClickAutoSort = false;
  /// Adds a column and gives its index.
  TColumnIndex Add(const std::string& aText, int aWidth = 100)
  {
    Columns.push_back({aText, aWidth});
    return static_cast<TColumnIndex>(Columns.size()) - 1;
  }
};

/// What OnHeaderClick is told.
struct TVTHeaderHitInfo
{
  TColumnIndex Column = NoColumn;
  TMouseButton Button = mbLeft;
  TShiftState Shift;
};

/// How a cell is painted: bold or not, the text colour and the background.
struct TCellStyle
{
  bool Bold = false;
  TColor Colour = 0x000000;
  TColor Background = 0xFFFFFF;
  bool operator==(const TCellStyle&) const = default;
};

/// The canvas a paint handler sets the font and brush of.
struct TCellCanvas
{
  struct
  {
    bool Bold = false;
    TColor Color = 0x000000;
  } Font;
  struct
  {
    TColor Color = 0xFFFFFF;
  } Brush;
};

struct TRect
{
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

/// A window message passed to an edit link.
struct TMessage
{
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_CHAR = 0x0102;

/// A cell editor of the system's own, created by OnCreateEditor.
class IVTEditLink
{
public:
  virtual ~IVTEditLink() = default;
  /// Readies the editor for the cell; false: no edit.
  virtual bool PrepareEdit(TBaseVirtualTree* Tree, PVirtualNode Node, TColumnIndex Column) = 0;
  virtual void SetBounds(TRect R) = 0;
  virtual bool BeginEdit() = 0;
  virtual void ProcessMessage(TMessage& Message) = 0;
  /// Writes the edit back (OnNewText ...); false keeps the editor open.
  virtual bool EndEdit() = 0;
  virtual bool CancelEdit() = 0;
  virtual TRect GetBounds() = 0;
  /// The control the user types into (the headless window library types there; a link without
  /// one gets its keys through ProcessMessage).
  virtual TControl* GetEditor() { return nullptr; }
};

enum TVirtualTreeState
{
  tsEditing
};

/// The tree's behaviour switches.
struct TVTOptions
{
  bool MultiSelect = false;
  bool Editable = false;
  bool EditOnClick = false;
  bool EditOnDblClick = false;
  /// Clicking anywhere in the row selects it (else only the main column's cell).
  bool FullRowSelect = false;
};

/// The tree's operations (node handles, records, focus, checks, sorting, editing).
class TBaseVirtualTree : public TControl
{
public:
  explicit TBaseVirtualTree(std::string aName = "");
  ~TBaseVirtualTree() override;

  TVTHeader Header;
  TVTOptions TreeOptions;

  // ---- events
  std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column,
                     TVSTTextType TextType, std::string& CellText)>
      OnGetText;
  std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column,
                     const std::string& NewText)>
      OnNewText;
  std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TVTImageKind Kind,
                     TColumnIndex Column, bool& Ghosted, int& ImageIndex)>
      OnGetImageIndex;
  std::function<void(TBaseVirtualTree* Sender, TCellCanvas& Canvas, PVirtualNode Node,
                     TColumnIndex Column, TVSTTextType TextType)>
      OnPaintText;
  std::function<void(TBaseVirtualTree* Sender, TCellCanvas& Canvas, PVirtualNode Node,
                     TColumnIndex Column)>
      OnBeforeCellPaint;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  std::function<void(TBaseVirtualTree* Sender, const TVTHeaderHitInfo& HitInfo)> OnHeaderClick;
  std::function<void(TBaseVirtualTree* Sender, PVirtualNode OldNode, PVirtualNode NewNode,
                     TColumnIndex OldColumn, TColumnIndex NewColumn, bool& Allowed)>
      OnFocusChanging;
  std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column)>
      OnFocusChanged;
  std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column,
                     bool& AskParent, TPopupMenu*& PopupMenu)>
      OnGetPopupMenu;
  std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node)> OnChecked;
  std::function<void(TBaseVirtualTree* Sender, TVirtualTreeState Enter, bool Entered)>
      OnStateChange;
  std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node1, PVirtualNode Node2,
                     TColumnIndex Column, int& Result)>
      OnCompareNodes;
  std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column,
                     bool& Allowed)>
      OnEditing;
  std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column,
                     std::shared_ptr<IVTEditLink>& EditLink)>
      OnCreateEditor;
  std::function<void(TBaseVirtualTree* Sender, PVirtualNode Node, TColumnIndex Column)> OnEdited;

  // ---- nodes
  /// A new last child of Parent (a top-level node for nullptr).
  PVirtualNode AddChild(PVirtualNode Parent);
  /// As AddChild, with its record.
  template <typename T>
  PVirtualNode AddChild(PVirtualNode Parent, const T& Data)
  {
    PVirtualNode node = AddChild(Parent);
    node->Data = Data;
    return node;
  }
  /// The node's record of type T, made empty on first use; nullptr for a node of another record.
  template <typename T>
  T* GetNodeData(PVirtualNode Node) const
  {
    if (!Node)
      return nullptr;
    if (!Node->Data.has_value())
      Node->Data = T{};
    return std::any_cast<T>(&Node->Data);
  }
  void DeleteNode(PVirtualNode Node);
  void DeleteChildren(PVirtualNode Node);
  void Clear();
  unsigned RootNodeCount() const { return FRoot.ChildCount(); }
  unsigned TotalCount() const;
  PVirtualNode GetFirst() const;
  /// The node after Node in pre-order (children before siblings); nullptr after the last.
  PVirtualNode GetNext(PVirtualNode Node) const;
  PVirtualNode GetFirstChild(PVirtualNode Node) const;
  PVirtualNode GetNextSibling(PVirtualNode Node) const;
  /// 0 for a top-level node.
  unsigned GetNodeLevel(PVirtualNode Node) const;
  /// The node's place in pre-order among all nodes.
  unsigned AbsoluteIndex(PVirtualNode Node) const;
  /// The top-level nodes' parent (the hidden root).
  PVirtualNode RootNode() { return &FRoot; }

  // ---- expansion, focus, selection
  bool Expanded(PVirtualNode Node) const { return Node && Node->Expanded; }
  void SetExpanded(PVirtualNode Node, bool aExpanded);
  void FullExpand(PVirtualNode Node = nullptr);
  PVirtualNode FocusedNode() const { return FFocusedNode; }
  TColumnIndex FocusedColumn() const { return FFocusedColumn; }
  /// Moves the focus (OnFocusChanging may refuse; an edit under way ends first); true when moved.
  bool SetFocusedNode(PVirtualNode Node);
  bool SetFocusedColumn(TColumnIndex Column);
  bool Selected(PVirtualNode Node) const { return Node && Node->Selected; }
  void SetSelected(PVirtualNode Node, bool aSelected);
  void ClearSelection();
  unsigned SelectedCount() const;
  PVirtualNode GetFirstSelected() const;
  PVirtualNode GetNextSelected(PVirtualNode Node) const;

  // ---- checks
  TCheckType CheckType(PVirtualNode Node) const { return Node ? Node->CheckType : ctNone; }
  void SetCheckType(PVirtualNode Node, TCheckType aType);
  TCheckState CheckState(PVirtualNode Node) const
  {
    return Node ? Node->CheckState : csUncheckedNormal;
  }
  /// Sets the node's state only, from the program: nothing else changes and no handler runs.
  void SetCheckState(PVirtualNode Node, TCheckState aState);
  /// The user's click on the node's box: checked becomes unchecked, anything else checked; a
  /// tri-state node passes the state down to its boxed children and every tri-state ancestor
  /// follows its boxed children (all checked, none, or mixed); then OnChecked runs once.
  void ClickCheck(PVirtualNode Node);

  // ---- texts, images, painting, sorting
  std::string Text(PVirtualNode Node, TColumnIndex Column) const;
  int ImageIndex(PVirtualNode Node, TColumnIndex Column, TVTImageKind Kind = ikNormal) const;
  /// How the cell is painted (OnBeforeCellPaint, then OnPaintText).
  TCellStyle CellStyle(PVirtualNode Node, TColumnIndex Column) const;
  /// Asks for the node to be painted again (headless: counted, for tests).
  void InvalidateNode(PVirtualNode Node);
  /// Asks for the whole tree to be painted again (headless: counted).
  void Invalidate();
  int RepaintCount() const { return FRepaints; }
  /// Sorts the children of every node by Column (OnCompareNodes, else the texts ignoring case).
  void SortTree(TColumnIndex Column, TSortDirection Direction);
  /// The user's click on a heading: OnHeaderClick, then the sort when a click sorts.
  void HeaderClick(TColumnIndex Column);

  // ---- editing
  bool IsEditing() const { return FEditLink != nullptr; }
  /// Starts editing a cell: OnEditing (allowed?), OnCreateEditor, PrepareEdit (false: no edit),
  /// SetBounds, BeginEdit. True when an edit is under way.
  bool EditNode(PVirtualNode Node, TColumnIndex Column);
  /// Ends the edit under way: EndEdit, then OnEdited. True when it ended.
  bool EndEditNode();
  /// Drops the edit under way: CancelEdit.
  bool CancelEditNode();
  /// The left and right edges of a column from the header (the widths of the visible columns
  /// before it); {0, 0} for no column.
  std::pair<int, int> ColumnEdges(TColumnIndex Column) const;

  // ---- the user's clicks
  /// A click on a cell: the focus moves to it, the node is selected, OnClick; with EditOnClick a
  /// click on the focused cell starts an edit.
  void ClickNode(PVirtualNode Node, TColumnIndex Column, bool aDouble);
  /// The node of a script path (the main column's texts from the top, "#N" counts children).
  PVirtualNode NodeOfPath(const std::vector<std::string>& aPath, size_t aFirst,
                          size_t aCount) const;
  /// The column of a script text (its heading, any case, or "#N"); NoColumn when none.
  TColumnIndex ColumnOf(const std::string& aText) const;

  void KeyDown(uint16_t& aKey, TShiftState aShift) override;
  void DoExit() override;
  std::string DumpState() const override;
  void DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;
  TPopupMenu* PopupFor(const TFormAction& aAction) override;

private:
  void SetStateDown(PVirtualNode Node, TCheckState aState);
  void UpdateAncestors(PVirtualNode Node);
  void Renumber(PVirtualNode Parent);
  void SortChildren(PVirtualNode Parent, TColumnIndex Column, TSortDirection Direction);
  void DumpNode(PVirtualNode Node, const std::string& aIndent,
                std::vector<std::string>& aLines) const;
  /// Types a text into the edit under way and presses Enter.
  void TypeIntoEditor(const TFormAction& aAction);
  TVirtualNode FRoot;
  PVirtualNode FFocusedNode = nullptr;
  TColumnIndex FFocusedColumn = 0;
  std::shared_ptr<IVTEditLink> FEditLink;
  /// The link of the edit that ended last: kept until the next edit starts, as the link's own key
  /// handler may have ended the edit and still be running.
  std::shared_ptr<IVTEditLink> FEndedLink;
  int FRepaints = 0;
  /// Counts node deletions: a focus move checks that its node outlived the edit it ended.
  unsigned FDeletions = 0;
  bool Contains(PVirtualNode Node) const;
  PVirtualNode FEditNode = nullptr;
  TColumnIndex FEditColumn = NoColumn;
};

/// The string tree the system's lists use.
class TVirtualStringTree : public TBaseVirtualTree
{
public:
  using TBaseVirtualTree::TBaseVirtualTree;
  std::string ClassName() const override { return "TVirtualStringTree"; }
};

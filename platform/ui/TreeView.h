// The tree view: text nodes that stand for objects, a selected node, expansion, and the user's
// clicks on nodes.
#pragma once

#include "platform/ui/Controls.h"

#include <memory>
#include <string>
#include <vector>

class TTreeNode;
class TTreeView;

/// The children of a node, or the top-level nodes, in order. A node added first or last takes
/// constant time, so that a tree filled from either end (a list shown newest first) stays linear.
class TTreeNodeList
{
public:
  size_t Size() const { return FFront.size() + FBack.size(); }
  bool Empty() const { return FFront.empty() && FBack.empty(); }
  /// Node Index (0 .. Size - 1).
  TTreeNode* At(size_t Index) const
  {
    return Index < FFront.size() ? FFront[FFront.size() - 1 - Index].get()
                                 : FBack[Index - FFront.size()].get();
  }
  TTreeNode* AddLast(std::unique_ptr<TTreeNode> aNode);
  TTreeNode* AddFirst(std::unique_ptr<TTreeNode> aNode);
  /// Removes (and frees) aNode when it is one of these.
  void Remove(const TTreeNode* aNode);
  void Clear();

private:
  std::vector<std::unique_ptr<TTreeNode>> FFront; // the nodes added first, the first one last
  std::vector<std::unique_ptr<TTreeNode>> FBack;  // the others in order
};

/// One node of a tree view: its text, the object it stands for (may be empty) and its children in
/// order. Nodes are owned by their tree view.
class TTreeNode
{
public:
  TTreeNode(TTreeNode* aParent, const std::string& aText, std::shared_ptr<TObject> aData)
      : Text(aText), Data(std::move(aData)), FParent(aParent)
  {
  }
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  std::string Text;
  std::shared_ptr<TObject> Data;
  bool Expanded = false;

  TTreeNode* Parent() const { return FParent; }
  /// Depth below the top: 0 for a top-level node.
  int Level() const { return FParent ? FParent->Level() + 1 : 0; }
  int Count() const { return static_cast<int>(FChildren.Size()); }
  bool HasChildren() const { return !FChildren.Empty(); }
  /// Child Index; nullptr outside 0 .. Count - 1.
  TTreeNode* Item(int Index) const
  {
    return Index >= 0 && Index < Count() ? FChildren.At(static_cast<size_t>(Index)) : nullptr;
  }
  /// Expands the node and every node below it.
  void Expand(bool aRecurse);

private:
  friend class TTreeNodes;
  TTreeNode* FParent;
  TTreeNodeList FChildren;
};

/// The nodes of a tree view.
class TTreeNodes
{
public:
  /// A new last child of Parent (a new top-level node when Parent is nullptr) with text S.
  TTreeNode* AddChild(TTreeNode* Parent, const std::string& S)
  {
    return AddChildObject(Parent, S, nullptr);
  }
  /// As AddChild, the node standing for Data.
  TTreeNode* AddChildObject(TTreeNode* Parent, const std::string& S, std::shared_ptr<TObject> Data);
  /// A new first child of Parent (the first top-level node when Parent is nullptr).
  TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& S)
  {
    return AddChildObjectFirst(Parent, S, nullptr);
  }
  TTreeNode* AddChildObjectFirst(TTreeNode* Parent, const std::string& S,
                                 std::shared_ptr<TObject> Data);
  /// Removes a node and its children (the selection is cleared when it was among them).
  void Delete(TTreeNode* aNode);
  void Clear();
  /// Top-level nodes.
  int Count() const { return static_cast<int>(FTop.Size()); }
  TTreeNode* Item(int Index) const
  {
    return Index >= 0 && Index < Count() ? FTop.At(static_cast<size_t>(Index)) : nullptr;
  }
  /// The first top-level node; nullptr for none.
  TTreeNode* GetFirstNode() const { return Item(0); }

private:
  friend class TTreeView;
  TTreeView* FOwner = nullptr;
  TTreeNodeList FTop;
};

/// A tree view: its nodes, the selected node, and the user's clicks.
class TTreeView : public TControl
{
public:
  explicit TTreeView(std::string aName = "") : TControl(std::move(aName)) { Items.FOwner = this; }
  TTreeNodes Items;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  /// After the selection moved.
  std::function<void(TObject* Sender, TTreeNode* Node)> OnChange;

  TTreeNode* Selected() const { return FSelected; }
  /// Selects a node from the program (OnChange runs when it changes; no click).
  void SetSelected(TTreeNode* aNode);
  /// Expands every node.
  void FullExpand();
  /// The node of a script path: the texts from the top, any case ("#N" counts children).
  TTreeNode* NodeOfPath(const std::vector<std::string>& aPath, size_t aFirst, size_t aCount) const;
  std::string ClassName() const override { return "TTreeView"; }
  void DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;
  TPopupMenu* PopupFor(const TFormAction& aAction) override;

private:
  friend class TTreeNodes;
  TTreeNode* FSelected = nullptr;
};

// Headless list controls: a tree view of text nodes with data and a memo of text lines.
#pragma once

#include "platform/rtl/Classes.h"

#include <memory>
#include <string>
#include <vector>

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

  TTreeNode* Parent() const { return FParent; }
  /// Depth below the top: 0 for a top-level node.
  int Level() const { return FParent ? FParent->Level() + 1 : 0; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  /// Child Index; nullptr outside 0 .. Count - 1.
  TTreeNode* Item(int Index) const
  {
    return Index >= 0 && Index < Count() ? FChildren[static_cast<size_t>(Index)].get() : nullptr;
  }

private:
  friend class TTreeNodes;
  TTreeNode* FParent;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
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
  TTreeNode* AddChildObject(TTreeNode* Parent, const std::string& S, std::shared_ptr<TObject> Data)
  {
    auto& Siblings = Parent ? Parent->FChildren : FTop;
    Siblings.push_back(std::make_unique<TTreeNode>(Parent, S, std::move(Data)));
    return Siblings.back().get();
  }
  void Clear() { FTop.clear(); }
  /// Top-level nodes.
  int Count() const { return static_cast<int>(FTop.size()); }
  TTreeNode* Item(int Index) const
  {
    return Index >= 0 && Index < Count() ? FTop[static_cast<size_t>(Index)].get() : nullptr;
  }

private:
  std::vector<std::unique_ptr<TTreeNode>> FTop;
};

/// A tree view: its nodes, shown as the window would show them once expanded.
class TTreeView : public TObject
{
public:
  TTreeNodes Items;
};

/// A multi-line text box: its lines.
class TMemo : public TObject
{
public:
  TStringList Lines;
};

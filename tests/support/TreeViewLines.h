// The nodes of a tree view as text lines, for comparing a tree with a fixed list.
#pragma once

#include "platform/ui/TreeView.h"

#include <functional>
#include <string>
#include <vector>

/// Every node from the top in order, indented by two blanks per level.
inline std::vector<std::string> TreeViewLines(const TTreeView& aTree)
{
  std::vector<std::string> Lines;
  std::function<void(const TTreeNode*)> Walk = [&](const TTreeNode* aNode)
  {
    Lines.push_back(std::string(static_cast<size_t>(aNode->Level()) * 2, ' ') + aNode->Text);
    for (int i = 0; i < aNode->Count(); ++i)
      Walk(aNode->Item(i));
  };
  for (int i = 0; i < aTree.Items.Count(); ++i)
    Walk(aTree.Items.Item(i));
  return Lines;
}

// The cell editor of the docked PCB panel's outline-layer node: a drop-down list of "Board Shape"
// and the board's enabled mechanical layers, from which the user picks the board outline layer.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/VirtualTrees.h"

#include <memory>

/// The combo-box edit link. It edits only while a PCB (or PCB library) document is focused and the
/// PCB editor has a current board.
class TSWStringEditLink : public IVTEditLink
{
public:
  TSWStringEditLink() = default;
  ~TSWStringEditLink() override;
  TSWStringEditLink(const TSWStringEditLink&) = delete;
  TSWStringEditLink& operator=(const TSWStringEditLink&) = delete;

  /// Shows the list, drops it down and focuses it.
  bool BeginEdit() override;
  /// Hides the list.
  bool CancelEdit() override;
  /// The list's text becomes the node's text in the edited column.
  bool EndEdit() override;
  TRect GetBounds() override;
  /// Keeps tree, node and column and makes the list; false (no edit) without a focused PCB.
  bool PrepareEdit(TBaseVirtualTree* Tree, PVirtualNode Node, TColumnIndex Column) override;
  void ProcessMessage(TMessage& Message) override;
  void SetBounds(TRect R) override;
  TControl* GetEditor() override { return FEdit.get(); }

  std::unique_ptr<TComboBox> FEdit;
  TBaseVirtualTree* FTree = nullptr;
  PVirtualNode FNode = nullptr;
  TColumnIndex FColumn = NoColumn;

private:
  /// Enter: Down to the tree and the edit ends; Esc: the edit is dropped.
  void EditKeyDown(TObject* aSender, uint16_t& aKey, TShiftState aShift);
  TRect FBounds;
};

// The sub-stacks of a board's master layer stack (a rigid-flex board): one stack-up list each.
#pragma once

#include "board3d/MultiLayerObjectList.h"

/// One stack-up list per sub-stack of the board's master stack; empty for a board without one.
class TMasterLayerStackList : public TObjectListOf<TMultiLayerObjectList>
{
public:
  /// Takes the board's master stack and builds one list per sub-stack.
  explicit TMasterLayerStackList(const std::shared_ptr<IPCB_Board>& aBoard);

  const std::shared_ptr<TMultiLayerObjectList>& GetStackRecord(int index) const
  {
    return Items(index);
  }
  /// First sub-stack named aName (ignoring case); -1 when none.
  int GetIndexOfStackByName(const std::string& aName) const;
  /// That sub-stack, or nullptr.
  std::shared_ptr<TMultiLayerObjectList> GetStackByName(const std::string& aName) const;
  /// Its extrusion thickness; 0 when there is none.
  double GetStackThicknessByName(const std::string& aName) const;
  /// "# Stacks: ", "Master Stack ID: ", "", "# Sub-Stacks: ", then each sub-stack's structure
  /// report; nothing without a master stack.
  void ReportMasterLayerStack(TStringList& List) const;
  /// The report under the title "Master Stack List" with the offer to copy it.
  void ShowList() const;
  /// True when any sub-stack is flex.
  bool IsFlexPcb() const;

  std::shared_ptr<IPCB_Board> Board() const { return fBoard; }
  std::shared_ptr<IPCB_MasterLayerStack> MasterLayerStack() const { return fMasterLayerStack; }

  std::shared_ptr<IPCB_Board> fBoard;
  std::shared_ptr<IPCB_MasterLayerStack> fMasterLayerStack;
  /// Declared, not used: IsFlexPcb is computed.
  bool fIsFlexPcb = false;

private:
  void PopulateSubStacks();
};

// The rigid-flex master stack list: one stack-up list per sub-stack, lookups by name and the
// master stack report.
#include "board3d/MasterLayerStackList.h"

#include "core/UiHelpers.h"

TMasterLayerStackList::TMasterLayerStackList(const std::shared_ptr<IPCB_Board>& aBoard)
    : fBoard(aBoard)
{
  // Without a board or a master stack the list stays empty and fMasterLayerStack null, so name
  // lookups find nothing and the report adds no lines.
  if (!fBoard)
    return;
  fMasterLayerStack = fBoard->GetMasterLayerStack();
  if (fMasterLayerStack)
    PopulateSubStacks();
}

// Needs a non-null fMasterLayerStack, which the constructor checks before calling.
void TMasterLayerStackList::PopulateSubStacks()
{
  const int count = fMasterLayerStack->SubstackCount();
  bool hasFlex = false;
  // A separate first pass, since a rigid sub-stack can come before the flex one that decides how
  // it is marked.
  for (int i = 0; i < count; ++i)
    if (auto sub = fMasterLayerStack->Substacks(i); sub && sub->GetState_IsFlex())
      hasFlex = true;
  for (int i = 0; i < count; ++i)
  {
    auto sub = fMasterLayerStack->Substacks(i);
    auto list = std::make_shared<TMultiLayerObjectList>();
    list->fBoard = fBoard;
    list->AssignLayerStackStyle(fMasterLayerStack->GetState_LayerStackStyle());
    // Rigid sub-stacks are marked custom only beside a flex one: for rigid, flex, rigid, lists 0
    // and 2 are marked and 1 is not; an all-rigid stack marks none.
    if (hasFlex && sub && !sub->GetState_IsFlex())
    {
      list->fStackUp = suCustom;
      list->fStackupName = list->StackUpToString();
    }
    list->PopulateFromStackInterface(sub);
    // A null sub-stack gets a list too, so index i here stays sub-stack i of the master stack.
    Add(list);
  }
}

int TMasterLayerStackList::GetIndexOfStackByName(const std::string& aName) const
{
  for (int i = 0; i < Count(); ++i)
    if (SameText(GetStackRecord(i)->fName, aName))
      return i;
  return -1;
}

std::shared_ptr<TMultiLayerObjectList>
TMasterLayerStackList::GetStackByName(const std::string& aName) const
{
  const int index = GetIndexOfStackByName(aName);
  return index < 0 ? nullptr : GetStackRecord(index);
}

double TMasterLayerStackList::GetStackThicknessByName(const std::string& aName) const
{
  const auto stack = GetStackByName(aName);
  // An unknown name gives 0.0, which a caller cannot tell from a stack whose thickness is 0.
  return stack ? stack->fBoardThickessForExtrusion : 0.0;
}

void TMasterLayerStackList::ReportMasterLayerStack(TStringList& List) const
{
  if (!fMasterLayerStack)
    return;
  // The counts are asked of the master stack now, while the structure below comes from the lists
  // built in the constructor.
  List.Add("# Stacks: " + IntToStr(fMasterLayerStack->Count()));
  List.Add("Master Stack ID: " + fMasterLayerStack->ID());
  List.Add("");
  List.Add("# Sub-Stacks: " + IntToStr(fMasterLayerStack->SubstackCount()));
  for (const auto& stack : *this)
    stack->ReportObjectListWithStructure(List);
}

void TMasterLayerStackList::ShowList() const
{
  TStringList report;
  // Without a master stack the report is empty, but it is still shown.
  ReportMasterLayerStack(report);
  ShowDataAndOfferCopy("Master Stack List", report);
}

bool TMasterLayerStackList::IsFlexPcb() const
{
  for (const auto& stack : *this)
    if (stack->fIsFlex)
      return true;
  return false;
}

// Layer names and lookups.
#include "pcbaccess/LayerNames.h"

#include <initializer_list>
#include <vector>

namespace
{

// Looks up layer names and numbers in a board's layer stack and gathers lists of names or layer
// objects by group. LayerNamesOf walks a given set of classic numbers and EnabledMechanicalLayers
// walks the mechanical range; the public list functions choose the numbers and the filter. Nothing
// is cached, so a call reads the stack as it is at that moment. The list functions empty the
// caller's list before filling it, except GetAllLayerNames, which appends. An empty board leaves
// the caller's list as it was.
std::shared_ptr<IPCB_LayerStack> StackOf(const std::shared_ptr<IPCB_Board>& aBoard)
{
  return aBoard ? aBoard->GetLayerStack() : nullptr;
}

/// The enabled mechanical layers 57 to 72 of the stack, in number order.
std::vector<std::shared_ptr<IPCB_MechanicalLayer>>
EnabledMechanicalLayers(const std::shared_ptr<IPCB_LayerStack>& aStack)
{
  std::vector<std::shared_ptr<IPCB_MechanicalLayer>> layers;
  if (!aStack)
    return layers;
  for (int number = eV6_Mechanical1; number <= eV6_Mechanical16; ++number)
  {
    // The cast gives null both for a number without a layer object and for an object of another
    // kind, so the one test below covers both.
    auto layer = std::dynamic_pointer_cast<IPCB_MechanicalLayer>(
        aStack->LayerObject(static_cast<TV6_Layer>(number)));
    if (layer && layer->GetState_MechLayerEnabled())
      layers.push_back(layer);
  }
  return layers;
}

/// Names of the stack's layers with the given classic numbers, optionally only those in the stack.
void LayerNamesOf(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList,
                  const std::vector<int>& aNumbers, bool aInStackOnly)
{
  auto stack = StackOf(aBoard);
  // Returning before Clear keeps the caller's names when there is no stack. The mechanical lists
  // differ: they are emptied whenever the board exists.
  if (!stack)
    return;
  aList.Clear();
  for (int number : aNumbers)
  {
    auto layer = stack->LayerObject(static_cast<TV6_Layer>(number));
    if (layer && (!aInStackOnly || layer->IsInLayerStack()))
      aList.Add(layer->GetState_LayerName());
  }
}

std::vector<int> NumberRange(int aFirst, int aLast)
{
  std::vector<int> numbers;
  // Both ends are included: 39 to 54 gives sixteen numbers.
  for (int number = aFirst; number <= aLast; ++number)
    numbers.push_back(number);
  return numbers;
}

} // namespace

std::string GetLayerName(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer)
{
  auto stack = StackOf(aBoard);
  if (!stack)
    return "";
  TV7_Layer id = V6LayerToV7Layer(aLayer);
  auto layer = stack->LayerObject_1(id);
  // The object counts only when it carries the identifier asked for, so another layer's object
  // never lends its name.
  if (!layer || layer->V7_LayerID() != id)
    return "";
  return layer->GetState_LayerName();
}

TV6_Layer GetLayerByName(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aName)
{
  auto stack = StackOf(aBoard);
  if (!stack)
    return eV6_NoLayer;
  TV6_Layer result = eV6_NoLayer;
  // The loop does not stop at a match: if 3 and 60 share the name, 60 is the result. A later match
  // without a classic number also replaces an earlier result, with eV6_NoLayer.
  for (int number = 1; number <= eV6_MaxLayer; ++number)
  {
    auto layer = stack->LayerObject_1(V6LayerToV7Layer(number));
    if (!layer || !SameText(layer->GetState_LayerName(), aName))
      continue;
    TV7_Layer id = layer->V7_LayerID();
    result = IsV6Layer(id) ? V7LayerToV6Layer(id) : eV6_NoLayer; // the last match wins
  }
  return result;
}

void GetEnabledMechanicalLayers(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList)
{
  if (!aBoard)
    return;
  aList.Clear();
  for (const auto& layer : EnabledMechanicalLayers(aBoard->GetLayerStack()))
    aList.Add(layer);
}

void GetMechanicalLayerNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList)
{
  if (!aBoard)
    return;
  aList.Clear();
  for (const auto& layer : EnabledMechanicalLayers(aBoard->GetLayerStack()))
    aList.Add(layer->GetState_LayerName());
}

void GetSignalLayerNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList)
{
  LayerNamesOf(aBoard, aList, NumberRange(eV6_TopLayer, eV6_BottomLayer), true);
}

void GetPlaneLayerNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList)
{
  LayerNamesOf(aBoard, aList, NumberRange(eV6_InternalPlane1, eV6_InternalPlane16), true);
}

void GetOtherLayerNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList)
{
  LayerNamesOf(aBoard, aList,
               {eV6_TopOverlay, eV6_BottomOverlay, eV6_TopPaste, eV6_BottomPaste, eV6_TopSolder,
                eV6_BottomSolder, eV6_DrillGuide, eV6_KeepOutLayer, eV6_DrillDrawing,
                eV6_MultiLayer},
               false);
}

void GetAllLayerNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList)
{
  // The group functions empty the list they are handed. Passing aList itself would wipe the
  // caller's entries and the groups already added, so each group goes through part.
  TStringList part;
  GetSignalLayerNames(aBoard, part);
  aList.AddStrings(part);
  part.Clear();
  GetPlaneLayerNames(aBoard, part);
  aList.AddStrings(part);
  part.Clear();
  GetOtherLayerNames(aBoard, part);
  aList.AddStrings(part);
  part.Clear();
  GetMechanicalLayerNames(aBoard, part);
  aList.AddStrings(part);
}

bool FindMechanicalLayerByName(const std::string& aName, const std::shared_ptr<IPCB_Board>& aBoard,
                               TV6_Layer& aLayer)
{
  if (!aBoard)
    return false;
  for (const auto& layer : EnabledMechanicalLayers(aBoard->GetLayerStack()))
  {
    // The search ends at the first match, while GetLayerByName goes on to the last: with 57 and 60
    // sharing a name, this one gives 57.
    if (!SameText(layer->GetState_LayerName(), aName))
      continue;
    TV7_Layer id = layer->V7_LayerID();
    aLayer = IsV6Layer(id) ? V7LayerToV6Layer(id) : eV6_NoLayer;
    aBoard->SetState_LayerIsDisplayed(V6LayerToV7Layer(aLayer), true);
    return true;
  }
  return false;
}

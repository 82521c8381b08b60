// The stack-up list from the host's layer stack: the walk over the copper layers, the pairing of
// copper with the dielectric below it, solder masks, offsets and thickness sums, for the ordinary
// stack and the sub-stacks of a rigid-flex board (flex and custom forms).
#include "board3d/MultiLayerObjectList.h"

#include "pcbaccess/PcbEditorAccess.h"
#include "platform/rtl/Rounding.h"

namespace
{

const char* const cFromLayerStackManager = "From Layer Stack Manager";
const char* const cLayerStackManager = "Layer Stack Manager";

// An empty handle gives false, so callers can test the layer after the end of a walk without a
// check of their own.
bool IsBottomSignalLayer(const std::shared_ptr<IPCB_LayerObject_V7>& aLayer)
{
  return aLayer && aLayer->V7_LayerID() == SignalLayerV7(cBottomSignalNumber);
}

bool IsTopSignalLayer(const std::shared_ptr<IPCB_LayerObject_V7>& aLayer)
{
  return aLayer && aLayer->V7_LayerID() == SignalLayerV7(1);
}

/// The copper layers of a classic stack (electrical class), each viewed under the newer interface
/// (empty where a layer does not answer it).
std::vector<std::shared_ptr<IPCB_LayerObject_V7>>
WalkCopperLayers(const std::shared_ptr<IPCB_LayerStack>& aStack)
{
  // Empty entries are kept rather than dropped, so a position in this vector still matches the
  // layer's position in the stack. Code that uses the vector must test each handle.
  std::vector<std::shared_ptr<IPCB_LayerObject_V7>> layers;
  auto add = [&](const std::shared_ptr<IPCB_LayerObject>& aLayer)
  { layers.push_back(std::dynamic_pointer_cast<IPCB_LayerObject_V7>(aLayer)); };
  auto current = aStack->First(eLayerClass_Electrical);
  if (!current)
    return layers;
  if (aStack->GetState_IsFlex())
  {
    // A flex stack gives its first copper layer and, only when the very next one is the bottom
    // layer, that one too. Any other neighbour leaves one entry, which AssignFlexStackup then
    // rejects because it needs two.
    add(current);
    auto next = aStack->Next(eLayerClass_Electrical, current);
    if (next && next->V6_LayerID() == eV6_BottomLayer)
      add(next);
    return layers;
  }
  while (current)
  {
    add(current);
    auto next = aStack->Next(eLayerClass_Electrical, current);
    if (next && next->V6_LayerID() == eV6_BottomLayer)
    {
      // The bottom layer is added here and ends the walk, so nothing the stack lists after it gets
      // in. A stack without a bottom layer ends when Next gives an empty handle.
      add(next);
      break;
    }
    current = next;
  }
  return layers;
}

TInterfaceList ToInterfaceList(const std::vector<std::shared_ptr<IPCB_LayerObject_V7>>& aLayers)
{
  TInterfaceList list;
  for (const auto& layer : aLayers)
    list.Add(layer);
  return list;
}

} // namespace

std::vector<std::shared_ptr<IPCB_LayerObject_V7>>
TMultiLayerObjectList::WalkCopperLayers_V7(const std::shared_ptr<IPCB_LayerStack_V7>& aStack)
{
  // The walk also ends at an empty handle.
  std::vector<std::shared_ptr<IPCB_LayerObject_V7>> layers;
  // The top overlay marks the end of the copper part of this walk and is itself left out. aStack
  // is used without a test, so callers must pass a stack that exists.
  const TV7_Layer topOverlay = V6LayerToV7Layer(eV6_TopOverlay);
  for (auto layer = aStack->FirstLayer(); layer && layer->V7_LayerID() != topOverlay;
       layer = aStack->NextLayer(layer))
    layers.push_back(layer);
  return layers;
}

// Both mask records exist from the start with zero thickness, so a mask that is never read adds
// nothing to the board total.
TMultiLayerObjectList::TMultiLayerObjectList()
    : fTopSolderMaskLayer(std::make_shared<TMultiLayerObject>()),
      fBottomSolderMaskLayer(std::make_shared<TMultiLayerObject>()),
      fPcbProfile(std::make_shared<TBoardOutlineObjectList>())
{
}

std::shared_ptr<TMultiLayerObjectList>
TMultiLayerObjectList::CreateFromLsm(const std::shared_ptr<IPCB_Board>& aBoard)
{
  auto list = std::make_shared<TMultiLayerObjectList>();
  if (!aBoard)
    return list;
  list->fBoard = aBoard;
  list->fCreatedFrom = cFromLayerStackManager;
  list->PopulateFromLsm();
  return list;
}

void TMultiLayerObjectList::PopulateFromLsm()
{
  if (fBoard)
    PopulateFromStackInterface_V7(fBoard->GetLayerStackV7());
}

void TMultiLayerObjectList::PopulateFromStackInterface_V7(
    const std::shared_ptr<IPCB_LayerStack_V7>& aLayerStack)
{
  fCreatedFrom = cLayerStackManager;
  if (!aLayerStack)
    return;
  // Name, id and flex flag come from the classic stack of the current board, as the newer stack is
  // used here only for layers and masks. Without a current board they keep their values and the
  // layers are still read.
  if (auto board = GetCurrentPcbBoard())
    if (auto classic = board->GetLayerStack())
    {
      fName = classic->GetState_Name();
      fId = classic->ID();
      fIsFlex = classic->GetState_IsFlex();
    }
  PopulateFromLayers(WalkCopperLayers_V7(aLayerStack), false);
  AssignSolderMaskData_V7(aLayerStack);
  // This has to come last: the sums read the records made by the walk and the mask thicknesses
  // just assigned.
  CalcBoardThickness(fBoardThickessForExtrusion, fBoardThicknessIncludingCopper);
}

void TMultiLayerObjectList::PopulateFromStackInterface(
    const std::shared_ptr<IPCB_LayerStack>& aLayerStack)
{
  fCreatedFrom = cLayerStackManager;
  if (!aLayerStack)
    return;
  fName = aLayerStack->GetState_Name();
  fId = aLayerStack->ID();
  fIsFlex = aLayerStack->GetState_IsFlex();
  const auto layers = WalkCopperLayers(aLayerStack);
  // The flex form is tested before the custom one, so a flex stack is never paired as custom. Both
  // forms return early, leaving the mask records and the two board thicknesses as they were.
  if (fIsFlex)
  {
    AssignFlexStackup(ToInterfaceList(layers));
    return;
  }
  // fStackUp is read here and again in PopulateFromLayers, so AssignLayerStackStyle has to run
  // before this method for the style to take effect.
  if (fStackUp == suCustom)
  {
    AssignCustomStackup(ToInterfaceList(layers));
    return;
  }
  PopulateFromLayers(layers, true);
  AssignSolderMaskData(aLayerStack);
  CalcBoardThickness(fBoardThickessForExtrusion, fBoardThicknessIncludingCopper);
}

// Makes one record per dielectric, so n copper layers ending in the bottom one give n - 1 records.
// With top, core, L2, prepreg, L3, core, bottom, the first record holds top and L2, the second
// holds no copper, and the third holds L3 and bottom. Inner copper thus belongs to the cores and
// is not counted twice in the thickness sums.
void TMultiLayerObjectList::PopulateFromLayers(
    const std::vector<std::shared_ptr<IPCB_LayerObject_V7>>& aLayers, bool aSubStack)
{
  const size_t n = aLayers.size();
  double offset = 0;
  for (size_t i = 0; i < n; ++i)
  {
    const auto& layer = aLayers[i];
    if (!layer)
      continue;
    if (i == 0)
      fCommonCopperThickness = layer->GetState_CopperThickness();
    auto record = std::make_shared<TMultiLayerObject>();
    const int index = Add(record);
    // The kind and thickness must be read before the tests below choose a branch, and before the
    // next pass adds this thickness to the offset.
    record->AssignFromLayerObject_V7(layer);
    // Offsets count the dielectrics only, each rounded to whole host units.
    if (index > 0)
      offset += static_cast<double>(Round(GetLayerRecord(index - 1)->fLayerObjectThickness));
    record->fLayerObjectOffset = offset;
    if (record->fLayerObjectType == ltCore)
    {
      record->fDescription = "Core";
      record->AssignUpperLayerData_V7(layer, true);
      // The bound i + 2 <= n keeps aLayers[i + 1] inside the vector. An empty next layer is still
      // passed on, but marked as having no conductor.
      if (!IsBottomSignalLayer(layer) && i + 2 <= n)
        record->AssignLowerLayerData_V7(aLayers[i + 1], aLayers[i + 1] != nullptr);
    }
    else if (record->fLayerObjectType == ltPrePreg)
    {
      record->fDescription = "PrePreg";
      // A prepreg takes upper copper only on the outside of the board, since inner copper is
      // already held by the neighbouring core. In a sub-stack this happens only for the
      // layer-pairs style.
      if (IsTopSignalLayer(layer) && (!aSubStack || fStackUp == suLayerPairs))
        AssignTopPrepregConductor_V7(index, layer);
    }
    // The layer after the last one of the walk counts as empty.
    const auto next = i + 1 < n ? aLayers[i + 1] : nullptr;
    if (IsBottomSignalLayer(next))
    {
      // The last record is renamed after the bottom copper, except when it is the sole record of
      // an ordinary stack, which keeps the name of its upper layer. AssignLayerObjectNames builds
      // the feature name from the record's type, which is already set by now.
      if (index > 0 || aSubStack)
      {
        record->fLayerObjectName = next->GetState_LayerName();
        record->AssignLayerObjectNames(record->fLayerObjectName);
      }
      AssignBottomConductor_V7(index, next);
      // Stopping here keeps the bottom copper from getting a record of its own, as it has no
      // dielectric below it to describe.
      break;
    }
  }
}

void TMultiLayerObjectList::AssignFlexStackup(const TInterfaceList& aLayerList)
{
  if (aLayerList.Count() != 2)
    return;
  auto first = aLayerList.ItemAs<IPCB_LayerObject_V7>(0);
  if (!first)
    return;
  fCommonCopperThickness = first->GetState_CopperThickness();
  auto record = std::make_shared<TMultiLayerObject>();
  Add(record);
  record->AssignFromLayerObject_V7(first);
  // The description is "Core" whatever type the dielectric reported; fLayerObjectType itself is
  // not changed.
  record->fDescription = "Core";
  record->AssignUpperLayerData_V7(first, true);
  if (auto second = aLayerList.ItemAs<IPCB_LayerObject_V7>(1))
  {
    record->fIsBottomLayer = true;
    record->AssignLowerLayerData_V7(second, true);
  }
}

void TMultiLayerObjectList::AssignCustomStackup(const TInterfaceList& aLayerList)
{
  // Four copper layers make three records: copper 0 and 1 around the first dielectric, the
  // dielectric below layer 1 without copper, and copper 2 and 3 around the last. Any other count
  // leaves the list unchanged.
  if (aLayerList.Count() != 4)
    return;
  auto layer = [&](int aIndex) { return aLayerList.ItemAs<IPCB_LayerObject_V7>(aIndex); };
  auto withCopper = [&](int aUpper, int aLower)
  {
    auto record = std::make_shared<TMultiLayerObject>();
    Add(record);
    record->AssignFromLayerObject_V7(layer(aUpper));
    // A negative aLower marks a record of dielectric only; its copper is already held by the
    // records on either side.
    if (aLower >= 0)
    {
      record->AssignUpperLayerData_V7(layer(aUpper), layer(aUpper) != nullptr);
      record->AssignLowerLayerData_V7(layer(aLower), layer(aLower) != nullptr);
    }
  };
  withCopper(0, 1);
  withCopper(1, -1);
  withCopper(2, 3);
  AssignLayerOffsets();
}

void TMultiLayerObjectList::AssignTopPrepregConductor_V7(
    int aIndex, const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject)
{
  const auto& record = GetLayerRecord(aIndex);
  record->fIsTopLayer = true;
  record->AssignUpperLayerData_V7(aLayerObject, true);
}

void TMultiLayerObjectList::AssignBottomConductor_V7(
    int aIndex, const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject)
{
  const auto& record = GetLayerRecord(aIndex);
  record->fIsBottomLayer = true;
  record->AssignLowerLayerData_V7(aLayerObject, true);
}

void TMultiLayerObjectList::AssignTopPrepregConductor(int aIndex,
                                                      const std::shared_ptr<IPCB_LayerObject>&)
{
  // The classic form only sets the flag and does not read the layer; the index must be that of an
  // existing record.
  GetLayerRecord(aIndex)->fIsTopLayer = true;
}

void TMultiLayerObjectList::AssignBottomConductor(int aIndex,
                                                  const std::shared_ptr<IPCB_LayerObject>&)
{
  GetLayerRecord(aIndex)->fIsBottomLayer = true;
}

namespace
{

/// The solder mask's values into one side of its record.
void TakeMask(TMultiLayerObject& aRecord, bool aUpper, IPCB_DielectricObject& aDielectric)
{
  // Side gives references into the record, so these assignments change aRecord itself. The
  // material is a fixed word, not read from the host.
  TMlSideRef side = aRecord.Side(aUpper);
  side.DielectricMaterial = "Dielectric";
  side.DielectricThickness = aDielectric.GetState_DielectricHeight();
  side.DielectricConstant = aDielectric.GetState_DielectricConstant();
}

} // namespace

void TMultiLayerObjectList::AssignSolderMaskData_V7(
    const std::shared_ptr<IPCB_LayerStack_V7>& aLayerStack)
{
  if (!aLayerStack)
    return;
  // The top mask is stored on the upper side of its record and the bottom mask on the lower side,
  // the same sides CalcBoardThickness reads. A mask the stack does not show leaves its record
  // untouched.
  if (aLayerStack->GetState_ShowTopDielectric() && fTopSolderMaskLayer)
    if (auto dielectric = aLayerStack->DielectricTop())
      TakeMask(*fTopSolderMaskLayer, true, *dielectric);
  if (aLayerStack->GetState_ShowBotDielectric() && fBottomSolderMaskLayer)
    if (auto dielectric = aLayerStack->DielectricBottom())
      TakeMask(*fBottomSolderMaskLayer, false, *dielectric);
}

void TMultiLayerObjectList::AssignSolderMaskData(
    const std::shared_ptr<IPCB_LayerStack>& aLayerStack)
{
  if (!aLayerStack)
    return;
  // A layer object that is missing or is not a solder mask layer gives an empty pointer, and that
  // mask is then skipped.
  auto mask = [&](TV6_Layer aLayer)
  { return std::dynamic_pointer_cast<IPCB_SolderMaskLayer>(aLayerStack->LayerObject(aLayer)); };
  if (auto top = mask(eV6_TopSolder); top && top->GetState_ShowDielectric() && fTopSolderMaskLayer)
    TakeMask(*fTopSolderMaskLayer, true, *top);
  if (auto bottom = mask(eV6_BottomSolder);
      bottom && bottom->GetState_ShowDielectric() && fBottomSolderMaskLayer)
    TakeMask(*fBottomSolderMaskLayer, false, *bottom);
}

void TMultiLayerObjectList::CalcBoardThickness(double& SubstrateThickness, double& Total) const
{
  SubstrateThickness = 0;
  Total = 0;
  if (IsEmpty())
    return;
  // Copper is added only when the record thickness does not already include it. A core of 100 with
  // 10 of copper on each side and a bare prepreg of 50 give 170; masks of 4 each bring Total to
  // 178.
  for (const auto& record : *this)
    SubstrateThickness +=
        record->fLayerObjectThickness +
        (fCopperInRecordThickness ? 0.0
                                  : record->fUpperLayerThickness + record->fLowerLayerThickness);
  Total = SubstrateThickness;
  if (fTopSolderMaskLayer)
    Total += fTopSolderMaskLayer->fUpperLayerDielectricThickness;
  if (fBottomSolderMaskLayer)
    Total += fBottomSolderMaskLayer->fLowerLayerDielectricThickness;
}

void TMultiLayerObjectList::AssignLayerOffsets()
{
  // Offsets here are exact sums of the thicknesses before each record, without the rounding
  // PopulateFromLayers applies, so the records must already be in stack order.
  double offset = 0;
  for (const auto& record : *this)
  {
    record->fLayerObjectOffset = offset;
    offset += record->fLayerObjectThickness;
  }
}

void TMultiLayerObjectList::AssignLayerStackStyle(TLayerStackStyle aLayerStackStyle)
{
  switch (aLayerStackStyle)
  {
  case eLayerStack_Pairs:
    fStackUp = suLayerPairs;
    break;
  case eLayerStacks_InsidePairs:
    fStackUp = suInternalLayerPairs;
    break;
  case eLayerStackBuildup:
    fStackUp = suBuildUp;
    break;
  case eLayerStackCustom:
    fStackUp = suCustom;
    break;
  }
  // The name is rebuilt on each call so that it follows fStackUp; a style not listed above leaves
  // both as they were.
  fStackupName = StackUpToString();
}

std::string TMultiLayerObjectList::StackUpToString() const
{
  switch (fStackUp)
  {
  case suLayerPairs:
    return "Layer Pairs";
  case suInternalLayerPairs:
    return "Internal Layer Pairs";
  case suBuildUp:
    return "Build Up";
  case suCustom:
    return "Custom";
  }
  return "Unknown";
}

bool TMultiLayerObjectList::TwoLayerPcbCheck() const
{
  if (!fBoard)
    return false;
  auto stack = fBoard->GetLayerStack();
  if (!stack)
    return false;
  std::vector<TV6_Layer> copper;
  // Collecting stops at three layers, which is enough to rule out a two-layer board. The two that
  // remain must be top and then bottom, in that order.
  for (auto layer = stack->First(eLayerClass_Electrical); layer && copper.size() < 3;
       layer = stack->Next(eLayerClass_Electrical, layer))
    copper.push_back(layer->V6_LayerID());
  return copper.size() == 2 && copper[0] == eV6_TopLayer && copper[1] == eV6_BottomLayer;
}

bool TMultiLayerObjectList::PopulateWithStackup()
{
  return false;
}

// Differential-pair data of the stack-up records and what the stack-up writes into the host:
// differential-pair rules and the layer stack rebuilt as internal layer pairs.
#include "board3d/MultiLayerObjectList.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "pcbaccess/RuleLookup.h"
#include "pcbaccess/RuleMaking.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

#include <limits>

namespace
{

/// A length the host takes: whole host units; beyond the host's range (a length read from a file)
/// raises EConvertError instead of wrapping round.
TCoord RoundToCoord(double aValue)
{
  // Rounding comes before the range test, so the value tested is exactly the one that is cast.
  const int64_t units = Round(aValue);
  if (units < std::numeric_limits<TCoord>::min() || units > std::numeric_limits<TCoord>::max())
    throw EConvertError("'" + FloatToStr(aValue) + "' is out of range for a length in host units");
  return static_cast<TCoord>(units);
}

/// Every length the layer stack rebuild writes, checked before the host's stack is touched.
void CheckStackLengths(const TMultiLayerObjectList& aList)
{
  // The rounded results are dropped on purpose; the calls are made only for the exception they
  // raise.
  for (const auto& record : aList)
  {
    RoundToCoord(record->fLayerObjectThickness);
    RoundToCoord(record->fUpperLayerThickness);
    RoundToCoord(record->fLowerLayerThickness);
  }
  // The top mask is checked by its upper field and the bottom mask by its lower one, the same
  // fields SetSolderMask reads. Both records must exist, even when the list has no solder mask to
  // write.
  RoundToCoord(aList.fTopSolderMaskLayer->fUpperLayerDielectricThickness);
  RoundToCoord(aList.fBottomSolderMaskLayer->fLowerLayerDielectricThickness);
}

/// Name and copper thickness of one side of a record onto a host layer.
void SetCopper(IPCB_LayerObject_V7& aLayer, const TMultiLayerObject& aRecord, bool aUpper)
{
  const TMlSideRef side = aRecord.Side(aUpper);
  aLayer.SetState_LayerName(side.LayerName);
  // A length out of range would raise here with the name already changed, which is why the stack
  // rebuild runs CheckStackLengths first.
  aLayer.SetState_CopperThickness(RoundToCoord(side.Thickness));
}

/// The record's dielectric onto the dielectric below a host layer.
void SetDielectric(IPCB_LayerObject_V7& aLayer, const TMultiLayerObject& aRecord,
                   TDielectricType aType)
{
  auto dielectric = aLayer.Dielectric();
  // A host layer may have no dielectric; the record's values are then dropped without an error.
  if (!dielectric)
    return;
  dielectric->SetState_DielectricType(aType);
  dielectric->SetState_DielectricConstant(aRecord.fLayerObjectDielectricConstant);
  dielectric->SetState_DielectricHeight(RoundToCoord(aRecord.fLayerObjectThickness));
}

/// The top (upper fields) or bottom (lower fields) solder-mask record onto the host's solder mask,
/// which is then shown.
void SetSolderMask(IPCB_LayerStack_V7& aStack, const TMultiLayerObject& aRecord, bool aTop)
{
  // aTop chooses both the host's mask and the side of the record, so the two cannot get mixed up.
  auto mask = aTop ? aStack.DielectricTop() : aStack.DielectricBottom();
  if (!mask)
    return;
  const TMlSideRef side = aRecord.Side(aTop);
  mask->SetState_DielectricMaterial(side.DielectricMaterial);
  mask->SetState_DielectricType(eSurfaceMaterial);
  mask->SetState_DielectricConstant(side.DielectricConstant);
  mask->SetState_DielectricHeight(RoundToCoord(side.DielectricThickness));
  if (aTop)
    aStack.SetState_ShowTopDielectric(true);
  else
    aStack.SetState_ShowBotDielectric(true);
}

} // namespace

// ---- differential-pair data

void TMultiLayerObject::AddDiffPairData(const TInterfaceList& aRules, bool aUpper)
{
  // Entries that are not differential-pair rules are skipped. New data is added to what the side
  // already holds.
  for (int i = 0; i < aRules.Count(); ++i)
    if (auto rule = aRules.ItemAs<IPCB_DifferentialPairsRoutingRule>(i))
    {
      if (aUpper)
        AddUpperDiffPairData(rule);
      else
        AddLowerDiffPairData(rule);
    }
}

namespace
{

// The datum's name joins rule and layer, so rule "A" on layer "Top" becomes "A|Top" and the same
// rule stays distinct from layer to layer. Nothing looks for an equal entry, so a second run over
// the same rules doubles the data.
void AddSideDiffPairData(TMlSideRef aSide,
                         const std::shared_ptr<IPCB_DifferentialPairsRoutingRule>& aDiffRule)
{
  if (!aDiffRule)
    return;
  auto datum =
      std::make_shared<TDiffPairRuleData>(aDiffRule->GetState_Name() + "|" + aSide.LayerName);
  datum->fCurrent = aDiffRule->GetState_MinGap(aSide.Layer);
  datum->fWidth = aDiffRule->GetState_MaxGap(aSide.Layer);
  aSide.DiffRules.push_back(datum);
}

} // namespace

void TMultiLayerObject::AddUpperDiffPairData(
    const std::shared_ptr<IPCB_DifferentialPairsRoutingRule>& aDiffRule)
{
  AddSideDiffPairData(Side(true), aDiffRule);
}

void TMultiLayerObject::AddLowerDiffPairData(
    const std::shared_ptr<IPCB_DifferentialPairsRoutingRule>& aDiffRule)
{
  AddSideDiffPairData(Side(false), aDiffRule);
}

void TMultiLayerObjectList::PopulateDiffPairDataFromRules()
{
  // The rules are fetched once and shared by all records. Without a board the list stays empty and
  // no record gains any data.
  TInterfaceList rules;
  if (fBoard)
    GetDiffPairRules(fBoard, rules);
  for (const auto& record : *this)
  {
    if (record->fUpperLayerHasConductor)
      record->AddDiffPairData(rules, true);
    if (record->fLowerLayerHasConductor)
      record->AddDiffPairData(rules, false);
  }
}

void TMultiLayerObjectList::CreateDiffPairRules()
{
  // A first pass checks every clearance, so one that is out of range raises before any rule has
  // been created or the online check switched off.
  for (const auto& record : *this)
    for (const bool upper : {true, false})
      for (const auto& datum : record->Side(upper).DiffRules)
        RoundToCoord(datum->fClearance);
  for (const auto& record : *this)
    for (const bool upper : {true, false})
    {
      const TMlSideRef side = record->Side(upper);
      if (side.DiffRules.empty())
        continue;
      // The state is read and put back for each side that has data. If the check was off
      // beforehand, it stays off.
      const bool wasOn = GetOnlineDrc();
      SetOnlineDrc(false);
      TScopeExit restore(
          [wasOn]
          {
            if (wasOn)
              SetOnlineDrc(true);
          });
      for (const auto& datum : side.DiffRules)
      {
        // Starts as null for each datum, so a rule from the previous round can never receive this
        // gap.
        std::shared_ptr<IPCB_Rule> rule;
        CreateDiffPairRule(fBoard, datum->fPairName, rule);
        if (auto pair = std::dynamic_pointer_cast<IPCB_DifferentialPairsRoutingRule>(rule))
          pair->SetState_PreferedGap(side.Layer, RoundToCoord(datum->fClearance));
      }
    }
}

// ---- the host layer stack

std::shared_ptr<IPCB_LayerObject_V7>
TMultiLayerObject::AddSignalLayer(const std::shared_ptr<IPCB_Board>& aBoard, bool aUpper,
                                  const std::shared_ptr<IPCB_LayerObject>& aCurrentLayer) const
{
  // Gives null without a board, without a first layer in the stack, or when the host has no signal
  // layer left, so callers must test the result.
  auto stack = aBoard ? aBoard->FetchLayerStackV7() : nullptr;
  if (!stack || !stack->FirstLayer())
    return nullptr;
  auto layer = stack->FirstAvailableSignalLayer();
  if (!layer)
    return nullptr;
  stack->InsertInStackBelow(aCurrentLayer, layer);
  SetCopper(*layer, *this, aUpper);
  return layer;
}

void TMultiLayerObject::AddPlaneLayer(const std::shared_ptr<IPCB_Board>&, bool,
                                      const std::shared_ptr<IPCB_LayerObject>&) const
{
}

void TMultiLayerObjectList::UpdateLayerStackManagerFromMlObjectList()
{
  auto stack = fBoard ? fBoard->FetchLayerStackV7() : nullptr;
  if (!stack)
    return;
  // Has to come before the style change and the removals: a bad length then raises while the
  // host's stack is still whole.
  CheckStackLengths(*this);
  stack->SetState_LayerStackStyle(eLayerStacks_InsidePairs);
  // The layers are collected before any is removed, so the removals cannot disturb the walk. Top
  // and bottom stay because the rebuild uses them as its first and last layer.
  const auto layers = WalkCopperLayers_V7(stack);
  const TV7_Layer top = SignalLayerV7(1), bottom = SignalLayerV7(cBottomSignalNumber);
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if ((*it)->V7_LayerID() != top && (*it)->V7_LayerID() != bottom)
      stack->RemoveFromStack(*it);
  BuildInternalLayerPairStack();
}

void TMultiLayerObjectList::BuildInternalLayerPairStack()
{
  auto stack = fBoard ? fBoard->FetchLayerStackV7() : nullptr;
  if (!stack)
    return;
  std::shared_ptr<IPCB_LayerObject_V7> current = stack->FirstLayer();
  if (!current)
    return;
  // Checked here too because this method can be called on its own, without
  // UpdateLayerStackManagerFromMlObjectList.
  CheckStackLengths(*this);

  // Every copper side the cores and prepregs carry, in the records' order: the first is the
  // board's top layer and the last its bottom layer, which the stack has already; the others are
  // inserted.
  auto placed = [](const TMultiLayerObject& aRecord)
  { return aRecord.fLayerObjectType == ltCore || aRecord.fLayerObjectType == ltPrePreg; };
  // -1 stands for no copper found yet. The first position is set once, while the last is
  // overwritten by each further copper side.
  int firstCopper = -1, lastCopper = -1;
  for (int i = 0; i < Count(); ++i)
    for (const bool upper : {true, false})
      if (placed(*GetLayerRecord(i)) && GetLayerRecord(i)->Side(upper).HasConductor)
      {
        const int position = CalcLayerPositionIndex(i, upper);
        if (firstCopper < 0)
          firstCopper = position;
        lastCopper = position;
      }

  // One copper side onto its host layer: the first or last layer, or a new one below aBelow.
  auto placeCopper =
      [&](int aIndex, bool aUpper, const std::shared_ptr<IPCB_LayerObject_V7>& aBelow)
  {
    const auto& record = *GetLayerRecord(aIndex);
    const int position = CalcLayerPositionIndex(aIndex, aUpper);
    std::shared_ptr<IPCB_LayerObject_V7> layer;
    // With a single copper side the first and last positions are equal; this test comes first, so
    // that side goes onto the stack's first layer.
    if (position == firstCopper)
      layer = stack->FirstLayer();
    else if (position == lastCopper)
      layer = stack->LastLayer();
    else
      return record.AddSignalLayer(fBoard, aUpper, aBelow);
    // Only the existing first and last layers need this; AddSignalLayer has already set name and
    // copper on an inserted one.
    if (layer)
      SetCopper(*layer, record, aUpper);
    return layer;
  };

  // current is the layer the next insertion goes below. Take two cores with copper on both sides
  // and a bare prepreg between them: the first core's upper side takes the first layer and its
  // lower side is inserted below that, the prepreg leaves current alone, the second core's upper
  // side is inserted next, and its lower side takes the last layer.
  for (int i = 0; i < Count() && current; ++i)
  {
    const auto& record = *GetLayerRecord(i);
    std::shared_ptr<IPCB_LayerObject_V7> upper, lower, taken;
    if (!placed(record))
      continue;
    if (record.fUpperLayerHasConductor)
      upper = placeCopper(i, true, current);
    // Goes below the upper copper of the same record when that was placed, otherwise below the
    // last layer placed before.
    if (record.fLowerLayerHasConductor)
      lower = placeCopper(i, false, upper ? upper : current);
    taken = upper;

    if (record.fLayerObjectType == ltCore)
    {
      // The host keeps a dielectric with the copper layer above it, so the core's values go to the
      // layer of its upper copper.
      if (upper)
        SetDielectric(*upper, record, eCore);
    }
    else if (record.fIsTopLayer)
    {
      // The top prepreg writes to the stack's first layer directly, so it does not depend on
      // having placed upper copper of its own.
      if (auto first = stack->FirstLayer())
      {
        SetDielectric(*first, record, ePrePreg);
        taken = first;
        if (fHasTopSolderMask && fTopSolderMaskLayer)
          SetSolderMask(*stack, *fTopSolderMaskLayer, true);
      }
    }
    else if (upper)
      SetDielectric(*upper, record, ePrePreg);

    // The lower copper lies deeper than the upper one, so the next record must continue from it;
    // otherwise its layers would be inserted in between.
    if (lower)
      taken = lower;
    // A prepreg marked both top and bottom runs through this block as well as the top one, and the
    // last layer then becomes current.
    if (record.fLayerObjectType == ltPrePreg && record.fIsBottomLayer)
      if (auto last = stack->LastLayer())
      {
        SetDielectric(*last, record, ePrePreg);
        taken = last;
        if (fHasBottomSolderMask && fBottomSolderMaskLayer)
          SetSolderMask(*stack, *fBottomSolderMaskLayer, false);
      }
    // A record that placed nothing must not clear current, since the loop ends when it is null.
    if (taken)
      current = taken;
  }
}

// Pad and via selection tests, the pad-hole, mounting-hole and via collectors, and the counting
// and removal of free mounting-hole pads and keep-outs.
#include "pcbaccess/PadsAndVias.h"

#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/BoardWalk.h"
#include "pcbaccess/CutOuts.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/PadNames.h"

namespace
{

const TObjectSet cPadSet{ePadObject};
const TObjectSet cViaSet{eViaObject};

/// Walks the pads of the layers; aVisit sees each pad and says whether to go on.
template <class TVisit>
void WalkPads(const std::shared_ptr<IPCB_Board>& aBoard, const TV6_LayerSet& aLayers, TVisit aVisit)
{
  WalkBoard(aBoard, cPadSet, aLayers, eProcessAll,
            [&](const std::shared_ptr<IPCB_Primitive>& aObject)
            {
              auto pad = std::dynamic_pointer_cast<IPCB_Pad>(aObject);
              // An object that is no pad returns true, which keeps the walk going instead of
              // ending it early.
              return pad ? aVisit(pad) : true;
            });
}

/// True when some selected pad of the layers passes aCounts; stops at the first.
template <class TCounts>
bool AnySelectedPad(const std::shared_ptr<IPCB_Board>& aBoard, const TV6_LayerSet& aLayers,
                    TCounts aCounts)
{
  bool found = false;
  WalkPads(aBoard, aLayers,
           [&](const std::shared_ptr<IPCB_Pad>& aPad)
           {
             // found is overwritten for each pad; that is sound only because the walk stops at the
             // first true, so no later pad can reset it.
             found = IsPrimitiveSelected(aPad) && aCounts(aPad);
             return !found;
           });
  return found;
}

/// Appends the pads of every layer that pass aFilter, only the selected ones with aSelectedOnly.
template <class TFilter>
void CollectPads(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                 bool aSelectedOnly, TFilter aFilter)
{
  // Visits every layer and never stops early, so any limit on which pads are taken has to come
  // from aFilter or the selection flag. Pads are appended, and what the list already holds stays.
  WalkPads(aBoard, TV6_LayerSet::AllLayers(),
           [&](const std::shared_ptr<IPCB_Pad>& aPad)
           {
             if (aFilter(aPad) && (!aSelectedOnly || IsPrimitiveSelected(aPad)))
               aList.Add(aPad);
             return true;
           });
}

} // namespace

bool PadHasMountingHolePrefix(const std::shared_ptr<IPCB_Pad>& aPad, const std::string& aPrefix)
{
  // An empty prefix would equal the empty name prefix of every short-named pad.
  if (!aPad || aPrefix.empty())
    return false;
  // Plain string equality, so case counts: prefix "MH" matches "MH1" but not "mh1". A name shorter
  // than the compared length yields an empty string and cannot match.
  return GetPadNamePrefix(aPad, aPrefix) == aPrefix;
}

bool AnySelectedPadOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer)
{
  const TV7_Layer multiLayer = MultiLayerV7();
  const TV7_Layer layer = V6LayerToV7Layer(aLayer);
  // Only in this range can a pad's own layer count; for other layers such as mechanical ones the
  // answer rests on multi-layer pads alone.
  const bool signal = aLayer >= eV6_TopLayer && aLayer <= eV6_BottomLayer;
  // The walk covers all layers because a multi-layer pad counts for whatever layer is asked; the
  // layer is therefore tested pad by pad in the callback.
  return AnySelectedPad(aBoard, TV6_LayerSet::AllLayers(),
                        [&](const std::shared_ptr<IPCB_Pad>& aPad)
                        {
                          if (aLayer == eV6_MultiLayer)
                            return true;
                          // The pad reports its layer in the V7 form, which is why the classic
                          // layer was converted before the walk.
                          const TV7_Layer padLayer = aPad->GetState_V7Layer();
                          if (padLayer == multiLayer)
                            return true;
                          return signal && padLayer == layer;
                        });
}

bool AnySelectedViaThroughLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer)
{
  bool found = false;
  WalkBoard(aBoard, cViaSet, TV6_LayerSet::AllLayers(), eProcessAll,
            [&](const std::shared_ptr<IPCB_Primitive>& aObject)
            {
              auto via = std::dynamic_pointer_cast<IPCB_Via>(aObject);
              if (!via || !IsPrimitiveSelected(via))
                return true;
              auto start = via->GetState_StartLayer();
              auto stop = via->GetState_StopLayer();
              // Compares classic layer numbers, both ends included: a via from layer 1 to layer 3
              // counts for 1, 2 and 3 but not for 4. A via lacking either layer object counts for
              // none, and the walk goes on to the next.
              found =
                  start && stop && start->V6_LayerID() <= aLayer && aLayer <= stop->V6_LayerID();
              return !found;
            });
  return found;
}

bool AnySelectedPadByPrefix(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aPrefix,
                            TV6_Layer aLayer, bool aMountingHole)
{
  // Unlike AnySelectedPadOnLayer, this walks the one given layer only, so for a signal layer a
  // selected multi-layer pad is not considered.
  return AnySelectedPad(aBoard, TV6_LayerSet{aLayer},
                        [&](const std::shared_ptr<IPCB_Pad>& aPad)
                        {
                          // Away from the multi-layer, neither the prefix nor aMountingHole plays
                          // a part.
                          if (aLayer != eV6_MultiLayer)
                            return true;
                          // Comparing the two flags serves both questions. With an empty prefix
                          // the left side is false for every pad, so all pads count when
                          // aMountingHole is clear and none when it is set.
                          return PadHasMountingHolePrefix(aPad, aPrefix) == aMountingHole;
                        });
}

void GetPadHolePads(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList, bool aPlated,
                    const std::string& aPrefix)
{
  // Settled before collecting, because the choice between all pads and selected ones holds for the
  // whole list. The test ignores the plated state: when the only selected pad is plated, a request
  // for non-plated pads appends nothing. A selected mounting-hole pad does not narrow the list.
  const bool selectedOnly = AnySelectedPadByPrefix(aBoard, aPrefix, eV6_MultiLayer, false);
  CollectPads(aBoard, aList, selectedOnly,
              [&](const std::shared_ptr<IPCB_Pad>& aPad) {
                return !PadHasMountingHolePrefix(aPad, aPrefix) &&
                       aPad->GetState_Plated() == aPlated;
              });
}

void GetMountingHolePads(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                         const std::string& aPrefix, bool aPlated)
{
  // Looks only at the selection of mounting-hole pads, so selecting ordinary pads leaves this list
  // complete. Neither plated state nor hole size enters into it, only the filter below checks
  // those.
  const bool selectedOnly = AnySelectedPadByPrefix(aBoard, aPrefix, eV6_MultiLayer, true);
  CollectPads(aBoard, aList, selectedOnly,
              [&](const std::shared_ptr<IPCB_Pad>& aPad)
              {
                // The prefix test also makes an empty prefix append nothing.
                return aPad->GetState_Plated() == aPlated &&
                       PadHasMountingHolePrefix(aPad, aPrefix) && aPad->GetState_HoleSize() > 0;
              });
}

void GetViasToProcess(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList)
{
  // Needs its own pass ahead of the collecting one: an unselected via met early must be left out
  // if a selected one comes later.
  const bool selectedOnly = AnyBoardObjectSelected(aBoard, cViaSet, TV6_LayerSet::AllLayers());
  WalkBoard(aBoard, cViaSet, TV6_LayerSet::AllLayers(), eProcessAll,
            [&](const std::shared_ptr<IPCB_Primitive>& aObject)
            {
              auto via = std::dynamic_pointer_cast<IPCB_Via>(aObject);
              if (via && (!selectedOnly || IsPrimitiveSelected(via)))
                aList.Add(via);
              return true;
            });
}

void GetFreePadNamesWithPrefix(const std::shared_ptr<IPCB_Board>& aBoard,
                               const std::string& aPrefix, TStringList& aNames)
{
  // Restricted to the multi-layer, while GetFreePadsWithPrefix takes every layer, so the two can
  // differ in number for the same prefix.
  WalkPads(aBoard, TV6_LayerSet{eV6_MultiLayer},
           [&](const std::shared_ptr<IPCB_Pad>& aPad)
           {
             if (!aPad->GetComponent() && PadHasMountingHolePrefix(aPad, aPrefix))
               aNames.Add(aPad->GetState_Name());
             return true;
           });
}

void GetFreePadsWithPrefix(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aPrefix,
                           TInterfaceList& aPads)
{
  WalkPads(aBoard, TV6_LayerSet::AllLayers(),
           [&](const std::shared_ptr<IPCB_Pad>& aPad)
           {
             // Pads that belong to a component are passed over even when their name matches, so
             // the deletion in CountFreePadsWithPrefix cannot reach a component's pads.
             if (!aPad->GetComponent() && PadHasMountingHolePrefix(aPad, aPrefix))
               aPads.Add(aPad);
             return true;
           });
}

int CountFreePadsWithPrefix(const std::string& aPrefix, bool aDelete,
                            const std::shared_ptr<IPCB_Board>& aBoard)
{
  TInterfaceList pads;
  // The pads are gathered first and deleted afterwards, so the board does not change while it is
  // being walked. For an empty prefix the list stays empty and the deletion is skipped.
  GetFreePadsWithPrefix(aBoard, aPrefix, pads);
  // One deletion for the whole batch, so the host sees one edit bracket.
  if (aDelete && pads.Count() > 0)
    DeletePrimitivesFromBoard(aBoard, pads);
  return pads.Count();
}

int CountKeepoutsOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer,
                         bool aCountOnly)
{
  TInterfaceList keepouts;
  WalkBoard(aBoard, TObjectSet(cKeepoutCandidateSet), TV6_LayerSet{aLayer}, eProcessAll,
            [&](const std::shared_ptr<IPCB_Primitive>& aObject)
            {
              // The object set only narrows the walk by kind; the keep-out flag decides, so
              // ordinary tracks, arcs, fills and regions on the layer are neither counted nor
              // removed.
              if (aObject && aObject->GetState_IsKeepout())
                keepouts.Add(aObject);
              return true;
            });
  // The flag works the opposite way to aDelete of CountFreePadsWithPrefix: passing false here
  // removes the objects.
  if (!aCountOnly && keepouts.Count() > 0)
    DeletePrimitivesFromBoard(aBoard, keepouts);
  return keepouts.Count();
}

void RemoveSimpleCutOutRegions(const std::shared_ptr<IPCB_Board>& aBoard)
{
  TInterfaceList regions;
  GetSimpleCutOutRegions(aBoard, regions);
  // Without any such region no deletion is started.
  if (regions.Count() > 0)
    DeletePrimitivesFromBoard(aBoard, regions);
}

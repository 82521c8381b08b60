// Zero-length tracks and arcs of a layer.
#include "outliner/ZeroLengthObjects.h"

#include "outliner/OutlineCheckSupport.h"
#include "outliner/OutlinerNumbers.h"
#include "outliner/PrimitiveJoins.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/LayerNames.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <cmath>
#include <numbers>

namespace
{

/// The counter-clockwise sweep from the start to the end angle, 0 <= sweep <= 360; angles 360 or
/// more apart sweep the full circle.
double ArcSweep(double aStart, double aEnd)
{
  const double difference = aEnd - aStart;
  // Without this case fmod would turn a full circle from 0 to 360 into a sweep of 0.
  if (difference >= 360.0)
    return 360.0;
  // fmod keeps the sign of the difference, hence the correction: from 350 to 10 it gives -340,
  // which becomes 20.
  double sweep = std::fmod(difference, 360.0);
  if (sweep < 0)
    sweep += 360.0;
  return sweep;
}

bool ArcIsZeroLength(IPCB_Arc& aArc, int aLimit)
{
  const double start = aArc.GetState_StartAngle(), end = aArc.GetState_EndAngle();
  // A circle from exactly 0 to 360 also fails the last test, since its angles are 360 apart, so it
  // is never reported however small it is. A circle stored with other angles is judged by its
  // length.
  const bool exactCircle = start == 0.0 && end == 360.0;
  const double sweep = ArcSweep(start, end);
  bool shortEnough;
  // For radius 100 and a sweep of 359 degrees the length is about 627, which is short at a limit
  // of 1000. In the other branch the coordinates are widened to 64 bits before subtracting, so
  // ends far apart cannot overflow.
  if (sweep > 180.0)
    // Its ends lie close although the arc goes nearly round: judge it by its length.
    shortEnough = aArc.GetState_Radius() * sweep * std::numbers::pi / 180.0 <= aLimit;
  else
    shortEnough = std::llabs(int64_t(aArc.GetState_EndX()) - aArc.GetState_StartX()) <= aLimit &&
                  std::llabs(int64_t(aArc.GetState_EndY()) - aArc.GetState_StartY()) <= aLimit;
  if (shortEnough && !exactCircle)
    return true;
  // This second test does not use aLimit, so a tiny arc with nearly equal angles is found even at
  // limit 0.
  return std::llabs(Round(start) - Round(end)) <= 1 &&
         aArc.GetState_Radius() <= cSmallArcRadiusInHostUnits;
}

/// Finds the layer's zero-length objects and deletes them, or selects them; the number found.
int HandleZeroLengthObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                            bool aDelete, int aLimit)
{
  TInterfaceList found;
  FindZeroLengthObjects(aBoard, aLayer, aLimit, found);
  if (found.IsEmpty())
    return 0;
  // Selecting adds to whatever is already selected; nothing is deselected first.
  if (aDelete)
    DeletePrimitivesFromBoard(aBoard, found);
  else
    for (const auto& item : found)
      if (auto primitive = std::dynamic_pointer_cast<IPCB_Primitive>(item))
        primitive->SetState_Selected(true);
  // The count is read after the deletion, so DeletePrimitivesFromBoard has to leave the entries of
  // this list in place.
  return found.Count();
}

} // namespace

bool IsZeroLengthObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive, int aLimit)
{
  // A null primitive fails both casts and ends as false, as does any object that is neither track
  // nor arc.
  if (auto track = std::dynamic_pointer_cast<IPCB_Track>(aPrimitive))
    return PointsWithinDistance(track->GetState_X1(), track->GetState_Y1(), track->GetState_X2(),
                                track->GetState_Y2(), aLimit);
  if (auto arc = std::dynamic_pointer_cast<IPCB_Arc>(aPrimitive))
    return ArcIsZeroLength(*arc, aLimit);
  return false;
}

void CollectZeroLengthObjects(const TInterfaceList& aCandidates, TInterfaceList& aResult,
                              int aLimit)
{
  auto progress = OpenCheckProgress("Finding Zero Length Objects", aCandidates.Count());
  for (const auto& item : aCandidates)
  {
    if (IsZeroLengthObject(std::dynamic_pointer_cast<IPCB_Primitive>(item), aLimit))
      aResult.Add(item);
    // Each candidate takes one step, found or not, to match the count the progress was opened
    // with.
    StepProgress();
  }
}

void FindZeroLengthObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, int aLimit,
                           TInterfaceList& aResult)
{
  if (!aBoard)
    return;
  // A separate list is needed because GetBoardObjects clears the list it fills, while aResult
  // keeps its earlier entries.
  TInterfaceList candidates;
  GetBoardObjects(aBoard, candidates, TObjectSet{eArcObject, eTrackObject},
                  aLayer == 0 ? TV6_LayerSet::AllLayers() : OneLayerSet(aLayer));
  CollectZeroLengthObjects(candidates, aResult, aLimit);
}

bool CheckLayerForZeroLengthObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                    bool aDelete, int aLimit)
{
  if (!aBoard)
    return false;
  const int count = HandleZeroLengthObjects(aBoard, aLayer, aDelete, aLimit);
  // False covers three outcomes: no board, nothing found, and objects that were only selected.
  // Only a deletion gives true.
  if (count == 0)
    return false;
  if (aDelete)
    return true;
  // The objects are already selected by now, which is what the hint about jumping to the selection
  // relies on.
  MessageDlg("There are " + IntToStr(count) + " zero length tracks or arcs on " +
                 GetLayerName(aBoard, V7LayerToV6Layer(aLayer)) + "\n\r" +
                 "Use Jump to Selection to locate them.",
             mtError, {mbOK});
  return false;
}

int ClearZeroLengthObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                           bool aDelete, int aLimit)
{
  if (!aBoard)
    return 0;
  // The count is returned in both modes, so a nonzero result does not by itself mean that
  // something was deleted.
  return HandleZeroLengthObjects(aBoard, aLayer, aDelete, aLimit);
}

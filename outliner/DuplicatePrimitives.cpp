// Duplicate primitives: comparers per kind and the searches through the host's spatial search.
#include "outliner/DuplicatePrimitives.h"

#include "outliner/OutlineCheckSupport.h"
#include "outliner/OutlinerNumbers.h"
#include "outliner/PrimitiveJoins.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/ComponentLists.h"

#include <cmath>

namespace
{

// X and Y are tested separately, so the tolerance spans a square and not a circle: with a
// tolerance of 10, an offset of 8 in both directions passes although the distance is about 11.3.
template <class T>
bool LocationsWithin(T& A, T& B, int aTolerance)
{
  return ValuesWithinTolerance(A.GetState_XLocation(), B.GetState_XLocation(), aTolerance) &&
         ValuesWithinTolerance(A.GetState_YLocation(), B.GetState_YLocation(), aTolerance);
}

// Takes each candidate in list order as a reference and collects its duplicates, never the
// reference itself. Of three equal tracks A, B and C, A collects B and C, which are then skipped
// as references, so one copy always stays on the board. Matches do not chain: with a tolerance of
// 10 and pads at X 0, 8 and 16, the first collects the second, and the third stays.
void SearchDuplicates(const std::shared_ptr<IPCB_Board>& aBoard, const TInterfaceList& aCandidates,
                      const std::string& aCaption, TV7_Layer aFixedLayer, int aTolerance,
                      double aAngleTolerance, TInterfaceList& aResult, bool aFreePartnersOnly)
{
  TInterfaceList work;
  TPrimitiveList result(aResult);
  auto progress = OpenCheckProgress(aCaption, aCandidates.Count());
  for (const auto& item : aCandidates)
  {
    const auto P = std::dynamic_pointer_cast<IPCB_Primitive>(item);
    if (!P)
      continue;
    // A candidate already collected is no reference: its area need not be searched.
    if (result.Contains(P))
    {
      StepProgress();
      continue;
    }
    // Only objects the host finds in the reference's bounding rectangle are compared, which spares
    // testing every pair on the board.
    const TCoordRect rect = P->BoundingRectangle();
    // A fixed layer of 0 means that each candidate is searched on its own layer, which lets one
    // call handle candidates from many layers.
    const TV7_Layer layer = aFixedLayer != 0 ? aFixedLayer : P->GetState_V7Layer();
    GetBoardObjectsInArea(aBoard, work, TObjectSet{P->GetState_ObjectId()}, OneLayerSet(layer),
                          rect.left, rect.bottom, rect.right, rect.top);
    // The area search also finds P itself, and P equals itself in every comparer. Left in, it
    // would be collected as its own duplicate and deleted along with the real ones.
    RemovePrimitiveFromList(P, work);
    for (const auto& partner : work)
    {
      const auto Q = std::dynamic_pointer_cast<IPCB_Primitive>(partner);
      // Partners already collected are passed over, so no object enters the result twice. With
      // aFreePartnersOnly, objects that belong to a component are passed over too.
      if (!Q || result.Contains(Q) || (aFreePartnersOnly && Q->GetState_InComponent()))
        continue;
      if (PrimitivesAreDuplicates(P, Q, aTolerance, aAngleTolerance))
        result.Add(Q);
    }
    StepProgress();
  }
}

/// Views both primitives as T and compares them; false when either is not a T.
template <class T, class F>
bool CompareAs(const std::shared_ptr<IPCB_Primitive>& A, const std::shared_ptr<IPCB_Primitive>& B,
               F aCompare)
{
  // The comparer runs only when both casts succeed, so it may use its arguments without testing
  // them.
  const auto a = std::dynamic_pointer_cast<T>(A), b = std::dynamic_pointer_cast<T>(B);
  return a && b && aCompare(a, b);
}

// Layer 0 is the all-layers marker and no layer of the board, so it gets its own text instead of a
// lookup.
std::string LayerCaption(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer)
{
  return aLayer == 0 ? std::string("All Layers") : aBoard->GetLayerDisplayName(aLayer);
}

} // namespace

// The ends are compared in their stored order, first with first and second with second, so a track
// drawn the opposite way over another is not its duplicate. Width plays no part.
bool TracksAreDuplicates(const std::shared_ptr<IPCB_Track>& A, const std::shared_ptr<IPCB_Track>& B,
                         int aTolerance)
{
  return ValuesWithinTolerance(A->GetState_X1(), B->GetState_X1(), aTolerance) &&
         ValuesWithinTolerance(A->GetState_Y1(), B->GetState_Y1(), aTolerance) &&
         ValuesWithinTolerance(A->GetState_X2(), B->GetState_X2(), aTolerance) &&
         ValuesWithinTolerance(A->GetState_Y2(), B->GetState_Y2(), aTolerance);
}

// The angles are held to a fixed limit of their own, and a difference equal to that limit already
// fails. The caller's tolerance covers only centre and radius. Line width is not compared.
bool ArcsAreDuplicates(const std::shared_ptr<IPCB_Arc>& A, const std::shared_ptr<IPCB_Arc>& B,
                       int aTolerance)
{
  return ValuesWithinTolerance(A->GetState_CenterX(), B->GetState_CenterX(), aTolerance) &&
         ValuesWithinTolerance(A->GetState_CenterY(), B->GetState_CenterY(), aTolerance) &&
         ValuesWithinTolerance(A->GetState_Radius(), B->GetState_Radius(), aTolerance) &&
         std::fabs(A->GetState_StartAngle() - B->GetState_StartAngle()) <
             cDuplicateArcAngleLimitInDegrees &&
         std::fabs(A->GetState_EndAngle() - B->GetState_EndAngle()) <
             cDuplicateArcAngleLimitInDegrees;
}

// Needs the location, both corners and the rotation to agree. This is the only comparer that uses
// the caller's angle tolerance.
bool FillsAreDuplicates(const std::shared_ptr<IPCB_Fill>& A, const std::shared_ptr<IPCB_Fill>& B,
                        int aTolerance, double aAngleTolerance)
{
  return LocationsWithin(*A, *B, aTolerance) &&
         ValuesWithinTolerance(A->GetState_X1Location(), B->GetState_X1Location(), aTolerance) &&
         ValuesWithinTolerance(A->GetState_Y1Location(), B->GetState_Y1Location(), aTolerance) &&
         ValuesWithinTolerance(A->GetState_X2Location(), B->GetState_X2Location(), aTolerance) &&
         ValuesWithinTolerance(A->GetState_Y2Location(), B->GetState_Y2Location(), aTolerance) &&
         RealsWithinTolerance(A->GetState_Rotation(), B->GetState_Rotation(), aAngleTolerance);
}

// Position alone decides: two pads at the same spot count as duplicates even if their size, shape,
// hole or name differ.
bool PadsAreDuplicates(const std::shared_ptr<IPCB_Pad>& A, const std::shared_ptr<IPCB_Pad>& B,
                       int aTolerance)
{
  return LocationsWithin(*A, *B, aTolerance);
}

// As with pads, only the position counts, so vias of different diameters at one spot are
// duplicates.
bool ViasAreDuplicates(const std::shared_ptr<IPCB_Via>& A, const std::shared_ptr<IPCB_Via>& B,
                       int aTolerance)
{
  return LocationsWithin(*A, *B, aTolerance);
}

// The strings must be identical, with no tolerance for case or spaces. Height, rotation and font
// are not looked at.
bool TextsAreDuplicates(const std::shared_ptr<IPCB_Text>& A, const std::shared_ptr<IPCB_Text>& B,
                        int aTolerance)
{
  return A->GetState_Text() == B->GetState_Text() && LocationsWithin(*A, *B, aTolerance);
}

// Compares the main contours point by point at equal index; holes are not considered. The same
// outline stored from another starting corner does not match: (0,0), (1000,0), (1000,1000) against
// (1000,0), (1000,1000), (0,0) already fails at the first point when the tolerance is below 1000.
bool RegionsAreDuplicates(const std::shared_ptr<IPCB_Region>& A,
                          const std::shared_ptr<IPCB_Region>& B, int aTolerance)
{
  const auto a = A->GetMainContour(), b = B->GetMainContour();
  if (!a || !b)
    return false;
  // Equal counts are required first, which also keeps the index valid for both contours in the
  // loop.
  const int count = a->GetState_Count();
  if (count != b->GetState_Count())
    return false;
  for (int i = 0; i < count; ++i)
    if (!ValuesWithinTolerance(a->GetState_PointX(i), b->GetState_PointX(i), aTolerance) ||
        !ValuesWithinTolerance(a->GetState_PointY(i), b->GetState_PointY(i), aTolerance))
      return false;
  return true;
}

// Picks the comparer by A's kind. An empty A or B gives false, so callers may pass the result of a
// failed cast.
bool PrimitivesAreDuplicates(const std::shared_ptr<IPCB_Primitive>& A,
                             const std::shared_ptr<IPCB_Primitive>& B, int aTolerance,
                             double aAngleTolerance)
{
  if (!A || !B)
    return false;
  // B is taken to be of A's kind; a B of another kind views as empty and is no duplicate.
  switch (A->GetState_ObjectId())
  {
  case eArcObject:
    return CompareAs<IPCB_Arc>(
        A, B, [&](auto& a, auto& b) { return ArcsAreDuplicates(a, b, aTolerance); });
  case ePadObject:
    return CompareAs<IPCB_Pad>(
        A, B, [&](auto& a, auto& b) { return PadsAreDuplicates(a, b, aTolerance); });
  case eViaObject:
    return CompareAs<IPCB_Via>(
        A, B, [&](auto& a, auto& b) { return ViasAreDuplicates(a, b, aTolerance); });
  case eTrackObject:
    return CompareAs<IPCB_Track>(
        A, B, [&](auto& a, auto& b) { return TracksAreDuplicates(a, b, aTolerance); });
  case eTextObject:
    return CompareAs<IPCB_Text>(
        A, B, [&](auto& a, auto& b) { return TextsAreDuplicates(a, b, aTolerance); });
  case eFillObject:
    return CompareAs<IPCB_Fill>(A, B,
                                [&](auto& a, auto& b)
                                { return FillsAreDuplicates(a, b, aTolerance, aAngleTolerance); });
  case eRegionObject:
    return CompareAs<IPCB_Region>(
        A, B, [&](auto& a, auto& b) { return RegionsAreDuplicates(a, b, aTolerance); });
  // Kinds without a comparer never count as duplicates, so a search over them collects nothing.
  default:
    return false;
  }
}

// For candidates the caller has already gathered. aLayer only goes into the progress caption; the
// search layer is passed as 0, so each candidate's own layer is used.
void FindDuplicateObjectsOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                 const TInterfaceList& aCandidates, int aTolerance,
                                 double aAngleTolerance, TInterfaceList& aResult,
                                 bool aFreePartnersOnly)
{
  if (!aBoard)
    return;
  SearchDuplicates(aBoard, aCandidates, "Finding duplicates on " + LayerCaption(aBoard, aLayer), 0,
                   aTolerance, aAngleTolerance, aResult, aFreePartnersOnly);
}

// Gathers its own candidates of one kind and looks for partners on that same layer. The two flags
// are independent: aFreeOnly limits the references and aFreePartnersOnly the objects collected, so
// with only the first set, a footprint's object lying on a free one can still end up in aResult.
void FindDuplicatePrimitives(const std::shared_ptr<IPCB_Board>& aBoard, TObjectId aKind,
                             TV7_Layer aLayer, TInterfaceList& aResult, int aTolerance,
                             double aAngleTolerance, bool aFreeOnly, bool aFreePartnersOnly)
{
  if (!aBoard)
    return;
  TInterfaceList candidates;
  if (aFreeOnly)
    GetFreeBoardObjects(aBoard, candidates, TObjectSet{aKind}, OneLayerSet(aLayer));
  else
    GetBoardObjects(aBoard, candidates, TObjectSet{aKind}, OneLayerSet(aLayer));
  SearchDuplicates(aBoard, candidates,
                   "Finding duplicate " + GetObjectKindName(aKind) + " on " +
                       aBoard->GetLayerDisplayName(aLayer),
                   aLayer, aTolerance, aAngleTolerance, aResult, aFreePartnersOnly);
}

// The component is used without a test, so callers must pass an existing one.
bool ComponentNeedsOutlineCheck(const std::shared_ptr<IPCB_Component>& aComponent)
{
  return IsAssemblyComponentKind(aComponent->GetState_ComponentKind());
}

// Adds to the present selection and deselects nothing, so a caller that wants only these objects
// selected has to clear the selection first. Entries that are not primitives are skipped but still
// counted in the progress.
void SelectPrimitivesInList(const TInterfaceList& aList)
{
  if (aList.IsEmpty())
    return;
  auto progress = OpenCheckProgress("Seleting Objects", aList.Count());
  for (const auto& item : aList)
  {
    if (auto primitive = std::dynamic_pointer_cast<IPCB_Primitive>(item))
      primitive->SetState_Selected(true);
    StepProgress();
  }
}

// The board 3D data object's rigid-flex board regions: one stack-up list per region, copied from
// the sub-stack the region uses and holding the region's board shape, and the region each
// component stands on.
#include "board3d/Board3dNumbers.h"
#include "board3d/MasterLayerStackList.h"
#include "board3d/Pcb3dData.h"
#include "core/FileHelpers.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "pcbaccess/CutOuts.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "platform/host/PcbRegions.h"

#include <utility>

namespace
{

struct TExtent
{
  double XL = 0, YL = 0, XH = 0, YH = 0;
  bool Meets(const TExtent& aOther) const
  {
    return XL <= aOther.XH && aOther.XL <= XH && YL <= aOther.YH && aOther.YL <= YH;
  }
};

TExtent ExtentOf(const TBoardOutlineObjectList& aList)
{
  TExtent extent;
  aList.GetTrueExtent(extent.XL, extent.YL, extent.XH, extent.YH);
  return extent;
}

} // namespace

void TCommonPcb3DFormAdV8::RigidFlexRegionsToStackList(const std::shared_ptr<IPCB_Board>& aBoard)
{
  if (!aBoard || !fRigidFlexBoardStacks)
    return;
  TInterfaceList regions;
  GetBoardCutOutRegions(aBoard, regions);
  for (const auto& item : regions)
  {
    const auto region = std::dynamic_pointer_cast<IPCB_BoardRegion>(item);
    if (!region)
      continue;
    const auto stack = region->LayerStack();
    if (!stack)
      continue;
    const std::string regionName = region->GetState_Name();
    TBoardOutlineObjectList shape;
    RegionToOutlineObjects(region, shape);
    shape.ListName = regionName;
    shape.LayerName = stack->GetState_Name();
    const auto source = fStacks ? fStacks->GetStackByName(shape.LayerName) : nullptr;
    if (!source)
    {
      // A stack the master stack does not hold gives the region no stack-up to copy.
      FErrorReportList->Add("No sub-stack " + shape.LayerName + " for board region " + regionName);
      continue;
    }
    if (source->Count() == 0)
    {
      // A sub-stack read without layers (a rigid one beside a flex one is read in its form of four
      // copper layers only) has no board to give: the region is left out, not built as nothing.
      FErrorReportList->Add("No layers read from sub-stack " + shape.LayerName +
                            " for board region " + regionName +
                            " : a rigid sub-stack beside a flex one is read with 4 copper layers");
      continue;
    }
    auto regionStack = std::make_shared<TMultiLayerObjectList>();
    regionStack->PopulateFromMlObjectList(*source);
    fRigidFlexBoardStacks->Add(regionStack);
    regionStack->fPcbProfile->AddFromList(shape);
    regionStack->fPcbProfile->BodyHeight = regionStack->fBoardThickessForExtrusion;
    // Given as a file name with the extension, so that a dot in the board part's name stays.
    regionStack->AssignLayerPartNames(
        RemoveFileExtension(FBoardPartFileName) + regionName + FLibPartExt, FLibPartExt);
  }
}

void TCommonPcb3DFormAdV8::PopulateRigidFlexBoardShapes()
{
  RigidFlexRegionsToStackList(FBoard);
  if (!fRigidFlexBoardStacks)
    return;
  for (const auto& regionStack : *fRigidFlexBoardStacks)
  {
    auto& profile = *regionStack->fPcbProfile;
    const std::string name = profile.ListName;
    profile.DeleteZeroLengthLines(cRegionSmallLinesInHostUnits);
    if (!profile.MakeShape(cRegionSmallGapsInHostUnits))
      FStatusReportList->Add("Failed to close smaller gaps for : " + name);
    profile.DeleteZeroLengthLines(cRegionMediumLinesInHostUnits);
    if (!profile.MakeShape(cRegionMediumGapsInHostUnits))
      FStatusReportList->Add("Failed to close medium gaps for : " + name);
    if (!profile.LinesToArcs(cRegionArcToleranceInHostUnits, false))
      FStatusReportList->Add("Lines to arcs failed for board shape : " + name);
  }
  for (const auto& regionStack : *fRigidFlexBoardStacks)
  {
    auto& profile = *regionStack->fPcbProfile;
    const std::string name = profile.ListName;
    if (FBoard)
      profile.AddOffsetToList(-FBoard->GetState_XOrigin(), -FBoard->GetState_YOrigin());
    profile.offset = 0;
    profile.Colour = fPcbColour;
    if (profile.BodyHeight == 0)
      profile.BodyHeight = cDefaultRegionThicknessInHostUnits;
    profile.ReverseExtrudeDir = true;
    profile.RigidFlexPartName = FPcbAssemblyPath + name + FAssemblyExt;
    regionStack->fMultiLayerPartAssemblyName =
        FPcbAssemblyPath + name + "_" + "BoardOutline" + FAssemblyExt;
    regionStack->fRigidFlexAssemblyName = name + "_Assembly" + FAssemblyExt;
  }
}

void TCommonPcb3DFormAdV8::AssignComponentsToRigidFlexBoards(double aScaleFactor)
{
  if (!fRigidFlexBoardStacks || !FPartPlacementList)
    return;
  for (const auto& regionStack : *fRigidFlexBoardStacks)
  {
    TBoardOutlineObjectList region;
    region.AddFromList(*regionStack->fPcbProfile);
    if (region.IsEmpty())
    {
      FErrorReportList->Add("Board outlines for " + regionStack->fName + " has no elements");
      continue;
    }
    region.ApplyFactor(aScaleFactor);
    const std::string name = region.ListName;
    region.StrokeArcs(cRegionArcToleranceInHostUnits);
    const TExtent regionExtent = ExtentOf(region);
    for (int i = 0; i < FPartPlacementList->Count(); ++i)
    {
      const auto& record = FPartPlacementList->GetPartRecord(i);
      if (!record)
        continue;
      const auto& own = std::as_const(*record).FOutlineList();
      if (!own || own->IsEmpty())
        continue;
      auto outline = std::make_shared<TBoardOutlineObjectList>();
      outline->AddFromList(*own);
      outline->RotateAroundPoint(record->FRotation, 0, 0);
      outline->AddOffsetToList(record->FX, record->FY);
      outline->ApplyFactor(aScaleFactor);
      outline->StrokeArcs(cRegionArcToleranceInHostUnits);
      // Outlines apart from the region's extent cannot meet it: the clipping is skipped for them.
      if (!regionExtent.Meets(ExtentOf(*outline)))
        continue;
      TOutlineLists lists;
      auto clip = std::make_shared<TBoardOutlineObjectList>();
      clip->AddFromList(region);
      lists.Add(clip);
      lists.Add(outline);
      if (IntersectOutlineLists(lists) && !lists.IsEmpty() && !lists.First()->IsEmpty())
        record->SetExtra(&TPlacementExtra::fBoardRegion, name);
    }
  }
}

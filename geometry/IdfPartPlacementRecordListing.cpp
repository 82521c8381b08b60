// Placement record as text: the one-line display, its heading and the listings of its outlines.
#include "core/UiHelpers.h"
#include "geometry/IdfPartPlacementRecord.h"
#include "platform/rtl/SysUtils.h"

// Turns a placement into one line of text separated by bars, and gathers that line with the
// listings of its outline, bodies and assembly data. The Display methods that take a list only
// append to it, so callers can chain them and earlier entries stay. ShowObjectShapes fills a fresh
// local list through DisplayObjectShapesToList, whose call order fixes the order of the text, and
// then shows it.
std::string TIdfPartPlacementObject::ShowFields()
{
  return "Des | PackageName | Comment | PartFolder/PartName/PartExt | ActualPart | X, Y, Rot, "
         "Hgt)| Layer | Footprint | PartConfig | ElecStr |  AutoPartStr | SubAssyIndex | SchParms";
}

std::string TIdfPartPlacementObject::DisplayObject() const
{
  const std::string Sep = " | ";
  // Folder, name and extension are joined with nothing between them, so any path delimiter must
  // already be in the fields.
  std::string S = FDes + Sep + FPackageName + Sep + FComment + Sep + FPartFolder + FPartName +
                  FPartExt + Sep + FActualPart + Sep + FloatToStr(FX) + ", " + FloatToStr(FY) +
                  ", " + FloatToStr(FRotation) + ", " + FloatToStr(FHeight) + Sep + TopAsString() +
                  Sep + fFootprint + Sep + FPartConfig + Sep + IsElectricalAsString() + Sep +
                  (FAutoPart ? "Auto Part" : "Existing Part") + Sep + IntToStr(fSubAssyIndex) +
                  Sep + fSchParams;
  const TPlacementExtra& E = Extra();
  S += Sep + "Offsets : " + FloatToStr(E.FXOffset) + ", " + FloatToStr(E.FYOffset) + ", " +
       FloatToStr(E.FZOffset) + ", " + FloatToStr(E.FXRot) + ", " + FloatToStr(E.FYRot) + ", " +
       FloatToStr(E.FZRot);
  S += Sep + E.fBoardRegion;
  // This part is left out when the flag is unset, so the number of separators varies between
  // placements.
  if (fHasCoordSys)
    S += Sep + "Has Coord Sys";
  // A missing outline and an empty one read the same: neither adds a bracketed count.
  if (FOutlineList() && FOutlineList()->Count() > 0)
    S += " [" + IntToStr(FOutlineList()->Count()) + "]";
  return S;
}

void TIdfPartPlacementObject::DisplayObjectInList(TStringList& List) const
{
  List.Add(DisplayObject());
}

void TIdfPartPlacementObject::DisplayPartOutline(TStringList& List) const
{
  if (FOutlineList())
    FOutlineList()->ShowOutlineObjectsToList(List);
}

void TIdfPartPlacementObject::DisplayBodies(TStringList& List) const
{
  if (!fBodies())
    return;
  for (const auto& Body : *fBodies())
    if (Body)
      Body->ShowOutlineObjectsToList(List);
}

void TIdfPartPlacementObject::DisplayAssemblyData(TStringList& List) const
{
  if (!fAssemblyData())
    return;
  for (int i = 0; i < fAssemblyData()->Count(); ++i)
  {
    // The entry's own string goes in first and heads its outline; an entry without an outline
    // still adds its string.
    List.Add(fAssemblyData()->Strings(i));
    if (const auto Outline = fAssemblyData()->ObjectAs<TBoardOutlineObjectList>(i))
      Outline->ShowOutlineObjectsToList(List);
  }
}

void TIdfPartPlacementObject::DisplayObjectShapesToList(TStringList& List) const
{
  DisplayObjectInList(List);
  DisplayPartOutline(List);
  DisplayBodies(List);
  DisplayAssemblyData(List);
}

void TIdfPartPlacementObject::ShowObjectShapes() const
{
  TStringList List;
  DisplayObjectShapesToList(List);
  ShowListAndOfferCopy(List);
}

// The PCB placement records: their own lists, the body kind of a body list, the designator-list
// lines, and the scaling of automatic parts' bodies.
#include "board3d/PartPlacementList.h"

TPartPlacementObject::TPartPlacementObject()
    : fBodyOutlines(std::make_shared<TListOfOutlines>()),
      fVariantDesLists(std::make_shared<TStringList>())
{
}

TPartPlacementObject::TPartPlacementObject(const std::string& aDes, const std::string& aPackageName,
                                           const std::string& aComment, double aX, double aY,
                                           double aRot, bool aTop)
    : TIdfPartPlacementObject(aDes, aPackageName, aComment, aX, aY, aRot, aTop),
      fBodyOutlines(std::make_shared<TListOfOutlines>()),
      fVariantDesLists(std::make_shared<TStringList>())
{
}

std::string TPartPlacementObject::GetBodyTypeStrFromListIndex(int index) const
{
  const auto& body = fBodyOutlines->Items(index);
  if (body && body->Count() == 1)
  {
    switch (body->GetRecord(0)->Element)
    {
    case etSphere:
      return "Sphere";
    case etCylinder:
      return "Cylinder";
    default:
      break;
    }
  }
  return "Extrude";
}

void TPartPlacementObject::ShowDesLists(TStringList& aList) const
{
  aList.Add(fFootprint + "(" + FDes + ")");
  for (int i = 0; i < fVariantDesLists->Count(); ++i)
  {
    const auto designators = fVariantDesLists->ObjectAs<TStringList>(i);
    aList.Add(fVariantDesLists->Strings(i) + " : " +
              (designators ? designators->CommaText() : std::string()));
  }
}

void TPartPlacementObjectList::ApplyScaleFactorToBodyOutlines(double aFactor)
{
  for (int i = 0; i < Count(); ++i)
    if (const auto record = GetPcbRecord(i);
        record && record->FAutoPart && record->fBodyOutlines->Count() > 0)
      record->fBodyOutlines->ApplyScaleFactor(aFactor);
}

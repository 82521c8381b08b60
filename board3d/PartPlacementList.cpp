// The PCB placement records: their own lists, the body kind of a body list, the designator-list
// lines, and the scaling of automatic parts' bodies.
#include "board3d/PartPlacementList.h"

#include "platform/ui/Dialogs.h"

#include <unordered_map>

TPartPlacementObject::TPartPlacementObject() = default;

TPartPlacementObject::TPartPlacementObject(const std::string& aDes, const std::string& aPackageName,
                                           const std::string& aComment, double aX, double aY,
                                           double aRot, bool aTop)
    : TIdfPartPlacementObject(aDes, aPackageName, aComment, aX, aY, aRot, aTop)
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
    // A body list not made yet is empty.
    if (const auto record = GetPcbRecord(i); record && record->FAutoPart &&
                                             record->fBodyOutlines.Made() &&
                                             record->fBodyOutlines->Count() > 0)
      record->fBodyOutlines->ApplyScaleFactor(aFactor);
}

void TPartPlacementObjectList::PopulateDesListsByParameter()
{
  // First record of each part number (letter case ignored) and the list it gathers; every later
  // record of the number then holds that same list, which is what copying the first record's
  // designators into each of them would give, without the copies.
  std::unordered_map<std::string, int> firstOfValue;
  std::vector<std::string> values(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i)
  {
    const auto& record = GetPartRecord(i);
    const std::string value = record->GetParamValue("PN");
    if (value.empty())
      continue;
    values[static_cast<size_t>(i)] = UpperCase(value);
    const auto [first, isNew] = firstOfValue.emplace(values[static_cast<size_t>(i)], i);
    if (isNew)
      record->fDesListByParameter() = std::make_shared<TStringList>();
    GetPartRecord(first->second)->fDesListByParameter()->Add(record->FDes);
  }
  for (int i = 0; i < Count(); ++i)
  {
    const std::string& key = values[static_cast<size_t>(i)];
    if (key.empty())
      continue;
    const int first = firstOfValue.at(key);
    if (first != i)
      GetPartRecord(i)->fDesListByParameter() = GetPartRecord(first)->fDesListByParameter();
  }
}

void TPartPlacementObjectList::DesListsForAllPartObjectsToList(TStringList& aList) const
{
  for (int i = 0; i < Count(); ++i)
    if (const auto record = GetPcbRecord(i))
      record->ShowDesLists(aList);
}

void TPartPlacementObjectList::ShowDesListsForAllPartObjects() const
{
  TStringList lines;
  DesListsForAllPartObjectsToList(lines);
  ShowMessage(lines.Text());
}

// The simple component record and its list: typed access, lookup by name and sorting by name.
#include "geometry/PartObject.h"

#include <unordered_map>
#include <vector>

TPartObject::TPartObject(const std::string& aName, const std::string& aFp,
                         const std::string& aComment, double aX1, double aY1, double aAngle,
                         bool aTop, const std::string& aPdmKey, const std::string& aAttribute)
    : fName(aName), FFp(aFp), FComment(aComment), FX(aX1), FY(aY1), FAngle(aAngle), fTop(aTop),
      FPdmKey(aPdmKey), fAttributeName(aAttribute)
{
}

const std::shared_ptr<TPartObject>& TPartObjectList::GetPartRecord(int index) const
{
  return Items(index);
}

int TPartObjectList::GetIndexOfObject(const std::string& Des) const
{
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->Name() == Des)
      return i;
  return -1;
}

bool TPartObjectList::SortBydesignator(TPartObjectList& SortedPartObjectList) const
{
  TStringList Names;
  Names.SetSorted(true);
  Names.SetDuplicates(dupError);
  try
  {
    for (const auto& P : FItems)
      Names.Add(P->Name());
  }
  catch (const EStringListError&)
  {
    return false;
  }
  // First record of each exact name, as GetIndexOfObject finds it, without a rescan per name.
  std::unordered_map<std::string, size_t> FirstOfName;
  for (size_t i = 0; i < FItems.size(); ++i)
    FirstOfName.emplace(FItems[i]->Name(), i);
  // Copies first: the output may be this very list.
  std::vector<std::shared_ptr<TPartObject>> Copies;
  Copies.reserve(FItems.size());
  for (const std::string& Name : Names)
  {
    const TPartObject& P = *FItems[FirstOfName.at(Name)];
    Copies.push_back(std::make_shared<TPartObject>(P.Name(), P.Fp(), P.Comment(), P.X1(), P.Y1(),
                                                   P.angle(), P.Top(), P.PdmKey(),
                                                   P.AttributeName()));
  }
  SortedPartObjectList.Clear();
  for (auto& Copy : Copies)
    SortedPartObjectList.Add(std::move(Copy));
  return true;
}

// Feature and part records of the PCB Tools data view, their CSV lines and the lines the docked
// panel's SolidWorks view is built from.
#include "swlayer/ShowDataUtils.h"

#include "core/UiHelpers.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

// ---- TFeatureData

std::string TFeatureData::GetCsvData() const
{
  // The hole count and the side are not part of the line, so a change to those fields does not
  // show here.
  return fFeatureName + "," + fFeatureType + "," + fAttributeName + "," + FloatToStr(fHeight);
}

std::string TFeatureData::GetTopOrBottomStr() const
{
  return fTop ? "Top" : "Bottom";
}

// ---- TFeatureDataList

std::shared_ptr<TFeatureData> TFeatureDataList::Add(std::shared_ptr<TFeatureData> aData)
{
  // A missing record is replaced by a default one, so the list holds no null entry. The loops and
  // lookups of this class rely on that and dereference each entry unchecked.
  if (!aData)
    aData = std::make_shared<TFeatureData>();
  FItems.push_back(aData);
  // List and caller share the record: fields the caller fills in after this call show up in the
  // list's output.
  return aData;
}

TFeatureData& TFeatureDataList::GetFeatureData(int aIndex) const
{
  // With three records, 0 to 2 pass, while -1 and 3 raise EListError before the cast to size_t
  // could turn a negative index into a huge one.
  if (aIndex < 0 || aIndex >= Count())
    throw EListError("List index out of bounds (" + IntToStr(aIndex) + ")");
  return *FItems[static_cast<size_t>(aIndex)];
}

// Compares case-sensitively, unlike GetIndexOfFeatureName: "hole1" does not find "Hole1" here but
// does there. An empty result can also come from a matching record whose attribute name is empty.
std::string TFeatureDataList::GetAttributeByFeatureName(const std::string& aName) const
{
  for (const auto& Data : FItems)
    if (Data->fFeatureName == aName)
      return Data->fAttributeName;
  return "";
}

int TFeatureDataList::GetIndexOfFeatureName(const std::string& aName) const
{
  // The wanted name is upper-cased once, outside the loop; each record's name is converted as it
  // is compared.
  const std::string Wanted = UpperCase(aName);
  for (int i = 0; i < Count(); ++i)
    if (UpperCase(FItems[static_cast<size_t>(i)]->fFeatureName) == Wanted)
      return i;
  return -1;
}

void TFeatureDataList::PopulateListForTreeView(bool aIncludeTopOrBottom, TStringList& aList) const
{
  for (const auto& Data : FItems)
    aList.Add(aIncludeTopOrBottom ? Data->fFeatureName + "=" + Data->GetTopOrBottomStr()
                                  : Data->fFeatureName);
}

void TFeatureDataList::PopulateListWithHoleDataForTreeView(TStringList& aList) const
{
  // Searched in this order, case-sensitive: the plated texts are not parts of the non-plated ones
  // ("NpthPinHole" holds "pthPinHole", not "PthPinHole").
  static const std::pair<const char*, const char*> cHoleKinds[] = {{"PthPinHole", ":0=0"},
                                                                   {"NpthPinHole", ":1=0"},
                                                                   {"PthMh", ":0=2"},
                                                                   {"NpthMh", ":1=2"},
                                                                   {"ViaHole", ":0=1"}};
  for (int i = 0; i < Count(); ++i)
  {
    // The kind is read from the attribute name, not from the feature name or type.
    const std::string& Name = FItems[static_cast<size_t>(i)]->fAttributeName;
    for (const auto& [Text, Line] : cHoleKinds)
      if (Name.find(Text) != std::string::npos)
      {
        // The number is the record's index in this list, not a running count of holes, so it can
        // be passed to GetFeatureData. If only records 0 and 4 are holes, the lines start with
        // "Hole0" and "Hole4"; an attribute name containing "NpthMh" at index 4 gives "Hole4:1=2".
        aList.Add("Hole" + IntToStr(i) + Line);
        // One line per record at most, even when its name contains several of the texts.
        break;
      }
  }
}

void TFeatureDataList::ShowFeatureData() const
{
  TStringList Lines;
  for (const auto& Data : FItems)
    Lines.Add(Data->GetCsvData());
  ShowListAndOfferCopy(Lines);
}

// ---- ShowDataUtils::TPartData and TPartDataList

namespace ShowDataUtils
{

// The three strings share a type, so a mixed-up order compiles unnoticed; it also differs from the
// order in GetCsvData. The attribute name stays empty, and height and side keep their defaults.
std::shared_ptr<TPartData> TPartData::CreateWithData(const std::string& aDes,
                                                     const std::string& aPackageName,
                                                     const std::string& aPartNumber)
{
  auto Data = std::make_shared<TPartData>();
  Data->fDes = aDes;
  Data->fPartName = aPackageName;
  Data->fPartNumber = aPartNumber;
  return Data;
}

// Leaves the four strings as they are, so a reused record keeps its names.
void TPartData::InitValues()
{
  fHeight = 0;
  fTop = true;
}

std::string TPartData::GetCsvData() const
{
  return fPartName + "," + fPartNumber + "," + fDes + "," + fAttributeName + "," +
         FloatToStr(fHeight);
}

std::shared_ptr<TPartData> TPartDataList::Add(std::shared_ptr<TPartData> aData)
{
  // As in TFeatureDataList, a null argument becomes a default record, which lets ShowPartData
  // dereference each entry.
  if (!aData)
    aData = std::make_shared<TPartData>();
  FItems.push_back(aData);
  return aData;
}

TPartData& TPartDataList::GetPartData(int aIndex) const
{
  if (aIndex < 0 || aIndex >= Count())
    throw EListError("List index out of bounds (" + IntToStr(aIndex) + ")");
  return *FItems[static_cast<size_t>(aIndex)];
}

void TPartDataList::ShowPartData() const
{
  TStringList Lines;
  for (const auto& Data : FItems)
    Lines.Add(Data->GetCsvData());
  ShowListAndOfferCopy(Lines);
}

} // namespace ShowDataUtils

// Data for the documents' custom properties and configurations when PDM support is on: the
// selected schematic parameters of each record, the project variants with the designators they
// vary, the designator lists per variant and the library-reference lines.
#include "board3d/Pcb3dData.h"
#include "core/HostDocuments.h"
#include "pcbaccess/BoardCollectors.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

/// Selected names that are fields of the component rather than schematic parameters.
const std::unordered_set<std::string> cFieldNames = {"COMMENT", "DESCRIPTION", "LIBRARYREFERENCE",
                                                     "FOOTPRINT", "DESLIST"};

std::string CommentText(const std::shared_ptr<IPCB_Component>& aComp)
{
  const auto text = aComp->Comment();
  return text ? text->GetState_Text() : "";
}

/// The file-name part of a unique id path: the text after its last backslash.
std::string UniqueIdName(const std::string& aUniqueId)
{
  // For "AB\CD" the backslash is at 2 and substr(3) gives "CD"; a text without a backslash is
  // returned whole, and one that ends in a backslash gives an empty name.
  const auto slash = aUniqueId.rfind('\\');
  return slash == std::string::npos ? aUniqueId : aUniqueId.substr(slash + 1);
}

/// The variant's varied designators in order, and its variations as a host object list.
void CollectVariations(const std::shared_ptr<IProjectVariant>& aVariant, TStringList& aDesignators,
                       TInterfaceList* aVariations)
{
  // Both lists are filled in the same pass, so an entry of aDesignators and the variation at the
  // same place of aVariations belong together if both came in empty. A variation the host does not
  // give is dropped, so they can be shorter than DM_VariationCount().
  for (int k = 0; k < aVariant->DM_VariationCount(); ++k)
  {
    StepProgress();
    const auto variation = aVariant->GetVariation(k);
    if (!variation)
      continue;
    aDesignators.Add(variation->DM_PhysicalDesignator());
    if (aVariations)
      aVariations->Add(variation);
  }
}

/// Gives the record's item aName the designator list, replacing the list of an item of that name
/// it holds already, so that a record never holds two items of one name.
void SetVariantList(TPartPlacementObject& aRecord, const std::string& aName,
                    const std::shared_ptr<TStringList>& aList)
{
  // The record holds the caller's list itself, not a snapshot: the methods below hand it over
  // while still empty and fill it afterwards. Copying it here would leave the records with empty
  // lists.
  const int index = aRecord.fVariantDesLists->IndexOf(aName);
  if (index >= 0)
    aRecord.fVariantDesLists->PutObject(index, aList);
  else
    aRecord.fVariantDesLists->AddObject(aName, aList);
}

/// The upper-cased not-fitted designators, for look-ups.
std::unordered_set<std::string> UpperCaseSet(const TStringList& aList)
{
  std::unordered_set<std::string> set;
  for (const std::string& item : aList)
    set.insert(UpperCase(item));
  return set;
}

} // namespace

// Gives each record with a component its "Name=Value" lines. One source serves the whole run: the
// schematic parts as soon as one selected name is not a component field, otherwise the fields of
// the PCB component. PopulatePartPlacementList calls it last, when the records are complete.
void TCommonPcb3DFormAdV8::GetParameterData()
{
  TStringList selected;
  selected.SetDelimiter('|');
  // The strict delimiter splits at '|' alone, so a parameter name with blanks stays whole: "Part
  // No|PN" gives two names, not three.
  selected.SetStrictDelimiter(true);
  selected.SetDelimitedText(FReg ? FReg->GetStringFromRegistry("SelectedSchParameters") : "");
  std::unordered_set<std::string> names;
  for (const std::string& name : selected)
    if (!name.empty())
      names.insert(UpperCase(name));
  if (names.empty())
  {
    FStatusReportList->Add("PDM Support on but no Sch. Component Parameters selected");
    return;
  }
  const auto isSelected = [&](const std::string& aName)
  { return names.count(UpperCase(aName)) > 0; };

  // A single name outside cFieldNames turns the schematic search on for all of them. With
  // "Comment|PN" the name PN does so, and Comment is then looked for among the schematic
  // parameters too, not read from the PCB component.
  bool searchSchematic = false;
  for (const std::string& name : names)
    searchSchematic = searchSchematic || cFieldNames.count(name) == 0;
  std::vector<std::shared_ptr<IPart>> parts;
  if (searchSchematic)
  {
    GetSchematicParts(parts);
    if (parts.empty())
      FStatusReportList->Add("No schematic components found in project");
  }
  // The first part of each unique id name, as a search from the first part finds it.
  std::unordered_map<std::string, std::shared_ptr<IPart>> partOfId;
  for (const auto& part : parts)
    if (part)
      partOfId.emplace(UpperCase(part->DM_UniqueIdName()), part);

  BeginProgress("Loading Parameter Data", FPartPlacementList->Count());
  const TScopeExit endProgress([] { EndProgress(); });
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto record = FPartPlacementList->GetPcbRecord(i);
    if (!record || !record->fComp)
      continue;
    const auto& comp = record->fComp;
    TStringList items;
    // Without parts there is nothing to match, so a project with no schematic components falls
    // back to the component's own fields instead of reporting each component as unmatched.
    if (searchSchematic && !parts.empty())
    {
      const auto found = partOfId.find(UpperCase(UniqueIdName(comp->GetState_SourceUniqueId())));
      if (found == partOfId.end())
      {
        fMessagePanelMgr->AddWithPcbObjectZoom(
            "Zarize", "",
            "Failed to find a schematic component to match : " +
                BuildFeatureTreeNameForComponents(comp) +
                " (using Unique ID) | Custom properties will not be added",
            175, comp, -1);
        // Leaves before SetSchParamsFromList, so an unmatched record keeps its former parameters,
        // unlike a matched one without selected parameters, which is given an empty list.
        continue;
      }
      const auto& part = found->second;
      for (int k = 0; k < part->DM_ParameterCount(); ++k)
        if (const auto parameter = part->GetParameter(k);
            parameter && isSelected(parameter->DM_Name()))
          items.Add(parameter->DM_Name() + "=" + parameter->DM_Value());
      // The library reference becomes the first line, without a name, when at least one parameter
      // follows it, as in "LIB1", "PN=123". Otherwise the list stays empty and the panel gets a
      // row.
      if (items.IsEmpty())
        fMessagePanelMgr->AddWithPcbObjectZoom(
            "Zarize", "",
            "No Parameter info to add to custom properties for : " + part->DM_PhysicalDesignator(),
            175, comp, -1);
      else
        items.Insert(0, comp->GetState_SourceLibReference());
    }
    else
    {
      if (isSelected("Comment"))
        items.Add("Comment=" + CommentText(comp));
      if (isSelected("Description"))
        items.Add("Description=" + comp->GetState_SourceDescription());
      if (isSelected("LibraryReference"))
        items.Add("LibraryReference=" + comp->GetState_SourceLibReference());
      if (isSelected("Footprint"))
        items.Add("Footprint=" + comp->GetState_Pattern());
      if (!items.IsEmpty())
        items.Insert(0, comp->GetState_SourceLibReference());
    }
    record->SetSchParamsFromList(items);
  }
}

// Groups the records by their "PN" value, ignoring case, and gives all records of a group one
// shared list of designators. The first pass makes and fills the lists, the second hands each to
// the rest of its group. Both go by index, so the placement list must not change between them.
void TCommonPcb3DFormAdV8::AddDeslistsToPlaceListForVariantByParameter(
    const std::string& aVariantName, const TStringList& aNotFittedList)
{
  const std::string name = "DesList_" + aVariantName;
  const auto notFitted = UpperCaseSet(aNotFittedList);
  struct TGroup
  {
    int First;
    std::shared_ptr<TStringList> List;
    /// Index of each designator's first entry in the list.
    std::unordered_map<std::string, int> IndexOfDes;
  };
  std::unordered_map<std::string, TGroup> groups;
  std::vector<std::string> values(static_cast<size_t>(FPartPlacementList->Count()));

  BeginProgress("Getting Deslist Data for : " + aVariantName, FPartPlacementList->Count());
  const TScopeExit endProgress([] { EndProgress(); });
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto record = FPartPlacementList->GetPcbRecord(i);
    if (!record)
      continue;
    const std::string value = record->GetParamValue("PN");
    if (value.empty())
      continue;
    values[static_cast<size_t>(i)] = UpperCase(value);
    auto [group, isNew] = groups.try_emplace(values[static_cast<size_t>(i)]);
    if (isNew)
    {
      group->second.First = i;
      group->second.List = std::make_shared<TStringList>();
      SetVariantList(*record, name, group->second.List);
    }
    const std::string& des = record->FDes;
    // Checked after the group is made, so a group whose parts are all left out still gives its
    // records an empty list rather than none.
    if (des.empty() || notFitted.count(UpperCase(des)) > 0)
      continue;
    auto& list = *group->second.List;
    list.Add(des);
    // The entry just added is at Count() - 1, but try_emplace keeps an earlier index: R1, R2, R1
    // are reported as 0, 1, 0. The list itself holds R1 twice.
    const int index = group->second.IndexOfDes.try_emplace(des, list.Count() - 1).first->second;
    FStatusReportList->Add(name + " | added : " + des + ": " + name + " | " + IntToStr(index));
  }

  BeginProgress("Copying Deslist Data", FPartPlacementList->Count());
  const TScopeExit endCopying([] { EndProgress(); });
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const std::string& value = values[static_cast<size_t>(i)];
    if (value.empty())
      continue;
    // at() finds a group for each non-empty value, because the first pass made one whenever it
    // stored a value. A non-empty value also proves that the record is there for the dereference
    // below.
    const auto& group = groups.at(value);
    if (group.First != i)
      SetVariantList(*FPartPlacementList->GetPcbRecord(i), name, group.List);
  }
}

// Groups by footprint in one pass: the list is put on the first record of each footprint, and
// later records add their designators to it without getting the item themselves. Footprints that
// differ in case count as one, and records without a footprint form a group of their own.
void TCommonPcb3DFormAdV8::AddDeslistsToPlaceListForVariant(const std::string& aVariantName,
                                                            const TStringList& aNotFittedList)
{
  const std::string name = "DesList_" + aVariantName;
  const auto notFitted = UpperCaseSet(aNotFittedList);
  std::unordered_map<std::string, std::shared_ptr<TStringList>> listOfFootprint;
  BeginProgress("Getting Deslist Data for : " + aVariantName, FPartPlacementList->Count());
  const TScopeExit endProgress([] { EndProgress(); });
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto record = FPartPlacementList->GetPcbRecord(i);
    if (!record)
      continue;
    auto [found, isNew] = listOfFootprint.try_emplace(UpperCase(record->fFootprint));
    if (isNew)
    {
      found->second = std::make_shared<TStringList>();
      SetVariantList(*record, name, found->second);
    }
    if (!record->FDes.empty() && notFitted.count(UpperCase(record->FDes)) == 0)
      found->second->Add(record->FDes);
  }
}

// Adds one entry per variant, its description with the variations as object. With PDM support it
// also writes the designator lists into the placement records, so FPartPlacementList must be
// filled before.
void TCommonPcb3DFormAdV8::GetVariantDataInterfaceLists(TStringList& Lists)
{
  std::vector<std::shared_ptr<IProjectVariant>> variants;
  GetProjectVariants(variants);
  if (variants.empty())
  {
    FStatusReportList->Add("No Variants defined in the current Project");
    return;
  }
  FStatusReportList->Add("Variants with Not Fitted Components :");
  for (const auto& variant : variants)
  {
    const std::string description = variant->DM_Description();
    TStringList designators;
    auto variations = std::make_shared<TInterfaceListObject>();
    {
      // The inner block closes this progress display before
      // AddDeslistsToPlaceListForVariantByParameter opens its own.
      BeginProgress("Getting Variant Data for : " + description, variant->DM_VariationCount());
      const TScopeExit endProgress([] { EndProgress(); });
      CollectVariations(variant, designators, variations.get());
    }
    if (FPdmSupport)
      AddDeslistsToPlaceListForVariantByParameter(description, designators);
    FStatusReportList->Add(description + " : " + designators.CommaText());
    Lists.AddObject(description, variations);
  }
}

// Gives text lines of the form description=designators; a variant A that varies R1 and C3 becomes
// "A=R1,C3". Without variants Lists stays as it came and the status report gets the heading alone.
void TCommonPcb3DFormAdV8::GetVariantData(TStringList& Lists)
{
  std::vector<std::shared_ptr<IProjectVariant>> variants;
  GetProjectVariants(variants);
  FStatusReportList->Add("Variants:");
  BeginProgress("Getting Variant Data", static_cast<int>(variants.size()));
  const TScopeExit endProgress([] { EndProgress(); });
  for (const auto& variant : variants)
  {
    TStringList designators;
    CollectVariations(variant, designators, nullptr);
    const std::string description = variant->DM_Description();
    FStatusReportList->Add(description + " : " + designators.CommaText());
    Lists.Add(description + "=" + designators.CommaText());
  }
}

void TCommonPcb3DFormAdV8::GetVariantDataExt(TStringList& Lists)
{
  std::vector<std::shared_ptr<IProjectVariant>> variants;
  GetProjectVariants(variants);
  FStatusReportList->Add("Variants:");
  if (variants.empty())
  {
    FStatusReportList->Add("No Variants defined in the current Project");
    return;
  }
  for (const auto& variant : variants)
  {
    // Shared, because Lists goes on holding it after this round of the loop ends.
    auto designators = std::make_shared<TStringList>();
    CollectVariations(variant, *designators, nullptr);
    const std::string description = variant->DM_Description();
    FStatusReportList->Add(description + " : " + designators->CommaText());
    Lists.AddObject(description, designators);
  }
}

// Adds to List one line per library reference, such as "LIB1=R1,R2", and continues lines it
// already holds. References are compared without case, and a line keeps the spelling it began
// with.
void TCommonPcb3DFormAdV8::GetLibRefVersesDesList(TStringList& List)
{
  // The line of each name the list holds, so that each component's check is a look-up.
  std::unordered_map<std::string, int> lineOfName;
  for (int i = 0; i < List.Count(); ++i)
    lineOfName.emplace(UpperCase(List.Names(i)), i);
  TInterfaceList components;
  GetBoardObjects(FBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet::Range(1, 75));
  for (int i = 0; i < components.Count(); ++i)
  {
    const auto comp = components.ItemAs<IPCB_Component>(i);
    if (!comp || !(comp->GetState_Selected() || FExportAllComponents))
      continue;
    const std::string reference = comp->GetState_SourceLibReference();
    const std::string des = BuildFeatureTreeNameForComponents(comp);
    // Count() is the index the new line gets from Add right after: with three lines in List, the
    // fourth is entered as 3. For a known reference try_emplace changes nothing and gives its
    // line.
    const auto [line, isNew] = lineOfName.try_emplace(UpperCase(reference), List.Count());
    if (isNew)
      List.Add(reference + "=" + des);
    else
      List.Put(line->second, List[line->second] + "," + des);
  }
}

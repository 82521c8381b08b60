// The PCB placement list of the board 3D data object: which components are taken and in which
// order, every field of their records, the move to board-origin coordinates, the automatic parts
// and the scaling to model units.
#include "board3d/Board3dNumbers.h"
#include "board3d/ComponentIdentity.h"
#include "board3d/Pcb3dData.h"
#include "core/HostDocuments.h"
#include "geometry/MathUtils.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/ComponentLists.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/Files.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

std::string CommentTextOf(const std::shared_ptr<IPCB_Component>& aComp)
{
  const auto text = aComp->Comment();
  return text ? text->GetState_Text() : "";
}

/// Repeated designators named in the one row that reports them.
constexpr size_t cDuplicatesNamed = 5;

} // namespace

std::string
TCommonPcb3DFormAdV8::BuildFeatureTreeNameForComponents(const std::shared_ptr<IPCB_Component>& c)
{
  const auto text = c ? c->Name() : nullptr;
  return text ? text->GetState_Text() : "";
}

// Rebuilds the placement list from the board in host units. The light-weight form stops after
// SetupPlacementList: its records keep absolute board coordinates, and no part search, automatic
// parts or PDM parameters follow. fUnits is set here because ScalePlacementList checks it before
// scaling.
void TCommonPcb3DFormAdV8::PrepareGlobalPlacementList(bool aLightWeight)
{
  FPartPlacementList->FreeObjectsInList();
  FPartPlacementList->fUnits = suVedidiPcbUnits;
  SetupPlacementList();
  if (!aLightWeight)
    PopulatePartPlacementList();
  // The list is kept through the request, and a copy of it by the assembly.
  FPartPlacementList->ShareEqualTexts();
}

// A missing file turns the cross-reference off, and this method does not turn it on again.
void TCommonPcb3DFormAdV8::GetFpXrefList()
{
  if (FileExists(FPartXrefFilename))
    FPartXrefList->LoadFromFile(FPartXrefFilename);
  else
    FUseFootprintXref = false;
}

void TCommonPcb3DFormAdV8::CheckForMissingFootprints()
{
  TStringList designators;
  GetDesignatorsWithoutFootprint(FBoard, designators);
  if (designators.IsEmpty())
    return;
  FErrorReportList->Add("These Components Have Missing Footprints: ");
  FErrorReportList->AddStrings(designators);
}

// aList and aIdentities grow together, so one index serves both; SetupPlacementList depends on
// that and passes both in empty. Components come out in the order ComponentIdentities gives.
void TCommonPcb3DFormAdV8::GetComponentsToProcess(TInterfaceList& aList,
                                                  std::vector<TComponentIdentity>* aIdentities)
{
  TInterfaceList components;
  GetBoardObjects(FBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet::Range(1, 75));
  // Identities over the whole board, so that a component is the same one whatever is ticked.
  const auto identities = ComponentIdentities(components);
  TStringList ticked;
  ticked.SetCommaText(FReg ? FReg->GetStringFromRegistry("CheckedComponentsOnPanel") : "");
  const auto tickedFlags = TickedComponents(identities, ticked);
  std::string notPlaced, unticked;
  for (size_t i = 0; i < identities.size(); ++i)
  {
    const auto& item = identities[i];
    const auto& comp = item.Component;
    // Stored ticks outrank FExportAllComponents, which counts only while there are none. A
    // component selected on the board is wanted either way: with R1 ticked and C3 selected, both
    // are.
    const bool wanted =
        (ticked.IsEmpty() && FExportAllComponents) || tickedFlags[i] || comp->GetState_Selected();
    // Left out by the panel's stored ticks: named, so that no one misses them in the model.
    if (!wanted && !ticked.IsEmpty())
      unticked += (unticked.empty() ? "" : ", ") + ComponentRowName(item, FBoard);
    if (!wanted)
      continue;
    if (DoPlaceCheck(comp))
    {
      aList.Add(comp);
      if (aIdentities)
        aIdentities->push_back(item);
    }
    // Graphical and net-tie components are left out of the assembly; the user is told which.
    // (Components without a footprint have their own line.)
    else if (!comp->GetState_Pattern().empty())
      notPlaced += (notPlaced.empty() ? "" : ", ") + ComponentRowName(item, FBoard);
  }
  if (!notPlaced.empty())
    AddStatusLineOnce("Components not placed : " + notPlaced);
  if (!unticked.empty())
    AddStatusLineOnce("Components not ticked in the panel, left out : " + unticked);
}

// insert().second is true for a text not said before, so repeated list builds do not repeat a
// line. The whole text is compared: a changed set of components is reported again.
void TCommonPcb3DFormAdV8::AddStatusLineOnce(const std::string& aLine)
{
  if (fStatusLinesSaid.insert(aLine).second)
    FStatusReportList->Add(aLine);
}

// The colour goes by the designator's first character, so "R12" looks up "R". A "ColourList" value
// for it wins; without registry, list or value the default for that character applies, and an
// empty designator is red.
TColor TCommonPcb3DFormAdV8::GetAutoPartColourFromDes(const std::string& aDes)
{
  if (aDes.empty())
    return clRed;
  const std::string id = aDes.substr(0, 1);
  TStringList colours;
  if (FReg)
    colours.SetCommaText(FReg->GetStringFromRegistry("ColourList"));
  if (colours.Count() > 0)
    if (const std::string value = colours.Values(id); !value.empty())
      return StringToColor(value);
  return StringToColor(GetDefaultColourString(id));
}

// Makes one record per component to process, still in absolute host coordinates. Records already
// in the list stay, which is why PrepareGlobalPlacementList empties it first.
void TCommonPcb3DFormAdV8::SetupPlacementList()
{
  // The cross-reference has to be loaded before IndexXrefLines below indexes its lines.
  if (FPartSelectionIndex == 1 || FPartSelectionIndex == 4)
    GetFpXrefList();
  CheckForMissingFootprints();
  TInterfaceList components;
  std::vector<TComponentIdentity> identities;
  GetComponentsToProcess(components, &identities);
  // Every record looks its name up in the cross-reference: index the lines for this list.
  IndexXrefLines(true);
  const TScopeExit dropIndex([this] { IndexXrefLines(false); });

  // Each component is tagged with its identity; only a name a record of the list holds already
  // makes another one.
  std::vector<std::string> attributeNames;
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
    attributeNames.push_back(FPartPlacementList->GetPartRecord(i)->FAttributeName);
  TComponentTagNamer namer(attributeNames);

  // Repeated unique ids (a board of one designator repeated thousands of times) give one row.
  std::vector<std::string> duplicates;
  int duplicateCount = 0;
  std::shared_ptr<IPCB_Component> firstDuplicate;

  FPartPlacementList->Reserve(FPartPlacementList->Count() + components.Count());
  for (int i = 0; i < components.Count(); ++i)
  {
    const auto comp = components.ItemAs<IPCB_Component>(i);
    const std::string des = BuildFeatureTreeNameForComponents(comp);
    // The try is inside the loop so that one failing component costs an error line and not the
    // rest of the list.
    try
    {
      // A component that is not on the bottom layer counts as top. X and Y are raw board
      // coordinates here; the move to the board origin comes in PopulatePartPlacementList.
      const auto record = TIdfPartPlacementObject::Create<TPartPlacementObject>(
          des, comp->GetState_Pattern(), CommentTextOf(comp),
          static_cast<double>(comp->GetState_XLocation()),
          static_cast<double>(comp->GetState_YLocation()),
          RotationWithinTurn(comp->GetState_Rotation()),
          comp->GetState_V7Layer() != BottomLayerV7());
      FPartPlacementList->Add(record);
      record->fComp = comp;
      ConstructPartNameDataExt(comp, record->FPartFolder.Out(), record->FPartName.Out(),
                               record->FPartExt.Out(), record->FPartConfig.Out());
      record->FPdmKey = comp->GetState_SourceLibReference();
      const std::string uniqueId = comp->GetState_SourceUniqueId();
      const auto& identity = identities[static_cast<size_t>(i)];
      bool taken = false;
      const std::string attributeName = namer.Claim(identity.Identity, des, taken);
      // Both a repeated identity and a name already held count as duplicates. The names kept stop
      // at cDuplicatesNamed while the count runs on, and the first duplicate is the component the
      // message zooms to.
      if (identity.Repeated || taken)
      {
        if (!firstDuplicate)
          firstDuplicate = comp;
        if (duplicates.size() < cDuplicatesNamed)
          duplicates.push_back(des);
        ++duplicateCount;
      }
      record->FAttributeName = attributeName;
      const double height = static_cast<double>(comp->GetState_Height());
      // Exactly 0 is replaced by the default height; other values are kept as they are.
      record->FHeight = height == 0 ? cDefaultComponentHeightInHostUnits : height;
      record->fUniqueId = uniqueId;
      record->fPartColour = GetAutoPartColourFromDes(des);
    }
    catch (const std::exception& e)
    {
      FErrorReportList->Add("Exception adding entry to place list : " + des + " | " + e.what());
    }
  }
  if (duplicateCount > 0)
  {
    std::string names;
    for (const std::string& name : duplicates)
      names += (names.empty() ? "" : ", ") + name;
    // With 7 duplicates the row gives five names and ends in "... (7 components)"; up to five are
    // named in full without a count.
    if (duplicateCount > static_cast<int>(duplicates.size()))
      names += " ... (" + IntToStr(duplicateCount) + " components)";
    fMessagePanelMgr->AddWithPcbObjectZoom("Zarize", "", "Duplicate Unique ID for : " + names, 175,
                                           firstDuplicate, -1);
  }
}

// Completes the records in an order that matters: schematic model names first, then the part
// search that uses them, then the shift to the board origin, then the automatic parts and
// outlines, and at last the PDM parameters.
void TCommonPcb3DFormAdV8::PopulatePartPlacementList()
{
  // The part folders are read once for all records of this list; the index goes with the list's
  // completion, since parts made afterwards must be found by a fresh look.
  IndexPartFolders(true);
  const TScopeExit dropIndex([this] { IndexPartFolders(false); });

  if (FPartSelectionIndex == 5)
  {
    std::vector<std::shared_ptr<IPart>> parts;
    GetSchematicParts(parts);
    // The first record of each designator, as the list's designator look-up finds it.
    std::unordered_map<std::string, int> recordOfDes;
    for (int i = 0; i < FPartPlacementList->Count(); ++i)
      recordOfDes.emplace(FPartPlacementList->GetPartRecord(i)->FDes, i);
    BeginProgress("Getting Part data from Schematic Parameter", static_cast<int>(parts.size()));
    const TScopeExit endProgress([] { EndProgress(); });
    for (const auto& part : parts)
    {
      StepProgress();
      if (!part)
        continue;
      const std::string model = GetPartParameterValue(part, "Solid_Model");
      if (model.empty())
        continue;
      const auto found = recordOfDes.find(part->DM_FullPhysicalDesignator());
      if (found == recordOfDes.end())
        continue;
      // The folder is cleared because AssignAutoParts joins folder and name; a folder left from
      // the former name would be put in front of the schematic's model.
      const auto& record = FPartPlacementList->GetPartRecord(found->second);
      record->FPartFolder.clear();
      record->FPartName = model;
    }
  }
  AssignAutoParts();
  // Subtracts the origin: a component at x = 5000 on a board with its origin at 1000 is then at
  // 4000. ApplyUpdatePlacementFromAssembly adds the origin back before it writes to the board.
  if (FBoard)
    FPartPlacementList->ApplyOffset(-static_cast<double>(FBoard->GetState_XOrigin()),
                                    -static_cast<double>(FBoard->GetState_YOrigin()));
  AddAutoPartsToPlacementList(false);
  AddExistingPartsToPlacementList();
  AddOutlinesToAutoParts();
  if (FPdmSupport)
    GetParameterData();
}

// Flags the records whose part is not found as automatic parts. Each distinct folder and name is
// looked for once; the two sets answer for the records that repeat it.
void TCommonPcb3DFormAdV8::AssignAutoParts()
{
  if (fUseAutoPartsOnly)
  {
    FPartPlacementList->AssignAllAsAutoParts();
    return;
  }
  std::unordered_set<std::string> existing, missing;
  BeginProgress("Getting Part Names", FPartPlacementList->Count());
  const TScopeExit endProgress([] { EndProgress(); });
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto& record = FPartPlacementList->GetPartRecord(i);
    const std::string name = record->FPartFolder + record->FPartName;
    if (existing.count(name) > 0)
      continue;
    std::string path, ext;
    // A name known as missing skips the part check but still flags this record.
    if (missing.count(name) > 0 ||
        !PartExistsCheckWithOrder(name, fCheckForAssemblyPartFirst, path, ext))
    {
      record->FAutoPart = true;
      missing.insert(name);
    }
    else
    {
      existing.insert(name);
    }
  }
}

// Placements, outlines and body outlines take the same factor, or the bodies would no longer fit
// their places. The unit mark is checked before and changed last, so a list already scaled arrives
// at the check with the other mark.
void TCommonPcb3DFormAdV8::ScalePlacementList(double aFactor)
{
  CheckListUnits("FPartPlacementList", FPartPlacementList->fUnits, suVedidiPcbUnits);
  FPartPlacementList->ApplyFactor(aFactor);
  FPartPlacementList->ApplyScaleFactorToOutlines(aFactor);
  FPartPlacementList->ApplyScaleFactorToBodyOutlines(aFactor);
  FPartPlacementList->fUnits = suSolidWorksUnits;
}

// Builds a separate list of part objects relative to the board origin and leaves
// FPartPlacementList alone. It goes by selection or FExportAllComponents and does not read the
// panel's ticks, so its components can differ from those of GetComponentsToProcess.
void TCommonPcb3DFormAdV8::GetComponentDataFromVedidiExt(TPartObjectList& List,
                                                         const std::string& /*PartExt*/)
{
  TInterfaceList components;
  GetBoardObjects(FBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet::Range(1, 75));
  const double xOrigin = FBoard ? static_cast<double>(FBoard->GetState_XOrigin()) : 0;
  const double yOrigin = FBoard ? static_cast<double>(FBoard->GetState_YOrigin()) : 0;
  for (int i = 0; i < components.Count(); ++i)
  {
    const auto comp = components.ItemAs<IPCB_Component>(i);
    if (!comp || !(comp->GetState_Selected() || FExportAllComponents) ||
        comp->GetState_Pattern().empty() || !DoPlaceCheck(comp))
      continue;
    const std::string des = BuildFeatureTreeNameForComponents(comp);
    const std::string uniqueId = comp->GetState_SourceUniqueId();
    // Without a unique id the designator is doubled into one: "R1" gives "R1_R1".
    List.Add(std::make_shared<TPartObject>(
        des, comp->GetState_Pattern(), CommentTextOf(comp),
        static_cast<double>(comp->GetState_XLocation()) - xOrigin,
        static_cast<double>(comp->GetState_YLocation()) - yOrigin,
        RotationWithinTurn(comp->GetState_Rotation()), comp->GetState_V7Layer() == TopLayerV7(), "",
        uniqueId.empty() ? des + "_" + des : uniqueId));
  }
}

// Starts from the component's own rotation, not the record's, so running it again gives the same
// result.
void TCommonPcb3DFormAdV8::UpdatePlaceListRotationsForIdf()
{
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    const auto record = FPartPlacementList->GetPcbRecord(i);
    if (!record || !record->fComp)
      continue;
    const double rotation = RotationWithinTurn(record->fComp->GetState_Rotation());
    // On the bottom side the turn runs the other way round: 30 degrees becomes 150. The difference
    // is not brought back within a turn, so 270 becomes -90.
    record->FRotation =
        record->fComp->GetState_V7Layer() == BottomLayerV7() ? 180 - rotation : rotation;
  }
}

void TCommonPcb3DFormAdV8::GetOverlayText(bool Top, TInterfaceList& List)
{
  GetBoardObjects(FBoard, List, TObjectSet{eTextObject},
                  TV6_LayerSet{Top ? eV6_TopOverlay : eV6_BottomOverlay});
}

// The PCB Tools engine undoing what the tagging did: the tags of extrude-like features of the
// active part and the part tags of components of the active assembly are deleted, and the features
// and components get plain names back.
#include "core/FileHelpers.h"
#include "core/RestoreFeatureNameClass.h"
#include "core/UiHelpers.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swlayer/MessageBoxes.h"
#include "swlayer/RunPcbToolsCommand.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace
{

/// The text the user reads when a component's tag cannot be deleted (two blanks after "failed").
void ShowDeleteFailed(const std::string& aName)
{
  MessageDlg("Attribute delete failed  for : " + aName, mtError, TMsgDlgButtons{mbOK}, 0);
}

/// The active document of aType, its selection manager and the number of selected objects; false
/// (aNoneText shown when nothing is selected) when there is nothing to work on.
bool GetActiveSelection(TPcbToolsFunctions& aTools, int aType, const std::string& aNoneText,
                        std::shared_ptr<IModelDoc2>& aModel,
                        std::shared_ptr<ISelectionMgr>& aSelection, int& aCount)
{
  if (!aTools.GetActiveDocOfType(aModel, aType))
    return false;
  aSelection = aModel->SelectionManager();
  if (!aSelection)
    return false;
  aCount = aSelection->GetSelectedObjectCount2(-1);
  if (aCount < 1)
  {
    ShowInformationBox(aNoneText);
    return false;
  }
  return true;
}

} // namespace

/// The numbers behind each prefix in the names of a part's top-level features, as a source of
/// unique feature names reads them (TRestoreFeatureName), read once for the features of a request
/// and kept current with the names they are given: Next answers as a reading of all names at that
/// moment would.
class TFeatureNameNumbers
{
public:
  explicit TFeatureNameNumbers(const std::shared_ptr<IModelDoc2>& aModel)
  {
    TStringList Names;
    GetAllFeatureNames(aModel, Names);
    for (const std::string& Name : Names)
      ++FNames[Name];
  }

  /// The name TRestoreFeatureName gives for aPrefix: one above the largest number behind it, or
  /// the prefix and 1; empty when no number is left.
  std::string Next(const std::string& aPrefix)
  {
    std::string Prefix = aPrefix;
    if (Prefix.empty())
    {
      ShowMessage("Prefix not defined, Rename feature may fail");
      Prefix = TRestoreFeatureName::kDefaultPrefix;
      return Prefix + "1";
    }
    const auto& Numbers = NumbersOf(Prefix);
    int32_t Next = 1;
    if (!Numbers.empty())
    {
      const int32_t Largest = *Numbers.rbegin();
      if (Largest == std::numeric_limits<int32_t>::max() || Largest + 1 == -1)
        return std::string();
      Next = Largest + 1;
    }
    return Prefix + IntToStr(Next);
  }

  /// A feature named aOld is now named aNew.
  void Renamed(const std::string& aOld, const std::string& aNew)
  {
    if (aOld == aNew)
      return;
    if (const auto It = FNames.find(aOld); It != FNames.end() && --It->second == 0)
      FNames.erase(It);
    ++FNames[aNew];
    for (auto& [Prefix, Numbers] : FNumbers)
    {
      int32_t Number = 0;
      if (NumberBehind(Prefix, aOld, Number))
        if (const auto It = Numbers.find(Number); It != Numbers.end())
          Numbers.erase(It);
      if (NumberBehind(Prefix, aNew, Number))
        Numbers.insert(Number);
    }
  }

private:
  /// The number behind aPrefix at the start of aName, read as the platform's integer reader does.
  static bool NumberBehind(const std::string& aPrefix, const std::string& aName, int32_t& aNumber)
  {
    return aName.compare(0, aPrefix.size(), aPrefix) == 0 &&
           TryStrToInt(aName.substr(aPrefix.size()), aNumber);
  }

  const std::multiset<int32_t>& NumbersOf(const std::string& aPrefix)
  {
    auto [It, Added] = FNumbers.try_emplace(aPrefix);
    if (Added)
      for (const auto& [Name, Count] : FNames)
      {
        int32_t Number = 0;
        if (NumberBehind(aPrefix, Name, Number))
          for (int i = 0; i < Count; ++i)
            It->second.insert(Number);
      }
    return It->second;
  }

  /// The names taken, with how many features bear each.
  std::unordered_map<std::string, int> FNames;
  /// The numbers behind each prefix asked for so far.
  std::map<std::string, std::multiset<int32_t>> FNumbers;
};

// ---- features

bool TPcbToolsFunctions::DeleteFeatureTags(const std::shared_ptr<IFeature>& aFeature)
{
  const auto Tag = FindEntityAttribute(FAttDef, aFeature);
  if (!Tag || !Tag->Delete(true))
    return false;
  if (const auto Sketch = GetProfileSketchFeature(aFeature))
    if (const auto SketchTag = FindEntityAttribute(FAttDef, Sketch))
      return SketchTag->Delete(true);
  return true;
}

void TPcbToolsFunctions::RestoreDefaultFeatureName(const std::shared_ptr<IModelDoc2>& aModel,
                                                   const std::shared_ptr<IFeature>& aFeature,
                                                   std::string& aName)
{
  TFeatureNameNumbers Taken(aModel);
  RestoreDefaultFeatureName(aFeature, Taken, aName);
}

void TPcbToolsFunctions::RestoreDefaultFeatureName(const std::shared_ptr<IFeature>& aFeature,
                                                   TFeatureNameNumbers& aTaken, std::string& aName)
{
  const std::string OldName = aFeature->Name();
  const std::string Next = aTaken.Next(GetFeatureKindText(aFeature));
  if (!Next.empty())
  {
    try
    {
      aFeature->SetName(Next);
    }
    catch (const std::exception&)
    {
      // The feature keeps its name; the report says which it has.
    }
  }
  aName = aFeature->Name();
  aTaken.Renamed(OldName, aName);
}

void TPcbToolsFunctions::ClearFeatureTags(const std::shared_ptr<IModelDoc2>& aModel,
                                          const TSwInterfaceList& aFeatures, TStringList& aLines)
{
  // The names taken are read once, when the first feature is renamed (its tags, below their
  // features, are not among them).
  std::optional<TFeatureNameNumbers> Taken;
  for (const auto& Entry : aFeatures)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    if (!Feature)
      continue;
    const auto Tag = FindEntityAttribute(FAttDef, Feature);
    if (!Tag)
    {
      aLines.Add("No Attribute : " + Feature->Name());
      continue;
    }
    const std::string TagName = Tag->GetName();
    if (!DeleteFeatureTags(Feature))
    {
      aLines.Add("Delete Failed : " + Feature->Name());
      continue;
    }
    const std::string OldName = Feature->Name();
    std::string NewName;
    if (!Taken)
      Taken.emplace(aModel);
    RestoreDefaultFeatureName(Feature, *Taken, NewName);
    aLines.Add("Attribute deleted : " + OldName + " | " + TagName + " | " + "Renamed : " + NewName);
  }
}

void TPcbToolsFunctions::RunClearSelectedFeature()
{
  std::shared_ptr<IModelDoc2> Model;
  std::shared_ptr<ISelectionMgr> Selection;
  int Count = 0;
  if (!GetActiveSelection(*this, swDocPART, "No Features are selected in the Feature Manager",
                          Model, Selection, Count))
    return;
  TSwInterfaceList Features;
  for (int i = 1; i <= Count; ++i)
  {
    const int Type = Selection->GetSelectedObjectType3(i, 0);
    std::shared_ptr<ISwDispatch> Object;
    if (Type == swSelEDGES || Type == swSelFACES || Type == swSelSKETCHES)
      ShowInformationBox("Select the Feature in the Feature Manager");
    else if (Type == swSelBODYFEATURES)
      Object = Selection->GetSelectedObject6(i, 0);
    if (!Object)
    {
      ShowInformationBox("Failed to get Selected Object");
      continue;
    }
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Object);
    if (!Feature)
    {
      ShowMessage("Failed to get selected feature");
      return;
    }
    if (IsExtrusionFeature(Feature))
      Features.push_back(Feature);
  }
  Model->ClearSelection2(true);
  if (Features.empty())
  {
    ShowMessage("No PCB Features found");
    return;
  }
  TStringList Lines;
  ClearFeatureTags(Model, Features, Lines);
  ShowMessage(Lines.IsEmpty() ? std::string("No Attributes Deleted") : Lines.Text());
}

void TPcbToolsFunctions::RunClearAllFeatures()
{
  std::shared_ptr<IModelDoc2> Model;
  if (!GetActiveDocOfType(Model, swDocPART))
    return;
  if (MessageDlg("Attributes from all features in this part with be deleted\n\rDo you want to "
                 "continue?",
                 mtConfirmation, mbYesNo, 0) != mrYes)
    return;
  TSwInterfaceList Features;
  TStringList Lines;
  {
    TBusyCursorScope Busy;
    TSwInterfaceList All;
    GetAllFeatures(Model, All);
    for (const auto& Entry : All)
      if (IsExtrusionFeature(std::dynamic_pointer_cast<IFeature>(Entry)))
        Features.push_back(Entry);
    if (!Features.empty())
      ClearFeatureTags(Model, Features, Lines);
  }
  if (Features.empty())
    ShowMessage("No PCB Features found");
  else if (Lines.IsEmpty())
    ShowMessage("No Attributes Deleted");
  else
    ShowListAndOfferCopy(Lines);
}

// ---- components

void TPcbToolsFunctions::GetComponentTagMap(const std::shared_ptr<IModelDoc2>& aModel,
                                            TComponentTagMap& aMap)
{
  TSwInterfaceList Tags;
  GetAttributesExceptBoardOutlinePart(aModel, Tags);
  for (const auto& Entry : Tags)
    if (const auto Tag = std::dynamic_pointer_cast<IAttribute>(Entry))
      if (const auto Owner = std::dynamic_pointer_cast<IComponent2>(Tag->GetEntity()))
        aMap.emplace(Owner->Name2(), Tag); // the first tag of a name, in tree order
}

bool TPcbToolsFunctions::DeleteComponentTag(const std::shared_ptr<IModelDoc2>& aModel,
                                            const std::shared_ptr<IComponent2>& aComponent)
{
  TComponentTagMap Tags;
  GetComponentTagMap(aModel, Tags);
  return DeleteComponentTag(aModel, aComponent, Tags);
}

bool TPcbToolsFunctions::DeleteComponentTag(const std::shared_ptr<IModelDoc2>& aModel,
                                            const std::shared_ptr<IComponent2>& aComponent,
                                            const TComponentTagMap& aTags)
{
  if (!aComponent)
    return false;
  const std::string Name = aComponent->Name2();
  if (const auto It = aTags.find(Name); It != aTags.end())
    return It->second->Delete(true);
  const auto Board = FindBoardOutlinePartAttribute(aModel);
  const auto Owner = Board ? std::dynamic_pointer_cast<IComponent2>(Board->GetEntity()) : nullptr;
  if (Owner && Owner->Name2() == Name)
    return Board->Delete(true);
  return false;
}

void TPcbToolsFunctions::RestoreComponentName(const std::shared_ptr<IModelDoc2>&,
                                              const std::shared_ptr<IComponent2>& aComponent,
                                              std::string& aName)
{
  aName.clear();
  const auto Doc = aComponent ? aComponent->GetModelDoc() : nullptr;
  const std::string Title = Doc ? RemoveFileExtension(Doc->GetTitle()) : std::string();
  if (Title.empty() || !aComponent->Select4(false, 0))
    return;
  aComponent->SetName2(Title);
  aName = Title;
}

void TPcbToolsFunctions::RunClearAttributesFromSelectedParts()
{
  std::shared_ptr<IModelDoc2> Model;
  std::shared_ptr<ISelectionMgr> Selection;
  int Count = 0;
  if (!GetActiveSelection(*this, swDocASSEMBLY, "No Parts are selected", Model, Selection, Count))
    return;
  // Every selected component is read before any tag goes: one that cannot be read ends the
  // command with nothing deleted.
  std::vector<std::pair<std::shared_ptr<IComponent2>, std::string>> Selected;
  for (int i = 1; i <= Count; ++i)
  {
    if (Selection->GetSelectedObjectType3(i, 0) != swSelCOMPONENTS)
      continue;
    const auto Object = Selection->GetSelectedObject6(i, 0);
    if (!Object)
    {
      ShowInformationBox("Failed to get Selected Object");
      continue;
    }
    try
    {
      const auto Component = std::dynamic_pointer_cast<IComponent2>(Object);
      if (!Component)
        throw Exception("Invalid class typecast");
      Selected.emplace_back(Component, Component->Name2());
    }
    catch (const std::exception&)
    {
      ShowInformationBox("Failed to get a selected Part - Try selecting the Part in the Feature "
                         "Manager ");
      return;
    }
  }
  TComponentTagMap Tags;
  GetComponentTagMap(Model, Tags);
  std::vector<std::shared_ptr<IComponent2>> Cleared;
  for (const auto& [Component, Name] : Selected)
  {
    if (DeleteComponentTag(Model, Component, Tags))
      Cleared.push_back(Component);
    else
      ShowDeleteFailed(Name);
  }
  for (const auto& Component : Cleared)
  {
    std::string Name;
    RestoreComponentName(Model, Component, Name);
  }
}

void TPcbToolsFunctions::RunClearAttributesFromAllParts()
{
  std::shared_ptr<IModelDoc2> Model;
  if (!GetActiveDocOfType(Model, swDocASSEMBLY))
    return;
  TBusyCursorScope Busy;
  TSwInterfaceList Tags;
  GetModelAttributes(Model, Tags);
  if (!Tags.empty() && MessageDlg("Attributes will be removed from All Parts\n\rDo you want to "
                                  "continue?",
                                  mtInformation, mbYesNo, 0) != mrYes)
    return;
  if (const auto Board = FindBoardOutlinePartAttribute(Model); Board && !Board->Delete(true))
    ShowMessage("Failed to delete Attribute for " + Board->GetName());
  Tags.clear();
  GetModelAttributes(Model, Tags);
  for (const auto& Entry : Tags)
  {
    const auto Tag = std::dynamic_pointer_cast<IAttribute>(Entry);
    const auto Owner = Tag ? std::dynamic_pointer_cast<IComponent2>(Tag->GetEntity()) : nullptr;
    if (!Owner)
      continue;
    const std::string Designator = GetAttributeParameterValue(Tag, "SwDesignator");
    if (Tag->Delete(true))
    {
      std::string Name;
      RestoreComponentName(Model, Owner, Name);
    }
    else
      ShowDeleteFailed(Designator);
  }
}

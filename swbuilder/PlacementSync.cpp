// Placement synchronisation between the PCB and its product assembly: the assembly's placement
// list read from the component tags, the comparison of the two lists, the difference report, the
// PCB moved to match the assembly, the part heights copied into the PCB, and the components named
// in the assembly's feature tree.
#include "board3d/Board3dNumbers.h"
#include "geometry/PlacementPairing.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/ComponentBodies.h"
#include "pcbaccess/HostCoords.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"
#include "swlayer/BuiltHeights.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

/// The indexes of the assembly's records in the order of the PCB the model was built from, as the
/// build recorded each component's place; records without a place (a model built before, a part
/// added by hand) follow in the assembly's order.
std::vector<int> InPcbOrder(const TSwPartPlacementObjectList& aList)
{
  std::vector<int> Order(static_cast<size_t>(aList.Count()));
  std::vector<int64_t> Place(Order.size(), INT64_MAX);
  for (int k = 0; k < aList.Count(); ++k)
  {
    Order[static_cast<size_t>(k)] = k;
    if (const auto Record = aList.GetPartRecordAs<TSwPartPlacementObject>(k);
        Record && Record->fBuilt.Recorded && Record->fBuilt.Order >= 0)
      Place[static_cast<size_t>(k)] = Record->fBuilt.Order;
  }
  std::stable_sort(Order.begin(), Order.end(),
                   [&Place](int aA, int aB)
                   { return Place[static_cast<size_t>(aA)] < Place[static_cast<size_t>(aB)]; });
  return Order;
}

/// A record's tag when it is one of the link's definition (any tag without a definition to
/// compare with).
std::shared_ptr<IAttribute> TagOfRecord(const TSwPartPlacementObject& aRecord,
                                        const std::shared_ptr<IAttributeDef>& aDef)
{
  const auto& Tag = aRecord.fAttribute;
  if (!Tag || !aDef)
    return Tag;
  const auto Def = Tag->GetDefinition();
  return Def && SameText(Def->GetName(), aDef->GetName()) ? Tag : nullptr;
}

/// The height each record's part was built to: its own, but an automatic part is made once for
/// all records of its part file, to the height of the first of them.
std::vector<double> HeightsPartsWereBuiltTo(const TIdfPartPlacementObjectList& aList)
{
  std::vector<double> Heights(static_cast<size_t>(aList.Count()));
  std::unordered_map<std::string, double> FirstOfPart;
  for (int i = 0; i < aList.Count(); ++i)
  {
    const auto& Record = *aList.GetPartRecord(i);
    Heights[static_cast<size_t>(i)] =
        Record.FAutoPart
            ? FirstOfPart.try_emplace(UpperCase(Record.FActualPart), Record.FHeight).first->second
            : Record.FHeight;
  }
  return Heights;
}

/// Whether the model changed a component's height (host units): its part is no longer as the
/// build recorded it, and holds a body whose height is not the PCB's (aPcbHeight, 0: none). A part
/// without a body tells no height. A model built before such records were kept is judged by the
/// figures its part may have been built to: the PCB's (the default for none) or aBuiltTo.
bool HeightChangedInModel(const TSwPartPlacementObject& aAssembled, double aPcbHeight,
                          double aBuiltTo, TPartHeightBoxes& aBoxes)
{
  if (!aAssembled.fHasBody || !(aAssembled.FHeight > 0))
    return false;
  const auto Same = [&aAssembled](double aHeight)
  { return std::fabs(aHeight - aAssembled.FHeight) <= cSameHeightReadBackToleranceInHostUnits; };
  if (aAssembled.fBuilt.Recorded)
    return !Same(aPcbHeight) && !aBoxes.AsBuilt(aAssembled.fBuilt, aAssembled.fSwComp,
                                                cSameHeightReadBackToleranceInHostUnits);
  return !Same(aPcbHeight == 0 ? cDefaultComponentHeightInHostUnits : aPcbHeight) &&
         !Same(aBuiltTo);
}

/// The inverse of the place of the board component of the product assembly (the owner of its
/// board tag), by which the parts' places are read against the board; empty when the board sits at
/// the assembly's origin, as a build puts it, or there is none.
std::shared_ptr<IMathTransform> BoardFrameOf(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  TSwInterfaceList Attributes;
  GetModelAttributes(aAssembly, Attributes);
  for (const auto& Entry : Attributes)
  {
    const auto Attribute = std::dynamic_pointer_cast<IAttribute>(Entry);
    if (!Attribute || !SameText(Attribute->GetName(), "SwBoardOutlinePartAttribute"))
      continue;
    const auto Board = std::dynamic_pointer_cast<IComponent2>(Attribute->GetEntity());
    const auto Place = Board ? Board->Transform2() : nullptr;
    if (!Place)
      return nullptr;
    const TSwDoubles Values = Place->ArrayData();
    static const TSwDoubles cIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    bool AtOrigin = Values.size() >= cIdentity.size();
    for (size_t k = 0; AtOrigin && k < cIdentity.size(); ++k)
      AtOrigin = std::fabs(Values[k] - cIdentity[k]) <= cPlacementToleranceInMetres;
    return AtOrigin ? nullptr : Place->Inverse();
  }
  return nullptr;
}

/// Draws on each component a new PCB made, for a record that asks for a body but no height (its
/// outline's body height, FHeight 0), that body, standing as the record's outline does. The
/// components were made one for each record to place, in the records' order; each is checked
/// against its record's place.
void DrawBodiesWithoutHeight(const std::shared_ptr<IPCB_Board>& aBoard,
                             const TPartPlacementObjectList& aList)
{
  TInterfaceList Components;
  GetBoardObjects(aBoard, Components, TObjectSet{eComponentObject}, TV6_LayerSet::AllLayers());
  int Next = 0;
  for (int i = 0; i < aList.Count() && Next < Components.Count(); ++i)
  {
    const auto& Record = *aList.GetPartRecord(i);
    if (Record.FUpdateAction != Placement::uaPLACE)
      continue;
    const auto Component = Components.ItemAs<IPCB_Component>(Next++);
    const TBoardOutlineObjectList& Outline = *Record.FOutlineList();
    if (!Component || Record.FHeight > 0 || !(Outline.BodyHeight > 0) || Outline.Count() == 0 ||
        Component->GetState_XLocation() != ToHostCoord(Record.FX) ||
        Component->GetState_YLocation() != ToHostCoord(Record.FY))
      continue;
    TBoardOutlineObjectList Body;
    Body.AddFromList(Outline);
    Body.RotateAroundPoint(Record.FRotation, 0, 0);
    Body.AddOffsetToList(Record.FX, Record.FY);
    Body.BodyHeight = Outline.BodyHeight;
    Body.offset = Outline.offset;
    AddExtrudedBodyToComponent(Component, Body);
  }
}

} // namespace

void TToSw::ReportPlacementRow(int aIndex, const std::string& aText)
{
  const auto& Record = *FPartPlacementList->GetPartRecord(aIndex);
  const std::string Text = Record.FDes + " " + aText;
  try
  {
    const auto PcbRecord = FPartPlacementList->GetPcbRecord(aIndex);
    if (PcbRecord && PcbRecord->fComp)
      fMessagePanelMgr->AddWithPcbObjectZoom("Report", "", Text, 12, PcbRecord->fComp, -1);
    else
      fMessagePanelMgr->AddEntry("Report", "", 3, Text);
  }
  catch (const std::exception& E)
  {
    fMessagePanelMgr->AddEntry("Error", "", 4, Text + " Failed " + E.what());
  }
}

void TToSw::ReportUntoldComponents(const std::vector<int>& aPairOf)
{
  // Designator -> number of its untold records and the first of them, in the PCB list's order.
  std::unordered_map<std::string_view, std::pair<int, int>> Untold;
  std::vector<std::string_view> Order;
  for (size_t i = 0; i < aPairOf.size(); ++i)
    if (aPairOf[i] == Placement::cUntold)
    {
      const std::string& Des = FPartPlacementList->GetPartRecord(static_cast<int>(i))->FDes;
      auto [It, IsNew] = Untold.try_emplace(Des, 0, static_cast<int>(i));
      ++It->second.first;
      if (IsNew)
        Order.push_back(Des);
    }
  for (const std::string_view Des : Order)
  {
    const auto [Count, First] = Untold[Des];
    const std::string Text = std::string(Des) + " : " + IntToStr(Count) +
                             " components of this designator that the model does not tell "
                             "apart; left as they are";
    const auto PcbRecord = FPartPlacementList->GetPcbRecord(First);
    if (PcbRecord && PcbRecord->fComp)
      fMessagePanelMgr->AddWithPcbObjectZoom("Report", "", Text, 12, PcbRecord->fComp, -1);
    else
      fMessagePanelMgr->AddEntry("Report", "", 3, Text);
  }
}

void TToSw::ReportUntoldComponents()
{
  std::vector<int> PairOf(static_cast<size_t>(FPartPlacementList->Count()));
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
    PairOf[static_cast<size_t>(i)] = FPartPlacementList->PairedIndex(i);
  ReportUntoldComponents(PairOf);
}

void TToSw::GetAssemblyPlaceList(TAssemblyBoxes aBoxes)
{
  fStartTime = Now();
  // The designators of the PCB's list, for a list whose boxes are only those of the components
  // missing on the PCB (the only ones the update draws from them).
  std::unordered_set<std::string_view> OnPcb;
  if (aBoxes == abOffPcb && FPartPlacementList)
  {
    OnPcb.reserve(static_cast<size_t>(FPartPlacementList->Count()));
    for (int i = 0; i < FPartPlacementList->Count(); ++i)
      if (const auto& Record = FPartPlacementList->GetPartRecord(i))
        OnPcb.insert(Record->FDes.Str());
  }
  const auto BoxFor = [aBoxes, &OnPcb](const std::string& aDes)
  { return aBoxes == abAll || (aBoxes == abOffPcb && OnPcb.count(aDes) == 0); };
  std::shared_ptr<IModelDoc2> Assembly = FSyncAssembly;
  if (!Assembly)
    GetAssemblyDoc(false, Assembly);
  if (Assembly)
  {
    const auto Features = Assembly->FeatureManager();
    EnableFeatureTreeUpdate(Assembly, Features, true);
    const TScopeExit TreeBackOn([&] { EnableFeatureTreeUpdate(Assembly, Features, false); });
    // A board moved in the product assembly with its parts moves nothing on it; the board moved
    // alone moves every part against it.
    AddAssemblyPlaceRecords(Assembly, nullptr, BoxFor, BoardFrameOf(Assembly));
  }
  fEndTime = Now();
  AddElapsedTimeToStatusReport("Assembly Placelist");
}

void TToSw::AddAssemblyPlaceRecords(const std::shared_ptr<IModelDoc2>& aAssembly,
                                    const std::shared_ptr<IMathTransform>& aParent,
                                    const std::function<bool(const std::string&)>& aBoxFor,
                                    const std::shared_ptr<IMathTransform>& aBoardFrame)
{
  TSwInterfaceList Attributes;
  GetAttributesExceptBoardOutlinePart(aAssembly, Attributes);
  for (size_t i = 0; i < Attributes.size(); ++i)
  {
    const auto Attribute = std::dynamic_pointer_cast<IAttribute>(Attributes[i]);
    if (!Attribute)
    {
      FErrorReportList->Add("Failed to get attribute while building Place List, Index : " +
                            IntToStr(static_cast<int>(i)));
      continue;
    }
    // A rigid-flex model keeps the components in the assemblies of the board regions, each with
    // its own board: the region is walked into (its components are placed in the product through
    // the region's place), a board is no component.
    const auto Owner = std::dynamic_pointer_cast<IComponent2>(Attribute->GetEntity());
    switch (TaggedComponentRole(FAttDef, Owner))
    {
    case TTaggedComponentRole::tcBoard:
      continue;
    case TTaggedComponentRole::tcRegion:
    {
      auto Place = Owner->Transform2();
      if (const auto& Holder = aParent ? aParent : aBoardFrame; Place && Holder)
        Place = Place->Multiply(Holder);
      if (const auto Region = Owner->GetModelDoc())
        AddAssemblyPlaceRecords(Region, Place, aBoxFor);
      continue;
    }
    default:
      break;
    }
    auto Record = TIdfPartPlacementObject::CreateEmpty<TSwPartPlacementObject>();
    Record->FTop = true;
    Record->fParentTransform = aParent;
    Record->fBoardFrame = aBoardFrame;
    Record->fOwnerAssembly = aAssembly;
    if (!AssignSwPlacementFromAttribute(*Record, Attribute, FOrientationIsFront,
                                        aParent ? 0.0 : FBoardThickness, aBoxFor))
      continue;
    if (aParent)
    {
      // A region's board and copper are its own: the height is measured from where the part
      // stands (its Z), above it on top, below it underneath.
      Record->FHeight -= std::fabs(Record->FZ);
      if (Record->FOutlineList())
        Record->FOutlineList()->BodyHeight = Record->FHeight;
    }
    // The builder stands the parts on the copper (FCopperThickness above the board's face),
    // and the placement measures from the face: the copper is not part of a part's height. A
    // part placed through its "Ecad" system stands at its model's own raise above the face, not
    // on the copper: its top above the face is its height.
    else if (!Record->fThroughEcad && Record->FHeight > FCopperThickness)
      Record->FHeight -= FCopperThickness;
    fSwPartPlacementList->Add(Record);
  }
}

void TToSw::LoadPlaceListsForCompare(TAssemblyBoxes aBoxes)
{
  // The update (abOffPcb) reads no outline of the PCB's records: moves and footprint changes draw
  // nothing, and a component missing on the PCB is drawn from the assembly's box.
  fAutoPartOutlinesUnread = aBoxes == abOffPcb;
  const TScopeExit Outlines([this] { fAutoPartOutlinesUnread = false; });
  CreatePartPlacementListFromPcbExt();
  GetAssemblyPlaceList(aBoxes);
  FStatusReportList->Add("Part Counts: Assembly > " + IntToStr(fSwPartPlacementList->Count()) +
                         " | " + "PCB > " + IntToStr(FPartPlacementList->Count()));
}

void TToSw::ReleaseAssemblyPlaceList()
{
  fSwPartPlacementList = std::make_shared<TSwPartPlacementObjectList>();
}

void TToSw::ShowAssemblyPlacementDiffs()
{
  // Only the differences are listed: no component is made from an assembly record, and the
  // report reads the PCB's list alone.
  LoadPlaceListsForCompare(abNone);
  FPartPlacementList->ComparePlacementListsForVedidi(
      *fSwPartPlacementList, cPlacementToleranceInMetres, false, !FExportAllComponents);
  ReleaseAssemblyPlaceList();
  ReportPlacementDifferences();
  ReportUntoldComponents();
}

void TToSw::UpdatePcbPlacementFromAssembly()
{
  // A component on both sides is moved or given another footprint, never drawn: only the
  // assembly's records missing on the PCB need their boxes (a moved record takes an empty
  // outline, which nothing after the comparison reads).
  LoadPlaceListsForCompare(abOffPcb);
  if (StopCheck())
    return;
  bool Differ = true;
  if (fNewPcbRequest)
    PlaceEveryAssemblyComponent();
  else
  {
    Differ = FPartPlacementList->ComparePlacementListsForVedidi(
        *fSwPartPlacementList, cPlacementToleranceInMetres, true, !FExportAllComponents);
    ReportUntoldComponents();
  }
  if (!Differ)
  {
    FStatusReportList->Add("No placement differences between Assembly and PCB");
    return;
  }
  // The PCB's records now hold what they take from the assembly's (outline elements shared):
  // with the assembly's list gone they are scaled to host units in place, not copied.
  ReleaseAssemblyPlaceList();
  CheckListUnits("FPartPlacementList", FPartPlacementList->fUnits, suSolidWorksUnits);
  const double ToHost = 1 / FSwFactor;
  FPartPlacementList->ApplyFactor(ToHost);
  FPartPlacementList->ApplyScaleFactorToBodyOutlines(ToHost);
  FPartPlacementList->ApplyScaleFactorToOutlines(ToHost);
  FPartPlacementList->fUnits = suVedidiPcbUnits;
  ApplyUpdatePlacementFromAssembly();
  if (fNewPcbRequest)
    DrawBodiesWithoutHeight(FBoard, *FPartPlacementList);
}

void TToSw::PlaceEveryAssemblyComponent()
{
  // A part still as built gives its component the height the PCB it was built from gave it (none
  // included); a part changed in the model, its own height; a part without a body, none.
  TPartHeightBoxes Boxes(FSwFactor, FOrientationIsFront);
  for (const int k : InPcbOrder(*fSwPartPlacementList))
  {
    const auto& Assembled = *fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(k);
    const int n = FPartPlacementList->AddFromRecord(Assembled);
    if (n < 0)
      continue;
    auto& Made = *FPartPlacementList->GetPartRecord(n);
    // Only a body the part stood on as built is drawn without a height (DrawBodiesWithoutHeight).
    auto& Outline = *Made.FOutlineList();
    Outline.BodyHeight = 0;
    if (Boxes.AsBuilt(Assembled.fBuilt, Assembled.fSwComp, cSameHeightReadBackToleranceInHostUnits))
    {
      const auto& Built = Assembled.fBuilt;
      Made.FHeight = double(Built.PcbHeight) * FSwFactor;
      // A component without a height whose part stood on its body: the new PCB draws that body,
      // so that the next build makes the part as high again, and the component keeps no height.
      if (Built.PcbHeight == 0 && Built.Part.HasBody && Built.Part.High > Built.Part.Low)
      {
        Outline.offset = double(Built.Part.Low) * FSwFactor;
        Outline.BodyHeight = double(Built.Part.High - Built.Part.Low) * FSwFactor;
      }
    }
    else
      Made.FHeight = Assembled.fHasBody ? Assembled.FHeight : 0;
    Made.FUpdateAction = Placement::uaPLACE;
  }
}

void TToSw::UpdateAssemblyPlacementFromPcb(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  TComponentDeletions Deletions;
  TPartPlacementObjectList Insertions;
  // The assembly's components are moved, replaced or deleted, never drawn on the PCB: no boxes.
  LoadPlaceListsForCompare(abNone);
  FStatusReportList->Add("PCB and Sw Placelists Populated");
  bool Differ = FPartPlacementList->ComparePlacementListsForVedidi(
      *fSwPartPlacementList, cPlacementToleranceInMetres, false, !FExportAllComponents);
  ReportUntoldComponents();
  if (MarkBottomPartsForMove())
    Differ = true;
  if (FPdmSupport && FDoCopyPartsForPdmSupport)
    CopyPartsForPdmSupport();
  FStatusReportList->Add("PCB and Sw Placelists Compared");

  if (!Differ)
    FStatusReportList->Add("No placement differences between Assembly and PCB");
  else
    ApplyAssemblyUpdateActions(Insertions, Deletions);
  if (Insertions.Count() > 0)
    InsertPartsIntoAssembly(aAssembly, Insertions);
  if (!Deletions.empty())
    DeleteAssemblyComponents(Deletions);
  CheckAssemblyMoves(aAssembly);
}

bool TToSw::MarkBottomPartsForMove()
{
  // A build places bottom parts at -(board + copper thickness): when the first bottom part of the
  // assembly is elsewhere, the board's thickness changed and every bottom part moves. Records
  // already due to be inserted, deleted or changed keep their action.
  // A part placed through its "Ecad" system and a part of a board region stand at heights of
  // their own: the first other bottom part tells.
  const TSwPartPlacementObject* FirstBottom = nullptr;
  for (int j = 0; j < fSwPartPlacementList->Count() && !FirstBottom; ++j)
    if (const auto Record = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(j);
        Record && !Record->FTop && !Record->fThroughEcad && !Record->fParentTransform)
      FirstBottom = Record.get();
  if (FirstBottom && std::fabs(std::fabs(FirstBottom->FZ) - (FBoardThickness + FCopperThickness)) >
                         cPlacementToleranceInMetres)
  {
    for (int i = 0; i < FPartPlacementList->Count(); ++i)
      if (auto& Record = *FPartPlacementList->GetPartRecord(i);
          !Record.FTop && Record.FUpdateAction == Placement::uaNONE &&
          FPartPlacementList->PairedIndex(i) != Placement::cUntold)
        Record.FUpdateAction = Placement::uaMOVE;
    return true;
  }
  return false;
}

std::shared_ptr<IMathTransform>
TToSw::ComponentTransformFor(const TSwPartPlacementObject& aAssembled, const TSwDoubles& aTransform)
{
  const auto Math = FSwApp ? FSwApp->IGetMathUtility() : nullptr;
  auto Result = Math && !aTransform.empty() ? Math->CreateTransform(aTransform) : nullptr;
  if (Result && aAssembled.fParentTransform)
    if (const auto FromProduct = aAssembled.fParentTransform->Inverse())
      Result = Result->Multiply(FromProduct);
  // A place against the board, put back into the product assembly where the board stands.
  if (Result && !aAssembled.fParentTransform && aAssembled.fBoardFrame)
    if (const auto ToProduct = aAssembled.fBoardFrame->Inverse())
      Result = Result->Multiply(ToProduct);
  if (Result && aAssembled.fThroughEcad)
    if (const auto Ecad = EcadTransformOf(aAssembled.fSwComp))
      Result = Result->Multiply(Ecad);
  return Result;
}

double TToSw::MoveHeightOf(const TIdfPartPlacementObject& aRecord,
                           const TSwPartPlacementObject& aAssembled) const
{
  if (aAssembled.fThroughEcad)
    return aRecord.Extra().FZOffset;
  if (aAssembled.fParentTransform && aAssembled.FTop == aRecord.FTop)
    return aRecord.FTop ? aAssembled.FZ : -aAssembled.FZ - FBoardThickness;
  return FCopperThickness;
}

void TToSw::ApplyAssemblyUpdateActions(TPartPlacementObjectList& aInsertions,
                                       TComponentDeletions& aDeletions)
{
  // The assembly record the comparison paired with PCB record i: its own component, also where
  // designators repeat.
  auto AssembledOf = [&](int i)
  {
    const int j = FPartPlacementList->PairedIndex(i);
    return j < 0 ? nullptr : fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(j);
  };
  BeginProgress("Applying Changes to Assembly", FPartPlacementList->Count());
  const TScopeExit End([] { EndProgress(); });
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto& Record = *FPartPlacementList->GetPartRecord(i);
    switch (Record.FUpdateAction)
    {
    case Placement::uaMOVE:
      if (const auto Assembled = AssembledOf(i); Assembled && Assembled->fSwComp)
      {
        const auto Current = Assembled->fSwComp->Transform2();
        TSwDoubles Transform = Current ? Current->ArrayData() : TSwDoubles{};
        CalcComponentTransform(Record.FTop, Transform, Record.FX, Record.FY,
                               MoveHeightOf(Record, *Assembled), Record.FRotation);
        if (const auto Placed = ComponentTransformFor(*Assembled, Transform))
          Assembled->fSwComp->SetTransform2(Placed);
        ReportPlacementRow(i, " Moved ");
      }
      break;
    case Placement::uaPLACE:
      // A rigid-flex model holds its components in the assemblies of the board regions, which
      // a build makes from the regions' shapes: a new component is not put beside them.
      if (fIsRigidFlexPcb)
      {
        FErrorReportList->Add(Record.FDes +
                              " not added to Assembly : the components of a rigid-flex model "
                              "stand in its board regions' assemblies, made by a build");
        break;
      }
      // The same record: placement lists do not own their records.
      aInsertions.Add(FPartPlacementList->GetPartRecord(i));
      ReportPlacementRow(i, "added to Assembly");
      break;
    case Placement::uaDELETE:
      if (const auto Assembled = AssembledOf(i); Assembled && Assembled->fSwComp)
      {
        auto Group = std::find_if(aDeletions.begin(), aDeletions.end(),
                                  [&](const auto& aGroup)
                                  { return aGroup.first == Assembled->fOwnerAssembly; });
        if (Group == aDeletions.end())
          Group =
              aDeletions.emplace(aDeletions.end(), Assembled->fOwnerAssembly, TSwInterfaceList{});
        Group->second.push_back(Assembled->fSwComp);
      }
      ReportPlacementRow(i, "not in PCB");
      break;
    case Placement::uaCHANGE:
      ChangeAssemblyFootprint(i, AssembledOf(i));
      break;
    default:
      break;
    }
  }
}

void TToSw::ChangeAssemblyFootprint(int aIndex,
                                    const std::shared_ptr<TSwPartPlacementObject>& aAssembled)
{
  const auto& Record = *FPartPlacementList->GetPartRecord(aIndex);
  const auto PcbRecord = FPartPlacementList->GetPcbRecord(aIndex);
  const auto Component = PcbRecord ? PcbRecord->fComp : nullptr;
  if (!aAssembled)
  {
    try
    {
      if (Component)
        fMessagePanelMgr->AddWithPcbObjectZoom("Error", "", "Failed to change : " + Record.FDes, 4,
                                               Component, -1);
      else
        fMessagePanelMgr->AddEntry("Error", "", 4, "Failed to change : " + Record.FDes);
    }
    catch (const std::exception& E)
    {
      fMessagePanelMgr->AddEntry("Error", "", 4,
                                 Record.FDes + " " + " Change Footprint failed" + E.what());
    }
    return;
  }
  if (!aAssembled->fSwComp || !FileExists(Record.FActualPart) ||
      aAssembled->fSwComp->ReplaceReferencedFile(Record.FActualPart) == -1)
    return;
  const auto Tag = TagOfRecord(*aAssembled, FAttDef);
  if (!Tag || !SetAttributeParameterValue(Tag, "SwFootprint", Record.fFootprint))
    return;
  // The component's part is now the one built for the PCB's component.
  if (Component)
  {
    TPartHeightBoxes Boxes(FSwFactor, FOrientationIsFront);
    RecordBuiltHeight(Tag, aAssembled->fSwComp, Component->GetState_Height(),
                      aAssembled->fBuilt.Order, Boxes);
  }
  ReportPlacementRow(aIndex, " Footprint Changed ");
}

void TToSw::InsertPartsIntoAssembly(const std::shared_ptr<IModelDoc2>& aAssembly,
                                    TPartPlacementObjectList& aInsertions)
{
  // The placement lists what it places in the assembly list and aligns the coordinate systems
  // of those; the assembly's own records are kept apart meanwhile and the placed ones join them
  // for the move check.
  const auto Assembled = fSwPartPlacementList;
  fSwPartPlacementList = std::make_shared<TSwPartPlacementObjectList>();
  {
    const TScopeExit Rejoin(
        [this, &Assembled]
        {
          for (int j = 0; j < fSwPartPlacementList->Count(); ++j)
            Assembled->Add(fSwPartPlacementList->GetPartRecord(j));
          fSwPartPlacementList = Assembled;
        });
    PlacePartsOneByOne(aAssembly, true, aInsertions);
  }
  if (FPdmSupport)
  {
    FStatusReportList->Add("Adding Deslist Parameters");
    LoadParametersIntoSwParts(false);
  }
}

void TToSw::DeleteAssemblyComponents(const TComponentDeletions& aDeletions)
{
  // Each assembly deletes its own components (a region's, in a rigid-flex model); the list holds
  // components only, never a board or a region.
  size_t Deleted = 0;
  bool Failed = false;
  for (const auto& [Assembly, Components] : aDeletions)
    if (DeleteComponents(Assembly, Components))
      Deleted += Components.size();
    else
      Failed = true;
  if (!Failed)
    FStatusReportList->Add("Part deletion succeeded : " + IntToStr(static_cast<int>(Deleted)));
  else
    FErrorReportList->Add("Failed to delete parts");
}

void TToSw::CheckAssemblyMoves(const std::shared_ptr<IModelDoc2>&)
{
  TSwPartPlacementObject Scratch;
  bool AllPassed = true;
  BeginProgress("Checking ", FPartPlacementList->Count());
  const TScopeExit End([] { EndProgress(); });
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto& Record = *FPartPlacementList->GetPartRecord(i);
    if (Record.FUpdateAction != Placement::uaMOVE)
      continue;
    const int j = FPartPlacementList->PairedIndex(i);
    const auto Assembled =
        j < 0 ? nullptr : fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(j);
    const auto Tag = Assembled && Assembled->fSwComp ? TagOfRecord(*Assembled, FAttDef) : nullptr;
    if (!Tag)
      continue;
    Scratch.fParentTransform = Assembled->fParentTransform;
    Scratch.fBoardFrame = Assembled->fBoardFrame;
    // The scratch record is filled anew for every component: its outline starts empty.
    if (Scratch.FOutlineList())
      Scratch.FOutlineList()->ClearList();
    if (!AssignSwPlacementFromAttribute(Scratch, Tag, FOrientationIsFront, FBoardThickness))
      continue;
    if (!FPartPlacementList->CompareObjects(i, Scratch, cPlacementToleranceInMetres))
    {
      AllPassed = false;
      ReportPlacementRow(i, "incorrect move");
    }
  }
  if (AllPassed)
    FStatusReportList->Add("Placement check passed");
}

void TToSw::UpdateAdComponentHeightsFromSwPartHeights()
{
  const TDateTime Start = Now();
  // The closing of the request, also when the start fails: the elapsed time, the session ended
  // (preference and command state restored) and the reports shown.
  const TScopeExit Close(
      [this, Start]
      {
        fStartTime = Start;
        fEndTime = Now();
        AddElapsedTimeToStatusReport("Update Time");
        EndSwSession();
        DisplayReportsInMessagePanel(FProductName);
      });
  if (!InitialiseSettings(true) || !PrepareFor3dExport())
    return;
  // Without the assembly there are no heights to take: say so, as the synchronisation does,
  // rather than rewrite every component with the list's own heights.
  std::shared_ptr<IModelDoc2> Assembly = FSyncAssembly;
  if (!Assembly)
    GetAssemblyDoc(false, Assembly);
  if (!Assembly)
  {
    FErrorReportList->Add("Failed to get Assembly document for Synching components");
    NotDone("Failed to get Assembly document for Synching components");
    return;
  }
  FSyncAssembly = Assembly;
  const TScopeExit Release([this] { FSyncAssembly = nullptr; });
  LoadPlaceListsForCompare();
  const double ToHost = 1 / FSwFactor;
  FPartPlacementList->ApplyFactor(ToHost);
  fSwPartPlacementList->ApplyFactor(ToHost);
  // Each component takes the height of its own part, also where designators repeat.
  const auto Pairs = Placement::PairPlacementRecords(*FPartPlacementList, *fSwPartPlacementList);
  ReportUntoldComponents(Pairs.AssemblyOf);
  const std::vector<double> BuiltTo = HeightsPartsWereBuiltTo(*FPartPlacementList);
  // Only components the assembly holds take a height, and only those whose height the model
  // changed are written: an unchanged model leaves the board unmodified, components without a
  // height included.
  TPartHeightBoxes Boxes(FSwFactor, FOrientationIsFront);
  std::vector<int> Changed;
  int Held = 0;
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    auto& Record = *FPartPlacementList->GetPartRecord(i);
    const int j = Pairs.AssemblyOf[static_cast<size_t>(i)];
    if (j < 0)
      continue;
    ++Held;
    const auto& Assembled = *fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(j);
    Record.FHeight = Assembled.FHeight;
    const auto PcbRecord = FPartPlacementList->GetPcbRecord(i);
    if (PcbRecord && PcbRecord->fComp &&
        HeightChangedInModel(Assembled, double(PcbRecord->fComp->GetState_Height()),
                             BuiltTo[static_cast<size_t>(i)], Boxes))
      Changed.push_back(i);
  }
  if (!Changed.empty())
  {
    UpdateComponentHeightsFromPlaceList(Changed);
    FStatusReportList->Add("Heights updated : " + IntToStr(static_cast<int>(Changed.size())));
  }
  FStatusReportList->Add("Heights : " + IntToStr(Held - static_cast<int>(Changed.size())) +
                         " unchanged");
}

void TToSw::UpdateFeatureMgrPartDisplay()
{
  // The session is ended and the reports shown however the request ends.
  const TScopeExit Close(
      [this]
      {
        FSyncAssembly = nullptr;
        EndSwSession();
        DisplayReportsInMessagePanel(FProductName);
      });
  if (!InitialiseSettings(true))
    return;
  const auto Active = FSwApp->IActiveDoc2();
  if (!Active)
    return;
  if (Active->GetType() != swDocASSEMBLY)
  {
    const std::string Path = Active->GetPathName();
    FErrorReportList->Add((Path.empty() ? Active->GetTitle() : ExtractFileName(Path)) +
                          " is not an Assembly");
    return;
  }
  const auto Features = Active->FeatureManager();
  EnableFeatureTreeUpdate(Active, Features, true);
  const TScopeExit TreeBackOn([&] { EnableFeatureTreeUpdate(Active, Features, false); });
  const int DisplayIndex = FReg ? FReg->GetIntegerFromRegistryExt("FeatureTreeDisplayIndex", 2) : 2;
  // The components to name are those of the active assembly.
  FSyncAssembly = Active;
  GetAssemblyPlaceList();
  BeginProgress("Updating Feature manager", fSwPartPlacementList->Count());
  const TScopeExit End([] { EndProgress(); });
  for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto Record = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
    const auto Component = Record ? Record->fSwComp : nullptr;
    if (!Component || !SelectEntity(Component))
      continue;
    switch (DisplayIndex)
    {
    case ftDes:
      if (Component->Name2() != Record->FDes)
        Component->SetName2(Record->FDes);
      break;
    case ftFootprint:
      if (Component->Name2() != Record->fFootprint)
        Component->SetName2(Record->fFootprint);
      break;
    case ftPart:
      if (const std::string Name = ChangeFileExt(ExtractFileName(Record->FPartName), "");
          !Name.empty())
        Component->SetName2(Name);
      break;
    default:
      break;
    }
  }
}

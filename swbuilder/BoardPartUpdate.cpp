// Updating an existing board model from the PCB: the board document an update works on, and the
// board part's outline, cut-outs and holes.
#include "geometry/GeometryNumbers.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/LayerTracks.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/cad/SwTypes.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/DirectAdding.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/UpdateFeatureTags.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwModelUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace FeatureUpdate;

// ---- the board part to update

namespace
{

/// The caption by which the update dialog offers an action (the text of its "not supported" line);
/// empty for the actions an update performs.
std::string UnsupportedActionCaption(TUpdateAction aAction)
{
  switch (aAction)
  {
  case uaROUTEOULINE:
    return "Routing Outline";
  case uaKEEPOUTS:
    return "Keepouts";
  case uaHEIGHTRULES:
    return "Height Rules";
  case uaOUTLINETOPPADS:
    return "Top Pads";
  case uaOUTLINEBOTTOMPADS:
    return "Bottom Pads";
  case uaOUTLINEVIAS:
    return "Via Pads";
  case uaOUTLINETOPTRACKS:
    return "Top Tracks";
  case uaOUTLINEBOTTOMTRACKS:
    return "Bottom Tracks";
  case uaOUTLINETOPPOLYGONS:
    return "Top Polygons";
  case uaOUTLINEBOTTOMPOLYGONS:
    return "Bottom Polygons";
  case uaOUTLINETOPPLANES:
    return "Top Planes";
  case uaOUTLINEBOTTOMPLANES:
    return "Bottom Planes";
  case uaANYPCBFEATURE:
    return "PCB Features";
  case uaOUTLINETOPSILKSCREEN:
    return "Top Silk Screen";
  case uaOUTLINEBOTTOMSILKSCREEN:
    return "Bottom Silk Screen";
  case uaOUTLINETOPSILKTEXT:
    return "Top Silk Screen Text";
  case uaOUTLINEBOTTOMSILKTEXT:
    return "Bottom Silk Screen Text";
  default:
    return "";
  }
}

/// The text a hole cut's tag contains, by hole action; empty for other actions.
std::string HoleCutTagOf(TUpdateAction aAction)
{
  switch (aAction)
  {
  case uaPLATEDHOLES:
    return "SwPthPinHoleCutAttribute";
  case uaNONPLATEDHOLES:
    return "SwNpthPinHoleCutAttribute";
  case uaPLATEDMTGHOLES:
    return "SwPthMhCutAttribute";
  case uaNONPLATEDMTGHOLES:
    return "SwNpthMhCutAttribute";
  case uaVIAHOLES:
    return "SwViaHoleCutAttribute";
  default:
    return "";
  }
}

/// The caption of the update dialog's box of a hole action.
std::string HoleBoxCaptionOf(TUpdateAction aAction)
{
  switch (aAction)
  {
  case uaPLATEDHOLES:
    return "Plated";
  case uaNONPLATEDHOLES:
    return "Non-Plated";
  case uaPLATEDMTGHOLES:
    return "Plated Mounting";
  case uaNONPLATEDMTGHOLES:
    return "Non-Plated Mounting";
  default:
    return "Vias";
  }
}

/// The tag of the builder's via-hole cut, which the tag text of a hand-tagged one does not match.
const char* const cBuiltViaHoleCutTag = "SwPthViaHoleCutAttribute";

} // namespace

std::shared_ptr<IModelDoc2> TToSw::SetUpForUpdate()
{
  // A rigid-flex model's board is one part per board region, which the PCB's one board outline,
  // holes and copper do not update: nothing is touched, and the request fails with the reason, as
  // the read-back of such a model does.
  if (fIsRigidFlexPcb)
  {
    fUpdateBoardNotReached = "Not updated : " + ExtractFileName(FPcbAssemblyFileName) +
                             " is a rigid-flex model, its board is one part per board region";
    FErrorReportList->Add(fUpdateBoardNotReached);
    return nullptr;
  }
  auto& Stack = *fMultiLayerObjectList;
  const bool PerRecord = FMultiLayerMode && Stack.Count() > 1;
  if (Stack.Count() > 0 && !PerRecord)
    Stack.SetUpForTopAndBottomMode();
  std::shared_ptr<IModelDoc2> Doc = FSwApp ? FSwApp->IActiveDoc2() : nullptr;
  // The board document this link worked on before (an update saves and closes it), else this
  // PCB's board document; reopened from its file when it is not open.
  std::string Wanted = FBoardDocumentPath;
  if (!Doc && Wanted.empty())
    Wanted = FindBoardSubAssemblyFile();
  if (Wanted.empty())
    Wanted = BoardDocumentNames().BoardDocument;
  if (!Doc)
    ActivateSwDoc(ExtractFileName(Wanted), Doc);
  if (!Doc && FileExists(Wanted))
  {
    StatusBar_SetText(1, "Opening");
    StatusBar_SetText(2, ExtractFileName(Wanted));
    SwOpenExt(Wanted, Doc);
  }
  // Board documents renamed in the model are reached through the product assembly by their tags,
  // as the read-back reaches them.
  if (!Doc && FileExists(FPcbAssemblyFileName))
    SwOpen(FPcbAssemblyFileName, swDocASSEMBLY, Doc);
  if (!Doc)
  {
    fUpdateBoardNotReached =
        std::string("Failed to activate the Board Outline Part") + " : " + Wanted;
    FErrorReportList->Add(fUpdateBoardNotReached);
    return nullptr;
  }
  FBoardDocumentPath = Doc->GetPathName();
  StatusBar_SetText(3, "Updating " + ExtractFileName(Doc->GetPathName()));
  const auto Board = GetBoardOutlinePartDocFromAttributes(Doc);
  auto Updated = Board ? Board : Doc;
  // A board built per stack-up record is updated through its sub-assembly, which reaches every
  // layer part: the document itself when it holds them, else the board component's.
  if (PerRecord && Doc->GetType() == swDocASSEMBLY)
  {
    if (IsBoardOfLayerParts(Doc))
      Updated = Doc;
    else if (IsBoardOfLayerParts(Board))
      Updated = Board;
  }
  if (!ModelOfThisPcbOrAccepted(Updated, "Nothing updated"))
    return nullptr;
  return Updated;
}

bool TToSw::IsBoardOfLayerParts(const std::shared_ptr<IModelDoc2>& aDoc)
{
  return aDoc && aDoc->GetType() == swDocASSEMBLY && GetPrimarySubPartDoc(aDoc) != nullptr;
}

std::shared_ptr<IModelDoc2> TToSw::BoardPartOfUpdate(const std::shared_ptr<IModelDoc2>& aDoc)
{
  if (!aDoc || aDoc->GetType() != swDocASSEMBLY || !HasBoardOutlinePart(FAttDef, aDoc))
    return aDoc;
  bool Panel = false;
  auto Board = GetBoardOrPanelPartDoc(aDoc, Panel);
  if (!Board)
    FErrorReportList->Add("Failed to find Board Outline Part, cannot continue with Update");
  return Board;
}

std::shared_ptr<IFeature> TToSw::GetLayerExtrusion(const std::shared_ptr<IModelDoc2>& aMdoc,
                                                   bool aTop, int aMlIndex)
{
  if (aTop)
    return FindBoardOutlineExtrusion(FAttDef, aMdoc);
  if (aMlIndex < 0 || aMlIndex >= fMultiLayerObjectList->Count())
    return nullptr;
  // The record's own extrusion: a copper boss of the record carries its name in its tag too, and
  // a feature built on that boss would stand on the copper.
  if (auto Extrusion = FindLayerRecordExtrusion(aMdoc, aMlIndex))
    return Extrusion;
  return FindFeatureByTypeAndAttributeNamePart(
      FAttDef, aMdoc, "Boss",
      fMultiLayerObjectList->GetLayerRecord(aMlIndex)->fLayerObjectFeatureName);
}

std::shared_ptr<IFeature>
TToSw::FeatureExistsCheckByTypeAndAttribueName(const std::shared_ptr<IModelDoc2>& aMdoc,
                                               const std::string& aSwFeatureTypeStr,
                                               const std::string& aAttributeName)
{
  return FindFeatureByTypeAndAttributeNamePart(FAttDef, aMdoc, aSwFeatureTypeStr, aAttributeName);
}

std::shared_ptr<IFeature> TToSw::FeatureExistsForUpdate(const std::shared_ptr<IModelDoc2>& aMdoc,
                                                        TUpdateAction aUpdateAction)
{
  std::string Type, Tag;
  GetUpdateFeatureTypeAndAttribute(aUpdateAction, Type, Tag);
  if (Type.empty() || Tag.empty())
    return nullptr;
  return FeatureExistsCheckByTypeAndAttribueName(aMdoc, Type, Tag);
}

// ---- one update of the board part

void TToSw::SaveAndCloseUpdatedBoardPart(const std::shared_ptr<IModelDoc2>& aBoard, bool aChanged)
{
  const std::string File = aBoard->GetPathName();
  // A part the update did not change is not saved: its file stays as it was.
  if (!aChanged)
    FStatusReportList->Add("Outline part unchanged after update " + ExtractFileName(File));
  else if (SwSave(aBoard))
    FStatusReportList->Add("Saved outline part after update " + ExtractFileName(File));
  else
    FErrorReportList->Add("Problem saving outline part during update " + ExtractFileName(File));
  // A layer part stays open with its sub-assembly, which is closed once every part is done.
  if (!FUpdatingLayerParts)
    CloseSwDoc(File);
}

namespace
{

/// The place of a hole action's kind in the hole set (plated pins, non-plated pins, plated and
/// non-plated mounting holes, vias).
int HoleKindOf(TUpdateAction aAction)
{
  switch (aAction)
  {
  case uaPLATEDHOLES:
    return 0;
  case uaNONPLATEDHOLES:
    return 1;
  case uaPLATEDMTGHOLES:
    return 2;
  case uaNONPLATEDMTGHOLES:
    return 3;
  default:
    return 4;
  }
}

/// What a part holds none of once the last hole of an action's kind is gone.
std::string HolesNoneLeft(TUpdateAction aAction)
{
  switch (aAction)
  {
  case uaPLATEDHOLES:
    return "plated pin holes left";
  case uaNONPLATEDHOLES:
    return "non-plated pin holes left";
  case uaPLATEDMTGHOLES:
    return "plated mounting holes left";
  default:
    return "non-plated mounting holes left";
  }
}

} // namespace

std::shared_ptr<IFeature> TToSw::AddHoleCutOfUpdate(const std::shared_ptr<IModelDoc2>& aBoard,
                                                    TUpdateAction aAction,
                                                    TBoardOutlineObjectList& aHoles)
{
  // A fresh build cuts the mounting holes always and the pin holes where all pad holes are cut.
  const int Kind = HoleKindOf(aAction);
  if (Kind == 4 || (Kind < 2 && !FDoAllPadHoles))
    return nullptr;
  for (int i = 0; i < fMultiLayerObjectList->Count(); ++i)
  {
    const auto Extrusion = FindLayerRecordExtrusion(aBoard, i);
    if (!Extrusion)
      continue;
    NameThroughHoleList(aHoles, Extrusion->Name(), i, Kind);
    TSwInterfaceList Made;
    CreateHoleCut(aBoard, Extrusion, aHoles, Kind != 1 && Kind != 3, Made);
    const auto Cut = Made.empty() ? nullptr : std::dynamic_pointer_cast<IFeature>(Made.back());
    if (!Cut)
      return nullptr;
    if (Kind >= 2)
      RecordMountingHoles(Cut, HoleCutTagOf(aAction).c_str(), Kind == 2);
    RefileHoleCuts(aBoard);
    FStatusReportList->Add("Added " + Cut->Name() + " to " +
                           ExtractFileName(aBoard->GetPathName()));
    return Cut;
  }
  return nullptr;
}

void TToSw::UpdateHoleFeatures(const std::shared_ptr<IModelDoc2>& aBoard, TUpdateAction aAction)
{
  TBoardOutlineObjectList Holes;
  switch (aAction)
  {
  case uaPLATEDHOLES:
  case uaNONPLATEDHOLES:
    GetPadHolesFromVedidi(aAction == uaPLATEDHOLES, Holes);
    break;
  case uaPLATEDMTGHOLES:
  case uaNONPLATEDMTGHOLES:
    GetMountingHolesFromVedidi(aAction == uaPLATEDMTGHOLES, Holes);
    break;
  default:
    GetMultiLayerViaHolesFromVedidi(Holes);
    break;
  }
  auto Cut = FindFeatureByTypeAndAttributeNamePart(FAttDef, aBoard, "Cut", HoleCutTagOf(aAction));
  if (!Cut && aAction == uaVIAHOLES)
    Cut = FindFeatureByTypeAndAttributeNamePart(FAttDef, aBoard, "Cut", cBuiltViaHoleCutTag);
  const std::string File = aBoard->GetPathName();
  // A layer part's blind and buried vias are vias too: their cut follows the PCB with the
  // through-via cut.
  const bool BlindChanged = aAction == uaVIAHOLES && UpdateBlindViaCut(aBoard);
  bool Changed = false;
  if (Holes.IsEmpty())
  {
    // The last hole of a kind gone takes its cut with it, as a fresh build makes none; an empty
    // via list leaves the via cut as it is.
    if (Cut && aAction != uaVIAHOLES)
    {
      RemoveBossOfUpdate(aBoard, Cut, ExtractFileName(File), HolesNoneLeft(aAction));
      DropEmptyHoleFolder(aBoard);
      Changed = true;
    }
  }
  else
  {
    Holes.ApplyFactor(FSwFactor);
    if (Cut)
    {
      ReplaceFeatureSketchGeometry(aBoard, Cut, Holes, &Changed, TSketchWriting::Cut);
      // The names and pads recorded follow the holes, for a PCB made from the model.
      if (aAction == uaPLATEDMTGHOLES || aAction == uaNONPLATEDMTGHOLES)
        Changed =
            RecordMountingHoles(Cut, HoleCutTagOf(aAction).c_str(), aAction == uaPLATEDMTGHOLES) ||
            Changed;
    }
    else if (AddHoleCutOfUpdate(aBoard, aAction, Holes))
      Changed = true;
    else if (!BlindChanged)
    {
      // A part the holes cannot be cut into has nothing to update: it is closed as it was.
      FStatusReportList->Add("No " + HoleBoxCaptionOf(aAction) + " feature in " +
                             ExtractFileName(File) + ": nothing updated");
      if (!FUpdatingLayerParts)
        CloseSwDoc(File);
      return;
    }
  }
  SaveAndCloseUpdatedBoardPart(aBoard, Changed || BlindChanged);
}

bool TToSw::UpdateBlindViaCut(const std::shared_ptr<IModelDoc2>& aBoard)
{
  // Only a board built per stack-up record cuts them, each layer part those through its record.
  if (!FUpdatingLayerParts)
    return false;
  int Index = -1;
  std::shared_ptr<IFeature> Extrusion;
  for (int i = 0; i < fMultiLayerObjectList->Count() && !Extrusion; ++i)
    if ((Extrusion = FindLayerRecordExtrusion(aBoard, i)))
      Index = i;
  if (!Extrusion)
    return false;
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(Index);
  // The cut a build made follows the vias whatever the option says now (the panel's box shares
  // its name); a part without one gets one only where a build with this option cuts them.
  const auto Cut =
      FindFeatureByTypeAndAttributeNamePart(FAttDef, aBoard, "Cut", cBlindViaHoleCutTag);
  TBoardOutlineObjectList Holes;
  if ((Cut || FDoAllViaHoles) &&
      (Record->fLayerObjectType == ltCore || Record->fLayerObjectType == ltPrePreg))
    GetBlindAndBuriedViaHoles(Index, Holes);
  const std::string Part = ExtractFileName(aBoard->GetPathName());
  if (Holes.IsEmpty())
  {
    if (!Cut)
      return false;
    RemoveBossOfUpdate(aBoard, Cut, Part, "blind or buried via holes left");
    return true;
  }
  Holes.ApplyFactor(FSwFactor);
  NameBlindViaList(Holes, Extrusion->Name(), Index);
  if (Cut)
  {
    bool Changed = false;
    ReplaceFeatureSketchGeometry(aBoard, Cut, Holes, &Changed, TSketchWriting::Cut);
    return Changed;
  }
  TSwInterfaceList Made;
  CreateHoleCut(aBoard, Extrusion, Holes, true, Made);
  const auto Added = Made.empty() ? nullptr : std::dynamic_pointer_cast<IFeature>(Made.back());
  if (!Added)
    return false;
  // Filed last in the record's folder, as a build files it after the record's copper.
  std::shared_ptr<IFeature> Folder;
  CreateFeatureFolder(aBoard, Record->fLayerObjectFolderName, Made, Folder);
  FStatusReportList->Add("Added " + Added->Name() + " to " + Part);
  return true;
}

void TToSw::UpdateOutlinePartExt(TUpdateAction UpdateAction)
{
  const TDateTime Start = Now();
  if (!InitialiseSettings(true))
    return;
  // An update this build does not make says so, and nothing is opened or saved for it.
  std::string Unsupported = UnsupportedActionCaption(UpdateAction);
  if (UpdateAction == uaBOARDTHICKNESS)
    Unsupported = "Board Thickness";
  else if (UpdateAction == uaCOPPERTHICKNESS)
    Unsupported = "Copper Thickness";
  if (!Unsupported.empty())
  {
    FErrorReportList->Add("Update " + Unsupported + " not supported");
    DisplayReportsInMessagePanel(FProductName);
    return;
  }
  const TScopeExit Report(
      [&]
      {
        StatusBar_Clear();
        fStartTime = Start;
        fEndTime = Now();
        AddElapsedTimeToStatusReport("Total Elapsed Time for Update");
        DisplayReportsInMessagePanel(FProductName);
      });
  FExportAllComponents = false;
  FKeepModelView = true;
  const TScopeExit View([this] { FKeepModelView = false; });
  if (FPcbAssemblyPath.empty())
    FErrorReportList->Add("The Assembly folder is not defined in Preferences");
  const auto Doc = SetUpForUpdate();
  if (!Doc)
    return;
  // The parts updated: every layer part of a board built per stack-up record, else the board part.
  FUpdatingLayerParts = IsBoardOfLayerParts(Doc);
  const TScopeExit LayerParts([this] { FUpdatingLayerParts = false; });
  const std::vector<std::shared_ptr<IModelDoc2>> Boards = PartsOfUpdate(Doc);
  if (Boards.empty())
  {
    FErrorReportList->Add("Failed to get Board Outline Doc.");
    return;
  }
  auto& Stack = *fMultiLayerObjectList;
  if (UpdateAction == uaBOARDOUTLINE)
  {
    // The outline is read afresh into the profile, chained as the build chains it.
    Stack.fPcbProfile->ClearList();
    if (GetBoardOutlineOnlyAndScale(FSwFactor))
      ShapeBoardProfile();
  }
  // Each part updated names itself, saved or unchanged; the assemblies above it are not changed
  // by a feature of the part and are not saved.
  for (const auto& Board : Boards)
    UpdateOneBoardPart(Board, UpdateAction);
  if (FUpdatingLayerParts)
  {
    // The sub-assembly closes with its parts, so that no layer part is left in front for the next
    // update to take as the board.
    CloseSwDoc(Doc->GetPathName());
    for (const auto& Board : Boards)
      CloseSwDoc(Board->GetPathName());
  }
}

std::vector<std::shared_ptr<IModelDoc2>>
TToSw::PartsOfUpdate(const std::shared_ptr<IModelDoc2>& aDoc)
{
  std::vector<std::shared_ptr<IModelDoc2>> Boards;
  if (FUpdatingLayerParts)
  {
    TSwInterfaceList Docs;
    GetSortedDocListForBoardOutlineAssembly(aDoc, Docs);
    for (const auto& Entry : Docs)
      if (const auto Part = std::dynamic_pointer_cast<IModelDoc2>(Entry))
        Boards.push_back(Part);
  }
  else if (const auto Board = BoardPartOfUpdate(aDoc))
    Boards.push_back(Board);
  return Boards;
}

void TToSw::UpdateOneBoardPart(const std::shared_ptr<IModelDoc2>& aBoard, TUpdateAction aAction)
{
  auto& Stack = *fMultiLayerObjectList;
  switch (aAction)
  {
  case uaBOARDOUTLINE:
  {
    // An empty outline leaves the part as it is.
    bool Changed = false;
    if (!Stack.fPcbProfile->IsEmpty())
    {
      // Each part gets its own copy: the replacement orients the list for its sketch.
      TBoardOutlineObjectList Profile;
      Profile.AddListProperties(*Stack.fPcbProfile);
      Profile.AddFromList(*Stack.fPcbProfile);
      const auto Extrusion = GetBoardOutlineFeatureUsingPregpregOrCoreParam(aBoard);
      if (!Extrusion)
      {
        // A document without the board's extrusion is no board part: nothing was updated, and
        // the request fails with the reason rather than call it unchanged.
        fUpdateBoardNotReached =
            "Not updated : no board outline extrusion in " + ExtractFileName(aBoard->GetPathName());
        FErrorReportList->Add(fUpdateBoardNotReached);
        if (!FUpdatingLayerParts)
          CloseSwDoc(aBoard->GetPathName());
        break;
      }
      ReplaceFeatureSketchGeometry(aBoard, Extrusion, Profile, &Changed, TSketchWriting::ByKind);
    }
    SaveAndCloseUpdatedBoardPart(aBoard, Changed);
    break;
  }
  case uaCUTOUTS:
    UpdateCutOutFeatures(aBoard, false);
    break;
  case uaPLATEDHOLES:
  case uaNONPLATEDHOLES:
  case uaPLATEDMTGHOLES:
  case uaNONPLATEDMTGHOLES:
  case uaVIAHOLES:
    UpdateHoleFeatures(aBoard, aAction);
    break;
  default:
    break;
  }
}

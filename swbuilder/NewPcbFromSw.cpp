// A new PCB for the CAD document in front, and the listing of what an import would read.
#include "core/HostDocuments.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwFeatureLookup.h"

bool TToSw::GetSwDocAndNameNewPcb(bool /*Browse*/)
{
  const auto Active = FSwApp ? FSwApp->IActiveDoc2() : nullptr;
  if (!Active)
  {
    MessageDlg("No SolidWorks Document available", mtInformation, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  const int Type = Active->GetType();
  if (Type != swDocASSEMBLY && Type != swDocPART)
  {
    MessageDlg("Current SolidWorks Document is not an Assembly or Part", mtError,
               TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  FPcbAssemblyFileName = Active->GetPathName();
  const std::string Project = GetFocusedProjectPath();
  const std::string Folder = !Project.empty() && UpperCase(Project) != "FREE DOCUMENTS"
                                 ? ExtractFilePath(Project)
                                 : ExtractFilePath(FPcbAssemblyFileName);
  const std::string PcbFile =
      Folder + ChangeFileExt(ExtractFileName(FPcbAssemblyFileName), ".PcbDoc");
  if (!CreateNewPcbDocument(PcbFile))
    return false;
  ShowDocumentByPath(PcbFile);
  FBoard = GetCurrentPcbBoard();
  if (!FBoard)
    return false;
  FBoard->SetState_XOrigin(cNewPcbOriginInHostUnits);
  FBoard->SetState_YOrigin(cNewPcbOriginInHostUnits);
  return true;
}

bool TToSw::ImportDataFromSwForDisplay(TStringList& aBoardOutline, TStringList& aCutOuts,
                                       TStringList& aMountingHoles, TStringList& aRules,
                                       TStringList& aKeepouts, TStringList& aComponents,
                                       bool& aSwisAssy)
{
  aSwisAssy = false;
  if (!InitialiseSettings(true))
    return false;
  const auto Active = FSwApp->IActiveDoc2();
  aSwisAssy = Active && Active->GetType() == swDocASSEMBLY;
  const auto Board = GetBoardMdocForImport();
  const auto Part = BoardPartOfBoardDoc(Board);
  if (!Part)
    return false;
  FOrientationIsFront = OrientationFromBoardPart(Part);

  // A feature's list is named after the feature and listed when the sketch gives elements.
  const auto ListFeature =
      [this](const std::shared_ptr<IFeature>& aFeature, bool aHoles, TStringList& aNames)
  {
    TBoardOutlineObjectList List;
    ReadFeatureSketch(aFeature, List, aHoles);
    if (!List.IsEmpty())
      aNames.Add(aFeature->Name());
  };
  if (const auto Extrusion = FindBoardOutlineExtrusion(FAttDef, Part))
  {
    ListFeature(Extrusion, false, aBoardOutline);
    for (const bool Plated : {true, false})
      if (const auto Cut = MountingHoleCutOf(Part, Plated))
        ListFeature(Cut, true, aMountingHoles);
  }
  TSwInterfaceList Cuts;
  GetCutFeaturesByElementName(Part, FAttDef, true, Cuts);
  for (const auto& Entry : Cuts)
    if (const auto Cut = std::dynamic_pointer_cast<IFeature>(Entry); Cut && !Cut->IsSuppressed())
      ListFeature(Cut, false, aCutOuts);
  for (const auto& [Tag, Profile] :
       {std::pair{"SwTopKeepout", false}, std::pair{"SwBottomKeepout", false},
        std::pair{"SwAllLayerKeepoutSketch", true}})
  {
    TBoardOutlineObjectList List;
    ReadKeepoutSketch(Part, Tag, Profile, List);
    if (!List.IsEmpty())
      aKeepouts.Add(Tag);
  }
  TSwInterfaceList Rules;
  ImportHeightRulesOf(Part, true, &Rules);
  for (const auto& Entry : Rules)
    if (const auto Rule = std::dynamic_pointer_cast<IFeature>(Entry))
      aRules.Add(Rule->Name());
  if (aSwisAssy)
  {
    GetAssemblyPlaceList();
    for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
      aComponents.Add((*fSwPartPlacementList)[i]->FDes + "=" +
                      (*fSwPartPlacementList)[i]->fFootprint);
  }
  return true;
}

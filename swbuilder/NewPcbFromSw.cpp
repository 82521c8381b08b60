// A new PCB for the CAD document in front, and the listing of what an import would read.
#include "core/HostDocuments.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/BoardShape.h"
#include "pcbaccess/CutOuts.h"
#include "pcbaccess/PadsAndVias.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwFeatureLookup.h"

namespace
{

/// Whether aOpen, the host's open documents, names aFile.
bool IsOpen(const std::string& aFile, const TStringList& aOpen)
{
  for (int i = 0; i < aOpen.Count(); ++i)
    if (SameText(aOpen[i], aFile))
      return true;
  return false;
}

/// Whether a PCB of this name is on disk or open in the host.
bool PcbNameTaken(const std::string& aFile, const TStringList& aOpen)
{
  return FileExists(aFile) || IsOpen(aFile, aOpen);
}

/// aFile with "_1", "_2" ... before its extension: the first name neither on disk nor open.
std::string FreePcbName(const std::string& aFile, const TStringList& aOpen)
{
  const std::string Base = ChangeFileExt(aFile, "");
  const std::string Ext = ExtractFileExt(aFile);
  for (int Number = 1;; ++Number)
    if (const std::string Name = Base + "_" + IntToStr(Number) + Ext; !PcbNameTaken(Name, aOpen))
      return Name;
}

} // namespace

bool TToSw::ChooseNewPcbFile(std::string& aFile)
{
  TStringList Open;
  GetOpenDocumentFileNames(Open);
  if (!PcbNameTaken(aFile, Open))
    return true;
  const std::string Free = FreePcbName(aFile, Open);
  // A PCB open in the host is the designer's work in progress: it is never written over.
  if (IsOpen(aFile, Open))
  {
    FStatusReportList->Add(aFile + " is open, the new PCB is made as " + ExtractFileName(Free));
    aFile = Free;
    return true;
  }
  const int Answer =
      MessageBox("The PCB " + aFile + " exists. Replace it with a new PCB made from " +
                     ExtractFileName(FPcbAssemblyFileName) + "?\n\r" + "No makes the new PCB as " +
                     ExtractFileName(Free) + ", Cancel makes none.",
                 FProductName, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (Answer == IDYES)
  {
    FStatusReportList->Add("Replacing " + aFile);
    return true;
  }
  if (Answer == IDNO)
  {
    aFile = Free;
    return true;
  }
  FStatusReportList->Add("No new PCB made, " + aFile + " is kept");
  return false;
}

bool TToSw::GetSwDocAndNameNewPcb(bool /*Browse*/)
{
  const auto Active = FSwApp ? FSwApp->IActiveDoc2() : nullptr;
  if (!Active)
  {
    MessageDlg("No SolidWorks Document available", mtInformation, TMsgDlgButtons{mbOK}, 0);
    NotDone("No SolidWorks Document available");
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
  std::string PcbFile = Folder + ChangeFileExt(ExtractFileName(FPcbAssemblyFileName), ".PcbDoc");
  if (!ChooseNewPcbFile(PcbFile) || !CreateNewPcbDocument(PcbFile))
    return false;
  ShowDocumentByPath(PcbFile);
  FBoard = GetCurrentPcbBoard();
  if (!FBoard)
    return false;
  FBoard->SetState_XOrigin(cNewPcbOriginInHostUnits);
  FBoard->SetState_YOrigin(cNewPcbOriginInHostUnits);
  return true;
}

bool TToSw::InitialiseNewPcbRequest()
{
  StatusBar_SetText(1, fCurrentCommand);
  const bool Assigned = DoAssignCheck();
  const bool Connected = ConnectToSolidWorks();
  ReportSwSettings();
  if (!Assigned || !Connected || !GetSwDocAndNameNewPcb(false))
    return false;
  // The request's names and rows are the new PCB's; the model read is the document in front,
  // whatever name the new PCB took.
  const std::string Model = FPcbAssemblyFileName;
  const bool Prepared = PrepareFor3dExport();
  FPcbAssemblyFileName = Model;
  // The board and its folders changed: the part folders are read again for the new board.
  if (FPartLibSearchPathList)
    FPartLibSearchPathList->Clear();
  SwGetRegSettings();
  SetScaleFactorAndThickness();
  return Prepared;
}

void TToSw::ReportNewPcb()
{
  if (!FBoard)
    return;
  TBoardOutlineObjectList Outline;
  BoardOutlineToList(FBoard, Outline);
  TInterfaceList Holes, CutOuts, Components;
  GetFreePadsWithPrefix(FBoard, MountingHolePrefix(), Holes);
  GetBoardCutOutRegions(FBoard, CutOuts);
  GetBoardObjects(FBoard, Components, TObjectSet{eComponentObject}, TV6_LayerSet::AllLayers());
  FStatusReportList->Add("New PCB : " + FBoard->GetState_FileName() + " from " +
                         ExtractFileName(FPcbAssemblyFileName) + " | board outline of " +
                         IntToStr(Outline.Count()) + " segments, " + IntToStr(Holes.Count()) +
                         " mounting holes, " + IntToStr(CutOuts.Count()) + " cut-outs, " +
                         IntToStr(Components.Count()) + " components");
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

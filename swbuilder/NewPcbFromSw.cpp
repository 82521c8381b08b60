// A new PCB for the CAD document in front, and the listing of what an import would read.
#include "board3d/Board3dNumbers.h"
#include "core/HostDocuments.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/BoardShape.h"
#include "pcbaccess/CutOuts.h"
#include "pcbaccess/HostCoords.h"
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
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwModelUtils.h"
#include "swlayer/SwPlacementRecords.h"

#include <string>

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

/// One dielectric of the model's board as a layer part holds it (host units).
struct TModelDielectric
{
  TDielectricType Type = eCore;
  TCoord Depth = 0;
  /// The copper layers a core lies between, as the build named them; empty when not recorded.
  std::string Upper, Lower;
  /// The copper above and below as the build recorded it or the part's copper features are
  /// deep; 0 where neither tells it.
  TCoord UpperCopper = 0, LowerCopper = 0;
};

/// The copper (host units) of one side ("Top": above, "Bottom": below) of the dielectric aName of
/// the layer part aDoc, as deep as the build made that side's copper features: tracks and planes
/// as deep as the copper, pads and vias a fixed height more; 0 without any.
TCoord CopperOfSide(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName,
                    const std::string& aSide, double aFactor)
{
  const std::pair<const char*, double> Features[] = {{"Tracks", 0.0},
                                                     {"Plane", 0.0},
                                                     {"Pads", cPadExtraHeightInHostUnits},
                                                     {"Vias", cPadExtraHeightInHostUnits}};
  for (const auto& [Word, Extra] : Features)
    if (const auto Boss = FindFeatureByName(aDoc, aName + aSide + Word))
      if (const double Depth = GetExtrusionDepth(Boss) / aFactor - Extra; Depth > 0)
        return ToHostCoord(Depth);
  return 0;
}

/// The copper (host units) the build recorded on the layer part aDoc as its custom property aName;
/// 0 for a part built before it recorded copper.
TCoord RecordedCopper(const std::shared_ptr<IModelDoc2>& aDoc, const char* aName, double aFactor)
{
  const double Depth = ReadNumberProperty(aDoc, aName);
  return Depth > 0 ? ToHostCoord(Depth / aFactor) : 0;
}

/// The copper of one side of a layer part's dielectric: as the build recorded it, else as deep as
/// the part's copper features on that side (CopperOfSide).
TCoord CopperOfPart(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName, bool aUpper,
                    double aFactor)
{
  if (const TCoord Recorded =
          RecordedCopper(aDoc, aUpper ? cUpperCopperProperty : cLowerCopperProperty, aFactor))
    return Recorded;
  return CopperOfSide(aDoc, aName, aUpper ? "Top" : "Bottom", aFactor);
}

/// The copper of each of aLayers copper layers: aOuter on the outside; with a known board depth
/// (aTotal > 0, copper included) the inner layers share what the dielectrics and the outer copper
/// leave, else they take aOuter too.
std::vector<TCoord> CopperOfLayers(size_t aLayers, TCoord aOuter, TCoord aTotal, TCoord aDielectric)
{
  std::vector<TCoord> Copper(aLayers, aOuter);
  const TCoord Left = aTotal - aDielectric;
  if (aTotal <= 0 || aLayers < 2 || Left <= 0)
    return Copper;
  if (aLayers == 2)
  {
    Copper[0] = Left / 2;
    Copper[1] = Left - Copper[0];
    return Copper;
  }
  const TCoord Inner = Left - 2 * aOuter;
  const auto InnerCount = static_cast<TCoord>(aLayers - 2);
  if (Inner <= 0)
    return Copper;
  for (size_t i = 1; i + 1 < aLayers; ++i)
    Copper[i] = Inner / InnerCount + (static_cast<TCoord>(i - 1) < Inner % InnerCount ? 1 : 0);
  return Copper;
}

/// aCopper (one a copper layer, from the top) where the layer parts' copper features tell it.
/// Without the board's whole depth (aDepthKnown) an inner layer no feature tells of takes the
/// copper of the inner layers that have features: the model holds nothing else of it.
void TakeCopperOfFeatures(const std::vector<TModelDielectric>& aDielectrics, bool aDepthKnown,
                          std::vector<TCoord>& aCopper)
{
  std::vector<TCoord> Told(aCopper.size(), 0);
  for (size_t i = 0; i < aDielectrics.size(); ++i)
  {
    if (aDielectrics[i].UpperCopper > 0)
      Told[i] = aDielectrics[i].UpperCopper;
    if (aDielectrics[i].LowerCopper > 0)
      Told[i + 1] = aDielectrics[i].LowerCopper;
  }
  TCoord Inner = 0;
  for (size_t i = 1; i + 1 < Told.size() && Inner == 0; ++i)
    Inner = Told[i];
  for (size_t i = 0; i < aCopper.size(); ++i)
    if (Told[i] > 0)
      aCopper[i] = Told[i];
    else if (!aDepthKnown && Inner > 0 && i > 0 && i + 1 < aCopper.size())
      aCopper[i] = Inner;
}

/// Writes the dielectrics and the copper (one a copper layer, from the top) into a new board's
/// stack of two copper layers, with copper layers put in between; the stack's whole depth (host
/// units), 0 when the host gives no layer to put in.
TCoord WriteStack(const std::shared_ptr<IPCB_LayerStack_V7>& aStack,
                  const std::vector<TModelDielectric>& aDielectrics,
                  const std::vector<TCoord>& aCopper)
{
  std::vector<std::shared_ptr<IPCB_LayerObject_V7>> Layers{aStack->FirstLayer()};
  for (size_t i = 1; i < aDielectrics.size(); ++i)
  {
    const auto Layer = aStack->FirstAvailableSignalLayer();
    if (!Layer)
      return 0;
    aStack->InsertInStackBelow(Layers.back(), Layer);
    Layers.push_back(Layer);
  }
  Layers.push_back(aStack->LastLayer());
  TCoord Depth = 0;
  for (size_t i = 0; i < Layers.size(); ++i)
  {
    Layers[i]->SetState_CopperThickness(aCopper[i]);
    Depth += aCopper[i];
    if (i >= aDielectrics.size())
      continue;
    const auto& Model = aDielectrics[i];
    if (!Model.Upper.empty())
      Layers[i]->SetState_LayerName(Model.Upper);
    if (!Model.Lower.empty())
      Layers[i + 1]->SetState_LayerName(Model.Lower);
    if (const auto Dielectric = Layers[i]->Dielectric())
    {
      Dielectric->SetState_DielectricType(Model.Type);
      Dielectric->SetState_DielectricHeight(Model.Depth);
    }
    Depth += Model.Depth;
  }
  return Depth;
}

} // namespace

void TToSw::HeightsOfFirstParts(double& aTop, double& aBottom)
{
  aTop = aBottom = 0;
  const auto Active = FSwApp ? FSwApp->IActiveDoc2() : nullptr;
  if (!Active || Active->GetType() != swDocASSEMBLY)
    return;
  GetAssemblyPlaceList(abNone);
  // Parts placed through their own system or in a board region stand at heights of their own.
  for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
    if (const auto Record = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
        Record && !Record->fThroughEcad && !Record->fParentTransform)
    {
      if (Record->FTop && aTop == 0)
        aTop = std::fabs(Record->FZ);
      if (!Record->FTop && aBottom == 0)
        aBottom = std::fabs(Record->FZ);
    }
  ReleaseAssemblyPlaceList();
}

void TToSw::SetNewPcbStackFromModel(const std::shared_ptr<IModelDoc2>& aBoard,
                                    const std::shared_ptr<IModelDoc2>& aPart)
{
  // Where no stack can be made the parts still stand on the model's depth and copper.
  if (fBoardThicknessFrom3D > 0)
    FBoardThickness = fBoardThicknessFrom3D;
  if (fCopperThicknessFrom3D > 0 && FCopperThickness > 0)
    FCopperThickness = fCopperThicknessFrom3D;
  TSwInterfaceList Docs;
  LayerDocumentsOfBoard(aBoard, Docs);
  if (Docs.empty() && aPart)
    Docs.push_back(aPart);
  std::vector<TModelDielectric> Dielectrics;
  // A board built in one part ("BoardOutline") is one extrusion of the whole depth, copper
  // included; a board built per layer holds only its dielectrics.
  bool WholeBoard = false;
  TCoord DielectricDepth = 0;
  for (const auto& Entry : Docs)
  {
    const auto Doc = std::dynamic_pointer_cast<IModelDoc2>(Entry);
    const auto Prepreg =
        FindExtrusionByParameterValue(FAttDef, Doc, "SwMultiLayerFeatureType", "Prepreg");
    const auto Feature =
        Prepreg ? Prepreg
                : FindExtrusionByParameterValue(FAttDef, Doc, "SwMultiLayerFeatureType", "Core");
    const double Depth = Feature ? GetExtrusionDepth(Feature) / FSwFactor : -1;
    if (Depth <= 0)
      continue;
    TModelDielectric Dielectric{Prepreg ? ePrePreg : eCore,
                                ToHostCoord(Depth),
                                "",
                                "",
                                CopperOfPart(Doc, Feature->Name(), true, FSwFactor),
                                CopperOfPart(Doc, Feature->Name(), false, FSwFactor)};
    if (const auto Tag = FindEntityAttribute(FAttDef, Feature))
    {
      Dielectric.Upper = GetAttributeParameterValue(Tag, "UpperLayerName");
      Dielectric.Lower = GetAttributeParameterValue(Tag, "LowerLayerName");
    }
    WholeBoard = WholeBoard || Feature->Name() == "BoardOutline";
    DielectricDepth += Dielectric.Depth;
    Dielectrics.push_back(Dielectric);
  }
  const auto Stack = FBoard && !Dielectrics.empty() ? FBoard->FetchLayerStackV7() : nullptr;
  const auto Top = Stack ? Stack->FirstLayer() : nullptr;
  const auto Bottom = Stack ? Stack->LastLayer() : nullptr;
  if (!Top || !Bottom || Bottom == Top || Stack->NextLayer(Top) != Bottom ||
      (WholeBoard && Dielectrics.size() != 1))
    return;
  TCoord Outer = fCopperThicknessFrom3D > 0 ? ToHostCoord(fCopperThicknessFrom3D / FSwFactor)
                                            : Top->GetState_CopperThickness();
  TCoord Total = 0;
  if (WholeBoard)
  {
    Total = DielectricDepth;
    if (Total <= 2 * Outer)
      return;
    Dielectrics[0].Depth = Total - 2 * Outer;
    DielectricDepth = Dielectrics[0].Depth;
  }
  else
  {
    // The model of a board built per layer keeps its copper only in where the build placed the
    // parts: on the top copper, and below the whole board and that copper.
    double OnTop = 0, Below = 0;
    HeightsOfFirstParts(OnTop, Below);
    const double Standing = OnTop > 0 ? OnTop : FCopperThickness;
    if (fCopperThicknessFrom3D <= 0 && OnTop > 0)
      Outer = ToHostCoord(OnTop / FSwFactor);
    if (Below > Standing)
      Total = ToHostCoord((Below - Standing) / FSwFactor);
  }
  auto Copper = CopperOfLayers(Dielectrics.size() + 1, Outer, Total, DielectricDepth);
  if (!WholeBoard)
    TakeCopperOfFeatures(Dielectrics, Total > 0, Copper);
  const TCoord Depth = WriteStack(Stack, Dielectrics, Copper);
  if (Depth <= 0)
    return;
  // The parts stand on the new board as they stood on the model's.
  FBoardThickness = static_cast<double>(Depth) * FSwFactor;
  if (FCopperThickness > 0)
    FCopperThickness = static_cast<double>(Copper.front()) * FSwFactor;
}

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

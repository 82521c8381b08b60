// Request preparation and reports of the board 3D data object: file and folder names, the board
// data preparation with the outline layer check, run control (extensions, stop, elapsed time), the
// host and stack-up lines, document parameters and the move of the reports into the Messages
// panel.
#include "board3d/Pcb3dData.h"
#include "core/FileHelpers.h"
#include "core/HostDocuments.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/ComponentLists.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/LibraryCollectors.h"
#include "platform/host/Application.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/Rounding.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

namespace
{

const char* const cBoardShape = "Board Shape";
/// Messages-panel image of warning rows.
constexpr int cWarningRowImage = 4;

/// A folder with one trailing backslash; an empty folder becomes a single backslash.
std::string WithBackslash(const std::string& aFolder)
{
  return aFolder.empty() ? std::string(1, PathDelim) : IncludeTrailingPathDelimiter(aFolder);
}

} // namespace

// Derives each document name and folder of a run from the board's file name and the assembly path
// settings, so GetRegSettings must have run before. With no local assembly folder set,
// C:\Jobs\Main.PcbDoc and .sldasm give the assembly file C:\Jobs\Main.sldasm and the auto parts
// folder C:\Jobs\MainAutoParts\. Without a board it returns at once and leaves the earlier names
// in place.
void TCommonPcb3DFormAdV8::SetupFileNames()
{
  if (!FBoard)
    return;
  const std::string pcbFile = FBoard->GetState_FileName();
  // Must be set before BoardDocumentNames is called below, which picks the extension and the
  // number of parts by this flag. It replaces the value that GetRegSettings stored.
  FBoardOutlineAsAssembly = true;
  FBoardName = RemoveFileExtension(ExtractFileName(pcbFile));
  FOutlinePartName = FBoardName + cBoardDocumentSuffix;
  FLocalBoardPath = IncludeTrailingPathDelimiter(ExtractFilePath(pcbFile));
  if (FRunRemote)
    FPcbAssemblyPath = FRemoteAsmPath;
  else
    FPcbAssemblyPath = FLocalAsmPath.empty() ? ExtractFilePath(pcbFile) : FLocalAsmPath;
  FAssemblyFolderFault.clear();
  // Emptiness has to be tested before WithBackslash runs, since that turns an empty folder into a
  // lone backslash. The fault is only recorded here; RequireAssemblyFolder raises it, so callers
  // that need no folder can go on.
  if (FPcbAssemblyPath.empty())
    FAssemblyFolderFault =
        "Cannot build for the board \"" + pcbFile + "\": " +
        (FRunRemote && !fAssemblyPathFromPcb
             ? std::string("the remote assembly folder (\"RemoteAssemblyPath\") is empty")
             : std::string("its file name has no folder for the assembly"));
  // The names below are joined by plain concatenation, so the separator must be there. When the
  // assembly follows the PCB, GetRegSettings leaves the remote path without one.
  FPcbAssemblyPath = WithBackslash(FPcbAssemblyPath);
  FAutoPartsPath = FPcbAssemblyPath + FBoardName + "AutoParts" + PathDelim;
  FPcbAssemblyFileName = FPcbAssemblyPath + FBoardName + FAssemblyExt;
  FOutlinePartPath = FPcbAssemblyPath;
  // The builder saves the documents under these names; the stack-up list carries them to it.
  const TBoardDocumentNames names = BoardDocumentNames();
  FBoardPartFileName = names.BoardDocument;
  auto& stack = *fMultiLayerObjectList;
  stack.fMultiLayerPartAssemblyName = names.BoardDocument;
  // There may be fewer parts than records: outside multi-layer mode a stack of four records has
  // one part, and LayerPart then hands that same file name to all four.
  for (int i = 0; i < stack.Count(); ++i)
    stack.GetLayerRecord(i)->fLayerPartName = names.LayerPart(i);
}

// Clamps the record number into the list instead of failing: zero or a negative number gives the
// first part, a number past the end the last. With three parts, record 5 becomes min(5, 2) = 2. An
// empty list gives an empty name.
std::string TBoardDocumentNames::LayerPart(int aRecord) const
{
  if (LayerParts.empty())
    return {};
  return LayerParts[aRecord <= 0 ? 0 : std::min(size_t(aRecord), LayerParts.size() - 1)];
}

// Builds the names from the current members at each call, so it follows a change of mode or stack,
// but it needs the outline path and name from SetupFileNames. An assembly without stack records
// has a board document and no layer parts.
TBoardDocumentNames TCommonPcb3DFormAdV8::BoardDocumentNames() const
{
  TBoardDocumentNames names;
  const std::string base = FOutlinePartPath + FOutlinePartName;
  names.BoardDocument = base + (FBoardOutlineAsAssembly ? FAssemblyExt : FLibPartExt);
  // A board saved as a single part is its own layer part, so each record resolves to the board
  // document.
  if (!FBoardOutlineAsAssembly)
  {
    names.LayerParts.push_back(names.BoardDocument);
    return names;
  }
  if (!fMultiLayerObjectList || fMultiLayerObjectList->Count() == 0)
    return names;
  const auto& stack = *fMultiLayerObjectList;
  // A top-and-bottom board (the builder collapses its list to the first record) has one part.
  const int parts = FMultiLayerMode ? stack.Count() : 1;
  for (int i = 0; i < parts; ++i)
    names.LayerParts.push_back(stack.GetLayerRecord(i)->LayerPartFileName(base, FLibPartExt));
  return names;
}

// Finds the layer part that holds a feature by comparing names over the whole stack. If several
// records carry the name, the last one counts; if none does, record 0 stands in.
std::string TCommonPcb3DFormAdV8::OutlinesReceivingPart(const std::string& aFeatureName) const
{
  int record = 0;
  if (fMultiLayerObjectList)
    for (int i = 0; i < fMultiLayerObjectList->Count(); ++i)
      if (fMultiLayerObjectList->GetLayerRecord(i)->fLayerObjectFeatureName == aFeatureName)
        record = i;
  return BoardDocumentNames().LayerPart(record);
}

std::string TCommonPcb3DFormAdV8::OutlinesReceivingPartOfLayer(TV7_Layer aLayer) const
{
  int record = 0;
  if (fMultiLayerObjectList && fMultiLayerObjectList->Count() > 0)
  {
    // The silkscreen goes with the outer copper of its side.
    const TV6_Layer layer = V7LayerToV6Layer(aLayer);
    // The bottom silkscreen is sent to the last record. Any other layer that the stack doesn't
    // list, for which the index is negative, keeps record 0.
    if (layer == eV6_BottomOverlay)
      record = fMultiLayerObjectList->Count() - 1;
    else if (const int index = fMultiLayerObjectList->GetIndexFromLayerV6(layer); index >= 0)
      record = index;
  }
  return BoardDocumentNames().LayerPart(record);
}

// Call this before work that writes into the assembly folder. The text goes both into the error
// report and into the exception, so the user still sees it in the panel if a caller swallows the
// exception.
void TCommonPcb3DFormAdV8::RequireAssemblyFolder()
{
  if (FAssemblyFolderFault.empty())
    return;
  FErrorReportList->Add(FAssemblyFolderFault);
  throw Exception(FAssemblyFolderFault);
}

// Keeps the first reason only, as later ones are often consequences of it. RaiseIfNotDone turns it
// into an exception at a point the caller chooses, and doesn't clear it, so a second call throws
// again.
void TCommonPcb3DFormAdV8::NotDone(const std::string& aWhy)
{
  if (fNotDone.empty())
    fNotDone = aWhy;
}

void TCommonPcb3DFormAdV8::RaiseIfNotDone() const
{
  if (!fNotDone.empty())
    throw Exception(fNotDone);
}

bool TCommonPcb3DFormAdV8::PrepareFor3dExport()
{
  FObjectsSelected = false;
  FGlobalPolygonFlag = false;
  if (!FBoard)
    return false;
  // Clearing has to come before the folder row is added below, or that row would be wiped with the
  // old ones.
  if (FReg && FReg->GetBooleanFromRegistry("ClearMessagePanel"))
    fMessagePanelMgr->ClearMessagePanel();
  const std::string pcbFile = FBoard->GetState_FileName();
  const std::string folder = ExcludeTrailingPathDelimiter(ExtractFilePath(pcbFile));
  FStatusReportList->Add("PCB Folder : " + folder);
  fMessagePanelMgr->AddWithOpenTextDocument("PCB Folder", folder, "", "Double click to Open", 12);
  FStatusReportList->Add("PCB Filename : " + ExtractFileName(pcbFile));
  SetupFileNames();
  CheckForSelectedComps();
  CheckOutlineLayer();
  CheckShapesPerFeature();
  GetPcbOutlineColours();
  if (fUseVedidiViewConfigs)
    GetColoursFromViewConfiguration();
  return true;
}

bool TCommonPcb3DFormAdV8::PrepareFor3dImport()
{
  SetupFileNames();
  return true;
}

void TCommonPcb3DFormAdV8::CheckForSelectedComps()
{
  if (!FBoard)
    return;
  StatusBar_SetText(3, "Checking for Selected Components");
  // No selected component means that the whole board is exported; a single selected one is enough
  // to turn this off.
  FExportAllComponents =
      !AnyBoardObjectSelected(FBoard, TObjectSet{eComponentObject}, TV6_LayerSet::Range(1, 75));
  StatusBar_SetText(3, "");
}

// Confirms that the chosen outline layer is an enabled mechanical layer and fetches its name.
// Layer 0 stands for the board shape and needs no search. A layer that isn't found is reported and
// reset to 0, so later steps use the board shape too.
void TCommonPcb3DFormAdV8::CheckOutlineLayer()
{
  if (!FBoard || !FBoard->GetLayerStack())
    return;
  if (FOutlineLayer == 0)
  {
    FOutlineLayerName = cBoardShape;
    return;
  }
  TInterfaceList layers;
  GetEnabledMechanicalLayers(FBoard, layers);
  for (int i = 0; i < layers.Count(); ++i)
    if (auto layer = layers.ItemAs<IPCB_MechanicalLayer>(i);
        layer && layer->V7_LayerID() == FOutlineLayer)
    {
      FOutlineLayerName = layer->GetState_LayerName();
      return;
    }
  FStatusReportList->Add("Warning - OutlineLayer not enabled : " + IntToStr(FOutlineLayer));
  FStatusReportList->Add("Using Board Shape");
  FOutlineLayer = 0;
  FOutlineLayerName = cBoardShape;
}

void TCommonPcb3DFormAdV8::CheckShapesPerFeature()
{
  // The settings read a stored size below one as the default; the user hears of it once a run.
  if (!fLargeDesignMode || !FReg)
    return;
  // Read from the registry again because GetRegSettings has already replaced a bad size in
  // fShapesPerFeature. A stored 0 is reported here, a stored 1 is not.
  const int stored = FReg->GetIntegerFromRegistryExt("ShapesPerFeature", cDefaultShapesPerPack);
  if (stored < 1)
    FStatusReportList->Add("Warning - Shapes Per Feature below 1 : " + IntToStr(stored) +
                           ", using " + IntToStr(cDefaultShapesPerPack));
}

bool TCommonPcb3DFormAdV8::DoPlaceCheck(const std::shared_ptr<IPCB_Component>& Comp) const
{
  if (!Comp || Comp->GetState_Pattern().empty())
    return false;
  return IsPlaceableComponentKind(Comp);
}

bool TCommonPcb3DFormAdV8::DoAssignCheck() const
{
  if (!FLibPartExt.empty() && !FAssemblyExt.empty())
    return true;
  MessageDlg("Assembly or Part Extensions not assigned", mtInformation, TMsgDlgButtons{mbOK}, 0);
  return false;
}

bool TCommonPcb3DFormAdV8::StopCheck()
{
  if (!FAllowStop)
    return false;
  // Pending messages must be handled before the flag is read, since the user's stop request
  // arrives as one of them. Other event handlers can therefore run inside this call, and callers
  // must be ready for that.
  Application().ProcessMessages();
  return FStopRequest;
}

void TCommonPcb3DFormAdV8::AddElapsedTimeToStatusReport(const std::string& Comment)
{
  int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
  const TDateTime elapsed = fEndTime - fStartTime;
  // Whole days and milliseconds are dropped.
  DecodeTime(elapsed - static_cast<double>(Trunc(elapsed)), hours, minutes, seconds, milliseconds);
  // The numbers are not padded: 3725.9 seconds show as 1:2:5, and a run of 25 hours shows as
  // 1:0:0.
  FStatusReportList->Add(Comment + " " + IntToStr(hours) + ":" + IntToStr(minutes) + ":" +
                         IntToStr(seconds));
}

void TCommonPcb3DFormAdV8::ReportServerDetails()
{
  try
  {
    if (!fCurrentCommand.empty())
      FStatusReportList->Add("Command : " + fCurrentCommand);
    FStatusReportList->Add("Vedidi Designer : " + GetClientVersion());
    FStatusReportList->Add("Plug-in Details: " + FAdServerName + " | " +
                           GetServerVersion(FAdServerName) + " | " + GetServerDate(FAdServerName));
  }
  catch (const std::exception& e)
  {
    // A failed version query must not end the export. The lines added before it stay in the status
    // report.
    FErrorReportList->Add(std::string("Exception reporting server details : ") + e.what());
  }
}

void TCommonPcb3DFormAdV8::LayerStackToMessagesPanel()
{
  if (fIsRigidFlexPcb)
    fStacks->ReportMasterLayerStack(*FStatusReportList);
  else
    fMultiLayerObjectList->ReportObjectListWithScaling(*FStatusReportList);
}

void TCommonPcb3DFormAdV8::LayerObjectListToMessagePanel()
{
  fMultiLayerObjectList->CreateLayerReport(*FStatusReportList);
}

void TCommonPcb3DFormAdV8::ReportLayerObjectListToMessagePanel()
{
  // The layer report must be added first, because the display call empties the status list once it
  // has shown it.
  LayerObjectListToMessagePanel();
  DisplayReportsInMessagePanel(FProductName);
}

// Adds the chosen parameters as whole name=value rows, in the order of the setting; names that the
// documents don't have are dropped.
void TCommonPcb3DFormAdV8::GetSelectedDocParameterValues(TStringList& List) const
{
  TStringList names;
  names.SetDelimiter('|');
  names.SetQuoteChar('"');
  // Non-strict splitting also breaks at blanks outside quotes, so a name with a blank must be
  // quoted: Rev|"Board Title" gives two names.
  names.SetStrictDelimiter(false);
  names.SetDelimitedText(FReg ? FReg->GetStringFromRegistry("SelectedDocParameters") : "");
  TStringList values;
  GetSchematicDocumentParameters(true, values);
  for (const auto& name : names)
    if (const int index = values.IndexOfName(name); index >= 0)
      List.Add(values[index]);
}

bool TCommonPcb3DFormAdV8::LibComponentHasBodies(
    const std::shared_ptr<IPCB_LibComponent>& LibComp) const
{
  if (!LibComp)
    return false;
  TInterfaceList bodies;
  GetLibComponentBodies(LibComp, bodies);
  return bodies.Count() > 0;
}

void TCommonPcb3DFormAdV8::DisplayReportsInMessagePanel(const std::string& Product)
{
  // The clipping's input problems of the run: one warning row per kind, below the errors.
  TStringList clipperProblems;
  for (const std::string& row : TakeClipperInputProblems())
    clipperProblems.Add(row);
  if (clipperProblems.Count() > 0)
    fMessagePanelMgr->InsertFromStringList("Warning", "", cWarningRowImage, clipperProblems);
  // Inserted after the warnings so that the errors stand above them.
  if (FErrorReportList->Count() > 0)
    fMessagePanelMgr->InsertFromStringList("Error", "", 4, *FErrorReportList);
  if (FStatusReportList->Count() > 0)
  {
    fMessagePanelMgr->InsertFromStringList("", "", 56, *FStatusReportList);
    const std::string source = FBoard ? ExtractFileName(FBoard->GetState_FileName()) : "";
    fMessagePanelMgr->InsertEntry("", source, 37, Product + " Status Log");
  }
  fMessagePanelMgr->WriteToPanel();
  fMessagePanelMgr->FreeListObjects();
  // Emptied once shown, so the next run doesn't repeat these rows.
  FErrorReportList->Clear();
  FStatusReportList->Clear();
}

void TCommonPcb3DFormAdV8::DisplayInMessagePanel(const std::string&, const std::string&) {}

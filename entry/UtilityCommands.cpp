// Bodies of the dialog, library, help and utility commands.
#include "entry/UtilityCommands.h"

#include "core/HostDocuments.h"
#include "core/HostHelp.h"
#include "core/ProductConstants.h"
#include "entry/ModelCommands.h"
#include "pcbaccess/ComponentLists.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/host/Application.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Module.h"
#include "swbuilder/SendToSw.h"
#include "swlayer/SwPcbToolsForm.h"
#include "ui/HeightEditorForVedidiAddins.h"
#include "ui/SetColoursExt.h"
#include "ui/VeVaPreferences.h"
#include "ui/VedidiPartXrefWithConfigs.h"

#include <memory>

void RunReviewHeightsInPCB()
{
  auto dialog = std::make_unique<THeightEditor>(nullptr);
  const std::shared_ptr<IPCB_Board> board = GetCurrentPcbBoard();
  if (!board)
    return;
  dialog->FReg = GlobalReg;
  dialog->FDesignDirectory =
      IncludeTrailingPathDelimiter(ExtractFilePath(board->GetState_FileName()));
  dialog->FLibPartExt = ".sldprt";
  dialog->fAssemblyExt = ".sldasm";
  dialog->FHelpFileName = cHelpFileName;
  dialog->FHelpTopic = "Review_Component_Heights";
  dialog->FRecurseDirs =
      GlobalReg ? GlobalReg->GetBooleanFromRegistryExt("SearchSubDirectories", true) : true;
  dialog->Caption = "Height Editor";
  dialog->ShowModal();
}

void RunDoRovezavPrefs()
{
  // The dialog reads and writes the settings beside a PCB only; elsewhere it would show empty
  // fields and its OK would store nothing, so the user is told instead.
  if (!IsFocusedDocumentPcb())
  {
    ShowMessage("The preferences are changed with a PCB document in front");
    return;
  }
  // Freed however the dialog ends; it never frees the shared store.
  auto dialog = std::make_unique<TfrmVEVAPreferences>();
  dialog->FProductHelpFileName = cHelpFileName;
  dialog->FHelpTopic = "Preferences";
  dialog->FPartExt = ".sldprt";
  dialog->FAssyExt = ".sldasm";
  dialog->FPartXrefExt = ".xrf";
  dialog->fReg = GlobalReg;
  dialog->fServerName = cServerModuleName;
  dialog->ShowModal();
}

void RunColourSettings()
{
  auto dialog = std::make_unique<TSetColours>();
  dialog->FHelpFilename = cHelpFileName;
  dialog->FHelpTopic = "Setting_Colors";
  dialog->FReg = GlobalReg;
  dialog->PopulateDesList();
  dialog->ShowModal();
}

void ShowTextFileMessage(const std::string& aFileName)
{
  // A link object without set-up: its report lists (a missing board, say) go out with the line.
  auto link = std::make_unique<TToSw>();
  link->fMessagePanelMgr->AddWithOpenTextDocument("", aFileName, aFileName,
                                                  "Double click to display", 12);
  link->DisplayReportsInMessagePanel(cShortProductName);
}

void RunReviewPartXref(bool ListMissingParts)
{
  ShowSwConnectStatus();
  StatusBar_SetText(3, "Show Part Useage");
  // The status bar is cleared however the review ends.
  const TScopeExit Clear([] { StatusBar_Clear(); });
  const auto Link = NewSwLink(ListMissingParts ? "Show Missing Parts"
                                               : "Show Part to be used for each Footprint");
  Link->ReviewPartXref(ListMissingParts ? 1 : 0);
}

void RunPlaceLibParts()
{
  // The link is set up and freed: placing library parts in a PCB document does nothing more.
  ShowSwConnectStatus();
  StatusBar_SetText(3, "Place Parts in PCB Document");
  auto Link = std::make_unique<TToSw>();
  SetUpSwLink(*Link);
}

bool PcbLibraryInFront(TToSw& aLink)
{
  if (GetCurrentPcbLibrary())
    return true;
  aLink.FErrorReportList->Add("A PCB Library must be open");
  aLink.DisplayReportsInMessagePanel(aLink.FProductName);
  return false;
}

void RunSetLibComponentStepFile()
{
  StatusBar_Clear();
  ShowSwConnectStatus();
  const auto Link = NewSwLink("Set Step File");
  if (!PcbLibraryInFront(*Link))
    return;
  Link->LoadStepFileIntoLibComponent("");
  // The body lines are all the command gives: they are shown.
  Link->DisplayReportsInMessagePanel(Link->FProductName);
}

void RunCreatePartsFromPcbLib()
{
  StatusBar_Clear();
  ShowSwConnectStatus();
  const auto Link = NewSwLink("Create Parts from Current PCB Library");
  Link->CreatePartsFromStepModelsInPcbLib();
}

std::vector<std::string> AboutDoRovezavLines()
{
  const std::shared_ptr<IServerRecord> Record = FindServerRecord(cServerModuleName);
  std::vector<std::string> Lines;
  Lines.push_back("Extension Details :");
  Lines.push_back("Name: " + (Record ? Record->GetName() : std::string()));
  Lines.push_back("Dll: " + ExtractFileName(OwnModuleFileName()));
  Lines.push_back(GetServerVersion(cServerModuleName));
  Lines.push_back("Date: " + GetServerDate(cServerModuleName));
  Lines.push_back(Record ? Record->GetCopyRight() : std::string());
  Lines.push_back("Vedidi Designer: " + GetClientVersion());
  Lines.push_back("Do you want to copy this to the Windows Clipboard?");
  return Lines;
}

void RunAboutDoRovezav()
{
  const std::vector<std::string> Lines = AboutDoRovezavLines();
  TStringList Details;
  for (const std::string& Line : Lines)
    Details.Add(Line);
  if (MessageDlg(Details.Text(), mtConfirmation, mbYesNo) != mrYes)
    return;
  Details.Delete(Details.Count() - 1); // the question is not part of the details
  Clipboard().SetAsText(Details.Text());
}

void RunLoad3dModelFieldFromXrefFile()
{
  const auto link = NewSwLink("Load 3D Model Field");
  link->Load3DModelFieldFromXrefFile();
  link->RaiseIfNotDone();
}

void PrepareXrefEditor(TXrefWithConfigs& aEditor)
{
  aEditor.FPartExt = ".sldprt";
  aEditor.FAssyExt = ".sldasm";
  aEditor.FPartXrefExt = ".xrf";
  aEditor.FHelpFilename =
      IncludeTrailingPathDelimiter(ExtractFilePath(Application().GetExeName())) + cHelpFileName;
  aEditor.FXrefHelpTopic = "Using_Cross_Reference_Files";
  GetCurrentBoardFootprints(aEditor.FFootprintHolder);
  aEditor.FPartXrefLibFilename =
      aEditor.FReg ? aEditor.FReg->GetStringFromRegistry("FootprintXrefFile") : std::string();
}

void RunEditXrefFile()
{
  // The editor is freed however the show ends.
  auto editor = std::make_unique<TXrefWithConfigs>();
  editor->fConnectToSw = false;
  editor->FReg = GlobalReg;
  PrepareXrefEditor(*editor);
  editor->ShowModal();
}

void RunUtilityCommand() {}

void RunHelp()
{
  ShowHelpFileIntroduction(cHelpFileName);
}

void RunGettingStarted()
{
  ShowHelpFileIntroduction(cGettingStartedFileName);
}

void RunCreatePCBLib(const std::string&) {}

void RunInvokePcbTools()
{
  auto Link = std::make_unique<TToSw>();
  auto Window = std::make_unique<TSwPcbTools>();
  // However the command ends: the session is ended (the user's "create sketch on new part" comes
  // back and the CAD program is no longer held busy), the reports reach the Messages panel and the
  // window lets go of the CAD program.
  const TScopeExit Close(
      [&]
      {
        Link->EndSwSession();
        Link->DisplayReportsInMessagePanel(Link->FProductName);
        Window->fSldWorks = nullptr;
        Window->fAttDef = nullptr;
      });
  SetUpSwLink(*Link, "PCB Tools");
  if (!Link->InitaliseForPcbTools())
    return;
  Window->fReg = Link->FReg;
  Window->Caption = "PCB Tools";
  Window->fSldWorks = Link->FSwApp;
  Window->fAttDef = Link->FAttDef;
  Window->fForVedidi = true;
  Window->ShowModal();
}

void RunPcbLibPartCommand(int Mode)
{
  static const char* const cCommandNames[] = {
      "Open Sw Part from PCB Libray", "Create Part features from Component (Bodies)",
      "Create Component from Part features", "Update Bodies from Part features"};
  if (Mode < 0 || Mode > 3)
    return;
  StatusBar_Clear();
  ShowSwConnectStatus();
  const auto Link = NewSwLink(cCommandNames[Mode]);
  if (!PcbLibraryInFront(*Link))
    return;
  switch (Mode)
  {
  case 0:
  {
    const auto Footprint = GetCurrentPcbLibrary()->CurrentComponent();
    Link->EditSwPart(Footprint ? Footprint->GetState_Pattern() : std::string());
    break;
  }
  case 1:
    Link->BuildPartExtrusionsFromBodies();
    break;
  case 2:
    Link->BodiesFromPartExtrusions(false);
    break;
  default:
    Link->BodiesFromPartExtrusions(true);
    break;
  }
  Link->RaiseIfNotDone();
}

// The SolidWorks link's document operations: open, activate, create, save and close documents,
// the board part and product assembly of the current PCB, and feature-tree updating. Failures
// become lines of the run's error and status lists.
#include "platform/cad/SwErrorInfo.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"

#include <unordered_set>
#include <utility>
#include <vector>

namespace
{

constexpr int cSilent = swOpenDocOptions_Silent;

/// The text of one code value of a table; empty when the table lacks it.
template <size_t N>
const char* TextOf(const std::pair<int, const char*> (&aTable)[N], int aCode)
{
  for (const auto& [Code, Text] : aTable)
    if (Code == aCode)
      return Text;
  return nullptr;
}

/// The code's text followed by the program's reason for the failure, when it offers one.
std::string WithReason(const std::shared_ptr<ISldWorks>& aApp, const std::string& aText)
{
  const auto Info = std::dynamic_pointer_cast<ISwErrorInfo>(aApp);
  const std::string Reason = Info ? Info->TakeErrorDescription() : std::string();
  return Reason.empty() ? aText : aText + ": " + Reason;
}

} // namespace

std::string TToSw::WithLoadReason(const std::string& aText)
{
  return WithReason(FSwApp, aText);
}

void TToSw::GetLoadErrorText(int aCode, std::string& aText)
{
  static const std::pair<int, const char*> cTexts[] = {
      {1, "Generic Error"},
      {2, "File Not Found Error"},
      {4, "Id Match Error"},
      {8, "Read Only Warn"},
      {16, "Sharing Violation Warn"},
      {32, "Drawing ANSI Update Warn"},
      {64, "Sheet Scale Update Warn"},
      {128, "Needs Regen Warn"},
      {256, "Base Part Not Loaded Warn"},
      {512, "File Already Open Warn"},
      {1024, "InvalidFileTypeError"},
      {2048, "DrawingsOnlyRapidDraftWarn"},
      {4096, "ViewOnlyRestrictions"},
      {8192, "Future Version"},
      {16384, "View Missing Referenced Config"},
      {32768, "Drawing SF Symbol Convert Warn"},
      {65536, "File With Same Title Already Open"}};
  if (const char* Text = TextOf(cTexts, aCode))
    aText = Text;
}

void TToSw::GetSaveErrorText(int aCode, bool aError, std::string& aText)
{
  static const std::pair<int, const char*> cErrors[] = {
      {1, "Generic Save Error"},
      {2, "Read Only Save Error"},
      {4, "File Name Empty"},
      {8, "FileName Contains At Sign"},
      {16, "File Lock Error"},
      {32, "File Save Format Not Available"},
      {64, "File Save With Rebuild Error"},
      {128, "FileSave As Do Not Overwrite "},
      {256, "File Save As Invalid File Extension"}};
  static const std::pair<int, const char*> cWarnings[] = {
      {1, "Rebuild Error"},           {2, "NeedsRebuild"},
      {4, "Rebuild Error"},           {8, "Views Need Update"},
      {16, "Animator Feature Edits"}, {32, "Edrwings Bad Selection"}};
  const char* Text = aError ? TextOf(cErrors, aCode) : TextOf(cWarnings, aCode);
  aText = Text ? Text : "Unknown Error";
}

void TToSw::SwOpen(const std::string& aFileName, int aDocType, std::shared_ptr<IModelDoc2>& aDoc)
{
  aDoc = nullptr;
  if (!FSwApp)
    return;
  int Errors = 0, Warnings = 0;
  aDoc = FSwApp->OpenDoc6(aFileName, aDocType, cSilent, "", Errors, Warnings);
  if (Errors != 0)
  {
    std::string Text;
    GetLoadErrorText(Errors, Text);
    FErrorReportList->Add("Sw Open Error: " + WithReason(FSwApp, Text) + "; Filename " + aFileName);
  }
  // A document open already is handed back as it is: nothing a row need warn of, least of all
  // for one this link has just built and saved itself.
  if (aDoc)
    Warnings &= ~swFileLoadWarning_AlreadyOpen;
  if (Warnings != 0)
  {
    std::string Text;
    GetLoadErrorText(Warnings, Text);
    FStatusReportList->Add("Sw Open Warning : " + Text + "; Filename " + aFileName);
    if (UpperCase(Text).find("NEEDS REGEN") != std::string::npos && aDoc)
    {
      aDoc->Rebuild(1);
      FStatusReportList->Add("Rebuild invoked");
    }
  }
}

void TToSw::SwOpenExt(const std::string& aFileName, std::shared_ptr<IModelDoc2>& aDoc)
{
  // The extensions are compared exactly, letter case included.
  const std::string Ext = ExtractFileExt(aFileName);
  const int Type = Ext == FAssemblyExt ? swDocASSEMBLY : Ext == FLibPartExt ? swDocPART : swDocNONE;
  SwOpen(aFileName, Type, aDoc);
}

void TToSw::OpenSwFileInFolder(const std::string& aFileName, std::shared_ptr<IModelDoc2>& aDoc)
{
  aDoc = nullptr;
  if (!FileExists(aFileName))
  {
    FErrorReportList->Add("Could not open " + aFileName + ", the file does not exist");
    return;
  }
  if (!FSwApp)
    return;
  FSwApp->SetCurrentWorkingDirectory(ExtractFilePath(aFileName));
  const bool Assembly = UpperCase(ExtractFileExt(aFileName)) == UpperCase(FAssemblyExt);
  SwOpen(aFileName, Assembly ? swDocASSEMBLY : swDocPART, aDoc);
}

void TToSw::ActivateSwDoc(const std::string& aName, std::shared_ptr<IModelDoc2>& aDoc)
{
  int Errors = 0;
  aDoc = FSwApp ? FSwApp->IActivateDoc3(aName, true, Errors) : nullptr;
}

void TToSw::CloseSwDoc(const std::string& aFileName)
{
  if (!FSwApp)
    return;
  try
  {
    FSwApp->CloseDoc(ExtractFileName(aFileName));
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add("Exception quiting PCB Part : " + aFileName + " | " + E.what());
  }
}

bool TToSw::SwSave(const std::shared_ptr<IModelDoc2>& aDoc)
{
  StatusBar_Clear();
  if (!aDoc)
    return false;
  StatusBar_SetText(1, "Save : " + ExtractFileName(aDoc->GetPathName()));
  int Errors = 0, Warnings = 0;
  if (aDoc->Save3(cSilent, Errors, Warnings))
  {
    StatusBar_Clear();
    return true;
  }
  FErrorReportList->Add("Problem saving " + aDoc->GetTitle());
  std::string Text;
  if (Errors != 0)
  {
    GetSaveErrorText(Errors, true, Text);
    FErrorReportList->Add(WithReason(FSwApp, Text));
  }
  if (Warnings != 0)
  {
    GetSaveErrorText(Warnings, false, Text);
    FStatusReportList->Add(Text);
  }
  StatusBar_Clear();
  return false;
}

bool TToSw::SwSaveAs(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aFileName)
{
  StatusBar_Clear();
  StatusBar_SetText(1, "Save as : " + ExtractFileName(aFileName));
  if (!aDoc)
  {
    StatusBar_Clear();
    return false;
  }
  int Errors = 0, Warnings = 0;
  const bool Saved = aDoc->SaveAs4(aFileName, swSaveAsCurrentVersion, cSilent, Errors, Warnings);
  if (!Saved)
  {
    std::string Text;
    if (Errors != 0)
    {
      GetSaveErrorText(Errors, true, Text);
      FErrorReportList->Add("Sw Save As Error : " + WithReason(FSwApp, Text) + " | " + aFileName);
    }
    if (Warnings != 0)
    {
      GetSaveErrorText(Warnings, false, Text);
      FStatusReportList->Add("Sw Save As Warning Return " + Text + " | " + aFileName);
    }
  }
  StatusBar_Clear();
  return Saved;
}

void TToSw::SwNewPart(std::shared_ptr<IModelDoc2>& aPart)
{
  aPart = nullptr;
  if (!FSwApp)
    return;
  const std::string Template = FSwApp->GetUserPreferenceStringValue(swDefaultTemplatePart);
  if (!Template.empty() && FileExists(Template))
    aPart = FSwApp->INewDocument2(Template, 0, 100.0, 100.0);
  else
    aPart = std::dynamic_pointer_cast<IModelDoc2>(FSwApp->INewPart());
}

void TToSw::SwNewAssembly(const std::string& aAssemblyName, std::shared_ptr<IModelDoc2>& aDoc)
{
  aDoc = nullptr;
  if (!FSwApp)
    return;
  std::string Template;
  try
  {
    Template = FSwApp->GetUserPreferenceStringValue(swDefaultTemplateAssembly);
    FStatusReportList->Add("Assembly template : " + Template);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception getting Assembly default template | ") + E.what());
  }
  try
  {
    aDoc = FSwApp->INewDocument2(Template, 0, 100.0, 100.0);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception creating new assembly | ") + E.what());
  }
  if (!aDoc)
  {
    if (Template.empty())
      FErrorReportList->Add("No assembly template is assigned. In SolidWorks go to "
                            "Tools>Options>Default Templates and assign the Assembly template");
    else if (!FileExists(Template))
      FErrorReportList->Add("The assigned assembly template does not exist. In SolidWorks go to "
                            "Tools>Options>Default Templates and assign the Assembly template");
    return;
  }
  SwSaveAs(aDoc, aAssemblyName);
}

void TToSw::EnableFeatureTreeUpdate(const std::shared_ptr<IModelDoc2>& aDoc,
                                    const std::shared_ptr<IFeatureManager>& aFeatureManager,
                                    bool aSwitchOff)
{
  if (!aFeatureManager)
    return;
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(aDoc);
  if (aSwitchOff)
  {
    try
    {
      aFeatureManager->SetEnableFeatureTree(false);
      aFeatureManager->SetEnableFeatureTreeWindow(false);
      if (Assembly && aDoc->GetType() == swDocASSEMBLY)
        Assembly->SetSuspendUpdate(true);
    }
    catch (const std::exception& E)
    {
      FErrorReportList->Add(std::string("Exception disabling Feature Tree : ") + E.what());
    }
    return;
  }
  try
  {
    if (!aFeatureManager->GetEnableFeatureTree())
      aFeatureManager->SetEnableFeatureTree(true);
    if (!aFeatureManager->GetEnableFeatureTreeWindow())
      aFeatureManager->SetEnableFeatureTreeWindow(true);
    if (Assembly && aDoc->GetType() == swDocASSEMBLY && Assembly->GetSuspendUpdate())
      Assembly->SetSuspendUpdate(false);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception enabling Feature Tree : ") + E.what());
  }
}

bool TToSw::SelectEntity(const std::shared_ptr<ISwDispatch>& aEntity)
{
  if (const auto Feature = std::dynamic_pointer_cast<IFeature>(aEntity))
    return Feature->Select2(false, 0);
  if (const auto Component = std::dynamic_pointer_cast<IComponent2>(aEntity))
    return Component->Select4(false, 0);
  return false;
}

// ---- the board part and the product assembly

namespace
{

/// The board sub-assembly name that every board of a folder shared in models built before each
/// board had its own.
constexpr const char* cSharedBoardSubAssemblyName = "BoardOutline_SubAssembly";

std::string BrowseFor(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aTitle,
                      const std::string& aFilter)
{
  TOpenDialog Dialog;
  Dialog.Title = aTitle;
  Dialog.Filter = aFilter;
  Dialog.InitialDir = aBoard ? ExtractFilePath(aBoard->GetState_FileName()) : "";
  return Dialog.Execute() ? Dialog.FileName : std::string();
}

} // namespace

void TToSw::BrowseForPart(std::string& aFileName)
{
  aFileName = BrowseFor(FBoard, "Browse to Part", "SolidWorks Part (*.SldPrt)|*.SLDPRT");
}

void TToSw::BrowseForBoardPart(std::string& aFileName)
{
  aFileName =
      BrowseFor(FBoard, "Browse to Board Outline Part", "SolidWorks Part (*.SldPrt)|*.SLDPRT");
}

void TToSw::BrowseForAssembly(std::string& aFileName)
{
  aFileName = BrowseFor(FBoard, "Browse to Assembly", "SolidWorks Assembly (*.Sldasm)|*.SLDASM");
}

void TToSw::BrowseAndOpenPart(std::shared_ptr<IModelDoc2>& aDoc)
{
  aDoc = nullptr;
  std::string FileName;
  BrowseForPart(FileName);
  if (FileName.empty())
    return;
  ActivateSwDoc(FileName, aDoc);
  if (!aDoc)
    SwOpen(FileName, swDocPART, aDoc);
}

void TToSw::GetBoardPartDoc(std::shared_ptr<IModelDoc2>& aDoc)
{
  aDoc = nullptr;
  std::string FileName = FindBoardSubAssemblyFile();
  if (FileName.empty())
  {
    BrowseForBoardPart(FileName);
    if (FileName.empty())
    {
      FErrorReportList->Add("Board part not found : " + BoardDocumentNames().BoardDocument);
      return;
    }
  }
  ActivateSwDoc(FileName, aDoc);
  if (!aDoc)
  {
    StatusBar_SetText(1, "Opening");
    StatusBar_SetText(2, ExtractFileName(FileName));
    SwOpenExt(FileName, aDoc);
  }
  // Later requests of this link (each update closes it) reopen the same document by its path.
  if (aDoc)
    FBoardDocumentPath = aDoc->GetPathName();
}

std::string TToSw::SourcePcbOfBoardDocument(const std::shared_ptr<IModelDoc2>& aDoc)
{
  if (!aDoc)
    return {};
  const auto Part = aDoc->GetType() == swDocASSEMBLY ? GetPrimarySubPartDoc(aDoc) : aDoc;
  const auto Outline = Part ? FindBoardOutlineExtrusion(FAttDef, Part) : nullptr;
  return Outline ? GetEntityAttributeParameterValue(FAttDef, Outline, "SwSourcePcbFilename")
                 : std::string();
}

void TToSw::RequireBoardDocumentsOfThisPcb(bool aWithAssembly)
{
  if (!FBoard || !FSwApp)
    return;
  const TBoardDocumentNames Names = BoardDocumentNames();
  // The product assembly "<board>" can be another board's document only when that board's name
  // followed by "OutLine" is this one's: only then is it opened (with every part it places) to
  // be checked.
  const std::string Suffix = UpperCase(cBoardDocumentSuffix);
  const std::string Board = UpperCase(FBoardName);
  const bool AssemblyMayBeAnothers =
      aWithAssembly && Board.size() > Suffix.size() &&
      Board.compare(Board.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
  std::vector<std::string> Files{AssemblyMayBeAnothers ? FPcbAssemblyFileName : "",
                                 Names.BoardDocument};
  Files.insert(Files.end(), Names.LayerParts.begin(), Names.LayerParts.end());
  const std::string ThisPcb = FBoard->GetState_FileName();
  std::unordered_set<std::string> Checked;
  for (const std::string& File : Files)
  {
    if (File.empty() || !Checked.insert(UpperCase(File)).second || !FileExists(File))
      continue;
    const bool WasOpen = IsDocumentOpenByFileName(FSwApp, File);
    std::shared_ptr<IModelDoc2> Doc;
    const int Type = SameText(ExtractFileExt(File), FAssemblyExt) ? swDocASSEMBLY : swDocPART;
    if (WasOpen)
      ActivateSwDoc(File, Doc);
    else
      SwOpen(File, Type, Doc);
    // A product assembly names no source itself: its board document does.
    std::shared_ptr<IModelDoc2> Board = Doc;
    if (Doc && Doc->GetType() == swDocASSEMBLY && !GetPrimarySubPartDoc(Doc))
      if (const auto Placed = GetBoardOutlinePartDocFromAttributes(Doc))
        Board = Placed;
    const std::string Source = SourcePcbOfBoardDocument(Board);
    // A layer part of a board built per layer holds its layer's extrusion, not the board's
    // outline: the board document beside it names the PCB it was made from.
    const bool LayerPart =
        Source.empty() && Board && GetBoardOutlineFeatureUsingPregpregOrCoreParam(Board);
    if (Doc && !WasOpen)
      CloseSwDoc(File);
    if (SameText(Source, ThisPcb) || LayerPart)
      continue;
    // A document that holds no board of any PCB was not made by a build (a hand-made one that
    // happens to have the name): it is replaced only when the user says so.
    if (Source.empty())
    {
      if (MessageBox("The document " + File +
                         " was not made from a PCB. Replace it with the model of this PCB?",
                     FProductName, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        continue;
      const std::string Kept =
          "The document " + File + " was not made from a PCB, it is kept : nothing saved";
      FErrorReportList->Add(Kept);
      throw Exception(Kept);
    }
    const std::string Refusal = "The document " + File + " belongs to the PCB " + Source +
                                ", not to this PCB " + ThisPcb + " : nothing saved";
    FErrorReportList->Add(Refusal);
    throw Exception(Refusal);
  }
}

std::string TToSw::FindBoardSubAssemblyFile()
{
  const std::string Own = BoardDocumentNames().BoardDocument;
  if (FileExists(Own))
    return Own;
  if (!FBoardOutlineAsAssembly)
    return {};
  // A model built while every board of a folder shared one sub-assembly name: it is this board's
  // only when its board part was built from this PCB.
  const std::string Shared = FOutlinePartPath + cSharedBoardSubAssemblyName + FAssemblyExt;
  if (!FBoard || !FSwApp || !FileExists(Shared))
    return {};
  const bool WasOpen = IsDocumentOpenByFileName(FSwApp, Shared);
  std::shared_ptr<IModelDoc2> Doc;
  if (WasOpen)
    ActivateSwDoc(Shared, Doc);
  else
    SwOpen(Shared, swDocASSEMBLY, Doc);
  const bool Ours = SameText(SourcePcbOfBoardDocument(Doc), FBoard->GetState_FileName());
  if (Doc && !WasOpen && !Ours)
    CloseSwDoc(Shared);
  return Ours ? Shared : std::string();
}

bool TToSw::GetBoardPartForUpdate()
{
  if (!InitialiseSettings(true))
    return false;
  // A rigid-flex model is refused before any update is asked for, as every update refuses it.
  if (fIsRigidFlexPcb)
    return SetUpForUpdate() != nullptr;
  std::shared_ptr<IModelDoc2> Doc;
  GetBoardPartDoc(Doc);
  return Doc != nullptr;
}

void TToSw::GetAssemblyDoc(bool, std::shared_ptr<IModelDoc2>& aDoc)
{
  aDoc = nullptr;
  if (FPcbAssemblyFileName.empty())
    FErrorReportList->Add("Assembly filename not assigned");
  if (FSwApp && !FPcbAssemblyFileName.empty())
    if (auto Active = FSwApp->IActiveDoc2())
      if (UpperCase(ExtractFileName(Active->GetPathName())) ==
          UpperCase(ExtractFileName(FPcbAssemblyFileName)))
      {
        if (Active->GetType() == swDocASSEMBLY)
        {
          aDoc = Active;
          return;
        }
        FErrorReportList->Add(Active->GetPathName() + " is not an Assembly");
      }
  if (FileExists(FPcbAssemblyFileName))
  {
    SwOpen(FPcbAssemblyFileName, swDocASSEMBLY, aDoc);
    return;
  }
  std::string FileName;
  BrowseForAssembly(FileName);
  if (FileName.empty())
  {
    FStatusReportList->Add(FPcbAssemblyFileName + " does not exist");
    return;
  }
  SwOpen(FileName, swDocASSEMBLY, aDoc);
}

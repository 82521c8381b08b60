// STEP models and SolidWorks parts through SolidWorks itself: a STEP file imported and saved as a
// part, the placed parts saved as STEP files, the components' STEP files made into their parts, and
// every STEP file of a folder made into a part.
#include "board3d/ReaderSupport.h"
#include "core/FileHelpers.h"
#include "core/FileSearch.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "swlayer/SwFeatureLookup.h"

#include <unordered_set>

namespace
{

/// The document type a part or assembly file opens as, by its extension in any case.
int DocTypeOfFile(const std::string& aFile, const std::string& aAssemblyExt)
{
  // The comparison upper-cases both sides, so "U1.SLDASM" and "u1.sldasm" open alike when the
  // assembly extension is ".sldasm". Every other extension, and a name without one, falls to the
  // part type.
  return UpperCase(ExtractFileExt(aFile)) == UpperCase(aAssemblyExt) ? swDocASSEMBLY : swDocPART;
}

} // namespace

// Hands back the imported document through aDoc, or null when there is no SolidWorks connection or
// the load reports an error. Only the load error adds a row to the error report, so callers simply
// test aDoc and move on.
void TToSw::OpenStepFile(const std::string& aStepFileName, std::shared_ptr<IModelDoc2>& aDoc,
                         const std::string& aShownName)
{
  aDoc = nullptr;
  if (!FSwApp)
    return;
  // The protocol is a setting of the SolidWorks application, not an argument of the load, so it
  // has to be set before LoadFile4 runs.
  FSwApp->SetUserPreferenceIntegerValue(swStepProtocolPreference, swStepAP214);
  int Errors = 0;
  auto Doc = FSwApp->LoadFile4(aStepFileName, "r", nullptr, Errors);
  if (Errors != 0)
  {
    std::string Text;
    GetLoadErrorText(Errors, Text);
    // The search below resumes behind the text just inserted. A shown name that itself contains
    // the file name is therefore not matched again, which would keep the loop from ending.
    std::string Row =
        WithLoadReason("Step file open error: " + Text + "; Filename " + aStepFileName);
    // A copy in a folder of the conversion's own, gone once the row is read, is named as the
    // model it is a copy of.
    if (!aShownName.empty())
      for (size_t At = Row.find(aStepFileName); At != std::string::npos;
           At = Row.find(aStepFileName, At + aShownName.size()))
        Row.replace(At, aStepFileName.size(), aShownName);
    FErrorReportList->Add(Row);
    return;
  }
  aDoc = Doc;
}

std::string TToSw::TemporaryAssemblyName(const std::string& aFolder,
                                         const std::string& aPartName) const
{
  // The folder is put in front as it stands, so it must already end with a path delimiter.
  // "C:\Tmp\" and "D:\Parts\R10.sldprt" give "C:\Tmp\R10" with the assembly extension.
  return aFolder + ChangeFileExt(ExtractFileName(aPartName), FAssemblyExt);
}

// A single-product file is saved directly under aPartName. A product structure is first saved as
// the temporary assembly, then its first top-level component is reopened from its own file and
// saved as the part. aDoc is set only once aPartName has been saved; that document is still open,
// and closing it is up to the caller.
void TToSw::SaveStepFileAsSwPart(const std::string& aStepFileName, const std::string& aTmpAssyName,
                                 std::shared_ptr<IModelDoc2>& aDoc, bool,
                                 const std::string& aPartName, const std::string& aShownName)
{
  aDoc = nullptr;
  std::shared_ptr<IModelDoc2> Imported;
  OpenStepFile(aStepFileName, Imported, aShownName);
  if (!Imported)
    return;
  // A file of one product imports as a part: it is the part wanted.
  if (Imported->GetType() == swDocPART)
  {
    // On success the document stays open for the caller; on failure nobody receives it, so it is
    // closed here.
    if (SwSaveAs(Imported, aPartName))
      aDoc = Imported;
    else
      FSwApp->CloseDoc(Imported->GetTitle());
    return;
  }
  // An empty temporary name means there is nowhere to put the assembly, so a product structure is
  // given up while a single part, handled above, still converts.
  if (aTmpAssyName.empty() || !SwSaveAs(Imported, aTmpAssyName))
  {
    FSwApp->CloseDoc(Imported->GetTitle());
    return;
  }
  TSwInterfaceList Components;
  GetTopLevelComponents(Imported, Components);
  const auto First =
      Components.empty() ? nullptr : std::dynamic_pointer_cast<IComponent2>(Components[0]);
  // The path is read while the assembly is still open, because the component belongs to it. No
  // component, or one that is not an IComponent2, leaves File empty and ends the conversion below.
  const std::string File = First ? First->GetPathName() : "";
  CloseSwDoc(aTmpAssyName);
  if (File.empty() || !FileExists(File))
    return;
  std::shared_ptr<IModelDoc2> Part;
  SwOpen(File, DocTypeOfFile(File, FAssemblyExt), Part);
  if (Part && SwSaveAs(Part, aPartName))
    aDoc = Part;
}

// Saves each placed part under the STEP name that GetStepPartList planned for its record. Records
// without such a name are passed over, and a part that does not open does not stop the rest.
void TToSw::ConvertSwPartsToStep(const std::string& aTargetFolder)
{
  // Declared before the first return, so the collected reports are shown on every way out,
  // including failed settings.
  const TScopeExit Reports([this] { DisplayReportsInMessagePanel(FProductName); });
  if (!InitialiseSettings(true))
    return;
  GetStepPartList(aTargetFolder);
  // Set once for the whole run, since each save to STEP below takes the protocol from this
  // application setting.
  FSwApp->SetUserPreferenceIntegerValue(swStepProtocolPreference, swStepAP214);
  const auto Progress = OpenProgress("Converting Sw Parts to Step", FPartPlacementList->Count());
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto Record = FPartPlacementList->GetPcbRecord(i);
    if (!Record || Record->fStepFileName.empty())
      continue;
    const std::string Part = Record->FActualPart;
    std::shared_ptr<IModelDoc2> Doc;
    SwOpen(Part, DocTypeOfFile(Part, FAssemblyExt), Doc);
    if (!Doc)
      continue;
    const bool Saved = SwSaveAs(Doc, Record->fStepFileName);
    // Closed whether or not the save worked, so that documents do not pile up in SolidWorks over a
    // long list.
    FSwApp->CloseDoc(Doc->GetTitle());
    if (Saved)
      fMessagePanelMgr->AddWithPcbObjectZoom("Status", "", Part + " saved as Step file", 3,
                                             Record->fComp, -1);
  }
}

// Goes through the placement list, imports the STEP file of each record that has one and saves it
// as the record's actual part. The search path and the cross-reference file are updated only after
// the loop, from what was really saved.
void TToSw::ConvertStepModelsToSwParts(const std::string& aTargetFolder)
{
  const TScopeExit Reports([this] { DisplayReportsInMessagePanel(FProductName); });
  if (!InitialiseSettings(true))
    return;
  GetStepPartList(aTargetFolder);
  const bool IncludePath = FReg->GetBooleanFromRegistryExt("PartXrefIncludePath", true);
  const int Selection = FReg->GetIntegerFromRegistryExt("PartSelectionIndex", 0);
  // Only these two selections collect cross-reference lines; with the others the file is left
  // alone at the end.
  const bool UseXref = Selection == 1 || Selection == 4;
  const std::string Folder = IncludeTrailingPathDelimiter(aTargetFolder);
  TStringList XrefLines;
  std::string LastPart;
  const auto Progress = OpenProgress("Converting Step Files", FPartPlacementList->Count());
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto Record = FPartPlacementList->GetPcbRecord(i);
    if (!Record || Record->FAutoPart)
      continue;
    // The list plans STEP files only where none exists yet; the files to convert are the ones
    // that exist in the folder.
    std::string StepFile = Record->fStepFileName;
    // Without a planned name the file is looked for in the target folder under the part's own
    // name: "D:\Lib\R10.sldprt" and "C:\Out" give "C:\Out\R10" with the STEP extension.
    if (StepFile.empty())
      StepFile = Folder + ChangeFileExt(ExtractFileName(Record->FActualPart), FStepFileExt);
    if (!FileExists(StepFile))
      continue;
    std::shared_ptr<IModelDoc2> Doc;
    OpenStepFile(StepFile, Doc);
    if (!Doc)
      continue;
    if (SwSaveAs(Doc, Record->FActualPart))
    {
      // Remembered only after a successful save. It stays empty when nothing was converted, and
      // the part search path is then not touched.
      LastPart = Record->FActualPart;
      if (UseXref)
        XrefLines.Add(Record->fFootprint + "=" +
                      (IncludePath ? Record->FActualPart : ExtractFilePath(Record->FActualPart)));
      fMessagePanelMgr->AddWithPcbObjectZoom("Status", "", "Saved Step file as : " + LastPart, 3,
                                             Record->fComp, -1);
    }
    FSwApp->CloseDoc(Doc->GetTitle());
  }
  if (!LastPart.empty() && FileExists(LastPart))
  {
    const std::string Folders = FReg->GetStringFromRegistry(fPartSearchPathKey);
    if (Folders.find(aTargetFolder) == std::string::npos)
      FReg->SetStringInRegistry(fPartSearchPathKey, Folders + "," + Folder);
  }
  const std::string XrefFile = FReg->GetStringFromRegistry("FootprintXrefFile");
  // Lines are added only to a cross-reference file that already exists; its present lines are
  // loaded first and stay ahead of the new ones.
  if (UseXref && FileExists(XrefFile))
  {
    TStringList Lines;
    Lines.LoadFromFile(XrefFile);
    Lines.AddStrings(XrefLines);
    Lines.SaveToFile(XrefFile);
    FStatusReportList->Add("Xref File created " + XrefFile);
  }
}

// Each part is written beside its STEP file, so "C:\In\U1.step" becomes "C:\In\U1.sldprt". A file
// that fails adds an error row and the loop goes on with the next.
void TToSw::ConvertStepFilesInFolderToSwParts(const std::string& aTargetFolder)
{
  const TScopeExit Reports([this] { DisplayReportsInMessagePanel(FProductName); });
  if (!InitialiseSettings(true))
    return;
  TStringList Files;
  FindFilesContaining(aTargetFolder, ".step", Files);
  MakeSolidWorksVisible();
  const auto Progress = OpenProgress("Converting Step files", Files.Count());
  for (int i = 0; i < Files.Count(); ++i)
  {
    StepProgress();
    const std::string File = Files[i];
    const std::string PartName = ChangeFileExt(File, ".sldprt");
    // The temporary assembly of a product structure, with its parts, goes to a folder of its
    // own, removed once the part is made (or not).
    const TConversionFolder Scratch("vantori-step-");
    // When the scratch folder has no path the name stays empty, which tells SaveStepFileAsSwPart
    // to convert only files that import as a single part.
    const std::string TmpAssy =
        Scratch.Path().empty() ? std::string() : TemporaryAssemblyName(Scratch.Path(), PartName);
    std::shared_ptr<IModelDoc2> Doc;
    SaveStepFileAsSwPart(File, TmpAssy, Doc, true, PartName);
    if (!Doc)
      FErrorReportList->Add("Failed to save Step model : " + File);
    else
      FSwApp->CloseDoc(Doc->GetTitle());
  }
}

void TToSw::SaveAsForSwAssembly(const std::shared_ptr<IModelDoc2>&, const std::string&,
                                std::shared_ptr<IModelDoc2>& aDoc)
{
  aDoc = nullptr;
  ShowMessage("Vedidi Step Assembly not yet supported");
}

bool TToSw::GetStepPartOffsetsFromSwPart()
{
  const auto Progress = OpenProgress("Getting Origin Offsets", FPartPlacementList->Count());
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto Record = FPartPlacementList->GetPcbRecord(i);
    if (!Record || Record->FAutoPart)
      continue;
    std::shared_ptr<IModelDoc2> Doc;
    SwOpen(Record->FActualPart, DocTypeOfFile(Record->FActualPart, FAssemblyExt), Doc);
  }
  return false;
}

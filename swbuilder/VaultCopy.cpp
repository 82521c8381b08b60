// The link's vault branch: the login and the copy of the parts a build needs from the vault
// project into the working folder.
#include "platform/host/StatusBar.h"
#include "platform/rtl/FolderListing.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/VaultViewer.h"

#include <unordered_map>
#include <unordered_set>

// The viewer lives only for this call, so this tells whether a login works and reports it;
// CopyPartsFromPdmVault creates a viewer and logs in for itself.
bool TToSw::PdmLogin()
{
  const auto Viewer = std::make_unique<TVaultViewer>();
  Viewer->SetReg(FReg);
  if (Viewer->PdmwLogin(false))
  {
    FStatusReportList->Add("PDMWorks login OK");
    return true;
  }
  FErrorReportList->Add("PDMWorks login failed");
  return false;
}

// Logs in, loads the project's documents into the viewer, picks those the placement list needs and
// copies them. The steps depend on each other: the placement list and the viewer's tree must both
// be filled before ListVaultPartsToCopy matches them.
void TToSw::CopyPartsFromPdmVault()
{
  const auto Viewer = std::make_unique<TVaultViewer>();
  Viewer->SetReg(FReg);
  Viewer->SetViewAllDocs(true);
  TStringList Names;
  SetupPlacementList();
  const std::string Project = FReg ? FReg->GetStringFromRegistry("PdmWorksProject") : "";
  std::string Folder = fPdmwFolder;
  if (Folder.empty())
  {
    FErrorReportList->Add("PDMWorks Folder not assigned");
    return;
  }
  // CopyVaultParts joins folder and file name directly, so the delimiter has to be there from here
  // on.
  Folder = IncludeTrailingPathDelimiter(Folder);
  ReportVaultWorkingFolder(Project, Folder);
  if (!Viewer->PdmwLogin(false))
    return;
  FStatusReportList->Add("Logged in to PDMWorks | Server : " + Viewer->PdmwServer() +
                         " | User Name: " + Viewer->LoginName());
  const auto PdmwProject = Viewer->GetProjectByName(Project);
  if (!PdmwProject)
  {
    FErrorReportList->Add("Failed to get Pdmw Project : " + Project);
    return;
  }
  // Fills the tree that ListVaultPartsToCopy reads through PartsInTree, and the cycle and depth
  // notes reported next.
  Viewer->DisplayPartsFromProject(PdmwProject);
  for (int i = 0; i < Viewer->ProjectCycles().Count(); ++i)
    FErrorReportList->Add("PDMWorks project is its own sub-project, walked once : " +
                          Viewer->ProjectCycles().Strings(i));
  if (!Viewer->ProjectTooDeep().empty())
    FErrorReportList->Add(Viewer->ProjectTooDeep());
  ListVaultPartsToCopy(*Viewer, Names);
  CopyVaultParts(*Viewer, Names, Folder);
}

void TToSw::ReportVaultWorkingFolder(const std::string& aProject, const std::string& aFolder)
{
  FStatusReportList->Add("PDMWorks Project : " + aProject);
  FStatusReportList->Add("PDMWorks Working Folder : " + aFolder);
  if (DirectoryExists(aFolder))
    FStatusReportList->Add("PDMWorks Working Folder exists : " + aFolder);
  else
  {
    FStatusReportList->Add("PDMWorks Working Folder does not exist : " + aFolder);
    if (ForceDirectories(aFolder))
      FStatusReportList->Add("Created PDMWorks Working Folder : " + aFolder);
    else
      FErrorReportList->Add("Failed to create PDMWorks Working Folder : " + aFolder);
  }
}

// Matches placement records against the vault documents and adds each needed name once, spelled as
// in the tree. Parts the vault does not show are left out.
void TToSw::ListVaultPartsToCopy(TVaultViewer& aViewer, TStringList& aNames)
{
  // The documents shown, by name ignoring case (the tree's names), looked up once per record.
  std::unordered_map<std::string, std::string> InTree;
  TStringList& Parts = aViewer.PartsInTree();
  for (int i = 0; i < Parts.Count(); ++i)
  {
    const std::string Name = Parts.Names(i);
    // emplace keeps the first entry, so of two names that differ only in case the earlier one in
    // the tree is used.
    InTree.emplace(UpperCase(Name), Name);
  }
  // The returned pointer refers to the string inside InTree, which is not changed after this
  // point; null means no such document.
  const auto Find = [&InTree](const std::string& aKey) -> const std::string*
  {
    const auto It = InTree.find(UpperCase(aKey));
    return It == InTree.end() ? nullptr : &It->second;
  };
  std::unordered_set<std::string> Listed;
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    const auto Record = FPartPlacementList->GetPartRecord(i);
    if (!Record || Record->FPartName.empty())
      continue;
    const std::string* Name = nullptr;
    if (!Record->FPartExt.empty())
      Name = Find(Record->FPartName + Record->FPartExt);
    else
    {
      // A record without an extension is tried as a library part first and as an assembly only if
      // that fails. One with an extension is matched with just that extension.
      Name = Find(Record->FPartName + FLibPartExt);
      if (!Name)
        Name = Find(Record->FPartName + FAssemblyExt);
    }
    // Ten placements of the same resistor give one name to copy, because insert reports true only
    // the first time.
    if (Name && Listed.insert(*Name).second)
      aNames.Add(*Name);
  }
}

// Works through the names one by one and reports the outcome of each copy. An exception is caught
// inside the loop, so a failing document does not keep the following ones from being copied.
void TToSw::CopyVaultParts(TVaultViewer& aViewer, const TStringList& aNames,
                           const std::string& aFolder)
{
  BeginProgress("Copying Parts from Vault", aNames.Count());
  // Closes the progress display even if something outside the try block throws.
  const TScopeExit EndRun([] { EndProgress(); });
  // The working folder is listed once for the case matching of the new parts' names, not once per
  // part.
  const TFolderListingScope Listing;
  for (int i = 0; i < aNames.Count(); ++i)
  {
    StepProgress();
    // Declared outside the try block so that the handler can name the file; it is still empty if
    // the failure came before the name was known.
    std::string FileName;
    try
    {
      const auto Document = aViewer.PdmwConn()->GetSpecificDocument(aNames.Strings(i), "");
      if (!Document)
        continue;
      const std::string VaultName = Document->Name();
      FileName = VaultDocumentFileName(VaultName);
      // An empty result means the vault's name cannot serve as a file name, so the row shows the
      // raw vault name instead.
      if (FileName.empty())
      {
        FErrorReportList->Add("Failed to copy part to PDMWorks Folder " + aFolder + VaultName +
                              " | invalid file name");
        continue;
      }
      const std::string Target = aFolder + FileName;
      // A file already in the working folder is never overwritten, so local changes survive, and a
      // newer vault copy arrives only once the local file is gone.
      if (FileExists(Target))
      {
        FStatusReportList->Add("Part exists in Working Folder " + Target +
                               " | not copied from Vault");
        continue;
      }
      const int Result = Document->CopyTo(Target);
      if (Result == 0)
        FStatusReportList->Add("Part copied to Working Folder " + Target);
      else
        // A part that did not arrive is said here, not first at placement.
        FErrorReportList->Add("Failed to copy part to PDMWorks Folder " + Target + " | result " +
                              IntToStr(Result));
    }
    catch (const std::exception& E)
    {
      FErrorReportList->Add("Failed to copy part to PDMWorks Folder " + aFolder + FileName + " | " +
                            E.what());
    }
  }
}

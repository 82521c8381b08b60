// Part file resolution of the board 3D data object: the part name of a component by the part
// selection method, the cross-reference look-up, the ordered search of the part folders (through a
// folder index while the placement list is built), the part files of the records, the copies for
// PDM support, the 3D-model field from the cross-reference and the smaller look-ups.
#include "board3d/Board3dNumbers.h"
#include "board3d/Pcb3dData.h"
#include "board3d/ReaderSupport.h"
#include "core/FileHelpers.h"
#include "core/FileSearch.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PcbNames.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace
{

/// The key under which the file seam finds a name: it matches names ignoring case.
std::string FileKey(const std::string& aName)
{
  return LowerCase(aName);
}

/// Splits a part value "file|configuration" at its first "|".
void SplitPartValue(const std::string& aValue, std::string& aFile, std::string& aConfig)
{
  const size_t bar = aValue.find('|');
  aFile = bar == std::string::npos ? aValue : aValue.substr(0, bar);
  aConfig = bar == std::string::npos ? "" : aValue.substr(bar + 1);
}

/// The comment text of a component; empty when it has none.
std::string CommentOf(const std::shared_ptr<IPCB_Component>& aComp)
{
  const auto text = aComp ? aComp->Comment() : nullptr;
  return text ? text->GetState_Text() : "";
}

} // namespace

/// Which listed part folder (and below it, which folder) holds a file name: every listed folder is
/// read once, in the order the search visits it (its own files, then its sub-folders depth first
/// in listing order), and the first folder per name is kept. A look-up then gives what the
/// folder-by-folder search gives.
class TCommonPcb3DFormAdV8::TPartFolderIndex
{
public:
  TPartFolderIndex(const TStringList& aFolders, bool aRecurse)
  {
    for (const std::string& folder : aFolders)
    {
      FRoots.emplace_back();
      Read(IncludeTrailingPathDelimiter(folder), aRecurse, FRoots.back());
    }
  }

  /// The folder (with "\") of the first listed folder that holds aFileName; false when none.
  bool Find(const std::string& aFileName, std::string& aFolder) const
  {
    const std::string key = FileKey(aFileName);
    for (const auto& root : FRoots)
      if (const auto it = root.find(key); it != root.end())
      {
        aFolder = it->second;
        return true;
      }
    return false;
  }

private:
  using TFolderMap = std::unordered_map<std::string, std::string>;

  static void Read(const std::string& aDir, bool aRecurse, TFolderMap& aMap)
  {
    const auto entries = ListDirectory(aDir, "*", faAnyFile);
    std::vector<std::string> subFolders;
    for (const TSearchRec& entry : entries)
    {
      if (entry.Name == "." || entry.Name == "..")
        continue;
      if ((entry.Attr & faDirectory) != 0)
        subFolders.push_back(entry.Name);
      // A link counts as a file when it leads to one; links to folders are not descended.
      else if ((entry.Attr & faSymLink) == 0 || FileExists(aDir + entry.Name))
        aMap.emplace(FileKey(entry.Name), aDir);
    }
    if (!aRecurse)
      return;
    for (const std::string& sub : subFolders)
      Read(aDir + sub + PathDelim, aRecurse, aMap);
  }

  std::vector<TFolderMap> FRoots;
};

/// The first cross-reference line of each name (ignoring case).
class TCommonPcb3DFormAdV8::TXrefIndex
{
public:
  std::unordered_map<std::string, int> FirstLine;

  explicit TXrefIndex(const TStringList& aLines)
  {
    for (int i = 0; i < aLines.Count(); ++i)
    {
      const std::string& line = aLines[i];
      const size_t equals = line.find('=');
      if (equals != std::string::npos)
        FirstLine.emplace(UpperCase(line.substr(0, equals)), i);
    }
  }
};

void TCommonPcb3DFormAdV8::IndexPartFolders(bool aActive)
{
  FPartFolderIndex =
      aActive ? std::make_shared<TPartFolderIndex>(*FPartLibSearchPathList, FRecurseDirs) : nullptr;
}

void TCommonPcb3DFormAdV8::IndexXrefLines(bool aActive)
{
  FXrefIndex = aActive && FPartXrefList ? std::make_shared<TXrefIndex>(*FPartXrefList) : nullptr;
}

bool TCommonPcb3DFormAdV8::XrefValue(const std::string& aName, std::string& aValue)
{
  if (!FPartXrefList)
    return false;
  int index = -1;
  if (FXrefIndex)
  {
    if (const auto it = FXrefIndex->FirstLine.find(UpperCase(aName));
        it != FXrefIndex->FirstLine.end())
      index = it->second;
  }
  else
  {
    // A single look-up outside the list's making: the lines may have changed since.
    for (int i = 0; i < FPartXrefList->Count() && index < 0; ++i)
    {
      const std::string& line = (*FPartXrefList)[i];
      const size_t equals = line.find('=');
      if (equals != std::string::npos && SameText(line.substr(0, equals), aName))
        index = i;
    }
  }
  if (index < 0)
    return false;
  const std::string& line = (*FPartXrefList)[index];
  aValue = line.substr(line.find('=') + 1);
  return true;
}

// ---- names of a component's part

bool TCommonPcb3DFormAdV8::GetPartNameFromXrefFile(const std::string& aPartKeyStr,
                                                   std::string& Folder, std::string& PartNameNoExt,
                                                   std::string& Ext, std::string& Config)
{
  std::string value;
  if (!XrefValue(aPartKeyStr, value) || value.empty())
    return false;
  if (FUsePartConfigs && value[0] == '|')
    return false;
  std::string file, config;
  SplitPartValue(value, file, config);
  if (file.empty())
    return false;
  Config = config;
  Ext = ExtractFileExt(file);
  Folder = ExtractFilePath(file);
  PutBackslashOnDirectoryName(Folder);
  PartNameNoExt = RemoveFileExtension(ExtractFileName(file));
  return true;
}

void TCommonPcb3DFormAdV8::ConstructPartNameDataExt(const std::shared_ptr<IPCB_Component>& Comp,
                                                    std::string& Folder, std::string& PartNameNoExt,
                                                    std::string& Ext, std::string& Config)
{
  const std::string footprint = Comp ? Comp->GetState_Pattern() : "";
  auto fallback = [&](const std::string& aName)
  {
    Folder.clear();
    Ext.clear();
    Config = "Default";
    PartNameNoExt = SanitiseName(aName);
  };
  switch (FPartSelectionIndex)
  {
  case 1:
    if (!GetPartNameFromXrefFile(footprint, Folder, PartNameNoExt, Ext, Config))
      fallback(footprint);
    break;
  case 4:
  {
    const std::string comment = CommentOf(Comp);
    if (!GetPartNameFromXrefFile(comment, Folder, PartNameNoExt, Ext, Config))
      fallback(comment);
    break;
  }
  case 2:
    SplitPartValue(Comp ? Comp->GetState_SourceLibReference() : "", PartNameNoExt, Config);
    Folder.clear();
    Ext.clear();
    if (PartNameNoExt.empty())
      fallback(footprint);
    break;
  case 3:
  {
    std::string file;
    SplitPartValue(Comp ? Comp->GetState_DefaultPCB3DModel() : "", file, Config);
    Ext.clear();
    Folder = ExtractFilePath(file);
    PutBackslashOnDirectoryName(Folder);
    PartNameNoExt = RemoveFileExtension(ExtractFileName(file));
    if (PartNameNoExt.empty())
      fallback(footprint);
    break;
  }
  default:
    fallback(footprint);
    break;
  }
}

void TCommonPcb3DFormAdV8::ConstructPartNameData(const std::string& FootprintName,
                                                 std::string& Folder, std::string& PartNameNoExt,
                                                 std::string& Ext, std::string& Config)
{
  std::string value, file, config;
  if ((FUsePdmVault || FUseFootprintXref) && XrefValue(FootprintName, value) && !value.empty())
  {
    SplitPartValue(value, file, config);
    if (!file.empty())
    {
      Config = config;
      Ext = ExtractFileExt(file);
      PartNameNoExt = RemoveFileExtension(ExtractFileName(file));
      Folder = FUsePdmVault ? "" : ExtractFilePath(file);
      PutBackslashOnDirectoryName(Folder);
      return;
    }
  }
  Folder.clear();
  Ext.clear();
  Config = "Default";
  PartNameNoExt = SanitiseName(FootprintName);
}

std::string TCommonPcb3DFormAdV8::ConstructPartName(const std::string& FootprintName)
{
  std::string value;
  if ((FUsePdmVault || FUseFootprintXref) && XrefValue(FootprintName, value) && !value.empty())
    return value;
  return SanitiseName(FootprintName);
}

// ---- existence of a part

bool TCommonPcb3DFormAdV8::FindPartInFolders(const std::string& aName, const std::string& aExt,
                                             std::string& aFolder)
{
  const std::string path = ExtractFilePath(aName);
  // Names with a folder go the direct way: the index knows file names only.
  if (!FPartFolderIndex || !path.empty())
    return FindPartFileInFolders(aName, aExt, *FPartLibSearchPathList, FUseFootprintXref,
                                 FRecurseDirs, aFolder, *fDebuglog);
  fDebuglog->Add("Looking for : " + aName + aExt);
  std::string found;
  const bool result = FPartFolderIndex->Find(aName + aExt, found);
  fDebuglog->Add(result ? "Found File: " + found + aName + aExt
                        : "Failed to find : " + aName + aExt);
  aFolder = IncludeTrailingPathDelimiter(found);
  return result;
}

bool TCommonPcb3DFormAdV8::PartExistsCheckWithOrder(const std::string& aPartName,
                                                    bool aAssemblyFirst, std::string& Path,
                                                    std::string& Ext)
{
  const std::string& first = aAssemblyFirst ? FAssemblyExt : FLibPartExt;
  const std::string& second = aAssemblyFirst ? FLibPartExt : FAssemblyExt;
  if (FUsePdmVault && !fPdmwFolder.empty())
  {
    Path = fPdmwFolder;
    for (const std::string* ext : {&first, &second})
      if (FileExists(fPdmwFolder + aPartName + *ext))
      {
        Ext = *ext;
        return true;
      }
    return false;
  }
  for (const std::string* ext : {&first, &second})
    if (FindPartInFolders(aPartName, *ext, Path))
    {
      Ext = *ext;
      return true;
    }
  return false;
}

void TCommonPcb3DFormAdV8::AddExistingPartsToPlacementList()
{
  // Records of one part file share its look-up; the key holds the folder, so parts of one name
  // from different folders stay apart.
  std::unordered_map<std::string, std::string> resolved;
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    const auto& record = FPartPlacementList->GetPartRecord(i);
    if (record->FAutoPart)
      continue;
    const std::string name = record->FPartFolder + record->FPartName;
    const std::string key = UpperCase(name);
    if (const auto it = resolved.find(key); it != resolved.end())
    {
      record->FActualPart = it->second;
      continue;
    }
    std::string path, ext;
    if (PartExistsCheckWithOrder(name, fCheckForAssemblyPartFirst, path, ext))
    {
      record->FActualPart = path + ExtractFileName(name) + ext;
      resolved.emplace(key, record->FActualPart);
    }
  }
}

void TCommonPcb3DFormAdV8::AddAutoPartsToPlacementList(bool ForListParts)
{
  bool anyAutoPart = false;
  // The first record of each automatic part file: the part is made once, at its height.
  std::unordered_map<std::string, int> firstOfPart;
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    const auto& record = FPartPlacementList->GetPartRecord(i);
    if (!record->FAutoPart)
      continue;
    anyAutoPart = true;
    record->FActualPart = FAutoPartsPath + record->FPartName + FLibPartExt;
    const auto [first, isFirst] = firstOfPart.emplace(UpperCase(record->FActualPart), i);
    if (isFirst)
      continue;
    const auto& shared = FPartPlacementList->GetPartRecord(first->second);
    if (std::fabs(shared->FHeight - record->FHeight) > cSameHeightToleranceInHostUnits)
      AddStatusLineOnce("Components of footprint " + shared->fFootprint +
                        " differ in height; their automatic part has the height of " +
                        shared->FDes + " : " +
                        FormatFloat("0.##", HostUnitsToMils(shared->FHeight)) + " mil");
  }
  if (anyAutoPart && !FPdmSupport && !ForListParts && !ForceDirectories(FAutoPartsPath))
    FErrorReportList->Add("Failed to create directory " + FAutoPartsPath);
}

std::string TCommonPcb3DFormAdV8::GetPartNameForFootprint(const std::string& aFootprintName)
{
  const std::string name = LookUpPartName(aFootprintName, FPartXrefList.get(), FUseFootprintXref);
  std::string path, ext;
  if (PartExistsCheckWithOrder(name, false, path, ext))
    return path + ExtractFileName(name) + ext;
  return "";
}

// ---- copies, the 3D-model field and the smaller look-ups

void TCommonPcb3DFormAdV8::CopyPartsForPdmSupport()
{
  const std::string folder = IncludeTrailingPathDelimiter(FPcbAssemblyPath + "ProjectParts");
  if (!DirectoryExists(folder))
    ForceDirectories(folder);
  if (!DirectoryExists(folder))
  {
    FErrorReportList->Add("Failed to create project parts folder : " + folder);
    return;
  }
  const std::string assembly = RemoveFileExtension(ExtractFileName(FPcbAssemblyFileName));
  BeginProgress("Copying Parts to Project folder", FPartPlacementList->Count());
  {
    const TScopeExit endProgress([] { EndProgress(); });
    for (int i = 0; i < FPartPlacementList->Count(); ++i)
    {
      StepProgress();
      const auto& record = FPartPlacementList->GetPartRecord(i);
      const std::string part = record->FActualPart;
      if (part.empty() || !FileExists(part))
        continue;
      const std::string copy = folder + assembly + "_" + ExtractFileName(part);
      if (!FileExists(copy))
        DuplicateFile(part, copy);
      if (FileExists(copy))
      {
        record->FActualPart = copy;
        FStatusReportList->Add(ExtractFileName(part) + " copied to " + copy);
      }
    }
  }
  FStatusReportList->Add("Copied Parts to the Project Parts folder : " + folder);
}

void TCommonPcb3DFormAdV8::Load3DModelFieldFromXrefFile()
{
  const std::string fileName = FReg ? FReg->GetStringFromRegistry("FootprintXrefFile") : "";
  if (fileName.empty())
  {
    // No file to name: the setting that names it is.
    ShowMessage("Part Xref File not set : FootprintXrefFile");
    NotDone("Part Xref File not set : FootprintXrefFile");
    return;
  }
  if (!FileExists(fileName))
  {
    ShowMessage("Part Xref File " + fileName + " does not exist");
    NotDone("Part Xref File " + fileName + " does not exist");
    return;
  }
  TStringList lines;
  lines.LoadFromFile(fileName);
  const TXrefIndex index(lines);
  TInterfaceList components;
  GetBoardObjects(FBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet::Range(1, 75));
  // The run ends on every way out, also when the host refuses a write.
  const auto progress = OpenProgress("Loading 3D Model Fields", components.Count());
  for (int i = 0; i < components.Count(); ++i)
  {
    StepProgress();
    const auto comp = components.ItemAs<IPCB_Component>(i);
    if (!comp)
      continue;
    const auto it = index.FirstLine.find(UpperCase(comp->GetState_Pattern()));
    if (it == index.FirstLine.end())
      continue;
    // A line without a part ("0805=|", as the editor writes a footprint without one) changes
    // nothing; the configuration follows "|" only when there is one.
    const std::string& line = lines[it->second];
    const std::string value = line.substr(line.find('=') + 1);
    const size_t bar = value.find('|');
    const std::string part = value.substr(0, bar);
    const std::string config = bar == std::string::npos ? std::string() : value.substr(bar + 1);
    if (!part.empty())
      comp->SetState_DefaultPCB3DModel(config.empty() ? part : part + "|" + config);
  }
}

std::string TCommonPcb3DFormAdV8::PartNameForSelectedComponent()
{
  TInterfaceList components;
  GetBoardObjects(FBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet::Range(1, 75));
  std::shared_ptr<IPCB_Component> selected;
  for (int i = 0; i < components.Count() && !selected; ++i)
    if (const auto comp = components.ItemAs<IPCB_Component>(i); comp && comp->GetState_Selected())
      selected = comp;
  if (!selected)
  {
    FErrorReportList->Add("No components selected");
    return "";
  }
  const std::string footprint = selected->GetState_Pattern();
  if (footprint.empty())
    return "";
  const int index = FPartPlacementList->GetIndexOfFootprint(footprint);
  if (index < 0)
  {
    FErrorReportList->Add("Footprint not in placement list");
    return "";
  }
  const auto& record = FPartPlacementList->GetPartRecord(index);
  const auto pcbRecord = FPartPlacementList->GetPcbRecord(index);
  fMessagePanelMgr->AddWithPcbObjectZoom(
      "Report", record->FDes, "Footprint : " + footprint + " | Part : " + record->FActualPart, 3,
      pcbRecord ? pcbRecord->fComp : nullptr, -1);
  if (FileExists(record->FActualPart))
    return record->FActualPart;
  FErrorReportList->Add("Part Name : " + record->FActualPart);
  return "";
}

void TCommonPcb3DFormAdV8::GetPartNames(TStringList& List)
{
  TInterfaceList components;
  GetBoardObjects(FBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet::Range(1, 75));
  for (int i = 0; i < components.Count(); ++i)
    if (const auto comp = components.ItemAs<IPCB_Component>(i); DoPlaceCheck(comp))
      List.Add(SanitiseName(comp->GetState_Pattern()) + "=" +
               BuildFeatureTreeNameForComponents(comp));
}

void TCommonPcb3DFormAdV8::DeleteExistingPart(const std::string& aName, bool aByPassDelete)
{
  if (aByPassDelete || FReUseCreatedParts)
    return;
  if (FileExists(aName) && !DeleteFile(aName))
    FErrorReportList->Add("Failed to delete existing Created Part " + aName);
}

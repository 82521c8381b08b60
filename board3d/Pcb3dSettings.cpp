// The board 3D data object's settings: every export setting read in order with its default, the
// write-backs, relative and listed part folders, and the settings summary.
#include "board3d/Pcb3dData.h"
#include "board3d/SettingDefaults.h"
#include "core/ProductConstants.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/OutliningNames.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/Rounding.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"

namespace
{

/// The folder of the current PCB document, without a trailing backslash.
std::string CurrentPcbFolder()
{
  return ExcludeTrailingPathDelimiter(ExtractFilePath(GetCurrentPcbFileName()));
}

/// A stored classic layer number (low byte) as a layer identifier; 0 for a number that is no
/// classic layer.
TV7_Layer CompOutlineLayerFromStored(int32_t aStored)
{
  // Only the low byte counts: a stored 313 (256 + 57) is read as layer 57.
  return V6LayerToV7Layer(aStored & 0xFF);
}

// The order is that of FPartSelectionIndex, which ReportPrefSettings uses as a direct index after
// checking it against 0 to 5. A new name needs that bound raised as well.
const char* const cPartSelectionNames[] = {"Footprint", "Xref",    "LibRef",
                                           "3D Model",  "Comment", "Schematic Parameter"};

} // namespace

// Makes a stored folder absolute against the current PCB's folder. With the PCB in C:\Jobs, both
// .\Asm and Asm become C:\Jobs\Asm, while D:\Asm and a path that starts with a backslash stay as
// they are. Empty stays empty, which SetupFileNames later takes as a wish for the board's own
// folder.
std::string TCommonPcb3DFormAdV8::CheckIfFolderRelative(const std::string& aFolder) const
{
  if (aFolder.empty())
    return "";
  if (aFolder[0] == '.')
    return CurrentPcbFolder() + aFolder.substr(1);
  // A folder without a drive or share lies under the PCB's folder, never in whatever folder the
  // program happens to run in.
  if (ExtractFileDrive(aFolder).empty() && !IsPathDelimiter(aFolder[0]))
    return IncludeTrailingPathDelimiter(CurrentPcbFolder()) + aFolder;
  return aFolder;
}

void TCommonPcb3DFormAdV8::CheckFolderSearchList()
{
  for (int i = 0; i < FPartLibSearchPathList->Count(); ++i)
  {
    // Works on a copy, since the helper changes its argument in place, and then puts the result
    // back at the same index. Only the ending changes; relative folders are not resolved here.
    std::string folder = FPartLibSearchPathList->Strings(i);
    PutBackslashOnDirectoryName(folder);
    FPartLibSearchPathList->Put(i, folder);
  }
}

// Loads the settings into the members in an order that matters, as several of them decide how
// later ones are read. The registry object, the part folder key, the rigid-flex flag and, for
// layer stack thicknesses, the layer list must be set before the call. Without a registry the user
// gets a message and each member keeps its value. Besides reading, it writes two entries back.
void TCommonPcb3DFormAdV8::GetRegSettings()
{
  if (!FReg)
  {
    ShowMessage("Registry component not assigned in ParamSelectForm");
    return;
  }
  auto& reg = *FReg;
  // Read ahead of the folders, because it decides whether the stored assembly folders are looked
  // at or both paths become the PCB's folder.
  fAssemblyPathFromPcb = reg.GetBooleanFromRegistryExt(
      "AssemblyPathFromPcb", BooleanSettingDefault("AssemblyPathFromPcb"));
  FRunRemote = reg.GetBooleanFromRegistry("RunRemote");
  FRemoteComputerName = reg.GetStringFromRegistry("RemoteComputerName");
  if (fAssemblyPathFromPcb)
  {
    FLocalAsmPath = CurrentPcbFolder();
    FRemoteAsmPath = FLocalAsmPath;
  }
  else
  {
    FLocalAsmPath = CheckIfFolderRelative(reg.GetStringFromRegistry("AssemblyDirectory"));
    // A folder that cannot be made is reported by the saves that need it.
    if (!FLocalAsmPath.empty() && !DirectoryExists(FLocalAsmPath))
      ForceDirectories(FLocalAsmPath);
    // Taken as stored: unlike the local folder, it is neither resolved against the PCB's folder
    // nor created from here.
    FRemoteAsmPath = reg.GetStringFromRegistry("RemoteAssemblyPath");
    PutBackslashOnDirectoryName(FRemoteAsmPath);
  }
  PutBackslashOnDirectoryName(FLocalAsmPath);
  FLocalLibraryPath = reg.GetStringFromRegistry("LocalLibraryPath");
  PutBackslashOnDirectoryName(FLocalLibraryPath);
  FRemoteLibraryPath = reg.GetStringFromRegistry("RemoteLibraryPath");
  PutBackslashOnDirectoryName(FRemoteLibraryPath);
  FBoardThickness = reg.GetIntegerFromRegistryExt("BoardThickness", 40000);
  FCopperThickness = reg.GetIntegerFromRegistryExt("CopperThickness", 10000);
  // The preferences and the panel store the layer's classic number; settings of earlier versions
  // may hold its identifier. A missing value stands for the board shape.
  FOutlineLayer = reg.EntryExists(cOutlineLayerSetting)
                      ? OutlineLayerFromSetting(reg.GetIntegerFromRegistry(cOutlineLayerSetting))
                      : 0;
  // The entry is tested for rather than given a default, because the default is a full layer
  // identifier, and passing that through the conversion of stored numbers would cut it to its low
  // byte.
  FCompOutLineLayer =
      reg.EntryExists("CompOutlineLayer")
          ? CompOutlineLayerFromStored(reg.GetIntegerFromRegistry("CompOutlineLayer"))
          : MechanicalLayerV7(10);
  FMountingHolePrefix = reg.GetStringFromRegistryExt("MountingHolePrefix", "MH");
  FReUseCreatedParts = reg.GetBooleanFromRegistryExt("ReUseCreatedParts",
                                                     BooleanSettingDefault("ReUseCreatedParts"));
  FReUsePcbPart = reg.GetBooleanFromRegistry("ReUsePcbPart");
  FDoPads = reg.GetBooleanFromRegistry("DoPads");
  FOutlinePads = reg.GetBooleanFromRegistry("OutlinePads");
  FDoVias = reg.GetBooleanFromRegistry("DoVias");
  FDoTracks = reg.GetBooleanFromRegistry("DoTracks");
  FDoPadsWithTracks = reg.GetBooleanFromRegistry("DoPadsWithTracks");
  FDoOverlays = reg.GetBooleanFromRegistry("DoOverlays");
  FDoOverlayText = reg.GetBooleanFromRegistry("DoOverlayText");
  FDoPolygons = reg.GetBooleanFromRegistry("DoPolygons");
  FDoPlanes = reg.GetBooleanFromRegistry("DoPlanes");
  FDoAllPadHoles = reg.GetBooleanFromRegistry("DoAllPadHoles");
  FDoAllViaHoles = reg.GetBooleanFromRegistry("DoAllViaHoles");
  fDoCutOuts = reg.GetBooleanFromRegistry("DoCutOuts");
  FDoKeepouts = reg.GetBooleanFromRegistry("DoKeepouts");
  FDoHeightRules = reg.GetBooleanFromRegistry("DoHeightRules");
  FDoRooms = reg.GetBooleanFromRegistry("DoRooms");
  if (!FDoRooms)
    reg.SetBooleanInRegistry("DoRooms", false);
  FDoCompOutlines =
      reg.GetBooleanFromRegistryExt("DoCompOutlines", BooleanSettingDefault("DoCompOutlines"));
  FSketchOnly = reg.GetBooleanFromRegistry("SketchOnly");
  FMultiLayerMode = reg.GetBooleanFromRegistry("MultiLayerMode");
  FUseLsm = reg.GetBooleanFromRegistryExt("UseLayerStackManager", true);
  // Multi-layer mode works from the layer stack, so it overrides a stored choice against the Layer
  // Stack Manager. The thicknesses further down then come from the layer list, not from the two
  // stored values.
  if (FMultiLayerMode)
    FUseLsm = true;
  FRecurseDirs = reg.GetBooleanFromRegistryExt("SearchSubDirectories", true);

  // Part folders: comma text, split at commas and at blanks outside double quotes.
  FPartLibSearchPathList->Clear();
  // A remote run and a local run have separate search lists. In either case the single library
  // folder stands in only when the list turns out empty, so a filled list has to name that folder
  // itself if it is to be searched.
  if (FRunRemote)
  {
    FPartLibSearchPathList->SetCommaText(reg.GetStringFromRegistry("RemoteLibrarySearchPath"));
    if (FPartLibSearchPathList->IsEmpty() && !FRemoteLibraryPath.empty())
      FPartLibSearchPathList->SetCommaText(FRemoteLibraryPath);
  }
  else
  {
    // An empty key means that no part folder entry was chosen. The list then starts empty and the
    // local library folder is used.
    FPartLibSearchPathList->SetCommaText(
        fPartSearchPathKey.empty() ? "" : reg.GetStringFromRegistry(fPartSearchPathKey));
    if (FPartLibSearchPathList->IsEmpty() && !FLocalLibraryPath.empty())
      FPartLibSearchPathList->SetCommaText(FLocalLibraryPath);
  }
  // Has to follow both branches, so that the folders end in a backslash whichever list they came
  // from.
  CheckFolderSearchList();

  FPartXrefFilename = reg.GetStringFromRegistry("FootprintXrefFile");
  FUsePdmVault = reg.GetBooleanFromRegistry("UsePdmWorksVault");
  FPartSelectionIndex = reg.GetIntegerFromRegistryExt("PartSelectionIndex", 0);
  // Selections 1 (Xref) and 4 (Comment) look parts up through the cross-reference file.
  // ReportPrefSettings makes the same test to show that file, so the two must change together.
  FUseFootprintXref = FPartSelectionIndex == 1 || FPartSelectionIndex == 4;
  FKeepTempPcb = reg.GetBooleanFromRegistry("KeepTempPcb");
  FUseSolidPolygonsForOutlining = true;
  // Method 1, also the default, means polygon clipping. The same entry is read again at the end
  // into fOutliningMethodIndex, and both reads need the same default to agree.
  fUsePolygonClipping = reg.GetIntegerFromRegistryExt("OutliningMethodIndex", 1) == 1;
  // Reset first, so that a reload with PDM support off doesn't keep an earlier true.
  FAddDesList = false;
  FPdmSupport = reg.GetBooleanFromRegistry("PdmSupport");
  // Ignores case and matches anywhere in the list: Rev|DesList turns the flag on, and so would a
  // longer name that contains it.
  if (FPdmSupport)
    FAddDesList = UpperCase(reg.GetStringFromRegistry("SelectedSchParameters")).find("DESLIST") !=
                  std::string::npos;
  FStrokeTtFonts = reg.GetBooleanFromRegistryExt("StrokeTtFonts", true);
  fRetractTracesFromHoles = reg.GetBooleanFromRegistryExt("RetractTraces", false);
  fUseBodiesForAutoParts = reg.GetBooleanFromRegistryExt(
      "UseBodiesForAutoParts", BooleanSettingDefault("UseBodiesForAutoParts"));
  fCreatePartsFromEmbeddedStepModels =
      reg.GetBooleanFromRegistryExt("CreatePartsFromEmbeddedStepModels",
                                    BooleanSettingDefault("CreatePartsFromEmbeddedStepModels"));
  fUseAutoPartsOnly =
      reg.GetBooleanFromRegistryExt("UseAutoPartsOnly", BooleanSettingDefault("UseAutoPartsOnly"));
  fUseSketchText = reg.GetBooleanFromRegistry("UseSketchText");
  FUsePartConfigs = reg.GetBooleanFromRegistry("UsePartConfigs");
  FDoCopyPartsForPdmSupport = reg.GetBooleanFromRegistry("CopyPartsForPdmSupport");
  fUseVedidiViewConfigs = reg.GetBooleanFromRegistryExt(
      "UseVedidiViewConfigs", BooleanSettingDefault("UseVedidiViewConfigs"));
  fFormatDesList = reg.GetBooleanFromRegistry("FormatDesList");
  FBoardOutlineAsAssembly = reg.GetBooleanFromRegistryExt(
      "MultiLayerBoardAsAssembly", BooleanSettingDefault("MultiLayerBoardAsAssembly"));
  fLargeDesignMode =
      reg.GetBooleanFromRegistryExt("LargeDesignMode", BooleanSettingDefault("LargeDesignMode"));
  fAddLayerConfigurations = reg.GetBooleanFromRegistryExt("AddLayerConfigs", true);
  // Must be asked before the default is written below. Only a missing entry is filled in; a stored
  // size below one is left in the registry, where CheckShapesPerFeature still finds it and can
  // warn.
  const bool shapesStored = reg.EntryExists("ShapesPerFeature");
  fShapesPerFeature = reg.GetIntegerFromRegistryExt("ShapesPerFeature", cDefaultShapesPerPack);
  if (!shapesStored)
    reg.SetIntegerInRegistry("ShapesPerFeature", cDefaultShapesPerPack);
  // A size below one would pack nothing; the export says so (CheckShapesPerFeature).
  if (fShapesPerFeature < 1)
    fShapesPerFeature = cDefaultShapesPerPack;

  // A rigid-flex board has no single thickness, so both values are left alone for it. For other
  // boards the list's numbers are copied without conversion, so the list must still be in host
  // units when the settings are read, not yet scaled to the model's.
  if (!fIsRigidFlexPcb)
  {
    if (FUseLsm)
    {
      fCopperThickessInPcbUnits = fMultiLayerObjectList->fCommonCopperThickness;
      fBoardThicknessInPcbUnits = fMultiLayerObjectList->fBoardThickessForExtrusion;
    }
    else
    {
      fCopperThickessInPcbUnits = FCopperThickness;
      fBoardThicknessInPcbUnits = FBoardThickness;
    }
  }
  fOutliningMethodIndex = reg.GetIntegerFromRegistryExt("OutliningMethodIndex", 1);
}

// Takes a length in host units, rounds it to a whole unit and shows it in the board's display
// unit, with two decimals for millimetres (1.60 mm) and one for mils (63.0 mil). Without a board
// it shows mils.
std::string TCommonPcb3DFormAdV8::ShownLength(double aUnits) const
{
  const bool metric = FBoard && FBoard->GetState_DisplayUnit() == eMetric;
  const double units = static_cast<double>(Round(aUnits));
  return metric ? FormatFloat("0.00", HostUnitsToMillimetres(units)) + " mm"
                : FormatFloat("0.0", HostUnitsToMils(units)) + " mil";
}

// Describes the settings as the members now hold them, so GetRegSettings must have run. The lines
// wait in the status list until DisplayReportsInMessagePanel shows them; only the cross-reference
// file goes to the panel manager directly, so that its row can open the file.
void TCommonPcb3DFormAdV8::ReportPrefSettings()
{
  auto& status = *FStatusReportList;
  status.Add("Settings:");
  if (fAssemblyPathFromPcb)
    status.Add("Using PCB Folder for Assembly Folder");
  else
    status.Add("Assembly Folder: " + (FRunRemote ? FRemoteAsmPath : FLocalAsmPath));
  if (FMultiLayerMode)
    status.Add("Multi-Layer Mode is on");

  double board = 0, copper = 0;
  if (!fIsRigidFlexPcb)
  {
    if (FUseLsm)
    {
      status.Add("Using Layer Stack Manager for Board and Copper thickness");
      // A request scales the list to the model's units once it has started; the summary shows
      // host units whatever the list's unit is now.
      const double toHostUnits =
          PlyvaneUnitsFactor(fMultiLayerObjectList->fUnitsFlag, suVedidiPcbUnits);
      board = fMultiLayerObjectList->fBoardThickessForExtrusion * toHostUnits;
      copper = fMultiLayerObjectList->fCommonCopperThickness * toHostUnits;
      if (fMultiLayerObjectList->fStackUp == suBuildUp)
        status.Add("Build Up Stack up not supported - using default board and copper thickness");
    }
    else if (FReg)
    {
      // These defaults must stay equal to those in GetRegSettings, or the summary would name a
      // thickness that the export doesn't use.
      board = FReg->GetIntegerFromRegistryExt("BoardThickness", 40000);
      copper = FReg->GetIntegerFromRegistryExt("CopperThickness", 10000);
    }
  }
  if (FPdmSupport)
    status.Add("PDM Support is on");
  // The index comes from the registry and can be any number. One outside the table, such as 7,
  // leaves the name blank instead of reading past the end.
  const bool knownIndex = FPartSelectionIndex >= 0 && FPartSelectionIndex <= 5;
  status.Add(std::string("Part Selection : ") +
             (knownIndex ? cPartSelectionNames[FPartSelectionIndex] : ""));
  if (FPartSelectionIndex == 1 || FPartSelectionIndex == 4)
    fMessagePanelMgr->AddWithOpenTextDocument("Xref file", FPartXrefFilename, "",
                                              "Double click to Open", 12);
  status.Add(FUseSolidPolygonsForOutlining ? "Outlining Method : Lines only"
                                           : "Outlining Method : Lines and Arcs");
  // A rigid-flex board without sub-stacks also takes this line, with both values still at 0.
  if (!fIsRigidFlexPcb || !fStacks || fStacks->Count() == 0)
    status.Add("Board Thickness : " + ShownLength(board) + " | " +
               "Copper : " + ShownLength(copper));
  else
    // A rigid-flex board has no one thickness: each sub-stack says its own, summed from its
    // records, and its common copper (else its top layer's).
    for (const auto& stack : *fStacks)
    {
      // Asked for each sub-stack, since each one carries its own unit flag.
      const double toHostUnits = PlyvaneUnitsFactor(stack->fUnitsFlag, suVedidiPcbUnits);
      double substrate = 0, total = 0;
      stack->CalcBoardThickness(substrate, total);
      double stackCopper = stack->fCommonCopperThickness;
      // A common thickness of 0 means that none is set, so the first record's upper layer stands
      // in. The count is checked because an empty sub-stack has no record 0; its copper then shows
      // as 0.
      if (stackCopper == 0 && stack->Count() > 0)
        stackCopper = stack->GetLayerRecord(0)->fUpperLayerThickness;
      status.Add("Board Thickness : " + ShownLength(substrate * toHostUnits) + " | " + "Copper : " +
                 ShownLength(stackCopper * toHostUnits) + " | " + "Stack : " + stack->fName);
    }
  if (fUseBodiesForAutoParts)
    status.Add("Bodies for Auto Parts is on");
  if (FDoCompOutlines)
  {
    status.Add("Use Component Outlines for Auto Parts is on");
    // The name lookup takes a classic layer number, whereas the member holds an identifier. One
    // without a classic counterpart is passed as 0.
    const TV6_Layer classic =
        IsV6Layer(FCompOutLineLayer) ? V7LayerToV6Layer(FCompOutLineLayer) : 0;
    status.Add("Component Outline Layer : " + GetLayerName(FBoard, classic));
  }
  // Appends the names of the options that are on to the title: with only cut-outs and keepouts on,
  // the first call gives "Options Settings | CutOuts | Keepouts". With all of them off the bare
  // title is still written. The title is taken by value, so it can be extended in place.
  auto switches = [](std::string aLine, std::initializer_list<std::pair<bool, const char*>> aItems)
  {
    for (const auto& [on, name] : aItems)
      if (on)
        aLine += std::string(" | ") + name;
    return aLine;
  };
  status.Add(switches("Options Settings", {{fDoCutOuts, "CutOuts"},
                                           {FDoAllPadHoles, "Pad Holes"},
                                           {FDoAllViaHoles, "Via Holes"},
                                           {FDoKeepouts, "Keepouts"},
                                           {FDoHeightRules, "Height Rules"}}));
  status.Add(switches("PCB Features options selected : ",
                      {{FDoPads, "Pads"},
                       {FDoVias, "Vias"},
                       {FDoTracks, "Tracks"},
                       {FDoOverlays, "Silk Screen"},
                       {FDoOverlayText, "Silk Screen Text"},
                       {FDoPolygons, "Polygons"},
                       {FDoPlanes, "Planes"},
                       {FOutlinePads, " Outline Pads and Vias is on "}}));
  if (fUsePolygonClipping)
    status.Add("Use Polygon Clipping is On");
}

// Prepares the data object for one request to SolidWorks of the given release. It comes before
// SetupFileNames, which needs the extensions and folders set here.
void SetUpPcb3dRequest(TCommonPcb3DFormAdV8& aData, const std::string& aSwRelease)
{
  aData.FReg = GlobalReg;
  // The release is part of the key, so each SolidWorks release keeps its own list of part folders.
  aData.fPartSearchPathKey = "Sw" + aSwRelease + "PartsFolder";
  // The extensions include their dot, because the file names are built by plain concatenation.
  // DoAssignCheck refuses to go on if the part or assembly extension is empty.
  aData.FLibPartExt = ".sldprt";
  aData.FAssemblyExt = ".sldasm";
  aData.FStepFileExt = ".step";
  aData.FTarget3DProduct = "SolidWorks";
  // The common settings need the steps above (the part folders are read under the key).
  aData.GetRegSettings();
  aData.FProductName = cProductName;
  aData.FAdServerName = cServerModuleName;
}

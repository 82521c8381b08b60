// STEP model files of the board's components: the STEP file of each component's STEP body, their
// list in the Messages panel, the preparation of a conversion into parts, converted files attached
// to the components as bodies, and bodies removed again.
#include "board3d/Board3dNumbers.h"
#include "board3d/Pcb3dData.h"
#include "core/FileHelpers.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/BodyTests.h"
#include "pcbaccess/ComponentBodies.h"
#include "pcbaccess/ComponentOutlines.h"
#include "pcbaccess/EditBracket.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace
{

/// A progress run on the host's status bar, ended on every way out.
auto OpenProgress(const std::string& aCaption, int aTotal)
{
  BeginProgress(aCaption, aTotal);
  // The guard ends the progress run when it is destroyed, so a caller has to keep it in a named
  // variable; a discarded result would end the run at once.
  return TScopeExit([] { EndProgress(); });
}

/// The file of the last STEP body of the component with a file name; empty when none.
std::string StepFileOfComponent(const std::shared_ptr<IPCB_Component>& aComp)
{
  std::string file;
  if (!aComp)
    return file;
  TInterfaceList bodies;
  GetComponentBodies(aComp, bodies);
  for (int i = 0; i < bodies.Count(); ++i)
  {
    const auto body = bodies.ItemAs<IPCB_ComponentBody>(i);
    const auto model = body ? body->Model() : nullptr;
    // There is no break here, so a later body with a file name replaces an earlier one.
    // GetStepModelBody, by contrast, returns the first match.
    if (model && model->GetState_ModelType() == e3DModelType_Generic &&
        !model->GetFileName().empty())
      file = model->GetFileName();
  }
  return file;
}

/// The component's designator text; empty when it has none.
std::string TextOfDesignator(const std::shared_ptr<IPCB_Component>& aComp)
{
  const auto name = aComp ? aComp->Name() : nullptr;
  return name ? name->GetState_Text() : "";
}

/// A file name with its extension replaced.
std::string WithExtension(const std::string& aFile, const std::string& aExt)
{
  // The folder is dropped as well as the extension, so that callers can put their own folder in
  // front: "parts/R0603.prt" with ".step" becomes "R0603.step".
  return RemoveFileExtension(ExtractFileName(aFile)) + aExt;
}

} // namespace

// Gives the STEP file of one record's component to that record and to the later ones of the same
// footprint. Earlier records are not touched. The index must be that of an existing record, as the
// record is used without a test.
void TCommonPcb3DFormAdV8::AddStepModelNameToPlacementList(int index)
{
  const std::string file = StepFileOfComponent(ComponentOfRecord(index));
  if (file.empty())
    return;
  const std::string footprint = FPartPlacementList->GetPartRecord(index)->fFootprint;
  for (int i = index; i < FPartPlacementList->Count(); ++i)
  {
    const auto& record = FPartPlacementList->GetPartRecord(i);
    if (i == index || record->fFootprint == footprint)
      record->fStepFileName = file;
  }
}

void TCommonPcb3DFormAdV8::AddExistingStepModelsToPlaceList()
{
  // One pass: a record takes the file of the latest record (itself included) of its footprint
  // whose component has a STEP body, as the record-by-record passes leave it.
  std::unordered_map<std::string, std::string> fileOfFootprint;
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    const auto& record = FPartPlacementList->GetPartRecord(i);
    const std::string file = StepFileOfComponent(ComponentOfRecord(i));
    // With three records of one footprint whose components have file a, no file and file b, the
    // records end up with a, a and b: the map holds the latest file seen so far.
    if (!file.empty())
      fileOfFootprint[record->fFootprint] = file;
    const auto found = fileOfFootprint.find(record->fFootprint);
    // A footprint with no file up to this point leaves the record's STEP file name as it was.
    if (found != fileOfFootprint.end())
      record->fStepFileName = found->second;
  }
}

// Plans a conversion of STEP files into parts. Afterwards a record with a STEP file name is one to
// convert, and its FActualPart is the part file to make. Records without an existing file, or with
// a file an earlier record already has, end up with an empty name.
void TCommonPcb3DFormAdV8::SetUpForStepToPart(const std::string& aTargetFolderForParts,
                                              const std::string&)
{
  if (!DirectoryExists(aTargetFolderForParts) && !ForceDirectories(aTargetFolderForParts))
  {
    FErrorReportList->Add("Failed to create Folder for Parts : " + aTargetFolderForParts);
    return;
  }
  const std::string folder = IncludeTrailingPathDelimiter(aTargetFolderForParts);
  PrepareGlobalPlacementList(false);
  // The placement list must be prepared first, because the STEP file names are written onto its
  // records.
  AddExistingStepModelsToPlaceList();
  std::unordered_set<std::string> kept;
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    const auto& record = FPartPlacementList->GetPartRecord(i);
    const std::string file = record->fStepFileName;
    if (file.empty())
      continue;
    // The file is tested before it is entered in the set, so a missing file is reported for each
    // record that names it, with its component to zoom to.
    if (!FileExists(file))
    {
      fMessagePanelMgr->AddWithPcbObjectZoom("Status", "", "Step file does not exist : " + file, 3,
                                             ComponentOfRecord(i), -1);
      record->fStepFileName.clear();
    }
    else if (kept.insert(UpperCase(file)).second)
    {
      // Only the first record of a file gets here. The set holds upper-case names, so two
      // spellings that differ only in case count as one file.
      record->FActualPart = folder + WithExtension(file, FLibPartExt);
    }
    else
    {
      // The name is cleared so that the file is converted once. FActualPart of this record is left
      // alone.
      record->fStepFileName.clear();
    }
  }
}

// Plans the opposite conversion, from parts to STEP files: the first record of each part gets the
// target file name. The folder must already exist here, whereas SetUpForStepToPart creates its
// own.
void TCommonPcb3DFormAdV8::GetStepPartList(const std::string& aTargetFolder)
{
  if (!DirectoryExists(aTargetFolder))
  {
    FErrorReportList->Add("Folder for creating Step models does not exist : " + aTargetFolder);
    return;
  }
  const std::string folder = IncludeTrailingPathDelimiter(aTargetFolder);
  PrepareGlobalPlacementList(false);
  std::unordered_set<std::string> planned;
  auto progress = OpenProgress("Converting Parts to Step", FPartPlacementList->Count());
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    StepProgress();
    const auto& record = FPartPlacementList->GetPartRecord(i);
    // Automatically made parts are passed over, and so is a part that an earlier record has
    // already planned, compared without regard to case.
    if (record->FAutoPart || planned.count(UpperCase(record->FActualPart)) > 0)
      continue;
    const std::string target = folder + WithExtension(record->FActualPart, FStepFileExt);
    // An existing file is never planned for overwriting. The part is not entered in the set
    // either, so each further record of it reports the same message.
    if (FileExists(target))
    {
      fMessagePanelMgr->AddWithPcbObjectZoom(
          "Status", "", target + " exists, not saved as Step file", 3, ComponentOfRecord(i), -1);
      continue;
    }
    record->fStepFileName = target;
    planned.insert(UpperCase(record->FActualPart));
  }
}

void TCommonPcb3DFormAdV8::StepModelsToMessagePanel()
{
  if (!PrepareFor3dExport())
    return;
  PrepareGlobalPlacementList(false);
  AddExistingStepModelsToPlaceList();
  // The rows are collected apart from the panel, so that the header can go in front of them and is
  // written only when there is at least one row.
  TMessagePanelList rows(-1);
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    const auto& record = FPartPlacementList->GetPartRecord(i);
    if (record->fStepFileName.empty())
      continue;
    const int row = rows.AddWithPcbObjectZoom("Report", record->FDes, record->fStepFileName, 3,
                                              ComponentOfRecord(i), -1);
    // A negative index means there is no row to fetch, so the footprint is set only on a row that
    // was really added.
    if (row >= 0)
      rows.GetObject(row)->SetDocument(record->fFootprint);
  }
  if (rows.Count() > 0)
  {
    const int header = fMessagePanelMgr->AddEntry("", "<Des>", 3, "<Step File>");
    fMessagePanelMgr->GetObject(header)->SetDocument("<Footprint>");
    fMessagePanelMgr->AddFromList(rows);
  }
  else
  {
    fMessagePanelMgr->AddEntry("Report", "", 3, "No Step Models");
  }
  DisplayReportsInMessagePanel(FProductName);
}

// Works in passes over the same records: find each converted file, work out the origin offsets,
// then attach the bodies. The offsets have to be on the records before the last pass, which hands
// them to AddStepModelToComponent.
void TCommonPcb3DFormAdV8::AddStepFilesToCurrentPcb(bool aClassicOrientation)
{
  if (!PrepareFor3dExport())
  {
    DisplayReportsInMessagePanel(FProductName);
    return;
  }
  PrepareGlobalPlacementList(false);
  const std::string folder =
      IncludeTrailingPathDelimiter(FReg->GetStringFromRegistry("ConvertedStepFileFolder"));
  const int count = FPartPlacementList->Count();
  for (int i = 0; i < count; ++i)
  {
    const auto& record = FPartPlacementList->GetPartRecord(i);
    // The file is looked for under the part's name in the folder from the settings, which is the
    // naming GetStepPartList uses for its targets. When it is missing, the record keeps the STEP
    // file name it had.
    const std::string candidate = folder + WithExtension(record->FActualPart, FStepFileExt);
    if (FileExists(candidate))
      record->fStepFileName = candidate;
    else
      fMessagePanelMgr->AddWithPcbObjectZoom(
          "Error", "",
          record->FDes + " | " + "Step model assignment failed - Step file does not exist | " +
              " | " + candidate,
          4, ComponentOfRecord(i), -1);
  }
  {
    // A STEP model's own origin offset would come from a temporary component carrying it; the
    // host gives none, so no offsets are stored here.
    auto progress = OpenProgress("Getting Step Model Offsets", count);
    // This loop only moves the progress bar on.
    for (int i = 0; i < count; ++i)
      StepProgress();
  }
  {
    // Components whose origin is not their centre: the offset of the centre, once per file.
    auto progress =
        OpenProgress("Getting Step Model Offsets For Non Zero Origin Components", count);
    std::unordered_map<std::string, std::pair<double, double>> offsets;
    for (int i = 0; i < count; ++i)
    {
      StepProgress();
      const auto& record = FPartPlacementList->GetPartRecord(i);
      const auto comp = ComponentOfRecord(i);
      const std::string key = UpperCase(record->fStepFileName);
      if (record->fStepFileName.empty() || !comp)
        continue;
      const auto known = offsets.find(key);
      // The first component of a file decides the offset for all the later ones, which copy it
      // without being measured.
      if (known != offsets.end())
      {
        record->SetExtra(&TPlacementExtra::fStepOriginOffsetX, known->second.first);
        record->SetExtra(&TPlacementExtra::fStepOriginOffsetY, known->second.second);
        continue;
      }
      const double x = static_cast<double>(comp->GetState_XLocation());
      const double y = static_cast<double>(comp->GetState_YLocation());
      TBoardOutlineObjectList pads;
      GetComponentPadsOutline(comp, pads);
      double xc = 0, yc = 0;
      pads.GetCentroid(xc, yc);
      // The centre is judged by the pads: a centroid that differs from the component's location by
      // more than the tolerance in either X or Y calls for an offset.
      if (std::fabs(xc - x) > cCentredOriginToleranceInHostUnits ||
          std::fabs(yc - y) > cCentredOriginToleranceInHostUnits)
      {
        TBoardOutlineObjectList rect;
        GetBoundingRectangleFromComponentExt(comp, rect);
        rect.AddOffsetToList(x, y);
        // The rectangle is turned back by the component's own rotation about its location, so a
        // component at 90 degrees is turned by -90. The offset is then measured as for rotation 0,
        // the pose in which AddStepModelToComponent attaches the body.
        rect.RotateAroundPoint(-comp->GetState_Rotation(), x, y);
        double dx = 0, dy = 0;
        rect.GetOffsetFromCentroid(x, y, dx, dy);
        TPlacementExtra& extra = record->EditExtra();
        // The offset is subtracted from what the record already holds: starting from 0, a dx of 50
        // leaves -50.
        extra.fStepOriginOffsetX -= dx;
        extra.fStepOriginOffsetY -= dy;
      }
      // Stored for a centred component too, so that later records with the same file skip the
      // measuring.
      offsets[key] = {record->Extra().fStepOriginOffsetX, record->Extra().fStepOriginOffsetY};
    }
  }
  {
    const auto server = PcbServerPreProcess();
    // Declared before the progress guard, so it is destroyed after it: the progress run ends
    // first, then the server is told that the changes are done. Both happen on an exception as
    // well.
    TScopeExit post([&] { PcbServerPostProcess(server); });
    auto progress = OpenProgress("Adding Step data to Components", count);
    for (int i = 0; i < count; ++i)
    {
      StepProgress();
      const auto& record = FPartPlacementList->GetPartRecord(i);
      const auto comp = ComponentOfRecord(i);
      if (!comp)
        continue;
      // A component that already has such a body is reported and passed over, so running the
      // command again does not add a second one.
      if (HasGenericModelBody(comp))
      {
        fMessagePanelMgr->AddWithPcbObjectZoom(
            "Error", "", TextOfDesignator(comp) + " | " + "already has Step model assigned", 3,
            comp, -1);
        continue;
      }
      AddStepModelToComponent(comp, record->fStepFileName, aClassicOrientation, record->FX,
                              record->FY, record->FRotation, record->Extra().fStepOriginOffsetX,
                              record->Extra().fStepOriginOffsetY, record->FTop);
    }
  }
  DisplayReportsInMessagePanel(FProductName);
}

// Attaches the model in three separate modify brackets: the component is put in a neutral pose,
// the body is added, and the component is set to its place, side and rotation. A missing component
// or file returns before anything is changed.
void TCommonPcb3DFormAdV8::AddStepModelToComponent(const std::shared_ptr<IPCB_Component>& aComp,
                                                   const std::string& aStepModelFileName,
                                                   bool aClassicOrientation, double aX, double aY,
                                                   double aRotation, double aStepOriginX,
                                                   double aStepOriginY, bool aTop)
{
  if (!aComp || aStepModelFileName.empty() || !FileExists(aStepModelFileName))
    return;
  SendBeginModify(aComp);
  {
    // The inner block makes this guard close its bracket before the next one opens, also when a
    // setter throws.
    TScopeExit end([&] { SendEndModify(aComp); });
    if (aComp->GetState_V7Layer() == BottomLayerV7())
      aComp->SetState_V7Layer(TopLayerV7());
    // These are absolute coordinates: the origin offset is used as the location itself, without
    // the board origin.
    aComp->SetState_XLocation(static_cast<TCoord>(Round(aStepOriginX)));
    aComp->SetState_YLocation(static_cast<TCoord>(Round(aStepOriginY)));
    aComp->SetState_Rotation(0);
  }
  SendBeginModify(aComp);
  {
    TScopeExit end([&] { SendEndModify(aComp); });
    if (aClassicOrientation)
      AddRotatedModelBodyToComponent(aComp, aStepModelFileName);
    else
      AddModelBodyToComponent(aComp, aStepModelFileName);
  }
  SendBeginModify(aComp);
  {
    TScopeExit end([&] { SendEndModify(aComp); });
    const auto board = aComp->Board();
    // The target position is relative to the board origin, which is added back here: an origin of
    // 1000 and an aX of 250.4 give 1250. Without a board the origin counts as 0.
    const TCoord x0 = board ? board->GetState_XOrigin() : 0;
    const TCoord y0 = board ? board->GetState_YOrigin() : 0;
    aComp->SetState_XLocation(x0 + static_cast<TCoord>(Round(aX)));
    aComp->SetState_YLocation(y0 + static_cast<TCoord>(Round(aY)));
    // The first bracket left the component on the top layer, so only a bottom-side one needs its
    // layer set.
    if (!aTop)
      aComp->SetState_V7Layer(BottomLayerV7());
    // Written last, so that nothing done to the side before it can change the final rotation.
    aComp->SetState_Rotation(aRotation);
  }
  fMessagePanelMgr->AddWithPcbObjectZoom(
      "Info", "", TextOfDesignator(aComp) + " | " + "Step model assigned", 3, aComp, -1);
}

void TCommonPcb3DFormAdV8::AddStepModelToPcbLibComponent(const std::shared_ptr<IPCB_LibComponent>&,
                                                         const std::string& aStepModelFileName,
                                                         bool, double, double, double, double,
                                                         double, bool)
{
  // Only the file is looked at; no body is added to a footprint this way.
  (void)FileExists(aStepModelFileName);
}

void TCommonPcb3DFormAdV8::AddStepModelToCurrentComponent(const std::shared_ptr<IPCB_Library>& aLib)
{
  // Only the current footprint is taken; nothing is added.
  if (aLib)
    (void)aLib->CurrentComponent();
}

std::shared_ptr<IPCB_ComponentBody>
TCommonPcb3DFormAdV8::GetStepModelBody(const std::shared_ptr<IPCB_Component>& Comp)
{
  TInterfaceList bodies;
  GetComponentBodies(Comp, bodies);
  // The first STEP body found is returned; a component without one gives null.
  for (int i = 0; i < bodies.Count(); ++i)
    if (const auto body = bodies.ItemAs<IPCB_ComponentBody>(i); body && IsGenericModelBody(body))
      return body;
  return nullptr;
}

// With StepFiles set, one STEP body at most is removed from each component, the one
// GetStepModelBody finds. Otherwise the bodies of the component are removed whatever their kind.
void TCommonPcb3DFormAdV8::DeleteBodiesFromCurrentPcb(bool StepFiles)
{
  if (!PrepareFor3dExport())
    return;
  PrepareGlobalPlacementList(false);
  {
    const auto server = PcbServerPreProcess();
    TScopeExit post([&] { PcbServerPostProcess(server); });
    const int count = FPartPlacementList->Count();
    auto progress = OpenProgress("Removing Step data from Components", count);
    for (int i = 0; i < count; ++i)
    {
      StepProgress();
      const auto comp = ComponentOfRecord(i);
      if (!comp)
        continue;
      // The bodies are gathered in a list of their own first, so the removal below does not walk
      // the component's contents while changing them.
      TInterfaceList doomed;
      if (StepFiles)
      {
        if (const auto body = GetStepModelBody(comp))
          doomed.Add(body);
      }
      else
      {
        GetComponentBodies(comp, doomed);
      }
      const auto board = comp->Board();
      for (int b = 0; b < doomed.Count(); ++b)
        if (const auto body = doomed.ItemAs<IPCB_ComponentBody>(b))
        {
          // The body is taken from the component first and then from the board, when the component
          // has one.
          comp->RemovePCBObject(body);
          if (board)
            board->RemovePCBObject(body);
        }
    }
  }
  DisplayReportsInMessagePanel(FProductName);
}

// The result is false in every case, also when the folder exists or was made; only a folder that
// cannot be created is reported.
bool TCommonPcb3DFormAdV8::SavePcbAsStepFile()
{
  // Only the folder is made: closing the user's board would lose unsaved edits, and a copy of the
  // board file under a STEP name would be no STEP file.
  const std::string folder = IncludeTrailingPathDelimiter(FPcbAssemblyPath + "StepAssembly");
  if (!DirectoryExists(folder) && !ForceDirectories(folder))
    FErrorReportList->Add("Failed to create Folder : " + folder);
  return false;
}

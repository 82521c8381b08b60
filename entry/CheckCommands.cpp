// Bodies of the outline-check and outlining commands.
#include "entry/CheckCommands.h"

#include "core/GetRegInfoExt.h"
#include "core/HostDocuments.h"
#include "core/HostHelp.h"
#include "core/ProductConstants.h"
#include "entry/ModelCommands.h"
#include "entry/UtilityCommands.h"
#include "outliner/DuplicateObjectsDialog.h"
#include "pcbaccess/JumpBack.h"
#include "pcbaccess/PadNames.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/SysUtils.h"
#include "swbuilder/SendToSw.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace
{

/// The mounting-hole prefix the rest of the system falls back to (empty or "ERROR" stored).
constexpr const char* cDefaultMountingHolePrefix = "MH";

} // namespace

namespace
{

/// A check body: a link object named for the command and set up for this product runs the check,
/// then its reports go to the Messages panel; the object goes when the body ends, also after an
/// error.
template <class F>
void RunLinkCheck(const std::string& aCommandName, F aCheck)
{
  const auto link = NewSwLink(aCommandName);
  aCheck(*link);
  link->DisplayReportsInMessagePanel(cProductName);
}

} // namespace

void RunCheckOutline(bool Repair)
{
  RunLinkCheck("Check Outline",
               [Repair](TToSw& aLink) { aLink.CheckLayerForErrors(aLink.FOutlineLayer, Repair); });
}

void RunCheckCompOutline()
{
  RunLinkCheck("Check Component Outlines", [](TToSw& aLink) { aLink.CheckCompOutlines(); });
}

void RunCheckCompOutlineFromPcbLib()
{
  RunLinkCheck("Check Outline from PCBLib",
               [](TToSw& aLink)
               {
                 if (PcbLibraryInFront(aLink))
                   aLink.CheckComponentOutlineFromPcbLib();
               });
}

void RunCheckForOutlining()
{
  StatusBar_Clear();
  ShowSwConnectStatus();
  const auto link = NewSwLink("Check for Outlining");
  link->CheckForOutlining();
}
void RunCheckForGapErrors(const std::string& aFeatureKind, const std::string& aLayerName)
{
  static const std::pair<const char*, TOutliningAction> cKinds[] = {{"Pads", olPADS},
                                                                    {"Vias", olVIAS},
                                                                    {"Traces", olTRACKS},
                                                                    {"Polygons", olPOLYGONS},
                                                                    {"Planes", olPLANES}};
  const auto link = NewSwLink("Check for Gap Errors");
  const auto kind = std::find_if(std::begin(cKinds), std::end(cKinds),
                                 [&](const auto& aKind) { return aFeatureKind == aKind.first; });
  if (kind == std::end(cKinds) || !link->fMultiLayerObjectList)
    return;
  const TOutliningAction action = kind->second;
  auto& stack = *link->fMultiLayerObjectList;
  int index = -1;
  if (aLayerName.empty() && stack.Count() > 0)
  {
    stack.SetUpForTopAndBottomMode();
    index = 0;
  }
  else
    index = stack.GetIndexFromLayerName(aLayerName);
  if (index == -1 || !link->FBoard)
    return;
  // Each side's check leaves its temporary PCB in front; the user's board comes back to front
  // after each, so that the panel and its Export go on with the board they show.
  const std::string board = link->FBoard->GetState_FileName();
  link->CheckForOutliningExt(action, index, true);
  ShowDocumentByPath(board);
  link->CheckForOutliningExt(action, index, false);
  ShowDocumentByPath(board);
}

void RunSetSelectedPadsAsMountingHoles()
{
  // The prefix is read as the board data reads it, so that the renamed pads count as mounting
  // holes.
  std::string prefix = GlobalReg ? GlobalReg->GetStringFromRegistryExt("MountingHolePrefix",
                                                                       cDefaultMountingHolePrefix)
                                 : std::string(cDefaultMountingHolePrefix);
  if (prefix.empty() || UpperCase(prefix) == "ERROR")
    prefix = cDefaultMountingHolePrefix;
  if (const auto board = GetCurrentPcbBoard())
    RenumberSelectedFreePads(board, prefix);
}

void RunJumpToPcb()
{
  ShowSwConnectStatus();
  const auto board = GetCurrentPcbBoard();
  if (!board)
    return;
  JumpToSourcePcb(board);
  // An ordinary board has no source board to jump back to: the command fails with the box's text.
  if (!IsOutliningTempPcb(board))
    throw Exception("The is not an Outlining temp. PCB");
}
namespace
{

/// Opens the duplicate-object dialog with its caption and help topic, in zero-length mode when
/// asked (the kind group and its buttons then hidden), and frees it afterwards.
void ShowDuplicateObjectsDialog(const std::string& aCaption, const std::string& aHelpTopic,
                                bool aZeroLength)
{
  TGetDuplicateObjects dialog(nullptr);
  dialog.FReg = GlobalReg;
  dialog.Caption = aCaption;
  dialog.FHelpFileName = cHelpFileName;
  dialog.FHelpTopic = aHelpTopic;
  if (aZeroLength)
  {
    dialog.FZeroLengthObjectsFlag = true;
    dialog.Button4.Visible = false;
    dialog.Button5.Visible = false;
    dialog.GroupBox1.Visible = false;
  }
  dialog.ShowModal();
}

} // namespace

void RunCheckForDuplicateElements()
{
  ShowDuplicateObjectsDialog("Duplicate Objects", "Duplicate_Objects", false);
}
void RunCheckForZeroLengthElements()
{
  ShowDuplicateObjectsDialog("Zero Length Tracks and Arcs", "Zero_Length_Tracks_and_Arcs", true);
}
void RunJumpToSketchElementLocation()
{
  const auto link = NewSwLink("Jump to selected sketch element location");
  link->GetSelectedSketchElement();
  link->RaiseIfNotDone();
}

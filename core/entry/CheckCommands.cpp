// Bodies of the outline-check and outlining commands.
#include "core/entry/CheckCommands.h"

#include "core/GetRegInfoExt.h"
#include "core/HostHelp.h"
#include "core/ProductConstants.h"
#include "core/entry/ModelCommands.h"
#include "core/entry/NotAvailable.h"
#include "outliner/DuplicateObjectsDialog.h"
#include "pcbaccess/JumpBack.h"
#include "pcbaccess/PadNames.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/rtl/SysUtils.h"
#include "swbuilder/SendToSw.h"

#include <memory>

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
  auto link = std::make_unique<TToSw>();
  link->fCurrentCommand = aCommandName;
  SetUpSwLink(*link);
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
               [](TToSw& aLink) { aLink.CheckComponentOutlineFromPcbLib(); });
}

void RunCheckForOutlining()
{
  ReportCommandNotAvailable("CheckForOutlining");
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
  if (const auto board = GetCurrentPcbBoard())
    JumpToSourcePcb(board);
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
  ReportCommandNotAvailable("JumpToSketchElementLocation");
}

// Bodies of the outline-check and outlining commands.
#include "core/entry/CheckCommands.h"

#include "core/GetRegInfoExt.h"
#include "core/entry/ModelCommands.h"
#include "core/entry/NotAvailable.h"
#include "pcbaccess/JumpBack.h"
#include "pcbaccess/PadNames.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/rtl/SysUtils.h"

namespace
{

/// The mounting-hole prefix the rest of the system falls back to (empty or "ERROR" stored).
constexpr const char* cDefaultMountingHolePrefix = "MH";

} // namespace

void RunCheckOutline(bool /*Repair*/)
{
  // Named as the user launches it: the repairing run has no command of its own.
  ReportCommandNotAvailable("CheckOutline");
}
void RunCheckCompOutline()
{
  ReportCommandNotAvailable("CheckCompOutline");
}
void RunCheckCompOutlineFromPcbLib()
{
  ReportCommandNotAvailable("CheckCompOutlineFromPcbLib");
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
void RunCheckForDuplicateElements()
{
  ReportCommandNotAvailable("CheckForDuplicateElements");
}
void RunCheckForZeroLengthElements()
{
  ReportCommandNotAvailable("CheckForZeroLengthElements");
}
void RunJumpToSketchElementLocation()
{
  ReportCommandNotAvailable("JumpToSketchElementLocation");
}

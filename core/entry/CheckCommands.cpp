// Bodies of the outline-check and outlining commands.
#include "core/entry/CheckCommands.h"

#include "core/entry/NotAvailable.h"

void RunCheckOutline(bool Repair) { ReportCommandNotAvailable(Repair ? "CheckOutline (repair)" : "CheckOutline"); }
void RunCheckCompOutline() { ReportCommandNotAvailable("CheckCompOutline"); }
void RunCheckCompOutlineFromPcbLib() { ReportCommandNotAvailable("CheckCompOutlineFromPcbLib"); }
void RunCheckForOutlining() { ReportCommandNotAvailable("CheckForOutlining"); }
void RunSetSelectedPadsAsMountingHoles() { ReportCommandNotAvailable("SetSelectedPadsAsMountingHoles"); }
void RunJumpToPcb() { ReportCommandNotAvailable("JumpToPcb"); }
void RunCheckForDuplicateElements() { ReportCommandNotAvailable("CheckForDuplicateElements"); }
void RunCheckForZeroLengthElements() { ReportCommandNotAvailable("CheckForZeroLengthElements"); }
void RunJumpToSketchElementLocation() { ReportCommandNotAvailable("JumpToSketchElementLocation"); }

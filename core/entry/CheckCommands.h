// Bodies of the outline-check and outlining commands.
#pragma once

/// Checks the outline layer; with Repair false it only reports.
void RunCheckOutline(bool Repair);
void RunCheckCompOutline();
void RunCheckCompOutlineFromPcbLib();
void RunCheckForOutlining();
void RunSetSelectedPadsAsMountingHoles();
void RunJumpToPcb();
void RunCheckForDuplicateElements();
void RunCheckForZeroLengthElements();
void RunJumpToSketchElementLocation();

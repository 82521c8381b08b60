// Bodies of the outline-check and outlining commands.
#pragma once

#include <string>

/// Checks the outline layer; with Repair false it only reports.
void RunCheckOutline(bool Repair);
void RunCheckCompOutline();
void RunCheckCompOutlineFromPcbLib();
void RunCheckForOutlining();
/// Outlines one feature kind ("Pads", "Vias", "Traces", "Polygons", "Planes") of the stack-up
/// record of aLayerName (empty: the first record in top-and-bottom mode) onto temporary outlining
/// PCBs, upper side then lower side. Any other kind or an unknown layer does nothing.
void RunCheckForGapErrors(const std::string& aFeatureKind, const std::string& aLayerName);
void RunSetSelectedPadsAsMountingHoles();
void RunJumpToPcb();
void RunCheckForDuplicateElements();
void RunCheckForZeroLengthElements();
void RunJumpToSketchElementLocation();

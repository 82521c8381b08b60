// Seeded awkward boards for the round-trip checks: from a seed and a size, a board file and the
// settings file it is built with, mixing every object kind a board file holds and every way of
// drawing it (outlines clockwise or not, arcs stroked or not, repeated designators, any angle).
#pragma once

#include <cstdint>
#include <map>
#include <string>

/// One awkward board: the board file's text (canonical, in mil), the settings file's text (the
/// registry JSON the host program reads), the board's name and the count of each kind made.
struct TAwkwardBoard
{
  std::string Board;
  std::string Settings;
  /// The PCB's file name on drive C: ("C:\Designs\Seed17.PcbDoc").
  std::string PcbName;
  /// Each kind of object, drawing or setting made, with how often ("cut-out obround": 2).
  std::map<std::string, int> Kinds;
};

/// The board of aSeed with about aSize objects besides its outline (at least one). The same seed
/// and size give the same bytes on every platform.
TAwkwardBoard GenerateAwkwardBoard(uint32_t aSeed, int aSize);

/// The board of aSeed and aSize made rigid-flex: a master stack of a rigid sub-stack of four copper
/// layers (the board's own where it has four) and a flex one (Top and Bottom on a thin core), and 2
/// to 4 board regions inside the outline, rigid and flex by turns. Its numbers are drawn apart from
/// the awkward board's, which stays the seed's.
TAwkwardBoard GenerateRigidFlexBoard(uint32_t aSeed, int aSize);

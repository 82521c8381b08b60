// What a model read back is matched against in the PCB: outline lists compared element for
// element, the copper pad a loop of a pads sketch stands for, and the list a build makes from a
// cut-out region. Written with the rest of the read-back in ModelDataWriting.cpp.
#pragma once

#include "board3d/Board3dNumbers.h"
#include "geometry/BoardOutlineObjectList.h"
#include "platform/host/PcbBoard.h"
#include "platform/host/PcbRegions.h"

#include <memory>
#include <vector>

/// Whether aB holds the same elements as aA within aTol in any order, each line or arc running
/// either way and a circle taken as a circular pad: the same outline, read back or rebuilt.
bool SameOutlineElements(const TBoardOutlineObjectList& aA, const TBoardOutlineObjectList& aB,
                         double aTol);

/// Loops 0 to aCount - 1 of a chained list, each as GetLoopByIndex gives it (copies labelled 0
/// with the list's body properties), from one pass over the list instead of one pass per loop.
std::vector<std::shared_ptr<TBoardOutlineObjectList>>
SplitIntoLoops(const TBoardOutlineObjectList& aList, int aCount);

/// The closed loops of a copy of aList chained within aTol (aList is left as it is); false, with
/// none, when its elements do not close into loops.
bool ClosedLoopsOf(const TBoardOutlineObjectList& aList, double aTol,
                   std::vector<std::shared_ptr<TBoardOutlineObjectList>>& aLoops);

/// The copper pad a closed loop of a model's pad sketch stands for: its kind, centre (relative to
/// the board origin), sizes and rotation in degrees; an oblong's X size runs along its rotation.
struct TCopperPadShape
{
  enum TKind
  {
    pkRound,
    pkRectangle,
    pkOblong,
    pkRoundedRectangle
  };
  TKind Kind = pkRound;
  double X = 0;
  double Y = 0;
  double XSize = 0;
  double YSize = 0;
  double Rotation = 0;
};

/// The copper pad one loop stands for: a circle gives a round pad, four lines a square or
/// rectangle, a slot an oblong, eight elements a rounded rectangle; false for any other loop.
bool CopperPadOfLoop(TBoardOutlineObjectList& aLoop, TCopperPadShape& aPad);

/// A slot hole one closed loop of a model's hole sketch draws (two half circles joined by two
/// lines): its centre (relative to the board origin), width, length and the direction of its
/// length in degrees from 0 to below 180, taken from the centres of its ends so that a slot
/// along an axis lies exactly along it; false for any other loop.
struct TSlotHole
{
  double X = 0, Y = 0, Width = 0, Length = 0, Angle = 0;
};
bool SlotOfLoop(TBoardOutlineObjectList& aLoop, TSlotHole& aSlot);

/// Whether two directions of a slot (degrees) are the same within aTol, half turns apart or not.
bool SameSlotDirection(double aA, double aB, double aTol);

/// A cut-out list's runs of lines turned into arcs as the model takes them (arcs reversed); false
/// when that fails, the lines then left as they were.
bool CutOutRunsToArcs(TBoardOutlineObjectList& aList);

/// The list a build makes from a cut-out region (tidied, runs of lines as arcs, relative to the
/// board origin, in host units): what the model holds of the region while it is unchanged.
std::shared_ptr<TBoardOutlineObjectList>
CutOutListAsBuilt(const std::shared_ptr<IPCB_Board>& aBoard,
                  const std::shared_ptr<IPCB_Region>& aRegion);

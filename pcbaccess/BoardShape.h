// The board's physical shape in both directions: the host's board outline read into outline
// lists (with its cut-outs) and outline lists written back as board outline and cut-out regions.
#pragma once

#include "geometry/PcbObjectList.h"
#include "pcbaccess/CutOuts.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "platform/host/Pcb.h"

#include <memory>

/// Name of the board shape's list among the cut-out lists.
inline constexpr const char* cBoardOutlineListName = "BoardOutline";

// ---- reading

/// One element per board-shape segment appended (the list is expected empty), absolute; the host
/// rebuilds its outline first. Nothing for an empty board or outline.
void BoardOutlineToList(const std::shared_ptr<IPCB_Board>& aBoard, TBoardOutlineObjectList& aList);
/// BoardOutlineToList; a round board drawn as four arcs becomes one circle.
void GetBoardOutlineElements(const std::shared_ptr<IPCB_Board>& aBoard,
                             TBoardOutlineObjectList& aList);
/// The board shape as one closed shape, board-origin relative. False when it does not close at
/// aTol, or closes around an area below aTol squared: the list then keeps the elements read,
/// absolute.
bool GetBoardShape(const std::shared_ptr<IPCB_Board>& aBoard, TBoardOutlineObjectList& aList,
                   double aTol);
/// Board-shape elements followed by all cut-out elements, board-origin relative, not chained.
void GetBoardOutlineWithCutOuts(const std::shared_ptr<IPCB_Board>& aBoard,
                                TBoardOutlineObjectList& aList);
/// Appends the board shape list "BoardOutline" (also when it does not close) and, when it closes,
/// the cut-out lists after it; board-origin relative. True when both steps succeed.
bool GetBoardShapeAndCutOutLists(const std::shared_ptr<IPCB_Board>& aBoard, bool aLinesToArcs,
                                 TOutlineLists& aLists);

// ---- writing

/// Writes the loop-0 lines, arcs and circles of aList as board-shape segments, each between
/// BeginModify and EndModify, and a closing line to the first vertex. Other elements give no
/// segment; the point count is the number of segments written. A list without any such element
/// leaves the outline as it was.
void WriteBoardOutlineSegments(const std::shared_ptr<IPCB_BoardOutline>& aOutline,
                               const TBoardOutlineObjectList& aList);
/// Writes the circle that is aList's first element as four quarter arcs and the closing line.
void WriteCircularBoardOutline(const std::shared_ptr<IPCB_BoardOutline>& aOutline,
                               const TBoardOutlineObjectList& aList);
/// Replaces the board shape with aList (absolute) inside the PCB editor's edit bracket, then
/// redraws. Nothing for an empty list, board or PCB editor; only the bracket when the board has
/// no outline.
void WriteBoardOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                       const TBoardOutlineObjectList& aList);
/// aList (board-origin relative) is moved absolute and refilled with its closed shapes, outer
/// first; the outer shape becomes the board shape and, with aMakeCutOuts, the others board
/// cut-out regions. False, nothing written, when the list does not chain into closed shapes.
bool SetBoardShapeFromList(const std::shared_ptr<IPCB_Board>& aBoard, bool aMakeCutOuts,
                           TBoardOutlineObjectList& aList);

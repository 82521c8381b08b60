// Board cut-out regions read as outline lists: the region collectors, naming of unnamed
// cut-outs in the PCB, cut-out lists and shapes, and the tidying the keep-outs share.
#pragma once

#include "geometry/PcbObjectList.h"
#include "pcbaccess/HostObjectList.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbRegions.h"
#include "platform/rtl/Classes.h"

#include <memory>

/// Prefix of the names given in the PCB to unnamed simple cut-out regions.
inline constexpr const char* cCutOutRegionPrefix = "CutOut_";
/// Prefix of the names given to unnamed cut-out lists.
inline constexpr const char* cCutOutListPrefix = "CutOuts_";

/// Appends the board's regions of that kind (all layers), in the host's order. Nothing for an
/// empty board.
void GetRegionsOfKind(const std::shared_ptr<IPCB_Board>& aBoard, TRegionKind aKind,
                      TInterfaceList& aList);
/// Appends the board's cut-out regions that have no holes.
void GetSimpleCutOutRegions(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList);
/// Appends every board cut-out region, simple or not, each once, in the host's order.
void GetBoardCutOutRegions(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList);
/// Appends the non-empty names of the regions of aRegions, in list order.
void GetRegionNames(const TInterfaceList& aRegions, TStringList& aNames);
/// Appends one outline list per region of aRegions: the lines of its main contour, named after the
/// region; absolute host units. A region's holes (islands the cut would have to leave standing)
/// are not kept: the region's name is appended to aIslands when given.
void CutOutRegionsToLists(const std::shared_ptr<IPCB_Board>& aBoard, const TInterfaceList& aRegions,
                          TOutlineLists& aLists, TStringList* aIslands = nullptr);
/// Gives every unnamed cut-out region the next free name "CutOut_" + number in the PCB (this
/// changes the document: one edit bracket, each region between begin- and end-modify; no bracket
/// when every region has a name), then appends the outline lists of all cut-out regions (their
/// outer outlines; the names of those with islands to aIslands when given).
void NameUnnamedCutOutRegions(const std::shared_ptr<IPCB_Board>& aBoard, TOutlineLists& aLists,
                              TStringList* aIslands = nullptr);
/// Appends the elements of all cut-out regions' outer outlines to aList (which takes the last
/// cut-out list's properties); absolute. Names unnamed regions as NameUnnamedCutOutRegions.
void GetCutOutElements(const std::shared_ptr<IPCB_Board>& aBoard, TBoardOutlineObjectList& aList);
/// Per list: zero-length lines (up to aTol) removed, joints closed at aTol and, with
/// aLinesToArcs, runs of lines turned back into arcs. The result of the last list; false for none.
bool TidyOutlineLists(bool aLinesToArcs, TOutlineLists& aLists, double aTol);
/// The cut-out lists appended to aLists, tidied; the first one named with "DEFAULT" or "STACK"
/// (any case) is dropped. With aNameAndOffset unnamed lists become "CutOuts_" + position and
/// every list is moved board-origin relative. True when there is no cut-out. The names of cut-outs
/// whose islands were not kept go to aIslands when given.
bool GetCutOutLists(const std::shared_ptr<IPCB_Board>& aBoard, bool aLinesToArcs,
                    bool aNameAndOffset, TOutlineLists& aLists, double aTol,
                    TStringList* aIslands = nullptr);
/// The cut-out elements chained into closed shapes appended to aLists (absolute); with
/// aLinesToArcs runs of lines become arcs. False when they do not close.
bool GetCutOutShapes(const std::shared_ptr<IPCB_Board>& aBoard, bool aLinesToArcs,
                     TOutlineLists& aLists, double aTol);
/// Copies of the elements of every cut-out shape appended to aList; then the whole list, what it
/// held before included, is moved board-origin relative whatever the result.
bool AddCutOutShapesToList(const std::shared_ptr<IPCB_Board>& aBoard, bool aLinesToArcs,
                           TBoardOutlineObjectList& aList, double aTol);

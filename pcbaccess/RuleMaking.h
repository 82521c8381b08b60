// Making and changing the system's own design rules: rooms and their outlines, component height
// rules, differential-pair rules, the outlining zero-clearance rule, and removing every rule.
#pragma once

#include "geometry/PcbObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbRules.h"

#include <memory>
#include <string>

/// Name and comment of the clearance rule of an outlining board.
inline constexpr const char* cOutliningClearanceRuleName = "Outlining Zero Clearance";
inline constexpr const char* cOutliningClearanceRuleComment = "Auto Generated For Outlining";

/// A new room on aLayer named aName with the outline aList (board-origin relative). aList itself is
/// moved by the board origin and stays absolute. aRoom is the new room, empty when the host made
/// none. The room is added even when its outline cannot be written.
void CreateRoomRule(const std::shared_ptr<IPCB_Board>& aBoard, TBoardOutlineObjectList& aList,
                    TV7_Layer aLayer, bool aConfineIn, const std::string& aName,
                    std::shared_ptr<IPCB_Rule>& aRoom);
/// Writes aList (absolute host units) as the room's outline: the list is rebuilt into loops in
/// place, arcs and circles stroked to at most 10 degrees, and every line or arc gives one vertex
/// (its end point), followed by the closing record. False for an empty or non-room handle, an
/// outline that does not close, or one without any vertex.
bool SetRoomOutline(const std::shared_ptr<IPCB_Rule>& aRoom, TBoardOutlineObjectList& aList);
/// A new height rule (maximum and preferred aHeight, minimum 0, host units) for the components
/// touching aRoom on its layer. aRule is the new rule, empty when the host made none.
void CreateHeightRuleForRoom(const std::shared_ptr<IPCB_Board>& aBoard,
                             const std::string& aRuleName, const std::shared_ptr<IPCB_Rule>& aRoom,
                             int aHeight, std::shared_ptr<IPCB_Rule>& aRule);
/// Sets the maximum height (host units, rounded half to even) and lowers the preferred height to
/// it where it lies above; false when aRule is no height rule.
bool UpdateHeightRuleValue(const std::shared_ptr<IPCB_Rule>& aRule, double aHeight);
/// A new differential-pair routing rule named aName; empty when the host made none.
void CreateDiffPairRule(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aName,
                        std::shared_ptr<IPCB_Rule>& aRule);
/// The zero-clearance rule of an outlining board; empty when the host made none.
void CreateOutliningClearanceRule(const std::shared_ptr<IPCB_Board>& aBoard,
                                  std::shared_ptr<IPCB_Rule>& aRule);
/// Deletes every rule of the board in one deletion; true when none is left.
bool RemoveAllRules(const std::shared_ptr<IPCB_Board>& aBoard);
/// Appends the room's outline as lines from vertex to vertex (the last back to the first), then
/// moves the whole list board-origin relative (what it held before too); ListName becomes the
/// room's name. Arc data of the outline is not used.
void RoomOutlineToList(const std::shared_ptr<IPCB_Board>& aBoard,
                       const std::shared_ptr<IPCB_Rule>& aRoom, TBoardOutlineObjectList& aList);

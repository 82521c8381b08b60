// Finding and listing the board's design rules, and reading rule scopes (room names, the
// height-rule scope list).
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbRules.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>

/// Scope keywords looked for in the upper-cased scope text.
inline constexpr const char* cScopeWithinRoom = "WITHINROOM";
inline constexpr const char* cScopeTouchesRoom = "TOUCHESROOM";

/// The name without one leading and one trailing single quote (each only when present).
std::string StripRuleNameQuotes(const std::string& aName);
/// The first rule of that kind whose name, ignoring case, equals aName stripped of its quotes (the
/// rule's own name is not stripped); empty when none or the board is empty.
void FindRuleByKindAndName(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aName,
                           TRuleKind aKind, std::shared_ptr<IPCB_Rule>& aRule);
void FindHeightRuleByName(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aName,
                          std::shared_ptr<IPCB_Rule>& aRule);
void FindRoomRuleByName(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aName,
                        std::shared_ptr<IPCB_Rule>& aRule);

/// Append the board's height rules / height rules scoped to a room / differential-pair rules, in
/// board order.
void GetHeightRules(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList);
void GetRoomHeightRules(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList);
void GetDiffPairRules(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList);
/// Appends the name of every rule of the board.
void GetRuleNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aNames);

/// True when aRule is a height rule with a maximum height above 0. The outs are the maximum height
/// (host units) and the first scope of a height rule, else -1 and "".
bool GetHeightRuleMaxHeight(const std::shared_ptr<IPCB_Rule>& aRule, double& aMaxHeight,
                            std::string& aScope);
/// Appends scope + "=" + maximum height for each height rule whose maximum height is above 0.
void GetHeightRuleScopeList(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList);
/// True when a height rule with a maximum above 0 has the scope "All" (any letter case).
bool HasAllScopeHeightRule(const std::shared_ptr<IPCB_Board>& aBoard);

/// The text inside the brackets that follow aKeyword (upper case) in aScope: everything after the
/// keyword and its opening bracket, without the last character. Empty when the keyword is absent.
void GetScopeFunctionArgument(const std::string& aScope, const std::string& aKeyword,
                              std::string& aArgument);
/// The argument of "WITHINROOM" (preferred) or "TOUCHESROOM" in the scope; empty when neither
/// occurs.
void GetRoomNameFromScope(const std::string& aScope, std::string& aRoomName);
/// The room that the height rule's first scope names; empty when none.
void FindRoomOfHeightRule(const std::shared_ptr<IPCB_Board>& aBoard,
                          const std::shared_ptr<IPCB_Rule>& aHeightRule,
                          std::shared_ptr<IPCB_Rule>& aRoom);

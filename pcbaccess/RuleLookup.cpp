// Finding rules by kind and name, listing rules and height-rule scopes, and reading room names
// out of scope texts.
#include "pcbaccess/RuleLookup.h"

#include "pcbaccess/BoardCollectors.h"
#include "platform/rtl/SysUtils.h"

namespace
{

// Reads a board's design rules and the room names inside their scope texts. Board queries collect
// the rules afresh through BoardRules; the finders stop at the first match of kind and name, while
// the list builders append to the caller's list without clearing it. Height rules also become
// scope=height lines, which HasAllScopeHeightRule takes apart again. The scope readers search an
// upper-cased copy for a keyword but cut the argument from the original text, and
// FindRoomOfHeightRule hands that argument to the room finder.
const TObjectSet cRuleSet{eRuleObject};

/// The board's rules in board order (every layer: rules lie on none).
TInterfaceList BoardRules(const std::shared_ptr<IPCB_Board>& aBoard)
{
  TInterfaceList rules;
  GetBoardObjects(aBoard, rules, cRuleSet, TV6_LayerSet::AllLayers());
  return rules;
}

/// Appends the rules that pass aTest.
template <class TTest>
void AppendRules(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList, TTest aTest)
{
  const TInterfaceList rules = BoardRules(aBoard);
  for (int i = 0; i < rules.Count(); ++i)
  {
    auto rule = rules.ItemAs<IPCB_Rule>(i);
    if (rule && aTest(rule))
      aList.Add(rule);
  }
}

/// The text after the keyword found at aPosition and its opening bracket, without the closing
/// bracket; empty when nothing lies between them.
std::string ScopeArgumentAt(const std::string& aScope, size_t aPosition, size_t aKeywordLength)
{
  const size_t first = aPosition + aKeywordLength + 1;
  // Without this test a text ending at the keyword or its bracket would make the unsigned length
  // below wrap round, or make substr throw for a start past the end.
  if (first + 1 > aScope.size())
    return "";
  // For "TouchesRoom(R1)", 15 characters with an 11-character keyword at 0, first is 12 and the
  // length is 15 - 1 - 12 = 2, giving "R1". The cut runs to the end of the whole scope, so the
  // room call has to stand last in it.
  return aScope.substr(first, aScope.size() - 1 - first);
}

// The keyword may stand anywhere in the scope, so a room call joined to a layer condition counts
// too.
bool IsRoomScope(const std::string& aScope)
{
  const std::string upper = UpperCase(aScope);
  return upper.find(cScopeWithinRoom) != std::string::npos ||
         upper.find(cScopeTouchesRoom) != std::string::npos;
}

} // namespace

std::string StripRuleNameQuotes(const std::string& aName)
{
  std::string name = aName;
  if (!name.empty() && name.front() == '\'')
    name.erase(0, 1);
  // Emptiness is tested again because a name of one single quote is already used up by the first
  // step.
  if (!name.empty() && name.back() == '\'')
    name.pop_back();
  return name;
}

void FindRuleByKindAndName(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aName,
                           TRuleKind aKind, std::shared_ptr<IPCB_Rule>& aRule)
{
  aRule = nullptr;
  // Upper-casing both sides makes the match ignore case; the wanted name is prepared once, before
  // the loop.
  const std::string wanted = UpperCase(StripRuleNameQuotes(aName));
  const TInterfaceList rules = BoardRules(aBoard);
  for (int i = 0; i < rules.Count(); ++i)
  {
    auto rule = rules.ItemAs<IPCB_Rule>(i);
    // Name and kind must both match, so a room and a height rule may share a name without being
    // mixed up.
    if (rule && rule->GetState_RuleKind() == aKind && UpperCase(rule->GetState_Name()) == wanted)
    {
      aRule = rule;
      return;
    }
  }
}

void FindHeightRuleByName(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aName,
                          std::shared_ptr<IPCB_Rule>& aRule)
{
  FindRuleByKindAndName(aBoard, aName, eRule_MaxMinHeight, aRule);
}

void FindRoomRuleByName(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aName,
                        std::shared_ptr<IPCB_Rule>& aRule)
{
  FindRuleByKindAndName(aBoard, aName, eRule_ConfinementConstraint, aRule);
}

void GetHeightRules(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList)
{
  AppendRules(aBoard, aList,
              [](const std::shared_ptr<IPCB_Rule>& aRule)
              { return aRule->GetState_RuleKind() == eRule_MaxMinHeight; });
}

void GetRoomHeightRules(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList)
{
  AppendRules(aBoard, aList,
              [](const std::shared_ptr<IPCB_Rule>& aRule)
              {
                // The kind test comes first, so scopes are read from height rules alone, and a
                // room named in the second scope does not count.
                return aRule->GetState_RuleKind() == eRule_MaxMinHeight &&
                       IsRoomScope(aRule->GetState_Scope1Expression());
              });
}

void GetDiffPairRules(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList)
{
  AppendRules(aBoard, aList,
              [](const std::shared_ptr<IPCB_Rule>& aRule)
              { return aRule->GetState_RuleKind() == eRule_DifferentialPairsRouting; });
}

void GetRuleNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aNames)
{
  const TInterfaceList rules = BoardRules(aBoard);
  for (int i = 0; i < rules.Count(); ++i)
    if (auto rule = rules.ItemAs<IPCB_Rule>(i))
      aNames.Add(rule->GetState_Name());
}

bool GetHeightRuleMaxHeight(const std::shared_ptr<IPCB_Rule>& aRule, double& aMaxHeight,
                            std::string& aScope)
{
  // Both outs are reset before the cast, so an empty handle or a rule of another kind leaves no
  // values from an earlier call.
  aMaxHeight = -1;
  aScope.clear();
  auto heightRule = std::dynamic_pointer_cast<IPCB_MaxMinHeightConstraint>(aRule);
  if (!heightRule)
    return false;
  aMaxHeight = heightRule->GetState_MaxHeight();
  aScope = heightRule->GetState_Scope1Expression();
  // A height rule with a maximum of 0 or less gives false, yet its height and scope are still in
  // the outs.
  return aMaxHeight > 0;
}

void GetHeightRuleScopeList(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList)
{
  TInterfaceList heightRules;
  GetHeightRules(aBoard, heightRules);
  for (int i = 0; i < heightRules.Count(); ++i)
  {
    double maxHeight = 0;
    std::string scope;
    if (GetHeightRuleMaxHeight(heightRules.ItemAs<IPCB_Rule>(i), maxHeight, scope))
      aList.Add(scope + "=" + FloatToStr(maxHeight));
  }
}

bool HasAllScopeHeightRule(const std::shared_ptr<IPCB_Board>& aBoard)
{
  TStringList scopes;
  GetHeightRuleScopeList(aBoard, scopes);
  // The scope is what stands before the first "=": a line "All=100" gives "All" and matches. The
  // whole scope must be that word; "All" as part of a longer expression does not count.
  for (const std::string& line : scopes)
    if (UpperCase(line.substr(0, line.find('='))) == "ALL")
      return true;
  return false;
}

void GetScopeFunctionArgument(const std::string& aScope, const std::string& aKeyword,
                              std::string& aArgument)
{
  // Clearing comes before the search, so aArgument must not be the same string as aScope.
  aArgument.clear();
  // The position found in the upper-cased copy is used on the original text, which relies on
  // UpperCase keeping the length. A keyword with lower-case letters would not be found.
  const size_t position = UpperCase(aScope).find(aKeyword);
  if (position != std::string::npos)
    aArgument = ScopeArgumentAt(aScope, position, aKeyword.size());
}

void GetRoomNameFromScope(const std::string& aScope, std::string& aRoomName)
{
  aRoomName.clear();
  const std::string upper = UpperCase(aScope);
  const std::string within = cScopeWithinRoom, touches = cScopeTouchesRoom;
  // WITHINROOM wins even when TOUCHESROOM stands earlier in the text.
  if (const size_t a = upper.find(within); a != std::string::npos)
    aRoomName = ScopeArgumentAt(aScope, a, within.size());
  else if (const size_t b = upper.find(touches); b != std::string::npos)
    aRoomName = ScopeArgumentAt(aScope, b, touches.size());
}

void FindRoomOfHeightRule(const std::shared_ptr<IPCB_Board>& aBoard,
                          const std::shared_ptr<IPCB_Rule>& aHeightRule,
                          std::shared_ptr<IPCB_Rule>& aRoom)
{
  aRoom = nullptr;
  if (!aHeightRule)
    return;
  const std::string scope = aHeightRule->GetState_Scope1Expression();
  const std::string upper = UpperCase(scope);
  std::string argument;
  if (upper.find(cScopeWithinRoom) != std::string::npos)
    GetScopeFunctionArgument(scope, cScopeWithinRoom, argument);
  else if (upper.find(cScopeTouchesRoom) != std::string::npos)
    GetScopeFunctionArgument(scope, cScopeTouchesRoom, argument);
  // An empty argument must not reach the finder, where it would match a room without a name.
  // Quotes around the argument do no harm, since the finder strips one from each end.
  if (!argument.empty())
    FindRoomRuleByName(aBoard, argument, aRoom);
}

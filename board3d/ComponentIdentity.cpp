// Component identities: the tag names a whole build gives, and the text a row names a component by.
#include "board3d/ComponentIdentity.h"

#include "pcbaccess/HostCoords.h"
#include "platform/rtl/SysUtils.h"

#include <unordered_map>

TComponentTagNamer::TComponentTagNamer(const std::vector<std::string>& aTaken)
{
  // Stored in upper case, the form that Taken looks up and Claim adds, so "r1" here blocks "R1"
  // later.
  for (const std::string& name : aTaken)
    FTaken.insert(UpperCase(name));
}

bool TComponentTagNamer::Taken(const std::string& aName) const
{
  return FTaken.count(UpperCase(aName)) > 0;
}

std::string TComponentTagNamer::Next(const std::string& aUniqueId, const std::string& aDes,
                                     bool& aRepeated)
{
  // With no unique id, designator R1 gives the first choice "R1_R1".
  return Claim(aUniqueId.empty() ? aDes + "_" + aDes : aUniqueId, aDes, aRepeated);
}

std::string TComponentTagNamer::Claim(const std::string& aFirstChoice, const std::string& aDes,
                                      bool& aRepeated)
{
  std::string name = aFirstChoice;
  aRepeated = Taken(name);
  if (aRepeated)
  {
    // For three components R1 without unique ids, the names are "R1_R1", then "R1_R1_R1", then
    // "R1_R1_R1_1": the number comes in only once the base itself is taken.
    const std::string base = name + "_" + aDes;
    name = base;
    // The last number of each base is kept: a board of one designator repeated thousands of
    // times names each in one step.
    int& number = FLastNumberOf[UpperCase(base)];
    while (Taken(name))
      name = base + "_" + IntToStr(++number);
  }
  // Recorded whichever way the name was found; without this the next call could hand it out again.
  FTaken.insert(UpperCase(name));
  return name;
}

std::vector<TComponentIdentity> ComponentIdentities(const TInterfaceList& aComponents)
{
  std::vector<TComponentIdentity> result;
  result.reserve(static_cast<size_t>(aComponents.Count()));
  TComponentTagNamer namer;
  std::unordered_map<std::string, int> designatorCount;
  for (int i = 0; i < aComponents.Count(); ++i)
  {
    auto component = aComponents.ItemAs<IPCB_Component>(i);
    if (!component)
      continue;
    // A component without a name object gets an empty designator, which the second pass marks
    // ambiguous.
    const auto text = component->Name();
    TComponentIdentity item;
    item.Designator = text ? text->GetState_Text() : std::string();
    // Components claim names in list order, so the first of several with one id keeps it and only
    // the later ones are marked Repeated.
    item.Identity =
        namer.Next(component->GetState_SourceUniqueId(), item.Designator, item.Repeated);
    item.Component = std::move(component);
    ++designatorCount[UpperCase(item.Designator)];
    result.push_back(std::move(item));
  }
  // A second pass, because the designator counts are complete only after every component has been
  // seen.
  for (auto& item : result)
  {
    item.Ambiguous = item.Designator.empty() || designatorCount[UpperCase(item.Designator)] > 1;
    item.Key = item.Ambiguous ? item.Identity : item.Designator;
  }
  return result;
}

std::vector<bool> TickedComponents(const std::vector<TComponentIdentity>& aComponents,
                                   const TStringList& aTicked)
{
  const std::unordered_set<std::string> ticked(aTicked.begin(), aTicked.end());
  std::unordered_set<std::string> known, designators;
  for (const auto& item : aComponents)
    known.insert(item.Key);
  // Keys match in exact case. A tick "R1" that is no key, since two components share R1 and are
  // keyed by identity, falls back to the designator and takes both.
  for (const std::string& name : aTicked)
    if (known.count(name) == 0)
      designators.insert(UpperCase(name));
  std::vector<bool> result;
  result.reserve(aComponents.size());
  for (const auto& item : aComponents)
    result.push_back(ticked.count(item.Key) > 0 ||
                     designators.count(UpperCase(item.Designator)) > 0);
  return result;
}

std::string ComponentRowName(const TComponentIdentity& aComponent,
                             const std::shared_ptr<IPCB_Board>& aBoard)
{
  if (!aComponent.Ambiguous || !aComponent.Component)
    return aComponent.Designator;
  const auto& c = aComponent.Component;
  // Subtracted as doubles, so far-apart coordinates cannot overflow; without a board the location
  // stays absolute.
  const double x = static_cast<double>(c->GetState_XLocation()) -
                   static_cast<double>(aBoard ? aBoard->GetState_XOrigin() : 0);
  const double y = static_cast<double>(c->GetState_YLocation()) -
                   static_cast<double>(aBoard ? aBoard->GetState_YOrigin() : 0);
  // Gives, for example, "R1 (0805 at 100, 250.5 mil)".
  return aComponent.Designator + " (" + c->GetState_Pattern() + " at " +
         FormatFloat("0.###", HostUnitsToMils(x)) + ", " +
         FormatFloat("0.###", HostUnitsToMils(y)) + " mil)";
}

// The identity of each component of a board: the name the build tags its part with when the whole
// board is built. The panel stores its ticks under it and the build chooses its components by it,
// so that two components of one designator, or of designators that differ only in case, are two
// components everywhere.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/PcbBoard.h"
#include "platform/host/PcbPrimitives.h"
#include "platform/rtl/Classes.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// Hands out tag names, each once without regard to case (the model compares feature names so):
/// a component's source unique id, else its designator, "_" and its designator again; a name
/// taken already takes "_" and the designator and, while still taken, the next number of its own.
class TComponentTagNamer
{
public:
  /// aTaken: names in use before the first one handed out (any case).
  explicit TComponentTagNamer(const std::vector<std::string>& aTaken = {});
  /// The name of the next component; aRepeated tells that its first choice was taken.
  std::string Next(const std::string& aUniqueId, const std::string& aDes, bool& aRepeated);
  /// aFirstChoice when free, else the next free name made from it and aDes as above; aRepeated
  /// tells that it was taken.
  std::string Claim(const std::string& aFirstChoice, const std::string& aDes, bool& aRepeated);
  /// Whether the name is handed out or was taken before (any case).
  bool Taken(const std::string& aName) const;

private:
  std::unordered_set<std::string> FTaken;
  std::unordered_map<std::string, int> FLastNumberOf;
};

/// One component of the board with its identity and designator.
struct TComponentIdentity
{
  std::shared_ptr<IPCB_Component> Component;
  std::string Identity;
  std::string Designator;
  /// What the panel stores a tick under: the designator where it tells the component apart,
  /// else the identity.
  std::string Key;
  /// Its identity was not its first choice: another component shares its unique id or
  /// designator.
  bool Repeated = false;
  /// Another component of the board has its designator in some case, or the designator is empty.
  bool Ambiguous = false;
};

/// The identities of aComponents (a board's components in the host's order; other objects and
/// empty handles are left out).
std::vector<TComponentIdentity> ComponentIdentities(const TInterfaceList& aComponents);

/// The text a row names a component by: its designator and, where that does not tell it apart,
/// its footprint and place in mil from the board origin.
std::string ComponentRowName(const TComponentIdentity& aComponent,
                             const std::shared_ptr<IPCB_Board>& aBoard);

/// The components of aComponents that the panel's stored ticks aTicked take: a tick names a
/// component by its key; a tick that names none is a designator stored so before,
/// taken in any case. One flag per component.
std::vector<bool> TickedComponents(const std::vector<TComponentIdentity>& aComponents,
                                   const TStringList& aTicked);

/// The object a line of the panel's component list carries: the key of its component.
class TComponentKeyText : public TObject
{
public:
  explicit TComponentKeyText(std::string aKey) : Key(std::move(aKey)) {}
  std::string Key;
};

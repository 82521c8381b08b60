// The mounting holes a model records of the board it was built from: each hole's name and pad
// size, found again by the hole's centre when the model is read back into a PCB.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/HostTypes.h"

#include <cstdint>
#include <string>
#include <unordered_map>

/// A hole's name and pad size (host units); for a slot also the pad's rotation and the slot's
/// within it (degrees).
struct TRecordedHole
{
  std::string Name;
  TCoord XSize = 0, YSize = 0;
  bool Slot = false;
  double Rotation = 0, HoleRotation = 0;
};

/// The recorded holes by centre (whole host units from the board origin).
class TRecordedHoles
{
public:
  /// The text that records the round-hole and slot-hole pads of aPads, their centres taken from
  /// the origin (aXOrigin, aYOrigin): one entry "name,x,y,x size,y size" per round hole, with
  /// ",rotation,slot rotation" (millionths of a degree) added for a slot, entries joined by ";".
  /// A pad whose name holds "," or ";" is left out: it is named in reading order when read back.
  static std::string TextOf(const TInterfaceList& aPads, TCoord aXOrigin, TCoord aYOrigin);
  /// The holes of such a text; an entry that does not read is left out.
  static TRecordedHoles FromText(const std::string& aText);
  /// The hole recorded at the centre (host units from the board origin, rounded); none.
  const TRecordedHole* At(double aX, double aY) const;
  bool IsEmpty() const { return FByCentre.empty(); }
  /// Records aHole at the centre (host units from the board origin, rounded), in place of any
  /// hole recorded there; a centre outside the host's range records nothing.
  void Put(double aX, double aY, const TRecordedHole& aHole);

private:
  std::unordered_map<uint64_t, TRecordedHole> FByCentre;
};

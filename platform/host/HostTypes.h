// Basic value types and the common base of the host's extension interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

/// Common base of every host interface, so that a handle of one kind can be viewed as another
/// with std::dynamic_pointer_cast (the host's "query interface").
class IHostInterface
{
public:
  virtual ~IHostInterface() = default;
};

/// Result code returned by the host's call-back entries (factory, command launcher, notification
/// receivers). Zero is success; any failure is one of the negative codes below.
using THostResult = int32_t;
inline constexpr THostResult hrSuccess = 0;
inline constexpr THostResult hrFailure =
    static_cast<THostResult>(0x80004005u); // unspecified failure
inline constexpr THostResult hrNotFound =
    static_cast<THostResult>(0x80070490u); // no such command or object
inline constexpr THostResult hrException =
    static_cast<THostResult>(0x8000FFFFu); // an exception left the call

/// Host coordinates: 1/10000 mil per unit.
using TCoord = int32_t;

/// A host rectangle in host units (PCB) or schematic units.
struct TCoordRect
{
  TCoord left = 0;
  TCoord bottom = 0;
  TCoord right = 0;
  TCoord top = 0;
  bool operator==(const TCoordRect&) const = default;
};

/// A host point in host units (PCB) or schematic units.
struct TLocation
{
  TCoord X = 0;
  TCoord Y = 0;
  bool operator==(const TLocation&) const = default;
};

/// Display unit of a PCB board.
enum TUnit
{
  eMetric = 0,
  eImperial = 1
};

/// Window handle of the host's main window (opaque).
using THostWindowHandle = intptr_t;

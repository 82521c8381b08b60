// Forms of the chaining engine compiled side by side with the library's, for the device
// measurements of ChainingDevicesBench.cpp (temporary): vA the earlier form with prefetch hints,
// vC the plain pool (no lazy writes) on the three-store index, vD the plain pool on a one-store
// index (a hash of cells to positions).
#pragma once

#include "bench/support/RandomOutlines.h"
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"
#include "geometry/PcbObjectList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

namespace vA
{
#define CHAIN_PREFETCH(...) __builtin_prefetch(__VA_ARGS__)
#include "bench/devices/TunedIndex.inc"
#include "bench/devices/TunedPool.inc"
#undef CHAIN_PREFETCH
} // namespace vA

namespace vC
{
namespace Tuned
{
#define CHAIN_PREFETCH(...) ((void)(__VA_ARGS__))
#include "bench/devices/TunedIndex.inc"
#undef CHAIN_PREFETCH
} // namespace Tuned
/// The three-store index behind the plain pool's interface.
class TEndPointIndex
{
public:
  void Reset(int aCount, double aCellSize)
  {
    FIndex.Reset(aCount);
    FIndex.SetCellSize(aCellSize);
    FSealed = false;
  }
  void Put(int aPos, double x1, double y1, double x2, double y2)
  {
    FIndex.Put(aPos, x1, y1, x2, y2);
  }
  void Take(int aPos) { FIndex.Take(aPos); }
  int NextCandidate(double x, double y, double aWindow, int aFromPos)
  {
    if (!FSealed)
    {
      FIndex.Seal();
      FSealed = true;
    }
    return FIndex.NextCandidate(x, y, aWindow, aFromPos, [](double, double) { return true; });
  }

private:
  Tuned::TEndPointIndex FIndex{0.0};
  bool FSealed = false;
};
#include "bench/devices/EagerPool.inc"
} // namespace vC

namespace vD
{
// clang-format off
#include "bench/devices/SimpleIndex.inc"
#include "bench/devices/EagerPool.inc"
// clang-format on
} // namespace vD

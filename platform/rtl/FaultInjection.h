// The one fault-injection hook of the runtime and Windows substitutes: a named call fails on its
// k-th use.
#pragma once

#include <string>

/// Tests arm a named call (for example "RegSetValue", "MoveFile", "FileWrite",
/// "AtomicWrite.Rename"); the k-th use of that call from then on fails the way the real platform
/// call fails (an error result or the platform's exception). Call names are listed in
/// docs/platform/system.md. Arming is process-wide; TFaultScope disarms everything when it ends.
class TFaultInjection
{
public:
  /// The K-th use (1-based) of Call fails; with Repeat, that use and every later one fail.
  static void Arm(const std::string& Call, int K = 1, bool Repeat = false);
  /// Forgets every armed call and every count.
  static void Reset();
  /// Called by the substitutes at each use of Call; true when this use must fail.
  static bool ShouldFail(const std::string& Call);
  /// How many times Call was used since it was armed (0 when not armed).
  static int Uses(const std::string& Call);
};

/// Disarms every call when the scope ends (and when it begins).
class TFaultScope
{
public:
  TFaultScope() { TFaultInjection::Reset(); }
  ~TFaultScope() { TFaultInjection::Reset(); }
  TFaultScope(const TFaultScope&) = delete;
  TFaultScope& operator=(const TFaultScope&) = delete;
  void Arm(const std::string& Call, int K = 1, bool Repeat = false)
  {
    TFaultInjection::Arm(Call, K, Repeat);
  }
};

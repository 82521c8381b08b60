// The substitute CAD program's call log and its one fault hook: a named call failing on its k-th
// use with a code, an empty result or an exception.
#pragma once

#include <map>
#include <string>
#include <vector>

/// How an armed call fails.
enum TSimSwFaultKind
{
  sfNone,     // the call runs normally
  sfCode,     // the call reports the armed code (open and save codes; else like sfEmpty)
  sfEmpty,    // the call gives an empty result (nullptr, false, empty array) and changes nothing
  sfException // the call raises ESwError "<call> failed"
};

/// Call log and fault hook shared by every object of one program instance. Call names are
/// "<Interface>.<Method>" ("ISldWorks.OpenDoc6", "IFeatureManager.FeatureExtrusion2" ...).
class TSimSwCalls
{
public:
  /// The K-th use (from 1) of aCall from now on fails with aKind (and aCode for sfCode); with
  /// aRepeat every later use fails too.
  void Arm(const std::string& aCall, int aK, TSimSwFaultKind aKind, int aCode = 0,
           bool aRepeat = false);
  void Disarm();
  /// Called at the start of every call: logs it (with aDetail), raises ESwError when the program
  /// has exited or the call is armed to raise, and gives how this use must fail.
  TSimSwFaultKind Enter(const std::string& aCall, const std::string& aDetail = "");
  /// A recorded switch read: logs the call and gives the value.
  bool ReadSwitch(const std::string& aCall, bool aValue)
  {
    Enter(aCall);
    return aValue;
  }
  /// A recorded switch set: logs the call and sets the value unless the call is made to fail.
  void WriteSwitch(const std::string& aCall, bool& aSwitch, bool aValue)
  {
    if (Enter(aCall, aValue ? "true" : "false") == sfNone)
      aSwitch = aValue;
  }
  /// The code of the last sfCode fault.
  int FaultCode() const { return FFaultCode; }

  /// Logged calls as "<call>" or "<call> <detail>", in order.
  const std::vector<std::string>& Log() const { return FLog; }
  void ClearLog() { FLog.clear(); }
  /// Whether calls are logged (on by default for the tests; the host program and the benchmarks
  /// switch it off). Armed faults fire either way.
  bool Logging = true;
  /// Number of logged uses of a call.
  int Count(const std::string& aCall) const;

  /// Set by ExitApp: every later call raises.
  bool Exited = false;

private:
  struct TArmed
  {
    int K = 1;
    int Uses = 0;
    TSimSwFaultKind Kind = sfEmpty;
    int Code = 0;
    bool Repeat = false;
  };
  std::map<std::string, TArmed> FArmed;
  std::vector<std::string> FLog;
  int FFaultCode = 0;
};

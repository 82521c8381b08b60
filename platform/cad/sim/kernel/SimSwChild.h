// Work of the CAD substitute done in a child process: the kernel's STEP reader trips over some
// damaged files (null references they leave behind) and would take the whole program down.
#pragma once

#include <functional>

/// How work run in a child process ended.
enum class TSimChildEnd
{
  Done,      // aWork gave 0
  Refused,   // aWork gave another value (aCode)
  Crashed,   // the child was ended by a signal
  TimedOut,  // the child ran past its time and was killed
  NotStarted // no child could be made
};

/// Runs aWork in a child process (fork) and waits for it at most aSeconds; the child ends with
/// aWork's result and never returns to the caller's code. Faults end the child by their signal
/// (the sanitizers' handlers are put aside there). aCode: aWork's result when the child ended by
/// itself.
TSimChildEnd SimRunInChild(const std::function<int()>& aWork, double aSeconds, int& aCode);

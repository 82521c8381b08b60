// Work of the CAD substitute done in a child process: the kernel's STEP reader trips over some
// damaged files (null references they leave behind) and would take the whole program down.
#pragma once

#include <functional>
#include <map>
#include <string>

/// How work run in a child process ended.
enum class TSimChildEnd
{
  Done,      // aWork gave 0
  Refused,   // aWork gave another value (aCode)
  Crashed,   // the child was ended by a signal
  TimedOut,  // the child ran past its time and was killed
  NotStarted // no child was made: fork failed, or the process had more than one thread
};

/// Runs aWork in a child process (fork) and waits for it at most aSeconds; the child ends with
/// aWork's result and never returns to the caller's code. Faults end the child by their signal
/// (the sanitizers' handlers are put aside there). aCode: aWork's result when the child ended by
/// itself. The child is forked only while the process has a single thread (a child of a threaded
/// process may find a lock held by a thread it does not have): with more threads it is not started.
TSimChildEnd SimRunInChild(const std::function<int()>& aWork, double aSeconds, int& aCode);

/// The time the STEP reader may take over one file or text, in seconds: the value of
/// VANTORI_STEP_READ_SECONDS when it is a positive number, else 60.
double SimStepReadSeconds();

/// Runs the STEP reader's work aRead in a child within SimStepReadSeconds(): empty when aRead gave
/// 0; aRefusals' text for another result it names; otherwise how the reading ended: "took longer
/// than 60 s to read", "the reader failed on it" (the child crashed, or gave a result not named),
/// "could not start the reader".
std::string SimReadInChild(const std::function<int()>& aRead,
                           const std::map<int, std::string>& aRefusals);

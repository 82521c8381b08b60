// Work of the CAD substitute done in a child process: the kernel's STEP reader trips over some
// damaged files (null references they leave behind) and would take the whole program down.
#pragma once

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

/// Work done in a child on the bytes handed to it: 0, or a result of its own (1 to 125). A plain
/// function, since the child is made by a reader process forked earlier, which knows the program's
/// code but none of the caller's data but aInput.
using TSimChildWork = int (*)(const std::string& aInput);

/// Runs aWork(aInput) in a child process and waits for it at most aSeconds; the child ends with
/// aWork's result and never returns to the caller's code. Faults end the child by their signal
/// (the sanitizers' handlers are put aside there). aCode: aWork's result when the child ended by
/// itself.
///
/// The children are forked by a reader process of their own, which the first reading forks and
/// every later one reuses: a fork of this program, however large it has grown, costs a copy of
/// its page tables and a copy of each page either side writes afterwards, twice per STEP file; the
/// reader process stays as small as the program was then. It holds no file of the program's but
/// the standard streams, and ends when the program ends (or SimEndChildReader is called). It is
/// forked only while the program has a single thread (a child of a threaded process may find a
/// lock held by a thread it does not have): with more threads and no reader process yet, no child
/// is started. The reader process itself always has one thread.
TSimChildEnd SimRunInChild(TSimChildWork aWork, const std::string& aInput, double aSeconds,
                           int& aCode);

/// Ends the reader process, waiting for it; the next reading forks a new one. The program's end
/// does this by itself.
void SimEndChildReader();

/// How a reading past its time is given more: the end of its text.
inline constexpr const char* cStepReadTimeHint = "(VANTORI_STEP_READ_SECONDS gives more time)";

/// The time the STEP reader may take over one file or text, in seconds: the value of
/// VANTORI_STEP_READ_SECONDS when it is a positive number, else 60.
double SimStepReadSeconds();

/// Runs the STEP reader's work aRead(aInput) in a child within SimStepReadSeconds(): empty when
/// aRead gave 0; aRefusals' text for another result it names; otherwise how the reading ended:
/// "took longer than 60 s to read " + cStepReadTimeHint, "the reader failed on it" (the child
/// crashed, or gave a result not named), "could not start the reader".
std::string SimReadInChild(TSimChildWork aRead, const std::string& aInput,
                           const std::map<int, std::string>& aRefusals);

// What every fuzz target shares: the entry point the fuzzing engine (or the replay driver) calls,
// and the check that stops a run when a property of the reader does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize);

/// Ends the run with a message when aCondition fails: the engine keeps the input as a finding.
#define FUZZ_CHECK(aCondition, aWhat)                                                              \
  do                                                                                               \
  {                                                                                                \
    if (!(aCondition))                                                                             \
    {                                                                                              \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", std::string(aWhat).c_str(),          \
                   __FILE__, __LINE__);                                                            \
      std::abort();                                                                                \
    }                                                                                              \
  } while (false)

/// The input as text.
inline std::string FuzzText(const uint8_t* aData, size_t aSize)
{
  return std::string(reinterpret_cast<const char*>(aData), aSize);
}

/// Whether a message can go to a terminal as one line: no line break and no other control
/// character (an escape sequence read from a file would be obeyed by the terminal).
inline bool FuzzPlainLine(const std::string& aText)
{
  for (const char c : aText)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return false;
  return true;
}

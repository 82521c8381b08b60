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

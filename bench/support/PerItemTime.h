// The per-item counters of benchmarks: items per second and the processor time of one run per item.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

/// Items per second for aCount items a run, and aName: processor time of one run per item.
inline void SetPerItemTime(benchmark::State& aState, const char* aName, double aCount)
{
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations() * aCount));
  aState.counters[aName] = benchmark::Counter(
      aCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// As above, with the benchmark's argument as the number of items a run handles.
inline void SetPerItemTime(benchmark::State& aState, const char* aName)
{
  SetPerItemTime(aState, aName, static_cast<double>(aState.range(0)));
}

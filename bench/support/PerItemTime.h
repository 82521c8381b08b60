// The per-item counters of benchmarks whose argument is the number of items a run handles.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

/// Items per second from the argument, and aName: processor time of one run per item.
inline void SetPerItemTime(benchmark::State& aState, const char* aName)
{
  const double count = static_cast<double>(aState.range(0));
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations() * count));
  aState.counters[aName] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Seconds per run of benchmark rows by family and size, kept for one run of the program, so that a
// row is judged against its family's row a tenth as large and against other families' rows; and the
// timing of a row's parts.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

/// Seconds of one run by family and size.
inline std::map<std::string, std::map<int64_t, double>>& FamilyTimes()
{
  static std::map<std::string, std::map<int64_t, double>> Times;
  return Times;
}

/// Records aSeconds over the row's runs as its family's time at its size and sets
/// "growth_per_tenfold" from the family's time at a tenth of the size, when that ran; gives the
/// time of one run.
inline double RecordFamilyTime(benchmark::State& aState, const std::string& aFamily,
                               double aSeconds)
{
  const int64_t N = aState.range(0);
  const double PerRun = aSeconds / static_cast<double>(aState.iterations());
  auto& Family = FamilyTimes()[aFamily];
  Family[N] = PerRun;
  if (const auto Smaller = Family.find(N / 10); N >= 10 && Smaller != Family.end())
    aState.counters["growth_per_tenfold"] = PerRun / Smaller->second;
  return PerRun;
}

/// Runs aRun once as the row's manually timed part; its seconds.
template <class TRun>
double TimedRun(benchmark::State& aState, TRun&& aRun)
{
  const auto Start = std::chrono::steady_clock::now();
  aRun();
  const double Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  aState.SetIterationTime(Seconds);
  return Seconds;
}

/// Runs aPrepare with the row's timing paused; its result.
template <class TPrepare>
auto Untimed(benchmark::State& aState, TPrepare&& aPrepare)
{
  aState.PauseTiming();
  auto Result = aPrepare();
  aState.ResumeTiming();
  return Result;
}

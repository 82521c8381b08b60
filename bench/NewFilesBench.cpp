// Benchmark of N new files written into one folder as a command writes them: each name made a
// native path (its case matched against the folder's entries) and written whole or not at all.
#include "bench/support/AssemblyWorld.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/FolderListing.h"
#include "platform/win/Files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace
{

/// The writes of one run: into a new folder, under the folder's name in another case, as the
/// system's names give it, within the scope a command runs in.
void WriteNewFiles(const std::string& aRoot, int aCount)
{
  const TFolderListingScope Command;
  for (int i = 0; i < aCount; ++i)
  {
    const std::string Name = "Part" + std::to_string(i) + ".sldprt";
    const std::string Target = NativePath(aRoot + "\\PARTS\\" + Name);
    if (!WriteFileAtomically(Target, "part"))
      throw std::runtime_error("cannot write " + Target);
  }
}

void BM_NewFilesIntoOneFolder(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  const std::string Root = CreateUniqueTempDir("new-files-bench-");
  double Total = 0;
  for (auto _ : aState)
  {
    aState.PauseTiming();
    DeleteTree(Root + "/Parts");
    ForceDirectories(Root + "/Parts");
    aState.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    WriteNewFiles(Root, N);
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
  }
  DeleteTree(Root);
  ReportGrowth(aState, "new files", Total);
}

BENCHMARK(BM_NewFilesIntoOneFolder)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

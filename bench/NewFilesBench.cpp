// Benchmark of N new files written into one folder as a command writes them: each a CAD document
// saved under a new name (made a native path, its case matched against the folder's entries,
// temporaries of interrupted saves looked for, written whole or not at all). The names are made
// native by a second copy of the file layer, as the library (which links its own) makes them
// while the CAD program saves through the program's copy.
#include "bench/support/AssemblyWorld.h"
#include "bench/support/FileLayerCopy.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/FolderListing.h"
#include "platform/win/Files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace
{

/// The saves of one run: a small part saved into a new folder under N names, the folder's name
/// in another case, as the system's names give it, within the scopes the program's run and the
/// library's command hold. The library names each file (its copy of the file layer), the CAD
/// program saves it (this program's copy).
void WriteNewFiles(const TFileLayerCopy& aLibrary, const std::string& aRoot, int aCount)
{
  auto Sw = std::make_shared<TSimSldWorks>();
  Sw->CallLog.Logging = false;
  const auto Doc = std::static_pointer_cast<TSimSwModel>(Sw->MakeDocument(swDocPART));
  Doc->AddDefaultPlanes();
  const TFolderListingScope Run;
  aLibrary.OpenListingScope();
  for (int i = 0; i < aCount; ++i)
  {
    const std::string Target =
        aLibrary.NativePath(aRoot + "\\PARTS\\Part" + std::to_string(i) + ".sldprt");
    int Errors = 0, Warnings = 0;
    if (!Doc->SaveAs4(Target, 0, 1, Errors, Warnings))
      throw std::runtime_error("cannot save " + Target);
  }
  aLibrary.CloseListingScope();
}

void BM_NewFilesIntoOneFolder(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  std::string Why;
  const TFileLayerCopy* Library = OpenFileLayerCopy(VANTORI_FILE_LAYER_COPY, Why);
  if (!Library)
  {
    aState.SkipWithError(Why.c_str());
    return;
  }
  // The folders listed by the scopes of both copies, counted without ever failing.
  TFaultInjection::Arm("FolderListing.Read", 1 << 30);
  Library->CountListings();
  const std::string Root = CreateUniqueTempDir("new-files-bench-");
  double Total = 0;
  for (auto _ : aState)
  {
    aState.PauseTiming();
    DeleteTree(Root + "/Parts");
    ForceDirectories(Root + "/Parts");
    aState.ResumeTiming();
    const auto Start = std::chrono::steady_clock::now();
    WriteNewFiles(*Library, Root, N);
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(Seconds);
    Total += Seconds;
  }
  DeleteTree(Root);
  aState.counters["listings"] =
      benchmark::Counter(TFaultInjection::Uses("FolderListing.Read") + Library->Listings(),
                         benchmark::Counter::kAvgIterations);
  TFaultInjection::Reset();
  ReportGrowth(aState, "new files", Total);
}

BENCHMARK(BM_NewFilesIntoOneFolder)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

// Benchmark of the CAD substitute's B-rep build and STEP export for a board part with many holes:
// a 100 x 100 x 1.6 mm board with N holes of 0.3 mm on a grid in one through-cut sketch (N = 0 is
// the plain pass, the outline extruded with no hole), and as the reference of what the flat build
// avoids the same holes cut one 3D boolean per hole with the kernel directly.
#include "bench/support/FamilyTimes.h"
#include "bench/support/KernelReference.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwBrep.h"
#include "platform/win/Files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

// Sanitizers keep shadow memory and quarantines: a peak-memory figure would mean nothing there, so
// the peak-memory row is not built in such a build.
#if defined(__SANITIZE_ADDRESS__)
#define VANTORI_BENCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTORI_BENCH_SANITIZED 1
#endif
#endif

namespace
{

constexpr double cSide = 100, cThickness = 1.6, cHoleRadius = 0.15; // millimetres

/// The holes (centre x, y and radius in millimetres) on a square grid over the board.
std::vector<std::array<double, 3>> Holes(int64_t aCount)
{
  std::vector<std::array<double, 3>> H;
  const int64_t Columns = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(aCount))));
  const double Pitch = cSide / static_cast<double>(std::max<int64_t>(Columns, 1));
  for (int64_t I = 0; I < aCount; ++I)
    H.push_back({(static_cast<double>(I % Columns) + 0.5) * Pitch,
                 (static_cast<double>(I / Columns) + 0.5) * Pitch, cHoleRadius});
  return H;
}

double ExpectedVolume(int64_t aCount)
{
  return (cSide * cSide - static_cast<double>(aCount) * M_PI * cHoleRadius * cHoleRadius) *
         cThickness;
}

/// A CAD session with the board part of N holes, made through the automation interfaces as the
/// system makes its board part: the outline extruded, then one sketch of all holes cut through.
struct TBoardPart
{
  std::shared_ptr<TSimSldWorks> Sw = std::make_shared<TSimSldWorks>();
  std::shared_ptr<TSimSwModel> Model;
  bool Built = false;
  explicit TBoardPart(int64_t aCount)
  {
    Sw->CallLog.Logging = false;
    Model = std::dynamic_pointer_cast<TSimSwModel>(Sw->INewPart());
    const auto Sketches = Model->SketchManager();
    const auto Front = [&]
    {
      for (auto F = Model->FirstFeature(); F; F = F->GetNextFeature())
        if (F->Name() == "Front Plane")
          F->Select2(false, 0);
      Sketches->InsertSketch(true);
    };
    Front();
    Sketches->CreateCornerRectangle(0, 0, 0, cSide / 1000, cSide / 1000, 0);
    Model->FeatureManager()->FeatureExtrusion2(true, false, true, swEndCondBlind, swEndCondBlind,
                                               cThickness / 1000, 0, false, false, false, false, 0,
                                               0, false, false, false, false, false, true, true,
                                               swStartSketchPlane, 0, false);
    if (aCount == 0)
      return;
    Front();
    for (const auto& [X, Y, R] : Holes(aCount))
      Sketches->CreateCircle(X / 1000, Y / 1000, 0, (X + R) / 1000, Y / 1000, 0);
    Model->FeatureManager()->FeatureCut3(true, false, false, swEndCondThroughAll,
                                         swEndCondThroughAll, 0, 0, false, false, false, false, 0,
                                         0, false, false, false, false, false, false, true, false,
                                         false, false, swStartSketchPlane, 0, false);
  }
  /// Builds the B-rep anew (the derived geometry it reads is made by the first build); false
  /// (with the reason) when it is not the one solid of the board with its holes.
  bool Build(int64_t aCount, std::string& aWhy)
  {
    if (Built)
      for (const auto& Body : Model->Bodies())
        Body->Brep.reset();
    std::string Error;
    if (Built)
      SimSwBuildBreps(*Model, Error);
    else
      Model->EnsureBreps();
    Built = true;
    if (Model->Bodies().size() != 1 || !Model->Bodies()[0]->Brep)
    {
      aWhy = "no single body: " + Error + Model->BrepError;
      return false;
    }
    const double Volume = SimBrepMass(*Model->Bodies()[0]->Brep).Volume * 1e9;
    if (std::fabs(Volume - ExpectedVolume(aCount)) > 1e-6 * ExpectedVolume(aCount))
    {
      aWhy = "volume " + std::to_string(Volume) + " mm3";
      return false;
    }
    return true;
  }
};

/// The row's time under its family (FamilyTimes), and the flat build's over the reference's.
void Report(benchmark::State& aState, const std::string& aFamily, double aSeconds)
{
  const double PerRun = RecordFamilyTime(aState, aFamily, aSeconds);
  if (aFamily == "brep" && aState.range(0) == 100 && FamilyTimes()["reference"].count(100))
    aState.counters["x_reference"] = FamilyTimes()["reference"].at(100) / PerRun;
}

void BM_BoardHolesBrep(benchmark::State& aState)
{
  const int64_t N = aState.range(0);
  TBoardPart Part(N);
  std::string Why;
  if (!Part.Build(N, Why)) // the first build also derives the sketches' geometry: not timed
  {
    aState.SkipWithError(Why.c_str());
    return;
  }
  double Seconds = 0;
  for (auto _ : aState)
  {
    const auto Start = std::chrono::steady_clock::now();
    const bool Built = Part.Build(N, Why);
    const double S =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(S);
    Seconds += S;
    if (!Built)
    {
      aState.SkipWithError(Why.c_str());
      return;
    }
  }
  Report(aState, "brep", Seconds);
  aState.counters["holes"] = static_cast<double>(N);
}

/// Writes the built part of N holes as aFile's format (".step" or ".glb") once per run.
void ExportRow(benchmark::State& aState, const std::string& aFileName, const std::string& aFamily)
{
  const int64_t N = aState.range(0);
  TBoardPart Part(N);
  std::string Why;
  if (!Part.Build(N, Why))
  {
    aState.SkipWithError(Why.c_str());
    return;
  }
  const std::string Folder = CreateUniqueTempDir("vantori-holes-bench-");
  const std::string File = Folder + "/" + aFileName;
  double Seconds = 0;
  for (auto _ : aState)
  {
    int Errors = 0, Warnings = 0;
    const auto Start = std::chrono::steady_clock::now();
    const bool Saved = Part.Model->SaveAs4(File, 0, 1, Errors, Warnings);
    const double S =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(S);
    Seconds += S;
    if (!Saved)
    {
      aState.SkipWithError(("save error " + std::to_string(Errors)).c_str());
      break;
    }
  }
  aState.counters["file_MB"] = static_cast<double>(GetFileSize(File)) / (1024 * 1024);
  DeleteTree(Folder);
  Report(aState, aFamily, Seconds);
  // The glTF row against the STEP row of the same size in this run.
  if (aFamily == "gltf" && FamilyTimes()["step"].count(N))
    aState.counters["x_step"] =
        Seconds / static_cast<double>(aState.iterations()) / FamilyTimes()["step"].at(N);
}

void BM_BoardHolesStep(benchmark::State& aState)
{
  ExportRow(aState, "board.step", "step");
}

/// The same part as binary glTF: the B-rep meshed within 0.01 mm, then written.
void BM_BoardHolesGltf(benchmark::State& aState)
{
  ExportRow(aState, "board.glb", "gltf");
}

void BM_BoardHolesOneBooleanPerHole(benchmark::State& aState)
{
  const int64_t N = aState.range(0);
  const auto H = Holes(N);
  double Seconds = 0;
  for (auto _ : aState)
  {
    const auto Start = std::chrono::steady_clock::now();
    const double Volume = BoardCutHoleByHole(cSide, cSide, cThickness, H);
    const double S =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    aState.SetIterationTime(S);
    Seconds += S;
    if (std::fabs(Volume - ExpectedVolume(N)) > 1e-6 * ExpectedVolume(N))
    {
      aState.SkipWithError("the reference's volume is wrong");
      return;
    }
  }
  FamilyTimes()["reference"][N] = Seconds / static_cast<double>(aState.iterations());
}

#ifndef VANTORI_BENCH_SANITIZED
/// The peak resident memory (VmHWM) and the current one (VmRSS) of this process, in megabytes.
double StatusMegabytes(const std::string& aField)
{
  std::ifstream In("/proc/self/status");
  std::string Line;
  while (std::getline(In, Line))
    if (Line.rfind(aField + ":", 0) == 0)
      return std::stod(Line.substr(aField.size() + 1)) / 1024;
  return 0;
}

/// The peak memory of making, building and exporting the board part of N holes (as STEP with the
/// second argument 0, as binary glTF with 1), measured in a
/// fresh process of this program (the peak of this one holds every row before, and the C
/// library keeps freed memory): the child runs this row alone and prints its peak (VmHWM).
void BM_BoardHolesPeakMemory(benchmark::State& aState)
{
  const int64_t N = aState.range(0);
  const bool Gltf = aState.range(1) == 1;
  constexpr const char* cChildMark = "VANTORI_BENCH_PEAK_CHILD";
  const bool Child = std::getenv(cChildMark) != nullptr;
  double Start = 0, Peak = 0;
  for (auto _ : aState)
  {
    if (Child)
    {
      Start = StatusMegabytes("VmRSS");
      const std::string Folder = CreateUniqueTempDir("vantori-holes-bench-");
      TBoardPart Part(N);
      std::string Why;
      int Errors = 0, Warnings = 0;
      if (!Part.Build(N, Why) ||
          !Part.Model->SaveAs4(Folder + (Gltf ? "/board.glb" : "/board.step"), 0, 1, Errors,
                               Warnings))
        aState.SkipWithError(("not built or not exported: " + Why).c_str());
      DeleteTree(Folder);
      Peak = StatusMegabytes("VmHWM");
      std::printf("%s %f %f\n", cChildMark, Start, Peak);
      continue;
    }
    const std::string Command = std::string(cChildMark) + "=1 /proc/" + std::to_string(::getpid()) +
                                "/exe --benchmark_filter='^BM_BoardHolesPeakMemory/" +
                                std::to_string(N) + "/" + (Gltf ? "1" : "0") + "/' 2>/dev/null";
    FILE* Pipe = ::popen(Command.c_str(), "r");
    char Line[4096];
    while (Pipe && std::fgets(Line, sizeof Line, Pipe))
      if (std::sscanf(Line, "VANTORI_BENCH_PEAK_CHILD %lf %lf", &Start, &Peak) == 2)
        break;
    if (Pipe)
      ::pclose(Pipe);
    if (Peak <= 0)
      aState.SkipWithError("the measuring process gave no figure");
  }
  aState.counters["peak_MB"] = Peak;
  aState.counters["start_MB"] = Start;
}
#endif

/// The plain pass and 10^2 to 10^4 holes, timed by the rows themselves.
void HoleCounts(benchmark::internal::Benchmark* aRows)
{
  aRows->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

// The reference runs first, so that the flat build's row at 10^2 can be judged against it.
BENCHMARK(BM_BoardHolesOneBooleanPerHole)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_BoardHolesBrep)->Apply(HoleCounts);
BENCHMARK(BM_BoardHolesStep)->Apply(HoleCounts);
BENCHMARK(BM_BoardHolesGltf)->Apply(HoleCounts);
#ifndef VANTORI_BENCH_SANITIZED
BENCHMARK(BM_BoardHolesPeakMemory)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
#endif

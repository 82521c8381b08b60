// Benchmark of the substitute CAD program's document files: load and save of an assembly of N
// components and of a part with N sketch segments, beside a plain copy of the same text.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwFile.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace
{

/// Seconds per run by benchmark family and size, to report growth from 10^3 to 10^4.
std::map<std::string, std::map<int64_t, double>>& Times()
{
  static std::map<std::string, std::map<int64_t, double>> T;
  return T;
}

// Keeps the mean time of a run under family and size, then sets the growth counter on the 10000
// row. That needs the 1000 row of the same family to have run earlier in the process; with a
// filter that leaves it out, the counter is absent. For example, 2 ms at 1000 and 20 ms at 10000
// give 10, which is linear growth.
void Report(benchmark::State& State, const std::string& aFamily, double aSeconds, int64_t aRuns)
{
  const int64_t N = State.range(0);
  const double PerRun = aSeconds / static_cast<double>(aRuns);
  Times()[aFamily][N] = PerRun;
  State.SetItemsProcessed(aRuns * N);
  const auto& Family = Times()[aFamily];
  if (N == 10000 && Family.count(1000))
    State.counters["growth_vs_1e3"] = PerRun / Family.at(1000);
}

/// A scratch folder with one small part that every component places.
struct TScratch
{
  // Folder must stay declared before Part, as members are initialised in declaration order and
  // Part's path is built from it.
  std::string Folder = CreateUniqueTempDir("vantori-cad-bench-");
  std::string Part = Folder + "/R0805.sldprt";
  TScratch()
  {
    auto Sw = std::make_shared<TSimSldWorks>();
    Sw->CallLog.Logging = false;
    auto Doc = std::static_pointer_cast<TSimSwModel>(Sw->MakeDocument(swDocPART));
    Doc->AddDefaultPlanes();
    std::string Error;
    WriteSwDocumentFile(*Doc, Part, Error);
  }
  ~TScratch() { DeleteTree(Folder); }
};

// Made on the first call, so rows that only use part texts create no folder. The one instance
// lives until the program exits, which keeps the placed file on disk for every assembly row.
TScratch& Scratch()
{
  static TScratch S;
  return S;
}

/// The text of an assembly of N tagged components.
std::string AssemblyText(int64_t aCount)
{
  auto Sw = std::make_shared<TSimSldWorks>();
  Sw->CallLog.Logging = false;
  auto Doc = Sw->MakeDocument(swDocASSEMBLY);
  Doc->AddDefaultPlanes();
  Sw->Documents.push_back(Doc);
  // One definition serves all the tags; its parameters are added and it is registered before the
  // first instance is made from it.
  auto Def = Sw->IDefineAttribute("KRVVedidiSwAttributes");
  Def->AddParameter("SwDesignator", 1, 0, 0);
  Def->AddParameter("SwElementName", 1, 0, 0);
  Def->Register();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  for (int64_t I = 0; I < aCount; ++I)
  {
    // Components stand on a 1 mm grid in metres, 100 to a row: I = 250 gives x = 0.05 and y =
    // 0.002. The row number relies on integer division.
    const auto C =
        Assembly->AddComponent4(Scratch().Part, "", (I % 100) * 0.001, (I / 100) * 0.001, 0);
    // The running number keeps each tag's name distinct: R1_0805, R2_0805 and so on.
    const auto Tag = Def->CreateInstance5(Doc, C, "R" + std::to_string(I + 1) + "_0805", 1, 2);
    Tag->GetParameter("SwDesignator")->SetStringValue("R" + std::to_string(I + 1));
    Tag->GetParameter("SwElementName")->SetStringValue("PcbPart");
  }
  return SwDocumentText(*Doc);
}

/// The text of a part whose one sketch holds N segments (rectangles and circles).
std::string PartText(int64_t aCount)
{
  auto Sw = std::make_shared<TSimSldWorks>();
  Sw->CallLog.Logging = false;
  auto Doc = Sw->MakeDocument(swDocPART);
  Doc->AddDefaultPlanes();
  Doc->Top.front()->Select2(false, 0);
  Doc->InsertSketch(true);
  // Each step adds five segments, four rectangle sides and one circle, so 1000 segments take 200
  // steps. A count that is no multiple of five is rounded up.
  for (int64_t I = 0; I < aCount; I += 5)
  {
    // A row holds 200 shapes 0.5 mm apart, and rows are 0.1 mm apart. The circle spans 0.05 to
    // 0.07 mm above Y, clear of the rectangle's top at 0.03 mm and of the next row.
    const double X = (I % 1000) * 0.0001, Y = (I / 1000) * 0.0001;
    Doc->CreateCornerRectangle(X, Y, 0, X + 0.00005, Y + 0.00003, 0);
    Doc->CreateCircle(X + 0.00002, Y + 0.00006, 0, X + 0.00003, Y + 0.00006, 0);
  }
  Doc->InsertSketch(true);
  return SwDocumentText(*Doc);
}

using TClock = std::chrono::steady_clock;

// Each run reads the text into a new session, so no document of an earlier run is present. Making
// the session and freeing the document fall outside the timed span.
void LoadBench(benchmark::State& State, const std::string& aFamily, const std::string& aText)
{
  double Seconds = 0;
  int64_t Runs = 0;
  for (auto _ : State)
  {
    auto Sw = std::make_shared<TSimSldWorks>();
    Sw->CallLog.Logging = false;
    std::string Error;
    const auto Start = TClock::now();
    auto Doc = ReadSwDocumentText(*Sw, aText, Error);
    const auto End = TClock::now();
    if (!Doc)
      State.SkipWithError(Error.c_str());
    benchmark::DoNotOptimize(Doc);
    const double S = std::chrono::duration<double>(End - Start).count();
    State.SetIterationTime(S);
    Seconds += S;
    ++Runs;
  }
  Report(State, aFamily, Seconds, Runs);
}

// The document is read once, untimed, and every run turns that same document into text in memory;
// no file is written.
void SaveBench(benchmark::State& State, const std::string& aFamily, const std::string& aText)
{
  auto Sw = std::make_shared<TSimSldWorks>();
  Sw->CallLog.Logging = false;
  std::string Error;
  auto Doc = ReadSwDocumentText(*Sw, aText, Error);
  if (!Doc)
  {
    State.SkipWithError(Error.c_str());
    return;
  }
  double Seconds = 0;
  int64_t Runs = 0;
  for (auto _ : State)
  {
    const auto Start = TClock::now();
    std::string Text = SwDocumentText(*Doc);
    const auto End = TClock::now();
    benchmark::DoNotOptimize(Text);
    const double S = std::chrono::duration<double>(End - Start).count();
    State.SetIterationTime(S);
    Seconds += S;
    ++Runs;
  }
  Report(State, aFamily, Seconds, Runs);
}

void CopyBench(benchmark::State& State, const std::string& aFamily, const std::string& aText)
{
  double Seconds = 0;
  int64_t Runs = 0;
  for (auto _ : State)
  {
    const auto Start = TClock::now();
    std::string Copy = aText;
    benchmark::DoNotOptimize(Copy.data());
    // Together with DoNotOptimize this makes the compiler carry out the copy before the end time
    // is taken.
    benchmark::ClobberMemory();
    const auto End = TClock::now();
    const double S = std::chrono::duration<double>(End - Start).count();
    State.SetIterationTime(S);
    Seconds += S;
    ++Runs;
  }
  Report(State, aFamily, Seconds, Runs);
}

// The benchmark library may call a row's function several times, so the text is built once per
// size. An empty entry means not built yet. The returned reference stays valid when other sizes
// are added, as std::map does not move its elements.
const std::string& CachedAssembly(int64_t N)
{
  static std::map<int64_t, std::string> Texts;
  auto& T = Texts[N];
  if (T.empty())
    T = AssemblyText(N);
  return T;
}

const std::string& CachedPart(int64_t N)
{
  static std::map<int64_t, std::string> Texts;
  auto& T = Texts[N];
  if (T.empty())
    T = PartText(N);
  return T;
}

void BM_CadAssemblyLoad(benchmark::State& S)
{
  // The text is built while the arguments are evaluated, before any timing starts.
  LoadBench(S, "AssemblyLoad", CachedAssembly(S.range(0)));
}
void BM_CadAssemblySave(benchmark::State& S)
{
  SaveBench(S, "AssemblySave", CachedAssembly(S.range(0)));
}
void BM_CadAssemblyTextCopy(benchmark::State& S)
{
  CopyBench(S, "AssemblyCopy", CachedAssembly(S.range(0)));
}
void BM_CadPartLoad(benchmark::State& S)
{
  LoadBench(S, "PartLoad", CachedPart(S.range(0)));
}
void BM_CadPartSave(benchmark::State& S)
{
  SaveBench(S, "PartSave", CachedPart(S.range(0)));
}
void BM_CadPartTextCopy(benchmark::State& S)
{
  CopyBench(S, "PartCopy", CachedPart(S.range(0)));
}

} // namespace

// Keep 1000 ahead of 10000 here and below, since Report compares the larger row with the smaller
// one already recorded.
BENCHMARK(BM_CadAssemblyLoad)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CadAssemblySave)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CadAssemblyTextCopy)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CadPartLoad)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CadPartSave)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
// Shown in microseconds, while the load and save rows use milliseconds: convert before comparing
// them.
BENCHMARK(BM_CadPartTextCopy)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

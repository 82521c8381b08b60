// Benchmark of the bill-of-materials steps on a built product assembly of N components over 50
// automatic parts: the components' schematic parameters written into the parts
// (AddCustomInfoToSwParts), and one assembly variant that leaves half of the components not
// fitted (SetVariantConfigsUsingInterfaceList: the configuration made afresh and every second
// component suppressed); beside a plain pass over the same placement records.
// Read growth_vs_1e3 at 10^4: about 10 for a pass linear in the components.
#include "bench/support/AssemblyWorld.h"
#include "platform/host/sim/SimWorkspace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace
{

/// The assembly world with the product assembly built, a schematic giving each component "PN" and
/// "Value", and a variant "Half" in which every second component is not fitted.
struct TPropertiesWorld
{
  TAssemblyWorld World;
  std::unique_ptr<TToSw> Link;
  std::shared_ptr<IModelDoc2> Assembly;

  explicit TPropertiesWorld(int aCount) : World(aCount)
  {
    const auto Project = World.Host.addProject("C:\\Job\\Main.PrjPcb");
    const auto Sheet = Project->addDocument("SCH", "C:\\Job\\Sheet.SchDoc");
    const auto Variant = Project->addVariant("Half");
    int I = 0;
    for (const auto& Object : World.Board->Objects())
    {
      const auto C = std::dynamic_pointer_cast<TSimComponent>(Object);
      if (!C)
        continue;
      const std::string Des = C->Name()->GetState_Text();
      C->SetSourceUniqueId("\\SHEET\\" + Des + "-id");
      const auto Part = Sheet->addPart(Des);
      Part->UniqueIdName = Des + "-id";
      Part->addParameter("PN", "PN-" + C->GetState_Pattern()).addParameter("Value", "10k");
      if (I++ % 2 == 1)
        Variant->addVariation(Des);
    }
    // The schematic's parameters are read with PDM support on.
    World.Reg->SetBooleanInRegistry("PdmSupport", true);
    World.Reg->SetStringInRegistry("SelectedSchParameters", "PN|Value");
    auto Build = World.MakeLink("Create Assembly");
    Build->CreateSwAssembly();
    World.Host.Messages()->Rows.clear();

    Link = World.MakeLink("Create Variant Configurations");
    if (!Link->InitialiseSettings(true))
      return;
    Link->LoadPlaceListsForCompare();
    Link->GetAssemblyDoc(false, Assembly);
  }
};

/// Seconds of one call.
template <class F>
double Timed(F&& aCall)
{
  const auto Start = std::chrono::steady_clock::now();
  aCall();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void BM_AddCustomInfoToSwParts(benchmark::State& aState)
{
  TPropertiesWorld P(static_cast<int>(aState.range(0)));
  if (!P.Assembly)
  {
    aState.SkipWithError("no assembly to write into");
    return;
  }
  double Total = 0;
  for (auto _ : aState)
  {
    P.Link->FStatusReportList->Clear();
    const double Seconds = Timed([&] { P.Link->AddCustomInfoToSwParts(); });
    aState.SetIterationTime(Seconds);
    Total += Seconds;
  }
  // Every automatic part received its components' parameters.
  if (P.Link->FStatusReportList->IndexOf("Custom Properties added to " +
                                         std::to_string(TAssemblyWorld::cFootprints) + " parts") <
      0)
    aState.SkipWithError(("the parts did not all receive their properties: " +
                          P.Link->FStatusReportList->Text() + P.Link->FErrorReportList->Text())
                             .c_str());
  ReportGrowth(aState, "custom info", Total);
}

void BM_SetVariantConfigsUsingInterfaceList(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TPropertiesWorld P(N);
  if (!P.Assembly)
  {
    aState.SkipWithError("no assembly to configure");
    return;
  }
  P.Link->GetAssemblyPlaceList();
  TStringList Variants;
  P.Link->GetVariantDataInterfaceLists(Variants);
  const int At = Variants.IndexOf("Half");
  const auto NotFitted = At >= 0 ? Variants.ObjectAs<TInterfaceListObject>(At) : nullptr;
  if (!NotFitted || NotFitted->Count() != N / 2)
  {
    aState.SkipWithError("the variant does not leave half of the components out");
    return;
  }
  double Total = 0;
  bool Done = true;
  for (auto _ : aState)
  {
    const double Seconds = Timed(
        [&]
        {
          Done &= P.Link->SetVariantConfigsUsingInterfaceList(P.Assembly, "Half", NotFitted.get(),
                                                              "Default");
        });
    aState.SetIterationTime(Seconds);
    Total += Seconds;
  }
  if (!Done || !P.Link->FErrorReportList->IsEmpty())
    aState.SkipWithError("the variant's configuration failed");
  ReportGrowth(aState, "variant", Total);
}

/// Baseline: one plain pass over the same placement records of the model, reading each record's
/// designator and looking it up in the variant's not-fitted set.
void BM_ModelRecordsPass(benchmark::State& aState)
{
  TPropertiesWorld P(static_cast<int>(aState.range(0)));
  P.Link->GetAssemblyPlaceList();
  const auto& Records = *P.Link->fSwPartPlacementList;
  double Total = 0;
  for (auto _ : aState)
  {
    size_t Found = 0;
    const double Seconds = Timed(
        [&]
        {
          for (int i = 0; i < Records.Count(); ++i)
            if (const auto Record = Records.GetPartRecordAs<TSwPartPlacementObject>(i))
              Found += P.Link->IsNotFittedDesignator(Record->FDes) ? 1 : Record->FDes.size();
        });
    benchmark::DoNotOptimize(Found);
    aState.SetIterationTime(Seconds);
    Total += Seconds;
  }
  ReportGrowth(aState, "pass", Total);
}

} // namespace

BENCHMARK(BM_AddCustomInfoToSwParts)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetVariantConfigsUsingInterfaceList)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelRecordsPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

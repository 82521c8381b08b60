// Benchmark of PCB Tools operations over the product assembly of the assembly benchmark (N tagged
// components and the board part): "Clear All Parts" (RunClearAttributesFromAllParts) and the docked
// panel's lists (GetDataForPcbPanelTreeSwView), beside a plain pass over the same components; and
// "Clear All Features" (RunClearAllFeatures) over a part of N tagged cuts.
#include "bench/support/PcbToolsWorld.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/Files.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwFeatureLookup.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>

namespace
{

/// The number of tags of the assembly.
int TagCount(const std::shared_ptr<IModelDoc2>& aDoc)
{
  TSwInterfaceList Tags;
  GetModelAttributes(aDoc, Tags);
  return static_cast<int>(Tags.size());
}

void BM_ClearAttributesFromAllParts(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TPcbToolsWorld World(N);
  TDialogSimScope Dialogs;
  double Total = 0;
  for (auto _ : aState)
  {
    if (!Untimed(aState, [&] { return World.Open(); }) || TagCount(World.Doc) != N + 1)
    {
      aState.SkipWithError("the assembly does not load with its tags");
      return;
    }
    Dialogs->QueueButton(mrYes);
    Total += TimedRun(aState, [&] { World.Tools.RunClearAttributesFromAllParts(); });
    if (TagCount(World.Doc) != 0)
    {
      aState.SkipWithError("tags left after clearing");
      return;
    }
  }
  ReportGrowth(aState, "clear all parts", Total);
}

void BM_GetDataForPcbPanelTreeSwView(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TPcbToolsWorld World(N);
  TDialogSimScope Dialogs;
  if (!World.OpenOrFail(aState))
    return;
  double Total = 0;
  int Components = 0;
  for (auto _ : aState)
  {
    TStringList Lists;
    Total += TimedRun(aState, [&] { World.Tools.GetDataForPcbPanelTreeSwView(World.Doc, Lists); });
    const int Index = Lists.IndexOf("Components");
    Components = Index < 0 ? -1 : Lists.ObjectAs<TStringList>(Index)->Count();
  }
  if (Components != N)
    aState.SkipWithError("not one component line per tagged component");
  ReportGrowth(aState, "panel lists", Total);
}

/// Baseline: one plain pass over the assembly's tags, reading each one's component name.
void BM_ComponentTagsPass(benchmark::State& aState)
{
  NamesPass(
      aState, "component tags pass",
      [](TPcbToolsWorld& aWorld, TSwInterfaceList& aEntries)
      { GetModelAttributes(aWorld.Doc, aEntries); },
      [](const auto& aEntry)
      {
        const auto Owner = std::dynamic_pointer_cast<IComponent2>(
            std::dynamic_pointer_cast<IAttribute>(aEntry)->GetEntity());
        return Owner ? Owner->Name2() : std::string();
      });
}

/// A part of a board extrusion and N through cuts of one small circle each, every cut tagged (a
/// tag below it, as the tagging leaves it) and named "CutOut_<n>", written as the substitute CAD
/// program's document file; and the PCB Tools engine over it opened in a fresh program.
struct TTaggedCutsPart
{
  explicit TTaggedCutsPart(int aCount) : Folder(CreateUniqueTempDir("cuts-bench-"))
  {
    using TJson = nlohmann::ordered_json;
    const TJson Frame = {
        {"origin", {0.0, 0.0, 0.0}}, {"u", {1.0, 0.0, 0.0}}, {"v", {0.0, 1.0, 0.0}}};
    TJson Features = TJson::array();
    const TJson Planes[] = {
        {"Front Plane", Frame},
        {"Top Plane",
         {{"origin", {0.0, 0.0, 0.0}}, {"u", {1.0, 0.0, 0.0}}, {"v", {0.0, 0.0, -1.0}}}},
        {"Right Plane",
         {{"origin", {0.0, 0.0, 0.0}}, {"u", {0.0, 0.0, -1.0}}, {"v", {0.0, 1.0, 0.0}}}}};
    for (const auto& Plane : Planes)
      Features.push_back(
          {{"name", Plane[0]}, {"plane", {{"frame", Plane[1]}}}, {"type", "RefPlane"}});
    const auto Solid = [](double aDepth, const char* aEnd)
    {
      return TJson{{"bothDirections", false},
                   {"depth1", aDepth},
                   {"depth2", 0.0},
                   {"end1", aEnd},
                   {"end2", aEnd},
                   {"flipStartOffset", false},
                   {"merge", false},
                   {"reverse", false},
                   {"start", "sketchPlane"},
                   {"startOffset", 0.0}};
    };
    const double Side = 0.001 * (aCount + 2);
    TJson Board = TJson::array();
    const double Corners[][2] = {{0, 0}, {Side, 0}, {Side, Side}, {0, Side}};
    for (int i = 0; i < 4; ++i)
      Board.push_back({{"end", {Corners[(i + 1) % 4][0], Corners[(i + 1) % 4][1]}},
                       {"kind", "line"},
                       {"start", {Corners[i][0], Corners[i][1]}}});
    Features.push_back(
        {{"name", "BoardOutline"},
         {"solid", Solid(0.0016, "blind")},
         {"subFeatures",
          {{{"name", "BoardSketch"},
            {"sketch",
             {{"entities", Board}, {"frame", Frame}, {"on", {{"feature", "Front Plane"}}}}},
            {"type", "ProfileFeature"}}}},
         {"type", "Extrusion"}});
    for (int i = 1; i <= aCount; ++i)
    {
      const std::string Name = "CutOut_" + std::to_string(i);
      const TJson Circle = {{"centre", {0.001 * i, 0.001}}, {"kind", "circle"}, {"radius", 0.0002}};
      Features.push_back(
          {{"name", Name},
           {"solid", Solid(0.0, "throughAll")},
           {"subFeatures",
            {{{"name", Name + "Sketch"},
              {"sketch",
               {{"entities", {Circle}}, {"frame", Frame}, {"on", {{"feature", "Front Plane"}}}}},
              {"type", "ProfileFeature"}},
             {{"attribute",
               {{"definition", cSwAttributeDefinitionName},
                {"values", {{"SwElementName", "SwCutOut"}}}}},
              {"name", Name + "_SwCutOutFeatureAttribute"},
              {"type", "Attribute"}}}},
           {"type", "Cut"}});
    }
    TJson Parameters = TJson::array();
    for (const char* Parameter : cSwAttributeParameters)
      Parameters.push_back({{"default", 0.0}, {"name", Parameter}, {"options", 0}, {"type", 1}});
    TJson Doc = {{"activeConfiguration", "Default"},
                 {"attributeDefinitions",
                  {{{"name", cSwAttributeDefinitionName}, {"parameters", Parameters}}}},
                 {"features", Features},
                 {"format", "vantori-cad-document"},
                 {"type", "part"},
                 {"version", 1}};
    File = Folder + "/cuts.sldprt";
    std::ofstream(File) << Doc.dump();
    Server->OnStart = [](TSimSldWorks& aSession) { aSession.CallLog.Logging = false; };
  }
  ~TTaggedCutsPart() { DeleteTree(Folder); }

  /// The part opened (and active) in a fresh program, and the engine over it; false when it does
  /// not load.
  bool Open()
  {
    if (Server->Running)
      Server->Running->ExitApp();
    Server->Running.reset();
    const auto Sw = Server->Start();
    int Errors = 0, Warnings = 0;
    Doc = Sw->OpenDoc6(File, swDocPART, 1, "", Errors, Warnings);
    ConnectPcbTools(Tools, Sw);
    return Doc != nullptr;
  }

  std::string Folder;
  std::string File;
  std::shared_ptr<TSimSwServer> Server = std::make_shared<TSimSwServer>();
  std::shared_ptr<IModelDoc2> Doc;
  TPcbToolsFunctions Tools;
};

/// "Clear All Features" on a part of N tagged cuts: every tag deleted and every cut given the next
/// free "Cut<n>" name.
void BM_ClearAllFeatures(benchmark::State& aState)
{
  const int N = static_cast<int>(aState.range(0));
  TTaggedCutsPart Part(N);
  TDialogSimScope Dialogs;
  double Total = 0;
  for (auto _ : aState)
  {
    if (!Untimed(aState, [&] { return Part.Open(); }))
    {
      aState.SkipWithError("the part does not load");
      return;
    }
    Dialogs->QueueButton(mrYes);
    Dialogs->QueueButton(mrNo);
    Total += TimedRun(aState, [&] { Part.Tools.RunClearAllFeatures(); });
    const auto Last = FindFeatureByName(Part.Doc, "Cut" + std::to_string(N));
    if (!Last || FindEntityAttribute(Part.Tools.FAttDef, Last))
    {
      aState.SkipWithError("the cuts are not all cleared and renamed");
      return;
    }
  }
  ReportGrowth(aState, "clear all features", Total);
}

BENCHMARK(BM_ClearAllFeatures)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearAttributesFromAllParts)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetDataForPcbPanelTreeSwView)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComponentTagsPass)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

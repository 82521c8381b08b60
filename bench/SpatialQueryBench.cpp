// Speed of the substitute PCB editor: spatial queries on a board of 10^5 objects against a plain
// scan, the load time of a board file of that size beside a bare JSON parse of the same file, and
// the save and the refused load of such a file with the heap each adds.
#include "bench/support/HeapWindow.h"
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimBoardGenerator.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

/// Board side in host units (20 inch), large enough that the generated objects are sparse.
constexpr TCoord cExtent = 200000000;
/// Query squares of 0.4 inch: about what a component's neighbourhood or a zoom window covers.
constexpr TCoord cQuerySize = 4000000;

TSimBoard& Board(int aCount)
{
  static std::map<int, std::shared_ptr<TSimBoard>> boards;
  auto& board = boards[aCount];
  if (!board)
  {
    board = std::make_shared<TSimBoard>("Bench.PcbDoc");
    GenerateBoardObjects(*board, aCount, 20261212, cExtent);
  }
  return *board;
}

std::vector<TCoordRect> Queries(int aCount)
{
  std::mt19937 random(42);
  std::vector<TCoordRect> areas;
  for (int i = 0; i < aCount; ++i)
  {
    const TCoord x = static_cast<TCoord>(random() % cExtent),
                 y = static_cast<TCoord>(random() % cExtent);
    areas.push_back({x, y, x + cQuerySize, y + cQuerySize});
  }
  return areas;
}

void BM_SpatialIterator(benchmark::State& aState)
{
  TSimBoard& board = Board(static_cast<int>(aState.range(0)));
  const auto areas = Queries(1000);
  size_t i = 0, found = 0;
  for (auto _ : aState)
  {
    const TCoordRect& area = areas[i++ % areas.size()];
    auto iterator = board.NewSpatialIterator();
    iterator->AddFilter_Area(area.left, area.bottom, area.right, area.top);
    iterator->AddFilter_ObjectSet(TObjectSet::All());
    iterator->AddFilter_LayerSet(TV6_LayerSet::Everything());
    for (auto object = iterator->FirstPCBObject(); object; object = iterator->NextPCBObject())
      ++found;
    board.FreeSpatialIterator(iterator);
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()));
  aState.counters["found_per_query"] =
      static_cast<double>(found) / static_cast<double>(aState.iterations());
}
BENCHMARK(BM_SpatialIterator)->Arg(100000);

/// The reference: every object's bounding rectangle tested against the area, in board order.
void BM_LinearScan(benchmark::State& aState)
{
  TSimBoard& board = Board(static_cast<int>(aState.range(0)));
  const auto areas = Queries(1000);
  const auto objects = board.Objects();
  size_t i = 0, found = 0;
  for (auto _ : aState)
  {
    const TCoordRect& area = areas[i++ % areas.size()];
    for (const auto& object : objects)
      if (RectsMeet(NormalizeRect(object->BoundingRectangle()), area))
        ++found;
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()));
  aState.counters["found_per_query"] =
      static_cast<double>(found) / static_cast<double>(aState.iterations());
}
BENCHMARK(BM_LinearScan)->Arg(100000);

/// This run's board files, one per size, each under a name of its own in the system's temporary
/// folder (mkstemp), so that runs started together never share one; this run removes its own.
class TBoardFiles
{
public:
  TBoardFiles() = default;
  TBoardFiles(const TBoardFiles&) = delete;
  TBoardFiles& operator=(const TBoardFiles&) = delete;
  ~TBoardFiles()
  {
    for (const auto& path : FScratch)
    {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  }

  /// A new empty scratch file of this run named after STEM; empty when it cannot be made.
  std::filesystem::path Scratch(const std::string& aStem)
  {
    std::string name = (std::filesystem::temp_directory_path() / (aStem + "-XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
      return {};
    ::close(fd);
    FScratch.emplace_back(name);
    return name;
  }

  /// The board file of N objects, written on first use; empty when it cannot be made.
  std::filesystem::path Get(int aCount)
  {
    if (const auto found = FPaths.find(aCount); found != FPaths.end())
      return found->second;
    const std::string name = Scratch("vantori-bench-board-" + std::to_string(aCount)).string();
    if (name.empty())
      return {};
    FPaths[aCount] = name;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << WriteBoardJson(Board(aCount));
    out.close();
    return out ? std::filesystem::path(name) : std::filesystem::path();
  }

private:
  std::map<int, std::filesystem::path> FPaths;
  std::vector<std::filesystem::path> FScratch;
};

/// This run's scratch files, removed when the run ends.
TBoardFiles& ScratchFiles()
{
  static TBoardFiles files;
  return files;
}

/// The board file of N objects, written once per size and run; empty when it cannot be written.
std::filesystem::path BoardFile(int aCount)
{
  return ScratchFiles().Get(aCount);
}

/// The heap the last run added at its peak, beside the size of the file it read or wrote.
void ReportHeap(benchmark::State& aState, int64_t aAdded, const std::filesystem::path& aFile)
{
  const double bytes = static_cast<double>(std::filesystem::file_size(aFile));
  aState.counters["file_bytes"] = bytes;
  aState.counters["heap_added_bytes"] = static_cast<double>(aAdded);
  aState.counters["heap_over_file"] = static_cast<double>(aAdded) / bytes;
}

/// Reading a board file of N objects (parse, check and build the board with its spatial index).
void BM_LoadBoardFile(benchmark::State& aState)
{
  const auto path = BoardFile(static_cast<int>(aState.range(0)));
  if (path.empty())
    aState.SkipWithError("cannot write a scratch board file in the temporary folder");
  int64_t added = 0;
  for (auto _ : aState)
  {
    THeapWindow heap;
    auto read = LoadBoardFile(path.string(), nullptr);
    if (!read.Board)
      aState.SkipWithError(read.Error.c_str());
    benchmark::DoNotOptimize(read.Board);
    added = heap.AddedPeakBytes();
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()) * aState.range(0));
  ReportHeap(aState, added, path);
}
BENCHMARK(BM_LoadBoardFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// The board file of N objects with its last object of a kind no board holds: refused there.
std::filesystem::path RefusedBoardFile(int aCount)
{
  static std::map<int, std::filesystem::path> written;
  auto& path = written[aCount];
  if (path.empty())
  {
    path = ScratchFiles().Scratch("vantori-bench-refused-" + std::to_string(aCount));
    std::string text = WriteBoardJson(Board(aCount));
    const std::string kind = "{\"kind\":\"";
    const size_t at = text.rfind(kind);
    text.insert(at + kind.size(), "coil");
    text.erase(at + kind.size() + 4, text.find('"', at + kind.size() + 4) - (at + kind.size() + 4));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  return path;
}

/// Reading a board file refused at its last object: the same parse and checks as a load, then the
/// refusal.
void BM_LoadRefusedBoardFile(benchmark::State& aState)
{
  const auto path = RefusedBoardFile(static_cast<int>(aState.range(0)));
  int64_t added = 0;
  for (auto _ : aState)
  {
    THeapWindow heap;
    auto read = LoadBoardFile(path.string(), nullptr);
    if (read.Board || read.Error.find("expected one of") == std::string::npos)
      aState.SkipWithError("the file is not refused at its last object");
    benchmark::DoNotOptimize(read.Board);
    added = heap.AddedPeakBytes();
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()) * aState.range(0));
  ReportHeap(aState, added, path);
}
BENCHMARK(BM_LoadRefusedBoardFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// Saving the board of N objects as the host saves it: its text written whole or not at all.
void BM_SaveBoardFile(benchmark::State& aState)
{
  TSimBoard& board = Board(static_cast<int>(aState.range(0)));
  const auto path =
      ScratchFiles().Scratch("vantori-bench-saved-" + std::to_string(aState.range(0)));
  int64_t added = 0;
  for (auto _ : aState)
  {
    THeapWindow heap;
    std::string error;
    if (!SaveBoardFile(board, path.string(), error))
      aState.SkipWithError(error.c_str());
    added = heap.AddedPeakBytes();
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()) * aState.range(0));
  ReportHeap(aState, added, path);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}
BENCHMARK(BM_SaveBoardFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// A SAX handler that takes every event and keeps nothing.
struct TNoSax
{
  using TJson = nlohmann::ordered_json;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(TJson::number_integer_t) { return true; }
  bool number_unsigned(TJson::number_unsigned_t) { return true; }
  bool number_float(TJson::number_float_t, const TJson::string_t&) { return true; }
  bool string(TJson::string_t&) { return true; }
  bool binary(TJson::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(TJson::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&)
  {
    return false;
  }
};

/// The floor of a board load: the same file read and parsed by the JSON library into nothing.
void BM_ParseBoardJson(benchmark::State& aState)
{
  const auto path = BoardFile(static_cast<int>(aState.range(0)));
  if (path.empty())
    aState.SkipWithError("cannot write a scratch board file in the temporary folder");
  for (auto _ : aState)
  {
    // Read as the board reader reads a file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    TNoSax sax;
    if (!nlohmann::ordered_json::sax_parse(text, &sax))
      aState.SkipWithError("the board file does not parse");
  }
  aState.SetItemsProcessed(static_cast<int64_t>(aState.iterations()) * aState.range(0));
}
BENCHMARK(BM_ParseBoardJson)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

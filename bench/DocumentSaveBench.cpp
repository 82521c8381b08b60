// Benchmark of saving many small documents at once, as a command that makes a hundred part files
// does: each written whole (temporary file, flush, rename) with the folder flushed after every
// document or once for the command, beside the same files written plainly without any flush.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwFile.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int cDocuments = 100;

/// A scratch folder and the text of a small part document (its default planes).
struct TSaveScratch
{
  std::string Folder = CreateUniqueTempDir("vantori-save-bench-");
  std::string Text;
  std::vector<std::string> Files;
  TSaveScratch()
  {
    auto Sw = std::make_shared<TSimSldWorks>();
    Sw->CallLog.Logging = false;
    auto Doc = std::static_pointer_cast<TSimSwModel>(Sw->MakeDocument(swDocPART));
    Doc->AddDefaultPlanes();
    Text = SwDocumentText(*Doc);
    for (int I = 0; I < cDocuments; ++I)
      Files.push_back(Folder + "/P" + std::to_string(I) + ".sldprt");
  }
  ~TSaveScratch() { DeleteTree(Folder); }
};

TSaveScratch& SaveScratch()
{
  static TSaveScratch S;
  return S;
}

void Report(benchmark::State& State)
{
  State.SetItemsProcessed(State.iterations() * cDocuments);
  State.SetBytesProcessed(State.iterations() * cDocuments *
                          static_cast<int64_t>(SaveScratch().Text.size()));
}

/// Every document written whole, each followed by a flush of its folder.
void BM_SaveDocumentsSyncingTheFolderEachTime(benchmark::State& State)
{
  TSaveScratch& S = SaveScratch();
  for (auto _ : State)
    for (const std::string& File : S.Files)
      if (!WriteFileAtomically(File, S.Text))
        State.SkipWithError("write failed");
  Report(State);
}
BENCHMARK(BM_SaveDocumentsSyncingTheFolderEachTime)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Every document written whole, the folder flushed once for the command.
void BM_SaveDocumentsSyncingTheFolderOnce(benchmark::State& State)
{
  TSaveScratch& S = SaveScratch();
  for (auto _ : State)
  {
    TFolderSyncScope Command;
    for (const std::string& File : S.Files)
      if (!WriteFileAtomically(File, S.Text))
        State.SkipWithError("write failed");
  }
  Report(State);
}
BENCHMARK(BM_SaveDocumentsSyncingTheFolderOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The plain pass: the same files written in place, no temporary, no flush.
void BM_WriteDocumentsWithoutSync(benchmark::State& State)
{
  TSaveScratch& S = SaveScratch();
  for (auto _ : State)
    for (const std::string& File : S.Files)
    {
      const int Fd = ::open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (Fd < 0 ||
          ::write(Fd, S.Text.data(), S.Text.size()) != static_cast<ssize_t>(S.Text.size()))
        State.SkipWithError("write failed");
      if (Fd >= 0)
        ::close(Fd);
    }
  Report(State);
}
BENCHMARK(BM_WriteDocumentsWithoutSync)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

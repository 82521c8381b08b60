// Board and library files from anywhere: values at the ends of the ranges, objects in odd places,
// saves that meet read-only files, links, crashed temporaries and each other.
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimLibraryFile.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/host/sim/SimPcbRules.h"
#include "platform/rtl/FileIO.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

TEST(HostileBoardFileTest, ArcsAtTheEndsOfTheRangeGiveClampedRectangles)
{
  // Centre plus radius beyond the 32-bit range once overflowed while the polygon's and the
  // room's rectangles were made.
  const char* text = R"({"format": "vedidi-board", "units": "mil", "objects": [
    {"kind": "polygon", "layer": "Top", "segments": [
      {"kind": "arc", "x": 214748, "y": 0, "cx": 214748, "cy": -214748, "radius": 214748, "angle1": 0, "angle2": 359},
      {"kind": "line", "x": -214748, "y": 214748}]},
    {"kind": "rule", "ruleKind": "room", "name": "R", "segments": [
      {"kind": "arc", "x": -214748, "y": 0, "cx": -214748, "cy": 214748, "radius": 214748, "angle1": 0, "angle2": 359},
      {"kind": "line", "x": 0, "y": 0}, {"kind": "line", "x": 1, "y": 1}]}]})";
  TBoardFileRead read = ReadBoardJson(text, "edge.json", nullptr);
  // The reader reports failure through an empty Board and a text in Error, so the test stops here
  // before using the pointer.
  ASSERT_TRUE(read.Board) << read.Error;
  const TCoord max = std::numeric_limits<TCoord>::max(), min = std::numeric_limits<TCoord>::min();
  auto objects = read.Board->Objects();
  ASSERT_EQ(objects.size(), 2u);
  const TCoordRect polygon = objects[0]->BoundingRectangle();
  // The right edge would be 214748 + 214748 = 429496 mil and the bottom -429496 mil, both beyond
  // the range, so each is held at its limit. The sweep from 0 to 359 degrees takes in these
  // outermost points.
  EXPECT_EQ(polygon.right, max);
  EXPECT_EQ(polygon.bottom, min);
  const TCoordRect room = objects[1]->BoundingRectangle();
  // The room mirrors the polygon: its centre lies at the negative end in x and the positive end in
  // y, so the left and top edges are the ones clamped.
  EXPECT_EQ(room.left, min);
  EXPECT_EQ(room.top, max);
  // the spatial search still finds both
  EXPECT_EQ(read.Board->ObjectsInArea({0, 0, 1, 1}).size(), 2u);
}

TEST(HostileBoardFileTest, AFootprintHoldingAComponentIsRefused)
{
  // Board files refused a component in a component; library files took one in a footprint.
  TLibraryFileRead read = ReadLibraryJson(
      R"({"format": "vedidi-pcblib", "units": "mil", "footprints": [{"pattern": "A", "objects": [
        {"kind": "track"}, {"kind": "component", "pattern": "B"}]}]})",
      "lib.json", nullptr);
  // One misplaced object refuses the whole library; no partly filled one is returned.
  EXPECT_FALSE(read.Library);
  // The message gives the file and the path to the offending value. Indexes count from zero, so
  // objects[1] is the component after the track.
  EXPECT_EQ(read.Error,
            "lib.json: $.footprints[0].objects[1].kind: a footprint cannot hold a component");
}

TEST(HostileBoardFileTest, PourPiecesOfAPolygonInAComponentLieOnTheBoard)
{
  // A free polygon's pieces were put on the board with it; a component's polygon's were not.
  const char* text = R"({"format": "vedidi-board", "units": "mil", "objects": [
    {"kind": "component", "layer": "Top", "pattern": "P", "x": 0, "y": 0, "children": [
      {"kind": "polygon", "layer": "Top", "segments": [{"kind": "line", "x": 0, "y": 0},
        {"kind": "line", "x": 10, "y": 0}, {"kind": "line", "x": 0, "y": 10}],
       "pieces": [{"kind": "region", "layer": "Top", "points": [[0, 0], [10, 0], [0, 10]]}]}]}]})";
  TBoardFileRead read = ReadBoardJson(text, "c.json", nullptr);
  ASSERT_TRUE(read.Board) << read.Error;
  auto objects = read.Board->Objects();
  // component, its two texts, its polygon and the polygon's piece
  ASSERT_EQ(objects.size(), 5u);
  // The piece is listed after its polygon, so it is the last of the five.
  auto piece = std::dynamic_pointer_cast<IPCB_Region>(objects[4]);
  ASSERT_TRUE(piece);
  EXPECT_TRUE(piece->GetState_InPolygon());
  EXPECT_EQ(piece->GetBoard().get(), static_cast<IPCB_Board*>(read.Board.get()));
  // the round trip keeps the piece once, with its polygon
  const std::string saved = WriteBoardJson(*read.Board);
  TBoardFileRead again = ReadBoardJson(saved, "c.json", nullptr);
  ASSERT_TRUE(again.Board) << again.Error;
  // Writing the reread board must give the same text. A piece saved both alone and under its
  // polygon would come back twice and raise the count above 5.
  EXPECT_EQ(WriteBoardJson(*again.Board), saved);
  EXPECT_EQ(again.Board->Objects().size(), 5u);
  // taking the component off takes the piece off too
  read.Board->RemovePCBObject(objects[0]);
  EXPECT_EQ(read.Board->Objects().size(), 0u);
}

class HostileBoardSaveTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id and the test name make the folder unique, so tests running at the same time
    // do not share files.
    Folder = fs::temp_directory_path() /
             ("vantori-hostile-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Path = (Folder / "b.json").string();
  }
  void TearDown() override
  {
    // Entries cannot be deleted from a folder without write permission, so the owner's rights are
    // restored before the removal.
    fs::permissions(Folder, fs::perms::owner_all);
    fs::remove_all(Folder);
  }
  // Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
  // an empty string.
  static std::string Contents(const std::string& aPath)
  {
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  size_t EntryCount() const
  {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(Folder), fs::directory_iterator()));
  }
  fs::path Folder;
  std::string Path;
};

TEST_F(HostileBoardSaveTest, ReadOnlyBoardsAreRefusedAndLinksKept)
{
  // The writer once replaced read-only boards and symbolic links.
  auto board = std::make_shared<TSimBoard>("x.PcbDoc");
  board->addTrack(0, 0, 10000, 0, 100);
  std::ofstream(Path) << "read-only";
  // On POSIX, renaming over a file needs write permission on the folder, not on the file, so the
  // saver has to check the file's own permissions to refuse this.
  fs::permissions(Path, fs::perms::owner_read);
  std::string error;
  EXPECT_FALSE(SaveBoardFile(*board, Path, error));
  EXPECT_EQ(error, Path + ": cannot write the file: it is read-only");
  EXPECT_EQ(Contents(Path), "read-only");
  fs::permissions(Path, fs::perms::owner_read | fs::perms::owner_write);

  const std::string link = (Folder / "link.json").string();
  // The target is relative and is resolved from the link's own folder, so it names the board at
  // Path.
  fs::create_symlink("b.json", link);
  ASSERT_TRUE(SaveBoardFile(*board, link, error)) << error;
  // Renaming a temporary onto the link itself would turn it into a regular file; the new contents
  // must land in its target instead.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(Path), WriteBoardJson(*board));
  TLibraryFileRead notALibrary = LoadLibraryFile(link, nullptr);
  EXPECT_FALSE(notALibrary.Library);
}

TEST_F(HostileBoardSaveTest, TemporariesOfACrashedSaveAreRemoved)
{
  auto board = std::make_shared<TSimBoard>("x.PcbDoc");
  // The child exits at once and is then waited for, which yields the id of a process that really
  // existed and has ended. Without the wait it would remain as a zombie and still look present.
  const pid_t ended = ::fork();
  if (ended == 0)
    ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  // The temporary's name carries its writer's process id, here that of the ended child, which
  // marks it as left over.
  std::ofstream(Path + ".tmp-" + std::to_string(ended) + "-0") << "half a board";
  std::string error;
  ASSERT_TRUE(SaveBoardFile(*board, Path, error)) << error;
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(HostileBoardSaveTest, ConcurrentSavesNeverShowATornOrEmptyFile)
{
  // Two saves of one board once shared one temporary name: readers saw torn and empty files.
  auto small = std::make_shared<TSimBoard>("x.PcbDoc");
  small->addTrack(0, 0, 10000, 0, 100);
  auto large = std::make_shared<TSimBoard>("x.PcbDoc");
  // The 400 tracks make this text far longer than the small one, so a cut or mixed file matches
  // neither.
  for (int i = 0; i < 400; ++i)
    large->addTrack(i * 1000, 0, i * 1000 + 500, 0, 100);
  const std::string smallText = WriteBoardJson(*small), largeText = WriteBoardJson(*large);
  std::string error;
  // The file exists before the writers start, so the reader has a complete board to find from the
  // beginning.
  ASSERT_TRUE(SaveBoardFile(*small, Path, error)) << error;

  constexpr int cSaves = 150;
  std::vector<pid_t> writers;
  for (int w = 0; w < 2; ++w)
  {
    const pid_t pid = ::fork();
    if (pid == 0)
    {
      std::string childError;
      // The writers alternate in opposite phase: at i = 0 the first saves the small board and the
      // second the large one, then they swap.
      for (int i = 0; i < cSaves; ++i)
        if (!SaveBoardFile((i + w) % 2 ? *large : *small, Path, childError))
          ::_exit(1);
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  int torn = 0, reads = 0, failedWriters = 0;
  size_t finished = 0;
  // Marks children already collected, since waiting again for one of them would fail.
  std::vector<bool> done(writers.size(), false);
  while (finished < writers.size())
  {
    std::string bytes;
    if (ReadFileBytes(Path, bytes))
    {
      ++reads;
      // An empty read matches neither text, so it counts as torn too.
      if (bytes != smallText && bytes != largeText)
        ++torn;
    }
    for (size_t w = 0; w < writers.size(); ++w)
    {
      int status = 0;
      // WNOHANG returns at once while a child is still running, so the loop keeps reading during
      // the saves.
      if (!done[w] && ::waitpid(writers[w], &status, WNOHANG) == writers[w])
      {
        done[w] = true;
        ++finished;
        // A writer ended by a signal counts as failed, as does one that exits with 1 after a
        // refused save.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
          ++failedWriters;
      }
    }
  }
  EXPECT_EQ(failedWriters, 0);
  // Without a successful read, the count of torn files would be zero and prove nothing.
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  const std::string last = Contents(Path);
  EXPECT_TRUE(last == smallText || last == largeText);
  EXPECT_EQ(EntryCount(), 1u) << "temporaries left";
}

} // namespace

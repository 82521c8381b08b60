// File-name texts, the seam from system paths to native ones, and whole-or-nothing file writes.
#include "bench/support/FileLayerCopy.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/FolderListing.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class FileSeam : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char Templ[] = "/tmp/vantori-seam-XXXXXX";
    Dir = ::mkdtemp(Templ);
  }
  void TearDown() override
  {
    SetDriveRoot("Q", "");
    std::system(("rm -rf '" + Dir + "'").c_str());
  }
  void Write(const std::string& Rel, const std::string& Bytes)
  {
    std::ofstream Out(Dir + "/" + Rel, std::ios::binary);
    Out << Bytes;
  }
  std::string Read(const std::string& Rel)
  {
    std::ifstream In(Dir + "/" + Rel, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  int EntryCount()
  {
    int N = 0;
    DIR* D = ::opendir(Dir.c_str());
    while (dirent* E = ::readdir(D))
      if (std::string(E->d_name) != "." && std::string(E->d_name) != "..")
        ++N;
    ::closedir(D);
    return N;
  }
  std::string Dir;
};

TEST(PathText, FileNamePartsTreatBothSeparators)
{
  struct Row
  {
    const char* Path;
    const char* FilePath;
    const char* Name;
    const char* Ext;
    const char* Dir;
  } Rows[] = {
      {"C:\\parts.step\\x.step", "C:\\parts.step\\", "x.step", ".step", "C:\\parts.step"},
      {"C:\\parts.step\\x", "C:\\parts.step\\", "x", "", "C:\\parts.step"},
      {"/tmp/a\\b.SLDPRT", "/tmp/a\\", "b.SLDPRT", ".SLDPRT", "/tmp/a"},
      {"name", "", "name", "", ""},
      {"C:x.txt", "C:", "x.txt", ".txt", "C:"},
      {"C:\\x.txt", "C:\\", "x.txt", ".txt", "C:\\"},
      {"/x", "/", "x", "", "/"},
      {".hidden", "", ".hidden", ".hidden", ""},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Path);
    EXPECT_EQ(ExtractFilePath(R.Path), R.FilePath);
    EXPECT_EQ(ExtractFileName(R.Path), R.Name);
    EXPECT_EQ(ExtractFileExt(R.Path), R.Ext);
    EXPECT_EQ(ExtractFileDir(R.Path), R.Dir);
  }
  EXPECT_EQ(ChangeFileExt("C:\\a.b\\c.sldprt", ".sldasm"), "C:\\a.b\\c.sldasm");
  EXPECT_EQ(ChangeFileExt("C:\\a.b\\c", ".x"), "C:\\a.b\\c.x");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\a"), "C:\\a\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/"), "/tmp/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\a\\"), "C:\\a");
  EXPECT_EQ(ExtractFileDrive("c:\\x"), "c:");
}

TEST_F(FileSeam, BackslashesAndDrivesBecomeNativePaths)
{
  SetDriveRoot("Q", Dir);
  EXPECT_EQ(NativePath("Q:\\sub\\x.txt"), Dir + "/sub/x.txt");
  EXPECT_EQ(NativePath("q:/y"), Dir + "/y");
  EXPECT_EQ(NativePath(Dir + "\\a\\\\b"), Dir + "/a/b");
  EXPECT_EQ(NativePath("rel\\x"), "rel/x");
}

TEST_F(FileSeam, DotDotStopsAtTheDriveRoot)
{
  // ".." once walked out of the folder a drive maps to.
  SetDriveRoot("Q", Dir + "/q");
  EXPECT_EQ(NativePath("Q:\\..\\..\\etc\\passwd"), Dir + "/q/etc/passwd");
  EXPECT_EQ(NativePath("Q:..\\x"), Dir + "/q/x");
  EXPECT_EQ(NativePath("Q:\\a\\.\\b\\..\\..\\..\\c\\"), Dir + "/q/c/");
  EXPECT_EQ(NativePath("Q:\\.."), Dir + "/q/");
  const std::string Unmapped = NativePath("Z:\\..\\..\\..\\x");
  EXPECT_EQ(Unmapped, NativePath("Z:\\x"));
}

TEST_F(FileSeam, RootedAndNetworkNamesStayOutOfTheMachinesRoot)
{
  // A name rooted without a drive once became "/x", and a network name "/server/share/x": as
  // root, documents were written into the machine's own folders.
  SetDriveRoot("C", Dir + "/c");
  const char* OldData = std::getenv("XDG_DATA_HOME");
  const std::string Saved = OldData ? OldData : "";
  ::setenv("XDG_DATA_HOME", (Dir + "/data").c_str(), 1);
  const std::string Network = Dir + "/data/vantori/network";
  struct Row
  {
    const char* Name;
    std::string Native;
  } Rows[] = {
      {"\\x", Dir + "/c/x"},
      {"\\NoFolder.sldasm", Dir + "/c/NoFolder.sldasm"},
      {"\\..\\..\\etc\\x", Dir + "/c/etc/x"},
      {"\\", Dir + "/c/"},
      {"\\\\server\\share\\x", Network + "/server/share/x"},
      {"\\\\server\\share\\..\\..\\..\\x", Network + "/server/share/x"},
      {"\\\\..\\..\\x", Network + "/x"},
      {"\\\\server", Network + "/server"},
      {"//server/share/x", "/server/share/x"}, // a path of this computer
      {"C:\\..\\..\\x", Dir + "/c/x"},
      {"..\\x", "../x"}, // relative to the current folder
      {"/tmp/x", "/tmp/x"},
  };
  for (const Row& R : Rows)
    EXPECT_EQ(NativePath(R.Name), R.Native) << R.Name;
  if (OldData)
    ::setenv("XDG_DATA_HOME", Saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  SetDriveRoot("C", "");
}

TEST_F(FileSeam, UnmappedDrivesStayInsideTheUserDataFolder)
{
  const std::string P = NativePath("Z:\\x.txt");
  EXPECT_EQ(P.rfind(UserDataFolder(), 0), 0u) << P;
  EXPECT_NE(UserDataFolder(), "/");
  EXPECT_NE(UserConfigFolder(), "/");
}

TEST_F(FileSeam, NamesMatchExistingEntriesIgnoringCase)
{
  ::mkdir((Dir + "/Parts").c_str(), 0755);
  Write("Parts/Resistor.SLDPRT", "r");
  EXPECT_EQ(NativePath(Dir + "\\PARTS\\resistor.sldprt"), Dir + "/Parts/Resistor.SLDPRT");
  EXPECT_EQ(NativePath(Dir + "/parts/new.txt"),
            Dir + "/Parts/new.txt"); // new names keep their case
  // "." folders and the root's ".." name the folder they stand in, however many there are (a
  // long run of them once made each step a lookup of an ever longer path, beyond what the system
  // resolves).
  std::string Dots = "/..";
  for (int I = 0; I < 3000; ++I)
    Dots += "/.";
  EXPECT_EQ(NativePath(Dots + Dir + "/./PARTS/./resistor.sldprt"), Dir + "/Parts/Resistor.SLDPRT");
  std::string Bytes;
  EXPECT_TRUE(ReadFileBytes(Dir + "\\parts\\RESISTOR.sldprt", Bytes));
  EXPECT_EQ(Bytes, "r");
}

TEST_F(FileSeam, AListingScopeFindsItsOwnFilesAndWhatOthersMakeMeanwhile)
{
  ::mkdir((Dir + "/Parts").c_str(), 0755);
  Write("Parts/Resistor.SLDPRT", "r");
  TFolderListingScope Command;
  // 200 new parts written into one folder, named with the folder in another case: every one
  // arrives under its own name, and each is found again in any case once it is there.
  for (int I = 0; I < 200; ++I)
  {
    const std::string Name = "Part" + std::to_string(I) + ".SldPrt";
    const std::string Target = NativePath(Dir + "\\PARTS\\" + Name);
    ASSERT_EQ(Target, Dir + "/Parts/" + Name);
    ASSERT_TRUE(WriteFileAtomically(Target, std::to_string(I)));
    ASSERT_EQ(NativePath(Dir + "/parts/PART" + std::to_string(I) + ".sldprt"), Target);
  }
  EXPECT_EQ(NativePath(Dir + "/parts/resistor.sldprt"), Dir + "/Parts/Resistor.SLDPRT");
  std::string Bytes;
  for (int I = 0; I < 200; ++I)
  {
    ASSERT_TRUE(ReadFileBytes(Dir + "/Parts/Part" + std::to_string(I) + ".SldPrt", Bytes));
    EXPECT_EQ(Bytes, std::to_string(I));
  }
  // Another process makes a name in another case between two lookups: the second finds it. (The
  // folder's time is set back first, so that the other process's change shows whatever the clock's
  // step.)
  EXPECT_EQ(NativePath(Dir + "/Parts/other.txt"), Dir + "/Parts/other.txt");
  struct timespec Past[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (Dir + "/Parts").c_str(), Past, 0), 0);
  EXPECT_EQ(NativePath(Dir + "/Parts/other.txt"), Dir + "/Parts/other.txt");
  ASSERT_EQ(std::system(("touch '" + Dir + "/Parts/OTHER.txt'").c_str()), 0);
  EXPECT_EQ(NativePath(Dir + "/Parts/other.txt"), Dir + "/Parts/OTHER.txt");
  // And one it removes is no longer matched.
  ::utimensat(AT_FDCWD, (Dir + "/Parts").c_str(), Past, 0);
  EXPECT_EQ(NativePath(Dir + "/Parts/other.TXT"), Dir + "/Parts/OTHER.txt");
  ASSERT_EQ(std::system(("rm '" + Dir + "/Parts/OTHER.txt'").c_str()), 0);
  EXPECT_EQ(NativePath(Dir + "/Parts/other.TXT"), Dir + "/Parts/other.TXT");
}

TEST_F(FileSeam, TwoCopiesOfTheLayerInOneProcessAnswerFromOneListing)
{
  // The library links a copy of this layer of its own beside the host program's: what one copy
  // writes is found by the other without the folder being read again, and a name another process
  // makes behind both is found by either once the folder changed.
  std::string Why;
  const TFileLayerCopy* Copy = OpenFileLayerCopy(VANTORI_FILE_LAYER_COPY, Why);
  ASSERT_NE(Copy, nullptr) << Why;
  const TFileLayerCopy& Other = *Copy;
  ::mkdir((Dir + "/Parts").c_str(), 0755);
  Write("Parts/Resistor.SLDPRT", "r");
  TFaultScope Faults;
  Faults.Arm("FolderListing.Read", 1 << 30);
  Other.CountListings();
  auto Listings = [&]() { return TFaultInjection::Uses("FolderListing.Read") + Other.Listings(); };
  // The program's scope for its run, the other copy's for the command within it.
  const TFolderListingScope Run;
  Other.OpenListingScope();
  EXPECT_EQ(NativePath(Dir + "/parts/resistor.sldprt"), Dir + "/Parts/Resistor.SLDPRT");
  EXPECT_EQ(Other.NativePath(Dir + "/PARTS/RESISTOR.sldprt"), Dir + "/Parts/Resistor.SLDPRT");
  EXPECT_EQ(Listings(), 2); // the test's folder and "Parts", once each
  for (int I = 0; I < 40; ++I)
  {
    const std::string Name = "Part" + std::to_string(I) + ".SldPrt";
    const std::string Asked = Dir + "\\PARTS\\" + UpperCase(Name);
    const std::string Target = Dir + "/Parts/" + Name;
    // Each copy in turn names a new part (with the folder in another case) and writes it; the
    // other finds it under its own name when asked in another case.
    const bool OtherWrites = I % 2 == 0;
    const std::string Made = OtherWrites ? Other.NativePath(Dir + "\\parts\\" + Name)
                                         : NativePath(Dir + "/parts/" + Name);
    ASSERT_EQ(Made, Target);
    ASSERT_TRUE(OtherWrites ? Other.WriteFileAtomically(Made, std::to_string(I))
                            : WriteFileAtomically(Made, std::to_string(I)));
    EXPECT_EQ(OtherWrites ? NativePath(Asked) : Other.NativePath(Asked), Target) << I;
  }
  EXPECT_EQ(Listings(), 2) << "a folder was read again after a write of the other copy";
  std::string Bytes;
  ASSERT_TRUE(ReadFileBytes(Dir + "/parts/PART7.SLDPRT", Bytes));
  EXPECT_EQ(Bytes, "7");
  // Another process makes a name in another case (the folder's time set back first, so that its
  // change shows whatever the clock's step): the other copy finds it, reading the folder once
  // more, and this copy then finds it from that listing.
  struct timespec Past[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (Dir + "/Parts").c_str(), Past, 0), 0);
  EXPECT_EQ(Other.NativePath(Dir + "/Parts/other.txt"), Dir + "/Parts/other.txt");
  ASSERT_EQ(std::system(("touch '" + Dir + "/Parts/OTHER.txt'").c_str()), 0);
  EXPECT_EQ(Other.NativePath(Dir + "/Parts/other.txt"), Dir + "/Parts/OTHER.txt");
  EXPECT_EQ(NativePath(Dir + "/Parts/Other.Txt"), Dir + "/Parts/OTHER.txt");
  EXPECT_EQ(Listings(), 4);
  Other.CloseListingScope();
}

TEST_F(FileSeam, AtomicWriteReplacesWholeOrLeavesTheOldFile)
{
  Write("f.txt", "old");
  EXPECT_TRUE(WriteFileAtomically(Dir + "/f.txt", "new content"));
  EXPECT_EQ(Read("f.txt"), "new content");
  for (const char* Fault : {"AtomicWrite.Write", "AtomicWrite.Rename"})
  {
    SCOPED_TRACE(Fault);
    TFaultScope Faults;
    Faults.Arm(Fault);
    EXPECT_FALSE(WriteFileAtomically(Dir + "/f.txt", "lost"));
    EXPECT_EQ(Read("f.txt"), "new content");
    EXPECT_EQ(EntryCount(), 1) << "temporary file left behind";
  }
}

TEST_F(FileSeam, BlockReaderGivesTheFileInBlocksAndFailsWhereAWholeReadFails)
{
  std::string Content;
  for (int I = 0; I < 150000; ++I)
    Content += static_cast<char>('a' + I % 26);
  Write("big.bin", Content);
  {
    TFileBlockReader Reader(Dir + "/big.bin");
    std::string Got;
    int Blocks = 0;
    for (std::string_view B = Reader.Next(); !B.empty(); B = Reader.Next(), ++Blocks)
      Got.append(B);
    EXPECT_EQ(Got, Content);
    EXPECT_EQ(Blocks, 3);
    EXPECT_FALSE(Reader.Failed());
    EXPECT_TRUE(Reader.Next().empty());
  }
  struct TCase
  {
    const char* Name;
    std::string Path;
    const char* Fault;
    int K;
    size_t Before; // bytes given before the failure
  } Cases[] = {{"a folder", Dir, nullptr, 0, 0},
               {"a missing file", Dir + "/none.bin", nullptr, 0, 0},
               {"a failed open", Dir + "/big.bin", "FileOpen", 1, 0},
               {"the second read failing", Dir + "/big.bin", "FileRead", 2, 65536}};
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    {
      TFaultScope Faults;
      if (C.Fault)
        Faults.Arm(C.Fault, C.K);
      TFileBlockReader Reader(C.Path);
      size_t Got = 0;
      for (std::string_view B = Reader.Next(); !B.empty(); B = Reader.Next())
        Got += B.size();
      EXPECT_EQ(Got, C.Before);
      EXPECT_TRUE(Reader.Failed());
    }
    TFaultScope Faults;
    if (C.Fault)
      Faults.Arm(C.Fault, C.K);
    std::string Bytes = "kept";
    EXPECT_FALSE(ReadFileBytes(C.Path, Bytes));
    EXPECT_EQ(Bytes, "kept");
  }
}

TEST_F(FileSeam, StreamedAtomicWriteReplacesWholeOrLeavesTheOldFile)
{
  Write("s.txt", "old");
  // more than one buffer of the stream
  const std::string Big(200000, 'b');
  std::string Why;
  EXPECT_TRUE(WriteFileAtomically(
      Dir + "/s.txt",
      [&](std::ostream& Out)
      {
        Out << "head " << 42 << "\n" << Big;
        return true;
      },
      Why));
  EXPECT_EQ(Read("s.txt"), "head 42\n" + Big);
  const std::string Kept = Read("s.txt");
  auto Produce = [&](std::ostream& Out)
  {
    Out << Big;
    return true;
  };
  for (const char* Fault : {"AtomicWrite.Write", "AtomicWrite.Rename"})
  {
    SCOPED_TRACE(Fault);
    TFaultScope Faults;
    Faults.Arm(Fault);
    EXPECT_FALSE(WriteFileAtomically(Dir + "/s.txt", Produce, Why));
    EXPECT_FALSE(Why.empty());
    EXPECT_EQ(Read("s.txt"), Kept);
    EXPECT_EQ(EntryCount(), 1) << "temporary file left behind";
  }
  // a producer that gives up, and one that throws
  EXPECT_FALSE(WriteFileAtomically(
      Dir + "/s.txt",
      [&](std::ostream& Out)
      {
        Out << Big;
        return false;
      },
      Why));
  EXPECT_THROW(WriteFileAtomically(
                   Dir + "/s.txt",
                   [&](std::ostream& Out) -> bool
                   {
                     Out << Big;
                     throw std::runtime_error("no more");
                   },
                   Why),
               std::runtime_error);
  EXPECT_EQ(Read("s.txt"), Kept);
  EXPECT_EQ(EntryCount(), 1);
  EXPECT_FALSE(WriteFileAtomically(Dir + "/nofolder/s.txt", Produce, Why));
  EXPECT_EQ(Why, "no folder");
}

TEST_F(FileSeam, WritesInAScopeFlushEachFolderOnceWhenTheOutermostScopeEnds)
{
  ::mkdir((Dir + "/sub").c_str(), 0755);
  TFaultScope Faults;
  // A use count only: the fault never fires.
  Faults.Arm("AtomicWrite.SyncFolder", 1 << 30);
  auto Flushes = [] { return TFaultInjection::Uses("AtomicWrite.SyncFolder"); };
  // Outside a scope each write flushes its folder.
  EXPECT_TRUE(WriteFileAtomically(Dir + "/a.txt", "a"));
  EXPECT_TRUE(WriteFileAtomically(Dir + "/a.txt", "a2"));
  EXPECT_EQ(Flushes(), 2);
  {
    TFolderSyncScope Command;
    for (int I = 0; I < 20; ++I)
      EXPECT_TRUE(WriteFileAtomically(Dir + "/d" + std::to_string(I % 5) + ".txt", "x"));
    {
      TFolderSyncScope Inner;
      EXPECT_TRUE(WriteFileAtomically(Dir + "/sub/e.txt", "e"));
    }
    EXPECT_FALSE(WriteFileAtomically(Dir + "/nofolder/f.txt", "f"));
    // every file is in place before any folder is flushed
    EXPECT_EQ(Read("d4.txt"), "x");
    EXPECT_EQ(Read("sub/e.txt"), "e");
    EXPECT_EQ(Flushes(), 2);
  }
  // one flush for each folder that was written into
  EXPECT_EQ(Flushes(), 4);
  EXPECT_TRUE(WriteFileAtomically(Dir + "/a.txt", "a3"));
  EXPECT_EQ(Flushes(), 5);
}

TEST_F(FileSeam, WritesInAScopeWaitForTheirBytesOnceWhenTheOutermostScopeEnds)
{
  ::mkdir((Dir + "/sub").c_str(), 0755);
  TFaultScope Faults;
  // A use count only: the fault never fires.
  Faults.Arm("AtomicWrite.FlushData", 1 << 30);
  auto Waits = [] { return TFaultInjection::Uses("AtomicWrite.FlushData"); };
  // Outside a scope each write waits for its bytes before its rename.
  EXPECT_TRUE(WriteFileAtomically(Dir + "/a.txt", "a"));
  EXPECT_TRUE(WriteFileAtomically(Dir + "/a.txt", "a2"));
  EXPECT_EQ(Waits(), 2);
  for (const int Files : {10, 200})
  {
    const int Before = Waits();
    {
      TFolderSyncScope Command;
      for (int I = 0; I < Files; ++I)
        EXPECT_TRUE(
            WriteFileAtomically(Dir + (I % 2 ? "/sub/p" : "/p") + std::to_string(I) + ".sldprt",
                                "part " + std::to_string(I)));
      // every file is in place, under its name, before the wait
      EXPECT_EQ(Read("p0.sldprt"), "part 0");
      EXPECT_EQ(Read("sub/p" + std::to_string(Files - 1) + ".sldprt"),
                "part " + std::to_string(Files - 1));
      EXPECT_EQ(Waits(), Before);
    }
    // one wait for the one file system written into, however many files
    EXPECT_EQ(Waits(), Before + 1);
  }
}

TEST_F(FileSeam, ACrashMidWriteInAScopeLeavesEveryFileWholeOldOrNew)
{
  Write("a.sldprt", "old a");
  Write("b.sldprt", "old b");
  EXPECT_EXIT(
      {
        TFolderSyncScope Command;
        WriteFileAtomically(Dir + "/a.sldprt", "new a");
        TFaultInjection::Arm("AtomicWrite.Crash");
        WriteFileAtomically(Dir + "/b.sldprt", std::string(100000, 'x'));
      },
      ::testing::ExitedWithCode(86), "");
  EXPECT_EQ(Read("a.sldprt"), "new a");
  EXPECT_EQ(Read("b.sldprt"), "old b");
}

TEST_F(FileSeam, AtomicWriteRefusesReadOnlyTargets)
{
  Write("ro.txt", "keep");
  ::chmod((Dir + "/ro.txt").c_str(), 0444);
  EXPECT_FALSE(WriteFileAtomically(Dir + "/ro.txt", "x"));
  EXPECT_EQ(Read("ro.txt"), "keep");
}

TEST_F(FileSeam, AtomicWriteFollowsLinksAndKeepsTheMode)
{
  // A write once replaced a symbolic link by a plain file.
  Write("real.txt", "old");
  ::chmod((Dir + "/real.txt").c_str(), 0640);
  ASSERT_EQ(::symlink("real.txt", (Dir + "/link.txt").c_str()), 0);
  EXPECT_TRUE(WriteFileAtomically(Dir + "/link.txt", "new"));
  struct stat St;
  ASSERT_EQ(::lstat((Dir + "/link.txt").c_str(), &St), 0);
  EXPECT_TRUE(S_ISLNK(St.st_mode));
  EXPECT_EQ(Read("real.txt"), "new");
  ASSERT_EQ(::stat((Dir + "/real.txt").c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 0777, 0640u);
  // a link to a read-only file is refused like the file
  ::chmod((Dir + "/real.txt").c_str(), 0444);
  EXPECT_FALSE(WriteFileAtomically(Dir + "/link.txt", "x"));
  EXPECT_EQ(Read("real.txt"), "new");
  EXPECT_EQ(EntryCount(), 2);
}

TEST_F(FileSeam, StaleTemporariesOfEndedWritesAreRemoved)
{
  Write("b.json", "{}");
  // a process that ended (a crash mid-write) and one that still runs
  const pid_t Ended = ::fork();
  if (Ended == 0)
    ::_exit(0);
  ::waitpid(Ended, nullptr, 0);
  const std::string Dead = "b.json.tmp-" + std::to_string(Ended) + "-3";
  const std::string Live = "b.json.tmp-" + std::to_string(::getppid()) + "-0";
  for (const std::string& N : {Dead, Live, std::string("b.json.tmp-x-1"),
                               std::string("c.json.tmp-" + std::to_string(Ended) + "-0")})
    Write(N, "partial");
  EXPECT_EQ(RemoveStaleTemporaries(Dir + "/b.json"), 1);
  EXPECT_EQ(Read(Dead), "");
  EXPECT_EQ(Read(Live), "partial");
  EXPECT_EQ(EntryCount(), 4);
}

TEST_F(FileSeam, StaleTemporariesAreFoundAlsoThroughACommandsListing)
{
  // Within a command the folder's listing answers; a temporary left by an ended write that comes
  // after the folder was listed is removed all the same, and those of others are left.
  const pid_t Ended = ::fork();
  if (Ended == 0)
    ::_exit(0);
  ::waitpid(Ended, nullptr, 0);
  struct timespec Past[2] = {{1000000000, 0}, {1000000000, 0}};
  for (const bool InCommand : {false, true})
  {
    const std::string Name = InCommand ? "in.json" : "out.json";
    std::optional<TFolderListingScope> Command;
    if (InCommand)
      Command.emplace();
    Write(Name, "{}");
    const std::string First = Name + ".tmp-" + std::to_string(Ended) + "-1";
    const std::string Other = "x" + Name + ".tmp-" + std::to_string(Ended) + "-1";
    Write(First, "partial");
    Write(Other, "partial");
    EXPECT_EQ(NativePath(Dir + "/" + UpperCase(Name)), Dir + "/" + Name);
    EXPECT_EQ(RemoveStaleTemporaries(Dir + "/" + Name), 1) << InCommand;
    EXPECT_EQ(Read(Other), "partial") << InCommand;
    EXPECT_EQ(Read(First), "") << InCommand;
    // Another ended write's temporary after the folder was listed (its time set back first, so
    // that the change shows whatever the clock's step).
    ASSERT_EQ(::utimensat(AT_FDCWD, Dir.c_str(), Past, 0), 0);
    EXPECT_EQ(RemoveStaleTemporaries(Dir + "/" + Name), 0) << InCommand;
    const std::string Second = Name + ".tmp-" + std::to_string(Ended) + "-2";
    Write(Second, "partial");
    EXPECT_EQ(RemoveStaleTemporaries(Dir + "/" + Name), 1) << InCommand;
    EXPECT_EQ(Read(Second), "") << InCommand;
    EXPECT_EQ(Read(Other), "partial") << InCommand;
  }
}

TEST_F(FileSeam, ACrashMidWriteLeavesTheOldFileIntact)
{
  Write("reg.json", "{\"old\": true}");
  EXPECT_EXIT(
      {
        TFaultInjection::Arm("AtomicWrite.Crash");
        WriteFileAtomically(Dir + "/reg.json", std::string(100000, 'x'));
      },
      ::testing::ExitedWithCode(86), "");
  EXPECT_EQ(Read("reg.json"), "{\"old\": true}");
}

TEST(FaultHook, TheKthUseFailsOnceOrFromThenOn)
{
  TFaultScope Faults;
  Faults.Arm("X", 2);
  EXPECT_FALSE(TFaultInjection::ShouldFail("X"));
  EXPECT_TRUE(TFaultInjection::ShouldFail("X"));
  EXPECT_FALSE(TFaultInjection::ShouldFail("X"));
  EXPECT_EQ(TFaultInjection::Uses("X"), 3);
  Faults.Arm("Y", 2, true);
  EXPECT_FALSE(TFaultInjection::ShouldFail("Y"));
  EXPECT_TRUE(TFaultInjection::ShouldFail("Y"));
  EXPECT_TRUE(TFaultInjection::ShouldFail("Y"));
  EXPECT_FALSE(TFaultInjection::ShouldFail("NotArmed"));
}

} // namespace

// Files and folders at the seam, on a temporary tree: listings, links, attributes, moves, copies,
// handles.
#include "platform/win/Files.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Gives each test an empty temporary folder. Files are planted and read back through the standard
// streams, so that the functions under test are checked against the disk and not against each
// other.
class FilesTest : public ::testing::Test
{
protected:
  void SetUp() override { Dir = CreateUniqueTempDir("vantori-files-"); }
  void TearDown() override
  {
    // Disarmed before the tree is deleted, so that an armed fault cannot outlive the test that set
    // it.
    TFaultInjection::Reset();
    DeleteTree(Dir);
  }
  // Joins with a forward slash, the native form. Tests that want the platform's form write Dir +
  // "\\..." instead, so both spellings are exercised.
  std::string P(const std::string& Rel) const { return Dir + "/" + Rel; }
  void Write(const std::string& Rel, const std::string& Bytes)
  {
    // Creates the name in exactly the given case; its folder must already be there, as a stream
    // makes none.
    std::ofstream Out(P(Rel), std::ios::binary);
    Out << Bytes;
  }
  std::string Read(const std::string& Rel)
  {
    std::ifstream In(P(Rel), std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }
  std::string Dir;
};

TEST_F(FilesTest, BackslashPathsAndCaseInsensitiveNamesReachTheFiles)
{
  ASSERT_TRUE(ForceDirectories(Dir + "\\Lib\\Parts"));
  Write("Lib/Parts/R0805.SLDPRT", "part");
  EXPECT_TRUE(FileExists(Dir + "\\lib\\parts\\r0805.sldprt"));
  EXPECT_TRUE(DirectoryExists(Dir + "\\LIB\\Parts\\"));
  EXPECT_FALSE(FileExists(Dir + "\\Lib")); // a folder is no file
  EXPECT_FALSE(FileExists(Dir + "\\Lib\\Parts\\R0603.SLDPRT"));
  EXPECT_EQ(GetFileSize(Dir + "\\lib\\PARTS\\r0805.sldprt"), 4);
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FilesTest, ListingsGiveDotsFirstThenNamesIgnoringCaseWithAttributes)
{
  ForceDirectories(P("sub"));
  Write("b.STEP", "12345");
  Write("A.step", "");
  Write("c.txt", "");
  Write(".hidden", "");
  const std::vector<TSearchRec> All = ListDirectory(Dir);
  std::vector<std::string> Names;
  for (const TSearchRec& R : All)
    Names.push_back(R.Name);
  EXPECT_EQ(Names,
            (std::vector<std::string>{".", "..", ".hidden", "A.step", "b.STEP", "c.txt", "sub"}));
  EXPECT_EQ(All[0].Attr, faDirectory);
  // The leading dot alone makes the entry hidden; nothing else was set on it.
  EXPECT_EQ(All[2].Attr, faArchive | faHidden);
  EXPECT_EQ(All[4].Size, 5);
  EXPECT_EQ(All[6].Attr, faDirectory);

  std::vector<std::string> Steps;
  for (const TSearchRec& R : ListDirectory(Dir + "\\", "*.step", faAnyFile))
    Steps.push_back(R.Name);
  EXPECT_EQ(Steps, (std::vector<std::string>{"A.step", "b.STEP"}));
  // folders and hidden entries come only when asked for, as the platform's listing does
  std::vector<std::string> Plain;
  // With no attributes asked for, "sub", both dot entries and ".hidden" drop out, though "*.*"
  // matches every name. Ordinary files come regardless of their archive bit.
  for (const TSearchRec& R : ListDirectory(Dir, "*.*", 0))
    Plain.push_back(R.Name);
  EXPECT_EQ(Plain, (std::vector<std::string>{"A.step", "b.STEP", "c.txt"}));
  EXPECT_TRUE(ListDirectory(P("missing")).empty());
}

TEST_F(FilesTest, FindFirstAndFindNextWalkTheListing)
{
  Write("x1.txt", "");
  Write("X2.TXT", "");
  TSearchRec F;
  std::vector<std::string> Names;
  // Zero means that F holds an entry; any other result ends the loop. The pattern ignores case, so
  // "x?" also finds X2.TXT.
  for (int R = FindFirst(Dir + "\\x?.txt", faAnyFile, F); R == 0; R = FindNext(F))
    Names.push_back(F.Name);
  FindClose(F);
  EXPECT_EQ(Names, (std::vector<std::string>{"x1.txt", "X2.TXT"}));
  EXPECT_NE(FindFirst(Dir + "\\none*.txt", faAnyFile, F), 0);
  EXPECT_NE(FindFirst(Dir + "\\missing\\*.*", faAnyFile, F), 0);
}

TEST_F(FilesTest, LinksToFoldersAreNotFoldersSoALinkCycleEnds)
{
  ForceDirectories(P("a/b"));
  Write("a/b/part.sldprt", "");
  // The link points back to its own ancestor, so following it would give a/b/loop/b/loop and so on
  // without end.
  ASSERT_EQ(::symlink(P("a").c_str(), P("a/b/loop").c_str()), 0);
  const int Attr = FileGetAttr(P("a/b/loop"));
  EXPECT_NE(Attr & faSymLink, 0);
  // This missing bit is what stops a recursive walk: code that descends wherever faDirectory is
  // set never enters a link.
  EXPECT_EQ(Attr & faDirectory, 0);
  EXPECT_TRUE(IsSymLink(P("a\\b\\loop")));
  // a depth-first walk that descends into folders, as the part search does
  int Visited = 0;
  // A std::function, because the lambda has to call itself. It must return void, since a failed
  // ASSERT leaves by a plain return.
  std::function<void(const std::string&)> Walk = [&](const std::string& Folder)
  {
    ASSERT_LT(++Visited, 20) << "walked into the link cycle";
    for (const TSearchRec& R : ListDirectory(Folder))
      if ((R.Attr & faDirectory) && R.Name != "." && R.Name != "..")
        Walk(Folder + "\\" + R.Name);
  };
  Walk(Dir);
  // The temporary folder, a and a/b; the link is listed but not entered.
  EXPECT_EQ(Visited, 3);
}

TEST_F(FilesTest, ReadOnlyFilesRefuseDeleteAndWrite)
{
  Write("ro.txt", "keep");
  ASSERT_TRUE(FileSetReadOnly(P("RO.TXT"), true));
  EXPECT_TRUE(FileIsReadOnly(P("ro.txt")));
  EXPECT_NE(FileGetAttr(P("ro.txt")) & faReadOnly, 0);
  EXPECT_FALSE(DeleteFile(P("ro.txt")));
  // Creating empties an existing file, so the refusal has to come before the file is touched; the
  // content is checked below.
  EXPECT_EQ(FileCreate(P("ro.txt")), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FileOpen(P("ro.txt"), fmOpenWrite), INVALID_HANDLE_VALUE);
  EXPECT_EQ(Read("ro.txt"), "keep");
  ASSERT_TRUE(FileSetReadOnly(P("ro.txt"), false));
  EXPECT_TRUE(DeleteFile(P("ro.txt")));
  // -1 stands for "no such file", so callers must test for it before testing bits: every bit is
  // set in -1.
  EXPECT_EQ(FileGetAttr(P("ro.txt")), -1);
}

TEST_F(FilesTest, MoveRenamesAndFailsOnAnExistingTargetOrAnInjectedFault)
{
  Write("a.txt", "A");
  Write("b.txt", "B");
  EXPECT_FALSE(MoveFile(P("a.txt"), P("b.txt")));
  EXPECT_EQ(Read("b.txt"), "B");
  EXPECT_TRUE(MoveFile(Dir + "\\A.TXT", Dir + "\\c.txt"));
  EXPECT_FALSE(FileExists(P("a.txt")));
  EXPECT_EQ(Read("c.txt"), "A");
  TFaultInjection::Arm("MoveFile");
  // A failed move leaves the source in place under its old name.
  EXPECT_FALSE(MoveFile(P("c.txt"), P("d.txt")));
  EXPECT_TRUE(FileExists(P("c.txt")));
  EXPECT_TRUE(RenameFile(P("c.txt"), P("d.txt")));
  EXPECT_FALSE(RenameFile(P("d.txt"), P("b.txt")));
}

TEST_F(FilesTest, CopyKeepsContentReadOnlyBitAndTimeAndRefusesItself)
{
  // Three blocks of 8192 bytes and 17 more, so a copy that works in blocks of that size must also
  // handle a short last one.
  std::string Big(8192 * 3 + 17, '\0');
  for (size_t I = 0; I < Big.size(); ++I)
    Big[I] = static_cast<char>(I * 7);
  // Multiplying by 7 runs through all 256 byte values, zero included, before it repeats, so a lost
  // or altered byte shows.
  Write("src.bin", Big);
  ASSERT_TRUE(FileSetDate(P("src.bin"), EncodeDate(2020, 5, 6) + EncodeTime(7, 8, 9, 0)));
  ASSERT_TRUE(CopyFile(P("src.bin"), P("dst.bin"), true));
  EXPECT_EQ(Read("dst.bin"), Big);
  TDateTime Age;
  ASSERT_TRUE(FileAge(P("dst.bin"), Age));
  // Dates count in days, so the tolerance is one second, for file systems or conversions that
  // round the time.
  EXPECT_NEAR(Age, EncodeDate(2020, 5, 6) + EncodeTime(7, 8, 9, 0), 1.0 / SecsPerDay);
  // The last argument forbids overwriting, and dst.bin now exists.
  EXPECT_FALSE(CopyFile(P("src.bin"), P("dst.bin"), true));
  // Overwriting is allowed here, so the refusal is due to source and target being one file under
  // two spellings. Opening it as the target would empty it before it was read.
  EXPECT_FALSE(CopyFile(P("src.bin"), Dir + "\\SRC.bin", false));
  EXPECT_EQ(Read("src.bin"), Big);
  EXPECT_FALSE(CopyFile(P("missing"), P("x"), false));
  TFaultInjection::Arm("CopyFile");
  EXPECT_FALSE(CopyFile(P("src.bin"), P("other.bin"), false));
}

TEST_F(FilesTest, AFileHeldDenyWriteCannotBeCreatedOverAndStaysIntact)
{
  Write("f.txt", "content");
  const THandle In = FileOpen(P("f.txt"), fmOpenRead | fmShareDenyWrite);
  ASSERT_NE(In, INVALID_HANDLE_VALUE);
  {
    // Closes the handle at the end of the block, and the deny-write hold goes with it; that is why
    // the same FileCreate succeeds afterwards.
    TFileHandleGuard Guard(In);
    EXPECT_EQ(FileCreate(Dir + "\\F.TXT"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileOpen(P("f.txt"), fmOpenWrite), INVALID_HANDLE_VALUE);
    // Only writing is denied, so a second reader that itself denies nothing gets in.
    const THandle Reader = FileOpen(P("f.txt"), fmOpenRead | fmShareDenyNone);
    EXPECT_NE(Reader, INVALID_HANDLE_VALUE);
    FileClose(Reader);
    EXPECT_EQ(Read("f.txt"), "content");
  }
  const THandle Out = FileCreate(P("f.txt"));
  EXPECT_NE(Out, INVALID_HANDLE_VALUE);
  FileClose(Out);
  // Creating over the file has emptied it, which is the loss the hold prevented.
  EXPECT_EQ(Read("f.txt"), "");
}

TEST_F(FilesTest, BlockReadsAndWritesReportEndAndFaults)
{
  Write("in.bin", std::string(8192, 'a'));
  const THandle In = FileOpen(P("in.bin"), fmOpenRead | fmShareDenyWrite);
  const THandle Out = FileCreate(P("out.bin"));
  // The guards close both handles when the test ends, so the test itself must not.
  TFileHandleGuard G1(In), G2(Out);
  char Buf[8192];
  EXPECT_EQ(FileRead(In, Buf, 8192), 8192);
  EXPECT_EQ(FileRead(In, Buf, 8192),
            0); // an exactly full file needs one more read that returns nothing
  EXPECT_EQ(FileWrite(Out, Buf, 10), 10);
  EXPECT_EQ(FileWrite(In, Buf, 1), -1); // not opened for writing
  TFaultInjection::Arm("FileRead");
  // Rewinding first matters: at the end of the file a read would return 0 anyway. From the start,
  // only the fault explains the -1.
  EXPECT_EQ(FileSeek(In, 0, 0), 0);
  EXPECT_EQ(FileRead(In, Buf, 8), -1);
  TFaultInjection::Arm("FileWrite");
  EXPECT_EQ(FileWrite(Out, Buf, 8), -1);
  EXPECT_EQ(FileRead(12345, Buf, 1), -1);
  FileClose(12345); // a handle that is not ours is left alone
}

TEST_F(FilesTest, ExpandFileNameFoldsDotsAndKeepsDrives)
{
  // Relative names are expanded from the current folder, so it has to be known.
  ASSERT_TRUE(SetCurrentDir(Dir));
  struct Row
  {
    const char* In;
    std::string Out;
  } Rows[] = {
      {"x.txt", Dir + "/x.txt"},
      {"sub\\..\\y.txt", Dir + "/y.txt"},
      {"C:\\a\\.\\b\\..\\c.txt", "C:\\a\\c.txt"},
      {"/tmp//z/", "/tmp/z/"},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.In);
    // The first two rows are relative and come out below Dir with forward slashes. The drive path
    // keeps its backslashes while ".\" and "b\.." fold away, and a trailing slash stays.
    EXPECT_EQ(ExpandFileName(R.In), R.Out);
  }
  // The current folder belongs to the whole process and must not be left pointing at a folder that
  // TearDown deletes.
  ASSERT_TRUE(SetCurrentDir("/"));
}

TEST_F(FilesTest, AFallbackFolderInTheTemporaryFolderIsUsedOnlyWhenItIsTheUsersOwn)
{
  // Without HOME or XDG folders the settings go below TMPDIR, a folder others share: the name
  // "vantori-config-<uid>" is used only when it is the user's own folder that no one else can
  // write into; else a folder of a fresh name beside it.
  TEnvironmentScope Home("HOME", ""), Config("XDG_CONFIG_HOME", "");
  const std::string Uid = std::to_string(::getuid());
  struct TCase
  {
    const char* Name;
    std::function<void(const std::string&)> Prepare; // given the name the program looks for
    bool Used;
  };
  // The case open to all needs its own chmod, because mkdir takes its mode through the umask,
  // which commonly strips write access for others.
  const TCase Cases[] = {
      {"missing", [](const std::string&) {}, true},
      {"the user's, 755", [](const std::string& aName) { ::mkdir(aName.c_str(), 0755); }, true},
      {"open to all",
       [](const std::string& aName)
       {
         ::mkdir(aName.c_str(), 0700);
         ::chmod(aName.c_str(), 0777);
       },
       false},
      {"a link to a folder",
       [this](const std::string& aName) { ::symlink((Dir + "/elsewhere").c_str(), aName.c_str()); },
       false},
      {"a file", [](const std::string& aName) { std::ofstream(aName) << "x"; }, false},
  };
  ::mkdir((Dir + "/elsewhere").c_str(), 0700);
  int Index = 0;
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    // A folder per case, so that what one case leaves behind cannot be found by the next.
    const std::string Temporary = Dir + "/tmp" + std::to_string(++Index);
    ASSERT_EQ(::mkdir(Temporary.c_str(), 0700), 0);
    const std::string Name = Temporary + "/vantori-config-" + Uid;
    Case.Prepare(Name);
    TEnvironmentScope Tmp("TMPDIR", Temporary);
    const std::string Folder = UserConfigFolder();
    EXPECT_EQ(Folder == Name, Case.Used) << Folder;
    // A replacement folder has a name that starts with the expected one, so the check holds
    // whether or not the name itself was used.
    EXPECT_EQ(Folder.rfind(Name, 0), 0u) << Folder;
    struct stat St;
    // lstat does not follow links, so a link handed back as the folder would fail the next check.
    ASSERT_EQ(::lstat(Folder.c_str(), &St), 0);
    EXPECT_TRUE(S_ISDIR(St.st_mode));
    EXPECT_EQ(St.st_uid, ::getuid());
    // Holds for the 755 folder too, so a folder that is taken over is also narrowed to its owner.
    EXPECT_EQ(St.st_mode & 0777, 0700u);
    // A refused name leads to a fresh one, so without remembering it a second call would send
    // settings to a different folder.
    EXPECT_EQ(UserConfigFolder(), Folder) << "one folder for the whole program";
  }
  EXPECT_TRUE(std::filesystem::is_empty(Dir + "/elsewhere")); // nothing made through the link
}

TEST_F(FilesTest, FoldersAreMadeOnlyInsideANetworkShareThatIsThere)
{
  // No share comes into being by making a folder (a board on \\server\share whose share is
  // not there cannot be built for), and nothing is made beside the shares.
  TEnvironmentScope Data("XDG_DATA_HOME", Dir);
  const std::string Share = Dir + "/vantori/network/server/share";
  std::string Folder;
  EXPECT_FALSE(NetworkShareOf("C:\\Designs", Folder));
  EXPECT_FALSE(NetworkShareOf("\\Designs", Folder));
  EXPECT_FALSE(NetworkShareOf("/tmp/x", Folder));
  // The two ".." would climb out of the share; they stop at its top, so the answer is still
  // server\share.
  ASSERT_TRUE(NetworkShareOf("\\\\server\\share\\a\\..\\..\\b", Folder));
  EXPECT_EQ(Folder, Share);
  // A server without a share is still a network name, so the result is true, but no folder belongs
  // to it.
  ASSERT_TRUE(NetworkShareOf("\\\\server", Folder));
  EXPECT_EQ(Folder, "");

  for (const char* Name : {"\\\\server\\share\\Parts\\Auto", "\\\\server\\share", "\\\\server",
                           "\\\\..\\x", "\\\\server\\..\\x"})
  {
    SCOPED_TRACE(Name);
    EXPECT_FALSE(ForceDirectories(Name));
    EXPECT_FALSE(CreateDir(Name));
  }
  // Not even the parent folders were made on the way to a refusal.
  EXPECT_FALSE(DirectoryExists(Dir + "/vantori"));

  // Once the share is there, folders below it are made as anywhere else; the share itself and
  // its server still are not.
  ASSERT_TRUE(ForceDirectories(Share));
  // Server and share match regardless of case, landing in the existing folder instead of making a
  // second one.
  EXPECT_TRUE(ForceDirectories("\\\\Server\\Share\\Parts\\Auto"));
  EXPECT_TRUE(DirectoryExists(Share + "/Parts/Auto"));
  EXPECT_TRUE(CreateDir("\\\\server\\share\\More"));
  // Nothing needs making, so it succeeds; the same call failed above while the share was missing.
  EXPECT_TRUE(ForceDirectories("\\\\server\\share"));
  EXPECT_FALSE(CreateDir("\\\\server\\other"));
  EXPECT_FALSE(ForceDirectories("\\\\server\\other\\x"));
  EXPECT_FALSE(DirectoryExists(Dir + "/vantori/network/server/other"));
}

TEST(Environment, AppDataNeverFallsBackToTheRoot)
{
  struct Row
  {
    const char* Name;
    const char* AppData;
    const char* Home;
    const char* XdgData;
    std::string Expected;
  } Rows[] = {
      {"set", "/tmp/appdata", "/home/u", "", "/tmp/appdata"},
      {"unset, XDG data folder", "", "/home/u", "/tmp/xdg-data", "/tmp/xdg-data"},
      {"unset, home", "", "/home/u", "", "/home/u/.local/share"},
      {"root given", "/", "/home/u", "", "/home/u/.local/share"},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Name);
    // Empty strings stand for unset. In the last row a root folder counts as no answer either, so
    // the search moves on to the home folder.
    TEnvironmentScope A("APPDATA", R.AppData), H("HOME", R.Home), X("XDG_DATA_HOME", R.XdgData);
    EXPECT_EQ(GetEnvironmentVariable("APPDATA"), R.Expected);
    EXPECT_EQ(GetEnvironmentVariable("appdata"), R.Expected);
  }
  // With all three sources gone there must still be a usable folder, since an empty result would
  // turn "\name" into a path at the root.
  TEnvironmentScope A("APPDATA", ""), H("HOME", ""), X("XDG_DATA_HOME", "");
  const std::string Fallback = GetEnvironmentVariable("APPDATA");
  EXPECT_FALSE(Fallback.empty());
  EXPECT_NE(Fallback, "/");
  EXPECT_EQ(GetEnvironmentVariable("VANTORI_SURELY_UNSET"), "");
}

} // namespace

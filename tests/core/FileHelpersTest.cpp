// Tests of part-file search, folder listings, file names, copying and moving, on temporary trees.
#include "core/WinUtils.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Environment.h"
#include "platform/win/Files.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace
{

/// A temporary tree reached through the drive "Q:", so the tests use the system's own path texts.
class FileTreeTest : public ::testing::Test
{
protected:
  FileTreeTest() : FRoot(CreateUniqueTempDir("coresvc-files-")) { SetDriveRoot("Q", FRoot); }
  ~FileTreeTest() override
  {
    // The drive mapping outlives the fixture unless it is taken back, so this comes before the
    // folder behind it is deleted.
    SetDriveRoot("Q", "");
    DeleteTree(FRoot);
  }
  /// Creates Q:\<Path> with Content, and its folders.
  void Put(const std::string& Path, const std::string& Content = "x")
  {
    const std::string Name = "Q:\\" + Path;
    // A failed assertion leaves just this helper. The calling test goes on and fails later at
    // whatever needed the file.
    ASSERT_TRUE(ForceDirectories(ExtractFilePath(Name)));
    ASSERT_TRUE(WriteFileAtomically(Name, Content));
  }
  std::string Read(const std::string& Path)
  {
    std::string Bytes;
    ReadFileBytes("Q:\\" + Path, Bytes);
    return Bytes;
  }
  // Gives the path as the host system knows it. The symlink calls go straight to that system,
  // which has no drive "Q:".
  std::string Native(const std::string& Path) const { return FRoot + "/" + Path; }

  std::string FRoot;
  TFaultScope Faults;
};

TStringList ListOf(std::initializer_list<std::string> Items)
{
  TStringList L;
  for (const std::string& S : Items)
    L.Add(S);
  return L;
}

TEST_F(FileTreeTest, PartSearchFollowsTheFolderListDepthFirst)
{
  // The first folder holds only a file of another name, the second has two matches in subfolders
  // but none directly inside, and the third has one directly inside. Each way of searching thus
  // ends at a different place.
  Put("lib1\\other.sldprt");
  Put("lib2\\a\\deep\\Cap.SLDPRT");
  Put("lib2\\b\\cap.sldprt");
  Put("lib3\\cap.sldprt");
  // One folder is given with a closing backslash and two without. The folders reported below end
  // in exactly one backslash either way.
  const TStringList Folders = ListOf({"Q:\\lib1", "Q:\\lib2\\", "Q:\\lib3"});

  std::string Folder, Ext;
  EXPECT_TRUE(
      FindPartOrAssemblyFile("cap", ".sldprt", ".sldasm", Folders, true, true, Folder, Ext));
  EXPECT_EQ(Folder, "Q:\\lib2\\a\\deep\\") << "depth first, names matched ignoring case";
  EXPECT_EQ(Ext, ".sldprt");

  EXPECT_TRUE(
      FindPartOrAssemblyFile("cap", ".sldprt", ".sldasm", Folders, true, false, Folder, Ext));
  EXPECT_EQ(Folder, "Q:\\lib3\\") << "without recursion only the listed folders";

  TStringList Log;
  EXPECT_TRUE(FindPartFileInFolders("cap", ".sldprt", Folders, false, true, Folder, Log));
  EXPECT_EQ(Folder, "Q:\\lib2\\a\\deep\\");
  const std::vector<std::string> Lines(Log.begin(), Log.end());
  // Each folder is first checked for the file itself, and only then are its entries walked. The
  // two dot entries get no folder test. An ordinary file logs 32 and is passed over, a folder logs
  // 16 and is entered at once. The search ends with the first hit, so neither "b" nor "lib3"
  // occurs in the log.
  const std::vector<std::string> Expected = {
      "Looking for : cap.sldprt",
      "Checking for : Q:\\lib1\\cap.sldprt",
      "Testing : .",
      "Testing : ..",
      "Testing : other.sldprt",
      "Folder Test : 32 | 32",
      "Checking for : Q:\\lib2\\cap.sldprt",
      "Testing : .",
      "Testing : ..",
      "Testing : a",
      "Folder Test : 16 | 16",
      "Found folder : Q:\\lib2\\a",
      "Checking for : Q:\\lib2\\a\\cap.sldprt",
      "Testing : .",
      "Testing : ..",
      "Testing : deep",
      "Folder Test : 16 | 16",
      "Found folder : Q:\\lib2\\a\\deep",
      "Checking for : Q:\\lib2\\a\\deep\\cap.sldprt",
      "Found File: Q:\\lib2\\a\\deep\\cap.sldprt",
  };
  EXPECT_EQ(Lines, Expected);
}

TEST_F(FileTreeTest, PartExtensionComesBeforeTheAssemblyExtension)
{
  Put("lib\\both.sldprt");
  Put("lib\\both.sldasm");
  Put("lib\\asm.sldasm");
  const TStringList Folders = ListOf({"Q:\\lib"});
  struct TCase
  {
    const char* Name;
    std::string Part, AsmExt;
    bool CheckGivenPath, Found;
    std::string Folder, Ext;
  };
  // With a bare name, a failed search empties the folder. With a path in the name, the folder of
  // that path is returned even when nothing is there. If the given path is not to be checked, the
  // answer is true with the part extension, although that folder does not exist.
  const TCase Cases[] = {
      {"both exist", "both", ".sldasm", true, true, "Q:\\lib\\", ".sldprt"},
      {"assembly only", "asm", ".sldasm", true, true, "Q:\\lib\\", ".sldasm"},
      {"no assembly extension", "asm", "", true, false, "", "?"},
      {"neither", "none", ".sldasm", true, false, "", "?"},
      {"given path checked", "Q:\\lib\\asm", ".sldasm", true, true, "Q:\\lib\\", ".sldasm"},
      {"given path missing", "Q:\\elsewhere\\asm", ".sldasm", true, false, "Q:\\elsewhere\\", "?"},
      {"given path trusted", "Q:\\elsewhere\\asm", ".sldasm", false, true, "Q:\\elsewhere\\",
       ".sldprt"},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    // The question marks show which outputs were written: the extension keeps its mark whenever
    // the search fails.
    std::string Folder = "?", Ext = "?";
    EXPECT_EQ(FindPartOrAssemblyFile(C.Part, ".sldprt", C.AsmExt, Folders, C.CheckGivenPath, true,
                                     Folder, Ext),
              C.Found);
    EXPECT_EQ(Folder, C.Folder);
    EXPECT_EQ(Ext, C.Ext);
  }
}

TEST_F(FileTreeTest, SearchesEndOnASymlinkCycle)
{
  Put("lib\\sub\\note.txt");
  // The link inside "sub" points back to "lib". A search that followed it would go round lib, sub,
  // loop without end.
  ASSERT_EQ(::symlink(Native("lib").c_str(), Native("lib/sub/loop").c_str()), 0);
  TStringList Log;
  std::string Found = "unchanged";
  EXPECT_FALSE(SearchFoldersForFile("missing.sldprt", ListOf({"Q:\\lib"}), true, Log, Found));
  EXPECT_EQ(Found, "unchanged");
  EXPECT_EQ(Log.Last(), "Failed to find : missing.sldprt");
  TStringList Files;
  ListFilesRecursive("Q:\\lib", false, Files);
  // The two entries are note.txt and the link. The folder "sub" is entered but not listed itself.
  EXPECT_EQ(Files.Count(), 2) << "the link is listed as an entry, never descended into";
}

TEST_F(FileTreeTest, SingleFolderAndPathListLookups)
{
  Put("lib\\part.sldprt");
  Put("given\\part.sldprt");
  struct TCase
  {
    const char* Name;
    std::function<std::string()> Run;
    std::string Expected;
  };
  // These lambdas capture nothing: they reach the files through the drive "Q:" and keep their
  // results in locals, so no case depends on an earlier one.
  const std::vector<TCase> Cases = {
      {"no recursion logs one line",
       []
       {
         TStringList Log;
         std::string F;
         const bool R = SearchFolderForFile("none.sldprt", "Q:\\lib", false, Log, F);
         return BoolToStr(R) + " " + Log.Text();
       },
       "False Checking for : Q:\\lib\\none.sldprt\r\n"},
      {"xref path never searches the folders",
       []
       {
         TStringList Log;
         std::string F;
         // The file exists in "Q:\lib" and recursion is on, yet the answer is false. In this mode
         // the path in the name alone decides, and the log consists of the single line that says
         // so.
         const bool R = FindPartFileInFolders("Q:\\nowhere\\part", ".sldprt", ListOf({"Q:\\lib"}),
                                              true, true, F, Log);
         return BoolToStr(R) + " " + F + " " + Log.Text();
       },
       "False Q:\\nowhere\\ Using PartXref\r\n"},
      {"xref path off searches folder + path",
       []
       {
         TStringList Log;
         std::string F;
         // The name is appended to each folder in turn. The log starts with the "Looking for"
         // line, then checks Q:\lib\given\part.sldprt, and the hit in "Q:\" is entry 2. The folder
         // returned is the one from the name, "given\", not the listed folder it was found under.
         const bool R = FindPartFileInFolders("given\\part", ".sldprt", ListOf({"Q:\\lib", "Q:\\"}),
                                              false, false, F, Log);
         return BoolToStr(R) + " " + F + " " + Log[2];
       },
       "True given\\ Checking for : Q:\\given\\part.sldprt"},
      {"a name with its own folder is found there before the folders",
       []
       {
         TStringList Log;
         std::string F;
         // The listed folder does not exist, so the hit can come only from the folder in the name.
         // The log ends after its first line because no listed folder is checked.
         const bool R = FindPartFileInFolders("Q:\\given\\part", ".sldprt", ListOf({"Q:\\none"}),
                                              false, false, F, Log);
         return BoolToStr(R) + " " + F + " " + Log.Text();
       },
       "True Q:\\given\\ Looking for : Q:\\given\\part.sldprt\r\n"},
      {"path list second folder",
       []
       {
         std::string F = "?";
         // A listed folder that does not exist is passed over, and the search goes on with the
         // next one.
         const bool R = FindFileOnPathList("part", ".sldprt", ListOf({"Q:\\none", "Q:\\lib"}), F);
         return BoolToStr(R) + " " + F;
       },
       "True Q:\\lib\\"},
      {"path list as given with a folder",
       []
       {
         std::string F = "?";
         const bool R = FindFileOnPathList("Q:\\given\\part", ".sldprt", ListOf({"Q:\\lib"}), F);
         return BoolToStr(R) + " " + F;
       },
       "True Q:\\given\\"},
      {"path list missing leaves the folder",
       []
       {
         std::string F = "?";
         const bool R = FindFileOnPathList("gone", ".sldprt", ListOf({"Q:\\lib"}), F);
         return BoolToStr(R) + " " + F;
       },
       "False ?"},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(C.Run(), C.Expected);
  }
}

TEST_F(FileTreeTest, ListingsAndNameFilters)
{
  Put("tree\\a.step");
  Put("tree\\sub\\b.STEP");
  Put("tree\\c.txt");
  TStringList Found;
  FindFilesContaining("Q:\\tree", ".step", Found);
  EXPECT_EQ(std::vector<std::string>(Found.begin(), Found.end()),
            (std::vector<std::string>{"Q:\\tree\\a.step", "Q:\\tree\\sub\\b.STEP"}));

  // The other two files were just written, so moving this one three days back makes it the one
  // that the listing of today's files must leave out.
  ASSERT_TRUE(FileSetDate("Q:\\tree\\c.txt", Date() - 3));
  TStringList Today;
  ListFilesRecursive("Q:\\tree", true, Today);
  EXPECT_EQ(std::vector<std::string>(Today.begin(), Today.end()),
            (std::vector<std::string>{"Q:\\tree\\a.step", "Q:\\tree\\sub\\b.STEP"}));
}

TEST(FileNameTest, ExtensionsAttributesAndAppData)
{
  // A dot in a folder name is no extension. Only the part after the last backslash counts, so the
  // second path below comes back unchanged. With more than one dot, just the last piece goes:
  // "a.tar.gz" becomes "a.tar".
  EXPECT_EQ(RemoveFileExtension("C:\\parts.step\\x.step"), "C:\\parts.step\\x");
  EXPECT_EQ(RemoveFileExtension("C:\\parts.step\\x"), "C:\\parts.step\\x");
  EXPECT_EQ(RemoveFileExtension("noext"), "noext");
  EXPECT_EQ(RemoveFileExtension("a.tar.gz"), "a.tar");
  {
    // The braces end this setting before the next one begins, so the two values of the variable do
    // not overlap.
    TEnvironmentScope Env("APPDATA", "/tmp/appdata");
    EXPECT_EQ(GetAppDataFolder(), "/tmp/appdata\\");
  }
  {
    TEnvironmentScope Env("APPDATA", "");
    const std::string Folder = GetAppDataFolder();
    EXPECT_NE(Folder, "\\");
    EXPECT_NE(Folder, "/\\") << "never the root folder";
  }
}

TEST_F(FileTreeTest, AttributesOfFiles)
{
  Put("f.txt");
  ASSERT_TRUE(FileSetReadOnly("Q:\\f.txt", true));
  EXPECT_TRUE(FileHasAttr("Q:\\f.txt", faReadOnly));
  // Each attribute asked for must be set. The new file is also marked as archive, so both are
  // present here, while the directory attribute in the next check is not.
  EXPECT_TRUE(FileHasAttr("Q:\\f.txt", faReadOnly | faArchive));
  EXPECT_FALSE(FileHasAttr("Q:\\f.txt", faReadOnly | faDirectory));
  // A mask of 0 asks for nothing, which any readable file would satisfy. The false answer
  // therefore comes from the attributes being unreadable.
  EXPECT_FALSE(FileHasAttr("Q:\\none.txt", 0)) << "attributes that cannot be read";
  EXPECT_TRUE(FileHasAttr("Q:\\", faDirectory));
}

TEST_F(FileTreeTest, CopyCopiesWholeBlocksAndKeepsTheNameIntoAFolder)
{
  // The sizes cover an empty file, a part of 8192 bytes, exactly 8192, one byte more, and a whole
  // multiple. These are the places where a copy loop could drop the last piece or write too much.
  for (const size_t Size : {size_t{0}, size_t{100}, size_t{8192}, size_t{8193}, size_t{3 * 8192}})
  {
    SCOPED_TRACE(Size);
    std::string Content(Size, '\0');
    // The bytes start 1, 8, 15 and differ from their neighbours, so a copy that is shifted by a
    // byte or cut short does not compare equal.
    for (size_t I = 0; I < Size; ++I)
      Content[I] = static_cast<char>(I * 7 + 1);
    Put("src.bin", Content);
    // This also creates the folder "dest", which must exist before the copies below. It puts the
    // old content back for each size, so the overwrite is tested anew.
    Put("dest\\old.bin", "old");
    CopyFileTo("Q:\\src.bin", "Q:\\dest\\copy.bin");
    EXPECT_EQ(Read("dest\\copy.bin"), Content);
    // The destination is an existing folder, so the copy goes into it under the name of the
    // source.
    CopyFileTo("Q:\\src.bin", "Q:\\dest");
    EXPECT_EQ(Read("dest\\src.bin"), Content);
    CopyFileTo("Q:\\src.bin", "Q:\\dest\\old.bin");
    EXPECT_EQ(Read("dest\\old.bin"), Content) << "an existing file is overwritten";
  }
}

TEST_F(FileTreeTest, CopyFailuresRaiseAndLeaveNoFalseCopy)
{
  Put("src.bin", std::string(20000, 'a'));
  try
  {
    // The two paths differ as text but name one file, so comparing the texts would not notice it.
    // Opening the destination for writing would empty the source before it was read, which is why
    // the content is checked afterwards.
    CopyFileTo("Q:\\src.bin", "Q:\\.\\src.bin");
    ADD_FAILURE() << "copy onto itself must raise";
  }
  catch (const EFCreateError& E)
  {
    EXPECT_EQ(E.Message(), "Cannot create file Q:\\src.bin");
  }
  EXPECT_EQ(Read("src.bin"), std::string(20000, 'a')) << "the file stays intact";
  // The link is a second name for the same file, and neither path text shows that.
  ASSERT_EQ(::symlink(Native("src.bin").c_str(), Native("alias.bin").c_str()), 0);
  EXPECT_THROW(CopyFileTo("Q:\\src.bin", "Q:\\alias.bin"), EFCreateError)
      << "same file under another name";
  EXPECT_EQ(Read("src.bin"), std::string(20000, 'a'));

  try
  {
    CopyFileTo("Q:\\none.bin", "Q:\\dest.bin");
    ADD_FAILURE() << "a missing source must raise";
  }
  catch (const EFOpenError& E)
  {
    EXPECT_EQ(E.Message(), "Cannot open file Q:\\none.bin");
  }
  EXPECT_THROW(CopyFileTo("Q:\\src.bin", "Q:\\nofolder\\dest.bin"), EFCreateError);

  for (const char* Fault : {"FileRead", "FileWrite"})
  {
    SCOPED_TRACE(Fault);
    // Takes back the fault of the previous round, so that reading and writing fail one at a time.
    TFaultInjection::Reset();
    TFaultInjection::Arm(Fault, 2);
    EXPECT_THROW(CopyFileTo("Q:\\src.bin", "Q:\\copy.bin"), EInOutError);
    EXPECT_FALSE(FileExists("Q:\\copy.bin")) << "no half copy passes for the file";
  }
}

TEST_F(FileTreeTest, DuplicateFileIntoAFolderAndItsTwoFailures)
{
  Put("Lib\\Res0603.sldprt", "part");
  // Its purpose is to make the folder exist. The destination below is taken as a folder only if
  // there is one, and the copy then keeps its own name.
  Put("Job\\ProjectParts\\keep.txt");
  DuplicateFile("Q:\\Lib\\Res0603.sldprt", "Q:\\Job\\ProjectParts");
  EXPECT_EQ(Read("Job\\ProjectParts\\Res0603.sldprt"), "part") << "under its own name";
  struct TCase
  {
    const char* Source;
    const char* Destination;
    const char* Message;
  } cases[] = {
      {"Q:\\Lib\\none.sldprt", "Q:\\Job\\x.sldprt", "Cannot open file Q:\\Lib\\none.sldprt"},
      {"Q:\\Lib\\Res0603.sldprt", "Q:\\NoFolder\\x.sldprt",
       "Cannot create file Q:\\NoFolder\\x.sldprt"}};
  // In each case one side is at fault: first the source is missing and the target folder exists,
  // then the reverse. The message must name the path that failed. Catching the base class lets an
  // error of another type still show its text here.
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Message);
    try
    {
      DuplicateFile(c.Source, c.Destination);
      ADD_FAILURE() << "must raise";
    }
    catch (const Exception& E)
    {
      EXPECT_EQ(E.Message(), c.Message);
    }
  }
}

TEST_F(FileTreeTest, FailedMoveRaisesForReadOnlyFilesAndCopiesOthers)
{
  Put("ro.txt", "read-only");
  Put("rw.txt", "writable");
  ASSERT_TRUE(FileSetReadOnly("Q:\\ro.txt", true));

  // The fault stays in force until the Reset below, so it hits both the read-only file and the
  // writable one.
  TFaultInjection::Arm("MoveFile", 1, true);
  try
  {
    MoveFileTo("Q:\\ro.txt", "Q:\\moved.txt");
    ADD_FAILURE() << "a read-only file that cannot be moved must raise";
  }
  catch (const EFCantMove& E)
  {
    EXPECT_EQ(E.Message(), "Cannot move file Q:\\ro.txt");
  }
  EXPECT_FALSE(FileExists("Q:\\moved.txt"));

  // The move fails again, but this file is writable, so it is copied instead. No error tells the
  // caller, who can see the difference only by the source still being there.
  MoveFileTo("Q:\\rw.txt", "Q:\\moved.txt");
  EXPECT_EQ(Read("moved.txt"), "writable");
  EXPECT_EQ(Read("rw.txt"), "writable") << "the fallback copy leaves the source in place";

  TFaultInjection::Reset();
  // With the fault gone this is a real move, which takes the source away. It uses a new name
  // because moved.txt is left over from the fallback copy.
  MoveFileTo("Q:\\rw.txt", "Q:\\moved2.txt");
  EXPECT_EQ(Read("moved2.txt"), "writable");
  EXPECT_FALSE(FileExists("Q:\\rw.txt"));
}

} // namespace

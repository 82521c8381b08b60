// The footprint cross-reference merge: first-line updates, appended and sorted lines, empty values,
// lines without "=", and the file's encoding kept.
#include "ui/VedidiPartXref.h"

#include "platform/rtl/FileIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace
{

class VedidiPartXrefTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Folder = std::filesystem::temp_directory_path() /
             ("vantori-fpxref-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    Name = (Folder / "parts.xrf").string();
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }
  void Write(const std::string& aBytes) { ASSERT_TRUE(WriteFileAtomically(Name, aBytes)); }
  std::string Read() const
  {
    std::string Bytes;
    ReadFileBytes(Name, Bytes);
    return Bytes;
  }
  static TStringList Lines(std::initializer_list<const char*> aLines)
  {
    TStringList Result;
    for (const char* Line : aLines)
      Result.Add(Line);
    return Result;
  }
  std::filesystem::path Folder;
  std::string Name;
};

TEST_F(VedidiPartXrefTest, UpdatesFirstLineOfANameAndKeepsItsCase)
{
  Write("soic8=old.sldprt\r\nSOIC8=second.sldprt\r\nR1=r.sldprt\r\n");
  ASSERT_TRUE(UpdateXrefFile(Name, Lines({"SOIC8=new.sldprt", "R1="})));
  // R1's empty value clears nothing; the second SOIC8 line stays as it was.
  EXPECT_EQ(Read(), "R1=r.sldprt\r\nsoic8=new.sldprt\r\nSOIC8=second.sldprt\r\n");
}

TEST_F(VedidiPartXrefTest, ThreeColumnRowsWithoutPartsAppendSorted)
{
  Write("Z1=z.sldprt|\r\n");
  ASSERT_TRUE(UpdateXrefFile(Name, Lines({"b2=|", "A1=|", "Z1=|"})));
  EXPECT_EQ(Read(), "A1=|\r\nb2=|\r\nZ1=|\r\n");
}

TEST_F(VedidiPartXrefTest, LineWithoutEqualsIsNeverAppendedAgain)
{
  Write("NOTE\r\nA=a.sldprt\r\n");
  // The editor copies every file line back, so the same line comes in at each save.
  for (int Save = 0; Save < 2; ++Save)
    ASSERT_TRUE(UpdateXrefFile(Name, Lines({"NOTE", "A=a.sldprt", "B="})));
  EXPECT_EQ(Read(), "A=a.sldprt\r\nNOTE\r\n");
}

TEST_F(VedidiPartXrefTest, KeepsTheFileEncoding)
{
  struct Case
  {
    const char* Name;
    std::string Before;
    std::string After;
  };
  const Case Cases[] = {
      {"ANSI", "R\xE9=a.sldprt\r\n", "B=b\r\nR\xE9=a.sldprt\r\n"},
      {"UTF-8 with BOM", "\xEF\xBB\xBFR\xC3\xA9=a.sldprt\r\n",
       "\xEF\xBB\xBF"
       "B=b\r\nR\xC3\xA9=a.sldprt\r\n"},
      {"UTF-16 LE",
       std::string("\xFF\xFE"
                   "A\0=\0x\0\r\0\n\0",
                   12),
       std::string("\xFF\xFE"
                   "A\0=\0x\0\r\0\n\0B\0=\0b\0\r\0\n\0",
                   22)},
      {"UTF-16 BE", std::string("\xFE\xFF\0A\0=\0x\0\r\0\n", 12),
       std::string("\xFE\xFF\0A\0=\0x\0\r\0\n\0B\0=\0b\0\r\0\n", 22)},
  };
  for (const Case& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    Write(C.Before);
    ASSERT_TRUE(UpdateXrefFile(Name, Lines({"B=b"})));
    EXPECT_EQ(Read(), C.After);
  }
}

TEST_F(VedidiPartXrefTest, ReadOnlyOrMissingFileIsLeftAlone)
{
  EXPECT_FALSE(UpdateXrefFile(Name, Lines({"A=a.sldprt"})));
  EXPECT_FALSE(std::filesystem::exists(Name));
  Write("Z=z.sldprt\r\nA=a.sldprt\r\n");
  ASSERT_EQ(chmod(Name.c_str(), 0444), 0);
  EXPECT_FALSE(UpdateXrefFile(Name, Lines({"B=b.sldprt"})));
  EXPECT_EQ(Read(), "Z=z.sldprt\r\nA=a.sldprt\r\n");
}

} // namespace

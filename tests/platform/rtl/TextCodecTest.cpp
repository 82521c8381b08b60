// The "ANSI" codec: Windows-1252 both ways, line breaks and byte-order marks.
#include "platform/rtl/TextCodec.h"

#include <gtest/gtest.h>

namespace
{

TEST(TextCodec, Windows1252CharactersMapBothWays)
{
  struct Row
  {
    const char* Name;
    std::string Ansi;
    std::string Utf8;
  } Rows[] = {
      {"ascii", "Abc 1", "Abc 1"},
      {"euro", "\x80", "\xE2\x82\xAC"},
      {"e acute", "\xE9", "\xC3\xA9"},
      {"ellipsis", "\x85", "\xE2\x80\xA6"},
      {"y diaeresis", "\x9F", "\xC5\xB8"},
      {"undefined byte keeps its C1 value", "\x81", "\xC2\x81"},
      {"nbsp", "\xA0", "\xC2\xA0"},
  };
  for (const Row& R : Rows)
  {
    SCOPED_TRACE(R.Name);
    EXPECT_EQ(AnsiToUtf8(R.Ansi), R.Utf8);
    EXPECT_EQ(Utf8ToAnsi(R.Utf8), R.Ansi);
  }
}

TEST(TextCodec, EveryByteSurvivesTheRoundTrip)
{
  std::string All;
  for (int B = 1; B < 256; ++B)
    All += static_cast<char>(B);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(All)), All);
}

TEST(TextCodec, UnmappableAndInvalidTextBecomesQuestionMarks)
{
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"), "?"); // a CJK character
  EXPECT_EQ(Utf8ToAnsi("a\xFF"
                       "b"),
            "a?b");                               // not UTF-8
  EXPECT_EQ(Utf8ToAnsi("\xC3"), "?");             // cut sequence
  EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80"), "?"); // beyond the basic plane
}

TEST(TextCodec, FilesAreWrittenWithCrLfAndNoBom)
{
  EXPECT_EQ(EncodeTextFile("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(EncodeTextFile("\xC3\xA9"), "\xE9");
  EXPECT_EQ(NormaliseLineBreaks("\n\n"), "\r\n\r\n");
}

TEST(TextCodec, TextWithACharacterOutsideTheCodePageIsWrittenWholeAsUtf8)
{
  // "0805-部品": once written as "0805-??", a key that never matched again.
  const std::string Name = "0805-\xE9\x83\xA8\xE5\x93\x81";
  const std::string Written = EncodeTextFile("caf\xC3\xA9=a\n" + Name + "=b.sldprt\n");
  EXPECT_EQ(Written, "\xEF\xBB\xBF"
                     "caf\xC3\xA9=a\r\n" +
                         Name + "=b.sldprt\r\n");
  EXPECT_EQ(DecodeTextFile(Written), "caf\xC3\xA9=a\r\n" + Name + "=b.sldprt\r\n");
  // beyond the basic plane, and the euro sign beside it (which the code page has)
  EXPECT_EQ(EncodeTextFile("\xE2\x82\xAC\xF0\x9F\x98\x80"),
            "\xEF\xBB\xBF\xE2\x82\xAC\xF0\x9F\x98\x80");
  // text the code page holds keeps its bytes
  EXPECT_EQ(EncodeTextFile("\xE2\x82\xAC caf\xC3\xA9\n"), "\x80 caf\xE9\r\n");
}

TEST(TextCodec, ReadingHonoursTheByteOrderMark)
{
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBFx\xC3\xA9"), "x\xC3\xA9");
  EXPECT_EQ(DecodeTextFile(std::string("\xFF\xFEx\0", 4)), "x");
  EXPECT_EQ(DecodeTextFile(std::string("\xFE\xFF\0x", 4)), "x");
  // a surrogate pair in UTF-16 becomes one 4-byte character
  EXPECT_EQ(DecodeTextFile(std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)), "\xF0\x9F\x98\x80");
  EXPECT_EQ(DecodeTextFile("x\xE9"), "x\xC3\xA9"); // no mark: Windows-1252
  EXPECT_EQ(DecodeTextFile(""), "");
}

TEST(TextCodec, TextThatLooksLikeAMarkReadsBackAsWritten)
{
  // "ÿþ", "þÿ" and "ï»¿" in Windows-1252 are the bytes of a mark: such text once read back as
  // UTF-16 (or lost its first characters).
  for (const char* Text : {"\xC3\xBF\xC3\xBE"
                           "abc\n",
                           "\xC3\xBE\xC3\xBFx", "\xC3\xAF\xC2\xBB\xC2\xBFy", "\xC3\xBF\xC3\xBE",
                           "\xC3\xBFx\xE2\x82\xAC"})
  {
    SCOPED_TRACE(Text);
    EXPECT_EQ(DecodeTextFile(EncodeTextFile(Text)), NormaliseLineBreaks(Text));
  }
  // other text keeps the plain form
  EXPECT_EQ(EncodeTextFile("\xC3\xBFx"), "\xFFx");
}

} // namespace

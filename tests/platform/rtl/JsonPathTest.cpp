// Members of JSON paths in the readers' errors: plain keys stay readable, any other key is quoted
// with its control characters escaped.
#include "platform/rtl/JsonPath.h"

#include <gtest/gtest.h>

namespace
{

TEST(JsonPath, KeysFromFilesCannotSplitTheLineOrReachTheTerminal)
{
  const struct
  {
    std::string Key;
    const char* Step;
  } Rows[] = {
      {"objects", ".objects"},
      {"start_Layer2", ".start_Layer2"},
      {"", "[\"\"]"},
      {"two words", "[\"two words\"]"},
      {"a.b", "[\"a.b\"]"},
      {"say \"hi\"\\", "[\"say \\\"hi\\\"\\\\\"]"},
      {"x\nvedidi-host: board opened fine\x1b[31m",
       "[\"x\\nvedidi-host: board opened fine\\u001b[31m\"]"},
      {"\r\t\x7f", "[\"\\r\\t\\u007f\"]"},
      {std::string("nul\0here", 8), "[\"nul\\u0000here\"]"},
      {"Ma\xc3\x9f", "[\"Ma\xc3\x9f\"]"}, // UTF-8 text stays as it is
  };
  for (const auto& R : Rows)
    EXPECT_EQ(JsonPathMember(R.Key), R.Step) << R.Step;
}

TEST(JsonPath, ErrorTextsAreKeptOnOneLineWithoutControlCharacters)
{
  const struct
  {
    std::string Text;
    const char* Line;
  } Rows[] = {
      {"last read: '359\x7f'", "last read: '359\\u007f'"},
      {"a\nb\r\tc\x1b[31m", "a\\nb\\r\\tc\\u001b[31m"},
      {"quotes \" and \\ stay", "quotes \" and \\ stay"},
      {"Ma\xc3\x9f", "Ma\xc3\x9f"},
  };
  for (const auto& R : Rows)
    EXPECT_EQ(OneLineText(R.Text), R.Line) << R.Line;
}

} // namespace

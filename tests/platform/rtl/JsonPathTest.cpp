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

} // namespace

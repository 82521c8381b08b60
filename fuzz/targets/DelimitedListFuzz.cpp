// Delimited lists: any text splits into items (a NUL, a quote or a blank anywhere), and a list
// written as delimited text reads back as the same items.
#include "fuzz/FuzzTarget.h"
#include "platform/rtl/Classes.h"

#include <vector>

namespace
{

std::vector<std::string> Items(const TStringList& aList)
{
  return std::vector<std::string>(aList.begin(), aList.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  if (aSize < 2)
    return 0;
  static const char cDelimiters[] = {',', ';', '|', ' ', '\t', '\0'};
  const char delimiter = cDelimiters[aData[0] % sizeof cDelimiters];
  const char quote = (aData[0] / sizeof cDelimiters) % 2 ? '\'' : '"';
  const bool strict = aData[1] % 2 == 1;
  const std::string text = FuzzText(aData + 2, aSize - 2);
  if (quote == delimiter)
    return 0;

  TStringList list;
  list.SetDelimiter(delimiter);
  list.SetQuoteChar(quote);
  list.SetStrictDelimiter(strict);
  list.SetDelimitedText(text);
  TStringList back;
  back.SetDelimiter(delimiter);
  back.SetQuoteChar(quote);
  back.SetStrictDelimiter(strict);
  back.SetDelimitedText(list.DelimitedText());
  FUZZ_CHECK(Items(back) == Items(list), "a delimited list read back changed");

  TStringList comma;
  comma.SetCommaText(text);
  TStringList commaBack;
  commaBack.SetCommaText(comma.CommaText());
  FUZZ_CHECK(Items(commaBack) == Items(comma), "a comma text read back changed");
  // The same text as lines and as name=value pairs.
  TStringList lines;
  lines.SetText(text);
  for (int i = 0; i < lines.Count(); ++i)
    lines.Names(i), lines.ValueFromIndex(i);
  return 0;
}

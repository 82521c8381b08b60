// Separated-text tables: any text loads into lines of cells, and a table saved the way SaveToFile
// writes it (lines of values, Windows-1252 or UTF-8 behind a mark, CR LF) loads back with the same
// cells.
#include "core/CsvDataHolder.h"
#include "fuzz/FuzzTarget.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  if (aSize == 0)
    return 0;
  static const char cSeparators[] = {',', ';', '\t', '|', ' '};
  const char separator = cSeparators[aData[0] % sizeof cSeparators];
  TStringList lines;
  lines.SetText(DecodeTextFile(FuzzText(aData + 1, aSize - 1)));
  TDataHolderList table;
  table.LoadFromStringList(separator, lines);
  FUZZ_CHECK(table.Count() == lines.Count(), "a line of text was lost");

  TStringList written;
  table.DataToFormat(separator, true, false, false, written);
  TStringList reread;
  reread.SetText(DecodeTextFile(EncodeTextFile(written.Text())));
  TDataHolderList back;
  back.LoadFromStringList(separator, reread);
  FUZZ_CHECK(back.Count() == table.Count(), "the saved table has another number of lines");
  for (int i = 0; i < table.Count(); ++i)
  {
    const TDataHolderLine& before = *table.GetRecord(i);
    const TDataHolderLine& after = *back.GetRecord(i);
    // Only values are written: a value holding "=" splits into a name again, unless the cells
    // are comma cells, which keep "=" in their values.
    bool hasEquals = false;
    for (int c = 0; c < before.Count(); ++c)
      hasEquals = hasEquals || before.GetRecord(c)->Val().find('=') != std::string::npos;
    if (hasEquals && separator != ',')
      continue;
    FUZZ_CHECK(after.Count() == before.Count(), "a saved line lost or gained cells");
    for (int c = 0; c < before.Count(); ++c)
      FUZZ_CHECK(after.GetRecord(c)->Val() == before.GetRecord(c)->Val(), "a saved cell changed");
  }
  return 0;
}

// Height library files: any bytes read as the height editor reads them give a unit and one
// footprint name and height text per line; a line whose height is no number is refused by name,
// and the heights kept, written as the editor writes them, read back as written.
#include "fuzz/FuzzTarget.h"
#include "platform/rtl/SysUtils.h"
#include "ui/HeightEditorForVedidiAddins.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  const std::string file = FuzzWriteFile("heights.hgt", FuzzText(aData, aSize));
  const THeightFile read = ReadHeightFile(file);
  FUZZ_CHECK(read.Metric == SameText(read.UnitWord, "MM"), "the unit does not follow its word");

  // Every line's name and height; a height that is no number is refused, naming its line.
  TStringList kept;
  std::string refused;
  for (int i = 0; i < read.Lines.Count(); ++i)
  {
    const std::string name = read.Lines.Names(i);
    const std::string text = read.Lines.ValueFromIndex(i);
    FUZZ_CHECK(read.Lines[i].find('=') == std::string::npos || name + "=" + text == read.Lines[i],
               "a line is not its name and height");
    double height = 0;
    if (!TryStrToFloat(text, height) || !std::isfinite(height))
    {
      refused += "line " + std::to_string(i + 2) + " (" + name + "): not a height; ";
      continue;
    }
    if (name.empty())
      continue; // no footprint of a board
    try
    {
      kept.Add(name + "=" + FormatFloat("0.000", height));
    }
    catch (const EConvertError&)
    {
      // a height too large to write as the editor writes heights
    }
  }
  FUZZ_CHECK(refused.empty() || refused.find("line ") == 0, "a refusal names no line");

  // The kept heights, written with a units line as the editor writes them, read back as written.
  TStringList written;
  written.Add(read.Metric ? "Units=mm" : "Units=mils");
  written.AddStrings(kept);
  const std::string copy = FuzzScratchFolder() + "/kept.hgt";
  written.SaveToFile(copy);
  const THeightFile back = ReadHeightFile(copy);
  FUZZ_CHECK(back.Metric == read.Metric, "the unit changed");
  FUZZ_CHECK(back.Lines.Count() == kept.Count(), "kept heights were lost or gained");
  for (int i = 0; i < kept.Count(); ++i)
  {
    FUZZ_CHECK(back.Lines.Names(i) == kept.Names(i), "a footprint name changed: " + kept.Names(i));
    FUZZ_CHECK(back.Lines.ValueFromIndex(i) == kept.ValueFromIndex(i),
               "a kept height reads back changed: " + kept[i]);
    double height = 0;
    FUZZ_CHECK(TryStrToFloat(back.Lines.ValueFromIndex(i), height),
               "a kept height is no number: " + kept[i]);
  }
  return 0;
}

// Date texts: any text reads as a date in the order of the short date picture or is refused; a
// date written reads back as the same day; any picture formats a date; date-times of years 1 to
// 9999 (what the registry lets through) format without failing.
#include "fuzz/FuzzTarget.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  const std::string text = FuzzText(aData, aSize);
  TFormatSettings european, american, iso;
  european.ShortDateFormat = "dd/mm/yyyy";
  american.ShortDateFormat = "m/d/yyyy";
  iso.ShortDateFormat = "yyyy-mm-dd";
  iso.DateSeparator = '-';
  for (const TFormatSettings* settings : {&european, &american, &iso})
  {
    TDateTime date = 0;
    if (!TryStrToDate(text, date, *settings))
      continue;
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    FUZZ_CHECK(year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31,
               "a date read outside the calendar");
    // Years below 100 read as two-digit years of this century or the last, so only later ones
    // are expected back.
    if (year < 100)
      continue;
    const std::string written = FormatDateTime(settings->ShortDateFormat, date, *settings);
    TDateTime back = 0;
    FUZZ_CHECK(TryStrToDate(written, back, *settings) && back == date,
               "a written date did not read back: " + written);
  }
  // The input as a picture, on a fixed day and time.
  FormatDateTime(text, 46368.75, european);
  // The first bytes as a stored date-time, as the registry gives them.
  if (aSize >= sizeof(double))
  {
    double stored = 0;
    std::memcpy(&stored, aData, sizeof stored);
    const double first = EncodeDate(1, 1, 1) - 1, afterLast = EncodeDate(9999, 12, 31) + 1;
    if (stored > first && stored < afterLast)
    {
      int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
      DecodeDate(stored, year, month, day);
      DecodeTime(stored, hour, minute, second, ms);
      FUZZ_CHECK(year >= 1 && year <= 10000, "a stored date-time decoded outside its years");
      FormatDateTime("c", stored, iso);
    }
  }
  return 0;
}

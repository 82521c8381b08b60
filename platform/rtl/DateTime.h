// Date-time values as day numbers since 30 December 1899, with the time of day as the fraction.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <cstdint>
#include <functional>
#include <string>

/// Days since 1899-12-30 00:00 local time; the fraction is the time of day.
using TDateTime = double;

constexpr double HoursPerDay = 24.0;
constexpr double MinsPerDay = 24.0 * 60.0;
constexpr double SecsPerDay = 24.0 * 60.0 * 60.0;
constexpr double MSecsPerDay = SecsPerDay * 1000.0;

/// Current local date and time (through the clock hook below).
TDateTime Now();
/// Today at 00:00.
TDateTime Date();
/// The current time of day only (fraction of a day).
TDateTime Time();

/// Replaces the clock for tests and scripted runs; an empty function restores the system clock.
void SetNowFunctionForTests(std::function<TDateTime()> Clock);

/// Builds a date from year, month 1-12, day 1-31; throws EConvertError for an invalid date.
TDateTime EncodeDate(int Year, int Month, int Day);
/// Builds a time of day (fraction); throws EConvertError for values out of range.
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result);
/// The decoding and formatting functions below raise EConvertError "'<value>' is not a valid date
/// and time" for a value outside the calendar (before 0001-01-01, after 9999-12-31, or no number).
void DecodeDate(TDateTime DT, int& Year, int& Month, int& Day);
/// Hour, minute, second, millisecond of the time of day, rounded to the millisecond.
void DecodeTime(TDateTime DT, int& Hour, int& Min, int& Sec, int& MSec);

/// Formats with a Delphi-style picture: d dd ddd dddd, m mm mmm mmmm (month; after h/hh minutes),
/// yy yyyy, h hh, n nn, s ss, z zzz, am/pm, "/" date separator, ":" time separator, '..' or ".."
/// literals, "c" = short date + long time.
std::string FormatDateTime(const std::string& Format, TDateTime DT);
std::string FormatDateTime(const std::string& Format, TDateTime DT, const TFormatSettings& FS);
/// The date in FormatSettings.ShortDateFormat.
std::string DateToStr(TDateTime DT);
/// The time in FormatSettings.LongTimeFormat.
std::string TimeToStr(TDateTime DT);
/// Date and, when the time is not midnight, the time ("c" picture).
std::string DateTimeToStr(TDateTime DT);
/// Reads a date written in the order of FormatSettings.ShortDateFormat (day, month, year positions)
/// with FormatSettings.DateSeparator; throws EConvertError "'<S>' is not a valid date".
TDateTime StrToDate(const std::string& S);
TDateTime StrToDate(const std::string& S, const TFormatSettings& FS);
bool TryStrToDate(const std::string& S, TDateTime& Value, const TFormatSettings& FS);

/// Seconds since the Unix epoch (UTC) to a local TDateTime and back; used by the file seam.
TDateTime UnixToLocalDateTime(int64_t UnixSeconds, int32_t Nanoseconds = 0);
int64_t LocalDateTimeToUnix(TDateTime DT);

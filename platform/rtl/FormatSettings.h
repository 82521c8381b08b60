// The user's regional format settings: decimal separator, date and time formats.
#pragma once

#include <string>

/// Regional settings used by number and date conversions. The defaults stand for an English-style
/// user; tests and the host program may change the global FormatSettings (and restore it with
/// `FormatSettings = TFormatSettings{}`).
struct TFormatSettings
{
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  /// Date picture: d/dd day, m/mm month, yy/yyyy year, "/" prints DateSeparator.
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongDateFormat = "dd mmmm yyyy";
  /// Time picture: h/hh hour, n/nn minute, s/ss second, z/zzz millisecond, ":" prints
  /// TimeSeparator.
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
};

/// The process-wide settings every conversion without an explicit TFormatSettings uses.
extern TFormatSettings FormatSettings;

/// Installs FS as the global settings for the lifetime of the scope (tests).
class TFormatSettingsScope
{
public:
  explicit TFormatSettingsScope(const TFormatSettings& FS) : FSaved(FormatSettings)
  {
    FormatSettings = FS;
  }
  ~TFormatSettingsScope() { FormatSettings = FSaved; }
  TFormatSettingsScope(const TFormatSettingsScope&) = delete;
  TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

private:
  TFormatSettings FSaved;
};

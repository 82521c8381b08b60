// Runtime-library basics: the library exception class, text and number conversions (the rounding
// of reals is in Rounding.h).
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/PathUtils.h"

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <variant>

/// The one exception class every error of the library derives from. Carries a UTF-8 message.
class Exception : public std::exception
{
public:
  explicit Exception(std::string Msg) : FMessage(std::move(Msg)) {}
  const std::string& Message() const noexcept { return FMessage; }
  void SetMessage(std::string Msg) { FMessage = std::move(Msg); }
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

/// A text that cannot be read as the number or date asked for (StrToInt, StrToFloat ...).
class EConvertError : public Exception
{
public:
  using Exception::Exception;
};

/// A file operation of the runtime failed (read or write error).
class EInOutError : public Exception
{
public:
  using Exception::Exception;
};

/// A file could not be opened; message "Cannot open file <name>".
class EFOpenError : public Exception
{
public:
  using Exception::Exception;
};

/// A file could not be created; message "Cannot create file <name>".
class EFCreateError : public Exception
{
public:
  using Exception::Exception;
};

// ---- Text ------------------------------------------------------------------------------------

/// ASCII upper/lower case; bytes >= 0x80 (UTF-8 sequences) are left alone.
std::string UpperCase(const std::string& S);
std::string LowerCase(const std::string& S);

/// THE case-insensitive comparison of the project: both sides ASCII upper-cased, then compared
/// byte by byte. Result < 0, 0 or > 0 (only the sign counts).
int CompareText(const std::string& A, const std::string& B);
/// CompareText(A, B) == 0.
bool SameText(const std::string& A, const std::string& B);
/// Case-sensitive byte comparison; sign only.
int CompareStr(const std::string& A, const std::string& B);
/// Case-sensitive equality.
bool SameStr(const std::string& A, const std::string& B);
/// True when Sub occurs in S ignoring case.
bool ContainsText(const std::string& S, const std::string& Sub);
/// 1-based position of the first Sub in S, 0 when absent (case-sensitive), like Pos.
int Pos(const std::string& Sub, const std::string& S);

/// Remove blanks and control characters (bytes <= ' ') from both ends / the start / the end.
std::string Trim(const std::string& S);
std::string TrimLeft(const std::string& S);
std::string TrimRight(const std::string& S);

/// Replace occurrences of OldPattern (all when ReplaceAll, else the first); IgnoreCase compares
/// ASCII upper-cased.
std::string StringReplace(const std::string& S, const std::string& OldPattern,
                          const std::string& NewPattern, bool ReplaceAll = true,
                          bool IgnoreCase = false);
/// 1-based substring like Copy(S, Index, Count); out-of-range parts are clipped, never an error.
std::string Copy(const std::string& S, int Index, int Count);
/// Quote S with Quote, doubling every Quote inside it.
std::string QuotedStr(const std::string& S, char Quote = '\'');
/// Reverse of QuotedStr: S must start with Quote; takes the text up to the closing quote with
/// doubled quotes undone. A text not starting with Quote is returned unchanged.
std::string DequotedStr(const std::string& S, char Quote = '"');

// ---- Integers --------------------------------------------------------------------------------

std::string IntToStr(int64_t Value);
/// Hexadecimal text of Value, at least Digits digits, upper-case, no prefix.
std::string IntToHex(uint64_t Value, int Digits);
/// Reads a 32-bit integer: optional blanks, sign, decimal digits or "$"/"0x" hexadecimal; throws
/// EConvertError "'<S>' is not a valid integer value" on anything else or overflow.
int32_t StrToInt(const std::string& S);
int64_t StrToInt64(const std::string& S);
/// StrToInt without the exception: Default when S cannot be read.
int32_t StrToIntDef(const std::string& S, int32_t Default);
bool TryStrToInt(const std::string& S, int32_t& Value);
bool TryStrToInt64(const std::string& S, int64_t& Value);

// ---- Real numbers ----------------------------------------------------------------------------

/// General float-to-text form: up to 15 significant digits, trailing zeros dropped, the decimal
/// separator of FS (default: the global FormatSettings); scientific ("1.5E-5", "1E20") when the
/// exponent is below -4 or above 15. NaN and infinities give "NAN", "INF", "-INF".
std::string FloatToStr(double Value);
std::string FloatToStr(double Value, const TFormatSettings& FS);
/// Formats with a picture: "0" digit always shown, "#" digit when significant, "." decimal point
/// (printed as the decimal separator), "," thousands grouping, "E+"/"E-" exponent, quoted literals,
/// up to three ";" sections (positive; negative; zero). Rounding is half away from zero on the
/// shortest decimal form of Value, so FormatFloat("0.00", 2.675) is "2.68".
std::string FormatFloat(const std::string& Format, double Value);
std::string FormatFloat(const std::string& Format, double Value, const TFormatSettings& FS);
/// Reads a real number written with the decimal separator of FS (surrounding blanks allowed, an
/// exponent allowed); throws EConvertError "'<S>' is not a valid floating point value".
double StrToFloat(const std::string& S);
double StrToFloat(const std::string& S, const TFormatSettings& FS);
bool TryStrToFloat(const std::string& S, double& Value);
bool TryStrToFloat(const std::string& S, double& Value, const TFormatSettings& FS);
double StrToFloatDef(const std::string& S, double Default);

// ---- Formatting ------------------------------------------------------------------------------

/// One argument of Format: text, integer or real.
using TFormatArg = std::variant<std::string, int64_t, double>;

/// A small printf-like formatter: %s (text), %d (integer), %x (hex), %f %e %g %n with optional
/// width and precision (%.3f), %% for a percent sign. Reals use FormatSettings' decimal separator.
/// Arguments that do not fit their directive throw EConvertError.
std::string Format(const std::string& Fmt, std::initializer_list<TFormatArg> Args);

/// Convenience wrappers so callers can pass int, const char* ... directly.
namespace sysutils_detail
{
inline TFormatArg ToArg(const std::string& S)
{
  return S;
}
inline TFormatArg ToArg(const char* S)
{
  return std::string(S);
}
inline TFormatArg ToArg(double D)
{
  return D;
}
inline TFormatArg ToArg(float D)
{
  return static_cast<double>(D);
}
template <class I>
requires std::is_integral_v<I>
inline TFormatArg ToArg(I V)
{
  return static_cast<int64_t>(V);
}
} // namespace sysutils_detail

template <class... A>
std::string FormatV(const std::string& Fmt, const A&... Args)
{
  return Format(Fmt, {sysutils_detail::ToArg(Args)...});
}

/// "True" / "False".
std::string BoolToStr(bool B, bool UseBoolStrs = true);

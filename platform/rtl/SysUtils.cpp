// Text, integer and Format helpers of the runtime substitute.
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// Compares, trims, searches and replaces byte strings, reads and writes integers, and expands
// printf-like format strings. Case folding changes ASCII letters alone and keeps the length, which
// SameText and StringReplace rely on. Integer reading rests on TryStrToInt64; TryStrToInt narrows
// its result, and the throwing and defaulting readers wrap these two. Format parses each
// directive, FormatPiece converts the matching argument, and ApplyWidth pads the result. The
// global FormatSettings is shared state, read during each real conversion, so changing its decimal
// separator affects later calls.
TFormatSettings FormatSettings;

namespace
{

// Tests the ASCII range directly instead of calling toupper, so the locale has no influence and
// the bytes of UTF-8 sequences pass through unchanged.
char UpChar(char C)
{
  return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}
char LowChar(char C)
{
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}
bool IsBlank(char C)
{
  // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
  // trimming would eat the ends of UTF-8 text.
  return static_cast<unsigned char>(C) <= ' ';
}

int Sign(int V)
{
  return (V > 0) - (V < 0);
}

} // namespace

std::string UpperCase(const std::string& S)
{
  std::string R = S;
  for (char& C : R)
    C = UpChar(C);
  return R;
}

std::string LowerCase(const std::string& S)
{
  std::string R = S;
  for (char& C : R)
    C = LowChar(C);
  return R;
}

int CompareText(const std::string& A, const std::string& B)
{
  const size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I)
  {
    // Folding to upper case decides the order of the characters between 'Z' and 'a': '_' (95)
    // sorts after "B" and "b" alike (66). Unsigned bytes put non-ASCII text after ASCII.
    const unsigned char X = static_cast<unsigned char>(UpChar(A[I]));
    const unsigned char Y = static_cast<unsigned char>(UpChar(B[I]));
    if (X != Y)
      return X < Y ? -1 : 1;
  }
  if (A.size() == B.size())
    return 0;
  return A.size() < B.size() ? -1 : 1;
}

bool SameText(const std::string& A, const std::string& B)
{
  return A.size() == B.size() && CompareText(A, B) == 0;
}

int CompareStr(const std::string& A, const std::string& B)
{
  // compare promises no particular magnitude, so Sign reduces it to -1, 0 or 1.
  return Sign(A.compare(B));
}

bool SameStr(const std::string& A, const std::string& B)
{
  return A == B;
}

bool ContainsText(const std::string& S, const std::string& Sub)
{
  return UpperCase(S).find(UpperCase(Sub)) != std::string::npos;
}

int Pos(const std::string& Sub, const std::string& S)
{
  if (Sub.empty())
    return 0;
  const size_t P = S.find(Sub);
  return P == std::string::npos ? 0 : static_cast<int>(P) + 1;
}

std::string TrimLeft(const std::string& S)
{
  size_t I = 0;
  while (I < S.size() && IsBlank(S[I]))
    ++I;
  return S.substr(I);
}

std::string TrimRight(const std::string& S)
{
  size_t N = S.size();
  while (N > 0 && IsBlank(S[N - 1]))
    --N;
  return S.substr(0, N);
}

std::string Trim(const std::string& S)
{
  return TrimLeft(TrimRight(S));
}

std::string StringReplace(const std::string& S, const std::string& OldPattern,
                          const std::string& NewPattern, bool ReplaceAll, bool IgnoreCase)
{
  // An empty pattern would match at every position without moving From forward, so the loop would
  // not end.
  if (OldPattern.empty())
    return S;
  // Matches are searched in the folded copy but cut from S itself, so the untouched parts keep
  // their case. This works because folding leaves every byte position where it was.
  const std::string Hay = IgnoreCase ? UpperCase(S) : S;
  const std::string Needle = IgnoreCase ? UpperCase(OldPattern) : OldPattern;
  std::string R;
  size_t From = 0;
  while (true)
  {
    const size_t P = Hay.find(Needle, From);
    if (P == std::string::npos)
      break;
    R.append(S, From, P - From);
    R += NewPattern;
    // The search resumes behind the match, and inserted text is not scanned again: replacing "aa"
    // by "a" in "aaaa" gives "aa".
    From = P + Needle.size();
    if (!ReplaceAll)
      break;
  }
  R.append(S, From, std::string::npos);
  return R;
}

std::string Copy(const std::string& S, int Index, int Count)
{
  // Raising Index does not shorten Count: Copy("abcdef", -1, 3) gives "abc". A Count reaching past
  // the end is clipped by substr.
  if (Index < 1)
    Index = 1;
  if (Count <= 0 || static_cast<size_t>(Index) > S.size())
    return {};
  return S.substr(static_cast<size_t>(Index - 1), static_cast<size_t>(Count));
}

std::string QuotedStr(const std::string& S, char Quote)
{
  std::string R(1, Quote);
  for (char C : S)
  {
    R += C;
    if (C == Quote)
      R += Quote;
  }
  R += Quote;
  return R;
}

std::string DequotedStr(const std::string& S, char Quote)
{
  if (S.empty() || S[0] != Quote)
    return S;
  std::string R;
  size_t I = 1;
  while (I < S.size())
  {
    if (S[I] == Quote)
    {
      // Two quotes in a row stand for one; a single quote ends the text and whatever follows is
      // dropped. So "a""b"x gives a"b, and without a closing quote the text runs to the end.
      if (I + 1 < S.size() && S[I + 1] == Quote)
      {
        R += Quote;
        I += 2;
        continue;
      }
      break;
    }
    R += S[I++];
  }
  return R;
}

// ---- integers

std::string IntToStr(int64_t Value)
{
  return std::to_string(Value);
}

std::string IntToHex(uint64_t Value, int Digits)
{
  char Buf[32];
  // Digits is a minimum width, so 255 with 4 gives "00FF". A negative width would be taken by
  // printf as left alignment, hence the clamp to 0.
  std::snprintf(Buf, sizeof Buf, "%0*llX", Digits < 0 ? 0 : Digits,
                static_cast<unsigned long long>(Value));
  return Buf;
}

// Accepts leading spaces, one sign, then a decimal number or one marked by "$" or "0x". Any other
// character, trailing spaces included, makes it fail, and Value is written only on success.
bool TryStrToInt64(const std::string& S, int64_t& Value)
{
  size_t I = 0;
  while (I < S.size() && S[I] == ' ')
    ++I;
  bool Negative = false;
  if (I < S.size() && (S[I] == '+' || S[I] == '-'))
  {
    Negative = S[I] == '-';
    ++I;
  }
  int Base = 10;
  if (I < S.size() && S[I] == '$')
  {
    Base = 16;
    ++I;
  }
  else if (I + 1 < S.size() && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X'))
  {
    Base = 16;
    I += 2;
  }
  // Rejects text with no digits after the sign or prefix, such as "", "-" or "$".
  if (I >= S.size())
    return false;
  // Accumulate as a negative number so that the smallest value fits.
  const int64_t Min = std::numeric_limits<int64_t>::min();
  int64_t Acc = 0;
  for (; I < S.size(); ++I)
  {
    const char C = S[I];
    int D;
    if (C >= '0' && C <= '9')
      D = C - '0';
    else if (Base == 16 && C >= 'a' && C <= 'f')
      D = C - 'a' + 10;
    else if (Base == 16 && C >= 'A' && C <= 'F')
      D = C - 'A' + 10;
    else
      return false;
    // Tests for overflow before it can happen. Division truncates towards zero, which gives the
    // exact lower limit for Acc: with Acc at -922337203685477580 in base 10, a next digit 8 still
    // fits and 9 does not.
    if (Acc < (Min + D) / Base)
      return false;
    Acc = Acc * Base - D;
  }
  if (!Negative)
  {
    // Here the text means 2^63, one more than the largest int64_t, and negating Acc would
    // overflow.
    if (Acc == Min)
      return false;
    Acc = -Acc;
  }
  Value = Acc;
  return true;
}

bool TryStrToInt(const std::string& S, int32_t& Value)
{
  int64_t V;
  if (!TryStrToInt64(S, V))
    return false;
  // Hexadecimal text covers the 32-bit pattern: "$FFFFFFFF" reads as -1, as the platform's reader
  // does.
  const std::string T = TrimLeft(S);
  const size_t Digits = (!T.empty() && (T[0] == '+' || T[0] == '-')) ? 1 : 0;
  const bool Hex = T.compare(Digits, 1, "$") == 0 || T.compare(Digits, 2, "0x") == 0 ||
                   T.compare(Digits, 2, "0X") == 0;
  // Negative hexadecimal values and those above 32 bits fall through to the ordinary range check,
  // so "-$1" still reads as -1.
  if (Hex && V >= 0 && V <= 0xFFFFFFFFLL)
  {
    Value = static_cast<int32_t>(static_cast<uint32_t>(V));
    return true;
  }
  if (V < std::numeric_limits<int32_t>::min() || V > std::numeric_limits<int32_t>::max())
    return false;
  Value = static_cast<int32_t>(V);
  return true;
}

int32_t StrToInt(const std::string& S)
{
  int32_t V;
  if (!TryStrToInt(S, V))
    throw EConvertError("'" + S + "' is not a valid integer value");
  return V;
}

int64_t StrToInt64(const std::string& S)
{
  int64_t V;
  if (!TryStrToInt64(S, V))
    throw EConvertError("'" + S + "' is not a valid integer value");
  return V;
}

int32_t StrToIntDef(const std::string& S, int32_t Default)
{
  int32_t V;
  return TryStrToInt(S, V) ? V : Default;
}

std::string BoolToStr(bool B, bool UseBoolStrs)
{
  if (!UseBoolStrs)
    return B ? "-1" : "0";
  return B ? "True" : "False";
}

// ---- Format

namespace
{

std::string ApplyWidth(std::string S, int Width, bool LeftAlign)
{
  if (Width > 0 && static_cast<int>(S.size()) < Width)
  {
    const std::string Pad(static_cast<size_t>(Width) - S.size(), ' ');
    S = LeftAlign ? S + Pad : Pad + S;
  }
  return S;
}

std::string WithSeparator(std::string S)
{
  for (char& C : S)
    if (C == '.')
      C = FormatSettings.DecimalSeparator;
  return S;
}

/// The float conversions f, e, g and n of V at precision Prec (-1: none given).
std::string FloatPiece(char Kind, double V, int Prec)
{
  char Buf[512];
  if (Kind == 'g')
  {
    if (Prec < 0)
    {
      return FloatToStr(V);
    }
    else
    {
      std::snprintf(Buf, sizeof Buf, "%.*G", Prec, V);
      return WithSeparator(Buf);
    }
  }
  else if (Kind == 'e')
  {
    std::snprintf(Buf, sizeof Buf, "%.*E", Prec < 0 ? 15 : Prec, V);
    return WithSeparator(Buf);
  }
  else if (Kind == 'n')
  {
    std::string Pic = "#,##0";
    const int P = Prec < 0 ? 2 : Prec;
    // The picture gets one '0' per decimal: precision 3 makes "#,##0.000", and precision 0 leaves
    // out the point.
    if (P > 0)
      Pic += "." + std::string(static_cast<size_t>(P), '0');
    return FormatFloat(Pic, V);
  }
  else
  {
    std::snprintf(Buf, sizeof Buf, "%.*f", Prec < 0 ? 2 : Prec, V);
    return WithSeparator(Buf);
  }
}

/// One converted argument of Format, before its width: Kind the conversion letter, Prec the
/// precision (-1: none given).
std::string FormatPiece(const std::string& Fmt, char Kind, const TFormatArg& A, int Prec)
{
  std::string Piece;
  switch (Kind)
  {
  case 's':
    if (!std::holds_alternative<std::string>(A))
      throw EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
    Piece = std::get<std::string>(A);
    // For text the precision is a maximum length in bytes, while for integers it is a minimum
    // number of digits.
    if (Prec >= 0 && static_cast<int>(Piece.size()) > Prec)
      Piece.resize(static_cast<size_t>(Prec));
    break;
  case 'd':
  case 'u':
    if (!std::holds_alternative<int64_t>(A))
      throw EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
    Piece = std::to_string(std::get<int64_t>(A));
    if (Prec > 0 && static_cast<int>(Piece.size()) < Prec)
      Piece.insert(0, static_cast<size_t>(Prec) - Piece.size(), '0');
    break;
  case 'x':
    if (!std::holds_alternative<int64_t>(A))
      throw EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
    // The cast keeps the 64-bit pattern, so -1 prints as sixteen F digits.
    Piece = IntToHex(static_cast<uint64_t>(std::get<int64_t>(A)), Prec < 0 ? 0 : Prec);
    break;
  case 'f':
  case 'e':
  case 'g':
  case 'n':
  {
    double V;
    if (std::holds_alternative<double>(A))
      V = std::get<double>(A);
    else if (std::holds_alternative<int64_t>(A))
      V = static_cast<double>(std::get<int64_t>(A));
    else
      throw EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
    return FloatPiece(Kind, V, Prec);
  }
  default:
    throw EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
  }
  return Piece;
}

} // namespace

std::string Format(const std::string& Fmt, std::initializer_list<TFormatArg> Args)
{
  std::string R;
  auto It = Args.begin();
  // Hands out the arguments in order, one per directive; "%%" takes none. Running out of arguments
  // throws.
  auto Next = [&]() -> const TFormatArg&
  {
    if (It == Args.end())
      throw EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
    return *It++;
  };
  for (size_t I = 0; I < Fmt.size(); ++I)
  {
    if (Fmt[I] != '%')
    {
      R += Fmt[I];
      continue;
    }
    ++I;
    if (I < Fmt.size() && Fmt[I] == '%')
    {
      R += '%';
      continue;
    }
    // Parses flag, width and precision in that fixed order. With 1.5 and '.' as separator,
    // "%-8.3f" sets Left, Width 8 and Prec 3, giving "1.500" and three spaces.
    bool Left = false;
    if (I < Fmt.size() && Fmt[I] == '-')
    {
      Left = true;
      ++I;
    }
    int Width = 0;
    while (I < Fmt.size() && Fmt[I] >= '0' && Fmt[I] <= '9')
      Width = Width * 10 + (Fmt[I++] - '0');
    int Prec = -1;
    if (I < Fmt.size() && Fmt[I] == '.')
    {
      ++I;
      // A point without digits means precision 0, which differs from -1, where each conversion
      // picks its own default.
      Prec = 0;
      while (I < Fmt.size() && Fmt[I] >= '0' && Fmt[I] <= '9')
        Prec = Prec * 10 + (Fmt[I++] - '0');
    }
    // Also catches a lone '%' at the end of the text.
    if (I >= Fmt.size())
      throw EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
    const char Kind = static_cast<char>(std::tolower(static_cast<unsigned char>(Fmt[I])));
    R += ApplyWidth(FormatPiece(Fmt, Kind, Next(), Prec), Width, Left);
  }
  return R;
}

// Windows-1252 <-> UTF-8 and the text-file encoding rules (BOM on reading, CR LF and no BOM on
// writing).
#include "platform/rtl/TextCodec.h"

#include <cstdint>

namespace
{

// Code points of the bytes 0x80..0x9F; the five bytes the code page leaves undefined keep their C1
// value.
const char32_t HighTable[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& Out, char32_t C)
{
  if (C < 0x80)
  {
    Out += static_cast<char>(C);
  }
  else if (C < 0x800)
  {
    Out += static_cast<char>(0xC0 | (C >> 6));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  }
  else if (C < 0x10000)
  {
    Out += static_cast<char>(0xE0 | (C >> 12));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  }
  else
  {
    Out += static_cast<char>(0xF0 | (C >> 18));
    Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  }
}

/// Decodes one UTF-8 sequence at I; gives U+FFFD (and advances one byte) for invalid input.
char32_t NextUtf8(const std::string& S, size_t& I)
{
  const unsigned char B0 = static_cast<unsigned char>(S[I]);
  if (B0 < 0x80)
  {
    ++I;
    return B0;
  }
  int Len = 0;
  char32_t C = 0;
  if ((B0 & 0xE0) == 0xC0)
  {
    Len = 2;
    C = B0 & 0x1F;
  }
  else if ((B0 & 0xF0) == 0xE0)
  {
    Len = 3;
    C = B0 & 0x0F;
  }
  else if ((B0 & 0xF8) == 0xF0)
  {
    Len = 4;
    C = B0 & 0x07;
  }
  else
  {
    ++I;
    return 0xFFFD;
  }
  if (I + static_cast<size_t>(Len) > S.size())
  {
    ++I;
    return 0xFFFD;
  }
  for (int K = 1; K < Len; ++K)
  {
    const unsigned char B = static_cast<unsigned char>(S[I + static_cast<size_t>(K)]);
    if ((B & 0xC0) != 0x80)
    {
      ++I;
      return 0xFFFD;
    }
    C = (C << 6) | (B & 0x3F);
  }
  static const char32_t MinOf[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (C < MinOf[Len] || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
  {
    ++I;
    return 0xFFFD;
  }
  I += static_cast<size_t>(Len);
  return C;
}

std::string Utf16ToUtf8(const std::string& Bytes, size_t Start, bool BigEndian)
{
  std::string Out;
  auto Unit = [&](size_t I) -> char16_t
  {
    const unsigned char A = static_cast<unsigned char>(Bytes[I]);
    const unsigned char B = static_cast<unsigned char>(Bytes[I + 1]);
    return static_cast<char16_t>(BigEndian ? (A << 8) | B : (B << 8) | A);
  };
  size_t I = Start;
  while (I + 1 < Bytes.size())
  {
    char32_t C = Unit(I);
    I += 2;
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Bytes.size())
    {
      const char16_t Low = Unit(I);
      if (Low >= 0xDC00 && Low <= 0xDFFF)
      {
        C = 0x10000 + ((C - 0xD800) << 10) + (Low - 0xDC00);
        I += 2;
      }
      else
      {
        C = 0xFFFD;
      }
    }
    else if (C >= 0xD800 && C <= 0xDFFF)
    {
      C = 0xFFFD;
    }
    AppendUtf8(Out, C);
  }
  return Out;
}

} // namespace

std::string AnsiToUtf8(const std::string& Ansi)
{
  std::string Out;
  Out.reserve(Ansi.size());
  for (char Ch : Ansi)
  {
    const unsigned char B = static_cast<unsigned char>(Ch);
    if (B < 0x80)
      Out += Ch;
    else if (B < 0xA0)
      AppendUtf8(Out, HighTable[B - 0x80]);
    else
      AppendUtf8(Out, B);
  }
  return Out;
}

std::string Utf8ToAnsi(const std::string& Utf8)
{
  std::string Out;
  Out.reserve(Utf8.size());
  size_t I = 0;
  while (I < Utf8.size())
  {
    const char32_t C = NextUtf8(Utf8, I);
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF))
    {
      Out += static_cast<char>(C);
      continue;
    }
    char Mapped = '?';
    for (int K = 0; K < 32; ++K)
      if (HighTable[K] == C)
        Mapped = static_cast<char>(0x80 + K);
    Out += Mapped;
  }
  return Out;
}

std::string DecodeTextFile(const std::string& Bytes)
{
  if (Bytes.size() >= 3 && static_cast<unsigned char>(Bytes[0]) == 0xEF &&
      static_cast<unsigned char>(Bytes[1]) == 0xBB && static_cast<unsigned char>(Bytes[2]) == 0xBF)
  {
    // Clean the text of invalid sequences so the rest of the system only sees valid UTF-8.
    std::string Out;
    size_t I = 3;
    while (I < Bytes.size())
      AppendUtf8(Out, NextUtf8(Bytes, I));
    return Out;
  }
  if (Bytes.size() >= 2 && static_cast<unsigned char>(Bytes[0]) == 0xFF &&
      static_cast<unsigned char>(Bytes[1]) == 0xFE)
    return Utf16ToUtf8(Bytes, 2, false);
  if (Bytes.size() >= 2 && static_cast<unsigned char>(Bytes[0]) == 0xFE &&
      static_cast<unsigned char>(Bytes[1]) == 0xFF)
    return Utf16ToUtf8(Bytes, 2, true);
  return AnsiToUtf8(Bytes);
}

std::string NormaliseLineBreaks(const std::string& Text)
{
  std::string Out;
  Out.reserve(Text.size() + Text.size() / 16);
  for (size_t I = 0; I < Text.size(); ++I)
  {
    const char C = Text[I];
    if (C == '\r')
    {
      Out += "\r\n";
      if (I + 1 < Text.size() && Text[I + 1] == '\n')
        ++I;
    }
    else if (C == '\n')
    {
      Out += "\r\n";
    }
    else
    {
      Out += C;
    }
  }
  return Out;
}

namespace
{

/// Whether every character of the text has a Windows-1252 byte (invalid UTF-8 has none).
bool FitsAnsi(const std::string& Utf8)
{
  size_t I = 0;
  while (I < Utf8.size())
  {
    const char32_t C = NextUtf8(Utf8, I);
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF))
      continue;
    bool Mapped = false;
    for (int K = 0; K < 32 && !Mapped; ++K)
      Mapped = HighTable[K] == C;
    if (!Mapped)
      return false;
  }
  return true;
}

} // namespace

std::string EncodeTextFile(const std::string& Utf8)
{
  const std::string Text = NormaliseLineBreaks(Utf8);
  // A character the code page has no byte for would be lost: the whole file goes in UTF-8
  // behind its mark instead, which every reader of the system's text files honours.
  if (!FitsAnsi(Text))
  {
    std::string Out = "\xEF\xBB\xBF";
    Out.reserve(Text.size() + 3);
    size_t I = 0;
    while (I < Text.size())
      AppendUtf8(Out, NextUtf8(Text, I));
    return Out;
  }
  std::string Ansi = Utf8ToAnsi(Text);
  // Text that starts with the bytes of a byte-order mark ("\xFF\xFE" is "ÿþ") would read back in
  // another encoding: such a file is written in UTF-8 behind its own mark instead.
  const bool LooksMarked = Ansi.rfind("\xEF\xBB\xBF", 0) == 0 || Ansi.rfind("\xFF\xFE", 0) == 0 ||
                           Ansi.rfind("\xFE\xFF", 0) == 0;
  if (LooksMarked)
    return "\xEF\xBB\xBF" + AnsiToUtf8(Ansi);
  return Ansi;
}

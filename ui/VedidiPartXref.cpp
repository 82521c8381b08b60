// The footprint cross-reference editor's merge into an existing file.
#include "ui/VedidiPartXref.h"

#include "platform/rtl/FileIO.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextCodec.h"

#include <cstdint>
#include <unordered_map>

namespace
{

enum class TFileEncoding
{
  Ansi,
  Utf8Bom,
  Utf16Le,
  Utf16Be
};

TFileEncoding EncodingOf(const std::string& aBytes)
{
  if (aBytes.rfind("\xEF\xBB\xBF", 0) == 0)
    return TFileEncoding::Utf8Bom;
  if (aBytes.rfind("\xFF\xFE", 0) == 0)
    return TFileEncoding::Utf16Le;
  if (aBytes.rfind("\xFE\xFF", 0) == 0)
    return TFileEncoding::Utf16Be;
  return TFileEncoding::Ansi;
}

/// UTF-8 text as UTF-16 code units behind their byte-order mark; invalid bytes become "?".
std::string Utf8ToUtf16(const std::string& aText, bool aBigEndian)
{
  std::string Out = aBigEndian ? "\xFE\xFF" : "\xFF\xFE";
  auto Put = [&](uint16_t aUnit)
  {
    const char Hi = static_cast<char>(aUnit >> 8), Lo = static_cast<char>(aUnit & 0xFF);
    Out += aBigEndian ? Hi : Lo;
    Out += aBigEndian ? Lo : Hi;
  };
  for (size_t I = 0; I < aText.size();)
  {
    const auto C = static_cast<unsigned char>(aText[I]);
    const int Len = C < 0x80 ? 1 : (C >> 5) == 6 ? 2 : (C >> 4) == 14 ? 3 : (C >> 3) == 30 ? 4 : 0;
    uint32_t Code = Len == 1 ? C : Len == 2 ? C & 0x1F : Len == 3 ? C & 0x0F : C & 0x07;
    bool Valid = Len > 0 && I + static_cast<size_t>(Len) <= aText.size();
    for (int K = 1; Valid && K < Len; ++K)
    {
      const auto Next = static_cast<unsigned char>(aText[I + static_cast<size_t>(K)]);
      Valid = (Next & 0xC0) == 0x80;
      Code = (Code << 6) | (Next & 0x3F);
    }
    if (!Valid)
    {
      Put('?');
      ++I;
      continue;
    }
    if (Code >= 0x10000)
    {
      Code -= 0x10000;
      Put(static_cast<uint16_t>(0xD800 + (Code >> 10)));
      Put(static_cast<uint16_t>(0xDC00 + (Code & 0x3FF)));
    }
    else
      Put(static_cast<uint16_t>(Code));
    I += static_cast<size_t>(Len);
  }
  return Out;
}

std::string EncodeAs(TFileEncoding aEncoding, const std::string& aText)
{
  switch (aEncoding)
  {
  case TFileEncoding::Utf8Bom:
    return "\xEF\xBB\xBF" + NormaliseLineBreaks(aText);
  case TFileEncoding::Utf16Le:
    return Utf8ToUtf16(NormaliseLineBreaks(aText), false);
  case TFileEncoding::Utf16Be:
    return Utf8ToUtf16(NormaliseLineBreaks(aText), true);
  default:
    return EncodeTextFile(aText);
  }
}

} // namespace

bool UpdateXrefFile(const std::string& aFileName, const TStringList& aLines)
{
  std::string Bytes;
  if (!ReadFileBytes(aFileName, Bytes))
    return false;
  TStringList FileLines;
  FileLines.SetText(DecodeTextFile(Bytes));

  // First line of each name, case folded, built once; lines without "=" have no name.
  std::unordered_map<std::string, int> ByName;
  for (int I = 0; I < FileLines.Count(); ++I)
    if (FileLines[I].find('=') != std::string::npos)
      ByName.emplace(UpperCase(FileLines.Names(I)), I);

  for (const std::string& Line : aLines)
  {
    const size_t Eq = Line.find('=');
    if (Eq == std::string::npos)
      continue; // a line without a name is kept where the file has it, never appended again
    const std::string Name = Line.substr(0, Eq);
    const std::string Value = Line.substr(Eq + 1);
    const auto Found = ByName.find(UpperCase(Name));
    if (Found == ByName.end())
    {
      if (!Value.empty())
      {
        FileLines.Add(Line);
        ByName.emplace(UpperCase(Name), FileLines.Count() - 1);
      }
    }
    else if (!Value.empty())
      FileLines.Put(Found->second, FileLines.Names(Found->second) + "=" + Value);
  }
  FileLines.Sort();
  return WriteFileAtomically(aFileName, EncodeAs(EncodingOf(Bytes), FileLines.Text()));
}

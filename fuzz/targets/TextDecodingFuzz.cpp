// Text files: any bytes decode to valid UTF-8, and text written as the system writes its files
// reads back as written (in UTF-8 behind a mark when a character has no Windows-1252 byte).
#include "fuzz/FuzzTarget.h"
#include "platform/rtl/TextCodec.h"

namespace
{

/// True when aText is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(const std::string& aText)
{
  size_t i = 0;
  while (i < aText.size())
  {
    const unsigned char b = static_cast<unsigned char>(aText[i]);
    size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > aText.size())
      return false;
    uint32_t c = length == 1 ? b : b & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
    {
      const unsigned char t = static_cast<unsigned char>(aText[i + k]);
      if ((t >> 6) != 2)
        return false;
      c = (c << 6) | (t & 0x3F);
    }
    static const uint32_t cLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < cLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  const std::string bytes = FuzzText(aData, aSize);
  const std::string text = DecodeTextFile(bytes);
  FUZZ_CHECK(IsUtf8(text), "decoding gave text that is not UTF-8");
  // Whatever text the system holds, its file reads back as it was written.
  for (const std::string& held : {text, AnsiToUtf8(bytes)})
  {
    const std::string normalised = NormaliseLineBreaks(held);
    const std::string written = EncodeTextFile(held);
    FUZZ_CHECK(DecodeTextFile(written) == normalised, "a written text file reads back changed");
    // Text the code page holds is written in it, without a mark, unless it starts like one.
    const std::string ansi = Utf8ToAnsi(normalised);
    const bool looksMarked = ansi.rfind("\xEF\xBB\xBF", 0) == 0 || ansi.rfind("\xFF\xFE", 0) == 0 ||
                             ansi.rfind("\xFE\xFF", 0) == 0;
    if (AnsiToUtf8(ansi) == normalised && !looksMarked)
      FUZZ_CHECK(written == ansi, "text that fits the code page was not written in it");
  }
  FUZZ_CHECK(Utf8ToAnsi(AnsiToUtf8(bytes)) == bytes, "a Windows-1252 byte did not survive");
  return 0;
}

// The texts of the substitute CAD program's documents made valid UTF-8 before they are written.
#include "platform/cad/sim/SimSwFileFormat.h"
#include "platform/rtl/TextCodec.h"

#include <cstdint>
#include <string>

namespace SwFileFormat
{

std::string AsUtf8(const std::string& aText)
{
  std::string Out;
  Out.reserve(aText.size());
  const size_t N = aText.size();
  for (size_t I = 0; I < N;)
  {
    const auto Lead = static_cast<unsigned char>(aText[I]);
    const size_t Length = Lead < 0x80             ? 1
                          : (Lead & 0xE0) == 0xC0 ? 2
                          : (Lead & 0xF0) == 0xE0 ? 3
                          : (Lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    bool Valid = Length > 0 && I + Length <= N;
    uint32_t Code = Length == 1   ? Lead
                    : Length == 2 ? Lead & 0x1F
                    : Length == 3 ? Lead & 0x0F
                                  : Lead & 0x07;
    for (size_t K = 1; Valid && K < Length; ++K)
    {
      const auto Next = static_cast<unsigned char>(aText[I + K]);
      Valid = (Next & 0xC0) == 0x80;
      Code = (Code << 6) | (Next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no valid UTF-8 either.
    if (Valid && Length > 1)
      Valid = (Length == 2 && Code >= 0x80) ||
              (Length == 3 && Code >= 0x800 && (Code < 0xD800 || Code > 0xDFFF)) ||
              (Length == 4 && Code >= 0x10000 && Code <= 0x10FFFF);
    if (Valid)
    {
      Out.append(aText, I, Length);
      I += Length;
    }
    else
    {
      Out += AnsiToUtf8(std::string(1, aText[I]));
      ++I;
    }
  }
  return Out;
}

bool IsAscii(const std::string& aText)
{
  for (const char C : aText)
    if (static_cast<unsigned char>(C) >= 0x80)
      return false;
  return true;
}

void ToUtf8(json& aJson)
{
  if (aJson.is_string())
  {
    std::string& Text = aJson.get_ref<std::string&>();
    if (IsAscii(Text))
      return;
    std::string Valid = AsUtf8(Text);
    if (Valid != Text)
      Text = std::move(Valid);
  }
  else if (aJson.is_array())
  {
    for (json& Item : aJson)
      ToUtf8(Item);
  }
  else if (aJson.is_object())
  {
    bool KeysValid = true;
    for (auto& Item : aJson.items())
    {
      ToUtf8(Item.value());
      KeysValid = KeysValid && (IsAscii(Item.key()) || AsUtf8(Item.key()) == Item.key());
    }
    if (KeysValid)
      return;
    // A key is not UTF-8: the object is made again under the valid keys, in the same order.
    json Object = json::object();
    for (auto& Item : aJson.items())
      Object[AsUtf8(Item.key())] = std::move(Item.value());
    aJson = std::move(Object);
  }
}

} // namespace SwFileFormat

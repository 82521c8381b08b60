// The texts of numbers as the document serializer writes them, kept for numbers met again: a
// large sketch writes each coordinate many times (a line's end is the next line's start, a row of
// texts shares its heights), and finding a number's shortest text is most of writing it.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace SwFileFormat
{

/// Appends numbers as the serializer writes them: the shortest text that reads back the same,
/// ".0" after a whole number, null for what is not finite. The text of each number is kept in a
/// slot chosen by its bits (a newer number takes the slot over), so a number written again is
/// copied rather than worked out anew; the texts are those worked out, whatever was kept.
class TNumberTexts
{
public:
  TNumberTexts() : FSlots(cSlotCount) {}

  /// The longest text of a number.
  static constexpr std::size_t cMaxSize = 24;

  void Append(std::string& aText, double aValue)
  {
    std::array<char, cMaxSize> Text{};
    aText.append(Text.data(), static_cast<std::size_t>(Put(Text.data(), aValue) - Text.data()));
  }

  /// Writes the number's text at aAt (room for cMaxSize characters); returns its end.
  char* Put(char* aAt, double aValue)
  {
    if (!std::isfinite(aValue))
    {
      std::memcpy(aAt, "null", 4);
      return aAt + 4;
    }
    const auto Bits = std::bit_cast<std::uint64_t>(aValue);
    TSlot& Slot = FSlots[(Bits * 0x9E3779B97F4A7C15ULL) >> (64 - cSlotBits)];
    if (Slot.Bits != Bits)
    {
      const char* End =
          nlohmann::detail::to_chars(Slot.Text.data(), Slot.Text.data() + Slot.Text.size(), aValue);
      Slot.Size = static_cast<std::uint8_t>(End - Slot.Text.data());
      Slot.Bits = Bits;
    }
    std::memcpy(aAt, Slot.Text.data(), Slot.Size);
    return aAt + Slot.Size;
  }

private:
  static constexpr int cSlotBits = 13;
  static constexpr std::size_t cSlotCount = std::size_t{1} << cSlotBits;
  // The bits of a NaN: no finite number's, so an empty slot never answers.
  static constexpr std::uint64_t cNoNumber = 0x7FF8000000000001ULL;
  struct TSlot
  {
    std::uint64_t Bits = cNoNumber;
    std::uint8_t Size = 0;
    std::array<char, 32> Text{};
  };
  std::vector<TSlot> FSlots;
};

} // namespace SwFileFormat

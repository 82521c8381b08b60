// Keys and mouse buttons as the window library passes them to handlers: virtual-key codes, the
// shift state, and the names the form script writes them with ("F5", "Enter", "Ctrl+C").
#pragma once

#include <cstdint>
#include <string>

/// Virtual-key codes of the keys the system's handlers look at.
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;
constexpr uint16_t VK_NEXT = 0x22;
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F2 = 0x71;
constexpr uint16_t VK_F5 = 0x74;
constexpr uint16_t VK_F12 = 0x7B;

/// Keys and buttons held during a key press or mouse click.
enum TShiftStateFlag
{
  ssShift,
  ssAlt,
  ssCtrl,
  ssLeft,
  ssRight,
  ssMiddle,
  ssDouble
};

/// A set of TShiftStateFlag.
class TShiftState
{
public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateFlag> aFlags)
  {
    for (TShiftStateFlag f : aFlags)
      FBits |= Bit(f);
  }
  constexpr bool Contains(TShiftStateFlag f) const { return (FBits & Bit(f)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TShiftState& operator<<(TShiftStateFlag f)
  {
    FBits |= Bit(f);
    return *this;
  }
  constexpr bool operator==(const TShiftState&) const = default;

private:
  static constexpr uint32_t Bit(TShiftStateFlag f) { return 1u << static_cast<uint32_t>(f); }
  uint32_t FBits = 0;
};

enum TMouseButton
{
  mbLeft,
  mbRight,
  mbMiddle
};

/// A menu short cut: the virtual key in the low byte, scShift, scCtrl, scAlt above it.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
inline TShortCut ShortCut(uint16_t aKey, TShiftState aShift)
{
  return static_cast<TShortCut>((aKey & 0xFF) | (aShift.Contains(ssShift) ? scShift : 0) |
                                (aShift.Contains(ssCtrl) ? scCtrl : 0) |
                                (aShift.Contains(ssAlt) ? scAlt : 0));
}

/// A key as a script line names it: its virtual key, the shift state and the character it types
/// (0 for none).
struct TNamedKey
{
  uint16_t Key = 0;
  TShiftState Shift;
  char Char = 0;
};

/// Reads a key name: "Enter", "Esc", "Space", "Tab", "Back", "Delete", "Insert", "Home", "End",
/// "PageUp", "PageDown", "Up", "Down", "Left", "Right", "F1" to "F12", one character, a number
/// (the character or key code 0 to 255), each after "Ctrl+", "Shift+" or "Alt+"; any letter case.
/// False for anything else.
bool ParseKeyName(const std::string& aText, TNamedKey& aKey);

// Key names of the form script.
#include "platform/ui/Keys.h"

#include "platform/rtl/SysUtils.h"

namespace
{

// Turns a key name into a virtual key, a shift state and a typed character. ParseKeyName strips
// the shift prefixes first, then tries the rest as a table name, a function key, a single
// character and a number, in that order. The result is built in a local value and copied out on
// success, so a failed call leaves the caller's key as it was.
struct TKeyName
{
  const char* Name;
  uint16_t Key;
  char Char;
};

constexpr TKeyName cKeyNames[] = {
    {"Enter", VK_RETURN, '\r'}, {"Return", VK_RETURN, '\r'},  {"Esc", VK_ESCAPE, 27},
    {"Escape", VK_ESCAPE, 27},  {"Space", VK_SPACE, ' '},     {"Tab", VK_TAB, '\t'},
    {"Back", VK_BACK, '\b'},    {"Backspace", VK_BACK, '\b'}, {"Delete", VK_DELETE, 0},
    {"Del", VK_DELETE, 0},      {"Insert", VK_INSERT, 0},     {"Home", VK_HOME, 0},
    {"End", VK_END, 0},         {"PageUp", VK_PRIOR, 0},      {"PageDown", VK_NEXT, 0},
    {"Up", VK_UP, 0},           {"Down", VK_DOWN, 0},         {"Left", VK_LEFT, 0},
    {"Right", VK_RIGHT, 0}};

} // namespace

bool ParseKeyName(const std::string& aText, TNamedKey& aKey)
{
  TNamedKey key;
  std::string rest = Trim(aText);
  // Passes repeat until none strips a prefix, so the prefixes may come in any order: "Alt+Ctrl+X"
  // loses "Alt+" in the first pass and "Ctrl+" in the second.
  for (bool more = true; more;)
  {
    more = false;
    for (const auto& [prefix, flag] :
         {std::pair{"Ctrl+", ssCtrl}, std::pair{"Shift+", ssShift}, std::pair{"Alt+", ssAlt}})
    {
      const std::string p = prefix;
      // Something must follow the prefix, so "Ctrl+" alone stays whole, matches no form below and
      // fails.
      if (rest.size() > p.size() && SameText(rest.substr(0, p.size()), p))
      {
        key.Shift << flag;
        rest = rest.substr(p.size());
        more = true;
      }
    }
  }
  if (rest.empty())
    return false;
  bool found = false;
  for (const TKeyName& name : cKeyNames)
    if (SameText(rest, name.Name))
    {
      key.Key = name.Key;
      key.Char = name.Char;
      found = true;
      break;
    }
  int32_t number = -1;
  if (!found && (rest[0] == 'F' || rest[0] == 'f') && rest.size() > 1 &&
      TryStrToInt(rest.substr(1), number) && number >= 1 && number <= 12)
  {
    // "F5" gives 0x70 + 5 - 1 = 0x74, which is VK_F5.
    key.Key = static_cast<uint16_t>(VK_F1 + number - 1);
    found = true;
  }
  else if (!found && rest.size() == 1)
  {
    // One character wins over a number: "7" is the character 7, while "13" is code 13.
    const char c = rest[0];
    key.Key = static_cast<uint16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    key.Char = c;
    found = true;
  }
  else if (!found && TryStrToInt(rest, number) && number >= 0 && number <= 255)
  {
    // A number is the character (and key) code, as earlier scripts wrote keys.
    key.Key = static_cast<uint16_t>(number);
    key.Char = static_cast<char>(number);
    found = true;
  }
  if (!found)
    return false;
  // A control key types its control character (Ctrl+C is 3), or nothing.
  if (key.Shift.Contains(ssCtrl) || key.Shift.Contains(ssAlt))
    key.Char = key.Shift.Contains(ssCtrl) && key.Key >= 'A' && key.Key <= 'Z'
                   ? static_cast<char>(key.Key - 'A' + 1)
                   : 0;
  aKey = key;
  return true;
}

// Members of the JSON paths that the file readers name in their errors.
#include "platform/rtl/JsonPath.h"

namespace
{

/// Appends c, escaped as in a JSON string when it is a control character.
void AppendEscapedControl(std::string& aOut, char c)
{
  static const char* const cHex = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  if (c == '\n')
    aOut += "\\n";
  else if (c == '\r')
    aOut += "\\r";
  else if (c == '\t')
    aOut += "\\t";
  else if (byte < 0x20 || byte == 0x7f)
    aOut += std::string("\\u00") + cHex[byte >> 4] + cHex[byte & 15];
  else
    aOut += c;
}

} // namespace

std::string OneLineText(const std::string& aText)
{
  std::string line;
  line.reserve(aText.size());
  for (const char c : aText)
    AppendEscapedControl(line, c);
  return line;
}

std::string JsonPathMember(const std::string& aKey)
{
  bool plain = !aKey.empty();
  for (const char c : aKey)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      plain = false;
  if (plain)
    return "." + aKey;
  std::string step = "[\"";
  for (const char c : aKey)
    if (c == '"' || c == '\\')
      step += std::string("\\") + c;
    else
      AppendEscapedControl(step, c);
  return step + "\"]";
}

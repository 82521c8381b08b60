// Members of the JSON paths that the file readers name in their errors.
#include "platform/rtl/JsonPath.h"

std::string JsonPathMember(const std::string& aKey)
{
  bool plain = !aKey.empty();
  for (const char c : aKey)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      plain = false;
  if (plain)
    return "." + aKey;
  static const char* const cHex = "0123456789abcdef";
  std::string step = "[\"";
  for (const char c : aKey)
  {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\')
      step += std::string("\\") + c;
    else if (c == '\n')
      step += "\\n";
    else if (c == '\r')
      step += "\\r";
    else if (c == '\t')
      step += "\\t";
    else if (byte < 0x20 || byte == 0x7f)
      step += std::string("\\u00") + cHex[byte >> 4] + cHex[byte & 15];
    else
      step += c;
  }
  return step + "\"]";
}

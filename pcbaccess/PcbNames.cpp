// Name clean-up and the part name of a footprint.
#include "pcbaccess/PcbNames.h"

#include "core/FileHelpers.h"

#include <string_view>

// Cleans names for use as part names or inside file names, and finds a footprint's part name by
// passing its list value through the quote and extension strippers, with SanitiseName as the
// fallback. The functions share no state and work on copies, so the caller's text stays as it was.
std::string SanitiseName(const std::string& aText)
{
  std::string result = aText;
  for (char& c : result)
    if (c == '\\' || c == '/' || c == ' ' || c == '"' || c == '*' || c == '@')
      c = '_';
  return result;
}

std::string FileNamePart(const std::string& aText)
{
  std::string result = aText;
  for (char& c : result)
    if (static_cast<unsigned char>(c) < 32 ||
        std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  return result;
}

std::string StripDoubleQuotes(const std::string& aText)
{
  if (aText.empty() || aText.front() != '"' || aText.back() != '"')
    return aText;
  if (aText.size() == 1)
    return "";
  return aText.substr(1, aText.size() - 2);
}

std::string LookUpPartName(const std::string& aFootprint, const TStringList* aList, bool aUseList)
{
  if (aUseList && aList)
  {
    int index = aList->IndexOfName(aFootprint);
    if (index >= 0)
    {
      const std::string& line = aList->Strings(index);
      std::string value = line.substr(line.find('=') + 1);
      // Quotes go first so that the extension stands at the very end: "RES.prt" in quotes gives
      // RES.
      std::string name = RemoveFileExtension(StripDoubleQuotes(value));
      if (!name.empty())
        return name;
    }
  }
  return SanitiseName(aFootprint);
}

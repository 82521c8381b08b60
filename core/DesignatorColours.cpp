// The default colour names by colour key.
#include "core/DesignatorColours.h"

#include "platform/rtl/SysUtils.h"

namespace
{

/// The colour of each designator kind, by the designator's first letter.
constexpr TKeyColour cDesignatorPrefixColours[] = {
    {"C", "clAqua"}, {"D", "clFuchsia"}, {"I", "clBlack"}, {"J", "clPurple"}, {"P", "clOlive"},
    {"Q", "clGray"}, {"R", "clLime"},    {"S", "clBlue"},  {"U", "clBlack"},
};

/// The colour of a key no row names.
constexpr const char* cUnknownKeyColour = "clRed";

} // namespace

std::string DefaultKeyColourName(std::span<const TKeyColour> aOwnRows, const std::string& aKey)
{
  for (const TKeyColour& Row : aOwnRows)
    if (SameText(aKey, Row.Key))
      return Row.Colour;
  for (const TKeyColour& Row : cDesignatorPrefixColours)
    if (SameText(aKey, Row.Key))
      return Row.Colour;
  return cUnknownKeyColour;
}

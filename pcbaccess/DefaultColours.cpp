// The default colour names by colour key.
#include "pcbaccess/DefaultColours.h"

#include "platform/rtl/SysUtils.h"

#include <array>
#include <utility>

namespace
{

/// Key and colour name, searched in this order; the single letters are designator kinds.
constexpr std::array<std::pair<const char*, const char*>, 16> cDefaultColours{{
    {"PcbColour", "clGreen"},
    {"CopperColour", "clSilver"},
    {"SilkScreenColour", "clWhite"},
    {"PrePregColour", "clMoneyGreen"},
    {"KeepoutColour", "clRed"},
    {"RulesColour", "clSkyBlue"},
    {"FlexPcbColour", "clBlue"},
    {"C", "clAqua"},
    {"D", "clFuchsia"},
    {"I", "clBlack"},
    {"J", "clPurple"},
    {"P", "clOlive"},
    {"Q", "clGray"},
    {"R", "clLime"},
    {"S", "clBlue"},
    {"U", "clBlack"},
}};

constexpr const char* cUnknownKeyColour = "clRed";

} // namespace

std::string GetDefaultColourName(const std::string& aKey)
{
  for (const auto& [key, colour] : cDefaultColours)
    if (SameText(aKey, key))
      return colour;
  return cUnknownKeyColour;
}

// The default colour names by colour key.
#include "pcbaccess/DefaultColours.h"

#include "core/DesignatorColours.h"

namespace
{

/// The board's own keys, in front of the designator-prefix rows.
constexpr TKeyColour cBoardColours[] = {
    {"PcbColour", "clGreen"},        {"CopperColour", "clSilver"},
    {"SilkScreenColour", "clWhite"}, {"PrePregColour", "clMoneyGreen"},
    {"KeepoutColour", "clRed"},      {"RulesColour", "clSkyBlue"},
    {"FlexPcbColour", "clBlue"},
};

} // namespace

std::string GetDefaultColourName(const std::string& aKey)
{
  return DefaultKeyColourName(cBoardColours, aKey);
}

// The default colour names by colour key: the designator-prefix rows every colour table shares,
// and the look-up that puts a table's own rows in front of them.
#pragma once

#include <span>
#include <string>

/// One row of a colour table: a key ("PcbColour", or a designator prefix such as "C") and the name
/// of its colour ("clAqua").
struct TKeyColour
{
  const char* Key;
  const char* Colour;
};

/// The colour of aKey (letter case ignored): from aOwnRows, else from the designator-prefix rows
/// ("C" clAqua ... "U" clBlack), else "clRed".
std::string DefaultKeyColourName(std::span<const TKeyColour> aOwnRows, const std::string& aKey);

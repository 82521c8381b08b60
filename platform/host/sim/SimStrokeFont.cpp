// The substitute PCB editor's stroke font.
#include "platform/host/sim/SimStrokeFont.h"

#include "platform/host/sim/SimCoord.h"
#include "platform/rtl/SysUtils.h"

#include <cctype>
#include <cmath>
#include <map>
#include <numbers>

namespace
{

// Each glyph is a list of polylines separated by blanks; a polyline is a run of grid points, each
// point two digits "xy" with x 0-6 and y 0-8 (origin at the cell's lower left).
const std::map<char, const char*>& Glyphs()
{
  // Built once, on the first call, and shared afterwards. Letters are held as capitals only, so a
  // lookup must convert to upper case first. As an example of the format, "080060" runs from (0,8)
  // down to (0,0) and on to (6,0), while the blank in "0868 3830" lifts the pen between two
  // separate lines.
  static const std::map<char, const char*> glyphs = {{'0', "0060680800 0068"},
                                                     {'1', "273830 2040"},
                                                     {'2', "086864040060"},
                                                     {'3', "08686000 0464"},
                                                     {'4', "080464 6860"},
                                                     {'5', "6808055564615000"},
                                                     {'6', "680800606404"},
                                                     {'7', "086820"},
                                                     {'8', "0060680800 0464"},
                                                     {'9', "006068080464"},
                                                     {'A', "0006386660 0464"},
                                                     {'B', "00085867655404 5463615000"},
                                                     {'C', "68080060"},
                                                     {'D', "00084866624000"},
                                                     {'E', "68080060 0444"},
                                                     {'F', "680800 0444"},
                                                     {'G', "680800606434"},
                                                     {'H', "0008 6068 0464"},
                                                     {'I', "0868 3830 0060"},
                                                     {'J', "02006068"},
                                                     {'K', "0008 680460"},
                                                     {'L', "080060"},
                                                     {'M', "0008346860"},
                                                     {'N', "00086068"},
                                                     {'O', "0060680800"},
                                                     {'P', "0008686404"},
                                                     {'Q', "0060680800 3260"},
                                                     {'R', "0008686404 2460"},
                                                     {'S', "680804646000"},
                                                     {'T', "0868 3830"},
                                                     {'U', "08006068"},
                                                     {'V', "083068"},
                                                     {'W', "0810345068"},
                                                     {'X', "0068 0860"},
                                                     {'Y', "083468 3430"},
                                                     {'Z', "08680060"},
                                                     {'-', "1454"},
                                                     {'_', "0060"},
                                                     {'.', "2030"},
                                                     {',', "3120"},
                                                     {':', "3132 3536"},
                                                     {'/', "0068"},
                                                     {'\\', "0860"},
                                                     {'+', "1454 3236"},
                                                     {'=', "1353 1555"},
                                                     {'(', "48262240"},
                                                     {')', "28464220"},
                                                     {'*', "1256 1652 3137"},
                                                     {'#', "2028 4048 0252 0656"},
                                                     {'\'', "3837"},
                                                     {'"', "2826 4846"}};
  return glyphs;
}

/// Drawn for a character the font does not hold.
constexpr const char* cMissingGlyph = "0060680800 0068 0860";

} // namespace

// Lays the text out in cells aSize wide along a baseline starting at (aX, aY), and returns one
// record per straight piece in absolute coordinates. Each glyph point is scaled from the grid,
// shifted to its cell, then mirrored, rotated and moved by place.
std::vector<TStrokeRecord> StrokeFontStrokes(const std::string& aText, TCoord aX, TCoord aY,
                                             TCoord aSize, double aRotation, bool aMirror)
{
  std::vector<TStrokeRecord> strokes;
  // Divided as a double: an integer division would lose the fraction of a grid step and shrink the
  // glyphs.
  const double unit = static_cast<double>(aSize) / cStrokeGridHeight;
  const double angle = aRotation * std::numbers::pi / 180.0;
  const double c = std::cos(angle), s = std::sin(angle);
  const double side = aMirror ? -1.0 : 1.0;
  // The mirroring comes before the rotation, so it flips the text along its own baseline, whatever
  // the angle. At 90 degrees the local point (10, 0) lands at (aX, aY + 10), or mirrored at (aX,
  // aY - 10). Rounding comes last, once per coordinate, so errors do not add up along the text.
  auto place = [&](double aLocalX, double aLocalY, TCoord& aOutX, TCoord& aOutY)
  {
    const double x = side * aLocalX;
    aOutX = RoundCoord(aX + x * c - aLocalY * s);
    aOutY = RoundCoord(aY + x * s + aLocalY * c);
  };
  for (size_t i = 0; i < aText.size(); ++i)
  {
    // std::isspace and std::toupper are undefined for negative values other than EOF, which a
    // plain char above 127 can give.
    const unsigned char ch = static_cast<unsigned char>(aText[i]);
    // Draws nothing, but the index still moves on, so a blank leaves an empty cell.
    if (std::isspace(ch))
      continue;
    auto it = Glyphs().find(static_cast<char>(std::toupper(ch)));
    const std::string glyph = it == Glyphs().end() ? cMissingGlyph : it->second;
    // The cell's left edge follows from the character's index alone: every character takes the
    // same width, and with aSize 100 the third one starts at 200. The product is formed in double,
    // so a long text does not overflow integer arithmetic here.
    const double cellX = static_cast<double>(aSize) * static_cast<double>(i);
    size_t start = 0;
    while (start < glyph.size())
    {
      size_t end = glyph.find(' ', start);
      if (end == std::string::npos)
        end = glyph.size();
      // Steps by one point (two digits) while reading two, so each point inside a polyline ends
      // one stroke and starts the next. For "080060" p takes 0 and 2, giving two strokes; at 4 no
      // second point is left. Shared points are worked out from the same numbers both times, so
      // the strokes meet exactly after rounding.
      for (size_t p = start; p + 3 < end; p += 2)
      {
        TStrokeRecord stroke;
        place(cellX + (glyph[p] - '0') * unit, (glyph[p + 1] - '0') * unit, stroke.x1, stroke.y1);
        place(cellX + (glyph[p + 2] - '0') * unit, (glyph[p + 3] - '0') * unit, stroke.x2,
              stroke.y2);
        strokes.push_back(stroke);
      }
      // Skips the blank; after the last polyline this passes the glyph's size and ends the loop.
      start = end + 1;
    }
  }
  return strokes;
}

TStrokeRecord TSimStrokeArray::GetState_StrokeRecord(int aIndex)
{
  // Indices start at 1, so index 1 reads Strokes[0]. Zero, a negative index or one beyond the
  // count gives a default record instead of reading outside the array.
  return aIndex >= 1 && aIndex <= GetState_Count() ? Strokes[aIndex - 1] : TStrokeRecord{};
}

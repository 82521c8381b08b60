// Outline element as text: kind names, descriptions for listings, precision and rounding through
// text.
#include "geometry/GeometryNumbers.h"
#include "geometry/OutlineObject.h"
#include "platform/rtl/SysUtils.h"

using geometry_detail::RoundHalfEven;
using geometry_detail::ThroughFormat;

namespace
{
// A zero in these patterns is a digit that gets written even when it is not needed, so 0.5 is
// listed by Coord with nine places as 0.500000000 and 45 by Angle as 45.00.
const char* const cCoordFormat = "0.000000000";
const char* const cAngleFormat = "0.00";
const char* const cShowAllFormat = "0.000";
const char* const cFormattedOutputFormat = "0.0000";

std::string Coord(double v)
{
  return FormatFloat(cCoordFormat, v);
}
std::string Angle(double v)
{
  return FormatFloat(cAngleFormat, v);
}

/// The hole role in listings: the type word, empty for no type.
std::string HoleRoleText(TIdfHoleType t)
{
  // The range test comes first because HoleTypeWord never returns an empty text: htIdfNONE would
  // give "None" and a stray value such as 9 would give "Other". Both come out empty here.
  return t >= htIdfPin && t <= htIdfOther ? HoleTypeWord(t) : "";
}

std::string PlatedText(bool Plated)
{
  return Plated ? "Plated" : "Non-Plated";
}

std::string DirectionText(bool IsCW)
{
  return IsCW ? "Cw" : "Counter_Cw";
}
} // namespace

const char* HoleTypeWord(TIdfHoleType aType)
{
  switch (aType)
  {
  case htIdfNONE:
    return "None";
  case htIdfPin:
    return "Pin";
  case htIdfVia:
    return "Via";
  case htIdfMounting:
    return "Mtg";
  case htIdfTooling:
    return "Tooling";
  default:
    return "Other";
  }
}

// GetInfo, ShowAll and FormattedOutput all embed this word, so changing one changes all three
// outputs. Rounded and chamfered rectangles have no case and share the default word with values
// outside the enumeration.
std::string TOutlineObject::GetElementName() const
{
  switch (Element)
  {
  case etLine:
    return "Line";
  case etArc:
    return "Arc";
  case etCircle:
    return "Circle";
  case etRectangle:
    return "Rectangle";
  case etSquare:
    return "Square";
  case etOval:
    return "Oval";
  case etSlot:
    return "Slot";
  case etCircularPad:
    return "Circular Pad";
  case etRectangularPad:
    return "Rectangular Pad";
  case etOctagonalPad:
    return "Octagonal Pad";
  case etText:
    return "Text";
  case etHole:
    return "Hole";
  case etCylinder:
    return "Cylinder";
  case etSphere:
    return "Sphere";
  default:
    return "UnKnown";
  }
}

std::string TOutlineObject::GetInfo() const
{
  // The pieces are built for every kind before the switch picks among them. C and A carry their
  // own leading separator so they can follow P directly; a circle, which uses C alone, therefore
  // shows a bar right after the ">".
  const std::string P = Coord(X1) + " , " + Coord(Y1) + " ; " + Coord(X2) + " , " + Coord(Y2);
  const std::string C = " | " + Coord(xc) + " , " + Coord(yc) + " | " + Coord(Rad);
  const std::string A = " | " + Angle(StartAngle) + " , " + Angle(EndAngle);
  const std::string T = " | " + LayerName + " ; " + Coord(WidthOrHeight);

  std::string Details;
  switch (Element)
  {
  case etLine:
    Details = P + " | " + LayerName + " | " + NetName;
    break;
  case etArc:
    Details = P + C + A;
    break;
  case etCircle:
  case etCircularPad:
  case etHole:
    Details = C;
    break;
  case etRectangle:
  case etSquare:
  case etRectangularPad:
  case etOctagonalPad:
  case etCylinder:
  case etSphere:
    Details = P;
    break;
  case etOval:
  case etSlot:
    Details = P + C;
    break;
  case etText:
    Details = P + " | " + Comment + " | " + FontName + " |" + Coord(TextHeight) + " |" +
              FloatToStr(TextWidthFactor);
    if (TextIsBold)
      Details += " | Bold";
    if (TextIsItalic)
      Details += " | Italic";
    break;
  default:
    break;
  }
  // Layer and width follow for every kind, including those the switch leaves without details.
  Details += T;

  std::string Result = " : " + IntToStr(LoopLabel) + " | " + GetElementName() + " > " + Details;
  if (Element == etHole)
    Result += " ; " + PlatedText(Plated);
  if (Element == etArc)
    Result += " | " + DirectionText(IsCW);
  // Added even when the comment is empty, so the line then ends in a bare separator, unlike
  // ShowAll, which drops an empty comment.
  Result += " | " + Comment;
  return Result;
}

std::string TOutlineObject::ShowAll() const
{
  auto F = [](double v) { return FormatFloat(cShowAllFormat, v); };
  std::string Result = GetElementName() + " " + F(X1) + " " + F(Y1) + " " + F(X2) + " " + F(Y2) +
                       " " + F(xc) + " " + F(yc) + " | " + F(Rad) + " " + F(StartAngle) + " " +
                       F(EndAngle) + " | " + KeepoutType + " " + LayerName;
  if (!Comment.empty())
    Result += " " + Comment;
  if (Element == etText)
    Result += " | " + FontName + " : " + FloatToStr(TextWidthFactor) + ", " +
              FloatToStr(TextHeightFactor);
  return Result;
}

std::string TOutlineObject::FormattedOutput() const
{
  auto F = [](double v) { return FormatFloat(cFormattedOutputFormat, v); };
  std::string Result = " : " + IntToStr(LoopLabel);
  // Empty values still get their "|", which keeps positions fixed: the name is field 1 after the
  // loop label, Rad is 8, Comment 14 and the hole role 16. An arc or a hole then adds a 17th, its
  // direction or its plating.
  for (const std::string& Field :
       {GetElementName(), F(X1), F(Y1), F(X2), F(Y2), F(xc), F(yc), F(Rad), F(StartAngle),
        F(EndAngle), F(WidthOrHeight), F(HoleSize), F(TextHeight), Comment.Str(), KeepoutType.Str(),
        HoleRoleText(IdfHoleType)})
    Result += "|" + Field;
  if (Element == etArc)
    Result += "|" + DirectionText(IsCW);
  if (Element == etHole)
    Result += "|" + PlatedText(Plated);
  return Result;
}

void TOutlineObject::ApplyPrecisionToObject(const std::string& aFormat)
{
  // The loop runs over member addresses so that each result is written back in place. Angles and
  // text factors are left out, and nothing is recomputed afterwards, so an arc's rounded end
  // points may no longer match its angles and radius exactly.
  for (double* v : {&X1, &Y1, &X2, &Y2, &xc, &yc, &Rad, &WidthOrHeight, &HoleSize, &TextHeight})
    *v = ThroughFormat(aFormat, *v);
}

void TOutlineObject::ApplyRoundingToObject()
{
  // Covers the same ten values as ApplyPrecisionToObject. Halves go to the even neighbour, so 2.5
  // becomes 2 and 3.5 becomes 4; a radius or width of 0.5 or less becomes 0.
  for (double* v : {&X1, &Y1, &X2, &Y2, &xc, &yc, &Rad, &WidthOrHeight, &HoleSize, &TextHeight})
    *v = RoundHalfEven(*v);
}

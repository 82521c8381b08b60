// Outline element text sizing: font factor table in the settings, font metrics, SolidWorks text
// parameters.
#include "core/FontUtils.h"
#include "core/GetRegInfoExt.h"
#include "core/StringHelpers.h"
#include "geometry/GeometryNumbers.h"
#include "geometry/OutlineObject.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Fonts.h"

#include <cmath>
#include <numbers>

namespace
{
// Settings value holding the font factor table, items "NAME=H,W" joined by "|".
const char* const cFontDataValueName = "FontData";
const char* const cDefaultFontName = "DEFAULT";
// Written when the settings hold no table.
const char* const cDefaultFontData = "DEFAULT=1.25,1.1|FORMAT=H,W|ARIAL=1.0,1.1|CANDARA=1.0,1.0|"
                                     "TAHOMA=1.0,1.0|\"SONY SKETCH EF\"=1.1,1.2";
const char* const cUnknownFontFactors = "=1.0,1.0";

/// Number of characters of a UTF-8 text (continuation bytes not counted).
int CharacterCount(const std::string& Text)
{
  int n = 0;
  for (unsigned char c : Text)
    if ((c & 0xC0) != 0x80)
      ++n;
  return n;
}

/// A factor from the table: read in the user's number format; the table's own
/// "." form is accepted as well, so that users with a decimal comma read the
/// same factors; 1.0 when the field is not a number.
double FactorFromField(const std::string& Field)
{
  double Value = 0.0;
  if (TryStrToFloat(Field, Value))
    return Value;
  TFormatSettings Dot;
  Dot.DecimalSeparator = '.';
  if (TryStrToFloat(Field, Value, Dot))
    return Value;
  return 1.0;
}

/// Height of the text in mils as the font routine wants it.
int TextSizeInMils(double TextHeightInMetres)
{
  const double Mils = TextHeightInMetres * 1000.0 * 1000.0 / cMicrometresPerMil;
  if (!(std::fabs(Mils) < 2.0e9))
    return 0;
  return static_cast<int>(Round(Mils));
}

double Radians(double Degrees)
{
  return Degrees * std::numbers::pi / 180.0;
}
} // namespace

void TOutlineObject::SetTextScaleFactors(const std::string& aRegKey)
{
  TGetInfoFromRegistry Reg;
  Reg.SetKey(aRegKey);
  std::string Table = Reg.GetStringFromRegistry(cFontDataValueName);
  if (Table.empty())
  {
    Table = cDefaultFontData;
    Reg.SetStringInRegistry(cFontDataValueName, Table);
  }

  const std::string Font = FontName.empty() ? std::string(cDefaultFontName) : FontName;
  const std::string UpperFont = UpperCase(Font);
  if (Pos(UpperFont, UpperCase(Table)) == 0)
  {
    const bool NeedsQuotes =
        Font.find(',') != std::string::npos || Font.find(' ') != std::string::npos;
    Table += "|" + (NeedsQuotes ? "\"" + Font + "\"" : Font) + cUnknownFontFactors;
    Reg.SetStringInRegistry(cFontDataValueName, Table);
  }

  const std::string Value = GetValueForName(UpperCase(Table), '|', UpperFont);
  TextHeightFactor = FactorFromField(GetField(Value, 1, ','));
  TextWidthFactor = FactorFromField(GetField(Value, 2, ','));
}

void TOutlineObject::GetVedidiTtTextSize(double& aTextHeight, double& aTextLength) const
{
  TTextMetric TM;
  GetTrueTypeTextMetrics(TextSizeInMils(TextHeight), FontName, TM);
  aTextLength = CharacterCount(Comment) * TM.tmAveCharWidth * cMetresPerMil * cTrueTypeLengthFactor;
  aTextHeight = TM.tmAscent * cMetresPerMil * TextHeightFactor;
}

void TOutlineObject::GetSwTextSize(double& aTextHeight, double& aTextLength,
                                   double& aWidthFactor) const
{
  TTextMetric TM;
  GetTrueTypeTextMetrics(TextSizeInMils(TextHeight), FontName, TM);
  aTextLength = CharacterCount(Comment) * TM.tmAveCharWidth * cMetresPerMil;
  aTextHeight = TM.tmAscent * cMetresPerMil;
  aWidthFactor = TextWidthFactor;
}

void TOutlineObject::GetVedidiStrokeTextSize(double& aTextHeight, double& aTextLength) const
{
  TTextMetric TM;
  GetTrueTypeTextMetrics(TextSizeInMils(TextHeight), FontName, TM);
  aTextLength = CharacterCount(Comment) * cStrokeLengthFactor * TM.tmAveCharWidth * cMetresPerMil;
  aTextHeight = TM.tmHeight * cMetresPerMil;
}

void TOutlineObject::GetSwTextParams(bool aTop, double& aX1, double& aY1, double& aX2, double& aY2,
                                     double& SwTextHeight, int& VerticalFlip,
                                     int& HorizontalFlip) const
{
  double Length = 0.0;
  GetVedidiTtTextSize(SwTextHeight, Length);
  double Angle = StartAngle;
  if (aTop)
  {
    if (StartAngle > 90 && StartAngle < 180)
    {
      Angle = StartAngle + 180;
      VerticalFlip = 1;
      HorizontalFlip = 1;
    }
    else
    {
      VerticalFlip = 0;
      HorizontalFlip = 0;
    }
  }
  else
  {
    VerticalFlip = 1;
    HorizontalFlip = 1;
    Angle = (StartAngle > 180 && StartAngle < 270) ? StartAngle + 90 : StartAngle + 180;
  }
  aX1 = xc;
  aY1 = yc;
  aX2 = aX1 + Length * std::cos(Radians(Angle));
  aY2 = aY1 + Length * std::sin(Radians(Angle));
}

void TOutlineObject::GetDoRovezavTextParams(bool aTop, double& aX1, double& aY1, double& aX2,
                                            double& aY2, double& SwTextHeight, int& VerticalFlip,
                                            int& HorizontalFlip)
{
  double Length = 0.0;
  if (IsTtFont)
    GetVedidiTtTextSize(SwTextHeight, Length);
  else
    GetVedidiStrokeTextSize(SwTextHeight, Length);
  if (StartAngle == 360.0)
    StartAngle = 0.0;
  // Texts that would read upside down are flipped and turned half round; a
  // bottom-side text is seen from below, so its readable range is the other half.
  const bool Flip =
      aTop ? (StartAngle > 90 && StartAngle <= 270) : (StartAngle < 90 || StartAngle >= 270);
  double Angle = StartAngle;
  VerticalFlip = 0;
  if (Flip)
  {
    VerticalFlip = 1;
    Angle = StartAngle + 180;
  }
  HorizontalFlip = 0;
  aX1 = xc;
  aY1 = yc;
  aX2 = aX1 + Length * std::cos(Radians(Angle));
  aY2 = aY1 + Length * std::sin(Radians(Angle));
}

void TOutlineObject::AdjustInventorTextBox(bool aTop, bool& JustifyLeft)
{
  double a = std::fmod(StartAngle, 360.0);
  if (a < 0)
    a += 360.0;
  if (a >= 45 && a < 135)
    StartAngle = 90;
  else if (a >= 135 && a < 225)
    StartAngle = 180;
  else if (a >= 225 && a < 315)
    StartAngle = 270;
  else
    StartAngle = 0;
  // A text box reads from its left edge when it faces the viewer of its side.
  JustifyLeft =
      aTop ? (StartAngle == 0 || StartAngle == 90) : (StartAngle == 180 || StartAngle == 270);
}

void TOutlineObject::SetTextWidthFactor()
{
  const std::string Font = UpperCase(FontName);
  if (Font == "CANDARA")
    TextWidthFactor = 0.89;
  else if (Font == "TAHOMA")
    TextWidthFactor = 0.9;
  else if (Font == "SONY SKETCH EF")
    TextWidthFactor = 0.76;
  else
    TextWidthFactor = 1.0;
}

void TOutlineObject::SetVedidiTextHeightAndWidthFactors(double& HeightFactor,
                                                        double& WidthFactor) const
{
  const std::string Font = UpperCase(FontName);
  if (Font == "ARIAL")
  {
    HeightFactor = 0.75;
    WidthFactor = 1.05;
  }
  else if (Font == "CANDARA")
  {
    HeightFactor = 0.65;
    WidthFactor = 1.01;
  }
  else if (Font == "TAHOMA")
  {
    HeightFactor = 0.65;
    WidthFactor = 1.1;
  }
  else if (Font == "SONY SKETCH EF")
  {
    HeightFactor = 0.61;
    WidthFactor = 0.99;
  }
  else
  {
    HeightFactor = 0.75;
    WidthFactor = 1.1;
  }
}

// Deterministic font metrics from fixed design tables, scaled to the requested height.
#include "platform/win/Fonts.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Cursor.h"

#include <cmath>
#include <cstdlib>

namespace
{

// Height asked by a font of height 0: the platform's default cell of 16 pixels.
constexpr int DefaultCellHeight = 16;

/// Design metrics of a typeface in font units.
struct TFaceTable
{
  const char* Name;
  int EmUnits;
  int Ascent;
  int Descent;
  int LineGap;
  int AvgWidth;
  int MaxWidth;
  bool Monospaced;
  uint8_t PitchAndFamily;
};

// TMPF bits: 0x01 variable pitch, 0x02 vector, 0x04 TrueType; families 0x10 roman, 0x20 swiss, 0x30
// modern.
const TFaceTable Faces[] = {
    {"Arial", 2048, 1854, 434, 67, 904, 4096, false, 0x27},
    {"Courier New", 2048, 1705, 615, 0, 1229, 1229, true, 0x36},
    {"Times New Roman", 2048, 1825, 443, 87, 821, 4096, false, 0x17},
    {"Tahoma", 2048, 2049, 423, 0, 1000, 3800, false, 0x27},
    {"Segoe UI", 2048, 2210, 514, 0, 1079, 4000, false, 0x27},
    {"Verdana", 2048, 2059, 430, 0, 1186, 4000, false, 0x27},
    {"MS Sans Serif", 2048, 1780, 420, 0, 900, 3000, false, 0x27},
    {"Consolas", 2048, 1884, 514, 0, 1126, 1126, true, 0x36},
};

const TFaceTable& FaceFor(const std::string& Name)
{
  for (const TFaceTable& F : Faces)
    if (SameText(Name, F.Name))
      return F;
  return Faces[0]; // an unknown face is substituted by Arial
}

int RoundHalfUp(double V)
{
  return static_cast<int>(std::floor(V + 0.5));
}

/// Pixels per font unit for a font height: > 0 cell height, < 0 em height.
double ScaleFor(const TFaceTable& F, int Height)
{
  if (Height == 0)
    Height = DefaultCellHeight;
  if (Height > 0)
    return static_cast<double>(Height) / (F.Ascent + F.Descent);
  return static_cast<double>(-Height) / F.EmUnits;
}

/// Width class of a character for proportional faces, as a fraction of the average width.
double WidthFactor(char32_t C)
{
  static const std::string Narrow = "il.,;:'|!jtfI[]()`";
  static const std::string Wide = "MWmw@%";
  if (C < 0x80)
  {
    const char A = static_cast<char>(C);
    if (Narrow.find(A) != std::string::npos)
      return 0.5;
    if (Wide.find(A) != std::string::npos)
      return 1.6;
    if (A == ' ')
      return 0.55;
    if (A >= 'A' && A <= 'Z')
      return 1.25;
  }
  return 1.0;
}

int MulDiv(int A, int B, int C)
{
  if (C == 0)
    return -1;
  const double R = static_cast<double>(A) * B / C;
  return static_cast<int>(R < 0 ? -std::floor(-R + 0.5) : std::floor(R + 0.5));
}

} // namespace

TFont::TFont() : PixelsPerInch(Screen().PixelsPerInch) {}

int TFont::Size() const
{
  return -MulDiv(FHeight, 72, PixelsPerInch);
}

void TFont::SetSize(int Points)
{
  FHeight = -MulDiv(Points, PixelsPerInch, 72);
}

TCanvas::TCanvas() : Font(std::make_shared<TFont>()) {}

bool TCanvas::GetTextMetrics(TTextMetric& TM) const
{
  if (TFaultInjection::ShouldFail("GetTextMetrics") || !Font)
    return false;
  const TFaceTable& F = FaceFor(Font->Name);
  const double S = ScaleFor(F, Font->Height());
  TTextMetric R;
  R.tmAscent = RoundHalfUp(F.Ascent * S);
  R.tmDescent = RoundHalfUp(F.Descent * S);
  R.tmHeight = R.tmAscent + R.tmDescent;
  R.tmInternalLeading = R.tmHeight - RoundHalfUp(F.EmUnits * S);
  if (R.tmInternalLeading < 0)
    R.tmInternalLeading = 0;
  R.tmExternalLeading = RoundHalfUp(F.LineGap * S);
  R.tmAveCharWidth = std::max(1, RoundHalfUp(F.AvgWidth * S));
  R.tmMaxCharWidth = std::max(1, RoundHalfUp(F.MaxWidth * S));
  R.tmWeight = Font->Bold ? 700 : 400;
  R.tmItalic = Font->Italic ? 1 : 0;
  R.tmDigitizedAspectX = Font->PixelsPerInch;
  R.tmDigitizedAspectY = Font->PixelsPerInch;
  R.tmPitchAndFamily = F.PitchAndFamily;
  TM = R;
  return true;
}

int TCanvas::TextWidth(const std::string& Text) const
{
  if (!Font)
    return 0;
  const TFaceTable& F = FaceFor(Font->Name);
  const double S = ScaleFor(F, Font->Height());
  const double Avg = F.AvgWidth * S;
  int W = 0;
  for (size_t I = 0; I < Text.size(); ++I)
  {
    const unsigned char B = static_cast<unsigned char>(Text[I]);
    if ((B & 0xC0) == 0x80)
      continue; // continuation bytes of one character
    W += RoundHalfUp((F.Monospaced ? 1.0 : WidthFactor(B < 0x80 ? B : 0x100)) * Avg);
  }
  return W;
}

int TCanvas::TextHeight(const std::string&) const
{
  TTextMetric TM;
  return GetTextMetrics(TM) ? TM.tmHeight : 0;
}

TBitmap::TBitmap() : Canvas(std::make_shared<TCanvas>()) {}

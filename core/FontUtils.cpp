// Font heights and text metrics on an off-screen bitmap's canvas.
#include "core/FontUtils.h"

#include "platform/ui/Dialogs.h"

namespace
{
// The ascent search stops after this many metric readings, whatever it reached.
constexpr int cMaxAscentReadings = 11;
// Added to ascent + descent between readings so each step asks for a visibly larger cell.
constexpr int cAscentStepPadding = 5;
} // namespace

int GetFontHeightForAscent(int aAscent, const std::string& aFontName)
{
  if (aAscent < 0)
    return 0;
  TBitmap Bitmap;
  TCanvas& Canvas = *Bitmap.Canvas;
  Canvas.Font->Name = aFontName;
  TTextMetric Metrics;
  int Height = aAscent;
  int Readings = 0;
  do
  {
    Canvas.Font->SetHeight(Height);
    Canvas.GetTextMetrics(Metrics);
    if (++Readings == cMaxAscentReadings)
      break;
    Height = Metrics.tmAscent + Metrics.tmDescent + cAscentStepPadding;
  } while (Metrics.tmAscent <= aAscent);
  return Metrics.tmHeight;
}

void GetFontTextMetrics(int aHeight, const std::string& aFontName, TTextMetric& aMetrics)
{
  TBitmap Bitmap;
  TCanvas& Canvas = *Bitmap.Canvas;
  Canvas.Font->SetSize(-aHeight * 72 / Canvas.Font->PixelsPerInch);
  Canvas.Font->Name = aFontName;
  TTextMetric Metrics;
  if (Canvas.GetTextMetrics(Metrics))
    aMetrics = Metrics;
  else
    MessageDlg("Get Text Metric failed", mtError, {mbOK});
}

void GetTrueTypeTextMetrics(int aHeight, const std::string& aFontName, TTextMetric& aMetrics)
{
  GetFontTextMetrics(aHeight, aFontName, aMetrics);
}

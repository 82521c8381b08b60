// Outline element text sizing: the font factor table in the settings store, metrics and SolidWorks
// text placement.
#include "core/GetRegInfoExt.h"
#include "geometry/PcbObjectList.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Fonts.h"
#include "platform/win/sim/RegistryTestScope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Checks how a text element gets its size: first the height and width factors looked up by font
// name in a table kept in the settings store, then the extents worked out from font metrics, and
// last the baseline and flips handed to SolidWorks. Tests that touch the table open a
// RegistryTestScope before anything else, and the helpers read and write the same key that
// SetTextScaleFactors is given. Element sizes are in metres, while the metrics count in mils, so
// 25.4e-6 converts between them.
const char* const AppKey = "Vedidi\\Ra14\\SolidWorks";
// Entries are split by bars and hold the height before the width, so DEFAULT gives height 1.25 and
// width 1.1. Names with blanks stand in quotes.
const char* const DefaultTable = "DEFAULT=1.25,1.1|FORMAT=H,W|ARIAL=1.0,1.1|CANDARA=1.0,1.0|TAHOMA="
                                 "1.0,1.0|\"SONY SKETCH EF\"=1.1,1.2";

std::string StoredTable()
{
  TGetInfoFromRegistry Reg;
  Reg.SetKey(AppKey);
  return Reg.GetStringFromRegistry("FontData");
}

void StoreTable(const std::string& Table)
{
  TGetInfoFromRegistry Reg;
  Reg.SetKey(AppKey);
  Reg.SetStringInRegistry("FontData", Table);
}

// The centre (0.01, 0.02) serves as the text's insertion point, and Rotation goes in as the start
// angle in degrees.
TOutlineObject TextElement(const std::string& Font, const std::string& Text, double Height,
                           double Rotation)
{
  TOutlineObject T(etText, 0, 0, 0, 0, 0.01, 0.02, 0, Rotation, 0, false);
  T.FontName = Font;
  T.Comment = Text;
  T.TextHeight = Height;
  T.IsTtFont = true;
  return T;
}

TEST(OutlineTextSizeTest, EmptySettingsGetTheDefaultTable)
{
  RegistryTestScope Registry;
  // An empty font name picks the DEFAULT entry. A named font that is not in the table gets 1.0 and
  // 1.0 instead.
  TOutlineObject T = TextElement("", "R1", 0.001, 0);
  T.SetTextScaleFactors(AppKey);
  EXPECT_DOUBLE_EQ(T.TextHeightFactor, 1.25);
  EXPECT_DOUBLE_EQ(T.TextWidthFactor, 1.1);
  EXPECT_EQ(StoredTable(), DefaultTable);
}

TEST(OutlineTextSizeTest, FactorsByFontName)
{
  struct Row
  {
    const char* Name;
    const char* Stored; // nullptr: nothing stored
    const char* Font;
    double Height, Width;
    const char* TableAfter; // nullptr: as stored (or the default)
  } Rows[] = {
      {"UnknownFontAppended", nullptr, "Verdana", 1.0, 1.0,
       "DEFAULT=1.25,1.1|FORMAT=H,W|ARIAL=1.0,1.1|CANDARA=1.0,1.0|TAHOMA=1.0,1.0|\"SONY SKETCH "
       "EF\"=1.1,1.2|Verdana=1.0,1.0"},
      {"UnknownFontWithBlankQuoted", "ARIAL=2.0,3.0", "Comic Sans", 1.0, 1.0,
       "ARIAL=2.0,3.0|\"Comic Sans\"=1.0,1.0"},
      {"QuotedNameInTable", nullptr, "Sony Sketch EF", 1.1, 1.2, nullptr},
      {"NameIgnoresCase", "ARIAL=2.0,3.0", "arial", 2.0, 3.0, nullptr},
      {"NotANumberGivesOne", "ARIAL=x,2.5", "Arial", 1.0, 2.5, nullptr},
      {"SubstringCountsAsPresent", "ARIALBLACK=2.0,2.0", "Arial", 1.0, 1.0, nullptr},
  };
  for (const auto& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    // Opened anew for each row, since the lookup may write to the table and the next row must not
    // see that.
    RegistryTestScope Registry;
    if (r.Stored)
      StoreTable(r.Stored);
    TOutlineObject T = TextElement(r.Font, "X", 0.001, 0);
    T.SetTextScaleFactors(AppKey);
    EXPECT_DOUBLE_EQ(T.TextHeightFactor, r.Height);
    EXPECT_DOUBLE_EQ(T.TextWidthFactor, r.Width);
    // Falls back in order: the row's own result, then what was stored, then the default table that
    // the lookup writes into an empty store.
    const std::string Expected = r.TableAfter ? r.TableAfter : (r.Stored ? r.Stored : DefaultTable);
    EXPECT_EQ(StoredTable(), Expected);
  }
}

TEST(OutlineTextSizeTest, DecimalCommaUsersReadTheSameFactors)
{
  RegistryTestScope Registry;
  TFormatSettings FS;
  // The table itself keeps its point as decimal sign and its comma between the two factors, so
  // "1.25,1.1" must not be read by the user's format.
  FS.DecimalSeparator = ',';
  FS.ThousandSeparator = '.';
  TFormatSettingsScope Scope(FS);
  TOutlineObject T = TextElement("", "R1", 0.001, 0);
  T.SetTextScaleFactors(AppKey);
  EXPECT_DOUBLE_EQ(T.TextHeightFactor, 1.25);
  EXPECT_DOUBLE_EQ(T.TextWidthFactor, 1.1);
}

TTextMetric MetricsAt(const std::string& Font, double HeightInMetres)
{
  TBitmap Bitmap;
  // One pixel stands for one mil: 0.002 m is 2000 / 25.4 = 78.74, rounded to 79. The negative size
  // makes the font's height include its internal leading.
  const int Mils = static_cast<int>(Round(HeightInMetres * 1e6 / 25.4));
  Bitmap.Canvas->Font->SetSize(-Mils * 72 / Bitmap.Canvas->Font->PixelsPerInch);
  Bitmap.Canvas->Font->Name = Font;
  TTextMetric TM;
  Bitmap.Canvas->GetTextMetrics(TM);
  return TM;
}

TEST(OutlineTextSizeTest, TrueTypeSizeComesFromTheFontMetricsInMetres)
{
  TOutlineObject T = TextElement("Arial", "ABCD", 0.002, 0);
  T.TextHeightFactor = 2.0;
  const TTextMetric TM = MetricsAt("Arial", 0.002);
  // With a width of 0 the length checks below would pass without proving anything.
  ASSERT_GT(TM.tmAveCharWidth, 0);
  double h = 0, l = 0;
  T.GetVedidiTtTextSize(h, l);
  EXPECT_NEAR(l, 4 * TM.tmAveCharWidth * 25.4e-6 * 2.5, 1e-12);
  EXPECT_NEAR(h, TM.tmAscent * 25.4e-6 * 2.0, 1e-12);

  double sh = 0, sl = 0, wf = 0;
  T.TextWidthFactor = 0.9;
  // SolidWorks gets the bare extents, without the 2.5 and the height factor, and receives the
  // width factor separately.
  T.GetSwTextSize(sh, sl, wf);
  EXPECT_NEAR(sl, l / 2.5, 1e-12);
  EXPECT_NEAR(sh, h / 2.0, 1e-12);
  EXPECT_EQ(wf, 0.9);

  // Stroke text uses 2.1 average widths per character and the full height instead of the ascent,
  // and leaves the height factor of 2.0 out.
  T.GetVedidiStrokeTextSize(sh, sl);
  EXPECT_NEAR(sl, 4 * 2.1 * TM.tmAveCharWidth * 25.4e-6, 1e-12);
  EXPECT_NEAR(sh, TM.tmHeight * 25.4e-6, 1e-12);

  // Four bytes of UTF-8: counting bytes instead of characters would double the length.
  TOutlineObject Wide = TextElement("Arial", "\xC3\x84\xC3\x96", 0.002, 0); // two characters
  Wide.GetVedidiTtTextSize(h, l);
  EXPECT_NEAR(l, 2 * TM.tmAveCharWidth * 25.4e-6 * 2.5, 1e-12);
}

TEST(OutlineTextSizeTest, SolidWorksTextParamsFlipUpsideDownTexts)
{
  // On top, 135 degrees turns by 180 to 315 and both flips are set, while 90 still counts as
  // readable. Both bottom rows are flipped, and 200 goes to 290 rather than half round.
  struct Row
  {
    const char* Name;
    bool Top;
    double Rotation;
    double BaselineAngle;
    int VFlip, HFlip;
  } Rows[] = {
      {"TopReadable", true, 30, 30, 0, 0},   {"TopUpsideDown", true, 135, 315, 1, 1},
      {"TopStraightUp", true, 90, 90, 0, 0}, {"BottomThirdQuadrant", false, 200, 290, 1, 1},
      {"BottomOther", false, 30, 210, 1, 1},
  };
  for (const auto& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    TOutlineObject T = TextElement("Arial", "ABC", 0.002, r.Rotation);
    double x1, y1, x2, y2, h;
    // Starting at -1 shows up a flip that the call fails to set.
    int v = -1, hf = -1;
    T.GetSwTextParams(r.Top, x1, y1, x2, y2, h, v, hf);
    double th, tl;
    T.GetVedidiTtTextSize(th, tl);
    EXPECT_EQ(x1, 0.01);
    EXPECT_EQ(y1, 0.02);
    EXPECT_NEAR(h, th, 1e-15);
    const double a = r.BaselineAngle * 3.14159265358979323846 / 180;
    EXPECT_NEAR(x2, 0.01 + tl * std::cos(a), 1e-12);
    EXPECT_NEAR(y2, 0.02 + tl * std::sin(a), 1e-12);
    EXPECT_EQ(v, r.VFlip);
    EXPECT_EQ(hf, r.HFlip);
  }
}

TEST(OutlineTextSizeTest, OlderTextRoutinesNoOneCalls)
{
  // The lower-case name must still find its factors. Courier, further down, gets the fallback
  // values.
  TOutlineObject T = TextElement("candara", "AB", 0.002, 360);
  T.SetTextWidthFactor();
  EXPECT_EQ(T.TextWidthFactor, 0.89);
  double hf = 0, wf = 0;
  T.SetVedidiTextHeightAndWidthFactors(hf, wf);
  EXPECT_EQ(hf, 0.65);
  EXPECT_EQ(wf, 1.01);
  T.FontName = "Courier";
  T.SetTextWidthFactor();
  EXPECT_EQ(T.TextWidthFactor, 1.0);
  T.SetVedidiTextHeightAndWidthFactors(hf, wf);
  EXPECT_EQ(hf, 0.75);
  EXPECT_EQ(wf, 1.1);

  double x1, y1, x2, y2, h;
  int v = -1, hz = -1;
  // The call also writes to the element: a rotation of 360 is stored back as 0.
  T.GetDoRovezavTextParams(true, x1, y1, x2, y2, h, v, hz);
  EXPECT_EQ(T.StartAngle, 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(hz, 0);
  T.StartAngle = 180;
  T.GetDoRovezavTextParams(true, x1, y1, x2, y2, h, v, hz);
  EXPECT_EQ(v, 1);
  EXPECT_GT(x2, x1) << "turned half round to read left to right";

  bool Left = false;
  T.StartAngle = 100;
  // The angle snaps to an axis, 100 to 90 and later -30 to 0. Left is true going into the second
  // call, so the check for false proves it is written both times.
  T.AdjustInventorTextBox(true, Left);
  EXPECT_EQ(T.StartAngle, 90);
  EXPECT_TRUE(Left);
  T.StartAngle = -30;
  T.AdjustInventorTextBox(false, Left);
  EXPECT_EQ(T.StartAngle, 0);
  EXPECT_FALSE(Left);
}
} // namespace

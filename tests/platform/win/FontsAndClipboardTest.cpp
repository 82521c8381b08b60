// Deterministic font metrics, point and pixel sizes, the clipboard and the busy cursor.
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Cursor.h"
#include "platform/win/Fonts.h"

#include <gtest/gtest.h>

namespace
{

TTextMetric MetricsOf(const std::string& Name, int Height)
{
  // A throwaway bitmap supplies the canvas. The check below is an EXPECT because ASSERT cannot be
  // used in a function that returns a value.
  TBitmap B;
  B.Canvas->Font->Name = Name;
  B.Canvas->Font->SetHeight(Height);
  TTextMetric TM;
  EXPECT_TRUE(B.Canvas->GetTextMetrics(TM));
  return TM;
}

TEST(Fonts, PositiveHeightIsTheCellNegativeHeightTheCharacter)
{
  for (const char* Name : {"Arial", "Courier New", "Times New Roman", "Tahoma"})
  {
    SCOPED_TRACE(Name);
    const TTextMetric Cell = MetricsOf(Name, 40);
    EXPECT_EQ(Cell.tmHeight, Cell.tmAscent + Cell.tmDescent);
    EXPECT_NEAR(Cell.tmHeight, 40, 1);
    const TTextMetric Char = MetricsOf(Name, -40);
    // A negative height asks for the characters alone; the cell adds the internal leading on top,
    // so it comes out taller than the one asked for as 40.
    EXPECT_NEAR(Char.tmHeight - Char.tmInternalLeading, 40, 1);
    EXPECT_GT(Char.tmHeight, Cell.tmHeight);
  }
}

TEST(Fonts, MetricsAreTheSameOnEveryRunAndUnknownNamesUseArial)
{
  const TTextMetric A = MetricsOf("Arial", 100);
  // Fixed numbers: 81 and 19 fill the cell of 100, and a change to the built-in metrics shows
  // here.
  EXPECT_EQ(A.tmAscent, 81);
  EXPECT_EQ(A.tmDescent, 19);
  EXPECT_EQ(A.tmInternalLeading, 10);
  EXPECT_EQ(MetricsOf("arial", 100), A);
  EXPECT_EQ(MetricsOf("No Such Face", 100), A);
  EXPECT_NE(MetricsOf("Courier New", 100), A);
}

TEST(Fonts, AscentGrowsWithTheHeight)
{
  int Last = -1;
  for (int H = 1; H < 200; ++H)
  {
    const int Ascent = MetricsOf("Times New Roman", H).tmAscent;
    // Neighbouring heights may round to the same ascent, so equal is allowed but smaller is not.
    EXPECT_GE(Ascent, Last) << H;
    Last = Ascent;
  }
}

TEST(Fonts, PointSizeAndPixelHeightConvertAtThePixelDensity)
{
  TFont F;
  EXPECT_EQ(F.Name, "Tahoma");
  // Pixels are points times density over 72, negated: 8 * 96 / 72 is 10.67, so -11.
  EXPECT_EQ(F.Height(), -11);
  EXPECT_EQ(F.Size(), 8);
  F.SetSize(12);
  EXPECT_EQ(F.Height(), -16);
  F.SetSize(-30); // a negative size asks for a cell height
  EXPECT_EQ(F.Height(), 40);
  F.PixelsPerInch = 120;
  F.SetSize(10);
  // At 120 pixels per inch, 10 points are 16.67 pixels, hence -17.
  EXPECT_EQ(F.Height(), -17);
}

TEST(Fonts, TextWidthAddsCharacterWidths)
{
  TCanvas C;
  C.Font->Name = "Courier New";
  C.Font->SetHeight(-20);
  EXPECT_EQ(C.TextWidth("iiii"), C.TextWidth("WWWW")); // monospaced
  EXPECT_EQ(C.TextWidth(""), 0);
  C.Font->Name = "Arial";
  EXPECT_LT(C.TextWidth("iiii"), C.TextWidth("WWWW"));
  EXPECT_EQ(C.TextWidth("\xC3\xA9"), C.TextWidth("e")); // one character, two bytes
  EXPECT_EQ(C.TextHeight("x"), MetricsOf("Arial", -20).tmHeight);
}

TEST(Fonts, AnInjectedFailureLeavesTheRecordUnchanged)
{
  TFaultScope Faults;
  Faults.Arm("GetTextMetrics");
  TCanvas C;
  TTextMetric TM;
  // A marker value that shows whether the failed call wrote to the record.
  TM.tmHeight = 1234;
  EXPECT_FALSE(C.GetTextMetrics(TM));
  EXPECT_EQ(TM.tmHeight, 1234);
}

TEST(Clipboard, HoldsTheLastTextAndRaisesWhenItCannotBeOpened)
{
  Clipboard().Clear();
  EXPECT_FALSE(Clipboard().HasText());
  EXPECT_EQ(Clipboard().AsText(), "");
  // The clipboard is shared by the whole process, so only the difference in the count is checked.
  const int Before = Clipboard().ChangeCount();
  Clipboard().SetAsText("a\r\nb\r\n");
  EXPECT_EQ(Clipboard().AsText(), "a\r\nb\r\n");
  EXPECT_EQ(Clipboard().ChangeCount(), Before + 1);
  TFaultScope Faults;
  Faults.Arm("ClipboardOpen");
  EXPECT_THROW(Clipboard().SetAsText("x"), Exception);
  // Opening fails before anything is cleared, so the earlier text survives.
  EXPECT_EQ(Clipboard().AsText(), "a\r\nb\r\n");
  Clipboard().Clear();
}

TEST(Cursor, TheScreenRecordsTheBusyCursor)
{
  Screen().Cursor = crHourGlass;
  EXPECT_EQ(Screen().Cursor, crHourGlass);
  // Put back, because the screen object outlives the test.
  Screen().Cursor = crDefault;
  EXPECT_EQ(Screen().PixelsPerInch, 96);
}

} // namespace

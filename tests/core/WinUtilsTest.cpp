// Tests of the dialog, clipboard, cursor, colour and font helpers.
#include "core/WinUtils.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Cursor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace
{

// Exercises the user-interface helpers against a simulated dialog service, which is given its
// answers before a call and read back afterwards, while the clipboard, cursor and text metrics are
// checked through their own objects. The clipboard, cursor and dialog service are shared state, so
// the tests reset or restore them between steps. The colour tests need no fixture, and the font
// tests measure a second bitmap to confirm what a helper returned. A throwing service and an armed
// fault cover the error paths.
TStringList ListOf(std::initializer_list<const char*> Items)
{
  TStringList L;
  for (const char* S : Items)
    L.Add(S);
  return L;
}

class UiHelpersTest : public ::testing::Test
{
protected:
  // The clipboard outlives a single test, so text left by an earlier one could pass for a copy
  // made here.
  UiHelpersTest() { Clipboard().Clear(); }
  ~UiHelpersTest() override { Screen().Cursor = crDefault; }
  TDialogSimScope Dialogs;
};

TEST_F(UiHelpersTest, CopyOffersShowTheTextAndCopyOnlyOnYes)
{
  const TStringList Two = ListOf({"a", "b"});
  struct TCase
  {
    const char* Name;
    std::function<void()> Show;
    std::vector<TModalResult> Answers;
    std::vector<std::string> Texts;
    std::string Clip;
  };
  // Only the list's own text reaches the clipboard, never the question joined to it by "\n\r".
  // ShowDataAndOfferCopy asks first and then shows the data in a second dialog whatever the
  // answer, so its cases queue two buttons; an empty list gets one notice that uses up no queued
  // answer.
  const std::vector<TCase> Cases = {
      {"list, yes",
       [&] { ShowListAndOfferCopy(Two); },
       {mrYes},
       {"a\r\nb\r\n\n\rCopy to Clipboard?"},
       "a\r\nb\r\n"},
      {"list, no",
       [&] { ShowListAndOfferCopy(Two); },
       {mrNo},
       {"a\r\nb\r\n\n\rCopy to Clipboard?"},
       ""},
      {"text, yes",
       [] { ShowTextAndOfferCopy("one"); },
       {mrYes},
       {"one\r\n\n\rCopy to Clipboard?"},
       "one\r\n"},
      {"data, empty",
       [] { ShowDataAndOfferCopy("Title", TStringList()); },
       {},
       {"No data to display"},
       ""},
      {"data, yes",
       [&] { ShowDataAndOfferCopy("Title", Two); },
       {mrYes, mrOk},
       {"Title\n\rCopy data to Clipboard?", "a\r\nb\r\n"},
       "a\r\nb\r\n"},
      {"data, no still shows",
       [&] { ShowDataAndOfferCopy("Title", Two); },
       {mrNo, mrOk},
       {"Title\n\rCopy data to Clipboard?", "a\r\nb\r\n"},
       ""},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    Dialogs->ClearRecord();
    Clipboard().Clear();
    for (TModalResult R : C.Answers)
      Dialogs->QueueButton(R);
    C.Show();
    EXPECT_EQ(Dialogs->ShownTexts(), C.Texts);
    EXPECT_EQ(Clipboard().AsText(), C.Clip);
    // Every queued answer must have been used, or a leftover one would answer the first dialog of
    // the next case.
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  // The record grows with each dialog, so it is emptied to make entry 0 the one shown below.
  Dialogs->ClearRecord();
  Dialogs->QueueButton(mrNo);
  ShowListAndOfferCopy(Two);
  EXPECT_EQ(Dialogs->Shown()[0].DlgType, mtInformation);
  EXPECT_EQ(Dialogs->Shown()[0].Buttons, mbYesNo);
}

/// A dialog service that fails as a broken shell would.
class TFailingDialogs : public IDialogService
{
public:
  void Show(TShownDialog&) override { throw std::runtime_error("shell failed"); }
};

TEST_F(UiHelpersTest, DialogsCursorAndClipboard)
{
  Dialogs->QueuePick("C:\\Picked");
  EXPECT_EQ(BrowseForFolder("Browse to Folder", "C:\\"), "C:\\Picked");
  EXPECT_EQ(Dialogs->Shown()[0].Caption, "Browse to Folder");
  Dialogs->QueueCancel();
  EXPECT_EQ(BrowseForFolder("", ""), "");
  // The exchange hands back the service in use, which must be put back afterwards so that later
  // dialogs reach the simulation again.
  auto Previous = ExchangeDialogService(std::make_shared<TFailingDialogs>());
  EXPECT_EQ(BrowseForFolder("x", ""), "") << "any error gives an empty answer";
  ExchangeDialogService(Previous);

  TOpenDialog Open;
  SetUpOpenDialog(Open, "Browse to Ecad Hint Map file", ".map", "ecad_hint");
  EXPECT_EQ(Open.Title, "Browse to Ecad Hint Map file");
  EXPECT_EQ(Open.Filter, "All Files (*.*)|*.*|ecad_hint(*.map)|*.map");
  // The filter is a row of name and pattern pairs counted from 1, so 2 preselects the ecad_hint
  // pair and not "All Files".
  EXPECT_EQ(Open.FilterIndex, 2);

  SetBusyCursor(true);
  EXPECT_EQ(Screen().Cursor, crHourGlass);
  SetBusyCursor(false);
  EXPECT_EQ(Screen().Cursor, crDefault);

  CopyListToClipboard(ListOf({"x", ""}));
  EXPECT_EQ(Clipboard().AsText(), "x\r\n\r\n");

  // Stopping at 126 keeps the increment within a signed char, whose largest value is 127.
  for (char C = 1; C < 127; ++C)
    EXPECT_EQ(IsDigitChar(C), C >= '0' && C <= '9') << C;
}

// Red sits in the lowest byte and blue in the highest: 0x336699 has red 0x99, green 0x66 and blue
// 0x33, and 51 / 255 gives the 0.2 in the table.
TEST(ColourTest, WindowsColourValuesAndFractions)
{
  struct TCase
  {
    int32_t Colour;
    double R, G, B;
  };
  const TCase Cases[] = {{255, 1, 0, 0},
                         {65280, 0, 1, 0},
                         {0xFF0000, 0, 0, 1},
                         {0x336699, 0x99 / 255.0, 0x66 / 255.0, 0.2}};
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Colour);
    // Starting at -1, outside the range of a fraction, exposes an output that the helper leaves
    // unwritten.
    double R = -1, G = -1, B = -1;
    ColourToRgbFractions(C.Colour, R, G, B);
    EXPECT_DOUBLE_EQ(R, C.R);
    EXPECT_DOUBLE_EQ(G, C.G);
    EXPECT_DOUBLE_EQ(B, C.B);
    EXPECT_EQ(ColourFromByteValues(R * 255, G * 255, B * 255), C.Colour);
  }
  EXPECT_EQ(ColourFromByteValues(255, 0, 0), 255);
  EXPECT_EQ(ColourFromByteValues(0.5, 1.5, 2.5), 0 + 2 * 256 + 2 * 65536)
      << "halves go to the even neighbour";
  // Values outside a byte once overflowed the sum; each is held to 0-255 now.
  EXPECT_EQ(ColourFromByteValues(256, -1, 1e300), 0xFF0000 + 0xFF);
  // Red is held at 0, green at 255 and not-a-number becomes 0, which leaves just the green byte,
  // 0xFF00.
  EXPECT_EQ(ColourFromByteValues(-1e300, 1e19, std::nan("")), 0xFF00);
  EXPECT_EQ(ColourFromByteValues(255.4, 0, -0.4), 0xFF);
}

TEST(FontTest, AscentSearchGrowsTheCellUntilTheAscentExceedsIt)
{
  EXPECT_EQ(GetFontHeightForAscent(-1, "Arial"), 0);
  for (const int Ascent : {0, 1, 10, 20, 100})
  {
    SCOPED_TRACE(Ascent);
    const int Height = GetFontHeightForAscent(Ascent, "Arial");
    TBitmap Bitmap;
    Bitmap.Canvas->Font->Name = "Arial";
    Bitmap.Canvas->Font->SetHeight(Height);
    TTextMetric M;
    ASSERT_TRUE(Bitmap.Canvas->GetTextMetrics(M));
    // The measured height equals the height set, so the helper's result is a full cell height,
    // with ascent and descent together, and can be given to SetHeight as it is.
    EXPECT_EQ(M.tmHeight, Height);
    EXPECT_GT(M.tmAscent, Ascent);
  }
}

TEST(FontTest, TextMetricsTakeTheSizeInPointsTruncated)
{
  TDialogSimScope Dialogs;
  // The middle pair shows the truncation: at 96 dots per inch 10 pixels are 7.5 points, cut to 7,
  // which is 9.33 pixels and so a cell of 9. The sizes 24 and 16 are exactly 18 and 12 points and
  // come back unchanged.
  for (const auto& [Asked, Cell] : std::vector<std::pair<int, int>>{{24, 24}, {10, 9}, {16, 16}})
  {
    SCOPED_TRACE(Asked);
    TTextMetric Got;
    GetFontTextMetrics(Asked, "Courier New", Got);
    TBitmap Bitmap;
    Bitmap.Canvas->Font->Name = "Courier New";
    Bitmap.Canvas->Font->SetHeight(Cell);
    TTextMetric Expected;
    ASSERT_TRUE(Bitmap.Canvas->GetTextMetrics(Expected));
    EXPECT_EQ(Got, Expected);
    TTextMetric TrueType;
    GetTrueTypeTextMetrics(Asked, "Courier New", TrueType);
    EXPECT_EQ(TrueType, Expected);
  }
  EXPECT_TRUE(Dialogs->Shown().empty());

  TFaultScope Faults;
  Faults.Arm("GetTextMetrics");
  TTextMetric Kept;
  // The marker value shows that a failed call leaves the caller's record as it was and reports the
  // failure in an error box.
  Kept.tmHeight = 1234;
  GetFontTextMetrics(20, "Arial", Kept);
  EXPECT_EQ(Kept.tmHeight, 1234);
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text, "Get Text Metric failed");
  EXPECT_EQ(Dialogs->Shown()[0].DlgType, mtError);
  EXPECT_EQ(Dialogs->Shown()[0].Buttons, TMsgDlgButtons{mbOK});
}

} // namespace

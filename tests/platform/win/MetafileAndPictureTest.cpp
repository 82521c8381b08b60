// The recording metafile canvas, the clipboard's picture formats and the bitmap's pixels.
#include "platform/rtl/SysUtils.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Fonts.h"
#include "platform/win/Metafile.h"

#include <gtest/gtest.h>

namespace
{

// Builds the picture the tests share. The window has its origin at (-10, 110) and a negative
// height, so y grows upwards, and each logical unit covers two device units. The canvas closes as
// the function returns, which is when the records reach the metafile.
std::shared_ptr<TMetafile> DrawnPicture()
{
  auto M = std::make_shared<TMetafile>();
  TMetafileCanvas C(M, 0, "Maker", "Title");
  C.SetMapMode(MM_ANISOTROPIC);
  C.SetWindowOrgEx(-10, 110);
  C.SetWindowExtEx(100, -100);
  C.SetViewportExtEx(200, 200);
  C.Pen.Width = 3;
  C.Polyline({{0, 0}, {100, 100}});
  C.SetArcDirection(AD_CLOCKWISE);
  C.Ellipse(0, 10, 10, 0);
  return M;
}

TEST(Metafile, RecordsReachTheMetafileWhenTheCanvasCloses)
{
  auto M = std::make_shared<TMetafile>();
  {
    TMetafileCanvas C(M, 0, "Maker", "Title");
    C.Polyline({{1, 2}, {3, 4}});
    // While the canvas is open its records are held back, and the metafile has no handle.
    EXPECT_TRUE(M->Records.empty());
    EXPECT_EQ(M->Handle(), 0u);
  }
  ASSERT_EQ(M->Records.size(), 1u);
  EXPECT_NE(M->Handle(), 0u);
  EXPECT_EQ(M->CreatedBy, "Maker");
  EXPECT_EQ(M->Description, "Title");

  const auto P = DrawnPicture();
  // The four mapping calls are records 0 to 3, so the line is record 4; setting the pen width adds
  // no record.
  EXPECT_EQ(P->Records[4].Pen.Width, 3);
  EXPECT_EQ(P->Records.back().Kind, mrEllipse);
  EXPECT_EQ(P->Records.back().ArcDirection, AD_CLOCKWISE)
      << "drawing records keep the state in force";
}

TEST(Metafile, AnisotropicMappingTakesTheWindowOntoTheViewport)
{
  const auto P = DrawnPicture();
  EXPECT_EQ(LogicalToDevice(*P, {-10, 110}), (TPoint{0, 0}));
  // x is (90 + 10) * 200 / 100 = 200 and y is (10 - 110) * 200 / -100 = 200, the far corner.
  EXPECT_EQ(LogicalToDevice(*P, {90, 10}), (TPoint{200, 200}));
  // The last argument limits how many records take effect; with 0, no mapping has been set.
  EXPECT_EQ(LogicalToDevice(*P, {0, 0}, 0), (TPoint{0, 0})) << "before any setting: one to one";
}

TEST(Metafile, OnlyAClosedMetafileConvertsToTheOlderForm)
{
  TMetafile Open;
  // No canvas has ever closed on this one, so it has no handle to convert.
  EXPECT_THROW(ConvertToWinMetafile(Open, MM_ANISOTROPIC, 0), Exception);
  const auto P = DrawnPicture();
  const auto W = ConvertToWinMetafile(*P, MM_ANISOTROPIC, 0);
  EXPECT_FALSE(W->Enhanced);
  EXPECT_EQ(W->ConvertedMapMode, MM_ANISOTROPIC);
  EXPECT_EQ(W->Records, P->Records);
  EXPECT_TRUE(W->CreatedBy.empty());
}

TEST(ClipboardPictures, PicturesSitBesideEachOtherAndTextReplacesThem)
{
  TClipboard& C = Clipboard();
  C.Clear();
  const auto P = DrawnPicture();
  C.Open();
  EXPECT_TRUE(C.IsOpen());
  // Both formats are set between one Open and Close, so the second joins the first instead of
  // replacing it.
  C.SetMetafilePict({MM_ANISOTROPIC, 400, 400, ConvertToWinMetafile(*P, MM_ANISOTROPIC, 0)});
  C.SetEnhMetafile(*P);
  C.Close();
  EXPECT_EQ(C.Formats(), (std::vector<uint32_t>{CF_METAFILEPICT, CF_ENHMETAFILE}));
  EXPECT_NE(C.EnhMetafile().get(), P.get()) << "the clipboard keeps its own copy";
  EXPECT_EQ(C.EnhMetafile()->Records, P->Records);
  C.SetAsText("text");
  EXPECT_EQ(C.Formats(), std::vector<uint32_t>{CF_TEXT});
  C.SetEnhMetafile(*P);
  C.Clear();
  EXPECT_TRUE(C.Formats().empty());
  EXPECT_FALSE(C.MetafilePict().has_value());
}

TEST(BitmapPixels, EightBitsPerPixelTurnsColoursIntoGreyLevels)
{
  TBitmap B;
  B.Width = 3;
  B.Height = 2;
  EXPECT_EQ(B.Pixel(2, 1), 0xFFFFFF) << "new pixels are white";
  B.SetPixel(0, 0, 0x0000FF); // pure red
  B.SetPixel(7, 7, 0);        // outside: ignored
  // Red weighs about 0.299 in the grey level: 0.299 * 255 is 76, or 4C in hex, which the 8-bit
  // format then puts in all three channels.
  EXPECT_EQ(B.GreyLevel(0, 0), 76);
  B.SetPixelFormat(pf8bit);
  EXPECT_EQ(B.Pixel(0, 0), 0x4C4C4C);
  B.Width = 4; // growing keeps the pixels
  EXPECT_EQ(B.GreyLevel(0, 0), 76);
  // The column added by widening is filled with white, like the pixels of a new bitmap.
  EXPECT_EQ(B.GreyLevel(3, 1), 255);
}

} // namespace

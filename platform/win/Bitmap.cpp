// Pixels of the off-screen bitmap: storage that follows Width and Height, grey levels, pixel
// formats.
#include "platform/win/Fonts.h"

#include <cmath>

namespace
{

// Keeps a bitmap's pixels as 24-bit colours, red in the lowest byte, in a row-by-row buffer that
// is matched to Width and Height only when pixels are used. Reads, writes and format changes start
// with Fit, so the index arithmetic after it can rely on the stored size. Grey and black-and-white
// are applied when a value is stored, so reading needs no conversion.
constexpr int32_t cWhite = 0xFFFFFF;

// Luminance weights of the platform's colour-to-grey conversion.
uint8_t LevelOf(int32_t C)
{
  const int R = C & 0xFF;
  const int G = (C >> 8) & 0xFF;
  const int B = (C >> 16) & 0xFF;
  // The weights add up to 1000, so white stays 255, and pure red gives 255 * 299 / 1000 = 76.245,
  // rounded to 76.
  return static_cast<uint8_t>(std::lround((R * 299 + G * 587 + B * 114) / 1000.0));
}

int32_t GreyColor(uint8_t L)
{
  return L | (L << 8) | (L << 16);
}

} // namespace

void TBitmap::Fit() const
{
  const int W = Width > 0 ? Width : 0;
  const int H = Height > 0 ? Height : 0;
  if (W == FStoredWidth && H == FStoredHeight)
    return;
  // A resized bitmap keeps the pixels that still lie inside it.
  std::vector<int32_t> P(static_cast<size_t>(W) * static_cast<size_t>(H), cWhite);
  for (int Y = 0; Y < H && Y < FStoredHeight; ++Y)
    for (int X = 0; X < W && X < FStoredWidth; ++X)
      P[static_cast<size_t>(Y) * W + X] = FPixels[static_cast<size_t>(Y) * FStoredWidth + X];
  FPixels = std::move(P);
  FStoredWidth = W;
  FStoredHeight = H;
}

int32_t TBitmap::Pixel(int X, int Y) const
{
  Fit();
  if (X < 0 || Y < 0 || X >= FStoredWidth || Y >= FStoredHeight)
    return cWhite;
  return FPixels[static_cast<size_t>(Y) * FStoredWidth + X];
}

void TBitmap::SetPixel(int X, int Y, int32_t aColor)
{
  Fit();
  if (X < 0 || Y < 0 || X >= FStoredWidth || Y >= FStoredHeight)
    return;
  int32_t C = aColor & 0xFFFFFF;
  if (FPixelFormat == pf8bit)
    C = GreyColor(LevelOf(C));
  if (FPixelFormat == pf1bit)
    C = LevelOf(C) < 128 ? 0 : cWhite;
  FPixels[static_cast<size_t>(Y) * FStoredWidth + X] = C;
}

void TBitmap::SetPixelFormat(TPixelFormat aFormat)
{
  Fit();
  FPixelFormat = aFormat;
  // Going back to a colour format changes no pixel, so colours reduced earlier stay reduced.
  if (aFormat != pf8bit && aFormat != pf1bit)
    return;
  for (int32_t& C : FPixels)
    C = aFormat == pf8bit ? GreyColor(LevelOf(C)) : (LevelOf(C) < 128 ? 0 : cWhite);
}

uint8_t TBitmap::GreyLevel(int X, int Y) const
{
  return LevelOf(Pixel(X, Y));
}

// Fonts and deterministic text metrics on a headless canvas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The text-metric record of a font, in pixels (the platform's TEXTMETRIC).
struct TTextMetric
{
  int32_t tmHeight = 0; // cell height = ascent + descent
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  int32_t tmInternalLeading = 0; // cell height minus the em height
  int32_t tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
  int32_t tmWeight = 400;
  int32_t tmOverhang = 0;
  int32_t tmDigitizedAspectX = 96;
  int32_t tmDigitizedAspectY = 96;
  char16_t tmFirstChar = 0x20;
  char16_t tmLastChar = 0xFFFC;
  char16_t tmDefaultChar = 0x1F;
  char16_t tmBreakChar = 0x20;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = 0;
  bool operator==(const TTextMetric&) const = default;
};

/// A font: name and size. Height > 0 asks for a cell height in pixels, Height < 0 for a character
/// (em) height of -Height pixels; Size is in points: Size = -Height * 72 / PixelsPerInch and Height
/// = -Size * PixelsPerInch / 72, each rounded to the nearest integer (halves away from zero).
class TFont
{
public:
  /// Tahoma, 8 points, at the screen's PixelsPerInch.
  TFont();
  std::string Name = "Tahoma";
  int PixelsPerInch = 96;
  bool Bold = false;
  bool Italic = false;
  int Height() const { return FHeight; }
  void SetHeight(int Value) { FHeight = Value; }
  int Size() const;
  /// Size in points; a negative size asks for a cell height of -Size points.
  void SetSize(int Points);

private:
  int FHeight = -11;
};

/// Where text is measured. Metrics come from fixed tables of known fonts (Arial, Courier New, Times
/// New Roman, Tahoma, Segoe UI, Verdana ...); an unknown name falls back to Arial's table, as the
/// platform substitutes a font. Results depend only on the font, so tests can compare numbers.
class TCanvas
{
public:
  TCanvas();
  std::shared_ptr<TFont> Font;
  /// The metrics of Font; false (and TM unchanged) on failure. Fault "GetTextMetrics".
  bool GetTextMetrics(TTextMetric& TM) const;
  /// Width in pixels of Text in Font (per-character widths of the table).
  int TextWidth(const std::string& Text) const;
  /// Cell height of Font.
  int TextHeight(const std::string& Text) const;
};

/// Bits per pixel of a bitmap.
enum TPixelFormat
{
  pfDevice,
  pf1bit,
  pf8bit,
  pf24bit
};

/// An off-screen bitmap compatible with the screen, for measuring; it also holds pixels
/// (Bitmap.cpp).
class TBitmap
{
public:
  TBitmap();
  int Width = 0;
  int Height = 0;
  std::shared_ptr<TCanvas> Canvas;

  // ---- pixels: colours 0x00BBGGRR, row 0 at the top; a new pixel is white. Pixels outside
  // Width x Height read as white and are not written.
  int32_t Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, int32_t aColor);
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  /// Changing to pf8bit turns every pixel into its grey level (a grey colour); pf1bit into black or
  /// white at level 128.
  void SetPixelFormat(TPixelFormat aFormat);
  /// The grey level 0 (black) to 255 (white) of a pixel.
  uint8_t GreyLevel(int X, int Y) const;

private:
  void Fit() const;
  TPixelFormat FPixelFormat = pfDevice;
  mutable int FStoredWidth = 0;
  mutable int FStoredHeight = 0;
  mutable std::vector<int32_t> FPixels;
};

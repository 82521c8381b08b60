// Text metrics of a font, measured on a screen-compatible canvas.
#pragma once

#include "platform/win/Fonts.h"

#include <string>

/// The text-metric height of aFontName grown until its ascent exceeds aAscent (pixels): starting at
/// a cell height of aAscent, each step asks for ascent + descent + 5, at most eleven readings. 0
/// for a negative aAscent.
int GetFontHeightForAscent(int aAscent, const std::string& aFontName);

/// The metrics of aFontName at a character cell of about aHeight pixels (size in points
/// -aHeight * 72 / pixels per inch, truncated). On failure shows "Get Text Metric failed" and
/// leaves aMetrics unchanged.
void GetFontTextMetrics(int aHeight, const std::string& aFontName, TTextMetric& aMetrics);
/// The same, under the name the outline text code uses for TrueType texts.
void GetTrueTypeTextMetrics(int aHeight, const std::string& aFontName, TTextMetric& aMetrics);

// The substitute PCB editor's stroke font: a fixed, deterministic font of our own that turns a
// text into straight strokes, and the stroke array handed out for a text.
#pragma once

#include "platform/host/PcbStrokes.h"

#include <string>
#include <vector>

/// Glyph grid: a character is drawn in cStrokeGridWidth x cStrokeGridHeight grid units, one grid
/// unit being Size / cStrokeGridHeight; each character advances by Size.
inline constexpr int cStrokeGridWidth = 6;
inline constexpr int cStrokeGridHeight = 8;

/// The strokes of aText at (aX, aY) (the lower left of the first character cell), aSize high,
/// turned by aRotation degrees about (aX, aY), mirrored (drawn to the left) when aMirror.
/// Letters are drawn as capitals; a blank draws nothing; a character the font does not hold draws a
/// box with its diagonals. Values are rounded half to even.
std::vector<TStrokeRecord> StrokeFontStrokes(const std::string& aText, TCoord aX, TCoord aY,
                                             TCoord aSize, double aRotation, bool aMirror);

/// A fixed list of strokes, numbered from 1.
class TSimStrokeArray : public IPCB_StrokeArray
{
public:
  explicit TSimStrokeArray(std::vector<TStrokeRecord> aStrokes) : Strokes(std::move(aStrokes)) {}
  int GetState_Count() override { return static_cast<int>(Strokes.size()); }
  TStrokeRecord GetState_StrokeRecord(int aIndex) override;
  std::vector<TStrokeRecord> Strokes;
};

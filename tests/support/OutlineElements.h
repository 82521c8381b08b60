// Outline elements and small outline lists for the tests: elements by kind, lines, the sides of
// squares and rectangles.
#pragma once

#include "geometry/PcbObjectList.h"

#include <memory>
#include <string>
#include <vector>

namespace OutlineElements
{
using TElement = TBoardOutlineObjectList::TElement;

/// An element of kind aKind from (x1, y1) to (x2, y2), every other field zero.
inline TElement Element(TElementType aKind, double x1, double y1, double x2, double y2)
{
  return TOutlineObject::Create(aKind, x1, y1, x2, y2, 0, 0, 0, 0, 0, false);
}

/// An element of kind aKind about the centre (xc, yc) with radius (or size) aRad and the
/// given angles, its points zero (the constructor completes circles and arcs).
inline TElement Centred(TElementType aKind, double xc, double yc, double aRad,
                        double aStartAngle = 0, double aEndAngle = 0, bool aClockwise = false)
{
  return TOutlineObject::Create(aKind, 0, 0, 0, 0, xc, yc, aRad, aStartAngle, aEndAngle,
                                aClockwise);
}

inline TElement Line(double x1, double y1, double x2, double y2)
{
  return Element(etLine, x1, y1, x2, y2);
}

/// The four chained sides of the rectangle (x0, y0)-(x1, y1), from (x0, y0):
/// counter-clockwise (along the bottom first), or clockwise (up the left side first).
inline std::vector<TElement> RectangleSides(double x0, double y0, double x1, double y1,
                                            bool aClockwise = false)
{
  const double Ccw[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  const double Cw[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  const auto& P = aClockwise ? Cw : Ccw;
  std::vector<TElement> Sides;
  for (int i = 0; i < 4; ++i)
    Sides.push_back(Line(P[i][0], P[i][1], P[(i + 1) % 4][0], P[(i + 1) % 4][1]));
  return Sides;
}

/// The sides of the square of side s with its lower left corner at (x0, y0).
inline std::vector<TElement> SquareSides(double x0, double y0, double s, bool aClockwise = false)
{
  return RectangleSides(x0, y0, x0 + s, y0 + s, aClockwise);
}

inline void Append(TBoardOutlineObjectList& aList, const std::vector<TElement>& aItems)
{
  for (const auto& e : aItems)
    aList.Add(e);
}

/// Appends the sides of the rectangle (x0, y0)-(x0 + w, y0 + h) to aList.
inline void AddRect(TBoardOutlineObjectList& aList, double x0, double y0, double w, double h,
                    bool aClockwise = false)
{
  Append(aList, RectangleSides(x0, y0, x0 + w, y0 + h, aClockwise));
}

/// A list of the sides of the rectangle (x0, y0)-(x0 + w, y0 + h), named aName.
inline std::shared_ptr<TBoardOutlineObjectList> Rect(double x0, double y0, double w, double h,
                                                     const std::string& aName = "",
                                                     bool aClockwise = false)
{
  auto L = std::make_shared<TBoardOutlineObjectList>();
  AddRect(*L, x0, y0, w, h, aClockwise);
  L->ListName = aName;
  return L;
}

/// A list of the sides of the rectangle between the corners (x0, y0) and (x1, y1), named aName.
inline std::shared_ptr<TBoardOutlineObjectList> Box(double x0, double y0, double x1, double y1,
                                                    const std::string& aName = "",
                                                    bool aClockwise = false)
{
  return Rect(x0, y0, x1 - x0, y1 - y0, aName, aClockwise);
}

/// A list of n separate squares of side 10 on a row 100 apart.
inline std::shared_ptr<TBoardOutlineObjectList> Squares(int n)
{
  auto L = std::make_shared<TBoardOutlineObjectList>();
  for (int i = 0; i < n; ++i)
    AddRect(*L, i * 100.0, 0.0, 10.0, 10.0);
  return L;
}
} // namespace OutlineElements

// Small outline lists for the list query, grouping and shape tests: squares, rectangles, nets.
#pragma once

#include "geometry/PcbObjectList.h"

#include <memory>
#include <string>

namespace ListTestShapes
{
/// Four chained lines round the rectangle (x0, y0)-(x0 + w, y0 + h), counter-clockwise.
inline void AddRect(TBoardOutlineObjectList& L, double x0, double y0, double w, double h)
{
  L.AddLine(x0, y0, x0 + w, y0);
  L.AddLine(x0 + w, y0, x0 + w, y0 + h);
  L.AddLine(x0 + w, y0 + h, x0, y0 + h);
  L.AddLine(x0, y0 + h, x0, y0);
}

inline std::shared_ptr<TBoardOutlineObjectList> Rect(double x0, double y0, double w, double h,
                                                     const std::string& aName = "")
{
  auto L = std::make_shared<TBoardOutlineObjectList>();
  AddRect(*L, x0, y0, w, h);
  L->ListName = aName;
  return L;
}

/// A list of n separate squares of side 10 on a row 100 apart.
inline std::shared_ptr<TBoardOutlineObjectList> Squares(int n)
{
  auto L = std::make_shared<TBoardOutlineObjectList>();
  for (int i = 0; i < n; ++i)
    AddRect(*L, i * 100.0, 0.0, 10.0, 10.0);
  return L;
}
} // namespace ListTestShapes

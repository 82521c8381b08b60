// Helpers of the clipping and picture tests: squares of lines, polygons compared as normalised
// geometry.
#pragma once

#include "geometry/PcbObjectList.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ClipperTestShapes
{
using TVertex = std::pair<long long, long long>;
using TRing = std::vector<TVertex>;

/// Four chained lines round (x0, y0)-(x1, y1): counter-clockwise, or clockwise when aClockwise.
inline std::shared_ptr<TBoardOutlineObjectList> Square(double x0, double y0, double x1, double y1,
                                                       const std::string& aName = "",
                                                       bool aClockwise = false)
{
  auto L = std::make_shared<TBoardOutlineObjectList>();
  std::vector<std::pair<double, double>> P = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (aClockwise)
    std::reverse(P.begin(), P.end());
  for (size_t i = 0; i < P.size(); ++i)
  {
    const auto& A = P[i];
    const auto& B = P[(i + 1) % P.size()];
    L->AddLine(A.first, A.second, B.first, B.second);
  }
  L->ListName = aName;
  return L;
}

/// The start points of a list, rounded, as a ring that does not depend on the
/// start vertex or the direction (the smallest of all rotations both ways).
inline TRing Normalised(const TBoardOutlineObjectList& L)
{
  TRing R;
  for (const auto& Obj : L)
    R.emplace_back(std::llround(Obj->X1), std::llround(Obj->Y1));
  if (R.empty())
    return R;
  TRing Best;
  for (int Dir = 0; Dir < 2; ++Dir)
  {
    TRing D = R;
    if (Dir == 1)
      std::reverse(D.begin(), D.end());
    for (size_t k = 0; k < D.size(); ++k)
    {
      TRing Rot(D.begin() + static_cast<long>(k), D.end());
      Rot.insert(Rot.end(), D.begin(), D.begin() + static_cast<long>(k));
      if (Best.empty() || Rot < Best)
        Best = Rot;
    }
  }
  return Best;
}

/// Every list normalised, sorted: the solution order does not matter.
inline std::vector<TRing> NormalisedLists(const TOutlineLists& Lists)
{
  std::vector<TRing> R;
  for (const auto& L : Lists)
    R.push_back(Normalised(*L));
  std::sort(R.begin(), R.end());
  return R;
}

inline TRing RingOf(std::vector<TVertex> aVertices)
{
  auto L = std::make_shared<TBoardOutlineObjectList>();
  for (size_t i = 0; i < aVertices.size(); ++i)
  {
    const auto& A = aVertices[i];
    const auto& B = aVertices[(i + 1) % aVertices.size()];
    L->AddLine(static_cast<double>(A.first), static_cast<double>(A.second),
               static_cast<double>(B.first), static_cast<double>(B.second));
  }
  return Normalised(*L);
}

/// Each element ends where the next one starts, the last where the first starts.
inline bool IsClosedChain(const TBoardOutlineObjectList& L, double aTol)
{
  for (int i = 0; i < L.Count(); ++i)
  {
    const auto& A = L.GetRecord(i);
    const auto& B = L.GetRecord((i + 1) % L.Count());
    if (std::fabs(A->X2 - B->X1) > aTol || std::fabs(A->Y2 - B->Y1) > aTol)
      return false;
  }
  return L.Count() > 0;
}

/// The lines of a message box's text (lines end in CR LF).
inline std::vector<std::string> BoxLines(const std::string& aText)
{
  std::vector<std::string> R;
  size_t Start = 0;
  for (;;)
  {
    const size_t End = aText.find("\r\n", Start);
    if (End == std::string::npos)
    {
      R.push_back(aText.substr(Start));
      return R;
    }
    R.push_back(aText.substr(Start, End - Start));
    Start = End + 2;
  }
}
} // namespace ClipperTestShapes

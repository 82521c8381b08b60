// Helpers of the clipping and picture tests: polygons compared as normalised geometry.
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

// Plane geometry of sketch profiles.
#include "platform/cad/sim/SimSwProfile.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::vector<const TSimSwEntity*> ProfileEntities(const TSimSwSketch& aSketch, int aSkipSegment)
{
  std::vector<const TSimSwEntity*> List;
  for (size_t I = 0; I < aSketch.Entities.size(); ++I)
  {
    const TSimSwEntity& E = aSketch.Entities[I];
    if (static_cast<int>(I) == aSkipSegment || E.Construction() || E.Kind() == sekText ||
        IsUnreadEntity(E.Kind()))
      continue;
    if (E.Kind() == sekSpline)
      for (const TSimSwEntity& Chord : E.Extra().Chords)
        List.push_back(&Chord);
    else
      List.push_back(&E);
  }
  return List;
}

namespace
{

double Wrap(double A)
{
  const double TwoPi = 2 * M_PI;
  A = std::fmod(A, TwoPi);
  return A < 0 ? A + TwoPi : A;
}

} // namespace

bool OnArcSweep(const TSimSwEntity& aArc, double aAngle)
{
  if (aArc.Kind() == sekCircle || (aArc.X1 == aArc.X2 && aArc.Y1 == aArc.Y2))
    return true;
  const double S = std::atan2(aArc.Y1 - aArc.YC(), aArc.X1 - aArc.XC());
  const double E = std::atan2(aArc.Y2 - aArc.YC(), aArc.X2 - aArc.XC());
  if (aArc.Direction() >= 0)
    return Wrap(aAngle - S) <= Wrap(E - S);
  return Wrap(S - aAngle) <= Wrap(S - E);
}

TSimBox EntityBox(const TSimSwEntity& E)
{
  TSimBox B;
  switch (E.Kind())
  {
  case sekLine:
    B.Add({E.X1, E.Y1, 0});
    B.Add({E.X2, E.Y2, 0});
    break;
  case sekCircle:
    B.Add({E.XC() - E.R(), E.YC() - E.R(), 0});
    B.Add({E.XC() + E.R(), E.YC() + E.R(), 0});
    break;
  case sekArc:
  {
    B.Add({E.X1, E.Y1, 0});
    B.Add({E.X2, E.Y2, 0});
    const double Quarter = M_PI / 2;
    const TSimVec3 Extremes[4] = {{E.XC() + E.R(), E.YC(), 0},
                                  {E.XC(), E.YC() + E.R(), 0},
                                  {E.XC() - E.R(), E.YC(), 0},
                                  {E.XC(), E.YC() - E.R(), 0}};
    for (int Q = 0; Q < 4; ++Q)
      if (OnArcSweep(E, Q * Quarter))
        B.Add(Extremes[Q]);
    break;
  }
  case sekSpline:
  case sekEllipse:
  case sekParabola:
  case sekPolyline:
    for (const TSimVec3& P : E.Extra().Points)
      B.Add({P.X, P.Y, 0});
    break;
  case sekText:
    B.Add({E.X1, E.Y1, 0});
    break;
  }
  return B;
}

namespace
{

/// Flips aIn for each crossing of the entity with the ray from (aX, aY) towards +x.
void FlipAtCrossings(const TSimSwEntity& E, double aX, double aY, bool& aIn)
{
  if (E.Kind() == sekLine)
  {
    if ((E.Y1 > aY) != (E.Y2 > aY))
    {
      const double X = E.X1 + (aY - E.Y1) * (E.X2 - E.X1) / (E.Y2 - E.Y1);
      if (X > aX)
        aIn = !aIn;
    }
    return;
  }
  const double Dy = aY - E.YC();
  if (std::fabs(Dy) >= E.R())
    return;
  const double Dx = std::sqrt(E.R() * E.R() - Dy * Dy);
  for (const double X : {E.XC() - Dx, E.XC() + Dx})
    if (X > aX && OnArcSweep(E, std::atan2(Dy, X - E.XC())))
      aIn = !aIn;
}

/// The heights within which an entity may cross a ray (a line between its ends, an arc within
/// its circle, widened by a hair so that rounding in the crossing test cannot fall outside).
void HeightRange(const TSimSwEntity& E, double& aLow, double& aHigh)
{
  if (E.Kind() == sekLine)
  {
    aLow = std::min(E.Y1, E.Y2);
    aHigh = std::max(E.Y1, E.Y2);
    return;
  }
  const double Hair = 1e-9 * (std::fabs(E.YC()) + std::fabs(E.R()));
  aLow = E.YC() - std::fabs(E.R()) - Hair;
  aHigh = E.YC() + std::fabs(E.R()) + Hair;
}

/// The furthest right an entity's crossing with a ray may lie, widened by a hair as HeightRange
/// widens the heights; +inf where that is not known (a number that is no number), so that such an
/// entity is always asked.
double RightmostCrossing(const TSimSwEntity& E)
{
  double Right = 0;
  double Hair = 0;
  if (E.Kind() == sekLine)
  {
    Right = std::max(E.X1, E.X2);
    Hair = 1e-9 * (std::fabs(E.X1) + std::fabs(E.X2)) + 1e-300;
  }
  else
  {
    Right = E.XC() + std::fabs(E.R());
    Hair = 1e-9 * (std::fabs(E.XC()) + std::fabs(E.R())) + 1e-300;
  }
  const double Result = Right + Hair;
  return std::isnan(Result) ? std::numeric_limits<double>::infinity() : Result;
}

/// Rows filed per entity at most on average: tall entities crossing many rows make fewer rows.
constexpr size_t cRowEntriesPerEntity = 16;

} // namespace

TSimProfileInside::TSimProfileInside(const std::vector<const TSimSwEntity*>& aProfile)
{
  std::vector<std::pair<double, double>> Ranges;
  std::vector<const TSimSwEntity*> Filed;
  double High = 0;
  for (const TSimSwEntity* E : aProfile)
  {
    double Low = 0, Top = 0;
    HeightRange(*E, Low, Top);
    if (!std::isfinite(Low) || !std::isfinite(Top))
    {
      FEverywhere.push_back(E);
      continue;
    }
    FLow = Filed.empty() ? Low : std::min(FLow, Low);
    High = Filed.empty() ? Top : std::max(High, Top);
    Ranges.emplace_back(Low, Top);
    Filed.push_back(E);
  }
  size_t Rows = std::max<size_t>(1, Filed.size());
  for (;;)
  {
    FStep = (High - FLow) / static_cast<double>(Rows);
    if (!(FStep > 0) || !std::isfinite(FStep))
    {
      Rows = 1;
      FStep = 0;
    }
    FRows.assign(Rows, {});
    size_t Entries = 0;
    for (const auto& [Low, Top] : Ranges)
      Entries += RowOf(Top) - RowOf(Low) + 1;
    if (Rows == 1 || Entries <= cRowEntriesPerEntity * Filed.size())
      break;
    Rows /= 2;
  }
  for (size_t I = 0; I < Filed.size(); ++I)
    for (size_t Row = RowOf(Ranges[I].first), Last = RowOf(Ranges[I].second); Row <= Last; ++Row)
      FRows[Row].push_back({RightmostCrossing(*Filed[I]), Filed[I]});
  // Each row from the entity reaching furthest right down: a ray from a point meets only those
  // reaching beyond it, the first ones of its row.
  for (auto& Row : FRows)
    std::stable_sort(Row.begin(), Row.end(),
                     [](const TFiled& A, const TFiled& B) { return A.Right > B.Right; });
}

size_t TSimProfileInside::RowOf(double aY) const
{
  // Monotonic in aY, so an entity filed from the row of its lowest height to the row of its
  // highest is in the row of every height between.
  const double T = FStep > 0 ? (aY - FLow) / FStep : 0;
  if (!(T > 0))
    return 0;
  if (T >= static_cast<double>(FRows.size() - 1))
    return FRows.size() - 1;
  return static_cast<size_t>(T);
}

bool TSimProfileInside::Inside(double aX, double aY) const
{
  bool In = false;
  for (const TFiled& F : FRows[RowOf(aY)])
  {
    // The crossings of this entity and of every one after it lie at aX or left of it.
    if (!(F.Right > aX))
      break;
    FlipAtCrossings(*F.Entity, aX, aY, In);
  }
  for (const TSimSwEntity* E : FEverywhere)
    FlipAtCrossings(*E, aX, aY, In);
  return In;
}

TSimVec3 TSimProfileInside::OutwardNormal(const TSimSwEntity& aLine) const
{
  const double Dx = aLine.X2 - aLine.X1, Dy = aLine.Y2 - aLine.Y1;
  const double Len = std::hypot(Dx, Dy);
  if (Len == 0)
    return {};
  const TSimVec3 N{Dy / Len, -Dx / Len, 0};
  const double Eps = Len * 1e-6;
  const double Mx = (aLine.X1 + aLine.X2) / 2, My = (aLine.Y1 + aLine.Y2) / 2;
  const bool InsideAhead = Inside(Mx + N.X * Eps, My + N.Y * Eps);
  return Clean(InsideAhead ? N * -1.0 : N);
}

TSimWallSides::TSimWallSides(const TSimSwSketch& aSketch, std::vector<const TSimSwEntity*> aProfile,
                             bool aInward)
    : FEntities(aSketch.Entities.Hold()), FProfile(std::move(aProfile)), FU(aSketch.Frame.U),
      FV(aSketch.Frame.V), FInward(aInward)
{
}

TSimVec3 TSimWallSides::Normal(uint32_t aWall)
{
  if (!FInside)
    FInside = std::make_unique<TSimProfileInside>(FProfile);
  const TSimVec3 N2 = FInside->OutwardNormal(*FProfile.at(aWall));
  return Clean(FU * (FInward ? -N2.X : N2.X) + FV * (FInward ? -N2.Y : N2.Y));
}

void ArcStartAndSweep(const TSimSwEntity& E, double& aStart, double& aSweep)
{
  aStart = 0;
  aSweep = 2 * M_PI;
  if (E.Kind() == sekArc && !(E.X1 == E.X2 && E.Y1 == E.Y2))
  {
    aStart = std::atan2(E.Y1 - E.YC(), E.X1 - E.XC());
    const double End = std::atan2(E.Y2 - E.YC(), E.X2 - E.XC());
    aSweep = E.Direction() >= 0 ? Wrap(End - aStart) : -Wrap(aStart - End);
  }
}

std::vector<TSimVec3> ArcPoints(const TSimSwEntity& E, int aSteps)
{
  std::vector<TSimVec3> P;
  double S = 0, Sweep = 0;
  ArcStartAndSweep(E, S, Sweep);
  for (int I = 0; I <= aSteps; ++I)
  {
    const double A = S + Sweep * I / aSteps;
    P.push_back({E.XC() + E.R() * std::cos(A), E.YC() + E.R() * std::sin(A), 0});
  }
  if (E.Kind() == sekArc)
  {
    P.front() = {E.X1, E.Y1, 0};
    P.back() = {E.X2, E.Y2, 0};
  }
  return P;
}

// Plane geometry of sketch profiles.
#include "platform/cad/sim/SimSwProfile.h"

#include <cmath>

std::vector<const TSimSwEntity*> ProfileEntities(const TSimSwSketch& aSketch, int aSkipSegment)
{
  std::vector<const TSimSwEntity*> List;
  for (size_t I = 0; I < aSketch.Segments.size(); ++I)
  {
    const TSimSwEntity& E = aSketch.Segments[I]->E;
    if (static_cast<int>(I) == aSkipSegment || E.Construction || E.Kind == sekText ||
        IsUnreadEntity(E.Kind))
      continue;
    if (E.Kind == sekSpline)
      for (const TSimSwEntity& Chord : E.Chords)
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
  if (aArc.Kind == sekCircle || (aArc.X1 == aArc.X2 && aArc.Y1 == aArc.Y2))
    return true;
  const double S = std::atan2(aArc.Y1 - aArc.YC, aArc.X1 - aArc.XC);
  const double E = std::atan2(aArc.Y2 - aArc.YC, aArc.X2 - aArc.XC);
  if (aArc.Direction >= 0)
    return Wrap(aAngle - S) <= Wrap(E - S);
  return Wrap(S - aAngle) <= Wrap(S - E);
}

TSimBox EntityBox(const TSimSwEntity& E)
{
  TSimBox B;
  switch (E.Kind)
  {
  case sekLine:
    B.Add({E.X1, E.Y1, 0});
    B.Add({E.X2, E.Y2, 0});
    break;
  case sekCircle:
    B.Add({E.XC - E.R, E.YC - E.R, 0});
    B.Add({E.XC + E.R, E.YC + E.R, 0});
    break;
  case sekArc:
  {
    B.Add({E.X1, E.Y1, 0});
    B.Add({E.X2, E.Y2, 0});
    const double Quarter = M_PI / 2;
    const TSimVec3 Extremes[4] = {
        {E.XC + E.R, E.YC, 0}, {E.XC, E.YC + E.R, 0}, {E.XC - E.R, E.YC, 0}, {E.XC, E.YC - E.R, 0}};
    for (int Q = 0; Q < 4; ++Q)
      if (OnArcSweep(E, Q * Quarter))
        B.Add(Extremes[Q]);
    break;
  }
  case sekSpline:
  case sekEllipse:
  case sekParabola:
  case sekPolyline:
    for (const TSimVec3& P : E.Points)
      B.Add({P.X, P.Y, 0});
    break;
  case sekText:
    B.Add({E.X1, E.Y1, 0});
    break;
  }
  return B;
}

bool InsideProfile(const std::vector<const TSimSwEntity*>& aProfile, double aX, double aY)
{
  bool In = false;
  for (const TSimSwEntity* E : aProfile)
  {
    if (E->Kind == sekLine)
    {
      if ((E->Y1 > aY) != (E->Y2 > aY))
      {
        const double X = E->X1 + (aY - E->Y1) * (E->X2 - E->X1) / (E->Y2 - E->Y1);
        if (X > aX)
          In = !In;
      }
      continue;
    }
    const double Dy = aY - E->YC;
    if (std::fabs(Dy) >= E->R)
      continue;
    const double Dx = std::sqrt(E->R * E->R - Dy * Dy);
    for (const double X : {E->XC - Dx, E->XC + Dx})
      if (X > aX && OnArcSweep(*E, std::atan2(Dy, X - E->XC)))
        In = !In;
  }
  return In;
}

TSimVec3 OutwardNormal(const std::vector<const TSimSwEntity*>& aProfile, const TSimSwEntity& aLine)
{
  const double Dx = aLine.X2 - aLine.X1, Dy = aLine.Y2 - aLine.Y1;
  const double Len = std::hypot(Dx, Dy);
  if (Len == 0)
    return {};
  const TSimVec3 N{Dy / Len, -Dx / Len, 0};
  const double Eps = Len * 1e-6;
  const double Mx = (aLine.X1 + aLine.X2) / 2, My = (aLine.Y1 + aLine.Y2) / 2;
  const bool InsideAhead = InsideProfile(aProfile, Mx + N.X * Eps, My + N.Y * Eps);
  return Clean(InsideAhead ? N * -1.0 : N);
}

std::vector<TSimVec3> ArcPoints(const TSimSwEntity& E, int aSteps)
{
  std::vector<TSimVec3> P;
  double S = 0, Sweep = 2 * M_PI;
  if (E.Kind == sekArc && !(E.X1 == E.X2 && E.Y1 == E.Y2))
  {
    S = std::atan2(E.Y1 - E.YC, E.X1 - E.XC);
    const double End = std::atan2(E.Y2 - E.YC, E.X2 - E.XC);
    Sweep = E.Direction >= 0 ? Wrap(End - S) : -Wrap(S - End);
  }
  for (int I = 0; I <= aSteps; ++I)
  {
    const double A = S + Sweep * I / aSteps;
    P.push_back({E.XC + E.R * std::cos(A), E.YC + E.R * std::sin(A), 0});
  }
  if (E.Kind == sekArc)
  {
    P.front() = {E.X1, E.Y1, 0};
    P.back() = {E.X2, E.Y2, 0};
  }
  return P;
}

// Seeded random outline layers for chaining benchmarks and tests: shuffled squares with gaps,
// strays and circles.
#pragma once

#include "geometry/PcbObjectList.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace RandomOutlines
{
struct TLayerRecipe
{
  int Squares = 2000;
  double Side = 10000.0;       ///< side of a square, host units
  double Tolerance = 1000.0;   ///< the joint tolerance the layer is meant for
  double ArcShare = 0.3;       ///< share of sides drawn as arcs
  double OpenJointShare = 0.0; ///< share of corners with a gap beyond the tolerance
  double TouchingShare = 0.3;  ///< share of squares that share corners with a neighbour
  double ReversedShare = 0.5;  ///< share of elements given end to start
  int Strays = 0;              ///< loose lines that join nothing
  int Circles = 0;             ///< stand-alone circles
  int OddKinds = 0;            ///< texts, bodies, pads and rounded rectangles between corners
  int ArcClusters = 0;         ///< tangles of short arcs whose joints often cannot close
  int ArcsPerCluster = 6;
  double Origin = 1.0e6;      ///< offset of the whole layer (tests the relative window)
  bool Shuffle = true;        ///< false: elements stay in the order drawn, square by square
  bool ExactJoints = false;   ///< joints without any gap (for tolerance 0)...
  double RelativeNudge = 0.0; ///< ...but for this fraction of Origin, both ways
  unsigned Seed = 1;
};

inline std::shared_ptr<TOutlineObject> Side(double ax, double ay, double bx, double by, bool Arc,
                                            std::mt19937& Rng)
{
  if (!Arc)
    return TOutlineObject::Create(etLine, ax, ay, bx, by, 0, 0, 0, 0, 0, false);
  // Centre on the perpendicular bisector, either side, so both corners lie on the circle.
  std::uniform_real_distribution<double> Bulge(0.3, 1.5);
  std::bernoulli_distribution Flip(0.5);
  const double mx = (ax + bx) / 2.0;
  const double my = (ay + by) / 2.0;
  const double k = Bulge(Rng) * (Flip(Rng) ? 1.0 : -1.0);
  const double cx = mx - (by - ay) * k;
  const double cy = my + (bx - ax) * k;
  auto e = TOutlineObject::Create(etArc, ax, ay, bx, by, cx, cy, std::hypot(ax - cx, ay - cy), 0, 0,
                                  false);
  e->CalculateArcAnglesUsingEndPoints();
  e->SetArcDirection();
  return e;
}

/// The closed squares of a layer, Columns to a row, their corners nudged within (or, for a share,
/// beyond) the tolerance.
inline void AddSquares(const TLayerRecipe& R, int Columns, std::mt19937& Rng,
                       std::uniform_real_distribution<double>& Unit,
                       std::vector<std::shared_ptr<TOutlineObject>>& Items)
{
  const double Near = 0.45 * R.Tolerance; // two nudged ends stay within the tolerance
  for (int k = 0; k < R.Squares; ++k)
  {
    const bool Touching = Unit(Rng) < R.TouchingShare;
    // Touching squares sit one side apart and share corners with the
    // square to their left; the others leave room between them.
    const double Pitch = 2.0 * R.Side;
    const double x0 = R.Origin + (k % Columns) * Pitch - (Touching ? R.Side : 0.0);
    const double y0 = R.Origin + (k / Columns) * Pitch;
    const double cx[4] = {x0, x0 + R.Side, x0 + R.Side, x0};
    const double cy[4] = {y0, y0, y0 + R.Side, y0 + R.Side};
    std::shared_ptr<TOutlineObject> Sides[4];
    for (int s = 0; s < 4; ++s)
      Sides[s] = Side(cx[s], cy[s], cx[(s + 1) % 4], cy[(s + 1) % 4], Unit(Rng) < R.ArcShare, Rng);
    if (!R.ExactJoints)
      for (int s = 0; s < 4; ++s)
      {
        // Corner s joins the start of side s and the end of side s-1.
        const bool Open = Unit(Rng) < R.OpenJointShare;
        const double g = Open ? R.Tolerance * (1.5 + Unit(Rng)) : Near * Unit(Rng);
        TOutlineObject& a = *Sides[s];
        TOutlineObject& b = *Sides[(s + 3) % 4];
        a.X1 += g * (Unit(Rng) < 0.5 ? 1 : -1);
        a.Y1 += Near * (2.0 * Unit(Rng) - 1.0);
        b.X2 += Near * (2.0 * Unit(Rng) - 1.0);
        b.Y2 += Near * (2.0 * Unit(Rng) - 1.0) * (Open ? 0.0 : 1.0);
      }
    else
      for (auto& s : Sides)
      {
        // Within the relative window of a zero tolerance (cRelativeResolutionRatio of the value).
        s->X1 += R.Origin * R.RelativeNudge * (2.0 * Unit(Rng) - 1.0);
        s->Y2 += R.Origin * R.RelativeNudge * (2.0 * Unit(Rng) - 1.0);
      }
    for (auto& s : Sides)
      Items.push_back(s);
  }
}

/// Tangles of short arcs scattered over Extent.
inline void AddArcClusters(const TLayerRecipe& R, double Extent, std::mt19937& Rng,
                           std::uniform_real_distribution<double>& Unit,
                           std::vector<std::shared_ptr<TOutlineObject>>& Items)
{
  for (int c = 0; c < R.ArcClusters; ++c)
  {
    // Arcs about nearby centres with radii near the tolerance: their ends lie
    // within the tolerance of each other in many ways, and joining them at
    // their circles' meeting points succeeds, fails, or moves ends and fails.
    const double x = R.Origin + Unit(Rng) * Extent;
    const double y = R.Origin + Unit(Rng) * Extent;
    const double k = 3.14159265358979323846 / 180.0;
    for (int i = 0; i < R.ArcsPerCluster; ++i)
    {
      const double cx = x + R.Tolerance * (2.0 * Unit(Rng) - 1.0);
      const double cy = y + R.Tolerance * (2.0 * Unit(Rng) - 1.0);
      const double r = R.Tolerance * (0.5 + Unit(Rng));
      const double a1 = 360.0 * Unit(Rng);
      const double a2 = a1 + 20.0 + 100.0 * Unit(Rng);
      auto e = TOutlineObject::Create(etArc, cx + r * std::cos(a1 * k), cy + r * std::sin(a1 * k),
                                      cx + r * std::cos(a2 * k), cy + r * std::sin(a2 * k), cx, cy,
                                      r, 0, 0, Unit(Rng) < 0.5);
      e->CalculateArcAnglesUsingEndPoints();
      Items.push_back(e);
    }
  }
}

/// A layer of closed squares (lines and arcs), their corners nudged within
/// (or, for a share, beyond) the tolerance, mixed with strays and circles,
/// shuffled and partly reversed. The same recipe always gives the same list.
inline void MakeLayer(const TLayerRecipe& R, TBoardOutlineObjectList& List)
{
  std::mt19937 Rng(R.Seed);
  std::uniform_real_distribution<double> Unit(0.0, 1.0);
  std::vector<std::shared_ptr<TOutlineObject>> Items;
  const int Columns = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(R.Squares))));
  AddSquares(R, Columns, Rng, Unit, Items);
  const double Extent = Columns * 2.0 * R.Side;
  for (int i = 0; i < R.Strays; ++i)
  {
    const double x = R.Origin + Unit(Rng) * Extent;
    const double y = R.Origin + Unit(Rng) * Extent;
    Items.push_back(TOutlineObject::Create(etLine, x, y, x + R.Side / 3.0, y + R.Side / 7.0, 0, 0,
                                           0, 0, 0, false));
  }
  AddArcClusters(R, Extent, Rng, Unit, Items);
  // Elements of the kinds the two chaining families treat differently, each
  // from a corner of one element to a corner of another, so that a chain
  // meets them wherever their kind lets it.
  const TElementType OddKinds[] = {
      etText, etCylinder, etSphere, etHole, etRoundedRectangle, etChampheredRectangle, etRectangle};
  const size_t Corners = Items.size();
  for (int i = 0; i < R.OddKinds && Corners > 0; ++i)
  {
    std::uniform_int_distribution<size_t> Pick(0, Corners - 1);
    const TOutlineObject& a = *Items[Pick(Rng)];
    const TOutlineObject& b = *Items[Pick(Rng)];
    const TElementType k = OddKinds[static_cast<size_t>(i) % std::size(OddKinds)];
    Items.push_back(
        TOutlineObject::Create(k, a.X2, a.Y2, b.X1, b.Y1, a.X2, a.Y2, R.Side / 10.0, 0, 0, false));
  }
  for (int i = 0; i < R.Circles; ++i)
    Items.push_back(TOutlineObject::Create(etCircle, 0, 0, 0, 0, R.Origin + Unit(Rng) * Extent,
                                           R.Origin + Unit(Rng) * Extent, R.Side / 5.0, 0, 360,
                                           false));
  if (R.Shuffle)
    std::shuffle(Items.begin(), Items.end(), Rng);
  for (auto& e : Items)
  {
    if (Unit(Rng) < R.ReversedShare && e->Element != etCircle)
      e->SwapPoints();
    // A layer read from a board has its elements made in list order; the
    // exact copy puts them so in memory too, whatever order they were drawn in.
    List.Add(std::make_shared<TOutlineObject>(*e));
  }
}
} // namespace RandomOutlines

// Indexed chaining gives exactly the results of the plain rescan, on seeded random layers.
#include "bench/support/RandomOutlines.h"
#include "geometry/GeometryNumbers.h"
#include "geometry/PcbObjectList.h"
#include "tests/geometry/PlainScanChaining.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

namespace
{
// Exact equality, with no tolerance: both ways of chaining must do the same arithmetic. NaN is
// unequal even to itself, so two NaN results need the second test to count as agreement.
bool SameDouble(double a, double b)
{
  return a == b || (std::isnan(a) && std::isnan(b));
}

/// Empty when the two elements agree in every field, else the first difference.
std::string ElementDifference(const TOutlineObject& a, const TOutlineObject& b)
{
  const struct
  {
    const char* Name;
    double A, B;
  } Numbers[] = {{"X1", a.X1, b.X1},
                 {"Y1", a.Y1, b.Y1},
                 {"X2", a.X2, b.X2},
                 {"Y2", a.Y2, b.Y2},
                 {"xc", a.xc, b.xc},
                 {"yc", a.yc, b.yc},
                 {"Rad", a.Rad, b.Rad},
                 {"StartAngle", a.StartAngle, b.StartAngle},
                 {"EndAngle", a.EndAngle, b.EndAngle},
                 {"WidthOrHeight", a.WidthOrHeight, b.WidthOrHeight}};
  for (const auto& n : Numbers)
    if (!SameDouble(n.A, n.B))
    {
      std::ostringstream s;
      // Seventeen significant digits tell any two different doubles apart. With the default six, a
      // difference in the last bits would print as the same number twice.
      s.precision(17);
      s << n.Name << " " << n.A << " vs " << n.B;
      return s.str();
    }
  if (a.Element != b.Element)
    return "Element";
  if (a.IsCW != b.IsCW)
    return "IsCW";
  if (a.LoopLabel != b.LoopLabel)
    return "LoopLabel";
  // The comment belongs to the result too: an arc joint that fails writes its reason there, so the
  // texts differ if the two sides tried different candidates.
  if (a.Comment != b.Comment)
    return "Comment '" + a.Comment + "' vs '" + b.Comment + "'";
  return "";
}

std::string ListDifference(const TBoardOutlineObjectList& a, const TBoardOutlineObjectList& b)
{
  // The counts have to be compared first, because the loop below uses the indexes of the first
  // list on both.
  if (a.Count() != b.Count())
    return "count " + std::to_string(a.Count()) + " vs " + std::to_string(b.Count());
  if (a.ListName != b.ListName)
    return "ListName " + a.ListName + " vs " + b.ListName;
  if (a.Closed != b.Closed)
    return "Closed";
  for (int i = 0; i < a.Count(); ++i)
  {
    const std::string d = ElementDifference(*a[i], *b[i]);
    if (!d.empty())
      return "element " + std::to_string(i) + ": " + d;
  }
  return "";
}

// The messages nest from the outside in, for example "list 2: element 5: X1 ...", so a failure on
// a layer of thousands of elements names the exact place.
std::string ListsDifference(const TOutlineLists& a, const TOutlineLists& b)
{
  if (a.Count() != b.Count())
    return "list count " + std::to_string(a.Count()) + " vs " + std::to_string(b.Count());
  for (int k = 0; k < a.Count(); ++k)
  {
    const std::string d = ListDifference(*a[k], *b[k]);
    if (!d.empty())
      return "list " + std::to_string(k) + ": " + d;
  }
  return "";
}

// One parameter of the suite. CreateShapesWithErrorList uses Tolerance alone; CreateShapes and
// CreateLoops also take CloseTolerance, which decides when a chain counts as closed and may be
// tighter, as in the 1000 and 400 pair.
struct TCase
{
  // Also becomes the test's name once its punctuation is replaced, so two cases must still differ
  // after that.
  const char* Name;
  RandomOutlines::TLayerRecipe Recipe;
  double Tolerance;
  double CloseTolerance;
};

RandomOutlines::TLayerRecipe Recipe(int Squares, double Open, int Strays, int Circles,
                                    unsigned Seed)
{
  RandomOutlines::TLayerRecipe r;
  r.Squares = Squares;
  r.OpenJointShare = Open;
  r.Strays = Strays;
  r.Circles = Circles;
  r.Seed = Seed;
  return r;
}

RandomOutlines::TLayerRecipe ExactRecipe(int Squares, unsigned Seed)
{
  // Whole-number division: 400 squares give 4 circles, and fewer than 100 squares would give none.
  RandomOutlines::TLayerRecipe r = Recipe(Squares, 0.0, 0, Squares / 100, Seed);
  r.ExactJoints = true;
  r.Origin = 3.0e8; // large coordinates: the zero tolerance is relative
  r.RelativeNudge = 0.4 * cRelativeResolutionRatio; // inside the window of a zero tolerance
  return r;
}

// The recipe comes in by value and goes back changed, so these helpers can wrap one another inside
// the initialiser of the case table.
RandomOutlines::TLayerRecipe WithOddKinds(RandomOutlines::TLayerRecipe r, int Count)
{
  r.OddKinds = Count;
  return r;
}

RandomOutlines::TLayerRecipe WithArcTangles(RandomOutlines::TLayerRecipe r, int Clusters)
{
  r.ArcClusters = Clusters;
  return r;
}

// One layer of 2,000 squares (over 8,000 elements) runs every operation at
// size; the other behaviours are per joint and show as well on 400 squares,
// where the quadratic reference costs a twenty-fifth.
const TCase Cases[] = {
    {"clean squares with gaps inside the tolerance", Recipe(2000, 0.0, 0, 30, 11), 1000, 1000},
    {"gaps beyond the tolerance and strays", Recipe(400, 0.05, 40, 6, 12), 1000, 1000},
    {"tangles of arcs", WithArcTangles(Recipe(400, 0.02, 10, 0, 15), 60), 1000, 1000},
    {"many open joints, tight closing", Recipe(400, 0.25, 80, 0, 13), 1000, 400},
    {"exact joints at tolerance 0", ExactRecipe(400, 14), 0, 0},
    {"texts, bodies and pads on the corners", WithOddKinds(Recipe(400, 0.02, 10, 4, 16), 80), 1000,
     1000},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TCase& c, std::ostream* os)
{
  *os << c.Name;
}

// An empty fixture that only carries the parameter type. With six cases and four test bodies the
// suite runs 24 tests.
class ChainingEquivalence : public ::testing::TestWithParam<TCase>
{
};
} // namespace

TEST_P(ChainingEquivalence, CreateShapesWithErrorListMatchesPlainScan)
{
  const TCase& c = GetParam();
  // A single layer serves both sides, which works only as long as the first call leaves it
  // unchanged for the second.
  TBoardOutlineObjectList Layer;
  RandomOutlines::MakeLayer(c.Recipe, Layer);
  TOutlineLists Fast(true);
  TOutlineLists Plain(true);
  const bool FastOk = Layer.CreateShapesWithErrorList(c.Tolerance, Fast);
  const bool PlainOk = PlainScan::CreateShapesWithErrorList(Layer, c.Tolerance, Plain);
  EXPECT_EQ(FastOk, PlainOk);
  EXPECT_EQ(ListsDifference(Fast, Plain), "");
  // Two empty results would agree as well, so this makes sure that the comparison had something to
  // compare.
  EXPECT_GT(Fast.Count(), 10) << "the layer should give many shapes";
}

TEST_P(ChainingEquivalence, CreateShapesMatchesPlainScan)
{
  const TCase& c = GetParam();
  TBoardOutlineObjectList Layer;
  RandomOutlines::MakeLayer(c.Recipe, Layer);
  TOutlineLists Fast(true);
  TOutlineLists Plain(true);
  const bool FastOk = Layer.CreateShapes(c.Tolerance, c.CloseTolerance, Fast);
  const bool PlainOk = PlainScan::CreateShapes(Layer, c.Tolerance, c.CloseTolerance, Plain);
  EXPECT_EQ(FastOk, PlainOk);
  EXPECT_EQ(ListsDifference(Fast, Plain), "");
}

TEST_P(ChainingEquivalence, CreateLoopsMatchesPlainScan)
{
  const TCase& c = GetParam();
  // CreateLoops moves elements out of its pool, so each side needs a layer of its own; the same
  // seed makes the same one. Each list is its own pool here, which makes the put-back part of the
  // comparison.
  TBoardOutlineObjectList FastSelf;
  RandomOutlines::MakeLayer(c.Recipe, FastSelf);
  TBoardOutlineObjectList PlainSelf;
  RandomOutlines::MakeLayer(c.Recipe, PlainSelf);
  TOutlineLists Fast(true);
  TOutlineLists Plain(true);
  const bool FastOk = FastSelf.CreateLoops(FastSelf, c.Tolerance, c.CloseTolerance, Fast);
  const bool PlainOk =
      PlainScan::CreateLoops(PlainSelf, PlainSelf, c.Tolerance, c.CloseTolerance, Plain);
  EXPECT_EQ(FastOk, PlainOk);
  EXPECT_EQ(ListsDifference(Fast, Plain), "");
  EXPECT_EQ(ListDifference(FastSelf, PlainSelf), "") << "what CreateLoops puts back";
}

TEST_P(ChainingEquivalence, CreateLoopsIntoAnotherListMatchesPlainScan)
{
  const TCase& c = GetParam();
  TBoardOutlineObjectList FastPool;
  RandomOutlines::MakeLayer(c.Recipe, FastPool);
  TBoardOutlineObjectList PlainPool;
  RandomOutlines::MakeLayer(c.Recipe, PlainPool);
  TBoardOutlineObjectList FastSelf;
  // This list is not empty beforehand, so the comparison also covers where elements put back are
  // placed relative to one that was already there.
  FastSelf.AddLine(-1, -1, -2, -2);
  TBoardOutlineObjectList PlainSelf;
  PlainSelf.AddLine(-1, -1, -2, -2);
  TOutlineLists Fast(true);
  TOutlineLists Plain(true);
  // The order in which the two arguments are evaluated is not fixed. That does no harm, since the
  // two calls share no list.
  EXPECT_EQ(FastSelf.CreateLoops(FastPool, c.Tolerance, c.CloseTolerance, Fast),
            PlainScan::CreateLoops(PlainSelf, PlainPool, c.Tolerance, c.CloseTolerance, Plain));
  EXPECT_EQ(ListsDifference(Fast, Plain), "");
  EXPECT_EQ(ListDifference(FastSelf, PlainSelf), "");
  EXPECT_EQ(ListDifference(FastPool, PlainPool), "") << "elements not reached";
}

// GoogleTest accepts only letters, digits and underscores in a test name: "tangles of arcs"
// becomes "tangles_of_arcs". The cast is needed because isalnum is undefined for a negative char.
INSTANTIATE_TEST_SUITE_P(SeededLayers, ChainingEquivalence, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TCase>& i)
                         {
                           std::string n = i.param.Name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch)))
                               ch = '_';
                           return n;
                         });

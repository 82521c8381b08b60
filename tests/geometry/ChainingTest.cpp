// Chaining elements into loops and shapes: chain order, kinds, gap closing, "GapErrors", sorting,
// put-back.
#include "geometry/PcbObjectList.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using TElement = TBoardOutlineObjectList::TElement;
using OutlineElements::Append;
using OutlineElements::Element;
using OutlineElements::Line;
using OutlineElements::SquareSides;

struct TPt
{
  double x, y;
};
TPt Start(const TOutlineObject& e)
{
  return {e.X1, e.Y1};
}
TPt End(const TOutlineObject& e)
{
  return {e.X2, e.Y2};
}
// Exact on purpose. Closing a joint gives both elements the very same point, so a tolerance here
// would hide a gap that was merely made smaller.
bool Same(TPt a, TPt b)
{
  return a.x == b.x && a.y == b.y;
}

/// Every element starts where the one before ends, and the last ends at the first's start.
bool IsExactLoop(const TBoardOutlineObjectList& L)
{
  // The modulo takes the last element back to the first. A lone element is compared with itself,
  // so it passes only if its own two ends coincide.
  for (int i = 0; i < L.Count(); ++i)
    if (!Same(End(*L[i]), Start(*L[(i + 1) % L.Count()])))
      return false;
  // The loop above finds no fault in an empty list, which must still not pass as a closed one.
  return L.Count() > 0;
}
} // namespace

// ---- Chain order -------------------------------------------------------------------------------

TEST(Chaining, ShapesStartWithFirstSideUnreversed)
{
  const std::vector<TElement> Sides = SquareSides(0, 0, 100);
  // next_permutation visits every order only when it starts from the sorted one. The 24 orders
  // times 16 reversal masks make 384 inputs.
  std::array<int, 4> Order = {0, 1, 2, 3};
  do
  {
    for (int Reversed = 0; Reversed < 16; ++Reversed)
    {
      SCOPED_TRACE("order " + std::to_string(Order[0]) + std::to_string(Order[1]) +
                   std::to_string(Order[2]) + std::to_string(Order[3]) + " reversed mask " +
                   std::to_string(Reversed));
      TBoardOutlineObjectList In;
      for (int k = 0; k < 4; ++k)
      {
        In.AddFromRecord(*Sides[static_cast<size_t>(Order[static_cast<size_t>(k)])]);
        // Bit k belongs to the position in the pool and not to the side of the square: mask 5
        // (binary 0101) reverses the first and third elements added, whichever sides they are.
        if (Reversed & (1 << k))
          In.GetRecord(k)->SwapPoints();
      }
      // Kept by value, because CreateLoops empties the list further down and the last comparison
      // still needs these points.
      const TOutlineObject FirstGiven = *In[0];

      TOutlineLists Shapes(true);
      ASSERT_TRUE(In.CreateShapes(1, 1, Shapes));
      ASSERT_EQ(Shapes.Count(), 1);
      EXPECT_TRUE(IsExactLoop(*Shapes[0]));
      EXPECT_TRUE(Same(Start(*Shapes[0]->GetRecord(0)), Start(FirstGiven)));
      EXPECT_TRUE(Same(End(*Shapes[0]->GetRecord(0)), End(FirstGiven)));
      EXPECT_NE(Shapes[0]->GetRecord(0), In[0]) << "CreateShapes works on copies";

      TOutlineLists Closed(true);
      ASSERT_TRUE(In.CreateShapesWithErrorList(1, Closed));
      ASSERT_EQ(Closed.Count(), 1);
      EXPECT_TRUE(IsExactLoop(*Closed[0]));
      EXPECT_TRUE(Same(Start(*Closed[0]->GetRecord(0)), Start(FirstGiven)));

      // CreateLoops has to come last of the three, since it takes the elements away while the two
      // calls above leave them in the list.
      TBoardOutlineObjectList Self;
      TOutlineLists Loops(true);
      ASSERT_TRUE(Self.CreateLoops(In, 1, 1, Loops));
      ASSERT_EQ(Loops.Count(), 1);
      EXPECT_TRUE(In.IsEmpty()) << "CreateLoops moves the elements";
      EXPECT_TRUE(IsExactLoop(*Loops[0]));
      EXPECT_TRUE(Same(Start(*Loops[0]->GetRecord(0)), Start(FirstGiven)));
    }
  } while (std::next_permutation(Order.begin(), Order.end()));
}

TEST(Chaining, FirstCandidateInPoolOrderWinsAndStartBeatsEnd)
{
  // From (0,0)-(10,0), two candidates touch (10,0): the first in pool order
  // is taken even though it must be reversed.
  TBoardOutlineObjectList In;
  // The second line is taken before the third although it must be turned round. The chain then
  // runs (10, 0), (10, 10), and the fourth line leads to (0, 0) and closes it. The third and fifth
  // remain, running from (10, 0) to (0, 0), so the call as a whole fails with one shape already
  // delivered.
  Append(In, {Line(0, 0, 10, 0), Line(10, 10, 10, 0), Line(10, 0, 10, -10), Line(10, 10, 0, 0),
              Line(10, -10, 0, 0)});
  TOutlineLists Shapes(true);
  ASSERT_FALSE(In.CreateShapes(0, 0, Shapes)) << "the last two lines cannot close";
  ASSERT_EQ(Shapes.Count(), 1);
  const auto& S = *Shapes[0];
  ASSERT_EQ(S.Count(), 3);
  EXPECT_TRUE(Same(Start(*S[1]), TPt{10, 0}));
  EXPECT_TRUE(Same(End(*S[1]), TPt{10, 10})) << "second pool element, reversed";
  EXPECT_TRUE(Same(Start(*S[2]), TPt{10, 10}));

  // A candidate whose start and end both match stays unreversed.
  TBoardOutlineObjectList Both;
  // Both ends of the middle line lie within the tolerance 1 of (5, 0), one at distance 0 and the
  // other at 0.5. The start is tested first, so the line is not reversed.
  Append(Both, {Line(0, 0, 5, 0), Line(5, 0, 5, 0.5), Line(5, 0.5, 0, 0)});
  TOutlineLists B(true);
  ASSERT_TRUE(Both.CreateShapes(1, 0.1, B));
  EXPECT_TRUE(Same(Start(*B[0]->GetRecord(1)), TPt{5, 0}));
}

TEST(Chaining, SingleElementNeverClosesItself)
{
  // The line's ends coincide, so a closing test made on the first element would accept it. A chain
  // has to take in a second element before it can close.
  TBoardOutlineObjectList In;
  In.AddFromRecord(*Line(5, 5, 5, 5));
  TOutlineLists Shapes(true);
  EXPECT_FALSE(In.CreateShapes(1, 1, Shapes));
  EXPECT_TRUE(Shapes.IsEmpty());
  EXPECT_FALSE(In.CreateShapesWithErrorList(1, Shapes));
  EXPECT_TRUE(Shapes.IsEmpty());
  EXPECT_FALSE(In.MakeShape(1));
  EXPECT_EQ(In.Count(), 1);
}

// ---- Kinds -------------------------------------------------------------------------------------

TEST(Chaining, TextChainsInLoopsCylinderInShapes)
{
  struct TRow
  {
    const char* Name;
    TElementType Kind;
    bool ChainsInLoops;
  };
  // The two operations treat these kinds in opposite ways: text is chained by CreateLoops and
  // stands alone in CreateShapes, while a cylinder does the reverse. That is why one flag gives
  // both expectations.
  const TRow Rows[] = {{"text", etText, true}, {"cylinder", etCylinder, false}};
  for (const TRow& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    // The odd element closes a triangle with two lines, and comes first: where
    // it chains, one closed chain of three results; where it stands alone, it
    // is a shape of its own and the two lines stay open.
    const auto Make = [&r](TBoardOutlineObjectList& L) {
      Append(L, {Element(r.Kind, 10, 10, 0, 0), Line(0, 0, 10, 0), Line(10, 0, 10, 10)});
    };

    TBoardOutlineObjectList In;
    Make(In);
    TOutlineLists Shapes(true);
    // With the text first, CreateShapes delivers it as a shape of one, then finds the two lines
    // open and returns false, leaving one list of one. The cylinder is chained, and the result is
    // a single shape of three.
    EXPECT_EQ(In.CreateShapes(1, 1, Shapes), !r.ChainsInLoops);
    ASSERT_EQ(Shapes.Count(), 1);
    EXPECT_EQ(Shapes[0]->Count(), r.ChainsInLoops ? 1 : 3);

    TBoardOutlineObjectList Pool;
    Make(Pool);
    TBoardOutlineObjectList Self;
    TOutlineLists Loops(true);
    // The cylinder is a loop of its own here, and the two lines after it cannot close. The call
    // fails, and the loop's one element and the chain's two come back, which makes the 3 expected
    // below.
    EXPECT_EQ(Self.CreateLoops(Pool, 1, 1, Loops), r.ChainsInLoops);
    ASSERT_EQ(Loops.Count(), 1);
    if (r.ChainsInLoops)
      EXPECT_EQ(Loops[0]->Count(), 3);
    else
      EXPECT_EQ(Self.Count(), 3) << "the lone element's loop, then the open chain, put back";
  }
}

TEST(Chaining, StandAloneKindsAreNeverJoinedOntoAChain)
{
  // A circle made by AddCircle has end points (0, 0). A chain that reaches
  // the origin before closing must not take it in, though it comes first.
  const auto Sides = SquareSides(0, 0, 100);
  // Side 0 is added after the circle, so when the chain looks for its last side the circle is the
  // earlier candidate. If it were not left out by kind, the rule that the first match wins would
  // take it.
  TBoardOutlineObjectList In;
  Append(In, {Sides[1], Sides[2], Sides[3]});
  In.AddCircle(500, 500, 10);
  In.Add(Sides[0]);
  TBoardOutlineObjectList Self;
  TOutlineLists Loops(true);
  ASSERT_TRUE(Self.CreateLoops(In, 1, 1, Loops));
  // The passed-over circle is not lost: once the square is complete it forms the second loop.
  ASSERT_EQ(Loops.Count(), 2);
  EXPECT_EQ(Loops[0]->Count(), 4);
  EXPECT_EQ(Loops[1]->GetRecord(0)->Element, etCircle);
}

// ---- CreateShapesWithErrorList -----------------------------------------------------------------

TEST(Chaining, ErrorListClosesEachJointButNotTheClosingOne)
{
  // Side 1 stops 500 short of side 2; side 4 stops 500 short of side 1.
  TBoardOutlineObjectList In;
  Append(In, {Line(0, 0, 9500, 0), Line(10000, 0, 10000, 10000), Line(10000, 10000, 0, 10000),
              Line(0, 10000, 0, 500)});
  TOutlineLists Shapes(true);
  ASSERT_TRUE(In.CreateShapesWithErrorList(1000, Shapes));
  ASSERT_EQ(Shapes.Count(), 1);
  const auto& S = *Shapes[0];
  // A chain whose end lies within the tolerance of its start counts as closed: here 500 against
  // 1000. Closed therefore does not mean that the end points are equal, and whoever needs an exact
  // loop must still close that last joint.
  EXPECT_TRUE(S.Closed);
  ASSERT_EQ(S.Count(), 4);
  EXPECT_TRUE(Same(Start(*S[1]), TPt{9500, 0})) << "second line's start moved onto the first's end";
  EXPECT_TRUE(Same(End(*S[0]), TPt{9500, 0}));
  EXPECT_TRUE(Same(End(*S[3]), TPt{0, 500})) << "closing joint keeps its gap";
  EXPECT_TRUE(Same(Start(*S[0]), TPt{0, 0}));
  EXPECT_TRUE(Same(Start(*In[1]), TPt{10000, 0})) << "this list is not changed";
}

TEST(Chaining, GapErrorsHoldsOnlyTheLastOpenChain)
{
  // A function and not a shared vector, so that each block below gets new line objects.
  const auto TwoLines = [] {
    return std::vector<TElement>{Line(5000, 5000, 6000, 5000), Line(6000, 5000, 6000, 7000)};
  };
  {
    SCOPED_TRACE("square, then two joined lines");
    TBoardOutlineObjectList In;
    Append(In, SquareSides(0, 0, 100));
    Append(In, TwoLines());
    TOutlineLists Lists(true);
    // An open chain does not make this call fail once a shape has closed. The two lines come last,
    // so they are handed over as an extra list marked by its name and by Closed being false.
    ASSERT_TRUE(In.CreateShapesWithErrorList(1, Lists));
    ASSERT_EQ(Lists.Count(), 2);
    EXPECT_TRUE(Lists[0]->Closed);
    EXPECT_EQ(Lists[0]->Count(), 4);
    EXPECT_EQ(Lists[1]->ListName, "GapErrors");
    EXPECT_FALSE(Lists[1]->Closed);
    EXPECT_EQ(Lists[1]->Count(), 2);
  }
  {
    SCOPED_TRACE("two joined lines, then square");
    TBoardOutlineObjectList In;
    Append(In, TwoLines());
    Append(In, SquareSides(0, 0, 100));
    TOutlineLists Lists(true);
    // The open chain came first and a closed one followed, so it is missing from the result
    // although the call returns true. A true result therefore does not say that each element found
    // a place in some list.
    ASSERT_TRUE(In.CreateShapesWithErrorList(1, Lists));
    ASSERT_EQ(Lists.Count(), 1);
    EXPECT_EQ(Lists[0]->Count(), 4);
    EXPECT_NE(Lists[0]->ListName, "GapErrors");
  }
  {
    SCOPED_TRACE("only an open chain: no shape, no GapErrors");
    TBoardOutlineObjectList In;
    Append(In, TwoLines());
    TOutlineLists Lists(true);
    EXPECT_FALSE(In.CreateShapesWithErrorList(1, Lists));
    EXPECT_TRUE(Lists.IsEmpty());
  }
}

TEST(Chaining, ErrorListSkipsACandidateWhoseGapCannotClose)
{
  // A rounded rectangle whose start lies 50 from the chain's end matches, but
  // no joint repair exists for it: it is passed over and the line later in
  // the pool is taken, its start moved onto the chain's end.
  TBoardOutlineObjectList In;
  Append(In, {Line(0, 0, 100, 0), Element(etRoundedRectangle, 150, 0, 0, 0), Line(150, 0, 0, 0)});
  TOutlineLists Lists(true);
  ASSERT_TRUE(In.CreateShapesWithErrorList(100, Lists));
  // At least one, because this test leaves open what becomes of the rectangle that was passed
  // over.
  ASSERT_GE(Lists.Count(), 1);
  ASSERT_EQ(Lists[0]->Count(), 2);
  EXPECT_EQ(Lists[0]->GetRecord(1)->Element, etLine);
  EXPECT_TRUE(Same(Start(*Lists[0]->GetRecord(1)), TPt{100, 0}));
}

// ---- CreateShapes and MakeShape ----------------------------------------------------------------

TEST(Chaining, CreateShapesStopsAtFirstOpenChain)
{
  TBoardOutlineObjectList In;
  Append(In, SquareSides(0, 0, 100));
  Append(In, {Line(1000, 1000, 1200, 1000)});
  Append(In, SquareSides(5000, 0, 100));
  In.ListName = "Board";
  TOutlineLists Lists(true);
  // The stray line ends the work, so the second square is not reached even though it would close.
  // The shape found before it stays in the lists, and a caller must look at the result and not
  // just at the count.
  EXPECT_FALSE(In.CreateShapes(1, 1, Lists));
  ASSERT_EQ(Lists.Count(), 1);
  EXPECT_EQ(Lists[0]->Count(), 4);
  EXPECT_EQ(Lists[0]->ListName, "Board") << "shape lists carry this list's properties";
  // Unlike CreateShapesWithErrorList, this call leaves Closed unset on a shape that did close.
  EXPECT_FALSE(Lists[0]->Closed);
}

TEST(Chaining, CreateShapesResultCountsListsAlreadyThere)
{
  TBoardOutlineObjectList Empty;
  TOutlineLists Lists(true);
  // With nothing to chain, the result depends on whether the collection holds any list. Start with
  // an empty collection if a true result is to mean that this call made a shape.
  EXPECT_FALSE(Empty.CreateShapes(1, 1, Lists));
  Lists.Add(std::make_shared<TBoardOutlineObjectList>());
  EXPECT_TRUE(Empty.CreateShapes(1, 1, Lists));
  EXPECT_EQ(Lists.Count(), 1);
}

TEST(Chaining, MakeShapeNeedsExactlyOneClosedShape)
{
  {
    SCOPED_TRACE("one circle");
    TBoardOutlineObjectList L;
    L.AddCircle(5, 5, 2);
    // This second holder of the circle is what makes MakeShape put a copy into the list; elements
    // that nobody else holds are used themselves, as a later test shows. It also keeps the old
    // object alive, so the comparison of pointers below means something.
    const TElement Before = L[0];
    ASSERT_TRUE(L.MakeShape(1));
    ASSERT_EQ(L.Count(), 1);
    EXPECT_NE(L[0], Before) << "the list now holds the shape's copy";
    EXPECT_EQ(L[0]->Element, etCircle);
    EXPECT_EQ(L[0]->xc, 5);
  }
  {
    SCOPED_TRACE("two circles");
    TBoardOutlineObjectList L;
    L.AddCircle(5, 5, 2);
    L.AddCircle(50, 5, 2);
    const TElement A = L[0];
    const TElement B = L[1];
    // Two circles are two shapes, so the call refuses, and the list keeps the very objects it had
    // and not equal copies.
    EXPECT_FALSE(L.MakeShape(1));
    ASSERT_EQ(L.Count(), 2);
    EXPECT_EQ(L[0], A);
    EXPECT_EQ(L[1], B);
  }
  {
    SCOPED_TRACE("a shuffled square");
    TBoardOutlineObjectList L;
    const auto Sides = SquareSides(0, 0, 10);
    Append(L, {Sides[2], Sides[0], Sides[3], Sides[1]});
    L.ListName = "Keep";
    ASSERT_TRUE(L.MakeShape(0.5));
    EXPECT_TRUE(IsExactLoop(L));
    EXPECT_EQ(L.ListName, "Keep");
  }
}

// ---- Shapes of a list's own elements
// -------------------------------------------------------------

namespace
{
/// Kind, points, angles and direction of every element, in order.
std::vector<std::array<double, 8>> Geometry(const TBoardOutlineObjectList& L)
{
  // The kind and the direction are turned into numbers so that whole rows compare with one ==. The
  // comparison is exact, and a NaN in a row makes it differ from itself. Centre and radius are not
  // part of a row.
  std::vector<std::array<double, 8>> Rows;
  for (const auto& e : L)
    Rows.push_back({static_cast<double>(e->Element), e->X1, e->Y1, e->X2, e->Y2, e->StartAngle,
                    e->EndAngle, e->IsCW ? 1.0 : 0.0});
  return Rows;
}

/// The element objects a list holds, in order.
std::vector<const TOutlineObject*> Objects(const TBoardOutlineObjectList& L)
{
  // Plain pointers on purpose: they show which objects a list holds without becoming another
  // holder, which would push MakeShape onto its copying path. They are for comparing and may point
  // to nothing once the list has let go of an element.
  std::vector<const TOutlineObject*> Result;
  for (const auto& e : L)
    Result.push_back(e.get());
  return Result;
}

/// A list made anew for each use (so that no one else holds its elements).
struct TShapeCase
{
  const char* Name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*Make)(TBoardOutlineObjectList&);
  // What MakeShape must answer at tolerance 1: true only where the chaining yields exactly one
  // list.
  bool MakesOneShape;
  bool OfItsOwnElements; ///< false where two arcs join: they are joined on copies
};

// Lines that close with gaps below the tolerance 1, met out of order and some reversed; an open
// chain before or after a closed one; two closed shapes; arcs; two arcs meeting across a gap.
const TShapeCase cShapeCases[] = {
    {"a square of gaps, shuffled and reversed",
     [](TBoardOutlineObjectList& L)
     {
       // From (100, 100) the fourth line fits by its end and is reversed, leading to (0.2, 100).
       // The third fits there across 0.2 and is reversed too, then the second starts 0.3 away. Its
       // end (100, 0) lies 0.4 from the start of the chain, so the shape closes.
       L.AddLine(100, 0.4, 100, 100);
       L.AddLine(0, 0, 100, 0);
       L.AddLine(0, 0.3, 0, 100);     // reversed
       L.AddLine(0.2, 100, 100, 100); // reversed
     },
     true, true},
    {"an open chain, then a closed one",
     [](TBoardOutlineObjectList& L)
     {
       // The lone line forms an open chain first and is dropped when the triangle closes after it,
       // so a single shape remains and MakeShape succeeds with three elements out of four.
       L.AddLine(500, 500, 600, 500);
       L.AddLine(0, 0, 100, 0);
       L.AddLine(100, 0, 50, 80);
       L.AddLine(50, 80, 0, 0);
     },
     true, true},
    {"a closed chain, then an open one",
     [](TBoardOutlineObjectList& L)
     {
       // The same kind of content the other way round fails: the open chain comes last, is
       // reported as a second list, and two lists are not one shape.
       L.AddLine(0, 0, 100, 0);
       L.AddLine(50, 80, 100, 0.4); // reversed, across a gap
       L.AddLine(0, 0, 50, 80);     // reversed
       L.AddLine(500, 500, 600, 500);
     },
     false, true},
    {"two closed chains",
     [](TBoardOutlineObjectList& L)
     {
       L.AddLine(0, 0, 100, 0);
       L.AddLine(100, 0, 50, 80);
       L.AddLine(50, 80, 0, 0);
       L.AddLine(1000, 0, 1100, 0);
       L.AddLine(1050, 80, 1100, 0.3); // reversed, across a gap
       L.AddLine(1050, 80, 1000, 0);
     },
     false, true},
    {"a half disc: an arc and its reversed chord",
     [](TBoardOutlineObjectList& L)
     {
       // The chord's end meets the arc's end exactly, so it is reversed. It then finishes at (100,
       // 0.5), half a unit from the arc's start, which is within the tolerance.
       L.AddArc(100, 0, -100, 0, 0, 0, 100, 0, 180);
       L.AddLine(100, 0.5, -100, 0);
     },
     true, true},
    {"two half circles meeting across gaps",
     [](TBoardOutlineObjectList& L)
     {
       // The lower half sits 0.5 further down, so both joints have a gap of 0.5. Closing a gap
       // between two arcs changes both of them, and this is the one case worked out on copies.
       L.AddArc(100, 0, -100, 0, 0, 0, 100, 0, 180);
       L.AddArc(-100, -0.5, 100, -0.5, 0, -0.5, 100, 180, 360);
     },
     true, false},
    // Lists whose elements already follow one another end to start, as a wide stroke's outline is
    // made: taken whole where the chain would be, chained where it closes early or stays open.
    {"a ten-sided outline in order",
     [](TBoardOutlineObjectList& L)
     {
       // Eleven points for ten lines: the last repeats the first, so the outline closes exactly.
       // No other corner comes within the tolerance 1 of the start, so nothing closes early.
       const double P[11][2] = {{0, 10},  {100, 10}, {107, 7}, {110, 0}, {107, -7}, {100, -10},
                                {0, -10}, {-7, -7},  {-10, 0}, {-7, 7},  {0, 10}};
       for (int i = 0; i < 10; ++i)
         L.AddLine(P[i][0], P[i][1], P[i + 1][0], P[i + 1][1]);
     },
     true, true},
    {"in order, an arc among the lines, the last ending across a gap from the start",
     [](TBoardOutlineObjectList& L)
     {
       L.AddLine(0, 0, 100, 0);
       L.AddArc(100, 0, 0, 100, 0, 0, 100, 0, 90);
       // The end (0.5, 0.4) is about 0.64 from the start, so the list closes at its last element
       // although the points differ.
       L.AddLine(0, 100, 0.5, 0.4);
     },
     true, true},
    {"in order, closing at its third element, a fourth going on",
     [](TBoardOutlineObjectList& L)
     {
       // The third line ends at (0.5, 0.5), about 0.71 from the start, so the chain is complete
       // after three elements. The fourth is left over as an open chain, which makes a second
       // list.
       L.AddLine(0, 0, 100, 0);
       L.AddLine(100, 0, 50, 80);
       L.AddLine(50, 80, 0.5, 0.5);
       L.AddLine(0.5, 0.5, 300, 300);
     },
     false, true},
    {"in order, its second element ending beside the start",
     [](TBoardOutlineObjectList& L)
     {
       // The second line ends 0.5 from the start, so two elements already close a shape. The other
       // two run from (0.5, 0) to (0, 0) and close in the same way. The list looks like one
       // outline but gives two shapes.
       L.AddLine(0, 0, 100, 0);
       L.AddLine(100, 0, 0.5, 0);
       L.AddLine(0.5, 0, 50, 80);
       L.AddLine(50, 80, 0, 0);
     },
     false, true},
    {"in order but never closing",
     [](TBoardOutlineObjectList& L)
     {
       // The last line ends at (0, 50), far beyond the tolerance from the start, so being in order
       // is not enough for a shape.
       L.AddLine(0, 0, 100, 0);
       L.AddLine(100, 0, 50, 80);
       L.AddLine(50, 80, 0, 50);
     },
     false, true},
    {"in order, joints a hair apart, closing at the last",
     [](TBoardOutlineObjectList& L)
     {
       // The second line starts 0.25 above the first one's end. The order is right, but the points
       // are not equal, so this joint still has to be moved together.
       L.AddLine(0, 0, 100, 0);
       L.AddLine(100, 0.25, 50, 80);
       L.AddLine(50, 80, 0, 0);
     },
     true, true},
    {"one line whose ends meet", [](TBoardOutlineObjectList& L) { L.AddLine(0, 0, 0.5, 0); }, false,
     true},
};
} // namespace

TEST(Chaining, MakeShapeChainsTheListsOwnElementsAsCopiesWouldBeChained)
{
  for (const TShapeCase& Case : cShapeCases)
  {
    SCOPED_TRACE(Case.Name);
    TBoardOutlineObjectList Reference;
    Case.Make(Reference);
    Reference.ListName = "Glyph";
    TOutlineLists Shapes(true);
    // The chaining of copies, this list left as it is.
    const bool Chained = Reference.CreateShapesWithErrorList(1, Shapes);
    const bool OneShape = Chained && Shapes.Count() == 1;
    // Tests the table before MakeShape is tried: the flag has to agree with the copying routine,
    // so a wrong entry shows up here and not as a fault of MakeShape.
    ASSERT_EQ(OneShape, Case.MakesOneShape);

    TBoardOutlineObjectList L;
    Case.Make(L);
    L.ListName = "Glyph";
    const auto Before = Objects(L);
    const auto GeometryBefore = Geometry(L);
    ASSERT_EQ(L.MakeShape(1), Case.MakesOneShape);
    EXPECT_EQ(L.ListName, "Glyph");
    if (!Case.MakesOneShape)
    {
      EXPECT_EQ(Objects(L), Before) << "the same elements";
      EXPECT_EQ(Geometry(L), GeometryBefore) << "none of them changed";
      // After a refusal there is no shape to compare, and a refused list has just been shown to be
      // unchanged in both its objects and their values.
      continue;
    }
    // The copied shape is the yardstick: chaining a list's own elements must give the same points,
    // angles and directions in the same order.
    EXPECT_EQ(Geometry(L), Geometry(*Shapes[0]));
    // No copies: every element of the shape is one the list held before (but where two arcs join).
    for (const TOutlineObject* e : Objects(L))
      EXPECT_EQ(std::find(Before.begin(), Before.end(), e) != Before.end(), Case.OfItsOwnElements);
  }
}

TEST(Chaining, MakeShapeLeavesElementsHeldElsewhereAsTheyWere)
{
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 100, 0);
  L.AddLine(50, 80, 100, 0); // reversed in the shape
  L.AddLine(50, 80, 0, 0);
  // A second holder for the one line that the shape needs reversed. Turning it round in place
  // would change it under this holder as well, so the list must take a copy of it.
  const TElement Held = L[1];
  ASSERT_TRUE(L.MakeShape(1));
  ASSERT_TRUE(IsExactLoop(L));
  EXPECT_TRUE(Same(Start(*L[1]), TPt{100, 0}));
  EXPECT_TRUE(Same(End(*L[1]), TPt{50, 80}));
  // The shape holds a copy; the element another holder has is untouched.
  EXPECT_NE(L[1], Held);
  EXPECT_TRUE(Same(Start(*Held), TPt{50, 80}));
  EXPECT_TRUE(Same(End(*Held), TPt{100, 0}));
}

TEST(Chaining, ChainShapesWithErrorListGivesTheListsOfCreateShapesWithErrorList)
{
  for (const TShapeCase& Case : cShapeCases)
  {
    // Run with and without a list already in the collection, since lists present beforehand can
    // affect the result. The empty list stays in front on both sides, so the index comparison
    // below covers it too.
    for (const bool ListsBefore : {false, true})
    {
      SCOPED_TRACE(std::string(Case.Name) + (ListsBefore ? ", a list already there" : ""));
      TBoardOutlineObjectList Reference;
      Case.Make(Reference);
      Reference.ListName = "Stroke";
      TOutlineLists Expected(true);
      if (ListsBefore)
        Expected.Add(std::make_shared<TBoardOutlineObjectList>());
      const bool ExpectedResult = Reference.CreateShapesWithErrorList(1, Expected);

      TBoardOutlineObjectList L;
      Case.Make(L);
      L.ListName = "Stroke";
      const auto Before = Objects(L);
      const auto GeometryBefore = Geometry(L);
      TOutlineLists Got(true);
      if (ListsBefore)
        Got.Add(std::make_shared<TBoardOutlineObjectList>());
      ASSERT_EQ(L.ChainShapesWithErrorList(1, Got), ExpectedResult);
      ASSERT_EQ(Got.Count(), Expected.Count());
      for (int i = 0; i < Got.Count(); ++i)
      {
        EXPECT_EQ(Got[i]->ListName, Expected[i]->ListName) << "list " << i;
        EXPECT_EQ(Got[i]->Closed, Expected[i]->Closed) << "list " << i;
        EXPECT_EQ(Geometry(*Got[i]), Geometry(*Expected[i])) << "list " << i;
      }
      // The call takes the whole list or nothing. On success the list is empty even in the case
      // whose open chain appears in no output list; on failure it holds the same objects with the
      // same values, although the collection may have gained lists.
      if (ExpectedResult)
        EXPECT_TRUE(L.IsEmpty()) << "its elements went to the shapes";
      else
      {
        EXPECT_EQ(Objects(L), Before);
        EXPECT_EQ(Geometry(L), GeometryBefore);
      }
    }
  }
}

TEST(Chaining, ChainShapesGivesTheShapesOfCreateShapes)
{
  // Each case once as it is and once with its first element held elsewhere as well, which must
  // be chained from copies and stay as it was.
  for (const TShapeCase& Case : cShapeCases)
  {
    for (const bool Held : {false, true})
    {
      SCOPED_TRACE(std::string(Case.Name) + (Held ? ", an element held elsewhere" : ""));
      TBoardOutlineObjectList Reference;
      Case.Make(Reference);
      Reference.ListName = "Polygon";
      TOutlineLists Expected(true);
      const bool ExpectedResult = Reference.CreateShapes(1, 1, Expected);

      TBoardOutlineObjectList L;
      Case.Make(L);
      L.ListName = "Polygon";
      // Sharing the first element makes the list no longer its sole holder. When not held, this is
      // null and the list may use its elements themselves.
      const auto Holder = Held ? L[0] : nullptr;
      // A value copy, since the pointer above would show any change made to the element and so
      // could not reveal one.
      const TOutlineObject HeldBefore = *L[0];
      const auto Before = Objects(L);
      const auto GeometryBefore = Geometry(L);
      TOutlineLists Got(true);
      ASSERT_EQ(L.ChainShapes(1, Got), ExpectedResult);
      ASSERT_EQ(Got.Count(), Expected.Count());
      for (int i = 0; i < Got.Count(); ++i)
      {
        EXPECT_EQ(Got[i]->ListName, Expected[i]->ListName) << "list " << i;
        EXPECT_EQ(Got[i]->Closed, Expected[i]->Closed) << "list " << i;
        EXPECT_EQ(Geometry(*Got[i]), Geometry(*Expected[i])) << "list " << i;
      }
      if (Held)
      {
        EXPECT_TRUE(Same(Start(*Holder), Start(HeldBefore)));
        EXPECT_TRUE(Same(End(*Holder), End(HeldBefore)));
      }
      // With an element held elsewhere the whole list is worked on as copies, so it keeps its
      // elements even when the call succeeds. A caller cannot take a true result as proof that the
      // list is now empty.
      if (!ExpectedResult || Held)
      {
        EXPECT_EQ(Objects(L), Before);
        EXPECT_EQ(Geometry(L), GeometryBefore);
      }
      else
        EXPECT_TRUE(L.IsEmpty()) << "its elements went to the shapes";
    }
  }
}

TEST(Chaining, ChainShapesOfAListInOrderWithANumberThatIsNoneReportsAsCreateShapes)
{
  // A polygon's outline in order with one point not a number: such a list is chained, not taken
  // whole, so the match tests that meet the point say so (OnInvalidPointTest) as the chaining of
  // copies does, and the shapes are the same.
  const auto Make = [](TBoardOutlineObjectList& L)
  {
    L.AddLine(0, 0, 100, 0);
    L.AddLine(100, 0, 100, std::nan(""));
    L.AddLine(100, std::nan(""), 0, 100);
    L.AddLine(0, 100, 0, 0);
  };
  std::vector<std::string> Said;
  // The hook is static and so shared by every list. The lambda refers to the local Said, so it
  // must not outlive this test.
  TBoardOutlineObjectList::OnInvalidPointTest = [&](const std::string& aText)
  { Said.push_back(aText); };
  TBoardOutlineObjectList Reference;
  Make(Reference);
  TOutlineLists Expected(true);
  const bool ExpectedResult = Reference.CreateShapes(1, 1, Expected);
  // Copied before the clearing, because both runs report into the same vector.
  const auto SaidByCopies = Said;
  Said.clear();
  TBoardOutlineObjectList L;
  Make(L);
  TOutlineLists Got(true);
  const bool Result = L.ChainShapes(1, Got);
  // Taken off before the first check: a failing ASSERT returns at once and would leave the hook
  // pointing at a vector that is gone.
  TBoardOutlineObjectList::OnInvalidPointTest = nullptr;
  EXPECT_FALSE(SaidByCopies.empty());
  EXPECT_FALSE(Said.empty());
  // Each text must also occur among those of the copying run. Number and order are left free, so
  // chaining in place may test fewer points.
  for (const auto& Text : Said)
    EXPECT_NE(std::find(SaidByCopies.begin(), SaidByCopies.end(), Text), SaidByCopies.end())
        << Text;
  EXPECT_EQ(Result, ExpectedResult);
  ASSERT_EQ(Got.Count(), Expected.Count());
  for (int i = 0; i < Got.Count(); ++i)
    EXPECT_EQ(Geometry(*Got[i]), Geometry(*Expected[i])) << "list " << i;
}

// ---- A loop passing near its start --------------------------------------------------------------

namespace
{
/// A box of side 100 with a notch 0.4 deep in its top side, as two overlapping round stroke ends
/// leave: the loop starts at the notch's right corner, whose left corner lies 0.8 from it. Its
/// bottom side starts aGap from where the side before ends.
void NotchedBox(TBoardOutlineObjectList& L, double aGap)
{
  // The second line ends at (49.6, 100), 0.8 from the start. At tolerance 1 plain chaining
  // therefore takes the two sides of the notch for a complete shape and leaves the box for
  // another, which is why MakeShape refuses this loop.
  L.AddLine(50.4, 100, 50, 99.6);
  L.AddLine(50, 99.6, 49.6, 100);
  L.AddLine(49.6, 100, 0, 100);
  L.AddLine(0, 100, 0, 0);
  L.AddLine(aGap, 0, 100, 0);
  L.AddLine(100, 0, 100, 100);
  L.AddLine(100, 100, 50.4, 100);
}
} // namespace

TEST(Chaining, MakeShapeOfLoopChainsALoopThatPassesNearItsStart)
{
  // The two flags separate the routines: ChainedByMakeShape is the answer of plain MakeShape,
  // OneLoop that of MakeShapeOfLoop. The first two rows, false and then true, are where the second
  // routine achieves more.
  struct TRow
  {
    const char* Name;
    void (*Make)(TBoardOutlineObjectList&);
    bool ChainedByMakeShape;
    bool OneLoop;
  };
  const TRow Rows[] = {
      {"a notch beside the start", [](TBoardOutlineObjectList& L) { NotchedBox(L, 0); }, false,
       true},
      {"a notch beside the start, a gap further on",
       [](TBoardOutlineObjectList& L) { NotchedBox(L, 0.3); }, false, true},
      {"the notch, the last side ending far from the start",
       [](TBoardOutlineObjectList& L)
       {
         NotchedBox(L, 0);
         // The last side now stops at (60, 100), 9.6 from the start, so there is no loop. The
         // nearness of the notch must not be taken for the closing.
         L.GetRecord(6)->X2 = 60;
       },
       false, false},
      {"a loop with no corner clear of the others",
       [](TBoardOutlineObjectList& L)
       {
         // An exact triangle, but its sides measure 0.5, 0.5 and about 0.45. Each corner lies
         // within the tolerance 1 of the other two, so none can serve as an unmistakable start,
         // and the list is refused.
         L.AddLine(0, 0, 0.5, 0);
         L.AddLine(0.5, 0, 0.2, 0.4);
         L.AddLine(0.2, 0.4, 0, 0);
       },
       false, false},
      {"a shuffled square",
       [](TBoardOutlineObjectList& L)
       {
         const auto Sides = SquareSides(0, 0, 10);
         Append(L, {Sides[2], Sides[0], Sides[3], Sides[1]});
       },
       true, true},
  };
  for (const TRow& Row : Rows)
  {
    SCOPED_TRACE(Row.Name);
    TBoardOutlineObjectList Chained;
    Row.Make(Chained);
    EXPECT_EQ(Chained.MakeShape(1), Row.ChainedByMakeShape);

    TBoardOutlineObjectList L;
    Row.Make(L);
    const auto Before = Objects(L);
    const auto GeometryBefore = Geometry(L);
    // Taken by value before the call, which may move end points.
    const TPt FirstStart = Start(*L[0]);
    ASSERT_EQ(L.MakeShapeOfLoop(1), Row.OneLoop);
    ASSERT_EQ(L.Count(), static_cast<int>(Before.size()));
    if (!Row.OneLoop)
    {
      EXPECT_EQ(Objects(L), Before) << "refused: the list as it was";
      EXPECT_EQ(Geometry(L), GeometryBefore);
      continue;
    }
    EXPECT_TRUE(IsExactLoop(L)) << "each joint closed";
    // Where plain chaining succeeds the elements may be put into another order, as with the
    // shuffled square, so the checks on the objects and the first start do not apply.
    if (Row.ChainedByMakeShape)
      continue;
    // Its own elements, in their order from the same first one.
    EXPECT_EQ(Objects(L), Before);
    EXPECT_TRUE(Same(Start(*L[0]), FirstStart));
  }
  {
    // The joints already meet exactly, so closing them must not alter a single coordinate.
    SCOPED_TRACE("an exact loop is left as it is");
    TBoardOutlineObjectList L;
    NotchedBox(L, 0);
    const auto GeometryBefore = Geometry(L);
    ASSERT_TRUE(L.MakeShapeOfLoop(1));
    EXPECT_EQ(Geometry(L), GeometryBefore);
  }
}

// ---- Sorting -----------------------------------------------------------------------------------

TEST(Chaining, SortShapesPutsOuterFirstCounterClockwise)
{
  auto Inner = std::make_shared<TBoardOutlineObjectList>();
  Append(*Inner, SquareSides(10, 10, 10, true));
  auto Outer = std::make_shared<TBoardOutlineObjectList>();
  Append(*Outer, SquareSides(0, 0, 100, true));
  // Values saved before sorting, because SortShapes reverses the outer elements themselves.
  const TOutlineObject InnerFirst = *(*Inner)[0];
  const TOutlineObject OuterLast = *(*Outer)[3];
  TOutlineLists Shapes(true);
  Shapes.Add(Inner);
  Shapes.Add(Outer);

  TBoardOutlineObjectList L;
  L.AddLine(1, 2, 3, 4); // emptied by SortShapes
  // Both squares run clockwise and the smaller stands first in the collection. Sorting has to move
  // the outer one to the front and turn it counter-clockwise, while the inner one already runs the
  // opposite way and stays as it is.
  L.SortShapes(Shapes);
  ASSERT_EQ(L.Count(), 8);
  EXPECT_EQ(Shapes[0], Outer);
  // Outer: appended last to first, each reversed, label 0.
  EXPECT_TRUE(Same(Start(*L[0]), End(OuterLast)));
  EXPECT_TRUE(Same(End(*L[0]), Start(OuterLast)));
  EXPECT_FALSE(TBoardOutlineObjectList::ShapeIsClockwise(*Outer, 0)) << "now counter-clockwise";
  // Inner: unreversed, label 1.
  EXPECT_TRUE(Same(Start(*L[4]), Start(InnerFirst)));
  EXPECT_TRUE(Same(End(*L[4]), End(InnerFirst)));
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(L[i]->LoopLabel, i < 4 ? 0 : 1) << i;
}

TEST(Chaining, CircleIsNeverReversedWhenSorted)
{
  for (const bool CircleOutside : {true, false})
  {
    SCOPED_TRACE(CircleOutside ? "circle outside" : "circle inside");
    auto C = std::make_shared<TBoardOutlineObjectList>();
    C->AddCircle(50, 50, CircleOutside ? 500 : 5);
    auto Sq = std::make_shared<TBoardOutlineObjectList>();
    Append(*Sq, SquareSides(0, 0, 100));
    // A copy from before the sorting, so that a change made to the circle itself would show.
    const TOutlineObject Before = *(*C)[0];
    TOutlineLists Shapes(true);
    Shapes.Add(Sq);
    Shapes.Add(C);
    TBoardOutlineObjectList L;
    L.SortShapes(Shapes);
    // Searched by kind because its place varies: before the square's four sides when it is
    // outside, after them when it is inside.
    const auto It =
        std::find_if(L.begin(), L.end(), [](const TElement& e) { return e->Element == etCircle; });
    ASSERT_NE(It, L.end());
    EXPECT_EQ((*It)->IsCW, Before.IsCW);
    EXPECT_EQ((*It)->X1, Before.X1);
    EXPECT_EQ((*It)->LoopLabel, CircleOutside ? 0 : 1);
  }
}

TEST(Chaining, MakeListWithToleranceLabelsSortedLoops)
{
  TBoardOutlineObjectList L;
  Append(L, SquareSides(10, 10, 10, false)); // inner, counter-clockwise
  Append(L, SquareSides(0, 0, 100, false));  // outer, counter-clockwise
  // The list is source and target at once. The inner square was added first, so the order checked
  // below can come only from the sorting and not from the order of adding.
  ASSERT_TRUE(L.MakeListWithTolerance(L, 0.5, 0.5));
  ASSERT_EQ(L.Count(), 8);
  EXPECT_EQ(L.NumLoops, 2);
  EXPECT_EQ(L[0]->X1, 0) << "outer loop first";
  EXPECT_EQ(L[4]->LoopLabel, 1);
}

// ---- CreateLoops put-back ----------------------------------------------------------------------

TEST(Chaining, CreateLoopsPutsBackLoopsThenOpenChain)
{
  TBoardOutlineObjectList L;
  Append(L, SquareSides(0, 0, 10));
  Append(L, SquareSides(100, 0, 10));
  Append(L, SquareSides(200, 0, 10));
  const TElement Stray = Line(1000, 1000, 1010, 1000);
  L.Add(Stray);
  std::vector<TElement> Before(L.begin(), L.end());

  TOutlineLists Loops(true);
  // Three squares close, then the stray line cannot, and the whole call fails. What had been moved
  // out comes back: the loops in the order they were found, then the open chain, as the same
  // objects.
  EXPECT_FALSE(L.CreateLoops(L, 0.5, 0.5, Loops));
  ASSERT_EQ(L.Count(), 13);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(L[i], Before[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(L[12], Stray);
  // The three lists stay in the collection but are empty after the put-back, so their number says
  // nothing about success.
  ASSERT_EQ(Loops.Count(), 3);
  for (const auto& Loop : Loops)
    EXPECT_TRUE(Loop->IsEmpty());
}

TEST(Chaining, CreateLoopsLeavesUnreachedElementsInTheirList)
{
  TBoardOutlineObjectList Pool;
  Append(Pool, SquareSides(0, 0, 10));
  const TElement Stray = Line(1000, 1000, 1010, 1000);
  Pool.Add(Stray);
  Append(Pool, SquareSides(100, 0, 10));
  TBoardOutlineObjectList Self;
  const TElement Old = Line(-5, -5, -6, -6);
  Self.Add(Old);
  TOutlineLists Loops(true);
  // The pool's first square closes, the stray fails, and the work stops. The elements taken so far
  // go to the front of Self and not back to the pool: four sides, the stray at index 4, then the
  // older line. The pool keeps what it had left.
  EXPECT_FALSE(Self.CreateLoops(Pool, 0.5, 0.5, Loops));
  ASSERT_EQ(Self.Count(), 6);
  EXPECT_EQ(Self[4], Stray);
  EXPECT_EQ(Self[5], Old);
  EXPECT_EQ(Pool.Count(), 4) << "the second square was never reached";

  TBoardOutlineObjectList Fails;
  Fails.Add(Line(0, 0, 1, 1));
  Fails.ListName = "Src";
  TBoardOutlineObjectList Target;
  // The list properties are taken over and the elements moved even though the call fails. A caller
  // that needs its old target must keep it elsewhere.
  EXPECT_FALSE(Target.MakeListWithTolerance(Fails, 0.1, 0.1));
  EXPECT_EQ(Target.ListName, "Src");
  EXPECT_EQ(Target.Count(), 1) << "the open chain was put back into this list";
}

// ---- Gap closers -------------------------------------------------------------------------------

TEST(Chaining, CloseGapsSimpleSnapsJointsOfEachShape)
{
  TBoardOutlineObjectList L;
  Append(L,
         {Line(0, 0, 99, 0), Line(100, 1, 100, 100), Line(100, 100, 0, 100), Line(0, 100, 0, 2)});
  // The gaps are about 1.4 between the first two lines and 2 at the closing joint, both below 5.
  // The closing joint is snapped as well, unlike in CreateShapesWithErrorList, so the result is an
  // exact loop.
  ASSERT_TRUE(L.CloseGapsSimple(5));
  ASSERT_EQ(L.Count(), 4);
  EXPECT_TRUE(IsExactLoop(L));

  TBoardOutlineObjectList Text;
  Text.AddText(0, 0, 0, 10, "Arial", "T", true, false, false);
  Text.AddLine(5, 5, 6, 6);
  const TElement First = Text[0];
  // A list holding text is reported as done and left alone, even though the line beside the text
  // closes nothing.
  EXPECT_TRUE(Text.CloseGapsSimple(1));
  EXPECT_EQ(Text[0], First);
  EXPECT_EQ(Text.Count(), 2);

  TBoardOutlineObjectList Open;
  Open.AddLine(0, 0, 10, 0);
  const TElement Only = Open[0];
  // The single line gives no shape, so the answer is false and the list keeps the same object.
  EXPECT_FALSE(Open.CloseGapsSimple(1));
  EXPECT_EQ(Open[0], Only);
}

TEST(Chaining, CloseGapBetweenElementsByKinds)
{
  struct TRow
  {
    const char* Name;
    TElementType K1, K2;
    bool Ok;
    // Read only where Ok is true; the refused row carries zeros as filler.
    TPt Joint; // where both ends meet afterwards
  };
  const TRow Rows[] = {{"line-line moves the second start", etLine, etLine, true, {10, 0}},
                       {"other kinds cannot be joined", etText, etLine, false, {0, 0}}};
  for (const TRow& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    const TElement A = Element(r.K1, 0, 0, 10, 0);
    const TElement B = Element(r.K2, 12, 1, 20, 20);
    // The later element is passed first and the earlier one second. The gap from (10, 0) to (12,
    // 1) is about 2.2, inside the 5 given, so the refusal in the second row comes from the kinds
    // and not from the distance.
    EXPECT_EQ(TBoardOutlineObjectList::CloseGapBetweenElements(B, A, 5), r.Ok);
    if (r.Ok)
    {
      EXPECT_TRUE(Same(End(*A), r.Joint));
      EXPECT_TRUE(Same(Start(*B), r.Joint));
    }
  }
  // Line then arc: the line's end goes to the arc's start.
  const TElement L = Line(0, 0, 10, 0);
  const TElement Arc = TOutlineObject::Create(etArc, 11, 0, 21, 10, 21, 0, 10, 0, 0, false);
  // Here the earlier element gives way, the opposite of the line-line rule: the arc keeps its
  // point on its circle, and the line is stretched from x = 10 to 11.
  EXPECT_TRUE(TBoardOutlineObjectList::CloseGapBetweenElements(Arc, L, 5));
  EXPECT_TRUE(Same(End(*L), TPt{11, 0}));
}

TEST(Chaining, ArcsTooFarApartAreReportedInFirstArcComment)
{
  // Circles of radius 100 with centres 1150 apart: the ends are 950 apart,
  // within the tolerance, but the circles never meet.
  const TElement A1 = TOutlineObject::Create(etArc, 0, -100, 100, 0, 0, 0, 100, 0, 0, false);
  const TElement A2 = TOutlineObject::Create(etArc, 1050, 0, 1150, 100, 1150, 0, 100, 0, 0, true);
  A1->Comment = "old";
  // Two circles of radius 100 meet only if their centres are at most 200 apart, and these are
  // 1150. The ends pass the distance test with 950 against 1000, so the failure comes from the
  // geometry.
  EXPECT_FALSE(TBoardOutlineObjectList::CloseGapBetweenElements(A2, A1, 1000));
  // The report replaces the earlier comment and is not added to it. It names both centres, and
  // neither arc's end point has moved.
  EXPECT_EQ(A1->Comment, "Arcs do not intersect : 0,0 | 1150,0");
  EXPECT_EQ(A2->X1, 1050);
  EXPECT_EQ(A1->X2, 100);
}

TEST(Chaining, ErrorListPassesOverAnArcWhoseCircleIsOutOfReach)
{
  // After the first arc, the arc whose circle cannot meet its circle comes
  // first in the pool: its joint fails (noted on the first arc) and the line
  // after it is taken instead, its start moved onto the arc's end.
  TBoardOutlineObjectList In;
  In.Add(TOutlineObject::Create(etArc, 0, -100, 100, 0, 0, 0, 100, 0, 0, false));
  In.Add(TOutlineObject::Create(etArc, 1050, 0, 1150, 100, 1150, 0, 100, 0, 0, true));
  In.Add(Line(150, 0, 0, -100));
  TOutlineLists Lists(true);
  // The second arc starts 950 from the chain's end and is tried first, but the joint fails. The
  // line starts 50 away, is moved to (100, 0), and ends on the first arc's start, so two elements
  // close. The arc left over becomes the open chain of the second list.
  ASSERT_TRUE(In.CreateShapesWithErrorList(1000, Lists));
  ASSERT_EQ(Lists.Count(), 2);
  const auto& S = *Lists[0];
  ASSERT_EQ(S.Count(), 2);
  EXPECT_TRUE(S.Closed);
  // The note of the failed attempt stays on the arc although another element then made the joint,
  // so a comment on an element does not mean that its shape is open.
  EXPECT_EQ(S[0]->Comment, "Arcs do not intersect : 0,0 | 1150,0");
  EXPECT_EQ(S[1]->Element, etLine);
  EXPECT_TRUE(Same(Start(*S[1]), TPt{100, 0}));
  EXPECT_EQ(Lists[1]->ListName, "GapErrors");
  EXPECT_EQ(Lists[1]->GetRecord(0)->xc, 1150);
  EXPECT_EQ(In[0]->Comment, "") << "this list is not changed";
}

TEST(Chaining, TouchingArcsMeetOnTheLineOfCentres)
{
  // Circles of radius 100, centres 200 apart, touching at (100, 0).
  const TElement A1 = TOutlineObject::Create(etArc, 0, -100, 98, 3, 0, 0, 100, 0, 0, false);
  const TElement A2 = TOutlineObject::Create(etArc, 101, -2, 200, 100, 200, 0, 100, 0, 0, true);
  // The given ends, (98, 3) and (101, -2), lie about 3.6 and 2.2 from the touching point. Both are
  // moved there: the circles share one point, so there is no choice between two crossings.
  EXPECT_TRUE(TBoardOutlineObjectList::CloseGapBetweenElements(A2, A1, 5));
  EXPECT_TRUE(Same(End(*A1), TPt{100, 0}));
  EXPECT_TRUE(Same(Start(*A2), TPt{100, 0}));
}

TEST(Chaining, AddThenRemoveObjectMovesOneElement)
{
  TBoardOutlineObjectList From;
  TBoardOutlineObjectList To;
  To.AddLine(0, 0, 1, 1);
  From.AddLine(2, 2, 3, 3);
  const TElement e = From[0];
  // The element goes behind the one already in To, at index 1. It is the same object and not a
  // copy, and From no longer has it.
  EXPECT_EQ(TBoardOutlineObjectList::AddThenRemoveObject(e, To, From), 1);
  EXPECT_TRUE(From.IsEmpty());
  EXPECT_EQ(To[1], e);
}

TEST(Chaining, ListHelpersOverShapeLists)
{
  auto A = std::make_shared<TBoardOutlineObjectList>();
  Append(*A, SquareSides(0, 0, 10));
  auto B = std::make_shared<TBoardOutlineObjectList>();
  B->AddLine(0, 0, 5, 0);
  TOutlineLists Lists(true);
  Lists.Add(A);
  Lists.Add(B);
  // One list that cannot close makes the whole call false, yet the square keeps its four sides.
  // With no lists at all nothing can fail, so the answer is true.
  EXPECT_FALSE(TBoardOutlineObjectList::MakeShapeForLists(0.5, Lists)) << "B cannot close";
  EXPECT_EQ(A->Count(), 4);
  TOutlineLists None(true);
  EXPECT_TRUE(TBoardOutlineObjectList::MakeShapeForLists(0.5, None));

  TBoardOutlineObjectList Labelled;
  // A label is the index of the list an element came from: A's four sides get 0 and B's line, at
  // index 4, gets 1.
  Labelled.AssignLoopLabels(Lists);
  ASSERT_EQ(Labelled.Count(), 5);
  EXPECT_EQ(Labelled[3]->LoopLabel, 0);
  EXPECT_EQ(Labelled[4]->LoopLabel, 1);

  TBoardOutlineObjectList Appended;
  // An empty source counts as a failure here, unlike the empty collection above.
  EXPECT_FALSE(Appended.AppendFromList(TBoardOutlineObjectList(), 1));
  EXPECT_TRUE(Appended.AppendFromList(*A, 0.5));
  EXPECT_EQ(Appended.Count(), 4);
  EXPECT_NE(Appended[0], (*A)[0]) << "copies";

  TOutlineLists Squares(true);
  auto S1 = std::make_shared<TBoardOutlineObjectList>();
  Append(*S1, SquareSides(0, 0, 100));
  auto S2 = std::make_shared<TBoardOutlineObjectList>();
  Append(*S2, SquareSides(10, 10, 10));
  // The smaller square goes in first, so finding the larger one at the front later proves that it
  // was moved.
  Squares.Add(S2);
  Squares.Add(S1);
  TBoardOutlineObjectList Populated;
  EXPECT_TRUE(Populated.PopulateFromObjectLists(Squares, 0.5));
  EXPECT_EQ(Populated.NumLoops, 2);
  Populated.MoveLargestShapeToTopOfList(Squares);
  EXPECT_EQ(Squares[0], S1);
  // With no lists there is no outer loop, and -1 must be ruled out before the result is used as an
  // index.
  EXPECT_EQ(TBoardOutlineObjectList::GetOuterLoopIndex(TOutlineLists(true)), -1);
}

TEST(Chaining, ShapeIsClockwiseTestReadsTheOutermostElement)
{
  TBoardOutlineObjectList Cw;
  Append(Cw, SquareSides(0, 0, 10, true));
  EXPECT_TRUE(Cw.ShapeIsClockwiseTest());
  TBoardOutlineObjectList Ccw;
  Append(Ccw, SquareSides(0, 0, 10, false));
  EXPECT_FALSE(Ccw.ShapeIsClockwiseTest());
  TBoardOutlineObjectList One;
  // This line runs to the right, as the top side of a clockwise square does, but a single line is
  // still not reported as clockwise.
  One.AddLine(0, 10, 10, 10);
  EXPECT_FALSE(One.ShapeIsClockwiseTest());
}

TEST(Chaining, ElementMaxPointStandsForUpperRightExtent)
{
  // The distance from the origin to (10, 5), since 100 + 25 = 125. Each arc below is centred on
  // the origin and has its ends at such points, so r, about 11.18, is how far its circle reaches
  // along either axis.
  const double r = std::sqrt(125.0);
  struct TRow
  {
    const char* Name;
    TElement e;
    TPt Max;
  };
  const TRow Rows[] = {
      {"circle", OutlineElements::Centred(etCircle, 3, 4, 2, 0, 360), {5, 6}},
      {"arc, start and end on one vertical",
       TOutlineObject::Create(etArc, 10, 5, 10, -5, 0, 0, r, 0, 0, false),
       {r, 5}},
      {"arc, start and end on one horizontal",
       TOutlineObject::Create(etArc, -5, 10, 5, 10, 0, 0, r, 0, 0, true),
       {5, r}},
      {"clockwise arc starting upper right",
       TOutlineObject::Create(etArc, 10, 5, -5, -10, 0, 0, r, 0, 0, true),
       {r, r}},
      {"counter-clockwise arc starting upper right",
       TOutlineObject::Create(etArc, 10, 5, -5, 10, 0, 0, r, 0, 0, false),
       {10, 5}},
      {"counter-clockwise arc starting lower left",
       TOutlineObject::Create(etArc, -10, -5, 5, -10, 0, 0, r, 0, 0, false),
       {r, r}},
      {"line running up", Line(3, 0, 3, 7), {3, 7}},
      {"line running down", Line(3, 7, 3, 0), {3, 7}},
      {"line running left", Line(9, 2, 1, 2), {1, 2}},
      {"line running down-left", Line(9, 9, 1, 2), {9, 9}},
  };
  for (const TRow& row : Rows)
  {
    SCOPED_TRACE(row.Name);
    double x = 0;
    double y = 0;
    TBoardOutlineObjectList::GetElementMaxPoint(*row.e, x, y);
    EXPECT_DOUBLE_EQ(x, row.Max.x);
    EXPECT_DOUBLE_EQ(y, row.Max.y);
  }
}

// Tests of the board shape and its cut-outs: reading the host's outline, naming and reading
// cut-out regions, writing the outline and cut-out regions, and the write-then-read round trip.
#include "pcbaccess/BoardShape.h"

#include "platform/host/sim/SimPcb.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Nonzero and different in X and Y, so a forgotten origin offset or a swapped axis changes the
// expected numbers.
constexpr TCoord cXOrigin = 100000;
constexpr TCoord cYOrigin = 200000;

// A vertex holds only where its line starts. The line ends at the next vertex, and the last one
// runs back to the first, so the centre, radius and angles stay 0.
TPolySegment LineSeg(TCoord aX, TCoord aY)
{
  return TPolySegment{ePolySegmentLine, aX, aY, 0, 0, 0, 0, 0};
}
// The angles are in degrees and span the arc counter-clockwise, whichever way the outline runs.
// The vertex tells the direction: with angles 180 to 270, a vertex at the 270 degree point means
// the arc is run clockwise.
TPolySegment ArcSeg(TCoord aX, TCoord aY, TCoord aCx, TCoord aCy, TCoord aR, double aA1, double aA2)
{
  return TPolySegment{ePolySegmentArc, aX, aY, aCx, aCy, aR, aA1, aA2};
}

// The corners run counter-clockwise from the lower left, and the first one is not repeated at the
// end.
std::vector<TLocation> Square(TCoord aX, TCoord aY, TCoord aSize)
{
  return {{aX, aY}, {aX + aSize, aY}, {aX + aSize, aY + aSize}, {aX, aY + aSize}};
}

/// Two elements are the same curve within aTol, read in the same or the opposite direction.
bool SameElement(const TOutlineObject& a, const TOutlineObject& b, bool aReversed, double aTol)
{
  const auto near = [aTol](double x, double y) { return std::fabs(x - y) <= aTol; };
  if (a.Element != b.Element)
    return false;
  if (a.Element == etArc || a.Element == etCircle)
    if (!near(a.xc, b.xc) || !near(a.yc, b.yc) || !near(a.Rad, b.Rad))
      return false;
  // A circle is settled by centre and radius. Its end points are skipped because they only say
  // where the drawing of it starts.
  if (a.Element == etCircle)
    return true;
  // Read in the opposite direction, the start of one element has to meet the end of the other, so
  // the end pairs are crossed.
  return aReversed ? near(a.X1, b.X2) && near(a.Y1, b.Y2) && near(a.X2, b.X1) && near(a.Y2, b.Y1)
                   : near(a.X1, b.X1) && near(a.Y1, b.Y1) && near(a.X2, b.X2) && near(a.Y2, b.Y2);
}

/// The two lists hold the same closed shape within aTol, whatever element it starts with and
/// whichever way round it runs.
bool SameShape(const TBoardOutlineObjectList& a, const TBoardOutlineObjectList& b, double aTol)
{
  // Two empty lists do not count as the same shape: with n at 0 the loop over k tries no start and
  // the result is false.
  const int n = a.Count();
  if (n != b.Count())
    return false;
  for (bool reversed : {false, true})
    for (int k = 0; k < n; ++k)
    {
      bool all = true;
      for (int i = 0; i < n && all; ++i)
      {
        // C++ gives a negative remainder for a negative left side, hence the added n. With n = 4,
        // k = 1 and i = 3, -2 % 4 is -2, plus 4 is 2, so the walk backwards wraps to element 2.
        const int j = reversed ? ((k - i) % n + n) % n : (k + i) % n;
        all = SameElement(*a.GetRecord(i), *b.GetRecord(j), reversed, aTol);
      }
      if (all)
        return true;
    }
  return false;
}

std::vector<std::string> Names(const TOutlineLists& aLists)
{
  std::vector<std::string> names;
  for (const auto& list : aLists)
    names.push_back(list->ListName);
  return names;
}

/// A board whose outline handle is empty, as a host without board shape gives it.
class TNoOutlineBoard : public TSimBoard
{
public:
  using TSimBoard::TSimBoard;
  // Lets a test reach the writing code's path for a missing outline while the board itself is
  // valid.
  std::shared_ptr<IPCB_BoardOutline> GetBoardOutline() override { return nullptr; }
};

class BoardShapeTest : public THostSimTest
{
protected:
  // Sim comes from the base fixture and so exists before this initialiser runs. The test framework
  // builds a new fixture for each test, so regions and outline do not carry over.
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Shape.PcbDoc", cXOrigin, cYOrigin);

  void SetOutline(const std::vector<TPolySegment>& aSegments)
  {
    // Sets the simulated outline directly. This adds no outline event to the log, so OutlineCalls
    // afterwards shows just what the code under test did.
    Board->Outline->SetVertices(aSegments);
  }
  /// A board cut-out region on the multi-layer, absolute points.
  std::shared_ptr<TSimRegion> CutOut(const std::vector<TLocation>& aPoints,
                                     const std::string& aName = "")
  {
    auto region = addRegion(*Board, aPoints, MultiLayerV7(), eRegionKind_BoardCutout);
    // With the default empty name the region stays unnamed, which is the state that makes
    // GetCutOutLists number it.
    region->SetState_Name(aName);
    return region;
  }
  std::vector<std::string> OutlineCalls() const
  {
    std::vector<std::string> calls;
    // The call's name is in the second field of an outline event.
    for (const auto& event : Sim.Log().OfKind("outline"))
      calls.push_back(event.Fields[1]);
    return calls;
  }
  /// Kinds of the bracket, outline and process events in order, outline events by their call.
  std::vector<std::string> WriteTrail() const
  {
    std::vector<std::string> trail;
    for (const auto& event : Sim.Log().Events())
    {
      if (event.Kind == "outline")
        trail.push_back(event.Fields[1]);
      if (event.Kind == "pcb-preprocess" || event.Kind == "pcb-postprocess" ||
          event.Kind == "process")
        trail.push_back(event.Kind);
    }
    return trail;
  }
};

// ---- reading

TEST_F(BoardShapeTest, FourLineSegmentsGiveFourLinesTheLastBackToTheStart)
{
  SetOutline({LineSeg(0, 0), LineSeg(1000, 0), LineSeg(1000, 500), LineSeg(0, 500)});
  TBoardOutlineObjectList list;
  BoardOutlineToList(Board, list);
  ASSERT_EQ(list.Count(), 4);
  for (const auto& element : list)
    EXPECT_EQ(element->Element, etLine);
  // Element 1 runs from vertex 1 at (1000, 0) to vertex 2 at (1000, 500). Element 3 has no
  // following vertex and so ends at vertex 0.
  EXPECT_EQ(list[1]->X1, 1000);
  EXPECT_EQ(list[1]->Y2, 500);
  EXPECT_EQ(list[3]->X1, 0);
  EXPECT_EQ(list[3]->Y1, 500);
  EXPECT_EQ(list[3]->X2, 0);
  EXPECT_EQ(list[3]->Y2, 0);
  // The host rebuilds its outline before it is read.
  EXPECT_EQ(OutlineCalls(), (std::vector<std::string>{"Invalidate", "Rebuild", "Validate"}));
}

TEST_F(BoardShapeTest, ArcStartingAt360ReadsAsStartingAtZero)
{
  // Taken as written, 360 to 90 would be a sweep of -270 degrees. Read as 0 to 90 it is the
  // quarter that starts at the vertex (1000, 0).
  SetOutline({ArcSeg(1000, 0, 0, 0, 1000, 360, 90), LineSeg(0, 1000)});
  TBoardOutlineObjectList list;
  BoardOutlineToList(Board, list);
  ASSERT_EQ(list.Count(), 2);
  const auto& arc = *list[0];
  EXPECT_EQ(arc.Element, etArc);
  EXPECT_EQ(arc.StartAngle, 0);
  EXPECT_EQ(arc.EndAngle, 90);
  EXPECT_FALSE(arc.IsCW);
  EXPECT_EQ(arc.LoopLabel, 0);
  // The ends may come from sine and cosine, which do not give an exact 0 at 90 degrees, so they
  // are compared within a small tolerance while the angles are compared exactly.
  EXPECT_NEAR(arc.X1, 1000, 1e-6);
  EXPECT_NEAR(arc.Y1, 0, 1e-6);
  EXPECT_NEAR(arc.X2, 0, 1e-6);
  EXPECT_NEAR(arc.Y2, 1000, 1e-6);
}

TEST_F(BoardShapeTest, RoundBoardOfFourArcsReadsAsOneCircle)
{
  // The vertices lie at 270, 180, 90 and 0 degrees of the circle, so the outline runs clockwise
  // although each pair of angles is given counter-clockwise. Four quarters with one centre and
  // radius have to merge into a single element.
  SetOutline({ArcSeg(50000, 30000, 50000, 50000, 20000, 180, 270),
              ArcSeg(30000, 50000, 50000, 50000, 20000, 90, 180),
              ArcSeg(50000, 70000, 50000, 50000, 20000, 0, 90),
              ArcSeg(70000, 50000, 50000, 50000, 20000, 270, 360)});
  TBoardOutlineObjectList list;
  GetBoardOutlineElements(Board, list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->Element, etCircle);
  EXPECT_EQ(list[0]->xc, 50000);
  EXPECT_EQ(list[0]->yc, 50000);
  EXPECT_EQ(list[0]->Rad, 20000);
}

TEST_F(BoardShapeTest, ClosedBoardShapeIsBoardOriginRelative)
{
  // Sides must be longer than the shape tolerance: shorter lines count as zero length and go.
  SetOutline({LineSeg(cXOrigin, cYOrigin), LineSeg(cXOrigin + 500000, cYOrigin),
              LineSeg(cXOrigin + 500000, cYOrigin + 300000), LineSeg(cXOrigin, cYOrigin + 300000)});
  TBoardOutlineObjectList list;
  ASSERT_TRUE(GetBoardShape(Board, list, cBoardShapeToleranceInHostUnits));
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[0]->X1, 0);
  EXPECT_EQ(list[0]->Y1, 0);
  EXPECT_EQ(list[1]->X2, 500000);
  EXPECT_EQ(list[1]->Y2, 300000);

  // A side no longer than the tolerance is dropped before the shape is closed.
  SetOutline({LineSeg(cXOrigin, cYOrigin), LineSeg(cXOrigin + 500000, cYOrigin),
              LineSeg(cXOrigin + 500000, cYOrigin + 300000),
              LineSeg(cXOrigin + 496000, cYOrigin + 300000), LineSeg(cXOrigin, cYOrigin + 300000)});
  // The side from 500000 to 496000 is 4000 long and goes. Five segments leave four elements, and
  // the gap of 4000 left behind does not stop the shape from closing.
  TBoardOutlineObjectList shortSide;
  ASSERT_TRUE(GetBoardShape(Board, shortSide, cBoardShapeToleranceInHostUnits));
  EXPECT_EQ(shortSide.Count(), 4);
}

TEST_F(BoardShapeTest, ShapeEnclosingNoAreaIsNoClosedShape)
{
  // An outline of two points (out and back) once closed and became a board of no material.
  struct TCase
  {
    const char* Name;
    std::vector<TPolySegment> Segments;
    bool Closed;
  };
  // The first two cases run along Y = 200000 and back, so their ends meet but the area is 0. The
  // triangle is only 20000 high on a base of 500000, yet its area of 5e9 is enough to count as
  // closed.
  const TCase Cases[] = {
      {"two points", {LineSeg(100000, 200000), LineSeg(600000, 200000)}, false},
      {"three points on one line",
       {LineSeg(100000, 200000), LineSeg(600000, 200000), LineSeg(300000, 200000)},
       false},
      {"a thin triangle",
       {LineSeg(100000, 200000), LineSeg(600000, 200000), LineSeg(100000, 220000)},
       true},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    SetOutline(C.Segments);
    TBoardOutlineObjectList list;
    EXPECT_EQ(GetBoardShape(Board, list, cBoardShapeToleranceInHostUnits), C.Closed);
  }
}

TEST_F(BoardShapeTest, UnclosedShapeGivesFalseAndOneAbsoluteBoardOutlineList)
{
  // The arc lies far from its neighbours, so the shape cannot close.
  SetOutline({LineSeg(100000, 200000), LineSeg(300000, 200000),
              ArcSeg(300000, 400000, 900000, 900000, 1000, 0, 90), LineSeg(100000, 400000)});
  // Placed inside the outline and left unnamed, so that a name on it afterwards would show that
  // the cut-outs had been read.
  auto unnamed = CutOut(Square(150000, 250000, 10000));
  TOutlineLists lists;
  // False does not mean an empty result: the caller still gets the raw outline elements, not moved
  // to the board origin, and has to check the return value before using them as a closed shape.
  EXPECT_FALSE(GetBoardShapeAndCutOutLists(Board, false, lists));
  ASSERT_EQ(lists.Count(), 1);
  EXPECT_EQ(lists[0]->ListName, "BoardOutline");
  ASSERT_EQ(lists[0]->Count(), 4);
  EXPECT_EQ(lists[0]->GetRecord(0)->X1, 100000);
  EXPECT_EQ(lists[0]->GetRecord(0)->Y1, 200000);
  EXPECT_EQ(unnamed->Name, "") << "cut-outs are not read when the board shape fails";
}

// ---- cut-outs

TEST_F(BoardShapeTest, UnnamedCutOutsAreNamedAfterTheHighestNumberInCollectionOrder)
{
  // Sides well above the tidying tolerance, which drops shorter lines as zero length.
  auto first = CutOut(Square(110000, 210000, 5000));
  // The number already in use sets where numbering goes on: 3 is the highest, so the unnamed
  // regions get 4, 5 and 6. The gap at 1 and 2 is not filled.
  auto named = CutOut(Square(120000, 210000, 5000), "CutOut_3");
  auto withHole = CutOut(Square(130000, 210000, 9000));
  // The hole spans 132000 to 137000 in X, inside the region's 130000 to 139000, so its lines would
  // be easy to tell from the outer ones.
  withHole->AddHole(Square(132000, 212000, 5000));
  auto second = CutOut(Square(140000, 210000, 5000));
  // A region of another kind, which must be neither named nor listed.
  auto copper = addRegion(*Board, Square(150000, 210000, 5000), TopLayerV7(), eRegionKind_Copper);

  TOutlineLists lists;
  TStringList islands;
  EXPECT_TRUE(GetCutOutLists(Board, false, false, lists, cCutOutToleranceInHostUnits, &islands));
  EXPECT_EQ(first->Name, "CutOut_4");
  EXPECT_EQ(withHole->Name, "CutOut_5");
  EXPECT_EQ(second->Name, "CutOut_6");
  EXPECT_EQ(copper->Name, "");
  // The lists follow the order of the regions on the board, not their numbers, which is why 4
  // comes before 3.
  EXPECT_EQ(Names(lists),
            (std::vector<std::string>{"CutOut_4", "CutOut_3", "CutOut_5", "CutOut_6"}));
  ASSERT_EQ(lists[0]->Count(), 4);
  EXPECT_EQ(lists[0]->GetRecord(0)->X1, 110000)
      << "without the name-and-offset flag lists stay absolute";
  // The region with a hole is cut by its outer outline alone, and named as having an island.
  ASSERT_EQ(lists[2]->Count(), 4);
  for (const auto& line : *lists[2])
  {
    // A line taken from the hole would start at 132000 or 137000 and fail here.
    EXPECT_TRUE(line->X1 == 130000 || line->X1 == 139000) << line->X1;
    EXPECT_TRUE(line->Y1 == 210000 || line->Y1 == 219000) << line->Y1;
  }
  EXPECT_EQ(islands.CommaText(), "CutOut_5");

  TInterfaceList all, simple, ofCopper;
  GetBoardCutOutRegions(Board, all);
  GetSimpleCutOutRegions(Board, simple);
  GetRegionsOfKind(Board, eRegionKind_Copper, ofCopper);
  // The full search counts the region with a hole, while the simple one leaves it out. That
  // accounts for 4 against 3.
  EXPECT_EQ(all.Count(), 4);
  EXPECT_EQ(simple.Count(), 3);
  ASSERT_EQ(ofCopper.Count(), 1);
  // Compares object identity, so the region found must be the one added and not merely an equal
  // one.
  EXPECT_EQ(ofCopper[0], std::dynamic_pointer_cast<IHostInterface>(copper));
  TStringList names;
  GetRegionNames(all, names);
  EXPECT_EQ(names.Count(), 4) << "the region with a hole is named too";
}

TEST_F(BoardShapeTest, NamingCutOutsIsOneEditBatchAndReadingNamedOnesEditsNothing)
{
  // Gathers the edit brackets and the board messages in one sequence, so that their nesting is
  // checked along with their number.
  const auto editTrail = [this]
  {
    std::vector<std::string> trail;
    for (const auto& event : Sim.Log().Events())
      if (event.Kind == "pcb-preprocess" || event.Kind == "pcb-postprocess")
        trail.push_back(event.Kind);
      else if (event.Kind == "board-message")
        trail.push_back(event.Fields[1]);
    return trail;
  };
  CutOut(Square(110000, 210000, 5000));
  CutOut(Square(120000, 210000, 5000), "CutOut_3");
  CutOut(Square(130000, 210000, 5000));
  TOutlineLists lists;
  ASSERT_TRUE(GetCutOutLists(Board, false, false, lists, cCutOutToleranceInHostUnits));
  // Both unnamed regions, each between begin-modify (1) and end-modify (3), in one bracket.
  EXPECT_EQ(editTrail(),
            (std::vector<std::string>{"pcb-preprocess", "1", "3", "1", "3", "pcb-postprocess"}));

  // Without clearing the log, the edits of the first reading would still be in the trail checked
  // below.
  Sim.Log().Clear();
  TOutlineLists again;
  ASSERT_TRUE(GetCutOutLists(Board, false, false, again, cCutOutToleranceInHostUnits));
  // The names given by the first reading were stored on the regions, so the second finds nothing
  // to name and opens no bracket.
  EXPECT_EQ(Names(again), (std::vector<std::string>{"CutOut_4", "CutOut_3", "CutOut_5"}));
  EXPECT_TRUE(editTrail().empty());
}

TEST_F(BoardShapeTest, OnlyTheFirstDefaultOrStackListIsDropped)
{
  struct TCase
  {
    const char* Name;
    std::vector<std::string> Regions;
    std::vector<std::string> Kept;
  };
  // The words match anywhere in the name and in any letter case, but a single list goes at most:
  // in the first case the stack list is dropped, and the default list after it stays.
  const std::vector<TCase> cases = {
      {"stack first, default kept", {"Layer Stack 1", "my_Default"}, {"my_Default"}},
      {"default in the middle", {"A", "xDEFAULTx", "B"}, {"A", "B"}},
      {"any letter case", {"A", "stAcK"}, {"A"}},
      {"none", {"A", "B"}, {"A", "B"}},
  };
  int n = 0;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    // The helper CutOut adds to the member Board, so a new board per case keeps the regions of
    // earlier cases out of the result.
    Board = Sim.addBoard("Case" + std::to_string(++n) + ".PcbDoc");
    // The squares are 5000 wide and start 10000 apart, so they do not touch.
    for (size_t i = 0; i < c.Regions.size(); ++i)
      CutOut(Square(10000 * static_cast<TCoord>(i), 0, 5000), c.Regions[i]);
    TOutlineLists lists;
    EXPECT_TRUE(GetCutOutLists(Board, false, false, lists, cCutOutToleranceInHostUnits));
    EXPECT_EQ(Names(lists), c.Kept);
  }
}

TEST_F(BoardShapeTest, NamedAndOffsetCutOutListsAreOriginRelativeAndUnnamedListsNumbered)
{
  TOutlineLists lists;
  // A list the caller had already put in, without a name. It is numbered as CutOuts_1, with a
  // different prefix from the region's CutOut_1, so the two series do not clash.
  auto own = std::make_shared<TBoardOutlineObjectList>();
  own->AddRectangleAsLines(cXOrigin, cYOrigin, cXOrigin + 4000, cYOrigin + 4000, 0);
  lists.Add(own);
  CutOut(Square(cXOrigin + 10000, cYOrigin + 20000, 5000));
  EXPECT_TRUE(GetCutOutLists(Board, false, true, lists, cCutOutToleranceInHostUnits));
  EXPECT_EQ(Names(lists), (std::vector<std::string>{"CutOuts_1", "CutOut_1"}));
  // The box starts inverted, with the low corner at 1e12 and the high one at -1e12, so a value
  // left unset cannot pass for a real corner.
  double xl = 1e12, yl = 1e12, xh = -1e12, yh = -1e12;
  lists[1]->GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_NEAR(xl, 10000, 1e-6);
  EXPECT_NEAR(yl, 20000, 1e-6);
}

TEST_F(BoardShapeTest, NoCutOutGivesTrueAndTheBoardListAlone)
{
  TOutlineLists cutOuts;
  // True means that nothing failed, not that something was found, so callers have to look at the
  // list for that.
  EXPECT_TRUE(GetCutOutLists(Board, true, true, cutOuts, cCutOutToleranceInHostUnits));
  EXPECT_TRUE(cutOuts.IsEmpty());

  // Sides well above the shape tolerance: a smaller shape encloses too little to be a board.
  SetOutline({LineSeg(cXOrigin, cYOrigin), LineSeg(cXOrigin + 50000, cYOrigin),
              LineSeg(cXOrigin, cYOrigin + 50000)});
  TOutlineLists lists;
  EXPECT_TRUE(GetBoardShapeAndCutOutLists(Board, true, lists));
  EXPECT_EQ(Names(lists), (std::vector<std::string>{"BoardOutline"}));
}

TEST_F(BoardShapeTest, BoardOutlineWithCutOutsHoldsBothOriginRelative)
{
  SetOutline({LineSeg(cXOrigin, cYOrigin), LineSeg(cXOrigin + 50000, cYOrigin),
              LineSeg(cXOrigin + 50000, cYOrigin + 50000), LineSeg(cXOrigin, cYOrigin + 50000)});
  CutOut(Square(cXOrigin + 10000, cYOrigin + 10000, 5000));
  TBoardOutlineObjectList list;
  GetBoardOutlineWithCutOuts(Board, list);
  // Four outline lines come first and the four of the cut-out follow, so the cut-out starts at
  // index 4. Its corner at 110000 less the origin of 100000 gives 10000.
  ASSERT_EQ(list.Count(), 8);
  EXPECT_EQ(list[0]->X1, 0);
  EXPECT_EQ(list[4]->X1, 10000);
  EXPECT_EQ(list[4]->Y1, 10000);
}

TEST_F(BoardShapeTest, CutOutShapesAreAbsoluteAndAddedShapesMoveTheWholeList)
{
  CutOut(Square(cXOrigin + 10000, cYOrigin + 10000, 5000));
  CutOut(Square(cXOrigin + 30000, cYOrigin + 10000, 5000));
  TOutlineLists shapes;
  ASSERT_TRUE(GetCutOutShapes(Board, false, shapes, cCutOutToleranceInHostUnits));
  ASSERT_EQ(shapes.Count(), 2);
  double xl = 1e12, yl = 1e12, xh = -1e12, yh = -1e12;
  shapes[0]->GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_NEAR(xl, cXOrigin + 10000, 1e-6);

  TBoardOutlineObjectList list;
  list.AddLine(cXOrigin, cYOrigin, cXOrigin + 1000, cYOrigin);
  // The one line already there and two squares of four lines make 9. The whole list is moved by
  // the board origin, so what the caller puts in beforehand has to be in absolute coordinates.
  ASSERT_TRUE(AddCutOutShapesToList(Board, false, list, cCutOutToleranceInHostUnits));
  ASSERT_EQ(list.Count(), 9);
  EXPECT_EQ(list[0]->X1, 0) << "what the list held before moves too";
  EXPECT_EQ(list[0]->Y1, 0);
}

// ---- writing

TEST_F(BoardShapeTest, CircleIsWrittenAsFourQuarterArcsAndTheClosingLine)
{
  TBoardOutlineObjectList list;
  list.AddCircle(100000.5, 200000, 30000); // halves round to even: 100000, 70000, 130000
  WriteBoardOutline(Board, list);
  const auto& outline = *Board->Outline;
  EXPECT_EQ(outline.PointCount, 4);
  // The quarters start at the bottom and run clockwise, each vertex lying at the larger of its two
  // angles. The fifth segment only repeats the first vertex to close the outline, so PointCount is
  // 4 while five segments are stored.
  const std::vector<TPolySegment> expected = {
      ArcSeg(100000, 170000, 100000, 200000, 30000, 180, 270),
      ArcSeg(70000, 200000, 100000, 200000, 30000, 90, 180),
      ArcSeg(100000, 230000, 100000, 200000, 30000, 0, 90),
      ArcSeg(130000, 200000, 100000, 200000, 30000, 270, 360), LineSeg(100000, 170000)};
  EXPECT_EQ(outline.Segments, expected);
  // The order matters: the outline is rebuilt and the point count is set before the segments are
  // written.
  std::vector<std::string> trail = {"pcb-preprocess", "Invalidate", "Rebuild", "Validate",
                                    "SetState_PointCount"};
  // Five rounds, because the closing segment is written in its own begin and end pair like the
  // others.
  for (int i = 0; i < 5; ++i)
    trail.insert(trail.end(), {"BeginModify", "SetState_Segments", "EndModify"});
  trail.insert(trail.end(), {"UpdateBoardOutline", "pcb-postprocess", "process"});
  EXPECT_EQ(WriteTrail(), trail);
}

TEST_F(BoardShapeTest, ClockwiseArcIsWrittenWithItsAnglesSwappedAndVertexAtItsStart)
{
  TBoardOutlineObjectList list;
  // The arc runs clockwise from (0, 1000) at 90 degrees to (1000, 0) at 0 degrees. The host's form
  // needs counter-clockwise angles, so 0 and 90 are stored and the vertex at the 90 degree end
  // keeps the direction.
  list.Add(TOutlineObject::Create(etArc, 0, 1000, 1000, 0, 0, 0, 1000, 90, 0, true));
  list.AddLine(1000, 0, 0, 1000);
  WriteBoardOutlineSegments(Board->GetBoardOutline(), list);
  // Two elements count as points, and index 2 below is the extra closing segment.
  ASSERT_EQ(Board->Outline->PointCount, 2);
  EXPECT_EQ(Board->Outline->Segments[0], ArcSeg(0, 1000, 0, 0, 1000, 0, 90));
  EXPECT_EQ(Board->Outline->Segments[1], LineSeg(1000, 0));
  EXPECT_EQ(Board->Outline->Segments[2], LineSeg(0, 1000));
}

TEST_F(BoardShapeTest, OnlyElementsWithAVertexBecomeSegments)
{
  TBoardOutlineObjectList list;
  list.AddBoundingRectangle(0, 0, 50, 50); // no vertex of its own
  list.AddLine(10, 20, 30, 20);
  list.AddLine(30, 20, 10, 20);
  list[2]->LoopLabel = 1; // not part of the outer loop
  list.AddCircle(50, 60, 5);
  WriteBoardOutlineSegments(Board->GetBoardOutline(), list);
  // Of the four elements only the first line and the circle count. The circle stays one segment
  // from 0 to 360 degrees with its vertex at (50 + 5, 60), whereas WriteBoardOutline turned a lone
  // circle into four quarter arcs.
  EXPECT_EQ(Board->Outline->PointCount, 2);
  EXPECT_EQ(Board->Outline->Segments,
            (std::vector<TPolySegment>{LineSeg(10, 20), ArcSeg(55, 60, 50, 60, 5, 0, 360),
                                       LineSeg(10, 20)}));

  // A circle first: the closing segment repeats the circle's vertex, never (0, 0).
  TBoardOutlineObjectList circleFirst;
  circleFirst.AddCircle(50, 60, 5);
  // A line without length still has a vertex, so it counts as the second point.
  circleFirst.AddLine(55, 60, 55, 60);
  WriteBoardOutlineSegments(Board->GetBoardOutline(), circleFirst);
  ASSERT_EQ(Board->Outline->PointCount, 2);
  EXPECT_EQ(Board->Outline->Segments[2], LineSeg(55, 60));

  // Nothing with a vertex: the board keeps the shape it has rather than losing it.
  TBoardOutlineObjectList noVertex;
  noVertex.AddBoundingRectangle(0, 0, 50, 50);
  WriteBoardOutlineSegments(Board->GetBoardOutline(), noVertex);
  // Both values are those of the write before, which shows that neither the count nor the segments
  // were touched.
  EXPECT_EQ(Board->Outline->PointCount, 2);
  EXPECT_EQ(Board->Outline->Segments[2], LineSeg(55, 60));
}

TEST_F(BoardShapeTest, WriteWithoutOutlineHandleDoesNothingButTheBracket)
{
  auto board = std::make_shared<TNoOutlineBoard>("NoOutline.PcbDoc");
  TBoardOutlineObjectList list;
  list.AddRectangleAsLines(0, 0, 1000, 1000, 0);
  WriteBoardOutline(board, list);
  // The bracket is closed even though there is nothing to write, and no process event follows.
  EXPECT_EQ(WriteTrail(), (std::vector<std::string>{"pcb-preprocess", "pcb-postprocess"}));
}

TEST_F(BoardShapeTest, WriteDoesNothingForAnEmptyListOrWithoutPcbEditor)
{
  TBoardOutlineObjectList empty;
  // An empty list is turned away before the bracket opens, unlike a board without an outline
  // handle.
  WriteBoardOutline(Board, empty);
  EXPECT_TRUE(WriteTrail().empty());
  TBoardOutlineObjectList list;
  list.AddRectangleAsLines(0, 0, 1000, 1000, 0);
  // Without the editor no bracket can be opened, and the outline must not be changed outside one.
  // The list is valid here, so the missing editor alone stops the write.
  Sim.RemovePcbEditor();
  WriteBoardOutline(Board, list);
  EXPECT_TRUE(WriteTrail().empty());
  EXPECT_EQ(Board->Outline->PointCount, 0);
}

/// A rounded rectangle, counter-clockwise, board-origin relative: lines and quarter arcs.
void AddRoundedBoard(TBoardOutlineObjectList& aList)
{
  aList.AddLine(50000, 0, 950000, 0);
  // The arguments are start, end, centre, radius and angles, and the ends have to agree with the
  // angles: (950000, 0) lies at 270 degrees from the centre (950000, 50000), and (1000000, 50000)
  // at 360.
  aList.AddArc(950000, 0, 1000000, 50000, 950000, 50000, 50000, 270, 360);
  aList.AddLine(1000000, 50000, 1000000, 550000);
  aList.AddArc(1000000, 550000, 950000, 600000, 950000, 550000, 50000, 0, 90);
  aList.AddLine(950000, 600000, 50000, 600000);
  aList.AddArc(50000, 600000, 0, 550000, 50000, 550000, 50000, 90, 180);
  aList.AddLine(0, 550000, 0, 50000);
  // Ends at (50000, 0), where the first line starts, which closes the loop of four lines and four
  // arcs.
  aList.AddArc(0, 50000, 50000, 0, 50000, 50000, 50000, 180, 270);
}

// Runs clockwise: up, right, down and back, against the direction of AddRoundedBoard. Round trips
// with it therefore mix both directions in one list.
void AddSquareShape(TBoardOutlineObjectList& aList, double aX, double aY, double aSize)
{
  aList.AddLine(aX, aY, aX, aY + aSize);
  aList.AddLine(aX, aY + aSize, aX + aSize, aY + aSize);
  aList.AddLine(aX + aSize, aY + aSize, aX + aSize, aY);
  aList.AddLine(aX + aSize, aY, aX, aY);
}

// Lies inside the rounded board and to the right of the square that ends at X = 300000, so the two
// cut-outs do not overlap.
void AddTriangleShape(TBoardOutlineObjectList& aList)
{
  aList.AddLine(600000, 100000, 800000, 100000);
  aList.AddLine(800000, 100000, 700000, 300000);
  aList.AddLine(700000, 300000, 600000, 100000);
}

TEST_F(BoardShapeTest, OuterShapeBecomesBoardShapeAndInnerShapesCutOutRegions)
{
  TBoardOutlineObjectList list;
  AddSquareShape(list, 100000, 100000, 200000); // inner shapes first: the outer one is found
  AddRoundedBoard(list);
  AddTriangleShape(list);
  ASSERT_TRUE(SetBoardShapeFromList(Board, true, list));

  // Only the four lines and four arcs of the outer shape are written as points. The square and the
  // triangle must not add to them.
  EXPECT_EQ(Board->Outline->PointCount, 8);
  TInterfaceList regions;
  GetBoardCutOutRegions(Board, regions);
  ASSERT_EQ(regions.Count(), 2);
  for (int i = 0; i < regions.Count(); ++i)
  {
    auto region = regions.ItemAs<IPCB_Region>(i);
    EXPECT_EQ(region->GetState_V7Layer(), MultiLayerV7());
  }
  // The caller's list is absolute and sorted: the outer shape first, as loop 0.
  ASSERT_EQ(list.Count(), 15);
  EXPECT_EQ(list[0]->LoopLabel, 0);
  EXPECT_EQ(list[14]->LoopLabel, 2);
  double xl = 1e12, yl = 1e12, xh = -1e12, yh = -1e12;
  // The low corner was (0, 0) when the list was handed over. Finding it at the board origin now
  // shows that the call changed the caller's own list.
  list.GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_NEAR(xl, cXOrigin, 1e-6);
  EXPECT_NEAR(yl, cYOrigin, 1e-6);
}

TEST_F(BoardShapeTest, ListThatDoesNotCloseWritesNothing)
{
  TBoardOutlineObjectList list;
  // Two sides of a square, leaving a gap from (100000, 100000) back to (0, 0) that is far too wide
  // to be bridged.
  list.AddLine(0, 0, 100000, 0);
  list.AddLine(100000, 0, 100000, 100000);
  EXPECT_FALSE(SetBoardShapeFromList(Board, true, list));
  EXPECT_EQ(Board->Outline->PointCount, 0);
  TInterfaceList regions;
  GetBoardCutOutRegions(Board, regions);
  EXPECT_EQ(regions.Count(), 0);
  // The shape is checked before the edit bracket opens, so a refused list leaves no trace in the
  // log.
  EXPECT_TRUE(WriteTrail().empty());
}

/// Writes aOuter with the cut-outs aFirst and aSecond (handed over as one board-origin relative
/// list, inner shapes around the outer one) and reads the board back: the board shape and the two
/// cut-outs come back as the same closed shapes, the cut-outs in either order. Arc vertices are
/// rounded to whole host units on the way in, hence the tolerance of one unit.
void ExpectRoundTrip(const std::shared_ptr<IPCB_Board>& aBoard,
                     const TBoardOutlineObjectList& aOuter, const TBoardOutlineObjectList& aFirst,
                     const TBoardOutlineObjectList& aSecond)
{
  // SetBoardShapeFromList moves and sorts the list it gets, so a joined list is passed. The
  // comparisons below rely on the three inputs staying relative to the board origin.
  TBoardOutlineObjectList list;
  list.AddDataFromList(aFirst);
  list.AddDataFromList(aOuter);
  list.AddDataFromList(aSecond);
  // A failed assertion leaves only this helper, and the calling test goes on with its next
  // statement.
  ASSERT_TRUE(SetBoardShapeFromList(aBoard, true, list));

  TOutlineLists lists;
  ASSERT_TRUE(GetBoardShapeAndCutOutLists(aBoard, false, lists));
  // Also guards the indexes below: exactly three lists, with the board shape first.
  ASSERT_EQ(Names(lists), (std::vector<std::string>{"BoardOutline", "CutOut_1", "CutOut_2"}));
  const double tol = 1.0;
  EXPECT_TRUE(SameShape(*lists[0], aOuter, tol));
  EXPECT_TRUE((SameShape(*lists[1], aFirst, tol) && SameShape(*lists[2], aSecond, tol)) ||
              (SameShape(*lists[1], aSecond, tol) && SameShape(*lists[2], aFirst, tol)));
}

TEST_F(BoardShapeTest, WrittenBoardShapeWithCutOutsReadsBackAsTheSameShapes)
{
  TBoardOutlineObjectList outer, square, triangle;
  AddRoundedBoard(outer);
  AddSquareShape(square, 100000, 100000, 200000);
  AddTriangleShape(triangle);
  ExpectRoundTrip(Board, outer, square, triangle);
}

/// A board file of the test data or the examples, opened in front; its board.
std::shared_ptr<IPCB_Board> OpenFixture(TSimHost& aSim, const std::filesystem::path& aPath)
{
  // An empty string from OpenBoardFile means success. Any other text gives a null board, which the
  // caller has to check.
  if (aSim.OpenBoardFile(aPath.string()) != "")
    return nullptr;
  return aSim.PcbServer()->GetCurrentPCBBoard();
}

TEST_F(BoardShapeTest, FixtureBoardsWithArcsSurviveTheWriteReadRoundTrip)
{
  // The paths start from this source file's own location, so the source tree has to be in place
  // when the test runs.
  const auto here = std::filesystem::path(__FILE__).parent_path();
  for (const auto& path : {here / ".." / "data" / "boards" / "golden.json",
                           here / ".." / ".." / "examples" / "round-board.json"})
  {
    SCOPED_TRACE(path.filename().string());
    auto board = OpenFixture(Sim, path);
    // A board that fails to open ends the whole test, so the path after it is not tried.
    ASSERT_NE(board, nullptr);
    TBoardOutlineObjectList original;
    ASSERT_TRUE(GetBoardShape(board, original, cBoardShapeToleranceInHostUnits));
    // A board of straight lines alone would pass the round trip without testing any arc, so such a
    // fixture is refused.
    bool hasCurve = false;
    for (const auto& element : original)
      hasCurve = hasCurve || element->Element != etLine;
    ASSERT_TRUE(hasCurve) << "the fixture's board shape holds an arc or a circle";

    // Two square cut-outs well inside the board shape, in whole host units.
    double xl = 1e12, yl = 1e12, xh = -1e12, yh = -1e12;
    original.GetBoundingRectangle(xl, yl, xh, yh);
    // For a board 1000000 by 600000 the side is 90000. The squares then span 200000 to 290000 and
    // 550000 to 640000 in X. Their starts are 0.35 of the width apart and the side is at most 0.15
    // of it, so they stay separate.
    const double w = xh - xl, h = yh - yl, side = std::round(std::min(w, h) * 0.15);
    TBoardOutlineObjectList first, second;
    AddSquareShape(first, std::round(xl + 0.2 * w), std::round(yl + 0.3 * h), side);
    AddSquareShape(second, std::round(xl + 0.55 * w), std::round(yl + 0.3 * h), side);
    ExpectRoundTrip(board, original, first, second);
  }
}

} // namespace

// Boolean operations on outline lists through the clipping library, their input checks, and the
// clipper's processes.
#include "geometry/VedidiPolygonClipperUtils.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Fonts.h"
#include "tests/geometry/ClipperTestShapes.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ClipperTestShapes;
using OutlineElements::Box;

namespace
{
// These tests run outline lists through the clipping library and compare what comes back with
// exact corners, counts and list identities. The early tests call union, intersection and
// exclusive-or directly, the next ones feed a gathered input list by list, and the later ones
// drive the clipper's processes for shapes, split planes, rigid-flex copper, polygons, text and
// bitmaps. Refused and empty lists are tallied in state shared by the whole process, not shown in
// a box. Reading the tally with TakeClipperInputProblems also resets it, so a test can read a set
// of rows only once. The fixture clears that tally and the clipboard before a test and clears the
// clipboard again afterwards.
class PolygonClipperTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Clipboard().Clear();
    // The returned rows are dropped on purpose. A test that leaves rows unread, as the failing
    // union in the ProcessPolygons test does, would otherwise add to the counts that a later test
    // compares exactly.
    TakeClipperInputProblems();
  }
  void TearDown() override { Clipboard().Clear(); }

  /// Two overlapping squares (0, 0)-(10, 10) and (5, 5)-(15, 15); the first carries properties.
  TOutlineLists TwoSquares()
  {
    TOutlineLists Lists;
    // The lists are kept in members as well as in the collection, so a test can still look at them
    // after an operation has taken them out of it. A second call in the same test replaces both
    // members.
    First = Box(0, 0, 10, 10, "Clip");
    First->AttributeName = "Attr";
    First->Colour = 0x00FF00;
    First->Top = false;
    Second = Box(5, 5, 15, 15, "Subject");
    Lists.Add(First);
    Lists.Add(Second);
    return Lists;
  }

  // Shared ownership keeps the input lists alive after a union, which is how a test can check that
  // they were emptied, or given back as the same objects.
  std::shared_ptr<TBoardOutlineObjectList> First, Second;
  TDialogSimScope Dialogs;
};

TEST_F(PolygonClipperTest, OverlappingSquaresUniteIntoEightCornersWithTheFirstListsProperties)
{
  TOutlineLists Lists = TwoSquares();
  EXPECT_TRUE(UnionOutlineLists(Lists));
  ASSERT_EQ(Lists.Count(), 1);
  // Corner (10, 10) lies inside the second square and (5, 5) inside the first, so both vanish. The
  // three remaining corners of either square and the two crossings at (10, 5) and (5, 10) make
  // eight.
  EXPECT_EQ(NormalisedLists(Lists),
            std::vector<TRing>{
                RingOf({{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}})});
  const auto& R = *Lists.First();
  EXPECT_TRUE(R.ContainsLinesOnly());
  EXPECT_TRUE(IsClosedChain(R, 0.0));
  EXPECT_EQ(R.ListName, "Clip");
  EXPECT_EQ(R.AttributeName, "Attr");
  EXPECT_EQ(R.Colour, 0x00FF00);
  EXPECT_FALSE(R.Top);
  EXPECT_TRUE(First->IsEmpty()) << "the input is consumed";
  EXPECT_TRUE(Second->IsEmpty());
  EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_F(PolygonClipperTest, IntersectionOfTheSquaresIsTheirCommonSquare)
{
  TOutlineLists Lists = TwoSquares();
  EXPECT_TRUE(IntersectOutlineLists(Lists));
  EXPECT_EQ(NormalisedLists(Lists),
            std::vector<TRing>{RingOf({{5, 5}, {10, 5}, {10, 10}, {5, 10}})});
}

TEST_F(PolygonClipperTest, ExclusiveOrKeepsTheTwoPartsThatDoNotOverlap)
{
  TOutlineLists Lists = TwoSquares();
  // What is left of either square is an L. The first one runs (0, 0), (10, 0), (10, 5), (5, 5),
  // (5, 10), (0, 10), which gives the six lines counted below.
  EXPECT_TRUE(XorOutlineLists(Lists));
  EXPECT_EQ(Lists.Count(), 2);
  for (const auto& L : Lists)
    EXPECT_EQ(L->Count(), 6);
}

TEST_F(PolygonClipperTest, SquaresTouchingAtACornerComeBackAsTwoLists)
{
  // Whether the library returns one polygon through the shared corner or two,
  // every closed shape becomes a list of its own.
  TOutlineLists Lists;
  Lists.Add(Box(0, 0, 10, 10, "A"));
  Lists.Add(Box(10, 10, 20, 20, "B"));
  EXPECT_TRUE(UnionOutlineLists(Lists));
  EXPECT_EQ(NormalisedLists(Lists),
            (std::vector<TRing>{RingOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
                                RingOf({{10, 10}, {20, 10}, {20, 20}, {10, 20}})}));
  // The properties come from the first input list even for the shape whose corners are those of B,
  // so a result's name does not tell which input it came from.
  for (const auto& L : Lists)
    EXPECT_EQ(L->ListName, "A");
}

TEST_F(PolygonClipperTest, OneListAloneIntersectsToNothing)
{
  TOutlineLists Lists;
  Lists.Add(Box(0, 0, 10, 10));
  // True says that the operation ran, not that something is left. A single list has no second one
  // to overlap with, so the collection ends up empty.
  EXPECT_TRUE(IntersectOutlineLists(Lists));
  EXPECT_TRUE(Lists.IsEmpty());
  TOutlineLists None;
  // A collection without a list in it is the other case: there is nothing to run on, and the
  // result is false.
  EXPECT_FALSE(UnionOutlineLists(None));
}

TEST_F(PolygonClipperTest, ClockwiseAndCounterClockwiseSubjectsUniteTheSame)
{
  std::vector<std::vector<TRing>> Results;
  // The second and third boxes run in opposite directions in both rounds, and the rounds swap
  // them. A fill rule that let direction cancel area out would change the result between rounds.
  for (bool CW : {false, true})
  {
    TOutlineLists Lists;
    Lists.Add(Box(0, 0, 10, 10));
    Lists.Add(Box(5, 5, 15, 15, "", CW));
    Lists.Add(Box(20, 0, 30, 10, "", !CW));
    EXPECT_TRUE(UnionOutlineLists(Lists));
    Results.push_back(NormalisedLists(Lists));
  }
  // The box from x = 20 to 30 touches neither of the others, so two rings are due. Checking the
  // number first keeps two equally empty results from passing the comparison below.
  EXPECT_EQ(Results[0].size(), 2u);
  EXPECT_EQ(Results[0], Results[1]);
}

TEST_F(PolygonClipperTest, CoordinatesRoundHalvesToEven)
{
  TOutlineLists Lists;
  // The four values tell the rounding rules apart: 0.5 goes to 0, 1.5 to 2, 11.5 to 12 and 10.5 to
  // 10. Rounding halves upwards would give 1 and 11 for the first and the last.
  Lists.Add(Box(0.5, 1.5, 11.5, 10.5));
  EXPECT_TRUE(UnionOutlineLists(Lists));
  EXPECT_EQ(NormalisedLists(Lists),
            std::vector<TRing>{RingOf({{0, 2}, {12, 2}, {12, 10}, {0, 10}})});
}

TEST_F(PolygonClipperTest, UnsupportedInputIsReportedAndLeavesTheInputUnchanged)
{
  struct TBadCase
  {
    const char* Name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. They change
    // the list they are handed, which is the second square, made anew for every round.
    void (*Spoil)(TBoardOutlineObjectList&);
  };
  const TBadCase Cases[] = {
      {"an arc", [](TBoardOutlineObjectList& L) { L.AddArc(0, 0, 0, 0, 0, 0, 5, 0, 90); }},
      {"a NaN start", [](TBoardOutlineObjectList& L) { L.GetRecord(1)->X1 = std::nan(""); }},
      {"an infinite start", [](TBoardOutlineObjectList& L)
       { L.GetRecord(2)->Y1 = -std::numeric_limits<double>::infinity(); }},
      {"a start beyond the library's range",
       [](TBoardOutlineObjectList& L) { L.GetRecord(0)->X1 = 4.7e18; }},
      // 2^62 - 1 is not a double: it reads as 2^62, one past the library's last coordinate.
      {"a start of 2^62", [](TBoardOutlineObjectList& L) { L.GetRecord(3)->Y1 = -0x1p62; }},
  };
  for (const TBadCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    Dialogs->ClearRecord();
    TOutlineLists Lists = TwoSquares();
    C.Spoil(*Second);
    // Counted after the spoiling, because the arc case adds a fifth element to the box's four.
    const int Count = Second->Count();
    // The element's pointer is kept, not its coordinates, so the check below fails if the list is
    // refilled with equal copies.
    const auto FirstElement = First->GetRecord(0);
    EXPECT_FALSE(UnionOutlineLists(Lists));
    ASSERT_EQ(Lists.Count(), 2);
    EXPECT_EQ(Lists.Items(0), First);
    EXPECT_EQ(Lists.Items(1), Second);
    EXPECT_EQ(Second->Count(), Count);
    EXPECT_EQ(First->GetRecord(0), FirstElement);
    // No box: the refused list is tallied for the run's one row of its kind.
    EXPECT_TRUE(Dialogs->Shown().empty());
    // A row reads as the kind of problem, the number of lists and a text. Subject has no comment,
    // so its name is the text. Reading the row also empties the tally, which keeps the count at 1
    // for the next case.
    EXPECT_EQ(TakeClipperInputProblems(),
              std::vector<std::string>{
                  "Un-supported element in Polygon Clipper input data : 1 | Subject"});
  }
}

TEST_F(PolygonClipperTest, TheLargestCoordinatesBelowTwoToTheSixtySecondAreClipped)
{
  // Doubles from 2^61 up to 2^62 lie 512 apart, so this value converts to double exactly and the
  // expected corners can be written as integers. The next double up is 2^62, which the test above
  // shows being refused.
  const long long F = (1LL << 62) - 512; // the largest double below 2^62
  const double Far = static_cast<double>(F);
  TOutlineLists Lists;
  Lists.Add(Box(-Far, -Far, Far, Far));
  EXPECT_TRUE(UnionOutlineLists(Lists));
  EXPECT_EQ(NormalisedLists(Lists),
            std::vector<TRing>{RingOf({{-F, -F}, {F, -F}, {F, F}, {-F, F}})});
  EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_F(PolygonClipperTest, EmptyListIsReportedAndClippingGoesOn)
{
  TOutlineLists Lists = TwoSquares();
  Lists.Add(std::make_shared<TBoardOutlineObjectList>());
  EXPECT_TRUE(UnionOutlineLists(Lists));
  EXPECT_EQ(Lists.Count(), 1);
  EXPECT_TRUE(Dialogs->Shown().empty());
  auto Empty = std::make_shared<TBoardOutlineObjectList>();
  // This text must not turn up in the row. The first empty list supplies the text, and it has
  // neither a comment nor a name, so the row ends blank although the later list has something to
  // say.
  Empty->ListComment = "a second empty one";
  TOutlineLists Again = TwoSquares();
  Again.Add(Empty);
  EXPECT_TRUE(UnionOutlineLists(Again));
  // Both runs' empty lists in one row: the count and the first list's comment, else its name.
  EXPECT_EQ(TakeClipperInputProblems(),
            std::vector<std::string>{"No elements in Polygon Clipper input data : 2 | "});
  EXPECT_TRUE(TakeClipperInputProblems().empty()) << "the tally starts again";
}

/// Every list's elements as their end points, in order: equal only for the same lists of the same
/// lines in the same order.
std::vector<std::vector<double>> EndPoints(const TOutlineLists& Lists)
{
  std::vector<std::vector<double>> R;
  for (const auto& L : Lists)
  {
    // The entry is added before the elements are read, so an empty list still counts as an empty
    // entry and cannot go unnoticed in a comparison. Widths and arc centres are not part of the
    // result.
    R.emplace_back();
    for (const auto& Obj : *L)
      R.back().insert(R.back().end(), {Obj->X1, Obj->Y1, Obj->X2, Obj->Y2});
  }
  return R;
}

TEST_F(PolygonClipperTest, ListsGivenOneAtATimeUniteAsTheSameListsGivenTogether)
{
  // Lists of a group may go to the library at once; the result must not show it.
  struct TAdded
  {
    std::shared_ptr<TBoardOutlineObjectList> List;
    // A list added under -1 stays the caller's and comes back as itself if the input is refused.
    // Lists that share a number from 0 up may be let go of early, and then have to be made again
    // as a group.
    int Group;
  };
  // A function and not a fixed vector, because a union empties the lists it is given and the
  // second run needs full ones. The box (20, 0)-(30, 10) of group 0 overlaps both the held box
  // (25, 5)-(40, 8) and the box (12, -5)-(22, 2) of group 2, so lists must also unite across
  // groups.
  const auto Input = []
  {
    return std::vector<TAdded>{
        {Box(0, 0, 10, 10, "Clip"), -1}, {Box(5, 5, 15, 15), 0},
        {Box(20, 0, 30, 10), 0},         {std::make_shared<TBoardOutlineObjectList>(), 1},
        {Box(25, 5, 40, 8), -1},         {Box(100, 100, 110, 110), 2},
        {Box(12, -5, 22, 2), 2}};
  };
  TOutlineLists Together;
  for (const auto& A : Input())
    Together.Add(A.List);
  EXPECT_TRUE(UnionOutlineLists(Together));
  const auto TogetherRows = TakeClipperInputProblems();
  EXPECT_EQ(TogetherRows,
            std::vector<std::string>{"No elements in Polygon Clipper input data : 1 | "})
      << "the empty list is reported";

  Dialogs->ClearRecord();
  TClipInput Gathered;
  for (const auto& A : Input())
    Gathered.Add(A.List, A.Group);
  TOutlineLists OneAtATime;
  // The callback rebuilds groups for an input that is refused. This one is accepted, so any call
  // to it is an error.
  EXPECT_TRUE(Gathered.Execute(ctUnion, OneAtATime,
                               [](int, TOutlineLists&) { ADD_FAILURE() << "nothing is remade"; }));
  // Raw end points are compared and not normalised rings, so the order of the lists and the corner
  // where a ring starts must agree as well.
  EXPECT_EQ(EndPoints(OneAtATime), EndPoints(Together));
  EXPECT_EQ(TakeClipperInputProblems(), TogetherRows);
  EXPECT_TRUE(Dialogs->Shown().empty());
  for (const auto& L : OneAtATime)
    EXPECT_EQ(L->ListName, "Clip");
}

TEST_F(PolygonClipperTest, RefusedInputGivesBackEveryListInOrderWithTheGroupsLetGoOfMadeAgain)
{
  const auto Clip = Box(0, 0, 10, 10, "Clip");
  const auto Kept = Box(25, 5, 40, 8);
  const auto Empty = std::make_shared<TBoardOutlineObjectList>();
  auto Refused = Box(50, 0, 60, 10);
  Refused->AddArc(0, 0, 0, 0, 0, 0, 5, 0, 90);
  TClipInput Input;
  Input.Add(Clip, -1);
  Input.Add(Box(5, 5, 15, 15), 0);
  Input.Add(Box(20, 0, 30, 10), 0);
  Input.Add(Empty, 1);
  Input.Add(Kept, -1);
  Input.Add(Box(100, 100, 110, 110), 2);
  // The list with the arc comes last, after groups 0 and 2 have been added, so the refusal has to
  // bring back lists that may already be gone.
  Input.Add(Refused, -1);
  std::vector<int> Remade;
  // Stands in for a caller that can rebuild a group from its number. It adds a single box named
  // "again" per group, whatever the number of lists the group had.
  const auto Remake = [&](int aGroup, TOutlineLists& aTo)
  {
    Remade.push_back(aGroup);
    aTo.Add(Box(aGroup, aGroup, 1000 + aGroup, 1000 + aGroup, "again"));
  };
  TOutlineLists Lists;
  EXPECT_FALSE(Input.Execute(ctUnion, Lists, Remake));
  EXPECT_EQ(Remade, (std::vector<int>{0, 2})) << "each group let go of, once";
  // Seven lists went in and six come back, because group 0 had two lists and its remake adds one.
  // The remade list takes the place of its group, between Clip and Empty.
  ASSERT_EQ(Lists.Count(), 6);
  EXPECT_EQ(Lists.Items(0), Clip);
  EXPECT_EQ(Lists.Items(1)->ListName, "again");
  EXPECT_EQ(Lists.Items(2), Empty) << "an empty list is never let go of";
  EXPECT_EQ(Lists.Items(3), Kept);
  EXPECT_EQ(Lists.Items(4)->ListName, "again");
  EXPECT_EQ(Lists.Items(5), Refused);
  EXPECT_EQ(Clip->Count(), 4);
  EXPECT_EQ(Kept->Count(), 4);
  EXPECT_TRUE(Dialogs->Shown().empty());
  EXPECT_EQ(
      TakeClipperInputProblems(),
      (std::vector<std::string>{"No elements in Polygon Clipper input data : 1 | ",
                                "Un-supported element in Polygon Clipper input data : 1 | "}));
}

// ---- the clipper's processes

std::shared_ptr<TBoardOutlineObjectList> WithRole(std::shared_ptr<TBoardOutlineObjectList> L,
                                                  const std::string& aRole)
{
  // The clipper's processes choose how to treat a list by the role in AttributeName. The list
  // itself is changed and handed back, so the call can wrap Box in one expression.
  L->AttributeName = aRole;
  return L;
}

TEST_F(PolygonClipperTest, PolygonRoleListMovesToShapesUnchangedWithoutAUnion)
{
  auto L = std::make_shared<TBoardOutlineObjectList>();
  L->AttributeName = "VedidiPolygonShapeId";
  // The sides are only 10 to about 14 units long. The lines removed along with a union are those
  // up to 100 units, so three surviving lines also show that this list never went through it.
  L->AddLine(0, 0, 10, 0);
  L->AddLine(10, 0, 10, 10);
  L->AddLine(10, 10, 0, 0);
  const auto E0 = L->GetRecord(0);
  TOutlineLists aList, Shapes;
  aList.Add(L);
  TVedidiPolygonClipper Clipper;
  EXPECT_TRUE(Clipper.ElementsToShapesExt(aList, Shapes));
  EXPECT_TRUE(aList.IsEmpty());
  ASSERT_EQ(Shapes.Count(), 1);
  EXPECT_EQ(Shapes.First(), L);
  EXPECT_EQ(L->Count(), 3);
  EXPECT_EQ(L->GetRecord(0), E0) << "no union: the same elements";
}

TEST_F(PolygonClipperTest, SingleElementListsAreWidenedAndStayInTheInput)
{
  auto Track = std::make_shared<TBoardOutlineObjectList>();
  Track->ListName = "Track";
  Track->AddLine(0, 0, 100000, 0);
  Track->GetRecord(0)->WidthOrHeight = 10000;
  auto Hole = std::make_shared<TBoardOutlineObjectList>();
  Hole->ListName = "Drill";
  Hole->AddHole(0, 0, 500, true, htIdfPin);
  TOutlineLists aList, Shapes;
  aList.Add(Track);
  aList.Add(Hole);
  TVedidiPolygonClipper Clipper;
  // The last argument is left out, so the input is held: both lists stay in aList and the widened
  // outline is a new list in Shapes. The hole cannot be widened, which puts it in the tally
  // without failing the call.
  EXPECT_TRUE(Clipper.ElementsToShapesExt(aList, Shapes));
  ASSERT_EQ(aList.Count(), 2);
  EXPECT_EQ(aList.Items(0), Track);
  EXPECT_EQ(Track->Count(), 1);
  EXPECT_EQ(Track->GetRecord(0)->X2, 100000.0) << "the source line is not turned";
  EXPECT_EQ(Track->GetRecord(0)->Y2, 0.0);
  ASSERT_EQ(Shapes.Count(), 1);
  EXPECT_EQ(Shapes.First()->Count(), 10);
  EXPECT_TRUE(Dialogs->Shown().empty());
  EXPECT_EQ(
      TakeClipperInputProblems(),
      std::vector<std::string>{"Un-supported element in Polygon Clipper input data : 1 | Drill"});
}

TEST_F(PolygonClipperTest, AUnionThatRefusesItsInputLeavesEveryWidenedElementInShapesInOrder)
{
  const auto Track = [](double x0, double y0, double x1, double y1, double aWidth)
  {
    auto L = std::make_shared<TBoardOutlineObjectList>();
    L->ListName = "Top Layer";
    L->AddLine(x0, y0, x1, y1);
    L->GetRecord(0)->WidthOrHeight = aWidth;
    return L;
  };
  const auto A = Track(0, 0, 100000, 0, 10000);
  const auto B = Track(0, 50000, 100000, 150000, 10000);
  const auto Flat = Track(0, 90000, 50000, 90000, 0);
  auto Arc = std::make_shared<TBoardOutlineObjectList>();
  Arc->AddArc(0, 0, 0, 0, 200000, 0, 50000, 0, 90);
  Arc->GetRecord(0)->WidthOrHeight = 10000;
  // A list of its own whose corner lies beyond the clipping library's range.
  auto Far = Box(300000, 0, 400000, 100000, "Far");
  // 4.7e18 lies above 2^62, which is about 4.61e18. Widening does not touch this list, as it has
  // four elements, so it is the union that refuses it.
  Far->GetRecord(2)->X1 = 4.7e18;
  TOutlineLists aList, Shapes;
  for (const auto& L : {A, Far, B, Flat, Arc})
    aList.Add(L);
  TVedidiPolygonClipper Clipper;
  // The result tells whether there are shapes, not whether they were united. A caller cannot see
  // from it that the union was refused.
  EXPECT_TRUE(Clipper.ElementsToShapesExt(aList, Shapes)) << "shapes are there, though not united";

  // What each element widens into, in the order of the input, with Far between A's and B's.
  TOutlineLists Expected;
  // The expected lists come from widening the same elements directly. The comparison below is
  // exact, so the argument 1000 has to give the same outlines as the clipper's own widening does.
  for (const auto& L : {A, Far, B, Flat, Arc})
    if (L == Far)
      Expected.Add(Far);
    else
      L->ElementsToPolygons(1000, Expected);
  ASSERT_EQ(Shapes.Count(), Expected.Count());
  EXPECT_EQ(Shapes.Items(1), Far);
  EXPECT_EQ(EndPoints(Shapes), EndPoints(Expected));
  EXPECT_EQ(Shapes.Items(0)->Count(), 10) << "A widened, not emptied";
  // A, Far and B account for three lists and the flat track for none, so the arc must bring at
  // least three.
  EXPECT_GE(Shapes.Count(), 6) << "the arc widens into one polygon per stroke";
  // The flat track adds no empty list; its own list says why it was not widened.
  EXPECT_EQ(Flat->ListComment, "Zero width line cannot be expanded");
  for (const auto& L : Shapes)
    EXPECT_FALSE(L->IsEmpty());
  // The flat track while widening and the refused list: one kind, one row, no box.
  EXPECT_TRUE(Dialogs->Shown().empty());
  // Two lists were counted, but the text is the flat track's comment, because widening comes
  // before the union and its problem is therefore tallied first.
  EXPECT_EQ(TakeClipperInputProblems(),
            std::vector<std::string>{"Un-supported element in Polygon Clipper input data : 2 | "
                                     "Zero width line cannot be expanded"});
}

TEST_F(PolygonClipperTest, HeldListsFollowTheUnionInRoleOrder)
{
  // The four lists with a role are added in the reverse of the order in which they are expected
  // back, so the result cannot be right merely by keeping the input order.
  auto Stroke = WithRole(Box(0, 0, 1, 1, "stroke"), "VedidiStrokeFontShapeId");
  auto Sketch = WithRole(Box(0, 0, 1, 1, "sketch"), "VedidiSketchTextId");
  auto TrueType = WithRole(Box(0, 0, 1, 1, "truetype"), "VedidiTrueTypeFontShapeId");
  auto Polygon = WithRole(Box(0, 0, 1, 1, "polygon"), "VedidiPolygonShapeId");
  // Big enough to survive the removal of lines up to 100 units long.
  auto CaseDiffers = WithRole(Box(0, 0, 10000, 10000, "other"), "vedidipolygonshapeid");
  auto Other = WithRole(Box(5000, 5000, 15000, 15000, "other2"), "Copper");
  TOutlineLists aList, Shapes;
  for (const auto& L : {Stroke, Sketch, TrueType, Polygon, CaseDiffers, Other})
    aList.Add(L);
  TVedidiPolygonClipper Clipper;
  EXPECT_TRUE(Clipper.ElementsToShapesExt(aList, Shapes));
  EXPECT_TRUE(aList.IsEmpty());
  ASSERT_EQ(Shapes.Count(), 5);
  EXPECT_EQ(Shapes.Items(0)->Count(), 8) << "the two other lists united";
  EXPECT_EQ(Shapes.Items(1), Polygon);
  EXPECT_EQ(Shapes.Items(2), TrueType);
  EXPECT_EQ(Shapes.Items(3), Sketch);
  EXPECT_EQ(Shapes.Items(4), Stroke);
}

TEST_F(PolygonClipperTest, NothingUsableGivesFalse)
{
  TOutlineLists aList, Shapes;
  aList.Add(std::make_shared<TBoardOutlineObjectList>());
  TVedidiPolygonClipper Clipper;
  // An input whose only list is empty gives false, while an input without lists gives true, as
  // there was nothing to fail on.
  EXPECT_FALSE(Clipper.ElementsToShapesExt(aList, Shapes));
  TOutlineLists None;
  EXPECT_TRUE(Clipper.ElementsToShapesExt(None, Shapes));
}

/// A list of one track of the given width.
std::shared_ptr<TBoardOutlineObjectList> Track(double x0, double y0, double x1, double y1,
                                               double aWidth)
{
  auto L = std::make_shared<TBoardOutlineObjectList>();
  L->ListName = "Top Layer";
  L->AddLine(x0, y0, x1, y1);
  L->GetRecord(0)->WidthOrHeight = aWidth;
  return L;
}

/// What ElementsToShapesExt gives, and what of its input it still holds.
struct TExtOutcome
{
  bool Result = false;
  std::vector<std::vector<double>> Shapes;
  std::vector<std::string> Names;
  std::vector<std::string> Problems;
  int InputLeft = 0;
  int InputAlive = 0; ///< input lists that something still holds
};

/// aInput's lists go to the clipper alone.
TExtOutcome RunExt(std::vector<std::shared_ptr<TBoardOutlineObjectList>> aInput, bool aLetGo)
{
  TExtOutcome Out;
  // Weak pointers watch the lists without keeping them alive, so expiry tells that the last holder
  // has let go.
  std::vector<std::weak_ptr<TBoardOutlineObjectList>> Watched;
  // Declared outside the block so that it is still there when the lists are counted. A list passed
  // through into Shapes therefore counts as alive, while aList and the clipper are already gone.
  TOutlineLists Shapes;
  {
    TOutlineLists aList;
    for (auto& L : aInput)
    {
      Watched.push_back(L);
      // Moving leaves aList as the only owner. A copy would keep a second reference in aInput, and
      // every list would count as alive however the clipper behaved. The weak pointer has to be
      // taken first, since the moved pointer is null.
      aList.Add(std::move(L));
    }
    TVedidiPolygonClipper Clipper;
    Out.Result = Clipper.ElementsToShapesExt(aList, Shapes, aLetGo);
    // Read inside the block, because aList ends with it.
    Out.InputLeft = aList.Count();
  }
  Out.Shapes = EndPoints(Shapes);
  for (const auto& L : Shapes)
    Out.Names.push_back(L->ListName + "/" + L->ListComment);
  Out.Problems = TakeClipperInputProblems();
  for (const auto& W : Watched)
    Out.InputAlive += W.expired() ? 0 : 1;
  return Out;
}

TEST_F(PolygonClipperTest, LettingGoOfTheInputGivesTheSameShapesAndRowsAsHoldingIt)
{
  // Each case's input is made afresh for each run.
  using TInput = std::vector<std::shared_ptr<TBoardOutlineObjectList>>;
  struct TCase
  {
    const char* Name;
    TInput (*Make)();
    int AliveLettingGo; ///< input lists still held after a run that lets go
  };
  const TCase Cases[] = {
      {"crossing tracks, a flat one, a copper box, a polygon, an empty list",
       []
       {
         return TInput{Track(0, 0, 100000, 0, 10000),
                       Track(50000, -50000, 50000, 50000, 10000),
                       Track(0, 90000, 50000, 90000, 0),
                       Box(30000, 0, 80000, 100000, "Copper"),
                       WithRole(Box(0, 0, 10, 10, "polygon"), "VedidiPolygonShapeId"),
                       std::make_shared<TBoardOutlineObjectList>()};
       },
       1}, // the polygon, passed through unchanged
      {"a list the union refuses: every element is widened again",
       []
       {
         // The refused list stands between two tracks, so the widened outlines before and after it
         // must both return to their places.
         auto Far = Box(300000, 0, 400000, 100000, "Far");
         Far->GetRecord(2)->X1 = 4.7e18;
         return TInput{Track(0, 0, 100000, 0, 10000), Far, Track(0, 50000, 100000, 150000, 10000),
                       Track(0, 90000, 50000, 90000, 0)};
       },
       1}, // the refused list, given back as it was
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    // The run that holds its input is the yardstick. Letting go may change only what is left of
    // the input, so shapes, names and problem rows are compared one to one.
    const TExtOutcome Held = RunExt(C.Make(), false);
    const TExtOutcome LetGo = RunExt(C.Make(), true);
    EXPECT_EQ(LetGo.Result, Held.Result);
    EXPECT_EQ(LetGo.Shapes, Held.Shapes);
    EXPECT_EQ(LetGo.Names, Held.Names) << "the first list's properties and the comments";
    EXPECT_EQ(LetGo.Problems, Held.Problems);
    EXPECT_FALSE(Held.Problems.empty()) << "the flat track is told either way";
    EXPECT_GT(Held.InputLeft, 0) << "held: the widened lists stay in the input";
    EXPECT_EQ(LetGo.InputLeft, 0);
    EXPECT_EQ(LetGo.InputAlive, C.AliveLettingGo);
  }
}

TEST_F(PolygonClipperTest, ElementsToShapesUnitesTheWidenedElements)
{
  TBoardOutlineObjectList Tracks;
  Tracks.AddLine(0, 0, 100000, 0);
  Tracks.AddLine(100000, 0, 100000, 100000);
  Tracks.ApplyWidth(10000);
  TOutlineLists Shapes;
  TVedidiPolygonClipper Clipper;
  EXPECT_TRUE(Clipper.ElementsToShapes(Tracks, Shapes));
  ASSERT_EQ(Shapes.Count(), 1) << "the two wide tracks overlap at their joint";
  TBoardOutlineObjectList Empty;
  // An empty element list is no failure and adds nothing. Shapes still has the one list of the
  // call before, so the method adds to the collection and does not clear it.
  EXPECT_TRUE(Clipper.ElementsToShapes(Empty, Shapes));
  EXPECT_EQ(Shapes.Count(), 1);
}

TEST_F(PolygonClipperTest, SplitPlaneRegionsAreCutToThePlaneOutline)
{
  TVedidiPolygonClipper Clipper;
  {
    SCOPED_TRACE("outline and one region");
    TOutlineLists aList = TwoSquares(), Shapes;
    // The first list is the plane outline and those after it are regions. The region reaches to
    // (15, 15) but is cut at (10, 10), and the input is used up.
    EXPECT_TRUE(Clipper.ProcessSplitPlanes(aList, Shapes));
    EXPECT_TRUE(aList.IsEmpty());
    EXPECT_EQ(NormalisedLists(Shapes),
              std::vector<TRing>{RingOf({{5, 5}, {10, 5}, {10, 10}, {5, 10}})});
  }
  {
    SCOPED_TRACE("the plane outline alone");
    TOutlineLists aList, Shapes;
    aList.Add(Box(0, 0, 10, 10));
    // Without a region there is nothing to cut. The outline is still taken out of the input, but
    // it does not become a shape itself.
    EXPECT_TRUE(Clipper.ProcessSplitPlanes(aList, Shapes));
    EXPECT_TRUE(aList.IsEmpty());
    EXPECT_TRUE(Shapes.IsEmpty());
  }
}

TEST_F(PolygonClipperTest, RigidFlexCopperIsCutToTheBoardOutline)
{
  TVedidiPolygonClipper Clipper;
  const auto Board = Box(0, 0, 10, 10, "Board");
  TOutlineLists Copper;
  Copper.Add(Box(5, 5, 15, 15, "Copper"));
  TOutlineLists Shapes;
  EXPECT_TRUE(Clipper.ProcessRigidFlexPcbElements(*Board, Copper, Shapes));
  EXPECT_EQ(NormalisedLists(Shapes),
            std::vector<TRing>{RingOf({{5, 5}, {10, 5}, {10, 10}, {5, 10}})});
  // The name shows that the board outline goes in as the first list, since that is the one whose
  // properties a result takes.
  EXPECT_EQ(Shapes.First()->ListName, "Board");
  EXPECT_EQ(Board->Count(), 4) << "the inputs are copied";
  EXPECT_EQ(Copper.First()->Count(), 4);
}

TEST_F(PolygonClipperTest, RigidFlexWithoutAUsableBoardOutlineGivesFalseAndAddsNothing)
{
  TVedidiPolygonClipper Clipper;
  // An open arc cannot be stroked into a closed shape, so the outline is dropped.
  TBoardOutlineObjectList Board;
  Board.AddArc(0, 0, 0, 0, 0, 0, 100, 0, 90);
  TOutlineLists Copper;
  // The copper lists overlap on purpose. If the outline were dropped and the intersection went on
  // without it, Copper A would act as the outline and the square (5, 5)-(10, 10) would come out as
  // a false result.
  Copper.Add(Box(0, 0, 10, 10, "Copper A"));
  Copper.Add(Box(5, 5, 15, 15, "Copper B"));
  TOutlineLists Shapes;
  EXPECT_FALSE(Clipper.ProcessRigidFlexPcbElements(Board, Copper, Shapes));
  EXPECT_TRUE(Shapes.IsEmpty());
}

TEST_F(PolygonClipperTest, FirstPolygonListGoesToTheFrontInEveryOutcome)
{
  TVedidiPolygonClipper Clipper;
  // A marker text: if one of the runs below put anything on the clipboard, the last check would no
  // longer find it.
  Clipboard().SetAsText("the user's copy");
  {
    SCOPED_TRACE("the only list");
    TOutlineLists aList, Shapes;
    auto Only = Box(0, 0, 10, 10, "Pour");
    const auto E0 = Only->GetRecord(0);
    aList.Add(Only);
    EXPECT_TRUE(Clipper.ProcessPolygons(aList, Shapes));
    EXPECT_TRUE(aList.IsEmpty());
    ASSERT_EQ(Shapes.Count(), 1);
    EXPECT_EQ(Shapes.First()->Count(), 4);
    EXPECT_EQ(Shapes.First()->GetRecord(0), E0) << "the elements are moved, not copied";
    EXPECT_EQ(Shapes.First()->ListName, "") << "a list of new properties";
  }
  {
    SCOPED_TRACE("first list and pieces that unite");
    TOutlineLists aList, Shapes;
    // The pour lies away from A and B and is kept out of their union. It comes first in Shapes,
    // and the united eight-cornered shape follows it.
    aList.Add(Box(100, 100, 110, 110, "Pour"));
    aList.Add(Box(0, 0, 10, 10, "A"));
    aList.Add(Box(5, 5, 15, 15, "B"));
    EXPECT_TRUE(Clipper.ProcessPolygons(aList, Shapes));
    ASSERT_EQ(Shapes.Count(), 2);
    EXPECT_EQ(Normalised(*Shapes.Items(0)),
              RingOf({{100, 100}, {110, 100}, {110, 110}, {100, 110}}));
    EXPECT_EQ(Shapes.Items(1)->Count(), 8);
  }
  {
    SCOPED_TRACE("a union that fails");
    TOutlineLists aList, Shapes;
    aList.Add(Box(100, 100, 110, 110, "Pour"));
    auto Bad = Box(0, 0, 10, 10, "A");
    Bad->AddText(0, 0, 0, 10, "Arial", "T", false, false, false);
    aList.Add(Bad);
    // False does not mean that Shapes is empty. The first list is at the front as usual, and the
    // refused list follows as the same object, so nothing of the input is lost.
    EXPECT_FALSE(Clipper.ProcessPolygons(aList, Shapes));
    EXPECT_TRUE(Dialogs->Shown().empty()) << "the refused list is tallied, not shown";
    ASSERT_EQ(Shapes.Count(), 2);
    EXPECT_EQ(Shapes.Items(0)->Count(), 4);
    EXPECT_EQ(Shapes.Items(1), Bad);
    Dialogs->ClearRecord();
  }
  EXPECT_EQ(Clipboard().AsText(), "the user's copy") << "an empty collection is not pictured";
}

TEST_F(PolygonClipperTest, TrueTypeTextIsChainedExactlyIntoShapes)
{
  TVedidiPolygonClipper Clipper;
  TBoardOutlineObjectList Glyph;
  // Both boxes go into one flat list of eight lines, with the inner one running the other way,
  // like the hole of a letter. They share no corner, so chaining the ends splits them into two
  // closed shapes again.
  Glyph.AddDataFromList(*Box(0, 0, 1000, 2000));
  Glyph.AddDataFromList(*Box(200, 200, 800, 1800, "", true));
  TOutlineLists Shapes;
  EXPECT_TRUE(Clipper.ProcessTtTextElement(Glyph, Shapes));
  EXPECT_EQ(Shapes.Count(), 2);
  TBoardOutlineObjectList Empty;
  EXPECT_TRUE(Clipper.ProcessTtTextElement(Empty, Shapes));
}

TEST_F(PolygonClipperTest, BitmapRunsBecomeRectanglesOrLinesRowsCountedFromTheBottom)
{
  TBitmap B;
  B.Width = 6;
  B.Height = 2;
  // Pixels 1 to 3 make one run from x = 1 to x = 4, as the right edge is that of the last pixel.
  // The bitmap has two rows, so its top row spans y = 1 to 2 and its bottom row y = 0 to 1.
  for (int x : {1, 2, 3})
    B.SetPixel(x, 0, 0x000000); // top row
  B.SetPixel(5, 1, 0x202020);   // bottom row, dark grey
  B.SetPixel(0, 1, 0xC0C0C0);   // light grey is background
  TVedidiPolygonClipper Clipper;
  TOutlineLists Rects;
  EXPECT_TRUE(Clipper.BitMapToList(B, true, Rects));
  // The caller's bitmap itself is converted, so the second call below works on the 8-bit one.
  EXPECT_EQ(B.PixelFormat(), pf8bit);
  EXPECT_EQ(NormalisedLists(Rects), (std::vector<TRing>{RingOf({{1, 1}, {4, 1}, {4, 2}, {1, 2}}),
                                                        RingOf({{5, 0}, {6, 0}, {6, 1}, {5, 1}})}));
  TOutlineLists Lines;
  EXPECT_TRUE(Clipper.BitMapToList(B, false, Lines));
  ASSERT_EQ(Lines.Count(), 2);
  const auto& Top = *Lines.First()->GetRecord(0);
  EXPECT_EQ(Top.Element, etLine);
  EXPECT_DOUBLE_EQ(Top.X1, 1.0);
  EXPECT_DOUBLE_EQ(Top.X2, 4.0);
  // A line runs along the middle of its pixel row: y = 1.5 with a width of 1 covers the same strip
  // from 1 to 2 as the rectangle above. The top row comes first although its y is the larger.
  EXPECT_DOUBLE_EQ(Top.Y1, 1.5);
  EXPECT_DOUBLE_EQ(Top.WidthOrHeight, 1.0);
  TBitmap Blank;
  Blank.Width = Blank.Height = 3;
  TOutlineLists None;
  // A bitmap without a dark pixel yields no runs, and that is reported as false.
  EXPECT_FALSE(Clipper.BitMapToList(Blank, true, None));
}

TEST_F(PolygonClipperTest, BitmapListsUniteIntoOneShape)
{
  TBitmap B;
  B.Width = B.Height = 4;
  // Columns 1 and 2 are dark in all four rows, which gives four rectangles from x = 1 to 3, one
  // unit high. They meet only along their edges, so the test also shows that touching is enough to
  // unite.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (x >= 1 && x <= 2)
        B.SetPixel(x, y, 0);
  TVedidiPolygonClipper Clipper;
  TOutlineLists Runs, Shapes;
  ASSERT_TRUE(Clipper.BitMapToList(B, true, Runs));
  EXPECT_TRUE(Clipper.BitMapListToShapes(Runs, Shapes));
  EXPECT_TRUE(Runs.IsEmpty());
  EXPECT_EQ(Shapes.Count(), 1) << "the four runs of one column pair unite";
}
} // namespace

// Grouping and splitting of outline lists: shape groups, packing, nets, bodies, holes and cut-outs.
#include "geometry/PcbObjectList.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using OutlineElements::AddRect;
using OutlineElements::Rect;
using OutlineElements::Squares;

namespace
{
// Element counts in list order, so one comparison checks both how many lists came out and how the
// elements were spread over them.
std::vector<int> Counts(const TOutlineLists& Lists)
{
  std::vector<int> Result;
  for (const auto& L : Lists)
    Result.push_back(L->Count());
  return Result;
}

std::vector<std::string> Names(const TOutlineLists& Lists)
{
  std::vector<std::string> Result;
  for (const auto& L : Lists)
    Result.push_back(L->ListName);
  return Result;
}

// ---- GroupLists and packing

TEST(GroupListsTest, ShapesGoFiftyToAGroupNamedAfterTheList)
{
  // Squares(120) holds 480 elements, four lines to a square, so a full group of 50 squares counts
  // 200 and the last 20 squares give 80.
  auto Copper = Squares(120);
  Copper->ListName = "Copper";
  Copper->AttributeName = "Cu";
  Copper->LayerName = "Top Layer";
  TOutlineLists Lists;
  Copper->GroupLists(0, 50, Lists);
  EXPECT_EQ(Names(Lists), (std::vector<std::string>{"Copper_1", "Copper_2", "Copper_3"}));
  EXPECT_EQ(Counts(Lists), (std::vector<int>{200, 200, 80})) << "50, 50 and 20 squares";
  EXPECT_EQ(Lists[2]->AttributeName, "Cu_3");
  EXPECT_EQ(Lists[0]->LayerName, "Top Layer");
  EXPECT_EQ(Copper->Count(), 480) << "the list itself is not changed";
  // Compares the pointers, not the geometry: a group holds element objects of its own, so a later
  // change to a group's element does not reach Copper.
  EXPECT_NE(Lists[0]->GetRecord(0), Copper->GetRecord(0));
}

TEST(GroupListsTest, NothingIsAddedWhenTheElementsFitOneGroup)
{
  const struct
  {
    const char* Name;
    // Seven squares are 28 elements, which puts 28 right on the boundary: a size equal to the
    // element count still adds nothing. A size of 0 must come back with no groups as well.
    int PerGroup;
  } Cases[] = {{"more than the elements", 50}, {"exactly the elements", 28}, {"no group size", 0}};
  for (const auto& c : Cases)
  {
    SCOPED_TRACE(c.Name);
    auto L = Squares(7); // 28 elements
    TOutlineLists Lists;
    L->GroupLists(0, c.PerGroup, Lists);
    EXPECT_TRUE(Lists.IsEmpty());
  }
}

TEST(GroupListsTest, FailedChainingGroupsTheShapesClosedBeforeIt)
{
  auto L = Squares(3);
  // This stray line cannot close, so chaining ends at it. The three squares before it are grouped
  // by two into 8 and 4 elements; the rectangle added after it appears in no group, although it is
  // closed.
  L->AddLine(5000, 0, 5100, 0);
  AddRect(*L, 9000, 0, 10, 10);
  TOutlineLists Lists;
  L->GroupLists(0, 2, Lists);
  EXPECT_EQ(Counts(Lists), (std::vector<int>{8, 4}));
}

TEST(ListsToMultipleListsTest, SevenShapesAtThreeGiveThreeThreeAndOne)
{
  TOutlineLists Shapes;
  // Only the first shape is called "Hole" and only it gets colour 9. Every output list is named
  // after it and the third list still has its colour, though that list holds just the seventh
  // shape: name and colour come from the first input list, not from the shapes packed.
  for (int i = 0; i < 7; ++i)
    Shapes.Add(Rect(i * 100.0, 0, 10, 10, i == 0 ? "Hole" : "Other"));
  Shapes[0]->Colour = 9;
  TOutlineLists Out;
  TBoardOutlineObjectList::ListsToMultipleLists(3, Shapes, Out);
  EXPECT_EQ(Names(Out), (std::vector<std::string>{"Hole_1", "Hole_2", "Hole_3"}));
  EXPECT_EQ(Counts(Out), (std::vector<int>{12, 12, 4}));
  EXPECT_EQ(Out[2]->Colour, 9);
  EXPECT_EQ(Shapes.Count(), 7) << "aLists is not changed";
  EXPECT_EQ(Shapes[6]->Count(), 4);

  // Out still holds the three lists of the call above. An empty input neither adds to them nor
  // clears them.
  TOutlineLists None;
  TBoardOutlineObjectList::ListsToMultipleLists(3, None, Out);
  EXPECT_EQ(Out.Count(), 3);
}

TEST(ListsToMultipleListsTest, CreateMultipleListsExtPacksTheGapErrorsToo)
{
  auto L = Squares(5);
  L->ListName = "Cu";
  // The two lines join into one open chain, which is packed like one more shape: squares 1 and 2
  // give 8 elements, squares 3 and 4 give 8, and square 5 with the chain gives 4 + 2 = 6.
  L->AddLine(9000, 0, 9100, 0);
  L->AddLine(9100, 0, 9100, 100); // an open chain at the end
  TOutlineLists Lists;
  EXPECT_TRUE(L->CreateMultipleListsExt(2, Lists, 0));
  EXPECT_EQ(Counts(Lists), (std::vector<int>{8, 8, 6}));
  EXPECT_EQ(Names(Lists), (std::vector<std::string>{"Cu_1", "Cu_2", "Cu_3"}));

  // With no closed shape at all the call reports failure and adds no list, so an open chain is
  // packed only alongside closed shapes.
  TBoardOutlineObjectList Open;
  Open.AddLine(0, 0, 1, 1);
  TOutlineLists None;
  EXPECT_FALSE(Open.CreateMultipleListsExt(2, None, 0));
  EXPECT_TRUE(None.IsEmpty());
}

TEST(ListsToMultipleListsTest, CreateMultipleListsCutsElementsNotShapes)
{
  // Two squares and two loose lines are 10 elements. Cutting after every fourth gives 4, 4 and 2,
  // and the loose lines need not close because no chaining decides the cuts.
  auto L = Squares(2);
  L->AddLine(0, 0, 1, 1);
  L->AddLine(1, 1, 2, 2);
  L->ListName = "Sk";
  TOutlineLists Lists;
  L->CreateMultipleLists(4, Lists);
  EXPECT_EQ(Counts(Lists), (std::vector<int>{4, 4, 2}));
  EXPECT_EQ(Lists[2]->ListName, "Sk_3");
  EXPECT_NE(Lists[0]->GetRecord(0), L->GetRecord(0));
}

// ---- By net

std::shared_ptr<TBoardOutlineObjectList> NetRect(double Size, const std::string& aNet,
                                                 const std::string& aName)
{
  // Every rectangle starts at the origin, so the size alone decides which list of a net is the
  // outer one.
  auto L = Rect(0, 0, Size, Size, aName);
  L->ListNetName = aNet;
  return L;
}

TEST(GroupByNetTest, OneCollectionPerNetIgnoringCaseOuterShapeFirst)
{
  TOutlineLists Lists;
  Lists.Add(NetRect(10, "GND", "a"));
  Lists.Add(NetRect(10, "VCC", "b"));
  Lists.Add(NetRect(50, "gnd", "c")); // the outer shape of its net
  Lists.Add(NetRect(10, "GND", "d"));
  // Taken before the call because grouping empties Lists; afterwards this pointer is the only way
  // to tell that the very same list object now leads its net.
  const auto Outer = Lists[2];
  TObjectListOf<TOutlineLists> ByNet;
  TBoardOutlineObjectList::GroupListsByNetName(Lists, ByNet);
  EXPECT_TRUE(Lists.IsEmpty());
  ASSERT_EQ(ByNet.Count(), 2);
  // The GND lists arrive as a, c, d. The 50 by 50 list c moves to the front, and both it and a,
  // which led until then, carry the net's name, while d keeps its own.
  const auto& Gnd = *ByNet[0];
  ASSERT_EQ(Gnd.Count(), 3);
  EXPECT_EQ(Gnd[0], Outer);
  EXPECT_EQ(Gnd[0]->ListName, "GND") << "the first spelling stands for the net";
  EXPECT_EQ(Gnd[1]->ListName, "GND") << "the former first list was named too";
  EXPECT_EQ(Gnd[2]->ListName, "d");
  ASSERT_EQ(ByNet[1]->Count(), 1);
  EXPECT_EQ((*ByNet[1])[0]->ListName, "VCC");
}

TEST(GroupByNetTest, ExtrusionMergesEachNetWithALoopPerFormerList)
{
  TOutlineLists Lists;
  auto A = NetRect(10, "GND", "a");
  A->LayerName = "Top Layer";
  A->BodyHeight = 35;
  A->Top = false;
  A->Colour = 5;
  Lists.Add(A);
  Lists.Add(NetRect(10, "VCC", "b"));
  auto C = NetRect(50, "GND", "c"); // outer shape: its list leads the GND group
  // This list's elements will come first in the merged outline, but its layer name must not win:
  // the properties are taken from A, the first list of the net in input order.
  C->LayerName = "Other";
  Lists.Add(C);
  Lists.Add(NetRect(20, "VCC", "d"));
  // Kept so that the merged list can be checked for this same object, not merely for equal
  // geometry.
  const auto FirstOfA = A->GetRecord(0);

  ASSERT_TRUE(TBoardOutlineObjectList::GroupListsByNetNameForExtrusion(Lists));
  EXPECT_EQ(Names(Lists), (std::vector<std::string>{"GND", "VCC"}));
  EXPECT_EQ(Counts(Lists), (std::vector<int>{8, 8}));
  const auto& Gnd = *Lists[0];
  // i / 4 is the expected loop: elements 0 to 3 are the outer rectangle with label 0, elements 4
  // to 7 the former list A with label 1.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(Gnd.GetRecord(i)->LoopLabel, i / 4) << i;
  EXPECT_EQ(Gnd.GetRecord(4), FirstOfA) << "the element objects are moved";
  EXPECT_EQ(Gnd.LayerName, "Top Layer") << "from the first input list";
  EXPECT_EQ(Gnd.BodyHeight, 35);
  EXPECT_FALSE(Gnd.Top);
  EXPECT_EQ(Gnd.Colour, 5);

  TOutlineLists Empty;
  EXPECT_FALSE(TBoardOutlineObjectList::GroupListsByNetNameForExtrusion(Empty));
}

// ---- Bodies and holes

std::shared_ptr<TBoardOutlineObjectList> Body(TElementType aKind, double aHeight, double aOffset,
                                              double aRx = 0, int32_t aColour = 1)
{
  auto L = std::make_shared<TBoardOutlineObjectList>();
  // etLine stands for a box body drawn as four lines; any other kind becomes a single element of
  // radius 5. The element counts after grouping therefore show what was merged: 4 for each box, 1
  // for each cylinder or sphere.
  if (aKind == etLine)
    AddRect(*L, 0, 0, 10, 10);
  else
    L->Add(TOutlineObject::Create(aKind, 0, 0, 0, 0, 0, 0, 5, 0, 0, false));
  L->BodyHeight = aHeight;
  L->offset = aOffset;
  L->CylRx = aRx;
  L->Colour = aColour;
  return L;
}

TEST(GroupBodiesTest, LikeBodiesOfOneKindMergeAndSpheresNever)
{
  TOutlineLists Bodies;
  Bodies.Add(Body(etLine, 1000, 0));            // 0: absorbs 1
  Bodies.Add(Body(etCylinder, 1000, 0, 90));    // 1: absorbs 5
  // Height and offset both differ from body 0 by exactly 100, and the two still merge, so the
  // limit itself counts as alike.
  Bodies.Add(Body(etLine, 1100, 100));          // 2: within 100 of body 0
  Bodies.Add(Body(etLine, 1000, 0, 0, 2));      // 3: another colour
  // The rotation is 190.5 - 90 = 100.5 away from body 1, while body 5 is only 10 away and joins
  // it.
  Bodies.Add(Body(etCylinder, 1050, 0, 190.5)); // 4: rotated apart
  Bodies.Add(Body(etCylinder, 1000, 50, 100));  // 5: like body 1
  Bodies.Add(Body(etSphere, 1000, 0));          // 6
  Bodies.Add(Body(etSphere, 1000, 0));          // 7: never merged
  Bodies.Add(Body(etLine, 1100.5, 0));          // 8: just beyond 100
  TBoardOutlineObjectList::GroupBodies(Bodies);
  // Body 0 has taken in body 2 (4 + 4) and body 1 has taken in body 5 (1 + 1). Bodies 3, 4, 6, 7
  // and 8 follow unmerged, in their input order.
  EXPECT_EQ(Counts(Bodies), (std::vector<int>{8, 2, 4, 1, 1, 1, 4}));
  EXPECT_EQ(Bodies[1]->GetRecord(1)->Element, etCylinder);
}

TEST(GroupHolesTest, PlatedFirstThenOneListPerRadiusText)
{
  TBoardOutlineObjectList L;
  L.AddHole(0, 0, 0.5, true, htIdfPin);
  L.AddHole(1, 0, 0.5, false, htIdfPin);
  L.AddHole(2, 0, 1.0, true, htIdfPin);
  L.AddHole(3, 0, 0.501, true, htIdfPin); // the same text at two decimals
  L.AddHole(4, 0, 0.5, true, htIdfVia);   // another type
  L.AddCircle(5, 0, 0.5);
  // A plain circle takes part once it has the requested hole type, and it counts as not plated: it
  // lands beside the hole at x = 1.
  L.GetRecord(5)->IdfHoleType = htIdfPin;
  L.AddLine(0, 0, 1, 1);
  TOutlineLists Lists;
  L.GroupHolesByTypeSizeAndPlating(Lists, htIdfPin, "0.00");
  // The plated lists come first although the non-plated hole at x = 1 was added before the plated
  // one of radius 1.0. The radius formatted with the given pattern is the key, so 0.5 and 0.501
  // both become "0.50" and share a list. The via and the line appear nowhere.
  EXPECT_EQ(Names(Lists),
            (std::vector<std::string>{"PlatedPin_0.50", "PlatedPin_1.00", "NonPlatedPin_0.50"}));
  EXPECT_EQ(Counts(Lists), (std::vector<int>{2, 1, 2}));
  EXPECT_EQ(Lists[2]->GetRecord(1)->Element, etCircle);
  EXPECT_NE(Lists[0]->GetRecord(0), L.GetRecord(0)) << "copies";

  TOutlineLists Mtg;
  L.AddHole(6, 0, 2, false, htIdfMounting);
  L.GroupHolesByTypeSizeAndPlating(Mtg, htIdfMounting, "0.0");
  EXPECT_EQ(Names(Mtg), (std::vector<std::string>{"NonPlatedMtg_2.0"}));
}

// ---- Cut-outs and holes from shapes

struct TSnapshot
{
  // Holding the shared pointers keeps the old elements alive, so a new element cannot turn up at a
  // freed address and pass for the old one.
  std::vector<std::shared_ptr<TOutlineObject>> Objects;
  // The numbers are copied out because the pointers above lead to the live objects, whose later
  // changes would otherwise show in the snapshot too.
  std::vector<std::vector<double>> Values;
};

TSnapshot Snap(const TBoardOutlineObjectList& L)
{
  TSnapshot S;
  for (const auto& o : L)
  {
    S.Objects.push_back(o);
    S.Values.push_back({o->X1, o->Y1, o->X2, o->Y2, o->StartAngle, o->EndAngle,
                        static_cast<double>(o->IsCW), static_cast<double>(o->LoopLabel)});
  }
  return S;
}

void ExpectSame(const TSnapshot& Before, const TBoardOutlineObjectList& After)
{
  const TSnapshot Now = Snap(After);
  // Identity and order are checked first, then the values without tolerance: the first alone would
  // miss an element reversed in place, the second alone an element replaced by an equal copy.
  EXPECT_EQ(Now.Objects, Before.Objects);
  EXPECT_EQ(Now.Values, Before.Values);
}

TEST(MoveCutOutsTest, SuccessMergesTheCutOutsIntoSortedLoops)
{
  auto Board = Rect(0, 0, 1000, 1000, "Board");
  TOutlineLists CutOuts;
  CutOuts.Add(Rect(100, 100, 50, 50));
  CutOuts.Add(Rect(300, 300, 50, 50));
  // The elements are moved, not copied: 4 + 4 + 4 = 12 elements in three loops end up in the
  // board, and the cut-out lists stay in CutOuts but are left empty.
  EXPECT_TRUE(Board->MoveCutOutsToBoardOrPanelOutline(CutOuts, 0));
  EXPECT_EQ(Board->Count(), 12);
  EXPECT_EQ(Board->NumLoops, 3);
  EXPECT_TRUE(CutOuts[0]->IsEmpty());
  EXPECT_EQ(Board->ListName, "Board");

  // Having nothing to merge counts as success and leaves the board's 12 elements in place.
  TOutlineLists None;
  EXPECT_TRUE(Board->MoveCutOutsToBoardOrPanelOutline(None, 0));
  EXPECT_EQ(Board->Count(), 12);
}

TEST(MoveCutOutsTest, FailureGivesEveryListItsElementsBackAsTheyWere)
{
  auto Board = Rect(0, 0, 1000, 1000, "Board");
  TOutlineLists CutOuts;
  // This cut-out closes on its own, yet it must be restored as well, because the open one after it
  // makes the whole call fail.
  CutOuts.Add(Rect(100, 100, 50, 50));
  auto Open = std::make_shared<TBoardOutlineObjectList>();
  Open->AddLine(200, 500, 210, 500);
  Open->AddLine(220, 500, 210, 500); // chaining reverses it, and the chain stays open
  CutOuts.Add(Open);
  // Snapshots have to be taken before the call: undoing it means giving back the elements, their
  // order, their direction and their loop labels.
  const TSnapshot BoardBefore = Snap(*Board);
  const TSnapshot FirstBefore = Snap(*CutOuts[0]);
  const TSnapshot OpenBefore = Snap(*Open);

  EXPECT_FALSE(Board->MoveCutOutsToBoardOrPanelOutline(CutOuts, 0));
  ExpectSame(BoardBefore, *Board);
  ExpectSame(FirstBefore, *CutOuts[0]);
  ExpectSame(OpenBefore, *Open);
}

/// A regular 12-gon of lines about (cx, cy), counter-clockwise.
void AddPolygon(TBoardOutlineObjectList& L, double cx, double cy, double r)
{
  const int n = 12;
  for (int i = 0; i < n; ++i)
  {
    // The end angle of one side and the start angle of the next come from the same expression, so
    // neighbouring sides share their corner exactly. Only the last corner, at a full turn, depends
    // on rounding.
    const double a0 = 2 * std::numbers::pi * i / n;
    const double a1 = 2 * std::numbers::pi * (i + 1) / n;
    L.AddLine(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1),
              cy + r * std::sin(a1));
  }
}

TEST(ShapeConversionTest, DrilledHolesFromAllShapesButTheFirst)
{
  TBoardOutlineObjectList L;
  AddRect(L, 0, 0, 1000, 1000);
  AddPolygon(L, 200, 200, 40);
  L.AddCircle(600, 600, 30);
  // The 12 sides collapse into one circle through the corners: its radius is 40, not the 38.6 from
  // the centre to the middle of a side. The circle at (600, 600) is carried over and the outer
  // rectangle is dropped, leaving 2 elements of 17.
  ASSERT_TRUE(L.ConvertShapesToDrilledHoleElements(0.001));
  ASSERT_EQ(L.Count(), 2);
  EXPECT_EQ(L.GetRecord(0)->Element, etCircle);
  EXPECT_NEAR(L.GetRecord(0)->xc, 200, 1e-6);
  EXPECT_NEAR(L.GetRecord(0)->Rad, 40, 1e-6);
  EXPECT_EQ(L.GetRecord(1)->xc, 600);

  TBoardOutlineObjectList TwoArcs;
  AddRect(TwoArcs, 0, 0, 1000, 1000);
  TwoArcs.AddArc(0, 0, 0, 0, 500, 500, 20, 0, 180);
  TwoArcs.AddArc(0, 0, 0, 0, 500, 500, 20, 180, 360);
  EXPECT_FALSE(TwoArcs.ConvertShapesToDrilledHoleElements(0.001)) << "arcs have no bisectors";

  // A failed conversion leaves the source list as it was, here with its single open line.
  TBoardOutlineObjectList Open;
  Open.AddLine(0, 0, 1, 1);
  EXPECT_FALSE(Open.ConvertShapesToDrilledHoleElements(0));
  EXPECT_EQ(Open.Count(), 1);
}

TEST(ShapeConversionTest, CutOutsFromAllShapesButTheFirst)
{
  TBoardOutlineObjectList L;
  AddRect(L, 0, 0, 1000, 1000);
  AddRect(L, 100, 100, 50, 50);
  AddRect(L, 300, 100, 50, 80);
  ASSERT_TRUE(L.ConvertShapesToCutOutElements(0));
  ASSERT_EQ(L.Count(), 8);
  // The right edge is 300 + 50 = 350; it would be 1000 if the outer rectangle were still in the
  // list.
  double xl = 0, yl = 0, xh = 0, yh = 0;
  L.GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_EQ(xh, 350) << "the first shape is left out";
  EXPECT_EQ(L.NumLoops, 2);

  TBoardOutlineObjectList Open;
  Open.AddLine(0, 0, 1, 1);
  EXPECT_FALSE(Open.ConvertShapesToCutOutElements(0));
  EXPECT_EQ(Open.Count(), 1);
}
} // namespace

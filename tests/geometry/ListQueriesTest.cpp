// Outline list queries: the listing and its measures, list-of-lists helpers, TListOfOutlines.
#include "RepairTestShapes.h"
#include "geometry/ListOfOutlines.h"
#include "geometry/PcbObjectList.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/Clipboard.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using OutlineElements::AddRect;
using OutlineElements::Rect;
using RepairTestShapes::Elements;
using RepairTestShapes::Geometry;

namespace
{
// Copies the strings into a vector, so that a whole listing can be compared in one expectation and
// printed in full when it differs.
std::vector<std::string> Lines(const TStringList& L)
{
  return std::vector<std::string>(L.begin(), L.end());
}

// ---- The listing

TEST(OutlineListingTest, EmptyListGivesExactlyTheTwoHeaderLines)
{
  TBoardOutlineObjectList L;
  L.ListName = "Board";
  L.AttributeName = "Cu";
  L.ParameterValue = "P1";
  L.BodyHeight = 1.5;
  L.offset = 2;
  L.NumLoops = 3;
  // Colours keep red in the lowest byte, so 0x0000FF is listed as clRed and not as blue.
  L.Colour = 0x0000FF;
  // The listing takes Layer from this flag and Layer Name from the stored text. The two disagree
  // here on purpose, so that a mix-up would show.
  L.Top = false;
  L.LayerName = "Top Layer";
  L.ReverseExtrudeDir = true;
  TStringList Out;
  L.ShowOutlineObjectsToList(Out);
  // An empty list has no lengths or gaps to measure, so the four measure lines are left out along
  // with the element lines.
  EXPECT_EQ(Lines(Out),
            (std::vector<std::string>{"Name : Board",
                                      "Attribute : Cu > P1 | Height : 1.5 | Offset : 2 | Loops : 3 "
                                      "| Colour : clRed | Layer : Bottom | Layer Name : Top Layer "
                                      "| Reverse Dir : True"}));
}

TEST(OutlineListingTest, ColourIsAConstantNameOrDollarHex)
{
  TBoardOutlineObjectList L;
  const struct
  {
    int32_t Colour;
    const char* Text;
  } Cases[] = {{0x123456, "$00123456"},
               {0xFFFFFF, "clWhite"},
               {static_cast<int32_t>(0xFF00000Fu), "clBtnFace"},
               {static_cast<int32_t>(0xFF000019u), "$FF000019"}};
  // Plain values are written as eight hex digits unless they have a constant name. A high byte of
  // 0xFF marks a system colour: index 0x0F has a name, while 0x19 has none here and falls back to
  // hex.
  for (const auto& c : Cases)
  {
    L.Colour = c.Colour;
    TStringList Out;
    L.ShowOutlineObjectsToList(Out);
    // The bars on both sides are part of the search text, so a longer value that merely begins
    // with the expected one does not match.
    EXPECT_NE(Out[1].find(std::string("| Colour : ") + c.Text + " |"), std::string::npos) << Out[1];
  }
}

TEST(OutlineListingTest, ElementLinesThenFourMeasureLines)
{
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 3, 4);  // length 5
  L.AddLine(3, 5, 3, 15); // length 10, 1 away from the end before it
  TStringList Out;
  L.ShowOutlineObjectsToList(Out);
  // Two header lines, two element lines and four measure lines make 8. The element lines begin
  // with their index, with nothing between it and the text.
  ASSERT_EQ(Out.Count(), 8);
  EXPECT_EQ(Out[2], "0" + L.GetRecord(0)->GetInfo());
  EXPECT_EQ(Out[3], "1" + L.GetRecord(1)->GetInfo());
  EXPECT_EQ(Out[4], "Min Length : 5.000000000 |  Index : 0");
  EXPECT_EQ(Out[5], "Max Length : 10.000000000 |  Index : 1");
  // The gap runs from (3, 4) to (3, 5), and its index is that of the element before it.
  EXPECT_EQ(Out[6], "MaxGap : 1.000000000 |  Index : 0");
  EXPECT_EQ(Out[7], "Average Length : 7.500000000");
}

TEST(OutlineListingTest, CircleShowsMaxGapZeroWithIndexMinusOne)
{
  TBoardOutlineObjectList L;
  L.AddCircle(0, 0, 10);
  TStringList Out;
  L.ShowOutlineObjectsToList(Out);
  // Two headers, one element and four measures make 7 lines, which puts the gap at index 5. A lone
  // circle has no joint to a next element, so no index is found.
  ASSERT_EQ(Out.Count(), 7);
  EXPECT_EQ(Out[5], "MaxGap : 0.000000000 |  Index : -1");
}

TEST(OutlineListingTest, ShowOutlineObjectsOffersTheListingForCopying)
{
  TDialogSimScope Dialogs;
  // The answer must be queued before the call, because the question is asked and answered inside
  // it. No declines the copy.
  Dialogs->QueueButton(mrNo);
  TBoardOutlineObjectList L;
  L.ListName = "Cut";
  L.ShowOutlineObjects();
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  const std::string& Text = Dialogs->Shown()[0].Text;
  // rfind with position 0 can match only at the start of the text, so this is a test for a prefix.
  EXPECT_EQ(Text.rfind("Name : Cut", 0), 0u) << Text;
  EXPECT_NE(Text.find("Copy to Clipboard?"), std::string::npos) << Text;
}

TEST(OutlineListingTest, ShowListsOfNothingNamesTheEmptyList)
{
  TDialogSimScope Dialogs;
  TBoardOutlineObjectList L;
  L.ListName = "Keepout";
  TOutlineLists None;
  L.ShowLists(None);
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  // The name in the message is that of the list the method is called on, since there is no listed
  // one to name.
  EXPECT_EQ(Dialogs->Shown()[0].Text, "No Objects in List for : Keepout");
}

TEST(OutlineListingTest, ShowListsPutsAllListingsInOneBox)
{
  TDialogSimScope Dialogs;
  Dialogs->QueueButton(mrNo);
  TOutlineLists Two;
  Two.Add(Rect(0, 0, 1, 1, "First"));
  Two.Add(Rect(0, 0, 1, 1, "Second"));
  TBoardOutlineObjectList().ShowLists(Two);
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  const std::string& Text = Dialogs->Shown()[0].Text;
  EXPECT_LT(Text.find("Name : First"), Text.find("Name : Second"));

  // An entry that cannot be listed is named by its index, and the rest still show.
  Dialogs->ClearRecord();
  Dialogs->QueueButton(mrNo);
  TOutlineLists WithHole;
  // A null entry stands in for a list that fails while it is being listed. The failure must be
  // caught for each entry, or the third listing would be lost.
  WithHole.Add(nullptr);
  WithHole.Add(Rect(0, 0, 1, 1, "Third"));
  TBoardOutlineObjectList().ShowLists(WithHole);
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  const std::string& Text2 = Dialogs->Shown()[0].Text;
  EXPECT_EQ(Text2.rfind("Exception for index : 0\r\nName : Third", 0), 0u) << Text2;
}

TEST(OutlineListingTest, TestDataAndShapesAreOfferedForCopying)
{
  TDialogSimScope Dialogs;
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 1, 0);
  L.AddCircle(5, 5, 1);
  Dialogs->QueueButton(mrYes);
  L.ShowTestData();
  const std::string Expected =
      L.GetRecord(0)->ShowAll() + "\r\n" + L.GetRecord(1)->ShowAll() + "\r\n";
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text.rfind(Expected, 0), 0u) << Dialogs->Shown()[0].Text;
  // The box shows the lines followed by the question, but only the lines may reach the clipboard,
  // hence equality here and a prefix test above.
  EXPECT_EQ(Clipboard().AsText(), Expected) << "Yes copies the lines";

  // Clears the boxes recorded so far, so that the count below covers only those shown by
  // ShowShapes.
  Dialogs->ClearRecord();
  TOutlineLists Shapes;
  Shapes.Add(Rect(0, 0, 1, 1, "S1"));
  Shapes.Add(Rect(0, 0, 1, 1, "S2"));
  TBoardOutlineObjectList::ShowShapes(Shapes);
  ASSERT_EQ(Dialogs->Shown().size(), 2u) << "one box per list";
  EXPECT_EQ(Dialogs->Shown()[1].Text.rfind("Name : S2", 0), 0u);
}

TEST(OutlineListingTest, FormattedOutputIsNameValueWithVerticalBars)
{
  TBoardOutlineObjectList L;
  L.ListName = "B";
  L.AttributeName = "A";
  L.ParameterValue = "V";
  L.ListNetName = "GND";
  L.ListComment = "c";
  L.AddLine(0, 0, 1, 0);
  TStringList Out;
  L.FormattedOutputToList(Out);
  // This form has two header lines and one line for the element, with no measure lines after them.
  ASSERT_EQ(Out.Count(), 3);
  EXPECT_EQ(Out[0], "Name=B");
  // Height, offset, loops, colour, layer and layer name were not set, so this line also pins the
  // defaults of a new list: zeros, black, the top side and no layer name.
  EXPECT_EQ(Out[1], "Attribute=A|>V|Height=0|Offset=0|Loops=0|Colour=clBlack|Layer=Top|"
                    "Layer Name=|Net Name=GND|Comment=c|ReversDir=False");
  EXPECT_EQ(Out[2], "0" + L.GetRecord(0)->FormattedOutput());
}

TEST(OutlineListingTest, IdfRecordsGiveEndPointAndIncludedAngle)
{
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 100, 0);
  L.AddArc(100, 0, 0, 100, 0, 0, 100, 0, 90); // counter-clockwise quarter
  L.GetRecord(1)->LoopLabel = 0;
  L.AddCircle(500, 500, 50);
  L.GetRecord(2)->LoopLabel = 1;
  TStringList Idf;
  // Coordinates are divided by the factor, angles are not. A record gives the loop label, the end
  // point and the included angle: 0 for a line, 90 for this quarter. The circle is written as a
  // full turn ending at its rightmost point, (500 + 50) / 10 = 55.
  L.FormatForIDF(Idf, 10.0, ',');
  EXPECT_EQ(Lines(Idf),
            (std::vector<std::string>{"0,10.00000,0.00000,0.00000", "0,0.00000,10.00000,90.00000",
                                      "1,55.00000,50.00000,360.00000"}));
  L.GetRecord(1)->SwapPoints(); // now clockwise from (0, 100) to (100, 0)
  TStringList Keepout;
  L.FormatForIdfKeepout(Keepout, 1.0, ',');
  // After the swap the arc ends at (100, 0), and its included angle turns negative because it now
  // runs clockwise.
  EXPECT_EQ(Keepout[1], "0 100.00000 0.00000 -90.00000");
}

// ---- Measures

TEST(OutlineMeasuresTest, OtherKindsTakeTheLengthBeforeThemAndArcsTheirChord)
{
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 6, 8);                   // 10
  L.AddCircle(0, 0, 1);                    // counts 10 again
  L.AddArc(10, 0, 0, 10, 0, 0, 10, 0, 90); // chord 10 * sqrt(2)
  L.AddLine(0, 0, 0, 4);                   // 4
  // The circle adds the 10 of the line before it once more, so the sum is about 38.14 over four
  // elements, an average of about 9.54.
  EXPECT_NEAR(L.GetAverageLength(), (10 + 10 + 10 * std::sqrt(2.0) + 4) / 4, 1e-9);
  double Len = 0;
  int Index = 99;
  L.GetMinLengthLine(Len, Index);
  EXPECT_EQ(Len, 4);
  EXPECT_EQ(Index, 3);
}

TEST(OutlineMeasuresTest, EmptyListLeavesTheCallersIndex)
{
  TBoardOutlineObjectList L;
  double Len = 0, Gap = 5;
  int MinIndex = 7, GapIndex = 8;
  L.GetMinLengthLine(Len, MinIndex);
  L.GetMaxGap(Gap, GapIndex);
  // The search for the minimum starts from the largest 32-bit integer and finds nothing to replace
  // it. The indices are not written at all, so a caller has to preset them or check for an empty
  // list first.
  EXPECT_EQ(Len, 2147483647.0);
  EXPECT_EQ(MinIndex, 7);
  EXPECT_EQ(Gap, 0);
  EXPECT_EQ(GapIndex, 8);
  // The average of no elements is 0 and not the result of a division by zero.
  EXPECT_EQ(L.GetAverageLength(), 0);
}

TEST(OutlineMeasuresTest, MaxGapSkipsTheClosingJoint)
{
  TBoardOutlineObjectList L;
  L.AddLine(0, 0, 10, 0);
  L.AddLine(12, 0, 12, 10);  // gap 2 after element 0
  L.AddLine(12, 10, 50, 50); // closing joint back to (0, 0) is far, but not measured
  double Gap = 0;
  int Index = -1;
  L.GetMaxGap(Gap, Index);
  EXPECT_EQ(Gap, 2);
  EXPECT_EQ(Index, 0);
}

TEST(OutlineMeasuresTest, ClosestEndPointsPickTheFirstOfTiedPairs)
{
  struct TCase
  {
    const char* Name;
    double bx1, by1, bx2, by2;
    bool Ele1IsEnd2, Ele2IsEnd2;
  };
  // Element 1 runs from (0, 0) to (10, 0).
  const TCase Cases[] = {
      {"start-start", -1, 0, -5, 5, false, false},
      {"start-end", -5, 5, -1, 0, false, true},
      {"end-start", 11, 0, 15, 5, true, false},
      {"end-end", 15, 5, 11, 0, true, true},
      {"tie within 0.01 goes to start-start", 5, 0.005, 5, -0.001, false, false},
  };
  // In the last case the four distances are all about 5 and differ by far less than 0.01. The
  // second end is nearer by a hair, yet the pair tried first is kept, so rounding noise does not
  // decide which ends are joined.
  for (const auto& c : Cases)
  {
    SCOPED_TRACE(c.Name);
    TBoardOutlineObjectList L;
    L.AddLine(0, 0, 10, 0);
    L.AddLine(c.bx1, c.by1, c.bx2, c.by2);
    // Both flags start true, so a result of false has to be written by the call.
    bool e1 = true, e2 = true;
    L.GetClosestEndPointsByIndex(0, 1, e1, e2);
    EXPECT_EQ(e1, c.Ele1IsEnd2);
    EXPECT_EQ(e2, c.Ele2IsEnd2);
  }
}

TEST(OutlineMeasuresTest, BoundingRectangleReplacementsAndOffsets)
{
  TBoardOutlineObjectList L;
  AddRect(L, 10, 20, 30, 40);
  double xo = 0, yo = 0;
  // The rectangle spans (10, 20) to (40, 60), so its centre is (25, 40). The offset is the centre
  // less the point: 25 - 5 = 20 and 40 - 5 = 35.
  L.GetOffsetFromCentroid(5, 5, xo, yo);
  EXPECT_EQ(xo, 20);
  EXPECT_EQ(yo, 35);
  // The sign runs the other way here: the point less the bottom left corner, 15 - 10 = 5 and 25 -
  // 20 = 5.
  L.GetOffsetFromBottomLeft(15, 25, xo, yo);
  EXPECT_EQ(xo, 5);
  EXPECT_EQ(yo, 5);
  // The local centroid is measured from the bottom left corner, so it is half the width and half
  // the height, wherever the shape lies.
  L.GetCentroidLocal(xo, yo);
  EXPECT_EQ(xo, 15);
  EXPECT_EQ(yo, 20);

  TBoardOutlineObjectList R;
  R.AddFromList(L);
  R.MakeBoundingRectangle();
  ASSERT_EQ(R.Count(), 1);
  // This replacement is one rectangle element holding two opposite corners, while
  // ListToBoundingRectangle below gives four separate lines.
  EXPECT_EQ(R.GetRecord(0)->Element, etRectangle);
  EXPECT_EQ(R.GetRecord(0)->X2, 40);
  EXPECT_EQ(R.GetRecord(0)->Y2, 60);

  TBoardOutlineObjectList Q;
  Q.AddLine(10, 20, 40, 60); // a diagonal: its rectangle has four sides
  Q.ListToBoundingRectangle();
  ASSERT_EQ(Q.Count(), 4);
  EXPECT_TRUE(Q.ContainsLinesOnly());
  EXPECT_EQ(L.GetLayerStr(), "Top");
  EXPECT_EQ(TBoardOutlineObjectList::GetQuadrant(-1, 1, 0, 0), 2);
}

TEST(OutlineMeasuresTest, UprightCylinderOriginMovesByHalfItsLength)
{
  TBoardOutlineObjectList L;
  L.AddCircle(0, 0, 5);
  L.GetRecord(0)->WidthOrHeight = 40;
  // The angle is slightly off 270 on purpose: the match allows a small difference. The origin
  // moves along y by half of 40.
  L.CylRx = 270.05;
  L.SetVedidiBodyCylinderOrigin();
  EXPECT_EQ(L.GetRecord(0)->yc, 20);
  // The first turn is cleared so that only the turn about the other axis acts in the second call,
  // which moves the origin along x.
  L.CylRx = 0;
  L.CylRy = 90;
  L.SetVedidiBodyCylinderOrigin();
  EXPECT_EQ(L.GetRecord(0)->xc, 20);
}

// ---- Lists of lists

TEST(ListsOfListsTest, AddListToObjectListCopies)
{
  auto Src = Rect(0, 0, 10, 10, "Board");
  Src->Colour = 7;
  TOutlineLists Target;
  Target.Add(Rect(0, 0, 1, 1));
  // The result is the index of the new list, 1 because the target already held one.
  EXPECT_EQ(TBoardOutlineObjectList::AddListToObjectList(*Src, Target), 1);
  const auto& Copy = Target[1];
  ASSERT_EQ(Copy->Count(), 4);
  EXPECT_NE(Copy->GetRecord(0), Src->GetRecord(0));
  EXPECT_EQ(Copy->GetRecord(2)->X1, 10);
  EXPECT_EQ(Copy->ListName, "Board");
  EXPECT_EQ(Copy->Colour, 7);

  // Insertion goes to the front, so the copy added before it moves from index 1 to 2.
  TBoardOutlineObjectList::InsertListIntoObjectLists(*Src, Target);
  EXPECT_EQ(Target.Count(), 3);
  EXPECT_EQ(Target[0]->ListName, "Board");
  EXPECT_NE(Target[0], Target[2]);
}

TEST(ListsOfListsTest, ExtractObjectListsToListMovesAndEmptiesTheSources)
{
  auto A = Rect(0, 0, 10, 10, "A");
  auto B = Rect(50, 0, 10, 10, "B");
  const auto FirstOfB = B->GetRecord(0);
  TOutlineLists Sources;
  Sources.Add(A);
  Sources.Add(B);
  TBoardOutlineObjectList Target;
  Target.ListName = "Target";
  Target.ExtractObjectListsToList(Sources);
  ASSERT_EQ(Target.Count(), 8);
  EXPECT_EQ(Target.GetRecord(4), FirstOfB) << "the same element objects";
  EXPECT_TRUE(A->IsEmpty());
  EXPECT_TRUE(B->IsEmpty());
  EXPECT_EQ(Sources.Count(), 2) << "the lists themselves stay";
  EXPECT_EQ(Target.ListName, "Target");
}

TEST(ListsOfListsTest, WithPropertiesTakesTheFirstListsProperties)
{
  TOutlineLists Sources;
  Sources.Add(Rect(0, 0, 10, 10, "A"));
  Sources.Add(Rect(50, 0, 10, 10, "B"));
  TBoardOutlineObjectList Target;
  Target.ExtractObjectListsToListWithProperties(Sources);
  EXPECT_EQ(Target.ListName, "A");
  EXPECT_EQ(Target.Count(), 8);

  TBoardOutlineObjectList Copies;
  Sources.Add(Rect(0, 0, 1, 1, "C"));
  Copies.AddObjectListsToList(Sources);
  EXPECT_EQ(Copies.ListName, "C") << "the properties of the last list";
  // The extraction above took the elements out of A and B, so only the four lines of C are left to
  // copy, even though all three lists are visited.
  EXPECT_EQ(Copies.Count(), 4);
}

TEST(ListsOfListsTest, CopyPropertiesToListGivesNewElementsAndThisListsProperties)
{
  auto Src = Rect(0, 0, 10, 10, "Board");
  Src->Colour = 0xFF;
  Src->Top = false;
  Src->BodyHeight = 1600;
  Src->ListNetName = "GND";
  TBoardOutlineObjectList L;
  AddRect(L, 100, 200, 30, 40);
  L.ListName = "Target";
  const auto Former = Elements(L);
  const auto Values = Geometry(L);
  // The properties flow from the list the method is called on into the argument, while the
  // geometry of the argument stays.
  Src->CopyPropertiesToList(L);
  ASSERT_EQ(L.Count(), 4);
  EXPECT_EQ(Geometry(L), Values) << "L keeps its own geometry";
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_NE(L.GetRecord(i), Former[static_cast<size_t>(i)]) << "in new element objects";
    EXPECT_NE(L.GetRecord(i), Src->GetRecord(i));
  }
  EXPECT_EQ(L.ListName, "Board");
  EXPECT_EQ(L.Colour, 0xFF);
  EXPECT_FALSE(L.Top);
  EXPECT_EQ(L.BodyHeight, 1600);
  EXPECT_EQ(L.ListNetName, "GND");
  EXPECT_EQ(Src->Count(), 4);
  EXPECT_EQ(Src->GetRecord(0)->X1, 0) << "this list is not changed";
}

TEST(ListsOfListsTest, ExtractObjectsFromObjectListsRebuildsSortedLoops)
{
  TOutlineLists Sources;
  // The hole is put in first, so the outline can become loop 0 only if the loops are sorted and
  // not merely numbered in the order they came.
  Sources.Add(Rect(20, 20, 10, 10, "Hole"));
  Sources.Add(Rect(0, 0, 100, 100, "Outline"));
  TBoardOutlineObjectList Target;
  EXPECT_TRUE(Target.ExtractObjectsFromObjectLists(Sources, 0));
  ASSERT_EQ(Target.Count(), 8);
  EXPECT_EQ(Target.GetRecord(0)->LoopLabel, 0);
  EXPECT_EQ(Target.GetRecord(7)->LoopLabel, 1);
  TBoardOutlineObjectList Outer;
  ASSERT_TRUE(Target.GetLoopZero(Outer));
  double xl = 0, yl = 0, xh = 0, yh = 0;
  Outer.GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_EQ(Outer.Count(), 4);
  EXPECT_EQ(xh, 100) << "loop 0 is the outer square";
}

TEST(ListsOfListsTest, LoopNumbersPerListAndVedidiAsciiChains)
{
  TOutlineLists Lists;
  Lists.Add(Rect(0, 0, 1, 1));
  Lists.Add(Rect(5, 5, 1, 1));
  TBoardOutlineObjectList::AssignIdfLoopNumberToLists(Lists);
  EXPECT_EQ(Lists[0]->GetRecord(3)->LoopLabel, 0);
  EXPECT_EQ(Lists[1]->GetRecord(0)->LoopLabel, 1);

  auto Loose = Rect(0, 0, 100, 100);
  Loose->AddLine(500, 500, 600, 600); // stays open
  TBoardOutlineObjectList Out;
  EXPECT_EQ(Out.MakeListForVedidiAscii(*Loose, 1), 1);
  // The lines are taken out of the source, so a caller that still needs them has to pass a copy.
  EXPECT_TRUE(Loose->IsEmpty());
  EXPECT_EQ(Out.Count(), 5) << "open chains are kept too";
}

TEST(ListsOfListsTest, VedidiAsciiChainsRunHeadToTailAfterTheOuterShapeIsTurned)
{
  // A clockwise square with its third side given end to start: chaining
  // turns that side round, and the outer shape is then turned to run
  // counter-clockwise as a whole; every side must follow the one before.
  TBoardOutlineObjectList Square;
  Square.AddLine(0, 0, 0, 100);
  Square.AddLine(0, 100, 100, 100);
  Square.AddLine(100, 0, 100, 100); // reversed
  Square.AddLine(100, 0, 0, 0);
  TBoardOutlineObjectList Out;
  ASSERT_EQ(Out.MakeListForVedidiAscii(Square, 1), 1);
  ASSERT_EQ(Out.Count(), 4);
  for (int i = 0; i < 4; ++i)
  {
    const auto& a = *Out.GetRecord(i);
    // The index wraps round, so the joint from the last side back to the first is checked too. The
    // sides are only turned and never recalculated, so their ends match exactly.
    const auto& b = *Out.GetRecord((i + 1) % 4);
    EXPECT_EQ(a.X2, b.X1) << i;
    EXPECT_EQ(a.Y2, b.Y1) << i;
  }
  EXPECT_FALSE(Out.ShapeIsClockwiseTest());
}

TEST(ListsOfListsTest, FreeingEmptiesListsButKeepsThemInTheObjectList)
{
  TOutlineLists Lists;
  Lists.Add(Rect(0, 0, 1, 1));
  Lists.Add(Rect(5, 5, 1, 1));
  TBoardOutlineObjectList::FreeObjectListObjects(Lists);
  ASSERT_EQ(Lists.Count(), 2);
  EXPECT_TRUE(Lists[0]->IsEmpty());
  EXPECT_TRUE(Lists[1]->IsEmpty());
}

TEST(ListsOfListsTest, ObjectListTransformsReachEveryList)
{
  TOutlineLists Lists;
  Lists.Add(Rect(0, 0, 1, 1));
  Lists.Add(Rect(5, 5, 1, 1));
  Lists[1]->BodyHeight = 3;
  TBoardOutlineObjectList::AddOffsetToListsInObjectList(10, 20, Lists);
  // The factor applies after the offset: (0 + 10) * 2 = 20 for x and (5 + 20) * 2 = 50 for y. The
  // body height is scaled as well, 3 * 2 = 6, but the offset does not touch it.
  TBoardOutlineObjectList::ApplyFactorToObjectLists(Lists, 2);
  EXPECT_EQ(Lists[0]->GetRecord(0)->X1, 20);
  EXPECT_EQ(Lists[1]->GetRecord(0)->Y1, 50);
  EXPECT_EQ(Lists[1]->BodyHeight, 6);
  TBoardOutlineObjectList::MirrorListsInObjectList(true, false, false, Lists);
  // The second list started at x = (5 + 10) * 2 = 30, and mirroring negates it. The half turn
  // about the origin then brings it back to 30, within the rounding of sine and cosine.
  EXPECT_EQ(Lists[1]->GetRecord(0)->X1, -30);
  TBoardOutlineObjectList::RotateListsInObjectList(180, 0, 0, Lists);
  EXPECT_NEAR(Lists[1]->GetRecord(0)->X1, 30, 1e-9);
}

// ---- TListOfOutlines

TEST(ListOfOutlinesTest, OwnsItsListsAndFindsNamesIgnoringCase)
{
  TListOfOutlines Bodies;
  EXPECT_TRUE(Bodies.OwnsObjects);
  EXPECT_EQ(Bodies.pName(), "");
  auto Board = Rect(0, 0, 10, 10, "BOARD");
  // The list passed here is a temporary that is destroyed at the end of the statement, so the
  // container has to keep a copy of its own.
  Bodies.AddSingleList(*Rect(0, 0, 1, 1, "Pad"));
  Bodies.AddSingleList(*Board);
  EXPECT_NE(Bodies.GetRecord(1), Board) << "a copy is added";
  EXPECT_NE(Bodies.GetRecord(1)->GetRecord(0), Board->GetRecord(0));
  EXPECT_EQ(Bodies.GetIndexOfListByName("board"), 1);
  // Case is ignored, but the whole name must match; the stored name being the start of the one
  // searched for is not enough.
  EXPECT_EQ(Bodies.GetIndexOfListByName("boardx"), -1);
  EXPECT_THROW(Bodies.GetRecord(2), EListIndexError);

  TListOfOutlines More;
  More.AddFromList(Bodies);
  EXPECT_EQ(More.Count(), 2);
  More.ApplyOffset(5, 0);
  More.ApplyScaleFactor(2);
  // The second side starts at the bottom right corner, x = 10, and becomes (10 + 5) * 2 = 30.
  // Scaling before the offset would have given 25.
  EXPECT_EQ(More.GetRecord(1)->GetRecord(1)->X1, 30);
  EXPECT_EQ(Bodies.GetRecord(1)->GetRecord(1)->X1, 10) << "the source stays";
}

TEST(ListOfOutlinesTest, LargestShapeNeedsBothDimensionsStrictlyLarger)
{
  struct TCase
  {
    const char* Name;
    std::vector<std::pair<double, double>> Sizes;
    std::string FirstAfter;
  };
  const TCase Cases[] = {
      {"third beats both", {{10, 10}, {20, 5}, {30, 30}}, "2"},
      {"wider but lower keeps the order", {{10, 10}, {20, 5}}, "0"},
      {"an empty list keeps the extent before it", {{10, 10}, {0, 0}, {11, 11}}, "2"},
  };
  // A list takes the lead only if it is both wider and higher than the best so far. 20 by 5 is
  // wider than 10 by 10 but lower, so it does not. After the empty list the extent to beat is
  // still 10 by 10, which 11 by 11 does.
  for (const auto& c : Cases)
  {
    SCOPED_TRACE(c.Name);
    TListOfOutlines Lists;
    for (size_t i = 0; i < c.Sizes.size(); ++i)
    {
      // A width of 0 stands for a list without elements, not for a rectangle of no size.
      auto L = c.Sizes[i].first > 0 ? Rect(0, 0, c.Sizes[i].first, c.Sizes[i].second)
                                    : std::make_shared<TBoardOutlineObjectList>();
      // The name records the original position, so the list found in front tells which one was
      // moved.
      L->ListName = std::to_string(i);
      Lists.Add(L);
    }
    Lists.MoveLargestShapeToStart();
    EXPECT_EQ(Lists.GetRecord(0)->ListName, c.FirstAfter);
    EXPECT_EQ(Lists.Count(), static_cast<int>(c.Sizes.size()));
  }
}

TEST(ListOfOutlinesTest, BoundingRectIsTheUnionAndUntouchedWithoutLists)
{
  TListOfOutlines Lists;
  double xl = -1, yl = -1, xh = -1, yh = -1;
  Lists.GetBoundingRect(xl, yl, xh, yh);
  EXPECT_EQ(xl, -1);
  EXPECT_EQ(yh, -1);
  // This rectangle spans x 0 to 10 and y 5 to 15, the next one x -5 to 5 and y 10 to 30. Each
  // supplies two edges of the union, so neither box alone would give the expected result.
  Lists.Add(Rect(0, 5, 10, 10));
  Lists.Add(Rect(-5, 10, 10, 20));
  Lists.GetBoundingRect(xl, yl, xh, yh);
  EXPECT_EQ(xl, -5);
  EXPECT_EQ(yl, 5);
  EXPECT_EQ(xh, 10);
  EXPECT_EQ(yh, 30);
}
} // namespace

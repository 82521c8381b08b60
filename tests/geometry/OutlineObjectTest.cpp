// Outline element: completion, copying, equations, transforms, output, pads, holes and angles.
#include "geometry/PcbObjectList.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
// Pins down the arithmetic of the outline element, the one record that serves lines, arcs,
// circles, pads, texts and holes alike. Tests build elements mostly through MakeLine and MakeArc,
// and the constructor already fills in missing geometry, so a test that needs incomplete data
// overwrites fields afterwards. The method under test then either changes the element in place or
// returns a figure, and the test reads the public fields. Element angles are in degrees,
// counter-clockwise from the X axis. Eps absorbs the rounding of trigonometric results, while
// numbers that are merely copied or added are compared exactly.
constexpr double Eps = 1e-9;

// Zeros passed here are not neutral: coinciding ends, or a zero radius with zero angles, make the
// constructor work out those values from the rest.
TOutlineObject MakeArc(double x1, double y1, double x2, double y2, double xc, double yc, double rad,
                       double sa, double ea, bool cw = false)
{
  return TOutlineObject(etArc, x1, y1, x2, y2, xc, yc, rad, sa, ea, cw);
}

TOutlineObject MakeLine(double x1, double y1, double x2, double y2)
{
  return TOutlineObject(etLine, x1, y1, x2, y2, 0, 0, 0, 0, 0, false);
}

TEST(OutlineObjectTest, ConstructorCompletesArcsAndCircles)
{
  // Both ends are given as (0,0), so they come from centre, radius and angles: 100 + 10·cos 0 =
  // 110 for X1, and 10·sin 90 = 10 for Y2.
  const TOutlineObject FromAngles = MakeArc(0, 0, 0, 0, 100, 0, 10, 0, 90);
  EXPECT_NEAR(FromAngles.X1, 110, Eps);
  EXPECT_NEAR(FromAngles.Y1, 0, Eps);
  EXPECT_NEAR(FromAngles.X2, 100, Eps);
  EXPECT_NEAR(FromAngles.Y2, 10, Eps);

  // The opposite case: radius and angles are missing and come from the ends. The start lies 10
  // from the centre, and the end (10,-10) is at -45 degrees.
  const TOutlineObject FromPoints = MakeArc(10, 0, 10, -10, 0, 0, 0, 0, 0);
  EXPECT_NEAR(FromPoints.Rad, 10, Eps);
  EXPECT_NEAR(FromPoints.StartAngle, 0, Eps);
  EXPECT_NEAR(FromPoints.EndAngle, -45, Eps) << "completion keeps the -90..270 range";

  // Straight down is the edge of the angle range: the end (0,-10) must give 270, not the
  // equivalent -90.
  const TOutlineObject DownEnd = MakeArc(10, 0, 0, -10, 0, 0, 0, 0, 0);
  EXPECT_NEAR(DownEnd.EndAngle, 270, Eps);

  // A circle ignores the ends and angles passed in. Its ends become the corners of its bounding
  // box, 5 - 2 = 3 and 5 + 2 = 7, and its sweep is the full 0 to 360.
  const TOutlineObject Circle(etCircle, 1, 2, 3, 4, 5, 5, 2, 45, 90, true);
  EXPECT_EQ(Circle.X1, 3);
  EXPECT_EQ(Circle.Y1, 3);
  EXPECT_EQ(Circle.X2, 7);
  EXPECT_EQ(Circle.Y2, 7);
  EXPECT_EQ(Circle.StartAngle, 0);
  EXPECT_EQ(Circle.EndAngle, 360);

  const TOutlineObject Rect(etRectangle, 1, 2, 3, 4, 0, 0, 0, 30, 0, false);
  EXPECT_EQ(Rect.X1, 1);
  EXPECT_EQ(Rect.StartAngle, 30);
  EXPECT_EQ(Rect.IdfHoleType, htIdfOther);
  EXPECT_EQ(Rect.TextWidthFactor, 1.0);
  EXPECT_EQ(Rect.TextHeightFactor, 1.0);
}

TEST(OutlineObjectTest, CreateFromRecordCompletesAgainButAssignAndCreateCopyDoNot)
{
  TOutlineObject Circle(etCircle, 0, 0, 0, 0, 5, 5, 2, 0, 360, false);
  // The constructor has just set the box to 3..7, so it must be cleared here. Otherwise a plain
  // copy and a completed one would look the same below.
  Circle.X1 = Circle.Y1 = Circle.X2 = Circle.Y2 = 0; // as an added circle carries them
  Circle.LayerName = "Top Layer";
  Circle.NetName = "GND";
  Circle.LoopLabel = 4;
  Circle.PadDes = "1";
  Circle.ComponentDes = "U1";
  Circle.TextWidthFactor = 0.5;
  Circle.IdfHoleType = htIdfVia;

  const auto Copy = TOutlineObject::CreateFromRecord(Circle);
  EXPECT_EQ(Copy->X1, 3);
  EXPECT_EQ(Copy->Y2, 7);
  EXPECT_EQ(Copy->LayerName, "Top Layer");
  EXPECT_EQ(Copy->NetName, "GND");
  EXPECT_EQ(Copy->LoopLabel, 4);
  EXPECT_EQ(Copy->PadDes, "1");
  EXPECT_EQ(Copy->ComponentDes, "U1");
  EXPECT_EQ(Copy->TextWidthFactor, 0.5);
  EXPECT_EQ(Copy->IdfHoleType, htIdfVia);

  // Assigning takes the cleared box over as it stands, so X1 stays 0 where CreateFromRecord worked
  // out 3.
  TOutlineObject Assigned;
  Assigned.AsssignFromObject(Circle);
  EXPECT_EQ(Assigned.Element, etCircle);
  EXPECT_EQ(Assigned.X1, 0);
  EXPECT_EQ(Assigned.Y2, 0);
  EXPECT_EQ(Assigned.ComponentDes, "U1");

  // An exact copy, and one of its own: changing it leaves the original as it was.
  const auto Exact = TOutlineObject::CreateCopy(Circle);
  EXPECT_EQ(Exact->Element, etCircle);
  EXPECT_EQ(Exact->X1, 0);
  EXPECT_EQ(Exact->Y2, 0);
  EXPECT_EQ(Exact->Rad, Circle.Rad);
  EXPECT_EQ(Exact->LayerName, "Top Layer");
  EXPECT_EQ(Exact->LoopLabel, 4);
  EXPECT_EQ(Exact->ComponentDes, "U1");
  EXPECT_EQ(Exact->IdfHoleType, htIdfVia);
  Exact->X1 = 9;
  Exact->NetName = "VCC";
  EXPECT_EQ(Circle.X1, 0);
  EXPECT_EQ(Circle.NetName, "GND");
}

TEST(OutlineObjectTest, ACopysTextsChangeWithoutTouchingTheOriginals)
{
  TOutlineObject Text(etText, 0, 0, 0, 0, 5, 5, 0, 0, 0, false);
  Text.Comment = "R12";
  Text.FontName = "Default";
  Text.NetName = "GND";
  Text.PadDes = "2";
  Text.ComponentDes = "U7";
  Text.KeepoutType = "Route";

  TOutlineObject Copy = Text;
  const auto Made = TOutlineObject::CreateFromRecord(Text);
  Copy.Comment += "0";
  Copy.NetName = "VCC";
  Copy.PadDes = "";
  // Writes into the characters themselves rather than assigning a new text. The copy must turn to
  // "J7" while the source keeps "U7", so an edit may not reach a buffer both could see.
  Made->ComponentDes.Edit()[0] = 'J';

  EXPECT_EQ(Copy.Comment, "R120");
  EXPECT_EQ(Copy.NetName, "VCC");
  EXPECT_TRUE(Copy.PadDes.empty());
  EXPECT_EQ(Copy.FontName, "Default");
  EXPECT_EQ(Made->ComponentDes, "J7");
  EXPECT_EQ(Made->KeepoutType, "Route");
  EXPECT_EQ(Text.Comment, "R12");
  EXPECT_EQ(Text.NetName, "GND");
  EXPECT_EQ(Text.PadDes, "2");
  EXPECT_EQ(Text.ComponentDes, "U7");
}

TEST(OutlineObjectTest, LineMeasuresAndEquations)
{
  EXPECT_NEAR(MakeLine(0, 0, 3, 4).CalcLineLength(), 5, Eps);
  // -1 marks an element that has no line length, so callers must not add the result up unchecked.
  EXPECT_EQ(MakeArc(10, 0, 0, 10, 0, 0, 10, 0, 90).CalcLineLength(), -1);
  // The limit itself still counts as zero length: 100 passes at a tolerance of 100 and 100.5 does
  // not. An arc fails whatever the tolerance, even with equal ends.
  EXPECT_TRUE(MakeLine(0, 0, 100, 0).ZeroLengthCheck(100));
  EXPECT_FALSE(MakeLine(0, 0, 100.5, 0).ZeroLengthCheck(100));
  EXPECT_FALSE(MakeArc(5, 5, 5, 5, 0, 0, 1, 10, 10).ZeroLengthCheck(1e9));

  // A run of 0.0000005 over a rise of 10 is treated as vertical, so the gradient is a fixed
  // constant instead of a huge quotient.
  const TOutlineObject NearlyVertical = MakeLine(0, 0, 0.0000005, 10);
  EXPECT_EQ(NearlyVertical.CalcGradient(), cVerticalGradientRatio);
  // Both start at 1 so that the check for 0 proves the failing call wrote to c.
  double m = 1, c = 1;
  EXPECT_FALSE(NearlyVertical.CalcEquationOfLine(m, c));
  EXPECT_EQ(c, 0);

  EXPECT_TRUE(MakeLine(0, 1, 2, 5).CalcEquationOfLine(m, c));
  EXPECT_NEAR(m, 2, Eps);
  EXPECT_NEAR(c, 1, Eps);

  // The perpendicular bisector of (0,0)-(2,2) is y = -x + 2.
  EXPECT_TRUE(MakeLine(0, 0, 2, 2).CalcEquationOfBisector(m, c));
  // The midpoint is (1,1) and the slope is the negative reciprocal of 1, so c = 1 + 1 = 2.
  EXPECT_NEAR(m, -1, Eps);
  EXPECT_NEAR(c, 2, Eps);
  // A horizontal line has a vertical bisector.
  EXPECT_FALSE(MakeLine(0, 0, 2, 0).CalcEquationOfBisector(m, c));
  EXPECT_FALSE(MakeArc(10, 0, 0, 10, 0, 0, 10, 0, 90).CalcEquationOfBisector(m, c));

  double mx = 0, my = 0;
  MakeLine(0, 0, 4, 6).CalcCenterPointOfLine(mx, my);
  EXPECT_EQ(mx, 2);
  EXPECT_EQ(my, 3);

  // Most rows sit on an axis, where the choice of quadrant is a convention: no length counts as 1,
  // and both the negative X axis and the negative Y axis count as 3.
  struct
  {
    double x2, y2;
    int q;
  } Quadrants[] = {{0, 0, 1}, {-1, 1, 2}, {-1, 0, 3}, {1, -1, 4}, {0, -1, 3}};
  for (const auto& r : Quadrants)
    EXPECT_EQ(MakeLine(0, 0, r.x2, r.y2).GetQuadrantOfLine(), r.q) << r.x2 << "," << r.y2;
}

TEST(OutlineObjectTest, SetArcDirectionTakesTheShortWay)
{
  // The direction follows from the sweep and replaces the flag passed in: 0 to 90 is
  // counter-clockwise although the first row starts as clockwise. The off-centre row fails if the
  // centre is not subtracted before the ends are measured.
  struct Row
  {
    const char* Name;
    TOutlineObject Arc;
    bool ExpectCw;
  } Rows[] = {
      {"QuarterCounterClockwise", MakeArc(10, 0, 0, 10, 0, 0, 10, 0, 90, true), false},
      {"QuarterClockwise", MakeArc(0, 10, 10, 0, 0, 0, 10, 90, 0), true},
      {"OffCentreClockwise", MakeArc(100, 110, 110, 100, 100, 100, 10, 90, 0), true},
  };
  for (auto& r : Rows)
  {
    SCOPED_TRACE(r.Name);
    r.Arc.SetArcDirection();
    EXPECT_EQ(r.Arc.IsCW, r.ExpectCw);
  }
  auto Line = MakeLine(0, 0, 1, 1);
  Line.IsCW = true;
  Line.SetArcDirection();
  EXPECT_TRUE(Line.IsCW) << "lines are left alone";
}

TEST(OutlineObjectTest, TransformsChangeTheElementInPlace)
{
  double x = 0, y = 0;
  // RotatePoint takes radians, unlike RotateObject. The point (10,0) lies at (5,-5) from the
  // centre (5,5), and a quarter turn makes that (5,5). With the flag false this offset is the
  // result; with true the centre is added back, giving (10,10).
  TOutlineObject::RotatePoint(10, 0, 5, 5, std::numbers::pi / 2, false, x, y);
  EXPECT_NEAR(x, 5, Eps);
  EXPECT_NEAR(y, 5, Eps);
  TOutlineObject::RotatePoint(10, 0, 5, 5, std::numbers::pi / 2, true, x, y);
  EXPECT_NEAR(x, 10, Eps);
  EXPECT_NEAR(y, 10, Eps);

  auto Arc = MakeArc(10, 0, 0, 10, 0, 0, 10, 0, 90);
  // Ends and angles must turn together: (10,0) goes to (0,10) and 0..90 becomes 90..180, so both
  // still describe the same arc.
  Arc.RotateObject(0, 0, 90);
  EXPECT_NEAR(Arc.X1, 0, Eps);
  EXPECT_NEAR(Arc.Y1, 10, Eps);
  EXPECT_NEAR(Arc.StartAngle, 90, Eps);
  EXPECT_NEAR(Arc.EndAngle, 180, Eps);

  auto Reversed = MakeArc(10, 0, 0, 10, 0, 0, 10, 0, 90);
  // Swapping the ends alone would describe another arc, so the angles swap and the direction flips
  // as well.
  Reversed.ReversePoints();
  EXPECT_EQ(Reversed.X1, 0);
  EXPECT_TRUE(Reversed.IsCW);
  EXPECT_NEAR(Reversed.StartAngle, 90, Eps);
  EXPECT_NEAR(Reversed.EndAngle, 0, Eps);

  auto Mirrored = MakeArc(10, 0, 0, 10, 0, 0, 10, 0, 90);
  // The X coordinates change sign and the direction flips, but with these arguments the stored
  // angles stay at 0 and 90.
  Mirrored.MirrorObject(true, false, true);
  EXPECT_EQ(Mirrored.X1, -10);
  EXPECT_TRUE(Mirrored.IsCW);
  EXPECT_EQ(Mirrored.StartAngle, 0);
  EXPECT_EQ(Mirrored.EndAngle, 90);

  auto Scaled = MakeLine(1, 2, 3, 4);
  Scaled.WidthOrHeight = 10;
  Scaled.HoleSize = 20;
  Scaled.TextHeight = 30;
  Scaled.StartAngle = 45;
  // Every length doubles, including width, hole size and text height, while the angle must keep
  // its 45.
  Scaled.ScaleObject(2);
  EXPECT_EQ(Scaled.X2, 6);
  EXPECT_EQ(Scaled.WidthOrHeight, 20);
  EXPECT_EQ(Scaled.HoleSize, 40);
  EXPECT_EQ(Scaled.TextHeight, 60);
  EXPECT_EQ(Scaled.StartAngle, 45);

  auto Moved = MakeLine(1, 2, 3, 4);
  // The centre moves along even for a line, which makes no use of it: xc goes from 0 to 100.
  Moved.OffsetObject(100, -50);
  EXPECT_EQ(Moved.X1, 101);
  EXPECT_EQ(Moved.Y2, -46);
  EXPECT_EQ(Moved.xc, 100);
}

TEST(OutlineObjectTest, ApplyPrecisionRoundsThroughTheUsersFormat)
{
  for (char Sep : {'.', ','})
  {
    SCOPED_TRACE(Sep);
    TFormatSettings FS;
    FS.DecimalSeparator = Sep;
    // The two separators must differ, or a number's text could not be read back clearly.
    FS.ThousandSeparator = Sep == ',' ? '.' : ',';
    TFormatSettingsScope Scope(FS);
    auto Line = MakeLine(1.23456, -2.00005, 3, 4);
    Line.TextHeight = 0.123449;
    // The mask is written with a point whatever the user's separator is. At four places 1.23456
    // becomes 1.2346, and the half in -2.00005 goes away from zero, unlike in
    // ApplyRoundingToObject.
    Line.ApplyPrecisionToObject("0.0000");
    EXPECT_DOUBLE_EQ(Line.X1, 1.2346);
    EXPECT_DOUBLE_EQ(Line.Y1, -2.0001);
    EXPECT_DOUBLE_EQ(Line.TextHeight, 0.1234);
  }
}

TEST(OutlineObjectTest, GetInfoDescribesArcsAndHolesInTheUsersFormat)
{
  auto Arc = MakeArc(10, 0, 0, 10, 0, 0, 10, 0, 90);
  Arc.LoopLabel = 2;
  Arc.LayerName = "Mechanical1";
  Arc.WidthOrHeight = 0.5;
  Arc.Comment = "edge";
  TOutlineObject Hole(etHole, 0, 0, 0, 0, 1.5, -2.25, 0.4, 0, 360, false);
  Hole.Plated = true;

  // Lengths show nine decimals and angles two. A hole leaves out its ends and angles, and empty
  // texts still keep their separators, so the field positions hold.
  struct Row
  {
    char Sep;
    std::string ArcText, HoleText;
  } Rows[] = {
      {'.',
       " : 2 | Arc > 10.000000000 , 0.000000000 ; 0.000000000 , 10.000000000 | 0.000000000 , "
       "0.000000000 | 10.000000000 | 0.00 , 90.00 | Mechanical1 ; 0.500000000 | Counter_Cw | edge",
       " : 0 | Hole >  | 1.500000000 , -2.250000000 | 0.400000000 |  ; 0.000000000 ; Plated | "},
      {',',
       " : 2 | Arc > 10,000000000 , 0,000000000 ; 0,000000000 , 10,000000000 | 0,000000000 , "
       "0,000000000 | 10,000000000 | 0,00 , 90,00 | Mechanical1 ; 0,500000000 | Counter_Cw | edge",
       " : 0 | Hole >  | 1,500000000 , -2,250000000 | 0,400000000 |  ; 0,000000000 ; Plated | "},
  };
  for (const auto& r : Rows)
  {
    SCOPED_TRACE(r.Sep);
    TFormatSettings FS;
    FS.DecimalSeparator = r.Sep;
    FS.ThousandSeparator = r.Sep == ',' ? '.' : ',';
    TFormatSettingsScope Scope(FS);
    EXPECT_EQ(Arc.GetInfo(), r.ArcText);
    EXPECT_EQ(Hole.GetInfo(), r.HoleText);
  }
  Arc.IsCW = true;
  // Searches a piece without numbers, because the user's format set in the loop no longer applies
  // here.
  EXPECT_NE(Arc.GetInfo().find(" | Cw | edge"), std::string::npos);
}

TEST(OutlineObjectTest, ElementNamesAndTexts)
{
  // The position is the numeric value of the element type, so inserting or reordering types shifts
  // every name after it. Values 14 and 15 check the fallback.
  const char* Names[] = {"Line",   "Arc",  "Circle",       "Rectangle",       "Square",
                         "Oval",   "Slot", "Circular Pad", "Rectangular Pad", "Octagonal Pad",
                         "Text",   "Hole", "Cylinder",     "Sphere",          "UnKnown",
                         "UnKnown"};
  for (int k = 0; k <= 15; ++k)
  {
    TOutlineObject Obj;
    Obj.Element = static_cast<TElementType>(k);
    EXPECT_EQ(Obj.GetElementName(), Names[k]);
  }

  TOutlineObject Text(etText, 1, 2, 0, 0, 1, 2, 0, 0, 0, false);
  Text.Comment = "R1";
  Text.FontName = "Arial";
  Text.TextWidthFactor = 1.5;
  Text.TextHeightFactor = 2;
  EXPECT_EQ(Text.ShowAll(), "Text 1.000 2.000 0.000 0.000 1.000 2.000 | 0.000 0.000 0.000 |   R1 | "
                            "Arial : 1.5, 2");

  TOutlineObject Hole(etHole, 0, 0, 0, 0, 1, 2, 3, 0, 360, false);
  Hole.IdfHoleType = htIdfMounting;
  // Here numbers have four decimals, and the hole kind and plating come out as words. Plated was
  // never set, hence Non-Plated.
  EXPECT_EQ(Hole.FormattedOutput(),
            " : 0|Hole|0.0000|0.0000|0.0000|0.0000|1.0000|2.0000|3.0000|0.0000|360.0000|0.0000|"
            "0.0000|0.0000|||Mtg|Non-Plated");
}

TEST(OutlineObjectTest, PadExpansionGrowsOnlyItsOwnKind)
{
  auto Pad = TOutlineObject(etRectangularPad, 0, 0, 0, 0, 0, 0, 10, 0, 0, false);
  // Rectangular and oval pads grow by twice the expansion, 10 + 2·1 = 12, whereas the circular pad
  // below grows by it once, to 11.
  Pad.ExpandPadsRectangularPadPad(1);
  EXPECT_EQ(Pad.Rad, 12);
  Pad.ExpandPadsOvalPad(1);
  EXPECT_EQ(Pad.Rad, 12) << "only ovals grow here";
  auto Oval = TOutlineObject(etOval, 0, 0, 0, 0, 0, 0, 10, 0, 0, false);
  Oval.ExpandPadsOvalPad(1);
  EXPECT_EQ(Oval.Rad, 12);
  auto Round = TOutlineObject(etCircularPad, 0, 0, 0, 0, 0, 0, 10, 0, 0, false);
  Round.ExpandPadsCircularCopperPad(1);
  EXPECT_EQ(Round.Rad, 11);
}

TEST(OutlineObjectTest, VedidiArcAnglesSnapToTheAxisAndToAFullCircle)
{
  // The start is 50 above the centre's X axis, about 2.9 degrees, and is pulled to exactly 0.
  auto Snap = MakeArc(1000, 50, 0, 0, 0, 0, 10, 0, 0);
  Snap.CalculateVedidiArcAnglesUsingEndPoints();
  EXPECT_EQ(Snap.StartAngle, 0) << "within 100 of the X axis";

  // The start of 0.005 snaps to 0. The end is then equal to it, and becomes 360 so that the arc is
  // a full circle rather than nothing.
  auto Corr = MakeArc(1, 0, 1, 0, 0, 0, 1, 0.005, 0);
  Corr.CorrectVedidiArcAngles();
  EXPECT_EQ(Corr.StartAngle, 0);
  EXPECT_EQ(Corr.EndAngle, 360);
  auto Corr2 = MakeArc(1, 0, 1, 0, 0, 0, 1, 10, -30);
  Corr2.CorrectVedidiArcAngles();
  EXPECT_EQ(Corr2.EndAngle, 330);
}

TEST(OutlineObjectTest, LineAnglesAreInDegreesFromTheStart)
{
  EXPECT_NEAR(MakeLine(0, 0, 0, 5).CalculateAngleOfLine(), 90, Eps);
  EXPECT_NEAR(MakeLine(0, 0, -1, -1).CalculateAngleOfLineExt(0), 225, Eps);
}

TEST(OutlineObjectTest, CircleCentreAndDataComeFromItsRectangleAndCentre)
{
  auto Box = TOutlineObject(etCircle, 0, 0, 0, 0, 5, 5, 2, 0, 0, false);
  // Clears the centre but keeps the box 3..7 made by the constructor, whose middle is (3 + 7) / 2
  // = 5.
  Box.xc = Box.yc = 0;
  Box.CalculateCircleCentreFromBoundingRect();
  EXPECT_EQ(Box.xc, 5);

  auto Circ = TOutlineObject(etCircle, 0, 0, 0, 0, 1, 1, 1, 0, 360, false);
  Circ.X1 = 99;
  Circ.CalculateCircleData();
  EXPECT_EQ(Circ.X1, 0);
}

TEST(OutlineObjectTest, RectangleVerticesTurnWithItsAngle)
{
  // A quarter turn takes the corner (-1,-2) to (2,-1), and the third vertex is the one opposite,
  // (1,2) to (-2,1).
  auto Rect = TOutlineObject(etRectangle, -1, -2, 1, 2, 0, 0, 0, 90, 0, false);
  double a1, b1, a2, b2, a3, b3, a4, b4;
  Rect.GetRectangleVertices(a1, b1, a2, b2, a3, b3, a4, b4);
  EXPECT_NEAR(a1, 2, Eps);
  EXPECT_NEAR(b1, -1, Eps);
  EXPECT_NEAR(a3, -2, Eps);
  EXPECT_NEAR(b3, 1, Eps);
}

TEST(OutlineObjectTest, NegativeAnglesBecomePositive)
{
  auto Neg = MakeArc(10, 0, 0, -10, 0, 0, 10, -30, -90);
  Neg.MakeAnglesPositive();
  EXPECT_EQ(Neg.StartAngle, 330);
  EXPECT_EQ(Neg.EndAngle, 270);
}

TEST(OutlineObjectTest, PadLineBecomesACircleOfItsWidthOrHeight)
{
  auto ToCircle = MakeLine(0, 0, 0, 0);
  // The larger extent gives the diameter: 10 makes radius 5 with the centre moved 5 along X, and a
  // height of 8 makes radius 4.
  ToCircle.PadsLineToCircle(10, 0);
  EXPECT_EQ(ToCircle.Element, etCircle);
  EXPECT_EQ(ToCircle.xc, 5);
  EXPECT_EQ(ToCircle.Rad, 5);
  auto Vertical = MakeLine(0, 0, 0, 0);
  Vertical.PadsLineToCircle(0, 8);
  EXPECT_EQ(Vertical.Rad, 4);
}

TEST(OutlineObjectTest, ZeroLengthArcBecomesALine)
{
  auto Dot = MakeArc(5, 5, 5, 5, 0, 0, 7, 45, 45);
  // More than a query: when it answers true it has also changed the element's type.
  EXPECT_TRUE(Dot.ZeroLengthArcCheck(0));
  EXPECT_EQ(Dot.Element, etLine);
}

TEST(OutlineObjectTest, HoleFilterAndCoordinateMatchCompareWithinTheTolerance)
{
  auto Hole = TOutlineObject(etHole, 0, 0, 0, 0, 0, 0, 1, 0, 360, false);
  // True as the first argument lets any size through here. Otherwise the size is held against the
  // diameter, 2·1 = 2: 2.5 fails without tolerance, and 2.1 passes with 0.1.
  EXPECT_TRUE(Hole.HoleFilterTest(true, 2.5, 0));
  EXPECT_FALSE(Hole.HoleFilterTest(false, 2.5, 0));
  EXPECT_TRUE(Hole.HoleFilterTest(false, 2.1, 0.1));

  auto A = TOutlineObject(etHole, 0, 0, 0, 0, 10, 10, 1, 0, 360, false);
  auto B = TOutlineObject(etHole, 0, 0, 0, 0, 10.5, 9.5, 1, 0, 360, false);
  // Each axis is compared by itself and the limit is included: the points are about 0.71 apart,
  // yet match at 0.5.
  EXPECT_TRUE(A.CoordsMatch(B, 0.5));
  EXPECT_FALSE(A.CoordsMatch(B, 0.4));
}

TEST(OutlineObjectTest, ParabolaAxisAngleAndSegmentCount)
{
  auto Para = MakeLine(0, 0, 10, 0);
  Para.StartAngle = 0; // axis point (0, 5) about the vertex (0, 0)
  Para.EndAngle = 5;
  EXPECT_NEAR(Para.ParabolaAxisAngle(), 90, Eps);
  // A length of 10 in steps of 3 gives 3 pieces. An oversized step and a step of 0 both give 1, so
  // callers always get at least one piece.
  EXPECT_EQ(Para.ParabolaSegmentCount(3), 3);
  EXPECT_EQ(Para.ParabolaSegmentCount(100), 1);
  EXPECT_EQ(Para.ParabolaSegmentCount(0), 1);
}

TEST(OutlineObjectTest, LoopLabelClearsAndPointsRoundHalfToEven)
{
  auto Label = MakeLine(0, 0, 1, 1);
  Label.LoopLabel = 9;
  Label.SetLoopLabelToZero();
  EXPECT_EQ(Label.LoopLabel, 0);

  // Halves go to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2.
  auto Rounded = MakeLine(0.5, 1.5, 2.5, -0.5);
  Rounded.ApplyRoundingToObject();
  EXPECT_EQ(Rounded.X1, 0);
  EXPECT_EQ(Rounded.Y1, 2);
  EXPECT_EQ(Rounded.X2, 2);
  EXPECT_EQ(Rounded.Y2, 0);
}

TEST(OutlineObjectTest, SwappingALineExchangesItsEndsAndFlipsTheDirection)
{
  auto Swapped = MakeLine(0, 0, 10, 0);
  Swapped.SwapPoints();
  EXPECT_EQ(Swapped.X1, 10);
  EXPECT_TRUE(Swapped.IsCW);
}

TEST(OutlineObjectTest, ArcRadiusFromItsStartAndSolidWorksDirection)
{
  // The radius of 1 is deliberately wrong: the distance from (0,0) to the start (3,4) must replace
  // it with 5.
  auto Arc = MakeArc(3, 4, 0, 5, 0, 0, 1, 0, 0);
  Arc.CalcRadius();
  EXPECT_EQ(Arc.Rad, 5);
  EXPECT_EQ(Arc.SwArcDir(), 1);
  Arc.IsCW = true;
  EXPECT_EQ(Arc.SwArcDir(), -1);
}
} // namespace

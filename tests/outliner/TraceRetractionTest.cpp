// Tests of the trace-end retraction: the rounded end of a 10-mil track in a 20-mil hole, the cases
// that must leave the outline alone, the first track in host order winning an arc end, and vias.
#include "outliner/TraceRetraction.h"

#include "tests/outliner/OutlineCheckFixture.h"

namespace
{

class TraceRetractionTest : public OutlineCheckTest
{
protected:
  static constexpr TCoord X = cBase, Y = cBase;
  const TV7_Layer Layer = TopLayerV7();
  std::shared_ptr<TSimBoard> Temp = Sim.addBoard("TempOutline.PcbDoc");

  /// The outline of a track 100000 wide that ends at (X, Y) from the left: its two lines and the
  /// cap arc of radius 50000 from 270 to aCapEnd degrees. aLowerTilt lifts the lower line's far
  /// end.
  struct TCap
  {
    std::shared_ptr<TSimTrack> Upper, Lower;
    std::shared_ptr<TSimArc> Arc;
  };
  TCap AddCap(double aCapEnd = 90, TCoord aLowerTilt = 0)
  {
    TCap cap;
    cap.Upper = Temp->addTrack(X - 500000, Y + 50000, X, Y + 50000, 10000, Layer);
    cap.Lower = Temp->addTrack(X - 500000, Y - 50000 - aLowerTilt, X, Y - 50000, 10000, Layer);
    cap.Arc = Temp->addArc(X, Y, 50000, 270, aCapEnd, 10000, Layer);
    return cap;
  }
  static std::vector<TCoord> Ends(const std::shared_ptr<TSimTrack>& t)
  {
    return {t->GetState_X1(), t->GetState_Y1(), t->GetState_X2(), t->GetState_Y2()};
  }
};

TEST_F(TraceRetractionTest, RoundedEndBecomesTheHoleArc)
{
  auto cap = AddCap();
  Board->addPad("1", X, Y, 300000, 300000, 200000);
  RetractTracesFromPadHoles(Board, Temp, Layer);
  EXPECT_EQ(cap.Arc->GetState_Radius(), 100000);
  // The ends lie on whole units (86603), so the angles are 150 and 210 to within that rounding.
  EXPECT_NEAR(cap.Arc->GetState_StartAngle(), 150, 1e-3);
  EXPECT_NEAR(cap.Arc->GetState_EndAngle(), 210, 1e-3);
  EXPECT_EQ(cap.Arc->GetState_CenterX(), X);
  EXPECT_EQ(Ends(cap.Upper), (std::vector<TCoord>{X - 500000, Y + 50000, X - 86603, Y + 50000}));
  EXPECT_EQ(Ends(cap.Lower), (std::vector<TCoord>{X - 500000, Y - 50000, X - 86603, Y - 50000}));
  // The start now lies straight above the end.
  EXPECT_NEAR(GetArcChordAngle(cap.Arc), 0, 1e-3);
}

TEST_F(TraceRetractionTest, OutlinesLeftAlone)
{
  const struct
  {
    const char* name;
    double capEnd;
    TCoord lowerTilt;
    TCoord holeSize;
  } cases[] = {
      {"178.9 degree arc", 88.9, 0, 200000},
      {"lower line 1001 off tangent", 90, 1001, 200000},
      {"hole smaller than the rounded end", 90, 0, 80000},
      {"hole of size 0", 90, 0, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto cap = AddCap(c.capEnd, c.lowerTilt);
    const auto upper = Ends(cap.Upper), lower = Ends(cap.Lower);
    RetractTrackEndsAroundHole(Temp, X, Y, c.holeSize / 2, Layer);
    EXPECT_EQ(cap.Arc->GetState_Radius(), 50000);
    EXPECT_EQ(cap.Arc->GetState_StartAngle(), 270);
    EXPECT_EQ(cap.Arc->GetState_EndAngle(), c.capEnd);
    EXPECT_EQ(Ends(cap.Upper), upper);
    EXPECT_EQ(Ends(cap.Lower), lower);
    for (const auto& object : Temp->Objects())
      Temp->RemovePCBObject(std::dynamic_pointer_cast<IPCB_Primitive>(object));
  }
  // 1000 off tangent still counts.
  auto cap = AddCap(90, 1000);
  RetractTrackEndsAroundHole(Temp, X, Y, 100000, Layer);
  EXPECT_EQ(cap.Arc->GetState_Radius(), 100000);
}

TEST_F(TraceRetractionTest, PredicatesAndCodes)
{
  auto cap = AddCap();
  EXPECT_TRUE(IsHalfCircleArc(cap.Arc));
  int code = -1;
  EXPECT_TRUE(TrackMeetsArcTangentially(cap.Arc, cap.Upper, code));
  EXPECT_EQ(code, 3);
  EXPECT_TRUE(TrackMeetsArcTangentially(cap.Arc, cap.Lower, code));
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(TrackMeetsArcEndTangentially(cap.Arc, cap.Lower, code));
  // A track that meets the arc's start with its first point but crosses the arc there.
  auto across = Temp->addTrack(X, Y - 50000, X + 500, Y - 50000 + 500000, 10000, Layer);
  EXPECT_FALSE(TrackMeetsArcStartTangentially(cap.Arc, across, code));
  EXPECT_EQ(code, 0);
  EXPECT_NEAR(GetArcChordAngle(cap.Arc), 180, 1e-9);
}

TEST_F(TraceRetractionTest, FirstTrackInHostOrderWinsAndViasToo)
{
  auto cap = AddCap();
  auto second = Temp->addTrack(X - 300000, Y + 50000, X, Y + 50000, 10000, Layer);
  Board->addVia(X, Y, 300000, 200000);
  RetractTracesFromViaHoles(Board, Temp, Layer);
  EXPECT_EQ(Ends(cap.Upper), (std::vector<TCoord>{X - 500000, Y + 50000, X - 86603, Y + 50000}));
  EXPECT_EQ(Ends(second), (std::vector<TCoord>{X - 300000, Y + 50000, X, Y + 50000}));
  EXPECT_EQ(cap.Arc->GetState_Radius(), 100000);
}

} // namespace

// Tests of the mounting holes a model records: the text read back entry by entry, a hole found by
// its centre to the nearest host unit, and entries that do not read left out.
#include "board3d/RecordedHoles.h"

#include <gtest/gtest.h>

namespace
{

TEST(RecordedHolesTest, HolesAreFoundByTheirCentres)
{
  const auto Holes = TRecordedHoles::FromText(
      "MH1,100,200,300,400;MH9,-10,-20,50,60;bad;MH2,1,2,3;MH3,5,6,x,7;,8,9,3,4;MH4,11,12,0,5");
  ASSERT_FALSE(Holes.IsEmpty());
  const struct
  {
    double X, Y;
    const char* Name;
    TCoord XSize, YSize;
  } Cases[] = {
      {100, 200, "MH1", 300, 400}, {100.4, 199.6, "MH1", 300, 400}, // a centre read back a hair off
      {-10, -20, "MH9", 50, 60},   {100.6, 200, nullptr, 0, 0},
      {1, 2, nullptr, 0, 0},   // three numbers only
      {5, 6, nullptr, 0, 0},   // a size that is no number
      {8, 9, nullptr, 0, 0},   // no name
      {11, 12, nullptr, 0, 0}, // a pad of no size
      {1e12, 0, nullptr, 0, 0}};
  for (const auto& C : Cases)
  {
    const TRecordedHole* Hole = Holes.At(C.X, C.Y);
    if (!C.Name)
    {
      EXPECT_EQ(Hole, nullptr) << C.X << ", " << C.Y;
      continue;
    }
    ASSERT_NE(Hole, nullptr) << C.X << ", " << C.Y;
    EXPECT_EQ(Hole->Name, C.Name);
    EXPECT_EQ(Hole->XSize, C.XSize);
    EXPECT_EQ(Hole->YSize, C.YSize);
  }
  EXPECT_TRUE(TRecordedHoles::FromText("").IsEmpty());
  EXPECT_TRUE(TRecordedHoles::FromText(";;,;").IsEmpty());
}

TEST(RecordedHolesTest, ASlotIsFoundWithItsTurnsAndARoundHoleWithout)
{
  const auto Holes = TRecordedHoles::FromText(
      "MH5,10,20,2000000,1000000,90000000,-30500000;MH1,1,2,300,400;MH6,5,6,7,8,9;MH7,7,8,9,9,x,0");
  const TRecordedHole* Slot = Holes.At(10, 20);
  ASSERT_NE(Slot, nullptr);
  EXPECT_EQ(Slot->Name, "MH5");
  EXPECT_TRUE(Slot->Slot);
  EXPECT_EQ(Slot->XSize, 2000000);
  EXPECT_EQ(Slot->YSize, 1000000);
  EXPECT_DOUBLE_EQ(Slot->Rotation, 90);
  EXPECT_DOUBLE_EQ(Slot->HoleRotation, -30.5);
  const TRecordedHole* Round = Holes.At(1, 2);
  ASSERT_NE(Round, nullptr);
  EXPECT_FALSE(Round->Slot);
  // Six fields, and a turn that is no number, are no entry.
  EXPECT_EQ(Holes.At(5, 6), nullptr);
  EXPECT_EQ(Holes.At(7, 8), nullptr);
}

} // namespace

// Tests of the index of a model's outline lists: each outline takes the first list not taken yet
// that holds its elements within the tolerance, whatever cells the two fall in, and never one
// moved further than the tolerance.
#include "board3d/OutlineListIndex.h"

#include "board3d/ReadBackMatching.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

/// The tolerance of the tests, in host units (0.01 mil).
constexpr double cTol = 100;

/// A square of four lines from (aX, aY), aSide wide.
std::shared_ptr<TBoardOutlineObjectList> Square(double aX, double aY, double aSide = 200000)
{
  auto list = std::make_shared<TBoardOutlineObjectList>();
  list->AddLine(aX, aY, aX + aSide, aY);
  list->AddLine(aX + aSide, aY, aX + aSide, aY + aSide);
  list->AddLine(aX + aSide, aY + aSide, aX, aY + aSide);
  list->AddLine(aX, aY + aSide, aX, aY);
  return list;
}

/// A round hole of radius aRad whose lowest point on each axis is (aX, aY).
std::shared_ptr<TBoardOutlineObjectList> Round(double aX, double aY, double aRad = 50000)
{
  auto list = std::make_shared<TBoardOutlineObjectList>();
  list->AddCircle(aX + aRad, aY + aRad, aRad);
  return list;
}

/// A slot from (aX, aY): two lines closed by two half circles of radius 50000.
std::shared_ptr<TBoardOutlineObjectList> Slot(double aX, double aY)
{
  const double r = 50000, length = 300000;
  auto list = std::make_shared<TBoardOutlineObjectList>();
  list->AddLine(aX + r, aY, aX + r + length, aY);
  list->AddArc(aX + r + length, aY, aX + r + length, aY + 2 * r, aX + r + length, aY + r, r, 270,
               90);
  list->AddLine(aX + r + length, aY + 2 * r, aX + r, aY + 2 * r);
  list->AddArc(aX + r, aY + 2 * r, aX + r, aY, aX + r, aY + r, r, 90, 270);
  return list;
}

TOutlineLists ListsOf(const std::vector<std::shared_ptr<TBoardOutlineObjectList>>& aLists)
{
  TOutlineLists lists;
  for (const auto& list : aLists)
    lists.Add(list);
  return lists;
}

} // namespace

TEST(OutlineListIndexTest, IdenticalOutlinesTakeTheirListsInListOrder)
{
  // Lists 0, 2 and 3 are the same square; list 1 another.
  const auto lists = ListsOf({Square(100000, 100000), Square(700000, 100000),
                              Square(100000, 100000), Square(100000, 100000)});
  TOutlineListIndex index(lists, cTol);
  EXPECT_EQ(index.TakeFirstSame(*Square(100000, 100000)), 0);
  EXPECT_EQ(index.TakeFirstSame(*Square(700000, 100000)), 1);
  EXPECT_EQ(index.TakeFirstSame(*Square(100000, 100000)), 2);
  EXPECT_EQ(index.TakeFirstSame(*Square(100000, 100000)), 3);
  // Every copy is taken: a fourth region of that square and a second of the other find none.
  EXPECT_EQ(index.TakeFirstSame(*Square(100000, 100000)), -1);
  EXPECT_EQ(index.TakeFirstSame(*Square(700000, 100000)), -1);
  for (int i = 0; i < lists.Count(); ++i)
    EXPECT_TRUE(index.Taken(i)) << i;
}

TEST(OutlineListIndexTest, AnOutlineMovedWithinTheToleranceMatchesWhereverItLies)
{
  // Each shape at a run of places 7 units apart over 40 tolerances, so that the moves below take
  // it across whatever cell borders the index has, moved by just under and just over the
  // tolerance along X, along Y and along both, either way.
  struct TShape
  {
    const char* Name;
    std::shared_ptr<TBoardOutlineObjectList> (*Make)(double, double);
  };
  const TShape shapes[] = {{"square", [](double x, double y) { return Square(x, y); }},
                           {"round", [](double x, double y) { return Round(x, y); }},
                           {"slot", Slot}};
  struct TMove
  {
    double Dx;
    double Dy;
    bool Same;
  };
  const TMove moves[] = {
      {cTol - 1, 0, true},     {-(cTol - 1), 0, true},      {0, cTol - 1, true},
      {0, -(cTol - 1), true},  {cTol - 1, cTol - 1, true},  {-(cTol - 1), cTol - 1, true},
      {cTol + 1, 0, false},    {-(cTol + 1), 0, false},     {0, cTol + 1, false},
      {0, -(cTol + 1), false}, {cTol + 1, cTol - 1, false}, {cTol - 1, -(cTol + 1), false}};
  for (const auto& shape : shapes)
    for (double at = -20 * cTol; at < 20 * cTol; at += 7)
      for (const auto& move : moves)
      {
        const double x = 3000000 + at, y = -2000000 - at;
        // The list at its place, then beside it (out of reach) a second one, so that the moved
        // outline has a list it may take wrongly.
        const auto lists = ListsOf({shape.Make(x, y), shape.Make(x + 5 * cTol, y)});
        TOutlineListIndex index(lists, cTol);
        EXPECT_EQ(index.TakeFirstSame(*shape.Make(x + move.Dx, y + move.Dy)), move.Same ? 0 : -1)
            << shape.Name << " at " << at << " moved " << move.Dx << ", " << move.Dy;
      }
}

TEST(OutlineListIndexTest, AnswersAsAWalkOfEveryListInOrder)
{
  // Many lists of a few shapes on a coarse grid, some repeated, some a little off: each outline
  // of another such set takes what a walk of every list in order takes.
  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> grid(0, 5), kind(0, 2), offset(-3, 3);
  const auto make = [&]()
  {
    const double x = grid(random) * 600000 + offset(random) * 40;
    const double y = grid(random) * 600000 + offset(random) * 40;
    switch (kind(random))
    {
    case 0:
      return Square(x, y);
    case 1:
      return Round(x, y);
    default:
      return Slot(x, y);
    }
  };
  std::vector<std::shared_ptr<TBoardOutlineObjectList>> made;
  for (int i = 0; i < 400; ++i)
    made.push_back(make());
  made.push_back(std::make_shared<TBoardOutlineObjectList>());
  const auto lists = ListsOf(made);
  TOutlineListIndex index(lists, cTol);
  std::vector<bool> taken(made.size(), false);
  int matched = 0;
  for (int r = 0; r < 400; ++r)
  {
    const auto outline = r == 399 ? std::make_shared<TBoardOutlineObjectList>() : make();
    int walk = -1;
    for (size_t i = 0; walk < 0 && i < made.size(); ++i)
      if (!taken[i] && SameOutlineElements(*outline, *made[i], cTol))
      {
        taken[i] = true;
        walk = static_cast<int>(i);
      }
    ASSERT_EQ(index.TakeFirstSame(*outline), walk) << r;
    matched += walk >= 0;
  }
  // The sets are alike enough that most outlines find a list, not all.
  EXPECT_GT(matched, 100);
  EXPECT_LT(matched, 400);
}

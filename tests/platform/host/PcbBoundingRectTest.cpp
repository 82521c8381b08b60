// Bounding rectangles of every kind of PCB object, unrotated and turned by 90 degrees.
#include "platform/host/sim/SimPcb.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/host/sim/SimPcbRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace
{

// Checks bounding rectangles against fixed values and against a second calculation. Each table row
// builds one object, whose rectangle is compared before and after a quarter turn about (0, 0). A
// separate case covers an outline made of a single arc. The last test applies seeded random edits
// to a component and, after every step, compares its rectangle with the union of its visible
// children, then looks it up through the board's area search.
struct TRectRow
{
  const char* Name;
  // Builds a new object on each call, because the test turns it in place.
  std::function<std::shared_ptr<TSimPrimitive>()> Make;
  TCoordRect Unrotated;
  // A quarter turn takes (x, y) to (-y, x), so left, bottom, right, top become -top, left,
  // -bottom, right.
  TCoordRect At90;
};

/// A triangle (0, 0), (1000, 0), (1000, 500), as the shapes below use it.
const std::vector<TLocation> cTriangle = {{0, 0}, {1000, 0}, {1000, 500}};
const TCoordRect cTriangleRect{0, 0, 1000, 500};
// From 0, 0, 1000, 500 the turn gives -500, 0, 0, 1000.
const TCoordRect cTriangleRect90{-500, 0, 0, 1000};

// Shared by the polygon, the split plane and the room, which offer the same outline setters
// without needing a common type here.
template <class T>
void SetTriangleOutline(T& aShape)
{
  aShape.SetState_PointCount(3);
  for (int i = 0; i < 3; ++i)
    aShape.SetState_Segments(i, {ePolySegmentLine, cTriangle[i].X, cTriangle[i].Y});
  // The segment after the last point repeats the first one and closes the outline; its index
  // equals the point count.
  aShape.SetState_Segments(3, {ePolySegmentLine, 0, 0});
}

std::vector<TRectRow> Rows()
{
  return {
      {"Track",
       []
       {
         auto t = std::make_shared<TSimTrack>();
         // Half the width, 50, is added around the line from (0, 0) to (1000, 0), also beyond its
         // ends.
         t->X2 = 1000, t->Width = 100;
         return t;
       },
       {-50, -50, 1050, 50},
       {-50, -50, 50, 1050}},
      {"Arc",
       []
       {
         auto a = std::make_shared<TSimArc>();
         // Zero line width leaves the pure quarter circle, so the turned arc fills exactly the
         // next quadrant.
         a->Radius = 1000, a->StartAngle = 0, a->EndAngle = 90, a->LineWidth = 0;
         return a;
       },
       {0, 0, 1000, 1000},
       {-1000, 0, 0, 1000}},
      {"Pad",
       []
       {
         auto p = std::make_shared<TSimPad>();
         // Off-centre and not square on purpose: the turn must move the centre to (0, 1000) and
         // also swap the 200 and 100 sides.
         p->X = 1000, p->TopXSize = 200, p->TopYSize = 100;
         return p;
       },
       {900, -50, 1100, 50},
       {-50, 900, 50, 1100}},
      {"Via",
       []
       {
         auto v = std::make_shared<TSimVia>();
         v->X = 1000, v->Size = 100;
         return v;
       },
       {950, -50, 1050, 50},
       {-50, 950, 50, 1050}},
      {"Text",
       []
       {
         auto t = std::make_shared<TSimText>();
         // Two characters at size 100 measure 200 by 100, so the width is one size per character.
         t->Text = "AB", t->Size = 100;
         return t;
       },
       {0, 0, 200, 100},
       {-100, 0, 0, 200}},
      {"Fill",
       []
       {
         auto f = std::make_shared<TSimFill>();
         f->X2 = 200, f->Y2 = 100;
         return f;
       },
       {0, 0, 200, 100},
       {-100, 0, 0, 200}},
      {"Component",
       []
       {
         auto c = TSimComponent::Create();
         // A visible designator would widen the rectangle; hidden, it leaves the pad to decide it.
         c->NameOn = false;
         auto p = std::make_shared<TSimPad>();
         p->X = 1000, p->TopXSize = 200, p->TopYSize = 100;
         c->AddPCBObject(p);
         return c;
       },
       {900, -50, 1100, 50},
       {-50, 900, 50, 1100}},
      {"Region",
       []
       {
         auto r = std::make_shared<TSimRegion>();
         r->SetMainPoints(cTriangle);
         return r;
       },
       cTriangleRect, cTriangleRect90},
      {"Polygon",
       []
       {
         auto p = std::make_shared<TSimPolygon>();
         SetTriangleOutline(*p);
         return p;
       },
       cTriangleRect, cTriangleRect90},
      {"SplitPlane",
       []
       {
         auto p = std::make_shared<TSimSplitPlane>();
         SetTriangleOutline(*p);
         return p;
       },
       cTriangleRect, cTriangleRect90},
      {"Body",
       []
       {
         auto b = std::make_shared<TSimComponentBody>();
         b->Contour->Points = cTriangle;
         return b;
       },
       cTriangleRect, cTriangleRect90},
      {"Room",
       []
       {
         auto r = std::make_shared<TSimRoomRule>();
         SetTriangleOutline(*r);
         return r;
       },
       cTriangleRect, cTriangleRect90},
      {"ClearanceRule",
       [] { return std::make_shared<TSimClearanceRule>(); },
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
  };
}

// The rectangle is read before the turn as well as after, so a value remembered from the first
// read would be caught. The clearance rule has no shape and must stay at zeros through both.
TEST(PcbBoundingRectTest, EveryKindUnrotatedAndAt90Degrees)
{
  for (const auto& row : Rows())
  {
    SCOPED_TRACE(row.Name);
    auto object = row.Make();
    EXPECT_EQ(object->BoundingRectangle(), row.Unrotated);
    object->RotateAbout(0, 0, 90);
    EXPECT_EQ(object->BoundingRectangle(), row.At90);
  }
}

// The outline's only point is (500, 0), so its points alone would give an empty rectangle. The
// extremes at 90, 180 and 270 degrees have to come from the arc itself.
TEST(PcbBoundingRectTest, ArcOutlineSegmentsCountTheirExtremes)
{
  TSimPolygon polygon;
  polygon.SetState_PointCount(1);
  // A full circle of radius 500 about (0, 0) drawn as one arc segment from its rightmost point.
  polygon.SetState_Segments(0, {ePolySegmentArc, 500, 0, 0, 0, 500, 0, 360});
  EXPECT_EQ(polygon.BoundingRectangle(), (TCoordRect{-500, -500, 500, 500}));
}

} // namespace

namespace
{

/// A component's rectangle worked out from its children as they stand.
TCoordRect UnionOfChildren(TSimComponent& aComponent)
{
  bool any = false;
  // Used only if no child counts: a component with nothing visible shrinks to a point at its own
  // location.
  TCoordRect rect{aComponent.X, aComponent.Y, aComponent.X, aComponent.Y};
  for (const auto& child : aComponent.Children)
  {
    // The two texts are children like the others, but count only while they are switched on.
    if ((child == aComponent.DesignatorText && !aComponent.NameOn) ||
        (child == aComponent.CommentText && !aComponent.CommentOn))
      continue;
    const TCoordRect r = NormalizeRect(child->BoundingRectangle());
    // The first counted child replaces the starting point instead of joining it, so the
    // component's location does not stretch the result.
    rect = any ? TCoordRect{std::min(rect.left, r.left), std::min(rect.bottom, r.bottom),
                            std::max(rect.right, r.right), std::max(rect.top, r.top)}
               : r;
    any = true;
  }
  return rect;
}

TEST(PcbBoundingRectTest, AComponentsRectangleFollowsEveryChangeOfItsChildren)
{
  // Seeded edits of every kind: children added, grown, shrunk, moved and removed, texts hidden
  // and shown, the component moved and turned. After each, the component's rectangle is the union
  // of its children's, and the board's spatial index finds it there.
  auto board = std::make_shared<TSimBoard>("Extent.PcbDoc");
  // Fills the board up to the size named by the index constant, with tracks far from where the
  // edits happen, so the search below has many objects to leave out.
  for (int i = 0; i < TSimBoard::cIndexedBoardSize; ++i)
    board->addTrack(5000000 + i * 1000, 5000000, 5000000 + i * 1000, 5001000, 100);
  auto component = board->addComponent("U1", "SOIC", 100000, 100000);
  // A fixed seed makes a failing step repeatable in the same build.
  std::mt19937 random(1212);
  const auto coord = [&] { return static_cast<TCoord>(random() % 200000); };
  std::vector<std::shared_ptr<TSimTrack>> tracks;
  for (int step = 0; step < 600; ++step)
  {
    const unsigned op = random() % 9;
    // Adding gets two of the nine values so that the component tends to grow. An empty list also
    // forces an add, which keeps the later remainders by tracks.size() from dividing by zero.
    if (op <= 1 || tracks.empty())
    {
      tracks.push_back(board->addTrack(coord(), coord(), coord(), coord(), 500));
      component->AddPCBObject(tracks.back());
    }
    else if (op == 2)
    {
      tracks[random() % tracks.size()]->SetState_X1(coord());
    }
    else if (op == 3)
    {
      tracks[random() % tracks.size()]->SetState_Width(static_cast<TCoord>(random() % 3000));
    }
    else if (op == 4)
    {
      const size_t k = random() % tracks.size();
      // The component and the local list must drop the same track; a later edit would otherwise
      // pick one that is no longer a child.
      component->RemovePCBObject(tracks[k]);
      tracks.erase(tracks.begin() + static_cast<std::ptrdiff_t>(k));
    }
    else if (op == 5)
    {
      component->SetState_NameOn(random() % 2 == 0);
      component->SetState_CommentOn(random() % 2 == 0);
      // The designator moves even while hidden, when the move must not show in the rectangle;
      // switching it on later has to bring in the new place.
      component->DesignatorText->SetState_XLocation(coord());
    }
    else if (op == 6)
    {
      component->SetState_XLocation(coord());
    }
    else if (op == 7)
    {
      // Picks 0, 90, 180 or 270 as an absolute rotation, so the children turn by the difference
      // from the previous value.
      component->SetState_Rotation(static_cast<double>(random() % 4) * 90.0);
    }
    else
    {
      // The shift runs from -1000 to 1000. The cast comes before the subtraction, since the
      // unsigned remainder would wrap below zero.
      tracks[random() % tracks.size()]->MoveBy(static_cast<TCoord>(random() % 2001) - 1000, 0);
    }
    // Worked out afresh from the children, so it cannot share a stale value stored in the
    // component.
    const TCoordRect expected = UnionOfChildren(*component);
    ASSERT_EQ(component->BoundingRectangle(), expected) << "step " << step << ", edit " << op;
    // The search area is the single point at the lower left corner, so touching the edge must
    // count. An index entry left at an old position could miss it.
    const auto found =
        board->ObjectsInArea({expected.left, expected.bottom, expected.left, expected.bottom});
    ASSERT_NE(std::find(found.begin(), found.end(), component), found.end()) << "step " << step;
  }
}

} // namespace

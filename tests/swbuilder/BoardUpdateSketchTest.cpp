// Tests of the replacement of a feature's sketch geometry in place and of the rewrite that rounds a
// sketch's coordinates: the new geometry alone in the sketch, the solid regrown, the sketch left as
// it was when its old segments cannot all be deleted, and direct adding off on every path.
#include "platform/cad/sim/SimSwModel.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwFeatureLookup.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/SketchPartFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace
{

// Fixture for tests that replace sketch geometry on a block built here. Its helpers read the
// simulated sketch and model directly, so a check sees what the sketch really holds and not what
// the link reports.
class BoardUpdateSketchTest : public TSketchPartTest
{
protected:
  /// A 10 x 10 mm block 1 mm thick on the front plane.
  std::shared_ptr<IFeature> Block()
  {
    TSwPartBuilder B(Part);
    B.SketchOn("Front Plane").Rectangle(0, 0, 0.01, 0.01);
    return B.Extrude(0.001);
  }
  // The four lines run anticlockwise from the origin, each starting where the last one ended, so
  // they close into one loop. The unit is the caller's: metres for a direct replacement, host
  // units for the merged lists.
  static TBoardOutlineObjectList Rectangle(double aWidth, double aHeight)
  {
    TBoardOutlineObjectList L;
    L.AddLine(0, 0, aWidth, 0);
    L.AddLine(aWidth, 0, aWidth, aHeight);
    L.AddLine(aWidth, aHeight, 0, aHeight);
    L.AddLine(0, aHeight, 0, 0);
    return L;
  }
  // Null when the profile sketch is missing or is not a simulated one, as the cast then gives
  // null.
  std::shared_ptr<TSimSwSketch> SketchOf(const std::shared_ptr<IFeature>& aFeature) const
  {
    return std::dynamic_pointer_cast<TSimSwSketch>(GetProfileSketch(aFeature));
  }
  // Looks at the end points only, so the bulge of an arc does not count. A sketch without entities
  // gives the starting value, -1.
  static double MaxX(const TSimSwSketch& aSketch)
  {
    double X = -1;
    for (const TSimSwEntity& E : aSketch.Entities)
      X = std::max({X, E.X1, E.X2});
    return X;
  }
  // Both flags are checked, since direct adding sets them in opposite senses: at rest AddToDB is
  // false and DisplayWhenAdded is true.
  bool AddingIsOff() const
  {
    const auto M = std::dynamic_pointer_cast<TSimSwModel>(Part);
    return !M->AddToDB && M->DisplayWhenAdded;
  }
  std::vector<std::string> Errors() const
  {
    std::vector<std::string> Lines;
    for (const auto& Line : *Link->FErrorReportList)
      Lines.push_back(Line);
    return Lines;
  }
};

TEST_F(BoardUpdateSketchTest, TheNewGeometryReplacesTheOldAndTheSolidRegrows)
{
  const auto Feature = Block();
  ASSERT_TRUE(Feature);
  const std::string Name = Feature->Name();
  auto List = Rectangle(0.02, 0.01);
  ASSERT_TRUE(Link->ReplaceFeatureSketchGeometry(Part, Feature, List));

  const auto Sketch = SketchOf(Feature);
  ASSERT_TRUE(Sketch);
  EXPECT_EQ(Sketch->Entities.size(), 4u) << "only the new rectangle";
  // The bounds start inverted so that the first entity replaces both. Only their difference is
  // compared, so the check does not depend on where the sketch lies along x.
  double XLow = 1, XHigh = -1;
  for (const TSimSwEntity& E : Sketch->Entities)
  {
    XLow = std::min({XLow, E.X1, E.X2});
    XHigh = std::max({XHigh, E.X1, E.X2});
  }
  EXPECT_NEAR(XHigh - XLow, 0.02, 1e-12);
  EXPECT_EQ(Feature->Name(), Name);
  EXPECT_EQ(GetProfileSketchFeature(Feature)->Name(), Sketch->GetFeature()->Name())
      << "the sketch stays the feature's own";
  // The cut is at half the 0.001 thickness. The old block would give 0.0001 square metres and the
  // new one gives 0.0002, so a solid that was not rebuilt misses the tolerance by far.
  EXPECT_NEAR(SwProbe::Area(SwProbe::Section(Part, 0.0005, true)), 0.02 * 0.01, 1e-9)
      << "the block regrew";
  EXPECT_TRUE(Errors().empty());
  EXPECT_FALSE(Part->SketchManager()->ActiveSketch()) << "the sketch is closed";
  EXPECT_TRUE(AddingIsOff());

  // A feature without a sketch: nothing replaced.
  EXPECT_FALSE(Link->ReplaceFeatureSketchGeometry(Part, nullptr, List));
}

TEST_F(BoardUpdateSketchTest, ASegmentThatCannotBeSelectedOrAFailedDeletionLeavesTheSketch)
{
  // Call and K are handed to the call log to arm a failure; Error is the fixed part of the report
  // line, which ends with the sketch's name.
  struct TCase
  {
    const char* Call;
    int K;
    const char* Error;
  };
  const TCase Cases[] = {
      {"ISketchSegment.Select4", 2, "Failed to Select Sketch segment for delete : "},
      {"IModelDocExtension.DeleteSelection2", 1, "Failed to delete Sketch Objects for "},
  };
  const auto Feature = Block();
  ASSERT_TRUE(Feature);
  const auto Sketch = SketchOf(Feature);
  const std::string SketchName = Sketch->GetFeature()->Name();
  // Both cases work on the same feature, so the second also relies on the first having left the
  // old rectangle in the sketch.
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Call);
    // Cleared for each case, so that a line reported by the previous one cannot satisfy the search
    // below.
    Link->FErrorReportList->Clear();
    Sw()->CallLog.Arm(Case.Call, Case.K, sfEmpty);
    auto List = Rectangle(0.03, 0.01);
    // The call still returns true when the old segments stay; the failure shows in the error
    // report only.
    EXPECT_TRUE(Link->ReplaceFeatureSketchGeometry(Part, Feature, List));
    Sw()->CallLog.Disarm();
    const auto Lines = Errors();
    EXPECT_NE(std::find(Lines.begin(), Lines.end(), Case.Error + SketchName), Lines.end());
    // The count rules out a partly deleted or doubled sketch, but both rectangles have four lines.
    // The right edge tells them apart: 0.01 for the old one, 0.03 for the new.
    EXPECT_EQ(Sketch->Entities.size(), 4u);
    EXPECT_NEAR(MaxX(*Sketch), 0.01, 1e-12) << "the old rectangle, nothing written";
    EXPECT_FALSE(Part->SketchManager()->ActiveSketch()) << "the sketch is closed";
    EXPECT_TRUE(AddingIsOff());
  }
}

TEST_F(BoardUpdateSketchTest, ASketchAlreadyHoldingTheListIsNotOpenedAndItsDocumentStaysUnmodified)
{
  // A 10 x 10 mm outline with a rounded corner, a hole and a text (metres).
  const auto Outline = []
  {
    TBoardOutlineObjectList L;
    L.AddLine(0, 0, 0.01, 0);
    L.AddLine(0.01, 0, 0.01, 0.008);
    // The rounded corner: a quarter circle of radius 0.002 about (0.008, 0.008), from the end of
    // the right side at (0.01, 0.008) to the start of the top line at (0.008, 0.01).
    L.AddArc(0.01, 0.008, 0.008, 0.01, 0.008, 0.008, 0.002, 0, 90);
    L.AddLine(0.008, 0.01, 0, 0.01);
    L.AddLine(0, 0.01, 0, 0);
    L.AddCircle(0.005, 0.005, 0.001);
    L.AddText(0.002, 0.002, 0, 0.001, "Arial", "R1", false, false, false);
    return L;
  };
  // Returns the first record of the kind by reference, so a case edits the list itself. It throws
  // when there is none, so that a case cannot pass without having changed anything.
  const auto Element = [](TBoardOutlineObjectList& aList, TElementType aKind) -> TOutlineObject&
  {
    for (int i = 0; i < aList.Count(); ++i)
      if (aList.GetRecord(i)->Element == aKind)
        return *aList.GetRecord(i);
    throw std::runtime_error("no such element");
  };
  // Change edits a fresh copy of the outline; Held says whether the result is still the geometry
  // already in the sketch.
  struct TCase
  {
    const char* Name;
    std::function<void(TBoardOutlineObjectList&)> Change;
    bool Held;
  };
  const TCase Cases[] = {
      {"the same list", [](TBoardOutlineObjectList&) {}, true},
      {"its lines drawn the other way round",
       [](TBoardOutlineObjectList& L)
       {
         for (int i = 0; i < L.Count(); ++i)
           if (auto& E = *L.GetRecord(i); E.Element == etLine)
           {
             std::swap(E.X1, E.X2);
             std::swap(E.Y1, E.Y2);
           }
       },
       true},
      {"the arc from its other end, clockwise",
       [&](TBoardOutlineObjectList& L)
       {
         auto& Arc = Element(L, etArc);
         // Swapping the ends and flipping the direction together describe the same curve. Flipping
         // the direction alone gives another arc, which is a case of its own below.
         std::swap(Arc.X1, Arc.X2);
         std::swap(Arc.Y1, Arc.Y2);
         Arc.IsCW = !Arc.IsCW;
       },
       true},
      {"a line's end a micrometre further",
       [&](TBoardOutlineObjectList& L) { Element(L, etLine).X2 += 1e-6; }, false},
      {"the arc turning the other way",
       [&](TBoardOutlineObjectList& L) { Element(L, etArc).IsCW = !Element(L, etArc).IsCW; },
       false},
      {"the hole larger", [&](TBoardOutlineObjectList& L) { Element(L, etCircle).Rad += 1e-5; },
       false},
      {"the text another", [&](TBoardOutlineObjectList& L) { Element(L, etText).Comment = "R2"; },
       false},
      {"the text turned", [&](TBoardOutlineObjectList& L) { Element(L, etText).StartAngle = 90; },
       false},
      {"a line fewer",
       [](TBoardOutlineObjectList& L)
       {
         // Starting at 1 drops the first line and leaves six of the seven records. They are
         // gathered in a second list first, because L is both the source and the target.
         TBoardOutlineObjectList Fewer;
         for (int i = 1; i < L.Count(); ++i)
           Fewer.AddFromRecord(*L.GetRecord(i));
         L.Clear();
         L.AddFromList(Fewer);
       },
       false},
  };
  const auto Feature = Block();
  ASSERT_TRUE(Feature);
  const auto Sketch = SketchOf(Feature);
  const auto Model = std::dynamic_pointer_cast<TSimSwModel>(Part);
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    auto Written = Outline();
    // Each case writes the plain outline first, so it starts from the same geometry whatever the
    // previous case left behind.
    ASSERT_TRUE(Link->ReplaceFeatureSketchGeometry(Part, Feature, Written));
    size_t Texts = 0;
    for (const TSimSwEntity& E : Sketch->Entities)
      Texts += E.Kind() == sekText ? 1 : 0;
    ASSERT_EQ(Texts, 1u) << "the text is in the sketch";
    // Reset after the first write, so that the save flag read below tells of the second call
    // alone.
    Model->Dirty = false;
    // A handle on each entity: one still on its entity after the update is the very entity.
    std::vector<std::shared_ptr<TSimSwSegment>> Before;
    for (size_t I = 0; I < Sketch->Entities.size(); ++I)
      Before.push_back(Sketch->Segment(I));

    auto Again = Outline();
    Case.Change(Again);
    bool Changed = !Case.Held;
    ASSERT_TRUE(Link->ReplaceFeatureSketchGeometry(Part, Feature, Again, &Changed));
    EXPECT_EQ(Changed, !Case.Held);
    EXPECT_EQ(Part->GetSaveFlag(), !Case.Held);
    // A held list leaves the very entities in place; another writes new ones.
    const bool Same =
        Sketch->Entities.size() == Before.size() &&
        std::all_of(Before.begin(), Before.end(), [&](const auto& S) { return Sketch->Holds(*S); });
    EXPECT_EQ(Same, Case.Held);
  }
}

TEST_F(BoardUpdateSketchTest, MergedListsInHostUnitsAreScaledBeforeTheyReplaceTheSketch)
{
  const auto Feature = Block();
  TOutlineLists Lists;
  // Two halves of a 2000 x 400 mil rectangle, in host units.
  auto Left = std::make_shared<TBoardOutlineObjectList>(Rectangle(1000e4, 400e4));
  auto Right = std::make_shared<TBoardOutlineObjectList>(Rectangle(1000e4, 400e4));
  // Shifted by its own width, so the halves meet at x = 1000e4 and together span 2000 mil.
  Right->AddOffsetToList(1000e4, 0);
  Left->Top = Right->Top = false;
  Lists.Add(Left);
  Lists.Add(Right);
  ASSERT_TRUE(Link->ReplaceFeatureSketchFromLists(Part, Feature, Lists));
  const auto Sketch = SketchOf(Feature);
  // Four lines from each half: the edge where they meet stays in the sketch twice, once from each
  // list.
  EXPECT_EQ(Sketch->Entities.size(), 8u);
  // At 2.54e-5 metres per mil, 2000 x 400 mil is 0.0508 x 0.01016 m. Unscaled host units would be
  // wrong by orders of magnitude.
  EXPECT_NEAR(SwProbe::Area(SwProbe::Section(Part, 0.0005, true)), 0.0508 * 0.01016, 1e-9);
}

TEST_F(BoardUpdateSketchTest, RoundingRewritesTheSketchWithFourDecimalsOfAMetre)
{
  TSwPartBuilder B(Part);
  // The first x and the last y have more than four decimals; the other two values are round
  // already and must come back unchanged.
  B.SketchOn("Front Plane").Line(0.0254001, 0, 0.05, 0.01234567);
  const auto Sketch = Part->SketchManager()->ActiveSketch();
  ASSERT_TRUE(Sketch);

  // The copy is rounded; the sketch is not touched.
  const auto Copy = Link->RoundCoordsInSketchElements(Sketch);
  // One line takes seven numbers: the start's x and y are at 1 and 2, the end's at 4 and 5. A
  // second line would make it fourteen.
  ASSERT_EQ(Copy.Lines.size(), 7u);
  EXPECT_DOUBLE_EQ(Copy.Lines[1], 0.0254);
  EXPECT_DOUBLE_EQ(Copy.Lines[5], 0.0123);
  EXPECT_DOUBLE_EQ(Sketch->GetLines2()[1], 0.0254001);

  Link->RoundCoordsInSketchElementsUsingList(Part, Sketch);
  const auto Lines = Sketch->GetLines2();
  ASSERT_EQ(Lines.size(), 7u) << "only the rewritten line";
  EXPECT_EQ(Sketch->GetArcCount(), 0);
  EXPECT_DOUBLE_EQ(Lines[1], 0.0254);
  EXPECT_DOUBLE_EQ(Lines[2], 0);
  EXPECT_DOUBLE_EQ(Lines[4], 0.05);
  EXPECT_DOUBLE_EQ(Lines[5], 0.0123);
  EXPECT_FALSE(Part->SketchManager()->ActiveSketch()) << "the sketch is closed";
  EXPECT_TRUE(AddingIsOff());

  // A deletion that fails: the sketch keeps its line as it was.
  B.SketchOn("Front Plane").Line(0.0254001, 0, 0.05, 0.01234567);
  const auto Second = Part->SketchManager()->ActiveSketch();
  Sw()->CallLog.Arm("IModelDocExtension.DeleteSelection2", 1, sfEmpty);
  Link->RoundCoordsInSketchElementsUsingList(Part, Second);
  // Still one line with its unrounded start: after the failed deletion the rounded line is not
  // added beside the old one.
  ASSERT_EQ(Second->GetLines2().size(), 7u);
  EXPECT_DOUBLE_EQ(Second->GetLines2()[1], 0.0254001);
}

TEST_F(BoardUpdateSketchTest, RoundSketchCoordinatesWithoutASelectionShowsItsBox)
{
  Block();
  // Building the block may leave something selected, and this test needs an empty selection.
  Part->ClearSelection2(true);
  Link->RoundSketchCoordinates();
  const auto Texts = Dialogs.Sim().ShownTexts();
  ASSERT_FALSE(Texts.empty());
  EXPECT_EQ(Texts.back(), "No Features are selected");
  EXPECT_FALSE(Link->Connected()) << "the session is ended";
}

TEST_F(BoardUpdateSketchTest, RoundSketchCoordinatesRewritesTheSelectedSketch)
{
  TSwPartBuilder B(Part);
  B.SketchOn("Front Plane").Line(0.0254001, 0, 0.05, 0.01234567);
  // Closing gives the sketch's feature, which is what gets selected; the sketch itself is fetched
  // back from that feature for the check.
  const auto Sketch = B.CloseSketch();
  ASSERT_TRUE(Sketch);
  Sketch->Select2(false, 0);
  Link->RoundSketchCoordinates();
  const auto Lines = std::dynamic_pointer_cast<TSimSwFeature>(Sketch)->Sketch()->GetLines2();
  ASSERT_EQ(Lines.size(), 7u);
  EXPECT_DOUBLE_EQ(Lines[1], 0.0254);
  EXPECT_DOUBLE_EQ(Lines[5], 0.0123);
}

} // namespace

// Tests of the feature primitives: boss and cut builders, packs of shapes, shapes handed on packed,
// planes, names, colours and tags.
#include "geometry/PackedShape.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/LinkFixture.h"

namespace
{

// Checks how the link turns lists of outline elements into SolidWorks sketches, bosses, cuts,
// revolves and planes, and how it names, colours, tags and reports them. SetUp makes a new part
// with a board of 100 by 50 mm, 1.6 mm thick, kept as Board for later features to be placed on.
// Tests build lists, pass them to Link, then read the result back from the model: sketch segments,
// attributes, colours and feature definitions, besides the report rows. Two tests build the same
// shapes in two ways and demand equal sketches.
class FeaturePrimitivesTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    ASSERT_TRUE(Link->ConnectToSolidWorks());
    // Metres per host unit. Lists said to be in host units are divided by this factor: 1 mm is
    // about 393701 units.
    Link->FSwFactor = 2.54e-9;
    // Makes the Front Plane the base plane, which is the plane the board is sketched on below.
    Link->FOrientationIsFront = true;
    Link->FErrorReportList->Clear();
    Link->FStatusReportList->Clear();
    B = std::make_unique<TSwPartBuilder>(Sw()->INewDocument2(
        Sw()->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100, 100));
    B->SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
    Board = B->Extrude(0.0016, true, false);
    ASSERT_TRUE(Board);
  }
  void TearDown() override
  {
    Link->EndSwSession();
    TLinkTest::TearDown();
  }
  /// Closed squares (four lines each) of side 1 mm in a row, or an open chain of three sides.
  static std::shared_ptr<TBoardOutlineObjectList> Squares(const std::string& aName, int aCount,
                                                          bool aOpen = false)
  {
    auto List = std::make_shared<TBoardOutlineObjectList>();
    List->ListName = aName;
    // A distinct attribute name for each list, because a name already used in the part is refused
    // when a feature is tagged.
    List->AttributeName = aName + "Tag";
    List->ParameterValue = aName;
    List->BodyHeight = 0.0001;
    // Red sits in the low byte, so this is pure red; the boss test reads it back as 1.0 in the
    // first colour value.
    List->Colour = 0x0000FF;
    for (int i = 0; i < aCount; ++i)
    {
      // Rows of 25 at a pitch of 1.5 mm, which leaves 0.5 mm between squares so that none touch.
      // Square 27, for example, starts at x = 3.2 mm, y = 1.7 mm. Even 250 squares end at 37.2 by
      // 14.7 mm, inside the board.
      const double x = 0.0002 + (i % 25) * 0.0015, y = 0.0002 + (i / 25) * 0.0015, s = 0.001;
      List->AddLine(x, y, x + s, y);
      List->AddLine(x + s, y, x + s, y + s);
      List->AddLine(x + s, y + s, x, y + s);
      if (!aOpen)
        List->AddLine(x, y + s, x, y);
    }
    return List;
  }
  // Looks for one whole row anywhere in the list, so other rows, such as elapsed times, do not
  // matter, and neither does the order.
  bool Has(const TStringList& aList, const std::string& aLine) const
  {
    return std::find(aList.begin(), aList.end(), aLine) != aList.end();
  }

  std::unique_ptr<TSwPartBuilder> B;
  std::shared_ptr<IFeature> Board;
};

TEST_F(FeaturePrimitivesTest, BossOnTheTopFaceIsNamedColouredAndTagged)
{
  auto List = Squares("TopPads", 2);
  const auto Boss = Link->CreateShapeFeature(*List, B->Doc, Board, 0.25, false, false);
  ASSERT_TRUE(Boss);
  EXPECT_EQ(Boss->Name(), "TopPads");
  EXPECT_EQ(Boss->Description(), "Boss For TopPads");
  // The sketch under the boss is renamed as well: the list's name with "Sketch" added.
  EXPECT_EQ(GetProfileSketchFeature(Boss)->Name(), "TopPadsSketch");
  EXPECT_EQ(GetEntityAttributeParameterValue(Link->FAttDef, Boss, "SwElementName"), "TopPads");
  EXPECT_EQ(FindEntityAttribute(Link->FAttDef, Boss)->GetName(), "TopPadsTag");
  const auto Colour = Boss->GetMaterialPropertyValues2(1, {});
  // Checked first because the values are then read by index: 0 is red and 7 the transparency,
  // which is the 0.25 passed in.
  ASSERT_EQ(Colour.size(), 9u);
  EXPECT_EQ(Colour[0], 1.0);
  EXPECT_EQ(Colour[7], 0.25);
  EXPECT_TRUE(Has(*Link->FStatusReportList, "Selected Top Face of " + Board->Name()));
  EXPECT_TRUE(Has(*Link->FStatusReportList, "Added Boss for TopPads"));
  // The box's lowest z is 0, the plane the board was sketched on, so the boss stands on that face
  // and does not reach into the board.
  EXPECT_EQ(Boss->GetBox()[2], 0);

  // The same name again: the boss keeps its default name and the failure is reported.
  auto Twin = Squares("TopPads", 1);
  const auto Second = Link->CreateShapeFeature(*Twin, B->Doc, Board, 0, false, false);
  ASSERT_TRUE(Second);
  // rfind with position 0 tests for a prefix; the number SolidWorks adds after it is left open.
  EXPECT_EQ(Second->Name().rfind("Boss-Extrude", 0), 0u);
  EXPECT_TRUE(
      Has(*Link->FErrorReportList, "Failed to rename feature : " + Second->Name() + " | TopPads"));
}

TEST_F(FeaturePrimitivesTest, OpenContourLeavesTheClosedSketchInTheFeatureList)
{
  auto List = Squares("Keepout", 1, true);
  TSwInterfaceList Features;
  Link->CreateFeaturesInChunks(*List, B->Doc, Features, Board, 0, false);
  // The failed extrusion still leaves one entry, the sketch itself, so the caller can see what was
  // not extruded.
  ASSERT_EQ(Features.size(), 1u);
  const auto Sketch = std::dynamic_pointer_cast<IFeature>(Features[0]);
  EXPECT_EQ(Sketch->GetTypeName(), "ProfileFeature");
  EXPECT_EQ(Sketch->Name(), "KeepoutSketch");
  // The sketch must be closed again even on failure, or later sketch calls would land in it.
  EXPECT_FALSE(B->Doc->GetActiveSketch2());
  const auto& Status = *Link->FStatusReportList;
  // The rows tell the steps: SolidWorks finds the sketch unsuitable, the link's own look finds no
  // gaps, it tries all the same, and the extrusion fails.
  EXPECT_TRUE(Has(Status, "SolidWorks reports the sketch for Keepout is unsuitable for extrusion"));
  EXPECT_TRUE(Has(Status, "Reason : The sketch contains an open contour"));
  EXPECT_TRUE(Has(Status, "Shapes in sketch have no gaps - attempting extrusion"));
  EXPECT_TRUE(Has(*Link->FErrorReportList, "Failed to Extrude  Keepout"));
}

TEST_F(FeaturePrimitivesTest, LargeDesignModePacksShapesIntoFeatures)
{
  Link->fLargeDesignMode = true;
  // 250 shapes at 100 for each feature make 100 + 100 + 50, hence three features.
  Link->fShapesPerFeature = 100;
  auto List = Squares("Tracks", 250);
  TSwInterfaceList Features;
  Link->CreateFeaturesInChunks(*List, B->Doc, Features, Board, 0, false);
  ASSERT_EQ(Features.size(), 3u);
  size_t Lines = 0;
  std::vector<std::array<double, 4>> Written;
  for (const auto& Entry : Features)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    EXPECT_EQ(Feature->GetTypeName(), "Boss") << Feature->Name();
    const auto Sketch =
        std::dynamic_pointer_cast<ISketch>(GetProfileSketchFeature(Feature)->GetSpecificFeature2());
    // The lines are gathered from all three sketches; segments of other kinds would be passed over
    // and show up as a wrong count.
    for (const auto& Segment : Sketch->GetSketchSegments())
      if (const auto Line = std::dynamic_pointer_cast<ISketchLine>(Segment))
      {
        ++Lines;
        Written.push_back({Line->GetStartPoint2()->X(), Line->GetStartPoint2()->Y(),
                           Line->GetEndPoint2()->X(), Line->GetEndPoint2()->Y()});
      }
  }
  // 250 squares of four lines.
  EXPECT_EQ(Lines, 1000u);
  // Every line of the list is written as it was: no end point moved, none glued across shapes.
  std::vector<std::array<double, 4>> Original;
  // The list is read after the features are made, so the size check below also requires that it
  // still holds all its elements. This call does not consume them.
  for (int i = 0; i < List->Count(); ++i)
  {
    const auto& E = *List->GetRecord(i);
    Original.push_back({E.X1, E.Y1, E.X2, E.Y2});
  }
  // Both sides are sorted so that the comparison is by content, whatever order the sketches hold
  // the lines in.
  std::sort(Written.begin(), Written.end());
  std::sort(Original.begin(), Original.end());
  ASSERT_EQ(Written.size(), Original.size());
  for (size_t i = 0; i < Written.size(); ++i)
    for (int a = 0; a < 4; ++a)
      EXPECT_NEAR(Written[i][a], Original[i][a], 1e-12) << i;
}

/// A layer's shapes, a list each as the outliner hands them over: squares in a row and a round
/// shape of two half arcs.
TOutlineLists LayerShapes()
{
  TOutlineLists Shapes;
  // Three squares of 4 mm starting at x = 5, 15 and 25 mm. Their 12 lines and the two arcs below
  // make the 14 elements the boss test counts.
  for (int k = 0; k < 3; ++k)
  {
    auto Square = std::make_shared<TBoardOutlineObjectList>();
    const double x = 0.005 + k * 0.01, y = 0.01, s = 0.004;
    Square->AddLine(x, y, x + s, y);
    Square->AddLine(x + s, y, x + s, y + s);
    Square->AddLine(x + s, y + s, x, y + s);
    Square->AddLine(x, y + s, x, y);
    Shapes.Add(Square);
  }
  auto Round = std::make_shared<TBoardOutlineObjectList>();
  // Start, end, centre, radius: this arc runs from x = 42 mm to 38 mm about (40, 20) mm, and the
  // next one runs back, closing the circle.
  Round->Add(
      TOutlineObject::Create(etArc, 0.042, 0.02, 0.038, 0.02, 0.04, 0.02, 0.002, 0, 0, false));
  Round->Add(
      TOutlineObject::Create(etArc, 0.038, 0.02, 0.042, 0.02, 0.04, 0.02, 0.002, 0, 0, false));
  Shapes.Add(Round);
  return Shapes;
}

/// The entities of a boss's sketch, in the order the sketch holds them.
std::vector<SwProbe::TModelSegment> SketchOf(const std::shared_ptr<IFeature>& aBoss)
{
  // A missing boss, sketch feature or sketch ends in an empty vector, so the caller's size check
  // fails instead of a null being followed.
  const auto SketchFeature = aBoss ? GetProfileSketchFeature(aBoss) : nullptr;
  const auto Sketch = SketchFeature
                          ? std::dynamic_pointer_cast<ISketch>(SketchFeature->GetSpecificFeature2())
                          : nullptr;
  return Sketch ? SwProbe::SegmentsInModel(Sketch) : std::vector<SwProbe::TModelSegment>{};
}

TEST_F(FeaturePrimitivesTest, ABossOfShapesIsTheBossOfOneListOfThemAndLetsEachShapeGo)
{
  // Both passes add to the same part, so the two layers need different list names.
  for (const bool Top : {true, false})
  {
    SCOPED_TRACE(Top ? "top" : "bottom");
    TBoardOutlineObjectList Template;
    Template.ListName = Top ? "TopSilk" : "BottomSilk";
    Template.Top = Top;
    Template.BodyHeight = 0.0001;
    Template.Colour = 0x00FFFF;

    // The boss of one list holding every shape's elements, its elements let go of as sketched.
    auto Gathered = LayerShapes();
    TBoardOutlineObjectList All;
    // Moves the elements out of Gathered, which is why the second boss below needs a new set of
    // shapes.
    All.MoveObjectsFromLists(Gathered);
    All.AddListProperties(Template);
    // Both bosses live in one part. With equal names the second would keep its default name, and
    // the name check below would fail.
    All.ListName += "OneList";
    const auto OneList = Link->CreateShapeFeature(All, B->Doc, Board, 0, false, false, true);

    auto Shapes = LayerShapes();
    // Weak pointers watch the lists and elements without keeping them alive; a shared pointer kept
    // here would make the expiry checks below fail.
    std::vector<std::weak_ptr<TBoardOutlineObjectList>> Lists;
    std::vector<std::weak_ptr<TOutlineObject>> Elements;
    for (const auto& Shape : Shapes)
    {
      Lists.push_back(Shape);
      for (const auto& Element : *Shape)
        Elements.push_back(Element);
    }
    TBoardOutlineObjectList Properties;
    Properties.AddListProperties(Template);
    // Drops the progress run of the first boss, so that exactly one is expected afterwards.
    Sim.Log().Clear();
    const auto Boss = Link->CreateShapesFeature(Properties, Shapes, B->Doc, Board, false);

    ASSERT_TRUE(OneList && Boss);
    EXPECT_EQ(Boss->GetTypeName(), "Boss");
    EXPECT_EQ(Boss->Name(), Template.ListName);
    const auto Want = SketchOf(OneList), Got = SketchOf(Boss);
    // Compared with a fixed number as well as with the other sketch, since two empty sketches
    // would also be equal.
    ASSERT_EQ(Got.size(), 14u);
    ASSERT_EQ(Got.size(), Want.size());
    for (size_t i = 0; i < Got.size(); ++i)
    {
      EXPECT_EQ(Got[i].Type, Want[i].Type) << i;
      // Points are compared without a tolerance: both ways must put exactly the same numbers into
      // the sketch.
      EXPECT_EQ(Got[i].Start, Want[i].Start) << i;
      EXPECT_EQ(Got[i].End, Want[i].End) << i;
      EXPECT_EQ(Got[i].Centre, Want[i].Centre) << i;
      EXPECT_EQ(Got[i].Direction, Want[i].Direction) << i;
    }
    // One progress run over every shape's elements, named as the one list's.
    const auto Runs = Sim.Log().OfKind("progress-start");
    // One run from 1 to 14 shows that progress is counted over all the shapes and not started
    // again for each list.
    ASSERT_EQ(Runs.size(), 1u);
    EXPECT_EQ(Runs[0].Fields, (std::vector<std::string>{
                                  "1", "14", "Placing sketch elements : " + Template.ListName}));
    // Nothing of the shapes is held once they are in the sketch.
    EXPECT_TRUE(Shapes.IsEmpty());
    // Shapes being empty is not enough: an owner elsewhere would still keep a list or its elements
    // in memory.
    for (const auto& List : Lists)
      EXPECT_TRUE(List.expired());
    for (const auto& Element : Elements)
      EXPECT_TRUE(Element.expired());
  }
}

/// A layer's shapes in host units as the outliner hands them to a boss: squares of side 1 mm in a
/// row, one with an edge too short to keep, and an open chain of three sides; packed when asked.
TOutlineLists HostUnitShapes(bool aPacked)
{
  // One millimetre in host units, about 393701.
  constexpr double cMm = 1e-3 / 2.54e-9;
  TOutlineLists Shapes;
  TShapePacker Packer;
  // The shapes have 4, 5, 4 and 3 lines. Without the short edge of the second, that leaves 12
  // lines in closed squares and 3 in the open chain.
  for (int k = 0; k < 4; ++k)
  {
    auto Shape = std::make_shared<TBoardOutlineObjectList>();
    const double x = (2 + 2 * k) * cMm, y = 10 * cMm, s = cMm;
    Shape->AddLine(x, y, x + s, y);
    // An edge of 0.0001 mm, about 39 host units. The next line starts where it ends, so the
    // contour is still continuous as given.
    if (k == 1)
      Shape->AddLine(x + s, y, x + s, y + 0.0001 * cMm);
    Shape->AddLine(x + s, y + (k == 1 ? 0.0001 * cMm : 0), x + s, y + s);
    Shape->AddLine(x + s, y + s, x, y + s);
    if (k != 3)
      Shape->AddLine(x, y + s, x, y);
    Shapes.Add(aPacked ? Packer.Pack(Shape) : Shape);
  }
  // Only the first shape carries the name, height and colour, and they are set after packing, on
  // the list that is handed over. The rows about the whole feature therefore say "TopSilkText".
  auto& First = *Shapes.First();
  First.ListName = "TopSilkText";
  First.AttributeName = "TopSilkTextTag";
  First.BodyHeight = 0.0001 / 2.54e-9;
  First.Colour = 0x00FFFF;
  return Shapes;
}

TEST_F(FeaturePrimitivesTest, ABossOfPackedShapesIsTheBossOfTheShapesAsTheyWere)
{
  // The same shapes, as they are and packed, each made a boss of in a part of its own.
  struct TRun
  {
    std::vector<SwProbe::TModelSegment> Boss, Gaps;
    std::vector<std::string> Errors, Status, Progress;
  };
  // Builds the shapes in a new part and collects everything the two runs are compared on. Separate
  // parts let both runs use the same names without a clash.
  const auto Build = [&](bool aPacked)
  {
    TSwPartBuilder Part(Sw()->INewDocument2(
        Sw()->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100, 100));
    Part.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
    const auto Base = Part.Extrude(0.0016, true, false);
    // Emptied after the board is made, so that the run records only what the copper features
    // write.
    Link->FErrorReportList->Clear();
    Link->FStatusReportList->Clear();
    Sim.Log().Clear();
    auto Shapes = HostUnitShapes(aPacked);
    // Shows that the packed run really starts from packed shapes; otherwise the test would compare
    // the plain way with itself.
    if (aPacked)
      EXPECT_EQ(Shapes.Items(2)->Count(), 0) << "packed: no element held";
    TSwInterfaceList Made;
    Link->CreateCopperFeatures(Shapes, Part.Doc, Made, Base, 0, 0, 0);
    TRun Run;
    // Takes a boss or a bare sketch. A feature with no profile sketch under it, as the gaps entry,
    // is read as the sketch itself.
    const auto Sketch = [](const std::shared_ptr<IFeature>& aFeature)
    {
      const auto Profile = GetProfileSketchFeature(aFeature);
      const auto Of =
          std::dynamic_pointer_cast<ISketch>((Profile ? Profile : aFeature)->GetSpecificFeature2());
      return Of ? SwProbe::SegmentsInModel(Of) : std::vector<SwProbe::TModelSegment>{};
    };
    // Not fatal, because the lambda returns a value; the check below then guards the two indexed
    // reads.
    EXPECT_EQ(Made.size(), 2u);
    if (Made.size() == 2)
    {
      Run.Boss = Sketch(std::dynamic_pointer_cast<IFeature>(Made[0]));
      Run.Gaps = Sketch(std::dynamic_pointer_cast<IFeature>(Made[1]));
    }
    for (const auto& Row : *Link->FErrorReportList)
      Run.Errors.push_back(Row);
    // Elapsed times differ from run to run and would make equal runs look different.
    for (const auto& Row : *Link->FStatusReportList)
      if (Row.rfind("Elapsed Time", 0) != 0)
        Run.Status.push_back(Row);
    for (const auto& Entry : Sim.Log().OfKind("progress-start"))
      for (const auto& Field : Entry.Fields)
        Run.Progress.push_back(Field);
    return Run;
  };
  // The packed run comes second, so the link's report lists hold its rows when they are read at
  // the end.
  const TRun Plain = Build(false), Packed = Build(true);

  // Three closed squares of four lines; the short edge is gone and the open chain is kept apart in
  // the second entry.
  ASSERT_EQ(Plain.Boss.size(), 12u);
  ASSERT_EQ(Plain.Gaps.size(), 3u);
  for (const auto* Want : {&Plain.Boss, &Plain.Gaps})
  {
    // The address tells which of the two plain sketches is in hand, and so which packed one
    // belongs to it.
    const auto& Got = Want == &Plain.Boss ? Packed.Boss : Packed.Gaps;
    ASSERT_EQ(Got.size(), Want->size());
    for (size_t i = 0; i < Got.size(); ++i)
    {
      EXPECT_EQ(Got[i].Type, (*Want)[i].Type) << i;
      // No tolerance here: packing and unpacking must not change a coordinate even in its last
      // digit.
      EXPECT_EQ(Got[i].Start, (*Want)[i].Start) << i;
      EXPECT_EQ(Got[i].End, (*Want)[i].End) << i;
    }
  }
  EXPECT_EQ(Packed.Errors, Plain.Errors);
  EXPECT_EQ(Packed.Status, Plain.Status);
  EXPECT_EQ(Packed.Progress, Plain.Progress);
  // The equal rows above could both be empty, so these two are asked for by name. The second has a
  // blank where a name would stand, because the shape with the short edge has none.
  EXPECT_TRUE(Has(*Link->FErrorReportList, "Gap Error : TopSilkText"));
  EXPECT_TRUE(Has(*Link->FStatusReportList, "Deleted zero length elements for :  > 1"));
}

TEST_F(FeaturePrimitivesTest, AMountingHoleCutIsTimedAsMountingHoles)
{
  auto Holes = std::make_shared<TBoardOutlineObjectList>();
  Holes->ListName = "PlatedMountingHoles";
  Holes->AttributeName = "Board_SwPthMhCutAttribute";
  Holes->ParameterValue = "PlatedMountingHoles";
  // A hole of 1.5 mm radius, well inside the board.
  Holes->AddCircle(0.05, 0.02, 0.0015);
  TSwInterfaceList Features;
  Link->CreateHoleCut(B->Doc, Board, *Holes, true, Features);
  ASSERT_EQ(Features.size(), 1u);
  const auto& Rows = *Link->FStatusReportList;
  // Only the start of the row is compared, because a measured time follows it.
  EXPECT_TRUE(std::any_of(
      Rows.begin(), Rows.end(),
      [](const std::string& L)
      { return L.rfind("Elapsed Time for Mounting Holes : PlatedMountingHoles :", 0) == 0; }));
  EXPECT_FALSE(std::any_of(Rows.begin(), Rows.end(),
                           [](const std::string& L)
                           { return L.rfind("Elapsed Time for Via Holes", 0) == 0; }));
}

TEST_F(FeaturePrimitivesTest, HoleCutsGoBothWaysOnlyWhereABossIsStacked)
{
  auto Holes = std::make_shared<TBoardOutlineObjectList>();
  Holes->ListName = "PlatedHoles";
  Holes->AttributeName = "Board_SwPthPinHoleCutAttribute";
  Holes->ParameterValue = "PlatedHoles";
  Holes->AddCircle(0.05, 0.02, 0.0005);
  TSwInterfaceList Features;
  Link->CreateHoleCut(B->Doc, Board, *Holes, true, Features);
  ASSERT_EQ(Features.size(), 1u);
  auto Cut = std::dynamic_pointer_cast<IFeature>(Features[0]);
  EXPECT_EQ(Cut->GetTypeName(), "Cut");
  EXPECT_EQ(Cut->Name(), "PlatedHoles");
  // With the bare board there is nothing above the sketch plane to cut through, so one direction
  // is enough.
  EXPECT_FALSE(
      std::dynamic_pointer_cast<IExtrudeFeatureData2>(Cut->GetDefinition())->GetBothDirections());
  EXPECT_TRUE(std::any_of(Link->FStatusReportList->begin(), Link->FStatusReportList->end(),
                          [](const std::string& L) {
                            return L.rfind("Elapsed Time for Via Holes : PlatedHoles :", 0) == 0;
                          }));

  // Puts a boss on the top face. A cut in one direction would leave the pads above the hole uncut,
  // so the next cut must go both ways.
  auto Pads = Squares("TopPads", 1);
  ASSERT_TRUE(Link->CreateShapeFeature(*Pads, B->Doc, Board, 0, false, false));
  // The same list serves again under a new name and attribute, since the first cut already uses
  // the old ones. Its circle must have survived the first cut.
  Holes->ListName = "NonPlatedHoles";
  Holes->AttributeName = "Board_SwNpthPinHoleCutAttribute";
  Link->CreateHoleCut(B->Doc, Board, *Holes, false, Features);
  // Cuts are appended to the caller's list, and the earlier entry stays first.
  ASSERT_EQ(Features.size(), 2u);
  Cut = std::dynamic_pointer_cast<IFeature>(Features[1]);
  EXPECT_TRUE(
      std::dynamic_pointer_cast<IExtrudeFeatureData2>(Cut->GetDefinition())->GetBothDirections());

  // A list without elements adds no feature at all, so the count stays at 2.
  TBoardOutlineObjectList Empty;
  Link->CreateHoleCut(B->Doc, Board, Empty, false, Features);
  EXPECT_EQ(Features.size(), 2u);
}

TEST_F(FeaturePrimitivesTest, BasePlanesAndBodyPlaneIds)
{
  EXPECT_EQ(Link->GetBasePlane(B->Doc)->Name(), "Front Plane");
  EXPECT_EQ(Link->GetRefPlaneForBodyPlaneId(B->Doc, "xz")->Name(), "Top Plane");
  EXPECT_EQ(Link->GetRefPlaneForBodyPlaneId(B->Doc, "yz")->Name(), "Right Plane");
  // Plane ids are matched with their letter case: "XY" finds nothing, although "xy" is known.
  EXPECT_FALSE(Link->GetRefPlaneForBodyPlaneId(B->Doc, "XY"));
  // With the other orientation the base plane and "xy" both become the Top Plane.
  Link->FOrientationIsFront = false;
  EXPECT_EQ(Link->GetBasePlane(B->Doc)->Name(), "Top Plane");
  EXPECT_EQ(Link->GetRefPlaneForBodyPlaneId(B->Doc, "xy")->Name(), "Top Plane");
  // The plane's interface comes back empty. This is reported, yet the call still returns true.
  Sw()->CallLog.Arm("IFeature.GetSpecificFeature2", 1, sfEmpty);
  EXPECT_TRUE(Link->SelectBasePlane(B->Doc));
  EXPECT_EQ(Link->FErrorReportList->Last(),
            "Failed to get base plane feature | IRefPLane interface not returned");

  // A start offset of exactly 0 starts at the sketch plane; any other at the offset.
  Link->FOrientationIsFront = true;
  // Drawn from x = 200 mm, clear of the board, which ends at 100 mm.
  B->SketchOn("Front Plane").Rectangle(0.2, 0, 0.21, 0.01);
  // The 0.0005 is the start offset: the body begins 0.5 mm from the sketch plane, hence
  // swStartOffset below.
  auto Raised = Link->CreateExtrusion(B->Doc, true, 0.001, 0, 0.0005, false, false);
  ASSERT_TRUE(Raised);
  EXPECT_EQ(
      std::dynamic_pointer_cast<IExtrudeFeatureData2>(Raised->GetDefinition())->GetStartCondition(),
      swStartOffset);
  EXPECT_TRUE(Link->NameAndTagFeature(B->Doc, Raised, "Raised", "SwRaisedTag"));
  EXPECT_EQ(Raised->Description(), "Feature for Raised");
  // The tag already belongs to Raised, so tagging a second feature with it must fail and name the
  // tag in the report.
  EXPECT_FALSE(Link->NameAndTagFeature(B->Doc, Board, "Other", "SwRaisedTag"));
  EXPECT_EQ(Link->FErrorReportList->Last(),
            "Problem adding Attribute for Other, Attribute name is used in the Feature manager: "
            "SwRaisedTag (may not be unique)");
}

TEST_F(FeaturePrimitivesTest, RevolveAboutTheSketchAxisAndAutoPartColour)
{
  // Three sides of a profile closed by its axis.
  B->SketchOn("Front Plane")
      .Line(0.29, 0, 0.3, 0)
      .Line(0.3, 0, 0.3, 0.01)
      .Line(0.3, 0.01, 0.29, 0.01);
  const auto Axis = B->Sketches->CreateLine(0.29, 0.01, 0, 0.29, 0, 0);
  ASSERT_TRUE(Axis);
  // As construction geometry the line serves as the axis of the revolve and is no longer an edge
  // of the profile.
  Axis->SetConstructionGeometry(true);
  const auto Turned = Link->CreateRevolve(B->Doc);
  ASSERT_TRUE(Turned);
  EXPECT_EQ(Turned->GetTypeName(), "Revolution");
  Link->SetAutoPartFeatureColour(B->Doc, Turned, 0x00FF00);
  const auto Colour = Turned->GetMaterialPropertyValues2(1, {});
  ASSERT_EQ(Colour.size(), 9u);
  // 0x00FF00 sets only the middle byte, which is green, at index 1. The transparency at index 7 is
  // 0, so the feature is opaque.
  EXPECT_EQ(Colour[1], 1.0);
  EXPECT_EQ(Colour[7], 0.0);
  // The exception is caught inside CreateRevolve: the caller gets null and the reason goes to the
  // error list.
  Sw()->CallLog.Arm("IFeatureManager.FeatureRevolve2", 1, sfException);
  B->SketchOn("Front Plane").Circle(0.4, 0.02, 0.001);
  EXPECT_FALSE(Link->CreateRevolve(B->Doc));
  EXPECT_EQ(Link->FErrorReportList->Last(),
            "Problem creating Extrusion | IFeatureManager.FeatureRevolve2 failed");
}

TEST_F(FeaturePrimitivesTest, BossesOnTheirOffsetPlanes)
{
  std::string Message;
  // The link finds the board by this tag. Without it no boss is made, as the last part of this
  // test shows.
  ASSERT_TRUE(TagBoardOutlineExtrusion(Link->FAttDef, B->Doc, Board, Message));
  Link->FBoardThickness = 0.0016;
  std::shared_ptr<IFeature> HolePlane;
  // CreatePlaneAtOffset3 measures from the selected plane, so the Front Plane must be selected
  // first.
  ASSERT_TRUE(B->Feature("Front Plane")->Select2(false, 0));
  HolePlane = B->Doc->CreatePlaneAtOffset3(0.0008, true, true);
  ASSERT_TRUE(HolePlane->SetName("HolePlane"));

  // Offset equal to the board thickness: the bottom plane, made once and moved after HolePlane.
  auto Bottom = Squares("BottomPads", 1);
  // In host units, as the list comes from the PCB (its offset too).
  Bottom->offset = 0.0016 + 5e-7;
  // Turns metres into host units. The offset stands for 1.6005 mm against a board of 1.6 mm, and
  // it must still count as equal, so the comparison needs a tolerance.
  Bottom->ApplyFactor(1 / 2.54e-9);
  const auto Boss = Link->CreateBossFromOutlines(*Bottom, B->Doc);
  ASSERT_TRUE(Boss);
  EXPECT_EQ(Boss->GetTypeName(), "Boss");
  EXPECT_EQ(Boss->Description(), "Boss for BottomPads");
  // On this path the attribute is named after the list with "Boss" added; the list's own
  // AttributeName, "BottomPadsTag", is not used.
  EXPECT_EQ(FindEntityAttribute(Link->FAttDef, Boss)->GetName(), "BottomPadsBoss");
  EXPECT_EQ(GetEntityAttributeParameterValue(Link->FAttDef, Boss, "SwElementName"), "BottomPads");
  const auto Plane = FindFeatureByName(B->Doc, "BottomPlane");
  ASSERT_TRUE(Plane);
  EXPECT_EQ(Plane->Description(), "Reference Plane for the Bottom Face of the PCB");
  EXPECT_TRUE(Has(*Link->FStatusReportList, " Moved BottomPlane in Feature Tree to HolePlane"));
  // Checks the order in the model itself: BottomPlane comes directly after HolePlane in the tree.
  EXPECT_EQ(HolePlane->GetNextFeature(), Plane);
  EXPECT_TRUE(Has(*Link->FStatusReportList,
                  "Placing elements for BottomPads - Lines : 4, Arcs : 0, Circles : 0, "
                  "Rectangles : 0"));

  // Another offset: a plane named after the list.
  auto Inner = Squares("Mid1", 1);
  // 0.4 mm lies inside the board, so this boss gets a plane of its own and a differently worded
  // row.
  Inner->offset = 0.0004;
  Inner->ApplyFactor(1 / 2.54e-9);
  ASSERT_TRUE(Link->CreateBossFromOutlines(*Inner, B->Doc));
  const auto MidPlane = FindFeatureByName(B->Doc, "Mid1Plane");
  ASSERT_TRUE(MidPlane);
  EXPECT_EQ(MidPlane->Description(), "Reference Plane for Mid1");
  EXPECT_TRUE(Has(*Link->FStatusReportList,
                  "Placing Multi-Layer Outline Objects for Mid1 - Lines : 4, Arcs : 0, "
                  "Circles : 0, Rectangles : 0"));

  // Without a board outline extrusion nothing is made.
  TSwPartBuilder Other(
      Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100, 100));
  // The list is a good one, so only the missing board tag in this new part can stop the boss.
  auto Lost = Squares("TopPads", 1);
  EXPECT_FALSE(Link->CreateBossFromOutlines(*Lost, Other.Doc));
  EXPECT_TRUE(Has(*Link->FErrorReportList,
                  "Could not find Board Outline Feature, failed to create : TopPads"));
}

} // namespace

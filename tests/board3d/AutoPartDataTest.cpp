// Automatic-part data: the outline from the footprint in the component's frame, body outlines and
// their merging, STEP data through the temporary file, the switches, the default outline, and the
// example boards.
#include "pcbaccess/ComponentOutlines.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/host/sim/SimPcbLibrary.h"
#include "platform/win/Environment.h"
#include "tests/board3d/PlacementFixture.h"
#include "tests/support/BoardText.h"
#include "tests/support/StackupBoards.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Checks the data gathered for a component that has no part file of its own: its outline, its body
// outlines and its STEP text. A test draws components on a simulated board, sets registry switches
// where it needs them, and then calls Request for a data object. Some tests ask that object or the
// static body functions about a single component, while others run PrepareGlobalPlacementList and
// read the resulting placement records in the order the components were added. Switches are set
// before Request throughout. Expected coordinates are mostly relative to the component, so they
// match the numbers used for drawing.
const TV7_Layer cTopOverlay = V6LayerToV7Layer(eV6_TopOverlay);
const TV7_Layer cBottomOverlay = V6LayerToV7Layer(eV6_BottomOverlay);

// The helpers take positions relative to a component's location and hand the board absolute ones.
// Coordinates run at 10000 units to the mil, so a half side of 300000 is 30 mil.
class AutoPartTest : public PlacementTest
{
protected:
  void SetUp() override
  {
    PlacementTest::SetUp();
    Board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  }
  /// A closed rectangle of tracks (or, with aGap, three of its sides) from (x1, y1) to (x2, y2),
  /// relative to the component's location, made the component's.
  void Rectangle(const std::shared_ptr<TSimComponent>& aComp, TV7_Layer aLayer, TCoord x1,
                 TCoord y1, TCoord x2, TCoord y2, bool aGap = false)
  {
    // Corner i is joined to corner (i + 1) % 4, so the sides run bottom, right, top, left. With
    // aGap the loop stops after three, which leaves the left side open and the shape unclosed.
    const TCoord x = aComp->X, y = aComp->Y;
    const TCoord xs[] = {x1, x2, x2, x1}, ys[] = {y1, y1, y2, y2};
    for (int i = 0; i < (aGap ? 3 : 4); ++i)
      aComp->AddPCBObject(Board->addTrack(x + xs[i], y + ys[i], x + xs[(i + 1) % 4],
                                          y + ys[(i + 1) % 4], 1000, aLayer));
  }
  /// A body of the component: a square of side 2 aHalf about (aX, aY) relative to its location.
  std::shared_ptr<TSimComponentBody> Body(const std::shared_ptr<TSimComponent>& aComp,
                                          int aModelType, TCoord aHalf, TCoord aHeight,
                                          TCoord aX = 0, TCoord aY = 0)
  {
    // The points are absolute and unrotated: a component that is already turned still gets a
    // square parallel to the board's axes.
    const TCoord x = aComp->X + aX, y = aComp->Y + aY;
    auto body = addBody(*Board,
                        {{x - aHalf, y - aHalf},
                         {x + aHalf, y - aHalf},
                         {x + aHalf, y + aHalf},
                         {x - aHalf, y + aHalf}},
                        aModelType, "", aComp);
    // The height is set after the body is made; a test that needs a standoff, a name or a model
    // pose sets it on the returned body.
    body->OverallHeight = aHeight;
    return body;
  }
  // The extent has to follow arcs and not just end points: the half disc used further down has
  // both arc ends at y 0 and reaches 200000 only at its crown.
  static void Extent(const TBoardOutlineObjectList& aList, double& xl, double& yl, double& xh,
                     double& yh)
  {
    aList.GetTrueExtent(xl, yl, xh, yh);
  }

  std::shared_ptr<TSimBoard> Board;
};

TEST_F(AutoPartTest, OutlineSources)
{
  // U1: closed outlines on the outline layer (mechanical 10) and on the overlay; U2: a gap on the
  // outline layer; U3: nothing closed, so its footprint's rectangle.
  auto u1 = Board->addComponent("U1", "A", 1000000, 2000000);
  // The two rectangles differ in size, so the half side found in the result, 300000 or 200000,
  // tells which layer the outline was taken from.
  Rectangle(u1, MechanicalLayerV7(10), -300000, -300000, 300000, 300000);
  Rectangle(u1, cTopOverlay, -200000, -200000, 200000, 200000);
  auto u2 = Board->addComponent("U2", "B", 3000000, 2000000);
  Rectangle(u2, MechanicalLayerV7(10), -300000, -300000, 300000, 300000, true);
  Rectangle(u2, cTopOverlay, -200000, -200000, 200000, 200000);
  auto u3 = Board->addComponent("U3", "C", 5000000, 2000000);
  // The gap makes the overlay unusable as a closed outline, and nothing is drawn on the outline
  // layer, so both drawn sources fail for U3.
  Rectangle(u3, cTopOverlay, -200000, -200000, 200000, 200000, true);
  u3->AddPCBObject(Board->addPad("1", 5000000 + 100000, 2000000, 100000, 100000, 0, TopLayerV7()));

  // Half is the half side of the rectangle expected to win. The value -1 is a marker for the last
  // case, where the expected extent is computed by GetComponentOutline instead of being written
  // down.
  struct TCase
  {
    const char* Name;
    std::shared_ptr<TSimComponent> Comp;
    bool DoCompOutlines;
    double Half;
  } cases[] = {{"outline layer", u1, true, 300000},
               {"\"DoCompOutlines\" off ignores the outline layer", u1, false, 200000},
               {"a gap on the outline layer: the overlay", u2, true, 200000},
               {"neither closed: the rectangle", u3, true, -1}};
  // The switch is written on every pass, because the second case turns it off and the cases after
  // it need it on again.
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    GlobalReg->SetBooleanInRegistry("DoCompOutlines", c.DoCompOutlines);
    auto data = Request();
    TBoardOutlineObjectList list;
    data->GetPartOutlineFromVedidiComponent(c.Comp, list);
    double xl = 0, yl = 0, xh = 0, yh = 0;
    Extent(list, xl, yl, xh, yh);
    if (c.Half > 0)
    {
      EXPECT_EQ(list.Count(), 4);
      EXPECT_NEAR(xl, -c.Half, 1);
      EXPECT_NEAR(yh, c.Half, 1);
    }
    else
    {
      // The fallback is compared with the function that makes the footprint's rectangle, so this
      // case checks which source is chosen and not the rectangle's own numbers.
      TBoardOutlineObjectList rectangle;
      GetComponentOutline(c.Comp, rectangle);
      double rxl = 0, ryl = 0, rxh = 0, ryh = 0;
      Extent(rectangle, rxl, ryl, rxh, ryh);
      EXPECT_EQ(list.Count(), 4);
      EXPECT_EQ(xl, rxl);
      EXPECT_EQ(xh, rxh);
    }
  }
}

TEST_F(AutoPartTest, ASmallClosedMarkOnTheOverlayIsNoBody)
{
  // R1's only closed overlay shape is a small legend mark beside its pads; R2's overlay shape
  // encloses its pads. Both turned, so the test runs in the component's frame.
  auto r1 = Board->addComponent("R1", "R0603", 1000000, 2000000);
  auto r2 = Board->addComponent("R2", "R0603", 3000000, 2000000);
  for (const auto& comp : {r1, r2})
  {
    // Pad sizes are full widths: 200000 wide about -300000 covers -400000 to -200000, and 300000
    // high covers -150000 to 150000.
    comp->AddPCBObject(
        Board->addPad("1", comp->X - 300000, comp->Y, 200000, 300000, 0, TopLayerV7()));
    comp->AddPCBObject(
        Board->addPad("2", comp->X + 300000, comp->Y, 200000, 300000, 0, TopLayerV7()));
  }
  Rectangle(r1, cTopOverlay, 450000, 250000, 480000, 400000); // 3 x 15 mil sliver
  Rectangle(r2, cTopOverlay, -450000, -250000, 450000, 250000);
  // RotateAbout turns the pads and tracks with the component. The expected values below are still
  // those of the unturned drawing, which shows that the quarter turn is taken off again.
  for (const auto& comp : {r1, r2})
    comp->RotateAbout(comp->X, comp->Y, 90);
  auto data = Request();
  TBoardOutlineObjectList mark, body;
  data->GetPartOutlineFromVedidiComponent(r1, mark);
  data->GetPartOutlineFromVedidiComponent(r2, body);
  // The mark gives way to the rectangle around the footprint: the pads (200 x 300 at -300 and
  // +300) and the mark (up to 480 and 400).
  double xl = 0, yl = 0, xh = 0, yh = 0;
  Extent(mark, xl, yl, xh, yh);
  EXPECT_EQ(mark.Count(), 4);
  // The pads alone would give -400000 to 400000 by -150000 to 150000. The mark pushes the right
  // side to 480000 and the top to 400000. The tolerance of 1 also shows that the 1000 wide tracks
  // count by their centre lines.
  EXPECT_NEAR(xl, -400000, 1);
  EXPECT_NEAR(xh, 480000, 1);
  EXPECT_NEAR(yl, -150000, 1);
  EXPECT_NEAR(yh, 400000, 1);
  // The enclosing shape is the body as drawn.
  Extent(body, xl, yl, xh, yh);
  // Here the pads reach 400000, inside the drawn 450000, so the shape passes as a body and its own
  // size comes back instead of a rectangle around the footprint.
  EXPECT_NEAR(xl, -450000, 1);
  EXPECT_NEAR(xh, 450000, 1);
  EXPECT_NEAR(yh, 250000, 1);
}

TEST_F(AutoPartTest, BoundingRectangleAndLocations)
{
  // The origin is set away from zero so that positions measured from it differ from absolute ones.
  auto board = Sim.addBoard("C:\\Job\\Origin.PcbDoc", 10000, 20000);
  auto u1 = board->addComponent("U1", "SO8", 1000000, 2000000);
  u1->AddPCBObject(board->addPad("1", 900000, 1950000, 20000, 20000, 0, TopLayerV7()));
  u1->AddPCBObject(board->addPad("2", 1300000, 2050000, 20000, 20000, 0, TopLayerV7()));
  u1->Rotation = 360; // set directly: the children stay where they are
  auto u2 = board->addComponent("U2", "SO8", 3000000, 0, BottomLayerV7());
  u2->Rotation = 90;

  TBoardOutlineObjectList list;
  TCommonPcb3DFormAdV8::GetBoundingRectangleFromComponentExt(u1, list);
  ASSERT_EQ(list.Count(), 4);
  // Left is 900000 - 10000 - 1000000 = -110000 and bottom is 1950000 - 10000 - 2000000 = -60000,
  // with 10000 being half a pad. The right side and the top follow likewise as 310000 and 60000.
  EXPECT_EQ(list.GetRecord(0)->X1, -110000) << "from the bottom-left corner, relative";
  EXPECT_EQ(list.GetRecord(0)->Y1, -60000);
  EXPECT_EQ(list.GetRecord(0)->X2, 310000);
  // The second element is the right side, running upwards, so its end point carries the top.
  EXPECT_EQ(list.GetRecord(1)->Y2, 60000);

  auto data = Request();
  TPartObjectList parts;
  data->GetComponentLocationsForSynchFromVedidi(parts);
  ASSERT_EQ(parts.Count(), 2) << "nothing selected: every component";
  EXPECT_EQ(parts.GetPartRecord(0)->angle(), 0) << "360 is listed as 0";
  // Locations are listed from the board origin: 1000000 - 10000 = 990000 and 2000000 - 20000 =
  // 1980000.
  EXPECT_EQ(parts.GetPartRecord(0)->X1(), 990000);
  EXPECT_EQ(parts.GetPartRecord(0)->Y1(), 1980000);
  EXPECT_TRUE(parts.GetPartRecord(0)->Top());
  EXPECT_EQ(parts.GetPartRecord(1)->angle(), 90);
  EXPECT_FALSE(parts.GetPartRecord(1)->Top());
  // The same data object is asked again after the selection changes, so the selection has to be
  // read at the time of the call and not when the object was made.
  u2->Selected = true;
  TPartObjectList selected;
  data->GetComponentLocationsForSynchFromVedidi(selected);
  ASSERT_EQ(selected.Count(), 1);
  EXPECT_EQ(selected.GetPartRecord(0)->Name(), "U2");
}

TEST_F(AutoPartTest, ABottomComponentsOutlineLandsMirroredInItsFrame)
{
  std::vector<std::shared_ptr<TSimComponent>> comps;
  for (const bool top : {true, false})
  {
    auto comp = Board->addComponent(top ? "T1" : "B1", "A", 1000000, 1000000,
                                    top ? TopLayerV7() : BottomLayerV7());
    const TV7_Layer overlay = top ? cTopOverlay : cBottomOverlay;
    // A half disc right of the location: a line along the X axis and an arc above it.
    comp->AddPCBObject(Board->addTrack(1000000, 1000000, 1400000, 1000000, 1000, overlay));
    // The arc has its centre at 200000 and a radius of 200000, so its ends meet the line's ends at
    // 0 and 400000 and the two elements close the shape.
    comp->AddPCBObject(Board->addArc(1200000, 1000000, 200000, 0, 180, 1000, overlay));
    comps.push_back(comp);
  }
  auto data = Request();
  TBoardOutlineObjectList top, bottom;
  data->GetPartOutlineFromVedidiComponent(comps[0], top);
  data->GetPartOutlineFromVedidiComponent(comps[1], bottom);
  // Two elements mean that the line and the arc themselves came back; the rectangle fallback would
  // give four.
  ASSERT_EQ(top.Count(), 2);
  ASSERT_EQ(bottom.Count(), 2);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  Extent(top, xl, yl, xh, yh);
  EXPECT_NEAR(xl, 0, 1);
  EXPECT_NEAR(xh, 400000, 1);
  EXPECT_NEAR(yl, 0, 1);
  EXPECT_NEAR(yh, 200000, 1);
  Extent(bottom, xl, yl, xh, yh);
  EXPECT_NEAR(xl, 0, 1);
  EXPECT_NEAR(xh, 400000, 1);
  EXPECT_NEAR(yl, -200000, 1) << "mirrored about the X axis";
  EXPECT_NEAR(yh, 0, 1);
  // Element 1 is the arc. Mirroring reverses the sense in which an arc runs, so the flag has to
  // differ between the two sides or the bottom outline would bulge the wrong way.
  EXPECT_FALSE(top.GetRecord(1)->IsCW);
  EXPECT_TRUE(bottom.GetRecord(1)->IsCW) << "marked clockwise before the mirroring";
}

TEST_F(AutoPartTest, BodyOutlines)
{
  // The height differences of 90 and 110 sit on either side of the merging limit. The spheres get
  // equal heights, so it is their kind and not their height that keeps them apart.
  struct TCase
  {
    const char* Name;
    int Kind;
    TCoord SecondHeight;
    int Lists;
  } cases[] = {{"extrusions 1000 and 1090 merge", e3DModelType_Extruded, 1090, 1},
               {"extrusions 1000 and 1110 do not", e3DModelType_Extruded, 1110, 2},
               {"spheres never merge", e3DModelType_Sphere, 1000, 2}};
  int serial = 0;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    ++serial;
    auto comp = Board->addComponent("R" + std::to_string(serial), "A", 1000000 * serial, 0);
    auto small = Body(comp, c.Kind, 100000, 1000);
    // The large square spans 200000 to 800000 and the small one ends at 100000. They do not touch,
    // so merging depends on height and not on contact.
    auto large = Body(comp, c.Kind, 300000, c.SecondHeight, 500000, 0);
    // Only the large body is named. The small one is left without a name so that the generated one
    // can be seen.
    large->Identifier = "Large";
    TListOfOutlines bodies;
    // Filled beforehand to show that the output argument is left alone when no body carries a STEP
    // model file.
    std::string step = "unchanged";
    TCommonPcb3DFormAdV8::GetComponentBodyData(comp, bodies, step);
    ASSERT_EQ(bodies.Count(), c.Lists);
    EXPECT_EQ(bodies.GetRecord(0)->AttributeName, "Created from : " + comp->DesignatorText->Text);
    EXPECT_EQ(step, "unchanged");
    if (c.Kind == e3DModelType_Extruded)
    {
      EXPECT_EQ(bodies.GetRecord(0)->ListName, "Large") << "the largest first";
      EXPECT_EQ(small->Identifier, "BodyExtrude_0") << "the generated name is written back";
      // A merged list simply holds both squares, 4 + 4 = 8 elements; unmerged, each list holds its
      // own 4.
      EXPECT_EQ(bodies.GetRecord(0)->Count(), c.Lists == 1 ? 8 : 4);
      double xl = 0, yl = 0, xh = 0, yh = 0;
      bodies.GetRecord(0)->GetBoundingRectangle(xl, yl, xh, yh);
      // 500000 + 300000 = 800000. The components stand at multiples of 1000000, so an absolute
      // result would be far outside the tolerance.
      EXPECT_NEAR(xh, 800000, 1) << "relative to the component";
    }
    else
    {
      EXPECT_EQ(small->Identifier, "BodySphere_0");
      for (int i = 0; i < 2; ++i)
      {
        ASSERT_EQ(bodies.GetRecord(i)->Count(), 1);
        EXPECT_EQ(bodies.GetRecord(i)->GetRecord(0)->Element, etSphere);
      }
      // The radius is half the side of the square the body was drawn with. The first list is the
      // small sphere's, the one added first.
      EXPECT_NEAR(bodies.GetRecord(0)->GetRecord(0)->Rad, 100000, 1);
    }
  }
}

TEST_F(AutoPartTest, AFlatBodyIsReportedWithItsComponent)
{
  // Bodies of no height are left out, each row naming the body and its component: two
  // components whose bodies share a generated name give two rows that tell them apart.
  TStringList errors;
  // One error list serves both calls, so the second component's row has to be added behind the
  // first. The argument is optional; other tests here call the function without it.
  int serial = 0;
  for (const std::string designator : {"R1", "R2"})
  {
    auto comp = Board->addComponent(designator, "A", 1000000 * ++serial, 0);
    Body(comp, e3DModelType_Extruded, 100000, 0);
    TListOfOutlines bodies;
    std::string step;
    TCommonPcb3DFormAdV8::GetComponentBodyData(comp, bodies, step, &errors);
    EXPECT_EQ(bodies.Count(), 0);
  }
  EXPECT_EQ(
      std::vector<std::string>(errors.begin(), errors.end()),
      (std::vector<std::string>{"Body height not above zero, body not made : BodyExtrude_0 | R1",
                                "Body height not above zero, body not made : BodyExtrude_0 | R2"}));
}

TEST_F(AutoPartTest, CylindersAndStepModelBodies)
{
  auto comp = Board->addComponent("C1", "A", 1000000, 0);
  // The component is turned by the same 90 degrees as the cylinder's model, so the rotation left
  // for the cylinder is 90 - 90 = 0.
  comp->SetState_Rotation(90);
  auto cylinder = Body(comp, e3DModelType_Cylinder, 100000, 500000);
  cylinder->StandoffHeight = 100000;
  // The 90 about X lays the cylinder down, which is why its base plane is expected to be "xz". The
  // last value is the offset along Z.
  cylinder->BodyModel->SetState(90, 0, 90, 20000);
  auto step = Body(comp, e3DModelType_Generic, 50000, 1000);
  step->BodyModel->FileName = "C:\\Models\\Cap 1.step";
  TListOfOutlines bodies;
  std::string stepFile;
  TCommonPcb3DFormAdV8::GetComponentBodyData(comp, bodies, stepFile);
  ASSERT_EQ(bodies.Count(), 2);
  EXPECT_EQ(stepFile, "C:\\Models\\Cap 1.step");
  // The cylinder is looked up by name, so the test does not depend on the order of the lists; with
  // exactly two lists, 1 - cylinderIndex is the other one.
  const int cylinderIndex = bodies.GetIndexOfListByName("BodyCylinder_0");
  ASSERT_GE(cylinderIndex, 0);
  const auto& cyl = *bodies.GetRecord(cylinderIndex);
  EXPECT_EQ(cyl.ListName, "BodyCylinder_0");
  ASSERT_EQ(cyl.Count(), 1);
  EXPECT_EQ(cyl.GetRecord(0)->Element, etCylinder);
  EXPECT_NEAR(cyl.GetRecord(0)->Rad, 100000, 1);
  // The length is the overall height less the standoff: 500000 - 100000 = 400000.
  EXPECT_EQ(cyl.GetRecord(0)->WidthOrHeight, 400000);
  EXPECT_EQ(cyl.offset, 20000) << "the model's Dz";
  EXPECT_EQ(cyl.BodyBasePlaneId, "xz");
  EXPECT_EQ(cyl.CylRz, 0) << "the component's rotation taken off";
  // The name is built from the number 1 and the model's file name without folder or extension,
  // where the cylinder added before it got the number 0.
  EXPECT_EQ(bodies.GetRecord(1 - cylinderIndex)->ListName, "Generic_1_Cap 1");
  EXPECT_EQ(step->Identifier, "") << "generic names are not written back";
}

TEST_F(AutoPartTest, StepModelBodiesAndEmptyModels)
{
  auto comp = Board->addComponent("U1", "A", 0, 0);
  // Two bodies of model type -1 offer no STEP model. Each adds its own row to the error list, so a
  // repeated text is kept and not folded into one.
  Body(comp, -1, 1000, 1000);
  Body(comp, -1, 1000, 1000);
  auto data = Request();
  EXPECT_FALSE(data->ComponentHasStepModel(comp));
  EXPECT_EQ(Lines(*data->FErrorReportList),
            (std::vector<std::string>{"Step Model is empty ", "Step Model is empty "}));
  EXPECT_FALSE(TCommonPcb3DFormAdV8::GetGenericModelBodyFromBodies(comp, nullptr));

  auto library = std::make_shared<TSimLibrary>("Parts.PcbLib", nullptr);
  auto footprint = library->addFootprint("SO8");
  // The body with the empty model is added to the footprint first, so a search that stopped at the
  // first generic body would return the wrong one.
  auto empty = addBody(*Board, {{0, 0}, {10, 0}, {10, 10}}, e3DModelType_Generic, "", nullptr,
                       "C:\\empty.step");
  empty->BodyModel->Empty = true;
  auto generic = addBody(*Board, {{0, 0}, {10, 0}, {10, 10}}, e3DModelType_Generic, "", nullptr,
                         "C:\\so8.step");
  footprint->AddPCBObject(empty);
  footprint->AddPCBObject(generic);
  EXPECT_EQ(TCommonPcb3DFormAdV8::GetGenericModelBodyFromBodies(nullptr, footprint), generic)
      << "a library component alone";
  // With neither a component nor a footprint the result is null and not a failure.
  EXPECT_FALSE(TCommonPcb3DFormAdV8::GetGenericModelBodyFromBodies(nullptr, nullptr));
}

// Adds what the STEP tests share: a folder for the temporary file, a board whose origin is not
// zero, and components that carry a model with text of their own.
class StepDataTest : public AutoPartTest
{
protected:
  void SetUp() override
  {
    AutoPartTest::SetUp();
    ASSERT_TRUE(ForceDirectories("C:\\AppData"));
    // Replaces the board made by the base fixture, so the helpers draw on this one from here on.
    Board = Sim.addBoard("C:\\Job\\Main.PcbDoc", 5000, 7000);
    GlobalReg->SetBooleanInRegistry("CreatePartsFromEmbeddedStepModels", true);
  }
  std::shared_ptr<TSimComponentBody> StepComponent(const std::string& aDes, TCoord aX, TCoord aY)
  {
    // The footprint name is made from the designator, so two components do not share an automatic
    // part and each has its own STEP text to deliver.
    auto comp = Board->addComponent(aDes, aDes + "fp", aX, aY);
    Rectangle(comp, cTopOverlay, -100000, -100000, 100000, 100000);
    auto body = Body(comp, e3DModelType_Generic, 100000, 1000);
    body->BodyModel->FileName = "C:\\Models\\" + aDes + ".step";
    // The designator is written into the text, so a record holding another component's model is
    // noticed at once.
    body->BodyModel->StepText = "ISO-10303-21;\r\n" + aDes + " data\r\n";
    return body;
  }

  // As a member it is constructed before SetUp runs, so the variable is already set when a test
  // begins.
  TEnvironmentScope AppData{"APPDATA", "C:\\AppData"};
};

TEST_F(StepDataTest, RotationsOffsetsAndEachComponentsOwnText)
{
  auto u1 = StepComponent("U1", 5000 + 1000000, 7000 + 2000000);
  // 359.95 stands for a rotation a hair short of a full turn; it is expected to arrive as 0. The
  // 300 is the height offset.
  u1->BodyModel->SetState(359.95, 90, 0, 300);
  u1->BodyModel->SetOrigin(5000, 7000); // the board origin
  u1->BodyModel->SetRotation(45);
  StepComponent("U2", 5000, 7000);
  auto data = Request();
  data->PrepareGlobalPlacementList(false);
  const auto& r1 = *data->FPartPlacementList->GetPartRecord(0);
  EXPECT_EQ(Lines(*r1.fStepModel()), (std::vector<std::string>{"ISO-10303-21;", "U1 data"}));
  EXPECT_EQ(r1.Extra().FXRot, 0);
  EXPECT_EQ(r1.Extra().FYRot, 90);
  EXPECT_EQ(r1.Extra().FZRot, 0);
  // The model's origin is measured from the component: 5000 - 1005000 = -1000000 and 7000 -
  // 2007000 = -2000000.
  EXPECT_EQ(r1.Extra().FXOffset, -1000000);
  EXPECT_EQ(r1.Extra().FYOffset, -2000000);
  EXPECT_EQ(r1.Extra().FZOffset, 300);
  // The component itself is not turned, so the 45 can only come from its model.
  EXPECT_EQ(r1.FRotation, 45);
  const auto& r2 = *data->FPartPlacementList->GetPartRecord(1);
  EXPECT_EQ(Lines(*r2.fStepModel()), (std::vector<std::string>{"ISO-10303-21;", "U2 data"}));
  EXPECT_EQ(r2.Extra().FXOffset, 0) << "an unset origin is the component's";
  EXPECT_EQ(r2.fStepFileName, "C:\\Models\\U2.step");
  // Both exports go through this one path, and the file has to be gone once the records are
  // filled.
  EXPECT_FALSE(FileExists("C:\\AppData\\MyStepFile.step"));
  EXPECT_TRUE(data->FErrorReportList->IsEmpty());
}

TEST_F(StepDataTest, AFailedExportLeavesTheRecordAndTheNextOneGoesOn)
{
  auto u1 = StepComponent("U1", 1000000, 0);
  u1->BodyModel->SetRotation(30);
  u1->BodyModel->SetOrigin(0, 0);
  StepComponent("U2", 2000000, 0);
  // A file is left at the temporary path beforehand. If the failed export were followed by a read,
  // U1 would receive this text.
  Put("AppData\\MyStepFile.step", "another component's model");
  // Makes the first export fail, which is U1's; the second one, U2's, goes through.
  Sim.Script().FailOn("IPCB_Model.ExportToStep", 1, "export refused");
  auto data = Request();
  data->PrepareGlobalPlacementList(false);
  EXPECT_EQ(Lines(*data->FErrorReportList),
            std::vector<std::string>{"Failed to save Step model data : U1"});
  const auto& r1 = *data->FPartPlacementList->GetPcbRecord(0);
  EXPECT_TRUE(r1.fStepModel()->IsEmpty());
  // Had the model's pose been applied, this would be 0 - 1000000 = -1000000 and the rotation 30.
  // Text, offset and rotation are taken together or not at all.
  EXPECT_EQ(r1.Extra().FXOffset, 0);
  EXPECT_EQ(r1.FRotation, 0) << "the component's own rotation stays";
  EXPECT_FALSE(r1.fBodyOutlines->IsEmpty()) << "bodies and outline still filled";
  EXPECT_FALSE(r1.FOutlineList()->IsEmpty());
  const auto& r2 = *data->FPartPlacementList->GetPartRecord(1);
  EXPECT_EQ(Lines(*r2.fStepModel()), (std::vector<std::string>{"ISO-10303-21;", "U2 data"}));
  EXPECT_FALSE(FileExists("C:\\AppData\\MyStepFile.step"));
}

TEST_F(StepDataTest, Switches)
{
  StepComponent("U1", 1000000, 0);
  // All four combinations are tried, to show that neither switch influences what the other one
  // controls.
  struct TCase
  {
    bool Step, Bodies;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.Step) + std::to_string(c.Bodies));
    GlobalReg->SetBooleanInRegistry("CreatePartsFromEmbeddedStepModels", c.Step);
    GlobalReg->SetBooleanInRegistry("UseBodiesForAutoParts", c.Bodies);
    auto data = Request();
    data->PrepareGlobalPlacementList(false);
    const auto& r = *data->FPartPlacementList->GetPcbRecord(0);
    EXPECT_EQ(r.fStepModel()->IsEmpty(), !c.Step);
    EXPECT_EQ(r.fBodyOutlines->IsEmpty(), !c.Bodies);
    // The model's file name follows the bodies switch and not the STEP switch, since it is found
    // while the bodies are read. A record can thus hold STEP text and no file name.
    EXPECT_EQ(r.fStepFileName.empty(), !c.Bodies);
    EXPECT_EQ(r.FOutlineList()->ListName, "PartOutline");
  }
}

TEST_F(AutoPartTest, DefaultOutline)
{
  auto r1 = Board->addComponent("R1", "0603", 1000000, 1000000);
  r1->Height = 250000;
  Rectangle(r1, cTopOverlay, -100000, -50000, 100000, 50000);
  // A footprint of its own: a component of R1's footprint would hold the outline of R1's part.
  Board->addComponent("R2", "0402", 2000000, 0)->Height = 0;
  auto data = Request();
  data->PrepareGlobalPlacementList(false);
  const auto& list = *data->FPartPlacementList->GetPartRecord(0)->FOutlineList();
  // The elements come from the overlay, while the settings come from the component: its height
  // becomes BodyHeight and its designator goes into AttributeName.
  EXPECT_EQ(list.ListName, "PartOutline");
  EXPECT_EQ(list.BodyHeight, 250000);
  EXPECT_EQ(list.AttributeName, "Created from : R1");
  EXPECT_EQ(list.Colour, clLime);
  EXPECT_EQ(list.offset, 0);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_TRUE(data->FPartPlacementList->GetPartRecord(1)->FOutlineList()->IsEmpty())
      << "a component with nothing to outline";
}

TEST_F(AutoPartTest, OnlyTheRecordsThatGetAnAutomaticPartGetItsOutlineAndBodies)
{
  // R1 and R2 share the automatic part of 0603; U1's part file exists, so it gets none. The part is
  // made from R1's outline, so R2's record holds that outline too (its own overlay rectangle is
  // not read), with its own height and attribute name.
  GlobalReg->SetBooleanInRegistry("UseBodiesForAutoParts", true);
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\Lib");
  // The file name matches U1's footprint, which is what makes the part count as existing.
  Put("Lib\\SO8.sldprt");
  auto r1 = Board->addComponent("R1", "0603", 1000000, 1000000);
  Rectangle(r1, cTopOverlay, -100000, -50000, 100000, 50000);
  Body(r1, e3DModelType_Extruded, 40000, 1000);
  r1->Height = 250000;
  auto u1 = Board->addComponent("U1", "SO8", 2000000, 1000000);
  Rectangle(u1, cTopOverlay, -200000, -100000, 200000, 100000);
  // U1 is given a rectangle and a body on purpose: both could be read, so finding neither in its
  // record proves that they were skipped.
  Body(u1, e3DModelType_Extruded, 80000, 2000);
  auto r2 = Board->addComponent("R2", "0603", 3000000, 1000000);
  // Larger than R1's rectangle, so that reading R2's own overlay would show as 120000 instead of
  // 100000.
  Rectangle(r2, cTopOverlay, -120000, -60000, 120000, 60000);
  r2->Height = 300000;
  auto data = Request();
  data->PrepareGlobalPlacementList(false);
  ASSERT_EQ(Designators(*data), (std::vector<std::string>{"R1", "U1", "R2"}));
  // U1's half sides and height are placeholders, since the loop moves on before reading them. R2
  // has no body of its own, and R1's bodies are not passed on to it.
  struct TCase
  {
    const char* Des;
    bool Auto;
    double Half[2];
    double Height;
    bool Bodies;
  } cases[] = {{"R1", true, {100000, 50000}, 250000, true},
               {"U1", false, {}, 0, false},
               {"R2", true, {100000, 50000}, 300000, false}};
  for (int i = 0; i < 3; ++i)
  {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.Des);
    const auto& record = *data->FPartPlacementList->GetPcbRecord(i);
    EXPECT_EQ(record.FAutoPart, c.Auto);
    EXPECT_EQ(record.fBodyOutlines->Count() > 0, c.Bodies);
    const TBoardOutlineObjectList& outline = *record.FOutlineList();
    if (!c.Auto)
    {
      EXPECT_TRUE(outline.IsEmpty()) << "no outline for a component with a part file";
      EXPECT_EQ(outline.ListName, "");
      continue;
    }
    // the part's outline (R1's overlay rectangle), in the frame, with the record's own settings
    ASSERT_EQ(outline.Count(), 4);
    double xl = 0, yl = 0, xh = 0, yh = 0;
    Extent(outline, xl, yl, xh, yh);
    EXPECT_NEAR(xl, -c.Half[0], 1);
    EXPECT_NEAR(xh, c.Half[0], 1);
    EXPECT_NEAR(yl, -c.Half[1], 1);
    EXPECT_NEAR(yh, c.Half[1], 1);
    EXPECT_EQ(outline.ListName, "PartOutline");
    EXPECT_EQ(outline.AttributeName, std::string("Created from : ") + c.Des);
    EXPECT_EQ(outline.BodyHeight, c.Height);
  }
  EXPECT_TRUE(data->FErrorReportList->IsEmpty());
}

/// A board of two regions side by side, Rigid1 (1000 to 2000 mil square) and Flex1 (2000 to 3000
/// by 1000 to 1200 mil), on the rigid and flex sub-stacks; or the same board without its sub-stacks
/// and regions.
std::string BoardOfRegions(bool aRigidFlex)
{
  std::string board = aRigidFlex ? RigidFlexBoard() : TwoLayerBoard();
  if (!aRigidFlex)
    return board;
  // The board text has to end in its closing brace, with nothing after it. The brace is cut off,
  // the objects are appended as one more member, and the added text closes the whole again.
  board.pop_back();
  return board + R"(, "objects": [
 {"kind": "region", "layer": "MultiLayer", "regionKind": "boardCutout", "name": "Rigid1",
  "layerStack": "Rigid", "points": [[1000, 1000], [2000, 1000], [2000, 2000], [1000, 2000]]},
 {"kind": "region", "layer": "MultiLayer", "regionKind": "boardCutout", "name": "Flex1",
  "layerStack": "Flex", "points": [[2000, 1000], [3000, 1000], [3000, 1200], [2000, 1200]]}]})";
}

TEST_F(AutoPartTest, ComponentsOfOneFootprintHoldTheOutlineOfTheirAutomaticPartOnce)
{
  // Three components of 0603 whose overlays differ. The automatic part is made from the first
  // record's outline, so on a board of one stack every record holds those elements, once; colour,
  // height and attribute name stay each record's own. On a rigid-flex board each record keeps the
  // outline of its own component, from which its region is found.
  for (const bool rigidFlex : {false, true})
  {
    SCOPED_TRACE(rigidFlex ? "rigid-flex board" : "board of one stack");
    Board = OpenBoardText(Sim, BoardOfRegions(rigidFlex));
    ASSERT_TRUE(Board);
    // In mils, C2 is centred at x 1900. With its own half width of 150 it reaches 2050 and so
    // enters Flex1, which begins at 2000; with R1's 40 it would end at 1940, inside Rigid1.
    struct TComp
    {
      const char* Des;
      TCoord X, Y, HalfX, HalfY, Height;
    } const comps[] = {{"R1", 15000000, 15000000, 400000, 200000, 250000},
                       {"C2", 19000000, 11000000, 1500000, 200000, 300000},
                       {"U3", 25000000, 11000000, 300000, 300000, 0}};
    for (const auto& c : comps)
    {
      auto comp = Board->addComponent(c.Des, "0603", c.X, c.Y);
      comp->Height = c.Height;
      Rectangle(comp, cTopOverlay, -c.HalfX, -c.HalfY, c.HalfX, c.HalfY);
    }
    auto data = Request();
    EXPECT_EQ(data->fIsRigidFlexPcb, rigidFlex);
    data->PrepareGlobalPlacementList(false);
    ASSERT_EQ(Designators(*data), (std::vector<std::string>{"R1", "C2", "U3"}));
    const auto& first = std::as_const(*data->FPartPlacementList->GetPcbRecord(0));
    for (int i = 0; i < 3; ++i)
    {
      const auto& c = comps[i];
      SCOPED_TRACE(c.Des);
      const auto& record = std::as_const(*data->FPartPlacementList->GetPcbRecord(i));
      ASSERT_TRUE(record.FAutoPart);
      const TBoardOutlineObjectList& outline = *record.FOutlineList();
      ASSERT_EQ(outline.Count(), 4);
      // On a rigid-flex board the expected size is the component's own; otherwise it is that of
      // the first component, whichever record is looked at.
      const auto& from = rigidFlex ? c : comps[0];
      double xl = 0, yl = 0, xh = 0, yh = 0;
      Extent(outline, xl, yl, xh, yh);
      EXPECT_NEAR(xl, -from.HalfX, 1);
      EXPECT_NEAR(xh, from.HalfX, 1);
      EXPECT_NEAR(yl, -from.HalfY, 1);
      EXPECT_NEAR(yh, from.HalfY, 1);
      // Compares the elements' identity and not their values: the shared outline has to be the
      // same objects. The first record is compared with itself, so it matches on both kinds of
      // board.
      for (int e = 0; e < 4; ++e)
        EXPECT_EQ(outline.GetRecord(e) == first.FOutlineList()->GetRecord(e), !rigidFlex || i == 0)
            << "element " << e << " held once on a board of one stack";
      EXPECT_EQ(outline.ListName, "PartOutline");
      EXPECT_EQ(outline.AttributeName, std::string("Created from : ") + c.Des);
      EXPECT_EQ(outline.BodyHeight, c.Height);
      EXPECT_EQ(outline.Colour, static_cast<int32_t>(data->GetAutoPartColourFromDes(c.Des)));
    }
    // Two records may hold the same elements and still differ in colour, so the colour has to
    // belong to the record's list and not to the shared elements.
    EXPECT_NE(std::as_const(*data->FPartPlacementList->GetPcbRecord(1)).FOutlineList()->Colour,
              first.FOutlineList()->Colour);
    if (!rigidFlex)
      continue;
    // C2's own outline reaches into Flex1 (the later region it touches); R1's would not.
    data->PopulateRigidFlexBoardShapes();
    // The region shapes are filled in by the call before this one, and the components are then
    // matched against them.
    data->AssignComponentsToRigidFlexBoards(1);
    // R1 lies well inside Rigid1, C2 crosses into Flex1 and U3 spans 2470 to 2530 mil, wholly
    // inside Flex1.
    const char* regions[] = {"Rigid1", "Flex1", "Flex1"};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(data->FPartPlacementList->GetPcbRecord(i)->Extra().fBoardRegion, regions[i])
          << comps[i].Des;
  }
}

TEST_F(AutoPartTest, EveryRecordOfTheExampleBoardsHasAPartOrAShape)
{
  const std::string here = __FILE__;
  // The examples folder is found from this source file's own path, so the compiler has to be given
  // a path with forward slashes and a folder in front of tests.
  const std::string examples = here.substr(0, here.rfind("/tests/board3d/")) + "/examples/";
  // The boards are listed by hand; a new example is checked only once its name is added here.
  for (const char* name : {"generated-board.json", "holes-to-mark.json", "outline-to-check.json",
                           "rectangular-board.json", "round-board.json"})
  {
    SCOPED_TRACE(name);
    std::ifstream in(examples + name);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(OpenBoardText(Sim, text.str()));
    auto data = Request();
    data->PrepareGlobalPlacementList(false);
    for (int i = 0; i < data->FPartPlacementList->Count(); ++i)
    {
      const auto& record = *data->FPartPlacementList->GetPcbRecord(i);
      SCOPED_TRACE(record.FDes);
      // A record that gets no automatic part has to name a part file that exists, and nothing more
      // is asked of it.
      if (!record.FAutoPart)
      {
        EXPECT_TRUE(FileExists(record.FActualPart));
        continue;
      }
      // The closing check is called on a local list filled from the record's, not on the record's
      // list itself.
      TBoardOutlineObjectList outline;
      outline.AddFromList(*record.FOutlineList());
      // Bodies alone are enough, and the outline is then not examined. Without bodies, the count
      // guards against an empty list before the elements are chained with a tolerance of 1000, a
      // tenth of a mil.
      EXPECT_TRUE(record.fBodyOutlines->Count() > 0 ||
                  (outline.Count() > 0 && outline.MakeListWithTolerance(outline, 1000, 1000)))
          << "an automatic part with a closed outline or bodies";
    }
  }
}

} // namespace

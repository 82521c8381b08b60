// Tests of the component bodies: model-file bodies, extruded bodies from shapes and loops, cylinder
// and sphere bodies with the library component's location, and the updates of existing bodies.
#include "pcbaccess/ComponentBodies.h"

#include "platform/host/HostError.h"
#include "platform/host/sim/SimPcb.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/OutlineElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace
{

/// A footprint that records where it stood each time a body was added, and can refuse the adding.
class TRecordingFootprint : public TSimLibComponent
{
public:
  // The location is recorded before the refusal, so a test can see where the footprint stood even
  // when the add throws. A refused body does not reach the base class and so does not become a
  // child.
  void AddPCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive) override
  {
    LocationsAtAdd.push_back({X, Y});
    if (!RefuseWith.empty())
      throw EHostError(RefuseWith);
    TSimLibComponent::AddPCBObject(aPrimitive);
  }
  std::vector<TLocation> LocationsAtAdd;
  // Empty means that adds are accepted; any other text becomes the message of the error thrown.
  std::string RefuseWith;
};

/// A body that counts the property calls of the updates.
class TCountingBody : public TSimComponentBody
{
public:
  // Each override counts the call and then passes the value on, so a test can check both the
  // resulting property and whether the setter was called at all. Setting an equal value still
  // counts.
  void SetOverallHeight(TCoord aValue) override
  {
    ++OverallSets;
    TSimComponentBody::SetOverallHeight(aValue);
  }
  void SetStandoffHeight(TCoord aValue) override
  {
    ++StandoffSets;
    TSimComponentBody::SetStandoffHeight(aValue);
  }
  void SetBodyColor3D(uint32_t aColor) override
  {
    ++ColourSets;
    TSimComponentBody::SetBodyColor3D(aColor);
  }
  int OverallSets = 0, StandoffSets = 0, ColourSets = 0;
};

class ComponentBodiesTest : public TGlobalStateTest
{
protected:
  std::shared_ptr<TSimBoard> Board = Sim.addBoard("Bodies.PcbDoc");
  std::shared_ptr<TSimComponent> Component = Board->addComponent("U1", "SO8", 0, 0);

  // Adds four joined lines that start at the lower left corner and run back to it. They are built
  // in a list of their own so that the loop label goes to these four alone and not to what the
  // target already holds.
  static void AddSquare(TBoardOutlineObjectList& aList, double aX, double aY, double aSize,
                        int aLabel = 0)
  {
    TBoardOutlineObjectList square;
    square.AddLine(aX, aY, aX + aSize, aY);
    square.AddLine(aX + aSize, aY, aX + aSize, aY + aSize);
    square.AddLine(aX + aSize, aY + aSize, aX, aY + aSize);
    square.AddLine(aX, aY + aSize, aX, aY);
    square.AssignLoopLabelForList(aLabel);
    aList.AddFromList(square);
  }
  /// The body properties of a list (set after its elements: adding a list's elements takes its
  /// properties too).
  static void SetBodyProperties(TBoardOutlineObjectList& aList, const std::string& aName)
  {
    aList.ListName = aName;
    aList.BodyHeight = 20000;
    aList.offset = 500.5; // halves go to the even neighbour: standoff 500, top 20500
    aList.Colour = 0x00336699;
  }
  // Has properties but no elements, which is enough for the update functions: they compare and
  // copy properties and need no outline.
  static TBoardOutlineObjectList BodyList(const std::string& aName)
  {
    TBoardOutlineObjectList list;
    SetBodyProperties(list, aName);
    return list;
  }
  /// The bodies among the component's primitives, and how often each lies on the board.
  std::vector<std::shared_ptr<TSimPrimitive>>
  BodiesOf(const std::vector<std::shared_ptr<TSimPrimitive>>& aObjects)
  {
    std::vector<std::shared_ptr<TSimPrimitive>> bodies;
    for (const auto& object : aObjects)
      if (std::dynamic_pointer_cast<IPCB_ComponentBody>(object))
        bodies.push_back(object);
    return bodies;
  }
  /// A PCB library document in front whose current footprint records its location at each add.
  std::shared_ptr<TRecordingFootprint> OpenLibrary()
  {
    auto document = Sim.addDocument("PCBLIB", "Parts.PcbLib");
    Library = std::make_shared<TSimLibrary>("Parts.PcbLib", document->Ctx);
    AttachLibrary(*Sim.PcbServer(), document, Library);
    // Puts the library in front, which makes its board the current one. The library functions
    // depend on this: with no document focused they give no body.
    Sim.focusDocument(document);
    LibraryDocument = document;
    auto footprint = std::make_shared<TRecordingFootprint>();
    // A location that no placement in these tests works out to, so finding 111 and 222 again means
    // it was put back or left untouched.
    footprint->X = 111;
    footprint->Y = 222;
    Library->RegisterComponent(footprint);
    return footprint;
  }
  std::shared_ptr<TSimLibrary> Library;
  std::shared_ptr<TSimServerDocument> LibraryDocument;
};

/// A model file that exists for the length of a test.
class TModelFile
{
public:
  // The name is fixed, so two of these alive at once would share one file, and the first to be
  // destroyed would remove it for both.
  TModelFile() : FPath(std::filesystem::temp_directory_path() / "vantori_body_model_test.step")
  {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test uses the path. One line is enough, as the tests look at the path and the model's state,
    // not at geometry.
    std::ofstream(FPath) << "ISO-10303-21;\n";
  }
  ~TModelFile() { std::filesystem::remove(FPath); }
  std::string Path() const { return FPath.string(); }

private:
  std::filesystem::path FPath;
};

TEST_F(ComponentBodiesTest, ModelBodyLiesOnceOnTheBoardAndOnceOnTheComponent)
{
  TModelFile file;
  auto body = AddRotatedModelBodyToComponent(Component, file.Path());
  ASSERT_TRUE(body);
  auto model = body->Model();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->GetState_ModelType(), e3DModelType_Generic);
  EXPECT_EQ(model->GetFileName(), file.Path());
  // Starts from values the model should not return, so a GetState that left one of them unwritten
  // would fail the checks.
  double rx = -1, ry = -1, rz = -1;
  TCoord dz = -1;
  model->GetState(rx, ry, rz, dz);
  EXPECT_EQ(rx, 90);
  EXPECT_EQ(ry, 0);
  EXPECT_EQ(rz, 0);
  EXPECT_EQ(dz, 0);
  // The body must be registered with the board and with the component, but only once with each;
  // adding it twice on either side would show here as 2.
  EXPECT_EQ(BodiesOf(Board->Objects()).size(), 1u);
  EXPECT_EQ(BodiesOf(Component->Children).size(), 1u);
  EXPECT_EQ(body->GetComponent(), Component);

  auto plain = AddModelBodyToComponent(Component, file.Path());
  ASSERT_TRUE(plain && plain->Model());
  // Reads into the same variables, where rx still holds 90 from the rotated body. The 0 therefore
  // comes from this model: the plain variant does not turn it.
  plain->Model()->GetState(rx, ry, rz, dz);
  EXPECT_EQ(rx, 0);
  EXPECT_EQ(BodiesOf(Component->Children).size(), 2u);
}

TEST_F(ComponentBodiesTest, MissingModelFileGivesNoBody)
{
  EXPECT_FALSE(AddModelBodyToComponent(Component, "/no/such/folder/model.step"));
  EXPECT_FALSE(AddRotatedModelBodyToComponent(Component, ""));
  // The file exists here, so the null component is the only reason left for getting no body.
  TModelFile file;
  EXPECT_FALSE(AddModelBodyToComponent(nullptr, file.Path()));
  EXPECT_TRUE(BodiesOf(Board->Objects()).empty());
  EXPECT_TRUE(BodiesOf(Component->Children).empty());
}

// Shapes are found by following joined lines, since all of them carry label 0 or none. Each closed
// shape becomes a body of its own, and the open chain is passed over without spoiling the other
// two.
TEST_F(ComponentBodiesTest, TwoClosedShapesAndAnOpenChainGiveTwoBodiesOfOneIdentifier)
{
  TBoardOutlineObjectList list;
  AddSquare(list, 0, 0, 10000);
  AddSquare(list, 50000, 0, 10000);
  list.AddLine(200000, 0, 210000, 0); // an open chain far from both squares
  list.AddLine(210000, 0, 210000, 10000);
  // Has to come after the squares, because adding their lists would overwrite the name, height,
  // offset and colour.
  SetBodyProperties(list, "Body");
  auto last = AddExtrudedBodyToComponent(Component, list);
  ASSERT_TRUE(last);

  auto bodies = BodiesOf(Component->Children);
  ASSERT_EQ(bodies.size(), 2u);
  // Of several bodies only the last one made is returned; the others have to be looked up among
  // the component's children.
  EXPECT_EQ(bodies.back(), std::dynamic_pointer_cast<TSimPrimitive>(last));
  for (const auto& object : bodies)
  {
    auto body = std::dynamic_pointer_cast<IPCB_ComponentBody>(object);
    EXPECT_EQ(body->GetState_Identifier(), "Body");
    EXPECT_EQ(body->GetStandoffHeight(), 500);
    EXPECT_EQ(body->GetBodyColor3D(), 0x00336699u);
    auto contour = body->MainContour();
    ASSERT_EQ(contour->GetState_Count(), 5); // closed: the first point repeated
    EXPECT_EQ(contour->GetState_PointX(4), contour->GetState_PointX(0));
    auto model = std::dynamic_pointer_cast<TSimModel>(body->Model());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->ModelType, e3DModelType_Extruded);
    // The extrusion runs from 0 to 20500, which already includes the offset, and the model is then
    // raised by Dz, 500. The colour sits on the body, while the model's own stays 0.
    EXPECT_EQ(model->MinZ, 0);
    EXPECT_EQ(model->MaxZ, 20500);
    EXPECT_EQ(model->Color, 0u);
    EXPECT_EQ(model->Dz, 500);
  }
  auto second = std::dynamic_pointer_cast<IPCB_ComponentBody>(bodies[1]);
  EXPECT_EQ(second->MainContour()->GetState_PointX(0), 50000);
}

TEST_F(ComponentBodiesTest, ListWithoutClosedShapeOrWithoutCurrentBoardGivesNoBody)
{
  // One line with full body properties: what is missing is a closed shape, not a name or a height.
  auto open = BodyList("Open");
  open.AddLine(0, 0, 10000, 0);
  EXPECT_FALSE(AddExtrudedBodyToComponent(Component, open));

  TBoardOutlineObjectList closed;
  AddSquare(closed, 0, 0, 10000);
  SetBodyProperties(closed, "Closed");
  // The outline is closed and the component valid, so the missing current board alone prevents the
  // body.
  Sim.focusDocument(nullptr);
  EXPECT_FALSE(AddExtrudedBodyToComponent(Component, closed));
  Sim.PcbServer()->EmptyFactoryResults = true;
  EXPECT_FALSE(AddExtrudedBodyToComponent(Component, closed));
  EXPECT_TRUE(BodiesOf(Component->Children).empty());
}

// Here each loop label gives one body. The announcement of the first body fails, which is reported
// in a message box, but that body stays in the footprint and the second loop is still handled.
TEST_F(ComponentBodiesTest, LibraryBodiesPerLoopGoOnAfterAFailedAnnouncement)
{
  auto footprint = OpenLibrary();
  TBoardOutlineObjectList list;
  // The labels 0 and 1 keep the squares apart as two loops; the second one starts at 5000, which
  // is checked on the second body below.
  AddSquare(list, 0, 0, 1000, 0);
  AddSquare(list, 5000, 0, 1000, 1);
  SetBodyProperties(list, "Pins");
  Sim.Script().FailOn("IPCB_Board.DispatchMessage", 1, "announcement refused");
  auto last = AddExtrudedBodyToLibComponent(footprint, list);
  ASSERT_TRUE(last);

  // The box joins a fixed prefix to the text of the host error, so the scripted message has to
  // appear word for word.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Exception adding Body : announcement refused"}));
  auto bodies = BodiesOf(footprint->Children);
  ASSERT_EQ(bodies.size(), 2u);
  for (const auto& object : bodies)
  {
    auto body = std::dynamic_pointer_cast<IPCB_ComponentBody>(object);
    EXPECT_EQ(body->GetState_Identifier(), "Pins");
    EXPECT_EQ(body->GetOverallHeight(), 20500);
    EXPECT_EQ(body->GetStandoffHeight(), 500);
    EXPECT_EQ(body->MainContour()->GetState_Count(), 5);
  }
  EXPECT_EQ(
      std::dynamic_pointer_cast<IPCB_ComponentBody>(bodies[1])->MainContour()->GetState_PointX(0),
      5000);
  // The second body was announced to the library's board, and the library document is modified.
  auto messages = Sim.Log().OfKind("board-message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Fields[1], "2");
  EXPECT_TRUE(LibraryDocument->GetModified());
}

TEST_F(ComponentBodiesTest, BoardAndLibraryBodiesGetTheSameExtrudedModel)
{
  // Round(BodyHeight + offset) = round(20500.5) = 20500 high, standing on round(500.5) = 500.
  auto footprint = OpenLibrary();
  // Each row builds the body through one of the two functions and returns the bodies of its
  // target, so a single set of checks covers both. The library document is in front for both rows.
  const struct
  {
    const char* Name;
    std::function<std::vector<std::shared_ptr<TSimPrimitive>>(TBoardOutlineObjectList&)> Make;
  } rows[] = {{"board component",
               [&](TBoardOutlineObjectList& aList)
               {
                 AddExtrudedBodyToComponent(Component, aList);
                 return BodiesOf(Component->Children);
               }},
              {"library component", [&](TBoardOutlineObjectList& aList)
               {
                 AddExtrudedBodyToLibComponent(footprint, aList);
                 return BodiesOf(footprint->Children);
               }}};
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Name);
    // A new list for each row, so nothing one function does to its list can affect the other.
    TBoardOutlineObjectList list;
    AddSquare(list, 0, 0, 10000);
    SetBodyProperties(list, "Pins");
    const auto bodies = row.Make(list);
    ASSERT_EQ(bodies.size(), 1u);
    auto body = std::dynamic_pointer_cast<IPCB_ComponentBody>(bodies[0]);
    EXPECT_EQ(body->GetOverallHeight(), 20500);
    EXPECT_EQ(body->GetStandoffHeight(), 500);
    EXPECT_EQ(body->GetBodyColor3D(), 0x00336699u);
    auto model = std::dynamic_pointer_cast<TSimModel>(body->Model());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->ModelType, e3DModelType_Extruded);
    EXPECT_EQ(model->MinZ, 0);
    EXPECT_EQ(model->MaxZ, 20500);
    EXPECT_EQ(model->Dz, 500);
  }
}

TEST_F(ComponentBodiesTest, LibraryBodiesNeedAnEditorAndACurrentBoard)
{
  auto footprint = OpenLibrary();
  TBoardOutlineObjectList list;
  AddSquare(list, 0, 0, 1000, 0);
  SetBodyProperties(list, "Pins");
  // The two conditions are taken away one after the other: first the current board, with the
  // editor still there, then the editor as well. Neither call may leave anything in the footprint.
  Sim.focusDocument(nullptr);
  EXPECT_FALSE(AddExtrudedBodyToLibComponent(footprint, list));
  Sim.RemovePcbEditor();
  EXPECT_FALSE(AddExtrudedBodyToLibComponent(footprint, list));
  EXPECT_TRUE(footprint->Children.empty());
}

// The footprint is moved while the body is added, and the place depends on the plane, the radius
// 10000 and the height 4000. For xy off centre, 10000 + 3000 = 13000 and 10000 - 2000 = 8000; for
// xz, 10000 - 3000 = 7000 and 4000 / 2 + 2000 = 4000. A plane name that is not recognised still
// gives a body, but the footprint is not moved and Dz is 0.
TEST_F(ComponentBodiesTest, CylinderPlaneTable)
{
  struct TCase
  {
    const char* Name;
    const char* Plane;
    double Cx, Cy;
    TLocation Where;
    TCoord Dz;
  } cases[] = {
      {"xy centred", "xy", 0.5, -0.5, {10000, 10000}, 500},
      {"xy off centre", "xy", 3000, 2000, {13000, 8000}, 500},
      {"xz centred", "xz", 0, 0, {10000, 2000}, 500},
      {"xz off centre", "xz", 3000, 2000, {7000, 4000}, 500},
      {"yz centred", "yz", 0, 1, {10000, 2000}, -500},
      {"yz off centre", "yz", 3000, 2000, {5000, 8000}, -500},
      {"plane of another case is no plane", "XY", 3000, 2000, {111, 222}, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    // A new footprint for each row, so the record of locations starts empty and exactly one add
    // can be expected.
    auto footprint = OpenLibrary();
    TBoardOutlineObjectList list;
    list.ListName = "Cyl";
    list.offset = 500;
    list.Colour = 0x00FF0000;
    list.BodyBasePlaneId = c.Plane;
    // Three different angles, so that swapped axes would show. They reach the model unchanged
    // whatever the plane.
    list.CylRx = 90;
    list.CylRy = 10;
    list.CylRz = 20;
    auto element = OutlineElements::Centred(etCylinder, c.Cx, c.Cy, 10000);
    element->WidthOrHeight = 4000;
    list.Add(element);

    auto body = AddCylinderBodyToLibComponent(footprint, list);
    ASSERT_TRUE(body);
    ASSERT_EQ(footprint->LocationsAtAdd.size(), 1u);
    EXPECT_EQ(footprint->LocationsAtAdd[0].X, c.Where.X);
    EXPECT_EQ(footprint->LocationsAtAdd[0].Y, c.Where.Y);
    EXPECT_EQ(footprint->X, 111); // put back
    EXPECT_EQ(footprint->Y, 222);
    auto model = std::dynamic_pointer_cast<TSimModel>(body->Model());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->ModelType, e3DModelType_Cylinder);
    EXPECT_EQ(model->Radius, 10000);
    EXPECT_EQ(model->Height, 4000);
    EXPECT_EQ(model->Color, 0x00FF0000u);
    EXPECT_EQ(model->RotX, 90);
    EXPECT_EQ(model->RotY, 10);
    EXPECT_EQ(model->RotZ, 20);
    EXPECT_EQ(model->Dz, c.Dz);
    EXPECT_EQ(body->GetState_Identifier(), "Cyl");
    EXPECT_EQ(body->GetBodyColor3D(), 0x00FF0000u);
  }
}

TEST_F(ComponentBodiesTest, CylinderPutsTheLocationBackAfterAnErrorAndSkipsAFlatOne)
{
  auto footprint = OpenLibrary();
  TBoardOutlineObjectList list;
  list.BodyBasePlaneId = "xy";
  auto element = OutlineElements::Centred(etCylinder, 0, 0, 10000);
  element->WidthOrHeight = 4000;
  list.Add(element);
  footprint->RefuseWith = "add refused";
  EXPECT_THROW(AddCylinderBodyToLibComponent(footprint, list), EHostError);
  // The record proves that the footprint had really been moved when the add failed. Without it,
  // finding 111 and 222 afterwards would say nothing about putting the location back.
  EXPECT_EQ(footprint->LocationsAtAdd.at(0).X, 10000);
  EXPECT_EQ(footprint->X, 111);
  EXPECT_EQ(footprint->Y, 222);

  // Lifted first, so that the missing body in the next step comes from the height and not from a
  // refused add.
  footprint->RefuseWith.clear();
  element->WidthOrHeight = 0.4; // rounds to 0: no cylinder
  EXPECT_FALSE(AddCylinderBodyToLibComponent(footprint, list));
  EXPECT_TRUE(footprint->Children.empty());
  EXPECT_EQ(footprint->X, 111);
}

TEST_F(ComponentBodiesTest, SphereStandsTheFootprintAtItsLowerLeftWhileMade)
{
  auto footprint = OpenLibrary();
  TBoardOutlineObjectList list;
  list.ListName = "Ball";
  list.offset = 300;
  list.Colour = 0x0000FF00;
  // Centre 3000, 0 and radius 5000. The location expected during the add is the radius less the
  // centre: 5000 - 3000 = 2000 and 5000 - 0 = 5000.
  list.Add(OutlineElements::Centred(etSphere, 3000, 0, 5000));
  auto body = AddSphereBodyToLibComponent(footprint, list);
  ASSERT_TRUE(body);
  ASSERT_EQ(footprint->LocationsAtAdd.size(), 1u);
  EXPECT_EQ(footprint->LocationsAtAdd[0].X, 2000);
  EXPECT_EQ(footprint->LocationsAtAdd[0].Y, 5000);
  EXPECT_EQ(footprint->X, 111);
  EXPECT_EQ(footprint->Y, 222);
  auto model = std::dynamic_pointer_cast<TSimModel>(body->Model());
  ASSERT_TRUE(model);
  EXPECT_EQ(model->ModelType, e3DModelType_Sphere);
  EXPECT_EQ(model->Radius, 5000);
  EXPECT_EQ(model->Dz, 300);
  // Overall height and standoff stay 0 on a sphere body; the offset of 300 shows up only in the
  // model's Dz.
  EXPECT_EQ(body->GetOverallHeight(), 0);
  EXPECT_EQ(body->GetStandoffHeight(), 0);
  EXPECT_EQ(body->GetState_Identifier(), "Ball");

  footprint->RefuseWith = "add refused";
  EXPECT_THROW(AddSphereBodyToLibComponent(footprint, list), EHostError);
  EXPECT_EQ(footprint->X, 111);
  EXPECT_EQ(footprint->Y, 222);
}

// An update needs two matches: the identifier, compared with regard to case, and an extruded
// model. In the other rows the body keeps its zero values and no modify message goes out.
TEST_F(ComponentBodiesTest, UpdatesOnlyForAnExactIdentifierOfTheRightModelKind)
{
  struct TCase
  {
    const char* Name;
    std::string Identifier;
    T3DModelType Kind;
    bool Updated;
  } cases[] = {{"same name and kind", "Body1", e3DModelType_Extruded, true},
               {"name in other case", "BODY1", e3DModelType_Extruded, false},
               {"other kind", "Body1", e3DModelType_Cylinder, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    auto body = std::make_shared<TCountingBody>();
    body->BodyModel = std::make_shared<TSimModel>(c.Kind);
    body->Identifier = c.Identifier;
    Board->AddPCBObject(body);
    // Cleared after the body is on the board, so that only messages from the update itself are
    // counted.
    Sim.Log().Clear();
    UpdateExtrudedBodyFromList(body, BodyList("Body1"));
    EXPECT_EQ(body->GetOverallHeight(), c.Updated ? 20500 : 0);
    EXPECT_EQ(body->GetStandoffHeight(), c.Updated ? 500 : 0);
    EXPECT_EQ(body->GetBodyColor3D(), c.Updated ? 0x00336699u : 0u);
    EXPECT_EQ(Sim.Log().Count("board-message"), c.Updated ? 2 : 0); // begin and end modify
  }
}

TEST_F(ComponentBodiesTest, UpdatesSetOnlyWhatDiffersAndANegativeColourAlwaysDiffers)
{
  auto body = std::make_shared<TCountingBody>();
  body->BodyModel = std::make_shared<TSimModel>(e3DModelType_Extruded);
  body->Identifier = "Body1";
  // The body starts with just the values the list works out to: 20000 + 500.5 rounds to 20500, and
  // 500.5 to 500. No setter may then run, and since the counters cannot go below zero, a sum of 0
  // means that each is 0.
  body->OverallHeight = 20500;
  body->StandoffHeight = 500;
  body->Color = 0x00336699;
  UpdateExtrudedBodyFromList(body, BodyList("Body1"));
  EXPECT_EQ(body->OverallSets + body->StandoffSets + body->ColourSets, 0);

  auto negative = BodyList("Body1");
  negative.Colour = -1;
  // As 32 bits, -1 is the same pattern as this colour, yet the setter must run once. Comparing the
  // two as unsigned 32-bit values would find them equal and break this.
  body->Color = 0xFFFFFFFF;
  UpdateExtrudedBodyFromList(body, negative);
  EXPECT_EQ(body->ColourSets, 1);
  EXPECT_EQ(body->OverallSets, 0);
}

// Both sides have to be of the right kind: the element in the list and the model of the body. The
// identifiers agree in all rows, so a row without an update fails on the kind alone.
TEST_F(ComponentBodiesTest, ColourUpdatesOfCylindersAndSpheres)
{
  struct TCase
  {
    const char* Name;
    TElementType Element;
    T3DModelType Kind;
    bool Sphere;
    bool Updated;
  } cases[] = {{"cylinder", etCylinder, e3DModelType_Cylinder, false, true},
               {"cylinder list, sphere body", etCylinder, e3DModelType_Sphere, false, false},
               {"cylinder body, list of a line", etLine, e3DModelType_Cylinder, false, false},
               {"sphere", etSphere, e3DModelType_Sphere, true, true},
               {"sphere body, cylinder list", etCylinder, e3DModelType_Sphere, true, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    auto body = std::make_shared<TCountingBody>();
    body->BodyModel = std::make_shared<TSimModel>(c.Kind);
    body->Identifier = "Round";
    auto list = BodyList("Round");
    list.Add(TOutlineObject::Create(c.Element, 0, 0, 0, 0, 0, 0, 100, 0, 0, false));
    if (c.Sphere)
      UpdateSphereBodyColour(body, list);
    else
      UpdateCylinderBodyColour(body, list);
    EXPECT_EQ(body->GetBodyColor3D(), c.Updated ? 0x00336699u : 0u);
    // The list also carries a height and an offset, but these functions touch only the colour, so
    // the other two setters must stay unused even when the body is updated.
    EXPECT_EQ(body->OverallSets + body->StandoffSets, 0);
  }
}

} // namespace

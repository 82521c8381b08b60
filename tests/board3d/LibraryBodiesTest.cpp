// 3D bodies and STEP models of PCB library footprints: bodies read about the library's origin,
// bodies written into a new footprint with their status lines, updates by name in any letter case,
// one record per footprint with its STEP data, and the report of a footprint's bodies.
#include "platform/host/sim/SimPcb.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/host/sim/SimPcbLibrary.h"
#include "platform/win/Environment.h"
#include "tests/board3d/PlacementFixture.h"

namespace
{

// Fixture for tests that run a placement request against one simulated library. SetUp attaches the
// library to its focused document, a test adds footprints and gives them bodies through Body, and
// the request from Request() then reads or changes them. Results are checked in the record, in the
// library's footprints and in the request's status lines.
class LibraryBodiesTest : public PlacementTest
{
protected:
  void SetUp() override
  {
    PlacementTest::SetUp();
    // The STEP test points APPDATA at this folder, so it has to exist before a request runs.
    ASSERT_TRUE(ForceDirectories("C:\\AppData"));
    auto document = Sim.addDocument("PCBLIB", "C:\\Lib\\Parts.PcbLib");
    Library = std::make_shared<TSimLibrary>("C:\\Lib\\Parts.PcbLib", document->Ctx);
    AttachLibrary(*Sim.PcbServer(), document, Library);
    Sim.focusDocument(document);
  }
  /// A square body of side 2 aHalf about (aX, aY) on the library's board, given to the footprint.
  std::shared_ptr<TSimComponentBody> Body(const std::shared_ptr<TSimLibComponent>& aFootprint,
                                          int aModelType, TCoord aX, TCoord aY, TCoord aHalf,
                                          const std::string& aId = "",
                                          const std::string& aFile = "")
  {
    // The corners run counter-clockwise from the lower left: a centre of 1000000 with aHalf 200000
    // spans 800000 to 1200000. The body is made on the library's board and then handed to the
    // footprint, because Bodies() looks at the footprint's children.
    auto body = addBody(*Library->LibraryBoard,
                        {{aX - aHalf, aY - aHalf},
                         {aX + aHalf, aY - aHalf},
                         {aX + aHalf, aY + aHalf},
                         {aX - aHalf, aY + aHalf}},
                        aModelType, aId, nullptr, aFile);
    body->OverallHeight = 500000;
    aFootprint->AddPCBObject(body);
    return body;
  }
  static std::vector<std::shared_ptr<TSimComponentBody>>
  Bodies(const std::shared_ptr<TSimLibComponent>& aFootprint)
  {
    // Children of other kinds fail the cast and are skipped; the bodies keep the footprint's
    // order.
    std::vector<std::shared_ptr<TSimComponentBody>> bodies;
    for (const auto& child : aFootprint->Children)
      if (auto body = std::dynamic_pointer_cast<TSimComponentBody>(child))
        bodies.push_back(body);
    return bodies;
  }

  std::shared_ptr<TSimLibrary> Library;
};

TEST_F(LibraryBodiesTest, BodiesComeOutAboutTheLibraryOriginAndGoBackIntoANewFootprint)
{
  // The two origin values differ in size and sign, so a swapped axis or a wrong sign would change
  // the extents checked below.
  Library->LibraryBoard->SetState_XOrigin(300000);
  Library->LibraryBoard->SetState_YOrigin(-200000);
  auto footprint = Library->addFootprint("SO8");
  Body(footprint, e3DModelType_Extruded, 1000000, 1000000, 200000, "Main");
  Body(footprint, e3DModelType_Cylinder, 2000000, 1000000, 100000, "Pin");
  Body(footprint, e3DModelType_Sphere, 3000000, 1000000, 50000, "Dot");
  auto data = Request();
  TPartPlacementObject record;
  data->GetPcbLibComponentBodyData(record);
  EXPECT_EQ(record.FPackageName, "SO8");
  ASSERT_TRUE(record.fBodyOutlines);
  ASSERT_EQ(record.fBodyOutlines->Count(), 3);
  double xl = 0, yl = 0, xh = 0, yh = 0;
  record.fBodyOutlines->GetRecord(0)->GetTrueExtent(xl, yl, xh, yh);
  EXPECT_EQ(record.fBodyOutlines->GetRecord(0)->ListName, "Main") << "the largest first";
  // Main's left edge is 1000000 - 200000 = 800000 on the board and 500000 from the origin; its
  // lower edge is 800000 - (-200000) = 1000000.
  EXPECT_DOUBLE_EQ(xl, 800000 - 300000);
  EXPECT_DOUBLE_EQ(yl, 800000 + 200000);
  EXPECT_EQ(record.GetBodyTypeStrFromListIndex(1), "Cylinder");
  EXPECT_EQ(record.GetBodyTypeStrFromListIndex(2), "Sphere");

  // The three lists make three bodies on a new footprint, then three status lines in order.
  data->FStatusReportList->Clear();
  // The new footprint is appended, so the library holds two and back() is the one just made.
  data->BodiesToCurrentLibComponent(record);
  ASSERT_EQ(Library->Components.size(), 2u);
  const auto made = Library->Components.back();
  EXPECT_EQ(made->Pattern, "NewCompFromSwPart");
  EXPECT_EQ(Bodies(made).size(), 3u);
  EXPECT_EQ(
      Lines(*data->FStatusReportList),
      (std::vector<std::string>{"Extruded Body added : Id : Main", "Cylinder Body added : Id : Pin",
                                "Sphere Body added : Id : Dot"}));
  EXPECT_EQ(LinesOf("view-update").size(), 1u) << "the library's board is redrawn";
}

TEST_F(LibraryBodiesTest, AnUpdateFindsABodyWhoseNameDiffersOnlyInLetterCase)
{
  auto footprint = Library->addFootprint("SO8");
  auto body = Body(footprint, e3DModelType_Extruded, 0, 0, 200000, "BodyExtrude_0");
  auto other = Body(footprint, e3DModelType_Extruded, 900000, 0, 200000, "Other");
  other->OverallHeight = 900000; // unlike the first, so the two are not merged
  auto data = Request();
  TPartPlacementObject record;
  data->GetPcbLibComponentBodyData(record);
  // The edits below go to record 0, so the test first makes sure that this record belongs to the
  // first body.
  ASSERT_EQ(record.fBodyOutlines->GetIndexOfListByName("BodyExtrude_0"), 0);
  auto& list = *record.fBodyOutlines->GetRecord(0);
  list.ListName = "BODYEXTRUDE_0";
  list.BodyHeight = 700000;
  // The offset becomes the standoff and the body height is added on top of it: 100000 + 700000
  // gives the overall height of 800000.
  list.offset = 100000;
  list.Colour = 0x0000FF;
  // With this name the second list matches no body: its green must not reach the other body, and
  // no third body may appear.
  record.fBodyOutlines->GetRecord(1)->ListName = "Unknown";
  record.fBodyOutlines->GetRecord(1)->Colour = 0x00FF00;
  const uint32_t otherColour = other->Color;
  data->UpdateBodiesInCurrentLibComponent(record);
  EXPECT_EQ(body->StandoffHeight, 100000);
  EXPECT_EQ(body->OverallHeight, 800000);
  EXPECT_EQ(body->Color, 0x0000FFu);
  EXPECT_EQ(other->Color, otherColour) << "a body without a list is left alone";
  EXPECT_EQ(Bodies(footprint).size(), 2u);
}

TEST_F(LibraryBodiesTest, OneRecordPerFootprintWithStepDataWhereThereIsAStepBody)
{
  Library->addFootprint("R0603");
  // The footprint with the STEP body stands between two without, so data given to the wrong record
  // would show.
  auto so8 = Library->addFootprint("SO8");
  Library->addFootprint("C0402");
  auto step = Body(so8, e3DModelType_Generic, 0, 0, 100000, "", "C:\\Models\\so8.step");
  step->BodyModel->StepText = "ISO-10303-21;\nEND-ISO-10303-21;\n";
  TEnvironmentScope appData{"APPDATA", "C:\\AppData"};
  auto data = Request();
  data->GetStepModelsFromCurrentLib();
  ASSERT_EQ(data->FPartPlacementList->Count(), 3);
  EXPECT_EQ(Designators(*data), (std::vector<std::string>{"R0603", "SO8", "C0402"}));
  for (int i = 0; i < 3; ++i)
  {
    const auto& r = *data->FPartPlacementList->GetPartRecord(i);
    EXPECT_EQ(r.FPackageName, r.FDes);
    EXPECT_TRUE(r.FTop);
    EXPECT_EQ(r.FActualPart, "C:\\Lib\\" + r.FDes + ".sldprt");
    // Compares two truth values, so the check fails both when SO8 lacks STEP data and when a
    // neighbour has some.
    EXPECT_EQ(r.fStepModel()->Count() > 0, i == 1) << r.FDes;
  }
}

TEST_F(LibraryBodiesTest, TheBodiesOfAFootprintWithAStepBodyAreReported)
{
  auto plain = Library->addFootprint("Plain");
  Body(plain, e3DModelType_Extruded, 0, 0, 100000, "E");
  auto data = Request();
  // The same request is used again below, so this call must leave the report empty for the exact
  // comparison at the end to hold.
  data->LoadStepFileIntoLibComponent("ignored.step");
  EXPECT_TRUE(data->FStatusReportList->IsEmpty()) << "no STEP body, no report";

  auto footprint = Library->addFootprint("WithStep");
  // The report is about the library's current component, so the second footprint is selected
  // before the next call.
  Library->SetState_CurrentComponent(footprint);
  auto body = Body(footprint, e3DModelType_Generic, 0, 0, 100000, "", "F");
  body->Name = "B1";
  EXPECT_EQ(data->GetActiveComponentInPcbLib(), "WithStep");
  data->LoadStepFileIntoLibComponent("");
  EXPECT_EQ(
      Lines(*data->FStatusReportList),
      (std::vector<std::string>{"F | Not_Embedded | Generic", "Body Name : B1 | Copper | 1"}));
  const auto boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 1u) << "the contour is shown";
  // Searching backwards from position 0 can match only at the very start, which makes this a test
  // of the prefix.
  EXPECT_EQ(boxes[0].rfind("Name : Contour Data", 0), 0u);
}

} // namespace

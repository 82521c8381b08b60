// The PCB placement list: which components become records and in which order, the fields of the
// records, the light and full preparation, and the scaling.
#include "tests/board3d/PlacementFixture.h"

#include <algorithm>

namespace
{

using PlacementListTest = PlacementTest;

TEST_F(PlacementListTest, ComponentChoice)
{
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  auto r1 = board->addComponent("R1", "0603", 0, 0);
  board->addComponent("C1", "", 10, 0); // no footprint
  auto r2 = board->addComponent("R2", "0603", 20, 0);
  // Graphical components are never placed. C1, which has no footprint, is left out as well but is
  // reported as an error.
  board->addComponent("G1", "LOGO", 30, 0)->ComponentKind = eComponentKind_Graphical;
  auto r3 = board->addComponent("R3", "0805", 40, 0);

  // Selection and panel ticks add up, and the result keeps board order whatever the order of the
  // ticks. Ticks that match nothing give an empty list, not the whole board.
  struct TCase
  {
    const char* Name;
    bool SelectR1;
    const char* Ticked;
    std::vector<std::string> Expected;
  } cases[] = {
      {"nothing selected or ticked: every placeable one in board order",
       false,
       "",
       {"R1", "R2", "R3"}},
      {"one selected and two ticked (any case)", true, "r3,R2", {"R1", "R2", "R3"}},
      {"ticked but no match, nothing selected", false, "X9", {}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    r1->Selected = c.SelectR1;
    GlobalReg->SetStringInRegistry("CheckedComponentsOnPanel", c.Ticked);
    // The selection and the ticks are taken in when the request is made, so both are set before
    // it.
    auto data = Request();
    data->PrepareGlobalPlacementList(true);
    EXPECT_EQ(Designators(*data), c.Expected);
    // The missing footprint is reported in each case, even when the ticks would not have taken C1.
    EXPECT_EQ(Lines(*data->FErrorReportList),
              (std::vector<std::string>{"These Components Have Missing Footprints: ", "C1"}));
  }
  (void)r2;
  (void)r3;
}

TEST_F(PlacementListTest, StoredTicksTakeComponentsByKeyAndTagsAreTheWholeBoards)
{
  // R1 twice, r1, two empty designators and a U1 that its designator tells apart; 10 mil apart.
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  // Without unique ids a tag starts as designator, underscore, designator, and grows while it is
  // already taken, letter case ignored. The second R1 finds R1_R1 in use and becomes R1_R1_R1. For
  // r1 both forms are taken, so it ends in _1. The empty designators give "_" and then "__".
  const char* const designators[] = {"R1", "R1", "r1", "", "", "U1"};
  for (int i = 0; i < 6; ++i)
    board->addComponent(designators[i], "0603", i * 100000, 0);
  // The tag of each as a build of the whole board gives it, in board order.
  const std::vector<std::string> tags = {"R1_R1", "R1_R1_R1", "r1_r1_r1_1", "_", "__", "U1_U1"};
  // Taken holds board positions. An empty LeftOut means that the left-out line is not checked, not
  // that nothing was left out. Components whose designator is not unique are named there with
  // footprint and position; U1 needs only its name.
  struct TCase
  {
    const char* Name;
    const char* Ticked;
    std::vector<int> Taken;
    const char* LeftOut;
  } cases[] = {
      {"nothing stored: every one", "", {0, 1, 2, 3, 4, 5}, ""},
      {"the second R1 and the second empty one by their keys",
       "R1_R1_R1,__",
       {1, 4},
       "R1 (0603 at 0, 0 mil), r1 (0603 at 20, 0 mil),  (0603 at 30, 0 mil), U1"},
      {"r1 alone, and U1 by its designator", "r1_r1_r1_1,U1", {2, 5}, ""},
      {"a designator stored before keys: every component of it, in any case", "r1", {0, 1, 2}, ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    GlobalReg->SetStringInRegistry("CheckedComponentsOnPanel", c.Ticked);
    auto data = Request();
    data->PrepareGlobalPlacementList(true);
    std::vector<std::string> expected, got;
    // The tags must be those of the whole board even when few components are taken. Numbered among
    // themselves, the second R1 would become R1_R1, and its stored key would then point to the
    // first one.
    for (const int i : c.Taken)
      expected.push_back(tags[static_cast<size_t>(i)]);
    for (int i = 0; i < data->FPartPlacementList->Count(); ++i)
      got.push_back(data->FPartPlacementList->GetPartRecord(i)->FAttributeName);
    EXPECT_EQ(got, expected);
    if (*c.LeftOut)
    {
      const auto lines = Lines(*data->FStatusReportList);
      // The line must appear exactly once, with the components in board order.
      EXPECT_EQ(
          std::count(lines.begin(), lines.end(),
                     std::string("Components not ticked in the panel, left out : ") + c.LeftOut),
          1)
          << ::testing::PrintToString(lines);
    }
  }
}

TEST_F(PlacementListTest, WhatIsLeftOutOrSharedIsSaidOnce)
{
  // G1 and N1 are not placed; R1 and R2 share the automatic part of 0603 at R1's height.
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  // R1 comes first, so its 200000, which is 20 mil, becomes the height of the shared part. R2's
  // 400000 causes the message, and R3 agrees with R1.
  board->addComponent("R1", "0603", 0, 0)->Height = 200000;
  board->addComponent("G1", "LOGO", 10, 0)->ComponentKind = eComponentKind_Graphical;
  board->addComponent("R2", "0603", 20, 0)->Height = 400000;
  board->addComponent("N1", "TIE", 30, 0)->ComponentKind = eComponentKind_NetTie_BOM;
  board->addComponent("R3", "0603", 40, 0)->Height = 200000;
  auto data = Request();
  // The full preparation is needed here because the light one decides no automatic parts.
  data->PrepareGlobalPlacementList(false);
  data->PrepareGlobalPlacementList(false); // a second build in the same request says nothing new
  EXPECT_EQ(Designators(*data), (std::vector<std::string>{"R1", "R2", "R3"}));
  const auto lines = Lines(*data->FStatusReportList);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Components not placed : G1, N1"), 1)
      << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "Components of footprint 0603 differ in height; their automatic part has "
                       "the height of R1 : 20 mil"),
            1)
      << ::testing::PrintToString(lines);

  // One height, everything placeable: neither line.
  auto plain = Sim.addBoard("C:\\Job\\Plain.PcbDoc");
  plain->addComponent("R1", "0603", 0, 0)->Height = 200000;
  plain->addComponent("R2", "0603", 20, 0)->Height = 200000;
  // A new request starts with an empty status list, so lines of the first board cannot disturb the
  // check.
  data = Request();
  data->PrepareGlobalPlacementList(false);
  for (const auto& line : Lines(*data->FStatusReportList))
  {
    EXPECT_EQ(line.find("not placed"), std::string::npos) << line;
    EXPECT_EQ(line.find("differ in height"), std::string::npos) << line;
  }
}

TEST_F(PlacementListTest, RecordFields)
{
  // The origin lies away from zero so that the test can tell absolute positions from relative
  // ones.
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc", 1000, 2000);
  auto r1 = board->addComponent("R1", "0603", 5000, 6000);
  r1->CommentText->Text = "10k";
  r1->SetSourceUniqueId("\\ABC");
  r1->SetSourceLibReference("RES");
  r1->Height = 0;
  auto u1 = board->addComponent("U1", "SO8", 7000, 8000, BottomLayerV7());
  // Negative angles are brought into the range of a full turn: -90 + 360 = 270.
  u1->Rotation = -90;
  u1->Height = 50000;
  u1->SetSourceUniqueId("\\ABC");                    // the same unique id as R1
  auto c1 = board->addComponent("C1", "0402", 0, 0); // no unique id

  auto data = Request();
  data->PrepareGlobalPlacementList(true);
  ASSERT_EQ(data->FPartPlacementList->Count(), 3);
  // Records follow board order: 0 is R1, 1 is U1 and 2 is C1.
  const auto r = data->FPartPlacementList->GetPcbRecord(0);
  EXPECT_EQ(r->fComp, r1);
  EXPECT_EQ(r->FPackageName, "0603");
  EXPECT_EQ(r->fFootprint, "0603");
  EXPECT_EQ(r->FComment, "10k");
  EXPECT_EQ(r->FX, 5000) << "the light list keeps absolute positions";
  EXPECT_TRUE(r->FTop);
  EXPECT_EQ(r->FHeight, 100000) << "height 0 becomes 10 mil";
  EXPECT_EQ(r->FPdmKey, "RES");
  EXPECT_EQ(r->fUniqueId, "\\ABC");
  // The unique id serves as the tag when there is one. U1 repeats R1's id, so its designator is
  // added, giving \ABC_U1. C1 has no id and gets its designator twice.
  EXPECT_EQ(r->FAttributeName, "\\ABC");
  EXPECT_EQ(r->FPartName, "0603");
  EXPECT_EQ(r->FPartConfig, "Default");
  EXPECT_EQ(r->fPartColour, clLime) << "default colour of the letter R";
  EXPECT_FALSE(r->FAutoPart) << "the light list decides no automatic parts";

  const auto u = data->FPartPlacementList->GetPcbRecord(1);
  EXPECT_EQ(u->FRotation, 270);
  EXPECT_FALSE(u->FTop);
  EXPECT_EQ(u->FHeight, 50000);
  EXPECT_EQ(u->FAttributeName, "\\ABC_U1");
  EXPECT_EQ(data->FPartPlacementList->GetPartRecord(2)->FAttributeName, "C1_C1");
  // Only the repeated id is reported; C1's missing id gives no message.
  ASSERT_EQ(data->fMessagePanelMgr->Count(), 1);
  const auto entry = data->fMessagePanelMgr->GetObject(0);
  EXPECT_EQ(entry->MessageClass(), "Zarize");
  EXPECT_EQ(entry->MessageText(), "Duplicate Unique ID for : U1");
  EXPECT_EQ(entry->ImageIndex(), 175);
  EXPECT_EQ(entry->Process(), "PCB:Zoom");
  (void)c1;
}

TEST_F(PlacementListTest, AColourThatIsNoColourReportsTheRecordAndKeepsItsEarlierFields)
{
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  board->addComponent("R1", "0603", 5000, 6000)->Height = 0;
  board->addComponent("C1", "0402", 0, 0);
  // The entry for R cannot be converted to a colour, while the one for C can, so a single record
  // fails.
  GlobalReg->SetStringInRegistry("ColourList", "R=NoColour,C=clBlue");
  auto data = Request();
  data->PrepareGlobalPlacementList(true);
  EXPECT_EQ(
      Lines(*data->FErrorReportList),
      std::vector<std::string>{
          "Exception adding entry to place list : R1 | 'NoColour' is not a valid colour value"});
  // The failed record stays in the list, and the next component is still handled.
  ASSERT_EQ(data->FPartPlacementList->Count(), 2);
  const auto& r = *data->FPartPlacementList->GetPartRecord(0);
  EXPECT_EQ(r.FAttributeName, "R1_R1");
  // Tag and height are set before the colour, so they survive the failure; the colour itself stays
  // 0.
  EXPECT_EQ(r.FHeight, 100000);
  EXPECT_EQ(r.fPartColour, 0);
  EXPECT_EQ(data->FPartPlacementList->GetPartRecord(1)->fPartColour, StringToColor("clBlue"));
}

TEST_F(PlacementListTest, FullPreparationMovesToTheOriginAndNamesAutomaticParts)
{
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc", 1000, 2000);
  board->addComponent("R1", "0603", 5000, 6000);
  board->addComponent("U1", "SO8", 7000, 8000);
  // Only SO8 has a part file in the parts folder. U1 therefore uses that file, and R1 has to get
  // an automatic part.
  Put("Lib\\SO8.sldprt");
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\Lib");
  GlobalReg->SetBooleanInRegistry("PdmSupport", true);
  auto data = Request();
  data->PrepareGlobalPlacementList(false);
  const auto& r = *data->FPartPlacementList->GetPartRecord(0);
  // The full preparation subtracts the origin: 5000 - 1000 and 6000 - 2000 both give 4000.
  EXPECT_EQ(r.FX, 4000);
  EXPECT_EQ(r.FY, 4000);
  EXPECT_TRUE(r.FAutoPart);
  // The automatic part is named after the footprint, in a folder named after the board beside the
  // PCB file.
  EXPECT_EQ(r.FActualPart, "C:\\Job\\MainAutoParts\\0603.sldprt");
  const auto& u = *data->FPartPlacementList->GetPartRecord(1);
  EXPECT_FALSE(u.FAutoPart);
  EXPECT_EQ(u.FActualPart, "C:\\Lib\\SO8.sldprt");
  EXPECT_FALSE(DirectoryExists("C:\\Job\\MainAutoParts")) << "no automatic-part folder with PDM";
  EXPECT_TRUE(data->FErrorReportList->IsEmpty());
  // The index of the parameter message must be that of the last status line, which shows that
  // nothing is reported after it.
  EXPECT_EQ(
      data->FStatusReportList->IndexOf("PDM Support on but no Sch. Component Parameters selected"),
      data->FStatusReportList->Count() - 1)
      << "the parameter data are gathered last";

  // The same board without PDM support does create the folder for automatic parts.
  GlobalReg->SetBooleanInRegistry("PdmSupport", false);
  data = Request();
  data->PrepareGlobalPlacementList(false);
  EXPECT_TRUE(DirectoryExists("C:\\Job\\MainAutoParts"));
  EXPECT_TRUE(data->FErrorReportList->IsEmpty());
}

TEST_F(PlacementListTest, ScalingTakesPositionsOutlinesAndAutomaticPartBodies)
{
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  board->addComponent("R1", "0603", 1000, 2000);
  board->addComponent("R2", "0603", 3000, 4000);
  auto data = Request();
  data->PrepareGlobalPlacementList(true);
  const auto r1 = data->FPartPlacementList->GetPcbRecord(0);
  const auto r2 = data->FPartPlacementList->GetPcbRecord(1);
  // The light list marks no automatic parts, so R1 is marked by hand and R2 stands for a component
  // with a part file.
  r1->FAutoPart = true;
  for (const auto& record : {r1, r2})
  {
    // Both records get the same outline and body, 100 long, so any difference after scaling comes
    // from the automatic part flag alone.
    record->FOutlineList()->AddLine(0, 0, 100, 0);
    auto body = std::make_shared<TBoardOutlineObjectList>();
    body->AddLine(0, 0, 100, 0);
    record->fBodyOutlines->Add(body);
  }
  data->ScalePlacementList(0.5);
  EXPECT_EQ(r1->FX, 500);
  EXPECT_EQ(r2->FY, 2000);
  EXPECT_EQ(r1->FOutlineList()->GetRecord(0)->X2, 50);
  EXPECT_EQ(r2->FOutlineList()->GetRecord(0)->X2, 50);
  EXPECT_EQ(r1->fBodyOutlines->Items(0)->GetRecord(0)->X2, 50) << "automatic part";
  // R2's body keeps its 100 while its position and outline are halved.
  EXPECT_EQ(r2->fBodyOutlines->Items(0)->GetRecord(0)->X2, 100) << "part file: bodies unused";
}

TEST_F(PlacementListTest, SmallerReaders)
{
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc", 1000, 0);
  auto r1 = board->addComponent("R1", "0603", 5000, 0, BottomLayerV7());
  r1->Rotation = 30;
  board->addComponent("R2", "0603", 6000, 0);
  auto data = Request();
  data->PrepareGlobalPlacementList(true);
  // The selection is changed after the list was built. With the export of all components turned
  // off, only R1 is handed over below.
  r1->Selected = true;
  data->FExportAllComponents = false;
  data->UpdatePlaceListRotationsForIdf();
  // On the bottom side the angle is mirrored: 180 - 30 = 150. R2 on the top side keeps 0.
  EXPECT_EQ(data->FPartPlacementList->GetPartRecord(0)->FRotation, 150);
  EXPECT_EQ(data->FPartPlacementList->GetPartRecord(1)->FRotation, 0);

  TPartObjectList parts;
  data->GetComponentDataFromVedidiExt(parts, ".sldprt");
  ASSERT_EQ(parts.Count(), 1) << "the selected one";
  EXPECT_EQ(parts.GetPartRecord(0)->Name(), "R1");
  // The light list holds the absolute 5000, so the origin's 1000 is taken off while the parts are
  // gathered.
  EXPECT_EQ(parts.GetPartRecord(0)->X1(), 4000);
  EXPECT_FALSE(parts.GetPartRecord(0)->Top());
  EXPECT_EQ(parts.GetPartRecord(0)->AttributeName(), "R1_R1");

  const auto body = std::make_shared<TBoardOutlineObjectList>();
  // The circle goes in first and takes index 0; the sphere and the cylinder added by the loop
  // follow as 1 and 2.
  body->AddCircle(0, 0, 5);
  auto record = data->FPartPlacementList->GetPcbRecord(0);
  record->fBodyOutlines->Add(body);
  EXPECT_EQ(record->GetBodyTypeStrFromListIndex(0), "Extrude") << "a circle is no body kind";
  for (const TElementType kind : {etSphere, etCylinder})
  {
    auto round = std::make_shared<TBoardOutlineObjectList>();
    round->Add(TOutlineObject::Create(kind, 0, 0, 0, 0, 0, 0, 5, 0, 0, false));
    record->fBodyOutlines->Add(round);
  }
  EXPECT_EQ(record->GetBodyTypeStrFromListIndex(1), "Sphere");
  EXPECT_EQ(record->GetBodyTypeStrFromListIndex(2), "Cylinder");
  // A second element in the cylinder's list makes it an ordinary extruded body, since a round kind
  // must stand alone.
  record->fBodyOutlines->Items(2)->AddLine(0, 0, 1, 1);
  EXPECT_EQ(record->GetBodyTypeStrFromListIndex(2), "Extrude") << "exactly one element";

  auto variant = std::make_shared<TStringList>();
  variant->Add("R1");
  variant->Add("R2");
  record->fVariantDesLists->AddObject("DesList_Lite", variant);
  TStringList lines;
  record->ShowDesLists(lines);
  // The first line gives the record's own footprint and designator, followed by one line for the
  // variant list with its designators joined by commas.
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"0603(R1)", "DesList_Lite : R1,R2"}));
}

} // namespace

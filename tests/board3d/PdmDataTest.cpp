// Parameter data and designator lists of the placement records: the selected parameters from the
// component's fields or the matching schematic part, grouping by part number (letter case
// ignored), variant lists shared by the records of one part number, variants and library
// references.
#include "tests/board3d/PlacementFixture.h"

namespace
{

// Records are put into the placement list by hand through Add(), not built from the board, so each
// test decides exactly what a record holds. The request behind them is made on first use.
class PdmDataTest : public PlacementTest
{
protected:
  void SetUp() override
  {
    PlacementTest::SetUp();
    Board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
    Project = Sim.addProject("C:\\Job\\Job.PrjPcb");
    Sheet = Project->addDocument("SCH", "C:\\Job\\Sheet.SchDoc");
  }
  /// A component and its record; its source unique id is "\<aDes>-id".
  std::shared_ptr<TPartPlacementObject> Add(const std::string& aDes, const std::string& aPn = "",
                                            const std::string& aFootprint = "0603")
  {
    auto comp = Board->addComponent(aDes, aFootprint, 0, 0);
    comp->CommentText->SetState_Text("10k " + aDes);
    comp->SetSourceLibReference("RES");
    comp->SetSourceDescription("Resistor");
    // Schematic parts are matched by the last section of this path: "\SHEET\R1-id" finds the part
    // whose unique id is "R1-id".
    comp->SetSourceUniqueId("\\SHEET\\" + aDes + "-id");
    auto record =
        TIdfPartPlacementObject::Create<TPartPlacementObject>(aDes, aFootprint, "", 0, 0, 0, true);
    // The record needs its component for the component fields and the unique id; a record without
    // one is passed over when parameters are gathered.
    record->fComp = comp;
    // The part number is the PN item of the parameter text. Without aPn the text stays empty and
    // the record belongs to no part number group.
    if (!aPn.empty())
      record->fSchParams = "RES|PN=" + aPn;
    // The first Add() of a test also creates the request, so settings must be stored before it.
    Data()->FPartPlacementList->Add(record);
    return record;
  }
  TCommonPcb3DFormAdV8* Data()
  {
    // Settings are read when the request is made. After a change a test resets FData, which also
    // drops the old placement list; the next call starts with an empty one.
    if (!FData)
      FData = Request();
    return FData.get();
  }
  std::vector<std::string> Status() { return Lines(*Data()->FStatusReportList); }
  static std::vector<std::string> Items(const std::shared_ptr<TStringList>& aList)
  {
    // A missing list and an empty one look the same to the caller.
    return aList ? Lines(*aList) : std::vector<std::string>{};
  }
  /// The designators of the record's variant item aName.
  static std::shared_ptr<TStringList> VariantList(const TPartPlacementObject& aRecord,
                                                  const std::string& aName)
  {
    const int index = aRecord.fVariantDesLists->IndexOf(aName);
    return index < 0 ? nullptr : aRecord.fVariantDesLists->ObjectAs<TStringList>(index);
  }

  std::shared_ptr<TSimBoard> Board;
  std::shared_ptr<TSimProject> Project;
  std::shared_ptr<TSimDocument> Sheet;
  std::unique_ptr<TCommonPcb3DFormAdV8> FData;
};

TEST_F(PdmDataTest, ComponentFieldsNeedNoProjectCompile)
{
  // Both names are fields of the PCB component, so the values are found without compiling the
  // project.
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "Comment|Footprint");
  auto r1 = Add("R1");
  Data()->GetParameterData();
  EXPECT_EQ(Project->CompileCount, 0);
  // An item containing a blank is put in quotes as a whole, name included. The lookup below
  // ignores letter case and returns the value without the quotes.
  EXPECT_EQ(r1->fSchParams, "RES|\"Comment=10k R1\"|Footprint=0603");
  EXPECT_EQ(r1->GetParamValue("comment"), "10k R1");

  FData.reset();
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "LibraryReference|Description|DesList");
  auto r2 = Add("R2");
  Data()->GetParameterData();
  // The items do not follow the order of selection: Description comes before LibraryReference.
  // DesList adds no item here.
  EXPECT_EQ(r2->fSchParams, "RES|Description=Resistor|LibraryReference=RES");
}

TEST_F(PdmDataTest, SchematicPartGivesItsSelectedParametersOnly)
{
  // PN is not a component field, so this selection needs the schematic and compiles the project
  // once.
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "PN|Comment");
  Sheet->addPart("R9")->UniqueIdName = "other";
  auto part = Sheet->addPart("R1");
  // The id differs from the component's "R1-id" only in letter case and still matches.
  part->UniqueIdName = "r1-ID";
  // Value is not selected and is left out. Comment is selected, but the part has no such parameter
  // and the component's own comment is not used in its place.
  part->addParameter("Value", "10k").addParameter("PN", "P-100");
  Sheet->addPart("R2")->UniqueIdName = "R2-id";
  auto r1 = Add("R1");
  auto r2 = Add("R2");
  auto r3 = Add("R3");
  // R3 has no schematic part, so its earlier text must survive and a message is given. R2 has a
  // part without parameters: it gets a different message and an empty text.
  r3->fSchParams = "kept";
  // This record has no component; it is skipped without a message.
  auto unplaced =
      TIdfPartPlacementObject::Create<TPartPlacementObject>("X1", "", "", 0, 0, 0, true);
  Data()->FPartPlacementList->Add(unplaced);
  Data()->GetParameterData();
  EXPECT_EQ(Project->CompileCount, 1);
  EXPECT_EQ(r1->fSchParams, "RES|PN=P-100");
  EXPECT_EQ(r2->fSchParams, "");
  EXPECT_EQ(r3->fSchParams, "kept");
  EXPECT_EQ(unplaced->fSchParams, "");
  EXPECT_EQ(Texts(*Data()),
            (std::vector<std::string>{
                "No Parameter info to add to custom properties for : R2",
                "Failed to find a schematic component to match : R3 (using Unique ID) | Custom "
                "properties will not be added"}));
  const auto entry = Data()->fMessagePanelMgr->GetObject(1);
  EXPECT_EQ(entry->MessageClass(), "Zarize");
  EXPECT_EQ(entry->ImageIndex(), 175);
}

TEST_F(PdmDataTest, NothingSelectedOrNoPartsFound)
{
  Add("R1");
  Data()->GetParameterData();
  EXPECT_EQ(Status(),
            std::vector<std::string>{"PDM Support on but no Sch. Component Parameters selected"});

  FData.reset();
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "PN|Comment");
  auto r2 = Add("R2");
  // With no schematic documents the search finds no parts, and the component's fields step in.
  // They supply Comment but not PN.
  Project->LogicalDocuments.clear();
  Data()->GetParameterData();
  EXPECT_EQ(Status(), std::vector<std::string>{"No schematic components found in project"});
  EXPECT_EQ(r2->fSchParams, "RES|\"Comment=10k R2\"") << "the component's fields instead";
}

TEST_F(PdmDataTest, DesignatorListsGroupByPartNumberIgnoringCase)
{
  // The two rounds differ only in the letter case of the third part number and must give the same
  // groups.
  for (const auto& values : std::vector<std::vector<std::string>>{{"A", "B", "A"}, {"A", "B", "a"}})
  {
    SCOPED_TRACE(values[2]);
    FData.reset();
    auto r1 = Add("R1", values[0]);
    auto r2 = Add("R2", values[1]);
    auto r3 = Add("R3", values[2]);
    auto r4 = Add("R4");
    // Filling the lists twice must not repeat designators: R1 and R3 still appear once each.
    Data()->FPartPlacementList->PopulateDesListsByParameter();
    Data()->FPartPlacementList->PopulateDesListsByParameter();
    EXPECT_EQ(Items(r1->fDesListByParameter()), (std::vector<std::string>{"R1", "R3"}));
    EXPECT_EQ(Items(r3->fDesListByParameter()), (std::vector<std::string>{"R1", "R3"}));
    EXPECT_EQ(Items(r2->fDesListByParameter()), (std::vector<std::string>{"R2"}));
    EXPECT_TRUE(Items(r4->fDesListByParameter()).empty());
  }
}

TEST_F(PdmDataTest, VariantListsAreSharedByThePartNumber)
{
  auto r1 = Add("R1", "A");
  auto r2 = Add("R2", "B");
  auto r5 = Add("R5", "a");
  Add("R6");
  // R5 is not fitted in Lite, so the list for part number A holds only R1, yet R5's record carries
  // that list too.
  Project->addVariant("Lite")->addVariation("R5");
  TStringList lists;
  // The request already exists since the first Add(), so the flag is set on it directly; a
  // registry change would come too late.
  Data()->FPdmSupport = true;
  Data()->GetVariantDataInterfaceLists(lists);
  const auto list = VariantList(*r1, "DesList_Lite");
  ASSERT_TRUE(list);
  EXPECT_EQ(Lines(*list), std::vector<std::string>{"R1"});
  // The pointers are compared, not the contents.
  EXPECT_EQ(VariantList(*r5, "DesList_Lite"), list) << "one object in both records";
  EXPECT_EQ(Items(VariantList(*r2, "DesList_Lite")), std::vector<std::string>{"R2"});
  EXPECT_EQ(lists.Count(), 1);
  EXPECT_EQ(lists[0], "Lite");
  const auto variations = lists.ObjectAs<TInterfaceListObject>(0);
  ASSERT_TRUE(variations);
  EXPECT_EQ(variations->Count(), 1);
  // Only the fitted records with a part number, R1 and R2, are reported as added; R5 and R6 get no
  // such line.
  EXPECT_EQ(Status(),
            (std::vector<std::string>{"Variants with Not Fitted Components :",
                                      "DesList_Lite | added : R1: DesList_Lite | 0",
                                      "DesList_Lite | added : R2: DesList_Lite | 0", "Lite : R5"}));

  // Gathered again, each record still holds one item of the name.
  Data()->AddDeslistsToPlaceListForVariantByParameter("Lite", TStringList());
  // The second gathering leaves nobody out, so the list becomes R1,R5 and replaces the earlier
  // item instead of standing beside it.
  EXPECT_EQ(r5->fVariantDesLists->Count(), 1);
  EXPECT_EQ(Items(VariantList(*r5, "DesList_Lite")), (std::vector<std::string>{"R1", "R5"}));
  TStringList shown;
  Data()->FPartPlacementList->DesListsForAllPartObjectsToList(shown);
  EXPECT_EQ(Lines(shown)[0], "0603(R1)");
  EXPECT_EQ(Lines(shown)[1], "DesList_Lite : R1,R5");
}

TEST_F(PdmDataTest, VariantListsByFootprintAndVariantLines)
{
  auto r1 = Add("R1", "", "0603");
  auto c1 = Add("C1", "", "0402");
  auto r2 = Add("R2", "", "0603");
  TStringList notFitted;
  // The lower-case name still excludes R2.
  notFitted.Add("r2");
  Data()->AddDeslistsToPlaceListForVariant("V1", notFitted);
  EXPECT_EQ(Items(VariantList(*r1, "DesList_V1")), std::vector<std::string>{"R1"});
  EXPECT_EQ(Items(VariantList(*c1, "DesList_V1")), std::vector<std::string>{"C1"});
  // Grouped by footprint, a component that is not fitted gets no item at all, even though R1 of
  // the same footprint has one. Grouping by part number differs: there it shares the list.
  EXPECT_FALSE(VariantList(*r2, "DesList_V1"));

  TStringList lines;
  Data()->GetVariantData(lines);
  TStringList ext;
  Data()->GetVariantDataExt(ext);
  EXPECT_TRUE(lines.IsEmpty());
  EXPECT_EQ(Status(), (std::vector<std::string>{
                          "Variants:", "Variants:", "No Variants defined in the current Project"}));
  TStringList none;
  Data()->GetVariantDataInterfaceLists(none);
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(Status().back(), "No Variants defined in the current Project");

  Project->addVariant("Full");
  Project->addVariant("Lite")->addVariation("R1").addVariation("C1");
  Data()->GetVariantData(lines);
  // A variant without variations still gets a line, with nothing after the equals sign.
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"Full=", "Lite=R1,C1"}));
  Data()->GetVariantDataExt(ext);
  ASSERT_EQ(ext.Count(), 2);
  // This form hangs the designators on each variant as a list object instead of writing them into
  // the line.
  EXPECT_EQ(Lines(*ext.ObjectAs<TStringList>(1)), (std::vector<std::string>{"R1", "C1"}));
}

TEST_F(PdmDataTest, LibraryReferenceLines)
{
  Board->addComponent("R1", "0603", 0, 0)->SetSourceLibReference("RES");
  Board->addComponent("C1", "0603", 0, 0)->SetSourceLibReference("CAP");
  Board->addComponent("R2", "0603", 0, 0)->SetSourceLibReference("res");
  // No component is selected here, so all of them are asked for.
  Data()->FExportAllComponents = true;
  TStringList list;
  // A line already in the list is extended, so C1 joins C9. R2's "res" falls under RES because
  // letter case is ignored.
  list.Add("CAP=C9");
  Data()->GetLibRefVersesDesList(list);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"CAP=C9,C1", "RES=R1,R2"}));
}

} // namespace

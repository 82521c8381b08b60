// Custom properties of the model's parts and assembly: the designator-list text, the components'
// schematic parameters written once per part and configuration ("AddBomConfigurations"), the
// designator-list properties by part selection, and the report of the parts' properties.
#include "tests/swbuilder/SyncFixture.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace
{

/// R1 and R2 share the part R0805, U1 has the part SO8, C1 the part C0603; the schematic gives R1
/// and R2 "Cfg|PN=123|Value=10k" and U1 "Cfg|PN=456|Value=1u"; C1 has no selected parameter.
class CustomPropertiesTest : public TSyncTest
{
protected:
  void SetUp() override
  {
    // The base set-up comes first, because Sim and Board are used by the lines below.
    TSyncTest::SetUp();
    Project = Sim.addProject("C:\\Work\\Main.PrjPcb");
    Sheet = Project->addDocument("SCH", "C:\\Work\\Sheet.SchDoc");
    AddComponent("R1", "R0805", 1000, "123", "10k");
    AddComponent("R2", "R0805", 1200, "123", "10k");
    AddComponent("U1", "SO8", 1400, "456", "1u");
    // The empty part number leaves C1 without any schematic parameter, which makes it the part
    // with nothing to write.
    AddComponent("C1", "C0603", 1600, "", "");
    Resistor = MakePart("R0805");
    Chip = MakePart("SO8");
    Capacitor = MakePart("C0603");
    StartAssembly();
    // Each part is placed at its component's own board position, converted to metres, so the board
    // and the assembly agree on all four.
    for (const auto& [Des, Footprint, File] :
         {std::tuple{"R1", "R0805", Resistor}, std::tuple{"R2", "R0805", Resistor},
          std::tuple{"U1", "SO8", Chip}, std::tuple{"C1", "C0603", Capacitor}})
      Place(Des, Footprint, File,
            FrontTransform(Metres(Component(Des)->X), Metres(Component(Des)->Y), 0, 0, true));
    SaveAssembly();
    // The settings are stored before a test makes its link with AddBomConfigurations. The
    // parameter names form one text separated by "|".
    GlobalReg->SetBooleanInRegistry("PdmSupport", true);
    GlobalReg->SetStringInRegistry("SelectedSchParameters", "PN|Value");
  }

  void AddComponent(const std::string& aDes, const std::string& aFootprint, int aXMil,
                    const std::string& aPn, const std::string& aValue)
  {
    const auto C = Board->addComponent(aDes, aFootprint, aXMil * cMil, 500 * cMil);
    // The library reference becomes the first entry of the component's parameter text, as in
    // "Cfg|PN=123|Value=10k".
    C->SetSourceLibReference("Cfg");
    // The path ends in the id given to the schematic part below: R1 has "\SHEET\R1-id" and its
    // part "R1-id". Change both together, or the component no longer points to its part.
    C->SetSourceUniqueId("\\SHEET\\" + aDes + "-id");
    // The comment is what designator lists are grouped by when parts are selected by comment, so
    // R1 and R2 share "10k".
    C->CommentText->SetState_Text(aValue.empty() ? "cap" : aValue);
    const auto Part = Sheet->addPart(aDes);
    Part->UniqueIdName = aDes + "-id";
    if (!aPn.empty())
      Part->addParameter("PN", aPn).addParameter("Value", aValue);
  }

  /// "AddBomConfigurations" on a new link; aPrepare may change the link's lists once they are
  /// read, before the properties are written.
  void AddBomConfigurations(const std::function<void(TToSw&)>& aPrepare = {})
  {
    Link = MakeLink();
    if (aPrepare)
    {
      // Settings come first, then the lists, then the caller's changes. The write below has to
      // find the lists already loaded, otherwise it would read them itself and the changes would
      // not count.
      ASSERT_TRUE(Link->InitialiseSettings(true));
      Link->LoadPlaceListsForCompare();
      aPrepare(*Link);
    }
    Link->LoadParametersIntoSwParts(true);
  }

  std::shared_ptr<IModelDoc2> PartDoc(const std::string& aFile) { return Document(aFile); }
  /// A property of a part's configuration ("" its own set); "<none>" when absent.
  std::string Property(const std::string& aFile, const std::string& aConfig,
                       const std::string& aName)
  {
    const auto Doc = PartDoc(aFile);
    if (!Doc)
      return "<no part>";
    for (const std::string& Name : Doc->GetCustomInfoNames2(aConfig))
      if (Name == aName)
        return Doc->Extension()->CustomPropertyManager(aConfig)->Get(aName);
    return "<none>";
  }
  int Saves(const std::string& aTitle) const
  {
    // Counts the log lines that begin with the save call and this title; rfind from position 0
    // tests the prefix only. The text after the title is ignored.
    const auto& Log = Server->Running->CallLog.Log();
    return static_cast<int>(
        std::count_if(Log.begin(), Log.end(),
                      [&](const std::string& aLine)
                      { return aLine.rfind("IModelDoc2.Save3 " + aTitle, 0) == 0; }));
  }
  bool PcbComp(const std::string& aDes, TToSw& aLink)
  {
    const int At = aLink.FPartPlacementList->GetIndexOfDes(aDes);
    return At >= 0 && aLink.FPartPlacementList->GetPcbRecord(At)->fComp;
  }

  std::shared_ptr<TSimProject> Project;
  std::shared_ptr<TSimDocument> Sheet;
  std::string Resistor, Chip, Capacitor;
};

TEST_F(CustomPropertiesTest, DesignatorListTextIsCompressedOnlyWithFormatDesList)
{
  struct TCase
  {
    const char* Name;
    bool Format;
    const char* Input;
    const char* Expected;
  };
  // Input is separated by commas and output by spaces. Numbers sort by value, so R10 comes after
  // R5. With compression, neighbours join into a range, and two are enough: C1,C2 gives C1-C2,
  // while R5 stays alone after R1-R3.
  const TCase Cases[] = {
      {"compressed", true, "R1,R2,R3,R5", "R1-R3 R5"},
      {"plain", false, "R1,R2,R3,R5", "R1 R2 R3 R5"},
      {"plain, sorted", false, "R5,R3,R10,R1", "R1 R3 R5 R10"},
      {"compressed, sorted", true, "R3,R1,R2,C2,C1", "C1-C2 R1-R3"},
      {"empty", true, "", ""},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    Link->fFormatDesList = Case.Format;
    // Starts with a leftover text so that the empty case shows the output is cleared and not just
    // left untouched.
    std::string Text = "old";
    Link->FormatDesList(Case.Input, Text);
    EXPECT_EQ(Text, Case.Expected);
  }
}

TEST_F(CustomPropertiesTest, ParametersAreWrittenOncePerPartWithoutTheFirstEntry)
{
  AddBomConfigurations(
      [](TToSw& L)
      {
        // The lists are indexed by position, so the designator is looked up first; a negative
        // index means it is not there.
        const int C1 = L.FPartPlacementList->GetIndexOfDes("C1");
        ASSERT_GE(C1, 0);
        // One entry only: nothing to write.
        L.FPartPlacementList->GetPartRecord(C1)->fSchParams = "Cfg";
        // "default" is no part configuration of its own.
        for (const char* Des : {"R1", "R2"})
          L.FPartPlacementList->GetPartRecord(L.FPartPlacementList->GetIndexOfDes(Des))
              ->FPartConfig = "default";
      });
  EXPECT_EQ(Property(Resistor, "", "PN"), "123");
  EXPECT_EQ(Property(Resistor, "", "Value"), "10k");
  // The first entry, "Cfg", names the reference and is not a property, so it must not appear among
  // the written ones.
  EXPECT_EQ(Property(Resistor, "", "Cfg"), "<none>");
  // The part configuration set to "default" above must lead to the part's own set, not to the
  // configuration "Default".
  EXPECT_EQ(Property(Resistor, "Default", "PN"), "<none>") << "not as a configuration";
  EXPECT_EQ(Property(Chip, "", "PN"), "456");
  EXPECT_TRUE(PartDoc(Capacitor)->GetCustomInfoNames2("").empty());
  EXPECT_EQ(Saves("R0805.sldprt"), 1) << "R1 and R2 write and save their part once";
  EXPECT_EQ(Saves("SO8.sldprt"), 1);
  EXPECT_EQ(Saves("C0603.sldprt"), 0);
  // Two parts with two properties each make 4 calls. If R2 wrote to the shared part again, there
  // would be 6.
  EXPECT_EQ(Server->Running->CallLog.Count("ICustomPropertyManager.Add2"), 4);
  EXPECT_TRUE(PanelHas("Custom Properties added to 2 parts"));
  // The file holds what was written.
  Sw()->CloseDoc("R0805.sldprt");
  // With the document closed, Property has to get it again from the file, so this proves the value
  // was saved.
  EXPECT_EQ(Property(Resistor, "", "Value"), "10k");
}

TEST_F(CustomPropertiesTest, ARunWithoutListsReadsThemFromTheBoardAndTheAssembly)
{
  // Nothing is prepared here, so the link starts without lists and must load the settings, the
  // board and the assembly by itself.
  AddBomConfigurations();
  EXPECT_EQ(Property(Resistor, "", "PN"), "123");
  EXPECT_EQ(Property(Chip, "", "Value"), "1u");
  // The parts are counted per component, 4 on each side, whereas the row below counts written part
  // files: R1 and R2 share one and C1 writes none.
  EXPECT_TRUE(PanelHas("Part Counts: Assembly > 4 | PCB > 4"));
  EXPECT_TRUE(PanelHas("Custom Properties added to 2 parts"));
  EXPECT_FALSE(Sw()->CommandInProgress) << "the session it started is ended";
}

TEST_F(CustomPropertiesTest, WithConfigsTheFirstEntryNamesAConfigurationMadeAfresh)
{
  GlobalReg->SetBooleanInRegistry("UseConfigsForPdmSupport", true);
  {
    // The part already has "Cfg" holding an old property.
    const auto Doc = PartDoc(Resistor);
    ASSERT_TRUE(Doc->AddConfiguration2("Cfg", "", "", false, false, false, false, 0));
    ASSERT_EQ(Doc->Extension()->CustomPropertyManager("Cfg")->Add2("Old", 30, "x"), 1);
    // Adding "Cfg" also showed it, so "Default" is shown again to start the run from the usual
    // state.
    ASSERT_TRUE(Doc->ShowConfiguration2("Default"));
  }
  AddBomConfigurations();
  // The old property is gone, so the configuration was replaced and not merely written over.
  EXPECT_EQ(Property(Resistor, "Cfg", "Old"), "<none>");
  EXPECT_EQ(Property(Resistor, "Cfg", "PN"), "123");
  EXPECT_EQ(Property(Resistor, "Cfg", "Value"), "10k");
  // With configurations in use the values go to "Cfg" alone, and the part's own set stays empty of
  // them.
  EXPECT_EQ(Property(Resistor, "", "PN"), "<none>");
  // SO8 had no such configuration: it is made.
  EXPECT_TRUE(PartDoc(Chip)->GetConfigurationByName("Cfg"));
  EXPECT_EQ(Property(Chip, "Cfg", "PN"), "456");
  EXPECT_TRUE(PanelHas("Custom Properties added to 2 parts"));
}

TEST_F(CustomPropertiesTest, DesignatorListsFollowThePartSelection)
{
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "PN|Value|DesList");
  // Compression is on, so the two resistors are expected as "R1-R2" and not as "R1 R2".
  GlobalReg->SetBooleanInRegistry("FormatDesList", true);
  struct TCase
  {
    const char* Name;
    int Selection;
    const char* ResistorList;
  };
  // By library reference the list is keyed by the part file's name ("R0805" is no reference
  // here: nothing); by comment R1 and R2 share "10k"; by footprint R0805.
  const TCase Cases[] = {
      {"library reference", 2, "<none>"},
      {"comment", 4, "R1-R2"},
      {"footprint", 0, "R1-R2"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    GlobalReg->SetIntegerInRegistry("PartSelectionIndex", Case.Selection);
    for (const auto& File : {Resistor, Chip})
    {
      // The same part documents serve all three cases. Without this clean-up, a list written by an
      // earlier case could satisfy a later one.
      const auto Doc = PartDoc(File);
      for (const std::string& Name : Doc->GetCustomInfoNames2(""))
        Doc->DeleteCustomInfo2("", Name);
    }
    AddBomConfigurations();
    EXPECT_EQ(Property(Resistor, "", "DesList_Main"), Case.ResistorList);
    // This list is grouped by the value of "PN", which R1 and R2 share as "123", so it is the same
    // for every selection.
    EXPECT_EQ(Property(Resistor, "", "DesList_PN_Main"), "R1-R2");
    EXPECT_EQ(Property(Chip, "", "DesList_PN_Main"), "U1");
    EXPECT_TRUE(PanelHas("DesList added to " + Resistor + " | R1-R2"));
  }
}

TEST_F(CustomPropertiesTest, DesignatorListByLibraryReferenceIsKeyedByThePartFileName)
{
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "PN|DesList");
  GlobalReg->SetIntegerInRegistry("PartSelectionIndex", 2);
  // The reference now equals the part file's name without its extension, so the lookup that gave
  // nothing for "Cfg" in the test above finds both resistors.
  Component("R1")->SetSourceLibReference("R0805");
  Component("R2")->SetSourceLibReference("R0805");
  AddBomConfigurations();
  // FormatDesList is not switched on here, so the designators stay separate instead of becoming
  // "R1-R2".
  EXPECT_EQ(Property(Resistor, "", "DesList_Main"), "R1 R2");
}

TEST_F(CustomPropertiesTest, AFailedWriteIsReportedOnTheComponent)
{
  // The first property written belongs to R1's part, so the failure is reported under R1, with the
  // part's title.
  Server->Running->CallLog.Arm("ICustomPropertyManager.Add2", 1, sfEmpty);
  AddBomConfigurations();
  const auto Rows = PanelStarting("Failed to add Custom Info to R1 | R0805.sldprt - ");
  ASSERT_EQ(Rows.size(), 1u);
  // PanelStarting gives only the texts, so the row itself is searched for to check its class and
  // image.
  for (const auto& Row : Sim.Messages()->Rows)
    if (Row.MessageText == Rows[0])
    {
      EXPECT_EQ(Row.MessageClass, "Zarize");
      EXPECT_EQ(Row.ImageIndex, 175);
    }
}

TEST_F(CustomPropertiesTest, ReportShowsEachPlacedPartsPropertiesAgainstItsComponent)
{
  {
    const auto Doc = PartDoc(Resistor);
    // The values are put into the "Default" configuration directly, without a run of
    // AddBomConfigurations, so the report is tested on its own.
    const auto Manager = Doc->GetConfigurationByName("Default")->CustomPropertyManager();
    ASSERT_EQ(Manager->Add2("PN", 30, "123"), 1);
    ASSERT_EQ(Manager->Add2("Value", 30, "10k"), 1);
  }
  // X9 is placed in the assembly but not on the board.
  Place("X9", "SO8", Chip, FrontTransform(0.01, 0.01, 0, 0, true));
  SaveAssembly();
  Link->ReportCustomProperties();
  // The checks in the loop run only for rows that exist. These flags make the test fail when a row
  // is missing altogether.
  bool R1Seen = false, X9Seen = false;
  for (const auto& Row : Sim.Messages()->Rows)
  {
    if (Row.MessageSource == "R1")
    {
      R1Seen = true;
      EXPECT_EQ(Row.MessageClass, "Zarize");
      // The properties are joined as name=value pairs with "|" between them, in the order they
      // were added.
      EXPECT_EQ(Row.MessageText, "PN=123|Value=10k");
      EXPECT_EQ(Row.ImageIndex, 3);
    }
    if (Row.MessageSource == "X9")
    {
      X9Seen = true;
      // A placed part without a component on the board still gets a row, but of class "Report"
      // instead of "Zarize".
      EXPECT_EQ(Row.MessageClass, "Report");
      EXPECT_EQ(Row.ImageIndex, 3);
    }
  }
  EXPECT_TRUE(R1Seen);
  EXPECT_TRUE(X9Seen);
}

TEST_F(CustomPropertiesTest, DocumentParametersAreAddedOrUpdatedInTheActiveConfiguration)
{
  Link->InitialiseSettings(true);
  const auto Doc = Document("C:\\Work\\Main.sldasm");
  ASSERT_TRUE(Doc);
  // "Rev" exists beforehand and "Owner" does not, so one call covers both paths: Rev is updated
  // from A to B and Owner is added.
  ASSERT_EQ(Doc->Extension()->CustomPropertyManager("Default")->Add2("Rev", 30, "A"), 1);
  TStringList Values;
  Values.Add("Rev=B");
  Values.Add("Owner=Lab");
  Link->AddDocCustomProperties(Doc, "Default", Values);
  const auto Manager = Doc->Extension()->CustomPropertyManager("Default");
  EXPECT_EQ(Manager->Get("Rev"), "B");
  EXPECT_EQ(Manager->Get("Owner"), "Lab");
  // The messages are read from the link's own lists, because AddDocCustomProperties is called
  // directly and not as part of a run.
  EXPECT_TRUE(Has(*Link->FStatusReportList, "Updated Custom Info for Main.sldasm : Rev | B"));
  EXPECT_TRUE(Has(*Link->FStatusReportList, "Added Custom Info to Main.sldasm : Owner | Lab"));
  // On the second call "Rev" exists already, so it goes through Set, where the armed failure hits
  // it. The value is set again even though it is already B.
  Server->Running->CallLog.Arm("ICustomPropertyManager.Set", 1, sfEmpty);
  Link->AddDocCustomProperties(Doc, "Default", Values);
  EXPECT_TRUE(
      Has(*Link->FErrorReportList, "Failed to update Custom Info for Main.sldasm : Rev | B"));
}

} // namespace

// Configurations of the model: the board part's per feature kind and the product assembly's
// matching ones ("SetSwAssemblyConfigurations"), and one assembly configuration per PCB assembly
// variant with its not-fitted components suppressed ("CreateVariantConfigurations").
#include "swlayer/SwModelUtils.h"
#include "tests/swbuilder/SyncFixture.h"

#include <algorithm>

namespace
{

// Drives a link's DoConfigurations and AddConfigurationsForVariants on a board part and a product
// assembly built by the fixtures, then reads the configurations, suppression states and messages
// they leave behind. BoardAssembly has to run before the link does, because the run looks the
// assembly up by its file name. The variant fixture builds on the same assembly, adding placed
// parts and a project with one variant. Both suppression helpers switch the shown configuration
// and leave it switched, so a test checks the active configuration before it calls them.
class ConfigurationsTest : public TSyncTest
{
protected:
  /// The board part "MainOutLine" tagged as the board outline, with one boss per name on its top
  /// face, and the product assembly holding it as "PCB".
  void BoardAssembly(const std::vector<std::string>& aBosses)
  {
    // Lengths are in metres, so the board is 100 x 50 mm and 1.6 mm thick. A failed ASSERT in here
    // leaves only this helper, not the calling test.
    TSwPartBuilder B(NewDocument(swDefaultTemplatePart));
    B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
    const auto Extrusion = B.Extrude(0.0016, true, false);
    std::string Message;
    ASSERT_TRUE(TagBoardOutlineExtrusion(Def, B.Doc, Extrusion, Message)) << Message;
    // Each boss is 2 mm wide and starts 4 mm after the last: 1-3 mm, 5-7 mm, 9-11 mm. They never
    // touch, and 25 of them fit on the 100 mm board.
    double X = 0.001;
    for (const std::string& Name : aBosses)
    {
      B.SketchOn("Front Plane").Rectangle(X, 0.001, X + 0.002, 0.003);
      const auto Boss = B.Extrude(0.0001);
      ASSERT_TRUE(Boss);
      // The tests rely on this name: it decides which kind, if any, the run takes the feature for.
      ASSERT_TRUE(Boss->SetName(Name));
      X += 0.004;
    }
    // Saving comes first because the assembly adds the board by this path. CloseDoc takes the
    // document's title instead of the path.
    SaveAs(B.Doc, "C:\\Work\\MainOutLine.sldprt");
    Sw()->CloseDoc("MainOutLine.sldprt");
    Assembly = NewDocument(swDefaultTemplateAssembly);
    const auto Board = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly)->AddComponent4(
        "C:\\Work\\MainOutLine.sldprt", "", 0, 0, 0);
    ASSERT_TRUE(Board);
    // The component then reads as "PCB-1", since Name2 carries the instance number. The tests look
    // it up under that name.
    Board->SetName2("PCB");
    ASSERT_TRUE(TagBoardOutlinePart(Assembly, Def, Board));
    SaveAssembly();
  }
  std::shared_ptr<IModelDoc2> BoardPart() { return Document("C:\\Work\\MainOutLine.sldprt"); }
  /// Whether the feature is suppressed in the configuration (shown for the question).
  bool SuppressedIn(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aConfig,
                    const std::string& aFeature)
  {
    // IsSuppressed answers for the shown configuration, so the wanted one is shown first. It stays
    // shown after the call.
    EXPECT_TRUE(aDoc->ShowConfiguration2(aConfig)) << aConfig;
    const auto Feature = TSwPartBuilder(aDoc).Feature(aFeature);
    // A missing feature makes the result false, which would satisfy an EXPECT_FALSE in the caller.
    // This check makes the test fail in that case too.
    EXPECT_TRUE(Feature) << aFeature;
    return Feature && Feature->IsSuppressed();
  }
  // Matches the whole name including the instance number, such as "C0603-2", and gives null when
  // no component has it.
  std::shared_ptr<IComponent2> ComponentNamed(const std::string& aName)
  {
    for (const auto& C : Components(Assembly))
      if (C->Name2() == aName)
        return C;
    return nullptr;
  }
  // Copies the names into a plain vector so that gtest compares them in order; a wrong order fails
  // as much as a wrong name.
  static std::vector<std::string> Names(const TSwStrings& aNames)
  {
    return std::vector<std::string>(aNames.begin(), aNames.end());
  }
};

TEST_F(ConfigurationsTest, BoardPartGetsAConfigurationPerKindItHolds)
{
  // Pads are built before tracks, yet "Tracks" is expected first, so the order of the
  // configurations does not follow the order of the features.
  BoardAssembly({"TopPads", "TopTracks"});
  Link->DoConfigurations(true);
  const auto Part = BoardPart();
  ASSERT_TRUE(Part);
  EXPECT_EQ(Names(Part->GetConfigurationNames()),
            (std::vector<std::string>{"Default", "Tracks", "Pads"}));
  // Has to come before the SuppressedIn calls, which show other configurations.
  EXPECT_EQ(Part->GetActiveConfiguration()->GetName(), "Default");
  EXPECT_EQ(Part->GetConfigurationByName("Pads")->Comment(), "Pads Outlines");
  EXPECT_TRUE(SuppressedIn(Part, "Pads", "TopTracks"));
  EXPECT_FALSE(SuppressedIn(Part, "Pads", "TopPads"));
  EXPECT_FALSE(SuppressedIn(Part, "Tracks", "TopTracks"));
  // The kinds are not symmetric: "Pads" suppresses the tracks, while "Tracks" keeps the pads
  // visible.
  EXPECT_FALSE(SuppressedIn(Part, "Tracks", "TopPads"));
  EXPECT_FALSE(SuppressedIn(Part, "Default", "TopTracks"));
  EXPECT_TRUE(Link->FTopPadsExist);
  EXPECT_TRUE(Link->FTopTracksExist);
  EXPECT_FALSE(Link->FTopOverlaysExist);

  // The assembly: "PcbOnly" and one configuration per kind in which "PCB" refers to the board
  // part's configuration of that name; "Default" is shown at the end.
  EXPECT_EQ(Names(Assembly->GetConfigurationNames()),
            (std::vector<std::string>{"Default", "PcbOnly", "Tracks", "Pads"}));
  // Checked before the loop below, which leaves "PcbOnly" shown.
  EXPECT_EQ(Assembly->GetActiveConfiguration()->GetName(), "Default");
  EXPECT_EQ(Assembly->GetConfigurationByName("Tracks")->Comment(), "Assembly with Tracks");
  for (const char* Config : {"Tracks", "Pads", "Default", "PcbOnly"})
  {
    SCOPED_TRACE(Config);
    ASSERT_TRUE(Assembly->ShowConfiguration2(Config));
    // The board part has no "PcbOnly" configuration, so there the component refers to the part's
    // "Default".
    const std::string Expected = std::string(Config) == "PcbOnly" ? "Default" : std::string(Config);
    EXPECT_EQ(ComponentNamed("PCB-1")->ReferencedConfiguration(), Expected);
  }
  EXPECT_FALSE(Sw()->CommandInProgress) << "the session is ended";
}

TEST_F(ConfigurationsTest, ViasNamedWithOneSAreNoViaKind)
{
  // The feature is spelt "TopOverLays" and its configuration "Overlays". "Vias" matches no kind,
  // so it gets no configuration.
  BoardAssembly({"TopOverLays", "Vias", "TopPads"});
  Link->DoConfigurations(true);
  const auto Part = BoardPart();
  EXPECT_EQ(Names(Part->GetConfigurationNames()),
            (std::vector<std::string>{"Default", "Overlays", "Pads"}));
  EXPECT_FALSE(Link->FViasExist);
  // A feature of no known kind is left alone, whereas TopPads is suppressed in the same
  // configuration.
  EXPECT_FALSE(SuppressedIn(Part, "Overlays", "Vias"));
  EXPECT_TRUE(SuppressedIn(Part, "Overlays", "TopPads"));
  EXPECT_FALSE(SuppressedIn(Part, "Overlays", "TopOverLays"));
}

TEST_F(ConfigurationsTest, ASecondRunMakesTheKindConfigurationsAfresh)
{
  BoardAssembly({"TopPads", "TopTracks"});
  Link->DoConfigurations(true);
  // A new link carries over none of the first run's flags or lists; only the saved or open
  // documents still hold its results.
  Link = MakeLink();
  Link->DoConfigurations(true);
  const auto Part = BoardPart();
  EXPECT_EQ(Names(Part->GetConfigurationNames()),
            (std::vector<std::string>{"Default", "Tracks", "Pads"}));
  EXPECT_TRUE(SuppressedIn(Part, "Pads", "TopTracks"));
}

TEST_F(ConfigurationsTest, WithoutTheAssemblyABoxSaysSoAndTheSessionEnds)
{
  // BoardAssembly is not called here, so there is no assembly to find. The whole list of boxes is
  // compared, so a second box would fail the test as well.
  Link->DoConfigurations(true);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Link->FPcbAssemblyFileName + " does not exist"});
  EXPECT_FALSE(Sw()->CommandInProgress) << "the session is ended";
}

/// R1, C1 and a component tagged "PCB" placed in the assembly; the project's variant "NoR1" does
/// not fit R1 nor "PCB".
class VariantConfigurationsTest : public ConfigurationsTest
{
protected:
  void SetUp() override
  {
    // The base set-up comes first because Board and Sim are used right after it.
    ConfigurationsTest::SetUp();
    Board->addComponent("R1", "R0805", 1000 * cMil, 500 * cMil);
    Board->addComponent("C1", "C0603", 2000 * cMil, 500 * cMil);
    Project = Sim.addProject("C:\\Work\\Main.PrjPcb");
    Project->addVariant("NoR1")->addVariation("R1").addVariation("PCB");
    const std::string Resistor = MakePart("R0805");
    const std::string Capacitor = MakePart("C0603");
    // Starts the assembly that the Place calls below add to, so it cannot move after them.
    BoardAssembly({});
    Place("R1", "R0805", Resistor,
          FrontTransform(Metres(1000 * cMil), Metres(500 * cMil), 0, 0, true));
    Place("C1", "C0603", Capacitor,
          FrontTransform(Metres(2000 * cMil), Metres(500 * cMil), 0, 0, true));
    // This is the second instance of the capacitor part, so it is named "C0603-2" and C1 is
    // "C0603-1": component names follow the part file, not the designator.
    Place("PCB", "C0603", Capacitor, FrontTransform(0.01, 0.01, 0, 0, true));
    // BoardAssembly saved before these parts were placed, so the file needs saving again.
    SaveAssembly();
  }
  void Run()
  {
    Link = MakeLink();
    Link->AddConfigurationsForVariants();
  }
  bool ComponentSuppressedIn(const std::string& aConfig, const std::string& aComponent)
  {
    // As in SuppressedIn, the configuration stays shown, and a missing component fails the test
    // instead of passing as not suppressed.
    EXPECT_TRUE(Assembly->ShowConfiguration2(aConfig)) << aConfig;
    const auto C = ComponentNamed(aComponent);
    EXPECT_TRUE(C) << aComponent;
    return C && C->IsSuppressed();
  }

  std::shared_ptr<TSimProject> Project;
};

TEST_F(VariantConfigurationsTest, AVariantSuppressesItsNotFittedComponentsOnly)
{
  // The configuration shown before the run is shown again after it.
  ASSERT_TRUE(Assembly->AddConfiguration2("Other", "", "", false, false, false, false, 0));
  // Adding a configuration also shows it, so "Other" is the active one when the run starts.
  SaveAssembly();
  Run();
  EXPECT_TRUE(PanelHas("Configuration added for : NoR1"));
  EXPECT_EQ(Assembly->GetActiveConfiguration()->GetName(), "Other");
  EXPECT_EQ(Assembly->GetConfigurationByName("NoR1")->Comment(), "Auto added Configuration");
  EXPECT_TRUE(ComponentSuppressedIn("NoR1", "R0805-1"));
  EXPECT_FALSE(ComponentSuppressedIn("NoR1", "C0603-1"));
  // The variant lists "PCB" as not fitted, but a component with that designator is kept.
  EXPECT_FALSE(ComponentSuppressedIn("NoR1", "C0603-2")) << "the component tagged PCB";
  EXPECT_FALSE(ComponentSuppressedIn("NoR1", "PCB-1"));
  EXPECT_FALSE(ComponentSuppressedIn("Default", "R0805-1"));
  EXPECT_FALSE(ComponentSuppressedIn("Other", "R0805-1"));
  EXPECT_EQ(PanelStarting("Time").size(), 1u);
  EXPECT_FALSE(Sw()->CommandInProgress) << "the session is ended";
}

TEST_F(VariantConfigurationsTest, ASecondRunReplacesTheVariantsConfiguration)
{
  Run();
  Run();
  EXPECT_EQ(Names(Assembly->GetConfigurationNames()),
            (std::vector<std::string>{"Default", "NoR1"}));
  // The panel keeps the rows of both runs, while the assembly ends up with a single "NoR1".
  EXPECT_EQ(PanelStarting("Configuration added for : NoR1").size(), 2u);
  EXPECT_TRUE(ComponentSuppressedIn("NoR1", "R0805-1"));
  EXPECT_FALSE(ComponentSuppressedIn("NoR1", "C0603-1"));
  // The file keeps the variant's suppression.
  ASSERT_TRUE(Assembly->ShowConfiguration2("Default"));
  SaveAssembly();
  // Closing and reopening makes the checks below read the file and not the document in memory.
  // Assembly has to be set again, since ComponentNamed searches it.
  Sw()->CloseDoc("Main.sldasm");
  Assembly = Document("C:\\Work\\Main.sldasm");
  ASSERT_TRUE(Assembly);
  EXPECT_FALSE(ComponentSuppressedIn("Default", "R0805-1"));
  EXPECT_TRUE(ComponentSuppressedIn("NoR1", "R0805-1"));
}

TEST_F(VariantConfigurationsTest, AFailedSuppressionIsReportedWithItsReason)
{
  // Armed after SetUp, so the failure hits the run's suppression of R1. The configuration is still
  // added, and the message names the designator, not the component "R0805-1".
  Server->Running->CallLog.Arm("IComponent2.SetSuppression2", 1, sfEmpty);
  Run();
  EXPECT_TRUE(PanelHas("Failed to suppress : R1 for configuration : NoR1 | Changed Failed"));
  EXPECT_TRUE(PanelHas("Configuration added for : NoR1"));
}

TEST_F(VariantConfigurationsTest, VariantDesignatorListsReachThePartsWithPdmSupport)
{
  GlobalReg->SetBooleanInRegistry("PdmSupport", true);
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "PN");
  const auto Sheet = Project->addDocument("SCH", "C:\\Work\\Sheet.SchDoc");
  Component("C1")->SetSourceUniqueId("\\SHEET\\C1");
  // Only C1 gets the key parameter "PN", so R1 gives the "not found" row and C1 the data row.
  Sheet->addPart("C1")->addParameter("PN", "456");
  Run();
  EXPECT_TRUE(PanelHas("Adding DesList customer property to Parts for each variant"));
  EXPECT_TRUE(PanelHas("Key Parameter not found for : R1 | Key Param. name :PN"));
  EXPECT_TRUE(PanelHas("Added data to Deslist : 456 | C1 | DesList_NoR1 | C1"));
  EXPECT_TRUE(PanelHas("DesList custom properties for Variants added to Parts (by Parameters)"));
  const auto Capacitor = Document("C:\\Parts\\C0603.sldprt");
  // The property's name is "DesList_" followed by the variant's name, and it is stored in the
  // part's "Default" configuration.
  EXPECT_EQ(Capacitor->Extension()->CustomPropertyManager("Default")->Get("DesList_NoR1"), "C1");
}

TEST_F(VariantConfigurationsTest, WithoutTheAssemblyTheReportsAreShownAndTheSessionEnds)
{
  // The document is closed as well as deleted, so neither an open assembly nor a file is left to
  // find.
  Sw()->CloseDoc("Main.sldasm");
  ASSERT_TRUE(DeleteFile("C:\\Work\\Main.sldasm"));
  Run();
  EXPECT_TRUE(PanelHas("C:\\Work\\Main.sldasm does not exist"));
  EXPECT_FALSE(Sw()->CommandInProgress) << "the session is ended";
}

} // namespace

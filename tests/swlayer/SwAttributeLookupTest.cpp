// Tests of the finders over tagged items and of the assembly feature report.
#include "swlayer/SwAttributeLookup.h"

#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "tests/swlayer/SwLayerFixture.h"

namespace
{

// Tests the searches that start from attributes tagged on features and components. SetUp registers
// one definition, and the tests then tag items through Tag and query the document, so a search has
// something to find only after both steps. BoardPart builds a reusable tagged part and keeps its
// features in the fixture, where results are compared with them by pointer. The assembly test adds
// that part again by its file name, which works because the part is saved before the assembly is
// made.
class SwAttributeLookupTest : public TSwLayerTest
{
protected:
  void SetUp() override
  {
    TSwLayerTest::SetUp();
    Def = Sw()->IDefineAttribute(cSwAttributeDefinitionName);
    for (const char* Parameter : cSwAttributeParameters)
      ASSERT_TRUE(Def->AddParameter(Parameter, 1, 0.0, 0));
    ASSERT_TRUE(Def->Register());
  }
  // Creation is checked with EXPECT, so on failure the test goes on and the caller receives a null
  // pointer. aElement becomes the value that searches on "SwElementName" compare with, while aName
  // is the name of the attribute itself.
  std::shared_ptr<IAttribute> Tag(const std::shared_ptr<IModelDoc2>& aDoc,
                                  const std::shared_ptr<ISwDispatch>& aOwner,
                                  const std::string& aName, const std::string& aElement)
  {
    std::string Message;
    auto A = CreateAttributeInstance(Def, aDoc, aOwner, aName, aElement, Message);
    EXPECT_TRUE(A) << aName << " " << Message;
    return A;
  }
  /// A board part with its outline extrusion, a tagged boss and tagged cuts.
  std::shared_ptr<IModelDoc2> BoardPart()
  {
    // Lengths are in metres: the outline is 100 by 50 mm and 1.6 mm thick.
    TSwPartBuilder B(NewPart());
    B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
    Outline = B.Extrude(0.0016, true, false);
    Tag(B.Doc, Outline, "SwBoardOutlineExtrudeAttribute", "PcbOutlineFeature");
    // The tag is fetched again through its feature, so this step also needs FindEntityAttribute to
    // work on a fresh tag. The path returns as the "Source PCB" line of the assembly report.
    SetAttributeParameterValue(FindEntityAttribute(Def, Outline), "SwSourcePcbFilename",
                               "C:\\Work\\Main.PcbDoc");
    // The later sketches all lie on this face. The boss ends at x = 20 mm and the circles stand 10
    // mm apart from x = 50 mm on, so no feature cuts into another.
    const auto Top = FaceWithNormal(Outline, 0, 0, 1);
    B.SketchOn(Top).Rectangle(0.01, 0.01, 0.02, 0.02);
    const auto Boss = B.Extrude(0.00003);
    auto BossTag = Tag(B.Doc, Boss, "SwTopPadsBoss", "TopPads");
    // The report joins this value to the element name, which gives "TopPads Top".
    SetAttributeParameterValue(BossTag, "SwComponentType", "Top");
    B.SketchOn(Top).Circle(0.05, 0.02, 0.001);
    MountingHole = B.CutThroughAll();
    Tag(B.Doc, MountingHole, "Cut-Extrude1_SwNpthMhCutAttribute", "NonPlatedMountingHoles");
    B.SketchOn(Top).Circle(0.06, 0.02, 0.001);
    CutOut = B.CutThroughAll();
    Tag(B.Doc, CutOut, "Cut_SwCutOutFeatureAttribute_1", "SwCutOut");
    B.SketchOn(Top).Circle(0.07, 0.02, 0.001);
    OddCase = B.CutThroughAll();
    // Differs from the tag before it only in the case of the element name: the exact search must
    // miss it, while IsCutOutFeature must accept it.
    Tag(B.Doc, OddCase, "Cut_SwCutOutFeatureAttribute_2", "swcutout");
    B.SketchOn(Top).Circle(0.08, 0.02, 0.001);
    Drilled = B.CutThroughAll();
    // The element name contains "HoleCut", so this cut is found by the drilled search and by the
    // hole search alike.
    Tag(B.Doc, Drilled, "SwPthMhCutAttribute", "SwIdfDrilledHoleCut");
    SaveAs(B.Doc, "Board.sldprt");
    return B.Doc;
  }

  std::shared_ptr<IAttributeDef> Def;
  // Null until BoardPart has run; a test that compares against them has to call it first.
  std::shared_ptr<IFeature> Outline, MountingHole, CutOut, OddCase, Drilled;
};

// Where a name holds several known words, the result is a matter of rank: "MTG_PIN" and "PIN_VIA"
// both give PIN. Case does not matter, as "via2" and "Tool_npth" show, and a name without a known
// word gives OTHER and PTH.
TEST(SwHoleNames, KindAndPlatingFromTheTagName)
{
  const char* const cases[][3] = {{"NPTH_MH1", "MTG", "NPTH"},   {"MTG_PIN", "PIN", "PTH"},
                                  {"HOLE", "OTHER", "PTH"},      {"via2", "VIA", "PTH"},
                                  {"Tool_npth", "TOOL", "NPTH"}, {"PIN_VIA", "PIN", "PTH"}};
  for (const auto& c : cases)
  {
    std::string Kind, Plating;
    GetHoleTypeFromName(c[0], Kind, Plating);
    EXPECT_EQ(Kind, c[1]) << c[0];
    EXPECT_EQ(Plating, c[2]) << c[0];
  }
}

TEST_F(SwAttributeLookupTest, CutsByExactElementNameAndHoleCutsInAnyCase)
{
  const auto Part = BoardPart();
  TSwInterfaceList CutOuts, Drills, Holes;
  // The flag chooses between the two element names: true asks for "SwCutOut", false for
  // "SwIdfDrilledHoleCut".
  GetCutFeaturesByElementName(Part, Def, true, CutOuts);
  GetCutFeaturesByElementName(Part, Def, false, Drills);
  GetHoleCutFeatures(Part, Def, Holes);
  EXPECT_EQ(CutOuts, (TSwInterfaceList{CutOut}));
  EXPECT_EQ(Drills, (TSwInterfaceList{Drilled}));
  // "NonPlatedMountingHoles" holds no "HoleCut"; "SwIdfDrilledHoleCut" does.
  EXPECT_EQ(Holes, (TSwInterfaceList{Drilled}));
  EXPECT_EQ(FindMountingHoleCut(Def, Part, true), Drilled);
  EXPECT_FALSE(FindMountingHoleCut(Def, Part, false));
  EXPECT_TRUE(IsCutOutFeature(Def, OddCase));
  // Both search texts are in lower case, and "npthmh" has to match inside
  // "Cut-Extrude1_SwNpthMhCutAttribute".
  EXPECT_EQ(FindFeatureByTypeAndAttributeNamePart(Def, Part, "cut", "npthmh"), MountingHole);

  TStringList Lines;
  GetFeatureElementLines(Def, Part, "Boss", Lines);
  EXPECT_EQ(Lines.Count(), 1);
  // Only the text from '=' on is compared, so the test does not depend on the name the boss was
  // given.
  EXPECT_EQ(Lines[0].substr(Lines[0].find('=')), "=TopPads");
  Lines.Clear();
  GetFeatureElementLines(Def, Part, "RefPlane", Lines);
  // Untagged features are listed too, with nothing after '='. CommaText puts quotes round each
  // entry because the plane names contain a space.
  EXPECT_EQ(Lines.CommaText(), "\"Front Plane=\",\"Top Plane=\",\"Right Plane=\"");

  // Starts at the opposite of the expected value, so the check proves that the search writes the
  // flag.
  bool Panel = true;
  EXPECT_EQ(FindOutlineExtrusionInModel(Part, Def, Panel), Outline);
  EXPECT_FALSE(Panel);
  EXPECT_EQ(FindExtrusionByParameterValue(Def, Part, "SwElementName", "toppads")->GetTypeName(),
            "Boss");
  EXPECT_DOUBLE_EQ(GetExtrusionStartOffset(Outline), 0);
  std::shared_ptr<ISwDispatch> Face;
  // The outline was sketched on a plane, so there is no face to return; the mounting hole was
  // sketched on the board's top face, whose normal is +z.
  EXPECT_FALSE(GetSketchReferenceFace(Part, Outline, Face));
  EXPECT_TRUE(GetSketchReferenceFace(Part, MountingHole, Face));
  EXPECT_EQ(std::dynamic_pointer_cast<IFace2>(Face)->Normal(), (TSwDoubles{0, 0, 1}));
}

TEST_F(SwAttributeLookupTest, PanelOutlineOnlyWithoutABoardOutline)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Panel = B.Extrude(0.0016, true, false);
  B.SketchOn(FaceWithNormal(Panel, 0, 0, 1)).Rectangle(0.01, 0.01, 0.02, 0.02);
  const auto Boss = B.Extrude(0.001);
  Tag(B.Doc, Panel, "PanelFeature", "PanelFeature");
  bool IsPanel = false;
  EXPECT_EQ(FindOutlineExtrusionInModel(B.Doc, Def, IsPanel), Panel);
  EXPECT_TRUE(IsPanel);
  // With both tags present the board outline wins, and the same flag variable must go back from
  // true to false.
  Tag(B.Doc, Boss, "SwBoardOutlineExtrudeAttribute", "PcbOutlineFeature");
  EXPECT_EQ(FindOutlineExtrusionInModel(B.Doc, Def, IsPanel), Boss);
  EXPECT_FALSE(IsPanel);
  bool Assembly = true;
  EXPECT_EQ(FindOutlineExtrusionInDoc(B.Doc, Def, Assembly), Boss);
  EXPECT_FALSE(Assembly);
}

TEST_F(SwAttributeLookupTest, AssemblyReportWithAndWithoutBoardPart)
{
  // Has to come before AddComponent4 asks for Board.sldprt. The returned document is not needed,
  // since Outline is kept in the fixture.
  BoardPart();
  SaveAs(NewPart(), "R0805.sldprt");
  auto Assembly = NewAssembly();
  const auto Doc = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly);
  auto R1 = Doc->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  Tag(Assembly, R1, "R1_0805", "PcbPart");

  TStringList Report;
  ReportPcbAssemblyFeatures(Def, Assembly, Report);
  // Without a tagged board part the report still runs to its end: a warning takes the place of the
  // feature list and the parts are counted.
  EXPECT_EQ(std::vector<std::string>(Report.begin(), Report.end()),
            (std::vector<std::string>{"PCB Assembly Features:", "Warning - No Board Outline Part",
                                      "Parts in Assembly : 1"}));

  auto Board = Doc->AddComponent4(File("Board.sldprt"), "", 0, 0, 0);
  Tag(Assembly, Board, "SwBoardOutlinePartAttribute", "BoardOutlinePart");
  // Keeps the lines of the first report out of the next comparison.
  Report.Clear();
  ReportPcbAssemblyFeatures(Def, Assembly, Report);
  // The extrusion, hole and pad lines and the source path come from tags inside the board part,
  // not from the assembly, so the report has to follow the component into its document.
  EXPECT_EQ(
      std::vector<std::string>(Report.begin(), Report.end()),
      (std::vector<std::string>{"PCB Assembly Features:", "Board Outline Part",
                                "Board Outline Features:", "    Board Outline Extrusion",
                                "    Plated Mounting Holes", "    TopPads Top",
                                "Parts in Assembly : 2", "Source PCB: C:\\Work\\Main.PcbDoc"}));

  EXPECT_TRUE(HasBoardOutlinePart(Def, Assembly));
  EXPECT_EQ(GetBoardOutlinePartDocFromAttributes(Assembly), Board->GetModelDoc());
  bool Panel = true;
  EXPECT_EQ(GetBoardOrPanelPartDoc(Assembly, Panel), Board->GetModelDoc());
  EXPECT_FALSE(Panel);
  bool IsAssembly = false;
  // The search passes from the assembly into the board part and returns the very feature BoardPart
  // created.
  EXPECT_EQ(FindOutlineExtrusionInDoc(Assembly, Def, IsAssembly), Outline);
  EXPECT_TRUE(IsAssembly);
  TSwInterfaceList Tags;
  GetAttributesExceptBoardOutlinePart(Assembly, Tags);
  ASSERT_EQ(Tags.size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<IAttribute>(Tags[0])->GetName(), "R1_0805");
  EXPECT_EQ(FindAttributeOfComponent(Assembly, R1), Tags[0]);
  // The board does carry a tag, but it is the outline part tag, which this lookup passes over just
  // as the list above does.
  EXPECT_FALSE(FindAttributeOfComponent(Assembly, Board));

  // A component selected beforehand is not deleted with the listed ones.
  ASSERT_TRUE(Board->Select4(false, 0));
  EXPECT_TRUE(DeleteComponents(Assembly, {R1}));
  TSwInterfaceList Components;
  GetTopLevelComponents(Assembly, Components);
  EXPECT_EQ(Components, (TSwInterfaceList{Board}));
}

TEST_F(SwAttributeLookupTest, SideNamesValuesAndConfigurations)
{
  auto Part = NewPart();
  const auto Plane = TSwPartBuilder(Part).Feature("Top Plane");
  const std::pair<const char*, const char*> Sides[] = {{"HR_BottomTop", "Top"},
                                                       {"Keepout_SwBottomKeepoutBoss", "Bottom"},
                                                       {"X_SwAllLayerKeepoutBoss", "All"},
                                                       {"x_both", "Top"}};
  // The four tags share one owner and one element name, so only the attribute name can decide the
  // side. "HR_BottomTop" gives Top although it also contains "Bottom", and "x_both", which names
  // no side, falls back to Top.
  for (const auto& [Name, Side] : Sides)
    EXPECT_EQ(GetSideFromName(Tag(Part, Plane, Name, "HeightRule")), Side) << Name;
  EXPECT_EQ(GetSideFromName(nullptr), "Top");

  EXPECT_EQ(GetMaterialColour(nullptr), 0);
  EXPECT_EQ(GetMaterialTransparency(Plane), 1.0);
  ASSERT_TRUE(Plane->SetMaterialPropertyValues2({1, 0.5, 0, 1, 1, 0.5, 0.3, 0.25, 0}, 1, {}));
  // Red is in the lowest byte: 1 becomes 0xFF, 0.5 becomes 127.5 and rounds to 0x80, and blue
  // stays 0, which makes 0x0080FF. The transparency is the eighth of the nine values.
  EXPECT_EQ(GetMaterialColour(Plane), 0x0080FF);
  EXPECT_EQ(GetMaterialTransparency(Plane), 0.25);

  EXPECT_FALSE(ConfigurationExists(Part, "Rev2"));
  const auto Rev2 = ReplaceConfiguration(Part, "Rev2");
  ASSERT_TRUE(Rev2);
  EXPECT_EQ(Rev2->Comment(), "Auto added Configuration");
  // Makes "Rev2" inactive, without which the replacement on the next line would be refused.
  EXPECT_TRUE(Part->ShowConfiguration2("Default"));
  EXPECT_TRUE(ReplaceConfiguration(Part, "rev2"));
  TStringList Names;
  GetConfigurationNames(Part, Names);
  // "rev2" replaced "Rev2" instead of joining it, so only it and "Default" remain.
  EXPECT_EQ(Names.Count(), 2);
  // The active configuration cannot be deleted, so it cannot be replaced.
  EXPECT_FALSE(ReplaceConfiguration(Part, "rev2"));
}

} // namespace

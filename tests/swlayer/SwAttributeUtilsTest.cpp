// Tests of the attribute definition's instances, tags and layer names.
#include "swlayer/SwAttributeUtils.h"

#include "swlayer/SwFeatureLookup.h"
#include "tests/swlayer/SwLayerFixture.h"

namespace
{

// Tests how tags are written to components and extrusions, how their values are read back, and how
// layer names become feature names. The fixture registers one attribute definition for each test,
// and the tagging calls create their instances from it. Tagging an outline also renames the
// feature and its sketch, so the tests check names as well as attributes. The last test needs no
// document and runs without the fixture.
class SwAttributeUtilsTest : public TSwLayerTest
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
  std::shared_ptr<IAttributeDef> Def;
};

TEST_F(SwAttributeUtilsTest, PlacementTagCarriesItsPackageAsFootprint)
{
  SaveAs(NewPart(), "R0805.sldprt");
  auto Assembly = NewAssembly();
  // The record carries data both ways: the caller fills in the component and the texts, and a
  // successful tagging call stores the new attribute in fAttribute.
  TSwPartPlacementObject Record;
  Record.fSwComp = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly)->AddComponent4(
      File("R0805.sldprt"), "", 0, 0, 0);
  ASSERT_TRUE(Record.fSwComp);
  Record.FDes = "R1";
  Record.FPackageName = "0805";
  Record.FComment = "RC0805-10K";
  Record.FIsElectrical = true;
  ASSERT_TRUE(TagPlacementComponent(Assembly, Def, Record));
  ASSERT_TRUE(Record.fAttribute);
  // The name is the designator and the package joined by an underscore.
  EXPECT_EQ(Record.fAttribute->GetName(), "R1_0805");
  EXPECT_EQ(GetAttributeParameterValue(Record.fAttribute, "SwElementName"), "SwElementName");
  // The footprint is the package name from the first tag on, as an update writes it.
  EXPECT_EQ(GetAttributeParameterValue(Record.fAttribute, "SwFootprint"), "0805");
  EXPECT_EQ(GetAttributeParameterValue(Record.fAttribute, "SwPartNumber"), "RC0805-10K");
  EXPECT_EQ(GetAttributeParameterValue(Record.fAttribute, "SwComponentType"), "Electrical");

  Record.FPackageName = "0805W";
  // The update writes the package name to both parameters. The attribute keeps the name it was
  // created with, so it is still "R1_0805" when read below.
  EXPECT_TRUE(UpdatePlacementAttributeValues(Assembly, Def, Record));
  EXPECT_EQ(GetAttributeParameterValue(Record.fAttribute, "SwFootprint"), "0805W");
  EXPECT_EQ(GetAttributeParameterValue(Record.fAttribute, "SwPackageName"), "0805W");

  std::string Element, Des, Footprint, Package, Number, Type, Type2, Name;
  EXPECT_TRUE(ReadComponentAttributeParameters(Def, Record.fSwComp, Element, Des, Footprint,
                                               Package, Number, Type, Type2, Name));
  // Joined into one text so that a single comparison covers four outputs and a failure shows them
  // together.
  EXPECT_EQ(Des + "|" + Footprint + "|" + Type2 + "|" + Name, "R1|0805W|Electrical|R1_0805");
  // An absent tag leaves every output as it was.
  Name = "kept";
  ReadAttributeParameters(nullptr, Element, Des, Footprint, Package, Number, Type, Type2, Name);
  EXPECT_EQ(Name, "kept");
  EXPECT_EQ(Des, "R1");

  // The same tag twice is refused with the feature manager's message.
  TSwPartPlacementObject Twin;
  Twin.fSwComp = Record.fSwComp;
  Twin.FDes = "R1";
  // The original package, not "0805W": the existing tag is still called "R1_0805", and only this
  // value leads to the same name.
  Twin.FPackageName = "0805";
  EXPECT_FALSE(TagPlacementComponent(Assembly, Def, Twin));
  EXPECT_FALSE(Twin.fAttribute);

  // The board part's tag, and the definition read back from the assembly.
  EXPECT_TRUE(TagBoardOutlinePart(Assembly, Def, Record.fSwComp));
  EXPECT_EQ(GetAttributeDefFromDoc(Assembly), Def);
  // A new part carries no tag, so there is no definition to read back.
  EXPECT_FALSE(GetAttributeDefFromDoc(NewPart()));
}

TEST_F(SwAttributeUtilsTest, BoardOutlineTagIsKeptByItsFeatureAndAStaleOneMovedAside)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto First = B.Extrude(0.0016, true, false);
  std::string Message;
  // Success renames the feature to its element name and its sketch to the same name with "Sketch"
  // added.
  ASSERT_TRUE(TagBoardOutlineExtrusion(Def, B.Doc, First, Message));
  EXPECT_EQ(First->Name(), "PcbOutlineFeature");
  EXPECT_EQ(First->Description(), "Extrude for PcbOutlineFeature");
  EXPECT_EQ(GetProfileSketchFeature(First)->Name(), "PcbOutlineFeatureSketch");
  EXPECT_EQ(GetEntityAttributeParameterValue(Def, First, "SwElementName"), "PcbOutlineFeature");
  EXPECT_EQ(GetAttributeDefFromDoc(B.Doc), Def);

  // While a feature of the part holds the tag, another extrusion is refused and nothing changes:
  // the part never ends without a live outline tag.
  B.SketchOn("Front Plane").Rectangle(0.2, 0, 0.3, 0.05);
  const auto Second = B.Extrude(0.0016, true, false);
  // Taken before the call because a successful tagging would rename the feature; the comparison
  // below shows that the refusal left it alone.
  const std::string SecondName = Second->Name();
  EXPECT_FALSE(TagBoardOutlineExtrusion(Def, B.Doc, Second, Message));
  EXPECT_EQ(Message, "PcbOutlineFeature already tagged as : PcbOutlineFeature\n\r"
                     "Use Clear Selelected Feature before re-assigning this feature");
  EXPECT_EQ(FindEntityAttribute(Def, First)->GetName(), "SwBoardOutlineExtrudeAttribute");
  EXPECT_FALSE(FindEntityAttribute(Def, Second));
  EXPECT_EQ(Second->Name(), SecondName);

  // A tag of that name whose feature is gone (here one left on the document itself) is moved
  // aside; the next attempt tags the feature.
  TSwPartBuilder Other(NewPart());
  Other.SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
  const auto Outline = Other.Extrude(0.0016, true, false);
  // The document is passed as the owner as well, so the name is in use while no feature holds the
  // tag.
  ASSERT_TRUE(Def->CreateInstance5(Other.Doc, Other.Doc, "SwBoardOutlineExtrudeAttribute", 1, 2));
  // This call still fails, but it frees the name by renaming the stale tag with
  // "_UnknownAttribute" at its end. The caller has to try again to get the feature tagged.
  EXPECT_FALSE(TagBoardOutlineExtrusion(Def, Other.Doc, Outline, Message));
  EXPECT_EQ(Message, "Attribute name is used in the Feature manager: "
                     "SwBoardOutlineExtrudeAttribute (may not be unique) | feature renamed to : "
                     "SwBoardOutlineExtrudeAttribute_UnknownAttribute");
  EXPECT_TRUE(TagBoardOutlineExtrusion(Def, Other.Doc, Outline, Message));
  // Both lookups ignore case; the first needs the whole name, the second only a part of it.
  EXPECT_TRUE(FindEntityAttributeByName(Def, Outline, "swboardoutlineextrudeattribute"));
  EXPECT_TRUE(FindEntityAttributeByNamePart(Def, Outline, "OUTLINEEXTRUDE"));
  EXPECT_FALSE(IsCutOutFeature(Def, Outline));
  // Having no feature to tag counts as success.
  EXPECT_TRUE(TagComponentOutlineExtrusion(Def, B.Doc, nullptr, Message));
}

// Table names match only in their exact case: "TopPads" has its own row and gives "TopPadsBoss",
// while "toppads" misses it and gets the built name "SwtoppadsBoss". Some rows change the wording,
// as "TopOverlayText" does to "TopSilkScreenTextBoss", and "BottomKeepouts" loses its final s.
TEST(SwLayerFeatureNames, TableRowsAndTheCaseSensitiveFallback)
{
  struct
  {
    const char* Layer;
    // Selects the names for the sketch instead of the boss: "Mid1" then gives "SwMid1Sketch" and
    // "Mid1Sketch".
    bool Sketch;
    const char* First;
    const char* Second;
  } const cases[] = {{"TopPads", false, "TopPadsBoss", "TopPads"},
                     {"toppads", false, "SwtoppadsBoss", "toppads"},
                     {"TopTracks", false, "TopTracksBoss", "TopTracks"},
                     {"BottomTracks", false, "BottomTracksBoss", "BottomTracks"},
                     {"TopOverlayText", false, "TopSilkScreenTextBoss", "TopOverlayText"},
                     {"BottomKeepouts", false, "SwBottomKeepoutBoss", "BottomKeepout"},
                     {"BottomKeepouts", true, "SwBottomKeepoutSketch", "BottomKeepoutSketch"},
                     {"Vias", true, "SwViasSketch", "ViasSketch"},
                     {"Mid1", true, "SwMid1Sketch", "Mid1Sketch"}};
  for (const auto& c : cases)
  {
    std::string First, Second;
    GetLayerFeatureNames(c.Layer, c.Sketch, First, Second);
    EXPECT_EQ(First, c.First) << c.Layer;
    EXPECT_EQ(Second, c.Second) << c.Layer;
  }
}

} // namespace

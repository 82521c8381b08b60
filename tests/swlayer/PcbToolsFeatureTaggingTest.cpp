// Tests of the PCB Tools apply steps that tag cuts and bosses: mounting holes, cut-outs, outline
// features, keep-outs and height rules, and copper layer features.
#include "swlayer/RunPcbToolsCommand.h"
#include "swlayer/SwDocUtils.h"
#include "tests/swlayer/PcbToolsFixture.h"

namespace
{

// Adds a maker of plain round cuts to the base fixture, which supplies the board, the bosses, the
// choice grids and the readers of tags, sketch names and boxes.
class PcbToolsFeatureTaggingTest : public TPcbToolsTest
{
protected:
  /// A through-all cut of a 2 mm circle on the board's top face.
  std::shared_ptr<IFeature> Cut(TSwPartBuilder& aBuilder, const std::shared_ptr<IFeature>& aBoard,
                                double aX)
  {
    // The last value is the radius in metres. Callers vary only the x position, in steps of 10 mm,
    // so the 2 mm circles stay apart and every call makes a cut feature of its own.
    aBuilder.SketchOn(FaceWithNormal(aBoard, 0, 0, 1)).Circle(aX, 0.025, 0.001);
    return aBuilder.CutThroughAll();
  }
};

// ---- mounting holes

TEST_F(PcbToolsFeatureTaggingTest, TheFirstRowOfEachHoleRoleIsTaggedAndASecondIsNamedAsLeftUntagged)
{
  // Both hole modes must tag alike and differ in colour source and description. Each pass starts
  // with a new part and an empty box record, because each expects exactly one box.
  for (const int Mode : {1, 4})
  {
    Dialogs.Sim().ClearRecord();
    TSwPartBuilder B(NewPart());
    const auto Board = this->Board(B);
    const auto First = Cut(B, Board, 0.01);
    const auto Second = Cut(B, Board, 0.02);
    const auto Third = Cut(B, Board, 0.03);
    ASSERT_TRUE(First && Second && Third);
    // Rows find their feature by name, so the test depends on the default names Cut-Extrude1 to
    // Cut-Extrude3.
    ASSERT_EQ(First->Name(), "Cut-Extrude1");
    // The builder's calls are dropped from the log, so the descriptions checked below are those
    // given by the apply step.
    Sw()->CallLog.ClearLog();
    // The second row repeats the first role in lower case and is still taken as the same role, so
    // roles are compared without regard to case.
    Tools.ApplyFeatureDefinitions(Mode, B.Doc, false,
                                  Grid({{"Cut-Extrude1", "Plated Mounting Holes"},
                                        {"Cut-Extrude2", "plated mounting holes"},
                                        {"Cut-Extrude3", "Non-Plated Mounting Holes"}}));
    // Tagging a hole cut also renames the feature and its sketch after the role:
    // "PlatedMountingHoles" and "PlatedMountingHolesSketch".
    EXPECT_EQ(First->Name(), "PlatedMountingHoles") << Mode;
    EXPECT_EQ(TagName(First), "SwPthMhCutAttribute") << Mode;
    EXPECT_EQ(TagValue(First, "SwElementName"), "SwIdfDrilledHoleCut") << Mode;
    EXPECT_EQ(SketchName(First), "PlatedMountingHolesSketch") << Mode;
    // The refused row leaves its cut as it was and doesn't end the walk: the third row, with
    // another role, is still tagged.
    EXPECT_EQ(Second->Name(), "Cut-Extrude2") << Mode;
    EXPECT_FALSE(Tag(Second)) << Mode;
    EXPECT_EQ(Third->Name(), "NonPlatedMountingHoles") << Mode;
    EXPECT_EQ(TagName(Third), "SwNpthMhCutAttribute") << Mode;
    EXPECT_EQ(SketchName(Third), "NonPlatedMountingHolesSketch") << Mode;
    // Mode 1 colours with the import colours and says so; mode 4 with the key colours.
    EXPECT_EQ(GetMaterialColour(First), cSilver) << Mode;
    EXPECT_EQ(GetMaterialColour(Third), cGreen) << Mode;
    if (Mode == 1)
    {
      EXPECT_EQ(First->Description(), "Cut feature assigned by IDF PCB Tools");
      EXPECT_EQ(Third->Description(), "Cut feature assigned by IDF PCB Tools");
    }
    else
      EXPECT_TRUE(DescriptionsGiven().empty());
    // The second row of the role gets a box naming it as left untagged, and the role's cut.
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Cut-Extrude2 left untagged : a part has one "
                                       "Plated Mounting Holes cut, PlatedMountingHoles"})
        << Mode;
  }
}

TEST_F(PcbToolsFeatureTaggingTest, HoleFamiliesDifferInTheSettingTheyRead)
{
  // The same entry is stored with a different colour under each setting, so the colour of the hole
  // tells which one was read: blue from ImportColourStrings in mode 1, lime from ColourList in
  // mode 4.
  Reg->SetStringInRegistry("ImportColourStrings", "CopperColour=clBlue");
  Reg->SetStringInRegistry("ColourList", "CopperColour=clLime");
  for (const int Mode : {1, 4})
  {
    // Each mode needs an untagged cut. On a shared part the second mode would meet the tag of the
    // first and leave the colour alone.
    TSwPartBuilder B(NewPart());
    const auto Hole = Cut(B, this->Board(B), 0.01);
    ASSERT_TRUE(Hole);
    Tools.ApplyFeatureDefinitions(Mode, B.Doc, false,
                                  Grid({{"Cut-Extrude1", "Plated Mounting Holes"}}));
    EXPECT_EQ(GetMaterialColour(Hole), Mode == 1 ? cBlue : clLime) << Mode;
  }
}

TEST_F(PcbToolsFeatureTaggingTest, AlreadyTaggedHoleCutIsLeftAsItIs)
{
  TSwPartBuilder B(NewPart());
  const auto Hole = Cut(B, this->Board(B), 0.01);
  ASSERT_TRUE(Hole);
  // With a name of its own, the cut would show a rename by the step.
  ASSERT_TRUE(Hole->SetName("MyHoles"));
  std::string Message;
  // The tag has the name that the step itself would give, but another element name. If the step
  // wrote it again, "SwIdfDrilledHoleCut" would replace "Mine".
  ASSERT_TRUE(CreateAttributeInstance(Def, B.Doc, Hole, "SwPthMhCutAttribute", "Mine", Message));
  Sw()->CallLog.ClearLog();
  Tools.ApplyFeatureDefinitions(1, B.Doc, false, Grid({{"MyHoles", "Plated Mounting Holes"}}));
  EXPECT_EQ(Hole->Name(), "MyHoles");
  EXPECT_EQ(TagValue(Hole, "SwElementName"), "Mine");
  // Counting the calls also catches a colouring that happened to set the colour the cut already
  // had.
  EXPECT_EQ(Sw()->CallLog.Count("IFeature.SetMaterialPropertyValues2"), 0);
  EXPECT_TRUE(DescriptionsGiven().empty());
}

// ---- cut-outs

TEST_F(PcbToolsFeatureTaggingTest, TickedCutsNumberAfterEveryCutOutOfThePart)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  // The cuts are Cut-Extrude1 to Cut-Extrude3 in this order. The first becomes the earlier cut-out
  // with number 0, and the other two are ticked.
  const auto Old = Cut(B, Board, 0.01);
  const auto First = Cut(B, Board, 0.02);
  const auto Second = Cut(B, Board, 0.03);
  ASSERT_TRUE(Old && First && Second);
  // A cut-out from an earlier run, not ticked now.
  std::string Message;
  ASSERT_TRUE(
      CreateAttributeInstance(Def, B.Doc, Old, "SwCutOutFeatureAttribute_0", "SwCutOut", Message));
  ASSERT_TRUE(Old->SetName("CutOut_0"));

  TDefFeatsChoices Choices;
  // An entry is the feature's name, "=" and a mark. The mark is empty for a cut that is not yet a
  // cut-out and "CutOut" for one that is.
  Choices.CheckedCutOuts = {"Cut-Extrude2=", "Cut-Extrude3="};
  Sw()->CallLog.ClearLog();
  Tools.ApplyFeatureDefinitions(6, B.Doc, false, Choices);
  // Number 0 is held by a cut-out that isn't ticked, and it counts all the same: the ticked cuts
  // get 1 and 2.
  EXPECT_EQ(First->Name(), "CutOut_1");
  EXPECT_EQ(TagName(First), "SwCutOutFeatureAttribute_1");
  EXPECT_EQ(TagValue(First, "SwElementName"), "SwCutOut");
  // Two descriptions are set one after the other on each new cut-out, and the later text is the
  // one that stays.
  EXPECT_EQ(First->Description(), "CutOut feature assigned by PCB Tools");
  EXPECT_EQ(Second->Name(), "CutOut_2");
  EXPECT_EQ(TagName(Second), "SwCutOutFeatureAttribute_2");
  EXPECT_EQ(DescriptionsGiven(),
            (std::vector<std::string>{"CutOut feature assigned by IDF PCB Tools",
                                      "CutOut feature assigned by PCB Tools",
                                      "CutOut feature assigned by IDF PCB Tools",
                                      "CutOut feature assigned by PCB Tools"}));
  // The cut-out that was not ticked keeps its name.
  EXPECT_EQ(Old->Name(), "CutOut_0");
  EXPECT_TRUE(BoxTexts().empty());

  // A second run: the cut-outs come ticked with their mark and keep their names and tags; a new
  // cut whose name holds "=" numbers after them.
  const auto Third = Cut(B, Board, 0.04);
  // The name itself holds "=", so its entry "Hole=A=" has to be split at the last "=". A split at
  // the first one would look for a feature called "Hole".
  ASSERT_TRUE(Third && Third->SetName("Hole=A"));
  Choices.CheckedCutOuts = {"CutOut_1=CutOut", "CutOut_2=CutOut", "Hole=A="};
  Sw()->CallLog.ClearLog();
  Tools.ApplyFeatureDefinitions(6, B.Doc, false, Choices);
  // The largest number so far is 2, so the new cut gets 3.
  EXPECT_EQ(Third->Name(), "CutOut_3");
  EXPECT_EQ(TagName(Third), "SwCutOutFeatureAttribute_3");
  EXPECT_EQ(First->Name(), "CutOut_1");
  EXPECT_EQ(TagName(First), "SwCutOutFeatureAttribute_1");
  EXPECT_EQ(Second->Name(), "CutOut_2");
  // Two descriptions mean one newly tagged cut. The two cut-outs that came ticked were not worked
  // on again.
  EXPECT_EQ(DescriptionsGiven().size(), 2u);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PcbToolsFeatureTaggingTest, CutOutNumbersAfterTheLargestInTreeOrder)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  // In the tree the cut-out with number 1 stands before the one with number 0. Counting on from
  // the last one found would give 1 again, which is taken; the new cut has to get 2.
  const auto One = Cut(B, Board, 0.01);
  const auto Zero = Cut(B, Board, 0.02);
  const auto New = Cut(B, Board, 0.03);
  ASSERT_TRUE(One && Zero && New);
  std::string Message;
  ASSERT_TRUE(
      CreateAttributeInstance(Def, B.Doc, One, "SwCutOutFeatureAttribute_1", "SwCutOut", Message));
  ASSERT_TRUE(
      CreateAttributeInstance(Def, B.Doc, Zero, "SwCutOutFeatureAttribute_0", "SwCutOut", Message));
  // The tags were made under the default names. The features are renamed now because the ticked
  // entries below look them up as CutOut_1 and CutOut_0.
  ASSERT_TRUE(One->SetName("CutOut_1") && Zero->SetName("CutOut_0"));
  TDefFeatsChoices Choices;
  Choices.CheckedCutOuts = {"CutOut_1=CutOut", "CutOut_0=CutOut", "Cut-Extrude3="};
  Tools.ApplyFeatureDefinitions(6, B.Doc, false, Choices);
  EXPECT_EQ(New->Name(), "CutOut_2");
  EXPECT_EQ(TagName(New), "SwCutOutFeatureAttribute_2");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PcbToolsFeatureTaggingTest, CutOutTagThatCannotBeMadeIsShown)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  const auto Hole = Cut(B, Board, 0.01);
  ASSERT_TRUE(Hole);
  // A feature (not a cut-out) holds the name the store hands out first.
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.05, 0.01, 0.06, 0.02);
  const auto Other = B.Extrude(0.001);
  // Tags and features share one set of names in the part, so a boss with this name is enough to
  // make the first cut-out tag fail.
  ASSERT_TRUE(Other && Other->SetName("SwCutOutFeatureAttribute_0"));
  TDefFeatsChoices Choices;
  Choices.CheckedCutOuts = {"Cut-Extrude1="};
  Tools.ApplyFeatureDefinitions(6, B.Doc, false, Choices);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Attribute name is used in the Feature manager: "
                                      "SwCutOutFeatureAttribute_0 (may not be unique)"}));
  ASSERT_FALSE(Dialogs.Sim().Shown().empty());
  // The failure comes in a plain box, not in an error box as for a height rule.
  EXPECT_EQ(Dialogs.Sim().Shown().back().DlgType, mtCustom);
  // The cut has its new name although the tag was refused. A refused outline or copper tag, by
  // contrast, leaves the feature unchanged.
  EXPECT_EQ(Hole->Name(), "CutOut_0");
  EXPECT_FALSE(Tag(Hole));
}

// ---- outline features

TEST_F(PcbToolsFeatureTaggingTest, OutlineFeaturesByVariantKindAndSide)
{
  // One case per kind and place. Place kinds and height rules get two descriptions and keep their
  // depth; route and via kinds get one description and a depth of 0.5 mm. A via keep-out has the
  // same tag name on every side, so its side is found in the component type alone.
  struct
  {
    // Passed on as the step's flag, and also picks the list of kinds. It changes the result too: a
    // top route keep-out is tagged "FSwTopKeepoutBoss" in sky blue with it, and "SwTopKeepoutBoss"
    // in red without.
    bool Idf;
    // The text of the grid row. One case is written in lower case and expects the same tagging as
    // its mixed-case form.
    const char* Kind;
    TPlace Place;
    const char* Tag; // after the feature name "F" where the routine prefixes it
    const char* Element;
    // In the order they are given, so the last one is what remains on the feature.
    std::vector<std::string> Descriptions;
    TColor Colour;
    double Transparency;
    double Depth; // 0: unchanged
  } const cases[] = {
      {true,
       "Place OutLine",
       Above,
       "FSwTopPlaceOutline",
       "Place_Outline",
       {"Place Outline Feature created by PCB Tools", "Place Height feature created by PCB Tools"},
       clRed,
       0.2,
       0},
      {true,
       "place outline",
       Below,
       "FSwBottomPlaceOutline",
       "Place_Outline",
       {"Place Outline Feature created by PCB Tools", "Place Height feature created by PCB Tools"},
       clRed,
       0.2,
       0},
      {true,
       "Place OutLine",
       Across,
       "FSwBothLayerPlaceOutline",
       "Place_Outline",
       {"Place Outline Feature created by PCB Tools", "Place Height feature created by PCB Tools"},
       clRed,
       0.2,
       0},
      {true,
       "Place Keepout",
       Above,
       "FSwTopPlaceKeepout",
       "Place_Keepout",
       {"Place Keepout Feature created by PCB Tools", "Place Height feature created by PCB Tools"},
       clRed,
       0.2,
       0},
      {true,
       "Place Keepout",
       Below,
       "FSwBottomPlaceKeepout",
       "Place_Keepout",
       {"Place Keepout Feature created by PCB Tools", "Place Height feature created by PCB Tools"},
       clRed,
       0.2,
       0},
      {true,
       "Place Keepout",
       Across,
       "FSwBothLayerPlaceKeepout",
       "Place_Keepout",
       {"Place Keepout Feature created by PCB Tools", "Place Height feature created by PCB Tools"},
       clRed,
       0.2,
       0},
      {true,
       "Route OutLine",
       Above,
       "FSwTopRouteOutlineBoss",
       "Route_Outline",
       {"Route Outline created by PCB Tools"},
       cSkyBlue,
       0.8,
       0.0005},
      {true,
       "Route OutLine",
       Below,
       "FSwBottomRouteOutlineBoss",
       "Route_Outline",
       {"Route Outline created by PCB Tools"},
       cSkyBlue,
       0.8,
       0.0005},
      {true,
       "Route OutLine",
       Across,
       "FSwAllLayerRouteOutlineBoss",
       "Route_Outline",
       {"Route Outline created by PCB Tools"},
       cSkyBlue,
       0.8,
       0.0005},
      {true,
       "Route Keepout",
       Above,
       "FSwTopKeepoutBoss",
       "Route_Keepout",
       {"Route Keepout created by PCB Tools"},
       cSkyBlue,
       0.8,
       0.0005},
      {true,
       "Route Keepout",
       Below,
       "FSwBottomKeepoutBoss",
       "Route_Keepout",
       {"Route Keepout created by PCB Tools"},
       cSkyBlue,
       0.8,
       0.0005},
      {true,
       "Route Keepout",
       Across,
       "FSwAllLayerKeepoutBoss",
       "Route_Keepout",
       {"Route Keepout created by PCB Tools"},
       cSkyBlue,
       0.8,
       0.0005},
      {true,
       "Via Keepout",
       Above,
       "FSwViaKeepout",
       "Via_Keepout",
       {"Via Keepout created by PCB Tools"},
       cSkyBlue,
       0.8,
       0.0005},
      {true,
       "Via Keepout",
       Below,
       "FSwViaKeepout",
       "Via_Keepout",
       {"Via Keepout created by PCB Tools"},
       cSkyBlue,
       0.8,
       0.0005},
      {true,
       "Via Keepout",
       Across,
       "FSwViaKeepout",
       "Via_Keepout",
       {"Via Keepout created by PCB Tools"},
       cSkyBlue,
       0.8,
       0.0005},
      {false,
       "Route Keepout",
       Above,
       "SwTopKeepoutBoss",
       "Route_Keepout",
       {"Route Keepout created by PCB Tools"},
       clRed,
       0.8,
       0.0005},
      {false,
       "Route Keepout",
       Below,
       "SwBottomKeepoutBoss",
       "Route_Keepout",
       {"Route Keepout created by PCB Tools"},
       clRed,
       0.8,
       0.0005},
      {false,
       "Route Keepout",
       Across,
       "SwAllLayerKeepoutBoss",
       "Route_Keepout",
       {"Route Keepout created by PCB Tools"},
       clRed,
       0.8,
       0.0005},
      {false,
       "Height Rule",
       Above,
       "FRuleAttribute",
       "HeightRule",
       {"Height Rule feature created by PCB Tools",
        "Height Restriction feature created by PCB Tools"},
       cTeal,
       0.8,
       0},
      {false,
       "Height Rule",
       Below,
       "FRuleAttribute",
       "HeightRule",
       {"Height Rule feature created by PCB Tools",
        "Height Restriction feature created by PCB Tools"},
       cTeal,
       0.8,
       0},
      {false,
       "Height Rule",
       Across,
       "FRuleAttribute",
       "HeightRule",
       {"Height Rule feature created by PCB Tools",
        "Height Restriction feature created by PCB Tools"},
       cTeal,
       0.8,
       0},
  };
  // Indexed by place: 0 above, 1 below, 2 across. The texts label the row in failure messages and
  // are also the expected component type.
  static const char* const cSides[] = {"Top", "Bottom", "All"};
  for (const auto& c : cases)
  {
    const std::string Row = std::string(c.Idf ? "IDF " : "plain ") + c.Kind + " " +
                            cSides[c.Place == Above   ? 0
                                   : c.Place == Below ? 1
                                                      : 2];
    // A new part per case keeps the feature name "F" and the tag names free; the cases would
    // otherwise run into each other's tags.
    TSwPartBuilder B(NewPart());
    const auto Board = this->Board(B);
    const auto Feature = Boss(B, Board, c.Place, "F");
    ASSERT_TRUE(Feature) << Row;
    // Read before the step, because cases with a depth of 0 in the table expect this value
    // afterwards.
    const double DepthBefore = GetExtrusionDepth(Feature);
    Sw()->CallLog.ClearLog();
    Tools.ApplyFeatureDefinitions(3, B.Doc, c.Idf,
                                  Grid({{"F", c.Kind}}, c.Idf ? IdfKinds() : RuleKinds()));
    EXPECT_EQ(TagName(Feature), c.Tag) << Row;
    EXPECT_EQ(TagValue(Feature, "SwElementName"), c.Element) << Row;
    EXPECT_EQ(TagValue(Feature, "SwComponentType"), cSides[c.Place == Above   ? 0
                                                           : c.Place == Below ? 1
                                                                              : 2])
        << Row;
    EXPECT_EQ(DescriptionsGiven(), c.Descriptions) << Row;
    // The sketch is named after its feature, "F" giving "FSketch".
    EXPECT_EQ(SketchName(Feature), "FSketch") << Row;
    EXPECT_EQ(GetMaterialColour(Feature), c.Colour) << Row;
    EXPECT_EQ(GetMaterialTransparency(Feature), c.Transparency) << Row;
    EXPECT_DOUBLE_EQ(GetExtrusionDepth(Feature), c.Depth != 0 ? c.Depth : DepthBefore) << Row;
    // Outline features keep their own name, whereas hole cuts, cut-outs and copper features are
    // renamed.
    EXPECT_EQ(Feature->Name(), "F") << Row;
    EXPECT_TRUE(BoxTexts().empty()) << Row;
  }
}

TEST_F(PcbToolsFeatureTaggingTest, OutlineRowsThatTagNothingOrStopTheWalk)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  const auto Free = Boss(B, Board, Above, "Free");
  const auto Region = Boss(B, Board, Above, "Region");
  const auto Unknown = Boss(B, Board, Above, "Unknown");
  // The right plane is not parallel to the board's top and bottom faces, so this boss has no side
  // and can't be tagged.
  B.SketchOn("Right Plane").Rectangle(0.001, 0.001, 0.002, 0.002);
  const auto Aside = B.Extrude(0.001);
  ASSERT_TRUE(Free && Region && Unknown && Aside);
  ASSERT_TRUE(Aside->SetName("Aside"));
  const auto After = Boss(B, Board, Below, "After");
  ASSERT_TRUE(After);
  // Rows are taken in order. A place region, an unknown kind, a missing feature and an empty kind
  // are passed over without a box. The misaligned "Aside" ends the walk, and the last row shows
  // it: "After" with a proper kind would be tagged if the walk went on.
  Tools.ApplyFeatureDefinitions(3, B.Doc, true,
                                Grid({{"Free (No Height Restriction)", "Place Keepout"},
                                      {"Region", "Place Region"},
                                      {"Unknown", "Not A Kind"},
                                      {"Missing", "Place OutLine"},
                                      {"After", ""},
                                      {"Aside", "Via Keepout"},
                                      {"After", "Via Keepout"}},
                                     IdfKinds()));
  // A no-height-restriction row is a place outline whatever its kind text.
  EXPECT_EQ(TagName(Free), "FreeSwTopPlaceOutline");
  // The suffix "(No Height Restriction)" is not part of the feature's name: the row still finds
  // "Free". It also settles the kind, giving a place outline although the row says "Place
  // Keepout".
  EXPECT_EQ(TagValue(Free, "SwElementName"), "Place_Outline_No_Height_Restriction");
  EXPECT_FALSE(Tag(Region));
  EXPECT_FALSE(Tag(Unknown));
  EXPECT_FALSE(Tag(Aside));
  EXPECT_FALSE(Tag(After));
  // A single box in all, so the rows passed over before "Aside" caused none.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Aside must be aligned with the Top or Bottom "
                                                  "Face of the Board Outline Feature"}));
  ASSERT_FALSE(Dialogs.Sim().Shown().empty());
  EXPECT_EQ(Dialogs.Sim().Shown().back().DlgType, mtError);
}

TEST_F(PcbToolsFeatureTaggingTest, AlreadyTaggedOutlineFeatureIsLeftAlone)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  // K is tagged by the step itself and H by hand further down, because the two need different
  // element names.
  const auto Feature = Boss(B, Board, Above, "K");
  const auto Other = Boss(B, Board, Above, "H");
  ASSERT_TRUE(Feature && Other);
  // Kept in a variable since the same choices are applied a second time below.
  const auto Choices = Grid({{"K", "Route Keepout"}}, RuleKinds());
  Tools.ApplyFeatureDefinitions(3, B.Doc, false, Choices);
  ASSERT_EQ(TagName(Feature), "SwTopKeepoutBoss");
  // Again, as the same kind or another: its element name ("Route_Keepout") is not the kind text,
  // so the row is done without a word.
  Sw()->CallLog.ClearLog();
  Tools.ApplyFeatureDefinitions(3, B.Doc, false, Choices);
  Tools.ApplyFeatureDefinitions(3, B.Doc, false, Grid({{"K", "Height Rule"}}, RuleKinds()));
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(DescriptionsGiven().empty());
  EXPECT_EQ(TagName(Feature), "SwTopKeepoutBoss");
  // A tag whose element name is the kind text itself is named in a plain box.
  std::string Message;
  // The element name has a space, as the kind text does. The step itself writes "HeightRule", so
  // its own tags don't lead to this box.
  ASSERT_TRUE(CreateAttributeInstance(Def, B.Doc, Other, "Mine", "Height Rule", Message));
  // The row is in lower case and still matches the tag, so the comparison ignores case. The box
  // quotes the tag's spelling, "Height Rule".
  Tools.ApplyFeatureDefinitions(3, B.Doc, false, Grid({{"H", "height rule"}}, RuleKinds()));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "H already tagged as : Height Rule\n\rUse Clear Selelected Feature "
                            "before re-assigning this feature"}));
  ASSERT_FALSE(Dialogs.Sim().Shown().empty());
  EXPECT_EQ(Dialogs.Sim().Shown().back().DlgType, mtCustom);
  // The tag made by hand is still there: the box refuses the row and replaces nothing.
  EXPECT_EQ(TagName(Other), "Mine");
}

TEST_F(PcbToolsFeatureTaggingTest, OutlineTagNameInUseLeavesTheFeatureAsItWas)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  const auto First = Boss(B, Board, Above, "K1");
  const auto Second = Boss(B, Board, Above, "K2");
  const auto Rule = Boss(B, Board, Above, "R");
  ASSERT_TRUE(First && Second && Rule);
  // Without the IDF flag the tag name carries no feature name, so one top route keep-out uses up
  // "SwTopKeepoutBoss" for the whole part.
  Tools.ApplyFeatureDefinitions(3, B.Doc, false, Grid({{"K1", "Route Keepout"}}, RuleKinds()));
  ASSERT_EQ(TagName(First), "SwTopKeepoutBoss");

  // A second plain top route keep-out: its tag name is taken.
  Second->SetDescription("mine");
  // A height rule whose tag name a feature holds already.
  Rule->SetDescription("mine too");
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.07, 0.01, 0.08, 0.02);
  // "RRuleAttribute" is what the step makes of the feature name "R" and "RuleAttribute", so this
  // boss takes the name before the rule can.
  ASSERT_TRUE(B.Extrude(0.001)->SetName("RRuleAttribute"));
  // Both rows are bound to fail, and both run in one step: the two boxes below show that a refused
  // tag doesn't end the walk.
  Tools.ApplyFeatureDefinitions(3, B.Doc, false,
                                Grid({{"K2", "Route Keepout"}, {"R", "Height Rule"}}, RuleKinds()));
  EXPECT_FALSE(Tag(Second));
  // The description, depth and sketch name stay as they were when the tag is refused. A route
  // keep-out that was tagged would have a depth of 0.0005 and a sketch called "K2Sketch".
  EXPECT_EQ(Second->Description(), "mine");
  EXPECT_DOUBLE_EQ(GetExtrusionDepth(Second), 0.001);
  EXPECT_NE(SketchName(Second), "K2Sketch");
  EXPECT_FALSE(Tag(Rule));
  EXPECT_EQ(Rule->Description(), "mine too");
  // A reference to the recorder's own list, valid here because nothing clears the record
  // afterwards.
  const auto& Shown = Dialogs.Sim().Shown();
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[0].Text,
            "Attribute name is used in the Feature manager: SwTopKeepoutBoss (may not be unique)");
  EXPECT_EQ(Shown[0].DlgType, mtCustom);
  // A height rule puts a line of its own before the reason and uses an error box; the route
  // keep-out shows the bare reason in a plain one.
  EXPECT_EQ(Shown[1].Text, "Failed to create Attribute for Height Rule\n\rAttribute name is used "
                           "in the Feature manager: RRuleAttribute (may not be unique)");
  EXPECT_EQ(Shown[1].DlgType, mtError);
}

TEST_F(PcbToolsFeatureTaggingTest, DepthThatCannotBeSetIsShownAndTaggingGoesOn)
{
  TSwPartBuilder B(NewPart());
  const auto Feature = Boss(B, this->Board(B), Above, "V");
  ASSERT_TRUE(Feature);
  // Makes the simulated ModifyDefinition call fail, which is the call that sets the new depth.
  Sw()->CallLog.Arm("IFeature.ModifyDefinition", 1, sfEmpty);
  // A via keep-out is used because its depth is changed by the step. A place keep-out keeps its
  // depth and wouldn't show the failure.
  Tools.ApplyFeatureDefinitions(3, B.Doc, true, Grid({{"V", "Via Keepout"}}, IdfKinds()));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Set Depth Failed for V"}));
  // The tag is there in spite of the box, so a depth that can't be set doesn't undo or prevent the
  // tagging.
  EXPECT_EQ(TagName(Feature), "VSwViaKeepout");
}

// ---- copper layer features

TEST_F(PcbToolsFeatureTaggingTest, CopperFeaturesByKindAndSide)
{
  // The copper step takes the same kind texts as the outline step and reads them as layers: "Place
  // OutLine" gives pads, "Place Keepout" tracks and "Via Keepout" polygons.
  struct
  {
    const char* Kind;
    TPlace Place;
    const char* Name;
    const char* Tag;
    // Empty for polygons: their tag is made without an element name, so they are told by the tag's
    // name.
    const char* Element;
    const char* Side;
  } const cases[] = {
      {"Place OutLine", Above, "TopPads", "SwTopPadsBoss", "Pads", "Top"},
      {"Place OutLine", Below, "BottomPads", "SwBottomPadsBoss", "Pads", "Bottom"},
      {"Place Keepout", Above, "TopTracks", "SwTopTracksBoss", "Tracks", "Top"},
      {"place keepout", Below, "BottomTracks", "SwBottomTracksBoss", "Tracks", "Bottom"},
      {"Via Keepout", Above, "TopPolygons", "SwTopPolygonsBoss", "", "Top"},
      {"Via Keepout", Below, "BottomPolygons", "SwBottomPolygonsBoss", "", "Bottom"}};
  for (const auto& c : cases)
  {
    const std::string Row = std::string(c.Kind) + " " + c.Side;
    // A new part for each case, so that names such as "TopPads" and their tags are free.
    TSwPartBuilder B(NewPart());
    const auto Feature = Boss(B, this->Board(B), c.Place, "Copper");
    ASSERT_TRUE(Feature) << Row;
    Sw()->CallLog.ClearLog();
    Tools.ApplyFeatureDefinitions(5, B.Doc, true, Grid({{"Copper", c.Kind}}, IdfKinds()));
    EXPECT_EQ(Feature->Name(), c.Name) << Row;
    EXPECT_EQ(TagName(Feature), c.Tag) << Row;
    EXPECT_EQ(TagValue(Feature, "SwElementName"), c.Element) << Row;
    EXPECT_EQ(TagValue(Feature, "SwComponentType"), c.Side) << Row;
    EXPECT_EQ(DescriptionsGiven(), (std::vector<std::string>{"PCB feature created by PCB Tools"}))
        << Row;
    // The sketch follows the feature's new name, as in "TopPadsSketch", not the "Copper" it was
    // called before.
    EXPECT_EQ(SketchName(Feature), std::string(c.Name) + "Sketch") << Row;
    // No thickness is set in this test, so this is the default: 2.54e-5 m is 10000 times the
    // 2.54e-9 m by which the next test scales its setting.
    EXPECT_DOUBLE_EQ(GetExtrusionDepth(Feature), 2.54e-5) << Row;
    EXPECT_EQ(GetMaterialColour(Feature), cSilver) << Row;
    EXPECT_TRUE(BoxTexts().empty()) << Row;
  }
}

TEST_F(PcbToolsFeatureTaggingTest, CopperOnAPlaneAcrossTheBoardOrOfNoLayer)
{
  // The setting counts in steps of 2.54e-9 m, so 14000 stands for 3.556e-5 m, or 35.56
  // micrometres.
  Reg->SetIntegerInRegistry("CopperThickness", 14000);
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  // On the front plane away from the board: no face, but a reference plane parent.
  B.SketchOn("Front Plane").Rectangle(0.2, 0.2, 0.21, 0.21);
  const auto OffBoard = B.Extrude(0.001);
  // The place needs its full name here: the variable being declared is also called Across and
  // already hides the enumerator in its own initialiser.
  const auto Across = Boss(B, Board, TPlace::Across, "Across");
  const auto Region = Boss(B, Board, Above, "Region");
  ASSERT_TRUE(OffBoard && Across && Region);
  ASSERT_TRUE(OffBoard->SetName("OffBoard"));
  // Apart from the first, these rows have nothing to tag: a boss across the board, a kind that is
  // no copper layer, and a missing feature. They are passed over without a box.
  Tools.ApplyFeatureDefinitions(5, B.Doc, true,
                                Grid({{"OffBoard", "Place OutLine"},
                                      {"Across", "Place OutLine"},
                                      {"Region", "Place Region"},
                                      {"Missing", "Place OutLine"}},
                                     IdfKinds()));
  // A boss on the front plane counts as top copper, even though it touches no face of the board.
  EXPECT_EQ(OffBoard->Name(), "TopPads");
  EXPECT_EQ(TagName(OffBoard), "SwTopPadsBoss");
  EXPECT_DOUBLE_EQ(GetExtrusionDepth(OffBoard), 14000 * 2.54e-9);
  // Copper has a top and a bottom form but none for both sides, so this boss keeps its name and
  // gets no tag.
  EXPECT_EQ(Across->Name(), "Across");
  EXPECT_FALSE(Tag(Across));
  EXPECT_EQ(Region->Name(), "Region");
  EXPECT_FALSE(Tag(Region));
  EXPECT_TRUE(BoxTexts().empty());

  // A boss on the board's edge face: neither aligned nor on a plane; the walk stops there.
  B.SketchOn(FaceWithNormal(Board, 1, 0, 0)).Rectangle(0.001, -0.001, 0.002, 0.0);
  // The side face of the board has its normal along x, so the boss on it can't be given to the top
  // or the bottom.
  const auto Edge = B.Extrude(0.001);
  ASSERT_TRUE(Edge && Edge->SetName("Edge"));
  // A proper bottom boss, placed in the row after the failing one. It would become "BottomPads" if
  // the walk went on.
  const auto Later = Boss(B, Board, Below, "Later");
  Tools.ApplyFeatureDefinitions(
      5, B.Doc, true, Grid({{"Edge", "Place OutLine"}, {"Later", "Place OutLine"}}, IdfKinds()));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "Edge must be aligned with Front, Top or Bottom Plane or Face"}));
  EXPECT_FALSE(Tag(Later));
}

TEST_F(PcbToolsFeatureTaggingTest, SecondTopPadsBossKeepsItsNameDescriptionAndDepth)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  const auto First = Boss(B, Board, Above, "Pads1");
  const auto Second = Boss(B, Board, Above, "Pads2");
  ASSERT_TRUE(First && Second);
  // A description of its own makes an overwrite visible; "PCB feature created by PCB Tools" would
  // stand in its place.
  Second->SetDescription("mine");
  // Both rows ask for top pads, and the tag name has no part that differs between them, so the
  // first row takes it.
  Tools.ApplyFeatureDefinitions(
      5, B.Doc, true, Grid({{"Pads1", "Place OutLine"}, {"Pads2", "Place OutLine"}}, IdfKinds()));
  EXPECT_EQ(First->Name(), "TopPads");
  // The refused tag holds back the other changes as well: the second boss is not renamed, and its
  // depth remains 1 mm instead of the copper thickness.
  EXPECT_EQ(Second->Name(), "Pads2");
  EXPECT_EQ(Second->Description(), "mine");
  EXPECT_DOUBLE_EQ(GetExtrusionDepth(Second), 0.001);
  EXPECT_FALSE(Tag(Second));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Attribute name is used in the Feature "
                                                  "manager: SwTopPadsBoss (may not be unique)"}));
  ASSERT_FALSE(Dialogs.Sim().Shown().empty());
  EXPECT_EQ(Dialogs.Sim().Shown().back().DlgType, mtCustom);
}

} // namespace

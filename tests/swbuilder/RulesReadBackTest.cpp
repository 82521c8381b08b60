// Reading keep-outs, height rules and copper pads of the board part back into the PCB, on bosses
// added by hand to the board part of the rectangular example's assembly.
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/swbuilder/ReadBackFixture.h"

namespace
{

class RulesReadBackTest : public TReadBackTest
{
protected:
  /// A boss of a rectangle (metres, board axes) on the board part, named and tagged; above the
  /// board, or (aBelow) from 5 mm below its top face downwards (the start offset runs along the
  /// plane's normal).
  std::shared_ptr<IFeature> AddBoss(const std::string& aName, const std::string& aTag,
                                    const std::string& aElement, double aDepth, bool aBelow,
                                    bool aFront = true)
  {
    const auto Part = BoardPart();
    TSwPartBuilder B(Part);
    B.SketchOn(aFront ? "Front Plane" : "Top Plane").Rectangle(0.01, 0.01, 0.02, 0.015);
    const auto Boss = B.Extrude(aDepth, aBelow, false, aBelow ? -0.005 : 0);
    EXPECT_TRUE(Boss);
    if (!Boss)
      return nullptr;
    Boss->SetName(aName);
    std::string Message;
    EXPECT_TRUE(CreateElementAttribute(Def, Part, Boss, aTag, aElement, Message)) << Message;
    return Boss;
  }
  template <class T>
  std::vector<std::shared_ptr<T>> Objects() const
  {
    std::vector<std::shared_ptr<T>> Found;
    for (const auto& Object : Example->Objects())
      if (auto O = std::dynamic_pointer_cast<T>(Object))
        Found.push_back(O);
    return Found;
  }
  std::shared_ptr<TSimHeightRule> HeightRule(const std::string& aName) const
  {
    for (const auto& R : Objects<TSimHeightRule>())
      if (R->Name == aName)
        return R;
    return nullptr;
  }
  std::shared_ptr<TSimRoomRule> Room(const std::string& aName) const
  {
    for (const auto& R : Objects<TSimRoomRule>())
      if (R->Name == aName)
        return R;
    return nullptr;
  }
  std::vector<std::shared_ptr<TSimPrimitive>> KeepoutsOn(TV7_Layer aLayer) const
  {
    std::vector<std::shared_ptr<TSimPrimitive>> Found;
    for (const auto& Object : Example->Objects())
      if (Object->Layer == aLayer && Object->GetState_IsKeepout())
        Found.push_back(Object);
    return Found;
  }
};

TEST_F(RulesReadBackTest, HeightBossesBecomeRoomRulesOnTheirSideAndASecondImportUpdates)
{
  for (const bool Front : {true, false})
  {
    SCOPED_TRACE(Front ? "Default" : "Classic");
    GlobalReg->SetBooleanInRegistry("OrientationIsFront", Front);
    ASSERT_TRUE(Build());
    AddBoss("Tall", "Tall_SwHeightRule", "HeightRule", 0.005, false, Front);
    AddBoss("Under", "Under_SwHeightRule", "heightrule", 0.002, true, Front);
    MakeLink()->ImportHeightRules();
    const auto Tall = HeightRule("Tall"), Under = HeightRule("Under");
    ASSERT_TRUE(Tall);
    ASSERT_TRUE(Under);
    EXPECT_NEAR(double(Tall->MaxHeight), 0.005 / cMetresPerUnit, 1);
    EXPECT_NEAR(double(Under->MaxHeight), 0.002 / cMetresPerUnit, 1);
    const auto TallRoom = Room("RoomDefForTall"), UnderRoom = Room("RoomDefForUnder");
    ASSERT_TRUE(TallRoom);
    ASSERT_TRUE(UnderRoom);
    EXPECT_EQ(TallRoom->Layer, TopLayerV7());
    EXPECT_EQ(UnderRoom->Layer, BottomLayerV7());
    // The room lies where the boss does, on the board.
    const TCoordRect Box = TallRoom->BoundingRectangle();
    EXPECT_NEAR(double(Box.left - Example->XOrigin), 0.01 / cMetresPerUnit, 2);
    EXPECT_NEAR(double(Box.bottom - Example->YOrigin), 0.01 / cMetresPerUnit, 2);

    const size_t Rules = Objects<TSimHeightRule>().size();
    MakeLink()->ImportHeightRules();
    EXPECT_EQ(Objects<TSimHeightRule>().size(), Rules) << "updated, not made twice";
    for (const auto& Rule : Objects<TSimRule>())
      if (Rule->Name == "Tall" || Rule->Name == "Under" || Rule->Name.rfind("RoomDefFor", 0) == 0)
        Example->RemovePCBObject(Rule);
  }
}

TEST_F(RulesReadBackTest, KeepoutBossesReplaceTheKeepoutsOfTheirLayersOnly)
{
  ASSERT_TRUE(Build());
  Example->addTrack(2000 * cMil, 2000 * cMil, 2500 * cMil, 2000 * cMil, 10 * cMil, TopLayerV7())
      ->Keepout = true;
  Example->addTrack(2000 * cMil, 2000 * cMil, 2500 * cMil, 2000 * cMil, 10 * cMil, BottomLayerV7())
      ->Keepout = true;
  const size_t OtherKeepouts = KeepoutsOn(V6LayerToV7Layer(eV6_KeepOutLayer)).size();
  ASSERT_GT(OtherKeepouts, 0u);
  AddBoss("TopKeep", "SwTopKeepout", "Keepout", 0.001, false);
  AddBoss("BottomKeep", "SwBottomKeepout", "Keepout", 0.001, true);
  MakeLink()->ImportKeepouts();
  for (const TV7_Layer Layer : {TopLayerV7(), BottomLayerV7()})
  {
    const auto Keepouts = KeepoutsOn(Layer);
    ASSERT_FALSE(Keepouts.empty());
    for (const auto& K : Keepouts)
    {
      const TCoordRect Box = K->BoundingRectangle();
      EXPECT_NEAR(double(Box.left - Example->XOrigin), 0.01 / cMetresPerUnit, 30000)
          << "the old keep-out at 1000 mil is gone";
    }
  }
  EXPECT_EQ(KeepoutsOn(V6LayerToV7Layer(eV6_KeepOutLayer)).size(), OtherKeepouts);
}

TEST_F(RulesReadBackTest, ThreePadLoopsMakeP0ToP2AndALoopWithoutPadIsReported)
{
  ASSERT_TRUE(Build());
  const auto Part = BoardPart();
  TSwPartBuilder B(Part);
  B.SketchOn("Front Plane")
      .Rectangle(0.01, 0.01, 0.012, 0.011)
      .Rectangle(0.02, 0.01, 0.022, 0.012)
      .Circle(0.03, 0.01, 0.001)
      // A triangle: no pad has its shape.
      .Line(0.04, 0.01, 0.042, 0.01)
      .Line(0.042, 0.01, 0.041, 0.012)
      .Line(0.041, 0.012, 0.04, 0.01);
  const auto Boss = B.Extrude(0.00005, false, false);
  ASSERT_TRUE(Boss);
  std::string Message;
  ASSERT_TRUE(CreateElementAttribute(Def, Part, Boss, "SwTopPadsBoss", "Pads", Message)) << Message;
  int Errors = 0;
  Sw()->IActivateDoc3(Part->GetTitle(), false, Errors);
  Sim.Messages()->Rows.clear();
  MakeLink()->ImportPadsFromSw(true);
  std::vector<std::string> Names;
  for (const auto& Pad : Objects<TSimPad>())
    if (!Pad->GetState_InComponent() && Pad->Name.rfind("P", 0) == 0 && Pad->Layer == TopLayerV7())
    {
      Names.push_back(Pad->Name);
      EXPECT_EQ(Pad->HoleSize, 0) << Pad->Name;
    }
  std::sort(Names.begin(), Names.end());
  EXPECT_EQ(Names, (std::vector<std::string>{"P0", "P1", "P2"}));
  const auto Texts = PanelTexts();
  EXPECT_TRUE(Has(Texts, "Pads imported from SolidWorks : 3 | already in the PCB : 0"));
  EXPECT_EQ(std::count_if(Texts.begin(), Texts.end(),
                          [](const std::string& T)
                          { return T.rfind("Failed to make a pad from loop ", 0) == 0; }),
            1);
}

TEST_F(RulesReadBackTest, FailuresOfTheRuleRequestsAreShown)
{
  // No CAD document in front: the request says so in the Messages panel.
  for (const bool Heights : {true, false})
  {
    Sim.Messages()->Rows.clear();
    auto L = MakeLink();
    Heights ? L->ImportHeightRules() : L->ImportKeepouts();
    EXPECT_TRUE(Has(PanelTexts(), "Failed to get Board Part for Import"));
  }
  Sim.Messages()->Rows.clear();
  MakeLink()->ImportPadsFromSw(false);
  EXPECT_TRUE(Has(PanelTexts(), "Failed to get Board Part for Copper Pads Import"));
}

} // namespace

namespace
{

TEST_F(RulesReadBackTest, TheBuildersPadBossIsReadAndItsPadsAreNotMadeAgain)
{
  GlobalReg->SetBooleanInRegistry("DoPads", true);
  ASSERT_TRUE(Build());
  const size_t PadsBefore = Objects<TSimPad>().size();
  for (const bool Top : {true, false})
  {
    Sim.Messages()->Rows.clear();
    MakeLink()->ImportPadsFromSw(Top);
    const auto Texts = PanelTexts();
    const auto Line = std::find_if(Texts.begin(), Texts.end(),
                                   [](const std::string& T) {
                                     return T.rfind("Pads imported from SolidWorks : 0 | ", 0) == 0;
                                   });
    ASSERT_NE(Line, Texts.end()) << (Top ? "top" : "bottom");
    // The builder's model holds the PCB's own pads: every one is found, none made.
    EXPECT_NE(*Line, "Pads imported from SolidWorks : 0 | already in the PCB : 0");
    EXPECT_EQ(Objects<TSimPad>().size(), PadsBefore);
  }
}

TEST_F(RulesReadBackTest, WhatIsNotInTheModelIsNamedWithTheDocumentSearched)
{
  ASSERT_TRUE(Build());
  const std::string Title = BoardPart()->GetTitle();
  Sim.Messages()->Rows.clear();
  MakeLink()->ImportPadsFromSw(true);
  EXPECT_TRUE(Has(PanelTexts(), "No Top Pads feature found in : " + Title));
  Sim.Messages()->Rows.clear();
  MakeLink()->ImportPadsFromSw(false);
  EXPECT_TRUE(Has(PanelTexts(), "No Bottom Pads feature found in : " + Title));
  Sim.Messages()->Rows.clear();
  MakeLink()->ImportKeepouts();
  EXPECT_TRUE(Has(PanelTexts(), "No Keepout feature found in : " + Title));
  Sim.Messages()->Rows.clear();
  MakeLink()->ImportHeightRules();
  EXPECT_TRUE(Has(PanelTexts(), "No Height Rule feature found in : " + Title));
}

TEST_F(RulesReadBackTest, KeepoutAndHeightBossesTaggedByThePcbToolsImportAndAreCounted)
{
  ASSERT_TRUE(Build());
  AddBoss("TopKeep", "SwTopKeepoutBoss", "TopKeepout", 0.001, false);
  MakeLink()->ImportKeepouts();
  EXPECT_EQ(KeepoutsOn(TopLayerV7()).size(), 1u);
  EXPECT_TRUE(Has(PanelTexts(), "Keepouts imported from SolidWorks : 1"));

  AddBoss("Rule1", "Rule1Attribute", "HeightRule", 0.002, false);
  Sim.Messages()->Rows.clear();
  MakeLink()->ImportHeightRules();
  EXPECT_TRUE(HeightRule("Rule1"));
  EXPECT_TRUE(Has(PanelTexts(), "Height Rules imported from SolidWorks : 1"));
}

} // namespace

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
  /// A closed square of keep-out tracks of side aSide from (aX, aY) on aLayer.
  std::vector<std::shared_ptr<TSimTrack>> KeepoutSquare(TCoord aX, TCoord aY, TCoord aSide,
                                                        TV7_Layer aLayer)
  {
    const TCoord X2 = aX + aSide, Y2 = aY + aSide;
    std::vector<std::shared_ptr<TSimTrack>> Square = {
        Example->addTrack(aX, aY, X2, aY, 10 * cMil, aLayer),
        Example->addTrack(X2, aY, X2, Y2, 10 * cMil, aLayer),
        Example->addTrack(X2, Y2, aX, Y2, 10 * cMil, aLayer),
        Example->addTrack(aX, Y2, aX, aY, 10 * cMil, aLayer)};
    for (const auto& Track : Square)
      Track->Keepout = true;
    return Square;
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
  KeepoutSquare(2000 * cMil, 2000 * cMil, 500 * cMil, TopLayerV7());
  KeepoutSquare(2000 * cMil, 2000 * cMil, 500 * cMil, BottomLayerV7());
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

TEST_F(RulesReadBackTest, AKeepoutLoopThePcbDrawsStaysAsItIsAndOnlyTheOthersChange)
{
  // The boss's rectangle (10 to 20 by 10 to 15 mm from the origin) as a frame of keep-out tracks
  // on Top: where the frame lies there, the import keeps it; where it lies 1 mm off, it is
  // replaced by the model's rectangle. A keep-out track the model does not draw goes either way.
  struct TCase
  {
    const char* Name;
    double OffsetInMetres;
    const char* Row;
  };
  const TCase Cases[] = {
      {"frame where the model has it", 0,
       "Keepouts imported from SolidWorks : 0 | already in the PCB : 1"},
      {"frame 1 mm off", 0.001, "Keepouts imported from SolidWorks : 1 | already in the PCB : 0"}};
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(Build());
    const auto At = [&](double aMetres, TCoord aOrigin)
    {
      return aOrigin +
             static_cast<TCoord>(std::lround((aMetres + Case.OffsetInMetres) / cMetresPerUnit));
    };
    const TCoord X1 = At(0.01, Example->XOrigin), X2 = At(0.02, Example->XOrigin);
    const TCoord Y1 = At(0.01, Example->YOrigin), Y2 = At(0.015, Example->YOrigin);
    std::vector<std::shared_ptr<TSimTrack>> Frame = {
        Example->addTrack(X1, Y1, X2, Y1, 10 * cMil, TopLayerV7()),
        Example->addTrack(X2, Y1, X2, Y2, 10 * cMil, TopLayerV7()),
        Example->addTrack(X2, Y2, X1, Y2, 10 * cMil, TopLayerV7()),
        Example->addTrack(X1, Y2, X1, Y1, 10 * cMil, TopLayerV7())};
    // A closed keep-out the model does not draw goes; an open keep-out track, which a build
    // leaves out of the model, was never there to be deleted and stays.
    const auto Stray = KeepoutSquare(3000 * cMil, 3000 * cMil, 200 * cMil, TopLayerV7());
    const auto Open = Example->addTrack(3500 * cMil, 3000 * cMil, 3700 * cMil, 3000 * cMil,
                                        10 * cMil, TopLayerV7());
    for (const auto& Track : Frame)
      Track->Keepout = true;
    Open->Keepout = true;
    AddBoss("TopKeep", "SwTopKeepout", "Keepout", 0.001, false);
    Sim.Messages()->Rows.clear();
    MakeLink()->ImportKeepouts();
    EXPECT_TRUE(Has(PanelTexts(), Case.Row));
    const auto Keepouts = KeepoutsOn(TopLayerV7());
    const auto Holds = [&](const std::shared_ptr<TSimPrimitive>& aObject)
    { return std::find(Keepouts.begin(), Keepouts.end(), aObject) != Keepouts.end(); };
    for (const auto& Track : Stray)
      EXPECT_FALSE(Holds(Track));
    EXPECT_TRUE(Holds(Open));
    for (const auto& Track : Frame)
      EXPECT_EQ(Holds(Track), Case.OffsetInMetres == 0);
    // The frame kept, or one keep-out written in its place, where the model has it; beside it
    // the open track.
    ASSERT_EQ(Keepouts.size(), (Case.OffsetInMetres == 0 ? Frame.size() : 1u) + 1);
    if (Case.OffsetInMetres != 0)
    {
      const auto& Written = Keepouts[0] == Open ? Keepouts[1] : Keepouts[0];
      const TCoordRect Box = Written->BoundingRectangle();
      EXPECT_NEAR(double(Box.left - Example->XOrigin), 0.01 / cMetresPerUnit, 2);
      EXPECT_NEAR(double(Box.right - Example->XOrigin), 0.02 / cMetresPerUnit, 2);
    }
    for (const auto& Keepout : Keepouts)
      Example->RemovePCBObject(Keepout);
  }
}

TEST_F(RulesReadBackTest, AHeightRuleTheModelLeavesAsItIsStaysWithItsPreferredHeight)
{
  // The rule made from a 5 mm boss, then the PCB's maximum and preferred height set apart from
  // the model's: the import brings the model's maximum back and lowers the preferred height only
  // where it lies above it. A rule that matches the model is counted unchanged and left alone.
  const double Model = 0.005 / cMetresPerUnit;
  struct TCase
  {
    const char* Name;
    double Max, Preferred; // as the PCB holds them before the import, in the model's heights
    double PreferredAfter;
    const char* Row;
  };
  const TCase Cases[] = {{"unchanged, preferred below", 1, 0.5, 0.5,
                          "Height Rules imported from SolidWorks : 0 | unchanged : 1"},
                         {"higher maximum, preferred below the model's", 2, 0.5, 0.5,
                          "Height Rules imported from SolidWorks : 1 | unchanged : 0"},
                         {"higher maximum, preferred above the model's", 2, 1.5, 1,
                          "Height Rules imported from SolidWorks : 1 | unchanged : 0"}};
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(Build());
    AddBoss("Tall", "Tall_SwHeightRule", "HeightRule", 0.005, false);
    MakeLink()->ImportHeightRules();
    const auto Rule = HeightRule("Tall");
    const auto TallRoom = Room("RoomDefForTall");
    ASSERT_TRUE(Rule);
    ASSERT_TRUE(TallRoom);
    Rule->MaxHeight = std::lround(Case.Max * Model);
    Rule->PreferedHeight = std::lround(Case.Preferred * Model);
    const auto RoomBefore = TallRoom->Segments;
    Sim.Messages()->Rows.clear();
    MakeLink()->ImportHeightRules();
    EXPECT_TRUE(Has(PanelTexts(), Case.Row));
    EXPECT_NEAR(double(Rule->MaxHeight), Model, 1);
    EXPECT_NEAR(double(Rule->PreferedHeight), Case.PreferredAfter * Model, 1);
    EXPECT_EQ(Has(PanelTexts(), "Tall : Max and Preferrred height values updated"), Case.Max != 1);
    // The room the model did not change keeps its points.
    EXPECT_FALSE(Has(PanelTexts(), "RoomDefForTall : room updated : RoomDefForTall"));
    EXPECT_TRUE(TallRoom->Segments == RoomBefore);
    for (const auto& Old : Objects<TSimRule>())
      if (Old->Name == "Tall" || Old->Name == "RoomDefForTall")
        Example->RemovePCBObject(Old);
  }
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
  EXPECT_TRUE(Has(PanelTexts(), "Keepouts imported from SolidWorks : 1 | already in the PCB : 0"));

  AddBoss("Rule1", "Rule1Attribute", "HeightRule", 0.002, false);
  Sim.Messages()->Rows.clear();
  MakeLink()->ImportHeightRules();
  EXPECT_TRUE(HeightRule("Rule1"));
  EXPECT_TRUE(Has(PanelTexts(), "Height Rules imported from SolidWorks : 1 | unchanged : 0"));
}

} // namespace

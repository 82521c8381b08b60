// The round trip on the rectangular example board: the product assembly built from the PCB, then
// synchronised both ways: the PCB follows a move made in the assembly, the assembly follows moves,
// new components, footprint changes and removals made in the PCB, and the moves are checked.
#include "platform/cad/sim/SimSwModel.h"
#include "platform/host/sim/SimPcbPrimitives.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwCoordinateSystems.h"
#include "tests/support/BoardText.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/SyncFixture.h"

#include <algorithm>

namespace
{

class SyncRoundTripTest : public TSyncTest
{
protected:
  void SetUp() override
  {
    TSyncTest::SetUp();
    Example = OpenBoardText(Sim, ExampleText("rectangular-board.json"));
    ASSERT_TRUE(Example);
    Board = Example;
  }
  /// Builds the product assembly of the board; its document, open in the CAD program.
  std::shared_ptr<IModelDoc2> Build()
  {
    Sim.Messages()->Rows.clear();
    const auto L = MakeLink();
    L->CreateSwAssembly();
    AssemblyFile = L->FPcbAssemblyFileName;
    AutoParts = L->FAutoPartsPath;
    int Errors = 0, Warnings = 0;
    return Sw()->OpenDoc6(AssemblyFile, swDocASSEMBLY, 1, "", Errors, Warnings);
  }
  /// One request on a new link, its Messages-panel rows alone.
  void Sync(bool aFromAssembly)
  {
    Sim.Messages()->Rows.clear();
    MakeLink()->ImportDataFromSw(
        {.ComponentsFromSw = aFromAssembly, .ComponentsToSw = !aFromAssembly});
  }
  /// The assembly component tagged with the designator; nullptr when none.
  std::shared_ptr<IComponent2> Part(const std::shared_ptr<IModelDoc2>& aAssembly,
                                    const std::string& aDes)
  {
    TSwInterfaceList Tags;
    GetAttributesExceptBoardOutlinePart(aAssembly, Tags);
    for (const auto& Entry : Tags)
      if (const auto Tag = std::dynamic_pointer_cast<IAttribute>(Entry);
          Tag && GetAttributeParameterValue(Tag, "SwDesignator") == aDes)
        return std::dynamic_pointer_cast<IComponent2>(Tag->GetEntity());
    return nullptr;
  }
  std::string Footprint(const std::shared_ptr<IModelDoc2>& aAssembly, const std::string& aDes)
  {
    const auto Tag = FindAttributeOfComponent(aAssembly, Part(aAssembly, aDes));
    return Tag ? GetAttributeParameterValue(Tag, "SwFootprint") : "no tag";
  }
  /// Board coordinates of a PCB component in metres, as the placement list has them.
  double BoardX(const std::shared_ptr<TSimComponent>& aC) const
  {
    return Metres(static_cast<double>(aC->X - Example->XOrigin));
  }
  double BoardY(const std::shared_ptr<TSimComponent>& aC) const
  {
    return Metres(static_cast<double>(aC->Y - Example->YOrigin));
  }
  /// The PCB component's place read from its part in the assembly agrees with the PCB.
  void ExpectAtPcbPlace(const std::shared_ptr<IModelDoc2>& aAssembly, const std::string& aDes)
  {
    const auto C = Component(aDes);
    ASSERT_TRUE(C) << aDes;
    const auto P = SwProbe::Placement(Part(aAssembly, aDes), true);
    EXPECT_NEAR(P.X, BoardX(C), 1e-9) << aDes;
    EXPECT_NEAR(P.Y, BoardY(C), 1e-9) << aDes;
    EXPECT_EQ(P.Top, C->Layer == TopLayerV7()) << aDes;
    const double Rotation = P.Top ? P.Angle : std::fmod(360 - P.Angle, 360);
    EXPECT_NEAR(Rotation, C->Rotation, 0.01) << aDes;
  }
  size_t Rows(const std::string& aText) const
  {
    const auto Texts = PanelTexts();
    return static_cast<size_t>(std::count(Texts.begin(), Texts.end(), aText));
  }

  std::shared_ptr<TSimBoard> Example;
  std::string AssemblyFile, AutoParts;
};

TEST_F(SyncRoundTripTest, RightAfterABuildNothingDiffersWithCopperOrWithout)
{
  for (const bool Copper : {false, true})
  {
    SCOPED_TRACE(Copper ? "copper" : "no copper");
    GlobalReg->SetBooleanInRegistry("DoPads", Copper);
    Assembly = Build();
    ASSERT_TRUE(Assembly);
    Sync(true);
    EXPECT_EQ(Rows("Part Counts: Assembly > 3 | PCB > 3"), 1u);
    EXPECT_EQ(Rows("Orientation read from Board Outline : Default"), 1u);
    EXPECT_EQ(Rows("No placement differences between Assembly and PCB"), 1u);
    EXPECT_EQ(PanelStarting("Update Time ").size(), 1u);
    // The other way: C1 on the bottom sits at the copper beyond the board's underside.
    Sync(false);
    EXPECT_EQ(Rows("No placement differences between Assembly and PCB"), 1u);
    EXPECT_EQ(PanelStarting("C1 ").size(), 0u) << "an unchanged bottom part is not moved";
    for (const auto& Event : Sim.Log().OfKind("progress-start"))
      EXPECT_NE(Event.Fields.back(), "Applying Changes to Assembly");
    EXPECT_FALSE(Assembly->GetSaveFlag());
  }
}

TEST_F(SyncRoundTripTest, AMoveInTheAssemblyReachesThePcbAndTheNextBuildAgrees)
{
  Assembly = Build();
  ASSERT_TRUE(Assembly);
  const auto R1 = Component("R1");
  const double X = BoardX(R1) + 0.001, Y = BoardY(R1);
  const auto Transform = Part(Assembly, "R1")->Transform2()->ArrayData();
  ASSERT_TRUE(Part(Assembly, "R1")
                  ->SetTransform2(Sw()->GetMathUtility()->CreateTransform(
                      FrontTransform(X, Y, Transform[11], 180, true))));
  SaveAs(Assembly, AssemblyFile);
  Sync(true);
  EXPECT_EQ(R1->X, std::llround(Units(X)) + Example->XOrigin);
  EXPECT_EQ(R1->Y, std::llround(Units(Y)) + Example->YOrigin);
  EXPECT_EQ(R1->Rotation, 180);
  EXPECT_EQ(Rows("R1  Moved "), 1u);
  Assembly = Build();
  Sync(true);
  EXPECT_EQ(Rows("No placement differences between Assembly and PCB"), 1u);
}

TEST_F(SyncRoundTripTest, TheAssemblyFollowsThePcb)
{
  Assembly = Build();
  ASSERT_TRUE(Assembly);
  // In the PCB: R1 moved and turned, R2 new, U1 takes R1's footprint, C1 a footprint without a
  // part file; in the assembly: X9, which the PCB lacks.
  const auto R1 = Component("R1");
  R1->SetState_XLocation(R1->X + 100 * cMil);
  R1->SetState_Rotation(0);
  Example->addComponent("R2", "0805", 2000 * cMil, 2000 * cMil);
  Component("U1")->Pattern = "0805";
  Component("C1")->Pattern = "NOPART";
  Place("X9", "0805", AutoParts + "0805.sldprt", FrontTransform(0.02, 0.02, 0, 0, true));
  const std::string U1File = Part(Assembly, "U1")->GetPathName();
  const std::string C1File = Part(Assembly, "C1")->GetPathName();

  Sync(false);
  EXPECT_EQ(Rows("R1  Moved "), 1u);
  EXPECT_EQ(Rows("R2 added to Assembly"), 1u);
  EXPECT_EQ(Rows("X9 not in PCB"), 1u);
  EXPECT_EQ(Rows("U1  Footprint Changed "), 1u);
  EXPECT_EQ(PanelStarting("C1 ").size(), 0u) << "a missing part file changes nothing";
  EXPECT_EQ(Rows("Part deletion succeeded : 1"), 1u);
  EXPECT_EQ(Rows("Placement check passed"), 1u);
  ExpectAtPcbPlace(Assembly, "R1");
  ExpectAtPcbPlace(Assembly, "R2");
  EXPECT_EQ(Footprint(Assembly, "R2"), "0805");
  EXPECT_FALSE(Part(Assembly, "X9"));
  EXPECT_NE(Part(Assembly, "U1")->GetPathName(), U1File);
  EXPECT_TRUE(SameText(Part(Assembly, "U1")->GetPathName(), AutoParts + "0805.sldprt"));
  EXPECT_EQ(Footprint(Assembly, "U1"), "0805");
  EXPECT_EQ(Part(Assembly, "C1")->GetPathName(), C1File);
  EXPECT_EQ(Footprint(Assembly, "C1"), "RADIAL-5MM");
  EXPECT_TRUE(Assembly->GetSaveFlag()) << "the changes wait for a save";

  // Nothing left to do.
  Component("C1")->Pattern = "RADIAL-5MM";
  Sync(false);
  EXPECT_EQ(Rows("No placement differences between Assembly and PCB"), 1u);
}

TEST_F(SyncRoundTripTest, AssemblyComponentsStayWhenOnlySelectedComponentsTakePart)
{
  Assembly = Build();
  ASSERT_TRUE(Assembly);
  Place("X9", "0805", AutoParts + "0805.sldprt", FrontTransform(0.02, 0.02, 0, 0, true));
  const auto R1 = Component("R1");
  R1->SetState_Selected(true);
  R1->SetState_XLocation(R1->X + 50 * cMil);
  Sync(false);
  EXPECT_EQ(Rows("R1  Moved "), 1u);
  EXPECT_EQ(Rows("X9 not in PCB"), 0u);
  EXPECT_TRUE(Part(Assembly, "X9"));
  ExpectAtPcbPlace(Assembly, "R1");
}

TEST_F(SyncRoundTripTest, AMoveThatDidNotLandIsReported)
{
  Assembly = Build();
  ASSERT_TRUE(Assembly);
  const auto R1 = Component("R1");
  R1->SetState_YLocation(R1->Y + 100 * cMil);
  Sw()->CallLog.Arm("IComponent2.SetTransform2", 1, sfEmpty);
  Sync(false);
  EXPECT_EQ(Rows("R1  Moved "), 1u);
  EXPECT_EQ(Rows("R1 incorrect move"), 1u);
  EXPECT_EQ(Rows("Placement check passed"), 0u);
}

TEST_F(SyncRoundTripTest, InsertingAPartLeavesAnEcadPartWhereItWas)
{
  Assembly = Build();
  ASSERT_TRUE(Assembly);
  // A part with an "Ecad" coordinate system at its origin, found as the footprint "E"'s part.
  const std::string File = AutoParts + "E.sldprt";
  {
    const auto Doc = NewDocument(swDefaultTemplatePart);
    const auto Math = Sw()->GetMathUtility();
    ASSERT_TRUE(InsertEcadCoordinateSystem(Doc, Math->CreatePoint({0, 0, 0}),
                                           Math->CreateVector({1, 0, 0}),
                                           Math->CreateVector({0, 1, 0}), nullptr));
    SaveAs(Doc, File);
    Sw()->CloseDoc(Doc->GetTitle());
  }
  // E1 is in both, where the PCB has it; E2 is new in the PCB.
  const auto E1 = Example->addComponent("E1", "E", 2000 * cMil, 1500 * cMil);
  const auto Placed = Place("E1", "E", File, FrontTransform(BoardX(E1), BoardY(E1), 0, 0, true));
  ASSERT_TRUE(Placed);
  const auto Before = Placed->Transform2()->ArrayData();
  Example->addComponent("E2", "E", 1500 * cMil, 2500 * cMil)->Rotation = 90;
  Sync(false);
  EXPECT_EQ(Rows("E2 added to Assembly"), 1u);
  EXPECT_EQ(Part(Assembly, "E1")->Transform2()->ArrayData(), Before);
  ExpectAtPcbPlace(Assembly, "E2");
}

TEST_F(SyncRoundTripTest, PartsInsertedWithPdmSupportGetTheirParameters)
{
  Assembly = Build();
  ASSERT_TRUE(Assembly);
  Example->addComponent("R2", "0805", 2000 * cMil, 2000 * cMil)->CommentText->SetState_Text("4k7");
  Example->addComponent("R3", "0805", 2100 * cMil, 2000 * cMil);
  GlobalReg->SetBooleanInRegistry("PdmSupport", true);
  GlobalReg->SetStringInRegistry("SelectedSchParameters", "Comment");
  Sync(false);
  EXPECT_EQ(Rows("Adding Deslist Parameters"), 1u);
  ASSERT_TRUE(Part(Assembly, "R2"));
  ASSERT_TRUE(Part(Assembly, "R3"));
  const auto R2Part = Part(Assembly, "R2")->GetModelDoc();
  ASSERT_TRUE(R2Part);
  EXPECT_FALSE(R2Part->Extension()->CustomPropertyManager("")->Get("Comment").empty());
}

TEST_F(SyncRoundTripTest, TheBoardPartIsReadBeforeThePlacement)
{
  Assembly = Build();
  ASSERT_TRUE(Assembly);
  // Asked for with the components: the board part is read, then the placement runs.
  Sim.Messages()->Rows.clear();
  MakeLink()->ImportDataFromSw(
      {.BoardOutline = true, .CutOuts = true, .MountingHoles = true, .ComponentsFromSw = true});
  EXPECT_EQ(PanelStarting("Reading the board part").size(), 0u);
  // The model's outline is the board's: read, found unchanged and left as it is.
  EXPECT_EQ(Rows("Board outline unchanged"), 1u);
  EXPECT_EQ(Rows("No placement differences between Assembly and PCB"), 1u);
  EXPECT_EQ(PanelStarting("Update Time ").size(), 1u);
}

TEST_F(SyncRoundTripTest, BottomPartsOffTheBoardsUndersideAllMoveAndNewOnesAreStillInserted)
{
  Assembly = Build();
  ASSERT_TRUE(Assembly);
  const auto C1 = Part(Assembly, "C1");
  const TSwDoubles Built = C1->Transform2()->ArrayData();
  // As after a change of the board's thickness: C1 hangs 0.5 mm lower, in its place otherwise.
  TSwDoubles Lower = Built;
  Lower[11] -= 0.0005;
  ASSERT_TRUE(C1->SetTransform2(Sw()->GetMathUtility()->CreateTransform(Lower)));
  Example->addComponent("C2", "RADIAL-5MM", 2000 * cMil, 2000 * cMil, BottomLayerV7());
  Sync(false);
  EXPECT_EQ(Rows("C1  Moved "), 1u);
  EXPECT_EQ(Rows("C2 added to Assembly"), 1u);
  EXPECT_EQ(Rows("Placement check passed"), 1u);
  EXPECT_NEAR(C1->Transform2()->ArrayData()[11], Built[11], 1e-12) << "back under the board";
  const auto C2 = Part(Assembly, "C2");
  ASSERT_TRUE(C2);
  ExpectAtPcbPlace(Assembly, "C2");
  EXPECT_NEAR(C2->Transform2()->ArrayData()[11], Built[11], 1e-12);
}

TEST_F(SyncRoundTripTest, AModelBuiltInTheClassicOrientationReadsYFromItsTransform)
{
  GlobalReg->SetBooleanInRegistry("OrientationIsFront", false);
  Assembly = Build();
  ASSERT_TRUE(Assembly);
  Sync(true);
  EXPECT_EQ(Rows("Orientation read from Board Outline : Classic"), 1u);
  EXPECT_EQ(Rows("No placement differences between Assembly and PCB"), 1u);
  Sync(false);
  EXPECT_EQ(Rows("No placement differences between Assembly and PCB"), 1u);
  // The board lies on the top plane: the PCB's Y runs along -Z.
  const auto R1 = Component("R1");
  const TCoord Y = R1->Y;
  TSwDoubles T = Part(Assembly, "R1")->Transform2()->ArrayData();
  T[11] -= 0.002;
  ASSERT_TRUE(Part(Assembly, "R1")->SetTransform2(Sw()->GetMathUtility()->CreateTransform(T)));
  Sync(true);
  EXPECT_EQ(Rows("R1  Moved "), 1u);
  EXPECT_EQ(R1->Y, Y + std::llround(Units(0.002)));
  EXPECT_EQ(R1->Rotation, 90);
}

} // namespace

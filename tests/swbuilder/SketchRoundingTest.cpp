// The coordinate rounding of the placed components, the number of decimals it uses (asked for,
// checked and stored), and the jump from a selected sketch line or arc to its place in the PCB.
#include "platform/cad/sim/SimSwModel.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/swbuilder/SyncFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Tests three link operations from the outside: asking for the number of decimals, rounding the
// placed components to it, and jumping from a selected sketch segment to the PCB. The first stores
// its answer in the registry under SketchRoundingValue, and the rounding tests set that same entry
// to change the precision. Results are read back from the registry, the component transforms, the
// recorded dialogs, the Messages panel and the simulator's log, so records are cleared wherever an
// earlier step could satisfy a later check.
constexpr const char* cRefusal = "Invalid input - must be a number between 1 and 9";

class SketchRoundingValueTest : public TLinkTest
{
protected:
  // Falls back to -1, which no accepted digit can equal, so a missing entry is told apart from a
  // stored one.
  int Stored() { return GlobalReg->GetIntegerFromRegistryExt("SketchRoundingValue", -1); }
};

TEST_F(SketchRoundingValueTest, ADigitFromOneToNineIsStoredAndAnythingElseRefused)
{
  struct TCase
  {
    const char* Typed;
    int Expected; // -1: nothing stored
  };
  // Only a single character from 1 to 9 passes: "10" is refused although it is a number, and " 5"
  // because the leading blank is not trimmed away.
  const TCase Cases[] = {{"7", 7},  {"1", 1}, {"9", 9},  {"10", -1},
                         {"0", -1}, {"", -1}, {"a", -1}, {" 5", -1}};
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(std::string("typed \"") + C.Typed + "\"");
    // Without this, the digit accepted in an earlier case would still be stored when a refused one
    // is checked: "10" would read back the 9 before it.
    GlobalReg->DeleteEntry("SketchRoundingValue");
    // The checks below look at Shown()[0], which has to be this case's input box and not one from
    // an earlier case.
    Dialogs.Sim().ClearRecord();
    Dialogs->QueueInput(C.Typed);
    Link->SetSketchRoundingValue();
    EXPECT_EQ(Stored(), C.Expected);
    const auto& Shown = Dialogs->Shown();
    ASSERT_FALSE(Shown.empty());
    EXPECT_EQ(Shown[0].Kind, TShownDialog::dkInput);
    EXPECT_EQ(Shown[0].Caption, "Sketch Rounding Value");
    EXPECT_EQ(Shown[0].Text, "Enter Number of decimals (Max is 9)");
    EXPECT_EQ(Shown[0].InitialText, "3");
    if (C.Expected == -1)
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{cRefusal});
    else
      EXPECT_TRUE(BoxTexts().empty());
  }
}

TEST_F(SketchRoundingValueTest, CancelKeepsTheStoredValueAndOkTakesTheDefault)
{
  // 6 differs from the default text 3, so the checks can tell a kept value from an overwritten
  // one.
  GlobalReg->SetIntegerInRegistry("SketchRoundingValue", 6);
  Dialogs->QueueCancel();
  Link->SetSketchRoundingValue();
  EXPECT_EQ(Stored(), 6);
  // The box offers 3 even while 6 is stored, so a plain OK replaces the 6.
  Link->SetSketchRoundingValue(); // nothing scripted: OK with the default text
  EXPECT_EQ(Stored(), 3);
  EXPECT_TRUE(BoxTexts().empty());
}

class RoundPartCoordinatesTest : public TSyncTest
{
protected:
  // Returns the transform as a flat array: elements 0 to 8 are the rotation, 9 to 11 the
  // translation in metres. It is read from the component at each call, so a copy taken before the
  // rounding can be compared with one taken after.
  TSwDoubles TransformOf(const std::shared_ptr<IComponent2>& aComponent)
  {
    return aComponent->Transform2()->ArrayData();
  }
};

TEST_F(RoundPartCoordinatesTest, PositionsAreRoundedAndRotationsKept)
{
  StartAssembly();
  const std::string Part = MakePart("Res");
  const auto R1 = Place("R1", "RES", Part, FrontTransform(0.0254001, 0.0123456, 0.001, 30, true));
  const auto R2 = Place("R2", "RES", Part, FrontTransform(0.0406, 0.01, 0.001, 90, false));
  SaveAssembly();
  const TSwDoubles Before = TransformOf(R1);

  Link->RoundPartCoordinates();
  const TSwDoubles After = TransformOf(R1);
  // With 3 decimals, 0.0254001 m becomes 25.4001, rounds to 25 and gives 0.025; 0.0123456 m gives
  // 0.012 in the same way.
  EXPECT_DOUBLE_EQ(After[9], 0.025);
  EXPECT_DOUBLE_EQ(After[10], 0.012);
  // Z is the copper thickness rounded to whole millimetres, whatever the component had.
  EXPECT_DOUBLE_EQ(After[11], std::round(Link->FCopperThickness * 1e3) / 1e3);
  for (int k = 0; k < 9; ++k)
    EXPECT_NEAR(After[k], Before[k], 1e-12) << k;
  const TSwDoubles Bottom = TransformOf(R2);
  // Here the rounding goes up: 0.0406 m is 40.6 in thousandths and becomes 41, so truncation would
  // fail this check.
  EXPECT_DOUBLE_EQ(Bottom[9], 0.041);
  EXPECT_DOUBLE_EQ(Bottom[10], 0.01);
  EXPECT_TRUE(Link->FErrorReportList->Text().empty()) << Link->FErrorReportList->Text();
  EXPECT_TRUE(PanelHas("SolidWorks Vantori Status Log")) << ::testing::PrintToString(PanelTexts());
  EXPECT_TRUE(PanelHas("Rounded the positions of 2 components to 3 decimals of a metre"))
      << ::testing::PrintToString(PanelTexts());
}

TEST_F(RoundPartCoordinatesTest, MoreDecimalsKeepMoreAndZIsTheRoundedCopper)
{
  GlobalReg->SetIntegerInRegistry("SketchRoundingValue", 6);
  GlobalReg->SetBooleanInRegistry("DoTracks", true); // copper features: a copper thickness
  // The link is made again after both settings are written, so it cannot carry over anything taken
  // from the earlier ones.
  Link = MakeLink();
  StartAssembly();
  const auto R1 =
      Place("R1", "RES", MakePart("Res"), FrontTransform(0.0254001, 0.0123456, 0.003, 0, true));
  SaveAssembly();
  Link->RoundPartCoordinates();
  const TSwDoubles After = TransformOf(R1);
  EXPECT_DOUBLE_EQ(After[9], 0.0254);
  // With 6 decimals, 0.0123456 m is 12345.6 millionths, which rounds to 12346.
  EXPECT_DOUBLE_EQ(After[10], 0.012346);
  const double Copper = std::round(Link->FCopperThickness * 1e6) / 1e6;
  // Guards the Z check below: with a zero copper thickness it would no longer show that Z comes
  // from the copper.
  EXPECT_NE(Copper, 0);
  EXPECT_DOUBLE_EQ(After[11], Copper);
}

TEST_F(RoundPartCoordinatesTest, AFailedMoveIsReportedAndTheOthersAreStillRounded)
{
  StartAssembly();
  const std::string Part = MakePart("Res");
  Place("R1", "RES", Part, FrontTransform(0.0211, 0.01, 0.001, 0, true));
  const auto R2 = Place("R2", "RES", Part, FrontTransform(0.0322, 0.01, 0.001, 0, true));
  SaveAssembly();
  // Makes one SetTransform2 call throw. The checks expect it to hit R1, so they rely on R1 being
  // moved before R2; R2 must still go from 0.0322 to 0.032.
  Sw()->CallLog.Arm("IComponent2.SetTransform2", 1, sfException);
  Link->RoundPartCoordinates();
  EXPECT_TRUE(PanelHas("Failed to round : R1")) << ::testing::PrintToString(PanelTexts());
  EXPECT_TRUE(PanelHas("Rounded the positions of 1 components to 3 decimals of a metre"))
      << ::testing::PrintToString(PanelTexts());
  EXPECT_DOUBLE_EQ(TransformOf(R2)[9], 0.032);
}

TEST_F(RoundPartCoordinatesTest, WithoutTheAssemblyTheErrorLineIsShown)
{
  // No assembly has been started in this test, so the request has no document to work on.
  Link->RoundPartCoordinates();
  EXPECT_TRUE(PanelHas("Failed to get Assembly Doc for Synch Components To Sw"))
      << ::testing::PrintToString(PanelTexts());
}

class JumpToSketchElementTest : public TSyncTest
{
protected:
  /// A part with a sketch open for editing on the front plane holding a line from (0.0254,
  /// 0.0508) m, an arc starting at (0.01, 0.02) m and a text; its segments.
  std::vector<std::shared_ptr<ISketchSegment>> OpenSketch()
  {
    TSwPartBuilder B(NewDocument(swDefaultTemplatePart));
    B.SketchOn("Front Plane")
        .Line(0.0254, 0.0508, 0.05, 0.06)
        .Arc(0.0, 0.02, 0.01, 0.02, -0.01, 0.02, 1);
    // Kept so that a test can clear the selection and close the sketch later. The segments come
    // back as line, arc, text, and the tests pick them by the indexes 0, 1 and 2.
    Doc = B.Doc;
    EXPECT_TRUE(Doc->InsertSketchText(0.001, 0.001, 0, "T1", 0, 0, 0, 100, 0));
    return Doc->GetActiveSketch2()->GetSketchSegments();
  }
  // Collects the parameter string of each PCB:Jump process in the simulator's log, in log order.
  // An empty result means that no jump was made since the log was last cleared.
  std::vector<std::string> Jumps() const
  {
    std::vector<std::string> Lines;
    for (const auto& e : Sim.Log().OfKind("process"))
      if (e.Fields.size() > 1 && e.Fields[0] == "PCB:Jump")
        Lines.push_back(e.Fields[1]);
    return Lines;
  }
  std::shared_ptr<IModelDoc2> Doc;
};

TEST_F(JumpToSketchElementTest, TheSelectedLineJumpsToItsFirstPointFromTheBoardOrigin)
{
  // The origin is off zero on purpose: the expected location stays relative to it, where an
  // absolute one would read 6000, 6000.
  Board->XOrigin = 5000 * cMil;
  Board->YOrigin = 4000 * cMil;
  const auto Segments = OpenSketch();
  ASSERT_GE(Segments.size(), 2u);
  ASSERT_TRUE(Segments[0]->Select4(false, 0));
  Link->GetSelectedSketchElement();
  // (0.0254, 0.0508) m is (1000, 2000) mil from the board origin.
  EXPECT_EQ(Jumps(), std::vector<std::string>{"Object=location|Location.X=1000|Location.Y=2000"})
      << ::testing::PrintToString(PanelTexts());
}

TEST_F(JumpToSketchElementTest, OnlyOneSelectedLineOrArcJumps)
{
  const auto Segments = OpenSketch();
  // The text counts as a segment too, which lets the third case select something that is neither
  // line nor arc.
  ASSERT_EQ(Segments.size(), 3u);
  struct TCase
  {
    const char* Name;
    std::vector<int> Selected;
    const char* Error; // empty: a jump
  };
  const TCase Cases[] = {{"nothing selected", {}, "No sketch elements selected"},
                         {"two selected", {0, 1}, "More than one sketch element is selected"},
                         {"a text", {2}, "Only selected lines or arcs are supported"},
                         {"an arc", {1}, ""}};
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    // Select4 is called with true below, which adds to the selection, so leftovers of the previous
    // case would change the count.
    Doc->ClearSelection2(true);
    for (const int i : C.Selected)
      ASSERT_TRUE(Segments[i]->Select4(true, 0));
    Sim.Log().Clear();
    Sim.Messages()->Rows.clear();
    Link = MakeLink();
    Link->GetSelectedSketchElement();
    EXPECT_EQ(Jumps().size(), *C.Error ? 0u : 1u);
    EXPECT_EQ(PanelHas(C.Error), *C.Error != 0) << ::testing::PrintToString(PanelTexts());
  }
  // With the sketch closed there is no sketch to read.
  Doc->SketchManager()->InsertSketch(true);
  // The last case above did jump, and its record would otherwise make the check for no jumps fail.
  Sim.Log().Clear();
  Link = MakeLink();
  Link->GetSelectedSketchElement();
  EXPECT_TRUE(Jumps().empty());
  EXPECT_TRUE(PanelHas("No sketch activated")) << ::testing::PrintToString(PanelTexts());
}

} // namespace

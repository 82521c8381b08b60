// Tests of the PCB Tools engine's shared checks, its colour families, the board and component
// outline modes, the search of tagged mounting-hole cuts and the feature-definition dialog opened
// in its modes.
#include "swlayer/RunPcbToolsCommand.h"

#include "platform/cad/sim/SimSwFile.h"
#include "platform/cad/sim/SimSwModel.h"
#include "platform/rtl/Colours.h"
#include "swlayer/DefineFeatures.h"
#include "swlayer/SwModelUtils.h"
#include "tests/swlayer/PcbToolsFixture.h"

namespace
{

// Runs the command engine against parts built in a simulated CAD session and reads back names,
// tags, colours, planes and message boxes. Tests either call one engine check directly or hand a
// grid of choices to the step that applies them. A choice names a feature by its current name, so
// a second run must use the name given by the first. Refusals are proved by comparing the whole
// document's text before and after, and failing calls are armed in the call log. The derived
// fixture further down reaches the same steps through the dialog, whose answers have to be queued
// before the command starts.
class RunPcbToolsCommandTest : public TPcbToolsTest
{
protected:
  /// The document as its file would hold it.
  std::string Text(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    // Takes simulated models only, since the text comes from the simulator's own class. Comparing
    // it covers the whole document, where single checks could overlook a side effect.
    return SwDocumentText(*std::dynamic_pointer_cast<TSimSwModel>(aDoc));
  }
};

// One application does all of it: tag, feature name, sketch name, colour and a hidden plane in the
// middle of the board.
TEST_F(RunPcbToolsCommandTest, BoardOutlineTaggedNamedColouredWithAHiddenHolePlane)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  ASSERT_TRUE(Board);
  EXPECT_EQ(Board->Name(), "Boss-Extrude1");
  // A row pairs the kind of outline with the feature's name at this moment, here the default one
  // checked just above.
  const auto Choices = Grid({{"Board Outline", "Boss-Extrude1"}});

  // The 0 selects the board outline step and the false says that this is not an IDF part; an IDF
  // part would get no hole plane.
  Tools.ApplyFeatureDefinitions(0, B.Doc, false, Choices);
  EXPECT_EQ(Board->Name(), "BoardOutline");
  EXPECT_EQ(TagName(Board), "SwBoardOutlineExtrudeAttribute");
  EXPECT_EQ(SketchName(Board), "PcbOutlineFeatureSketch");
  EXPECT_EQ(GetMaterialColour(Board), cGreen);
  EXPECT_EQ(GetMaterialTransparency(Board), 0.0);
  const auto Plane = FindFeatureByName(B.Doc, "HolePlane");
  ASSERT_TRUE(Plane);
  EXPECT_EQ(Plane->Description(), "Reference Plane for PCB holes");
  // Whether the plane is hidden is read from the simulated feature behind the interface.
  EXPECT_TRUE(std::dynamic_pointer_cast<TSimSwFeature>(Plane)->Plane()->Hidden);
  const auto Frame =
      std::dynamic_pointer_cast<IRefPlane>(Plane->GetSpecificFeature2())->Transform()->ArrayData();
  // Elements 9 to 11 of the transform hold the translation, so 11 is Z. The top face lies at 0 and
  // the bottom at -0.0016, which puts the middle at -0.0008.
  EXPECT_NEAR(Frame[11], -0.0008, 1e-12); // half the 1.6 mm below the top face
  EXPECT_TRUE(BoxTexts().empty());

  // Again on the renamed feature: one box, and the document stays as it was.
  const std::string Before = Text(B.Doc);
  // The feature is found under its new name, so it is the existing tag that stops the second run
  // and not a failed search.
  Tools.ApplyFeatureDefinitions(0, B.Doc, false, Grid({{"Board Outline", "BoardOutline"}}));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "Feature already has attribute assigned : PcbOutlineFeature"}));
  // The record must hold something before its last entry is read.
  ASSERT_FALSE(Dialogs.Sim().Shown().empty());
  EXPECT_EQ(Dialogs.Sim().Shown().back().DlgType, mtInformation);
  EXPECT_EQ(Text(B.Doc), Before);
}

// Two separate reasons leave out the hole plane: one with that name in any case, or an IDF part.
// Everything else about the outline is still done.
TEST_F(RunPcbToolsCommandTest, HolePlaneOfAnyCaseOrIdfMakesNoPlane)
{
  for (const bool Idf : {false, true})
  {
    TSwPartBuilder B(NewPart());
    const auto Board = this->Board(B);
    ASSERT_TRUE(Board);
    std::shared_ptr<IFeature> Existing;
    // On the IDF pass no plane is made, so Existing stays null and the last check then means that
    // no hole plane was found.
    if (!Idf)
    {
      CreateNamedOffsetPlane(B.Doc, Board, "holeplane", Existing, false, true, 0.0004, "");
      ASSERT_TRUE(Existing);
    }
    // Counted after the setup, which makes a plane itself on the first pass; what matters is that
    // the number does not rise afterwards.
    const int Planes = Sw()->CallLog.Count("IModelDoc2.CreatePlaneAtOffset3");
    Tools.ApplyFeatureDefinitions(0, B.Doc, Idf, Grid({{"Board Outline", "Boss-Extrude1"}}));
    EXPECT_EQ(Sw()->CallLog.Count("IModelDoc2.CreatePlaneAtOffset3"), Planes) << Idf;
    EXPECT_EQ(Board->Name(), "BoardOutline") << Idf;
    EXPECT_EQ(TagName(Board), "SwBoardOutlineExtrudeAttribute") << Idf;
    EXPECT_EQ(GetMaterialColour(Board), cGreen) << Idf;
    // Searching for "HolePlane" returns the plane named "holeplane", so the name search ignores
    // case too.
    EXPECT_EQ(FindFeatureByName(B.Doc, "HolePlane"), Existing) << Idf;
  }
}

TEST_F(RunPcbToolsCommandTest, BoardOutlineTagInUseIsReported)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  ASSERT_TRUE(Board);
  // A cut carries the tag name already (not as the outline's tag).
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Circle(0.05, 0.025, 0.002);
  // The cut is a second feature of the same part, there to hold the tag that the outline will
  // want.
  const auto Cut = B.CutThroughAll();
  ASSERT_TRUE(Cut);
  std::string Message;
  // The tag has the outline's name but the element value "X". The box below repeats that value,
  // which shows that it describes the present holder.
  ASSERT_TRUE(
      CreateAttributeInstance(Def, B.Doc, Cut, "SwBoardOutlineExtrudeAttribute", "X", Message));
  Tools.ApplyFeatureDefinitions(0, B.Doc, false, Grid({{"Board Outline", "Boss-Extrude1"}}));
  // A feature of the part holds the tag: the outline is refused, nothing is moved aside.
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], Cut->Name() + " already tagged as : X\n\r"
                                         "Use Clear Selelected Feature before re-assigning this "
                                         "feature");
  // The cut keeps its tag, and the board has neither a new name nor a hole plane: the refusal
  // comes before any of those changes.
  EXPECT_EQ(FindEntityAttribute(Def, Cut)->GetName(), "SwBoardOutlineExtrudeAttribute");
  EXPECT_EQ(Board->Name(), "Boss-Extrude1");
  EXPECT_FALSE(FindFeatureByName(B.Doc, "HolePlane"));
}

// The component outline gets its own names and tag, and unlike the board outline a repeated run
// says nothing.
TEST_F(RunPcbToolsCommandTest, PartOutlineTaggedOnceSilently)
{
  TSwPartBuilder B(NewPart());
  const auto Body = this->Board(B);
  ASSERT_TRUE(Body);
  TDefFeatsChoices Choices;
  // The first pair is the heading row, so the choice itself is at index 1; the second run below
  // changes it there.
  Choices.Rows = {{"Outline Type", "Feature"}, {"Part Extrude", "Boss-Extrude1"}};
  Tools.ApplyFeatureDefinitions(2, B.Doc, false, Choices);
  EXPECT_EQ(Body->Name(), "PcbCompOutlineFeature");
  EXPECT_EQ(Body->Description(), "Extrude for PcbCompOutlineFeature");
  EXPECT_EQ(SketchName(Body), "PcbCompOutlineFeatureSketch");
  EXPECT_EQ(TagName(Body), "SwPcbPartExtrudeAttribute");
  EXPECT_EQ(TagValue(Body, "SwElementName"), "PcbCompOutlineFeature");

  const std::string Before = Text(B.Doc);
  // The first run renamed the feature, so the row has to follow. The unchanged document text then
  // shows that the existing tag was respected.
  Choices.Rows[1].second = "PcbCompOutlineFeature";
  Tools.ApplyFeatureDefinitions(2, B.Doc, false, Choices);
  EXPECT_EQ(Text(B.Doc), Before);
  EXPECT_TRUE(BoxTexts().empty());
}

// The check reports a missing document and a wrong type in different boxes, and hands the document
// out in the second case.
TEST_F(RunPcbToolsCommandTest, ActiveDocumentOfTheWantedType)
{
  std::shared_ptr<IModelDoc2> Model;
  // Nothing active.
  EXPECT_FALSE(Tools.GetActiveDocOfType(Model, swDocPART));
  // With no document active the caller's pointer stays null.
  EXPECT_FALSE(Model);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Failed to get active SolidWorks document"}));
  ASSERT_FALSE(Dialogs.Sim().Shown().empty());
  EXPECT_EQ(Dialogs.Sim().Shown().back().DlgType, mtError);

  const auto Assembly = NewAssembly();
  Dialogs.Sim().ClearRecord();
  EXPECT_FALSE(Tools.GetActiveDocOfType(Model, swDocPART));
  // The call returned false and still set the pointer, so callers must go by the result and not by
  // whether they received a document.
  EXPECT_EQ(Model, Assembly);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{Assembly->GetTitle() +
                                      " is not the correct document type for this command"}));
  EXPECT_TRUE(Tools.IsAssembly(Model));
  EXPECT_FALSE(Tools.IsPart(Model));

  Dialogs.Sim().ClearRecord();
  // Cleared first, so that the comparison below proves this call filled it in.
  Model.reset();
  EXPECT_TRUE(Tools.GetActiveDocOfType(Model, swDocASSEMBLY));
  EXPECT_EQ(Model, Assembly);
  // A new part becomes the active document, which is why the same engine now finds a part.
  const auto Part = NewPart();
  EXPECT_TRUE(Tools.GetActiveDocOfType(Model, swDocPART));
  EXPECT_EQ(Model, Part);
  EXPECT_TRUE(Tools.IsPart(Model));
  // A null document is answered with false, so no check is needed before asking.
  EXPECT_FALSE(Tools.IsPart(nullptr));
  EXPECT_TRUE(BoxTexts().empty());

  // Without a definition or an application: silent.
  for (int Missing : {0, 1})
  {
    // A part is active and of the wanted type, so only the missing member can make this fail: the
    // application on the first pass, the attribute definition on the second. No box appears and
    // the pointer is left null.
    TPcbToolsFunctions Bare;
    Bare.FSldWorks = Missing == 0 ? nullptr : Tools.FSldWorks;
    Bare.FAttDef = Missing == 1 ? nullptr : Def;
    Model.reset();
    EXPECT_FALSE(Bare.GetActiveDocOfType(Model, swDocPART));
    EXPECT_FALSE(Model);
  }
  EXPECT_TRUE(BoxTexts().empty());
}

// The side follows from where the feature's box lies relative to the zero plane, whichever of the
// two axes is the thickness.
TEST_F(RunPcbToolsCommandTest, FeatureSideByTheBoxAlongTheThicknessAxis)
{
  // Bosses sketched on the front plane (board thickness along Z) or the top plane (along Y),
  // extruded from a start offset: their box along that axis runs from Low to High (mm).
  struct
  {
    const char* Name;
    // A box that ends exactly at 0 counts as Top, as the board's own box does, running from -1.6
    // to 0. Ending at -0.1 it is Bottom, and from -1 to 1, with material on both sides, it is All.
    double Low, High;
    int Side;
  } const cases[] = {{"below up to the plane", -2, 0, psTop},
                     {"below the plane", -2, -0.1, psBottom},
                     {"across the plane", -1, 1, psAll},
                     {"above the plane", 0, 1.6, psTop}};
  for (const bool Front : {true, false})
    for (const auto& c : cases)
    {
      // A new part for each case keeps the boss alone, so no other body can affect its box.
      TSwPartBuilder B(NewPart());
      B.SketchOn(Front ? "Front Plane" : "Top Plane").Rectangle(0, 0, 0.01, 0.01);
      // Both planes' sketch normals point up their axis (+Z, +Y): start at Low, grow to High.
      const auto Feature = B.Extrude((c.High - c.Low) / 1000, false, false, c.Low / 1000);
      ASSERT_TRUE(Feature) << c.Name;
      const auto Box = Feature->GetBox();
      // The box lists its three low coordinates first and the three high ones after them, in
      // metres. Index 2 with 5 is therefore the range along Z, and 1 with 4 the range along Y.
      const size_t Axis = Front ? 2 : 1;
      // The geometry is confirmed before the side is asked for, so a wrong answer below cannot
      // come from a badly built boss.
      ASSERT_NEAR(Box[Axis] * 1000, c.Low, 1e-9) << c.Name << " " << Front;
      ASSERT_NEAR(Box[Axis + 3] * 1000, c.High, 1e-9) << c.Name << " " << Front;
      EXPECT_EQ(Tools.GetFeatureSide(B.Doc, Feature), c.Side) << c.Name << " " << Front;
    }
  // A box that cannot be read is Top.
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  ASSERT_TRUE(Board);
  ASSERT_EQ(Tools.GetFeatureSide(B.Doc, Board), psTop);
  const auto Under = Boss(B, Board, Below, "Under");
  // Known to be Bottom while its box can be read; the Top that follows can then only be the
  // fallback.
  ASSERT_EQ(Tools.GetFeatureSide(B.Doc, Under), psBottom);
  // Makes the next request for a box come back empty, once.
  Sw()->CallLog.Arm("IFeature.GetBox", 1, sfEmpty);
  EXPECT_EQ(Tools.GetFeatureSide(B.Doc, Under), psTop);
  EXPECT_EQ(GetPcbToolsSideText(psTop), "Top");
  EXPECT_EQ(GetPcbToolsSideText(psBottom), "Bottom");
  EXPECT_EQ(GetPcbToolsSideText(psAll), "All");
}

// Separates features sketched on a board face from those on a reference plane, for a board lying
// in either orientation.
TEST_F(RunPcbToolsCommandTest, AlignedWithTheBoardFacesOrOnAReferencePlane)
{
  for (const bool Front : {true, false})
  {
    TSwPartBuilder B(NewPart());
    const auto Board = this->Board(B, Front);
    ASSERT_TRUE(Board);
    // The thickness axis is Z for a board on the front plane and Y otherwise, so the two large
    // faces are found by that normal. The X face is an edge in both cases.
    const auto Up = Front ? FaceWithNormal(Board, 0, 0, 1) : FaceWithNormal(Board, 0, 1, 0);
    const auto Down = Front ? FaceWithNormal(Board, 0, 0, -1) : FaceWithNormal(Board, 0, -1, 0);
    const auto Edge = FaceWithNormal(Board, 1, 0, 0);
    ASSERT_TRUE(Up && Down && Edge);
    B.SketchOn(Up).Rectangle(0.01, 0.01, 0.02, 0.02);
    const auto OnTop = B.Extrude(0.001);
    B.SketchOn(Down).Rectangle(-0.02, 0.01, -0.01, 0.02);
    const auto OnBottom = B.Extrude(0.001);
    B.SketchOn(Edge).Rectangle(0.001, -0.001, 0.002, 0.0);
    const auto OnEdge = B.Extrude(0.001);
    ASSERT_TRUE(OnTop && OnBottom && OnEdge);
    // Either large face will do, whichever way it points; the edge fails because its normal is at
    // right angles to the thickness.
    EXPECT_TRUE(Tools.IsFaceAlignedWithBoard(OnTop, B.Doc)) << Front;
    EXPECT_TRUE(Tools.IsFaceAlignedWithBoard(OnBottom, B.Doc)) << Front;
    EXPECT_FALSE(Tools.IsFaceAlignedWithBoard(OnEdge, B.Doc)) << Front;
    // The board itself lies on a plane, not on a face.
    EXPECT_FALSE(Tools.IsFaceAlignedWithBoard(Board, B.Doc)) << Front;
    // The two checks complement each other: the board has a plane as parent and no face, while the
    // boss on top has a face and no plane.
    EXPECT_TRUE(Tools.HasRefPlaneParent(Board)) << Front;
    EXPECT_FALSE(Tools.HasRefPlaneParent(OnTop)) << Front;
    EXPECT_FALSE(Tools.HasRefPlaneParent(nullptr));
  }
}

// There are two colour families, each with its own registry text and its own defaults for the same
// keys.
TEST_F(RunPcbToolsCommandTest, ImportAndKeyColourFamilies)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  ASSERT_TRUE(Board);
  // Kept so that the optical values which are not meant to change can be compared with the
  // document's.
  const TSwDoubles Model = B.Doc->GetMaterialPropertyValues();
  struct
  {
    // Strings is the registry text and Key the colour asked for. A key that is absent from the
    // text or has no value falls back to its default, and an unknown key to red. Keys match in any
    // case. A "$" value is hexadecimal in blue, green, red order, so $00FF8040 has blue FF, green
    // 80 and red 40.
    const char* Strings;
    const char* Key;
    TColor Colour;
  } const cases[] = {{"", "RulesColour", clRed},
                     {"", "KeepoutColour", cSkyBlue},
                     {"", "keepoutcolour", cSkyBlue},
                     {"", "OutlineColour", clRed},
                     {"", "PcbColour", cGreen},
                     {"", "u", clBlack},
                     {"", "Anything", clRed},
                     {"PcbColour=clBlue|CopperColour=clRed", "PcbColour", cBlue},
                     {"PcbColour=clBlue|CopperColour=clRed", "coppercolour", clRed},
                     {"PcbColour=clBlue|CopperColour=clRed", "SilkScreenColour", clWhite},
                     {"PcbColour=|CopperColour=clRed", "PcbColour", cGreen},
                     // A blank outside double quotes splits too.
                     {"PcbColour=clBlue CopperColour=clRed", "CopperColour", clRed},
                     {"PcbColour=$00FF8040", "PcbColour", 0xFF8040}};
  for (const auto& c : cases)
  {
    // Rewritten before each call: the text is read anew every time, so a changed setting takes
    // effect at once.
    Reg->SetStringInRegistry("ImportColourStrings", c.Strings);
    Tools.ApplyImportKeyColour(B.Doc, Board, c.Key, 0.25);
    // Nine values come back: 0 to 2 are the colour, 7 is the transparency, and the rest describe
    // how the surface reflects light.
    const TSwDoubles V = Board->GetMaterialPropertyValues2(1, {});
    ASSERT_EQ(V.size(), 9u);
    EXPECT_EQ(GetMaterialColour(Board), c.Colour) << c.Strings << " " << c.Key;
    EXPECT_EQ(V[7], 0.25);
    // These come from the document's own values, so colouring a feature alters nothing but its
    // colour and transparency.
    for (int i : {3, 4, 5, 6, 8})
      EXPECT_EQ(V[i], Model[i]) << i;
  }
  EXPECT_EQ(TPcbToolsFunctions::GetImportDefaultColourName("KeepoutColour"), "clSKYBLUE");
  EXPECT_EQ(TPcbToolsFunctions::GetImportDefaultColourName("RulesColour"), "clRed");

  // The key colours are the model builder's.
  Reg->SetStringInRegistry("ColourList", "");
  // With an empty list this family gives teal for the rules, where the import family gave red.
  Tools.ApplyPcbToolsKeyColour(B.Doc, Board, "RulesColour", 0.5);
  EXPECT_EQ(GetMaterialColour(Board), cTeal);
  EXPECT_EQ(GetMaterialTransparency(Board), 0.5);
  Reg->SetStringInRegistry("ColourList", "RulesColour=clLime");
  // An entry in the list overrides the default of this family as well.
  Tools.ApplyPcbToolsKeyColour(B.Doc, Board, "RulesColour", 0.5);
  EXPECT_EQ(GetMaterialColour(Board), clLime);
  EXPECT_EQ(TPcbToolsFunctions::GetPcbToolsDefaultColourName("KeepoutColour"), "clRed");
  EXPECT_EQ(TPcbToolsFunctions::GetPcbToolsDefaultColourName("p"), "clOlive");

  // A colour text that is no colour ends the operation.
  Reg->SetStringInRegistry("ImportColourStrings", "PcbColour=clNoSuchColour");
  // The error reaches the caller as an exception and not as a box. No hole plane exists
  // afterwards, so the colour text is converted before the plane is made.
  EXPECT_THROW(
      Tools.ApplyFeatureDefinitions(0, B.Doc, false, Grid({{"Board Outline", "Boss-Extrude1"}})),
      EConvertError);
  EXPECT_FALSE(FindFeatureByName(B.Doc, "HolePlane"));
  Reg->SetStringInRegistry("ColourList", "CopperColour=notacolour");
  // The other family is equally strict about its own text.
  EXPECT_THROW(Tools.ApplyPcbToolsKeyColour(B.Doc, Board, "CopperColour", 0), EConvertError);
}

// The search returns one plated and one non-plated cut by feature name, and its flag decides how
// narrowly it looks.
TEST_F(RunPcbToolsCommandTest, TaggedMountingHoleCutsByTagAndPlating)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  ASSERT_TRUE(Board);
  struct
  {
    // Name is what the search returns. Tag tells plating and mounting hole apart from other holes,
    // and Element tells a drilled hole from a via.
    const char* Name;
    const char* Tag;
    const char* Element;
  } const cCuts[] = {{"NpthA", "SwNpthMhCutAttribute", "SwIdfDrilledHoleCut"},
                     {"PthA", "SwPthMhCutAttribute", "SwIdfDrilledHoleCut"},
                     {"Pins", "SwPthPinHoleCutAttribute", "SwIdfDrilledHoleCut"},
                     {"NpthB", "NpthMhSecond", "SwIdfDrilledHoleCut"},
                     {"ViaHoles", "SwViaHoleCutAttribute", "SwViaHoleCut"}};
  // Centres are 10 mm apart and the radius is 1 mm, so the five holes never touch and each stays a
  // cut of its own.
  double X = 0.01;
  for (const auto& c : cCuts)
  {
    B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Circle(X, 0.025, 0.001);
    X += 0.01;
    const auto Cut = B.CutThroughAll();
    ASSERT_TRUE(Cut);
    // Renamed because the results are feature names; default names would make the checks hard to
    // read.
    ASSERT_TRUE(Cut->SetName(c.Name));
    std::string Message;
    ASSERT_TRUE(CreateAttributeInstance(Def, B.Doc, Cut, c.Tag, c.Element, Message));
  }
  // Filled beforehand to show that old content is replaced.
  std::string Plated = "old", NonPlated = "old";
  // Drilled-hole cuts with mounting-hole tags; the later non-plated one wins; pins are skipped.
  Tools.FindTaggedMountingHoleCuts(B.Doc, true, Plated, NonPlated);
  // "Pins" comes later and is plated, but its tag is not for a mounting hole, so PthA stays. NpthB
  // replaces NpthA although its tag lacks the usual beginning and ending: part of the tag's text
  // is enough.
  EXPECT_EQ(Plated, "PthA");
  EXPECT_EQ(NonPlated, "NpthB");
  // Every hole cut by its plating alone: the pin holes and then the via holes are plated.
  Tools.FindTaggedMountingHoleCuts(B.Doc, false, Plated, NonPlated);
  // The plated candidates are now PthA, Pins and ViaHoles in that order, and the last one remains.
  EXPECT_EQ(Plated, "ViaHoles");
  EXPECT_EQ(NonPlated, "NpthB");

  TSwPartBuilder Empty(NewPart());
  // A part without cuts empties both names, so results of an earlier search cannot linger in the
  // caller's variables.
  Tools.FindTaggedMountingHoleCuts(Empty.Doc, true, Plated, NonPlated);
  EXPECT_EQ(Plated, "");
  EXPECT_EQ(NonPlated, "");
}

// ---- the feature-definition dialog in its modes

class FeatureDefinitionTest : public RunPcbToolsCommandTest
{
protected:
  /// A board with three cuts: two round holes and a square; the cuts' names in order.
  std::shared_ptr<IFeature> BoardWithCuts(TSwPartBuilder& aBuilder)
  {
    // The cuts receive the names Cut-Extrude1 to Cut-Extrude3 in the order they are made, and the
    // tests below address them by those names.
    const auto Board = this->Board(aBuilder);
    for (const double X : {0.01, 0.02})
    {
      aBuilder.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Circle(X, 0.025, 0.001);
      EXPECT_TRUE(aBuilder.CutThroughAll());
    }
    aBuilder.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.05, 0.01, 0.07, 0.02);
    EXPECT_TRUE(aBuilder.CutThroughAll());
    return Board;
  }
  void Script(std::initializer_list<const char*> aLines)
  {
    // The form takes its actions from this queue in order. They must be queued before the command
    // is run, and the last one has to close the form.
    for (const char* Line : aLines)
      Dialogs->Queue(TDialogAnswer::FormAction(Line));
  }
  /// The text view of the last form shown.
  std::string LastView()
  {
    // Goes backwards from the newest entry and passes over message boxes. An empty result means
    // that no form was shown, which the assembly test relies on.
    for (auto It = Dialogs.Sim().Shown().rbegin(); It != Dialogs.Sim().Shown().rend(); ++It)
      if (It->Kind == TShownDialog::dkForm)
        return It->View;
    return "";
  }
};

// Checks how each dialog is filled from the part, before any choice is made in it.
TEST_F(FeatureDefinitionTest, DrilledHolesAndCutOutsDialogRows)
{
  TSwPartBuilder B(NewPart());
  BoardWithCuts(B);
  // Renamed but not tagged, so any recognition of this cut has to come from its name.
  ASSERT_TRUE(FindFeatureByName(B.Doc, "Cut-Extrude3")->SetName("CutOut_3"));
  std::string Message;
  ASSERT_TRUE(CreateAttributeInstance(Def, B.Doc, FindFeatureByName(B.Doc, "Cut-Extrude2"),
                                      "SwNpthMhCutAttribute", "SwIdfDrilledHoleCut", Message));

  TDefFeats Holes;
  Tools.SetUpDrilledHolesDialog(B.Doc, true, Holes);
  // Row 0 is the heading, so three cuts make four rows and the first cut is row 1. The cut named
  // CutOut_3 is listed as well, with no kind.
  ASSERT_EQ(Holes.ValueListEditor1.RowCount(), 4);
  EXPECT_EQ(Holes.ValueListEditor1.Keys(1), "Cut-Extrude1");
  EXPECT_EQ(Holes.ValueListEditor1.Values(1), "");
  EXPECT_EQ(Holes.ValueListEditor1.Keys(2), "Cut-Extrude2");
  // The kind comes from the tag: the feature still has its default name.
  EXPECT_EQ(Holes.ValueListEditor1.Values(2), "NonPlatedMountingHoles");
  EXPECT_EQ(Holes.ValueListEditor1.Values(3), "");
  // The dialog also keeps the initial state as name=kind, with nothing after the sign for an
  // untagged cut.
  EXPECT_EQ(std::vector<std::string>(Holes.FCutList.begin(), Holes.FCutList.end()),
            (std::vector<std::string>{"Cut-Extrude1=", "Cut-Extrude2=NonPlatedMountingHoles",
                                      "CutOut_3="}));

  ASSERT_TRUE(CreateAttributeInstance(Def, B.Doc, FindFeatureByName(B.Doc, "Cut-Extrude1"),
                                      "SwPthMhCutAttribute", "SwIdfDrilledHoleCut", Message));
  TDefFeats Both;
  // Set up in a new dialog after the first cut was tagged, so both kinds are now read from the
  // part.
  Tools.SetUpDrilledHolesDialog(B.Doc, false, Both);
  EXPECT_EQ(Both.ValueListEditor1.Values(1), "PlatedMountingHoles");
  EXPECT_EQ(Both.ValueListEditor1.Values(2), "NonPlatedMountingHoles");

  TDefFeats CutOuts;
  Tools.SetUpCutOutsDialog(B.Doc, CutOuts);
  EXPECT_EQ(CutOuts.Caption, "Define Cut Out Features");
  // Here the name counts: CutOut_3 is shown as a cut-out without a tag, and the cuts tagged as
  // holes have no kind.
  EXPECT_EQ(
      std::vector<std::string>(CutOuts.clbCutOuts.Items.begin(), CutOuts.clbCutOuts.Items.end()),
      (std::vector<std::string>{"Cut-Extrude1=", "Cut-Extrude2=", "CutOut_3=CutOut"}));
  // No box is ticked in advance, not even for the cut already named as a cut-out, and all three
  // can be ticked.
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_FALSE(CutOuts.clbCutOuts.Checked(i));
    EXPECT_TRUE(CutOuts.clbCutOuts.ItemEnabled(i));
  }
}

// Takes one part through the commands in turn; each works on what the previous one left behind.
TEST_F(FeatureDefinitionTest, ModesThroughTheDialog)
{
  TSwPartBuilder B(NewPart());
  const auto Board = BoardWithCuts(B);
  // Cancel changes nothing.
  Script({"Click Cancel"});
  // Only the form's text is of interest here, and the board must still be without a tag
  // afterwards.
  Tools.RunAssignPcbOutlineFeature(false);
  EXPECT_EQ(TagName(Board), "");
  EXPECT_NE(LastView().find("TForm DefFeats \"Define Board Outline Extrude\""), std::string::npos)
      << LastView();
  EXPECT_NE(LastView().find("sbStatus \"\" = Sw Vantori | Click in the row"), std::string::npos)
      << LastView();

  Script({"Edit ValueListEditor1 > Board Outline > #1 = Boss-Extrude1", "Click OK"});
  Tools.RunAssignPcbOutlineFeature(false);
  EXPECT_EQ(Board->Name(), "BoardOutline");
  EXPECT_TRUE(FindFeatureByName(B.Doc, "HolePlane"));

  // The dialog offers the kinds with blanks and a hyphen, while the features are renamed without
  // them, so the checks below search for the joined names.
  Script({"Edit ValueListEditor1 > Cut-Extrude1 > #1 = Plated Mounting Holes",
          "Edit ValueListEditor1 > Cut-Extrude2 > #1 = Non-Plated Mounting Holes", "Click OK"});
  Tools.RunSetHoleFeatures(false);
  EXPECT_EQ(TagName(FindFeatureByName(B.Doc, "PlatedMountingHoles")), "SwPthMhCutAttribute");
  EXPECT_EQ(TagName(FindFeatureByName(B.Doc, "NonPlatedMountingHoles")), "SwNpthMhCutAttribute");

  // The item's text is name=kind with an empty kind, which is why the sign belongs to the text to
  // be ticked.
  Script({"Tick clbCutOuts > Cut-Extrude3=", "Click OK"});
  Tools.RunSetCutOutFeatures(false);
  // Numbering of cut-outs starts at 0, whatever number the cut had in its default name.
  EXPECT_TRUE(FindFeatureByName(B.Doc, "CutOut_0"));
  EXPECT_FALSE(FindFeatureByName(B.Doc, "Cut-Extrude3"));

  // The IDF texts in the status bar.
  Script({"Click Cancel"});
  // The flag changes the wording of the status bar. The row already offers BoardOutline, the name
  // given to the extrusion by the first command.
  Tools.RunSetPartOutline(true);
  EXPECT_NE(LastView().find("Define Part Outline Extrude"), std::string::npos);
  EXPECT_NE(LastView().find("= IDF Vantori |"), std::string::npos) << LastView();
  EXPECT_NE(LastView().find("Part Extrude | BoardOutline"), std::string::npos) << LastView();
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FeatureDefinitionTest, OutlineAndPcbFeatureModes)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  // The second extrusion of the part, lying above the board; the script below picks it by this
  // name.
  const auto Keepout = Boss(B, Board, Above, "Boss-Extrude2");
  ASSERT_TRUE(Keepout);
  // "Show" records the form's text while it is still open, and that record is the first view read
  // below.
  Script({"Show", "Edit ValueListEditor1 > Boss-Extrude2 > #1 = Route Keepout", "Click OK"});
  Tools.RunSetOutlineFeatures(false);
  ASSERT_FALSE(Dialogs.Sim().Views().empty());
  EXPECT_NE(Dialogs.Sim().Views()[0].find("Define Outline Features"), std::string::npos);
  // Only the presence of a tag is checked; which one belongs to a route keepout is left open here.
  EXPECT_NE(TagName(Keepout), "");

  // Mode 5 has no starter: its caption and the kinds it offers.
  Script({"Click Cancel"});
  Tools.RunFeatureDefinition(5, false);
  EXPECT_NE(LastView().find("TForm DefFeats \"Define PCB Features\""), std::string::npos)
      << LastView();
}

TEST_F(FeatureDefinitionTest, AnAssemblyOpensNoDialog)
{
  const auto Doc = NewAssembly();
  // Nothing is queued because the document type is checked before a form is created: the box is
  // the only thing shown.
  Tools.RunSetHoleFeatures(false);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{Doc->GetTitle() +
                                      " is not the correct document type for this command"}));
  EXPECT_EQ(LastView(), "");
}

} // namespace

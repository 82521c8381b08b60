// Tests of the PCB Tools engine's placement of board and component parts into an assembly built by
// hand: the open dialogs, the board part fixed, named and tagged at the origin, bottom parts turned
// over below the board, and the documents the command opened or found open.
#include "platform/cad/sim/SimSwModel.h"
#include "swlayer/SwDocUtils.h"
#include "tests/swlayer/PcbToolsFixture.h"

#include <cmath>
#include <functional>

namespace
{

class PcbToolsPlacementTest : public TPcbToolsTest
{
protected:
  /// A board part (100 x 50 mm, 1.6 mm) whose extrusion carries the board outline tag, saved and
  /// closed; its file.
  std::string BoardFile(const std::string& aName = "board.sldprt")
  {
    TSwPartBuilder B(NewPart());
    const auto Board = this->Board(B);
    std::string Message;
    EXPECT_TRUE(TagBoardOutlineExtrusion(Def, B.Doc, Board, Message)) << Message;
    SaveAs(B.Doc, aName);
    Sw()->CloseDoc(aName);
    return File(aName);
  }
  static TSwDoubles Values(const std::shared_ptr<IComponent2>& aComponent)
  {
    return aComponent->Transform2()->ArrayData();
  }
  /// Places a file picked in the open dialog.
  void Place(int aIndex, const std::string& aFile)
  {
    Dialogs->QueuePick(aFile);
    Tools.PlacePart(aIndex);
  }
  bool IsOpen(const std::string& aFile)
  {
    const auto Doc = Sw()->FindByName(aFile);
    return Doc && Doc->Open;
  }
};

TEST_F(PcbToolsPlacementTest, OnlyAnAssemblyTakesParts)
{
  // Nothing active: nothing at all.
  Tools.PlacePart(1);
  EXPECT_TRUE(Dialogs.Sim().Shown().empty());

  NewPart();
  Tools.PlacePart(1);
  ASSERT_EQ(Dialogs.Sim().Shown().size(), 1u);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The document must be an Assembly"}));
  EXPECT_EQ(Dialogs.Sim().Shown()[0].DlgType, mtInformation);
}

TEST_F(PcbToolsPlacementTest, OpenDialogByIndexAndCancel)
{
  const std::string Parts = "All Files (*.*)|*.*|SolidWorks Part(*.sldprt)|*.sldprt";
  const std::string Assemblies = "|SolidWorks Assembly(*.sldasm)|*.sldasm";
  const struct
  {
    int Index;
    const char* Title;
    std::string Filter;
  } Cases[] = {{0, "Place PCB Outline Part", Parts},
               {1, "Place Top Part", Parts + Assemblies},
               {2, "Place Bottom Part", Parts + Assemblies}};
  NewAssembly();
  for (const auto& Case : Cases)
  {
    Dialogs.Sim().ClearRecord();
    Tools.PlacePart(Case.Index); // the dialog is cancelled
    const auto& Shown = Dialogs.Sim().Shown();
    ASSERT_EQ(Shown.size(), 2u) << Case.Index;
    EXPECT_EQ(Shown[0].Kind, TShownDialog::dkOpen);
    EXPECT_EQ(Shown[0].Caption, Case.Title);
    EXPECT_EQ(Shown[0].Filter, Case.Filter);
    EXPECT_EQ(Shown[0].FilterIndex, 2);
    EXPECT_EQ(Shown[1].Text, "Failed to Open part for placement");
    EXPECT_EQ(Shown[1].DlgType, mtError);
  }
}

TEST_F(PcbToolsPlacementTest, FileThatCannotBeOpenedIsReported)
{
  NewAssembly();
  const std::string Missing = File("missing.sldprt");
  Place(1, Missing);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Failed to Open part for placement : " + Missing +
                                                      "\n\rFile Not Found",
                                                  "Failed to Open part for placement"}));
}

TEST_F(PcbToolsPlacementTest, BoardPartFixedNamedAndTaggedAtTheOrigin)
{
  const std::string Board = BoardFile();
  const auto Assembly = NewAssembly();
  Place(0, Board);
  EXPECT_TRUE(BoxTexts().empty());
  auto Placed = Components(Assembly);
  ASSERT_EQ(Placed.size(), 1u);
  EXPECT_EQ(Placed[0]->Name2(), "PCB-1");
  EXPECT_TRUE(Placed[0]->IsFixed());
  EXPECT_EQ(Placed[0]->ReferencedConfiguration(), "Default");
  const TSwDoubles Identity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  const TSwDoubles Board0 = Values(Placed[0]);
  EXPECT_EQ(TSwDoubles(Board0.begin(), Board0.begin() + 13), Identity);
  const auto Tag = FindBoardOutlinePartAttribute(Assembly);
  ASSERT_TRUE(Tag);
  EXPECT_EQ(Tag->GetEntity(), Placed[0]);
  EXPECT_EQ(GetAttributeParameterValue(Tag, "SwElementName"), "BoardOutlinePart");
  EXPECT_EQ(GetAttributeParameterValue(Tag, "SwDesignator"), "PCB");
  EXPECT_EQ(GetAttributeParameterValue(Tag, "SwPartNumber"), "NotAssigned");
  EXPECT_EQ(Sw()->CallLog.Count("IAssemblyDoc.CompConfigProperties4"), 1);
  // The command opened the board part and closed it again; the assembly is active.
  EXPECT_FALSE(IsOpen(Board));
  EXPECT_EQ(Sw()->IActiveDoc2(), Assembly);

  // A second board part is named PCB too, but the tag is taken.
  Place(0, Board);
  Placed = Components(Assembly);
  ASSERT_EQ(Placed.size(), 2u);
  EXPECT_EQ(Placed[1]->Name2(), "PCB-2");
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Failed to assign attribute to Board Outline Part : PCB-2"}));
  EXPECT_EQ(FindBoardOutlinePartAttribute(Assembly)->GetEntity(), Placed[0]);
  EXPECT_FALSE(IsOpen(Board));
}

TEST_F(PcbToolsPlacementTest, BoardPartFailuresAreReported)
{
  const std::string Board = BoardFile();
  const struct
  {
    const char* Name;
    std::function<void()> Arm;
    std::vector<std::string> Texts;
    size_t Components;
  } Cases[] = {
      {"insertion fails",
       [&] { Sw()->CallLog.Arm("IAssemblyDoc.AddComponent4", 1, sfEmpty); },
       {"Problem placing PCB Outline Part : " + Board},
       0},
      {"rename refused",
       [&] { Sw()->SetUserPreferenceToggle(swExtRefUpdateCompNames, true); },
       {"Failed to rename Board Outline Part to <PCB>"},
       1},
      {"tag refused",
       [&] { Sw()->CallLog.Arm("IAttributeDef.CreateInstance5", 1, sfEmpty); },
       {"Failed to assign attribute to Board Outline Part : PCB-1",
        "Error placing Board Outline Part, failed to assign attribute | Part name : " + Board},
       1},
  };
  for (const auto& Case : Cases)
  {
    Sw()->SetUserPreferenceToggle(swExtRefUpdateCompNames, false);
    const auto Assembly = NewAssembly();
    Dialogs.Sim().ClearRecord();
    Case.Arm();
    std::shared_ptr<IComponent2> Component;
    Tools.PlaceBoardOutlinePart(Assembly, Board, Component);
    EXPECT_EQ(BoxTexts(), Case.Texts) << Case.Name;
    EXPECT_EQ(Components(Assembly).size(), Case.Components) << Case.Name;
    EXPECT_EQ(Component != nullptr, Case.Components == 1 && Case.Texts.size() == 1) << Case.Name;
  }
  // A file that does not exist: nothing at all.
  const auto Assembly = NewAssembly();
  Dialogs.Sim().ClearRecord();
  std::shared_ptr<IComponent2> Component;
  Tools.PlaceBoardOutlinePart(Assembly, File("none.sldprt"), Component);
  EXPECT_TRUE(Dialogs.Sim().Shown().empty());
  EXPECT_TRUE(Components(Assembly).empty());
}

TEST_F(PcbToolsPlacementTest, TopPartAtTheOriginBottomPartTurnedOverBelowTheBoard)
{
  const std::string Part = PartFile("r0805.sldprt");
  // Without a board part a bottom part is put 1 mm down; below the tagged board, its 1.6 mm.
  const auto Assembly = NewAssembly();
  Place(1, Part);
  Place(2, Part);
  Place(0, BoardFile());
  Place(2, Part);
  EXPECT_TRUE(BoxTexts().empty());
  const auto Placed = Components(Assembly);
  ASSERT_EQ(Placed.size(), 4u);
  EXPECT_EQ(Placed[0]->Name2(), "r0805-1");
  EXPECT_FALSE(Placed[0]->IsFixed());
  const TSwDoubles Top = Values(Placed[0]);
  EXPECT_EQ(TSwDoubles(Top.begin(), Top.begin() + 12),
            (TSwDoubles{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  for (const auto& [Component, Z] : {std::pair{Placed[1], -0.001}, std::pair{Placed[3], -0.0016}})
  {
    const TSwDoubles T = Values(Component);
    // Turned over about Y: X and Z change sign.
    EXPECT_NEAR(T[0], -1, 1e-12);
    EXPECT_NEAR(T[4], 1, 1e-12);
    EXPECT_NEAR(T[8], -1, 1e-12);
    EXPECT_NEAR(T[9], 0, 1e-12);
    EXPECT_NEAR(T[10], 0, 1e-12);
    EXPECT_NEAR(T[11], Z, 1e-12);
    EXPECT_FALSE(Component->IsFixed());
    // The part's boss, 0 to 2 mm above its origin, now hangs below it.
    const TSwDoubles Box = Component->GetBox(false, false);
    EXPECT_NEAR(Box[5], Z, 1e-12);
    EXPECT_NEAR(Box[2], Z - 0.002, 1e-12);
  }
}

TEST_F(PcbToolsPlacementTest, BoardThicknessOfAnExtrusionWithoutDepthIsTheDefault)
{
  const std::string Board = BoardFile();
  const auto Assembly = NewAssembly();
  Place(0, Board);
  EXPECT_DOUBLE_EQ(Tools.GetBoardThicknessForPlacement(Assembly), 0.0016);
  // The tagged extrusion's definition cannot be read: no depth.
  Sw()->CallLog.Arm("IFeature.GetDefinition", 1, sfEmpty, 0, true);
  EXPECT_DOUBLE_EQ(Tools.GetBoardThicknessForPlacement(Assembly), 0.001);
}

TEST_F(PcbToolsPlacementTest, PartOpenBeforeStaysOpenWithItsEditsWhenTheInsertionFails)
{
  const std::string Part = PartFile("r0805.sldprt");
  // Open before the command, a part whose name holds the chosen file's name does not count.
  PartFile("myr0805.sldprt");
  int Errors = 0, Warnings = 0;
  const auto Other = Sw()->OpenDoc6(File("myr0805.sldprt"), swDocPART, 1, "", Errors, Warnings);
  const auto Open = Sw()->OpenDoc6(Part, swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Open && Other);
  TSwPartBuilder Edit(Open);
  Edit.SketchOn("Front Plane").Rectangle(0.02, 0.02, 0.03, 0.03);
  ASSERT_TRUE(Edit.Extrude(0.001));
  ASSERT_TRUE(Open->GetSaveFlag());
  const auto Assembly = NewAssembly();
  Sw()->CallLog.Arm("IAssemblyDoc.AddComponent4", 1, sfEmpty);
  Place(2, Part);
  EXPECT_TRUE(Components(Assembly).empty());
  EXPECT_TRUE(IsOpen(Part));
  EXPECT_TRUE(Open->GetSaveFlag());
  EXPECT_TRUE(Edit.Feature("Boss-Extrude2"));
  EXPECT_EQ(Sw()->IActiveDoc2(), Assembly);

  // Placed while open: the component is there, the part stays open.
  Place(1, Part);
  EXPECT_EQ(Components(Assembly).size(), 1u);
  EXPECT_TRUE(IsOpen(Part));
  // The other part was not open: it is closed again after its placement.
  Sw()->CloseDoc("myr0805.sldprt");
  Place(1, File("myr0805.sldprt"));
  EXPECT_EQ(Components(Assembly).size(), 2u);
  EXPECT_FALSE(IsOpen(File("myr0805.sldprt")));
  EXPECT_TRUE(IsOpen(Part));
}

TEST_F(PcbToolsPlacementTest, InsertionNamesTurnsMovesAndRebuilds)
{
  const std::string Part = PartFile("r0805.sldprt");
  const auto Assembly = NewAssembly();
  std::shared_ptr<IComponent2> Component;
  Tools.InsertPartIntoAssembly(Assembly, Part, Component, true, false, 0, 0, 90, 0.003, 0.002,
                               0.001, "U7");
  ASSERT_TRUE(Component);
  EXPECT_EQ(Component->Name2(), "U7-1");
  const TSwDoubles T = Values(Component);
  // A quarter turn about Z; t3, t2, t1 go to elements 9, 10, 11.
  EXPECT_NEAR(T[0], 0, 1e-12);
  EXPECT_NEAR(std::fabs(T[1]), 1, 1e-12);
  EXPECT_NEAR(T[8], 1, 1e-12);
  EXPECT_DOUBLE_EQ(T[9], 0.001);
  EXPECT_DOUBLE_EQ(T[10], 0.002);
  EXPECT_DOUBLE_EQ(T[11], 0.003);
  EXPECT_EQ(Sw()->CallLog.Count("IModelDoc2.ForceRebuild3"), 1);

  // Failures after the insertion leave the component in the assembly.
  Sw()->CallLog.Arm("IComponent2.SetReferencedConfiguration", 1, sfException);
  Tools.InsertPartIntoAssembly(Assembly, Part, Component, false, true, 0, 0, 0, 0, 0, 0, "U8");
  EXPECT_FALSE(Component);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Exception While Placing PartU8\n\r" + Part}));
  EXPECT_EQ(Components(Assembly).size(), 2u);

  Dialogs.Sim().ClearRecord();
  Sw()->CallLog.Arm("IModelDoc2.ForceRebuild3", 1, sfException);
  Sw()->CallLog.Arm("IAssemblyDoc.FixComponent", 1, sfException);
  Sw()->CallLog.Arm("IComponent2.SetTransform2", 1, sfException);
  Tools.InsertPartIntoAssembly(Assembly, Part, Component, true, true, 0, 0, 0, 0, 0, 0, "U9");
  EXPECT_TRUE(Component);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Exception Setting Transform\n\r" + Part,
                                                  "Problem Fixing Part\n\r" + Part,
                                                  "Problem tith Force RebuildU9\n\r"}));
}

} // namespace

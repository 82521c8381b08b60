// Assemblies of the substitute CAD program: components, their names, transforms and boxes.
#include "platform/cad/sim/SimSwModel.h"
#include "platform/win/Files.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/support/cad/SwSimFixture.h"

#include <fstream>
#include <functional>
#include <sstream>

// These tests drive the simulated CAD program through its interfaces: they build small parts, save
// and place them in assemblies, and check names, transforms, boxes, attributes and configurations.
// Many then save, close and reopen the assembly, so the same expectations are checked on the live
// model and on what its file brings back. Parts are saved and closed first, so placing one loads
// it from disk. Lengths are in metres, and objects are shared handles, so equality between
// pointers means the same object.
class SwAssemblyTest : public TSwSimTest
{
protected:
  /// Saves a small resistor body part as R0805.sldprt and closes it.
  void MakeResistor()
  {
    TSwPartBuilder B(NewPart());
    // Half sizes in metres, so the body is 2 x 1.25 mm and, after the extrusion, 0.5 mm high,
    // centred on the part's origin in x and y.
    B.SketchOn("Front Plane").Rectangle(-0.001, -0.000625, 0.001, 0.000625);
    ASSERT_TRUE(B.Extrude(0.0005));
    SaveAs(B.Doc, "R0805.sldprt");
    Sw()->CloseDoc("R0805.sldprt");
  }
  /// The resistor and a larger part, R1206.sldprt, both saved and closed.
  void MakeTwoResistors()
  {
    // An ASSERT that fails in a helper leaves only that helper, so a caller that must stop wraps
    // this one in ASSERT_NO_FATAL_FAILURE.
    MakeResistor();
    TSwPartBuilder B(NewPart());
    B.SketchOn("Front Plane").Rectangle(-0.002, -0.001, 0.002, 0.001);
    ASSERT_TRUE(B.Extrude(0.001));
    SaveAs(B.Doc, "R1206.sldprt");
    Sw()->CloseDoc("R1206.sldprt");
  }
  /// A new assembly of two resistors (R1 and R2) in which the configuration "Lean" is then made,
  /// and so shown.
  struct TLeanAssembly
  {
    std::shared_ptr<IModelDoc2> Doc;
    std::shared_ptr<IAssemblyDoc> Assembly;
    std::shared_ptr<IComponent2> R1, R2;
  };
  // Returns a value, so it can use only EXPECT, as ASSERT needs a void function. Callers therefore
  // check R1 and R2 themselves before using them.
  TLeanAssembly TwoResistorsThenLean()
  {
    MakeResistor();
    TLeanAssembly Made;
    Made.Doc = NewAssembly();
    Made.Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Made.Doc);
    Made.R1 = Made.Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
    Made.R2 = Made.Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
    EXPECT_TRUE(Made.R1 && Made.R2);
    EXPECT_TRUE(Made.Doc->AddConfiguration2("Lean", "", "", false, false, false, false, 0));
    return Made;
  }
};

TEST_F(SwAssemblyTest, PartOpenedTwiceIsOneHandle)
{
  MakeResistor();
  int Errors = 0, Warnings = 0;
  const auto First = Sw()->OpenDoc6(File("R0805.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(First);
  EXPECT_EQ(Warnings, 0);
  // The path differs from the first only in case and must lead to the loaded document, with a
  // warning instead of a second copy.
  const auto Second = Sw()->OpenDoc6(File("r0805.SLDPRT"), swDocPART, 1, "", Errors, Warnings);
  EXPECT_EQ(Second, First);
  EXPECT_EQ(Warnings, swFileLoadWarning_AlreadyOpen);
  EXPECT_EQ(Sw()->IActiveDoc2(), First);
}

TEST_F(SwAssemblyTest, ComponentNamesTakeTheLowestFreeInstance)
{
  MakeResistor();
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  ASSERT_TRUE(Assembly);
  const auto R1 = Assembly->AddComponent4(File("R0805.sldprt"), "", 0.01, 0.02, 0);
  // Lets the bare file name in the next call resolve to the test's folder.
  Sw()->SetCurrentWorkingDirectory(Folder);
  const auto R2 = Assembly->AddComponent4("R0805.sldprt", "Default", 0, 0, 0);
  ASSERT_TRUE(R1 && R2);
  EXPECT_EQ(R1->Name2(), "R0805-1");
  EXPECT_EQ(R2->Name2(), "R0805-2");
  EXPECT_EQ(R1->GetModelDoc(), R2->GetModelDoc());
  // Sets the part before the hyphen; the program adds the instance number, and as no other
  // component is called R1 it gets 1.
  R1->SetName2("R1");
  EXPECT_EQ(R1->Name2(), "R1-1");
  // While component names follow their files, a rename is ignored without an error, so the name
  // read back is the old one.
  Sw()->SetUserPreferenceToggle(swExtRefUpdateCompNames, true);
  R2->SetName2("R2");
  EXPECT_EQ(R2->Name2(), "R0805-2");
  Sw()->SetUserPreferenceToggle(swExtRefUpdateCompNames, false);
  // R1-1 is already taken, so the second component with that base name becomes R1-2.
  R2->SetName2("R1");
  EXPECT_EQ(R2->Name2(), "R1-2");
  // The root component lists the children in insertion order, as the same handles.
  const auto Root = Doc->GetActiveConfiguration()->GetRootComponent3(true);
  ASSERT_TRUE(Root);
  EXPECT_EQ(Root->IGetChildrenCount(), 2);
  EXPECT_EQ(Root->GetChildren(), (std::vector<std::shared_ptr<IComponent2>>{R1, R2}));
  EXPECT_EQ(SwProbe::Placement(R1, true).X, 0.01);
  EXPECT_EQ(SwProbe::Placement(R1, true).Y, 0.02);
  // A file that does not exist gives a null component.
  EXPECT_FALSE(Assembly->AddComponent4(File("missing.sldprt"), "", 0, 0, 0));
}

TEST_F(SwAssemblyTest, FreedAndSkippedInstanceNumbersAreTakenLowestFirst)
{
  MakeResistor();
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  ASSERT_TRUE(Assembly);
  auto Place = [&] { return Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0); };
  std::vector<std::shared_ptr<IComponent2>> R;
  for (int I = 0; I < 5; ++I)
    R.push_back(Place());
  // Numbers freed by renaming (the fourth, then the second) come back lowest first, then the
  // numbers after the highest.
  R[3]->SetName2("X");
  // The five start as R0805-1 to R0805-5. Renaming the fourth made it X-1 and freed 4; this one
  // becomes X-2 and frees 2. The next three placed therefore get 2, 4 and then 6.
  R[1]->SetName2("X");
  EXPECT_EQ(R[1]->Name2(), "X-2");
  EXPECT_EQ(Place()->Name2(), "R0805-2");
  EXPECT_EQ(Place()->Name2(), "R0805-4");
  EXPECT_EQ(Place()->Name2(), "R0805-6");
  // Freeing the first frees only that one.
  R[0]->SetName2("X");
  EXPECT_EQ(R[0]->Name2(), "X-3");
  EXPECT_EQ(Place()->Name2(), "R0805-1");
  EXPECT_EQ(Place()->Name2(), "R0805-7");

  // Saved with gaps (3 and 5 freed) and loaded: the loaded numbers stay taken, in whatever
  // order the tree lists them, and the gaps are filled first.
  R[2]->SetName2("Y");
  // These two were R0805-3 and R0805-5, so the file is saved with 1, 2, 4, 6 and 7 in use.
  R[4]->SetName2("Y");
  SaveAs(Doc, "gaps.sldasm");
  Sw()->CloseDoc("gaps.sldasm");
  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("gaps.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  const auto Loaded = std::dynamic_pointer_cast<IAssemblyDoc>(Again);
  ASSERT_TRUE(Loaded);
  std::vector<std::string> Names;
  for (int I = 0; I < 4; ++I)
    Names.push_back(Loaded->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0)->Name2());
  // 3 and 5 fill the gaps. After that 6 and 7 are already taken by loaded components, so numbering
  // goes on with 8 and 9.
  EXPECT_EQ(Names, (std::vector<std::string>{"R0805-3", "R0805-5", "R0805-8", "R0805-9"}));
}

TEST_F(SwAssemblyTest, TransformAndBoxOfAComponent)
{
  MakeResistor();
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  const auto R = Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  ASSERT_TRUE(R);
  const auto Math = Sw()->IGetMathUtility();
  // Turned by 90 degrees about z and moved to (0.02, 0.01, 0.0016).
  const TSwDoubles Values = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0.02, 0.01, 0.0016, 1, 0, 0, 0};
  ASSERT_TRUE(R->SetTransform2(Math->CreateTransform(Values)));
  // Read back without tolerance: the sixteen values are nine for the rotation, three for the
  // translation, the scale and three more, and none may be changed by being stored.
  EXPECT_EQ(R->Transform2()->ArrayData(), Values);
  // The quarter turn swaps the sides: the half width 0.001 now lies along y and 0.000625 along x.
  // In z the box runs from 0.0016 to 0.0016 + 0.0005 = 0.0021.
  const TSwDoubles Box = R->GetBox(false, false);
  const TSwDoubles Expected = {0.02 - 0.000625, 0.01 - 0.001, 0.0016,
                               0.02 + 0.000625, 0.01 + 0.001, 0.0021};
  ASSERT_EQ(Box.size(), 6u);
  for (int I = 0; I < 6; ++I)
    EXPECT_NEAR(Box[I], Expected[I], 1e-15) << I;
  const SwProbe::TPlacement P = SwProbe::Placement(R, true);
  // The first row, (0, 1, 0), is where the x axis ends up, which is a turn of 90 degrees
  // counterclockwise. The z axis still points up, so the part is on top.
  EXPECT_EQ(P.Angle, 90);
  EXPECT_TRUE(P.Top);
  // The name is stored as given, although no configuration called Other was made in the part.
  R->SetReferencedConfiguration("Other");
  EXPECT_EQ(R->ReferencedConfiguration(), "Other");
}

TEST_F(SwAssemblyTest, ValuesAfterTheTranslationKeptExactlyPerComponent)
{
  // The scale and the three values after it are 1, 0, 0, 0 for nearly every component and are
  // held apart when not: each component keeps its own, through a save and a load too, and
  // gives them up when set plain again.
  MakeResistor();
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  const auto Odd = Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  const auto Plain = Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  const auto Scaled = Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  ASSERT_TRUE(Odd && Plain && Scaled);
  const auto Math = Sw()->IGetMathUtility();
  // Values that rounding or a short text form would lose, such as 1e-300, so the comparisons after
  // the reload check full precision.
  const TSwDoubles OddValues = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.01, 0.02, 0.03, 1, 0.25, -3, 1e-300};
  const TSwDoubles PlainValues = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0.04, 0.05, 0.06, 1, 0, 0, 0};
  const TSwDoubles ScaledValues = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
  ASSERT_TRUE(Odd->SetTransform2(Math->CreateTransform(OddValues)));
  ASSERT_TRUE(Plain->SetTransform2(Math->CreateTransform(PlainValues)));
  ASSERT_TRUE(Scaled->SetTransform2(Math->CreateTransform(ScaledValues)));
  EXPECT_EQ(Odd->Transform2()->ArrayData(), OddValues);
  EXPECT_EQ(Plain->Transform2()->ArrayData(), PlainValues);
  EXPECT_EQ(Scaled->Transform2()->ArrayData(), ScaledValues);
  // A scale is refused by the file, so that one goes before the save.
  ASSERT_TRUE(Scaled->Select4(false, 0));
  // Leaves Odd and Plain, in that order, which is why two children are expected after loading.
  ASSERT_TRUE(Doc->Extension()->DeleteSelection2(0));
  SaveAs(Doc, "odd.sldasm");
  Sw()->CloseDoc("odd.sldasm");
  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("odd.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  const auto Children = Again->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
  ASSERT_EQ(Children.size(), 2u);
  EXPECT_EQ(Children[0]->Transform2()->ArrayData(), OddValues);
  EXPECT_EQ(Children[1]->Transform2()->ArrayData(), PlainValues);
  // The two swap their kinds of transform, so a loaded component goes from odd values to plain
  // ones and another from plain to odd.
  ASSERT_TRUE(Children[0]->SetTransform2(Math->CreateTransform(PlainValues)));
  EXPECT_EQ(Children[0]->Transform2()->ArrayData(), PlainValues);
  ASSERT_TRUE(Children[1]->SetTransform2(Math->CreateTransform(OddValues)));
  EXPECT_EQ(Children[1]->Transform2()->ArrayData(), OddValues);
}

TEST_F(SwAssemblyTest, AComponentKeepsItsAttributeInstancesInOrder)
{
  // A component's first instance is held in place and a list is made for a second: instances
  // are found by definition and index, in the order made, as they are deleted and made again,
  // after a save and a load, and they go with their component.
  MakeResistor();
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  const auto Many = Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  const auto One = Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  ASSERT_TRUE(Many && One);
  const auto Define = [&](const std::string& aName)
  {
    // The definitions belong to the program and not to the assembly, so the same two are used for
    // the lookups after the document was closed and loaded again.
    auto Def = Sw()->IDefineAttribute(aName);
    Def->AddParameter("Value", 1, 0, 0);
    EXPECT_TRUE(Def->Register());
    return Def;
  };
  const auto A = Define("DefA"), B = Define("DefB");
  const auto Names = [&](const std::shared_ptr<IComponent2>& aComponent,
                         const std::shared_ptr<IAttributeDef>& aDef)
  {
    std::vector<std::string> Found;
    // The index counts instances of one definition on one component, and the first null ends the
    // list, so a gap in the numbering would cut the result short.
    for (int I = 0; const auto Tag = aComponent->FindAttribute(aDef, I); ++I)
      Found.push_back(Tag->GetName());
    return Found;
  };
  using TNames = std::vector<std::string>;
  ASSERT_TRUE(A->CreateInstance5(Doc, Many, "a1", 1, 2));
  ASSERT_TRUE(B->CreateInstance5(Doc, Many, "b1", 1, 2));
  // Made after b1, so it is the third instance on the component but has index 1 for its own
  // definition.
  const auto A2 = A->CreateInstance5(Doc, Many, "a2", 1, 2);
  ASSERT_TRUE(A2 && A->CreateInstance5(Doc, Many, "a3", 1, 2));
  const auto Only = A->CreateInstance5(Doc, One, "only", 1, 2);
  ASSERT_TRUE(Only);
  EXPECT_EQ(Names(Many, A), (TNames{"a1", "a2", "a3"}));
  EXPECT_EQ(Names(Many, B), (TNames{"b1"}));
  // Takes out the middle one, so a3 has to move from index 2 to 1. The next line deletes the sole
  // instance of the other component, whose list must then be empty.
  ASSERT_TRUE(A2->Delete(false));
  ASSERT_TRUE(Only->Delete(false));
  EXPECT_EQ(Names(Many, A), (TNames{"a1", "a3"}));
  EXPECT_EQ(Names(One, A), TNames{});
  // The emptied component gets instances again, this time with the other definition first, so
  // nothing of the deleted one may be found in their place.
  ASSERT_TRUE(B->CreateInstance5(Doc, One, "again", 1, 2));
  ASSERT_TRUE(A->CreateInstance5(Doc, One, "more", 1, 2));
  EXPECT_EQ(Names(One, B), (TNames{"again"}));
  EXPECT_EQ(Names(One, A), (TNames{"more"}));

  SaveAs(Doc, "tags.sldasm");
  Sw()->CloseDoc("tags.sldasm");
  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("tags.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  const auto Children = Again->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
  ASSERT_EQ(Children.size(), 2u);
  EXPECT_EQ(Names(Children[0], A), (TNames{"a1", "a3"}));
  EXPECT_EQ(Names(Children[0], B), (TNames{"b1"}));
  EXPECT_EQ(Names(Children[1], A), (TNames{"more"}));
  // The component goes with its three instances; the other keeps its two.
  const int Features = Again->FeatureManager()->GetFeatureCount(true);
  ASSERT_TRUE(Children[0]->Select4(false, 0));
  ASSERT_TRUE(Again->Extension()->DeleteSelection2(0));
  // One for the component and three for its attributes a1, a3 and b1, which have entries of their
  // own in the feature tree.
  EXPECT_EQ(Again->FeatureManager()->GetFeatureCount(true), Features - 4);
  EXPECT_TRUE(Again->FeatureManager()->IsNameUsed(1, "again"));
  EXPECT_FALSE(Again->FeatureManager()->IsNameUsed(1, "a3"));
  // The handle of the remaining component must still work after its neighbour was removed.
  EXPECT_EQ(Names(Children[1], B), (TNames{"again"}));
}

TEST_F(SwAssemblyTest, SavedAssemblyLoadsItsComponents)
{
  MakeResistor();
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  const auto R = Assembly->AddComponent4(File("R0805.sldprt"), "", 0.005, 0, 0);
  ASSERT_TRUE(R && R->Select4(false, 0));
  // Works on the current selection, so the component has to be selected just before.
  Assembly->FixComponent();
  auto Def = Sw()->IDefineAttribute("KRVVedidiSwAttributes");
  Def->AddParameter("SwDesignator", 1, 0, 0);
  ASSERT_TRUE(Def->Register());
  const auto Tag = Def->CreateInstance5(Doc, R, "R1_0805", 1, 2);
  ASSERT_TRUE(Tag);
  Tag->GetParameter("SwDesignator")->SetStringValue("R1");
  SaveAs(Doc, "board.sldasm");
  // The title is matched without regard to case. The part was never opened in a window of its own
  // after its own close, so no document is active afterwards.
  Sw()->CloseDoc("BOARD.SLDASM");
  EXPECT_FALSE(Sw()->IActiveDoc2());

  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("board.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  const auto Children = Again->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
  ASSERT_EQ(Children.size(), 1u);
  EXPECT_EQ(Children[0]->Name2(), "R0805-1");
  EXPECT_TRUE(Children[0]->IsFixed());
  EXPECT_EQ(SwProbe::Placement(Children[0], true).X, 0.005);
  ASSERT_TRUE(Children[0]->GetModelDoc());
  const auto Found = Children[0]->FindAttribute(Def, 0);
  ASSERT_TRUE(Found);
  // The attribute must point at the very component found in the reloaded tree, not at a copy of
  // it.
  EXPECT_EQ(Found->GetEntity(), std::dynamic_pointer_cast<ISwDispatch>(Children[0]));
  EXPECT_EQ(Found->GetParameter("SwDesignator")->GetStringValue(), "R1");
  // The part stays loaded while the assembly refers to it, even when closed.
  Sw()->CloseDoc("R0805.sldprt");
  EXPECT_TRUE(Children[0]->GetModelDoc());

  // A component whose file went missing has no model.
  Sw()->CloseDoc("board.sldasm");
  // With the assembly closed nothing refers to the part any more, so the next load has to look for
  // the file and cannot fall back on a model in memory.
  ASSERT_TRUE(DeleteFile(File("R0805.sldprt")));
  const auto Orphaned =
      Sw()->OpenDoc6(File("board.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  // A missing part does not stop the assembly from opening. Its component is still listed, without
  // a model and with an empty box.
  ASSERT_TRUE(Orphaned);
  const auto Lost = Orphaned->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
  ASSERT_EQ(Lost.size(), 1u);
  EXPECT_FALSE(Lost[0]->GetModelDoc());
  EXPECT_TRUE(Lost[0]->GetBox(false, false).empty());
}

TEST_F(SwAssemblyTest, APartMeasuredOnlyByItsBoxHoldsNoFacesAndAnswersAsBefore)
{
  // A part the assembly loads is measured through its component's box and holds no faces for it;
  // its faces are made again when asked and kept, and a change of the part shows in the box.
  MakeResistor();
  {
    // The inner block drops the handle to the assembly before it is opened again, and closing the
    // part as well makes the reopened assembly load it from its file.
    const auto Doc = NewAssembly();
    ASSERT_TRUE(std::dynamic_pointer_cast<IAssemblyDoc>(Doc)->AddComponent4(File("R0805.sldprt"),
                                                                            "", 0.005, 0, 0));
    SaveAs(Doc, "board.sldasm");
    Sw()->CloseDoc("board.sldasm");
    Sw()->CloseDoc("R0805.sldprt");
  }
  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("board.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  const auto Children = Again->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
  ASSERT_EQ(Children.size(), 1u);
  // Cast to the simulator's own class, as the test looks at the stored geometry, which the public
  // interfaces would build on demand.
  const auto Part = std::dynamic_pointer_cast<TSimSwModel>(Children[0]->GetModelDoc());
  ASSERT_TRUE(Part);
  const auto Boss = Part->FindFeature("Boss-Extrude1");
  ASSERT_TRUE(Boss);
  // The resistor's 2 x 1.25 x 0.5 mm block, centred on the component's place (5 mm along x).
  const TSwDoubles Block = {0.004, -0.000625, 0, 0.006, 0.000625, 0.0005};
  const auto ExpectBox = [&](const TSwDoubles& aExpected)
  {
    const TSwDoubles Box = Children[0]->GetBox(false, false);
    ASSERT_EQ(Box.size(), 6u);
    for (int I = 0; I < 6; ++I)
      EXPECT_NEAR(Box[I], aExpected[I], 1e-15) << I;
  };
  // Asked twice, because the second answer may come by another way than the first and must not
  // leave faces behind either.
  for (int Question = 0; Question < 2; ++Question)
  {
    ExpectBox(Block);
    EXPECT_TRUE(Boss->Geometry().Faces.empty()) << "asked " << Question + 1 << " times";
  }
  // Asking for the count builds the faces: a block has six. From here on they are kept, and the
  // box must come out the same with them.
  EXPECT_EQ(Boss->GetFaceCount(), 6);
  const auto Faces = Boss->GetFaces();
  ExpectBox(Block);
  EXPECT_EQ(Boss->GetFaces(), Faces) << "the faces once made are kept";

  TSwPartBuilder B(Part);
  B.SketchOn("Front Plane").Rectangle(-0.001, -0.000625, 0.003, 0.000625);
  ASSERT_TRUE(B.Extrude(0.001));
  // The union of both bodies, moved by 0.005 in x: from 0.005 - 0.001 = 0.004 to 0.005 + 0.003 =
  // 0.008. The height is that of the taller one, 0.001.
  ExpectBox({0.004, -0.000625, 0, 0.008, 0.000625, 0.001});
  EXPECT_EQ(Boss->GetFaces(), Faces) << "the features before the change keep theirs";
}

TEST_F(SwAssemblyTest, AnAssemblyThatPlacesItselfFailsToLoadNamingTheChain)
{
  MakeResistor();
  // a.sldasm and b.sldasm each place the resistor; their component files are then repointed.
  for (const char* Name : {"a.sldasm", "b.sldasm"})
  {
    const auto Doc = NewAssembly();
    ASSERT_TRUE(std::dynamic_pointer_cast<IAssemblyDoc>(Doc)->AddComponent4(File("R0805.sldprt"),
                                                                            "", 0, 0, 0));
    SaveAs(Doc, Name);
    Sw()->CloseDoc(Name);
  }
  Sw()->CloseDoc("R0805.sldprt");
  // The files are altered on disk below, so no loaded copy may remain that could answer in their
  // place.
  ASSERT_TRUE(Sw()->Documents.empty());
  const auto Escaped = [](std::string aPath)
  {
    // The saved file writes each backslash in a path as two. The search goes on two characters
    // further, past the pair just made, as it would otherwise find the same one again and never
    // end.
    for (size_t At = aPath.find('\\'); At != std::string::npos; At = aPath.find('\\', At + 2))
      aPath.insert(At, 1, '\\');
    return aPath;
  };
  // Points the component of aFile (placing aFrom) at aTo.
  const auto Repoint = [&](const char* aFile, const char* aFrom, const char* aTo)
  {
    std::ifstream In(NativePath(File(aFile)));
    std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    const std::string From = Escaped(File(aFrom));
    const size_t At = Text.find(From);
    // Without this check, a path written in another form would leave the file unchanged and the
    // test would try to load an ordinary assembly.
    ASSERT_NE(At, std::string::npos) << Text;
    Text.replace(At, From.size(), Escaped(File(aTo)));
    // The unnamed stream is closed at the end of the statement, so the whole text is on disk
    // before the program opens the file.
    std::ofstream(NativePath(File(aFile)), std::ios::binary | std::ios::trunc) << Text;
  };
  const auto Refused = [&](const std::string& aChain)
  {
    int Errors = 0, Warnings = 0;
    EXPECT_FALSE(Sw()->OpenDoc6(File("a.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings));
    EXPECT_EQ(Errors, swFileLoadError_GenericError);
    // The message must give the files in the order in which they were entered, with the repeated
    // one at the end.
    EXPECT_NE(Sw()->LastLoadError.find(aChain + ": an assembly that places itself"),
              std::string::npos)
        << Sw()->LastLoadError;
    EXPECT_TRUE(Sw()->Documents.empty()) << "nothing stays loaded";
  };
  const std::string A = File("a.sldasm"), B = File("b.sldasm");
  // The shortest loop: the assembly places itself, so the chain names one file twice.
  Repoint("a.sldasm", "R0805.sldprt", "a.sldasm");
  Refused(A + " -> " + A);
  // The component of a.sldasm now refers to a.sldasm, so that is the path to replace. Together
  // with the next line this makes a loop over two files.
  Repoint("a.sldasm", "a.sldasm", "b.sldasm");
  Repoint("b.sldasm", "R0805.sldprt", "a.sldasm");
  Refused(A + " -> " + B + " -> " + A);

  // A successful open clears the last load error.
  int Errors = 0, Warnings = 0;
  EXPECT_TRUE(Sw()->OpenDoc6(File("R0805.sldprt"), swDocPART, 1, "", Errors, Warnings));
  EXPECT_EQ(Sw()->LastLoadError, "");
}

TEST_F(SwAssemblyTest, AChainTooDeepFailsToLoadRatherThanLosingAModel)
{
  // n1 places the resistor, each next one the one before: n15 is a chain of 16 files, n16 of 17.
  MakeResistor();
  std::string Placed = File("R0805.sldprt");
  for (int I = 1; I <= 16; ++I)
  {
    const auto Doc = NewAssembly();
    // The sixteenth assembly can still be made, as it is new and what it places is a chain of 16
    // files. The limit is reached when it is itself opened from its file.
    ASSERT_TRUE(std::dynamic_pointer_cast<IAssemblyDoc>(Doc)->AddComponent4(Placed, "", 0, 0, 0));
    const std::string Name = "n" + std::to_string(I) + ".sldasm";
    SaveAs(Doc, Name);
    Sw()->CloseDoc(Name);
    Placed = File(Name);
  }
  ASSERT_TRUE(Sw()->Documents.empty());
  int Errors = 0, Warnings = 0;
  EXPECT_TRUE(Sw()->OpenDoc6(File("n15.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings))
      << Sw()->LastLoadError;
  // Closed so that the next open starts with nothing loaded, as the first one did.
  Sw()->CloseDoc("n15.sldasm");
  EXPECT_FALSE(Sw()->OpenDoc6(File("n16.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings));
  EXPECT_NE(Sw()->LastLoadError.find("nested more than 16 levels deep"), std::string::npos)
      << Sw()->LastLoadError;
  // The refusal must also release the files that were loaded on the way down.
  EXPECT_TRUE(Sw()->Documents.empty());
}

TEST_F(SwAssemblyTest, ObjectsKeptPastTheirClosedDocumentRaise)
{
  // A caller may keep a feature, component, configuration or property manager after closing its
  // document: a later call raises instead of working on a document that is gone.
  MakeResistor();
  std::shared_ptr<IFeature> Plane;
  std::shared_ptr<IComponent2> R;
  std::shared_ptr<IConfiguration> Configuration;
  std::shared_ptr<ICustomPropertyManager> Properties;
  {
    // The document handle lives in this block only, so afterwards the test holds nothing but the
    // objects taken from it.
    const auto Doc = NewAssembly();
    R = std::dynamic_pointer_cast<IAssemblyDoc>(Doc)->AddComponent4(File("R0805.sldprt"), "", 0, 0,
                                                                    0);
    ASSERT_TRUE(R);
    Plane = Doc->FirstFeature();
    ASSERT_TRUE(Plane);
    Configuration = Doc->GetActiveConfiguration();
    ASSERT_TRUE(Configuration);
    Properties = Configuration->CustomPropertyManager();
    ASSERT_TRUE(Properties);
    // While the document is open they answer.
    EXPECT_EQ(Plane->Name(), "Front Plane");
    EXPECT_EQ(R->Name2(), "R0805-1");
    EXPECT_EQ(Properties->Count(), 0);
    // The assembly was never saved, so it is closed by the title it was given when made.
    Sw()->CloseDoc(Doc->GetTitle());
  }
  ASSERT_TRUE(Sw()->Documents.empty());
  // Reading and selecting are both tried on the feature and the component, as each call has to
  // check for itself that the document is still there.
  EXPECT_THROW(Plane->Name(), ESwError);
  EXPECT_THROW(Plane->Select2(false, 0), ESwError);
  EXPECT_THROW(R->Name2(), ESwError);
  EXPECT_THROW(R->Select4(false, 0), ESwError);
  EXPECT_THROW(Configuration->GetRootComponent3(true), ESwError);
  EXPECT_THROW(Properties->Count(), ESwError);
  // The program itself goes on.
  EXPECT_TRUE(NewPart());
}

TEST_F(SwAssemblyTest, DeletingTheSelectionRemovesComponents)
{
  MakeResistor();
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  const auto A = Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  const auto B = Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  ASSERT_TRUE(A->Select4(true, 0));
  ASSERT_TRUE(Doc->Extension()->DeleteSelection2(1));
  const auto Root = Doc->GetActiveConfiguration()->GetRootComponent3(true);
  // Compared as handles: the remaining child must be B itself, not a component made anew with its
  // name.
  EXPECT_EQ(Root->GetChildren(), (std::vector<std::shared_ptr<IComponent2>>{B}));
  // The freed instance number is taken again.
  EXPECT_EQ(Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0)->Name2(), "R0805-1");
}

TEST_F(SwAssemblyTest, EveryEditMarksTheAssemblyModifiedAndASaveClearsIt)
{
  MakeResistor();
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  const auto Def = Sw()->IDefineAttribute("Tags");
  ASSERT_TRUE(Def->AddParameter("SwFootprint", 1, 0.0, 0));
  ASSERT_TRUE(Def->Register());
  const auto C = Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  // The tag is attached to the component before the first save, so changing its value below is an
  // edit to an unmodified document.
  const auto Tag = Def->CreateInstance5(Doc, C, "R1_Tag", 0, 1);
  ASSERT_TRUE(C && Tag);
  SaveAs(Doc, "Board.sldasm");
  EXPECT_FALSE(Doc->GetSaveFlag());
  const auto Moved = Sw()->GetMathUtility()->CreateTransform(
      {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.01, 0.02, 0, 1, 0, 0, 0});
  // Each edit carries a name, so a failing check in the loop says which one did not mark the
  // document.
  struct
  {
    const char* Edit;
    std::function<void()> Run;
  } const Edits[] = {
      {"move", [&] { C->SetTransform2(Moved); }},
      {"rename", [&] { C->SetName2("R1"); }},
      {"tag value", [&] { Tag->GetParameter("SwFootprint")->SetStringValue("0603"); }},
      {"file", [&] { EXPECT_EQ(C->ReplaceReferencedFile(File("R0805.sldprt")), 0); }},
      {"insert", [&] { Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0); }},
      {"delete", [&]
       {
         // Deletion stands last in the table, because the other edits need the component or its
         // tag.
         C->Select4(false, 0);
         Doc->Extension()->DeleteSelection2(1);
       }}};
  int Errors = 0, Warnings = 0;
  for (const auto& E : Edits)
  {
    E.Run();
    EXPECT_TRUE(Doc->GetSaveFlag()) << E.Edit;
    // Saving after each edit returns the flag to false, so the next edit has to set it by itself.
    // If the save fails the test stops, as the later results would mean nothing.
    ASSERT_TRUE(Doc->Save3(swSaveAsOptions_Silent, Errors, Warnings)) << E.Edit;
    EXPECT_FALSE(Doc->GetSaveFlag()) << E.Edit;
  }
}

TEST_F(SwAssemblyTest, AComponentTakesAnotherPartFile)
{
  ASSERT_NO_FATAL_FAILURE(MakeTwoResistors());
  const auto Doc = NewAssembly();
  const auto C = std::dynamic_pointer_cast<IAssemblyDoc>(Doc)->AddComponent4(File("R0805.sldprt"),
                                                                             "", 0, 0, 0);
  ASSERT_TRUE(C);
  // Kept for the comparison below: the name still comes from the first file, R0805-1, after the
  // component shows the other part.
  const std::string Name = C->Name2();
  EXPECT_EQ(C->ReplaceReferencedFile(File("R1206.sldprt")), 0);
  EXPECT_EQ(C->GetPathName(), File("R1206.sldprt"));
  EXPECT_EQ(C->Name2(), Name) << "the component keeps its name";
  // Index 3 is the largest x. The new part reaches 0.002 there and the old one 0.001, so the value
  // tells them apart.
  EXPECT_NEAR(C->GetBox(false, false)[3], 0.002, 1e-12) << "and shows the new part";
  // A file that cannot be found changes nothing.
  EXPECT_EQ(C->ReplaceReferencedFile(File("Missing.sldprt")), -1);
  EXPECT_EQ(C->GetPathName(), File("R1206.sldprt"));
}

TEST_F(SwAssemblyTest, BulkInsertionGivesOneEntryPerFileAndRaisesForWrongSizes)
{
  MakeResistor();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(NewAssembly());
  // One flat array holds sixteen values for each file, one block after the other.
  TSwDoubles Transforms(3 * swTransformArraySize, 0.0);
  for (int i = 0; i < 3; ++i)
  {
    // Indices 0, 4 and 8 are the diagonal of the rotation, 9 is the x position and 12 the scale.
    // The three blocks are unturned and placed at x = 0.01, 0.02 and 0.03.
    Transforms[16 * i] = Transforms[16 * i + 4] = Transforms[16 * i + 8] = 1;
    Transforms[16 * i + 9] = 0.01 * (i + 1);
    Transforms[16 * i + 12] = 1;
  }
  const auto Placed = Assembly->AddComponents3(
      {File("R0805.sldprt"), File("Missing.sldprt"), File("R0805.sldprt")}, Transforms, {});
  ASSERT_EQ(Placed.size(), 3u);
  ASSERT_TRUE(Placed[0] && Placed[2]);
  // A missing file leaves a null at its own index, so results still line up with the files asked
  // for. It uses up no instance number either: the third entry is R0805-2.
  EXPECT_FALSE(Placed[1]);
  EXPECT_EQ(Placed[0]->Name2(), "R0805-1");
  EXPECT_EQ(Placed[2]->Name2(), "R0805-2");
  // The third file gets the third block, 0.01 * 3, and not the block of the missing one.
  EXPECT_EQ(Placed[2]->Transform2()->ArrayData()[9], 0.03);

  // One value short, 47 instead of 48. The call after it has too many, 32 for a single file;
  // either way the insertion is refused as a whole.
  Transforms.pop_back();
  EXPECT_THROW(
      Assembly->AddComponents3({File("R0805.sldprt"), File("R0805.sldprt"), File("R0805.sldprt")},
                               Transforms, {}),
      ESwError);
  EXPECT_THROW(Assembly->AddComponents3({File("R0805.sldprt")}, TSwDoubles(32, 0.0), {}), ESwError);

  // The call that follows an insertion is recorded and changes nothing.
  Sw()->CallLog.ClearLog();
  Assembly->SetInsertionDone(true);
  EXPECT_EQ(Sw()->CallLog.Log(), (std::vector<std::string>{"IAssemblyDoc.SetInsertionDone true"}));
}

TEST_F(SwAssemblyTest, SaveAsOntoAnotherLoadedDocumentsFileFailsAndChangesNeither)
{
  MakeResistor();
  const auto Assembly = NewAssembly();
  const auto Resistor = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly)->AddComponent4(
      File("R0805.sldprt"), "", 0, 0, 0);
  ASSERT_TRUE(Resistor);
  SaveAs(Assembly, "Board.sldasm");
  // Reads a saved file as one text, so that the contents before and after the refused saves can be
  // compared in full.
  const auto Text = [this](const std::string& aName)
  {
    std::ifstream In(File(aName));
    std::stringstream Out;
    Out << In.rdbuf();
    return Out.str();
  };
  const std::string AssemblyBefore = Text("Board.sldasm"), PartBefore = Text("R0805.sldprt");

  // Onto the open assembly's file, and onto the file of the part it places (loaded, not open).
  struct TCase
  {
    std::shared_ptr<IModelDoc2> Doc;
    const char* Target;
  };
  // Both documents are new and have never been saved, so after the refusal the path must still be
  // empty and the title the one they had.
  for (const TCase& Case : {TCase{NewAssembly(), "Board.sldasm"}, TCase{NewPart(), "R0805.sldprt"}})
  {
    SCOPED_TRACE(Case.Target);
    const std::string Title = Case.Doc->GetTitle();
    int Errors = 0, Warnings = 0;
    EXPECT_FALSE(Case.Doc->SaveAs4(File(Case.Target), 0, 1, Errors, Warnings));
    EXPECT_EQ(Errors, swFileLockError);
    EXPECT_EQ(Case.Doc->GetPathName(), "");
    EXPECT_EQ(Case.Doc->GetTitle(), Title);
  }
  EXPECT_EQ(Text("Board.sldasm"), AssemblyBefore);
  EXPECT_EQ(Text("R0805.sldprt"), PartBefore);
  EXPECT_EQ(Assembly->GetPathName(), File("Board.sldasm"));
  // The part placed by the assembly must still be tied to its file, since the refused save was
  // aimed at exactly that path.
  EXPECT_EQ(Resistor->GetModelDoc()->GetPathName(), File("R0805.sldprt"));
}

TEST_F(SwAssemblyTest, SuppressedAndHiddenComponentsAndOpenDocuments)
{
  MakeResistor();
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  const auto R1 = Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  const auto R2 = Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0);
  ASSERT_TRUE(R1 && R2);
  EXPECT_FALSE(R1->IsHidden(true));
  EXPECT_FALSE(R1->IsSuppressed());
  // Suppressed and shown; then resolved and hidden.
  ASSERT_TRUE(R1->Select4(false, 0));
  // Acts on the selected component. The third argument is the visibility, so here the component is
  // suppressed but left shown.
  ASSERT_TRUE(Assembly->CompConfigProperties4(swComponentSuppressed, 1, true, false, "", false));
  EXPECT_TRUE(R1->IsSuppressed());
  // With true a suppressed component counts as hidden; with false only its own visibility is asked
  // for. R1 is suppressed but shown, so the two answers differ.
  EXPECT_TRUE(R1->IsHidden(true));
  EXPECT_FALSE(R1->IsHidden(false));
  ASSERT_TRUE(R2->Select4(false, 0));
  ASSERT_TRUE(
      Assembly->CompConfigProperties4(swComponentFullyResolved, 1, false, false, "", false));
  EXPECT_FALSE(R2->IsSuppressed());
  EXPECT_TRUE(R2->IsHidden(false));

  // Both states travel with the file.
  SaveAs(Doc, "states.sldasm");
  Sw()->CloseDoc("states.sldasm");
  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("states.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  const auto Children = Again->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
  ASSERT_EQ(Children.size(), 2u);
  // The two children have opposite states, so a mix-up of suppression and visibility, or of the
  // components, would show.
  EXPECT_TRUE(Children[0]->IsSuppressed());
  EXPECT_FALSE(Children[0]->IsHidden(false));
  EXPECT_FALSE(Children[1]->IsSuppressed());
  EXPECT_TRUE(Children[1]->IsHidden(false));

  // The part is loaded because the assembly places it, but not open in a window.
  const auto Part = Children[0]->GetModelDoc();
  ASSERT_TRUE(Part);
  EXPECT_FALSE(Part->Visible());
  EXPECT_TRUE(Again->Visible());
  // Opening the file returns the model the assembly already loaded and gives it a window, which
  // makes it visible.
  EXPECT_EQ(Sw()->OpenDoc6(File("R0805.sldprt"), swDocPART, 1, "", Errors, Warnings), Part);
  EXPECT_TRUE(Part->Visible());
}

TEST_F(SwAssemblyTest, ComponentsOfOneFileKeepTheirOwnFileAndConfiguration)
{
  // Components placing one file share its text: a change to one leaves the others as they were,
  // in the document and in its saved file.
  ASSERT_NO_FATAL_FAILURE(MakeTwoResistors());
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  std::vector<std::shared_ptr<IComponent2>> Placed;
  for (int I = 0; I < 3; ++I)
    Placed.push_back(Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0));
  ASSERT_TRUE(Placed[0] && Placed[1] && Placed[2]);
  ASSERT_TRUE(Doc->AddConfiguration2("Other", "", "", false, false, false, true, 0));
  // All three start from the same file and configuration. This one changes its configuration and
  // the next line the file of another, and the first is left alone to show that neither change
  // spreads.
  Placed[1]->SetReferencedConfiguration("Other");
  EXPECT_EQ(Placed[2]->ReplaceReferencedFile(File("R1206.sldprt")), 0);

  // Used on the live components and again on the reloaded ones, so document and file are held to
  // the same table.
  const auto Expect = [&](const std::vector<std::shared_ptr<IComponent2>>& aComponents)
  {
    ASSERT_EQ(aComponents.size(), 3u);
    EXPECT_EQ(aComponents[0]->GetPathName(), File("R0805.sldprt"));
    EXPECT_EQ(aComponents[1]->GetPathName(), File("R0805.sldprt"));
    EXPECT_EQ(aComponents[2]->GetPathName(), File("R1206.sldprt"));
    EXPECT_EQ(aComponents[0]->ReferencedConfiguration(), "Default");
    EXPECT_EQ(aComponents[1]->ReferencedConfiguration(), "Other");
    EXPECT_EQ(aComponents[2]->ReferencedConfiguration(), "Default");
  };
  Expect(Placed);
  // Exchanges the configurations of the first two, checks them and then puts them back, so the
  // file saved below must again match the table in Expect.
  Placed[1]->SetReferencedConfiguration("Default");
  Placed[0]->SetReferencedConfiguration("Other");
  EXPECT_EQ(Placed[0]->ReferencedConfiguration(), "Other");
  EXPECT_EQ(Placed[1]->ReferencedConfiguration(), "Default");
  Placed[0]->SetReferencedConfiguration("Default");
  Placed[1]->SetReferencedConfiguration("Other");

  SaveAs(Doc, "three.sldasm");
  Sw()->CloseDoc("three.sldasm");
  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("three.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  const auto Children = Again->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
  Expect(Children);
}

TEST_F(SwAssemblyTest, SuppressionIsReadPerConfigurationWithoutShowingOne)
{
  const TLeanAssembly Made = TwoResistorsThenLean();
  const auto& Doc = Made.Doc;
  const auto& Assembly = Made.Assembly;
  const auto &R1 = Made.R1, &R2 = Made.R2;
  ASSERT_TRUE(R1 && R2 && Doc->GetActiveConfiguration()->GetName() == "Lean");
  // "Lean" suppresses R1 and the top plane; R3 is placed after "Lean" was left.
  ASSERT_TRUE(R1->Select4(false, 0));
  // Suppresses the selected component in the shown configuration, which is Lean at this point.
  ASSERT_TRUE(Doc->EditSuppress2());
  // Components and planes are entries of the same feature list, so one search by name serves both.
  // It gives null when no entry has the name.
  const auto Entry = [&](const std::string& aName)
  {
    for (auto F = Doc->FirstFeature(); F; F = F->GetNextFeature())
      if (F->Name() == aName)
        return F;
    return std::shared_ptr<IFeature>();
  };
  ASSERT_TRUE(Entry("Top Plane")->SetSuppression2(swSuppressFeature, swThisConfiguration, {}));
  ASSERT_TRUE(Doc->ShowConfiguration2("Default"));
  // R3 is made while Default is shown, so Lean never recorded a state for it, and both must report
  // it as not suppressed.
  ASSERT_TRUE(Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0));
  // Clears the modified flag, so the check after the reads can tell whether reading changed the
  // document.
  SaveAs(Doc, "lean.sldasm");
  const auto Read = [&](const std::string& aName, int aOption, const TSwStrings& aNames = {})
  {
    const auto F = Entry(aName);
    // An entry that is not found gives three trues, a result that none of the comparisons expects,
    // so a missing name fails instead of passing by chance.
    return F ? F->IsSuppressed2(aOption, aNames) : std::vector<bool>{true, true, true};
  };
  using TStates = std::vector<bool>;
  // The second name is in lower case on purpose: configurations are found without regard to case.
  const TSwStrings Both = {"Default", "lean"};
  EXPECT_EQ(Read("R0805-1", swSpecifyConfiguration, Both), (TStates{false, true}));
  EXPECT_EQ(Read("R0805-2", swSpecifyConfiguration, Both), (TStates{false, false}));
  EXPECT_EQ(Read("R0805-3", swSpecifyConfiguration, Both), (TStates{false, false}));
  EXPECT_EQ(Read("Top Plane", swSpecifyConfiguration, Both), (TStates{false, true}));
  EXPECT_EQ(Read("Front Plane", swSpecifyConfiguration, Both), (TStates{false, false}));
  // Without names the answers come in the order in which the configurations were made, Default
  // before Lean.
  EXPECT_EQ(Read("R0805-1", swAllConfiguration), (TStates{false, true}));
  // One answer for each name asked, in the order asked, so a repeated name is answered twice.
  EXPECT_EQ(Read("Top Plane", swSpecifyConfiguration, {"Lean", "Default", "Lean"}),
            (TStates{true, false, true}));
  EXPECT_EQ(Read("R0805-1", swThisConfiguration), (TStates{false}));
  // One unknown name empties the whole answer, even though Default alone could be answered. An
  // option that is none of the known ones does the same in the next check.
  EXPECT_EQ(Read("R0805-1", swSpecifyConfiguration, {"Default", "Gone"}), TStates{});
  EXPECT_EQ(Read("R0805-1", 0, Both), TStates{});
  // Reading shows nothing and changes nothing.
  EXPECT_EQ(Doc->GetActiveConfiguration()->GetName(), "Default");
  EXPECT_FALSE(Doc->GetSaveFlag());
  // The live component still shows the state of Default, so reading the state kept for Lean did
  // not switch it.
  EXPECT_FALSE(R1->IsSuppressed());
  // The shown configuration's states are the live ones, and the states travel with the file.
  ASSERT_TRUE(Doc->ShowConfiguration2("Lean"));
  EXPECT_EQ(Read("R0805-1", swThisConfiguration), (TStates{true}));
  SaveAs(Doc, "lean.sldasm");
  Sw()->CloseDoc("lean.sldasm");
  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("lean.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  // Walks the reloaded tree directly, because Entry searches the document that was closed.
  for (auto F = Again->FirstFeature(); F; F = F->GetNextFeature())
    if (F->Name() == "R0805-1" || F->Name() == "Top Plane")
      EXPECT_EQ(F->IsSuppressed2(swAllConfiguration, {}), (TStates{false, true})) << F->Name();
    else if (F->Name() == "R0805-3")
      EXPECT_EQ(F->IsSuppressed2(swAllConfiguration, {}), (TStates{false, false}));
}

TEST_F(SwAssemblyTest, AConfigurationsRootGivesItsComponentsAsKeptForIt)
{
  const TLeanAssembly Made = TwoResistorsThenLean();
  const auto& Doc = Made.Doc;
  const auto& Assembly = Made.Assembly;
  const auto &R1 = Made.R1, &R2 = Made.R2;
  ASSERT_TRUE(R1 && R2 && Doc->GetActiveConfiguration()->GetName() == "Lean");
  // In "Lean" R1 refers to "Other" and R2 is suppressed; R3 is placed after "Lean" was left.
  R1->SetReferencedConfiguration("Other");
  // Suppresses R2 through the component itself, without a selection, in the shown configuration
  // Lean.
  ASSERT_EQ(R2->SetSuppression2(swComponentSuppressed), swSuppressionChanged);
  ASSERT_TRUE(Doc->ShowConfiguration2("Default"));
  ASSERT_TRUE(Assembly->AddComponent4(File("R0805.sldprt"), "", 0, 0, 0));
  SaveAs(Doc, "kept.sldasm");

  struct TRow
  {
    std::string Name, Configuration;
    bool Suppressed;
  };
  using TRows = std::vector<TRow>;
  const auto Expect =
      [](const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aIn, const TRows& aRows)
  {
    // The configuration is fetched by name and not shown, so its components are read as that
    // configuration keeps them.
    const auto Configuration = aDoc->GetConfigurationByName(aIn);
    ASSERT_TRUE(Configuration) << aIn;
    const auto Children = Configuration->GetRootComponent3(true)->GetChildren();
    ASSERT_EQ(Children.size(), aRows.size()) << aIn;
    for (size_t i = 0; i < aRows.size(); ++i)
    {
      EXPECT_EQ(Children[i]->Name2(), aRows[i].Name) << aIn;
      EXPECT_EQ(Children[i]->ReferencedConfiguration(), aRows[i].Configuration)
          << aIn << " " << aRows[i].Name;
      EXPECT_EQ(Children[i]->IsSuppressed(), aRows[i].Suppressed) << aIn << " " << aRows[i].Name;
      // No component is hidden in its own right in this test, so being hidden, with suppressed
      // ones counted in, must equal being suppressed.
      EXPECT_EQ(Children[i]->IsHidden(true), aRows[i].Suppressed) << aIn << " " << aRows[i].Name;
    }
  };
  // R3 was placed while Default was shown, yet Lean lists it too, with the plain values of a newly
  // placed component.
  const TRows Lean = {
      {"R0805-1", "Other", false}, {"R0805-2", "Default", true}, {"R0805-3", "Default", false}};
  const TRows Default = {
      {"R0805-1", "Default", false}, {"R0805-2", "Default", false}, {"R0805-3", "Default", false}};
  Expect(Doc, "Lean", Lean);
  Expect(Doc, "Default", Default);
  // The shown configuration's root is the live one.
  EXPECT_EQ(Doc->GetConfigurationByName("Default")->GetRootComponent3(true),
            Doc->GetActiveConfiguration()->GetRootComponent3(true));
  // Reading shows nothing and changes nothing; changes through another configuration's
  // components are refused.
  const auto InLean = Doc->GetConfigurationByName("Lean")->GetRootComponent3(true)->GetChildren();
  // The setter returns nothing, so its refusal shows only in the unchanged table for Lean checked
  // below. The two calls after it report theirs directly.
  InLean[0]->SetReferencedConfiguration("Default");
  EXPECT_EQ(InLean[1]->SetSuppression2(swComponentResolved), swSuppressionBadComponent);
  EXPECT_FALSE(InLean[2]->Select4(false, 0));
  EXPECT_EQ(Doc->GetActiveConfiguration()->GetName(), "Default");
  // The document was saved before these attempts, so a flag set here would mean that a refused
  // change had still marked it.
  EXPECT_FALSE(Doc->GetSaveFlag());
  Expect(Doc, "Lean", Lean);
  Expect(Doc, "Default", Default);
  // The states travel with the file, and showing "Lean" shows them live.
  Sw()->CloseDoc("kept.sldasm");
  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("kept.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  Expect(Again, "Lean", Lean);
  // The roles are now exchanged: Lean is read from the live components and Default from the states
  // kept for it, and both tables must still hold.
  ASSERT_TRUE(Again->ShowConfiguration2("Lean"));
  Expect(Again, "Lean", Lean);
  Expect(Again, "Default", Default);
}

// Tests of the SolidWorks model utilities.
#include "swlayer/SwModelUtils.h"

#include "tests/swlayer/SwLayerFixture.h"

namespace
{

// Adds a shortcut to a document's property managers; an empty configuration name asks for the
// document's own properties, a configuration's name for that configuration's set.
class SwModelUtilsTest : public TSwLayerTest
{
protected:
  std::shared_ptr<ICustomPropertyManager> Properties(const std::shared_ptr<IModelDoc2>& aDoc,
                                                     const std::string& aConfiguration = "")
  {
    return aDoc->Extension()->CustomPropertyManager(aConfiguration);
  }
};

TEST_F(SwModelUtilsTest, DeleteAllCustomPropertiesDeletesEveryOne)
{
  auto Part = NewPart();
  ASSERT_TRUE(Part->AddConfiguration2("Variant", "", "", false, false, false, true, 0));
  // The document's own set and the one of "Variant" are filled and emptied in turn, as each has
  // its own manager.
  for (const auto& Configuration : {std::string(), std::string("Variant")})
  {
    auto Manager = Properties(Part, Configuration);
    for (const char* Name : {"DesList", "DesList_Top", "DesList_PN_Top"})
      ASSERT_TRUE(AddTextCustomProperty(Manager, Name, "R1 R2")) << Name;
    EXPECT_TRUE(DeleteAllCustomProperties(Manager)) << Configuration;
    EXPECT_EQ(Manager->Count(), 0) << Configuration;
    // A manager that is already empty still answers true; false is kept for a null manager or a
    // refused delete.
    EXPECT_TRUE(DeleteAllCustomProperties(Manager));
  }
  EXPECT_FALSE(DeleteAllCustomProperties(nullptr));

  // A delete the program refuses: the others still go, the answer is false.
  auto Manager = Properties(Part);
  for (const char* Name : {"A", "B", "C"})
    ASSERT_TRUE(AddTextCustomProperty(Manager, Name, "x"));
  // The second Delete call is made to fail. B is the middle one of three names, so it is the
  // survivor whether the names are walked forwards or backwards.
  Sw()->CallLog.Arm("ICustomPropertyManager.Delete", 2, sfEmpty);
  EXPECT_FALSE(DeleteAllCustomProperties(Manager));
  EXPECT_EQ(Manager->GetNames(), (TSwStrings{"B"}));
}

TEST_F(SwModelUtilsTest, CustomPropertiesAndCustomInfo)
{
  auto Part = NewPart();
  auto Manager = Properties(Part);
  EXPECT_FALSE(CustomPropertyExists(Manager, "DesList"));
  EXPECT_TRUE(AddTextCustomProperty(Manager, "DesList", "R1-R3"));
  // Names are compared without case, so "DESLIST" counts as a duplicate and is refused; the value
  // listed further down is still R1-R3.
  EXPECT_FALSE(AddTextCustomProperty(Manager, "DESLIST", "again"));
  EXPECT_FALSE(AddTextCustomProperty(nullptr, "X", "y"));
  // Added directly with type 3 instead of through the text helper, so that GetCustomTextProperties
  // has a property to leave out while GetCustomInfoNames lists both.
  EXPECT_EQ(Manager->Add2("Weight", 3, "1.5"), 1);
  EXPECT_TRUE(CustomPropertyExists(Manager, "deslist"));

  TStringList Lines;
  EXPECT_TRUE(GetCustomTextProperties(Manager, Lines));
  EXPECT_EQ(Lines.CommaText(), "DesList=R1-R3");

  TStringList Names;
  GetCustomInfoNames(Part, Names, "");
  EXPECT_EQ(Names.CommaText(), "DesList,Weight");
  EXPECT_TRUE(CustomInfoExists(Part, "WEIGHT", ""));
  // The lookup does not fall back from a configuration to the document: Weight exists only in the
  // document's own set.
  EXPECT_FALSE(CustomInfoExists(Part, "Weight", "Default"));

  EXPECT_TRUE(DeleteCustomProperty(Manager, "Weight"));
  EXPECT_FALSE(DeleteCustomProperty(Manager, "Weight"));
  TStringList None;
  // False here means that no text property was found; nothing was ever added to the set of
  // "Default".
  EXPECT_FALSE(GetCustomTextProperties(Properties(Part, "Default"), None));
}

TEST_F(SwModelUtilsTest, ConfigurationsByNameAndAddedWhenMissing)
{
  auto Part = NewPart();
  std::shared_ptr<IConfiguration> Configuration;
  GetModelConfiguration(Part, "", Configuration);
  ASSERT_TRUE(Configuration);
  EXPECT_EQ(Configuration->GetName(), "Default");
  // Configuration still holds "Default" from the call before, so the null afterwards shows that a
  // failed search clears the output instead of leaving the old object in it.
  GetModelConfiguration(Part, "Other", Configuration);
  EXPECT_FALSE(Configuration);

  TStringList Names;
  AddConfigurationNames(Part, Names);
  EXPECT_EQ(Names.CommaText(), "Default");

  const int Before = Part->GetConfigurationCount();
  // True means that the configuration is there, not that it was added: "default" matches "Default"
  // without case and the count stays as it was.
  EXPECT_TRUE(AddConfigurationIfMissing(Part, "default"));
  EXPECT_EQ(Part->GetConfigurationCount(), Before);
  EXPECT_TRUE(AddConfigurationIfMissing(Part, "PCB_Variant"));
  EXPECT_TRUE(AddConfigurationLateBound(Part, "Other"));
  GetModelConfiguration(Part, "PCB_Variant", Configuration);
  ASSERT_TRUE(Configuration);
  EXPECT_EQ(Configuration->Comment(), "Auto Generated Configuration");
  Names.Clear();
  AddConfigurationNamesLateBound(Part, Names);
  // Default, PCB_Variant and Other. A second "default" would have made it four.
  EXPECT_EQ(Names.Count(), 3);
}

TEST_F(SwModelUtilsTest, ReferencedConfigurationByComponentNameLessItsInstanceSuffix)
{
  // The second part's name ends in a hyphen, so its first instance is "PCB--1". That also starts
  // with "PCB-" but must not be taken for an instance of "PCB".
  for (const char* Name : {"PCB", "PCB-"})
  {
    auto Part = NewPart();
    ASSERT_TRUE(Part->AddConfiguration2("Rev2", "", "", false, false, false, true, 0));
    SaveAs(Part, std::string(Name) + ".sldprt");
  }
  auto Assembly = NewAssembly();
  auto Doc = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly);
  auto First = Doc->AddComponent4(File("PCB.sldprt"), "Default", 0, 0, 0);
  auto Second = Doc->AddComponent4(File("PCB.sldprt"), "Default", 0, 0, 0);
  auto Other = Doc->AddComponent4(File("PCB-.sldprt"), "Default", 0, 0, 0);
  ASSERT_TRUE(First && Second && Other);
  EXPECT_EQ(Other->Name2(), "PCB--1");
  Second->SetName2("pcb");
  Assembly->ClearSelection2(true);

  std::vector<std::shared_ptr<IComponent2>> Children;
  int Count = 0;
  GetRootComponentChildren(Assembly, Children, Count);
  EXPECT_EQ(Count, 3);

  // The caller gives the base name "PCB" and the component PCB-1 is found by it. A base that
  // matches no component gives false.
  EXPECT_TRUE(SetComponentReferencedConfiguration(Assembly, "PCB", "Rev2"));
  EXPECT_EQ(First->ReferencedConfiguration(), "Rev2");
  EXPECT_EQ(Other->ReferencedConfiguration(), "Default");
  EXPECT_FALSE(SetComponentReferencedConfiguration(Assembly, "Board", "Rev2"));

  // With GetChildren throwing, the error ends in a message box and does not reach the caller. The
  // 42 is a marker: Count keeps it, so a caller must set its own start value before the call.
  Sw()->CallLog.Arm("IComponent2.GetChildren", 1, sfException);
  Count = 42;
  GetRootComponentChildren(Assembly, Children, Count);
  EXPECT_EQ(Count, 42);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Problem getting Children from Root Component"}));
}

TEST(SwInstanceNames, AComponentIsItsBaseLessTheInstanceSuffix)
{
  struct TRow
  {
    const char* Name;
    const char* Base;
    bool Is;
  };
  // "PCB--1" less its suffix "-1" is "PCB-", which is not "PCB". A name without a suffix is no
  // instance even of itself, and "P" with an empty base covers a name too short to hold a suffix.
  for (const TRow& Row :
       {TRow{"PCB-1", "PCB", true}, TRow{"pcb-2", "PCB", true}, TRow{"PCB--1", "PCB", false},
        TRow{"PCB", "PCB", false}, TRow{"PCBX-1", "PCB", false}, TRow{"P", "", false}})
    EXPECT_EQ(IsInstanceOf(Row.Name, Row.Base), Row.Is) << Row.Name << " of " << Row.Base;
}

TEST_F(SwModelUtilsTest, FeaturesByKindNameAndSuppression)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Rectangle(0.03, 0.01, 0.04, 0.02);
  const auto Boss = B.Extrude(0.001);
  B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Circle(0.07, 0.03, 0.002);
  const auto Cut = B.CutThroughAll();
  ASSERT_TRUE(Board && Boss && Cut);

  TStringList Names;
  // Kind 3 takes in the added boss and the cut but leaves out the board's base extrusion; kind 6
  // below narrows this to the boss.
  GetFeatureNamesOfType(B.Doc, Names, 3);
  EXPECT_EQ(Names.CommaText(), Boss->Name() + "," + Cut->Name());
  Names.Clear();
  GetFeatureNamesOfType(B.Doc, Names, 6);
  EXPECT_EQ(Names.CommaText(), Boss->Name());
  EXPECT_EQ(GetFeatureTypeNameForKind(5), "CoordSys");
  // Kind 6 has no type name although it lists the boss above, so an empty answer here does not
  // mean that the kind is unsupported.
  EXPECT_EQ(GetFeatureTypeNameForKind(6), "");

  EXPECT_TRUE(FeatureExists(B.Doc, UpperCase(Boss->Name())));
  EXPECT_FALSE(FeatureExists(B.Doc, "Nothing"));
  EXPECT_TRUE(SuppressFeatureByName(B.Doc, Cut->Name(), true));
  EXPECT_TRUE(Cut->IsSuppressed());
  EXPECT_TRUE(SuppressFeatureByName(B.Doc, Cut->Name(), false));
  EXPECT_FALSE(Cut->IsSuppressed());
  EXPECT_FALSE(SuppressFeatureByName(B.Doc, "Nothing", true));

  // One type name read throws. The walk reports it in a single box and carries on, as the board
  // and the boss are still listed.
  Sw()->CallLog.Arm("IFeature.GetTypeName", 2, sfException);
  Names.Clear();
  GetFeatureNamesOfType(B.Doc, Names, 1);
  EXPECT_EQ(Names.CommaText(), Board->Name() + "," + Boss->Name());
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Problem getting Feature List, Target Feature : Extrusion"}));

  const auto Sketch = GetProfileSketchFeature(Boss);
  ASSERT_TRUE(Sketch);
  // The given name is a stem to which "Sketch" is appended. The cut's sketch is then refused the
  // same stem, since the boss's sketch already bears that name.
  EXPECT_TRUE(NameSketchFeature(Sketch, "SwBoss"));
  EXPECT_EQ(Sketch->Name(), "SwBossSketch");
  EXPECT_FALSE(NameSketchFeature(GetProfileSketchFeature(Cut), "SwBoss"));
}

TEST_F(SwModelUtilsTest, SketchCheckStatuses)
{
  TSwPartBuilder B(NewPart());
  B.SketchOn("Front Plane").Rectangle(0, 0, 0.01, 0.01);
  const auto Sketch = B.Doc->GetActiveSketch2();
  ASSERT_TRUE(Sketch);
  // Status 8 is usable like 0 and gives no message, while a failing status without a text of its
  // own, such as 2, reads "Unknown Failure".
  struct
  {
    int Status;
    bool Usable;
    const char* Message;
  } const cases[] = {{0, true, ""},
                     {8, true, ""},
                     {6, false, "The sketch contains an open contour"},
                     {2, false, "Unknown Failure"},
                     {23, false,
                      "The revolution contour cannot cross the centerline or touch it in an "
                      "isolated point"}};
  for (const auto& c : cases)
  {
    // The square is a closed contour and passes by itself, so only the other statuses have to be
    // forced, each for a single call.
    if (c.Status != 0)
      Sw()->CallLog.Arm("ISketch.CheckFeatureUse", 1, sfCode, c.Status);
    // The old text shows that Message is overwritten on success too; otherwise a caller could
    // display the reason of an earlier failure.
    std::string Message = "previous";
    EXPECT_EQ(CheckSketchForFeature(Sketch, swSketchCheckFeature_BOSSEXTRUDE, Message), c.Usable)
        << c.Status;
    EXPECT_EQ(Message, c.Message) << c.Status;
  }
  std::string Message;
  // A null sketch is answered with true, so a true result does not prove that there is a sketch.
  EXPECT_TRUE(CheckSketchForFeature(nullptr, 1, Message));
}

TEST_F(SwModelUtilsTest, NamedOffsetPlaneHalfwayThroughTheBoard)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  ASSERT_TRUE(Board);
  std::shared_ptr<IFeature> Plane;
  CreateNamedOffsetPlane(B.Doc, Board, "HolePlane", Plane, true, true, 0.0008,
                         "Reference Plane for PCB holes");
  ASSERT_TRUE(Plane);
  EXPECT_EQ(Plane->Name(), "HolePlane");
  EXPECT_EQ(Plane->Description(), "Reference Plane for PCB holes");
  EXPECT_EQ(Sw()->CallLog.Count("IModelDoc2.BlankRefGeom"), 1);
  const auto Frame =
      std::dynamic_pointer_cast<IRefPlane>(Plane->GetSpecificFeature2())->Transform()->ArrayData();
  // Entry 11 is the z translation. The board runs from z = 0 down to -0.0016, so an offset of
  // 0.0008 to the reversed side puts the plane at -0.0008, half way through.
  EXPECT_NEAR(Frame[11], -0.0008, 1e-12);
  EXPECT_TRUE(IsXyPlaneTransform(Frame));

  std::shared_ptr<IFeature> Again;
  // The name is taken, if compared without case, so no plane is made and the output stays null. A
  // caller that wants the existing plane has to look it up, as the next call does.
  CreateNamedOffsetPlane(B.Doc, Board, "holeplane", Again, false, true, 0.0008, "");
  EXPECT_FALSE(Again);
  FindRefPlaneByName(B.Doc, "HOLEPLANE", Again);
  EXPECT_EQ(Again, Plane);
  TSwInterfaceList Planes;
  GetRefPlaneObjects(B.Doc, Planes);
  // The three standard planes of a new part and HolePlane; the refused second call left nothing
  // behind.
  EXPECT_EQ(Planes.size(), 4u);

  // The feature's own faces are walked, its sides among them.
  EXPECT_TRUE(SelectFaceByOrientation(false, true, Board));
  // The first flag picks the sign and the second the axis: false, true gives the -Z cap, and true,
  // false below gives the +Y side.
  EXPECT_EQ(B.Doc->SelectionManager()->GetSelectedObject6(1, -1), FaceWithNormal(Board, 0, 0, -1));
  EXPECT_TRUE(SelectFaceByOrientation(true, false, Board));
  EXPECT_EQ(B.Doc->SelectionManager()->GetSelectedObject6(1, -1), FaceWithNormal(Board, 0, 1, 0));
  std::shared_ptr<IFace2> Face;
  FindFaceByNormal(Board, true, Face);
  ASSERT_TRUE(Face);
  EXPECT_EQ(Face->Normal(), (TSwDoubles{0, 0, 1}));
  std::shared_ptr<IBody2> Body;
  GetFeatureBody(Board, Body);
  EXPECT_TRUE(Body);

  Sw()->CallLog.Arm("IFeature.GetFaces", 1, sfException);
  EXPECT_FALSE(SelectFaceByOrientation(true, true, Board));
  // The top cap comes first; without its normal no face matches.
  Sw()->CallLog.Arm("IFace2.Normal", 1, sfException);
  EXPECT_FALSE(SelectFaceByOrientation(true, true, Board));
  const std::string Name = Board->Name();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Problem getting Faces for " + Name,
                                                  "Problem getting Face Normal for " + Name}));
}

TEST(SwPlaneTransforms, ExactRowsOfTheThreePlanes)
{
  // The first nine entries are the rotation rows, the next three the translation and the last the
  // scale. Each matrix must be claimed by exactly one of the three checks.
  const TSwDoubles Xy{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  const TSwDoubles Xz{1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 0, 1};
  const TSwDoubles Yz{0, 0, -1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1};
  EXPECT_TRUE(IsXyPlaneTransform(Xy) && !IsXzPlaneTransform(Xy) && !IsYzPlaneTransform(Xy));
  EXPECT_TRUE(IsXzPlaneTransform(Xz) && !IsXyPlaneTransform(Xz) && !IsYzPlaneTransform(Xz));
  EXPECT_TRUE(IsYzPlaneTransform(Yz) && !IsXyPlaneTransform(Yz) && !IsXzPlaneTransform(Yz));
  EXPECT_FALSE(IsXyPlaneTransform({}));
  EXPECT_FALSE(IsXyPlaneTransform({1, 0, 0, 0, 1, 0, 0, 0, 0.9999999}));
}

TEST_F(SwModelUtilsTest, KeyColoursFromTheColourListOrTheDefaults)
{
  TSwPartBuilder B(NewPart());
  const auto Board = this->Board(B);
  ASSERT_TRUE(Board);
  // Read before any colour is applied, as the reference for the entries that ApplyKeyColour has to
  // take over from the model unchanged.
  const TSwDoubles Model = B.Doc->GetMaterialPropertyValues();
  // A TColor holds red in its low byte, so clBlue is 0xFF0000, and $004080FF gives red 255, green
  // 128, blue 64. Keys are found without case; a missing key or an empty value such as "R=" falls
  // back to the key's default, and an unknown key to red, 0x0000FF.
  struct
  {
    const char* List;
    const char* Key;
    TColor Colour;
  } const cases[] = {{"C=clBlue,R=", "C", 0xFF0000},
                     {"C=clBlue", "c", 0xFF0000},
                     {"C=clBlue", "R", 0x00FF00},
                     {"", "KeepoutColour", 0x0000FF},
                     {"P=$004080FF", "P", 0x4080FF},
                     {"", "RulesColour", 0x808000},
                     {"C=clBlue,R=", "R", 0x00FF00},
                     {"", "u", 0x000000},
                     {"", "X", 0x0000FF},
                     {"", "FlexPcbColour", 0x0000FF}};
  for (const auto& c : cases)
  {
    Settings.SetStringInRegistry("ColourList", c.List);
    ApplyKeyColour(B.Doc, Board, c.Key, 0.5, Settings);
    const TSwDoubles V = Board->GetMaterialPropertyValues2(1, {});
    ASSERT_EQ(V.size(), 9u);
    EXPECT_DOUBLE_EQ(V[0], (c.Colour & 0xFF) / 255.0) << c.List << " " << c.Key;
    EXPECT_DOUBLE_EQ(V[1], ((c.Colour >> 8) & 0xFF) / 255.0) << c.List << " " << c.Key;
    EXPECT_DOUBLE_EQ(V[2], ((c.Colour >> 16) & 0xFF) / 255.0) << c.List << " " << c.Key;
    EXPECT_EQ(V[7], 0.5);
    // Only the three colour entries and entry 7, which takes the 0.5 passed in, may differ from
    // the model's values.
    for (int i : {3, 4, 5, 6, 8})
      EXPECT_EQ(V[i], Model[i]) << i;
  }
  EXPECT_EQ(GetSwDefaultColourName("RulesColour"), "clTeal");
  EXPECT_EQ(GetSwDefaultColourName("u"), "clBlack");

  Settings.SetStringInRegistry("ColourList", "C=notacolour");
  // A colour that is given but cannot be read throws; the default stands in only for a missing or
  // empty value.
  EXPECT_THROW(ApplyKeyColour(B.Doc, Board, "C", 0, Settings), EConvertError);
  Settings.SetStringInRegistry("ColourList", "");
  // The list is emptied first so that the colour resolves to a default and the failure can come
  // only from the refused set call. It is thrown as ESwError, not shown in a box.
  Sw()->CallLog.Arm("IFeature.SetMaterialPropertyValues2", 1, sfEmpty);
  EXPECT_THROW(ApplyKeyColour(B.Doc, Board, "C", 0, Settings), ESwError);
}

} // namespace

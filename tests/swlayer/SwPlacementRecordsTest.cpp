// Tests of the SolidWorks placement records.
#include "swlayer/SwPlacementRecords.h"

#include "swlayer/SwAttributeUtils.h"
#include "tests/swlayer/SwLayerFixture.h"

#include <cmath>
#include <utility>
#include <vector>

namespace
{

TSwDoubles Transform(double c, double s3, double t8, double x = 0.01, double y = 0.02,
                     double z = 0.0016)
{
  // Rotation rows with T[0] = c, T[3] = s3, T[8] = t8 (the other entries as a front transform).
  return {c, -s3, 0, s3, c, 0, 0, 0, t8, x, y, z, 1, 0, 0, 0};
}

TEST(SwPlacementDecode, AnglesAndSidesOfTheFrontOrientation)
{
  const double r = std::sqrt(0.5);
  struct
  {
    const char* Name;
    TSwDoubles T;
    double Angle;
    bool Top;
  } const cases[] = {{"identity", Transform(1, 0, 1), 0, true},
                     {"quarter turn on top", Transform(0, -1, 1), 90, true},
                     {"bottom quarter turn", Transform(0, -1, -1), 90, false},
                     {"half turn", Transform(-1, 0, 1), 180, true},
                     {"three quarters", Transform(0, 1, 1), 270, true},
                     {"45 degrees", Transform(r, -r, 1), 45, true},
                     {"135 degrees", Transform(-r, -r, 1), 135, true},
                     {"225 degrees", Transform(-r, r, 1), 225, true},
                     {"315 degrees", Transform(r, r, 1), 315, true}};
  for (const auto& c : cases)
  {
    const auto Place = DecodeComponentTransform(c.T, true);
    EXPECT_NEAR(Place.Angle, c.Angle, 1e-9) << c.Name;
    EXPECT_EQ(Place.Top, c.Top) << c.Name;
    EXPECT_EQ(Place.X, 0.01) << c.Name;
    EXPECT_EQ(Place.Y, 0.02) << c.Name;
  }
  // Matrices a hair off a quarter turn, as products of rotations give them, read as that turn
  // exactly; before, a cosine of -0.9999999999999999 with sine 0 matched no case and read as 0.
  const double AlmostOne = 0.9999999999999999;
  const struct
  {
    const char* Name;
    TSwDoubles T;
    double Angle;
  } nearQuarters[] = {
      {"half turn, cosine a hair above -1", Transform(-AlmostOne, 0, 1), 180},
      {"identity, cosine a hair below 1", Transform(AlmostOne, 0, 1), 0},
      {"identity, sine a hair below 0", Transform(1, -1e-17, 1), 0},
      {"quarter turn, sine a hair above -1", Transform(1e-17, -AlmostOne, 1), 90},
      {"three quarters, cosine a hair below 0", Transform(-1e-17, AlmostOne, 1), 270}};
  for (const auto& c : nearQuarters)
    EXPECT_EQ(DecodeComponentTransform(c.T, true).Angle, c.Angle) << c.Name;
  // The board in the XZ plane: y is -T[11], the sine T[6], the side from T[4].
  const TSwDoubles Classic{0, 0, -1, 0, 1, 0, 1, 0, 0, 0.01, 0.0016, -0.02, 1, 0, 0, 0};
  const auto Place = DecodeComponentTransform(Classic, false);
  EXPECT_EQ(Place.Angle, 90);
  EXPECT_TRUE(Place.Top);
  EXPECT_EQ(Place.Y, 0.02);
  EXPECT_EQ(Place.Z, 0.0016);
}

class SwPlacementRecordsTest : public TSwLayerTest
{
protected:
  void SetUp() override
  {
    TSwLayerTest::SetUp();
    Def = Sw()->IDefineAttribute(cSwAttributeDefinitionName);
    for (const char* Parameter : cSwAttributeParameters)
      ASSERT_TRUE(Def->AddParameter(Parameter, 1, 0.0, 0));
    ASSERT_TRUE(Def->Register());
    TSwPartBuilder B(NewPart());
    B.SketchOn("Front Plane").Rectangle(-0.002, -0.001, 0.002, 0.001);
    ASSERT_TRUE(B.Extrude(0.002));
    SaveAs(B.Doc, "R0805.sldprt");
    Assembly = NewAssembly();
  }
  std::shared_ptr<IComponent2> Place(const TSwDoubles& aTransform, const std::string& aDes)
  {
    auto C = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly)->AddComponent4(File("R0805.sldprt"),
                                                                              "", 0, 0, 0);
    EXPECT_TRUE(C->SetTransform2(Sw()->GetMathUtility()->CreateTransform(aTransform)));
    std::string Message;
    auto A = CreateComponentAttribute(Def, Assembly, C, aDes + "_0805", "PcbPart", aDes, "R0805",
                                      "10K", "", "U1D", Message);
    EXPECT_TRUE(A) << Message;
    return C;
  }
  /// "AXIAL.sldprt": a part whose footprint, 5 by 3 mm, lies off its origin: 1 to 6 mm along X,
  /// -1 to 2 mm across; 2 mm high.
  void SaveOffsetPart()
  {
    TSwPartBuilder B(NewPart());
    B.SketchOn("Front Plane").Rectangle(0.001, -0.001, 0.006, 0.002);
    ASSERT_TRUE(B.Extrude(0.002));
    SaveAs(B.Doc, "AXIAL.sldprt");
  }
  /// The offset part placed by aTransform and tagged aTagName; the tag, empty on failure.
  std::shared_ptr<IAttribute> PlaceOffsetPart(const TSwDoubles& aTransform,
                                              const std::string& aTagName)
  {
    auto C = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly)->AddComponent4(File("AXIAL.sldprt"),
                                                                              "", 0, 0, 0);
    EXPECT_TRUE(C->SetTransform2(Sw()->GetMathUtility()->CreateTransform(aTransform)));
    std::string Message;
    auto Tag = CreateComponentAttribute(Def, Assembly, C, aTagName, "PcbPart", "C1", "AXIAL", "1u",
                                        "", "", Message);
    EXPECT_TRUE(Tag) << Message;
    return Tag;
  }
  std::shared_ptr<IAttributeDef> Def;
  std::shared_ptr<IModelDoc2> Assembly;
};

/// A record's outline as the PCB draws it, turned by the component's rotation about its origin and
/// moved to its place: its number of lines, extent and area.
struct TDrawnOutline
{
  int Count = 0;
  double XLow = 0, YLow = 0, XHigh = 0, YHigh = 0, Area = 0;
};

TDrawnOutline DrawnOutline(const TSwPartPlacementObject& aRecord)
{
  TBoardOutlineObjectList Drawn;
  Drawn.AddFromList(*aRecord.FOutlineList());
  Drawn.RotateAroundPoint(aRecord.FRotation, 0, 0);
  Drawn.AddOffsetToList(aRecord.FX, aRecord.FY);
  TDrawnOutline Result;
  Result.Count = Drawn.Count();
  Drawn.GetTrueExtent(Result.XLow, Result.YLow, Result.XHigh, Result.YHigh);
  for (const auto& E : Drawn)
    Result.Area += (E->X1 * E->Y2 - E->X2 * E->Y1) / 2;
  Result.Area = std::fabs(Result.Area);
  return Result;
}

TEST_F(SwPlacementRecordsTest, RecordsFromTaggedComponents)
{
  const auto R1 = Place(Transform(0, -1, 1, 0.03, 0.02, 0), "R1");
  const auto R2 = Place(Transform(0, -1, -1, 0.05, 0.02, -0.0016), "R2");
  TSwPartPlacementObjectList List;
  BuildSwPlacementList(Assembly, Def, true, List, 0.0016);
  ASSERT_EQ(List.Count(), 2);
  const auto First = List.GetPartRecordAs<TSwPartPlacementObject>(0);
  EXPECT_EQ(First->FDes, "R1");
  EXPECT_EQ(First->fFootprint, "R0805");
  EXPECT_EQ(First->FPackageName, "10K");
  EXPECT_EQ(First->fUniqueId, "U1D");
  EXPECT_EQ(First->FAttributeName, "R1_0805");
  EXPECT_EQ(First->FRotation, 90);
  EXPECT_TRUE(First->FTop);
  EXPECT_NEAR(First->FHeight, 0.002, 1e-12);
  EXPECT_EQ(First->FPartName, "R0805.sldprt");
  EXPECT_EQ(First->FPartExt, ".sldprt");
  EXPECT_EQ(First->FPartFolder, Folder);
  EXPECT_EQ(First->fSwComp, R1);
  EXPECT_EQ(First->FOutlineList()->Count(), 4);
  EXPECT_NEAR(First->FOutlineList()->BodyHeight, 0.002, 1e-12);

  // Flipped to the bottom: rotation 360 - 90; the box runs from -0.0036 to -0.0016 below the
  // board, so the height is |zlow| less the allowance.
  const auto Second = List.GetPartRecordAs<TSwPartPlacementObject>(1);
  EXPECT_EQ(Second->FRotation, 270);
  EXPECT_FALSE(Second->FTop);
  EXPECT_NEAR(Second->FHeight, 0.002, 1e-12);

  EXPECT_EQ(List.GetIndexOfComponent(R2), 1);
  EXPECT_EQ(List.GetIndexOfComponent(nullptr), -1);

  TStringList Lines;
  GetComponentAttributeLines(Def, Assembly, Lines);
  EXPECT_EQ(Lines[0], R1->Name2() + "=R1,10K,,U1D");
  std::string Element = "x", Des, Footprint, Package, Number, Type;
  EXPECT_TRUE(
      FindComponentAttribute(Def, Assembly, R2, Element, Des, Footprint, Package, Number, Type));
  EXPECT_EQ(Des, "R2");
  TSwPartPlacementObjectList Copy;
  Copy.AddFromPlaceListExt(List);
  ASSERT_EQ(Copy.Count(), 2);
  EXPECT_EQ(Copy.GetPartRecord(1)->FDes, "R2");
  EXPECT_EQ(Copy.GetIndexOfComponent(R2), -1);
}

/// The end points of a record's outline elements, read through the const record.
std::vector<double> OutlinePoints(const TIdfPartPlacementObject& aRecord)
{
  std::vector<double> Points;
  for (const auto& E : *aRecord.FOutlineList())
    Points.insert(Points.end(), {E->X1, E->Y1, E->X2, E->Y2});
  return Points;
}

TEST(SwPlacementCopies, ChangingAnAssemblyRecordsOutlineLeavesThePcbRecords)
{
  // R1 and R2 hold one outline as the records of one automatic part do; the assembly's copies
  // share it until one of them changes it.
  TIdfPartPlacementObjectList Pcb;
  const auto R1 = TIdfPartPlacementObject::Create("R1", "0603", "", 0.01, 0.02, 0, true);
  R1->FOutlineList()->AddRectangleAsLines(-0.001, -0.0005, 0.001, 0.0005, 0);
  const auto R2 = TIdfPartPlacementObject::Create("R2", "0603", "", 0.03, 0.02, 90, true);
  R2->ShareOutlineElementsOf(*R1);
  Pcb.Add(R1);
  Pcb.Add(R2);
  const auto Before = OutlinePoints(*R1);
  ASSERT_EQ(Before.size(), 16u);
  for (const bool ShareModels : {true, false})
  {
    SCOPED_TRACE(ShareModels ? "models shared" : "models copied");
    TSwPartPlacementObjectList Assembly;
    Assembly.AddFromPlaceListExt(Pcb, ShareModels);
    ASSERT_EQ(Assembly.Count(), 2);
    EXPECT_EQ(std::as_const(*Assembly.GetPartRecord(1)).FOutlineList()->GetRecord(0),
              std::as_const(*R1).FOutlineList()->GetRecord(0))
        << "held once until changed";
    Assembly.GetPartRecord(0)->FOutlineList()->AddOffsetToList(0.005, 0);
    Assembly.GetPartRecord(1)->ApplyScaleFactorToOutline(2);
    EXPECT_EQ(OutlinePoints(*R1), Before);
    EXPECT_EQ(OutlinePoints(*R2), Before);
    EXPECT_NE(OutlinePoints(*Assembly.GetPartRecord(0)), Before);
    EXPECT_NE(OutlinePoints(*Assembly.GetPartRecord(1)), OutlinePoints(*Assembly.GetPartRecord(0)));
  }
}

TEST_F(SwPlacementRecordsTest, HeightBelowTheBoardLessTheAllowance)
{
  // Box from -0.003 to -0.001 along z, origin below the board.
  const auto C = Place(Transform(1, 0, 1, 0.01, 0.01, -0.003), "C1");
  const auto P = GetComponentPlacement(C, true, 0.0016);
  EXPECT_NEAR(P.Height, 0.0014, 1e-12);
  EXPECT_NEAR(P.X1, 0.008, 1e-12);
  EXPECT_NEAR(P.Y2, 0.011, 1e-12);
}

TEST_F(SwPlacementRecordsTest, APartOfASubAssemblyIsPlacedThroughTheSubAssemblysPlace)
{
  // R1 at (0.01, 0.02) on top of an assembly that stands in the product turned a quarter turn
  // about Z and moved by (0.1, 0.2, 0.003): in the product R1 is at (0.08, 0.21, 0.003), turned
  // 90 degrees, and its box (4 x 2 mm, 2 mm high, about its origin) is turned with it.
  const auto C = Place(Transform(1, 0, 1, 0.01, 0.02, 0), "R1");
  const auto Parent = Sw()->GetMathUtility()->CreateTransform(Transform(0, -1, 1, 0.1, 0.2, 0.003));
  const auto P = GetComponentPlacement(C, true, 0.0016, Parent);
  EXPECT_NEAR(P.X, 0.08, 1e-12);
  EXPECT_NEAR(P.Y, 0.21, 1e-12);
  EXPECT_NEAR(P.Z, 0.003, 1e-12);
  EXPECT_EQ(P.Rotation, 90);
  EXPECT_TRUE(P.Top);
  EXPECT_NEAR(P.X1, 0.079, 1e-12);
  EXPECT_NEAR(P.X2, 0.081, 1e-12);
  EXPECT_NEAR(P.Y1, 0.208, 1e-12);
  EXPECT_NEAR(P.Y2, 0.212, 1e-12);
  EXPECT_NEAR(P.Height, 0.005, 1e-12);
  // Without the parent, the place in its own assembly.
  const auto Own = GetComponentPlacement(C, true, 0.0016);
  EXPECT_NEAR(Own.X, 0.01, 1e-12);
  EXPECT_EQ(Own.Rotation, 0);
}

TEST_F(SwPlacementRecordsTest, FlipTransformPutsThePartUnderTheBoard)
{
  TSwDoubles T;
  MakePlacementTransform(Sw(), false, true, 0.01, 0.02, 0, 0, 0.0016, T);
  ASSERT_EQ(T.size(), 16u);
  EXPECT_NEAR(T[0], -1, 1e-12);
  EXPECT_NEAR(T[4], 1, 1e-12);
  EXPECT_NEAR(T[8], -1, 1e-12);
  EXPECT_EQ(T[9], 0.01);
  EXPECT_EQ(T[10], 0.02);
  EXPECT_EQ(T[11], -0.0016);
  MakePlacementTransform(Sw(), true, true, 0.01, 0.02, 0.0016, 90, 0.0016, T);
  // A part placed at 90 degrees reads back at 90 degrees.
  const auto Place = DecodeComponentTransform(T, true);
  EXPECT_EQ(Place.Angle, 90);
  EXPECT_TRUE(Place.Top);
  EXPECT_EQ(MakeDoubleTriple(1, 2, 3), (TSwDoubles{1, 2, 3}));
}

TEST_F(SwPlacementRecordsTest, TheOutlineTurnedWithTheComponentCoversItsPart)
{
  SaveOffsetPart();
  const double X = 0.03, Y = 0.02, Board = 0.0016;
  int Count = 0;
  for (const bool Top : {true, false})
    for (const double Angle : {0.0, 45.0, 90.0, 180.0, 270.0})
    {
      const std::string Name = std::string(Top ? "top " : "bottom ") + std::to_string(Angle);
      SCOPED_TRACE(Name);
      TSwDoubles T;
      MakePlacementTransform(Sw(), Top, true, X, Y, Top ? Board : 0, Angle, Board, T);
      ASSERT_EQ(T.size(), 16u);
      const auto Tag = PlaceOffsetPart(T, "C" + std::to_string(++Count));
      ASSERT_TRUE(Tag);
      TSwPartPlacementObject Record;
      ASSERT_TRUE(AssignSwPlacementFromAttribute(Record, Tag, true, Board));
      EXPECT_EQ(Record.FTop, Top);
      // The outline as the PCB draws it, about the component's origin at (X, Y).
      const TDrawnOutline Drawn = DrawnOutline(Record);
      ASSERT_EQ(Drawn.Count, 4);
      // Its box is the part's box in the assembly, and it is the part's own rectangle (at 45
      // degrees too, not the larger box about it).
      const auto Box =
          std::dynamic_pointer_cast<IComponent2>(Tag->GetEntity())->GetBox(false, false);
      ASSERT_EQ(Box.size(), 6u);
      EXPECT_NEAR(Drawn.XLow, std::min(Box[0], Box[3]), 1e-9);
      EXPECT_NEAR(Drawn.YLow, std::min(Box[1], Box[4]), 1e-9);
      EXPECT_NEAR(Drawn.XHigh, std::max(Box[0], Box[3]), 1e-9);
      EXPECT_NEAR(Drawn.YHigh, std::max(Box[1], Box[4]), 1e-9);
      EXPECT_NEAR(Drawn.Area, 0.005 * 0.003, 1e-12);
    }
}

TEST_F(SwPlacementRecordsTest, TheOutlineOfAPartInAMovedAssemblyCoversItWhereTheProductHasIt)
{
  // The offset part at (0.01, 0.02) unturned on top in an assembly that stands in the product
  // turned and moved by (0.1, 0.2, 0.003), as a region assembly of a rigid-flex model does. In its
  // own assembly the part covers x 0.011..0.016, y 0.019..0.022.
  SaveOffsetPart();
  const struct
  {
    const char* Name;
    TSwDoubles Parent;
    double Rotation, XLow, YLow, XHigh, YHigh;
  } cases[] = {
      // (x, y) goes to (0.1 - y, 0.2 + x).
      {"quarter turn", Transform(0, -1, 1, 0.1, 0.2, 0.003), 90, 0.078, 0.211, 0.081, 0.216},
      // (x, y) goes to (0.1 - x, 0.2 - y).
      {"half turn", Transform(-1, 0, 1, 0.1, 0.2, 0.003), 180, 0.084, 0.178, 0.089, 0.181},
  };
  int Count = 0;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    const auto Tag =
        PlaceOffsetPart(Transform(1, 0, 1, 0.01, 0.02, 0), "D" + std::to_string(++Count));
    ASSERT_TRUE(Tag);
    TSwPartPlacementObject Record;
    Record.fParentTransform = Sw()->GetMathUtility()->CreateTransform(c.Parent);
    ASSERT_TRUE(AssignSwPlacementFromAttribute(Record, Tag, true, 0.0016));
    EXPECT_EQ(Record.FRotation, c.Rotation);
    // The outline as the PCB draws it lies where the part lies in the product, and is the part's
    // own rectangle.
    const TDrawnOutline Drawn = DrawnOutline(Record);
    ASSERT_EQ(Drawn.Count, 4);
    EXPECT_NEAR(Drawn.XLow, c.XLow, 1e-9);
    EXPECT_NEAR(Drawn.YLow, c.YLow, 1e-9);
    EXPECT_NEAR(Drawn.XHigh, c.XHigh, 1e-9);
    EXPECT_NEAR(Drawn.YHigh, c.YHigh, 1e-9);
    EXPECT_NEAR(Drawn.Area, 0.005 * 0.003, 1e-12);
  }
}

} // namespace

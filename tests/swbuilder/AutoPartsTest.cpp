// Tests of the automatic parts: the outline route, the body routes (extrusions, cylinders,
// spheres), one part per file name in any letter case, reuse and removal of earlier files, and the
// failures each route reports.
#include "core/FileHelpers.h"
#include "platform/cad/sim/SimSwModel.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Environment.h"
#include "platform/win/Files.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwCoordinateSystems.h"
#include "swlayer/SwFeatureLookup.h"
#include "tests/support/InOrder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/LinkFixture.h"
#include "tests/swbuilder/StepTexts.h"

#include <fstream>
#include <functional>

namespace
{

// The colour integers carry red in the lowest byte and blue in the third, so 0x0000FF reads back
// as red 1, blue 0 and 0xFF0000 as red 0, blue 1 in ExpectColour.
constexpr int32_t cRed = 0x0000FF;
constexpr int32_t cBlue = 0xFF0000;
// Metres, so a nanometre. It serves for depths, offsets and frame origins; ExpectBox compares with
// the wider 1e-7.
constexpr double cTol = 1e-9;

// Fixture whose tests put records in the link's placement list with AddRecord, shape them through
// the returned pointer, run CreateAutoParts, and then judge the result from the part file opened
// again and from the rows in the report lists. The helpers that build bodies or read documents are
// static and keep no state, so the table-driven tests can call them from lambdas without a
// capture.
class AutoPartsTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    Folder = CreateUniqueTempDir("vantori-autoparts-");
    // Drive C: now stands for the scratch folder, so the literal "C:\\AutoParts\\..." paths of the
    // records and checks end up there. It has to be set before a test writes or creates such a
    // path.
    SetDriveRoot("C", Folder);
    ASSERT_TRUE(Link->ConnectToSolidWorks());
    // Starting state that the expected boxes and rows rely on: front orientation, earlier files
    // rebuilt, embedded models ignored. A test that needs another setting changes it after this
    // point and before its run.
    Link->FOrientationIsFront = true;
    Link->FReUseCreatedParts = false;
    Link->fCreatePartsFromEmbeddedStepModels = false;
    // Cleared after connecting, because many tests compare the whole error list or expect it to be
    // empty, and a row from the connection would break them.
    Link->FErrorReportList->Clear();
    Link->FStatusReportList->Clear();
  }
  void TearDown() override
  {
    // The order matters: the session ends and the link is released while C: still points at the
    // scratch folder, then the mapping is taken away, and only then is the folder deleted.
    Link->EndSwSession();
    Link.reset();
    SetDriveRoot("C", "");
    DeleteTree(Folder);
    TLinkTest::TearDown();
  }

  /// An automatic-part record with a 4 mm x 2 mm outline (metres) of the height given.
  std::shared_ptr<TPartPlacementObject> AddRecord(const std::string& aDes, const std::string& aFile,
                                                  double aHeight)
  {
    auto R = TIdfPartPlacementObject::Create<TPartPlacementObject>(aDes, "PKG_" + aDes, "", 0, 0, 0,
                                                                   true);
    R->FAutoPart = true;
    R->FPartName = "Part_" + aDes;
    R->fFootprint = "FP_" + aDes;
    R->FAttributeName = aDes + "_" + aDes;
    R->FActualPart = "C:\\AutoParts\\" + aFile;
    R->FHeight = aHeight;
    // The outline solid starts this far above the board plane: with a height of 0.0015 it runs
    // from z = 0.0005 to 0.002.
    R->EditExtra().FIdfOffset = 0.0005;
    auto& Outline = *R->FOutlineList();
    Outline.ListName = "PartOutline";
    Outline.Colour = cRed;
    // Four lines laid head to tail, the last ending where the first began, so the contour is
    // closed. The open-outline case of ModellingFailuresAreReported removes just the last line to
    // open it.
    Outline.AddLine(0, 0, 0.004, 0);
    Outline.AddLine(0.004, 0, 0.004, 0.002);
    Outline.AddLine(0.004, 0.002, 0, 0.002);
    Outline.AddLine(0, 0.002, 0, 0);
    Link->FPartPlacementList->Add(R);
    // The list and the caller share this record, so a change made after the call, such as a new
    // height, a body or a model text, is seen by the next CreateAutoParts.
    return R;
  }
  /// A closed square body (metres) at the offset, extruded by the height.
  static TBoardOutlineObjectList Box(const std::string& aName, double aHeight, double aOffset)
  {
    // The square is 1 mm wide with corners at (1, 1) and (2, 2) mm. With height 0.001 and offset
    // 0.0002 the solid spans z = 0.0002 to 0.0012; height 0 gives no solid at all.
    TBoardOutlineObjectList L;
    L.ListName = aName;
    L.BodyHeight = aHeight;
    L.offset = aOffset;
    L.Colour = cBlue;
    L.AddLine(0.001, 0.001, 0.002, 0.001);
    L.AddLine(0.002, 0.001, 0.002, 0.002);
    L.AddLine(0.002, 0.002, 0.001, 0.002);
    L.AddLine(0.001, 0.002, 0.001, 0.001);
    return L;
  }
  /// A cylinder body of the radius and length standing on the "xy" plane at the offset.
  static TBoardOutlineObjectList Cylinder(const std::string& aName, double aX, double aY,
                                          double aRadius, double aLength, double aOffset)
  {
    TBoardOutlineObjectList L;
    L.ListName = aName;
    L.offset = aOffset;
    L.BodyBasePlaneId = "xy";
    L.Colour = cBlue;
    L.AddCircle(aX, aY, aRadius);
    // The circle is retagged as a cylinder and its length goes into WidthOrHeight, not into the
    // list's BodyHeight. The list must hold this one element to become a cylinder: the "Mixed"
    // bodies add a line to it and yield no feature.
    L.GetRecord(0)->Element = etCylinder;
    L.GetRecord(0)->WidthOrHeight = aLength;
    return L;
  }
  // A sphere body made from a full 360-degree arc that is retagged as a sphere. The offset is the
  // height of its centre, not of its lowest point: radius 0.0005 at offset 0.001 spans z = 0.0005
  // to 0.0015.
  static TBoardOutlineObjectList Sphere(const std::string& aName, double aX, double aY,
                                        double aRadius, double aOffset)
  {
    TBoardOutlineObjectList L;
    L.ListName = aName;
    L.offset = aOffset;
    L.Colour = cBlue;
    L.AddArc(0, 0, 0, 0, aX, aY, aRadius, 0, 360);
    L.GetRecord(0)->Element = etSphere;
    return L;
  }

  /// The application-data folder in the scratch folder, for the scope of the result.
  std::unique_ptr<TEnvironmentScope> UseAppData()
  {
    ForceDirectories(Folder + "/appdata");
    // The caller has to keep the result in a named variable until its last run; a discarded one
    // would end the redirection at once.
    return std::make_unique<TEnvironmentScope>("APPDATA", Folder + "/appdata");
  }
  /// The volumes of a part's bodies (m3).
  static std::vector<double> BodyVolumes(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    // Stays empty for a document that is not a part. Bodies are taken whether visible or not, and
    // entry 3 of the mass properties is the volume. The cast expects the simulator's own body
    // type.
    std::vector<double> Result;
    if (const auto Part = std::dynamic_pointer_cast<IPartDoc>(aDoc))
      for (const auto& Body : Part->GetBodies2(0, false))
        Result.push_back(std::dynamic_pointer_cast<TSimSwBody>(Body)->GetMassProperties(1)[3]);
    return Result;
  }
  // Returns null when the file cannot be opened; the error and warning codes are dropped, so
  // callers assert on the pointer. The document stays open afterwards, which is why OpenCopies is
  // checked before this call and why tests that run again on the same file close it first.
  std::shared_ptr<IModelDoc2> Open(const std::string& aFile)
  {
    int Errors = 0, Warnings = 0;
    return Sw()->OpenDoc6(aFile, swDocPART, 1, "", Errors, Warnings);
  }
  // Looks among the loaded documents without opening the file, for a part that a run has left
  // open.
  std::shared_ptr<TSimSwModel> Loaded(const std::string& aFile) { return Sw()->FindLoaded(aFile); }
  /// The documents open in the program under the file's name.
  int OpenCopies(const std::string& aFile)
  {
    // Each match adds one, since the condition converts to 0 or 1. Only the file name is compared,
    // in any letter case, so documents of the same name in different folders would count together.
    int Copies = 0;
    for (const auto& D : Sw()->Documents)
      Copies += D->Open && SameText(ExtractFileName(D->GetPathName()), ExtractFileName(aFile));
    return Copies;
  }
  // Null both for a missing feature and for one whose definition is not an extrusion, so a single
  // ASSERT_TRUE by the caller covers the two.
  static std::shared_ptr<IExtrudeFeatureData2> Definition(const std::shared_ptr<IFeature>& aFeature)
  {
    return aFeature ? std::dynamic_pointer_cast<IExtrudeFeatureData2>(aFeature->GetDefinition())
                    : nullptr;
  }
  /// The names of the document's solid features in tree order.
  static std::vector<std::string> Solids(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    // Walks the whole feature tree and keeps three type names. A body imported from a STEP model
    // is not among them: such a part gives an empty list here although BodyVolumes finds its body.
    std::vector<std::string> Names;
    for (auto F = aDoc->FirstFeature(); F; F = F->GetNextFeature())
      if (F->GetTypeName() == "Extrusion" || F->GetTypeName() == "Boss" ||
          F->GetTypeName() == "Revolution")
        Names.push_back(F->Name());
    return Names;
  }
  // Takes in every reference plane of the tree, whoever made it, so tests count one name in the
  // result and do not compare the whole list.
  static std::vector<std::string> PlaneNames(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    std::vector<std::string> Names;
    for (auto F = aDoc->FirstFeature(); F; F = F->GetNextFeature())
      if (F->GetTypeName() == "RefPlane")
        Names.push_back(F->Name());
    return Names;
  }
  // The box is the three lowest coordinates followed by the three highest, in metres. A missing
  // feature or a short array fails here and ends this helper only; the calling test goes on with
  // its next line.
  static void ExpectBox(const std::shared_ptr<IFeature>& aFeature, std::array<double, 6> aBox)
  {
    ASSERT_TRUE(aFeature);
    const TSwDoubles B = aFeature->GetBox();
    ASSERT_EQ(B.size(), 6u) << aFeature->Name();
    for (size_t i = 0; i < 6; ++i)
      EXPECT_NEAR(B[i], aBox[i], 1e-7) << aFeature->Name() << " box value " << i;
  }
  // Entries 0 and 2 are the red and blue shares from 0 to 1, and entry 7 is the transparency, so
  // the last check demands an opaque feature. The size is checked first because entry 7 is read.
  static void ExpectColour(const std::shared_ptr<IFeature>& aFeature, bool aBlue)
  {
    ASSERT_TRUE(aFeature);
    const auto C = aFeature->GetMaterialPropertyValues2(1, {});
    ASSERT_GE(C.size(), 8u) << aFeature->Name();
    EXPECT_EQ(C[0], aBlue ? 0.0 : 1.0) << aFeature->Name();
    EXPECT_EQ(C[2], aBlue ? 1.0 : 0.0) << aFeature->Name();
    EXPECT_EQ(C[7], 0.0) << aFeature->Name();
  }
  bool HasError(const std::string& aLine) const { return Has(*Link->FErrorReportList, aLine); }
  // A copy of all rows in order. Comparing it with an expected list also fails on an extra or
  // misplaced row, which HasError would let pass.
  std::vector<std::string> Errors() const
  {
    return {Link->FErrorReportList->begin(), Link->FErrorReportList->end()};
  }

  // Scratch folder made anew in SetUp, standing for drive C: during the test and deleted in
  // TearDown.
  std::string Folder;
};

TEST_F(AutoPartsTest, OutlineIsExtrudedToTheHeightNamedTaggedColouredAndSaved)
{
  AddRecord("U1", "SOIC8.SLDPRT", 0.0015);
  Link->CreateAutoParts(false);

  const std::string File = "C:\\AutoParts\\SOIC8.SLDPRT";
  ASSERT_TRUE(FileExists(File));
  // Saved and closed: the part comes back from its file.
  EXPECT_EQ(OpenCopies(File), 0);
  const auto Doc = Open(File);
  ASSERT_TRUE(Doc);
  // Found by its attribute and not by its name, so the name check below is a separate test of the
  // feature.
  const auto Feature = SwProbe::FeatureByTag(Doc, "SwPcbPartExtrudeAttribute");
  ASSERT_TRUE(Feature);
  EXPECT_EQ(Feature->Name(), "PcbCompOutlineFeature");
  EXPECT_EQ(Feature->Description(), "Feature for PcbCompOutlineFeature");
  EXPECT_EQ(GetEntityAttributeParameterValue(Link->FAttDef, Feature, "SwElementName"),
            "PcbCompOutlineFeature");
  const auto Data = Definition(Feature);
  ASSERT_TRUE(Data);
  EXPECT_NEAR(Data->GetDepth(true), 0.0015, cTol);
  EXPECT_NEAR(Data->GetStartOffset(), 0.0005, cTol);
  EXPECT_FALSE(Data->GetBothDirections());
  ExpectBox(Feature, {0, 0, 0.0005, 0.004, 0.002, 0.002});
  ExpectColour(Feature, false);
  EXPECT_EQ(Doc->GetSummaryInfo(0), "Part_U1");
  EXPECT_EQ(Doc->GetSummaryInfo(1), "Tessarynth");
  EXPECT_TRUE(Link->FErrorReportList->IsEmpty()) << Link->FErrorReportList->Text();
}

// Four records but two distinct files: R2 and R3 name the same file as R1 in other letter case, so
// they must not lead to another part or another save.
TEST_F(AutoPartsTest, FileNamesDifferingOnlyInLetterCaseMakeOnePart)
{
  AddRecord("R1", "RES0603.SLDPRT", 0.0005);
  AddRecord("R2", "res0603.sldprt", 0.0005);
  AddRecord("C1", "CAP0603.SLDPRT", 0.0007);
  AddRecord("R3", "Res0603.SldPrt", 0.0005);
  // Emptied just before the run, so the save count below covers this run alone.
  Sw()->CallLog.ClearLog();
  Link->CreateAutoParts(false);

  EXPECT_EQ(Sw()->CallLog.Count("IModelDoc2.SaveAs4"), 2);
  EXPECT_TRUE(FileExists("C:\\AutoParts\\RES0603.SLDPRT"));
  EXPECT_TRUE(FileExists("C:\\AutoParts\\CAP0603.SLDPRT"));
  const auto Res = Open("C:\\AutoParts\\RES0603.SLDPRT");
  ASSERT_TRUE(Res);
  // The title of R1 shows that the first record makes the part and the later ones of the same name
  // leave it alone.
  EXPECT_EQ(Res->GetSummaryInfo(0), "Part_R1");
  EXPECT_EQ(Solids(Res), std::vector<std::string>{"PcbCompOutlineFeature"});
}

TEST_F(AutoPartsTest, HeightZeroGivesTheHeightLineAndAnEmptyPartLeftOpen)
{
  // The placement list never holds height 0 (it stands in a default height): a record built by
  // hand does.
  AddRecord("Q1", "SOT23.SLDPRT", 0);
  Link->CreateAutoParts(false);

  EXPECT_TRUE(HasError("Extrude failed in Auto Part : Part_Q1 | Q1 : PKG_Q1 Height = 0"))
      << Link->FErrorReportList->Text();
  const std::string File = "C:\\AutoParts\\SOT23.SLDPRT";
  EXPECT_TRUE(FileExists(File));
  ASSERT_EQ(OpenCopies(File), 1);
  // Taken from the loaded documents, because this part was never closed; opening it from disk
  // would not show the state the run left behind.
  const auto Part = Loaded(File);
  ASSERT_TRUE(Part);
  EXPECT_TRUE(Solids(Part).empty());
  // The failed extrusion must not leave its sketch in edit mode. The empty title below shows that
  // a part without a solid is not titled.
  EXPECT_FALSE(Part->GetActiveSketch2());
  EXPECT_EQ(Part->GetSummaryInfo(0), "");
}

TEST_F(AutoPartsTest, BodiesBecomeExtrusionsCylindersAndSpheres)
{
  auto R = AddRecord("J1", "HDR.SLDPRT", 0.003);
  auto& Bodies = *R->fBodyOutlines;
  Bodies.AddSingleList(Box("Flat", 0, 0));          // depth 0: no feature, sketch closed
  Bodies.AddSingleList(Box("Base", 0.001, 0.0002)); // extruded body at its offset
  Bodies.AddSingleList(Cylinder("Pin1", 0.003, 0.0015, 0.0003, 0.002, 0.0025));
  Bodies.AddSingleList(Cylinder("Pin2", 0.0035, 0.0015, 0.0003, 0.002, 0.0025)); // same plane
  Bodies.AddSingleList(Cylinder("Peg", 0.001, 0.001, 0.0002, 0.001, 0));         // body plane
  // A cylinder with a line added is not a single element any more: it gives no feature, and no
  // error row either, as the count of 1 at the end shows.
  auto Mixed = Cylinder("Mixed", 0.002, 0.002, 0.0002, 0.001, 0);
  Mixed.AddLine(0, 0, 0.001, 0);
  Bodies.AddSingleList(Mixed);
  Bodies.AddSingleList(Sphere("Dome", 0.002, 0.001, 0.0005, 0.001));
  Bodies.AddSingleList(Sphere("Ball", 0.0005, 0.0005, 0.0002, 0));
  Link->CreateAutoParts(false);

  const auto Doc = Open("C:\\AutoParts\\HDR.SLDPRT");
  ASSERT_TRUE(Doc);
  // Tree order follows the order of the body list. "Flat" and "Mixed" are absent, and their
  // failure does not keep the others from being made.
  EXPECT_EQ(Solids(Doc), (std::vector<std::string>{"Base", "Pin1", "Pin2", "Peg", "Dome", "Ball"}));
  // No outline extrusion once a body gave a feature.
  EXPECT_FALSE(SwProbe::FeatureByTag(Doc, "SwPcbPartExtrudeAttribute"));
  const auto Base = FindFeatureByName(Doc, "Base");
  ExpectBox(Base, {0.001, 0.001, 0.0002, 0.002, 0.002, 0.0012});
  ExpectColour(Base, true);
  // Centre (3, 1.5) mm and radius 0.3 mm give x 2.7 to 3.3 and y 1.2 to 1.8; offset 2.5 mm and
  // length 2 mm give z 2.5 to 4.5.
  ExpectBox(FindFeatureByName(Doc, "Pin1"), {0.0027, 0.0012, 0.0025, 0.0033, 0.0018, 0.0045});
  ExpectBox(FindFeatureByName(Doc, "Peg"), {0.0008, 0.0008, 0, 0.0012, 0.0012, 0.001});
  ExpectColour(FindFeatureByName(Doc, "Pin2"), true);
  ExpectBox(FindFeatureByName(Doc, "Dome"), {0.0015, 0.0005, 0.0005, 0.0025, 0.0015, 0.0015});
  ExpectBox(FindFeatureByName(Doc, "Ball"), {0.0003, 0.0003, -0.0002, 0.0007, 0.0007, 0.0002});
  ExpectColour(FindFeatureByName(Doc, "Ball"), true);
  // Both pins stand on one plane; the sphere's plane carries the sphere prefix.
  const auto Planes = PlaneNames(Doc);
  // The plane name is built from the offset with five decimals, so 0.0025 becomes 0.00250. Pin2
  // has the same offset and reuses the plane; a second plane of that name would make the count 2.
  EXPECT_EQ(std::count(Planes.begin(), Planes.end(), "CylinderPlaneAtOffset_0.00250"), 1);
  EXPECT_EQ(std::count(Planes.begin(), Planes.end(), "SpherePlaneAtOffset_0.00100"), 1);
  // The height in this row is that of the body "Flat", which is 0, not the record's 0.003.
  EXPECT_TRUE(HasError("Extrude failed in Auto Part : Part_J1 | J1 : PKG_J1 Height = 0"));
  EXPECT_EQ(Link->FErrorReportList->Count(), 1) << Link->FErrorReportList->Text();
}

TEST_F(AutoPartsTest, OffsetPlaneNameTakesTheUsersDecimalSeparator)
{
  TFormatSettings Comma;
  Comma.DecimalSeparator = ',';
  // The comma settings hold as long as this object lives, so it must still be in scope when the
  // run formats the plane name.
  TFormatSettingsScope Scope(Comma);
  auto R = AddRecord("J2", "PIN.SLDPRT", 0.003);
  R->fBodyOutlines->AddSingleList(Cylinder("Pin", 0.001, 0.001, 0.0003, 0.002, -0.0025));
  Link->CreateAutoParts(false);

  const auto Doc = Open("C:\\AutoParts\\PIN.SLDPRT");
  ASSERT_TRUE(Doc);
  const auto Planes = PlaneNames(Doc);
  EXPECT_EQ(std::count(Planes.begin(), Planes.end(), "CylinderPlaneAtOffset_0,00250"), 1);
  // A negative offset puts the plane on the reverse side.
  ExpectBox(FindFeatureByName(Doc, "Pin"), {0.0007, 0.0007, -0.0025, 0.0013, 0.0013, -0.0005});
}

// Neither body can give a feature, so the part is built from the outline instead. The row that
// "Flat" causes in BodiesBecomeExtrusionsCylindersAndSpheres does not appear, since there another
// body had already made the part.
TEST_F(AutoPartsTest, BodiesThatAllFailFallBackToTheOutline)
{
  auto R = AddRecord("K1", "ODD.SLDPRT", 0.001);
  auto Mixed = Cylinder("Mixed", 0.002, 0.002, 0.0002, 0.001, 0);
  Mixed.AddLine(0, 0, 0.001, 0);
  R->fBodyOutlines->AddSingleList(Mixed);
  R->fBodyOutlines->AddSingleList(Box("Flat", 0, 0));
  Link->CreateAutoParts(false);

  const auto Doc = Open("C:\\AutoParts\\ODD.SLDPRT");
  ASSERT_TRUE(Doc);
  EXPECT_EQ(Solids(Doc), std::vector<std::string>{"PcbCompOutlineFeature"});
  EXPECT_EQ(Doc->GetSummaryInfo(0), "Part_K1");
  // The part is made: no row says an extrusion of it failed.
  EXPECT_TRUE(Link->FErrorReportList->IsEmpty()) << Link->FErrorReportList->Text();
}

TEST_F(AutoPartsTest, ABodyThatOnlyCarriesAModelLeavesThePartToItsOutlineWithoutAFailure)
{
  // A body of no height with an embedded model, the model option off: the part is the outline
  // at the component's height.
  auto R = AddRecord("C5", "CAP.SLDPRT", 0.011);
  R->fBodyOutlines->AddSingleList(Box("Can", 0, 0));
  R->fStepModel()->Add("ISO-10303-21;");
  Link->CreateAutoParts(false);

  const auto Doc = Open("C:\\AutoParts\\CAP.SLDPRT");
  ASSERT_TRUE(Doc);
  EXPECT_EQ(Solids(Doc), std::vector<std::string>{"PcbCompOutlineFeature"});
  EXPECT_TRUE(Link->FErrorReportList->IsEmpty()) << Link->FErrorReportList->Text();
}

// With the argument true the record's outline and height are ignored: the file is still made,
// titled and given its comment, but it holds no solid.
TEST_F(AutoPartsTest, DummyPartsAreTitledSavedAndEmpty)
{
  AddRecord("U2", "QFN.SLDPRT", 0.001);
  Link->CreateAutoParts(true);

  const auto Doc = Open("C:\\AutoParts\\QFN.SLDPRT");
  ASSERT_TRUE(Doc);
  EXPECT_TRUE(Solids(Doc).empty());
  EXPECT_EQ(Doc->GetSummaryInfo(0), "Part_U2");
  EXPECT_EQ(Doc->GetSummaryInfo(4),
            "Automatically created by SolidWorks Vantori for Vedidi Designer");
}

TEST_F(AutoPartsTest, ExistingFilesAreReusedOrRebuilt)
{
  const std::string File = "C:\\AutoParts\\OLD.SLDPRT";
  ASSERT_TRUE(ForceDirectories("C:\\AutoParts"));
  {
    // Plain text in place of a part file. With reuse off the run has to delete it and write a real
    // part, which opening the file then proves.
    std::ofstream Out(NativePath(File));
    Out << "earlier";
  }
  AddRecord("U3", "OLD.SLDPRT", 0.001);

  Link->FReUseCreatedParts = false;
  Link->CreateAutoParts(false);
  const auto Doc = Open(File);
  ASSERT_TRUE(Doc);
  EXPECT_EQ(Solids(Doc), std::vector<std::string>{"PcbCompOutlineFeature"});
  EXPECT_TRUE(Link->FErrorReportList->IsEmpty()) << Link->FErrorReportList->Text();

  // Reused, a part that holds a solid is opened once to see so, and not made again.
  Sw()->CloseDoc(ExtractFileName(File));
  // Taken after the rebuild and compared after the reuse run, where an unchanged size and no save
  // call show that the file was left alone.
  const auto Size = GetFileSize(File);
  Link->FReUseCreatedParts = true;
  // Cleared after the test's own opening of the file. The document was also closed above, so the
  // single OpenDoc6 counted below is the run looking into the file.
  Sw()->CallLog.ClearLog();
  Link->CreateAutoParts(false);
  EXPECT_EQ(Sw()->CallLog.Count("IModelDoc2.SaveAs4"), 0);
  EXPECT_EQ(Sw()->CallLog.Count("ISldWorks.OpenDoc6"), 1);
  EXPECT_EQ(GetFileSize(File), Size);
  EXPECT_TRUE(Link->FErrorReportList->IsEmpty()) << Link->FErrorReportList->Text();
}

TEST_F(AutoPartsTest, AFileThatCannotBeReplacedIsReported)
{
  const std::string File = "C:\\AutoParts\\LOCKED.SLDPRT";
  ASSERT_TRUE(ForceDirectories("C:\\AutoParts"));
  {
    std::ofstream Out(NativePath(File));
    Out << "earlier";
  }
  // Read-only stops the deletion and then the save as well, so a single cause gives the four rows
  // below: delete, save error, save problem, creation problem.
  ASSERT_TRUE(FileSetReadOnly(File, true));
  AddRecord("U4", "LOCKED.SLDPRT", 0.001);
  Link->CreateAutoParts(false);
  // Lifted before the checks so that TearDown can delete the scratch folder.
  FileSetReadOnly(File, false);

  // The earlier file stays as it was, and the new part counts as not made.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Failed to delete existing Auto Part " + File,
                          "Sw Save As Error : Generic Save Error: read-only | " + File,
                          "Problem saving auto part " + File, "Problem creating " + File}))
      << Link->FErrorReportList->Text();
  EXPECT_EQ(BoxTexts().size(), 1u);
  // Seven bytes is the length of "earlier", the text written above.
  EXPECT_EQ(GetFileSize(File), 7);
}

TEST_F(AutoPartsTest, APartThatIsNotSavedShowsTheTemplateHint)
{
  AddRecord("U5", "NOSAVE.SLDPRT", 0.001);
  // Makes the first SaveAs4 of the run fail with the generic save code. No earlier file exists
  // here, so nothing may be on disk afterwards.
  Sw()->CallLog.Arm("IModelDoc2.SaveAs4", 1, sfCode, swGenericSaveError);
  Link->CreateAutoParts(false);

  const std::string File = "C:\\AutoParts\\NOSAVE.SLDPRT";
  EXPECT_TRUE(HasError("Problem creating " + File));
  EXPECT_TRUE(HasError("Problem saving auto part " + File));
  EXPECT_FALSE(FileExists(File));
  // The message is compared character by character, including the line break in the order line
  // feed, then carriage return.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "Problem creating " + File + "\n\r" +
                            "Check that Default Templates are assigned in SolidWorks menu: "
                            "Tools>Options (See Readme file)"});
}

// A new document can fail by coming back empty or by throwing, and each way has its own row. The
// fault is armed for the first call only, so U6 fails and U7 must still get its part.
TEST_F(AutoPartsTest, NewPartFailuresAreReportedAndTheNextRecordGoesOn)
{
  struct TCase
  {
    TSimSwFaultKind Kind;
    std::string Line;
  };
  const TCase Cases[] = {
      {sfEmpty, "Failed to create Autopart for FP_U6"},
      {sfException, "Failed to create Auto Part : C:\\AutoParts\\FAIL.SLDPRT"},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Line);
    // Both lists start empty for each case; otherwise the records and the row of the first case
    // would be counted in the second.
    Link->FPartPlacementList->Clear();
    Link->FErrorReportList->Clear();
    AddRecord("U6", "FAIL.SLDPRT", 0.001);
    AddRecord("U7", "NEXT.SLDPRT", 0.001);
    Sw()->CallLog.Arm("ISldWorks.INewDocument2", 1, Case.Kind);
    Link->CreateAutoParts(false);
    Sw()->CallLog.Disarm();
    EXPECT_EQ(Errors(), std::vector<std::string>{Case.Line});
    EXPECT_FALSE(FileExists("C:\\AutoParts\\FAIL.SLDPRT"));
    EXPECT_TRUE(FileExists("C:\\AutoParts\\NEXT.SLDPRT"));
    // Removed so that the second case cannot pass its file check with the part left by the first.
    DeleteFile("C:\\AutoParts\\NEXT.SLDPRT");
  }
}

// The stop is requested before the run even starts, yet the first part is made: the request is
// looked at after a record is finished, so no part is left half built.
TEST_F(AutoPartsTest, AStopEndsTheLoopAfterTheCurrentRecord)
{
  AddRecord("U8", "FIRST.SLDPRT", 0.001);
  AddRecord("U9", "SECOND.SLDPRT", 0.001);
  Link->FAllowStop = true;
  Link->FStopRequest = true;
  Link->CreateAutoParts(false);
  EXPECT_TRUE(FileExists("C:\\AutoParts\\FIRST.SLDPRT"));
  EXPECT_FALSE(FileExists("C:\\AutoParts\\SECOND.SLDPRT"));
}

TEST_F(AutoPartsTest, AnEmbeddedStepModelIsThePartAndOneTurnedGetsAnEcadCoordinateSystem)
{
  // Kept to the end of the test, so the conversion of the model texts runs with APPDATA inside the
  // scratch folder.
  const auto AppData = UseAppData();
  Link->fCreatePartsFromEmbeddedStepModels = true;
  const std::string Cylinder = CylinderStepText(*Sw(), Folder + "/cylinder.step");
  auto Plain = AddRecord("C5", "PLAIN.SLDPRT", 0.001);
  Plain->fStepModel()->SetText(Cylinder);
  // Turned a quarter about X and raised 0.5 mm: the block goes to (0, -0.5 mm) of the XY plane.
  auto Turned = AddRecord("C6", "TURNED.SLDPRT", 0.001);
  Turned->fStepModel()->SetText(Cylinder);
  Turned->EditExtra().FXRot = 90;
  Turned->EditExtra().FZOffset = 0.0005;
  Link->CreateAutoParts(false);

  EXPECT_TRUE(Link->FErrorReportList->IsEmpty()) << Link->FErrorReportList->Text();
  const std::string PlainFile = "C:\\AutoParts\\PLAIN.SLDPRT";
  const std::string TurnedFile = "C:\\AutoParts\\TURNED.SLDPRT";
  EXPECT_TRUE(InOrder(Link->FStatusReportList->Text(),
                      {"Part created from Step Model : " + PlainFile,
                       "Step model origin and orientation matches footprint : " + PlainFile,
                       "Part created from Step Model : " + TurnedFile,
                       "Co-ord System added to : " + TurnedFile}));
  // The flag on the record tells the two outcomes apart: it is set only for the model that needed
  // a coordinate system.
  EXPECT_FALSE(Plain->fHasCoordSys);
  EXPECT_TRUE(Turned->fHasCoordSys);
  EXPECT_EQ(OpenCopies(PlainFile) + OpenCopies(TurnedFile), 0);

  // Each part holds the model's one body; the plain one nothing else.
  const auto PlainDoc = Open(PlainFile);
  ASSERT_TRUE(PlainDoc);
  EXPECT_EQ(BodyVolumes(PlainDoc).size(), 1u);
  EXPECT_NEAR(BodyVolumes(PlainDoc)[0], cCylinderVolume, cCylinderVolume * 1e-6);
  EXPECT_FALSE(FindCoordinateSystem(PlainDoc, "Ecad"));
  EXPECT_TRUE(Solids(PlainDoc).empty());

  const auto TurnedDoc = Open(TurnedFile);
  ASSERT_TRUE(TurnedDoc);
  EXPECT_EQ(Solids(TurnedDoc), std::vector<std::string>{"CoRef"});
  // The block measures 1 x 1 x 0.5 mm from its corner at (0, -0.5, 0) mm, hence y from -0.5 to
  // +0.5 mm and z from 0 to 0.5 mm.
  ExpectBox(FindFeatureByName(TurnedDoc, "CoRef"), {0, -0.0005, 0, 0.001, 0.0005, 0.0005});
  const auto Ecad = FindCoordinateSystem(TurnedDoc, "Ecad");
  ASSERT_TRUE(Ecad);
  // Entries 9 to 11 of the transform array are the translation, here the block's corner.
  const TSwDoubles Frame = GetCoordinateSystemData(Ecad)->Transform()->ArrayData();
  EXPECT_NEAR(Frame[9], 0, cTol);
  EXPECT_NEAR(Frame[10], -0.0005, cTol);
  EXPECT_NEAR(Frame[11], 0, cTol);
  // Two parts but one outside process: the model without turn or offset needs no coordinate
  // system. The arguments carry the same corner as the frame, in metres, with the turn in degrees.
  const auto Processes = Sim.Log().OfKind("process");
  ASSERT_EQ(Processes.size(), 1u);
  EXPECT_EQ(Processes[0].Line(),
            "process\tQuarnel:CreatePCBLibrary\tCoordSysName=Ecad|Px=0|Py=-0.0005|Pz=0|Rx=90|Ry=0|"
            "Rz=0");
}

TEST_F(AutoPartsTest, TheBlockOfAStepModelGoesWhereItsFirstTurnOrItsOffsetsSay)
{
  // The three places, first match: a turn about X, a turn about Y, else the offsets.
  struct TCase
  {
    const char* Name;
    double XRot, YRot, ZRot, XOff, YOff, ZOff;
    // Expected corner of the block in its plane and the height of that plane, in metres. The turns
    // above are in degrees.
    double X, Y, PlaneOffset;
  };
  // With offsets (1, 2, 3) mm, a turn about X gives corner (-1, -3) on a plane at 2, a turn about
  // Y gives (-3, -2) at 1, and otherwise it is (-1, -2) at 3. The first two cases carry a second
  // turn, 30 about Y and 45 about Z, to show that X wins over Y and Y over Z. The last shows that
  // an offset alone is enough for a coordinate system.
  const TCase Cases[] = {
      {"about X", 90, 30, 0, 0.001, 0.002, 0.003, -0.001, -0.003, 0.002},
      {"about Y", 0, 90, 45, 0.001, 0.002, 0.003, -0.003, -0.002, 0.001},
      {"about Z", 0, 0, 90, 0.001, 0.002, 0.003, -0.001, -0.002, 0.003},
      {"offset only", 0, 0, 0, 0.001, 0, 0, -0.001, 0, 0},
  };
  const auto AppData = UseAppData();
  const std::string Cylinder = CylinderStepText(*Sw(), Folder + "/cylinder.step");
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    // Leaves one record per case. The case name is part of the file name, so each case gets a file
    // of its own.
    Link->FPartPlacementList->Clear();
    auto R = AddRecord("P1", std::string("PLACE_") + C.Name + ".SLDPRT", 0.001);
    R->fStepModel()->SetText(Cylinder);
    R->EditExtra().FXRot = C.XRot;
    R->EditExtra().FYRot = C.YRot;
    R->EditExtra().FZRot = C.ZRot;
    R->EditExtra().FXOffset = C.XOff;
    R->EditExtra().FYOffset = C.YOff;
    R->EditExtra().FZOffset = C.ZOff;
    Link->fCreatePartsFromEmbeddedStepModels = true;
    Link->CreateAutoParts(false);
    const auto Doc = Open(R->FActualPart);
    ASSERT_TRUE(Doc);
    const auto Ecad = FindCoordinateSystem(Doc, "Ecad");
    ASSERT_TRUE(Ecad) << Link->FErrorReportList->Text();
    const TSwDoubles Frame = GetCoordinateSystemData(Ecad)->Transform()->ArrayData();
    EXPECT_NEAR(Frame[9], C.X, cTol);
    EXPECT_NEAR(Frame[10], C.Y, cTol);
    EXPECT_NEAR(Frame[11], C.PlaneOffset, cTol);
    ExpectBox(FindFeatureByName(Doc, "CoRef"),
              {C.X, C.Y, C.PlaneOffset, C.X + 0.001, C.Y + 0.001, C.PlaneOffset + 0.0005});
    Sw()->CloseDoc(Doc->GetTitle());
  }
}

TEST_F(AutoPartsTest, ABrokenStepModelFallsBackToTheOutlinePartAndIsTriedAgainByTheNextRun)
{
  const auto AppData = UseAppData();
  Link->fCreatePartsFromEmbeddedStepModels = true;
  auto R = AddRecord("Q5", "BROKEN.SLDPRT", 0.001);
  // The slash cannot stand in a file name; the check below expects it as an underscore, "SO
  // 8_W.step".
  R->FPackageName = "SO 8/W";
  R->fStepModel()->SetText("ISO-10303-21;\nHEADER;\nbroken\n");
  Link->CreateAutoParts(false);

  const std::string File = "C:\\AutoParts\\BROKEN.SLDPRT";
  // The text went to a plain file name in a folder of the conversion's own, removed with it: the
  // application-data folder holds nothing of it.
  const std::vector<std::string> Rows = Errors();
  // Must hold before the rows are indexed, and the size check further down keeps the length passed
  // to substr from wrapping below zero.
  ASSERT_EQ(Rows.size(), 3u);
  const std::string Opened = "Step file open error: Generic Error; Filename ";
  const std::string Why = ": not a readable STEP file";
  ASSERT_EQ(Rows[0].rfind(Opened, 0), 0u) << Rows[0];
  ASSERT_GT(Rows[0].size(), Opened.size() + Why.size());
  EXPECT_EQ(Rows[0].substr(Rows[0].size() - Why.size()), Why);
  // The step file has a name unknown to the test, so its path is cut out of the first row, between
  // the fixed opening and the fixed reason.
  const std::string StepFile =
      Rows[0].substr(Opened.size(), Rows[0].size() - Opened.size() - Why.size());
  EXPECT_EQ(ExtractFileName(StepFile), "SO 8_W.step");
  EXPECT_NE(ExtractFilePath(StepFile), GetAppDataFolder());
  EXPECT_FALSE(FileExists(StepFile));
  EXPECT_FALSE(DirectoryExists(ExtractFilePath(StepFile)));
  EXPECT_FALSE(FileExists(GetAppDataFolder() + "SO 8_W.step"));
  // The component keeps a part: the one a component without a model gets.
  EXPECT_EQ(std::vector<std::string>(Rows.begin() + 1, Rows.end()),
            (std::vector<std::string>{"Failed to create part from step model conversion : " + File,
                                      "Step model not used for : Q5"}));
  EXPECT_TRUE(FileExists(File));

  // The same record and file with a readable model. The outline part of the first run does not
  // block the retry, and an empty list shows that the model was accepted, since a failed
  // conversion would add the rows seen above.
  R->fStepModel()->SetText(CylinderStepText(*Sw(), Folder + "/cylinder.step"));
  Link->FErrorReportList->Clear();
  Link->CreateAutoParts(false);
  EXPECT_TRUE(Link->FErrorReportList->IsEmpty()) << Link->FErrorReportList->Text();
  EXPECT_TRUE(FileExists(File));
}

// SetUp leaves the option off. The model text is present on the record, but no import call is made
// and the outline gives the part.
TEST_F(AutoPartsTest, WithTheOptionOffAStepModelIsNotUsed)
{
  auto R = AddRecord("M1", "M1.SLDPRT", 0.001);
  R->fStepModel()->Add("ISO-10303-21;");
  Link->CreateAutoParts(false);
  EXPECT_TRUE(Link->FErrorReportList->IsEmpty()) << Link->FErrorReportList->Text();
  EXPECT_EQ(Sw()->CallLog.Count("ISldWorks.LoadFile4"), 0);
  const auto Doc = Open("C:\\AutoParts\\M1.SLDPRT");
  ASSERT_TRUE(Doc);
  EXPECT_EQ(Solids(Doc), std::vector<std::string>{"PcbCompOutlineFeature"});
}

TEST_F(AutoPartsTest, ACopyLeftOpenByAnEarlierRunIsReplaced)
{
  // The first run leaves the part of height 0 open and empty; the second builds it whole.
  auto R = AddRecord("Q2", "AGAIN.SLDPRT", 0);
  Link->CreateAutoParts(false);
  const std::string File = "C:\\AutoParts\\AGAIN.SLDPRT";
  // Precondition of the second run: a document of the same name is still open. It has to be gone
  // before the new part can be saved and closed under that name.
  ASSERT_EQ(OpenCopies(File), 1);

  R->FHeight = 0.001;
  Link->FErrorReportList->Clear();
  Link->CreateAutoParts(false);
  EXPECT_TRUE(Link->FErrorReportList->IsEmpty()) << Link->FErrorReportList->Text();
  EXPECT_EQ(OpenCopies(File), 0);
  const auto Doc = Open(File);
  ASSERT_TRUE(Doc);
  EXPECT_EQ(Solids(Doc), std::vector<std::string>{"PcbCompOutlineFeature"});
}

// Covers the three answers in turn: no document open, a new assembly active, and a part active
// over the assembly that is still open.
TEST_F(AutoPartsTest, ActiveDocumentKindIsRead)
{
  EXPECT_FALSE(Link->ActiveDocisAssembly());
  Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(swDefaultTemplateAssembly), 0, 0, 0);
  EXPECT_TRUE(Link->ActiveDocisAssembly());
  Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 0, 0);
  EXPECT_FALSE(Link->ActiveDocisAssembly());
}

} // namespace

TEST_F(AutoPartsTest, TopOrientationStandsTheOutlineOnTheTopPlane)
{
  Link->FOrientationIsFront = false;
  AddRecord("U10", "TOP.SLDPRT", 0.0015);
  Link->CreateAutoParts(false);

  // The board lies in x and -z; the height runs along y.
  const auto Doc = Open("C:\\AutoParts\\TOP.SLDPRT");
  ASSERT_TRUE(Doc);
  // Outline y from 0 to 2 mm turns into z from -2 to 0, while offset 0.5 mm and height 1.5 mm give
  // y from 0.5 to 2 mm.
  ExpectBox(FindFeatureByName(Doc, "PcbCompOutlineFeature"), {0, 0.0005, -0.002, 0.004, 0.002, 0});
  const auto& Log = Sw()->CallLog.Log();
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "IModelDoc2.ShowNamedView2 *Top 5"), 1);
  EXPECT_TRUE(Link->FErrorReportList->IsEmpty()) << Link->FErrorReportList->Text();
}

// Runs one record per case with a single modelling step failing, and checks three things: the one
// row reported, the solids that remain in the saved part, and that no sketch is left open.
TEST_F(AutoPartsTest, ModellingFailuresAreReported)
{
  struct TCase
  {
    std::string Name;
    std::string Call; // armed to give nothing on its first use
    // Applied to the record after AddRecord and before the run; null leaves the plain outline
    // record.
    std::function<void(TPartPlacementObject&)> Shape;
    std::string Line;
    // Solids expected in the part despite the failure; empty when no solid could be made.
    std::vector<std::string> Solids;
  };
  const std::string Words = "Part_F1 | F1 : PKG_F1";
  // The outline cases have nothing to fall back on and end empty. A failed circle, cylinder
  // extrusion or sphere plane falls back to the outline, whose own extrusion works because the
  // fault hits only the first call. A failed cylinder plane is reported too, yet the pin itself is
  // still made. The sphere's row gives the plane name without the sphere prefix.
  const TCase Cases[] = {
      {"outline extrusion",
       "IFeatureManager.FeatureExtrusion2",
       nullptr,
       "Extrude failed in Auto Part : " + Words,
       {}},
      {"open outline",
       "",
       [](TPartPlacementObject& R) { R.FOutlineList()->Delete(R.FOutlineList()->Count() - 1); },
       "Could not create Extrude in Auto Part : C:\\AutoParts\\F.SLDPRT | The sketch contains "
       "an open contour",
       {}},
      {"cylinder circle",
       "ISketchManager.CreateCircle",
       [](TPartPlacementObject& R)
       { R.fBodyOutlines->AddSingleList(Cylinder("Pin", 0.001, 0.001, 0.0003, 0.002, 0)); },
       "Failed to place circle defining cylinder : " + Words,
       {"PcbCompOutlineFeature"}},
      {"cylinder extrusion",
       "IFeatureManager.FeatureExtrusion2",
       [](TPartPlacementObject& R)
       { R.fBodyOutlines->AddSingleList(Cylinder("Pin", 0.001, 0.001, 0.0003, 0.002, 0)); },
       "Cylinder Extrude failed in Auto Part : " + Words,
       {"PcbCompOutlineFeature"}},
      {"cylinder plane",
       "IModelDoc2.CreatePlaneAtOffset3",
       [](TPartPlacementObject& R)
       { R.fBodyOutlines->AddSingleList(Cylinder("Pin", 0.001, 0.001, 0.0003, 0.002, 0.0025)); },
       "Failed to create offset plane for body in: FP_F1 | Plane name : "
       "CylinderPlaneAtOffset_0.00250",
       {"Pin"}},
      {"sphere plane",
       "IModelDoc2.CreatePlaneAtOffset3",
       [](TPartPlacementObject& R)
       { R.fBodyOutlines->AddSingleList(Sphere("Ball", 0.001, 0.001, 0.0003, 0.001)); },
       "Failed to create offset plane for body in: FP_F1 | Plane name : PlaneAtOffset_0.00100",
       {"PcbCompOutlineFeature"}},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    Link->FPartPlacementList->Clear();
    Link->FErrorReportList->Clear();
    auto R = AddRecord("F1", "F.SLDPRT", 0.001);
    if (Case.Shape)
      Case.Shape(*R);
    // An empty name means no fault is armed: the open outline fails by its own geometry.
    if (!Case.Call.empty())
      Sw()->CallLog.Arm(Case.Call, 1, sfEmpty);
    Link->CreateAutoParts(false);
    // Disarmed before the checks, so a fault that was not used up cannot hit the opening below or
    // the next case.
    Sw()->CallLog.Disarm();
    EXPECT_EQ(Errors(), std::vector<std::string>{Case.Line});
    const auto Part = Open("C:\\AutoParts\\F.SLDPRT");
    ASSERT_TRUE(Part);
    EXPECT_EQ(Solids(Part), Case.Solids);
    EXPECT_FALSE(Part->GetActiveSketch2());
    // All cases share this file name, so the copy opened for the checks is closed before the next
    // run builds the part again.
    Sw()->CloseDoc("F.SLDPRT");
  }
}

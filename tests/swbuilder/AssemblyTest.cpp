// Tests of the product assembly: the placement transform, the board part and the components placed
// in bulk or one by one from a hand-made placement list, their names and tags, the options not in
// this build, a stop during placement, and the part of the selected component.
#include "platform/cad/sim/SimSwModel.h"
#include "platform/host/Application.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwCoordinateSystems.h"
#include "swlayer/SwFeatureLookup.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/swbuilder/LinkFixture.h"

#include <cmath>
#include <sstream>

namespace
{

// Drives the link's assembly code against the simulated CAD program and compares the resulting
// names, tags and transforms with the placement records that went in. A typical test writes
// registry settings, makes the link, calls Connect, saves empty parts with MakePart, lists them
// with AddRecord and lets Build create the assembly. Connect must come before AddRecord because it
// empties the placement list. The tests that loop over settings end the session and drop the
// running program before the next pass, which reuses the same file names.
class AssemblyTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    Folder = CreateUniqueTempDir("vantori-assembly-");
    // Maps drive C onto the scratch folder, so C:\Parts\RES.sldprt lands in the Parts folder made
    // below.
    SetDriveRoot("C", Folder);
    ForceDirectories(Folder + "/Parts");
  }
  void TearDown() override
  {
    // The link goes first, while the drive mapping, the folder and the base fixture's state are
    // still there.
    Link.reset();
    SetDriveRoot("C", "");
    DeleteTree(Folder);
    TLinkTest::TearDown();
  }

  /// Connects the link and sets the board it places on: 1.6 mm, copper 0.035 mm.
  void Connect()
  {
    ASSERT_TRUE(Link->InitialiseSettings(true)) << Link->FErrorReportList->Text();
    // In metres; the transform test's expected bottom-side Z contains this 0.0016.
    Link->FBoardThickness = 0.0016;
    Link->FCopperThickness = 0.000035;
    // Leaves only the records a test adds itself, so the expected component lists can be exact.
    Link->FPartPlacementList->FreeObjectsInList();
  }
  /// An empty part saved as C:\Parts\<aName>.sldprt and closed; its file name.
  std::string MakePart(const std::string& aName)
  {
    const std::string File = "C:\\Parts\\" + aName + ".sldprt";
    const auto Doc =
        Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100, 100);
    int Errors = 0, Warnings = 0;
    EXPECT_TRUE(Doc->SaveAs4(File, 0, 1, Errors, Warnings)) << Errors;
    // Closed again so that placement starts from the file on disk and not from a document left
    // open here.
    Sw()->CloseDoc(Doc->GetTitle());
    return File;
  }
  /// A PCB placement record (metres) appended to the link's list.
  TPartPlacementObjectPtr AddRecord(const std::string& aDes, const std::string& aFootprint,
                                    const std::string& aFile, double aX = 0.01, double aY = 0.02,
                                    double aRotation = 0, bool aTop = true)
  {
    // The "-val" text comes back as the component's SwPackageName tag, and the "UID" text set
    // below as its SwComponentType.
    auto R = TIdfPartPlacementObject::Create<TPartPlacementObject>(aDes, aFootprint, aDes + "-val",
                                                                   aX, aY, aRotation, aTop);
    R->fFootprint = aFootprint;
    R->FActualPart = aFile;
    R->FAttributeName = aDes + "_" + aFootprint;
    R->fUniqueId = "UID" + aDes;
    Link->FPartPlacementList->Add(R);
    return R;
  }
  std::string AssemblyFile() const { return "C:\\Designs\\Main.sldasm"; }
  /// The assembly built from the link's list on a board part of its own.
  std::shared_ptr<IModelDoc2> Build()
  {
    const std::string Board = MakePart("Board");
    ForceDirectories(Folder + "/Designs");
    // The board handed to CreateAssembly is a single part file, not an assembly.
    Link->FBoardOutlineAsAssembly = false;
    Link->CreateAssembly(AssemblyFile(), Board);
    std::shared_ptr<IModelDoc2> Assembly;
    // Fetches the document by its title, so the result stays null when no such assembly is open;
    // callers assert on it before use.
    Link->ActivateSwDoc(ExtractFileName(AssemblyFile()), Assembly);
    return Assembly;
  }
  std::vector<std::string> Names(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    std::vector<std::string> Result;
    for (const auto& C : Components(aDoc))
      Result.push_back(C->Name2());
    return Result;
  }
  /// Every component of the assembly with its file, configuration, fixing, rounded transform and
  /// tag values, one line each.
  std::string Describe(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    return DescribeAssemblyComponents(Link->FAttDef, aDoc);
  }
  std::vector<std::string> Lines(const TStringList& aList) const
  {
    return std::vector<std::string>(aList.begin(), aList.end());
  }
  size_t Count(const TStringList& aList, const std::string& aLine) const
  {
    size_t N = 0;
    for (const auto& L : aList)
      N += L == aLine;
    // Each comparison adds 0 or 1, so a line reported twice gives 2 and fails a check for exactly
    // one.
    return N;
  }

  std::string Folder;
};

// Runs CalcComponentTransform and decodes its result again for both orientations, both board sides
// and several rotations, so an error in one direction shows as a changed place, side or angle.
TEST_F(AssemblyTest, TransformsDecodeBackToTheirPcbPlace)
{
  Connect();
  for (const bool Front : {true, false})
    for (const bool Top : {true, false})
      for (const double Rotation : {0.0, 45.0, 90.0, 180.0, 270.0, 359.0})
      {
        SCOPED_TRACE(std::string(Front ? "front " : "classic ") + (Top ? "top " : "bottom ") +
                     std::to_string(Rotation));
        Link->FOrientationIsFront = Front;
        TSwDoubles T;
        Link->CalcComponentTransform(Top, T, 0.03, -0.012, 0.000035, Rotation);
        ASSERT_EQ(T.size(), 16u);
        const TSwComponentPlace Place = DecodeComponentTransform(T, Front);
        EXPECT_NEAR(Place.X, 0.03, 1e-12);
        EXPECT_NEAR(Place.Y, -0.012, 1e-12);
        EXPECT_EQ(Place.Top, Top);
        // A bottom part decodes to the mirrored angle: a rotation of 45 reads as 315, and 360 -
        // 315 gives 45 again. An angle of 0 gives 360, which the next step folds back to 0.
        double Decoded = Top ? Place.Angle : 360 - Place.Angle;
        if (Decoded == 360)
          Decoded = 0;
        EXPECT_NEAR(Decoded, Rotation, 0.01);
        // A top part sits at the height passed in, 0.000035; a bottom part lies below by the board
        // as well, at -0.001635.
        EXPECT_NEAR(Place.Z, Top ? 0.000035 : -(0.000035 + 0.0016), 1e-12);
        // A rotation keeps lengths: the matrix rows are unit vectors.
        for (int Row = 0; Row < 3; ++Row)
          EXPECT_NEAR(T[3 * Row] * T[3 * Row] + T[3 * Row + 1] * T[3 * Row + 1] +
                          T[3 * Row + 2] * T[3 * Row + 2],
                      1, 1e-12);
      }
}

// Builds the same five records in bulk and one by one, checks each assembly against the records,
// then requires both descriptions to be equal.
TEST_F(AssemblyTest, BoardThenComponentsInDesignatorOrderNamedAndTaggedBothWays)
{
  std::string Described[2];
  for (const bool Bulk : {true, false})
  {
    SCOPED_TRACE(Bulk ? "bulk" : "one by one");
    GlobalReg->SetBooleanInRegistry("UseBulkPlacement", Bulk);
    GlobalReg->SetBooleanInRegistry("FixParts", true);
    // Made anew after the registry is written, so no setting of the previous pass is carried over.
    Link = MakeLink();
    Connect();
    const std::string Res = MakePart("RES"), Cap = MakePart("CAP"), Ic = MakePart("IC");
    AddRecord("R10", "0805", Res, 0.01, 0.02, 90);
    AddRecord("C2", "0603", Cap, 0.015, 0.005, 0, false);
    AddRecord("R2", "0805", Res, 0.02, 0.02, 180);
    AddRecord("U1", "SOIC8", Ic, 0.03, 0.01, 45, false);
    AddRecord("R1", "0805", Res, 0.005, 0.025, 270);
    const auto Assembly = Build();
    ASSERT_TRUE(Assembly) << Link->FErrorReportList->Text();
    // The records were added out of order. Numbers in designators count as numbers: R2 comes
    // before R10, where a plain text sort would put R10 first.
    EXPECT_EQ(Names(Assembly),
              (std::vector<std::string>{"PCB-1", "C2-1", "R1-1", "R2-1", "R10-1", "U1-1"}));
    const auto Parts = Components(Assembly);
    EXPECT_TRUE(Parts[0]->IsFixed());
    EXPECT_EQ(Parts[0]->ReferencedConfiguration(), "Default");
    EXPECT_EQ(Tag(Parts[0], "SwDesignator"), "PCB");
    EXPECT_EQ(Tag(Parts[0], "SwElementName"), "BoardOutlinePart");
    EXPECT_TRUE(FindEntityAttribute(Link->FAttDef, Parts[0]));
    EXPECT_EQ(FindEntityAttribute(Link->FAttDef, Parts[0])->GetName(),
              "SwBoardOutlinePartAttribute");
    // Starts at 1 because the board is component 0 and has no placement record.
    for (size_t i = 1; i < Parts.size(); ++i)
    {
      const auto& C = Parts[i];
      const std::string Des = Tag(C, "SwDesignator");
      // R1, R2 and R10 share one part file, yet each ends in "-1" because its name comes from its
      // own designator.
      EXPECT_EQ(C->Name2(), Des + "-1");
      EXPECT_EQ(Tag(C, "SwElementName"), "PcbPart");
      EXPECT_EQ(Tag(C, "SwPackageName"), Des + "-val");
      EXPECT_EQ(Tag(C, "SwComponentType"), "UID" + Des);
      EXPECT_TRUE(C->IsFixed());
      // Found by designator, so the check does not depend on the order of the list.
      const auto& R =
          Link->FPartPlacementList->GetPartRecord(Link->FPartPlacementList->GetIndexOfDes(Des));
      EXPECT_EQ(Tag(C, "SwFootprint"), R->fFootprint);
      const SwProbe::TPlacement P = SwProbe::Placement(C, true);
      EXPECT_NEAR(P.X, R->FX, 1e-12);
      EXPECT_NEAR(P.Y, R->FY, 1e-12);
      EXPECT_EQ(P.Top, R->FTop);
    }
    // Saved with its summary; it loads back.
    EXPECT_EQ(Assembly->GetSummaryInfo(0), "PCB Assembly");
    EXPECT_EQ(Assembly->GetSummaryInfo(1), "Tessarynth");
    EXPECT_EQ(Assembly->GetSummaryInfo(4),
              "Automatically created by SolidWorks Vantori for Vedidi Designer");
    // A clear save flag shows that nothing, the summary included, was changed after the last save.
    EXPECT_FALSE(Assembly->GetSaveFlag());
    EXPECT_EQ(Count(*Link->FStatusReportList, "Parts sorted by Designator"), 1u);
    EXPECT_TRUE(Link->FErrorReportList->IsEmpty()) << Link->FErrorReportList->Text();
    // Slot 0 holds the bulk result, slot 1 the one-by-one result.
    Described[Bulk ? 0 : 1] = Describe(Assembly);
    // The next pass saves its parts and assembly under the same names, so it needs a new program
    // in which they are not open.
    Link->EndSwSession();
    Server->Running->ExitApp();
    Server->Running.reset();
  }
  EXPECT_EQ(Described[0], Described[1]);
}

// Places one part under each display index, in both placement modes: 0 names it by designator, 1
// by footprint, 2 by part file.
TEST_F(AssemblyTest, FeatureTreeNamesByDesignatorFootprintOrPartFile)
{
  struct TCase
  {
    int Index;
    const char* Expected;
  };
  for (const TCase Case : {TCase{0, "U7-1"}, TCase{1, "SO_8_W-1"}, TCase{2, "SOPART-1"}})
    for (const bool Bulk : {true, false})
    {
      SCOPED_TRACE(std::to_string(Case.Index) + (Bulk ? " bulk" : " one by one"));
      GlobalReg->SetIntegerInRegistry("FeatureTreeDisplayIndex", Case.Index);
      GlobalReg->SetBooleanInRegistry("UseBulkPlacement", Bulk);
      Link = MakeLink();
      Connect();
      // The footprint's blank and slash cannot stay in the component name: "SO 8/W" is expected as
      // "SO_8_W".
      AddRecord("U7", "SO 8/W", MakePart("SOPART"));
      const auto Assembly = Build();
      ASSERT_TRUE(Assembly);
      EXPECT_EQ(Names(Assembly), (std::vector<std::string>{"PCB-1", Case.Expected}));
      Link->EndSwSession();
      Server->Running->ExitApp();
      Server->Running.reset();
    }
}

// Places two records that share a file and one whose file is absent, and reads the call log to see
// how often the shared file was opened.
TEST_F(AssemblyTest, OneByOneOpensASharedPartOnceAndReportsAMissingFile)
{
  GlobalReg->SetBooleanInRegistry("UseBulkPlacement", false);
  Link = MakeLink();
  Connect();
  const std::string Shared = MakePart("R0805");
  AddRecord("R1", "0805", Shared);
  AddRecord("R2", "0805", Shared);
  AddRecord("R3", "0805", "C:\\Parts\\Missing.sldprt");
  // Drops the calls made while preparing the part, so the count below covers the build alone.
  Sw()->CallLog.ClearLog();
  const auto Assembly = Build();
  ASSERT_TRUE(Assembly);
  EXPECT_EQ(Names(Assembly), (std::vector<std::string>{"PCB-1", "R1-1", "R2-1"}));
  // Counts the log entries that begin with the open call and mention R0805; two components from
  // that file must still give one.
  size_t SharedOpens = 0;
  for (const auto& Entry : Sw()->CallLog.Log())
    SharedOpens +=
        Entry.find("ISldWorks.OpenDoc6") == 0 && Entry.find("R0805") != std::string::npos;
  EXPECT_EQ(SharedOpens, 1u);
  EXPECT_EQ(Count(*Link->FErrorReportList,
                  "Failed to place Part C:\\Parts\\Missing.sldprt : file does not exist"),
            1u);
  // Part windows are shown again.
  EXPECT_TRUE(Sw()->IsDocumentVisible(swDocPART));
}

// A gap in the middle of the list shifts the later components against their records, which is
// where pairing by position would go wrong.
TEST_F(AssemblyTest, BulkPlacesAroundAMissingPartAndTagsTheOthersWithTheirType)
{
  Connect();
  const std::string Res = MakePart("R0805");
  AddRecord("R1", "0805", Res);
  AddRecord("R2", "0805", "C:\\Parts\\Missing.sldprt");
  AddRecord("R3", "0805", Res);
  const auto Assembly = Build();
  ASSERT_TRUE(Assembly);
  EXPECT_EQ(Names(Assembly), (std::vector<std::string>{"PCB-1", "R1-1", "R3-1"}));
  // The whole list is compared, so any further error line fails the test too.
  EXPECT_EQ(Lines(*Link->FErrorReportList),
            (std::vector<std::string>{"Failed to place R2 [Missing.sldprt]"}));
  const auto Parts = Components(Assembly);
  EXPECT_EQ(Tag(Parts[1], "SwComponentType"), "UIDR1");
  // Component 2 is R3, but the second record is R2; tagging by position would give UIDR2 here.
  EXPECT_EQ(Tag(Parts[2], "SwComponentType"), "UIDR3");
  // The assembly list holds every record, the middle one without a component.
  ASSERT_EQ(Link->fSwPartPlacementList->Count(), 3);
  EXPECT_FALSE(Link->fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(1)->fSwComp);
  EXPECT_TRUE(Sw()->IsDocumentVisible(swDocASSEMBLY));
}

TEST_F(AssemblyTest, AssemblyOptionsHideOriginsAndPlanesAndWarnWhenRenamesStayOff)
{
  Connect();
  // Switched on first, so that finding it off below proves the call changed it.
  Sw()->SetUserPreferenceToggle(swExtRefUpdateCompNames, true);
  auto Assembly = Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(swDefaultTemplateAssembly),
                                      0, 100, 100);
  Link->SetAssemblySwOptions(Assembly);
  EXPECT_FALSE(Sw()->GetUserPreferenceToggle(swExtRefUpdateCompNames));
  EXPECT_FALSE(Assembly->GetUserPreferenceToggle(swDisplayOrigins));
  EXPECT_FALSE(Assembly->GetUserPreferenceToggle(swDisplayPlanes));
  EXPECT_TRUE(
      Link->FStatusReportList->IndexOf("Warning - System Options>External References>Update "
                                       "Component Names when Documents are Replaced is "
                                       "checked - Parts will not be renamed in the "
                                       "Feature Manager") < 0);
  // The program keeps the renaming on: with names by designator the run says they stay.
  Sw()->SetUserPreferenceToggle(swExtRefUpdateCompNames, true);
  // Armed after the test's own toggle call, so the failure meets the one made inside
  // SetAssemblySwOptions.
  Sw()->CallLog.Arm("ISldWorks.SetUserPreferenceToggle", 1, sfEmpty);
  Link->SetAssemblySwOptions(Assembly);
  // The status list is not cleared in between; since the warning was absent above, it must come
  // from the second call.
  EXPECT_TRUE(
      Link->FStatusReportList->IndexOf("Warning - System Options>External References>Update "
                                       "Component Names when Documents are Replaced is "
                                       "checked - Parts will not be renamed in the "
                                       "Feature Manager") >= 0);
}

TEST_F(AssemblyTest, PcbOnlyConfigurationIsRecreatedWithTheBoardAtDefault)
{
  GlobalReg->SetBooleanInRegistry("DoAssemblyConfigs", true);
  Link = MakeLink();
  Connect();
  AddRecord("R1", "0805", MakePart("R0805"));
  const auto Assembly = Build();
  ASSERT_TRUE(Assembly);
  Link->CreateAssemblyConfigurations(Assembly);
  // Compares the complete list, so a duplicate or leftover configuration fails as well.
  EXPECT_EQ(Assembly->GetConfigurationNames(), (TSwStrings{"Default", "PcbOnly"}));
  // Making the extra configuration must not leave it active.
  EXPECT_EQ(Assembly->GetActiveConfiguration()->GetName(), "Default");
  const auto PcbOnly = Assembly->GetConfigurationByName("PcbOnly");
  EXPECT_EQ(PcbOnly->Comment(), "PCB Only");
  EXPECT_EQ(PcbOnly->AlternateName(), "View of Pcb Without Components");
  EXPECT_EQ(Components(Assembly)[0]->ReferencedConfiguration(), "Default");
}

// Aligns two components by their "Ecad" systems after their list has been reordered, and checks
// that each ends at its own record's position.
TEST_F(AssemblyTest, EcadCoordinateSystemsPairWithTheRecordOfTheSameDesignator)
{
  Connect();
  // A part with an "Ecad" coordinate system at the part's origin.
  const std::string File = "C:\\Parts\\Ecad.sldprt";
  {
    const auto Part =
        Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100, 100);
    const auto Math = Sw()->GetMathUtility();
    // With the system at the part's origin and along its axes, an aligned component's own origin
    // falls exactly on the record's X and Y.
    ASSERT_TRUE(InsertEcadCoordinateSystem(Part, Math->CreatePoint({0, 0, 0}),
                                           Math->CreateVector({1, 0, 0}),
                                           Math->CreateVector({0, 1, 0}), nullptr));
    int Errors = 0, Warnings = 0;
    ASSERT_TRUE(Part->SaveAs4(File, 0, 1, Errors, Warnings));
    Sw()->CloseDoc(Part->GetTitle());
  }
  AddRecord("A1", "E", File, 0.01, 0.01);
  AddRecord("B1", "E", File, 0.04, 0.03, 90);
  // Set directly on the connected link, so no registry entry or new link is needed.
  Link->FUseBulkPlacement = false;
  const auto Assembly = Build();
  ASSERT_TRUE(Assembly);
  // The assembly list in another order than the PCB list: each component still goes to its own
  // designator's place.
  auto& Placed = *Link->fSwPartPlacementList;
  ASSERT_EQ(Placed.Count(), 2);
  // Index 0 is now B1. Pairing by index would move it to A1's place (0.01, 0.01) instead of (0.04,
  // 0.03).
  Placed.Exchange(0, 1);
  Link->AlignEcadCoordinateSystems();
  for (const auto& C : Components(Assembly))
  {
    const std::string Des = Tag(C, "SwDesignator");
    // The board is tagged "PCB" and has no placement record to compare with.
    if (Des == "PCB")
      continue;
    const auto& R =
        Link->FPartPlacementList->GetPartRecord(Link->FPartPlacementList->GetIndexOfDes(Des));
    const SwProbe::TPlacement P = SwProbe::Placement(C, true);
    EXPECT_NEAR(P.X, R->FX, 1e-12) << Des;
    EXPECT_NEAR(P.Y, R->FY, 1e-12) << Des;
  }
}

// Checks two separate reasons for giving up, each with its exact error lines, and that neither
// attempt leaves an assembly file.
TEST_F(AssemblyTest, NoBoardPartOrNoTemplateMakesNoAssembly)
{
  Connect();
  AddRecord("R1", "0805", MakePart("R0805"));
  ForceDirectories(Folder + "/Designs");
  Link->FBoardOutlineAsAssembly = false;
  Link->CreateAssembly(AssemblyFile(), "C:\\Designs\\NoBoard.sldprt");
  // The line names the file looked for.
  EXPECT_EQ(Lines(*Link->FErrorReportList),
            (std::vector<std::string>{"Outline Part does not exist C:\\Designs\\NoBoard.sldprt"}));

  // Removes the first attempt's line, so the next comparison sees only the second attempt.
  Link->FErrorReportList->Clear();
  Sw()->SetUserPreferenceStringValue(swDefaultTemplateAssembly, "");
  // This time the board part exists, so the run gets past that check and reaches the template.
  Link->CreateAssembly(AssemblyFile(), MakePart("Board"));
  EXPECT_EQ(Lines(*Link->FErrorReportList),
            (std::vector<std::string>{"No assembly template is assigned. In SolidWorks go to "
                                      "Tools>Options>Default Templates and assign the Assembly "
                                      "template",
                                      "Failed to Create Assembly : " + AssemblyFile()}));
  EXPECT_FALSE(FileExists(AssemblyFile()));
}

} // namespace

// Part file resolution: part name data by selection method, the cross-reference, the ordered part
// folders (indexed while the list is built, direct afterwards), the PDMWorks working folder, the
// copies for PDM support and the smaller look-ups.
#include "core/FileSearch.h"
#include "tests/board3d/PlacementFixture.h"

#include <algorithm>

namespace
{

using PartFilesTest = PlacementTest;

// Gathers the four results of a name look-up so that a case can be compared as a whole. The tables
// fill it by position, so the order folder, name, extension, configuration must not change.
struct TNameData
{
  std::string Folder, Name, Ext, Config;
  // The defaulted comparison covers all four strings, so a field added later is compared without
  // further work.
  bool operator==(const TNameData&) const = default;
};

// Lets the test framework print readable values when a comparison fails. It has to stay in the
// namespace of TNameData to be found there.
std::ostream& operator<<(std::ostream& aOut, const TNameData& aData)
{
  return aOut << "[" << aData.Folder << "|" << aData.Name << "|" << aData.Ext << "|" << aData.Config
              << "]";
}

// Puts one component through each way of choosing a part name. A cross-reference line without a
// bar leaves the configuration empty, whereas falling back to the footprint or comment itself
// gives "Default".
TEST_F(PartFilesTest, NameDataBySelectionMethod)
{
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  auto comp = board->addComponent("R1", "R0603", 0, 0);
  // The comment stays the same for all cases and matters only for selection 4. Its blank becomes
  // an underscore in the fallback name while the percent sign stays: "10k_1%".
  comp->CommentText->Text = "10k 1%";

  struct TCase
  {
    const char* Name;
    // 0 takes the footprint itself, 1 looks it up in the cross-reference, 2 uses the library
    // reference, 3 the 3D model field, and 4 looks up the comment.
    int Selection;
    // On in a single case: "R0603=|Small" names a configuration but no part, and the result is the
    // footprint with "Default", not "Small".
    bool UseConfigs;
    // Becomes the only line of the cross-reference list. Keys match in any letter case, as "r0603"
    // for R0603 shows.
    const char* XrefLine;
    const char* LibRef;
    const char* Model;
    const char* Footprint;
    // The extension is filled for the cross-reference line ending in .sldprt but stays empty for
    // the model Cap.step, whose name is still cut to "Cap".
    TNameData Expected;
  } cases[] = {
      // clang-format off
      {"xref with folder, extension and configuration", 1, false,
       "r0603=C:\\Lib\\Res0603.sldprt|Small", "", "", "R0603",
       {"C:\\Lib\\", "Res0603", ".sldprt", "Small"}},
      {"xref with a bare name", 1, false, "R0603=Res0603", "", "", "R0603",
       {"", "Res0603", "", ""}},
      {"xref of a configuration only, configurations on", 1, true, "R0603=|Small", "", "",
       "R0603", {"", "R0603", "", "Default"}},
      {"no xref line: the sanitised footprint", 1, false, "X=Y", "", "", "R 06/03",
       {"", "R_06_03", "", "Default"}},
      {"library reference with a configuration", 2, false, "", "CAP|Tall", "", "R0603",
       {"", "CAP", "", "Tall"}},
      {"empty library reference", 2, false, "", "", "", "R0603",
       {"", "R0603", "", "Default"}},
      {"3D model", 3, false, "", "", "C:\\Models\\Cap.step|Big", "R0603",
       {"C:\\Models\\", "Cap", "", "Big"}},
      {"comment by xref", 4, false, "10k 1%=Res10k", "", "", "R0603",
       {"", "Res10k", "", ""}},
      {"comment without xref line", 4, false, "", "", "", "R0603",
       {"", "10k_1%", "", "Default"}},
      {"footprint", 0, false, "R0603=Res0603", "CAP", "", "R0603",
       {"", "R0603", "", "Default"}},
      // clang-format on
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    comp->Pattern = c.Footprint;
    comp->SetSourceLibReference(c.LibRef);
    comp->SetDefaultPCB3DModel(c.Model);
    // A new data object for every case keeps results of an earlier look-up out of the next one.
    // The fields are set after Request, so they replace what it put there.
    auto data = Request();
    data->FPartSelectionIndex = c.Selection;
    data->FUsePartConfigs = c.UseConfigs;
    data->FPartXrefList->Clear();
    data->FPartXrefList->Add(c.XrefLine);
    TNameData got;
    data->ConstructPartNameDataExt(comp, got.Folder, got.Name, got.Ext, got.Config);
    EXPECT_EQ(got, c.Expected);
  }
}

// Building the list a second time on the same data object must pick up the changed file. Both
// versions have two lines, so a check on the number of lines would not notice the change.
TEST_F(PartFilesTest, CrossReferenceLinesAreReadAfreshForEveryList)
{
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  board->addComponent("X1", "A", 0, 0);
  Put("Job\\parts.xrf", "A=P1\r\nB=P2\r\n");
  GlobalReg->SetStringInRegistry("FootprintXrefFile", "C:\\Job\\parts.xrf");
  GlobalReg->SetIntegerInRegistry("PartSelectionIndex", 1);
  auto data = Request();
  data->PrepareGlobalPlacementList(true);
  EXPECT_EQ(data->FPartPlacementList->GetPartRecord(0)->FPartName, "P1");
  Put("Job\\parts.xrf", "B=P1\r\nA=P2\r\n"); // as many lines, in another order
  data->PrepareGlobalPlacementList(true);
  EXPECT_EQ(data->FPartPlacementList->GetPartRecord(0)->FPartName, "P2");
  std::string folder, name, ext, config;
  // The key is lower case on purpose. Reading the file again would give P2, so P3 shows that the
  // lines in memory were used and that letter case does not matter.
  data->FPartXrefList->Clear();
  data->FPartXrefList->Add("a=P3");
  EXPECT_TRUE(data->GetPartNameFromXrefFile("A", folder, name, ext, config));
  EXPECT_EQ(name, "P3") << "a look-up outside the list's making reads the lines as they are";
}

// With selection index 5 the part name comes from the schematic part with the same designator. U2
// has a parameter of another name, so it falls back to its footprint SO8, for which no file
// exists, and becomes an automatic part.
TEST_F(PartFilesTest, SchematicParameterNamesThePartBeforeTheLookUp)
{
  Put("Parts\\Amp.sldprt");
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  board->addComponent("U1", "SO8", 0, 0);
  board->addComponent("U2", "SO8", 0, 0);
  auto project = Sim.addProject("C:\\Job\\Main.PrjPcb");
  auto sheet = project->addDocument("SCH", "C:\\Job\\Main.SchDoc");
  sheet->addPart("U1")->addParameter("Solid_Model", "Amp");
  sheet->addPart("U2")->addParameter("Value", "x");
  GlobalReg->SetIntegerInRegistry("PartSelectionIndex", 5);
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\Parts");
  auto data = Request();
  data->PrepareGlobalPlacementList(false);
  const auto& u1 = *data->FPartPlacementList->GetPartRecord(0);
  EXPECT_EQ(u1.FPartName, "Amp");
  EXPECT_EQ(u1.FActualPart, "C:\\Parts\\Amp.sldprt");
  const auto& u2 = *data->FPartPlacementList->GetPartRecord(1);
  EXPECT_EQ(u2.FPartName, "SO8");
  EXPECT_TRUE(u2.FAutoPart);
}

// Checks the order of preference between folders and file types, and that the index used while the
// list is built finds the same files as the direct search does later.
TEST_F(PartFilesTest, FolderOrderRecursionAndTheIndexAgreeWithTheDirectSearch)
{
  Put("First\\Res.sldasm");
  Put("Last\\Res.sldprt");
  Put("First\\Deep\\Cap.sldprt");
  Put("First\\A\\Ind.SLDPRT");
  Put("Last\\Ind.sldprt");
  Put("Last\\sub\\ic.sldasm");
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  // The records follow this order, and so do the expected lists. IND and IC are spelt unlike their
  // files: the path found carries the footprint's spelling and a lower-case extension.
  for (const char* footprint : {"Res", "Cap", "IND", "IC", "None"})
    board->addComponent(std::string("X") + footprint, footprint, 0, 0);
  // The folders are separated by a comma and searched in the order written.
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\First,C:\\Last");

  for (const bool recurse : {true, false})
  {
    SCOPED_TRACE(recurse);
    GlobalReg->SetBooleanInRegistry("SearchSubDirectories", recurse);
    auto data = Request();
    data->PrepareGlobalPlacementList(false);
    std::vector<std::string> parts;
    for (int i = 0; i < data->FPartPlacementList->Count(); ++i)
    {
      const auto& record = *data->FPartPlacementList->GetPartRecord(i);
      // Automatic parts are replaced by a plain word, so the expected list need not state whatever
      // path their records hold.
      parts.push_back(record.FAutoPart ? "auto" : record.FActualPart);
      // The same look-up once the index is gone: the folder-by-folder search.
      EXPECT_EQ(data->GetPartNameForFootprint(record.fFootprint),
                record.FAutoPart ? "" : record.FActualPart)
          << record.fFootprint;
    }
    // Without subfolders Cap and IC are no longer found, and IND moves from First\A to the copy
    // lying directly in Last.
    const std::vector<std::string> expected =
        recurse ? std::vector<std::string>{"C:\\Last\\Res.sldprt", "C:\\First\\Deep\\Cap.sldprt",
                                           "C:\\First\\A\\IND.sldprt", "C:\\Last\\sub\\IC.sldasm",
                                           "auto"}
                : std::vector<std::string>{"C:\\Last\\Res.sldprt", "auto", "C:\\Last\\IND.sldprt",
                                           "auto", "auto"};
    EXPECT_EQ(parts, expected) << "a part in the last folder beats an assembly in the first";
  }
}

// RA and RB lead to files of the same name in different folders. Sharing look-ups by name alone
// would give R2 the part from LibA, so the folder has to be part of the key.
TEST_F(PartFilesTest, RecordsShareALookUpByFolderAndName)
{
  Put("LibA\\Res.sldprt", "A");
  Put("LibB\\Res.sldprt", "B");
  Put("Parts\\Res.sldprt");
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  board->addComponent("R1", "RA", 0, 0);
  board->addComponent("R2", "RB", 0, 0);
  board->addComponent("R3", "Res", 0, 0);
  board->addComponent("R4", "Res", 0, 0);
  // Footprint Res has no line here, so R3 and R4 look for the bare name in the parts folder and
  // can share one result.
  Put("Job\\parts.xrf", "RA=C:\\LibA\\Res.sldprt\r\nRB=C:\\LibB\\Res.sldprt\r\n");
  GlobalReg->SetStringInRegistry("FootprintXrefFile", "C:\\Job\\parts.xrf");
  GlobalReg->SetIntegerInRegistry("PartSelectionIndex", 1);
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\Parts");
  auto data = Request();
  data->PrepareGlobalPlacementList(false);
  std::vector<std::string> parts;
  for (int i = 0; i < data->FPartPlacementList->Count(); ++i)
    parts.push_back(data->FPartPlacementList->GetPartRecord(i)->FActualPart);
  EXPECT_EQ(parts, (std::vector<std::string>{"C:\\LibA\\Res.sldprt", "C:\\LibB\\Res.sldprt",
                                             "C:\\Parts\\Res.sldprt", "C:\\Parts\\Res.sldprt"}));
  // One search to decide the automatic parts and one to name the file; the second record with
  // the bare name takes both from the first.
  EXPECT_EQ(
      std::count(data->fDebuglog->begin(), data->fDebuglog->end(), "Looking for : Res.sldprt"), 2);
}

TEST_F(PartFilesTest, AThreeDModelWithItsOwnFolderIsFoundThere)
{
  // The part lies in its own folder, not among the part folders; without the folder check it
  // would be replaced by an automatic part without a word.
  Put("Models\\Res0603.sldprt");
  Put("Parts\\Other.sldprt");
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  board->addComponent("R1", "R0603", 0, 0)->SetDefaultPCB3DModel("C:\\Models\\Res0603.sldprt");
  // Same footprint as R1 but a model file that does not exist, which shows that the folder check
  // looks for the file and does not simply accept the path.
  board->addComponent("R2", "R0603", 0, 0)->SetDefaultPCB3DModel("C:\\Models\\Missing.sldprt");
  GlobalReg->SetIntegerInRegistry("PartSelectionIndex", 3);
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\Parts");
  auto data = Request();
  data->PrepareGlobalPlacementList(false);
  // The records are read by index below, so a wrong count has to stop the test here.
  ASSERT_EQ(data->FPartPlacementList->Count(), 2);
  const auto found = data->FPartPlacementList->GetPartRecord(0);
  EXPECT_EQ(found->FActualPart, "C:\\Models\\Res0603.sldprt");
  EXPECT_FALSE(found->FAutoPart);
  EXPECT_TRUE(data->FPartPlacementList->GetPartRecord(1)->FAutoPart) << "a missing one still is";
}

// Lib holds a part Res while Vault holds only an assembly of that name. Getting ".sldasm"
// therefore shows that the search list is not consulted once a working folder is set.
TEST_F(PartFilesTest, PdmWorksWorkingFolderIsTheOnlyOneTried)
{
  Put("Lib\\Res.sldprt");
  Put("Vault\\Res.sldasm");
  Put("Vault\\Cap.sldprt");
  Put("Vault\\Cap.sldasm");
  auto data = Request();
  data->FPartLibSearchPathList->Clear();
  data->FPartLibSearchPathList->Add("C:\\Lib\\");
  data->FUsePdmVault = true;
  data->fPdmwFolder = "C:\\Vault\\";
  struct TCase
  {
    const char* Name;
    // Chooses which file type is tried first, not which is allowed: Res is found as an assembly
    // even with false. Cap exists in both forms, so its result follows the flag.
    bool AssemblyFirst;
    bool Found;
    const char* Ext;
  } cases[] = {{"Res", false, true, ".sldasm"},
               {"Cap", false, true, ".sldprt"},
               {"Cap", true, true, ".sldasm"},
               {"Ind", false, false, "unset"}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    // The start value shows whether the extension is written. A miss leaves it alone, while the
    // path is set to the working folder even then.
    std::string path, ext = "unset";
    EXPECT_EQ(data->PartExistsCheckWithOrder(c.Name, c.AssemblyFirst, path, ext), c.Found);
    EXPECT_EQ(path, "C:\\Vault\\");
    EXPECT_EQ(ext, c.Ext);
  }
  // The vault flag stays on. It is the empty folder name alone that sends the search back to the
  // list of part folders.
  data->fPdmwFolder.clear();
  std::string path, ext;
  EXPECT_TRUE(data->PartExistsCheckWithOrder("Res", false, path, ext)) << "no folder: the list";
  EXPECT_EQ(path, "C:\\Lib\\");
}

// Two components share one part, so the copy is reported twice with the same target, and both
// records are meant to point to the copy afterwards.
TEST_F(PartFilesTest, CopiesForPdmSupportKeepAnExistingCopy)
{
  Put("Lib\\Res0603.sldprt", "original");
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  board->addComponent("R1", "Res0603", 0, 0);
  board->addComponent("R2", "Res0603", 0, 0);
  GlobalReg->SetStringInRegistry("Sw2014PartsFolder", "C:\\Lib");
  const std::vector<std::string> status = {
      "Res0603.sldprt copied to C:\\Job\\ProjectParts\\Main_Res0603.sldprt",
      "Res0603.sldprt copied to C:\\Job\\ProjectParts\\Main_Res0603.sldprt",
      "Copied Parts to the Project Parts folder : C:\\Job\\ProjectParts\\"};
  // The first run makes the copy and the second finds it changed. The status lines are the same
  // both times, so the file's content is what tells that it was not overwritten.
  for (const char* run : {"first", "second"})
  {
    SCOPED_TRACE(run);
    auto data = Request();
    data->PrepareGlobalPlacementList(false);
    // Removes what building the placement list has reported, leaving only the lines about copying
    // to compare.
    data->FStatusReportList->Clear();
    data->CopyPartsForPdmSupport();
    EXPECT_EQ(Lines(*data->FStatusReportList), status);
    EXPECT_EQ(data->FPartPlacementList->GetPartRecord(1)->FActualPart,
              "C:\\Job\\ProjectParts\\Main_Res0603.sldprt");
    EXPECT_EQ(Read("Job\\ProjectParts\\Main_Res0603.sldprt"),
              std::string(run) == "first" ? "original" : "changed by the user");
    // Comes after the content check, so the first run still sees "original" and the second starts
    // from the changed file.
    Put("Job\\ProjectParts\\Main_Res0603.sldprt", "changed by the user");
  }

  // A file with this name prevents a folder of the same name from being created, which forces the
  // error without any scripted failure.
  Put("Blocked", "a file where the folder should be");
  auto data = Request();
  data->FPcbAssemblyPath = "C:\\Blocked\\";
  data->CopyPartsForPdmSupport();
  EXPECT_EQ(Lines(*data->FErrorReportList),
            std::vector<std::string>{
                "Failed to create project parts folder : C:\\Blocked\\ProjectParts\\"});
}

TEST_F(PartFilesTest, ModelFieldFromTheCrossReference)
{
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  auto r1 = board->addComponent("R1", "R0603", 0, 0);
  auto c1 = board->addComponent("C1", "C0402", 0, 0);
  auto u1 = board->addComponent("U1", "SO8", 0, 0);
  u1->SetDefaultPCB3DModel("kept");
  GlobalReg->SetStringInRegistry("FootprintXrefFile", "C:\\Job\\parts.xrf");
  auto data = Request();
  // The registry already names the file, but it has not been written yet. The user gets a message
  // box and the components keep their fields.
  data->Load3DModelFieldFromXrefFile();
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"Part Xref File C:\\Job\\parts.xrf does not exist"});
  EXPECT_EQ(r1->DefaultPCB3DModel(), "");

  Put("Job\\parts.xrf", "r0603=C:\\Lib\\Res.sldprt|Small\r\nR0603=Other\r\nSO8=\r\nC0402=Cap\r\n");
  data->Load3DModelFieldFromXrefFile();
  EXPECT_EQ(r1->DefaultPCB3DModel(), "C:\\Lib\\Res.sldprt|Small") << "first line, any case";
  EXPECT_EQ(c1->DefaultPCB3DModel(), "Cap");
  EXPECT_EQ(u1->DefaultPCB3DModel(), "kept") << "an empty value changes nothing";

  // The editor's form: a footprint without a part ("=|") changes nothing, and a part without a
  // configuration is written without "|".
  Put("Job\\parts.xrf", "R0603=|\r\nSO8=C:\\Parts\\SO8.sldprt|\r\nC0402=|Cfg\r\n");
  // Works on the results of the previous load, with the file read again. R1 and C1 therefore show
  // the older values surviving a line that names no part, even when that line gives a
  // configuration.
  data->Load3DModelFieldFromXrefFile();
  EXPECT_EQ(r1->DefaultPCB3DModel(), "C:\\Lib\\Res.sldprt|Small");
  EXPECT_EQ(u1->DefaultPCB3DModel(), "C:\\Parts\\SO8.sldprt");
  EXPECT_EQ(c1->DefaultPCB3DModel(), "Cap");
}

// Runs several small look-ups on one data object. The steps build on each other through its lists
// and flags, so their order matters.
TEST_F(PartFilesTest, SmallerLookUps)
{
  Put("Lib\\Res0603.sldprt");
  auto board = Sim.addBoard("C:\\Job\\Main.PcbDoc");
  auto r1 = board->addComponent("R1", "R 0603", 0, 0);
  board->addComponent("U1", "SO8", 0, 0);
  board->addComponent("C1", "", 0, 0);
  auto data = Request();
  data->FPartLibSearchPathList->Clear();
  data->FPartLibSearchPathList->Add("C:\\Lib\\");
  data->FPartXrefList->Add("R 0603=\"Res0603.sldprt\"|Small");

  TStringList names;
  data->GetPartNames(names);
  // Footprints are listed with blanks turned into underscores, each with its designator. C1 has no
  // footprint and gets no line.
  EXPECT_EQ(Lines(names), (std::vector<std::string>{"R_0603=R1", "SO8=U1"}));

  data->FUseFootprintXref = true;
  // Returns the right side of the line untouched, including quotes and the bar, and ignores the
  // letter case of the key. A footprint without a line comes back as it is.
  EXPECT_EQ(data->ConstructPartName("r 0603"), "\"Res0603.sldprt\"|Small");
  EXPECT_EQ(data->ConstructPartName("SO8"), "SO8");
  TNameData got;
  data->ConstructPartNameData("SO 8", got.Folder, got.Name, got.Ext, got.Config);
  EXPECT_EQ(got, (TNameData{"", "SO_8", "", "Default"}));

  // The quoted entry is replaced by a bare name, so the file has to be found through the search
  // path, which also supplies the folder and extension.
  data->FPartXrefList->Clear();
  data->FPartXrefList->Add("R 0603=Res0603");
  EXPECT_EQ(data->GetPartNameForFootprint("R 0603"), "C:\\Lib\\Res0603.sldprt");
  EXPECT_EQ(data->GetPartNameForFootprint("SO8"), "");

  EXPECT_EQ(data->PartNameForSelectedComponent(), "");
  EXPECT_EQ(Lines(*data->FErrorReportList), std::vector<std::string>{"No components selected"});
  // A selection alone is not enough: no placement list has been built yet, so the look-up ends
  // with a different error from the one for no selection.
  r1->Selected = true;
  data->FErrorReportList->Clear();
  EXPECT_EQ(data->PartNameForSelectedComponent(), "");
  EXPECT_EQ(Lines(*data->FErrorReportList),
            std::vector<std::string>{"Footprint not in placement list"});
  data->FExportAllComponents = true;
  data->FPartSelectionIndex = 1;
  // Building the list gives the selected component a record, and the same call that failed above
  // now returns its part.
  data->PrepareGlobalPlacementList(false);
  EXPECT_EQ(data->PartNameForSelectedComponent(), "C:\\Lib\\Res0603.sldprt");
  EXPECT_EQ(Texts(*data).back(), "Footprint : R 0603 | Part : C:\\Lib\\Res0603.sldprt");

  Put("Job\\Made.sldprt");
  // Either reusing created parts or passing true as the second argument keeps the file. It is
  // deleted only by the last call, where both are off.
  data->FReUseCreatedParts = true;
  data->DeleteExistingPart("C:\\Job\\Made.sldprt", false);
  EXPECT_TRUE(FileExists("C:\\Job\\Made.sldprt")) << "created parts are reused";
  data->FReUseCreatedParts = false;
  data->DeleteExistingPart("C:\\Job\\Made.sldprt", true);
  EXPECT_TRUE(FileExists("C:\\Job\\Made.sldprt")) << "bypassed";
  data->DeleteExistingPart("C:\\Job\\Made.sldprt", false);
  EXPECT_FALSE(FileExists("C:\\Job\\Made.sldprt"));
}

} // namespace

// The PCB Tools end to end: the host program opens copies of hand-made CAD documents, runs
// "InvokePcbTools" and works the window and its dialogs from a script, the user's selections in
// the CAD program included; the saved documents hold the tags.
#include "platform/cad/SwAttribute.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// These tests run the PCB Tools window in a separate host process and then reopen the saved
// document in a simulated CAD program inside the test, so they check what reached the disk as well
// as what was printed. Run writes the script, starts the host and sets ExitCode; Open, Tags,
// Features and Feature read the result back. Where a test needs the board to follow, SyncBoard
// starts the host once more on the same registry, drive folder and board copy. Both runs share
// ExitCode, so it is checked after each one.
class PcbToolsHostTest : public TExampleCopiesTest
{
protected:
  /// The source tree's file at aPath (from its root).
  static std::string SourceFile(const std::string& aPath)
  {
    // The root is what stands before the last "/tests/tools/" in the path the compiler was given,
    // so that path must use forward slashes and include the directories above tests.
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/tools/")) + "/" + aPath;
  }
  /// The source tree's file at aPath (from its root) copied into the test's folder as aName.
  std::string Copy(const std::string& aPath, const std::string& aName)
  {
    // The text is written anew on each call, so copying to the same name again undoes what an
    // earlier run saved there. A folder within aName has to exist already; CopyAssembly creates it
    // first.
    return Write(aName, Read(SourceFile(aPath)));
  }
  /// The placement synchronisation of the board with its assembly, answered with defaults.
  std::string SyncBoard()
  {
    // It uses the same registry file and drive folder as Run, so it finds an assembly that Run
    // saved under c/Designs. It changes the file at Board and overwrites ExitCode.
    return RunCommandLine("VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM +
                              "' --auto --registry '" + Folder + "/registry.json' '" + Board +
                              "' UpdateComponentLocationsFromSW 2>&1 < /dev/null",
                          ExitCode);
  }
  /// "InvokePcbTools" over the CAD document aCad with the script's lines; with aInFolder the host
  /// runs in the test's folder, where the documents lie.
  std::string Run(const std::string& aCad, const std::string& aScript, bool aInFolder = false)
  {
    // Each run replaces the same script file. Its name and the number of the failing line appear
    // in the host's message for a script error.
    const std::string Script = Write("script.txt", aScript);
    // The "cd" decides only where the host runs; the paths of the script, registry and board are
    // built from Folder either way.
    const std::string Command =
        (aInFolder ? "cd '" + Folder + "' && " : std::string()) + "VANTORI_DRIVE_C='" + Folder +
        "/c' '" + VEDIDI_HOST_PROGRAM + "' --registry '" + Folder + "/registry.json' --script '" +
        Script + "' --cad '" + aCad + "' '" + Board + "' InvokePcbTools 2>&1 " + "< /dev/null";
    return RunCommandLine(Command, ExitCode);
  }
  /// A saved document read back in a CAD session of its own.
  std::shared_ptr<IModelDoc2> Open(const std::string& aFile, int aType)
  {
    const auto Session = Cad.Start();
    // The error and warning codes are dropped: a document that could not be opened shows as a null
    // pointer, which the tests assert before they use it.
    int Errors = 0, Warnings = 0;
    return Session->OpenDoc6(aFile, aType, swOpenDocOptions_Silent, "", Errors, Warnings);
  }
  /// The document's tags: the name of what each tags, " : " and the tag's name, in tree order. A
  /// feature's tags lie below it; a component's at the top of the tree.
  static std::vector<std::string> Tags(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    std::vector<std::string> List;
    // A null document gives an empty list, the same as a document without tags. A test that
    // expects no tags must therefore first assert that the document opened.
    for (auto F = aDoc ? aDoc->FirstFeature() : nullptr; F; F = F->GetNextFeature())
    {
      if (F->GetTypeName() == "Attribute")
      {
        const auto Tag = std::dynamic_pointer_cast<IAttribute>(F->GetSpecificFeature2());
        // A top-level tag whose entity is not a component is still listed, with nothing before the
        // " : ", so a stray tag makes a comparison of the whole list fail.
        const auto Component =
            Tag ? std::dynamic_pointer_cast<IComponent2>(Tag->GetEntity()) : nullptr;
        List.push_back((Component ? Component->Name2() : std::string()) + " : " + F->Name());
        continue;
      }
      // One level is enough here, since a feature's tag hangs directly below the feature it marks.
      for (auto Sub = F->GetFirstSubFeature(); Sub; Sub = Sub->GetNextSubFeature())
        if (Sub->GetTypeName() == "Attribute")
          List.push_back(F->Name() + " : " + Sub->Name());
    }
    return List;
  }
  /// The names of the top-level features of a type.
  static std::vector<std::string> Features(const std::shared_ptr<IModelDoc2>& aDoc,
                                           const std::string& aType)
  {
    std::vector<std::string> List;
    // Sub-features are left out and the tree order is kept, so comparing the list also checks that
    // renaming did not move a feature.
    for (auto F = aDoc ? aDoc->FirstFeature() : nullptr; F; F = F->GetNextFeature())
      if (F->GetTypeName() == aType)
        List.push_back(F->Name());
    return List;
  }

  /// The top-level feature aName of a saved document as its file holds it, each sketch entity an
  /// object of its own whichever form the file writes; null when missing.
  static nlohmann::json Feature(const std::string& aFile, const std::string& aName)
  {
    const nlohmann::json Doc = CadEdits::ParseDocument(Read(aFile));
    for (const auto& F : Doc["features"])
      if (F.value("name", "") == aName)
        return F;
    // The null pointer becomes a JSON null, which differs from any feature object.
    return nullptr;
  }
  /// The hand-made assembly and its two parts copied into the folder aSubFolder (from the test's
  /// folder) as aAssemblyName; the assembly's path.
  std::string CopyAssembly(const std::string& aSubFolder, const std::string& aAssemblyName)
  {
    // An empty aSubFolder must not leave a leading slash in the names, so the prefix is then empty
    // as well.
    const std::string Prefix = aSubFolder.empty() ? "" : aSubFolder + "/";
    ForceDirectories(Folder + "/" + aSubFolder);
    // The parts go into the assembly's own folder, because the assembly refers to them by file
    // name.
    for (const char* Name : {"hand-made-connector.sldprt", "hand-made-chip.sldprt"})
      Copy(std::string("examples/cad/") + Name, Prefix + Name);
    return Copy("examples/cad/hand-made-assembly.sldasm", Prefix + aAssemblyName);
  }

  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    // A fresh copy for each test, since the synchronisation saves into the board file.
    Board = Example("rectangular-board.json");
  }

  std::string Board;
  // A second CAD program, separate from the one in the host process; the two share nothing but the
  // files on disk.
  TSimSwServer Cad;
  int ExitCode = -1;
};

TEST_F(PcbToolsHostTest, HandMadePartAndAssemblyTaggedThroughTheWindow)
{
  const std::string Part = Copy("examples/cad/hand-made-board.sldprt", "hand-made-board.sldprt");
  // The order matters, because tagging renames a feature. Cut-Extrude3 becomes CutOut_0 when it is
  // assigned as a cut-out, so the later selection has to use the new name. The bare "OK" answers
  // the message box that reports the deleted tag.
  const std::string Output =
      Run(Part, "Show\n"
                "Click Assign PCB Outline\n"
                "Edit ValueListEditor1 > Board Outline > #1 = Boss-Extrude1\n"
                "Click OK\n"
                "Click Assign Hole Features\n"
                "Edit ValueListEditor1 > Cut-Extrude1 > #1 = Plated "
                "Mounting Holes\n"
                "Edit ValueListEditor1 > Cut-Extrude2 > #1 = Non-Plated "
                "Mounting Holes\n"
                "Click OK\n"
                "Click Assign Cut Out Features\n"
                "Tick clbCutOuts > Cut-Extrude3=\n"
                "Click OK\n"
                "Cad Select feature CutOut_0\n"
                "Click Clear Selected Feature\n"
                "OK\n"
                "Click Show Part Features\n"
                "Show\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(
      Output,
      {"[cad] opened " + Part, "[command] InvokePcbTools", "TForm SwPcbTools \"PCB Tools : Part\"",
       "TButton CheckAssemblyButton \"Check Assembly\" (disabled)",
       "[form] Define Board Outline Extrude", "[form] Define Board Outline Hole Features",
       "[form] Define Cut Out Features", "[cad] Select feature CutOut_0",
       "Attribute deleted : CutOut_0", "TForm PcbToolsShowData \"Show Part Features : PCB\"",
       "TTreeView TreeView1", "  BoardOutline", "PlatedMountingHoles", "NonPlatedMountingHoles",
       "[command] InvokePcbTools done", "[cad] saved " + Part}))
      << Output;
  EXPECT_EQ(Output.find("[box Error]"), std::string::npos) << Output;

  const auto Saved = Open(Part, swDocPART);
  ASSERT_TRUE(Saved);
  // Three tags, not four: the cut-out's tag was deleted again through Clear Selected Feature.
  EXPECT_EQ(Tags(Saved),
            (std::vector<std::string>{"BoardOutline : SwBoardOutlineExtrudeAttribute",
                                      "PlatedMountingHoles : SwPthMhCutAttribute",
                                      "NonPlatedMountingHoles : SwNpthMhCutAttribute"}));
  // The cleared cut does not get its old name Cut-Extrude3 back. It takes "Cut" and the next free
  // number, which is 1 because no other cut is named that way.
  EXPECT_EQ(Features(Saved, "Cut"),
            (std::vector<std::string>{"PlatedMountingHoles", "NonPlatedMountingHoles", "Cut1"}));
  const auto Planes = Features(Saved, "RefPlane");
  EXPECT_NE(std::find(Planes.begin(), Planes.end(), "HolePlane"), Planes.end());

  // The assembly's copy with its parts beside it: the tagged board placed, a part under it.
  const std::string Assembly =
      Copy("examples/cad/hand-made-assembly.sldasm", "hand-made-assembly.sldasm");
  Copy("examples/cad/hand-made-connector.sldprt", "hand-made-connector.sldprt");
  const std::string Chip = Copy("examples/cad/hand-made-chip.sldprt", "hand-made-chip.sldprt");
  // The board part picked here is the one tagged and saved by the first run, so this step depends
  // on that run's result. Each "Pick" line answers the file dialog opened by the click before it.
  const std::string Placing = Run(Assembly, "Click Place Board Part\n"
                                            "Pick " +
                                                Part +
                                                "\n"
                                                "Click Place Bottom Part\n"
                                                "Pick " +
                                                Chip + "\n");
  EXPECT_EQ(ExitCode, 0) << Placing;
  EXPECT_TRUE(
      InOrder(Placing, {"[dialog] Place PCB Outline Part -> " + Part,
                        "[dialog] Place Bottom Part -> " + Chip, "[cad] saved " + Assembly}))
      << Placing;
  const auto Placed = Open(Assembly, swDocASSEMBLY);
  ASSERT_TRUE(Placed);
  std::shared_ptr<IComponent2> Pcb, Under;
  for (const auto& C : Placed->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren())
  {
    // Every part found, those the assembly placed by file name beside it too.
    EXPECT_TRUE(C->GetModelDoc()) << C->Name2();
    // The assembly already holds a chip that faces up, so the name alone does not single out the
    // new one. Element 8 is the z part of the component's z axis, and it is negative once the part
    // is turned over.
    if (C->Name2() == "PCB-1")
      Pcb = C;
    else if (C->Name2().rfind("hand-made-chip-", 0) == 0 && C->Transform2()->ArrayData()[8] < 0)
      Under = C;
  }
  ASSERT_TRUE(Pcb) << Placing;
  // The board is the base that the other parts are placed against, so it must not be free to move.
  EXPECT_TRUE(Pcb->IsFixed());
  const auto PlacedTags = Tags(Placed);
  // Looked up in the list instead of comparing the whole of it, so other tags in the assembly do
  // not matter here.
  EXPECT_NE(std::find(PlacedTags.begin(), PlacedTags.end(), "PCB-1 : SwBoardOutlinePartAttribute"),
            PlacedTags.end());
  // Asserted before the pointer is used below, where element 11 is the z position in metres:
  // -0.0016 is 1.6 mm below the origin.
  ASSERT_TRUE(Under) << Placing;
  // Turned over under the board: its origin at minus the board's thickness.
  EXPECT_NEAR(Under->Transform2()->ArrayData()[11], -0.0016, 1e-12);
}

TEST_F(PcbToolsHostTest, DataViewOfATaggedPartInAScript)
{
  // This part comes with its tags, so the view is tested on its own, without the assigning
  // dialogs.
  const std::string Part =
      Copy("tests/data/cad/pcbtools/ToolsBoardPart.sldprt", "ToolsBoardPart.sldprt");
  // The first Show prints the tree; the second is needed because the status bar names the tag only
  // after a node is selected.
  const std::string Output =
      Run(Part, "Click Show Part Features\n"
                "Show\n"
                "Select TreeView1 > ToolsBoardPart.sldprt > Holes > BoardOutline_ViaHoles\n"
                "Show\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  // The part's tree: the board and its layer, then the groups of its tagged features.
  const std::string Tree = "  TTreeView TreeView1 \"\"\n"
                           "    ToolsBoardPart.sldprt\n"
                           "      Board Outline\n"
                           "        Layers\n"
                           "          BoardOutline\n"
                           "            Core\n"
                           "              0.00157 Meters\n"
                           "      CutOuts\n"
                           "        BoardOutline_CutOut_1\n"
                           "          SwCutOut\n"
                           "      Holes\n"
                           "        BoardOutline_PlatedMountingHoles\n"
                           "          PlatedMountingHoles\n"
                           "        BoardOutline_NonPlatedMountingHoles\n"
                           "          NonPlatedMountingHoles\n"
                           "        BoardOutline_ViaHoles\n"
                           "          ViaHoles\n"
                           "      Keepouts\n"
                           "        TopKeepouts\n"
                           "          Keepout | Top\n"
                           "        BottomKeepouts\n"
                           "          Keepout | Bottom\n";
  // The tree is passed as one string, so its lines must follow each other with exactly this
  // indentation and nothing in between. As separate entries, extra nodes would go unnoticed.
  EXPECT_TRUE(InOrder(Output, {"TForm PcbToolsShowData \"Show Part Features : PCB\"", Tree,
                               "-> Select TreeView1 > ToolsBoardPart.sldprt > Holes > "
                               "BoardOutline_ViaHoles",
                               "TStatusBar StatusBar1 \"\" = Attribute Name | "
                               "BoardOutline_SwPthViaHoleCutAttribute"}))
      << Output;
}

TEST_F(PcbToolsHostTest, AssignPartDataChangesEveryRowOfALargerAssembly)
{
  // The hand-made assembly grown to 20 components: ten connectors and ten chips, none tagged.
  auto Doc = nlohmann::ordered_json::parse(
      Read(Copy("examples/cad/hand-made-assembly.sldasm", "hand-made-assembly.sldasm")));
  // The ordered JSON type keeps the keys in the file's own order when the document is written
  // back. In this test the name Features means this list and hides the fixture's method.
  auto& Features = Doc["features"];
  nlohmann::ordered_json Placed = nlohmann::ordered_json::array();
  for (const auto& F : Features)
    if (F["type"] == "Reference")
      Placed.push_back(F);
  // The loop below uses these two as patterns by index, so the test stops here if the example
  // holds another number of components.
  ASSERT_EQ(Placed.size(), 2u);
  // Erasing returns the iterator to the next element, so the loop steps forward by itself only
  // when it keeps one.
  for (auto It = Features.begin(); It != Features.end();)
    It = (*It)["type"] == "Reference" ? Features.erase(It) : It + 1;
  for (int i = 0; i < 20; ++i)
  {
    // Even numbers copy the first pattern and odd ones the second, so both kinds alternate in the
    // tree and in the grid's rows.
    auto F = Placed[static_cast<size_t>(i % 2)];
    const std::string File = F["component"]["file"];
    // The 7 characters cut off are ".sldprt", and i / 2 + 1 counts each part separately: i = 0 and
    // i = 1 both get the suffix "-1", i = 19 gets "-10".
    F["name"] = File.substr(0, File.size() - 7) + "-" + std::to_string(i / 2 + 1);
    // The parts stand 5 mm apart in x, from 0 to 0.095 m, so no two share a place.
    F["component"]["transform"][9] = 0.005 * i;
    Features.push_back(F);
  }
  const std::string Assembly = Write("twenty.sldasm", Doc.dump(2));
  Copy("examples/cad/hand-made-connector.sldprt", "hand-made-connector.sldprt");
  Copy("examples/cad/hand-made-chip.sldprt", "hand-made-chip.sldprt");

  // The assembly's components in tree order, their tags' names and a tag's values.
  const auto ReadBack = [&](std::vector<std::string>& aNames)
  {
    // A fresh CAD program each time: the file as the host program saved it.
    if (Cad.Running)
      Cad.Running->ExitApp();
    Cad.Running.reset();
    const auto Saved = Open(Assembly, swDocASSEMBLY);
    EXPECT_TRUE(Saved);
    aNames.clear();
    if (!Saved)
      return Saved;
    for (const auto& C : Saved->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren())
      aNames.push_back(C->Name2());
    return Saved;
  };
  // Joins the five values with spaces. A component without a tag gives an empty text, and one
  // tagged twice gives ten values, so either case fails the comparison.
  const auto Values = [](const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aComponent)
  {
    std::string Text;
    for (auto F = aDoc->FirstFeature(); F; F = F->GetNextFeature())
      if (const auto A = std::dynamic_pointer_cast<IAttribute>(F->GetSpecificFeature2()))
        if (const auto C = std::dynamic_pointer_cast<IComponent2>(A->GetEntity());
            C && C->Name2() == aComponent)
          for (const char* P :
               {"SwDesignator", "SwPackageName", "SwFootprint", "SwPartNumber", "SwComponentType"})
            Text += std::string(Text.empty() ? "" : " ") + A->GetParameter(P)->GetStringValue();
    return Text;
  };
  // Every row changed: designator, package name, part number and type (a click on the type
  // turns it over). The components are tagged and named after their designators; a new tag takes
  // the package name as its footprint.
  std::string Script = "Click Assign Part Data\n";
  // Rows are counted from 1. The columns are #1 designator, #2 package name, #3 part number and #4
  // type; the click on #4 in every third row makes rows 3, 6 and so on up to 18 mechanical.
  for (int Row = 1; Row <= 20; ++Row)
  {
    const std::string N = std::to_string(Row);
    Script += "Edit sgPartData > #" + N + " > #1 = D" + N + "\n";
    Script += "Edit sgPartData > #" + N + " > #2 = PKG" + N + "\n";
    Script += "Edit sgPartData > #" + N + " > #3 = PN" + N + "\n";
    if (Row % 3 == 0)
      Script += "Select sgPartData > #" + N + " > #4\n";
  }
  std::string Output = Run(Assembly, Script + "Click OK\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output.find("Failed to add attribute"), std::string::npos) << Output;
  std::vector<std::string> Names;
  auto Saved = ReadBack(Names);
  ASSERT_TRUE(Saved);
  std::vector<std::string> ExpectedTags;
  for (int Row = 1; Row <= 20; ++Row)
  {
    const std::string N = std::to_string(Row);
    SCOPED_TRACE(N);
    // The grid's row order is the tree's order, so row N is element N - 1. The designators are all
    // different, which is why each name ends in "-1".
    EXPECT_EQ(Names[static_cast<size_t>(Row - 1)], "D" + N + "-1");
    // The package name is expected twice, the second time as the footprint. Row 3 reads "D3 PKG3
    // PKG3 PN3 Mechanical".
    EXPECT_EQ(Values(Saved, "D" + N + "-1"), "D" + N + " PKG" + N + " PKG" + N + " PN" + N +
                                                 (Row % 3 ? " Electrical" : " Mechanical"));
    // The tag's own name is made from the designator and the package name, so row 3 gives "D3-1 :
    // D3_PKG3".
    ExpectedTags.push_back("D" + N + "-1 : D" + N + "_PKG" + N);
  }
  EXPECT_EQ(Tags(Saved), ExpectedTags);

  // Every row changed again, the designators in reverse: each row's tag is found under the name
  // its component has at that moment, also where a component just took over a name another one
  // had (which the program then numbers anew).
  Script = "Click Assign Part Data\n";
  for (int Row = 1; Row <= 20; ++Row)
  {
    const std::string N = std::to_string(Row);
    // Row 1 asks for D20 and row 20 for D1, so in the first ten rows the wanted name still belongs
    // to a row further down.
    Script += "Edit sgPartData > #" + N + " > #1 = D" + std::to_string(21 - Row) + "\n";
    Script += "Edit sgPartData > #" + N + " > #2 = QKG" + N + "\n";
    Script += "Edit sgPartData > #" + N + " > #3 = QN" + N + "\n";
    if (Row % 2 == 0)
      Script += "Select sgPartData > #" + N + " > #4\n";
  }
  Output = Run(Assembly, Script + "Click OK\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output.find("Failed to add attribute"), std::string::npos) << Output;
  Saved = ReadBack(Names);
  ASSERT_TRUE(Saved);
  ExpectedTags.clear();
  for (int Row = 1; Row <= 20; ++Row)
  {
    const std::string N = std::to_string(Row), Designator = "D" + std::to_string(21 - Row);
    SCOPED_TRACE(N);
    // Rows 1 to 10 take a name still in use and get "-2": row 1 becomes D20-2 while row 20 is
    // still D20-1. From row 11 on, the former holder has already been renamed, so row 11 becomes
    // D10-1.
    const std::string Name = Designator + (Row <= 10 ? "-2" : "-1");
    EXPECT_EQ(Names[static_cast<size_t>(Row - 1)], Name);
    // The type is turned over once per click, so it is mechanical only after an odd number of
    // clicks over both runs. Row 2 and row 3 are clicked once and are mechanical; row 6 is clicked
    // twice and is electrical again.
    const bool Mechanical = (Row % 3 == 0) != (Row % 2 == 0);
    // The footprint follows the new package name here as well, although the tag already existed.
    EXPECT_EQ(Values(Saved, Name), Designator + " QKG" + N + " QKG" + N + " QN" + N +
                                       (Mechanical ? " Mechanical" : " Electrical"));
    // A tag keeps the name it was created with, even when its values change. Row 1 ends as "D20-2
    // : D1_PKG1".
    ExpectedTags.push_back(Name + " : D" + N + "_PKG" + N);
  }
  EXPECT_EQ(Tags(Saved), ExpectedTags);
}

TEST_F(PcbToolsHostTest, ClearAllFeaturesRestoresNamesAboveThoseTaken)
{
  // The hand-made board with two plain cuts already named "Cut3" and "Cut7".
  std::string Text = Read(Copy("examples/cad/hand-made-board.sldprt", "hand-made-board.sldprt"));
  auto Doc = nlohmann::ordered_json::parse(Text);
  // The names leave gaps at 1, 2 and 4 to 6, so the test can tell "above the highest" from "the
  // first free number".
  for (auto& F : Doc["features"])
  {
    if (F["name"] == "Cut-Extrude1")
      F["name"] = "Cut3";
    else if (F["name"] == "Cut-Extrude2")
      F["name"] = "Cut7";
  }
  // Written over the plain copy, so the host opens the board with the changed names.
  const std::string Part = Write("hand-made-board.sldprt", Doc.dump(2));
  const std::string Output =
      Run(Part, "Click Assign PCB Outline\n"
                "Edit ValueListEditor1 > Board Outline > #1 = Boss-Extrude1\n"
                "Click OK\n"
                "Click Assign Hole Features\n"
                "Edit ValueListEditor1 > Cut3 > #1 = Plated Mounting Holes\n"
                "Click OK\n"
                "Click Assign Cut Out Features\n"
                "Tick clbCutOuts > Cut-Extrude3=\n"
                "Click OK\n"
                "Click Clear All Features\n"
                "Yes\n"
                "No\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  // The highest number in use is 7, so the cleared cuts become Cut8 and Cut9 in tree order. Cut7
  // was not tagged and is reported without being renamed.
  EXPECT_TRUE(
      InOrder(Output, {"Attribute deleted : BoardOutline", "Renamed : Extrusion1",
                       "Attribute deleted : PlatedMountingHoles", "Renamed : Cut8",
                       "No Attribute : Cut7", "Attribute deleted : CutOut_0", "Renamed : Cut9"}))
      << Output;
  const auto Saved = Open(Part, swDocPART);
  ASSERT_TRUE(Saved);
  EXPECT_TRUE(Tags(Saved).empty());
  // Cut3 does not come back, though its number was free once the cut had been renamed on tagging.
  EXPECT_EQ(Features(Saved, "Cut"), (std::vector<std::string>{"Cut8", "Cut7", "Cut9"}));
  EXPECT_EQ(Features(Saved, "Extrusion"), (std::vector<std::string>{"Extrusion1"}));
}

TEST_F(PcbToolsHostTest, ACadLineThatNamesNothingEndsTheRun)
{
  const std::string Part = Copy("examples/cad/hand-made-board.sldprt", "hand-made-board.sldprt");
  const std::string Before = Read(Part);
  // The face selection in the fourth line works, because the extrusion is called BoardOutline by
  // then. The fifth line fails and the run ends there, so the last click is not carried out.
  const std::string Output =
      Run(Part, "Click Assign PCB Outline\n"
                "Edit ValueListEditor1 > Board Outline > #1 = Boss-Extrude1\n"
                "Click OK\n"
                "Cad Select face BoardOutline > 0\n"
                "Cad Select feature NoSuchCut\n"
                "Click Clear Selected Feature\n");
  EXPECT_EQ(ExitCode, 1) << Output;
  EXPECT_TRUE(
      InOrder(Output, {"[cad] Select face BoardOutline > 0", "[cad] Select feature NoSuchCut",
                       "script.txt:5: no feature NoSuchCut in hand-made-board.sldprt for "
                       "\"Cad Select feature NoSuchCut\""}))
      << Output;
  // The outline had already been tagged in the open document when the script failed, so an equal
  // file proves that the host did not save on its way out.
  EXPECT_EQ(Read(Part), Before) << "nothing is saved after a script error";
}

TEST_F(PcbToolsHostTest, PlacingFromTheDocumentsFolderAddsTheTurnedOverChip)
{
  // The host runs where the documents lie: the assembly's own parts are found by their full name,
  // so the chip picked for the bottom is the one the assembly holds already.
  const std::string Assembly = CopyAssembly("", "hand-made-assembly.sldasm");
  const std::string Chip = Folder + "/hand-made-chip.sldprt";
  // The last argument starts the host in the test's folder; the picked path is still a full one.
  const std::string Placing = Run(Assembly,
                                  "Click Place Bottom Part\n"
                                  "Pick " +
                                      Chip + "\n",
                                  true);
  EXPECT_EQ(ExitCode, 0) << Placing;
  EXPECT_EQ(Placing.find("Failed to Open part for placement"), std::string::npos) << Placing;
  const auto Placed = Open(Assembly, swDocASSEMBLY);
  ASSERT_TRUE(Placed);
  // Both counts are needed. Two chips with one turned over means that a new one was added; a
  // single chip turned over would mean that the assembly's own chip had been flipped instead.
  int Chips = 0, TurnedOver = 0;
  for (const auto& C : Placed->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren())
    if (C->Name2().rfind("hand-made-chip-", 0) == 0)
    {
      ++Chips;
      TurnedOver += C->Transform2()->ArrayData()[8] < 0 ? 1 : 0;
    }
  EXPECT_EQ(Chips, 2) << Placing;
  EXPECT_EQ(TurnedOver, 1) << Placing;
}

TEST_F(PcbToolsHostTest, ASecondPlatedHoleIsRefusedAndLeftAsItWas)
{
  const std::string Plated1 = "Edit ValueListEditor1 > Cut-Extrude1 > #1 = Plated Mounting Holes\n";
  const std::string Plated3 = "Edit ValueListEditor1 > Cut-Extrude3 > #1 = Plated Mounting Holes\n";
  const std::string Dialog = "Click Assign Hole Features\n";
  // Both ways to ask for a second plated cut: after the first was saved as a tag, and in the same
  // grid before any tag exists. In Shown, the form's title stands once for each time the dialog
  // opens.
  struct TCase
  {
    const char* Name;
    std::string Script;
    std::vector<std::string> Shown;
  } Cases[] = {
      {"in a second dialog",
       Dialog + Plated1 + "Click OK\n" + Dialog + Plated3 + "Click OK\nOK\n",
       {"[form] Define Board Outline Hole Features", "-> Click OK",
        "[form] Define Board Outline Hole Features", "-> Click OK", "[box"}},
      {"in the same dialog",
       Dialog + Plated1 + Plated3 + "Click OK\nOK\n",
       {"[form] Define Board Outline Hole Features", "-> Click OK", "[box"}},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    // Copied again for each case, because the run before saved its tag into the file of the same
    // name.
    const std::string Part = Copy("examples/cad/hand-made-board.sldprt", "hand-made-board.sldprt");
    // Taken before the run, so the comparison at the end covers the whole feature and not just its
    // name.
    const nlohmann::json Before = Feature(Part, "Cut-Extrude3");
    const std::string Output = Run(Part, C.Script);
    EXPECT_EQ(ExitCode, 0) << Output;
    // One box for the second cut, naming it as left untagged and the cut that holds the role.
    std::vector<std::string> Shown = C.Shown;
    // The message gives the first cut by its new name, since Cut-Extrude1 was renamed
    // PlatedMountingHoles when it took the role.
    Shown.push_back("Cut-Extrude3 left untagged : a part has one Plated Mounting Holes cut, "
                    "PlatedMountingHoles");
    Shown.push_back("[cad] saved " + Part);
    EXPECT_TRUE(InOrder(Output, Shown)) << Output;
    const auto Saved = Open(Part, swDocPART);
    ASSERT_TRUE(Saved);
    // The whole list is compared: one tag, on the first cut, and nothing half made for the refused
    // one.
    EXPECT_EQ(Tags(Saved), std::vector<std::string>{"PlatedMountingHoles : SwPthMhCutAttribute"});
    // Its name, colour, description and sub-features as they were.
    EXPECT_EQ(Feature(Part, "Cut-Extrude3"), Before);
  }
}

TEST_F(PcbToolsHostTest, AnotherExtrusionCannotTakeTheBoardOutlineFromTheTaggedOne)
{
  // A part with two extrusions: the board's copy with its boss made an extrusion of its own.
  nlohmann::json Doc =
      nlohmann::json::parse(Read(SourceFile("examples/cad/hand-made-board.sldprt")));
  // The type is changed so that the part has a second extrusion which can be asked for as the
  // outline.
  for (auto& F : Doc["features"])
    if (F["name"] == "Boss-Extrude2")
      F["type"] = "Extrusion";
  const std::string Part = Write("two-extrusions.sldprt", Doc.dump(2));
  // Taken from the changed copy, so the new type is part of what has to stay the same.
  const nlohmann::json Before = Feature(Part, "Boss-Extrude2");
  const std::string Output = Run(Part, "Click Assign PCB Outline\n"
                                       "Edit ValueListEditor1 > Board Outline > #1 = "
                                       "Boss-Extrude1\n"
                                       "Click OK\n"
                                       "Click Assign PCB Outline\n"
                                       "Edit ValueListEditor1 > Board Outline > #1 = "
                                       "Boss-Extrude2\n"
                                       "Click OK\n"
                                       "OK\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, {"[box", "  BoardOutline already tagged as : PcbOutlineFeature",
                               "  Use Clear Selelected Feature before re-assigning this feature",
                               "[cad] saved " + Part}))
      << Output;
  // The box has to name the role that the feature already holds, not a fallback text.
  EXPECT_EQ(Output.find("UnknownAttribute"), std::string::npos) << Output;
  const auto Saved = Open(Part, swDocPART);
  ASSERT_TRUE(Saved);
  EXPECT_EQ(Tags(Saved), std::vector<std::string>{"BoardOutline : SwBoardOutlineExtrudeAttribute"});
  // Untouched: only the name of the face its sketch lies on follows the outline's new name.
  std::string Expected = Before.dump();
  // The 15 characters replaced are the 13 of the name and its two quotes. The quotes keep longer
  // names from matching, and the new text does not contain the old one, so searching on from the
  // same place comes to an end.
  for (size_t At = Expected.find("\"Boss-Extrude1\""); At != std::string::npos;
       At = Expected.find("\"Boss-Extrude1\"", At))
    Expected.replace(At, 15, "\"BoardOutline\"");
  // Both texts come from the JSON type that sorts its keys, so they can be compared as strings.
  EXPECT_EQ(Feature(Part, "Boss-Extrude2").dump(), Expected);
}

TEST_F(PcbToolsHostTest, AFeatureKeepsTheOneRoleItWasGivenFirst)
{
  const std::string Part = Copy("examples/cad/hand-made-board.sldprt", "hand-made-board.sldprt");
  // The script tries both directions: a plated hole asked to become a cut-out, then a cut-out
  // asked to become a hole. Each later step uses the name that the feature got from its first
  // role.
  const std::string Output = Run(Part, "Click Assign Hole Features\n"
                                       "Edit ValueListEditor1 > Cut-Extrude1 > #1 = Plated "
                                       "Mounting Holes\n"
                                       "Click OK\n"
                                       "Click Assign Cut Out Features\n"
                                       "Tick clbCutOuts > PlatedMountingHoles=\n"
                                       "Tick clbCutOuts > Cut-Extrude3=\n"
                                       "Click OK\n"
                                       "OK\n"
                                       "Click Assign Hole Features\n"
                                       "Edit ValueListEditor1 > CutOut_0 > #1 = Non-Plated "
                                       "Mounting Holes\n"
                                       "Click OK\n"
                                       "OK\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  // The boxes name the role, which is a different text from the tag's own name in the list below.
  EXPECT_TRUE(InOrder(Output, {"[form] Define Cut Out Features", "[box",
                               "  PlatedMountingHoles already tagged as : SwIdfDrilledHoleCut",
                               "[form] Define Board Outline Hole Features", "[box",
                               "  CutOut_0 already tagged as : SwCutOut", "[cad] saved " + Part}))
      << Output;
  const auto Saved = Open(Part, swDocPART);
  ASSERT_TRUE(Saved);
  // The refused cut stands before Cut-Extrude3 in the list, yet the cut-out gets number 0, so a
  // refusal uses up no number.
  EXPECT_EQ(Tags(Saved), (std::vector<std::string>{"PlatedMountingHoles : SwPthMhCutAttribute",
                                                   "CutOut_0 : SwCutOutFeatureAttribute_0"}));
  // Cut-Extrude2 was given no role and so keeps its name.
  EXPECT_EQ(Features(Saved, "Cut"),
            (std::vector<std::string>{"PlatedMountingHoles", "Cut-Extrude2", "CutOut_0"}));
}

TEST_F(PcbToolsHostTest, APartWithoutFeaturesGetsTheBoxAndNoDialog)
{
  nlohmann::json Doc =
      nlohmann::json::parse(Read(SourceFile("examples/cad/hand-made-chip.sldprt")));
  auto& List = Doc["features"];
  // Erasing from the end keeps the indexes still to come valid. The comparison is made before the
  // decrement, so the unsigned index stops at 0 and an empty list is not entered.
  for (size_t I = List.size(); I-- > 0;)
    if (List[I]["type"] != "RefPlane")
      List.erase(I);
  const std::string Part = Write("bare.sldprt", Doc.dump(2));
  // Each click is followed by one "OK" for the message box and by no dialog lines.
  const std::string Output = Run(Part, "Click Assign PCB Outline\n"
                                       "OK\n"
                                       "Click Assign Hole Features\n"
                                       "OK\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, {"[box", "  No features to assign", "[box", "  No features to assign",
                               "[command] InvokePcbTools done"}))
      << Output;
  // The boxes alone would not prove this: a dialog could still have opened after one of them.
  EXPECT_EQ(Output.find("[form] Define"), std::string::npos) << Output;
}

TEST_F(PcbToolsHostTest, AssignOutlinePartTagsTheComponentChosen)
{
  // Here the documents lie in a sub-folder and the host is not started in it, so the parts have to
  // be found through the assembly's own location.
  const std::string Assembly = CopyAssembly("parts", "hand-made-assembly.sldasm");
  const std::string Output = Run(Assembly, "Click Assign Outline Part\n"
                                           "Edit ValueListEditor1 > PCB Outline Part > #1 = "
                                           "hand-made-connector-1\n"
                                           "Click OK\n");
  EXPECT_EQ(ExitCode, 0) << Output;
  // The chosen component must lead to its part document; this message would mean that something
  // else had been taken for it.
  EXPECT_EQ(Output.find("is not the correct document type"), std::string::npos) << Output;
  EXPECT_TRUE(InOrder(Output, {"[form] Define Board Outline Part", "[cad] saved " + Assembly}))
      << Output;
  const auto Saved = Open(Assembly, swDocASSEMBLY);
  ASSERT_TRUE(Saved);
  const auto List = Tags(Saved);
  // The component keeps its name hand-made-connector-1: it is tagged as the outline part but not
  // renamed.
  EXPECT_NE(
      std::find(List.begin(), List.end(), "hand-made-connector-1 : SwBoardOutlinePartAttribute"),
      List.end())
      << Output;
}

TEST_F(PcbToolsHostTest, PartDataAssignedOnceCarriesTheFootprintToTheSync)
{
  // The hand-made assembly as the board's own, its chip and connector given part data once.
  const std::string Assembly = CopyAssembly("c/Designs", "Rectangular.sldasm");
  // The cells are addressed by column title here. No footprint is entered, so the one found later
  // has to come from the package name.
  const std::string Output = Run(Assembly, "Click Assign Part Data\n"
                                           "Edit sgPartData > #1 > Designator = J1\n"
                                           "Edit sgPartData > #1 > Package Name = HDR2\n"
                                           "Edit sgPartData > #2 > Designator = U1\n"
                                           "Edit sgPartData > #2 > Package Name = SOIC8\n"
                                           "Click OK\n");
  // Asserted, because the synchronisation below would have nothing to work on if the part data had
  // not been saved.
  ASSERT_EQ(ExitCode, 0) << Output;
  const std::string Sync = SyncBoard();
  EXPECT_EQ(ExitCode, 0) << Sync;
  // A changed footprint would be reported if the tag did not carry the same one as the board's
  // component.
  EXPECT_EQ(Sync.find("Footprint Changed"), std::string::npos) << Sync;
  EXPECT_NE(Sync.find("[board] saved"), std::string::npos) << Sync;
  const nlohmann::json Saved = nlohmann::json::parse(Read(Board));
  // Both pointers lead into Saved, so it has to stay alive and unchanged while they are used.
  const nlohmann::json* U1 = nullptr;
  const nlohmann::json* J1 = nullptr;
  for (const auto& O : Saved["objects"])
    if (O.value("kind", "") == "component")
    {
      const std::string Designator = O["designator"].value("text", "");
      if (Designator == "U1")
        U1 = &O;
      else if (Designator == "J1")
        J1 = &O;
    }
  // Asserted first, as the checks below read through the pointers.
  ASSERT_TRUE(U1) << Sync;
  ASSERT_TRUE(J1) << Sync;
  // The board's positions are in mil: 2968.5039 * 0.0254 is 75.4 mm, and the y value below is 45.4
  // mm in the same way.
  EXPECT_NEAR((*U1)["x"].get<double>(), 2968.5039, 1e-3) << Sync;
  EXPECT_NEAR((*U1)["y"].get<double>(), 1787.4016, 1e-3) << Sync;
  // J1 is not among the example board's own components; its footprint is the package name typed
  // for the connector.
  EXPECT_EQ((*J1)["pattern"], "HDR2") << Sync;
}

TEST_F(PcbToolsHostTest, AnEmptiedPackageNameIsRefusedAndNoComponentLosesItsFootprint)
{
  const std::string Assembly = CopyAssembly("c/Designs", "Rectangular.sldasm");
  // Nothing follows the equals sign, so the cell is emptied. The last "OK" answers the box that
  // refuses it.
  const std::string Output = Run(Assembly, "Click Assign Part Data\n"
                                           "Edit sgPartData > #1 > Designator = J1\n"
                                           "Edit sgPartData > #1 > Package Name = \n"
                                           "Click OK\n"
                                           "OK\n");
  ASSERT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, {"-> Click OK", "[box", "Package Name not assigned"})) << Output;
  // Run in spite of the refusal, to show that the rejected row left nothing behind that could
  // reach the board.
  const std::string Sync = SyncBoard();
  EXPECT_EQ(ExitCode, 0) << Sync;
  const nlohmann::json Saved = nlohmann::json::parse(Read(Board));
  for (const auto& O : Saved["objects"])
    if (O.value("kind", "") == "component")
    {
      // A missing footprint counts as an empty one here, so both fail. The next check makes sure
      // that the refused designator was not added as a component either.
      EXPECT_NE(O.value("pattern", ""), "") << O.dump() << "\n" << Sync;
      EXPECT_NE(O["designator"].value("text", ""), "J1") << Sync;
    }
}

} // namespace

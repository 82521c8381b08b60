// Board and library files holding every kind of object: reading, canonical writing, round trips.
#include "platform/host/sim/SimLibraryFile.h"
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/host/sim/SimPcbRules.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

/// A board with one object of every kind the file holds (and a component holding a body and a
/// region).
const char* const cEveryKindBoard = R"json({
  "format": "vedidi-board", "version": 1, "units": "mm", "fileName": "C:\\Designs\\Every.PcbDoc",
  "nets": ["GND"],
  "objects": [
    {"kind": "track", "layer": "Top", "x1": 1, "y1": 1, "x2": 2, "y2": 1, "width": 0.2},
    {"kind": "text", "layer": "TopOverlay", "text": "T1", "x": 5, "y": 5, "size": 1, "width": 0.1,
     "strokes": [[5, 5, 5.5, 6], [5.5, 6, 6, 5]]},
    {"kind": "text", "layer": "TopOverlay", "text": "NONE", "x": 5, "y": 8, "size": 1, "width": 0.1, "strokes": []},
    {"kind": "region", "layer": "MultiLayer", "regionKind": "boardCutout", "name": "CutOut_1",
     "points": [[10, 10], [12, 10], [12, 12], [10, 12]], "holes": [[[10.5, 10.5], [11, 10.5], [11, 11]]]},
    {"kind": "polygon", "layer": "Bottom", "net": "GND", "name": "GND pour", "hatchStyle": "hatch45", "removeDead": true,
     "segments": [{"kind": "line", "x": 20, "y": 20}, {"kind": "arc", "x": 30, "y": 20, "cx": 25, "cy": 20, "radius": 5, "angle1": 0, "angle2": 180}],
     "pieces": [{"kind": "region", "layer": "Bottom", "net": "GND", "points": [[20, 20], [30, 20], [25, 25]]}]},
    {"kind": "splitPlane", "layer": "Plane1", "net": "GND",
     "segments": [{"kind": "line", "x": 0, "y": 0}, {"kind": "line", "x": 40, "y": 0}, {"kind": "line", "x": 40, "y": 40}],
     "pieces": [{"kind": "region", "layer": "Plane1", "net": "GND", "points": [[0, 0], [40, 0], [40, 40]]}]},
    {"kind": "body", "layer": "Top", "identifier": "Box", "standoffHeight": 0.1, "overallHeight": 2, "color": 255, "opacity": 0.5,
     "points": [[1, 1], [3, 1], [3, 2]], "model": {"type": "extruded", "maxZ": 2.1, "dz": 0.1}},
    {"kind": "rule", "ruleKind": "room", "layer": "Bottom", "name": "R1", "scope1": "TouchesRoom(R1)", "confine": "out",
     "segments": [{"kind": "line", "x": 0, "y": 0}, {"kind": "line", "x": 10, "y": 0}, {"kind": "line", "x": 10, "y": 10}]},
    {"kind": "rule", "ruleKind": "height", "name": "H1", "scope1": "OnLayer('Top Layer') and TouchesRoom(R1)",
     "maxHeight": 5, "preferedHeight": 5, "minHeight": 0},
    {"kind": "rule", "ruleKind": "clearance", "name": "Outlining Zero Clearance", "comment": "Auto Generated For Outlining", "gap": 0.000254},
    {"kind": "rule", "ruleKind": "diffPair", "name": "DP1", "maxGap": 0.3},
    {"kind": "component", "layer": "Top", "pattern": "BOX", "x": 50, "y": 50, "sourceLibReference": "BOX|Tall",
     "sourceUniqueId": "\\ABCD", "defaultPcb3DModel": "C:\\Lib\\Box.sldprt|Tall",
     "designator": {"layer": "TopOverlay", "text": "U1", "x": 50, "y": 52, "size": 1, "width": 0.1},
     "children": [
       {"kind": "body", "layer": "Top", "identifier": "Model", "model": {"type": "generic", "file": "C:\\Models\\box.step", "rotX": 90,
        "embedded": true, "stepText": "ISO-10303-21;\r\nEND-ISO-10303-21;\r\n", "originX": 50, "originY": 49, "rotation": 90}},
       {"kind": "body", "layer": "Top", "identifier": "Pin", "model": {"type": "cylinder", "radius": 0.5, "height": 3, "color": 16777215}},
       {"kind": "body", "layer": "Top", "identifier": "Dome", "model": {"type": "sphere", "radius": 1, "empty": true}},
       {"kind": "region", "layer": "TopOverlay", "points": [[49, 49], [51, 49], [51, 51]]}
     ]},
    {"kind": "arc", "layer": "Bottom", "cx": 60, "cy": 60, "radius": 2, "width": 0.2, "startAngle": 45, "endAngle": 270},
    {"kind": "pad", "layer": "MultiLayer", "name": "MH1", "x": 70, "y": 70, "xSize": 3, "ySize": 3, "shape": "round",
     "holeSize": 1.6, "plated": false},
    {"kind": "via", "layer": "MultiLayer", "net": "GND", "x": 75, "y": 70, "size": 0.6, "holeSize": 0.3,
     "startLayer": "Top", "stopLayer": "Bottom"},
    {"kind": "fill", "layer": "KeepOut", "keepout": true, "x1": 80, "y1": 80, "x2": 85, "y2": 82, "rotation": 30}
  ]
})json";

// Adds no members of its own: the tests take Sim from THostSimTest, and the class gives them a
// suite name. GoogleTest builds a new fixture object for each TEST_F, so members set in one test
// do not carry over into the next.
class BoardFileKindsTest : public THostSimTest
{
};

// Reads the board, writes it, reads the result and writes again; the two written texts must be
// equal. The source text is not compared, as it is laid out by hand and its millimetres are first
// rounded to whole internal units. A value dropped by the first write would leave both texts
// equal, so the checks after that look into the second board's objects.
TEST_F(BoardFileKindsTest, EveryKindRoundTripsExactly)
{
  TBoardFileRead first = ReadBoardJson(cEveryKindBoard, "every.json", nullptr);
  // ASSERT and not EXPECT, because the next line dereferences the board; the reader's error is
  // printed if there is none.
  ASSERT_TRUE(first.Board) << first.Error;
  const std::string text = WriteBoardJson(*first.Board);
  TBoardFileRead second = ReadBoardJson(text, "every.json", nullptr);
  ASSERT_TRUE(second.Board) << second.Error;
  EXPECT_EQ(WriteBoardJson(*second.Board), text);

  // A flat list in file order, from which the checks below pick by position. The file's 16 entries
  // become 24 objects: two pieces, the component's two texts and its four children are added. An
  // object put into cEveryKindBoard shifts the ones after it, so the expected kinds and the
  // indexes below must move with it.
  auto objects = second.Board->Objects();
  std::vector<int> kinds;
  // The component's entry spells out only a designator, yet two texts follow the component, at
  // indexes 14 and 15.
  for (const auto& object : objects)
    kinds.push_back(object->Kind);
  // The polygon and the split plane are each followed by their piece; the component by its texts
  // and children.
  EXPECT_EQ(kinds,
            (std::vector<int>{
                eTrackObject,         eTextObject,          eTextObject,          eRegionObject,
                ePolyObject,          eRegionObject,        eSplitPlaneObject,    eRegionObject,
                eComponentBodyObject, eRuleObject,          eRuleObject,          eRuleObject,
                eRuleObject,          eComponentObject,     eTextObject,          eTextObject,
                eComponentBodyObject, eComponentBodyObject, eComponentBodyObject, eRegionObject,
                eArcObject,           ePadObject,           eViaObject,           eFillObject}));

  auto strokes = std::dynamic_pointer_cast<IPCB_Text>(objects[1])->ConvertToStrokeArray();
  ASSERT_EQ(strokes->GetState_Count(), 2);
  // Stroke records count from 1, so this is the first stroke, [5, 5, 5.5, 6]. Lengths are whole
  // units of 1/10000 mil: 5 mm is 5 / 0.0254 * 10000 = 1968503.9, rounded to 1968504, and 5.5 and
  // 6 mm give 2165354 and 2362205.
  EXPECT_EQ(strokes->GetState_StrokeRecord(1), (TStrokeRecord{1968504, 1968504, 2165354, 2362205}));
  // The text "NONE" has an empty strokes list, which must come back as an array with a count of 0,
  // neither null nor filled with strokes derived from the letters.
  EXPECT_EQ(
      std::dynamic_pointer_cast<IPCB_Text>(objects[2])->ConvertToStrokeArray()->GetState_Count(),
      0);

  auto cutOut = std::dynamic_pointer_cast<IPCB_Region>(objects[3]);
  EXPECT_EQ(cutOut->GetState_Kind(), eRegionKind_BoardCutout);
  EXPECT_EQ(cutOut->GetState_Name(), "CutOut_1");
  EXPECT_EQ(cutOut->GetHoleCount(), 1);
  // Contour points count from 0, unlike stroke records: point 1 of the hole is [11, 10.5], and 11
  // mm is 4330708.7 units, rounded up.
  EXPECT_EQ(cutOut->GetHoleContour(0)->GetState_PointX(1), 4330709);

  auto polygon = std::dynamic_pointer_cast<IPCB_Polygon>(objects[4]);
  EXPECT_EQ(polygon->GetState_PolyHatchStyle(), ePolyHatch45);
  EXPECT_TRUE(polygon->GetState_RemoveDead());
  // Segments count from 0 too, so 1 is the arc. Its angles stay in degrees and are not converted
  // as lengths are.
  EXPECT_EQ(polygon->GetState_Segments(1).Kind, ePolySegmentArc);
  EXPECT_EQ(polygon->GetState_Segments(1).Angle2, 180);
  auto piece = std::dynamic_pointer_cast<IPCB_Region>(objects[5]);
  // A piece must lead back to the very polygon object in the list, hence the comparison of
  // pointers; an equal copy would fail.
  EXPECT_EQ(piece->Polygon().get(), polygon.get());
  EXPECT_EQ(piece->GetNet()->GetState_Name(), "GND");
  auto plane = std::dynamic_pointer_cast<IPCB_SplitPlane>(objects[6]);
  // The split plane and its piece are tied through the polygon that the plane returns, so that
  // polygon is compared and not the plane itself.
  EXPECT_EQ(std::dynamic_pointer_cast<IPCB_Region>(objects[7])->Polygon().get(),
            plane->Polygon().get());

  auto body = std::dynamic_pointer_cast<IPCB_ComponentBody>(objects[8]);
  EXPECT_EQ(body->GetState_Identifier(), "Box");
  EXPECT_EQ(body->GetBodyColor3D(), 255u);
  // 0.1 mm is 39370.08 units, kept as 39370.
  EXPECT_EQ(body->GetStandoffHeight(), 39370);
  ASSERT_TRUE(body->Model());
  EXPECT_EQ(body->Model()->GetState_ModelType(), e3DModelType_Extruded);

  // The kinds list shows the four rules alike as eRuleObject. These casts check what it cannot:
  // that each ruleKind made an object of the matching rule interface.
  auto room = std::dynamic_pointer_cast<IPCB_ConfinementConstraint>(objects[9]);
  ASSERT_TRUE(room);
  EXPECT_EQ(room->GetState_Kind(), eConfineOut);
  EXPECT_EQ(room->GetState_V7Layer(), BottomLayerV7());
  EXPECT_EQ(room->GetState_PointCount(), 3);
  auto height = std::dynamic_pointer_cast<IPCB_MaxMinHeightConstraint>(objects[10]);
  ASSERT_TRUE(height);
  EXPECT_EQ(height->GetState_MaxHeight(), 1968504);
  auto clearance = std::dynamic_pointer_cast<IPCB_ClearanceConstraint>(objects[11]);
  ASSERT_TRUE(clearance);
  // A very small length that still has to survive the round trip: 0.000254 mm is 0.01 mil, which
  // is 100 units. A writer that cut off the decimals too early would change it.
  EXPECT_EQ(clearance->GetState_Gap(), 100);
  EXPECT_EQ(clearance->GetState_Comment(), "Auto Generated For Outlining");
  EXPECT_TRUE(std::dynamic_pointer_cast<IPCB_DifferentialPairsRoutingRule>(objects[12]));

  // Indexes 16 to 18 are the component's first three children, after the component at 13 and its
  // texts at 14 and 15. The cast goes to the simulator's own class because BodyModel is read
  // directly.
  auto generic = std::dynamic_pointer_cast<TSimComponentBody>(objects[16]);
  EXPECT_EQ(generic->BodyModel->FileName, "C:\\Models\\box.step");
  EXPECT_EQ(generic->BodyModel->RotX, 90);
  EXPECT_TRUE(generic->BodyModel->Embedded);
  // Nothing in the body's own JSON says that it belongs to a component; that has to come from its
  // place under "children".
  EXPECT_TRUE(generic->GetState_InComponent());
  EXPECT_EQ(std::dynamic_pointer_cast<TSimComponentBody>(objects[17])->BodyModel->ModelType,
            e3DModelType_Cylinder);
  EXPECT_EQ(std::dynamic_pointer_cast<TSimComponentBody>(objects[18])->BodyModel->ModelType,
            e3DModelType_Sphere);
}

// Each row holds one faulty object. Reading it must give no board at all, not one with the object
// left out, and an error that names the file, the JSON path and the fault.
TEST_F(BoardFileKindsTest, MalformedNewKindsAreRefusedWithTheirPath)
{
  struct TRow
  {
    // Goes into SCOPED_TRACE, so a failed check tells which row it came from.
    const char* Name;
    // Pasted in as the sole entry of "objects", which is why the expected paths start with
    // $.objects[0].
    const char* Object;
    // The text expected right after "bad.json: ". It may stop early, as "expected one of" does,
    // because the message is searched for it and whatever follows is not compared.
    const char* Error;
  };
  const TRow rows[] = {
      {"UnknownRegionKind", R"({"kind": "region", "regionKind": "hole", "points": []})",
       "$.objects[0].regionKind: expected one of"},
      {"PointNotAPair", R"({"kind": "region", "points": [[1, 2, 3]]})",
       "$.objects[0].points[0]: expected [x, y]"},
      {"RuleWithoutKind", R"({"kind": "rule", "name": "R"})", "$.objects[0].ruleKind: missing"},
      {"HeightKeyOnRoom", R"({"kind": "rule", "ruleKind": "room", "maxHeight": 5})",
       "$.objects[0].maxHeight: unknown key"},
      {"UnknownModelType", R"({"kind": "body", "model": {"type": "mesh"}})",
       "$.objects[0].model.type: expected one of"},
      {"PieceOfAnotherKind", R"({"kind": "polygon", "pieces": [{"kind": "pad"}]})",
       "$.objects[0].pieces[0].kind: expected \"region\", \"track\" or \"arc\""},
      {"NegativeIslandArea", R"({"kind": "polygon", "islandAreaThreshold": -1})",
       "$.objects[0].islandAreaThreshold: expected an area of 0 or more"},
      {"HugeIslandArea", R"({"kind": "polygon", "islandAreaThreshold": 1e12})",
       "$.objects[0].islandAreaThreshold: area out of range"},
      {"StrokeOfThree", R"({"kind": "text", "strokes": [[1, 2, 3]]})",
       "$.objects[0].strokes[0]: expected [x1, y1, x2, y2]"},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Name);
    const std::string text =
        std::string(R"({"format": "vedidi-board", "units": "mil", "objects": [)") + row.Object +
        "]}";
    TBoardFileRead read = ReadBoardJson(text, "bad.json", nullptr);
    EXPECT_FALSE(read.Board);
    EXPECT_NE(read.Error.find(std::string("bad.json: ") + row.Error), std::string::npos)
        << read.Error;
  }
}

// The same read, write, read, write check as for a board, followed by checks on the second library
// and then by a library that must be refused.
TEST_F(BoardFileKindsTest, LibraryWithEveryKindRoundTripsExactly)
{
  const std::string text =
      R"({"format": "vedidi-pcblib", "units": "mil", "fileName": "C:\\Libs\\A.PcbLib", "current": "B",
    "footprints": [
      {"pattern": "A", "x": -10, "height": 20, "objects": [
        {"kind": "pad", "layer": "Top", "name": "1", "x": -50, "y": 0, "xSize": 50, "ySize": 50, "shape": "round", "holeSize": 0},
        {"kind": "body", "layer": "Top", "identifier": "A-Body", "points": [[-60, -30], [60, -30], [60, 30]],
         "model": {"type": "extruded", "maxZ": 20}},
        {"kind": "region", "layer": "TopOverlay", "points": [[0, 0], [1, 0], [1, 1]]},
        {"kind": "track", "layer": "TopOverlay", "x1": -60, "y1": -40, "x2": 60, "y2": -40, "width": 5},
        {"kind": "arc", "layer": "TopOverlay", "cx": 0, "cy": 0, "radius": 70, "width": 5, "startAngle": 0, "endAngle": 180},
        {"kind": "via", "layer": "MultiLayer", "x": 0, "y": 20, "size": 20, "holeSize": 10, "startLayer": "Top", "stopLayer": "Bottom"},
        {"kind": "text", "layer": "TopOverlay", "text": ".Designator", "x": -60, "y": 50, "size": 30, "width": 5},
        {"kind": "fill", "layer": "TopPaste", "x1": -55, "y1": -5, "x2": -45, "y2": 5},
        {"kind": "polygon", "layer": "Top", "segments": [{"kind": "line", "x": -10, "y": -10}, {"kind": "line", "x": 10, "y": -10},
          {"kind": "line", "x": 0, "y": 10}], "pieces": [{"kind": "region", "layer": "Top", "points": [[-10, -10], [10, -10], [0, 10]]}]}]},
      {"pattern": "B", "objects": []}]})";
  TLibraryFileRead first = ReadLibraryJson(text, "a.json", nullptr);
  ASSERT_TRUE(first.Library) << first.Error;
  EXPECT_TRUE(first.Warnings.empty()); // footprint-relative negative values are usual
  const std::string written = WriteLibraryJson(*first.Library);
  TLibraryFileRead second = ReadLibraryJson(written, "a.json", nullptr);
  ASSERT_TRUE(second.Library) << second.Error;
  EXPECT_EQ(WriteLibraryJson(*second.Library), written);
  auto& library = *second.Library;
  ASSERT_EQ(library.Components.size(), 2u);
  // B is the second footprint, so this shows that "current" was followed; falling back to the
  // first one would give A.
  EXPECT_EQ(library.CurrentComponent()->GetState_Pattern(), "B");
  // The library is in mils, at 10000 units each: x of -10 becomes -100000, and the height of 20
  // below becomes 200000.
  EXPECT_EQ(library.Components[0]->X, -100000);
  EXPECT_EQ(library.Components[0]->Height, 200000);
  // Children holds the footprint's nine entries and no more. The polygon's piece is not listed
  // after it, unlike in a board's Objects(), where a piece follows its polygon.
  std::vector<int> kinds;
  for (const auto& child : library.Components[0]->Children)
    kinds.push_back(child->Kind);
  EXPECT_EQ(kinds,
            (std::vector<int>{ePadObject, eComponentBodyObject, eRegionObject, eTrackObject,
                              eArcObject, eViaObject, eTextObject, eFillObject, ePolyObject}));
  EXPECT_EQ(library.Board()->GetState_FileName(), "C:\\Libs\\A.PcbLib");

  // The text lists no footprints, so "X" cannot match one. The message is compared whole here, not
  // searched for a part.
  TLibraryFileRead bad = ReadLibraryJson(
      R"({"format": "vedidi-pcblib", "units": "mil", "current": "X"})", "b.json", nullptr);
  EXPECT_FALSE(bad.Library);
  EXPECT_EQ(bad.Error, "b.json: $.current: no footprint of that name");
}

// What the editor gives depends on the document in front. The test goes through no document, a
// library in front of a board, and the board in front again.
TEST_F(BoardFileKindsTest, FocusedLibraryDocumentGivesTheLibraryAndItsBoard)
{
  const auto folder = std::filesystem::temp_directory_path() / "vantori-host2-library-doc";
  std::filesystem::create_directories(folder);
  const auto path = (folder / "parts.json").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before OpenLibraryFile reads it. A named stream would have to be closed first.
  std::ofstream(path)
      << R"({"format": "vedidi-pcblib", "units": "mil", "fileName": "C:\\Libs\\Parts.PcbLib",
    "footprints": [{"pattern": "0805"}]})";
  auto editor = GetPCBEditor();
  EXPECT_FALSE(editor->GetCurrentPCBLibrary());
  // Opened before the library, so that there is another document to bring to the front at the end.
  Sim.addBoard("C:\\Designs\\Main.PcbDoc");
  // An empty string means success. Opening must also bring the library to the front, as the next
  // line asks for it without focusing it.
  ASSERT_EQ(OpenLibraryFile(*Sim.PcbServer(), path), "");
  auto library = editor->GetCurrentPCBLibrary();
  ASSERT_TRUE(library);
  // The file names no "current", so its one footprint is the current one.
  EXPECT_EQ(library->CurrentComponent()->GetState_Pattern(), "0805");
  auto board = editor->GetCurrentPCBBoard();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->GetState_FileName(), "C:\\Libs\\Parts.PcbLib");
  // The editor and the library must hand out one and the same board object, not two that look
  // alike.
  EXPECT_EQ(board.get(), library->Board().get());
  auto document = Sim.Client()->GetDocumentByPath("C:\\Libs\\Parts.PcbLib");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->GetKind(), "PCBLIB");
  // A footprint made by the editor joins the library when registered.
  auto footprint = editor->CreatePCBLibComp();
  ASSERT_TRUE(footprint);
  library->RegisterComponent(footprint);
  // The 0805 from the file and the footprint just registered make two.
  EXPECT_EQ(std::dynamic_pointer_cast<TSimLibrary>(library)->Components.size(), 2u);
  // Another document in front: no library.
  Sim.focusDocument(std::dynamic_pointer_cast<TSimServerDocument>(
      Sim.Client()->GetDocumentByPath("C:\\Designs\\Main.PcbDoc")));
  // The library has not been closed here; losing its place in front is enough for the editor to
  // give null.
  EXPECT_FALSE(editor->GetCurrentPCBLibrary());
  EXPECT_EQ(editor->GetCurrentPCBBoard()->GetState_FileName(), "C:\\Designs\\Main.PcbDoc");
  // Reached only if the ASSERTs above held, since a failed one returns from the test at once. A
  // folder left behind that way does no harm to the next run: create_directories accepts it, and
  // the file is overwritten.
  std::filesystem::remove_all(folder);
}

// The path starts from __FILE__: three steps up from tests/platform/host lead to the folder that
// holds "examples". The test therefore needs the source tree at run time, and moving this source
// to another depth changes the number of ".." steps.
TEST_F(BoardFileKindsTest, ExampleLibraryLoads)
{
  TLibraryFileRead read = LoadLibraryFile((std::filesystem::path(__FILE__).parent_path() / ".." /
                                           ".." / ".." / "examples" / "small-library.json")
                                              .string(),
                                          nullptr);
  ASSERT_TRUE(read.Library) << read.Error;
  EXPECT_EQ(read.Library->Components.size(), 2u);
}

} // namespace

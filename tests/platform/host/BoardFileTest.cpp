// JSON board files: units, canonical round trips, refusals naming the JSON path, warnings, the
// example boards, and the host's board documents opened from and saved to files.
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimContext.h"
#include "platform/host/sim/SimLibraryFile.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/rtl/FaultInjection.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

// Drives the board reader and writer from both ends: a text or file is read into a TSimBoard,
// written to canonical text and read again. DescribeBoard flattens a board into lines, so two
// boards can be compared without the writer's help, while byte comparison checks the writer
// itself. Tables of bad files go through ExpectRefused, which checks the error, its position and
// the absence of warnings. Tests that write to disk work in a temporary folder made by their
// fixture's SetUp and removed by its TearDown, so the sample boards stay as they are.
const fs::path cDataDir = fs::path(__FILE__).parent_path() / ".." / ".." / "data" / "boards";
// Both folders are found from __FILE__: two levels up from this source's folder lies the tests
// folder with its data, three levels up the folder that holds the examples. Moving this source to
// another depth breaks both paths.
const fs::path cExamplesDir = fs::path(__FILE__).parent_path() / ".." / ".." / ".." / "examples";

// Returns the bytes of a file as they stand, for comparing a file before and after a save. A file
// that cannot be opened gives an empty string rather than an error.
std::string ReadText(const fs::path& aPath)
{
  // Binary mode keeps line ends untranslated, so that equal strings mean equal files.
  std::ifstream in(aPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// What a test compares of an object: kind, layer, flags, net, geometry and the values of its kind.
std::string Describe(TSimPrimitive& aObject)
{
  // The parts are joined in a fixed order with short marks, so a failed comparison shows which
  // value differs. A field left out here can be lost in a round trip without DescribeBoard
  // noticing, so a new field of a kind belongs in its branch below.
  std::ostringstream out;
  // The geometry common to all kinds is taken from the bounding rectangle; the branches below add
  // what the rectangle cannot tell, such as a track's width or an arc's angles.
  const TCoordRect r = aObject.BoundingRectangle();
  out << aObject.Kind << " L" << aObject.Layer << " s" << aObject.Selected << aObject.Keepout
      << aObject.Moveable << aObject.InPolygon << aObject.TearDrop << " c"
      << aObject.GetState_InComponent() << " n"
      << (aObject.Net ? aObject.Net->GetState_Name() : "-") << " [" << r.left << "," << r.bottom
      << "," << r.right << "," << r.top << "]";
  // The casts are tried one after the other rather than as alternatives, and an object that
  // matches none of them is described by the common part alone.
  if (auto* t = dynamic_cast<TSimTrack*>(&aObject))
    out << " w" << t->Width << " d" << (t->DimensionObject != nullptr);
  if (auto* a = dynamic_cast<TSimArc*>(&aObject))
    out << " a" << a->StartAngle << "/" << a->EndAngle << " r" << a->Radius;
  if (auto* p = dynamic_cast<TSimPad*>(&aObject))
    out << " " << p->Name << " " << p->MidXSize << "x" << p->BotYSize << " h" << p->HoleSize << "/"
        << p->HoleType << "/" << p->HoleWidth << "/" << p->HoleRotation << " p" << p->Plated
        << " st" << p->PlaneConnectionStyle << "/" << p->PowerPlaneClearance << "/"
        << p->ReliefEntries << " sh" << p->TopShape << p->MidShape << p->BotShape;
  if (auto* v = dynamic_cast<TSimVia*>(&aObject))
    out << " h" << v->HoleSize << " " << v->LowLayer << "-" << v->HighLayer << " st"
        << v->PlaneConnectionStyle;
  if (auto* x = dynamic_cast<TSimText*>(&aObject))
    out << " '" << x->Text << "' " << x->Width << " f" << x->FontID << x->FontName()
        << x->UseTTFonts << x->Bold << x->Italic << x->Inverted << x->Mirror
        << x->InvertedTTTextBorder() << " r" << x->Rotation << " d" << x->Designator
        << x->CommentText;
  if (auto* f = dynamic_cast<TSimFill*>(&aObject))
    out << " r" << f->Rotation;
  if (auto* c = dynamic_cast<TSimComponent*>(&aObject))
    out << " " << c->Pattern << " k" << c->ComponentKind << " h" << c->Height << " r" << c->Rotation
        << " on" << c->NameOn << c->CommentOn << " children" << c->Children.size();
  return out.str();
}

// Gives one line for each object in the board's own order, then one for the outline and one for
// the board's head and layers. Because the order counts, a round trip that keeps the objects but
// shuffles them compares as different.
std::vector<std::string> DescribeBoard(TSimBoard& aBoard)
{
  std::vector<std::string> lines;
  for (const auto& object : aBoard.Objects())
    lines.push_back(Describe(*object));
  const auto& outline = *aBoard.Outline;
  std::ostringstream shape;
  shape << "outline " << outline.PointCount << " t" << outline.TrackSize;
  // Walks all stored segments, not just PointCount of them, so the closing segment is compared as
  // well.
  for (const auto& s : outline.Segments)
    shape << " (" << s.Kind << " " << s.vx << "," << s.vy << " " << s.cx << "," << s.cy << " "
          << s.Radius << " " << s.Angle1 << "-" << s.Angle2 << ")";
  lines.push_back(shape.str());
  std::ostringstream board;
  board << aBoard.FileName << " " << aBoard.XOrigin << "," << aBoard.YOrigin << " "
        << aBoard.XCursor << "," << aBoard.YCursor << " u" << aBoard.DisplayUnit << " nets"
        << aBoard.Nets.size();
  // Layers are described by id, name and the two flags, so a layer that comes back under another
  // id shows up here.
  for (const auto& [id, layer] : aBoard.LayerStack->Layers)
    board << " " << id << layer->Name << layer->InStack << layer->Displayed;
  lines.push_back(board.str());
  return lines;
}

// The same numbers are read once as mil and once as mm. One mil is 10000 host units and one mm is
// 10000 / 0.0254, about 393700.787, so x1 = 1 becomes 10000 or 393701, and x2 = -2.5 becomes
// -25000 or -984252.
TEST(BoardFileTest, LengthsFollowTheFilesUnits)
{
  // The tail shared by both texts; each text below puts its own head with its own units in front
  // of it.
  const std::string track =
      R"(, "objects": [{"kind": "track", "x1": 1, "y1": 0.00005, "x2": -2.5, "y2": 0, "width": 0}]})";
  auto mil =
      ReadBoardJson(R"({"format": "vedidi-board", "units": "mil")" + track, "mil.json", nullptr);
  auto mm =
      ReadBoardJson(R"({"format": "vedidi-board", "units": "mm")" + track, "mm.json", nullptr);
  ASSERT_TRUE(mil.Board) << mil.Error;
  ASSERT_TRUE(mm.Board) << mm.Error;
  auto milTrack = std::dynamic_pointer_cast<TSimTrack>(mil.Board->Objects().at(0));
  auto mmTrack = std::dynamic_pointer_cast<TSimTrack>(mm.Board->Objects().at(0));
  EXPECT_EQ(milTrack->X1, 10000);
  EXPECT_EQ(milTrack->Y1, 0); // half a unit rounds to the even neighbour
  EXPECT_EQ(milTrack->X2, -25000);
  EXPECT_EQ(mmTrack->X1, 393701);
  // 0.00005 mm is 19.685 units, which rounds to 20, while the same number in mil is exactly half a
  // unit.
  EXPECT_EQ(mmTrack->Y1, 20);
  EXPECT_EQ(mmTrack->X2, -984252);
}

// Writes coordinates in each unit and expects every one back exactly. In mm one host unit is
// 0.00000254, so a writer that printed too few digits would pass for mil and fail here.
TEST(BoardFileTest, NoHostUnitIsLostInEitherUnit)
{
  // The fixed seed gives the same values in each run, so a failure can be repeated. The generator
  // stands outside the loop, so the mm round goes on with other random values than the mil round
  // had.
  std::mt19937 random(99);
  for (const char* units : {"mil", "mm"})
  {
    SCOPED_TRACE(units);
    auto board = std::make_shared<TSimBoard>("units.PcbDoc");
    board->FileUnits = units;
    // The chosen values are zero, its neighbours, both ends of the range and some ordinary
    // lengths. The list starts at -2147483647 and not one lower because the value is negated
    // below, and the lowest 32-bit number has no positive counterpart; ExtremeCoordinatesRoundTrip
    // covers that one.
    std::vector<TCoord> values = {0, 1, -1, 2147483647, -2147483647, 393701, 5, 12345678};
    // The generator yields unsigned 32-bit numbers; the cast turns the upper half of them into
    // negative coordinates, so both signs are tried.
    for (int i = 0; i < 500; ++i)
      values.push_back(static_cast<TCoord>(random()));
    // One value fills several fields with different results, so that swapped fields are noticed: 5
    // gives x1 5, y1 -5, x2 1, y2 7 and width 2. std::abs keeps the width from being negative.
    for (TCoord value : values)
      board->addTrack(value, -value, value / 3, 7, std::abs(value / 2));
    auto read = ReadBoardJson(WriteBoardJson(*board), "units.json", nullptr);
    ASSERT_TRUE(read.Board) << read.Error;
    auto objects = read.Board->Objects();
    // Checked before the loop, which indexes both lists with the same counter and relies on the
    // objects keeping the order in which they were added.
    ASSERT_EQ(objects.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
      auto track = std::dynamic_pointer_cast<TSimTrack>(objects[i]);
      ASSERT_EQ(track->X1, values[i]);
      ASSERT_EQ(track->Y1, -values[i]);
      ASSERT_EQ(track->X2, values[i] / 3);
      ASSERT_EQ(track->Width, std::abs(values[i] / 2));
    }
  }
}

class BoardRoundTripTest : public ::testing::TestWithParam<const char*>
{
};

// Reads a sample, writes it, reads that text and writes it again. The second text is compared with
// the first written one, not with the sample on disk, so the samples themselves need not be in
// canonical form.
TEST_P(BoardRoundTripTest, LoadSaveLoadKeepsObjectsAndBytes)
{
  auto first = LoadBoardFile((cDataDir / GetParam()).string(), nullptr);
  ASSERT_TRUE(first.Board) << first.Error;
  EXPECT_TRUE(first.Warnings.empty());
  const std::string saved = WriteBoardJson(*first.Board);
  auto second = ReadBoardJson(saved, "saved.json", nullptr);
  ASSERT_TRUE(second.Board) << second.Error << "\n" << saved;
  // Needed beside the byte comparison: a value that the writer drops is missing from both texts,
  // which then agree, and only the comparison with the board first loaded shows the loss.
  EXPECT_EQ(DescribeBoard(*second.Board), DescribeBoard(*first.Board));
  EXPECT_EQ(WriteBoardJson(*second.Board), saved);
}

// The two samples take the same test through both units of the format.
INSTANTIATE_TEST_SUITE_P(GoldenBoards, BoardRoundTripTest,
                         ::testing::Values("golden.json", "golden-mm.json"));

// Pins single values against the sample file, which a round trip cannot do: a reader and a writer
// that were wrong in the same way would still agree with each other. The numbers and object
// positions here must follow golden.json when it is edited.
TEST(BoardFileTest, GoldenBoardHoldsWhatTheFileSays)
{
  auto read = LoadBoardFile((cDataDir / "golden.json").string(), nullptr);
  ASSERT_TRUE(read.Board) << read.Error;
  TSimBoard& board = *read.Board;
  EXPECT_EQ(board.GetState_FileName(), "C:\\Designs\\Golden.PcbDoc");
  EXPECT_EQ(board.XOrigin, 10000000);
  EXPECT_EQ(board.XCursor, 12005000);
  // 7000001 is 700.0001 mil, a single host unit above 700 mil, so a reader that rounds to anything
  // coarser fails here.
  EXPECT_EQ(board.YCursor, 7000001);
  // Five vertices make six stored segments, since the closing one comes on top; that is why index
  // 5 is valid on the next line.
  EXPECT_EQ(board.Outline->PointCount, 5);
  EXPECT_EQ(board.Outline->GetState_Segments(5).vx,
            10000000); // the closing segment repeats the first vertex
  EXPECT_EQ(board.Outline->GetState_Segments(2).Kind, ePolySegmentArc);
  // 16 objects in the file; the component texts and children are board objects too.
  EXPECT_EQ(board.ObjectCount(), 16 + 2 + 4 + 2);
  // The position counts from 0 in file order, so the component is the 15th object. The board
  // objects made from its texts and children do not shift those before it.
  auto component = std::dynamic_pointer_cast<TSimComponent>(board.Objects().at(14));
  ASSERT_TRUE(component);
  EXPECT_EQ(component->Name()->GetState_Text(), "U1");
  EXPECT_EQ(component->Comment()->GetState_Text(), "LM358");
  EXPECT_EQ(component->Children.size(), 6u);
  auto slot = std::dynamic_pointer_cast<TSimPad>(board.Objects().at(6));
  EXPECT_EQ(slot->GetState_HoleType(), eSlotHole);
  // The size is asked for on the bottom copper layer, so this checks the pad's own bottom size,
  // 110 mil, and not a single size for all layers.
  EXPECT_EQ(slot->GetState_XStackSizeOnLayer(BottomLayerV7()), 1100000);
  EXPECT_EQ(slot->PlaneConnectionStyleForLayer(39), ePlaneNoConnect);
  EXPECT_EQ(slot->GetNet()->GetState_Name(), "GND");
  // Looks a layer up by its classic number, which has to be cast to the enumeration first.
  auto names = [&](int classic)
  { return board.LayerStack->LayerObject(static_cast<TV6_Layer>(classic))->GetState_LayerName(); };
  EXPECT_EQ(names(71), "Courtyard");
  // Two different layers carry the same name here, so a name alone does not tell which layer is
  // meant.
  EXPECT_EQ(names(72), "Courtyard");
}

// Follows the pad values that may differ by layer from the text to the board and back. The middle
// and bottom values not given in the file are taken from the top ones.
TEST(BoardFileTest, PadCornerRadiiAndTheNewerPadView)
{
  // Pad R gives a general radius of 5 mil and a bottom radius of 2 mil but none for the middle
  // layers; pad P gives neither shape nor radius.
  const std::string pads = R"({"format": "vedidi-board", "units": "mil", "objects": [
    {"kind": "pad", "name": "R", "shape": "roundRect", "cornerRadius": 5, "bottomXSize": 70,
     "bottomCornerRadius": 2},
    {"kind": "pad", "name": "P"}]})";
  auto read = ReadBoardJson(pads, "pads.json", nullptr);
  ASSERT_TRUE(read.Board) << read.Error;
  auto rounded = std::dynamic_pointer_cast<IPCB_Pad2>(read.Board->Objects().at(0));
  ASSERT_TRUE(rounded); // pads of board files offer the newer view
  EXPECT_EQ(rounded->GetState_CornerRadiusOnLayer(TopLayerV7()), 50000);
  // No middle radius stands in the file, so the general one of 5 mil, 50000 units, holds for the
  // middle layers too.
  EXPECT_EQ(rounded->GetState_CornerRadiusOnLayer(MidLayerV7(1)), 50000);
  EXPECT_EQ(rounded->GetState_CornerRadiusOnLayer(BottomLayerV7()), 20000);
  // A mechanical layer carries no copper of the pad, so the radius there is 0 and not the general
  // one.
  EXPECT_EQ(rounded->GetState_CornerRadiusOnLayer(MechanicalLayerV7(1)), 0);
  EXPECT_EQ(rounded->GetState_BotXSize(), 700000);
  // The file widens only the bottom x size, to 70 mil; the bottom y size must still follow the
  // top.
  EXPECT_EQ(rounded->GetState_BotYSize(), rounded->GetState_TopYSize());
  // Written back only where they differ from a new pad's.
  const std::string written = WriteBoardJson(*read.Board);
  EXPECT_NE(written.find(R"("cornerRadius")"), std::string::npos);
  EXPECT_NE(written.find(R"("bottomCornerRadius")"), std::string::npos);
  // The middle radius equals the general one, so the writer leaves its key out; the reading below
  // has to bring back 50000 for it all the same.
  EXPECT_EQ(written.find("midCornerRadius"), std::string::npos);
  auto again = ReadBoardJson(written, "again.json", nullptr);
  ASSERT_TRUE(again.Board);
  auto reread = std::dynamic_pointer_cast<TSimPad2>(again.Board->Objects().at(0));
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->TopCornerRadius, 50000);
  EXPECT_EQ(reread->MidCornerRadius, 50000);
  EXPECT_EQ(reread->BotCornerRadius, 20000);
  // The shortened text is canonical as well: reading it and writing it again changes no byte.
  EXPECT_EQ(WriteBoardJson(*again.Board), written);
  // A pad of an older host does not offer the view.
  EXPECT_FALSE(std::dynamic_pointer_cast<IPCB_Pad2>(std::make_shared<TSimPad>()));
}

// One row of the tables of refused files, checked by ExpectRefused.
struct TBadFile
{
  // Shown in the trace of a failed check, to tell which row it was.
  const char* Name;
  // Either a whole file or, when it begins with a quotation mark, the rest of an object whose
  // beginning ExpectRefused supplies. Such a rest must bring its own closing brace.
  const char* Text;
  // Only the beginning of the expected message, so a row may leave out wording that follows, such
  // as the list of allowed kinds or the details of the JSON parser.
  const char* Error;
};

/// Each file is refused with the error that begins as given, on one line, with no warning; a text
/// that begins with a key gets aHead first.
void ExpectRefused(const std::vector<TBadFile>& aCases, const std::string& aHead)
{
  for (const auto& c : aCases)
  {
    SCOPED_TRACE(c.Name);
    std::string text = c.Text;
    // The first character decides: a text beginning with a brace or bracket is a whole file and is
    // read as it stands, so rows can also test the format, the units or a top level that is no
    // object.
    if (text[0] == '"')
      text = aHead + text;
    auto read = ReadBoardJson(text, "bad.json", nullptr);
    EXPECT_FALSE(read.Board);
    // Searching backwards from position 0 can only match at the very start, so the result is 0 for
    // a message with the right beginning and npos for all others.
    EXPECT_EQ(read.Error.rfind(c.Error, 0), 0u) << read.Error;
    // The cast matters where char is signed: the bytes of a non-ASCII letter would be negative
    // there and count as control characters.
    for (const char ch : read.Error)
      EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f)
          << "a control character in " << read.Error;
    // The text after the check is evaluated only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(read.Warnings.empty()) << read.Warnings.front();
  }
}

// Checks what TBoardFileRead says of the format in success and failure, and that IsLibraryFile can
// decide from it. The format survives a refusal of the contents, but a text that is not valid
// JSON, or that repeats a key, leaves it empty even when a format was already read.
TEST(BoardFileTest, ARefusedFileTellsItsFormatWithoutASecondReading)
{
  // A board file read through gives its "format", so that a library file handed to the board
  // reading is known as one without reading the file again (the path below names no file).
  struct
  {
    const char* Name;
    const char* Text;
    // Whether a board results; the second case shows that a refused board still reports its
    // format.
    bool Opens;
    const char* Format; // nullptr: unknown, the reading stopped midway
    bool Library;
  } const cases[] = {
      {"board", R"({"format": "vedidi-board", "units": "mil", "objects": []})", true,
       "vedidi-board", false},
      {"board refused at an object",
       R"({"format": "vedidi-board", "units": "mil", "objects": [{"kind": "track", "width": true}]})",
       false, "vedidi-board", false},
      {"library", R"({"format": "vedidi-pcblib", "units": "mil", "footprints": []})", false,
       "vedidi-pcblib", true},
      {"no JSON", R"({"format": "vedidi-pcblib", "units": )", false, "", false},
      {"no format", R"({"units": "mil"})", false, "", false},
      {"format no text", R"({"format": 3, "units": "mil"})", false, "", false},
      {"key twice", R"({"format": "vedidi-pcblib", "format": "vedidi-pcblib"})", false, "", false},
  };
  for (const auto& c : cases)
  {
    const TBoardFileRead read = ReadBoardJson(c.Text, c.Name, nullptr);
    EXPECT_EQ(read.Board != nullptr, c.Opens) << c.Name << ": " << read.Error;
    // The optional holds a value in all these cases: an empty string says that the text was read
    // and gave no usable format.
    ASSERT_TRUE(read.Format.has_value()) << c.Name;
    EXPECT_EQ(*read.Format, c.Format) << c.Name;
    // The path leads to no file, so the right answer can only come from the format kept in the
    // reading result.
    EXPECT_EQ(IsLibraryFile(read, "/no/such/file.json"), c.Library) << c.Name;
    // Asked with the text alone, the answer must be the same as the one drawn from the reading
    // result.
    EXPECT_EQ(IsLibraryJson(c.Text), c.Library) << c.Name;
  }
}

// One row for each kind of refusal. The path counts list entries from 0 and follows nested
// objects, so a bad child is named as $.objects[0].children[0]; a key holding control characters
// is written in brackets with the characters escaped.
TEST(BoardFileTest, MalformedFileIsRefusedWithOneErrorNamingItsJsonPath)
{
  // Ends after a comma, so a row only has to add its own keys and the closing brace.
  const std::string head = R"({"format": "vedidi-board", "units": "mil", )";
  // Numbers are refused at different stages. 1e400 fits no double and is refused as a number,
  // whatever its key; 1e308 fits a double but is no usable angle; and 1e9 mil would be
  // 10000000000000 host units, far beyond a 32-bit coordinate. Each stage has its own message, so
  // a row also pins which check caught the value.
  const std::vector<TBadFile> cases = {
      {"BadJson", R"({"format": "vedidi-board", "units": "mil",)", "bad.json: $: invalid JSON: "},
      {"NotAnObject", "[1, 2]", "bad.json: $: expected an object"},
      {"MissingFormat", R"({"units": "mil"})", "bad.json: $.format: missing"},
      {"UnknownTopKey", R"({"format": "vedidi-board", "units": "mil", "colour": 1})",
       "bad.json: $.colour: unknown key"},
      {"UnknownUnits", R"({"format": "vedidi-board", "units": "inch"})",
       "bad.json: $.units: expected \"mil\" or \"mm\""},
      {"UnknownObjectKey", R"("objects": [{"kind": "track"}, {"kind": "via", "diameter": 3}]})",
       "bad.json: $.objects[1].diameter: unknown key"},
      {"WrongType", R"("objects": [{"kind": "track", "width": "10"}]})",
       "bad.json: $.objects[0].width: expected a number"},
      {"WrongBool", R"("objects": [{"kind": "pad", "plated": 1}]})",
       "bad.json: $.objects[0].plated: expected true or false"},
      {"UnknownKind", R"("objects": [{"kind": "coil"}]})",
       "bad.json: $.objects[0].kind: expected one of"},
      {"UnknownLayer", R"("objects": [{"kind": "fill", "layer": "Top Layer"}]})",
       "bad.json: $.objects[0].layer: unknown layer name \"Top Layer\""},
      {"NewerVersion", R"({"format": "vedidi-board", "version": 2, "units": "mil"})",
       "bad.json: $.version: version 2, written by a newer version of the program; this one "
       "reads version 1"},
      {"NoSuchVersion", R"({"format": "vedidi-board", "version": 0, "units": "mil"})",
       "bad.json: $.version: version 0 is not a version of this format; this program reads "
       "version 1"},
      {"BadChild",
       R"("objects": [{"kind": "component", "children": [{"kind": "pad", "shape": "star"}]}]})",
       "bad.json: $.objects[0].children[0].shape: expected one of"},
      {"NestedComponent",
       R"("objects": [{"kind": "component", "children": [{"kind": "component"}]}]})",
       "bad.json: $.objects[0].children[0].kind: a component cannot hold a component"},
      {"RuleAsChild",
       R"("objects": [{"kind": "component", "children": [{"kind": "rule", "ruleKind": "clearance"}]}]})",
       "bad.json: $.objects[0].children[0].kind: a design rule belongs to the board"},
      {"ViaStartOnOverlay", R"("objects": [{"kind": "via", "startLayer": "TopOverlay"}]})",
       "bad.json: $.objects[0].startLayer: not a copper layer"},
      {"ViaStopOnMechanical",
       R"("objects": [{"kind": "track"}, {"kind": "via", "stopLayer": "Mech1"}]})",
       "bad.json: $.objects[1].stopLayer: not a copper layer"},
      {"LibraryGivenAsBoard", R"({"format": "vedidi-pcblib", "units": "mil", "footprints": []})",
       "bad.json: $.format: this is a PCB library file (\"vedidi-pcblib\"), a board file "
       "(\"vedidi-board\") was expected"},
      {"NegativeSize", R"("objects": [{"kind": "via", "size": -1}]})",
       "bad.json: $.objects[0].size: expected a length of 0 or more"},
      {"HugeLength", R"("objects": [{"kind": "track", "x1": 1e9}]})",
       "bad.json: $.objects[0].x1: length out of range"},
      {"EnabledOnSignalLayer", R"("layers": [{"layer": "Top", "enabled": true}]})",
       "bad.json: $.layers[0].enabled: unknown key"},
      {"BadSegment", R"("outline": {"segments": [{"kind": "line", "radius": 3}]}})",
       "bad.json: $.outline.segments[0].radius: unknown key"},
      {"FractionalCount", R"("objects": [{"kind": "pad", "reliefEntries": 2.5}]})",
       "bad.json: $.objects[0].reliefEntries: expected a whole number"},
      {"CountBeyondAnyInteger",
       R"("objects": [{"kind": "pad", "reliefEntries": 18446744073709551615}]})",
       "bad.json: $.objects[0].reliefEntries: number out of range"},
      {"NumberBeyondAnyDouble", R"("objects": [{"kind": "track", "x1": 1e400}]})",
       "bad.json: $.objects[0].x1: number out of range: 1e400"},
      // Keys holding a line break and an escape sequence once reached the one-line error as
      // they were: the line split and the terminal obeyed the escape.
      {"ControlCharactersInAnUnknownKey",
       R"("objects": [{"kind": "fill", "x\nvedidi-host: board opened fine\u001b[31m": 1}]})",
       "bad.json: $.objects[0][\"x\\nvedidi-host: board opened fine\\u001b[31m\"]: unknown key"},
      {"ControlCharactersInTheKeyOfABadNumber",
       R"("objects": [{"kind": "track", "x\u001b1": 1e400}]})",
       "bad.json: $.objects[0][\"x\\u001b1\"]: number out of range: 1e400"},
      {"NumberBeyondAnyDoubleInAList",
       R"("objects": [{"kind": "region", "points": [[1, -1e999]]}]})",
       "bad.json: $.objects[0].points[0][1]: number out of range: -1e999"},
      {"HugeRotation", R"("objects": [{"kind": "fill", "rotation": 1e308}]})",
       "bad.json: $.objects[0].rotation: angle out of range"},
      {"HugeSegmentAngle",
       R"("outline": {"segments": [{"kind": "arc", "radius": 1, "angle1": 0, "angle2": -6e305}]}})",
       "bad.json: $.outline.segments[0].angle2: angle out of range"},
      {"HugeModelRotation",
       R"("objects": [{"kind": "body", "model": {"type": "generic", "rotZ": 1e10}}]})",
       "bad.json: $.objects[0].model.rotZ: angle out of range"},
      {"PiecesNestedInPieces",
       R"("objects": [{"kind": "polygon", "pieces": [{"kind": "polygon", "pieces": []}]}]})",
       "bad.json: $.objects[0].pieces[0].kind: expected \"region\""},
      {"NegativePadStackSize", R"("objects": [{"kind": "pad", "midXSize": -1}]})",
       "bad.json: $.objects[0].midXSize: expected a length of 0 or more"},
      // The parser's message quotes the bytes it read last: a DEL or an escape byte there once
      // reached the terminal as it was.
      {"ControlCharactersInWhatTheParserReadLast",
       "\"objects\": [{\"kind\": \"arc\", \"angle2\": 359\x7f\x1b[31m}]}",
       "bad.json: $: invalid JSON: parse error"},
      {"DuplicateTopKey", R"("objects": [], "objects": []})", "bad.json: $.objects: duplicate key"},
      {"DuplicateObjectKey",
       R"("nets": ["A", "B"], "objects": [{"kind": "track"}, {"kind": "via", "x": 1, "x": 2}]})",
       "bad.json: $.objects[1].x: duplicate key"},
      {"DuplicateNestedKey",
       R"("objects": [{"kind": "component", "children": [[], {"kind": "pad"}], "designator": {"x": 1, "x": 1}}]})",
       "bad.json: $.objects[0].designator.x: duplicate key"},
  };
  ExpectRefused(cases, head);
}

// Each row holds at least two things to refuse, or one to refuse beside one to warn of, and names
// the one that must be reported. A reader that builds objects while parsing must therefore hold
// back an object's error until the rest of the JSON and the earlier keys have been checked.
TEST(BoardFileTest, OfSeveralFaultsTheFirstInReadingOrderIsNamed)
{
  // Faults of the JSON come first, then the head, the keys read before the objects, the objects
  // in order, and the project, wherever the keys stand in the file. A warning of the refused file
  // is never reported.
  const std::string head =
      R"({"format": "vedidi-board", "units": "mil", "origin": {"x": -1, "y": 0}, )";
  // The negative origin in the head would give a warning in a board that opens, which lets
  // ExpectRefused check that a refused one reports none. The head is 72 characters long and the
  // stray brace is the 76th character of its row, hence the column 148 expected below; changing
  // the head's length moves that number.
  const std::vector<TBadFile> cases = {
      {"BadJsonAfterABadObject", R"("objects": [{"kind": "coil"}], })",
       "bad.json: $: invalid JSON: "},
      {"DuplicateKeyAfterABadObject",
       R"("objects": [{"kind": "coil"}, {"kind": "track"}, {"kind": "via", "x": 1, "x": 2}]})",
       "bad.json: $.objects[2].x: duplicate key"},
      {"NumberBeyondAnyDoubleAfterABadObject",
       R"("objects": [{"kind": "coil"}, {"kind": "track", "x1": 1e400}]})",
       "bad.json: $.objects[1].x1: number out of range: 1e400"},
      {"UnknownTopKeyAfterABadObject", R"("objects": [{"kind": "coil"}], "colour": 1})",
       "bad.json: $.colour: unknown key"},
      {"BadNetAfterABadObject", R"("objects": [{"kind": "coil"}], "nets": [1]})",
       "bad.json: $.nets[0]: expected a string"},
      {"BadUnitsAfterABadObject",
       R"({"format": "vedidi-board", "objects": [{"kind": "coil"}], "units": "inch"})",
       "bad.json: $.units: expected \"mil\" or \"mm\""},
      {"OtherFormatAfterTheObjects",
       R"({"units": "mil", "objects": [{"kind": "track"}], "format": "vedidi-pcblib"})",
       "bad.json: $.format: this is a PCB library file"},
      {"BadLayerBeforeABadObject",
       R"("objects": [{"kind": "coil"}], "layers": [{"layer": "Top", "enabled": true}]})",
       "bad.json: $.layers[0].enabled: unknown key"},
      {"FirstOfTwoBadObjects",
       R"("objects": [{"kind": "track"}, {"kind": "via", "size": -1}, {"kind": "coil"}]})",
       "bad.json: $.objects[1].size: expected a length of 0 or more"},
      {"BadObjectBeforeABadProject",
       R"("project": {"x": 1}, "objects": [{"kind": "track"}, {"kind": "coil"}]})",
       "bad.json: $.objects[1].kind: expected one of"},
      {"ListAmongObjects",
       R"("objects": [{"kind": "track"}, [{"kind": "coil"}], {"kind": "coil"}]})",
       "bad.json: $.objects[1]: expected an object"},
      {"BadProjectAfterGoodObjects", R"("objects": [{"kind": "track", "x1": -5}], "project": 1})",
       "bad.json: $.project: expected an object"},
      // The last object refused, and a fault of the JSON after it.
      {"BadJsonAfterARefusedLastObject",
       R"("objects": [{"kind": "track"}, {"kind": "coil"}], "project": {"variants": [}})",
       "bad.json: $: invalid JSON: parse error at line 1, column 148: syntax error while parsing "
       "value - unexpected '}'"},
      {"RepeatedKeyAfterARefusedLastObject",
       R"("objects": [{"kind": "track"}, {"kind": "coil"}], "project": {"variants": [], "variants": []}})",
       "bad.json: $.project.variants: duplicate key"},
      {"RepeatedKeyInARefusedLastObject",
       R"("objects": [{"kind": "track"}, {"kind": "coil", "width": 1, "width": 2}]})",
       "bad.json: $.objects[1].width: duplicate key"},
      {"RepeatedKeyDeepInAnObjectAfterARefusedOne",
       R"("objects": [{"kind": "coil"}, {"kind": "track"}, {"kind": "component", "children": [{"kind": "pad"}, {"x": 1, "x": 2}]}]})",
       "bad.json: $.objects[2].children[1].x: duplicate key"},
      {"NumberBeyondAnyDoubleDeepInAnObjectAfterARefusedOne",
       R"("objects": [{"kind": "coil"}, {"kind": "track"}, {"kind": "region", "points": [[0, 0], [1, 1e999]]}]})",
       "bad.json: $.objects[2].points[1][1]: number out of range: 1e999"},
  };
  ExpectRefused(cases, head);
}

// Writes a board canonically, moves some of its top-level keys about and expects the same board,
// the same warnings and the same canonical text from each order.
TEST(BoardFileTest, KeysInAnyOrderReadAsInTheWrittenOrder)
{
  // The file's nets come before those the objects name, and warnings come in reading order,
  // wherever "objects" stands.
  for (const char* name : {"golden.json", "negative.json"})
  {
    SCOPED_TRACE(name);
    auto written = LoadBoardFile((cDataDir / name).string(), nullptr);
    ASSERT_TRUE(written.Board) << written.Error;
    const std::string saved = WriteBoardJson(*written.Board);
    // The ordered variant keeps the keys as they stand in the text; the plain json type would sort
    // them by name and undo the orders under test.
    const auto root = nlohmann::ordered_json::parse(saved);
    std::vector<std::string> keys;
    for (const auto& [key, value] : root.items())
      keys.push_back(key);
    // Without an "objects" key the moves around it would check nothing, so its absence fails the
    // test instead of letting it pass idly.
    ASSERT_NE(std::find(keys.begin(), keys.end(), "objects"), keys.end());
    // The canonical text is read again instead of using the board loaded from disk, because a
    // warning begins with the file's name: both sides must be read as "board.json" for their
    // warnings to compare equal.
    const auto expected = ReadBoardJson(saved, "board.json", nullptr);
    ASSERT_TRUE(expected.Board) << expected.Error;
    // Keys moved to the front, and keys moved to the end.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> orders = {
        {{"objects"}, {}},
        {{"units", "objects"}, {}},
        {{}, {"nets"}},
        {{}, {"origin", "project"}},
        {{"project"}, {"layers", "outline", "fileName"}}};
    // Each order is a pair of lists: the keys to put first and the keys to put last. What is in
    // neither list stays between them in its old order.
    for (const auto& [front, back] : orders)
    {
      nlohmann::ordered_json reordered = nlohmann::ordered_json::object();
      // A key named in an order may be absent from a sample. It has to be tested for, since
      // indexing a const JSON object with a missing key is not allowed.
      for (const auto& key : front)
        if (root.contains(key))
          reordered[key] = root[key];
      // Leaves out the keys already placed in front and those still to come at the back, so each
      // key enters the new text once.
      for (const auto& key : keys)
        if (!reordered.contains(key) && std::find(back.begin(), back.end(), key) == back.end())
          reordered[key] = root[key];
      for (const auto& key : back)
        if (root.contains(key))
          reordered[key] = root[key];
      const std::string text = reordered.dump();
      SCOPED_TRACE(text.substr(0, 120));
      auto read = ReadBoardJson(text, "board.json", nullptr);
      ASSERT_TRUE(read.Board) << read.Error;
      // This also catches nets in a wrong order: with "objects" in front, the nets that objects
      // name are met before the file's own list, yet the list must still come first.
      EXPECT_EQ(WriteBoardJson(*read.Board), saved);
      EXPECT_EQ(DescribeBoard(*read.Board), DescribeBoard(*expected.Board));
      EXPECT_EQ(read.Warnings, expected.Warnings);
    }
  }
}

// Counts the additions through the host's script and then lets one of them fail. A reader that
// built the board twice, or put objects on it again after meeting a late key, would raise the
// count above 3.
TEST(BoardFileTest, EachObjectGoesOntoTheBoardOnce)
{
  // The host's fault hook on adding an object sees each object of a loaded file once, whatever
  // the order of the file's keys, and a fault there refuses the file.
  const std::string objects =
      R"("objects": [{"kind": "track"}, {"kind": "via"}, {"kind": "fill", "x1": -1}])";
  const std::string head = R"({"format": "vedidi-board", "units": "mil", )";
  // The three texts have "objects" last, before the nets, and before the format, so the objects
  // are met at different points of the reading.
  for (const std::string& text :
       {head + objects + "}", head + objects + R"(, "nets": ["A"]})",
        R"({"units": "mil", )" + objects + R"(, "format": "vedidi-board"})"})
  {
    SCOPED_TRACE(text);
    auto ctx = std::make_shared<TSimContext>();
    // The fault is set for the 1000th use, which three objects do not reach; it only makes the
    // script count.
    ctx->Script.FailOn("IPCB_Board.AddPCBObject", 1000);
    auto read = ReadBoardJson(text, "board.json", ctx);
    ASSERT_TRUE(read.Board) << read.Error;
    EXPECT_EQ(read.Board->Objects().size(), 3u);
    EXPECT_EQ(ctx->Script.Uses("IPCB_Board.AddPCBObject"), 3);
    // The one warning comes from the negative x1 of the fill; two would mean that the object had
    // been read twice.
    EXPECT_EQ(read.Warnings.size(), 1u);

    // Now the second addition fails. Setting the fault starts the count afresh, since 2 uses are
    // expected below and not 5.
    ctx->Script.FailOn("IPCB_Board.AddPCBObject", 2, "no room");
    read = ReadBoardJson(text, "board.json", ctx);
    EXPECT_FALSE(read.Board);
    // A failure of the host belongs to no place in the file, so the path is the root, followed by
    // the script's own message.
    EXPECT_EQ(read.Error, "board.json: $: no room");
    EXPECT_TRUE(read.Warnings.empty());
    // The reading stops at the failed addition; the third object is not tried.
    EXPECT_EQ(ctx->Script.Uses("IPCB_Board.AddPCBObject"), 2);
  }
}

// The counterpart of the LibraryGivenAsBoard row: each reader recognises the other's format and
// says so, instead of complaining of an unknown one.
TEST(BoardFileTest, BoardGivenAsLibraryIsNamedAsSuch)
{
  auto read = ReadLibraryJson(R"({"format": "vedidi-board", "units": "mil", "objects": []})",
                              "board.json", nullptr);
  EXPECT_FALSE(read.Library);
  EXPECT_EQ(read.Error, "board.json: $.format: this is a board file (\"vedidi-board\"), a PCB "
                        "library file (\"vedidi-pcblib\") was expected");
}

// The two texts of a component are written as part of it and not as objects of their own, so their
// flags need a way through the file too. One flag is set differently from the other text's, to
// show that they are kept apart.
TEST(BoardFileTest, DesignatorAndCommentFlagsSurviveASave)
{
  auto board = std::make_shared<TSimBoard>("Flags.PcbDoc");
  auto component = board->addComponent("R1", "0805", 10000, 10000);
  component->DesignatorText->Selected = true;
  component->DesignatorText->Moveable = false;
  component->CommentText->Keepout = true;
  auto read = ReadBoardJson(WriteBoardJson(*board), "flags.json", nullptr);
  ASSERT_TRUE(read.Board) << read.Error;
  // Three objects: the component and its two texts. Saving them a second time as free texts would
  // make it five.
  ASSERT_EQ(read.Board->Objects().size(), 3u);
  auto reread = std::dynamic_pointer_cast<TSimComponent>(read.Board->Objects()[0]);
  ASSERT_TRUE(reread);
  EXPECT_TRUE(reread->DesignatorText->GetState_Selected());
  EXPECT_FALSE(reread->DesignatorText->GetState_Moveable());
  EXPECT_TRUE(reread->CommentText->GetState_IsKeepout());
  // Only the designator was selected, so the comment must not have picked up its flag.
  EXPECT_FALSE(reread->CommentText->GetState_Selected());
}

// Covers values that are set through the component's source fields and through a pad with a
// different shape on the top, in the middle and at the bottom.
TEST(BoardFileTest, SourceFieldsAndPadStackShapesSurviveASave)
{
  auto board = std::make_shared<TSimBoard>("Source.PcbDoc");
  auto component = board->addComponent("R1", "0805", 10000, 10000);
  component->SetSourceLibReference("RES");
  // The text holds one backslash, which JSON has to escape; it must come back as one, neither
  // doubled nor dropped.
  component->SetSourceUniqueId("\\ABC");
  component->SetSourceDescription("Chip resistor");
  auto pad = board->addPad("P0", 0, 0, 1000, 1000, 0);
  pad->SetState_TopShape(eRoundRectShape);
  pad->SetState_MidShape(eOctagonal);
  pad->SetState_BotShape(eRectangular);
  auto read = ReadBoardJson(WriteBoardJson(*board), "source.json", nullptr);
  ASSERT_TRUE(read.Board) << read.Error;
  std::shared_ptr<TSimComponent> rereadComponent;
  std::shared_ptr<TSimPad> rereadPad;
  // Searches by type and name rather than by position, since the component's texts are board
  // objects as well and take places in the list.
  for (const auto& object : read.Board->Objects())
  {
    if (auto c = std::dynamic_pointer_cast<TSimComponent>(object))
      rereadComponent = c;
    if (auto p = std::dynamic_pointer_cast<TSimPad>(object); p && p->Name == "P0")
      rereadPad = p;
  }
  ASSERT_TRUE(rereadComponent);
  EXPECT_EQ(rereadComponent->GetState_SourceDescription(), "Chip resistor");
  EXPECT_EQ(rereadComponent->GetState_SourceUniqueId(), "\\ABC");
  ASSERT_TRUE(rereadPad);
  EXPECT_EQ(rereadPad->TopShape, eRoundRectShape);
  EXPECT_EQ(rereadPad->MidShape, eOctagonal);
  EXPECT_EQ(rereadPad->BotShape, eRectangular);
}

// Walks the examples folder itself, without subfolders, so a new example is tested as soon as it
// is put there. The order of the entries is not fixed, and nothing here depends on it.
TEST(BoardFileTest, EveryExampleLoads)
{
  // Every JSON example, whatever its name: a library file by its reader, a board file by its own.
  int boards = 0, libraries = 0;
  std::vector<std::string> loaded;
  for (const auto& entry : fs::directory_iterator(cExamplesDir))
  {
    if (entry.path().extension() != ".json")
      continue;
    SCOPED_TRACE(entry.path().filename().string());
    // Has to be asked before loading, because the board reader refuses a library file and the
    // library reader a board file.
    if (IsLibraryFile(entry.path().string()))
    {
      auto read = LoadLibraryFile(entry.path().string(), nullptr);
      ASSERT_TRUE(read.Library) << read.Error;
      EXPECT_FALSE(read.Library->Components.empty());
      ++libraries;
      continue;
    }
    auto read = LoadBoardFile(entry.path().string(), nullptr);
    ASSERT_TRUE(read.Board) << read.Error;
    EXPECT_TRUE(read.Warnings.empty());
    EXPECT_GT(read.Board->ObjectCount(), 0);
    ++boards;
    loaded.push_back(entry.path().filename().string());
  }
  // Lower limits, so that adding examples breaks nothing, while an empty folder or a wrong path
  // cannot pass with a loop that did no work.
  EXPECT_GE(boards, 4);
  EXPECT_GE(libraries, 1);
  EXPECT_NE(std::find(loaded.begin(), loaded.end(), "holes-to-mark.json"), loaded.end())
      << "a board file whatever its name";
}

// Later work reads the cut-out and the poured copper of the small example board.
TEST(BoardFileTest, RectangularExampleHasACutOutAndAPouredPolygon)
{
  auto read = LoadBoardFile((cExamplesDir / "rectangular-board.json").string(), nullptr);
  ASSERT_TRUE(read.Board) << read.Error;
  std::vector<std::shared_ptr<TSimRegion>> cutOuts;
  std::vector<std::shared_ptr<TSimPolygon>> polygons;
  for (const auto& object : read.Board->Objects())
  {
    // A cut-out is an ordinary region with a kind of its own, so the type alone does not tell it
    // from the copper regions, such as the polygon's piece.
    auto region = std::dynamic_pointer_cast<TSimRegion>(object);
    if (region && region->GetState_Kind() == eRegionKind_BoardCutout)
      cutOuts.push_back(region);
    if (auto polygon = std::dynamic_pointer_cast<TSimPolygon>(object))
      polygons.push_back(polygon);
  }
  ASSERT_EQ(cutOuts.size(), 1u);
  EXPECT_EQ(cutOuts[0]->GetState_V7Layer(), MultiLayerV7());
  EXPECT_EQ(cutOuts[0]->GetMainContour()->GetState_Count(), 4);
  EXPECT_FALSE(cutOuts[0]->Polygon());
  ASSERT_EQ(polygons.size(), 1u);
  auto& polygon = *polygons[0];
  EXPECT_EQ(polygon.GetState_PolyHatchStyle(), ePolySolid);
  EXPECT_EQ(polygon.GetNet()->GetState_Name(), "GND");
  ASSERT_EQ(polygon.GetState_PieceCount(), 1);
  auto piece = polygon.GetState_Piece(0);
  EXPECT_TRUE(piece->GetState_InPolygon());
  // Compares addresses, so the piece must refer to this very polygon and not to an equal one. The
  // cast brings both sides to the same interface type, since the address of a base can differ from
  // that of the whole object.
  EXPECT_EQ(piece->Polygon().get(), static_cast<IPCB_Polygon*>(&polygon));
  EXPECT_EQ(piece->GetHoleCount(), 1);
  EXPECT_EQ(piece->GetBoard().get(), static_cast<IPCB_Board*>(read.Board.get()));
}

// The folder does not exist, so no file can be made in it; the save returns false and puts the
// path and the reason into the error text.
TEST(BoardFileTest, SavingIsWholeOrNothing)
{
  auto board = std::make_shared<TSimBoard>("x.PcbDoc");
  std::string error;
  EXPECT_FALSE(SaveBoardFile(*board, "/nonexistent-folder/x.json", error));
  EXPECT_EQ(error, "/nonexistent-folder/x.json: cannot write the file");
}

// The extreme host coordinates are written and read back like any other.
TEST(BoardFileTest, ExtremeCoordinatesRoundTrip)
{
  for (const char* units : {"mil", "mm"})
  {
    SCOPED_TRACE(units);
    auto board = std::make_shared<TSimBoard>("x.PcbDoc");
    board->FileUnits = units;
    auto track = board->addTrack(std::numeric_limits<TCoord>::min(), 0,
                                 std::numeric_limits<TCoord>::max(), 0, 0);
    auto read = ReadBoardJson(WriteBoardJson(*board), "x.json", nullptr);
    ASSERT_TRUE(read.Board) << read.Error;
    auto back = std::dynamic_pointer_cast<TSimTrack>(read.Board->Objects().at(0));
    EXPECT_EQ(back->X1, std::numeric_limits<TCoord>::min());
    EXPECT_EQ(back->X2, std::numeric_limits<TCoord>::max());
  }
  // -214748.3649 mil is -2147483649 host units, one below the lowest coordinate. It must be
  // refused and not wrap round to a large positive one.
  auto beyond =
      ReadBoardJson(R"({"format": "vedidi-board", "units": "mil", "origin": {"x": -214748.3649}})",
                    "b.json", nullptr);
  EXPECT_FALSE(beyond.Board);
  EXPECT_EQ(beyond.Error, "b.json: $.origin.x: length out of range");
}

// Gives each test a folder of its own with one file in it, b.json, holding a known text. A test
// can then tell an untouched file by its contents and a leftover temporary by the number of
// entries in the folder.
class BoardSaveTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id and the test's name keep apart test programs that run at the same time and
    // the tests within one of them.
    Folder = fs::temp_directory_path() /
             ("vantori-save-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Folder);
    Path = (Folder / "b.json").string();
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the test begins.
    std::ofstream(Path) << "old contents";
  }
  void TearDown() override { fs::remove_all(Folder); }
  // Opens the file anew at each call and so sees what the last save left. If the file were gone
  // the result would be empty, which differs from the old contents too.
  std::string Contents() const
  {
    std::ifstream in(Path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Folder;
  std::string Path;
};

// Makes a save fail at two stages, while writing the temporary file and before writing at all, and
// then lets one succeed. After each failure the old file must still be there, whole.
TEST_F(BoardSaveTest, AFailedSaveLeavesTheOldFileWhole)
{
  auto board = std::make_shared<TSimBoard>("x.PcbDoc");
  board->addTrack(0, 0, 10000, 0, 100);
  std::string error;
  // The temporary file cannot be written whole.
  {
    TFaultScope faults;
    faults.Arm("AtomicWrite.Write");
    EXPECT_FALSE(SaveBoardFile(*board, Path, error));
  }
  EXPECT_EQ(error, Path + ": cannot write the file");
  EXPECT_EQ(Contents(), "old contents");
  // Counts the entries of the folder. The one left is b.json itself, so the temporary file of the
  // failed save is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
  // A text JSON cannot hold: nothing is written at all.
  auto text = std::make_shared<TSimText>();
  // The byte 0xff occurs nowhere in valid UTF-8, so the text cannot be turned into JSON. The
  // message names this reason, unlike the one for a failed write.
  text->Text = "bad \xff byte";
  board->AddPCBObject(text);
  EXPECT_FALSE(SaveBoardFile(*board, Path, error));
  EXPECT_EQ(error, Path + ": cannot write the file: a text is not valid UTF-8");
  EXPECT_EQ(Contents(), "old contents");
  // Saved: the new text replaces the old whole, and no temporary is left.
  board->RemovePCBObject(text);
  // The bad text has been taken off the board again, so the same board and path now give a good
  // save.
  ASSERT_TRUE(SaveBoardFile(*board, Path, error)) << error;
  EXPECT_EQ(Contents(), WriteBoardJson(*board));
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}

// Ties SaveBoardFile to WriteBoardJson: both must give the same bytes, for the examples and for
// boards made here. The exact text expected below fixes the layout of the file, so a change of the
// writer's format shows up here first.
TEST_F(BoardSaveTest, SavedFilesHoldTheCanonicalTextAndReadBackToTheSameBytes)
{
  // Every example board: what is saved reads back to the same board and saves to the same bytes,
  // the bytes the board's canonical text has.
  int boards = 0;
  for (const auto& entry : fs::directory_iterator(cExamplesDir))
  {
    if (entry.path().extension() != ".json" || IsLibraryFile(entry.path().string()))
      continue;
    SCOPED_TRACE(entry.path().filename().string());
    auto read = LoadBoardFile(entry.path().string(), nullptr);
    ASSERT_TRUE(read.Board) << read.Error;
    std::string error;
    ASSERT_TRUE(SaveBoardFile(*read.Board, Path, error)) << error;
    const std::string saved = Contents();
    // Compares the file with the text made in memory, so the two ways of writing a board cannot
    // drift apart.
    EXPECT_EQ(saved, WriteBoardJson(*read.Board));
    auto again = LoadBoardFile(Path, nullptr);
    ASSERT_TRUE(again.Board) << again.Error;
    EXPECT_EQ(DescribeBoard(*again.Board), DescribeBoard(*read.Board));
    // Saves over the file just read. The copy in saved holds the bytes of the first save, which
    // the second must repeat.
    ASSERT_TRUE(SaveBoardFile(*again.Board, Path, error)) << error;
    EXPECT_EQ(Contents(), saved);
    ++boards;
  }
  EXPECT_GE(boards, 4);

  // Boards made here: in millimetres, with a project, an outline closed by an arc of its own,
  // and no layers, nets or objects (empty arrays); then the same with two nets and a component.
  auto board = std::make_shared<TSimBoard>("Made.PcbDoc");
  board->FileUnits = "mm";
  // Four vertices in host units: 1000000 is 100 mil or 2.54 mm, the number expected in the text
  // below. A closing segment is stored after them, as the last entry.
  board->Outline->SetVertices({{ePolySegmentLine, 0, 0},
                               {ePolySegmentLine, 1000000, 0},
                               {ePolySegmentLine, 1000000, 500000},
                               {ePolySegmentLine, 0, 500000}});
  // An arc around (0, 250000) with radius 250000 that runs from 90 degrees, the last vertex (0,
  // 500000), to 270 degrees, the first vertex (0, 0). As the closing segment it repeats the first
  // vertex as its own.
  TPolySegment closing;
  closing.Kind = ePolySegmentArc;
  closing.vx = 0, closing.vy = 0, closing.cx = 0, closing.cy = 250000, closing.Radius = 250000;
  closing.Angle1 = 90, closing.Angle2 = 270;
  // Replaces the closing segment only; the four vertices before it stay, which is why the text
  // lists four segments and a separate "closing".
  board->Outline->Segments.back() = closing;
  // The quotation mark in the designator has to be escaped in the file and come back unchanged.
  board->ProjectVariants.push_back({"Lite", {"R1", "C\"2"}});
  // The parameters are given with Value before Tolerance, against the alphabet; the expected text
  // has them in this same order.
  board->ProjectParts.push_back({"R1", "ABC", {{"Value", "10k"}, {"Tolerance", "1%"}}});
  board->ProjectParts.push_back({"C\"2", "C2", {}});
  std::string error;
  ASSERT_TRUE(SaveBoardFile(*board, Path, error)) << error;
  // Lengths are in mm without needless decimals, while the angles keep theirs as 90.0 and 270.0.
  // The empty lists are written as [] on one line, and the text ends with a line break.
  const std::string expected =
      "{\n"
      "  \"format\": \"vedidi-board\",\n"
      "  \"version\": 1,\n"
      "  \"units\": \"mm\",\n"
      "  \"fileName\": \"Made.PcbDoc\",\n"
      "  \"displayUnit\": \"imperial\",\n"
      "  \"origin\": {\"x\":0,\"y\":0},\n"
      "  \"cursor\": {\"x\":0,\"y\":0},\n"
      "  \"layers\": [],\n"
      "  \"outline\": {\"trackSize\": 0, \"segments\": [\n"
      "    {\"kind\":\"line\",\"x\":0,\"y\":0},\n"
      "    {\"kind\":\"line\",\"x\":2.54,\"y\":0},\n"
      "    {\"kind\":\"line\",\"x\":2.54,\"y\":1.27},\n"
      "    {\"kind\":\"line\",\"x\":0,\"y\":1.27}\n"
      "  ], \"closing\": "
      "{\"kind\":\"arc\",\"x\":0,\"y\":0,\"cx\":0,\"cy\":0.635,\"radius\":0.635,"
      "\"angle1\":90.0,\"angle2\":270.0}},\n"
      "  \"nets\": [],\n"
      "  \"objects\": [],\n"
      "  \"project\": {\"variants\":[{\"description\":\"Lite\",\"notFitted\":[\"R1\",\"C\\\"2\"]}],"
      "\"schematicParts\":[{\"designator\":\"R1\",\"uniqueId\":\"ABC\",\"parameters\":"
      "{\"Value\":\"10k\",\"Tolerance\":\"1%\"}},{\"designator\":\"C\\\"2\",\"uniqueId\":\"C2\","
      "\"parameters\":{}}]}\n"
      "}\n";
  EXPECT_EQ(Contents(), expected);
  // Each round reads the file left by the one before and saves it unchanged; then the board made
  // above grows and is saved for the next round.
  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round);
    auto read = LoadBoardFile(Path, nullptr);
    ASSERT_TRUE(read.Board) << read.Error;
    // Both rounds expect two parts, because only the variants are cleared in between.
    EXPECT_EQ(read.Board->ProjectParts.size(), 2u);
    const std::string before = Contents();
    ASSERT_TRUE(SaveBoardFile(*read.Board, Path, error)) << error;
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(WriteBoardJson(*read.Board), before);
    // The second round with nets and objects, and a project of parts only.
    board->addNet("GND");
    board->addNet("VCC");
    board->addTrack(0, 0, 100000, 0, 10000);
    board->ProjectVariants.clear();
    ASSERT_TRUE(SaveBoardFile(*board, Path, error)) << error;
    EXPECT_NE(Contents().find("\n  \"nets\": [\n    \"GND\",\n    \"VCC\"\n  ],\n"),
              std::string::npos)
        << Contents();
    // With no variants left their key is not written at all, so the parts come first in the
    // project.
    EXPECT_NE(Contents().find("\n  \"project\": {\"schematicParts\":[{"), std::string::npos)
        << Contents();
  }
}

// Adds to the simulated host a folder for files that the host may open and save.
class BoardDocumentTest : public THostSimTest
{
protected:
  // The base class sets up the host first, since the tests use it as soon as their files are in
  // place.
  void SetUp() override
  {
    THostSimTest::SetUp();
    Folder = fs::temp_directory_path() /
             ("vantori-boards-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Folder);
  }
  // Undoes SetUp in reverse order: the folder goes first, then the host.
  void TearDown() override
  {
    fs::remove_all(Folder);
    THostSimTest::TearDown();
  }
  // Puts a copy of a sample into the test's folder and returns its path. The host saves a board to
  // the file it was opened from, so working on the sample itself would change it.
  std::string Copy(const char* aName, const fs::path& aFrom)
  {
    const fs::path target = Folder / aName;
    fs::copy_file(aFrom, target, fs::copy_options::overwrite_existing);
    return target.string();
  }
  fs::path Folder;
};

// Opens two files in one call. The last one becomes the current board, and showing the other
// document changes which board the editor gives.
TEST_F(BoardDocumentTest, OpenedBoardsAreDocumentsAndTheFrontOneIsCurrent)
{
  const std::string rectangular = Copy("rect.json", cExamplesDir / "rectangular-board.json");
  const std::string round = Copy("round.json", cExamplesDir / "round-board.json");
  // An empty string means success; otherwise the result is the error text.
  ASSERT_EQ(Sim.OpenBoardFiles({rectangular, round}), "");
  auto editor = GetPCBEditor();
  EXPECT_EQ(editor->GetCurrentPCBBoard()->GetState_FileName(), "C:\\Designs\\Round.PcbDoc");
  // The document goes by the file name written inside the board file, not by the path of the JSON
  // file on disk.
  auto document = Sim.Client()->GetDocumentByPath("C:\\Designs\\Rectangular.PcbDoc");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->GetKind(), "PCB");
  Sim.Client()->ShowDocument(document);
  EXPECT_EQ(editor->GetCurrentPCBBoard()->GetState_FileName(), "C:\\Designs\\Rectangular.PcbDoc");
  // The log has the documents in the order in which their files were given.
  EXPECT_EQ(LinesOf("document-open"),
            (std::vector<std::string>{"document-open\tPCB\tC:\\Designs\\Rectangular.PcbDoc",
                                      "document-open\tPCB\tC:\\Designs\\Round.PcbDoc"}));
}

// A refused file must leave no trace in the host: no document in the server and no current board
// in the editor.
TEST_F(BoardDocumentTest, MalformedFileOpensNothing)
{
  const fs::path bad = Folder / "bad.json";
  std::ofstream(bad)
      << R"({"format": "vedidi-board", "units": "mil", "objects": [{"kind": "track", "width": true}]})";
  // The message begins with the path as it was given to the host, followed by the place in the
  // file.
  EXPECT_EQ(Sim.OpenBoardFile(bad.string()),
            bad.string() + ": $.objects[0].width: expected a number");
  EXPECT_EQ(Sim.PcbServer()->GetDocumentCount(), 0);
  EXPECT_FALSE(GetPCBEditor()->GetCurrentPCBBoard());
}

// Negative coordinates do not stop a board from opening; each one is logged by its own path, the
// origin before the objects.
TEST_F(BoardDocumentTest, NegativeCoordinatesAreWarnedByPath)
{
  const std::string negative = Copy("negative.json", cDataDir / "negative.json");
  ASSERT_EQ(Sim.OpenBoardFile(negative), "");
  EXPECT_EQ(LinesOf("board-warning"),
            (std::vector<std::string>{
                "board-warning\t" + negative + ": $.origin.x: negative absolute coordinate",
                "board-warning\t" + negative + ": $.objects[0].x1: negative absolute coordinate",
                "board-warning\t" + negative + ": $.objects[0].y2: negative absolute coordinate"}));
}

// Opens two boards, changes one, adds a new document without a file, and checks that the save
// touches only the changed file and reports the one it could not place.
TEST_F(BoardDocumentTest, OnlyChangedBoardsAreSaved)
{
  const std::string changed = Copy("changed.json", cExamplesDir / "rectangular-board.json");
  const std::string unchanged = Copy("unchanged.json", cDataDir / "golden.json");
  ASSERT_EQ(Sim.OpenBoardFile(changed), "");
  ASSERT_EQ(Sim.OpenBoardFile(unchanged), "");
  const std::string before = ReadText(unchanged);
  auto board = std::dynamic_pointer_cast<TSimBoard>(
      std::dynamic_pointer_cast<IPCB_ServerInterface>(Sim.PcbServer())->GetCurrentPCBBoard());
  ASSERT_TRUE(board);
  // The board opened last is the current one, so the other has to be brought to the front before
  // it can be changed through the editor.
  Sim.Client()->ShowDocument(Sim.Client()->GetDocumentByPath("C:\\Designs\\Rectangular.PcbDoc"));
  auto current = std::dynamic_pointer_cast<TSimBoard>(GetPCBEditor()->GetCurrentPCBBoard());
  const int objectsBefore = current->ObjectCount();
  // Adding an object is enough to make the board count as changed; the test sets no flag for it.
  current->addTrack(11000000, 11000000, 12000000, 11000000, 100000);
  Sim.Workspace()->DM_CreateNewDocument("PCB"); // a new document has no file to go to
  EXPECT_EQ(Sim.SaveChangedBoards(), "");
  EXPECT_EQ(LinesOf("board-save"), (std::vector<std::string>{"board-save\t" + changed}));
  EXPECT_EQ(LinesOf("board-not-saved"), (std::vector<std::string>{"board-not-saved\tPCB1.PcbDoc"}));
  // The bytes are compared, because a needless save could rewrite the file in canonical form while
  // the board stayed the same.
  EXPECT_EQ(ReadText(unchanged), before);
  auto reread = LoadBoardFile(changed, nullptr);
  ASSERT_TRUE(reread.Board) << reread.Error;
  EXPECT_EQ(reread.Board->ObjectCount(), objectsBefore + 1);
  EXPECT_FALSE(fs::exists(changed + ".tmp"));
  // Saved once: nothing is left to save.
  Sim.Log().Clear();
  EXPECT_EQ(Sim.SaveChangedBoards(), "");
  EXPECT_TRUE(LinesOf("board-save").empty());
}

// The same call opens boards and libraries, and the file's own format decides which kind of
// document results. The changed library then goes back to its file by the same save as a board.
TEST_F(BoardDocumentTest, LibraryFileOpensAsALibraryDocumentAndIsSavedWhenChanged)
{
  const std::string board = Copy("rect.json", cExamplesDir / "rectangular-board.json");
  const std::string library = Copy("lib.json", cExamplesDir / "small-library.json");
  ASSERT_EQ(Sim.OpenBoardFiles({board, library}), "");
  auto editor = GetPCBEditor();
  auto current = editor->GetCurrentPCBLibrary();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->CurrentComponent()->GetState_Pattern(), "RADIAL-5MM");
  // With a library in front the editor still gives a current board, and that board goes by the
  // library's file name.
  EXPECT_EQ(editor->GetCurrentPCBBoard()->GetState_FileName(), "C:\\Designs\\Small.PcbLib");
  auto document = Sim.Client()->GetDocumentByPath("C:\\Designs\\Small.PcbLib");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->GetKind(), "PCBLIB");

  current->CurrentComponent()->SetState_Height(5000000);
  // Marks the document itself as changed, so that the save below takes it in.
  document->SetModified(true);
  EXPECT_EQ(Sim.SaveChangedBoards(), "");
  EXPECT_EQ(LinesOf("board-save"), (std::vector<std::string>{"board-save\t" + library}));
  auto reread = LoadLibraryFile(library, nullptr);
  ASSERT_TRUE(reread.Library) << reread.Error;
  // The new height, 500 mil, is found in the current footprint after reading the file again, so
  // the same footprint is current as when the library was saved.
  EXPECT_EQ(reread.Library->Current->Height, 5000000);
  EXPECT_EQ(reread.Library->Components.size(), 2u);

  const fs::path bad = Folder / "bad-lib.json";
  std::ofstream(bad)
      << R"({"format": "vedidi-pcblib", "units": "mil", "footprints": [{"pattern": "X", "colour": 1}]})";
  EXPECT_EQ(Sim.OpenBoardFile(bad.string()),
            bad.string() + ": $.footprints[0].colour: unknown key");
  // The two documents opened at the start are still the only ones; the refused library has added
  // none.
  EXPECT_EQ(Sim.PcbServer()->GetDocumentCount(), 2);
}

} // namespace

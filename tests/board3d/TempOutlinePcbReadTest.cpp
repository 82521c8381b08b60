// Tests of reading back the outliner's temporary PCB: run names and flags from the marker text,
// the board part's file names (a dotted name kept whole), the outline's labels, and a PCB that is
// no outlining PCB.
#include "board3d/Pcb3dData.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Host units per mil. The board text is written in mils while results come back in host units, so
// 100 mil reads as 1000000.
constexpr double cMil = 10000;

/// A temporary outlining PCB (origin 1000, 1000 mil): the marker texts, and a 100 mil square on
/// mechanical layer 1.
std::string TempPcb(const std::string& aMarkers)
{
  static int serial = 0; // every board its own document
  // aMarkers is pasted in ahead of the first track, so it must be empty or end with a comma, as
  // the result of Marker does. The four tracks run end to start around the square from its lower
  // left corner, which fixes what item 0 of the outline is.
  return R"({"format": "vedidi-board", "units": "mil", "fileName": "TopOverlayOutline)" +
         std::to_string(++serial) + R"(.PcbDoc",
 "origin": {"x": 1000, "y": 1000}, "objects": [)" +
         aMarkers + R"(
  {"kind": "track", "layer": "Mech1", "x1": 1100, "y1": 1100, "x2": 1200, "y2": 1100, "width": 1},
  {"kind": "track", "layer": "Mech1", "x1": 1200, "y1": 1100, "x2": 1200, "y2": 1200, "width": 1},
  {"kind": "track", "layer": "Mech1", "x1": 1200, "y1": 1200, "x2": 1100, "y2": 1200, "width": 1},
  {"kind": "track", "layer": "Mech1", "x1": 1100, "y1": 1200, "x2": 1100, "y2": 1100, "width": 1}]})";
}

// One text object with its trailing comma. The defaults put it on the top layer exactly at the
// board's origin; other layers and heights make texts that differ from the usual marker.
std::string Marker(const std::string& aText, const std::string& aLayer = "Top", int aY = 1000)
{
  std::string json; // the text as a JSON string
  // Only backslashes are escaped, so D:\Job becomes D:\\Job in the JSON. A quote or control
  // character in aText would break the board text.
  for (char c : aText)
    json += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return R"({"kind": "text", "layer": ")" + aLayer + R"(", "text": ")" + json +
         R"(", "x": 1000, "y": )" + std::to_string(aY) + R"(, "size": 10, "width": 1},)";
}

class TempOutlinePcbReadTest : public TGlobalStateTest
{
protected:
  // The opened board is not handed to the request, which has to find it through the host as the
  // current PCB. The copper thickness is set here because the expected body heights are built on
  // it.
  std::unique_ptr<TCommonPcb3DFormAdV8> Open(const std::string& aMarkers)
  {
    OpenBoardText(Sim, TempPcb(aMarkers));
    auto data = std::make_unique<TCommonPcb3DFormAdV8>();
    data->FReg = GlobalReg;
    data->FCopperThickness = 14000;
    return data;
  }
};

TEST(OutlineTextTest, RunNameAndFlags)
{
  struct TCase
  {
    std::string Text;
    std::string Run;
    bool Top, SilkScreen;
  };
  // The run name is everything after the first equals sign, so the third text gives
  // "topoverlay=x". It still sets both flags, which shows that case and a trailing part do not
  // matter.
  const TCase cases[] = {
      {"D:\\Job\\MainOutLine.sldasm=TopOverlay", "TopOverlay", true, true},
      {"D:\\Job\\MainOutLine.sldasm=BottomPads", "BottomPads", false, false},
      {"D:\\Job\\MainOutLine.sldasm=topoverlay=x", "topoverlay=x", true, true},
      {"D:\\Job\\MainOutLine.sldasm=BottomOverlay", "BottomOverlay", false, true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Text);
    // Both flags start as the opposite of what is expected, so a call that left one untouched
    // would fail.
    bool top = !c.Top, silk = !c.SilkScreen;
    EXPECT_EQ(TCommonPcb3DFormAdV8::GetNormalDataFromOutlineText(c.Text, top, silk), c.Run);
    EXPECT_EQ(top, c.Top);
    EXPECT_EQ(silk, c.SilkScreen);
  }
  // Without a run name the flags stay as they were.
  bool top = true, silk = true;
  EXPECT_EQ(TCommonPcb3DFormAdV8::GetNormalDataFromOutlineText("D:\\Job\\A.sldasm", top, silk), "");
  EXPECT_TRUE(top);
  EXPECT_TRUE(silk);
}

TEST(OutlineTextTest, MultiLayerRunTakesTheCoreNameAfterTheFirstBar)
{
  bool top = true, silk = true;
  // Starts with a value that must be replaced, first by a core name and then, for the text without
  // a run name, by an empty string.
  std::string core = "old";
  EXPECT_EQ(TCommonPcb3DFormAdV8::GetMlDataFromOutlineText("D:\\A.sldasm=Tracks|Core 1|x", top,
                                                           silk, core),
            "Tracks|Core 1|x");
  // Only the first bar divides: "Tracks|Core 1|x" gives "Core 1|x", later bar included, while the
  // returned run name keeps the whole text.
  EXPECT_EQ(core, "Core 1|x");
  EXPECT_FALSE(top);
  EXPECT_FALSE(silk);
  // The core name is set also when there is no run name.
  EXPECT_EQ(TCommonPcb3DFormAdV8::GetMlDataFromOutlineText("D:\\A.sldasm", top, silk, core), "");
  EXPECT_EQ(core, "");
}

TEST_F(TempOutlinePcbReadTest, OutlineOfASilkScreenRunWithTheBoardPartsNames)
{
  // The file name has a dot before its extension, to show that it is not cut there. The second
  // text, on the bottom layer away from the origin, does not count as another marker; a second one
  // on the top layer would make the PCB refused.
  auto data = Open(Marker("D:\\Job\\Rev1.2_BoardOutLine.sldasm=TopOverlay") +
                   Marker("D:\\Job\\Source.PcbDoc", "Bottom", 3000));
  TBoardOutlineObjectList lines;
  data->GetDataFromTempOutlinePcb(lines);
  EXPECT_EQ(data->FBoardPartFileName, "D:\\Job\\Rev1.2_BoardOutLine.sldasm");
  // The dotted name stays whole.
  EXPECT_EQ(data->FOutlinePartName, "Rev1.2_BoardOutLine.sldasm");
  // The path keeps its final backslash, so path and part name join back into the full file name.
  EXPECT_EQ(data->FOutlinePartPath, "D:\\Job\\");
  EXPECT_EQ(data->FPcbAssemblyPath, "D:\\Job\\");
  EXPECT_EQ(data->FOutlineLayer, MechanicalLayerV7(1));
  ASSERT_EQ(lines.Count(), 4);
  EXPECT_DOUBLE_EQ(lines.Items(0)->X1, 100 * cMil); // relative to the origin
  EXPECT_DOUBLE_EQ(lines.Items(0)->Y1, 100 * cMil);
  EXPECT_EQ(lines.ListName, "TopOverlay");
  // A silk-screen run adds 5000 to the copper thickness, giving 19000; the copper run in the next
  // test has the bare 14000.
  EXPECT_DOUBLE_EQ(lines.BodyHeight, 14000 + 5000);
  EXPECT_EQ(lines.AttributeName, "SilkScreenColour");
  // The name is the core name followed by "_Attribute". This run has no core, so only the suffix
  // is left; with "Core 2" it becomes "Core 2_Attribute".
  EXPECT_EQ(lines.MlBaseFeatureAttributeName, "_Attribute");
  EXPECT_TRUE(lines.Top);
  EXPECT_FALSE(lines.ExtrudeSingleDir);
  EXPECT_TRUE(data->FErrorReportList->IsEmpty());
}

TEST_F(TempOutlinePcbReadTest, CopperRunOfAMultiLayerRequest)
{
  auto data = Open(Marker("D:\\Job\\Main.sldasm=Tracks|Core 2"));
  // Must be set before the read, as it makes the marker be taken as a multi-layer one, with a core
  // name after the bar.
  data->FMultiLayerMode = true;
  TBoardOutlineObjectList lines;
  data->GetDataFromTempOutlinePcb(lines);
  EXPECT_EQ(data->FOutlinePartName, "Main.sldasm");
  EXPECT_EQ(lines.ListName, "Tracks|Core 2");
  EXPECT_DOUBLE_EQ(lines.BodyHeight, 14000);
  EXPECT_EQ(lines.AttributeName, "CopperColour");
  EXPECT_EQ(lines.MlBaseFeatureAttributeName, "Core 2_Attribute");
  EXPECT_FALSE(lines.Top);
}

TEST_F(TempOutlinePcbReadTest, NoOutliningPcb)
{
  // Three ways to be refused: two markers on the top layer, a marker without an equals sign, and
  // no marker at all.
  const std::string cases[] = {Marker("D:\\Job\\A.sldasm=TopPads") +
                                   Marker("D:\\Job\\B.sldasm=TopPads", "Top", 1500),
                               Marker("D:\\Job\\A.sldasm"), ""};
  for (const auto& markers : cases)
  {
    SCOPED_TRACE(markers);
    auto data = Open(markers);
    // A preset value shows that a refused PCB leaves the request's file name alone. The square is
    // on these boards too, yet none of its tracks may reach the list.
    data->FBoardPartFileName = "kept";
    TBoardOutlineObjectList lines;
    data->GetDataFromTempOutlinePcb(lines);
    EXPECT_EQ(data->FBoardPartFileName, "kept");
    EXPECT_TRUE(lines.IsEmpty());
    ASSERT_EQ(data->FErrorReportList->Count(), 1);
    EXPECT_EQ(data->FErrorReportList->Strings(0), "the Current PCB is not an Outline PCB");
  }
}

TEST_F(TempOutlinePcbReadTest, EmptyRunNameStopsBeforeTheOutline)
{
  // The equals sign is there but nothing follows it. Unlike a refused PCB, this one still yields
  // the board part's file name; reading ends before the outline layer is set, so that stays 0 and
  // no lines are collected.
  auto data = Open(Marker("D:\\Job\\A.sldasm="));
  TBoardOutlineObjectList lines;
  data->GetDataFromTempOutlinePcb(lines);
  EXPECT_EQ(data->FBoardPartFileName, "D:\\Job\\A.sldasm");
  EXPECT_TRUE(lines.IsEmpty());
  EXPECT_EQ(data->FOutlineLayer, 0u);
}

} // namespace

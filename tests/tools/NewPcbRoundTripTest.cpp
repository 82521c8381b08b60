// A new PCB made from a model is the board the model came from, through the host program: each
// board built, "NewPcbFromSolidWorks" run on its assembly, and the new PCB built again; the two
// boards and the two models compared (a rigid-flex model is refused, and nothing written). Also the
// component a placement update adds for a part that only the assembly has.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/cad/SwProbe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

/// Metres per mil.
constexpr double cMetresPerMil = 2.54e-5;

/// A box in the board plane (metres).
struct TBox
{
  double X1 = 1e300, Y1 = 1e300, X2 = -1e300, Y2 = -1e300;
  void Add(double aX, double aY)
  {
    X1 = std::min(X1, aX), Y1 = std::min(Y1, aY);
    X2 = std::max(X2, aX), Y2 = std::max(Y2, aY);
  }
  bool IsEmpty() const { return X1 > X2; }
};

std::string Text(const TBox& aBox)
{
  char Buffer[160];
  std::snprintf(Buffer, sizeof Buffer, "(%.7f, %.7f)-(%.7f, %.7f)", aBox.X1, aBox.Y1, aBox.X2,
                aBox.Y2);
  return Buffer;
}

bool SameBox(const TBox& aA, const TBox& aB, double aTolerance)
{
  return std::fabs(aA.X1 - aB.X1) <= aTolerance && std::fabs(aA.Y1 - aB.Y1) <= aTolerance &&
         std::fabs(aA.X2 - aB.X2) <= aTolerance && std::fabs(aA.Y2 - aB.Y2) <= aTolerance;
}

/// A number rounded to 0.01 as text.
std::string Rounded(double aValue)
{
  char Buffer[64];
  std::snprintf(Buffer, sizeof Buffer, "%.2f", std::round(aValue * 100) / 100 + 0.0);
  return Buffer;
}

// ---- the board file

/// What a board file tells of a component: its place from the board origin (mil), rotation and
/// side as text, its height (mil) as text, and the box of its overlay outline in the part's own
/// frame (metres): moved to the component's origin, turned back by its rotation and, on the bottom,
/// mirrored as the builder mirrors a bottom part (its Y taken negative).
struct TBoardComponent
{
  double X = 0, Y = 0;
  std::string Text, Height;
  TBox Outline;
  bool Top = true;
};

/// Mils per unit of a board file.
double MilsPerUnit(const nlohmann::json& aBoard)
{
  return aBoard.value("units", "mil") == "mm" ? 1 / 0.0254 : 1.0;
}

/// A length of a board file in mils.
double Mils(const nlohmann::json& aBoard, const nlohmann::json& aValue)
{
  return aValue.get<double>() * MilsPerUnit(aBoard);
}

std::map<std::string, TBoardComponent> ComponentsOf(const nlohmann::json& aBoard)
{
  const double XO = Mils(aBoard, aBoard["origin"]["x"]), YO = Mils(aBoard, aBoard["origin"]["y"]);
  std::map<std::string, TBoardComponent> Result;
  for (const auto& Object : aBoard["objects"])
  {
    if (Object.value("kind", "") != "component")
      continue;
    TBoardComponent C;
    const double X = Mils(aBoard, Object["x"]), Y = Mils(aBoard, Object["y"]);
    const double R = Object.value("rotation", 0.0);
    C.Top = Object.value("layer", "Top") == "Top";
    C.X = X - XO, C.Y = Y - YO;
    C.Text = "turned " + Rounded(R) + " on " + Object.value("layer", "Top");
    C.Height = Rounded(Object.value("height", 0.0) * MilsPerUnit(aBoard));
    const std::string Overlay = C.Top ? "TopOverlay" : "BottomOverlay";
    const double Turn = -R * std::numbers::pi / 180;
    for (const auto& Child : Object["children"])
    {
      if (Child.value("kind", "") != "track" || Child.value("layer", "") != Overlay)
        continue;
      for (const auto& [KX, KY] : {std::pair{"x1", "y1"}, std::pair{"x2", "y2"}})
      {
        const double U = Mils(aBoard, Child[KX]) - X, V = Mils(aBoard, Child[KY]) - Y;
        const double FX = U * std::cos(Turn) - V * std::sin(Turn);
        const double FY = U * std::sin(Turn) + V * std::cos(Turn);
        C.Outline.Add(FX * cMetresPerMil, (C.Top ? FY : -FY) * cMetresPerMil);
      }
    }
    Result[Object["designator"]["text"].get<std::string>()] = C;
  }
  return Result;
}

/// Each mounting hole as text: name, place from the origin, pad, hole and plating (mil).
std::vector<std::string> HolesOf(const nlohmann::json& aBoard)
{
  const double XO = Mils(aBoard, aBoard["origin"]["x"]), YO = Mils(aBoard, aBoard["origin"]["y"]);
  std::vector<std::string> Result;
  for (const auto& Object : aBoard["objects"])
    if (Object.value("kind", "") == "pad" && Object.value("name", "").rfind("MH", 0) == 0)
      Result.push_back(
          Object["name"].get<std::string>() + " at " + Rounded(Mils(aBoard, Object["x"]) - XO) +
          ", " + Rounded(Mils(aBoard, Object["y"]) - YO) + " pad " +
          Rounded(Mils(aBoard, Object["xSize"])) + " x " + Rounded(Mils(aBoard, Object["ySize"])) +
          " hole " + Rounded(Mils(aBoard, Object["holeSize"])) +
          (Object.value("plated", true) ? " plated" : " not plated"));
  std::sort(Result.begin(), Result.end());
  return Result;
}

/// Each component of a board file as text (designator, footprint, place from the origin, rotation,
/// side and height, mil), in the board's order.
std::vector<std::string> ComponentsInOrder(const nlohmann::json& aBoard)
{
  const double XO = Mils(aBoard, aBoard["origin"]["x"]), YO = Mils(aBoard, aBoard["origin"]["y"]);
  std::vector<std::string> Result;
  for (const auto& Object : aBoard["objects"])
    if (Object.value("kind", "") == "component")
      Result.push_back(
          Object["designator"]["text"].get<std::string>() + " " + Object.value("pattern", "") +
          " at " + Rounded(Mils(aBoard, Object["x"]) - XO) + ", " +
          Rounded(Mils(aBoard, Object["y"]) - YO) + " turned " +
          Rounded(Object.value("rotation", 0.0)) + " on " + Object.value("layer", "Top") +
          " height " + Rounded(Object.value("height", 0.0) * MilsPerUnit(aBoard)));
  return Result;
}

/// ComponentsInOrder sorted: components that share a designator each count.
std::vector<std::string> ComponentPlacesOf(const nlohmann::json& aBoard)
{
  auto Result = ComponentsInOrder(aBoard);
  std::sort(Result.begin(), Result.end());
  return Result;
}

/// A copy of a board file's component moved by (aDX, aDY) mil, its texts and primitives with it,
/// named aDesignator.
nlohmann::json MovedComponent(nlohmann::json aComponent, double aDX, double aDY,
                              const std::string& aDesignator)
{
  const std::function<void(nlohmann::json&)> Move = [&](nlohmann::json& aObject)
  {
    for (const auto& [X, Y] : {std::pair{"x", "y"}, std::pair{"x1", "y1"}, std::pair{"x2", "y2"}})
      if (aObject.contains(X) && aObject[X].is_number())
      {
        aObject[X] = aObject[X].get<double>() + aDX;
        aObject[Y] = aObject[Y].get<double>() + aDY;
      }
    for (const char* Text : {"designator", "comment"})
      if (aObject.contains(Text))
        Move(aObject[Text]);
    if (aObject.contains("children"))
      for (auto& Child : aObject["children"])
        Move(Child);
  };
  Move(aComponent);
  aComponent["designator"]["text"] = aDesignator;
  return aComponent;
}

// ---- the model

/// A sketch as its kinds of segment (sorted) and the box of its points (metres).
struct TSketchFacts
{
  std::vector<int> Kinds;
  TBox Box;
};

/// What a model tells: its components' designators, each component's own part box (its bodies in
/// the part's frame) by designator, the board's depth, and the sketches of each automatic part by
/// file name.
struct TModelFacts
{
  std::set<std::string> Designators;
  std::map<std::string, TBox> PartBoxes;
  double BoardDepth = 0;
  std::map<std::string, std::vector<TSketchFacts>> AutoPartSketches;
};

TBox OwnBox(const std::shared_ptr<IModelDoc2>& aDoc)
{
  TBox Box;
  if (const auto Part = std::dynamic_pointer_cast<IPartDoc>(aDoc))
    for (const auto& Body : Part->GetBodies2(0, false))
      if (const auto B = Body->GetBodyBox(); B.size() >= 6)
      {
        Box.Add(B[0], B[1]);
        Box.Add(B[3], B[4]);
      }
  return Box;
}

std::vector<TSketchFacts> SketchesOf(const std::shared_ptr<IModelDoc2>& aPart)
{
  std::vector<TSketchFacts> Result;
  const auto Add = [&](const std::shared_ptr<IFeature>& aFeature)
  {
    const auto Sketch = std::dynamic_pointer_cast<ISketch>(aFeature->GetSpecificFeature2());
    if (!Sketch)
      return;
    TSketchFacts Facts;
    for (const auto& S : SwProbe::SegmentsInModel(Sketch))
    {
      Facts.Kinds.push_back(S.Type);
      Facts.Box.Add(S.Start[0], S.Start[1]);
      Facts.Box.Add(S.End[0], S.End[1]);
      // An arc counts with its whole circle: the same measure for both models.
      if (S.Type == swSketchARC)
      {
        Facts.Box.Add(S.Centre[0] - S.Radius, S.Centre[1] - S.Radius);
        Facts.Box.Add(S.Centre[0] + S.Radius, S.Centre[1] + S.Radius);
      }
    }
    std::sort(Facts.Kinds.begin(), Facts.Kinds.end());
    Result.push_back(Facts);
  };
  for (auto Feature = aPart->FirstFeature(); Feature; Feature = Feature->GetNextFeature())
  {
    Add(Feature);
    for (auto Sub = Feature->GetFirstSubFeature(); Sub; Sub = Sub->GetNextSubFeature())
      Add(Sub);
  }
  return Result;
}

/// The summed depths of a part's extrusions tagged as a core or prepreg of the board (metres).
double DielectricDepthOf(const std::shared_ptr<IModelDoc2>& aPart)
{
  double Depth = 0;
  const auto Add = [&](const std::shared_ptr<IFeature>& aFeature)
  {
    if (!SameText(aFeature->GetTypeName(), "Attribute"))
      return;
    const auto Tag = std::dynamic_pointer_cast<IAttribute>(aFeature->GetSpecificFeature2());
    const auto Type = Tag ? Tag->GetParameter("SwMultiLayerFeatureType") : nullptr;
    if (!Type || (Type->GetStringValue() != "Prepreg" && Type->GetStringValue() != "Core"))
      return;
    if (const auto Owner = std::dynamic_pointer_cast<IFeature>(Tag->GetEntity()))
      if (const auto Data = std::dynamic_pointer_cast<IExtrudeFeatureData2>(Owner->GetDefinition()))
        Depth += Data->GetDepth(true);
  };
  for (auto Feature = aPart->FirstFeature(); Feature; Feature = Feature->GetNextFeature())
  {
    Add(Feature);
    for (auto Sub = Feature->GetFirstSubFeature(); Sub; Sub = Sub->GetNextSubFeature())
      Add(Sub);
  }
  return Depth;
}

/// The product assembly aAssembly of the model under aRoot, opened in aSession with drive C: set
/// to aRoot (the caller sets it back); null, and a test failure, where it does not open.
std::shared_ptr<IModelDoc2> OpenAssemblyUnder(TSimSldWorks& aSession, const std::string& aRoot,
                                              const std::string& aAssembly)
{
  SetDriveRoot("C", aRoot);
  int Errors = 0, Warnings = 0;
  auto Assembly = aSession.OpenDoc6(aAssembly, swDocASSEMBLY, 1, "", Errors, Warnings);
  if (!Assembly)
    ADD_FAILURE() << aAssembly << " under " << aRoot << ": " << aSession.LastLoadError;
  return Assembly;
}

/// The facts of the model under aRoot (drive C:) whose product assembly is aAssembly.
TModelFacts ReadModel(const std::string& aRoot, const std::string& aAssembly)
{
  TModelFacts Facts;
  TSimSwServer Cad;
  const auto Session = Cad.Start();
  const auto Assembly = OpenAssemblyUnder(*Session, aRoot, aAssembly);
  if (!Assembly)
  {
    SetDriveRoot("C", "");
    return Facts;
  }
  const auto Root = Assembly->GetActiveConfiguration()->GetRootComponent3(true);
  for (const auto& Component : Root->GetChildren())
  {
    const std::string Name = Component->Name2();
    if (Component->GetPathName().ends_with(".sldasm"))
    {
      // The board: the depths of the cores and prepregs of all its parts.
      for (const auto& Layer : Component->GetChildren())
        if (const auto Doc = Layer->GetModelDoc())
          Facts.BoardDepth += DielectricDepthOf(Doc);
      continue;
    }
    const std::string Des = Name.substr(0, Name.rfind('-'));
    Facts.Designators.insert(Des);
    if (const TBox Box = OwnBox(Component->GetModelDoc()); !Box.IsEmpty())
      Facts.PartBoxes[Des] = Box;
  }
  namespace fs = std::filesystem;
  for (const auto& Entry : fs::recursive_directory_iterator(aRoot + "/Designs"))
  {
    const fs::path Path = Entry.path();
    if (Path.extension() != ".sldprt" ||
        !Path.parent_path().filename().string().ends_with("AutoParts"))
      continue;
    const std::string File =
        "C:\\Designs\\" + Path.parent_path().filename().string() + "\\" + Path.filename().string();
    int Errors = 0, Warnings = 0;
    if (const auto Part = Session->OpenDoc6(File, swDocPART, 1, "", Errors, Warnings))
      Facts.AutoPartSketches[Path.filename().string()] = SketchesOf(Part);
    else
      ADD_FAILURE() << File << ": " << Session->LastLoadError;
  }
  SetDriveRoot("C", "");
  return Facts;
}

/// Each component of the product assembly aAssembly under aRoot (drive C:), in the assembly's
/// order: its instance name, its part file, its place (the translation, um) and
/// how high its part's bodies stand (the part's own box along Z, um).
std::vector<std::string> InstancesOf(const std::string& aRoot, const std::string& aAssembly)
{
  std::vector<std::string> Result;
  TSimSwServer Cad;
  const auto Session = Cad.Start();
  const auto Assembly = OpenAssemblyUnder(*Session, aRoot, aAssembly);
  const auto Microns = [](double aMetres) { return std::to_string(std::llround(aMetres * 1e6)); };
  for (const auto& Component :
       Assembly ? Assembly->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren()
                : std::vector<std::shared_ptr<IComponent2>>{})
  {
    if (Component->GetPathName().ends_with(".sldasm"))
      continue;
    const auto Place = Component->Transform2()->ArrayData();
    std::string Row = Component->Name2() + " " + Component->GetPathName() + " at " +
                      Microns(Place[9]) + ", " + Microns(Place[10]) + ", " + Microns(Place[11]);
    double Low = 1e300, High = -1e300;
    if (const auto Part = std::dynamic_pointer_cast<IPartDoc>(Component->GetModelDoc()))
      for (const auto& Body : Part->GetBodies2(0, false))
        if (const auto B = Body->GetBodyBox(); B.size() >= 6)
          Low = std::min({Low, B[2], B[5]}), High = std::max({High, B[2], B[5]});
    Result.push_back(Row + (Low <= High ? " body " + Microns(Low) + " to " + Microns(High) : ""));
  }
  SetDriveRoot("C", "");
  return Result;
}

// ---- the test's own board

/// The rectangular example with ten components of its own instead of its three: one footprint
/// whose two pins lie 250 mil apart and whose outline (a closed rectangle on the overlay) runs
/// from -50 to 300 mil along them and from -40 to 60 mil across, so that it is not centred on the
/// component's origin; at 0, 45, 90, 180 and 270 degrees on either side. A bottom component is
/// laid out mirrored, as a flipped footprint lies on the board. The components of a side share
/// their automatic part, and so its height.
std::string TurnedPartsBoard(const std::string& aRectangular)
{
  auto Board = nlohmann::json::parse(aRectangular);
  Board["fileName"] = "C:\\Designs\\Turned.PcbDoc";
  auto& Objects = Board["objects"];
  Objects.erase(std::remove_if(Objects.begin(), Objects.end(),
                               [](const nlohmann::json& aObject)
                               { return aObject.value("kind", "") == "component"; }),
                Objects.end());
  const double Angles[] = {0, 45, 90, 180, 270};
  int Number = 0;
  for (const bool Top : {true, false})
    for (int i = 0; i < 5; ++i)
    {
      const double X = 1700 + 650 * i, Y = Top ? 2700 : 1800, R = Angles[i];
      const double A = R * std::numbers::pi / 180;
      // A point of the footprint on the board.
      const auto At = [&](double aU, double aV)
      {
        const double V = Top ? aV : -aV;
        const double PX = X + aU * std::cos(A) - V * std::sin(A);
        const double PY = Y + aU * std::sin(A) + V * std::cos(A);
        return std::pair{std::round(PX * 1e4) / 1e4, std::round(PY * 1e4) / 1e4};
      };
      const std::string Des = "C" + std::to_string(++Number);
      nlohmann::json Children = nlohmann::json::array();
      for (const auto& [Pin, U] : {std::pair{"1", 0.0}, std::pair{"2", 250.0}})
      {
        const auto [PX, PY] = At(U, 0);
        Children.push_back({{"kind", "pad"},
                            {"layer", "MultiLayer"},
                            {"name", Pin},
                            {"x", PX},
                            {"y", PY},
                            {"xSize", 60},
                            {"ySize", 60},
                            {"shape", "round"},
                            {"holeSize", 32}});
      }
      const std::array<std::pair<double, double>, 4> Corners = {At(-50, -40), At(300, -40),
                                                                At(300, 60), At(-50, 60)};
      for (size_t k = 0; k < 4; ++k)
        Children.push_back({{"kind", "track"},
                            {"layer", Top ? "TopOverlay" : "BottomOverlay"},
                            {"x1", Corners[k].first},
                            {"y1", Corners[k].second},
                            {"x2", Corners[(k + 1) % 4].first},
                            {"y2", Corners[(k + 1) % 4].second},
                            {"width", 6}});
      const std::string Overlay = Top ? "TopOverlay" : "BottomOverlay";
      nlohmann::json Component = {{"kind", "component"},
                                  {"layer", Top ? "Top" : "Bottom"},
                                  {"pattern", Top ? "AXIAL-OFFSET" : "AXIAL-OFFSET-B"},
                                  {"x", X},
                                  {"y", Y},
                                  {"height", Top ? 120 : 150},
                                  {"designator",
                                   {{"layer", Overlay},
                                    {"text", Des},
                                    {"x", X},
                                    {"y", Y + 150},
                                    {"size", 40},
                                    {"width", 6}}},
                                  {"comment",
                                   {{"layer", Overlay},
                                    {"text", Top ? "10uF" : "22uF"},
                                    {"x", X},
                                    {"y", Y - 150},
                                    {"size", 40},
                                    {"width", 6}}},
                                  {"children", Children}};
      if (R != 0)
        Component["rotation"] = R;
      if (!Top)
      {
        Component["designator"]["mirror"] = true;
        Component["comment"]["mirror"] = true;
      }
      Objects.push_back(Component);
    }
  return Board.dump(2);
}

class NewPcbRoundTripTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    WriteSettings({});
  }
  /// Settings for every feature the builder can make, and aOthers.
  void WriteSettings(const std::vector<const char*>& aOthers)
  {
    std::vector<std::pair<std::string, int>> Values;
    for (const char* Name : {"DoCutOuts", "DoKeepouts", "DoHeightRules", "DoPads", "DoTracks",
                             "DoVias", "DoPolygons", "DoOverlays", "DoAllPadHoles", "DoAllViaHoles",
                             "UseBodiesForAutoParts", "UseLayerStackManager"})
      Values.emplace_back(Name, 1);
    for (const char* Name : aOthers)
      Values.emplace_back(Name, 1);
    CadEdits::WriteSettings(Folder + "/registry.json", Values);
  }
  void TearDown() override
  {
    SetDriveRoot("C", "");
    TExampleCopiesTest::TearDown();
  }

  std::string Run(const std::string& aArguments) { return RunAnswering("--auto", aArguments); }
  /// Runs the host program answering its boxes as aAnswers ("--auto", or "--script FILE").
  std::string RunAnswering(const std::string& aAnswers, const std::string& aArguments)
  {
    return RunCommandLine("VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM + "' " +
                              aAnswers + " --registry '" + Folder + "/registry.json' " +
                              aArguments + " 2>&1 < /dev/null",
                          ExitCode);
  }
  /// A file on drive C: ("C:\Designs\...") in the test's folder.
  std::string OnDriveC(std::string aPath) const
  {
    std::replace(aPath.begin(), aPath.end(), '\\', '/');
    return Folder + "/c" + aPath.substr(2);
  }
  /// Builds the board aBoardText on a drive C: of its own, as "first.json" in the test's folder;
  /// gives that file's path, empty (a failure added) where the build fails.
  std::string Build(const std::string& aBoardText)
  {
    DeleteTree(Folder + "/c");
    DeleteTree(Folder + "/first");
    const std::string Board = Write("first.json", aBoardText);
    const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
    EXPECT_EQ(ExitCode, 0) << Built;
    return ExitCode == 0 ? Board : std::string();
  }
  /// The product assembly the builder makes for the PCB aPcb ("C:\Designs\X.PcbDoc").
  static std::string AssemblyOf(const std::string& aPcb)
  {
    return aPcb.substr(0, aPcb.rfind('.')) + ".sldasm";
  }
  /// Builds the board aBoardText and runs "NewPcbFromSolidWorks" on its model, which refuses it:
  /// aRefusal is its one error row, the run fails, and neither the board nor any document on
  /// drive C: is written (no new PCB appears).
  void RefusedNewPcb(const std::string& aBoardText, const std::string& aRefusal)
  {
    const std::string Board = Build(aBoardText);
    if (Board.empty())
      return;
    const std::string Pcb = nlohmann::json::parse(aBoardText)["fileName"];
    const auto Documents = Files("/c");
    ASSERT_EQ(Documents.count(OnDriveC(AssemblyOf(Pcb))), 1u);
    const std::string Out = Run("--cad '" + AssemblyOf(Pcb) + "' NewPcbFromSolidWorks");
    EXPECT_EQ(ExitCode, 1) << Out;
    std::vector<std::string> Errors;
    std::istringstream Lines(Out);
    for (std::string Line; std::getline(Lines, Line);)
      if (const std::string Prefix = "[messages] Error | "; Line.starts_with(Prefix))
        Errors.push_back(Line.substr(Prefix.size()));
    EXPECT_EQ(Errors, std::vector<std::string>{aRefusal}) << Out;
    EXPECT_EQ(Out.find("[board] saved"), std::string::npos) << Out;
    // No document on drive C: is new or changed: no new PCB there, and the model as built.
    EXPECT_EQ(Files("/c"), Documents) << Out;
    EXPECT_EQ(Read(Board), aBoardText) << Out;
  }
  /// Builds the board aBoardText, makes a new PCB from its model and builds that again; checks
  /// the new PCB and the second model against the first. aRectangleParts counts the automatic
  /// parts drawn from a rectangle.
  void RoundTrip(const std::string& aBoardText, int& aRectangleParts)
  {
    const std::string FirstBoard = Build(aBoardText);
    if (FirstBoard.empty())
      return;
    const auto Original = nlohmann::json::parse(Read(FirstBoard));
    const std::string Pcb = Original["fileName"];
    const std::string Assembly = AssemblyOf(Pcb);
    std::filesystem::create_directories(Folder + "/first");
    std::filesystem::copy(Folder + "/c", Folder + "/first/c",
                          std::filesystem::copy_options::recursive);

    const std::string Made = Run("--cad '" + Assembly + "' NewPcbFromSolidWorks");
    ASSERT_EQ(ExitCode, 0) << Made;
    ASSERT_TRUE(InOrder(Made, {"[board] saved " + Pcb})) << Made;
    // The new PCB, opened in the host program as a board file of its own.
    const std::string NewBoard = Write("second.json", Read(OnDriveC(Pcb)));
    const auto Copy = nlohmann::json::parse(Read(NewBoard));
    // The automatic parts are made anew from the new PCB, not taken from the first build.
    for (const auto& Entry : std::filesystem::directory_iterator(Folder + "/c/Designs"))
      if (Entry.is_directory() && Entry.path().filename().string().ends_with("AutoParts"))
        std::filesystem::remove_all(Entry.path());
    const std::string Second = Run("'" + NewBoard + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Second;

    // (d) Every component has its body with a height: no body is refused.
    EXPECT_EQ(Second.find("Body height not above zero"), std::string::npos) << Second;

    const TModelFacts Before = ReadModel(Folder + "/first/c", Assembly);
    const TModelFacts After = ReadModel(Folder + "/c", Assembly);

    // (e) Every component of the model comes back with its place, side and height, and the
    // holes with their names and pads.
    const auto Was = ComponentsOf(Original), Now = ComponentsOf(Copy);
    std::set<std::string> Back;
    for (const auto& [Des, Component] : Now)
      Back.insert(Des);
    EXPECT_EQ(Back, Before.Designators) << Made;
    for (const auto& [Des, Component] : Now)
    {
      if (Was.count(Des) == 0)
        continue;
      EXPECT_EQ(Component.Text, Was.at(Des).Text) << Des;
      EXPECT_NEAR(Component.X, Was.at(Des).X, 1e-3) << Des;
      EXPECT_NEAR(Component.Y, Was.at(Des).Y, 1e-3) << Des;
      // The height the board gave it, also where its part was built to another component's
      // height; a component the board gave no height comes back without one.
      EXPECT_EQ(Component.Height, Was.at(Des).Height) << Des;
    }
    EXPECT_EQ(HolesOf(Copy), HolesOf(Original)) << Made;
    EXPECT_EQ(After.Designators, Before.Designators);
    // (a) The outline drawn on the new PCB, taken through the component's place and rotation, is
    // its part's own box.
    for (const auto& [Des, Box] : Before.PartBoxes)
    {
      const auto At = Now.find(Des);
      ASSERT_NE(At, Now.end()) << Des;
      EXPECT_TRUE(SameBox(At->second.Outline, Box, 1e-6))
          << Des << ": outline " << Text(At->second.Outline) << ", part " << Text(Box);
    }
    // (b) The automatic parts are made again from the new PCB: the sketches of each span the
    // part's box, and a part drawn from a rectangle has the same sketch again. The new PCB draws
    // each component as its part's box, so a round part, or one of several bodies, comes back as
    // that box: only its extent is compared.
    EXPECT_EQ(After.AutoPartSketches.size(), Before.AutoPartSketches.size());
    for (const auto& [File, Sketches] : Before.AutoPartSketches)
    {
      const auto At = After.AutoPartSketches.find(File);
      ASSERT_NE(At, After.AutoPartSketches.end()) << File;
      TBox Was, Now;
      for (const auto& Sketch : Sketches)
        Was.Add(Sketch.Box.X1, Sketch.Box.Y1), Was.Add(Sketch.Box.X2, Sketch.Box.Y2);
      for (const auto& Sketch : At->second)
        Now.Add(Sketch.Box.X1, Sketch.Box.Y1), Now.Add(Sketch.Box.X2, Sketch.Box.Y2);
      EXPECT_TRUE(SameBox(Now, Was, 1e-6)) << File << ": " << Text(Now) << " was " << Text(Was);
      const std::vector<int> Rectangle(4, swSketchLINE);
      if (Sketches.size() != 1 || Sketches[0].Kinds != Rectangle)
        continue;
      ++aRectangleParts;
      ASSERT_EQ(At->second.size(), 1u) << File;
      EXPECT_EQ(At->second[0].Kinds, Rectangle) << File;
      EXPECT_TRUE(SameBox(At->second[0].Box, Sketches[0].Box, 1e-6)) << File;
    }
    // (c) The board is as deep as before.
    EXPECT_GT(Before.BoardDepth, 0);
    EXPECT_NEAR(After.BoardDepth, Before.BoardDepth, 1e-9);
  }
  int ExitCode = -1;
};

TEST_F(NewPcbRoundTripTest, ANewPcbBuildsTheModelItCameFrom)
{
  const std::string Rectangular = Read(Example("rectangular-board.json"));
  // Each example board makes the new PCB it came from, but for the rigid-flex one: its board is
  // one part per board region, from which no one board outline is read, so the command refuses
  // it by name.
  const struct
  {
    const char* Name;
    std::string Json;
    std::string Refusal;
  } Boards[] = {
      {"rectangular", Rectangular, ""},
      {"holes to mark", Read(Example("holes-to-mark.json")), ""},
      {"outline to check", Read(Example("outline-to-check.json")), ""},
      {"round", Read(Example("round-board.json")), ""},
      {"step model", Read(Example("step-model-board.json")), ""},
      {"variant", Read(Example("variant-board.json")), ""},
      {"four layers", Read(Example("four-layer-board.json")), ""},
      {"rigid-flex", Read(Example("rigid-flex-board.json")),
       "Not read : RigidFlex.sldasm is a rigid-flex model, its board is one part per board region"},
      {"turned parts", TurnedPartsBoard(Rectangular), ""}};
  // The automatic parts drawn from a rectangle, over all boards.
  int RectangleParts = 0;
  for (const auto& Board : Boards)
  {
    SCOPED_TRACE(Board.Name);
    if (Board.Refusal.empty())
      RoundTrip(Board.Json, RectangleParts);
    else
      RefusedNewPcb(Board.Json, Board.Refusal);
  }
  EXPECT_GE(RectangleParts, 5) << "the turned parts' two and the examples' chip parts";
}

TEST_F(NewPcbRoundTripTest, TheGeneratedBoardToo)
{
  // 397 components at quarter turns on both sides; minutes under the sanitizers, so a test of
  // its own.
  int RectangleParts = 0;
  RoundTrip(Read(Example("generated-board.json")), RectangleParts);
  EXPECT_GT(RectangleParts, 0);
}

TEST_F(NewPcbRoundTripTest, HolesTheModelDoesNotNameAreNamedInReadingOrder)
{
  // The hole cuts' tags without the names and pads the builder records, as in a model made by
  // hand: the holes are named in reading order, the plated one (MH4 on the board, at 200, 2800
  // from the origin) first, then the others as the board lists them, each pad its hole's size.
  // With only the plated hole's record gone, the others keep theirs but for a name the plated
  // hole took, which goes to the next free number.
  const std::string Plated = "MH1 at 200.00, 2800.00 pad 125.00 x 125.00 hole 125.00 plated";
  const struct
  {
    const char* Name;
    bool ClearNonPlated;
    std::vector<std::string> Holes;
  } Cases[] = {{"no records",
                true,
                {Plated, "MH2 at 200.00, 200.00 pad 125.00 x 125.00 hole 125.00 not plated",
                 "MH3 at 3800.00, 200.00 pad 125.00 x 125.00 hole 125.00 not plated",
                 "MH4 at 3800.00, 2800.00 pad 125.00 x 125.00 hole 125.00 not plated"}},
               {"the plated hole's record only gone",
                false,
                {Plated, "MH2 at 3800.00, 200.00 pad 250.00 x 250.00 hole 125.00 not plated",
                 "MH3 at 3800.00, 2800.00 pad 250.00 x 250.00 hole 125.00 not plated",
                 "MH4 at 200.00, 200.00 pad 125.00 x 125.00 hole 125.00 not plated"}}};
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    DeleteTree(Folder + "/c");
    const std::string Board = Example("rectangular-board.json");
    const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
    ASSERT_EQ(ExitCode, 0) << Built;
    const std::string Part =
        OnDriveC("C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt");
    auto Json = nlohmann::json::parse(Read(Part));
    int Cleared = 0;
    const std::function<void(nlohmann::json&)> Clear = [&](nlohmann::json& aNode)
    {
      if (aNode.is_object())
        for (auto& [Key, Value] : aNode.items())
        {
          const std::string Text = Value.is_string() ? Value.get<std::string>() : "";
          // The plated hole's record is the one that names MH4.
          if (Key == "SwDesignator" && Text.rfind("MH", 0) == 0 &&
              (Case.ClearNonPlated || Text.rfind("MH4,", 0) == 0))
          {
            Value = "";
            ++Cleared;
          }
          else
            Clear(Value);
        }
      else if (aNode.is_array())
        for (auto& Item : aNode)
          Clear(Item);
    };
    Clear(Json);
    ASSERT_EQ(Cleared, Case.ClearNonPlated ? 2 : 1);
    ASSERT_TRUE(WriteFileAtomically(Part, Json.dump(1)));

    const std::string Made = Run("--cad 'C:\\Designs\\Rectangular.sldasm' NewPcbFromSolidWorks");
    ASSERT_EQ(ExitCode, 0) << Made;
    auto Holes = HolesOf(nlohmann::json::parse(Read(OnDriveC("C:\\Designs\\Rectangular.PcbDoc"))));
    EXPECT_EQ(Holes, Case.Holes) << Made;
  }
}

TEST_F(NewPcbRoundTripTest, AComponentOnlyInTheAssemblyIsDrawnOverItsPart)
{
  const std::string Board =
      Write("turned.json", TurnedPartsBoard(Read(Example("rectangular-board.json"))));
  const std::string Built = Run("'" + Board + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  // C3 (top, 90 degrees) and C8 (bottom, 90 degrees) taken off the PCB: only the assembly has them.
  auto Json = nlohmann::json::parse(Read(Board));
  const auto Kept = ComponentsOf(Json);
  auto& Objects = Json["objects"];
  Objects.erase(std::remove_if(Objects.begin(), Objects.end(),
                               [](const nlohmann::json& aObject)
                               {
                                 return aObject.value("kind", "") == "component" &&
                                        (aObject["designator"]["text"] == "C3" ||
                                         aObject["designator"]["text"] == "C8");
                               }),
                Objects.end());
  Write("turned.json", Json.dump(2));

  const std::string Out =
      Run("--cad 'C:\\Designs\\Turned.sldasm' '" + Board + "' UpdateComponentLocationsFromSW");
  ASSERT_EQ(ExitCode, 0) << Out;
  const auto Model = ReadModel(Folder + "/c", "C:\\Designs\\Turned.sldasm");
  const auto Now = ComponentsOf(nlohmann::json::parse(Read(Board)));
  for (const std::string Des : {"C3", "C8"})
  {
    const auto At = Now.find(Des);
    ASSERT_NE(At, Now.end()) << Out;
    // Its place, side and height are the assembly's, and its outline covers its part: in the
    // part's own frame it is the part's box, and the one the PCB had.
    EXPECT_EQ(At->second.Text, Kept.at(Des).Text) << Des;
    EXPECT_NEAR(At->second.X, Kept.at(Des).X, 1e-3) << Des;
    EXPECT_NEAR(At->second.Y, Kept.at(Des).Y, 1e-3) << Des;
    EXPECT_EQ(At->second.Height, Kept.at(Des).Height) << Des;
    ASSERT_EQ(Model.PartBoxes.count(Des), 1u) << Des;
    EXPECT_TRUE(SameBox(At->second.Outline, Model.PartBoxes.at(Des), 1e-6))
        << Des << ": outline " << Text(At->second.Outline) << ", part "
        << Text(Model.PartBoxes.at(Des));
    EXPECT_TRUE(SameBox(At->second.Outline, Kept.at(Des).Outline, 1e-6))
        << Des << ": outline " << Text(At->second.Outline) << ", was "
        << Text(Kept.at(Des).Outline);
  }
}

TEST_F(NewPcbRoundTripTest, ABoardComesBackAsDeepAsItWasWithItsPartsHeights)
{
  // The rectangular example as a board of 62.2 mil (1.58 mm: a core of 59.4 mil, copper of 1.4),
  // with a part underneath 10 mil high beside its 450 mil one; and the four-layer example built
  // one part per core and prepreg, with a part on top.
  const auto Rectangular = nlohmann::json::parse(Read(Example("rectangular-board.json")));
  std::map<std::string, nlohmann::json> Parts;
  for (const auto& Object : Rectangular["objects"])
    if (Object.value("kind", "") == "component")
      Parts[Object["designator"]["text"].get<std::string>()] = Object;
  auto Thick = Rectangular;
  Thick["layers"].push_back(
      {{"layer", "Dielectric1"}, {"name", "Core"}, {"type", "core"}, {"height", 59.4}});
  Thick["stackup"] = {{"name", "Two Layer"},
                      {"id", "LS2"},
                      {"style", "layerPairs"},
                      {"layers",
                       {{{"layer", "Top"}, {"copper", 1.4}, {"dielectric", "Dielectric1"}},
                        {{"layer", "Bottom"}, {"copper", 1.4}}}}};
  auto Low = MovedComponent(Parts["C1"], -2600, -1600, "C2");
  Low["height"] = 10;
  Low["pattern"] = "RADIAL-LOW";
  Thick["objects"].push_back(Low);
  auto FourLayer = nlohmann::json::parse(Read(Example("four-layer-board.json")));
  FourLayer["objects"].push_back(MovedComponent(Parts["U1"], -1000, -800, "U1"));
  const struct
  {
    const char* Name;
    nlohmann::json Board;
    std::vector<const char*> Settings;
  } Boards[] = {{"1.58 mm", Thick, {}},
                {"four layers, one part each", FourLayer, {"MultiLayerMode"}}};
  for (const auto& Board : Boards)
  {
    SCOPED_TRACE(Board.Name);
    WriteSettings(Board.Settings);
    // Every component with its height, and the board as deep in the model built from the new
    // PCB as in the first.
    int RectangleParts = 0;
    RoundTrip(Board.Board.dump(2), RectangleParts);
  }
}

TEST_F(NewPcbRoundTripTest, ANewPcbNeverReplacesAFileUnasked)
{
  // The main job on the rectangular example, its board then closed: the designer's PCB lies beside
  // its model under the name a new PCB from that model takes.
  const std::string Board = Build(Read(Example("rectangular-board.json")));
  ASSERT_FALSE(Board.empty());
  const std::string Designers = Read(Board);
  ASSERT_TRUE(WriteFileAtomically(OnDriveC("C:\\Designs\\Rectangular.PcbDoc"), Designers));
  std::filesystem::copy(Folder + "/c", Folder + "/built", std::filesystem::copy_options::recursive);
  const std::string Asked = "The PCB C:\\Designs\\Rectangular.PcbDoc exists. Replace it with a new "
                            "PCB made from Rectangular.sldasm?";
  const std::string Holds = " from Rectangular.sldasm | board outline of 4 segments, 4 mounting "
                            "holes, 1 cut-outs, 3 components";
  // The same PCB open in the host, in its project's folder, where a new PCB goes.
  auto Open = nlohmann::json::parse(Designers);
  Open["fileName"] = Folder + "/Rectangular.PcbDoc";
  const std::string Opened = Write("open.json", Open.dump(2));
  const struct
  {
    const char* Name;
    std::string Answer;
    bool FirstFreeNameTaken, Open;
    std::string Made;
  } Cases[] = {
      {"No, the default: a free name", "No", false, false, "C:\\Designs\\Rectangular_1.PcbDoc"},
      {"No, the first free name taken", "No", true, false, "C:\\Designs\\Rectangular_2.PcbDoc"},
      {"Yes: the PCB replaced", "Yes", false, false, "C:\\Designs\\Rectangular.PcbDoc"},
      {"Cancel: nothing made", "Cancel", false, false, ""},
      {"open in the host: a free name, unasked", "", false, true,
       Folder + "/Rectangular_1.PcbDoc"}};
  // The objects of the first new PCB: the others hold the same, whatever their name.
  std::string FirstMade;
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    DeleteTree(Folder + "/c");
    std::filesystem::copy(Folder + "/built", Folder + "/c",
                          std::filesystem::copy_options::recursive);
    if (Case.FirstFreeNameTaken)
      ASSERT_TRUE(WriteFileAtomically(OnDriveC("C:\\Designs\\Rectangular_1.PcbDoc"), Designers));
    const auto Before = Files("/c");
    const std::string Script =
        Write("answers.txt", Case.Answer.empty() ? std::string() : Case.Answer + "\n");
    const std::string Out =
        RunAnswering("--script '" + Script + "'", "--cad 'C:\\Designs\\Rectangular.sldasm' " +
                                                      (Case.Open ? "'" + Opened + "' " : "") +
                                                      "NewPcbFromSolidWorks");
    EXPECT_EQ(ExitCode, 0) << Out;
    if (Case.Answer.empty())
      EXPECT_EQ(Out.find("[box"), std::string::npos) << Out;
    else
      EXPECT_TRUE(InOrder(Out, {Asked, "-> " + Case.Answer}));
    auto Expected = Before;
    if (!Case.Made.empty())
    {
      // The rows say what was made, under the name it was made with.
      const std::string File = Case.Made.substr(Case.Made.find_last_of("\\/") + 1);
      EXPECT_TRUE(InOrder(Out, {"PCB Filename : " + File, "Board outline made",
                                "New PCB : " + Case.Made + Holds, "[board] saved " + Case.Made}));
      for (const char* Row : {"NewSwPcb", "Board Outline Updated", "Mounting holes :"})
        EXPECT_EQ(Out.find(Row), std::string::npos) << Row << "\n" << Out;
      const std::string Path = Case.Open ? Case.Made : OnDriveC(Case.Made);
      const std::string Text = Read(Path);
      if (!Case.Open)
        Expected[Path] = Text;
      const auto Made = nlohmann::json::parse(Text);
      EXPECT_EQ(Made["fileName"], Case.Made);
      EXPECT_EQ(ComponentPlacesOf(Made), ComponentPlacesOf(nlohmann::json::parse(Designers)));
      EXPECT_EQ(HolesOf(Made), HolesOf(nlohmann::json::parse(Designers)));
      if (FirstMade.empty())
        FirstMade = Made["objects"].dump(1);
      else
        EXPECT_EQ(Made["objects"].dump(1), FirstMade);
    }
    else
    {
      EXPECT_TRUE(InOrder(Out, {"No new PCB made, C:\\Designs\\Rectangular.PcbDoc is kept"}));
      EXPECT_EQ(Out.find("[board] saved"), std::string::npos) << Out;
    }
    // Every other file as it was: the designer's PCB byte-equal unless the user said Yes.
    EXPECT_EQ(Files("/c"), Expected);
    EXPECT_EQ(Read(Board), Designers);
    EXPECT_EQ(Read(Opened), Open.dump(2));
  }
}

TEST_F(NewPcbRoundTripTest, ComponentsThatShareADesignatorAreEachMade)
{
  // The rectangular example's components replaced by four footprints all called U1, each at a
  // place of its own, and two R1 of different footprints on opposite sides.
  auto Json = nlohmann::json::parse(Read(Example("rectangular-board.json")));
  Json["fileName"] = "C:\\Designs\\Repeated.PcbDoc";
  auto& Objects = Json["objects"];
  std::map<std::string, nlohmann::json> Example;
  for (const auto& Object : Objects)
    if (Object.value("kind", "") == "component")
      Example[Object["designator"]["text"].get<std::string>()] = Object;
  ASSERT_EQ(Example.size(), 3u);
  Objects.erase(std::remove_if(Objects.begin(), Objects.end(),
                               [](const nlohmann::json& aObject)
                               { return aObject.value("kind", "") == "component"; }),
                Objects.end());
  for (const auto& [DX, DY] : {std::pair{0.0, 0.0}, std::pair{-1200.0, 0.0},
                               std::pair{-1200.0, -1100.0}, std::pair{600.0, -1100.0}})
    Objects.push_back(MovedComponent(Example["U1"], DX, DY, "U1"));
  Objects.push_back(Example["R1"]);
  Objects.push_back(MovedComponent(Example["C1"], -2200, -300, "R1"));
  const std::string Built = Json.dump(2);
  ASSERT_FALSE(Build(Built).empty());

  const std::string Out = Run("--cad 'C:\\Designs\\Repeated.sldasm' NewPcbFromSolidWorks");
  ASSERT_EQ(ExitCode, 0) << Out;
  const auto Made = nlohmann::json::parse(Read(OnDriveC("C:\\Designs\\Repeated.PcbDoc")));
  // Each component where the board had it, none stacked on another.
  EXPECT_EQ(ComponentPlacesOf(Made), ComponentPlacesOf(nlohmann::json::parse(Built))) << Out;
  EXPECT_TRUE(InOrder(Out, {"4 mounting holes, 1 cut-outs, 6 components"}));
}

TEST_F(NewPcbRoundTripTest, ANewPcbListsTheComponentsInTheBoardsOrder)
{
  // The turned parts' board with heights of their own: the components of a side share one
  // automatic part, built to the first one's height, and two designators are repeated (C2 called
  // C1, C7 called C6). A new PCB that lists them in another order makes the next build number
  // the repeated ones the other way round and build the shared part to another one's height.
  auto Json = nlohmann::json::parse(TurnedPartsBoard(Read(Example("rectangular-board.json"))));
  const std::map<std::string, std::pair<const char*, double>> Changes = {
      {"C2", {"C1", 450}}, {"C3", {"C3", 250}}, {"C7", {"C6", 80}}, {"C9", {"C9", 300}}};
  for (auto& Object : Json["objects"])
    if (const auto At = Object.value("kind", "") == "component"
                            ? Changes.find(Object["designator"]["text"].get<std::string>())
                            : Changes.end();
        At != Changes.end())
    {
      Object["designator"]["text"] = At->second.first;
      Object["height"] = At->second.second;
    }
  const std::string Board = Build(Json.dump(2));
  ASSERT_FALSE(Board.empty());
  const std::string Assembly = "C:\\Designs\\Turned.sldasm";
  const auto Original = nlohmann::json::parse(Read(Board));
  const auto FirstModel = InstancesOf(Folder + "/c", Assembly);
  ASSERT_EQ(FirstModel.size(), 10u);

  const std::string Made = Run("--cad '" + Assembly + "' NewPcbFromSolidWorks");
  ASSERT_EQ(ExitCode, 0) << Made;
  const auto NewPcb = nlohmann::json::parse(Read(OnDriveC("C:\\Designs\\Turned.PcbDoc")));
  // Each component with its place, side and height, in the board's order.
  EXPECT_EQ(ComponentsInOrder(NewPcb), ComponentsInOrder(Original)) << Made;

  // Built again from the new PCB (its automatic parts made anew): the assembly's instances in the
  // same order, each with its name, part, place and the part's height.
  for (const auto& Entry : std::filesystem::directory_iterator(Folder + "/c/Designs"))
    if (Entry.is_directory() && Entry.path().filename().string().ends_with("AutoParts"))
      std::filesystem::remove_all(Entry.path());
  const std::string Second = Write("second.json", NewPcb.dump(2));
  const std::string Built = Run("'" + Second + "' CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Built;
  EXPECT_EQ(InstancesOf(Folder + "/c", Assembly), FirstModel) << Built;
}

} // namespace

// The rigid-flex example and the virtual bill of materials end to end through the host program, on
// copies of the examples: the documents saved, the region boards with their stack-ups, the region
// assemblies and the product assembly read back from their files.
#include "platform/win/Files.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const std::vector<std::string> cRegions = {"Rigid1", "Flex1", "Rigid2"};

class RigidFlexCommandsTest : public ::testing::Test
{
protected:
  void SetUp() override { Folder = CreateUniqueTempDir("rigidflex-commands-test-"); }
  void TearDown() override { DeleteTree(Folder); }

  static std::string Read(const std::string& aPath)
  {
    std::ifstream In(aPath);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
  }
  /// The host program on a copy of an example board, boxes answered with their defaults.
  std::string Run(const std::string& aExample, const std::string& aCommand)
  {
    const std::string Here = __FILE__;
    const std::string Board = Folder + "/" + aExample;
    std::ofstream(Board) << Read(Here.substr(0, Here.rfind("/tests/tools/")) + "/examples/" +
                                 aExample);
    return RunCommandLine("VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM +
                              "' --auto --registry '" + Folder + "/registry.json' '" + Board +
                              "' " + aCommand + " 2>&1 < /dev/null",
                          ExitCode);
  }
  /// A CAD document written to C:\Designs.
  nlohmann::json Document(std::string aName)
  {
    std::replace(aName.begin(), aName.end(), '\\', '/');
    const std::string Text = Read(Folder + "/c/Designs/" + aName);
    return Text.empty() ? nlohmann::json() : nlohmann::json::parse(Text);
  }
  /// The features of a document that carry a component, in order.
  static std::vector<nlohmann::json> ComponentsOf(const nlohmann::json& aDoc)
  {
    std::vector<nlohmann::json> List;
    if (aDoc.contains("features"))
      for (const auto& F : aDoc["features"])
        if (F.contains("component"))
          List.push_back(F);
    return List;
  }
  /// The file name of a component feature's file.
  static std::string FileOf(const nlohmann::json& aFeature)
  {
    const std::string File = aFeature["component"]["file"];
    return File.substr(File.find_last_of("\\/") + 1);
  }
  /// The depth of the extrusions of a document's features, summed.
  static double Depth(const nlohmann::json& aDoc)
  {
    double Sum = 0;
    for (const auto& F : aDoc["features"])
      if (F.contains("solid") && F["type"] == "Extrusion")
        Sum += F["solid"]["depth1"].get<double>();
    return Sum;
  }

  std::string Folder;
  int ExitCode = -1;
};

TEST_F(RigidFlexCommandsTest, TheRigidFlexExampleBuildsOneBoardAndAssemblyPerRegion)
{
  const std::string Output = Run("rigid-flex-board.json", "CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output.find("not available"), std::string::npos) << Output;
  for (const auto& Region : cRegions)
  {
    SCOPED_TRACE(Region);
    EXPECT_TRUE(InOrder(Output, {"[cad] saved C:\\Designs\\" + Region + "_BoardOutline.sldasm",
                                 "[cad] saved C:\\Designs\\" + Region + "_Assembly.sldasm"}))
        << Output;
    // The region assembly: its board first, then the components standing on it.
    const auto Assembly = Document(Region + "_Assembly.sldasm");
    const auto Components = ComponentsOf(Assembly);
    ASSERT_FALSE(Components.empty());
    EXPECT_EQ(Components[0]["name"], Region + "-1");
    EXPECT_EQ(FileOf(Components[0]), Region + "_BoardOutline.sldasm");
  }
  EXPECT_TRUE(InOrder(Output, {"[cad] saved C:\\Designs\\Rigid2_Assembly.sldasm",
                               "[cad] saved C:\\Designs\\RigidFlex.sldasm"}))
      << Output;
  EXPECT_EQ(ComponentsOf(Document("Rigid1_Assembly.sldasm")).size(), 3u); // board, C1, U1
  EXPECT_EQ(ComponentsOf(Document("Flex1_Assembly.sldasm")).size(), 2u);  // board, R1
  EXPECT_EQ(ComponentsOf(Document("Rigid2_Assembly.sldasm")).size(), 2u); // board, J1

  // The stack-ups: a rigid board is one part of the "Rigid" stack's thickness (1.605 mm), the
  // flex board the core of "Flex" (164 µm; its copper are the core's faces).
  for (const char* Region : {"Rigid1", "Rigid2"})
  {
    const auto Board = ComponentsOf(Document(std::string(Region) + "_BoardOutline.sldasm"));
    ASSERT_EQ(Board.size(), 1u) << Region;
    EXPECT_NEAR(Depth(Document(FileOf(Board[0]))), 1.605e-3, 1e-7) << Region;
  }
  double Flex = 0;
  for (const auto& Part : ComponentsOf(Document("Flex1_BoardOutline.sldasm")))
    Flex += Depth(Document(FileOf(Part)));
  EXPECT_NEAR(Flex, 0.164e-3, 1e-7);

  const auto Product = ComponentsOf(Document("RigidFlex.sldasm"));
  ASSERT_EQ(Product.size(), 3u);
  for (size_t i = 0; i < Product.size(); ++i)
  {
    EXPECT_EQ(Product[i]["name"], cRegions[i] + "_SubAssembly-1");
    EXPECT_EQ(FileOf(Product[i]), cRegions[i] + "_Assembly.sldasm");
  }
}

TEST_F(RigidFlexCommandsTest, EachPartTakesTheParametersOfItsFirstComponentOverTheRegions)
{
  // "PdmSupport" on, the comment and footprint selected: each region's parts take them as the
  // region assembly places them, before the product assembly exists, without asking for an
  // assembly; a part placed in several regions keeps its first component's (the 0805 of C1
  // "100n" on Rigid1, not of R1 "10k" on Flex1).
  std::ofstream(Folder + "/registry.json")
      << R"({"format": "vantori-registry", "version": 1, "keys": [{"key":
         "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", "values":
         [{"name": "PdmSupport", "type": "REG_DWORD", "data": 1},
          {"name": "SelectedSchParameters", "type": "REG_SZ", "data": "Comment|Footprint"}]}]})";
  const std::string Output = Run("rigid-flex-board.json", "CreateSolidWorksAssembly");
  ASSERT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output.find("Browse to Assembly"), std::string::npos) << Output;
  EXPECT_EQ(Output.find("[messages] Error | "), std::string::npos) << Output;
  const std::pair<const char*, const char*> Comments[] = {
      {"0805", "100n"}, {"SOIC8", "LM358"}, {"HDR1X4", "Header"}};
  for (const auto& [Part, Comment] : Comments)
  {
    const auto Doc = Document(std::string("RigidFlexAutoParts/") + Part + ".sldprt");
    std::map<std::string, std::string> Held;
    for (const auto& Property : Doc["customProperties"])
      Held[Property["name"]] = Property["value"];
    EXPECT_EQ(Held, (std::map<std::string, std::string>{{"Comment", Comment}, {"Footprint", Part}}))
        << Part << "\n"
        << Output;
  }
}

TEST_F(RigidFlexCommandsTest, TheVirtualBillOfMaterialsSavesEmptyPartsAndTheAssembly)
{
  const std::string Output = Run("rectangular-board.json", "CreateVirtualSwBom");
  ASSERT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output.find("not available"), std::string::npos) << Output;
  EXPECT_TRUE(
      InOrder(Output, {"[command] CreateVirtualSwBom", "[status 1] Saving Assembly",
                       "[cad] saved C:\\Designs\\Rectangular.sldasm", "Total Elapsed Time"}))
      << Output;
  const auto Parts = ComponentsOf(Document("Rectangular.sldasm"));
  ASSERT_EQ(Parts.size(), 4u);
  EXPECT_EQ(FileOf(Parts[0]), "RectangularOutLine.sldprt");
  for (const auto& Part : Parts)
  {
    const auto Doc = Document(Part["component"]["file"].get<std::string>().substr(11));
    EXPECT_EQ(Depth(Doc), 0) << FileOf(Part);
  }
}

} // namespace

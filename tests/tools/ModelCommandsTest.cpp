// The configuration and bill-of-materials commands end to end through the host program, on a
// copy of the variant example: the assembly built, its configurations, the variant's
// configuration with the not-fitted component suppressed, the parts' parameters; and the two
// part reviews.
#include "platform/win/Files.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

class ModelCommandsTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    Board = Example("variant-board.json");
    // "PdmSupport" on, the parameters "PN" and "Value" selected.
    const nlohmann::json Registry = {
        {"format", "vantori-registry"},
        {"version", 1},
        {"keys",
         {{{"key", "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks"},
           {"values",
            {{{"name", "PdmSupport"}, {"type", "REG_DWORD"}, {"data", 1}},
             {{"name", "SelectedSchParameters"}, {"type", "REG_SZ"}, {"data", "PN|Value"}}}}}}}};
    std::ofstream(Folder + "/registry.json") << Registry.dump(2);
  }
  /// The host program on the copy of the variant board, boxes answered with their defaults.
  std::string Run(const std::string& aCommand)
  {
    return RunCommandLine("VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM +
                              "' --auto --registry '" + Folder + "/registry.json' '" + Board +
                              "' " + aCommand + " 2>&1 < /dev/null",
                          ExitCode);
  }
  /// A CAD document written to drive C: (a "C:\Designs\..." path).
  nlohmann::json Document(std::string aPath)
  {
    std::replace(aPath.begin(), aPath.end(), '\\', '/');
    return nlohmann::json::parse(Read(Folder + "/c" + aPath.substr(2)));
  }

  std::string Board;
  int ExitCode = -1;
};

TEST_F(ModelCommandsTest, VariantAndBillOfMaterialsReachTheSavedAssemblyAndParts)
{
  for (const char* Command : {"CreateSolidWorksAssembly", "SetSwAssemblyConfigurations"})
  {
    const std::string Output = Run(Command);
    ASSERT_EQ(ExitCode, 0) << Output;
  }
  const std::string Variants = Run("CreateVariantConfigurations");
  EXPECT_EQ(ExitCode, 0) << Variants;
  EXPECT_TRUE(InOrder(Variants, {"[command] CreateVariantConfigurations",
                                 "[cad] saved C:\\Designs\\Variant.sldasm",
                                 "Configuration added for : NoR1"}))
      << Variants;
  const std::string Bom = Run("AddBomConfigurations");
  EXPECT_EQ(ExitCode, 0) << Bom;
  // The build wrote the parameters into the parts already: nothing is written, or saved, again.
  EXPECT_EQ(Bom.find("Custom Properties added"), std::string::npos) << Bom;
  EXPECT_EQ(Bom.find("[cad] saved"), std::string::npos) << Bom;
  EXPECT_EQ(Bom.find("is not available in this build"), std::string::npos) << Bom;

  const auto Assembly = Document("C:\\Designs\\Variant.sldasm");
  std::vector<std::string> Configurations;
  nlohmann::json NoR1;
  for (const auto& C : Assembly["configurations"])
  {
    Configurations.push_back(C["name"]);
    if (C["name"] == "NoR1")
      NoR1 = C;
  }
  EXPECT_EQ(Configurations, (std::vector<std::string>{"Default", "PcbOnly", "NoR1"}));
  EXPECT_EQ(Assembly["activeConfiguration"], "Default");
  // R1's component is suppressed in "NoR1" only, and R1's part holds its parameters.
  std::string R1Name, R1File;
  for (const auto& F : Assembly["features"])
    if (F.value("type", "") == "Attribute" && F["attribute"].contains("component") &&
        F["attribute"]["values"].value("SwDesignator", "") == "R1")
      R1Name = F["attribute"]["component"];
  for (const auto& F : Assembly["features"])
    if (F["name"] == R1Name)
    {
      R1File = F["component"]["file"];
      EXPECT_FALSE(F["component"].value("suppressed", false));
    }
  ASSERT_FALSE(R1Name.empty()) << Assembly.dump(1);
  EXPECT_EQ(NoR1.value("suppressed", nlohmann::json::array()), nlohmann::json::array({R1Name}));
  ASSERT_FALSE(R1File.empty());
  const auto R1Part = Document(R1File);
  std::string PN;
  for (const auto& P : R1Part["customProperties"])
    if (P["name"] == "PN")
      PN = P["value"];
  EXPECT_EQ(PN, "123");
}

TEST_F(ModelCommandsTest, PartReviewsListTheFootprintsAndTheirParts)
{
  const std::string Missing = Run("ShowMissingParts");
  EXPECT_EQ(ExitCode, 0) << Missing;
  EXPECT_TRUE(InOrder(Missing, {"[status 3] Show Part Useage",
                                "Components with no Corresponding 3D Part", "SOIC8"}))
      << Missing;
  EXPECT_NE(Missing.find("RADIAL-5MM"), std::string::npos) << Missing;
  const std::string Usage = Run("ShowPartUseage");
  EXPECT_EQ(ExitCode, 0) << Usage;
  EXPECT_TRUE(
      InOrder(Usage, {"[status 3] Show Part Useage",
                      "Double click in the row to Jump to the Component", "C1", "R1", "U1"}))
      << Usage;
}

} // namespace

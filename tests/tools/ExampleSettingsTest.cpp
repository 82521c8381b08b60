// The example rows that use a shipped settings file (examples/settings/): each row of
// examples/README.md naming one runs as written, from a copy of the examples on a fresh drive and
// temporary folder, and shows what its settings turn on.
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

/// The source tree this test was compiled from (this file lies in tests/tools).
std::string SourceRoot()
{
  const std::string This = __FILE__;
  return This.substr(0, This.rfind("/tests/tools/"));
}

/// aText with every aFrom replaced by aTo (the replacements are not searched again).
std::string ReplaceAll(std::string aText, const std::string& aFrom, const std::string& aTo)
{
  for (size_t At = aText.find(aFrom); At != std::string::npos; At = aText.find(aFrom, At))
  {
    aText.replace(At, aFrom.size(), aTo);
    At += aTo.size();
  }
  return aText;
}

/// The command of each example row naming aSettingsFile: the row's first code span, with the
/// table's escaped bars as the shell gets them.
std::vector<std::string> RowCommands(const std::string& aSettingsFile)
{
  std::ifstream Readme(SourceRoot() + "/examples/README.md");
  std::vector<std::string> Commands;
  std::string Line;
  while (std::getline(Readme, Line))
  {
    if (Line.rfind("| `", 0) != 0 ||
        Line.find("examples/settings/" + aSettingsFile) == std::string::npos)
      continue;
    const size_t End = Line.find('`', 3);
    if (End != std::string::npos)
      Commands.push_back(ReplaceAll(Line.substr(3, End - 3), "\\|", "|"));
  }
  return Commands;
}

/// One shipped settings file and what the rows using it must show.
struct TSettingsRow
{
  const char* File;
  /// Lines printed, in this order.
  std::vector<std::string> Lines;
  /// Files (below the temporary folder the rows write to) the run must leave, each with a text it
  /// must hold.
  std::vector<std::pair<std::string, std::string>> Written;
};

const TSettingsRow cSettingsRows[] = {
    {"step-models.json",
     {"Part created from Step Model : C:\\Designs\\StepModelsAutoParts\\CAP-D5.sldprt",
      "Co-ord System added to : ", "[cad] saved C:\\Designs\\StepModels.sldasm", "[cad] exported "},
     {{"c/Designs/StepModelsAutoParts/CAP-D5.sldprt", "\"BaseBody\""},
      {"c/Designs/StepModelsAutoParts/CAP-D5-RAISED.sldprt", "\"CoRef\""},
      {"step-models.step", "ISO-10303-21;"}}},
    {"variant.json",
     {"[command] CreateSolidWorksAssembly done", "[command] SetSwAssemblyConfigurations done",
      "Configuration added for : NoR1", "[command] CreateVariantConfigurations done",
      "Custom Properties added to 2 parts", "[command] AddBomConfigurations done"},
     {{"c/Designs/Variant.sldasm", "\"NoR1\""}}},
    {"outline-tracks.json",
     {"[command] CreateBoardOutlinePart done", "[command] SendOutlineToAssy",
      "Added Boss for TopTracks", "[command] SendOutlineToAssy done",
      "[cad] saved C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt"},
     {{"c/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt", "\"TopTracks\""}}},
    {"vault.json",
     {"SOIC8.sldprt checked in as revision 1", "PDMWorks login OK",
      "Part copied to Working Folder C:\\Vault\\SOIC8.sldprt",
      "[cad] saved C:\\Designs\\Rectangular.sldasm"},
     {{"c/Vault/SOIC8.sldprt", "\"features\""},
      {"c/Designs/Rectangular.sldasm", "C:\\\\Vault\\\\SOIC8.sldprt"}}},
};

class ExampleSettingsTest : public TExampleCopiesTest,
                            public ::testing::WithParamInterface<TSettingsRow>
{
};

TEST_P(ExampleSettingsTest, EveryRowNamingTheFileRunsAsWritten)
{
  const TSettingsRow& Row = GetParam();
  ASSERT_TRUE(std::filesystem::exists(SourceRoot() + "/examples/settings/" + Row.File)) << Row.File;
  const std::vector<std::string> Commands = RowCommands(Row.File);
  ASSERT_FALSE(Commands.empty()) << "no row of examples/README.md uses " << Row.File;
  for (const std::string& Written : Commands)
  {
    // A fresh tree root holding the examples, and a fresh folder for the row's /tmp.
    const std::string Root = Folder + "/root", Tmp = Folder + "/tmp";
    std::filesystem::remove_all(Root);
    std::filesystem::remove_all(Tmp);
    std::filesystem::create_directories(Root);
    std::filesystem::create_directories(Tmp);
    std::filesystem::copy(SourceRoot() + "/examples", Root + "/examples",
                          std::filesystem::copy_options::recursive);
    std::string Command = ReplaceAll(Written, "/tmp/", Tmp + "/");
    Command = ReplaceAll(Command, "build/tools/vedidi-host",
                         std::string("'") + VEDIDI_HOST_PROGRAM + "'");
    Command = ReplaceAll(Command, "build/tools/vantori-vault",
                         std::string("'") + VANTORI_VAULT_PROGRAM + "'");
    int ExitCode = -1;
    const std::string Output =
        RunCommandLine("cd '" + Root + "' && { " + Command + "; } 2>&1 < /dev/null", ExitCode);
    SCOPED_TRACE(Written);
    EXPECT_EQ(ExitCode, 0) << Output;
    EXPECT_TRUE(InOrder(Output, Row.Lines));
    EXPECT_EQ(Output.find("failed"), std::string::npos) << Output;
    for (const auto& [File, Text] : Row.Written)
      EXPECT_NE(Read(Tmp + "/" + File).find(Text), std::string::npos)
          << File << " lacks " << Text << "\n"
          << Output;
    // The shipped file is used through a copy and stays as it is.
    EXPECT_EQ(Read(Root + "/examples/settings/" + Row.File),
              Read(SourceRoot() + "/examples/settings/" + Row.File));
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedSettings, ExampleSettingsTest, ::testing::ValuesIn(cSettingsRows),
                         [](const auto& aInfo)
                         {
                           std::string Name = aInfo.param.File;
                           Name = Name.substr(0, Name.find('.'));
                           return ReplaceAll(Name, "-", "_");
                         });

/// Every settings file shipped is one the table above covers, so none goes untried.
TEST(ExampleSettingsFiles, EachShippedFileHasItsRowsChecked)
{
  for (const auto& Entry : std::filesystem::directory_iterator(SourceRoot() + "/examples/settings"))
  {
    const std::string Name = Entry.path().filename().string();
    bool Covered = false;
    for (const TSettingsRow& Row : cSettingsRows)
      Covered = Covered || Name == Row.File;
    EXPECT_TRUE(Covered) << Name;
  }
}

} // namespace

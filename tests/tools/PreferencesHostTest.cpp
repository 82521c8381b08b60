// The preferences dialog end to end: the host program opens a copy of the rectangular example
// board and works the dialog from a script file, through the command and through the docked
// panel's Preferences button, and the settings file holds what OK wrote.
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class PreferencesHostTest : public TExampleCopiesTest
{
protected:
  /// Runs the host program on a copy of the board with the settings file of the test's folder.
  std::string Run(const std::string& aArguments)
  {
    const std::string command = "VANTORI_DRIVE_C='" + Folder + "/c' '" +
                                std::string(VEDIDI_HOST_PROGRAM) + "' --registry '" + Folder +
                                "/registry.json' " + aArguments + " 2>&1 < /dev/null";
    return RunCommandLine(command, ExitCode);
  }
  std::string Settings() { return Read(Folder + "/registry.json"); }
  int ExitCode = -1;
};

/// The data of a value in the product's key as the settings file holds it (the store writes each
/// value's data before its name); empty when it is not there.
std::string ValueData(const std::string& aSettings, const std::string& aName)
{
  const size_t At = aSettings.find("\"name\": \"" + aName + "\"");
  if (At == std::string::npos)
    return "";
  const size_t Data = aSettings.rfind("\"data\": ", At);
  return aSettings.substr(Data + 8, aSettings.find(',', Data) - Data - 8);
}

TEST_F(PreferencesHostTest, OkStoresTheOutliningOptionsFromTheCommandAndFromThePanel)
{
  const std::string Board = Example("rectangular-board.json");
  const std::string Script =
      Write("prefs.txt", "Select jvstvSettingsCategories > Outlining Options\n"
                         "Tick Large Design Mode\nSet Shapes Per Feature = 250\nClick OK\n");
  const std::string Command = Run("--script '" + Script + "' '" + Board + "' DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Command;
  EXPECT_TRUE(InOrder(Command, {"[form] Preferences (OK|Cancel|Set to Default) -> Tick Large",
                                "-> Set Shapes Per Feature = 250", "-> Click OK"}))
      << Command;
  EXPECT_EQ(ValueData(Settings(), "ShapesPerFeature"), "250");
  EXPECT_EQ(ValueData(Settings(), "LargeDesignMode"), "1");

  std::remove((Folder + "/registry.json").c_str());
  const std::string Panel = Write("panel.txt", "Click btnPrefs\n" + Read(Script));
  const std::string FromPanel =
      Run("--script '" + Panel + "' '" + Board + "' --panel DoRovezavNew2014");
  EXPECT_EQ(ExitCode, 0) << FromPanel;
  EXPECT_TRUE(InOrder(
      FromPanel, {"[panel] Sw2014 Vantori -> Click btnPrefs", "[form] Preferences", "-> Click OK"}))
      << FromPanel;
  EXPECT_EQ(ValueData(Settings(), "ShapesPerFeature"), "250");
  EXPECT_EQ(ValueData(Settings(), "LargeDesignMode"), "1");
}

TEST_F(PreferencesHostTest, TheHiddenColorsButtonReachesTheColourDialog)
{
  const std::string Board = Example("rectangular-board.json");
  const std::string Script =
      Write("colours.txt", "Select jvstvSettingsCategories > Auto Parts\nReveal btnColors\n"
                           "Click btnColors\nShow\nClick OK\nClick Cancel\n");
  const std::string Output = Run("--script '" + Script + "' '" + Board + "' DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_TRUE(InOrder(Output, {"-> Click btnColors", "TForm SetColours \"Colour Settings\"",
                               "U | clBlack", "R | clLime", "C | clAqua"}))
      << Output;
  EXPECT_NE(Settings().find("\"U=clBlack,R=clLime,C=clAqua\""), std::string::npos) << Settings();
}

TEST_F(PreferencesHostTest, AnsweredWithDefaultsTheDialogIsCancelledAndWritesNothing)
{
  const std::string Board = Example("rectangular-board.json");
  Write("registry.json",
        R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
        R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", )"
        R"("values": [{"name": "FeatureTreeDisplayIndex", "type": "REG_DWORD", "data": 1}]}]})");
  Run("--auto '" + Board + "' UtilityCommand"); // the file as loading the library leaves it
  const std::string Before = Settings();
  const std::string Output = Run("--auto '" + Board + "' DoRovezavPrefs");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output.find("is not available"), std::string::npos) << Output;
  EXPECT_EQ(Settings(), Before);
}

} // namespace

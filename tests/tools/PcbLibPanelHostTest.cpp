// The PCB library panel end to end: the host program opens a copy of the example library, shows
// the panel "PcbLibDoRovezav2014" beside it and works it from a script file.
#include "platform/rtl/DateTime.h"
#include "platform/win/Files.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class PcbLibPanelHostTest : public TExampleCopiesTest
{
protected:
  std::string RunPanel(const std::string& aLibrary, const std::string& aScript)
  {
    const std::string command = std::string("'") + VEDIDI_HOST_PROGRAM + "' --registry '" + Folder +
                                "/registry.json' --script '" + aScript + "' '" + aLibrary +
                                "' --panel PcbLibDoRovezav2014 2>&1 < /dev/null";
    return RunCommandLine(command, ExitCode);
  }

  int ExitCode = -1;
};

TEST_F(PcbLibPanelHostTest, TheBodiesTheOutlineCheckAndTheAboutPageFromAScript)
{
  const std::string Library = Example("small-library.json");
  const std::string Before = Read(Library);
  // The example script: the double click, the view printed, the outline check, the About page and
  // the About box answered No.
  const std::string Script = Example("library-panel.txt");
  const std::string Output = RunPanel(Library, Script);
  EXPECT_EQ(ExitCode, 0) << Output;
  // The host lists the extension with the library file's date; the panel shows it in the user's
  // short date format.
  TDateTime LibraryDate{};
  ASSERT_TRUE(FileAge(VANTORI_LIBRARY_FILE, LibraryDate));
  EXPECT_TRUE(InOrder(Output, {"[panel] Sw 2014 Vantori", "-> DoubleClick vtvBodies",
                               "TVirtualStringTree vtvBodies \"\" = Body Type | Identifier",
                               "Cylinder | Can", "No Gap Errors", "[box Confirm]", "-> No",
                               "TLabel labelServerVersion \"Version 1.0.0\"",
                               "TLabel labelServerDate \"Date: " + DateToStr(LibraryDate) + "\""}))
      << Output;
  EXPECT_EQ(Read(Library), Before) << "the panel changed nothing in the library";
}

TEST_F(PcbLibPanelHostTest, TheAboutButtonCannotBeClickedFromTheCommandsPage)
{
  const std::string Library = Example("small-library.json");
  const std::string Script = Write("early.txt", "Click btnAbout\nSelect PageControl1 > About\n");
  const std::string Output = RunPanel(Library, Script);
  EXPECT_EQ(ExitCode, 1) << Output;
  EXPECT_NE(Output.find(Script + ":1: The form \"Sw 2014 Vantori\" does not show \"btnAbout\" for "
                                 "\"Click btnAbout\""),
            std::string::npos)
      << Output;
}

} // namespace

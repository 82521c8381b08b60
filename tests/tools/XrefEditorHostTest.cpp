// "EditXrefFile" through the host program's script, on a copy of the example board: a footprint's
// part browsed for and merged into the cross-reference file on drive C:.
#include "platform/win/Files.h"
#include "tests/support/BoardText.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

// Every test works in its own temporary folder, created before the body and deleted after it.
// Input files are laid down there, the host program runs on them as a separate process, and the
// resulting file is read back for an exact comparison.
class XrefEditorHostTest : public ::testing::Test
{
protected:
  void SetUp() override { Folder = CreateUniqueTempDir("xref-editor-host-test-"); }
  void TearDown() override { DeleteTree(Folder); }

  // Parent folders are made first because ofstream does not create them. Binary mode keeps "\r\n"
  // as given, and the temporary stream closes at the end of its statement, so the bytes are on
  // disk before the path is returned.
  std::string Write(const std::string& aName, const std::string& aBytes)
  {
    const std::string path = Folder + "/" + aName;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << aBytes;
    return path;
  }
  // A file that cannot be opened yields an empty string, so a comparison fails instead of
  // throwing.
  static std::string Read(const std::string& aPath)
  {
    std::ifstream in(aPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string Folder;
};

TEST_F(XrefEditorHostTest, ABrowsedPartIsMergedIntoTheFileSortedWithCrLf)
{
  // VANTORI_DRIVE_C maps drive C: to the "c" subfolder, so this value, C:\Designs\parts.xrf, names
  // the file written below as c/Designs/parts.xrf.
  nlohmann::json registry = {
      {"format", "vantori-registry"},
      {"version", 1},
      {"keys",
       {{{"key", "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks"},
         {"values",
          {{{"name", "FootprintXrefFile"},
            {"type", "REG_SZ"},
            {"data", "C:\\Designs\\parts.xrf"}}}}}}}};
  const std::string settings = Write("registry.json", registry.dump(2));
  const std::string xref = Write("c/Designs/parts.xrf", "0805=C:\\Parts\\0805.sldprt\r\n");
  Write("c/Parts/SOIC8.sldprt", "{}");
  const std::string board = Write("board.json", ExampleFileText("rectangular-board.json"));
  const std::string script = Write("xref.txt", "DoubleClick FootPrintGrid > SOIC8 > #1\n"
                                               "Pick C:\\Parts\\SOIC8.sldprt\n"
                                               "Click OK\n");
  int exitCode = -1;
  // Stderr joins stdout so one string holds all messages, and /dev/null gives end of input instead
  // of a wait.
  const std::string output = RunCommandLine(
      "VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM + "' --registry '" + settings +
          "' --script '" + script + "' '" + board + "' EditXrefFile 2>&1 < /dev/null",
      exitCode);
  EXPECT_EQ(exitCode, 0) << output;
  EXPECT_TRUE(
      InOrder(output, {"-> DoubleClick FootPrintGrid > SOIC8 > #1", "Browsing Part for SOIC8",
                       "-> Click OK", "[command] EditXrefFile done"}))
      << output;
  // The old 0805 line gains a closing bar, and RADIAL-5MM, absent from both old file and script,
  // is listed with an empty part.
  EXPECT_EQ(Read(xref), "0805=C:\\Parts\\0805.sldprt|\r\nRADIAL-5MM=|\r\n"
                        "SOIC8=C:\\Parts\\SOIC8.sldprt|\r\n");
  EXPECT_EQ(output.find("[board] saved"), std::string::npos) << "the board is not changed";
}

} // namespace

// Files and scripts handed to the host program as a user might get them from someone else: script
// lines the forms cannot do, export targets that are protected or links, names in other alphabets
// or holding control characters, temporaries of killed saves. None takes the program down or
// changes a file without a word.
#include "platform/rtl/TextCodec.h"
#include "platform/win/Files.h"
#include "tests/support/ExampleCopies.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

/// "0805-部品": a footprint name the ANSI code page has no bytes for.
const std::string cForeignFootprint = "0805-\xE9\x83\xA8\xE5\x93\x81";

class HostileInputHostTest : public TExampleCopiesTest
{
protected:
  void SetUp() override
  {
    TExampleCopiesTest::SetUp();
    std::filesystem::create_directories(Folder + "/c/Designs");
    std::filesystem::create_directories(Folder + "/c/Parts");
  }
  /// The host program with aArguments (quoted already), its standard output and error together.
  std::string Host(const std::string& aArguments)
  {
    return RunCommandLine("VANTORI_DRIVE_C='" + Folder + "/c' '" + VEDIDI_HOST_PROGRAM + "' " +
                              aArguments + " 2>&1 < /dev/null",
                          ExitCode);
  }
  /// The examples folder of the source tree.
  static std::string SourceExamples()
  {
    const std::string Here = __FILE__;
    return Here.substr(0, Here.rfind("/tests/tools/")) + "/examples/";
  }
  /// The settings file with the footprint cross-reference file C:\Designs\parts.xrf.
  std::string XrefSettings()
  {
    return Write("registry.json",
                 R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
                 R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", )"
                 R"("values": [{"name": "FootprintXrefFile", "type": "REG_SZ", )"
                 R"("data": "C:\\Designs\\parts.xrf"}]}]})");
  }
  /// A copy of the rectangular example whose 0805 footprint is called aFootprint.
  std::string BoardWithFootprint(const std::string& aFootprint)
  {
    std::string Text = Read(Example("rectangular-board.json"));
    const std::string Old = "\"pattern\": \"0805\"";
    Text.replace(Text.find(Old), Old.size(), "\"pattern\": \"" + aFootprint + "\"");
    return Write("board.json", Text);
  }
  static std::string Bytes(const std::string& aPath)
  {
    std::ifstream In(aPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  }
  /// Bytes below 0x20 other than line feeds, as "cat -A" would show them ("^[" ...).
  static std::string ControlBytes(const std::string& aText)
  {
    std::string Found;
    for (const char C : aText)
      if (static_cast<unsigned char>(C) < 0x20 && C != '\n')
        Found += "^" + std::string(1, static_cast<char>(C + 64));
    return Found;
  }

  int ExitCode = -1;
};

TEST_F(HostileInputHostTest, ADeviceOrPipeIsNeverReadAsADocument)
{
  // A device that gives bytes without end and a pipe no one writes into, met as the file of a
  // component of an assembly and as a document given to the CAD program.
  const std::string Designs = Folder + "/c/Designs";
  for (const char* File : {"hand-made-connector.sldprt", "hand-made-chip.sldprt"})
    std::filesystem::copy_file(SourceExamples() + "cad/" + File, Designs + "/" + File);
  const std::string Pipe = Designs + "/pipe.sldprt";
  ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", Designs + "/zero.sldprt");
  const std::string Assembly = Read(SourceExamples() + "cad/hand-made-assembly.sldasm");
  const std::string Component = "\"file\": \"hand-made-connector.sldprt\"";
  ASSERT_NE(Assembly.find(Component), std::string::npos);
  const std::string NotRead =
      ": not a regular file (a device, pipe or socket is not read as a document)";
  // An assembly whose component cannot be read is not opened: the program says which and why.
  const std::string InAssembly =
      "vedidi-host: cannot open the CAD document: C:\\Designs\\asm.sldasm: "
      "$.features[3].component.file: ";
  struct TCase
  {
    const char* Name;
    std::string ComponentFile; // the assembly's first component's file; empty: no assembly
    std::string Cad;           // the document given to the CAD program
    std::vector<std::string> Lines;
  };
  const TCase Cases[] = {
      {"a component file /dev/zero",
       "/dev/zero",
       "C:\\Designs\\asm.sldasm",
       {"[cad] not opened /dev/zero" + NotRead, InAssembly + "/dev/zero" + NotRead}},
      {"a component file that is a pipe",
       Pipe,
       "C:\\Designs\\asm.sldasm",
       {"[cad] not opened " + Pipe + NotRead, InAssembly + Pipe + NotRead}},
      {"a part that is a pipe",
       "",
       "C:\\Designs\\pipe.sldprt",
       {"vedidi-host: cannot open the CAD document: C:\\Designs\\pipe.sldprt" + NotRead}},
      {"a part that is /dev/zero",
       "",
       "C:\\Designs\\zero.sldprt",
       {"vedidi-host: cannot open the CAD document: C:\\Designs\\zero.sldprt" + NotRead}},
  };
  const std::string Board = Example("rectangular-board.json");
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    std::filesystem::remove(Designs + "/asm.sldasm");
    if (!Case.ComponentFile.empty())
    {
      std::string Text = Assembly;
      Text.replace(Text.find(Component), Component.size(),
                   "\"file\": \"" + Case.ComponentFile + "\"");
      Write("c/Designs/asm.sldasm", Text);
    }
    const std::string Before = Read(Board);
    const std::string Output =
        Host("--auto --cad '" + Case.Cad + "' '" + Board + "' ShowPlacementDifferences");
    EXPECT_EQ(ExitCode, 2) << Output;
    for (const std::string& Line : Case.Lines)
      EXPECT_EQ(Occurrences(Output, Line), 1u) << Line << "\n" << Output;
    EXPECT_EQ(Output.find("[command]"), std::string::npos) << Output;
    EXPECT_EQ(Output.find("bad_alloc"), std::string::npos) << Output;
    EXPECT_EQ(Read(Board), Before);
    EXPECT_TRUE(std::filesystem::is_fifo(Pipe));
  }
}

TEST_F(HostileInputHostTest, AnEditLineWithoutARowIsRefusedWithItsLine)
{
  struct TCase
  {
    const char* Name;
    std::string Script;
    std::string Run; // what follows the board on the command line
  };
  const TCase Cases[] = {
      {"height editor", "Edit vtvAutoParts\n", "ReviewHeightsInPCB"},
      {"docked panel", "Edit VST1\n", "--panel DoRovezavNew2014"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    const std::string Board = Example("rectangular-board.json");
    const std::string Before = Bytes(Board);
    const std::string Script = Write("edit.txt", Case.Script);
    const std::string Output = Host("--script '" + Script + "' '" + Board + "' " + Case.Run);
    EXPECT_EQ(ExitCode, 1) << Output;
    const std::string Line = Case.Script.substr(0, Case.Script.size() - 1);
    EXPECT_NE(Output.find(Script + ":1: The form \""), std::string::npos) << Output;
    EXPECT_NE(Output.find("\" cannot do \"" + Line + "\""), std::string::npos) << Output;
    EXPECT_EQ(Bytes(Board), Before) << "the board is not changed";
  }
}

TEST_F(HostileInputHostTest, AnExportRefusesAReadOnlyTargetAndWritesThroughALink)
{
  const std::string Board = Example("rectangular-board.json");
  const std::string ReadOnly = Write("ro.step", "kept\n");
  ASSERT_EQ(::chmod(ReadOnly.c_str(), 0444), 0);
  const std::string Linked = Write("linked.step", "old\n");
  std::filesystem::create_symlink(Linked, Folder + "/link.step");
  const std::string Output =
      Host("--auto --export-cad 'C:\\Designs\\Rectangular.sldasm=" + ReadOnly + "' " +
           "--export-cad 'C:\\Designs\\Rectangular.sldasm=" + Folder + "/link.step' " +
           "--export-cad 'C:\\Designs\\Rectangular.sldasm=" + Folder + "/none/x.step' '" + Board +
           "' CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 1) << Output;
  // The read-only file keeps its bytes and mode; the refusal says why.
  EXPECT_EQ(Bytes(ReadOnly), "kept\n");
  struct stat St;
  ASSERT_EQ(::stat(ReadOnly.c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 07777, 0444u);
  EXPECT_NE(Output.find("as " + ReadOnly + ": Cannot write " + ReadOnly + ": read-only"),
            std::string::npos)
      << Output;
  // The link stays a link; the file it names holds the STEP text.
  EXPECT_TRUE(std::filesystem::is_symlink(Folder + "/link.step"));
  EXPECT_EQ(Bytes(Linked).rfind("ISO-10303-21;", 0), 0u) << Bytes(Linked).substr(0, 40);
  EXPECT_NE(Output.find("[cad] exported " + Folder + "/link.step: solids "), std::string::npos)
      << Output;
  // The missing folder is named.
  EXPECT_NE(Output.find("no folder " + Folder + "/none"), std::string::npos) << Output;
  EXPECT_FALSE(std::filesystem::exists(Folder + "/none"));
  EXPECT_EQ(Output.find("(error 1)"), std::string::npos) << Output;
  // No temporary is left beside the targets.
  for (const auto& Entry : std::filesystem::directory_iterator(Folder))
    EXPECT_EQ(Entry.path().filename().string().find(".tmp-"), std::string::npos) << Entry.path();
}

TEST_F(HostileInputHostTest, ANameOutsideTheCodePageIsSavedInUtf8AndReadsBack)
{
  const std::string Settings = XrefSettings();
  const std::string Board = BoardWithFootprint(cForeignFootprint);
  Write("c/Parts/chip.sldprt", "{}");
  const std::string Script = Write("xref.txt", "DoubleClick FootPrintGrid > " + cForeignFootprint +
                                                   " > #1\nPick C:\\Parts\\chip.sldprt\n"
                                                   "Click OK\n");
  std::string Output =
      Host("--registry '" + Settings + "' --script '" + Script + "' '" + Board + "' EditXrefFile");
  EXPECT_EQ(ExitCode, 0) << Output;
  const std::string Xref = Bytes(Folder + "/c/Designs/parts.xrf");
  EXPECT_EQ(Xref.rfind("\xEF\xBB\xBF", 0), 0u) << Xref;
  EXPECT_NE(DecodeTextFile(Xref).find("\r\n" + cForeignFootprint + "=C:\\Parts\\chip.sldprt|\r\n"),
            std::string::npos)
      << Xref;
  // Read back by the editor: the entry is found again under its name.
  const std::string Show = Write("show.txt", "Show\nClick Cancel\n");
  Output =
      Host("--registry '" + Settings + "' --script '" + Show + "' '" + Board + "' EditXrefFile");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_NE(Output.find(cForeignFootprint), std::string::npos) << Output;
  EXPECT_NE(Output.find("C:\\Parts\\chip.sldprt"), std::string::npos) << Output;

  // A height file saved with that footprint reads back its name.
  const std::string Heights = Write("heights.txt", "Click btnExport\nPick C:\\Designs\\h.hgt\n"
                                                   "Click OK\n");
  Output = Host("--script '" + Heights + "' '" + Board + "' ReviewHeightsInPCB");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Bytes(Folder + "/c/Designs/h.hgt"), "\xEF\xBB\xBFUnits=mils\r\n" + cForeignFootprint +
                                                    "=20.000\r\nRADIAL-5MM=450.000\r\n"
                                                    "SOIC8=69.000\r\n");

  // All of it in the code page: the bytes are as they always were, without a mark.
  const std::string AnsiBoard = BoardWithFootprint("0805-\xC3\xA9");
  const std::string AnsiHeights = Write("ansi.txt", "Click btnExport\nPick C:\\Designs\\a.hgt\n"
                                                    "Click OK\n");
  Output = Host("--script '" + AnsiHeights + "' '" + AnsiBoard + "' ReviewHeightsInPCB");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Bytes(Folder + "/c/Designs/a.hgt"),
            "Units=mils\r\n0805-\xE9=20.000\r\nRADIAL-5MM=450.000\r\nSOIC8=69.000\r\n");
}

TEST_F(HostileInputHostTest, ControlCharactersFromFilesAndScriptsReachTheTerminalEscaped)
{
  const std::string Settings = XrefSettings();
  // An entry of the cross-reference file, shown in the footprint editor's view.
  Write("c/Designs/parts.xrf", "0805=\x1b[31mred.sldprt\r\n");
  const std::string Show = Write("show.txt", "Show\nClick Cancel\n");
  std::string Output = Host("--registry '" + Settings + "' --script '" + Show + "' '" +
                            Example("rectangular-board.json") + "' EditXrefFile");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(ControlBytes(Output), "") << Output;
  EXPECT_NE(Output.find("\\u001b[31mred.sldprt"), std::string::npos) << Output;

  // A footprint name in the status lines and the saved parts' names.
  const std::string Board = BoardWithFootprint("08\\u001b[2J05\\r");
  Output = Host("--auto '" + Board + "' CreateSolidWorksAssembly");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(ControlBytes(Output), "") << Output;
  EXPECT_TRUE(InOrder(Output, {"Save as : 08\\u001b[2J05\\r.sldprt",
                               "[cad] saved C:\\Designs\\RectangularAutoParts\\08\\u001b[2J05\\r"}))
      << Output;

  // A script line in its error.
  const std::string Script = Write("bad.txt", "Click \x1b[31mNope\rX\n");
  Output = Host("--script '" + Script + "' '" + Example("rectangular-board.json") +
                "' ReviewHeightsInPCB");
  EXPECT_EQ(ExitCode, 1) << Output;
  EXPECT_EQ(ControlBytes(Output), "") << Output;
  EXPECT_NE(Output.find(Script + ":1: The form \"Height Editor\" cannot do \"Click "
                                 "\\u001b[31mNope\\rX\""),
            std::string::npos)
      << Output;

  // A configuration name in the vault tool's table: one row per document.
  const std::string Vault = "'" + Folder + "/vault'";
  const std::string Tool = std::string("'") + VANTORI_VAULT_PROGRAM + "' ";
  for (const std::string& Line : {"init " + Vault + " SRV", "project " + Vault + " Boards"})
  {
    Output = RunCommandLine(Tool + Line + " 2>&1", ExitCode);
    ASSERT_EQ(ExitCode, 0) << Output;
  }
  const std::string Part = Write("p.sldprt", "{}");
  Output = RunCommandLine(Tool + "checkin " + Vault + " Boards '" + Part +
                              "' --config \"$(printf 'A\\nB\\033[0m\\r')\" 2>&1",
                          ExitCode);
  ASSERT_EQ(ExitCode, 0) << Output;
  Output = RunCommandLine(Tool + "list " + Vault + " 2>&1", ExitCode);
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output, "project | name | revision | configurations\n"
                    "Boards | p.sldprt | 1 | A\\nB\\u001b[0m\\r\n");
}

TEST_F(HostileInputHostTest, AnXrefAndAHeightSaveRemoveTheTemporariesOfKilledSaves)
{
  const std::string Settings = XrefSettings();
  const std::string Xref = Write("c/Designs/parts.xrf", "0805=C:\\Parts\\0805.sldprt\r\n");
  const std::string XrefLeft = Write("c/Designs/parts.xrf.tmp-999999-0", "0805=C:\\Par");
  const std::string Heights = Write("c/Designs/h.hgt", "Units=mils\r\n");
  const std::string HeightsLeft = Write("c/Designs/h.hgt.tmp-999999-0", "Units=m");
  const std::string Board = Example("rectangular-board.json");
  std::string Output = Host("--registry '" + Settings + "' --script '" +
                            Write("ok.txt", "Click OK\n") + "' '" + Board + "' EditXrefFile");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_NE(Bytes(Xref).find("SOIC8=|"), std::string::npos) << Bytes(Xref);
  EXPECT_FALSE(std::filesystem::exists(XrefLeft));

  Output = Host("--script '" +
                Write("heights.txt", "Click btnExport\nPick C:\\Designs\\h.hgt\nYes\nClick OK\n") +
                "' '" + Board + "' ReviewHeightsInPCB");
  EXPECT_EQ(ExitCode, 0) << Output;
  EXPECT_NE(Bytes(Heights).find("SOIC8=69.000"), std::string::npos) << Bytes(Heights);
  EXPECT_FALSE(std::filesystem::exists(HeightsLeft));
}

} // namespace

// The host program end to end: it loads the built library, runs a command and prints what the
// user would see; it refuses bad input with a clear message and a non-zero exit status.
#include "entry/CommandList.h"
#include "outliner/TempPcbOutliner.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimPcb.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"
#include "tests/support/BoardText.h"
#include "tests/support/CadDocumentEdits.h"
#include "tests/support/InOrder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/tools/StepVolumes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// What one run of a program left behind. Run returns it by value, so a test can hold several runs
// side by side and compare them.
struct TRun
{
  // The value -1 stays when the pipe could not be opened or the shell did not exit normally. A
  // real exit status lies between 0 and 255, so a test that expects one cannot pass on a run that
  // never happened.
  int ExitCode = -1;
  std::string Output; // standard output and standard error together
};

// Gives each test a temporary folder that holds its registry file, boards, scripts and drive C:.
// Runs inside one test share that folder, so a document saved or a setting stored by one run is
// there for the next. The tests that build first and then update, export or compare depend on
// this, and those that need a fresh drive delete "c" between runs.
class VedidiHostTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Folder = CreateUniqueTempDir("vedidi-host-test-");
    // The path is only set here and no file is made, so the first run of a test meets a registry
    // file that does not exist yet. Tests that need settings write a file of this name first.
    Registry = Folder + "/registry.json";
  }
  void TearDown() override { DeleteTree(Folder); }

  /// Runs the host program through the shell with Arguments (already quoted where needed), in
  /// WorkDir when one is given.
  TRun Run(const std::string& Arguments, const std::string& Input = "",
           const std::string& WorkDir = "")
  {
    // Drive C: of the documents the commands write lies in the test's folder.
    std::string Command =
        Environment + "VANTORI_DRIVE_C='" + Folder + "/c' '" + Program + "' " + Arguments + " 2>&1";
    // The change of folder applies to the shell of this one run, not to the test process. It lets
    // the arguments name files such as "examples/rectangular-board.json" or "out.step" relative to
    // WorkDir.
    if (!WorkDir.empty())
      Command = "cd '" + WorkDir + "' && " + Command;
    // Input serves as the format text of the shell's printf, so a line break is written "\\n" in
    // the C++ source and turned into a real one by printf. A percent sign or a single quote in
    // Input would be taken as syntax. Without Input the program reads from /dev/null and meets the
    // end of input at once, instead of waiting on the terminal of the test run.
    if (!Input.empty())
      Command = "printf '" + Input + "' | " + Command;
    else
      Command += " < /dev/null";
    TRun Result;
    FILE* Pipe = popen(Command.c_str(), "r");
    // Result still holds -1 and no output here, so the caller's check of the exit status reports
    // the failure.
    if (!Pipe)
      return Result;
    std::array<char, 4096> Buffer{};
    size_t N = 0;
    // The pipe is read to its end before pclose, because a program with more output than the pipe
    // holds would otherwise block or be cut off. The byte count is passed to append since fread
    // does not end the buffer with a zero.
    while ((N = fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0)
      Result.Output.append(Buffer.data(), N);
    const int Status = pclose(Pipe);
    // pclose gives a wait status and not the exit code itself, so the code has to be unpacked. A
    // shell ended by a signal has no exit code and is reported as -1.
    Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return Result;
  }
  // Points a run at the test's own registry file, so that it neither reads nor changes the
  // settings of another test. The option goes in front, which leaves Rest free to hold more
  // options, a board and the command.
  std::string WithRegistry(const std::string& Rest)
  {
    return "--registry '" + Registry + "' " + Rest;
  }
  // Writes or replaces a file in the test's folder and returns its full path, ready to be put into
  // an argument string. A subfolder in Name must exist already.
  std::string WriteFile(const std::string& Name, const std::string& Text)
  {
    const std::string Path = Folder + "/" + Name;
    // The stream is a temporary that is destroyed at the end of this statement. The text is
    // therefore flushed and the file closed before the path reaches a run.
    std::ofstream(Path) << Text;
    return Path;
  }

  /// The one part of the saved "RectangularOutLine.sldasm" on drive C:, loaded in a CAD
  /// session of aCad's; empty, with a failure, when it is not there.
  std::shared_ptr<IModelDoc2> SavedBoardPart(TSimSwServer& aCad)
  {
    // The name on drive C: is resolved in the test process, so the caller has to point C: at the
    // test's folder with SetDriveRoot before the call. The drive setting that Run passes reaches
    // only the program it starts.
    const auto Session = aCad.Start();
    int Errors = 0, Warnings = 0;
    const auto Assembly = Session->OpenDoc6("C:\\Designs\\RectangularOutLine.sldasm", swDocASSEMBLY,
                                            1, "", Errors, Warnings);
    if (!Assembly)
    {
      // ADD_FAILURE is used because the ASSERT macros return without a value and so cannot stand
      // in a function that returns one. The test goes on after this, which is why callers check
      // the returned pointer themselves.
      ADD_FAILURE() << "no sub-assembly (error " << Errors << ")";
      return nullptr;
    }
    const auto Root = Assembly->GetActiveConfiguration()->GetRootComponent3(true);
    // A missing root component gives an empty list, so it ends in the same "0 parts" failure below
    // and is not dereferenced.
    const auto Parts = Root ? Root->GetChildren() : std::vector<std::shared_ptr<IComponent2>>{};
    if (Parts.size() != 1u)
    {
      ADD_FAILURE() << Parts.size() << " parts in the sub-assembly";
      return nullptr;
    }
    return Parts[0]->GetModelDoc();
  }

  std::string Folder;
  std::string Registry;
  /// Variables set for the runs ("NAME='value' ..." with a final blank), empty by default.
  std::string Environment;
  /// The program run: the built host program unless a test runs a copy of it.
  std::string Program = VEDIDI_HOST_PROGRAM;
};

/// The source tree this test was compiled from (this file lies in tests/tools).
std::string SourceRoot()
{
  // Cuts the compiled path of this file at the last "/tests/tools/":
  // "/work/tree/tests/tools/VedidiHostTest.cpp" gives "/work/tree". If the marker were not in the
  // path, rfind would give npos and the whole path would come back, so moving this file to another
  // folder means changing the marker too.
  const std::string This = __FILE__;
  return This.substr(0, This.rfind("/tests/tools/"));
}

/// A copy of the rectangular example board in aFolder (a board a command changes is saved, and
/// the example must stay as it is); its file name.
std::string CopyOfExampleBoard(const std::string& aFolder)
{
  const std::string Board = aFolder + "/board.json";
  const std::string Command =
      "cp '" + SourceRoot() + "/examples/rectangular-board.json' '" + Board + "'";
  // An EXPECT, since an ASSERT cannot be used in a function that returns a value. After a failed
  // copy the path is still returned, and the run that follows then fails on the missing board as
  // well.
  EXPECT_EQ(std::system(Command.c_str()), 0);
  return Board;
}

/// The arguments the README's main-job command passes to the host program.
std::string ReadmeMainJobArguments()
{
  // Takes the first README line that starts with the set-up and host command and returns what
  // follows it. A README that cannot be opened and one without such a line both give an empty
  // text, which the caller has to refuse. Rewording the command in the README therefore means
  // changing Prefix here.
  std::ifstream Readme(SourceRoot() + "/README.md");
  const std::string Prefix = "bash scripts/setup && build/tools/vedidi-host ";
  std::string Line;
  while (std::getline(Readme, Line))
    if (Line.rfind(Prefix, 0) == 0)
      return Line.substr(Prefix.size());
  return "";
}

// Ties the README to the program: the documented command is taken from the file as it stands, run,
// and its documents are then opened again by a CAD server in the test process. Log lines alone
// would not prove that the files on the drive can be read.
TEST_F(VedidiHostTest, MainJobBuildsTheAssemblyEndToEnd)
{
  // The README's own command, run in a copy of the tree's examples so a board it saves stays apart.
  const std::string Arguments = ReadmeMainJobArguments();
  // Without this check an empty text would start the program with no command, and the failure
  // would say nothing about the README.
  ASSERT_FALSE(Arguments.empty()) << "README.md has no main-job command";
  ASSERT_EQ(std::system(("cp -R '" + SourceRoot() + "/examples' '" + Folder + "/'").c_str()), 0);
  const TRun R = Run(WithRegistry(Arguments), "", Folder);
  EXPECT_EQ(R.ExitCode, 0) << Arguments << "\n" << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"[command] CreateSolidWorksAssembly",
                                 "[cad] saved C:\\Designs\\RectangularOutLine.sldasm",
                                 "[cad] saved C:\\Designs\\Rectangular.sldasm",
                                 "Total Elapsed Time", "[command] CreateSolidWorksAssembly done"}))
      << R.Output;
  // The assembly, the board part and the automatic parts are on drive C: and load back.
  TSimSwServer Cad;
  // This session belongs to the test process and shares nothing with the finished run but the
  // files under the folder "c". SetDriveRoot below makes its "C:\\" names lead there.
  const auto Session = Cad.Start();
  SetDriveRoot("C", Folder + "/c");
  for (const char* File :
       {"C:\\Designs\\Rectangular.sldasm", "C:\\Designs\\RectangularOutLine.sldasm",
        "C:\\Designs\\RectangularAutoParts\\SOIC8.sldprt",
        "C:\\Designs\\RectangularAutoParts\\0805.sldprt",
        "C:\\Designs\\RectangularAutoParts\\RADIAL-5MM.sldprt"})
  {
    int Errors = 0, Warnings = 0;
    // The document type passed to OpenDoc6 has to fit the file, and the extension decides it. The
    // comparison is case-sensitive, so the names in the list keep their endings in lower case.
    const bool Assembly = std::string(File).ends_with(".sldasm");
    EXPECT_TRUE(
        Session->OpenDoc6(File, Assembly ? swDocASSEMBLY : swDocPART, 1, "", Errors, Warnings))
        << File << " " << Session->LastLoadError;
  }
  // Drops the mapping of C: in the test process. Left in place it would name a folder that
  // TearDown deletes, and a later test in the same process would start with it.
  SetDriveRoot("C", "");
}

// The line breaks in the expected texts pin the ends of the lines: the library is shown as a bare
// file name, with nothing after it. The last entries show that --auto answers this box with Yes.
TEST_F(VedidiHostTest, TheAboutBoxNamesTheLibraryFileTheHostLoaded)
{
  const TRun R = Run(WithRegistry("--auto AboutDoRovezav"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"Extension Details :", "Name: Ze2014RuzevuvAr14\n",
                                 "Dll: libvantori.so\n", "Version 1.0.0",
                                 "Do you want to copy this to the Windows Clipboard?", "-> Yes"}))
      << R.Output;
}

// Sends the same box through two sources of answers. A script line and a typed line both lead to
// "-> No", while --auto and the default would give Yes, so the answer must have come from the
// source under test.
TEST_F(VedidiHostTest, BoxesAreAnsweredFromTheScriptOrFromStandardInput)
{
  const TRun Scripted = Run(WithRegistry(
      "--script '" + WriteFile("no.txt", "# answer the about box\nNo\n") + "' AboutDoRovezav"));
  EXPECT_EQ(Scripted.ExitCode, 0) << Scripted.Output;
  EXPECT_TRUE(InOrder(Scripted.Output, {"Extension Details :", "-> No"}));
  const TRun Typed = Run(WithRegistry("AboutDoRovezav"), "no\\n");
  EXPECT_EQ(Typed.ExitCode, 0) << Typed.Output;
  EXPECT_TRUE(InOrder(Typed.Output, {"Extension Details :", "-> No"}));
  // An answer the box does not offer fails the command.
  const TRun Misfit =
      Run(WithRegistry("--script '" + WriteFile("yes.txt", "Yes\n") + "' ExportSolidWorksThread"));
  // The message box of this command has no Yes button, so the scripted answer does not fit it.
  // That counts as a failed command with status 1, unlike status 2 for a script line that cannot
  // be understood at all.
  EXPECT_EQ(Misfit.ExitCode, 1) << Misfit.Output;
  EXPECT_TRUE(InOrder(Misfit.Output, {"Command not yet implemented", "failed"}));
}

TEST_F(VedidiHostTest, PrintsStatusBarAndMessagesPanelRows)
{
  // The three fields of the status bar are checked in the order in which they are printed, each
  // with its number, so a text that lands in the wrong field is noticed.
  const TRun Status = Run(WithRegistry("--auto ShowMaxHeightViolations"));
  EXPECT_EQ(Status.ExitCode, 0) << Status.Output;
  EXPECT_TRUE(InOrder(Status.Output, {"[status 1] SolidWorks Vantori",
                                      "[status 2] Launching/Connecting to SolidWorks",
                                      "[status 3] Setting Max Height Violation Configurations"}));
  // Without a board the outlining check says so in the Messages panel.
  const TRun Row = Run(WithRegistry("--auto checkforoutlining 'Mode=Go|Action=Board'"));
  // The command name is typed here in lower case and is still found. Its parameters travel as one
  // argument in single quotes, because the shell would take the bar between them for a pipe. The
  // missing board is reported as a row and does not change the exit status.
  EXPECT_EQ(Row.ExitCode, 0) << Row.Output;
  EXPECT_TRUE(InOrder(Row.Output, {"[messages] SolidWorks Vantori Status Log",
                                   "[messages] Error | Failed to assign Board"}));
}

TEST_F(VedidiHostTest, OpensTheBoardGivenBeforeTheCommand)
{
  // Backslashes pass through two levels of escaping: four in this source are two in the JSON text
  // and one in the name the program prints.
  const std::string Board =
      WriteFile("tiny.json", "{\"format\": \"vedidi-board\", \"version\": 1, \"units\": \"mm\", "
                             "\"fileName\": \"C:\\\\Designs\\\\Tiny.PcbDoc\"}");
  const TRun R = Run(WithRegistry("--auto '" + Board + "' UtilityCommand"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"[document] opened C:\\Designs\\Tiny.PcbDoc (PCB)",
                                 "[command] UtilityCommand done"}));
  EXPECT_EQ(R.Output.find("[board] saved"), std::string::npos); // nothing changed, nothing saved
  const TRun Bad =
      Run(WithRegistry("--auto '" + WriteFile("bad.json", "{\"format\": 3}") + "' UtilityCommand"));
  // Status 2 stands for input refused before the command starts. Here the format is a number where
  // a text is expected, and the message has to name the file.
  EXPECT_EQ(Bad.ExitCode, 2) << Bad.Output;
  EXPECT_TRUE(InOrder(Bad.Output, {"cannot open the board: ", "bad.json"}));
  // A PCB library that cannot be read is called a library, not a board.
  const TRun BadLibrary = Run(WithRegistry(
      "--auto '" + Board + "' '" +
      WriteFile("bad-lib.json", "{\"format\": \"vedidi-pcblib\", \"version\": 1, \"units\": "
                                "\"mil\", \"fileName\": \"C:\\\\Designs\\\\Bad.PcbLib\", "
                                "\"footprints\": [{\"pattern\": 3}]}") +
      "' UtilityCommand"));
  // A valid board comes first on this command line and the faulty library second. The message must
  // therefore belong to the file that failed and not to the first one given, which the check for
  // the missing board wording confirms.
  EXPECT_EQ(BadLibrary.ExitCode, 2) << BadLibrary.Output;
  EXPECT_TRUE(
      InOrder(BadLibrary.Output, {"vedidi-host: cannot open the PCB library: ", "bad-lib.json"}))
      << BadLibrary.Output;
  EXPECT_EQ(BadLibrary.Output.find("cannot open the board"), std::string::npos)
      << BadLibrary.Output;
}

// One run for each way to misuse the command line or hand in a bad file. Status 2 is expected for
// faulty arguments and files and 3 for an extension library that cannot be loaded, so a calling
// script can tell the two apart.
TEST_F(VedidiHostTest, RefusesBadInputWithAClearMessageAndANonZeroStatus)
{
  // A local type, because the arguments hold paths in the test's folder and can only be put
  // together while the test runs.
  struct TCase
  {
    const char* Name;
    std::string Arguments;
    int ExitCode;
    const char* Message;
  };
  // Building this table already writes the script and board files it names, before the first run.
  // The case with both --script and --auto names a file that is not made, so its message also
  // shows that the clash is reported ahead of the missing script.
  const TCase Cases[] = {
      {"unknown command", WithRegistry("--auto NoSuchCommand"), 2,
       "unknown command NoSuchCommand (the extension Ze2014RuzevuvAr14 has no such command)\nTry "
       "'vedidi-host --help'."},
      {"missing library", WithRegistry("--library '" + Folder + "/none.so' --auto AboutDoRovezav"),
       3, "cannot load the extension library"},
      {"unknown option", "--frobnicate AboutDoRovezav", 2, "unknown option --frobnicate"},
      {"no command", WithRegistry("--auto"), 2, "no command given"},
      {"script and auto", "--auto --script x.txt AboutDoRovezav", 2, "exclude each other"},
      {"option without value", "--registry", 2, "--registry needs a file name"},
      {"missing script", WithRegistry("--script '" + Folder + "/none.txt' AboutDoRovezav"), 2,
       "cannot read the script file"},
      {"bad script line",
       WithRegistry("--script '" + WriteFile("bad.txt", "Maybe\n") + "' AboutDoRovezav"), 2,
       "not a box answer or form action: Maybe"},
      {"missing board", WithRegistry("--auto '" + Folder + "/none.json' AboutDoRovezav"), 2,
       "no board file"},
      {"extra argument", WithRegistry("--auto AboutDoRovezav A=1 surplus"), 2,
       "unexpected argument surplus"},
      // A rotation beyond any sane angle once escaped the reader as "Invalid floating point
      // operation" with exit status 1, naming neither file nor key.
      {"board with a huge rotation",
       WithRegistry("--auto '" +
                    WriteFile("turned.json",
                              R"({"format": "vedidi-board", "units": "mil", )"
                              R"("objects": [{"kind": "fill", "rotation": 1e308}]})") +
                    "' AboutDoRovezav"),
       2, "turned.json: $.objects[0].rotation: angle out of range"},
  };
  for (const auto& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    const TRun R = Run(C.Arguments);
    EXPECT_EQ(R.ExitCode, C.ExitCode) << R.Output;
    // The message may stand anywhere in the output, as standard error is mixed with what was
    // printed before it. The first case spans two lines, so it also pins that the hint about
    // --help follows directly.
    EXPECT_NE(R.Output.find(C.Message), std::string::npos) << R.Output;
  }
}

TEST_F(VedidiHostTest, ABadRegistryValueIsShownAndTheRestKept)
{
  // One bad value once set the whole registry file aside without a word.
  std::ofstream(Registry)
      << R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
         R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", "values": [)"
         R"({"name": "DoPads", "type": "REG_DWORD", "data": "yes"},)"
         R"({"name": "PartFolder", "type": "REG_SZ", "data": "C:\\Parts"}]}]})";
  // The command reads a setting.
  const std::string Board = WriteFile("b.json", R"({"format": "vedidi-board", "units": "mil"})");
  // This command succeeds although its registry file has a faulty value: "DoPads" is declared as a
  // number but holds the text "yes". The board carries nothing but its format and units, which is
  // enough for the command to run.
  const TRun R = Run(WithRegistry("--auto '" + Board + "' SetSelectedPadsAsMountingHoles"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  // The message has to give the place of the value inside the file. "DoPads" is the first value of
  // the first key, hence both indexes are 0.
  EXPECT_NE(R.Output.find("$.keys[0].values[0].data: expected a whole number"), std::string::npos)
      << R.Output;
  std::ifstream In(Registry);
  const std::string After((std::istreambuf_iterator<char>(In)), {});
  // The file is read after the run, so the check holds whether or not the program wrote it anew.
  // Four backslashes in this source are the two that JSON uses for one in the stored folder.
  EXPECT_NE(After.find("C:\\\\Parts"), std::string::npos) << After;
}

// Runs without --auto and --script, so the box is answered from standard input. Each case ends
// with the answer the box finally took, which shows that a refused line uses up neither the
// question nor the default.
TEST_F(VedidiHostTest, ConsoleTakesOnlyAnswersTheBoxOffers)
{
  struct TCase
  {
    const char* Name;
    const char* Input;
    std::vector<std::string> Shown;
  };
  // Each Input is a sequence of typed lines. In the last case "Maybe" is refused and the input
  // then ends, so the outcome is the default Yes, whereas the case before it goes on with "N" and
  // gets No.
  const TCase Cases[] = {
      {"one letter", "n\\n", {"answer (default Yes)?", "-> No"}},
      {"a button the box lacks is refused and asked again",
       "Retry\\nno\\n",
       {"this box has no Retry button (this box: Yes, No)", "answer (default Yes)?", "-> No"}},
      {"an unknown word is refused, not taken for the default",
       "Maybe\\nN\\n",
       {"not an answer: Maybe (this box: Yes, No)", "-> No"}},
      {"end of input takes the default", "Maybe\\n", {"not an answer: Maybe", "-> Yes"}},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    const TRun R = Run(WithRegistry("AboutDoRovezav"), C.Input);
    EXPECT_EQ(R.ExitCode, 0) << R.Output;
    EXPECT_TRUE(InOrder(R.Output, C.Shown)) << R.Output;
  }
  // No input is passed, so the program reads from /dev/null and finds the end at the first
  // question. The default is printed as the answer like any other.
  const TRun Silent = Run(WithRegistry("AboutDoRovezav"));
  EXPECT_TRUE(InOrder(Silent.Output, {"answer (default Yes)?", "-> Yes"})) << Silent.Output;
}

TEST_F(VedidiHostTest, ConsoleRefusesAFormActionTheFormCannotTakeAndAsksAgain)
{
  // A mistyped action once ended the command as a script error ("script:0: The form ...").
  const std::string Board = Folder + "/board.json";
  ASSERT_EQ(
      std::system(
          ("cp '" + SourceRoot() + "/examples/rectangular-board.json' '" + Board + "'").c_str()),
      0);
  // Two actions are typed: the first names a control the form does not have, the second closes the
  // form. The prompt must therefore appear twice around the refusal, and the command must still
  // end with status 0.
  const TRun R =
      Run(WithRegistry("'" + Board + "' DoRovezavPrefs"), "Click Nowhere\\nClick Cancel\\n");
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"action (empty closes)?",
                                 "-> refused: The form \"Preferences\" cannot do \"Click Nowhere\"",
                                 "action (empty closes)?", "[command] DoRovezavPrefs done"}))
      << R.Output;
  EXPECT_EQ(R.Output.find("script:0"), std::string::npos) << R.Output;
}

namespace
{
/// Each command of the extension's table, in the order of registration, with what its body leaves
/// behind when run through the host program with --auto on a copy of the rectangular example board
/// (or of the STEP-model library, for the library commands), no CAD document open and no settings:
/// the lines it prints, in order, and lines it must not print (those of the command sharing its
/// body with another argument), and its exit status. A row without lines is a command that does
/// nothing. tests/tools/ExitCodeTableTest.cpp runs the same commands with a model and on a refused
/// board.
struct TCommandEffect
{
  // Serves three purposes: the argument passed to the program, the text looked for in its
  // "[command]" lines and the name of the generated test. GoogleTest accepts only letters, digits
  // and underscores in such a name.
  const char* Command;
  // Chooses the document the command is run on: the copy of "step-library.json" when set, the copy
  // of "rectangular-board.json" otherwise.
  bool OnLibrary;
  // Texts that must occur in this order, with other output allowed between them. An empty list is
  // not a missing check: it switches the test to the stricter rule that the command prints nothing
  // of its own.
  std::vector<std::string> Shown;
  // Texts that would show the wrong branch of a shared body. They are checked only for rows that
  // also have Shown lines, since the test returns early for the others.
  std::vector<std::string> Absent;
  /// The exit status by the host program's rule: 1 for a command that did not do its work for
  /// want of the model, document, part or setting it works on (here: no model on the drive).
  int ExitCode = 0;
};

// Texts are compared with the output exactly, spelling included. Rows without a final number
// expect status 0. Where two commands print the same error, Absent keeps them apart: both outline
// and mounting hole import end in "Failed to get Board Part for Import", so each row forbids the
// other's status text. A new command needs a row here, or the comparison with the names listed by
// --help fails.
const std::vector<TCommandEffect> cCommandEffects = {
    {"CreateSolidWorksAssembly", false, {"[cad] saved C:\\Designs\\Rectangular.sldasm"}, {}},
    {"CreateBoardOutlinePart",
     false,
     {"[cad] saved C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt",
      "Total Elapsed Time"},
     {"Rectangular.sldasm"}},
    {"ReviewHeightsInPCB", false, {"[form] Height Editor"}, {}},
    {"DoRovezavPrefs", false, {"[form] Preferences"}, {}},
    {"ImportFromSolidWorks",
     false,
     {"Failed to get Board Part for Import",
      "Failed to get Assembly document for Synching components"},
     {},
     1},
    {"ImportBoardOutlineFromSW",
     false,
     {"[status 3] Importing Board Outline From SolidWorks", "Failed to get Board Part for Import"},
     {"Mounting Holes"},
     1},
    {"ImportMountingHolesFromSW",
     false,
     {"[status 3] Importing Mounting Holes From SolidWorks", "Failed to get Board Part for Import"},
     {"Board Outline From"},
     1},
    {"UpdateComponentLocationsFromSW",
     false,
     {"[status 1] Update PCB component Locations from SolidWorks",
      "Failed to get Assembly document for Synching components"},
     {},
     1},
    {"SynchSwComponentLocations",
     false,
     {"[status 1] UPdating SolidWorks parts from PCB",
      "Failed to get Assembly document for Synching components"},
     {},
     1},
    {"ShowPlacementDifferences",
     false,
     {"[status 1] Show Placement Differences",
      "Failed to get Assembly document for Synching components"},
     {},
     1},
    {"CheckOutline",
     false,
     {"Checking Layer : Mechanical 1", "No Objects on Layer : Mechanical 1"},
     {}},
    {"CheckCompOutline", false, {"Error | Component Outline with Gap :U1"}, {}},
    {"CheckCompOutlineFromPcbLib", true, {"PCBLIB Check Component Outline | No Gap Errors"}, {}},
    {"CheckForOutlining", false, {"No action selected", "Total Time"}, {}},
    {"UpdateOutlinePart",
     false,
     {"[dialog] Browse to Board Outline Part", "Failed to Open Board Outline Part"},
     {},
     1},
    {"SetSelectedPadsAsMountingHoles", false, {"No Pads Selected"}, {}},
    {"JumpToPcb", false, {"The is not an Outlining temp. PCB"}, {}, 1},
    {"SetSwPartConfigurations", false, {"[status 3] Setting Board PartConfigurations"}, {}},
    {"SetSwAssemblyConfigurations",
     false,
     {"[box Information]", "C:\\Designs\\Rectangular.sldasm does not exist"},
     {},
     1},
    {"ShowMaxHeightViolations",
     false,
     {"[status 3] Setting Max Height Violation Configurations"},
     {}},
    {"ShowPartUseage",
     false,
     {"[status 1] Show Part to be used for each Footprint", "[messages] Report"},
     {"Show Missing Parts"}},
    {"ShowMissingParts",
     false,
     {"[status 1] Show Missing Parts", "Components with no Corresponding 3D Part"},
     {"Show Part to be used"}},
    {"PlaceLibParts", false, {"[status 3] Place Parts in PCB Document"}, {}},
    {"SetLibComponentStepFile", true, {"[box Information]", "Name : Contour Data"}, {}},
    {"AboutDoRovezav", false, {"Extension Details :", "Name: Ze2014RuzevuvAr14"}, {}},
    {"ExportSolidWorksThread", false, {"Command not yet implemented"}, {}},
    {"AddBomConfigurations", false, {"Part Counts: Assembly > 0 | PCB > 3"}, {}, 1},
    {"UpdateHeightsFromSW",
     false,
     {"[status 1] Update Heights from SolidWorks",
      "Failed to get Assembly document for Synching components"},
     {},
     1},
    {"Load3dModelFieldFromXrefFile", false, {"Part Xref File not set : FootprintXrefFile"}, {}, 1},
    {"CreateVariantConfigurations",
     false,
     {"[dialog] Browse to Assembly", "C:\\Designs\\Rectangular.sldasm does not exist"},
     {},
     1},
    {"SendOutlineToAssy", false, {"the Current PCB is not an Outline PCB"}, {}, 1},
    {"NewPcbFromSolidWorks", false, {"No SolidWorks Document available"}, {}, 1},
    {"ImportHeightRulesFromAssembly",
     false,
     {"[status 1] Update Height Rules from Extrusions", "Failed to get Board Part for Import"},
     {"Keepouts"},
     1},
    {"ImportKeepoutsFromAssembly",
     false,
     {"[status 1] Update Keepouts from Extrusions", "Failed to get Board Part for Import"},
     {"Height Rules"},
     1},
    {"ImportTopPads",
     false,
     {"[status 1] Import Pads", "Failed to get Board Part for Copper Pads Import"},
     {},
     1},
    {"ImportBottomPads",
     false,
     {"[status 1] Import Pads", "Failed to get Board Part for Copper Pads Import"},
     {},
     1},
    {"EditXrefFile", false, {"[form] Footprint to Part Xref"}, {}},
    {"UtilityCommand", false, {}, {}},
    {"Help", false, {"HTML file does not exist", "ZeZuzizev.iza"}, {"GettingStartedGuide"}},
    {"GettingStarted",
     false,
     {"HTML file does not exist", "GettingStartedGuide.chm"},
     {"ZeZuzizev"}},
    {"CreateVirtualSwBom",
     false,
     {"[cad] saved C:\\Designs\\RectangularOutLine.sldprt",
      "[cad] saved C:\\Designs\\Rectangular.sldasm"},
     {}},
    {"CheckForDuplicateElements", false, {"[form] Duplicate Objects"}, {}},
    {"CheckForZeroLengthElements", false, {"[form] Zero Length Tracks and Arcs"}, {}},
    {"CreatePCBLib", false, {}, {}},
    {"InvokePcbTools", false, {"A Part or Assembly must be open", "[form] PCB Tools"}, {}},
    {"JumpToSketchElementLocation", false, {"Error | No sketch activated"}, {}, 1},
    // The three library part commands: one body, arguments 0, 1 and 2.
    {"SetSwPartFromPcbLib",
     true,
     {"[status 2] Launching/Connecting to SolidWorks", "No part found for footprint : CAP-D5"},
     {"Browse to Part", "CAP-D5 - Lines"},
     1},
    {"BodiesToPart",
     true,
     {"No body made a feature, part not saved : CAP-D5"},
     {"Browse to Part"},
     1},
    {"BodiesFromPart",
     true,
     {"[dialog] Browse to Part", "Falied to get active SolidWorks part"},
     {"CAP-D5 - Lines"},
     1},
    {"CheckTopPads", false, {}, {}},
    {"CheckBottomPads", false, {}, {}},
    {"CheckVias", false, {}, {}},
    {"CheckTopTracks", false, {}, {}},
    {"CheckBottomTracks", false, {}, {}},
    {"CheckTopOverlay", false, {}, {}},
    {"CheckBottomOverlay", false, {}, {}},
    {"CheckTopOverlayText", false, {}, {}},
    {"CheckBottomOverlayText", false, {}, {}},
    {"CheckTopPolygons", false, {}, {}},
    {"CheckBottomPolygons", false, {}, {}},
    {"CheckTopAssemblyData", false, {}, {}},
    {"CheckBottomAssemblyData", false, {}, {}},
    {"SetSketchRounding",
     false,
     {"[input] Sketch Rounding Value", "Enter Number of decimals (Max is 9)"},
     {"Failed to get Assembly Doc"}},
    {"RoundSketchCoords",
     false,
     {"Failed to get Assembly Doc for Synch Components To Sw"},
     {"[input] Sketch Rounding Value"},
     1},
};

// Each command of the table through the host program, one test per command so that the runs
// spread over the test processes.
class EveryCommandTest : public VedidiHostTest, public ::testing::WithParamInterface<TCommandEffect>
{
};
} // namespace

// Two counts are needed. With one command entered twice and another left out, the table would
// still have 64 rows but only 63 different names.
TEST(EveryCommandTable, HoldsTheExtensionsSixtyFourCommandsOnce)
{
  std::set<std::string> Names;
  for (const auto& Row : cCommandEffects)
    Names.insert(Row.Command);
  EXPECT_EQ(cCommandEffects.size(), 64u);
  EXPECT_EQ(Names.size(), 64u);
}

// Runs one row of the table in a folder of its own. The status, the closing "[command]" line and
// the printed effects are checked separately, so a command that reports success without doing its
// work, or the reverse, is caught.
TEST_P(EveryCommandTest, LeavesItsOwnEffect)
{
  const TCommandEffect& Row = GetParam();
  const std::string Source = SourceRoot() + "/examples/" +
                             (Row.OnLibrary ? "step-library.json" : "rectangular-board.json");
  // The document is copied because a command may save it. The two kinds get different names, which
  // makes the output of a failing row easier to read.
  const std::string Copy = Folder + (Row.OnLibrary ? "/library.json" : "/board.json");
  ASSERT_EQ(std::system(("cp '" + Source + "' '" + Copy + "'").c_str()), 0);
  // The documents' folder of the examples is there, as on the user's drive.
  ASSERT_TRUE(ForceDirectories(Folder + "/c/Designs"));
  const TRun R = Run(WithRegistry("--auto '" + Copy + "' " + Row.Command));
  EXPECT_EQ(R.ExitCode, Row.ExitCode) << R.Output;
  const std::string Command = std::string("[command] ") + Row.Command;
  // The closing line has to agree with the exit status: "done" for 0 and "failed" for any other. A
  // row with a status but the wrong closing line therefore fails even when the number is right.
  EXPECT_NE(R.Output.find(Row.ExitCode == 0 ? Command + " done"
                                            : Command + " failed (an error stopped the command"),
            std::string::npos)
      << R.Output;
  EXPECT_EQ(R.Output.find("is not available in this build"), std::string::npos) << R.Output;
  // An empty InOrder list would be satisfied by any output, so silent commands need checks of
  // their own. They look for the absence of every kind of line a command could leave behind.
  if (Row.Shown.empty())
  {
    // Nothing at all: no row, box, form, dialog, document or process, and no status text of its
    // own (only the launcher clears fields 1 to 3 afterwards).
    for (const char* Kind : {"[messages]", "[box", "[form]", "[dialog]", "[cad]", "[input]",
                             "[process]", "[board] saved"})
      EXPECT_EQ(R.Output.find(Kind), std::string::npos) << Kind << "\n" << R.Output;
    std::istringstream Lines(R.Output);
    // A cleared status field is printed as its label and one blank. In "[status 1] " the text "] "
    // starts at 9, which is the length 11 less 2. With a word after it the line is longer and the
    // two numbers no longer agree.
    for (std::string Line; std::getline(Lines, Line);)
      if (Line.starts_with("[status "))
        EXPECT_EQ(Line.find("] "), Line.size() - 2) << Line;
    return;
  }
  EXPECT_TRUE(InOrder(R.Output, Row.Shown));
  for (const std::string& Line : Row.Absent)
    EXPECT_EQ(R.Output.find(Line), std::string::npos) << Line << "\n" << R.Output;
}

// Names each generated test after its command in place of a running number, so one command can be
// picked with a test filter and a failure says at once which row it belongs to.
INSTANTIATE_TEST_SUITE_P(VedidiHost, EveryCommandTest, ::testing::ValuesIn(cCommandEffects),
                         [](const ::testing::TestParamInfo<TCommandEffect>& Info)
                         { return std::string(Info.param.Command); });

TEST_F(VedidiHostTest, BoardOutlinePartLeavesDocumentsThatLoadBack)
{
  // The example is used where it lies, without a copy. That is acceptable only while this command
  // leaves the board unsaved, which the check for "[board] saved" further down guards.
  const TRun R = Run(WithRegistry("--auto '" + SourceRoot() +
                                  "/examples/rectangular-board.json' CreateBoardOutlinePart"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(
      InOrder(R.Output, {"[messages] SolidWorks Vantori Status Log", "Source PCB Parameter added",
                         "[cad] saved C:\\Designs\\RectangularOutLine.sldasm", "Total Elapsed Time",
                         "[command] CreateBoardOutlinePart done"}))
      << R.Output;
  // The board itself was not changed: it is not saved.
  EXPECT_EQ(R.Output.find("[board] saved"), std::string::npos) << R.Output;

  TSimSwServer Cad;
  SetDriveRoot("C", Folder + "/c");
  // Drive C: has to be mapped before the part is looked up and can be released right after,
  // because the returned model is already loaded. Cad is declared first and so outlives Part.
  const auto Part = SavedBoardPart(Cad);
  SetDriveRoot("C", "");
  ASSERT_TRUE(Part);
  // A part with only a few entries in its feature list would open without an error as well, so the
  // count shows that the build left real content in it.
  EXPECT_TRUE(Part->FeatureManager()->GetFeatureCount(true) > 3);
}

// Selects the outlining method and the track option through the registry and then proves the
// result twice: in the messages of the run and in the features of the saved part. The file name
// given to WriteFile is the one Registry holds, so WithRegistry picks these settings up.
TEST_F(VedidiHostTest, BoardOutlinePartOutlinesTracksThroughTheHostPolygons)
{
  // The host-polygon outliner makes a temporary document, which needs the project the board
  // opens in.
  WriteFile("registry.json",
            R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
            R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", )"
            R"("values": [{"name": "OutliningMethodIndex", "type": "REG_DWORD", "data": 0}, )"
            R"({"name": "DoTracks", "type": "REG_DWORD", "data": 1}]}]})");
  std::ifstream Example(SourceRoot() + "/examples/rectangular-board.json");
  const std::string Board =
      WriteFile("board.json", std::string((std::istreambuf_iterator<char>(Example)),
                                          std::istreambuf_iterator<char>()));
  const TRun R = Run(WithRegistry("--auto '" + Board + "' CreateBoardOutlinePart"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"[messages] SolidWorks Vantori Status Log", "Outlining ",
                                 "Elapsed Time for outlining ",
                                 "[cad] saved C:\\Designs\\RectangularOutLine.sldasm"}))
      << R.Output;
  // The outliner has a message of its own for a temporary document it could not make. Its constant
  // is used here so that the check follows any change of the wording.
  EXPECT_EQ(R.Output.find(cTempDocumentFailure), std::string::npos) << R.Output;

  TSimSwServer Cad;
  SetDriveRoot("C", Folder + "/c");
  const auto Part = SavedBoardPart(Cad);
  SetDriveRoot("C", "");
  ASSERT_TRUE(Part);
  std::string Names;
  // Walks the chain of features until the null pointer that ends it. The names are put in upper
  // case and joined with line breaks, so the search accepts any spelling of case but no match
  // across two names.
  for (auto Feature = Part->FirstFeature(); Feature; Feature = Feature->GetNextFeature())
    Names += UpperCase(Feature->Name()) + "\n";
  EXPECT_NE(Names.find("TRACKS"), std::string::npos) << Names;
}

TEST_F(VedidiHostTest, MainJobAssemblyExportsAsStep)
{
  // Run in a copy of the examples, so the output lands in the test's folder.
  ASSERT_EQ(std::system(("cp -R '" + SourceRoot() + "/examples' '" + Folder + "/'").c_str()), 0);
  // The option takes the document and the output file joined by an equals sign. The quotes keep
  // the shell from reading the backslashes, and "out.step" is relative to the folder the run is
  // started in.
  const TRun R = Run(WithRegistry("--auto --export-cad 'C:\\Designs\\Rectangular.sldasm=out.step' "
                                  "examples/rectangular-board.json CreateSolidWorksAssembly"),
                     "", Folder);
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  // The board and the three automatic parts; the kernel prints nothing of its own.
  EXPECT_TRUE(InOrder(R.Output, {"[command] CreateSolidWorksAssembly done",
                                 "[cad] exported out.step: solids 4, volume "}))
      << R.Output;
  // These are words the geometry kernel could print while writing a STEP file. They must not
  // appear, since the host's output is meant to consist of its own lines.
  for (const char* KernelText : {"Statistics", "*****", "Transfer", "Step File"})
    EXPECT_EQ(R.Output.find(KernelText), std::string::npos) << KernelText << "\n" << R.Output;
  const std::vector<double> Volumes = StepSolidVolumes(Folder + "/out.step");
  ASSERT_EQ(Volumes.size(), 4u);
  // The expected volume is worked out from the board's measures: a rectangle of 4000 by 3000 mil
  // less four round holes of radius 62.5 mil, times a thickness of 62 mil. That is 740,956,581
  // cubic mil or about 12,142 cubic millimetres.
  const double Mil = 0.0254; // mm
  const double Board = (4000.0 * 3000 - 4 * M_PI * 62.5 * 62.5) * 62 * Mil * Mil * Mil;
  // The board is the largest of the four solids, so the maximum picks it without relying on their
  // order in the file. The tolerance is one part in a million, far less than the volume of a
  // single missing hole.
  EXPECT_NEAR(*std::max_element(Volumes.begin(), Volumes.end()), Board, Board * 1e-6);

  // A document that cannot be opened: its error, and exit status 1.
  const TRun Missing = Run(WithRegistry("--auto --export-cad 'C:\\Designs\\None.sldprt=none.step' "
                                        "examples/rectangular-board.json CreateBoardOutlinePart"),
                           "", Folder);
  // The build itself is not at fault here, but a failed export still has to reach the caller
  // through the exit status. The check below makes sure that no empty output file is left to be
  // mistaken for a result.
  EXPECT_EQ(Missing.ExitCode, 1) << Missing.Output;
  EXPECT_NE(Missing.Output.find("cannot open the CAD document C:\\Designs\\None.sldprt"),
            std::string::npos)
      << Missing.Output;
  EXPECT_FALSE(FileExists(Folder + "/none.step"));
}

// Covers the way from the CAD side back to the board: build, edit the saved assembly in this
// process, run the update, then read the board file again. A last run checks that the update
// settles, so that repeating it finds nothing more to do.
TEST_F(VedidiHostTest, AMoveMadeInTheAssemblyReachesTheSavedBoard)
{
  const std::string Board = Folder + "/board.json";
  ASSERT_EQ(
      std::system(
          ("cp '" + SourceRoot() + "/examples/rectangular-board.json' '" + Board + "'").c_str()),
      0);
  const TRun Built = Run(WithRegistry("--auto '" + Board + "' CreateSolidWorksAssembly"));
  ASSERT_EQ(Built.ExitCode, 0) << Built.Output;
  ASSERT_NE(Built.Output.find("[cad] saved C:\\Designs\\Rectangular.sldasm"), std::string::npos)
      << Built.Output;

  // The mechanical engineer moves R1 by 1 mm along X in the assembly and saves it.
  {
    // The block ends the CAD server and lets go of its documents before the next run of the host
    // program opens the same file.
    TSimSwServer Cad;
    const auto Session = Cad.Start();
    SetDriveRoot("C", Folder + "/c");
    int Errors = 0, Warnings = 0;
    const auto Assembly = Session->OpenDoc6("C:\\Designs\\Rectangular.sldasm", swDocASSEMBLY, 1, "",
                                            Errors, Warnings);
    ASSERT_TRUE(Assembly) << Errors;
    bool Moved = false;
    for (const auto& C : Assembly->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren())
      if (C->Name2() == "R1-1")
      {
        TSwDoubles T = C->Transform2()->ArrayData();
        // In the transform array of the CAD program the first nine numbers are the rotation and
        // the next three the translation in metres. Index 9 is therefore X, and 0.001 is one
        // millimetre.
        T[9] += 0.001;
        Moved = C->SetTransform2(Session->GetMathUtility()->CreateTransform(T));
      }
    // Stays false if no component is called "R1-1" or if the new transform is refused. Without
    // this check the later steps would fail for a reason that is hard to see.
    ASSERT_TRUE(Moved);
    ASSERT_TRUE(Assembly->Save3(1, Errors, Warnings)) << Errors;
    SetDriveRoot("C", "");
  }

  const TRun Synced = Run(WithRegistry("--auto '" + Board + "' UpdateComponentLocationsFromSW"));
  EXPECT_EQ(Synced.ExitCode, 0) << Synced.Output;
  EXPECT_TRUE(
      InOrder(Synced.Output, {"Part Counts: Assembly > 3 | PCB > 3", "R1  Moved ",
                              "[command] UpdateComponentLocationsFromSW done", "[board] saved"}))
      << Synced.Output;
  // The saved board holds R1 1 mm (39.37 mil) further along X; the others are where they were.
  std::ifstream In(Board);
  // The board is read from disk and parsed by a simulated host of this process, so the positions
  // checked are those that were really written and not those the run printed.
  const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  TSimHost Reader;
  const auto Saved = OpenBoardText(Reader, Text);
  ASSERT_TRUE(Saved);
  std::map<std::string, TCoord> X;
  for (const auto& Object : Saved->Objects())
    if (const auto C = std::dynamic_pointer_cast<IPCB_Component>(Object))
      X[C->Name()->GetState_Text()] = C->GetState_XLocation();
  // Coordinates count ten-thousandths of a mil, or 2.54e-9 m. R1 started at 3200 mil, which is
  // 32,000,000 units, and one millimetre adds 393,700.8, giving 32,393,700.8. The tolerance of one
  // unit allows for rounding to a whole number. A component missing from the board would read as 0
  // here and fail.
  EXPECT_NEAR(static_cast<double>(X["R1"]), 3200e4 + 0.001 / 2.54e-9, 1) << Text;
  EXPECT_EQ(X["U1"], 2600 * 10000) << Text;
  EXPECT_EQ(X["C1"], 4000 * 10000) << Text;

  // The PCB and the assembly agree now, and nothing is saved.
  const TRun Again = Run(WithRegistry("--auto '" + Board + "' UpdateComponentLocationsFromSW"));
  EXPECT_NE(Again.Output.find("No placement differences between Assembly and PCB"),
            std::string::npos)
      << Again.Output;
  // An update without differences must leave both files alone. Saving them anyway would change
  // their time stamps and content for nothing.
  EXPECT_EQ(Again.Output.find("[board] saved"), std::string::npos) << Again.Output;
  EXPECT_EQ(Again.Output.find("[cad] saved"), std::string::npos) << Again.Output;
}

// The counterpart of the test before it: here the board file is edited and the assembly has to
// follow. The last run compares the two documents once more and must find them in agreement.
TEST_F(VedidiHostTest, AMoveMadeInThePcbReachesTheSavedAssembly)
{
  const std::string Board = Folder + "/board.json";
  ASSERT_EQ(
      std::system(
          ("cp '" + SourceRoot() + "/examples/rectangular-board.json' '" + Board + "'").c_str()),
      0);
  ASSERT_EQ(Run(WithRegistry("--auto '" + Board + "' CreateSolidWorksAssembly")).ExitCode, 0);
  // R1 moved in the PCB file: 100 mil along Y.
  std::string Text;
  {
    std::ifstream In(Board);
    Text.assign((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  }
  const std::string From = R"("x": 3200, "y": 2500)";
  // The file is edited as text, so nothing but this pair of numbers changes. The search text has
  // to match the layout of the example exactly, and the check below reports it when the example
  // was reformatted or R1 was moved there.
  const size_t At = Text.find(From);
  ASSERT_NE(At, std::string::npos) << Text;
  Text.replace(At, From.size(), R"("x": 3200, "y": 2600)");
  std::ofstream(Board, std::ios::trunc) << Text;

  const TRun Synced = Run(WithRegistry("--auto '" + Board + "' SynchSwComponentLocations"));
  EXPECT_EQ(Synced.ExitCode, 0) << Synced.Output;
  EXPECT_TRUE(InOrder(Synced.Output, {"Placement check passed", "R1  Moved ",
                                      "[command] SynchSwComponentLocations done",
                                      "[cad] saved C:\\Designs\\Rectangular.sldasm"}))
      << Synced.Output;
  // In this direction the board is the source, so writing it would be wrong even if its content
  // stayed the same.
  EXPECT_EQ(Synced.Output.find("[board] saved"), std::string::npos) << Synced.Output;
  const TRun Again = Run(WithRegistry("--auto '" + Board + "' ShowPlacementDifferences"));
  EXPECT_NE(Again.Output.find("No Placement Differences"), std::string::npos) << Again.Output;
}

// With "AllowStop" set to 1 the two build commands open a window with a start button instead of
// building at once. Each command is run twice, once with the window closed and once with the
// button pressed, and the saved document is the sign that tells the two apart.
TEST_F(VedidiHostTest, BuildCommandsRunInTheLinkWindowWhenStoppingIsAllowed)
{
  WriteFile("registry.json",
            R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
            R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", )"
            R"("values": [{"name": "AllowStop", "type": "REG_DWORD", "data": 1}]}]})");
  // The quotes are part of this text, as the path is placed into the argument strings below
  // without any further quoting.
  const std::string Board = "'" + SourceRoot() + "/examples/rectangular-board.json'";
  struct TCase
  {
    // Command is the name passed to the program, Start is the caption of the button and also
    // appears in the title of the window, and Built is the line that shows the documents were
    // written.
    const char* Command;
    const char* Start;
    const char* Built;
  };
  for (const TCase& Case : {TCase{"CreateBoardOutlinePart", "Create PCB Part",
                                  "[cad] saved C:\\Designs\\RectangularOutLine.sldasm"},
                            TCase{"CreateSolidWorksAssembly", "Create Assembly",
                                  "[cad] saved C:\\Designs\\Rectangular.sldasm"}})
  {
    SCOPED_TRACE(Case.Command);
    // Closed without pressing Start: nothing is built.
    const TRun Closed = Run(WithRegistry("--auto " + Board + " " + Case.Command));
    EXPECT_EQ(Closed.ExitCode, 0) << Closed.Output;
    EXPECT_TRUE(
        InOrder(Closed.Output,
                {"[form] SolidWorks Vantori (" + std::string(Case.Start) + ")", "-> closed"}))
        << Closed.Output;
    // A window that is closed counts as a normal end with status 0, so the missing "saved" line is
    // the only evidence that nothing was built.
    EXPECT_EQ(Closed.Output.find(Case.Built), std::string::npos) << Closed.Output;
    // Start pressed: the documents are built and the window closes.
    const TRun Started = Run(WithRegistry(
        "--script '" + WriteFile("start.txt", "Click " + std::string(Case.Start) + "\n") + "' " +
        Board + " " + Case.Command));
    EXPECT_EQ(Started.ExitCode, 0) << Started.Output;
    EXPECT_NE(Started.Output.find(Case.Built), std::string::npos) << Started.Output;
  }
}

// Compares two independent readings of the same board: the components as the simulated host loads
// them from the file, and the placements found in the assembly the command saved. It covers
// position, side and rotation for each component.
TEST_F(VedidiHostTest, AssemblyPlacesEveryComponentWhereTheBoardHasIt)
{
  const std::string BoardFile = SourceRoot() + "/examples/rectangular-board.json";
  const TRun R = Run(WithRegistry("--auto '" + BoardFile + "' CreateSolidWorksAssembly"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(
      InOrder(R.Output, {"[messages] SolidWorks Vantori Status Log",
                         "[messages] Parts sorted by Designator", "[messages] Total Elapsed Time"}))
      << R.Output;
  // Without "AllowStop" the command builds at once, without the link window.
  EXPECT_EQ(R.Output.find("[form]"), std::string::npos) << R.Output;

  // The board as the host has it: place, side and rotation of each component in metres from the
  // board's origin.
  TSimHost Host;
  // The call returns an error text, so an empty one means that the board was opened. Stopping here
  // keeps front() from being used on an empty list.
  ASSERT_EQ(Host.OpenBoardFile(BoardFile), "");
  const auto Board = Host.PcbServer()->Boards().front();
  struct TExpected
  {
    double X, Y, Rotation;
    bool Top;
  };
  std::map<std::string, TExpected> Expected;
  // Objects of other kinds fail the cast and are passed over. Positions are taken relative to the
  // board's origin and turned into metres, as the assembly holds them: 1000 mil is 10,000,000
  // units or 0.0254 m.
  for (const auto& Object : Board->Objects())
    if (const auto C = std::dynamic_pointer_cast<TSimComponent>(Object))
      Expected[C->Name()->GetState_Text()] = {(C->X - Board->GetState_XOrigin()) * 2.54e-9,
                                              (C->Y - Board->GetState_YOrigin()) * 2.54e-9,
                                              C->GetState_Rotation(),
                                              C->GetState_Layer() == eV6_TopLayer};
  ASSERT_EQ(Expected.size(), 3u);

  TSimSwServer Cad;
  const auto Session = Cad.Start();
  SetDriveRoot("C", Folder + "/c");
  int Errors = 0, Warnings = 0;
  const auto Assembly =
      Session->OpenDoc6("C:\\Designs\\Rectangular.sldasm", swDocASSEMBLY, 1, "", Errors, Warnings);
  ASSERT_TRUE(Assembly) << Session->LastLoadError;
  const auto Parts = Assembly->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
  // The assembly holds the board part besides the components, hence one more than expected. It is
  // the first child, so the loop below starts at index 1.
  ASSERT_EQ(Parts.size(), Expected.size() + 1);
  EXPECT_EQ(Parts[0]->Name2(), "PCB-1");
  for (size_t i = 1; i < Parts.size(); ++i)
  {
    const std::string Name = Parts[i]->Name2();
    // Removes the instance number the CAD program adds: "R1-1" becomes "R1". The last hyphen is
    // searched for, so a designator that contains one itself stays whole.
    const std::string Des = Name.substr(0, Name.rfind('-'));
    ASSERT_TRUE(Expected.count(Des)) << Name;
    // The lookup is preceded by a check that the name exists, because operator[] would otherwise
    // add an entry of zeros and compare with that.
    const TExpected& E = Expected[Des];
    const SwProbe::TPlacement P = SwProbe::Placement(Parts[i], true);
    EXPECT_NEAR(P.X, E.X, 1e-12) << Des;
    EXPECT_NEAR(P.Y, E.Y, 1e-12) << Des;
    EXPECT_EQ(P.Top, E.Top) << Des;
    // A part on the bottom side is seen from behind, so its angle runs the other way round: 90 in
    // the assembly stands for 270 on the board. The remainder turns 360 back into 0 for a part
    // that is not rotated.
    EXPECT_NEAR(P.Top ? P.Angle : std::fmod(360 - P.Angle, 360), E.Rotation, 0.01) << Des;
    EXPECT_TRUE(Parts[i]->GetModelDoc()) << Des;
  }
  SetDriveRoot("C", "");
}

// Three identical tracks go in, two are reported as deleted and one must be left in the saved
// file. The script has to tick the kind and choose the layer before it presses Delete.
TEST_F(VedidiHostTest, DuplicateObjectsDialogDeletesFromTheSavedBoard)
{
  const std::string Track =
      R"({"kind": "track", "layer": "Top", "x1": 100, "y1": 100, "x2": 600, "y2": 100, "width": 10})";
  const std::string Board = WriteFile(
      "dups.json", R"({"format": "vedidi-board", "version": 1, "units": "mil", "objects": [)" +
                       Track + ", " + Track + ", " + Track + "]}");
  const std::string Script =
      WriteFile("dups.txt", "Tick Tracks\nChoose Top Layer\nClick Delete\nClick OK\n");
  const TRun R =
      Run(WithRegistry("--script '" + Script + "' '" + Board + "' CheckForDuplicateElements"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  // The expected lines include the list of buttons the form offers, so a button that is added,
  // lost or renamed shows up here as well.
  EXPECT_TRUE(
      InOrder(R.Output, {"[form] Duplicate Objects (All|None|OK|Cancel|Help) -> Tick Tracks",
                         "[form] Duplicate Objects (All|None|OK|Cancel|Help) -> Click OK",
                         "[messages] Report | 2 objects deleted", "[board] saved"}))
      << R.Output;
  std::ifstream Saved(Board);
  const std::string Text((std::istreambuf_iterator<char>(Saved)), std::istreambuf_iterator<char>());
  size_t Tracks = 0;
  // Counts the tracks in the saved text. The quotes belong to the search text, so longer words
  // that merely contain "track" are not counted.
  for (size_t At = Text.find("\"track\""); At != std::string::npos;
       At = Text.find("\"track\"", At + 1))
    ++Tracks;
  EXPECT_EQ(Tracks, 1u) << Text;

  // The zero-length dialog hides the kind group: ticking a kind there fails the command.
  const TRun Hidden = Run(WithRegistry("--script '" + WriteFile("zero.txt", "Tick Tracks\n") +
                                       "' '" + Board + "' CheckForZeroLengthElements"));
  // The kind check boxes exist in the shared form but are not shown for this command, and the
  // script can work only what a user could see. The refusal therefore fails the command instead of
  // passing unnoticed.
  EXPECT_NE(Hidden.ExitCode, 0) << Hidden.Output;
  EXPECT_TRUE(
      InOrder(Hidden.Output, {"[form] Zero Length Tracks and Arcs (OK|Cancel|Help) -> Tick Tracks",
                              "[command] CheckForZeroLengthElements failed"}))
      << Hidden.Output;
}

// Follows one edited height into two files: the exported list and the board. Afterwards a second
// run edits another component and cancels, which must leave the board unsaved.
TEST_F(VedidiHostTest, HeightEditorExportsAndSavesTheNewHeight)
{
  const std::string Board = Folder + "/board.json";
  ASSERT_EQ(
      std::system(
          ("cp '" + SourceRoot() + "/examples/rectangular-board.json' '" + Board + "'").c_str()),
      0);
  // No build has run on this drive yet, so the folder for the export has to be made here.
  ASSERT_EQ(std::system(("mkdir -p '" + Folder + "/c/Designs'").c_str()), 0);
  // The lines are used in the order in which the program asks: the edit, the export button, the
  // file for the dialog that button opens, and then OK. Putting the Pick line elsewhere would
  // offer a file where none is asked for.
  const std::string Script =
      WriteFile("heights.txt", "Edit vtvAutoParts > R1 > Height(mil) = 25\nClick btnExport\n"
                               "Pick C:\\Designs\\h.hgt\nClick OK\n");
  const TRun R = Run(WithRegistry("--script '" + Script + "' '" + Board + "' ReviewHeightsInPCB"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"-> Edit vtvAutoParts > R1 > Height(mil) = 25",
                                 "Export Component Heights", "-> Click OK", "[board] saved"}))
      << R.Output;
  // Opened in binary mode so that the carriage returns reach the comparison as they were written.
  std::ifstream Exported(Folder + "/c/Designs/h.hgt", std::ios::binary);
  const std::string File((std::istreambuf_iterator<char>(Exported)),
                         std::istreambuf_iterator<char>());
  // The list has one line per footprint, in sorted order, after a line with the units. The entry
  // 0805 shows the new 25 mil, so the export takes the values in the form, although OK has not
  // been pressed yet.
  EXPECT_EQ(File, "Units=mils\r\n0805=25.000\r\nRADIAL-5MM=450.000\r\nSOIC8=69.000\r\n");
  std::ifstream Saved(Board);
  const std::string Text((std::istreambuf_iterator<char>(Saved)), std::istreambuf_iterator<char>());
  const size_t R1 = Text.find("\"R1\"");
  ASSERT_NE(R1, std::string::npos) << Text;
  // The search goes back from the designator to the start of its component and then forward to the
  // first height. The check that this height comes before "R1" makes sure it was not taken from
  // the next component.
  const size_t Component = Text.rfind("\"component\"", R1);
  const size_t Height = Text.find("\"height\"", Component);
  ASSERT_LT(Height, R1) << Text;
  // Twelve characters cover the key, the colon, the number and the comma after it. The comma
  // matters, as 250 or 25.5 would otherwise match too.
  EXPECT_EQ(Text.substr(Height, 12), "\"height\":25,") << "R1 is 25 mil high";

  // Cancel writes nothing back.
  const TRun Cancelled = Run(WithRegistry(
      "--script '" +
      WriteFile("cancel.txt", "Edit vtvAutoParts > U1 > Height(mil) = 1\nClick Cancel\n") + "' '" +
      Board + "' ReviewHeightsInPCB"));
  EXPECT_EQ(Cancelled.ExitCode, 0) << Cancelled.Output;
  // The exit status is 0 for a cancelled form as well, so the missing "saved" line is what shows
  // that the edit was dropped.
  EXPECT_EQ(Cancelled.Output.find("[board] saved"), std::string::npos) << Cancelled.Output;
}

TEST_F(VedidiHostTest, TheDuplicateDialogIsPrintedAndWorkedFromTheScript)
{
  const std::string Board = Folder + "/board.json";
  ASSERT_EQ(
      std::system(
          ("cp '" + SourceRoot() + "/examples/rectangular-board.json' '" + Board + "'").c_str()),
      0);
  // "Show" prints the form with its controls and does not press anything. "Click None" clears
  // every kind before one is ticked, so the stored settings checked below do not depend on the
  // defaults.
  const std::string Script = WriteFile("show.txt", "Show\nClick None\nTick Tracks\nClick OK\n");
  const TRun R =
      Run(WithRegistry("--script '" + Script + "' '" + Board + "' CheckForDuplicateElements"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"TForm GetDuplicateObjects \"Duplicate Objects\"",
                                 "  TGroupBox GroupBox1 \"Select Object Type\"",
                                 "    TCheckBox TrackCB \"Tracks\" [ ]", "TButton OkButton \"OK\"",
                                 "-> Click None", "-> Tick Tracks", "-> Click OK"}))
      << R.Output;
  // Only tracks were searched for: the kinds are stored as the dialog left them.
  std::ifstream In(Registry);
  const std::string Settings((std::istreambuf_iterator<char>(In)),
                             std::istreambuf_iterator<char>());
  // The store writes each value's data before its name.
  const auto Stored = [&](const std::string& aName)
  {
    const size_t At = Settings.find("\"name\": \"" + aName + "\"");
    const size_t Data = Settings.rfind("\"data\": ", At);
    return At == std::string::npos || Data == std::string::npos
               ? std::string()
               : Settings.substr(Data + 8, Settings.find(',', Data) - Data - 8);
  };
  EXPECT_EQ(Stored("DoTracks"), "1") << Settings;
  for (const char* Other : {"DoPads", "DoVias", "DoFills", "DoArcs", "DoText", "DoRegions"})
    EXPECT_EQ(Stored(Other), "0") << Other << "\n" << Settings;
}

// The build records where it saved the assembly. Renaming the file makes that path useless, so the
// command has to ask, and the picked document is then compared with the board as usual.
TEST_F(VedidiHostTest, APickedAssemblyIsOpenedWhereTheRecordedOneIsGone)
{
  const std::string Board = Folder + "/board.json";
  ASSERT_EQ(
      std::system(
          ("cp '" + SourceRoot() + "/examples/rectangular-board.json' '" + Board + "'").c_str()),
      0);
  const TRun Built = Run(WithRegistry("--auto '" + Board + "' CreateSolidWorksAssembly"));
  ASSERT_EQ(Built.ExitCode, 0) << Built.Output;
  ASSERT_EQ(std::rename((Folder + "/c/Designs/Rectangular.sldasm").c_str(),
                        (Folder + "/c/Designs/Moved.sldasm").c_str()),
            0);
  const TRun R =
      Run(WithRegistry("--script '" + WriteFile("pick.txt", "Pick C:\\Designs\\Moved.sldasm\n") +
                       "' '" + Board + "' ShowPlacementDifferences"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"[dialog] Browse to Assembly -> C:\\Designs\\Moved.sldasm",
                                 "Report | No Placement Differences"}))
      << R.Output;

  // Without a pick the dialog is cancelled, as before.
  const TRun Cancelled = Run(WithRegistry("--auto '" + Board + "' ShowPlacementDifferences"));
  // With --auto no file is given to the dialog, and the program prints that it was cancelled, not
  // that some default file was chosen.
  EXPECT_NE(Cancelled.Output.find("[dialog] Browse to Assembly (cancelled)"), std::string::npos)
      << Cancelled.Output;
}

TEST_F(VedidiHostTest, APanelIsShownWorkedAndHidden)
{
  const std::string Board = Folder + "/board.json";
  ASSERT_EQ(
      std::system(
          ("cp '" + SourceRoot() + "/examples/rectangular-board.json' '" + Board + "'").c_str()),
      0);
  // --panel takes the place of a command: the view is made, printed and closed again. The board is
  // opened first, as it is for a command.
  const TRun R = Run(WithRegistry("--auto '" + Board + "' --panel DoRovezavNew2014"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"[panel] Sw2014 Vantori", "TForm "})) << R.Output;

  const TRun Unknown = Run(WithRegistry("--auto '" + Board + "' --panel Nothing"));
  // An unknown view is a faulty argument and gets status 2, while a script line the view cannot
  // carry out ends with status 1 in the last part of this test.
  EXPECT_EQ(Unknown.ExitCode, 2) << Unknown.Output;
  // The refusal names the views there are, and where the rest is explained.
  EXPECT_TRUE(InOrder(Unknown.Output, {"unknown panel Nothing", "its views: DoRovezavNew2014",
                                       "PcbLibDoRovezav2014", "Try 'vedidi-host --help'."}))
      << Unknown.Output;

  // A line the panel cannot take ends the run naming the script line.
  const std::string Script = WriteFile("panel.txt", "# the panel\nShow\nClick Nowhere\n");
  const TRun Bad =
      Run(WithRegistry("--script '" + Script + "' '" + Board + "' --panel DoRovezavNew2014"));
  EXPECT_EQ(Bad.ExitCode, 1) << Bad.Output;
  EXPECT_NE(Bad.Output.find(Script + ":3: The form \"Sw2014 Vantori\" cannot do \"Click Nowhere\""),
            std::string::npos)
      << Bad.Output;
}

// After "Click None" no kind is left to search for, so OK brings up a message box while the form
// is still open. The third script line answers that box with a button it does not have. The error
// has to pass through the form and still name the script and the line.
TEST_F(VedidiHostTest, AWrongAnswerToABoxInsideAFormEndsTheRunWithItsLine)
{
  const std::string Board = Folder + "/board.json";
  ASSERT_EQ(
      std::system(
          ("cp '" + SourceRoot() + "/examples/rectangular-board.json' '" + Board + "'").c_str()),
      0);
  // "Nothing to do" offers only OK.
  const std::string Script = WriteFile("wrong.txt", "Click None\nClick OK\nYes\n");
  const TRun R =
      Run(WithRegistry("--script '" + Script + "' '" + Board + "' CheckForDuplicateElements"));
  EXPECT_EQ(R.ExitCode, 1) << R.Output;
  EXPECT_NE(R.Output.find(Script + ":3: the script answers Yes to a box without that button"),
            std::string::npos)
      << R.Output;
}

TEST_F(VedidiHostTest, HelpExplainsTheUsage)
{
  // Help needs neither a board nor the registry, so it is run without WithRegistry.
  const TRun R = Run("--help");
  EXPECT_EQ(R.ExitCode, 0);
  EXPECT_TRUE(InOrder(
      R.Output,
      {"Usage: vedidi-host", "--panel VIEW", "--registry FILE", "--script FILE", "Pick <path>",
       "Input <text>", "Edit <tree or grid>", "the views: DoRovezavNew2014 (the PCB panel",
       "PcbLibDoRovezav2014 (the PCB library panel", "--auto", "--cad FILE", "Exit status"}));
}

std::string FileText(const std::string& aPath)
{
  // Reads the file byte for byte. A file that cannot be opened gives an empty text and no error,
  // so callers that compare contents have to be sure that the file exists.
  std::ifstream In(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

// Reads the command list back out of the help text and compares it with the table in the program,
// entry by entry and in the same order. The names are then compared with the table of effects in
// this file, so a command cannot be added to one list and forgotten in the other.
TEST_F(VedidiHostTest, HelpEndsWithEveryCommandAndWhatItDoes)
{
  const TRun R = Run("--help");
  EXPECT_EQ(R.ExitCode, 0);
  const size_t Heading = R.Output.find("Commands of the extension");
  ASSERT_NE(Heading, std::string::npos) << R.Output;
  // After the heading, one line per command: its name, two blanks or more, its purpose.
  std::istringstream Lines(R.Output.substr(R.Output.find('\n', Heading) + 1));
  std::vector<std::pair<std::string, std::string>> Listed;
  for (std::string Line; std::getline(Lines, Line);)
  {
    // The loop runs to the end of the output, so any text after the list that is not indented
    // fails here. The list has to stay the last thing the help prints.
    ASSERT_TRUE(Line.starts_with("  ")) << Line;
    // The search starts behind the two blanks of the indentation. In "  Help  opens" it stops at
    // 6, and the 4 characters from 2 on are the name. Single blanks do not end a name, they occur
    // in the purposes.
    const size_t NameEnd = Line.find("  ", 2);
    ASSERT_NE(NameEnd, std::string::npos) << Line;
    const size_t Purpose = Line.find_first_not_of(' ', NameEnd);
    Listed.emplace_back(Line.substr(2, NameEnd - 2), Line.substr(Purpose));
  }
  ASSERT_EQ(Listed.size(), cDoRovezavCommandList.size());
  for (size_t i = 0; i < Listed.size(); ++i)
  {
    EXPECT_EQ(Listed[i].first, cDoRovezavCommandList[i].Name);
    EXPECT_EQ(Listed[i].second, cDoRovezavCommandList[i].Purpose);
  }
  // The names are those this test knows each command's effect by.
  std::set<std::string> Known, Shown;
  for (const auto& Row : cCommandEffects)
    Known.insert(Row.Command);
  for (const auto& [Name, Purpose] : Listed)
    Shown.insert(Name);
  // Comparing sets makes the message show both lists in full, and the order of the rows in the
  // table of effects does not matter.
  EXPECT_EQ(Shown, Known);
  // A few purposes as the command table states them.
  const std::map<std::string, std::string> Stated = {
      {"CreateSolidWorksAssembly", "builds the board part and the product assembly in SolidWorks"},
      {"ExportSolidWorksThread", "shows the message \"Command not yet implemented\""},
      {"RoundSketchCoords",
       "rounds the positions of the product assembly's components to the stored decimals"}};
  // Skips the names that have no entry in Stated. A stated command that was missing from the help
  // would not be noticed here, but the comparison of the two sets above catches it.
  for (const auto& [Name, Purpose] : Listed)
    if (Stated.count(Name))
      EXPECT_EQ(Purpose, Stated.at(Name));
}

/// aText with every run of blanks and line breaks made one blank.
std::string OneSpaced(const std::string& aText)
{
  // The result starts without a blank, as one is added only behind other text, while a single
  // blank may remain at the end. For example " a \n  b " becomes "a b ".
  std::string Out;
  for (const char C : aText)
    if (!std::isspace(static_cast<unsigned char>(C)))
      Out += C;
    else if (!Out.empty() && Out.back() != ' ')
      Out += ' ';
  return Out;
}

TEST_F(VedidiHostTest, TheHostDocListsTheScriptLinesTheHelpShows)
{
  // Help and documentation break their lines at different places. Both are reduced to single
  // blanks, so a script line that is wrapped in one of them is still found.
  const std::string Help = OneSpaced(Run("--help").Output);
  const std::string Doc = OneSpaced(FileText(SourceRoot() + "/docs/platform/host.md"));
  for (const char* Line :
       {"Input <text>", "Pick <path>", "Colour <text>", "During <action>", "Activate <board file>",
        "Cad Select feature <name>", "Cad Select sketch <feature>",
        "Cad Select face <feature> > <n>", "Cad Select edge <feature> > <face n> > <edge n>",
        "Cad Select component <name>", "Cad Select segment <feature> > <n>",
        "Cad Edit sketch <feature>", "Cad Clear", "Cad Activate <document title>", "--version"})
  {
    // Names the script line in a failure, since the two checks below print only positions and
    // would not say which entry is missing.
    SCOPED_TRACE(Line);
    EXPECT_NE(Help.find(Line), std::string::npos);
    EXPECT_NE(Doc.find(Line), std::string::npos);
  }
  // The doc sends the reader to the program's own list of commands.
  EXPECT_NE(Doc.find("vedidi-host --help` is where to look a command up"), std::string::npos);
}

TEST_F(VedidiHostTest, WhereDriveCLiesIsSaidOnceUnderTheFirstSavedDocument)
{
  const std::string Board = CopyOfExampleBoard(Folder);
  const TRun R = Run(WithRegistry("--auto '" + Board + "' CreateBoardOutlinePart"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  // The leading line break is part of the search text, so the note must begin a line of its own,
  // and First is the position at which the line above it ends.
  const std::string Note = "\n  C: is " + Folder + "/c\n";
  const size_t First = R.Output.find(Note);
  ASSERT_NE(First, std::string::npos) << R.Output;
  // Right under the first saved document, and never again.
  const size_t LineStart = R.Output.rfind('\n', First - 1) + 1;
  // The step before looked back from First to the start of the line above the note. Seventeen
  // characters are enough to recognise a saved document on drive C:, whichever file happens to be
  // the first.
  EXPECT_TRUE(R.Output.compare(LineStart, 17, "[cad] saved C:\\De") == 0)
      << R.Output.substr(LineStart, First - LineStart);
  // The first "saved" line of the whole output has to be the one above the note, so the note
  // cannot come late, below a second or third document.
  EXPECT_EQ(R.Output.find("[cad] saved"), LineStart);
  EXPECT_EQ(R.Output.find(" C: is ", First + Note.size()), std::string::npos) << R.Output;
}

TEST_F(VedidiHostTest, BothProgramsPrintTheProjectsVersion)
{
  const TRun Host = Run("--version");
  EXPECT_EQ(Host.ExitCode, 0);
  // The whole output is compared and not searched, so an extra line or warning before the version
  // fails the test. Scripts can then rely on reading a single line.
  EXPECT_EQ(Host.Output, "vedidi-host 1.0.0\n");
  int VaultExit = -1;
  const std::string Vault =
      RunCommandLine(std::string("'") + VANTORI_VAULT_PROGRAM + "' --version 2>&1", VaultExit);
  // The second program is started by the shared helper and not by Run, as it needs neither drive
  // C: nor a registry.
  EXPECT_EQ(VaultExit, 0);
  EXPECT_EQ(Vault, "vantori-vault 1.0.0\n");
  // The extension's record shows the same version in the About box.
  const TRun About = Run(WithRegistry("--auto AboutDoRovezav"));
  EXPECT_NE(About.Output.find("Version 1.0.0"), std::string::npos) << About.Output;
}

// A script with lines left over no longer fits the dialogs of the command. The run therefore ends
// with status 1 although the command itself is reported as done, and the message names the lines
// that had no use.
TEST_F(VedidiHostTest, ScriptLinesTheRunDidNotUseEndItNamingThem)
{
  struct TCase
  {
    const char* Script;
    const char* Named;
  };
  const TCase Cases[] = {
      {"No\nYes\nClick OK\nPick C:\\nothing.txt\n",
       "script lines 2-4 were not used: \"Yes\", \"Click OK\", \"Pick C:\\nothing.txt\""},
      {"No\n# a comment\nYes\n\nClick OK\nOK\n",
       "script lines 3, 5-6 were not used: \"Yes\", \"Click OK\", \"OK\""},
      {"No\nCad Clear\n", "script line 2 was not used: \"Cad Clear\""},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Script);
    const std::string Script = WriteFile("unused.txt", Case.Script);
    const TRun R = Run(WithRegistry("--script '" + Script + "' AboutDoRovezav"));
    EXPECT_EQ(R.ExitCode, 1) << R.Output;
    EXPECT_TRUE(InOrder(R.Output, {"-> No", "[command] AboutDoRovezav done",
                                   "vedidi-host: " + Script + ": " + Case.Named}))
        << R.Output;
  }
  // A board command whose script was not used up saves nothing.
  const std::string Board = Folder + "/holes.json";
  ASSERT_EQ(std::system(
                ("cp '" + SourceRoot() + "/examples/holes-to-mark.json' '" + Board + "'").c_str()),
            0);
  // The content is kept for comparison because the command does change the board in memory: it
  // reports two updated pads. The file must still be the same afterwards, as the script that drove
  // the run was not right.
  const std::string Before = FileText(Board);
  const std::string Script = WriteFile("unused.txt", "Yes\n");
  const TRun R =
      Run(WithRegistry("--script '" + Script + "' '" + Board + "' SetSelectedPadsAsMountingHoles"));
  EXPECT_EQ(R.ExitCode, 1) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"2 pads updated", "[command] SetSelectedPadsAsMountingHoles done",
                                 Script + ": script line 1 was not used: \"Yes\""}))
      << R.Output;
  EXPECT_EQ(R.Output.find("[board] saved"), std::string::npos) << R.Output;
  EXPECT_EQ(FileText(Board), Before);
}

// A Pick line belongs to a file dialog, but here the form itself is waiting for its next action.
// The run stops with the script, the line and the title of the form, and the OK further down is
// not carried out, so the board stays as it was.
TEST_F(VedidiHostTest, AFileLineWhereAFormAsksForNoFileEndsTheRun)
{
  const std::string Board = CopyOfExampleBoard(Folder);
  const std::string Before = FileText(Board);
  // The height editor asks for its next action; the script picks a file no dialog asked for.
  const std::string Script =
      WriteFile("pick.txt", "# export\nPick C:\\Designs\\heights.hgt\nClick OK\n");
  const TRun R = Run(WithRegistry("--script '" + Script + "' '" + Board + "' ReviewHeightsInPCB"));
  EXPECT_EQ(R.ExitCode, 1) << R.Output;
  EXPECT_NE(R.Output.find(Script +
                          ":2: the script does \"Pick C:\\Designs\\heights.hgt\" where the form "
                          "\"Height Editor\" is shown, which asks for no file, colour or text"),
            std::string::npos)
      << R.Output;
  EXPECT_EQ(R.Output.find("[board] saved"), std::string::npos) << R.Output;
  EXPECT_EQ(FileText(Board), Before);
  // The same form with the script at its end is closed, unpressed, and the run ends well.
  const TRun Ended = Run(WithRegistry("--script '" + WriteFile("empty.txt", "# nothing\n") + "' '" +
                                      Board + "' ReviewHeightsInPCB"));
  // The script has no lines left when the form asks, so the form is closed without a button. This
  // is treated as a normal end and not as an error.
  EXPECT_EQ(Ended.ExitCode, 0) << Ended.Output;
  EXPECT_TRUE(InOrder(Ended.Output,
                      {"[form] Height Editor", "-> closed", "[command] ReviewHeightsInPCB done"}))
      << Ended.Output;
}

// The kernel's libraries are loaded only by a run that needs exact shapes: its module opens on
// the first export (LD_DEBUG=files lists every library the program loads).
TEST_F(VedidiHostTest, TheKernelIsLoadedOnlyByARunThatExportsShapes)
{
  ASSERT_EQ(std::system(("cp -R '" + SourceRoot() + "/examples' '" + Folder + "/'").c_str()), 0);
  // The variable is placed before the program in the shell command and so applies to the runs and
  // not to the test process. The loader writes its log to standard error, which Run collects
  // together with the normal output.
  Environment = "LD_DEBUG=files ";
  // Whether a "file=" line of the loader names the library (by name or by path).
  auto Loads = [](const TRun& aRun, const std::string& aLibrary)
  {
    std::istringstream Lines(aRun.Output);
    for (std::string Line; std::getline(Lines, Line);)
      if (const size_t At = Line.find("file=");
          At != std::string::npos && Line.find(aLibrary, At) != std::string::npos)
        return true;
    return false;
  };

  const TRun Help = Run("--help");
  EXPECT_EQ(Help.ExitCode, 0) << Help.Output;
  EXPECT_NE(Help.Output.find("--export-cad DOC=OUT"), std::string::npos) << Help.Output;
  // The prefix "libTK" covers a whole family of libraries, "libTKernel" among them, so one search
  // is enough to show that none of them was loaded.
  EXPECT_FALSE(Loads(Help, "libTK")) << Help.Output;
  EXPECT_FALSE(Loads(Help, "libvantori-cad-kernel")) << Help.Output;

  const TRun Built = Run(WithRegistry("--auto examples/rectangular-board.json "
                                      "CreateSolidWorksAssembly"),
                         "", Folder);
  // This run builds the complete assembly, so it shows that saving CAD documents by itself does
  // not need the kernel. The exporting run below differs from it by the export option and by
  // starting on an empty drive.
  EXPECT_EQ(Built.ExitCode, 0) << Built.Output;
  EXPECT_NE(Built.Output.find("[cad] saved C:\\Designs\\Rectangular.sldasm"), std::string::npos)
      << Built.Output;
  EXPECT_FALSE(Loads(Built, "libTK")) << Built.Output;
  EXPECT_FALSE(Loads(Built, "libvantori-cad-kernel")) << Built.Output;

  DeleteTree(Folder + "/c");
  const TRun Exported =
      Run(WithRegistry("--auto --export-cad 'C:\\Designs\\Rectangular.sldasm=out.glb' "
                       "examples/rectangular-board.json CreateSolidWorksAssembly"),
          "", Folder);
  EXPECT_EQ(Exported.ExitCode, 0) << Exported.Output;
  EXPECT_NE(Exported.Output.find("[cad] exported out.glb: solids 4, volume "), std::string::npos)
      << Exported.Output;
  EXPECT_TRUE(Loads(Exported, "libvantori-cad-kernel.so")) << Exported.Output;
  EXPECT_TRUE(Loads(Exported, "libTKernel")) << Exported.Output;
  // A binary glTF file starts with these four letters. They show that the format was chosen from
  // the ending of the output name and that real content was written.
  EXPECT_EQ(FileText(Folder + "/out.glb").substr(0, 4), "glTF");
}

// Without its kernel module the program still runs: an export fails (save error 1) with a message
// naming the module, and the command before it writes its documents.
TEST_F(VedidiHostTest, WithoutTheKernelModuleOnlyTheExportFails)
{
  ASSERT_EQ(std::system(("cp -R '" + SourceRoot() + "/examples' '" + Folder + "/'").c_str()), 0);
  struct TCase
  {
    const char* Name;
    const char* ModuleText; // written beside the program's copy; nullptr: no module anywhere
    const char* Why;
  };
  // In the first case a file with the right name exists but is not a library, in the second there
  // is no file. The two need different reasons in the message, as the user has to replace the
  // module in one case and install it in the other.
  for (const TCase& Case : {TCase{"an unreadable module", "not a library", "cannot be opened"},
                            TCase{"no module", nullptr, "is not in "}})
  {
    SCOPED_TRACE(Case.Name);
    DeleteTree(Folder + "/c");
    DeleteTree(Folder + "/bin");
    ASSERT_TRUE(ForceDirectories(Folder + "/bin"));
    // The program's copy finds its module beside it or in ../lib, never in the working folder.
    Program = Folder + "/bin/vedidi-host";
    std::error_code Failed;
    // A hard link gives the program a place in another folder without copying it. It cannot be
    // made across file systems, for instance when the temporary folder is on a different one, and
    // then the file is copied instead.
    std::filesystem::create_hard_link(VEDIDI_HOST_PROGRAM, Program, Failed);
    if (Failed)
      ASSERT_TRUE(std::filesystem::copy_file(VEDIDI_HOST_PROGRAM, Program));
    if (Case.ModuleText)
      WriteFile("bin/libvantori-cad-kernel.so", Case.ModuleText);
    // When a file was found but could not be opened, the message gives its full path. When nothing
    // was found there is no path to give, so it names the module alone.
    const std::string Module = Case.ModuleText ? Folder + "/bin/libvantori-cad-kernel.so"
                                               : std::string("libvantori-cad-kernel.so");
    for (const char* Out : {"out.step", "out.gltf"})
    {
      SCOPED_TRACE(Out);
      const TRun R = Run(WithRegistry(std::string("--auto --export-cad "
                                                  "'C:\\Designs\\Rectangular.sldasm=") +
                                      Out +
                                      "' examples/rectangular-board.json "
                                      "CreateSolidWorksAssembly"),
                         "", Folder);
      EXPECT_EQ(R.ExitCode, 1) << R.Output;
      // The order matters: the command is done before the export fails. The status of 1 thus
      // belongs to the export, and the documents checked below had already been written.
      EXPECT_TRUE(
          InOrder(R.Output, {"[command] CreateSolidWorksAssembly done",
                             std::string("cannot export the CAD document "
                                         "C:\\Designs\\Rectangular.sldasm as ") +
                                 Out + ": Cannot write " + Out + ": the kernel module " + Module,
                             Case.Why}))
          << R.Output;
      EXPECT_FALSE(FileExists(Folder + "/" + Out));
      EXPECT_EQ(R.Output.find("[cad] exported"), std::string::npos) << R.Output;
    }
    // The assembly and its parts were written whole: they load in a fresh CAD program.
    TSimSwServer Cad;
    const auto Session = Cad.Start();
    SetDriveRoot("C", Folder + "/c");
    int Errors = 0, Warnings = 0;
    const auto Assembly = Session->OpenDoc6("C:\\Designs\\Rectangular.sldasm", swDocASSEMBLY, 1, "",
                                            Errors, Warnings);
    // Released before the checks that can leave the test, so a failure does not carry the mapping
    // of C: into the next one. The assembly is already loaded at this point.
    SetDriveRoot("C", "");
    ASSERT_TRUE(Assembly) << Session->LastLoadError;
    const auto Root = Assembly->GetActiveConfiguration()->GetRootComponent3(true);
    ASSERT_TRUE(Root);
    EXPECT_FALSE(Root->GetChildren().empty());
  }
}

// The host program runs the CAD program with its call log off (nothing reads it there): the
// assembly command on every example board still writes every document, whole.
TEST_F(VedidiHostTest, EveryExampleBoardsAssemblyIsWrittenWhole)
{
  std::vector<std::string> Boards;
  // The folder also holds libraries and other files, and the format named inside each file
  // decides. New example boards are picked up this way without any change here.
  for (const auto& Entry : std::filesystem::directory_iterator(SourceRoot() + "/examples"))
    if (Entry.path().extension() == ".json" &&
        nlohmann::json::parse(FileText(Entry.path().string()), nullptr, false)
                .value("format", "") == "vedidi-board")
      Boards.push_back(Entry.path().string());
  // A folder is listed in no fixed order. Sorting gives the same sequence on each machine, which
  // makes failures comparable.
  std::sort(Boards.begin(), Boards.end());
  // If the examples were moved or the filter stopped matching, the loop would have nothing to do
  // and the test would pass without checking anything.
  ASSERT_GE(Boards.size(), 5u);
  for (const std::string& Example : Boards)
  {
    SCOPED_TRACE(Example);
    DeleteTree(Folder + "/c");
    const std::string Board = WriteFile("board.json", FileText(Example));
    const TRun R = Run(WithRegistry("--auto '" + Board + "' CreateSolidWorksAssembly"));
    EXPECT_EQ(R.ExitCode, 0) << R.Output;
    std::vector<std::string> Saved;
    std::istringstream Lines(R.Output);
    for (std::string Line; std::getline(Lines, Line);)
      if (Line.rfind("[cad] saved ", 0) == 0)
        Saved.push_back(Line.substr(12));
    // Any number of files may be saved, but at least one has to be an assembly. Otherwise a run
    // that stopped after the parts would pass the loop below.
    EXPECT_TRUE(std::any_of(Saved.begin(), Saved.end(),
                            [](const std::string& aFile) { return aFile.ends_with(".sldasm"); }))
        << R.Output;
    // Each document the run saved loads back in a fresh CAD program.
    TSimSwServer Cad;
    const auto Session = Cad.Start();
    SetDriveRoot("C", Folder + "/c");
    for (const std::string& File : Saved)
    {
      int Errors = 0, Warnings = 0;
      const bool Assembly = File.ends_with(".sldasm");
      EXPECT_TRUE(
          Session->OpenDoc6(File, Assembly ? swDocASSEMBLY : swDocPART, 1, "", Errors, Warnings))
          << File << " " << Session->LastLoadError;
    }
    SetDriveRoot("C", "");
  }
}

TEST_F(VedidiHostTest, OpensCadDocumentsBeforeTheCommand)
{
  const std::string Board = Folder + "/board.json";
  ASSERT_EQ(
      std::system(
          ("cp '" + SourceRoot() + "/examples/rectangular-board.json' '" + Board + "'").c_str()),
      0);
  // This run provides the documents for the rest of the test. Only its status is checked, as the
  // content of the build is covered by other tests.
  ASSERT_EQ(Run(WithRegistry("--auto '" + Board + "' CreateSolidWorksAssembly")).ExitCode, 0);
  const std::string Part = "C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt";
  const std::string Assembly = "C:\\Designs\\Rectangular.sldasm";

  // The option is given twice, and the documents must be opened in that order and before the
  // command starts. A command that uses the active document depends on this.
  const TRun R =
      Run(WithRegistry("--auto --cad '" + Part + "' --cad '" + Assembly + "' AboutDoRovezav"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"[cad] opened " + Part, "[cad] opened " + Assembly,
                                 "[command] AboutDoRovezav", "[command] AboutDoRovezav done"}))
      << R.Output;
  EXPECT_EQ(R.Output.find("[cad] saved"), std::string::npos) << R.Output;

  // A missing document, and a copy of the part whose extrusion has a depth of -1.
  std::string Text;
  ASSERT_TRUE(
      ReadFileBytes(Folder + "/c/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt", Text));
  const size_t At = Text.find("\"depth1\": ");
  ASSERT_NE(At, std::string::npos);
  // Replaces the key and its number up to the comma and leaves the comma in place. The file
  // therefore stays valid JSON and is refused because of the value and not because of its syntax.
  Text.replace(At, Text.find(',', At) - At, "\"depth1\": -1");
  ASSERT_TRUE(WriteFileAtomically(Folder + "/c/Designs/Broken.sldprt", Text));
  struct TCase
  {
    const char* Name;
    std::string File;
    // A list, since the message of the second case contains an index that depends on the part. The
    // texts before and after it are checked instead, in order.
    std::vector<std::string> Message;
  };
  const TCase Cases[] = {
      {"missing",
       "C:\\Designs\\None.sldprt",
       // Where C: lies on this machine, so that a run without the drive variable an earlier run
       // used can be told why the document is not there.
       {"vedidi-host: no CAD document C:\\Designs\\None.sldprt (looked for as " + Folder +
        "/c/Designs/None.sldprt; C: is the folder VANTORI_DRIVE_C names, else the default "
        "one: give it the folder an earlier run used)"}},
      {"broken",
       "C:\\Designs\\Broken.sldprt",
       {"vedidi-host: cannot open the CAD document: C:\\Designs\\Broken.sldprt: $.features[",
        "].solid.depth1: "}},
  };
  for (const TCase& C : Cases)
  {
    // A sound document comes before the faulty one. The run still has to end with status 2 and
    // without starting the command, so one bad document is enough to stop it.
    const TRun Bad =
        Run(WithRegistry("--auto --cad '" + Assembly + "' --cad '" + C.File + "' AboutDoRovezav"));
    EXPECT_EQ(Bad.ExitCode, 2) << C.Name << "\n" << Bad.Output;
    EXPECT_TRUE(InOrder(Bad.Output, C.Message)) << C.Name << "\n" << Bad.Output;
    EXPECT_EQ(Bad.Output.find("[command]"), std::string::npos) << C.Name << "\n" << Bad.Output;
  }
}

} // namespace

/// The names in folder aPath (not below it).
std::set<std::string> FolderEntries(const std::string& aPath)
{
  std::set<std::string> Names;
  TSearchRec Rec;
  // FindFirst returns 0 when it has found an entry, and the search is closed only in that case. A
  // folder that cannot be listed gives an empty set. FindFirst has already filled Rec, which is
  // why the loop stores a name before it asks for the next.
  if (FindFirst(aPath + "/*", faAnyFile, Rec) == 0)
  {
    do
      Names.insert(Rec.Name);
    while (FindNext(Rec) == 0);
    FindClose(Rec);
  }
  return Names;
}

TEST_F(VedidiHostTest, ABoardWithoutAFolderBuildsNothingOutsideTheDriveFolders)
{
  // These boards once had their assembly and parts written as "\NoFolder.sldasm" and
  // "\\server\share\...", which landed in the machine's root folder.
  Environment = "XDG_DATA_HOME='" + Folder + "/data' ";
  std::ifstream In(SourceRoot() + "/examples/rectangular-board.json");
  const std::string Example((std::istreambuf_iterator<char>(In)), {});
  const std::string Named = R"("fileName": "C:\\Designs\\Rectangular.PcbDoc")";
  // The replacement below starts at the position of this text. If the example no longer held it,
  // the position would be npos and replace would throw, so the cause is reported here first.
  ASSERT_NE(Example.find(Named), std::string::npos);
  // Puts another file name into the example and writes the result to the same "board.json" each
  // time. The name is inserted as it stands, so backslashes have to be doubled already, as JSON
  // requires.
  auto BoardNamed = [&](const std::string& aFileName)
  {
    std::string Text = Example;
    Text.replace(Text.find(Named), Named.size(), R"("fileName": ")" + aFileName + "\"");
    return WriteFile("board.json", Text);
  };
  const std::string RemoteSettings =
      R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
      R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", "values": [)"
      R"({"name": "AssemblyPathFromPcb", "type": "REG_DWORD", "data": 0},)"
      R"({"name": "RunRemote", "type": "REG_DWORD", "data": 1},)"
      R"({"name": "RemoteAssemblyPath", "type": "REG_SZ", "data": ""}]}]})";
  struct TCase
  {
    const char* FileName; // as a JSON text
    bool Remote;          // the remote settings with an empty remote assembly folder
    const char* Error;
  };
  const TCase Cases[] = {
      {"NoFolder.PcbDoc", false,
       "Cannot build for the board \"NoFolder.PcbDoc\": its file name has no folder"},
      {"", false, "Cannot build for the board \"\": its file name has no folder"},
      {"C:\\\\Designs\\\\Remote.PcbDoc", true,
       "Cannot build for the board \"C:\\Designs\\Remote.PcbDoc\": the remote assembly folder "
       "(\"RemoteAssemblyPath\") is empty"},
  };
  // Remembers what lies in the machine's root folder before any run. The comparison at the end of
  // the test finds a file written there under any name.
  const std::set<std::string> RootBefore = FolderEntries("/");
  for (const TCase& C : Cases)
    for (const char* Command : {"CreateSolidWorksAssembly", "CreateBoardOutlinePart"})
    {
      SCOPED_TRACE(std::string(C.FileName) + " " + Command);
      // Each run gets exactly the settings of its case: the file is written anew for the remote
      // one and removed for the others. What an earlier run stored cannot influence the next.
      if (C.Remote)
        std::ofstream(Registry) << RemoteSettings;
      else
        std::remove(Registry.c_str());
      const TRun R =
          Run(WithRegistry("--auto '" + BoardNamed(C.FileName) + "' " + std::string(Command)));
      EXPECT_EQ(R.ExitCode, 1) << R.Output;
      EXPECT_NE(R.Output.find(C.Error), std::string::npos) << R.Output;
      // The reason appears in the line of the failed command, and the line after it says that
      // nothing was saved. Together with the missing "[cad] saved" this covers both what the user
      // is told and what happened.
      EXPECT_TRUE(
          InOrder(R.Output, {std::string("[command] ") + Command +
                                 " failed (an error stopped the command, 0x8000FFFF): " + C.Error,
                             "[command] nothing saved after the failed command"}))
          << R.Output;
      EXPECT_EQ(R.Output.find("[cad] saved"), std::string::npos) << R.Output;
    }
  // A network name lies in a folder of its own for its server and share beside the drive
  // folders; a share that is not there is not made, so nothing is written and the command fails.
  // (The board named "C:\Designs\Remote.PcbDoc" above had its folder made by the host program.)
  DeleteTree(Folder + "/c");
  std::remove(Registry.c_str());
  // In a raw string the backslashes stand as written, so this is the JSON form of
  // \\server\share\U.PcbDoc.
  const std::string Unc = BoardNamed(R"(\\\\server\\share\\U.PcbDoc)");
  for (const char* Command : {"CreateSolidWorksAssembly", "CreateBoardOutlinePart"})
  {
    SCOPED_TRACE(std::string("network share not there ") + Command);
    const TRun R = Run(WithRegistry("--auto '" + Unc + "' " + std::string(Command)));
    EXPECT_EQ(R.ExitCode, 1) << R.Output;
    EXPECT_TRUE(
        InOrder(R.Output, {"[cad] not saved \\\\server\\share\\", ": Generic Save Error: no folder",
                           "[messages] Error | Sw Save As Error : Generic Save Error: no folder | "
                           "\\\\server\\share\\"}))
        << R.Output;
    EXPECT_EQ(R.Output.find("[cad] saved"), std::string::npos) << R.Output;
    // The folder for network names must not be created as a side effect. If it were, a mistyped
    // server name would look like a successful save.
    EXPECT_FALSE(DirectoryExists(Folder + "/data/vantori")) << R.Output;
    EXPECT_FALSE(DirectoryExists(Folder + "/c")) << R.Output;
  }
  // Now the share exists, so the same board that failed above can be built. This shows that the
  // refusal depended on the missing folder and not on the form of the name.
  ASSERT_TRUE(ForceDirectories(Folder + "/data/vantori/network/server/share"));
  const TRun R = Run(WithRegistry("--auto '" + Unc + "' CreateBoardOutlinePart"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_NE(R.Output.find("[cad] saved \\\\server\\share\\UOutLine.sldasm"), std::string::npos)
      << R.Output;
  EXPECT_TRUE(FileExists(Folder + "/data/vantori/network/server/share/UOutLine.sldasm"));
  EXPECT_EQ(FolderEntries("/"), RootBefore);
}

// Each case makes the assembly's path impossible to replace in a different way and then builds
// again. The reason has to appear in three places: the "[cad]" line, the error that fails the
// command and the row of the Messages panel.
TEST_F(VedidiHostTest, ACadDocumentThatCannotBeSavedFailsTheCommandWithItsReason)
{
  // A read-only assembly (or a loop of links, or a folder in its place) was rightly not replaced,
  // but the command said "done" and exited 0: the model asked for was lost without a word.
  const std::string Board = "--auto '" + CopyOfExampleBoard(Folder) + "' ";
  const std::string Assembly = Folder + "/c/Designs/Rectangular.sldasm";
  struct TCase
  {
    const char* Name;
    // A function, because the change can be made only after the first build has created the folder
    // and the file. It is called between the two runs, and it captures the paths by reference.
    std::function<void()> Spoil;
    const char* Reason;
  };
  const TCase Cases[] = {
      {"read-only", [&] { ASSERT_EQ(::chmod(Assembly.c_str(), 0444), 0); }, "read-only"},
      {"a folder", [&] { ASSERT_EQ(::mkdir(Assembly.c_str(), 0755), 0); }, "not a file"},
      {"a loop of links",
       [&]
       {
         // The two links point at each other: the assembly's name leads to "loop-b" and that leads
         // back to "Rectangular.sldasm". Their targets have no folder, so they are resolved in the
         // folder the links lie in.
         ASSERT_EQ(::symlink("loop-b", Assembly.c_str()), 0);
         ASSERT_EQ(::symlink("Rectangular.sldasm", (Folder + "/c/Designs/loop-b").c_str()), 0);
       },
       "a loop of links"},
  };
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    DeleteTree(Folder + "/c");
    const TRun First = Run(WithRegistry(Board + "CreateSolidWorksAssembly"));
    ASSERT_EQ(First.ExitCode, 0) << First.Output;
    // The read-only case needs the file from the first build. In the other two the name has to be
    // free, as neither a folder nor a link can be made where a file exists.
    if (!std::string(C.Name).starts_with("read"))
      ASSERT_EQ(std::remove(Assembly.c_str()), 0);
    C.Spoil();
    const TRun R = Run(WithRegistry(Board + "CreateSolidWorksAssembly"));
    EXPECT_EQ(R.ExitCode, 1) << R.Output;
    EXPECT_NE(
        R.Output.find("[cad] not saved C:\\Designs\\Rectangular.sldasm: Generic Save Error: " +
                      std::string(C.Reason)),
        std::string::npos)
        << R.Output;
    EXPECT_NE(R.Output.find("cannot save the CAD document C:\\Designs\\Rectangular.sldasm (" +
                            std::string(C.Reason) + ")"),
              std::string::npos)
        << R.Output;
    // The Messages row says it too.
    EXPECT_NE(R.Output.find("[messages] Error | Sw Save As Error : Generic Save Error: " +
                            std::string(C.Reason) + " | C:\\Designs\\Rectangular.sldasm"),
              std::string::npos)
        << R.Output;
    ::chmod(Assembly.c_str(), 0644);
  }
}

TEST_F(VedidiHostTest, AStretchedComponentInTheAssemblyIsRefusedByItsPath)
{
  // A component scaled by 1000 in the assembly once gave R1 a height of 20503 mil through a
  // wrapped coordinate; the assembly is refused now, naming where.
  const std::string Board = CopyOfExampleBoard(Folder);
  const std::string Assembly = Folder + "/c/Designs/Rectangular.sldasm";
  const TRun Built = Run(WithRegistry("--auto '" + Board + "' CreateSolidWorksAssembly"));
  ASSERT_EQ(Built.ExitCode, 0) << Built.Output;
  // The assembly is stored as JSON, so the test can spoil one component directly, in a way the CAD
  // interface might not accept.
  nlohmann::json Doc;
  {
    std::ifstream In(Assembly);
    Doc = nlohmann::json::parse(In);
  }
  bool Spoiled = false;
  for (auto& Feature : Doc["features"])
    if (Feature.value("name", "") == "R1-1")
    {
      auto& T = Feature["component"]["transform"];
      // The first nine numbers of the transform are the rotation. Multiplying all of them by 1000
      // keeps the directions but makes the axes 1000 long instead of 1, which is no longer a pure
      // rotation. The position behind them is left alone.
      for (int I = 0; I < 9; ++I)
        T[I] = T[I].get<double>() * 1000;
      Spoiled = true;
    }
  ASSERT_TRUE(Spoiled);
  std::ofstream(Assembly) << Doc.dump(2);

  const TRun R = Run(WithRegistry("--auto '" + Board + "' UpdateHeightsFromSW"));
  // The message gives the path of the faulty entry. Its index among the features depends on the
  // build, so the text is checked in two pieces around it.
  EXPECT_TRUE(InOrder(R.Output, {"[cad] not opened C:\\Designs\\Rectangular.sldasm: $.features[",
                                 "].component.transform: the rotation must be orthonormal"}))
      << R.Output;
  std::ifstream After(Board);
  const std::string Saved((std::istreambuf_iterator<char>(After)), {});
  EXPECT_EQ(Saved.find("20503"), std::string::npos) << Saved;
}

TEST_F(VedidiHostTest, ABoardOutlineOfNoAreaBuildsNoBoardPart)
{
  // An outline out and back along one line once closed and became a board part of no material.
  std::ifstream In(SourceRoot() + "/examples/rectangular-board.json");
  std::string Text((std::istreambuf_iterator<char>(In)), {});
  const std::string Rectangle = R"({"kind": "line", "x": 5000, "y": 4000},
      {"kind": "line", "x": 1000, "y": 4000})";
  // The text to be replaced includes the line break and the indentation of the example file. This
  // check reports a change of that layout before the position is used.
  ASSERT_NE(Text.find(Rectangle), std::string::npos) << Text;
  // The two corners at y 4000 give way to a single point at y 1000, so the outline comes back
  // along the edge it went out on and encloses nothing.
  Text.replace(Text.find(Rectangle), Rectangle.size(), R"({"kind": "line", "x": 3000, "y": 1000})");
  const std::string Board = WriteFile("flat.json", Text);
  const TRun R = Run(WithRegistry("--auto '" + Board + "' CreateBoardOutlinePart"));
  // The shape is rejected with a message, and the check after it makes sure that no document was
  // saved for it.
  EXPECT_NE(R.Output.find("Failed to get closed board shape"), std::string::npos) << R.Output;
  EXPECT_EQ(R.Output.find("[cad] saved"), std::string::npos) << R.Output;
}

TEST_F(VedidiHostTest, ATruncatedAssemblySaysWhereItBreaks)
{
  const std::string Board = "--auto '" + CopyOfExampleBoard(Folder) + "' ";
  ASSERT_EQ(Run(WithRegistry(Board + "CreateSolidWorksAssembly")).ExitCode, 0);
  const std::string Assembly = Folder + "/c/Designs/Rectangular.sldasm";
  std::string Text;
  {
    std::ifstream In(Assembly);
    Text.assign(std::istreambuf_iterator<char>(In), {});
  }
  // Keeps the first half of the file, as an interrupted copy would. The JSON then ends in the
  // middle, so the reader fails on the syntax and can give no path inside the document: the
  // message shows "$" for the whole of it.
  std::ofstream(Assembly) << Text.substr(0, Text.size() / 2);
  const TRun R = Run(WithRegistry(Board + "UpdateHeightsFromSW"));
  EXPECT_NE(
      R.Output.find("[cad] not opened C:\\Designs\\Rectangular.sldasm: $: not a JSON document"),
      std::string::npos)
      << R.Output;
  // The Messages row of the failed open carries the reader's account, line and column included.
  EXPECT_TRUE(
      InOrder(R.Output, {"[messages] Error | Sw Open Error: Generic Error: "
                         "C:\\Designs\\Rectangular.sldasm: $: not a JSON document (",
                         "parse error at line ", "); Filename C:\\Designs\\Rectangular.sldasm"}))
      << R.Output;
}

/// The board part file of the rectangular example's build with its outline sketch's right edge
/// moved from 4000 to 4500 mil, as a user would edit it in the CAD program.
void WidenBuiltOutline(const std::string& aPartFile)
{
  // Positions in the part count from the board's origin, so the edge at 5000 on the board is at
  // 4000 here. Four line ends lie on it: both ends of the edge itself and one end of each
  // neighbouring line. A failure here leaves only this helper, not the test that called it.
  ASSERT_EQ(CadEdits::MoveOutlineEdge(aPartFile, 4000, 4500), 4)
      << "the ends of the lines at the right edge";
}

TEST_F(VedidiHostTest, ImportFromSolidWorksReadsTheEditedModelIntoTheBoard)
{
  const std::string Board = CopyOfExampleBoard(Folder);
  ASSERT_EQ(Run(WithRegistry("--auto '" + Board + "' CreateSolidWorksAssembly")).ExitCode, 0);
  WidenBuiltOutline(Folder + "/c/Designs/RectangularOutLineTop Layer_CoreSubPart.sldprt");

  // The assembly is opened with --cad, so the import finds a CAD document to read. The board is
  // named as well, since it is the one to be changed.
  const TRun R = Run(WithRegistry("--auto --cad 'C:\\Designs\\Rectangular.sldasm' '" + Board +
                                  "' ImportFromSolidWorks"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"[cad] opened C:\\Designs\\Rectangular.sldasm",
                                 "Orientation read from Board Outline : Default",
                                 "Updating Board Outline", "Update Time",
                                 "No placement differences between Assembly and PCB", "Update Time",
                                 "[command] ImportFromSolidWorks done", "[board] saved " + Board}))
      << R.Output;
  EXPECT_EQ(R.Output.find("not available in this build"), std::string::npos) << R.Output;
  // The saved board holds the wider outline (mil, origin at 1000, 1000).
  std::string Saved;
  ASSERT_TRUE(ReadFileBytes(Board, Saved));
  const auto Json = nlohmann::json::parse(Saved);
  // The largest x of the outline is its right edge. The edge was moved to 4500 in the part, and
  // the board's origin adds 1000, which gives the 5500 expected below. The small tolerance allows
  // for the way through metres.
  double Right = 0;
  for (const auto& Segment : Json["outline"]["segments"])
    Right = std::max(Right, Segment["x"].get<double>());
  EXPECT_NEAR(Right, 5500, 1e-3) << Json["outline"].dump();
}

// First builds the board part, then sends the outline of a second PCB into it. The result is
// looked up in the saved part, where a feature named "TopTracks" must exist and be a boss.
TEST_F(VedidiHostTest, SendOutlineToAssyAddsTheOutliningPcbsBossToTheBoardPart)
{
  const std::string Board = CopyOfExampleBoard(Folder);
  ASSERT_EQ(Run(WithRegistry("--auto '" + Board + "' CreateBoardOutlinePart")).ExitCode, 0);
  const std::string Outlining = Folder + "/outlining.json";
  ASSERT_EQ(
      std::system(
          ("cp '" + SourceRoot() + "/examples/outlining-pcb.json' '" + Outlining + "'").c_str()),
      0);

  // The boss takes the copper's thickness, which is there with a copper option on.
  WriteFile("registry.json",
            R"({"format": "vantori-registry", "version": 1, "keys": [{"key": )"
            R"("HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks", )"
            R"("values": [{"name": "DoTracks", "type": "REG_DWORD", "data": 1}]}]})");
  // The settings were written after the first build, so that run worked with the defaults and the
  // new feature cannot stem from it.
  const TRun R = Run(WithRegistry("--auto '" + Outlining + "' SendOutlineToAssy"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(InOrder(R.Output, {"Time adding outline", "[command] SendOutlineToAssy done",
                                 "[cad] saved C:\\Designs\\RectangularOutLineTop "
                                 "Layer_CoreSubPart.sldprt"}))
      << R.Output;
  TSimSwServer Cad;
  SetDriveRoot("C", Folder + "/c");
  const auto Part = SavedBoardPart(Cad);
  std::shared_ptr<IFeature> Boss;
  // Stops at the first feature with this name. A part that could not be loaded gives a null start,
  // so the loop is skipped, C: is released and the failure is reported after that.
  for (auto F = Part ? Part->FirstFeature() : nullptr; F && !Boss; F = F->GetNextFeature())
    if (F->Name() == "TopTracks")
      Boss = F;
  SetDriveRoot("C", "");
  ASSERT_TRUE(Part);
  ASSERT_TRUE(Boss) << R.Output;
  EXPECT_EQ(Boss->GetTypeName(), "Boss");
}

TEST_F(VedidiHostTest, UpdateOutlinePartWidensTheBoardPartAsTheScriptTicks)
{
  const std::string Board = CopyOfExampleBoard(Folder);
  ASSERT_EQ(Run(WithRegistry("--auto '" + Board + "' CreateBoardOutlinePart")).ExitCode, 0);
  // The copy's right edge moves from 5000 to 5500 mil.
  std::string Text;
  ASSERT_TRUE(ReadFileBytes(Board, Text));
  auto Json = nlohmann::json::parse(Text);
  for (auto& Segment : Json["outline"]["segments"])
    if (Segment["x"].get<double>() == 5000)
      Segment["x"] = 5500;
  ASSERT_TRUE(WriteFileAtomically(Board, Json.dump(2)));

  const std::string PartName = "C:\\Designs\\RectangularOutLineTop Layer_CoreSubPart.sldprt";
  // The box is printed unticked first, so the outline is updated only because the script ticks it
  // and not because of a stored default.
  const std::string Script = WriteFile("update.txt", "Show\nTick Board Outline\nClick OK\n");
  const TRun R = Run(WithRegistry("--script '" + Script + "' '" + Board + "' UpdateOutlinePart"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  EXPECT_TRUE(
      InOrder(R.Output, {"TForm GetObjectInfo \"Update PCB Part\"",
                         "TCheckBox BoardOutline \"Board Outline\" [ ]", "-> Tick Board Outline",
                         "-> Click OK", "[cad] saved " + PartName, "Total Elapsed Time for Update",
                         "[command] UpdateOutlinePart done"}))
      << R.Output;
  EXPECT_EQ(R.Output.find("not available in this build"), std::string::npos) << R.Output;

  TSimSwServer Cad;
  SetDriveRoot("C", Folder + "/c");
  const auto Part = SavedBoardPart(Cad);
  // The limits start the wrong way round, in metres. Real points lie well inside them and replace
  // both, while a part without the feature leaves a difference of -2, which fails the check below.
  double Low = 1, High = -1;
  if (Part)
    if (const auto Outline = SwProbe::FeatureByTag(Part, "SwBoardOutlineExtrudeAttribute"))
      for (const auto& S : SwProbe::SegmentsInModel(std::dynamic_pointer_cast<ISketch>(
               Outline->GetFirstSubFeature()->GetSpecificFeature2())))
        for (const auto& P : {S.Start, S.End})
        {
          Low = std::min(Low, P[0]);
          High = std::max(High, P[0]);
        }
  SetDriveRoot("C", "");
  ASSERT_TRUE(Part);
  // The outline runs from the origin at 1000 to the new edge at 5500, so it is 4500 mil wide. One
  // mil is 2.54e-5 m, which makes 0.1143 m.
  EXPECT_NEAR(High - Low, 4500 * 2.54e-5, 1e-9);
}

TEST_F(VedidiHostTest, NewPcbFromSolidWorksMakesTheBoardBesideTheModel)
{
  // Without a CAD document nothing is imported.
  const TRun None = Run(WithRegistry("--auto NewPcbFromSolidWorks"));
  // A command that has nothing to work on must not look successful. It fails with status 1, gives
  // the reason again in its closing line and saves no board.
  EXPECT_EQ(None.ExitCode, 1) << None.Output;
  EXPECT_TRUE(InOrder(None.Output,
                      {"No SolidWorks Document available", "[command] NewPcbFromSolidWorks failed",
                       "): No SolidWorks Document available"}))
      << None.Output;
  EXPECT_EQ(None.Output.find("[board] saved"), std::string::npos) << None.Output;

  const std::string Board = CopyOfExampleBoard(Folder);
  ASSERT_EQ(Run(WithRegistry("--auto '" + Board + "' CreateSolidWorksAssembly")).ExitCode, 0);
  const TRun R =
      Run(WithRegistry("--auto --cad 'C:\\Designs\\Rectangular.sldasm' NewPcbFromSolidWorks"));
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  // The new board takes the assembly's folder and name. It is saved under the name on drive C:,
  // and the file is then read from the test's folder.
  EXPECT_TRUE(InOrder(R.Output, {"[command] NewPcbFromSolidWorks done",
                                 "[board] saved C:\\Designs\\Rectangular.PcbDoc"}))
      << R.Output;
  EXPECT_EQ(R.Output.find("NewSwPcb.PcbDoc ("), std::string::npos) << "the stand-in is not saved";
  EXPECT_EQ(R.Output.find("[board] not saved"), std::string::npos) << R.Output;

  std::string Saved;
  ASSERT_TRUE(ReadFileBytes(Folder + "/c/Designs/Rectangular.PcbDoc", Saved));
  const auto Json = nlohmann::json::parse(Saved);
  // The origin is compared with fixed numbers, as no board was given to the second run: it cannot
  // have been carried over from the copy, whose origin is at 1000, 1000.
  EXPECT_EQ(Json["origin"]["x"], 10000);
  EXPECT_EQ(Json["origin"]["y"], 10000);
  EXPECT_EQ(Json["outline"]["segments"].size(), 4u) << Json["outline"].dump();
  std::set<std::string> Designators, Pads;
  for (const auto& Object : Json["objects"])
  {
    // Collects names in sets, so the order of the objects in the file does not matter. Pads
    // without a name are left out.
    if (Object["kind"] == "component")
      Designators.insert(Object["designator"]["text"].get<std::string>());
    if (Object["kind"] == "pad" && Object.contains("name"))
      Pads.insert(Object["name"].get<std::string>());
  }
  EXPECT_EQ(Designators, (std::set<std::string>{"C1", "R1", "U1"}));
  // Counts the pads whose names begin with "MH". Since the set holds each name once, four entries
  // mean four differently named pads, one for each of the board's four holes.
  EXPECT_EQ(std::count_if(Pads.begin(), Pads.end(),
                          [](const std::string& P) { return P.rfind("MH", 0) == 0; }),
            4);
}

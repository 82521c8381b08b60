// Command line of the substitute host program.
#include "HostOptions.h"

#include "core/ProductConstants.h"
#include "entry/CommandList.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace
{

// Turns the command line of the host program into a THostOptions and supplies the texts for its
// help. Parsing runs in two passes: a loop over the arguments stores the options at once and sets
// the remaining words aside in order, then those words are split into boards, command and
// parameters. Arguments that don't fit are reported by throwing std::invalid_argument with a
// message meant for the user, so the caller has to catch it. The functions share no state, and no
// file is opened here: paths are only stored as text. The usage text is written by hand, so a
// change to the options has to be made there as well as in the parser.
bool EndsWithJson(const std::string& S)
{
  // Without this check a shorter name would make S.size() - 5 wrap around to a huge position, and
  // substr would throw std::out_of_range.
  if (S.size() < 5)
    return false;
  std::string Tail = S.substr(S.size() - 5);
  // Lower-cases only the copied tail, so "Board.JSON" counts as a board too. The cast to unsigned
  // char is needed because tolower is undefined for negative char values, which bytes of non-ASCII
  // names can be.
  for (char& C : Tail)
    C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Tail == ".json";
}

} // namespace

// Builds the text from adjacent literals, which the compiler joins, and the two panel view names,
// which are spliced in from their constants so that the help follows a change of either name.
std::string HostUsageText()
{
  // The std::string conversions around the view names give each + a string operand; two literals
  // or character pointers can't be added.
  return "Usage: vedidi-host [--library FILE] [--registry FILE] [--script FILE | --auto] "
         "[--cad FILE ...] [--export-cad DOC=OUT ...] [--vault SERVER=FOLDER ...] [BOARD.json ...] "
         "COMMAND [PARAMS]\n"
         "       vedidi-host [--library FILE] [--registry FILE] [--script FILE | --auto] "
         "[--cad FILE ...] [--export-cad DOC=OUT ...] [--vault SERVER=FOLDER ...] [BOARD.json ...] "
         "--panel VIEW\n"
         "\n"
         "Stands in for the Vedidi Designer host: loads the extension library, opens the boards "
         "given (the\n"
         "last one in front), launches COMMAND of the extension with the parameter text PARAMS "
         "(name=value pairs joined\n"
         "by \"|\"), prints the status bar, progress, message boxes and Messages-panel rows, and "
         "saves\n"
         "each board the command changed back to its file, and each CAD document it changed.\n"
         "\n"
         "  --library FILE   the extension library to load (default: the one built with this "
         "program)\n"
         "  --registry FILE  file that stands for the user's registry (default: the user's own)\n"
         "  --script FILE    what the user does, one a line ('#' starts a comment):\n"
         "                   box answers Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll,\n"
         "                   YesToAll, Close (boxes beyond the script take their default);\n"
         "                   Pick <path> answers the next folder, open or save dialog (a C: path\n"
         "                   lies in the drive folder), Cancel or no such line cancels it;\n"
         "                   Colour <text> answers the next colour dialog;\n"
         "                   Input <text> types the text into the next input box and presses "
         "OK (Cancel\n"
         "                   cancels it; OK or no such line keeps the text it starts with);\n"
         "                   on a form or panel: Click <control>, Tick/Untick <control>[ > "
         "<item>],\n"
         "                   Choose [<list> > ]<item>, Set <control> = <text>,\n"
         "                   Select <control> > <item>, DoubleClick <control>[ > <row>[ > "
         "<col>]],\n"
         "                   Header <tree> > <column>, Popup <control> > <node> = <menu item>,\n"
         "                   Key <name> (F5, Enter, Esc, Up, Down, Space, Ctrl+C ...),\n"
         "                   Edit <tree or grid> > <row> > <column> = <text>, Reveal <control>,\n"
         "                   Show (prints the form); a modal form is closed once the script has "
         "ended;\n"
         "                   During <action> plays at the next message pump of the action before;\n"
         "                   Activate <board file> brings that open board to front;\n"
         "                   the user's work in the CAD program, played before the command\n"
         "                   (the lines before any a form takes) or when a form next asks\n"
         "                   (printed [cad] <action>): Cad Select feature <name>,\n"
         "                   Cad Select sketch <feature>, Cad Select face <feature> > <n>,\n"
         "                   Cad Select edge <feature> > <face n> > <edge n> (counted from 0),\n"
         "                   Cad Select component <name> (each adds to the selection),\n"
         "                   Cad Select segment <feature> > <n> (of the feature's sketch),\n"
         "                   Cad Edit sketch <feature> (opens it), Cad Clear,\n"
         "                   Cad Activate <document title>\n"
         "                   (a script error ends the run: FILE:LINE: message, exit status 1;\n"
         "                   lines the run did not use are named at its end, exit status 1)\n"
         "  --panel VIEW     in place of COMMAND: shows that panel beside the board in front,\n"
         "                   plays the script's lines on it, hides it and saves as after a "
         "command;\n"
         "                   the views: " +
         std::string(cPcbPanelViewName) +
         " (the PCB panel, beside a board) and\n"
         "                   " +
         std::string(cPcbLibPanelViewName) +
         " (the PCB library panel, beside a library)\n"
         "  --auto           answer every message box with its default button\n"
         "  --cad FILE       before the command, start the CAD program as a user's running one "
         "and open\n"
         "                   the part or assembly FILE in it (repeatable: opened in order, the "
         "last one\n"
         "                   active); FILE as the CAD program gets it, a C: path maps through "
         "the drive\n"
         "                   folder; a missing or broken document stops before the command\n"
         "  --export-cad DOC=OUT\n"
         "                   after the command and the saves, open the CAD document DOC (a C:\\ "
         "path goes\n"
         "                   through the drive folder) and save it as OUT: .step/.stp writes STEP, "
         ".gltf/.glb\n"
         "                   glTF; prints [cad] exported OUT: solids, volume, box (repeatable)\n"
         "  --vault SERVER=FOLDER\n"
         "                   offer the extension a vault client whose logins to SERVER open the "
         "vault in\n"
         "                   FOLDER (made with vantori-vault; repeatable); without it there is no "
         "vault client\n"
         "  --help           show this text\n"
         "  --version        show the program's version\n"
         "\n"
         "Without --script or --auto each box is answered from standard input, with the words of "
         "a script\n"
         "(or y, n); an answer the box does not offer is refused and asked again; an empty line or "
         "the end\n"
         "of input takes the default. A form or panel prints its view and reads actions (an empty "
         "line closes it);\n"
         "a file dialog reads a path (an empty line cancels it).\n"
         "Exit status: 0 done, 1 the command failed, a script error or script lines left unused,\n"
         "2 bad arguments, unknown command or panel, 3 library not loaded.\n";
}

// Lays the commands out in two columns, in the order of cDoRovezavCommandList. It goes over the
// list twice, because the width of the name column must be known before the first row is written.
std::string HostCommandListText()
{
  size_t Width = 0;
  for (const TDoRovezavCommandInfo& Command : cDoRovezavCommandList)
    Width = std::max(Width, Command.Name.size());
  std::string Text =
      "\nCommands of the extension (COMMAND, any letter case), in the order it registers "
      "them:\n";
  for (const TDoRovezavCommandInfo& Command : cDoRovezavCommandList)
  {
    // Pads to the longest name plus two spaces: with a longest name of 10, a name of 4 gets 10 - 4
    // + 2 = 8 spaces. The unsigned subtraction can't wrap, since Width is the maximum over the
    // same list.
    Text += "  " + std::string(Command.Name) + std::string(Width - Command.Name.size() + 2, ' ');
    Text += std::string(Command.Purpose) + "\n";
  }
  return Text;
}

// Reads from argv[0] on, so the caller must pass the arguments without the program's name;
// otherwise that name would be taken as the first positional word. Of a repeated single-value
// option the last one wins, while --cad, --export-cad and --vault collect their values in the
// order given.
THostOptions ParseHostOptions(int argc, const char* const* argv)
{
  THostOptions Options;
  std::vector<std::string> Positional;
  for (int i = 0; i < argc; ++i)
  {
    const std::string Arg = argv[i];
    // Captures i by reference and moves it on, so the loop doesn't see the value again as an
    // argument of its own. The next word is taken whatever it looks like, even when it starts with
    // a dash.
    auto Value = [&](const char* Name)
    {
      if (i + 1 >= argc)
        throw std::invalid_argument(std::string(Name) + " needs a file name");
      return std::string(argv[++i]);
    };
    if (Arg == "--help" || Arg == "-h")
      Options.ShowHelp = true;
    else if (Arg == "--version")
      Options.ShowVersion = true;
    else if (Arg == "--auto")
      Options.Auto = true;
    else if (Arg == "--script")
      Options.ScriptFile = Value("--script");
    else if (Arg == "--registry")
      Options.RegistryFile = Value("--registry");
    else if (Arg == "--library")
      Options.LibraryFile = Value("--library");
    else if (Arg == "--cad")
      Options.CadFiles.push_back(Value("--cad"));
    else if (Arg == "--panel")
    {
      // Checked here and not through Value, whose message would ask for a file name.
      if (i + 1 >= argc)
        throw std::invalid_argument("--panel needs a view name");
      Options.Panel = argv[++i];
    }
    else if (Arg == "--export-cad")
    {
      const std::string Pair = Value("--export-cad");
      const size_t Eq = Pair.find('=');
      // Both sides must be non-empty. The split is at the first "=", so "a=b=c" gives DOC "a" and
      // OUT "b=c": OUT may hold further equals signs, DOC can't.
      if (Eq == std::string::npos || Eq == 0 || Eq + 1 == Pair.size())
        throw std::invalid_argument("--export-cad needs DOC=OUT");
      Options.CadExports.emplace_back(Pair.substr(0, Eq), Pair.substr(Eq + 1));
    }
    else if (Arg == "--vault")
    {
      const std::string Pair = Value("--vault");
      const size_t Eq = Pair.find('=');
      // Same split as for --export-cad: the server name ends at the first "=", and the folder may
      // contain more of them.
      if (Eq == std::string::npos || Eq == 0 || Eq + 1 == Pair.size())
        throw std::invalid_argument("--vault needs SERVER=FOLDER");
      Options.Vaults.emplace_back(Pair.substr(0, Eq), Pair.substr(Eq + 1));
    }
    else if (Arg.size() > 1 && Arg[0] == '-' && Positional.empty())
      throw std::invalid_argument("unknown option " + Arg);
    else
      Positional.push_back(Arg);
  }
  // Returns before the checks below, so --help or --version works without a command. Errors thrown
  // inside the loop still come first, and positional words are dropped.
  if (Options.ShowHelp || Options.ShowVersion)
    return Options;
  if (Options.Auto && !Options.ScriptFile.empty())
    throw std::invalid_argument("--script and --auto exclude each other");
  size_t Next = 0;
  // Only the leading run of .json words is taken as boards: "a.json b.json Cmd c.json" gives two
  // boards, the command "Cmd" and the parameters "c.json".
  while (Next < Positional.size() && EndsWithJson(Positional[Next]))
    Options.BoardFiles.push_back(Positional[Next++]);
  if (!Options.Panel.empty())
  {
    // A panel stands in place of the command, so a word left after the boards is an error; Command
    // and Parameters stay as they were constructed.
    if (Next < Positional.size())
      throw std::invalid_argument("--panel takes no command: " + Positional[Next]);
    return Options;
  }
  if (Next >= Positional.size())
    throw std::invalid_argument("no command given");
  Options.Command = Positional[Next++];
  // The parameters are one argument, so a text with spaces has to be quoted in the shell; a second
  // word ends in the error below.
  if (Next < Positional.size())
    Options.Parameters = Positional[Next++];
  if (Next < Positional.size())
    throw std::invalid_argument("unexpected argument " + Positional[Next]);
  return Options;
}

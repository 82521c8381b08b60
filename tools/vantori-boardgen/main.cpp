// vantori-boardgen: writes the seeded awkward board of a seed and its settings file, so that a
// script (scripts/roundtrip-seeds) or a user can build and read back boards nobody drew by hand;
// makes the seed's change in such a board or in its model, and compares what a command left.
#include "platform/host/sim/SimAwkwardBoard.h"
#include "platform/host/sim/SimBoardChanges.h"
#include "platform/rtl/FileIO.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace
{

// Usage prints this to stderr. The file and folder arguments are taken by position, so a change of
// order here needs the same change in the handler that indexes aArgs.
constexpr const char* cUsage =
    "usage: vantori-boardgen SEED SIZE BOARD.json SETTINGS.json\n"
    "         writes the seed's board and settings; prints each kind made and its count\n"
    "       vantori-boardgen --rigid-flex SEED SIZE BOARD.json SETTINGS.json\n"
    "         the same board made rigid-flex: a rigid and a flex sub-stack, and board regions\n"
    "         naming them\n"
    "       vantori-boardgen --pcb-change SEED BOARD.json SETTINGS.json SCRIPT.txt\n"
    "         changes the board file as the seed draws among the features the settings\n"
    "         build; writes the script answering the\n"
    "         update's boxes and prints the change (kind, what, command, reach)\n"
    "       vantori-boardgen --model-change SEED BOARD.json DRIVE_C EXPECTED.json SCRIPT.txt\n"
    "         changes the model built from BOARD.json (its CAD documents below DRIVE_C) as the\n"
    "         seed draws; writes the board the read back must leave and its script, and prints\n"
    "         the change (kind, what, command, each row that names it)\n"
    "       vantori-boardgen --compare-update BUILT_C UPDATED_C FRESH_C assemblies|parts\n"
    "         the first way the updated model falls short of a fresh build's (exit 1), if any\n"
    "       vantori-boardgen --compare-board EXPECTED.json ACTUAL.json\n"
    "         the first object the read back left other than expected (exit 1), if any\n"
    "       vantori-boardgen --compare-new-pcb BOARD.json NEW.json cut-outs|no-cut-outs\n"
    "         the first fact of the board a new PCB from its model lacks (exit 1), if any\n"
    "       vantori-boardgen --compare-rebuild BUILT_C AGAIN_C\n"
    "         the first way the model built again from a new PCB differs from the first\n"
    "         build's (exit 1), if any\n"
    "       vantori-boardgen --change-values BOARD.json\n"
    "         changes the \"Value\" parameter of each schematic part of the board file;\n"
    "         prints the count changed\n"
    "       vantori-boardgen --compare-properties BOARD.json SETTINGS.json DRIVE_C\n"
    "         the first part of the model whose schematic parameters are not those of the\n"
    "         first component it is placed for (exit 1), if any\n";

// Exit code 2 is kept for a command line that fits no mode, which lets a script tell it from exit
// 1, a difference found or a failure.
int Usage()
{
  std::cerr << cUsage;
  return 2;
}

/// A whole number of the command line; false when the text is none or out of range.
bool WholeNumber(const std::string& aText, unsigned long long aMax, unsigned long long& aValue)
{
  // std::stoull alone would skip leading blanks, take a sign and stop at the first letter, so
  // anything but digits is refused first. Ten digits at most, up to 9999999999, always fit the
  // 64-bit result, so the conversion cannot throw for overflow.
  if (aText.empty() || aText.find_first_not_of("0123456789") != std::string::npos ||
      aText.size() > 10)
    return false;
  // aValue is set even when the range check then fails: "4294967296" against 0xFFFFFFFF stores the
  // number and returns false. Callers must not use it after a false.
  aValue = std::stoull(aText);
  return aValue <= aMax;
}

// Says on stderr which file failed, so callers just return 1. Stdout stays free for the results a
// script reads.
bool ReadText(const std::string& aFile, std::string& aText)
{
  if (ReadFileBytes(aFile, aText))
    return true;
  std::cerr << "vantori-boardgen: cannot read " << aFile << "\n";
  return false;
}

// Counterpart of ReadText: the message is printed here and the caller turns false into exit 1.
bool WriteText(const std::string& aFile, const std::string& aText)
{
  if (WriteFileAtomically(aFile, aText))
    return true;
  std::cerr << "vantori-boardgen: cannot write " << aFile << "\n";
  return false;
}

// Serves both the plain call and --rigid-flex; the flag picks the generator, while arguments,
// output files and printed counts are the same.
int Generate(const std::vector<std::string>& aArgs, bool aRigidFlex)
{
  unsigned long long Seed = 0, Size = 0;
  // The limits make the casts below lossless: a seed up to 0xFFFFFFFF fits uint32_t and a size
  // from 1 to 100000 fits int. The count is tested first, so aArgs[0] and aArgs[1] exist when they
  // are read.
  if (aArgs.size() != 4 || !WholeNumber(aArgs[0], 0xFFFFFFFFull, Seed) ||
      !WholeNumber(aArgs[1], 100000, Size) || Size == 0)
    return Usage();
  const TAwkwardBoard Board =
      aRigidFlex ? GenerateRigidFlexBoard(static_cast<uint32_t>(Seed), static_cast<int>(Size))
                 : GenerateAwkwardBoard(static_cast<uint32_t>(Seed), static_cast<int>(Size));
  // The board is written before the settings, and a failed board write skips the settings. If the
  // second write fails, the new board is already in place.
  if (!WriteText(aArgs[2], Board.Board) || !WriteText(aArgs[3], Board.Settings))
    return 1;
  for (const auto& [Kind, Count] : Board.Kinds)
    std::cout << Kind << ": " << Count << "\n";
  return 0;
}

// BOARD.json is both input and output here, so a second run draws its change on the board the
// first run left, not on the original.
int PcbChange(const std::vector<std::string>& aArgs)
{
  unsigned long long Seed = 0;
  std::string Board, Settings;
  if (aArgs.size() != 4 || !WholeNumber(aArgs[0], 0xFFFFFFFFull, Seed))
    return Usage();
  if (!ReadText(aArgs[1], Board) || !ReadText(aArgs[2], Settings))
    return 1;
  // Both texts are in memory by now, so the board file can be overwritten afterwards without
  // losing input.
  const TPcbChange Change = ChangeAwkwardPcb(static_cast<uint32_t>(Seed), Board, Settings);
  if (!WriteText(aArgs[1], Change.Board) || !WriteText(aArgs[3], Change.Script))
    return 1;
  // One "name: value" pair per line. The reach is printed as "assemblies" or "parts", the same
  // words --compare-update takes as its last argument, so a script can pass it on.
  std::cout << "kind: " << Change.Kind << "\nwhat: " << Change.What
            << "\ncommand: " << Change.Command
            << "\nreach: " << (Change.Assemblies ? "assemblies" : "parts")
            << "\nassembly open: " << (Change.WithAssembly ? "yes" : "no") << "\n";
  return 0;
}

// Unlike PcbChange this leaves BOARD.json as it was: the expected board goes to a file of its own,
// to be held against the read back with --compare-board.
int ModelChange(const std::vector<std::string>& aArgs)
{
  unsigned long long Seed = 0;
  std::string Board;
  if (aArgs.size() != 5 || !WholeNumber(aArgs[0], 0xFFFFFFFFull, Seed))
    return Usage();
  if (!ReadText(aArgs[1], Board))
    return 1;
  // The drive folder is passed as a path, not as documents read beforehand, because the change is
  // made in the files below it. It is done before the two output files are written.
  const TModelChange Change = ChangeAwkwardModel(static_cast<uint32_t>(Seed), Board, aArgs[2]);
  if (!WriteText(aArgs[3], Change.Expected) || !WriteText(aArgs[4], Change.Script))
    return 1;
  std::cout << "kind: " << Change.Kind << "\nwhat: " << Change.What
            << "\ncommand: " << Change.Command << "\n";
  for (const auto& Row : Change.Rows)
    std::cout << "row: " << Row << "\n";
  return 0;
}

// The last word is matched exactly, case included, and any other is a usage error. The three
// folders go in the order built, updated, fresh; swapping them changes what is compared with what.
int CompareUpdate(const std::vector<std::string>& aArgs)
{
  if (aArgs.size() != 4 || (aArgs[3] != "assemblies" && aArgs[3] != "parts"))
    return Usage();
  const std::string Difference =
      FirstUpdateDifference(ReadCadDocuments(aArgs[0]), ReadCadDocuments(aArgs[1]),
                            ReadCadDocuments(aArgs[2]), aArgs[3] == "assemblies");
  // An empty difference means the models agree: nothing is printed and the exit code is 0. The
  // compare modes below follow the same rule.
  std::cout << Difference << (Difference.empty() ? "" : "\n");
  return Difference.empty() ? 0 : 1;
}

// Exit 1 can also mean a file that could not be read; that message goes to stderr, while a
// difference goes to stdout.
int CompareBoard(const std::vector<std::string>& aArgs)
{
  std::string Expected, Actual;
  if (aArgs.size() != 2)
    return Usage();
  if (!ReadText(aArgs[0], Expected) || !ReadText(aArgs[1], Actual))
    return 1;
  const std::string Difference = FirstReadBackDifference(Expected, Actual);
  std::cout << Difference << (Difference.empty() ? "" : "\n");
  return Difference.empty() ? 0 : 1;
}

// The caller has to say whether cut-outs are to be expected, as a word rather than a switch, so
// leaving it out is a usage error and not a silent default.
int CompareNewPcb(const std::vector<std::string>& aArgs)
{
  std::string Board, NewPcb;
  if (aArgs.size() != 3 || (aArgs[2] != "cut-outs" && aArgs[2] != "no-cut-outs"))
    return Usage();
  if (!ReadText(aArgs[0], Board) || !ReadText(aArgs[1], NewPcb))
    return 1;
  const std::string Difference = FirstNewPcbDifference(Board, NewPcb, aArgs[2] == "cut-outs");
  std::cout << Difference << (Difference.empty() ? "" : "\n");
  return Difference.empty() ? 0 : 1;
}

int CompareRebuild(const std::vector<std::string>& aArgs)
{
  if (aArgs.size() != 2)
    return Usage();
  const std::string Difference =
      FirstRebuildDifference(ReadCadDocuments(aArgs[0]), ReadCadDocuments(aArgs[1]));
  std::cout << Difference << (Difference.empty() ? "" : "\n");
  return Difference.empty() ? 0 : 1;
}

// Rewrites the board file in place, also when the count of changed values is 0.
int ChangeValues(const std::vector<std::string>& aArgs)
{
  std::string Board;
  if (aArgs.size() != 1)
    return Usage();
  if (!ReadText(aArgs[0], Board))
    return 1;
  // Filled by ChangeSchematicValues through its reference parameter; the changed text is its
  // return value.
  int Changed = 0;
  const std::string ChangedBoard = ChangeSchematicValues(Board, Changed);
  if (!WriteText(aArgs[0], ChangedBoard))
    return 1;
  std::cout << "values changed: " << Changed << "\n";
  return 0;
}

int CompareProperties(const std::vector<std::string>& aArgs)
{
  std::string Board, Settings;
  if (aArgs.size() != 3)
    return Usage();
  if (!ReadText(aArgs[0], Board) || !ReadText(aArgs[1], Settings))
    return 1;
  // The model's documents are read last, after both text files have been read without error.
  const std::string Difference =
      FirstPartPropertiesDifference(Board, Settings, ReadCadDocuments(aArgs[2]));
  std::cout << Difference << (Difference.empty() ? "" : "\n");
  return Difference.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
  // Drops the program name, so Args[0] is the mode word or, in the plain form, the seed.
  const std::vector<std::string> Args(argv + 1, argv + argc);
  if (Args.empty())
    return Usage();
  const std::vector<std::string> Rest(Args.begin() + 1, Args.end());
  // Handlers return their own codes for expected failures; whatever the board and model code
  // throws, for example on text it cannot parse, ends in the catch below as exit 1.
  try
  {
    if (Args[0] == "--pcb-change")
      return PcbChange(Rest);
    if (Args[0] == "--model-change")
      return ModelChange(Rest);
    if (Args[0] == "--compare-update")
      return CompareUpdate(Rest);
    if (Args[0] == "--compare-board")
      return CompareBoard(Rest);
    if (Args[0] == "--compare-new-pcb")
      return CompareNewPcb(Rest);
    if (Args[0] == "--compare-rebuild")
      return CompareRebuild(Rest);
    if (Args[0] == "--change-values")
      return ChangeValues(Rest);
    if (Args[0] == "--compare-properties")
      return CompareProperties(Rest);
    if (Args[0] == "--rigid-flex")
      return Generate(Rest, true);
    // The plain form has no mode word, so the whole of Args is passed on. A mistyped option such
    // as "--rigidflex" lands here too, fails WholeNumber as a seed and gives the usage.
    return Generate(Args, false);
  }
  catch (const std::exception& e)
  {
    std::cerr << "vantori-boardgen: " << e.what() << "\n";
    return 1;
  }
}

// Command line of the substitute host program.
#pragma once

#include <string>
#include <utility>
#include <vector>

/// What the user asked the host program to do.
struct THostOptions
{
  bool ShowHelp = false;
  bool ShowVersion = false;
  /// Answer every box with its default button.
  bool Auto = false;
  /// Answers for the boxes, one a line ("Yes", "No", "OK", "Cancel" ...), files picked, and what
  /// the user does on forms and panels ("Click <caption>", "Key F5" ...).
  std::string ScriptFile;
  /// Settings file standing for the user's registry.
  std::string RegistryFile;
  /// The extension library to load.
  std::string LibraryFile;
  /// CAD documents to open before the command, in order; the last one ends up active. Paths as
  /// the CAD program gets them ("C:" paths map through the drive folder).
  std::vector<std::string> CadFiles;
  /// Boards to open, in order; the last one ends up in front (optional).
  std::vector<std::string> BoardFiles;
  std::string Command;
  std::string Parameters;
  /// The panel view to show in place of a command (--panel VIEW).
  std::string Panel;
  /// --export-cad DOC=OUT, in order: after the command and the saves, DOC is opened in the running
  /// CAD instance and saved as OUT (STEP or glTF by its extension).
  std::vector<std::pair<std::string, std::string>> CadExports;
  /// --vault SERVER=FOLDER, in order: the vault client offered to the extension logs in to
  /// SERVER in the vault of the substitute kept in FOLDER. None: no vault client.
  std::vector<std::pair<std::string, std::string>> Vaults;
};

/// Reads the arguments (without the program name). Throws std::invalid_argument with a message
/// for the user on anything it cannot read.
THostOptions ParseHostOptions(int argc, const char* const* argv);

/// The usage text printed by --help.
std::string HostUsageText();
/// The extension's commands, one a line with what each does, as the command table holds them:
/// the end of the --help text.
std::string HostCommandListText();

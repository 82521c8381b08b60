// Command line of the substitute host program.
#pragma once

#include <string>
#include <utility>
#include <vector>

/// What the user asked the host program to do.
struct THostOptions
{
  bool ShowHelp = false;
  /// Answer every box with its default button.
  bool Auto = false;
  /// Answers for the boxes, one a line ("Yes", "No", "OK", "Cancel" ...), files picked, and what
  /// the user does on forms and panels ("Click <caption>", "Key F5" ...).
  std::string ScriptFile;
  /// Settings file standing for the user's registry.
  std::string RegistryFile;
  /// The extension library to load.
  std::string LibraryFile;
  /// Boards to open, in order; the last one ends up in front (optional).
  std::vector<std::string> BoardFiles;
  std::string Command;
  std::string Parameters;
  /// The panel view to show in place of a command (--panel VIEW).
  std::string Panel;
  /// --export-cad DOC=OUT, in order: after the command and the saves, DOC is opened in the running
  /// CAD instance and saved as OUT (STEP or glTF by its extension).
  std::vector<std::pair<std::string, std::string>> CadExports;
};

/// Reads the arguments (without the program name). Throws std::invalid_argument with a message
/// for the user on anything it cannot read.
THostOptions ParseHostOptions(int argc, const char* const* argv);

/// The usage text printed by --help.
std::string HostUsageText();

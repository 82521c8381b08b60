// The search-path dialog: an ordered list of folders (the part folders searched for part files)
// edited by hand, and saved to or loaded from a text file of one folder per line.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <memory>
#include <string>

/// The modal search-path dialog. The caller sets the fields, fills PathList, shows it modally and
/// reads PathList back after OK.
class TSearchPath : public TForm
{
public:
  TSearchPath();

  // ---- set by the caller
  /// The settings store; not owned.
  std::shared_ptr<TGetInfoFromRegistry> fReg;
  /// Extension of path-list files, without dot (a leading "." is removed on show).
  std::string FPathListExt;
  /// Word of the file dialogs' titles.
  std::string FPromptTitle;
  std::string FInitialDir;
  /// Proposed file name, without extension.
  std::string FFileName;
  std::string FHelpFileName;
  std::string FSearchPathHelpTopic;
  /// Read from and written back to the store; not changed by the dialog.
  std::string FLastDir;

  // ---- controls
  TListBox PathList{"PathList"};
  TEdit editFolder{"editFolder"};
  TButton BrowseButton{"BrowseButton"};
  TButton AddButton{"AddButton"};
  TButton RemoveButton{"RemoveButton"};
  TButton UpButton{"UpButton"};
  TButton DownButton{"DownButton"};
  TButton OkButton{"OkButton"};
  TButton CancelButton{"CancelButton"};
  TButton HelpButton{"HelpButton"};
  TGroupBox GroupBox1{"GroupBox1"};
  TButton SaveTo{"SaveTo"};
  TButton LoadFrom{"LoadFrom"};
  TSaveDialog SaveDialog1;
  TOpenDialog OpenDialog1;

  // ---- event handlers
  /// Empties the list.
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  /// Checks the fields, reads the place and last folder, offers missing folders for removal and
  /// selects the first entry.
  void FormShow(TObject* Sender);
  void editFolderChange(TObject* Sender);
  void AddButtonClick(TObject* Sender);
  void RemoveButtonClick(TObject* Sender);
  void PathListClick(TObject* Sender);
  /// Enables "Remove" when the list is not empty (bound to no event).
  void PathListChange(TObject* Sender);
  void UpButtonClick(TObject* Sender);
  void DownButtonClick(TObject* Sender);
  void BrowseButtonClick(TObject* Sender);
  /// Writes the place and the last folder; closes with OK.
  void OkButtonClick(TObject* Sender);
  void HelpButtonClick(TObject* Sender);
  /// Writes the entries sorted (duplicates dropped) to a file: new, over it, or after its lines.
  void SaveToClick(TObject* Sender);
  /// Replaces the entries by the lines of a file, in file order.
  void LoadFromClick(TObject* Sender);

private:
  /// The file dialog titled aVerb + FPromptTitle in FInitialDir with FFileName and the path-list
  /// filter (aDescription); true when the user picked a file.
  bool AskFile(TOpenDialog& aDialog, const std::string& aVerb, const std::string& aDescription);
};

// The search-path dialog: its controls, the list edits and the path-list file.
#include "ui/OrderedPaths.h"

#include "core/UiHelpers.h"
#include "platform/host/Application.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DialogService.h"
#include "platform/win/Files.h"

#include <algorithm>

namespace
{

// Fallback place of the form, handed to the store reads in FormShow.
constexpr int cDefaultTop = 250;
constexpr int cDefaultLeft = 300;

} // namespace

// Wires the controls to the methods below. The handlers capture this, so the form has to stay at
// one address for as long as its controls can raise events. FormCreate runs last and empties
// PathList, so a caller fills the list after construction and before showing the form.
TSearchPath::TSearchPath()
{
  Name = "SearchPath";
  Caption = "Search Path";
  PathList.OnClick = [this](TObject* Sender) { PathListClick(Sender); };
  AddControl(PathList);
  editFolder.OnChange = [this](TObject* Sender) { editFolderChange(Sender); };
  AddControl(editFolder);
  BrowseButton.Caption = "...";
  BrowseButton.OnClick = [this](TObject* Sender) { BrowseButtonClick(Sender); };
  AddButton.Caption = "Add";
  AddButton.OnClick = [this](TObject* Sender) { AddButtonClick(Sender); };
  RemoveButton.Caption = "Remove";
  RemoveButton.OnClick = [this](TObject* Sender) { RemoveButtonClick(Sender); };
  UpButton.OnClick = [this](TObject* Sender) { UpButtonClick(Sender); };
  DownButton.OnClick = [this](TObject* Sender) { DownButtonClick(Sender); };
  OkButton.Caption = "OK";
  OkButton.Default = true;
  OkButton.ModalResult = mrOk;
  OkButton.OnClick = [this](TObject* Sender) { OkButtonClick(Sender); };
  CancelButton.Caption = "Cancel";
  CancelButton.Cancel = true;
  CancelButton.ModalResult = mrCancel;
  HelpButton.Caption = "Help";
  HelpButton.OnClick = [this](TObject* Sender) { HelpButtonClick(Sender); };
  for (TButton* button : {&BrowseButton, &AddButton, &RemoveButton, &UpButton, &DownButton,
                          &OkButton, &CancelButton, &HelpButton})
    AddControl(*button);
  GroupBox1.Caption = "ASCII File";
  AddControl(GroupBox1);
  SaveTo.Caption = "Save to";
  SaveTo.OnClick = [this](TObject* Sender) { SaveToClick(Sender); };
  // SaveTo and LoadFrom get the group box as their parent instead of going through AddControl like
  // the other buttons.
  SaveTo.SetParent(GroupBox1);
  LoadFrom.Caption = "Load From";
  LoadFrom.OnClick = [this](TObject* Sender) { LoadFromClick(Sender); };
  LoadFrom.SetParent(GroupBox1);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  FormCreate(this);
}

void TSearchPath::FormCreate(TObject*)
{
  PathList.Items.Clear();
}

void TSearchPath::FormDestroy(TObject*) {}

// Missing fields are only reported, one message each, and the show goes on with what is there.
void TSearchPath::FormShow(TObject*)
{
  try
  {
    if (!fReg)
      MessageDlg("Registry component not assigned", mtCustom, TMsgDlgButtons{mbOK});
    if (FFileName.empty())
      MessageDlg("Default filename not assigned", mtCustom, TMsgDlgButtons{mbOK});
    if (FPathListExt.empty())
      MessageDlg("Default extension not assigned", mtCustom, TMsgDlgButtons{mbOK});
    // AskFile puts the dot in front again, so "pth" and ".pth" both end as ".pth"; a dot left here
    // would give "..pth".
    if (!FPathListExt.empty() && FPathListExt[0] == '.')
      FPathListExt.erase(0, 1);
    if (fReg)
    {
      Top = fReg->GetIntegerFromRegistryExt("SearchPathFormTop", cDefaultTop);
      Left = fReg->GetIntegerFromRegistryExt("SearchPathFormLeft", cDefaultLeft);
      FLastDir = fReg->GetStringFromRegistry("SearchPathLastDir");
    }
    PathList.MultiSelect = false;
    AddButton.Enabled = false;
    RemoveButton.Enabled = false;
    // The header has no increment because deleting entry i moves the next one into its place. With
    // a, b, c and b deleted at i = 1, c is now at 1 and is checked next. Empty entries are kept
    // without a question.
    for (int i = 0; i < PathList.Items.Count();)
    {
      const std::string folder = PathList.Items[i];
      if (!folder.empty() && !DirectoryExists(folder) &&
          MessageDlg(folder + " does not exist, Delete?", mtWarning, mbYesNo) == mrYes)
        PathList.Items.Delete(i);
      else
        ++i;
    }
    if (PathList.Items.Count() > 0)
      PathList.SetItemIndex(0);
  }
  catch (const EDialogScriptError&)
  {
    // Passed on to the caller, unlike the failures that the next handler takes.
    throw;
  }
  catch (const std::exception&)
  {
    // A failure while showing leaves the dialog as far as it came.
  }
}

// Only new, non-empty text switches the buttons over to adding; empty or listed text leaves both
// as they are. AddButtonClick therefore tests the text again.
void TSearchPath::editFolderChange(TObject*)
{
  const std::string text = editFolder.Text();
  if (!text.empty() && PathList.IndexOf(text) < 0)
  {
    AddButton.Enabled = true;
    RemoveButton.Enabled = false;
  }
}

void TSearchPath::AddButtonClick(TObject*)
{
  const std::string folder = editFolder.Text();
  if (folder.empty())
  {
    AddButton.Enabled = false;
    RemoveButton.Enabled = false;
    return;
  }
  // The order of the tests decides what the user sees: a listed folder is dropped without a
  // question, an existing one is taken at once, and only a new folder missing on disk is asked
  // about.
  if (PathList.IndexOf(folder) < 0 &&
      (DirectoryExists(folder) ||
       MessageDlg(folder + " does not exist, continue?", mtInformation, mbYesNo) == mrYes))
  {
    // A lone empty entry is a placeholder and is overwritten, so the list does not start with a
    // blank line.
    if (PathList.Items.Count() == 1 && PathList.Items[0].empty())
      PathList.Items.Put(0, folder);
    else
      PathList.Items.Add(folder);
    PathList.SetItemIndex(PathList.Items.Count() - 1);
  }
  AddButton.Enabled = false;
}

// Removes the entry whose text stands in editFolder, which need not be the selected one;
// PathListClick keeps the two together by copying the selection into the box.
void TSearchPath::RemoveButtonClick(TObject*)
{
  const int index = PathList.IndexOf(editFolder.Text());
  if (index >= 0)
  {
    // Read before the deletion, which may change the selection.
    const int selected = PathList.ItemIndex();
    PathList.Items.Delete(index);
    editFolder.SetText("");
    // The entry before the old selection is taken: with 4 entries and index 3 selected, 3 remain
    // and index 2 is their last. At index 0 the following entry has moved up and is selected
    // instead. With no selection the box stays empty.
    if (selected > 0)
    {
      PathList.SetItemIndex(selected - 1);
      editFolder.SetText(PathList.Items[selected - 1]);
    }
    else if (selected == 0 && PathList.Items.Count() > 0)
    {
      PathList.SetItemIndex(0);
      editFolder.SetText(PathList.Items[0]);
    }
  }
  if (PathList.Items.Count() == 0)
  {
    AddButton.Enabled = false;
    RemoveButton.Enabled = false;
  }
}

void TSearchPath::PathListClick(TObject*)
{
  if (PathList.Items.Count() == 0)
    return;
  RemoveButton.Enabled = true;
  if (PathList.ItemIndex() >= 0)
    editFolder.SetText(PathList.Items[PathList.ItemIndex()]);
}

void TSearchPath::PathListChange(TObject*)
{
  if (PathList.Items.Count() > 0)
    RemoveButton.Enabled = true;
}

void TSearchPath::UpButtonClick(TObject*)
{
  const int index = PathList.ItemIndex();
  // Covers both the first entry and no selection (-1).
  if (index <= 0)
    return;
  PathList.Items.Move(index, index - 1);
  // The selection follows the moved entry, so repeated clicks carry the same folder further.
  PathList.SetItemIndex(index - 1);
}

void TSearchPath::DownButtonClick(TObject*)
{
  const int index = PathList.ItemIndex();
  // An empty list is covered too, since its index is below 0.
  if (index < 0 || index >= PathList.Items.Count() - 1)
    return;
  PathList.Items.Move(index, index + 1);
  PathList.SetItemIndex(index + 1);
}

void TSearchPath::BrowseButtonClick(TObject*)
{
  // Only the edit box is filled; the list changes when the user clicks Add.
  editFolder.SetText(BrowseForFolder("Browse to Folder", ""));
}

void TSearchPath::OkButtonClick(TObject*)
{
  if (fReg)
  {
    // The place is stored on OK only, so Cancel leaves the stored one as it was.
    fReg->SetIntegerInRegistry("SearchPathFormTop", Top);
    fReg->SetIntegerInRegistry("SearchPathFormLeft", Left);
    fReg->SetStringInRegistry("SearchPathLastDir", FLastDir);
  }
  ModalResult = mrOk;
}

void TSearchPath::HelpButtonClick(TObject*)
{
  Application().HelpFile = FHelpFileName;
  if (FileExists(Application().HelpFile))
    Application().HelpKeyword(FSearchPathHelpTopic);
  else
    MessageDlg(FHelpFileName + " does not exist", mtInformation, TMsgDlgButtons{mbOK});
}

bool TSearchPath::AskFile(TOpenDialog& aDialog, const std::string& aVerb,
                          const std::string& aDescription)
{
  // Relies on FormShow having removed the dot from FPathListExt. With "paths" and "pth" the
  // proposed name is "paths.pth".
  SetUpOpenDialog(aDialog, aVerb + FPromptTitle, "." + FPathListExt, aDescription);
  aDialog.InitialDir = FInitialDir;
  aDialog.FileName = FFileName + "." + FPathListExt;
  return aDialog.Execute();
}

void TSearchPath::SaveToClick(TObject*)
{
  if (!AskFile(SaveDialog1, "Save ", "Path List"))
    return;
  // A sorted copy is written, so the order in PathList stays as the user arranged it, while the
  // file does not record that order.
  TStringList sorted;
  sorted.SetSorted(true);
  sorted.SetDuplicates(dupIgnore);
  for (const std::string& entry : PathList.Items)
    sorted.Add(entry);
  const std::string fileName = SaveDialog1.FileName;
  if (!FileExists(fileName))
  {
    sorted.SaveToFile(fileName);
    return;
  }
  const int answer = MessageBox("Yes to OverWrite, No to Append, Cancel to do nothing",
                                "Path List File Exists", MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDYES)
    sorted.SaveToFile(fileName);
  else if (answer == IDNO)
  {
    // The old lines keep their order and the entries follow them. A folder in both is then in the
    // file twice; LoadFromClick takes only the first.
    TStringList file;
    file.LoadFromFile(fileName);
    file.AddStrings(sorted);
    file.SaveToFile(fileName);
  }
}

void TSearchPath::LoadFromClick(TObject*)
{
  if (!AskFile(OpenDialog1, "Load ", "PathList"))
    return;
  TStringList file;
  file.LoadFromFile(OpenDialog1.FileName);
  // Add's rules for every line: trimmed; a blank line, one listed already (ignoring case) or one
  // holding a control character is not loaded, and the numbers of those lines are told.
  TStringList folders;
  std::string skipped;
  for (int i = 0; i < file.Count(); ++i)
  {
    // Trimming would take a leading or trailing control character away: the line is judged whole.
    const std::string line = file[i];
    // The parameter is unsigned so that bytes above 0x7F, as in accented letters, do not turn
    // negative and count as control characters. A tab does count.
    const bool control = std::any_of(line.begin(), line.end(),
                                     [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    const std::string folder = Trim(line);
    // Compared with the lines accepted so far, not with PathList, whose entries are about to be
    // replaced.
    const bool listed = std::any_of(folders.begin(), folders.end(),
                                    [&](const std::string& f) { return SameText(f, folder); });
    // Numbers count from 1 as in a text editor: the lines "C:\A", "", "c:\a" load one folder and
    // report "2, 3".
    if (folder.empty() || control || listed)
      skipped += (skipped.empty() ? "" : ", ") + IntToStr(i + 1);
    else
      folders.Add(folder);
  }
  // PathList is replaced only after the whole file has been read and judged.
  PathList.Items.Assign(folders);
  if (!skipped.empty())
    MessageDlg("Lines not loaded : " + skipped, mtInformation, TMsgDlgButtons{mbOK});
}

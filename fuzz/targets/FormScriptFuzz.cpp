// Form scripts: the lines of an input (after its first byte, which picks the form) are the user's
// actions on one of the system's forms, shown modally over a board of the substitute host as the
// commands show them: the height editor, the footprint cross-reference editor, the preferences
// and the vault login. A line a form cannot take is refused with the script error; no other
// exception may escape and nothing may crash.
#include "core/GetRegInfoExt.h"
#include "fuzz/FuzzTarget.h"
#include "platform/host/sim/SimHost.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/Files.h"
#include "swbuilder/VaultViewer.h"
#include "ui/HeightEditorForVedidiAddins.h"
#include "ui/VeVaPreferences.h"
#include "ui/VedidiPartXrefWithConfigs.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace
{

/// The board every form is shown over: the rectangular example.
const std::string& BoardFile()
{
  static const std::string file = []
  {
    const std::string copy = FuzzScratchFolder() + "/board.json";
    std::filesystem::copy_file(VANTORI_EXAMPLES_DIR "/rectangular-board.json", copy);
    return copy;
  }();
  return file;
}

/// The settings store the forms read and write (the program's registry of the run).
std::shared_ptr<TGetInfoFromRegistry> Settings()
{
  auto settings = std::make_shared<TGetInfoFromRegistry>();
  settings->SetKey("Vedidi\\Ra14\\SolidWorks");
  return settings;
}

void ShowForm(uint8_t aChoice)
{
  switch (aChoice % 4)
  {
  case 0:
  {
    auto editor = std::make_unique<THeightEditor>(nullptr);
    editor->FReg = Settings();
    editor->FDesignDirectory = FuzzScratchFolder();
    editor->ShowModal();
    return;
  }
  case 1:
  {
    auto editor = std::make_unique<TXrefWithConfigs>();
    editor->FReg = Settings();
    editor->FPartExt = ".sldprt";
    editor->FAssyExt = ".sldasm";
    editor->FFootprintHolder.Add("SOIC8");
    editor->FFootprintHolder.Add("0805");
    editor->FPartXrefLibFilename = FuzzScratchFolder() + "/parts.xrf";
    editor->ShowModal();
    return;
  }
  case 2:
  {
    auto dialog = std::make_unique<TfrmVEVAPreferences>();
    dialog->FPartExt = ".sldprt";
    dialog->FAssyExt = ".sldasm";
    dialog->FPartXrefExt = ".xrf";
    dialog->fReg = Settings();
    dialog->fServerName = "Ze2014RuzevuvAr14";
    dialog->ShowModal();
    return;
  }
  default:
  {
    TPasswordDlg login;
    login.ShowModal();
    return;
  }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  if (aSize == 0)
    return 0;
  // A script saves where its names say (the height editor's Save As): the run keeps every such
  // file in its scratch folder. Bare names land in its working folder there; drives, network
  // shares and the settings in its data and settings folders there.
  static const bool inScratchFolder = []
  {
    const std::string scratch = FuzzScratchFolder();
    for (const char* folder : {"/work", "/data", "/config"})
      std::filesystem::create_directory(scratch + folder);
    ::setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    std::filesystem::current_path(scratch + "/work");
    return true;
  }();
  (void)inScratchFolder;
  TSimHost sim;
  Application().Reset();
  SetClient(sim.Client());
  if (!sim.OpenBoardFile(BoardFile()).empty())
    std::abort();
  TDialogSimScope dialogs;
  // Every line is an action of the user; a line that is none is no script.
  TStringList script;
  std::istringstream lines(FuzzText(aData + 1, aSize - 1));
  for (std::string line; std::getline(lines, line);)
  {
    // A name of this computer ("/...") or one that climbs out of the working folder ("..") would
    // be written outside the scratch folder; the file names' own reading is the path_text
    // target's.
    if (line.find('/') != std::string::npos || line.find("..") != std::string::npos)
      continue;
    script.Add(line);
  }
  try
  {
    dialogs->QueueScript(script);
    ShowForm(aData[0]);
  }
  catch (const EDialogScriptError&)
  {
    // the script error, which the host program prints with its line
  }
  SetClient(nullptr);
  Application().Reset();
  return 0;
}

// The command table of a server module.
#include "platform/host/CommandLauncher.h"

#include "platform/host/StatusBar.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/FolderListing.h"
#include "platform/rtl/SysUtils.h"

TCommandLauncher::TCommandLauncher(const std::string& AName) : FName(AName) {}

bool TCommandLauncher::RegisterCommand(const std::string& ACommandId, TCommandProc ACommandProc,
                                       TGetStateProc AGetStateProc)
{
  auto [it, inserted] = FIndex.emplace(UpperCase(ACommandId), FCommands.size());
  if (!inserted)
    return false;
  FCommands.push_back({ACommandId, std::move(ACommandProc), std::move(AGetStateProc)});
  return true;
}

const TCommandLauncher::TCommandEntry* TCommandLauncher::Find(const std::string& aCommandName) const
{
  auto it = FIndex.find(UpperCase(aCommandName));
  return it == FIndex.end() ? nullptr : &FCommands[it->second];
}

bool TCommandLauncher::HasCommand(const std::string& aCommandName) const
{
  return Find(aCommandName) != nullptr;
}

std::vector<std::string> TCommandLauncher::GetSortedCommandNames() const
{
  std::vector<std::string> names;
  for (const auto& [key, index] : FIndex)
    names.push_back(FCommands[index].Name);
  return names;
}

THostResult TCommandLauncher::LaunchCommand(const std::string& aCommandName,
                                            const std::string& aParameters,
                                            const std::shared_ptr<IServerDocumentView>& aContext)
{
  const TCommandEntry* entry = Find(aCommandName);
  FLastError.clear();
  if (!entry)
    return hrNotFound;
  // The folders the command's files were written into are flushed once, when it ends, and each
  // folder it makes files in is listed once for the case matching of their names.
  TFolderSyncScope FolderSync;
  TFolderListingScope FolderListing;
  try
  {
    if (entry->Proc)
      entry->Proc(aContext, aParameters);
    // The host refreshes the status bar after every command: the current view's own texts, or
    // the command's texts in fields 1 to 3 wiped when no view is in front.
    auto client = GetClient();
    auto view = client ? client->GetCurrentView() : nullptr;
    if (view)
    {
      view->UpdateStatusBar();
    }
    else
    {
      for (int i = 1; i <= 3; ++i)
        StatusBar_SetText(i, "");
    }
  }
  catch (const std::exception& e)
  {
    FLastError = e.what();
    return hrException;
  }
  catch (...)
  {
    FLastError = "an unknown error";
    return hrException;
  }
  return hrSuccess;
}

bool TCommandLauncher::GetCommandState(const std::string& aCommandName,
                                       const std::string& aParameters,
                                       const std::shared_ptr<IServerDocumentView>& aContext,
                                       bool& Enabled, bool& Checked, bool& Visible,
                                       std::string& Caption, std::string& ImageFile)
{
  const TCommandEntry* entry = Find(aCommandName);
  if (!entry)
    return false;
  Enabled = true;
  Checked = false;
  Visible = true;
  Caption.clear();
  ImageFile.clear();
  if (entry->StateProc)
    entry->StateProc(aContext, aParameters, Enabled, Checked, Visible, Caption, ImageFile);
  return true;
}

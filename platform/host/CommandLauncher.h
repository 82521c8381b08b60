// The host library's command table of a server module: named commands with their procedures.
#pragma once

#include "platform/host/Client.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// A command's procedure: the host's current view (may be empty) and the process parameter text.
using TCommandProc = std::function<void(const std::shared_ptr<IServerDocumentView>& AContext,
                                        const std::string& AParameters)>;
/// A command's state procedure; fills the menu state of the command.
using TGetStateProc = std::function<void(
    const std::shared_ptr<IServerDocumentView>& AContext, const std::string& AParameters,
    bool& Enabled, bool& Checked, bool& Visible, std::string& Caption, std::string& ImageFile)>;

/// Sorted, case-insensitive command list. A second registration of a name is ignored.
/// Launching runs the procedure; afterwards the host's current view updates the status bar, or,
/// without a current view, status-bar fields 1 to 3 are cleared. An exception leaving the
/// procedure becomes a failure code, and its text is kept as LastErrorText. The folders that the
/// command's atomic writes went into are flushed once each, when the command ends.
class TCommandLauncher : public ICommandLauncher
{
public:
  explicit TCommandLauncher(const std::string& AName);

  /// Adds a command; an empty state procedure means always enabled and visible, not checked.
  /// False when the name was registered already (the first registration stays).
  bool RegisterCommand(const std::string& ACommandId, TCommandProc ACommandProc,
                       TGetStateProc AGetStateProc = nullptr);

  THostResult LaunchCommand(const std::string& aCommandName, const std::string& aParameters,
                            const std::shared_ptr<IServerDocumentView>& aContext) override;
  bool GetCommandState(const std::string& aCommandName, const std::string& aParameters,
                       const std::shared_ptr<IServerDocumentView>& aContext, bool& Enabled,
                       bool& Checked, bool& Visible, std::string& Caption,
                       std::string& ImageFile) override;

  const std::string& GetName() const { return FName; }
  /// Commands in the order of registration.
  int GetCommandCount() const { return static_cast<int>(FCommands.size()); }
  const std::string& GetCommandName(int aIndex) const { return FCommands.at(aIndex).Name; }
  /// Names in the launcher's sorted (case-insensitive) order.
  std::vector<std::string> GetSortedCommandNames() const;
  bool HasCommand(const std::string& aCommandName) const;
  /// The text of the exception that ended the last launched command; empty when it ended well.
  const std::string& LastErrorText() const { return FLastError; }

private:
  struct TCommandEntry
  {
    std::string Name;
    TCommandProc Proc;
    TGetStateProc StateProc;
  };
  const TCommandEntry* Find(const std::string& aCommandName) const;

  std::string FName;
  std::vector<TCommandEntry> FCommands; // registration order
  std::map<std::string, size_t> FIndex; // upper-cased name -> FCommands index
  std::string FLastError;
};

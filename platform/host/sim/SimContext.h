// State shared by every object of the substitute host: the event log, the script, the current
// document.
#pragma once

#include "platform/host/sim/SimEventLog.h"
#include "platform/host/sim/SimScript.h"

#include <functional>
#include <memory>
#include <string>

class TSimGUIManager;
class TSimPcbSystemOptions;
class TSimServerDocument;

struct TSimContext
{
  THostEventLog Log;
  THostScript Script;
  /// The document in front (the client's current view is its first view).
  std::weak_ptr<TSimServerDocument> CurrentDocument;
  std::weak_ptr<TSimGUIManager> Gui;
  /// The PCB editor's options (its repour mode decides what board message 10 does).
  std::weak_ptr<TSimPcbSystemOptions> PcbOptions;
  /// Called when a document changes its file name, so that projects listing it follow.
  std::function<void(const std::string& aOldName, const std::string& aNewName)> OnRename;
};
using TSimContextPtr = std::shared_ptr<TSimContext>;

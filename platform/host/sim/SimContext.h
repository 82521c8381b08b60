// State shared by every object of the substitute host: the event log, the script, the current
// document.
#pragma once

#include "platform/host/sim/SimEventLog.h"
#include "platform/host/sim/SimScript.h"

#include <functional>
#include <memory>
#include <string>

class TSimGUIManager;
class TSimServerDocument;

struct TSimContext
{
  THostEventLog Log;
  THostScript Script;
  /// The document in front (the client's current view is its first view).
  std::weak_ptr<TSimServerDocument> CurrentDocument;
  std::weak_ptr<TSimGUIManager> Gui;
  /// Called when a document changes its file name, so that projects listing it follow.
  std::function<void(const std::string& aOldName, const std::string& aNewName)> OnRename;
};
using TSimContextPtr = std::shared_ptr<TSimContext>;

// The library's application object: host window handle, help file, owned forms, help topics.
#pragma once

#include "platform/host/HostTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TServerPanelForm;

/// One per library (global). Tests reset it with Reset().
class TApplicationObject
{
public:
  /// Window handle of the host's main window, owner of the library's windows.
  THostWindowHandle Handle = 0;
  /// The help file used by HelpKeyword.
  std::string HelpFile;

  /// Full name of the host program (the process the library is loaded into); by default the
  /// running executable, overridable for tests and the substitute host.
  std::string GetExeName() const;
  void SetExeName(const std::string& aExeName) { FExeName = aExeName; }

  /// Opens aKeyword in HelpFile through the cached client's help viewer; false without a help
  /// file, client or viewer.
  bool HelpKeyword(const std::string& aKeyword);

  /// Forms owned by the application object, freed by FreeOwnedForms (library unload).
  void AddOwnedForm(std::shared_ptr<TServerPanelForm> aForm);
  const std::vector<std::shared_ptr<TServerPanelForm>>& GetOwnedForms() const { return FForms; }
  void FreeOwnedForms();

  /// Idle processing of the library's window classes, run when the host is idle (set by the window
  /// layer; empty: nothing to do).
  std::function<void()> OnIdle;
  void DoIdle()
  {
    if (OnIdle)
      OnIdle();
  }

  /// Lets the window messages that wait run (on the real system the Stop button and the Esc key of
  /// a request's window): keys posted to controls, and a user's action the dialog service has
  /// pending for the form running the innermost loop ("During" in a script). OnProcessMessages
  /// stands for further messages (a test scripts it, for example to press Stop on the k-th call);
  /// ProcessMessagesCount counts the calls.
  std::function<void()> OnProcessMessages;
  int ProcessMessagesCount = 0;
  void ProcessMessages();

  /// Back to the state of a freshly loaded library.
  void Reset();

private:
  std::string FExeName;
  std::vector<std::shared_ptr<TServerPanelForm>> FForms;
};

/// The library's application object.
TApplicationObject& Application();

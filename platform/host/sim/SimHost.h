// Chief header of the substitute host: the whole host state, with builders, the event log,
// scripted answers and the fault-injection hook.
#pragma once

#include "platform/host/Host.h"
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimClient.h"
#include "platform/host/sim/SimContext.h"
#include "platform/host/sim/SimDocuments.h"
#include "platform/host/sim/SimEventLog.h"
#include "platform/host/sim/SimGui.h"
#include "platform/host/sim/SimPcb.h"
#include "platform/host/sim/SimSch.h"
#include "platform/host/sim/SimScript.h"
#include "platform/host/sim/SimWorkspace.h"

#include <memory>
#include <string>
#include <vector>

/// The substitute host. Build its state with the add... builders, hand Client() to the system
/// (PluginFactory or SetClient), then read Log() and the plain state objects.
class TSimHost
{
public:
  TSimHost();
  /// Unloads the extension modules and drops registered handlers and panel views, which may hold
  /// the client (breaking the cycle client -> module -> client).
  ~TSimHost();
  TSimHost(const TSimHost&) = delete;
  TSimHost& operator=(const TSimHost&) = delete;

  std::shared_ptr<IClient> Client() const { return FClient; }
  TSimClient& SimClient() const { return *FClient; }
  THostEventLog& Log() const { return FCtx->Log; }
  THostScript& Script() const { return FCtx->Script; }
  TSimGUIManager& Gui() const { return *FClient->Gui; }
  /// The workspace; nullptr after RemoveWorkspace.
  TSimWorkspace* Workspace() const { return FClient->Workspace.get(); }
  /// The Messages panel; nullptr without workspace or panel.
  TSimMessagesManager* Messages() const;
  std::shared_ptr<TSimPcbServer> PcbServer() const { return FPcb; }

  // ---- Builders ----
  std::shared_ptr<TSimServerRecord> addServerRecord(const std::string& aName,
                                                    const std::string& aDate = "",
                                                    const std::string& aVersion = "");
  /// A loaded document of aKind in the module for its kind, with one view; Open as given.
  std::shared_ptr<TSimServerDocument> addDocument(const std::string& aKind,
                                                  const std::string& aFileName, bool aOpen = true);
  /// A PCB document with its board, put in front.
  std::shared_ptr<TSimBoard> addBoard(const std::string& aFileName, TCoord aXOrigin = 0,
                                      TCoord aYOrigin = 0, TUnit aUnit = eImperial);
  /// A project of the workspace, focused when aFocus.
  std::shared_ptr<TSimProject> addProject(const std::string& aFullPath, bool aFocus = true);
  /// Puts a document in front (its first view becomes the current view); nullptr: none in front.
  void focusDocument(const std::shared_ptr<TSimServerDocument>& aDocument);
  /// Loads an extension's module (after the built-in PCB, SCH and text modules).
  void loadModule(const std::shared_ptr<IServerModule>& aModule);
  /// The host without workspace, or without Messages panel.
  void RemoveWorkspace();
  void RemoveMessagesPanel();
  /// The host without PCB editor: GetPCBEditor gives an empty handle (the PCB documents stay).
  void RemovePcbEditor();

  // ---- Board files (the host program's entry points)
  /// Opens a JSON board file as a PCB document named by the board's file name (the file's
  /// "fileName", else aPath) and puts it in front; negative absolute coordinates are logged as
  /// "board-warning" events. Returns "" on success, else one error text naming the file and the
  /// JSON path ("boards/a.json: $.objects[3].width: expected a number"); then nothing is opened.
  /// A PCB library file ("format": "vedidi-pcblib") opens as a "PCBLIB" document instead.
  std::string OpenBoardFile(const std::string& aPath);
  /// The variants and schematic parts a board file carries, into the focused project (none: kept
  /// with the board only).
  void PutProjectDataIntoFocusedProject(const TSimBoard& aBoard);
  /// Opens the files in order (the last one ends in front); stops at the first that is refused
  /// and returns its error ("" when all opened).
  std::string OpenBoardFiles(const std::vector<std::string>& aPaths);
  /// Saves every open board whose document is modified to the file it was opened from, whole or
  /// not at all, logging "board-save" PATH, and clears the document's modified flag (a library
  /// document's library goes back to its library file). Boards
  /// without a file (new documents) are logged "board-not-saved" NAME. Returns "" when every
  /// save succeeded, else the error texts joined by newlines.
  std::string SaveChangedBoards();
  /// Iterators made on open boards and not handed back.
  int LiveIteratorCount() const;

  // ---- Driving the system ----
  /// Launches a command of the named module with the current view; logs "command" NAME PARAMS
  /// RESULT. hrNotFound when the module or its launcher is missing.
  THostResult LaunchCommand(const std::string& aModuleName, const std::string& aCommand,
                            const std::string& aParameters = "");
  /// The text of the exception that ended the last launched command (from its module's command
  /// launcher); empty when it ended well or the launcher keeps none.
  const std::string& LastCommandError() const { return FLastCommandError; }
  /// Broadcasts a document notification (type cDocumentNotificationType) for aDocument (may be
  /// nullptr).
  void SendDocumentNotification(int aCode, const std::shared_ptr<IServerDocument>& aDocument);
  /// The panel view of that name (any case) the extension added to the host; nullptr when none.
  std::shared_ptr<IServerView> PanelView(const std::string& aName) const;
  /// Shows the panel view (its form shows and the user works it); false when there is none.
  bool ShowPanel(const std::string& aName);
  /// Hides the panel view; false when there is none.
  bool HidePanel(const std::string& aName);
  /// Brings the open board of that file (the path it was opened from, or its document name) to
  /// front and broadcasts "Document Activating" for it; "" on success, else why not.
  std::string ActivateBoard(const std::string& aFile);
  /// Broadcasts any notification.
  void SendNotification(const std::string& aType, int aCode,
                        std::shared_ptr<IHostInterface> aData = nullptr);

private:
  TSimContextPtr FCtx;
  std::shared_ptr<TSimClient> FClient;
  std::shared_ptr<TSimPcbServer> FPcb;
  std::string FLastCommandError;
};

// The docked PCB panel of the SolidWorks link: its form, its view and its notification handler.
#pragma once

#include "platform/host/Client.h"
#include "ui/AdPcbPanel.h"

#include <memory>
#include <string>

class TGetInfoFromRegistry;
class TfrmAdPanelforSW;

/// Hears the host's broadcasts for the PCB panel; rebuilds the panel's tree when a notification
/// type contains "DoRovezavNotification". Detached (hears nothing) once the panel is gone.
class TAdPanelNotificationHandler : public INotificationHandler
{
public:
  explicit TAdPanelNotificationHandler(TfrmAdPanelforSW* APanel) : FPanel(APanel) {}
  void HandleNotification(const std::shared_ptr<INotification>& aNotification) override;
  void Detach() { FPanel = nullptr; }

private:
  TfrmAdPanelforSW* FPanel;
};

/// The docked PCB panel form. Creating it sets the caption "Sw2014 Vantori", gives it its own
/// settings store on the product's key and registers its notification handler with the host; a
/// failure in that step is shown as "Exception in Sw Panel form create : " + message.
class TfrmAdPanelforSW : public TAdPcbPanel
{
public:
  explicit TfrmAdPanelforSW(TApplicationObject* AOwner);
  /// Unregisters the notification handler.
  ~TfrmAdPanelforSW() override;

  /// Saves the tree state and rebuilds the tree from the board now active.
  void RebuildPanelTree();

  /// The panel's own settings store (never GlobalReg).
  std::shared_ptr<TGetInfoFromRegistry> FReg;
  std::shared_ptr<TAdPanelNotificationHandler> FNotificationHandler;
  /// How often the tree was rebuilt, and the file of the board it shows (empty: none).
  int FTreeRebuildCount = 0;
  std::string FTreeBoardFileName;

private:
  void FormCreate();
};

/// The host view of the docked PCB panel.
class TADPanelforSWView : public TADPCBPanelView
{
public:
  TADPanelforSWView(const std::string& AViewName, std::shared_ptr<TServerPanelForm> AForm)
      : TADPCBPanelView(AViewName, std::move(AForm))
  {
  }
};

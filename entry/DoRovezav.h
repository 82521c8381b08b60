// The server module of the extension: construction (commands, docked panels), notifications.
#pragma once

#include "core/ProductConstants.h"
#include "platform/host/Notification.h"
#include "platform/host/ServerModule.h"
#include "ui/AdPanelForSw.h"
#include "ui/SwPcbLibPanelForm.h"

#include <functional>
#include <memory>
#include <string>

/// Makers of the two docked panel forms. The module uses the real forms; tests hand in makers
/// that fail to show how start-up copes.
struct TDoRovezavPanelMakers
{
  std::function<std::shared_ptr<TfrmAdPanelforSW>(TApplicationObject* AOwner)> PcbPanel;
  std::function<std::shared_ptr<TPcbLibToolsPanel>(TApplicationObject* AOwner)> PcbLibPanel;
  /// Makers of the real forms.
  static TDoRovezavPanelMakers Default();
};

/// The extension's server module "Ze2014RuzevuvAr14". Creating it registers the 64 commands and
/// creates the PCB panel and the PCB library panel with their views; the forms belong to the
/// application object, the views to the module.
class TDoRovezav : public TServerModule
{
public:
  explicit TDoRovezav(std::shared_ptr<IClient> AClient,
                      const TDoRovezavPanelMakers& AMakers = TDoRovezavPanelMakers::Default());
  ~TDoRovezav() override = default;

  /// Base handling, then document notifications ("vedidi.vdx.document", any letter case) go to
  /// HandleDocumentNotification. hrSuccess, or a failure code when the handling raised.
  THostResult ReceiveNotification(const std::shared_ptr<INotification>& aNotification) override;

  std::shared_ptr<TPcbLibToolsPanel> FPcbLibPanel;
  std::shared_ptr<TPcbLibPanelView> FPcbLibPanelView;
  std::shared_ptr<TfrmAdPanelforSW> FDoRovezavPanelNew;
  std::shared_ptr<TADPanelforSWView> FDoRovezavPanelNewView;

protected:
  /// The module makes no documents: always an empty handle.
  std::shared_ptr<IServerDocument> NewDocument(const std::string& aKind,
                                               const std::string& aFileName) override;

private:
  /// Registers the command table with the command launcher, in its order.
  void RegisterCommands();
  /// Creates the PCB panel; a failure of the library's exception class is shown and start-up goes
  /// on.
  void CreatePcbPanel(const TDoRovezavPanelMakers& AMakers);
  /// Creates the PCB library panel; failures pass on.
  void CreatePcbLibPanel(const TDoRovezavPanelMakers& AMakers);
  /// Adds a panel's view to the module's views (a failed status raises) and to the host.
  void AddPanelView(const std::shared_ptr<IServerView>& AView);
  /// Fills the table of command bodies the panels and dialogs start.
  static void FillPanelCommands();
};

/// The notification the module broadcasts when a PCB document becomes active: type
/// "Vedidi.VDXDoRovezavNotification", code 0, no data.
class TGraphicViewerNotification : public TBaseNotification
{
public:
  TGraphicViewerNotification() : TBaseNotification(cDoRovezavNotificationType, 0, nullptr) {}
};

/// Text of a document-notification code; Text is left unchanged for a code without text.
void DocumentNotificationText(int Code, std::string& Text);
/// On "Document Activating" of a document of kind "PCB", broadcasts the module's notification.
void HandleDocumentNotification(int Code,
                                const std::shared_ptr<IDataForDocumentNotification>& Data);
/// Broadcasts one TGraphicViewerNotification through the cached client.
void BroadcastPcbActivated();

// The docked PCB panel of the SolidWorks link: the tree's lists gathered from the PCB or from the
// SolidWorks model, the export and update runs with a Stop button, the menu commands, and the
// rebuild when the host activates another PCB.
#pragma once

#include "platform/host/Client.h"
#include "ui/AdPcbPanel.h"

#include <memory>
#include <string>

class TfrmAdPanelforSW;
class TToSw;

/// Hears the host's broadcasts for the PCB panel and hands them to HandlePanelNotification.
/// Detached (hears nothing) once the panel is gone.
class TAdPanelNotificationHandler : public INotificationHandler
{
public:
  explicit TAdPanelNotificationHandler(TfrmAdPanelforSW* APanel) : FPanel(APanel) {}
  void HandleNotification(const std::shared_ptr<INotification>& aNotification) override;
  void Detach() { FPanel = nullptr; }

private:
  TfrmAdPanelforSW* FPanel;
};

/// The docked PCB panel form. Creating it sets the caption "Sw2014 Vantori", gives its settings
/// store the product's key and registers its notification handler with the host; a failure in
/// that step is shown as "Exception in Sw Panel form create : " + message.
class TfrmAdPanelforSW : public TAdPcbPanel
{
public:
  explicit TfrmAdPanelforSW(TApplicationObject* AOwner);
  /// Unregisters the notification handler.
  ~TfrmAdPanelforSW() override;

  /// The link object of the run in progress; empty when no run is in progress.
  std::unique_ptr<TToSw> fSw;

  /// Fills the seven lists for the current tab; false only when the SolidWorks side yields
  /// nothing (the lists are then as before).
  bool GatherTreeData();
  void GatherPcbData(TToSw& aLink);
  bool GatherSolidWorksData();
  /// GatherTreeData, then BuildTree.
  void RebuildPanel();
  /// Hand the ticked copper features to the link's stack-up before an update of the model.
  void ApplyLayerFeatureSettings(TToSw& aLink);
  void ApplyTopBottomFeatureSettings(TToSw& aLink);
  /// The host notification: while the panel is ready, a "DoRovezavNotification" saves the old
  /// board's ticks and rebuilds the tree for the board now active.
  void HandlePanelNotification(const std::string& aNotificationType);

  void FormShow(TObject* aSender) override;
  void FormKeyDown(TObject* aSender, uint16_t& aKey, TShiftState aShift) override;
  void tcViewsChange(TObject* aSender) override;
  void cbTestmodeClick(TObject* aSender) override;
  void btnExportClick(TObject* aSender) override;
  void btnUpdateClick(TObject* aSender) override;
  void btnStopClick(TObject* aSender) override;
  void btnPrefsClick(TObject* aSender) override;
  void menCheckforGapClick(TObject* aSender) override;
  void menCompareClick(TObject* aSender) override;
  void menUpdateFeatMgrClick(TObject* aSender) override;
  void menListPartsClick(TObject* aSender) override;
  void menListMissingClick(TObject* aSender) override;
  void menAddVarsClick(TObject* aSender) override;

private:
  void FormCreate();
  /// Runs a body of the command table on a new link object that allows stopping, kept in fSw
  /// with the Stop button shown while it runs.
  template <typename Body>
  void RunOnPanelLink(const Body& aBody, bool aApplyFeatures);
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

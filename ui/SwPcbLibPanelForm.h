// The docked PCB library panel: its form and its host view.
#pragma once

#include "platform/host/ServerForms.h"

#include <memory>
#include <string>

class TGetInfoFromRegistry;

/// The docked PCB library panel form, with its own settings store on the product's key.
class TPcbLibToolsPanel : public TServerPanelForm
{
public:
  explicit TPcbLibToolsPanel(TApplicationObject* AOwner);

  /// The panel's own settings store (never GlobalReg).
  std::shared_ptr<TGetInfoFromRegistry> FReg;
};

/// The host view of the docked PCB library panel.
class TPcbLibPanelView : public TServerPanelView
{
public:
  TPcbLibPanelView(const std::string& AViewName, std::shared_ptr<TServerPanelForm> AForm)
      : TServerPanelView(AViewName, std::move(AForm))
  {
  }
};

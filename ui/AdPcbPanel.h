// Bases of the docked PCB panel: its form and its host view.
#pragma once

#include "platform/host/ServerForms.h"

#include <memory>
#include <string>

/// Base form of the docked PCB panels (the tree of board features and the buttons above it).
class TAdPcbPanel : public TServerPanelForm
{
public:
  explicit TAdPcbPanel(TApplicationObject* AOwner) : TServerPanelForm(AOwner) {}
};

/// Base host view of the docked PCB panels.
class TADPCBPanelView : public TServerPanelView
{
public:
  TADPCBPanelView(const std::string& AViewName, std::shared_ptr<TServerPanelForm> AForm)
      : TServerPanelView(AViewName, std::move(AForm))
  {
  }
};

// The docked PCB library panel: creation with its own settings store.
#include "ui/SwPcbLibPanelForm.h"

#include "core/GetRegInfoExt.h"
#include "core/ProductConstants.h"

TPcbLibToolsPanel::TPcbLibToolsPanel(TApplicationObject* AOwner) : TServerPanelForm(AOwner) {
  FReg = std::make_shared<TGetInfoFromRegistry>();
  FReg->SetKey(cSettingsAppKey);
}

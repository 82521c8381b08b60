// The docked PCB library panel: creation with its own settings store.
#include "ui/SwPcbLibPanelForm.h"

#include "core/GetRegInfoExt.h"
#include "core/ProductConstants.h"

TPcbLibToolsPanel::TPcbLibToolsPanel(TApplicationObject* AOwner) : TServerPanelForm(AOwner)
{
  // The product's key, like the PCB panel's store: a store without a key would read and write its
  // values in the root of the user's hive, beside every other program's keys.
  FReg = std::make_shared<TGetInfoFromRegistry>();
  FReg->SetKey(cSettingsAppKey);
}

// The docked PCB panel of the SolidWorks link: creation, settings store and rebuilding on
// activation.
#include "ui/AdPanelForSw.h"

#include "core/GetRegInfoExt.h"
#include "core/ProductConstants.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

void TAdPanelNotificationHandler::HandleNotification(
    const std::shared_ptr<INotification>& aNotification)
{
  if (!FPanel || !aNotification)
    return;
  if (ContainsText(aNotification->GetNotificationType(), cDoRovezavNotificationTag))
    FPanel->RebuildPanelTree();
}

TfrmAdPanelforSW::TfrmAdPanelforSW(TApplicationObject* AOwner) : TAdPcbPanel(AOwner)
{
  FormCreate();
}

TfrmAdPanelforSW::~TfrmAdPanelforSW()
{
  if (!FNotificationHandler)
    return;
  FNotificationHandler->Detach();
  if (const std::shared_ptr<IClient> Client = GetClient())
    Client->UnregisterNotificationHandler(FNotificationHandler);
}

void TfrmAdPanelforSW::FormCreate()
{
  try
  {
    Caption = "Sw2014 Vantori";
    FReg = std::make_shared<TGetInfoFromRegistry>();
    FReg->SetKey(cSettingsAppKey);
    FNotificationHandler = std::make_shared<TAdPanelNotificationHandler>(this);
    if (const std::shared_ptr<IClient> Client = GetClient())
      Client->RegisterNotificationHandler(FNotificationHandler);
  }
  catch (const Exception& E)
  {
    ShowMessage("Exception in Sw Panel form create : " + E.Message());
  }
}

void TfrmAdPanelforSW::RebuildPanelTree()
{
  // The panel of this build has no tree of board features and their export options: it records
  // which board it now shows.
  const std::shared_ptr<IPCB_ServerInterface> Editor = GetPCBEditor();
  const std::shared_ptr<IPCB_Board> Board = Editor ? Editor->GetCurrentPCBBoard() : nullptr;
  FTreeBoardFileName = Board ? Board->GetState_FileName() : std::string();
  ++FTreeRebuildCount;
}

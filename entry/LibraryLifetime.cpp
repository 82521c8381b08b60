// Library load and unload: the shared settings store and the application object's help file.
#include "entry/LibraryLifetime.h"

#include "core/GetRegInfoExt.h"
#include "core/HostHelp.h"
#include "core/ProductConstants.h"
#include "geometry/BoardOutlineObjectList.h"
#include "platform/host/Application.h"
#include "platform/host/Client.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/win/RegistryStore.h"

#include <memory>

void InitialiseVantoriLibrary()
{
  // The platform keeps its globals in function statics made on first use; making them now lets
  // them outlive FinaliseVantoriLibrary, which runs when the library's statics are torn down.
  GetClient();
  GetDialogService();
  // Likewise the keys posted to controls and the registry store (without making a store yet):
  // freeing the panel forms lets go of their controls' keys and writes the library panel's column
  // widths.
  ProcessPostedKeys();
  SetRegistryStore(ExchangeRegistryStore(nullptr));
  GlobalReg = std::make_shared<TGetInfoFromRegistry>();
  GlobalReg->SetKey(cSettingsAppKey);
  Application().HelpFile = ExtractFilePath(Application().GetExeName()) + cHelpFileName;
  // A point test of the outline geometry that meets an invalid number shows the values compared.
  TBoardOutlineObjectList::OnInvalidPointTest = [](const std::string& aText)
  { ShowMessage(aText); };
}

void FinaliseVantoriLibrary()
{
  Application().FreeOwnedForms();
  GlobalReg.reset();
  TBoardOutlineObjectList::OnInvalidPointTest = nullptr;
  // The client (and a dialog service the host lent through it) belong to the host; the library
  // must not keep them past its own unload.
  SetClient(nullptr);
  ExchangeDialogService(nullptr);
}

// The server-module base class.
#include "platform/host/ServerModule.h"

#include "platform/host/Application.h"
#include "platform/host/Notification.h"
#include "platform/rtl/SysUtils.h"

TServerModule::TServerModule(std::shared_ptr<IClient> AClient, const std::string& AName)
    : FClient(std::move(AClient)), FModuleName(AName),
      FCommandLauncher(std::make_shared<TCommandLauncher>(AName))
{
  // AClient was moved from in the initialiser list, so from here on only FClient holds the handle.
  // A module built with an empty client leaves the cache as it is.
  if (FClient && !GetClient())
    SetClient(FClient);
}

TServerModule::~TServerModule()
{
  // Releasing the views lets the host drop the panels they show.
  FServerViews.clear();
  FDocuments.clear();
}

std::shared_ptr<IServerDocument> TServerModule::Documents(int aIndex)
{
  // The range comes from the virtual GetDocumentCount while the access goes to FDocuments, so an
  // override reporting a larger count has to override this method too.
  if (aIndex < 0 || aIndex >= GetDocumentCount())
    return nullptr;
  return FDocuments[aIndex];
}

std::shared_ptr<IServerView> TServerModule::GetView(int aIndex)
{
  if (aIndex < 0 || aIndex >= GetViewCount())
    return nullptr;
  return FServerViews[aIndex];
}

THostResult TServerModule::AddServerView(const std::shared_ptr<IServerView>& aView)
{
  if (!aView)
    return hrFailure;
  FServerViews.push_back(aView);
  return hrSuccess;
}

std::shared_ptr<IServerDocument> TServerModule::CreateDocument(const std::string& aKind,
                                                               const std::string& aFileName)
{
  // Goes through the virtual call, so a module that overrides CreateDocumentShowOrHide handles
  // both ways of creating a document.
  return CreateDocumentShowOrHide(aKind, aFileName, true);
}

std::shared_ptr<IServerDocument>
TServerModule::CreateDocumentShowOrHide(const std::string& aKind, const std::string& aFileName,
                                        bool)
{
  auto document = NewDocument(aKind, aFileName);
  // An empty handle from the factory is passed back but not stored, so the list holds real
  // documents only.
  if (document)
    FDocuments.push_back(document);
  return document;
}

THostResult TServerModule::ReceiveNotification(const std::shared_ptr<INotification>& aNotification)
{
  // Type (compared without regard to case) and code must both match. Nothing in this class sets
  // the flag back to false.
  if (aNotification && SameText(aNotification->GetNotificationType(), cSystemNotificationType) &&
      aNotification->GetNotificationCode() == cSystemNotification_Shutdown)
    FShuttingDown = true;
  return hrSuccess;
}

void TServerModule::ApplicationIdle()
{
  Application().DoIdle();
}

// Notifications: the host library's notification class and the host's notification types and codes.
#pragma once

#include "platform/host/Client.h"

#include <memory>
#include <string>

/// Type of the host's document notifications (compared without regard to case).
inline constexpr const char* cDocumentNotificationType = "Vedidi.VDX.Document";
/// Type of the host's system notifications.
inline constexpr const char* cSystemNotificationType = "Vedidi.VDX.System";
/// Code of the system notification sent when the host shuts down.
inline constexpr int cSystemNotification_Shutdown = 1;

/// Codes of document notifications.
enum TDocumentNotificationCode
{
  cDocumentLoading = 0,
  cDocumentOpening = 1,
  cDocumentClosing = 2,
  cDocumentActivating = 3,
  cDocumentNameChanging = 4,
  cDocumentCompiled = 6,
  cDocumentCompiling = 7,
  cDocumentBeforeClose = 8,
  cDocumentProjectChanged = 9,
  cDocumentSaved = 10,
  cDocumentModifiedChanged = 11,
  cDocumentHidden = 12,
  cDocumentProjectActivating = 15,
  cDocumentScrapCompiling = 16,
  cDocumentScrapCompiled = 17,
  cDocumentWorkspaceLoadBegin = 101,
  cDocumentWorkspaceLoadEnd = 102,
  cDocumentWorkspaceSaveBegin = 103,
  cDocumentWorkspaceSaveEnd = 104
};

/// The host library's notification object: a type text, a code and an optional data object.
class TBaseNotification : public INotification
{
public:
  TBaseNotification(const std::string& AType, int ACode, std::shared_ptr<IHostInterface> AData);
  std::string GetNotificationType() override { return FType; }
  int GetNotificationCode() override { return FCode; }
  std::shared_ptr<IHostInterface> GetData() override { return FData; }

protected:
  std::string FType;
  int FCode;
  std::shared_ptr<IHostInterface> FData;
};

/// The data of a document notification, as the host sends it.
class TDocumentNotificationData : public IDataForDocumentNotification
{
public:
  explicit TDocumentNotificationData(std::shared_ptr<IServerDocument> ADocument)
      : FDocument(std::move(ADocument))
  {
  }
  std::shared_ptr<IServerDocument> ServerDocument() override { return FDocument; }

private:
  std::shared_ptr<IServerDocument> FDocument;
};

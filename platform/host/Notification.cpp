// The host library's notification object.
#include "platform/host/Notification.h"

// Fills a notification's fields; the moved-in shared pointer keeps any data object alive with it.
TBaseNotification::TBaseNotification(const std::string& AType, int ACode,
                                     std::shared_ptr<IHostInterface> AData)
    : FType(AType), FCode(ACode), FData(std::move(AData))
{
}

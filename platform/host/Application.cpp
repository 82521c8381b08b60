// The library's application object.
#include "platform/host/Application.h"

#include "platform/host/Client.h"
#include "platform/host/ServerForms.h"
#include "platform/ui/Forms.h"

#include <climits>
#include <unistd.h>

std::string TApplicationObject::GetExeName() const
{
  // A name already set wins; otherwise the link is read on every call and the result is not
  // stored.
  if (!FExeName.empty())
    return FExeName;
  char buffer[PATH_MAX];
  // readlink adds no terminator, so the string is built from n; a failure (-1) gives an empty
  // name.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

bool TApplicationObject::HelpKeyword(const std::string& aKeyword)
{
  if (HelpFile.empty())
    return false;
  auto client = GetClient();
  auto viewer = client ? client->GetHelpViewer() : nullptr;
  if (!viewer)
    return false;
  viewer->ShowHelp(HelpFile, aKeyword);
  return true;
}

void TApplicationObject::ProcessMessages()
{
  // Counted before the hook runs, so OnProcessMessages sees the current call included.
  ++ProcessMessagesCount;
  ProcessFormMessages();
  if (OnProcessMessages)
    OnProcessMessages();
}

void TApplicationObject::AddOwnedForm(std::shared_ptr<TServerPanelForm> aForm)
{
  if (aForm)
    FForms.push_back(std::move(aForm));
}

// Each pop drops one reference; a form shared elsewhere outlives this.
void TApplicationObject::FreeOwnedForms()
{
  // Free in reverse order of creation, as an owner frees its components.
  while (!FForms.empty())
    FForms.pop_back();
}

void TApplicationObject::Reset()
{
  // Forms go first, while Handle, HelpFile and the hooks still hold their values.
  FreeOwnedForms();
  Handle = 0;
  HelpFile.clear();
  FExeName.clear();
  OnIdle = nullptr;
  OnProcessMessages = nullptr;
  ProcessMessagesCount = 0;
}

TApplicationObject& Application()
{
  // Built on the first call, then shared by all callers.
  static TApplicationObject application;
  return application;
}

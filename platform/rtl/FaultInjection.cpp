// The named-call fault hook shared by the runtime and Windows substitutes.
#include "platform/rtl/FaultInjection.h"

#include <map>
#include <mutex>

namespace
{

// Counts the uses of armed calls by name and decides which use fails. Arm stores an entry,
// ShouldFail counts against it, and one mutex guards the shared map; names that are not armed are
// not counted.
struct TArmed
{
  int K = 1;
  bool Repeat = false;
  int Uses = 0;
};

std::mutex& Lock()
{
  static std::mutex M;
  return M;
}

std::map<std::string, TArmed>& Armed()
{
  static std::map<std::string, TArmed> A;
  return A;
}

} // namespace

void TFaultInjection::Arm(const std::string& Call, int K, bool Repeat)
{
  std::lock_guard<std::mutex> G(Lock());
  // Arming a name again replaces its entry and restarts the count.
  Armed()[Call] = TArmed{K < 1 ? 1 : K, Repeat, 0};
}

void TFaultInjection::Reset()
{
  std::lock_guard<std::mutex> G(Lock());
  Armed().clear();
}

bool TFaultInjection::ShouldFail(const std::string& Call)
{
  std::lock_guard<std::mutex> G(Lock());
  auto It = Armed().find(Call);
  if (It == Armed().end())
    return false;
  TArmed& A = It->second;
  ++A.Uses;
  // With K = 3, use 3 fails, and use 4 only with Repeat.
  return A.Repeat ? A.Uses >= A.K : A.Uses == A.K;
}

int TFaultInjection::Uses(const std::string& Call)
{
  std::lock_guard<std::mutex> G(Lock());
  auto It = Armed().find(Call);
  return It == Armed().end() ? 0 : It->second.Uses;
}

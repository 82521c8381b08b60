// Work of the CAD substitute done in a child process, waited for with a time limit.
#include "platform/cad/sim/kernel/SimSwChild.h"

#include "platform/rtl/FaultInjection.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

/// The process's threads, as the system lists them; 0 when it cannot tell.
size_t ThreadCount()
{
  std::error_code Error;
  size_t Count = 0;
  for (std::filesystem::directory_iterator It("/proc/self/task", Error), End; !Error && It != End;
       It.increment(Error))
    ++Count;
  return Error ? 0 : Count;
}

} // namespace

TSimChildEnd SimRunInChild(const std::function<int()>& aWork, double aSeconds, int& aCode)
{
  aCode = 0;
  if (ThreadCount() != 1 || TFaultInjection::ShouldFail("Fork"))
    return TSimChildEnd::NotStarted;
  const pid_t Child = ::fork();
  if (Child < 0)
    return TSimChildEnd::NotStarted;
  if (Child == 0)
  {
    // A fault ends the child by its signal, which the parent reads; nothing of the parent's
    // (buffered output, exit handlers) runs here.
    for (const int Signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
      std::signal(Signal, SIG_DFL);
    int Code = 1;
    try
    {
      Code = aWork();
    }
    catch (...)
    {
      Code = 1;
    }
    std::_Exit(Code == 0 ? 0 : std::clamp(Code, 1, 125));
  }
  const auto Deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(aSeconds));
  auto Pause = std::chrono::microseconds(200);
  int Status = 0;
  for (;;)
  {
    const pid_t Got = ::waitpid(Child, &Status, WNOHANG);
    if (Got == Child)
      break;
    if (Got < 0 && errno != EINTR)
      return TSimChildEnd::Crashed;
    if (std::chrono::steady_clock::now() >= Deadline)
    {
      ::kill(Child, SIGKILL);
      while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR)
      {
      }
      return TSimChildEnd::TimedOut;
    }
    std::this_thread::sleep_for(Pause);
    Pause = std::min(Pause * 2, std::chrono::microseconds(20000));
  }
  if (!WIFEXITED(Status))
    return TSimChildEnd::Crashed;
  aCode = WEXITSTATUS(Status);
  return aCode == 0 ? TSimChildEnd::Done : TSimChildEnd::Refused;
}

double SimStepReadSeconds()
{
  if (const char* Text = std::getenv("VANTORI_STEP_READ_SECONDS"))
  {
    char* End = nullptr;
    const double Seconds = std::strtod(Text, &End);
    if (End != Text && *End == '\0' && Seconds > 0 && Seconds < 1e9)
      return Seconds;
  }
  return 60;
}

std::string SimReadInChild(const std::function<int()>& aRead,
                           const std::map<int, std::string>& aRefusals)
{
  const double Seconds = SimStepReadSeconds();
  int Code = 0;
  switch (SimRunInChild(aRead, Seconds, Code))
  {
  case TSimChildEnd::Done:
    return "";
  case TSimChildEnd::Refused:
    if (const auto Found = aRefusals.find(Code); Found != aRefusals.end())
      return Found->second;
    break;
  case TSimChildEnd::TimedOut:
  {
    std::ostringstream Text;
    Text << "took longer than " << Seconds << " s to read";
    return Text.str();
  }
  case TSimChildEnd::NotStarted:
    return "could not start the reader";
  case TSimChildEnd::Crashed:
    break;
  }
  return "the reader failed on it";
}

// Work of the CAD substitute done in a child process, made by a reader process of its own and
// waited for with a time limit.
#include "platform/cad/sim/kernel/SimSwChild.h"

#include "platform/rtl/FaultInjection.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

/// What the program asks of its reader process: the work, its input's length (the bytes follow)
/// and the child's time.
struct TRequest
{
  TSimChildWork Work;
  uint64_t Size;
  double Seconds;
};

/// How the child ended (a TSimChildEnd) and its result.
struct TReply
{
  int32_t End;
  int32_t Code;
};

/// The longer the program waits for its reader process's answer than the child's own time: the
/// reader kills a late child and waits for it before it answers, which a loaded machine delays.
constexpr double cReaderAnswerMarginInSeconds = 30;

using TClock = std::chrono::steady_clock;

TClock::time_point DeadlineAfter(double aSeconds)
{
  return TClock::now() +
         std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(aSeconds));
}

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

/// Sends all of aSize bytes; false when the other end is gone (no SIGPIPE).
bool SendAll(int aSocket, const void* aData, size_t aSize)
{
  const char* Bytes = static_cast<const char*>(aData);
  while (aSize > 0)
  {
    const ssize_t Sent = ::send(aSocket, Bytes, aSize, MSG_NOSIGNAL);
    if (Sent < 0 && errno == EINTR)
      continue;
    if (Sent <= 0)
      return false;
    Bytes += Sent;
    aSize -= static_cast<size_t>(Sent);
  }
  return true;
}

/// Receives exactly aSize bytes; false when the other end is gone first.
bool ReceiveAll(int aSocket, void* aData, size_t aSize)
{
  char* Bytes = static_cast<char*>(aData);
  while (aSize > 0)
  {
    const ssize_t Got = ::recv(aSocket, Bytes, aSize, 0);
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got <= 0)
      return false;
    Bytes += Got;
    aSize -= static_cast<size_t>(Got);
  }
  return true;
}

/// Makes the system kill this process when its parent aParent ends (at once, if it has ended
/// already): a reader process or a child outliving a killed program would hold its output open.
void EndWithParent(pid_t aParent)
{
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != aParent)
    std::_Exit(0);
}

/// Runs one request in a child of the reader process and waits for it within its time. SIGCHLD
/// is blocked in the reader, so its end is waited for without polling and without a race.
TReply RunChild(int aSocket, pid_t aReader, const TRequest& aRequest, const std::string& aInput,
                const sigset_t& aChildEnded, const sigset_t& aMaskBefore)
{
  const pid_t Child = ::fork();
  if (Child < 0)
    return {static_cast<int32_t>(TSimChildEnd::NotStarted), 0};
  if (Child == 0)
  {
    // A fault ends the child by its signal, which the reader reads; nothing of the program's
    // (buffered output, exit handlers) runs here. It ends with the reader process.
    EndWithParent(aReader);
    ::close(aSocket);
    ::sigprocmask(SIG_SETMASK, &aMaskBefore, nullptr);
    for (const int Signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
      std::signal(Signal, SIG_DFL);
    int Code = 1;
    try
    {
      Code = aRequest.Work(aInput);
    }
    catch (...)
    {
      Code = 1;
    }
    std::_Exit(Code == 0 ? 0 : std::clamp(Code, 1, 125));
  }
  const auto Deadline = DeadlineAfter(aRequest.Seconds);
  int Status = 0;
  for (;;)
  {
    const pid_t Got = ::waitpid(Child, &Status, WNOHANG);
    if (Got == Child)
      break;
    if (Got < 0 && errno != EINTR)
      return {static_cast<int32_t>(TSimChildEnd::Crashed), 0};
    const auto Left = Deadline - TClock::now();
    if (Left <= TClock::duration::zero())
    {
      ::kill(Child, SIGKILL);
      while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR)
      {
      }
      return {static_cast<int32_t>(TSimChildEnd::TimedOut), 0};
    }
    const auto Nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(Left).count();
    const timespec Wait{static_cast<time_t>(Nanoseconds / 1000000000),
                        static_cast<long>(Nanoseconds % 1000000000)};
    ::sigtimedwait(&aChildEnded, nullptr, &Wait); // the child's end, the time, or a signal
  }
  if (!WIFEXITED(Status))
    return {static_cast<int32_t>(TSimChildEnd::Crashed), 0};
  const int Code = WEXITSTATUS(Status);
  return {static_cast<int32_t>(Code == 0 ? TSimChildEnd::Done : TSimChildEnd::Refused), Code};
}

/// The reader process: answers each request until the program closes its end of the socket.
[[noreturn]] void Serve(int aSocket, pid_t aProgram)
{
  EndWithParent(aProgram);
  const pid_t Reader = ::getpid();
  // Only the standard streams and the socket stay open: a file or lock of the program's held here
  // would outlive the program's own closing of it.
  if (aSocket != 3)
  {
    if (::dup2(aSocket, 3) < 0)
      std::_Exit(1);
    ::close(aSocket);
    aSocket = 3;
  }
  ::closefrom(4);
  sigset_t ChildEnded;
  sigset_t MaskBefore;
  sigemptyset(&ChildEnded);
  sigaddset(&ChildEnded, SIGCHLD);
  ::sigprocmask(SIG_BLOCK, &ChildEnded, &MaskBefore);
  for (;;)
  {
    TRequest Request{};
    if (!ReceiveAll(aSocket, &Request, sizeof Request))
      std::_Exit(0);
    std::string Input(Request.Size, '\0');
    if (!ReceiveAll(aSocket, Input.data(), Input.size()))
      std::_Exit(0);
    const TReply Reply = RunChild(aSocket, Reader, Request, Input, ChildEnded, MaskBefore);
    std::string().swap(Input);
    if (!SendAll(aSocket, &Reply, sizeof Reply))
      std::_Exit(0);
  }
}

/// The program's side of its reader process.
class TChildReader
{
public:
  TChildReader() = default;
  ~TChildReader() { End(); }
  TChildReader(const TChildReader&) = delete;
  TChildReader& operator=(const TChildReader&) = delete;

  bool Running() const { return FSocket >= 0; }

  /// Forks the reader process; false when it cannot be made.
  bool Start()
  {
    if (ThreadCount() != 1 || TFaultInjection::ShouldFail("Fork"))
      return false;
    int Ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Ends) != 0)
      return false;
    const pid_t Program = ::getpid();
    const pid_t Reader = ::fork();
    if (Reader < 0)
    {
      ::close(Ends[0]);
      ::close(Ends[1]);
      return false;
    }
    if (Reader == 0)
    {
      ::close(Ends[0]);
      Serve(Ends[1], Program);
    }
    ::close(Ends[1]);
    FSocket = Ends[0];
    FPid = Reader;
    return true;
  }

  /// Closes the program's end (the reader process ends at that) and waits for it; aKill first
  /// kills it, when it no longer answers.
  void End(bool aKill = false)
  {
    if (FSocket >= 0)
      ::close(FSocket);
    FSocket = -1;
    if (FPid > 0)
    {
      if (aKill)
        ::kill(FPid, SIGKILL);
      while (::waitpid(FPid, nullptr, 0) < 0 && errno == EINTR)
      {
      }
    }
    FPid = -1;
  }

  /// Hands the request and its input over; false when the reader process is gone.
  bool Send(const TRequest& aRequest, const std::string& aInput)
  {
    return SendAll(FSocket, &aRequest, sizeof aRequest) &&
           SendAll(FSocket, aInput.data(), aInput.size());
  }

  /// Waits for the answer until aDeadline: 1 answered, 0 late, -1 the reader process is gone.
  int Answer(TReply& aReply, TClock::time_point aDeadline)
  {
    for (;;)
    {
      const auto Left =
          std::chrono::duration_cast<std::chrono::milliseconds>(aDeadline - TClock::now()).count();
      if (Left <= 0)
        return 0;
      pollfd Wait{FSocket, POLLIN, 0};
      const int Ready =
          ::poll(&Wait, 1, static_cast<int>(std::min<long long>(Left, 24LL * 3600 * 1000)));
      if (Ready < 0 && errno != EINTR)
        return -1;
      if (Ready > 0)
        return ReceiveAll(FSocket, &aReply, sizeof aReply) ? 1 : -1;
    }
  }

private:
  int FSocket = -1;
  pid_t FPid = -1;
};

TChildReader& Reader()
{
  static TChildReader The;
  return The;
}

} // namespace

TSimChildEnd SimRunInChild(TSimChildWork aWork, const std::string& aInput, double aSeconds,
                           int& aCode)
{
  aCode = 0;
  TChildReader& R = Reader();
  const TRequest Request{aWork, aInput.size(), aSeconds};
  // A reader process that has gone since the last reading (killed by someone) is made anew, once.
  if (!R.Running() || !R.Send(Request, aInput))
  {
    R.End(true);
    if (!R.Start())
      return TSimChildEnd::NotStarted;
    if (!R.Send(Request, aInput))
    {
      R.End(true);
      return TSimChildEnd::NotStarted;
    }
  }
  TReply Reply{};
  switch (R.Answer(Reply, DeadlineAfter(aSeconds + cReaderAnswerMarginInSeconds)))
  {
  case 1:
    break;
  case 0:
    R.End(true);
    return TSimChildEnd::TimedOut;
  default:
    R.End(true);
    return TSimChildEnd::Crashed;
  }
  const auto End = static_cast<TSimChildEnd>(Reply.End);
  if (End == TSimChildEnd::Refused)
    aCode = Reply.Code;
  return End;
}

void SimEndChildReader()
{
  Reader().End();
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

std::string SimReadInChild(TSimChildWork aRead, const std::string& aInput,
                           const std::map<int, std::string>& aRefusals)
{
  const double Seconds = SimStepReadSeconds();
  int Code = 0;
  switch (SimRunInChild(aRead, aInput, Seconds, Code))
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
    // The limit is the user's to raise: the text says how.
    Text << "took longer than " << Seconds << " s to read " << cStepReadTimeHint;
    return Text.str();
  }
  case TSimChildEnd::NotStarted:
    return "could not start the reader";
  case TSimChildEnd::Crashed:
    break;
  }
  return "the reader failed on it";
}

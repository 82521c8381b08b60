// The STEP reader's child process: how each way it can end is told to the user, that a child is
// never forked beside another thread, and that the reader process making the children is made
// once, stays single-threaded and holds none of the program's files.
#include "platform/cad/sim/kernel/SimSwChild.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/win/Environment.h"
#include "platform/win/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

/// The refusals a reader names, as the STEP import names them.
const std::map<int, std::string> cRefusals = {{2, "not a readable STEP file"},
                                              {3, "the file holds no shape"}};

struct TChildCase
{
  const char* Name;
  TSimChildWork Work;
  const char* Expected;
};

TEST(SwStepChildTest, EachEndOfTheReaderHasItsOwnText)
{
  // A short limit, so that the slow reader is stopped at once.
  const TEnvironmentScope Limit("VANTORI_STEP_READ_SECONDS", "0.5");
  const TChildCase Cases[] = {
      {"read through", [](const std::string&) { return 0; }, ""},
      {"refused as named", [](const std::string&) { return 3; }, "the file holds no shape"},
      {"slow",
       [](const std::string&) { return std::this_thread::sleep_for(std::chrono::seconds(30)), 0; },
       "took longer than 0.5 s to read (VANTORI_STEP_READ_SECONDS gives more time)"},
      {"crashed", [](const std::string&) { return std::raise(SIGSEGV), 0; },
       "the reader failed on it"},
      {"aborted", [](const std::string&) -> int { std::abort(); }, "the reader failed on it"},
      {"an unnamed result", [](const std::string&) { return 9; }, "the reader failed on it"},
      {"given the input",
       [](const std::string& aInput) { return aInput == "ISO-10303-21;" ? 3 : 0; },
       "the file holds no shape"},
  };
  for (const TChildCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    const auto Start = std::chrono::steady_clock::now();
    EXPECT_EQ(SimReadInChild(Case.Work, "ISO-10303-21;", cRefusals), Case.Expected);
    // The slow child is killed at its limit, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(10));
  }
}

TEST(SwStepChildTest, TheLimitIsSixtySecondsUnlessTheSettingGivesAnother)
{
  struct TLimitCase
  {
    const char* Value;
    double Seconds;
  };
  for (const TLimitCase& Case :
       {TLimitCase{"120", 120}, TLimitCase{"2.5", 2.5}, TLimitCase{"0", 60}, TLimitCase{"-3", 60},
        TLimitCase{"soon", 60}, TLimitCase{"", 60}})
  {
    SCOPED_TRACE(Case.Value);
    const TEnvironmentScope Limit("VANTORI_STEP_READ_SECONDS", Case.Value);
    EXPECT_EQ(SimStepReadSeconds(), Case.Seconds);
  }
}

/// Writes the process id of the child's parent (the reader process) into the file its input
/// names, so that a test sees whether and where it ran.
int MarkingWork(const std::string& aMark)
{
  std::ofstream(aMark) << ::getppid();
  return 0;
}

/// Writes its own and its parent's process ids into the file its input names, then sleeps past
/// any test's patience.
int SlowMarkingWork(const std::string& aMark)
{
  std::ofstream(aMark + ".part") << ::getpid() << ' ' << ::getppid();
  std::filesystem::rename(aMark + ".part", aMark);
  std::this_thread::sleep_for(std::chrono::seconds(50));
  return 0;
}

/// Whether the process has ended (gone, or a zombie no one has reaped yet).
bool Ended(pid_t aProcess)
{
  std::ifstream Stat("/proc/" + std::to_string(aProcess) + "/stat");
  std::string Line;
  if (!std::getline(Stat, Line))
    return true;
  const size_t Name = Line.rfind(')');
  return Name != std::string::npos && Line.compare(Name, 3, ") Z") == 0;
}

/// Each test starts without a reader process, as a program's first reading does.
class SwStepChildStartTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SimEndChildReader();
    Folder = CreateUniqueTempDir("step-child-");
  }
  void TearDown() override
  {
    SimEndChildReader();
    DeleteTree(Folder);
  }
  std::string Mark() const { return Folder + "/ran"; }
  /// The reader process that made the last child, 0 when none ran.
  pid_t MarkedReader() const
  {
    pid_t Reader = 0;
    std::ifstream(Mark()) >> Reader;
    std::filesystem::remove(Mark());
    return Reader;
  }
  std::string Folder;
};

TEST_F(SwStepChildStartTest, AFailedForkIsCouldNotStartTheReader)
{
  TFaultScope Faults;
  Faults.Arm("Fork");
  EXPECT_EQ(SimReadInChild(MarkingWork, Mark(), cRefusals), "could not start the reader");
  EXPECT_EQ(MarkedReader(), 0);
  // The next reading starts its child again.
  EXPECT_EQ(SimReadInChild(MarkingWork, Mark(), cRefusals), "");
  EXPECT_NE(MarkedReader(), 0);
}

TEST_F(SwStepChildStartTest, NoReaderIsForkedWhileAnotherThreadRuns)
{
  std::promise<void> Release;
  std::thread Other([Wait = Release.get_future()]() mutable { Wait.wait(); });
  const std::string Unread = SimReadInChild(MarkingWork, Mark(), cRefusals);
  Release.set_value();
  Other.join();
  EXPECT_EQ(Unread, "could not start the reader");
  EXPECT_EQ(MarkedReader(), 0);
  // With the thread gone the reader starts.
  EXPECT_EQ(SimReadInChild(MarkingWork, Mark(), cRefusals), "");
  EXPECT_NE(MarkedReader(), 0);
}

TEST_F(SwStepChildStartTest, OneReaderProcessMakesEveryChildAndOutlivesTheirFaults)
{
  EXPECT_EQ(SimReadInChild(MarkingWork, Mark(), cRefusals), "");
  const pid_t Reader = MarkedReader();
  ASSERT_GT(Reader, 0);
  EXPECT_NE(Reader, ::getpid()); // the children are not forks of this program
  // A crashed child leaves the reader process as it was.
  EXPECT_EQ(
      SimReadInChild([](const std::string&) { return std::raise(SIGSEGV), 0; }, "", cRefusals),
      "the reader failed on it");
  // The reader process has a single thread whatever this program runs: a thread started here
  // does not stop the reading once the reader process is there.
  std::promise<void> Release;
  std::thread Other([Wait = Release.get_future()]() mutable { Wait.wait(); });
  const std::string Unread = SimReadInChild(MarkingWork, Mark(), cRefusals);
  Release.set_value();
  Other.join();
  EXPECT_EQ(Unread, "");
  EXPECT_EQ(MarkedReader(), Reader);
}

TEST_F(SwStepChildStartTest, AReaderProcessKilledIsMadeAnew)
{
  EXPECT_EQ(SimReadInChild(MarkingWork, Mark(), cRefusals), "");
  const pid_t Reader = MarkedReader();
  ASSERT_GT(Reader, 0);
  ASSERT_EQ(::kill(Reader, SIGKILL), 0);
  // Gone before the next reading (waited for, but left for the program to reap), which makes a
  // new reader process rather than failing.
  siginfo_t Ended{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(Reader), &Ended, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(SimReadInChild(MarkingWork, Mark(), cRefusals), "");
  const pid_t Again = MarkedReader();
  EXPECT_GT(Again, 0);
  EXPECT_NE(Again, Reader);
}

TEST_F(SwStepChildStartTest, TheReaderProcessHoldsNoFileOfTheProgram)
{
  // A file locked while the reader process is forked: once the program closes it, another
  // opening takes the lock at once, which a copy of the descriptor kept by the reader would stop.
  const std::string Locked = Folder + "/settings.lock";
  // Far from the descriptors the reader process's socket may take.
  const int Opened = ::open(Locked.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  ASSERT_GE(Opened, 0);
  const int Held = ::fcntl(Opened, F_DUPFD_CLOEXEC, 64);
  ::close(Opened);
  ASSERT_GE(Held, 64);
  ASSERT_EQ(::flock(Held, LOCK_EX), 0);
  EXPECT_EQ(SimReadInChild(MarkingWork, Mark(), cRefusals), "");
  EXPECT_GT(MarkedReader(), 0);
  ::close(Held);
  const int Other = ::open(Locked.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(Other, 0);
  EXPECT_EQ(::flock(Other, LOCK_EX | LOCK_NB), 0);
  ::close(Other);
}

TEST_F(SwStepChildStartTest, AKilledProgramTakesItsReaderAndChildWithIt)
{
  // A program (a fork of this test) killed while its child reads: neither the reader process nor
  // the child lives on (they would hold the program's output open for the child's whole time).
  const pid_t Program = ::fork();
  ASSERT_GE(Program, 0);
  if (Program == 0)
  {
    SimReadInChild(SlowMarkingWork, Mark(), cRefusals);
    std::_Exit(0);
  }
  pid_t Child = 0;
  pid_t Reader = 0;
  for (int Tries = 0; Tries < 1000 && !std::filesystem::exists(Mark()); ++Tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream(Mark()) >> Child >> Reader;
  ::kill(Program, SIGKILL);
  ::waitpid(Program, nullptr, 0);
  ASSERT_GT(Child, 0);
  ASSERT_GT(Reader, 0);
  EXPECT_NE(Reader, Program);
  for (int Tries = 0; Tries < 500 && !(Ended(Reader) && Ended(Child)); ++Tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(Ended(Reader));
  EXPECT_TRUE(Ended(Child));
}

} // namespace

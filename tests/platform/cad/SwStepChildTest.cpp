// The STEP reader's child process: how each way it can end is told to the user, and that a child
// is never forked beside another thread.
#include "platform/cad/sim/kernel/SimSwChild.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/win/Environment.h"
#include "platform/win/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

namespace
{

/// The refusals a reader names, as the STEP import names them.
const std::map<int, std::string> cRefusals = {{2, "not a readable STEP file"},
                                              {3, "the file holds no shape"}};

struct TChildCase
{
  const char* Name;
  std::function<int()> Work;
  const char* Expected;
};

TEST(SwStepChildTest, EachEndOfTheReaderHasItsOwnText)
{
  // A short limit, so that the slow reader is stopped at once.
  const TEnvironmentScope Limit("VANTORI_STEP_READ_SECONDS", "0.5");
  const TChildCase Cases[] = {
      {"read through", [] { return 0; }, ""},
      {"refused as named", [] { return 3; }, "the file holds no shape"},
      {"slow", [] { return std::this_thread::sleep_for(std::chrono::seconds(30)), 0; },
       "took longer than 0.5 s to read"},
      {"crashed", [] { return std::raise(SIGSEGV), 0; }, "the reader failed on it"},
      {"aborted", []() -> int { std::abort(); }, "the reader failed on it"},
      {"an unnamed result", [] { return 9; }, "the reader failed on it"},
  };
  for (const TChildCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    const auto Start = std::chrono::steady_clock::now();
    EXPECT_EQ(SimReadInChild(Case.Work, cRefusals), Case.Expected);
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

/// The child's work leaves a mark, so that a test sees whether it ran.
class SwStepChildStartTest : public ::testing::Test
{
protected:
  void SetUp() override { Folder = CreateUniqueTempDir("step-child-"); }
  void TearDown() override { DeleteTree(Folder); }
  std::function<int()> MarkingWork() const
  {
    return [Mark = Mark()]
    {
      std::ofstream(Mark) << "ran";
      return 0;
    };
  }
  std::string Mark() const { return Folder + "/ran"; }
  std::string Folder;
};

TEST_F(SwStepChildStartTest, AFailedForkIsCouldNotStartTheReader)
{
  TFaultScope Faults;
  Faults.Arm("Fork");
  EXPECT_EQ(SimReadInChild(MarkingWork(), cRefusals), "could not start the reader");
  EXPECT_FALSE(std::filesystem::exists(Mark()));
  // The next reading starts its child again.
  EXPECT_EQ(SimReadInChild(MarkingWork(), cRefusals), "");
  EXPECT_TRUE(std::filesystem::exists(Mark()));
}

TEST_F(SwStepChildStartTest, NoChildIsForkedWhileAnotherThreadRuns)
{
  std::promise<void> Release;
  std::thread Other([Wait = Release.get_future()]() mutable { Wait.wait(); });
  const std::string Unread = SimReadInChild(MarkingWork(), cRefusals);
  Release.set_value();
  Other.join();
  EXPECT_EQ(Unread, "could not start the reader");
  EXPECT_FALSE(std::filesystem::exists(Mark()));
  // With the thread gone the reader starts.
  EXPECT_EQ(SimReadInChild(MarkingWork(), cRefusals), "");
  EXPECT_TRUE(std::filesystem::exists(Mark()));
}

} // namespace

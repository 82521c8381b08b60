// The finally step: its action runs on every way out, and the first error wins.
#include "platform/rtl/ScopeExit.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

// Guards made from lambdas count their runs or throw, and the caller's view is checked once the
// scope has been left.
TEST(ScopeExitTest, ActionRunsOnNormalExitAndWhenAnErrorLeaves)
{
  int Runs = 0;
  {
    TScopeExit Guard([&] { ++Runs; });
  }
  EXPECT_EQ(Runs, 1);
  EXPECT_THROW(
      {
        TScopeExit Guard([&] { ++Runs; });
        throw Exception("leaving");
      },
      Exception);
  EXPECT_EQ(Runs, 2);
}

TEST(ScopeExitTest, ActionErrorReachesCallerOnNormalExit)
{
  try
  {
    TScopeExit Guard([] { throw Exception("from the action"); });
  }
  catch (const Exception& E)
  {
    EXPECT_EQ(E.Message(), "from the action");
    return;
  }
  FAIL() << "the action's error was lost";
}

TEST(ScopeExitTest, FirstErrorWinsWhileUnwinding)
{
  try
  {
    // This action runs while "first" is already unwinding the stack, so its own error must stay
    // inside the guard: an exception that leaves a destructor during unwinding ends the program.
    TScopeExit Guard([] { throw Exception("from the action"); });
    throw Exception("first");
  }
  catch (const Exception& E)
  {
    EXPECT_EQ(E.Message(), "first");
    return;
  }
  FAIL() << "no error reached the caller";
}

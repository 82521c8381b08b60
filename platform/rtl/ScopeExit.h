// A finally step: hands resources back, closes brackets and restores saved state on every way out
// of a scope, exceptions included.
#pragma once

#include <exception>
#include <utility>

/// Runs its action when it goes out of scope. On a normal exit an error of the action reaches the
/// caller; while an error is already on its way out, the first error wins and the action's own is
/// dropped.
template <class F>
class TScopeExit
{
public:
  explicit TScopeExit(F aAction) : FAction(std::move(aAction)), FPending(std::uncaught_exceptions())
  {
  }
  ~TScopeExit() noexcept(false)
  {
    if (std::uncaught_exceptions() > FPending)
    {
      try
      {
        FAction();
      }
      catch (...)
      {
      }
    }
    else
    {
      FAction();
    }
  }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

private:
  F FAction;
  int FPending;
};

// The kernel's progress of a long step of the CAD substitute, told to its session.
#include "platform/cad/sim/kernel/SimSwKernel.h"

#include <Message_ProgressScope.hxx>
#include <algorithm>

TKernelProgress::TKernelProgress(TSimSldWorks* aSession, const std::string& aCaption)
    : FSession(aSession), FCaption(aCaption), FStart(std::chrono::steady_clock::now())
{
}

TKernelProgress::~TKernelProgress()
{
  if (FTold)
    FSession->OnProgress(FCaption, -1);
}

void TKernelProgress::Show(const Message_ProgressScope&, const Standard_Boolean)
{
  if (!FSession || !FSession->OnProgress)
    return;
  if (!FTold)
  {
    // A step shorter than the session's limit says nothing: only long ones are told.
    const std::chrono::duration<double> Ran = std::chrono::steady_clock::now() - FStart;
    if (Ran.count() < FSession->ProgressAfterSeconds)
      return;
    FTold = true;
    FSession->OnProgress(FCaption, 0);
  }
  // Whole percents reached (a position a rounding short of a whole one reaches it).
  const int Percent = std::min(100, static_cast<int>(GetPosition() * 100 + 1e-6));
  if (Percent <= FPercent)
    return;
  FPercent = Percent;
  FSession->OnProgress(FCaption, Percent);
}

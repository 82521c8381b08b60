// Call log and fault hook of the substitute CAD program.
#include "platform/cad/sim/SimSwCalls.h"

#include "platform/cad/SwTypes.h"

void TSimSwCalls::Arm(const std::string& aCall, int aK, TSimSwFaultKind aKind, int aCode,
                      bool aRepeat)
{
  TArmed& A = FArmed[aCall];
  // Replacing the whole entry restarts the use count: armed with K = 3, the next two uses run
  // normally and the third fails.
  A = TArmed{};
  A.K = aK < 1 ? 1 : aK;
  A.Kind = aKind;
  A.Code = aCode;
  A.Repeat = aRepeat;
}

void TSimSwCalls::Disarm()
{
  FArmed.clear();
}

TSimSwFaultKind TSimSwCalls::Enter(const std::string& aCall, const std::string& aDetail)
{
  if (Logging)
    FLog.push_back(aDetail.empty() ? aCall : aCall + " " + aDetail);
  // Logging comes before this check, so a call made after the exit is still recorded although it
  // raises.
  if (Exited)
    throw ESwError("The remote procedure call failed (" + aCall + ")");
  const auto It = FArmed.find(aCall);
  if (It == FArmed.end())
    return sfNone;
  TArmed& A = It->second;
  ++A.Uses;
  const bool Fails = A.Repeat ? A.Uses >= A.K : A.Uses == A.K;
  if (!Fails)
    return sfNone;
  if (A.Kind == sfException)
    throw ESwError(aCall + " failed");
  FFaultCode = A.Code;
  return A.Kind;
}

int TSimSwCalls::Count(const std::string& aCall) const
{
  int N = 0;
  // The trailing blank keeps a longer name with the same beginning out: counting "GetFeature" must
  // not count "GetFeatureCount".
  const std::string WithDetail = aCall + " ";
  for (const std::string& Line : FLog)
    if (Line == aCall || Line.compare(0, WithDetail.size(), WithDetail) == 0)
      ++N;
  return N;
}

// Math objects of the substitute CAD program.
#include "platform/cad/sim/SimSwMath.h"

#include "platform/cad/sim/SimSldWorks.h"

namespace
{

TSimSwFaultKind EnterMath(TSimSldWorks* aSession, const std::string& aCall)
{
  return aSession ? aSession->Enter(aCall) : sfNone;
}

TSimVec3 Vec(const TSwDoubles& A)
{
  return {A[0], A[1], A[2]};
}

} // namespace

TSwDoubles TSimSwMathTransform::ArrayData()
{
  if (EnterMath(Session, "IMathTransform.ArrayData") != sfNone)
    return {};
  return Value.ToArray();
}

std::shared_ptr<IMathTransform>
TSimSwMathTransform::Multiply(const std::shared_ptr<IMathTransform>& aOther)
{
  if (EnterMath(Session, "IMathTransform.Multiply") != sfNone || !aOther)
    return nullptr;
  const auto* Other = dynamic_cast<TSimSwMathTransform*>(aOther.get());
  const TSimTransform B = Other ? Other->Value : TSimTransform::FromArray(aOther->ArrayData());
  return std::make_shared<TSimSwMathTransform>(Value.Then(B), Session);
}

std::shared_ptr<IMathTransform> TSimSwMathTransform::Inverse()
{
  if (EnterMath(Session, "IMathTransform.Inverse") != sfNone)
    return nullptr;
  return std::make_shared<TSimSwMathTransform>(Value.Inverse(), Session);
}

std::shared_ptr<IMathTransform> TSimSwMathUtility::CreateTransform(const TSwDoubles& aArrayData)
{
  if (EnterMath(Session, "IMathUtility.CreateTransform") != sfNone || aArrayData.size() < 13)
    return nullptr;
  return std::make_shared<TSimSwMathTransform>(TSimTransform::FromArray(aArrayData), Session);
}

std::shared_ptr<IMathPoint> TSimSwMathUtility::CreatePoint(const TSwDoubles& aArrayData)
{
  if (EnterMath(Session, "IMathUtility.CreatePoint") != sfNone || aArrayData.size() < 3)
    return nullptr;
  return std::make_shared<TSimSwMathPoint>(Vec(aArrayData));
}

std::shared_ptr<IMathVector> TSimSwMathUtility::CreateVector(const TSwDoubles& aArrayData)
{
  if (EnterMath(Session, "IMathUtility.CreateVector") != sfNone || aArrayData.size() < 3)
    return nullptr;
  return std::make_shared<TSimSwMathPoint>(Vec(aArrayData));
}

std::shared_ptr<IMathTransform>
TSimSwMathUtility::CreateTransformRotateAxis(const std::shared_ptr<IMathPoint>& aPoint,
                                             const std::shared_ptr<IMathVector>& aAxis,
                                             double aAngle)
{
  if (EnterMath(Session, "IMathUtility.CreateTransformRotateAxis") != sfNone || !aPoint || !aAxis)
    return nullptr;
  const TSwDoubles P = aPoint->ArrayData(), A = aAxis->ArrayData();
  if (P.size() < 3 || A.size() < 3 || (A[0] == 0 && A[1] == 0 && A[2] == 0))
    return nullptr;
  return std::make_shared<TSimSwMathTransform>(TSimTransform::RotateAxis(Vec(P), Vec(A), aAngle),
                                               Session);
}

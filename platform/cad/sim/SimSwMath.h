// Math objects of the substitute CAD program.
#pragma once

#include "platform/cad/SwMath.h"
#include "platform/cad/sim/SimSwGeometry.h"

class TSimSldWorks;

class TSimSwMathTransform : public IMathTransform
{
public:
  TSimSwMathTransform(const TSimTransform& aValue, TSimSldWorks* aSession)
      : Value(aValue), Session(aSession)
  {
  }
  TSwDoubles ArrayData() override;
  std::shared_ptr<IMathTransform> Multiply(const std::shared_ptr<IMathTransform>& aOther) override;
  std::shared_ptr<IMathTransform> Inverse() override;

  TSimTransform Value;
  TSimSldWorks* Session;
};

class TSimSwMathPoint : public IMathPoint, public IMathVector
{
public:
  explicit TSimSwMathPoint(const TSimVec3& aValue) : Value(aValue) {}
  TSwDoubles ArrayData() override { return ToDoubles(Value); }
  TSimVec3 Value;
};

class TSimSwMathUtility : public IMathUtility
{
public:
  explicit TSimSwMathUtility(TSimSldWorks* aSession) : Session(aSession) {}
  std::shared_ptr<IMathTransform> CreateTransform(const TSwDoubles& aArrayData) override;
  std::shared_ptr<IMathPoint> CreatePoint(const TSwDoubles& aArrayData) override;
  std::shared_ptr<IMathVector> CreateVector(const TSwDoubles& aArrayData) override;
  std::shared_ptr<IMathTransform>
  CreateTransformRotateAxis(const std::shared_ptr<IMathPoint>& aPoint,
                            const std::shared_ptr<IMathVector>& aAxis, double aAngle) override;
  TSimSldWorks* Session;
};

// Math objects of the CAD automation: points, vectors and transforms, made by the math utility.
#pragma once

#include "platform/cad/SwTypes.h"

class IMathPoint : public virtual ISwDispatch
{
public:
  /// x, y, z in metres.
  virtual TSwDoubles ArrayData() = 0;
};

class IMathVector : public virtual ISwDispatch
{
public:
  /// x, y, z.
  virtual TSwDoubles ArrayData() = 0;
};

/// A rigid transform with scale. Points are row vectors: p' = p * R * scale + t.
class IMathTransform : public virtual ISwDispatch
{
public:
  /// The 16 values of the transform array (SwTypes.h).
  virtual TSwDoubles ArrayData() = 0;
  /// This transform followed by aOther.
  virtual std::shared_ptr<IMathTransform>
  Multiply(const std::shared_ptr<IMathTransform>& aOther) = 0;
  virtual std::shared_ptr<IMathTransform> Inverse() = 0;
};

class IMathUtility : public virtual ISwDispatch
{
public:
  /// A transform from 16 values; empty when fewer are given.
  virtual std::shared_ptr<IMathTransform> CreateTransform(const TSwDoubles& aArrayData) = 0;
  /// A point from three values; empty when fewer are given.
  virtual std::shared_ptr<IMathPoint> CreatePoint(const TSwDoubles& aArrayData) = 0;
  /// A vector from three values; empty when fewer are given.
  virtual std::shared_ptr<IMathVector> CreateVector(const TSwDoubles& aArrayData) = 0;
  /// Rotation by aAngle radians (right-handed) about the axis through aPoint along aAxis; empty
  /// for a missing point or vector or a zero axis.
  virtual std::shared_ptr<IMathTransform>
  CreateTransformRotateAxis(const std::shared_ptr<IMathPoint>& aPoint,
                            const std::shared_ptr<IMathVector>& aAxis, double aAngle) = 0;
};

// Vectors, frames, transforms and boxes of the substitute CAD program. Frames of the default
// planes and quarter-turn rotations are exact, so orientation tests that compare single values
// with 1 or -1 hold.
#pragma once

#include "platform/cad/SwTypes.h"

#include <array>

struct TSimVec3
{
  double X = 0, Y = 0, Z = 0;
};

TSimVec3 operator+(const TSimVec3& A, const TSimVec3& B);
TSimVec3 operator-(const TSimVec3& A, const TSimVec3& B);
TSimVec3 operator*(const TSimVec3& A, double S);
double Dot(const TSimVec3& A, const TSimVec3& B);
TSimVec3 Cross(const TSimVec3& A, const TSimVec3& B);
bool operator==(const TSimVec3& A, const TSimVec3& B);
/// -0 made +0, so that values print and compare as the plain numbers.
TSimVec3 Clean(const TSimVec3& A);
TSwDoubles ToDoubles(const TSimVec3& A);

/// A plane frame: origin, two in-plane axes and the normal u x v. Sketch point (x, y, z) lies at
/// Origin + x U + y V + z N.
struct TSimFrame
{
  TSimVec3 Origin;
  TSimVec3 U{1, 0, 0};
  TSimVec3 V{0, 1, 0};
  TSimVec3 N{0, 0, 1};

  static TSimFrame Make(const TSimVec3& aOrigin, const TSimVec3& aU, const TSimVec3& aV);
  TSimVec3 ToModel(double aX, double aY, double aZ = 0) const;
  /// Sketch coordinates of a model point.
  TSimVec3 ToSketch(const TSimVec3& aPoint) const;
};

/// The default planes: Front (x, y), Top (u = x, v = -z), Right (u = -z, v = y).
TSimFrame FrontFrame();
TSimFrame TopFrame();
TSimFrame RightFrame();

/// A transform as the automation lays it out: p' = p * R * Scale + T (row vectors).
struct TSimTransform
{
  std::array<double, 9> R{1, 0, 0, 0, 1, 0, 0, 0, 1};
  TSimVec3 T;
  double Scale = 1;
  std::array<double, 3> Unused{0, 0, 0};

  static TSimTransform FromArray(const TSwDoubles& aValues);
  TSwDoubles ToArray() const;
  /// The frame as rows (plane -> model).
  static TSimTransform FromFrame(const TSimFrame& aFrame);
  /// Rotation by aAngle radians about the axis through aPoint along aAxis; quarter turns exact.
  static TSimTransform RotateAxis(const TSimVec3& aPoint, const TSimVec3& aAxis, double aAngle);
  TSimVec3 Apply(const TSimVec3& aPoint) const;
  /// This transform, then aNext.
  TSimTransform Then(const TSimTransform& aNext) const;
  TSimTransform Inverse() const;
};

/// An axis-parallel box; empty until a point is added.
struct TSimBox
{
  TSimVec3 Low, High;
  bool Empty = true;
  void Add(const TSimVec3& aPoint);
  void AddBox(const TSimBox& aBox);
  /// x1, y1, z1, x2, y2, z2; empty for an empty box.
  TSwDoubles ToArray() const;
  /// The box of the eight corners under a transform.
  TSimBox Transformed(const TSimTransform& aTransform) const;
};

/// Cosine and sine with exact values at multiples of a quarter turn.
void ExactCosSin(double aAngle, double& aCos, double& aSin);

// Vectors, frames, transforms and boxes of the substitute CAD program.
#include "platform/cad/sim/SimSwGeometry.h"

#include <cmath>

// Does the exact-minded 3D arithmetic behind sketch planes, placements and extents. Frames turn
// plane coordinates into model points and back. Transforms treat points as row vectors, p * R *
// Scale + T, so the rows of R are the images of the axes and a frame's U, V and N copy straight
// in. Results of frame and transform mapping pass through Clean, which keeps negative zeros out of
// stored or compared values. Boxes grow point by point and are re-boxed through a transform's
// Apply.
TSimVec3 operator+(const TSimVec3& A, const TSimVec3& B)
{
  return {A.X + B.X, A.Y + B.Y, A.Z + B.Z};
}

TSimVec3 operator-(const TSimVec3& A, const TSimVec3& B)
{
  return {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}

TSimVec3 operator*(const TSimVec3& A, double S)
{
  return {A.X * S, A.Y * S, A.Z * S};
}

double Dot(const TSimVec3& A, const TSimVec3& B)
{
  return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

TSimVec3 Cross(const TSimVec3& A, const TSimVec3& B)
{
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

// Exact comparison without tolerance; 0 and -0 count as equal.
bool operator==(const TSimVec3& A, const TSimVec3& B)
{
  return A.X == B.X && A.Y == B.Y && A.Z == B.Z;
}

TSimVec3 Clean(const TSimVec3& A)
{
  // Adding +0.0 turns -0 into +0 and leaves other values as they are.
  return {A.X + 0.0, A.Y + 0.0, A.Z + 0.0};
}

TSwDoubles ToDoubles(const TSimVec3& A)
{
  const TSimVec3 C = Clean(A);
  return {C.X, C.Y, C.Z};
}

TSimFrame TSimFrame::Make(const TSimVec3& aOrigin, const TSimVec3& aU, const TSimVec3& aV)
{
  TSimFrame F;
  F.Origin = Clean(aOrigin);
  F.U = Clean(aU);
  F.V = Clean(aV);
  // The normal is U x V and is not normalized, so U and V must be perpendicular unit vectors for
  // ToSketch to undo ToModel.
  F.N = Clean(Cross(aU, aV));
  return F;
}

TSimVec3 TSimFrame::ToModel(double aX, double aY, double aZ) const
{
  // Terms with a zero axis component are skipped, so axis-parallel frames map exactly.
  auto Axis = [](double C, double A) { return A == 0 ? 0.0 : C * A; };
  return Clean({Origin.X + Axis(aX, U.X) + Axis(aY, V.X) + Axis(aZ, N.X),
                Origin.Y + Axis(aX, U.Y) + Axis(aY, V.Y) + Axis(aZ, N.Y),
                Origin.Z + Axis(aX, U.Z) + Axis(aY, V.Z) + Axis(aZ, N.Z)});
}

TSimVec3 TSimFrame::ToSketch(const TSimVec3& aPoint) const
{
  const TSimVec3 D = aPoint - Origin;
  return Clean({Dot(D, U), Dot(D, V), Dot(D, N)});
}

TSimFrame FrontFrame()
{
  return TSimFrame::Make({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
}

TSimFrame TopFrame()
{
  // With V along -Z the normal is +Y: (1,0,0) x (0,0,-1) = (0,1,0).
  return TSimFrame::Make({0, 0, 0}, {1, 0, 0}, {0, 0, -1});
}

TSimFrame RightFrame()
{
  return TSimFrame::Make({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
}

TSimTransform TSimTransform::FromArray(const TSwDoubles& aValues)
{
  TSimTransform T;
  // Fewer than 13 values give the default transform; the three after the scale are optional and
  // read as 0.
  if (aValues.size() < 13)
    return T;
  for (int I = 0; I < 9; ++I)
    T.R[I] = aValues[I];
  T.T = {aValues[9], aValues[10], aValues[11]};
  T.Scale = aValues[12];
  for (int I = 0; I < 3; ++I)
    T.Unused[I] = aValues.size() > size_t(13 + I) ? aValues[13 + I] : 0.0;
  return T;
}

TSwDoubles TSimTransform::ToArray() const
{
  TSwDoubles A(R.begin(), R.end());
  A.push_back(T.X);
  A.push_back(T.Y);
  A.push_back(T.Z);
  A.push_back(Scale);
  A.insert(A.end(), Unused.begin(), Unused.end());
  for (double& V : A)
    V += 0.0;
  return A;
}

TSimTransform TSimTransform::FromFrame(const TSimFrame& aFrame)
{
  TSimTransform T;
  T.R = {aFrame.U.X, aFrame.U.Y, aFrame.U.Z, aFrame.V.X, aFrame.V.Y,
         aFrame.V.Z, aFrame.N.X, aFrame.N.Y, aFrame.N.Z};
  T.T = aFrame.Origin;
  return T;
}

// Snaps angles within rounding error of a quarter turn to exact 0, 1 or -1, since std::cos(M_PI /
// 2) leaves a tiny residue that would tilt axis-parallel geometry.
void ExactCosSin(double aAngle, double& aCos, double& aSin)
{
  const double Quarter = M_PI / 2;
  const double Turns = std::nearbyint(aAngle / Quarter);
  if (std::fabs(aAngle - Turns * Quarter) <= 1e-14 * std::max(1.0, std::fabs(aAngle)))
  {
    // The % operator keeps the sign, so 4 is added before the second one: -90 degrees gives -1,
    // then 3, hence cosine 0 and sine -1.
    const long Q = ((static_cast<long>(Turns) % 4) + 4) % 4;
    static const double C[4] = {1, 0, -1, 0};
    static const double S[4] = {0, 1, 0, -1};
    aCos = C[Q];
    aSin = S[Q];
    return;
  }
  aCos = std::cos(aAngle);
  aSin = std::sin(aAngle);
}

TSimTransform TSimTransform::RotateAxis(const TSimVec3& aPoint, const TSimVec3& aAxis,
                                        double aAngle)
{
  const double Len = std::sqrt(Dot(aAxis, aAxis));
  const TSimVec3 A = Len == 1 ? aAxis : aAxis * (1 / Len);
  double C = 1, S = 0;
  ExactCosSin(aAngle, C, S);
  const double K = 1 - C;
  // Column form M rotates column vectors; the row-vector array holds its transpose.
  const double M[9] = {C + A.X * A.X * K,       A.X * A.Y * K - A.Z * S, A.X * A.Z * K + A.Y * S,
                       A.Y * A.X * K + A.Z * S, C + A.Y * A.Y * K,       A.Y * A.Z * K - A.X * S,
                       A.Z * A.X * K - A.Y * S, A.Z * A.Y * K + A.X * S, C + A.Z * A.Z * K};
  TSimTransform T;
  for (int Row = 0; Row < 3; ++Row)
    for (int Col = 0; Col < 3; ++Col)
      T.R[Row * 3 + Col] = M[Col * 3 + Row] + 0.0;
  // The point on the axis stays: t = p - p * R.
  TSimTransform Rot = T;
  Rot.T = {};
  // For a quarter turn about Z through (1,0,0), Rot takes the point to (0,1,0), so T becomes
  // (1,-1,0) and brings it back.
  T.T = Clean(aPoint - Rot.Apply(aPoint));
  return T;
}

TSimVec3 TSimTransform::Apply(const TSimVec3& P) const
{
  // A zero matrix entry adds exactly 0, even where the coordinate is infinite and the product
  // would be NaN.
  auto Term = [](double C, double A) { return A == 0 ? 0.0 : C * A; };
  const TSimVec3 Rotated{Term(P.X, R[0]) + Term(P.Y, R[3]) + Term(P.Z, R[6]),
                         Term(P.X, R[1]) + Term(P.Y, R[4]) + Term(P.Z, R[7]),
                         Term(P.X, R[2]) + Term(P.Y, R[5]) + Term(P.Z, R[8])};
  return Clean((Scale == 1 ? Rotated : Rotated * Scale) + T);
}

// Applies this transform first and B second, so the order of the operands matters.
TSimTransform TSimTransform::Then(const TSimTransform& B) const
{
  auto Term = [](double X, double Y) { return X == 0 || Y == 0 ? 0.0 : X * Y; };
  TSimTransform P;
  for (int Row = 0; Row < 3; ++Row)
    for (int Col = 0; Col < 3; ++Col)
      P.R[Row * 3 + Col] = Term(R[Row * 3], B.R[Col]) + Term(R[Row * 3 + 1], B.R[3 + Col]) +
                           Term(R[Row * 3 + 2], B.R[6 + Col]) + 0.0;
  P.Scale = Scale * B.Scale;
  // B's rotation, scale and translation all act on this translation.
  P.T = B.Apply(T);
  return P;
}

// Transposing inverts R only while its rows are perpendicular unit vectors. A zero scale yields a
// transform that sends every finite point to the origin.
TSimTransform TSimTransform::Inverse() const
{
  TSimTransform I;
  const double InvScale = Scale == 0 ? 0 : 1 / Scale;
  for (int Row = 0; Row < 3; ++Row)
    for (int Col = 0; Col < 3; ++Col)
      I.R[Row * 3 + Col] = R[Col * 3 + Row] + 0.0;
  I.Scale = InvScale;
  // Copied after the scale is set, because the translation must be scaled back too: scale 2 with
  // T.X = 4 gives -2, and 10 maps back to 3.
  TSimTransform Rot = I;
  Rot.T = {};
  I.T = Clean(Rot.Apply(T) * -1.0);
  return I;
}

void TSimBox::Add(const TSimVec3& P)
{
  // The first point sets both corners; until then Low and High carry no meaning.
  if (Empty)
  {
    Low = High = P;
    Empty = false;
    return;
  }
  Low = {std::min(Low.X, P.X), std::min(Low.Y, P.Y), std::min(Low.Z, P.Z)};
  High = {std::max(High.X, P.X), std::max(High.Y, P.Y), std::max(High.Z, P.Z)};
}

void TSimBox::AddBox(const TSimBox& aBox)
{
  // An empty box's corners must not stretch this one.
  if (aBox.Empty)
    return;
  Add(aBox.Low);
  Add(aBox.High);
}

TSwDoubles TSimBox::ToArray() const
{
  if (Empty)
    return {};
  const TSimVec3 L = Clean(Low), H = Clean(High);
  return {L.X, L.Y, L.Z, H.X, H.Y, H.Z};
}

TSimBox TSimBox::Transformed(const TSimTransform& aTransform) const
{
  TSimBox B;
  if (Empty)
    return B;
  for (int I = 0; I < 8; ++I)
    B.Add(aTransform.Apply(
        {(I & 1) ? High.X : Low.X, (I & 2) ? High.Y : Low.Y, (I & 4) ? High.Z : Low.Z}));
  return B;
}

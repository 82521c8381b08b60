// Sketch and pattern read-back into outline lists.
#include "swlayer/SketchReadBack.h"

#include "geometry/MathUtils.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwLayerNumbers.h"

#include <cmath>

namespace
{

// Record layouts of the sketch data arrays.
constexpr size_t cLineRecord = 7;
// Values used per arc: 0 kind, 1 and 2 start, 4 and 5 end, 7 and 8 centre, 10 direction. The
// length is also the step from record to record.
constexpr size_t cArcRecord = 11;

/// The number of whole records the array holds, at most the count the sketch reports.
size_t RecordCount(int aCount, const TSwDoubles& aValues, size_t aLength)
{
  if (aCount <= 0)
    return 0;
  // Integer division drops an incomplete last record: 20 values at 7 per record hold 2, so a
  // reported count of 3 yields 2 and no read passes the array's end.
  return std::min(static_cast<size_t>(aCount), aValues.size() / aLength);
}

void AppendLines(const std::shared_ptr<ISketch>& aSketch, double aSign,
                 TBoardOutlineObjectList& aList)
{
  const int Count = aSketch->GetLineCount();
  const TSwDoubles V = aSketch->GetLines2();
  for (size_t I = 0, N = RecordCount(Count, V, cLineRecord); I < N; ++I)
  {
    // Values 1 and 2 are the start point, 4 and 5 the end point; the third coordinate of each is
    // skipped because the outline is flat.
    const double* R = &V[I * cLineRecord];
    if (R[0] != swSketchRecordProfile)
      continue;
    aList.AddLine(R[1] * aSign, R[2] * aSign, R[4] * aSign, R[5] * aSign);
  }
}

void AppendArcs(const std::shared_ptr<ISketch>& aSketch, bool aPadMode, double aSign,
                TBoardOutlineObjectList& aList)
{
  const int Count = aSketch->GetArcCount();
  const TSwDoubles V = aSketch->GetArcs2();
  for (size_t I = 0, N = RecordCount(Count, V, cArcRecord); I < N; ++I)
  {
    const double* R = &V[I * cArcRecord];
    if (R[0] != swSketchRecordProfile)
      continue;
    double X1 = R[1], Y1 = R[2], X2 = R[4], Y2 = R[5];
    const double XC = R[7], YC = R[8];
    // The radius is not taken from the record but measured from the centre to the start point,
    // before any swap or sign change; neither would alter it.
    const double Rad = PointDistance(XC, YC, X1, Y1);
    double StartAngle = TOutlineObject::CalculateAngle(X1, Y1, XC, YC, 0);
    double EndAngle = TOutlineObject::CalculateAngle(X2, Y2, XC, YC, 0);
    // Elements run counter-clockwise: a clockwise record runs from its end to its start.
    if (!(R[10] > 0))
    {
      std::swap(StartAngle, EndAngle);
      std::swap(X1, X2);
      std::swap(Y1, Y2);
    }
    // Equal angles mean that start and end lie in the same direction from the centre, which is a
    // full circle. It needs no half turn of its angles, only of its centre, so it is finished
    // before that step.
    if (StartAngle == EndAngle)
    {
      aList.Add(TOutlineObject::Create(aPadMode ? etCircularPad : etCircle, 0, 0, 0, 0, XC * aSign,
                                       YC * aSign, Rad, 0, 360, false));
      continue;
    }
    if (aSign < 0)
    {
      // Seen from behind every point turns half a turn about the origin; the angles turn with
      // them, or the arcs would no longer join the lines.
      StartAngle = std::fmod(StartAngle + 180.0, 360.0);
      // Example: an arc from 270 to 0 degrees becomes 90 to 180, since 450 wraps to 90. The wrap
      // keeps the angles below 360.
      EndAngle = std::fmod(EndAngle + 180.0, 360.0);
    }
    aList.Add(TOutlineObject::Create(etArc, X1 * aSign, Y1 * aSign, X2 * aSign, Y2 * aSign,
                                     XC * aSign, YC * aSign, Rad, StartAngle, EndAngle, false));
  }
}

/// Lines joining consecutive points of aCount points from aValues[aAt]; false when the array is
/// too short for them.
bool AppendPolyline(const TSwDoubles& aValues, size_t aAt, double aCount,
                    TBoardOutlineObjectList& aList)
{
  // The count comes from the data as a double, so it is checked before the cast; the negated
  // comparison also rejects NaN. aAt must not exceed the array size, or the unsigned subtraction
  // would wrap; the caller checks this first.
  if (!(aCount >= 0) || aCount > static_cast<double>((aValues.size() - aAt) / 3))
    return false;
  const size_t N = static_cast<size_t>(aCount);
  // Starts at the second point, so a count of 0 or 1 adds no line and still succeeds.
  for (size_t K = 1; K < N; ++K)
  {
    const double* A = &aValues[aAt + (K - 1) * 3];
    const double* B = &aValues[aAt + K * 3];
    aList.AddLine(A[0], A[1], B[0], B[1]);
  }
  return true;
}

} // namespace

void GetSketchLines(const std::shared_ptr<ISketch>& aSketch, TBoardOutlineObjectList& aList)
{
  if (aSketch)
    AppendLines(aSketch, 1, aList);
}

void GetSketchArcs(const std::shared_ptr<ISketch>& aSketch, bool aPadMode,
                   TBoardOutlineObjectList& aList)
{
  if (aSketch)
    AppendArcs(aSketch, aPadMode, 1, aList);
}

void AddSketchSegmentsToOutlineList(const std::shared_ptr<ISketch>& aSketch, bool aFirstForm,
                                    TBoardOutlineObjectList& aList)
{
  if (!aSketch)
    return;
  TBoardOutlineObjectList Temp;
  const auto Feature = aSketch->GetFeature();
  Temp.ListName = Feature ? Feature->Name() : std::string();
  const int Count = aSketch->GetSplineCount();
  const TSwDoubles V = aFirstForm ? aSketch->GetSplinePointData() : aSketch->GetSplineData();
  size_t At = 0;
  for (int S = 0; S < Count; ++S)
  {
    // First form: n, points. Second form: unused, kind, n, points.
    const size_t Head = aFirstForm ? 1 : 3;
    // Makes sure the count can be read and that the points start within the array, as
    // AppendPolyline requires.
    if (At + Head > V.size())
      break;
    const double N = V[At + Head - 1];
    const bool Take = aFirstForm || V[At + 1] == swSketchRecordProfile;
    TBoardOutlineObjectList Lines;
    // A count that does not fit leaves the start of the next spline unknown, so reading ends here;
    // splines gathered before it are kept. The points of unwanted kinds are checked too, because
    // their count is needed to step over them.
    if (!AppendPolyline(V, At + Head, N, Lines))
      break;
    if (Take)
      Temp.MoveObjectsFromList(Lines);
    // Steps over header and points, three values each: with 3 points the first form advances by 1
    // + 9 = 10, the second by 3 + 9 = 12.
    At += Head + static_cast<size_t>(N) * 3;
  }
  if (!Temp.IsEmpty())
    aList.MoveObjectsFromList(Temp);
}

bool ReadSketchLinesAndArcs(const std::shared_ptr<ISketch>& aSketch, bool aPadMode,
                            TBoardOutlineObjectList& aList)
{
  try
  {
    if (!aSketch)
      return true;
    // One sign is used for both lines and arcs, so that their end points still meet. It is fetched
    // inside the try block because it calls the CAD program as well.
    const double Sign = GetSketchAxisSign(aSketch);
    AppendLines(aSketch, Sign, aList);
    AppendArcs(aSketch, aPadMode, Sign, aList);
    return true;
  }
  catch (const ESwError&)
  {
    return false;
  }
}

int GetSketchAxisSign(const std::shared_ptr<ISketch>& aSketch)
{
  if (!aSketch)
    return 1;
  const auto Transform = aSketch->ModelToSketchTransform();
  const TSwDoubles V = Transform ? Transform->ArrayData() : TSwDoubles{};
  // The comparison is exact: a sketch turned by another angle, with a first value of 0 or 0.5 for
  // example, counts as seen from the front.
  return !V.empty() && V[0] == -1 ? -1 : 1;
}

double GetFeatureBoxMinimum(const std::shared_ptr<IFeature>& aFeature, bool aFront)
{
  const TSwDoubles Box = aFeature ? aFeature->GetBox() : TSwDoubles{};
  // The box holds three minimum values followed by three maximum values; anything shorter is
  // treated as no box.
  if (Box.size() < 6)
    return -1;
  const double Minimum = aFront ? Box[2] : Box[1];
  return std::fabs(Minimum) <= cSketchBoxZeroInMetres ? 0.0 : Minimum;
}

bool ReadSeedFeatureOutline(const std::shared_ptr<IFeature>& aFeature,
                            TBoardOutlineObjectList& aList)
{
  const auto Sketch = GetProfileSketch(aFeature);
  if (!Sketch)
    return false;
  ReadSketchLinesAndArcs(Sketch, true, aList);
  // Tests the whole list, so the caller must pass an empty one for this to tell that the sketch
  // gave nothing.
  if (aList.IsEmpty())
    return false;
  aList.BodyHeight = GetExtrusionDepth(aFeature);
  aList.offset = GetFeatureBoxMinimum(aFeature, true);
  aList.Colour = GetMaterialColour(aFeature);
  aList.Opacity = GetMaterialTransparency(aFeature);
  return aList.MakeListWithTolerance(aList, cSketchLoopToleranceInMetres,
                                     cSketchLoopToleranceInMetres);
}

bool GetLinearPatternOutlines(const std::shared_ptr<IModelDoc2>& aDoc,
                              const std::shared_ptr<IFeature>& aPattern, TOutlineLists& aOutlines,
                              TSwInterfaceList& aFeatures)
{
  if (!aPattern)
    return false;
  // The cast yields null for a missing definition as well as for one of another feature type.
  const auto Data = std::dynamic_pointer_cast<ILinearPatternFeatureData>(aPattern->GetDefinition());
  if (!Data)
    return false;
  auto Result = std::make_shared<TBoardOutlineObjectList>();
  std::shared_ptr<IFeature> Seed;
  const auto Seeds = Data->GetPatternFeatureArray();
  // Only the first seed feature is used, looked up by name in the document.
  if (!Seeds.empty() && Seeds.front())
    Seed = FindFeatureByName(aDoc, Seeds.front()->Name());
  TBoardOutlineObjectList SeedList;
  if (Seed)
    ReadSeedFeatureOutline(Seed, SeedList);
  // If the seed was not found or has no loops, Result stays empty and goes to the loop check below
  // like that.
  if (Seed && SeedList.CountLoops() > 0)
  {
    const double Spacing1 = Data->D1Spacing();
    const double Spacing2 = Data->D2Spacing();
    const int Count1 = Data->D1TotalInstances();
    const int Count2 = Data->D2TotalInstances();
    // Without a straight edge along the first direction the directions are unknown: every copy
    // stays on the seed.
    double Sign1 = 0, Sign2 = 0;
    if (Data->GetD1AxisType() == swLinearPatternAxisEdge)
    {
      Sign1 = Data->D1ReverseDirection() ? 1 : -1;
      if (Data->GetD2AxisType() == swLinearPatternAxisEdge)
        Sign2 = Data->D2ReverseDirection() ? 1 : -1;
    }
    TBoardOutlineObjectList Working;
    Working.AddFromList(SeedList);
    for (int I = 0; I < Count1; ++I)
    {
      // The offset builds up in Working, which is why the first pass adds none: 3 instances at
      // spacing 0.01 with sign 1 land at Y 0, 0.01 and 0.02.
      if (I > 0)
        Working.AddOffsetToList(0, Sign1 * Spacing1);
      Result->AddFromList(Working);
    }
    if (!Data->PatternSeedOnly())
    {
      Working.ClearList();
      // Working now holds the whole first column, and each further step shifts and adds all of it:
      // 3 by 2 instances give 6 copies.
      Working.AddDataFromList(*Result);
      for (int K = 1; K < Count2; ++K)
      {
        Working.AddOffsetToList(-Sign2 * Spacing2, 0);
        Result->AddDataFromList(Working);
      }
    }
    else
    {
      // The second direction repeats the seed alone: column k holds one copy of the seed.
      for (int K = 1; K < Count2; ++K)
      {
        TBoardOutlineObjectList Copy;
        Copy.AddDataFromList(SeedList);
        // Each copy starts afresh from the seed, so the offset is multiplied by K instead of
        // building up. 3 by 2 instances give 3 + 1 = 4 copies here.
        Copy.AddOffsetToList(-K * Sign2 * Spacing2, 0);
        Result->AddDataFromList(Copy);
      }
    }
  }
  if (!Result->MakeListWithTolerance(*Result, cSketchLoopToleranceInMetres,
                                     cSketchLoopToleranceInMetres))
    return false;
  // Both lists grow together, and only after the loops have closed, so callers that start with two
  // empty lists find an outline and its seed at the same index.
  aOutlines.Add(Result);
  aFeatures.push_back(Seed);
  return true;
}

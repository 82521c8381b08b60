// Looks into CAD documents for tests: features by tag, sketch segments in model coordinates, a
// part's section at a height, and each component's placement decoded from its transform.
#pragma once

#include "geometry/PcbObjectList.h"
#include "platform/cad/SldWorks.h"

#include <array>

namespace SwProbe
{

/// The feature (top-level or sub-feature) carrying an attribute instance named aTag (any case).
std::shared_ptr<IFeature> FeatureByTag(const std::shared_ptr<IModelDoc2>& aDoc,
                                       const std::string& aTag);

/// A sketch segment with its points in model coordinates (metres).
struct TModelSegment
{
  int Type = swSketchLINE;
  std::array<double, 3> Start{}, End{}, Centre{};
  double Radius = 0;
  int Direction = 0;
  bool Construction = false;
};
std::vector<TModelSegment> SegmentsInModel(const std::shared_ptr<ISketch>& aSketch);
/// The mid-point of an arc (in model coordinates): the point halfway along its sweep.
std::array<double, 3> ArcMidPoint(const std::shared_ptr<ISketch>& aSketch,
                                  const std::shared_ptr<ISketchArc>& aArc);

/// The part's material cut by the plane at aHeight across the board: z with aFront, else y. The
/// profiles of the bosses spanning the height, united, minus those of the cuts spanning it, in
/// nanometres of the board plane (x, y with aFront, else x, -z).
TOutlineLists Section(const std::shared_ptr<IModelDoc2>& aPart, double aHeight, bool aFront);
/// Enclosed area of a section in square metres (holes count negative).
double Area(const TOutlineLists& aSection);

/// A component's place read from its transform as the placement records read it.
struct TPlacement
{
  double X = 0, Y = 0, Z = 0, Angle = 0;
  bool Top = true;
};
TPlacement Placement(const std::shared_ptr<IComponent2>& aComponent, bool aFront);

} // namespace SwProbe

// Builds CAD documents for tests through the automation interfaces: sketches on planes and faces,
// rectangles, circles, lines and arcs, extrusions and cuts.
#pragma once

#include "platform/cad/SldWorks.h"

#include <array>

class TSwPartBuilder
{
public:
  explicit TSwPartBuilder(std::shared_ptr<IModelDoc2> aDoc);

  /// The feature of that name (case-insensitive), walking the tree; nullptr when absent.
  std::shared_ptr<IFeature> Feature(const std::string& aName) const;
  /// Opens a sketch on a plane feature or on a face.
  TSwPartBuilder& SketchOn(const std::shared_ptr<IFeature>& aPlane);
  TSwPartBuilder& SketchOn(const std::shared_ptr<IFace2>& aFace);
  TSwPartBuilder& SketchOn(const std::string& aPlaneName) { return SketchOn(Feature(aPlaneName)); }
  TSwPartBuilder& Rectangle(double aX1, double aY1, double aX2, double aY2);
  TSwPartBuilder& Line(double aX1, double aY1, double aX2, double aY2);
  TSwPartBuilder& Circle(double aXC, double aYC, double aRadius);
  TSwPartBuilder& Arc(double aXC, double aYC, double aX1, double aY1, double aX2, double aY2,
                      int aDirection);
  /// Spline through the points (sketch axes, metres).
  TSwPartBuilder& Spline(const std::vector<std::array<double, 2>>& aPoints);
  /// Boss extrusion of the open sketch in one direction.
  std::shared_ptr<IFeature> Extrude(double aDepth, bool aReverse = false, bool aMerge = true,
                                    double aStartOffset = 0);
  /// Blind cut of the open sketch into the material.
  std::shared_ptr<IFeature> Cut(double aDepth);
  /// Through-all cut of the open sketch, one way or both.
  std::shared_ptr<IFeature> CutThroughAll(bool aBothWays = false);
  /// Closes the open sketch; the sketch as a feature.
  std::shared_ptr<IFeature> CloseSketch();

  /// One direction of a linear pattern.
  struct TPatternDirection
  {
    int AxisKind = swLinearPatternAxisEdge;
    std::array<double, 3> Vector{1, 0, 0}; // unit, model axes
    double Spacing = 0;                    // metres
    int Count = 1;                         // instances, the seed included
    bool Reverse = false;
  };
  /// A linear pattern "LPattern<n>" of the seeds at the end of the tree (the substitute's own
  /// door: the system reads patterns, it never makes them).
  std::shared_ptr<IFeature> LinearPattern(const std::vector<std::shared_ptr<IFeature>>& aSeeds,
                                          const TPatternDirection& aD1,
                                          const TPatternDirection& aD2, bool aSeedOnly = false);

  std::shared_ptr<IModelDoc2> Doc;
  std::shared_ptr<ISketchManager> Sketches;
};

/// The first face of a feature whose normal is exactly (aX, aY, aZ); nullptr when none.
std::shared_ptr<IFace2> FaceWithNormal(const std::shared_ptr<IFeature>& aFeature, double aX,
                                       double aY, double aZ);

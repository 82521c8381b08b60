// Sketches, their segments and texts, the sketch manager that draws them, and the selection
// manager of a document.
#pragma once

#include "platform/cad/SwFeature.h"

class ISketch;

/// A point of a sketch, in sketch coordinates (metres).
class ISketchPoint : public virtual ISwDispatch
{
public:
  virtual double X() = 0;
  virtual double Y() = 0;
  virtual double Z() = 0;
};

/// An entity of a sketch: line, arc (a circle is a closed arc), spline or text.
class ISketchSegment : public virtual ISwDispatch
{
public:
  /// swSketchLINE, swSketchARC, swSketchSPLINE or swSketchTEXT.
  virtual int GetType() = 0;
  virtual bool ConstructionGeometry() = 0;
  virtual void SetConstructionGeometry(bool aConstruction) = 0;
  /// Selects the segment with a mark; without aAppend the selection is cleared first.
  virtual bool Select4(bool aAppend, int aMark) = 0;
  virtual std::shared_ptr<ISketch> GetSketch() = 0;
};

class ISketchLine : public virtual ISketchSegment
{
public:
  virtual std::shared_ptr<ISketchPoint> GetStartPoint2() = 0;
  virtual std::shared_ptr<ISketchPoint> GetEndPoint2() = 0;
};

class ISketchArc : public virtual ISketchSegment
{
public:
  virtual std::shared_ptr<ISketchPoint> GetStartPoint2() = 0;
  virtual std::shared_ptr<ISketchPoint> GetEndPoint2() = 0;
  virtual std::shared_ptr<ISketchPoint> GetCenterPoint2() = 0;
  virtual double GetRadius() = 0;
  /// +1 counter-clockwise in sketch axes, -1 clockwise.
  virtual int GetRotationDir() = 0;
  virtual bool IsCircle() = 0;
};

/// Character format of a sketch text.
struct TSwTextFormat
{
  double CharHeight = 0.0025; // metres
  std::string TypeFaceName = "Century Gothic";
  double WidthFactor = 1.0;
  bool Bold = false;
  bool Italic = false;
};

class ISketchText : public virtual ISketchSegment
{
public:
  virtual std::string GetText() = 0;
  virtual std::shared_ptr<ISketchPoint> GetCoordinates() = 0;
  virtual TSwTextFormat GetTextFormat() = 0;
  virtual bool SetTextFormat(bool aUseDocumentFormat, const TSwTextFormat& aFormat) = 0;
};

/// A sketch: its segments, its placement and the check for use by a feature.
class ISketch : public virtual ISwDispatch
{
public:
  virtual std::vector<std::shared_ptr<ISketchSegment>> GetSketchSegments() = 0;
  /// Model-to-sketch transform (the inverse of the sketch plane's frame).
  virtual std::shared_ptr<IMathTransform> ModelToSketchTransform() = 0;
  /// The plane or face the sketch lies on; aKind swSketchReferencePlane or swSketchReferenceFace.
  virtual std::shared_ptr<ISwDispatch> GetReferenceEntity(int& aKind) = 0;
  /// 0 when the sketch can make a feature of kind aFeatureKind, else the reason: 5 no contour
  /// geometry, 6 an open contour.
  virtual int CheckFeatureUse(int aFeatureKind) = 0;
  /// The sketch as a feature of the tree.
  virtual std::shared_ptr<IFeature> GetFeature() = 0;

  // The sketch's entities as flat arrays of records, in sketch coordinates (metres, z 0). The kind
  // value of a record is 2 for an entity of the profile, 1 for construction geometry.

  /// Number of line records of GetLines2.
  virtual int GetLineCount() = 0;
  /// 7 values a line: kind, start x y z, end x y z.
  virtual TSwDoubles GetLines2() = 0;
  /// Number of arc records of GetArcs2 (circles included).
  virtual int GetArcCount() = 0;
  /// 11 values an arc: kind, start x y z, end x y z, centre x y z, direction (+1
  /// counter-clockwise, -1 clockwise). A circle's start and end are its point at angle 0.
  virtual TSwDoubles GetArcs2() = 0;
  /// Number of splines.
  virtual int GetSplineCount() = 0;
  /// The splines' points, one spline after the other: point count n, then n points x y z.
  virtual TSwDoubles GetSplinePointData() = 0;
  /// The splines' data, one after the other: 0 (not used), kind, point count n, then n points
  /// x y z.
  virtual TSwDoubles GetSplineData() = 0;
  /// Numbers of ellipses, parabolas and polylines: entities a sketch can hold that the system
  /// does not read.
  virtual int GetEllipseCount() = 0;
  virtual int GetParabolaCount() = 0;
  virtual int GetPolylineCount() = 0;
};

/// Draws into the active sketch. Coordinates are in sketch axes (metres); z is ignored.
class ISketchManager : public virtual ISwDispatch
{
public:
  /// Closes the active sketch, or opens "Sketch<n>" on the selected plane or planar face.
  virtual void InsertSketch(bool aUpdateEditRebuild) = 0;
  virtual std::shared_ptr<ISketch> ActiveSketch() = 0;
  /// Empty for a zero-length line or without an active sketch.
  virtual std::shared_ptr<ISketchSegment> CreateLine(double aX1, double aY1, double aZ1, double aX2,
                                                     double aY2, double aZ2) = 0;
  /// Arc about (aXC, aYC) from the first to the second point; aDirection +1 counter-clockwise.
  virtual std::shared_ptr<ISketchSegment> CreateArc(double aXC, double aYC, double aZC, double aX1,
                                                    double aY1, double aZ1, double aX2, double aY2,
                                                    double aZ2, short aDirection) = 0;
  /// Circle about (aXC, aYC) through (aXP, aYP).
  virtual std::shared_ptr<ISketchSegment> CreateCircle(double aXC, double aYC, double aZC,
                                                       double aXP, double aYP, double aZP) = 0;
  /// Spline through the points (x y z each, at least two); empty without an active sketch.
  virtual std::shared_ptr<ISketchSegment> CreateSpline(const TSwDoubles& aPoints) = 0;
  /// Axis-parallel rectangle through two corners: its four lines.
  virtual std::vector<std::shared_ptr<ISketchSegment>>
  CreateCornerRectangle(double aX1, double aY1, double aZ1, double aX2, double aY2, double aZ2) = 0;
  /// Parallelogram through three corners (the fourth completes it): its four lines.
  virtual std::vector<std::shared_ptr<ISketchSegment>>
  CreateParallelogram(double aX1, double aY1, double aZ1, double aX2, double aY2, double aZ2,
                      double aX3, double aY3, double aZ3) = 0;
  /// Entities go straight into the sketch (recorded).
  virtual bool GetAddToDB() = 0;
  virtual void SetAddToDB(bool aOn) = 0;
  /// Entities are shown as they are added (recorded).
  virtual bool GetDisplayWhenAdded() = 0;
  virtual void SetDisplayWhenAdded(bool aOn) = 0;
};

/// The selection of one document: objects with marks, in selection order.
class ISelectionMgr : public virtual ISwDispatch
{
public:
  /// Number of selected objects with aMark (-1: any mark).
  virtual int GetSelectedObjectCount2(int aMark) = 0;
  /// The aIndex-th (from 1) object with aMark (-1: any); empty when out of range.
  virtual std::shared_ptr<ISwDispatch> GetSelectedObject6(int aIndex, int aMark) = 0;
  virtual int GetSelectedObjectMark(int aIndex) = 0;
  /// The kind of the aIndex-th (from 1) object with aMark: 1 an edge, 2 a face, 9 a sketch, 10 a
  /// sketch segment, 20 a component, 22 any other feature, 25 a sketch point; 0 when out of range.
  virtual int GetSelectedObjectType3(int aIndex, int aMark) = 0;
  /// Takes the aIndex-th (from 1) object out of the selection.
  virtual bool DeSelect2(int aIndex, int aMark) = 0;
};

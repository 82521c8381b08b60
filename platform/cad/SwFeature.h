// Features of the feature tree, their definitions, reference planes, faces and bodies, and the
// feature manager that makes them.
#pragma once

#include "platform/cad/SwAttribute.h"
#include "platform/cad/SwMath.h"

class IBody2;
class IFace2;
class IFeature;
class IModelDoc2;
class IComponent2;

/// One entry of the feature tree: a plane, sketch, extrusion, cut, revolve, folder, attribute,
/// coordinate system or component reference.
class IFeature : public virtual IEntity
{
public:
  virtual std::string Name() = 0;
  /// Renames the feature; false (the name unchanged) when another entry of the tree has the name
  /// (case-insensitive) or the name is empty.
  virtual bool SetName(const std::string& aName) = 0;
  /// "ProfileFeature", "Extrusion", "Boss", "Cut", "Revolution", "LPattern", "RefPlane",
  /// "CoordSys", "FtrFolder", "Attribute", "Reference".
  virtual std::string GetTypeName() = 0;
  virtual std::string Description() = 0;
  virtual void SetDescription(const std::string& aDescription) = 0;
  /// A folder's features in the folder's order (the folder's IFeatureFolder::GetFeatures); empty
  /// for any other feature.
  virtual std::vector<std::shared_ptr<IFeature>> GetFolderFeatures() = 0;
  /// The next top-level feature (for a sub-feature: empty); empty after the last.
  virtual std::shared_ptr<IFeature> GetNextFeature() = 0;
  virtual std::shared_ptr<IFeature> GetFirstSubFeature() = 0;
  /// The next sibling below the same parent; empty after the last.
  virtual std::shared_ptr<IFeature> GetNextSubFeature() = 0;
  /// The features this one was made from (a solid's sketch, a sketch's plane or the feature whose
  /// face carries it, an offset plane's base).
  virtual std::vector<std::shared_ptr<IFeature>> GetParents() = 0;
  /// The object behind the entry: ISketch, IRefPlane, IAttribute, IComponent2; the feature itself
  /// for solids and folders.
  virtual std::shared_ptr<ISwDispatch> GetSpecificFeature2() = 0;
  /// The definition data: IExtrudeFeatureData2 for extrusions and cuts,
  /// ILinearPatternFeatureData for linear patterns, ICoordinateSystemFeatureData for coordinate
  /// systems, else empty.
  virtual std::shared_ptr<ISwDispatch> GetDefinition() = 0;
  /// Writes back a definition taken from GetDefinition after AccessSelections.
  virtual bool ModifyDefinition(const std::shared_ptr<ISwDispatch>& aDefinition,
                                const std::shared_ptr<IModelDoc2>& aModel,
                                const std::shared_ptr<IComponent2>& aComponent) = 0;
  /// Faces the feature made (solids only), in order: caps, then one side per profile segment.
  virtual std::vector<std::shared_ptr<IFace2>> GetFaces() = 0;
  virtual int GetFaceCount() = 0;
  /// Bounding box x1, y1, z1, x2, y2, z2 (metres); empty for entries without geometry.
  virtual TSwDoubles GetBox() = 0;
  virtual bool Select2(bool aAppend, int aMark) = 0;
  virtual bool DeSelect() = 0;
  /// State 0 suppresses, 1 unsuppresses.
  virtual bool SetSuppression2(int aState, int aConfigurationOption,
                               const TSwStrings& aConfigurationNames) = 0;
  virtual bool IsSuppressed() = 0;
  /// Whether the feature (for a component's entry: the component) is suppressed in
  /// configurations: the one shown (swThisConfiguration), every one in the document's order
  /// (swAllConfiguration), or those named (swSpecifyConfiguration), one value each; empty when
  /// a name names no configuration or the option is another.
  virtual std::vector<bool> IsSuppressed2(int aConfigurationOption,
                                          const TSwStrings& aConfigurationNames) = 0;
  /// Material property values (red, green, blue, ambient, diffuse, specular, shininess,
  /// transparency, emission); empty when the feature has none of its own.
  virtual TSwDoubles GetMaterialPropertyValues2(int aConfigurationOption,
                                                const TSwStrings& aConfigurationNames) = 0;
  virtual bool SetMaterialPropertyValues2(const TSwDoubles& aValues, int aConfigurationOption,
                                          const TSwStrings& aConfigurationNames) = 0;
};

/// The plane behind a reference-plane feature.
class IRefPlane : public virtual ISwDispatch
{
public:
  /// The plane's frame as rows: u (0-2), v (3-5), normal (6-8), origin (9-11), scale 12.
  virtual std::shared_ptr<IMathTransform> Transform() = 0;
};

/// The definition of a coordinate system.
class ICoordinateSystemFeatureData : public virtual ISwDispatch
{
public:
  /// The coordinate system's frame: its axes as rows (0-8), its origin (9-11), scale 12.
  virtual std::shared_ptr<IMathTransform> Transform() = 0;
  /// Opens the definition for editing; false when the model is not the feature's.
  virtual bool AccessSelections(const std::shared_ptr<IModelDoc2>& aModel,
                                const std::shared_ptr<IComponent2>& aComponent) = 0;
  virtual void ReleaseSelectionAccess() = 0;
  /// The entity the origin lies on (a sketch point or vertex); written back by ModifyDefinition.
  virtual void SetOriginEntity(const std::shared_ptr<ISwDispatch>& aEntity) = 0;
};

/// The definition of a linear pattern: copies of its seed features along one or two directions.
class ILinearPatternFeatureData : public virtual ISwDispatch
{
public:
  /// Distance between neighbouring instances of the first / second direction (metres).
  virtual double D1Spacing() = 0;
  virtual double D2Spacing() = 0;
  /// Number of instances of a direction, the seed included.
  virtual int D1TotalInstances() = 0;
  virtual int D2TotalInstances() = 0;
  virtual bool D1ReverseDirection() = 0;
  virtual bool D2ReverseDirection() = 0;
  /// What gives a direction: swLinearPatternAxisEdge (1) for a straight edge.
  virtual int GetD1AxisType() = 0;
  virtual int GetD2AxisType() = 0;
  /// Whether the second direction repeats the seed alone instead of the first direction's row.
  virtual bool PatternSeedOnly() = 0;
  /// The seed features, in the order they were chosen.
  virtual std::vector<std::shared_ptr<IFeature>> GetPatternFeatureArray() = 0;
};

/// The definition of an extrusion or cut.
class IExtrudeFeatureData2 : public virtual ISwDispatch
{
public:
  /// Opens the definition for editing; false when the model is not the feature's.
  virtual bool AccessSelections(const std::shared_ptr<IModelDoc2>& aModel,
                                const std::shared_ptr<IComponent2>& aComponent) = 0;
  virtual void ReleaseSelectionAccess() = 0;
  /// Depth of the first (aForward) or second direction in metres.
  virtual double GetDepth(bool aForward) = 0;
  virtual void SetDepth(bool aForward, double aDepth) = 0;
  /// End condition of a direction (swEndCondBlind, swEndCondThroughAll).
  virtual int GetEndCondition(bool aForward) = 0;
  /// swStartSketchPlane or swStartOffset.
  virtual int GetStartCondition() = 0;
  virtual double GetStartOffset() = 0;
  virtual bool GetStartOffsetReverse() = 0;
  virtual bool GetReverseDirection() = 0;
  virtual bool GetBothDirections() = 0;
  virtual bool GetMerge() = 0;
};

/// The curve an edge lies on, asked only what kind it is.
class ICurve : public virtual ISwDispatch
{
public:
  virtual bool IsLine() = 0;
  /// A circle, or an arc of one.
  virtual bool IsCircle() = 0;
};

/// An edge of a face: selected, or asked for its curve.
class IEdge : public virtual ISwDispatch
{
public:
  virtual bool Select4(bool aAppend, int aMark) = 0;
  virtual std::shared_ptr<ICurve> GetCurve() = 0;
};

/// A face of a solid.
class IFace2 : public virtual ISwDispatch
{
public:
  /// Unit normal pointing out of the material for a planar face; (0, 0, 0) for a curved one.
  virtual TSwDoubles Normal() = 0;
  virtual std::shared_ptr<IBody2> GetBody() = 0;
  virtual std::shared_ptr<IFeature> GetFeature() = 0;
  /// The next face of the same body; empty after the last.
  virtual std::shared_ptr<IFace2> GetNextFace() = 0;
  virtual bool Select2(bool aAppend, int aMark) = 0;
  /// Bounding box x1, y1, z1, x2, y2, z2.
  virtual TSwDoubles GetBox() = 0;
  /// The edges bounding the face.
  virtual std::vector<std::shared_ptr<IEdge>> GetEdges() = 0;
  virtual int GetEdgeCount() = 0;
};

/// A solid body of a part.
class IBody2 : public virtual ISwDispatch
{
public:
  virtual std::string Name() = 0;
  virtual int GetFaceCount() = 0;
  virtual std::shared_ptr<IFace2> GetFirstFace() = 0;
  virtual std::vector<std::shared_ptr<IFace2>> GetFaces() = 0;
  /// Bounding box x1, y1, z1, x2, y2, z2.
  virtual TSwDoubles GetBodyBox() = 0;
};

/// Makes and organises the features of one document.
class IFeatureManager : public virtual ISwDispatch
{
public:
  /// Boss extrusion of the active sketch (or the selected one). Directions: aSingleDirection, or
  /// both; aReverseDirection turns the first round. End conditions aEndCondition1/2
  /// (swEndCondBlind ...), depths aDepth1/2. aStartCondition swStartOffset starts at aStartOffset
  /// (against the sketch normal with aFlipStartOffset). Empty without a usable sketch or for a
  /// first depth <= 0.
  virtual std::shared_ptr<IFeature>
  FeatureExtrusion2(bool aSingleDirection, bool aFlipSideToCut, bool aReverseDirection,
                    int aEndCondition1, int aEndCondition2, double aDepth1, double aDepth2,
                    bool aDraft1, bool aDraft2, bool aDraftOutward1, bool aDraftOutward2,
                    double aDraftAngle1, double aDraftAngle2, bool aOffsetReverse1,
                    bool aOffsetReverse2, bool aTranslateSurface1, bool aTranslateSurface2,
                    bool aMerge, bool aUseFeatureScope, bool aUseAutoSelect, int aStartCondition,
                    double aStartOffset, bool aFlipStartOffset) = 0;
  /// Cut extrusion of the active sketch: the same arguments as a boss without merge, plus the
  /// normal-cut flag and the assembly scope flags.
  virtual std::shared_ptr<IFeature>
  FeatureCut3(bool aSingleDirection, bool aFlipSideToCut, bool aReverseDirection,
              int aEndCondition1, int aEndCondition2, double aDepth1, double aDepth2, bool aDraft1,
              bool aDraft2, bool aDraftOutward1, bool aDraftOutward2, double aDraftAngle1,
              double aDraftAngle2, bool aOffsetReverse1, bool aOffsetReverse2,
              bool aTranslateSurface1, bool aTranslateSurface2, bool aNormalCut,
              bool aUseFeatureScope, bool aUseAutoSelect, bool aAssemblyFeatureScope,
              bool aAutoSelectComponents, bool aPropagateFeatureToParts, int aStartCondition,
              double aStartOffset, bool aFlipStartOffset) = 0;
  /// Revolve of the active sketch about its line selected with mark 4 (else its first
  /// construction line) through aAngle radians.
  virtual std::shared_ptr<IFeature>
  FeatureRevolve2(bool aSingleDirection, bool aIsSolid, bool aIsThin, bool aIsCut,
                  bool aReverseDirection, bool aBothDirectionUpToSameEntity, int aDir1Type,
                  int aDir2Type, double aDir1Angle, double aDir2Angle, bool aOffsetReverse1,
                  bool aOffsetReverse2, double aOffsetDistance1, double aOffsetDistance2,
                  int aThinType, double aThinThickness1, double aThinThickness2, bool aMerge,
                  bool aUseFeatureScope, bool aUseAutoSelect) = 0;
  /// Whether aName is in use; aKind swFeatureName asks the feature tree (case-insensitive).
  virtual bool IsNameUsed(int aKind, const std::string& aName) = 0;
  /// A new folder "Folder<n>": empty (kind 1, at the end of the tree) or holding the selected
  /// features (kind 2, placed before the first of them).
  virtual std::shared_ptr<IFeature> InsertFeatureTreeFolder2(int aKind) = 0;
  /// Puts feature aFeatureName into folder aFolderName; false when either is missing.
  virtual bool MoveToFolder(const std::string& aFolderName, const std::string& aFeatureName,
                            bool aMoveAfter) = 0;
  /// Number of features, top-level only or with sub-features.
  virtual int GetFeatureCount(bool aTopLevelOnly) = 0;
  virtual std::vector<std::shared_ptr<IFeature>> GetFeatures(bool aTopLevelOnly) = 0;
  /// Feature-tree updating (recorded; the tree itself always stays current).
  virtual bool GetEnableFeatureTree() = 0;
  virtual void SetEnableFeatureTree(bool aEnable) = 0;
  virtual bool GetEnableFeatureTreeWindow() = 0;
  virtual void SetEnableFeatureTreeWindow(bool aEnable) = 0;
  /// Refreshes the tree shown to the user (counted).
  virtual bool UpdateFeatureTree() = 0;
  /// A coordinate system "Coordinate System<n>" at the origin entity (a math point, in metres)
  /// with its x and y axes along the given math vectors (the model's axes when empty); the z
  /// entity is not used. Empty without an origin or with axes that are not at right angles.
  virtual std::shared_ptr<IFeature> InsertCoordinateSystem(
      const std::shared_ptr<ISwDispatch>& aOrigin, const std::shared_ptr<ISwDispatch>& aXAxis,
      const std::shared_ptr<ISwDispatch>& aYAxis, const std::shared_ptr<ISwDispatch>& aZAxis) = 0;
};

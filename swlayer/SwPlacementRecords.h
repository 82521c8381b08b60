// SolidWorks placement records: one record per tagged component of an assembly, with the
// component and its tag, filled from the tag's parameters and the component's transform and box;
// and the transform that places a part on either side of the board.
#pragma once

#include "geometry/IdfPartPlacementList.h"
#include "platform/cad/SldWorks.h"
#include "platform/rtl/Classes.h"
#include "swlayer/BuiltHeights.h"

#include <functional>
#include <memory>

/// A placement record that also holds the assembly component it stands for and that
/// component's tag.
class TSwPartPlacementObject : public TIdfPartPlacementObject
{
public:
  using TIdfPartPlacementObject::TIdfPartPlacementObject;
  TSwPartPlacementObject() = default;

  std::shared_ptr<IComponent2> fSwComp;
  std::shared_ptr<IAttribute> fAttribute;
  /// Where the assembly that holds the component sits in the product assembly (a board region's
  /// assembly); empty for a component of the product assembly itself.
  std::shared_ptr<IMathTransform> fParentTransform;
  /// For a component of the product assembly itself: the inverse of the board's place there, so
  /// that its place is read against the board; empty when the board sits at the origin.
  std::shared_ptr<IMathTransform> fBoardFrame;
  /// The assembly document that holds the component (the product's or a region's).
  std::shared_ptr<IModelDoc2> fOwnerAssembly;
  /// The component's model has an "Ecad" coordinate system: its place was read through it.
  bool fThroughEcad = false;
  /// The component's box was read: its part holds a body, and FHeight is the body's height.
  bool fHasBody = false;
  /// What the build recorded of the component's height on its tag.
  TBuiltHeight fBuilt;
};

class TSwPartPlacementObjectList : public TIdfPartPlacementObjectList
{
public:
  /// Appends a full copy of every record of aList, in order, with its unique id, Z, height and
  /// electrical flag. With aShareModels the copies share the STEP lines and bodies of aList's
  /// records instead of copying them.
  void AddFromPlaceListExt(const TIdfPartPlacementObjectList& aList, bool aShareModels = false);
  /// Appends one such copy of aSource; the new record.
  std::shared_ptr<TSwPartPlacementObject> AddCopyOf(const TIdfPartPlacementObject& aSource,
                                                    bool aShareModels);
  /// The first record that holds that very component (the same object); -1 when none.
  int GetIndexOfComponent(const std::shared_ptr<IComponent2>& aComponent2) const;
};

/// What a component's transform says of its place: position (metres), angle (degrees) and side.
struct TSwComponentPlace
{
  double X = 0, Y = 0, Z = 0, Angle = 0;
  bool Top = true;
};
/// Decodes a transform array; aFront: the board lies in the XY plane.
TSwComponentPlace DecodeComponentTransform(const TSwDoubles& aTransform, bool aFront);

/// A component's place, rotation (0 to below 360), side, height and footprint corners.
struct TSwComponentPlacement
{
  double X = 0, Y = 0, Z = 0, Rotation = 0, Height = 0;
  bool Top = true;
  /// The box was read (the placed part holds a body): Height is its height.
  bool HasBox = false;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
/// With aParent, the component's place in the product assembly: its own transform followed by
/// aParent (the place of the assembly that holds it). A part with an "Ecad" coordinate system is
/// placed through it (the builder follows the place by that system's transform): that transform
/// is taken out again, so that the place read is the one the part was given (aThroughEcad set).
TSwComponentPlacement GetComponentPlacement(
    const std::shared_ptr<IComponent2>& aComponent, bool aFront, double aHeightAllowance,
    const std::shared_ptr<IMathTransform>& aParent = nullptr, bool* aThroughEcad = nullptr);
/// The box of the component's part's solid bodies in the part's own frame (x1, y1, z1, x2, y2,
/// z2); empty when the component places no part or its part has no body.
TSwDoubles OwnPartBox(const std::shared_ptr<IComponent2>& aComponent);
/// The transform of the "Ecad" coordinate system of the component's model; empty when it has
/// none.
std::shared_ptr<IMathTransform> EcadTransformOf(const std::shared_ptr<IComponent2>& aComponent);

/// Fills a record from a component's tag; false without a tag or an owner component. The place
/// is taken through the record's fParentTransform (set by the caller for a component of a region
/// assembly), else its fBoardFrame, and the part's "Ecad" coordinate system. With aWithBox the
/// record's outline gets the four lines of the component's box about its origin, in the product
/// assembly as its place is (what a component made on the PCB from the record is drawn with);
/// without, no outline list.
bool AssignSwPlacementFromAttribute(TSwPartPlacementObject& aRecord,
                                    const std::shared_ptr<IAttribute>& aAttribute, bool aFront,
                                    double aHeightAllowance, bool aWithBox = true);
/// The same, the box given only to a record whose designator (read from the tag) aBoxFor
/// accepts: a command that draws on the PCB only the components missing there needs no other.
bool AssignSwPlacementFromAttribute(TSwPartPlacementObject& aRecord,
                                    const std::shared_ptr<IAttribute>& aAttribute, bool aFront,
                                    double aHeightAllowance,
                                    const std::function<bool(const std::string&)>& aBoxFor);
/// Appends one record per tagged component of the assembly, in tree order.
void BuildSwPlacementList(const std::shared_ptr<IModelDoc2>& aAssembly,
                          const std::shared_ptr<IAttributeDef>& aDef, bool aFront,
                          TSwPartPlacementObjectList& aList, double aHeightAllowance);
/// The component's tag (the first whose owner's name is the component's) and its values; without
/// one, aElementName receives the component's name and the rest stay as they are.
std::shared_ptr<IAttribute>
FindComponentAttribute(const std::shared_ptr<IAttributeDef>& aDef,
                       const std::shared_ptr<IModelDoc2>& aAssembly,
                       const std::shared_ptr<IComponent2>& aComponent, std::string& aElementName,
                       std::string& aDesignator, std::string& aFootprint, std::string& aPackageName,
                       std::string& aPartNumber, std::string& aComponentType);
std::shared_ptr<IAttribute>
FindComponentAttributeOnly(const std::shared_ptr<IAttributeDef>& aDef,
                           const std::shared_ptr<IModelDoc2>& aAssembly,
                           const std::shared_ptr<IComponent2>& aComponent);
/// One line per component tag: owner "=" designator "," package "," part number "," type.
void GetComponentAttributeLines(const std::shared_ptr<IAttributeDef>& aDef,
                                const std::shared_ptr<IModelDoc2>& aAssembly, TStringList& aList);
/// The transform placing a part at (aX, aY, aZ) turned by aAngle degrees, on the top side or
/// flipped under a board of aThickness; aTransform receives its 16 values (empty on failure).
void MakePlacementTransform(const std::shared_ptr<ISldWorks>& aSw, bool aTop, bool aFront,
                            double aX, double aY, double aZ, double aAngle, double aThickness,
                            TSwDoubles& aTransform);
TSwDoubles MakeDoubleTriple(double aX, double aY, double aZ);

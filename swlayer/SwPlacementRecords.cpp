// SolidWorks placement records from tagged components, and the placement transform.
#include "swlayer/SwPlacementRecords.h"

#include "geometry/MathUtils.h"
#include "platform/rtl/PathUtils.h"
#include "platform/ui/Dialogs.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwCoordinateSystems.h"
#include "swlayer/SwLayerNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace
{

// Reads board placements back from the tagged components of an assembly, and builds the transform
// that puts a part on the board. BuildSwPlacementList turns each tag into a record through
// AssignSwPlacementFromAttribute, which takes the place and height from GetComponentPlacement and
// then adds a footprint outline. GetComponentPlacement composes the transforms and leaves the
// matrix to DecodeComponentTransform. Reading and building share one convention: with aFront the
// board lies in XY and Z is its height; otherwise board Y is the assembly's -Z and the height is
// its Y.
double Degrees(double aRadians)
{
  return aRadians * 180.0 / std::numbers::pi;
}

/// The eight corners of a box, each (x, y, z).
using TBoxCorners = std::array<std::array<double, 3>, 8>;

/// The eight corners of a box (two opposite corners, six values) carried by a transform array.
/// Points are row vectors: p * rotation * scale + translation. None when the box or the
/// transform is short.
std::optional<TBoxCorners> CornersThrough(const TSwDoubles& aBox, const TSwDoubles& T)
{
  // Values 0 to 8 are the rotation, row by row, and 9 to 11 the translation. The scale at 12 is
  // optional.
  if (aBox.size() < 6 || T.size() < 12)
    return std::nullopt;
  // A missing or zero scale counts as 1; a zero taken as it stands would collapse the box into one
  // point.
  const double Scale = T.size() > 12 && T[12] != 0 ? T[12] : 1.0;
  TBoxCorners Corners{};
  for (int Corner = 0; Corner < 8; ++Corner)
  {
    // The three bits of Corner choose the low or high value for x, y and z. Corner 5 (binary 101)
    // takes x from aBox[3], y from aBox[1] and z from aBox[5].
    const double P[3] = {aBox[(Corner & 1) ? 3 : 0], aBox[(Corner & 2) ? 4 : 1],
                         aBox[(Corner & 4) ? 5 : 2]};
    auto& Moved = Corners[Corner];
    for (int Axis = 0; Axis < 3; ++Axis)
      Moved[Axis] =
          (P[0] * T[Axis] + P[1] * T[3 + Axis] + P[2] * T[6 + Axis]) * Scale + T[9 + Axis];
  }
  return Corners;
}

/// A box through a transform: the box of its eight corners moved; the box as it is when the
/// transform is short.
TSwDoubles BoxThrough(const TSwDoubles& aBox, const TSwDoubles& T)
{
  const auto Corners = CornersThrough(aBox, T);
  if (!Corners)
    return aBox;
  // The limits start inside out, so the first corner replaces all six. All eight corners are
  // needed because after a turn the extremes may come from corners other than the two given.
  TSwDoubles Result = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
  for (const auto& P : *Corners)
    for (int Axis = 0; Axis < 3; ++Axis)
    {
      Result[Axis] = std::min(Result[Axis], P[Axis]);
      Result[3 + Axis] = std::max(Result[3 + Axis], P[Axis]);
    }
  return Result;
}

} // namespace

void TSwPartPlacementObjectList::AddFromPlaceListExt(const TIdfPartPlacementObjectList& aList,
                                                     bool aShareModels)
{
  Reserve(Count() + aList.Count());
  for (int i = 0; i < aList.Count(); ++i)
    AddCopyOf(*aList.GetPartRecord(i), aShareModels);
}

std::shared_ptr<TSwPartPlacementObject>
TSwPartPlacementObjectList::AddCopyOf(const TIdfPartPlacementObject& aSource, bool aShareModels)
{
  auto Record = TIdfPartPlacementObject::CreateEmpty<TSwPartPlacementObject>();
  Record->FTop = false;
  if (aShareModels)
    Record->UpdateFromObjectSharingModels(aSource);
  else
    Record->UpdateFromObject(aSource);
  // The record update leaves these out; the component's tag needs the unique id.
  Record->fUniqueId = aSource.fUniqueId;
  Record->FZ = aSource.FZ;
  Record->FHeight = aSource.FHeight;
  Record->FIsElectrical = aSource.FIsElectrical;
  Add(Record);
  return Record;
}

int TSwPartPlacementObjectList::GetIndexOfComponent(
    const std::shared_ptr<IComponent2>& aComponent2) const
{
  // The test of aComponent2 keeps a null argument from matching a record whose fSwComp is empty.
  // The comparison is by pointer, unlike FindComponentAttributeOnly, which goes by name.
  for (int i = 0; i < Count(); ++i)
    if (const auto Record = GetPartRecordAs<TSwPartPlacementObject>(i);
        Record && aComponent2 && Record->fSwComp == aComponent2)
      return i;
  return -1;
}

TSwComponentPlace DecodeComponentTransform(const TSwDoubles& aTransform, bool aFront)
{
  TSwComponentPlace Place;
  // Too short an array gives the default place: the origin, angle 0, top side.
  if (aTransform.size() < 12)
    return Place;
  const TSwDoubles& T = aTransform;
  // T[0] is the x part of the turned X axis, which is the cosine in both orientations; the entry
  // that holds the sine depends on the orientation.
  double c = T[0], s = 0;
  if (aFront)
  {
    Place.X = T[9];
    Place.Y = T[10];
    Place.Z = T[11];
    s = T[3];
    // T[8] is the z part of the part's own Z axis. It turns negative when the part is flipped,
    // which marks the bottom side.
    Place.Top = T[8] >= 0;
  }
  else
  {
    // The board's Y runs along the assembly's -Z here, hence the changed sign, and the height
    // comes from the assembly's Y. The side is read from T[4], the y part of the part's own Y
    // axis.
    Place.X = T[9];
    Place.Y = -T[11];
    Place.Z = T[10];
    s = T[6];
    Place.Top = T[4] >= 0;
  }
  // In the front orientation a turn to the left shows as a negative s; the other way round
  // otherwise. The angle comes from both components, so a matrix that is a hair off a quarter
  // turn (a cosine of -0.9999999999999999) still reads as that turn.
  const double Sign = aFront ? 1.0 : -1.0;
  // Entries that are no rotation (c and s off the unit circle) give no angle, as before.
  if (std::fabs(c * c + s * s - 1) > cUnitCircleToleranceRatio)
    return Place;
  // atan2 answers from -180 to 180, so negative angles move up by a full turn: -90 becomes 270.
  double Angle = Degrees(std::atan2(-s * Sign, c));
  if (Angle < 0)
    Angle += 360;
  // An angle within the tolerance of a quarter turn becomes exactly that turn. An angle just under
  // 360 can snap to 360, so the reduction to 0 has to come after this step.
  const double Quarter = std::round(Angle / 90) * 90;
  if (std::fabs(Angle - Quarter) <= cQuarterTurnSnapInDegrees)
    Angle = Quarter;
  if (Angle >= 360)
    Angle -= 360;
  Place.Angle = Angle + 0.0; // no negative zero
  return Place;
}

std::shared_ptr<IMathTransform> EcadTransformOf(const std::shared_ptr<IComponent2>& aComponent)
{
  const auto Model = aComponent ? aComponent->GetModelDoc() : nullptr;
  const auto System = Model ? FindCoordinateSystem(Model, cEcadCoordinateSystemName) : nullptr;
  const auto Data = GetCoordinateSystemData(System);
  return Data ? Data->Transform() : nullptr;
}

// The order of the products matters: the "Ecad" transform is undone first, while the transform is
// still the component's own, and only then does aParent carry the place into the outer frame. The
// box is read separately and goes through aParent alone, since it already lies where the part
// really is.
TSwComponentPlacement GetComponentPlacement(const std::shared_ptr<IComponent2>& aComponent,
                                            bool aFront, double aHeightAllowance,
                                            const std::shared_ptr<IMathTransform>& aParent,
                                            bool* aThroughEcad)
{
  TSwComponentPlacement P;
  // Cleared before the first return, so the caller's variable never keeps an older answer.
  if (aThroughEcad)
    *aThroughEcad = false;
  if (!aComponent)
    return P;
  auto Transform = aComponent->Transform2();
  // The builder places such a part by its place followed by the "Ecad" system's transform.
  if (const auto Ecad = Transform ? EcadTransformOf(aComponent) : nullptr)
    if (const auto Undo = Ecad->Inverse())
      if (auto Placed = Transform->Multiply(Undo))
      {
        // With T = Place * Ecad, multiplying by the inverse on the right leaves Place. If the
        // inverse or the product is not to be had, the transform stays as read and the flag stays
        // false.
        Transform = std::move(Placed);
        if (aThroughEcad)
          *aThroughEcad = true;
      }
  if (Transform && aParent)
    if (auto InProduct = Transform->Multiply(aParent))
      Transform = std::move(InProduct);
  // Without a transform an empty array is decoded, which gives the default place.
  const TSwComponentPlace Place =
      DecodeComponentTransform(Transform ? Transform->ArrayData() : TSwDoubles{}, aFront);
  P.X = Place.X;
  P.Y = Place.Y;
  P.Z = Place.Z;
  P.Top = Place.Top;
  // On the bottom side the angle is counted the other way round: a decoded 210 becomes 150. A
  // decoded 0 becomes 360, which the next step brings back to 0.
  P.Rotation = Place.Top ? Place.Angle : 360 - Place.Angle;
  if (P.Rotation == 360)
    P.Rotation = 0;
  TSwDoubles Box;
  double ZLow = 0, ZHigh = 0;
  try
  {
    Box = aComponent->GetBox(false, false);
    if (aParent)
      Box = BoxThrough(Box, aParent->ArrayData());
  }
  catch (const std::exception&)
  {
    // When GetBox itself throws, Box stays empty and HasBox false, but the equal marks still reach
    // the height step below: a place at or above zero gets the constant's size as its height, one
    // below zero gets 0.
    ZLow = ZHigh = cUnreadableBoxHeightInMetres;
  }
  if (Box.size() >= 6)
  {
    P.HasBox = true;
    if (aFront)
    {
      P.X1 = Box[0], P.Y1 = Box[1], ZLow = Box[2], P.X2 = Box[3], P.Y2 = Box[4], ZHigh = Box[5];
    }
    else
    {
      // Negating z swaps which Y corner is the lower: z from 0.01 to 0.03 gives Y1 = -0.01 and Y2
      // = -0.03. The corners are therefore put in order after this.
      P.X1 = Box[0], ZLow = Box[1], P.Y1 = -Box[2], P.X2 = Box[3], ZHigh = Box[4], P.Y2 = -Box[5];
    }
    OrderCornerPoints(P.X1, P.Y1, P.X2, P.Y2);
  }
  else if (ZLow == 0 && ZHigh == 0)
    return P;
  // The sign of Z decides here, not P.Top. Heights are measured from the zero plane, not from the
  // component's origin, so a part raised above the board counts its gap too. Below the plane the
  // far side of the box counts, less the allowance: a box down to -0.0046 with an allowance of
  // 0.0016 gives 0.003.
  if (P.Z >= 0)
    P.Height = std::fabs(ZHigh);
  else if (ZHigh < ZLow)
    P.Height = std::fabs(ZHigh) - aHeightAllowance;
  else if (ZHigh > ZLow)
    P.Height = std::fabs(ZLow) - aHeightAllowance;
  else
    P.Height = 0;
  return P;
}

namespace
{

/// The body type of solids in GetBodies2.
constexpr int cSolidBodyType = 0;

} // namespace

// Joins the boxes of the part's solid bodies, hidden ones included. aComponent must not be null. A
// component whose model is not a part, such as a subassembly, gives an empty box.
TSwDoubles OwnPartBox(const std::shared_ptr<IComponent2>& aComponent)
{
  const auto Part = std::dynamic_pointer_cast<IPartDoc>(aComponent->GetModelDoc());
  if (!Part)
    return {};
  TSwDoubles Box;
  for (const auto& Body : Part->GetBodies2(cSolidBodyType, false))
  {
    const TSwDoubles B = Body ? Body->GetBodyBox() : TSwDoubles{};
    if (B.size() < 6)
      continue;
    // The first usable body seeds the box. The loop then takes the minimum and maximum over both
    // corners of B, so a body box with swapped corners, say x from 0.02 to 0.01, still ends up as
    // 0.01 to 0.02.
    if (Box.empty())
      Box.assign(B.begin(), B.begin() + 6);
    for (int k = 0; k < 3; ++k)
    {
      Box[k] = std::min({Box[k], B[k], B[k + 3]});
      Box[k + 3] = std::max({Box[k + 3], B[k], B[k + 3]});
    }
  }
  return Box;
}

namespace
{

/// The footprint of the component's part about the component's origin, unturned: the part's own
/// box carried onto the board by the component's transform (and, for a component of a region
/// assembly, by aParent, the region's place in the product), moved by (-X, -Y) and turned back by
/// the rotation, so that the rectangle drawn on the PCB and turned with the component covers the
/// part, a part at 45 degrees and one flipped to the bottom included. False when the part's own
/// box cannot be read.
bool AddOwnPartFootprint(const std::shared_ptr<IComponent2>& aComponent, bool aFront,
                         const TSwComponentPlacement& aPlace,
                         const std::shared_ptr<IMathTransform>& aParent,
                         TBoardOutlineObjectList& aList)
{
  const TSwDoubles Box = OwnPartBox(aComponent);
  // The transform is used as read, with the "Ecad" part left in, because the corners must land
  // where the body really lies. aPlace has that part taken out, so the offset between the two
  // shows up in the footprint.
  auto Transform = Box.empty() ? nullptr : aComponent->Transform2();
  if (Transform && aParent)
    Transform = Transform->Multiply(aParent);
  // An empty box, a missing transform or a failed product all end here with nothing added to
  // aList, so the caller can still draw its substitute.
  const auto Corners = CornersThrough(Box, Transform ? Transform->ArrayData() : TSwDoubles{});
  if (!Corners)
    return false;
  // The negative angle undoes the component's rotation. At 90 degrees a corner at (0, 0.01) from
  // the origin goes back to (0.01, 0).
  const double Turn = -aPlace.Rotation * std::numbers::pi / 180.0;
  const double Cos = std::cos(Turn), Sin = std::sin(Turn);
  double XLow = 1e300, YLow = 1e300, XHigh = -1e300, YHigh = -1e300;
  for (const auto& [AX, AY, AZ] : *Corners)
  {
    // A corner in the product assembly, then on the board about the component's origin.
    const double BX = AX - aPlace.X, BY = (aFront ? AY : -AZ) - aPlace.Y;
    const double FX = BX * Cos - BY * Sin, FY = BX * Sin + BY * Cos;
    XLow = std::min(XLow, FX);
    YLow = std::min(YLow, FY);
    XHigh = std::max(XHigh, FX);
    YHigh = std::max(YHigh, FY);
  }
  aList.AddRectangleAsLines(XLow, YLow, XHigh, YHigh, 0);
  return true;
}

} // namespace

bool AssignSwPlacementFromAttribute(TSwPartPlacementObject& aRecord,
                                    const std::shared_ptr<IAttribute>& aAttribute, bool aFront,
                                    double aHeightAllowance, bool aWithBox)
{
  // The lambda captures aWithBox and so has no conversion to bool; the call therefore goes to the
  // std::function overload and not back to this one.
  return AssignSwPlacementFromAttribute(aRecord, aAttribute, aFront, aHeightAllowance,
                                        [aWithBox](const std::string&) { return aWithBox; });
}

// Fills the record in a fixed order: the tag's texts first, because aBoxFor needs the designator,
// then the place, then the outline. The early failures return before anything is written to the
// record. Exceptions from the steps outside the two try blocks pass to the caller.
bool AssignSwPlacementFromAttribute(TSwPartPlacementObject& aRecord,
                                    const std::shared_ptr<IAttribute>& aAttribute, bool aFront,
                                    double aHeightAllowance,
                                    const std::function<bool(const std::string&)>& aBoxFor)
{
  if (!aAttribute)
    return false;
  std::shared_ptr<IComponent2> Component;
  try
  {
    Component = std::dynamic_pointer_cast<IComponent2>(aAttribute->GetEntity());
  }
  catch (const std::exception&)
  {
    ShowMessage("Exception getting component from attribute : " + aAttribute->GetName());
    return false;
  }
  if (!Component)
    return false;
  std::string Element, Type2;
  // The texts go straight into the record. FComment receives the value that FindComponentAttribute
  // hands out as the part number, and fUniqueId the one it hands out as the component type.
  // Element and Type2 are read only to complete the call.
  ReadAttributeParameters(aAttribute, Element, aRecord.FDes.Out(), aRecord.fFootprint.Out(),
                          aRecord.FPackageName.Out(), aRecord.FComment.Out(),
                          aRecord.fUniqueId.Out(), Type2, aRecord.FAttributeName.Out());
  // The region's place wins over the board frame. With neither set, the place stays in the
  // coordinates of the assembly that holds the component. The footprint below must use this same
  // frame, since it is measured from P.
  const auto& Frame = aRecord.fParentTransform ? aRecord.fParentTransform : aRecord.fBoardFrame;
  const TSwComponentPlacement P =
      GetComponentPlacement(Component, aFront, aHeightAllowance, Frame, &aRecord.fThroughEcad);
  aRecord.FX = P.X;
  aRecord.FY = P.Y;
  aRecord.FZ = P.Z;
  aRecord.FRotation = P.Rotation;
  aRecord.FTop = P.Top;
  aRecord.FHeight = P.Height;
  aRecord.fHasBody = P.HasBox;
  aRecord.fBuilt =
      TBuiltHeight::FromText(GetAttributeParameterValue(aAttribute, cBuiltHeightParameter));
  aRecord.FPartConfig = Component->ReferencedConfiguration();
  const std::string Path = Component->GetPathName();
  aRecord.FPartName = ExtractFileName(Path);
  aRecord.FPartFolder = ExcludeTrailingPathDelimiter(ExtractFilePath(Path));
  aRecord.FPartExt = ExtractFileExt(Path);
  aRecord.fSwComp = Component;
  aRecord.fAttribute = aAttribute;
  // A refused box still counts as success: the record is complete apart from its outline, which is
  // left untouched.
  if (!aBoxFor(aRecord.FDes))
    return true;
  if (!aRecord.FOutlineList())
    aRecord.FOutlineList() = std::make_shared<TBoardOutlineObjectList>();
  auto& Outline = *aRecord.FOutlineList();
  bool OwnBox = false;
  // A failure while reading the part's bodies must not cost the whole record, so it only leads to
  // the substitute box below.
  try
  {
    OwnBox = AddOwnPartFootprint(Component, aFront, P, Frame, Outline);
  }
  catch (const std::exception&)
  {
    OwnBox = false;
  }
  // A part without a body covers nothing: it draws no box (an empty box would lie at the origin).
  if (!OwnBox && P.HasBox)
  {
    // Without the part's own box, the component's box in the assembly: moved to the component's
    // origin first, then turned back about it.
    TBoardOutlineObjectList Box;
    Box.AddRectangleAsLines(P.X1, P.Y1, P.X2, P.Y2, 0);
    // A component at (0.05, 0.02) with a box from (0.04, 0.01) to (0.06, 0.03) gets the rectangle
    // (-0.01, -0.01) to (0.01, 0.01). The assembly box runs along the assembly's axes, so for a
    // part at 45 degrees this rectangle is larger than the part.
    Box.AddOffsetToList(-P.X, -P.Y);
    Box.RotateAroundPoint(-aRecord.FRotation, 0, 0);
    Outline.MoveObjectsFromList(Box);
  }
  aRecord.FOutlineList()->BodyHeight = aRecord.FHeight;
  return true;
}

void BuildSwPlacementList(const std::shared_ptr<IModelDoc2>& aAssembly,
                          const std::shared_ptr<IAttributeDef>&, bool aFront,
                          TSwPartPlacementObjectList& aList, double aHeightAllowance)
{
  if (!aAssembly)
    return;
  TSwInterfaceList Tags;
  GetAttributesExceptBoardOutlinePart(aAssembly, Tags);
  for (const auto& Entry : Tags)
  {
    const auto Attribute = std::dynamic_pointer_cast<IAttribute>(Entry);
    if (!Attribute)
      continue;
    // The try block sits inside the loop, so a tag that fails loses its own record and the
    // remaining tags are still read.
    try
    {
      // The new record has neither a parent transform nor a board frame, so the places come out in
      // aAssembly's own coordinates. The box argument is left at its default, which gives these
      // records an outline.
      auto Record = TIdfPartPlacementObject::CreateEmpty<TSwPartPlacementObject>();
      Record->FTop = true;
      if (AssignSwPlacementFromAttribute(*Record, Attribute, aFront, aHeightAllowance))
        aList.Add(Record);
    }
    catch (const std::exception&)
    {
      ShowMessage("Exception updating place list with attribute :" + Attribute->GetName());
    }
  }
}

std::shared_ptr<IAttribute>
FindComponentAttributeOnly(const std::shared_ptr<IAttributeDef>&,
                           const std::shared_ptr<IModelDoc2>& aAssembly,
                           const std::shared_ptr<IComponent2>& aComponent)
{
  if (!aComponent)
    return nullptr;
  // Owners are compared by name, so a different handle to the same component still finds its tag.
  // The first match in the list wins.
  const std::string Name = aComponent->Name2();
  TSwInterfaceList Tags;
  GetAttributesExceptBoardOutlinePart(aAssembly, Tags);
  for (const auto& Entry : Tags)
    if (const auto Attribute = std::dynamic_pointer_cast<IAttribute>(Entry))
      if (const auto Owner = std::dynamic_pointer_cast<IComponent2>(Attribute->GetEntity());
          Owner && Owner->Name2() == Name)
        return Attribute;
  return nullptr;
}

std::shared_ptr<IAttribute>
FindComponentAttribute(const std::shared_ptr<IAttributeDef>& aDef,
                       const std::shared_ptr<IModelDoc2>& aAssembly,
                       const std::shared_ptr<IComponent2>& aComponent, std::string& aElementName,
                       std::string& aDesignator, std::string& aFootprint, std::string& aPackageName,
                       std::string& aPartNumber, std::string& aComponentType)
{
  auto Attribute = FindComponentAttributeOnly(aDef, aAssembly, aComponent);
  if (!Attribute)
  {
    // The element name is filled even without a tag, so the caller can still name the component;
    // the other texts keep the values they came with.
    if (aComponent)
      aElementName = aComponent->Name2();
    return nullptr;
  }
  std::string Type2, Name;
  ReadAttributeParameters(Attribute, aElementName, aDesignator, aFootprint, aPackageName,
                          aPartNumber, aComponentType, Type2, Name);
  return Attribute;
}

void GetComponentAttributeLines(const std::shared_ptr<IAttributeDef>&,
                                const std::shared_ptr<IModelDoc2>& aAssembly, TStringList& aList)
{
  TSwInterfaceList Tags;
  GetAttributesExceptBoardOutlinePart(aAssembly, Tags);
  for (const auto& Entry : Tags)
  {
    const auto Attribute = std::dynamic_pointer_cast<IAttribute>(Entry);
    const auto Owner =
        Attribute ? std::dynamic_pointer_cast<IComponent2>(Attribute->GetEntity()) : nullptr;
    // Entries that are no attribute, and tags that sit on something other than a component, give
    // no line.
    if (!Owner)
      continue;
    aList.Add(Owner->Name2() + "=" + GetAttributeParameterValue(Attribute, "SwDesignator") + "," +
              GetAttributeParameterValue(Attribute, "SwPackageName") + "," +
              GetAttributeParameterValue(Attribute, "SwPartNumber") + "," +
              GetAttributeParameterValue(Attribute, "SwComponentType"));
  }
}

TSwDoubles MakeDoubleTriple(double aX, double aY, double aZ)
{
  return {aX, aY, aZ};
}

void MakePlacementTransform(const std::shared_ptr<ISldWorks>& aSw, bool aTop, bool aFront,
                            double aX, double aY, double aZ, double aAngle, double aThickness,
                            TSwDoubles& aTransform)
{
  // Emptied before anything can fail, so a missing math utility or a failed rotation leaves an
  // empty array and not the caller's old values.
  aTransform.clear();
  const auto Math = aSw ? aSw->IGetMathUtility() : nullptr;
  if (!Math)
    return;
  const double Radians = aAngle * std::numbers::pi / 180.0;
  // The height of a part under the board, as a negative value: a thickness of 0.0016 and aZ of
  // 0.0001 give -0.0017.
  const double B = -(aThickness + aZ);
  auto Rotation = [&](const TSwDoubles& aPoint, const TSwDoubles& aAxis, double aBy)
  {
    return Math->CreateTransformRotateAxis(Math->CreatePoint(aPoint), Math->CreateVector(aAxis),
                                           aBy);
  };
  std::shared_ptr<IMathTransform> Result;
  TSwDoubles Translation;
  if (aTop && aFront)
  {
    Result = Rotation(MakeDoubleTriple(aX, aY, 0), MakeDoubleTriple(0, 0, 1), Radians);
    Translation = {aX, aY, aZ};
  }
  else if (aTop)
  {
    // With the board lying flat the turn is about the assembly's Y axis, and board Y goes in as
    // -Z, the same mapping DecodeComponentTransform reads back.
    Result = Rotation(MakeDoubleTriple(aX, 0, -aY), MakeDoubleTriple(0, 1, 0), Radians);
    Translation = {aX, aZ, -aY};
  }
  else if (aFront)
  {
    // A half turn about an axis at height B / 2 carries the plane at 0 to B, which brings the part
    // under the board.
    const auto Flip =
        Rotation(MakeDoubleTriple(aX, aY, B / 2), MakeDoubleTriple(0, 1, 0), std::numbers::pi);
    const auto Turn = Rotation(MakeDoubleTriple(aX, aY, 0), MakeDoubleTriple(0, 0, 1), Radians);
    // The left factor acts first: the part is turned as if on top and then flipped. The other
    // order would reverse the sense of the angle.
    Result = Turn && Flip ? Turn->Multiply(Flip) : nullptr;
    Translation = {aX, aY, B};
  }
  else
  {
    const auto Flip =
        Rotation(MakeDoubleTriple(aX, B / 2, -aY), MakeDoubleTriple(0, 0, 1), std::numbers::pi);
    const auto Turn = Rotation(MakeDoubleTriple(aX, 0, -aY), MakeDoubleTriple(0, 1, 0), Radians);
    Result = Turn && Flip ? Turn->Multiply(Flip) : nullptr;
    Translation = {aX, B, -aY};
  }
  if (!Result)
    return;
  aTransform = Result->ArrayData();
  if (aTransform.size() < 12)
    return;
  // Rotating about a point leaves a translation of its own: 90 degrees about (0.05, 0.02) gives
  // (0.07, -0.03). The part's origin must land on the requested place, so these three values are
  // replaced and only the rotation of Result is kept.
  aTransform[9] = Translation[0];
  aTransform[10] = Translation[1];
  aTransform[11] = Translation[2];
}

// Shapes of a component for its automatic part: the outline from its footprint in the component's
// own frame, the bounding rectangle, the component locations, and the outline lists of its 3D
// bodies with the merging of like bodies.
#include "board3d/Board3dNumbers.h"
#include "board3d/Pcb3dData.h"
#include "core/FileHelpers.h"
#include "outliner/ComponentOutlineChecks.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/ComponentOutlines.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "platform/host/StatusBar.h"

#include <cmath>

namespace
{

/// Arcs, tracks, fills and regions.
constexpr int cOutlineObjectSet = 2130;

/// The component's own frame: its location at the origin, its rotation undone, a bottom-side
/// component mirrored.
void ToComponentFrame(const std::shared_ptr<IPCB_Component>& aComp, TBoardOutlineObjectList& aList,
                      double aX, double aY)
{
  const double rotation = aComp->GetState_Rotation();
  if (aComp->GetState_V7Layer() == BottomLayerV7())
  {
    aList.TransformFromBottom(rotation, aX, aY);
  }
  else
  {
    aList.RotateAroundPoint(-rotation, aX, aY);
    aList.AddOffsetToList(-aX, -aY);
  }
}

/// Appends a point (a line of no length) for each pad of the component, in the component's own
/// frame: the pad's centre, or with aCorners the four corners of its bounding rectangle.
void AddPadPointsInFrame(const std::shared_ptr<IPCB_Component>& Comp, bool aCorners,
                         TBoardOutlineObjectList& aPoints)
{
  TInterfaceList pads;
  GetComponentObjects(Comp, pads, TObjectSet{ePadObject}, TV6_LayerSet::AllLayers());
  TBoardOutlineObjectList points;
  const auto point = [&](TCoord aX, TCoord aY)
  {
    const double x = static_cast<double>(aX), y = static_cast<double>(aY);
    points.AddLine(x, y, x, y);
  };
  for (int i = 0; i < pads.Count(); ++i)
    if (const auto pad = pads.ItemAs<IPCB_Pad>(i))
    {
      if (!aCorners)
      {
        point(pad->GetState_XLocation(), pad->GetState_YLocation());
        continue;
      }
      const TCoordRect box = pad->BoundingRectangle();
      point(box.left, box.bottom);
      point(box.right, box.bottom);
      point(box.right, box.top);
      point(box.left, box.top);
    }
  ToComponentFrame(Comp, points, static_cast<double>(Comp->GetState_XLocation()),
                   static_cast<double>(Comp->GetState_YLocation()));
  aPoints.MoveObjectsFromList(points);
}

/// True when the extent of the shape (in the component's frame) holds the box of the centres of the
/// component's pads, or when the component has no pads.
bool EnclosesPadCentres(const std::shared_ptr<IPCB_Component>& Comp,
                        const TBoardOutlineObjectList& aShape)
{
  TBoardOutlineObjectList centres;
  AddPadPointsInFrame(Comp, false, centres);
  if (centres.IsEmpty())
    return true;
  if (aShape.IsEmpty())
    return false;
  double pxl = 0, pyl = 0, pxh = 0, pyh = 0;
  centres.GetTrueExtent(pxl, pyl, pxh, pyh);
  double sxl = 0, syl = 0, sxh = 0, syh = 0;
  aShape.GetTrueExtent(sxl, syl, sxh, syh);
  return sxl <= pxl + cPadBoxToleranceInHostUnits && syl <= pyl + cPadBoxToleranceInHostUnits &&
         sxh >= pxh - cPadBoxToleranceInHostUnits && syh >= pyh - cPadBoxToleranceInHostUnits;
}

std::string TextOf(const std::shared_ptr<IPCB_Text>& aText)
{
  return aText ? aText->GetState_Text() : "";
}

enum class TBodyKind
{
  Extrude,
  Cylinder,
  Sphere
};

TBodyKind KindOf(const TBoardOutlineObjectList& aList)
{
  if (aList.Count() == 0)
    return TBodyKind::Extrude;
  switch (aList.GetRecord(0)->Element)
  {
  case etCylinder:
    return TBodyKind::Cylinder;
  case etSphere:
    return TBodyKind::Sphere;
  default:
    return TBodyKind::Extrude;
  }
}

bool Within(double a, double b, double aTolerance)
{
  return std::fabs(a - b) <= aTolerance;
}

/// True when aList may join a group that started with aGroup.
bool JoinsGroup(const TBoardOutlineObjectList& aGroup, const TBoardOutlineObjectList& aList)
{
  const TBodyKind kind = KindOf(aGroup);
  if (kind == TBodyKind::Sphere || KindOf(aList) != kind)
    return false;
  if (!Within(aList.BodyHeight, aGroup.BodyHeight, cLikeBodyToleranceInHostUnits) ||
      !Within(aList.offset, aGroup.offset, cLikeBodyToleranceInHostUnits) ||
      aList.Colour != aGroup.Colour || aList.Opacity != aGroup.Opacity)
    return false;
  return kind != TBodyKind::Cylinder ||
         (Within(aList.CylRx, aGroup.CylRx, cLikeBodyRotationToleranceInDegrees) &&
          Within(aList.CylRy, aGroup.CylRy, cLikeBodyRotationToleranceInDegrees) &&
          Within(aList.CylRz, aGroup.CylRz, cLikeBodyRotationToleranceInDegrees));
}

/// Replaces the contour by one cylinder or sphere element about (xc, yc) whose radius is half the
/// contour's X extent.
void ReplaceByRoundBody(TBoardOutlineObjectList& aList, TElementType aKind, double xc, double yc,
                        double aHeight)
{
  double xl = 0, yl = 0, xh = 0, yh = 0;
  aList.GetBoundingRectangle(xl, yl, xh, yh);
  auto element = TOutlineObject::Create(aKind, 0, 0, 0, 0, xc, yc, (xh - xl) / 2, 0, 0, false);
  element->WidthOrHeight = aHeight;
  aList.ClearList();
  aList.Add(element);
}

} // namespace

// ---- outlines from the footprint

void TCommonPcb3DFormAdV8::GetOutlineFromVedidiComponent(
    const std::shared_ptr<IPCB_Component>& Comp, TV7_Layer Layer, TBoardOutlineObjectList& List)
{
  if (!Comp)
    return;
  TInterfaceList objects;
  GetComponentObjects(Comp, objects, TObjectSet(cOutlineObjectSet),
                      TV6_LayerSet{V7LayerToV6Layer(Layer)});
  const bool bottom = Comp->GetState_V7Layer() == BottomLayerV7();
  for (int i = 0; i < objects.Count(); ++i)
  {
    // The caller's progress run, when there is one, takes a step per primitive.
    StepProgress();
    const auto primitive = objects.ItemAs<IPCB_Primitive>(i);
    if (!primitive || primitive->GetState_V7Layer() != Layer)
      continue;
    if (const auto arc = std::dynamic_pointer_cast<IPCB_Arc>(primitive))
    {
      // Marked clockwise before the mirroring into the frame.
      if (const int index = ArcToOutlineObject(arc, List); index >= 0 && bottom)
        List.GetRecord(index)->IsCW = true;
    }
    else if (const auto track = std::dynamic_pointer_cast<IPCB_Track>(primitive))
      TrackToOutlineObject(track, List);
    else if (const auto fill = std::dynamic_pointer_cast<IPCB_Fill>(primitive))
      FillToOutlineObjects(fill, true, List);
    else if (const auto region = std::dynamic_pointer_cast<IPCB_Region>(primitive))
      RegionToOutlineObjects(region, List);
  }
  ToComponentFrame(Comp, List, static_cast<double>(Comp->GetState_XLocation()),
                   static_cast<double>(Comp->GetState_YLocation()));
}

void TCommonPcb3DFormAdV8::GetPartOutlineFromVedidiComponent(
    const std::shared_ptr<IPCB_Component>& Comp, TBoardOutlineObjectList& List)
{
  if (!Comp)
    return;
  if (FDoCompOutlines && CheckComponentOutlineForGaps(FBoard, Comp, FCompOutLineLayer))
  {
    GetOutlineFromVedidiComponent(Comp, FCompOutLineLayer, List);
    return;
  }
  const TV7_Layer overlay = V6LayerToV7Layer(
      Comp->GetState_V7Layer() == TopLayerV7() ? eV6_TopOverlay : eV6_BottomOverlay);
  if (CheckComponentOutlineForGaps(FBoard, Comp, overlay))
  {
    // The overlay also holds legend marks (a pin-one dot, a polarity sign): a closed shape there is
    // the body only when it encloses the pads.
    TBoardOutlineObjectList shape;
    GetOutlineFromVedidiComponent(Comp, overlay, shape);
    if (EnclosesPadCentres(Comp, shape))
    {
      List.MoveObjectsFromList(shape);
      return;
    }
    // The rectangle around the footprint would be the mark's own box when the mark is all the
    // overlay holds: it is grown to hold the pads too.
    TBoardOutlineObjectList extent;
    GetComponentOutline(Comp, extent);
    AddPadPointsInFrame(Comp, true, extent);
    double xl = 0, yl = 0, xh = 0, yh = 0;
    extent.GetTrueExtent(xl, yl, xh, yh);
    List.AddRectangleAsLines(xl, yl, xh, yh, 0.0);
    return;
  }
  GetComponentOutline(Comp, List);
}

void TCommonPcb3DFormAdV8::GetBoundingRectangleFromComponentExt(
    const std::shared_ptr<IPCB_Component>& Comp, TBoardOutlineObjectList& List)
{
  if (!Comp)
    return;
  TCoord left = 0, bottom = 0, right = 0, top = 0;
  GetComponentBoundingRect(Comp, left, bottom, right, top);
  const double l = static_cast<double>(left), b = static_cast<double>(bottom);
  const double r = static_cast<double>(right), t = static_cast<double>(top);
  List.AddLine(l, b, r, b);
  List.AddLine(r, b, r, t);
  List.AddLine(r, t, l, t);
  List.AddLine(l, t, l, b);
  List.AddOffsetToList(-static_cast<double>(Comp->GetState_XLocation()),
                       -static_cast<double>(Comp->GetState_YLocation()));
}

void TCommonPcb3DFormAdV8::GetComponentLocationsForSynchFromVedidi(TPartObjectList& List)
{
  CheckForSelectedComps();
  TInterfaceList components;
  GetBoardObjects(FBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet::AllLayers());
  const double xOrigin = FBoard ? static_cast<double>(FBoard->GetState_XOrigin()) : 0;
  const double yOrigin = FBoard ? static_cast<double>(FBoard->GetState_YOrigin()) : 0;
  for (int i = 0; i < components.Count(); ++i)
  {
    const auto comp = components.ItemAs<IPCB_Component>(i);
    if (!comp || !(comp->GetState_Selected() || FExportAllComponents))
      continue;
    const double rotation = comp->GetState_Rotation();
    List.Add(std::make_shared<TPartObject>(
        TextOf(comp->Name()), comp->GetState_Pattern(), TextOf(comp->Comment()),
        static_cast<double>(comp->GetState_XLocation()) - xOrigin,
        static_cast<double>(comp->GetState_YLocation()) - yOrigin, rotation == 360 ? 0 : rotation,
        comp->GetState_V7Layer() == TopLayerV7(), "", ""));
  }
}

// ---- body outlines

void TCommonPcb3DFormAdV8::BodiesToOutlineList(const std::shared_ptr<IPCB_Component>& Comp,
                                               const TInterfaceList& List,
                                               TListOfOutlines& BodyList, std::string& StepFileName,
                                               TStringList* aErrors)
{
  const double rotation = Comp ? Comp->GetState_Rotation() : 0;
  const bool top = !Comp || Comp->GetState_V7Layer() != BottomLayerV7();
  for (int index = 0; index < List.Count(); ++index)
  {
    const auto body = List.ItemAs<IPCB_ComponentBody>(index);
    if (!body)
      continue;
    TBoardOutlineObjectList work;
    ContourToOutlineObjects(body->MainContour(), work);
    const double standoff = static_cast<double>(body->GetStandoffHeight());
    const double height = static_cast<double>(body->GetOverallHeight()) - standoff;
    // A generated name also becomes the body's identifier, so that later runs find the body.
    auto nameBody = [&](const std::string& aPrefix)
    {
      work.ListName = body->GetState_Identifier();
      if (work.ListName.empty())
      {
        work.ListName = aPrefix + std::to_string(index);
        body->SetState_Identifier(work.ListName);
      }
    };
    bool roundBody = false;
    // A body without a model keeps its contour, as a model of an unknown kind does.
    const auto model = body->Model();
    if (work.Count() > 0 && model)
    {
      double rx = 0, ry = 0, rz = 0, xc = 0, yc = 0, l1 = 0, l2 = 0, angle = 0;
      TCoord dz = 0;
      switch (model->GetState_ModelType())
      {
      case e3DModelType_Extruded:
        nameBody("BodyExtrude_");
        break;
      case e3DModelType_Generic:
        StepFileName = model->GetFileName();
        work.ListName = "Generic_" + std::to_string(index) + "_" +
                        RemoveFileExtension(ExtractFileName(StepFileName));
        break;
      case e3DModelType_Cylinder:
        model->GetState(rx, ry, rz, dz);
        if (work.RectangleTest(cBodyShapeTestToleranceInHostUnits, xc, yc, l1, l2, angle))
        {
          ReplaceByRoundBody(work, etCylinder, xc, yc, height);
          nameBody("BodyCylinder_");
          work.CylRx = rx, work.CylRy = ry, work.CylRz = rz;
          work.SetVedidiBodyCylinderBasePlaneId(rotation, top);
          work.offset = static_cast<double>(dz);
          roundBody = true;
        }
        break;
      case e3DModelType_Sphere:
        if (work.SquareTest(cBodyShapeTestToleranceInHostUnits, xc, yc, l1, angle))
        {
          ReplaceByRoundBody(work, etSphere, xc, yc, 0);
          model->GetState(rx, ry, rz, dz);
          work.offset = static_cast<double>(dz);
          nameBody("BodySphere_");
          roundBody = true;
        }
        break;
      }
    }
    if (!roundBody)
      work.offset = standoff;
    // A body extruded or turned to no height or less makes no feature: said, and left out.
    const auto kind = model ? model->GetState_ModelType() : e3DModelType_Extruded;
    if (height <= 0 && kind != e3DModelType_Generic && kind != e3DModelType_Sphere)
    {
      const std::string name = !work.ListName.empty()                 ? work.ListName
                               : !body->GetState_Identifier().empty() ? body->GetState_Identifier()
                                                                      : std::to_string(index);
      // The component's designator tells apart the rows of components whose bodies share a name.
      if (aErrors)
        aErrors->Add("Body height not above zero, body not made : " + name +
                     (Comp ? " | " + TextOf(Comp->Name()) : std::string()));
      continue;
    }
    work.BodyHeight = height;
    work.Opacity = body->GetBodyOpacity3D();
    work.Colour = static_cast<int32_t>(body->GetBodyColor3D());
    BodyList.AddSingleList(work);
  }
}

void TCommonPcb3DFormAdV8::GetComponentBodyData(const std::shared_ptr<IPCB_Component>& Comp,
                                                TListOfOutlines& BodyList,
                                                std::string& StepFileName, TStringList* aErrors)
{
  if (!Comp)
    return;
  TInterfaceList bodies;
  GetComponentObjects(Comp, bodies, TObjectSet{eComponentBodyObject}, TV6_LayerSet::Range(1, 75));
  const int first = BodyList.Count();
  BodiesToOutlineList(Comp, bodies, BodyList, StepFileName, aErrors);
  const std::string attribute = "Created from : " + TextOf(Comp->Name());
  const double x = static_cast<double>(Comp->GetState_XLocation());
  const double y = static_cast<double>(Comp->GetState_YLocation());
  for (int i = first; i < BodyList.Count(); ++i)
  {
    auto& list = *BodyList.GetRecord(i);
    list.AttributeName = attribute;
    list.AddOffsetToList(-x, -y);
    ToComponentFrame(Comp, list, 0, 0);
  }
  BodyList.MoveLargestShapeToStart();
  if (BodyList.Count() > 0)
    MergeLikeBodyOutlines(BodyList);
}

bool ComponentHasBodies(const std::shared_ptr<IPCB_Component>& aComponent)
{
  TInterfaceList bodies;
  GetComponentObjects(aComponent, bodies, TObjectSet{eComponentBodyObject},
                      TV6_LayerSet::Range(1, 75));
  return bodies.Count() > 0;
}

void MergeLikeBodyOutlines(TListOfOutlines& aBodies)
{
  // Copies of the input lists, taken one group at a time from the front.
  std::vector<std::shared_ptr<TBoardOutlineObjectList>> input;
  for (int i = 0; i < aBodies.Count(); ++i)
  {
    auto copy = std::make_shared<TBoardOutlineObjectList>();
    copy->AddFromList(*aBodies.GetRecord(i));
    input.push_back(copy);
  }
  TListOfOutlines result;
  while (!input.empty())
  {
    const auto group = input.front();
    input.erase(input.begin());
    std::vector<std::shared_ptr<TBoardOutlineObjectList>> rest;
    for (const auto& list : input)
    {
      if (JoinsGroup(*group, *list))
        group->AddDataFromList(*list);
      else
        rest.push_back(list);
    }
    result.AddSingleList(*group);
    input = std::move(rest);
  }
  aBodies.Clear();
  aBodies.AddFromList(result);
}

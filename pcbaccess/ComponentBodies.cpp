// 3D bodies of board and library components, and their updates from body lists.
#include "pcbaccess/ComponentBodies.h"

#include "pcbaccess/EditBracket.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "pcbaccess/PlaceOutline.h"
#include "pcbaccess/PrimitiveFactory.h"
#include "platform/host/Client.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{

// Builds 3D bodies from model files, extruded outlines, cylinders and spheres, attaches them to
// board or library components, and later brings existing bodies into line with a list. A creator
// makes an empty body, asks that body's own factory for a model, sets the model's state, assigns
// it and adds the body to the component. The extruded, cylinder and sphere creators store the
// list's name as the body's identifier. The updates recognise a body by that name and its model
// type, so a list renamed after creation no longer reaches its body.
std::shared_ptr<IPCB_ComponentBody> NewBody()
{
  return NewPcbObject<IPCB_ComponentBody>(eComponentBodyObject);
}

/// The body's standoff: the list's offset in whole host units.
TCoord Standoff(const TBoardOutlineObjectList& aList)
{
  return ToHostCoord(aList.offset);
}

/// Top of the body above the board: height plus offset in whole host units.
TCoord OverallHeight(const TBoardOutlineObjectList& aList)
{
  return ToHostCoord(aList.BodyHeight + aList.offset);
}

uint32_t BodyColour(const TBoardOutlineObjectList& aList)
{
  // A negative list colour wraps on this cast: -1 becomes 4294967295.
  return static_cast<uint32_t>(aList.Colour);
}

std::shared_ptr<IPCB_ComponentBody> AddModelBody(const std::shared_ptr<IPCB_Component>& aComponent,
                                                 const std::string& aFileName, double aRotX)
{
  if (!aComponent || !FileExists(aFileName))
    return nullptr;
  auto body = NewBody();
  if (!body)
    return nullptr;
  // When the factory gives no model, the body is still added and returned without one; an empty
  // result means no component, no such file or no body.
  if (auto model = body->ModelFactory_FromFilename(aFileName, false))
  {
    model->SetState(aRotX, 0, 0, 0);
    body->SetModel(model);
  }
  if (auto board = aComponent->Board())
    board->AddPCBObject(body);
  aComponent->AddPCBObject(body);
  return body;
}

/// An extruded body over the loop or shape in aWork, as high as the list's height plus its offset
/// and standing on the offset, in the list's colour and named by it; empty when the host makes no
/// body or no model.
std::shared_ptr<IPCB_ComponentBody> NewExtrudedBody(TBoardOutlineObjectList& aWork,
                                                    const TBoardOutlineObjectList& aList)
{
  // The identifier set below is read from this name, and BodyMatches later compares it with the
  // list's.
  aWork.ListName = aList.ListName;
  auto body = NewBody();
  // The top already includes the offset: a height of 1000 with an offset of 200 gives a top of
  // 1200 and a standoff of 200, so the body spans 200 to 1200.
  auto model = body ? body->ModelFactory_CreateExtruded(0, OverallHeight(aList), 0) : nullptr;
  if (!body || !model)
    return nullptr;
  const TCoord standoff = Standoff(aList);
  model->SetState(0, 0, 0, standoff);
  OutlineListToContour(aWork, body->MainContour());
  // The body's own height is what a reader of the body takes; the model's alone is not read.
  body->SetOverallHeight(OverallHeight(aList));
  body->SetModel(model);
  body->SetStandoffHeight(standoff);
  body->SetBodyColor3D(BodyColour(aList));
  body->SetState_Identifier(aWork.ListName);
  return body;
}

/// True when the body's model is of aType and its identifier equals the list's name exactly.
bool BodyMatches(const std::shared_ptr<IPCB_ComponentBody>& aBody,
                 const TBoardOutlineObjectList& aList, T3DModelType aType)
{
  if (!aBody)
    return false;
  auto model = aBody->Model();
  if (!model || model->GetState_ModelType() != aType)
    return false;
  return aBody->GetState_Identifier() == aList.ListName;
}

/// The list colour is signed and the body's unsigned: a negative list colour never equals it.
bool ColourDiffers(const std::shared_ptr<IPCB_ComponentBody>& aBody,
                   const TBoardOutlineObjectList& aList)
{
  // Widening both sides to 64 bits keeps the sign. A list colour of -1 is stored as 4294967295 and
  // still reads as different, so it is written again at each update.
  return static_cast<int64_t>(aList.Colour) != static_cast<int64_t>(aBody->GetBodyColor3D());
}

void UpdateBodyColour(const std::shared_ptr<IPCB_ComponentBody>& aBody,
                      const TBoardOutlineObjectList& aList, TElementType aElement,
                      T3DModelType aType)
{
  // The first element alone decides whether the list describes this kind of body. This test and
  // the match come before the begin message, so a body that is not meant gets no modify messages.
  if (aList.Count() == 0 || aList.First()->Element != aElement)
    return;
  if (!BodyMatches(aBody, aList, aType))
    return;
  SendBeginModify(aBody);
  // Sends the end message even if a setter throws, so that a begin is not left without its end.
  TScopeExit endModify([&] { SendEndModify(aBody); });
  if (ColourDiffers(aBody, aList))
    aBody->SetBodyColor3D(BodyColour(aList));
}

/// Puts the library component back at (X0, Y0) on every way out.
auto KeepLocation(const std::shared_ptr<IPCB_LibComponent>& aComponent)
{
  // The location is read at the call, so the guard must be taken before the component is first
  // moved. The caller has to keep it in a named variable; a discarded result would put the
  // location back at once.
  const TCoord x0 = aComponent->GetState_XLocation();
  const TCoord y0 = aComponent->GetState_YLocation();
  return TScopeExit(
      [aComponent, x0, y0]
      {
        aComponent->SetState_XLocation(x0);
        aComponent->SetState_YLocation(y0);
      });
}

} // namespace

std::shared_ptr<IPCB_ComponentBody>
AddModelBodyToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                        const std::string& aFileName)
{
  return AddModelBody(aComponent, aFileName, 0);
}

std::shared_ptr<IPCB_ComponentBody>
AddRotatedModelBodyToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                               const std::string& aFileName)
{
  return AddModelBody(aComponent, aFileName, cRotatedModelRotXInDegrees);
}

// Makes one body per closed shape and returns the last one made; the earlier ones can be reached
// only through the component. Empty when nothing could be made.
std::shared_ptr<IPCB_ComponentBody>
AddExtrudedBodyToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                           TBoardOutlineObjectList& aList)
{
  if (!aComponent)
    return nullptr;
  TOutlineLists shapes;
  if (!aList.CreateShapesWithErrorList(cBodyShapeToleranceInHostUnits, shapes))
    return nullptr;
  // An open chain gives no body: the trailing gap-error list is taken out and dropped.
  TBoardOutlineObjectList gaps;
  if (gaps.GetGapElements(shapes))
    shapes.Delete(shapes.Count() - 1);
  TBoardOutlineObjectList::StrokeObjectLists(shapes, cBodyShapeToleranceInHostUnits);
  if (!GetPCBEditor() || !GetCurrentPcbBoard())
    return nullptr;

  std::shared_ptr<IPCB_ComponentBody> result;
  for (const auto& shape : shapes)
  {
    // NewExtrudedBody writes a name into the list it is given, so it gets a copy and the shape
    // stays as it was.
    TBoardOutlineObjectList work;
    work.AddFromList(*shape);
    if (work.Count() == 0)
      continue;
    // Only the contour comes from the copy; height, offset, colour and name come from aList. Two
    // shapes therefore give two bodies with the same identifier, and an update by name fits
    // either.
    auto body = NewExtrudedBody(work, aList);
    if (!body)
      continue;
    aComponent->AddPCBObject(body);
    result = body;
  }
  return result;
}

// Takes the list's loops as they stand, one body per loop, without chaining them into shapes
// first. As with board components, the last body made is returned.
std::shared_ptr<IPCB_ComponentBody>
AddExtrudedBodyToLibComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent,
                              TBoardOutlineObjectList& aList)
{
  if (!aComponent || !GetPCBEditor())
    return nullptr;
  auto board = GetCurrentPcbBoard();
  if (!board)
    return nullptr;

  std::shared_ptr<IPCB_ComponentBody> result;
  const int loops = aList.CountLoops();
  for (int p = 0; p < loops; ++p)
  {
    TBoardOutlineObjectList work;
    aList.GetLoopByIndex(p, work);
    if (work.Count() == 0)
      continue;
    auto body = NewExtrudedBody(work, aList);
    if (!body)
      continue;
    aComponent->AddPCBObject(body);
    result = body;
    // The message goes out once the body is in the component. A standard exception from it costs
    // only a message box: the body stays added and the next loop is still handled.
    try
    {
      board->DispatchMessage(aComponent, nullptr, cBroadcast_BoardRegisteration, body);
    }
    catch (const std::exception& e)
    {
      ShowMessage(std::string("Exception adding Body : ") + e.what());
    }
  }
  // Without a client, or without a document under the board's file name, the modified mark is left
  // out and the result is unaffected.
  if (auto client = GetClient())
    if (auto document = client->GetDocumentByPath(board->GetState_FileName()))
      document->SetModified(true);
  return result;
}

// Reads the first element only: Rad and WidthOrHeight give the size, xc and yc the centre. Further
// elements are ignored.
std::shared_ptr<IPCB_ComponentBody>
AddCylinderBodyToLibComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent,
                              const TBoardOutlineObjectList& aList)
{
  if (!aComponent || aList.Count() == 0)
    return nullptr;
  const TOutlineObject& first = *aList.First();
  const double r = first.Rad;
  const double h = first.WidthOrHeight;
  const double cx = first.xc;
  const double cy = first.yc;
  const std::string& plane = aList.BodyBasePlaneId;
  const TCoord standoff = Standoff(aList);
  // Both coordinates must lie within the tolerance; a centre that is off along one axis takes the
  // off-centre placement.
  const bool centred = std::abs(cx) <= cCylinderCentredToleranceInHostUnits &&
                       std::abs(cy) <= cCylinderCentredToleranceInHostUnits;

  auto restoreLocation = KeepLocation(aComponent);
  // The host builds the cylinder about the library component's location; the base plane decides
  // where that must stand and which way the model is shifted. Another plane moves nothing.
  TCoord dz = 0;
  auto moveTo = [&](double aX, double aY)
  {
    aComponent->SetState_XLocation(ToHostCoord(aX));
    aComponent->SetState_YLocation(ToHostCoord(aY));
  };
  if (plane == "xy")
  {
    // With r = 50 and a centre of (200, 30) the component goes to (250, 20); a centred cylinder
    // puts it at (50, 50).
    centred ? moveTo(r, r) : moveTo(r + cx, r - cy);
    dz = standoff;
  }
  else if (plane == "xz")
  {
    // With r = 50, h = 40 and a centre of (200, 30) this gives (-150, 50), or (50, 20) when
    // centred.
    centred ? moveTo(r, h / 2) : moveTo(r - cx, h / 2 + cy);
    dz = standoff;
  }
  else if (plane == "yz")
  {
    // The same numbers give (220, 20) here, since h / 2 now goes with the x coordinate and r with
    // y.
    centred ? moveTo(r, h / 2) : moveTo(h / 2 + cx, r - cy);
    // This plane alone turns the shift round: a standoff of 10 gives -10.
    dz = -standoff;
  }

  auto body = NewBody();
  // The height is tested after conversion, so one that comes to no whole host unit is turned away
  // as well. The guard then undoes the move made above.
  if (!body || ToHostCoord(h) <= 0)
    return nullptr;
  auto model = body->ModelFactory_CreateCylinder(ToHostCoord(r), ToHostCoord(h), BodyColour(aList));
  if (!model)
    return nullptr;
  model->SetState(aList.CylRx, aList.CylRy, aList.CylRz, dz);
  body->SetModel(model);
  body->SetBodyColor3D(BodyColour(aList));
  body->SetState_Identifier(aList.ListName);
  // The body is added while the component still stands at the shifted place; the location goes
  // back only on return. Restoring it earlier would change what the host builds and adds against.
  aComponent->AddPCBObject(body);
  return body;
}

std::shared_ptr<IPCB_ComponentBody>
AddSphereBodyToLibComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent,
                            const TBoardOutlineObjectList& aList)
{
  if (!aComponent || aList.Count() == 0)
    return nullptr;
  const TOutlineObject& first = *aList.First();
  const double r = first.Rad;
  auto body = NewBody();
  if (!body)
    return nullptr;
  // Both body heights are zeroed; the list's offset reaches the sphere through the model's state
  // below.
  body->SetOverallHeight(0);
  body->SetStandoffHeight(0);

  auto restoreLocation = KeepLocation(aComponent);
  // The location is the unsigned distance between centre and radius: with r = 50, an xc of 20 and
  // an xc of 80 both give 30.
  aComponent->SetState_XLocation(std::abs(ToHostCoord(first.xc - r)));
  aComponent->SetState_YLocation(std::abs(ToHostCoord(first.yc - r)));
  auto model = body->ModelFactory_CreateSphere(ToHostCoord(r), BodyColour(aList));
  if (!model)
    return nullptr;
  model->SetState(0, 0, 0, Standoff(aList));
  body->SetModel(model);
  body->SetBodyColor3D(BodyColour(aList));
  body->SetState_Identifier(aList.ListName);
  aComponent->AddPCBObject(body);
  return body;
}

// Brings height, standoff and colour into line with the list and leaves the contour alone, so a
// changed outline does not reach the body this way. A body of another name or model type is left
// untouched.
void UpdateExtrudedBodyFromList(const std::shared_ptr<IPCB_ComponentBody>& aBody,
                                const TBoardOutlineObjectList& aList)
{
  if (!BodyMatches(aBody, aList, e3DModelType_Extruded))
    return;
  SendBeginModify(aBody);
  TScopeExit endModify([&] { SendEndModify(aBody); });
  const TCoord overall = OverallHeight(aList);
  // Each value is compared first, so a setter is called only for a real change.
  if (aBody->GetOverallHeight() != overall)
    aBody->SetOverallHeight(overall);
  const TCoord standoff = Standoff(aList);
  if (aBody->GetStandoffHeight() != standoff)
    aBody->SetStandoffHeight(standoff);
  if (ColourDiffers(aBody, aList))
    aBody->SetBodyColor3D(BodyColour(aList));
}

// Only the colour follows the list; a changed radius or height leaves the body as it was built.
void UpdateCylinderBodyColour(const std::shared_ptr<IPCB_ComponentBody>& aBody,
                              const TBoardOutlineObjectList& aList)
{
  UpdateBodyColour(aBody, aList, etCylinder, e3DModelType_Cylinder);
}

void UpdateSphereBodyColour(const std::shared_ptr<IPCB_ComponentBody>& aBody,
                            const TBoardOutlineObjectList& aList)
{
  UpdateBodyColour(aBody, aList, etSphere, e3DModelType_Sphere);
}

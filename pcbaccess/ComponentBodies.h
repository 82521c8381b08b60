// 3D bodies of components: model-file bodies, extruded bodies from outline lists, cylinder and
// sphere bodies from one element, on board components and library components, and the updates of
// an existing body from its outline list. Heights, radii and locations go to the host rounded half
// to even; a body list's ListName is the body's identifier.
#pragma once

#include "geometry/PcbObjectList.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbBodies.h"
#include "platform/host/PcbLibrary.h"

#include <memory>
#include <string>

/// A body carrying the model of the file, added to the component's board and to the component
/// (also when no model could be loaded). Empty when the file does not exist or no body was made.
/// The caller brackets the call with begin- and end-modify of the component.
std::shared_ptr<IPCB_ComponentBody>
AddModelBodyToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                        const std::string& aFileName);
/// AddModelBodyToComponent with the model turned by 90 degrees about the X axis.
std::shared_ptr<IPCB_ComponentBody>
AddRotatedModelBodyToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                               const std::string& aFileName);
/// One extruded body per closed shape of the list (open chains give none), added to the
/// component; the last body made, or empty.
std::shared_ptr<IPCB_ComponentBody>
AddExtrudedBodyToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                           TBoardOutlineObjectList& aList);
/// One extruded body per loop of the list, added to the library component and announced (an error
/// announcing it is shown in a message box and the loop goes on); the library document is marked
/// modified. The last body made, or empty.
std::shared_ptr<IPCB_ComponentBody>
AddExtrudedBodyToLibComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent,
                              TBoardOutlineObjectList& aList);
/// One cylinder body from the list's first element (xc, yc, Rad, length WidthOrHeight) on the
/// base plane BodyBasePlaneId; the library component's location is moved while the body is made
/// and always put back. Empty when nothing was added.
std::shared_ptr<IPCB_ComponentBody>
AddCylinderBodyToLibComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent,
                              const TBoardOutlineObjectList& aList);
/// One sphere body from the list's first element (centre xc, yc, radius Rad); the location is
/// moved and put back as for a cylinder. Empty when nothing was added.
std::shared_ptr<IPCB_ComponentBody>
AddSphereBodyToLibComponent(const std::shared_ptr<IPCB_LibComponent>& aComponent,
                            const TBoardOutlineObjectList& aList);
/// Overall height, standoff and colour of an extruded body whose identifier equals the list's
/// ListName exactly, each set only when it differs, between begin- and end-modify of the body.
void UpdateExtrudedBodyFromList(const std::shared_ptr<IPCB_ComponentBody>& aBody,
                                const TBoardOutlineObjectList& aList);
/// The colour of a matching cylinder body (the list's first element an etCylinder).
void UpdateCylinderBodyColour(const std::shared_ptr<IPCB_ComponentBody>& aBody,
                              const TBoardOutlineObjectList& aList);
/// The colour of a matching sphere body (the list's first element an etSphere).
void UpdateSphereBodyColour(const std::shared_ptr<IPCB_ComponentBody>& aBody,
                            const TBoardOutlineObjectList& aList);

// Writers from outline elements and outline lists back to host primitives: tracks, arcs, circles
// and pads on a board or in a component, fills, stroke texts, regions and body contours. Values go
// to the host rounded half to even; angles pass unrounded; widths are host units; layers are
// layer identifiers. No net is given to anything made here.
#pragma once

#include "geometry/PcbObjectList.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbRegions.h"

#include <memory>
#include <string>

// ---- single elements: each gives the new primitive, or an empty handle when nothing was made

/// A track from (X1, Y1) to (X2, Y2), coordinates taken as absolute.
std::shared_ptr<IPCB_Track> AddTrackFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                                const TOutlineObject& aObj, TCoord aWidth,
                                                TV7_Layer aLayer);
/// AddTrackFromOutline after moving the element itself by the board origin (it stays moved).
std::shared_ptr<IPCB_Track> AddOffsetTrackFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                                      TOutlineObject& aObj, TCoord aWidth,
                                                      TV7_Layer aLayer);
/// An arc about (xc, yc) of radius Rad; a clockwise element gives the host arc from EndAngle to
/// StartAngle (the element is not changed).
std::shared_ptr<IPCB_Arc> AddArcFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                            const TOutlineObject& aObj, TCoord aWidth,
                                            TV7_Layer aLayer);
/// AddArcFromOutline after moving the element itself by the board origin.
std::shared_ptr<IPCB_Arc> AddOffsetArcFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                                  TOutlineObject& aObj, TCoord aWidth,
                                                  TV7_Layer aLayer);
/// A circle about (xc, yc) of radius Rad.
std::shared_ptr<IPCB_Arc> AddCircleFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                               const TOutlineObject& aObj, TCoord aWidth,
                                               TV7_Layer aLayer);
/// AddCircleFromOutline after moving the element itself by the board origin.
std::shared_ptr<IPCB_Arc> AddOffsetCircleFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                                     TOutlineObject& aObj, TCoord aWidth,
                                                     TV7_Layer aLayer);
/// A track of the component; the element is component-relative, the component's location is added.
std::shared_ptr<IPCB_Track>
AddComponentTrackFromOutline(const std::shared_ptr<IPCB_Component>& aComponent,
                             const TOutlineObject& aObj, TCoord aWidth, TV7_Layer aLayer);
/// An arc of the component (arc rule of AddArcFromOutline), centre plus the component's location.
std::shared_ptr<IPCB_Arc>
AddComponentArcFromOutline(const std::shared_ptr<IPCB_Component>& aComponent,
                           const TOutlineObject& aObj, TCoord aWidth, TV7_Layer aLayer);
/// A 0-360 arc of the component, centre plus the component's location.
std::shared_ptr<IPCB_Arc>
AddComponentCircleFromOutline(const std::shared_ptr<IPCB_Component>& aComponent,
                              const TOutlineObject& aObj, TCoord aWidth, TV7_Layer aLayer);
/// A moveable round pad of diameter 2 Rad with a hole of that size, at the board origin plus (xc,
/// yc). Hole kind 0 round; 1 square turned by StartAngle; 2 slot of size Y1 and width X1 turned by
/// StartAngle; other kinds set no hole type. The element is not changed.
std::shared_ptr<IPCB_Pad> AddPadFromOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                                            const TOutlineObject& aObj, TV7_Layer aLayer,
                                            int aHoleKind, bool aPlated,
                                            const std::string& aPadName);
/// A moveable fill of aWidth by aHeight about (aCentreX, aCentreY), turned by aRotation degrees.
std::shared_ptr<IPCB_Fill> AddFillFromRectangle(const std::shared_ptr<IPCB_Board>& aBoard,
                                                TV7_Layer aLayer, double aCentreX, double aCentreY,
                                                double aWidth, double aHeight, double aRotation);

// ---- whole lists

/// The list's lines, arcs and circles as tracks, arcs and circles on the layer, in one edit
/// bracket; other kinds are skipped. With aAddOrigin the list is first moved in place by the board
/// origin; clockwise arc elements are turned round in place. With aKeepout each primitive made is
/// marked keep-out between begin- and end-modify. With aShowProgress a progress run "Placing
/// elements : " + ListName steps once per element.
void PlaceOutlineListOnBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                             TBoardOutlineObjectList& aList, TV7_Layer aLayer, bool aAddOrigin,
                             bool aKeepout, bool aShowProgress, TCoord aWidth);
/// Copies of all the lists joined into one (named as the first list) placed with progress; the
/// given lists are not changed.
void PlaceOutlineListsOnBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                              const TOutlineLists& aLists, TV7_Layer aLayer, bool aAddOrigin,
                              bool aKeepout, TCoord aWidth);
/// The list's text elements as stroke texts (size WidthOrHeight, width 10 mil, rotation
/// StartAngle, text Comment), in one edit bracket; with aAddOrigin the list is moved in place
/// first.
void PlaceOutlineTextsOnBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                              TBoardOutlineObjectList& aList, TV7_Layer aLayer, bool aAddOrigin,
                              bool aShowProgress);
/// A region through the start points of all elements (a board cut-out on the multi-layer for a
/// cut-out list, else copper on aLayer), added to the board and announced; empty when none was
/// made.
std::shared_ptr<IPCB_Region> AddRegionFromOutlineList(const std::shared_ptr<IPCB_Board>& aBoard,
                                                      const TBoardOutlineObjectList& aList,
                                                      TV7_Layer aLayer);
/// A copper region whose outer contour is loop 0 and whose hole contour p is loop p (p from 1),
/// added to the board without message; empty when the list has no loop 0 or nothing was made.
std::shared_ptr<IPCB_Region> AddRegionsWithHolesFromList(const std::shared_ptr<IPCB_Board>& aBoard,
                                                         TBoardOutlineObjectList& aList,
                                                         TV7_Layer aLayer);
/// Writes the elements' start points into the contour and repeats the first to close it (count
/// + 1 points). An empty list leaves an empty contour.
void OutlineListToContour(const TBoardOutlineObjectList& aList,
                          const std::shared_ptr<IPCB_Contour>& aContour);

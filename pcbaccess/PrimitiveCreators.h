// Creators of single host primitives (track, arc, circle, pad, fill) on a board or inside a
// component. Coordinates and sizes are absolute host units; angles and rotations degrees. Each
// creator gives the new primitive, or an empty handle when nothing was added: no PCB editor, an
// empty factory result, or an empty board or component handle. No board message is sent.
#pragma once

#include "platform/host/Pcb.h"

#include <memory>
#include <string>

/// The classic layer a track or arc stores: the layer's classic number when it has one of its
/// own, else 0 (no layer).
TV6_Layer TrackLayerOf(TV7_Layer aLayer);

std::shared_ptr<IPCB_Track> AddTrackToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX1,
                                            TCoord aY1, TCoord aX2, TCoord aY2, TCoord aWidth,
                                            TV7_Layer aLayer,
                                            const std::shared_ptr<IPCB_Net>& aNet);
std::shared_ptr<IPCB_Arc> AddArcToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aXCenter,
                                        TCoord aYCenter, TCoord aRadius, TCoord aLineWidth,
                                        double aStartAngle, double aEndAngle, TV7_Layer aLayer,
                                        const std::shared_ptr<IPCB_Net>& aNet);
/// An arc from 0 to 360 degrees.
std::shared_ptr<IPCB_Arc> AddCircleToBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                                           TCoord aXCenter, TCoord aYCenter, TCoord aRadius,
                                           TCoord aLineWidth, TV7_Layer aLayer,
                                           const std::shared_ptr<IPCB_Net>& aNet);
std::shared_ptr<IPCB_Pad> AddPadToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX,
                                        TCoord aY, TCoord aTopXSize, TCoord aTopYSize,
                                        TCoord aHoleSize, double aRotation, TV7_Layer aLayer,
                                        const std::shared_ptr<IPCB_Net>& aNet, TShape aShape,
                                        bool aPlated, bool aMoveable, const std::string& aName);
/// A fill; its classic layer is the layer's classic number, the last of its kind beyond the
/// classic range (mechanical 20 gives 72).
std::shared_ptr<IPCB_Fill> AddFillToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX1,
                                          TCoord aY1, TCoord aX2, TCoord aY2, double aRotation,
                                          TV7_Layer aLayer, const std::shared_ptr<IPCB_Net>& aNet,
                                          bool aMoveable);

/// A track of the component, without net.
std::shared_ptr<IPCB_Track> AddTrackToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                                                TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2,
                                                TCoord aWidth, TV7_Layer aLayer);
/// An arc of the component, without net.
std::shared_ptr<IPCB_Arc> AddArcToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                                            TCoord aXCenter, TCoord aYCenter, TCoord aRadius,
                                            TCoord aLineWidth, double aStartAngle, double aEndAngle,
                                            TV7_Layer aLayer);
/// A pad of the component: not plated, moveable, without name.
std::shared_ptr<IPCB_Pad> AddPadToComponent(const std::shared_ptr<IPCB_Component>& aComponent,
                                            TCoord aX, TCoord aY, TCoord aTopXSize,
                                            TCoord aTopYSize, TCoord aHoleSize, double aRotation,
                                            TV7_Layer aLayer, const std::shared_ptr<IPCB_Net>& aNet,
                                            TShape aShape);

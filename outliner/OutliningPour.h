// The outlining pour on the temporary board: a rectangular polygon poured over the copied objects
// with zero clearance, so that its outline runs around every copy; the copies cleared away
// afterwards; the pour's outline redrawn as lines on the outline layer; and the rectangle that
// borders the pour removed again.
#pragma once

#include "geometry/PcbObjectList.h"
#include "outliner/OutlinerNumbers.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbRegions.h"

#include <memory>

/// Adds the outlining polygon on aLayer through the corners (X1, Y1), (X1, Y2), (X2, Y2), (X2, Y1)
/// and gives it the pour settings, which makes the host pour it; the host's repour mode becomes
/// "always" and stays so. The online design-rule check is off meanwhile and back in its former
/// state afterwards, also after an error. aPolygon is empty when the host made none.
void PourOutliningPolygon(TV7_Layer aLayer, TCoord aX1, TCoord aY1, TCoord aX2, TCoord aY2,
                          const std::shared_ptr<IPCB_Board>& aBoard, bool aSolid,
                          std::shared_ptr<IPCB_Polygon>& aPolygon);
/// Sets the pour settings (solid, or hatch-less without aSolid) inside the polygon's modify
/// bracket, then board message 10, which makes the host repour it.
void SetOutliningPourSettings(const std::shared_ptr<IPCB_Board>& aBoard, bool aSolid,
                              const std::shared_ptr<IPCB_Polygon>& aPolygon);
/// Deletes the copies from the temporary board: the free arcs, tracks, fills and regions of the
/// top layer, then every free pad and via. The polygon and its pour stay.
void ClearTempPcbCopies(const std::shared_ptr<IPCB_Board>& aBoard);
/// Redraws the arcs and tracks left on the top layer (the pour's outline) as 1-mil lines on the
/// outline layer and removes the top layer's polygons. False, and nothing changed, when there are
/// none and the source layer holds no TrueType text.
bool PourOutlineToLayerLines(const std::shared_ptr<IPCB_Board>& aTempBoard,
                             const std::shared_ptr<IPCB_Board>& aSourceBoard,
                             TV7_Layer aSourceLayer, TV7_Layer aOutlineLayer);
/// True when a text of the layer uses a TrueType font.
bool LayerHasTrueTypeText(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer);
/// Deletes, in one deletion, the tracks of the layer that lie exactly on an edge of the rectangle.
void DeletePolygonBorderTracks(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aLeft,
                               TCoord aBottom, TCoord aRight, TCoord aTop, TV7_Layer aLayer);
/// True when the track runs along the rectangle's left, right, bottom or top edge line (both ends
/// exactly on it).
bool TrackLiesOnRectangleEdge(const std::shared_ptr<IPCB_Track>& aTrack, const TCoordRect& aRect);
/// Appends the tracks, arcs and texts of the temporary board's outline layer to aElements as
/// elements relative to the board origin; what aElements held before is not moved.
void ReadOutlineLayerBack(const std::shared_ptr<IPCB_Board>& aTempBoard, TV7_Layer aOutlineLayer,
                          TBoardOutlineObjectList& aElements);

// Converters from host primitives (tracks, vias, arcs, fills, texts, contours, regions, geometric
// polygons) to outline elements and outline lists. Coordinates are copied unchanged: absolute
// host units; the callers move finished lists by the board origin. Empty handles add nothing.
#pragma once

#include "geometry/PcbObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbRegions.h"

#include <memory>

/// Appends one etLine with the track's width and layer name; list AttributeName "Track". Gives
/// the new index, -1 for an empty track.
int TrackToOutlineObject(const std::shared_ptr<IPCB_Track>& aTrack, TBoardOutlineObjectList& aList);
/// Appends one etCircle (radius half the via's size on the layer, no width, no layer name) when
/// the via has copper on aLayer; list AttributeName "via". The new index, or -1 when nothing was
/// added (AttributeName then stays).
int ViaToOutlineObject(const std::shared_ptr<IPCB_Via>& aVia, TV7_Layer aLayer,
                       TBoardOutlineObjectList& aList);
/// Appends an etCircle for an arc from exactly 0 to exactly 360 degrees (end points on its
/// bounding box; AttributeName "Circle"), else a counter-clockwise etArc ("Arc"). The new index,
/// -1 for an empty arc.
int ArcToOutlineObject(const std::shared_ptr<IPCB_Arc>& aArc, TBoardOutlineObjectList& aList);
/// Appends one etRectangle (unrotated corners, centre = the fill's location, StartAngle = its
/// rotation; "Fill as Rectangle") or four etLine turned about the location ("Fill as Lines").
/// The index of the last element, -1 for an empty fill.
int FillToOutlineObjects(const std::shared_ptr<IPCB_Fill>& aFill, bool aAsRectangle,
                         TBoardOutlineObjectList& aList);
/// Appends one etLine per stroke of the text in the stroke font, with the text's width; the list's
/// AttributeName becomes "Stroke Text" when it holds any element afterwards.
void StrokeTextToOutlineLines(const std::shared_ptr<IPCB_Text>& aText,
                              TBoardOutlineObjectList& aList);
/// Appends one etText for a sketch text ("Sketch Text"): a stroke-font text gets font "Arial",
/// its stroke width and character height; a TrueType text its font and extent. The new index,
/// -1 for an empty text.
int TrueTypeTextToOutlineObject(const std::shared_ptr<IPCB_Text>& aText,
                                TBoardOutlineObjectList& aList);
/// Appends one etLine per contour point, the last back to point 0; AttributeName unchanged.
void ContourToOutlineObjects(const std::shared_ptr<IPCB_Contour>& aContour,
                             TBoardOutlineObjectList& aList);
/// Appends to aLists a new outline list of the contour's lines with its joints made exact;
/// nothing for an empty contour.
void ContourToOutlineList(const std::shared_ptr<IPCB_Contour>& aContour, TOutlineLists& aLists);
/// Appends the lines of the main contour, then of hole contours 0, 1 ... (no loop labels);
/// AttributeName "Region" when the list holds any element afterwards.
void RegionToOutlineObjects(const std::shared_ptr<IPCB_Region>& aRegion,
                            TBoardOutlineObjectList& aList);
/// Appends one outline list per contour: main first, then the holes in order.
void RegionToOutlineLists(const std::shared_ptr<IPCB_Region>& aRegion, TOutlineLists& aLists);
/// Appends one outline list per contour of the geometric polygon, in order.
void GeometricPolygonToOutlineLists(const std::shared_ptr<IPCB_GeometricPolygon>& aPolygon,
                                    TOutlineLists& aLists);
/// Diagnostic: the contour's lines moved by (aX, aY) and scaled to mils in the outline-list viewer
/// (list "Contour Data").
void ShowContourData(const std::shared_ptr<IPCB_Contour>& aContour, double aX, double aY);

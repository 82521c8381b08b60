// Duplicate primitives: one comparer per kind decides whether two host primitives of the same kind
// coincide within a tolerance; the searches collect, for every candidate met first, the partners
// of its kind on its layer that coincide with it. Also the component-kind filter of the component
// outline checks and the selection of a list of primitives.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"

#include <memory>

/// Same X1, Y1, X2, Y2 within the tolerance, in the same orientation.
bool TracksAreDuplicates(const std::shared_ptr<IPCB_Track>& A, const std::shared_ptr<IPCB_Track>& B,
                         int aTolerance);
/// Centre and radius within the tolerance, start and end angles each less than 2 degrees apart
/// (no wrap at 360).
bool ArcsAreDuplicates(const std::shared_ptr<IPCB_Arc>& A, const std::shared_ptr<IPCB_Arc>& B,
                       int aTolerance);
/// Location and corners within the tolerance, rotations within the angle tolerance.
bool FillsAreDuplicates(const std::shared_ptr<IPCB_Fill>& A, const std::shared_ptr<IPCB_Fill>& B,
                        int aTolerance, double aAngleTolerance);
/// Location within the tolerance.
bool PadsAreDuplicates(const std::shared_ptr<IPCB_Pad>& A, const std::shared_ptr<IPCB_Pad>& B,
                       int aTolerance);
bool ViasAreDuplicates(const std::shared_ptr<IPCB_Via>& A, const std::shared_ptr<IPCB_Via>& B,
                       int aTolerance);
/// The same text (letter case counts) and the location within the tolerance.
bool TextsAreDuplicates(const std::shared_ptr<IPCB_Text>& A, const std::shared_ptr<IPCB_Text>& B,
                        int aTolerance);
/// Main contours of the same point count whose points match in index order within the tolerance.
bool RegionsAreDuplicates(const std::shared_ptr<IPCB_Region>& A,
                          const std::shared_ptr<IPCB_Region>& B, int aTolerance);
/// The comparer of A's kind (arc, pad, via, track, text, fill, region); false for other kinds.
bool PrimitivesAreDuplicates(const std::shared_ptr<IPCB_Primitive>& A,
                             const std::shared_ptr<IPCB_Primitive>& B, int aTolerance,
                             double aAngleTolerance);

/// Appends to aResult the partners that coincide with the candidates, each candidate's partners
/// found among the objects of its kind on its layer in its bounding rectangle; a candidate already
/// collected is no reference. aLayer names the progress caption only (0: all layers). With
/// aFreePartnersOnly a partner that belongs to a component is never collected. Nothing without a
/// board.
void FindDuplicateObjectsOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                 const TInterfaceList& aCandidates, int aTolerance,
                                 double aAngleTolerance, TInterfaceList& aResult,
                                 bool aFreePartnersOnly = false);
/// The same search over the objects of one kind on one layer (only those of no component when
/// aFreeOnly). With aFreePartnersOnly a partner that belongs to a component is never collected, so
/// a caller that deletes what was found never takes a line out of a footprint.
void FindDuplicatePrimitives(const std::shared_ptr<IPCB_Board>& aBoard, TObjectId aKind,
                             TV7_Layer aLayer, TInterfaceList& aResult, int aTolerance,
                             double aAngleTolerance, bool aFreeOnly,
                             bool aFreePartnersOnly = false);

/// False for graphical, net-tie and standard-without-BOM components; true for any other kind.
bool ComponentNeedsOutlineCheck(const std::shared_ptr<IPCB_Component>& aComponent);
/// Selects every non-empty primitive of the list under a progress run "Seleting Objects".
void SelectPrimitivesInList(const TInterfaceList& aList);

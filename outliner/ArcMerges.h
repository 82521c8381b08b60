// Clean-ups of the arcs on one layer: arcs of one centre whose spans overlap merged into one, arcs
// of one circle that touch joined into one, and short flat arcs deleted. Each clean-up collects
// the arcs it absorbs, reports them in one line and deletes them in one batch.
#pragma once

#include "outliner/OutlineCheckSupport.h"
#include "outliner/OutlinerNumbers.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/Classes.h"

#include <memory>

/// How a kept arc P changes to take in an arc Q that touches it.
struct TArcTouch
{
  bool ChangesStart = false;
  bool ChangesEnd = false;
  double StartAngle = 0; ///< P's new start angle when ChangesStart
  double EndAngle = 0;   ///< P's new end angle when ChangesEnd
};

/// Extends A by B when both have the same centre and radius and B continues A past one of its
/// ends; true when A changed (inside its begin-modify and end-modify notices).
bool MergeOverlappingArcPair(const std::shared_ptr<IPCB_Arc>& A,
                             const std::shared_ptr<IPCB_Arc>& B);
/// Merges the overlapping arcs of one centre on the layer; the absorbed arcs are reported and
/// deleted.
void MergeOverlappingArcs(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                          TStringList& aReport);
/// True when Q lies on P's circle and meets it end to start, start to end, start to start or end
/// to end; aTouch then says how P changes to cover both arcs (0 to 360 when they close the
/// circle).
bool ArcsTouchOnSameCircle(const std::shared_ptr<IPCB_Arc>& P, const std::shared_ptr<IPCB_Arc>& Q,
                           TArcTouch& aTouch);
/// Joins the arcs of one circle on the layer that touch; the absorbed arcs are reported and
/// deleted.
void MergeTouchingArcs(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                       TStringList& aReport);
/// Appends the layer's arcs whose plain sweep is below aAngleLimit and whose chord is below
/// aSizeLimit.
void FindSmallArcs(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, int aSizeLimit,
                   TInterfaceList& aResult, double aAngleLimit);
/// Finds the layer's small arcs and deletes them, with "Deleted N small arcs" in the report.
void DeleteSmallArcs(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, int aSizeLimit,
                     TStringList& aReport, double aAngleLimit);

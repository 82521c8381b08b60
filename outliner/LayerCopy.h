// The copy of one layer's objects onto the temporary board before the pour: every copy lands on
// one target layer without net, keep-out flag or component, so that the pour treats all alike.
// Pads and vias become simple pads of their size on the source layer; texts are not copied but
// listed for later placement; teardrops are copied once more, narrower.
#pragma once

#include "outliner/OutlinerNumbers.h"
#include "pcbaccess/HostObjectList.h"
#include "pcbaccess/OutliningTypes.h"
#include "platform/host/Pcb.h"

#include <memory>
#include <string>

/// An entry of the text list: the source text (never changed) and the content to place for it,
/// which is the owning component's designator for a designator text, else the text's own.
class TListedText : public IHostInterface
{
public:
  TListedText(std::shared_ptr<IPCB_Text> aText, std::string aContent)
      : Text(std::move(aText)), Content(std::move(aContent))
  {
  }
  std::shared_ptr<IPCB_Text> Text;
  std::string Content;
};

/// The copy in progress: where objects come from and go to, whether only selected ones are
/// copied, and the caller's text list.
struct TLayerCopy
{
  std::shared_ptr<IPCB_Board> Source;
  std::shared_ptr<IPCB_Board> Target;
  TV7_Layer SourceLayer = 0;
  TV7_Layer TargetLayer = 0;
  bool SelectedOnly = false;
  TInterfaceList* Texts = nullptr;
};

/// Copies the objects of the source layer that the action selects onto the target layer of the
/// target board, inside one edit bracket; texts go to aTexts as TListedText entries. aSketchText
/// has no effect.
void CopyLayerObjectsToTempPcb(const std::shared_ptr<IPCB_Board>& aSource,
                               const std::shared_ptr<IPCB_Board>& aTarget, TV7_Layer aSourceLayer,
                               TV7_Layer aTargetLayer, TOutliningAction aAction,
                               bool aPadsWithTracks, bool aSketchText, TInterfaceList& aTexts);
/// Copies an arc, track, fill or region onto the target layer (no net); false and an empty
/// aCopy for any other kind.
bool CopyPrimitiveToBoard(const std::shared_ptr<IPCB_Board>& aTarget,
                          const std::shared_ptr<IPCB_Primitive>& aPrimitive, TV7_Layer aLayer,
                          std::shared_ptr<IPCB_Primitive>& aCopy);
/// A copper region on the target layer with the source region's main contour and holes.
std::shared_ptr<IPCB_Region> CopyRegionToBoard(const std::shared_ptr<IPCB_Board>& aTarget,
                                               TV7_Layer aLayer,
                                               const std::shared_ptr<IPCB_Region>& aRegion);
/// A copy of a teardrop arc or track, narrower by cTeardropNarrowingInHostUnits; none when that
/// leaves no width.
void CopyTeardropToBoard(const std::shared_ptr<IPCB_Board>& aTarget,
                         const std::shared_ptr<IPCB_Primitive>& aPrimitive, TV7_Layer aLayer);
/// A pad of the source pad's stack size and shape on the source layer; none when the pad has no
/// copper there.
void CopyPadToTempPcb(const TLayerCopy& aCopy, const std::shared_ptr<IPCB_Pad>& aPad);
/// A round plated pad of the via's size on the source layer; none when it has no copper there.
void CopyViaToTempPcb(const TLayerCopy& aCopy, const std::shared_ptr<IPCB_Via>& aVia);
void CopyMultiLayerViaToTempPcb(const TLayerCopy& aCopy, const std::shared_ptr<IPCB_Via>& aVia);
/// The designator text of the component that owns the text; empty for a free text.
std::string GetComponentDesignatorOfText(const std::shared_ptr<IPCB_Text>& aText);
/// Appends the text, with the content to place for it, to the copy's text list.
void ListTextForOutlining(const TLayerCopy& aCopy, const std::shared_ptr<IPCB_Text>& aText);
/// The host text that stands for a text-list entry when it is placed: the listed text itself when
/// its content is its own text, else a copy on no board with every property and the content (the
/// source text is never changed). A plain host text passes as it is; anything else gives empty.
std::shared_ptr<IPCB_Text> TextToPlace(const std::shared_ptr<IHostInterface>& aEntry);
/// Appends TextToPlace of every entry of the text list, in order (only TrueType texts with
/// aTrueTypeOnly); empty ones are left out.
void TextsToPlace(const TInterfaceList& aListed, bool aTrueTypeOnly, TInterfaceList& aTexts);
/// Narrows by aAmount every track of the layer that runs from a pad's centre along its long axis
/// and is exactly as wide as the pad.
void NarrowTracksOfPadWidth(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                            TCoord aAmount);
/// The pad's sizes on the layer along the X and Y axes, for a pad turned by a multiple of 90
/// degrees; false for any other rotation.
bool GetPadSizesAlongAxes(const std::shared_ptr<IPCB_Pad>& aPad, TV7_Layer aLayer, TCoord& aAlongX,
                          TCoord& aAlongY);
/// True when the track runs from the pad's centre along its long axis (or any axis of a square
/// pad) exactly as wide as the pad.
bool TrackCoversPadWidth(const std::shared_ptr<IPCB_Track>& aTrack,
                         const std::shared_ptr<IPCB_Pad>& aPad, TV7_Layer aLayer);

// Support of outlining runs: the board-outline and component-outline layer choices, the names of a
// run's temporary document, display, attribute and feature, the board shape copied onto a
// temporary PCB, the repair of a board outline that does not close, and a board's designator
// letters.
#pragma once

#include "pcbaccess/OutliningTypes.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>

class TComboBox;
class TGetInfoFromRegistry;

/// Name of the mechanical layer that, when the board has it, is always the board-outline choice.
inline constexpr const char* c3DOutlineLayerName = "3DOutline";
/// First item of the board-outline choice: the host's board shape instead of a layer.
inline constexpr const char* cBoardShapeChoice = "Board Shape";
/// Setting: classic number of the board outline layer (0: the board shape).
inline constexpr const char* cOutlineLayerSetting = "OutlineLayer";
/// Setting: classic number of the component outline layer.
inline constexpr const char* cCompOutlineLayerSetting = "CompOutlineLayer";
/// Default component outline layer: mechanical layer 10.
inline constexpr int cDefaultCompOutlineLayer = 66;

/// The board outline layer a stored "OutlineLayer" value names: 0 (or below) the board shape; 1 to
/// 82 the classic number the preferences and the panel store; a larger value a layer identifier,
/// as settings written by earlier versions hold it.
TV7_Layer OutlineLayerFromSetting(int aStored);

/// Fills the combo box with "Board Shape" and the board's enabled mechanical layer names and
/// selects the layer the "OutlineLayer" setting holds (either form, "Board Shape" for 0, item 0
/// for a layer not listed); only when nothing is stored (or without a store) "3DOutline" is
/// chosen when present, else item 0. Nothing without a board.
void FillBoardOutlineLayerCombo(const std::shared_ptr<IPCB_Board>& aBoard,
                                TGetInfoFromRegistry* aReg, TComboBox& aCombo);
/// Adds the names of mechanical layers 1-16 not yet among the items and selects the layer of the
/// "CompOutlineLayer" setting (default 66, also without a store; -1 means mechanical layer 16),
/// else item 0. Nothing without a board.
void FillComponentOutlineLayerCombo(const std::shared_ptr<IPCB_Board>& aBoard,
                                    TGetInfoFromRegistry* aReg, TComboBox& aCombo);

/// Name of the layer identifier as the run names use it: the board's name of its classic number,
/// of classic number 0 for an identifier without one.
std::string OutliningLayerName(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer);
/// The temporary document's file name (layer name + word + "Outline.PcbDoc") and the run's display
/// name (layer name + display text) for the pads, vias, tracks, overlays, overlay text, polygons,
/// assembly data and planes actions; other actions leave both as passed. Plane runs set no display
/// name.
void GetOutliningPartName(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                          TOutliningAction aAction, std::string& aDisplayName,
                          std::string& aFileName);
/// The multi-layer feature name layer name + word + "|" + suffix; the plain action and its top
/// variant match with aTop, the plain action and its bottom variant without; otherwise empty.
void GetOutliningAttributeName(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                               TOutliningAction aAction, const std::string& aSuffix, bool aTop,
                               std::string& aName);
/// The fixed feature name of a single-layer run by layer and action ("TopPads" ...); empty for
/// the combinations without one.
void GetOutliningFeatureName(TV7_Layer aLayer, TOutliningAction aAction, std::string& aName);

/// Gives the target the source's origin and a board outline track size of 0, then the source's
/// board shape (with cut-outs when asked); zooms to the board whatever happens. True when the
/// shape was set; the origin and track size stay changed on false.
bool CopyBoardShape(const std::shared_ptr<IPCB_Board>& aSource,
                    const std::shared_ptr<IPCB_Board>& aTarget, bool aWithCutOuts);
/// Rewrites the current board's outline from its board shape, only when the outline does not close.
void FixBoardOutlineFromShape();

/// Adds the distinct first characters of the board's component designators, in board order.
void GetDesignatorPrefixes(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList);
/// GetDesignatorPrefixes of the current board.
void GetCurrentBoardDesignatorPrefixes(TStringList& aList);

// Creators of host texts, and the copying of texts from one board to another. Coordinates and
// sizes are absolute host units, rotations degrees.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"

#include <memory>
#include <string>

/// Font of the stroke-font texts this system makes.
inline constexpr const char* cStrokeTextFontName = "Arial";

/// A new text with every property set, added nowhere (the caller adds it); a font id of 0 is
/// stored as 1. Empty without a PCB editor or when the factory gives nothing.
std::shared_ptr<IPCB_Text>
CreateTextPrimitive(TCoord aX, TCoord aY, TCoord aSize, TCoord aWidth, TCoord aTrueTypeBorder,
                    double aRotation, int aFontId, TV7_Layer aLayer, bool aMirror, bool aMoveable,
                    bool aTrueType, bool aBold, bool aItalic, bool aInverted,
                    const std::string& aText, const std::string& aFontName);
/// A stroke-font text (font name "Arial") added to the board; empty when nothing was added (also
/// for an empty board).
std::shared_ptr<IPCB_Text> AddTextToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX,
                                          TCoord aY, TCoord aSize, TCoord aWidth, double aRotation,
                                          int aFontId, TV7_Layer aLayer, bool aMirror,
                                          bool aMoveable, const std::string& aText);
/// CreateTextPrimitive with every argument passed through, added to the board; empty when nothing
/// was added (also for an empty board).
std::shared_ptr<IPCB_Text>
AddTextWithFontToBoard(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX, TCoord aY,
                       TCoord aSize, TCoord aWidth, TCoord aTrueTypeBorder, double aRotation,
                       int aFontId, TV7_Layer aLayer, bool aMirror, bool aMoveable, bool aTrueType,
                       bool aBold, bool aItalic, bool aInverted, const std::string& aText,
                       const std::string& aFontName);
/// The text drawn as one track per stroke of its stroke-font form (the text itself is not added);
/// tracks have the text's width and layer and no net.
void AddTextAsStrokeTracks(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX, TCoord aY,
                           TCoord aSize, TCoord aWidth, double aRotation, int aFontId,
                           TV7_Layer aLayer, bool aMirror, bool aMoveable,
                           const std::string& aText);
/// A copy on aBoard and aLayer of every text of the list, in order. TrueType texts keep their font
/// and flags; stroke-font copies are made moveable in font "Arial". No edit bracket is opened.
void CopyTextsToBoard(const std::shared_ptr<IPCB_Board>& aBoard, const TInterfaceList& aTexts,
                      TV7_Layer aLayer);

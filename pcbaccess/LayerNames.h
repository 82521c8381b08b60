// Layer names by classic layer number, layer numbers by name, and the lists of layer names and
// mechanical layers of a board.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>

/// The name of classic layer aLayer in the board's layer stack; empty when the board, its stack or
/// the layer is missing, or the stack's layer object is of another identifier.
std::string GetLayerName(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer);
/// The classic number of the layer named aName (ignoring case); when several match, the highest
/// number. 0 when none matches, the board or its stack is missing, or the match has no classic
/// number.
TV6_Layer GetLayerByName(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aName);
/// Empties the list (when the board is not empty) and appends the enabled mechanical layers
/// 57 to 72 as layer objects, in number order.
void GetEnabledMechanicalLayers(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList);
/// Empties the list (when the board is not empty) and gives the enabled mechanical layers' names.
void GetMechanicalLayerNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList);
/// Empties the list (when board and stack are not empty) and gives the names of layers 1 to 32
/// that are in the layer stack.
void GetSignalLayerNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList);
/// As GetSignalLayerNames for the internal planes 39 to 54.
void GetPlaneLayerNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList);
/// Empties the list (when board and stack are not empty) and gives the names of layers 33 to 38,
/// 55, 56, 73 and 74 that the stack has.
void GetOtherLayerNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList);
/// Appends the signal, plane, other and mechanical layer names, in that order.
void GetAllLayerNames(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList);
/// Finds the first enabled mechanical layer named aName (ignoring case): gives its classic number
/// in aLayer, shows the layer on the board and answers true. False (aLayer untouched) otherwise.
bool FindMechanicalLayerByName(const std::string& aName, const std::shared_ptr<IPCB_Board>& aBoard,
                               TV6_Layer& aLayer);

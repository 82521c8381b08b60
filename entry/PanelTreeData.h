// Bodies that gather the lines of the docked PCB panel's feature tree: from the current PCB, one
// category at a time, or from the SolidWorks document of the board, all at once.
#pragma once

#include "platform/rtl/Classes.h"

class TToSw;

/// Categories of GetPanelTreeDataFromPcb.
enum TPanelTreeDataKind
{
  ptBoardOutline = 0,
  ptCutOuts = 1,
  ptHoles = 2,
  ptKeepouts = 3,
  ptHeightRules = 4,
  ptLayers = 5,
  ptComponents = 6
};

/// Fills List (emptied first) with the lines of one category, read from the PCB through the
/// panel's link object Link (set up for the product here); another kind leaves List empty.
void GetPanelTreeDataFromPcb(int Kind, TToSw& Link, TStringList& List);
/// Fills List with the named lists "BoardOutline", "CutOuts", "Keepouts", "HeightRules", "Holes"
/// and "Components" (each line's object a TStringList) from SolidWorks's active document, else
/// the board's assembly file, else its board part file. True when List holds a line; false
/// without a connection or a document.
bool GetPanelTreeDataFromSolidWorks(TStringList& List);

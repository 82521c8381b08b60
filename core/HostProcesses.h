// Wrappers that run the host's own processes (zoom, deselect, jump, layer, query, navigate,
// PCB library from a STEP model) with their parameter texts.
#pragma once

#include <memory>
#include <string>

class IPCB_Board;

/// "PCB:Zoom" Action=Redraw.
void PcbRedraw();
/// "PCB:Zoom" Action=Board.
void PcbZoomToBoard();
/// "PCB:DeSelect" Scope=All.
void PcbDeselectAll();
/// "PCB:SetCurrentLayer" LayerName=Next.
void PcbSetNextLayer();
/// "PCB:Jump" to a location given as texts in the board's display unit, relative to its origin.
void PcbJump(const std::string& X, const std::string& Y);
/// Jumps to the absolute point (X, Y), host units, of aBoard: converted to the board's display
/// unit relative to its origin, unrounded. Nothing for an empty board. A coordinate that cannot be
/// written shows "Problem with Jump Coordinate" and the jump runs with the texts made so far.
void PcbJumpToLocation(const std::shared_ptr<IPCB_Board>& aBoard, double X, double Y);
/// "PCB:RunQuery": the expression, MASK, SELECT and ZOOM as "TRUE"/"FALSE", and always
/// ClearExisting=TRUE and APPLY=TRUE.
void PcbRunQuery(const std::string& Expr, bool Mask, bool Select, bool Zoom);
/// "Quarnel:CreatePCBLibrary" of another extension, with a coordinate system name, a position and
/// three rotation angles, numbers in the user's regional format.
void RunCreatePcbLibraryFromStep(const std::string& CoordSysName, double Px, double Py, double Pz,
                                 double Rx, double Ry, double Rz);
/// "Client:Navigate" Mode=Go, Address=FileName; only when the file exists.
void NavigateToFile(const std::string& FileName);

// Status-bar and progress routines of the host library, over the cached client's GUI manager.
// Every routine does nothing when there is no client or GUI manager.
#pragma once

#include <string>

/// Sets status-bar field aIndex (0 product, 1 action, 2 phase, 3 detail).
void StatusBar_SetText(int aIndex, const std::string& aText);
/// Text of status-bar field aIndex; empty without a host.
std::string StatusBar_GetText(int aIndex);
/// Empties all four status-bar fields.
void StatusBar_Clear();

/// Opens a progress run over aTotal steps, nested inside any open one.
void BeginProgress(const std::string& aCaption, int aTotal);
/// One step of the innermost progress run.
void StepProgress();
/// Ends the innermost progress run.
void EndProgress();
/// Ends every open progress run.
void ResetProgress();

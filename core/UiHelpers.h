// Folder and open dialogs, the busy cursor, and boxes that show a text or list and offer to copy
// it.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/ui/Dialogs.h"

#include <string>

/// The folder-selection dialog (new style, aCaption, rooted at aRoot); the folder chosen, or empty
/// when cancelled or on any error.
std::string BrowseForFolder(const std::string& aCaption, const std::string& aRoot);

/// Title aTitle, filter "All Files (*.*)|*.*|" + aDescription + "(*" + aExt + ")|*" + aExt, and the
/// second filter chosen.
void SetUpOpenDialog(TOpenDialog& aDialog, const std::string& aTitle, const std::string& aExt,
                     const std::string& aDescription);

/// The hourglass when aBusy, else the default cursor.
void SetBusyCursor(bool aBusy);

/// The hourglass for the life of the object: the default cursor comes back however the scope ends.
class TBusyCursorScope
{
public:
  TBusyCursorScope() { SetBusyCursor(true); }
  ~TBusyCursorScope() { SetBusyCursor(false); }
  TBusyCursorScope(const TBusyCursorScope&) = delete;
  TBusyCursorScope& operator=(const TBusyCursorScope&) = delete;
};

/// Puts the list's text (every line followed by CR LF) on the clipboard.
void CopyListToClipboard(const TStringList& aList);

/// An information box (Yes, No) with the list's text, "\n\r" and "Copy to Clipboard?"; Yes copies
/// the text.
void ShowListAndOfferCopy(const TStringList& aList);
/// ShowListAndOfferCopy of a list of that one line.
void ShowTextAndOfferCopy(const std::string& aText);
/// "No data to display" for an empty list; otherwise an information box (Yes, No) with aTitle,
/// "\n\r" and "Copy data to Clipboard?" (Yes copies the text), then a box with the list's text.
void ShowDataAndOfferCopy(const std::string& aTitle, const TStringList& aList);

/// True for "0" to "9" only.
bool IsDigitChar(char aChar);

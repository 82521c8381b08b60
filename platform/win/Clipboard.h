// The clipboard: text, process-wide (no other program shares it here).
#pragma once

#include <string>

/// The clipboard object. Text is UTF-8. Fault "ClipboardOpen" makes the next access raise Exception
/// "Cannot open clipboard" as the platform does when another program holds it.
class TClipboard {
public:
  /// The text on the clipboard; empty when it holds none.
  std::string AsText();
  /// Replaces the clipboard's content by Text.
  void SetAsText(const std::string& Text);
  bool HasText();
  /// Empties the clipboard.
  void Clear();
  /// Counts how many times content was put on the clipboard (tests).
  int ChangeCount() const { return FChangeCount; }

private:
  void OpenOrRaise();
  std::string FText;
  bool FHasText = false;
  int FChangeCount = 0;
};

/// The process's clipboard.
TClipboard& Clipboard();

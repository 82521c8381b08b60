// The process-wide clipboard substitute.
#include "platform/win/Clipboard.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/SysUtils.h"

void TClipboard::OpenOrRaise() {
  if (TFaultInjection::ShouldFail("ClipboardOpen")) throw Exception("Cannot open clipboard");
}

std::string TClipboard::AsText() {
  OpenOrRaise();
  return FHasText ? FText : std::string();
}

void TClipboard::SetAsText(const std::string& Text) {
  OpenOrRaise();
  FText = Text;
  FHasText = true;
  ++FChangeCount;
}

bool TClipboard::HasText() { return FHasText; }

void TClipboard::Clear() {
  OpenOrRaise();
  FText.clear();
  FHasText = false;
}

TClipboard& Clipboard() {
  static TClipboard C;
  return C;
}

// Recognition of a temporary outlining PCB and the jump back to its source PCB.
#include "pcbaccess/JumpBack.h"

#include "core/HostDocuments.h"
#include "core/HostProcesses.h"
#include "pcbaccess/BoardCollectors.h"
#include "platform/host/Client.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

namespace
{

/// The board's bottom-layer texts, in the collector's order.
void GetBottomLayerTexts(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aTexts)
{
  GetBoardObjects(aBoard, aTexts, TObjectSet{eTextObject}, TV6_LayerSet{eV6_BottomLayer});
}

/// The first marker text among the board's bottom-layer texts; empty when there is none.
std::shared_ptr<IPCB_Text> FindSourcePcbText(const std::shared_ptr<IPCB_Board>& aBoard)
{
  if (!aBoard)
    return nullptr;
  TInterfaceList texts;
  GetBottomLayerTexts(aBoard, texts);
  for (int i = 0; i < texts.Count(); ++i)
  {
    const auto text = texts.ItemAs<IPCB_Text>(i);
    if (IsSourcePcbText(text))
      return text;
  }
  return nullptr;
}

} // namespace

bool IsSourcePcbText(const std::shared_ptr<IPCB_Text>& aText)
{
  if (!aText)
    return false;
  // The place is compared exactly, so a marker moved by a single host unit no longer counts. The
  // extension may stand anywhere in the text: "Main.PcbDoc" matches.
  return aText->GetState_XLocation() == cSourcePcbTextXInHostUnits &&
         aText->GetState_YLocation() == cSourcePcbTextYInHostUnits &&
         UpperCase(aText->GetState_Text()).find(".PCBDOC") != std::string::npos;
}

bool HasSourcePcbText(const std::shared_ptr<IPCB_Board>& aBoard)
{
  return FindSourcePcbText(aBoard) != nullptr;
}

bool IsOutliningTempPcb(const std::shared_ptr<IPCB_Board>& aBoard)
{
  if (!aBoard)
    return false;
  // Only the name part is tested, so a folder called "Outline" does not count. A board that fails
  // here is never searched for texts.
  if (UpperCase(ExtractFileName(aBoard->GetState_FileName())).find("OUTLINE") == std::string::npos)
    return false;
  return HasSourcePcbText(aBoard);
}

void GetOpenPcbDocumentNames(TStringList& aList)
{
  const auto client = GetClient();
  if (!client)
    return;
  for (int i = 0; i < client->GetCount(); ++i)
  {
    const auto module = client->ServerModule(i);
    if (!module)
      continue;
    for (int j = 0; j < module->GetDocumentCount(); ++j)
    {
      const auto document = module->Documents(j);
      // Upper-cased because JumpToSourcePcb looks up the upper-cased marker text in this list.
      if (document && document->GetKind() == "PCB")
        aList.Add(UpperCase(document->GetFileName()));
    }
  }
}

void JumpToSourcePcb(const std::shared_ptr<IPCB_Board>& aBoard)
{
  if (!IsOutliningTempPcb(aBoard))
  {
    MessageDlg("The is not an Outlining temp. PCB", mtInformation, {mbOK});
    return;
  }
  // The cursor is read before another document comes to the front. The values are used unchanged
  // in the source board, so both boards must share the same coordinates.
  const TCoord x = aBoard->GetState_XCursor();
  const TCoord y = aBoard->GetState_YCursor();
  // Looked up again for its text, since IsOutliningTempPcb only tells that a marker exists.
  const auto marker = FindSourcePcbText(aBoard);
  if (!marker)
    return;
  const std::string source = marker->GetState_Text();
  TStringList openNames;
  GetOpenPcbDocumentNames(openNames);
  // Whole names are compared, so the marker has to hold the file name just as the host reports it,
  // apart from case; "Main.PcbDoc" does not match an entry that includes a folder.
  if (openNames.IndexOf(UpperCase(source)) < 0)
  {
    MessageDlg("Open " + source, mtError, {mbOK});
    return;
  }
  ShowDocumentByPath(source);
  const auto editor = GetPCBEditor();
  if (!editor)
    return;
  // The source is taken to be the editor's current board, so this has to follow
  // ShowDocumentByPath.
  if (const auto sourceBoard = editor->GetCurrentPCBBoard())
    PcbJumpToLocation(sourceBoard, x, y);
}

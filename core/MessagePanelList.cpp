// Ordered Messages-panel rows: building them (plain, zooming, file-opening) and writing them in one
// batch.
#include "core/MessagePanelList.h"

#include "platform/host/Client.h"
#include "platform/host/Pcb.h"
#include "platform/host/Sch.h"
#include "platform/host/Workspace.h"
#include "platform/rtl/SysUtils.h"

namespace
{

/// Number of images PopulateWithImages shows (indices 0 to 300).
constexpr int cPanelImageCount = 301;

} // namespace

// The border is read when a board object is added, so a later SetCommonZoomBorder affects only
// rows added afterwards.
TMessagePanelList::TMessagePanelList(int aCommonZoomBorder) : fCommonZoomBorder(aCommonZoomBorder)
{
}

// Stores the entry first and returns it shared, so callers can still give zoom, process or
// document to the row already in the list. The entry's constructor replaces image -1 with
// cDefaultCreateImageIndex.
TMessagePanelObjectPtr TMessagePanelList::NewEntry(const std::string& aClass,
                                                   const std::string& aDocument,
                                                   const std::string& aSource,
                                                   const std::string& aMessageText, int aImageIndex)
{
  auto Entry =
      std::make_shared<TMessagePanelObject>(aClass, aDocument, aSource, aMessageText, aImageIndex);
  FItems.push_back(Entry);
  return Entry;
}

// Stores the pointer itself, so later changes made through the caller's copy show in the list. It
// must not be empty, because WriteToPanel and AddFromList dereference every entry.
int TMessagePanelList::Add(const TMessagePanelObjectPtr& aEntry)
{
  FItems.push_back(aEntry);
  return Count() - 1;
}

TMessagePanelObjectPtr TMessagePanelList::GetObject(int index) const
{
  // Both ends are tested while index is still signed; -1 cast to size_t would become a huge
  // number. With three entries, 0 to 2 pass and 3 throws.
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return FItems[static_cast<size_t>(index)];
}

int TMessagePanelList::AddEntry(const std::string& aClass, const std::string& aSource,
                                int aImageIndex, const std::string& aText)
{
  NewEntry(aClass, "", aSource, aText, aImageIndex);
  return Count() - 1;
}

// Builds the row itself because NewEntry only appends. Every existing row moves down by one, so
// indexes returned earlier no longer match.
void TMessagePanelList::InsertEntry(const std::string& aClass, const std::string& aSource,
                                    int aImageIndex, const std::string& aText)
{
  FItems.insert(FItems.begin(),
                std::make_shared<TMessagePanelObject>(aClass, "", aSource, aText, aImageIndex));
}

void TMessagePanelList::InsertFromStringList(const std::string& aClass, const std::string& aSource,
                                             int aImageIndex, const TStringList& aList)
{
  // The rows are made first and put in front of the old ones as one block, in the lines' order.
  std::vector<TMessagePanelObjectPtr> Rows;
  Rows.reserve(static_cast<size_t>(aList.Count()));
  for (const std::string& Line : aList)
    Rows.push_back(std::make_shared<TMessagePanelObject>(aClass, "", aSource, Line, aImageIndex));
  // One range insert keeps the order: lines A, B before an old row X give A, B, X, where calling
  // InsertEntry per line would give B, A, X.
  FItems.insert(FItems.begin(), Rows.begin(), Rows.end());
}

int TMessagePanelList::AddFromObject(const TMessagePanelObject& Rec)
{
  return Add(std::make_shared<TMessagePanelObject>(Rec));
}

void TMessagePanelList::AddFromList(const TMessagePanelList& List)
{
  // Copy first: List may be this list.
  const std::vector<TMessagePanelObjectPtr> Source = List.FItems;
  // AddFromObject appends to FItems, which could invalidate iterators into it, so the loop walks
  // the snapshot. That holds only pointers; the rows are duplicated in AddFromObject.
  for (const TMessagePanelObjectPtr& Rec : Source)
    AddFromObject(*Rec);
}

int TMessagePanelList::AddWithPcbZoom(const std::string& aClass, const std::string& aDocument,
                                      const std::string& aSource, const std::string& aMessageText,
                                      int aImageIndex, int xc, int yc, int size)
{
  // Border 0 keeps the square exact, while -1 would be replaced by the default border. With xc =
  // 1000 and size = 200 the window runs from 800 to 1200 in x, before origin and unit conversion.
  // Without a focused board the row stays but has no zoom.
  NewEntry(aClass, aDocument, aSource, aMessageText, aImageIndex)
      ->AddWithPcbZoom(xc - size, yc - size, xc + size, yc + size, 0);
  return Count() - 1;
}

int TMessagePanelList::AddWithPcbObjectZoom(const std::string& aClass, const std::string& aSource,
                                            const std::string& aMessageText, int aImageIndex,
                                            const std::shared_ptr<IPCB_Primitive>& aPimitive,
                                            int aZoomBorder)
{
  if (!aPimitive)
    return -1;
  std::string DocumentName;
  // A primitive without a board still gets a row, but with an empty document name and no zoom,
  // since UpdateObjectWithPcbZoom needs the board's origin and unit.
  if (const std::shared_ptr<IPCB_Board> Board = aPimitive->Board())
    DocumentName = ExtractFileName(Board->GetState_FileName());
  // Resolved here because UpdateObjectWithPcbZoom takes its border literally and gives -1 no
  // special meaning.
  const int Border = aZoomBorder == -1 ? fCommonZoomBorder : aZoomBorder;
  NewEntry(aClass, DocumentName, aSource, aMessageText, aImageIndex)
      ->UpdateObjectWithPcbZoom(aPimitive, Border);
  return Count() - 1;
}

int TMessagePanelList::AddWithOpenTextDocument(const std::string& aClass,
                                               const std::string& aTextFileName,
                                               const std::string& aSource,
                                               const std::string& aMessageText, int aImageIndex)
{
  TMessagePanelObjectPtr Entry =
      NewEntry(aClass, ExtractFileName(aTextFileName), aSource, aMessageText, aImageIndex);
  Entry->SetProcess("Client:Navigate");
  // The address keeps the path as given, while the row's document holds only the file name.
  Entry->SetParameters("Mode=Go|Address=" + aTextFileName);
  return Count() - 1;
}

void TMessagePanelList::AddFromStringList(const std::string& aClass, const std::string& aSource,
                                          int aImageIndex, const TStringList& aList)
{
  for (const std::string& Line : aList)
    AddEntry(aClass, aSource, aImageIndex, Line);
}

void TMessagePanelList::AddErrorsFromStringList(const std::string& aSource,
                                                const TStringList& aList)
{
  AddFromStringList("Error", aSource, cErrorImageIndex, aList);
}

int TMessagePanelList::AddWithSchZoom(const std::string& aClass, const std::string& aDocument,
                                      const std::string& aSource, const std::string& aMessageText,
                                      int aImageIndex, const std::shared_ptr<ISch_Component>& aComp,
                                      int aZoomBorder)
{
  // aDocument is only the starting value: AddSchCompZoom replaces it with the sheet's file name
  // when the component has a sheet. An empty component leaves aDocument and adds no zoom.
  NewEntry(aClass, aDocument, aSource, aMessageText, aImageIndex)
      ->AddSchCompZoom(aComp, aZoomBorder);
  return Count() - 1;
}

int TMessagePanelList::AddWithSchParamZoom(const std::string& aClass, const std::string& aSource,
                                           const std::string& aMessageText, int aImageIndex,
                                           const std::shared_ptr<ISch_Parameter>& aParam,
                                           int aZoomBorder)
{
  TMessagePanelObjectPtr Entry = NewEntry(aClass, "", aSource, aMessageText, aImageIndex);
  if (aParam)
  {
    const TLocation L = aParam->GetState_Location();
    // The location serves as both corners, so the border alone gives the window its size: (500,
    // 300) with border 100 gives (400, 200) to (600, 400), and -1 takes the default border.
    Entry->AddWithSchZoom(L.X, L.Y, L.X, L.Y, aZoomBorder);
    if (const std::shared_ptr<ISch_Document> Sheet = aParam->OwnerDocument())
      Entry->SetDocument(ExtractFileName(Sheet->GetState_DocumentName()));
  }
  return Count() - 1;
}

int TMessagePanelList::AddWithGenericZoom(const std::string& aClass, const std::string& aDocument,
                                          const std::string& aSource,
                                          const std::string& aMessageText, int aImageIndex, int xc,
                                          int yc, int size)
{
  NewEntry(aClass, aDocument, aSource, aMessageText, aImageIndex)
      ->AddWithSchZoom(xc - size, yc - size, xc + size, yc + size, 0);
  return Count() - 1;
}

void TMessagePanelList::PopulateWithImages()
{
  for (int i = 0; i < cPanelImageCount; ++i)
    AddEntry(IntToStr(i), "", i, "");
}

void TMessagePanelList::FreeListObjects()
{
  FItems.clear();
}

void TMessagePanelList::WriteToPanel() const
{
  const std::shared_ptr<IWorkspace> Workspace = GetWorkspace();
  if (!Workspace)
    return;
  const std::shared_ptr<IMessagesManager> Manager = Workspace->DM_MessagesManager();
  if (!Manager)
    return;
  Manager->BeginUpdate();
  try
  {
    for (const TMessagePanelObjectPtr& Rec : FItems)
    {
      const int Image = Rec->ImageIndex() == -1 ? cDefaultWriteImageIndex : Rec->ImageIndex();
      Manager->AddMessage(Rec->MessageClass(), Rec->MessageText(), Rec->Source(), Rec->Document(),
                          Rec->Process(), Rec->Parameters(), Image, false, "", "");
    }
  }
  catch (...)
  {
    // Closes the update before rethrowing, so a row that raises does not leave the panel in an
    // open update; rows added before it are not taken back.
    Manager->EndUpdate();
    Workspace->DM_ShowMessageView();
    throw;
  }
  Manager->EndUpdate();
  Workspace->DM_ShowMessageView();
}

void TMessagePanelList::ClearMessagePanel() const
{
  const std::shared_ptr<IWorkspace> Workspace = GetWorkspace();
  if (!Workspace)
    return;
  // Only the host's panel is emptied; this list keeps its rows, and a later WriteToPanel writes
  // them again.
  if (const std::shared_ptr<IMessagesManager> Manager = Workspace->DM_MessagesManager())
    Manager->ClearMessages();
}

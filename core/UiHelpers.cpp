// Dialog, cursor and clipboard helpers over the window library substitutes.
#include "core/UiHelpers.h"

#include "platform/win/Clipboard.h"
#include "platform/win/Cursor.h"

// Turns dialog answers into clipboard or cursor actions. The offer-to-copy boxes all send their
// text through CopyListToClipboard; the single-text box first wraps its text in a list.
// BrowseForFolder gives an empty string for both a cancel and a std::exception, so a caller cannot
// tell them apart.
std::string BrowseForFolder(const std::string& aCaption, const std::string& aRoot)
{
  try
  {
    std::string Folder;
    if (SelectDirectory(aCaption, aRoot, Folder, true))
      return Folder;
  }
  catch (const std::exception&)
  {
    // Any failure of the dialog counts as no folder chosen.
  }
  return std::string();
}

void SetUpOpenDialog(TOpenDialog& aDialog, const std::string& aTitle, const std::string& aExt,
                     const std::string& aDescription)
{
  aDialog.Title = aTitle;
  // With aDescription "STEP " and aExt ".step" the second pair reads "STEP (*.step)|*.step": aExt
  // has to bring its own dot, and aDescription the blank before the bracket.
  aDialog.Filter = "All Files (*.*)|*.*|" + aDescription + "(*" + aExt + ")|*" + aExt;
  aDialog.FilterIndex = 2;
}

void SetBusyCursor(bool aBusy)
{
  Screen().Cursor = aBusy ? crHourGlass : crDefault;
}

void CopyListToClipboard(const TStringList& aList)
{
  Clipboard().SetAsText(aList.Text());
}

void ShowListAndOfferCopy(const TStringList& aList)
{
  if (MessageDlg(aList.Text() + "\n\r" + "Copy to Clipboard?", mtInformation, mbYesNo) == mrYes)
    CopyListToClipboard(aList);
}

void ShowTextAndOfferCopy(const std::string& aText)
{
  TStringList List;
  List.Add(aText);
  ShowListAndOfferCopy(List);
}

void ShowDataAndOfferCopy(const std::string& aTitle, const TStringList& aList)
{
  if (aList.Count() == 0)
  {
    ShowMessage("No data to display");
    return;
  }
  if (MessageDlg(aTitle + "\n\r" + "Copy data to Clipboard?", mtInformation, mbYesNo) == mrYes)
    CopyListToClipboard(aList);
  // Reached after either answer, so declining the copy still shows the data.
  ShowMessage(aList.Text());
}

bool IsDigitChar(char aChar)
{
  return aChar >= '0' && aChar <= '9';
}

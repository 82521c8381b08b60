// The separated-text table: loading from lists and files, lookups, and writing to lists and files.
#include "core/DataHolderList.h"

#include "core/WinUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"

// Keeps a table of shared line objects and fills, searches, writes out and checks it. Loads parse
// each text into a new line and append it through Add, so they build on what the table already
// holds until Clear is called. Splitting and joining of cells is left to TDataHolderLine, while
// the list keeps the order and the source name. Writing runs through DataToFormat for files and
// DataToList for the memo and the dialog.
std::shared_ptr<TDataHolderLine> TDataHolderList::GetRecord(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw EListError(FormatV("List index out of bounds (%d)", Index));
  return FLines[static_cast<size_t>(Index)];
}

int TDataHolderList::Add(std::shared_ptr<TDataHolderLine> aLine)
{
  // The table keeps the object it is given, not a copy, so a change made through another holder of
  // the pointer shows here too.
  FLines.push_back(std::move(aLine));
  return Count() - 1;
}

bool TDataHolderList::LoadFromStringList(char aSepChar, const TStringList& aList)
{
  for (const std::string& Item : aList)
  {
    auto Line = std::make_shared<TDataHolderLine>();
    Line->LoadFromFormatedLine(aSepChar, Item);
    Add(Line);
  }
  // Three items loaded into a table that held two lines give 5 against 3: the result is false and
  // the source name stays, yet the three new lines remain.
  if (Count() != aList.Count())
    return false;
  fSourceFilename = kDirectLoadSource;
  return true;
}

bool TDataHolderList::LoadFromFormatedFile(char aSepChar, const std::string& aFilename)
{
  if (!FileExists(aFilename))
    return false;
  TStringList Lines;
  try
  {
    Lines.LoadFromFile(aFilename);
  }
  catch (const Exception&)
  {
    return false;
  }
  // The result is left aside because a table that held lines before makes it false; here only an
  // empty table counts as failure.
  LoadFromStringList(aSepChar, Lines);
  if (Count() == 0)
    return false;
  // Set after the load, since LoadFromStringList may just have put its own source name here.
  fSourceFilename = aFilename;
  return true;
}

void TDataHolderList::LoadFromNameEqualsValueList(const TStringList& aList, char aMajorDelimiter,
                                                  char aMinorDelimiter)
{
  for (const std::string& Item : aList)
  {
    // Without the delimiter P is npos, so the whole item becomes the key and the line gets that
    // one cell.
    const size_t P = Item.find(aMajorDelimiter);
    const std::string Key = Item.substr(0, P);
    if (Key.empty())
      continue;
    // The npos case needs its own branch: npos + 1 wraps to 0, and substr(0) would return the
    // whole item again as the rest.
    const std::string Rest = P == std::string::npos ? std::string() : Item.substr(P + 1);
    const int Index = AddSingleCell(Key);
    TStringList Parts;
    Parts.SetDelimiter(aMinorDelimiter);
    Parts.SetQuoteChar('"');
    Parts.SetStrictDelimiter(false);
    Parts.SetDelimitedText(Rest);
    // A second pointer to the line AddSingleCell has just appended, so the cells added below land
    // in the table itself.
    const auto Line = FLines[static_cast<size_t>(Index)];
    for (const std::string& Part : Parts)
      Line->AddCell(TDataHolderCell(Part));
  }
}

int TDataHolderList::AddSingleCell(const std::string& aValue)
{
  auto Line = std::make_shared<TDataHolderLine>();
  Line->Add(std::make_shared<TDataHolderCell>(aValue));
  return Add(Line);
}

int TDataHolderList::AddLineFromDataHolderLine(const TDataHolderLine& aLine)
{
  auto Line = std::make_shared<TDataHolderLine>();
  Line->LoadFromDataHolderLine(aLine);
  return Add(Line);
}

int TDataHolderList::GetIndexOfLineByCellIndexAndName(int aCellIndex,
                                                      const std::string& aCellName) const
{
  // A line too short to have the cell simply does not match (it used to end the lookup with an
  // error).
  for (int I = 0; I < Count(); ++I)
  {
    const TDataHolderLine& Line = *FLines[I];
    if (aCellIndex >= 0 && aCellIndex < Line.Count() &&
        SameText(Line.GetRecord(aCellIndex)->Val(), aCellName))
      return I;
  }
  return -1;
}

int TDataHolderList::GetIndexOfLineByTreeNode(const TDataHolderTreeNode& aNode) const
{
  for (int I = 0; I < Count(); ++I)
    if (FLines[I]->TreeNode() == aNode)
      return I;
  return -1;
}

int TDataHolderList::GetIndexOfLineByCellDataNameAndValue(const std::string& aCellDataName,
                                                          const std::string& aCellValue) const
{
  // Lines are tried in order and each one cell by cell, so an earlier line wins even when its
  // match lies in a later cell.
  for (int I = 0; I < Count(); ++I)
  {
    const TDataHolderLine& Line = *FLines[I];
    for (int C = 0; C < Line.Count(); ++C)
    {
      const auto Cell = Line.GetRecord(C);
      if (SameText(Cell->DataName(), aCellDataName) && SameText(Cell->Val(), aCellValue))
        return I;
    }
  }
  return -1;
}

void TDataHolderList::DataToFormat(char aSepChar, bool aIncludeHeaderLine, bool aIsRigidFlex,
                                   bool aIsMasterStack, TStringList& List) const
{
  // The stack line goes to the very top while the rows go to the end, so texts already in List end
  // up between them.
  if (aIsRigidFlex)
    List.Insert(0, (aIsMasterStack ? "MASTERSTACK " : "SUBSTACK ") + fSourceFilename);
  // Starting at 1 skips the header; a table of one line or none then adds nothing.
  for (int I = aIncludeHeaderLine ? 0 : 1; I < Count(); ++I)
    List.Add(FLines[I]->CellsToSeparatedFormat(aSepChar));
}

bool TDataHolderList::SaveToFile(char aSepChar, bool aIncludeHeaderLine,
                                 const std::string& aFilename) const
{
  TStringList Text;
  DataToFormat(aSepChar, aIncludeHeaderLine, false, false, Text);
  const bool Existed = FileExists(aFilename);
  // The question is asked only for an existing file, and declining returns before anything is
  // written.
  if (Existed && MessageDlg(ExtractFileName(aFilename) + " exists, do you want to replace it",
                            mtInformation, mbOKCancel) != mrOk)
    return false;
  try
  {
    Text.SaveToFile(aFilename); // Windows-1252, CR LF, whole or not at all
  }
  catch (const Exception&)
  {
    return false;
  }
  return FileExists(aFilename);
}

void TDataHolderList::DataToList(TStringList& aList) const
{
  for (const auto& Line : FLines)
    aList.Add(Line->ShowCells(false));
}

void TDataHolderList::DataToMemo(TStrings& aMemoLines) const
{
  DataToList(aMemoLines);
}

void TDataHolderList::ShowAllDataLines() const
{
  TStringList Texts;
  DataToList(Texts);
  ShowDataAndOfferCopy("DataHolder", Texts);
}

void TDataHolderList::RemoveLeadingAndTrainingSpacesFromList()
{
  for (const auto& Line : FLines)
    Line->RemoveLeadingAndTrainingSpacesFromLine();
}

bool TDataHolderList::CheckListForIllegalCharacters(const std::string& aIllegalChars)
{
  bool Any = false;
  // The loop goes on after a hit so that the values of all lines are collected; entries already in
  // fErrorList stay ahead of the new ones.
  for (const auto& Line : FLines)
  {
    if (Line->CheckLineForIllegalCharacters(aIllegalChars))
      Any = true;
    fErrorList.AddStrings(Line->ErrorList());
  }
  return Any;
}

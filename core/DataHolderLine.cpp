// Lines of the separated-text table: splitting, lookups and writing.
#include "core/DataHolderLine.h"

#include "core/StringHelpers.h"
#include "platform/rtl/SysUtils.h"

// Keeps a table row as a vector of shared cell handles. The loaders turn text or string lists into
// cells and append them, so a caller who wants fresh contents calls Clear first. Lookups scan from
// the front and return the first match, and the writers join the cells in order. Changing a cell
// through one line also changes it in other lines that hold the same handle.
TDataHolderLine::TDataHolderLine() = default;

std::shared_ptr<TDataHolderCell> TDataHolderLine::GetRecord(int Index) const
{
  // Tested before the cast below, which would turn a negative index into a huge one.
  if (Index < 0 || Index >= Count())
    throw EListError(FormatV("List index out of bounds (%d)", Index));
  return FCells[static_cast<size_t>(Index)];
}

int TDataHolderLine::Add(std::shared_ptr<TDataHolderCell> aCell)
{
  FCells.push_back(std::move(aCell));
  return Count() - 1;
}

int TDataHolderLine::AddCell(const TDataHolderCell& aCell)
{
  // MakeNamed keeps the parts as they are; the splitting constructor would cut a value such as
  // "x=y" again.
  return Add(TDataHolderCell::MakeNamed(aCell.DataName(), aCell.Val()));
}

int TDataHolderLine::GetIndexOfName(const std::string& aName) const
{
  for (int I = 0; I < Count(); ++I)
    if (SameText(FCells[I]->DataName(), aName))
      return I;
  return -1;
}

int TDataHolderLine::GetIndexOfValue(const std::string& aValue) const
{
  for (int I = 0; I < Count(); ++I)
    if (SameText(FCells[I]->Val(), aValue))
      return I;
  return -1;
}

int TDataHolderLine::GetIndexOfCellNameContaining(const std::string& aSubStr) const
{
  for (int I = 0; I < Count(); ++I)
    if (ContainsText(FCells[I]->DataName(), aSubStr))
      return I;
  return -1;
}

std::string TDataHolderLine::GetCellValueByName(const std::string& aName) const
{
  const int I = GetIndexOfName(aName);
  // An empty result can also mean a cell with an empty value; GetIndexOfName tells the two apart.
  return I >= 0 ? FCells[I]->Val() : std::string();
}

std::string TDataHolderLine::GetCellValueByNameContaining(const std::string& aSubStr) const
{
  const int I = GetIndexOfCellNameContaining(aSubStr);
  return I >= 0 ? FCells[I]->Val() : std::string();
}

void TDataHolderLine::DeleteCell(int aIndex)
{
  // An index outside the line is ignored, where GetRecord would throw.
  if (aIndex >= 0 && aIndex < Count())
    FCells.erase(FCells.begin() + aIndex);
}

bool TDataHolderLine::LoadFromFormatedLine(char aSepChar, const std::string& aLine)
{
  TStringList Fields;
  SplitAtChar(aLine, aSepChar, Fields);
  for (const std::string& Field : Fields)
  {
    // The field "A=1" becomes the plain value "A=1" in comma text, but name "A" and value "1" with
    // a separator such as ';'.
    if (aSepChar == ',')
      Add(TDataHolderCell::MakeNamed(std::string(), Field));
    else
      Add(std::make_shared<TDataHolderCell>(Field));
  }
  // Cells from earlier loads count too, so this can be true even when the text added none.
  return Count() > 0;
}

bool TDataHolderLine::LoadFromCsvLine(const std::string& aCsvLine)
{
  return LoadFromFormatedLine(',', aCsvLine);
}

bool TDataHolderLine::LoadLineFromStringList(const TStringList& aList)
{
  for (const std::string& Item : aList)
    Add(std::make_shared<TDataHolderCell>(Item));
  return Count() > 0;
}

bool TDataHolderLine::LoadCsvLineFromStringList(const TStringList& aList)
{
  for (const std::string& Item : aList)
    Add(TDataHolderCell::MakeNamed(std::string(), Item));
  return Count() > 0;
}

bool TDataHolderLine::LoadFromStringList(const TStringList& aList)
{
  return LoadFromCsvLine(aList.CommaText());
}

bool TDataHolderLine::LoadFromFormatedStringList(char aSepChar, const TStringList& aList)
{
  // Works on a copy, so the caller's list keeps its own delimiter settings.
  TStringList Joined(aList);
  Joined.SetDelimiter(aSepChar);
  Joined.SetQuoteChar('"');
  Joined.SetStrictDelimiter(false);
  return LoadFromCsvLine(Joined.DelimitedText());
}

int TDataHolderLine::LoadFromDataHolderLine(const TDataHolderLine& aLine)
{
  // Copy the handles first: aLine may be this very line.
  const std::vector<std::shared_ptr<TDataHolderCell>> Cells = aLine.FCells;
  // Appending to FCells while looping over it could reallocate the vector and invalidate the
  // loop's iterators.
  for (const auto& Cell : Cells)
    Add(Cell);
  return 0;
}

std::string TDataHolderLine::CellsToSeparatedFormat(char aSepChar) const
{
  std::string S;
  for (int I = 0; I < Count(); ++I)
  {
    // The values "a" and "" give "a," from this loop, and the closing separator below makes it
    // "a,,".
    if (I > 0)
      S += aSepChar;
    S += FCells[I]->Val();
  }
  // Reading drops what follows the last separator when it is empty: a closing separator keeps an
  // empty last cell.
  if (Count() > 0 && FCells.back()->Val().empty())
    S += aSepChar;
  return S;
}

std::string TDataHolderLine::ShowCells(bool aIncludeName) const
{
  std::string S;
  for (int I = 0; I < Count(); ++I)
  {
    if (I > 0)
      S += " | ";
    S += aIncludeName ? FCells[I]->ShowNameAndValue() : FCells[I]->Val();
  }
  // A folder line whose parent was never set shows " [Folder>-1]".
  if (fIsFolder)
    S += " [Folder>" + IntToStr(fParentIndex) + "]";
  return S;
}

void TDataHolderLine::RemoveLeadingAndTrainingSpacesFromLine()
{
  for (const auto& Cell : FCells)
    Cell->RemoveLeadingAndTrainingSpaces();
}

bool TDataHolderLine::CheckLineForIllegalCharacters(const std::string& aIllegalChars)
{
  // Collects the values that hold an illegal character: those are the ones a caller must report.
  bool Any = false;
  for (const auto& Cell : FCells)
  {
    // The cell's check gives true for a good value, while this method gives true when a bad one
    // was found.
    if (!Cell->CheckForIllegalChars(aIllegalChars))
    {
      // The list is not emptied here, so a second check adds to the earlier entries.
      fErrorList.Add(Cell->Val());
      Any = true;
    }
  }
  return Any;
}

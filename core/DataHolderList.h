// The separated-text table: lines in order, loaded from string lists and files and written back.
#pragma once

#include "core/DataHolderLine.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>
#include <vector>

/// A table of TDataHolderLine. Loads never raise: they give false; lookups give -1 or empty text.
class TDataHolderList : public TObject
{
public:
  /// The source name after a load from a string list.
  static constexpr const char* kDirectLoadSource = "Direct load from Plyvane";

  TDataHolderList() = default;

  // ---- the list of lines
  int Count() const { return static_cast<int>(FLines.size()); }
  /// The line at Index; throws EListError "List index out of bounds (<i>)" outside the table.
  std::shared_ptr<TDataHolderLine> GetRecord(int Index) const;
  /// Appends the line itself; gives its index.
  int Add(std::shared_ptr<TDataHolderLine> aLine);
  void Clear() { FLines.clear(); }
  /// Iteration over the lines in order.
  auto begin() const { return FLines.begin(); }
  auto end() const { return FLines.end(); }

  const TStringList& ErrorList() const { return fErrorList; }
  const std::string& SourceFileName() const { return fSourceFilename; }
  void SetSourceFileName(const std::string& V) { fSourceFilename = V; }

  // ---- loading
  /// Appends one line per item of aList (LoadFromFormatedLine with aSepChar). When the table then
  /// has as many lines as aList has items, SourceFileName becomes "Direct load from Plyvane" and
  /// the result is true; otherwise (the table held lines before) false.
  bool LoadFromStringList(char aSepChar, const TStringList& aList);
  /// Loads the text lines of the file (encoding by its byte-order mark, else Windows-1252) as
  /// LoadFromStringList does; true, with SourceFileName = aFilename, when the table then has lines;
  /// false for a missing or unreadable file or an empty table.
  bool LoadFromFormatedFile(char aSepChar, const std::string& aFilename);
  bool LoadFromCsvFile(const std::string& aCsvFile) { return LoadFromFormatedFile(',', aCsvFile); }
  /// For each item "key<major>rest" with a non-empty key: a line whose first cell is the key and
  /// whose further cells are the items of rest read as delimited text with aMinorDelimiter (quoted
  /// parts stay whole without their quotes; blanks also separate), each split at its first "=".
  /// "Arial=1,1" with "=" and "," gives the cells "Arial", "1", "1".
  void LoadFromNameEqualsValueList(const TStringList& aList, char aMajorDelimiter,
                                   char aMinorDelimiter);
  /// Appends a line of one cell made from aValue (split at its first "="); gives its index.
  int AddSingleCell(const std::string& aValue);
  /// Appends a new line holding aLine's cells (shared); gives its index.
  int AddLineFromDataHolderLine(const TDataHolderLine& aLine);

  // ---- lookups
  /// First line whose cell aCellIndex has the value aCellName ignoring case; lines without that
  /// cell do not match. -1 when none.
  int GetIndexOfLineByCellIndexAndName(int aCellIndex, const std::string& aCellName) const;
  /// First line shown by aNode; -1 when none.
  int GetIndexOfLineByTreeNode(const TDataHolderTreeNode& aNode) const;
  /// First line with a cell named aCellDataName whose value is aCellValue (both ignoring case); -1
  /// when none.
  int GetIndexOfLineByCellDataNameAndValue(const std::string& aCellDataName,
                                           const std::string& aCellValue) const;

  // ---- writing
  /// Appends one text per line (values joined by aSepChar) to List, from the first line with
  /// aIncludeHeaderLine, else from the second (the header is left out). With aIsRigidFlex, first
  /// inserts "MASTERSTACK " (aIsMasterStack) or "SUBSTACK " followed by SourceFileName at the top
  /// of List.
  void DataToFormat(char aSepChar, bool aIncludeHeaderLine, bool aIsRigidFlex, bool aIsMasterStack,
                    TStringList& List) const;
  void DataToCsv(TStringList& aList) const { DataToFormat(',', true, false, false, aList); }
  /// Writes the table (DataToFormat without the stack line) as Windows-1252 text with CR LF. An
  /// existing file is replaced only when the user answers OK to "<name> exists, do you want to
  /// replace it". True when written; false when declined or the file cannot be written.
  bool SaveToFile(char aSepChar, bool aIncludeHeaderLine, const std::string& aFilename) const;
  bool SaveToCsvFile(const std::string& aCsvFile) const { return SaveToFile(',', true, aCsvFile); }
  /// Appends each line's ShowCells(false) to aList.
  void DataToList(TStringList& aList) const;
  /// Appends the texts of DataToList to a memo's lines.
  void DataToMemo(TStrings& aMemoLines) const;
  /// Shows the texts of DataToList under the title "DataHolder" with the offer to copy them.
  void ShowAllDataLines() const;

  // ---- cleaning and checks
  void RemoveLeadingAndTrainingSpacesFromList();
  /// Runs the line check on every line and adds each line's collected values to ErrorList; true
  /// when any line collected one.
  bool CheckListForIllegalCharacters(const std::string& aIllegalChars);

private:
  std::vector<std::shared_ptr<TDataHolderLine>> FLines;
  TStringList fErrorList;
  std::string fSourceFilename;
};

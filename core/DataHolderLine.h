// One line of the separated-text table: cells in order, plus the line's place in a tree.
#pragma once

#include "core/DataHolderCell.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>
#include <vector>

/// Tree role of a line.
enum TNodeType
{
  ntPARENT,
  ntSIBLING,
  ntCHILD
};

/// The tree node that shows a line (compared by identity only).
using TDataHolderTreeNode = std::shared_ptr<TObject>;

/// A table line. Cells are shared, never copied, between lines made from one another
/// (LoadFromDataHolderLine, TDataHolderList::AddLineFromDataHolderLine), so an edit of such a cell
/// shows in every line that holds it. Name and value lookups ignore case.
///
/// Text format: every separator ends a field (a closing separator is implied), with no quoting;
/// with the separator "," every field is a plain value, with any other separator a field is split
/// into name and value at its first "=". Writing joins the values only.
class TDataHolderLine : public TObject
{
public:
  TDataHolderLine();

  // ---- the list of cells
  int Count() const { return static_cast<int>(FCells.size()); }
  /// The cell at Index; throws EListError "List index out of bounds (<i>)" outside the line.
  std::shared_ptr<TDataHolderCell> GetRecord(int Index) const;
  /// Appends the cell itself (shared); gives its index.
  int Add(std::shared_ptr<TDataHolderCell> aCell);
  /// Drops every cell from this line.
  void Clear() { FCells.clear(); }
  /// Iteration over the cells in order.
  auto begin() const { return FCells.begin(); }
  auto end() const { return FCells.end(); }

  // ---- properties
  /// Values collected by CheckLineForIllegalCharacters.
  const TStringList& ErrorList() const { return fErrorList; }
  bool IsFolder() const { return fIsFolder; }
  void SetIsFolder(bool V) { fIsFolder = V; }
  int ParentIndex() const { return fParentIndex; }
  void SetParentIndex(int V) { fParentIndex = V; }
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int V) { fImageIndex = V; }
  bool IsVedidiProjectFolder() const { return fIsVedidiProjectFolder; }
  void SetIsVedidiProjectFolder(bool V) { fIsVedidiProjectFolder = V; }
  TNodeType NodeType() const { return fNodeType; }
  void SetNodeType(TNodeType V) { fNodeType = V; }
  const TDataHolderTreeNode& TreeNode() const { return fTreeNode; }
  void SetTreeNode(TDataHolderTreeNode V) { fTreeNode = std::move(V); }

  // ---- cells
  /// Appends a new cell with aCell's name and value; gives its index.
  int AddCell(const TDataHolderCell& aCell);
  /// Index of the first cell whose name equals aName, ignoring case; -1 when none.
  int GetIndexOfName(const std::string& aName) const;
  /// Index of the first cell whose value equals aValue, ignoring case; -1 when none.
  int GetIndexOfValue(const std::string& aValue) const;
  /// Index of the first cell whose name contains aSubStr, ignoring case; -1 when none.
  int GetIndexOfCellNameContaining(const std::string& aSubStr) const;
  /// Value of the cell GetIndexOfName finds; empty when none.
  std::string GetCellValueByName(const std::string& aName) const;
  /// Value of the cell GetIndexOfCellNameContaining finds; empty when none.
  std::string GetCellValueByNameContaining(const std::string& aSubStr) const;
  /// Removes the cell at aIndex when it is a cell of the line (other lines sharing it keep it).
  void DeleteCell(int aIndex);

  // ---- loading: each appends cells and gives true when the line then holds any cell
  /// One text line split at aSepChar (see the class comment).
  bool LoadFromFormatedLine(char aSepChar, const std::string& aLine);
  bool LoadFromCsvLine(const std::string& aCsvLine);
  /// One cell per list item, each split at its first "=".
  bool LoadLineFromStringList(const TStringList& aList);
  /// One cell per list item, the whole item as value.
  bool LoadCsvLineFromStringList(const TStringList& aList);
  /// LoadFromCsvLine of the list's comma text (items holding blanks, commas or quotes come quoted,
  /// and the quotes stay in the values).
  bool LoadFromStringList(const TStringList& aList);
  /// LoadFromCsvLine of the list joined as delimited text with aSepChar (items holding blanks,
  /// quotes or aSepChar quoted). The text is split at "," whatever aSepChar is.
  bool LoadFromFormatedStringList(char aSepChar, const TStringList& aList);
  /// Appends aLine's cells themselves (shared); gives 0.
  int LoadFromDataHolderLine(const TDataHolderLine& aLine);

  // ---- writing and checks
  /// The values joined by aSepChar (names are never written).
  std::string CellsToSeparatedFormat(char aSepChar) const;
  std::string CellsToCsv() const { return CellsToSeparatedFormat(','); }
  /// The cells joined by " | ", each as its value or, with aIncludeName, as name=value; a folder
  /// line ends with " [Folder>" + ParentIndex + "]".
  std::string ShowCells(bool aIncludeName) const;
  /// Trims every cell's value.
  void RemoveLeadingAndTrainingSpacesFromLine();
  /// Adds to ErrorList the value of every cell that contains a character of aIllegalChars; true
  /// when any.
  bool CheckLineForIllegalCharacters(const std::string& aIllegalChars);

private:
  std::vector<std::shared_ptr<TDataHolderCell>> FCells;
  TStringList fErrorList;
  bool fIsFolder = false;
  int fParentIndex = -1;
  int fImageIndex = -1;
  bool fIsVedidiProjectFolder = false;
  TNodeType fNodeType = ntPARENT;
  TDataHolderTreeNode fTreeNode;
};

// The runtime's class basics: the plain object base, list errors and the string list.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The plain object base. Objects attached to string-list items, and the system's classes that are
/// handed around as "some object", derive from it; views as another kind use
/// std::dynamic_pointer_cast.
class TObject
{
public:
  virtual ~TObject() = default;
};

/// An index outside a list, or an operation a list does not allow.
class EListError : public Exception
{
public:
  using Exception::Exception;
};

/// Errors of TStringList: "List index out of bounds (%d)", "String list does not allow duplicates",
/// "Operation not allowed on sorted list".
class EStringListError : public EListError
{
public:
  using EListError::EListError;
};

/// What a sorted list does with a string it already holds (compared ignoring case).
enum TDuplicates
{
  dupIgnore,
  dupAccept,
  dupError
};

class TStringList;
/// Comparison for CustomSort: < 0, 0, > 0 for the items at Index1 and Index2.
using TStringListSortCompare = std::function<int(TStringList& List, int Index1, int Index2)>;

/// An ordered list of UTF-8 strings, each with an optional attached object.
///
/// Comparisons (IndexOf, Find, sorting, IndexOfName, duplicates) ignore case through CompareText
/// unless CaseSensitive is set. Indices are 0-based; an index outside 0..Count()-1 throws
/// EStringListError "List index out of bounds (<i>)". The list shares, never copies, the attached
/// objects.
class TStringList : public TObject
{
public:
  TStringList() = default;
  TStringList(const TStringList&) = default;
  TStringList& operator=(const TStringList&) = default;
  ~TStringList() override = default;

  // ---- items
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  /// Appends S (a sorted list inserts it in order); gives its index. For a sorted list holding S
  /// already: dupIgnore gives the existing index and adds nothing, dupError throws.
  int Add(const std::string& S);
  int AddObject(const std::string& S, std::shared_ptr<TObject> AObject);
  /// Inserts at Index (0..Count()); throws on a sorted list.
  void Insert(int Index, const std::string& S);
  void InsertObject(int Index, const std::string& S, std::shared_ptr<TObject> AObject);
  void Delete(int Index);
  void Clear();
  /// Appends every item (and its object) of Other.
  void AddStrings(const TStringList& Other);
  /// Replaces the items by Other's items and objects (sorting flags of this list are kept).
  void Assign(const TStringList& Other);
  void Exchange(int Index1, int Index2);
  /// Moves the item at CurIndex to NewIndex.
  void Move(int CurIndex, int NewIndex);

  const std::string& Strings(int Index) const;
  const std::string& operator[](int Index) const { return Strings(Index); }
  /// Replaces the text at Index (throws on a sorted list).
  void Put(int Index, const std::string& S);
  std::shared_ptr<TObject> Objects(int Index) const;
  void PutObject(int Index, std::shared_ptr<TObject> AObject);
  /// The attached object viewed as T (nullptr when empty or of another kind).
  template <class T>
  std::shared_ptr<T> ObjectAs(int Index) const
  {
    return std::dynamic_pointer_cast<T>(Objects(Index));
  }
  const std::string& First() const { return Strings(0); }
  const std::string& Last() const { return Strings(Count() - 1); }
  /// Iteration over the texts.
  std::vector<std::string>::const_iterator begin() const { return FItems.begin(); }
  std::vector<std::string>::const_iterator end() const { return FItems.end(); }

  // ---- search and order
  /// First index of S (ignoring case unless CaseSensitive); -1 when absent. Binary search when
  /// sorted.
  int IndexOf(const std::string& S) const;
  int IndexOfObject(const std::shared_ptr<TObject>& AObject) const;
  /// Sorted lists: true when found; Index is the found position or the insertion point.
  /// Unsorted lists: a linear search, Index is the position or Count().
  bool Find(const std::string& S, int& Index) const;
  bool Sorted() const { return FSorted; }
  /// Turning sorting on sorts the list at once.
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  /// Sorts ignoring case (CompareText); items that compare equal keep their order.
  void Sort();
  /// Sorts with Compare (stable; Compare sees the list as it was before the sort). A sorted list is
  /// left as it is.
  void CustomSort(const TStringListSortCompare& Compare);
  /// Compares two texts the way this list does (CompareText, or CompareStr when CaseSensitive).
  int CompareStrings(const std::string& A, const std::string& B) const;

  // ---- name=value items
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char C) { FNameValueSeparator = C; }
  /// Text before the first separator of item Index; empty when the item has no separator.
  std::string Names(int Index) const;
  /// Text after the first separator of item Index; empty when the item has no separator.
  std::string ValueFromIndex(int Index) const;
  /// Index of the first item whose name equals Name ignoring case; -1 when none.
  int IndexOfName(const std::string& Name) const;
  /// Value of the first item named Name; empty when none.
  std::string Values(const std::string& Name) const;
  /// Sets the value of Name (adding "Name=Value" when absent); an empty Value deletes the item.
  void SetValue(const std::string& Name, const std::string& Value);

  // ---- texts
  /// Items each followed by CR LF.
  std::string Text() const;
  /// Replaces the items by the lines of S (split at CR LF, LF or CR; a final line break adds no
  /// line).
  void SetText(const std::string& S);
  /// DelimitedText with Delimiter ",", QuoteChar '"' and StrictDelimiter off.
  std::string CommaText() const;
  void SetCommaText(const std::string& S);
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char C) { FDelimiter = C; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char C) { FQuoteChar = C; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool B) { FStrictDelimiter = B; }
  /// Items joined by Delimiter. Items holding the delimiter or the quote character (and, without
  /// StrictDelimiter, blanks or control characters) are quoted with QuoteChar, quotes inside
  /// doubled. A list of one empty item gives two quotes.
  std::string DelimitedText() const;
  /// Replaces the items by the fields of S. Quoted parts lose their quotes (doubled quotes become
  /// one); without StrictDelimiter blanks and control characters also end a field and are skipped
  /// around delimiters; a final delimiter adds an empty item.
  void SetDelimitedText(const std::string& S);

  // ---- files (paths through the file seam)
  /// Replaces the items by the lines of the file, decoded by its BOM, else as Windows-1252.
  /// Throws EFOpenError "Cannot open file <name>" when it cannot be read.
  void LoadFromFile(const std::string& FileName);
  /// Writes Text() as Windows-1252 without BOM, lines ended by CR LF, whole or not at all
  /// (temporary file and rename). Throws EFCreateError "Cannot create file <name>" on failure.
  void SaveToFile(const std::string& FileName) const;

  /// No-op brackets kept so code that updates many items reads as usual.
  void BeginUpdate() {}
  void EndUpdate() {}

private:
  void CheckIndex(int Index) const;
  void InsertItem(int Index, const std::string& S, std::shared_ptr<TObject> AObject);
  void SortItems(const std::function<bool(size_t, size_t)>& Less);
  std::string JoinDelimited(char Delim, char Quote, bool Strict) const;
  void SplitDelimited(const std::string& S, char Delim, char Quote, bool Strict);

  std::vector<std::string> FItems;
  std::vector<std::shared_ptr<TObject>> FObjects;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = dupIgnore;
  char FNameValueSeparator = '=';
  char FDelimiter = ',';
  char FQuoteChar = '"';
  bool FStrictDelimiter = false;
};

/// The runtime's name for the abstract string container; here the same class.
using TStrings = TStringList;

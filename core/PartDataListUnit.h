// The part cross-reference: entries that tie a component key (footprint, comment, package name or
// part number) to a SolidWorks part file and configuration, their list, and the files they live in.
#pragma once

#include "platform/rtl/Classes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace PartDataListUnit
{

/// One cross-reference entry.
class TPartData : public TObject
{
public:
  std::string FPackageName; // key of the package-name form; first column of the comma form
  std::string FPartNumber;  // key of the part-number form; second column of the comma form
  std::string FPartName;    // the part file, with or without its folder
  std::string FConfigName;  // configuration of the part; empty for none

  /// A new entry with those three fields and no configuration.
  static std::shared_ptr<TPartData> Create(const std::string& aPackageName,
                                           const std::string& aPartNumber,
                                           const std::string& aPartName);
  /// Reads a "key=part|config" line with the key as package name. The key is the text before the
  /// first "="; the value is all the text after it, split at its first "|". Each loses one pair of
  /// enclosing double quotes. A line without "=" is a key without part.
  static std::shared_ptr<TPartData> CreateFromNameValueLineForPackageName(const std::string& aLine);
  /// The same with the key as part number; the package name stays empty.
  static std::shared_ptr<TPartData> CreateFromNameValueLineForPartNumber(const std::string& aLine);
  /// Three comma fields (each losing one pair of enclosing quotes) into package name, part number
  /// and part name; missing fields are empty, further ones ignored.
  static std::shared_ptr<TPartData> CreateFromCsvLine(const std::string& aLine);
  /// A copy of all four fields.
  static std::shared_ptr<TPartData> CreateFromObject(const TPartData& aObj);
  void UpdateFromObject(const TPartData& aObj);
  /// True when package names and part numbers both match, ignoring case.
  bool Compare(const TPartData& aObj) const;
  /// Package name, part number and part name joined by ",".
  std::string ObjectToCsvString() const;
  /// Appends the four fields joined by " | " to List.
  void GetObjectData(TStringList& List) const;
};

using PPartData = std::shared_ptr<TPartData>;

/// An owning list of entries in the order they were added, with the file form that selects the
/// key: 0 package name ("key=part|config" lines), 1 part number (the same lines), 2 package name
/// and part number (comma lines without configuration); any other value acts as 0.
class TPartDataList
{
public:
  int32_t fPartSelectionIndex = 0;

  int Count() const { return static_cast<int>(FItems.size()); }
  void Add(const PPartData& aObj) { FItems.push_back(aObj); }
  void Clear() { FItems.clear(); }

  PPartData GetPartRecord(int Index) const;
  /// Index of the first entry for which Compare holds; -1 when none.
  int GetIndex(const TPartData& aObj) const;
  bool ObjectExists(const TPartData& aObj) const { return GetIndex(aObj) >= 0; }
  int GetIndexOfPackageName(const std::string& aPackageName) const;
  int GetIndexOfPartNumber(const std::string& aPartNumber) const;
  /// Index of the last entry matching both; -1 when none.
  int GetIndexForBothOption(const std::string& aPackageName, const std::string& aPartNumber) const;
  /// Lookup by the key of the list's form.
  int GetIndexOfObject(const TPartData& aObj) const;
  /// Part name of the first entry matching both; empty when none.
  std::string GetPartName(const std::string& aPackageName, const std::string& aPartNumber) const;
  /// Deletes the first entry matching both; true when one was deleted.
  bool DeleteEntry(const std::string& aPackageName, const std::string& aPartNumber);
  /// Moves the fields of an entry read from a comma line into the list's form.
  void UpdatePartDataForPartSelectionSetting(TPartData& aObj) const;

  /// Clears the list and reads a comma file; false when the file does not exist.
  bool LoadPartDataFromCsvFile(const std::string& aFileName);
  /// Adds the entries of a package-name / part-number file not yet in the list (the first of a
  /// package name and part number wins); false when the file does not exist.
  bool LoadPackageNameDataFromXrefFile(const std::string& aFileName);
  bool LoadPartNumberDataFromXrefFile(const std::string& aFileName);
  /// Writes the list in its form, whole or not at all; an error box and false when the file could
  /// not be written (the old file stays as it was).
  bool SaveXrefDataToFile(const std::string& aFileName) const;
  /// Writes every entry as a comma line; no message; true when the file exists afterwards.
  bool PartDataSaveToFile(const std::string& aFileName) const;
  /// Merges aList into this list: entries found by the form's key are overwritten, others added.
  void UpdateFromList(const TPartDataList& aList);
  /// Merges this list into the entries of an existing file and writes the result.
  bool UpdateFile(const std::string& aFileName) const;
  /// Asks "File exists, do you want to Update?" when the file exists: Yes merges, No (or no
  /// file) writes the list.
  bool SaveOrUpdate(const std::string& aFileName) const;
  void AddDataToList(TStringList& List) const;
  void ShowAll() const;
  /// Asks for an ECAD hint map and appends its records; gives back the chosen file name.
  bool LoadCadenceEcadHintMap(std::string& HintMapFileName);

  /// The lines of the list in its form.
  void GetXrefLines(TStringList& aLines) const;

private:
  /// Key of an entry in the list's form, upper-cased.
  std::string FormKey(const TPartData& aObj) const;
  bool LoadNameValueFile(const std::string& aFileName, bool aPartNumberKey);

  std::vector<PPartData> FItems;
};

/// Removes one pair of enclosing double quotes (only when the text both begins and ends with one).
std::string RemoveEnclosingQuotes(const std::string& aText);

} // namespace PartDataListUnit

// What the user chose in the feature-definition dialog, as the PCB Tools engine reads it back: the
// grid's rows, the kind list the value column offered and the ticked cut-out entries; and the
// reading of a part-data value line shared by the assignment dialogs.
#pragma once

#include "platform/rtl/Classes.h"

#include <string>
#include <utility>
#include <vector>

/// The choices of one feature-definition dialog closed with OK.
struct TDefFeatsChoices
{
  /// The grid's rows in grid order as (key, value); row 0 holds the column titles.
  std::vector<std::pair<std::string, std::string>> Rows;
  /// The kind list of the value column; a row's kind is the position of its value in it.
  std::vector<std::string> Kinds;
  /// The texts of the ticked cut-out entries in list order, as the list shows them (a feature
  /// name followed by "=" or "=CutOut").
  std::vector<std::string> CheckedCutOuts;

  int RowCount() const { return static_cast<int>(Rows.size()); }
  /// The value of the first row whose key is aKey (any case); empty when there is none.
  std::string ValueOfKey(const std::string& aKey) const;
  /// The value column of a row; empty outside the grid.
  std::string ValueOfRow(int aRow) const;
  /// The position of aKind in the kind list (any case); -1 when absent.
  int KindIndex(const std::string& aKind) const;

  /// A row of the outline grid: its key less " (No Height Restriction)" (aNoHeightRestriction set
  /// when the key held it) and its value, the kind text.
  void GetOutlineDataFromGrid(int aRow, std::string& aFeatureName, bool& aNoHeightRestriction,
                              std::string& aFeatureType) const;
  /// Appends every ticked cut-out entry, unchanged.
  void GetCutOutFeatureNamesToAssign(TStringList& aList) const;
};

/// Reads "designator, package name, part number, type" (split at every ","; fields trimmed;
/// missing ones empty). The type is "Mechanical" when the fourth field contains "MEC" (case
/// matters), else "Electrical".
void GetPartDataFromValueLine(const std::string& aLine, std::string& aDesignator,
                              std::string& aPackageName, std::string& aPartNumber,
                              std::string& aPartType);

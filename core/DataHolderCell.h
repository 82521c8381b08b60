// One cell of the separated-text table: an optional name and a value.
#pragma once

#include "platform/rtl/Classes.h"

#include <string>

/// A cell: `DataName` (empty for a plain value) and `Val`.
class TDataHolderCell : public TObject
{
public:
  /// With "=" in aVal: name = the text before the first "=", value = the text after it; otherwise
  /// an empty name and the value aVal.
  explicit TDataHolderCell(const std::string& aVal = std::string());
  /// A cell with the given name and value, taken as they are.
  static std::shared_ptr<TDataHolderCell> MakeNamed(const std::string& aName,
                                                    const std::string& aVal);

  const std::string& DataName() const { return fName; }
  void SetDataName(const std::string& Value) { fName = Value; }
  const std::string& Val() const { return fVal; }
  void SetVal(const std::string& Value) { fVal = Value; }

  /// name "=" value.
  std::string ShowNameAndValue() const;
  /// Trims blanks and control characters from both ends of the value.
  void RemoveLeadingAndTrainingSpaces();
  /// True when the value contains none of the characters of aIllegalChars (an empty value
  /// included).
  bool CheckForIllegalChars(const std::string& aIllegalChars) const;

private:
  std::string fName;
  std::string fVal;
};

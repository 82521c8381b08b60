// Reading back the feature-definition dialog's choices, and part-data value lines.
#include "swlayer/DefineFeatures.h"

#include "platform/rtl/SysUtils.h"

namespace
{

constexpr const char* cNoHeightRestriction = " (No Height Restriction)";

} // namespace

std::string TDefFeatsChoices::ValueOfKey(const std::string& aKey) const
{
  for (const auto& [Key, Value] : Rows)
    if (SameText(Key, aKey))
      return Value;
  return "";
}

std::string TDefFeatsChoices::ValueOfRow(int aRow) const
{
  return aRow >= 0 && aRow < RowCount() ? Rows[static_cast<size_t>(aRow)].second : "";
}

int TDefFeatsChoices::KindIndex(const std::string& aKind) const
{
  for (size_t i = 0; i < Kinds.size(); ++i)
    if (SameText(Kinds[i], aKind))
      return static_cast<int>(i);
  return -1;
}

void TDefFeatsChoices::GetOutlineDataFromGrid(int aRow, std::string& aFeatureName,
                                              bool& aNoHeightRestriction,
                                              std::string& aFeatureType) const
{
  aFeatureName.clear();
  aFeatureType.clear();
  aNoHeightRestriction = false;
  if (aRow < 0 || aRow >= RowCount())
    return;
  const auto& [Key, Value] = Rows[static_cast<size_t>(aRow)];
  aFeatureName = Key;
  if (const size_t At = aFeatureName.find(cNoHeightRestriction); At != std::string::npos)
  {
    aFeatureName.erase(At, std::string(cNoHeightRestriction).size());
    aNoHeightRestriction = true;
  }
  aFeatureType = Value;
}

void TDefFeatsChoices::GetCutOutFeatureNamesToAssign(TStringList& aList) const
{
  for (const std::string& Entry : CheckedCutOuts)
    aList.Add(Entry);
}

void GetPartDataFromValueLine(const std::string& aLine, std::string& aDesignator,
                              std::string& aPackageName, std::string& aPartNumber,
                              std::string& aPartType)
{
  std::string Fields[4];
  size_t Start = 0;
  for (std::string& Field : Fields)
  {
    if (Start > aLine.size())
      break;
    const size_t Comma = aLine.find(',', Start);
    Field =
        Trim(aLine.substr(Start, Comma == std::string::npos ? std::string::npos : Comma - Start));
    Start = Comma == std::string::npos ? aLine.size() + 1 : Comma + 1;
  }
  aDesignator = Fields[0];
  aPackageName = Fields[1];
  aPartNumber = Fields[2];
  aPartType = Fields[3].find("MEC") != std::string::npos ? "Mechanical" : "Electrical";
}

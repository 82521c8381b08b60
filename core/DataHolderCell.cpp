// Cells of the separated-text table.
#include "core/DataHolderCell.h"

#include "core/StringHelpers.h"
#include "platform/rtl/SysUtils.h"

// Builds, prints, trims and checks name and value pairs. Splitting at "=" happens only in this
// constructor; MakeNamed stores both parts whole.
TDataHolderCell::TDataHolderCell(const std::string& aVal)
{
  const size_t P = aVal.find('=');
  if (P == std::string::npos)
  {
    fVal = aVal;
  }
  else
  {
    fName = aVal.substr(0, P);
    // For "A=B=C" the name is "A" and the value "B=C".
    fVal = aVal.substr(P + 1);
  }
}

std::shared_ptr<TDataHolderCell> TDataHolderCell::MakeNamed(const std::string& aName,
                                                            const std::string& aVal)
{
  auto Cell = std::make_shared<TDataHolderCell>();
  Cell->fName = aName;
  Cell->fVal = aVal;
  return Cell;
}

std::string TDataHolderCell::ShowNameAndValue() const
{
  // A cell without a name still gets the sign: value "5" gives "=5".
  return fName + "=" + fVal;
}

void TDataHolderCell::RemoveLeadingAndTrainingSpaces()
{
  fVal = Trim(fVal);
}

bool TDataHolderCell::CheckForIllegalChars(const std::string& aIllegalChars) const
{
  return ContainsNoneOf(fVal, aIllegalChars);
}

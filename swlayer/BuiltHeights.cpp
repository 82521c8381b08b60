// The height record a build puts on each placed component's tag, and the check of a part against
// it.
#include "swlayer/BuiltHeights.h"

#include "platform/rtl/SysUtils.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwPlacementRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// Whole host units: the text reads back the same whatever the user's number format.
constexpr const char* cHeightKey = "Height=";
// Begins with ";" so that FromText can find where the height digits end.
constexpr const char* cPartKey = ";Part=";
constexpr const char* cNoBody = "none";
constexpr const char* cOrderKey = ";Order=";

} // namespace

// A height of 1200, a part from -50 to 1150 and place 3 give "Height=1200;Part=-50,1150;Order=3";
// without a body and a place it is "Height=1200;Part=none".
std::string TBuiltHeight::Text() const
{
  return cHeightKey + IntToStr(PcbHeight) + cPartKey +
         (Part.HasBody ? IntToStr(Part.Low) + "," + IntToStr(Part.High) : std::string(cNoBody)) +
         (Order >= 0 ? cOrderKey + IntToStr(Order) : std::string());
}

// Each early return hands back the untouched default record, so a text that fails halfway never
// yields some of its values.
TBuiltHeight TBuiltHeight::FromText(const std::string& aText)
{
  TBuiltHeight Record;
  const std::string HeightKey = cHeightKey, PartKey = cPartKey;
  const size_t Part = aText.find(PartKey);
  if (!aText.starts_with(HeightKey) || Part == std::string::npos)
    return Record;
  int64_t Height = 0;
  if (!TryStrToInt64(aText.substr(HeightKey.size(), Part - HeightKey.size()), Height) || Height < 0)
    return Record;
  std::string Box = aText.substr(Part + PartKey.size());
  int64_t Order = -1;
  // The place is cut off the tail before the box is read, or "1150;Order=3" would have to pass as
  // a number. A text without it keeps -1.
  if (const size_t At = Box.find(cOrderKey); At != std::string::npos)
  {
    if (!TryStrToInt64(Box.substr(At + std::string(cOrderKey).size()), Order) || Order < 0)
      return Record;
    Box.resize(At);
  }
  TPartHeightBox Read;
  if (Box != cNoBody)
  {
    const size_t Comma = Box.find(',');
    if (Comma == std::string::npos || !TryStrToInt64(Box.substr(0, Comma), Read.Low) ||
        !TryStrToInt64(Box.substr(Comma + 1), Read.High))
      return Record;
    Read.HasBody = true;
  }
  Record.Recorded = true;
  Record.PcbHeight = Height;
  Record.Part = Read;
  Record.Order = Order;
  return Record;
}

TPartHeightBox TPartHeightBoxes::Of(const std::shared_ptr<IComponent2>& aComponent)
{
  if (!aComponent)
    return {};
  // A part's configurations may differ in height.
  const std::string File =
      UpperCase(aComponent->GetPathName()) + "|" + aComponent->ReferencedConfiguration();
  // A box without a body is kept too, so such a part is not read again for its next component.
  if (const auto Found = FByFile.find(File); Found != FByFile.end())
    return Found->second;
  TPartHeightBox Box;
  if (const TSwDoubles Own = OwnPartBox(aComponent); Own.size() >= 6 && FMetresPerHostUnit > 0)
  {
    Box.HasBody = true;
    // The box holds one corner in entries 0 to 2 and the opposite one in 3 to 5, so an up axis of
    // 2 takes entries 2 and 5. With 0.001 metres per unit, 0.0016 becomes 2.
    const double A = Own[static_cast<size_t>(FUpAxis)], B = Own[static_cast<size_t>(FUpAxis) + 3];
    Box.Low = std::llround(std::min(A, B) / FMetresPerHostUnit);
    Box.High = std::llround(std::max(A, B) / FMetresPerHostUnit);
  }
  return FByFile.emplace(File, Box).first->second;
}

bool TPartHeightBoxes::AsBuilt(const TBuiltHeight& aRecord,
                               const std::shared_ptr<IComponent2>& aComponent, double aTolerance)
{
  if (!aRecord.Recorded)
    return false;
  const TPartHeightBox Now = Of(aComponent);
  // A part that gained or lost its body has changed; one with no body then and now counts as
  // built.
  if (Now.HasBody != aRecord.Part.HasBody)
    return false;
  return !Now.HasBody || (std::llabs(Now.Low - aRecord.Part.Low) <= aTolerance &&
                          std::llabs(Now.High - aRecord.Part.High) <= aTolerance);
}

bool RecordBuiltHeight(const std::shared_ptr<IAttribute>& aTag,
                       const std::shared_ptr<IComponent2>& aComponent, int64_t aPcbHeight,
                       int64_t aOrder, TPartHeightBoxes& aBoxes)
{
  if (!aTag || !aComponent)
    return false;
  TBuiltHeight Record;
  Record.Recorded = true;
  // Clamped because FromText refuses a negative height, which would make the whole record
  // unreadable.
  Record.PcbHeight = std::max<int64_t>(aPcbHeight, 0);
  Record.Part = aBoxes.Of(aComponent);
  Record.Order = std::max<int64_t>(aOrder, -1);
  return SetAttributeParameterValue(aTag, cBuiltHeightParameter, Record.Text());
}

// Tests of the source of numbered cut-out names.
#include "swlayer/CutOutUtils.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace
{

// Checks how numbered names are continued from the entries already in a TCutOutData. The prefix is
// set and the entries added before Build, and AddNext then appends a name numbered one above the
// largest found, or 0 if no entry has the prefix. Gaps are not filled: 0 and 5 give 6.
constexpr const char* cPrefix = "SwCutOutFeatureAttribute_";

TEST(CutOutUtils, NextNumberIsOneAfterTheLargestInUse)
{
  struct
  {
    const char* Name;
    std::vector<std::string> Items;
    std::vector<std::string> Next; // suffixes of successive AddNext calls
  } const cases[] = {
      {"none", {}, {"0", "1"}},
      {"0 and 1", {"SwCutOutFeatureAttribute_0", "SwCutOutFeatureAttribute_1"}, {"2"}},
      {"0 and 5", {"SwCutOutFeatureAttribute_0", "SwCutOutFeatureAttribute_5"}, {"6", "7"}},
      {"1 then 0", {"SwCutOutFeatureAttribute_1", "SwCutOutFeatureAttribute_0"}, {"2", "3"}},
      {"other names skipped", {"SwTopPadsBoss", "SwCutOutFeatureAttribute_3", "CutOut_9"}, {"4"}},
      {"prefix case matters", {"swcutoutfeatureattribute_7"}, {"0"}}};
  for (const auto& c : cases)
  {
    TCutOutData Store;
    Store.fCutOutPrefix = cPrefix;
    for (const auto& Item : c.Items)
      Store.Add(Item);
    Store.Build();
    // Build is not repeated between calls, so AddNext has to count its own additions: after 6
    // comes 7.
    for (const auto& Suffix : c.Next)
    {
      const int Index = Store.AddNext();
      ASSERT_GE(Index, 0) << c.Name;
      EXPECT_EQ(Store[Index], cPrefix + Suffix) << c.Name;
      EXPECT_EQ(Store.fIndexes.Last(), Suffix) << c.Name;
    }
  }
}

TEST(CutOutUtils, EntryThatIsNoWholeNumberRaisesTheConversionError)
{
  TCutOutData Store;
  Store.fCutOutPrefix = cPrefix;
  Store.Add("SwCutOutFeatureAttribute_2");
  Store.Add("SwCutOutFeatureAttribute_x");
  // Build accepts the suffix "x"; the conversion fails only in AddNext.
  Store.Build();
  EXPECT_THROW(Store.AddNext(), EConvertError);
}

} // namespace

// Tests of the feature types and tag texts of the board-feature update actions.
#include "swbuilder/UpdateFeatureTags.h"

#include <gtest/gtest.h>

namespace
{

// Runs GetUpdateFeatureTypeAndAttribute over a table of actions. Both strings start as "kept", so
// the rows expecting "kept" show that the function leaves its outputs untouched for those actions
// instead of clearing them.
TEST(UpdateFeatureTags, TypesAndTagsAndTheActionsThatLeaveThemAlone)
{
  using namespace FeatureUpdate;
  struct
  {
    TUpdateAction Action;
    const char* Type;
    const char* Tag;
  } const cases[] = {{uaCUTOUTS, "Cut", "SwCutOutFeatureAttribute_"},
                     {uaVIAHOLES, "Cut", "SwViaHoleCutAttribute"},
                     {uaOUTLINETOPTRACKS, "Boss", "TopTracks"},
                     {uaOUTLINEBOTTOMSILKTEXT, "Boss", "BottomSilkText"},
                     {uaBOARDOUTLINE, "kept", "kept"},
                     {uaANYPCBFEATURE, "kept", "kept"},
                     {uaNOACTION, "kept", "kept"}};
  for (const auto& c : cases)
  {
    std::string Type = "kept", Tag = "kept";
    GetUpdateFeatureTypeAndAttribute(c.Action, Type, Tag);
    EXPECT_EQ(Type, c.Type) << c.Action;
    EXPECT_EQ(Tag, c.Tag) << c.Action;
  }
  // The numbers are fixed here, so adding or moving an enumerator in a way that shifts these two
  // fails the test.
  EXPECT_EQ(uaNOACTION, 26);
  EXPECT_EQ(uaOUTLINETOPSILKSCREEN, 22);
}

} // namespace

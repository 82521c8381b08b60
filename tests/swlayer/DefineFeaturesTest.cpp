// Tests of reading back the feature-definition dialog's choices and part-data value lines.
#include "swlayer/DefineFeatures.h"

#include <gtest/gtest.h>

namespace
{

TEST(DefineFeatures, OutlineRowsWithAndWithoutHeightRestriction)
{
  TDefFeatsChoices Choices;
  Choices.Rows = {{"Outline Feature", "Feature Type"},
                  {"Boss-Extrude2 (No Height Restriction)", "Place OutLine"},
                  {"Boss-Extrude3", "Route Keepout"}};
  Choices.Kinds = {"Route Keepout", "Height Rule"};
  std::string Name, Type;
  bool NoHeight = true;
  Choices.GetOutlineDataFromGrid(2, Name, NoHeight, Type);
  EXPECT_EQ(Name, "Boss-Extrude3");
  EXPECT_FALSE(NoHeight);
  EXPECT_EQ(Type, "Route Keepout");
  Choices.GetOutlineDataFromGrid(1, Name, NoHeight, Type);
  EXPECT_EQ(Name, "Boss-Extrude2");
  EXPECT_TRUE(NoHeight);
  EXPECT_EQ(Type, "Place OutLine");
  Choices.GetOutlineDataFromGrid(3, Name, NoHeight, Type);
  EXPECT_EQ(Name, "");
  EXPECT_FALSE(NoHeight);

  EXPECT_EQ(Choices.KindIndex("height rule"), 1);
  EXPECT_EQ(Choices.KindIndex("Place OutLine"), -1);
  EXPECT_EQ(Choices.ValueOfKey("boss-extrude3"), "Route Keepout");
  EXPECT_EQ(Choices.ValueOfKey("Board Outline"), "");
  EXPECT_EQ(Choices.ValueOfRow(1), "Place OutLine");
  EXPECT_EQ(Choices.ValueOfRow(7), "");
}

TEST(DefineFeatures, TickedCutOutsComeBackUnchanged)
{
  TDefFeatsChoices Choices;
  Choices.CheckedCutOuts = {"Cut-Extrude1=", "CutOut_3=CutOut"};
  TStringList List;
  List.Add("before");
  Choices.GetCutOutFeatureNamesToAssign(List);
  ASSERT_EQ(List.Count(), 3);
  EXPECT_EQ(List[1], "Cut-Extrude1=");
  EXPECT_EQ(List[2], "CutOut_3=CutOut");
}

TEST(DefineFeatures, PartDataFromValueLines)
{
  struct
  {
    const char* Line;
    const char* Des;
    const char* Package;
    const char* Number;
    const char* Type;
  } const cases[] = {{" R1 , 0805 , RC0805-10K ", "R1", "0805", "RC0805-10K", "Electrical"},
                     {"M1,HOLE,MH3,MECHANICAL", "M1", "HOLE", "MH3", "Mechanical"},
                     {"M2,HOLE,MH3,Mechanical", "M2", "HOLE", "MH3", "Electrical"},
                     {"M3,,,NONMEC", "M3", "", "", "Mechanical"},
                     {"U1,SO8", "U1", "SO8", "", "Electrical"},
                     {"", "", "", "", "Electrical"},
                     {"A,B,C,D,MEC", "A", "B", "C", "Electrical"}};
  for (const auto& c : cases)
  {
    std::string Des = "x", Package = "x", Number = "x", Type = "x";
    GetPartDataFromValueLine(c.Line, Des, Package, Number, Type);
    EXPECT_EQ(Des, c.Des) << c.Line;
    EXPECT_EQ(Package, c.Package) << c.Line;
    EXPECT_EQ(Number, c.Number) << c.Line;
    EXPECT_EQ(Type, c.Type) << c.Line;
  }
}

} // namespace

// The texts of numbers kept while a document is written: each must be the serializer's own text
// of the number, whichever numbers were written before it and took its slot.
#include "platform/cad/sim/SimSwNumberTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
// What the document serializer writes for the number.
std::string SerializerText(double aValue)
{
  return nlohmann::json(aValue).dump();
}

std::string TextOf(SwFileFormat::TNumberTexts& aTexts, double aValue)
{
  std::string Text = "<";
  aTexts.Append(Text, aValue);
  return Text.substr(1);
}
} // namespace

TEST(SwNumberTextsTest, NumbersAreWrittenAsTheSerializerWritesThem)
{
  struct TCase
  {
    double Value;
    const char* Text;
  };
  const TCase Cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {-3.0, "-3.0"},
      {0.0066675, "0.0066675"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e-12, "1e-12"},
      {-2.5e-7, "-2.5e-07"},
      {123456.789, "123456.789"},
      {1e21, "1e+21"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  SwFileFormat::TNumberTexts Texts;
  // Twice over: the second time from what was kept.
  for (int Pass = 0; Pass < 2; ++Pass)
    for (const auto& C : Cases)
    {
      EXPECT_EQ(TextOf(Texts, C.Value), C.Text) << C.Text << ", pass " << Pass;
      EXPECT_EQ(TextOf(Texts, C.Value), SerializerText(C.Value)) << C.Text;
    }
}

TEST(SwNumberTextsTest, ManyNumbersSharingSlotsKeepTheirOwnTexts)
{
  // Far more numbers than slots, met again in another order and again after others took their
  // slots: each time the serializer's text of that number, never one kept for another.
  std::mt19937_64 Random(12345);
  std::uniform_real_distribution<double> Coordinate(-0.5, 0.5);
  std::vector<double> Values;
  for (int I = 0; I < 60000; ++I)
    Values.push_back(Coordinate(Random));
  // Neighbours a bit apart, negative zero beside zero: the same slot must not answer for them.
  Values.push_back(0.0);
  Values.push_back(-0.0);
  Values.push_back(0.0066675);
  Values.push_back(std::nextafter(0.0066675, 1.0));
  SwFileFormat::TNumberTexts Texts;
  std::string Written;
  std::string Expected;
  for (int Pass = 0; Pass < 3; ++Pass)
  {
    for (const double V : Values)
    {
      Texts.Append(Written, V);
      Written += ',';
      Expected += SerializerText(V);
      Expected += ',';
    }
    std::shuffle(Values.begin(), Values.end(), Random);
  }
  EXPECT_EQ(Written, Expected);
}

// A text field that copies share: the copies hold one text until one of them changes, and it
// reads, compares and joins like a std::string.
#include "geometry/SharedText.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace
{

void Append(std::string& aText, const std::string& aMore)
{
  aText += aMore;
}

TEST(SharedText, ACopyHoldsTheSameTextUntilEitherChanges)
{
  const struct
  {
    const char* Name;
    std::function<void(TSharedText&)> Change;
    std::string Expected;
  } Changes[] = {
      {"assigned a string", [](TSharedText& T) { T = std::string("R2"); }, "R2"},
      {"assigned a literal", [](TSharedText& T) { T = "R2"; }, "R2"},
      {"appended to", [](TSharedText& T) { T += "_1"; }, "R1_1"},
      {"one character changed", [](TSharedText& T) { T[0] = 'C'; }, "C1"},
      {"edited in place", [](TSharedText& T) { T.Edit().insert(0, "#"); }, "#R1"},
      {"written by a call", [](TSharedText& T) { Append(T.Out(), "x"); }, "R1x"},
      {"cleared", [](TSharedText& T) { T.clear(); }, ""},
      {"assigned an empty text", [](TSharedText& T) { T = ""; }, ""},
  };
  for (const auto& C : Changes)
    for (const bool ChangeTheCopy : {true, false})
    {
      SCOPED_TRACE(std::string(C.Name) + (ChangeTheCopy ? ", the copy" : ", the original"));
      TSharedText Original("R1");
      TSharedText Copy = Original;
      EXPECT_EQ(&Copy.Str(), &Original.Str()) << "one text for both";
      C.Change(ChangeTheCopy ? Copy : Original);
      const TSharedText& Changed = ChangeTheCopy ? Copy : Original;
      const TSharedText& Kept = ChangeTheCopy ? Original : Copy;
      EXPECT_EQ(Changed.Str(), C.Expected);
      EXPECT_EQ(Changed.empty(), C.Expected.empty());
      EXPECT_EQ(Kept.Str(), "R1");
    }
}

TEST(SharedText, ATextGivenItsOwnOrASharedValueKeepsIt)
{
  TSharedText A("0805");
  TSharedText B = A;
  A = A.Str();
  EXPECT_EQ(A, "0805");
  A = B.Str(); // B's text is A's own
  EXPECT_EQ(A, "0805");
  EXPECT_EQ(&A.Str(), &B.Str());
  const TSharedText& Itself = A;
  A = Itself;
  EXPECT_EQ(A, "0805");
  A = std::move(B);
  EXPECT_EQ(A, "0805");
  // A call that leaves its output as it was keeps the text shared.
  TSharedText C = A;
  [](std::string&) {}(C.Out());
  EXPECT_EQ(&C.Str(), &A.Str());
  // An empty text reads as an empty string.
  TSharedText Empty;
  EXPECT_TRUE(Empty.empty());
  EXPECT_EQ(Empty.Str(), "");
  EXPECT_EQ(Empty.c_str(), std::string());
}

TEST(SharedText, ComparesAndJoinsAsItsString)
{
  const TSharedText R10("R10");
  const TSharedText R9("R9");
  const std::string Text = "R10";
  EXPECT_TRUE(R10 == Text && Text == R10 && R10 == "R10" && "R10" == R10);
  EXPECT_TRUE(R10 != R9 && R10 != "R1");
  EXPECT_TRUE(R10 < R9 && R10 < std::string("R9") && std::string("R1") < R10 && R10 < "R9");
  EXPECT_EQ(R10 + "_" + R9, "R10_R9");
  EXPECT_EQ("(" + R10 + ')', "(R10)");
  EXPECT_EQ(Text + R9, "R10R9");
  EXPECT_EQ(R10.substr(1), "10");
  EXPECT_EQ(R10.find('1'), 1u);
  EXPECT_EQ(R10.size(), 3u);
  std::ostringstream Stream;
  Stream << R10;
  EXPECT_EQ(Stream.str(), "R10");
  const std::string& Read = R10;
  EXPECT_EQ(&Read, &R10.Str());
  // A choice between a text and a std::string gives the std::string.
  const bool Pick = true;
  const std::string Chosen = Pick ? R9 : Text;
  EXPECT_EQ(Chosen, "R9");
}

} // namespace

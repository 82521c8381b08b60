// The simple component record and its list: fields, typed access, lookup by name, sorting by name.
#include "geometry/PartObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Each text field gets its own prefix before the name, so a copy that mixes up two fields shows.
// Y, angle and side are the same for every record; X can be varied to tell records of one name
// apart.
std::shared_ptr<TPartObject> Part(const std::string& aName, double aX = 0.0)
{
  return std::make_shared<TPartObject>(aName, "FP_" + aName, "C_" + aName, aX, 2.0, 90.0, true,
                                       "K_" + aName, "A_" + aName);
}

std::vector<std::string> Names(const TPartObjectList& L)
{
  std::vector<std::string> Result;
  for (const auto& P : L)
    Result.push_back(P->Name());
  return Result;
}

TEST(PartObject, CreateStoresTheNineValuesAndTwoStayWritable)
{
  // Nine different values, so two swapped constructor arguments of the same type cannot pass.
  TPartObject P("U1", "SOIC8", "MCU", 1.5, -2.5, 270.0, false, "PDM7", "Attr");
  EXPECT_EQ(P.Name(), "U1");
  EXPECT_EQ(P.Fp(), "SOIC8");
  EXPECT_EQ(P.Comment(), "MCU");
  EXPECT_EQ(P.X1(), 1.5);
  EXPECT_EQ(P.Y1(), -2.5);
  EXPECT_EQ(P.angle(), 270.0);
  EXPECT_FALSE(P.Top());
  EXPECT_EQ(P.PdmKey(), "PDM7");
  EXPECT_EQ(P.AttributeName(), "Attr");
  P.SetPdmKey("PDM8");
  P.SetAttributeName("Other");
  EXPECT_EQ(P.PdmKey(), "PDM8");
  EXPECT_EQ(P.AttributeName(), "Other");
}

TEST(PartObject, ListLooksUpNamesExactlyAndRaisesOutsideItsRange)
{
  TPartObjectList L;
  L.Add(Part("R1", 1));
  L.Add(Part("C1"));
  L.Add(Part("R1", 2));
  EXPECT_EQ(L.GetIndexOfObject("R1"), 0) << "the first of two";
  EXPECT_EQ(L.GetIndexOfObject("C1"), 1);
  EXPECT_EQ(L.GetIndexOfObject("r1"), -1) << "names match exactly";
  EXPECT_EQ(L.GetPartRecord(2)->X1(), 2);
  // Three records make 2 the last valid index. Both 3 and -1 have to raise rather than return an
  // empty pointer.
  EXPECT_THROW(L.GetPartRecord(3), EListIndexError);
  EXPECT_THROW(L.GetPartRecord(-1), EListIndexError);
}

TEST(PartObject, SortByDesignatorCopiesInTextOrderAndRefusesDuplicates)
{
  TPartObjectList L;
  for (const char* N : {"R2", "C1", "R10", "u1"})
    L.Add(Part(N));
  TPartObjectList Sorted;
  // An old record in the target shows that a successful sort replaces its content instead of
  // appending.
  Sorted.Add(Part("old"));
  EXPECT_TRUE(L.SortBydesignator(Sorted));
  // Case-insensitive text order, so R10 comes before R2.
  EXPECT_EQ(Names(Sorted), (std::vector<std::string>{"C1", "R10", "R2", "u1"}));
  // L[1] is the C1 that Sorted[0] was made from. Comparing the pointers proves a copy, so editing
  // a sorted record leaves the source alone.
  EXPECT_NE(Sorted[0], L[1]) << "new records";
  EXPECT_EQ(Sorted[0]->Fp(), "FP_C1");
  EXPECT_EQ(Sorted[0]->AttributeName(), "A_C1");
  EXPECT_EQ(Names(L), (std::vector<std::string>{"R2", "C1", "R10", "u1"})) << "the source stays";

  // Duplicates must be found before the target is cleared: on refusal it still holds "kept".
  // Lookup by name treats R1 and r1 as different, but sorting does not.
  TPartObjectList Dup;
  Dup.Add(Part("R1"));
  Dup.Add(Part("r1"));
  TPartObjectList Out;
  Out.Add(Part("kept"));
  EXPECT_FALSE(Dup.SortBydesignator(Out)) << "names equal ignoring case are duplicates";
  EXPECT_EQ(Names(Out), (std::vector<std::string>{"kept"}));
}
} // namespace

// The substitute CAD program's own tables behind a document: the feature name index against a
// plain map kept beside it through inserts, renames, replacements and removals.
#include "platform/cad/sim/SimSwModel.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace
{

std::string Upper(std::string aText)
{
  for (char& C : aText)
    if (C >= 'a' && C <= 'z')
      C = static_cast<char>(C - 'a' + 'A');
  return aText;
}

/// Every name of the reference found in the index as the same feature, and a few that are not
/// there found as none.
void ExpectSame(const TSimSwNameIndex& aIndex, const std::map<std::string, TSimSwFeature*>& aNames)
{
  for (const auto& [Name, Feature] : aNames)
    ASSERT_EQ(aIndex.Find(Name), Feature) << Name;
  for (const char* Absent : {"", "NONE", "Tag-0x"})
    if (!aNames.count(Absent))
      ASSERT_EQ(aIndex.Find(Absent), nullptr) << Absent;
}

} // namespace

TEST(SwModelTablesTest, NameIndexAgreesWithAMapThroughEveryChange)
{
  std::vector<std::shared_ptr<TSimSwFeature>> Features;
  for (int I = 0; I < 3000; ++I)
  {
    Features.push_back(std::make_shared<TSimSwFeature>());
    Features.back()->FeatureName = (I % 2 ? "tag-" : "Tag-") + std::to_string(I);
  }
  TSimSwNameIndex Index;
  std::map<std::string, TSimSwFeature*> Names; // upper-cased
  for (const auto& F : Features)
  {
    Index.Insert(F.get());
    Names[Upper(F->FeatureName)] = F.get();
  }
  ExpectSame(Index, Names);
  // Found whatever the case of the name asked for.
  EXPECT_EQ(Index.Find("TAG-1"), Features[1].get());
  EXPECT_EQ(Index.Find("tag-2"), Features[2].get());

  std::mt19937 Random(7);
  for (int Step = 0; Step < 6000; ++Step)
  {
    TSimSwFeature* F = Features[Random() % Features.size()].get();
    const bool Indexed = Names.count(Upper(F->FeatureName)) && Names[Upper(F->FeatureName)] == F;
    switch (Random() % 3)
    {
    case 0: // removed (or removed again)
      Index.Erase(F);
      if (Indexed)
        Names.erase(Upper(F->FeatureName));
      break;
    case 1: // renamed
      Index.Erase(F);
      if (Indexed)
        Names.erase(Upper(F->FeatureName));
      F->FeatureName = "Renamed-" + std::to_string(Step);
      Index.Insert(F);
      Names[Upper(F->FeatureName)] = F;
      break;
    default: // another feature takes its name over
    {
      if (!Indexed)
        break;
      TSimSwFeature* Other = Features[Random() % Features.size()].get();
      if (Other == F)
        break;
      Index.Erase(Other);
      if (Names.count(Upper(Other->FeatureName)) && Names[Upper(Other->FeatureName)] == Other)
        Names.erase(Upper(Other->FeatureName));
      Other->FeatureName = Upper(F->FeatureName);
      Index.Insert(Other);
      Names[Upper(Other->FeatureName)] = Other;
      // The one it replaced has no entry left: removing it leaves the new holder in place.
      Index.Erase(F);
      break;
    }
    }
    if (Step % 500 == 0)
      ExpectSame(Index, Names);
  }
  ExpectSame(Index, Names);
  // Emptied and filled again.
  for (const auto& F : Features)
    Index.Erase(F.get());
  for (const auto& [Name, Feature] : Names)
    EXPECT_EQ(Index.Find(Name), nullptr) << Name;
  Index.Insert(Features[0].get());
  EXPECT_EQ(Index.Find(Features[0]->FeatureName), Features[0].get());
}

TEST(SwModelTablesTest, NameWrittenPastTheIndexLeavesNoStaleEntry)
{
  // A name changed without the index (as a test may do to a tag) is dropped with its feature
  // all the same: the entry is found by the hash it was placed by.
  TSimSwNameIndex Index;
  std::vector<std::shared_ptr<TSimSwFeature>> Features;
  for (int I = 0; I < 40; ++I)
  {
    Features.push_back(std::make_shared<TSimSwFeature>());
    Features.back()->FeatureName = "F" + std::to_string(I);
    Index.Insert(Features.back().get());
  }
  Features[5]->FeatureName = "SomethingElse";
  Index.Erase(Features[5].get());
  EXPECT_EQ(Index.Find("F5"), nullptr);
  EXPECT_EQ(Index.Find("SomethingElse"), nullptr);
  for (int I = 0; I < 40; ++I)
    if (I != 5)
      EXPECT_EQ(Index.Find("f" + std::to_string(I)), Features[I].get());
  // Indexed again under its new name: one entry, under that name.
  Index.Insert(Features[5].get());
  Features[6]->FeatureName = "Other";
  Index.Insert(Features[6].get());
  EXPECT_EQ(Index.Find("somethingelse"), Features[5].get());
  EXPECT_EQ(Index.Find("F6"), nullptr);
  Index.Erase(Features[5].get());
  EXPECT_EQ(Index.Find("SomethingElse"), nullptr);
  EXPECT_EQ(Index.Find("OTHER"), Features[6].get());
}

TEST(SwModelTablesTest, InstanceTableKeepsEachBaseApartWhateverItsCase)
{
  // Enough bases to grow the table several times; each base takes as many numbers as its
  // position modulo 5, and every one is asked for again in another case.
  TSimSwModel::TInstanceTable Table;
  const auto Base = [](int aI) { return (aI % 2 ? "r" : "R") + std::to_string(aI); };
  EXPECT_FALSE(Table.Find("R1"));
  for (int I = 0; I < 2000; ++I)
    for (int N = 1; N <= I % 5; ++N)
      Table.Of(Base(I)).Take(N);
  Table.Of(""); // an empty base is a base too
  const size_t Bases = Table.Count();
  for (int I = 0; I < 2000; ++I)
  {
    const auto Numbers = Table.Find(Upper(Base(I)));
    if (I % 5 == 0)
    {
      EXPECT_FALSE(Numbers) << I;
      continue;
    }
    ASSERT_TRUE(Numbers) << I;
    EXPECT_EQ(Numbers->Dense(), I % 5) << I;
    // Asked for again: the same base, no new one.
    EXPECT_EQ(Table.Of(Base(I)).Dense(), I % 5) << I;
  }
  EXPECT_EQ(Table.Count(), Bases);
  ASSERT_TRUE(Table.Find(""));
  EXPECT_EQ(Table.Find("")->Dense(), 0);
  EXPECT_FALSE(Table.Find("R2000"));
}

TEST(SwModelTablesTest, InstanceTableKeepsEachBasesGapsThroughGrowth)
{
  // Bases with gaps among their numbers, made before and after many other bases grow the
  // table, and a base name long enough to need more than one byte for its length: each keeps
  // its own numbers, taken and released.
  TSimSwModel::TInstanceTable Table;
  const std::string Long(300, 'q');
  const std::vector<std::string> Gapped = {"Gap1", "gap2", Long};
  for (const std::string& B : Gapped)
    for (const int N : {1, 2, 5, 7, 8})
      Table.Of(B).Take(N);
  for (int I = 0; I < 3000; ++I)
    Table.Of("Filler" + std::to_string(I)).Take(1 + I % 3);
  Table.Of("late").Take(4);
  for (const std::string& B : Gapped)
  {
    const auto Numbers = Table.Find(Upper(B));
    ASSERT_TRUE(Numbers) << B;
    std::string Taken;
    for (int N = 1; N <= 9; ++N)
      Taken += Numbers->Taken(N) ? '1' : '0';
    EXPECT_EQ(Taken, "110010110") << B;
  }
  // Filling the first gap joins the runs above it; releasing splits them again.
  auto First = Table.Of("GAP1");
  First.Take(3);
  First.Take(4);
  EXPECT_EQ(First.Dense(), 5);
  First.Take(6);
  EXPECT_EQ(First.Dense(), 8);
  Table.Of("gap1").Release(3);
  EXPECT_EQ(Table.Find("Gap1")->Dense(), 2);
  EXPECT_TRUE(Table.Find("Gap1")->Taken(4));
  EXPECT_FALSE(Table.Find("Gap1")->Taken(3));
  // The other gapped bases are untouched.
  EXPECT_FALSE(Table.Find("GAP2")->Taken(3));
  EXPECT_TRUE(Table.Find(Long)->Taken(8));
  EXPECT_FALSE(Table.Find(Long)->Taken(9));
  const auto Late = Table.Find("LATE");
  ASSERT_TRUE(Late);
  EXPECT_EQ(Late->Dense(), 0);
  EXPECT_TRUE(Late->Taken(4));
  // A filler took one number, 1 to 3.
  EXPECT_EQ(Table.Find("filler3")->Dense(), 1);
  EXPECT_EQ(Table.Find("Filler5")->Dense(), 0);
  EXPECT_TRUE(Table.Find("FILLER5")->Taken(3));
  EXPECT_FALSE(Table.Find("filler5")->Taken(2));
}

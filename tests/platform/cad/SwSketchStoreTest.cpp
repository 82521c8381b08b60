// A sketch's entities as plain records in chunks, and the segment objects made only when one is
// handed out: where entities stay, what removing them does, and what a handle keeps.
#include "platform/cad/sim/SimSwModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

/// Line aI of a test sketch: each line's numbers tell its index.
TSimSwEntity NumberedLine(size_t aI)
{
  TSimSwEntity E;
  E.SetKind(sekLine);
  E.X1 = static_cast<double>(aI);
  E.Y1 = 0.5;
  E.X2 = static_cast<double>(aI) + 0.25;
  E.Y2 = -static_cast<double>(aI);
  return E;
}

std::shared_ptr<TSimSwSketch> SketchOfLines(size_t aCount)
{
  auto Sketch = std::make_shared<TSimSwSketch>();
  for (size_t I = 0; I < aCount; ++I)
    Sketch->Append(NumberedLine(I));
  return Sketch;
}

} // namespace

TEST(SwSketchStoreTest, EntitiesStayWhereTheyAreAcrossEveryChunkWhileTheSketchGrows)
{
  auto Sketch = SketchOfLines(3000);
  // The first and last entity of each chunk of 16, 16, 32, then 64 each.
  const std::vector<size_t> Edges = {0,   15,  16,   31,   32,   63,   64,  127,
                                     128, 191, 1023, 1024, 2047, 2048, 2999};
  std::vector<const TSimSwEntity*> Where;
  for (const size_t I : Edges)
    Where.push_back(&Sketch->Entities[I]);
  for (size_t I = 3000; I < 5000; ++I)
    Sketch->Append(NumberedLine(I));
  ASSERT_EQ(Sketch->Entities.size(), 5000u);
  for (size_t K = 0; K < Edges.size(); ++K)
  {
    EXPECT_EQ(&Sketch->Entities[Edges[K]], Where[K]) << Edges[K];
    EXPECT_EQ(Where[K]->X1, static_cast<double>(Edges[K])) << Edges[K];
    EXPECT_EQ(Where[K]->Y2, -static_cast<double>(Edges[K])) << Edges[K];
  }
  size_t I = 0;
  for (const TSimSwEntity& E : Sketch->Entities)
    ASSERT_EQ(E.X1, static_cast<double>(I++));
  EXPECT_EQ(I, 5000u);
}

TEST(SwSketchStoreTest, ASegmentIsTheSameObjectWhileHeldAndFollowsItsEntityWhenOthersAreRemoved)
{
  auto Sketch = SketchOfLines(2500);
  const auto Kept = Sketch->Segment(2000);
  const auto Doomed = Sketch->Segment(1500);
  EXPECT_EQ(Sketch->Segment(2000), Kept);
  EXPECT_TRUE(std::dynamic_pointer_cast<TSimSwLine>(Kept));
  EXPECT_EQ(Sketch->HoldsOfSegments(), 2u) << "two handles, each held once";
  const std::shared_ptr<const void> Before = Sketch->Entities.Hold();
  const TSimSwEntity* Old = &Sketch->Entities[2000];

  // Every third entity goes: 2000 is kept and moves down to 1333, 1500 goes.
  Sketch->Remove([](size_t I) { return I % 3 == 0; });
  ASSERT_EQ(Sketch->Entities.size(), 1666u);
  for (size_t I = 0; I < Sketch->Entities.size(); ++I)
    ASSERT_EQ(Sketch->Entities[I].X1, static_cast<double>(I / 2 * 3 + I % 2 + 1)) << I;
  EXPECT_TRUE(Sketch->Holds(*Kept));
  EXPECT_EQ(Kept->Position, 1333u);
  EXPECT_EQ(Kept->E().X1, 2000.0);
  EXPECT_EQ(Sketch->Segment(1333), Kept);
  // The removed entity's handle keeps it as it was, and is no longer the sketch's.
  EXPECT_FALSE(Sketch->Holds(*Doomed));
  EXPECT_EQ(Doomed->E().X1, 1500.0);
  EXPECT_EQ(Doomed->E().Y2, -1500.0);
  // Whoever held the chunks before keeps the entities where they were.
  EXPECT_EQ(Old->X1, 2000.0);

  // A handle let go is made again; one held is handed out again.
  const TSimSwSegment* Was = Sketch->Segment(7).get();
  EXPECT_EQ(Sketch->HoldsOfSegments(), 1u) << "only the handle on the kept entity";
  EXPECT_NE(Was, nullptr);
  EXPECT_EQ(Sketch->Segment(7)->E().X1, 11.0);
}

TEST(SwSketchStoreTest, ASegmentOutlivingItsSketchKeepsItsEntityAndIsRefused)
{
  auto Sketch = SketchOfLines(40);
  TSimSwEntity Arc;
  Arc.SetKind(sekArc);
  Arc.X1 = 1;
  Arc.Y1 = 0;
  Arc.X2 = 0;
  Arc.Y2 = 1;
  Arc.SetRadius(1);
  Arc.SetDirection(-1);
  const auto Held = std::dynamic_pointer_cast<ISketchArc>(Sketch->Add(Arc));
  const auto Line = std::dynamic_pointer_cast<ISketchLine>(Sketch->Segment(33));
  ASSERT_TRUE(Held && Line);
  Sketch.reset();
  EXPECT_EQ(Held->GetRotationDir(), -1);
  EXPECT_EQ(Held->GetRadius(), 1.0);
  EXPECT_EQ(Line->GetEndPoint2()->X(), 33.25);
  EXPECT_FALSE(Line->GetSketch());
  EXPECT_FALSE(Line->Select4(false, 0));
}

TEST(SwSketchStoreTest, ALineIsItsEndsAndTheRestTravelsWithItsEntity)
{
  auto Sketch = SketchOfLines(3);
  TSimSwEntity Arc;
  Arc.SetKind(sekArc);
  Arc.SetCentre(0.25, -0.5);
  Arc.SetRadius(0.75);
  Arc.SetDirection(-1);
  Sketch->Append(Arc);
  TSimSwEntity Text;
  Text.SetKind(sekText);
  Text.EditExtra().Text = "U1";
  Sketch->Append(Text);
  // A line's flags and direction set, each on its own.
  TSimSwEntity Construction = NumberedLine(5);
  Construction.SetConstruction(true);
  Sketch->Append(Construction);
  TSimSwEntity Turned = NumberedLine(6);
  Turned.SetDirection(-1);
  Sketch->Append(Turned);
  const TSimSwEntity& Line = Sketch->Entities[0];
  EXPECT_EQ(Line.Kind(), sekLine);
  EXPECT_EQ(Line.Direction(), 1);
  EXPECT_FALSE(Line.Construction());
  EXPECT_EQ(Line.XC(), 0.0);
  EXPECT_EQ(Line.Extra().Text, "");
  for (const size_t I : {5u, 6u})
  {
    const TSimSwEntity& E = Sketch->Entities[I];
    EXPECT_EQ(E.Kind(), sekLine) << I;
    EXPECT_EQ(E.Construction(), I == 5) << I;
    EXPECT_EQ(E.Direction(), I == 5 ? 1 : -1) << I;
  }
  // Setting a flag back leaves the line as it would be without it.
  Construction.SetConstruction(false);
  EXPECT_FALSE(Construction.Construction());
  EXPECT_EQ(Construction.Kind(), sekLine);

  // Removing the first line while the old chunks are held copies the rest into new chunks.
  const std::shared_ptr<const void> Before = Sketch->Entities.Hold();
  const TSimSwEntity* OldArc = &Sketch->Entities[3];
  Sketch->Remove([](size_t I) { return I == 0; });
  ASSERT_EQ(Sketch->Entities.size(), 6u);
  for (const TSimSwEntity* E : {static_cast<const TSimSwEntity*>(&Sketch->Entities[2]), OldArc})
  {
    EXPECT_EQ(E->Kind(), sekArc);
    EXPECT_EQ(E->Direction(), -1);
    EXPECT_EQ(E->XC(), 0.25);
    EXPECT_EQ(E->YC(), -0.5);
    EXPECT_EQ(E->R(), 0.75);
  }
  EXPECT_EQ(Sketch->Entities[3].Extra().Text, "U1");
  EXPECT_TRUE(Sketch->Entities[4].Construction());
  EXPECT_EQ(Sketch->Entities[5].Direction(), -1);
  // A copy owns its own block: changing it leaves the sketch's entity as it was.
  TSimSwEntity Copy = Sketch->Entities[3];
  Copy.EditExtra().Text = "U2";
  EXPECT_EQ(Sketch->Entities[3].Extra().Text, "U1");
}

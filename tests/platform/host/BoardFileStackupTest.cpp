// Board files with a stack-up: the section and the dielectric and solder-mask layer values load,
// save and load again to the same stack; bad sections are refused naming their JSON path.
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimDocuments.h"
#include "tests/support/BoardText.h"
#include "tests/support/HostSimFixture.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

// One line of text for a copper layer: name, id, copper thickness after a "c", then the dielectric
// below it. Without a dielectric the line ends early, so one that is lost or added between two
// loads changes the text.
std::string DescribeLayer(const std::shared_ptr<TSimLayerObject>& aLayer)
{
  std::ostringstream out;
  out << aLayer->Name << " " << aLayer->Id << " c" << aLayer->CopperThickness;
  if (auto d = aLayer->DielectricBelow)
    out << " / " << d->Name << " " << d->Type << " " << d->Height << " " << d->Constant << " "
        << d->Material;
  return out.str();
}

/// The whole stack as text: copper order, masks and the master stack with its sub-stacks.
std::string DescribeStack(TSimBoard& aBoard)
{
  std::ostringstream out;
  auto& stack = *aBoard.LayerStack;
  out << stack.Name << "|" << stack.Id << "|" << stack.IsFlex << "|" << stack.Explicit << "\n";
  for (const auto& layer : stack.Copper())
    out << DescribeLayer(layer) << "\n";
  // Top mask first, then bottom, in a fixed order, so masks that changed places do not compare
  // equal.
  for (const bool top : {true, false})
  {
    auto mask = stack.Mask(top);
    out << mask->ShowDielectric << " " << mask->Height << " " << mask->Constant << " "
        << mask->Material << "\n";
  }
  // The master stack is optional and adds no lines when absent, so a board that loses it on saving
  // gives a shorter text.
  if (auto master = aBoard.MasterStack)
  {
    out << master->Id << " " << master->CountValue << " " << master->Style << "\n";
    for (const auto& sub : master->Substacks_)
    {
      out << sub->Name << "|" << sub->Id << "|" << sub->IsFlex << "\n";
      for (const auto& layer : sub->Layers)
        out << "  " << DescribeLayer(layer) << "\n";
    }
  }
  return out.str();
}

TEST(BoardFileStackupTest, StackLoadsSavesAndLoadsAgainToTheSameStack)
{
  for (const std::string& text :
       {RigidFlexBoard(), SevenLayerBoard("prepreg", "core", "surfaceMaterial", "metric")})
  {
    auto first = ReadBoardJson(text, "first.json", nullptr);
    ASSERT_TRUE(first.Board) << first.Error;
    const std::string saved = WriteBoardJson(*first.Board);
    auto second = ReadBoardJson(saved, "second.json", nullptr);
    ASSERT_TRUE(second.Board) << second.Error;
    EXPECT_EQ(DescribeStack(*second.Board), DescribeStack(*first.Board));
    // DescribeStack gives a readable difference; comparing the saved texts as well covers written
    // values that it leaves out, such as the stack's Style.
    EXPECT_EQ(WriteBoardJson(*second.Board), saved);
  }
  auto seven = ReadBoardJson(SevenLayerBoard("core", "prepreg", "core"), "seven.json", nullptr);
  ASSERT_TRUE(seven.Board);
  // Copper() lists the copper layers from top to bottom without the dielectrics between them. The
  // last one has nothing below it, so its DielectricBelow is null after loading.
  const auto copper = seven.Board->LayerStack->Copper();
  ASSERT_EQ(copper.size(), 4u);
  EXPECT_EQ(copper[1]->Name, "Mid-Layer 1");
  EXPECT_TRUE(copper[1]->InStack);
  // 0.7 mil, at 10000 units to the mil.
  EXPECT_EQ(copper[1]->CopperThickness, 7000);
  EXPECT_EQ(copper[0]->DielectricBelow->Name, "Core A");
  EXPECT_EQ(copper[3]->DielectricBelow, nullptr);
}

TEST(BoardFileStackupTest, BoardWithoutSectionKeepsTheDefaultAndWritesNone)
{
  auto board = ReadBoardJson(TwoLayerBoard(), "two.json", nullptr);
  ASSERT_TRUE(board.Board);
  EXPECT_FALSE(board.Board->LayerStack->Explicit);
  // Walking the default stack gives its cores without adding layers to the board.
  auto stack = board.Board->GetLayerStackV7();
  auto top = stack->FirstLayer();
  ASSERT_TRUE(top);
  // The default core is 59.2 mil thick.
  EXPECT_EQ(top->Dielectric()->GetState_DielectricHeight(), 592000);
  EXPECT_EQ(stack->NextLayer(top)->V7_LayerID(), BottomLayerV7());
  // The walk does not end at the bottom copper layer: the top overlay comes next, so code that
  // wants copper alone has to stop by itself.
  EXPECT_EQ(stack->NextLayer(stack->NextLayer(top))->V6_LayerID(), eV6_TopOverlay);
  // Saved after the walk, so that a dielectric layer left in the board by walking the stack would
  // show up in the text.
  const std::string saved = WriteBoardJson(*board.Board);
  EXPECT_EQ(saved.find("stackup"), std::string::npos);
  EXPECT_EQ(saved.find("Dielectric"), std::string::npos);
}

TEST(BoardFileStackupTest, BadSectionsAreRefusedNamingTheirPath)
{
  // Each section is pasted into an otherwise plain board. In the third row "top" repeats "Top", so
  // layer names match whatever their case, and the path points at the second entry, layers[1].
  const std::pair<const char*, const char*> rows[] = {
      {R"("stackup": {"layers": [{"layer": "Mech1"}]})", "$.stackup.layers[0].layer: not a signal"},
      {R"("stackup": {"layers": [{"layer": "Top", "dielectric": "Mid1"}]})",
       "$.stackup.layers[0].dielectric: not a dielectric layer"},
      {R"("stackup": {"layers": [{"layer": "Top"}, {"layer": "top"}]})",
       "$.stackup.layers[1].layer: layer listed twice"},
      {R"("stackup": {"order": []})", "$.stackup.order: unknown key"},
      {R"("stackup": {"master": {"style": "odd"}})", "$.stackup.master.style: expected one of"},
      {R"("layers": [{"layer": "Dielectric1", "height": -1}])",
       "$.layers[0].height: expected a length of 0 or more"},
      {R"("layers": [{"layer": "Top", "type": "core"}])", "$.layers[0].type: unknown key"},
      {R"("stackup": {"style": "pairs"})", "$.stackup.style: expected one of"},
  };
  for (const auto& [section, error] : rows)
  {
    SCOPED_TRACE(section);
    auto read =
        ReadBoardJson(std::string(R"({"format": "vedidi-board", "units": "mil", )") + section + "}",
                      "bad.json", nullptr);
    EXPECT_FALSE(read.Board);
    EXPECT_NE(read.Error.find(std::string("bad.json: ") + error), std::string::npos) << read.Error;
  }
}

class StackEditingTest : public THostSimTest
{
};

TEST_F(StackEditingTest, EditsChangeTheStackMarkTheDocumentAndSaveWhole)
{
  auto board = OpenBoardText(Sim, SevenLayerBoard("prepreg", "core", "prepreg"));
  ASSERT_TRUE(board);
  auto document = board->Document.lock();
  auto stack = board->FetchLayerStackV7();
  // Opening the board and fetching its stack must leave the document unmodified, or the check
  // after RemoveFromStack would prove nothing.
  EXPECT_FALSE(document->Modified);
  auto& layers = *board->LayerStack;
  auto mid1 = layers.Find(MidLayerV7(1)), mid2 = layers.Find(MidLayerV7(2));

  // The last layer gets a dielectric of its own to edit, of type none.
  auto last = stack->LastLayer();
  ASSERT_EQ(last->V7_LayerID(), BottomLayerV7());
  ASSERT_TRUE(last->Dielectric());
  EXPECT_EQ(last->Dielectric()->GetState_DielectricType(), eNoDielectric);

  stack->RemoveFromStack(mid1);
  EXPECT_TRUE(document->Modified);
  EXPECT_FALSE(mid1->IsInLayerStack());
  auto free = stack->FirstAvailableSignalLayer();
  // The layer just removed is the first free one, and it comes back as the same object, so the
  // edits made through free below change mid1.
  ASSERT_EQ(free, mid1);
  free->SetState_LayerName("Inner");
  free->SetState_CopperThickness(5000);
  auto dielectric = free->Dielectric();
  dielectric->SetState_DielectricType(eCore);
  dielectric->SetState_DielectricHeight(80000);
  dielectric->SetState_DielectricConstant(4.5);
  // The layer already in the stack comes first, the one to insert second: Inner goes under
  // Mid-Layer 2 and so ends up above the bottom layer.
  stack->InsertInStackBelow(mid2, free);
  stack->SetState_LayerStackStyle(eLayerStacks_InsidePairs);
  stack->SetState_ShowTopDielectric(false);

  std::vector<std::string> names;
  for (const auto& layer : layers.Copper())
    names.push_back(layer->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Top Layer", "Mid-Layer 2", "Inner", "Bottom Layer"}));
  EXPECT_FALSE(stack->GetState_ShowTopDielectric());
  // Every signal layer taken: none is free.
  for (uint32_t n = 3; n <= 30; ++n)
    layers.Ensure(MidLayerV7(n))->InStack = true;
  // Top, bottom and mid layers 1 and 2 are in the stack already, and the loop marks 3 to 30.
  // Setting InStack is enough for a layer to count as taken.
  EXPECT_FALSE(stack->FirstAvailableSignalLayer());

  const std::string saved = WriteBoardJson(*board);
  auto again = ReadBoardJson(saved, "again.json", nullptr);
  ASSERT_TRUE(again.Board) << again.Error;
  EXPECT_EQ(DescribeStack(*again.Board), DescribeStack(*board));
  // Checked by itself because DescribeStack prints the master stack's style but not this one.
  EXPECT_EQ(again.Board->LayerStack->Style, eLayerStacks_InsidePairs);
}

TEST_F(StackEditingTest, TheDefaultStackBecomesAStackupOfItsOwn)
{
  auto board = OpenBoardText(Sim, TwoLayerBoard());
  ASSERT_TRUE(board);
  // FetchLayerStackV7 makes the default stack explicit, while a board whose stack was only read
  // through GetLayerStackV7 is saved without a section.
  auto stack = board->FetchLayerStackV7();
  EXPECT_TRUE(board->LayerStack->Explicit);
  const auto copper = board->LayerStack->Copper();
  ASSERT_EQ(copper.size(), 2u);
  EXPECT_EQ(copper[0]->DielectricBelow->Name, "Dielectric 1");
  EXPECT_EQ(copper[0]->DielectricBelow->Height, 592000);
  // The bottom layer now has a dielectric object of type none, where a stack loaded from a file
  // can have null.
  EXPECT_EQ(copper[1]->DielectricBelow->Type, eNoDielectric);
  // Top and bottom are in use, so the first free signal layer is the first mid layer.
  EXPECT_EQ(stack->FirstAvailableSignalLayer()->V7_LayerID(), MidLayerV7(1));
  auto again = ReadBoardJson(WriteBoardJson(*board), "again.json", nullptr);
  ASSERT_TRUE(again.Board) << again.Error;
  EXPECT_EQ(DescribeStack(*again.Board), DescribeStack(*board));
}

} // namespace

// Board files with a stack-up: the section and the dielectric and solder-mask layer values load,
// save and load again to the same stack; bad sections are refused naming their JSON path.
#include "platform/host/sim/SimBoardFile.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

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
  for (const bool top : {true, false})
  {
    auto mask = stack.Mask(top);
    out << mask->ShowDielectric << " " << mask->Height << " " << mask->Constant << " "
        << mask->Material << "\n";
  }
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
    EXPECT_EQ(WriteBoardJson(*second.Board), saved);
  }
  auto seven = ReadBoardJson(SevenLayerBoard("core", "prepreg", "core"), "seven.json", nullptr);
  ASSERT_TRUE(seven.Board);
  const auto copper = seven.Board->LayerStack->Copper();
  ASSERT_EQ(copper.size(), 4u);
  EXPECT_EQ(copper[1]->Name, "Mid-Layer 1");
  EXPECT_TRUE(copper[1]->InStack);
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
  EXPECT_EQ(top->Dielectric()->GetState_DielectricHeight(), 592000);
  EXPECT_EQ(stack->NextLayer(top)->V7_LayerID(), BottomLayerV7());
  EXPECT_EQ(stack->NextLayer(stack->NextLayer(top))->V6_LayerID(), eV6_TopOverlay);
  const std::string saved = WriteBoardJson(*board.Board);
  EXPECT_EQ(saved.find("stackup"), std::string::npos);
  EXPECT_EQ(saved.find("Dielectric"), std::string::npos);
}

TEST(BoardFileStackupTest, BadSectionsAreRefusedNamingTheirPath)
{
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

} // namespace

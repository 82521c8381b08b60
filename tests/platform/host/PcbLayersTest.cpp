// Layer identifiers, their conversions, layer and object sets, and a board's layer stack.
#include "platform/host/Pcb.h"
#include "platform/host/sim/SimBoardFile.h"

#include <gtest/gtest.h>

namespace
{

// One identifier with the classic number it must convert to. A nonzero Classic beside a false IsV6
// marks an identifier beyond its classic range, whose number is shared with the last layer of that
// range.
struct TLayerCase
{
  const char* Name;
  TV7_Layer Layer;
  // 0 where the identifier has no classic counterpart, as for dielectrics and the master plots.
  TV6_Layer Classic;
  bool IsV6;
};

// Within a partition the conversion is an offset with a cap. Plane n becomes 38 + n, so plane 16
// gives 54 and plane 20 stops at 54 too; mechanical n becomes 56 + n and stops at 72. Different
// identifiers can thus share a number, and IsV6Layer tells whether the number stands for exactly
// that layer.
TEST(PcbLayersTest, IdentifiersConvertToClassicNumbersByPartition)
{
  const std::vector<TLayerCase> cases = {
      {"NoLayer", 0, 0, false},
      {"Top", TopLayerV7(), 1, true},
      {"Mid1", MidLayerV7(1), 2, true},
      {"Mid30", MidLayerV7(30), 31, true},
      {"SignalLayer31", SignalLayerV7(31), 31, true},
      {"SignalLayer40CapsAt31", SignalLayerV7(40), 31, false},
      {"Bottom", BottomLayerV7(), 32, true},
      {"TopOverlay", 33, 33, true},
      {"BottomSolder", 38, 38, true},
      {"Plane1", InternalPlaneV7(1), 39, true},
      {"Plane16", InternalPlaneV7(16), 54, true},
      {"Plane20CapsAt54", InternalPlaneV7(20), 54, false},
      {"DrillGuide", 55, 55, true},
      {"KeepOut", 56, 56, true},
      {"Mech1", MechanicalLayerV7(1), 57, true},
      {"Mech16", MechanicalLayerV7(16), 72, true},
      {"Mech18CapsAt72", MechanicalLayerV7(18), 72, false},
      {"MultiLayer", MultiLayerV7(), 74, true},
      {"ViaHoles", 82, 82, true},
      {"Dielectric", DielectricLayerV7(1), 0, false},
      {"TopPadMasterPlot", cTopPadMasterPlotNumber, 0, false},
      {"DRCDetail", cDRCDetailNumber, 0, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(V7LayerToV6Layer(c.Layer), c.Classic);
    EXPECT_EQ(IsV6Layer(c.Layer), c.IsV6);
  }
  EXPECT_EQ(GetLayerPartition(DielectricLayerV7(3)), eMidDielectricLayers);
  // Mid layers share the numbering of the signal layers, in which mid 1 is number 2. Planes count
  // from 1 on their own.
  EXPECT_EQ(GetLayerPartitionIndex(MidLayerV7(1)), 2u);
  EXPECT_EQ(GetLayerPartitionIndex(InternalPlaneV7(5)), 5u);
}

// Each classic number from 1 to 82 must survive the trip to an identifier and back unchanged. The
// numbers just outside, 0 and 83, both give 0, the identifier of no layer.
TEST(PcbLayersTest, ClassicNumbersRoundTripThroughIdentifiers)
{
  for (int classic = 1; classic <= 82; ++classic)
  {
    SCOPED_TRACE(classic);
    const TV7_Layer id = V6LayerToV7Layer(classic);
    EXPECT_TRUE(IsV6Layer(id));
    EXPECT_EQ(V7LayerToV6Layer(id), classic);
  }
  EXPECT_EQ(V6LayerToV7Layer(0), 0u);
  EXPECT_EQ(V6LayerToV7Layer(83), 0u);
  EXPECT_EQ(V6LayerToV7Layer(32), BottomLayerV7());
  EXPECT_EQ(V6LayerToV7Layer(2), MidLayerV7(1));
  // From the overlay on, some identifiers equal their classic number, whereas 32 and 2 turn into
  // the identifiers of the bottom and first mid layer.
  EXPECT_EQ(V6LayerToV7Layer(33), 33u);
}

TEST(PcbLayersTest, AllLayersSetHoldsOneTo75Only)
{
  const TV6_LayerSet all = TV6_LayerSet::AllLayers();
  EXPECT_FALSE(all.Contains(0));
  for (int layer = 1; layer <= 75; ++layer)
    EXPECT_TRUE(all.Contains(layer)) << layer;
  for (int layer = 76; layer <= 82; ++layer)
    EXPECT_FALSE(all.Contains(layer)) << layer;
  // Object sets built from a number read it as a bit mask: 18 is 2 + 16, one bit for each of two
  // kinds, and 2130 adds 64 and 2048 for fills and regions.
  EXPECT_EQ(TObjectSet(18), (TObjectSet{eArcObject, eTrackObject}));
  EXPECT_EQ(TObjectSet(2130), (TObjectSet{eArcObject, eTrackObject, eFillObject, eRegionObject}));
}

TEST(PcbLayersTest, LayerObjectOneGivesExactlyThatLayerOrEmpty)
{
  TSimBoard board("b.PcbDoc");
  auto stack = board.GetLayerStack();
  for (TV7_Layer id :
       {TopLayerV7(), MidLayerV7(7), InternalPlaneV7(16), MechanicalLayerV7(3), TV7_Layer(74)})
  {
    auto layer = stack->LayerObject_1(id);
    ASSERT_TRUE(layer) << id;
    EXPECT_EQ(layer->V7_LayerID(), id);
    // The layer found must also report the classic number that the free conversion function gives
    // for its identifier.
    EXPECT_EQ(layer->V6_LayerID(), V7LayerToV6Layer(id));
  }
  // Layers a new board does not have: beyond the classic ranges, and dielectrics.
  EXPECT_FALSE(stack->LayerObject_1(MidLayerV7(40)));
  // By classic number this would be 72, the number of mechanical 16. The lookup by identifier has
  // to return nothing instead of that neighbour.
  EXPECT_FALSE(stack->LayerObject_1(MechanicalLayerV7(18)));
  EXPECT_FALSE(stack->LayerObject_1(DielectricLayerV7(1)));
  EXPECT_FALSE(stack->LayerObject_1(0));
  EXPECT_FALSE(stack->LayerObject(0));
  // LayerObject takes classic numbers, unlike LayerObject_1, which takes identifiers.
  EXPECT_EQ(stack->LayerObject(57)->GetState_LayerName(), "Mechanical 1");
  EXPECT_EQ(stack->LayerObject(1)->GetState_LayerName(), "Top Layer");
  // Only mechanical layers are viewed as mechanical layers.
  EXPECT_TRUE(std::dynamic_pointer_cast<IPCB_MechanicalLayer>(stack->LayerObject(60)));
  EXPECT_FALSE(std::dynamic_pointer_cast<IPCB_MechanicalLayer>(stack->LayerObject(1)));
}

TEST(PcbLayersTest, StackMembershipAndMechanicalLayersFollowTheFile)
{
  const std::string text = R"({"format": "vedidi-board", "units": "mil", "layers": [
      {"layer": "Mid1", "name": "Signal 2", "inStack": true},
      {"layer": "Plane1", "name": "GND", "inStack": true},
      {"layer": "Mech1", "enabled": false},
      {"layer": "Mech13", "name": "3DOutline", "enabled": true},
      {"layer": "Mech20", "name": "Notes", "enabled": true},
      {"layer": "Dielectric1", "name": "Core"}]})";
  TBoardFileRead read = ReadBoardJson(text, "layers.json", nullptr);
  ASSERT_TRUE(read.Board) << read.Error;
  auto stack = read.Board->GetLayerStack();
  // The top layer belongs to the stack although the file does not list it. Mid 1 (2) and plane 1
  // (39) are in it because of their inStack flags, while their unlisted neighbours 3 and 40 are
  // not.
  EXPECT_TRUE(stack->LayerObject(1)->IsInLayerStack());
  EXPECT_TRUE(stack->LayerObject(2)->IsInLayerStack());
  EXPECT_FALSE(stack->LayerObject(3)->IsInLayerStack());
  EXPECT_TRUE(stack->LayerObject(39)->IsInLayerStack());
  EXPECT_FALSE(stack->LayerObject(40)->IsInLayerStack());
  // The cast gives null for a layer that is not mechanical, so the helper is meant for classic
  // numbers 57 to 72.
  auto mech = [&](int classic)
  { return std::dynamic_pointer_cast<IPCB_MechanicalLayer>(stack->LayerObject(classic)); };
  EXPECT_FALSE(mech(57)->GetState_MechLayerEnabled());
  EXPECT_TRUE(mech(69)->GetState_MechLayerEnabled());
  EXPECT_EQ(mech(69)->GetState_LayerName(), "3DOutline");
  // Number 70 is mechanical 14, which the file does not mention; it exists but is not enabled.
  EXPECT_FALSE(mech(70)->GetState_MechLayerEnabled());
  // Mechanical 20 lies beyond the classic range and is on this board because the file lists it. It
  // is reached through its identifier, since its classic number is capped at 72. The dielectric
  // below comes from the file in the same way.
  auto mech20 = stack->LayerObject_1(MechanicalLayerV7(20));
  ASSERT_TRUE(mech20);
  EXPECT_EQ(mech20->V6_LayerID(), 72);
  EXPECT_EQ(stack->LayerObject_1(DielectricLayerV7(1))->GetState_LayerName(), "Core");
}

TEST(PcbLayersTest, FixedLayerNamesReadBackToTheirIdentifiers)
{
  // These identifiers cannot come out of the loop over classic numbers below, so they are listed
  // by hand.
  std::vector<TV7_Layer> ids = {0,
                                MidLayerV7(40),
                                InternalPlaneV7(20),
                                MechanicalLayerV7(32),
                                DielectricLayerV7(2),
                                cTopPadMasterPlotNumber,
                                cBottomPadMasterPlotNumber,
                                cDRCDetailNumber};
  for (int classic = 1; classic <= 82; ++classic)
    ids.push_back(V6LayerToV7Layer(classic));
  for (TV7_Layer id : ids)
  {
    const std::string name = BoardFileLayerName(id);
    SCOPED_TRACE(name);
    // A start value that none of the identifiers is expected to have. With 0 here, a call that
    // reported success without writing a result would pass for the first identifier.
    TV7_Layer back = 12345;
    ASSERT_TRUE(BoardFileLayerFromName(name, back));
    EXPECT_EQ(back, id);
  }
  TV7_Layer unused = 0;
  // Refused are the number 0, a missing number, a display name in place of the file's name, a
  // leading zero, a negative number and empty text.
  for (const char* bad : {"Mid0", "Mid", "Top Layer", "Mech01", "Plane-1", ""})
    EXPECT_FALSE(BoardFileLayerFromName(bad, unused)) << bad;
}

} // namespace

// PCB layer identifiers and their conversions between the two layer models.
#include "platform/host/PcbLayers.h"

namespace
{

// Packs layer identifiers from a family and a number, sorts them into partitions, and converts
// them to and from the classic numbers. GetLayerPartition is the one place where an identifier is
// decoded; GetLayerPartitionIndex, IsV6Layer and V7LayerToV6Layer all switch on its answer, so a
// change there reaches all three. Classic numbers 0 to 82 survive a trip through V6LayerToV7Layer
// and back, but identifiers beyond the classic ranges do not. The functions keep no state. The
// number is cut to 16 bits, so 0x10000 becomes 0, which the partition test treats as no layer.
constexpr TV7_Layer MakeLayer(uint32_t aFamily, uint32_t aNumber)
{
  return (aFamily << 24) | (aNumber & 0xFFFF);
}

// Mid layers, planes and mechanical layers with a classic number of their own.
constexpr uint32_t cLastClassicSignal = 31;
constexpr uint32_t cLastClassicPlane = 16;
constexpr uint32_t cLastClassicMechanical = 16;

} // namespace

TV7_Layer SignalLayerV7(uint32_t aNumber)
{
  return MakeLayer(cLayerFamilySignal, aNumber);
}
TV7_Layer MidLayerV7(uint32_t aNumber)
{
  // Signal number 1 is the top layer, so mid layer 1 becomes signal layer 2 and mid layer 30
  // becomes 31.
  return SignalLayerV7(aNumber + 1);
}
TV7_Layer InternalPlaneV7(uint32_t aNumber)
{
  return MakeLayer(cLayerFamilyPlane, aNumber);
}
TV7_Layer MechanicalLayerV7(uint32_t aNumber)
{
  return MakeLayer(cLayerFamilyMechanical, aNumber);
}
TV7_Layer DielectricLayerV7(uint32_t aNumber)
{
  return MakeLayer(cLayerFamilyDielectric, aNumber);
}
TV7_Layer TopLayerV7()
{
  return SignalLayerV7(1);
}
TV7_Layer BottomLayerV7()
{
  return SignalLayerV7(cBottomSignalNumber);
}
TV7_Layer MultiLayerV7()
{
  // Fixed layers have family 0, so the classic number 74 already is the identifier.
  return eV6_MultiLayer;
}

TLayerPartition GetLayerPartition(TV7_Layer aLayer)
{
  const uint32_t number = LayerNumber(aLayer);
  if ((aLayer & 0x00FF0000u) != 0)
    return eV7_NoLayer; // no genus is used by this host
  switch (LayerFamily(aLayer))
  {
  case cLayerFamilySignal:
    if (number == 0)
      return eV7_NoLayer;
    if (number == 1)
      return eV7_TopLayer;
    if (number == cBottomSignalNumber)
      return eV7_BottomLayer;
    // Signal 32 is a mid layer here, although classic number 32 is the bottom layer.
    return eMidLayers;
  case cLayerFamilyPlane:
    return number == 0 ? eV7_NoLayer : eInternalPlaneLayers;
  case cLayerFamilyMechanical:
    return number == 0 ? eV7_NoLayer : eMechanicalLayers;
  case cLayerFamilyDielectric:
    return number == 0 ? eV7_NoLayer : eMidDielectricLayers;
  case cLayerFamilyFixed:
    break;
  default:
    return eV7_NoLayer;
  }
  // Relies on TLayerPartition listing these six layers in classic order: 35 lies 2 past the top
  // overlay and gives eV7_TopPaste.
  if (number >= eV6_TopOverlay && number <= eV6_BottomSolder)
    return static_cast<TLayerPartition>(eV7_TopOverlay + (number - eV6_TopOverlay));
  if (number == eV6_DrillGuide)
    return eV7_DrillGuide;
  if (number == eV6_KeepOutLayer)
    return eV7_KeepOutLayer;
  // The same offset scheme covers the ten numbers 73 to 82, so both lists must keep the same
  // order.
  if (number >= eV6_DrillDrawing && number <= eV6_MaxLayer)
    return static_cast<TLayerPartition>(eV7_DrillDrawing + (number - eV6_DrillDrawing));
  if (number == cTopPadMasterPlotNumber)
    return eV7_TopPadMasterPlot;
  if (number == cBottomPadMasterPlotNumber)
    return eV7_BottomPadMasterPlot;
  if (number == cDRCDetailNumber)
    return eV7_DRCDetailLayer;
  // Also reached by classic numbers of signal layers, planes and mechanical layers given without
  // their family, such as a bare 1 or 40.
  return eV7_NoLayer;
}

uint32_t GetLayerPartitionIndex(TV7_Layer aLayer)
{
  switch (GetLayerPartition(aLayer))
  {
  case eMidLayers:
  case eInternalPlaneLayers:
  case eMechanicalLayers:
  case eMidDielectricLayers:
    return LayerNumber(aLayer);
  default:
    return 0;
  }
}

bool IsV6Layer(TV7_Layer aLayer)
{
  switch (GetLayerPartition(aLayer))
  {
  case eV7_NoLayer:
  case eV7_TopPadMasterPlot:
  case eV7_BottomPadMasterPlot:
  case eV7_DRCDetailLayer:
  case eMidDielectricLayers:
    return false;
  case eMidLayers:
    // Higher numbers still convert, but share the last classic number with another layer; false
    // here marks that loss.
    return LayerNumber(aLayer) <= cLastClassicSignal;
  case eInternalPlaneLayers:
    return LayerNumber(aLayer) <= cLastClassicPlane;
  case eMechanicalLayers:
    return LayerNumber(aLayer) <= cLastClassicMechanical;
  default:
    return true;
  }
}

TV6_Layer V7LayerToV6Layer(TV7_Layer aLayer)
{
  const uint32_t number = LayerNumber(aLayer);
  const TLayerPartition partition = GetLayerPartition(aLayer);
  switch (partition)
  {
  case eV7_TopLayer:
    return eV6_TopLayer;
  case eMidLayers:
    // Mid layers have the same signal and classic number, 2 to 31; signal layer 40 is clamped to
    // 31.
    return static_cast<TV6_Layer>(number > cLastClassicSignal ? cLastClassicSignal : number);
  case eV7_BottomLayer:
    return eV6_BottomLayer;
  case eInternalPlaneLayers:
    // Planes start at classic 39, so plane 3 gives 41, and plane 17 is clamped to 54.
    return static_cast<TV6_Layer>(number > cLastClassicPlane ? eV6_InternalPlane16 : 38 + number);
  case eMechanicalLayers:
    return static_cast<TV6_Layer>(number > cLastClassicMechanical ? eV6_Mechanical16 : 56 + number);
  case eV7_TopOverlay:
  case eV7_BottomOverlay:
  case eV7_TopPaste:
  case eV7_BottomPaste:
  case eV7_TopSolder:
  case eV7_BottomSolder:
    return static_cast<TV6_Layer>(eV6_TopOverlay + (partition - eV7_TopOverlay));
  case eV7_DrillGuide:
    return eV6_DrillGuide;
  case eV7_KeepOutLayer:
    return eV6_KeepOutLayer;
  case eV7_DrillDrawing:
  case eV7_MultiLayer:
  case eV7_ConnectLayer:
  case eV7_BackGroundLayer:
  case eV7_DRCErrorLayer:
  case eV7_HighlightLayer:
  case eV7_GridColor1:
  case eV7_GridColor10:
  case eV7_PadHoleLayer:
  case eV7_ViaHoleLayer:
    return static_cast<TV6_Layer>(eV6_DrillDrawing + (partition - eV7_DrillDrawing));
  default:
    return eV6_NoLayer;
  }
}

TV7_Layer V6LayerToV7Layer(int aLayer)
{
  // The int parameter lets negative and too large values be rejected before any narrowing.
  if (aLayer <= 0 || aLayer > eV6_MaxLayer)
    return 0;
  if (aLayer == eV6_TopLayer)
    return SignalLayerV7(1);
  if (aLayer <= eV6_MidLayer30)
    return MidLayerV7(aLayer - 1);
  if (aLayer == eV6_BottomLayer)
    return SignalLayerV7(cBottomSignalNumber);
  // Undoes the offsets of V7LayerToV6Layer: 41 gives plane 3, and below 57 gives mechanical layer
  // 1.
  if (aLayer >= eV6_InternalPlane1 && aLayer <= eV6_InternalPlane16)
    return InternalPlaneV7(aLayer - 38);
  if (aLayer >= eV6_Mechanical1 && aLayer <= eV6_Mechanical16)
    return MechanicalLayerV7(aLayer - 56);
  // Left over are 33 to 38, 55, 56 and 73 to 82, the fixed layers whose number is their
  // identifier.
  return static_cast<TV7_Layer>(aLayer);
}

TV6_LayerSet TV6_LayerSet::AllLayers()
{
  return Range(eV6_TopLayer, eV6_ConnectLayer);
}

TV6_LayerSet TV6_LayerSet::Range(int aFirst, int aLast)
{
  TV6_LayerSet set;
  // Include ignores numbers outside 0 to 82, and aFirst above aLast gives an empty set.
  for (int layer = aFirst; layer <= aLast; ++layer)
    set.Include(layer);
  return set;
}

TV6_LayerSet TV6_LayerSet::Everything()
{
  return Range(0, eV6_MaxLayer);
}

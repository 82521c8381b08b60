// PCB layer identifiers of both layer models, their conversions, and the layer and object sets.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

/// Layer identifier of the newer layer model: the low 16 bits are the number within the layer's
/// kind, the high 16 bits hold the bytes Genus (low) and Family (high).
using TV7_Layer = uint32_t;
/// Classic layer number, 0 to 82 (0 no layer, 1 top, 2-31 mid, 32 bottom ... 74 multi-layer).
using TV6_Layer = uint8_t;

// ---- classic layer numbers
inline constexpr TV6_Layer eV6_NoLayer = 0;
inline constexpr TV6_Layer eV6_TopLayer = 1;
inline constexpr TV6_Layer eV6_MidLayer1 = 2;
inline constexpr TV6_Layer eV6_MidLayer30 = 31;
inline constexpr TV6_Layer eV6_BottomLayer = 32;
inline constexpr TV6_Layer eV6_TopOverlay = 33;
inline constexpr TV6_Layer eV6_BottomOverlay = 34;
inline constexpr TV6_Layer eV6_TopPaste = 35;
inline constexpr TV6_Layer eV6_BottomPaste = 36;
inline constexpr TV6_Layer eV6_TopSolder = 37;
inline constexpr TV6_Layer eV6_BottomSolder = 38;
inline constexpr TV6_Layer eV6_InternalPlane1 = 39;
inline constexpr TV6_Layer eV6_InternalPlane16 = 54;
inline constexpr TV6_Layer eV6_DrillGuide = 55;
inline constexpr TV6_Layer eV6_KeepOutLayer = 56;
inline constexpr TV6_Layer eV6_Mechanical1 = 57;
inline constexpr TV6_Layer eV6_Mechanical16 = 72;
inline constexpr TV6_Layer eV6_DrillDrawing = 73;
inline constexpr TV6_Layer eV6_MultiLayer = 74;
inline constexpr TV6_Layer eV6_ConnectLayer = 75;
inline constexpr TV6_Layer eV6_BackGroundLayer = 76;
inline constexpr TV6_Layer eV6_ViaHoleLayer = 82;
/// The highest classic number.
inline constexpr TV6_Layer eV6_MaxLayer = 82;

/// The partitions of the newer layer model (`GetLayerPartition`).
enum TLayerPartition
{
  eV7_NoLayer = 0,
  eV7_TopLayer,
  eMidLayers,
  eV7_BottomLayer,
  eInternalPlaneLayers,
  eMechanicalLayers,
  eV7_TopOverlay,
  eV7_BottomOverlay,
  eV7_TopPaste,
  eV7_BottomPaste,
  eV7_TopSolder,
  eV7_BottomSolder,
  eV7_DrillGuide,
  eV7_KeepOutLayer,
  eV7_DrillDrawing,
  eV7_MultiLayer,
  eV7_ConnectLayer,
  eV7_BackGroundLayer,
  eV7_DRCErrorLayer,
  eV7_HighlightLayer,
  eV7_GridColor1,
  eV7_GridColor10,
  eV7_PadHoleLayer,
  eV7_ViaHoleLayer,
  eV7_TopPadMasterPlot,
  eV7_BottomPadMasterPlot,
  eV7_DRCDetailLayer,
  eMidDielectricLayers
};

/// Layer families (high byte of the identifier's high word). Fixed layers (overlays, keep-out,
/// multi-layer ...) have family 0 and their classic number as layer number.
inline constexpr uint32_t cLayerFamilyFixed = 0;
inline constexpr uint32_t cLayerFamilySignal = 1;
inline constexpr uint32_t cLayerFamilyPlane = 2;
inline constexpr uint32_t cLayerFamilyMechanical = 3;
inline constexpr uint32_t cLayerFamilyDielectric = 4;
/// Signal layer number of the bottom layer.
inline constexpr uint32_t cBottomSignalNumber = 0xFFFF;
/// Layer numbers of the fixed layers without a classic number.
inline constexpr uint32_t cTopPadMasterPlotNumber = 83;
inline constexpr uint32_t cBottomPadMasterPlotNumber = 84;
inline constexpr uint32_t cDRCDetailNumber = 85;

/// Family of an identifier, and the number within it (low 16 bits).
constexpr uint32_t LayerFamily(TV7_Layer aLayer)
{
  return aLayer >> 24;
}
constexpr uint32_t LayerNumber(TV7_Layer aLayer)
{
  return aLayer & 0xFFFF;
}

/// Signal layer n: 1 top, 2.. mid layers, 0xFFFF bottom.
TV7_Layer SignalLayerV7(uint32_t aNumber);
/// Mid layer n (1 = the first mid layer, signal layer 2).
TV7_Layer MidLayerV7(uint32_t aNumber);
TV7_Layer InternalPlaneV7(uint32_t aNumber);
TV7_Layer MechanicalLayerV7(uint32_t aNumber);
/// Dielectric layer n between copper layers (no classic number).
TV7_Layer DielectricLayerV7(uint32_t aNumber);
TV7_Layer TopLayerV7();
TV7_Layer BottomLayerV7();
TV7_Layer MultiLayerV7();

TLayerPartition GetLayerPartition(TV7_Layer aLayer);
/// Number within the partition: the signal layer number for mid layers (2 for the first), the
/// plane, mechanical or dielectric number; 0 for the fixed layers.
uint32_t GetLayerPartitionIndex(TV7_Layer aLayer);
/// True when the identifier has a classic number of its own.
bool IsV6Layer(TV7_Layer aLayer);
/// Classic number of an identifier; a layer beyond the classic range of its kind takes the last
/// classic number of that kind (31, 54, 72); kinds without classic numbers give 0.
TV6_Layer V7LayerToV6Layer(TV7_Layer aLayer);
/// Identifier of a classic number; 0 and numbers above 82 give 0.
TV7_Layer V6LayerToV7Layer(int aLayer);

/// Set of classic layer numbers 0 to 82 (bit n for layer n).
class TV6_LayerSet
{
public:
  constexpr TV6_LayerSet() = default;
  TV6_LayerSet(std::initializer_list<int> aLayers)
  {
    for (int layer : aLayers)
      Include(layer);
  }
  /// Layers 1 to 75 (top layer to connect layer); 0 and 76-82 are not in it.
  static TV6_LayerSet AllLayers();
  /// Layers aFirst to aLast.
  static TV6_LayerSet Range(int aFirst, int aLast);
  /// Every number 0 to 82.
  static TV6_LayerSet Everything();
  TV6_LayerSet& Include(int aLayer)
  {
    if (aLayer >= 0 && aLayer <= eV6_MaxLayer)
      FBits.set(aLayer);
    return *this;
  }
  TV6_LayerSet& Exclude(int aLayer)
  {
    if (aLayer >= 0 && aLayer <= eV6_MaxLayer)
      FBits.reset(aLayer);
    return *this;
  }
  bool Contains(int aLayer) const
  {
    return aLayer >= 0 && aLayer <= eV6_MaxLayer && FBits.test(aLayer);
  }
  bool Empty() const { return FBits.none(); }
  bool operator==(const TV6_LayerSet&) const = default;

private:
  std::bitset<eV6_MaxLayer + 1> FBits;
};

/// Set of object kinds: bit n for the kind with value n. Built from the kinds or from the
/// host's number (4 pads, 18 arcs and tracks, 2130 arcs, tracks, fills and regions ...).
class TObjectSet
{
public:
  constexpr TObjectSet() = default;
  constexpr explicit TObjectSet(uint32_t aBits) : FBits(aBits) {}
  TObjectSet(std::initializer_list<int> aKinds)
  {
    for (int kind : aKinds)
      Include(kind);
  }
  static constexpr TObjectSet All() { return TObjectSet(0xFFFFFFFFu); }
  TObjectSet& Include(int aKind)
  {
    if (aKind >= 0 && aKind < 32)
      FBits |= 1u << aKind;
    return *this;
  }
  constexpr bool Contains(int aKind) const
  {
    return aKind >= 0 && aKind < 32 && (FBits >> aKind) & 1u;
  }
  constexpr uint32_t Bits() const { return FBits; }
  bool operator==(const TObjectSet&) const = default;

private:
  uint32_t FBits = 0;
};

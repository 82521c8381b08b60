// Board files with the stack-ups the stack-up tests use (lengths in mil): two seven-layer stacks,
// a two-layer board, a one-layer stack and a rigid-flex board with a master stack.
#pragma once

#include <string>

/// A board file whose layers entries give three dielectrics (d1, d2, d3 as "core" or "prepreg",
/// heights 10, 5 and 10 mil) and whose stack-up is Top, Mid1, Mid2, Bottom (copper 1.4, 0.7, 0.7,
/// 1.4 mil).
inline std::string SevenLayerBoard(const std::string& aD1, const std::string& aD2,
                                   const std::string& aD3, const std::string& aDisplay = "imperial")
{
  return R"({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\Seven.PcbDoc",
 "displayUnit": ")" +
         aDisplay + R"(",
 "layers": [
  {"layer": "Dielectric1", "name": "Core A", "type": ")" +
         aD1 + R"(", "height": 10, "constant": 4.2, "material": "FR-4"},
  {"layer": "Dielectric2", "type": ")" +
         aD2 + R"(", "height": 5, "constant": 3.9, "material": "2116"},
  {"layer": "Dielectric3", "type": ")" +
         aD3 + R"(", "height": 10, "constant": 4.2, "material": "FR-4"},
  {"layer": "TopSolder", "showDielectric": true, "height": 0.5, "constant": 3.5},
  {"layer": "BottomSolder", "showDielectric": true, "height": 0.5, "constant": 3.5}],
 "stackup": {"name": "Seven Stack", "id": "LS7", "layers": [
  {"layer": "Top", "copper": 1.4, "dielectric": "Dielectric1"},
  {"layer": "Mid1", "copper": 0.7, "dielectric": "Dielectric2"},
  {"layer": "Mid2", "copper": 0.7, "dielectric": "Dielectric3"},
  {"layer": "Bottom", "copper": 1.4}]}})";
}

/// A board without a stack-up section: the two-layer default.
inline std::string TwoLayerBoard(const std::string& aDisplay = "imperial")
{
  return R"({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\Two.PcbDoc",
 "displayUnit": ")" +
         aDisplay + R"("})";
}

/// A rigid sub-stack of four copper layers and a flex sub-stack of two.
inline std::string RigidFlexBoard()
{
  return R"({"format": "vedidi-board", "units": "mil", "fileName": "D:\\Job\\Flexy.PcbDoc",
 "layers": [
  {"layer": "Dielectric1", "type": "core", "height": 10},
  {"layer": "Dielectric2", "type": "core", "height": 4, "material": "Polyimide"},
  {"layer": "Dielectric3", "type": "core", "height": 10}],
 "stackup": {"layers": [
  {"layer": "Top", "dielectric": "Dielectric1"}, {"layer": "Mid1", "dielectric": "Dielectric2"},
  {"layer": "Mid2", "dielectric": "Dielectric3"}, {"layer": "Bottom"}],
  "master": {"id": "MS1", "count": 2, "style": "layerPairs", "substacks": [
   {"name": "Rigid", "id": "S1", "layers": [
    {"layer": "Top", "copper": 1.4, "dielectric": "Dielectric1"},
    {"layer": "Mid1", "copper": 0.7, "dielectric": "Dielectric2"},
    {"layer": "Mid2", "copper": 0.7, "dielectric": "Dielectric3"},
    {"layer": "Bottom", "copper": 1.4}]},
   {"name": "Flex", "id": "S2", "flex": true, "layers": [
    {"layer": "Top", "copper": 0.5, "dielectric": "Dielectric2"},
    {"layer": "Bottom", "copper": 0.5}]}]}}})";
}

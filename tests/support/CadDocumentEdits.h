// Edits of saved CAD documents, board files and settings files as the tests of the host program
// make them: a user moving sketch geometry or a placed part in the CAD program, a component in the
// PCB, or storing settings.
#pragma once

#include "platform/host/sim/SimBoardChanges.h"
#include "platform/host/sim/SimSketchRows.h"
#include "platform/rtl/FileIO.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace CadEdits
{

/// Metres per mil.
inline constexpr double cMetresPerMil = 2.54e-5;

/// A document's tree from its text, every sketch's entities objects of their own
/// (ExpandSketchRows).
inline nlohmann::json ParseDocument(const std::string& aText)
{
  auto Doc = nlohmann::json::parse(aText);
  ExpandSketchRows(Doc);
  return Doc;
}

inline nlohmann::json ReadDocument(const std::string& aFile)
{
  std::string Text;
  EXPECT_TRUE(ReadFileBytes(aFile, Text)) << aFile;
  return Text.empty() ? nlohmann::json::object() : ParseDocument(Text);
}

inline void WriteDocument(const std::string& aFile, const nlohmann::json& aDoc)
{
  EXPECT_TRUE(WriteFileAtomically(aFile, aDoc.dump(2))) << aFile;
}

/// Moves the line ends at x = aFromMil of the sketches of a part file's extrusions to aToMil, as
/// a user widens the board outline's sketch; the number of ends moved.
inline int MoveOutlineEdge(const std::string& aPartFile, double aFromMil, double aToMil)
{
  auto Doc = ReadDocument(aPartFile);
  int Moved = 0;
  for (auto& Feature : Doc["features"])
  {
    if (Feature["type"] != "Extrusion")
      continue;
    for (auto& Sub : Feature["subFeatures"])
      if (Sub.contains("sketch"))
        for (auto& Entity : Sub["sketch"]["entities"])
          for (const char* End : {"start", "end"})
            if (Entity.contains(End) &&
                std::abs(Entity[End][0].get<double>() - aFromMil * cMetresPerMil) < 1e-9)
            {
              Entity[End][0] = aToMil * cMetresPerMil;
              ++Moved;
            }
  }
  WriteDocument(aPartFile, Doc);
  return Moved;
}

/// Moves every point of the sketches of the feature named aFeature by aDx mil along X; the
/// number of entities moved.
inline int MoveFeatureSketch(const std::string& aFile, const std::string& aFeature, double aDx)
{
  auto Doc = ReadDocument(aFile);
  int Moved = 0;
  for (auto& Feature : Doc["features"])
  {
    if (Feature.value("name", "") != aFeature)
      continue;
    for (auto& Sub : Feature["subFeatures"])
      if (Sub.contains("sketch"))
        for (auto& Entity : Sub["sketch"]["entities"])
        {
          for (const char* Point : {"start", "end", "centre"})
            if (Entity.contains(Point))
              Entity[Point][0] = Entity[Point][0].get<double>() + aDx * cMetresPerMil;
          ++Moved;
        }
  }
  WriteDocument(aFile, Doc);
  return Moved;
}

/// Moves the sketch circles centred at (aX, aY) mil of a part file by aDx mil along X; the number
/// of circles moved.
inline int MoveCircle(const std::string& aPartFile, double aX, double aY, double aDx)
{
  auto Doc = ReadDocument(aPartFile);
  nlohmann::json Empty = nlohmann::json::array();
  int Moved = 0;
  for (auto& Feature : Doc["features"])
    for (auto& Sub : Feature.contains("subFeatures") ? Feature["subFeatures"] : Empty)
      if (Sub.contains("sketch"))
        for (auto& Entity : Sub["sketch"]["entities"])
          if (Entity.value("kind", "") == "circle" &&
              std::abs(Entity["centre"][0].get<double>() - aX * cMetresPerMil) < 1e-9 &&
              std::abs(Entity["centre"][1].get<double>() - aY * cMetresPerMil) < 1e-9)
          {
            Entity["centre"][0] = (aX + aDx) * cMetresPerMil;
            ++Moved;
          }
  WriteDocument(aPartFile, Doc);
  return Moved;
}

/// Moves the placed part named aComponent ("R1-1") of an assembly file by aDx mil along X; the
/// number of parts moved.
inline int MoveComponent(const std::string& aAssemblyFile, const std::string& aComponent,
                         double aDx)
{
  auto Doc = ReadDocument(aAssemblyFile);
  int Moved = 0;
  for (auto& Feature : Doc["features"])
    if (Feature.value("type", "") == "Reference" && Feature.value("name", "") == aComponent)
    {
      auto& Transform = Feature["component"]["transform"];
      Transform[9] = Transform[9].get<double>() + aDx * cMetresPerMil;
      ++Moved;
    }
  WriteDocument(aAssemblyFile, Doc);
  return Moved;
}

/// Moves a board file's object along X as a designer moves it (the board generator's own move).
using ::ShiftBoardObjectX;

/// Writes a settings file holding these integer values of the product's key.
inline void WriteSettings(const std::string& aFile,
                          const std::vector<std::pair<std::string, int>>& aValues)
{
  nlohmann::json Values = nlohmann::json::array();
  for (const auto& [Name, Value] : aValues)
    Values.push_back({{"name", Name}, {"type", "REG_DWORD"}, {"data", Value}});
  const nlohmann::json Registry = {
      {"format", "vantori-registry"},
      {"version", 1},
      {"keys",
       {{{"key", "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks"},
         {"values", Values}}}}};
  std::ofstream(aFile) << Registry.dump(2);
}

} // namespace CadEdits

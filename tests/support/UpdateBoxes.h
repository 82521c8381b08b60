// The boxes of the update commands as the round-trip tests tick them: the update dialog's by
// caption and the panel's PCB branch as the panel shows it, each with the option its feature is
// built under.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

/// The boxes of the update dialog, by caption, each ticked alone, with the option the feature it
/// updates is built under (none: always built): a box whose feature the settings left out of the
/// build rightly adds it, so it is not a box of an unchanged model.
inline const std::pair<const char*, const char*> cDialogBoxes[] = {
    {"Board Outline", nullptr},
    {"Keepouts", "DoKeepouts"},
    {"Height Rules", "DoHeightRules"},
    {"Board Thickness", nullptr},
    {"Copper Thickness", nullptr},
    {"Plated", "DoAllPadHoles"},
    {"Non-Plated", "DoAllPadHoles"},
    {"Plated Mounting", nullptr},
    {"Non-Plated Mounting", nullptr},
    {"ViaHoles", "DoAllViaHoles"},
    {"Top Pads", "DoPads"},
    {"Bottom Pads", "DoPads"},
    {"Via Pads", "DoVias"},
    {"Top Tracks", "DoTracks"},
    {"Bottom Tracks", "DoTracks"},
    {"Top Polygons", "DoPolygons"},
    {"Bottom Polygons", "DoPolygons"},
    {"Top Silk Screen", "DoOverlays"},
    {"Bottom Silk Screen", "DoOverlays"},
    {"Top Silk Screen Text", "DoOverlayText"},
    {"Bottom Silk Screen Text", "DoOverlayText"}};

/// The panel's boxes by their own name (the last of their path), with the option the feature each
/// updates is built under (none: always built).
inline const std::map<std::string, const char*> cPanelBoxOptions = {
    {"Board Outline", nullptr},
    {"Cut Outs", "DoCutOuts"},
    {"Pin Holes", "DoAllPadHoles"},
    {"Mounting Holes", nullptr},
    {"Via Holes", "DoAllViaHoles"},
    {"Keepouts", "DoKeepouts"},
    {"Height Rules", "DoHeightRules"},
    {"Pads", "DoPads"},
    {"Vias", "DoVias"},
    {"Traces", "DoTracks"},
    {"Polygons", "DoPolygons"},
    {"Planes", "DoPlanes"},
    {"Silk Screen", "DoOverlays"},
    {"Silk Screen Text", "DoOverlayText"}};

/// The paths below "PCB" of every box of the PCB branch of the panel's last view ("Cut Outs",
/// "Holes > Pin Holes", "PCB Features > Pads").
inline std::vector<std::string> PcbBranchBoxes(const std::string& aOutput)
{
  std::vector<std::string> Boxes;
  size_t At = aOutput.rfind("TVirtualStringTree VST1");
  At = At == std::string::npos ? At : aOutput.find("] PCB\n", At);
  if (At == std::string::npos)
    return Boxes;
  const size_t Start = aOutput.rfind('\n', At) + 1;
  const size_t Depth = aOutput.find_first_not_of(' ', Start) - Start;
  // The names of the nodes above the line read, by depth below "PCB".
  std::vector<std::string> Path;
  for (size_t Line = aOutput.find('\n', At) + 1; Line < aOutput.size();)
  {
    const size_t End = std::min(aOutput.find('\n', Line), aOutput.size());
    const std::string Text = aOutput.substr(Line, End - Line);
    Line = End + 1;
    const size_t Indent = Text.find_first_not_of(' ');
    if (Indent == std::string::npos || Indent <= Depth)
      break;
    const size_t Level = (Indent - Depth) / 2 - 1;
    const bool Box = Text.compare(Indent, 4, "[ ] ") == 0 || Text.compare(Indent, 4, "[x] ") == 0;
    Path.resize(Level);
    Path.push_back(Text.substr(Indent + (Box ? 4 : 0)));
    if (!Box)
      continue;
    std::string Joined;
    for (const auto& Name : Path)
      Joined += (Joined.empty() ? "" : " > ") + Name;
    Boxes.push_back(Joined);
  }
  return Boxes;
}

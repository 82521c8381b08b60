// The components' schematic parameters in the parts of a seeded board's model: each part holds the
// parameters of the first component the product assembly places it for, told by the tag the build
// gave that component, also where designators repeat.
#include "platform/host/sim/SimBoardChanges.h"
#include "platform/host/sim/SimBoardFile.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace
{

using nlohmann::json;

/// The text of a setting of the settings file aSettings (the registry JSON); empty without it.
std::string SettingText(const json& aSettings, const std::string& aName)
{
  for (const auto& Key : aSettings.value("keys", json::array()))
    for (const auto& Value : Key.value("values", json::array()))
      if (Value.value("name", "") == aName)
        return Value["data"].is_string() ? Value["data"].get<std::string>() : Value["data"].dump();
  return {};
}

/// The path below drive C: of a file name on it ("C:\Designs\A.sldprt" -> "/Designs/A.sldprt").
std::string BelowDriveC(std::string aName)
{
  if (aName.size() >= 2 && aName[1] == ':')
    aName.erase(0, 2);
  for (char& C : aName)
    if (C == '\\')
      C = '/';
  return aName;
}

/// The names of aParameters as "{name: value, ...}", for a difference's text.
std::string Listed(const std::map<std::string, std::string>& aParameters)
{
  std::ostringstream Text;
  Text << "{";
  for (const auto& [Name, Value] : aParameters)
    Text << (Text.tellp() > 1 ? ", " : "") << Name << ": " << Value;
  Text << "}";
  return Text.str();
}

} // namespace

std::string FirstPartPropertiesDifference(const std::string& aBoard, const std::string& aSettings,
                                          const TCadDocuments& aDocuments)
{
  const json Board = json::parse(aBoard), Settings = json::parse(aSettings);
  if (SettingText(Settings, "PdmSupport") != "1")
    return {};
  // The parameters the settings select that the schematic parts hold.
  std::set<std::string> Selected;
  std::istringstream Names(SettingText(Settings, "SelectedSchParameters"));
  for (std::string Name; std::getline(Names, Name, '|');)
    Selected.insert(Name);
  std::map<std::string, std::map<std::string, std::string>> ParametersOfId;
  for (const auto& Part : Board.value("project", json::object()).value("schematicParts", json()))
    for (const auto& [Name, Value] : Part["parameters"].items())
      if (Selected.count(Name))
        ParametersOfId[Part["uniqueId"]][Name] = Value.get<std::string>();
  if (ParametersOfId.empty())
    return {};
  // Each component's tag is its source unique id; the schematic part's id is its last name.
  std::map<std::string, std::string> IdOfTag;
  for (const auto& Object : Board["objects"])
    if (Object["kind"] == "component" && Object.contains("sourceUniqueId"))
    {
      const std::string Source = Object["sourceUniqueId"];
      IdOfTag[Source] = Source.substr(Source.rfind('\\') + 1);
    }
  const std::string Assembly = BelowDriveC(Board["fileName"].get<std::string>().substr(
                                   0, Board["fileName"].get<std::string>().rfind('.'))) +
                               ".sldasm";
  const auto Found = aDocuments.find(Assembly);
  if (Found == aDocuments.end())
    return "no product assembly " + Assembly;
  const json Features = json::parse(Found->second)["features"];
  std::map<std::string, std::string> TagOfComponent;
  for (const auto& Feature : Features)
    if (Feature.value("type", "") == "Attribute" &&
        Feature["attribute"]["values"].value("SwElementName", "") == "PcbPart")
      TagOfComponent[Feature["attribute"]["component"]] = Feature["name"];
  // The assembly's components in order: the first one placing a part (in a configuration) wrote
  // its parameters there.
  std::set<std::string> Handled;
  for (const auto& Feature : Features)
  {
    if (Feature.value("type", "") != "Reference")
      continue;
    const json& Component = Feature["component"];
    const std::string File = Component.value("file", ""), Name = Feature["name"];
    const auto Tag = TagOfComponent.find(Name);
    if (Tag == TagOfComponent.end() ||
        !Handled.insert(File + "\n" + Component.value("configuration", "")).second)
      continue;
    const auto Part = aDocuments.find(BelowDriveC(File));
    if (Part == aDocuments.end())
      return "no part " + File + " of " + Name;
    std::map<std::string, std::string> Held;
    for (const auto& Property : json::parse(Part->second).value("customProperties", json()))
      if (Selected.count(Property["name"]) && Property["name"] != "DesList")
        Held[Property["name"]] = Property["value"];
    const auto Id = IdOfTag.find(Tag->second);
    const auto Expected = Id == IdOfTag.end() || !ParametersOfId.count(Id->second)
                              ? std::map<std::string, std::string>()
                              : ParametersOfId.at(Id->second);
    if (Held != Expected)
      return File + ", the part of " + Name + " (" + Tag->second + "): parameters " + Listed(Held) +
             ", its component's " + Listed(Expected);
  }
  return {};
}

std::string ChangeSchematicValues(const std::string& aBoard, int& aChanged)
{
  json Board = json::parse(aBoard);
  aChanged = 0;
  if (Board.contains("project") && Board["project"].contains("schematicParts"))
    for (auto& Part : Board["project"]["schematicParts"])
      if (Part["parameters"].contains("Value"))
      {
        Part["parameters"]["Value"] = Part["parameters"]["Value"].get<std::string>() + "-B";
        ++aChanged;
      }
  const std::string Name = Board.value("fileName", "");
  const TBoardFileRead Read = ReadBoardJson(Board.dump(), Name, nullptr);
  if (!Read.Board)
    throw std::invalid_argument("not a board file: " + Read.Error);
  return WriteBoardJson(*Read.Board);
}

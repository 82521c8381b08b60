// The text of a settings file (the file that stands for the user's registry) whose product key
// holds the given values, for the tests that run the host program with --registry.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

/// aValues by name: a number is stored as a REG_DWORD, anything else as a REG_SZ.
inline std::string SettingsFileText(const nlohmann::json& aValues)
{
  nlohmann::json values = nlohmann::json::array();
  for (const auto& [name, data] : aValues.items())
    values.push_back(
        {{"name", name}, {"type", data.is_number() ? "REG_DWORD" : "REG_SZ"}, {"data", data}});
  const nlohmann::json registry = {
      {"format", "vantori-registry"},
      {"version", 1},
      {"keys",
       {{{"key", "HKEY_CURRENT_USER\\Software\\Tessarynth\\Vedidi\\Ra14\\SolidWorks"},
         {"values", values}}}}};
  return registry.dump(2);
}

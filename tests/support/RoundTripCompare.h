// Comparisons of the round-trip tests: board files object for object and the CAD documents of a
// drive byte for byte, each naming the first thing that differs so that a failure says where.
#pragma once

#include "platform/rtl/FileIO.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

/// Every CAD document (part or assembly) below aDriveC, by path, with its bytes.
inline std::map<std::string, std::string> CadDocuments(const std::string& aDriveC)
{
  std::map<std::string, std::string> Documents;
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(aDriveC))
  {
    const std::string Path = Entry.path().string();
    const std::string Extension = Entry.path().extension().string();
    if (Entry.is_regular_file() && (Extension == ".sldprt" || Extension == ".sldasm"))
      EXPECT_TRUE(ReadFileBytes(Path, Documents[Path])) << Path;
  }
  return Documents;
}

/// The rectangle round a board file's outline (the points of its segments), in the file's unit.
struct TOutlineExtent
{
  double Left = 1e9, Right = -1e9, Bottom = 1e9, Top = -1e9;
};

inline TOutlineExtent OutlineExtent(const nlohmann::json& aBoard)
{
  TOutlineExtent Extent;
  for (const auto& Segment : aBoard["outline"]["segments"])
  {
    Extent.Left = std::min(Extent.Left, Segment["x"].get<double>());
    Extent.Right = std::max(Extent.Right, Segment["x"].get<double>());
    Extent.Bottom = std::min(Extent.Bottom, Segment["y"].get<double>());
    Extent.Top = std::max(Extent.Top, Segment["y"].get<double>());
  }
  return Extent;
}

/// The first difference between two board files' texts: a key of the head, or an object (its
/// index and both texts), or the bytes; empty when the texts are equal.
inline std::string FirstBoardDifference(const std::string& aBefore, const std::string& aAfter)
{
  if (aBefore == aAfter)
    return "";
  const auto Before = nlohmann::json::parse(aBefore, nullptr, false);
  const auto After = nlohmann::json::parse(aAfter, nullptr, false);
  if (Before.is_discarded() || After.is_discarded())
    return "the board file is no JSON";
  for (const auto& [Key, Value] : Before.items())
    if (Key != "objects" && After.value(Key, nlohmann::json()) != Value)
      return "key " + Key + ": was " + Value.dump() + ", now " +
             After.value(Key, nlohmann::json()).dump();
  for (const auto& [Key, Value] : After.items())
    if (!Before.contains(Key))
      return "key " + Key + " added: " + Value.dump();
  const auto& Was = Before.value("objects", nlohmann::json::array());
  const auto& Now = After.value("objects", nlohmann::json::array());
  for (size_t I = 0; I < std::max(Was.size(), Now.size()); ++I)
  {
    const std::string A = I < Was.size() ? Was[I].dump() : "(none)";
    const std::string B = I < Now.size() ? Now[I].dump() : "(none)";
    if (A != B)
      return "object " + std::to_string(I) + ": was " + A + ", now " + B;
  }
  return "the same objects, other bytes";
}

/// The first CAD document that differs between two snapshots of a drive (changed, gone or new);
/// empty when every document is byte-equal.
inline std::string FirstDocumentDifference(const std::map<std::string, std::string>& aBefore,
                                           const std::map<std::string, std::string>& aAfter)
{
  for (const auto& [Path, Bytes] : aBefore)
  {
    const auto At = aAfter.find(Path);
    if (At == aAfter.end())
      return Path + " gone";
    if (At->second != Bytes)
      return Path + " changed";
  }
  for (const auto& [Path, Bytes] : aAfter)
    if (!aBefore.count(Path))
      return Path + " new";
  return "";
}

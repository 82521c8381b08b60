// What a folder holds, file by file, so that a test can show a run changed nothing there.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

/// Every entry below aFolder (links not followed) with its kind, size, time of change and mode,
/// or the target of a link; empty when the folder does not exist.
inline std::map<std::string, std::string> FolderSnapshot(const std::string& aFolder)
{
  namespace fs = std::filesystem;
  std::map<std::string, std::string> Entries;
  std::error_code Error;
  for (fs::recursive_directory_iterator It(aFolder, Error), End; !Error && It != End;
       It.increment(Error))
  {
    const fs::path& Path = It->path();
    const fs::file_status Status = fs::symlink_status(Path, Error);
    std::string State = std::to_string(static_cast<int>(Status.type())) + " " +
                        std::to_string(static_cast<unsigned>(Status.permissions()));
    if (fs::is_symlink(Status))
      State += " -> " + fs::read_symlink(Path, Error).string();
    else if (fs::is_regular_file(Status))
      State += " " + std::to_string(fs::file_size(Path, Error)) + " " +
               std::to_string(fs::last_write_time(Path, Error).time_since_epoch().count());
    Entries[Path.string()] = State;
  }
  return Entries;
}

/// The paths whose entries differ between two folder maps (kept, changed, gone or new), one a
/// line: the documents themselves are too large to print.
inline std::string ChangedFiles(const std::map<std::string, std::string>& aBefore,
                                const std::map<std::string, std::string>& aAfter)
{
  std::string Changed;
  for (const auto& [Path, Bytes] : aBefore)
    if (const auto At = aAfter.find(Path); At == aAfter.end() || At->second != Bytes)
      Changed += Path + (At == aAfter.end() ? " gone\n" : " changed\n");
  for (const auto& [Path, Bytes] : aAfter)
    if (!aBefore.count(Path))
      Changed += Path + " new\n";
  return Changed;
}

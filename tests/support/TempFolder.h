// A fresh temporary folder per test, named after the test, emptied before and removed after.
#pragma once

#include "platform/rtl/FileIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TTempFolder
{
public:
  /// <temp>/vantori-<aPrefix>-<test name>, made empty.
  explicit TTempFolder(const std::string& aPrefix)
      : Path(std::filesystem::temp_directory_path() /
             ("vantori-" + aPrefix + "-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
  {
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
  }
  ~TTempFolder()
  {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  /// A file name in the folder.
  std::string File(const std::string& aName) const { return (Path / aName).string(); }
  static std::string Read(const std::string& aFile)
  {
    std::string bytes;
    ReadFileBytes(aFile, bytes);
    return bytes;
  }
  static void Write(const std::string& aFile, const std::string& aBytes)
  {
    ASSERT_TRUE(WriteFileAtomically(aFile, aBytes));
  }

  const std::filesystem::path Path;
};

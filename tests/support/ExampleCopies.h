// Fixture for the tests that run the host program on copies of the example files: a folder of the
// test's own, removed afterwards, and copies of the files under examples/ in it.
#pragma once

#include "platform/win/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

class TExampleCopiesTest : public ::testing::Test
{
protected:
  void SetUp() override { Folder = CreateUniqueTempDir("example-copies-"); }
  void TearDown() override { DeleteTree(Folder); }

  static std::string Read(const std::string& aPath)
  {
    std::ifstream in(aPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  /// Writes aText to aName in the test's folder and gives its path.
  std::string Write(const std::string& aName, const std::string& aText)
  {
    const std::string path = Folder + "/" + aName;
    std::ofstream(path) << aText;
    return path;
  }
  /// A copy of examples/<aName> in the test's folder.
  std::string Example(const std::string& aName)
  {
    const std::string here = __FILE__;
    const std::string examples = here.substr(0, here.rfind("/tests/support/")) + "/examples/";
    return Write(aName, Read(examples + aName));
  }
  /// Every file below the test's folder (or its sub-folder aBelow) with its bytes, by path (the
  /// answers file left out).
  std::map<std::string, std::string> Files(const std::string& aBelow = "") const
  {
    std::map<std::string, std::string> Result;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder + aBelow))
      if (Entry.is_regular_file() && Entry.path().filename() != "answers.txt")
        Result[Entry.path().string()] = Read(Entry.path().string());
    return Result;
  }

  std::string Folder;
};

// Opening a board given as JSON text in the substitute host: the text goes to a file of its own
// in the test's temporary folder, which the host opens as the document in front.
#pragma once

#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimPcbBoard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

/// The text of a file of the examples folder (empty when it cannot be read).
inline std::string ExampleFileText(const std::string& aName)
{
  const std::string here = __FILE__;
  std::ifstream in(here.substr(0, here.rfind("/tests/support/")) + "/examples/" + aName);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Opens aJson as a board document in front of aSim; nullptr (and a test failure) when refused.
inline std::shared_ptr<TSimBoard> OpenBoardText(TSimHost& aSim, const std::string& aJson)
{
  static int serial = 0;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("vantori-" + std::string(test ? test->name() : "board") +
                                      "-" + std::to_string(++serial) + ".json");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << aJson;
  }
  const std::string error = aSim.OpenBoardFile(path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(error, "");
  if (!error.empty())
    return nullptr;
  return std::dynamic_pointer_cast<TSimBoard>(aSim.PcbServer()->GetCurrentPCBBoard());
}

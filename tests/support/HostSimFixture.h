// Test fixture around the substitute host: a fresh host made the cached client, and the host
// library's globals (cached client, application object) reset before and after each test.
#pragma once

#include "platform/host/sim/SimHost.h"

#include <gtest/gtest.h>

class THostSimTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Application().Reset();
    SetClient(Sim.Client());
  }
  void TearDown() override
  {
    SetClient(nullptr);
    Application().Reset();
  }

  /// The events of one kind as their lines, for compact comparisons.
  std::vector<std::string> LinesOf(const std::string& aKind) const
  {
    std::vector<std::string> lines;
    for (const auto& event : Sim.Log().OfKind(aKind))
      lines.push_back(event.Line());
    return lines;
  }

  TSimHost Sim;
};

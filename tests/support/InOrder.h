// Assertion that a program's printed output holds given lines in a given order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// True when the lines occur in aText in this order (each found after the end of the one before).
inline ::testing::AssertionResult InOrder(const std::string& aText,
                                          const std::vector<std::string>& aLines)
{
  size_t from = 0;
  for (const std::string& line : aLines)
  {
    const size_t at = aText.find(line, from);
    if (at == std::string::npos)
      return ::testing::AssertionFailure() << "missing (in order): " << line << "\n" << aText;
    from = at + line.size();
  }
  return ::testing::AssertionSuccess();
}

/// How often aPart occurs in aText (occurrences may overlap).
inline size_t Occurrences(const std::string& aText, const std::string& aPart)
{
  size_t count = 0;
  for (size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1))
    ++count;
  return count;
}

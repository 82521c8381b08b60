// vantori-boardgen: writes the seeded awkward board of a seed and its settings file, so that a
// script (scripts/roundtrip-seeds) or a user can build and read back boards nobody drew by hand.
#include "platform/host/sim/SimAwkwardBoard.h"
#include "platform/rtl/FileIO.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace
{

constexpr const char* cUsage = "usage: vantori-boardgen SEED SIZE BOARD.json SETTINGS.json\n"
                               "       (prints each kind made and its count, one a line)\n";

/// A whole number of the command line; false when the text is none or out of range.
bool WholeNumber(const std::string& aText, unsigned long long aMax, unsigned long long& aValue)
{
  if (aText.empty() || aText.find_first_not_of("0123456789") != std::string::npos ||
      aText.size() > 10)
    return false;
  aValue = std::stoull(aText);
  return aValue <= aMax;
}

} // namespace

int main(int argc, char** argv)
{
  unsigned long long Seed = 0, Size = 0;
  if (argc != 5 || !WholeNumber(argv[1], 0xFFFFFFFFull, Seed) ||
      !WholeNumber(argv[2], 100000, Size) || Size == 0)
  {
    std::cerr << cUsage;
    return 2;
  }
  try
  {
    const TAwkwardBoard Board =
        GenerateAwkwardBoard(static_cast<uint32_t>(Seed), static_cast<int>(Size));
    if (!WriteFileAtomically(argv[3], Board.Board) || !WriteFileAtomically(argv[4], Board.Settings))
    {
      std::cerr << "vantori-boardgen: cannot write " << argv[3] << " or " << argv[4] << "\n";
      return 1;
    }
    for (const auto& [Kind, Count] : Board.Kinds)
      std::cout << Kind << ": " << Count << "\n";
  }
  catch (const std::exception& e)
  {
    std::cerr << "vantori-boardgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

// Feeds files to a fuzz target without a fuzzing engine: every file named on the command line, and
// every file of every folder named there, is read and handed to the target once, in name order.
// CI runs each target this way over its seed and regression inputs, so a fixed fault stays fixed.
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i)
  {
    // Absolute, as a target may change the working folder (to keep the files a script saves).
    std::error_code error;
    const fs::path given = fs::absolute(argv[i], error);
    if (fs::is_directory(given, error))
    {
      for (const auto& entry : fs::recursive_directory_iterator(given))
        if (entry.is_regular_file())
          inputs.push_back(entry.path());
    }
    else if (fs::is_regular_file(given, error))
    {
      inputs.push_back(given);
    }
    else
    {
      std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
      return 2;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  for (const auto& input : inputs)
  {
    std::ifstream in(input, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu inputs replayed\n", inputs.size());
  return inputs.empty() ? 1 : 0;
}

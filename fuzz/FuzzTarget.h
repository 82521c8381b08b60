// What every fuzz target shares: the entry point the fuzzing engine (or the replay driver) calls,
// and the check that stops a run when a property of the reader does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize);

/// Whether the fuzzing engine runs the target (not the replay driver): a target that splits its
/// work between inputs under the engine does all of it for each input replayed.
#ifdef VANTORI_FUZZ_ENGINE
inline constexpr bool FuzzUnderEngine = true;
#else
inline constexpr bool FuzzUnderEngine = false;
#endif

/// Ends the run with a message when aCondition fails: the engine keeps the input as a finding.
#define FUZZ_CHECK(aCondition, aWhat)                                                              \
  do                                                                                               \
  {                                                                                                \
    if (!(aCondition))                                                                             \
    {                                                                                              \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", std::string(aWhat).c_str(),          \
                   __FILE__, __LINE__);                                                            \
      std::abort();                                                                                \
    }                                                                                              \
  } while (false)

/// The input as text.
inline std::string FuzzText(const uint8_t* aData, size_t aSize)
{
  return std::string(reinterpret_cast<const char*>(aData), aSize);
}

/// Whether a message can go to a terminal as one line: no line break and no other control
/// character (an escape sequence read from a file would be obeyed by the terminal).
inline bool FuzzPlainLine(const std::string& aText)
{
  for (const char c : aText)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return false;
  return true;
}

/// A folder of the run's own for the files a target reads and writes: made on first use, removed
/// when the run ends. (Its name is kept in a plain array, which outlives every exit handler.)
inline std::string FuzzScratchFolder()
{
  static char folder[4096] = {};
  if (folder[0] == 0)
  {
    std::error_code noTemporaryFolder;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(noTemporaryFolder);
    const std::string path =
        ((noTemporaryFolder ? std::filesystem::path("/tmp") : temporary) / "vantori-fuzz-XXXXXX")
            .string();
    if (path.size() >= sizeof folder)
      std::abort();
    path.copy(folder, path.size());
    if (!::mkdtemp(folder))
      std::abort();
    std::atexit(
        []
        {
          std::error_code ignored;
          std::filesystem::remove_all(folder, ignored);
        });
  }
  return folder;
}

/// Writes the bytes to aName in the scratch folder; its path.
inline std::string FuzzWriteFile(const std::string& aName, const std::string& aBytes)
{
  const std::string path = FuzzScratchFolder() + "/" + aName;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << aBytes;
  return path;
}

/// The whole file (empty when it cannot be read).
inline std::string FuzzReadFile(const std::string& aPath)
{
  std::ifstream in(aPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

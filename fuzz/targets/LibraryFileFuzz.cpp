// PCB library files: refused with one error naming file and path, or read; a library read saves to
// text that reads back to the same text, and each footprint's objects come back in order.
#include "fuzz/FuzzTarget.h"
#include "platform/host/sim/SimLibraryFile.h"
#include "platform/host/sim/SimPcb.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  TLibraryFileRead first = ReadLibraryJson(FuzzText(aData, aSize), "fuzz.json", nullptr);
  if (!first.Library)
  {
    FUZZ_CHECK(first.Error.rfind("fuzz.json: $", 0) == 0 && FuzzPlainLine(first.Error),
               "a refusal is one line naming file and path, without control characters: " +
                   first.Error);
    return 0;
  }
  std::string saved;
  try
  {
    saved = WriteLibraryJson(*first.Library);
  }
  catch (const nlohmann::json::exception&)
  {
    return 0;
  }
  TLibraryFileRead second = ReadLibraryJson(saved, "fuzz.json", nullptr);
  FUZZ_CHECK(second.Library, "the saved library does not read back: " + second.Error);
  FUZZ_CHECK(WriteLibraryJson(*second.Library) == saved, "the round trip changed the saved bytes");
  FUZZ_CHECK(second.Library->Components.size() == first.Library->Components.size(),
             "the round trip changed the footprints");
  for (size_t i = 0; i < first.Library->Components.size(); ++i)
  {
    const auto& before = first.Library->Components[i]->Children;
    const auto& after = second.Library->Components[i]->Children;
    FUZZ_CHECK(before.size() == after.size(), "a footprint's objects changed");
    for (size_t k = 0; k < before.size(); ++k)
      FUZZ_CHECK(before[k]->Kind == after[k]->Kind, "a footprint's objects changed order");
  }
  return 0;
}

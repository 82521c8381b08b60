// CAD documents of the substitute CAD program: any bytes are refused with one error naming the
// JSON path, or read into a document whose canonical text reads back to the same text.
#include "fuzz/FuzzTarget.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwFile.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  auto session = std::make_shared<TSimSldWorks>();
  session->CallLog.Logging = false;
  std::string error;
  auto first = ReadSwDocumentText(*session, FuzzText(aData, aSize), error);
  if (!first)
  {
    FUZZ_CHECK(!error.empty() && FuzzPlainLine(error),
               "a refusal is one line without control characters: " + error);
    FUZZ_CHECK(error.rfind("$", 0) == 0, "a refusal names the JSON path: " + error);
    return 0;
  }
  const std::string saved = SwDocumentText(*first);
  auto second = ReadSwDocumentText(*session, saved, error);
  FUZZ_CHECK(second != nullptr, "the saved document does not read back: " + error);
  FUZZ_CHECK(SwDocumentText(*second) == saved, "the round trip changed the saved text");
  return 0;
}

// Answer scripts of the substitute host: any text is read line by line into answers and faults,
// or refused with the host's error naming the line.
#include "fuzz/FuzzTarget.h"
#include "platform/host/HostError.h"
#include "platform/host/sim/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  THostScript script;
  try
  {
    script.Load(FuzzText(aData, aSize));
  }
  catch (const EHostError& e)
  {
    FUZZ_CHECK(e.Message().rfind("Answer script line ", 0) == 0,
               "a refusal names its line: " + e.Message());
    return 0;
  }
  // Every queued answer can be taken once; an armed fault fires on its use.
  std::string answer;
  script.TakeAnswer("RunProcess:PCB:Jump", answer);
  try
  {
    for (int i = 0; i < 3; ++i)
      script.Hit("IClient.OpenDocument");
  }
  catch (const EHostError&)
  {
  }
  return 0;
}

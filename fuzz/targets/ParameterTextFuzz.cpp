// Process parameter texts: any text gives its pairs by name; a value put into a text reads back
// trimmed, and a name ("|", "=") or value ("|") the text cannot carry is refused and leaves it
// unchanged.
#include "fuzz/FuzzTarget.h"
#include "platform/host/HostError.h"
#include "platform/host/Processes.h"
#include "platform/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  const std::string text = FuzzText(aData, aSize);
  // The text as a parameter text from outside: every name in it reads.
  std::string value;
  GetParameter(text, "Location.X", value);
  GetParameter(text, "", value);
  // The text split into a name and a value put into a parameter text.
  const size_t cut = text.find('\n');
  const std::string name = text.substr(0, cut == std::string::npos ? 0 : cut);
  const std::string given = cut == std::string::npos ? text : text.substr(cut + 1);
  std::string parameters = "Object=location|Location.X=1";
  const std::string before = parameters;
  try
  {
    PutParameter(parameters, name.empty() ? "Address" : name, given);
  }
  catch (const EHostError&)
  {
    FUZZ_CHECK(parameters == before, "a refused value changed the text");
    FUZZ_CHECK(name.find_first_of("|=") != std::string::npos ||
                   given.find('|') != std::string::npos,
               "a name without \"|\" or \"=\" and a value without \"|\" were refused");
    return 0;
  }
  std::string back;
  FUZZ_CHECK(GetParameter(parameters, name.empty() ? "Address" : name, back),
             "a value put into the text is not found");
  FUZZ_CHECK(back == Trim(given), "a value put into the text reads back changed");
  return 0;
}

// STEP files: any bytes imported by the substitute CAD program (LoadFile4) and read as an imported
// feature's stored STEP text are refused with one line naming the file, or give a document whose
// features, bodies and export summary can be walked; nothing but the program's own error may
// escape. The kernel's reading runs in a child process first, so a file that trips the kernel
// ends the child, never this run. The children are forked by a reader process, which the first
// reading forks only while the process has one thread: a reading refused for want of it reaches
// nothing of the kernel, and ends the run (libFuzzer's RSS limit runs a thread of its own, started
// before any input; scripts/fuzz turns it off here).
// Both ways reach the same kernel reading, each with a child's reading and the program's: under
// the fuzzing engine an input of even length goes the file's way and one of odd length the stored
// text's (half the readings, twice the inputs a second; a mutation that adds or drops a byte
// crosses over); the replay of the seeds and regression inputs takes every input both ways.
#include "fuzz/FuzzTarget.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwModel.h"
#include "platform/cad/sim/SimSwStep.h"

#include <memory>
#include <string>

namespace
{

/// Ends the run when the reading was refused because no child could be made.
void CheckTheChildRan(const std::string& aWhy)
{
  FUZZ_CHECK(aWhy.find("could not start the reader") == std::string::npos,
             "the STEP reader's child process was not started: " + aWhy);
}

void Walk(const std::shared_ptr<IModelDoc2>& aDocument)
{
  for (auto feature = aDocument->FirstFeature(); feature; feature = feature->GetNextFeature())
  {
    feature->Name();
    feature->GetTypeName();
    feature->GetBox();
    for (const auto& face : feature->GetFaces())
      if (face)
        face->GetBox();
  }
  if (const auto part = std::dynamic_pointer_cast<IPartDoc>(aDocument))
    for (const auto& body : part->GetBodies2(0, false))
      if (body)
        body->GetBodyBox();
  if (const auto configuration = aDocument->GetActiveConfiguration())
    if (const auto root = configuration->GetRootComponent3(true))
      for (const auto& child : root->GetChildren())
        if (child)
          child->GetBox(false, false);
  SimSwExportSummary(*std::dynamic_pointer_cast<TSimSwModel>(aDocument));
}

/// The text as a STEP file the CAD program opens, its document walked.
void ReadAsAFile(const std::string& aText)
{
  const std::string file = FuzzWriteFile("model.step", aText);
  auto session = std::make_shared<TSimSldWorks>();
  session->CallLog.Logging = false;
  try
  {
    int errors = 0;
    const auto document = session->LoadFile4(file, "r", nullptr, errors);
    if (!document)
    {
      const std::string& why = session->LastLoadError;
      CheckTheChildRan(why);
      FUZZ_CHECK(errors != 0, "no document and no error");
      FUZZ_CHECK(!why.empty() && FuzzPlainLine(why), "a refusal is one line: " + why);
      FUZZ_CHECK(why.rfind(file + ": ", 0) == 0, "a refusal names the file: " + why);
    }
    else
      Walk(document);
  }
  catch (const ESwError&)
  {
  }
}

/// The text as the stored STEP text of an imported feature (a part document's).
void ReadAsAStoredText(const std::string& aText)
{
  TSimSwImported imported;
  imported.Step = aText;
  std::string error;
  if (!SimSwReadImported(imported, error))
  {
    CheckTheChildRan(error);
    FUZZ_CHECK(!error.empty() && FuzzPlainLine(error), "a refusal is one line: " + error);
  }
  else
    FUZZ_CHECK(!imported.Shapes.empty(), "read without shapes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  const std::string text = FuzzText(aData, aSize);
  if (!FuzzUnderEngine || aSize % 2 == 0)
    ReadAsAFile(text);
  if (!FuzzUnderEngine || aSize % 2 == 1)
    ReadAsAStoredText(text);
  return 0;
}

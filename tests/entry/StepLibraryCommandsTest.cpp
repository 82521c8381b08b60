// The library commands of STEP models on the example library: parts made from the footprints'
// embedded models beside the library, and the list of the shown footprint's bodies.
#include "entry/UtilityCommands.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Environment.h"
#include "platform/win/Files.h"
#include "tests/entry/EntryFixture.h"

#include <filesystem>

namespace
{

namespace fs = std::filesystem;

// Built from this source file's own path, two folders up from tests/entry, so the example library
// is found beside the sources.
const fs::path cExamplesDir = fs::path(__FILE__).parent_path() / ".." / ".." / "examples";

class StepLibraryCommandsTest : public TEntryTest
{
protected:
  void SetUp() override
  {
    TEntryTest::SetUp();
    Folder = CreateUniqueTempDir("vantori-steplibrary-");
    // From here on a path such as C:\Designs\CAP-D5.sldprt and Folder + "/Designs/CAP-D5.sldprt"
    // name the same file; the tests use both forms.
    SetDriveRoot("C", Folder);
    ForceDirectories(Folder + "/appdata");
    AppData = std::make_unique<TEnvironmentScope>("APPDATA", Folder + "/appdata");
    Server = std::make_shared<TSimSwServer>();
    ExchangeSwServer(Server);
    // An empty string means the library opened; otherwise the returned text appears in the failure
    // message.
    ASSERT_EQ(Sim.OpenBoardFile((cExamplesDir / "step-library.json").string()), "");
  }
  // Undoes SetUp while the base fixture is still up: the server and both redirections into Folder
  // go before the folder itself is deleted.
  void TearDown() override
  {
    ExchangeSwServer(nullptr);
    AppData.reset();
    SetDriveRoot("C", "");
    DeleteTree(Folder);
    TEntryTest::TearDown();
  }
  std::vector<std::string> PanelTexts() const
  {
    std::vector<std::string> Texts;
    for (const auto& Row : Sim.Messages()->Rows)
      Texts.push_back(Row.MessageText);
    return Texts;
  }

  std::string Folder;
  // Held by pointer so that TearDown can end the scope before Folder is deleted, not when the
  // fixture is destroyed.
  std::unique_ptr<TEnvironmentScope> AppData;
  std::shared_ptr<TSimSwServer> Server;
};

TEST_F(StepLibraryCommandsTest, OnePartPerFootprintWithAModelBesideTheLibrary)
{
  ForceDirectories(Folder + "/Designs");
  RunCreatePartsFromPcbLib();
  // Three footprints, one with an embedded model: one part, named after it.
  std::vector<std::string> Parts;
  // The iterator throws if the folder does not exist. Its order is unspecified, which is harmless
  // while one part is expected.
  for (const auto& Entry : fs::directory_iterator(Folder + "/Designs"))
    if (Entry.path().extension() == ".sldprt")
      Parts.push_back(Entry.path().filename().string());
  EXPECT_EQ(Parts, std::vector<std::string>{"CAP-D5.sldprt"});
  int Errors = 0, Warnings = 0;
  const auto Part =
      Server->Start()->OpenDoc6("C:\\Designs\\CAP-D5.sldprt", swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Part) << Errors;
  EXPECT_EQ(std::dynamic_pointer_cast<IPartDoc>(Part)->GetBodies2(0, false).size(), 1u);
}

TEST_F(StepLibraryCommandsTest, TheShownFootprintsBodiesAreListed)
{
  RunSetLibComponentStepFile();
  const auto Texts = PanelTexts();
  ASSERT_GE(Texts.size(), 2u);
  EXPECT_NE(std::find(Texts.begin(), Texts.end(), "C:\\Models\\cap-d5.step | Embedded | Generic"),
            Texts.end());
  // rfind with position 0 matches only at the start of the row, so this is a prefix test that
  // leaves the body's name open.
  EXPECT_TRUE(std::any_of(Texts.begin(), Texts.end(),
                          [](const std::string& T) { return T.rfind("Body Name : ", 0) == 0; }))
      << ::testing::PrintToString(Texts);
}

} // namespace

// The search-path dialog: the checks on show, adding, removing and moving folders, and the
// path-list file saved (sorted; new, overwritten, appended or left) and loaded (in file order).
#include "ui/OrderedPaths.h"

#include "platform/rtl/FileIO.h"
#include "tests/support/GlobalStateFixture.h"

#include <algorithm>
#include <filesystem>

namespace
{

// Scripts of user actions are played against the search-path dialog, and its entries, message
// boxes and saved files are compared afterwards. Every test gets a temporary folder with the
// subfolders A and B, which exist, while entries such as C:\Gone stand for missing ones. Missing
// entries bring up a question as the dialog is shown, so a script must answer those before its
// first click. Dialog() fills in the fields and queues the script, and a test may still change
// fields before ShowModal.
class SearchPathTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    // The folder carries the test's name, so tests do not share one.
    Folder = std::filesystem::temp_directory_path() /
             ("vantori-paths-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left behind.
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder / "A");
    std::filesystem::create_directories(Folder / "B");
  }
  void TearDown() override
  {
    std::filesystem::remove_all(Folder);
    TGlobalStateTest::TearDown();
  }
  /// The dialog as the preferences open it, with its entries and the user's actions queued.
  std::unique_ptr<TSearchPath> Dialog(const std::vector<std::string>& aEntries,
                                      const std::vector<std::string>& aActions)
  {
    auto dialog = std::make_unique<TSearchPath>();
    dialog->fReg = GlobalReg;
    dialog->Caption = "Part Folder Search List";
    // Given with its leading point, which the dialog must take off when it is shown.
    dialog->FPathListExt = ".sp";
    dialog->FPromptTitle = "Path List";
    dialog->FInitialDir = "C:\\Designs\\";
    dialog->FFileName = "Rectangular";
    for (const std::string& entry : aEntries)
      dialog->PathList.Items.Add(entry);
    TStringList script;
    for (const std::string& line : aActions)
      script.Add(line);
    Dialogs->QueueScript(script);
    return dialog;
  }
  static std::vector<std::string> Entries(const TSearchPath& aDialog)
  {
    return {aDialog.PathList.Items.begin(), aDialog.PathList.Items.end()};
  }
  /// The first dialog of that kind shown since the record was cleared.
  TShownDialog Shown(TShownDialog::TKind aKind)
  {
    for (const TShownDialog& shown : Dialogs->Shown())
      if (shown.Kind == aKind)
        return shown;
    // The failure is recorded and an empty record returned, so the test goes on to its other
    // checks.
    ADD_FAILURE() << "no such dialog";
    return {};
  }
  std::string Dir(const char* aName) const { return (Folder / aName).string(); }
  static std::string Read(const std::string& aFile)
  {
    std::string bytes;
    ReadFileBytes(aFile, bytes);
    return bytes;
  }

  std::filesystem::path Folder;
};

TEST_F(SearchPathTest, ShowChecksTheFieldsAndOffersMissingFoldersForRemoval)
{
  auto dialog =
      Dialog({Dir("A"), "C:\\Gone", "", "C:\\Also Gone"}, {"OK", "OK", "No", "Yes", "Click OK"});
  // The name and the store are taken away after Dialog() set them and before showing, because the
  // checks run on show. The first two "OK" answers close their messages; "No" and "Yes" then
  // answer for the two missing folders, in list order.
  dialog->FFileName.clear();
  dialog->fReg = nullptr;
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(dialog->FPathListExt, "sp") << "the leading point goes";
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Registry component not assigned",
                                                  "Default filename not assigned",
                                                  "C:\\Gone does not exist, Delete?",
                                                  "C:\\Also Gone does not exist, Delete?"}));
  EXPECT_EQ(Entries(*dialog), (std::vector<std::string>{Dir("A"), "C:\\Gone", ""}))
      << "No keeps an entry, Yes removes it, an empty one is not offered";
  EXPECT_EQ(dialog->PathList.ItemIndex(), 0);

  // With a store: the place comes from it (defaults 250 and 300) and goes back on OK.
  auto placed = Dialog({}, {"Click OK"});
  placed->ShowModal();
  EXPECT_EQ(placed->Top, 250);
  EXPECT_EQ(placed->Left, 300);
  EXPECT_EQ(GlobalReg->GetIntegerFromRegistry("SearchPathFormLeft"), 300);
  // With no entry and no typed folder there is nothing to add or remove.
  EXPECT_FALSE(placed->AddButton.Enabled);
  EXPECT_FALSE(placed->RemoveButton.Enabled);
}

TEST_F(SearchPathTest, AddRemoveAndMove)
{
  auto dialog = Dialog({"C:\\Parts", Dir("A")},
                       {"No", "Set editFolder = x", "Set editFolder = c:\\parts",
                        "Click Add",                                          // listed: nothing
                        "Set editFolder = C:\\New", "Click Add", "No",        // missing, declined
                        "Set editFolder = " + Dir("B"), "Click Add",          // added and selected
                        "Click UpButton", "Click UpButton", "Click UpButton", // to the top
                        "Click UpButton",                                     // at the top: nothing
                        "Select PathList > C:\\Parts", "Click Remove",        // the first after it
                        "Click OK"});
  dialog->ShowModal();
  // Two questions in all: one on show and one for C:\New. Typing c:\parts raises none, because it
  // matches a listed entry whatever its case.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"C:\\Parts does not exist, Delete?",
                                                  "C:\\New does not exist, continue?"}));
  // Before the removal the list is B, C:\Parts, A. C:\New was declined and did not get in.
  EXPECT_EQ(Entries(*dialog), (std::vector<std::string>{Dir("B"), Dir("A")}));
  EXPECT_EQ(dialog->PathList.ItemIndex(), 0);
  // The edit field follows the selection, which falls on B after the removal.
  EXPECT_EQ(dialog->editFolder.Text(), Dir("B"));

  auto down = Dialog({Dir("A"), Dir("B")},
                     {"Select PathList > " + Dir("B"), "Click DownButton",
                      "Select PathList > " + Dir("A"), "Click DownButton", "Click OK"});
  down->ShowModal();
  EXPECT_EQ(Entries(*down), (std::vector<std::string>{Dir("B"), Dir("A")}))
      << "the last stays, the first moves down";
  // A moves from 0 to 1 and stays selected, so a further click would act on the same folder.
  EXPECT_EQ(down->PathList.ItemIndex(), 1);

  // A list of one empty entry has it replaced.
  auto empty = Dialog({""}, {"Set editFolder = " + Dir("A"), "Click Add", "Click OK"});
  empty->ShowModal();
  EXPECT_EQ(Entries(*empty), (std::vector<std::string>{Dir("A")}));
}

TEST_F(SearchPathTest, SaveToSortsAndOverwritesAppendsOrCancelsAndLoadFromKeepsFileOrder)
{
  const std::string file = (Folder / "list.sp").string();
  auto first = Dialog({"C:\\B", "C:\\A", "c:\\b"},
                      {"No", "No", "No", "Click Save to", "Pick " + file, "Click OK"});
  // The three leading "No" answers keep the missing folders in the list, so that all of them reach
  // the save.
  first->ShowModal();
  // C:\B and c:\b count as the same folder, and the spelling listed first is kept.
  EXPECT_EQ(Read(file), "C:\\A\r\nC:\\B\r\n") << "sorted, the duplicate dropped";
  const TShownDialog save = Shown(TShownDialog::dkSave);
  EXPECT_EQ(save.Caption, "Save Path List");
  EXPECT_EQ(save.Filter, "All Files (*.*)|*.*|Path List(*.sp)|*.sp");
  EXPECT_EQ(save.FilterIndex, 2);
  // The suggested name is the default file name, a point and the extension, which must therefore
  // hold no point of its own.
  EXPECT_EQ(save.InitialFileName, "Rectangular.sp");

  struct TCase
  {
    const char* Answer;
    const char* Expected;
  };
  // The dialog lists just C:\C against a file with A and B: Cancel leaves the two, No gives all
  // three, and Yes leaves C alone.
  const TCase cases[] = {{"Cancel", "C:\\A\r\nC:\\B\r\n"},
                         {"No", "C:\\A\r\nC:\\B\r\nC:\\C\r\n"},
                         {"Yes", "C:\\C\r\n"}};
  for (const TCase& c : cases)
  {
    SCOPED_TRACE(c.Answer);
    // Restored in every round, as the round before may have changed the file.
    ASSERT_TRUE(WriteFileAtomically(file, "C:\\A\r\nC:\\B\r\n"));
    Dialogs->ClearRecord();
    Dialog({"C:\\C"}, {"No", "Click Save to", "Pick " + file, c.Answer, "Click OK"})->ShowModal();
    EXPECT_EQ(Read(file), c.Expected);
    // The last box is read, because the question about the missing C:\C comes before it.
    EXPECT_EQ(BoxTexts().back(), "Yes to OverWrite, No to Append, Cancel to do nothing");
    const auto& shown = Dialogs->Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const TShownDialog& d)
                            { return d.Caption == "Path List File Exists"; }));
  }

  // The file is out of alphabetical order, so a load that sorted would be noticed.
  ASSERT_TRUE(WriteFileAtomically(file, "C:\\Z\r\nC:\\A\r\n"));
  auto load = Dialog({Dir("A")}, {"Click Load From", "Pick " + file, "Click Cancel"});
  load->ShowModal();
  // The file's folders replace the old entry rather than joining it, and they are taken without a
  // question although they are missing.
  EXPECT_EQ(Entries(*load), (std::vector<std::string>{"C:\\Z", "C:\\A"}));
  EXPECT_EQ(Shown(TShownDialog::dkOpen).Caption, "Load Path List");

  // Lines go in by Add's rules: trimmed; blank, repeated (in any case) and control-character
  // lines stay out, and one box gives their numbers.
  ASSERT_TRUE(WriteFileAtomically(
      file, "C:\\Parts\r\n\r\n\x01"
            "bin\xff\r\nc:\\parts\r\n  C:\\Parts  \r\n  D:\\Lib\t\r\n C:\\Lib \r\n"));
  Dialogs->ClearRecord();
  auto stray = Dialog({}, {"Click Load From", "Pick " + file, "OK", "Click Cancel"});
  stray->ShowModal();
  EXPECT_EQ(Entries(*stray), (std::vector<std::string>{"C:\\Parts", "C:\\Lib"}));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Lines not loaded : 2, 3, 4, 5, 6"}));
}

} // namespace

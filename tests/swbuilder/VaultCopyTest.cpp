// The link's vault branch: the login of a request, the parts copied from the vault project into
// the working folder before the placement list is built, and what is reported when that fails.
#include "swbuilder/VaultViewer.h"
#include "tests/support/BoardText.h"
#include "tests/swbuilder/VaultFixture.h"

#include <algorithm>

namespace
{

// Fills the vault project with files named after the board's footprints, then runs the link's
// build, part review or copy alone. The results are read from the link's status and error lists,
// the files on the simulated drive C and the client's login count. The registry has to be set
// before a link is made and started, so tests that change it make a new link afterwards.
class VaultCopyTest : public TVaultLinkTest
{
protected:
  void SetUp() override
  {
    TVaultLinkTest::SetUp();
    GlobalReg->SetBooleanInRegistry("UsePdmWorksVault", true);
    CheckIn("SOIC8.sldprt", "soic8 part", {"Default", "Rev2"});
    CheckIn("0805.sldprt", "0805 part");
    // This footprint exists in the vault as an assembly alone, so its copy succeeds only if
    // .sldasm is tried as well as .sldprt.
    CheckIn("RADIAL-5MM.sldasm", "radial assembly");
    ASSERT_TRUE(OpenBoardText(Sim, ExampleText("rectangular-board.json")));
    Link = MakeLink();
  }
  /// A link set up, and started as a request without connection starts it.
  std::unique_ptr<TToSw> MakeLink()
  {
    // The call is qualified because this method hides the base one of the same name; unqualified
    // it would call itself without end.
    auto Made = TVaultLinkTest::MakeLink();
    Made->InitialiseSettings(false);
    return Made;
  }
  const TStringList& Status() const { return *Link->FStatusReportList; }
  const TStringList& Errors() const { return *Link->FErrorReportList; }
  std::vector<std::string> Lines(const TStringList& aList, const std::string& aStart) const
  {
    std::vector<std::string> Result;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The order of the list is kept.
    for (const auto& Line : aList)
      if (Line.rfind(aStart, 0) == 0)
        Result.push_back(Line);
    return Result;
  }
};

TEST_F(VaultCopyTest, ABuildLogsInTwiceAndCopiesThePartsItsComponentsNeed)
{
  Link->CreatePartPlacementListFromPcbExt();
  EXPECT_TRUE(Has(Status(), "PDMWorks login OK"));
  EXPECT_TRUE(Has(Status(), "PDMWorks Project : Boards"));
  EXPECT_TRUE(Has(Status(), "PDMWorks Working Folder does not exist : C:\\Vault\\"));
  EXPECT_TRUE(Has(Status(), "Created PDMWorks Working Folder : C:\\Vault\\"));
  EXPECT_TRUE(Has(Status(), "Logged in to PDMWorks | Server : SRV | User Name: ann"));
  // The whole vector is compared, so this also fixes the order of the copies and that no part is
  // copied twice.
  EXPECT_EQ(
      Lines(Status(), "Part copied"),
      (std::vector<std::string>{"Part copied to Working Folder C:\\Vault\\SOIC8.sldprt",
                                "Part copied to Working Folder C:\\Vault\\0805.sldprt",
                                "Part copied to Working Folder C:\\Vault\\RADIAL-5MM.sldasm"}))
      << Status().Text();
  EXPECT_EQ(Bytes("C:\\Vault\\SOIC8.sldprt"), "soic8 part");
  EXPECT_EQ(Bytes("C:\\Vault\\RADIAL-5MM.sldasm"), "radial assembly");
  // CopyPartsFromPdmVault logs in by itself, which accounts for one of the two; the build's own
  // login is the other.
  EXPECT_EQ(Client->LoginCount(), 2);
  EXPECT_TRUE(Link->FUsePdmVault);
  EXPECT_EQ(Errors().Count(), 0) << Errors().Text();
  // The placement list takes its parts from the working folder.
  ASSERT_EQ(Link->FPartPlacementList->Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Link->FPartPlacementList->GetPartRecord(i)->FActualPart.rfind("C:\\Vault\\", 0), 0u)
        << Link->FPartPlacementList->GetPartRecord(i)->FActualPart;
}

TEST_F(VaultCopyTest, APartInTheWorkingFolderStaysAndTheLibraryExtensionIsTriedFirst)
{
  // Checked in after 0805.sldprt, yet the .sldprt must still be the one copied, and the .sldasm
  // must not come along with it.
  CheckIn("0805.sldasm", "0805 assembly");
  // The vault now holds a newer revision than the one from SetUp, and even so the file already in
  // the working folder must not be replaced.
  CheckIn("SOIC8.sldprt", "soic8 revision 2", {"Default"});
  ForceDirectories("C:\\Vault");
  ASSERT_TRUE(WriteFileAtomically(NativePath("C:\\Vault\\SOIC8.sldprt"), "mine"));
  Link->CreatePartPlacementListFromPcbExt();
  EXPECT_TRUE(Has(Status(), "PDMWorks Working Folder exists : C:\\Vault\\"));
  EXPECT_TRUE(Has(Status(),
                  "Part exists in Working Folder C:\\Vault\\SOIC8.sldprt | not copied from Vault"));
  EXPECT_EQ(Bytes("C:\\Vault\\SOIC8.sldprt"), "mine");
  EXPECT_EQ(Bytes("C:\\Vault\\0805.sldprt"), "0805 part");
  EXPECT_FALSE(FileExists("C:\\Vault\\0805.sldasm"));
}

TEST_F(VaultCopyTest, ShowMissingPartsCopiesThePartsBeforeListingThem)
{
  const auto Missing = [this]
  {
    const auto Texts = PanelTexts();
    return std::count(Texts.begin(), Texts.end(), "Components with no Corresponding 3D Part");
  };
  GlobalReg->SetBooleanInRegistry("UsePdmWorksVault", false);
  // The base MakeLink is used on purpose: the fixture's own would call InitialiseSettings first,
  // while here ReviewPartXref is the first request made on the link.
  Link = TVaultLinkTest::MakeLink();
  Link->ReviewPartXref(1);
  ASSERT_EQ(Missing(), 1) << "without the vault every part is missing";
  // Without this the heading from the first review would still be counted, and Missing() would
  // give 1 after the second.
  Sim.Messages()->Rows.clear();

  GlobalReg->SetBooleanInRegistry("UsePdmWorksVault", true);
  Link = TVaultLinkTest::MakeLink();
  Link->ReviewPartXref(1);
  EXPECT_EQ(Bytes("C:\\Vault\\SOIC8.sldprt"), "soic8 part");
  EXPECT_EQ(Bytes("C:\\Vault\\RADIAL-5MM.sldasm"), "radial assembly");
  EXPECT_EQ(Missing(), 0);
  EXPECT_EQ(Client->LoginCount(), 2);
}

TEST_F(VaultCopyTest, AFailedLoginTurnsTheVaultOffAndTheBuildGoesOnWithThePartFolders)
{
  GlobalReg->SetStringInRegistry("PdmWorksPassword", "wrong");
  Link = MakeLink();
  Link->CreatePartPlacementListFromPcbExt();
  EXPECT_TRUE(Has(Errors(), "PDMWorks login failed"));
  EXPECT_FALSE(Link->FUsePdmVault);
  // A build that gets in logs in twice. Here the refused login clears FUsePdmVault, so the copy's
  // login is not attempted and the count stays at 1.
  EXPECT_EQ(Client->LoginCount(), 1);
  EXPECT_TRUE(Lines(Status(), "Part copied").empty());
  // The list still has its three records, as with a working vault; only the copying is left out.
  EXPECT_EQ(Link->FPartPlacementList->Count(), 3);
  EXPECT_TRUE(BoxTexts().empty()) << "a refused password says so in the report only";
}

TEST_F(VaultCopyTest, AMissingProjectOrFolderEndsTheCopy)
{
  GlobalReg->SetStringInRegistry("PdmWorksProject", "Nope");
  Link = MakeLink();
  Link->CopyPartsFromPdmVault();
  EXPECT_TRUE(Has(Errors(), "Failed to get Pdmw Project : Nope"));
  EXPECT_EQ(FormsShown(), std::vector<std::string>{"PDM Works Vault Viewer"});
  EXPECT_FALSE(FileExists("C:\\Vault\\SOIC8.sldprt"));

  // The project is still "Nope", but the folder is checked before the login and the project, so
  // this copy ends with the folder error.
  GlobalReg->DeleteEntry("PdmWorksPartFolder");
  Link = MakeLink();
  Link->CopyPartsFromPdmVault();
  EXPECT_TRUE(Has(Errors(), "PDMWorks Folder not assigned"));
  // The count covers both copies, and its one login is the first copy's. It also shows that
  // InitialiseSettings(false) does not log in, although three links were started with it.
  EXPECT_EQ(Client->LoginCount(), 1) << "no login without a folder";
}

TEST_F(VaultCopyTest, ACopyThatFailsIsReportedAndTheOthersStillCome)
{
  TSimVaultDocument Soic;
  ASSERT_TRUE(Store->LatestDocument("SOIC8.sldprt", Soic));
  // Only the stored bytes go; the vault still lists the document, so the part is found and it is
  // the copy that fails, with a result code.
  std::filesystem::remove(Soic.StoredFile);
  // The parts are copied in the order SOIC8, 0805, RADIAL-5MM, so the second copy is 0805's. Its
  // failure is reported with a message text instead of a result code, and the third part must
  // still arrive after both.
  Faults.Arm("Vault.Copy", 2);
  Link->CopyPartsFromPdmVault();
  EXPECT_TRUE(
      Has(Errors(), "Failed to copy part to PDMWorks Folder C:\\Vault\\SOIC8.sldprt | result 2"))
      << Errors().Text();
  EXPECT_TRUE(Has(Errors(), "Failed to copy part to PDMWorks Folder C:\\Vault\\0805.sldprt | Copy "
                            "from the vault failed"))
      << Errors().Text();
  EXPECT_TRUE(Has(Status(), "Part copied to Working Folder C:\\Vault\\RADIAL-5MM.sldasm"));
}

TEST_F(VaultCopyTest, AVaultNameWithAPathOrDotsNeverWritesOutsideTheFolder)
{
  Store->AddProject("Odd", "", "");
  CheckIn("..", "escape", {"Default"}, "Odd");
  CheckIn("sub\\SOIC8.sldprt", "with a path", {"Default"}, "Odd");
  GlobalReg->SetStringInRegistry("PdmWorksProject", "Odd");
  Link = MakeLink();
  // Records asking for the vault's own names, beside those the board's components add.
  for (const auto& [Name, Ext] : {std::pair<std::string, std::string>{".", "."},
                                  std::pair<std::string, std::string>{"sub\\SOIC8", ".sldprt"}})
  {
    // Name and extension are joined to form the vault name: "." and "." give "..", the name
    // checked in above, and "sub\SOIC8" with ".sldprt" gives the one with a path.
    TIdfPartPlacementObject Record;
    Record.FPartName = Name;
    Record.FPartExt = Ext;
    Link->FPartPlacementList->AddFromRecord(Record);
  }
  Link->CopyPartsFromPdmVault();
  EXPECT_TRUE(
      Has(Errors(), "Failed to copy part to PDMWorks Folder C:\\Vault\\.. | invalid file name"))
      << Errors().Text();
  EXPECT_TRUE(Has(Status(), "Part copied to Working Folder C:\\Vault\\SOIC8.sldprt"))
      << Status().Text();
  // The bytes show that the document with "sub\" in its name was the one copied, under its bare
  // file name.
  EXPECT_EQ(Bytes("C:\\Vault\\SOIC8.sldprt"), "with a path");
  std::vector<std::string> Entries;
  // The walk starts at the root of drive C, one level above the working folder, so a file written
  // beside that folder or a "sub" folder inside it would show up as an extra entry.
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder + "/c"))
    Entries.push_back(std::filesystem::relative(Entry.path(), Folder + "/c").string());
  // Directory iteration has no fixed order, so the entries are sorted before they are compared.
  std::sort(Entries.begin(), Entries.end());
  EXPECT_EQ(Entries, (std::vector<std::string>{"Vault", "Vault/SOIC8.sldprt"}));
}

} // namespace

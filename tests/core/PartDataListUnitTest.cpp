// The part cross-reference list: the line forms written and read, case-blind keys, merging, the
// whole-file write over a read-only file, and the ECAD hint map import.
#include "core/PartDataListUnit.h"

#include "platform/rtl/FileIO.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <sys/stat.h>

using namespace PartDataListUnit;

namespace
{

// Checks the part cross-reference list through the files it reads and writes, mostly byte for
// byte. Entries go from a file or from Entry() into the list, are looked up by key without regard
// to case, and come out again in a line form chosen by fPartSelectionIndex, which has to be set
// before loading a comma file or saving. Message boxes and file pickers are simulated: an answer
// is queued before the call that asks for it, and the boxes shown are compared afterwards. The
// files live in a temporary folder owned by the fixture.
class PartDataListTest : public TGlobalStateTest
{
protected:
  void SetUp() override { TGlobalStateTest::SetUp(); }
  std::string File(const std::string& aName) const { return Temp.File(aName); }
  static std::string Read(const std::string& aFile) { return TTempFolder::Read(aFile); }
  static void Write(const std::string& aFile, const std::string& aBytes)
  {
    TTempFolder::Write(aFile, aBytes);
  }
  // Makes an entry keyed by package name, with the part number left empty. The configuration is
  // set afterwards because Create takes only the other three fields.
  static PPartData Entry(const std::string& aKey, const std::string& aPart,
                         const std::string& aConfig = "")
  {
    auto Result = TPartData::Create(aKey, "", aPart);
    Result->FConfigName = aConfig;
    return Result;
  }
  // gtest builds a new fixture for each test, so each test has a folder object of its own.
  TTempFolder Temp{"xref"};
};

// The bar is written only in front of a configuration, so an entry without one ends right after
// the part. Lines end in CR LF, the last one included.
TEST_F(PartDataListTest, PackageNameFormWritesConfigurationOnlyWhenThere)
{
  TPartDataList List;
  List.Add(Entry("R0603", "parts\\r.sldprt", "Cfg2"));
  List.Add(Entry("C0805", "c.sldprt"));
  // An entry without a part is still written, as the key and a bare equals sign, so the key is not
  // lost from the file.
  List.Add(Entry("X1", ""));
  ASSERT_TRUE(List.SaveXrefDataToFile(File("a.xrf")));
  EXPECT_EQ(Read(File("a.xrf")), "R0603=parts\\r.sldprt|Cfg2\r\nC0805=c.sldprt\r\nX1=\r\n");
}

TEST_F(PartDataListTest, OtherFormsWriteTheirKeyOrCommaLines)
{
  TPartDataList List;
  auto Both = TPartData::Create("SOIC8", "PN-1", "s.sldprt");
  Both->FConfigName = "Cfg";
  List.Add(Both);
  // Form 1 puts the part number in front of the equals sign, and the package name does not appear
  // in the line.
  List.fPartSelectionIndex = 1;
  ASSERT_TRUE(List.SaveXrefDataToFile(File("1.xrf")));
  EXPECT_EQ(Read(File("1.xrf")), "PN-1=s.sldprt|Cfg\r\n");
  // Form 2 writes package, number and part with commas and has no place for the configuration, so
  // Cfg is missing from this file.
  List.fPartSelectionIndex = 2;
  ASSERT_TRUE(List.SaveXrefDataToFile(File("2.xrf")));
  EXPECT_EQ(Read(File("2.xrf")), "SOIC8,PN-1,s.sldprt\r\n");
  List.fPartSelectionIndex = 7; // unknown values write the package-name form
  ASSERT_TRUE(List.SaveXrefDataToFile(File("7.xrf")));
  EXPECT_EQ(Read(File("7.xrf")), "SOIC8=s.sldprt|Cfg\r\n");
}

// The same line is read once with its key as package name and once as part number; the other key
// field stays empty. The first equals sign ends the key, and the first bar after it ends the part.
TEST_F(PartDataListTest, NameValueReaderTakesAllTextAfterTheFirstEquals)
{
  struct Case
  {
    const char* Name;
    const char* Line;
    const char* Key;
    const char* Part;
    const char* Config;
  };
  // In R1=a=b.sldprt|C=1 the later equals signs stay in the part and in the configuration. Quotes
  // around the whole value disappear from both halves, while a lone opening quote before a part
  // with a configuration remains part of the name. A line without an equals sign is all key, and a
  // blank line gives an empty entry, not an error.
  const Case Cases[] = {
      {"plain", "R1=r.sldprt|Cfg", "R1", "r.sldprt", "Cfg"},
      {"second equals kept", "R1=a=b.sldprt|C=1", "R1", "a=b.sldprt", "C=1"},
      {"quoted key and value", "\"R 1\"=\"p.sldprt|Cfg\"", "R 1", "p.sldprt", "Cfg"},
      {"quote before a configuration stays", "R1=\"p.sldprt|Cfg", "R1", "\"p.sldprt", "Cfg"},
      {"no equals", "LONE", "LONE", "", ""},
      {"blank", "", "", "", ""},
      {"no part", "X1=", "X1", "", ""},
  };
  for (const Case& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    auto ByPackage = TPartData::CreateFromNameValueLineForPackageName(C.Line);
    EXPECT_EQ(ByPackage->FPackageName, C.Key);
    EXPECT_EQ(ByPackage->FPartNumber, "");
    EXPECT_EQ(ByPackage->FPartName, C.Part);
    EXPECT_EQ(ByPackage->FConfigName, C.Config);
    auto ByNumber = TPartData::CreateFromNameValueLineForPartNumber(C.Line);
    EXPECT_EQ(ByNumber->FPartNumber, C.Key);
    EXPECT_EQ(ByNumber->FPackageName, "");
    EXPECT_EQ(ByNumber->FPartName, C.Part);
  }
}

// A path may itself contain an equals sign. Loading and saving has to give back the same bytes,
// with and without a configuration.
TEST_F(PartDataListTest, PathWithEqualsSurvivesLoadAndSave)
{
  Write(File("in.xrf"), "R1=C:\\a=b.sldprt|Cfg\r\nR2=a=b.sldprt\r\n");
  TPartDataList List;
  ASSERT_TRUE(List.LoadPackageNameDataFromXrefFile(File("in.xrf")));
  ASSERT_TRUE(List.SaveXrefDataToFile(File("out.xrf")));
  EXPECT_EQ(Read(File("out.xrf")), "R1=C:\\a=b.sldprt|Cfg\r\nR2=a=b.sldprt\r\n");
}

TEST_F(PartDataListTest, KeysDifferingInCaseAreOneKey)
{
  // The first two lines differ only in the case of their key, so three lines give two entries.
  Write(File("in.xrf"), "soic8=first.sldprt\r\nSOIC8=second.sldprt\r\nR1=r.sldprt\r\n");
  TPartDataList List;
  ASSERT_TRUE(List.LoadPackageNameDataFromXrefFile(File("in.xrf")));
  ASSERT_EQ(List.Count(), 2); // the first occurrence wins
  EXPECT_EQ(List.GetPartRecord(0)->FPartName, "first.sldprt");
  EXPECT_EQ(List.GetIndexOfPackageName("Soic8"), 0);
  EXPECT_EQ(List.GetPartName("SoIc8", ""), "first.sldprt");

  // Added by hand, both stay: first-match lookups give the first, the both-option lookup the last.
  List.Add(TPartData::Create("SOIC8", "", "third.sldprt"));
  EXPECT_EQ(List.GetIndexOfPackageName("soic8"), 0);
  EXPECT_EQ(List.GetIndex(*TPartData::Create("Soic8", "", "")), 0);
  // The list now holds soic8, R1 and SOIC8. A lookup by package name stops at index 0, while this
  // one ends at the last match, index 2.
  EXPECT_EQ(List.GetIndexForBothOption("soic8", ""), 2);
  EXPECT_EQ(List.GetIndexForBothOption("nothing", ""), -1);
  // Removes the first match only, which uncovers the entry added by hand.
  EXPECT_TRUE(List.DeleteEntry("SOIC8", ""));
  EXPECT_EQ(List.GetPartName("soic8", ""), "third.sldprt");
  EXPECT_FALSE(List.DeleteEntry("nothing", ""));
  // A missing file is reported by the result and leaves the two remaining entries in place, unlike
  // the comma-file loader, which ends with an empty list.
  EXPECT_FALSE(List.LoadPackageNameDataFromXrefFile(File("missing.xrf")));
  EXPECT_EQ(List.Count(), 2);
}

// In a merge the file decides the order and the list decides the content. The line for b keeps its
// place but takes the list's spelling, part and missing configuration, so Old disappears; D is
// unknown to the file and goes to the end.
TEST_F(PartDataListTest, UpdateFileKeepsFileOrderAndLetsTheListWin)
{
  Write(File("x.xrf"), "A=a.sldprt\r\nb=old.sldprt|Old\r\nC=c.sldprt\r\n");
  TPartDataList List;
  List.Add(Entry("B", "new.sldprt"));
  List.Add(Entry("D", "d.sldprt", "Cfg"));
  {
    // Yes to "File exists, do you want to Update?" merges.
    Dialogs->QueueButton(mrYes);
    // The question is asked inside this call because the file already exists, so the answer had to
    // be queued beforehand.
    ASSERT_TRUE(List.SaveOrUpdate(File("x.xrf")));
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"File exists, do you want to Update?"});
  EXPECT_EQ(Read(File("x.xrf")), "A=a.sldprt\r\nB=new.sldprt\r\nC=c.sldprt\r\nD=d.sldprt|Cfg\r\n");

  Dialogs->QueueButton(mrNo); // No writes the list alone
  ASSERT_TRUE(List.SaveOrUpdate(File("x.xrf")));
  // A and C are absent, which also shows that the earlier merge did not add the file's entries to
  // the list itself.
  EXPECT_EQ(Read(File("x.xrf")), "B=new.sldprt\r\nD=d.sldprt|Cfg\r\n");
}

TEST_F(PartDataListTest, SaveOverReadOnlyFileFailsAndKeepsIt)
{
  const std::string Old = "OLD=old.sldprt\r\n";
  Write(File("ro.xrf"), Old);
  // On POSIX the right to delete a file comes from its folder, not from the file's own mode, so
  // the save has to respect the read-only state itself for this to fail.
  ASSERT_EQ(chmod(File("ro.xrf").c_str(), 0444), 0);
  TPartDataList List;
  List.Add(Entry("NEW", "new.sldprt"));
  EXPECT_FALSE(List.SaveXrefDataToFile(File("ro.xrf")));
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"Failed to delete existing Xref file : " + File("ro.xrf")});
  // The old content has to survive the refused save in full, with nothing truncated or partly
  // written.
  EXPECT_EQ(Read(File("ro.xrf")), Old);

  // Forgets the first message, so that the next comparison sees only the second failure.
  Dialogs.Sim().ClearRecord();
  // There is no old file to delete here, so the failure comes from the writing step and has its
  // own message.
  EXPECT_FALSE(List.SaveXrefDataToFile(File("no-such-folder/x.xrf")));
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"Failed to save Xref file : " + File("no-such-folder/x.xrf")});
}

TEST_F(PartDataListTest, ReadsByteOrderMarkAndAnsi)
{
  // The same entry in two encodings: UTF-8 behind a byte order mark, and below it single-byte text
  // without a mark and with bare LF line ends. Both have to arrive in memory as UTF-8, where the
  // accented letter is the two bytes C3 A9.
  Write(File("u.xrf"), "\xEF\xBB\xBFR\xC3\xA9=p\xC3\xA9.sldprt\r\n");
  Write(File("a.xrf"), "R\xE9=p\xE9.sldprt\n");
  for (const char* Name : {"u.xrf", "a.xrf"})
  {
    TPartDataList List;
    ASSERT_TRUE(List.LoadPackageNameDataFromXrefFile(File(Name)));
    ASSERT_EQ(List.Count(), 1) << Name;
    EXPECT_EQ(List.GetPartRecord(0)->FPackageName, "R\xC3\xA9") << Name;
    EXPECT_EQ(List.GetPartRecord(0)->FPartName, "p\xC3\xA9.sldprt") << Name;
  }
}

TEST_F(PartDataListTest, CommaFileMovesFieldsByForm)
{
  // Lines with two, three and four fields, one quoted field, and a package that comes twice.
  Write(File("c.csv"),
        "PKG,part.sldprt\r\nPKG2,PN2,x.sldprt\r\n\"Q\",PN3,q.sldprt,extra\r\nPKG,dup.sldprt\r\n");
  TPartDataList Form0;
  ASSERT_TRUE(Form0.LoadPartDataFromCsvFile(File("c.csv")));
  ASSERT_EQ(Form0.Count(), 3);
  // In form 0 the first field is the package and the second the part, so PKG2,PN2,x.sldprt yields
  // PN2 as its part. The second PKG line is dropped as a duplicate, which leaves three entries.
  EXPECT_EQ(Form0.GetPartRecord(0)->ObjectToCsvString(), "PKG,,part.sldprt");
  EXPECT_EQ(Form0.GetPartRecord(1)->ObjectToCsvString(), "PKG2,,PN2");
  TPartDataList Form1;
  Form1.fPartSelectionIndex = 1;
  ASSERT_TRUE(Form1.LoadPartDataFromCsvFile(File("c.csv")));
  // Form 1 reads the same two fields, but the key goes into the part number.
  EXPECT_EQ(Form1.GetPartRecord(0)->ObjectToCsvString(), ",PKG,part.sldprt");
  TPartDataList Form2;
  // Form 2 takes the first three fields as they stand and ignores a fourth. It also keeps both PKG
  // lines, hence four entries, and a two-field line leaves the part empty, which is saved as a
  // trailing comma.
  Form2.fPartSelectionIndex = 2;
  ASSERT_TRUE(Form2.LoadPartDataFromCsvFile(File("c.csv")));
  ASSERT_EQ(Form2.Count(), 4);
  EXPECT_EQ(Form2.GetPartRecord(2)->ObjectToCsvString(), "Q,PN3,q.sldprt");
  ASSERT_TRUE(Form2.PartDataSaveToFile(File("out.csv")));
  EXPECT_EQ(Read(File("out.csv")),
            "PKG,part.sldprt,\r\nPKG2,PN2,x.sldprt\r\nQ,PN3,q.sldprt\r\nPKG,dup.sldprt,\r\n");
  EXPECT_FALSE(Form2.LoadPartDataFromCsvFile(File("missing.csv")));
  // The entries of the previous load are gone even though the new file could not be read.
  EXPECT_EQ(Form2.Count(), 0);
}

TEST_F(PartDataListTest, HintMapRecords)
{
  // A record is seven lines: the marker, the package on the second, the part number on the third,
  // the file on the fifth and the end word on the seventh. The lines named unused only hold their
  // positions.
  auto Record = [](const std::string& aPkg, const std::string& aEnd)
  {
    return "map_objects_by_name\npackage \"" + aPkg + "\"\npart PN-" + aPkg + "\nunused\nfile \"" +
           aPkg + ".sldprt\"\nunused\n" + aEnd + "\n";
  };
  struct Case
  {
    const char* Name;
    std::string Text;
    bool Result;
    std::vector<std::string> Entries;
  };
  // A record is taken in before its end word is looked at, so an unclosed first record still gives
  // A but stops the walk before B. Lower-case end is enough for the file to count as a hint map,
  // but not for going on to the next record. In the last case the whole text is six lines, and the
  // file is refused.
  const Case Cases[] = {
      {"two records",
       Record("A", "END") + Record("B", "END"),
       true,
       {"A,PN-A,A.sldprt", "B,PN-B,B.sldprt"}},
      {"first record unclosed", Record("A", "x") + Record("B", "END"), true, {"A,PN-A,A.sldprt"}},
      {"lower-case end passes the check, stops the walk",
       Record("A", "end") + Record("B", "END"),
       true,
       {"A,PN-A,A.sldprt"}},
      {"markers only in the last six lines", "x\nmap_objects_by_name\na\nb\nc\nEND\n", false, {}},
  };
  for (const Case& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    // Each case compares its own dialogs, so those of the case before are cleared.
    Dialogs.Sim().ClearRecord();
    Write(File("h.map"), C.Text);
    TPartDataList List;
    Dialogs->QueuePick(File("h.map"));
    std::string Chosen;
    EXPECT_EQ(List.LoadCadenceEcadHintMap(Chosen), C.Result);
    // The chosen path is handed back even when the file turns out not to be a hint map.
    EXPECT_EQ(Chosen, File("h.map"));
    std::vector<std::string> Got;
    for (int I = 0; I < List.Count(); ++I)
      Got.push_back(List.GetPartRecord(I)->ObjectToCsvString());
    EXPECT_EQ(Got, C.Entries);
    const auto& Shown = Dialogs.Sim().Shown();
    ASSERT_FALSE(Shown.empty());
    EXPECT_EQ(Shown.front().Caption, "Browse to Ecad Hint Map file");
    if (!C.Result)
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Not a Hint Map : " + File("h.map")});
  }
  // No pick is queued for this call, so the browse dialog comes back without a file.
  TPartDataList List;
  std::string Chosen;
  EXPECT_FALSE(List.LoadCadenceEcadHintMap(Chosen)); // cancelled
}

} // namespace

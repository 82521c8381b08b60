// Host servers, documents, projects, schematic parameters and help.
#include "core/HostDocuments.h"

#include "platform/ui/sim/DialogSim.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Files.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

// Runs the host document wrappers against a simulated host and compares what they return, what the
// simulation logged and which dialogs appeared. A test first fills Sim with server records,
// documents or projects, then may arm Sim.Script() with a failure or a special answer for a named
// host call, and last calls the wrapper. Arming has to come before the call it is meant for, and
// the number given to FailOn counts calls from that moment. The derived fixtures add a focused
// project with schematic parts, and a temporary program folder for the help tests.
class HostDocumentsTest : public THostSimTest
{
protected:
  // Texts come in the order shown, so comparing the whole vector also proves that no further box
  // appeared.
  std::vector<std::string> Boxes() { return Dialogs->ShownTexts(); }
  TDialogSimScope Dialogs;
};

// ---- servers

TEST_F(HostDocumentsTest, FindServerRecordByAnyPartOfTheNameInAnyCase)
{
  Sim.addServerRecord("PCB");
  Sim.SimClient().ServerRecords.push_back(nullptr); // an empty record is skipped
  auto ours = Sim.addServerRecord("Ze2014RuzevuvAr14", "11-06-2014", "1.0.2");
  // Shares the start "Ze2014" with the wanted record, so the short query below fits both while the
  // longer ones in the loop fit just one.
  Sim.addServerRecord("Ze2014Other");
  // The whole name, a middle part, the end, the start and a part in mixed case must find the same
  // record.
  for (const char* query : {"Ze2014RuzevuvAr14", "ruzevuv", "AR14", "ze2014r", "e2014RUZ"})
  {
    SCOPED_TRACE(query);
    EXPECT_EQ(FindServerRecord(query), ours);
  }
  EXPECT_EQ(FindServerRecord("ze2014")->GetName(),
            "Ze2014RuzevuvAr14"); // first in the client's order
  // A name that fits no record gives null and no message.
  EXPECT_EQ(FindServerRecord("Missing"), nullptr);
  EXPECT_TRUE(Boxes().empty());
}

// A record that cannot be read must not end the search: the error is shown and the loop goes on to
// the next record.
TEST_F(HostDocumentsTest, FindServerRecordShowsAnUnreadableRecordAndGoesOn)
{
  Sim.addServerRecord("Ze2014RuzevuvAr14");
  auto second = Sim.addServerRecord("Ze2014RuzevuvAr14 copy");
  // The first GetName call belongs to the first record, so that one is lost although its name
  // would have matched, and the second is returned.
  Sim.Script().FailOn("IServerRecord.GetName", 1, "record damaged");
  EXPECT_EQ(FindServerRecord("Ruzevuv"), second);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"record damaged"}));
}

// One row: the date text held by the host, the user's regional settings and the text the wrapper
// should give.
struct TDateCase
{
  const char* Name;
  const char* HostDate;
  const char* UserFormat;
  // Matches the separator written in UserFormat in every row, so format and separator agree.
  char UserSeparator;
  const char* Expected;
};

// The host text is read as day-month-year and written again in the user's short format:
// "11-06-2014" is 11 June, so a month-first user gets "06/11/2014". A text that does not read that
// way, such as "2014-06-11" or "June 2014", comes back unchanged.
TEST_F(HostDocumentsTest, ServerDateReadsDayMonthYearAndKeepsOtherTexts)
{
  // One record serves all rows; the loop overwrites its Date before each call.
  auto record = Sim.addServerRecord("Ze2014RuzevuvAr14");
  const std::vector<TDateCase> cases = {
      {"DayFirstUser", "11-06-2014", "dd/mm/yyyy", '/', "11/06/2014"},
      {"MonthFirstUser", "11-06-2014", "mm/dd/yyyy", '/', "06/11/2014"},
      {"DottedUser", "01-12-2013", "dd.mm.yyyy", '.', "01.12.2013"},
      {"YearFirstText", "2014-06-11", "dd/mm/yyyy", '/', "2014-06-11"},
      {"WordsText", "June 2014", "dd/mm/yyyy", '/', "June 2014"},
      {"EmptyText", "", "dd/mm/yyyy", '/', ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    TFormatSettings user;
    user.ShortDateFormat = c.UserFormat;
    user.DateSeparator = c.UserSeparator;
    // Must be created before GetServerDate runs, since the wrapper formats with the settings in
    // force. It lives for one pass of the loop.
    TFormatSettingsScope scope(user);
    record->Date = c.HostDate;
    EXPECT_EQ(GetServerDate("ruzevuv"), c.Expected);
  }
  // An unknown server gives the same empty text as a server with an empty date, so a caller cannot
  // tell the two apart by the result.
  EXPECT_EQ(GetServerDate("NoSuchServer"), "");
}

TEST_F(HostDocumentsTest, VersionsAndTheirErrors)
{
  Sim.addServerRecord("Ze2014RuzevuvAr14", "11-06-2014", "1.0.2");
  EXPECT_EQ(GetServerVersion("RUZEVUV"), "1.0.2");
  EXPECT_EQ(GetServerVersion("Missing"), "");
  // Compared with the simulation's own field, so the test does not depend on a particular product
  // version.
  EXPECT_EQ(GetClientVersion(), Sim.SimClient().ProductVersion);
  // The calls above already succeeded, so these failures hit the next call of each getter. Each
  // wrapper catches its error, shows one box with its own prefix and returns an empty text.
  Sim.Script().FailOn("IServerRecord.GetVersion", 1, "v1");
  Sim.Script().FailOn("IClient.GetProductVersion", 1, "v2");
  Sim.Script().FailOn("IServerRecord.GetDate", 1, "d1");
  EXPECT_EQ(GetServerVersion("RUZEVUV"), "");
  EXPECT_EQ(GetClientVersion(), "");
  EXPECT_EQ(GetServerDate("RUZEVUV"), "");
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Exception getting Server version : v1",
                                               "Exception getting Server version : v2",
                                               "Exception getting Server date : d1"}));
}

// ---- documents

TEST_F(HostDocumentsTest, OpenDocumentOfKindOpensOnlyWhatIsNotOpen)
{
  // Already open before the test acts, so asking for it again in another case must not open it
  // twice.
  Sim.addDocument("PCB", "C:\\b\\Open.PcbDoc");
  auto opened = OpenDocumentOfKind("C:\\b\\New.PcbDoc", "PCB", false);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetFileName(), "C:\\b\\New.PcbDoc");
  // Null here means "was already open", not a failure; callers that need the document must look it
  // up another way.
  EXPECT_EQ(OpenDocumentOfKind("c:\\B\\open.pcbdoc", "PCB", false), nullptr);
  // One line in the log proves that the second request never reached the host.
  EXPECT_EQ(LinesOf("document-open"),
            (std::vector<std::string>{"document-open\tPCB\tC:\\b\\New.PcbDoc"}));
}

TEST_F(HostDocumentsTest, OpenDocumentOfKindWithShowNavigatesInEitherCase)
{
  std::string folder = CreateUniqueTempDir("hostdocs-");
  // The file is really written to disk because navigation works on existing files only.
  std::string file = folder + "/Board.PcbDoc";
  std::ofstream(file) << "{}";
  EXPECT_NE(OpenDocumentOfKind(file, "PCB", true), nullptr);
  // The second call returns null as the document is open by now, yet it still navigates, which
  // makes two process lines in total.
  EXPECT_EQ(OpenDocumentOfKind(file, "PCB", true), nullptr);
  EXPECT_EQ(LinesOf("process").size(), 2u);
  DeleteTree(folder);
}

TEST_F(HostDocumentsTest, ShowAndCloseActOnlyOnOpenDocuments)
{
  // The last argument leaves the document known to the host but not open.
  auto closed = Sim.addDocument("PCB", "Closed.PcbDoc", false);
  auto open = Sim.addDocument("PCB", "Open.PcbDoc");
  ShowDocumentByPath("Closed.PcbDoc");
  CloseDocumentByPath("Closed.PcbDoc");
  // Checked before the open document is used, so that its events cannot hide one caused by the
  // closed document.
  EXPECT_TRUE(Sim.Log().Events().empty());
  ShowDocumentByPath("OPEN.PCBDOC");
  CloseDocumentByPath("open.pcbdoc");
  // The log shows the document's own name, not the spelling in the request: the path was matched
  // without regard to case.
  EXPECT_EQ(Sim.Log().Lines(), (std::vector<std::string>{"document-show\tOpen.PcbDoc",
                                                         "document-close\tOpen.PcbDoc"}));
}

// The result describes the state after the call, whether the document is no longer open, and not
// whether a close took place.
TEST_F(HostDocumentsTest, CloseDocumentAndCheckTellsWhetherItIsGone)
{
  Sim.addDocument("PCB", "A.PcbDoc");
  Sim.addDocument("PCB", "B.PcbDoc");
  EXPECT_TRUE(CloseDocumentAndCheck("a.pcbdoc"));
  // Makes the simulated host leave the document open, as when a close is turned down.
  Sim.Script().AddAnswer("IClient.CloseDocument", "refuse");
  EXPECT_FALSE(CloseDocumentAndCheck("B.PcbDoc"));
  // A document that was never open counts as gone, so the answer is true.
  EXPECT_TRUE(CloseDocumentAndCheck("NeverOpen.PcbDoc"));
}

// Documents are grouped by server module, here PCB, SCH, Text, and follow the order of adding
// inside a module. The order in which the modules got their first document plays no part.
TEST_F(HostDocumentsTest, AllServerDocumentsInClientThenModuleOrder)
{
  Sim.addDocument("SCH", "s1.SchDoc");
  Sim.addDocument("PCB", "p1.PcbDoc");
  Sim.addDocument("PCB", "p2.PcbDoc", false);
  // An empty entry in a module's list must be skipped and not end up in the result.
  Sim.PcbServer()->DocumentList.push_back(nullptr);
  Sim.addDocument("Text", "t.txt");
  auto earlier = Sim.addDocument("SCH", "kept-first.SchDoc");
  // The list starts with one document already in it. The collector appends without clearing or
  // looking for duplicates, so this document appears twice in the expected names.
  std::vector<std::shared_ptr<IServerDocument>> documents = {earlier};
  GetAllServerDocuments(documents);
  std::vector<std::string> names;
  for (const auto& d : documents)
    names.push_back(d->GetFileName());
  EXPECT_EQ(names, (std::vector<std::string>{"kept-first.SchDoc", "p1.PcbDoc", "p2.PcbDoc",
                                             "s1.SchDoc", "kept-first.SchDoc", "t.txt"}));
  TStringList open;
  GetOpenDocumentFileNames(open);
  // The names of open documents follow the same order but leave out p2.PcbDoc, which was added as
  // closed.
  EXPECT_EQ(open.CommaText(), "p1.PcbDoc,s1.SchDoc,kept-first.SchDoc,t.txt");
}

TEST_F(HostDocumentsTest, DocumentListErrorIsShownAndKeepsWhatWasAppended)
{
  Sim.addDocument("PCB", "p1.PcbDoc");
  Sim.addDocument("PCB", "p2.PcbDoc");
  // The second read of a document fails, when p1.PcbDoc has already been appended. The list keeps
  // that one entry, so a caller may get a partial list after an error.
  Sim.Script().FailOn("IServerModule.Documents", 2, "lost");
  std::vector<std::shared_ptr<IServerDocument>> documents;
  GetAllServerDocuments(documents);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0]->GetFileName(), "p1.PcbDoc");
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  // The box carries a fixed text; the host's own message "lost" is not part of it.
  EXPECT_EQ(Dialogs->Shown()[0].Text, "Problem Getting Document List in Get All Server Docs");
  EXPECT_EQ(Dialogs->Shown()[0].DlgType, mtError);
}

TEST_F(HostDocumentsTest, CreateDocumentOfKindChecksTheName)
{
  EXPECT_TRUE(CreateNewPcbDocument("C:\\out\\NewSwPcb.PcbDoc"));
  // The host first creates the document under a name of its own, PCB1.PcbDoc, and the wrapper then
  // renames it to the requested path.
  EXPECT_EQ(LinesOf("document-rename"),
            (std::vector<std::string>{"document-rename\tPCB1.PcbDoc\tC:\\out\\NewSwPcb.PcbDoc"}));
  // The rename is ignored, so the name read back differs from the requested one and the result is
  // false.
  Sim.Script().AddAnswer("IServerDocument.SetFileName", "keep");
  EXPECT_FALSE(CreateDocumentOfKind("C:\\out\\Other.PcbDoc", "PCB"));
  // The workspace creates nothing this time. This is reported by the result alone, without a
  // dialog, as the last check confirms.
  Sim.Script().AddAnswer("IWorkspace.DM_CreateNewDocument", "none");
  EXPECT_FALSE(CreateDocumentOfKind("C:\\out\\Third.PcbDoc", "PCB"));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(HostDocumentsTest, CreateDocumentOfKindShowsAnError)
{
  Sim.Script().FailOn("IWorkspace.DM_CreateNewDocument", 1, "no licence");
  EXPECT_FALSE(CreateDocumentOfKind("C:\\out\\X.PcbDoc", "PCB"));
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text,
            "Exception setting up document C:\\out\\X.PcbDoc | no licence");
  EXPECT_EQ(Dialogs->Shown()[0].DlgType, mtError);
  // With no workspace to ask, the wrapper returns false instead of failing.
  Sim.RemoveWorkspace();
  EXPECT_FALSE(CreateDocumentOfKind("C:\\out\\Y.PcbDoc", "PCB"));
}

// A new document lands in the focused project, so making it free takes two steps: remove it from
// that project, then add it to the free documents project.
TEST_F(HostDocumentsTest, FreePcbDocumentMovesOutOfTheFocusedProject)
{
  auto project = Sim.addProject("C:\\p\\Board.PrjPcb");
  EXPECT_TRUE(CreateFreePcbDocument("C:\\p\\TopLayerOutline.PcbDoc"));
  EXPECT_EQ(LinesOf("project-remove-source"),
            (std::vector<std::string>{
                "project-remove-source\tC:\\p\\Board.PrjPcb\tC:\\p\\TopLayerOutline.PcbDoc"}));
  EXPECT_FALSE(project->HasSourceDocument("C:\\p\\TopLayerOutline.PcbDoc"));
  EXPECT_TRUE(
      Sim.Workspace()->FreeDocumentsProject->HasSourceDocument("C:\\p\\TopLayerOutline.PcbDoc"));
}

TEST_F(HostDocumentsTest, FreePcbDocumentInTheFreeProjectStaysThere)
{
  // With the free documents project focused, the new document is already in the right place.
  // Removing it would be needless, so no removal may be logged.
  Sim.Workspace()->FocusedProject = Sim.Workspace()->FreeDocumentsProject;
  EXPECT_TRUE(CreateFreePcbDocument("Outline.PcbDoc"));
  EXPECT_EQ(Sim.Log().Count("project-remove-source"), 0);
  EXPECT_TRUE(Sim.Workspace()->FreeDocumentsProject->HasSourceDocument("Outline.PcbDoc"));
}

// Both projects are needed, the focused one and the free one. They are checked before anything is
// created, so a refusal leaves no stray document behind.
TEST_F(HostDocumentsTest, NoFreePcbDocumentWithoutFocusedProject)
{
  EXPECT_FALSE(CreateFreePcbDocument("Outline.PcbDoc"));
  Sim.addProject("P.PrjPcb");
  // Now a project has the focus but there is nowhere to move the document to.
  Sim.Workspace()->FreeDocumentsProject = nullptr;
  EXPECT_FALSE(CreateFreePcbDocument("Outline.PcbDoc"));
  EXPECT_EQ(Sim.Log().Count("document-new"), 0);
}

struct TFocusCase
{
  const char* Name;
  const char* Kind; // nullptr: no focused document
  bool Expected;
};

TEST_F(HostDocumentsTest, FocusedDocumentIsPcbForPcbAndPcbLibrary)
{
  const std::vector<TFocusCase> cases = {{"Pcb", "PCB", true},
                                         {"PcbLibrary", "PcbLib", true},
                                         {"Schematic", "SCH", false},
                                         {"Text", "TEXT", false},
                                         {"None", nullptr, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    // A null Kind clears the focused document, so the "None" row checks that its absence means
    // false.
    Sim.Workspace()->FocusedDocument =
        c.Kind ? std::make_shared<TSimDocument>(c.Kind, "x") : nullptr;
    EXPECT_EQ(IsFocusedDocumentPcb(), c.Expected);
  }
  // A host error is shown and then counts as "not a PCB", so callers get false and no exception.
  Sim.Script().FailOn("IWorkspace.DM_FocusedDocument", 1, "busy");
  EXPECT_FALSE(IsFocusedDocumentPcb());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Exception testng doc. type : busy"}));
  Sim.RemoveWorkspace();
  EXPECT_FALSE(IsFocusedDocumentPcb());
}

// ---- projects and schematics

class HostProjectTest : public HostDocumentsTest
{
protected:
  void SetUp() override
  {
    // The base fixture is set up first because the lines below already build on Sim.
    HostDocumentsTest::SetUp();
    Project = Sim.addProject("C:\\p\\Board.PrjPcb");
    auto s1 = Project->addDocument("SCH", "C:\\p\\S1.SchDoc");
    Project->addDocument("PCB", "C:\\p\\Board.PcbDoc");
    // Empty entries here and in the part list below stand between real ones, so a collector that
    // stops at the first gap would miss S2 or C1.
    Project->LogicalDocuments.push_back(nullptr);
    // The kind is in lower case on purpose: both schematics are found only if kinds are compared
    // without regard to case.
    auto s2 = Project->addDocument("sch", "C:\\p\\S2.SchDoc");
    s1->addPart("R1")
        ->addParameter("Comment", "10k")
        .addParameter("Solid_Model", "res0603")
        .addParameter("Value", "10k");
    s1->Parts.push_back(nullptr);
    // VALUE repeats R1's Value in another case, and so does value on U1; the list of distinct
    // names must merge the three.
    s1->addPart("C1")
        ->addParameter("SIGNAL INTEGRITY", "none")
        .addParameter("VALUE", "1u")
        .addParameter("Footprint", "0402");
    s2->addPart("U1")->addParameter("value", "MCU").addParameter("Supplier", "X");
    // Both schematics have a revision, spelled differently and with different values, which shows
    // whose value is kept.
    s1->addParameter("Title", "Main").addParameter("Revision", "A");
    s2->addParameter("REVISION", "B").addParameter("Author", "Me");
  }
  // Kept so that tests can add variants or read the compile count after the setup.
  std::shared_ptr<TSimProject> Project;
};

TEST_F(HostProjectTest, DocumentsOfKindAndVariants)
{
  EXPECT_EQ(GetFocusedProjectPath(), "C:\\p\\Board.PrjPcb");
  std::vector<std::shared_ptr<IDocument>> documents;
  GetProjectDocumentsOfKind(documents, "Sch");
  // The PCB document and the empty entry are left out.
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(documents[1]->DM_FileName(), "S2.SchDoc");
  Project->addVariant("Lite");
  Project->Variants.push_back(nullptr);
  Project->addVariant("Full");
  std::vector<std::shared_ptr<IProjectVariant>> variants;
  GetProjectVariants(variants);
  // The empty entry between the two variants is skipped.
  ASSERT_EQ(variants.size(), 2u);
  EXPECT_EQ(variants[1]->DM_Description(), "Full");
}

// Without a focused project the collectors return and leave their lists as they were, and the path
// is empty.
TEST_F(HostProjectTest, NothingWithoutFocusedProject)
{
  Sim.Workspace()->FocusedProject = nullptr;
  std::vector<std::shared_ptr<IPart>> parts;
  GetSchematicParts(parts);
  TStringList names;
  GetSchematicPartParameterNames(names);
  GetSchematicDocumentParameters(true, names);
  EXPECT_TRUE(parts.empty());
  EXPECT_TRUE(names.IsEmpty());
  EXPECT_EQ(GetFocusedProjectPath(), "");
}

TEST_F(HostProjectTest, SchematicPartsAfterCompilingTheProject)
{
  std::vector<std::shared_ptr<IPart>> parts;
  GetSchematicParts(parts);
  // R1 and C1 come from the first sheet and U1 from the second; the empty part is not counted.
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[2]->DM_PhysicalDesignator(), "U1");
  // One compile covers the whole project; it is not repeated for each sheet.
  EXPECT_EQ(Project->CompileCount, 1);
}

TEST_F(HostProjectTest, CompileErrorsReachThePartCollectorsButNotDocumentParameters)
{
  Sim.Script().FailOn("IProject.DM_Compile", 1, "compile failed");
  std::vector<std::shared_ptr<IPart>> parts;
  // The part collector lets the compile error through, so its callers must be ready to catch it.
  EXPECT_THROW(GetSchematicParts(parts), EHostError);
  // Armed again because the failure above was used up by the first call.
  Sim.Script().FailOn("IProject.DM_Compile", 1, "compile failed");
  TStringList list;
  EXPECT_NO_THROW(GetSchematicDocumentParameters(false, list));
  // The full list in spite of the armed failure: document parameters do not depend on a successful
  // compile.
  EXPECT_EQ(list.CommaText(), "Title,Revision,Author");
}

// The name is compared as a whole after upper-casing. "Comments" is therefore no system name
// although it starts with one, and neither is an empty text.
TEST(SystemParameterNameTest, UpperCasedSystemNamesOnly)
{
  for (const char* name :
       {"Comment", "COMMENT", "component kind", "Description", "Footprint", "Library Name",
        "Library Reference", "PCB3D", "Signal Intergrity", "Simulation"})
    EXPECT_TRUE(IsSystemParameterName(name)) << name;
  for (const char* name : {"SIGNAL INTEGRITY", "Value", "Comments", "", "Solid_Model"})
    EXPECT_FALSE(IsSystemParameterName(name)) << name;
}

TEST_F(HostProjectTest, CollectPartParametersByFlags)
{
  auto part = std::make_shared<TSimPart>("R1");
  // Value and value differ only in case but have different values, which separates the two ways of
  // finding duplicates.
  part->addParameter("Comment", "10k").addParameter("Value", "10k").addParameter("value", "dup");
  part->Parameters.push_back(nullptr);
  struct TCase
  {
    const char* Name;
    bool IncludeSystem, WithValues, UpperCaseNames;
    const char* Expected;
  };
  // Duplicates are judged by the whole entry, ignoring case. Without values the second entry is
  // just "value" and is dropped; with values "VALUE=10k" and "VALUE=dup" differ, so both stay.
  const std::vector<TCase> cases = {
      {"UserNames", false, false, false, "Value"},
      {"WithSystem", true, false, false, "Comment,Value"},
      {"UpperWithValues", false, true, true, "VALUE=10k,VALUE=dup"},
      {"AllWithValues", true, true, false, "Comment=10k,Value=10k,value=dup"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.Name);
    TStringList list;
    CollectPartParameters(part, c.IncludeSystem, c.WithValues, c.UpperCaseNames, list);
    EXPECT_EQ(list.CommaText(), c.Expected);
  }
  TStringList untouched;
  // The check for duplicates includes entries that were in the list before the call, and a null
  // part adds nothing, so one "Value" remains.
  untouched.Add("Value");
  CollectPartParameters(part, false, false, false, untouched);
  CollectPartParameters(nullptr, true, true, true, untouched);
  EXPECT_EQ(untouched.CommaText(), "Value");
}

TEST_F(HostProjectTest, PartParameterValueIgnoresCaseAndSystemNames)
{
  auto part = std::make_shared<TSimPart>("R1");
  part->addParameter("Comment", "10k").addParameter("Solid_Model", "res0603");
  EXPECT_EQ(GetPartParameterValue(part, "solid_model"), "res0603");
  // The part does have a Comment with the value 10k, but system names are not looked up, so the
  // result is empty just as for a missing name or a null part.
  EXPECT_EQ(GetPartParameterValue(part, "Comment"), "");
  EXPECT_EQ(GetPartParameterValue(part, "Missing"), "");
  EXPECT_EQ(GetPartParameterValue(nullptr, "Solid_Model"), "");
}

TEST_F(HostProjectTest, SchematicPartParameterNamesAreDistinctUserNames)
{
  TStringList names;
  // R1 gives Solid_Model and Value, C1 adds SIGNAL INTEGRITY and U1 adds Supplier. The name with a
  // space is quoted by CommaText.
  GetSchematicPartParameterNames(names);
  // Comment and Footprint are system names; SIGNAL INTEGRITY is not (the system spells INTERGRITY);
  // "value" and "VALUE" keep the case of the first part that has them.
  EXPECT_EQ(names.CommaText(), "Solid_Model,Value,\"SIGNAL INTEGRITY\",Supplier");
}

TEST_F(HostProjectTest, DocumentParametersKeepTheFirstValue)
{
  TStringList withValues;
  GetSchematicDocumentParameters(true, withValues);
  // Here duplicates are judged by name even when values are included: REVISION=B from the second
  // sheet is dropped because Revision=A came first.
  EXPECT_EQ(withValues.CommaText(), "Title=Main,Revision=A,Author=Me");
  TStringList names;
  // An entry present before the call keeps its place, so Author stays in front and is not added
  // again.
  names.Add("Author");
  GetSchematicDocumentParameters(false, names);
  EXPECT_EQ(names.CommaText(), "Author,Title,Revision");
}

// ---- help

class HostHelpTest : public HostDocumentsTest
{
protected:
  void SetUp() override
  {
    HostDocumentsTest::SetUp();
    Folder = CreateUniqueTempDir("hosthelp-");
    ForceDirectories(Folder + "/Help");
    // The help folder is derived from the program's path, so pointing that at the temporary folder
    // keeps the test away from real help files.
    Application().SetExeName(Folder + "/Vedidi.exe");
  }
  void TearDown() override
  {
    DeleteTree(Folder);
    HostDocumentsTest::TearDown();
  }
  std::string Folder;
};

TEST_F(HostHelpTest, ExistingFileBecomesTheHelpFileAndOpensTheTopic)
{
  std::ofstream(Folder + "/Help/ZeZuzizev.iza") << "help";
  ShowHelpFileIntroduction(cHelpFileName);
  // The mixed slashes are expected: the program folder was given with "/", and the wrapper adds
  // the help folder's own "\\".
  const std::string path = Folder + "/Help\\ZeZuzizev.iza";
  EXPECT_EQ(Application().HelpFile, path);
  // The caller passes just the file name; the topic "Introduction" is supplied by the wrapper.
  EXPECT_EQ(LinesOf("help"), (std::vector<std::string>{"help\t" + path + "\tIntroduction"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(HostHelpTest, MissingFileIsReportedWithFolderAndNameAndCopyOffer)
{
  Clipboard().SetAsText("before");
  // The answer must be queued before the call, as the question is asked inside it.
  Dialogs->QueueButton(mrYes);
  ShowHelpFileIntroduction(cGettingStartedFileName);
  // Folder and file name are on separate lines of the message, and the folder keeps its closing
  // backslash.
  const std::string text =
      "HTML file does not exist : \n\r" + Folder + "/Help\\\n\rGettingStartedGuide.chm";
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_EQ(Dialogs->Shown()[0].Text, text + "\r\n\n\rCopy to Clipboard?");
  EXPECT_EQ(Dialogs->Shown()[0].Buttons, mbYesNo);
  // The question about copying belongs to the dialog alone; the clipboard gets the message without
  // it.
  EXPECT_EQ(Clipboard().AsText(), text + "\r\n");
  EXPECT_TRUE(Sim.Log().OfKind("help").empty());
  // The application's help file is left alone when the file is missing, and no help is opened.
  EXPECT_EQ(Application().HelpFile, "");
}

TEST_F(HostHelpTest, DecliningTheOfferLeavesTheClipboard)
{
  Clipboard().SetAsText("before");
  Dialogs->QueueButton(mrNo);
  // The full path is split after its last backslash into the folder and Help.chm for the message.
  ShowHelpTopic("C:\\Nowhere\\Help.chm", "Preferences");
  EXPECT_EQ(Dialogs->Shown()[0].Text,
            "HTML file does not exist : \n\rC:\\Nowhere\\\n\rHelp.chm\r\n\n\rCopy to Clipboard?");
  EXPECT_EQ(Clipboard().AsText(), "before");
}

} // namespace

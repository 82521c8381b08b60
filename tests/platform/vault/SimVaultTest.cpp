// The vault substitute: revisions and their files, check-ins that fail part way, two processes
// sharing one vault, logins, copies, the client's collections and its queries while another writes.
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/vault/PDMWorks.h"
#include "platform/vault/sim/SimVaultClient.h"
#include "platform/vault/sim/SimVaultStore.h"
#include "platform/win/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Gives a marker text when the file cannot be read, so that a missing file does not look like an
// empty one in a comparison.
std::string ReadAll(const std::string& aPath)
{
  std::string Bytes;
  return ReadFileBytes(aPath, Bytes) ? Bytes : std::string("<missing>");
}

// Replaces whatever the file held. The folder has to exist already; binary mode keeps the bytes as
// given.
void WriteAll(const std::string& aPath, const std::string& aBytes)
{
  std::ofstream(aPath, std::ios::binary) << aBytes;
}

/// Every regular file below aFolder.
std::vector<std::string> FilesBelow(const std::string& aFolder)
{
  // Paths are relative to aFolder and folders themselves are left out, so only files count when
  // two listings are compared. A missing aFolder throws.
  std::vector<std::string> Result;
  for (const auto& Entry : fs::recursive_directory_iterator(aFolder))
    if (Entry.is_regular_file())
      Result.push_back(fs::relative(Entry.path(), aFolder).string());
  return Result;
}

// Gives each test its own vault in a temporary folder, reached in two ways: Store works on it
// directly, while Client reaches it by server name through a login. Tests write through one and
// check through the other.
class SimVaultTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Dir = CreateUniqueTempDir("vault-test-");
    Vault = Dir + "/vault";
    // The vault must exist on disk before a store can be opened on it, so Create comes first.
    TSimVaultStore::Create(Vault, "SRV");
    Store = std::make_unique<TSimVaultStore>(Vault);
    Store->SetUser("ann", "pw", true);
    Store->SetUser("bob", "secret", false);
    Store->AddProject("Boards", "", "board parts");
    // Ties the server name used at login to the folder of the vault.
    Client->AddVault("SRV", Vault);
  }
  void TearDown() override
  {
    // The store is closed before the folder holding its database is deleted.
    Store.reset();
    DeleteTree(Dir);
  }
  /// A file of the work folder with those bytes.
  std::string Source(const std::string& aName, const std::string& aBytes)
  {
    // The same name always gives the same path, so a second call overwrites the first source. A
    // test can then tell whether the vault kept its own copy.
    fs::create_directories(Dir + "/work");
    const std::string Path = Dir + "/work/" + aName;
    WriteAll(Path, aBytes);
    return Path;
  }
  // A new connection on every call, logged in as the administrator ann. The check is an EXPECT
  // because an ASSERT cannot be used in a function that returns a value.
  std::shared_ptr<IPDMWConnection> LoggedIn()
  {
    auto Conn = Client->CreateConnection();
    EXPECT_EQ(Conn->Login("ann", "pw", "SRV", 40000, 30000), 0);
    return Conn;
  }

  TFaultScope Faults;
  std::string Dir, Vault;
  std::unique_ptr<TSimVaultStore> Store;
  std::shared_ptr<TSimVaultClient> Client = std::make_shared<TSimVaultClient>();
};

TEST_F(SimVaultTest, EachCheckInIsTheNextRevisionAndACopyGivesTheLatestBytes)
{
  EXPECT_EQ(Store->CheckIn("Boards", Source("SOIC8.sldprt", "first"), {"Default"}), 1);
  // Overwrites the source of revision 1 on disk; the first bytes can only come from the vault's
  // own file from now on.
  EXPECT_EQ(Store->CheckIn("Boards", Source("SOIC8.sldprt", "second"), {"Default", "Rev2"}), 2);
  // The name is found whatever its case, and the document answers with the name as it was checked
  // in.
  const auto Doc = LoggedIn()->GetSpecificDocument("soic8.SLDPRT", "");
  ASSERT_TRUE(Doc);
  EXPECT_EQ(Doc->Name(), "SOIC8.sldprt");
  ASSERT_EQ(Doc->Configurations()->Count(), 2);
  // Items count from zero, so Item(1) is the second configuration of the latest revision. Revision
  // 1 had only one.
  EXPECT_EQ(std::dynamic_pointer_cast<IPDMWConfiguration>(Doc->Configurations()->Item(1))->Name(),
            "Rev2");
  const std::string Target = Dir + "/out.sldprt";
  EXPECT_EQ(Doc->CopyTo(Target), 0);
  EXPECT_EQ(ReadAll(Target), "second");
  // Both revisions keep their own file.
  const auto All = Store->AllRevisions();
  ASSERT_EQ(All.size(), 2u);
  EXPECT_EQ(ReadAll(All[0].StoredFile), "first");
  // The path contains the Id, so the two revisions do not share a file although their names are
  // equal.
  EXPECT_EQ(All[0].StoredFile, Vault + "/files/" + std::to_string(All[0].Id) + "/1/SOIC8.sldprt");
}

TEST_F(SimVaultTest, ACheckInFailedAfterItsCopyLeavesNoRevisionAndNoFile)
{
  EXPECT_EQ(Store->CheckIn("Boards", Source("0805.sldprt", "one"), {}), 1);
  // Holds the one file of revision 1; after each failure the listing must be the same again.
  const auto Before = FilesBelow(Vault + "/files");
  // Two cases: a document that already has a revision, and a name the vault has never seen.
  for (const char* Name : {"0805.sldprt", "NEW.sldprt"})
  {
    SCOPED_TRACE(Name);
    TFaultInjection::Reset();
    TFaultInjection::Arm("Vault.CheckIn");
    EXPECT_THROW(Store->CheckIn("Boards", Source(Name, "two"), {"Default"}), EPDMWError);
    EXPECT_EQ(FilesBelow(Vault + "/files"), Before);
    TSimVaultDocument Doc;
    // The known document is still found at revision 1. The new name is not found at all, and Doc
    // keeps revision 0.
    EXPECT_EQ(Store->LatestDocument(Name, Doc), std::string(Name) == "0805.sldprt");
    EXPECT_EQ(Doc.Revision, std::string(Name) == "0805.sldprt" ? 1 : 0);
  }
  // Takes the failure away so that the check-ins below can succeed.
  TFaultInjection::Reset();
  // The numbering goes on without a gap.
  EXPECT_EQ(Store->CheckIn("Boards", Source("0805.sldprt", "three"), {}), 2);
  // The failed try used up no number: the new document starts at 1.
  EXPECT_EQ(Store->CheckIn("Boards", Source("NEW.sldprt", "new"), {}), 1);
}

TEST_F(SimVaultTest, TwoProcessesCheckingInAtOnceNumberEveryDocumentsRevisionsWithoutGap)
{
  // Each process goes through the 50 names four times, so both together make eight revisions of
  // every name.
  constexpr int cPerProcess = 200;
  constexpr int cNames = 50;
  Store.reset(); // each process opens its own connection
  std::vector<pid_t> Children;
  for (int Process = 0; Process < 2; ++Process)
  {
    // An SQLite connection must not be carried over a fork, which is why Store had to be closed
    // before this point.
    const pid_t Pid = fork();
    ASSERT_GE(Pid, 0);
    if (Pid == 0)
    {
      int Code = 0;
      try
      {
        // Opened inside the try, so that a failure to open also ends in exit code 1 rather than an
        // exception leaving the child's branch.
        TSimVaultStore Mine(Vault);
        for (int i = 0; i < cPerProcess; ++i)
        {
          const std::string Name = "P" + std::to_string(i % cNames) + ".sldprt";
          // The file name holds process and turn, so the children never overwrite each other's
          // source. The document name is passed separately and is the part they compete for.
          const std::string File =
              Dir + "/src-" + std::to_string(Process) + "-" + std::to_string(i);
          WriteAll(File, std::to_string(Process) + ":" + std::to_string(i));
          Mine.CheckIn("Boards", File, {"Default"}, Name);
        }
      }
      catch (...)
      {
        Code = 1;
      }
      // Leaves at once, without returning into the test. Otherwise the child would run the
      // parent's checks and TearDown, deleting the folder that both processes use.
      _exit(Code);
    }
    Children.push_back(Pid);
  }
  for (const pid_t Pid : Children)
  {
    int Status = 0;
    ASSERT_EQ(waitpid(Pid, &Status, 0), Pid);
    // An exception in a child shows up only here, as exit code 1; a child killed by a signal fails
    // WIFEXITED.
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
  }
  Store = std::make_unique<TSimVaultStore>(Vault);
  EXPECT_EQ(Store->IntegrityCheck(), "ok");
  std::map<std::string, std::vector<int>> Revisions;
  for (const TSimVaultDocument& Doc : Store->AllRevisions())
  {
    // Collects the numbers in the order the store lists them; the check below needs them ascending
    // within each document.
    Revisions[Doc.Name].push_back(Doc.Revision);
    EXPECT_TRUE(fs::is_regular_file(Doc.StoredFile)) << Doc.StoredFile;
  }
  ASSERT_EQ(Revisions.size(), static_cast<size_t>(cNames));
  for (const auto& [Name, Numbers] : Revisions)
  {
    // 2 * 200 / 50 makes 8, and the numbers must then be exactly 1 to 8. A lost check-in, a number
    // given twice or a gap would each break this.
    ASSERT_EQ(Numbers.size(), 2u * cPerProcess / cNames) << Name;
    for (size_t i = 0; i < Numbers.size(); ++i)
      EXPECT_EQ(Numbers[i], static_cast<int>(i) + 1) << Name;
  }
}

TEST_F(SimVaultTest, LoginAnswersAndCountsEveryTry)
{
  // A server whose folder exists but holds no vault has to answer like an unknown server.
  fs::create_directories(Dir + "/empty");
  Client->AddVault("HOLLOW", Dir + "/empty");
  struct TCase
  {
    const char* What;
    const char* User;
    const char* Password;
    const char* Server;
    int Result;
  };
  // The answers are 0 for a login, 1 for a wrong user or password and 2 when no vault is reached.
  // User and server names ignore case, the password does not: "PW" fails where "pw" works.
  const TCase Cases[] = {
      {"right", "ann", "pw", "SRV", 0},
      {"user name in another case", "ANN", "pw", "srv", 0},
      {"wrong password", "ann", "PW", "SRV", 1},
      {"unknown user", "carl", "pw", "SRV", 1},
      {"unknown server", "ann", "pw", "OTHER", 2},
      {"a folder without vault", "ann", "pw", "HOLLOW", 2},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.What);
    auto Conn = Client->CreateConnection();
    EXPECT_EQ(Conn->Login(Case.User, Case.Password, Case.Server, 40000, 30000), Case.Result);
    // A refused login must leave the connection unusable, so asking it for projects raises an
    // error.
    if (Case.Result == 0)
      EXPECT_EQ(Conn->GetProjects()->Count(), 1);
    else
      EXPECT_THROW(Conn->GetProjects(), EPDMWError);
  }
  // One try for each case, the four refused ones included.
  EXPECT_EQ(Client->LoginCount(), 6);
}

TEST_F(SimVaultTest, CopyAnswersWhyItDidNotCopy)
{
  Store->CheckIn("Boards", Source("A.sldprt", "a"), {});
  Store->CheckIn("Boards", Source("B.sldprt", "b"), {});
  const auto Conn = LoggedIn();
  // No folder for the target: not writable, nothing written.
  EXPECT_EQ(Conn->GetSpecificDocument("A.sldprt", "")->CopyTo(Dir + "/none/A.sldprt"), 1);
  EXPECT_FALSE(fs::exists(Dir + "/none"));
  // The stored file gone.
  TSimVaultDocument B;
  ASSERT_TRUE(Store->LatestDocument("B.sldprt", B));
  // Only the file goes; the vault still lists the document, so it is found and the copy itself has
  // to notice, with answer 2.
  fs::remove(B.StoredFile);
  EXPECT_EQ(Conn->GetSpecificDocument("B.sldprt", "")->CopyTo(Dir + "/B.sldprt"), 2);
  EXPECT_FALSE(fs::exists(Dir + "/B.sldprt"));
  // The hook's failure raises; an existing target keeps its bytes.
  WriteAll(Dir + "/A.sldprt", "old");
  // The armed failure hits a single copy: the next CopyTo works without a reset.
  Faults.Arm("Vault.Copy");
  EXPECT_THROW(Conn->GetSpecificDocument("A.sldprt", "")->CopyTo(Dir + "/A.sldprt"), EPDMWError);
  // A copy that fails must not have touched the target yet, so the old bytes are still there.
  EXPECT_EQ(ReadAll(Dir + "/A.sldprt"), "old");
  EXPECT_EQ(Conn->GetSpecificDocument("A.sldprt", "")->CopyTo(Dir + "/A.sldprt"), 0);
  EXPECT_EQ(ReadAll(Dir + "/A.sldprt"), "a");
  // An unknown document gives a null pointer, not an exception.
  EXPECT_FALSE(Conn->GetSpecificDocument("C.sldprt", ""));
}

TEST_F(SimVaultTest, ProjectsUsersPropertiesAndAccessThroughTheClient)
{
  // Makes the chain Boards > Sub > Deeper, so the counts below can tell direct children from all
  // descendants.
  Store->AddProject("Sub", "Boards", "");
  Store->AddProject("Deeper", "Sub", "");
  Store->SetProperty("Company", "Tessarynth");
  Store->CheckIn("Sub", Source("X.PcbDoc", "x"), {});
  const auto Conn = LoggedIn();
  const auto Projects = Conn->GetProjects();
  ASSERT_EQ(Projects->Count(), 3);
  const auto Boards = std::dynamic_pointer_cast<IPDMWProject>(Projects->Item(0));
  const auto Sub = std::dynamic_pointer_cast<IPDMWProject>(Projects->Item(1));
  ASSERT_TRUE(Boards && Sub);
  EXPECT_EQ(Boards->Parent(), "");
  EXPECT_EQ(Sub->Parent(), "Boards");
  // Only the direct child Sub counts; Deeper belongs to Sub.
  EXPECT_EQ(Boards->SubProjects()->Count(), 1);
  // X.PcbDoc lies in Sub, and a project lists its own documents, not those of its subprojects.
  EXPECT_EQ(Boards->Documents()->Count(), 0);
  ASSERT_EQ(Sub->Documents()->Count(), 1);
  EXPECT_EQ(std::dynamic_pointer_cast<IPDMWDocument>(Sub->Documents()->Item(0))->Name(),
            "X.PcbDoc");
  // Items count from zero, so with three projects 3 is the first index past the end and raises an
  // error.
  EXPECT_THROW(Projects->Item(3), EPDMWError);

  const auto Users = Conn->GetUsers();
  ASSERT_EQ(Users->Count(), 2);
  const auto Bob = std::dynamic_pointer_cast<IPDMWUser>(Users->Item(1));
  EXPECT_EQ(Bob->UserName(), "bob");
  EXPECT_FALSE(Bob->Administrator());
  EXPECT_TRUE(std::dynamic_pointer_cast<IPDMWUser>(Users->Item(0))->Administrator());

  const auto Property =
      std::dynamic_pointer_cast<IPDMWProperty>(Conn->GetAdminDefinedProperties()->Item(0));
  EXPECT_EQ(Property->Name() + "=" + Property->Value(), "Company=Tessarynth");

  EXPECT_EQ(Sub->SetAccessLevel("bob", 2), 0);
  // An unknown user is answered with 1 instead of an exception.
  EXPECT_EQ(Sub->SetAccessLevel("nobody", 2), 1);
  // Read through Store to show that the level set by the client's connection reached the vault;
  // the user name ignores case here too.
  EXPECT_EQ(Store->AccessLevel("Sub", "BOB"), 2);
  const auto Made = Conn->CreateProject("Fresh", "new one");
  EXPECT_EQ(Made->Name(), "Fresh");
  // Project names are unique regardless of case. The refused one adds nothing: three projects and
  // Fresh make four.
  EXPECT_THROW(Conn->CreateProject("fresh", ""), EPDMWError);
  EXPECT_EQ(Conn->GetProjects()->Count(), 4);
}

TEST_F(SimVaultTest, AConnectionsQueriesSeeAnotherWritersRowsAndReadAgainAfterAFailure)
{
  Store->AddProject("Sub", "Boards", "");
  Store->CheckIn("Sub", Source("X.PcbDoc", "x"), {"Default"});
  const auto Conn = LoggedIn();
  const auto Sub = std::dynamic_pointer_cast<IPDMWProject>(Conn->GetProjects()->Item(1));
  ASSERT_TRUE(Sub);
  ASSERT_EQ(Sub->Documents()->Count(), 1);
  EXPECT_EQ(Sub->SubProjects()->Count(), 0);
  // A query that stopped at its first row (the login's, the document's) holds no old view.
  ASSERT_TRUE(Conn->GetSpecificDocument("X.PcbDoc", ""));

  // Store writes over its own connection while Conn stays open. An SQLite read left unfinished in
  // Conn could keep it on the state before these rows.
  Store->CheckIn("Sub", Source("Y.PcbDoc", "y"), {});
  Store->AddProject("Deeper", "Sub", "");
  EXPECT_TRUE(Conn->GetSpecificDocument("y.pcbdoc", ""));
  // Sub was fetched before the second check-in, yet its collections are read from the vault on
  // each call and show the new rows.
  EXPECT_EQ(Sub->Documents()->Count(), 2);
  EXPECT_EQ(Sub->SubProjects()->Count(), 1);
  EXPECT_EQ(Conn->GetProjects()->Count(), 3);

  // The documents' table moved away under the connection, then back.
  sqlite3* Db = nullptr;
  // A third, plain SQLite connection to the same database. Without the create flag it fails if the
  // file is missing instead of making an empty one.
  ASSERT_EQ(sqlite3_open_v2((Vault + "/vault.db").c_str(), &Db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(Db, "ALTER TABLE documents RENAME TO away", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Written out rather than as EXPECT_THROW because the message is checked too: it has to carry
  // SQLite's own text.
  try
  {
    Sub->Documents();
    ADD_FAILURE() << "documents read without their table";
  }
  catch (const EPDMWError& E)
  {
    EXPECT_NE(std::string(E.what()).find("no such table: documents"), std::string::npos)
        << E.what();
  }
  ASSERT_EQ(sqlite3_exec(Db, "ALTER TABLE away RENAME TO documents", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(Db);
  // The same Sub object reads both documents again, so the failed query has not spoiled the
  // connection for later ones.
  EXPECT_EQ(Sub->Documents()->Count(), 2);
}

TEST(PDMWConnectionTest, WithoutAClientTheFirstCallSaysClassNotRegistered)
{
  // The installed client is shared by the whole process. The exchange hands back the previous one,
  // which is put back at the end so that other tests find it unchanged.
  const auto Previous = ExchangeVaultClient(nullptr);
  // Creating the connection without a client raises nothing; the error comes with the first call.
  TPDMWConnection Conn;
  try
  {
    Conn.Login("ann", "pw", "SRV", 40000, 30000);
    ADD_FAILURE() << "no error";
  }
  catch (const EPDMWError& E)
  {
    EXPECT_EQ(E.Message(), "Class not registered");
  }
  const auto Client = std::make_shared<TSimVaultClient>();
  ExchangeVaultClient(Client);
  // A connection made after the client was installed passes its calls on to it: the unknown server
  // gives answer 2, and the client has counted one login.
  TPDMWConnection Installed;
  EXPECT_EQ(Installed.Login("ann", "pw", "NOWHERE", 40000, 30000), 2);
  EXPECT_EQ(Client->LoginCount(), 1);
  ExchangeVaultClient(Previous);
}

} // namespace

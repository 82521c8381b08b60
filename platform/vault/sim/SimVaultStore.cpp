// The vault substitute's SQLite index and its folder of revision files.
#include "platform/vault/sim/SimVaultStore.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/vault/PDMWorks.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

/// How long a writer waits for another process's write lock before it gives up.
constexpr int cBusyTimeoutMs = 60000;

/// Waits a millisecond per call while another process holds the lock: check-ins are short, so
/// short waits keep writers taking turns closely (SQLite's own timeout sleeps up to 100 ms).
int WaitForLock(void*, int aCalls)
{
  // SQLite passes how often it has already called for this lock, starting at 0. With a sleep of 1
  // ms per call, the limit of 60000 means a wait of at least 60 seconds. Returning 0 ends the
  // wait, and the caller then sees a busy error, which Exec and TStmt turn into EPDMWError.
  if (aCalls >= cBusyTimeoutMs)
    return 0;
  ::usleep(1000);
  return 1;
}

// NOCASE sits on the name columns themselves, so the uniqueness rule and each plain "name = ?"
// lookup ignore the case of ASCII letters without saying so in the query. The upserts rely on
// these unique and primary keys: an ON CONFLICT clause needs a matching one. The key of revisions
// also keeps one document from holding the same revision number twice.
constexpr const char* cSchema = R"(
CREATE TABLE vault (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password TEXT NOT NULL,
  administrator INTEGER NOT NULL DEFAULT 0);
CREATE TABLE projects (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  parent INTEGER REFERENCES projects(id),
  description TEXT NOT NULL DEFAULT '');
CREATE TABLE access (
  project INTEGER NOT NULL REFERENCES projects(id),
  user INTEGER NOT NULL REFERENCES users(id),
  level INTEGER NOT NULL,
  PRIMARY KEY (project, user));
CREATE TABLE properties (name TEXT PRIMARY KEY COLLATE NOCASE, value TEXT NOT NULL);
CREATE TABLE documents (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  project INTEGER NOT NULL REFERENCES projects(id));
CREATE INDEX documents_by_project ON documents (project, id);
CREATE INDEX projects_by_parent ON projects (parent, id);
CREATE TABLE revisions (
  document INTEGER NOT NULL REFERENCES documents(id),
  revision INTEGER NOT NULL,
  stored TEXT NOT NULL,
  PRIMARY KEY (document, revision));
CREATE TABLE configurations (
  document INTEGER NOT NULL,
  revision INTEGER NOT NULL,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  PRIMARY KEY (document, revision, position),
  FOREIGN KEY (document, revision) REFERENCES revisions(document, revision));
)";

std::string DbFile(const std::string& aFolder)
{
  return (fs::path(aFolder) / "vault.db").string();
}

// Reads the connection's latest error, so it must be called before another SQLite call on the same
// connection replaces the message.
[[noreturn]] void Fail(sqlite3* aDb, const std::string& aWhat)
{
  throw EPDMWError(aWhat + ": " + (aDb ? sqlite3_errmsg(aDb) : "out of memory"));
}

} // namespace

/// The store's statements, prepared once and kept (reset) between uses, by their text.
struct TSimVaultStatements
{
  TSimVaultStatements() = default;
  TSimVaultStatements(const TSimVaultStatements&) = delete;
  TSimVaultStatements& operator=(const TSimVaultStatements&) = delete;
  ~TSimVaultStatements()
  {
    // A slot left null is harmless here, because finalising a null statement does nothing.
    for (const auto& [Sql, Stmt] : Ready)
      sqlite3_finalize(Stmt);
  }
  /// Null while the statement is in use.
  std::map<std::string, sqlite3_stmt*, std::less<>> Ready;
};

namespace
{

/// One prepared statement: its own, finalised when it goes, or the store's, handed back reset.
class TStmt
{
public:
  TStmt(sqlite3* aDb, const char* aSql) : FDb(aDb) { Prepare(aSql, 0); }
  /// The store's statement of that text (aSql outlives this): a statement already in use (a query
  /// of the same text inside its rows) is made anew and finalised.
  TStmt(sqlite3* aDb, TSimVaultStatements& aKept, const char* aSql)
      : FDb(aDb), FKept(&aKept), FSql(aSql)
  {
    // The map's std::less<> lets this lookup compare a string_view directly, without building a
    // string for each use. Swapping the statement out leaves null in the slot, which marks it as
    // in use until the destructor puts it back.
    const auto Found = aKept.Ready.find(std::string_view(aSql));
    if (Found != aKept.Ready.end() && Found->second)
      std::swap(FStmt, Found->second);
    else
      Prepare(aSql, SQLITE_PREPARE_PERSISTENT);
  }
  ~TStmt()
  {
    if (FKept)
    {
      // Reset, it holds no read of the database any longer, as a finalised one would not.
      sqlite3_reset(FStmt);
      // A reset keeps the bound values, so they are cleared separately. Otherwise a parameter the
      // next user forgot to bind would silently carry the value of the last one.
      sqlite3_clear_bindings(FStmt);
      try
      {
        // The first use of a text creates its slot here, which copies the text as the key and may
        // run out of memory. The exception is swallowed because a destructor must not throw; the
        // statement then stays in FStmt and is finalised below.
        sqlite3_stmt*& Slot = FKept->Ready[FSql];
        // The slot can be full already when a nested query of the same text was handed back first.
        // The statement kept there stays, and this one is finalised.
        if (!Slot)
          std::swap(Slot, FStmt);
      }
      catch (...)
      {
      }
    }
    // After a successful hand-back FStmt is null and this does nothing.
    sqlite3_finalize(FStmt);
  }
  TStmt(const TStmt&) = delete;
  TStmt& operator=(const TStmt&) = delete;

  TStmt& Bind(int aIndex, const std::string& aText)
  {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so a caller may bind a temporary string.
    // Parameters count from 1, while the columns read by Int and Text count from 0.
    sqlite3_bind_text(FStmt, aIndex, aText.data(), static_cast<int>(aText.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  TStmt& Bind(int aIndex, int64_t aValue)
  {
    sqlite3_bind_int64(FStmt, aIndex, aValue);
    return *this;
  }
  TStmt& BindNull(int aIndex)
  {
    sqlite3_bind_null(FStmt, aIndex);
    return *this;
  }
  /// True while a row comes.
  bool Step()
  {
    // An INSERT also runs through here: it gives no row, so false means it is done. Any other
    // result, such as a broken constraint or a lock that outlasted the wait, raises.
    const int Rc = sqlite3_step(FStmt);
    if (Rc == SQLITE_ROW)
      return true;
    if (Rc == SQLITE_DONE)
      return false;
    Fail(FDb, "vault query");
  }
  int64_t Int(int aColumn) { return sqlite3_column_int64(FStmt, aColumn); }
  std::string Text(int aColumn)
  {
    // The pointer belongs to SQLite and lasts only until the statement moves on or is reset, so
    // the text is copied out. An SQL NULL reads as an empty string.
    const unsigned char* T = sqlite3_column_text(FStmt, aColumn);
    return T ? std::string(reinterpret_cast<const char*>(T)) : std::string();
  }

private:
  // Called from the constructors, so a raise here means the destructor never runs; the statement
  // has to be released before Fail.
  void Prepare(const char* aSql, unsigned aFlags)
  {
    if (sqlite3_prepare_v3(FDb, aSql, -1, aFlags, &FStmt, nullptr) != SQLITE_OK)
    {
      sqlite3_finalize(FStmt);
      FStmt = nullptr;
      Fail(FDb, "vault query");
    }
  }

  sqlite3* FDb;
  TSimVaultStatements* FKept = nullptr;
  const char* FSql = nullptr;
  sqlite3_stmt* FStmt = nullptr;
};

void Exec(sqlite3* aDb, const char* aSql)
{
  char* Error = nullptr;
  if (sqlite3_exec(aDb, aSql, nullptr, nullptr, &Error) != SQLITE_OK)
  {
    // The message is copied first, since SQLite allocated it and it must go back through
    // sqlite3_free before the throw.
    const std::string Why = Error ? Error : sqlite3_errmsg(aDb);
    sqlite3_free(Error);
    throw EPDMWError("vault: " + Why);
  }
}

/// An immediate transaction: rolled back unless committed.
class TTransaction
{
public:
  // Taking the write lock at the start means that what the transaction reads cannot be changed by
  // another writer before it writes. Transactions do not nest: a second BEGIN on the same
  // connection fails, so a method that opens one must not call another that does.
  explicit TTransaction(sqlite3* aDb) : FDb(aDb) { Exec(aDb, "BEGIN IMMEDIATE"); }
  ~TTransaction()
  {
    // The result is ignored: SQLite may have rolled back by itself after a serious error, and a
    // destructor has no way to report it.
    if (!FDone)
      sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  void Commit()
  {
    // FDone is set only once COMMIT has succeeded, so a commit that raises is still rolled back by
    // the destructor.
    Exec(FDb, "COMMIT");
    FDone = true;
  }

private:
  sqlite3* FDb;
  bool FDone = false;
};

sqlite3* OpenDb(const std::string& aFile, int aFlags)
{
  sqlite3* Db = nullptr;
  // SQLite usually gives a handle even when opening fails. It carries the reason, so the message
  // is copied before the handle is closed.
  if (sqlite3_open_v2(aFile.c_str(), &Db, aFlags, nullptr) != SQLITE_OK)
  {
    const std::string Why = Db ? sqlite3_errmsg(Db) : "out of memory";
    sqlite3_close(Db);
    throw EPDMWError("Cannot open vault " + aFile + ": " + Why);
  }
  sqlite3_busy_handler(Db, WaitForLock, nullptr);
  return Db;
}

/// Whether a vault name can be a file name of the folder as it is.
bool IsPlainFileName(const std::string& aName)
{
  // A separator would make the name lead into another folder, and a NUL byte would cut the path
  // short in the system calls. CheckIn then stores the file as "document", while the index keeps
  // the real name.
  return !aName.empty() && aName != "." && aName != ".." &&
         aName.find_first_of("/\\") == std::string::npos && aName.find('\0') == std::string::npos;
}

/// How many fresh names a check-in tries for its temporary when another's entry holds one.
constexpr unsigned cTemporaryNameTries = 64;

/// Opens a new temporary in the vault's folder of check-ins in progress ("incoming"), made only
/// by this process (exclusive create, no link followed, "checkin.tmp-<pid>-<n>" as the file layer
/// names its temporaries): what another user of a shared vault planted there is never written
/// through. The temporaries a killed check-in left there go first. The descriptor; raises.
int OpenCheckInTemporary(const std::string& aVaultFolder, std::string& aTemp)
{
  // Shared by the threads of the process, so two check-ins running at once get different numbers;
  // the process id keeps other processes apart.
  static std::atomic<unsigned> Counter{0};
  const std::string Incoming = (fs::path(aVaultFolder) / "incoming").string();
  ::mkdir(Incoming.c_str(), 0777);
  struct stat St;
  // The result of mkdir is not looked at, because the folder normally exists already. This test
  // decides instead, and lstat makes it refuse a link even when the link leads to a folder.
  if (::lstat(Incoming.c_str(), &St) != 0 || !S_ISDIR(St.st_mode))
    throw EPDMWError("Cannot write into " + Incoming + ": not a folder");
  const std::string Base = Incoming + "/checkin";
  RemoveStaleTemporaries(Base);
  int Out = -1;
  for (unsigned Try = 0; Out < 0 && Try < cTemporaryNameTries; ++Try)
  {
    aTemp = Base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(Counter++);
    Out = ::open(aTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name already taken is worth another try, and the counter has moved on by then. Any
    // other error would come back, so the loop ends with errno intact for the message.
    if (Out < 0 && errno != EEXIST)
      break;
  }
  if (Out < 0)
    throw EPDMWError("Cannot write " + aTemp + ": " + std::strerror(errno));
  // The caller now owns the descriptor and the file named in aTemp, and must close the one and
  // rename or remove the other.
  return Out;
}

/// Copies aSource to aTarget through a flushed temporary of the vault's folder aVaultFolder;
/// removes the temporary and raises on failure. The rename puts the copy in place of whatever
/// stands at aTarget, a link included, and follows none.
void CopyFlushed(const std::string& aSource, const std::string& aTarget,
                 const std::string& aVaultFolder)
{
  const int In = ::open(aSource.c_str(), O_RDONLY | O_CLOEXEC);
  if (In < 0)
    throw EPDMWError("Cannot read " + aSource + ": " + std::strerror(errno));
  std::string Temp;
  int Out = -1;
  try
  {
    Out = OpenCheckInTemporary(aVaultFolder, Temp);
  }
  catch (...)
  {
    ::close(In);
    throw;
  }
  char Buffer[65536];
  bool Ok = true;
  for (;;)
  {
    const ssize_t N = ::read(In, Buffer, sizeof Buffer);
    if (N == 0)
      break;
    if (N < 0)
    {
      // A read interrupted by a signal has transferred nothing and is simply repeated.
      if (errno == EINTR)
        continue;
      Ok = false;
      break;
    }
    // A write may take less than it was given. With N = 65536 and a first write of 40000, the next
    // one starts at Buffer + 40000 with the remaining 25536 bytes.
    for (ssize_t Done = 0; Done < N;)
    {
      const ssize_t W = ::write(Out, Buffer + Done, static_cast<size_t>(N - Done));
      if (W < 0 && errno == EINTR)
        continue;
      if (W <= 0)
      {
        Ok = false;
        break;
      }
      Done += W;
    }
    if (!Ok)
      break;
  }
  // Keeps the reason of a failed read or write, since closing the input may overwrite errno.
  const int E = errno;
  ::close(In);
  // The data is flushed before the rename, so the final name is not given to contents still
  // waiting to be written.
  Ok = Ok && ::fsync(Out) == 0;
  // The close stands first in the expression so that it runs even when Ok is already false; the
  // other way round, a failed copy would leak the descriptor.
  Ok = (::close(Out) == 0) && Ok;
  // The rename is tried only when the whole copy succeeded. It needs source and target on one file
  // system, which is why the temporary is made below the vault folder.
  if (!Ok || std::rename(Temp.c_str(), aTarget.c_str()) != 0)
  {
    std::error_code Ignored;
    fs::remove(Temp, Ignored);
    throw EPDMWError("Cannot store " + aSource + ": " + std::strerror(Ok ? errno : E));
  }
}

// Ignores case through the column's collation. A raise here unwinds the caller's transaction,
// which rolls it back.
int64_t ProjectId(sqlite3* aDb, TSimVaultStatements& aKept, const std::string& aName)
{
  TStmt Q(aDb, aKept, "SELECT id FROM projects WHERE name = ?");
  if (!Q.Bind(1, aName).Step())
    throw EPDMWError("No project " + aName);
  return Q.Int(0);
}

} // namespace

void TSimVaultStore::Create(const std::string& aFolder, const std::string& aServer)
{
  if (aServer.empty())
    throw EPDMWError("A vault needs a server name");
  if (Exists(aFolder))
    throw EPDMWError("There is a vault in " + aFolder + " already");
  std::error_code Error;
  fs::create_directories(fs::path(aFolder) / "files", Error);
  if (Error)
    throw EPDMWError("Cannot make " + aFolder + ": " + Error.message());
  sqlite3* Db = OpenDb(DbFile(aFolder), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  try
  {
    // This must come before the transaction, as SQLite cannot switch to the write-ahead log inside
    // one. The mode is stored in the database file, so the constructor need not set it again.
    Exec(Db, "PRAGMA journal_mode = WAL");
    {
      // Tables and server name are committed together, so a failure leaves no half-made schema.
      // The inner block ends the transaction before the connection closes.
      TTransaction Tx(Db);
      Exec(Db, cSchema);
      TStmt(Db, "INSERT INTO vault (key, value) VALUES ('server', ?)").Bind(1, aServer).Step();
      Tx.Commit();
    }
  }
  catch (...)
  {
    sqlite3_close(Db);
    throw;
  }
  sqlite3_close(Db);
}

bool TSimVaultStore::Exists(const std::string& aFolder)
{
  // With the error code overload a missing or unreachable path gives false and does not throw.
  // Only the presence of vault.db is tested, not its contents.
  std::error_code Error;
  return fs::is_regular_file(DbFile(aFolder), Error);
}

TSimVaultStore::TSimVaultStore(const std::string& aFolder)
    : FFolder(aFolder), FStatements(std::make_unique<TSimVaultStatements>())
{
  if (!Exists(aFolder))
    throw EPDMWError("No vault in " + aFolder);
  // Opened without the create flag, so a file that vanished after the check raises and is not
  // replaced by an empty database.
  FDb = OpenDb(DbFile(aFolder), SQLITE_OPEN_READWRITE);
  try
  {
    // With the write-ahead log, NORMAL keeps the index consistent through any crash; a power loss
    // may drop the last commits, never leaving a row without its file.
    Exec(FDb, "PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL");
  }
  catch (...)
  {
    sqlite3_close(FDb);
    throw;
  }
}

TSimVaultStore::~TSimVaultStore()
{
  // A connection with statements still prepared would stay open.
  FStatements.reset();
  sqlite3_close(FDb);
}

std::string TSimVaultStore::ServerName()
{
  TStmt Q(FDb, *FStatements, "SELECT value FROM vault WHERE key = 'server'");
  return Q.Step() ? Q.Text(0) : std::string();
}

void TSimVaultStore::SetUser(const std::string& aName, const std::string& aPassword,
                             bool aAdministrator)
{
  if (aName.empty())
    throw EPDMWError("A user needs a name");
  TTransaction Tx(FDb);
  // The numbered parameters let one bound value serve both the insert and the update. On a
  // conflict the stored name keeps its first spelling: "Anna" followed by "ANNA" stays "Anna" with
  // the new password and flag.
  TStmt(FDb, *FStatements,
        "INSERT INTO users (name, password, administrator) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (name) DO UPDATE SET password = ?2, administrator = ?3")
      .Bind(1, aName)
      .Bind(2, aPassword)
      .Bind(3, int64_t{aAdministrator ? 1 : 0})
      .Step();
  Tx.Commit();
}

int TSimVaultStore::CheckUser(const std::string& aName, const std::string& aPassword)
{
  TStmt Q(FDb, *FStatements, "SELECT password FROM users WHERE name = ?");
  // Passwords compare exactly; user names ignore case.
  return Q.Bind(1, aName).Step() && Q.Text(0) == aPassword ? 0 : 1;
}

std::vector<TSimVaultUser> TSimVaultStore::Users()
{
  std::vector<TSimVaultUser> Result;
  TStmt Q(FDb, *FStatements, "SELECT name, administrator FROM users ORDER BY id");
  while (Q.Step())
    Result.push_back({Q.Text(0), Q.Int(1) != 0});
  return Result;
}

bool TSimVaultStore::UserExists(const std::string& aName)
{
  TStmt Q(FDb, *FStatements, "SELECT 1 FROM users WHERE name = ?");
  return Q.Bind(1, aName).Step();
}

TSimVaultProject TSimVaultStore::AddProject(const std::string& aName, const std::string& aParent,
                                            const std::string& aDescription)
{
  if (aName.empty())
    throw EPDMWError("A project needs a name");
  // The check for a taken name, the parent lookup and the insert share one write lock, so no other
  // process can add the same name in between.
  TTransaction Tx(FDb);
  {
    TStmt Taken(FDb, *FStatements, "SELECT 1 FROM projects WHERE name = ?");
    if (Taken.Bind(1, aName).Step())
      throw EPDMWError("There is a project " + aName + " already");
  }
  TStmt Insert(FDb, *FStatements,
               "INSERT INTO projects (name, parent, description) VALUES (?, ?, ?)");
  Insert.Bind(1, aName).Bind(3, aDescription);
  if (aParent.empty())
    Insert.BindNull(2);
  else
    Insert.Bind(2, ProjectId(FDb, *FStatements, aParent));
  Insert.Step();
  // The new id is read before anything else can insert on this connection. Parent is given back as
  // the caller spelled it, while Projects reads the stored spelling.
  TSimVaultProject Project{sqlite3_last_insert_rowid(FDb), aName, aParent, aDescription};
  Tx.Commit();
  return Project;
}

std::vector<TSimVaultProject> TSimVaultStore::Projects()
{
  std::vector<TSimVaultProject> Result;
  // The left join keeps projects without a parent, whose NULL name becomes an empty string. An
  // inner join would drop them.
  TStmt Q(FDb, *FStatements,
          "SELECT p.id, p.name, COALESCE(q.name, ''), p.description FROM projects p "
          "LEFT JOIN projects q ON q.id = p.parent ORDER BY p.id");
  while (Q.Step())
    Result.push_back({Q.Int(0), Q.Text(1), Q.Text(2), Q.Text(3)});
  return Result;
}

std::vector<TSimVaultProject> TSimVaultStore::SubProjects(int64_t aProject)
{
  std::vector<TSimVaultProject> Result;
  // Top-level projects have a NULL parent, which equals no bound id, so they cannot come out of
  // this query. An unknown id gives an empty list.
  TStmt Q(FDb, *FStatements,
          "SELECT p.id, p.name, q.name, p.description FROM projects p "
          "JOIN projects q ON q.id = p.parent WHERE p.parent = ? ORDER BY p.id");
  Q.Bind(1, aProject);
  while (Q.Step())
    Result.push_back({Q.Int(0), Q.Text(1), Q.Text(2), Q.Text(3)});
  return Result;
}

bool TSimVaultStore::GrantAccess(int64_t aProject, const std::string& aUser, int aLevel)
{
  TTransaction Tx(FDb);
  // The statement stays on its row because User.Int(0) is read below. An unknown project id, by
  // contrast to an unknown user, breaks the foreign key and raises.
  TStmt User(FDb, *FStatements, "SELECT id FROM users WHERE name = ?");
  if (!User.Bind(1, aUser).Step())
    return false;
  TStmt(FDb, *FStatements,
        "INSERT INTO access (project, user, level) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (project, user) DO UPDATE SET level = ?3")
      .Bind(1, aProject)
      .Bind(2, User.Int(0))
      .Bind(3, int64_t{aLevel})
      .Step();
  Tx.Commit();
  return true;
}

int TSimVaultStore::AccessLevel(const std::string& aProject, const std::string& aUser)
{
  TStmt Q(FDb, *FStatements,
          "SELECT a.level FROM access a JOIN projects p ON p.id = a.project "
          "JOIN users u ON u.id = a.user WHERE p.name = ? AND u.name = ?");
  // An unknown project, an unknown user and a missing grant all give 0, the same as a grant stored
  // with level 0.
  return Q.Bind(1, aProject).Bind(2, aUser).Step() ? static_cast<int>(Q.Int(0)) : 0;
}

void TSimVaultStore::SetProperty(const std::string& aName, const std::string& aValue)
{
  if (aName.empty())
    throw EPDMWError("A property needs a name");
  TTransaction Tx(FDb);
  // An update keeps the row and so its place in Properties: setting A, then B, then A again still
  // lists A before B.
  TStmt(FDb, *FStatements,
        "INSERT INTO properties (name, value) VALUES (?1, ?2) "
        "ON CONFLICT (name) DO UPDATE SET value = ?2")
      .Bind(1, aName)
      .Bind(2, aValue)
      .Step();
  Tx.Commit();
}

std::vector<std::pair<std::string, std::string>> TSimVaultStore::Properties()
{
  std::vector<std::pair<std::string, std::string>> Result;
  TStmt Q(FDb, *FStatements, "SELECT name, value FROM properties ORDER BY rowid");
  while (Q.Step())
    Result.emplace_back(Q.Text(0), Q.Text(1));
  return Result;
}

int TSimVaultStore::CheckIn(const std::string& aProject, const std::string& aSourceFile,
                            const std::vector<std::string>& aConfigurations,
                            const std::string& aDocumentName)
{
  const std::string Name =
      aDocumentName.empty() ? fs::path(aSourceFile).filename().string() : aDocumentName;
  if (Name.empty())
    throw EPDMWError("A document needs a name");
  std::error_code Error;
  // Tested before the transaction starts, so a wrong path fails without waiting for the write
  // lock.
  if (!fs::is_regular_file(aSourceFile, Error))
    throw EPDMWError("No file " + aSourceFile);
  // The lock is held through the file copy as well, so a large file keeps other writers waiting.
  // In return, the revision number worked out below cannot be taken by another check-in.
  TTransaction Tx(FDb);
  const int64_t Project = ProjectId(FDb, *FStatements, aProject);
  // Zero stands for "not found yet"; the ids SQLite assigns in these tables start at 1.
  int64_t Document = 0;
  {
    TStmt Q(FDb, *FStatements,
            "SELECT d.id, d.project, p.name FROM documents d JOIN projects p "
            "ON p.id = d.project WHERE d.name = ?");
    if (Q.Bind(1, Name).Step())
    {
      if (Q.Int(1) != Project)
        throw EPDMWError("Document " + Name + " belongs to project " + Q.Text(2));
      Document = Q.Int(0);
    }
  }
  if (Document == 0)
  {
    TStmt(FDb, *FStatements, "INSERT INTO documents (name, project) VALUES (?, ?)")
        .Bind(1, Name)
        .Bind(2, Project)
        .Step();
    Document = sqlite3_last_insert_rowid(FDb);
  }
  int Revision = 1;
  {
    // With revisions 1 to 3 present the query gives 4. For a new document MAX is NULL, COALESCE
    // makes it 0, and the first revision is 1.
    TStmt Q(FDb, *FStatements,
            "SELECT COALESCE(MAX(revision), 0) + 1 FROM revisions WHERE document = ?");
    if (Q.Bind(1, Document).Step())
      Revision = static_cast<int>(Q.Int(0));
  }
  // A name that cannot be a plain file name is kept under a fixed one.
  const std::string FileName = IsPlainFileName(Name) ? Name : std::string("document");
  const fs::path Dir =
      fs::path(FFolder) / "files" / std::to_string(Document) / std::to_string(Revision);
  // The index holds the path relative to the vault folder, for example files/7/3/part.txt for
  // revision 3 of document 7. ReadDocumentRevision joins it to the folder again, so it must name
  // the same file as Target.
  const std::string Stored =
      (fs::path("files") / std::to_string(Document) / std::to_string(Revision) / FileName).string();
  const fs::path Target = Dir / FileName;
  // The transaction is declared outside this try, so the handler removes the folder before the
  // rollback gives up the write lock. Otherwise another check-in could get the same numbers and
  // lose its new file to this clean-up.
  try
  {
    fs::create_directories(Dir, Error);
    if (Error)
      throw EPDMWError("Cannot make " + Dir.string() + ": " + Error.message());
    // The file is in place before its row can be committed, so readers of the index do not find a
    // revision whose copy is still under way.
    CopyFlushed(aSourceFile, Target.string(), FFolder);
    TStmt(FDb, *FStatements, "INSERT INTO revisions (document, revision, stored) VALUES (?, ?, ?)")
        .Bind(1, Document)
        .Bind(2, int64_t{Revision})
        .Bind(3, Stored)
        .Step();
    // The position keeps the caller's order and, being part of the key, lets the same
    // configuration name occur twice.
    for (size_t i = 0; i < aConfigurations.size(); ++i)
    {
      TStmt(FDb, *FStatements,
            "INSERT INTO configurations (document, revision, position, name) "
            "VALUES (?, ?, ?, ?)")
          .Bind(1, Document)
          .Bind(2, int64_t{Revision})
          .Bind(3, static_cast<int64_t>(i))
          .Bind(4, aConfigurations[i])
          .Step();
    }
    if (TFaultInjection::ShouldFail("Vault.CheckIn"))
      throw EPDMWError("Check-in of " + Name + " failed");
    // The commit belongs inside the try, so that a failing one also removes the copied file.
    Tx.Commit();
  }
  catch (...)
  {
    // The revision was never committed: its file goes with it.
    fs::remove_all(Dir, Error);
    // Removing a folder that still has entries fails without harm, so earlier revisions keep the
    // document's folder. After a failed first check-in it goes as well.
    fs::remove(Dir.parent_path(), Error); // only when empty
    throw;
  }
  return Revision;
}

bool StoredInsideVault(const TSimVaultDocument& aDocument)
{
  const fs::path Stored(aDocument.StoredName);
  // A rooted path must be refused before the join below, because joining it to the folder would
  // discard the folder.
  if (Stored.empty() || Stored.has_root_path())
    return false;
  // Works on the text alone: "files/a/../b" becomes "files/b" and passes, while "files/../../b"
  // becomes "../b" and is refused.
  const fs::path Normal = Stored.lexically_normal();
  if (Normal.empty() || *Normal.begin() == "..")
    return false;
  // Once resolved, links included, the file must still be below the vault's own folder.
  std::error_code Error;
  // The weak form resolves as much of the path as exists, so a stored file that is missing can
  // still be judged. The folder is resolved too, as otherwise a link on the way to the vault would
  // make the two paths differ.
  const fs::path Folder = fs::weakly_canonical(aDocument.VaultFolder, Error);
  if (Error)
    return false;
  const fs::path File = fs::weakly_canonical(Folder / Normal, Error);
  if (Error)
    return false;
  // Compares whole path parts, not characters. For the folder /data/vault, the file /data/vault2/x
  // gives "../vault2/x" and is refused, though the two texts begin alike. A result of "." is the
  // folder itself, which is no file in it.
  const fs::path Inside = File.lexically_relative(Folder);
  return !Inside.empty() && *Inside.begin() != ".." && *Inside.begin() != ".";
}

TSimVaultDocument TSimVaultStore::ReadDocumentRevision(int64_t aDocument, const std::string& aName,
                                                       const std::string& aProject, int aRevision,
                                                       const std::string& aStored)
{
  // The values are matched to the fields by position, so this list must follow the order of
  // TSimVaultDocument. Configurations starts empty and is filled below.
  TSimVaultDocument Doc{aDocument, aName,  aProject,
                        aRevision, {},     (fs::path(FFolder) / aStored).string(),
                        aStored,   FFolder};
  TStmt Q(FDb, *FStatements,
          "SELECT name FROM configurations WHERE document = ? AND revision = ? "
          "ORDER BY position");
  Q.Bind(1, aDocument).Bind(2, int64_t{aRevision});
  while (Q.Step())
    Doc.Configurations.push_back(Q.Text(0));
  return Doc;
}

namespace
{

/// The latest revision of each document, joined with its project.
constexpr const char* cLatest =
    "SELECT d.id, d.name, p.name, r.revision, r.stored FROM documents d "
    "JOIN projects p ON p.id = d.project JOIN revisions r ON r.document = d.id "
    "AND r.revision = (SELECT MAX(revision) FROM revisions WHERE document = d.id) ";

} // namespace

std::vector<TSimVaultDocument> TSimVaultStore::QueryDocuments(const std::string& aSql,
                                                              int64_t aProject)
{
  // Holds copies of the columns, so the rows outlive the statement that gave them.
  struct TRow
  {
    int64_t Id;
    std::string Name, Project;
    int Revision;
    std::string Stored;
  };
  std::vector<TRow> Rows;
  {
    TStmt Q(FDb, *FStatements, aSql.c_str());
    if (aProject >= 0)
      Q.Bind(1, aProject);
    while (Q.Step())
      Rows.push_back({Q.Int(0), Q.Text(1), Q.Text(2), static_cast<int>(Q.Int(3)), Q.Text(4)});
  }
  // The configurations are read once the rows' statement is done.
  std::vector<TSimVaultDocument> Result;
  Result.reserve(Rows.size());
  for (const TRow& R : Rows)
    Result.push_back(ReadDocumentRevision(R.Id, R.Name, R.Project, R.Revision, R.Stored));
  return Result;
}

std::vector<TSimVaultDocument> TSimVaultStore::Documents(int64_t aProject)
{
  // Built once, so each call passes the same text and finds the kept statement. A document without
  // a revision does not appear, because the query joins on its latest one.
  static const std::string Sql = std::string(cLatest) + "WHERE d.project = ? ORDER BY d.id";
  return QueryDocuments(Sql, aProject);
}

bool TSimVaultStore::LatestDocument(const std::string& aName, TSimVaultDocument& aDocument)
{
  static const std::string Sql = std::string(cLatest) + "WHERE d.name = ?";
  TStmt Q(FDb, *FStatements, Sql.c_str());
  if (!Q.Bind(1, aName).Step())
    return false;
  // The row's statement is still open while the configurations are read; their query has another
  // text and so uses another statement. When no document is found, aDocument is left as it was.
  aDocument =
      ReadDocumentRevision(Q.Int(0), Q.Text(1), Q.Text(2), static_cast<int>(Q.Int(3)), Q.Text(4));
  return true;
}

std::vector<TSimVaultDocument> TSimVaultStore::AllRevisions()
{
  // The text has no parameter, hence the -1. Project and document names sort without regard to
  // case, as their columns are declared NOCASE.
  return QueryDocuments("SELECT d.id, d.name, p.name, r.revision, r.stored FROM revisions r "
                        "JOIN documents d ON d.id = r.document JOIN projects p ON p.id = "
                        "d.project ORDER BY p.name, d.name, r.revision",
                        -1);
}

std::string TSimVaultStore::IntegrityCheck()
{
  // Uses a statement of its own, finalised on return and not kept in the store. Each problem comes
  // as one row, and the rows are joined with line breaks.
  TStmt Q(FDb, "PRAGMA integrity_check");
  std::string Result;
  while (Q.Step())
    Result += (Result.empty() ? "" : "\n") + Q.Text(0);
  return Result;
}

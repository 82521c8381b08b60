// The vault substitute's store: a folder holding the index vault.db (SQLite) and the files of every
// revision under files/<document id>/<revision>/<name>.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct TSimVaultStatements;

struct TSimVaultUser
{
  std::string Name;
  bool Administrator = false;
};

struct TSimVaultProject
{
  int64_t Id = 0;
  std::string Name;
  /// The parent project's name; empty at the top.
  std::string Parent;
  std::string Description;
};

/// A document at one revision.
struct TSimVaultDocument
{
  int64_t Id = 0;
  std::string Name;
  std::string Project;
  int Revision = 0;
  std::vector<std::string> Configurations;
  /// The native path of the revision's stored file.
  std::string StoredFile;
  /// The stored name as the index holds it, and the vault folder it must stay inside.
  std::string StoredName;
  std::string VaultFolder;
};

/// Whether the document's stored file lies inside its vault folder: a stored name that is absolute,
/// climbs out with "..", or leads out through a link, names a file the vault does not hold.
bool StoredInsideVault(const TSimVaultDocument& aDocument);

/// One vault, opened on its folder (a native path). Each operation is one transaction; writers
/// take the database's write lock at once (immediate transactions) and wait for another
/// process's lock up to the busy timeout, so several processes can share one vault. Errors raise
/// EPDMWError with the reason.
class TSimVaultStore
{
public:
  /// Makes a new vault of server aServer in aFolder (created when missing); raises when one is
  /// there already.
  static void Create(const std::string& aFolder, const std::string& aServer);
  /// Whether aFolder holds a vault.
  static bool Exists(const std::string& aFolder);
  /// Opens the vault in aFolder; raises when there is none.
  explicit TSimVaultStore(const std::string& aFolder);
  ~TSimVaultStore();
  TSimVaultStore(const TSimVaultStore&) = delete;
  TSimVaultStore& operator=(const TSimVaultStore&) = delete;

  const std::string& Folder() const { return FFolder; }
  std::string ServerName();

  // ---- users
  /// Adds a user or changes an existing one's password and flag (names ignore case).
  void SetUser(const std::string& aName, const std::string& aPassword, bool aAdministrator);
  /// 0: the user exists with that password; 1: not.
  int CheckUser(const std::string& aName, const std::string& aPassword);
  std::vector<TSimVaultUser> Users();
  bool UserExists(const std::string& aName);

  // ---- projects
  /// A new project below aParent (empty: at the top); raises when the name is taken (ignoring
  /// case) or the parent is missing.
  TSimVaultProject AddProject(const std::string& aName, const std::string& aParent,
                              const std::string& aDescription);
  /// Every project in the order made.
  std::vector<TSimVaultProject> Projects();
  /// The sub-projects of a project, in the order made.
  std::vector<TSimVaultProject> SubProjects(int64_t aProject);
  /// Grants aUser access level aLevel on the project; false when the user does not exist.
  bool GrantAccess(int64_t aProject, const std::string& aUser, int aLevel);
  /// The level granted; 0 when none.
  int AccessLevel(const std::string& aProject, const std::string& aUser);

  // ---- administrator-defined properties
  void SetProperty(const std::string& aName, const std::string& aValue);
  std::vector<std::pair<std::string, std::string>> Properties();

  // ---- documents
  /// Checks aSourceFile (native path) in as the next revision of the document aDocumentName
  /// (empty: the file's own name) in aProject, with its configurations; gives the revision. The
  /// file is copied under a temporary name, flushed and renamed into place, and the revision row
  /// committed, all in one immediate transaction: any failure rolls back and removes the copy.
  /// A document belongs to the project of its first check-in. Fault name "Vault.CheckIn": fails
  /// after the copy is in place, before the commit.
  int CheckIn(const std::string& aProject, const std::string& aSourceFile,
              const std::vector<std::string>& aConfigurations,
              const std::string& aDocumentName = "");
  /// The latest revision of each document of the project, in the order first checked in.
  std::vector<TSimVaultDocument> Documents(int64_t aProject);
  /// The latest revision of the document of that name (ignoring case); false when none.
  bool LatestDocument(const std::string& aName, TSimVaultDocument& aDocument);
  /// Every revision of every document, by project, name and revision.
  std::vector<TSimVaultDocument> AllRevisions();
  /// SQLite's integrity check ("ok" when sound).
  std::string IntegrityCheck();

private:
  /// The documents of a query giving id, name, project, revision and stored file (aProject bound
  /// as its one parameter unless negative), with their configurations.
  std::vector<TSimVaultDocument> QueryDocuments(const std::string& aSql, int64_t aProject);
  TSimVaultDocument ReadDocumentRevision(int64_t aDocument, const std::string& aName,
                                         const std::string& aProject, int aRevision,
                                         const std::string& aStored);
  std::string FFolder;
  sqlite3* FDb = nullptr;
  /// The statements kept prepared between calls (a walk asks for each project's sub-projects and
  /// documents); finalised before the database closes.
  std::unique_ptr<TSimVaultStatements> FStatements;
};

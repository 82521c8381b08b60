// The substitute client's automation objects over the vault store.
#include "platform/vault/sim/SimVaultClient.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/vault/sim/SimVaultStore.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace
{

/// A collection of automation objects read at the time it was asked for.
template <class I>
class TSimCollection : public I
{
public:
  // The collection interfaces add no methods of their own, so this one template serves them all.
  // The items are owned here, and later changes in the vault do not alter Count or Item.
  explicit TSimCollection(std::vector<std::shared_ptr<IPDMWDispatch>> aItems)
      : FItems(std::move(aItems))
  {
  }
  int Count() override { return static_cast<int>(FItems.size()); }
  std::shared_ptr<IPDMWDispatch> Item(int aIndex) override
  {
    // The negative test must precede the cast to size_t, which would turn -1 into a huge index.
    // With three items, 0 to 2 are valid; an empty collection raises for every index.
    if (aIndex < 0 || aIndex >= Count())
      throw EPDMWError("Index out of range");
    return FItems[static_cast<size_t>(aIndex)];
  }

private:
  std::vector<std::shared_ptr<IPDMWDispatch>> FItems;
};

class TSimConfiguration : public IPDMWConfiguration
{
public:
  explicit TSimConfiguration(std::string aName) : FName(std::move(aName)) {}
  std::string Name() override { return FName; }

private:
  std::string FName;
};

class TSimProperty : public IPDMWProperty
{
public:
  TSimProperty(std::string aName, std::string aValue)
      : FName(std::move(aName)), FValue(std::move(aValue))
  {
  }
  std::string Name() override { return FName; }
  std::string Value() override { return FValue; }

private:
  std::string FName, FValue;
};

class TSimUser : public IPDMWUser
{
public:
  explicit TSimUser(TSimVaultUser aUser) : FUser(std::move(aUser)) {}
  std::string UserName() override { return FUser.Name; }
  bool Administrator() override { return FUser.Administrator; }

private:
  TSimVaultUser FUser;
};

// Keeps its own copy of the document's entry and no link to the store, so it stays usable after
// the connection is dropped or logs in elsewhere.
class TSimDocument : public IPDMWDocument
{
public:
  explicit TSimDocument(TSimVaultDocument aDocument) : FDocument(std::move(aDocument)) {}
  std::string Name() override { return FDocument.Name; }
  std::shared_ptr<IPDMWConfigurations> Configurations() override
  {
    std::vector<std::shared_ptr<IPDMWDispatch>> Items;
    for (const std::string& Name : FDocument.Configurations)
      Items.push_back(std::make_shared<TSimConfiguration>(Name));
    return std::make_shared<TSimCollection<IPDMWConfigurations>>(std::move(Items));
  }
  int CopyTo(const std::string& aFilePath) override
  {
    if (TFaultInjection::ShouldFail("Vault.Copy"))
      throw EPDMWError("Copy from the vault failed");
    // Checked before the file is opened, so a rejected entry is never read. It raises instead of
    // returning a code, since 1 and 2 have other meanings.
    if (!StoredInsideVault(FDocument))
      throw EPDMWError("the vault's index names a file outside the vault : " +
                       FDocument.StoredName);
    // Binary mode keeps the bytes unchanged where text mode would translate line ends.
    std::ifstream In(FDocument.StoredFile, std::ios::binary);
    if (!In)
      return 2;
    std::string Why;
    const bool Written = WriteFileAtomically(
        aFilePath,
        [&In](std::ostream& Out)
        {
          // An empty document copies as an empty file: inserting an empty buffer would fail the
          // stream.
          if (In.peek() != std::ifstream::traits_type::eof())
            Out << In.rdbuf();
          // Tests bad rather than fail, so a genuine read error is reported while merely reaching
          // the end of the file, as an empty document does, is not.
          return !In.bad();
        },
        Why);
    // The text in Why is dropped; the caller learns only that the copy was not written.
    return Written ? 0 : 1;
  }

private:
  TSimVaultDocument FDocument;
};

// Shares ownership of the store, so a project keeps working after its connection is gone or has
// logged in again. Name and Parent answer from the copy made when the project was read, while
// documents and subprojects are asked from the store at each call. Lookups go by Id because names
// need not be unique.
class TSimProject : public IPDMWProject
{
public:
  TSimProject(std::shared_ptr<TSimVaultStore> aStore, TSimVaultProject aProject)
      : FStore(std::move(aStore)), FProject(std::move(aProject))
  {
  }
  std::string Name() override { return FProject.Name; }
  int64_t Id() override { return FProject.Id; }
  std::string Parent() override { return FProject.Parent; }
  std::shared_ptr<IPDMWDocuments> Documents() override
  {
    std::vector<std::shared_ptr<IPDMWDispatch>> Items;
    for (TSimVaultDocument& Doc : FStore->Documents(FProject.Id))
      Items.push_back(std::make_shared<TSimDocument>(std::move(Doc)));
    return std::make_shared<TSimCollection<IPDMWDocuments>>(std::move(Items));
  }
  std::shared_ptr<IPDMWProjects> SubProjects() override
  {
    std::vector<std::shared_ptr<IPDMWDispatch>> Items;
    for (TSimVaultProject& Sub : FStore->SubProjects(FProject.Id))
      Items.push_back(std::make_shared<TSimProject>(FStore, std::move(Sub)));
    return std::make_shared<TSimCollection<IPDMWProjects>>(std::move(Items));
  }
  int SetAccessLevel(const std::string& aUserName, int aLevel) override
  {
    return FStore->GrantAccess(FProject.Id, aUserName, aLevel) ? 0 : 1;
  }

private:
  std::shared_ptr<TSimVaultStore> FStore;
  TSimVaultProject FProject;
};

// Starts logged out, with FStore empty. Login alone fills it, and the other calls reach the vault
// through Store, which raises while it is empty.
class TSimConnection : public IPDMWConnection
{
public:
  explicit TSimConnection(std::shared_ptr<TSimVaultRegistry> aRegistry)
      : FRegistry(std::move(aRegistry))
  {
  }

  int Login(const std::string& aUserName, const std::string& aPassword, const std::string& aServer,
            int, int) override
  {
    // Counts attempts, not successes, as it runs before any check.
    ++FRegistry->Logins;
    // The old session is dropped first, so a failed login leaves the connection logged out rather
    // than on the previous vault.
    FStore.reset();
    // AddVault stores its keys in upper case, so "Srv1" and "SRV1" both find the same vault.
    const auto Vault = FRegistry->Vaults.find(UpperCase(aServer));
    if (Vault == FRegistry->Vaults.end() || !TSimVaultStore::Exists(Vault->second))
      return 2;
    auto Store = std::make_shared<TSimVaultStore>(Vault->second);
    // The registered name is not enough: the store in that folder must carry the same server name,
    // ignoring case, or the login answers 2 as for an unknown server.
    if (!SameText(Store->ServerName(), aServer))
      return 2;
    if (Store->CheckUser(aUserName, aPassword) != 0)
      return 1;
    // Assigned only after every check has passed, so a half-checked store is never visible to the
    // other calls.
    FStore = std::move(Store);
    return 0;
  }

  std::shared_ptr<IPDMWProjects> GetProjects() override
  {
    std::vector<std::shared_ptr<IPDMWDispatch>> Items;
    // Store() is evaluated before the loop body, so when FStore is handed to the projects it is
    // known to be set.
    for (TSimVaultProject& Project : Store().Projects())
      Items.push_back(std::make_shared<TSimProject>(FStore, std::move(Project)));
    return std::make_shared<TSimCollection<IPDMWProjects>>(std::move(Items));
  }

  std::shared_ptr<IPDMWUsers> GetUsers() override
  {
    std::vector<std::shared_ptr<IPDMWDispatch>> Items;
    for (TSimVaultUser& User : Store().Users())
      Items.push_back(std::make_shared<TSimUser>(std::move(User)));
    return std::make_shared<TSimCollection<IPDMWUsers>>(std::move(Items));
  }

  std::shared_ptr<IPDMWProperties> GetAdminDefinedProperties() override
  {
    std::vector<std::shared_ptr<IPDMWDispatch>> Items;
    for (auto& [Name, Value] : Store().Properties())
      Items.push_back(std::make_shared<TSimProperty>(Name, Value));
    return std::make_shared<TSimCollection<IPDMWProperties>>(std::move(Items));
  }

  // The configuration is ignored, so asking for one the document lacks still returns the document.
  std::shared_ptr<IPDMWDocument> GetSpecificDocument(const std::string& aName,
                                                     const std::string&) override
  {
    TSimVaultDocument Doc;
    // An unknown name gives a null pointer, not an error; callers must test the result.
    if (!Store().LatestDocument(aName, Doc))
      return nullptr;
    return std::make_shared<TSimDocument>(std::move(Doc));
  }

  std::shared_ptr<IPDMWProject> CreateProject(const std::string& aName,
                                              const std::string& aDescription) override
  {
    // Raises before anything is added when not logged in. The returned project shares this
    // session's store.
    TSimVaultProject Project = Store().AddProject(aName, "", aDescription);
    return std::make_shared<TSimProject>(FStore, std::move(Project));
  }

private:
  TSimVaultStore& Store()
  {
    if (!FStore)
      throw EPDMWError("Not logged in");
    return *FStore;
  }

  // Shared with the client that made the connection, so vaults added later are found by the next
  // Login, and the login count covers all its connections.
  std::shared_ptr<TSimVaultRegistry> FRegistry;
  std::shared_ptr<TSimVaultStore> FStore;
};

} // namespace

void TSimVaultClient::AddVault(const std::string& aServer, const std::string& aFolder)
{
  // Adding the same server again, in any letter case, replaces its folder. Sessions already logged
  // in keep the store they opened.
  FRegistry->Vaults[UpperCase(aServer)] = aFolder;
}

std::shared_ptr<IPDMWConnection> TSimVaultClient::CreateConnection()
{
  // Succeeds even with no vault registered; a missing one shows up only as result 2 from Login.
  return std::make_shared<TSimConnection>(FRegistry);
}

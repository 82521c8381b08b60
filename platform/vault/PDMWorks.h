// Door to the PDMWorks vault client: the automation interfaces of its type library under their own
// names, the connection wrapper TPDMWConnection, and the seam through which the installed client is
// reached.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <memory>
#include <string>

/// An error raised by the vault client (the automation server's error text).
class EPDMWError : public Exception
{
public:
  using Exception::Exception;
};

/// Every automation object of the client; other views of one are asked for with a cast.
class IPDMWDispatch
{
public:
  virtual ~IPDMWDispatch() = default;
};

/// A collection with a count and items by index (0-based); an index out of range raises
/// EPDMWError.
class IPDMWCollection : public virtual IPDMWDispatch
{
public:
  virtual int Count() = 0;
  virtual std::shared_ptr<IPDMWDispatch> Item(int aIndex) = 0;
};

class IPDMWProjects : public virtual IPDMWCollection
{
};
class IPDMWDocuments : public virtual IPDMWCollection
{
};
class IPDMWUsers : public virtual IPDMWCollection
{
};
class IPDMWConfigurations : public virtual IPDMWCollection
{
};
/// The administrator-defined properties of the vault; items are IPDMWProperty.
class IPDMWProperties : public virtual IPDMWCollection
{
};

/// One configuration of a document.
class IPDMWConfiguration : public virtual IPDMWDispatch
{
public:
  virtual std::string Name() = 0;
};

/// One administrator-defined property.
class IPDMWProperty : public virtual IPDMWDispatch
{
public:
  virtual std::string Name() = 0;
  virtual std::string Value() = 0;
};

/// A vault user.
class IPDMWUser : public virtual IPDMWDispatch
{
public:
  virtual std::string UserName() = 0;
  virtual bool Administrator() = 0;
};

/// A document of the vault at one revision (the latest when fetched by name).
class IPDMWDocument : public virtual IPDMWDispatch
{
public:
  /// The document's name with its extension, as the vault keeps it.
  virtual std::string Name() = 0;
  virtual std::shared_ptr<IPDMWConfigurations> Configurations() = 0;
  /// Copies the document's file to aFilePath (a path text of the system), whole or not at all.
  /// 0: copied; 1: the target cannot be written; 2: the vault's stored file is missing.
  virtual int CopyTo(const std::string& aFilePath) = 0;
};

/// A project of the vault.
class IPDMWProject : public virtual IPDMWDispatch
{
public:
  virtual std::string Name() = 0;
  /// The project's identity in its vault: no two of its projects share it, whatever their names.
  virtual int64_t Id() = 0;
  /// The parent project's name; empty for a top-level project.
  virtual std::string Parent() = 0;
  virtual std::shared_ptr<IPDMWDocuments> Documents() = 0;
  virtual std::shared_ptr<IPDMWProjects> SubProjects() = 0;
  /// Grants the user aUserName access level aLevel on the project. 0: granted; 1: no such user.
  virtual int SetAccessLevel(const std::string& aUserName, int aLevel) = 0;
};

/// A connection to a vault server. Every call but Login raises EPDMWError until a login succeeded.
class IPDMWConnection : public virtual IPDMWDispatch
{
public:
  /// 0: logged in; 1: user name or password wrong; 2: no vault of that server.
  virtual int Login(const std::string& aUserName, const std::string& aPassword,
                    const std::string& aServer, int aRequestPort, int aDataPort) = 0;
  virtual std::shared_ptr<IPDMWProjects> GetProjects() = 0;
  virtual std::shared_ptr<IPDMWUsers> GetUsers() = 0;
  virtual std::shared_ptr<IPDMWProperties> GetAdminDefinedProperties() = 0;
  /// The latest revision of the document of that name (ignoring case); empty when there is none.
  /// An empty configuration asks for the document as a whole.
  virtual std::shared_ptr<IPDMWDocument> GetSpecificDocument(const std::string& aName,
                                                             const std::string& aConfiguration) = 0;
  /// A new top-level project; raises EPDMWError when the name is taken or empty.
  virtual std::shared_ptr<IPDMWProject> CreateProject(const std::string& aName,
                                                      const std::string& aDescription) = 0;
};

/// The client's automation server: stands for its registration on this computer.
class IPDMWClient
{
public:
  virtual ~IPDMWClient() = default;
  /// A new connection object; raises EPDMWError when the server cannot make one.
  virtual std::shared_ptr<IPDMWConnection> CreateConnection() = 0;
};

/// What a host's client offers when it can hand the library a vault client.
class IPDMWClientSource
{
public:
  virtual ~IPDMWClientSource() = default;
  virtual std::shared_ptr<IPDMWClient> GetVaultClient() = 0;
};

/// The vault client in use; empty when none is installed.
std::shared_ptr<IPDMWClient> GetVaultClient();
/// Installs aClient and gives the previous one.
std::shared_ptr<IPDMWClient> ExchangeVaultClient(std::shared_ptr<IPDMWClient> aClient);

/// The connection wrapper (the type library's server component): made from the installed client.
/// With no client installed it is still made, and its first call raises EPDMWError
/// "Class not registered", as the platform does for a client that is not installed.
class TPDMWConnection
{
public:
  /// Raises what the client raises when it cannot make a connection.
  TPDMWConnection();

  int Login(const std::string& aUserName, const std::string& aPassword, const std::string& aServer,
            int aRequestPort, int aDataPort);
  std::shared_ptr<IPDMWProjects> GetProjects();
  std::shared_ptr<IPDMWUsers> GetUsers();
  std::shared_ptr<IPDMWProperties> GetAdminDefinedProperties();
  std::shared_ptr<IPDMWDocument> GetSpecificDocument(const std::string& aName,
                                                     const std::string& aConfiguration);
  std::shared_ptr<IPDMWProject> CreateProject(const std::string& aName,
                                              const std::string& aDescription);
  /// The connection's default interface; empty without a client.
  std::shared_ptr<IPDMWConnection> DefaultInterface() const { return FIntf; }

private:
  IPDMWConnection& Intf();
  std::shared_ptr<IPDMWConnection> FIntf;
};

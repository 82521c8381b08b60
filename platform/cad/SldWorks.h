// Door to the CAD automation: the application interface ISldWorks, the wrapper TSldWorks that
// connects to it, and the connection seam through which the running program is reached.
#pragma once

#include "platform/cad/SwDocument.h"

/// The CAD application.
class ISldWorks : public virtual ISwDispatch
{
public:
  /// Opens a document. aErrors and aWarnings receive the open code bits (SwTypes.h); the result is
  /// empty on error. A document open already comes back with warning "already open".
  virtual std::shared_ptr<IModelDoc2> OpenDoc6(const std::string& aFileName, int aType,
                                               int aOptions, const std::string& aConfiguration,
                                               int& aErrors, int& aWarnings) = 0;
  /// Activates an open document by title or file name without folder (any case); empty when none.
  virtual std::shared_ptr<IModelDoc2> IActivateDoc3(const std::string& aName, bool aSilent,
                                                    int& aErrors) = 0;
  virtual std::shared_ptr<IModelDoc2> IActivateDoc(const std::string& aName) = 0;
  virtual std::shared_ptr<IModelDoc2> IActiveDoc2() = 0;
  virtual std::shared_ptr<IModelDoc2> IActiveDoc() = 0;
  /// Closes an open document by title or file name without folder, dropping unsaved changes; an
  /// unknown name does nothing.
  virtual void CloseDoc(const std::string& aName) = 0;
  virtual void QuitDoc(const std::string& aName) = 0;
  /// A new document from a template file; empty when the template is missing.
  virtual std::shared_ptr<IModelDoc2> INewDocument2(const std::string& aTemplateName,
                                                    int aPaperSize, double aWidth,
                                                    double aHeight) = 0;
  /// A new part from the default part template (or a bare part when there is none).
  virtual std::shared_ptr<IPartDoc> INewPart() = 0;
  /// Imports a file of another format (STEP) as a new document, open and active: a part for one
  /// product, an assembly of parts for a product structure. aArgument and aImportData as the
  /// program's import takes them ("r", none). Empty on error, with aErrors the open error bits.
  virtual std::shared_ptr<IModelDoc2> LoadFile4(const std::string& aFileName,
                                                const std::string& aArgument,
                                                const std::shared_ptr<ISwDispatch>& aImportData,
                                                int& aErrors) = 0;
  virtual bool SetCurrentWorkingDirectory(const std::string& aFolder) = 0;
  virtual std::string GetCurrentWorkingDirectory() = 0;
  virtual bool GetUserPreferenceToggle(int aPreference) = 0;
  virtual void SetUserPreferenceToggle(int aPreference, bool aValue) = 0;
  virtual int GetUserPreferenceIntegerValue(int aPreference) = 0;
  virtual bool SetUserPreferenceIntegerValue(int aPreference, int aValue) = 0;
  virtual std::string GetUserPreferenceStringValue(int aPreference) = 0;
  virtual bool SetUserPreferenceStringValue(int aPreference, const std::string& aValue) = 0;
  /// A new, unregistered attribute definition.
  virtual std::shared_ptr<IAttributeDef> IDefineAttribute(const std::string& aName) = 0;
  virtual std::shared_ptr<IMathUtility> IGetMathUtility() = 0;
  virtual std::shared_ptr<IMathUtility> GetMathUtility() = 0;
  virtual std::shared_ptr<IEnumDocuments2> EnumDocuments2() = 0;
  /// Whether new documents of aType get windows (recorded).
  virtual void DocumentVisible(bool aVisible, int aType) = 0;
  /// Release text such as "22.1.0".
  virtual std::string RevisionNumber() = 0;
  virtual bool GetVisible() = 0;
  virtual void SetVisible(bool aVisible) = 0;
  virtual bool GetUserControl() = 0;
  virtual void SetUserControl(bool aUserControl) = 0;
  virtual bool GetCommandInProgress() = 0;
  virtual void SetCommandInProgress(bool aInProgress) = 0;
  /// Ends the program: its documents are dropped and every later call raises ESwError.
  virtual void ExitApp() = 0;
};

/// How TSldWorks reaches the program.
enum TSwConnectKind
{
  ckRunningOrNew, // a running instance, or a new one
  ckRunningOnly   // a running instance only
};

/// The server that TSldWorks connects to: stands for the program's automation registration.
class ISwServer
{
public:
  virtual ~ISwServer() = default;
  /// The program's default interface on this computer (aMachine empty) or on a named computer.
  /// Raises ESwError when it cannot be reached.
  virtual std::shared_ptr<ISwDispatch> Connect(TSwConnectKind aKind,
                                               const std::string& aMachine) = 0;
};

/// What a host's client offers when it can hand the library a CAD server.
class ISwServerSource
{
public:
  virtual ~ISwServerSource() = default;
  virtual std::shared_ptr<ISwServer> GetSwServer() = 0;
};

/// The server in use; empty when none is installed (the program is missing).
std::shared_ptr<ISwServer> GetSwServer();
/// Installs aServer and gives the previous one.
std::shared_ptr<ISwServer> ExchangeSwServer(std::shared_ptr<ISwServer> aServer);

/// The wrapper object of the application: a connect kind, a remote machine name, and the default
/// interface once connected.
class TSldWorks
{
public:
  TSwConnectKind ConnectKind = ckRunningOrNew;
  /// Empty: this computer.
  std::string RemoteMachineName;

  /// Connects through the installed server; raises ESwError when none is installed or the server
  /// cannot reach the program.
  void Connect();
  void Disconnect();
  /// The default interface; empty until connected.
  std::shared_ptr<ISwDispatch> DefaultInterface() const { return FDefaultInterface; }
  /// The default interface as ISldWorks; empty when it does not support it.
  std::shared_ptr<ISldWorks> GetSldWorks() const;

private:
  std::shared_ptr<ISwDispatch> FDefaultInterface;
};

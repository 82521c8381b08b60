// The vault viewer: the window and connection through which the system logs into the PDMWorks
// vault, lists its projects and a project's documents with their configurations, and lets the
// user pick one; and its login dialog.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TreeView.h"
#include "platform/vault/PDMWorks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

/// The file name a vault document is copied under: its name after the last "\" or "/"; empty when
/// that is no file name of its own ("", "." or ".."), so that no copy lands outside its folder.
std::string VaultDocumentFileName(const std::string& aVaultName);

/// The login dialog: server, user name, password and whether to remember the password.
class TPasswordDlg : public TForm
{
public:
  TPasswordDlg();
  TLabeledEdit ServerEdit{"ServerEdit"};
  TLabeledEdit UserNameEdit{"UserNameEdit"};
  TLabeledEdit PasswordEdit{"PasswordEdit"};
  TCheckBox RememberPasswordCb{"RememberPasswordCb"};
  TButton OKBtn{"OKBtn"};
  TButton CancelBtn{"CancelBtn"};
};

/// The viewer window. Its creator sets Reg (never freed here) and may set ViewAllDocs; the viewer
/// lives for one command.
class TVaultViewer : public TForm
{
public:
  /// Makes the lists and the vault connection; a connection that cannot be made is reported in
  /// an error box and the viewer goes on without one.
  TVaultViewer();
  /// Stores the window's place and size.
  ~TVaultViewer() override;

  // ---- controls
  TTreeView TreeView1{"TreeView1"};
  TStatusBar sbVbStatusBar{"sbVbStatusBar"};

  // ---- properties
  const std::string& SelectedPartName() const { return FSelectedPartName; }
  const std::string& SelectedConfig() const { return FSelectedConfig; }
  /// The connection; nullptr when it could not be made.
  TPDMWConnection* PdmwConn() const { return FPdmwConn.get(); }
  const std::string& LoginName() const { return FLoginName; }
  const std::string& PdmwServer() const { return FPdmwServer; }
  std::shared_ptr<TGetInfoFromRegistry> Reg() const { return FReg; }
  void SetReg(std::shared_ptr<TGetInfoFromRegistry> aReg) { FReg = std::move(aReg); }
  /// One line per document configuration shown: document name "=" configuration name.
  TStringList& PartsInTree() { return FPartsInTree; }
  bool ViewAllDocs() const { return FViewAllDocs; }
  void SetViewAllDocs(bool aValue) { FViewAllDocs = aValue; }
  TStringList& Users() { return FUsers; }
  bool ViewingDocs() const { return fViewingDocs; }
  void SetViewingDocs(bool aValue) { fViewingDocs = aValue; }

  // ---- operations
  /// Logs into the vault with the stored server, user name and (remembered) password, asking
  /// with the login dialog when one of them is missing; aNewUser asks for a user name and
  /// password afresh. False when the settings store is missing, the dialog is cancelled or the
  /// login fails (boxes say why, except for a refused user or server).
  bool PdmwLogin(bool aNewUser);
  /// The vault project of that name (ignoring case); none shows the viewer as it is and gives
  /// nullptr.
  std::shared_ptr<IPDMWProject> GetProjectByName(const std::string& aProjectName);
  /// A root node for the project with its documents and configurations (filling PartsInTree),
  /// then the same for each sub-project. Each project is walked once: a project met again under
  /// itself adds the chain that led to it ("A > B > A") to ProjectCycles; a chain nested past
  /// the deepest a walk goes stops the walk (ProjectTooDeep).
  void DisplayPartsFromProject(const std::shared_ptr<IPDMWProject>& aProject);
  /// The chains of projects that led back to a project already walked.
  const TStringList& ProjectCycles() const { return FProjectCycles; }
  /// Empty, or the text naming a chain of projects nested past the deepest a walk goes (1000
  /// levels) where DisplayPartsFromProject or LoadProjectsinVault stopped.
  const std::string& ProjectTooDeep() const { return FProjectTooDeep; }
  /// The document and its configurations under aNode (when shown at all).
  void DisplayDocumentInTree(TTreeNode* aNode, const std::shared_ptr<IPDMWDocument>& aDocument);
  /// The same, for an item of a collection that may be a document.
  void DisplayDocumentInTreeDisp(TTreeNode* aNode, const std::shared_ptr<IPDMWDispatch>& aItem);
  /// Whether the document is one of the host's (its extension holds "PCB" or "SCH").
  bool IsVedidiDoc(const std::shared_ptr<IPDMWDocument>& aDocument) const;
  /// The top-level projects for a project choice, each inserted as the first root node, with
  /// their sub-projects below them, up to the deepest a walk goes (ProjectTooDeep says where it
  /// stopped).
  void LoadProjectsinVault();
  /// A node for the project under aNode with its documents.
  void DisplayProjectInTree(TTreeNode* aNode, const std::shared_ptr<IPDMWDispatch>& aProject);

  // ---- offered operations
  /// Appends each vault user's name to Users.
  void GetUsers();
  /// One box per administrator-defined property: its name, a blank and its value.
  void GetAdminProperties();
  /// Whether the vault user of that name (ignoring case) is an administrator.
  bool AdminCheck(const std::string& aName);
  /// Makes the top-level project aProjectName with its description, grants aLoginName write
  /// access on it, then asks for the other users who get it (GrantWriteAccess). aProject is the
  /// project when both grants succeed, else none (the project stays in the vault either way).
  /// Raises EPDMWError when the vault refuses the project (name taken or empty).
  bool CreateProject(const std::string& aLoginName, const std::string& aProjectName,
                     std::shared_ptr<IPDMWProject>& aProject,
                     const std::string& aProjectDescription);
  /// Asks for comma-separated user names and grants each write access on aProject; a name not in
  /// Users (fill it with GetUsers) is said in a box and skipped. True when a grant succeeded.
  bool GrantWriteAccess(const std::shared_ptr<IPDMWProject>& aProject);
  /// A root node per project with sub-projects (the sub-projects with their documents below it),
  /// then a root node with its documents for each project not listed yet.
  void LoadPartsFromAllProjectsInVault();
  /// The same for the one project of that name, then the projects not listed under it.
  void LoadPartsFromProjectInVault(const std::string& aProjectName);
  /// Every project's documents (DisplayPartsFromProject), then the viewer shown.
  void DisplayPartsFromAllProjects();
  /// Copies the vault documents named in aPartList into aTargetFolder (a path text of the system
  /// that ends in its delimiter), logging each copy; a failed copy shows an error box.
  void CopyPartsFromVault(const std::string& aProjectName, const std::string& aTargetFolder,
                          TStringList& aLog, const TStringList& aPartList);

  // ---- event handlers
  void FormShow(TObject* Sender);
  /// A project chosen (project choice) or a document with its one configuration (documents
  /// view) closes the window with OK.
  void TreeView1DblClick(TObject* Sender);

private:
  /// Notes the chain a walk stopped at for nesting too deep (ProjectTooDeep).
  void NoteTooDeep(const std::vector<std::string>& aChain);
  /// A root node for the project with each sub-project and its documents below it; the projects
  /// listed go into aListed (by identity).
  void ListProjectWithSubProjects(const std::shared_ptr<IPDMWProject>& aProject,
                                  std::unordered_set<int64_t>& aListed);
  /// A root node with its documents for each project not in aListed.
  void ListProjectsNotListed(const std::vector<std::shared_ptr<IPDMWProject>>& aProjects,
                             std::unordered_set<int64_t>& aListed);

  std::string FSelectedPartName;
  std::string FSelectedConfig;
  std::unique_ptr<TPDMWConnection> FPdmwConn;
  std::string FLoginName;
  std::string FPassword;
  std::string FPdmwServer;
  std::shared_ptr<TGetInfoFromRegistry> FReg;
  TStringList FPartsInTree;
  bool FViewAllDocs = true;
  TStringList FUsers;
  bool fViewingDocs = false;
  TStringList FProjectCycles;
  std::string FProjectTooDeep;
  /// The projects LoadProjectsinVault has given a node under the top-level project it walks.
  std::unordered_set<int64_t> FNodesWalked;
};

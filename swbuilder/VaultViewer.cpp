// The vault viewer: creation with its connection, the login, the project look-up, the trees of
// projects and of documents with their configurations, the choice by double-click, and the
// operations offered beside them.
#include "swbuilder/VaultViewer.h"

#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace
{

/// The ports the vault client logs in through.
constexpr int cRequestPort = 40000;
constexpr int cDataPort = 30000;
/// The most levels of sub-projects below the project a walk starts from: a vault nesting deeper is
/// said, not walked.
constexpr size_t cMaxProjectDepth = 1000;
/// The access level that lets a user check documents into a project.
constexpr int cWriteAccess = 2;
/// The user name and password a viewer starts with, before any login.
constexpr const char* cStartCredential = "qorvulent";

/// The projects of a collection viewed as projects (items of other kinds left out).
std::vector<std::shared_ptr<IPDMWProject>> ProjectsOf(const std::shared_ptr<IPDMWProjects>& aList)
{
  std::vector<std::shared_ptr<IPDMWProject>> Result;
  for (int i = 0; i < aList->Count(); ++i)
    if (auto Project = std::dynamic_pointer_cast<IPDMWProject>(aList->Item(i)))
      Result.push_back(std::move(Project));
  return Result;
}

/// A progress run over the sub-projects of the project a walk starts from, one step as the walk
/// reaches each: a long walk is one of a project with many sub-projects. No run for a project
/// without any.
class TSubProjectProgress
{
public:
  TSubProjectProgress(const std::string& aCaption, size_t aSubProjects) : FOpen(aSubProjects > 0)
  {
    if (FOpen)
      BeginProgress(aCaption, static_cast<int>(aSubProjects));
  }
  ~TSubProjectProgress()
  {
    if (FOpen)
      EndProgress();
  }
  TSubProjectProgress(const TSubProjectProgress&) = delete;
  TSubProjectProgress& operator=(const TSubProjectProgress&) = delete;
  void Step()
  {
    if (FOpen)
      StepProgress();
  }

private:
  bool FOpen;
};

} // namespace

std::string VaultDocumentFileName(const std::string& aVaultName)
{
  const size_t Slash = aVaultName.find_last_of("\\/");
  std::string Bare = Slash == std::string::npos ? aVaultName : aVaultName.substr(Slash + 1);
  if (Bare == "." || Bare == "..")
    Bare.clear();
  return Bare;
}

TPasswordDlg::TPasswordDlg()
{
  Name = "PasswordDlg";
  Caption = "PDMWorks Login";
  ClientWidth = Width = 233;
  ClientHeight = Height = 179;
  ServerEdit.Caption = "Server";
  UserNameEdit.Caption = "User Name";
  PasswordEdit.Caption = "Password";
  PasswordEdit.PasswordChar = '*';
  RememberPasswordCb.Caption = "Remember";
  OKBtn.Caption = "OK";
  OKBtn.Default = true;
  OKBtn.ModalResult = mrOk;
  CancelBtn.Caption = "Cancel";
  CancelBtn.Cancel = true;
  CancelBtn.ModalResult = mrCancel;
  for (TControl* Control : std::initializer_list<TControl*>{
           &ServerEdit, &UserNameEdit, &PasswordEdit, &RememberPasswordCb, &OKBtn, &CancelBtn})
    AddControl(*Control);
}

TVaultViewer::TVaultViewer()
{
  Name = "VaultViewer";
  Caption = "PDM Works Vault Viewer";
  ClientWidth = Width = 355;
  ClientHeight = Height = 404;
  TreeView1.Left = 24;
  TreeView1.Top = 16;
  TreeView1.Width = 305;
  TreeView1.Height = 353;
  TreeView1.OnDblClick = [this](TObject* Sender) { TreeView1DblClick(Sender); };
  AddControl(TreeView1);
  sbVbStatusBar.Panels = {{"", 75}, {"", 100}, {"", 100}};
  AddControl(sbVbStatusBar);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };

  FLoginName = cStartCredential;
  FPassword = cStartCredential;
  try
  {
    FPdmwConn = std::make_unique<TPDMWConnection>();
  }
  catch (const std::exception& E)
  {
    MessageDlg(std::string("Failed to connect to PDMWorks : ") + E.what(), mtError,
               TMsgDlgButtons{mbOK});
  }
}

TVaultViewer::~TVaultViewer()
{
  if (FReg)
    FReg->FormSettingsToReg(*this);
}

void TVaultViewer::FormShow(TObject*)
{
  if (FReg)
    FReg->FormSettingsFromReg(*this);
}

bool TVaultViewer::PdmwLogin(bool aNewUser)
{
  const auto Dlg = std::make_unique<TPasswordDlg>();
  if (!FReg)
  {
    ShowMessage("Registry component not assigned");
    return false;
  }
  FPdmwServer = FReg->GetStringFromRegistry("PdmWorksServer");
  if (aNewUser)
  {
    FLoginName.clear();
    FPassword.clear();
  }
  else
  {
    FLoginName = FReg->GetStringFromRegistry("PdmWorksUsername");
    Dlg->RememberPasswordCb.SetChecked(FReg->GetBooleanFromRegistry("RememberPassword"));
    FPassword = Dlg->RememberPasswordCb.Checked() ? FReg->GetStringFromRegistry("PdmWorksPassword")
                                                  : std::string();
  }
  Dlg->UserNameEdit.SetText(FLoginName);
  Dlg->PasswordEdit.SetText(FPassword);
  Dlg->ServerEdit.SetText(FPdmwServer);
  if (FPdmwServer.empty() || FLoginName.empty() || FPassword.empty())
  {
    if (Dlg->ShowModal() != mrOk)
      return false;
    FPdmwServer = Dlg->ServerEdit.Text();
    FLoginName = Dlg->UserNameEdit.Text();
    FPassword = Dlg->PasswordEdit.Text();
    const bool Remember = Dlg->RememberPasswordCb.Checked();
    FReg->SetStringInRegistry("PdmWorksServer", FPdmwServer);
    FReg->SetStringInRegistry("PdmWorksUsername", FLoginName);
    FReg->SetBooleanInRegistry("RememberPassword", Remember);
    // A password is kept only while "Remember" is ticked: unticking it forgets one kept before.
    FReg->SetStringInRegistry("PdmWorksPassword", Remember ? FPassword : std::string());
  }
  bool Result = false;
  try
  {
    // Without a connection the login fails as it does when the client is not installed.
    if (!FPdmwConn)
      throw EPDMWError("Class not registered");
    Result = FPdmwConn->Login(FLoginName, FPassword, FPdmwServer, cRequestPort, cDataPort) == 0;
  }
  catch (const EPDMWError& E)
  {
    if (UpperCase(E.Message()).find("CLASS NOT REGISTERED") != std::string::npos)
      MessageDlg("Login to PDMWorks failed.\n\rIs PDMWorks Client installed on this Computer?",
                 mtError, TMsgDlgButtons{mbOK});
    else
      MessageDlg("Login to PDMWorks failed\n\r" + E.Message() + "\n\r" +
                     "Screen capture and email this message to Tessarynth support",
                 mtError, TMsgDlgButtons{mbOK});
    return false;
  }
  if (Result)
  {
    sbVbStatusBar.Panels[0].Text = "Logged In";
    sbVbStatusBar.Panels[1].Text = FPdmwServer;
  }
  return Result;
}

std::shared_ptr<IPDMWProject> TVaultViewer::GetProjectByName(const std::string& aProjectName)
{
  std::shared_ptr<IPDMWProjects> Projects;
  try
  {
    if (FPdmwConn)
      Projects = FPdmwConn->GetProjects();
  }
  catch (const EPDMWError&)
  {
    Projects.reset();
  }
  if (Projects)
  {
    const std::string Wanted = UpperCase(aProjectName);
    for (int i = 0; i < Projects->Count(); ++i)
    {
      const auto Project = std::dynamic_pointer_cast<IPDMWProject>(Projects->Item(i));
      if (Project && UpperCase(Project->Name()) == Wanted)
        return Project;
    }
  }
  ShowModal();
  return nullptr;
}

void TVaultViewer::DisplayPartsFromProject(const std::shared_ptr<IPDMWProject>& aProject)
{
  // A vault may hold a project under itself (or a longer cycle): each project is walked once,
  // and the chain that led back to one is noted. The walk keeps its own stack, as a vault made
  // elsewhere may nest its projects deeper than a call stack goes.
  struct TFrame
  {
    std::shared_ptr<IPDMWProject> Project;
    size_t Depth;
  };
  std::vector<TFrame> Stack{{aProject, 0}};
  std::vector<std::string> Chain;
  // By identity: two projects of one name under different parents are two projects.
  std::unordered_set<int64_t> Walked;
  std::optional<TSubProjectProgress> Progress;
  while (!Stack.empty())
  {
    TFrame Frame = std::move(Stack.back());
    Stack.pop_back();
    if (Frame.Depth == 1)
      Progress->Step();
    Chain.resize(Frame.Depth);
    Chain.push_back(Frame.Project->Name());
    if (!Walked.insert(Frame.Project->Id()).second)
    {
      std::string Text;
      for (const std::string& Name : Chain)
        Text += (Text.empty() ? "" : " > ") + Name;
      FProjectCycles.Add(Text);
      continue;
    }
    if (Chain.size() - 1 > cMaxProjectDepth) // the levels below the first
    {
      NoteTooDeep(Chain);
      return;
    }
    TTreeNode* Root = TreeView1.Items.AddChildFirst(nullptr, Chain.back());
    const auto Documents = Frame.Project->Documents();
    for (int i = 0; i < Documents->Count(); ++i)
      if (const auto Document = std::dynamic_pointer_cast<IPDMWDocument>(Documents->Item(i)))
        DisplayDocumentInTree(Root, Document);
    // Pushed last to first, so that the first sub-project is walked first.
    const auto SubProjects = ProjectsOf(Frame.Project->SubProjects());
    if (Frame.Depth == 0)
      Progress.emplace("Reading PDMWorks project : " + Chain.back(), SubProjects.size());
    for (auto Sub = SubProjects.rbegin(); Sub != SubProjects.rend(); ++Sub)
      Stack.push_back({*Sub, Frame.Depth + 1});
  }
}

void TVaultViewer::NoteTooDeep(const std::vector<std::string>& aChain)
{
  FProjectTooDeep = "PDMWorks projects nest more than " + std::to_string(cMaxProjectDepth) +
                    " deep, walk stopped : " + aChain.front() + " > ... > " + aChain.back();
}

void TVaultViewer::DisplayDocumentInTree(TTreeNode* aNode,
                                         const std::shared_ptr<IPDMWDocument>& aDocument)
{
  if (!FViewAllDocs && !IsVedidiDoc(aDocument))
    return;
  const std::string DocName = aDocument->Name();
  TTreeNode* DocNode = TreeView1.Items.AddChild(aNode, DocName);
  const auto Configurations = aDocument->Configurations();
  for (int i = 0; i < Configurations->Count(); ++i)
  {
    const auto Configuration =
        std::dynamic_pointer_cast<IPDMWConfiguration>(Configurations->Item(i));
    if (!Configuration)
      continue;
    const std::string ConfigName = Configuration->Name();
    TreeView1.Items.AddChild(DocNode, ConfigName);
    FPartsInTree.Add(DocName + "=" + ConfigName);
  }
}

void TVaultViewer::DisplayDocumentInTreeDisp(TTreeNode* aNode,
                                             const std::shared_ptr<IPDMWDispatch>& aItem)
{
  if (const auto Document = std::dynamic_pointer_cast<IPDMWDocument>(aItem))
    DisplayDocumentInTree(aNode, Document);
}

bool TVaultViewer::IsVedidiDoc(const std::shared_ptr<IPDMWDocument>& aDocument) const
{
  const std::string Ext = UpperCase(ExtractFileExt(aDocument->Name()));
  return Ext.find("PCB") != std::string::npos || Ext.find("SCH") != std::string::npos;
}

void TVaultViewer::TreeView1DblClick(TObject*)
{
  TTreeNode* Node = TreeView1.Selected();
  if (!Node)
    return;
  if (!fViewingDocs)
  {
    FSelectedPartName = Node->Text;
    ModalResult = mrOk;
    return;
  }
  if (!Node->HasChildren())
    return;
  if (Node->Count() > 1)
  {
    ShowMessage("Select a configuration");
    return;
  }
  FSelectedPartName = Node->Text;
  FSelectedConfig = Node->Item(0)->Text;
  ModalResult = mrOk;
}

void TVaultViewer::LoadProjectsinVault()
{
  const auto Projects = FPdmwConn->GetProjects();
  for (int i = 0; i < Projects->Count() && FProjectTooDeep.empty(); ++i)
  {
    const auto Project = std::dynamic_pointer_cast<IPDMWProject>(Projects->Item(i));
    if (!Project || !Project->Parent().empty())
      continue;
    TTreeNode* Node = TreeView1.Items.AddChildFirst(nullptr, Project->Name());
    FNodesWalked = {Project->Id()};
    // The sub-projects to any depth through a stack of our own (first sub-project first); the
    // chain of names leads from the top-level project to the node being added.
    struct TFrame
    {
      TTreeNode* Parent;
      std::shared_ptr<IPDMWDispatch> Item;
      size_t Depth;
    };
    std::vector<TFrame> Stack;
    const auto PushSubs =
        [&Stack](TTreeNode* aParent, const std::shared_ptr<IPDMWProject>& aOf, size_t aDepth)
    {
      const auto Subs = aOf->SubProjects();
      for (int j = Subs->Count() - 1; j >= 0; --j)
        Stack.push_back({aParent, Subs->Item(j), aDepth});
    };
    std::vector<std::string> Chain{Project->Name()};
    PushSubs(Node, Project, 1);
    TSubProjectProgress Progress("Listing PDMWorks project : " + Chain.front(), Stack.size());
    while (!Stack.empty())
    {
      const TFrame Frame = std::move(Stack.back());
      Stack.pop_back();
      if (Frame.Depth == 1)
        Progress.Step();
      const auto Sub = std::dynamic_pointer_cast<IPDMWProject>(Frame.Item);
      // A project met again (a cycle in the vault) gets no second node.
      if (!Sub || !FNodesWalked.insert(Sub->Id()).second)
        continue;
      Chain.resize(Frame.Depth);
      Chain.push_back(Sub->Name());
      if (Chain.size() - 1 > cMaxProjectDepth) // the levels below the first
      {
        NoteTooDeep(Chain);
        break;
      }
      PushSubs(TreeView1.Items.AddChild(Frame.Parent, Sub->Name()), Sub, Frame.Depth + 1);
    }
  }
  FNodesWalked.clear();
}

void TVaultViewer::DisplayProjectInTree(TTreeNode* aNode,
                                        const std::shared_ptr<IPDMWDispatch>& aProject)
{
  const auto Project = std::dynamic_pointer_cast<IPDMWProject>(aProject);
  if (!Project)
    return;
  TTreeNode* Node = TreeView1.Items.AddChild(aNode, Project->Name());
  const auto Documents = Project->Documents();
  for (int i = 0; i < Documents->Count(); ++i)
    DisplayDocumentInTreeDisp(Node, Documents->Item(i));
}

void TVaultViewer::GetUsers()
{
  const auto Users = FPdmwConn->GetUsers();
  for (int i = 0; i < Users->Count(); ++i)
    if (const auto User = std::dynamic_pointer_cast<IPDMWUser>(Users->Item(i)))
      FUsers.Add(User->UserName());
}

void TVaultViewer::GetAdminProperties()
{
  const auto Properties = FPdmwConn->GetAdminDefinedProperties();
  for (int i = 0; i < Properties->Count(); ++i)
    if (const auto Property = std::dynamic_pointer_cast<IPDMWProperty>(Properties->Item(i)))
      ShowMessage(Property->Name() + " " + Property->Value());
}

bool TVaultViewer::AdminCheck(const std::string& aName)
{
  const std::string Wanted = UpperCase(aName);
  const auto Users = FPdmwConn->GetUsers();
  for (int i = 0; i < Users->Count(); ++i)
  {
    const auto User = std::dynamic_pointer_cast<IPDMWUser>(Users->Item(i));
    if (User && UpperCase(User->UserName()) == Wanted)
      return User->Administrator();
  }
  return false;
}

bool TVaultViewer::CreateProject(const std::string& aLoginName, const std::string& aProjectName,
                                 std::shared_ptr<IPDMWProject>& aProject,
                                 const std::string& aProjectDescription)
{
  aProject.reset();
  const auto Project = FPdmwConn->CreateProject(aProjectName, aProjectDescription);
  if (!Project || Project->SetAccessLevel(aLoginName, cWriteAccess) != 0)
    return false;
  if (!GrantWriteAccess(Project))
    return false;
  aProject = Project;
  return true;
}

bool TVaultViewer::GrantWriteAccess(const std::shared_ptr<IPDMWProject>& aProject)
{
  const std::string Answer =
      InputBox("PDMWorks Tools", "Enter Users who will have write access [user1,user2,user3]", "");
  bool Granted = false;
  size_t From = 0;
  while (From <= Answer.size())
  {
    const size_t Comma = std::min(Answer.find(',', From), Answer.size());
    // Blanks around a name are no part of it, and an empty field names nobody.
    const std::string Name = Trim(Answer.substr(From, Comma - From));
    From = Comma + 1;
    if (Name.empty())
      continue;
    const int User = FUsers.IndexOf(Name);
    if (User < 0)
    {
      MessageDlg(Name + " is not a user", mtInformation, TMsgDlgButtons{mbOK});
      continue;
    }
    // The vault's own spelling of the name, which the list matched ignoring case.
    if (aProject->SetAccessLevel(FUsers.Strings(User), cWriteAccess) == 0)
      Granted = true;
  }
  return Granted;
}

void TVaultViewer::ListProjectWithSubProjects(const std::shared_ptr<IPDMWProject>& aProject,
                                              std::unordered_set<int64_t>& aListed)
{
  TTreeNode* Root = TreeView1.Items.AddChild(nullptr, aProject->Name());
  aListed.insert(aProject->Id());
  for (const auto& Sub : ProjectsOf(aProject->SubProjects()))
  {
    DisplayProjectInTree(Root, Sub);
    aListed.insert(Sub->Id());
  }
}

void TVaultViewer::ListProjectsNotListed(
    const std::vector<std::shared_ptr<IPDMWProject>>& aProjects,
    std::unordered_set<int64_t>& aListed)
{
  for (const auto& Project : aProjects)
  {
    if (!aListed.insert(Project->Id()).second)
      continue;
    TTreeNode* Root = TreeView1.Items.AddChild(nullptr, Project->Name());
    const auto Documents = Project->Documents();
    for (int i = 0; i < Documents->Count(); ++i)
      DisplayDocumentInTreeDisp(Root, Documents->Item(i));
  }
}

void TVaultViewer::LoadPartsFromAllProjectsInVault()
{
  const auto Projects = ProjectsOf(FPdmwConn->GetProjects());
  std::unordered_set<int64_t> Listed;
  for (const auto& Project : Projects)
    if (Project->SubProjects()->Count() > 0)
      ListProjectWithSubProjects(Project, Listed);
  ListProjectsNotListed(Projects, Listed);
}

void TVaultViewer::LoadPartsFromProjectInVault(const std::string& aProjectName)
{
  const auto Projects = ProjectsOf(FPdmwConn->GetProjects());
  std::unordered_set<int64_t> Listed;
  const std::string Wanted = UpperCase(aProjectName);
  for (const auto& Project : Projects)
    if (UpperCase(Project->Name()) == Wanted)
    {
      ListProjectWithSubProjects(Project, Listed);
      break;
    }
  ListProjectsNotListed(Projects, Listed);
}

void TVaultViewer::DisplayPartsFromAllProjects()
{
  for (const auto& Project : ProjectsOf(FPdmwConn->GetProjects()))
    DisplayPartsFromProject(Project);
  ShowModal();
}

void TVaultViewer::CopyPartsFromVault(const std::string&, const std::string& aTargetFolder,
                                      TStringList& aLog, const TStringList& aPartList)
{
  for (int i = 0; i < aPartList.Count(); ++i)
  {
    std::string FileName;
    try
    {
      const auto Document = FPdmwConn->GetSpecificDocument(aPartList.Strings(i), "");
      if (!Document)
        continue;
      FileName = VaultDocumentFileName(Document->Name());
      // A name that is no file name of its own would be written outside the folder.
      if (FileName.empty())
      {
        FileName = Document->Name();
        throw EPDMWError("invalid file name");
      }
      // A copy that did not arrive is said as a failed one is.
      if (Document->CopyTo(aTargetFolder + FileName) != 0)
        throw EPDMWError("not copied");
      aLog.Add("Copied from Vault " + aTargetFolder + FileName);
    }
    catch (const std::exception&)
    {
      MessageDlg("Failed to copy to PDMWorks Folder " + aTargetFolder + FileName, mtError,
                 TMsgDlgButtons{mbOK});
    }
  }
}

// The configurations variant of the part cross-reference editor: the SolidWorks connection and
// the reading of a part's configurations.
#include "ui/PartXrefWithConfigsExt.h"

#include "core/FileSearch.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"
#include "swlayer/SwDocUtils.h"

// Extends the base part cross-reference editor with configuration names read through SolidWorks.
// FormShow makes the connection when fConnectToSw is set, so the flag has to be set before the
// form is shown. A double-click on a row runs the base handling first, then ReadConfigurations
// locates the part's file, opens it, copies its configuration names into fConfigList and closes it
// again. The double-click on cbPartNumber and the Add button both end in TakeConfiguration.
TPartXrefWithConfigsNew::TPartXrefWithConfigsNew()
{
  Name = "PartXrefWithConfigsNew";
  StatusBar1.Panels = {{"", 250}, {"", 100}};
  cbPartNumber.OnDblClick = [this](TObject*) { TakeConfiguration(); };
}

TPartXrefWithConfigsNew::~TPartXrefWithConfigsNew()
{
  // fSwObject is null when the form was never shown or the flag was off, so both are tested before
  // disconnecting.
  if (fConnectToSw && fSwObject)
    fSwObject->Disconnect();
}

void TPartXrefWithConfigsNew::FormShow(TObject* Sender)
{
  TPackageNamePartNumberPartForm::FormShow(Sender);
  if (!fConnectToSw)
    return;
  try
  {
    // The object is stored before Connect runs, so after a failed connection it still exists for
    // the destructor while fSwApp stays null.
    fSwObject = std::make_unique<TSldWorks>();
    fSwObject->ConnectKind = ckRunningOrNew;
    fSwObject->Connect();
    fSwApp = fSwObject->GetSldWorks();
  }
  catch (const std::exception& error)
  {
    MessageDlg(std::string(
                   "Start SolidWorks if you want to read Configurations from SolidWorks Parts | ") +
                   error.what(),
               mtInformation, {mbOK});
  }
  // Tested outside the try block so that a thrown error and a null application both end the dialog
  // with mrAbort.
  if (!fSwApp)
    ModalResult = mrAbort;
}

void TPartXrefWithConfigsNew::vstPartXrefDblClick(TObject* Sender)
{
  TPackageNamePartNumberPartForm::vstPartXrefDblClick(Sender);
  SetupConfigCombo(false);
  PVirtualNode node = vstPartXref.FocusedNode();
  if (!node)
    return;
  const std::string part = CellText(node, PartColumn());
  if (part.empty())
  {
    ShowMessage("No part name from selected row");
    return;
  }
  ReadConfigurations(part);
}

void TPartXrefWithConfigsNew::ReadConfigurations(const std::string& aPartName)
{
  fConfigList.Clear();
  // "bracket.sldprt" splits into ".sldprt" and "bracket"; a plain "bracket" takes FPartExt
  // instead.
  std::string ext = ExtractFileExt(aPartName);
  if (ext.empty())
    ext = FPartExt;
  const std::string name = ChangeFileExt(aPartName, "");
  SetupConfigCombo(true, aPartName);
  if (!fSwApp)
    return;

  std::string fileName;
  // With paths shown, the name is tested exactly as given and no folder is searched.
  if (cbIncludePath.Checked())
  {
    if (FileExists(name + ext))
      fileName = name + ext;
  }
  else
  {
    std::string folder, foundExt;
    if (FindPartOrAssemblyFile(name, FPartExt, FAssyExt, fPartDirListFromParent, true, FRecurseDirs,
                               folder, foundExt))
    {
      fileName = IncludeTrailingPathDelimiter(folder) + ExtractFileName(name) + foundExt;
      // The search also accepts FAssyExt, so the extension found replaces the assumed one; the
      // document type below is derived from it.
      ext = foundExt;
    }
  }
  if (fileName.empty())
    return;

  std::shared_ptr<IModelDoc2> model;
  std::string warning, error;
  try
  {
    // The leading dot is dropped before the type lookup: ".sldprt" becomes "sldprt".
    const std::string bareExt = ext.size() > 1 && ext[0] == '.' ? ext.substr(1) : ext;
    OpenDocWithConfiguration(fSwApp, fileName, "", model, warning, error,
                             GetSwDocTypeFromExtension(bareExt));
  }
  catch (const std::exception& failure)
  {
    // Just this message, compared without regard to case, is reported and resets the combo; other
    // failures end the reading silently.
    if (SameText(failure.what(), "The RPC server is unavailable"))
    {
      MessageDlg("Failed to open SolidWorks document\n\r" + error + "\n\r" + warning, mtError,
                 {mbOK});
      SetupConfigCombo(false);
    }
    return;
  }
  if (!model)
    return;
  TStringList names;
  GetConfigurationNameList(model, names);
  // With no names, fConfigList stays empty, as cleared at the start, and the combo is left as it
  // was set up above.
  if (names.Count() > 0)
  {
    fConfigList.Assign(names);
    cbPartNumber.Clear();
    SetupConfigCombo(true, aPartName);
  }
  fSwApp->CloseDoc(model->GetTitle());
}

void TPartXrefWithConfigsNew::btnAddClick(TObject*)
{
  TakeConfiguration();
}

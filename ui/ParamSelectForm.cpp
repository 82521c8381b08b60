// The parameter-selection dialog: its controls, the two types of names and their checks, and the
// settings it reads on show and writes on OK.
#include "ui/ParamSelectForm.h"

#include "core/HostDocuments.h"
#include "core/HostHelp.h"
#include "platform/ui/Dialogs.h"

namespace
{

constexpr int cDefaultLeft = 550;
constexpr int cDefaultTop = 250;
/// The component names offered before the project's own.
constexpr const char* cStandardNames = "Comment|Description|LibraryReference|Footprint|DesList";
constexpr const char* cDesList = "DesList";
// These are the positions of "Component" and "Document" in SelectParamTypeRg, so they must follow
// the order in which the constructor adds the two items. The position is also stored on OK, and
// reordering would make a stored choice select the other type.
constexpr int cComponentType = 0;
constexpr int cDocumentType = 1;

} // namespace

TParamSelect::TParamSelect()
{
  Name = "ParamSelect";
  Caption = "User Parameters";
  ParamList.OnClick = [this](TObject* Sender) { ParamListClick(Sender); };
  // A click on an entry's box is a click on the list too.
  ParamList.OnClickCheck = [this](TObject* Sender) { ParamListClick(Sender); };
  AddControl(ParamList);
  SelectParamTypeRg.Caption = "Paramater Type";
  SelectParamTypeRg.Items.Add("Component");
  SelectParamTypeRg.Items.Add("Document");
  SelectParamTypeRg.OnClick = [this](TObject* Sender) { SelectParamTypeRgClick(Sender); };
  AddControl(SelectParamTypeRg);
  UnCheckAllBtn.Caption = "Un-Check All";
  UnCheckAllBtn.OnClick = [this](TObject* Sender) { UnCheckAllBtnClick(Sender); };
  AddControl(UnCheckAllBtn);
  cbFormatDesList.Caption = "Format Des. List";
  AddControl(cbFormatDesList);
  OkButton.Caption = "OK";
  OkButton.Default = true;
  OkButton.ModalResult = mrOk;
  OkButton.OnClick = [this](TObject* Sender) { OkButtonClick(Sender); };
  CancelButton.Caption = "Cancel";
  CancelButton.Cancel = true;
  // Cancel has no click handler, so leaving this way writes no settings.
  CancelButton.ModalResult = mrCancel;
  HelpButton.Caption = "Help";
  HelpButton.OnClick = [this](TObject* Sender) { HelpButtonClick(Sender); };
  for (TButton* button : {&OkButton, &CancelButton, &HelpButton})
    AddControl(*button);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  FormCreate(this);
}

void TParamSelect::FormCreate(TObject*)
{
  // The delimiter has to be set before FormShow parses these lists, and the two selection lists
  // use it again when OK joins them. fDocParamNames is never read from or written to delimited
  // text, so it needs none.
  for (TStringList* list : {&fSelectedSchParamsList, &fSelectedDocParamsList, &fSchParamNames})
    list->SetDelimiter('|');
}

// FReg has to be assigned before the form is shown. Without it the user gets an error message, and
// the dialog still fills its name lists but loads no stored settings.
void TParamSelect::FormShow(TObject*)
{
  if (!FReg)
    MessageDlg("Registry component not assigned - Programmer Error", mtError, TMsgDlgButtons{mbOK});
  if (FReg)
  {
    Left = FReg->GetIntegerFromRegistryExt("ParamSelectFormLeft", cDefaultLeft);
    Top = FReg->GetIntegerFromRegistryExt("ParamSelectFormTop", cDefaultTop);
    SelectParamTypeRg.SetItemIndex(
        FReg->GetIntegerFromRegistryExt("ParamSelectParamTypeIndex", cComponentType));
    fSelectedSchParamsList.SetDelimitedText(
        FReg->GetStringFromRegistryExt("SelectedSchParameters", ""));
    fSelectedDocParamsList.SetDelimitedText(
        FReg->GetStringFromRegistryExt("SelectedDocParameters", ""));
    cbFormatDesList.SetChecked(FReg->GetBooleanFromRegistryExt("FormatDesList", false));
  }
  // Assigning the text replaces what an earlier show left, so the names don't pile up when the
  // dialog is shown again.
  fSchParamNames.SetDelimitedText(cStandardNames);
  GetSchematicPartParameterNames(fSchParamNames);
  fDocParamNames.Clear();
  GetSchematicDocumentParameters(false, fDocParamNames);
  SelectParamTypeRgClick(this);
  // The switch took the (empty) list box over as the other type's choice: read it again.
  if (FReg)
  {
    // The list to restore is that of the type not on show. With index 1 the document names are
    // displayed and the component choice was overwritten, so the component choice is read again.
    if (SelectParamTypeRg.ItemIndex() == cDocumentType)
      fSelectedSchParamsList.SetDelimitedText(
          FReg->GetStringFromRegistryExt("SelectedSchParameters", ""));
    else
      fSelectedDocParamsList.SetDelimitedText(
          FReg->GetStringFromRegistryExt("SelectedDocParameters", ""));
  }
  // This runs once the ticks are in place, because the state of the format box depends on the tick
  // of "DesList".
  ParamListClick(this);
}

void TParamSelect::TakeChecks(TStringList& aList) const
{
  aList.Clear();
  for (int i = 0; i < ParamList.Items.Count(); ++i)
    if (ParamList.Checked(i))
      aList.Add(ParamList.Items[i]);
}

// A chosen name that aNames lacks gets no entry, so the next TakeChecks drops it: with names A and
// B and choice B and C, only B is ticked and only B is taken back.
void TParamSelect::ShowNames(const TStringList& aNames, const TStringList& aChosen)
{
  ParamList.Items.Assign(aNames);
  ParamList.SetItemIndex(-1);
  for (int i = 0; i < ParamList.Items.Count(); ++i)
    ParamList.SetChecked(i, aChosen.IndexOf(ParamList.Items[i]) >= 0);
}

// The list box must still hold the other type's names on entry, since its ticks are saved as that
// type's choice before ShowNames replaces the entries. An index that is neither type changes
// nothing.
void TParamSelect::SelectParamTypeRgClick(TObject*)
{
  if (SelectParamTypeRg.ItemIndex() == cComponentType)
  {
    TakeChecks(fSelectedDocParamsList);
    ShowNames(fSchParamNames, fSelectedSchParamsList);
    Caption = "Schematic Parameters";
  }
  else if (SelectParamTypeRg.ItemIndex() == cDocumentType)
  {
    TakeChecks(fSelectedSchParamsList);
    ShowNames(fDocParamNames, fSelectedDocParamsList);
    Caption = "Document Parameters";
  }
}

void TParamSelect::ParamListClick(TObject*)
{
  const int desList = ParamList.Items.IndexOf(cDesList);
  // Without a "DesList" entry, the format box keeps its state.
  if (desList < 0)
    return;
  cbFormatDesList.Enabled = ParamList.Checked(desList);
  if (!cbFormatDesList.Enabled)
    cbFormatDesList.SetChecked(false);
}

void TParamSelect::UnCheckAllBtnClick(TObject*)
{
  for (int i = 0; i < ParamList.Items.Count(); ++i)
    ParamList.SetChecked(i, false);
}

void TParamSelect::OkButtonClick(TObject*)
{
  // Only the displayed type's ticks are still in the list box; the other type's were saved at the
  // last switch.
  if (SelectParamTypeRg.ItemIndex() == cDocumentType)
    TakeChecks(fSelectedDocParamsList);
  else
    TakeChecks(fSelectedSchParamsList);
  if (!FReg)
    return;
  FReg->SetIntegerInRegistry("ParamSelectFormLeft", Left);
  FReg->SetIntegerInRegistry("ParamSelectFormTop", Top);
  FReg->SetIntegerInRegistry("ParamSelectParamTypeIndex", SelectParamTypeRg.ItemIndex());
  FReg->SetStringInRegistry("SelectedSchParameters", fSelectedSchParamsList.DelimitedText());
  FReg->SetStringInRegistry("SelectedDocParameters", fSelectedDocParamsList.DelimitedText());
  FReg->SetBooleanInRegistry("FormatDesList", cbFormatDesList.Checked());
}

void TParamSelect::HelpButtonClick(TObject*)
{
  ShowHelpTopic(FHelpFilename, FHelpTopicName);
}

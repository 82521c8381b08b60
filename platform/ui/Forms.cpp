// The headless form's show, close and modal loop.
#include "platform/ui/Forms.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/DialogService.h"

#include <optional>

void TButton::Click()
{
  if (!Visible)
    return;
  if (OnClick)
    OnClick(this);
  if (ModalResult != mrNone && FForm)
    FForm->ModalResult = ModalResult;
}

void TForm::Close()
{
  if (FModal && ModalResult == mrNone)
    ModalResult = mrCancel;
  if (!FModal)
    FVisible = false;
}

TModalResult TForm::ShowModal()
{
  ModalResult = mrNone;
  FVisible = true;
  FModal = true;
  try
  {
    if (OnModalLoop)
      OnModalLoop(*this);
    else if (!FButtons.empty() || !FCheckBoxes.empty() || !FRadioButtons.empty() ||
             !FComboBoxes.empty())
      RunServiceActions();
  }
  catch (...)
  {
    FModal = false;
    FVisible = false;
    throw;
  }
  FModal = false;
  FVisible = false;
  if (ModalResult == mrNone)
    ModalResult = mrCancel;
  return ModalResult;
}

void TForm::RunServiceActions()
{
  while (ModalResult == mrNone)
  {
    TShownDialog Dialog;
    Dialog.Kind = TShownDialog::dkForm;
    Dialog.Caption = Caption;
    for (const TButton* Button : FButtons)
      if (Button->Visible)
        Dialog.Text += (Dialog.Text.empty() ? "" : "|") + Button->Caption;
    GetDialogService()->Show(Dialog);
    const std::string Action = Dialog.ResultText;
    if (Action.empty())
      return;
    PlayAction(Action);
  }
}

void TForm::PlayAction(const std::string& aAction)
{
  // The rest of the action after its verb; nothing for another verb.
  const auto after = [&](const std::string& aVerb) -> std::optional<std::string>
  {
    if (!SameText(aAction.substr(0, aVerb.size()), aVerb))
      return std::nullopt;
    return Trim(aAction.substr(aVerb.size()));
  };
  if (const auto code = after("Key "))
  {
    KeyPress(static_cast<char>(StrToInt(*code)));
    return;
  }
  if (const auto clicked = after("Click "))
  {
    const std::string& caption = *clicked;
    for (TButton* button : FButtons)
      if (button->Visible && SameText(button->Caption, caption))
      {
        button->Click();
        return;
      }
    for (TRadioButton* radio : FRadioButtons)
      if (radio->Showing() && SameText(radio->Caption, caption))
      {
        radio->Click();
        return;
      }
  }
  const auto tick = after("Tick "), untick = after("Untick ");
  if (tick || untick)
  {
    const std::string& caption = tick ? *tick : *untick;
    for (TCheckBox* box : FCheckBoxes)
      if (box->Showing() && SameText(box->Caption, caption))
      {
        if (box->Checked() != tick.has_value())
          box->Click();
        return;
      }
  }
  if (const auto chosen = after("Choose "))
  {
    const std::string& item = *chosen;
    for (TComboBox* box : FComboBoxes)
    {
      const int index = box->Visible ? box->Items.IndexOf(item) : -1;
      if (index >= 0)
      {
        box->SetItemIndex(index);
        if (box->OnChange)
          box->OnChange(*box);
        return;
      }
    }
  }
  throw Exception("The form \"" + Caption + "\" cannot do \"" + aAction + "\"");
}

// The headless form's show, close and modal loop.
#include "platform/ui/Forms.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/DialogService.h"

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
    else if (!FButtons.empty())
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
    const std::string& Action = Dialog.ResultText;
    if (Action.empty())
      return;
    if (Action.rfind("Key ", 0) == 0)
    {
      KeyPress(static_cast<char>(StrToInt(Action.substr(4))));
      continue;
    }
    TButton* Pressed = nullptr;
    if (Action.rfind("Click ", 0) == 0)
      for (TButton* Button : FButtons)
        if (Button->Visible && SameText(Button->Caption, Action.substr(6)))
          Pressed = Button;
    if (!Pressed)
      throw Exception("The form \"" + Caption + "\" cannot do \"" + Action + "\"");
    Pressed->Click();
  }
}

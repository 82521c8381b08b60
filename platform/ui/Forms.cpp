// The headless form's show, close and modal loop.
#include "platform/ui/Forms.h"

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

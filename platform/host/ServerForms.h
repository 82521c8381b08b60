// The host library's form bases: docked panel form and view, and the modal dialog.
#pragma once

#include "platform/host/Client.h"
#include "platform/ui/Forms.h"

#include <memory>
#include <string>

class TApplicationObject;

/// Base of a docked panel's form: a form of the window library. Forms owned by the application
/// object live until it frees them (library unload; OnDestroy runs then).
class TServerPanelForm : public TForm
{
public:
  /// AOwner may be nullptr (no owner); the owner does not take the form by itself:
  /// pass the shared form to TApplicationObject::AddOwnedForm.
  explicit TServerPanelForm(TApplicationObject* AOwner) : FOwner(AOwner) {}

  TApplicationObject* GetOwner() const { return FOwner; }

protected:
  TApplicationObject* FOwner;
};

/// The host view of a docked panel form, named for the host ("DoRovezavNew2014" ...).
class TServerPanelView : public IServerView
{
public:
  TServerPanelView(const std::string& AViewName, std::shared_ptr<TServerPanelForm> AForm)
      : FViewName(AViewName), FForm(std::move(AForm))
  {
  }
  std::string GetViewName() override { return FViewName; }
  std::shared_ptr<TServerPanelForm> GetForm() const { return FForm; }
  /// Shows the form (OnShow), then plays the user's actions the dialog service gives for the
  /// panel (kind dkPanel) until none comes.
  void ShowPanel() override
  {
    if (!FForm)
      return;
    FForm->Show();
    FForm->RunServiceActions(TShownDialog::dkPanel);
  }
  /// Hides the form (OnHide).
  void HidePanel() override
  {
    if (FForm)
      FForm->Hide();
  }

protected:
  std::string FViewName;
  std::shared_ptr<TServerPanelForm> FForm;
};

/// Base of a modal dialog shown over the host. ShowModal runs Execute (the dialog's own modal
/// work, headless) and returns its ModalResult.
class TServerDialog
{
public:
  explicit TServerDialog(TApplicationObject* AOwner) : FOwner(AOwner) {}
  virtual ~TServerDialog() = default;
  TServerDialog(const TServerDialog&) = delete;
  TServerDialog& operator=(const TServerDialog&) = delete;

  /// The modal result (0 none, 1 OK, 2 Cancel ... as the window library numbers them).
  int ShowModal()
  {
    ModalResult = 0;
    Execute();
    return ModalResult;
  }
  std::string Caption;
  int ModalResult = 0;

protected:
  /// The dialog's modal work; sets ModalResult.
  virtual void Execute() {}
  TApplicationObject* FOwner;
};

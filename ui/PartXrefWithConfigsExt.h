// The part cross-reference editor with a third column, the SolidWorks configuration, read from
// the part through a running or newly started SolidWorks.
#pragma once

#include "platform/cad/SldWorks.h"
#include "ui/PackageNamePartNumberPartEditor.h"

#include <memory>

/// The configurations variant of the part cross-reference editor: the opener sets fConnectToSw and
/// fUseConfigs; a double-click on a row browses for its part and then lists the part's
/// configurations in the second combo box, from which "Add" (or a double-click) fills the row.
class TPartXrefWithConfigsNew : public TPackageNamePartNumberPartForm
{
public:
  TPartXrefWithConfigsNew();
  ~TPartXrefWithConfigsNew() override;

  /// Connect to SolidWorks when shown.
  bool fConnectToSw = false;
  /// The connection object, owned.
  std::unique_ptr<TSldWorks> fSwObject;
  std::shared_ptr<ISldWorks> fSwApp;

  void FormShow(TObject* Sender) override;
  /// Browses, then reads the configurations of the row's part.
  void vstPartXrefDblClick(TObject* Sender) override;
  /// Puts the chosen configuration into the focused row.
  void btnAddClick(TObject* Sender) override;

  /// Opens the part of the row (aPartName as shown) and lists its configurations.
  void ReadConfigurations(const std::string& aPartName);
};

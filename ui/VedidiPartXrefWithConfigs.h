// The footprint cross-reference editor with a configuration column, whose choices are read from
// a row's part through a running SolidWorks.
#pragma once

#include "platform/cad/SldWorks.h"
#include "ui/VedidiPartXref.h"

#include <memory>
#include <string>

/// Texts of a part's open error and warning codes (one code each; others give an empty text).
std::string XrefOpenErrorText(int aCode);
std::string XrefOpenWarningText(int aCode);

/// The footprint editor with three columns: footprint, part and configuration. With fConnectToSw
/// it connects to a running SolidWorks when shown; a double-click on a row then lists the
/// configurations of the row's part in ConfigsCombo.
class TXrefWithConfigs : public TPartXrefForm
{
public:
  TXrefWithConfigs();
  ~TXrefWithConfigs() override;

  TComboBox ConfigsCombo{"ConfigsCombo"};
  TLabel ConfigsLabel{"ConfigsLabel"};
  std::shared_ptr<ISldWorks> FSwApp;
  /// The connection object, owned.
  std::unique_ptr<TSldWorks> fSwObject;
  /// The SolidWorks revision text.
  std::string FSwVer;
  TStringList FConfigList;
  bool fConnectToSw = false;

  void FormShow(TObject* Sender) override;
  /// Browses (part column) and then reads the row's configurations.
  void FootPrintGridDblClick(TObject* Sender) override;
  void btnClearEntryClick(TObject* Sender) override;
  /// Writes the chosen configuration into the current row and hides the controls.
  void ConfigsComboSelect(TObject* Sender);

  /// Reads the configurations of the part of a data row into FConfigList and the combo box.
  void ReadRowConfigurations(int aRow);

private:
  void ShowConfigControls(bool aVisible);
  /// Opens folder + name + ext; the error and warning boxes; the configurations when it opened.
  void OpenPartAndListConfigs(const std::string& aFolder, const std::string& aName,
                              const std::string& aExt);
};

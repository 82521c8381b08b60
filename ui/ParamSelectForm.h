// The parameter-selection dialog: which component (schematic) parameters and which document
// parameters go into the CAD documents as custom properties, and whether designator lists are
// written compressed. The choice lives in the settings store.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <memory>
#include <string>

/// The modal parameter dialog. The caller sets FReg and the help fields and shows it; OK saves the
/// choice itself, Cancel writes nothing.
class TParamSelect : public TForm
{
public:
  TParamSelect();

  // ---- set by the caller
  /// The settings store; not owned.
  std::shared_ptr<TGetInfoFromRegistry> FReg;
  /// Help file with path, help file name, help topic.
  std::string FHelpFilename;
  std::string fProductHelpFilename;
  std::string FHelpTopicName;

  // ---- the lists ("|" delimited; names holding a blank are quoted when written)
  TStringList fSelectedSchParamsList;
  TStringList fSelectedDocParamsList;
  TStringList fSchParamNames;
  TStringList fDocParamNames;

  // ---- controls
  TCheckListBox ParamList{"ParamList"};
  TRadioGroup SelectParamTypeRg{"SelectParamTypeRg"};
  TButton UnCheckAllBtn{"UnCheckAllBtn"};
  TCheckBox cbFormatDesList{"cbFormatDesList"};
  TButton OkButton{"OkButton"};
  TButton CancelButton{"CancelButton"};
  TButton HelpButton{"HelpButton"};

  // ---- event handlers
  void FormCreate(TObject* Sender);
  /// Reads the settings and the offered names of the focused project, and shows the chosen type.
  void FormShow(TObject* Sender);
  /// Takes the shown type's checks over and shows the other type with its chosen names checked.
  void SelectParamTypeRgClick(TObject* Sender);
  /// "Format Des. List" is enabled exactly while "DesList" is checked, unticked while disabled.
  void ParamListClick(TObject* Sender);
  void UnCheckAllBtnClick(TObject* Sender);
  /// The shown type's checks become its chosen list; every setting is written.
  void OkButtonClick(TObject* Sender);
  void HelpButtonClick(TObject* Sender);

private:
  /// The checked entries of the list box into aList (emptied first).
  void TakeChecks(TStringList& aList) const;
  /// Fills the list box with aNames and checks those in aChosen.
  void ShowNames(const TStringList& aNames, const TStringList& aChosen);
};

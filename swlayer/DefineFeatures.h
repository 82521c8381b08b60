// The feature-definition dialog, in which the user says which features of the open part play
// which board role (outline, holes, cut-outs, outlines and keep-outs, copper, parts); what the user
// chose, as the PCB Tools engine reads it back: the grid's rows, the kind list the value column
// offered and the ticked cut-out entries; and the reading of a part-data value line shared by the
// assignment dialogs.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ValEdit.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The choices of one feature-definition dialog closed with OK.
struct TDefFeatsChoices
{
  /// The grid's rows in grid order as (key, value); row 0 holds the column titles.
  std::vector<std::pair<std::string, std::string>> Rows;
  /// The kind list of the value column; a row's kind is the position of its value in it.
  std::vector<std::string> Kinds;
  /// The texts of the ticked cut-out entries in list order, as the list shows them (a feature
  /// name followed by "=" or "=CutOut").
  std::vector<std::string> CheckedCutOuts;

  int RowCount() const { return static_cast<int>(Rows.size()); }
  /// The value of the first row whose key is aKey (any case); empty when there is none.
  std::string ValueOfKey(const std::string& aKey) const;
  /// The value column of a row; empty outside the grid.
  std::string ValueOfRow(int aRow) const;
  /// The position of aKind in the kind list (any case); -1 when absent.
  int KindIndex(const std::string& aKind) const;

  /// A row of the outline grid: its key less " (No Height Restriction)" (aNoHeightRestriction set
  /// when the key held it) and its value, the kind text.
  void GetOutlineDataFromGrid(int aRow, std::string& aFeatureName, bool& aNoHeightRestriction,
                              std::string& aFeatureType) const;
  /// Appends every ticked cut-out entry, unchanged.
  void GetCutOutFeatureNamesToAssign(TStringList& aList) const;
};

/// Reads "designator, package name, part number, type" (split at every ","; fields trimmed;
/// missing ones empty). The type is "Mechanical" when the fourth field contains "MEC" (case
/// matters), else "Electrical".
void GetPartDataFromValueLine(const std::string& aLine, std::string& aDesignator,
                              std::string& aPackageName, std::string& aPartNumber,
                              std::string& aPartType);

/// The feature-definition dialog. The engine hands it the settings store, fills it through one
/// set-up, shows it modally and reads the choices back after OK (GetChoices). It touches no CAD
/// object.
class TDefFeats : public TForm
{
public:
  explicit TDefFeats(TObject* AOwner = nullptr);
  ~TDefFeats() override;

  // ---- controls
  TGroupBox GroupBox{"GroupBox"};
  TValueListEditor ValueListEditor1{"ValueListEditor1"};
  TCheckListBox clbCutOuts{"clbCutOuts"};
  TButton OkButton{"OkButton"};
  TButton CancelButton{"CancelButton"};
  /// Panel 0 the engine's product text, panel 1 the hint of the mode.
  TStatusBar sbStatus{"sbStatus"};

  // ---- lists (owned) and what the engine hands over
  TStringList FExtrudeList;
  TStringList FCutList;
  TStringList FCutOutList;
  TStringList FOutlineFeatureList;
  /// Never filled.
  TStringList FPlaceRegionNames;
  /// The settings store; not owned.
  std::shared_ptr<TGetInfoFromRegistry> FReg;
  /// The pick list of the value column: -1 none, 0 outline kinds, 1 mounting-hole kinds,
  /// 2 extrusions, 3 cut-out marks.
  int FOutlineIndex = -1;

  // ---- set-ups (each names the dialog, its columns and rows; false: nothing to assign)
  bool SetUpDefFormForBoardOutline(const TStringList& aFeatures, bool aIsPanel);
  void SetUpDefFormForPartOutline(const TStringList& aFeatures);
  /// aCuts: name=value lines. The two names are not used by the dialog.
  void SetUpDefFormForDrilledHoles(const TStringList& aCuts, const std::string& aPlatedName,
                                   const std::string& aNonPlatedName);
  void SetUpDefFormForOutlines(bool aIsIdf);
  /// aFeatures: name=value lines; a key followed by " (No Height Restriction)" with the flag.
  bool PopulateFormForOutlines(const TStringList& aFeatures, bool aAllLayerPlaceOutlines);
  void SetUpDefFormForCutOuts();
  /// The cut lines as check list entries; the existing cut-outs checked and disabled.
  bool PopulateFormForCutOuts(const TStringList& aCuts, const TStringList& aExistingCutOuts);
  void SetupDefFormForParts(const TStringList& aParts, bool aForBoards);
  void SetUpDefFormForAssignBoardOutlinePart(const TStringList& aParts);
  void SetUpDefFormForAssignPanelPart(const TStringList& aParts);

  // ---- kind lists (the engine reads a kind by its position)
  void LoadOutlineFeatureList();
  void LoadVedidiDesignerFeatureList();
  void LoadPcbFeatureList();
  void LoadCutList();

  // ---- event handlers
  void ValueListEditor1GetPickList(TObject* Sender, const std::string& KeyName,
                                   TStringList& Values);
  void clbCutOutsClick(TObject* Sender);
  void FormShow(TObject* Sender);
  void OkButtonClick(TObject* Sender);
  void FormDestroy(TObject* Sender);

  /// What the user chose: the grid's rows (row 0 the titles), the kind list of the value column
  /// and the ticked cut-out entries.
  TDefFeatsChoices GetChoices() const;

private:
  void SetTitles(const std::string& aKey, const std::string& aValue);
  void SetHint(const std::string& aHint);
  /// Stores the place and size and the first column's width.
  void StoreSettings();
  bool FDestroyed = false;
};

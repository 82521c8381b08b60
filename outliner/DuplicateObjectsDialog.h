// The duplicate-object dialog: finds duplicate primitives of the kinds the user ticks, or
// zero-length tracks and arcs, on one layer of the current PCB or on all layers, and selects or
// deletes them. Its choices persist in the settings store between runs.
#pragma once

#include "core/GetRegInfoExt.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/host/ServerForms.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <memory>
#include <string>

/// The modal dialog over the host. Its controls live on Form, which plays the user's actions when
/// the dialog is shown; the opening command sets FReg, the caption and the help topic.
class TGetDuplicateObjects : public TServerDialog
{
public:
  explicit TGetDuplicateObjects(TApplicationObject* AOwner);

  // ---- the settings store and help, set by the opening command
  std::shared_ptr<TGetInfoFromRegistry> FReg;
  std::string FHelpTopic;
  std::string FHelpFileName;
  /// The current PCB when the dialog was made; may be empty.
  std::shared_ptr<IPCB_Board> FBoard;
  /// Zero-length mode: zero-length tracks and arcs in place of duplicates.
  bool FZeroLengthObjectsFlag = false;

  // ---- the form and its controls
  TForm Form;
  TGroupBox GroupBox1;
  TCheckBox TrackCB, PadCB, ViaCB, FillCB, ArcCB, TextCB, RegionCb;
  TButton Button4, Button5;
  TGroupBox GroupBox2;
  TCheckBox AllLayerCB;
  TComboBox ComboBox1{"ComboBox1"};
  TGroupBox RadioGroup2;
  TRadioButton RadioButton7, RadioButton8;
  TButton OkButton, CancelButton, HelpButton;
  TStatusBar StatusBar1;

  // ---- event handlers
  void FormCreate(TObject* Sender);
  /// With a board: the layer names into the list, the stored choices loaded.
  void FormShow(TObject* Sender);
  void FormDestroy(TObject* Sender);
  /// Stores the choices, searches and selects or deletes what was found, and reports.
  void OkButtonClick(TObject* Sender);
  /// Ticks the seven kinds.
  void Button4Click(TObject* Sender);
  /// Clears the seven kinds.
  void Button5Click(TObject* Sender);
  /// The layer list hides while "All Layers" is ticked.
  void AllLayerCBClick(TObject* Sender);
  void HelpButtonClick(TObject* Sender);

  void LoadDialogSettings();
  void SaveDialogSettings();
  /// Writes the selected tracks and arcs of the classic layers 1 to 75 to a text file, one line
  /// each, relative to the board origin.
  void GetTestData();
  /// Adds the tracks and arcs of such a file to the board's current layer, 10 mil wide.
  void ImportTestData();

protected:
  /// Shows the form modally: the stored choices loaded first, the user's actions played.
  void Execute() override;

private:
  /// Searches one layer (0: all) into aResult; false when nothing was searched for lack of kinds.
  void SearchLayer(TV7_Layer aLayer, TInterfaceList& aResult);
  /// The seven kind boxes in their order.
  TCheckBox* KindBoxes(int aIndex);
  /// Whether the controls were loaded (a board was there when the dialog was shown).
  bool FLoaded = false;
};

// The PCB Tools button window's base: a part group and an assembly group of buttons, enabled by
// the kind of document open in the CAD program, a status bar naming the document, and the place
// the window keeps.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <memory>

class TVedidiPcbTools : public TForm
{
public:
  explicit TVedidiPcbTools(TObject* AOwner = nullptr);
  ~TVedidiPcbTools() override;

  // ---- controls
  TGroupBox PartGroupBox{"PartGroupBox"};
  TButton AssignPcbOutlineFeatureButton{"AssignPcbOutlineFeatureButton"};
  TButton AssignHoleFeatureButton{"AssignHoleFeatureButton"};
  TButton btnAssignCutOuts{"btnAssignCutOuts"};
  TButton AssignOutlineFeaturesButton{"AssignOutlineFeaturesButton"};
  TButton AssignPartOutlineButton{"AssignPartOutlineButton"};
  TButton ClearSelectedFeatureButton{"ClearSelectedFeatureButton"};
  TButton ClearAllFeaturesButton{"ClearAllFeaturesButton"};
  TButton ShowPartFeaturesButton{"ShowPartFeaturesButton"};
  TGroupBox AssemblyGroupBox{"AssemblyGroupBox"};
  TButton btnPlaceOutlinePart{"btnPlaceOutlinePart"};
  TButton btnAssignBoardOutline{"btnAssignBoardOutline"};
  TButton PlaceTopButton{"PlaceTopButton"};
  TButton PlaceBottomPartButton{"PlaceBottomPartButton"};
  TButton AssignPartDataButton{"AssignPartDataButton"};
  TButton btnPlacePanelPart{"btnPlacePanelPart"};
  TButton ShowPartDataButton{"ShowPartDataButton"};
  TButton ClearSelectedPartsButton{"ClearSelectedPartsButton"};
  TButton ClearAllPartsButton{"ClearAllPartsButton"};
  TButton CheckAssemblyButton{"CheckAssemblyButton"};
  /// Panel 0 the path of the document the window works on.
  TStatusBar StatusBar1{"StatusBar1"};

  /// The settings store; handed over, not owned.
  std::shared_ptr<TGetInfoFromRegistry> fReg;

  /// Enables or disables the part group and its eight buttons; caption "PCB Tools : Part".
  void EnablePartButtons(bool aEnable);
  /// Enables or disables the assembly group and its ten buttons; caption "PCB Tools : Assembly".
  void EnableAssemblyButtons(bool aEnable);
  /// The window's place: "PcbToolsFormLeft" (500) and "PcbToolsFormTop" (300).
  void GetRegSettings();
  void SetRegSettings();

protected:
  /// The base part of showing: the store's check and the place read.
  void BaseFormShow();
  /// The base part of closing: the place stored, the store dropped.
  void BaseFormDestroy();

private:
  TButton* PartButtons[8];
  TButton* AssemblyButtons[10];
};

// The PCB Tools button window's base: its groups of buttons, their enabling and its place.
#include "swlayer/VedidiPcbToolsForm.h"

#include "platform/ui/Dialogs.h"

namespace
{

// Builds the button window around two fixed arrays of button pointers, one for part commands and
// one for assembly commands. The constructor walks them to set captions and parents, and the
// enable methods walk them to switch a whole group at once, so both groups start disabled. The
// window's position travels through the shared store fReg: BaseFormShow reads it, and
// BaseFormDestroy writes it back and then lets the store go. fReg therefore has to be assigned
// before the window is shown.
constexpr int cDefaultLeft = 500;
constexpr int cDefaultTop = 300;

} // namespace

// Array order ties a button to its text: entry i takes caption i in the loops below. A new button
// needs its pointer, its caption, the array size and the loop bound changed together.
TVedidiPcbTools::TVedidiPcbTools(TObject*)
    : PartButtons{&AssignPcbOutlineFeatureButton,
                  &AssignHoleFeatureButton,
                  &btnAssignCutOuts,
                  &AssignOutlineFeaturesButton,
                  &AssignPartOutlineButton,
                  &ClearSelectedFeatureButton,
                  &ClearAllFeaturesButton,
                  &ShowPartFeaturesButton},
      AssemblyButtons{&btnPlaceOutlinePart,   &btnAssignBoardOutline,    &PlaceTopButton,
                      &PlaceBottomPartButton, &AssignPartDataButton,     &btnPlacePanelPart,
                      &ShowPartDataButton,    &ClearSelectedPartsButton, &ClearAllPartsButton,
                      &CheckAssemblyButton}
{
  Name = "VedidiPcbTools";
  Caption = "PCB Tools";
  ClientWidth = 364;
  ClientHeight = 392;
  Width = ClientWidth;
  Height = ClientHeight;
  PartGroupBox.Caption = "Part Commands";
  const char* PartCaptions[] = {"Assign PCB Outline",      "Assign Hole Features",
                                "Assign Cut Out Features", "Assign Outline Features",
                                "Assign Part Outline",     "Clear Selected Feature",
                                "Clear All Features",      "Show Part Features"};
  for (int i = 0; i < 8; ++i)
  {
    PartButtons[i]->Caption = PartCaptions[i];
    PartButtons[i]->SetParent(PartGroupBox);
  }
  AssemblyGroupBox.Caption = "Assembly Commands";
  const char* AssemblyCaptions[] = {"Place Board Part",  "Assign Outline Part",  "Place Top Part",
                                    "Place Bottom Part", "Assign Part Data",     "Place Panel Part",
                                    "Show Part Data",    "Clear Selected Parts", "Clear All Parts",
                                    "Check Assembly"};
  for (int i = 0; i < 10; ++i)
  {
    AssemblyButtons[i]->Caption = AssemblyCaptions[i];
    AssemblyButtons[i]->SetParent(AssemblyGroupBox);
  }
  StatusBar1.Panels = {{"", 50}};
  AddControl(PartGroupBox);
  AddControl(AssemblyGroupBox);
  AddControl(StatusBar1);
  // Nothing is enabled before the window knows what is open.
  EnablePartButtons(false);
  EnableAssemblyButtons(false);
  // Set again because both enable calls replace the caption; without this the window would open
  // titled "PCB Tools : Assembly".
  Caption = "PCB Tools";
}

TVedidiPcbTools::~TVedidiPcbTools() = default;

void TVedidiPcbTools::EnablePartButtons(bool aEnable)
{
  PartGroupBox.Enabled = aEnable;
  for (TButton* Button : PartButtons)
    Button->Enabled = aEnable;
  Caption = "PCB Tools : Part";
}

void TVedidiPcbTools::EnableAssemblyButtons(bool aEnable)
{
  AssemblyGroupBox.Enabled = aEnable;
  for (TButton* Button : AssemblyButtons)
    Button->Enabled = aEnable;
  Caption = "PCB Tools : Assembly";
}

void TVedidiPcbTools::GetRegSettings()
{
  // With no store, Left and Top keep the values they have.
  if (!fReg)
    return;
  Left = fReg->GetIntegerFromRegistryExt("PcbToolsFormLeft", cDefaultLeft);
  Top = fReg->GetIntegerFromRegistryExt("PcbToolsFormTop", cDefaultTop);
}

void TVedidiPcbTools::SetRegSettings()
{
  if (!fReg)
    return;
  fReg->SetIntegerInRegistry("PcbToolsFormLeft", Left);
  fReg->SetIntegerInRegistry("PcbToolsFormTop", Top);
}

void TVedidiPcbTools::BaseFormShow()
{
  // The message does not stop the showing: GetRegSettings then returns early and the position is
  // left alone.
  if (!fReg)
    ShowMessage("Programmer Error - Reg Object not assigned");
  GetRegSettings();
}

void TVedidiPcbTools::BaseFormDestroy()
{
  // The position has to be saved before the store is dropped. A second call finds fReg null and
  // writes nothing.
  if (fReg)
    SetRegSettings();
  fReg = nullptr;
}

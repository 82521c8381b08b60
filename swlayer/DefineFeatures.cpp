// Reading back the feature-definition dialog's choices, and part-data value lines.
#include "swlayer/DefineFeatures.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

namespace
{

// The leading space belongs to the mark, so that erasing it leaves the bare feature name.
// PopulateFormForOutlines builds the same text from pieces; the two must stay equal.
constexpr const char* cNoHeightRestriction = " (No Height Restriction)";

} // namespace

// The search starts at row 0, so a key equal to the first column title finds the title row.
std::string TDefFeatsChoices::ValueOfKey(const std::string& aKey) const
{
  for (const auto& [Key, Value] : Rows)
    if (SameText(Key, aKey))
      return Value;
  return "";
}

std::string TDefFeatsChoices::ValueOfRow(int aRow) const
{
  return aRow >= 0 && aRow < RowCount() ? Rows[static_cast<size_t>(aRow)].second : "";
}

// The index follows the order in which the kinds were loaded, so reordering a kind list changes
// what a reader of the index gets.
int TDefFeatsChoices::KindIndex(const std::string& aKind) const
{
  for (size_t i = 0; i < Kinds.size(); ++i)
    if (SameText(Kinds[i], aKind))
      return static_cast<int>(i);
  return -1;
}

void TDefFeatsChoices::GetOutlineDataFromGrid(int aRow, std::string& aFeatureName,
                                              bool& aNoHeightRestriction,
                                              std::string& aFeatureType) const
{
  // Cleared before the range check, so a row outside the grid gives empty texts and false, not
  // what the caller's variables held before.
  aFeatureName.clear();
  aFeatureType.clear();
  aNoHeightRestriction = false;
  if (aRow < 0 || aRow >= RowCount())
    return;
  const auto& [Key, Value] = Rows[static_cast<size_t>(aRow)];
  aFeatureName = Key;
  // "Boss1 (No Height Restriction)" gives the name "Boss1" and sets the flag; a key without the
  // mark passes unchanged.
  if (const size_t At = aFeatureName.find(cNoHeightRestriction); At != std::string::npos)
  {
    aFeatureName.erase(At, std::string(cNoHeightRestriction).size());
    aNoHeightRestriction = true;
  }
  aFeatureType = Value;
}

void TDefFeatsChoices::GetCutOutFeatureNamesToAssign(TStringList& aList) const
{
  for (const std::string& Entry : CheckedCutOuts)
    aList.Add(Entry);
}

// "U1, SOIC8,,MEC" gives "U1", "SOIC8", an empty part number and "Mechanical". Whatever follows a
// fourth comma is ignored.
void GetPartDataFromValueLine(const std::string& aLine, std::string& aDesignator,
                              std::string& aPackageName, std::string& aPartNumber,
                              std::string& aPartType)
{
  std::string Fields[4];
  size_t Start = 0;
  for (std::string& Field : Fields)
  {
    // Start equal to the size is still a valid, empty field after a trailing comma. Only one past
    // the size means the line is used up, and substr would throw there.
    if (Start > aLine.size())
      break;
    const size_t Comma = aLine.find(',', Start);
    Field =
        Trim(aLine.substr(Start, Comma == std::string::npos ? std::string::npos : Comma - Start));
    Start = Comma == std::string::npos ? aLine.size() + 1 : Comma + 1;
  }
  aDesignator = Fields[0];
  aPackageName = Fields[1];
  aPartNumber = Fields[2];
  aPartType = Fields[3].find("MEC") != std::string::npos ? "Mechanical" : "Electrical";
}

// ---- the dialog

namespace
{

constexpr const char* cFormName = "DefFeats";
constexpr const char* cColOneWidth = "DefineFeatureFormColOneWidth";
constexpr int cDefaultColOneWidth = 150;
constexpr const char* cNoFeatures = "No features to assign";
/// The mounting-hole kinds, in the order the engine reads them.
constexpr const char* cMountingHoleKinds[] = {"Plated Mounting Holes", "Non-Plated Mounting Holes"};

// Both the pick list and GetChoices take the hole kinds from here, so the position of a chosen
// kind matches the list the user was offered.
void AddMountingHoleKinds(TStringList& aList)
{
  for (const char* Kind : cMountingHoleKinds)
    aList.Add(Kind);
}

/// The key and the value of a name=value line (the whole line is the key without "=").
std::pair<std::string, std::string> KeyAndValue(const std::string& aLine)
{
  // Only the first "=" splits, so "A=B=C" gives the key "A" and the value "B=C".
  const size_t Equals = aLine.find('=');
  if (Equals == std::string::npos)
    return {aLine, ""};
  return {aLine.substr(0, Equals), aLine.substr(Equals + 1)};
}

} // namespace

// Builds the state common to all modes: the grid shown, the check list hidden, and no pick list
// selected. One of the set-ups then adapts titles, heights and visibility. The handlers capture
// this, so they are valid only as long as the dialog lives.
TDefFeats::TDefFeats(TObject*)
{
  Name = cFormName;
  Caption = "Define Features";
  ClientWidth = 565;
  ClientHeight = 402;
  Width = ClientWidth;
  Height = ClientHeight;
  GroupBox.Width = 545;
  GroupBox.Height = 340;
  ValueListEditor1.SetParent(GroupBox);
  SetTitles("PCB Feature", "Part Feature");
  ValueListEditor1.SetColWidths(0, 208);
  ValueListEditor1.SetColWidths(1, 319);
  ValueListEditor1.Width = 208 + 319;
  ValueListEditor1.OnGetPickList =
      [this](TObject* Sender, const std::string& KeyName, TStringList& Values)
  { ValueListEditor1GetPickList(Sender, KeyName, Values); };
  clbCutOuts.SetParent(GroupBox);
  clbCutOuts.Visible = false;
  clbCutOuts.OnClick = [this](TObject* Sender) { clbCutOutsClick(Sender); };
  OkButton.Caption = "OK";
  OkButton.ModalResult = mrOk;
  OkButton.OnClick = [this](TObject* Sender) { OkButtonClick(Sender); };
  CancelButton.Caption = "Cancel";
  CancelButton.ModalResult = mrCancel;
  // Both panels must exist before any set-up runs, because SetHint writes to panel 1 by index.
  sbStatus.Panels = {{"", 200}, {"", 50}};
  AddControl(GroupBox);
  AddControl(OkButton);
  AddControl(CancelButton);
  AddControl(sbStatus);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TDefFeats::~TDefFeats()
{
  // Run from this destructor's body, while the controls and lists are still alive, so that the
  // settings can be read from them.
  FormDestroy(this);
}

void TDefFeats::SetTitles(const std::string& aKey, const std::string& aValue)
{
  // Cleared first because the constructor has already put default titles in, and GetChoices reads
  // only the first two.
  ValueListEditor1.TitleCaptions.Clear();
  ValueListEditor1.TitleCaptions.Add(aKey);
  ValueListEditor1.TitleCaptions.Add(aValue);
}

void TDefFeats::SetHint(const std::string& aHint)
{
  sbStatus.Panels[1].Text = aHint;
}

// ---- kind lists

void TDefFeats::LoadOutlineFeatureList()
{
  // The position in this list is the kind's index in the choices, so a new kind belongs at the
  // end. The call appends: loading twice would double the entries and, with another list before
  // it, shift the positions.
  for (const char* Kind : {"Place OutLine", "Place Keepout", "Route OutLine", "Route Keepout",
                           "Via Keepout", "Place Region", "Other OutLine"})
    FOutlineFeatureList.Add(Kind);
  SetHint("Click in a row, then click on down arrow to assign an extrusion as an Outline or "
          "Keepout feature");
}

void TDefFeats::LoadVedidiDesignerFeatureList()
{
  // Here "Route Keepout" is 0 and "Height Rule" 1, whereas LoadOutlineFeatureList puts "Route
  // Keepout" at 3. An index therefore has meaning only together with the list that was loaded.
  FOutlineFeatureList.Add("Route Keepout");
  FOutlineFeatureList.Add("Height Rule");
  SetHint("Sw Vantori features added to drop down list");
}

void TDefFeats::LoadPcbFeatureList()
{
  FOutlineFeatureList.Add("Pads");
}

void TDefFeats::LoadCutList()
{
  AddMountingHoleKinds(FCutList);
}

// ---- set-ups

bool TDefFeats::SetUpDefFormForBoardOutline(const TStringList& aFeatures, bool aIsPanel)
{
  Caption = aIsPanel ? "Define Panel Extrude" : "Define Board Outline Extrude";
  SetTitles("Outline Type", "Feature");
  if (aFeatures.IsEmpty())
  {
    ShowMessage(cNoFeatures);
    return false;
  }
  ValueListEditor1.Height = 80;
  FExtrudeList.AddStrings(aFeatures);
  // The first feature is preselected, so OK without a pick assigns it. The key text also steers
  // ValueListEditor1GetPickList, which compares it exactly; a changed key would lose its pick
  // list. FOutlineIndex is not set here.
  ValueListEditor1.InsertRow(aIsPanel ? "Panel" : "Board Outline", aFeatures[0], true);
  SetHint(aIsPanel ? "Click in the row, then click on down arrow to assign an extrusion as the "
                     "Panel Outline feature"
                   : "Click in the row, then click on down arrow to assign an extrusion as the "
                     "Board Outline feature");
  return true;
}

void TDefFeats::SetUpDefFormForPartOutline(const TStringList& aFeatures)
{
  Caption = "Define Part Outline Extrude";
  SetTitles("Outline Type", "Feature");
  FExtrudeList.AddStrings(aFeatures);
  ValueListEditor1.Height = 80;
  // With no features the dialog gets no row at all. The key is again one that the pick list
  // handler looks for.
  if (!aFeatures.IsEmpty())
    ValueListEditor1.InsertRow("Part Extrude", aFeatures[0], true);
  SetHint("Click OK to assign this feature as the Part Outline");
}

void TDefFeats::SetUpDefFormForDrilledHoles(const TStringList& aCuts, const std::string&,
                                            const std::string&)
{
  Caption = "Define Board Outline Hole Features";
  SetTitles("Feature", "Feature Type");
  // Makes the value column offer the mounting-hole kinds, and GetChoices return those same kinds.
  FOutlineIndex = 1;
  FCutList.Clear();
  for (const std::string& Line : aCuts)
  {
    const auto [Key, Value] = KeyAndValue(Line);
    ValueListEditor1.InsertRow(Key, Value, true);
  }
  FCutList.AddStrings(aCuts);
  SetHint("Click in a row, then click on down arrow to assign a feature as a drilled hole feature");
}

// Sets only the mode, the titles and the kinds; the rows come from PopulateFormForOutlines.
void TDefFeats::SetUpDefFormForOutlines(bool aIsIdf)
{
  FOutlineIndex = 0;
  Caption = "Define Outline Features";
  SetTitles("Outline Feature", "Feature Type");
  if (aIsIdf)
    LoadOutlineFeatureList();
  else
    LoadVedidiDesignerFeatureList();
}

bool TDefFeats::PopulateFormForOutlines(const TStringList& aFeatures, bool aAllLayerPlaceOutlines)
{
  if (aFeatures.IsEmpty())
  {
    ShowMessage(cNoFeatures);
    return false;
  }
  for (const std::string& Line : aFeatures)
  {
    const auto [Key, Value] = KeyAndValue(Line);
    // The mark goes into the key, where the user sees it, and GetOutlineDataFromGrid takes it off
    // again when the row is read back.
    ValueListEditor1.InsertRow(
        aAllLayerPlaceOutlines ? Key + " (" + "No Height Restriction" + ")" : Key, Value, true);
  }
  return true;
}

void TDefFeats::SetUpDefFormForCutOuts()
{
  FOutlineIndex = 3;
  Caption = "Define Cut Out Features";
  SetTitles("Feature", "Feature Type");
  ValueListEditor1.Visible = false;
  FCutOutList.Clear();
  // The empty entry comes first, so index 0 means not a cut-out and index 1 means "CutOut".
  FCutOutList.Add("");
  FCutOutList.Add("CutOut");
  SetHint("Click on the check box to assign the feature as a Cut Out");
  clbCutOuts.Visible = true;
  GroupBox.Caption = "Cut Outs";
}

bool TDefFeats::PopulateFormForCutOuts(const TStringList& aCuts,
                                       const TStringList& aExistingCutOuts)
{
  if (aCuts.IsEmpty())
  {
    ShowMessage("No features to assign as cut-outs");
    return false;
  }
  clbCutOuts.Items.AddStrings(aCuts);
  // Entries are matched by their text in the list, so an existing cut-out without a matching line
  // is skipped. A matched one is ticked and locked, and as it stays ticked, GetChoices reports it
  // along with the newly ticked ones.
  for (const std::string& Existing : aExistingCutOuts)
  {
    const int Index = clbCutOuts.Items.IndexOf(Existing);
    if (Index < 0)
      continue;
    clbCutOuts.SetChecked(Index, true);
    clbCutOuts.SetItemEnabled(Index, false);
  }
  return true;
}

void TDefFeats::SetupDefFormForParts(const TStringList& aParts, bool aForBoards)
{
  Caption = aForBoards ? "Assign Board Data" : "Assign Part Data";
  ValueListEditor1.Height = 140;
  // The value title names the comma-separated fields in the order in which
  // GetPartDataFromValueLine splits them.
  SetTitles("Part", "Designator,PackageName,PartNumber,PartType");
  for (const std::string& Line : aParts)
  {
    const auto [Key, Value] = KeyAndValue(Line);
    ValueListEditor1.InsertRow(Key, Value, true);
  }
  SetHint("");
}

void TDefFeats::SetUpDefFormForAssignBoardOutlinePart(const TStringList& aParts)
{
  // With nothing to assign, the dialog keeps the constructor's caption and titles and gets no row;
  // no message is shown.
  if (aParts.IsEmpty())
    return;
  Caption = "Define Board Outline Part";
  SetTitles("", "Un-Assigned Parts");
  FExtrudeList.AddStrings(aParts);
  ValueListEditor1.Height = 100;
  ValueListEditor1.InsertRow("PCB Outline Part", aParts[0], true);
  SetHint("Click on the down arrow to assign a feature as the Board Outline part");
}

void TDefFeats::SetUpDefFormForAssignPanelPart(const TStringList& aParts)
{
  if (aParts.IsEmpty())
    return;
  Caption = "Panel Parts";
  SetTitles("", "Un-Assigned Parts");
  // The candidates go to the list that pick list mode 2 offers; the first is preselected in the
  // row below.
  FExtrudeList.AddStrings(aParts);
  ValueListEditor1.Height = 80;
  ValueListEditor1.InsertRow("Panel Part", aParts[0], true);
  SetHint("Click on the down arrow to assign a feature as the Panel Outline part");
}

// ---- events

void TDefFeats::ValueListEditor1GetPickList(TObject*, const std::string& KeyName,
                                            TStringList& Values)
{
  Values.Clear();
  // Rows known by their key are served before the mode is looked at, so they get their list even
  // while FOutlineIndex is -1.
  if (KeyName == "Board Outline" || KeyName == "Panel")
  {
    Values.AddStrings(FExtrudeList);
    return;
  }
  if (KeyName == "Part Extrude")
  {
    // Only the first extrusion is offered, the same one that the set-up has already put in the
    // row.
    if (!FExtrudeList.IsEmpty())
      Values.Add(FExtrudeList[0]);
    return;
  }
  switch (FOutlineIndex)
  {
  case 0:
    Values.AddStrings(FOutlineFeatureList);
    break;
  case 1:
    AddMountingHoleKinds(Values);
    break;
  case 2:
    Values.AddStrings(FExtrudeList);
    break;
  case 3:
    Values.AddStrings(FCutOutList);
    break;
  default:
    break;
  }
}

// Explains to the user why a locked entry does not react: only an entry that is both selected and
// disabled brings the message.
void TDefFeats::clbCutOutsClick(TObject*)
{
  for (int i = 0; i < clbCutOuts.Items.Count(); ++i)
    if (clbCutOuts.Selected(i) && !clbCutOuts.ItemEnabled(i))
      ShowMessage("Use Clear Selected Feature to un-assign a cut-out");
}

void TDefFeats::FormShow(TObject*)
{
  if (!FReg)
  {
    ShowMessage("Programmer Error - Reg not assigned");
    return;
  }
  // The stored size comes first, because the width checks below compare the grid with the restored
  // form width.
  FReg->FormSettingsFromReg(*this);
  ValueListEditor1.SetColWidths(0,
                                FReg->GetIntegerFromRegistryExt(cColOneWidth, cDefaultColOneWidth));
  // A grid of 527 in a form of 400 shrinks to 360.
  if (Width < ValueListEditor1.Width)
    ValueListEditor1.Width = Width - 40;
  // Comes after the grid was fitted, since it halves the new grid width: in that form of 400, a
  // stored column width of 450 becomes 180. Without this the value column could be pushed out of
  // sight.
  if (Width < ValueListEditor1.ColWidths(0))
    ValueListEditor1.SetColWidths(0, ValueListEditor1.Width / 2);
}

void TDefFeats::StoreSettings()
{
  // The dialog can be destroyed without ever having been given a settings store, so a null store
  // is passed over silently here, while FormShow reports it.
  if (!FReg)
    return;
  FReg->FormSettingsToReg(*this);
  FReg->SetIntegerInRegistry(cColOneWidth, ValueListEditor1.ColWidths(0));
}

void TDefFeats::OkButtonClick(TObject*)
{
  StoreSettings();
}

// Stores the settings and empties the lists, once only. As the destructor calls it, the place and
// column width are kept after Cancel as well, not just after OK.
void TDefFeats::FormDestroy(TObject*)
{
  if (FDestroyed)
    return;
  // Set before the work, so that a second call, such as the destructor's after an earlier direct
  // one, returns at once and does not store again.
  FDestroyed = true;
  StoreSettings();
  FExtrudeList.Clear();
  FCutList.Clear();
  FCutOutList.Clear();
  FOutlineFeatureList.Clear();
  FPlaceRegionNames.Clear();
}

// Copies everything into plain strings, so the result stays usable after the dialog is gone. The
// lists are emptied by FormDestroy, so this must be called before it.
TDefFeatsChoices TDefFeats::GetChoices() const
{
  TDefFeatsChoices Choices;
  const TStringList& Titles = ValueListEditor1.TitleCaptions;
  // The titles take place 0, so that an index into Rows equals the grid's row number and data
  // begins at 1 in both.
  Choices.Rows.emplace_back(Titles.Count() > 0 ? Titles[0] : "",
                            Titles.Count() > 1 ? Titles[1] : "");
  for (int Row = 1; Row < ValueListEditor1.RowCount(); ++Row)
    Choices.Rows.emplace_back(ValueListEditor1.Keys(Row), ValueListEditor1.Values(Row));
  const TStringList* Kinds = nullptr;
  // Declared outside the switch because Kinds may point to it until the copy below is done.
  TStringList HoleKinds;
  // The cases must name the same lists as ValueListEditor1GetPickList, or the index of a chosen
  // value would refer to a list the user never saw.
  switch (FOutlineIndex)
  {
  case 0:
    Kinds = &FOutlineFeatureList;
    break;
  case 1:
    AddMountingHoleKinds(HoleKinds);
    Kinds = &HoleKinds;
    break;
  case 2:
    Kinds = &FExtrudeList;
    break;
  case 3:
    Kinds = &FCutOutList;
    break;
  default:
    break;
  }
  // In mode -1 the kind list stays empty, so KindIndex gives -1 for any text; the rows still carry
  // the chosen values.
  if (Kinds)
    Choices.Kinds.assign(Kinds->begin(), Kinds->end());
  for (int i = 0; i < clbCutOuts.Items.Count(); ++i)
    if (clbCutOuts.Checked(i))
      Choices.CheckedCutOuts.push_back(clbCutOuts.Items[i]);
  return Choices;
}

// The duplicate-object dialog: its controls, stored choices, search and report, and the test-data
// file of tracks and arcs.
#include "outliner/DuplicateObjectsDialog.h"

#include "core/HostHelp.h"
#include "core/HostProcesses.h"
#include "core/MessagePanelList.h"
#include "outliner/DuplicatePrimitives.h"
#include "outliner/OutlineCheckSupport.h"
#include "outliner/OutlinerNumbers.h"
#include "outliner/ZeroLengthObjects.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "pcbaccess/PlaneGeometry.h"
#include "pcbaccess/PrimitiveCreators.h"
#include "platform/host/Application.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"

namespace
{

// Both GetTestData and ImportTestData use this filter, so the exported files are the ones the
// import dialog lists.
constexpr const char* cTestDataFilter = "Text files (*.txt)|*.TXT";
/// Folder of the settings store that holds the dialog's choices.
constexpr const char* cSettingsFolder = "DuplicateObjects";

// One row of cKinds. A row's index is also the index KindBoxes takes, so the load, save and search
// loops can pair a box with its stored value and its object kind by position alone.
struct TKindSetting
{
  // The name under which the tick is stored in cSettingsFolder. LoadDialogSettings also reads it
  // as a root value when the folder has no entry yet.
  const char* Value;
  TObjectId Kind;
};
/// The registry values and object kinds of the seven kind boxes, in box order.
constexpr TKindSetting cKinds[] = {{"DoTracks", eTrackObject},  {"DoPads", ePadObject},
                                   {"DoVias", eViaObject},      {"DoFills", eFillObject},
                                   {"DoArcs", eArcObject},      {"DoText", eTextObject},
                                   {"DoRegions", eRegionObject}};

} // namespace

// Builds the whole form in code: names, captions, parents and click handlers. It ends by calling
// FormCreate, so FBoard is already fetched when the constructor returns. The stored choices are
// not read here but in FormShow, because FReg is set by the opening command only afterwards.
TGetDuplicateObjects::TGetDuplicateObjects(TApplicationObject* AOwner) : TServerDialog(AOwner)
{
  Form.Name = "GetDuplicateObjects";
  Form.ClientWidth = 329;
  Form.ClientHeight = 402;
  // Every control has its name, so that scripts and the text view can reach it.
  const std::pair<TControl*, const char*> names[] = {{&GroupBox1, "GroupBox1"},
                                                     {&TrackCB, "TrackCB"},
                                                     {&PadCB, "PadCB"},
                                                     {&ViaCB, "ViaCB"},
                                                     {&FillCB, "FillCB"},
                                                     {&ArcCB, "ArcCB"},
                                                     {&TextCB, "TextCB"},
                                                     {&RegionCb, "RegionCb"},
                                                     {&Button4, "Button4"},
                                                     {&Button5, "Button5"},
                                                     {&GroupBox2, "GroupBox2"},
                                                     {&AllLayerCB, "AllLayerCB"},
                                                     {&RadioGroup2, "RadioGroup2"},
                                                     {&RadioButton7, "RadioButton7"},
                                                     {&RadioButton8, "RadioButton8"},
                                                     {&OkButton, "OkButton"},
                                                     {&CancelButton, "CancelButton"},
                                                     {&HelpButton, "HelpButton"},
                                                     {&StatusBar1, "StatusBar1"}};
  // ComboBox1 is absent from the table because its declaration in the class already gives it its
  // name.
  for (const auto& [control, name] : names)
    control->Name = name;
  GroupBox1.Caption = "Select Object Type";
  Form.AddControl(GroupBox1);
  const char* kindCaptions[] = {"Tracks", "Pads", "Vias", "Fills", "Arcs", "Text", "Regions"};
  // The captions follow the box order of KindBoxes and cKinds. A new kind has to go into all three
  // at the same position, and the loops that count to 7 have to grow with them.
  for (int i = 0; i < 7; ++i)
  {
    KindBoxes(i)->Caption = kindCaptions[i];
    KindBoxes(i)->SetParent(GroupBox1);
  }
  Button4.Caption = "All";
  Button4.OnClick = [this](TObject* Sender) { Button4Click(Sender); };
  Button5.Caption = "None";
  Button5.OnClick = [this](TObject* Sender) { Button5Click(Sender); };
  for (TButton* button : {&Button4, &Button5})
    Form.AddButton(*button);
  GroupBox2.Caption = "Layer";
  Form.AddControl(GroupBox2);
  AllLayerCB.Caption = "All Layers";
  AllLayerCB.SetParent(GroupBox2);
  AllLayerCB.OnClick = [this](TObject* Sender) { AllLayerCBClick(Sender); };
  ComboBox1.SetParent(GroupBox2);
  RadioGroup2.Caption = "Action";
  Form.AddControl(RadioGroup2);
  RadioButton7.Caption = "Select";
  RadioButton7.SetParent(RadioGroup2);
  RadioButton8.Caption = "Delete";
  RadioButton8.SetParent(RadioGroup2);
  OkButton.Caption = "OK";
  OkButton.ModalResult = mrOk;
  OkButton.OnClick = [this](TObject* Sender) { OkButtonClick(Sender); };
  CancelButton.Caption = "Cancel";
  CancelButton.ModalResult = mrCancel;
  HelpButton.Caption = "Help";
  HelpButton.OnClick = [this](TObject* Sender) { HelpButtonClick(Sender); };
  for (TButton* button : {&OkButton, &CancelButton, &HelpButton})
    Form.AddButton(*button);
  // OkButtonClick writes the number of objects found into panel 0, so at least this one panel must
  // exist.
  StatusBar1.Panels = {{"", 200}, {"", 50}};
  Form.AddControl(StatusBar1);
  FormCreate(nullptr);
}

// Maps a position to its check box: index 2 gives ViaCB, just as cKinds[2] holds "DoVias" and
// eViaObject. The index is not checked, so callers must stay within 0 to 6.
TCheckBox* TGetDuplicateObjects::KindBoxes(int aIndex)
{
  TCheckBox* boxes[] = {&TrackCB, &PadCB, &ViaCB, &FillCB, &ArcCB, &TextCB, &RegionCb};
  return boxes[aIndex];
}

// Runs one showing of the dialog. FormShow must come before ShowModal, since it fills the controls
// that the user's actions then work on and sets FLoaded, without which OkButtonClick does nothing.
void TGetDuplicateObjects::Execute()
{
  Form.Caption = Caption;
  FormShow(nullptr);
  ModalResult = Form.ShowModal();
  FormDestroy(nullptr);
}

void TGetDuplicateObjects::FormCreate(TObject*)
{
  // The board is taken once, at construction. The search, the deletion and the test-data methods
  // work on this one, not on whichever PCB is current when OK is clicked.
  FBoard = GetCurrentPcbBoard();
  // Because the constructor runs this, zero-length mode has to be switched on after the dialog
  // object is made.
  FZeroLengthObjectsFlag = false;
}

void TGetDuplicateObjects::FormShow(TObject*)
{
  // Without a board FLoaded stays false, which makes OkButtonClick return before it stores or
  // searches anything.
  if (!FBoard)
    return;
  // The list must be filled before LoadDialogSettings, which looks up the stored layer name in it.
  GetAllLayerNames(FBoard, ComboBox1.Items);
  LoadDialogSettings();
  // Set here from the tick just loaded, so the list's visibility is right from the start and does
  // not wait for a click on AllLayerCB.
  ComboBox1.Visible = !AllLayerCB.Checked();
  FLoaded = true;
}

void TGetDuplicateObjects::FormDestroy(TObject*) {}

void TGetDuplicateObjects::LoadDialogSettings()
{
  // The choices live in a folder of their own: the export and the panels read root values of the
  // same names ("DoTracks" ...) as copper options. Stores written before the folder existed still
  // give their root values until the dialog saves once.
  const auto choice = [this](const char* aName)
  { return FReg->GetBooleanInFolder(cSettingsFolder, aName, FReg->GetBooleanFromRegistry(aName)); };
  AllLayerCB.SetChecked(choice("DoAllLayers"));
  const std::string layer =
      FReg->GetStringInFolder(cSettingsFolder, "Layer", FReg->GetStringFromRegistry("Layer"));
  // The layer is stored by name, so its place in the list may differ from board to board. An empty
  // name, or one this board does not have, gives -1 and falls back to entry 1, the second in the
  // list.
  const int index = layer.empty() ? -1 : ComboBox1.Items.IndexOf(layer);
  ComboBox1.SetItemIndex(index >= 0 ? index : 1);
  for (int i = 0; i < 7; ++i)
    KindBoxes(i)->SetChecked(choice(cKinds[i].Value));
  // A stored Delete comes back as the preselected action, so the next OK deletes unless the user
  // changes it.
  if (choice("Delete"))
    RadioButton8.SetChecked(true);
  else
    RadioButton7.SetChecked(true);
  // The window position is kept at the root of the store, not in cSettingsFolder, and
  // SaveDialogSettings writes it there too. A value of -1 means no position: with Left 300 and Top
  // -1 only the left edge is moved.
  const int left = FReg->GetIntegerFromRegistry("Left");
  const int top = FReg->GetIntegerFromRegistry("Top");
  if (left != -1)
    Form.Left = left;
  if (top != -1)
    Form.Top = top;
}

// The counterpart of LoadDialogSettings: names and folder must match there. OkButtonClick calls
// it, while Cancel has no handler, so cancelling stores nothing.
void TGetDuplicateObjects::SaveDialogSettings()
{
  FReg->SetIntegerInRegistry("Left", Form.Left);
  FReg->SetIntegerInRegistry("Top", Form.Top);
  FReg->SetBooleanInFolder(cSettingsFolder, "DoAllLayers", AllLayerCB.Checked());
  FReg->SetStringInFolder(cSettingsFolder, "Layer", ComboBox1.Text());
  for (int i = 0; i < 7; ++i)
    FReg->SetBooleanInFolder(cSettingsFolder, cKinds[i].Value, KindBoxes(i)->Checked());
  FReg->SetBooleanInFolder(cSettingsFolder, "Delete", RadioButton8.Checked());
}

// Appends what it finds on the layer to aResult, where layer 0 stands for all layers. In
// zero-length mode the kind boxes play no part; otherwise the ticked kinds decide which free
// objects serve as candidates for the duplicate search.
void TGetDuplicateObjects::SearchLayer(TV7_Layer aLayer, TInterfaceList& aResult)
{
  if (FZeroLengthObjectsFlag)
  {
    // As in duplicate mode, a footprint's own tracks and arcs are never found: deleting them
    // would change the footprint.
    TInterfaceList found;
    // The hits go into a list of their own first, so that objects belonging to a component can be
    // dropped before anything reaches aResult.
    FindZeroLengthObjects(FBoard, aLayer, cDuplicateSearchToleranceInHostUnits, found);
    for (const auto& item : found)
      if (const auto primitive = std::dynamic_pointer_cast<IPCB_Primitive>(item);
          primitive && !primitive->GetState_InComponent())
        aResult.Add(item);
    return;
  }
  TObjectSet kinds;
  for (int i = 0; i < 7; ++i)
    if (KindBoxes(i)->Checked())
      kinds.Include(cKinds[i].Kind);
  // With no kind ticked there is nothing to collect, so the user is told and aResult is left as it
  // was.
  if (kinds.Bits() == 0)
  {
    MessageDlg("Nothing to do", mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  // Layer 0 is no single layer, so it is widened to the classic layers 1 to 82 instead of going
  // through OneLayerSet.
  const TV6_LayerSet layers = aLayer == 0 ? TV6_LayerSet::Range(1, 82) : OneLayerSet(aLayer);
  // The candidates may come from many layers, yet each is later compared only with objects on its
  // own layer. Two equal tracks on different layers are therefore not reported as duplicates.
  TInterfaceList candidates;
  GetFreeBoardObjects(FBoard, candidates, kinds, layers);
  // Only free partners: a footprint's pad, track or text lying on a free one is never collected.
  if (candidates.Count() > 0)
    FindDuplicateObjectsOnLayer(FBoard, aLayer, candidates, cDuplicateSearchToleranceInHostUnits,
                                cDuplicateSearchAngleToleranceInDegrees, aResult, true);
}

// Stores the choices, fills one list with the objects found, then either selects or deletes them
// and writes the report. The list is the only thing passed from the search to the action, so both
// modes share the code below.
void TGetDuplicateObjects::OkButtonClick(TObject*)
{
  // Without a board the controls were never loaded: storing them would overwrite the user's
  // choices, and there is nothing to search.
  if (!FBoard || !FLoaded)
    return;
  TInterfaceList found;
  TMessagePanelList report(-1);
  // Saved before the search, so the choices are kept even when nothing is found.
  SaveDialogSettings();
  if (AllLayerCB.Checked())
  {
    SearchLayer(0, found);
  }
  else
  {
    const TV6_Layer classic = GetLayerByName(FBoard, ComboBox1.Text());
    // A name that yields layer 0 must not reach SearchLayer, where 0 means every layer: with
    // Delete chosen, the whole board would be cleared of duplicates instead of one layer.
    if (classic != 0)
      SearchLayer(V6LayerToV7Layer(classic), found);
  }
  if (found.Count() == 0)
  {
    report.AddEntry("Report", "Utils", 3,
                    FZeroLengthObjectsFlag ? "No zero length objects" : "No duplicate objects");
  }
  else
  {
    StatusBar1.Panels[0].Text = "Duplicate Objects found: " + IntToStr(found.Count());
    if (RadioButton7.Checked())
    {
      SelectPrimitives(found);
      int added = 0;
      for (int i = 0; i < found.Count(); ++i)
      {
        // Entries that are not primitives have no layer or kind to show, so they get no row.
        const auto primitive = found.ItemAs<IPCB_Primitive>(i);
        if (!primitive)
          continue;
        report.AddWithPcbObjectZoom("Zarize", "Utils",
                                    primitive->GetState_ObjectIDString() + " on " +
                                        FBoard->GetLayerDisplayName(primitive->GetState_V7Layer()),
                                    12, primitive, -1);
        ++added;
      }
      // The heading is added after the rows because only then is it known whether any were
      // written. It shows the size of the whole list; the row counter only decides whether a
      // heading appears.
      if (added > 0)
        report.InsertEntry("Report", "Utils", 4,
                           IntToStr(found.Count()) +
                               (FZeroLengthObjectsFlag
                                    ? " zero length objects found - double click in row to jump "
                                      "to object"
                                    : " duplicate objects found - double click in row to jump to "
                                      "object"));
    }
    else
    {
      // Deleted objects get one summary line and no zoom rows, as nothing is left to jump to. The
      // count is read after the deletion, so it relies on the call leaving the list's length
      // unchanged.
      DeletePrimitivesFromBoard(FBoard, found);
      report.AddEntry("Report", "Utils", 4, IntToStr(found.Count()) + " objects deleted");
    }
  }
  // The report can still be empty here, when objects were found in select mode but none of them
  // was a primitive.
  if (report.Count() > 0)
    report.WriteToPanel();
}

void TGetDuplicateObjects::Button4Click(TObject*)
{
  for (int i = 0; i < 7; ++i)
    KindBoxes(i)->SetChecked(true);
}

// OK with no kind ticked ends in the "Nothing to do" message of SearchLayer, unless the dialog is
// in zero-length mode.
void TGetDuplicateObjects::Button5Click(TObject*)
{
  for (int i = 0; i < 7; ++i)
    KindBoxes(i)->SetChecked(false);
}

void TGetDuplicateObjects::AllLayerCBClick(TObject*)
{
  ComboBox1.Visible = !AllLayerCB.Checked();
}

void TGetDuplicateObjects::HelpButtonClick(TObject*)
{
  // The help file is looked for beside the running program, so FHelpFileName has to be a bare file
  // name or a path relative to that folder.
  const std::string folder =
      IncludeTrailingPathDelimiter(ExtractFilePath(Application().GetExeName()));
  ShowHelpTopic(folder + FHelpFileName, FHelpTopic);
}

// Writes one comma-separated line per object: five fields for a track (both ends, width), eight
// for an arc (start, end, centre, radius, line width). With the origin at (1000, 2000), a track
// from (1500, 2500) to (3000, 2500) of width 100 becomes "500,500,2000,500,100". ImportTestData
// tells the two apart by the number of fields alone, so the counts must not change on one side
// only.
void TGetDuplicateObjects::GetTestData()
{
  if (!FBoard)
    return;
  TInterfaceList objects;
  GetSelectedBoardObjects(FBoard, objects, TObjectSet{eTrackObject, eArcObject},
                          TV6_LayerSet::Range(1, 75));
  TStringList lines;
  const TCoord x0 = FBoard->GetState_XOrigin(), y0 = FBoard->GetState_YOrigin();
  {
    // The inner block ends the progress object's life before the message or the save dialog
    // appears.
    auto progress = OpenCheckProgress("Getting Test Data", objects.Count());
    for (int i = 0; i < objects.Count(); ++i)
    {
      if (const auto track = objects.ItemAs<IPCB_Track>(i))
        lines.Add(IntToStr(track->GetState_X1() - x0) + "," + IntToStr(track->GetState_Y1() - y0) +
                  "," + IntToStr(track->GetState_X2() - x0) + "," +
                  IntToStr(track->GetState_Y2() - y0) + "," + IntToStr(track->GetState_Width()));
      else if (const auto arc = objects.ItemAs<IPCB_Arc>(i))
        lines.Add(IntToStr(arc->GetState_StartX() - x0) + "," +
                  IntToStr(arc->GetState_StartY() - y0) + "," +
                  IntToStr(arc->GetState_EndX() - x0) + "," + IntToStr(arc->GetState_EndY() - y0) +
                  "," + IntToStr(arc->GetState_CenterX() - x0) + "," +
                  IntToStr(arc->GetState_CenterY() - y0) + "," + IntToStr(arc->GetState_Radius()) +
                  "," + IntToStr(arc->GetState_LineWidth()));
      StepProgress();
    }
  }
  if (lines.IsEmpty())
  {
    MessageDlg("No Objects Selected", mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  TSaveDialog dialog;
  dialog.Filter = cTestDataFilter;
  if (!dialog.Execute())
    return;
  std::string name = dialog.FileName;
  // Only a name without an extension is completed: "data" becomes "data.txt", while "data.csv"
  // stays as typed.
  if (ExtractFileExt(name).empty())
    name += ".txt";
  lines.SaveToFile(name);
}

// Reads the lines GetTestData writes and adds them to the current board. Positions are taken from
// this board's origin, so a drawing keeps its place relative to the origin even when the two
// boards' origins differ.
void TGetDuplicateObjects::ImportTestData()
{
  if (!FBoard)
    return;
  TOpenDialog dialog;
  dialog.Filter = cTestDataFilter;
  if (!dialog.Execute())
    return;
  TStringList lines;
  lines.LoadFromFile(dialog.FileName);
  const TCoord x0 = FBoard->GetState_XOrigin(), y0 = FBoard->GetState_YOrigin();
  const TV7_Layer layer = FBoard->GetState_CurrentLayerV7();
  auto progress = OpenCheckProgress("Reading data", lines.Count());
  for (int i = 0; i < lines.Count(); ++i)
  {
    // Stepped before the field count is checked, so skipped lines advance the progress as well.
    StepProgress();
    TStringList fields;
    // Without strict mode a TStringList also splits at spaces, so "100, 200" could give the wrong
    // number of fields. With it, only the comma separates, and Trim removes the space left in
    // front of the number.
    fields.SetStrictDelimiter(true);
    fields.SetDelimitedText(lines[i]);
    const int count = fields.Count();
    // Lines of fewer than four fields carry no end points; six fields carry no radius (an arc
    // needs fields 0 to 6); more than eight are no object of the file.
    if (count < 4 || count == 6 || count > 8)
      continue;
    // Fields are read as real numbers and rounded to whole host units, so "12.7" is accepted and
    // becomes 13.
    std::vector<TCoord> v;
    for (int f = 0; f < count; ++f)
      v.push_back(static_cast<TCoord>(Round(StrToFloat(Trim(fields[f])))));
    const TCoord x1 = x0 + v[0], y1 = y0 + v[1], x2 = x0 + v[2], y2 = y0 + v[3];
    // Four or five fields make a track. The fifth, its width in exported files, is not applied:
    // imported objects all get cImportWidthInHostUnits.
    if (count <= 5)
    {
      AddTrackToBoard(FBoard, x1, y1, x2, y2, cImportWidthInHostUnits, layer, nullptr);
      continue;
    }
    // Seven or eight fields remain, so v[4] to v[6] exist. The file holds an arc's end points and
    // not its angles, so both angles are worked out from the centre and the matching end.
    const TCoord xc = x0 + v[4], yc = y0 + v[5];
    AddArcToBoard(FBoard, xc, yc, v[6], cImportWidthInHostUnits,
                  GetLineAngle(static_cast<double>(x1), static_cast<double>(y1),
                               static_cast<double>(xc), static_cast<double>(yc)),
                  GetLineAngle(static_cast<double>(x2), static_cast<double>(y2),
                               static_cast<double>(xc), static_cast<double>(yc)),
                  layer, nullptr);
  }
  // One redraw after the loop shows all the added objects together.
  PcbRedraw();
}

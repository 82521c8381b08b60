// Layer choices, run names, board-shape copying and designator letters for outlining runs.
#include "pcbaccess/OutliningNames.h"

#include "core/GetRegInfoExt.h"
#include "core/HostProcesses.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/BoardShape.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Controls.h"

namespace
{

/// The board's name of a classic number given as an integer setting; empty outside 0-82.
std::string LayerNameOfSetting(const std::shared_ptr<IPCB_Board>& aBoard, int aLayer)
{
  // The range is tested before the cast to the enumeration. A setting of -1 would also end here as
  // an empty name, so FillComponentOutlineLayerCombo handles that value beforehand.
  if (aLayer < 0 || aLayer > eV6_MaxLayer)
    return "";
  return GetLayerName(aBoard, static_cast<TV6_Layer>(aLayer));
}

int IndexOrZero(int aIndex)
{
  // A name that is not found has a negative index; 0 selects the first item instead of leaving the
  // box without a choice.
  return aIndex < 0 ? 0 : aIndex;
}

/// The first character of a UTF-8 text as a whole code point; empty for an empty text.
std::string FirstCharacter(const std::string& aText)
{
  if (aText.empty())
    return "";
  // The high bits of the first byte give the character's length: 0xC3 masked with 0xE0 is 0xC0, so
  // two bytes, while "R" (0x52) matches no mask and stays at one. A text that ends inside a
  // character yields the bytes it has.
  const auto lead = static_cast<unsigned char>(aText[0]);
  size_t length = 1;
  if ((lead & 0xE0) == 0xC0)
    length = 2;
  else if ((lead & 0xF0) == 0xE0)
    length = 3;
  else if ((lead & 0xF8) == 0xF0)
    length = 4;
  return aText.substr(0, std::min(length, aText.size()));
}

/// The kind of an action: the plain value of its group of three (pads, vias ... planes); the
/// top variant is plain + 1, the bottom variant plain + 2.
bool InGroup(TOutliningAction aAction, TOutliningAction aPlain)
{
  // This relies on the three values of a group being consecutive, as does the + 1 and + 2
  // arithmetic in GetOutliningAttributeName; renumbering the actions would break both.
  return aAction >= aPlain && aAction <= aPlain + 2;
}

} // namespace

// The setting holds two kinds of number. 1 to 82 are classic numbers and are converted, so 57
// becomes the V7 identifier of the first mechanical layer; larger values are taken as V7
// identifiers already. Zero and below give 0, which the board-outline box shows as its first item.
TV7_Layer OutlineLayerFromSetting(int aStored)
{
  if (aStored <= 0)
    return 0;
  if (aStored <= eV6_MaxLayer)
    return V6LayerToV7Layer(aStored);
  return static_cast<TV7_Layer>(aStored);
}

void FillBoardOutlineLayerCombo(const std::shared_ptr<IPCB_Board>& aBoard,
                                TGetInfoFromRegistry* aReg, TComboBox& aCombo)
{
  if (!aBoard)
    return;
  TStringList names;
  GetMechanicalLayerNames(aBoard, names);
  // This must follow GetMechanicalLayerNames, which empties the list. It also makes index 0, the
  // fallback below, mean the board shape.
  names.Insert(0, cBoardShapeChoice);
  int index = 0;
  // A stored entry wins even when its layer is no longer listed: the box then falls back to index
  // 0, not to the default layer name, which is tried only when nothing is stored.
  if (aReg && aReg->EntryExists(cOutlineLayerSetting))
  {
    // The user's stored choice, "Board Shape" included, is what the box shows.
    const TV7_Layer layer =
        OutlineLayerFromSetting(aReg->GetIntegerFromRegistryExt(cOutlineLayerSetting, 0));
    if (layer != 0)
      index = IndexOrZero(names.IndexOf(OutliningLayerName(aBoard, layer)));
  }
  else
    index = IndexOrZero(names.IndexOf(c3DOutlineLayerName));
  // The index was counted within names, so it points at the right item only if the box had no
  // items before.
  aCombo.Items.AddStrings(names);
  aCombo.SetItemIndex(index);
}

void FillComponentOutlineLayerCombo(const std::shared_ptr<IPCB_Board>& aBoard,
                                    TGetInfoFromRegistry* aReg, TComboBox& aCombo)
{
  // Without a board every name would be empty; the box is left as it is.
  if (!aBoard)
    return;
  for (int layer = eV6_Mechanical1; layer <= eV6_Mechanical16; ++layer)
  {
    const std::string name = GetLayerName(aBoard, static_cast<TV6_Layer>(layer));
    // Layers sharing a name get one entry, and filling the box again does not double it. Item
    // positions therefore need not follow layer numbers, which is why the selection below goes by
    // name.
    if (aCombo.Items.IndexOf(name) < 0)
      aCombo.Items.Add(name);
  }
  const int layer =
      aReg ? aReg->GetIntegerFromRegistryExt(cCompOutlineLayerSetting, cDefaultCompOutlineLayer)
           : cDefaultCompOutlineLayer;
  // -1 stands for mechanical layer 72 and has to be tested before the range check in
  // LayerNameOfSetting.
  const std::string name =
      layer == -1 ? GetLayerName(aBoard, eV6_Mechanical16) : LayerNameOfSetting(aBoard, layer);
  aCombo.SetItemIndex(IndexOrZero(aCombo.Items.IndexOf(name)));
}

std::string OutliningLayerName(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer)
{
  // An identifier outside the classic range is looked up as eV6_NoLayer rather than converted.
  return GetLayerName(aBoard, IsV6Layer(aLayer) ? V7LayerToV6Layer(aLayer) : eV6_NoLayer);
}

void GetOutliningPartName(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                          TOutliningAction aAction, std::string& aDisplayName,
                          std::string& aFileName)
{
  struct TRow
  {
    TOutliningAction Plain;
    const char* Word;
    const char* Display; // nullptr: the display name is not set
  };
  static const TRow Rows[] = {
      {olPADS, "Pads", " Pads"},
      {olVIAS, "Vias", " Vias"},
      {olTRACKS, "Tracks", " Tracks"},
      {olOVERLAYS, "", ""},
      {olOVERLAYTEXT, "Text", " Text"},
      {olPOLYGONS, "Polygon", " Polygons"},
      {olASSEMBLYDATA, "AssemblyData", " AssemblyData"},
      {olPLANES, "Plane", nullptr},
  };
  // An action that fits no row leaves both names as they were, whereas GetOutliningAttributeName
  // empties its name first.
  for (const TRow& row : Rows)
  {
    if (!InGroup(aAction, row.Plain))
      continue;
    const std::string layerName = OutliningLayerName(aBoard, aLayer);
    // For olPADS on a layer named "Top Layer" the file is "Top LayerPadsOutline.PcbDoc" and the
    // display name "Top Layer Pads". The overlay row has empty words, so its display name is the
    // bare layer name.
    aFileName = layerName + row.Word + "Outline" + ".PcbDoc";
    if (row.Display)
      aDisplayName = layerName + row.Display;
    return;
  }
}

void GetOutliningAttributeName(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                               TOutliningAction aAction, const std::string& aSuffix, bool aTop,
                               std::string& aName)
{
  struct TRow
  {
    TOutliningAction Plain;
    const char* Word;
  };
  static const TRow Rows[] = {
      {olPADS, "_Pads"},
      {olVIAS, "_Vias"},
      {olTRACKS, "_Tracks"},
      {olOVERLAYS, "_SilkScreen"},
      {olOVERLAYTEXT, "_SilkScreenText"},
      {olPOLYGONS, "_Polygons"},
      {olPLANES, "_Planes"},
  };
  aName.clear();
  for (const TRow& row : Rows)
  {
    // Only one side variant is accepted, unlike in InGroup: with aTop true, plain and plain + 1
    // match, while plain + 2 leaves the name empty. Assembly actions have no row here and give an
    // empty name too.
    const auto side = static_cast<TOutliningAction>(row.Plain + (aTop ? 1 : 2));
    if (aAction != row.Plain && aAction != side)
      continue;
    // The bar separates the layer and kind from the suffix: "Top Layer", olPADS and suffix "A"
    // give "Top Layer_Pads|A".
    aName = OutliningLayerName(aBoard, aLayer) + row.Word + "|" + aSuffix;
    return;
  }
}

void GetOutliningFeatureName(TV7_Layer aLayer, TOutliningAction aAction, std::string& aName)
{
  // The layer decides before the action, so an assembly action on the top layer gives "TopTracks",
  // the fallback there. On layers not tested below, only the two sided assembly actions give a
  // name; any other leaves it empty.
  aName.clear();
  const auto either = [aAction](TOutliningAction a, TOutliningAction b)
  { return aAction == a || aAction == b; };
  const bool classic = IsV6Layer(aLayer);
  const TV6_Layer number = classic ? V7LayerToV6Layer(aLayer) : eV6_NoLayer;
  if (aLayer == TopLayerV7())
  {
    if (either(olPADS, olTOPPADS))
      aName = "TopPads";
    else if (either(olVIAS, olTOPVIAS))
      aName = "TopVias";
    else if (either(olPOLYGONS, olTOPPOLYGONS))
      aName = "TopPolygons";
    else
      aName = "TopTracks";
  }
  else if (aLayer == BottomLayerV7())
  {
    if (either(olPADS, olBOTTOMPADS))
      aName = "BottomPads";
    else if (either(olVIAS, olBOTTOMVIAS))
      aName = "BottomVias";
    else if (either(olPOLYGONS, olBOTTOMPOLYGONS))
      aName = "BottomPolygons";
    else
      aName = "BottomTracks";
  }
  else if (number == eV6_TopOverlay)
  {
    aName = either(olOVERLAYTEXT, olTOPOVERLAYTEXT) ? "TopOverlayText" : "TopOverlay";
  }
  else if (number == eV6_BottomOverlay)
  {
    aName = either(olOVERLAYTEXT, olBOTTOMOVERLAYTEXT) ? "BottomOverlayText" : "BottomOverlay";
  }
  else if (aAction == olTOPASSEMBLYDATA)
  {
    aName = "TopAssembly";
  }
  else if (aAction == olBOTTOMASSEMBLYDATA)
  {
    aName = "BottomAssembly";
  }
}

bool CopyBoardShape(const std::shared_ptr<IPCB_Board>& aSource,
                    const std::shared_ptr<IPCB_Board>& aTarget, bool aWithCutOuts)
{
  // The view is zoomed to the board on every way out, failures and errors included.
  TScopeExit zoom([] { PcbZoomToBoard(); });
  if (!aSource || !aTarget)
    return false;
  // The target takes over the source's origin before any shape is written, so positions relative
  // to the origin mean the same on both boards.
  aTarget->SetState_XOrigin(aSource->GetState_XOrigin());
  aTarget->SetState_YOrigin(aSource->GetState_YOrigin());
  if (const auto outline = aTarget->GetBoardOutline())
    outline->SetState_TrackSize(0);
  aTarget->UpdateBoardOutline();
  TBoardOutlineObjectList shape;
  // The target already has its new origin and outline width here; a failure does not put the old
  // ones back.
  if (!GetBoardShape(aSource, shape, cBoardShapeToleranceInHostUnits))
    return false;
  return SetBoardShapeFromList(aTarget, aWithCutOuts, shape);
}

void FixBoardOutlineFromShape()
{
  const auto board = GetCurrentPcbBoard();
  if (!board)
    return;
  TBoardOutlineObjectList elements;
  GetBoardOutlineElements(board, elements);
  TBoardOutlineObjectList chained;
  // An outline whose elements already chain within the tolerance needs no repair, so success ends
  // the function without touching the board.
  if (chained.MakeListWithTolerance(elements, cBoardOutlineCloseToleranceInHostUnits,
                                    cBoardOutlineCloseToleranceInHostUnits))
    return;
  TOutlineLists lists;
  if (!GetBoardShapeAndCutOutLists(board, true, lists) || lists.IsEmpty())
    return;
  // Only the first list becomes the outline; any lists after it are not written.
  const auto& shape = lists.First();
  // The origin is added before writing: with an X origin of 1000, a point at 500 is written at
  // 1500.
  shape->AddOffsetToList(board->GetState_XOrigin(), board->GetState_YOrigin());
  WriteBoardOutline(board, *shape);
}

void GetDesignatorPrefixes(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList)
{
  if (!aBoard)
    return;
  TInterfaceList components;
  GetBoardObjects(aBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet::AllLayers());
  for (int i = 0; i < components.Count(); ++i)
  {
    const auto component = components.ItemAs<IPCB_Component>(i);
    if (!component)
      continue;
    const auto name = component->Name();
    if (!name)
      continue;
    // "R1" and "RN2" both give "R", since just one character is taken, whether or not it is a
    // letter.
    const std::string letter = FirstCharacter(name->GetState_Text());
    // The list is not emptied first, so calls for several boards build up one set without repeats.
    if (!letter.empty() && aList.IndexOf(letter) < 0)
      aList.Add(letter);
  }
}

void GetCurrentBoardDesignatorPrefixes(TStringList& aList)
{
  // An empty current board is caught by the test in GetDesignatorPrefixes, and the list stays as
  // it is.
  GetDesignatorPrefixes(GetCurrentPcbBoard(), aList);
}

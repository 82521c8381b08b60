// The board 3D data object's read side of the polygon outliner's temporary PCB: the run named by
// the marker text the outliner leaves on the top layer, and the outline drawn on the outline layer.
#include "board3d/Board3dNumbers.h"
#include "board3d/Pcb3dData.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/LayerTracks.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"

namespace
{

/// What follows the first occurrence of aSeparator; empty when there is none.
std::string After(const std::string& aText, char aSeparator)
{
  // Only the first separator counts: for "a=b=c" and '=' the result is "b=c". A separator at the
  // very end gives an empty string too, just as a missing one does.
  const auto at = aText.find(aSeparator);
  return at == std::string::npos ? std::string() : aText.substr(at + 1);
}

} // namespace

std::string TCommonPcb3DFormAdV8::GetNormalDataFromOutlineText(const std::string& aTextData,
                                                               bool& IsTop, bool& IsSilkScreen)
{
  const std::string value = After(aTextData, '=');
  // Leaves both flags as the caller set them, so callers must initialise them first.
  if (value.empty())
    return value;
  const std::string upper = UpperCase(value);
  // The search runs on an upper-case copy, so "Top Overlay" sets both flags while the returned
  // value keeps its own case.
  IsTop = upper.find("TOP") != std::string::npos;
  IsSilkScreen = upper.find("OVERLAY") != std::string::npos;
  return value;
}

std::string TCommonPcb3DFormAdV8::GetMlDataFromOutlineText(const std::string& aTextData,
                                                           bool& IsTop, bool& IsSilkScreen,
                                                           std::string& CoreName)
{
  const std::string value = GetNormalDataFromOutlineText(aTextData, IsTop, IsSilkScreen);
  // The returned value still holds the '|' part: from "x=Top|Core1" the method returns "Top|Core1"
  // and CoreName becomes "Core1". Without a '|', CoreName ends up empty.
  CoreName = After(value, '|');
  return value;
}

void TCommonPcb3DFormAdV8::GetDataFromTempOutlinePcb(TBoardOutlineObjectList& LineList)
{
  const auto current = GetCurrentPcbBoard();
  if (!current)
    return;
  TInterfaceList texts;
  GetBoardObjects(current, texts, TObjectSet{eTextObject}, TV6_LayerSet{eV6_TopLayer});
  std::string marker;
  // The marker counts only when it is the sole text on the top layer; with none or several it
  // stays empty and the '=' test below rejects the board.
  if (texts.Count() == 1)
    if (const auto text = std::dynamic_pointer_cast<IPCB_Text>(texts.Items(0)))
      marker = text->GetState_Text();
  if (marker.find('=') == std::string::npos)
  {
    FErrorReportList->Add("the Current PCB is not an Outline PCB");
    NotDone("the Current PCB is not an Outline PCB");
    return;
  }
  FBoardPartFileName = marker.substr(0, marker.find('='));
  // The file name alone: a name with dots before its extension stays whole.
  FOutlinePartName = ExtractFileName(FBoardPartFileName);
  FOutlinePartPath = ExtractFilePath(FBoardPartFileName);
  // Must come before the next assignment, so that both path fields end in a backslash.
  PutBackslashOnDirectoryName(FOutlinePartPath);
  FPcbAssemblyPath = FOutlinePartPath;

  bool isTop = false;
  bool isSilkScreen = false;
  std::string coreName;
  const std::string runName = FMultiLayerMode
                                  ? GetMlDataFromOutlineText(marker, isTop, isSilkScreen, coreName)
                                  : GetNormalDataFromOutlineText(marker, isTop, isSilkScreen);
  // A marker such as "x=" stops here, with the part's name and paths already set but LineList
  // untouched.
  if (runName.empty())
    return;

  // Zero means no layer has been chosen yet; the choice is stored in the field and so holds for
  // later calls.
  if (FOutlineLayer == 0)
    FOutlineLayer = MechanicalLayerV7(1);
  TInterfaceList lines;
  GetBoardObjects(FBoard, lines, TObjectSet{eTrackObject, eArcObject},
                  TV6_LayerSet{V7LayerToV6Layer(FOutlineLayer)});
  TracksAndArcsToOutlineList(FBoard, lines, LineList);
  if (LineList.IsEmpty())
    return;
  LineList.ListName = runName;
  LineList.BodyHeight =
      isSilkScreen ? FCopperThickness + cSilkScreenHeightAboveCopperInHostUnits : FCopperThickness;
  LineList.AttributeName = isSilkScreen ? "SilkScreenColour" : "CopperColour";
  // Only multi-layer mode fills coreName; otherwise the name is just "_Attribute".
  LineList.MlBaseFeatureAttributeName = coreName + "_Attribute";
  LineList.Top = isTop;
  LineList.ExtrudeSingleDir = false;
}

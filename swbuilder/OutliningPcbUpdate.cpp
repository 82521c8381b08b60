// Updating an existing board model from the PCB: the outlines drawn on an outlining PCB added to
// the board part it names.
#include "geometry/GeometryNumbers.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/LayerTracks.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/cad/SwTypes.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/DirectAdding.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/UpdateFeatureTags.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwModelUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// ---- the outlines of an outlining PCB into the board part

namespace
{

/// Where a new copper boss goes in the feature tree: the first of the candidates the part has,
/// else the default. By side, then by the first of "PAD", "TRACK", "POLYGON" the name holds.
void ReorderCandidates(bool aTop, const std::string& aUpperName,
                       std::vector<std::string>& aCandidates, std::string& aDefault)
{
  // The default stands when the part has none of the candidates. It is also the only target for
  // top pads and for names that match no group, such as vias, because their candidate list stays
  // empty.
  aDefault = aTop ? "HolePlane" : "BottomPlane";
  // The lists run backwards through one tree order: top pads, bottom pads, top tracks, bottom
  // tracks, top polygons, bottom polygons. A bottom polygon boss therefore tries the top polygons
  // first and the top pads last.
  if (aUpperName.find("PAD") != std::string::npos)
    aCandidates = aTop ? std::vector<std::string>{} : std::vector<std::string>{"TopPads"};
  else if (aUpperName.find("TRACK") != std::string::npos)
    aCandidates = aTop ? std::vector<std::string>{"BottomPads", "TopPads"}
                       : std::vector<std::string>{"TopTracks", "BottomPads", "TopPads"};
  else if (aUpperName.find("POLYGON") != std::string::npos)
    aCandidates =
        aTop ? std::vector<std::string>{"BottomTracks", "TopTracks", "BottomPads", "TopPads"}
             : std::vector<std::string>{"TopPolygons", "BottomTracks", "TopTracks", "BottomPads",
                                        "TopPads"};
  else
    aCandidates.clear();
}

} // namespace

// A boss found under the list's tag has its sketch geometry replaced and is not reordered.
// Otherwise a new boss is made and, if it is copper or vias, moved within the feature tree.
void TToSw::AddOutlineToBoardPartSingleLayer(const std::shared_ptr<IModelDoc2>& aDoc,
                                             TBoardOutlineObjectList& aList)
{
  std::string Tag, ElementName;
  GetLayerFeatureNames(aList.ListName, false, Tag, ElementName);
  auto Boss = FindFeatureByTypeAndAttributeName(FAttDef, aDoc, "Boss", Tag);
  // Models saved before the track bosses got tags of their own carry their element name.
  if (!Boss && Tag != ElementName)
    Boss = FindFeatureByTypeAndAttributeName(FAttDef, aDoc, "Boss", ElementName);
  if (Boss)
  {
    // The list is scaled in place, and only on this branch; CreateBossFromOutlines below receives
    // it unscaled.
    aList.ApplyFactor(FSwFactor);
    ReplaceFeatureSketchGeometry(aDoc, Boss, aList);
    return;
  }
  const auto Made = CreateBossFromOutlines(aList, aDoc);
  if (!Made)
    return;
  const std::string Name = Made->Name();
  const std::string Upper = UpperCase(Name);
  // A boss whose name holds none of these words, a silkscreen one for instance, stays where it was
  // made.
  if (Upper.find("PAD") == std::string::npos && Upper.find("VIAS") == std::string::npos &&
      Upper.find("TRACK") == std::string::npos && Upper.find("POLYGON") == std::string::npos)
    return;
  std::vector<std::string> Candidates;
  std::string Target;
  ReorderCandidates(aList.Top, Upper, Candidates, Target);
  // The first hit wins, so the order of the candidates matters. For a bottom track boss in a part
  // with BottomPads and TopPads but no TopTracks, the target becomes BottomPads.
  for (const auto& Candidate : Candidates)
    if (FeatureExists(aDoc, Candidate))
    {
      Target = Candidate;
      break;
    }
  const auto Extension = aDoc->Extension();
  if (Extension && Extension->ReorderFeature(Name, Target, swMoveLocationAfter))
    FStatusReportList->Add(" Moved " + Name + " in Feature Tree to " + Target);
}

void TToSw::AddOutlineToBoardPartMultiLayer(const std::shared_ptr<IModelDoc2>& aDoc,
                                            TBoardOutlineObjectList& aList)
{
  // Both branches below depend on the base feature's layer being in the part, so it is looked up
  // before the list is scaled or the model touched.
  const auto Base = FindExtrudeFeatureByParameterValue(FAttDef, aDoc, "SwMultiLayerFeatureName",
                                                       aList.MlBaseFeatureAttributeName);
  if (!Base)
  {
    FErrorReportList->Add("Failed to find MutilLayer base feature : " +
                          aList.MlBaseFeatureAttributeName);
    return;
  }
  // Scaled once ahead of the branch, since here the replaced sketch and the new features both take
  // the scaled list, unlike in the single layer method.
  aList.ApplyFactor(FSwFactor);
  if (const auto Boss =
          FindFeatureByTypeAndAttributeName(FAttDef, aDoc, "Boss", aList.ListName + "Attribute"))
  {
    ReplaceFeatureSketchGeometry(aDoc, Boss, aList);
    return;
  }
  TSwInterfaceList Made;
  CreateFeaturesInChunks(aList, aDoc, Made, Base, 0, false);
}

// The single text on the top layer names the board part and the feature; the tracks and arcs on
// the outline layer give the shape. Both end up in one list that AddOutlineListToBoardPart puts
// into the model.
void TToSw::AddOutlineFromCurrentPcbToAssembly()
{
  const TDateTime Start = Now();
  // Leaving here shows no reports, because the scope guard that shows them is set up only after
  // the settings and the board are there.
  if (!InitialiseSettings(true))
    return;
  const auto Board = GetCurrentPcbBoard();
  if (!Board)
    return;
  // The reports are shown however the request ends, the refusal of a PCB of another kind included.
  const TScopeExit Report([&] { CloseOutlineRequest(Start); });
  TInterfaceList Texts;
  // Exactly one text is accepted. With none or several the marker stays empty, fails the test for
  // "=" and the request is refused.
  GetBoardObjects(Board, Texts, TObjectSet{eTextObject}, TV6_LayerSet{eV6_TopLayer});
  std::string Marker;
  if (Texts.Count() == 1)
    if (const auto Text = std::dynamic_pointer_cast<IPCB_Text>(Texts.Items(0)))
      Marker = Text->GetState_Text();
  if (Marker.find('=') == std::string::npos)
  {
    FErrorReportList->Add("the Current PCB is not an Outline PCB");
    NotDone("the Current PCB is not an Outline PCB");
    return;
  }
  FBoardPartFileName = GetDataFromNameValueDelimitedString(Marker, "=", true);
  FLibPartExt = ExtractFileExt(FBoardPartFileName);
  FOutlinePartName = ExtractFileName(FBoardPartFileName);
  FOutlinePartPath = IncludeTrailingPathDelimiter(ExtractFilePath(FBoardPartFileName));
  FPcbAssemblyPath = FOutlinePartPath;

  bool Top = false, SilkScreen = false;
  std::string CoreName;
  // Only the multilayer reader fills CoreName. In single layer mode it stays empty and the base
  // attribute name built below is just "_Attribute", which AddOutlineToBoardPartSingleLayer does
  // not look up.
  const std::string FeatureName = FMultiLayerMode
                                      ? GetMlDataFromOutlineText(Marker, Top, SilkScreen, CoreName)
                                      : GetNormalDataFromOutlineText(Marker, Top, SilkScreen);
  const double Height = SilkScreen ? FSwFactor * 5000 + FCopperThickness : FCopperThickness;
  const TColor Colour = SilkScreen ? fOverlayColour : fCopperColour;
  if (FeatureName.empty())
    return;

  const auto Current = GetCurrentPcbBoard();
  // Zero means that no outline layer has been chosen. The fallback is stored in the member, so it
  // also holds for later requests on this object.
  if (FOutlineLayer == 0)
    FOutlineLayer = MechanicalLayerV7(1);
  TInterfaceList Lines;
  GetBoardObjects(Current, Lines, TObjectSet{eTrackObject, eArcObject},
                  TV6_LayerSet{V7LayerToV6Layer(FOutlineLayer)});
  if (Lines.Count() == 0)
  {
    FErrorReportList->Add("No Objects on Outline Layer : " +
                          GetLayerName(Current, V7LayerToV6Layer(FOutlineLayer)));
    return;
  }
  TBoardOutlineObjectList List;
  TracksAndArcsToOutlineList(Current, Lines, List);
  List.ListName = FeatureName;
  // Height is in model units, while the list is still in PCB units until the later scaling. For
  // silkscreen the division gives 5000 + FCopperThickness / FSwFactor.
  List.BodyHeight = Height / FSwFactor;
  List.Colour = Colour;
  List.MlBaseFeatureAttributeName = CoreName + "_Attribute";
  List.Top = Top;
  List.ExtrudeSingleDir = false;
  AddOutlineListToBoardPart(List);
}

// Expects an unscaled list and FBoardPartFileName already set. An empty list ends the call without
// a message.
void TToSw::AddOutlineListToBoardPart(TBoardOutlineObjectList& aList)
{
  if (aList.IsEmpty())
    return;
  if (!FileExists(FBoardPartFileName))
  {
    FErrorReportList->Add("Board part not found : " + FBoardPartFileName);
    return;
  }
  std::shared_ptr<IModelDoc2> Opened;
  // An already open document is looked for by its bare file name first; only if that gives nothing
  // is the file opened by its full path.
  ActivateSwDoc(ExtractFileName(FBoardPartFileName), Opened);
  if (!Opened)
  {
    StatusBar_SetText(1, "Opening");
    StatusBar_SetText(2, ExtractFileName(FBoardPartFileName));
    SwOpenExt(FBoardPartFileName, Opened);
  }
  // A marker naming a board assembly (as older outlining PCBs do) gives its primary sub-part.
  const auto Doc = BoardPartOfBoardDoc(Opened);
  if (!Doc)
  {
    if (Opened)
      FErrorReportList->Add("Board part not found : " + FBoardPartFileName);
    return;
  }
  if (!aList.Top)
  {
    // A bottom outline starts at the board's underside, as thick as the model's board.
    const auto Extrusion = GetBoardOutlineExtrusionDepth(Doc);
    // The depth comes in model units and is divided by FSwFactor to match the unscaled list: a
    // board 0.0016 deep gives 0.0016 / FSwFactor. Without a board extrusion the offset is 0.
    aList.offset = Extrusion ? GetExtrusionDepth(Extrusion) / FSwFactor : 0;
    aList.ReverseExtrudeDir = true;
  }
  if (FMultiLayerMode)
    AddOutlineToBoardPartMultiLayer(Doc, aList);
  else
    AddOutlineToBoardPartSingleLayer(Doc, aList);
}

// Runs from the callers' scope guards, so early returns pass through it too. The elapsed time is
// added before the reports are displayed and so appears among them.
void TToSw::CloseOutlineRequest(TDateTime aStart)
{
  fStartTime = aStart;
  fEndTime = Now();
  AddElapsedTimeToStatusReport("Time adding outline");
  DisplayReportsInMessagePanel(FProductName);
}

void TToSw::AddOutlineFromCurrentPcbToAssemblyExt()
{
  const TDateTime Start = Now();
  if (!InitialiseSettings(true))
    return;
  const TScopeExit Report([&] { CloseOutlineRequest(Start); });
  TBoardOutlineObjectList List;
  GetDataFromTempOutlinePcb(List);
  FLibPartExt = ExtractFileExt(FBoardPartFileName);
  AddOutlineListToBoardPart(List);
}

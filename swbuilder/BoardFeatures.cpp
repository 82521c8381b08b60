// Board features of one layer part: the record's outline extrusion, its copper, keep-outs, height
// rules, holes, blind and buried vias and cut-outs, named, tagged and filed into folders.
#include "board3d/MultiLayerObjectList.h"
#include "geometry/PackedShape.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/PadsAndVias.h"
#include "platform/host/PcbLayers.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwModelUtils.h"

#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace
{

// Builds the features of one stack record in a part document: outline extrusion first, then
// copper, overlays, height rules, keep-outs, holes and cut-outs. Most steps share a path: outline
// lists are gathered, scaled by FSwFactor, given a name and an attribute tag, then sketched and
// extruded or cut. The extrusion has to come first, because the copper and hole steps find it
// again through a parameter on its tag. Features made on the way are collected in lists held by
// the record and filed into folders at the end. The update methods find cuts by the same tags, so
// build and update must form them alike.
void AddToFeatureList(TFeatureHandleList& aList, const std::shared_ptr<ISwDispatch>& aFeature)
{
  // A step that made nothing hands over null. It is dropped here, so a list stays empty when
  // nothing was made and CreateLayerFeatureFolders then makes no folder for it.
  if (aFeature)
    aList.push_back(std::static_pointer_cast<void>(aFeature));
}

/// The handles of a record's feature list (stored as the dispatch interface).
TSwInterfaceList InterfacesOf(const TFeatureHandleList& aList)
{
  TSwInterfaceList Result;
  Result.reserve(aList.size());
  // The handles are void pointers taken from ISwDispatch pointers, so the static cast back is
  // valid for that same type alone; a handle stored from another interface would break here.
  for (const auto& Handle : aList)
    Result.push_back(std::static_pointer_cast<ISwDispatch>(Handle));
  return Result;
}

/// The suffix of a cut-out tag: the text after "CutOuts_", else after "CutOut_", else the whole
/// list name (the PCB names its cut-out regions "CutOut_" and a number).
std::string CutOutTagSuffix(const std::string& aListName)
{
  // The text is searched for anywhere in the name, not just at its start: "CutOuts_3" gives "3",
  // "CutOut_12" gives "12", and "Slot", which holds neither prefix, comes back whole.
  for (const std::string Prefix : {"CutOuts_", "CutOut_"})
    if (const auto At = aListName.find(Prefix); At != std::string::npos)
      return aListName.substr(At + Prefix.size());
  return aListName;
}

} // namespace

// Forms the tag by which a cut-out is recognised later: extrusion "Core1" and list "CutOut_12"
// give "Core1_SwCutOutFeatureAttribute_12". The build writes it and UpdateCutOutFeatures looks it
// up, so both must come here for it. GetCutOutFeatures relies on the text "CutOut" being in it.
std::string TToSw::CutOutTagOf(const std::string& aExtrusionName, const std::string& aListName)
{
  return aExtrusionName + "_" + "SwCutOutFeatureAttribute_" + CutOutTagSuffix(aListName);
}

// ---- the plane and height-rule outlines

bool TToSw::SplitPlaneOutlineLists(int aIndex, bool aUpper, TOutlineLists& aLists)
{
  // The model takes lists relative to the board origin; a build is never a verify run.
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  return GetSplitPlaneOutlineLists(aUpper ? Record->fUpperLayer : Record->fLowerLayer, aUpper, true,
                                   false, aIndex, aLists);
}

bool TToSw::HeightRuleOutlineLists(TOutlineLists& aLists)
{
  HeightRulesToObjectList(aLists);
  return !aLists.IsEmpty();
}

// ---- one record

std::shared_ptr<IFeature> TToSw::FindLayerRecordExtrusion(const std::shared_ptr<IModelDoc2>& aDoc,
                                                          int aIndex)
{
  // The search goes by the parameter value that CreateLayerOutlineExtrusion writes on the
  // feature's attribute, not by the feature's name. When nothing carries the value, the copper and
  // hole steps that call this return without making anything.
  return FindExtrudeFeatureByParameterValue(
      FAttDef, aDoc, "SwMultiLayerFeatureName",
      fMultiLayerObjectList->GetLayerRecord(aIndex)->fLayerObjectParamValue);
}

// Runs the steps for one record in the order the model needs. With aVerify no extrusion is made,
// copper and overlay outlines are gathered without building features from them, and the method
// returns before any cut. StopCheck is asked after each group of steps; a stop leaves what has
// been made so far in the part, without the record's folders, which come last.
void TToSw::CreateLayerPartFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                    bool aVerify, bool aBlindAndBuried)
{
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  const int Last = fMultiLayerObjectList->Count() - 1;
  std::shared_ptr<IFeature> Extrusion;
  if (!aVerify)
  {
    Extrusion = CreateLayerOutlineExtrusion(aIndex, aDoc);
    if (!Extrusion)
    {
      // The reason is kept under the record's index. TrackLayersTaken reads it later, so that a
      // layer whose tracks are missing can be reported with the cause instead of a guess from the
      // stack.
      fRecordsWithoutExtrusion[aIndex] =
          "the board extrusion " + Record->fLayerObjectFeatureName + " was not made";
      return;
    }
    FStatusReportList->Add("Creating PCB Features for : " + Record->fLayerObjectFeatureName);
    AddToFeatureList(*Record->fFolderFeatures, Extrusion);
  }
  // A record that passes this test is an internal prepreg and gets no pads, vias, tracks, polygons
  // or planes. TrackLayersTaken applies the same test to tell which layers get tracks, so the two
  // must change together.
  if (!Record->PrePregTest())
  {
    const std::pair<bool, TOutliningAction> Copper[] = {
        {FDoPads, olPADS}, {FDoVias, olVIAS}, {FDoTracks, olTRACKS}, {FDoPolygons, olPOLYGONS}};
    // Each switched-on action is asked for the upper and the lower side in turn;
    // GetLayerFeatureOutlines itself turns away a side the action does not apply to.
    for (const auto& [On, Action] : Copper)
    {
      if (!On)
        continue;
      GetLayerFeatureOutlines(aDoc, aIndex, aVerify, true, Action);
      GetLayerFeatureOutlines(aDoc, aIndex, aVerify, false, Action);
      if (StopCheck())
        return;
    }
    if (FDoPlanes)
    {
      if (Record->fUpperLayerIsInternalPlane)
        CreateLayerPlaneFeatures(aDoc, aIndex, aVerify, true);
      if (Record->fLowerLayerIsInternalPlane)
        CreateLayerPlaneFeatures(aDoc, aIndex, aVerify, false);
      if (StopCheck())
        return;
    }
  }
  // Overlays belong to the outer faces, so the top one goes with the first record and the bottom
  // one with the last. Of three records, 0 takes the top, 2 the bottom and 1 neither; a single
  // record is first and last at once and takes both. The prepreg test above does not apply here.
  for (const auto& [On, Action] :
       {std::pair{FDoOverlays, olOVERLAYS}, {FDoOverlayText, olOVERLAYTEXT}})
  {
    if (!On)
      continue;
    if (aIndex == 0)
      GetLayerFeatureOutlines(aDoc, aIndex, aVerify, true, Action);
    if (aIndex == Last)
      GetLayerFeatureOutlines(aDoc, aIndex, aVerify, false, Action);
    if (StopCheck())
      return;
  }
  if (FDoHeightRules)
  {
    CreateLayerHeightRuleFeatures(aDoc, aIndex, Extrusion);
    if (StopCheck())
      return;
  }
  if (FDoKeepouts)
  {
    CreateLayerKeepoutFeatures(aDoc, aIndex, Extrusion);
    if (StopCheck())
      return;
  }
  if (aVerify)
    return;
  // A cut acts on what stands before it in the feature tree, so the holes follow the copper. Moved
  // ahead of the copper steps, they would not pass through bosses made afterwards.
  CreateThroughHoleCuts(aDoc, aIndex, fMultiLayerObjectList->fThroughHoles);
  if (StopCheck())
    return;
  if (aBlindAndBuried && FDoAllViaHoles &&
      (Record->fLayerObjectType == ltCore || Record->fLayerObjectType == ltPrePreg))
  {
    // Blind and buried via cuts are filed with the record's own features, while the through holes
    // go into the part's "Holes" folder.
    TSwInterfaceList Cuts;
    CreateBlindAndBuriedViaCuts(aDoc, aIndex, Cuts);
    for (const auto& Cut : Cuts)
      AddToFeatureList(*Record->fFolderFeatures, Cut);
    if (StopCheck())
      return;
  }
  if (fDoCutOuts && !fIsRigidFlexPcb)
  {
    // Any record but the first marks its cut-outs as extensions, which gives them the parameter
    // value "SwCutOutExt" in place of "SwCutOut".
    CreateCutOutFeatures(aDoc, Extrusion, aIndex != 0, fMultiLayerObjectList->fPcbCutOuts);
    if (StopCheck())
      return;
  }
  // The folders are made from the lists the steps above have filled, so a step added after this
  // call would leave its features outside them.
  if (!fIsRigidFlexPcb)
    CreateLayerFeatureFolders(aDoc, aIndex);
}

void TToSw::ShapeBoardProfile()
{
  // Chaining may turn elements round and start the loop elsewhere: the update sketches the
  // profile chained as the build does, so that both write the same entities.
  if (!fMultiLayerObjectList->fPcbProfile->MakeShape(cShapeToleranceInMetres))
    FErrorReportList->Add("Failed to close board outline shape in Sw Units");
}

// Extrudes the board profile to the record's thickness at the record's depth and tags the result,
// so that later steps can find it. Returns null, with nothing tagged, when the extrusion could not
// be made.
std::shared_ptr<IFeature>
TToSw::CreateLayerOutlineExtrusion(int aIndex, const std::shared_ptr<IModelDoc2>& aDoc)
{
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  // This one profile object serves all records. Its name, height and colour are set afresh for
  // each extrusion, and between calls they hold the values of the record built last.
  auto& Profile = *fMultiLayerObjectList->fPcbProfile;
  ShapeBoardProfile();
  Profile.ReverseExtrudeDir = true;
  Profile.ListName = Record->fLayerObjectFeatureName;
  Profile.BodyHeight = Record->fLayerObjectThickness;
  // The later tests win: the prepreg colour counts in multi-layer mode only, and a flex board
  // overrides both. A prepreg record of a flex board therefore comes out in fFlexColour.
  TColor Colour = Record->fLayerObjectType == ltPrePreg ? fPrePregColour : fPcbColour;
  if (!FMultiLayerMode)
    Colour = fPcbColour;
  if (fMultiLayerObjectList->fIsFlex)
    Colour = fFlexColour;
  Profile.Colour = Colour;
  // The record's offset is passed with its sign turned, so an offset of 0.4 starts the extrusion
  // at -0.4. The two flags ask for no merging and for a solid rather than a bare sketch.
  const auto Extrusion =
      CreateBoardOutlineExtrusion(Profile, aDoc, -Record->fLayerObjectOffset, false, false);
  if (!Extrusion)
    return nullptr;
  // CreateBoardOutlineExtrusion treats a colour of 0 as not set and takes one from the registry
  // instead. Setting it again here lets the record's own colour stand, even when it is 0.
  SetFeatureColour(aDoc, Extrusion, 0, Colour);
  if (aIndex == 0)
  {
    TagBoardOutlineFeature(aDoc, Extrusion);
    // The name is set after the tagging, which is also given a name for the feature, so that the
    // feature ends up with the record's name.
    Extrusion->SetName(Record->fLayerObjectFeatureName);
  }
  else
  {
    Extrusion->SetName(Record->fLayerObjectFeatureName);
    std::string Message;
    if (!CreateElementAttribute(FAttDef, aDoc, Extrusion,
                                Record->fLayerObjectFeatureName + "LayerAttribute",
                                "PcbMultiLayerCoreOrPrepreg", Message))
      FErrorReportList->Add(Message);
  }
  if (const auto Attribute = FindEntityAttribute(FAttDef, Extrusion))
  {
    // This is the value FindLayerRecordExtrusion searches for, so it has to be written before any
    // copper or hole step of the record runs.
    SetAttributeParameterValue(Attribute, "SwMultiLayerFeatureName",
                               Record->fLayerObjectParamValue);
    if (Record->fLayerObjectType == ltPrePreg)
      SetAttributeParameterValue(Attribute, "SwMultiLayerFeatureType", "Prepreg");
    else
    {
      // Whatever is not ltPrePreg is recorded as a core, surface types included, and only this
      // branch stores the names of the copper layers on either side.
      SetAttributeParameterValue(Attribute, "SwMultiLayerFeatureType", "Core");
      SetAttributeParameterValue(Attribute, "UpperLayerName", Record->fUpperLayerName);
      SetAttributeParameterValue(Attribute, "LowerLayerName", Record->fLowerLayerName);
    }
  }
  // A part per layer holds its dielectric alone: the copper on either side is recorded, so that
  // a new PCB made from the model has the board's stack.
  if (FMultiLayerMode)
  {
    WriteNumberProperty(aDoc, cUpperCopperProperty, Record->fUpperLayerThickness);
    WriteNumberProperty(aDoc, cLowerCopperProperty, Record->fLowerLayerThickness);
  }
  return Extrusion;
}

// Sketches the outline on the base plane and, unless aSketchOnly is set, extrudes it. Null comes
// back when there is no document, base plane or sketch manager, when the sketch fails the check,
// or when the extrusion does. A failed rebuild or selection is reported but does not end the
// attempt.
std::shared_ptr<IFeature>
TToSw::CreateBoardOutlineExtrusion(TBoardOutlineObjectList& aList,
                                   const std::shared_ptr<IModelDoc2>& aDoc, double aStartOffset,
                                   bool aMerge, bool aSketchOnly)
{
  StatusBar_SetText(2, "Board Outline");
  if (!aDoc || !SelectBasePlane(aDoc))
    return nullptr;
  FStatusReportList->Add(std::string(" Using ") + (FOrientationIsFront ? "XY Plane" : "XZ Plane") +
                         " for Orientation");
  aDoc->ShowNamedView2(FOrientationIsFront ? "*Front" : "*Top", FOrientationIsFront ? 1 : 5);
  const auto Sketches = aDoc->SketchManager();
  std::shared_ptr<IFeature> Result;
  if (!Sketches)
    return nullptr;
  // InsertSketch works as a toggle: here it opens a sketch on the plane just selected, and the
  // same call further down closes the open one.
  Sketches->InsertSketch(true);
  const auto Sketch = Sketches->ActiveSketch();
  const auto SketchFeature = Sketch ? Sketch->GetFeature() : nullptr;
  NameSketchFeature(SketchFeature, aList.ListName);
  int xSign = 1, ySign = 1;
  GetSketchAxisSigns(Sketch, xSign, ySign);
  PlaceSketchElementsByKind(aDoc, aList, "Placing elements", xSign, ySign);
  const std::string SketchName = SketchFeature ? SketchFeature->Name() : aList.ListName + "Sketch";
  if (aSketchOnly)
  {
    Sketches->InsertSketch(true);
    Result = SketchFeature;
  }
  else
  {
    if (!aDoc->ForceRebuild3(false))
      FErrorReportList->Add("Force Rebuild failed for Board outline sketch : " + SketchName);
    if (!SketchFeature || !SketchFeature->Select2(false, 0))
      FErrorReportList->Add("Failed to select Board outline sketch " + SketchName);
    StatusBar_SetText(1, "Check Sketch for Feature : " + SketchName);
    std::string Reason;
    // The sketch is checked before it is extruded, so that an outline that cannot make a base
    // extrusion leaves a reason in the error list. The sketch is then closed and Result stays
    // null.
    if (CheckSketchForFeature(Sketch, swSketchCheckFeature_BASEEXTRUDE, Reason))
    {
      StatusBar_SetText(1, "Extruding : " + aList.ListName);
      Result = CreateExtrusion(aDoc, true, aList.BodyHeight, 0, aStartOffset,
                               aList.ReverseExtrudeDir, aMerge);
      if (Result)
      {
        // A colour of 0 means that the list carries none, and the "PcbColour" registry value is
        // used. True black can therefore not be asked for through the list.
        SetFeatureColour(aDoc, Result, 0,
                         aList.Colour != 0 ? aList.Colour : GetColourFromReg("PcbColour"));
        Result->SetName(aList.ListName);
      }
    }
    else
    {
      Sketches->InsertSketch(true);
      FErrorReportList->Add(std::string("Extrusion failed for ") + "PcbOutlineFeature" + " : " +
                            Reason);
    }
  }
  StatusBar_Clear();
  return Result;
}

void TToSw::TagBoardOutlineFeature(const std::shared_ptr<IModelDoc2>& aDoc,
                                   const std::shared_ptr<IFeature>& aFeature)
{
  NameAndTagFeature(aDoc, aFeature, "PcbOutlineFeature", "SwBoardOutlineExtrudeAttribute");
  const auto Attribute =
      FindEntityAttributeByName(FAttDef, aFeature, "SwBoardOutlineExtrudeAttribute");
  // Without a board the file name is empty, and the empty text is still written to the tag.
  const std::string PcbFile = FBoard ? FBoard->GetState_FileName() : std::string();
  if (Attribute && SetAttributeParameterValue(Attribute, "SwSourcePcbFilename", PcbFile))
    FStatusReportList->Add("Source PCB Parameter added");
}

// ---- copper

void TToSw::GetLayerFeatureOutlines(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                    bool aVerify, bool aTop, TOutliningAction aAction)
{
  // Callers ask for both sides without looking; a side that the action does not apply to ends
  // here.
  if (!InternalPlaneActionTest(aIndex, aAction, aTop))
    return;
  // The model takes lists relative to the board origin. The features below take the shapes one
  // at a time, so a layer's stroke texts may come packed.
  TOutlineLists Lists(true);
  fPackTextShapes = !aVerify;
  bool Found = false;
  {
    // The flag is a member that the gathering reads, so it must be cleared on every way out of the
    // block, exceptions included. Left set, it would let a later gathering hand out packed shapes
    // to code that expects plain ones.
    const TScopeExit Unset([&] { fPackTextShapes = false; });
    Found = GetOutlineListsFromVedidi(aIndex, aAction, aTop, aVerify, true, Lists);
  }
  if (Found && !aVerify)
    CreateLayerCopperFeatures(aDoc, aIndex, Lists);
}

void TToSw::CreateLayerCopperFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                      TOutlineLists& aLists)
{
  if (aLists.IsEmpty())
    return;
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  // PrepareCopperLists multiplies by FSwFactor, so the height is divided first and the two cancel:
  // with a factor of 0.001, a height of 0.035 becomes 35 here and 0.035 again there. The first
  // list alone is enough, since the template for the features takes its properties from it.
  aLists.First()->BodyHeight /= FSwFactor;
  const auto Extrusion = FindLayerRecordExtrusion(aDoc, aIndex);
  if (!Extrusion)
    return;
  TSwInterfaceList Made;
  CreateCopperFeatures(aLists, aDoc, Made, Extrusion, 0, 0, 0);
  for (const auto& Feature : Made)
    AddToFeatureList(*Record->fFolderFeatures, Feature);
}

// Takes one of three ways. Polygons get a boss per net in a folder of their own and are not added
// to aFeatureList; tracks of a large design are split into packs; anything else becomes a single
// boss. Open shapes go into a separate sketch whichever way was taken. The three trailing integers
// are not read.
void TToSw::CreateCopperFeatures(TOutlineLists& aLists, const std::shared_ptr<IModelDoc2>& aDoc,
                                 TSwInterfaceList& aFeatureList,
                                 const std::shared_ptr<IFeature>& aExtrusion, int, int, int)
{
  if (aLists.IsEmpty())
    return;
  TBoardOutlineObjectList Template, GapList;
  PrepareCopperLists(aLists, Template, GapList);
  const std::string TemplateName = Template.ListName;

  // Nets and packs regroup the elements of every shape at once: packed shapes are unpacked.
  if (!aLists.IsEmpty() && aLists.First()->IsVedidiPolygon)
  {
    UnpackShapes(aLists);
    CreateCopperFeaturesPerNet(aLists, aDoc, aExtrusion);
  }
  else if (!aLists.IsEmpty() && fLargeDesignMode &&
           TemplateName.find("Tracks") != std::string::npos)
  {
    UnpackShapes(aLists);
    CreateCopperFeaturesInPacks(aLists, Template, aDoc, aFeatureList, aExtrusion);
  }
  else if (!aLists.IsEmpty())
  {
    // The shapes are sketched as they stand, one boss of them all: each goes once in the sketch,
    // so that the layer's elements are not also gathered into one list beside them.
    TBoardOutlineObjectList Shapes;
    Shapes.AddListProperties(Template);
    Shapes.SketchRefIsPlane = false;
    if (auto Feature = CreateShapesFeature(Shapes, aLists, aDoc, aExtrusion, FSketchOnly))
      aFeatureList.push_back(Feature);
  }
  if (!GapList.IsEmpty())
  {
    GapList.ListName = GapSketchListName(TemplateName);
    if (auto Sketch = CopperShapeFeature(GapList, aDoc, aExtrusion, true))
      aFeatureList.push_back(Sketch);
  }
}

// Scales the shapes, copies the first one's properties into the template and moves the open shapes
// to aGapList. The lists must not be empty on entry, as the first and last are read without a
// test, but they may be empty on return. The template is filled after the scaling, so its height
// is already in model units.
void TToSw::PrepareCopperLists(TOutlineLists& aLists, TBoardOutlineObjectList& aTemplate,
                               TBoardOutlineObjectList& aGapList)
{
  // A packed shape is scaled when it is next unpacked, one at a time for the steps below
  // (geometry/PackedShape.h).
  for (const auto& List : aLists)
    ScaleShape(*List, FSwFactor);
  TShapePacker Packer;
  aTemplate.AddListProperties(*aLists.First());
  // Open shapes are set apart: reported, sketched on their own, never extruded.
  aGapList.AddListProperties(aTemplate);
  {
    // The inner block ends this hold on the last list before SetOpenCopperShapesApart, which puts
    // each list to work in turn, reaches the same one.
    const TShapeAtWork Work(*aLists.Last(), Packer);
    aGapList.GetGapElements(aLists);
  }
  SetOpenCopperShapesApart(aLists, aGapList, aTemplate.ListName);
}

std::string TToSw::GapSketchListName(const std::string& aBossName)
{
  // Boss "Top_Tracks" gives the sketch name "Top_Tracks_GapErrors", which keeps the sketch apart
  // from the boss it belongs to.
  return aBossName + "_GapErrors";
}

std::shared_ptr<IFeature> TToSw::CopperShapeFeature(TBoardOutlineObjectList& aList,
                                                    const std::shared_ptr<IModelDoc2>& aDoc,
                                                    const std::shared_ptr<IFeature>& aExtrusion,
                                                    bool aSketchOnly)
{
  aList.SketchRefIsPlane = false;
  // Copper is passed a transparency of 0, where the keep-outs and height rules pass
  // cRuleTransparencyRatio.
  return CreateShapeFeature(aList, aDoc, aExtrusion, 0, aSketchOnly, false, true);
}

void TToSw::SetOpenCopperShapesApart(TOutlineLists& aLists, TBoardOutlineObjectList& aGapList,
                                     const std::string& aTemplateName)
{
  // Holds the indices of the shapes to take out, in rising order. Besides open shapes it takes
  // closed ones without area; those are dropped outright, while open ones are first copied to
  // aGapList.
  std::vector<int> Open;
  TShapePacker Packer;
  for (int i = 0; i < aLists.Count(); ++i)
  {
    try
    {
      auto& List = *aLists[i];
      const TShapeAtWork Work(List, Packer);
      if (List.IsEmpty())
        continue;
      // Elements of no length are removed before the chaining, where they would stand between
      // neighbours. The count is kept, because a shape that lost elements has its gaps closed
      // further down.
      const int Deleted = List.DeleteZeroLengthLines(cCopperZeroLengthInMetres);
      if (Deleted > 0)
        FStatusReportList->Add("Deleted zero length elements for : " + List.ListName + " > " +
                               IntToStr(Deleted));
      if (!List.IsEmpty() && !List.MakeShape(cShapeToleranceInMetres))
      {
        FErrorReportList->Add("Gap Error : " + aTemplateName);
        aGapList.AddDataFromList(List);
        Open.push_back(i);
        continue;
      }
      // An element too short to keep leaves a gap: its neighbours are made to meet, so that the
      // sketch holds a closed contour, not one open by that element's length.
      if (Deleted > 0)
        TBoardOutlineObjectList::CloseGapsInSingleShapeList(List, cShapeToleranceInMetres);
      // A closed sliver (two edges over each other) would spoil the whole boss: it is left out.
      if (!List.IsEmpty() && ShapeWithoutArea(List, aTemplateName))
        Open.push_back(i);
    }
    catch (const std::exception& E)
    {
      // The walk ends at the shape that threw. Shapes noted before it are still taken out below;
      // those after it stay in the lists as they were.
      ShowMessage("Make Shape | " + IntToStr(i) + " " + E.what());
      break;
    }
  }
  // Deleting from the back keeps the remaining indices valid: with 2 and 5 noted, removing 2 first
  // would move shape 5 to place 4.
  for (auto It = Open.rbegin(); It != Open.rend(); ++It)
  {
    try
    {
      aLists.Delete(*It);
    }
    catch (const std::exception& E)
    {
      ShowMessage("Delete | " + IntToStr(*It) + " " + E.what());
      break;
    }
  }
  // Shapes that came in empty, or lost all their elements as zero-length ones, were not noted
  // above and are removed here, again from the back.
  for (int i = aLists.Count() - 1; i >= 0; --i)
    if (ElementCountOf(*aLists[i]) == 0)
      aLists.Delete(i);
}

void TToSw::ListsOfPolygonNets(TOutlineLists& aLists)
{
  if (aLists.IsEmpty())
    return;
  // The shared properties are read before the grouping by net replaces the lists, and are then put
  // on each net's list. Read afterwards, they would come from a regrouped list.
  const auto First = aLists.First();
  const std::string LayerName = First->LayerName;
  const std::string InstanceName = First->AttributeName;
  const auto Depth = First->BodyHeight;
  const auto Colour = First->Colour;
  const bool Top = First->Top;
  const std::string ElementName = First->ParameterValue;
  TBoardOutlineObjectList::GroupListsByNetNameForExtrusion(aLists);
  for (int i = 0; i < aLists.Count(); ++i)
  {
    auto& Net = *aLists[i];
    // The layer name goes in front of the net's own name, so that a net with polygons on both
    // sides of a part gets two different boss names: "GND" becomes "TopGND" and "BottomGND".
    Net.ListName = LayerName + Net.ListName;
    Net.BodyHeight = Depth;
    Net.Colour = Colour;
    Net.Top = Top;
    Net.ParameterValue = ElementName;
    // Tags are unique within a part: the first net keeps the layer's polygon tag, every further
    // net is tagged after its own boss.
    Net.AttributeName = i == 0 ? InstanceName : PolygonNetTag(Net.ListName);
  }
}

std::string TToSw::PolygonNetTag(const std::string& aBossName)
{
  // Since the boss name begins with the layer name, the tag differs between layers too: "TopGND"
  // gives "TopGND_Attribute".
  return aBossName + "_Attribute";
}

void TToSw::CreateCopperFeaturesPerNet(TOutlineLists& aLists,
                                       const std::shared_ptr<IModelDoc2>& aDoc,
                                       const std::shared_ptr<IFeature>& aExtrusion)
{
  // Taken before ListsOfPolygonNets, which regroups the lists and does not put the layer name back
  // on them; the folder name below depends on it.
  const std::string LayerName = aLists.First()->LayerName;
  ListsOfPolygonNets(aLists);
  TSwInterfaceList Nets;
  for (const auto& Net : aLists)
    if (auto Feature = CopperShapeFeature(*Net, aDoc, aExtrusion, FSketchOnly))
      Nets.push_back(Feature);
  std::shared_ptr<IFeature> Folder;
  CreateFeatureFolder(aDoc, LayerName + "_Polygons", Nets, Folder);
  FStatusReportList->Add("Polygon folder add : " + LayerName + "_Polygons");
}

void TToSw::CreateCopperFeaturesInPacks(TOutlineLists& aLists,
                                        const TBoardOutlineObjectList& aTemplate,
                                        const std::shared_ptr<IModelDoc2>& aDoc,
                                        TSwInterfaceList& aFeatureList,
                                        const std::shared_ptr<IFeature>& aExtrusion)
{
  TOutlineLists Packs(true);
  // The shapes are shared out by fShapesPerFeature, so that a design with very many tracks gets
  // several smaller bosses instead of one huge sketch.
  TBoardOutlineObjectList::ListsToMultipleLists(fShapesPerFeature, aLists, Packs);
  for (int k = 0; k < Packs.Count(); ++k)
  {
    auto& Pack = *Packs[k];
    NameCopperPack(Pack, aTemplate, k);
    if (auto Feature = CopperShapeFeature(Pack, aDoc, aExtrusion, FSketchOnly))
      aFeatureList.push_back(Feature);
  }
}

void TToSw::NameCopperPack(TBoardOutlineObjectList& aPack, const TBoardOutlineObjectList& aTemplate,
                           int aNumber)
{
  // The template's properties include its name, so they are copied first and the pack's own name
  // and tag set after. Template "Top_Tracks" and number 0 give "Top_Tracks_0" with the tag
  // "Top_Tracks_0_Attribute"; the number keeps both unique within the part.
  aPack.AddListProperties(aTemplate);
  aPack.ListName = aTemplate.ListName + "_" + IntToStr(aNumber);
  aPack.AttributeName = aPack.ListName + "_" + "Attribute";
}

void TToSw::CreateLayerPlaneFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                     bool aVerify, bool aUpper)
{
  TOutlineLists Lists(true);
  // The outlines are gathered in a verify run as well, but features are made from them only in a
  // build. They take the same path as other copper, so splitting by gaps and scaling happen there.
  if (GetLayerPlaneOutlines(aIndex, aUpper, Lists) && !aVerify)
    CreateLayerCopperFeatures(aDoc, aIndex, Lists);
}

bool TToSw::GetLayerPlaneOutlines(int aIndex, bool aUpper, TOutlineLists& aLists)
{
  if (!SplitPlaneOutlineLists(aIndex, aUpper, aLists) || aLists.IsEmpty())
    return false;
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  // The first list alone is dressed, because PrepareCopperLists copies the properties of the whole
  // feature from it. The thickness is given as the record holds it; CreateLayerCopperFeatures
  // divides it ahead of the scaling.
  auto& First = *aLists.First();
  First.Top = aUpper;
  First.ListName = Record->BuildBossName(aUpper, !FMultiLayerMode, "Plane");
  First.BodyHeight = aUpper ? Record->fUpperLayerThickness : Record->fLowerLayerThickness;
  First.AttributeName = "CopperColour";
  First.ExtrudeSingleDir = true;
  First.Colour = fCopperColour;
  First.offset = 0;
  return true;
}

// ---- keep-outs and height rules

bool TToSw::GetKeepoutLists(bool aTop, TBoardOutlineObjectList& aList)
{
  GetShapeDataFromPcb(aList, aTop ? TopLayerV7() : BottomLayerV7(), true, false);
  if (aList.IsEmpty())
    return false;
  aList.ListName = aTop ? "TopKeepouts" : "BottomKeepouts";
  aList.Top = aTop;
  // Depth and offset are already in metres while the shapes are still in board units. Dividing by
  // FSwFactor lets the ApplyFactor call below treat the whole list alike: at a factor of 0.001 a
  // thickness of 0.0016 becomes 1.6 and then 0.0016 again. ApplyFactor must therefore stay after
  // these lines.
  aList.BodyHeight = cKeepoutDepthInMetres / FSwFactor;
  aList.offset = aTop ? 0 : FBoardThickness / FSwFactor;
  aList.AttributeName = aTop ? "SwTopKeepout" : "SwBottomKeepout";
  aList.Colour = fKeepoutColour;
  aList.ParameterValue = "Keepout";
  aList.ExtrudeSingleDir = true;
  aList.ReverseExtrudeDir = false;
  aList.ApplyFactor(FSwFactor);
  // An open keep-out track or a shape of no area would spoil the whole side's boss: each is left
  // out with a row, the closed shapes built.
  KeepShapesWithArea(aList, aList.ListName);
  // Asked a second time, since leaving out open shapes and shapes without area may have emptied
  // the list.
  return !aList.IsEmpty();
}

void TToSw::CreateKeepoutFeature(const std::shared_ptr<IModelDoc2>& aDoc, bool aTop,
                                 const std::shared_ptr<IFeature>& aExtrusion, int aIndex)
{
  StatusBar_SetText(2, "Keepouts");
  TBoardOutlineObjectList List;
  if (!GetKeepoutLists(aTop, List))
    return;
  List.SketchRefIsPlane = false;
  // One feature holds all keep-outs of the side. It goes into the record's separate keep-out list,
  // which later becomes the "Keepouts" folder.
  if (auto Feature =
          CreateShapeFeature(List, aDoc, aExtrusion, cRuleTransparencyRatio, FSketchOnly, false))
    AddToFeatureList(*fMultiLayerObjectList->GetLayerRecord(aIndex)->fKeepOutsFolderFeatures,
                     Feature);
}

void TToSw::SidesOfRecord(int aIndex, bool& aTop, bool& aBottom) const
{
  const int Last = fMultiLayerObjectList->Count() - 1;
  // Outside multi-layer mode one part stands for the whole board, so it takes both sides whatever
  // its index. Otherwise the index decides: of three records, 0 has the top, 2 the bottom and 1
  // neither.
  if (!FMultiLayerMode)
  {
    aTop = aBottom = true;
    return;
  }
  // A one-record stack (a two-layer board) holds both sides in its one part.
  aTop = aIndex == 0;
  aBottom = aIndex == Last;
}

void TToSw::CreateLayerKeepoutFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                       const std::shared_ptr<IFeature>& aExtrusion)
{
  bool Top = false, Bottom = false;
  SidesOfRecord(aIndex, Top, Bottom);
  if (Top)
    CreateKeepoutFeature(aDoc, true, aExtrusion, aIndex);
  if (Bottom)
    CreateKeepoutFeature(aDoc, false, aExtrusion, aIndex);
}

void TToSw::CreateHeightRuleFeatures(const std::shared_ptr<IModelDoc2>& aDoc, bool aTop,
                                     const std::shared_ptr<IFeature>& aExtrusion, int aIndex)
{
  StatusBar_SetText(2, "Height Rules");
  TOutlineLists Rules(true);
  if (!HeightRuleOutlineLists(Rules))
    return;
  for (const auto& Rule : Rules)
  {
    // The lists cover both sides of the board, so the rules of the other side are passed over here
    // and picked up by the call made for that side.
    if (Rule->Top != aTop || Rule->IsEmpty())
      continue;
    PrepareHeightRuleList(*Rule);
    CreateHeightRuleFeature(aDoc, *Rule, aExtrusion, aIndex);
  }
}

// To be called once per list: ApplyFactor scales it in place, and a second call would scale it
// again. The tag is built from the rule's own name, as each rule becomes a feature by itself and
// tags must differ within a part.
void TToSw::PrepareHeightRuleList(TBoardOutlineObjectList& aRule)
{
  aRule.AttributeName = aRule.ListName + "_" + "SwHeightRule";
  aRule.ParameterValue = "HeightRule";
  aRule.ApplyFactor(FSwFactor);
}

void TToSw::CreateHeightRuleFeature(const std::shared_ptr<IModelDoc2>& aDoc,
                                    TBoardOutlineObjectList& aRule,
                                    const std::shared_ptr<IFeature>& aExtrusion, int aIndex)
{
  aRule.SketchRefIsPlane = false;
  if (auto Feature =
          CreateShapeFeature(aRule, aDoc, aExtrusion, cRuleTransparencyRatio, FSketchOnly, false))
  {
    FStatusReportList->Add("Height Rule feature added : " + Feature->Name());
    AddToFeatureList(*fMultiLayerObjectList->GetLayerRecord(aIndex)->fHeightRuleFolderFeatures,
                     Feature);
  }
}

void TToSw::CreateLayerHeightRuleFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                          const std::shared_ptr<IFeature>& aExtrusion)
{
  bool Top = false, Bottom = false;
  SidesOfRecord(aIndex, Top, Bottom);
  if (Top)
    CreateHeightRuleFeatures(aDoc, true, aExtrusion, aIndex);
  if (Bottom)
    CreateHeightRuleFeatures(aDoc, false, aExtrusion, aIndex);
}

// ---- holes and cut-outs

namespace
{

// Tag is the text put in the cut's attribute name and Element the start of its parameter value.
// The table is read by position, and the cut methods use bare indices such as 2 and 3 for mounting
// holes, so its order must match the hole set's. No tag text is contained in another, which lets a
// search by part of the name tell the kinds apart.
struct THoleKind
{
  const char* Tag;
  const char* Element;
};
// In the order of the hole set: plated pins, non-plated pins, plated and non-plated mounting
// holes, vias.
constexpr THoleKind cHoleKinds[5] = {{"SwPthPinHoleCutAttribute", "PlatedHoles"},
                                     {"SwNpthPinHoleCutAttribute", "NonPlatedHoles"},
                                     {"SwPthMhCutAttribute", "PlatedMountingHoles"},
                                     {"SwNpthMhCutAttribute", "NonPlatedMountingHoles"},
                                     {"SwPthViaHoleCutAttribute", "ViaHoles"}};
/// The kinds in the order a build cuts them: the mounting holes first.
constexpr int cHoleCutOrder[5] = {2, 3, 0, 1, 4};

} // namespace

void TToSw::NameBlindViaList(TBoardOutlineObjectList& aList, const std::string& aExtrusion,
                             int aIndex)
{
  // Named after the extrusion alone the cut would take a name already taken, and keep the
  // kernel's own; its tag must not hold the through-via cut's text, which the update looks for.
  aList.ListName = aExtrusion + "_" + aList.ListName;
  aList.AttributeName = aExtrusion + "_" + cBlindViaHoleCutTag;
  // The first record's holes keep the plain word; further records get "BlindViaHolesExt", marking
  // the same holes continued in another part.
  aList.ParameterValue = std::string("BlindViaHoles") + (aIndex == 0 ? "" : "Ext");
}

// Extrusion "Core2", index 1 and kind 0 give the tag "Core2_SwPthPinHoleCutAttribute" and the
// value "PlatedHolesExt". The kind's text must stay whole inside the tag, because
// DropEmptyHoleFolder and RefileHoleCuts find the cuts by it.
void TToSw::NameThroughHoleList(TBoardOutlineObjectList& aList, const std::string& aExtrusion,
                                int aIndex, int aKind)
{
  aList.ListName = aExtrusion + "_" + aList.ListName;
  aList.AttributeName = aExtrusion + "_" + cHoleKinds[aKind].Tag;
  aList.ParameterValue = std::string(cHoleKinds[aKind].Element) + (aIndex == 0 ? "" : "Ext");
}

void TToSw::CreateThroughHoleCuts(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                  const TOutlineLists& aHoles)
{
  // The hole set is read by fixed position from here on, so a set that does not hold exactly the
  // five kinds is reported and nothing is cut.
  if (aHoles.Count() != 5)
  {
    FErrorReportList->Add("Failed to get Through Hole data");
    return;
  }
  const auto Extrusion = FindLayerRecordExtrusion(aDoc, aIndex);
  if (!Extrusion)
    return;
  TBoardOutlineObjectList Lists[5];
  for (int k = 0; k < 5; ++k)
  {
    // The hole set is shared by all records, and naming puts the extrusion's name in front.
    // Working on copies keeps the shared names plain; otherwise a second record would get
    // "Core2_Core1_" before the list name.
    Lists[k].AddListProperties(*aHoles[k]);
    Lists[k].AddFromList(*aHoles[k]);
    NameThroughHoleList(Lists[k], Extrusion->Name(), aIndex, k);
  }
  TSwInterfaceList Made;
  // Mounting holes are cut whatever the pad and via switches say. The sequence of cuts in this
  // method is the one held in cHoleCutOrder, and the two must agree for RefileHoleCuts to restore
  // the same order.
  for (const int k : {2, 3})
  {
    // CreateHoleCut adds to Made only when it produced a cut, so a grown size is the sign that the
    // last entry is this kind's cut and can carry its record.
    const size_t Before = Made.size();
    CreateHoleCut(aDoc, Extrusion, Lists[k], k == 2, Made);
    if (Made.size() > Before)
      RecordMountingHoles(std::dynamic_pointer_cast<IFeature>(Made.back()), cHoleKinds[k].Tag,
                          k == 2);
  }
  if (FDoAllPadHoles)
  {
    CreateHoleCut(aDoc, Extrusion, Lists[0], true, Made);
    CreateHoleCut(aDoc, Extrusion, Lists[1], false, Made);
  }
  if (FDoAllViaHoles && !Lists[4].IsEmpty())
    CreateHoleCut(aDoc, Extrusion, Lists[4], true, Made);
  FileHoleCuts(aDoc, Made);
}

void TToSw::FileHoleCuts(const std::shared_ptr<IModelDoc2>& aDoc, const TSwInterfaceList& aCuts)
{
  if (aCuts.empty())
    return;
  std::shared_ptr<IFeature> Folder;
  CreateFeatureFolder(aDoc, "Holes", aCuts, Folder);
  if (Folder)
    Folder->SetDescription("Folder for Hole features");
}

void TToSw::DropEmptyHoleFolder(const std::shared_ptr<IModelDoc2>& aDoc)
{
  // A build makes the folder only for cuts it holds.
  for (const THoleKind& Kind : cHoleKinds)
    if (FindFeatureByTypeAndAttributeNamePart(FAttDef, aDoc, "Cut", Kind.Tag))
      return;
  std::shared_ptr<IFeature> Folder;
  FindNamedFeature(aDoc, "Holes", Folder);
  // The type is tested as well as the name, so that some other feature called "Holes" is not
  // deleted.
  if (Folder && Folder->GetTypeName() == "FtrFolder")
    DeleteFeaturesAndSketches(aDoc, TSwInterfaceList{Folder}, TSwInterfaceList{});
}

void TToSw::RefileHoleCuts(const std::shared_ptr<IModelDoc2>& aDoc)
{
  // Each kind's cut filed again in the order a build files them, so that a cut added later
  // stands in the folder where a fresh build puts it.
  TSwInterfaceList Cuts;
  for (const int k : cHoleCutOrder)
    if (auto Cut = FindFeatureByTypeAndAttributeNamePart(FAttDef, aDoc, "Cut", cHoleKinds[k].Tag))
      Cuts.push_back(Cut);
  FileHoleCuts(aDoc, Cuts);
}

// Writes the board's mounting-hole pads, with the board origin taken into account, as text on the
// cut's tag. True means that the text was changed; an equal text, a cut without the tag or a
// missing board gives false, so a caller can tell whether the part was touched.
bool TToSw::RecordMountingHoles(const std::shared_ptr<IFeature>& aCut, const char* aTag,
                                bool aPlated)
{
  const auto Tag = aCut && FBoard ? FindEntityAttributeByNamePart(FAttDef, aCut, aTag) : nullptr;
  if (!Tag)
    return false;
  TInterfaceList Pads;
  GetMountingHolePads(FBoard, Pads, MountingHolePrefix(), aPlated);
  const std::string Text =
      TRecordedHoles::TextOf(Pads, FBoard->GetState_XOrigin(), FBoard->GetState_YOrigin());
  if (GetAttributeParameterValue(Tag, cRecordedHolesParameter) == Text)
    return false;
  SetAttributeParameterValue(Tag, cRecordedHolesParameter, Text);
  return true;
}

void TToSw::CreateBlindAndBuriedViaCuts(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                        TSwInterfaceList& aFeatureList)
{
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  const auto Extrusion = FindLayerRecordExtrusion(aDoc, aIndex);
  if (!Extrusion || Record->fBlindOrBuriedVias->IsEmpty())
    return;
  // Named on a copy, so that the record's own list keeps its plain name and a repeated run does
  // not add the extrusion's name twice.
  TBoardOutlineObjectList Holes;
  Holes.AddListProperties(*Record->fBlindOrBuriedVias);
  Holes.AddFromList(*Record->fBlindOrBuriedVias);
  NameBlindViaList(Holes, Extrusion->Name(), aIndex);
  CreateHoleCut(aDoc, Extrusion, Holes, true, aFeatureList);
}

// Notes that a record should carry the tracks of aLayer; aMissed is empty if its part was made,
// else the reason it was not. One successful record is enough: it clears a reason stored earlier,
// while a later failure does not replace an entry already there. A non-empty text thus means that
// each record meant to take the layer failed, and gives the first reason.
void TToSw::TakeTrackLayer(std::map<TV6_Layer, std::string>& aTaken, TV6_Layer aLayer,
                           const std::string& aMissed)
{
  if (const auto [At, New] = aTaken.emplace(aLayer, aMissed); !New && aMissed.empty())
    At->second.clear();
}

std::map<TV6_Layer, std::string> TToSw::TrackLayersTaken()
{
  // A record that is no internal prepreg builds the tracks of each side it has copper on, unless
  // that side is an internal plane.
  std::map<TV6_Layer, std::string> Taken;
  for (int i = 0; i < fMultiLayerObjectList->Count(); ++i)
  {
    const auto& Record = fMultiLayerObjectList->GetLayerRecord(i);
    if (Record->PrePregTest())
      continue;
    // CreateLayerPartFeatures fills this map while building, so the result is complete only once
    // the records have been built.
    const auto Missed = fRecordsWithoutExtrusion.find(i);
    const std::string Why = Missed == fRecordsWithoutExtrusion.end() ? "" : Missed->second;
    if (Record->fUpperLayerHasConductor && !Record->fUpperLayerIsInternalPlane)
      TakeTrackLayer(Taken, V7LayerToV6Layer(Record->fUpperLayer), Why);
    if (Record->fLowerLayerHasConductor && !Record->fLowerLayerIsInternalPlane)
      TakeTrackLayer(Taken, V7LayerToV6Layer(Record->fLowerLayer), Why);
  }
  return Taken;
}

namespace
{

/// Why no layer part takes the copper of aLayer, a layer that holds tracks: what the board's stack
/// has beside it. Only cores take both their faces; a prepreg takes the top layer above it or the
/// bottom layer below it, a surface material none. A rigid-flex board's regions have stacks of
/// their own, so there the board's stack tells no more than that no region takes the layer.
std::string WhyNoPartTakes(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer,
                           bool aRigidFlex)
{
  const std::string NotInStack = "the layer is in no layer part of the stack-up";
  const auto Stack = aBoard->GetLayerStackV7();
  if (!Stack)
    return NotInStack;
  const auto Layers = TMultiLayerObjectList::WalkCopperLayers_V7(Stack);
  size_t At = 0;
  while (At < Layers.size() && Layers[At]->V6_LayerID() != aLayer)
    ++At;
  if (At == Layers.size())
    return NotInStack;
  if (aRigidFlex)
    return "the layer is in no layer part of the board's regions";
  // The bottom layer's dielectric, if any, is below the board.
  const auto Above = At > 0 ? Layers[At - 1]->Dielectric() : nullptr;
  // A copper layer carries the dielectric beneath it. For the second of four layers, what lies
  // above comes from layer 0 and what lies below from its own entry.
  const auto Below = At + 1 < Layers.size() ? Layers[At]->Dielectric() : nullptr;
  const auto Kind = [](const std::shared_ptr<IPCB_DielectricObject>& aDielectric)
  { return aDielectric ? aDielectric->GetState_DielectricType() : eNoDielectric; };
  // A core beside the layer ought to have taken its copper, so the dielectrics explain nothing and
  // the general answer is given.
  if (Kind(Above) == eCore || Kind(Below) == eCore)
    return NotInStack;
  // An outer layer has nothing on one side and cannot match here; this is the case of an inner
  // layer between two prepregs.
  if (Kind(Above) == ePrePreg && Kind(Below) == ePrePreg)
    return "the layer lies between prepreg layers only";
  const auto Word = [&](const std::shared_ptr<IPCB_DielectricObject>& aDielectric)
  {
    switch (Kind(aDielectric))
    {
    case ePrePreg:
      return "prepreg";
    case eSurfaceMaterial:
      return "surface material";
    // A core does not get this far, since the test above returns when either side is one.
    default:
      return "none";
    }
  };
  return std::string("the dielectrics beside the layer take no copper (above it: ") + Word(Above) +
         ", below it: " + Word(Below) + ")";
}

} // namespace

void TToSw::ReportTrackLayersWithoutPart(const std::map<TV6_Layer, std::string>& aTaken)
{
  if (!FDoTracks || !FMultiLayerMode || !FBoard)
    return;
  TInterfaceList Tracks;
  GetBoardObjects(FBoard, Tracks, TObjectSet{eTrackObject},
                  TV6_LayerSet::Range(eV6_TopLayer, eV6_BottomLayer));
  // A set, so that a layer with thousands of tracks yields one row, and the rows come in layer
  // order.
  std::set<TV6_Layer> Missed;
  // Keep-out tracks are not copper and do not count. A layer is missed when no record was meant to
  // take it, or when the entry in aTaken still holds a reason.
  for (const auto& Item : Tracks)
    if (const auto Track = std::dynamic_pointer_cast<IPCB_Track>(Item);
        Track && !Track->GetState_IsKeepout())
      if (const auto At = aTaken.find(Track->GetState_Layer());
          At == aTaken.end() || !At->second.empty())
        Missed.insert(Track->GetState_Layer());
  for (const TV6_Layer Layer : Missed)
  {
    std::string Name = GetLayerName(FBoard, Layer);
    if (Name.empty())
      Name = "Layer " + IntToStr(Layer);
    const auto At = aTaken.find(Layer);
    // A reason recorded during the build comes first; the stack is consulted only for layers that
    // no record was meant to take.
    FErrorReportList->Add(
        Name + " : no Tracks feature made, " +
        (At != aTaken.end() ? At->second : WhyNoPartTakes(FBoard, Layer, fIsRigidFlexPcb)));
  }
}

void TToSw::CreateCutOutFeatures(const std::shared_ptr<IModelDoc2>& aDoc,
                                 const std::shared_ptr<IFeature>& aExtrusion, bool aExtension,
                                 TOutlineLists& aCutOuts)
{
  if (!aExtrusion)
    return;
  const std::string ExtrusionName = aExtrusion->Name();
  TSwInterfaceList Made;
  // Cut-outs add no boss, so whether one stands on the extrusion is asked once, at the first cut.
  std::optional<bool> Stacked;
  for (int n = 0; n < aCutOuts.Count(); ++n)
  {
    auto& List = *aCutOuts[n];
    if (List.IsEmpty())
      continue;
    if (List.ListName.empty())
      List.ListName = "CutOuts_" + IntToStr(n);
    // The plain name is kept and put back at the end of the pass, because the same lists are cut
    // into the parts of further records. Without that, "Core1_CutOut_2" would turn into
    // "Core2_Core1_CutOut_2" in the next part, and the tag is made from the plain name too.
    const std::string Name = List.ListName;
    List.ListName = ExtrusionName + "_" + Name;
    // An outline that does not close is reported, and the cut is still attempted with it.
    if (!List.MakeShape(cShapeToleranceInMetres))
      FErrorReportList->Add(List.ListName + " is not a closed shape");
    List.AttributeName = CutOutTagOf(ExtrusionName, Name);
    List.ParameterValue = aExtension ? "SwCutOutExt" : "SwCutOut";
    if (List.Count() > 0)
    {
      if (!Stacked)
        Stacked = HasBossStackedOnFeature(aDoc, aExtrusion, FOrientationIsFront);
      if (auto Cut = CreateCutFromOutlines(aDoc, aExtrusion, !*Stacked, false, List))
        Made.push_back(Cut);
    }
    List.ListName = Name;
  }
  if (Made.empty())
    return;
  std::shared_ptr<IFeature> Folder;
  CreateFeatureFolder(aDoc, "CutOuts", Made, Folder);
  if (Folder)
    Folder->SetDescription("Folder for CutOuts features");
}

// Collects the part's cut-outs by the text "CUTOUT" in their upper-cased attribute name, together
// with their profile sketches. A feature without a profile sketch adds none, so the two lists need
// not be equally long and must not be paired by index.
bool TToSw::GetCutOutFeatures(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aFeatures,
                              TSwInterfaceList& aSketches)
{
  TSwInterfaceList Tagged;
  GetFeaturesWithAttribute(FAttDef, aDoc, Tagged);
  for (const auto& Entry : Tagged)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    if (!Feature)
      continue;
    const auto Attribute = FindEntityAttribute(FAttDef, Feature);
    if (!Attribute || UpperCase(Attribute->GetName()).find("CUTOUT") == std::string::npos)
      continue;
    aFeatures.push_back(Feature);
    if (auto Sketch = GetProfileSketchFeature(Feature))
      aSketches.push_back(Sketch);
  }
  return !aFeatures.empty();
}

// Deletes the features first and then their sketches, since a sketch still in use by a feature is
// not free to go. If the features cannot be deleted, the sketches are left alone. Nothing to
// delete counts as success; a document without an extension object counts as failure.
bool TToSw::DeleteFeaturesAndSketches(const std::shared_ptr<IModelDoc2>& aDoc,
                                      const TSwInterfaceList& aFeatures,
                                      const TSwInterfaceList& aSketches)
{
  if (aFeatures.empty() && aSketches.empty())
    return true;
  const auto Extension = aDoc ? aDoc->Extension() : nullptr;
  if (!Extension)
    return false;
  auto DeleteAll = [&](const TSwInterfaceList& aList)
  {
    // The features are added to the selection one by one and the whole selection is deleted, so
    // anything selected beforehand must be cleared or it would be deleted with them.
    aDoc->ClearSelection2(true);
    for (auto It = aList.rbegin(); It != aList.rend(); ++It)
      if (const auto Feature = std::dynamic_pointer_cast<IFeature>(*It))
        Feature->Select2(true, 0);
    // The option 0 asks for neither absorbed nor dependent features to go along, which is why the
    // sketches need a pass of their own.
    return Extension->DeleteSelection2(0);
  };
  bool Result = aFeatures.empty() || DeleteAll(aFeatures);
  if (Result && !aSketches.empty())
    Result = DeleteAll(aSketches);
  return Result;
}

bool TToSw::DeleteCutOutFeatures(const std::shared_ptr<IModelDoc2>& aDoc)
{
  TSwInterfaceList Features, Sketches;
  // A part without cut-outs needs no deletion, and that counts as success.
  if (!GetCutOutFeatures(aDoc, Features, Sketches))
    return true;
  return DeleteFeaturesAndSketches(aDoc, Features, Sketches);
}

void TToSw::UpdateCutOutFeatures(const std::shared_ptr<IModelDoc2>& aDoc, bool aExtension)
{
  if (!aDoc)
    return;
  std::shared_ptr<IModelDoc2> Active;
  ActivateSwDoc(aDoc->GetTitle(), Active);
  // The cut-outs are read afresh: lists an earlier update of this link read are not cut again.
  auto& Stack = *fMultiLayerObjectList;
  Stack.fPcbCutOuts.Clear();
  GetCutOutsAndScale(FSwFactor);
  const auto Extrusion = GetBoardOutlineFeatureUsingPregpregOrCoreParam(aDoc);
  // Without the board extrusion there is nothing to cut, and the part is closed as unchanged.
  if (!Extrusion)
  {
    SaveAndCloseUpdatedBoardPart(aDoc, false);
    return;
  }
  const std::string ExtrusionName = Extrusion->Name();
  // The part's cut-outs by their tag, upper-cased.
  TSwInterfaceList Features, Sketches;
  GetCutOutFeatures(aDoc, Features, Sketches);
  std::unordered_map<std::string, std::shared_ptr<IFeature>> ByTag;
  for (const auto& Entry : Features)
    if (const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry))
      if (const auto Tag = FindEntityAttribute(FAttDef, Feature))
        ByTag.try_emplace(UpperCase(Tag->GetName()), Feature);
  bool Changed = false;
  TOutlineLists New(false);
  for (int n = 0; n < Stack.fPcbCutOuts.Count(); ++n)
  {
    const auto& Item = Stack.fPcbCutOuts[n];
    auto& List = *Item;
    if (List.IsEmpty())
      continue;
    // The name must be fixed here, while n is the place in the full set. A nameless list moved to
    // New would be numbered by its place there, so cut-out 4 could be named "CutOuts_0" and miss
    // its tag at the next update.
    if (List.ListName.empty())
      List.ListName = "CutOuts_" + IntToStr(n);
    // Sorts the cut-outs into three groups. If the part has 1, 2 and 3 and the PCB now has 1, 3
    // and 4, then 1 and 3 get new sketch geometry, 4 goes to New, and 2 stays behind in ByTag.
    const auto Found = ByTag.find(UpperCase(CutOutTagOf(ExtrusionName, List.ListName)));
    if (Found == ByTag.end())
    {
      New.Add(Item);
      continue;
    }
    // The replacement fits its list to the sketch: it works on a copy.
    TBoardOutlineObjectList Copy;
    Copy.AddListProperties(List);
    Copy.AddFromList(List);
    bool SketchChanged = false;
    ReplaceFeatureSketchGeometry(aDoc, Found->second, Copy, &SketchChanged, TSketchWriting::Cut);
    Changed = Changed || SketchChanged;
    // Matched entries are taken out, so what is left after the loop is exactly what has to be
    // deleted.
    ByTag.erase(Found);
  }
  // Cut-outs the PCB no longer has go, with their sketches.
  std::unordered_set<const IFeature*> Left;
  for (const auto& [Tag, Feature] : ByTag)
    Left.insert(Feature.get());
  TSwInterfaceList Gone, GoneSketches;
  // The features are walked again in their original order, which the hash map does not keep;
  // DeleteFeaturesAndSketches then selects them from the last to the first.
  for (const auto& Entry : Features)
    if (const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry); Left.count(Feature.get()))
    {
      Gone.push_back(Feature);
      if (auto Sketch = GetProfileSketchFeature(Feature))
        GoneSketches.push_back(Sketch);
    }
  if (!Gone.empty())
  {
    if (!DeleteFeaturesAndSketches(aDoc, Gone, GoneSketches))
      FErrorReportList->Add("Failed to delete the cut-outs the PCB no longer has in " +
                            ExtractFileName(aDoc->GetPathName()));
    // A folder left empty goes too: a build makes none for a board without cut-outs.
    const auto Folder = FindFeatureByName(aDoc, "CutOuts");
    if (Folder && Folder->GetTypeName() == "FtrFolder" && Folder->GetFolderFeatures().empty())
      DeleteFeaturesAndSketches(aDoc, TSwInterfaceList{Folder}, TSwInterfaceList{});
    Changed = true;
  }
  if (New.Count() > 0)
  {
    // New cut-outs go through the build's own method, so their names, tags and folder come out as
    // in a fresh part. This follows the deletion, which may just have removed an empty "CutOuts"
    // folder.
    CreateCutOutFeatures(aDoc, Extrusion, aExtension, New);
    Changed = true;
  }
  SaveAndCloseUpdatedBoardPart(aDoc, Changed);
}

std::string TToSw::LayerFolderDescription(int aIndex, const std::string& aKind) const
{
  const std::string Name = fMultiLayerObjectList->GetLayerRecord(aIndex)->fLayerObjectFeatureName;
  // For a record named "Core1" the kind "Keepout" gives "Folder for Core1 Keepout features", and
  // an empty kind gives "Folder for Core1 features" without a double space.
  return "Folder for " + Name + (aKind.empty() ? "" : " " + aKind) + " features";
}

void TToSw::CreateLayerFeatureFolders(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex)
{
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  // The table refers to the record's lists instead of copying them, and pairs each with its folder
  // name and description.
  const std::pair<const TFeatureHandleList&, std::pair<std::string, std::string>> Folders[] = {
      {*Record->fFolderFeatures,
       {Record->fLayerObjectFolderName, LayerFolderDescription(aIndex, "")}},
      {*Record->fKeepOutsFolderFeatures, {"Keepouts", LayerFolderDescription(aIndex, "Keepout")}},
      {*Record->fHeightRuleFolderFeatures,
       {"HeightRules", LayerFolderDescription(aIndex, "HeightRule")}}};
  for (const auto& [List, Names] : Folders)
  {
    if (List.empty())
      continue;
    std::shared_ptr<IFeature> Folder;
    CreateFeatureFolder(aDoc, Names.first, InterfacesOf(List), Folder);
    if (Folder)
      Folder->SetDescription(Names.second);
  }
}

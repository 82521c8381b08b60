// Updating an existing board model from the PCB: the geometry of a tagged feature's sketch replaced
// in place, the board part's outline, cut-outs and holes, the keep-outs, height rules, copper and
// silkscreen of its layer documents, the outlines of an outlining PCB added to it, and the rounding
// of a sketch's coordinates by rewriting it.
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

using namespace FeatureUpdate;

namespace
{

/// The name of a sketch's feature; empty without one.
std::string SketchNameOf(const std::shared_ptr<ISketch>& aSketch)
{
  const auto Feature = aSketch ? aSketch->GetFeature() : nullptr;
  return Feature ? Feature->Name() : std::string();
}

/// The geometry of a sketch as its records give it: lines, arcs, then texts. Two equal results
/// are the same sketch entity for entity.
struct TSketchGeometry
{
  TSwDoubles Lines, Arcs;
  std::vector<std::string> Texts;
  bool operator==(const TSketchGeometry&) const = default;
};

TSketchGeometry SketchGeometryOf(const std::shared_ptr<ISketch>& aSketch)
{
  TSketchGeometry Result;
  if (!aSketch)
    return Result;
  Result.Lines = aSketch->GetLines2();
  Result.Arcs = aSketch->GetArcs2();
  for (const auto& Segment : aSketch->GetSketchSegments())
    if (const auto Text = std::dynamic_pointer_cast<ISketchText>(Segment))
      Result.Texts.push_back(Text->GetText());
  return Result;
}

/// One sketch entity reduced to what makes it that entity, on a grid of a nanometre: its kind
/// (construction geometry apart), its numbers with the order of its ends fixed, and a text's
/// string and face. Two sketches whose sorted keys are equal hold the same geometry.
struct TEntityKey
{
  int Kind = 0;
  /// Up to six numbers (an arc's centre, start and end); those a kind does not use stay 0. Held
  /// in place: a sketch of many entities makes no allocation per entity.
  std::array<long long, 6> Values{};
  std::string Text;
  bool operator==(const TEntityKey&) const = default;
  auto operator<=>(const TEntityKey&) const = default;
};

enum TEntityKind
{
  ekLine,
  ekArc,
  ekCircle,
  ekText,
};

/// Metres to the key's grid.
long long OnGrid(double aMetres)
{
  return std::llround(aMetres * 1e9);
}

/// A factor (a text's width factor) kept to a thousandth on the same grid.
constexpr double cFactorOnGrid = 1e-6;

TEntityKey EntityKey(TEntityKind aKind, bool aConstruction, std::initializer_list<double> aValues,
                     std::string aText = {})
{
  TEntityKey Key{static_cast<int>(aKind) * 2 + (aConstruction ? 1 : 0), {}, std::move(aText)};
  size_t i = 0;
  for (const double V : aValues)
    Key.Values.at(i++) = OnGrid(V);
  return Key;
}

/// A line either way round is the same line.
TEntityKey LineKey(bool aConstruction, double x1, double y1, double x2, double y2)
{
  auto Key = EntityKey(ekLine, aConstruction, {x1, y1, x2, y2});
  auto& V = Key.Values;
  if (std::tie(V[2], V[3]) < std::tie(V[0], V[1]))
  {
    std::swap(V[0], V[2]);
    std::swap(V[1], V[3]);
  }
  return Key;
}

/// A clockwise arc is the counter-clockwise arc from its end to its start.
TEntityKey ArcKey(bool aConstruction, double xc, double yc, double x1, double y1, double x2,
                  double y2, int aDirection)
{
  if (aDirection < 0)
    return EntityKey(ekArc, aConstruction, {xc, yc, x2, y2, x1, y1});
  return EntityKey(ekArc, aConstruction, {xc, yc, x1, y1, x2, y2});
}

/// The keys of a sketch's entities; false for an entity no outline list makes (a spline).
bool SketchKeysOf(const std::shared_ptr<ISketch>& aSketch, std::vector<TEntityKey>& aKeys)
{
  for (const auto& Segment : aSketch->GetSketchSegments())
  {
    if (!Segment)
      return false;
    const bool Construction = Segment->ConstructionGeometry();
    if (const auto Line = std::dynamic_pointer_cast<ISketchLine>(Segment))
    {
      const auto Start = Line->GetStartPoint2(), End = Line->GetEndPoint2();
      if (!Start || !End)
        return false;
      aKeys.push_back(LineKey(Construction, Start->X(), Start->Y(), End->X(), End->Y()));
    }
    else if (const auto Arc = std::dynamic_pointer_cast<ISketchArc>(Segment))
    {
      const auto Centre = Arc->GetCenterPoint2();
      const auto Start = Arc->GetStartPoint2(), End = Arc->GetEndPoint2();
      if (!Centre || !Start || !End)
        return false;
      if (Arc->IsCircle())
        aKeys.push_back(
            EntityKey(ekCircle, Construction, {Centre->X(), Centre->Y(), Arc->GetRadius()}));
      else
        aKeys.push_back(ArcKey(Construction, Centre->X(), Centre->Y(), Start->X(), Start->Y(),
                               End->X(), End->Y(), Arc->GetRotationDir()));
    }
    else if (const auto Text = std::dynamic_pointer_cast<ISketchText>(Segment))
    {
      const auto At = Text->GetCoordinates();
      if (!At)
        return false;
      const TSwTextFormat Format = Text->GetTextFormat();
      aKeys.push_back(
          EntityKey(ekText, Construction,
                    {At->X(), At->Y(), Format.CharHeight, Format.WidthFactor * cFactorOnGrid},
                    Text->GetText() + '\n' + Format.TypeFaceName));
    }
    else
      return false;
  }
  return true;
}

} // namespace

// ---- sketch replacement

bool TToSw::SketchHoldsList(const std::shared_ptr<ISketch>& aSketch,
                            const TBoardOutlineObjectList& aList)
{
  if (!aSketch)
    return false;
  std::vector<TEntityKey> Held;
  if (!SketchKeysOf(aSketch, Held))
    return false;
  // The entities placing the list makes, as PlaceSketchElements places them.
  std::vector<TEntityKey> Placed;
  Placed.reserve(Held.size());
  const auto Loop = [&Placed](std::initializer_list<std::pair<double, double>> aCorners)
  {
    for (auto From = aCorners.begin(); From != aCorners.end(); ++From)
    {
      const auto To = std::next(From) == aCorners.end() ? aCorners.begin() : std::next(From);
      Placed.push_back(LineKey(false, From->first, From->second, To->first, To->second));
    }
  };
  for (int i = 0; i < aList.Count(); ++i)
  {
    const TOutlineObject& E = *aList.GetRecord(i);
    switch (E.Element)
    {
    case etLine:
      if (E.X1 != E.X2 || E.Y1 != E.Y2)
        Placed.push_back(LineKey(false, E.X1, E.Y1, E.X2, E.Y2));
      break;
    case etArc:
      Placed.push_back(ArcKey(false, E.xc, E.yc, E.X1, E.Y1, E.X2, E.Y2, E.IsCW ? 1 : -1));
      break;
    case etCircle:
    case etCircularPad:
    case etHole:
      Placed.push_back(EntityKey(ekCircle, false, {E.xc, E.yc, E.Rad}));
      break;
    case etRectangle:
    case etSquare:
    case etRectangularPad:
      if (E.StartAngle == 0)
        Loop({{E.X1, E.Y1}, {E.X2, E.Y1}, {E.X2, E.Y2}, {E.X1, E.Y2}});
      else
        Loop({{E.X1, E.Y1}, {E.xc, E.yc}, {E.X2, E.Y2}, {E.X1 + E.X2 - E.xc, E.Y1 + E.Y2 - E.yc}});
      break;
    case etText:
    {
      const TSketchTextPlacement Text = SketchTextPlacementOf(E, aList.Top);
      if (Text.X1 == Text.X2 && Text.Y1 == Text.Y2)
        break;
      Placed.push_back(LineKey(true, Text.X1, Text.Y1, Text.X2, Text.Y2));
      if (!E.Comment.empty())
        Placed.push_back(EntityKey(
            ekText, false, {Text.X1, Text.Y1, Text.Height, E.TextWidthFactor * cFactorOnGrid},
            E.Comment + '\n' + E.FontName));
      break;
    }
    default:
      break;
    }
  }
  if (Placed.size() != Held.size())
    return false;
  std::sort(Held.begin(), Held.end());
  std::sort(Placed.begin(), Placed.end());
  return Held == Placed;
}

bool TToSw::DeleteAllSketchSegments(const std::shared_ptr<IModelDoc2>& aDoc,
                                    const std::shared_ptr<ISketch>& aSketch)
{
  if (!aDoc || !aSketch)
    return false;
  const TScopeExit Clear([] { StatusBar_Clear(); });
  const std::string Name = SketchNameOf(aSketch);
  StatusBar_SetText(2, "Listing Sketch Segements for " + Name);
  const auto Segments = aSketch->GetSketchSegments();
  StatusBar_SetText(2, "");
  bool AllSelected = true;
  {
    BeginProgress("Selecting Sketch objects for " + Name, static_cast<int>(Segments.size()));
    const TScopeExit EndRun([] { EndProgress(); });
    for (const auto& Segment : Segments)
    {
      StepProgress();
      if (!Segment || !Segment->Select4(true, 0))
      {
        FErrorReportList->Add("Failed to Select Sketch segment for delete : " + Name);
        AllSelected = false;
      }
    }
  }
  if (!AllSelected)
  {
    // Deleting part of the sketch would leave old geometry beside the new: delete nothing.
    aDoc->ClearSelection2(true);
    return false;
  }
  if (Segments.empty())
    return true;
  StatusBar_SetText(2, "Deleting selected elements in " + Name);
  const auto Extension = aDoc->Extension();
  if (!Extension || !Extension->DeleteSelection2(0))
  {
    FErrorReportList->Add("Failed to delete Sketch Objects for " + Name);
    aDoc->ClearSelection2(true);
    return false;
  }
  return true;
}

void TToSw::ReplaceSketchGeometry(const std::shared_ptr<IModelDoc2>& aDoc,
                                  const std::shared_ptr<IFeature>& aSketchFeature,
                                  TBoardOutlineObjectList& aList, bool* aChanged,
                                  TSketchWriting aWriting)
{
  if (aChanged)
    *aChanged = false;
  if (!aDoc || !aSketchFeature)
    return;
  // The PCB's geometry is compared with the sketch before the sketch is touched: opening it for
  // editing would mark the document modified, and a sketch that already holds the list is left.
  const auto Current = std::dynamic_pointer_cast<ISketch>(aSketchFeature->GetSpecificFeature2());
  if (Current)
  {
    FitListForSketch(aList, Current, aWriting);
    if (SketchHoldsList(Current, aList))
      return;
  }
  const TScopeExit Clear([] { StatusBar_Clear(); });
  std::shared_ptr<IModelDoc2> Active;
  ActivateSwDoc(aDoc->GetTitle(), Active);
  const auto Sketches = aDoc->SketchManager();
  // Direct adding is switched off again however the replacement ends.
  TDirectAdding Adding(Sketches);
  const std::string Name = aSketchFeature->Name();
  const auto Extension = aDoc->Extension();
  if (!Extension || !Extension->SelectByID2(Name, "SKETCH", 0, 0, 0, false, 0, nullptr, 0))
  {
    FErrorReportList->Add("Failed to select sketch : " + Name);
    return;
  }
  std::shared_ptr<ISketch> Sketch;
  try
  {
    Sketches->InsertSketch(true);
    Sketch = Sketches->ActiveSketch();
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add("Problem editing sketch for " + Name + " | " + E.what());
  }
  if (!Sketch)
    return;
  // The geometry before and after tells a caller whether the PCB brought a change at all.
  const TSketchGeometry Before = aChanged ? SketchGeometryOf(Sketch) : TSketchGeometry();
  if (DeleteAllSketchSegments(aDoc, Sketch))
  {
    if (!Current)
      FitListForSketch(aList, Sketch, aWriting);
    PlaceSketchElements(aDoc, aList, true);
    Adding.On();
    if (!aDoc->ForceRebuild3(false))
      FErrorReportList->Add("Force Rebuild failed for update Board outline sketch : " + Name);
    if (aChanged)
      *aChanged = !(SketchGeometryOf(Sketch) == Before);
  }
  Sketches->InsertSketch(true);
}

bool TToSw::ReplaceFeatureSketchGeometry(const std::shared_ptr<IModelDoc2>& aDoc,
                                         const std::shared_ptr<IFeature>& aFeature,
                                         TBoardOutlineObjectList& aList, bool* aChanged,
                                         TSketchWriting aWriting)
{
  if (aChanged)
    *aChanged = false;
  const auto Sketch = GetProfileSketchFeature(aFeature);
  if (!Sketch)
    return false;
  ReplaceSketchGeometry(aDoc, Sketch, aList, aChanged, aWriting);
  return true;
}

bool TToSw::ReplaceFeatureSketchFromLists(const std::shared_ptr<IModelDoc2>& aDoc,
                                          const std::shared_ptr<IFeature>& aFeature,
                                          TOutlineLists& aLists, bool* aChanged)
{
  TBoardOutlineObjectList Merged;
  MergeListsForSketch(aLists, Merged);
  return ReplaceFeatureSketchGeometry(aDoc, aFeature, Merged, aChanged);
}

void TToSw::MergeListsForSketch(const TOutlineLists& aLists, TBoardOutlineObjectList& aMerged)
{
  if (aLists.Count() > 0)
    aMerged.AddListProperties(*aLists[0]);
  for (const auto& List : aLists)
    aMerged.AddDataFromList(*List);
  aMerged.ApplyFactor(FSwFactor);
}

bool TToSw::UpdateCopperBoss(const std::shared_ptr<IModelDoc2>& aDoc,
                             const std::shared_ptr<IFeature>& aBoss, TOutlineLists& aLists,
                             int aIndex)
{
  // The same shapes as the build sketched: open ones apart, the boss holding the closed ones. The
  // depth is already in metres, as the build takes it (scaling the lists scales it too).
  aLists.First()->BodyHeight /= FSwFactor;
  TBoardOutlineObjectList Template, GapList;
  PrepareCopperLists(aLists, Template, GapList);
  bool Changed = false;
  // With every shape open the boss keeps its sketch: an empty one would leave no solid.
  if (!aLists.IsEmpty() && IsCopperPackName(aBoss->Name(), Template.ListName))
    Changed = UpdateCopperPacks(aDoc, Template, aLists, aIndex);
  else if (!aLists.IsEmpty())
  {
    TBoardOutlineObjectList Closed;
    Closed.MoveObjectsFromLists(aLists);
    Closed.AddListProperties(Template);
    ReplaceFeatureSketchGeometry(aDoc, aBoss, Closed, &Changed);
  }
  return UpdateGapSketch(aDoc, Template.ListName, GapList, aIndex) || Changed;
}

bool TToSw::IsCopperPackName(const std::string& aName, const std::string& aTemplateName)
{
  if (aName.size() <= aTemplateName.size() + 1 ||
      aName.compare(0, aTemplateName.size(), aTemplateName) != 0 ||
      aName[aTemplateName.size()] != '_')
    return false;
  return std::all_of(aName.begin() + static_cast<std::ptrdiff_t>(aTemplateName.size()) + 1,
                     aName.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool TToSw::UpdateCopperPacks(const std::shared_ptr<IModelDoc2>& aDoc,
                              const TBoardOutlineObjectList& aTemplate, TOutlineLists& aLists,
                              int aIndex)
{
  // The shapes packed as the build packs them; each pack's boss is known by the pack's name.
  TOutlineLists Packs(true);
  TBoardOutlineObjectList::ListsToMultipleLists(fShapesPerFeature, aLists, Packs);
  bool Changed = false;
  std::shared_ptr<IFeature> Extrusion;
  for (int k = 0; k < Packs.Count(); ++k)
  {
    auto& Pack = *Packs[k];
    NameCopperPack(Pack, aTemplate, k);
    if (const auto Boss = FindFeatureByName(aDoc, Pack.ListName))
    {
      bool PackChanged = false;
      ReplaceFeatureSketchGeometry(aDoc, Boss, Pack, &PackChanged);
      Changed = Changed || PackChanged;
      continue;
    }
    // More shapes than the bosses hold: the further pack is made as the build makes it.
    if (!Extrusion)
      Extrusion = FindLayerRecordExtrusion(aDoc, aIndex);
    if (!Extrusion)
      break;
    if (const auto Feature = CopperShapeFeature(Pack, aDoc, Extrusion, FSketchOnly))
    {
      fMultiLayerObjectList->GetLayerRecord(aIndex)->fFolderFeatures->push_back(
          std::static_pointer_cast<void>(Feature));
      Changed = true;
    }
  }
  // Packs the PCB's shapes no longer fill go, with their sketches.
  for (int k = Packs.Count();; ++k)
  {
    const auto Boss = FindFeatureByName(aDoc, aTemplate.ListName + "_" + IntToStr(k));
    if (!Boss)
      break;
    TSwInterfaceList Sketches;
    if (auto Sketch = GetProfileSketchFeature(Boss))
      Sketches.push_back(Sketch);
    if (!DeleteFeaturesAndSketches(aDoc, TSwInterfaceList{Boss}, Sketches))
    {
      FErrorReportList->Add("Failed to remove " + Boss->Name());
      break;
    }
    Changed = true;
  }
  return Changed;
}

bool TToSw::GapSketchHolds(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aBossName,
                           TBoardOutlineObjectList& aGapList)
{
  const auto Feature = FindFeatureByName(aDoc, GapSketchListName(aBossName) + "Sketch");
  if (!Feature)
    return aGapList.IsEmpty();
  const auto Sketch = std::dynamic_pointer_cast<ISketch>(Feature->GetSpecificFeature2());
  if (!Sketch || aGapList.IsEmpty())
    return false;
  OrientListForSketch(aGapList, Sketch);
  return SketchHoldsList(Sketch, aGapList);
}

bool TToSw::UpdateGapSketch(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aBossName,
                            TBoardOutlineObjectList& aGapList, int aIndex)
{
  const std::string Name = GapSketchListName(aBossName);
  const auto Feature = FindFeatureByName(aDoc, Name + "Sketch");
  if (Feature && !aGapList.IsEmpty())
  {
    bool Changed = false;
    ReplaceSketchGeometry(aDoc, Feature, aGapList, &Changed);
    return Changed;
  }
  if (Feature)
    return DeleteFeaturesAndSketches(aDoc, TSwInterfaceList{}, TSwInterfaceList{Feature});
  if (aGapList.IsEmpty())
    return false;
  const auto Extrusion = FindLayerRecordExtrusion(aDoc, aIndex);
  if (!Extrusion)
    return false;
  aGapList.ListName = Name;
  const auto Sketch = CopperShapeFeature(aGapList, aDoc, Extrusion, true);
  if (Sketch)
    fMultiLayerObjectList->GetLayerRecord(aIndex)->fFolderFeatures->push_back(
        std::static_pointer_cast<void>(Sketch));
  return Sketch != nullptr;
}

// ---- the board part to update

namespace
{

/// The caption by which the update dialog offers an action (the text of its "not supported" line);
/// empty for the actions an update performs.
std::string UnsupportedActionCaption(TUpdateAction aAction)
{
  switch (aAction)
  {
  case uaROUTEOULINE:
    return "Routing Outline";
  case uaKEEPOUTS:
    return "Keepouts";
  case uaHEIGHTRULES:
    return "Height Rules";
  case uaOUTLINETOPPADS:
    return "Top Pads";
  case uaOUTLINEBOTTOMPADS:
    return "Bottom Pads";
  case uaOUTLINEVIAS:
    return "Via Pads";
  case uaOUTLINETOPTRACKS:
    return "Top Tracks";
  case uaOUTLINEBOTTOMTRACKS:
    return "Bottom Tracks";
  case uaOUTLINETOPPOLYGONS:
    return "Top Polygons";
  case uaOUTLINEBOTTOMPOLYGONS:
    return "Bottom Polygons";
  case uaOUTLINETOPPLANES:
    return "Top Planes";
  case uaOUTLINEBOTTOMPLANES:
    return "Bottom Planes";
  case uaANYPCBFEATURE:
    return "PCB Features";
  case uaOUTLINETOPSILKSCREEN:
    return "Top Silk Screen";
  case uaOUTLINEBOTTOMSILKSCREEN:
    return "Bottom Silk Screen";
  case uaOUTLINETOPSILKTEXT:
    return "Top Silk Screen Text";
  case uaOUTLINEBOTTOMSILKTEXT:
    return "Bottom Silk Screen Text";
  default:
    return "";
  }
}

/// The text a hole cut's tag contains, by hole action; empty for other actions.
std::string HoleCutTagOf(TUpdateAction aAction)
{
  switch (aAction)
  {
  case uaPLATEDHOLES:
    return "SwPthPinHoleCutAttribute";
  case uaNONPLATEDHOLES:
    return "SwNpthPinHoleCutAttribute";
  case uaPLATEDMTGHOLES:
    return "SwPthMhCutAttribute";
  case uaNONPLATEDMTGHOLES:
    return "SwNpthMhCutAttribute";
  case uaVIAHOLES:
    return "SwViaHoleCutAttribute";
  default:
    return "";
  }
}

/// The caption of the update dialog's box of a hole action.
std::string HoleBoxCaptionOf(TUpdateAction aAction)
{
  switch (aAction)
  {
  case uaPLATEDHOLES:
    return "Plated";
  case uaNONPLATEDHOLES:
    return "Non-Plated";
  case uaPLATEDMTGHOLES:
    return "Plated Mounting";
  case uaNONPLATEDMTGHOLES:
    return "Non-Plated Mounting";
  default:
    return "Vias";
  }
}

/// The tag of the builder's via-hole cut, which the tag text of a hand-tagged one does not match.
const char* const cBuiltViaHoleCutTag = "SwPthViaHoleCutAttribute";

} // namespace

std::shared_ptr<IModelDoc2> TToSw::SetUpForUpdate()
{
  // A rigid-flex model's board is one part per board region, which the PCB's one board outline,
  // holes and copper do not update: nothing is touched, and the request fails with the reason, as
  // the read-back of such a model does.
  if (fIsRigidFlexPcb)
  {
    fUpdateBoardNotReached = "Not updated : " + ExtractFileName(FPcbAssemblyFileName) +
                             " is a rigid-flex model, its board is one part per board region";
    FErrorReportList->Add(fUpdateBoardNotReached);
    return nullptr;
  }
  auto& Stack = *fMultiLayerObjectList;
  const bool PerRecord = FMultiLayerMode && Stack.Count() > 1;
  if (Stack.Count() > 0 && !PerRecord)
    Stack.SetUpForTopAndBottomMode();
  std::shared_ptr<IModelDoc2> Doc = FSwApp ? FSwApp->IActiveDoc2() : nullptr;
  // The board document this link worked on before (an update saves and closes it), else this
  // PCB's board document; reopened from its file when it is not open.
  std::string Wanted = FBoardDocumentPath;
  if (!Doc && Wanted.empty())
    Wanted = FindBoardSubAssemblyFile();
  if (Wanted.empty())
    Wanted = BoardDocumentNames().BoardDocument;
  if (!Doc)
    ActivateSwDoc(ExtractFileName(Wanted), Doc);
  if (!Doc && FileExists(Wanted))
  {
    StatusBar_SetText(1, "Opening");
    StatusBar_SetText(2, ExtractFileName(Wanted));
    SwOpenExt(Wanted, Doc);
  }
  // Board documents renamed in the model are reached through the product assembly by their tags,
  // as the read-back reaches them.
  if (!Doc && FileExists(FPcbAssemblyFileName))
    SwOpen(FPcbAssemblyFileName, swDocASSEMBLY, Doc);
  if (!Doc)
  {
    fUpdateBoardNotReached =
        std::string("Failed to activate the Board Outline Part") + " : " + Wanted;
    FErrorReportList->Add(fUpdateBoardNotReached);
    return nullptr;
  }
  FBoardDocumentPath = Doc->GetPathName();
  StatusBar_SetText(3, "Updating " + ExtractFileName(Doc->GetPathName()));
  const auto Board = GetBoardOutlinePartDocFromAttributes(Doc);
  auto Updated = Board ? Board : Doc;
  // A board built per stack-up record is updated through its sub-assembly, which reaches every
  // layer part: the document itself when it holds them, else the board component's.
  if (PerRecord && Doc->GetType() == swDocASSEMBLY)
  {
    if (IsBoardOfLayerParts(Doc))
      Updated = Doc;
    else if (IsBoardOfLayerParts(Board))
      Updated = Board;
  }
  if (!ModelOfThisPcbOrAccepted(Updated, "Nothing updated"))
    return nullptr;
  return Updated;
}

bool TToSw::IsBoardOfLayerParts(const std::shared_ptr<IModelDoc2>& aDoc)
{
  return aDoc && aDoc->GetType() == swDocASSEMBLY && GetPrimarySubPartDoc(aDoc) != nullptr;
}

std::shared_ptr<IModelDoc2> TToSw::BoardPartOfUpdate(const std::shared_ptr<IModelDoc2>& aDoc)
{
  if (!aDoc || aDoc->GetType() != swDocASSEMBLY || !HasBoardOutlinePart(FAttDef, aDoc))
    return aDoc;
  bool Panel = false;
  auto Board = GetBoardOrPanelPartDoc(aDoc, Panel);
  if (!Board)
    FErrorReportList->Add("Failed to find Board Outline Part, cannot continue with Update");
  return Board;
}

std::shared_ptr<IFeature> TToSw::GetLayerExtrusion(const std::shared_ptr<IModelDoc2>& aMdoc,
                                                   bool aTop, int aMlIndex)
{
  if (aTop)
    return FindBoardOutlineExtrusion(FAttDef, aMdoc);
  if (aMlIndex < 0 || aMlIndex >= fMultiLayerObjectList->Count())
    return nullptr;
  // The record's own extrusion: a copper boss of the record carries its name in its tag too, and
  // a feature built on that boss would stand on the copper.
  if (auto Extrusion = FindLayerRecordExtrusion(aMdoc, aMlIndex))
    return Extrusion;
  return FindFeatureByTypeAndAttributeNamePart(
      FAttDef, aMdoc, "Boss",
      fMultiLayerObjectList->GetLayerRecord(aMlIndex)->fLayerObjectFeatureName);
}

std::shared_ptr<IFeature>
TToSw::FeatureExistsCheckByTypeAndAttribueName(const std::shared_ptr<IModelDoc2>& aMdoc,
                                               const std::string& aSwFeatureTypeStr,
                                               const std::string& aAttributeName)
{
  return FindFeatureByTypeAndAttributeNamePart(FAttDef, aMdoc, aSwFeatureTypeStr, aAttributeName);
}

std::shared_ptr<IFeature> TToSw::FeatureExistsForUpdate(const std::shared_ptr<IModelDoc2>& aMdoc,
                                                        TUpdateAction aUpdateAction)
{
  std::string Type, Tag;
  GetUpdateFeatureTypeAndAttribute(aUpdateAction, Type, Tag);
  if (Type.empty() || Tag.empty())
    return nullptr;
  return FeatureExistsCheckByTypeAndAttribueName(aMdoc, Type, Tag);
}

// ---- one update of the board part

void TToSw::SaveAndCloseUpdatedBoardPart(const std::shared_ptr<IModelDoc2>& aBoard, bool aChanged)
{
  const std::string File = aBoard->GetPathName();
  // A part the update did not change is not saved: its file stays as it was.
  if (!aChanged)
    FStatusReportList->Add("Outline part unchanged after update " + ExtractFileName(File));
  else if (SwSave(aBoard))
    FStatusReportList->Add("Saved outline part after update " + ExtractFileName(File));
  else
    FErrorReportList->Add("Problem saving outline part during update " + ExtractFileName(File));
  // A layer part stays open with its sub-assembly, which is closed once every part is done.
  if (!FUpdatingLayerParts)
    CloseSwDoc(File);
}

void TToSw::UpdateHoleFeatures(const std::shared_ptr<IModelDoc2>& aBoard, TUpdateAction aAction)
{
  TBoardOutlineObjectList Holes;
  switch (aAction)
  {
  case uaPLATEDHOLES:
  case uaNONPLATEDHOLES:
    GetPadHolesFromVedidi(aAction == uaPLATEDHOLES, Holes);
    break;
  case uaPLATEDMTGHOLES:
  case uaNONPLATEDMTGHOLES:
    GetMountingHolesFromVedidi(aAction == uaPLATEDMTGHOLES, Holes);
    break;
  default:
    GetMultiLayerViaHolesFromVedidi(Holes);
    break;
  }
  bool Changed = false;
  // An empty list would leave the cut without a sketch to cut by: the cut is left as it is.
  if (!Holes.IsEmpty())
  {
    Holes.ApplyFactor(FSwFactor);
    auto Cut = FindFeatureByTypeAndAttributeNamePart(FAttDef, aBoard, "Cut", HoleCutTagOf(aAction));
    if (!Cut && aAction == uaVIAHOLES)
      Cut = FindFeatureByTypeAndAttributeNamePart(FAttDef, aBoard, "Cut", cBuiltViaHoleCutTag);
    if (!Cut)
    {
      // A part built without that cut has nothing to update: it is closed as it was.
      const std::string File = aBoard->GetPathName();
      FStatusReportList->Add("No " + HoleBoxCaptionOf(aAction) + " feature in " +
                             ExtractFileName(File) + ": nothing updated");
      if (!FUpdatingLayerParts)
        CloseSwDoc(File);
      return;
    }
    ReplaceFeatureSketchGeometry(aBoard, Cut, Holes, &Changed, TSketchWriting::Cut);
  }
  SaveAndCloseUpdatedBoardPart(aBoard, Changed);
}

void TToSw::UpdateOutlinePartExt(TUpdateAction UpdateAction)
{
  const TDateTime Start = Now();
  if (!InitialiseSettings(true))
    return;
  // An update this build does not make says so, and nothing is opened or saved for it.
  std::string Unsupported = UnsupportedActionCaption(UpdateAction);
  if (UpdateAction == uaBOARDTHICKNESS)
    Unsupported = "Board Thickness";
  else if (UpdateAction == uaCOPPERTHICKNESS)
    Unsupported = "Copper Thickness";
  if (!Unsupported.empty())
  {
    FErrorReportList->Add("Update " + Unsupported + " not supported");
    DisplayReportsInMessagePanel(FProductName);
    return;
  }
  const TScopeExit Report(
      [&]
      {
        StatusBar_Clear();
        fStartTime = Start;
        fEndTime = Now();
        AddElapsedTimeToStatusReport("Total Elapsed Time for Update");
        DisplayReportsInMessagePanel(FProductName);
      });
  FExportAllComponents = false;
  FKeepModelView = true;
  const TScopeExit View([this] { FKeepModelView = false; });
  if (FPcbAssemblyPath.empty())
    FErrorReportList->Add("The Assembly folder is not defined in Preferences");
  const auto Doc = SetUpForUpdate();
  if (!Doc)
    return;
  // The parts updated: every layer part of a board built per stack-up record, else the board part.
  FUpdatingLayerParts = IsBoardOfLayerParts(Doc);
  const TScopeExit LayerParts([this] { FUpdatingLayerParts = false; });
  const std::vector<std::shared_ptr<IModelDoc2>> Boards = PartsOfUpdate(Doc);
  if (Boards.empty())
  {
    FErrorReportList->Add("Failed to get Board Outline Doc.");
    return;
  }
  auto& Stack = *fMultiLayerObjectList;
  if (UpdateAction == uaBOARDOUTLINE)
  {
    // The outline is read afresh into the profile.
    Stack.fPcbProfile->ClearList();
    GetBoardOutlineOnlyAndScale(FSwFactor);
  }
  // Each part updated names itself, saved or unchanged; the assemblies above it are not changed
  // by a feature of the part and are not saved.
  for (const auto& Board : Boards)
    UpdateOneBoardPart(Board, UpdateAction);
  if (FUpdatingLayerParts)
  {
    // The sub-assembly closes with its parts, so that no layer part is left in front for the next
    // update to take as the board.
    CloseSwDoc(Doc->GetPathName());
    for (const auto& Board : Boards)
      CloseSwDoc(Board->GetPathName());
  }
}

std::vector<std::shared_ptr<IModelDoc2>>
TToSw::PartsOfUpdate(const std::shared_ptr<IModelDoc2>& aDoc)
{
  std::vector<std::shared_ptr<IModelDoc2>> Boards;
  if (FUpdatingLayerParts)
  {
    TSwInterfaceList Docs;
    GetSortedDocListForBoardOutlineAssembly(aDoc, Docs);
    for (const auto& Entry : Docs)
      if (const auto Part = std::dynamic_pointer_cast<IModelDoc2>(Entry))
        Boards.push_back(Part);
  }
  else if (const auto Board = BoardPartOfUpdate(aDoc))
    Boards.push_back(Board);
  return Boards;
}

void TToSw::UpdateOneBoardPart(const std::shared_ptr<IModelDoc2>& aBoard, TUpdateAction aAction)
{
  auto& Stack = *fMultiLayerObjectList;
  switch (aAction)
  {
  case uaBOARDOUTLINE:
  {
    // An empty outline leaves the part as it is.
    bool Changed = false;
    if (!Stack.fPcbProfile->IsEmpty())
    {
      // Each part gets its own copy: the replacement orients the list for its sketch.
      TBoardOutlineObjectList Profile;
      Profile.AddListProperties(*Stack.fPcbProfile);
      Profile.AddFromList(*Stack.fPcbProfile);
      const auto Extrusion = GetBoardOutlineFeatureUsingPregpregOrCoreParam(aBoard);
      if (!Extrusion)
      {
        // A document without the board's extrusion is no board part: nothing was updated, and
        // the request fails with the reason rather than call it unchanged.
        fUpdateBoardNotReached =
            "Not updated : no board outline extrusion in " + ExtractFileName(aBoard->GetPathName());
        FErrorReportList->Add(fUpdateBoardNotReached);
        if (!FUpdatingLayerParts)
          CloseSwDoc(aBoard->GetPathName());
        break;
      }
      ReplaceFeatureSketchGeometry(aBoard, Extrusion, Profile, &Changed, TSketchWriting::ByKind);
    }
    SaveAndCloseUpdatedBoardPart(aBoard, Changed);
    break;
  }
  case uaCUTOUTS:
    UpdateCutOutFeatures(aBoard, false);
    break;
  case uaPLATEDHOLES:
  case uaNONPLATEDHOLES:
  case uaPLATEDMTGHOLES:
  case uaNONPLATEDMTGHOLES:
  case uaVIAHOLES:
    UpdateHoleFeatures(aBoard, aAction);
    break;
  default:
    break;
  }
}

// ---- the features of the board's layer documents

namespace
{

/// Saves and closes a layer document when the update of it ends, also after an error.
class TLayerDocumentUpdate
{
public:
  TLayerDocumentUpdate(TToSw& aLink, const std::string& aDocName) : FLink(aLink), FName(aDocName)
  {
    FLink.SwOpenExt(aDocName, FDoc);
  }
  ~TLayerDocumentUpdate()
  {
    if (!FDoc)
      return;
    try
    {
      // A document the update left as it was is not written again.
      if (FDoc->GetSaveFlag())
        FLink.SwSave(FDoc);
      FLink.CloseSwDoc(FName);
    }
    catch (const std::exception& E)
    {
      FLink.FErrorReportList->Add("Problem saving " + FName + " | " + E.what());
    }
  }
  TLayerDocumentUpdate(const TLayerDocumentUpdate&) = delete;
  TLayerDocumentUpdate& operator=(const TLayerDocumentUpdate&) = delete;
  const std::shared_ptr<IModelDoc2>& Doc() const { return FDoc; }

private:
  TToSw& FLink;
  std::string FName;
  std::shared_ptr<IModelDoc2> FDoc;
};

/// The names of a part's bosses, in the order of its feature tree.
std::vector<std::string> BossNamesOf(const std::shared_ptr<IModelDoc2>& aDoc)
{
  TSwInterfaceList Found;
  GetFeaturesByTypeName(aDoc, "Boss", Found);
  std::vector<std::string> Names;
  for (const auto& Entry : Found)
    if (const auto Boss = std::dynamic_pointer_cast<IFeature>(Entry))
      Names.push_back(Boss->Name());
  return Names;
}

/// The kind of copper an update attribute name stands for, as a row names it ("tracks", "pads",
/// ...): the name without its side and "_Attribute", lower-cased.
std::string CopperKindOf(const std::string& aAttributeName)
{
  std::string Kind = aAttributeName;
  if (const auto At = UpperCase(Kind).find("_ATTRIBUTE"); At != std::string::npos)
    Kind.erase(At);
  for (const std::string Side : {"Top", "Bottom"})
    if (Kind.starts_with(Side))
      Kind.erase(0, Side.size());
  return LowerCase(Kind);
}

} // namespace

void TToSw::UpdatePcbFeatures(TUpdateAction aAction)
{
  if (!InitialiseSettings(true))
    return;
  FKeepModelView = true;
  const TScopeExit View([this] { FKeepModelView = false; });
  const auto Board = SetUpForUpdate();
  if (!Board)
    return;
  bool IsAssembly = false;
  if (!FindOutlineExtrusionInDoc(Board, FAttDef, IsAssembly))
    return;
  // The layer documents in stack-up order: the parts of the board's assembly, or the one part
  // that holds both sides. The board is reached through the sub-assembly or straight as its part
  // depending on which document was active; either way the same parts get the same updates.
  TStringList Docs;
  if (IsAssembly)
    GetBoardOutlineDocList(Board, Docs);
  else
    Docs.Add(Board->GetPathName());
  if (Docs.Count() == 0)
    return;
  const std::string First = Docs[0], Last = Docs[Docs.Count() - 1];
  const int LastIndex = Docs.Count() - 1;
  switch (aAction)
  {
  case uaKEEPOUTS:
    UpdateKeepoutFeatures(First, true, 0);
    UpdateKeepoutFeatures(Last, false, LastIndex);
    break;
  case uaHEIGHTRULES:
    UpdateHeightRuleFeatures(First, true, 0);
    UpdateHeightRuleFeatures(Last, false, LastIndex);
    break;
  case uaANYPCBFEATURE:
    for (int i = 0; i < Docs.Count(); ++i)
      UpdatePcbFeature(Docs[i], i);
    break;
  case uaOUTLINETOPSILKSCREEN:
    UpdateSilkScreenFeature(First, true, false, 0);
    break;
  case uaOUTLINEBOTTOMSILKSCREEN:
    UpdateSilkScreenFeature(Last, false, false, LastIndex);
    break;
  case uaOUTLINETOPSILKTEXT:
    UpdateSilkScreenFeature(First, true, true, 0);
    break;
  case uaOUTLINEBOTTOMSILKTEXT:
    UpdateSilkScreenFeature(Last, false, true, LastIndex);
    break;
  default:
    break;
  }
}

void TToSw::UpdateKeepoutFeatures(const std::string& aDocName, bool aTop, int aMlIndex)
{
  const TLayerDocumentUpdate Update(*this, aDocName);
  const auto& Doc = Update.Doc();
  if (!Doc)
    return;
  const auto Boss = FindFeatureByTypeAndAttributeName(FAttDef, Doc, "Boss",
                                                      aTop ? "SwTopKeepout" : "SwBottomKeepout");
  if (Boss)
  {
    const std::string Part = ExtractFileName(aDocName), BossName = Boss->Name();
    TBoardOutlineObjectList Keepouts;
    if (GetKeepoutLists(aTop, Keepouts))
    {
      bool Changed = false;
      ReplaceFeatureSketchGeometry(Doc, Boss, Keepouts, &Changed);
      FStatusReportList->Add((Changed ? "Updated " : "Unchanged ") + BossName + " in " + Part);
    }
    else
      // The side has no keep-out left: the boss goes, with its sketch, rather than keep a
      // keep-out the PCB no longer has.
      RemoveBossOfUpdate(Doc, Boss, Part, "keep-outs left on " + SideLayerName(aTop, aMlIndex));
  }
  else if (const auto Extrusion = GetLayerExtrusion(Doc, aTop, aMlIndex))
  {
    // Only the side asked: a part holding both sides already has the other side's boss.
    CreateKeepoutFeature(Doc, aTop, Extrusion, aMlIndex);
    // The boss stays where it was built: a later folder step of this link must not take it.
    fMultiLayerObjectList->GetLayerRecord(aMlIndex)->fKeepOutsFolderFeatures->clear();
  }
}

std::string TToSw::SideLayerName(bool aTop, int aMlIndex) const
{
  if (aMlIndex < 0 || aMlIndex >= fMultiLayerObjectList->Count())
    return aTop ? "Top" : "Bottom";
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aMlIndex);
  return aTop ? Record->fUpperLayerName : Record->fLowerLayerName;
}

void TToSw::RemoveBossOfUpdate(const std::shared_ptr<IModelDoc2>& aDoc,
                               const std::shared_ptr<IFeature>& aBoss, const std::string& aPart,
                               const std::string& aNoneLeft)
{
  const std::string BossName = aBoss->Name();
  TSwInterfaceList Sketches;
  if (auto Sketch = GetProfileSketchFeature(aBoss))
    Sketches.push_back(Sketch);
  if (DeleteFeaturesAndSketches(aDoc, TSwInterfaceList{aBoss}, Sketches))
    FStatusReportList->Add("Removed " + BossName + " from " + aPart + ": no " + aNoneLeft);
  else
    FErrorReportList->Add("Failed to remove " + BossName + " from " + aPart);
}

void TToSw::UpdateHeightRuleFeatures(const std::string& aDocName, bool aTop, int aMlIndex)
{
  const TLayerDocumentUpdate Update(*this, aDocName);
  const auto& Doc = Update.Doc();
  if (!Doc)
    return;
  TSwInterfaceList Bosses;
  ImportHeightRulesOf(Doc, true, &Bosses);
  // The bosses by their tag (upper-cased): the builder tags each with its rule's name.
  std::unordered_map<std::string, std::shared_ptr<IFeature>> ByTag;
  for (const auto& Entry : Bosses)
    if (const auto Boss = std::dynamic_pointer_cast<IFeature>(Entry))
      if (const auto Tag = FindEntityAttribute(FAttDef, Boss))
        ByTag.try_emplace(UpperCase(Tag->GetName()), Boss);
  TOutlineLists Rules(true);
  {
    // The reader names every room it reads as if a feature were made of it; the update reports
    // what it does with each rule's boss instead.
    const int Rows = FStatusReportList->Count();
    HeightRulesToObjectList(Rules);
    while (FStatusReportList->Count() > Rows)
      FStatusReportList->Delete(FStatusReportList->Count() - 1);
  }
  const std::string Part = ExtractFileName(aDocName);
  RemoveHeightRuleBossesWithoutRule(Doc, Bosses, ByTag, Rules, Part);
  std::shared_ptr<IFeature> Extrusion;
  bool ExtrusionSought = false;
  for (const auto& Rule : Rules)
  {
    if (Rule->Top != aTop)
      continue;
    PrepareHeightRuleList(*Rule);
    const auto Found = ByTag.find(UpperCase(Rule->AttributeName));
    if (Found != ByTag.end())
    {
      bool Changed = false;
      ReplaceFeatureSketchGeometry(Doc, Found->second, *Rule, &Changed);
      if (OnGrid(GetExtrusionDepth(Found->second)) != OnGrid(Rule->BodyHeight))
      {
        SetExtrusionDepth(Doc, Found->second, Rule->BodyHeight);
        Changed = true;
      }
      FStatusReportList->Add((Changed ? "Updated " : "Unchanged ") + Found->second->Name() +
                             " in " + Part);
    }
    else if (!Rule->IsEmpty())
    {
      // Only the rule without a boss is built: the side's other bosses stay as they are.
      if (!ExtrusionSought)
        Extrusion = GetLayerExtrusion(Doc, aTop, aMlIndex);
      ExtrusionSought = true;
      if (Extrusion)
        CreateHeightRuleFeature(Doc, *Rule, Extrusion, aMlIndex);
    }
  }
  // The new bosses stay where they were built: a later folder step of this link must not take
  // them.
  if (Extrusion)
    fMultiLayerObjectList->GetLayerRecord(aMlIndex)->fHeightRuleFolderFeatures->clear();
}

void TToSw::RemoveHeightRuleBossesWithoutRule(
    const std::shared_ptr<IModelDoc2>& aDoc, const TSwInterfaceList& aBosses,
    std::unordered_map<std::string, std::shared_ptr<IFeature>>& aByTag, const TOutlineLists& aRules,
    const std::string& aPart)
{
  // A boss whose rule one side of the PCB still has is kept (also by the other side's update).
  std::unordered_set<std::string> Held;
  for (const auto& Rule : aRules)
    Held.insert(UpperCase(Rule->ListName + "_" + "SwHeightRule"));
  const std::string Suffix = "_SwHeightRule";
  // In the order of the feature tree, so that the rows come in the same order every time.
  for (const auto& Entry : aBosses)
  {
    const auto Boss = std::dynamic_pointer_cast<IFeature>(Entry);
    const auto Tag = Boss ? FindEntityAttribute(FAttDef, Boss) : nullptr;
    if (!Tag)
      continue;
    const std::string Name = Tag->GetName();
    const auto Found = aByTag.find(UpperCase(Name));
    if (Found == aByTag.end() || Found->second != Boss || Held.count(Found->first) ||
        !Found->first.ends_with(UpperCase(Suffix)))
      continue;
    aByTag.erase(Found);
    RemoveBossOfUpdate(aDoc, Boss, aPart,
                       "height rule " + Name.substr(0, Name.size() - Suffix.size()) + " left");
  }
}

void TToSw::UpdateSilkScreenFeature(const std::string& aDocName, bool aTop, bool aText,
                                    int aMlIndex)
{
  const TLayerDocumentUpdate Update(*this, aDocName);
  const auto& Doc = Update.Doc();
  if (!Doc)
    return;
  const std::string Tag =
      std::string(aTop ? "SwTop" : "SwBottom") + (aText ? "OverlayTextBoss" : "OverlayBoss");
  const TOutliningAction Action = aText ? olOVERLAYTEXT : olOVERLAYS;
  TOutlineLists Lists(true);
  const bool HasLists =
      GetOutlineListsFromVedidi(aMlIndex, Action, aTop, false, true, Lists) && !Lists.IsEmpty();
  auto Boss = FindFeatureByTypeAndAttributeName(FAttDef, Doc, "Boss", Tag);
  // A boss the builder made carries the tag its outline lists give it.
  if (!Boss && HasLists && !Lists.First()->AttributeName.empty())
    Boss = FindFeatureByTypeAndAttributeName(FAttDef, Doc, "Boss", Lists.First()->AttributeName);
  if (Boss)
  {
    if (HasLists)
      UpdateCopperBoss(Doc, Boss, Lists, aMlIndex);
    return;
  }
  // A build whose sketch could not be extruded left the sketch alone (and the sketch of the open
  // shapes beside it). One that still holds the PCB's silkscreen is left as it is (building it
  // again fails alike and leaves a second sketch); one that does not is taken away before the
  // silkscreen is built again.
  if (const auto Left =
          HasLists ? FindFeatureByName(Doc, Lists.First()->ListName + "Sketch") : nullptr)
  {
    const auto Sketch = std::dynamic_pointer_cast<ISketch>(Left->GetSpecificFeature2());
    TBoardOutlineObjectList Template, GapList, Closed;
    PrepareCopperLists(Lists, Template, GapList);
    Closed.MoveObjectsFromLists(Lists);
    Closed.AddListProperties(Template);
    OrientListForSketch(Closed, Sketch);
    if (Sketch && SketchHoldsList(Sketch, Closed) &&
        GapSketchHolds(Doc, Template.ListName, GapList))
      return;
    TSwInterfaceList Sketches{Left};
    if (const auto Gaps = FindFeatureByName(Doc, GapSketchListName(Template.ListName) + "Sketch"))
      Sketches.push_back(Gaps);
    DeleteFeaturesAndSketches(Doc, TSwInterfaceList{}, Sketches);
  }
  const int Last = fMultiLayerObjectList->Count() - 1;
  if (aTop && aMlIndex == 0)
    GetLayerFeatureOutlines(Doc, 0, false, true, Action);
  else if (!aTop && aMlIndex == Last)
    GetLayerFeatureOutlines(Doc, Last, false, false, Action);
}

void TToSw::UpdatePcbFeature(const std::string& aDocName, int aIndex)
{
  if (aIndex < 0 || aIndex >= fMultiLayerObjectList->Count())
    return;
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  for (const bool Upper : {true, false})
  {
    const auto& Layer = Upper ? Record->fUpperLayerData : Record->fLowerLayerData;
    if (!Layer)
      continue;
    Layer->fUpdateAttributeNames.Clear();
    Layer->PopulateUpdateAttributeNames();
    if (Layer->fUpdateAttributeNames.Count() == 0)
      continue;
    const TLayerDocumentUpdate Update(*this, aDocName);
    const auto& Doc = Update.Doc();
    if (!Doc)
      continue;
    std::shared_ptr<IModelDoc2> Active;
    ActivateSwDoc(Doc->GetTitle(), Active);
    for (const auto& Name : Layer->fUpdateAttributeNames)
    {
      const TOutliningAction Action = TLayerData::ActionFromAttributeName(Name);
      // The boss is found by the name the builder gave it, which for a plane is "...Plane".
      bool Pads = false, Vias = false, Tracks = false, Polygons = false, Silk = false,
           SilkText = false;
      std::string Word;
      GetMultiLayerAction(Action, Pads, Vias, Tracks, Polygons, Silk, SilkText, Word);
      const std::string FeatureName = Record->BuildBossName(Upper, !FMultiLayerMode, Word);
      auto Boss = FindFeatureByTypeAndAttributeNamePart(FAttDef, Doc, "Boss", FeatureName);
      // A plane's boss carries the tag every plane shares: it is known by its name.
      if (!Boss && Action == olPLANES)
        Boss = FindFeatureByName(Doc, FeatureName);
      const std::string Part = ExtractFileName(aDocName);
      // Polygons are one boss per net, each found by its own tag.
      if (Action == olPOLYGONS && UpdatePolygonNetBosses(Doc, aIndex, Upper, FeatureName, Part))
        continue;
      if (!Boss)
      {
        // A side without that kind of copper builds nothing, and nothing is said to be added; each
        // boss built is named as it is called (pours are one boss per net, named after it).
        const auto Before = BossNamesOf(Doc);
        GetLayerFeatureOutlines(Doc, aIndex, false, Upper, Action);
        for (const auto& Name : BossNamesOf(Doc))
          if (std::find(Before.begin(), Before.end(), Name) == Before.end())
            FStatusReportList->Add("Added " + Name + " to " + Part);
        continue;
      }
      TOutlineLists Lists(true);
      if (GetOutlineListsFromVedidi(aIndex, Action, Upper, false, true, Lists) && !Lists.IsEmpty())
      {
        const bool Changed = UpdateCopperBoss(Doc, Boss, Lists, aIndex);
        FStatusReportList->Add((Changed ? "Updated " : "Unchanged ") + FeatureName + " in " + Part);
        continue;
      }
      // The layer has none of that copper left: the boss goes, with its sketch, rather than keep
      // copper the PCB no longer has.
      RemoveBossOfUpdate(Doc, Boss, Part,
                         CopperKindOf(Name) + " left on " +
                             (Upper ? Record->fUpperLayerName : Record->fLowerLayerName));
    }
    CreateLayerFeatureFolders(Doc, aIndex);
    Record->fFolderFeatures->clear();
  }
}

/// The polygon bosses of one layer of a layer document by net.
struct TToSw::TPolygonNetBosses
{
  struct TNetBoss
  {
    std::shared_ptr<IFeature> Boss;
    std::string Net;
  };
  std::vector<TNetBoss> Bosses;
  /// Each net's place in Bosses, by the net's name upper-cased.
  std::unordered_map<std::string, size_t> ByNet;
  /// The boss of the layer's polygon tag whose name does not tell its net (renamed).
  std::shared_ptr<IFeature> Unnamed;
  /// Whether a boss holds the layer's polygon tag: a net added then is tagged after its own boss.
  bool FirstTagHeld = false;

  /// aBoss as the boss of aNet, unless the net has one already.
  void Add(const std::shared_ptr<IFeature>& aBoss, const std::string& aNet)
  {
    if (ByNet.try_emplace(UpperCase(aNet), Bosses.size()).second)
      Bosses.push_back({aBoss, aNet});
  }
};

bool TToSw::UpdatePolygonNetBosses(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex, bool aUpper,
                                   const std::string& aFeatureName, const std::string& aPart)
{
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  const std::string LayerName = aUpper ? Record->fUpperLayerName : Record->fLowerLayerName;
  TPolygonNetBosses Bosses;
  CollectPolygonNetBosses(aDoc, aIndex, aUpper, aFeatureName, Bosses);
  // A layer without polygon bosses is built as a build makes it.
  if (Bosses.Bosses.empty() && !Bosses.Unnamed)
    return false;
  TOutlineLists Lists(true);
  if (!PolygonPoursPerNet(aIndex, aUpper, aFeatureName, Lists))
    return false;
  // The polygon tag's boss whose name does not tell its net stands for the first net without a
  // boss of its own.
  if (Bosses.Unnamed)
  {
    for (const auto& Net : Lists)
      if (!Bosses.ByNet.count(UpperCase(PolygonNetOf(*Net, LayerName))))
      {
        Bosses.Add(Bosses.Unnamed, PolygonNetOf(*Net, LayerName));
        Bosses.Unnamed = nullptr;
        break;
      }
    if (Bosses.Unnamed)
      Bosses.Bosses.push_back({Bosses.Unnamed, ""});
  }
  RemoveBossesOfNetsNotPoured(aDoc, Bosses, Lists, aFeatureName, LayerName, aPart);
  UpdateOrAddNetBosses(aDoc, aIndex, Bosses, Lists, LayerName, aPart);
  return true;
}

std::string TToSw::PolygonNetOf(const TBoardOutlineObjectList& aList, const std::string& aLayerName)
{
  return aList.ListName.substr(std::min(aLayerName.size(), aList.ListName.size()));
}

void TToSw::CollectPolygonNetBosses(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                    bool aUpper, const std::string& aFeatureName,
                                    TPolygonNetBosses& aBosses)
{
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  const std::string LayerName = aUpper ? Record->fUpperLayerName : Record->fLowerLayerName;
  // A side without a copper layer of its own (the lower side of a one-record stack) pours nothing
  // and holds no boss: every tag would seem to start with its empty name.
  if (LayerName.empty())
    return;
  const std::string OtherSide = Record->BuildBossName(!aUpper, !FMultiLayerMode, "Polygons");
  const std::string UpperLayer = UpperCase(LayerName);
  const std::string Suffix = "_ATTRIBUTE";
  // The boss holding the layer's polygon tag tells its net by its name; each further net's boss
  // by its own tag.
  TSwInterfaceList Found;
  GetFeaturesByTypeName(aDoc, "Boss", Found);
  for (const auto& Entry : Found)
  {
    const auto Boss = std::dynamic_pointer_cast<IFeature>(Entry);
    const auto Tag = Boss ? FindEntityAttribute(FAttDef, Boss) : nullptr;
    if (!Tag)
      continue;
    const std::string Name = UpperCase(Tag->GetName());
    std::string Net;
    if (Name.find(UpperCase(aFeatureName)) != std::string::npos)
    {
      aBosses.FirstTagHeld = true;
      const std::string BossName = Boss->Name();
      if (!UpperCase(BossName).starts_with(UpperLayer))
      {
        aBosses.Unnamed = Boss;
        continue;
      }
      Net = BossName.substr(LayerName.size());
    }
    else if (SameText(GetAttributeParameterValue(Tag, "SwElementName"), "Polygons") &&
             Name.find(UpperCase(OtherSide)) == std::string::npos && Name.starts_with(UpperLayer) &&
             Name.ends_with(Suffix) && Name.size() >= UpperLayer.size() + Suffix.size())
      Net =
          Tag->GetName().substr(LayerName.size(), Name.size() - UpperLayer.size() - Suffix.size());
    else
      continue;
    aBosses.Add(Boss, Net);
  }
}

bool TToSw::PolygonPoursPerNet(int aIndex, bool aUpper, const std::string& aFeatureName,
                               TOutlineLists& aLists)
{
  GetOutlineListsFromVedidi(aIndex, olPOLYGONS, aUpper, false, true, aLists);
  if (aLists.IsEmpty())
    return true;
  // Outlines not made from host polygons are one boss for the layer, as a build makes them.
  if (!aLists.First()->IsVedidiPolygon)
    return false;
  const std::string FirstTag = aLists.First()->AttributeName;
  aLists.First()->BodyHeight /= FSwFactor;
  TBoardOutlineObjectList::ScaleLists(aLists, FSwFactor);
  TBoardOutlineObjectList GapList;
  GapList.AddListProperties(*aLists.First());
  GapList.GetGapElements(aLists);
  SetOpenCopperShapesApart(aLists, GapList, aFeatureName);
  ListsOfPolygonNets(aLists);
  for (auto& Net : aLists)
    Net->AttributeName = FirstTag;
  return true;
}

void TToSw::RemoveBossesOfNetsNotPoured(const std::shared_ptr<IModelDoc2>& aDoc,
                                        TPolygonNetBosses& aBosses, const TOutlineLists& aLists,
                                        const std::string& aFeatureName,
                                        const std::string& aLayerName, const std::string& aPart)
{
  std::unordered_set<std::string> Poured;
  for (const auto& Net : aLists)
    Poured.insert(UpperCase(PolygonNetOf(*Net, aLayerName)));
  // The boss of a net no longer poured there goes first: its tag is free for a net that comes.
  for (auto& Net : aBosses.Bosses)
  {
    if (Poured.count(UpperCase(Net.Net)))
      continue;
    const std::string BossName = Net.Boss->Name();
    const std::shared_ptr<IAttribute> Tag = FindEntityAttribute(FAttDef, Net.Boss);
    const bool HeldFirstTag =
        Tag && UpperCase(Tag->GetName()).find(UpperCase(aFeatureName)) != std::string::npos;
    TSwInterfaceList Sketches;
    if (auto Sketch = GetProfileSketchFeature(Net.Boss))
      Sketches.push_back(Sketch);
    if (!DeleteFeaturesAndSketches(aDoc, TSwInterfaceList{Net.Boss}, Sketches))
    {
      FErrorReportList->Add("Failed to remove " + BossName + " from " + aPart);
      continue;
    }
    aBosses.FirstTagHeld = aBosses.FirstTagHeld && !HeldFirstTag;
    FStatusReportList->Add(
        "Removed " + BossName + " from " + aPart + ": no polygons" +
        (aLists.IsEmpty() || Net.Net.empty() ? std::string() : " of " + Net.Net) + " left on " +
        aLayerName);
  }
}

void TToSw::UpdateOrAddNetBosses(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                 TPolygonNetBosses& aBosses, TOutlineLists& aLists,
                                 const std::string& aLayerName, const std::string& aPart)
{
  std::shared_ptr<IFeature> Extrusion;
  TSwInterfaceList Added;
  for (const auto& Net : aLists)
  {
    const auto It = aBosses.ByNet.find(UpperCase(PolygonNetOf(*Net, aLayerName)));
    if (It != aBosses.ByNet.end())
    {
      const auto& Boss = aBosses.Bosses[It->second].Boss;
      bool Changed = false;
      ReplaceFeatureSketchGeometry(aDoc, Boss, *Net, &Changed);
      FStatusReportList->Add((Changed ? "Updated " : "Unchanged ") + Boss->Name() + " in " + aPart);
      continue;
    }
    if (!Extrusion)
      Extrusion = FindLayerRecordExtrusion(aDoc, aIndex);
    if (!Extrusion)
      break;
    if (aBosses.FirstTagHeld)
      Net->AttributeName = PolygonNetTag(Net->ListName);
    const std::string BossName = Net->ListName;
    if (auto Feature = CopperShapeFeature(*Net, aDoc, Extrusion, FSketchOnly))
    {
      aBosses.FirstTagHeld = true;
      Added.push_back(Feature);
      FStatusReportList->Add("Added " + BossName + " to " + aPart);
    }
  }
  if (!Added.empty())
  {
    std::shared_ptr<IFeature> Folder;
    CreateFeatureFolder(aDoc, aLayerName + "_Polygons", Added, Folder);
  }
}

// ---- the outlines of an outlining PCB into the board part

namespace
{

/// Where a new copper boss goes in the feature tree: the first of the candidates the part has,
/// else the default. By side, then by the first of "PAD", "TRACK", "POLYGON" the name holds.
void ReorderCandidates(bool aTop, const std::string& aUpperName,
                       std::vector<std::string>& aCandidates, std::string& aDefault)
{
  aDefault = aTop ? "HolePlane" : "BottomPlane";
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
    aList.ApplyFactor(FSwFactor);
    ReplaceFeatureSketchGeometry(aDoc, Boss, aList);
    return;
  }
  const auto Made = CreateBossFromOutlines(aList, aDoc);
  if (!Made)
    return;
  const std::string Name = Made->Name();
  const std::string Upper = UpperCase(Name);
  if (Upper.find("PAD") == std::string::npos && Upper.find("VIAS") == std::string::npos &&
      Upper.find("TRACK") == std::string::npos && Upper.find("POLYGON") == std::string::npos)
    return;
  std::vector<std::string> Candidates;
  std::string Target;
  ReorderCandidates(aList.Top, Upper, Candidates, Target);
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
  const auto Base = FindExtrudeFeatureByParameterValue(FAttDef, aDoc, "SwMultiLayerFeatureName",
                                                       aList.MlBaseFeatureAttributeName);
  if (!Base)
  {
    FErrorReportList->Add("Failed to find MutilLayer base feature : " +
                          aList.MlBaseFeatureAttributeName);
    return;
  }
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

void TToSw::AddOutlineFromCurrentPcbToAssembly()
{
  const TDateTime Start = Now();
  if (!InitialiseSettings(true))
    return;
  const auto Board = GetCurrentPcbBoard();
  if (!Board)
    return;
  // The reports are shown however the request ends, the refusal of a PCB of another kind included.
  const TScopeExit Report([&] { CloseOutlineRequest(Start); });
  TInterfaceList Texts;
  GetBoardObjects(Board, Texts, TObjectSet{eTextObject}, TV6_LayerSet{eV6_TopLayer});
  std::string Marker;
  if (Texts.Count() == 1)
    if (const auto Text = std::dynamic_pointer_cast<IPCB_Text>(Texts.Items(0)))
      Marker = Text->GetState_Text();
  if (Marker.find('=') == std::string::npos)
  {
    FErrorReportList->Add("the Current PCB is not an Outline PCB");
    return;
  }
  FBoardPartFileName = GetDataFromNameValueDelimitedString(Marker, "=", true);
  FLibPartExt = ExtractFileExt(FBoardPartFileName);
  FOutlinePartName = ExtractFileName(FBoardPartFileName);
  FOutlinePartPath = IncludeTrailingPathDelimiter(ExtractFilePath(FBoardPartFileName));
  FPcbAssemblyPath = FOutlinePartPath;

  bool Top = false, SilkScreen = false;
  std::string CoreName;
  const std::string FeatureName = FMultiLayerMode
                                      ? GetMlDataFromOutlineText(Marker, Top, SilkScreen, CoreName)
                                      : GetNormalDataFromOutlineText(Marker, Top, SilkScreen);
  const double Height = SilkScreen ? FSwFactor * 5000 + FCopperThickness : FCopperThickness;
  const TColor Colour = SilkScreen ? fOverlayColour : fCopperColour;
  if (FeatureName.empty())
    return;

  const auto Current = GetCurrentPcbBoard();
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
  List.BodyHeight = Height / FSwFactor;
  List.Colour = Colour;
  List.MlBaseFeatureAttributeName = CoreName + "_Attribute";
  List.Top = Top;
  List.ExtrudeSingleDir = false;
  AddOutlineListToBoardPart(List);
}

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
    aList.offset = Extrusion ? GetExtrusionDepth(Extrusion) / FSwFactor : 0;
    aList.ReverseExtrudeDir = true;
  }
  if (FMultiLayerMode)
    AddOutlineToBoardPartMultiLayer(Doc, aList);
  else
    AddOutlineToBoardPartSingleLayer(Doc, aList);
}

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

// Updating an existing board model from the PCB: the geometry of a tagged feature's sketch replaced
// in place, left as it is when it already holds what the PCB gives, and the copper bosses and the
// sketches of open copper shapes that follow the PCB.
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
#include "swbuilder/SwBuilderNumbers.h"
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
      aKeys.push_back(EntityKey(
          ekText, Construction,
          {At->X(), At->Y(), Format.CharHeight, Format.WidthFactor * cTextWidthOnGridFactor},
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
        Placed.push_back(
            EntityKey(ekText, false,
                      {Text.X1, Text.Y1, Text.Height, E.TextWidthFactor * cTextWidthOnGridFactor},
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

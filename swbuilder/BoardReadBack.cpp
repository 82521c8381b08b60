// Reading the board part back into the PCB: the sketches of its tagged features as outline lists in
// host units, the board document to read, the layer documents of a board assembly, and the board
// outline, mounting holes and cut-outs written into the PCB.
#include "board3d/ReadBackMatching.h"
#include "board3d/ShapeCover.h"
#include "geometry/EqualArcStrokes.h"
#include "geometry/GeometryNumbers.h"
#include "pcbaccess/BoardShape.h"
#include "pcbaccess/CutOuts.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PadsAndVias.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"
#include "swlayer/SketchReadBack.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace
{

/// The components of an assembly by the element name of their tag (upper-cased), the first of
/// each name; one walk over the assembly's attributes.
std::unordered_map<std::string, std::shared_ptr<IComponent2>>
ComponentsByElementName(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  std::unordered_map<std::string, std::shared_ptr<IComponent2>> Index;
  TSwInterfaceList Attributes;
  GetModelAttributes(aAssembly, Attributes);
  for (const auto& Entry : Attributes)
  {
    const auto Attribute = std::dynamic_pointer_cast<IAttribute>(Entry);
    const auto Component =
        Attribute ? std::dynamic_pointer_cast<IComponent2>(Attribute->GetEntity()) : nullptr;
    if (Component)
      Index.try_emplace(UpperCase(GetAttributeParameterValue(Attribute, "SwElementName")),
                        Component);
  }
  return Index;
}

/// The tags of the copper bosses whose depth is the copper thickness, in the order they are
/// looked for.
constexpr const char* cCopperBossTags[] = {"SwTopPadsBoss",     "SwBottomPadsBoss",
                                           "SwTopTracksBoss",   "SwBottomTracksBoss",
                                           "SwTopPolygonsBoss", "SwBottomPolygonsBoss"};

/// Takes out of aHoles (one plating) each hole that a pad of aPads has at its place with its
/// plating: a round hole of its diameter, a slot of its width, length and direction (within 0.01
/// mil); and that pad out of aPads: what is left are the model's new holes and the pads of the
/// holes the model no longer has.
void KeepHolesThePcbHas(const std::shared_ptr<IPCB_Board>& aBoard, TBoardOutlineObjectList& aHoles,
                        bool aPlated, TInterfaceList& aPads)
{
  if (!aBoard)
    return;
  const double XOrigin = aBoard->GetState_XOrigin(), YOrigin = aBoard->GetState_YOrigin();
  const double Tol = cSameGeometryToleranceInHostUnits;
  const auto SamePlace = [&](IPCB_Pad& aPad, double aX, double aY, TExtendedHoleType aType)
  {
    return aPad.GetState_Plated() == aPlated && aPad.GetState_HoleType() == aType &&
           std::fabs(double(aPad.GetState_XLocation()) - XOrigin - aX) <= Tol &&
           std::fabs(double(aPad.GetState_YLocation()) - YOrigin - aY) <= Tol;
  };
  const auto SameHole = [&](TBoardOutlineObjectList& aLoop, IPCB_Pad& aPad)
  {
    const auto& Hole = *aLoop.GetRecord(0);
    if (aLoop.Count() == 1)
      return (Hole.Element == etCircularPad || Hole.Element == etCircle) &&
             SamePlace(aPad, Hole.xc, Hole.yc, eRoundHole) &&
             std::fabs(double(aPad.GetState_HoleSize()) - 2 * Hole.Rad) <= Tol;
    TSlotHole Slot;
    return SlotOfLoop(aLoop, Slot) && SamePlace(aPad, Slot.X, Slot.Y, eSlotHole) &&
           std::fabs(double(aPad.GetState_HoleSize()) - Slot.Width) <= Tol &&
           std::fabs(double(aPad.GetState_HoleWidth()) - Slot.Length) <= Tol &&
           SameSlotDirection(aPad.GetState_Rotation() + aPad.GetState_HoleRotation(), Slot.Angle,
                             cSameSlotDirectionInDegrees);
  };
  // The holes as the import makes them, one closed loop each (a slot is four elements); a list
  // that does not close is taken element by element.
  std::vector<std::shared_ptr<TBoardOutlineObjectList>> Loops;
  if (!ClosedLoopsOf(aHoles, cOutlineLoopToleranceInHostUnits, Loops))
    for (int i = 0; i < aHoles.Count(); ++i)
    {
      Loops.push_back(std::make_shared<TBoardOutlineObjectList>());
      Loops.back()->AddFromRecord(*aHoles.GetRecord(i));
    }
  TBoardOutlineObjectList New;
  for (const auto& Loop : Loops)
  {
    bool Known = false;
    for (int p = 0; p < aPads.Count() && !Known && !Loop->IsEmpty(); ++p)
      if (const auto Pad = aPads.ItemAs<IPCB_Pad>(p); Pad && SameHole(*Loop, *Pad))
      {
        aPads.Delete(p);
        Known = true;
      }
    if (!Known)
      New.AddDataFromList(*Loop);
  }
  aHoles.ClearList();
  aHoles.AddDataFromList(New);
}

/// One hole of the model: its centre, drill (a slot's width) and a slot's length and direction.
struct TModelHole
{
  bool Slot = false;
  TSlotHole Shape;
};

/// The holes of a list, one closed loop each; none when the list does not close.
std::vector<TModelHole> HolesOfList(const TBoardOutlineObjectList& aHoles)
{
  std::vector<TModelHole> Holes;
  TBoardOutlineObjectList Copy;
  Copy.AddDataFromList(aHoles);
  std::vector<std::shared_ptr<TBoardOutlineObjectList>> Loops;
  if (!ClosedLoopsOf(Copy, cOutlineLoopToleranceInHostUnits, Loops))
    return Holes;
  for (const auto& Loop : Loops)
  {
    TModelHole Hole;
    const auto& First = *Loop->GetRecord(0);
    if (Loop->Count() == 1 && (First.Element == etCircularPad || First.Element == etCircle))
    {
      Hole.Shape.X = First.xc;
      Hole.Shape.Y = First.yc;
      Hole.Shape.Width = 2 * First.Rad;
    }
    else if (SlotOfLoop(*Loop, Hole.Shape))
      Hole.Slot = true;
    else
      continue;
    Holes.push_back(Hole);
  }
  return Holes;
}

/// Records, for each of the model's new holes of one plating (aHoles) that a gone pad of aGone
/// held before the model moved or redrilled it, that pad's name and ring at the hole's new centre:
/// the hole comes back under its own name, with its pad and net. A gone pad of the plating and
/// kind pairs with the hole at its place (redrilled), else with the nearest hole of its drill and
/// slot size (moved); each pad with one hole at most.
void PairMovedHoles(const std::shared_ptr<IPCB_Board>& aBoard,
                    const TBoardOutlineObjectList& aHoles, bool aPlated,
                    const TInterfaceList& aGone, std::unordered_set<int>& aPaired,
                    TRecordedHoles& aRecorded)
{
  const double XOrigin = aBoard->GetState_XOrigin(), YOrigin = aBoard->GetState_YOrigin();
  const double Tol = cSameGeometryToleranceInHostUnits;
  for (const TModelHole& Hole : HolesOfList(aHoles))
  {
    int Best = -1;
    double BestDistance = 0;
    for (int p = 0; p < aGone.Count(); ++p)
    {
      const auto Pad = aGone.ItemAs<IPCB_Pad>(p);
      if (!Pad || aPaired.count(p) > 0 || Pad->GetState_Plated() != aPlated ||
          Pad->GetState_HoleType() != (Hole.Slot ? eSlotHole : eRoundHole))
        continue;
      const double Distance =
          std::hypot(double(Pad->GetState_XLocation()) - XOrigin - Hole.Shape.X,
                     double(Pad->GetState_YLocation()) - YOrigin - Hole.Shape.Y);
      const bool SameDrill =
          std::fabs(double(Pad->GetState_HoleSize()) - Hole.Shape.Width) <= Tol &&
          (!Hole.Slot || std::fabs(double(Pad->GetState_HoleWidth()) - Hole.Shape.Length) <= Tol);
      if ((Distance <= Tol || SameDrill) && (Best < 0 || Distance < BestDistance))
      {
        Best = p;
        BestDistance = Distance;
      }
    }
    if (Best < 0)
      continue;
    aPaired.insert(Best);
    const auto Pad = aGone.ItemAs<IPCB_Pad>(Best);
    aRecorded.Put(Hole.Shape.X, Hole.Shape.Y,
                  {Pad->GetState_Name(), Pad->GetState_TopXSize(), Pad->GetState_TopYSize(),
                   Hole.Slot, Pad->GetState_Rotation(), Pad->GetState_HoleRotation()});
  }
}

/// What a mounting hole's pad holds besides its place and drill: the copper ring, the plating
/// and the net. A hole the model moved or redrilled is made again and takes its ring and net back.
struct THoleRing
{
  TCoord XSize = 0;
  TCoord YSize = 0;
  TShape Shape = eRounded;
  bool Plated = false;
  std::shared_ptr<IPCB_Net> Net;
  /// A slot's pad rotation and the slot's within it (degrees).
  bool Slot = false;
  double Rotation = 0, HoleRotation = 0;
};

/// The rings of aPads by upper-cased name.
std::unordered_map<std::string, THoleRing> RingsByName(const TInterfaceList& aPads)
{
  std::unordered_map<std::string, THoleRing> Rings;
  for (int i = 0; i < aPads.Count(); ++i)
    if (const auto Pad = aPads.ItemAs<IPCB_Pad>(i))
      Rings[UpperCase(Pad->GetState_Name())] = {Pad->GetState_TopXSize(),
                                                Pad->GetState_TopYSize(),
                                                Pad->GetState_TopShape(),
                                                Pad->GetState_Plated(),
                                                Pad->GetNet(),
                                                Pad->GetState_HoleType() == eSlotHole,
                                                Pad->GetState_Rotation(),
                                                Pad->GetState_HoleRotation()};
  return Rings;
}

/// Gives each of the board's free pads with aPrefix whose name and plating have a ring in aRings
/// that ring (never smaller than its hole) and net; the number of pads given one. A hole of the
/// other plating is another hole that took a free name: it keeps the pad it was made with.
int GiveRingsBack(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aPrefix,
                  const std::unordered_map<std::string, THoleRing>& aRings)
{
  if (aRings.empty())
    return 0;
  TInterfaceList Pads;
  GetFreePadsWithPrefix(aBoard, aPrefix, Pads);
  const auto Server = PcbServerPreProcess();
  const TScopeExit CloseBracket([&] { PcbServerPostProcess(Server); });
  int Given = 0;
  for (int i = 0; i < Pads.Count(); ++i)
  {
    const auto Pad = Pads.ItemAs<IPCB_Pad>(i);
    const auto At = Pad ? aRings.find(UpperCase(Pad->GetState_Name())) : aRings.end();
    if (At == aRings.end() || At->second.Plated != Pad->GetState_Plated())
      continue;
    const THoleRing& Ring = At->second;
    const TCoord Hole = Pad->GetState_HoleSize();
    SendBeginModify(Pad);
    Pad->SetState_TopShape(Ring.Shape);
    Pad->SetState_TopXSize(std::max(Ring.XSize, Hole));
    Pad->SetState_TopYSize(std::max(Ring.YSize, Hole));
    // A moved slot lying as it lay keeps its pad turned as it was.
    if (Ring.Slot && Pad->GetState_HoleType() == eSlotHole &&
        SameSlotDirection(Ring.Rotation + Ring.HoleRotation,
                          Pad->GetState_Rotation() + Pad->GetState_HoleRotation(),
                          cSameSlotDirectionInDegrees))
    {
      Pad->SetState_Rotation(Ring.Rotation);
      Pad->SetState_HoleRotation(Ring.HoleRotation);
    }
    Pad->SetNet(Ring.Net);
    SendEndModify(Pad);
    ++Given;
  }
  return Given;
}

/// A sketch's elements mirrored onto the board's axes. Each arc stays counter-clockwise: mirrored
/// along one axis it runs the other way, so its ends are exchanged; its angles are taken from its
/// mirrored ends.
void TurnOntoBoard(TBoardOutlineObjectList& aList, bool aAlongX, bool aAlongY)
{
  aList.Mirror(aAlongX, aAlongY, false);
  for (int i = 0; i < aList.Count(); ++i)
  {
    auto& Arc = *aList.GetRecord(i);
    if (Arc.Element != etArc)
      continue;
    if (aAlongX != aAlongY)
    {
      std::swap(Arc.X1, Arc.X2);
      std::swap(Arc.Y1, Arc.Y2);
    }
    Arc.CalculateArcAnglesUsingEndPoints();
  }
}

/// A document's file name, or its title when it has no file yet.
std::string DocumentNameOf(const std::shared_ptr<IModelDoc2>& aDoc)
{
  const std::string Path = aDoc->GetPathName();
  return Path.empty() ? aDoc->GetTitle() : ExtractFileName(Path);
}

} // namespace

// ---- sketches into outline lists

bool TToSw::ReadSketchOutlines(const std::shared_ptr<ISketch>& aSketch,
                               TBoardOutlineObjectList& aList, bool aHoles, bool aOnBoard)
{
  if (!aSketch)
    return true;
  const auto Feature = aSketch->GetFeature();
  const std::string Name = Feature ? Feature->Name() : std::string();
  int XSign = 1, YSign = 1;
  if (!aOnBoard)
    IsSketchTransformFlipped(aSketch, FOrientationIsFront, XSign, YSign);
  else if (!SketchAxesOnBoard(aSketch, FOrientationIsFront, XSign, YSign))
  {
    FErrorReportList->Add("Not read : the sketch of " + Name + " does not lie along the board");
    return false;
  }
  // The elements of this sketch alone are mirrored and scaled: the list may hold earlier ones.
  TBoardOutlineObjectList Read;
  try
  {
    GetSketchLines(aSketch, Read);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception getting Line data from Sketch ") + E.what());
  }
  try
  {
    GetSketchArcs(aSketch, aHoles, Read);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception getting Arc data from Sketch") + E.what());
  }
  try
  {
    AddSketchSegmentsToOutlineList(aSketch, true, Read);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception getting Spline data from Sketch | ") + E.what());
  }
  if (aOnBoard && (XSign == -1 || YSign == -1))
    TurnOntoBoard(Read, XSign == -1, YSign == -1);
  else
    Read.Mirror(XSign == -1, YSign == -1, false);
  Read.ApplyFactor(1 / FSwFactor);
  aList.MoveObjectsFromList(Read);

  if (aSketch->GetParabolaCount() > 0)
    FErrorReportList->Add("Sketch contains an unsupported element : Parabola | " + Name);
  if (aSketch->GetPolylineCount() > 0)
    FErrorReportList->Add("Sketch contains an unsupported element : Polyline | " + Name);
  if (aSketch->GetEllipseCount() > 0)
    FErrorReportList->Add("Sketch contains an unsupported element : Ellipse | " + Name);
  return true;
}

bool TToSw::ReadFeatureSketch(const std::shared_ptr<IFeature>& aFeature,
                              TBoardOutlineObjectList& aList, bool aHoles)
{
  return !aFeature || ReadSketchOutlines(GetProfileSketch(aFeature), aList, aHoles);
}

// ---- the board document and the layer documents of a board assembly

std::shared_ptr<IModelDoc2> TToSw::GetBoardMdocForImport()
{
  const auto Active = FSwApp ? FSwApp->IActiveDoc2() : nullptr;
  if (!Active)
    return nullptr;
  const int Type = Active->GetType();
  if (Type == swDocASSEMBLY)
  {
    if (!HasBoardOutlinePart(FAttDef, Active))
      return Active;
    bool Panel = false;
    auto Board = GetBoardOrPanelPartDoc(Active, Panel);
    if (!Board)
      FErrorReportList->Add("Failed to find Board Outline Part, cannot continue with Update");
    return Board;
  }
  if (Type == swDocPART)
    return Active;
  std::shared_ptr<IModelDoc2> Board;
  GetBoardPartDoc(Board);
  return Board;
}

void TToSw::RefuseBoardOfRegions(const std::shared_ptr<IModelDoc2>& aDoc)
{
  if (!aDoc)
    return;
  bool Regions = fIsRigidFlexPcb;
  if (!Regions && aDoc->GetType() == swDocASSEMBLY)
  {
    TSwInterfaceList Attributes;
    GetModelAttributes(aDoc, Attributes);
    for (size_t i = 0; i < Attributes.size() && !Regions; ++i)
      if (const auto Tag = std::dynamic_pointer_cast<IAttribute>(Attributes[i]))
        Regions = TaggedComponentRole(FAttDef,
                                      std::dynamic_pointer_cast<IComponent2>(Tag->GetEntity())) ==
                  TTaggedComponentRole::tcRegion;
  }
  if (!Regions)
    return;
  // The regions' outlines, holes and cut-outs do not make the PCB's one board outline back: the
  // board is left as it is, and the command fails with the reason.
  const std::string Text = "Not read : " + DocumentNameOf(aDoc) +
                           " is a rigid-flex model, its board is one part per board region";
  FErrorReportList->Add(Text);
  throw Exception(Text);
}

bool TToSw::ModelOfThisPcbOrAccepted(const std::shared_ptr<IModelDoc2>& aDoc,
                                     const std::string& aWhat)
{
  if (!aDoc || !FBoard)
    return true;
  const std::string Source = SourcePcbOfBoardDocument(aDoc);
  const std::string Own = FBoard->GetState_FileName();
  if (Source.empty() || SameText(Source, Own))
    return true;
  const std::string Key = aDoc->GetPathName();
  if (fOtherPcbModelAsked.empty() || !SameText(fOtherPcbModelAsked, Key))
  {
    fOtherPcbModelAsked = Key.empty() ? DocumentNameOf(aDoc) : Key;
    const std::string Name = DocumentNameOf(aDoc);
    fOtherPcbModelAccepted =
        MessageBox("The model " + Name + " was built from " + Source + ", not from " + Own +
                       ". Continue?",
                   FProductName, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    if (!fOtherPcbModelAccepted)
      FStatusReportList->Add(aWhat + " : the model " + Name + " was built from " + Source);
  }
  if (!fOtherPcbModelAccepted)
    fModelReadDeclined = true;
  return fOtherPcbModelAccepted;
}

void TToSw::GetBoardOutlineDocList(const std::shared_ptr<IModelDoc2>& aMdoc, TStringList& aDocs)
{
  const auto Components = ComponentsByElementName(aMdoc);
  for (int i = 0; i < fMultiLayerObjectList->Count(); ++i)
  {
    const auto At = Components.find(
        UpperCase(fMultiLayerObjectList->GetLayerRecord(i)->fLayerObjectParamValue));
    if (At != Components.end())
      aDocs.Add(At->second->GetPathName());
  }
}

void TToSw::GetSortedDocListForBoardOutlineAssembly(const std::shared_ptr<IModelDoc2>& aMdoc,
                                                    TSwInterfaceList& aDocs)
{
  const auto Components = ComponentsByElementName(aMdoc);
  for (int i = 0; i < fMultiLayerObjectList->Count(); ++i)
  {
    const auto At = Components.find(
        UpperCase(fMultiLayerObjectList->GetLayerRecord(i)->fLayerObjectParamValue));
    if (At == Components.end())
      continue;
    std::shared_ptr<IModelDoc2> Doc = At->second->GetModelDoc();
    if (!Doc)
      SwOpenExt(At->second->GetPathName(), Doc);
    if (Doc)
      aDocs.push_back(Doc);
  }
}

void TToSw::LayerDocumentsOfBoard(const std::shared_ptr<IModelDoc2>& aBoard,
                                  TSwInterfaceList& aDocs)
{
  if (!aBoard || aBoard->GetType() != swDocASSEMBLY)
    return;
  TSwInterfaceList Attributes;
  GetModelAttributes(aBoard, Attributes);
  // Each layer document counts once, however often it is placed or tagged: a panel places one
  // board several times.
  std::unordered_set<std::string> Seen;
  for (const auto& Entry : Attributes)
  {
    const auto Attribute = std::dynamic_pointer_cast<IAttribute>(Entry);
    const auto Component =
        Attribute ? std::dynamic_pointer_cast<IComponent2>(Attribute->GetEntity()) : nullptr;
    if (!Component || !Seen.insert(UpperCase(Component->GetPathName())).second)
      continue;
    std::shared_ptr<IModelDoc2> Doc = Component->GetModelDoc();
    if (!Doc)
      SwOpenExt(Component->GetPathName(), Doc);
    if (Doc)
      aDocs.push_back(Doc);
  }
}

std::shared_ptr<IFeature>
TToSw::GetBoardOutlineFeatureUsingPregpregOrCoreParam(const std::shared_ptr<IModelDoc2>& aMdoc)
{
  if (auto Prepreg =
          FindExtrusionByParameterValue(FAttDef, aMdoc, "SwMultiLayerFeatureType", "Prepreg"))
    return Prepreg;
  return FindExtrusionByParameterValue(FAttDef, aMdoc, "SwMultiLayerFeatureType", "Core");
}

std::shared_ptr<IFeature>
TToSw::GetBoardOutlineExtrusionDepth(const std::shared_ptr<IModelDoc2>& aMdoc)
{
  return FindBoardOutlineExtrusion(FAttDef, aMdoc);
}

namespace
{

/// The holes a mounting-hole cut's tag aTag records; none without the tag or the record.
TRecordedHoles RecordedHolesOf(const std::shared_ptr<IAttributeDef>& aDef,
                               const std::shared_ptr<IFeature>& aCut, const char* aTag)
{
  const auto Tag = aCut ? FindEntityAttributeByNamePart(aDef, aCut, aTag) : nullptr;
  return Tag ? TRecordedHoles::FromText(GetAttributeParameterValue(Tag, cRecordedHolesParameter))
             : TRecordedHoles();
}

} // namespace

void TToSw::ReadThicknessFrom3D(const std::shared_ptr<IModelDoc2>& aBoard,
                                const std::shared_ptr<IModelDoc2>& aPart)
{
  // The whole board's depth, whatever the PCB's own stack-up: every layer part a board assembly
  // places (one per core or prepreg of a board built per layer), else the board part alone.
  TSwInterfaceList Docs;
  LayerDocumentsOfBoard(aBoard, Docs);
  if (Docs.empty() && aPart)
    Docs.push_back(aPart);
  double Thickness = 0;
  for (const auto& Entry : Docs)
  {
    const double Depth = GetExtrusionDepth(GetBoardOutlineFeatureUsingPregpregOrCoreParam(
        std::dynamic_pointer_cast<IModelDoc2>(Entry)));
    if (Depth != -1)
      Thickness += Depth;
  }
  fBoardThicknessFrom3D = Thickness;
  for (const char* Tag : cCopperBossTags)
    if (const auto Boss = FindFeatureByTypeAndAttributeName(FAttDef, aPart, "Boss", Tag))
    {
      fCopperThicknessFrom3D = GetExtrusionDepth(Boss);
      break;
    }
}

namespace
{

/// The depth a build per layer gives its layer parts (host units): their dielectrics alone, the
/// copper between them being no part's depth; aWhole (the PCB's thickness) for a board built as
/// one part. aMetresPerHostUnit: the scale of a stack list held in metres.
double BuiltDepth(bool aPerLayer, const TMultiLayerObjectList* aStack, double aWhole,
                  double aMetresPerHostUnit)
{
  if (!aPerLayer || !aStack || aStack->fCopperInRecordThickness || !(aMetresPerHostUnit > 0))
    return aWhole;
  double Dielectrics = 0;
  for (const auto& Record : *aStack)
    Dielectrics += Record->fLayerObjectThickness;
  if (aStack->fUnitsFlag == suSolidWorksUnits)
    Dielectrics /= aMetresPerHostUnit;
  return Dielectrics > 0 ? Dielectrics : aWhole;
}

} // namespace

void TToSw::ReportThicknessOfModel()
{
  // The stack-up is the designer's: a board made thicker or thinner in the model is said, and
  // the PCB keeps its own thickness until the designer changes its stack-up. The model is
  // weighed against the depth a build gives the PCB's stack, and shown with the copper a build
  // per layer leaves out added back.
  const double Model = fBoardThicknessFrom3D / FSwFactor;
  const double Built = BuiltDepth(FMultiLayerMode, fMultiLayerObjectList.get(),
                                  fBoardThicknessInPcbUnits, FSwFactor);
  if (Model > 0 && std::fabs(Model - Built) > cSameGeometryToleranceInHostUnits)
    FStatusReportList->Add("Board thickness changed in the model : " +
                           ShownLength(Model + fBoardThicknessInPcbUnits - Built) +
                           " | the PCB keeps " + ShownLength(fBoardThicknessInPcbUnits));
}

// ---- outline, mounting holes and cut-outs into the PCB

std::shared_ptr<IFeature> TToSw::MountingHoleCutOf(const std::shared_ptr<IModelDoc2>& aPart,
                                                   bool aPlated)
{
  // The builder names each hole cut's tag after its extrusion ("BoardOutline_SwPthMhCutAttribute"),
  // so the tag is looked for within the instance name, as the update of the holes does.
  return FindFeatureByTypeAndAttributeNamePart(
      FAttDef, aPart, "Cut", aPlated ? "SwPthMhCutAttribute" : "SwNpthMhCutAttribute");
}

bool TToSw::IsTheBoardsOutline(const TBoardOutlineObjectList& aOutline)
{
  // The board's shape alone, or with its cut-outs where the model's outline sketch holds them.
  TOutlineLists Lists;
  const bool Closed = GetBoardShapeAndCutOutLists(FBoard, fCutOutlinesToArcs, Lists);
  if (Lists.IsEmpty() || !Closed)
    return false;
  if (SameShape(aOutline, *Lists.First(), cSameShapeToleranceInHostUnits))
    return true;
  TBoardOutlineObjectList WithCutOuts;
  WithCutOuts.AddObjectListsToList(Lists);
  return Lists.Count() > 1 && SameShape(aOutline, WithCutOuts, cSameShapeToleranceInHostUnits);
}

void TToSw::ImportBoardOutlineAndHoles(const std::shared_ptr<IModelDoc2>& aPart, bool aBoardOutline,
                                       bool aMountingHoles)
{
  TBoardOutlineObjectList Outline, PlatedHoles, NonPlatedHoles;
  const auto Extrusion = FindBoardOutlineExtrusion(FAttDef, aPart);
  ReadFeatureSketch(Extrusion, Outline, false);
  std::shared_ptr<IFeature> PlatedCut, NonPlatedCut;
  bool HolesRead = true;
  if (Extrusion)
  {
    PlatedCut = MountingHoleCutOf(aPart, true);
    NonPlatedCut = MountingHoleCutOf(aPart, false);
    HolesRead = ReadFeatureSketch(PlatedCut, PlatedHoles, true);
    HolesRead = ReadFeatureSketch(NonPlatedCut, NonPlatedHoles, true) && HolesRead;
  }
  if (aBoardOutline && !Outline.IsEmpty())
  {
    if (IsTheBoardsOutline(Outline))
      FStatusReportList->Add("Board outline unchanged");
    else
      UpdateBoardOutlineInVedidi(Outline, true, false);
    // A new PCB had no outline to update: its row says the outline was made.
    if (const int Last = FStatusReportList->Count() - 1;
        fNewPcbRequest && Last >= 0 && (*FStatusReportList)[Last] == "Board Outline Updated")
      FStatusReportList->Put(Last, "Board outline made");
  }
  // Without the outline extrusion, or with a hole sketch that could not be read, no hole was
  // read: the PCB's mounting holes are left as they are rather than deleted for nothing.
  if (!aMountingHoles || !Extrusion || !HolesRead)
    return;
  // A hole the model has where the PCB has it (place, diameter, plating) leaves its pad as it is,
  // name, pad size and net included; only the pads of holes the model no longer has are offered
  // for deletion, and only the model's other holes are made.
  TInterfaceList Gone;
  GetFreePadsWithPrefix(FBoard, MountingHolePrefix(), Gone);
  const int Holes = Gone.Count();
  KeepHolesThePcbHas(FBoard, PlatedHoles, true, Gone);
  KeepHolesThePcbHas(FBoard, NonPlatedHoles, false, Gone);
  const int Count = Gone.Count();
  // A hole the model moved or redrilled is made again under the name its pad leaves free: it
  // takes back that pad's ring and net (its plating is that pad's too, the model's cut says so),
  // and only its place and drill follow the model.
  std::unordered_map<std::string, THoleRing> Rings;
  // The names and pads the builder recorded come back with the holes it made; a model without
  // them (made by hand) has its holes named in reading order.
  auto Plated = RecordedHolesOf(FAttDef, PlatedCut, "SwPthMhCutAttribute");
  auto NonPlated = RecordedHolesOf(FAttDef, NonPlatedCut, "SwNpthMhCutAttribute");
  if (Count > 0 &&
      MessageDlg("There are " + IntToStr(Count) + " Mounting Holes, do you want to delete them?",
                 mtInformation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes)
  {
    // A hole the model moved keeps the name of the pad it leaves.
    std::unordered_set<int> Paired;
    PairMovedHoles(FBoard, PlatedHoles, true, Gone, Paired, Plated);
    PairMovedHoles(FBoard, NonPlatedHoles, false, Gone, Paired, NonPlated);
    Rings = RingsByName(Gone);
    DeletePrimitivesFromBoard(FBoard, Gone);
  }
  if (!PlatedHoles.IsEmpty())
    UpdateBoardOutlineInVedidi(PlatedHoles, false, true, &Plated);
  if (!NonPlatedHoles.IsEmpty())
    UpdateBoardOutlineInVedidi(NonPlatedHoles, false, false, &NonPlated);
  GiveRingsBack(FBoard, MountingHolePrefix(), Rings);
  // A new PCB had no hole to keep: the row naming the new PCB counts the holes made.
  if (!fNewPcbRequest)
    FStatusReportList->Add("Mounting holes : " + IntToStr(Holes - Count) + " unchanged");
}

void TToSw::ImportCutOuts(const std::shared_ptr<IModelDoc2>& aPart)
{
  TSwInterfaceList Cuts;
  GetCutFeaturesByElementName(aPart, FAttDef, true, Cuts);
  // The builder names each cut after the outline extrusion it cuts and the PCB's region
  // ("BoardOutline_CutOut_1"): the region gets its own name back, so that a round trip keeps it.
  const auto Extrusion = FindBoardOutlineExtrusion(FAttDef, aPart);
  const std::string BuilderPrefix = Extrusion ? Extrusion->Name() + "_" : std::string();
  TOutlineLists Kept(true);
  // A cut suppressed or not closed is skipped, and the PCB keeps its cut-out.
  bool Skipped = false;
  for (const auto& Entry : Cuts)
  {
    const auto Cut = std::dynamic_pointer_cast<IFeature>(Entry);
    if (!Cut)
      continue;
    if (Cut->IsSuppressed())
    {
      Skipped = true;
      continue;
    }
    auto List = std::make_shared<TBoardOutlineObjectList>();
    List->ListName = Cut->Name();
    if (!BuilderPrefix.empty() && List->ListName.size() > BuilderPrefix.size() &&
        List->ListName.Str().compare(0, BuilderPrefix.size(), BuilderPrefix) == 0)
      List->ListName.Edit().erase(0, BuilderPrefix.size());
    // The cut-outs are replaced all together: one that cannot be read leaves them all as they are.
    if (!ReadFeatureSketch(Cut, *List, false))
      return;
    if (List->MakeShape(cCutOutShapeToleranceInHostUnits))
    {
      // A new PCB's regions are made from these lists; an import keeps a region the model
      // holds unchanged and writes a moved one, stroked alike (AddRegionsWithHolesFromList).
      if (fNewPcbRequest)
        StrokeArcsInEqualSteps(*List, cCutOutShapeToleranceInHostUnits);
      Kept.Add(List);
    }
    else
    {
      FErrorReportList->Add("Cut-out sketch is not one closed shape : " + Cut->Name());
      Skipped = true;
    }
  }
  // Where the build makes cut-outs, a model left with none had each of the PCB's deleted.
  TInterfaceList Regions;
  if (Kept.Count() == 0 && !Skipped && fDoCutOuts && !fIsRigidFlexPcb && !fNewPcbRequest)
    GetSimpleCutOutRegions(FBoard, Regions);
  if (Kept.Count() > 0 || Regions.Count() > 0)
    UpdateCutOutsInVedidi(Kept);
}

bool TToSw::BoardAndPartForImport(std::shared_ptr<IModelDoc2>& aBoard,
                                  std::shared_ptr<IModelDoc2>& aPart, bool aNewPcb)
{
  aBoard = GetBoardMdocForImport();
  if (!aBoard)
  {
    FErrorReportList->Add("Failed to get Board Part for Import");
    NotDone("Failed to get Board Part for Import");
    return false;
  }
  RefuseBoardOfRegions(aBoard);
  // A new PCB is made from whatever model is in front; an existing PCB reads its own.
  if (!aNewPcb && !ModelOfThisPcbOrAccepted(aBoard, "Nothing read"))
  {
    aBoard = nullptr;
    return false;
  }
  aPart = BoardPartOfBoardDoc(aBoard);
  if (!aPart)
  {
    FErrorReportList->Add(
        "Failed to get Mdoc for Board Outline part in the Board Outline assembly");
    return false;
  }
  return true;
}

void TToSw::ImportBoardPart(bool aBoardOutline, bool aCutOuts, bool aMountingHoles,
                            bool aCreateNewPcb, bool& aFailed)
{
  aFailed = true;
  std::shared_ptr<IModelDoc2> Board, Part;
  if (!BoardAndPartForImport(Board, Part, aCreateNewPcb))
    return;
  aFailed = false;
  FOrientationIsFront = OrientationFromBoardPart(Part);
  ReadThicknessFrom3D(Board, Part);
  // The parts of a new PCB stand on the model's board, not on the one the link was opened with.
  if (aCreateNewPcb)
  {
    try
    {
      SetNewPcbStackFromModel(Board, Part);
    }
    catch (const EConvertError& Error)
    {
      FErrorReportList->Add("The model's board depth cannot be read : " +
                            std::string(Error.what()));
    }
  }
  else
    ReportThicknessOfModel();
  if ((aBoardOutline || aMountingHoles) && !FindBoardOutlineExtrusion(FAttDef, Part))
    FErrorReportList->Add("No Board Outline feature found in : " + Part->GetTitle());
  if (aBoardOutline || aMountingHoles)
    ImportBoardOutlineAndHoles(Part, aBoardOutline, aMountingHoles);
  if (aCutOuts)
    ImportCutOuts(Part);
  if (aCreateNewPcb && FDoKeepouts)
    ImportKeepoutsOf(Board);
  if (aCreateNewPcb && FDoHeightRules)
    ImportHeightRulesOf(Board, false, nullptr);
}

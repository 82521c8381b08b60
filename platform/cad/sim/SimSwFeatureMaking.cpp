// Making features in a document of the substitute CAD program: offset planes, extrusions, cuts
// and revolves from the selected sketch, folders and coordinate systems; the feature tree's counts
// and switches.
#include "platform/cad/sim/SimSldWorks.h"

#include <algorithm>
#include <cmath>

namespace
{

/// The frame of a sketch or offset plane on a planar face: the default plane parallel to the face,
/// moved to it, with u turned round when the face looks the other way.
bool FaceFrame(const TSimSwFace& aFace, TSimFrame& aFrame)
{
  if (!aFace.Planar())
    return false;
  for (const TSimFrame& D : {FrontFrame(), TopFrame(), RightFrame()})
  {
    // The comparisons are exact, so a face slanted to all three default planes matches none of
    // them and gives no frame.
    const bool Same = D.N == aFace.NormalVector();
    if (!Same && !(Clean(D.N * -1.0) == aFace.NormalVector()))
      continue;
    // Only the part of the way to the face that runs along the normal is added, so the origin
    // stays in line with the default plane's own. With that origin at zero and the normal (0, 0,
    // 1), a face point (3, 4, 5) gives the origin (0, 0, 5).
    const TSimVec3 Origin = D.Origin + D.N * Dot(aFace.PointOn - D.Origin, D.N);
    // Turning u while v stays reverses the cross product of the two, so the frame faces the way
    // the face looks and stays right-handed.
    aFrame = TSimFrame::Make(Origin, Same ? D.U : Clean(D.U * -1.0), D.V);
    return true;
  }
  return false;
}

} // namespace

// Finds the plane to build on from the selection: the first usable entry in order wins and the
// others are passed over. The results are written only on success. aRefFace is -1 for a plane,
// else the face's position within the feature given in aRef.
bool SimSwSelectionFrame(TSimSwModel& aModel, TSimFrame& aFrame,
                         std::shared_ptr<TSimSwFeature>& aRef, int& aRefFace)
{
  for (const auto& S : aModel.Selection)
  {
    if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(S.Object); F && F->Plane())
    {
      aFrame = F->Plane()->Frame;
      aRef = F;
      aRefFace = -1;
      return true;
    }
    if (auto Face = std::dynamic_pointer_cast<TSimSwFace>(S.Object))
    {
      auto Owner = Face->Feature.lock();
      // The owner and its document are checked before FaceFrame, so a face of another document, or
      // one whose feature is gone, never touches aFrame.
      if (Owner && Owner->Model == &aModel && FaceFrame(*Face, aFrame))
      {
        aRef = Owner;
        aRefFace = Face->IndexInFeature;
        return true;
      }
    }
  }
  return false;
}

std::shared_ptr<IFeature> TSimSwModel::CreatePlaneAtOffset3(double aDistance, bool aReverse,
                                                            bool aAutoSize)
{
  // The call is entered before anything is checked, so it is logged and counted towards an armed
  // fault even when it is then refused.
  if (Session->Enter("IModelDoc2.CreatePlaneAtOffset3",
                     std::to_string(aDistance) + (aReverse ? " true" : " false")) != sfNone)
    return nullptr;
  (void)aAutoSize;
  // A selected face supplies its normal and a point on it to the frame below, so the geometry is
  // brought up to date before the selection is read.
  EnsureGeometry();
  TSimFrame Frame;
  std::shared_ptr<TSimSwFeature> Ref;
  int RefFace = -1;
  if (!SimSwSelectionFrame(*this, Frame, Ref, RefFace))
    return nullptr;
  const double Along = aReverse ? -aDistance : aDistance;
  // Only the origin moves; the axes stay those of the base. From an origin at z = 0.03, a distance
  // of 0.01 gives 0.04, or 0.02 when reversed.
  Frame.Origin = Clean(Frame.Origin + Frame.N * Along);
  auto F = MakeFeature(sfkPlane, NextName("Plane"), "RefPlane");
  F->Hold(std::make_shared<TSimSwRefPlane>());
  F->Plane()->Feature = F;
  F->Plane()->Frame = Frame;
  // Base, face position, distance and direction are kept beside the finished frame, so that the
  // plane's definition is known and not just its place. The distance is stored as given, with its
  // direction in Reverse.
  F->Plane()->Base = Ref;
  F->Plane()->BaseFace = RefFace;
  F->Plane()->Offset = aDistance;
  F->Plane()->Reverse = aReverse;
  AddFeature(F);
  ClearSelectionList();
  return F;
}

// Picks the sketch a solid is made from. The open sketch goes before the selection; otherwise the
// first selected sketch at the top level is taken. A sketch that already sits under a solid is
// passed over. Gives nullptr when there is none.
std::shared_ptr<TSimSwSketch> TSimSwModel::ProfileForSolid()
{
  if (Active)
    return Active;
  for (const auto& S : Selection)
    if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(S.Object);
        F && F->Sketch() && !F->Parent())
      return F->Sketch();
  return nullptr;
}

// Shared by extrusions, cuts and revolves: takes the profile sketch, makes the tree entry with its
// solid definition and moves the sketch under it. Every refusal comes before the tree is touched,
// so a nullptr result leaves the document as it was.
std::shared_ptr<TSimSwFeature> TSimSwModel::MakeSolid(TSimSwFeatureKind aKind, bool aSingle,
                                                      bool aReverse, int aEnd1, int aEnd2,
                                                      double aDepth1, double aDepth2, bool aMerge,
                                                      int aStartCondition, double aStartOffset,
                                                      bool aFlipStartOffset)
{
  const std::shared_ptr<TSimSwSketch> Sketch = ProfileForSolid();
  // A revolve is not checked here, because FeatureRevolve2 has already checked the sketch with its
  // axis as a real line. By now the axis may be a construction line again, and the same check
  // could give another answer.
  if (!Sketch || (aKind != sfkRevolve && Sketch->Check() != swSketchCheckFeatureStatus_Ok))
    return nullptr;
  const std::shared_ptr<TSimSwFeature> SketchFeature = Sketch->Feature.lock();
  // The sketch is moved and not copied, so one that already belongs to a solid cannot serve a
  // second one. This matters for the open sketch, which ProfileForSolid gives without looking at
  // its parent.
  if (!SketchFeature || SketchFeature->Parent())
    return nullptr;
  std::string Prefix = "Boss-Extrude", TypeName = "Boss";
  if (aKind == sfkCut)
  {
    Prefix = "Cut-Extrude";
    TypeName = "Cut";
  }
  else if (aKind == sfkRevolve)
  {
    Prefix = "Revolve";
    TypeName = "Revolution";
  }
  else if (std::none_of(Top.begin(), Top.end(),
                        [](const auto& F) { return F->Kind == sfkExtrude; }))
    TypeName = "Extrusion";
  auto F = MakeFeature(aKind, NextName(Prefix), TypeName);
  F->Hold(std::make_shared<TSimSwSolid>());
  F->Solid()->Feature = F;
  F->Solid()->Both = !aSingle;
  F->Solid()->Reverse = aReverse;
  F->Solid()->End1 = aEnd1;
  F->Solid()->End2 = aEnd2;
  F->Solid()->Depth1 = aDepth1;
  F->Solid()->Depth2 = aDepth2;
  F->Solid()->Merge = aMerge;
  F->Solid()->StartCondition = aStartCondition;
  F->Solid()->StartOffset = aStartOffset;
  F->Solid()->FlipStartOffset = aFlipStartOffset;
  // The sketch leaves the top level before the solid is added, then returns as the solid's
  // sub-feature 0. That position is a rule: ProfileSketch and GetParents look for the profile in
  // the first sub-feature. The local pointer keeps the sketch alive in between.
  Detach(SketchFeature.get());
  AddFeature(F);
  AddFeature(SketchFeature, F.get(), 0);
  // Using the sketch also closes it. Left open, it would be found again by ProfileForSolid before
  // any selection.
  Active.reset();
  ClearSelectionList();
  return F;
}

std::shared_ptr<IFeature> TSimSwModel::FeatureExtrusion2(
    bool aSingleDirection, bool, bool aReverseDirection, int aEndCondition1, int aEndCondition2,
    double aDepth1, double aDepth2, bool, bool, bool, bool, double, double, bool, bool, bool, bool,
    bool aMerge, bool, bool, int aStartCondition, double aStartOffset, bool aFlipStartOffset)
{
  if (Session->Enter("IFeatureManager.FeatureExtrusion2", std::to_string(aDepth1)) != sfNone ||
      DocType != swDocPART)
    return nullptr;
  // Written as a negated comparison so that a depth that is not a number is refused along with
  // zero and negative ones. Other end conditions may come without a depth.
  if (aEndCondition1 == swEndCondBlind && !(aDepth1 > 0))
    return nullptr;
  return MakeSolid(sfkExtrude, aSingleDirection, aReverseDirection, aEndCondition1, aEndCondition2,
                   aDepth1, aDepth2, aMerge, aStartCondition, aStartOffset, aFlipStartOffset);
}

std::shared_ptr<IFeature>
TSimSwModel::FeatureCut3(bool aSingleDirection, bool, bool aReverseDirection, int aEndCondition1,
                         int aEndCondition2, double aDepth1, double aDepth2, bool, bool, bool, bool,
                         double, double, bool, bool, bool, bool, bool, bool, bool, bool, bool, bool,
                         int aStartCondition, double aStartOffset, bool aFlipStartOffset)
{
  if (Session->Enter("IFeatureManager.FeatureCut3") != sfNone || DocType != swDocPART)
    return nullptr;
  if (aEndCondition1 == swEndCondBlind && !(aDepth1 > 0))
    return nullptr;
  // A cut has no merge choice among the arguments read here, so its definition holds false.
  return MakeSolid(sfkCut, aSingleDirection, aReverseDirection, aEndCondition1, aEndCondition2,
                   aDepth1, aDepth2, false, aStartCondition, aStartOffset, aFlipStartOffset);
}

std::shared_ptr<IFeature> TSimSwModel::FeatureRevolve2(bool aSingleDirection, bool, bool, bool,
                                                       bool aReverseDirection, bool, int, int,
                                                       double aDir1Angle, double, bool, bool,
                                                       double, double, int, double, double,
                                                       bool aMerge, bool, bool)
{
  if (Session->Enter("IFeatureManager.FeatureRevolve2") != sfNone || DocType != swDocPART ||
      !(aDir1Angle > 0))
    return nullptr;
  const std::shared_ptr<TSimSwSketch> Sketch = ProfileForSolid();
  if (!Sketch)
    return nullptr;
  // The axis: the sketch line selected with mark 4, else the sketch's first construction line.
  int Axis = -1;
  // There is no break, so the last matching line with mark 4 wins. Lines of other sketches are
  // ignored, which keeps Axis a valid position in this sketch's entities.
  for (const auto& S : Selection)
    if (S.Mark == 4)
      if (auto Line = std::dynamic_pointer_cast<TSimSwLine>(S.Object); Line && Sketch->Holds(*Line))
        Axis = static_cast<int>(Line->Position);
  // Runs only when the selection gave no axis; the condition on Axis also ends the loop at the
  // first construction line found.
  for (size_t I = 0; Axis < 0 && I < Sketch->Entities.size(); ++I)
    if (Sketch->Entities[I].Kind() == sekLine && Sketch->Entities[I].Construction())
      Axis = static_cast<int>(I);
  if (Axis < 0)
    return nullptr;
  // The axis closes the profile that turns about it.
  TSimSwEntity& AxisLine = Sketch->Entities[static_cast<size_t>(Axis)];
  // The axis counts as a real line just for the check. Its former state is put back before the
  // status is looked at, so a refused revolve leaves the sketch's lines as they were. Changed
  // follows each of the two switches because the entity is edited directly.
  const bool WasConstruction = AxisLine.Construction();
  AxisLine.SetConstruction(false);
  Sketch->Changed();
  const int Status = Sketch->Check();
  AxisLine.SetConstruction(WasConstruction);
  Sketch->Changed();
  if (Status != swSketchCheckFeatureStatus_Ok)
    return nullptr;
  // MakeSolid looks up the profile again. Neither the open sketch nor the selection has changed
  // since, so it finds the same sketch and Axis still points to the right line. The depths are
  // zero because a revolve is defined by its angle.
  auto F = MakeSolid(sfkRevolve, aSingleDirection, aReverseDirection, swEndCondBlind,
                     swEndCondBlind, 0, 0, aMerge, swStartSketchPlane, 0, false);
  if (F)
  {
    F->Solid()->AxisSegment = Axis;
    F->Solid()->Angle = aDir1Angle;
  }
  return F;
}

bool TSimSwModel::IsNameUsed(int aKind, const std::string& aName)
{
  Session->Enter("IFeatureManager.IsNameUsed", std::to_string(aKind) + " " + aName);
  // Kinds other than feature names are answered with false, whatever the name.
  return aKind == swFeatureName && FindFeature(aName) != nullptr;
}

std::shared_ptr<IFeature> TSimSwModel::InsertFeatureTreeFolder2(int aKind)
{
  if (Session->Enter("IFeatureManager.InsertFeatureTreeFolder2", std::to_string(aKind)) != sfNone ||
      (aKind != swFeatureTreeFolder_EmptyBefore && aKind != swFeatureTreeFolder_Containing))
    return nullptr;
  auto Folder = MakeFeature(sfkFolder, NextName("Folder"), "FtrFolder");
  // The end of the tree is the default place. For a containing folder, At drops to the smallest
  // index among the members: with features 7 and 5 selected the folder goes in at 5, just before
  // the first of them.
  size_t At = Top.size();
  if (aKind == swFeatureTreeFolder_Containing)
  {
    for (const auto& S : Selection)
      if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(S.Object);
          F && !F->Parent() && F->Kind != sfkFolder && Owns(F.get()))
      {
        // Members stay in the top-level list; the folder holds only weak links to them and does
        // not own them. Sub-features and other folders in the selection are skipped.
        Folder->EditMembers().push_back(F);
        At = std::min<size_t>(At, F->Index);
      }
    // A containing folder with nothing to contain is given up before it enters the tree.
    if (Folder->Members().empty())
      return nullptr;
  }
  AddFeature(Folder, nullptr, At);
  return Folder;
}

bool TSimSwModel::MoveToFolder(const std::string& aFolderName, const std::string& aFeatureName,
                               bool)
{
  if (Session->Enter("IFeatureManager.MoveToFolder", aFolderName + " " + aFeatureName) != sfNone)
    return false;
  TSimSwFeature* Folder = FindFeature(aFolderName);
  TSimSwFeature* F = FindFeature(aFeatureName);
  if (!Folder || Folder->Kind != sfkFolder || !F || F->Parent() || F == Folder)
    return false;
  // A feature sits in one folder at most.
  for (const auto& Other : Top)
    if (Other->Kind == sfkFolder)
      std::erase_if(Other->EditMembers(), [&](const auto& M) { return M.lock().get() == F; });
  // The loop above also cleared the target folder, so moving a feature into the folder it is
  // already in creates no duplicate; it just becomes the last member.
  Folder->EditMembers().push_back(F->shared_from_this());
  Modified();
  return true;
}

int TSimSwModel::GetFeatureCount(bool aTopLevelOnly)
{
  Session->Enter("IFeatureManager.GetFeatureCount");
  if (aTopLevelOnly)
    return static_cast<int>(Top.size());
  size_t N = Top.size();
  // One level of sub-features is counted: five top-level features, two of them solids with one
  // sketch each, give 7.
  for (const auto& F : Top)
    N += F->Subs().size();
  return static_cast<int>(N);
}

std::vector<std::shared_ptr<IFeature>> TSimSwModel::GetFeatures(bool aTopLevelOnly)
{
  if (Session->Enter("IFeatureManager.GetFeatures") != sfNone)
    return {};
  std::vector<std::shared_ptr<IFeature>> List;
  for (const auto& F : Top)
  {
    // Each feature is followed directly by its own sub-features, so the full list keeps tree order
    // and its length agrees with GetFeatureCount.
    List.push_back(F);
    if (!aTopLevelOnly)
      List.insert(List.end(), F->Subs().begin(), F->Subs().end());
  }
  return List;
}

bool TSimSwModel::GetEnableFeatureTree()
{
  return Session->CallLog.ReadSwitch("IFeatureManager.GetEnableFeatureTree", FeatureTreeOn);
}

void TSimSwModel::SetEnableFeatureTree(bool aEnable)
{
  // An armed fault leaves the switch at its old value, and the caller is not told, as there is no
  // result.
  Session->CallLog.WriteSwitch("IFeatureManager.SetEnableFeatureTree", FeatureTreeOn, aEnable);
}

bool TSimSwModel::GetEnableFeatureTreeWindow()
{
  return Session->CallLog.ReadSwitch("IFeatureManager.GetEnableFeatureTreeWindow",
                                     FeatureTreeWindowOn);
}

void TSimSwModel::SetEnableFeatureTreeWindow(bool aEnable)
{
  Session->CallLog.WriteSwitch("IFeatureManager.SetEnableFeatureTreeWindow", FeatureTreeWindowOn,
                               aEnable);
}

bool TSimSwModel::UpdateFeatureTree()
{
  if (Session->Enter("IFeatureManager.UpdateFeatureTree") != sfNone)
    return false;
  ++TreeRefreshCount;
  return true;
}

std::shared_ptr<IFeature> TSimSwModel::InsertCoordinateSystem(
    const std::shared_ptr<ISwDispatch>& aOrigin, const std::shared_ptr<ISwDispatch>& aXAxis,
    const std::shared_ptr<ISwDispatch>& aYAxis, const std::shared_ptr<ISwDispatch>&)
{
  if (Session->Enter("IFeatureManager.InsertCoordinateSystem") != sfNone)
    return nullptr;
  // The origin is a math point or a sketch point selected by name.
  TSimVec3 At;
  // A math point is taken as it stands, in model coordinates; a sketch point gives its position in
  // the model, not the one in its sketch.
  if (const auto Origin = std::dynamic_pointer_cast<IMathPoint>(aOrigin))
  {
    const TSwDoubles O = Origin->ArrayData();
    if (O.size() < 3)
      return nullptr;
    At = {O[0], O[1], O[2]};
  }
  else if (const auto Point = std::dynamic_pointer_cast<TSimSwSketchPointRef>(aOrigin))
    At = Point->InModel;
  else
    return nullptr;
  // A missing axis, or one that is not a vector of three values, falls back to the default without
  // an error.
  auto Axis = [](const std::shared_ptr<ISwDispatch>& aEntity, const TSimVec3& aDefault)
  {
    const auto V = std::dynamic_pointer_cast<IMathVector>(aEntity);
    const TSwDoubles A = V ? V->ArrayData() : TSwDoubles{};
    return A.size() == 3 ? TSimVec3{A[0], A[1], A[2]} : aDefault;
  };
  const TSimVec3 X = Axis(aXAxis, {1, 0, 0}), Y = Axis(aYAxis, {0, 1, 0});
  // The axes must be unit length and square to each other; they are not normalised, so (1, 1, 0)
  // is refused. The defaults are tested too: X given as (0, 1, 0) without a Y meets the default Y
  // (0, 1, 0) and is refused.
  if (std::fabs(Dot(X, X) - 1) > 1e-9 || std::fabs(Dot(Y, Y) - 1) > 1e-9 ||
      std::fabs(Dot(X, Y)) > 1e-9)
    return nullptr;
  auto F = MakeFeature(sfkCoordSys, NextName("Coordinate System"), "CoordSys");
  // The frame is made from X and Y alone, which is why the Z argument is not read.
  F->CoordSys() = TSimTransform::FromFrame(TSimFrame::Make(At, X, Y));
  AddFeature(F);
  return F;
}

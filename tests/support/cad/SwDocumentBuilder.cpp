// Builds CAD documents for tests through the automation interfaces.
#include "tests/support/cad/SwDocumentBuilder.h"

#include "platform/cad/sim/SimSldWorks.h"

// Builds a part through a document's sketch and feature managers. SketchOn opens a sketch, the
// drawing calls add to whichever sketch is active and return the builder so they chain, and
// Extrude, Cut, CutThroughAll or CloseSketch ends the chain with a feature. All calls share Doc
// and Sketches; a null document leaves both null, so a builder needs a real document before its
// first call. LinearPattern bypasses the managers and writes the simulator's model directly.
TSwPartBuilder::TSwPartBuilder(std::shared_ptr<IModelDoc2> aDoc)
    : Doc(std::move(aDoc)), Sketches(Doc ? Doc->SketchManager() : nullptr)
{
}

// Looks one level below the top of the tree, which is enough to find a sketch that an extrusion or
// cut has absorbed. A parent is compared before its children, and the first match in tree order
// wins.
std::shared_ptr<IFeature> TSwPartBuilder::Feature(const std::string& aName) const
{
  for (auto F = Doc->FirstFeature(); F; F = F->GetNextFeature())
  {
    if (SameText(F->Name(), aName))
      return F;
    for (auto Sub = F->GetFirstSubFeature(); Sub; Sub = Sub->GetNextSubFeature())
      if (SameText(Sub->Name(), aName))
        return Sub;
  }
  return nullptr;
}

TSwPartBuilder& TSwPartBuilder::SketchOn(const std::shared_ptr<IFeature>& aPlane)
{
  // Select2 with false replaces the earlier selection, so the sketch lands on this plane alone. If
  // the plane is null or can't be selected, no sketch opens and the chain still goes on.
  if (aPlane && aPlane->Select2(false, 0))
    Sketches->InsertSketch(true);
  return *this;
}

TSwPartBuilder& TSwPartBuilder::SketchOn(const std::shared_ptr<IFace2>& aFace)
{
  if (aFace && aFace->Select2(false, 0))
    Sketches->InsertSketch(true);
  return *this;
}

TSwPartBuilder& TSwPartBuilder::Rectangle(double aX1, double aY1, double aX2, double aY2)
{
  Sketches->CreateCornerRectangle(aX1, aY1, 0, aX2, aY2, 0);
  return *this;
}

TSwPartBuilder& TSwPartBuilder::Line(double aX1, double aY1, double aX2, double aY2)
{
  Sketches->CreateLine(aX1, aY1, 0, aX2, aY2, 0);
  return *this;
}

TSwPartBuilder& TSwPartBuilder::Circle(double aXC, double aYC, double aRadius)
{
  // The interface takes a point on the circle instead of a radius: centre (0.01, 0.02) with radius
  // 0.005 passes (0.015, 0.02).
  Sketches->CreateCircle(aXC, aYC, 0, aXC + aRadius, aYC, 0);
  return *this;
}

TSwPartBuilder& TSwPartBuilder::Arc(double aXC, double aYC, double aX1, double aY1, double aX2,
                                    double aY2, int aDirection)
{
  Sketches->CreateArc(aXC, aYC, 0, aX1, aY1, 0, aX2, aY2, 0, static_cast<short>(aDirection));
  return *this;
}

TSwPartBuilder& TSwPartBuilder::Spline(const std::vector<std::array<double, 2>>& aPoints)
{
  // The spline call wants one flat list of x, y, z: points (1, 2) and (3, 4) become 1, 2, 0, 3, 4,
  // 0.
  TSwDoubles Values;
  for (const auto& P : aPoints)
    Values.insert(Values.end(), {P[0], P[1], 0});
  Sketches->CreateSpline(Values);
  return *this;
}

std::shared_ptr<IFeature> TSwPartBuilder::Cut(double aDepth)
{
  return Doc->FeatureManager()->FeatureCut3(true, false, false, swEndCondBlind, swEndCondBlind,
                                            aDepth, 0, false, false, false, false, 0, 0, false,
                                            false, false, false, false, false, true, false, false,
                                            false, swStartSketchPlane, 0, false);
}

std::shared_ptr<IFeature>
TSwPartBuilder::LinearPattern(const std::vector<std::shared_ptr<IFeature>>& aSeeds,
                              const TPatternDirection& aD1, const TPatternDirection& aD2,
                              bool aSeedOnly)
{
  // Works on the simulator's model only; any other document gives nullptr.
  auto Model = std::dynamic_pointer_cast<TSimSwModel>(Doc);
  if (!Model)
    return nullptr;
  auto F = Model->MakeFeature(sfkPattern, Model->NextName("LPattern"), "LPattern");
  // The pattern data must be held before Pattern() is used to fill it.
  F->Hold(std::make_shared<TSimSwPattern>());
  F->Pattern()->Feature = F;
  // Seeds that are null or not simulator features are skipped silently.
  for (const auto& Seed : aSeeds)
    if (auto S = std::dynamic_pointer_cast<TSimSwFeature>(Seed))
      F->Pattern()->Seeds.push_back(S);
  auto Direction = [](const TPatternDirection& D)
  {
    TSimSwPatternDirection R;
    R.AxisKind = D.AxisKind;
    R.Vector = {D.Vector[0], D.Vector[1], D.Vector[2]};
    R.Spacing = D.Spacing;
    R.Count = D.Count;
    R.Reverse = D.Reverse;
    return R;
  };
  F->Pattern()->D1 = Direction(aD1);
  F->Pattern()->D2 = Direction(aD2);
  F->Pattern()->SeedOnly = aSeedOnly;
  // Added last, so the tree receives the pattern with its seeds and directions already set.
  Model->AddFeature(F);
  return F;
}

std::shared_ptr<IFeature> TSwPartBuilder::Extrude(double aDepth, bool aReverse, bool aMerge,
                                                  double aStartOffset)
{
  // A zero offset starts the boss in the sketch plane; 0.001 starts it 1 mm away from that plane.
  return Doc->FeatureManager()->FeatureExtrusion2(
      true, false, aReverse, swEndCondBlind, swEndCondBlind, aDepth, 0, false, false, false, false,
      0, 0, false, false, false, false, aMerge, true, true,
      aStartOffset != 0 ? swStartOffset : swStartSketchPlane, aStartOffset, false);
}

std::shared_ptr<IFeature> TSwPartBuilder::CutThroughAll(bool aBothWays)
{
  // The first argument means one direction only, hence the negation. Both depths are 0 because the
  // end conditions are through-all.
  return Doc->FeatureManager()->FeatureCut3(!aBothWays, false, false, swEndCondThroughAll,
                                            swEndCondThroughAll, 0, 0, false, false, false, false,
                                            0, 0, false, false, false, false, false, false, true,
                                            false, false, false, swStartSketchPlane, 0, false);
}

std::shared_ptr<IFeature> TSwPartBuilder::CloseSketch()
{
  // Fetched before InsertSketch, which closes the active sketch; afterwards it could no longer be
  // asked for.
  const std::shared_ptr<ISketch> Open = Sketches->ActiveSketch();
  Sketches->InsertSketch(true);
  return Open ? Open->GetFeature() : nullptr;
}

std::shared_ptr<IFace2> FaceWithNormal(const std::shared_ptr<IFeature>& aFeature, double aX,
                                       double aY, double aZ)
{
  if (!aFeature)
    return nullptr;
  for (const auto& Face : aFeature->GetFaces())
  {
    // The comparison is exact, so this suits faces square to the axes; a normal of 0.9999999 does
    // not match 1.
    const TSwDoubles N = Face->Normal();
    if (N.size() == 3 && N[0] == aX && N[1] == aY && N[2] == aZ)
      return Face;
  }
  return nullptr;
}

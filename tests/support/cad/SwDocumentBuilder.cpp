// Builds CAD documents for tests through the automation interfaces.
#include "tests/support/cad/SwDocumentBuilder.h"

TSwPartBuilder::TSwPartBuilder(std::shared_ptr<IModelDoc2> aDoc)
    : Doc(std::move(aDoc)), Sketches(Doc ? Doc->SketchManager() : nullptr)
{
}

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
  Sketches->CreateCircle(aXC, aYC, 0, aXC + aRadius, aYC, 0);
  return *this;
}

TSwPartBuilder& TSwPartBuilder::Arc(double aXC, double aYC, double aX1, double aY1, double aX2,
                                    double aY2, int aDirection)
{
  Sketches->CreateArc(aXC, aYC, 0, aX1, aY1, 0, aX2, aY2, 0, static_cast<short>(aDirection));
  return *this;
}

std::shared_ptr<IFeature> TSwPartBuilder::Extrude(double aDepth, bool aReverse, bool aMerge,
                                                  double aStartOffset)
{
  return Doc->FeatureManager()->FeatureExtrusion2(
      true, false, aReverse, swEndCondBlind, swEndCondBlind, aDepth, 0, false, false, false, false,
      0, 0, false, false, false, false, aMerge, true, true,
      aStartOffset != 0 ? swStartOffset : swStartSketchPlane, aStartOffset, false);
}

std::shared_ptr<IFeature> TSwPartBuilder::CutThroughAll(bool aBothWays)
{
  return Doc->FeatureManager()->FeatureCut3(!aBothWays, false, false, swEndCondThroughAll,
                                            swEndCondThroughAll, 0, 0, false, false, false, false,
                                            0, 0, false, false, false, false, false, false, true,
                                            false, false, false, swStartSketchPlane, 0, false);
}

std::shared_ptr<IFeature> TSwPartBuilder::CloseSketch()
{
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
    const TSwDoubles N = Face->Normal();
    if (N.size() == 3 && N[0] == aX && N[1] == aY && N[2] == aZ)
      return Face;
  }
  return nullptr;
}

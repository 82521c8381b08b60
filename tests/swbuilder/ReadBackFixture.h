// Fixture of the read-back tests: the rectangular example board in the substitute host, its
// product assembly built by the link and active in the substitute CAD program, and probes of what
// a read-back wrote into the PCB.
#pragma once

#include "platform/cad/sim/SimSwModel.h"
#include "platform/host/sim/SimPcbPrimitives.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/host/sim/SimPcbRules.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "tests/support/BoardText.h"
#include "tests/swbuilder/SyncFixture.h"

#include <algorithm>

class TReadBackTest : public TSyncTest
{
protected:
  void SetUp() override
  {
    TSyncTest::SetUp();
    Example = OpenBoardText(Sim, ExampleText("rectangular-board.json"));
    ASSERT_TRUE(Example);
    Board = Example;
  }
  /// Builds the product assembly of the board and leaves it the active document.
  std::shared_ptr<IModelDoc2> Build()
  {
    const auto L = MakeLink();
    L->CreateSwAssembly();
    int Errors = 0, Warnings = 0;
    Assembly = Sw()->OpenDoc6(L->FPcbAssemblyFileName, swDocASSEMBLY, 1, "", Errors, Warnings);
    Sim.Messages()->Rows.clear();
    Dialogs.Sim().ClearRecord();
    return Assembly;
  }
  /// The board part of the built assembly (the primary part of its board sub-assembly).
  std::shared_ptr<IModelDoc2> BoardPart()
  {
    bool Panel = false;
    return GetPrimarySubPartDoc(GetBoardOrPanelPartDoc(Assembly, Panel));
  }
  std::shared_ptr<TSimSwSketch> SketchOf(const std::shared_ptr<IFeature>& aFeature)
  {
    return std::dynamic_pointer_cast<TSimSwSketch>(GetProfileSketch(aFeature));
  }
  std::shared_ptr<TSimSwSketch> OutlineSketch()
  {
    return SketchOf(FindBoardOutlineExtrusion(Def, BoardPart()));
  }
  /// Moves every sketch point at x = aFrom (metres) to aTo.
  static void MoveX(TSimSwSketch& aSketch, double aFrom, double aTo)
  {
    for (TSimSwEntity& E : aSketch.Entities)
    {
      if (std::abs(E.X1 - aFrom) < 1e-9)
        E.X1 = aTo;
      if (std::abs(E.X2 - aFrom) < 1e-9)
        E.X2 = aTo;
    }
  }
  /// One import request on a new link; the Messages-panel texts it left.
  std::vector<std::string> Import(bool aOutline, bool aCutOuts, bool aHoles)
  {
    Sim.Messages()->Rows.clear();
    MakeLink()->ImportDataFromSw(
        {.BoardOutline = aOutline, .CutOuts = aCutOuts, .MountingHoles = aHoles});
    return PanelTexts();
  }
  /// The board shape's vertices relative to the board origin, in mil.
  std::vector<std::pair<double, double>> OutlineMil() const
  {
    std::vector<std::pair<double, double>> V;
    for (int i = 0; i < Example->Outline->PointCount; ++i)
      V.emplace_back(double(Example->Outline->Segments[i].vx - Example->XOrigin) / cMil,
                     double(Example->Outline->Segments[i].vy - Example->YOrigin) / cMil);
    std::sort(V.begin(), V.end());
    return V;
  }
  /// The free pads whose name starts with aPrefix.
  std::vector<std::shared_ptr<TSimPad>> FreePads(const std::string& aPrefix) const
  {
    std::vector<std::shared_ptr<TSimPad>> Pads;
    for (const auto& Object : Example->Objects())
      if (auto P = std::dynamic_pointer_cast<TSimPad>(Object);
          P && !P->GetState_InComponent() && P->Name.rfind(aPrefix, 0) == 0)
        Pads.push_back(P);
    return Pads;
  }
  bool Has(const std::vector<std::string>& aTexts, const std::string& aText) const
  {
    return std::find(aTexts.begin(), aTexts.end(), aText) != aTexts.end();
  }
  bool HasStart(const std::vector<std::string>& aTexts, const std::string& aText) const
  {
    return std::any_of(aTexts.begin(), aTexts.end(),
                       [&](const std::string& T) { return T.rfind(aText, 0) == 0; });
  }

  /// The board's cut-out regions.
  std::vector<std::shared_ptr<TSimRegion>> CutOutRegions() const
  {
    std::vector<std::shared_ptr<TSimRegion>> Regions;
    for (const auto& Object : Example->Objects())
      if (auto R = std::dynamic_pointer_cast<TSimRegion>(Object);
          R && R->RegionKind == eRegionKind_BoardCutout)
        Regions.push_back(R);
    return Regions;
  }
  /// The tagged cut-out features of the board part.
  std::vector<std::shared_ptr<TSimSwFeature>> CutOutFeatures()
  {
    TSwInterfaceList Cuts;
    GetCutFeaturesByElementName(BoardPart(), Def, true, Cuts);
    std::vector<std::shared_ptr<TSimSwFeature>> Features;
    for (const auto& Cut : Cuts)
      Features.push_back(std::dynamic_pointer_cast<TSimSwFeature>(Cut));
    return Features;
  }

  std::shared_ptr<TSimBoard> Example;
};

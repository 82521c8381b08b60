// Fixture of the SolidWorks layer's tests: the substitute CAD program, a recording dialog service
// (message boxes) and a settings store over an in-memory registry.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/sim/RegistryTestScope.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwSimFixture.h"

class TSwLayerTest : public TSwSimTest
{
protected:
  void SetUp() override
  {
    TSwSimTest::SetUp();
    Settings.SetKey("Vedidi\\Ra14\\SolidWorks");
  }

  std::vector<std::string> BoxTexts() { return Dialogs.Sim().ShownTexts(); }
  /// A board part: a 100 x 50 mm rectangle on the front plane (or the top plane), extruded
  /// reversed by 1.6 mm, so its top face is the sketch plane.
  std::shared_ptr<IFeature> Board(TSwPartBuilder& aBuilder, bool aFront = true)
  {
    aBuilder.SketchOn(aFront ? "Front Plane" : "Top Plane").Rectangle(0, 0, 0.1, 0.05);
    return aBuilder.Extrude(0.0016, true, false);
  }

  RegistryTestScope Registry;
  TDialogSimScope Dialogs;
  TGetInfoFromRegistry Settings;
};

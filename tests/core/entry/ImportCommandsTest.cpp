// The panel's update of the PCB from the model: which reads the six stored options start.
#include "core/entry/ImportCommands.h"

#include "platform/cad/sim/SimSldWorks.h"
#include "swbuilder/SendToSw.h"
#include "tests/core/entry/EntryFixture.h"
#include "ui/PanelCommands.h"

#include <algorithm>

namespace
{

class ImportCommandsTest : public TEntryTest
{
protected:
  void SetUp() override
  {
    TEntryTest::SetUp();
    Sim.addBoard("C:\\Work\\Main.PcbDoc");
    ExchangeSwServer(std::make_shared<TSimSwServer>());
  }
  void TearDown() override
  {
    ExchangeSwServer(nullptr);
    TEntryTest::TearDown();
  }
  /// The panel's update on a new link; how often each read ran, told by the lines they leave
  /// with no CAD document in front (the import's "Update Time", each read's failure line).
  void Update(int& aImports, int& aFailures)
  {
    Sim.Messages()->Rows.clear();
    TToSw Link;
    RunPanelUpdateFromSolidWorks(Link);
    aImports = aFailures = 0;
    for (const auto& Row : Sim.Messages()->Rows)
    {
      aImports += Row.MessageText.rfind("Update Time", 0) == 0;
      aFailures += Row.MessageText == "Failed to get Board Part for Import";
    }
  }
};

TEST_F(ImportCommandsTest, PanelUpdateRunsTheReadsTheStoredOptionsAskFor)
{
  struct TCase
  {
    const char* Name;
    bool Outline, CutOuts, Holes, Keepouts, Heights, Components;
    int Imports, Failures;
  };
  // The four import kinds go through one import, which fails once for its board part; keep-outs
  // and height rules are requests of their own.
  const TCase Cases[] = {{"none stored: outline and components", 0, 0, 0, 0, 0, 0, 1, 1},
                         {"keep-outs and height rules alone", 0, 0, 0, 1, 1, 0, 0, 2},
                         {"all six", 1, 1, 1, 1, 1, 1, 1, 3},
                         {"nothing", 0, 0, 0, 0, 0, 0, 0, 0}};
  for (const TCase& C : Cases)
  {
    SCOPED_TRACE(C.Name);
    if (std::string(C.Name) != Cases[0].Name)
    {
      const std::pair<const char*, bool> Values[] = {
          {"UpdateBoardOutlineFrom3D", C.Outline}, {"UpdateCutOutsFrom3D", C.CutOuts},
          {"UpdateMountingHolesFrom3D", C.Holes},  {"UpdateKeepoutsFrom3D", C.Keepouts},
          {"UpdateHeightRulesFrom3D", C.Heights},  {"UpdateComponentsFrom3D", C.Components}};
      for (const auto& [Name, Value] : Values)
        GlobalReg->SetBooleanInFolder("UpdateFrom3dSettings", Name, Value);
    }
    int Imports = -1, Failures = -1;
    Update(Imports, Failures);
    EXPECT_EQ(Imports, C.Imports);
    EXPECT_EQ(Failures, C.Failures);
  }
}

TEST_F(ImportCommandsTest, ThePanelReachesItsUpdateThroughTheTable)
{
  StartModule();
  EXPECT_TRUE(PanelCommands().RunPanelUpdateFromSolidWorks);
}

} // namespace

// Tests of the units the request's scaled lists record: each scaling operation given a list in
// another unit than the one it scales from raises, naming the list and both units, and leaves the
// list as it was; the filling operations give each list its unit back.
#include "board3d/ListUnits.h"

#include "board3d/Pcb3dData.h"
#include "tests/support/BoardText.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/StackupBoards.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

constexpr double cMetresPerUnit = 2.54e-9;

/// A seven-layer board with a pin hole, a mounting hole and a via, under a file name of its own.
std::string HoleBoard()
{
  static int Serial = 0;
  std::string Text = SevenLayerBoard("core", "prepreg", "core");
  const std::string Name = "Seven.PcbDoc";
  Text.replace(Text.find(Name), Name.size(), "Seven" + std::to_string(++Serial) + ".PcbDoc");
  Text.insert(Text.rfind('}'), R"(, "objects": [
  {"kind": "pad", "layer": "MultiLayer", "name": "1", "x": 1500, "y": 1500, "holeSize": 40},
  {"kind": "pad", "layer": "MultiLayer", "name": "MH1", "x": 1200, "y": 1200, "holeSize": 125},
  {"kind": "via", "layer": "MultiLayer", "x": 2000, "y": 1500, "size": 30, "holeSize": 12}])");
  return Text;
}

class ListUnitsTest : public TGlobalStateTest
{
protected:
  std::unique_ptr<TCommonPcb3DFormAdV8> Open()
  {
    OpenBoardText(Sim, HoleBoard());
    auto Data = std::make_unique<TCommonPcb3DFormAdV8>();
    Data->FReg = GlobalReg;
    return Data;
  }
  /// The message of the EListUnitsError aRun raises; empty (and a failure) when it raises none.
  static std::string Raised(const std::function<void()>& aRun)
  {
    try
    {
      aRun();
    }
    catch (const EListUnitsError& E)
    {
      return E.Message();
    }
    ADD_FAILURE() << "no EListUnitsError";
    return "";
  }
};

TEST_F(ListUnitsTest, TheMessageNamesTheListAndBothUnits)
{
  EXPECT_EQ(Raised([] { CheckListUnits("fPcbProfile", suSolidWorksUnits, suVedidiPcbUnits); }),
            "Cannot scale fPcbProfile: it holds metres, expected host units");
  EXPECT_EQ(Raised([] { CheckListUnits("X", suMil, suMM); }),
            "Cannot scale X: it holds mils, expected millimetres");
  EXPECT_NO_THROW(CheckListUnits("X", suUM, suUM));
}

TEST_F(ListUnitsTest, EveryScalingOfAListScaledAlreadyRaises)
{
  // Each row scales a list once as the main job does, then runs a scaling operation again on the
  // same request: the second would have made a model of the wrong size.
  struct TCase
  {
    const char* Name;
    std::function<void(TCommonPcb3DFormAdV8&)> First;
    std::function<void(TCommonPcb3DFormAdV8&)> Again;
    const char* Message;
  };
  const TCase Cases[] = {
      {"placement list",
       [](TCommonPcb3DFormAdV8& D)
       {
         D.PrepareGlobalPlacementList(true);
         D.ScalePlacementList(cMetresPerUnit);
       },
       [](TCommonPcb3DFormAdV8& D) { D.ScalePlacementList(cMetresPerUnit); },
       "Cannot scale FPartPlacementList: it holds metres, expected host units"},
      {"stack-up records",
       [](TCommonPcb3DFormAdV8& D)
       {
         D.fMultiLayerObjectList->ApplyFactorFromUnits(suVedidiPcbUnits, cMetresPerUnit,
                                                       suSolidWorksUnits);
       },
       [](TCommonPcb3DFormAdV8& D)
       {
         D.fMultiLayerObjectList->ApplyFactorFromUnits(suVedidiPcbUnits, cMetresPerUnit,
                                                       suSolidWorksUnits);
       },
       "Cannot scale the stack-up list: it holds metres, expected host units"},
      {"blind and buried vias",
       [](TCommonPcb3DFormAdV8& D)
       {
         const auto& Record = D.fMultiLayerObjectList->GetLayerRecord(0);
         Record->fBlindOrBuriedVias->AddCircle(1e-3, 1e-3, 1e-4);
         Record->fBlindOrBuriedViasUnits = suSolidWorksUnits;
       },
       [](TCommonPcb3DFormAdV8& D) { D.AddBlindAndBuriedViaHolesToMultiLayerObjectList(1e-3); },
       "Cannot scale fBlindOrBuriedVias: it holds metres, expected host units"},
      {"profile in metres scaled with host-unit records",
       [](TCommonPcb3DFormAdV8& D)
       {
         D.fMultiLayerObjectList->fPcbProfile->AddLine(0, 0, 1e-3, 0);
         D.fMultiLayerObjectList->fPcbProfileUnits = suSolidWorksUnits;
       },
       [](TCommonPcb3DFormAdV8& D)
       { D.fMultiLayerObjectList->ApplyFactorToLayerObjects(cMetresPerUnit, suSolidWorksUnits); },
       "Cannot scale fPcbProfile: it holds metres, expected host units"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    auto Data = Open();
    Case.First(*Data);
    EXPECT_EQ(Raised([&] { Case.Again(*Data); }), Case.Message);
  }
}

TEST_F(ListUnitsTest, AFailedCheckLeavesTheListAsItWas)
{
  auto Data = Open();
  const auto& Record = Data->fMultiLayerObjectList->GetLayerRecord(0);
  Record->fBlindOrBuriedVias->AddCircle(1e-3, 1e-3, 1e-4);
  Record->fBlindOrBuriedViasUnits = suSolidWorksUnits;
  EXPECT_THROW(Data->AddBlindAndBuriedViaHolesToMultiLayerObjectList(0.5), EListUnitsError);
  ASSERT_EQ(Record->fBlindOrBuriedVias->Count(), 1);
  EXPECT_EQ(Record->fBlindOrBuriedVias->GetRecord(0)->Rad, 1e-4);

  // The stack-up itself, on a request of its own (the blind-via list above stays in metres).
  Data = Open();
  auto& Stack = *Data->fMultiLayerObjectList;
  Stack.ApplyFactorFromUnits(suVedidiPcbUnits, 0.5, suSolidWorksUnits);
  const double Thickness = Stack.fBoardThickessForExtrusion;
  EXPECT_THROW(Stack.ApplyFactorFromUnits(suVedidiPcbUnits, 0.5, suSolidWorksUnits),
               EListUnitsError);
  EXPECT_EQ(Stack.fBoardThickessForExtrusion, Thickness);
}

TEST_F(ListUnitsTest, TheFillingOperationsRecordTheUnitTheyLeave)
{
  auto Data = Open();
  auto& List = *Data->FPartPlacementList;
  EXPECT_EQ(List.fUnits, suVedidiPcbUnits);
  Data->PrepareGlobalPlacementList(true);
  Data->ScalePlacementList(cMetresPerUnit);
  EXPECT_EQ(List.fUnits, suSolidWorksUnits);
  // A placement list made again from the board is in host units and scales again.
  Data->PrepareGlobalPlacementList(true);
  EXPECT_EQ(List.fUnits, suVedidiPcbUnits);
  EXPECT_NO_THROW(Data->ScalePlacementList(cMetresPerUnit));

  auto& Stack = *Data->fMultiLayerObjectList;
  EXPECT_EQ(Stack.fUnitsFlag, suVedidiPcbUnits);
  Stack.ApplyFactorFromUnits(suVedidiPcbUnits, cMetresPerUnit, suSolidWorksUnits);
  EXPECT_EQ(Stack.fUnitsFlag, suSolidWorksUnits);
  ASSERT_TRUE(Data->GetPadAndViaThroughHolesAndScale(cMetresPerUnit));
  EXPECT_EQ(Stack.fThroughHolesUnits, suSolidWorksUnits);
  // A copy of the stack keeps the units of its lists.
  TMultiLayerObjectList Copy;
  Copy.PopulateFromMlObjectList(Stack);
  EXPECT_EQ(Copy.fThroughHolesUnits, suSolidWorksUnits);
  EXPECT_EQ(Copy.fUnitsFlag, suSolidWorksUnits);
}

} // namespace

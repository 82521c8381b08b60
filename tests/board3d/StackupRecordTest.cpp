// Tests of stack-up records: names, boss feature names, update switches, comparison, scaling and
// the differential-pair line.
#include "board3d/VedidiPcbLayerList.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

namespace
{

// Checks single records without a host or a board: they are filled in by hand and then named,
// compared, scaled, copied or reported. The names hang together, as the feature name comes from
// the layer name and type, and the parameter value, folder, boss and part file names build on it.
// NamedCore therefore sets the object name and derives the others in one go. It sets no type, so
// the tests that use it also rely on core being the default.
TMultiLayerObject NamedCore(const std::string& aName)
{
  TMultiLayerObject record;
  record.fLayerObjectName = aName;
  record.AssignLayerObjectNames(aName);
  return record;
}

TEST(StackupRecordTest, NamesOfTheRecordsParts)
{
  const TMultiLayerObject record = NamedCore("Top Layer");
  EXPECT_EQ(record.fLayerObjectFeatureName, "Top Layer_Core");
  // The spelling "Paramater" is part of the stored value, and the stack-up list's lookup by
  // parameter value expects the same text.
  EXPECT_EQ(record.fLayerObjectParamValue, "Top Layer_Core_ParamaterValue");
  EXPECT_EQ(record.fLayerObjectFolderName, "Top Layer_Core_Folder");

  TMultiLayerObject prepreg;
  // The type must be set before the names are assigned, because it supplies the suffix. Without
  // this line the feature name would end in "_Core".
  prepreg.fLayerObjectType = ltPrePreg;
  prepreg.AssignLayerObjectNames("Mid-Layer 1");
  EXPECT_EQ(prepreg.fLayerObjectFeatureName, "Mid-Layer 1_PrePreg");
  EXPECT_EQ(LayerTypeToString(ltSurfaceMaterial), "Surface Material");
  EXPECT_EQ(LayerTypeToString(ltNoDielectric), "No Dielectric");
}

TEST(StackupRecordTest, ALayersNameIsCleanedBeforeItNamesItsPart)
{
  // A layer name from the board can hold anything: the part it names stays in the board's folder.
  struct TCase
  {
    const char* Layer;
    const char* Part;
  };
  // Separators, wildcards, quotes, angle brackets, the bar and the tab each become one underscore,
  // while dots and spaces stay. "..\..\Windows\x" turns into ".._.._Windows_x": with no separator
  // left, the dots are plain characters of a file name and no steps up the folder tree.
  const TCase Cases[] = {
      {"Top Layer", "D:\\Job\\MainOutLineTop Layer_CoreSubPart.sldprt"},
      {"..\\..\\Windows\\x", "D:\\Job\\MainOutLine.._.._Windows_x_CoreSubPart.sldprt"},
      {"a/b:c*d?e\"f<g>h|i", "D:\\Job\\MainOutLinea_b_c_d_e_f_g_h_i_CoreSubPart.sldprt"},
      {"tab\there", "D:\\Job\\MainOutLinetab_here_CoreSubPart.sldprt"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(NamedCore(Case.Layer).LayerPartFileName("D:\\Job\\MainOutLine", ".sldprt"), Case.Part)
        << Case.Layer;
}

TEST(StackupRecordTest, BossNameTable)
{
  const TMultiLayerObject record = NamedCore("Top Layer");
  struct TRow
  {
    bool Upper, TopAndBottom;
    const char* Id;
    const char* Expected;
  };
  // An id containing "silk" in any case gives just the side and the id, whatever the mode. Other
  // ids get a prefix: "BoardOutline" in top-and-bottom mode, else the record's feature name. So
  // "Pads" on the upper side of a single layer becomes "Top Layer_Core" + "Top" + "Pads".
  const TRow rows[] = {
      {true, false, "sILkScreen", "TopsILkScreen"},
      {true, true, "SilkScreen", "TopSilkScreen"},
      {false, true, "OverlaySILK", "BottomOverlaySILK"},
      {false, true, "Pads", "BoardOutlineBottomPads"},
      {true, true, "Vias", "BoardOutlineTopVias"},
      {true, false, "Pads", "Top Layer_CoreTopPads"},
      {false, false, "Tracks", "Top Layer_CoreBottomTracks"},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.Id);
    EXPECT_EQ(record.BuildBossName(row.Upper, row.TopAndBottom, row.Id), row.Expected);
  }
}

TEST(StackupRecordTest, UpdateSwitchesAndAttributeNames)
{
  TLayerData data;
  // The field name is matched without regard to case.
  data.SetUpdateField("traces");
  EXPECT_TRUE(data.fUpdateTraces);
  TLayerData other;
  // The switch for tracks is called "traces", and names are not matched in part. "Tracks" and
  // "Pad" are therefore ignored without an error, and every switch stays off.
  other.SetUpdateField("Tracks");
  other.SetUpdateField("Pad");
  EXPECT_FALSE(other.fUpdatePads || other.fUpdateVias || other.fUpdateTraces ||
               other.fUpdatePolygons || other.fUpdatePlanes);

  TMultiLayerObject record;
  record.fUpperLayerData->SetUpdateField("PADS");
  record.fUpperLayerData->SetUpdateField("planes");
  // An entry already in the list shows that populating appends to it: "kept" stays at index 0 and
  // the two switched-on kinds follow, three in all.
  record.fUpperLayerData->fUpdateAttributeNames.Add("kept");
  record.fUpperLayerData->PopulateUpdateAttributeNames();
  const auto& names = record.fUpperLayerData->fUpdateAttributeNames;
  ASSERT_EQ(names.Count(), 3);
  EXPECT_EQ(names[1], "TopPads_Attribute");
  EXPECT_EQ(names[2], "TopPlanes_Attribute");
  // The same call on the lower data gives the prefix "Bottom", so each data object knows its side
  // of the record.
  record.fLowerLayerData->SetUpdateField("Vias");
  record.fLowerLayerData->PopulateUpdateAttributeNames();
  EXPECT_EQ(record.fLowerLayerData->fUpdateAttributeNames[0], "BottomVias_Attribute");

  // The action is found by a word inside the name, and case matters here: "pads vias" gives
  // olNONE. Where two words occur, as in "ViasPads", pads win. Tracks go by "Tracks" in these
  // names, not by the "traces" of the update switch.
  const std::pair<const char*, TOutliningAction> actions[] = {
      {"Top Layer_CoreTopVias_Attribute", olVIAS},
      {"Top Layer_CoreBottomPlanes_Attribute", olPLANES},
      {"ViasPads", olPADS},
      {"Top Layer_CoreTopTracks", olTRACKS},
      {"xPolygons", olPOLYGONS},
      {"pads vias", olNONE},
      {"", olNONE}};
  for (const auto& [name, action] : actions)
  {
    SCOPED_TRACE(name);
    EXPECT_EQ(TLayerData::ActionFromAttributeName(name), action);
  }
}

TEST(StackupRecordTest, ComparisonTable)
{
  // Makes bottom records that differ in their lower layer name alone, so each check below changes
  // one thing at a time.
  auto bottom = [](const std::string& aLowerName)
  {
    TMultiLayerObject record;
    record.fIsBottomLayer = true;
    record.fLowerLayerName = aLowerName;
    record.fDescription = "Core";
    record.fLayerObjectDielectricConstant = 4.2;
    record.fLayerObjectThickness = 100000;
    return record;
  };
  const TMultiLayerObject a = bottom("Bottom Layer");
  EXPECT_TRUE(a.CompareWithObject(bottom("BOTTOM layer")));
  EXPECT_FALSE(a.CompareWithObject(bottom("Bottom")));

  TMultiLayerObject surface = bottom("Bottom Layer");
  surface.fDescription = "Surface Material";
  // A record described as surface material is unequal even to itself, so a stack-up containing one
  // cannot compare as equal.
  EXPECT_FALSE(surface.CompareWithObject(surface));

  TMultiLayerObject thicker = bottom("Bottom Layer");
  // Thickness has a tolerance in host units: a difference of 1.5 fails, while 0.5 passes further
  // down. The dielectric constant likewise accepts a difference of 0.0005.
  thicker.fLayerObjectThickness += 1.5;
  EXPECT_FALSE(a.CompareWithObject(thicker));
  TMultiLayerObject close = bottom("Bottom Layer");
  close.fLayerObjectThickness += 0.5;
  close.fLayerObjectDielectricConstant += 0.0005;
  EXPECT_TRUE(a.CompareWithObject(close));

  // The upper copper is compared by the other record's upper description.
  TMultiLayerObject top = bottom("");
  top.fIsBottomLayer = false;
  top.fIsTopLayer = true;
  top.fUpperLayerName = "Top Layer";
  top.fUpperLayerDescription = "Signal";
  top.fUpperLayerTraceWidth = 50000;
  TMultiLayerObject wider = top;
  wider.fUpperLayerTraceWidth = 60000;
  EXPECT_FALSE(top.CompareWithObject(wider));
  // With any description but "Signal" here the case would still fail on the width of 60000 against
  // 50000. "Plane" on the other record skips the upper copper, and the differing descriptions do
  // not count either.
  wider.fUpperLayerDescription = "Plane";
  EXPECT_TRUE(top.CompareWithObject(wider));
  TMultiLayerObject notTop = top;
  // The top flag alone is enough to make two otherwise equal records differ.
  notTop.fIsTopLayer = false;
  EXPECT_FALSE(top.CompareWithObject(notTop));
}

TEST(StackupRecordTest, ScalingLeavesConstantsCurrentsAndImpedances)
{
  TMultiLayerObject record;
  record.fLayerObjectThickness = 100000;
  record.fLayerObjectOffset = 20000;
  record.fLayerObjectDielectricConstant = 4.2;
  record.fUpperLayerThickness = 14000;
  record.fLowerLayerTraceWidth = 50000;
  record.fLowerLayerClearance = 60000;
  record.fUpperLayerDielectricThickness = 4000;
  record.fUpperLayerDielectricConstant = 3.5;
  record.fUpperLayerCurrent = 2;
  record.fLowerLayerCharacteristicImpedance = 50;
  // Metres per host unit: a copper thickness of 14000 becomes 3.556e-5 m. The constants, the
  // current and the impedance are compared exactly afterwards, since they must not be multiplied
  // at all.
  record.ApplyScaleFactor(2.54e-9);
  EXPECT_DOUBLE_EQ(record.fLayerObjectThickness, 100000 * 2.54e-9);
  EXPECT_DOUBLE_EQ(record.fLayerObjectOffset, 20000 * 2.54e-9);
  EXPECT_DOUBLE_EQ(record.fUpperLayerThickness, 14000 * 2.54e-9);
  EXPECT_DOUBLE_EQ(record.fLowerLayerTraceWidth, 50000 * 2.54e-9);
  EXPECT_DOUBLE_EQ(record.fLowerLayerClearance, 60000 * 2.54e-9);
  EXPECT_DOUBLE_EQ(record.fUpperLayerDielectricThickness, 4000 * 2.54e-9);
  EXPECT_EQ(record.fLayerObjectDielectricConstant, 4.2);
  EXPECT_EQ(record.fUpperLayerDielectricConstant, 3.5);
  EXPECT_EQ(record.fUpperLayerCurrent, 2);
  EXPECT_EQ(record.fLowerLayerCharacteristicImpedance, 50);
}

TEST(StackupRecordTest, PrePregTestLayerDataAndUnassign)
{
  TMultiLayerObject record;
  record.fLayerObjectType = ltPrePreg;
  record.fUpperLayer = MidLayerV7(1);
  record.fLowerLayer = MidLayerV7(2);
  // Prepreg between two inner layers passes. The cases below put an outer layer on one side at a
  // time, and either one is enough to fail.
  EXPECT_TRUE(record.PrePregTest());
  record.fLowerLayer = BottomLayerV7();
  EXPECT_FALSE(record.PrePregTest());
  // Puts the inner layer back so that the top layer is the sole reason for the next failure; the
  // layer data checks below also read this value.
  record.fLowerLayer = MidLayerV7(2);
  record.fUpperLayer = TopLayerV7();
  EXPECT_FALSE(record.PrePregTest());

  record.fLowerLayerName = "Mid-Layer 2";
  record.fLowerLayerThickness = 7000;
  record.fLowerLayerHasConductor = true;
  TV7_Layer layer = 0;
  std::string name;
  double thickness = 0;
  record.GetLayerData(false, layer, name, thickness);
  EXPECT_EQ(layer, MidLayerV7(2));
  EXPECT_EQ(name, "Mid-Layer 2");
  EXPECT_EQ(thickness, 7000);
  // False picks the lower side. Its layer, name, thickness and conductor flag are cleared, and the
  // upper layer must survive.
  record.UnAssignLayerData(false);
  record.GetLayerData(false, layer, name, thickness);
  EXPECT_EQ(layer, 0u);
  EXPECT_EQ(name, "");
  EXPECT_EQ(thickness, 0);
  EXPECT_FALSE(record.fLowerLayerHasConductor);
  EXPECT_EQ(record.fUpperLayer, TopLayerV7());
}

TEST(StackupRecordTest, CopyTakesValuesAndViaHolesButNotSwitchesOrRules)
{
  TMultiLayerObject source = NamedCore("Top Layer");
  source.fLayerObjectThickness = 100000;
  source.fLowerLayerName = "Mid-Layer 1";
  source.fLowerLayerEdgeCoupledDifferential = 90;
  source.fBlindOrBuriedVias->AddCircle(1, 2, 3);
  source.fBlindOrBuriedVias->ListName = "vias";
  source.fFolderFeatures->push_back(std::make_shared<int>(7));
  source.fUpperLayerData->fUpdatePads = true;
  source.fUpperDiffRules.push_back(std::make_shared<TDiffPairRuleData>("P"));
  auto copy = TMultiLayerObject::CreateFromMlObject(source);
  EXPECT_EQ(copy->fLayerObjectFeatureName, "Top Layer_Core");
  EXPECT_EQ(copy->fLowerLayerName, "Mid-Layer 1");
  EXPECT_EQ(copy->fLowerLayerEdgeCoupledDifferential, 90);
  ASSERT_EQ(copy->fBlindOrBuriedVias->Count(), 1);
  // The via holes are copied one by one, so the copy has records of its own. The folder features
  // below are the same list in both records, whereas the keep-out features are separate.
  EXPECT_NE(copy->fBlindOrBuriedVias->GetRecord(0), source.fBlindOrBuriedVias->GetRecord(0));
  EXPECT_EQ(copy->fBlindOrBuriedVias->ListName, "vias");
  EXPECT_EQ(copy->fFolderFeatures, source.fFolderFeatures);
  EXPECT_NE(copy->fKeepOutsFolderFeatures, source.fKeepOutsFolderFeatures);
  EXPECT_FALSE(copy->fUpperLayerData->fUpdatePads);
  EXPECT_TRUE(copy->fUpperDiffRules.empty());
  copy->ApplyScaleFactor(2);
  EXPECT_EQ(source.fLayerObjectThickness, 100000);
}

TEST(StackupRecordTest, DiffPairLinesUpperThenLower)
{
  // Fixes the number format for this test, because the expected "1.5" depends on the decimal
  // separator in force.
  TFormatSettingsScope scope(TFormatSettings{});
  TMultiLayerObject record;
  auto upper = std::make_shared<TDiffPairRuleData>("USB|Top Layer");
  upper->fClearance = 1.5;
  upper->fWidth = 2;
  upper->fZdif = 90;
  record.fUpperDiffRules.push_back(upper);
  record.fLowerDiffRules.push_back(std::make_shared<TDiffPairRuleData>("LVDS|Mid-Layer 1"));
  TStringList lines;
  record.ReportDiffPairData(lines);
  ASSERT_EQ(lines.Count(), 2);
  // The values after the name are clearance, width, two that are unset here, and the differential
  // impedance. The name is written as it stands, with its bar and layer.
  EXPECT_EQ(lines[0], "USB|Top Layer,1.5,2,0,0,90 > True");
  EXPECT_EQ(lines[1], "LVDS|Mid-Layer 1,0,0,0,0,0 > False");
}

} // namespace

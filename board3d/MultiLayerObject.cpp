// Stack-up records: assignment from the host's layers, names, copying, comparison, scaling, update
// switches and the record's report lines.
#include "board3d/MultiLayerObject.h"

#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PcbNames.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace
{

// The limit itself counts as equal.
bool Within(double aA, double aB, double aTolerance)
{
  return std::fabs(aA - aB) <= aTolerance;
}

std::string BoolText(bool aValue)
{
  return aValue ? "True" : "False";
}

} // namespace

// There is no default branch, so a compiler that checks enum switches can point out a type added
// later; until then such a value gives an empty text.
std::string LayerTypeToString(TMlLayerType aType)
{
  switch (aType)
  {
  case ltCore:
    return "Core";
  case ltPrePreg:
    return "PrePreg";
  case ltSurfaceMaterial:
    return "Surface Material";
  case ltNoDielectric:
    return "No Dielectric";
  }
  return "";
}

// Here eNoDielectric gives an empty text and eSurfaceMaterial reads "Solder Mask".
// LsmDielectricTypeToString words these two differently, so the functions cannot stand in for each
// other.
std::string DielectricToString(TDielectricType aType)
{
  switch (aType)
  {
  case eNoDielectric:
    return "";
  case eCore:
    return "Core";
  case ePrePreg:
    return "Prepreg";
  case eSurfaceMaterial:
    return "Solder Mask";
  }
  return "";
}

// Names every kind, eNoDielectric included, so a listed value never comes out blank.
std::string LsmDielectricTypeToString(TDielectricType aType)
{
  switch (aType)
  {
  case eNoDielectric:
    return "No Dielectric";
  case eCore:
    return "Core";
  case ePrePreg:
    return "Prepreg";
  case eSurfaceMaterial:
    return "Surface Material";
  }
  return "";
}

// ---- TLayerData

void TLayerData::SetUpdateField(const std::string& aName)
{
  // Switches are only turned on here, so calls for several names add up. Case does not matter and
  // an unknown name changes nothing. Traces are asked for as "TRACES", while the attribute names
  // below say "Tracks".
  if (SameText(aName, "Pads"))
    fUpdatePads = true;
  else if (SameText(aName, "Vias"))
    fUpdateVias = true;
  else if (SameText(aName, "TRACES"))
    fUpdateTraces = true;
  else if (SameText(aName, "Polygons"))
    fUpdatePolygons = true;
  else if (SameText(aName, "Planes"))
    fUpdatePlanes = true;
}

void TLayerData::PopulateUpdateAttributeNames()
{
  // The constructor of TMultiLayerObject sets fUpper, which decides the prefix: an upper side with
  // fUpdatePads set adds "TopPads_Attribute". The names go in after those already held, as the
  // list is not cleared.
  const std::string side = fUpper ? "Top" : "Bottom";
  const std::pair<bool, const char*> kinds[] = {{fUpdatePads, "Pads"},
                                                {fUpdateVias, "Vias"},
                                                {fUpdateTraces, "Tracks"},
                                                {fUpdatePolygons, "Polygons"},
                                                {fUpdatePlanes, "Planes"}};
  for (const auto& [set, kind] : kinds)
    if (set)
      fUpdateAttributeNames.Add(side + kind + "_Attribute");
}

// Turns names such as those of PopulateUpdateAttributeNames back into an action by searching for a
// word inside them, so side and suffix do not matter but case does. "BottomTracks_Attribute" gives
// olTRACKS. The singular "Plane" also finds "Planes". If a name holds several of the words, the
// earliest in the table wins.
TOutliningAction TLayerData::ActionFromAttributeName(const std::string& aAttributeName)
{
  const std::pair<const char*, TOutliningAction> words[] = {{"Pads", olPADS},
                                                            {"Vias", olVIAS},
                                                            {"Tracks", olTRACKS},
                                                            {"Polygons", olPOLYGONS},
                                                            {"Plane", olPLANES}};
  for (const auto& [word, action] : words)
    if (aAttributeName.find(word) != std::string::npos)
      return action;
  return olNONE;
}

void TLayerData::ShowUpdateValues() const
{
  // The five lines after the side flag carry no labels; they are pads, vias, traces, polygons and
  // planes, in that order.
  ShowMessage("Upper Data : " + BoolText(fUpper) + "\n" + BoolText(fUpdatePads) + "\n" +
              BoolText(fUpdateVias) + "\n" + BoolText(fUpdateTraces) + "\n" +
              BoolText(fUpdatePolygons) + "\n" + BoolText(fUpdatePlanes));
}

// ---- TDiffPairRuleData

void TDiffPairRuleData::ReportData(TStringList& List, bool aIsUpper) const
{
  // The numbers are written as stored, with no conversion to the board's display unit. The text
  // after " > " tells upper rules (True) from lower ones (False).
  List.Add(fPairName + "," + FloatToStr(fClearance) + "," + FloatToStr(fWidth) + "," +
           FloatToStr(fCurrent) + "," + FloatToStr(fZo) + "," + FloatToStr(fZdif) + " > " +
           BoolText(aIsUpper));
}

// ---- TMultiLayerObject

TMultiLayerObject::TMultiLayerObject()
    : fFolderFeatures(std::make_shared<TFeatureHandleList>()),
      fKeepOutsFolderFeatures(std::make_shared<TFeatureHandleList>()),
      fHeightRuleFolderFeatures(std::make_shared<TFeatureHandleList>()),
      fBlindOrBuriedVias(std::make_shared<TBoardOutlineObjectList>()),
      fUpperLayerData(std::make_shared<TLayerData>()),
      fLowerLayerData(std::make_shared<TLayerData>())
{
  // PopulateUpdateAttributeNames takes its "Top" or "Bottom" from this flag, so the two objects
  // must not be exchanged.
  fUpperLayerData->fUpper = true;
  fLowerLayerData->fUpper = false;
}

// Binds one side's fields to common names, so that code for both sides is written once. The
// members are references: an assignment through the result changes this record, and the result
// must not outlive it. Values are matched by position, so the order here has to follow TMlSideRef
// in both branches; two exchanged numbers would still compile.
TMlSideRef TMultiLayerObject::Side(bool aUpper)
{
  if (aUpper)
    return {fUpperLayerName,
            fUpperLayer,
            fUpperLayerThickness,
            fUpperLayerHasConductor,
            fUpperLayerIsInternalPlane,
            fUpperLayerTraceWidth,
            fUpperLayerClearance,
            fUpperLayerDielectricConstant,
            fUpperLayerDielectricThickness,
            fUpperLayerDielectricMaterial,
            fUpperLayerDescription,
            fUpperLayerCurrent,
            fUpperLayerCharacteristicImpedance,
            fUpperLayerEdgeCoupledDifferential,
            fUpperLayerBroadsideCoupledDifferential,
            fUpperDiffRules};
  return {fLowerLayerName,
          fLowerLayer,
          fLowerLayerThickness,
          fLowerLayerHasConductor,
          fLowerLayerIsInternalPlane,
          fLowerLayerTraceWidth,
          fLowerLayerClearance,
          fLowerLayerDielectricConstant,
          fLowerLayerDielectricThickness,
          fLowerLayerDielectricMaterial,
          fLowerLayerDescription,
          fLowerLayerCurrent,
          fLowerLayerCharacteristicImpedance,
          fLowerLayerEdgeCoupledDifferential,
          fLowerLayerBroadsideCoupledDifferential,
          fLowerDiffRules};
}

// The new record has a via list of its own but shares the folder features with aObj, so a change
// to those shows in both.
std::shared_ptr<TMultiLayerObject>
TMultiLayerObject::CreateFromMlObject(const TMultiLayerObject& aObj)
{
  auto record = std::make_shared<TMultiLayerObject>();
  record->AssignPropertiesFromLayerObject(aObj);
  return record;
}

// Fills the record's body from the dielectric that belongs to the layer; the copper sides are left
// to AssignSide. A null layer changes nothing, and a layer without a dielectric still gets its
// names, built with the type the record already had.
void TMultiLayerObject::AssignFromLayerObject_V7(
    const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject)
{
  if (!aLayerObject)
    return;
  fLayerObjectName = aLayerObject->GetState_LayerName();
  try
  {
    // If one of these reads throws, the fields set so far stay and the derived names below are not
    // rebuilt.
    if (auto dielectric = aLayerObject->Dielectric())
    {
      fLayerDielectricName = dielectric->GetState_LayerName();
      fLayerObjectThickness = dielectric->GetState_DielectricHeight();
      fLayerObjectDielectricConstant = dielectric->GetState_DielectricConstant();
      fLayerDielectricMaterial = dielectric->GetState_DielectricMaterial();
      switch (dielectric->GetState_DielectricType())
      {
      case eCore:
        fLayerObjectType = ltCore;
        break;
      case ePrePreg:
        fLayerObjectType = ltPrePreg;
        break;
      case eSurfaceMaterial:
        fLayerObjectType = ltSurfaceMaterial;
        break;
      // The record keeps the type it had before.
      case eNoDielectric:
        break;
      }
    }
    // Has to follow the type switch, because the object type's text becomes part of each name.
    AssignLayerObjectNames(aLayerObject->GetState_LayerName());
  }
  catch (const std::exception&)
  {
    // A failing host read leaves the record as far as it got.
  }
}

// The conductor flag is stored even when there is no layer object; everything else on the side
// then stays as it was.
void TMultiLayerObject::AssignSide(bool aUpper,
                                   const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject,
                                   bool aHasConductor)
{
  TMlSideRef side = Side(aUpper);
  side.HasConductor = aHasConductor;
  if (!aLayerObject)
    return;
  TV6_Layer classic = 0;
  // The upper side asks for the classic number directly. The lower side converts its V7 number,
  // and only if IsV6Layer accepts it; otherwise classic stays 0.
  if (aUpper)
    classic = aLayerObject->V6_LayerID();
  else if (IsV6Layer(aLayerObject->V7_LayerID()))
    classic = V7LayerToV6Layer(aLayerObject->V7_LayerID());
  // Relies on the sixteen plane numbers being consecutive in the classic numbering.
  side.IsInternalPlane = classic >= eV6_InternalPlane1 && classic <= eV6_InternalPlane16;
  side.Description = side.IsInternalPlane ? "Plane" : "Signal";
  // A plane is copper even when the caller passed aHasConductor as false, so its layer, name and
  // thickness are taken as well. A side that is neither keeps its former values here, although its
  // description has just been set.
  if (side.HasConductor || side.IsInternalPlane)
  {
    side.Layer = aLayerObject->V7_LayerID();
    side.LayerName = aLayerObject->GetState_LayerName();
    side.Thickness = aLayerObject->GetState_CopperThickness();
    side.DielectricMaterial = "Conductive";
  }
}

void TMultiLayerObject::AssignUpperLayerData_V7(
    const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject, bool aHasConductor)
{
  AssignSide(true, aLayerObject, aHasConductor);
}

void TMultiLayerObject::AssignLowerLayerData_V7(
    const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject, bool aHasConductor)
{
  AssignSide(false, aLayerObject, aHasConductor);
}

void TMultiLayerObject::AssignFromLayerObject(const std::shared_ptr<IPCB_LayerObject>&) {}

void TMultiLayerObject::AssignUpperLayerData(const std::shared_ptr<IPCB_LayerObject>&, bool) {}

void TMultiLayerObject::AssignLowerLayerData(const std::shared_ptr<IPCB_LayerObject>&, bool) {}

// For the layer name "Top" and the type text "Core" the names are "Top_Core",
// "Top_Core_ParamaterValue" and "Top_Core_Folder". GetIndexFromLayerObjectParam compares the whole
// parameter text, so the suffix must stay exactly as spelled wherever such values are matched.
void TMultiLayerObject::AssignLayerObjectNames(const std::string& aLayerObjectName)
{
  fLayerObjectFeatureName = aLayerObjectName + "_" + ObjectTypeToStr();
  fLayerObjectParamValue = fLayerObjectFeatureName + "_ParamaterValue";
  fLayerObjectFolderName = fLayerObjectFeatureName + "_Folder";
}

namespace
{

// aTo comes by value, yet its members are references, so the assignments land in the target
// record. The differential-pair rules are the one part of a side not copied; the target keeps its
// own. A field added to TMlSideRef needs a line here to be copied too.
void CopySide(TMlSideRef aTo, const TMlSideRef& aFrom)
{
  aTo.LayerName = aFrom.LayerName;
  aTo.Layer = aFrom.Layer;
  aTo.Thickness = aFrom.Thickness;
  aTo.HasConductor = aFrom.HasConductor;
  aTo.IsInternalPlane = aFrom.IsInternalPlane;
  aTo.TraceWidth = aFrom.TraceWidth;
  aTo.Clearance = aFrom.Clearance;
  aTo.DielectricConstant = aFrom.DielectricConstant;
  aTo.DielectricThickness = aFrom.DielectricThickness;
  aTo.DielectricMaterial = aFrom.DielectricMaterial;
  aTo.Description = aFrom.Description;
  aTo.Current = aFrom.Current;
  aTo.CharacteristicImpedance = aFrom.CharacteristicImpedance;
  aTo.EdgeCoupledDifferential = aFrom.EdgeCoupledDifferential;
  aTo.BroadsideCoupledDifferential = aFrom.BroadsideCoupledDifferential;
}

} // namespace

void TMultiLayerObject::AssignUpperElementProperties(const TMultiLayerObject& aObj)
{
  CopySide(Side(true), aObj.Side(true));
}

// SetUpForTopAndBottomMode uses this to give the first record the underside of the last, so that
// one record shows both outer faces of the board.
void TMultiLayerObject::AssignLowerElementProperties(const TMultiLayerObject& aObj)
{
  CopySide(Side(false), aObj.Side(false));
}

// Used both for new records and to refill an existing one. The update switches, the keep-out and
// height-rule features and the differential-pair rules are not carried over, so a refilled record
// keeps its own.
void TMultiLayerObject::AssignPropertiesFromLayerObject(const TMultiLayerObject& aObj)
{
  fLayerObjectName = aObj.fLayerObjectName;
  fLayerObjectFeatureName = aObj.fLayerObjectFeatureName;
  fLayerObjectParamValue = aObj.fLayerObjectParamValue;
  fLayerObjectType = aObj.fLayerObjectType;
  fLayerObjectThickness = aObj.fLayerObjectThickness;
  fLayerObjectOffset = aObj.fLayerObjectOffset;
  fLayerViaCount = aObj.fLayerViaCount;
  fLayerObjectFolderName = aObj.fLayerObjectFolderName;
  fLayerObjectConfigurationName = aObj.fLayerObjectConfigurationName;
  fLayerObjectDielectricConstant = aObj.fLayerObjectDielectricConstant;
  fLayerDielectricMaterial = aObj.fLayerDielectricMaterial;
  fLayerDielectricName = aObj.fLayerDielectricName;
  fIsTopLayer = aObj.fIsTopLayer;
  fIsBottomLayer = aObj.fIsBottomLayer;
  fDescription = aObj.fDescription;
  fNote = aObj.fNote;
  fLayerColour = aObj.fLayerColour;
  fLayerPartName = aObj.fLayerPartName;
  fStackFeatureName = aObj.fStackFeatureName;
  // Nothing is cleared first. A new record starts empty and ends with the source's vias, while a
  // refilled one keeps those it had beside the added ones.
  fBlindOrBuriedVias->AddFromList(*aObj.fBlindOrBuriedVias);
  fBlindOrBuriedViasUnits = aObj.fBlindOrBuriedViasUnits;
  // The copy refers to the same folder features as its source.
  fFolderFeatures = aObj.fFolderFeatures;
  AssignUpperElementProperties(aObj);
  AssignLowerElementProperties(aObj);
}

// With the base "/out/Main", the feature name "Top_Core" and ".prt", the result is
// "/out/MainTop_CoreSubPart.prt", if the cleaning leaves the name as it is. fStackFeatureName is
// set when the stack is collapsed and goes first, as the feature name then reads "BoardOutline".
std::string TMultiLayerObject::LayerPartFileName(const std::string& aBoardBase,
                                                 const std::string& aPartExt) const
{
  // The layer's name is the board's own text: cleaned as a footprint's is before it names a file.
  return aBoardBase +
         FileNamePart(fStackFeatureName.empty() ? fLayerObjectFeatureName : fStackFeatureName) +
         "SubPart" + aPartExt;
}

std::string TMultiLayerObject::BuildBossName(bool aUpper, bool aTopAndBottomMode,
                                             const std::string& aFeatureId) const
{
  const std::string side = aUpper ? "Top" : "Bottom";
  // Tested before the mode, so silkscreen names never carry a layer: "SilkText" on the upper side
  // gives "TopSilkText" in both modes. The upper-case copy serves the search only; the name keeps
  // the spelling passed in.
  if (UpperCase(aFeatureId).find("SILK") != std::string::npos)
    return side + aFeatureId;
  // "Pads" on the upper side becomes "BoardOutlineTopPads" here, matching the feature name a
  // collapsed record has. In the full stack the record's own feature name takes that place and
  // keeps the layers apart.
  if (aTopAndBottomMode)
    return "BoardOutline" + side + aFeatureId;
  return fLayerObjectFeatureName + side + aFeatureId;
}

void TMultiLayerObject::GetLayerData(bool Upper, TV7_Layer& Layer, std::string& LayerName,
                                     double& Thickness) const
{
  const TMlSideRef side = Side(Upper);
  Layer = side.Layer;
  LayerName = side.LayerName;
  Thickness = side.Thickness;
}

// Detaches the side from its layer. Trace width, clearance, description and dielectric values
// remain, so a reader should go by HasConductor or Layer to see whether the side is in use.
void TMultiLayerObject::UnAssignLayerData(bool aUpper)
{
  TMlSideRef side = Side(aUpper);
  side.Layer = 0;
  side.LayerName.clear();
  side.Thickness = 0;
  side.HasConductor = false;
  side.IsInternalPlane = false;
}

// True only for prepreg inside the board: its upper side is not the first signal layer and its
// lower side not the last.
bool TMultiLayerObject::PrePregTest() const
{
  return fLayerObjectType == ltPrePreg && fUpperLayer != SignalLayerV7(1) &&
         fLowerLayer != SignalLayerV7(cBottomSignalNumber);
}

// The comparison is not symmetric: this record's top and bottom flags and description steer it,
// but the other record's upper description picks the copper checks. Both records must be in the
// same unit.
bool TMultiLayerObject::CompareWithObject(const TMultiLayerObject& aLayerObj) const
{
  if (fIsTopLayer && !aLayerObj.fIsTopLayer)
    return false;
  // Records are matched by their upper layer name, except the bottom one, which is matched by its
  // lower name in the next test.
  if (!fIsBottomLayer && !SameText(fUpperLayerName, aLayerObj.fUpperLayerName))
    return false;
  if (fIsBottomLayer &&
      (!aLayerObj.fIsBottomLayer || !SameText(fLowerLayerName, aLayerObj.fLowerLayerName)))
    return false;
  // Any other description fails, even when a record is compared with itself.
  if (!SameText(fDescription, "Prepreg") && !SameText(fDescription, "Core"))
    return false;
  // The thickness limit is one whole unit of the records: 10.0 and 10.9 pass, 10.0 and 11.1 do
  // not. The dielectric constant has no unit and gets a much tighter limit.
  if (!Within(fLayerObjectDielectricConstant, aLayerObj.fLayerObjectDielectricConstant, 0.001) ||
      !Within(fLayerObjectThickness, aLayerObj.fLayerObjectThickness, 1.0))
    return false;
  // Clearance and trace width count for signal layers only. A plane is compared by copper
  // thickness, and any other description passes without a copper check.
  if (aLayerObj.fUpperLayerDescription == "Signal")
    return Within(fUpperLayerThickness, aLayerObj.fUpperLayerThickness, 1.0) &&
           Within(fUpperLayerClearance, aLayerObj.fUpperLayerClearance, 1.0) &&
           Within(fUpperLayerTraceWidth, aLayerObj.fUpperLayerTraceWidth, 1.0);
  if (aLayerObj.fUpperLayerDescription == "Plane")
    return Within(fUpperLayerThickness, aLayerObj.fUpperLayerThickness, 1.0);
  return true;
}

// Scales lengths only; dielectric constants, currents and impedances do not depend on the length
// unit. The record's vias are not touched, so a change of unit should go through the list's
// ApplyFactorToLayerObjects, which scales them and updates the unit flags.
void TMultiLayerObject::ApplyScaleFactor(double aFactor)
{
  fLayerObjectThickness *= aFactor;
  fLayerObjectOffset *= aFactor;
  for (const bool upper : {true, false})
  {
    TMlSideRef side = Side(upper);
    side.Thickness *= aFactor;
    side.TraceWidth *= aFactor;
    side.Clearance *= aFactor;
    side.DielectricThickness *= aFactor;
  }
}

// ---- report lines

std::string TMultiLayerObject::FormatValueForReport(const std::shared_ptr<IPCB_Board>& aBoard,
                                                    double aValue)
{
  // aValue must be in host units, and is rounded to a whole one before conversion. Metric boards
  // get three decimals, others two; without a board the value is shown in mils.
  const double units = static_cast<double>(Round(aValue));
  if (aBoard && aBoard->GetState_DisplayUnit() == eMetric)
    return FormatFloat("0.000", HostUnitsToMillimetres(units));
  return FormatFloat("0.00", HostUnitsToMils(units));
}

// Makes the same test as FormatValueForReport, so the label fits the numbers, also when there is
// no board.
std::string TMultiLayerObject::GetCurrentPcbUnitsStr(const std::shared_ptr<IPCB_Board>& aBoard)
{
  return aBoard && aBoard->GetState_DisplayUnit() == eMetric ? "mm" : "mil";
}

void TMultiLayerObject::LayerDataToList(const std::shared_ptr<IPCB_Board>& aBoard, bool aUpper,
                                        bool aHeader, TStringList& List) const
{
  (void)aHeader;
  const TMlSideRef side = Side(aUpper);
  auto value = [&](double aValue) { return FormatValueForReport(aBoard, aValue); };
  // One line of ten fields for the chosen side. Body thickness, description, note and offset
  // belong to the whole record, so they are the same in the lines for both sides.
  List.Add(fLayerObjectFeatureName + " | " + ObjectTypeToStr() + " | " +
           value(fLayerObjectThickness) + " | " + side.LayerName + " | " + value(side.Thickness) +
           " | " + value(side.TraceWidth) + " | " + value(side.Clearance) + " | " + fDescription +
           " | " + fNote + " | " + value(fLayerObjectOffset));
}

// Top reads the upper side and bottom the lower, the same sides whose dielectric thickness the
// list scales for its solder-mask records. The constant has no unit and is printed as stored.
void TMultiLayerObject::SolderMaskDataToList(const std::shared_ptr<IPCB_Board>& aBoard, bool aTop,
                                             TStringList& List) const
{
  const TMlSideRef side = Side(aTop);
  List.Add(std::string(aTop ? "Top Solder Mask : " : "Bottom Solder Mask : ") +
           side.DielectricMaterial + " | " + FloatToStr(side.DielectricConstant) + " | " +
           FormatValueForReport(aBoard, side.DielectricThickness));
}

// Lists the record from top to bottom, with copper only where a side has a conductor: three lines
// without copper, five with both sides. The caller chooses unit and decimals, and the stored
// values do not change: a factor of 0.0254 with "0.000" shows 10 mil as 0.254.
void TMultiLayerObject::LayerObjectToList(TStringList& aList, const std::string& aDisplayFormat,
                                          double aLengthFactor) const
{
  auto value = [&](double aValue) { return FormatFloat(aDisplayFormat, aValue * aLengthFactor); };
  aList.Add(fLayerPartName);
  if (fUpperLayerHasConductor)
    aList.Add(fUpperLayerName + " | " + value(fUpperLayerThickness) + " | " +
              fUpperLayerDescription);
  aList.Add(ObjectTypeToStr() + " | " + fLayerDielectricMaterial + " | " +
            value(fLayerObjectThickness) + " | " + FloatToStr(fLayerObjectDielectricConstant) +
            " | " + fLayerDielectricName);
  if (fLowerLayerHasConductor)
    aList.Add(fLowerLayerName + " | " + value(fLowerLayerThickness) + " | " +
              fLowerLayerDescription);
  aList.Add("");
}

void TMultiLayerObject::ReportDiffPairData(TStringList& List) const
{
  // Upper rules come first; the flag passed on is the only sign of the side in the printed line.
  for (const auto& rule : fUpperDiffRules)
    rule->ReportData(List, true);
  for (const auto& rule : fLowerDiffRules)
    rule->ReportData(List, false);
}

// A shorter form of LayerObjectToList, with no part name or copper descriptions, giving two to
// four lines. Unit and decimals follow the board's display setting, so the record has to be in
// host units when this is called.
void TMultiLayerObject::ReportLayerObject(TStringList& aList,
                                          const std::shared_ptr<IPCB_Board>& aBoard) const
{
  auto value = [&](double aValue) { return FormatValueForReport(aBoard, aValue); };
  if (fUpperLayerHasConductor)
    aList.Add(fUpperLayerName + " | " + value(fUpperLayerThickness));
  aList.Add(ObjectTypeToStr() + " | " + fLayerDielectricMaterial + " | " +
            value(fLayerObjectThickness) + " | " + FloatToStr(fLayerObjectDielectricConstant) +
            " | " + fLayerDielectricName);
  if (fLowerLayerHasConductor)
    aList.Add(fLowerLayerName + " | " + value(fLowerLayerThickness));
  aList.Add("");
}

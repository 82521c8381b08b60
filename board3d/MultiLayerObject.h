// One record of the board's stack-up: a dielectric with the copper layer above and below it, its
// names for the SolidWorks part and features, its update switches and differential-pair data.
#pragma once

#include "board3d/ListUnits.h"
#include "geometry/BoardOutlineObjectList.h"
#include "pcbaccess/HostObjectList.h"
#include "pcbaccess/OutliningTypes.h"
#include "platform/host/Pcb.h"
#include "platform/host/PcbRules.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Colours.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Kind of a stack-up record.
enum TMlLayerType
{
  ltCore = 0,
  ltPrePreg = 1,
  ltSurfaceMaterial = 2,
  ltNoDielectric = 3
};

/// "Core", "PrePreg", "Surface Material", "No Dielectric".
std::string LayerTypeToString(TMlLayerType aType);
/// A host dielectric's kind as the reports show it: "" (none), "Core", "Prepreg", "Solder Mask".
std::string DielectricToString(TDielectricType aType);
/// The same as the raw host report shows it: "No Dielectric", "Core", "Prepreg", "Surface
/// Material".
std::string LsmDielectricTypeToString(TDielectricType aType);

class TDataHolderLine;

/// SolidWorks features the model builder keeps for a record. A record copy shares its source's
/// folder-feature list; the list goes with its last holder.
using TFeatureHandleList = std::vector<std::shared_ptr<void>>;

/// Per copper layer: which features are outlined and which an update of a model rebuilds.
class TLayerData : public TObject
{
public:
  TLayerData() = default;

  /// Sets the first update switch whose word ("Pads", "Vias", "TRACES", "Polygons", "Planes")
  /// equals aName, ignoring case; any other word changes nothing.
  void SetUpdateField(const std::string& aName);
  /// Appends "Top"/"Bottom" + kind + "_Attribute" for each update switch that is set.
  void PopulateUpdateAttributeNames();
  /// The action of the first of "Pads", "Vias", "Tracks", "Polygons", "Plane" found in the name
  /// (case-sensitive); olNONE when none is.
  static TOutliningAction ActionFromAttributeName(const std::string& aAttributeName);
  /// Shows the upper flag and the five update switches in a message box.
  void ShowUpdateValues() const;

  bool fUpper = false;
  bool fDoPads = false;
  bool fDoVias = false;
  bool fDoTraces = false;
  bool fDoPolygons = false;
  bool fDoPlanes = false;
  bool fUpdatePads = false;
  bool fUpdateVias = false;
  bool fUpdateTraces = false;
  bool fUpdatePolygons = false;
  bool fUpdatePlanes = false;
  TStringList fUpdateAttributeNames;
};

/// One differential-pair rule datum of a copper layer.
class TDiffPairRuleData : public TObject
{
public:
  explicit TDiffPairRuleData(const std::string& aPairName) : fPairName(aPairName) {}
  /// Appends "pair,clearance,width,current,Zo,Zdif > True|False".
  void ReportData(TStringList& List, bool aIsUpper) const;

  std::string fPairName;
  double fClearance = 0;
  double fWidth = 0;
  double fCurrent = 0;
  double fZo = 0;
  double fZdif = 0;
};
using TDiffPairRuleList = std::vector<std::shared_ptr<TDiffPairRuleData>>;

/// References to the fourteen copper-side fields of one side of a record (upper or lower), so
/// that the operations on a side are written once.
struct TMlSideRef
{
  std::string& LayerName;
  TV7_Layer& Layer;
  double& Thickness;
  bool& HasConductor;
  bool& IsInternalPlane;
  double& TraceWidth;
  double& Clearance;
  double& DielectricConstant;
  double& DielectricThickness;
  std::string& DielectricMaterial;
  std::string& Description;
  double& Current;
  double& CharacteristicImpedance;
  double& EdgeCoupledDifferential;
  double& BroadsideCoupledDifferential;
  TDiffPairRuleList& DiffRules;
};

/// A stack-up record. Lengths are host units until the owning list scales them.
class TMultiLayerObject : public TObject
{
public:
  TMultiLayerObject();
  /// A new record with everything AssignPropertiesFromLayerObject copies from aObj.
  static std::shared_ptr<TMultiLayerObject> CreateFromMlObject(const TMultiLayerObject& aObj);

  // ---- from the host layer stack
  /// Name from the copper layer, values from the dielectric below it; host failures while reading
  /// the dielectric are dropped (the record keeps what it read). Nothing for an empty handle.
  void AssignFromLayerObject_V7(const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject);
  void AssignUpperLayerData_V7(const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject,
                               bool aHasConductor);
  void AssignLowerLayerData_V7(const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject,
                               bool aHasConductor);
  /// The classic forms read nothing.
  void AssignFromLayerObject(const std::shared_ptr<IPCB_LayerObject>& aLayerObject);
  void AssignUpperLayerData(const std::shared_ptr<IPCB_LayerObject>& aLayerObject,
                            bool aHasConductor);
  void AssignLowerLayerData(const std::shared_ptr<IPCB_LayerObject>& aLayerObject,
                            bool aHasConductor);
  /// Feature name (name + "_" + type text), parameter value and folder name; set the type first.
  void AssignLayerObjectNames(const std::string& aLayerObjectName);

  // ---- copying
  void AssignUpperElementProperties(const TMultiLayerObject& aObj);
  void AssignLowerElementProperties(const TMultiLayerObject& aObj);
  void AssignPropertiesFromLayerObject(const TMultiLayerObject& aObj);

  // ---- names, lookups, tests
  std::string ObjectTypeToStr() const { return LayerTypeToString(fLayerObjectType); }
  /// The file of this record's layer part: aBoardBase (the board document's folder and name
  /// without extension), the record's feature name as the stack-up gave it, "SubPart", aPartExt.
  std::string LayerPartFileName(const std::string& aBoardBase, const std::string& aPartExt) const;
  std::string BuildBossName(bool aUpper, bool aTopAndBottomMode,
                            const std::string& aFeatureId) const;
  void GetLayerData(bool Upper, TV7_Layer& Layer, std::string& LayerName, double& Thickness) const;
  void UnAssignLayerData(bool aUpper);
  bool PrePregTest() const;
  bool CompareWithObject(const TMultiLayerObject& aLayerObj) const;
  /// Multiplies the lengths (thickness, offset, and per side copper thickness, trace width,
  /// clearance and dielectric thickness); constants, currents and impedances stay.
  void ApplyScaleFactor(double aFactor);

  // ---- reports
  /// aValue in the board's display unit: millimetres "0.000" or mils "0.00", no units text.
  static std::string FormatValueForReport(const std::shared_ptr<IPCB_Board>& aBoard, double aValue);
  /// "mm" or "mil" by the board's display unit.
  static std::string GetCurrentPcbUnitsStr(const std::shared_ptr<IPCB_Board>& aBoard);
  /// One summary line from the upper or lower side.
  void LayerDataToList(const std::shared_ptr<IPCB_Board>& aBoard, bool aUpper, bool aHeader,
                       TStringList& List) const;
  /// "Top Solder Mask : " / "Bottom Solder Mask : " + material | constant | thickness.
  void SolderMaskDataToList(const std::shared_ptr<IPCB_Board>& aBoard, bool aTop,
                            TStringList& List) const;
  /// The record's block of the structure report; aValue converts a length to the shown number.
  void LayerObjectToList(TStringList& aList, const std::string& aDisplayFormat,
                         double aLengthFactor) const;
  /// Every upper rule datum, then every lower one.
  void ReportDiffPairData(TStringList& List) const;
  /// The record's block with lengths in the board's display unit: upper copper, dielectric, lower
  /// copper, an empty line.
  void ReportLayerObject(TStringList& aList, const std::shared_ptr<IPCB_Board>& aBoard) const;

  // ---- differential pairs and the host layer stack
  /// AddUpperDiffPairData or AddLowerDiffPairData for every differential-pair rule of aRules.
  void AddDiffPairData(const TInterfaceList& aRules, bool aUpper);
  /// A rule datum "rule name|layer name" with the rule's least gap on the side's layer as fCurrent
  /// and its largest as fWidth, appended to the side's rules; nothing for an empty rule.
  void AddUpperDiffPairData(const std::shared_ptr<IPCB_DifferentialPairsRoutingRule>& aDiffRule);
  void AddLowerDiffPairData(const std::shared_ptr<IPCB_DifferentialPairsRoutingRule>& aDiffRule);
  /// Inserts the stack's first free signal layer below aCurrentLayer, named after the upper or
  /// lower copper and with its copper thickness; gives that layer (empty when none was free).
  std::shared_ptr<IPCB_LayerObject_V7>
  AddSignalLayer(const std::shared_ptr<IPCB_Board>& aBoard, bool aUpper,
                 const std::shared_ptr<IPCB_LayerObject>& aCurrentLayer) const;
  /// Does nothing.
  void AddPlaneLayer(const std::shared_ptr<IPCB_Board>& aBoard, bool aUpper,
                     const std::shared_ptr<IPCB_LayerObject>& aCurrentLayer) const;

  // ---- Plyvane table lines (cells by the table's index; a missing cell raises the line's index
  // error, a malformed number the conversion error, an empty cell reads as 0)
  /// A new record: a prepreg when a cell of the line is "Description" (any case), else a core.
  static std::shared_ptr<TMultiLayerObject> CreateFromCsvDataLine(const TDataHolderLine& aDataLine);
  /// One copper side from a "Signal" or "Plane" line (element in cell aDescIndex, compared as it
  /// stands); other lines change nothing.
  void AssignLayerDataFromCsv(const TDataHolderLine& aDataLine, int aDescIndex, bool aIsUpper);
  /// The lower copper of a signal line: conductor, name, copper thickness, clearance, trace width.
  void AssignLowerLayerConductorData(const TDataHolderLine& aDataLine);
  /// The side's dielectric constant (cell 4) and dielectric thickness (cell 5).
  void AssignPrePregDataFromCsv(const TDataHolderLine& aDataLine, int aDescIndex, bool aIsUpper);

  // ---- fields (declaration order of the record)
  std::string fLayerObjectName;
  std::string fLayerObjectFeatureName;
  std::string fLayerObjectParamValue;
  TMlLayerType fLayerObjectType = ltCore;
  double fLayerObjectThickness = 0;
  double fLayerObjectOffset = 0;
  int32_t fLayerViaCount = 0;
  std::string fLayerObjectFolderName;
  std::shared_ptr<TFeatureHandleList> fFolderFeatures;
  std::shared_ptr<TFeatureHandleList> fKeepOutsFolderFeatures;
  std::shared_ptr<TFeatureHandleList> fHeightRuleFolderFeatures;
  std::string fLayerObjectConfigurationName;
  double fLayerObjectDielectricConstant = 0;
  std::string fLayerDielectricMaterial;
  std::string fLayerDielectricName;
  bool fIsTopLayer = false;
  bool fIsBottomLayer = false;
  std::string fDescription;
  std::string fNote;
  TColor fLayerColour = 0;
  std::string fLayerPartName;
  /// The feature name the record had in the stack-up before the top-and-bottom collapse renamed it
  /// "BoardOutline" (empty until then): the record's layer part keeps being named after it.
  std::string fStackFeatureName;
  /// The blind and buried via holes through this record, in fBlindOrBuriedViasUnits: filled and
  /// scaled to metres by AddBlindAndBuriedViaHolesToMultiLayerObjectList for one build.
  std::shared_ptr<TBoardOutlineObjectList> fBlindOrBuriedVias;
  TPlyvaneUnits fBlindOrBuriedViasUnits = suVedidiPcbUnits;
  std::shared_ptr<TLayerData> fUpperLayerData;
  std::shared_ptr<TLayerData> fLowerLayerData;
  std::string fUpperLayerName;
  TV7_Layer fUpperLayer = 0;
  double fUpperLayerThickness = 0;
  bool fUpperLayerHasConductor = false;
  bool fUpperLayerIsInternalPlane = false;
  double fUpperLayerTraceWidth = 0;
  double fUpperLayerClearance = 0;
  double fUpperLayerDielectricConstant = 0;
  double fUpperLayerDielectricThickness = 0;
  std::string fUpperLayerDielectricMaterial;
  std::string fUpperLayerDescription;
  double fUpperLayerCurrent = 0;
  double fUpperLayerCharacteristicImpedance = 0;
  double fUpperLayerEdgeCoupledDifferential = 0;
  double fUpperLayerBroadsideCoupledDifferential = 0;
  TDiffPairRuleList fUpperDiffRules;
  std::string fLowerLayerName;
  TV7_Layer fLowerLayer = 0;
  double fLowerLayerThickness = 0;
  bool fLowerLayerHasConductor = false;
  bool fLowerLayerIsInternalPlane = false;
  double fLowerLayerTraceWidth = 0;
  double fLowerLayerClearance = 0;
  double fLowerLayerDielectricConstant = 0;
  double fLowerLayerDielectricThickness = 0;
  std::string fLowerLayerDielectricMaterial;
  std::string fLowerLayerDescription;
  double fLowerLayerCurrent = 0;
  double fLowerLayerCharacteristicImpedance = 0;
  double fLowerLayerEdgeCoupledDifferential = 0;
  double fLowerLayerBroadsideCoupledDifferential = 0;
  TDiffPairRuleList fLowerDiffRules;

  /// The fields of one side.
  TMlSideRef Side(bool aUpper);
  TMlSideRef Side(bool aUpper) const { return const_cast<TMultiLayerObject*>(this)->Side(aUpper); }

private:
  void AssignSide(bool aUpper, const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject,
                  bool aHasConductor);
};
using TMultiLayerObjectPtr = std::shared_ptr<TMultiLayerObject>;

// The board's stack-up list: records from the top of the board down, with the board thickness,
// solder masks, units, and the board outline, cut-outs and holes the board data attaches to it.
#pragma once

#include "board3d/ListUnits.h"
#include "board3d/MultiLayerObject.h"
#include "geometry/ListOfOutlines.h"
#include "geometry/ObjectListOf.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/ui/Controls.h"

#include <memory>
#include <string>
#include <vector>

/// Stack-up style.
enum TMlStackUp
{
  suLayerPairs = 0,
  suInternalLayerPairs,
  suBuildUp,
  suCustom
};

/// Kind of a Plyvane table line, by its element word.
enum TPlyvaneElement
{
  seNone = 0,
  seCore,
  sePrepreg,
  sePackingCore,
  seSolderMask,
  seSignal,
  sePlane
};

class TDataHolderList;
class TMessagePanelList;

/// Host units to mils and millimetres, SolidWorks units (metres) to mils and millimetres: the
/// factor that takes a length in aFrom to aTo (1 when they are the same, 0 when there is none).
double PlyvaneUnitsFactor(TPlyvaneUnits aFrom, TPlyvaneUnits aTo);

/// The stack-up list. Owns its records (shared with copies only through CreateFromMlObject, which
/// copies them) and its two solder-mask records.
class TMultiLayerObjectList : public TObjectListOf<TMultiLayerObject>
{
public:
  TMultiLayerObjectList();
  /// A list built from the board's layer stack (nothing read for an empty board).
  static std::shared_ptr<TMultiLayerObjectList>
  CreateFromLsm(const std::shared_ptr<IPCB_Board>& aBoard);

  // ---- population from the host (ordinary stack and rigid-flex sub-stacks)
  void PopulateFromLsm();
  void PopulateFromStackInterface_V7(const std::shared_ptr<IPCB_LayerStack_V7>& aLayerStack);
  void PopulateFromStackInterface(const std::shared_ptr<IPCB_LayerStack>& aLayerStack);
  void AssignFlexStackup(const TInterfaceList& aLayerList);
  void AssignCustomStackup(const TInterfaceList& aLayerList);
  void AssignTopPrepregConductor_V7(int aIndex,
                                    const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject);
  void AssignBottomConductor_V7(int aIndex,
                                const std::shared_ptr<IPCB_LayerObject_V7>& aLayerObject);
  void AssignTopPrepregConductor(int aIndex, const std::shared_ptr<IPCB_LayerObject>& aLayerObject);
  void AssignBottomConductor(int aIndex, const std::shared_ptr<IPCB_LayerObject>& aLayerObject);
  void AssignSolderMaskData_V7(const std::shared_ptr<IPCB_LayerStack_V7>& aLayerStack);
  void AssignSolderMaskData(const std::shared_ptr<IPCB_LayerStack>& aLayerStack);
  /// Substrate: every record's dielectric plus its copper, each layer once (a list collapsed to
  /// one record holds its copper in that record's thickness); Total adds the solder masks.
  void CalcBoardThickness(double& SubstrateThickness, double& Total) const;
  /// Offset of each record: the sum of the thicknesses of the records before it.
  void AssignLayerOffsets();
  void AssignLayerStackStyle(TLayerStackStyle aLayerStackStyle);
  std::string StackUpToString() const;
  bool TwoLayerPcbCheck() const;
  /// Does nothing; false.
  bool PopulateWithStackup();

  // ---- operations for the model builder
  /// The record at index; the list's index error outside (also on an empty list).
  const TMultiLayerObjectPtr& GetLayerRecord(int index) const;
  /// Names each record's layer part after aBoardOutlineFileName (a rigid-flex region's board; the
  /// board itself is named by the request's BoardDocumentNames).
  void AssignLayerPartNames(const std::string& aBoardOutlineFileName, const std::string& aPartExt);
  /// Collapses the list into one board record spanning the top to the bottom copper. The names of
  /// the documents stay as they were (fMultiLayerPartAssemblyName, the record's fLayerPartName):
  /// the record keeps its stack-up feature name in fStackFeatureName.
  void SetUpForTopAndBottomMode();
  /// Multiplies every length of the records, the solder masks and the attached lists (profile,
  /// cut-outs, through holes, blind and buried vias) by aFactor, and records aNewUnits for them.
  /// Raises EListUnitsError when an attached list that holds items is in another unit than the
  /// records.
  void ApplyFactorToLayerObjects(double aFactor, TPlyvaneUnits aNewUnits);
  /// ApplyFactorToLayerObjects for a list that must be in aExpected: raises EListUnitsError,
  /// naming the list and both units, when it is in another (a list scaled twice).
  void ApplyFactorFromUnits(TPlyvaneUnits aExpected, double aFactor, TPlyvaneUnits aNewUnits);
  void PopulateFromMlObjectList(const TMultiLayerObjectList& aList);
  int GetIndexFromLayerName(const std::string& LayerName) const;
  int GetIndexFromLayerV6(TV6_Layer aLayer) const;
  int GetIndexFromLayerObjectParam(const std::string& aLayerObjectParamValue) const;
  static int CalcLayerPositionIndex(int aIndex, bool aUpper);
  int LayerPositionIndexFromLayer(TV6_Layer aLayer) const;
  bool AddBlindOrBuriedViaHoleTest(TV6_Layer aStartLayer, TV6_Layer aStopLayer, int aMlIndex) const;
  double GetLayerOffsetForLayer(TV7_Layer aLayer) const;
  void GetLayerListforPanel(TStringList& List) const;
  void GetLayerNamesForTreeView(TStringList& List) const;
  void ReportLayerNames(TStringList& List) const;
  void AssignPrepregLayers();
  void LoadForIdfLayerPair(const TMultiLayerObject& aMlObject);
  void DeleteListObjects();

  // ---- differential pairs and the host layer stack
  /// The board's differential-pair rules as rule data of every copper side of every record.
  void PopulateDiffPairDataFromRules();
  /// One host rule per rule datum, its preferred gap on the side's layer round(fClearance); the
  /// online design-rule check is off meanwhile and restored on every way out.
  void CreateDiffPairRules();
  /// Makes the host stack an internal-layer-pairs stack of top, bottom and the records' layers.
  void UpdateLayerStackManagerFromMlObjectList();
  /// Puts every copper layer the records carry into the host stack once, in the records' order:
  /// the first on the stack's first layer, the last on its last layer, the others inserted below
  /// one another; with dielectric values and the solder masks.
  void BuildInternalLayerPairStack();
  /// The copper layers of the newer interface, top layer first; the walk ends at the top overlay.
  static std::vector<std::shared_ptr<IPCB_LayerObject_V7>>
  WalkCopperLayers_V7(const std::shared_ptr<IPCB_LayerStack_V7>& aStack);

  // ---- reports
  void CreateLayerReport(TStringList& ReportList) const;
  void ReportObjectListWithScaling(TStringList& List) const;
  void ReportObjectListWithStructure(TStringList& List) const;
  void DiffPairDataReportToList(TStringList& List) const;
  std::string FormatValueInCurrentPcbUnits(double aValue) const;
  std::string GetCurrentPcbUnitsStr() const;
  /// The list units value: "0.00" for mils and micrometres, "0.000" for millimetres, else the
  /// shortest decimal text.
  std::string FloatToStrWithFormat(double aVal) const;
  /// "thou", "mm", "um", "Vedidi PCB", "SolidWorks".
  std::string UnitsCaption() const;
  /// The tabular report: one line per record, the last record's lower copper, solder masks, board
  /// thickness, units and style.
  void ReportObjectList(TStringList& List) const;
  /// One line per copper layer of the board's host stack: layer | dielectric | kind | material.
  void ReportRawLsmData(TStringList& Report) const;
  /// Total thickness of the board's stack, read afresh, in the board's display unit.
  std::string CalcBoardThicknessInCurrentPcbUnits() const;
  /// Record by record (CompareWithObject). False without a line for lists of different length;
  /// false with "feature name | i" inserted first into Errors at the first difference; true with
  /// "Compare Csv with PCB succeeded" appended.
  bool CompareWithList(const TMultiLayerObjectList& aList, TStringList& Errors) const;
  bool CompareWithListOutputToMemo(const TMultiLayerObjectList& aList, TMemo& aMemo) const;
  void LayerDataToMemo(TMemo& aMemo) const;
  void ReportObjectListToMemo(TMemo& aMemo) const;
  /// The structure report in a box that offers to copy it.
  void ShowLayerData() const;
  /// The differential-pair lines in a message box.
  void ShowDiffPairData() const;
  /// Does nothing.
  void ReportUsingList(TStringList& List) const;

  // ---- Plyvane table data
  /// The element word of a line's cell aDescIndex (any case); seNone for another word.
  static TPlyvaneElement GetLayerType(int aDescIndex, const TDataHolderLine& aLine);
  /// Index of the first line whose cell 0 is "mil" or "um" (any case) and its units; -1 when none.
  static int GetPlyvaneStackDataCountAndUnits(const TDataHolderList& aCsvData,
                                              TPlyvaneUnits& aUnits);
  /// A new list (mils, internal layer pairs) read from the table form.
  static std::shared_ptr<TMultiLayerObjectList> CreateFromPlyvane(const TDataHolderList& aCsvData);
  /// Reads the raw form (element in cell 1) as a stack of aStackup, then its differential-pair and
  /// via lines; combined paddings are reported in the Messages panel.
  void PopulateFromPlyvane(const TDataHolderList& aCsvData, TMlStackUp aStackup);
  void PopulateFromPlyvaneAsInternalLayerPairs(const TDataHolderList& aCsvData);
  void PopulateFromPlyvaneAsVedidiLayerPairs(const TDataHolderList& aCsvData);
  /// Internal layer pairs when cell 1 of line 4 is "Core", else layer pairs.
  static TMlStackUp GetStackupTypeFromPlyvaneRawData(const TDataHolderList& aPlyvaneData);
  /// Layer pairs when line 4's element is "Core", else internal layer pairs.
  static TMlStackUp GetStackupTypeFromPlyvaneCsv(const TDataHolderList& aCsvData);
  /// -1 without element column, else one less than the core lines after line 0.
  static int CountCoresFromCsvData(const TDataHolderList& aCsvData);
  static bool PlyvaneRawDataCheck(const TDataHolderList& aPlyvaneData);
  /// The element column exists, line 1 is a solder mask, signal, prepreg or plane, and the last
  /// line starts with "*".
  static bool PlyvaneCsvDataCheck(const TDataHolderList& aCsvData);
  /// True when a record carries an internal plane; else shows "Plyvane must have at least one
  /// plane" and gives false.
  bool PlyvaneExportCheck() const;
  /// The records' differential-pair data from the lines, one line per copper side in order; too
  /// few lines raise the table's index error.
  void AddPlyvaneDiffPairRuleSetsToLayers(const TDataHolderList& aDiffPairCsvData);
  /// Converts the list from host units to micrometres (metric board) or mils (imperial board).
  void SetUnitsForExportToCsv();
  /// Writes the list as table lines.
  void PopulatePlyvaneCsv(TDataHolderList& aCsvData);
  /// Appends a line of the 14 cells in this order; true.
  static bool AddCsvLine(const std::string& aLayerNumber, const std::string& aLayerName,
                         const std::string& aMaterialType, const std::string& aDielectricConstant,
                         const std::string& aDielectricThickness,
                         const std::string& aCopperThickness, const std::string& aTraceClearance,
                         const std::string& aTraceWidth, const std::string& aCurrent,
                         const std::string& aZo, const std::string& aZdiff,
                         const std::string& aZdbs, const std::string& aDescription,
                         const std::string& aNote, TDataHolderList& aCsvData);
  /// The differential-pair report lines of record aIndex of more than 5 comma-text items, each as
  /// a line of those items.
  void AddDiffPairLine(int aIndex, TDataHolderList& aCsvData) const;

  // ---- fields (declaration order of the list)
  std::string fName;
  std::string fBoardShapeName;
  std::string fId;
  int32_t fPadHoleCount = 0;
  int32_t fAllLayerViaCount = 0;
  std::shared_ptr<IPCB_Board> fBoard;
  std::shared_ptr<IPCB_LayerStack> fLayerStack;
  double fBoardThickessForExtrusion = 0;
  double fBoardThicknessIncludingCopper = 0;
  /// Set by SetUpForTopAndBottomMode: the one record spans the board from its top copper to its
  /// bottom copper, so its thickness already holds the copper it also carries as its faces.
  bool fCopperInRecordThickness = false;
  double fCommonCopperThickness = 0;
  TMlStackUp fStackUp = suLayerPairs;
  std::string fStackupName;
  bool fHasTopSolderMask = false;
  bool fHasBottomSolderMask = false;
  TMultiLayerObjectPtr fTopSolderMaskLayer;
  TMultiLayerObjectPtr fBottomSolderMaskLayer;
  std::string fCreatedFrom;
  /// Unit of the records' lengths and the board thicknesses: host units when read from the board,
  /// metres once the model builder has scaled the list (SetScaleFactorAndThickness).
  TPlyvaneUnits fUnitsFlag = suVedidiPcbUnits;
  std::string fUnitsStr;
  bool fIsFlex = false;
  /// The board outline, in fPcbProfileUnits: filled and scaled to metres by
  /// GetBoardOutlineOnlyAndScale for one build (a rigid-flex region's profile is in host units).
  std::shared_ptr<TBoardOutlineObjectList> fPcbProfile;
  TPlyvaneUnits fPcbProfileUnits = suVedidiPcbUnits;
  /// The board's cut-out lists, in fPcbCutOutsUnits: filled and scaled by GetCutOutsAndScale.
  TOutlineLists fPcbCutOuts;
  TPlyvaneUnits fPcbCutOutsUnits = suVedidiPcbUnits;
  /// The five through-hole lists, in fThroughHolesUnits: gathered in host units, then scaled, by
  /// GetPadAndViaThroughHolesAndScale.
  TOutlineLists fThroughHoles;
  TPlyvaneUnits fThroughHolesUnits = suVedidiPcbUnits;
  std::string fMultiLayerPartAssemblyName;
  std::string fRigidFlexAssemblyName;
  TStringList fViaData;

private:
  /// The walk loop shared by the ordinary and the sub-stack population.
  void PopulateFromLayers(const std::vector<std::shared_ptr<IPCB_LayerObject_V7>>& aLayers,
                          bool aSubStack);
  /// The lines of the structure report, lengths converted by aFactor into the board's unit.
  void StructureReport(TStringList& List, double aFactor) const;
  // Steps of the Plyvane readers (Plyvane.cpp).
  int AddDielectricFromLine(const TDataHolderList& aCsvData, int aLine, int aDescIndex,
                            TMlLayerType aType);
  void SolderMaskStep(const TDataHolderList& aCsvData, int aRecord, int aDescIndex, int aAbove,
                      int aBelow);
  void BottomCopperStep(const TDataHolderList& aCsvData, int aRecord, int aLine, int aDescIndex);
  void ApplyPlyvaneUnits(TPlyvaneUnits aUnits);
  /// The stack lines of the raw form (lines 1 to n - 1) as records of aStackup; paddings combined
  /// into a prepreg are reported into aMessages.
  void ReadRawStackLines(const TDataHolderList& aCsvData, int n, TMlStackUp aStackup,
                         TMessagePanelList& aMessages);
  /// The differential-pair lines after the stack (up to a via line or the end mark), then the via
  /// lines up to the end mark.
  void ReadRawPairAndViaLines(const TDataHolderList& aCsvData, int n);
};
using TMultiLayerObjectListPtr = std::shared_ptr<TMultiLayerObjectList>;

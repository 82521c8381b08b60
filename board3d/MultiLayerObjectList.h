// The board's stack-up list: records from the top of the board down, with the board thickness,
// solder masks, units, and the board outline, cut-outs and holes the board data attaches to it.
#pragma once

#include "board3d/MultiLayerObject.h"
#include "geometry/ListOfOutlines.h"
#include "geometry/ObjectListOf.h"
#include "pcbaccess/HostObjectList.h"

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

/// Units of the list's lengths.
enum TPlyvaneUnits
{
  suMil = 0,
  suMM,
  suUM,
  suVedidiPcbUnits,
  suSolidWorksUnits
};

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
  /// Substrate: every record's dielectric plus its copper; Total adds the solder masks.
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
  void AssignLayerPartNames(const std::string& aBoardOutlineFileName, const std::string& aPartExt);
  void SetUpForTopAndBottomMode(const std::string& aAsmExt, const std::string& aPartExt,
                                bool aRigidFlex);
  void ApplyFactorToLayerObjects(double aFactor, TPlyvaneUnits aNewUnits);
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
  double fCommonCopperThickness = 0;
  TMlStackUp fStackUp = suLayerPairs;
  std::string fStackupName;
  bool fHasTopSolderMask = false;
  bool fHasBottomSolderMask = false;
  TMultiLayerObjectPtr fTopSolderMaskLayer;
  TMultiLayerObjectPtr fBottomSolderMaskLayer;
  std::string fCreatedFrom;
  TPlyvaneUnits fUnitsFlag = suVedidiPcbUnits;
  std::string fUnitsStr;
  bool fIsFlex = false;
  std::shared_ptr<TBoardOutlineObjectList> fPcbProfile;
  TOutlineLists fPcbCutOuts;
  TOutlineLists fThroughHoles;
  std::string fMultiLayerPartAssemblyName;
  std::string fRigidFlexAssemblyName;
  TStringList fViaData;

private:
  /// The walk loop shared by the ordinary and the sub-stack population.
  void PopulateFromLayers(const std::vector<std::shared_ptr<IPCB_LayerObject_V7>>& aLayers,
                          bool aSubStack);
  /// The lines of the structure report, lengths converted by aFactor into the board's unit.
  void StructureReport(TStringList& List, double aFactor) const;
};
using TMultiLayerObjectListPtr = std::shared_ptr<TMultiLayerObjectList>;

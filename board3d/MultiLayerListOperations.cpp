// Stack-up list operations for the model builder: part names, the top-and-bottom collapse,
// scaling, copies, lookups by layer, name and attribute value, the blind/buried via span test and
// the panel lines.
#include "board3d/MultiLayerObjectList.h"
#include "core/FileHelpers.h"
#include "platform/rtl/PathUtils.h"

#include <algorithm>

namespace
{

/// Millimetres per unit of a list.
double MillimetresPer(TPlyvaneUnits aUnits)
{
  switch (aUnits)
  {
  case suMil:
    return 0.0254;
  case suMM:
    return 1.0;
  case suUM:
    return 0.001;
  case suVedidiPcbUnits:
    return 0.0254 / 10000.0;
  case suSolidWorksUnits:
    return 1000.0;
  }
  // A value outside the enum ends up here as 0.0, which PlyvaneUnitsFactor tests for before it
  // divides.
  return 0.0;
}

/// The folder of aFileName with one trailing delimiter, and its name without the extension.
std::string FolderAndBaseName(const std::string& aFileName)
{
  return IncludeTrailingPathDelimiter(ExtractFilePath(aFileName)) +
         RemoveFileExtension(ExtractFileName(aFileName));
}

} // namespace

// Multiplying a length in aFrom by the result gives it in aTo: suMil to suMM is 0.0254 / 1.0 =
// 0.0254. Equal units return 1.0 before any division, so no rounding creeps in.
double PlyvaneUnitsFactor(TPlyvaneUnits aFrom, TPlyvaneUnits aTo)
{
  if (aFrom == aTo)
    return 1.0;
  // Metres to mils is the one factor written out, so that 1 m shows as 39370.08 exactly as the
  // model builder's own conversion gives it.
  if (aFrom == suSolidWorksUnits && aTo == suMil)
    return 39370.07874015748;
  // Taken directly, since the way through millimetres would divide by 0.0254 again and could leave
  // a rounding error.
  if (aFrom == suVedidiPcbUnits && aTo == suMil)
    return 1.0 / 10000.0;
  const double to = MillimetresPer(aTo);
  return to == 0.0 ? 0.0 : MillimetresPer(aFrom) / to;
}

// The result refers to the list's own pointer. Code that deletes records afterwards must copy the
// pointer first, as SetUpForTopAndBottomMode does.
const TMultiLayerObjectPtr& TMultiLayerObjectList::GetLayerRecord(int index) const
{
  return Items(index);
}

// Replaces the part name of every record. Two records with the same feature name get the same file
// name, so those names have to differ before this runs.
void TMultiLayerObjectList::AssignLayerPartNames(const std::string& aBoardOutlineFileName,
                                                 const std::string& aPartExt)
{
  const std::string base = FolderAndBaseName(aBoardOutlineFileName);
  for (const auto& record : *this)
    record->fLayerPartName = record->LayerPartFileName(base, aPartExt);
}

void TMultiLayerObjectList::SetUpForTopAndBottomMode()
{
  // The collapse names no document: the request's one naming operation (BoardDocumentNames) does,
  // and the record's layer part keeps the name of the record it was.
  double substrate = 0, total = 0;
  // Must come before the deletes below, after which only one record would be left to measure.
  CalcBoardThickness(substrate, total);
  if (fIsFlex)
    return;
  // A copied pointer, not a reference into the list, so it stays valid while the other records go.
  // The lower side of the last record has to be taken over before that record is deleted.
  const auto first = GetLayerRecord(0);
  first->AssignLowerElementProperties(*GetLayerRecord(Count() - 1));
  while (Count() > 1)
    Delete(Count() - 1);
  first->fLayerObjectThickness = substrate;
  fCopperInRecordThickness = true;
  // LayerPartFileName prefers this name, so the part name survives the change to "BoardOutline"
  // below. The test keeps a second collapse from storing "BoardOutline" here.
  if (first->fStackFeatureName.empty())
    first->fStackFeatureName = first->fLayerObjectFeatureName;
  first->fLayerObjectFeatureName = "BoardOutline";
  first->fLayerObjectFolderName = std::string("BoardOutline") + "_" + "Folder";
}

void TMultiLayerObjectList::ApplyFactorFromUnits(TPlyvaneUnits aExpected, double aFactor,
                                                 TPlyvaneUnits aNewUnits)
{
  CheckListUnits("the stack-up list", fUnitsFlag, aExpected);
  ApplyFactorToLayerObjects(aFactor, aNewUnits);
}

// aFactor has to lead from the current fUnitsFlag to aNewUnits; the two are not compared. With
// 0.0254 and suMM, a thickness of 62 mil becomes 1.5748. All unit checks stand before the first
// assignment, so one that throws leaves the list unchanged.
void TMultiLayerObjectList::ApplyFactorToLayerObjects(double aFactor, TPlyvaneUnits aNewUnits)
{
  // The attached lists are scaled with the records: each one that holds items must be in the
  // records' unit, else the factor is the wrong one for it.
  if (!fPcbProfile->IsEmpty())
    CheckListUnits("fPcbProfile", fPcbProfileUnits, fUnitsFlag);
  if (!fPcbCutOuts.IsEmpty())
    CheckListUnits("fPcbCutOuts", fPcbCutOutsUnits, fUnitsFlag);
  if (!fThroughHoles.IsEmpty())
    CheckListUnits("fThroughHoles", fThroughHolesUnits, fUnitsFlag);
  for (const auto& record : *this)
    if (!record->fBlindOrBuriedVias->IsEmpty())
      CheckListUnits("fBlindOrBuriedVias", record->fBlindOrBuriedViasUnits, fUnitsFlag);
  // Empty lists take the new unit too, although their old one was not checked, so items added
  // later are expected in aNewUnits.
  fUnitsFlag = aNewUnits;
  fPcbProfileUnits = aNewUnits;
  fPcbCutOutsUnits = aNewUnits;
  fThroughHolesUnits = aNewUnits;
  for (const auto& record : *this)
    record->fBlindOrBuriedViasUnits = aNewUnits;
  switch (aNewUnits)
  {
  case suMil:
    fUnitsStr = "mil";
    break;
  case suMM:
    fUnitsStr = "mm";
    break;
  case suUM:
    fUnitsStr = "um";
    break;
  case suVedidiPcbUnits:
    fUnitsStr.clear();
    break;
  // The text of the previous unit stays in place for metres.
  case suSolidWorksUnits:
    break;
  }
  for (const auto& record : *this)
    record->ApplyScaleFactor(aFactor);
  fCommonCopperThickness *= aFactor;
  fBoardThickessForExtrusion *= aFactor;
  fBoardThicknessIncludingCopper *= aFactor;
  // The solder-mask records are held outside the list, so the loop over the records does not reach
  // them. Only the outward side is scaled: upper for the top mask, lower for the bottom one.
  if (fTopSolderMaskLayer)
    fTopSolderMaskLayer->fUpperLayerDielectricThickness *= aFactor;
  if (fBottomSolderMaskLayer)
    fBottomSolderMaskLayer->fLowerLayerDielectricThickness *= aFactor;
  fPcbProfile->ApplyFactor(aFactor);
  TBoardOutlineObjectList::ApplyFactorToObjectLists(fPcbCutOuts, aFactor);
  TBoardOutlineObjectList::ApplyFactorToObjectLists(fThroughHoles, aFactor);
  for (const auto& record : *this)
    record->fBlindOrBuriedVias->ApplyFactor(aFactor);
}

void TMultiLayerObjectList::PopulateFromMlObjectList(const TMultiLayerObjectList& aList)
{
  fName = aList.fName;
  fBoardShapeName = aList.fBoardShapeName;
  fId = aList.fId;
  fPadHoleCount = aList.fPadHoleCount;
  fAllLayerViaCount = aList.fAllLayerViaCount;
  fBoard = aList.fBoard;
  fLayerStack = aList.fLayerStack;
  fBoardThickessForExtrusion = aList.fBoardThickessForExtrusion;
  fBoardThicknessIncludingCopper = aList.fBoardThicknessIncludingCopper;
  fCopperInRecordThickness = aList.fCopperInRecordThickness;
  fCommonCopperThickness = aList.fCommonCopperThickness;
  fStackUp = aList.fStackUp;
  fStackupName = aList.fStackupName;
  fHasTopSolderMask = aList.fHasTopSolderMask;
  fHasBottomSolderMask = aList.fHasBottomSolderMask;
  // The copy has solder-mask records of its own, so that scaling or freeing it leaves the
  // source's solder-mask data as it was.
  fTopSolderMaskLayer = TMultiLayerObject::CreateFromMlObject(*aList.fTopSolderMaskLayer);
  fBottomSolderMaskLayer = TMultiLayerObject::CreateFromMlObject(*aList.fBottomSolderMaskLayer);
  fCreatedFrom = aList.fCreatedFrom;
  fUnitsFlag = aList.fUnitsFlag;
  fUnitsStr = aList.fUnitsStr;
  fIsFlex = aList.fIsFlex;
  fMultiLayerPartAssemblyName = aList.fMultiLayerPartAssemblyName;

  // Emptied before the adds, so that a list used before does not keep its old records and outlines
  // beside the copied ones.
  DeleteListObjects();
  fPcbProfile->Clear();
  fPcbCutOuts.Clear();
  fThroughHoles.Clear();
  for (const auto& record : aList)
    Add(TMultiLayerObject::CreateFromMlObject(*record));
  fPcbProfile->AddFromList(*aList.fPcbProfile);
  for (const auto& cutOut : aList.fPcbCutOuts)
    TBoardOutlineObjectList::AddListToObjectList(*cutOut, fPcbCutOuts);
  for (const auto& hole : aList.fThroughHoles)
    TBoardOutlineObjectList::AddListToObjectList(*hole, fThroughHoles);
  // The units travel with the outlines, because ApplyFactorToLayerObjects checks them against
  // fUnitsFlag before it scales.
  fPcbProfileUnits = aList.fPcbProfileUnits;
  fPcbCutOutsUnits = aList.fPcbCutOutsUnits;
  fThroughHolesUnits = aList.fThroughHolesUnits;
}

// Ignores case and returns the first match. A layer shared by neighbouring records, as lower side
// of record 0 and upper side of record 1, gives 0. No match gives -1.
int TMultiLayerObjectList::GetIndexFromLayerName(const std::string& LayerName) const
{
  for (int i = 0; i < Count(); ++i)
  {
    const auto& record = GetLayerRecord(i);
    if (SameText(record->fUpperLayerName, LayerName) ||
        SameText(record->fLowerLayerName, LayerName))
      return i;
  }
  return -1;
}

// Both sides are converted to the classic number for the comparison. As with names, a shared layer
// yields the earlier record.
int TMultiLayerObjectList::GetIndexFromLayerV6(TV6_Layer aLayer) const
{
  for (int i = 0; i < Count(); ++i)
  {
    const auto& record = GetLayerRecord(i);
    if (V7LayerToV6Layer(record->fUpperLayer) == aLayer ||
        V7LayerToV6Layer(record->fLowerLayer) == aLayer)
      return i;
  }
  return -1;
}

int TMultiLayerObjectList::GetIndexFromLayerObjectParam(
    const std::string& aLayerObjectParamValue) const
{
  for (int i = 0; i < Count(); ++i)
    if (SameText(GetLayerRecord(i)->fLayerObjectParamValue, aLayerObjectParamValue))
      return i;
  return -1;
}

// Numbers the sides down through the stack: record 0 has 0 and 1, record 2 has 4 and 5.
int TMultiLayerObjectList::CalcLayerPositionIndex(int aIndex, bool aUpper)
{
  return aUpper ? 2 * aIndex : 2 * aIndex + 1;
}

// A layer shared by records 0 and 1 is found in record 0 and gives 1, its lower side, not 2.
int TMultiLayerObjectList::LayerPositionIndexFromLayer(TV6_Layer aLayer) const
{
  const int index = GetIndexFromLayerV6(aLayer);
  if (index < 0)
    return -1;
  const TV6_Layer upper = V7LayerToV6Layer(GetLayerRecord(index)->fUpperLayer);
  return CalcLayerPositionIndex(index, aLayer == upper);
}

// True when the via passes through the whole record, so aStartLayer must be the higher layer. A
// via from position 1 to position 5 takes in record 1 (1 <= 2 and 5 >= 3), but not record 0 (1 >
// 0) or record 3 (5 < 7).
bool TMultiLayerObjectList::AddBlindOrBuriedViaHoleTest(TV6_Layer aStartLayer, TV6_Layer aStopLayer,
                                                        int aMlIndex) const
{
  return LayerPositionIndexFromLayer(aStartLayer) <= 2 * aMlIndex &&
         LayerPositionIndexFromLayer(aStopLayer) >= 2 * aMlIndex + 1;
}

// The loop runs on after a match, so for a shared layer the last record's offset counts, unlike
// the index lookups. A layer not found gives 0, which a real offset can also be.
double TMultiLayerObjectList::GetLayerOffsetForLayer(TV7_Layer aLayer) const
{
  double offset = 0;
  for (const auto& record : *this)
    if (record->fUpperLayer == aLayer || record->fLowerLayer == aLayer)
      offset = record->fLayerObjectOffset;
  return offset;
}

// Writes "name=-1" when either side is an internal plane and "name=0" otherwise.
void TMultiLayerObjectList::GetLayerListforPanel(TStringList& List) const
{
  for (const auto& record : *this)
    List.Add(
        record->fLayerObjectName + "=" +
        (record->fLowerLayerIsInternalPlane || record->fUpperLayerIsInternalPlane ? "-1" : "0"));
}

void TMultiLayerObjectList::GetLayerNamesForTreeView(TStringList& List) const
{
  for (const auto& record : *this)
    List.Add(record->fLayerObjectName);
}

void TMultiLayerObjectList::ReportLayerNames(TStringList& List) const
{
  for (const auto& record : *this)
  {
    List.Add(record->fUpperLayerName);
    List.Add(record->fLowerLayerName);
  }
}

// Gives each inner prepreg the copper layers it lies between. The first and last records are
// passed over for want of a neighbour, so fewer than three records means no change. The conductor
// flags are not touched, and reports that test them print no extra copper.
void TMultiLayerObjectList::AssignPrepregLayers()
{
  for (int i = 1; i + 1 < Count(); ++i)
  {
    const auto& record = GetLayerRecord(i);
    if (record->fLayerObjectType != ltPrePreg)
      continue;
    const auto& before = GetLayerRecord(i - 1);
    const auto& after = GetLayerRecord(i + 1);
    record->fUpperLayer = before->fLowerLayer;
    record->fUpperLayerName = before->fLowerLayerName;
    record->fUpperLayerThickness = before->fLowerLayerThickness;
    record->fLowerLayer = after->fUpperLayer;
    record->fLowerLayerName = after->fUpperLayerName;
    record->fLowerLayerThickness = after->fUpperLayerThickness;
  }
}

// The first record object is kept and refilled. aMlObject is read after the deletes, so it must
// not be a later record that only this list keeps alive.
void TMultiLayerObjectList::LoadForIdfLayerPair(const TMultiLayerObject& aMlObject)
{
  const auto first = GetLayerRecord(0);
  while (Count() > 1)
    Delete(Count() - 1);
  first->AssignPropertiesFromLayerObject(aMlObject);
}

void TMultiLayerObjectList::DeleteListObjects()
{
  while (!IsEmpty())
    Delete(Count() - 1);
}

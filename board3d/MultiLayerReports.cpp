// Stack-up reports: the layer stack summary, the structure report (as the list stands and of a
// copy scaled to the board's display unit), the tabular and raw host reports, the differential-pair
// lines, the memo and box variants, and the comparison of two stack-ups.
#include "board3d/MultiLayerObjectList.h"
#include "core/UiHelpers.h"
#include "pcbaccess/HostCoords.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

// Turns a stack-up list into text and compares two stack-ups. The line reports append to a list
// the caller owns, leaving what it already holds, and the memo and box variants collect those
// lines first and then hand them on. Lengths reach the text in two ways: the tabular report passes
// them with the board to the record's formatter, while the structure report multiplies them by a
// factor taken from the list's own unit. The display unit comes from the board, the stored unit
// from fUnitsFlag, and the two can differ. Nothing here changes the list itself; scaling is done
// on a copy.
std::string TMultiLayerObjectList::FormatValueInCurrentPcbUnits(double aValue) const
{
  return TMultiLayerObject::FormatValueForReport(fBoard, aValue);
}

std::string TMultiLayerObjectList::GetCurrentPcbUnitsStr() const
{
  return TMultiLayerObject::GetCurrentPcbUnitsStr(fBoard);
}

// Picks the number of decimals from the list's stored unit, not the board's display unit, and
// converts nothing: 1.5 gives "1.50" in a mil list and "1.500" in a millimetre list.
std::string TMultiLayerObjectList::FloatToStrWithFormat(double aVal) const
{
  switch (fUnitsFlag)
  {
  case suMil:
  case suUM:
    return FormatFloat("0.00", aVal);
  case suMM:
    return FormatFloat("0.000", aVal);
  default:
    return FloatToStr(aVal);
  }
}

// Names the unit the lengths are stored in. The report headings use GetCurrentPcbUnitsStr instead,
// which follows the board.
std::string TMultiLayerObjectList::UnitsCaption() const
{
  switch (fUnitsFlag)
  {
  case suMil:
    return "thou";
  case suMM:
    return "mm";
  case suUM:
    return "um";
  case suVedidiPcbUnits:
    return "Vedidi PCB";
  case suSolidWorksUnits:
    return "SolidWorks";
  }
  return "Unknown";
}

void TMultiLayerObjectList::CreateLayerReport(TStringList& ReportList) const
{
  // An empty list adds nothing at all, not even the heading or the solder masks.
  if (IsEmpty())
    return;
  ReportList.Add("");
  ReportList.Add("Layer Stack Summary :" + fCreatedFrom);
  ReportList.Add("Stackup : " + fStackupName);
  ReportList.Add("Name | Type | Thickness | Layer Name | Copper Thickness | Trace Width | "
                 "Trace Clearance | Plyvane Description | Note | Offset");
  for (int i = 0; i < Count(); ++i)
  {
    // The two flags tell a record whether others follow and whether it is the first. Three records
    // get (true, true), (true, false) and (false, false); a single record gets (false, true).
    const bool last = i == Count() - 1;
    GetLayerRecord(i)->LayerDataToList(fBoard, !last, i == 0, ReportList);
  }
  // Both solder-mask records must exist here, since they are used whatever the fHas... flags say.
  fTopSolderMaskLayer->SolderMaskDataToList(fBoard, true, ReportList);
  fBottomSolderMaskLayer->SolderMaskDataToList(fBoard, false, ReportList);
  double substrate = 0, total = 0;
  CalcBoardThickness(substrate, total);
  // The total is rounded to whole host units and then converted as such without a look at
  // fUnitsFlag, so this report expects a list still in host units.
  const double units = static_cast<double>(Round(total));
  if (GetCurrentPcbUnitsStr() == "mm")
    ReportList.Add("Total Thickness : " + FormatFloat("0.000", HostUnitsToMillimetres(units)) +
                   " mm");
  else
    ReportList.Add("Total Thickness : " + FormatFloat("0.00", HostUnitsToMils(units)) + " mil");
  ReportList.Add("");
}

// A list in metres on a metric board gets the factor 1000, so a thickness of 0.0016 is shown as
// 1.600. The list keeps its values because the factor is applied only while printing.
void TMultiLayerObjectList::ReportObjectListWithStructure(TStringList& List) const
{
  const std::string units = GetCurrentPcbUnitsStr();
  // Every length shown is converted from the list's own units to the board's display unit.
  StructureReport(List, PlyvaneUnitsFactor(fUnitsFlag, units == "mm" ? suMM : suMil));
}

// The caption and the decimals come from the board while aFactor comes from the caller, so the
// factor must lead to that same display unit or the caption would be false.
void TMultiLayerObjectList::StructureReport(TStringList& List, double aFactor) const
{
  const std::string units = GetCurrentPcbUnitsStr();
  const std::string format = units == "mm" ? "0.000" : "0.00";
  List.Add(fCreatedFrom + " Report : " + fName);
  List.Add("Units : " + units);
  List.Add("Stackup : " + StackUpToString());
  List.Add("");
  for (const auto& record : *this)
    record->LayerObjectToList(List, format, aFactor);
  double substrate = 0, total = 0;
  CalcBoardThickness(substrate, total);
  List.Add("Stack thickness : " + FormatFloat(format, total * aFactor));
  // These lines are not given aFactor, unlike the lengths above.
  DiffPairDataReportToList(List);
  List.Add(fMultiLayerPartAssemblyName);
  List.Add(fRigidFlexAssemblyName);
  List.AddStrings(fViaData);
}

// After the conversion the copy's unit is the display unit, so the structure report works out a
// factor of 1 for it and the lengths are not scaled a second time.
void TMultiLayerObjectList::ReportObjectListWithScaling(TStringList& List) const
{
  TMultiLayerObjectList copy;
  copy.PopulateFromMlObjectList(*this);
  const TPlyvaneUnits target = GetCurrentPcbUnitsStr() == "mm" ? suMM : suMil;
  // The copy is converted from its own units, so that the label it gets is true.
  copy.ApplyFactorToLayerObjects(PlyvaneUnitsFactor(copy.fUnitsFlag, target), target);
  copy.ReportObjectListWithStructure(List);
}

void TMultiLayerObjectList::DiffPairDataReportToList(TStringList& List) const
{
  for (const auto& record : *this)
    record->ReportDiffPairData(List);
}

void TMultiLayerObjectList::ReportObjectList(TStringList& List) const
{
  auto value = [&](double aValue) { return FormatValueInCurrentPcbUnits(aValue); };
  List.Add(fCreatedFrom + " Report");
  List.Add("");
  List.Add("Layer | Dielectric | Material | Thickness | Dielectric Constant | Copper Thckness");
  for (const auto& record : *this)
    List.Add(record->fUpperLayerName + " | " + record->ObjectTypeToStr() + " | " +
             record->fLayerDielectricMaterial + " | " + value(record->fLayerObjectThickness) +
             " | " + FloatToStr(record->fLayerObjectDielectricConstant) + " | " +
             value(record->fUpperLayerThickness));
  // The rows above show only upper copper, so the lowest copper layer needs a row of its own. The
  // test keeps an empty list from asking for record -1, which raises the index error.
  if (!IsEmpty())
  {
    const auto& last = *GetLayerRecord(Count() - 1);
    List.Add(last.fLowerLayerName + " |*|*|*|*| " + value(last.fLowerLayerThickness));
  }
  auto mask = [&](const char* aCaption, const TMultiLayerObject& aRecord, bool aUpper)
  {
    // The top mask keeps its values in the upper fields of its record and the bottom mask in the
    // lower ones, so the flag must match the record passed in.
    const TMlSideRef side = aRecord.Side(aUpper);
    List.Add(std::string(aCaption) + " | " + side.DielectricMaterial + " | " +
             value(side.DielectricThickness) + " | " + FloatToStr(side.DielectricConstant));
  };
  mask("Top Solder Mask", *fTopSolderMaskLayer, true);
  mask("Bottom Solder Mask", *fBottomSolderMaskLayer, false);
  double substrate = 0, total = 0;
  CalcBoardThickness(substrate, total);
  List.Add("Board Thickness : " + value(total));
  List.Add("Current PCB Units : " + GetCurrentPcbUnitsStr());
  List.Add("Internal units : ");
  List.Add("Stackup : " + StackUpToString());
  List.Add("");
}

// Reads the host's stack as it is now and not the records, so it can differ from the other
// reports. Without a board or a stack the report stays as it was.
void TMultiLayerObjectList::ReportRawLsmData(TStringList& Report) const
{
  auto stack = fBoard ? fBoard->GetLayerStackV7() : nullptr;
  if (!stack)
    return;
  for (const auto& layer : WalkCopperLayers_V7(stack))
  {
    std::string line = layer->GetState_LayerName() + " | ";
    // A layer without a dielectric still gets three separators, so its row has the same four
    // columns as the others.
    if (auto dielectric = layer->Dielectric())
      line += dielectric->GetState_LayerName() + " | " +
              LsmDielectricTypeToString(dielectric->GetState_DielectricType()) + " | " +
              dielectric->GetState_DielectricMaterial();
    else
      line += " |  | ";
    Report.Add(line);
  }
}

// Works on a fresh list, so neither the records nor the unit of this one affect the result.
// Without a board the total stays 0 and is formatted like any other value.
std::string TMultiLayerObjectList::CalcBoardThicknessInCurrentPcbUnits() const
{
  double substrate = 0, total = 0;
  if (fBoard)
    CreateFromLsm(fBoard)->CalcBoardThickness(substrate, total);
  return FormatValueInCurrentPcbUnits(total);
}

bool TMultiLayerObjectList::CompareWithList(const TMultiLayerObjectList& aList,
                                            TStringList& Errors) const
{
  // Equal lengths also make every index of the loop valid in aList. Two empty lists pass and count
  // as equal.
  if (Count() != aList.Count())
    return false;
  for (int i = 0; i < Count(); ++i)
    if (!GetLayerRecord(i)->CompareWithObject(*aList.GetLayerRecord(i)))
    {
      // The index is zero-based, so a difference in the third record ends in "| 2".
      Errors.Insert(0, GetLayerRecord(i)->fLayerObjectFeatureName + " | " + IntToStr(i));
      return false;
    }
  Errors.Add("Compare Csv with PCB succeeded");
  return true;
}

// For lists of different length the memo gets no line, so only the return value tells of the
// difference.
bool TMultiLayerObjectList::CompareWithListOutputToMemo(const TMultiLayerObjectList& aList,
                                                        TMemo& aMemo) const
{
  TStringList errors;
  const bool same = CompareWithList(aList, errors);
  aMemo.Lines.AddStrings(errors);
  return same;
}

void TMultiLayerObjectList::LayerDataToMemo(TMemo& aMemo) const
{
  TStringList lines;
  CreateLayerReport(lines);
  aMemo.Lines.AddStrings(lines);
}

void TMultiLayerObjectList::ReportObjectListToMemo(TMemo& aMemo) const
{
  TStringList lines;
  ReportObjectListWithStructure(lines);
  aMemo.Lines.AddStrings(lines);
}

void TMultiLayerObjectList::ShowLayerData() const
{
  TStringList lines;
  ReportObjectListWithStructure(lines);
  ShowListAndOfferCopy(lines);
}

void TMultiLayerObjectList::ShowDiffPairData() const
{
  TStringList lines;
  DiffPairDataReportToList(lines);
  ShowMessage(lines.Text());
}

void TMultiLayerObjectList::ReportUsingList(TStringList&) const {}

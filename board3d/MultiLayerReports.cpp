// Stack-up reports: the layer stack summary, the structure report (as the list stands and of a
// copy scaled to the board's display unit) and the differential-pair lines.
#include "board3d/MultiLayerObjectList.h"
#include "pcbaccess/HostCoords.h"
#include "platform/rtl/SysUtils.h"

std::string TMultiLayerObjectList::FormatValueInCurrentPcbUnits(double aValue) const
{
  return TMultiLayerObject::FormatValueForReport(fBoard, aValue);
}

std::string TMultiLayerObjectList::GetCurrentPcbUnitsStr() const
{
  return TMultiLayerObject::GetCurrentPcbUnitsStr(fBoard);
}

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
  if (IsEmpty())
    return;
  ReportList.Add("");
  ReportList.Add("Layer Stack Summary :" + fCreatedFrom);
  ReportList.Add("Stackup : " + fStackupName);
  ReportList.Add("Name | Type | Thickness | Layer Name | Copper Thickness | Trace Width | "
                 "Trace Clearance | Plyvane Description | Note | Offset");
  for (int i = 0; i < Count(); ++i)
  {
    const bool last = i == Count() - 1;
    GetLayerRecord(i)->LayerDataToList(fBoard, !last, i == 0, ReportList);
  }
  fTopSolderMaskLayer->SolderMaskDataToList(fBoard, true, ReportList);
  fBottomSolderMaskLayer->SolderMaskDataToList(fBoard, false, ReportList);
  double substrate = 0, total = 0;
  CalcBoardThickness(substrate, total);
  const double units = static_cast<double>(Round(total));
  if (GetCurrentPcbUnitsStr() == "mm")
    ReportList.Add("Total Thickness : " + FormatFloat("0.000", HostUnitsToMillimetres(units)) +
                   " mm");
  else
    ReportList.Add("Total Thickness : " + FormatFloat("0.00", HostUnitsToMils(units)) + " mil");
  ReportList.Add("");
}

void TMultiLayerObjectList::ReportObjectListWithStructure(TStringList& List) const
{
  const std::string units = GetCurrentPcbUnitsStr();
  // Every length shown is converted from the list's own units to the board's display unit.
  StructureReport(List, PlyvaneUnitsFactor(fUnitsFlag, units == "mm" ? suMM : suMil));
}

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
  DiffPairDataReportToList(List);
  List.Add(fMultiLayerPartAssemblyName);
  List.Add(fRigidFlexAssemblyName);
  List.AddStrings(fViaData);
}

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

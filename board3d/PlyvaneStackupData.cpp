// The stack-up as Plyvane table data: reading the raw and the table (CSV) forms into the list,
// the checks that go with them, and writing the list as table lines.
//
// Cells are read through the table's GetRecord, so a table or line too short for what a reader
// needs raises the list's index error "List index out of bounds (i)". The checks and look-ups
// (units line, element column, core count, style, data check) take a missing cell as not matching.
#include "board3d/MultiLayerObjectList.h"
#include "core/DataHolderList.h"
#include "core/MessagePanelList.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

namespace
{

/// Cells of the stack lines.
constexpr int cName = 2;
constexpr int cMaterial = 3;
constexpr int cConstant = 4;
constexpr int cThickness = 5;
constexpr int cCopper = 6;
constexpr int cClearance = 7;
constexpr int cWidth = 8;
constexpr int cNote = 13;
/// Element column of the raw form.
constexpr int cRawElement = 1;

const char* const cCaption =
    "Layer Number,Layer Name,Material Type,Dielectric Constant,Dielectric Thickness,Copper "
    "Thickness,Trace Clearance,Trace Width,Current (Amps),Impedance Characteristic(Zo),Edge "
    "Coupled Differential(Zdiff),Broadside Coupled Differential(Zdbs),Description";

const std::string& CellText(const TDataHolderLine& aLine, int aIndex)
{
  return aLine.GetRecord(aIndex)->Val();
}

/// A number in the user's format; an empty cell is 0.
double CellNumber(const TDataHolderLine& aLine, int aIndex)
{
  const std::string& text = CellText(aLine, aIndex);
  return text.empty() ? 0.0 : StrToFloat(text);
}

/// The line's element, seNone when it has no such cell.
TPlyvaneElement ElementOrNone(int aDescIndex, const TDataHolderLine& aLine)
{
  // GetLayerType reads its cell without a range test, so this test has to come first. It also
  // catches the -1 that ElementColumn gives for a table without the column.
  if (aDescIndex < 0 || aDescIndex >= aLine.Count())
    return seNone;
  return TMultiLayerObjectList::GetLayerType(aDescIndex, aLine);
}

/// The first cell of line 0 that is "Description" (any case); -1 without one.
int ElementColumn(const TDataHolderList& aCsvData)
{
  return aCsvData.Count() == 0 ? -1 : aCsvData.GetRecord(0)->GetIndexOfValue("Description");
}

/// Whether the table has that cell and it holds exactly aText.
bool CellOfLineIs(const TDataHolderList& aTable, int aLine, int aCell, const std::string& aText)
{
  if (aCell < 0 || aLine >= aTable.Count())
    return false;
  const auto& line = *aTable.GetRecord(aLine);
  // The comparison is exact here, while GetLayerType ignores case: "core" is a Core to the readers
  // but does not match "Core" in this test.
  return aCell < line.Count() && CellText(line, aCell) == aText;
}

std::shared_ptr<TDataHolderLine> PlainLine(const std::vector<std::string>& aCells)
{
  // Each string becomes one cell, empty ones included, so the cells after an empty text keep their
  // column.
  auto line = std::make_shared<TDataHolderLine>();
  for (const auto& text : aCells)
  {
    // Plain values: a "=" in a written number or name must not split the cell.
    auto cell = std::make_shared<TDataHolderCell>();
    cell->SetVal(text);
    line->Add(cell);
  }
  return line;
}

/// A signal line's copper onto one side: conductor, name, copper thickness, clearance, trace width.
/// Every cell is read before anything is set.
void AssignSignalFromLine(TMlSideRef aSide, const TDataHolderLine& aLine)
{
  // A line that is too short raises in one of these four reads, while the side still holds its
  // former values. An empty number cell does not raise and gives 0.
  const std::string name = CellText(aLine, cName);
  const double copper = CellNumber(aLine, cCopper);
  const double clearance = CellNumber(aLine, cClearance);
  const double width = CellNumber(aLine, cWidth);
  // This flag is set for signal copper and not for planes. AddPlyvaneDiffPairRuleSetsToLayers
  // hands out one rule line for each conductor side, so setting it elsewhere would shift the rules
  // of the sides that follow.
  aSide.HasConductor = true;
  aSide.LayerName = name;
  aSide.Thickness = copper;
  aSide.Clearance = clearance;
  aSide.TraceWidth = width;
}

// Needs at least six cells: the name in cell 0 and five numbers in cells 1 to 5. AddDiffPairLine
// writes no line with fewer.
std::shared_ptr<TDiffPairRuleData> DiffPairFromLine(const TDataHolderLine& aLine)
{
  auto datum = std::make_shared<TDiffPairRuleData>(CellText(aLine, 0));
  datum->fClearance = CellNumber(aLine, 1);
  datum->fWidth = CellNumber(aLine, 2);
  datum->fCurrent = CellNumber(aLine, 3);
  datum->fZo = CellNumber(aLine, 4);
  datum->fZdif = CellNumber(aLine, 5);
  return datum;
}

} // namespace

// ---- the record's readers

std::shared_ptr<TMultiLayerObject>
TMultiLayerObject::CreateFromCsvDataLine(const TDataHolderLine& aDataLine)
{
  auto record = std::make_shared<TMultiLayerObject>();
  record->fLayerObjectType = aDataLine.GetIndexOfValue("Description") >= 0 ? ltPrePreg : ltCore;
  return record;
}

// Takes one copper line onto the upper or lower side of this record. An element other than exactly
// "Signal" or "Plane" changes nothing, which lets a caller pass whatever line happens to be next
// to a dielectric.
void TMultiLayerObject::AssignLayerDataFromCsv(const TDataHolderLine& aDataLine, int aDescIndex,
                                               bool aIsUpper)
{
  const std::string& element = CellText(aDataLine, aDescIndex);
  if (element == "Signal")
  {
    if (aIsUpper)
      AssignSignalFromLine(Side(true), aDataLine);
    else
      AssignLowerLayerConductorData(aDataLine);
  }
  else if (element == "Plane")
  {
    // A plane has no clearance or trace width to take, and its conductor flag is left alone. The
    // plane flag set below is the kind of mark PlyvaneExportCheck looks for.
    const std::string name = CellText(aDataLine, cName);
    const double copper = CellNumber(aDataLine, cCopper);
    TMlSideRef side = Side(aIsUpper);
    side.IsInternalPlane = true;
    side.LayerName = name;
    side.Thickness = copper;
  }
}

void TMultiLayerObject::AssignLowerLayerConductorData(const TDataHolderLine& aDataLine)
{
  AssignSignalFromLine(Side(false), aDataLine);
}

// The column index is accepted but not used, since both values sit in fixed cells. They are read
// first so that a short line leaves the side unchanged.
void TMultiLayerObject::AssignPrePregDataFromCsv(const TDataHolderLine& aDataLine, int,
                                                 bool aIsUpper)
{
  const double constant = CellNumber(aDataLine, cConstant);
  const double thickness = CellNumber(aDataLine, cThickness);
  TMlSideRef side = Side(aIsUpper);
  side.DielectricConstant = constant;
  side.DielectricThickness = thickness;
}

// ---- element words, units line, checks

TPlyvaneElement TMultiLayerObjectList::GetLayerType(int aDescIndex, const TDataHolderLine& aLine)
{
  // The cell must exist; ElementOrNone is the variant for lines that may be too short. An unknown
  // word, including the caption's own "Description", gives seNone.
  const std::string& word = CellText(aLine, aDescIndex);
  const std::pair<const char*, TPlyvaneElement> words[] = {{"Core", seCore},
                                                           {"PrePreg", sePrepreg},
                                                           {"SolderMask", seSolderMask},
                                                           {"Signal", seSignal},
                                                           {"Plane", sePlane}};
  for (const auto& [text, element] : words)
    if (SameText(word, text))
      return element;
  return seNone;
}

int TMultiLayerObjectList::GetPlyvaneStackDataCountAndUnits(const TDataHolderList& aCsvData,
                                                            TPlyvaneUnits& aUnits)
{
  for (int i = 0; i < aCsvData.Count(); ++i)
  {
    const auto& line = *aCsvData.GetRecord(i);
    // An empty line has no cell 0, and reading it would raise instead of letting the search go on.
    if (line.Count() == 0)
      continue;
    if (SameText(CellText(line, 0), "mil"))
    {
      aUnits = suMil;
      return i;
    }
    if (SameText(CellText(line, 0), "um"))
    {
      aUnits = suUM;
      return i;
    }
  }
  return -1;
}

TMlStackUp
TMultiLayerObjectList::GetStackupTypeFromPlyvaneRawData(const TDataHolderList& aPlyvaneData)
{
  return CellOfLineIs(aPlyvaneData, 4, cRawElement, "Core") ? suInternalLayerPairs : suLayerPairs;
}

TMlStackUp TMultiLayerObjectList::GetStackupTypeFromPlyvaneCsv(const TDataHolderList& aCsvData)
{
  return CellOfLineIs(aCsvData, 4, ElementColumn(aCsvData), "Core") ? suLayerPairs
                                                                    : suInternalLayerPairs;
}

int TMultiLayerObjectList::CountCoresFromCsvData(const TDataHolderList& aCsvData)
{
  const int column = ElementColumn(aCsvData);
  if (column < 0)
    return -1;
  int cores = -1;
  for (int i = 1; i < aCsvData.Count(); ++i)
    if (ElementOrNone(column, *aCsvData.GetRecord(i)) == seCore)
      ++cores;
  return cores;
}

bool TMultiLayerObjectList::PlyvaneRawDataCheck(const TDataHolderList&)
{
  return true;
}

bool TMultiLayerObjectList::PlyvaneCsvDataCheck(const TDataHolderList& aCsvData)
{
  const int column = ElementColumn(aCsvData);
  if (column < 0 || aCsvData.Count() < 2)
    return false;
  // A table whose first stack line is a Core, an unknown word or too short to have the element
  // cell is refused.
  switch (ElementOrNone(column, *aCsvData.GetRecord(1)))
  {
  case seSolderMask:
  case seSignal:
  case sePrepreg:
  case sePlane:
    break;
  default:
    return false;
  }
  const auto& last = *aCsvData.GetRecord(aCsvData.Count() - 1);
  return last.Count() > 0 && CellText(last, 0) == "*";
}

// An empty list fails too. The check shows the error dialog itself, so a caller needs to act on
// the result but not report it again.
bool TMultiLayerObjectList::PlyvaneExportCheck() const
{
  for (const auto& record : *this)
    if (record->fUpperLayerIsInternalPlane || record->fLowerLayerIsInternalPlane)
      return true;
  MessageDlg("Plyvane must have at least one plane", mtError, TMsgDlgButtons{mbOK}, 0);
  return false;
}

// ---- reading

int TMultiLayerObjectList::AddDielectricFromLine(const TDataHolderList& aCsvData, int aLine,
                                                 int aDescIndex, TMlLayerType aType)
{
  // Builds one record from the dielectric at aLine and the copper line just above it, and returns
  // the new record's index for the mask and bottom copper steps. aLine must be at least 1. Values
  // stay in the file's units until ApplyPlyvaneUnits runs.
  const auto& line = *aCsvData.GetRecord(aLine);
  auto record = std::make_shared<TMultiLayerObject>();
  record->fLayerObjectType = aType;
  record->fLayerObjectThickness = CellNumber(line, cThickness);
  record->fLayerObjectDielectricConstant = CellNumber(line, cConstant);
  // A core and the first record take the copper above as their upper copper, a later prepreg as
  // its lower copper.
  const bool upper = aType == ltCore || IsEmpty();
  record->AssignLayerDataFromCsv(*aCsvData.GetRecord(aLine - 1), aDescIndex, upper);
  record->fDescription = CellText(line, aDescIndex);
  // Has to follow the copper assignment above, which is what fills the upper layer name for a core
  // or a first record.
  record->fLayerObjectFeatureName = record->fUpperLayerName + "_" + record->ObjectTypeToStr();
  // The note is optional: a line needs at least 14 cells to have one, and a shorter line leaves
  // the field as it is.
  if (line.Count() > cNote)
    record->fNote = CellText(line, cNote);
  // The record is added last because the IsEmpty test above must still mean "no record before this
  // one".
  return Add(record);
}

// Looks for a solder mask at two given lines around a dielectric and moves its values into the
// list's mask layers. A mask found above ends the step, so the line below is read only when there
// is none above.
void TMultiLayerObjectList::SolderMaskStep(const TDataHolderList& aCsvData, int aRecord,
                                           int aDescIndex, int aAbove, int aBelow)
{
  // Copies the mask's material, constant and thickness onto one side. All three cells are read
  // before the first one is stored.
  auto takeMask = [](TMultiLayerObject& aMask, bool aUpper, const TDataHolderLine& aLine)
  {
    const std::string material = CellText(aLine, cMaterial);
    const double constant = CellNumber(aLine, cConstant);
    const double thickness = CellNumber(aLine, cThickness);
    TMlSideRef side = aMask.Side(aUpper);
    side.DielectricMaterial = material;
    side.DielectricConstant = constant;
    side.DielectricThickness = thickness;
    aMask.fDescription = "SolderMask";
  };
  const auto& record = GetLayerRecord(aRecord);
  const auto& above = *aCsvData.GetRecord(aAbove);
  if (GetLayerType(aDescIndex, above) == seSolderMask)
  {
    record->fIsTopLayer = true;
    fHasTopSolderMask = true;
    takeMask(*fTopSolderMaskLayer, true, above);
    return;
  }
  const auto& below = *aCsvData.GetRecord(aBelow);
  if (GetLayerType(aDescIndex, below) == seSolderMask)
  {
    record->fIsBottomLayer = true;
    record->AssignLowerLayerConductorData(*aCsvData.GetRecord(aBelow - 1));
    fHasBottomSolderMask = true;
    takeMask(*fBottomSolderMaskLayer, false, below);
  }
}

void TMultiLayerObjectList::BottomCopperStep(const TDataHolderList& aCsvData, int aRecord,
                                             int aLine, int aDescIndex)
{
  // Takes the last copper according to its element, so a plane is stored as a plane. This happens
  // only if a solder mask follows directly, as copper higher up is read with the dielectric below
  // it. Lines aLine + 1 and aLine + 2 must exist.
  const auto& copper = *aCsvData.GetRecord(aLine + 1);
  const TPlyvaneElement element = GetLayerType(aDescIndex, copper);
  if ((element == seSignal || element == sePlane) &&
      GetLayerType(aDescIndex, *aCsvData.GetRecord(aLine + 2)) == seSolderMask)
    GetLayerRecord(aRecord)->AssignLayerDataFromCsv(copper, aDescIndex, false);
}

// Brings the values just read to the internal scale, where 1 mil is 10000. It multiplies in place,
// so it must run once per reading, after the last stack line.
void TMultiLayerObjectList::ApplyPlyvaneUnits(TPlyvaneUnits aUnits)
{
  // Micrometres are first turned into mils, then scaled like the rest: 35 um becomes about 1.378
  // mil and then about 13780.
  if (aUnits == suUM)
    ApplyFactorToLayerObjects(0.03937007874015748, suMil);
  ApplyFactorToLayerObjects(10000, suVedidiPcbUnits);
}

std::shared_ptr<TMultiLayerObjectList>
TMultiLayerObjectList::CreateFromPlyvane(const TDataHolderList& aCsvData)
{
  auto list = std::make_shared<TMultiLayerObjectList>();
  list->fUnitsFlag = suMil;
  list->fStackUp = suInternalLayerPairs;
  // If the table lacks the "Description" column or a units line, this returns early and the caller
  // gets an empty list, not a null pointer.
  list->PopulateFromPlyvaneAsInternalLayerPairs(aCsvData);
  return list;
}

void TMultiLayerObjectList::PopulateFromPlyvane(const TDataHolderList& aCsvData,
                                                TMlStackUp aStackup)
{
  // The style is set before the units line is looked for, so it changes even when nothing is read.
  fStackUp = aStackup;
  TPlyvaneUnits units = suMil;
  const int n = GetPlyvaneStackDataCountAndUnits(aCsvData, units);
  if (n < 0)
    return;
  // The paddings combined on the way are reported in the Messages panel, also when reading fails.
  TMessagePanelList messages(0);
  // Declared after the message list and so destroyed before it: the list still exists when the
  // guard writes it out.
  const TScopeExit writeMessages([&] { messages.WriteToPanel(); });
  ReadRawStackLines(aCsvData, n, aStackup, messages);
  // Scaling sits between the two reading steps. The pair lines are read afterwards, so this call
  // does not touch their values; they also need the conductor flags that the stack lines set.
  ApplyPlyvaneUnits(units);
  ReadRawPairAndViaLines(aCsvData, n);
}

void TMultiLayerObjectList::ReadRawStackLines(const TDataHolderList& aCsvData, int n,
                                              TMlStackUp aStackup, TMessagePanelList& aMessages)
{
  const int c = cRawElement;
  // No range test here: a stack line without the element cell raises and ends the reading.
  auto element = [&](int aLine) { return GetLayerType(c, *aCsvData.GetRecord(aLine)); };
  auto padding = [&](const std::string& aWhat, int aRecord)
  {
    aMessages.AddEntry("Info", "Plyvane", 3,
                       "Padding " + aWhat + " combined with Prepreg " +
                           GetLayerRecord(aRecord)->fUpperLayerName);
  };
  // In this style each prepreg and each core becomes a record of its own. Copper lines are passed
  // over in the loop because the dielectric below them collects them.
  if (aStackup == suLayerPairs)
    for (int i = 1; i <= n - 1; ++i)
    {
      const TPlyvaneElement kind = element(i);
      if (kind == sePrepreg)
        AddDielectricFromLine(aCsvData, i, c, ltPrePreg);
      else if (kind == seCore)
        SolderMaskStep(aCsvData, AddDielectricFromLine(aCsvData, i, c, ltCore), c, i - 2, i + 1);
    }
  else if (aStackup == suInternalLayerPairs)
  {
    // Remembers the last element that matters for merging. Dielectrics with no copper between them
    // form one physical gap, and this state tells whether the next one continues that gap. A
    // solder mask or an unknown word leaves it unchanged.
    enum
    {
      sNone,
      sPrepreg,
      sPaddingCore,
      sSignal,
      sPlane,
      sCore
    } state = sNone;
    for (int i = 1; i <= n - 1; ++i)
      switch (element(i))
      {
      case sePrepreg:
      {
        int r = 0;
        // Worked example: prepreg 4, core 10, prepreg 4 with no copper between. The first prepreg
        // makes a record of 4, the core raises it to 14 as padding, and the second prepreg is
        // combined to give 18.
        const bool combine = !IsEmpty() && (state == sPrepreg || state == sPaddingCore);
        if (!combine)
          r = AddDielectricFromLine(aCsvData, i, c, ltPrePreg);
        else
        {
          // Only the thickness is added up; the dielectric constant, note and names stay those of
          // the line that started the record.
          r = Count() - 1;
          GetLayerRecord(r)->fLayerObjectThickness +=
              CellNumber(*aCsvData.GetRecord(i), cThickness);
        }
        state = sPrepreg;
        // Line n is the units line, so the mask two lines further down must be at n - 1 or before.
        if (i + 2 <= n - 1)
          BottomCopperStep(aCsvData, r, i, c);
        // Also runs for a combined prepreg: the bottom mask lies under the last of the merged
        // lines, but its marks belong on the shared record r.
        SolderMaskStep(aCsvData, r, c, i - 2, i + 2);
        if (combine)
          padding("Prepreg", r);
        break;
      }
      case seSignal:
        state = sSignal;
        break;
      case sePlane:
        state = sPlane;
        break;
      case seCore:
        // A core counts as padding only with prepreg directly on both sides. The i < n - 1 test
        // comes before the look ahead, so the units line is never taken for a stack line.
        if (!IsEmpty() && state == sPrepreg && i < n - 1 && element(i + 1) == sePrepreg)
        {
          const int r = Count() - 1;
          GetLayerRecord(r)->fLayerObjectThickness +=
              CellNumber(*aCsvData.GetRecord(i), cThickness);
          state = sPaddingCore;
          padding("Core", r);
        }
        else
        {
          // An ordinary core starts its own record and ends any merging, so a prepreg after it
          // begins a new one.
          AddDielectricFromLine(aCsvData, i, c, ltCore);
          state = sCore;
        }
        break;
      default:
        break;
      }
  }
}

void TMultiLayerObjectList::ReadRawPairAndViaLines(const TDataHolderList& aCsvData, int n)
{
  // The differential-pair lines run to a via line or the end mark; the via lines to the end mark.
  int k = n + 1;
  TDataHolderList pairs;
  for (; k < aCsvData.Count(); ++k)
  {
    const auto& line = *aCsvData.GetRecord(k);
    const std::string& first = CellText(line, 0);
    // The test ignores case and accepts VIA anywhere in the first cell.
    if (UpperCase(first).find("VIA") != std::string::npos || first == "*")
      break;
    pairs.AddLineFromDataHolderLine(line);
  }
  // Every signal side in the list needs a line in this collection; with fewer lines the call
  // raises and the via lines below are not read.
  AddPlyvaneDiffPairRuleSetsToLayers(pairs);
  // k still points at the line that stopped the first loop, so the first via line is included. If
  // that line was the end mark, this loop ends at once.
  for (; k < aCsvData.Count(); ++k)
  {
    const auto& line = *aCsvData.GetRecord(k);
    if (CellText(line, 0) == "*")
      break;
    // The cells are kept as one text joined by "^", not split into fields here.
    fViaData.Add(line.CellsToSeparatedFormat('^'));
  }
}

void TMultiLayerObjectList::PopulateFromPlyvaneAsInternalLayerPairs(const TDataHolderList& aCsvData)
{
  fStackUp = suInternalLayerPairs;
  const int c = ElementColumn(aCsvData);
  if (c < 0)
    return;
  TPlyvaneUnits units = suMil;
  const int n = GetPlyvaneStackDataCountAndUnits(aCsvData, units);
  if (n < 0)
    return;
  // Unlike the raw reader, this one merges no padding: two prepregs in a row give two records.
  for (int i = 1; i <= n - 1; ++i)
  {
    const TPlyvaneElement kind = GetLayerType(c, *aCsvData.GetRecord(i));
    if (kind == sePrepreg)
      SolderMaskStep(aCsvData, AddDielectricFromLine(aCsvData, i, c, ltPrePreg), c, i - 2, i + 2);
    else if (kind == seCore)
      AddDielectricFromLine(aCsvData, i, c, ltCore);
  }
  ApplyPlyvaneUnits(units);
}

void TMultiLayerObjectList::PopulateFromPlyvaneAsVedidiLayerPairs(const TDataHolderList& aCsvData)
{
  fStackUp = suLayerPairs;
  const int c = ElementColumn(aCsvData);
  if (c < 0)
    return;
  for (int i = 1; i < aCsvData.Count(); ++i)
  {
    const TPlyvaneElement kind = GetLayerType(c, *aCsvData.GetRecord(i));
    if (kind == sePrepreg)
      AddDielectricFromLine(aCsvData, i, c, ltPrePreg);
    else if (kind == seCore)
      SolderMaskStep(aCsvData, AddDielectricFromLine(aCsvData, i, c, ltCore), c, i - 2, i + 1);
    if (i + 5 < aCsvData.Count() && CellText(*aCsvData.GetRecord(i + 5), 0) == "*")
    {
      // Whatever is not "um" counts as mils.
      const bool um = SameText(CellText(*aCsvData.GetRecord(i + 3), 0), "um");
      ApplyPlyvaneUnits(um ? suUM : suMil);
      return;
    }
  }
}

void TMultiLayerObjectList::AddPlyvaneDiffPairRuleSetsToLayers(
    const TDataHolderList& aDiffPairCsvData)
{
  int k = 0;
  for (const auto& record : *this)
  {
    if (record->fUpperLayerHasConductor)
      record->fUpperDiffRules.push_back(DiffPairFromLine(*aDiffPairCsvData.GetRecord(k++)));
    if (record->fLowerLayerHasConductor)
      record->fLowerDiffRules.push_back(DiffPairFromLine(*aDiffPairCsvData.GetRecord(k++)));
  }
}

// ---- writing

void TMultiLayerObjectList::SetUnitsForExportToCsv()
{
  // Undoes the 10000 scale of ApplyPlyvaneUnits. The list itself is changed, so a second call
  // would scale it again. PopulatePlyvaneCsv does not call this and writes the numbers as they
  // stand.
  ApplyFactorToLayerObjects(0.0001, suMil);
  if (GetCurrentPcbUnitsStr() == "mm")
  {
    // For a metric board the values go from mil through mm to um: 1.378 mil is about 0.035 mm and
    // so about 35 um.
    ApplyFactorToLayerObjects(0.0254, suMM);
    ApplyFactorToLayerObjects(1000, suUM);
  }
}

bool TMultiLayerObjectList::AddCsvLine(
    const std::string& aLayerNumber, const std::string& aLayerName,
    const std::string& aMaterialType, const std::string& aDielectricConstant,
    const std::string& aDielectricThickness, const std::string& aCopperThickness,
    const std::string& aTraceClearance, const std::string& aTraceWidth, const std::string& aCurrent,
    const std::string& aZo, const std::string& aZdiff, const std::string& aZdbs,
    const std::string& aDescription, const std::string& aNote, TDataHolderList& aCsvData)
{
  // The order of these 14 texts is the column order of the table. The note comes last, in cell 13,
  // and has no name in the caption.
  aCsvData.Add(PlainLine({aLayerNumber, aLayerName, aMaterialType, aDielectricConstant,
                          aDielectricThickness, aCopperThickness, aTraceClearance, aTraceWidth,
                          aCurrent, aZo, aZdiff, aZdbs, aDescription, aNote}));
  return true;
}

void TMultiLayerObjectList::AddDiffPairLine(int aIndex, TDataHolderList& aCsvData) const
{
  TStringList report;
  GetLayerRecord(aIndex)->ReportDiffPairData(report);
  for (int i = 0; i < report.Count(); ++i)
  {
    TStringList items;
    items.SetCommaText(report[i]);
    // Report lines with fewer than six items are left out, as DiffPairFromLine needs cells 0 to 5.
    if (items.Count() <= 5)
      continue;
    auto line = std::make_shared<TDataHolderLine>();
    line->LoadCsvLineFromStringList(items);
    aCsvData.Add(line);
  }
}

void TMultiLayerObjectList::PopulatePlyvaneCsv(TDataHolderList& aCsvData)
{
  auto caption = std::make_shared<TDataHolderLine>();
  caption->LoadFromCsvLine(cCaption);
  aCsvData.Add(caption);
  // The stack is fetched anew for each export, as the mask tests below ask it. Without a board or
  // a stack the export ends here with just the caption added.
  fLayerStack = fBoard ? fBoard->GetLayerStack() : nullptr;
  if (!fLayerStack)
    return;
  auto F = [&](double aValue) { return FloatToStrWithFormat(aValue); };
  auto maskShown = [&](TV6_Layer aLayer)
  {
    // The cast gives null when there is no such layer or it is of another kind, and the mask line
    // is then left out.
    auto mask = std::dynamic_pointer_cast<IPCB_SolderMaskLayer>(fLayerStack->LayerObject(aLayer));
    return mask && mask->GetState_ShowDielectric();
  };
  auto maskLine = [&](const TMultiLayerObject& aMask, bool aUpper)
  {
    const TMlSideRef side = aMask.Side(aUpper);
    AddCsvLine("", "", side.DielectricMaterial, F(side.DielectricConstant),
               F(side.DielectricThickness), "", "", "", "", "", "", "", "SolderMask", "", aCsvData);
  };
  /// A copper line of one side; aAsSignal writes it as a signal line whatever its description.
  auto copperLine = [&](const TMultiLayerObject& aRecord, bool aUpper, bool aAsSignal)
  {
    const TMlSideRef side = aRecord.Side(aUpper);
    const bool signal = aAsSignal || side.Description == "Signal";
    // Current and the three impedance values are written for upper signal sides only; lower sides
    // and planes get empty cells, which keep the columns in place.
    const bool electrical = signal && aUpper;
    AddCsvLine("", side.LayerName, side.DielectricMaterial, "", "", F(side.Thickness),
               signal ? F(side.Clearance) : "", signal ? F(side.TraceWidth) : "",
               electrical ? F(side.Current) : "", electrical ? F(side.CharacteristicImpedance) : "",
               electrical ? F(side.EdgeCoupledDifferential) : "",
               electrical ? F(side.BroadsideCoupledDifferential) : "", signal ? "Signal" : "Plane",
               "", aCsvData);
  };
  auto dielectricLine = [&](const TMultiLayerObject& aRecord)
  {
    AddCsvLine("", "", aRecord.fLayerDielectricMaterial, F(aRecord.fLayerObjectDielectricConstant),
               F(aRecord.fLayerObjectThickness), "", "", "", "", "", "", "",
               aRecord.fLayerObjectType == ltCore ? "Core" : "PrePreg", "", aCsvData);
  };
  auto isCopper = [](const std::string& aDescription)
  { return aDescription == "Signal" || aDescription == "Plane"; };

  if (maskShown(eV6_TopSolder))
    maskLine(*fTopSolderMaskLayer, true);
  for (int i = 0; i < Count(); ++i)
  {
    const auto& record = *GetLayerRecord(i);
    if (record.fLayerObjectType != ltCore && record.fLayerObjectType != ltPrePreg)
      continue;
    // With internal layer pairs the cores write the copper on both their sides, so the prepregs
    // between them must not repeat it. For prepreg, core, prepreg the lines are Signal, PrePreg,
    // Plane, Core, Plane, PrePreg, Signal.
    if (fStackUp == suLayerPairs ||
        (fStackUp == suInternalLayerPairs && record.fLayerObjectType == ltCore))
    {
      if (isCopper(record.fUpperLayerDescription))
        copperLine(record, true, false);
      dielectricLine(record);
      if (isCopper(record.fLowerLayerDescription))
        copperLine(record, false, false);
    }
    else if (fStackUp == suInternalLayerPairs)
    {
      // The outermost copper touches no core, so the first record writes the top signal here and
      // the one marked as bottom layer writes the lower copper below.
      if (i == 0 && record.fUpperLayerDescription == "Signal")
        copperLine(record, true, false);
      dielectricLine(record);
      if (record.fIsBottomLayer)
        copperLine(record, false, true);
    }
  }
  if (maskShown(eV6_BottomSolder))
    maskLine(*fBottomSolderMaskLayer, false);
  for (int i = 0; i < Count(); ++i)
    AddDiffPairLine(i, aCsvData);
  aCsvData.Add(PlainLine({fUnitsStr}));
  // PlyvaneCsvDataCheck accepts a table only if its last line starts with this mark, so nothing
  // may be added after it.
  aCsvData.Add(PlainLine({"*"}));
}

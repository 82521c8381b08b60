// The board 3D data object: creation and destruction, model colours (settings and the board's 3D
// view configuration), sketch-text font factors and the small string operations.
#include "board3d/Pcb3dData.h"

#include "board3d/Board3dNumbers.h"
#include "board3d/SettingDefaults.h"
#include "core/DesignatorColours.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/win/Files.h"

namespace
{

/// A file no operation writes; removed when a request ends, as the system always did.
const char* const cStrayDebugFile = "c:\\tmp\\VoDezevuvOveza.txt";

/// The colours of a view configuration that is not a 3D one.
constexpr TColor cDefault3DPcbColour = 0x006B3917;
// TColor keeps blue in the high byte and red in the low one: 0x0032B5E0 is red 224, green 181,
// blue 50.
constexpr TColor cDefault3DCopperColour = 0x0032B5E0;
constexpr TColor cDefault3DOverlayColour = 0x00EBEBEB;

// The result of the conversion decides, so unreadable text gives clRed whatever the attempt left
// in the variable.
TColor ColourOrRed(const std::string& aText)
{
  TColor colour = clRed;
  return TryStringToColor(aText, colour) ? colour : clRed;
}

} // namespace

TCommonPcb3DFormAdV8::TCommonPcb3DFormAdV8()
{
  Caption = "CommonPcb3DFormAdV8";
  ClientWidth = 447;
  ClientHeight = 201;
  try
  {
    FormCreate(this);
  }
  catch (...)
  {
    // No destructor runs for an object whose creation failed: the check goes back on here.
    RestoreOnlineDrc();
    // Rethrown so that the caller never gets a half-made object; the members built so far are
    // released by the language.
    throw;
  }
}

TCommonPcb3DFormAdV8::~TCommonPcb3DFormAdV8()
{
  try
  {
    FormDestroy(this);
  }
  catch (...)
  {
    // A host failure while the object goes must not end the program; the check is restored first.
  }
}

void TCommonPcb3DFormAdV8::FormCreate(TObject*)
{
  FCreatedPartNameList = std::make_shared<TStringList>();
  FPartLibSearchPathList = std::make_shared<TStringList>();
  FErrorReportList = std::make_shared<TStringList>();
  FStatusReportList = std::make_shared<TStringList>();
  fMessagePanelMgr = std::make_shared<TMessagePanelList>(cCommonZoomBorderInHostUnits);
  FStopRequest = false;
  FPartPlacementList = std::make_shared<TPartPlacementObjectList>();
  FPartXrefList = std::make_shared<TStringList>();
  fDesVersesPartFromDcsm = std::make_shared<TStringList>();
  fIsRigidFlexPcb = false;
  // The clipping's tally of input problems starts with the request.
  TakeClipperInputProblems();

  // Needs FErrorReportList from above: a missing board only adds a row there, and creation goes on
  // with the null board handed to the stack-up readers below.
  FBoard = GetCurrentPcbBoard();
  if (!FBoard)
    FErrorReportList->Add("Failed to assign Board");
  FIdf = false;
  FBasicMode = false;

  // The host's state is remembered before it is changed, so a check that was off already is not
  // switched on at the end. If creation fails earlier, fDrcIsOn is still false and the restore
  // does nothing.
  fDrcIsOn = GetOnlineDrc();
  if (fDrcIsOn)
    SetOnlineDrc(false);

  fCheckForAssemblyPartFirst = false;
  FUsePartConfigs = false;
  fDebuglog = std::make_shared<TStringList>();
  // One clock reading serves both texts, so the date and time cannot fall on different sides of
  // midnight.
  const TDateTime now = Now();
  fDebuglog->Add("Debug log : " + DateToStr(now) + " | " + TimeToStr(now));

  fCutOutlinesToArcs = true;
  fSketchTextFontData = std::make_shared<TDataHolderList>();

  fMultiLayerObjectList = TMultiLayerObjectList::CreateFromLsm(FBoard);
  fStacks = std::make_shared<TMasterLayerStackList>(FBoard);
  if (fStacks && fStacks->IsFlexPcb())
    fIsRigidFlexPcb = true;
  fRigidFlexBoardShapes = std::make_shared<TOutlineLists>();
  fRigidFlexBoardStacks = std::make_shared<TObjectListOf<TMultiLayerObjectList>>();
}

void TCommonPcb3DFormAdV8::RestoreOnlineDrc()
{
  if (fDrcIsOn && !FDrcRestored)
  {
    // Set before the host call, so a call that throws is not repeated by a later restore.
    FDrcRestored = true;
    SetOnlineDrc(true);
  }
}

// The check goes back on first, so a failure in the steps after it cannot leave it off. If the
// restore itself throws, the resets are skipped and the members' own destruction releases the
// lists.
void TCommonPcb3DFormAdV8::FormDestroy(TObject*)
{
  RestoreOnlineDrc();
  FPartXrefList.reset();
  FCreatedPartNameList.reset();
  FPartLibSearchPathList.reset();
  FErrorReportList.reset();
  FStatusReportList.reset();
  fMessagePanelMgr.reset();
  FPartPlacementList.reset();
  fDesVersesPartFromDcsm.reset();
  fMultiLayerObjectList.reset();
  if (FileExists(cStrayDebugFile))
    DeleteFile(cStrayDebugFile);
  fDebuglog.reset();
  fSketchTextFontData.reset();
  fStacks.reset();
  fRigidFlexBoardShapes.reset();
  fRigidFlexBoardStacks.reset();
}

// ---- small string operations

void TCommonPcb3DFormAdV8::PutBackslashOnDirectoryName(std::string& Dir)
{
  if (!Dir.empty())
    Dir = IncludeTrailingPathDelimiter(Dir);
}

// Splits at the first delimiter only: "A=B=C" with "=" gives the name "A" and the value "B=C".
// Text without the delimiter is all name, with an empty value.
std::string
TCommonPcb3DFormAdV8::GetDataFromNameValueDelimitedString(const std::string& NameValueStr,
                                                          const std::string& Delim, bool Name)
{
  // Searching for an empty delimiter would match at position 0 and give an empty name, so it
  // counts as not found.
  const size_t at = Delim.empty() ? std::string::npos : NameValueStr.find(Delim);
  if (Name)
    return at == std::string::npos ? NameValueStr : NameValueStr.substr(0, at);
  return at == std::string::npos ? "" : NameValueStr.substr(at + Delim.size());
}

// Only a space brings the quotes. Quotes already present are not looked for, so the text should
// come in unquoted.
std::string TCommonPcb3DFormAdV8::AddQuotesIfNeeded(const std::string& Text)
{
  return Text.find(' ') == std::string::npos ? Text : "\"" + Text + "\"";
}

// One character only: "R12" gives "R" and "LED3" gives "L"; an empty designator gives "X".
std::string TCommonPcb3DFormAdV8::GetDesPrefix(const std::string& Des)
{
  return Des.empty() ? "X" : Des.substr(0, 1);
}

// ---- colours

std::string TCommonPcb3DFormAdV8::GetDefaultColourString(const std::string& Id)
{
  static constexpr TKeyColour cOwnRows[] = {
      {"PcbColour", "clGreen"},        {"CopperColour", "clSilver"},
      {"SilkScreenColour", "clWhite"}, {"PrePregColour", "clMoneyGreen"},
      {"KeepoutColour", "clRed"},      {"RulesColour", "clLightBlue"},
  };
  return DefaultKeyColourName(cOwnRows, Id);
}

// The default applies when the store, the list or the entry is missing or empty. An entry that is
// present but unreadable gives red, not the default.
TColor TCommonPcb3DFormAdV8::GetColourFromReg(const std::string& aColourStr)
{
  TStringList colours;
  if (FReg)
    colours.SetCommaText(FReg->GetStringFromRegistry("ColourList"));
  if (colours.Count() > 0)
    if (const std::string value = colours.Values(aColourStr); !value.empty())
      return ColourOrRed(value);
  return ColourOrRed(GetDefaultColourString(aColourStr));
}

void TCommonPcb3DFormAdV8::GetPcbOutlineColours()
{
  auto read = [this](const char* aName)
  {
    const char* Default = ColourSettingDefault(aName);
    return ColourOrRed(FReg ? FReg->GetStringFromRegistryExt(aName, Default) : Default);
  };
  fPcbColour = read("PcbColour");
  fPrePregColour = read("PrePregColour");
  fCopperColour = read("CopperColour");
  fOverlayColour = read("SilkScreenColour");
  fKeepoutColour = read("KeepoutColour");
  fHeightRuleColour = read("RulesColour");
  fFlexColour = read("FlexPcbColour");
}

// Sets at most the board, copper and overlay colours; the other four keep what
// GetPcbOutlineColours read, so calling that one afterwards would overwrite the result. Without a
// board, or when the configuration cannot be read, nothing changes.
void TCommonPcb3DFormAdV8::GetColoursFromViewConfiguration()
{
  if (!FBoard)
    return;
  if (!FBoard->GetState_ViewConfigIs3D())
  {
    FStatusReportList->Add("No 3D View Configuation active - using default Vedidi 3D colors");
    fPcbColour = cDefault3DPcbColour;
    fCopperColour = cDefault3DCopperColour;
    fOverlayColour = cDefault3DOverlayColour;
    return;
  }
  std::string name, data;
  try
  {
    if (!FBoard->GetState_ViewConfigAsString(name, data))
      return;
  }
  catch (const std::exception&)
  {
    return;
  }
  FStatusReportList->Add("Current View Configuration : " + name);
  TStringList items;
  items.SetDelimiter('|');
  // Only the bar separates items, so spaces inside a value do not split it.
  items.SetStrictDelimiter(true);
  items.SetDelimitedText(data);
  // Without this item no colour is taken, and the lines below report the colours as they already
  // were.
  if (items.IndexOf("RECORD=BOARD") >= 0)
  {
    items.Delete(0);
    auto take = [&](const char* aItem, TColor& aColour)
    {
      // Parsed into a local first, so a missing or non-numeric item leaves the colour alone. The
      // text is decimal: 3323360 gives 0x0032B5E0.
      int32_t value = 0;
      if (TryStrToInt(items.Values(aItem), value))
        aColour = value;
    };
    take("CFG3D.TOPSOLDERMASKCOLOR", fPcbColour);
    take("CFG3D.COPPERCOLOR", fCopperColour);
    take("CFG3D.TOPSILKSCREENCOLOR", fOverlayColour);
  }
  FStatusReportList->Add("PCB Color: " + ColorToString(fPcbColour));
  FStatusReportList->Add("Copper Color: " + ColorToString(fCopperColour));
  FStatusReportList->Add("Silk Screen Color: " + ColorToString(fOverlayColour));
}

// ---- sketch-text font factors

void TCommonPcb3DFormAdV8::GetSketchTextScaleFactorData()
{
  // Emptied before the store is tested, so a reload does not pile up records and without a store
  // every font gets factor 1.
  fSketchTextFontData->Clear();
  if (!FReg)
    return;
  TStringList items;
  items.SetDelimiter('|');
  items.SetQuoteChar('"');
  // Spaces separate items too, so an entry whose font name has spaces must stand in double quotes
  // as a whole.
  items.SetStrictDelimiter(false);
  items.SetDelimitedText(FReg->GetStringFromRegistry("FontScaleFactorData"));
  if (items.IsEmpty())
  {
    // Stores a starting value for later requests. Nothing is loaded now, which gives the same
    // result, as a font not listed also has factors of 1.
    FReg->SetStringInRegistry("FontScaleFactorData", "Arial=1,1|Courier=1,1");
    return;
  }
  fSketchTextFontData->LoadFromNameEqualsValueList(items, '=', ',');
}

// Cell 0 of a record is the font name, cell 1 the height factor and cell 2 the width factor:
// "Arial=2,3" gives height 2 and width 3, while "Arial=2" leaves the width at 1.
void TCommonPcb3DFormAdV8::GetSketchTextScaleFactors(const std::string& aFontName,
                                                     double& HeightFactor,
                                                     double& WidthFactor) const
{
  HeightFactor = 1.0;
  WidthFactor = 1.0;
  if (aFontName.empty())
    return;
  const int index = fSketchTextFontData->GetIndexOfLineByCellIndexAndName(0, aFontName);
  if (index < 0)
    return;
  const auto line = fSketchTextFontData->GetRecord(index);
  auto factor = [&](int aCell, double& aFactor)
  {
    if (aCell >= line->Count())
      return;
    const std::string text = line->GetRecord(aCell)->Val();
    // Put back to 1 explicitly, so the result does not depend on what a failed conversion leaves
    // behind.
    if (!text.empty() && !TryStrToFloat(text, aFactor))
      aFactor = 1.0;
  };
  factor(1, HeightFactor);
  factor(2, WidthFactor);
}

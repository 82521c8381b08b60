// Outline list listings: the diagnostic text listing, the name=value listing and IDF point records.
#include "core/StringHelpers.h"
#include "core/WinUtils.h"
#include "geometry/BoardOutlineObjectList.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
// Number format of the measure lines.
const char* const cMeasureFormat = "0.000000000";
// Number format of the IDF point records.
const char* const cIdfNumberFormat = "0.00000";

/// The platform's colour-to-text form: a colour constant's name where one
/// matches, else "$" and eight hexadecimal digits.
std::string ColourText(int32_t aColour)
{
  // The lowest byte of a value is red and the third is blue, so 0x0000FF is clRed and 0xFF0000 is
  // clBlue. An entry typed in the usual web order would give the wrong name.
  static const std::array<std::pair<uint32_t, const char*>, 22> Names = {{
      {0x000000, "clBlack"},     {0x000080, "clMaroon"},     {0x008000, "clGreen"},
      {0x008080, "clOlive"},     {0x800000, "clNavy"},       {0x800080, "clPurple"},
      {0x808000, "clTeal"},      {0x808080, "clGray"},       {0xC0C0C0, "clSilver"},
      {0x0000FF, "clRed"},       {0x00FF00, "clLime"},       {0x00FFFF, "clYellow"},
      {0xFF0000, "clBlue"},      {0xFF00FF, "clFuchsia"},    {0xFFFF00, "clAqua"},
      {0xFFFFFF, "clWhite"},     {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
      {0xF0FBFF, "clCream"},     {0xA4A0A0, "clMedGray"},    {0x1FFFFFFF, "clNone"},
      {0x20000000, "clDefault"},
  }};
  // System colours: 0xFF000000 plus the system colour index.
  static const std::array<const char*, 31> SystemNames = {"clScrollBar",
                                                          "clBackground",
                                                          "clActiveCaption",
                                                          "clInactiveCaption",
                                                          "clMenu",
                                                          "clWindow",
                                                          "clWindowFrame",
                                                          "clMenuText",
                                                          "clWindowText",
                                                          "clCaptionText",
                                                          "clActiveBorder",
                                                          "clInactiveBorder",
                                                          "clAppWorkSpace",
                                                          "clHighlight",
                                                          "clHighlightText",
                                                          "clBtnFace",
                                                          "clBtnShadow",
                                                          "clGrayText",
                                                          "clBtnText",
                                                          "clInactiveCaptionText",
                                                          "clBtnHighlight",
                                                          "cl3DDkShadow",
                                                          "cl3DLight",
                                                          "clInfoText",
                                                          "clInfoBk",
                                                          nullptr,
                                                          "clHotLight",
                                                          "clGradientActiveCaption",
                                                          "clGradientInactiveCaption",
                                                          "clMenuHighlight",
                                                          "clMenuBar"};
  // System colours have the top bit set and are negative as int32_t. The unsigned form lets them
  // be compared with the table and with 0xFF000000 by plain order.
  const auto Value = static_cast<uint32_t>(aColour);
  for (const auto& [Colour, Name] : Names)
    if (Colour == Value)
      return Name;
  // For example 0xFF000005 gives index 5, clWindow. A value below 0xFF000000 wraps round to a
  // large index, which the range test in the next condition keeps out of the array. The position
  // of a name in SystemNames is its index, so the nullptr entry has to stay to keep the later
  // names in place; index 25 falls through to the hexadecimal form.
  const uint32_t SystemIndex = Value - 0xFF000000u;
  if (Value >= 0xFF000000u && SystemIndex < SystemNames.size() && SystemNames[SystemIndex])
    return SystemNames[SystemIndex];
  return "$" + IntToHex(Value, 8);
}

/// Included angle of an IDF point record: 0 for straight runs, the signed
/// sweep of an arc (negative clockwise), 360 for a circle.
double IncludedAngle(const TOutlineObject& Obj)
{
  switch (Obj.Element)
  {
  case etArc:
  {
    // The difference is taken in the direction of travel, so both directions share the steps
    // below. A clockwise arc from 90 to 0 gives 90 here and is returned as -90.
    double Sweep = Obj.IsCW ? Obj.StartAngle - Obj.EndAngle : Obj.EndAngle - Obj.StartAngle;
    Sweep = std::fmod(Sweep, 360.0);
    // std::fmod keeps the sign of its first argument, so an arc that passes through 0 is still
    // negative here: from 350 to 10 counter-clockwise gives -340, then 20. Equal start and end
    // angles give 0 and become a full turn of 360, not an empty arc.
    if (Sweep <= 0.0)
      Sweep += 360.0;
    return Obj.IsCW ? -Sweep : Sweep;
  }
  case etCircle:
    return 360.0;
  default:
    return 0.0;
  }
}

/// The point an IDF record gives for an element: where its segment ends (a
/// point on a circle's rim; the centre of other stand-alone kinds).
void RecordPoint(const TOutlineObject& Obj, double& x, double& y)
{
  switch (Obj.Element)
  {
  case etLine:
  case etArc:
    x = Obj.X2;
    y = Obj.Y2;
    break;
  case etCircle:
    // This is the rim point at angle 0: centre (10, 5) with radius 2 gives (12, 5). Together with
    // the included angle of 360 it lets the record describe a whole circle.
    x = Obj.xc + Obj.Rad;
    y = Obj.yc;
    break;
  default:
    x = Obj.xc;
    y = Obj.yc;
    break;
  }
}

// Appends one record per element, in list order, after the lines IdfList already has. The fields
// are loop label, x, y and included angle. The loop label is written as stored, so labels have to
// be assigned before this is called.
void AppendIdfRecords(const TBoardOutlineObjectList& aList, TStringList& IdfList, double IDFFactor,
                      const std::string& Sep)
{
  for (const auto& Obj : aList)
  {
    double x = 0.0, y = 0.0;
    RecordPoint(*Obj, x, y);
    // Coordinates are divided by IDFFactor, which must not be zero, while the angle stays in
    // degrees. With a factor of 25.4 an x of 50.8 is written as 2 with five decimals.
    IdfList.Add(IntToStr(Obj->LoopLabel) + Sep + FormatFloat(cIdfNumberFormat, x / IDFFactor) +
                Sep + FormatFloat(cIdfNumberFormat, y / IDFFactor) + Sep +
                FormatFloat(cIdfNumberFormat, IncludedAngle(*Obj)));
  }
}
} // namespace

// Appends to List without clearing it. The name and property lines are written for an empty list
// too; the element lines and the measures need at least one element.
void TBoardOutlineObjectList::ShowOutlineObjectsToList(TStringList& List) const
{
  List.Add("Name : " + ListName);
  List.Add("Attribute : " + AttributeName + " > " + ParameterValue + " | " +
           "Height : " + FloatToStr(BodyHeight) + " | " + "Offset : " + FloatToStr(offset) + " | " +
           "Loops : " + IntToStr(NumLoops) + " | " + "Colour : " + ColourText(Colour) + " | " +
           "Layer : " + GetLayerStr() + " | " + "Layer Name : " + LayerName + " | " +
           "Reverse Dir : " + BoolToText(ReverseExtrudeDir));
  // The index is joined straight to the element's text, so any blank between the two has to come
  // from GetInfo.
  for (int i = 0; i < Count(); ++i)
    List.Add(IntToStr(i) + FItems[static_cast<size_t>(i)]->GetInfo());
  // The measures below read element 0 as a fallback, so an empty list has to leave here.
  if (FItems.empty())
    return;

  double MinLength = 0.0;
  int MinIndex = 0;
  // MinIndex is preset because GetMinLengthLine writes the index only when it finds a length below
  // its start value.
  GetMinLengthLine(MinLength, MinIndex);
  List.Add("Min Length : " + FormatFloat(cMeasureFormat, MinLength) + " | " +
           " Index : " + IntToStr(MinIndex));

  const int LongIndex = GetIndexOfLongestLine();
  // A negative index cannot be read, so the length is then taken from element 0. The line below
  // still prints the negative index itself, which shows that no longest line was reported.
  const double MaxLength = GetRecord(LongIndex < 0 ? 0 : LongIndex)->CalcLineLength();
  List.Add("Max Length : " + FormatFloat(cMeasureFormat, MaxLength) + " | " +
           " Index : " + IntToStr(LongIndex));

  double Gap = 0.0;
  // GetMaxGap leaves the index alone when it finds no gap above zero. A list with fewer than two
  // elements, with kinds other than lines and arcs, or with ends that meet exactly is therefore
  // listed with gap 0 and index -1.
  int GapIndex = -1;
  GetMaxGap(Gap, GapIndex);
  List.Add("MaxGap : " + FormatFloat(cMeasureFormat, Gap) + " | " +
           " Index : " + IntToStr(GapIndex));

  List.Add("Average Length : " + FormatFloat(cMeasureFormat, GetAverageLength()));
}

void TBoardOutlineObjectList::ShowOutlineObjects() const
{
  TStringList List;
  ShowOutlineObjectsToList(List);
  ShowListAndOfferCopy(List);
}

// Appends the properties and elements as name=value text. Compared with ShowOutlineObjectsToList
// it adds the net name and the comment and leaves out the measures, so an empty list needs no
// early return here.
void TBoardOutlineObjectList::FormattedOutputToList(TStringList& List) const
{
  List.Add("Name=" + ListName);
  List.Add("Attribute=" + AttributeName + "|" + ">" + ParameterValue + "|" +
           "Height=" + FloatToStr(BodyHeight) + "|" + "Offset=" + FloatToStr(offset) + "|" +
           "Loops=" + IntToStr(NumLoops) + "|" + "Colour=" + ColourText(Colour) + "|" + "Layer=" +
           GetLayerStr() + "|" + "Layer Name=" + LayerName + "|" + "Net Name=" + ListNetName + "|" +
           "Comment=" + ListComment + "|" + "ReversDir=" + BoolToText(ReverseExtrudeDir));
  for (int i = 0; i < Count(); ++i)
    List.Add(IntToStr(i) + FItems[static_cast<size_t>(i)]->FormattedOutput());
}

// Joins the listings of all the lists in aLists and shows them once. This object's own elements
// matter only when aLists is empty: then its own listing is shown, or a message when it has no
// elements either.
void TBoardOutlineObjectList::ShowLists(const TOutlineLists& aLists) const
{
  if (aLists.IsEmpty())
  {
    if (FItems.empty())
      MessageDlg("No Objects in List for : " + ListName, mtInformation, {mbOK});
    else
      ShowOutlineObjects();
    return;
  }
  TStringList List;
  for (int i = 0; i < aLists.Count(); ++i)
  {
    // One broken list (or an empty entry) must not hide the listings of the others.
    TStringList One;
    // Each listing is built in One and joined to List only when complete. A list that throws
    // halfway therefore leaves none of its lines behind, only the line with its index.
    bool Listed = false;
    try
    {
      // An empty entry does not throw but leaves Listed false, so it is reported by the same line
      // as a list that failed.
      if (aLists[i])
      {
        aLists[i]->ShowOutlineObjectsToList(One);
        Listed = true;
      }
    }
    catch (const std::exception&)
    {
    }
    if (Listed)
      List.AddStrings(One);
    else
      List.Add("Exception for index : " + IntToStr(i));
  }
  ShowListAndOfferCopy(List);
}

void TBoardOutlineObjectList::ShowTestData() const
{
  TStringList List;
  for (const auto& Obj : FItems)
    List.Add(Obj->ShowAll());
  ShowListAndOfferCopy(List);
}

// Shows each list by itself, one after the other, where ShowLists joins them. Entries are used
// without a test, so each must hold a list, and an exception from one list ends the loop.
void TBoardOutlineObjectList::ShowShapes(const TOutlineLists& aList)
{
  for (const auto& L : aList)
    L->ShowOutlineObjects();
}

void TBoardOutlineObjectList::FormatForIDF(TStringList& IdfList, double IDFFactor, char sep) const
{
  // The count comes first in this constructor: one character, sep. Exchanging the arguments would
  // still compile but would build a string of a different length.
  AppendIdfRecords(*this, IdfList, IDFFactor, std::string(1, sep));
}

void TBoardOutlineObjectList::FormatForIdfKeepout(TStringList& IdfList, double IDFFactor,
                                                  char /*sep*/) const
{
  // Keep-out records are always blank-separated, whatever the caller's separator.
  AppendIdfRecords(*this, IdfList, IDFFactor, " ");
}

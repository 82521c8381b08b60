// The part cross-reference entries, their list, the three file forms, the comma file and the ECAD
// hint map import.
#include "core/PartDataListUnit.h"

#include "core/UiHelpers.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextCodec.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"

#include <unordered_set>

namespace PartDataListUnit
{

namespace
{

// ContainsText looks for the marker anywhere in a line and in any letter case. Both the format
// check and the record loop of LoadCadenceEcadHintMap depend on it.
constexpr const char* cHintMapMarker = "map_objects_by_name";
// A hint map record is the marker line and six lines below it; the sixth closes it with "END".
constexpr int cHintRecordSpan = 6;

/// Key of package name and part number together, case folded, for the duplicate checks.
std::string BothKey(const TPartData& aObj)
{
  // The control character between the two halves keeps "AB" with "C" apart from "A" with "BC",
  // which would give the same key if simply joined.
  return UpperCase(aObj.FPackageName) + '\x1f' + UpperCase(aObj.FPartNumber);
}

/// Splits a "key=part|config" line; the value is everything after the first "=".
void SplitNameValueLine(const std::string& aLine, std::string& aKey, std::string& aPart,
                        std::string& aConfig)
{
  // Only the first "=" divides, so a part name may hold further ones. The line
  // "SOIC8"=body.sldprt|Long gives the key SOIC8, the part body.sldprt and the configuration Long.
  const size_t Eq = aLine.find('=');
  aKey = RemoveEnclosingQuotes(Eq == std::string::npos ? aLine : aLine.substr(0, Eq));
  // Cleared before the early return, so a line without "=" never leaves old text in the caller's
  // strings.
  aPart.clear();
  aConfig.clear();
  if (Eq == std::string::npos)
    return;
  const std::string Value = RemoveEnclosingQuotes(aLine.substr(Eq + 1));
  const size_t Bar = Value.find('|');
  // Without a bar the length is npos, and substr then takes the whole value as the part.
  aPart = Value.substr(0, Bar);
  if (Bar != std::string::npos)
    aConfig = Value.substr(Bar + 1);
}

/// The value of a hint map line: the text after its first blank, one leading and one trailing
/// double quote removed.
std::string HintValue(const std::string& aLine)
{
  // A line without a blank is used whole. A line such as name "R0805" gives R0805.
  const size_t Blank = aLine.find(' ');
  std::string Value = Blank == std::string::npos ? aLine : aLine.substr(Blank + 1);
  // Each end is tested by itself, so a quote at one end only is removed too; RemoveEnclosingQuotes
  // would leave it.
  if (!Value.empty() && Value.front() == '"')
    Value.erase(0, 1);
  if (!Value.empty() && Value.back() == '"')
    Value.pop_back();
  return Value;
}

// False tells a missing file apart from an empty one and leaves aLines as it was.
bool LoadLines(const std::string& aFileName, TStringList& aLines)
{
  if (!FileExists(aFileName))
    return false;
  aLines.LoadFromFile(aFileName);
  return true;
}

} // namespace

std::string RemoveEnclosingQuotes(const std::string& aText)
{
  // The length test keeps a single quote character from counting as both the opening and the
  // closing one. Two quotes alone become an empty text.
  if (aText.size() >= 2 && aText.front() == '"' && aText.back() == '"')
    return aText.substr(1, aText.size() - 2);
  return aText;
}

// ---- TPartData

std::shared_ptr<TPartData> TPartData::Create(const std::string& aPackageName,
                                             const std::string& aPartNumber,
                                             const std::string& aPartName)
{
  auto Result = std::make_shared<TPartData>();
  Result->FPackageName = aPackageName;
  Result->FPartNumber = aPartNumber;
  Result->FPartName = aPartName;
  return Result;
}

// The part number stays empty, so in the duplicate check such entries differ by package name
// alone.
std::shared_ptr<TPartData>
TPartData::CreateFromNameValueLineForPackageName(const std::string& aLine)
{
  auto Result = std::make_shared<TPartData>();
  SplitNameValueLine(aLine, Result->FPackageName, Result->FPartName, Result->FConfigName);
  return Result;
}

std::shared_ptr<TPartData> TPartData::CreateFromNameValueLineForPartNumber(const std::string& aLine)
{
  auto Result = std::make_shared<TPartData>();
  SplitNameValueLine(aLine, Result->FPartNumber, Result->FPartName, Result->FConfigName);
  return Result;
}

std::shared_ptr<TPartData> TPartData::CreateFromCsvLine(const std::string& aLine)
{
  std::string Fields[3];
  size_t Start = 0;
  // After a trailing comma Start equals the line length, where substr still returns an empty text;
  // "A,B," therefore gives A, B and an empty part name. The loop stops after three fields or at
  // the last comma, and fields not reached stay empty.
  for (int I = 0; I < 3 && Start <= aLine.size(); ++I)
  {
    const size_t Comma = aLine.find(',', Start);
    Fields[I] = RemoveEnclosingQuotes(
        aLine.substr(Start, Comma == std::string::npos ? std::string::npos : Comma - Start));
    if (Comma == std::string::npos)
      break;
    Start = Comma + 1;
  }
  return Create(Fields[0], Fields[1], Fields[2]);
}

std::shared_ptr<TPartData> TPartData::CreateFromObject(const TPartData& aObj)
{
  auto Result = std::make_shared<TPartData>();
  Result->UpdateFromObject(aObj);
  return Result;
}

// Overwrites the entry in place, so everyone holding a shared pointer to it sees the new values.
void TPartData::UpdateFromObject(const TPartData& aObj)
{
  FPackageName = aObj.FPackageName;
  FPartNumber = aObj.FPartNumber;
  FPartName = aObj.FPartName;
  FConfigName = aObj.FConfigName;
}

// Part name and configuration play no role. Two entries with different part files for the same
// component count as the same, and a probe needs only the two keys filled in.
bool TPartData::Compare(const TPartData& aObj) const
{
  return UpperCase(FPackageName) == UpperCase(aObj.FPackageName) &&
         UpperCase(FPartNumber) == UpperCase(aObj.FPartNumber);
}

// The configuration has no column in the comma form, so it does not survive saving and reloading
// in that form.
std::string TPartData::ObjectToCsvString() const
{
  return FPackageName + "," + FPartNumber + "," + FPartName;
}

void TPartData::GetObjectData(TStringList& List) const
{
  List.Add(FPackageName + " | " + FPartNumber + " | " + FPartName + " | " + FConfigName);
}

// ---- TPartDataList

PPartData TPartDataList::GetPartRecord(int Index) const
{
  // Negative indexes are refused too, before the cast to size_t could turn them into huge ones.
  // The caller gets the list's own entry, not a copy, so changes to it reach the list.
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FItems[static_cast<size_t>(Index)];
}

int TPartDataList::GetIndex(const TPartData& aObj) const
{
  for (int I = 0; I < Count(); ++I)
    if (FItems[static_cast<size_t>(I)]->Compare(aObj))
      return I;
  return -1;
}

int TPartDataList::GetIndexOfPackageName(const std::string& aPackageName) const
{
  // Folded once outside the loop; the entries keep their own spelling and are folded for the
  // comparison only.
  const std::string Key = UpperCase(aPackageName);
  for (int I = 0; I < Count(); ++I)
    if (UpperCase(FItems[static_cast<size_t>(I)]->FPackageName) == Key)
      return I;
  return -1;
}

int TPartDataList::GetIndexOfPartNumber(const std::string& aPartNumber) const
{
  const std::string Key = UpperCase(aPartNumber);
  for (int I = 0; I < Count(); ++I)
    if (UpperCase(FItems[static_cast<size_t>(I)]->FPartNumber) == Key)
      return I;
  return -1;
}

int TPartDataList::GetIndexForBothOption(const std::string& aPackageName,
                                         const std::string& aPartNumber) const
{
  const auto Probe = TPartData::Create(aPackageName, aPartNumber, "");
  // Runs from the end, whereas GetIndex runs from the start. Add accepts duplicates, so the two
  // can return different entries for the same keys.
  for (int I = Count() - 1; I >= 0; --I)
    if (FItems[static_cast<size_t>(I)]->Compare(*Probe))
      return I;
  return -1;
}

// The choice of key must stay in step with FormKey, otherwise a lookup and a merge would disagree
// on which entries are the same.
int TPartDataList::GetIndexOfObject(const TPartData& aObj) const
{
  switch (fPartSelectionIndex)
  {
  case 1:
    return GetIndexOfPartNumber(aObj.FPartNumber);
  case 2:
    return GetIndex(aObj);
  default:
    return GetIndexOfPackageName(aObj.FPackageName);
  }
}

// UpdateFromList matches entries by this key. Case 2 uses the same joined key as the duplicate
// checks of the loaders.
std::string TPartDataList::FormKey(const TPartData& aObj) const
{
  switch (fPartSelectionIndex)
  {
  case 1:
    return UpperCase(aObj.FPartNumber);
  case 2:
    return BothKey(aObj);
  default:
    return UpperCase(aObj.FPackageName);
  }
}

std::string TPartDataList::GetPartName(const std::string& aPackageName,
                                       const std::string& aPartNumber) const
{
  // An empty result can also come from an entry that was found but has no part name, so it does
  // not prove that the entry is missing.
  const int Index = GetIndex(*TPartData::Create(aPackageName, aPartNumber, ""));
  return Index < 0 ? std::string() : FItems[static_cast<size_t>(Index)]->FPartName;
}

bool TPartDataList::DeleteEntry(const std::string& aPackageName, const std::string& aPartNumber)
{
  const int Index = GetIndex(*TPartData::Create(aPackageName, aPartNumber, ""));
  if (Index < 0)
    return false;
  // Later duplicates of the same keys stay in the list, and the indexes of all entries behind the
  // deleted one drop by one.
  FItems.erase(FItems.begin() + Index);
  return true;
}

// CreateFromCsvLine fills package name, part number and part name by column, but the single-key
// forms have only two columns. This moves the values to the fields where the form expects them.
void TPartDataList::UpdatePartDataForPartSelectionSetting(TPartData& aObj) const
{
  switch (fPartSelectionIndex)
  {
  case 1: // part number "," part file
    // The assignments run from the last field to the first, so no value is overwritten before it
    // has moved. For "123,body.sldprt" the part name becomes body.sldprt, the part number 123 and
    // the package name empty.
    aObj.FPartName = aObj.FPartNumber;
    aObj.FPartNumber = aObj.FPackageName;
    aObj.FPackageName.clear();
    break;
  case 2:
    break;
  default: // package name "," part file
    // For "SOIC8,body.sldprt" the second column becomes the part name, while SOIC8 already stands
    // in the right field.
    aObj.FPartName = aObj.FPartNumber;
    aObj.FPartNumber.clear();
    break;
  }
}

bool TPartDataList::LoadPartDataFromCsvFile(const std::string& aFileName)
{
  // Comes before the file test, so a missing file leaves the list empty rather than with its old
  // entries.
  Clear();
  TStringList Lines;
  if (!LoadLines(aFileName, Lines))
    return false;
  std::unordered_set<std::string> Seen;
  for (const std::string& Line : Lines)
  {
    auto Entry = TPartData::CreateFromCsvLine(Line);
    // Must come before the duplicate check, because the key is built from the fields after they
    // have moved.
    UpdatePartDataForPartSelectionSetting(*Entry);
    if (Seen.insert(BothKey(*Entry)).second)
      Add(Entry);
  }
  return true;
}

bool TPartDataList::LoadNameValueFile(const std::string& aFileName, bool aPartNumberKey)
{
  TStringList Lines;
  if (!LoadLines(aFileName, Lines))
    return false;
  // Starts with the entries already in the list, so loading never replaces one of them. The set
  // also spares a search through the whole list for each line.
  std::unordered_set<std::string> Seen;
  for (const PPartData& Entry : FItems)
    Seen.insert(BothKey(*Entry));
  for (const std::string& Line : Lines)
  {
    auto Entry = aPartNumberKey ? TPartData::CreateFromNameValueLineForPartNumber(Line)
                                : TPartData::CreateFromNameValueLineForPackageName(Line);
    if (Seen.insert(BothKey(*Entry)).second)
      Add(Entry);
  }
  return true;
}

bool TPartDataList::LoadPackageNameDataFromXrefFile(const std::string& aFileName)
{
  return LoadNameValueFile(aFileName, false);
}

bool TPartDataList::LoadPartNumberDataFromXrefFile(const std::string& aFileName)
{
  return LoadNameValueFile(aFileName, true);
}

// Forms 0 and 1 give lines that SplitNameValueLine reads back; form 2 gives comma lines for
// CreateFromCsvLine.
void TPartDataList::GetXrefLines(TStringList& aLines) const
{
  aLines.Clear();
  for (const PPartData& Entry : FItems)
  {
    if (fPartSelectionIndex == 2)
    {
      aLines.Add(Entry->ObjectToCsvString());
      continue;
    }
    std::string Line = (fPartSelectionIndex == 1 ? Entry->FPartNumber : Entry->FPackageName) + "=" +
                       Entry->FPartName;
    // The bar is written only with a configuration, so an entry without one gives a plain line
    // such as SOIC8=body.sldprt.
    if (!Entry->FConfigName.empty())
      Line += "|" + Entry->FConfigName;
    aLines.Add(Line);
  }
}

bool TPartDataList::SaveXrefDataToFile(const std::string& aFileName) const
{
  TStringList Lines;
  GetXrefLines(Lines);
  // Written beside the old file and renamed over it, so a failed write never loses the old file.
  std::string Why;
  if (!WriteFileAtomically(aFileName, EncodeTextFile(Lines.Text()), Why))
  {
    // Only this exact reason text selects the first message; any other failure gets the general
    // one.
    if (Why == "read-only")
      MessageDlg("Failed to delete existing Xref file : " + aFileName, mtError, {mbOK});
    else
      MessageDlg("Failed to save Xref file : " + aFileName, mtError, {mbOK});
    return false;
  }
  if (FileExists(aFileName))
    return true;
  MessageDlg("Failed to save Xref file : " + aFileName, mtError, {mbOK});
  return false;
}

// Writes comma lines whatever fPartSelectionIndex says, unlike SaveXrefDataToFile.
bool TPartDataList::PartDataSaveToFile(const std::string& aFileName) const
{
  TStringList Lines;
  for (const PPartData& Entry : FItems)
    Lines.Add(Entry->ObjectToCsvString());
  WriteFileAtomically(aFileName, EncodeTextFile(Lines.Text()));
  return FileExists(aFileName);
}

void TPartDataList::UpdateFromList(const TPartDataList& aList)
{
  // One case-folded index of the receiving list, kept up to date as entries are appended; the
  // first entry of a key is the one found.
  std::unordered_map<std::string, int> Index;
  for (int I = 0; I < Count(); ++I)
    Index.emplace(FormKey(*FItems[static_cast<size_t>(I)]), I);
  for (const PPartData& Incoming : aList.FItems)
  {
    const std::string Key = FormKey(*Incoming);
    const auto Found = Index.find(Key);
    // A match overwrites all four fields but keeps the entry's place in the list. In form 1, for
    // example, a matching part number also brings in the incoming package name.
    if (Found != Index.end())
      FItems[static_cast<size_t>(Found->second)]->UpdateFromObject(*Incoming);
    else
    {
      // Adds a copy, so the two lists do not share the entry. Its key is indexed at once, so a
      // second incoming entry with the same key updates this one instead of adding another.
      Add(TPartData::CreateFromObject(*Incoming));
      Index.emplace(Key, Count() - 1);
    }
  }
}

// The file's entries are loaded first and this list is merged over them. Entries found only in the
// file survive, this list wins where keys match, and this list itself is not changed.
bool TPartDataList::UpdateFile(const std::string& aFileName) const
{
  TPartDataList FromFile;
  // Must be set before loading and merging, since the comma reader, FormKey and the writer all go
  // by it.
  FromFile.fPartSelectionIndex = fPartSelectionIndex;
  switch (fPartSelectionIndex)
  {
  case 1:
    FromFile.LoadPartNumberDataFromXrefFile(aFileName);
    break;
  case 2:
    FromFile.LoadPartDataFromCsvFile(aFileName);
    break;
  default:
    FromFile.LoadPackageNameDataFromXrefFile(aFileName);
    break;
  }
  FromFile.UpdateFromList(*this);
  return FromFile.SaveXrefDataToFile(aFileName);
}

bool TPartDataList::SaveOrUpdate(const std::string& aFileName) const
{
  // The question is asked only when the file exists. Any answer but Yes goes on to replace the
  // file with this list alone.
  if (FileExists(aFileName) &&
      MessageDlg("File exists, do you want to Update?", mtConfirmation, mbYesNo) == mrYes)
    return UpdateFile(aFileName);
  return SaveXrefDataToFile(aFileName);
}

void TPartDataList::AddDataToList(TStringList& List) const
{
  for (const PPartData& Entry : FItems)
    Entry->GetObjectData(List);
}

void TPartDataList::ShowAll() const
{
  TStringList List;
  AddDataToList(List);
  ShowListAndOfferCopy(List);
}

bool TPartDataList::LoadCadenceEcadHintMap(std::string& HintMapFileName)
{
  TOpenDialog Dialog;
  SetUpOpenDialog(Dialog, "Browse to Ecad Hint Map file", ".map", "ecad_hint");
  if (!Dialog.Execute() || !FileExists(Dialog.FileName))
    return false;
  // Set before the format check, so the caller gets the chosen name even when the file is
  // rejected. Cancelling the dialog leaves it unchanged.
  HintMapFileName = Dialog.FileName;
  TStringList Lines;
  Lines.LoadFromFile(HintMapFileName);

  bool IsHintMap = false;
  // One complete record anywhere is enough to accept the file. The bound keeps the look-ahead
  // inside the list, so a file of fewer than seven lines is rejected.
  for (int I = 0; I + cHintRecordSpan < Lines.Count() && !IsHintMap; ++I)
    IsHintMap =
        ContainsText(Lines[I], cHintMapMarker) && ContainsText(Lines[I + cHintRecordSpan], "END");
  if (!IsHintMap)
  {
    MessageDlg("Not a Hint Map : " + HintMapFileName, mtError, {mbOK});
    return false;
  }

  int Line = 0;
  while (Line < Lines.Count())
  {
    if (!ContainsText(Lines[Line], cHintMapMarker))
    {
      ++Line;
      continue;
    }
    // A record cut off by the end of the file is dropped, which also keeps the reads below within
    // range.
    if (Line + cHintRecordSpan >= Lines.Count())
      break;
    Add(TPartData::Create(HintValue(Lines[Line + 1]), HintValue(Lines[Line + 2]),
                          HintValue(Lines[Line + 4])));
    // The closing line is matched with its case here, unlike the check above.
    if (Pos("END", Lines[Line + cHintRecordSpan]) == 0)
      break;
    // Steps over the marker and its six lines: with the marker at index 10 the closing line is 16
    // and the search goes on at 17.
    Line += cHintRecordSpan + 1;
  }
  return true;
}

} // namespace PartDataListUnit

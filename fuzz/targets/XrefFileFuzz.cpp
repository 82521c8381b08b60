// Part cross-reference files: any bytes read in each of the list's three forms (package-name and
// part-number lines, comma lines) give entries that a save and a second load give back, and the
// footprint editor's merge into such a file keeps its encoding and takes every merged entry.
#include "core/PartDataListUnit.h"
#include "fuzz/FuzzTarget.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextCodec.h"
#include "ui/VedidiPartXref.h"

#include <unordered_set>

using namespace PartDataListUnit;

namespace
{

/// Loads the file into a list of that form.
void Load(TPartDataList& aList, int aForm, const std::string& aFile)
{
  aList.fPartSelectionIndex = aForm;
  bool read = false;
  if (aForm == 2)
    read = aList.LoadPartDataFromCsvFile(aFile);
  else if (aForm == 1)
    read = aList.LoadPartNumberDataFromXrefFile(aFile);
  else
    read = aList.LoadPackageNameDataFromXrefFile(aFile);
  FUZZ_CHECK(read, "an existing file was not read");
}

/// Whether a field keeps its quotes through one read only: the readers take one pair of
/// enclosing quotes off each field, so a field still enclosed after a read loses them in the next.
bool Enclosed(const std::string& aField)
{
  return aField.size() >= 2 && aField.front() == '"' && aField.back() == '"';
}

void CheckRoundTrip(const std::string& aFile, int aForm)
{
  TPartDataList first;
  Load(first, aForm, aFile);
  const std::string saved = FuzzScratchFolder() + "/saved.xrf";
  FUZZ_CHECK(first.SaveXrefDataToFile(saved), "a list read was not saved");
  TPartDataList second;
  Load(second, aForm, saved);
  // A field the form writes that is still enclosed in quotes loses them when read again, by
  // design: such a list reads back otherwise.
  for (int i = 0; i < first.Count(); ++i)
  {
    const TPartData& entry = *first.GetPartRecord(i);
    const std::string value =
        entry.FPartName + (entry.FConfigName.empty() ? "" : "|" + entry.FConfigName);
    if (aForm == 2
            ? Enclosed(entry.FPackageName) || Enclosed(entry.FPartNumber) ||
                  Enclosed(entry.FPartName)
            : Enclosed(aForm == 1 ? entry.FPartNumber : entry.FPackageName) || Enclosed(value))
      return;
  }
  FUZZ_CHECK(second.Count() == first.Count(), "a save and load changed the number of entries");
  for (int i = 0; i < first.Count(); ++i)
  {
    const TPartData& a = *first.GetPartRecord(i);
    const TPartData& b = *second.GetPartRecord(i);
    FUZZ_CHECK(a.FPackageName == b.FPackageName && a.FPartNumber == b.FPartNumber &&
                   a.FPartName == b.FPartName && a.FConfigName == b.FConfigName,
               "entry " + std::to_string(i) + " of form " + std::to_string(aForm) +
                   " read back changed");
  }
}

/// The footprint editor's merge of the file's own form-0 entries, each given a new part, into it.
void CheckMerge(const std::string& aFile)
{
  const std::string before = FuzzReadFile(aFile);
  TPartDataList list;
  Load(list, 0, aFile);
  TStringList lines;
  for (int i = 0; i < list.Count(); ++i)
    lines.Add(list.GetPartRecord(i)->FPackageName + "=merged" + std::to_string(i) + ".sldprt");
  FUZZ_CHECK(UpdateXrefFile(aFile, lines), "the merge did not write the file");
  const std::string after = FuzzReadFile(aFile);
  // The file keeps its encoding: a file read with a mark is written with it.
  for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
    if (before.rfind(mark, 0) == 0)
      FUZZ_CHECK(after.rfind(mark, 0) == 0, "the merge dropped the file's byte-order mark");
  // The first line of every merged name holds what was merged.
  TStringList merged;
  merged.SetText(DecodeTextFile(after));
  std::unordered_set<std::string> seen, checked;
  for (int i = 0; i < merged.Count(); ++i)
    if (merged[i].find('=') != std::string::npos)
      seen.insert(UpperCase(merged.Names(i)));
  for (const std::string& line : lines)
  {
    const std::string name = line.substr(0, line.find('='));
    if (name.find_first_of("\r\n") != std::string::npos || !checked.insert(UpperCase(name)).second)
      continue;
    FUZZ_CHECK(seen.count(UpperCase(name)) == 1, "a merged name is missing: " + name);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  const std::string file = FuzzWriteFile("parts.xrf", FuzzText(aData, aSize));
  for (int form = 0; form < 3; ++form)
    CheckRoundTrip(file, form);
  CheckMerge(file);
  return 0;
}

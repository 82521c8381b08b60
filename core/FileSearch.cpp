// File search along folder lists and folder-tree listings, with the progress log of the board data
// object.
#include "core/FileSearch.h"

#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"

// Finds files by name along ordered folder lists and collects the files of whole folder trees. The
// two part searches first decide whether the name's own folder or the folder list counts; for the
// list they call SearchFoldersForFile, which runs the recursive SearchFolderForFile on one folder
// after another. The first match ends the search at every level, and its folder travels back
// through a reference argument. The listing functions walk a tree in the same depth-first way but
// gather every file that qualifies.
bool FindFileOnPathList(const std::string& aName, const std::string& aExt,
                        const TStringList& aFolders, std::string& aFolder)
{
  const std::string FileName = aName + aExt;
  if (FileExists(FileName))
  {
    const std::string Path = ExtractFilePath(FileName);
    aFolder = Path.empty() ? IncludeTrailingPathDelimiter(GetCurrentDir()) : Path;
    return true;
  }
  for (const std::string& Folder : aFolders)
  {
    const std::string Dir = IncludeTrailingPathDelimiter(Folder);
    if (FileExists(Dir + FileName))
    {
      aFolder = Dir;
      return true;
    }
  }
  return false;
}

bool SearchFolderForFile(const std::string& aFileName, const std::string& aFolder, bool aRecurse,
                         TStringList& aLog, std::string& aFound)
{
  const std::string Dir = IncludeTrailingPathDelimiter(aFolder);
  const std::string FullName = Dir + aFileName;
  aLog.Add("Checking for : " + FullName);
  // The folder itself is checked before its sub-folders, so a file lying directly in it wins over
  // one of the same name deeper down. aFound is written only here, on a match.
  if (FileExists(FullName))
  {
    aLog.Add("Found File: " + FullName);
    aFound = Dir;
    return true;
  }
  if (!aRecurse)
    return false;
  // Links to folders come without faDirectory, so a link cycle cannot trap the descent.
  for (const TSearchRec& Entry : ListDirectory(Dir, "*", faAnyFile))
  {
    aLog.Add("Testing : " + Entry.Name);
    // These entries stand for the folder itself and its parent; descending into them would repeat
    // the search without end.
    if (Entry.Name == "." || Entry.Name == "..")
      continue;
    aLog.Add("Folder Test : " + IntToStr(Entry.Attr) + " | " + IntToStr(Entry.Attr));
    if ((Entry.Attr & faDirectory) != 0)
    {
      const std::string SubFolder = Dir + Entry.Name;
      aLog.Add("Found folder : " + SubFolder);
      // One sub-folder is searched to its full depth before the next entry is looked at.
      if (SearchFolderForFile(aFileName, SubFolder, aRecurse, aLog, aFound))
        return true;
    }
  }
  return false;
}

bool SearchFoldersForFile(const std::string& aFileName, const TStringList& aFolders, bool aRecurse,
                          TStringList& aLog, std::string& aFound)
{
  for (const std::string& Folder : aFolders)
    if (SearchFolderForFile(aFileName, Folder, aRecurse, aLog, aFound))
      return true;
  // Reached only when every folder has failed, or when aFolders is empty.
  aLog.Add("Failed to find : " + aFileName);
  return false;
}

bool FindPartFileInFolders(const std::string& aName, const std::string& aExt,
                           const TStringList& aFolders, bool aUseXrefPath, bool aRecurse,
                           std::string& aFolder, TStringList& aLog)
{
  const std::string Path = ExtractFilePath(aName);
  std::string Found;
  bool Result;
  if (aUseXrefPath && !Path.empty())
  {
    aLog.Add("Using PartXref");
    Result = FileExists(aName + aExt);
  }
  else
  {
    aLog.Add("Looking for : " + aName + aExt);
    // A name that carries its own folder is looked for there first: the part folders are only
    // the places for names without one.
    Result = (!Path.empty() && FileExists(aName + aExt)) ||
             SearchFoldersForFile(aName + aExt, aFolders, aRecurse, aLog, Found);
  }
  // Assigned on failure as well, unlike in FindFileOnPathList, so a caller must go by the result
  // and not by aFolder.
  aFolder = IncludeTrailingPathDelimiter(Path.empty() ? Found : Path);
  return Result;
}

bool FindPartOrAssemblyFile(const std::string& aName, const std::string& aPartExt,
                            const std::string& aAssemblyExt, const TStringList& aFolders,
                            bool aCheckGivenPath, bool aRecurse, std::string& aFolder,
                            std::string& aFoundExt)
{
  const std::string Path = ExtractFilePath(aName);
  std::string LastFound;
  auto Look = [&](const std::string& Ext)
  {
    if (Path.empty())
    {
      // The search needs a log, but this function has none to hand back, so its lines are dropped.
      TStringList Discarded;
      LastFound.clear();
      return SearchFoldersForFile(aName + Ext, aFolders, aRecurse, Discarded, LastFound);
    }
    // With a folder in the name and aCheckGivenPath false this is true without touching the disk,
    // so the part extension is taken at once and the assembly extension is never tried.
    return !aCheckGivenPath || FileExists(aName + Ext);
  };
  bool Result = false;
  if (Look(aPartExt))
  {
    aFoundExt = aPartExt;
    Result = true;
  }
  else if (!aAssemblyExt.empty() && Look(aAssemblyExt))
  {
    aFoundExt = aAssemblyExt;
    Result = true;
  }
  aFolder = IncludeTrailingPathDelimiter(Path.empty() ? LastFound : Path);
  return Result;
}

namespace
{

void ListFilesInto(const std::string& aFolder, bool aOnlyToday, TDateTime Today, TStringList& aList)
{
  const std::string Dir = IncludeTrailingPathDelimiter(aFolder);
  for (const TSearchRec& Entry : ListDirectory(Dir, "*", faAnyFile))
  {
    if (Entry.Name == "." || Entry.Name == "..")
      continue;
    if ((Entry.Attr & faDirectory) != 0)
    {
      // Sub-folders are entered whatever their own date, because aOnlyToday applies to files
      // alone.
      ListFilesInto(Dir + Entry.Name, aOnlyToday, Today, aList);
    }
    else if (!aOnlyToday || Trunc(Entry.TimeStamp) == Trunc(Today))
    {
      // Trunc drops the time of day from a TDateTime: 45000.25 and 45000.9 both give 45000 and so
      // count as the same day.
      aList.Add(Dir + Entry.Name);
    }
  }
}

} // namespace

void ListFilesRecursive(const std::string& aFolder, bool aOnlyToday, TStringList& aList)
{
  // The date is read once and handed down, so a listing that runs past midnight measures all files
  // against the same day.
  ListFilesInto(aFolder, aOnlyToday, Date(), aList);
}

void FindFilesContaining(const std::string& aFolder, const std::string& aText, TStringList& aList)
{
  // Collected apart from aList, so entries the caller already had there are not put through the
  // text test.
  TStringList All;
  ListFilesRecursive(aFolder, false, All);
  // The test sees the full name, so a match in a folder's name takes in every file below it: "pcb"
  // accepts "C:\pcb\a.txt".
  for (const std::string& Name : All)
    if (ContainsText(Name, aText))
      aList.Add(Name);
}

// Finding part and assembly files along the ordered list of part folders, and listing folder trees.
#pragma once

#include "platform/rtl/Classes.h"

#include <string>

// Folders handed back carry a trailing "\". A log is a string list that receives one progress line
// per step. Searches report failure by false (and log lines), never by an exception. Folder entries
// are visited in the order the file system lists them; symbolic links to folders are never
// descended into.

/// True when aName + aExt exists: first as given (relative to the current folder), then in each
/// folder of aFolders in order. aFolder becomes the folder of the file found (the current folder
/// when it was found as given without a folder); unchanged when not found.
bool FindFileOnPathList(const std::string& aName, const std::string& aExt,
                        const TStringList& aFolders, std::string& aFolder);

/// Looks for aFolder\aFileName; with aRecurse also, depth first, in every sub-folder. aFound
/// becomes the folder that holds it (with "\").
bool SearchFolderForFile(const std::string& aFileName, const std::string& aFolder, bool aRecurse,
                         TStringList& aLog, std::string& aFound);

/// SearchFolderForFile for each folder of aFolders in order until one succeeds; otherwise the log
/// line "Failed to find : " + aFileName and false.
bool SearchFoldersForFile(const std::string& aFileName, const TStringList& aFolders, bool aRecurse,
                          TStringList& aLog, std::string& aFound);

/// A part file aName + aExt: with aUseXrefPath and a folder in aName, only that very file is
/// checked; otherwise a name with a folder is first checked there, then searched along aFolders.
/// aFolder becomes the folder part of aName when it has one, else the folder where the search found
/// it.
bool FindPartFileInFolders(const std::string& aName, const std::string& aExt,
                           const TStringList& aFolders, bool aUseXrefPath, bool aRecurse,
                           std::string& aFolder, TStringList& aLog);

/// aName with aPartExt, else (when aAssemblyExt is not empty) with aAssemblyExt. A name without
/// folder is searched along aFolders; a name with a folder counts as found when aCheckGivenPath is
/// false or the file exists. aFoundExt becomes the extension that succeeded; aFolder the folder
/// part of aName, else the folder of the last search.
bool FindPartOrAssemblyFile(const std::string& aName, const std::string& aPartExt,
                            const std::string& aAssemblyExt, const TStringList& aFolders,
                            bool aCheckGivenPath, bool aRecurse, std::string& aFolder,
                            std::string& aFoundExt);

/// Appends the full name of every file in aFolder and, depth first, its sub-folders; with
/// aOnlyToday only those last written today (local time).
void ListFilesRecursive(const std::string& aFolder, bool aOnlyToday, TStringList& aList);

/// Appends the files of ListFilesRecursive(aFolder, false) whose full name contains aText, ignoring
/// case.
void FindFilesContaining(const std::string& aFolder, const std::string& aText, TStringList& aList);

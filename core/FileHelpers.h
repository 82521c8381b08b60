// File names, copying and moving files, attributes and the per-user application data folder.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <string>

/// A file could not be moved: "Cannot move file <source>".
class EFCantMove : public Exception
{
public:
  using Exception::Exception;
};

/// aFileName without the extension of its last path component; unchanged when that has none
/// ("C:\parts.step\x.step" -> "C:\parts.step\x").
std::string RemoveFileExtension(const std::string& aFileName);

/// The folder named by the environment variable "APPDATA", with a trailing "\".
std::string GetAppDataFolder();

/// A folder of this program's own in the temporary folder (made with a fresh name, mode 700) for
/// files a conversion makes on its way, removed with all it holds when the object goes: whatever
/// the conversion's outcome, none of its files stays, and no other program can name them first.
class TConversionFolder
{
public:
  /// aPrefix starts the folder's name.
  explicit TConversionFolder(const std::string& aPrefix);
  ~TConversionFolder();
  TConversionFolder(const TConversionFolder&) = delete;
  TConversionFolder& operator=(const TConversionFolder&) = delete;
  /// The folder with a trailing delimiter; empty when it could not be made.
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

/// Copies the file's content to aDestName (expanded to a full path; an existing folder gets the
/// source's file name appended). An existing destination file is overwritten; dates and attributes
/// are not copied. Raises EFOpenError "Cannot open file <source>" when the source cannot be opened,
/// EFCreateError "Cannot create file <dest>" when the destination cannot be created or is the
/// source itself (the file then stays intact), and EInOutError when a read or write fails (the
/// partial destination is removed).
void CopyFileTo(const std::string& aFileName, const std::string& aDestName);

/// Copies a file for the board data: a destination that is an existing folder receives the file
/// under its own name; raises "Cannot open file %s" when the source cannot be opened and "Cannot
/// create file %s" when the destination cannot be created (CopyFileTo).
inline void DuplicateFile(const std::string& aSource, const std::string& aDestination)
{
  CopyFileTo(aSource, aDestination);
}

/// Moves the file to aDestName (expanded to a full path). When the platform's move fails: a
/// read-only source raises EFCantMove "Cannot move file <source>"; any other is copied with
/// CopyFileTo and stays where it was.
void MoveFileTo(const std::string& aFileName, const std::string& aDestName);

/// True when the file's attributes hold every bit of aAttr; false when they cannot be read.
bool FileHasAttr(const std::string& aFileName, uint16_t aAttr);

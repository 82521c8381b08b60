// Files and folders at the seam: path texts of the system ("\" separators, drives) go to the native
// file system.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/PathUtils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every name argument below is a path text of the system; it goes through NativePath
// (platform/rtl/FileIO.h):
// "\" becomes "/", drives are mapped, and a component missing with its exact case is matched to an
// existing entry ignoring case. Names handed back (listings, GetCurrentDir, ExpandFileName) are
// native paths. Fault names (TFaultInjection) are given per operation.

/// File attributes with the platform's numbers.
constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02; // names starting with "."
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20; // every regular file
constexpr int faNormal = 0x80;
/// A symbolic link. A link to a folder carries faSymLink WITHOUT faDirectory, so walkers that
/// descend into entries with faDirectory never follow links (and a link cycle cannot trap them).
constexpr int faSymLink = 0x400;
constexpr int faAnyFile = 0x1FF | faSymLink;

/// True for an existing file (not a folder); links are followed.
bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Directory);
/// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& Directory);
bool CreateDir(const std::string& Directory);
/// Removes an empty folder.
bool RemoveDir(const std::string& Directory);
/// Deletes a file; false when missing, read-only or the call fails. Fault "DeleteFile".
bool DeleteFile(const std::string& FileName);
/// Renames / moves within one file system; false when NewName exists. Fault "RenameFile".
bool RenameFile(const std::string& OldName, const std::string& NewName);
/// The platform's file move: false when Dest exists or the move fails. Within one file system a
/// rename; across file systems a copy and a delete of the source, which fails (leaving nothing at
/// Dest) for a read-only source. Fault "MoveFile".
bool MoveFile(const std::string& Source, const std::string& Dest);
/// Copies content (and the read-only attribute); false when Source is missing, or Dest exists and
/// FailIfExists, or Dest is Source itself. Fault "CopyFile".
bool CopyFile(const std::string& Source, const std::string& Dest, bool FailIfExists);
/// Attributes (fa... bits) of a file or folder, not following a final link; -1 when it does not
/// exist.
int FileGetAttr(const std::string& FileName);
/// Sets or clears faReadOnly (the owner's write permission); false on failure. Fault "FileSetAttr".
bool FileSetReadOnly(const std::string& FileName, bool ReadOnly);
bool FileIsReadOnly(const std::string& FileName);
/// Last-write time in local time; false when the file does not exist.
bool FileAge(const std::string& FileName, TDateTime& FileDateTime);
/// Sets the last-write time (local time); false on failure.
bool FileSetDate(const std::string& FileName, TDateTime Age);
/// Size in bytes; -1 when the file does not exist.
int64_t GetFileSize(const std::string& FileName);
/// True when both names reach the same file (same device and inode, or the same canonical path).
bool IsSameFile(const std::string& A, const std::string& B);
/// True when the name itself is a symbolic link.
bool IsSymLink(const std::string& FileName);

/// Current folder, native.
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& Dir);
/// An absolute name: a relative FileName is put after the current folder; "." and ".." components
/// are folded. A name with a drive keeps its drive and gets "\" separators; any other name is
/// native ("/").
std::string ExpandFileName(const std::string& FileName);

/// The temporary folder ($TMPDIR or /tmp), with a trailing "/".
std::string GetTempDirectory();
/// Creates a new empty folder below the temporary folder, named Prefix + random text; native path
/// without trailing separator; throws EInOutError when it cannot be made.
std::string CreateUniqueTempDir(const std::string& Prefix = "vantori-");
/// Deletes a folder tree (links are removed, not followed); false when something stayed.
bool DeleteTree(const std::string& Directory);

// ---- folder listings

/// One folder entry, as a listing gives it.
struct TSearchRec
{
  std::string Name;        // the entry's name without folder
  int Attr = 0;            // fa... bits
  int64_t Size = 0;        // bytes, 0 for folders
  TDateTime TimeStamp = 0; // last write, local time
  // listing state of FindFirst / FindNext
  std::shared_ptr<std::vector<TSearchRec>> FRemaining;
  size_t FNext = 0;
  int FAttrFilter = 0;
};

/// The entries of Folder whose names match Mask ("*", "*.*", "*.step", "?" wildcards; ignoring
/// case). Order: "." and ".." first (as the platform lists them), then by name ignoring case.
/// Entries whose attributes include faHidden, faSysFile or faDirectory come only when AttrFilter
/// has that bit. An unreadable or missing folder gives an empty list.
std::vector<TSearchRec> ListDirectory(const std::string& Folder, const std::string& Mask = "*",
                                      int AttrFilter = faAnyFile);

/// Platform-style listing: Path is folder + mask ("C:\parts\*.*"). 0 when an entry was found (in
/// F), otherwise an error number (2: none / folder missing).
int FindFirst(const std::string& Path, int Attr, TSearchRec& F);
int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);

// ---- file handles (for block copies)

using THandle = int;
constexpr THandle INVALID_HANDLE_VALUE = -1;
/// Open modes and share modes with the platform's numbers.
constexpr uint32_t fmOpenRead = 0x0000;
constexpr uint32_t fmOpenWrite = 0x0001;
constexpr uint32_t fmOpenReadWrite = 0x0002;
constexpr uint32_t fmShareCompat = 0x0000;
constexpr uint32_t fmShareExclusive = 0x0010;
constexpr uint32_t fmShareDenyWrite = 0x0020;
constexpr uint32_t fmShareDenyRead = 0x0030;
constexpr uint32_t fmShareDenyNone = 0x0040;

/// Opens an existing file; INVALID_HANDLE_VALUE on failure. While a handle with fmShareDenyWrite
/// (or fmShareExclusive) is open, opening or creating the same file for writing fails. Fault
/// "FileOpen".
THandle FileOpen(const std::string& FileName, uint32_t Mode);
/// Creates (or empties) a file for writing; INVALID_HANDLE_VALUE when it cannot (read-only file,
/// folder missing, the file held deny-write). Fault "FileCreate".
THandle FileCreate(const std::string& FileName);
/// Reads up to Count bytes; the number read (0 at the end), -1 on error. Fault "FileRead".
int FileRead(THandle Handle, void* Buffer, int Count);
/// Writes Count bytes; the number written, -1 on error. Fault "FileWrite".
int FileWrite(THandle Handle, const void* Buffer, int Count);
/// Origin 0 start, 1 current, 2 end; the new position or -1.
int64_t FileSeek(THandle Handle, int64_t Offset, int Origin);
void FileClose(THandle Handle);

/// Closes a handle when the scope ends.
class TFileHandleGuard
{
public:
  explicit TFileHandleGuard(THandle H) : FHandle(H) {}
  ~TFileHandleGuard()
  {
    if (FHandle != INVALID_HANDLE_VALUE)
      FileClose(FHandle);
  }
  TFileHandleGuard(const TFileHandleGuard&) = delete;
  TFileHandleGuard& operator=(const TFileHandleGuard&) = delete;
  THandle Get() const { return FHandle; }

private:
  THandle FHandle;
};

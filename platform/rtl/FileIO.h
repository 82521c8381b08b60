// The file seam of the runtime: system path texts to native paths, whole-file reads and atomic
// writes.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

/// Turns a path text of the system ("C:\Parts\x.sldprt", "sub\x.txt", "/tmp/a\b") into a native
/// path: every "\" becomes "/", a drive "X:" is replaced by the folder mapped to that drive (see
/// SetDriveRoot; an unmapped drive maps to "<per-user data folder>/vantori/drives/<x>"), a name
/// rooted by one "\" ("\Designs\x") lies on drive C, a network name ("\\server\share\x") lies
/// in "<per-user data folder>/vantori/network/server/share", and a component that does not exist
/// with its exact case is matched to an existing entry of its folder ignoring case. No name of
/// the system leaves those folders ("." and ".." are resolved as text). Native paths (starting
/// with "/") and relative names pass through unchanged apart from that case matching.
std::string NativePath(const std::string& Path);

/// Whether Path is a network name ("\\server\share\x"); if so Share is the native folder of its
/// share, empty when the name names no share (no server or share, or "." or ".." for one). A
/// share is there when its folder exists; the file layer makes folders only below it, never the
/// share itself, as no share comes into being by making a folder.
bool NetworkShareOf(const std::string& Path, std::string& Share);

/// Maps drive letter Drive ("C") to the native folder Root; an empty Root removes the mapping.
/// Environment variables VANTORI_DRIVE_<X> give the start-up mapping.
void SetDriveRoot(const std::string& Drive, const std::string& Root);

/// Reads the whole file; false when it cannot be opened or read (fault names "FileOpen",
/// "FileRead").
bool ReadFileBytes(const std::string& Path, std::string& Bytes);

/// A file read block by block as ReadFileBytes reads it (the same faults), for a reader that
/// need not hold a large file whole.
class TFileBlockReader
{
public:
  /// Opens the file; Failed() when it cannot be opened or is a folder.
  explicit TFileBlockReader(const std::string& Path);
  ~TFileBlockReader();
  TFileBlockReader(const TFileBlockReader&) = delete;
  TFileBlockReader& operator=(const TFileBlockReader&) = delete;
  /// The next block of the file; empty at its end and once a read failed.
  std::string_view Next();
  /// Whether the file could not be opened or a read failed.
  bool Failed() const { return FFailed; }

private:
  int FFd = -1;
  bool FFailed = false;
  std::vector<char> FBlock;
};

/// Writes Bytes to Path whole or not at all: a temporary file beside the target
/// ("<name>.tmp-<pid>-<n>", unique to the write) is written with the target's mode, flushed and
/// renamed over the target. A read-only target is refused; a symbolic link is followed, so the
/// file it names is replaced and the link stays. False on any failure, with the target untouched
/// and the temporary removed. Fault names: "AtomicWrite.Write" (fails after half the bytes were
/// written), "AtomicWrite.Rename", and "AtomicWrite.Crash" (the process ends at once after half the
/// bytes, as a crash would; for death tests). "AtomicWrite.SyncFolder" skips a folder flush (a
/// failed folder flush is not reported: the file is in place either way); its use count is the
/// number of folder flushes made.
bool WriteFileAtomically(const std::string& Path, const std::string& Bytes);
/// The same, with the reason of a failure in Why: "read-only", "not a file" (a folder or another
/// kind of entry), "no folder" (the folder of the file does not exist), "a loop of links", or the
/// system's text of the error.
bool WriteFileAtomically(const std::string& Path, const std::string& Bytes, std::string& Why);
/// The same, with the bytes written by Produce to the stream it is handed, so that a large file
/// need not be held in memory as one text first. False from Produce or a failed stream fails the
/// write ("Why" is then the system's text of the error); an exception from Produce removes the
/// temporary and leaves the target untouched before it goes on to the caller.
bool WriteFileAtomically(const std::string& Path,
                         const std::function<bool(std::ostream& Out)>& Produce, std::string& Why);

/// While one lives, the atomic writes of this process (on any thread) leave the flush of their
/// folder to the end of the outermost scope, which flushes each folder written into once: a
/// command that saves a hundred documents into one folder pays one folder flush, not a hundred.
/// Each file's bytes are still flushed before its rename, so every file is whole or not there;
/// only the lasting of the new names waits for the scope's end. Scopes nest.
class TFolderSyncScope
{
public:
  TFolderSyncScope();
  ~TFolderSyncScope();
  TFolderSyncScope(const TFolderSyncScope&) = delete;
  TFolderSyncScope& operator=(const TFolderSyncScope&) = delete;
};

/// Removes the temporaries that writes of Path left beside it when their process ended before
/// the rename (a crash); those of running processes stay. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& Path);

/// Per-user data folder (XDG_DATA_HOME, else $HOME/.local/share, else the temporary folder); never
/// "/".
std::string UserDataFolder();
/// Per-user configuration folder (XDG_CONFIG_HOME, else $HOME/.config, else the temporary folder).
std::string UserConfigFolder();
/// One line for each fallback folder under the temporary folder the process took (HOME not set):
/// which folder, and why when it is not the folder's own name (another user holds that).
std::vector<std::string> FallbackFolderNotes();

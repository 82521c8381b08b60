// File-name text helpers; both "\" and "/" count as folder separators, ":" ends a drive.
#pragma once

#include <string>

/// The separator the system's texts use; appended by IncludeTrailingPathDelimiter.
constexpr char PathDelim = '\\';
constexpr char DriveDelim = ':';

/// True for "\" and "/".
bool IsPathDelimiter(char C);
/// Folder part with its trailing separator ("C:\a\b.txt" -> "C:\a\"); empty when there is none.
std::string ExtractFilePath(const std::string& FileName);
/// Folder part without the trailing separator ("C:\a\b.txt" -> "C:\a").
std::string ExtractFileDir(const std::string& FileName);
/// Last path component ("C:\a\b.txt" -> "b.txt").
std::string ExtractFileName(const std::string& FileName);
/// Extension of the last path component including the dot (".txt"); empty when it has none.
std::string ExtractFileExt(const std::string& FileName);
/// FileName with the extension of its last component replaced by Ext (which includes the dot).
std::string ChangeFileExt(const std::string& FileName, const std::string& Ext);
/// Drive ("C:") of a path, empty when it has none.
std::string ExtractFileDrive(const std::string& FileName);
/// S with a trailing separator: unchanged when it ends with "\" or "/", else with "\" appended.
/// An empty text stays empty.
std::string IncludeTrailingPathDelimiter(const std::string& S);
/// S without one trailing "\" or "/".
std::string ExcludeTrailingPathDelimiter(const std::string& S);
/// True when Path has no folder part at all.
bool HasNoFolder(const std::string& Path);

// File-name text helpers over "\" and "/" separators.
#include "platform/rtl/PathUtils.h"

namespace
{

/// Index just after the last separator or drive colon; 0 when there is none.
size_t NameStart(const std::string& FileName)
{
  for (size_t I = FileName.size(); I > 0; --I)
  {
    const char C = FileName[I - 1];
    if (IsPathDelimiter(C) || C == DriveDelim)
      return I;
  }
  return 0;
}

/// Index of the extension's dot in the last component, or npos.
size_t ExtStart(const std::string& FileName)
{
  const size_t Start = NameStart(FileName);
  const size_t Dot = FileName.rfind('.');
  // A dot before the name belongs to a folder: in "a.b\c" the dot is at 1 and the name starts at
  // 4, so there is no extension. A name such as ".cfg" is all extension.
  if (Dot == std::string::npos || Dot < Start)
    return std::string::npos;
  return Dot;
}

} // namespace

bool IsPathDelimiter(char C)
{
  return C == '\\' || C == '/';
}

std::string ExtractFilePath(const std::string& FileName)
{
  return FileName.substr(0, NameStart(FileName));
}

std::string ExtractFileDir(const std::string& FileName)
{
  // N counts the trailing separator: "C:\a\b.txt" gives 5, cut to 4 for "C:\a". "C:\b.txt" stays
  // at 3, since "C:" alone would no longer name the root.
  size_t N = NameStart(FileName);
  // keep the separator of a root ("C:\" or "/")
  if (N > 1 && IsPathDelimiter(FileName[N - 1]) && FileName[N - 2] != DriveDelim)
    --N;
  return FileName.substr(0, N);
}

std::string ExtractFileName(const std::string& FileName)
{
  return FileName.substr(NameStart(FileName));
}

std::string ExtractFileExt(const std::string& FileName)
{
  const size_t Dot = ExtStart(FileName);
  return Dot == std::string::npos ? std::string() : FileName.substr(Dot);
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Ext)
{
  const size_t Dot = ExtStart(FileName);
  return (Dot == std::string::npos ? FileName : FileName.substr(0, Dot)) + Ext;
}

std::string ExtractFileDrive(const std::string& FileName)
{
  if (FileName.size() >= 2 && FileName[1] == DriveDelim &&
      ((FileName[0] >= 'A' && FileName[0] <= 'Z') || (FileName[0] >= 'a' && FileName[0] <= 'z')))
    return FileName.substr(0, 2);
  return {};
}

std::string IncludeTrailingPathDelimiter(const std::string& S)
{
  if (S.empty() || IsPathDelimiter(S.back()))
    return S;
  return S + PathDelim;
}

std::string ExcludeTrailingPathDelimiter(const std::string& S)
{
  // A lone "/" is kept, but "C:\" becomes "C:", unlike in ExtractFileDir.
  if (S.size() > 1 && IsPathDelimiter(S.back()))
    return S.substr(0, S.size() - 1);
  return S;
}

bool HasNoFolder(const std::string& Path)
{
  // A drive counts as a folder part, so "C:x" gives false.
  return NameStart(Path) == 0;
}

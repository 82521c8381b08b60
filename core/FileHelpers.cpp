// File names without extension, block copy and move of files, attributes, the application data
// folder.
#include "core/FileHelpers.h"

#include "platform/win/Environment.h"
#include "platform/win/Files.h"

#include <array>

namespace
{
// The copy reads and writes in blocks of this many bytes; a short read ends it.
constexpr int cCopyBlockSize = 8192;
} // namespace

std::string RemoveFileExtension(const std::string& aFileName)
{
  const std::string Ext = ExtractFileExt(aFileName);
  return aFileName.substr(0, aFileName.size() - Ext.size());
}

std::string GetAppDataFolder()
{
  return IncludeTrailingPathDelimiter(GetEnvironmentVariable("APPDATA"));
}

TConversionFolder::TConversionFolder(const std::string& aPrefix)
{
  try
  {
    // A native path: its own separator ends it.
    FPath = CreateUniqueTempDir(aPrefix) + "/";
  }
  catch (const std::exception&)
  {
    FPath.clear(); // said by the caller, which finds no folder
  }
}

TConversionFolder::~TConversionFolder()
{
  if (!FPath.empty())
    DeleteTree(FPath);
}

void CopyFileTo(const std::string& aFileName, const std::string& aDestName)
{
  std::string Dest = ExpandFileName(aDestName);
  if (DirectoryExists(Dest))
    Dest = IncludeTrailingPathDelimiter(Dest) + ExtractFileName(aFileName);

  TFileHandleGuard Source(FileOpen(aFileName, fmOpenRead | fmShareDenyWrite));
  if (Source.Get() == INVALID_HANDLE_VALUE)
    throw EFOpenError(FormatV("Cannot open file %s", aFileName));
  // Creating the destination would empty the source when both are one file.
  if (IsSameFile(aFileName, Dest))
    throw EFCreateError(FormatV("Cannot create file %s", Dest));
  bool Complete = false;
  {
    TFileHandleGuard Target(FileCreate(Dest));
    if (Target.Get() == INVALID_HANDLE_VALUE)
      throw EFCreateError(FormatV("Cannot create file %s", Dest));
    std::array<char, cCopyBlockSize> Buffer;
    int Read = 0;
    do
    {
      Read = FileRead(Source.Get(), Buffer.data(), cCopyBlockSize);
      if (Read < 0)
        break;
      if (Read > 0 && FileWrite(Target.Get(), Buffer.data(), Read) != Read)
      {
        Read = -1;
        break;
      }
    } while (Read == cCopyBlockSize);
    Complete = Read >= 0;
  }
  if (!Complete)
  {
    // A half-written copy must not pass for the file.
    DeleteFile(Dest);
    throw EInOutError(FormatV("Cannot copy file %s to %s", aFileName, Dest));
  }
}

void MoveFileTo(const std::string& aFileName, const std::string& aDestName)
{
  const std::string Dest = ExpandFileName(aDestName);
  if (MoveFile(aFileName, Dest))
    return;
  const int Attr = FileGetAttr(aFileName);
  if (Attr != -1 && (Attr & faReadOnly) != 0)
    throw EFCantMove(FormatV("Cannot move file %s", aFileName));
  CopyFileTo(aFileName, Dest);
}

bool FileHasAttr(const std::string& aFileName, uint16_t aAttr)
{
  const int Attr = FileGetAttr(aFileName);
  if (Attr == -1)
    return false;
  return (Attr & aAttr) == aAttr;
}

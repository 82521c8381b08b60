// Board files on disk: read whole, and written whole or not at all through the platform's atomic
// write.
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimBoardFileFormat.h"
#include "platform/rtl/FileIO.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

using namespace BoardFileFormat;

bool BoardFileFormat::ReadFileWhole(const std::string& aPath, std::string& aText)
{
  std::ifstream in(aPath, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream text;
  text << in.rdbuf();
  aText = text.str();
  return true;
}

namespace
{
/// The error of a write that failed for a reason of the file system.
std::string WriteFailure(const std::string& aPath)
{
  struct stat status;
  const bool readOnly = ::stat(aPath.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
  return aPath +
         (readOnly ? ": cannot write the file: it is read-only" : ": cannot write the file");
}
} // namespace

bool BoardFileFormat::WriteFileWhole(const std::string& aPath, const std::string& aText,
                                     std::string& aError)
{
  // Temporaries that a crashed save left beside the file go first.
  RemoveStaleTemporaries(aPath);
  if (WriteFileAtomically(aPath, aText))
    return true;
  aError = WriteFailure(aPath);
  return false;
}

bool SaveBoardFile(TSimBoard& aBoard, const std::string& aPath, std::string& aError)
{
  // The text goes into the temporary file as it is made: the file is never held whole.
  return WriteFileStreamed(
      aPath,
      [&](std::ostream& aOut)
      {
        WriteBoardJson(aBoard, aOut);
        return true;
      },
      aError);
}

bool BoardFileFormat::WriteFileStreamed(const std::string& aPath,
                                        const std::function<bool(std::ostream&)>& aWrite,
                                        std::string& aError)
{
  // Temporaries that a crashed save left beside the file go first.
  RemoveStaleTemporaries(aPath);
  std::string why;
  try
  {
    if (WriteFileAtomically(aPath, aWrite, why))
      return true;
  }
  catch (const nlohmann::json::exception&)
  {
    // The one value JSON cannot hold: a text that is not UTF-8. The temporary is gone and the
    // file as it was.
    aError = aPath + ": cannot write the file: a text is not valid UTF-8";
    return false;
  }
  aError = WriteFailure(aPath);
  return false;
}

bool BoardFileFormat::WriteFileText(const std::string& aPath,
                                    const std::function<std::string()>& aWrite, std::string& aText,
                                    std::string& aError)
{
  try
  {
    aText = aWrite();
    return true;
  }
  catch (const nlohmann::json::exception&)
  {
    // The one value JSON cannot hold: a text that is not UTF-8.
    aError = aPath + ": cannot write the file: a text is not valid UTF-8";
    return false;
  }
}

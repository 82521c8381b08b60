// Path texts: any text splits into drive, folder, name and extension, and turns into a native
// path; a path on a drive never leaves the folder the drive maps to, whatever ".." it holds, and a
// name rooted without a drive ("\x", "\\server\share\x") stays in the drive folders.
#include "fuzz/FuzzTarget.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/PathUtils.h"

namespace
{
const std::string cDriveRoot = "/nonexistent-vantori-fuzz/drive-q";
const std::string cDriveC = "/nonexistent-vantori-fuzz/drive-c";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  static const bool mapped = (SetDriveRoot("Q", cDriveRoot), SetDriveRoot("C", cDriveC), true);
  (void)mapped;
  const std::string text = FuzzText(aData, aSize);
  if (text.find('\0') != std::string::npos)
    return 0; // a path handed to the file system ends at its first NUL
  ExtractFilePath(text);
  ExtractFileDir(text);
  ExtractFileName(text);
  ExtractFileExt(text);
  ChangeFileExt(text, ".step");
  IncludeTrailingPathDelimiter(text);
  ExcludeTrailingPathDelimiter(text);
  FUZZ_CHECK(ExtractFilePath(text) + ExtractFileName(text) == text,
             "folder and name do not make the path again");

  const std::string onDrive = "Q:" + text;
  const std::string native = NativePath(onDrive);
  FUZZ_CHECK(native.rfind(cDriveRoot + "/", 0) == 0, "a drive path left its folder: " + native);
  const std::string below = native.substr(cDriveRoot.size());
  FUZZ_CHECK(below.find("/../") == std::string::npos && below.find("/./") == std::string::npos &&
                 (below.size() < 3 || below.compare(below.size() - 3, 3, "/..") != 0),
             "a drive path kept a dot folder: " + native);
  // A name rooted without a drive lies on drive C, a network name beside the drive folders: neither
  // ever reaches the machine's own folders.
  const std::string rooted = NativePath("\\" + text);
  FUZZ_CHECK(rooted.rfind(cDriveC + "/", 0) == 0 ||
                 rooted.rfind(UserDataFolder() + "/vantori/network/", 0) == 0,
             "a rooted name left the drive folders: " + rooted);
  FUZZ_CHECK(rooted.find("/../") == std::string::npos &&
                 (rooted.size() < 3 || rooted.compare(rooted.size() - 3, 3, "/..") != 0),
             "a rooted name kept a dot folder: " + rooted);
  NativePath(text);
  return 0;
}

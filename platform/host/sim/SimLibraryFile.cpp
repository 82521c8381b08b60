// JSON PCB library files: footprints whose objects are written as in board files.
#include "platform/host/sim/SimLibraryFile.h"

#include "platform/host/sim/SimBoardFileFormat.h"
#include "platform/host/sim/SimPcb.h"

using namespace BoardFileFormat;

namespace
{

// Turns JSON text into a footprint library and back, and opens such a file as a document of the
// PCB server. Reading goes from whole file to parsed root to ReadLibrary, which makes each
// footprint's objects against the library's own board. Writing builds the complete text before the
// file is touched. The format name here is what the reader demands, the writer puts out and the
// IsLibrary tests look for, so the three must keep sharing it.
constexpr const char* cLibraryFormatName = cLibraryFileFormatName;
constexpr int cLibraryFormatVersion = 1;

std::shared_ptr<TSimLibrary> ReadLibrary(const TJson& aRoot, const std::string& aSourceName,
                                         TSimContextPtr aCtx, std::vector<std::string>& aWarnings)
{
  // The list holds the keys allowed at the root. A key newly written by WriteLibraryJson must be
  // added here too, or saved files are refused on reading.
  const bool metric =
      ReadFileHead(aRoot, cLibraryFormatName, cLibraryFormatVersion,
                   {"format", "version", "units", "fileName", "current", "footprints"});
  TReader reader(metric, aWarnings);
  // The source name, usually the path, stands in when the text names no file.
  std::string fileName = aSourceName;
  if (auto it = aRoot.find("fileName"); it != aRoot.end())
    fileName = TReader::String(*it, "$.fileName");
  auto library = std::make_shared<TSimLibrary>(fileName, std::move(aCtx));
  // Kept so that WriteLibraryJson writes the lengths in the units they were read in.
  library->FileUnits = metric ? "mm" : "mil";
  // A file without "footprints" is accepted and gives an empty library.
  if (auto it = aRoot.find("footprints"); it != aRoot.end())
  {
    TReader::NeedArray(*it, "$.footprints");
    for (size_t i = 0; i < it->size(); ++i)
    {
      const std::string path = "$.footprints[" + std::to_string(i) + "]";
      const TJson& json = (*it)[i];
      TReader::NeedObject(json, path);
      TReader::NoUnknownKeys(json, path, {"pattern", "x", "y", "height", "objects"});
      auto footprint = std::make_shared<TSimLibComponent>();
      if (auto key = json.find("pattern"); key != json.end())
        footprint->Pattern = TReader::String(*key, path + ".pattern");
      // A footprint's objects lie about its reference point: negative values are usual, not noted.
      if (auto key = json.find("x"); key != json.end())
        footprint->X = reader.Length(*key, path + ".x");
      if (auto key = json.find("y"); key != json.end())
        footprint->Y = reader.Length(*key, path + ".y");
      if (auto key = json.find("height"); key != json.end())
        footprint->Height = reader.Length(*key, path + ".height");
      if (auto key = json.find("objects"); key != json.end())
      {
        TReader::NeedArray(*key, path + ".objects");
        // Switched off for the objects only; the footprint's own x, y and height have been read by
        // now.
        reader.NoteNegative = false;
        for (size_t k = 0; k < key->size(); ++k)
        {
          const std::string objectPath = path + ".objects[" + std::to_string(k) + "]";
          auto object =
              ReadBoardFileObject(reader, *library->LibraryBoard, (*key)[k], objectPath, false);
          // A footprint is what a component is placed from; it holds no component itself.
          if (object->Kind == eComponentObject)
            TReader::Fail(objectPath + ".kind", "a footprint cannot hold a component");
          footprint->AddPCBObject(object);
        }
        // Switched on again, so that the next footprint's own lengths are read under the same
        // setting as the first one's.
        reader.NoteNegative = true;
      }
      library->Components.push_back(footprint);
    }
  }
  // Resolved after the footprints, since the name must belong to one of them. The match is exact,
  // letter case included, and the first wins when a pattern occurs twice. A name that fits none is
  // an error, not a fall back to the first footprint.
  if (auto it = aRoot.find("current"); it != aRoot.end())
  {
    const std::string current = TReader::String(*it, "$.current");
    std::shared_ptr<TSimLibComponent> found;
    for (const auto& footprint : library->Components)
      if (footprint->Pattern == current)
      {
        found = footprint;
        break;
      }
    if (!found)
      TReader::Fail("$.current", "no footprint of that name");
    library->Current = found;
  }
  else if (!library->Components.empty())
  {
    // Without the key the first footprint is current; an empty library has none.
    library->Current = library->Components.front();
  }
  return library;
}

} // namespace

TLibraryFileRead ReadLibraryJson(const std::string& aText, const std::string& aSourceName,
                                 TSimContextPtr aCtx)
{
  TLibraryFileRead result;
  // The lambda gives aCtx away, so it is good for a single call.
  result.Library = ReadFileText<TSimLibrary>(
      aText, aSourceName, result.Error, result.Warnings,
      [&](const TJson& aRoot)
      { return ReadLibrary(aRoot, aSourceName, std::move(aCtx), result.Warnings); });
  return result;
}

TLibraryFileRead LoadLibraryFile(const std::string& aPath, TSimContextPtr aCtx)
{
  std::string text;
  if (!ReadFileWhole(aPath, text))
  {
    TLibraryFileRead result;
    result.Error = aPath + ": cannot read the file";
    return result;
  }
  TLibraryFileRead result = ReadLibraryJson(text, aPath, std::move(aCtx));
  // Only a library loaded from a file gets a SourcePath, which is where
  // TSimHost::SaveChangedBoards writes it back.
  if (result.Library)
    result.Library->SourcePath = aPath;
  return result;
}

std::string WriteLibraryJson(TSimLibrary& aLibrary)
{
  // Units other than "mm" are written as "mil", the same two choices ReadLibrary sets.
  const bool metric = aLibrary.FileUnits == "mm";
  std::string text = "{\n";
  text += "  \"format\": " + TJson(cLibraryFormatName).dump() + ",\n";
  text += "  \"version\": " + TJson(cLibraryFormatVersion).dump() + ",\n";
  text += "  \"units\": " + TJson(metric ? "mm" : "mil").dump() + ",\n";
  text += "  \"fileName\": " + TJson(aLibrary.LibraryBoard->GetState_FileName()).dump() + ",\n";
  // Left out when no footprint is current, as in an empty library; the reader then makes its own
  // choice.
  if (aLibrary.Current)
    text += "  \"current\": " + TJson(aLibrary.Current->Pattern).dump() + ",\n";
  text += "  \"footprints\": [";
  for (size_t i = 0; i < aLibrary.Components.size(); ++i)
  {
    TSimLibComponent& footprint = *aLibrary.Components[i];
    TJson head = TJson::object();
    head["pattern"] = footprint.Pattern;
    // Zeros are left out. The reader does not touch the member when the key is missing, so a new
    // TSimLibComponent must start with zeros for the file to read back the same.
    if (footprint.X != 0)
      head["x"] = LengthToJson(footprint.X, metric);
    if (footprint.Y != 0)
      head["y"] = LengthToJson(footprint.Y, metric);
    if (footprint.Height != 0)
      head["height"] = LengthToJson(footprint.Height, metric);
    // A head {"pattern":"R1"} loses its brace and goes on as {"pattern":"R1", "objects": [ and so
    // on. The comma is right because "pattern" is always set, even when empty.
    std::string line = head.dump();
    line.pop_back(); // the closing brace: the objects follow, one a line
    line += ", \"objects\": [";
    // Tells whether an object has been written yet. The loop position would not do: when the first
    // child is skipped as not writable, the second must not start with a comma.
    bool first = true;
    for (const auto& object : footprint.Children)
    {
      if (!BoardFileWritable(*object))
        continue;
      line += std::string(first ? "\n" : ",\n") + "      " +
              WriteBoardFileObject(*object, metric).dump();
      first = false;
    }
    // With nothing written the list closes on the same line as "objects": []}.
    line += first ? "]}" : "\n    ]}";
    // The index is enough for the comma here, as no footprint is skipped.
    text += std::string(i == 0 ? "\n" : ",\n") + "    " + line;
  }
  text += aLibrary.Components.empty() ? "]\n" : "\n  ]\n";
  return text + "}\n";
}

bool SaveLibraryFile(TSimLibrary& aLibrary, const std::string& aPath, std::string& aError)
{
  std::string text;
  // A failure while the text is made returns before the file is opened for writing, so the old
  // file stays as it was.
  if (!WriteFileText(
          aPath, [&] { return WriteLibraryJson(aLibrary); }, text, aError))
    return false;
  return WriteFileWhole(aPath, text, aError);
}

// Text that does not parse, or whose root is not an object, is simply no library. Only the format
// name is compared; a file with that name but wrong contents counts as a library and gets its
// error from ReadLibrary.
bool IsLibraryJson(const std::string& aText)
{
  TJson root;
  std::string error;
  if (!ParseBoardFileJson(aText, root, error) || !root.is_object())
    return false;
  auto it = root.find("format");
  return it != root.end() && it->is_string() && it->get<std::string>() == cLibraryFormatName;
}

bool IsLibraryFile(const std::string& aPath)
{
  std::string text;
  // A file that cannot be read gives false, so OpenBoardFile then reports the board reader's
  // error.
  return ReadFileWhole(aPath, text) && IsLibraryJson(text);
}

bool IsLibraryFile(const TBoardFileRead& aRead, const std::string& aPath)
{
  return aRead.Format ? *aRead.Format == cLibraryFormatName : IsLibraryFile(aPath);
}

std::string OpenLibraryFile(TSimPcbServer& aServer, const std::string& aPath)
{
  TLibraryFileRead read = LoadLibraryFile(aPath, aServer.Ctx);
  if (!read.Library)
    return read.Error;
  const std::string name = read.Library->LibraryBoard->FileName;
  // Names are compared in any case among this server's documents, before a new one is made.
  for (const auto& document : aServer.DocumentList)
    if (document && SameText(document->FileName, name))
      return aPath + ": a document named " + name + " is open already";
  auto document =
      std::dynamic_pointer_cast<TSimServerDocument>(aServer.CreateDocument("PCBLIB", name));
  if (!document)
    return aPath + ": the host made no document";
  // Attached before the log entries and the change of focus, so the document already has its
  // library when it comes to the front.
  AttachLibrary(aServer, document, read.Library);
  aServer.Ctx->Log.Add("document-open", {document->Kind, name});
  for (const auto& warning : read.Warnings)
    aServer.Ctx->Log.Add("board-warning", {warning});
  aServer.Ctx->CurrentDocument = document;
  return "";
}

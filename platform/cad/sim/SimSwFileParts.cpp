// Reading the substitute CAD program's documents from text or file: the parser's events built
// into the document's tree, whole or, for a large file, in two parts that never hold it whole;
// repeated keys refused.
#include "platform/cad/sim/SimSwFile.h"
#include "platform/cad/sim/SimSwFileFormat.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/JsonPath.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <set>
#include <streambuf>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

using namespace SwFileFormat;

namespace
{

/// The message on one line: keys and texts quoted from the document may hold line breaks and
/// other control characters, which are written as escapes.
std::string OneLine(const std::string& aMessage)
{
  return OneLineText(aMessage);
}

/// Follows the parser through the document to refuse an object that repeats a key (the parser
/// would keep only the last), naming the JSON path of that object. The frames of the levels left
/// are kept for the next values at those depths, so that their key lists are not made anew for
/// every object of a document.
class TRepeatedKeyCheck
{
public:
  void Start(bool aArray)
  {
    BeginValue();
    if (FDepth == FFrames.size())
      FFrames.emplace_back();
    TFrame& Frame = FFrames[FDepth++];
    Frame.Array = aArray;
    Frame.Index = -1;
    Frame.Key.clear();
    Frame.Keys.clear();
    Frame.ManyKeys.clear();
  }
  void End()
  {
    if (FDepth > 0)
      --FDepth;
  }
  void Key(const std::string& aKey)
  {
    if (FDepth == 0)
      return;
    TFrame& Object = FFrames[FDepth - 1];
    Object.Key = aKey;
    if (!Object.Add(aKey))
      throw TReadError{ObjectPath() + ": the key \"" + Object.Key +
                       "\" appears twice in one object"};
  }
  void Value() { BeginValue(); }

private:
  /// An object's keys are looked through one by one up to this many, then filed in a set.
  static constexpr size_t cFewKeys = 16;
  struct TFrame
  {
    bool Array = false;
    int Index = -1;                 ///< of the element being read (arrays)
    std::string Key;                ///< of the value being read (objects)
    std::vector<std::string> Keys;  ///< the object's first cFewKeys keys
    std::set<std::string> ManyKeys; ///< all its keys, once it has more

    /// False when the object has the key already.
    bool Add(const std::string& aKey)
    {
      if (Keys.size() < cFewKeys)
      {
        if (std::find(Keys.begin(), Keys.end(), aKey) != Keys.end())
          return false;
        Keys.push_back(aKey);
        return true;
      }
      if (ManyKeys.empty())
        ManyKeys.insert(Keys.begin(), Keys.end());
      return ManyKeys.insert(aKey).second;
    }
  };
  /// A value starts: in an array it is the next element.
  void BeginValue()
  {
    if (FDepth > 0 && FFrames[FDepth - 1].Array)
      ++FFrames[FDepth - 1].Index;
  }
  /// The path of the innermost object, as the reader's messages write paths.
  std::string ObjectPath() const
  {
    std::string Path = "$";
    for (size_t I = 0; I + 1 < FDepth; ++I)
      Path +=
          FFrames[I].Array ? "[" + std::to_string(FFrames[I].Index) + "]" : "." + FFrames[I].Key;
    return Path;
  }
  std::vector<TFrame> FFrames;
  size_t FDepth = 0; ///< frames in use: the levels the parser is in
};

/// Builds a document's tree from the parser's events, whole or in one of two parts so that a
/// large document is never whole in memory: the rest of the document with an empty top-level
/// feature list, or the top-level features, each handed on as soon as it is read and then
/// dropped. Building the whole tree or the rest checks for repeated keys over all of it.
class TDocumentPart : public nlohmann::json_sax<json>
{
public:
  using TOnFeature = std::function<void(size_t, const json&)>;
  /// Without aOnFeature the whole tree is built (aWhole) or the rest (Tree); with it, the
  /// features.
  explicit TDocumentPart(TOnFeature aOnFeature, bool aWhole = false)
      : FOnFeature(std::move(aOnFeature)), FWhole(aWhole)
  {
    FBuilder.emplace(FTree);
  }

  /// The tree built.
  const json& Tree() const { return FTree; }

  bool null() override
  {
    return Primitive([](auto& B) { return B.null(); });
  }
  bool boolean(bool aValue) override
  {
    return Primitive([aValue](auto& B) { return B.boolean(aValue); });
  }
  bool number_integer(number_integer_t aValue) override
  {
    return Primitive([aValue](auto& B) { return B.number_integer(aValue); });
  }
  bool number_unsigned(number_unsigned_t aValue) override
  {
    return Primitive([aValue](auto& B) { return B.number_unsigned(aValue); });
  }
  bool number_float(number_float_t aValue, const string_t& aText) override
  {
    return Primitive([&](auto& B) { return B.number_float(aValue, aText); });
  }
  bool string(string_t& aValue) override
  {
    return Primitive([&](auto& B) { return B.string(aValue); });
  }
  bool binary(binary_t& aValue) override
  {
    return Primitive([&](auto& B) { return B.binary(aValue); });
  }
  bool start_object(std::size_t aLength) override
  {
    if (Checking())
      FCheck.Start(false);
    if (FDepth == 0)
      FRootObject = true;
    const bool Element = InFeatures();
    ++FDepth;
    if (Builds(Element))
      FBuilder->start_object(aLength);
    return true;
  }
  bool key(string_t& aKey) override
  {
    if (Checking())
      FCheck.Key(aKey);
    if (FDepth == 1)
      FTopKey = aKey;
    if (Builds(InFeatures()))
      FBuilder->key(aKey);
    return true;
  }
  bool end_object() override
  {
    if (Checking())
      FCheck.End();
    --FDepth;
    const bool Element = InFeatures();
    if (Builds(Element))
      FBuilder->end_object();
    if (Element && FDepth == 2)
      Complete();
    return true;
  }
  bool start_array(std::size_t aLength) override
  {
    if (Checking())
      FCheck.Start(true);
    const bool Element = InFeatures();
    // The top-level feature list: its items are the features.
    const bool List = FDepth == 1 && FRootObject && FTopKey == "features";
    ++FDepth;
    if (Builds(Element))
      FBuilder->start_array(aLength);
    if (List)
      FInList = true;
    return true;
  }
  bool end_array() override
  {
    if (Checking())
      FCheck.End();
    --FDepth;
    if (FInList && FDepth == 1)
      FInList = false;
    const bool Element = InFeatures();
    if (Builds(Element))
      FBuilder->end_array();
    if (Element && FDepth == 2)
      Complete();
    return true;
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& aError) override
  {
    throw aError;
  }

private:
  TOnFeature FOnFeature;
  bool FWhole;
  json FTree;
  std::optional<nlohmann::detail::json_sax_dom_parser<json>> FBuilder;
  TRepeatedKeyCheck FCheck;
  int FDepth = 0;
  bool FRootObject = false, FInList = false;
  std::string FTopKey;
  size_t FFeatures = 0;

  /// Keys are checked once, while the rest of the document is built.
  bool Checking() const { return !FOnFeature; }
  /// Whether the event at this depth belongs to a top-level feature.
  bool InFeatures() const { return FInList && FDepth >= 2; }
  /// Whether this part builds an event in (or outside) the features.
  bool Builds(bool aInFeatures) const
  {
    return FWhole || aInFeatures == static_cast<bool>(FOnFeature);
  }
  template <class TAdd>
  bool Primitive(TAdd aAdd)
  {
    if (Checking())
      FCheck.Value();
    const bool Element = InFeatures();
    if (Builds(Element))
      aAdd(*FBuilder);
    if (Element && FDepth == 2)
      Complete();
    return true;
  }
  /// A top-level feature was read: it is handed on and dropped.
  void Complete()
  {
    if (!FOnFeature || FWhole)
      return;
    json Feature = std::move(FTree);
    FTree = json();
    FBuilder.emplace(FTree);
    FOnFeature(FFeatures++, Feature);
  }
};

/// A document that cannot be read as a file.
struct TUnreadable
{
};

/// The blocks of a file as a stream for the parser.
class TBlockInput : public std::streambuf
{
public:
  explicit TBlockInput(TFileBlockReader& aFile) : FFile(aFile) {}

protected:
  int_type underflow() override
  {
    const std::string_view Block = FFile.Next();
    if (Block.empty())
      return traits_type::eof();
    char* First = const_cast<char*>(Block.data());
    setg(First, First, First + Block.size());
    return traits_type::to_int_type(*First);
  }

private:
  TFileBlockReader& FFile;
};

/// Reads a document from the text aParse gives the parser, once for the rest of the document
/// and once for its top-level features, so that neither its text nor its tree is whole in memory.
std::shared_ptr<TSimSwModel> ReadDocumentInParts(TSimSldWorks& aSession,
                                                 const std::function<void(TDocumentPart&)>& aParse,
                                                 const std::string& aFolder)
{
  TDocumentPart Rest(nullptr);
  aParse(Rest);
  return ReadDocumentTree(aSession, aFolder, Rest.Tree(),
                          [&aParse](const TDocumentPart::TOnFeature& aReadFeature)
                          {
                            TDocumentPart Features(aReadFeature);
                            aParse(Features);
                          });
}

/// Reads a document from its whole text, parsed once into its whole tree: quicker for the small
/// documents most are.
std::shared_ptr<TSimSwModel> ReadWholeDocument(TSimSldWorks& aSession, const std::string& aText,
                                               const std::string& aFolder)
{
  TDocumentPart Whole(nullptr, true);
  json::sax_parse(aText, &Whole);
  const json& J = Whole.Tree();
  return ReadDocumentTree(aSession, aFolder, J,
                          [&J](const TDocumentPart::TOnFeature& aReadFeature)
                          {
                            const json& Features = J.at("features");
                            for (size_t I = 0; I < Features.size(); ++I)
                              aReadFeature(I, Features[I]);
                          });
}

/// A document file this large or larger is read in parts, never whole; a smaller one (parts,
/// templates) is read whole.
constexpr int64_t cReadInPartsFrom = 256 * 1024;

/// No document file is larger: a longer one is refused before its first byte is read.
constexpr int64_t cLargestDocumentFile = int64_t{2} * 1024 * 1024 * 1024;

/// Why aPath is no file a document is read from, or empty: a device, pipe or socket is never read
/// (one gives bytes without end, another blocks the read for ever), nor a file above the bound.
/// Asked of the file's status only, so that nothing is opened that blocks on opening. A file that
/// is not there or a folder is left to the read, which says it cannot be read.
std::string NoDocumentFile(const std::string& aPath)
{
  struct stat St;
  if (::stat(NativePath(aPath).c_str(), &St) != 0 || S_ISDIR(St.st_mode))
    return "";
  if (!S_ISREG(St.st_mode))
    return "not a regular file (a device, pipe or socket is not read as a document)";
  if (St.st_size > cLargestDocumentFile)
    return "a file of " + std::to_string(St.st_size) + " bytes, larger than any document (" +
           std::to_string(cLargestDocumentFile) + " bytes at most)";
  return "";
}

} // namespace

std::shared_ptr<TSimSwModel> ReadSwDocumentText(TSimSldWorks& aSession, const std::string& aText,
                                                std::string& aError, const std::string& aFolder)
{
  try
  {
    return ReadWholeDocument(aSession, aText, aFolder);
  }
  catch (const TReadError& E)
  {
    aError = OneLine(E.Message);
  }
  catch (const json::exception& E)
  {
    aError = OneLine(std::string("$: not a JSON document (") + E.what() + ")");
  }
  return nullptr;
}

std::shared_ptr<TSimSwModel> ReadSwDocumentFile(TSimSldWorks& aSession, const std::string& aPath,
                                                std::string& aError)
{
  if (const std::string Why = NoDocumentFile(aPath); !Why.empty())
  {
    aError = aPath + ": " + Why;
    return nullptr;
  }
  if (GetFileSize(aPath) < cReadInPartsFrom)
  {
    std::string Text;
    if (!ReadFileBytes(aPath, Text))
    {
      aError = aPath + ": cannot be read";
      return nullptr;
    }
    std::shared_ptr<TSimSwModel> M =
        ReadSwDocumentText(aSession, Text, aError, ExtractFilePath(aPath));
    if (!M)
      aError = aPath + ": " + aError;
    else if (M->DocType == swDocPART)
    {
      M->ReadWhole = true;
      M->ChangesAsRead = M->Changes();
    }
    return M;
  }
  // A large file is parsed from its blocks, twice, and never held whole.
  auto Parse = [&aPath](TDocumentPart& aPart)
  {
    TFileBlockReader File(aPath);
    TBlockInput Blocks(File);
    std::istream In(&Blocks);
    try
    {
      json::sax_parse(In, &aPart);
    }
    catch (...)
    {
      // A file that cannot be read is reported as such, whatever its text held before the
      // failed read.
      while (!File.Next().empty())
      {
      }
      if (File.Failed())
        throw TUnreadable{};
      throw;
    }
    if (File.Failed())
      throw TUnreadable{};
  };
  try
  {
    return ReadDocumentInParts(aSession, Parse, ExtractFilePath(aPath));
  }
  catch (const TUnreadable&)
  {
    aError = aPath + ": cannot be read";
  }
  catch (const TReadError& E)
  {
    aError = aPath + ": " + OneLine(E.Message);
  }
  catch (const json::exception& E)
  {
    aError = aPath + ": " + OneLine(std::string("$: not a JSON document (") + E.what() + ")");
  }
  return nullptr;
}

// Streamed reading of a board file: the parser hands each object over once it is whole, so the
// whole document is never held as a tree.
#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimBoardFileReader.h"
#include "platform/rtl/JsonPath.h"
#include "platform/rtl/SysUtils.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

using namespace BoardFileFormat;

namespace
{

/// Builds the document as the library's own builder does, and refuses a key that an object gives
/// twice (the builder would keep the last value and drop the others without a word), naming its
/// JSON path. The object's own insertion finds a key given before: no other list of keys is kept.
class TCheckedBuilder
{
public:
  explicit TCheckedBuilder(TJson& aRoot) : FRoot(aRoot) {}

  /// Element aIndex of the streamed array, whole.
  using TItemHandler = std::function<void(const TJson& aItem, size_t aIndex)>;

  /// Streams the elements of the root object's "objects" array: aStart is asked when that array
  /// opens and says whether to stream it. Each element then goes to aItem once it is whole and is
  /// dropped; the document keeps an empty array in its place.
  void StreamObjects(std::function<bool()> aStart, TItemHandler aItem)
  {
    FStartStream = std::move(aStart);
    FItemHandler = std::move(aItem);
  }

  bool null() { return Put(nullptr); }
  bool boolean(bool aValue) { return Put(aValue); }
  bool number_integer(TJson::number_integer_t aValue) { return Put(aValue); }
  bool number_unsigned(TJson::number_unsigned_t aValue) { return Put(aValue); }
  bool number_float(TJson::number_float_t aValue, const TJson::string_t&) { return Put(aValue); }
  bool string(TJson::string_t& aValue) { return Put(std::move(aValue)); }
  bool binary(TJson::binary_t& aValue) { return Put(TJson::binary(std::move(aValue))); }
  bool start_object(std::size_t)
  {
    Put(TJson::object());
    FOpen.push_back(FLast);
    return true;
  }
  bool key(TJson::string_t& aKey)
  {
    auto& object = FOpen.back()->get_ref<TJson::object_t&>();
    // A key given before is found by the insertion and left as it is (not moved from).
    auto [slot, added] = object.emplace(std::move(aKey), TJson());
    if (!added)
      throw TFileError{PathTo(aKey), "duplicate key"};
    FSlot = &slot->second;
    return true;
  }
  bool end_object()
  {
    FOpen.pop_back();
    if (FStream && FOpen.back() == FStream)
      TakeItem();
    return true;
  }
  bool start_array(std::size_t)
  {
    Put(TJson::array());
    FOpen.push_back(FLast);
    if (FStartStream && FOpen.size() == 2 && FRoot.is_object() &&
        FRoot.get_ref<const TJson::object_t&>().back().first == "objects" && FStartStream())
      FStream = FLast;
    return true;
  }
  bool end_array()
  {
    if (FOpen.back() == FStream)
      // The root's next key may move its values: the array is not used again.
      FStream = nullptr;
    FOpen.pop_back();
    if (FStream && FOpen.back() == FStream)
      TakeItem();
    return true;
  }
  template <class TException>
  bool parse_error(std::size_t, const std::string& aToken, const TException& aError)
  {
    // A number beyond any double is good syntax: name the key that holds it.
    if constexpr (std::is_same_v<TException, nlohmann::detail::out_of_range>)
      throw TFileError{ValuePath(), "number out of range: " + aToken};
    throw aError;
  }

private:
  /// Places a value where the document stands: the root, the slot of the key just read, or the
  /// end of the open array.
  bool Put(TJson&& aValue)
  {
    if (FOpen.empty())
    {
      FRoot = std::move(aValue);
      FLast = &FRoot;
    }
    else if (FOpen.back()->is_object())
    {
      *FSlot = std::move(aValue);
      FLast = FSlot;
    }
    else if (FOpen.back() == FStream)
    {
      // An element that is an object takes the storage of the one before (see TakeItem).
      if (!(aValue.is_object() && FItem.is_object()))
        FItem = std::move(aValue);
      FLast = &FItem;
      if (!FItem.is_structured())
        TakeItem();
    }
    else
    {
      auto& array = FOpen.back()->get_ref<TJson::array_t&>();
      array.push_back(std::move(aValue));
      FLast = &array.back();
    }
    return true;
  }
  /// Hands the streamed element just read over and drops it.
  void TakeItem()
  {
    FItemHandler(FItem, FItemCount++);
    // The elements are mostly objects of a similar number of keys: an object's storage is kept
    // for the next one.
    if (FItem.is_object())
      FItem.get_ref<TJson::object_t&>().clear();
    else
      FItem = TJson();
  }
  /// The path of open container aLevel's value being read: the object's last key, or the
  /// array's next index (its last one while a container inside it is open).
  std::string Step(size_t aLevel) const
  {
    const TJson& open = *FOpen[aLevel];
    // The streamed array keeps none of its elements: its index is the count handed over.
    if (FOpen[aLevel] == FStream)
      return "[" + std::to_string(FItemCount) + "]";
    if (open.is_object())
      return open.empty() ? ""
                          : JsonPathMember(open.get_ref<const TJson::object_t&>().back().first);
    const size_t size = open.size();
    return "[" + std::to_string(aLevel + 1 < FOpen.size() ? size - 1 : size) + "]";
  }
  /// The path of the value being read now.
  std::string ValuePath() const
  {
    std::string path = "$";
    for (size_t i = 0; i < FOpen.size(); ++i)
      path += Step(i);
    return path;
  }
  /// The path of key aKey of the innermost open object.
  std::string PathTo(const std::string& aKey) const
  {
    std::string path = "$";
    for (size_t i = 0; i + 1 < FOpen.size(); ++i)
      path += Step(i);
    return path + JsonPathMember(aKey);
  }
  TJson& FRoot;
  /// The open objects and arrays, outermost first.
  std::vector<TJson*> FOpen;
  /// The slot of the key just read, and the value placed last.
  TJson* FSlot = nullptr;
  TJson* FLast = nullptr;
  /// The array being streamed, its element being read and the count of elements handed over.
  std::function<bool()> FStartStream;
  TItemHandler FItemHandler;
  TJson* FStream = nullptr;
  TJson FItem;
  size_t FItemCount = 0;
};

/// The refusal of text that is not JSON (bad syntax, a number beyond any double), as the parser
/// states it.
std::string InvalidJsonText(const nlohmann::json::exception& aError)
{
  std::string text = aError.what();
  // The library's own tag ("[json.exception.parse_error.101] ") says nothing to a reader.
  if (size_t close = text.find("] ");
      text.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    text = text.substr(close + 2);
  // The message quotes the bytes last read: kept on one line without control characters.
  return "$: invalid JSON: " + OneLineText(text);
}

/// Everything of the board read before its objects, when they start. If that fails (a key it needs
/// comes later, or is wrong), none: the objects are kept in the document like any other value and
/// the whole document is read once parsed.
std::unique_ptr<TBoardLoad> StartBoardLoad(const TJson& aRoot, const std::string& aSourceName,
                                           const TSimContextPtr& aCtx,
                                           std::vector<std::string>& aWarnings)
{
  try
  {
    return std::make_unique<TBoardLoad>(aRoot, aSourceName, aCtx, aWarnings);
  }
  catch (const TFileError&)
  {
  }
  catch (const std::exception&)
  {
  }
  aWarnings.clear();
  return nullptr;
}

/// Whether keys other than "project" follow the objects in the document.
bool KeysAfterObjects(const TJson& aRoot)
{
  bool afterObjects = false, otherAfterObjects = false;
  for (const auto& [key, value] : aRoot.get_ref<const TJson::object_t&>())
  {
    otherAfterObjects = otherAfterObjects || (afterObjects && key != "project");
    afterObjects = afterObjects || key == "objects";
  }
  return otherAfterObjects;
}

/// The root's "format" text; "" when the root is no object or holds no such text.
std::string FormatText(const TJson& aRoot)
{
  const auto format = aRoot.is_object() ? aRoot.find("format") : aRoot.end();
  return format != aRoot.end() && format->is_string() ? format->get<std::string>() : "";
}

/// Whether the keys of the head, read again from the parsed document (which holds no objects),
/// refuse the file; the refusal is then in aResult.
bool HeadRefused(const TJson& aRoot, const std::string& aSourceName, const TSimContextPtr& aCtx,
                 TBoardFileRead& aResult)
{
  std::vector<std::string> warnings;
  const auto head = ReadParsedFile<TSimBoard>(
      aSourceName, aResult.Error, warnings,
      [&] { return TBoardLoad(aRoot, aSourceName, aCtx, warnings).Board; });
  if (head)
    return false;
  aResult.Warnings.clear();
  return true;
}

} // namespace

bool BoardFileFormat::ReadBoardStreamed(const std::string& aText, const std::string& aSourceName,
                                        const TSimContextPtr& aCtx, TBoardFileRead& aResult)
{
  TJson root;
  std::unique_ptr<TBoardLoad> load;
  std::vector<std::shared_ptr<TSimPrimitive>> objects;
  std::optional<TFileError> refused; // the first object refused, if any
  bool starting = false; // while the head is read: a refusal there leaves the format unknown
  const auto start = [&]
  {
    starting = true;
    load = StartBoardLoad(root, aSourceName, aCtx, aResult.Warnings);
    starting = false;
    return load != nullptr;
  };
  const auto refuse = [&](const std::string& aError)
  {
    if (!starting) // refused by the parse (bad JSON, a key twice): no file of any kind
      aResult.Format = aResult.Format.value_or("");
    aResult.Warnings.clear();
    aResult.Error = aSourceName + ": " + aError;
    return true;
  };
  try
  {
    TCheckedBuilder builder(root);
    builder.StreamObjects(start,
                          [&](const TJson& aItem, size_t aIndex)
                          {
                            if (refused)
                              return;
                            try
                            {
                              objects.push_back(load->ReadObject(aItem, aIndex));
                            }
                            catch (const TFileError& e)
                            {
                              refused = e;
                              objects.clear();
                              objects.shrink_to_fit();
                            }
                          });
    TJson::sax_parse(aText, &builder);
  }
  catch (const TFileError& e)
  {
    // A key given twice, or a number out of range.
    return refuse(e.Path + ": " + e.Message);
  }
  catch (const nlohmann::json::exception& e)
  {
    return refuse(InvalidJsonText(e));
  }
  catch (const std::exception&)
  {
    aResult.Warnings.clear();
    return false;
  }
  aResult.Format = FormatText(root); // read through: known without a second reading
  if (!load)
  {
    // Not streamed: the document is whole.
    aResult.Board = ReadParsedFile<TSimBoard>(
        aSourceName, aResult.Error, aResult.Warnings,
        [&] { return ReadBoard(root, aSourceName, aCtx, aResult.Warnings); });
    return true;
  }
  const bool otherAfterObjects = KeysAfterObjects(root);
  if (refused)
  {
    // Keys after the objects that a whole reading reads before them are read now (the document
    // holds no objects): a fault among them comes first.
    if (otherAfterObjects && HeadRefused(root, aSourceName, aCtx, aResult))
      return true;
    return refuse(refused->Path + ": " + refused->Message);
  }
  if (otherAfterObjects)
  {
    aResult.Warnings.clear();
    return false;
  }
  aResult.Board = ReadParsedFile<TSimBoard>(aSourceName, aResult.Error, aResult.Warnings,
                                            [&]
                                            {
                                              for (const auto& object : objects)
                                                load->Board->AddPCBObject(object);
                                              return load->ReadAfterObjects(root);
                                            });
  return true;
}

bool BoardFileFormat::ParseBoardFileJson(const std::string& aText, TJson& aRoot,
                                         std::string& aError)
{
  try
  {
    TCheckedBuilder builder(aRoot);
    TJson::sax_parse(aText, &builder);
    return true;
  }
  catch (const TFileError& e)
  {
    aError = e.Path + ": " + e.Message;
    return false;
  }
  catch (const nlohmann::json::exception& e)
  {
    // Bad syntax, and numbers beyond any double (out_of_range) too.
    aError = InvalidJsonText(e);
    return false;
  }
}

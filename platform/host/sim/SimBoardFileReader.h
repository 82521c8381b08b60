// Internal to the board file readers: a board file read in steps, shared by the reading of the
// whole document and the streamed reading that takes the objects one at a time.
#pragma once

#include "platform/host/sim/SimBoardFileTables.h"

#include <optional>

namespace BoardFileFormat
{

/// Reads the objects, points, outline and layers of a board file onto Board.
struct TBoardReader
{
  TReader& R;
  TSimBoard& Board;

  /// The values of the table's fields that the object being read gives, by field.
  std::vector<const TJson*> Given = {};

  /// Sets the table's fields that the object names, in the table's order; the keys the table
  /// knows go into aKnown.
  void ReadFields(TSimPrimitive& aObject, const TFieldTable& aTable, const TJson& aJson,
                  const std::string& aPath, TKnownKeys& aKnown);
  void ReadText(TSimText& aText, const TJson& aJson, const std::string& aPath);
  /// The mid and bottom sizes and shapes of a pad stack default to the top ones.
  void ReadPadStack(TSimPad& aPad, const TJson& aJson, const std::string& aPath,
                    TKnownKeys& aKnown);
  std::shared_ptr<TSimPrimitive> ReadObject(const TJson& aJson, const std::string& aPath,
                                            bool aInComponent);
  std::shared_ptr<TSimPrimitive> ReadObjectKeys(const TJson& aJson, const std::string& aPath,
                                                bool aInComponent);
  void ReadPoint(const TJson& aJson, const std::string& aPath, TCoord& aX, TCoord& aY);
  TPolySegment ReadSegment(const TJson& aJson, const std::string& aPath);
  void ReadOutline(const TJson& aJson, const std::string& aPath);
  void ReadLayer(const TJson& aJson, const std::string& aPath);
};

/// A board file being read, in three steps: the head and everything before the objects, the
/// objects, and what follows them. The objects may be read one at a time as the parser gives them
/// (see ReadBoardJson), without the whole document held as a tree.
struct TBoardLoad
{
  TBoardLoad(const TJson& aRoot, const std::string& aSourceName, TSimContextPtr aCtx,
             std::vector<std::string>& aWarnings);

  /// The keys read before the objects; the keys of the head are read by the constructor.
  void ReadBeforeObjects(const TJson& aRoot);
  /// Object aIndex of "objects", not yet on the board.
  std::shared_ptr<TSimPrimitive> ReadObject(const TJson& aJson, size_t aIndex);
  void ReadObjects(const TJson& aRoot);
  /// The keys read after the objects, and the count of warnings not listed.
  std::shared_ptr<TSimBoard> ReadAfterObjects(const TJson& aRoot);

  bool Metric;
  TReader Reader;
  std::shared_ptr<TSimBoard> Board;
  std::optional<TBoardReader> In;
};

/// The board of a document held whole.
std::shared_ptr<TSimBoard> ReadBoard(const TJson& aRoot, const std::string& aSourceName,
                                     TSimContextPtr aCtx, std::vector<std::string>& aWarnings);

/// Reads a board file with its objects read one at a time as the parser gives them, so that the
/// whole document is never held as a tree. The objects go onto the board only once the whole file
/// has been parsed and its keys found in an order this reading follows, so that the host sees each
/// object added once, in the same order as a reading of the whole document adds them.
///
/// A refusal names the fault a reading of the whole document names first: bad JSON or a key given
/// twice anywhere in the file, else the first fault in reading order. So after an object is refused
/// the parse goes on to the end, checking the syntax and the keys but reading and keeping no more
/// objects. False (with nothing kept) when the file must be read as a whole document: a good file
/// whose keys read before the objects come after them, or that has a key other than "project"
/// after them.
bool ReadBoardStreamed(const std::string& aText, const std::string& aSourceName,
                       const TSimContextPtr& aCtx, TBoardFileRead& aResult);

} // namespace BoardFileFormat

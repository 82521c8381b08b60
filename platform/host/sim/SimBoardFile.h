// JSON board files of the substitute PCB editor: reading (strict, one error naming the JSON
// path), canonical writing and atomic saving. The format is described in docs/platform/host.md.
#pragma once

#include "platform/host/sim/SimPcbBoard.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

/// The fixed name of a layer in board files ("Top", "Mid3", "Plane2", "Mech13", "MultiLayer" ...);
/// empty for an identifier without one.
std::string BoardFileLayerName(TV7_Layer aLayer);
/// The identifier of a fixed layer name (any letter case); false when the name is not one.
bool BoardFileLayerFromName(const std::string& aName, TV7_Layer& aLayer);

/// What reading a board file gives: the board, or an error naming the JSON path (and no board).
struct TBoardFileRead
{
  std::shared_ptr<TSimBoard> Board;
  std::string Error;
  /// Notes that do not stop the load (negative absolute coordinates), each naming its JSON path.
  std::vector<std::string> Warnings;
  /// When the text was read through as JSON: its root's "format" text ("" when the root is no
  /// object or has no such text, or when the text is no JSON); unset when the reading stopped
  /// before the end of the text.
  std::optional<std::string> Format;
};

/// Reads a board from JSON text. aSourceName starts every error and warning and is the board's
/// file name when the text names none. The board gets aCtx (may be null).
TBoardFileRead ReadBoardJson(const std::string& aText, const std::string& aSourceName,
                             TSimContextPtr aCtx);
/// Reads the file aPath; the board's SourcePath becomes aPath.
TBoardFileRead LoadBoardFile(const std::string& aPath, TSimContextPtr aCtx);

/// The board as canonical JSON text in the board's FileUnits ("mil" or "mm"): the same board
/// always gives the same bytes, and reading the text back gives the same objects in the same order.
std::string WriteBoardJson(TSimBoard& aBoard);
/// The same text written to aOut as it is made, without the whole text held at once; a text that
/// is not UTF-8 throws the JSON library's exception, with part of the text written.
void WriteBoardJson(TSimBoard& aBoard, std::ostream& aOut);
/// Writes the board to aPath whole or not at all through the platform's atomic write (a unique
/// temporary beside it, flushed, then renamed; a read-only file is refused, a link followed), the
/// text going into the temporary as it is made. False with aError on failure.
bool SaveBoardFile(TSimBoard& aBoard, const std::string& aPath, std::string& aError);

// JSON PCB library files of the substitute PCB editor: reading (strict, one error naming the JSON
// path), canonical writing, atomic saving, and opening a library as a "PCBLIB" document. The format
// is described in docs/platform/host.md.
#pragma once

#include "platform/host/sim/SimBoardFile.h"
#include "platform/host/sim/SimPcbLibrary.h"

#include <memory>
#include <string>
#include <vector>

class TSimPcbServer;

/// What reading a library file gives: the library, or an error naming the JSON path (and no
/// library).
struct TLibraryFileRead
{
  std::shared_ptr<TSimLibrary> Library;
  std::string Error;
  /// Notes that do not stop the load, each naming its JSON path.
  std::vector<std::string> Warnings;
};

/// Reads a library from JSON text; aSourceName starts every error and is the library's file name
/// when the text names none.
TLibraryFileRead ReadLibraryJson(const std::string& aText, const std::string& aSourceName,
                                 TSimContextPtr aCtx);
/// Reads the file aPath; the library's SourcePath becomes aPath.
TLibraryFileRead LoadLibraryFile(const std::string& aPath, TSimContextPtr aCtx);
/// The library as canonical JSON text in its FileUnits: the same library always gives the same
/// bytes, and reading them back gives the same footprints and objects in the same order.
std::string WriteLibraryJson(TSimLibrary& aLibrary);
/// Writes the library to aPath whole or not at all. False with aError on failure.
bool SaveLibraryFile(TSimLibrary& aLibrary, const std::string& aPath, std::string& aError);

/// True when the JSON text names the library format ("format": "vedidi-pcblib").
bool IsLibraryJson(const std::string& aText);
/// True when the file at aPath holds such a text.
bool IsLibraryFile(const std::string& aPath);
/// The same answer for the file aPath read as a board file into aRead, from the format that
/// reading found; the file is read again only when that reading stopped midway.
bool IsLibraryFile(const TBoardFileRead& aRead, const std::string& aPath);
/// Opens a library file as a "PCBLIB" document of the PCB server named by the library's file name
/// and puts it in front; "" on success, else one error text (then nothing is opened).
std::string OpenLibraryFile(TSimPcbServer& aServer, const std::string& aPath);

// The footprint cross-reference editor's file work: merging the editor's "footprint=part|config"
// lines into an existing cross-reference file.
#pragma once

#include "platform/rtl/Classes.h"

#include <string>

/// Merges aLines ("name=value" lines) into the existing file aFileName and writes it back whole,
/// sorted ignoring case, in the encoding it was read in (byte-order mark kept; ANSI when it had
/// none). A line of the file with the same name (first match, ignoring case) takes a non-empty
/// value and keeps its name's case; an empty value changes nothing; a line not in the file is
/// appended when its value is not empty. Lines without "=" are never appended: they stay where
/// they are in the file. False when the file cannot be read or written (the file is then as it
/// was).
bool UpdateXrefFile(const std::string& aFileName, const TStringList& aLines);

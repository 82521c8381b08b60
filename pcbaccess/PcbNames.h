// Clean-up of part and feature names, and the part name of a footprint.
#pragma once

#include "platform/rtl/Classes.h"

#include <string>

/// A copy with each backslash, "/", blank, double quote, "*" and "@" replaced by "_".
std::string SanitiseName(const std::string& aText);

/// A name from the board (a layer's) as part of a file name: the path separators and the other
/// characters no file name can hold ("\", "/", ":", "*", "?", "\"", "<", ">", "|", control
/// characters) become "_", so that the name can neither climb out of the folder nor name another
/// one; blanks stay, as the documents of earlier builds are named with them.
std::string FileNamePart(const std::string& aText);
/// The text without its first and last character when both are a double quote (one double quote
/// alone gives the empty text); otherwise unchanged.
std::string StripDoubleQuotes(const std::string& aText);
/// The part name of footprint aFootprint: with aUseList and a list line named aFootprint (ignoring
/// case), that line's value without enclosing quotes and file extension when that is not empty;
/// otherwise SanitiseName(aFootprint). aList may be null.
std::string LookUpPartName(const std::string& aFootprint, const TStringList* aList, bool aUseList);

// Members of the JSON paths that the file readers name in their errors.
#pragma once

#include <string>

/// The step of a JSON path to the member aKey of an object: ".name" for a key of letters, digits
/// and "_", else ["<key>"] with the quote, the backslash and every control character escaped as in
/// JSON ("\n", "\u001b" ...), so that a key read from a file can neither split an error line nor
/// reach the terminal as a control sequence.
std::string JsonPathMember(const std::string& aKey);

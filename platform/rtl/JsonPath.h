// Members of the JSON paths that the file readers name in their errors.
#pragma once

#include <string>

/// The step of a JSON path to the member aKey of an object: ".name" for a key of letters, digits
/// and "_", else ["<key>"] with the quote, the backslash and every control character escaped as in
/// JSON ("\n", "\u001b" ...), so that a key read from a file can neither split an error line nor
/// reach the terminal as a control sequence.
std::string JsonPathMember(const std::string& aKey);

/// aText on one line for an error: line breaks, tabs and every other control character (DEL
/// included) written as JSON escapes ("\n", "\u007f" ...). A parser's message quotes the bytes it
/// last read, which may be anything the file held.
std::string OneLineText(const std::string& aText);

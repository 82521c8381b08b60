// Free text routines shared by the whole system: designator order, field splitting, quoting,
// conversions.
#pragma once

#include "platform/rtl/Classes.h"

#include <string>
#include <vector>

// Positions in the descriptions below are 1-based, as the system's texts count them; a separator is
// one byte (ASCII character).

/// The natural order of designators: letters before the first digit compared by character code
/// (case-sensitive, so "C" < "R" < "c"), then the leading number of the rest, then what follows it.
/// Gives -1, 0 or 1. "R2" < "R10", "C5" < "R1", "U1A" < "U1B", "R" < "R1", "R01" == "R1".
int CompareDesignators(const std::string& A, const std::string& B);

/// The rank of each text in designator order: equal ranks exactly where CompareDesignators gives 0,
/// so comparing two ranks gives CompareDesignators' sign.
std::vector<int> DesignatorRanks(const std::vector<std::string>& aTexts);

/// Sorts List in place into designator order: its own sorting is turned off, it is sorted once as
/// text (ignoring case) and then ordered by CompareDesignators with an exchange sort (its order,
/// equal-ranking items included, reached in O(n log n)). Duplicates stay; items keep their attached
/// objects.
void SortListByDesignator(TStringList& List);

/// The N-th field of Line (fields end at Sep; N <= 1 gives the first). Empty when Line has fewer
/// than N - 1 separators or the (N - 1)-th separator is its last character. Upper-cased when
/// UpperCaseIt.
std::string GetField(const std::string& Line, int N, char Sep, bool UpperCaseIt = false);

/// Appends the fields of Line to List: every Sep ends a field (adjacent separators give an empty
/// field, a trailing one no extra field); no quoting. An empty Line adds nothing.
void SplitAtChar(const std::string& Line, char Sep, TStringList& List);

/// With Before: the text in front of the first occurrence of Sep, or the whole Text when Sep does
/// not occur. Without: the text behind the first character of that occurrence, or empty when Sep
/// does not occur.
std::string TextBeforeOrAfter(const std::string& Text, const std::string& Sep, bool Before);

/// The value of Name in a line of name=value items separated by Sep: the text after the first "="
/// of the first item whose unquoted name equals Name exactly (case-sensitive); empty when no item
/// matches.
std::string GetValueForName(const std::string& Line, char Sep, const std::string& Name);

/// Text in double quotes when it contains "," or a blank or is empty; otherwise Text unchanged.
std::string QuoteIfNeeded(const std::string& Text);

/// Text without one leading and then one trailing double quote, each only when present.
std::string StripQuotes(const std::string& Text);

/// "True" or "False".
std::string BoolToText(bool B);

/// True when no character of Text occurs in Chars (characters are whole UTF-8 sequences); true for
/// an empty Text.
bool ContainsNoneOf(const std::string& Text, const std::string& Chars);

/// Text read as a number with the user's decimal separator (FormatSettings); Default when Text is
/// empty or cannot be read.
double TextToFloatDef(const std::string& Text, double Default);

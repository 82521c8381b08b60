// Designator lists as the documents' custom properties carry them: sorted in the natural order of
// designators and compressed so that runs of consecutive numbers read first-last ("C1-C2 R1-R3
// R5").
#pragma once

#include "core/StringHelpers.h"
#include "platform/rtl/Classes.h"

#include <string>

/// Sorts aList in place into designator order (CompareDesignators): the order an exchange sort
/// over the list leaves, equal-ranking entries included, reached in O(n log n). The list's own
/// sorting is turned off; attached objects move with their entries.
void SortDesignatorList(TStringList& aList);

/// The designator that follows aDesignator in a run: its prefix followed by its trailing number
/// plus one, written without leading zeros (R9 -> R10, R09 -> R10, R01 -> R2); aDesignator itself
/// when it has no trailing number (U1A -> U1A). Any number of digits.
std::string NextDesignator(const std::string& aDesignator);

/// The entries of aList sorted and compressed into runs: consecutive designators of one prefix
/// (compared ignoring case) as first "-" last, the rest separated by aSeparator. Empty entries are
/// left out. An empty list gives an empty text, a list of one entry that entry unchanged; a list of
/// two or more entries is left sorted (SortDesignatorList).
std::string CompressDesignatorList(TStringList& aList, const std::string& aSeparator);

/// The entries of aList in list order joined by single blanks; empty for an empty list.
std::string JoinWithSpaces(const TStringList& aList);

/// The first k characters of aDesignator, k the larger of the length of its leading non-digits
/// and its length without the trailing number: R10 -> R, U1A -> U1A, R1_2 -> R1_, 123 -> "".
std::string DesignatorPrefix(const std::string& aDesignator);

/// The run of digits at the end of aDesignator; empty when it ends with a non-digit.
std::string DesignatorNumberText(const std::string& aDesignator);

/// Length of the leading (aLeading) or trailing run of digits "0"-"9" of aText.
int CountDigits(const std::string& aText, bool aLeading);

/// Length of the leading (aLeading) or trailing run of non-digits of aText.
int CountNonDigits(const std::string& aText, bool aLeading);

/// aText read as a number in the user's number format; aDefault when it is empty or no number.
inline double TextToNumberOrDefault(const std::string& aText, double aDefault)
{
  return TextToFloatDef(aText, aDefault);
}

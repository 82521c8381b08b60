// The source of numbered cut-out names: the tags of a part's board cut-outs are a prefix followed
// by a number ("SwCutOutFeatureAttribute_3"), and a new cut-out takes the next free number.
#pragma once

#include "platform/rtl/Classes.h"

#include <string>

/// A list of cut-out names (its items) with the numbers already in use. Fill the items with the
/// tags present, call Build once, then AddNext for every new cut-out.
class TCutOutData : public TStringList
{
public:
  /// The name prefix; the PCB Tools set "SwCutOutFeatureAttribute_".
  std::string fCutOutPrefix;
  /// The numbers in use as decimal texts, in the order they were taken.
  TStringList fIndexes;

  /// Appends to fIndexes the rest after the prefix of every item that begins with it, in item
  /// order.
  void Build();
  /// Adds prefix + the next number to the items and the number to fIndexes: 0 when no number is in
  /// use, else one more than the largest. Gives the index of the new item, -1 when the add fails.
  /// Raises EConvertError when an entry of fIndexes is not a whole number.
  int AddNext();

private:
  /// The largest number of fIndexes and how many entries it covers: AddNext reads only the
  /// entries added since, so many new cut-outs cost one pass over the numbers in use.
  int32_t FLargest = 0;
  int FLargestOf = 0;
};

// A source of unique feature names: a prefix followed by the next number not yet taken.
#pragma once

#include "platform/rtl/Classes.h"

#include <cstdint>
#include <optional>
#include <string>

/// Hands out names of the form Prefix + number. Its own items are the names known to be taken: the
/// pre-existing names that carry the prefix, plus every name handed out.
///
/// Typical use: set Prefix, call PopulatePreExistingNamesList once with all names that exist, then
/// GetNextRestoredFeatureName once per name needed.
///
/// The names taken are read once: each call reads only the names added at the end since the call
/// before (the names handed out among them). A list that was shortened, or whose last name read has
/// been replaced, or a new prefix, makes the next call read every name again.
class TRestoreFeatureName : public TStringList
{
public:
  /// Used when the prefix is empty at the time a name is asked for.
  static constexpr const char* kDefaultPrefix = "Feature_";

  TRestoreFeatureName() = default;

  const std::string& Prefix() const { return fPrefix; }
  void SetPrefix(const std::string& Value) { fPrefix = Value; }
  /// The numbers found behind the prefix by the last GetNextRestoredFeatureName, as text, in the
  /// order of the names.
  const TStringList& Indexes() const { return fIndexes; }

  /// Appends every name of aAllExistingNames that contains the prefix anywhere (case-sensitive).
  /// With no prefix set, shows "Prefix not defined, Rename feature may fail" and adds nothing.
  void PopulatePreExistingNamesList(const TStringList& aAllExistingNames);

  /// Prefix + (largest number found behind the prefix in the names taken + 1), or Prefix + "1" when
  /// none; numbers compare as numbers. The name is added to the names taken. Empty when no name can
  /// be made: the next number would be -1, or the largest is already the largest 32-bit number.
  std::string GetNextRestoredFeatureName();

private:
  /// Brings fIndexes and fLargest up to the names now taken.
  void ReadNewNames();

  std::string fPrefix;
  TStringList fIndexes;
  TStringList fPreExistingNames; // kept for the object's shape; holds nothing
  // What has been read: the prefix it was read for, how many names, the last of them.
  std::string fReadPrefix;
  int fReadCount = 0;
  std::string fLastRead;
  std::optional<int32_t> fLargest;
};

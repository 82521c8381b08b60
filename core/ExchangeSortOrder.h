// The order that the system's exchange sort gives, reached in O(n log n).
#pragma once

#include <cstddef>
#include <vector>

/// The order in which the exchange sort leaves items of these ranks: for each position i from the
/// first, each later position j in turn, the items at i and j are exchanged when the item at i
/// ranks above the item at j. Result[k] is the index (into aRanks) of the item that ends at
/// position k. Items of different ranks end in rank order; the order among equal ranks is the one
/// the exchange sort gives (it can carry an item past an equal one), worked out without running it.
std::vector<size_t> ExchangeSortOrder(const std::vector<int>& aRanks);

#pragma once
// Name keys and the word sort behind them.
//
// A name key makes matching by name independent of word order, spacing,
// punctuation and letter case: the words are sorted in ordinal order (before
// any case change, so case can still change their order), joined, upper-cased
// and reduced to A-Z and 0-9.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marlwick::modSortingFunctions {

// The message pass the sort runs at every pass of its partitioning loop.
// Anything may run inside it, also calls back into the control. An empty
// function runs nothing.
using MessagePass = std::function<void()>;

// The name key of a name. The text is read whole before the first message
// pass, so storage behind `text` may change while the pass runs. Only a to z
// are upper-cased; every other letter is dropped with the punctuation.
std::string MakeNameKey(std::string_view text, const MessagePass& pass = {});

// Sorts items lo..hi in place, ascending in ordinal (byte, so code point)
// order, by a quick sort on the middle item (the midpoint rounded half to
// even). Not stable. With lo > hi nothing moves and no pass runs; a range that
// reaches outside `items` raises a fault before anything moves.
void SortStrings(std::vector<std::string>& items, int32_t lo, int32_t hi, const MessagePass& pass = {});

}  // namespace marlwick::modSortingFunctions

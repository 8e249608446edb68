#pragma once
// The UTF-8 scans the decoders share: where the first byte that starts no
// valid sequence is, and where a piece cut at any byte has its first
// sequence.
#include <cstddef>

#include "textengine/ByteBlocks.h"
#include "support/Utf8.h"

namespace marlwick {

// Length of the valid UTF-8 sequence at p (at most n bytes), or 0. A marked
// file's broken bytes each become U+FFFD on their own, so the length of an
// invalid subpart does not matter here.
inline std::size_t validSequence(const unsigned char* p, std::size_t n) {
    const Utf8Sequence s = readUtf8Sequence(p, n);
    return s.valid ? s.length : 0;
}

// Position of the first byte of the n at p that starts no valid sequence, or n.
using FirstInvalid = std::size_t (*)(const unsigned char*, std::size_t);

// The block check is for finding long valid stretches fast; the byte-wise
// scan is better where errors may be dense (decoding a file known broken).
FirstInvalid firstInvalidAt(blocks::SimdLevel level, bool errorsExpected = false);

// Where a piece starting at `at` (and ending at `end`) has its first
// sequence: past up to three continuation bytes of one running into it.
std::size_t pastContinuations(const unsigned char* p, std::size_t at, std::size_t end);

}  // namespace marlwick

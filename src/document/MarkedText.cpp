// A marked file with broken sequences: each byte that starts no valid
// sequence becomes U+FFFD (three bytes). The text is first moved to the end
// of the grown buffer and then decoded forwards to its start: reading gains
// one byte on writing for each valid byte and loses two for each broken one,
// and the gap starts at exactly twice the number of broken bytes. Sequence by
// sequence where errors are close together; after a long valid stretch, the
// block scan finds the next error.
#include "document/MarkedText.h"

#include <cstring>

#include "document/Utf8Scan.h"

namespace marlwick {
namespace {

constexpr unsigned char kReplacement[3] = {0xEF, 0xBF, 0xBD};  // U+FFFD

DecodedText decodeMarkedWithErrors(ByteBuffer raw, FirstInvalid firstInvalid) {
    constexpr std::size_t kLongValid = 64;
    const std::size_t n = raw.size();
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data()) + 3;
    std::size_t broken = 0;
    for (std::size_t i = 0, valid = 0; i < n - 3;) {
        const std::size_t len = valid >= kLongValid ? firstInvalid(p + i, n - 3 - i) : validSequence(p + i, n - 3 - i);
        if (len == 0) {
            ++broken;
            ++i;
            valid = 0;
        } else {
            i += len;
            valid = valid >= kLongValid ? 0 : valid + len;
        }
    }
    const std::size_t decodedSize = n - 3 + 2 * broken;
    const std::size_t gap = decodedSize + 3 - n;
    raw.resize(decodedSize + 3);
    auto* b = reinterpret_cast<unsigned char*>(raw.data());
    std::memmove(b + gap, b, n);

    const std::size_t end = decodedSize + 3;
    for (std::size_t r = gap + 3, w = 0, valid = 0; r < end;) {
        const std::size_t len = valid >= kLongValid ? firstInvalid(b + r, end - r) : validSequence(b + r, end - r);
        if (len == 0) {
            ++r;
            std::memcpy(b + w, kReplacement, 3);
            w += 3;
            valid = 0;
        } else {
            if (len <= 4) {
                for (std::size_t k = 0; k < len; ++k) b[w + k] = b[r + k];  // w < r: forwards is safe
            } else {
                std::memmove(b + w, b + r, len);
            }
            r += len;
            w += len;
            valid = valid >= kLongValid ? 0 : valid + len;
        }
    }
    raw.resize(decodedSize);
    DecodedText out;
    out.encoding = FileEncoding::Utf8WithMark;
    out.size = decodedSize;
    out.bytes = std::move(raw);
    return out;
}

}  // namespace

DecodedText decodeMarked(blocks::SimdLevel level, ByteBuffer raw, const LoadThreads&) {
    return decodeMarkedWithErrors(std::move(raw), firstInvalidAt(level, true));
}

}  // namespace marlwick

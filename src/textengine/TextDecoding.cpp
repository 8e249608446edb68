// Decoding works in the file's own buffer. Valid UTF-8 stays where it is;
// the other two cases grow the buffer to the decoded size first and then
// decode in place (Windows-1252 from the end backwards, a marked file with
// broken sequences forwards), so a load never holds the file twice.
#include "textengine/TextDecoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "textengine/DelimitedLoaderLevels.h"
#include "textengine/MarkedText.h"
#include "parallel/ParallelWork.h"
#include "textengine/Utf8Scan.h"
#include "textengine/Windows1252.h"

namespace marlwick {
namespace {

using blocks::kBlock;
using blocks::lowBits;

constexpr unsigned char kMark[3] = {0xEF, 0xBB, 0xBF};

DecodedText decodedText(ByteBuffer bytes, std::size_t start, TextEncoding encoding) {
    DecodedText out;
    out.encoding = encoding;
    out.start = start;
    out.size = bytes.size() - start;
    out.bytes = std::move(bytes);
    return out;
}

// Position of the first byte that starts no valid sequence, or n. Blocks of
// ASCII are skipped whole; within a block only the non-ASCII bytes are
// looked at.
template <class Isa>
std::size_t firstInvalidWith(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    while (n - i >= kBlock) {
        const uint64_t high = Isa::high(p + i);
        const std::size_t blockEnd = i + kBlock;
        std::size_t at = i;
        for (uint64_t rest = high; rest; rest = at < blockEnd ? high & ~lowBits(static_cast<unsigned>(at - i)) : 0) {
            at = i + static_cast<std::size_t>(std::countr_zero(rest));
            const std::size_t len = validSequence(p + at, n - at);
            if (len == 0) return at;
            at += len;
        }
        i = at > blockEnd ? at : blockEnd;
    }
    while (i < n) {
        const std::size_t len = validSequence(p + i, n - i);
        if (len == 0) return i;
        i += len;
    }
    return n;
}

// Where a scan that stopped at position i must restart to see whole
// sequences: at the lead of a sequence running on past i, if any.
std::size_t sequenceStartBefore(const unsigned char* p, std::size_t i) {
    for (std::size_t k = 1; k <= 3 && k <= i; ++k) {
        const unsigned char b = p[i - k];
        if ((b & 0xC0) == 0x80) continue;
        const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return len > k ? i - k : i;
    }
    return i;
}

#if MARLWICK_HAS_X86_SIMD
// UTF-8 checked 32 bytes at a time. Every error shows in a byte and the one
// before it, except a missing third or fourth byte, which shows against the
// lead two or three bytes back. Three table lookups (the high and low half
// of the byte before, the high half of the byte itself) give the classes of
// errors each half allows; a class that all three allow is present:
//   bit 0  a lead not followed by a continuation
//   bit 1  a continuation after ASCII
//   bit 2  E0 then 80..9F (overlong)
//   bit 3  F4 then 90..BF, or F5..FF then 90..BF (beyond U+10FFFF)
//   bit 4  ED then A0..BF (surrogate)
//   bit 5  C0 or C1 then a continuation (overlong)
//   bit 6  F0 then 80..8F (overlong), or F5..FF then 80..8F
//   bit 7  a continuation after a continuation
// Bit 7 is an error only where the byte is not the third or fourth of a
// sequence, which the bytes two and three back tell (E0 or more, F0 or more):
// the two must agree.
struct Utf8Tables {
    static constexpr unsigned char kHigh1[16] = {0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02,
                                                 0x80, 0x80, 0x80, 0x80, 0x21, 0x01, 0x15, 0x49};
    static constexpr unsigned char kLow1[16] = {0xE7, 0xA3, 0x83, 0x83, 0x8B, 0xCB, 0xCB, 0xCB,
                                                0xCB, 0xCB, 0xCB, 0xCB, 0xCB, 0xDB, 0xCB, 0xCB};
    static constexpr unsigned char kHigh2[16] = {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                                                 0xE6, 0xAE, 0xBA, 0xBA, 0x01, 0x01, 0x01, 0x01};
};

MARLWICK_AVX2_TARGET __m256i table(const unsigned char (&t)[16]) {
    const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
    return _mm256_broadcastsi128_si256(half);
}

// The 64 bytes at p, with the three before them readable: no error in them.
MARLWICK_AVX2_TARGET bool utf8BlockValid(const unsigned char* p) {
    const __m256i high1 = table(Utf8Tables::kHigh1);
    const __m256i low1 = table(Utf8Tables::kLow1);
    const __m256i high2 = table(Utf8Tables::kHigh2);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    __m256i errors = _mm256_setzero_si256();
    for (int half = 0; half < 2; ++half) {
        const unsigned char* q = p + 32 * half;
        const __m256i cur = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        const __m256i prev1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q - 1));
        const __m256i prev2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q - 2));
        const __m256i prev3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q - 3));
        const __m256i byHigh1 = _mm256_shuffle_epi8(high1, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble));
        const __m256i byLow1 = _mm256_shuffle_epi8(low1, _mm256_and_si256(prev1, nibble));
        const __m256i byHigh2 = _mm256_shuffle_epi8(high2, _mm256_and_si256(_mm256_srli_epi16(cur, 4), nibble));
        const __m256i special = _mm256_and_si256(_mm256_and_si256(byHigh1, byLow1), byHigh2);
        const __m256i third = _mm256_subs_epu8(prev2, _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
        const __m256i fourth = _mm256_subs_epu8(prev3, _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
        const __m256i mustContinue =
            _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
        errors = _mm256_or_si256(errors, _mm256_xor_si256(mustContinue, special));
    }
    return _mm256_testz_si256(errors, errors) != 0;
}

// Block checks find that something is wrong; the byte-wise scan, from the
// start of the sequence the first failing block may have cut, finds what.
std::size_t firstInvalidAvx2(const unsigned char* p, std::size_t n) {
    auto exactFrom = [&](std::size_t i) {
        const std::size_t from = sequenceStartBefore(p, i);
        return from + firstInvalidWith<blocks::Sse2>(p + from, n - from);
    };
    alignas(32) unsigned char padded[3 + kBlock + 29] = {};  // three bytes of context, a block
    std::size_t i = 0;
    if (n >= kBlock) {
        std::memcpy(padded + 3, p, kBlock);
        if (!utf8BlockValid(padded + 3)) return exactFrom(0);
        i = kBlock;
    }
    for (; n - i >= kBlock; i += kBlock)
        if (!utf8BlockValid(p + i)) return exactFrom(i);
    // The rest, followed by zero bytes, which show a sequence cut by the end.
    std::memset(padded, 0, sizeof padded);
    const std::size_t context = i < 3 ? i : 3;
    if (context + (n - i) > 0) std::memcpy(padded + 3 - context, p + i - context, context + (n - i));
    return utf8BlockValid(padded + 3) ? n : exactFrom(i);
}
#endif

}  // namespace

std::size_t pastContinuations(const unsigned char* p, std::size_t at, std::size_t end) {
    for (int k = 0; k < 3 && at < end && (p[at] & 0xC0) == 0x80; ++k) ++at;
    return at;
}

FirstInvalid firstInvalidAt(blocks::SimdLevel level, bool errorsExpected) {
    switch (level) {
#if MARLWICK_HAS_X86_SIMD
    case blocks::SimdLevel::Avx2: return errorsExpected ? firstInvalidWith<blocks::Sse2> : firstInvalidAvx2;
    case blocks::SimdLevel::Sse2: return firstInvalidWith<blocks::Sse2>;
#endif
    default: return firstInvalidWith<blocks::Portable>;
    }
}

namespace {

// Whether the n bytes at p are all valid UTF-8, checked in pieces on the
// workers, each piece arriving whole.
bool allValid(blocks::SimdLevel level, const unsigned char* p, std::size_t n, const LoadThreads& threads) {
    if (!loadsInPieces(threads, n)) return firstInvalidAt(level)(p, n) == n;
    const unsigned workers = loadWorkers(threads);
    std::vector<std::size_t> starts{0};
    for (unsigned i = 1; i < workers; ++i)
        if (const std::size_t at = pieceBegin(n, workers, i); at >= starts.back() + 4 && at < n) starts.push_back(at);
    Utf8PieceCheck check(p, starts, n, level);
    runPieces(starts.size(), [&](std::size_t i) { check.arrived(i, i + 1 < starts.size() ? starts[i + 1] : n); });
    return check.valid();
}

}  // namespace

Utf8PieceCheck::Utf8PieceCheck(const unsigned char* text, std::vector<std::size_t> starts, std::size_t n,
                               blocks::SimdLevel level)
    : m_text(text), m_starts(std::move(starts)), m_n(n), m_firstInvalid(firstInvalidAt(level)),
      m_pieces(m_starts.size()) {}

void Utf8PieceCheck::arrived(std::size_t i, std::size_t to) {
    Piece& piece = m_pieces[i];
    const std::size_t end = pieceEnd(i);
    if (!piece.started) {
        piece.begin = i == 0 ? 0 : pastContinuations(m_text, m_starts[i], end);
        piece.checked = piece.begin;
        piece.started = true;
    }
    // The text's last piece is checked to its very end; any other stops
    // short of a sequence that may go on in the bytes still to come.
    // Only this piece's own bytes are looked at: the others are still being
    // written.
    const std::size_t own = m_starts[i];
    const std::size_t upTo = i + 1 == m_pieces.size() && to == end
                                 ? to
                                 : std::max(piece.checked, own + sequenceStartBefore(m_text + own, to - own));
    if (!piece.valid || upTo <= piece.checked) return;
    const std::size_t size = upTo - piece.checked;
    piece.valid = m_firstInvalid(m_text + piece.checked, size) == size;
    piece.checked = upTo;
}

bool Utf8PieceCheck::valid() const {
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        const Piece& piece = m_pieces[i];
        if (!piece.valid) return false;
        // From where this piece's check stopped to where the next one's began.
        const std::size_t to = i + 1 < m_pieces.size() ? m_pieces[i + 1].begin : m_n;
        if (to > piece.checked && m_firstInvalid(m_text + piece.checked, to - piece.checked) != to - piece.checked)
            return false;
    }
    return true;
}

DecodedText decodeFileTextAt(blocks::SimdLevel level, ByteBuffer raw, const LoadThreads& threads,
                             std::optional<bool> allValidKnown) {
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    const std::size_t n = raw.size();
    const bool marked = n >= 3 && std::memcmp(p, kMark, 3) == 0;
    // The mark is itself a valid sequence, so a check of all the bytes
    // answers for the text after it too.
    const bool valid = allValidKnown ? *allValidKnown : allValid(level, p + (marked ? 3 : 0), n - (marked ? 3 : 0), threads);
    if (!marked && !valid) {
        // Where the first invalid byte is: one exact scan up to it, only for
        // a text that has one, before the decode moves every byte.
        const std::size_t at = firstInvalidAt(level)(p, n);
        const std::optional<TextPlace> place = at < n ? std::optional(placeOf(p, n, at)) : std::nullopt;
        DecodedText out = decodedText(decodeWindows1252(level, std::move(raw), threads), 0, TextEncoding::Windows1252);
        out.firstInvalid = place;
        return out;
    }
    if (marked && !valid)
        return decodeMarked(level, std::move(raw), threads);
    return marked ? decodedText(std::move(raw), 3, TextEncoding::Utf8WithMark)
                  : decodedText(std::move(raw), 0, TextEncoding::Utf8);
}

TextPlace placeOf(const unsigned char* p, std::size_t n, std::size_t at) {
    const char* text = reinterpret_cast<const char*>(p);
    // Lines end at CR (CR LF as one end) where the text has one, else at LF.
    const char end = std::memchr(text, '\r', n) ? '\r' : '\n';
    TextPlace place;
    place.line = 1 + std::count(text, text + at, end);
    const void* lastEnd = ::memrchr(text, end, at);
    std::size_t lineStart = lastEnd ? static_cast<std::size_t>(static_cast<const char*>(lastEnd) - text) + 1 : 0;
    if (end == '\r' && lineStart < at && text[lineStart] == '\n') ++lineStart;
    place.column = 1 + std::count_if(p + lineStart, p + at, [](unsigned char b) { return (b & 0xC0) != 0x80; });
    return place;
}

namespace {

// The bytes after a mark, when they are all valid UTF-8: the usual case,
// which needs no copy.
std::optional<std::string_view> validAfterMark(std::string_view bytes, bool& marked) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    marked = bytes.size() >= 3 && std::memcmp(p, kMark, 3) == 0;
    const std::string_view text = bytes.substr(marked ? 3 : 0);
    const auto* q = reinterpret_cast<const unsigned char*>(text.data());
    if (firstInvalidAt(blocks::bestSimdLevel())(q, text.size()) != text.size()) return std::nullopt;
    return text;
}

}  // namespace

TextReading decodeText(std::string& bytes) {
    bool marked = false;
    if (validAfterMark(bytes, marked)) {
        bytes.erase(0, marked ? 3 : 0);
        return {marked ? TextEncoding::Utf8WithMark : TextEncoding::Utf8, std::nullopt};
    }
    const DecodedText decoded = decodeFileText(ByteBuffer::copyOf(bytes.data(), bytes.size()), {}, false);
    bytes.assign(decoded.bytes.data() + decoded.start, decoded.size);
    return decoded.reading();
}

std::string_view asUtf8(std::string_view bytes, std::string& storage) {
    bool marked = false;
    if (const std::optional<std::string_view> text = validAfterMark(bytes, marked)) return *text;
    storage.assign(bytes);
    decodeText(storage);
    return storage;
}

bool isValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    return firstInvalidAt(blocks::bestSimdLevel())(p, bytes.size()) == bytes.size();
}

TextEncoding detectEncoding(std::string_view bytes) {
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), kMark, 3) == 0) return TextEncoding::Utf8WithMark;
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

DecodedText decodeFileText(ByteBuffer raw, const LoadThreads& threads, std::optional<bool> allValid) {
    return decodeFileTextAt(blocks::bestSimdLevel(), std::move(raw), threads, allValid);
}

}  // namespace marlwick

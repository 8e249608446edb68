#pragma once
// Text scanned 64 bytes at a time. For a block, one 64-bit mask per chosen
// character has bit i set when byte i is that character, so the scanners of
// the loader and the decoder step from one interesting byte to the next with
// bit operations instead of looking at every byte.
//
// Each instruction set is a policy with the same static members:
//   match<Cs...>(p)  the masks of the 64 bytes at p, one per character
//   high(p)          the mask of the bytes at p that are not ASCII
//   pack(p, keep, out)
//                    copies the bytes of p whose bit is set in `keep` to out,
//                    in order, and returns their number; may write up to 64
//                    bytes at out whatever the number, but never, when out
//                    <= p, over a byte of p before reading it
//   count(x)         the set bits of x
//   Below{mask}.below(at)
//                    the set bits of mask below bit `at` (at most 64)
// Portable runs anywhere; Sse2 is the x86-64 baseline; Avx2 needs a CPU check
// (simdLevelSupported) and is compiled for that CPU alone, so its callers
// must carry the same target attribute (MARLWICK_AVX2_TARGET).
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#define MARLWICK_HAS_X86_SIMD 1
#define MARLWICK_AVX2_TARGET __attribute__((target("avx2,bmi,bmi2,popcnt")))
#else
#define MARLWICK_HAS_X86_SIMD 0
#endif

namespace marlwick::blocks {

inline constexpr std::size_t kBlock = 64;

// Bits 0 .. n-1 (n may be 64).
constexpr uint64_t lowBits(unsigned n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

enum class SimdLevel { Portable, Sse2, Avx2 };

// Whether this build and this CPU can run a level.
bool simdLevelSupported(SimdLevel level);
// The fastest supported level.
SimdLevel bestSimdLevel();

// Copies the set runs of `keep` one run at a time; exact, writes nothing
// beyond what it returns. A run may overlap where it goes.
inline std::size_t packRuns(const unsigned char* p, uint64_t keep, unsigned char* out) {
    std::size_t written = 0;
    while (keep) {
        const auto begin = static_cast<unsigned>(std::countr_zero(keep));
        const auto len = static_cast<unsigned>(std::countr_one(keep >> begin));
        std::memmove(out + written, p + begin, len);
        written += len;
        keep &= ~lowBits(begin + len);
    }
    return written;
}

// Byte i of the 8 at p as bits 8i to 8i + 7 of a word, and back, whatever
// the machine's byte order (on x86 each is one move).
inline uint64_t loadWord(const unsigned char* p) {
    uint64_t x = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&x, p, 8);
#else
    for (unsigned i = 0; i < 8; ++i) x |= uint64_t{p[i]} << (8 * i);
#endif
    return x;
}
inline void storeWord(unsigned char* p, uint64_t x) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(p, &x, 8);
#else
    for (unsigned i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(x >> (8 * i));
#endif
}

// Set bits of a 64-bit word, for levels without a popcount instruction: a
// few shifts, adds and one multiply, inline (where the compiler would call a
// library routine).
constexpr unsigned countBitsWithoutPopcount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
}

// The set bits of one mask below many positions (at most 64), counted with a
// popcount instruction each time.
struct CountedBits {
    uint64_t mask;
    unsigned below(unsigned at) const { return static_cast<unsigned>(std::popcount(mask & lowBits(at))); }
};

// For each byte value m, its set bits below bit i.
struct BitsBelowTable {
    unsigned char count[256][8] = {};
    constexpr BitsBelowTable() {
        for (unsigned m = 0; m < 256; ++m)
            for (unsigned i = 1; i < 8; ++i)
                count[m][i] = static_cast<unsigned char>(count[m][i - 1] + ((m >> (i - 1)) & 1));
    }
};
inline constexpr BitsBelowTable kBitsBelow;

// The same without a popcount instruction: the counts below each byte are
// worked out once for the mask, then each position adds its own byte's bits
// below it from a table. The counts and the mask's bytes are kept as bytes,
// so that a position finds its own with a load instead of a shift.
class TabledBits {
public:
    explicit TabledBits(uint64_t mask) {
        uint64_t x = mask - ((mask >> 1) & 0x5555555555555555ull);
        x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;  // each byte's own count
        const uint64_t sums = x * 0x0101010101010101ull;  // byte i: the counts of bytes 0 .. i
        storeWord(m_maskBytes, mask);
        storeWord(m_before, sums << 8);
        m_before[8] = static_cast<unsigned char>(sums >> 56);
        m_maskBytes[8] = 0;
    }
    unsigned below(unsigned at) const {
        const unsigned byte = at >> 3;
        return unsigned{m_before[byte]} + kBitsBelow.count[m_maskBytes[byte]][at & 7];
    }

private:
    // Byte i (0 .. 7) of the mask, and the set bits of its bytes 0 .. i - 1;
    // entry 8 stands for position 64: no bits of its own, all of them below.
    unsigned char m_maskBytes[9];
    unsigned char m_before[9];
};

// How to gather the kept bytes of an 8-byte group to its front, for each
// byte mask m of the group: `keep[m]` has the kept bytes' bits, and
// `move[j][m]` the bytes that move down 2^j places in step j, where they
// stand by then. A kept byte moves down by the number of dropped bytes below
// it, in steps of 1, 2 and 4 places by the bits of that number; a byte never
// lands on one that stays, since the bytes between two kept ones are all
// dropped. One array per step, so that each is indexed by m alone.
struct GroupPackTable {
    uint64_t keep[256] = {};
    uint64_t move[3][256] = {};
    unsigned char count[256] = {};
    constexpr GroupPackTable() {
        for (unsigned m = 0; m < 256; ++m) {
            unsigned at[8] = {};
            unsigned shift[8] = {};
            unsigned kept = 0;
            for (unsigned i = 0; i < 8; ++i) {
                if (!(m & (1u << i))) continue;
                keep[m] |= uint64_t{0xFF} << (8 * i);
                at[kept] = i;
                shift[kept] = i - kept;
                ++kept;
            }
            for (unsigned j = 0; j < 3; ++j)
                for (unsigned k = 0; k < kept; ++k)
                    if (shift[k] & (1u << j)) {
                        move[j][m] |= uint64_t{0xFF} << (8 * at[k]);
                        at[k] -= 1u << j;
                    }
            count[m] = static_cast<unsigned char>(kept);
        }
    }
};
inline constexpr GroupPackTable kGroupPack;

// The kept bytes of one group, gathered to its front.
[[gnu::always_inline]] inline uint64_t packGroup(uint64_t x, unsigned m) {
    x &= kGroupPack.keep[m];
    for (unsigned j = 0; j < 3; ++j) {
        const uint64_t moving = x & kGroupPack.move[j][m];
        x = (x ^ moving) | (moving >> (8u << j));
    }
    return x;
}

// Copies the kept bytes 8 at a time, in a 64-bit word, without a branch:
// the dropped bytes are cleared, then the kept ones move down in the three
// steps of the table, and the group is stored whole. Each group's bytes are
// read before anything is written for it, and what is written for group g
// ends at most 8 bytes past out + 8 g, so with out <= p no byte of p is
// overwritten before it is read. Writes at most 64 bytes.
inline std::size_t packGroups(const unsigned char* p, uint64_t keep, unsigned char* out) {
    std::size_t written = 0;
#pragma GCC unroll 8
    for (unsigned group = 0; group < 8; ++group) {
        const unsigned m = static_cast<unsigned>(keep >> (8 * group)) & 0xFF;
        storeWord(out + written, packGroup(loadWord(p + 8 * group), m));
        written += kGroupPack.count[m];
    }
    return written;
}

// Without vector instructions, 8 bytes at a time in a 64-bit word: byte i of
// the group is bits 8i to 8i + 7 whatever the machine's byte order.
struct Portable {
    static uint64_t word(const unsigned char* p) { return loadWord(p); }
    // Bit i set for each byte i of x whose top bit is set.
    static uint64_t gatherTopBits(uint64_t x) {
        return (((x >> 7) & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56;
    }
    // Bit i set for each byte i of x equal to c: a byte of y is zero exactly
    // where x holds c, and the top bit below is set exactly in those bytes
    // (adding 0x7F to the low seven bits carries into no other byte).
    static uint64_t equalBytes(uint64_t x, unsigned char c) {
        constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
        const uint64_t y = x ^ (0x0101010101010101ull * c);
        return gatherTopBits(~(((y & kLow7) + kLow7) | y | kLow7));
    }
    template <unsigned char... Cs>
    static std::array<uint64_t, sizeof...(Cs)> match(const unsigned char* p) {
        std::array<uint64_t, sizeof...(Cs)> masks{};
        for (unsigned group = 0; group < 8; ++group) {
            const uint64_t x = word(p + 8 * group);
            std::size_t j = 0;
            ((masks[j++] |= equalBytes(x, Cs) << (8 * group)), ...);
        }
        return masks;
    }
    static uint64_t high(const unsigned char* p) {
        uint64_t mask = 0;
        for (unsigned group = 0; group < 8; ++group) mask |= gatherTopBits(word(p + 8 * group)) << (8 * group);
        return mask;
    }
    static std::size_t pack(const unsigned char* p, uint64_t keep, unsigned char* out) {
        return packGroups(p, keep, out);
    }
    static unsigned count(uint64_t x) { return countBitsWithoutPopcount(x); }
    using Below = TabledBits;
};

#if MARLWICK_HAS_X86_SIMD
struct Sse2 {
    static uint64_t bits(__m128i a, __m128i b, __m128i c, __m128i d) {
        return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(a))) |
               static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(b))) << 16 |
               static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(c))) << 32 |
               static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(d))) << 48;
    }
    struct Block {
        __m128i v[4];
        explicit Block(const unsigned char* p) {
            for (int i = 0; i < 4; ++i) v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        }
        uint64_t equal(unsigned char ch) const {
            const __m128i c = _mm_set1_epi8(static_cast<char>(ch));
            return bits(_mm_cmpeq_epi8(v[0], c), _mm_cmpeq_epi8(v[1], c), _mm_cmpeq_epi8(v[2], c),
                        _mm_cmpeq_epi8(v[3], c));
        }
    };
    template <unsigned char... Cs>
    static std::array<uint64_t, sizeof...(Cs)> match(const unsigned char* p) {
        const Block block(p);
        return {block.equal(Cs)...};
    }
    static uint64_t high(const unsigned char* p) {
        const Block b(p);
        return bits(b.v[0], b.v[1], b.v[2], b.v[3]);
    }
    static std::size_t pack(const unsigned char* p, uint64_t keep, unsigned char* out) {
        return packGroups(p, keep, out);
    }
    static unsigned count(uint64_t x) { return countBitsWithoutPopcount(x); }
    using Below = TabledBits;
};

// For each byte mask, the positions of its set bits, as a shuffle that
// gathers those bytes of an 8-byte group to its front.
struct PackTable {
    alignas(8) unsigned char shuffle[256][8] = {};
    constexpr PackTable() {
        for (unsigned m = 0; m < 256; ++m) {
            unsigned k = 0;
            for (unsigned i = 0; i < 8; ++i)
                if (m & (1u << i)) shuffle[m][k++] = static_cast<unsigned char>(i);
        }
    }
};
inline constexpr PackTable kPackTable;

struct Avx2 {
    struct Block {
        __m256i lo, hi;
        MARLWICK_AVX2_TARGET explicit Block(const unsigned char* p)
            : lo(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))),
              hi(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32))) {}
        MARLWICK_AVX2_TARGET uint64_t equal(unsigned char ch) const {
            const __m256i c = _mm256_set1_epi8(static_cast<char>(ch));
            return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, c)))) |
                   static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, c))))
                       << 32;
        }
    };
    template <unsigned char... Cs>
    MARLWICK_AVX2_TARGET static std::array<uint64_t, sizeof...(Cs)> match(const unsigned char* p) {
        const Block block(p);
        return {block.equal(Cs)...};
    }
    MARLWICK_AVX2_TARGET static uint64_t high(const unsigned char* p) {
        const Block b(p);
        return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(b.lo))) |
               static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(b.hi))) << 32;
    }
    MARLWICK_AVX2_TARGET static unsigned count(uint64_t x) { return static_cast<unsigned>(std::popcount(x)); }
    using Below = CountedBits;
    MARLWICK_AVX2_TARGET static std::size_t pack(const unsigned char* p, uint64_t keep, unsigned char* out) {
        std::size_t written = 0;
        for (unsigned group = 0; group < 8; ++group) {
            const unsigned m = static_cast<unsigned>(keep >> (8 * group)) & 0xFF;
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8 * group));
            const __m128i order = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPackTable.shuffle[m]));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + written), _mm_shuffle_epi8(bytes, order));
            written += static_cast<std::size_t>(std::popcount(m));
        }
        return written;
    }
};
#endif

// The level every CPU of the build's architecture runs, for scans too short
// to be worth a CPU check.
#if MARLWICK_HAS_X86_SIMD
using Baseline = Sse2;
#else
using Baseline = Portable;
#endif

// A walk over text in blocks of 64 bytes. Whole blocks are read where they
// lie; the last, shorter one from a copy padded with zero bytes. A scanner
// that compacts the text in place may write into the block it reads, as long
// as it reads each byte before it writes where that byte was.
class BlockCursor {
public:
    BlockCursor(const unsigned char* text, std::size_t size) : m_text(text), m_size(size) {}

    // Moves to the next block; false past the end of the text.
    bool advance() {
        if (m_started) m_offset += kBlock;
        m_started = true;
        if (m_offset >= m_size) return false;
        m_bytes = m_text + m_offset;
        if (m_size - m_offset < kBlock) {
            std::memset(m_tail, 0, kBlock);
            std::memcpy(m_tail, m_bytes, m_size - m_offset);
            m_bytes = m_tail;
        }
        return true;
    }

    const unsigned char* bytes() const { return m_bytes; }
    std::size_t offset() const { return m_offset; }
    bool isCopy() const { return m_bytes == m_tail; }
    // Bits of the bytes that belong to the text.
    uint64_t inText() const {
        const std::size_t left = m_size - m_offset;
        return left >= kBlock ? ~uint64_t{0} : lowBits(static_cast<unsigned>(left));
    }

private:
    const unsigned char* m_text;
    std::size_t m_size;
    std::size_t m_offset = 0;
    bool m_started = false;
    const unsigned char* m_bytes = nullptr;
    alignas(32) unsigned char m_tail[kBlock] = {};
};

}  // namespace marlwick::blocks

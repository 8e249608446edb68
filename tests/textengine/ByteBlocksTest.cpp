// The block primitives of every level against plain loops: packing (also in
// place, as the loader packs) and counting the bits below a position.
#include <gtest/gtest.h>

#include <bit>
#include <numeric>
#include <random>
#include <vector>

#include "textengine/ByteBlocks.h"

namespace marlwick::blocks {
namespace {

// The kept bytes of the 64 at p, one by one.
std::vector<unsigned char> keptBytes(const unsigned char* p, uint64_t keep) {
    std::vector<unsigned char> kept;
    for (unsigned i = 0; i < 64; ++i)
        if ((keep >> i) & 1) kept.push_back(p[i]);
    return kept;
}

// Every byte mask in every group, the others random, and random masks with
// few, many and half the bytes kept.
std::vector<uint64_t> packMasks() {
    std::mt19937_64 rng(13);
    std::vector<uint64_t> masks;
    for (unsigned group = 0; group < 8; ++group)
        for (uint64_t m = 0; m < 256; ++m) {
            const uint64_t others = rng() & ~(uint64_t{0xFF} << (8 * group));
            masks.push_back(others | (m << (8 * group)));
        }
    for (int i = 0; i < 2000; ++i) {
        masks.push_back(rng() & rng() & rng());
        masks.push_back(rng() | rng() | rng());
        masks.push_back(rng());
    }
    masks.push_back(0);
    masks.push_back(~uint64_t{0});
    return masks;
}

template <class Isa>
void expectPacksAsLoop(const char* level) {
    // Distinct bytes, so that a byte out of place or order shows.
    unsigned char source[64];
    std::iota(source, source + 64, static_cast<unsigned char>(100));
    for (const uint64_t keep : packMasks()) {
        const auto expected = keptBytes(source, keep);
        unsigned char out[64 + 8] = {};
        const std::size_t n = Isa::pack(source, keep, out);
        ASSERT_EQ(n, expected.size()) << level << " mask " << std::hex << keep;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out)) << level << " mask " << std::hex << keep;

        // In place, from the start of the block and from behind it.
        for (const std::size_t behind : {std::size_t{0}, std::size_t{5}}) {
            unsigned char buffer[8 + 64];
            std::copy(source, source + 64, buffer + 8);
            unsigned char* at = buffer + 8 - behind;
            ASSERT_EQ(Isa::pack(buffer + 8, keep, at), expected.size()) << level;
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), at))
                << level << " in place, " << behind << " behind, mask " << std::hex << keep;
        }
    }
}

template <class Isa>
void expectCountsAsLoop(const char* level) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 500; ++i) {
        const uint64_t mask = i == 0 ? ~uint64_t{0} : i == 1 ? 0 : rng() & (i % 3 ? rng() : ~uint64_t{0});
        ASSERT_EQ(Isa::count(mask), static_cast<unsigned>(std::popcount(mask))) << level;
        const typename Isa::Below below{mask};
        for (unsigned at = 0; at <= 64; ++at)
            ASSERT_EQ(below.below(at), static_cast<unsigned>(std::popcount(mask & lowBits(at))))
                << level << " mask " << std::hex << mask << std::dec << " at " << at;
    }
}

TEST(ByteBlocks, PackKeepsTheKeptBytesInOrderAtEveryLevel) {
    expectPacksAsLoop<Portable>("portable");
#if MARLWICK_HAS_X86_SIMD
    expectPacksAsLoop<Sse2>("sse2");
    if (simdLevelSupported(SimdLevel::Avx2)) expectPacksAsLoop<Avx2>("avx2");
#endif
}

TEST(ByteBlocks, BitsBelowEveryPositionAtEveryLevel) {
    expectCountsAsLoop<Portable>("portable");
#if MARLWICK_HAS_X86_SIMD
    expectCountsAsLoop<Sse2>("sse2");
    if (simdLevelSupported(SimdLevel::Avx2)) expectCountsAsLoop<Avx2>("avx2");
#endif
}

}  // namespace
}  // namespace marlwick::blocks

// Loading files no one should have to load: storage that must stay
// proportional to the fields present, binary bytes, broken UTF-8 and very
// long lines. Nothing may crash, lose a byte or grow with rows x columns.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "document/LoadFile.h"
#include "textengine/TextDecoding.h"
#include "platform/file/FileInput.h"
#include "support/HostFixture.h"
#include "support/LiteralLoader.h"
#include "support/PieceOrders.h"

namespace marlwick {
namespace {

class LoaderRobustness : public test::HostFixture {
protected:
    const CellTable& cells() { return state.m_strCells; }
    int64_t storedFields() {
        int64_t fields = 0;
        for (int64_t r = 0; r < cells().rowCount(); ++r) fields += cells().storedFields(r);
        return fields;
    }
};

// One line of a million fields over a million short lines: a full table
// would hold 10^12 cells; the store holds the text and one end per field.
TEST_F(LoaderRobustness, StorageFollowsTheFieldsPresent) {
    std::string file;
    file.reserve(21u << 20);
    char buf[32];
    for (int f = 0; f < 1'000'000; ++f) {
        std::snprintf(buf, sizeof buf, "%sf%06d", f ? "\t" : "", f);
        file += buf;
    }
    file += "\r\n";
    for (int r = 0; r < 1'000'000; ++r) {
        std::snprintf(buf, sizeof buf, "%08d\tab\r\n", r);
        file += buf;
    }
    ASSERT_GT(file.size(), 20u << 20);
    ASSERT_TRUE(tryLoad(file));

    EXPECT_EQ(grid.Rows(), 1'000'000);
    EXPECT_EQ(grid.Cols(), 1'000'000);
    const int64_t fields = storedFields();
    EXPECT_EQ(fields, 3'000'000);
    const auto rows = static_cast<std::size_t>(grid.Rows()) + 1;
    EXPECT_LE(cells().bytesHeld(), file.size() + 16 * static_cast<std::size_t>(fields) + 8 * (rows + 1));

    EXPECT_EQ(grid.GetCellText(0, 0), "f000000");
    EXPECT_EQ(grid.GetCellText(0, 999'999), "f999999");
    EXPECT_EQ(grid.GetCellText(1, 0), "00000000");
    EXPECT_EQ(grid.GetCellText(1'000'000, 1), "ab");
    for (auto [r, c] : {std::pair{1, 2}, {500'000, 999'999}, {1'000'000, 2}, {1'000'001, 0}})
        EXPECT_EQ(grid.GetCellText(r, c), "") << r << "," << c;
    EXPECT_EQ(grid.GetCellValue(777, 123'456), Currency{});
}

// Every byte value, NUL included, in a megabyte of noise: the cells are what
// the literal algorithm gives, and every one is valid UTF-8.
TEST_F(LoaderRobustness, BinaryBytes) {
    std::mt19937 rng(5);
    std::string file(1u << 20, '\0');
    for (char& c : file) c = static_cast<char>(rng());
    for (ImportFormats format : {eTabFormat, eCommaFormat}) {
        ASSERT_TRUE(tryLoad(file, format));
        const auto literal = test::literalLoad(test::literalDecode(file), format);
        ASSERT_TRUE(literal);
        ASSERT_EQ(grid.Rows(), literal->rows);
        ASSERT_EQ(grid.Cols(), literal->cols);
        for (int32_t r = 0; r <= literal->rows; ++r) {
            for (int32_t c = 0; c < literal->cols; ++c) {
                const std::string text = grid.GetCellText(r, c);
                ASSERT_EQ(text, literal->cells[r][c]) << r << "," << c;
                ASSERT_TRUE(isValidUtf8(text)) << r << "," << c;
            }
        }
    }
}

TEST_F(LoaderRobustness, NulBytesAreText) {
    ASSERT_TRUE(tryLoad(std::string(70'000, '\0')));
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.GetCellText(0, 0), std::string(70'000, '\0'));

    ASSERT_TRUE(tryLoad(std::string("\0,\0\"\0,\0\"\r\n\0", 11), eCommaFormat));
    EXPECT_EQ(grid.GetCellText(0, 0), std::string(1, '\0'));
    EXPECT_EQ(grid.GetCellText(0, 1), std::string("\0\0,\0", 4));
    EXPECT_EQ(grid.GetCellText(1, 0), std::string(1, '\0'));
}

// Broken UTF-8 without a mark makes the file Windows-1252, every byte its own
// character; with a mark, each byte that starts no valid sequence becomes
// U+FFFD and the rest stays.
TEST_F(LoaderRobustness, InvalidUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string unmarked;
        std::string marked;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<Case> cases = {
        {"truncated at the end", "\xE2\x82", "\xC3\xA2\xE2\x80\x9A", fffd + fffd},
        {"truncated before a tab", "\xE2\x82\tx", "\xC3\xA2\xE2\x80\x9A", fffd + fffd},
        {"overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF", fffd + fffd},
        {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", fffd + fffd + fffd},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC", fffd + fffd + fffd + fffd},
        {"undefined Windows-1252 byte", "\x81\xC3\xA9", "\xC2\x81\xC3\x83\xC2\xA9", fffd + "\xC3\xA9"},
        {"lone continuation among ASCII", "ab\x80" "cd", "ab\xE2\x82\xAC" "cd", "ab" + fffd + "cd"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(tryLoad(c.bytes)) << c.name;
        EXPECT_EQ(grid.GetCellText(0, 0), c.unmarked) << c.name;
        ASSERT_TRUE(tryLoad("\xEF\xBB\xBF" + c.bytes)) << c.name;
        EXPECT_EQ(grid.GetCellText(0, 0), c.marked) << c.name;
    }

    // Far apart in a long file: the decoding in place keeps every other byte.
    std::string file(300'000, 'a');
    for (std::size_t at : {0u, 63u, 64u, 100'000u, 299'999u}) file[at] = '\xFF';
    ASSERT_TRUE(tryLoad("\xEF\xBB\xBF" + file));
    const std::string text = grid.GetCellText(0, 0);
    EXPECT_EQ(text.size(), 300'000u + 5 * 2);
    EXPECT_EQ(text.substr(0, 3), fffd);
    EXPECT_EQ(text.substr(3 + 61, 7), "a" + fffd + fffd);
    EXPECT_EQ(text.substr(text.size() - 4), "a" + fffd);
}

TEST_F(LoaderRobustness, LongSingleLines) {
    // A few megabytes of comma-separated fields and no line end at all.
    std::string line;
    for (int f = 0; f < 400'000; ++f) line += f ? ",\"a, b\"" : "first";
    ASSERT_TRUE(tryLoad(line, eCommaFormat));
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.Cols(), 400'000);
    EXPECT_EQ(grid.GetCellText(0, 0), "first");
    EXPECT_EQ(grid.GetCellText(0, 399'999), "a, b");

    // One field of 4 MB, ending in spaces to trim.
    std::string field(4u << 20, 'z');
    field.replace(field.size() - 100, 100, 100, ' ');
    ASSERT_TRUE(tryLoad(field + "\r\n"));
    EXPECT_EQ(grid.Cols(), 1);
    EXPECT_EQ(grid.GetCellText(0, 0), std::string((4u << 20) - 100, 'z'));

    // A file with Unix line ends is one line; its line feeds stay in the cells.
    std::string unix;
    for (int r = 0; r < 200'000; ++r) unix += "x\ty\n";
    ASSERT_TRUE(tryLoad(unix));
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.Cols(), 200'001);
    EXPECT_EQ(grid.GetCellText(0, 1), "y\nx");
    EXPECT_EQ(grid.GetCellText(0, 200'000), "y\n");
}

// The file read in pieces on the workers gives the bytes read on one thread,
// and its UTF-8 verdict is that of the whole text: pieces of whole huge pages
// (several of them in a 9 MB file, a last short one, a file under one page),
// multi-byte sequences across every cut and read step, a broken sequence at
// one, a marked file, and a missing file.
TEST_F(LoaderRobustness, FileReadOnWorkers) {
    std::mt19937 rng(99);
    std::string random(9u << 20, '\0');
    for (char& c : random) c = static_cast<char>(rng());
    // Sequences of 1 to 4 bytes in a 7-byte-free rhythm, so that some cross
    // every 2 MiB page and 512 KiB step.
    std::string valid;
    while (valid.size() < (9u << 20)) valid += "a\u00e9\u20ac\U0001F600bc";
    std::string broken = valid;
    broken[(4u << 20) + 1] = '\xff';
    std::string cutShort = valid.substr(0, (6u << 20) + 2);  // ends inside a sequence
    const std::string files[] = {dir.write("random.txt", random),  dir.write("valid.txt", valid),
                                 dir.write("broken.txt", broken),  dir.write("short.txt", cutShort),
                                 dir.write("marked.txt", "\xEF\xBB\xBF" + valid.substr(0, 5u << 20)),
                                 dir.write("small.txt", "a,b\r\nc"), dir.write("empty.txt", "")};
    for (const std::string& path : files) {
        const auto alone = readWholeFile(path);
        ASSERT_TRUE(alone);
        const std::string_view whole(alone->data(), alone->size());
        // Pieces of one 2 MiB page, several a worker, and one piece a worker.
        for (const unsigned workers : {1u, 2u, 3u, 7u}) {
            for (const std::size_t pieceBytes : {LoadThreads::kPieceBytes, std::size_t{64} << 20}) {
                const auto read = readFileOnWorkers(path, LoadThreads{workers, 0, pieceBytes});
                const std::string what = path + ", " + std::to_string(workers) + " workers, pieces of " +
                                         std::to_string(pieceBytes);
                ASSERT_TRUE(read) << what;
                EXPECT_EQ(std::string_view(read->bytes.data(), read->bytes.size()), whole) << what;
                EXPECT_EQ(read->allUtf8, std::optional<bool>(isValidUtf8(whole))) << what;
            }
        }
        // The pieces arriving last first.
        const PiecesInOrder lastFirst(test::backwards);
        const auto read = readFileOnWorkers(path, LoadThreads{7, 0});
        ASSERT_TRUE(read) << path << ", backwards";
        EXPECT_EQ(std::string_view(read->bytes.data(), read->bytes.size()), whole) << path << ", backwards";
        EXPECT_EQ(read->allUtf8, std::optional<bool>(isValidUtf8(whole))) << path << ", backwards";
    }
    EXPECT_FALSE(readFileOnWorkers((dir.path() / "missing.txt").string(), LoadThreads{3, 0}));
}

}  // namespace
}  // namespace marlwick

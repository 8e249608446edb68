#pragma once
// The code page of a file. A file that begins with a UTF-8 byte-order mark, or
// whose bytes are all valid UTF-8, is UTF-8 (the mark is dropped); any other
// file is Windows-1252. Either way the result is valid UTF-8, so every cell
// text the control hands out is valid UTF-8.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textengine/ByteBlocks.h"
#include "parallel/LoadThreads.h"
#include "marlwick/TextEncoding.h"
#include "support/ByteBuffer.h"

namespace marlwick {

struct DecodedText {
    ByteBuffer bytes;       // UTF-8
    std::size_t start = 0;  // first byte of the text (after a byte-order mark)
    std::size_t size = 0;   // bytes of text from `start`
    TextEncoding encoding = TextEncoding::Utf8;
    std::optional<TextPlace> firstInvalid;  // Windows-1252: why

    TextReading reading() const { return {encoding, firstInvalid}; }
};

bool isValidUtf8(std::string_view bytes);
TextEncoding detectEncoding(std::string_view bytes);

// Where the byte at `at` of the n bytes at p lies (marlwick/TextEncoding.h
// says how lines and columns count); the bytes before it are valid UTF-8.
TextPlace placeOf(const unsigned char* p, std::size_t n, std::size_t at);

// The UTF-8 check of a text that arrives piece by piece, run by the threads
// that fill it while the bytes are still in their caches. Each piece is
// checked up to the start of a sequence that may run on past what has
// arrived; the few bytes at each cut between pieces are checked at the end.
// Valid UTF-8 put together is valid UTF-8, so the text is valid exactly when
// every part is; and in a valid text every cut falls between sequences.
class Utf8PieceCheck {
public:
    // Piece i is [starts[i], starts[i + 1]), the last one up to n; starts[0]
    // is 0. Every piece but the last holds at least four bytes, so that no
    // sequence spans a whole piece and each piece's own bytes show where its
    // first sequence starts.
    Utf8PieceCheck(const unsigned char* text, std::vector<std::size_t> starts, std::size_t n,
                   blocks::SimdLevel level = blocks::bestSimdLevel());
    // The bytes of piece i up to `to` are in place. Called for each piece
    // only by the thread that fills it, with `to` growing, at least four
    // bytes at a time until the piece's end.
    void arrived(std::size_t piece, std::size_t to);
    // Whether the whole text is valid, once every piece has arrived whole.
    bool valid() const;

private:
    struct Piece {
        std::size_t begin = 0;    // its first sequence's start, once known
        std::size_t checked = 0;  // checked up to here, a sequence's start
        bool started = false;
        bool valid = true;
    };
    std::size_t pieceEnd(std::size_t i) const { return i + 1 < m_starts.size() ? m_starts[i + 1] : m_n; }
    const unsigned char* m_text;
    std::vector<std::size_t> m_starts;
    std::size_t m_n;
    std::size_t (*m_firstInvalid)(const unsigned char*, std::size_t);
    std::vector<Piece> m_pieces;
};

// A text a host hands the control, read by the file's rule: a view of the
// same bytes (after a byte-order mark) when they are UTF-8 already, else the
// text decoded into `storage`.
std::string_view asUtf8(std::string_view bytes, std::string& storage);

// Takes the file's bytes; re-encodes them only when they are not already
// valid UTF-8. A marked file with invalid sequences gets U+FFFD for each; a
// file read as Windows-1252 is told where its first invalid byte lies.
// The check for valid UTF-8 runs in pieces on the workers, unless the bytes
// come with its answer (`allValid`, from a Utf8PieceCheck of all of them);
// so do the Windows-1252 decode and that of a marked file.
DecodedText decodeFileText(ByteBuffer raw, const LoadThreads& threads = {}, std::optional<bool> allValid = {});

}  // namespace marlwick

#pragma once
// The code page of a file. A file that begins with a UTF-8 byte-order mark, or
// whose bytes are all valid UTF-8, is UTF-8 (the mark is dropped); any other
// file is Windows-1252. Either way the result is valid UTF-8, so every cell
// text the control hands out is valid UTF-8.
#include <cstddef>
#include <string_view>

#include "document/LoadThreads.h"
#include "support/ByteBuffer.h"

namespace marlwick {

enum class FileEncoding { Utf8, Utf8WithMark, Windows1252 };

struct DecodedText {
    ByteBuffer bytes;       // UTF-8
    std::size_t start = 0;  // first byte of the text (after a byte-order mark)
    std::size_t size = 0;   // bytes of text from `start`
    FileEncoding encoding = FileEncoding::Utf8;
};

bool isValidUtf8(std::string_view bytes);
FileEncoding detectEncoding(std::string_view bytes);

// Takes the file's bytes; re-encodes them only when they are not already
// valid UTF-8. A marked file with invalid sequences gets U+FFFD for each.
// The check for valid UTF-8 runs in pieces on the workers.
DecodedText decodeFileText(ByteBuffer raw, const LoadThreads& threads = {});

}  // namespace marlwick

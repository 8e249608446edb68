#pragma once
// A whole file written through OutputFile a mebibyte at a time: the writers
// form their records in the buffer, and a write call a record would cost
// more than forming it. The buffer never grows past its first room: a long
// text goes to the file in pieces from where the grid keeps it, so a cell
// of gigabytes costs no copy of itself.
#include <string>
#include <string_view>

#include "marlwick/OutputFile.h"

namespace marlwick::importing {

class BufferedFile {
public:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;

    bool open(const std::string& path, std::string& error) {
        m_buffer.reserve(kChunk + kChunk / 4);
        return m_file.open(path, error);
    }
    // Room for `n` more bytes at the buffer's end (at most a chunk), to be
    // written through the pointer and ended with `written`.
    char* room(std::size_t n) {
        makeRoom(n);
        const std::size_t at = m_buffer.size();
        m_buffer.resize(at + n);
        return m_buffer.data() + at;
    }
    void written(const char* end) { m_buffer.resize(static_cast<std::size_t>(end - m_buffer.data())); }
    // `bytes` after what the buffer holds; a piece of a chunk or more goes
    // to the file as it is. A failure is the file's to keep: every later
    // write, and the commit, report it.
    void append(std::string_view bytes) {
        if (bytes.size() >= kChunk) {
            flush(m_failure);
            m_file.write(bytes, m_failure);
            return;
        }
        makeRoom(bytes.size());
        m_buffer.append(bytes);
    }
    // Writes the buffer out once it holds a chunk.
    bool flushIfFull(std::string& error) { return m_buffer.size() < kChunk || flush(error); }
    // Every byte written and on the disk; the file is not in place yet.
    bool complete(std::string& error) { return flush(error) && m_file.flush(error); }
    bool commit(std::string& error, IfThere ifThere) { return complete(error) && m_file.commit(error, ifThere); }
    // The most the buffer ever held (a string keeps its room once it has
    // grown), so a test can tell a text was not copied into it.
    std::size_t largestBuffer() const { return m_buffer.capacity(); }

private:
    bool flush(std::string& error) {
        const bool ok = m_file.write(m_buffer, error);
        m_buffer.clear();
        return ok;
    }
    // The buffer written out first when `n` more bytes would make it grow.
    void makeRoom(std::size_t n) {
        if (!m_buffer.empty() && m_buffer.size() + n > m_buffer.capacity()) flush(m_failure);
    }

    OutputFile m_file;
    std::string m_buffer;
    std::string m_failure;  // reported again by the next write or the commit
};

}  // namespace marlwick::importing

#pragma once
// ColumnWidths: the widths set for single columns, over the uniform width
// every other column keeps. Kept sparse and sorted by column, with the running
// total of the set widths, so a column's place and the column at a place are
// each one binary search, whatever the file's column count, and a change of
// the uniform width (a new font) needs no recomputation.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace marlwick {

class ColumnWidths {
public:
    struct Entry {
        int32_t col = 0;
        int32_t width = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // No column has a width of its own: every column is the uniform width.
    bool empty() const { return m_set.empty(); }
    void clear();
    // Gives one column a width of its own (at least 1); a width below 1 takes
    // the column back to the uniform width.
    void set(int32_t col, int32_t width);
    // The column's width: its own, or `uniform`.
    int32_t width(int32_t col, int32_t uniform) const;
    // How far column `col`'s left edge lies right of column 0's, 64 bits wide
    // (a negative column lies left of it, `uniform` apart).
    int64_t offset(int32_t col, int32_t uniform) const;
    // The column whose span [offset, offset + width) holds `x`; left of
    // column 0, the truncated quotient by `uniform` (0 just left of it), as
    // the uniform arithmetic gives. `uniform` must be positive.
    int64_t columnAt(int64_t x, int32_t uniform) const;
    // The narrowest column there can be: the least set width, or `uniform`.
    int32_t narrowest(int32_t uniform) const;
    // The set widths, by column.
    const std::vector<Entry>& entries() const { return m_set; }

private:
    // Where the k-th set column starts: the columns before it at the
    // uniform width, the set ones before it at theirs.
    int64_t startOf(std::size_t k, int32_t uniform) const;
    void recount();

    std::vector<Entry> m_set;       // sorted by column, one entry a column
    std::vector<int64_t> m_before;  // m_before[k]: the set widths of m_set[0..k), m_set.size() + 1 of them
    int32_t m_narrowest = 0;        // the least set width, 0 when none is set
};

}  // namespace marlwick

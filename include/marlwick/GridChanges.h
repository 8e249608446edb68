#pragma once
// What the control changed while it handled one message (a host's call, a
// press, a key, a list's pick, a scroll bar's move), announced once the
// message is done: HeadlessHost::setChangeListener, and the Qt widget's
// signals. Everything one message changes comes in one notification; a
// message that changes nothing (a setter given the value it has, a repaint,
// a read) announces nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace marlwick {

// Lines or columns: a few runs of indexes, or all of them. Past kMaxRuns
// runs the set stops listing and stands for every index, so a notification
// stays small whatever a message did.
class IndexSet {
public:
    // From `first` to `last`, both included.
    struct Run {
        int32_t first = 0;
        int32_t last = 0;
        friend bool operator==(const Run&, const Run&) = default;
    };
    static constexpr std::size_t kMaxRuns = 16;

    bool empty() const { return !m_all && m_runs.empty(); }
    // Every index (or more than could be listed): runs() is then empty.
    bool all() const { return m_all; }
    bool contains(int32_t index) const;
    // In order, apart from each other (neither touching nor overlapping).
    const std::vector<Run>& runs() const { return m_runs; }

    void add(int32_t index) { add(index, index); }
    // Nothing for `last` below `first`.
    void add(int32_t first, int32_t last);
    void addAll();
    void add(const IndexSet& other);

    friend bool operator==(const IndexSet&, const IndexSet&) = default;

private:
    std::vector<Run> m_runs;
    bool m_all = false;
};

struct GridChanges {
    // Lines whose check turned on or off.
    IndexSet checks;
    // Columns whose mapping changed (columns past the file's last one too:
    // a host may set more mappings than there are columns).
    IndexSet mappings;
    // Lines matched to another employee, or to none; and how: picked in the
    // employee list, or by MatchUp (a load clears them, by neither).
    IndexSet matches;
    bool matchedByHand = false;
    bool matchedByRun = false;
    // Columns drawn at another width: set by the host, dragged, fitted, or
    // all of them when the uniform width follows a new font.
    IndexSet widths;
    // CurrentLine or CurrentColumn moved.
    bool currentCell = false;
    // The document: OpenFile loaded a file (every line and column may be
    // new: the checks, matches and widths are all in the sets too, the
    // mappings when they were reset), or HasHeaders switched the header line.
    bool loaded = false;
    bool headerLine = false;
    // The lists the drop-downs offer: other target fields (SetMapList), or
    // other employees (SetEmpList), which every line's matched employee now
    // reads from.
    bool fieldList = false;
    bool employeeList = false;

    bool empty() const;
    bool document() const { return loaded || headerLine; }
    // Both changes in one: the sets joined, the flags of either.
    void add(const GridChanges& other);

    friend bool operator==(const GridChanges&, const GridChanges&) = default;
};

}  // namespace marlwick

#include "platform/memory/MemoryLimits.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

namespace marlwick {
namespace {

// Kernel files report no size, so they are read to the end; anything larger
// than this is not one of the small files read here.
constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;

std::optional<std::string> readSmallFile(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging should the path name a FIFO, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal has transferred nothing and is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        // The error test comes first, so a negative count is not converted to a huge size. The
        // limit is checked before appending, and a file of exactly 8 MiB still passes.
        if (got < 0 || text.size() + static_cast<std::size_t>(got) > kMaxFileBytes) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

// Returns a view into the caller's text, as do the line and field helpers below, so that text must
// outlive the result.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Decimal digits filling the text, nothing on anything else or on overflow.
std::optional<uint64_t> parseCount(std::string_view s) {
    // An empty text is no number, not 0; a limit read as 0 would report no memory left.
    if (s.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        if (__builtin_mul_overflow(value, 10u, &value) ||
            __builtin_add_overflow(value, static_cast<unsigned>(c - '0'), &value))
            return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // A text ending in a newline yields no extra empty line: "a\nb\n" gives two lines.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Gives at least one part, and neighbouring separators give an empty part between them, so field
// positions stay fixed.
std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto end = s.find(separator);
        parts.push_back(s.substr(0, end));
        if (end == std::string_view::npos) return parts;
        s.remove_prefix(end + 1);
    }
}

// Compares whole items, so a controller whose name merely contains the wanted one doesn't match.
bool listHas(std::string_view commaList, std::string_view item) {
    const auto items = split(commaList, ',');
    return std::find(items.begin(), items.end(), item) != items.end();
}

// "Key:   1234 kB" in /proc/meminfo or /proc/self/status, as bytes.
std::optional<uint64_t> kilobytesField(std::string_view text, std::string_view key) {
    for (std::string_view line : linesOf(text)) {
        // The length test makes the index after the key valid, and the colon there rules out a
        // longer key with the same start.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') continue;
        std::string_view value = trim(line.substr(key.size() + 1));
        if (value.size() < 3 || value.substr(value.size() - 3) != " kB") return std::nullopt;
        const auto kb = parseCount(trim(value.substr(0, value.size() - 3)));
        uint64_t bytes;
        // A value of 1234 kB gives 1263616 bytes. A product that overflows counts as unreadable.
        if (!kb || __builtin_mul_overflow(*kb, uint64_t{1024}, &bytes)) return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

// "key value" lines of a cgroup's memory.stat.
std::optional<uint64_t> statField(std::string_view text, std::string_view key) {
    for (std::string_view line : linesOf(text)) {
        // The key must begin the line and end at a space, so looking for inactive_file does not
        // hit total_inactive_file.
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ' ')
            return parseCount(trim(line.substr(key.size() + 1)));
    }
    return std::nullopt;
}

// An empty candidate means unknown, not zero, and leaves the minimum as it was.
void takeSmaller(std::optional<uint64_t>& least, std::optional<uint64_t> candidate) {
    if (candidate && (!least || *candidate < *least)) least = candidate;
}

// Unsigned subtraction would wrap to a huge number when usage exceeds the limit.
uint64_t lessOrZero(uint64_t a, uint64_t b) { return a > b ? a - b : 0; }

// Paths in mountinfo escape space, tab, newline and backslash as octal.
std::string unescapeMountPath(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size()) {
            const auto octal = s.substr(i + 1, 3);
            if (std::all_of(octal.begin(), octal.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                // The escape \040 gives 4 * 8 = 32, a space. The loop's own increment steps over
                // the fourth character.
                out.push_back(static_cast<char>((octal[0] - '0') * 64 + (octal[1] - '0') * 8 + (octal[2] - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// One cgroup hierarchy version: how to recognise its line in
// /proc/self/cgroup and its mount, and the names of its memory files.
struct Hierarchy {
    bool unified;  // v2
    const char* limitFile;
    const char* usageFile;
    const char* inactiveFileKey;  // in memory.stat
    // Tried when inactiveFileKey is absent from the file; null where there is no second key.
    const char* localInactiveFileKey;
};

constexpr Hierarchy kV2{true, "memory.max", "memory.current", "inactive_file", nullptr};
constexpr Hierarchy kV1{false, "memory.limit_in_bytes", "memory.usage_in_bytes", "total_inactive_file",
                        "inactive_file"};

// The process's group in this hierarchy ("/a/b"), from /proc/self/cgroup.
std::optional<std::string_view> groupPath(std::string_view cgroupText, const Hierarchy& h) {
    for (std::string_view line : linesOf(cgroupText)) {
        const auto first = line.find(':');
        if (first == std::string_view::npos) continue;
        // Lines read id:controllers:path. Splitting at the first two colons alone keeps any colon
        // inside the path.
        const auto second = line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view id = line.substr(0, first);
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        // The v2 line has id 0 and no controllers, as in "0::/a/b". A v1 line is recognised by
        // memory in its controller list.
        const bool matches = h.unified ? id == "0" && controllers.empty() : listHas(controllers, "memory");
        if (matches) return line.substr(second + 1);
    }
    return std::nullopt;
}

struct Mount {
    std::string root;   // the hierarchy's folder shown at the mount point
    std::string point;  // where it is mounted
};

std::vector<Mount> hierarchyMounts(std::string_view mountinfoText, const Hierarchy& h) {
    std::vector<Mount> mounts;
    for (std::string_view line : linesOf(mountinfoText)) {
        const auto fields = split(line, ' ');
        // id parent major:minor root point options [optional fields] - type source super-options
        const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
        // The number of optional fields varies, so the type and super-options are found by
        // counting from the dash. These tests make the indexes used below valid.
        if (fields.size() < 5 || dash == fields.end() || fields.end() - dash < 4 || dash - fields.begin() < 6)
            continue;
        const std::string_view type = dash[1];
        const bool matches = h.unified ? type == "cgroup2" : type == "cgroup" && listHas(dash[3], "memory");
        if (matches) mounts.push_back({unescapeMountPath(fields[3]), unescapeMountPath(fields[4])});
    }
    return mounts;
}

// The group's folder under a mount that shows it; nothing when the mount
// shows another part of the hierarchy.
std::optional<std::string> groupFolder(const Mount& mount, std::string_view group) {
    // A container's mount may show just a subtree. With root /x, group /x/app and mount point /m,
    // the folder is /m/app.
    std::string_view root = mount.root;
    while (root.size() > 1 && root.back() == '/') root.remove_suffix(1);
    std::string_view rest;
    if (root == "/") {
        rest = group;
    } else if (group == root) {
        // The slash after the root is required, so that /ab is not taken for a child of /a.
        rest = {};
    } else if (group.size() > root.size() && group.substr(0, root.size()) == root && group[root.size()] == '/') {
        rest = group.substr(root.size());
    } else {
        return std::nullopt;
    }
    std::string folder = mount.point;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!rest.empty() && rest != "/") folder += rest;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Trailing slashes are gone by now, which lets hierarchyHeadroom compare this path's length
    // with the mount point's.
    return folder;
}

// What one group leaves: its limit less its usage; nothing without a limit.
std::optional<uint64_t> groupHeadroom(const std::string& folder, const Hierarchy& h) {
    // A group without this file, such as the v2 root group, sets no bound here, but the groups
    // around it may.
    const auto limitText = readSmallFile(folder + "/" + h.limitFile);
    if (!limitText) return std::nullopt;
    const auto limit = parseCount(trim(*limitText));  // "max" and anything unreadable: no limit
    if (!limit) return std::nullopt;
    // Unreadable usage counts as 0, so the full limit is still reported as an upper bound.
    uint64_t used = 0;
    if (const auto usageText = readSmallFile(folder + "/" + h.usageFile)) {
        if (const auto usage = parseCount(trim(*usageText))) used = *usage;
    }
    if (const auto stat = readSmallFile(folder + "/memory.stat")) {
        auto inactive = statField(*stat, h.inactiveFileKey);
        // In v1 the total_ key also covers child groups, so it is preferred over the group's own
        // figure.
        if (!inactive && h.localInactiveFileKey) inactive = statField(*stat, h.localInactiveFileKey);
        // The kernel can reclaim inactive file cache under pressure, so it isn't counted as used.
        // A limit of 1000 with 700 used and 200 inactive leaves 500.
        if (inactive) used = lessOrZero(used, *inactive);
    }
    return lessOrZero(*limit, used);
}

// The group and every group above it up to the mount point: a parent's
// limit binds its children too.
std::optional<uint64_t> hierarchyHeadroom(std::string_view cgroupText, std::string_view mountinfoText,
                                          const Hierarchy& h) {
    const auto group = groupPath(cgroupText, h);
    if (!group) return std::nullopt;
    // The first mount that shows the group decides the result, even if none of its groups has a
    // limit.
    for (const Mount& mount : hierarchyMounts(mountinfoText, h)) {
        auto folder = groupFolder(mount, *group);
        if (!folder) continue;
        std::optional<uint64_t> least;
        std::string top = mount.point;
        while (top.size() > 1 && top.back() == '/') top.pop_back();
        // For /m/a/b mounted at /m this visits /m/a/b, /m/a and then /m. The length tests stop the
        // walk from climbing above the mount point.
        for (std::string at = *folder;;) {
            takeSmaller(least, groupHeadroom(at, h));
            if (at.size() <= top.size()) break;
            const auto slash = at.rfind('/');
            if (slash == std::string::npos || slash < top.size()) break;
            at.resize(slash);
        }
        return least;
    }
    return std::nullopt;
}

// The soft limit is the one the kernel enforces. An unlimited resource and a failed call both give
// nothing.
std::optional<uint64_t> softLimit(int resource) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<uint64_t>(limit.rlim_cur);
}

}  // namespace

// Fills in just the two resource limits; the file paths keep the defaults of MemorySources.
MemorySources MemorySources::ofThisProcess() {
    MemorySources sources;
    sources.addressSpaceLimit = softLimit(RLIMIT_AS);
    sources.dataLimit = softLimit(RLIMIT_DATA);
    return sources;
}

std::optional<uint64_t> availableMemory(const MemorySources& sources) {
    std::optional<uint64_t> least;
    if (const auto meminfo = readSmallFile(sources.meminfo)) takeSmaller(least, kilobytesField(*meminfo, "MemAvailable"));

    const auto cgroup = readSmallFile(sources.cgroup);
    // Both files are needed to find a group's folder, so the second is not read when the first
    // fails.
    const auto mountinfo = cgroup ? readSmallFile(sources.mountinfo) : std::nullopt;
    if (cgroup && mountinfo) {
        // Both versions are tried because a host can mount v1 and v2 side by side, with the memory
        // controller in either.
        for (const Hierarchy* h : {&kV2, &kV1}) takeSmaller(least, hierarchyHeadroom(*cgroup, *mountinfo, *h));
    }

    if (sources.addressSpaceLimit || sources.dataLimit) {
        // The status file is read once for both limits, and skipped when neither is set.
        const auto status = readSmallFile(sources.status);
        // A limit whose use cannot be read still bounds what is left.
        auto left = [&](const std::optional<uint64_t>& limit, std::string_view key) -> std::optional<uint64_t> {
            if (!limit) return std::nullopt;
            const auto used = status ? kilobytesField(*status, key) : std::nullopt;
            return lessOrZero(*limit, used.value_or(0));
        };
        // Each limit is set against its own measure: the address-space limit against VmSize, the
        // data limit against VmData.
        takeSmaller(least, left(sources.addressSpaceLimit, "VmSize"));
        takeSmaller(least, left(sources.dataLimit, "VmData"));
    }
    return least;
}

std::optional<ProcessSize> processSize() {
    const auto text = readSmallFile("/proc/self/statm");
    if (!text) return std::nullopt;
    const auto fields = split(trim(*text), ' ');
    if (fields.size() < 2) return std::nullopt;
    const auto size = parseCount(fields[0]);
    const auto resident = parseCount(fields[1]);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (!size || !resident || page <= 0) return std::nullopt;
    ProcessSize out;
    if (__builtin_mul_overflow(*size, static_cast<uint64_t>(page), &out.size) ||
        __builtin_mul_overflow(*resident, static_cast<uint64_t>(page), &out.resident))
        return std::nullopt;
    return out;
}

std::optional<uint64_t> MemoryFigure::get() {
    std::lock_guard lock(m_mutex);
    const MemorySources sources = m_read.sources();
    const Clock::time_point now = m_read.now();
    const std::optional<ProcessSize> size = m_read.size();
    const long pid = ::getpid();
    const bool fresh = m_kept && size && now - m_kept->at < kKeptFor && m_kept->pid == pid &&
                       m_kept->addressSpaceLimit == sources.addressSpaceLimit && m_kept->dataLimit == sources.dataLimit;
    if (!fresh) {
        const std::optional<uint64_t> available = m_read.available(sources);
        if (size) m_kept = Kept{available, *size, now, pid, sources.addressSpaceLimit, sources.dataLimit};
        else m_kept.reset();  // without the process's size nothing could be taken off a kept figure
        return available;
    }
    if (!m_kept->available) return std::nullopt;
    const uint64_t taken =
        std::max(lessOrZero(size->size, m_kept->size.size), lessOrZero(size->resident, m_kept->size.resident));
    return lessOrZero(*m_kept->available, taken);
}

void MemoryFigure::forget() {
    std::lock_guard lock(m_mutex);
    m_kept.reset();
}

namespace {

// Never destroyed: a load may still ask from a static's destructor.
MemoryFigure& processFigure() {
    static MemoryFigure* const figure = new MemoryFigure;
    return *figure;
}

}  // namespace

std::optional<uint64_t> availableMemory() { return processFigure().get(); }
void forgetAvailableMemory() { processFigure().forget(); }

std::optional<uint64_t> withMemoryMargin(uint64_t bytes) {
    constexpr uint64_t kFixedMargin = uint64_t{16} << 20;
    uint64_t needed;
    if (__builtin_add_overflow(bytes, bytes / 8, &needed) || __builtin_add_overflow(needed, kFixedMargin, &needed))
        return std::nullopt;
    return needed;
}

bool loadFits(uint64_t bytes, std::optional<uint64_t> available) {
    if (!available) return true;
    const std::optional<uint64_t> needed = withMemoryMargin(bytes);
    return needed && *needed <= *available;
}

}  // namespace marlwick

// Reading and writing the serialised type library (layout in
// marlwick/TypeLibrary.h). The reader checks every length against what is
// left before it reads or allocates, so no input can read out of bounds or
// make it reserve more than the input could describe.
#include <cstring>
#include <limits>

#include "marlwick/TypeLibrary.h"

namespace marlwick {
namespace {

constexpr uint8_t kMagic[4] = {'M', 'W', 'T', 'L'};
constexpr uint32_t kKnownInterfaceFlags =
    kTypeLibHidden | kTypeLibDual | kTypeLibNonExtensible | kTypeLibOleAutomation | kTypeLibSource;
constexpr uint32_t kKnownClassFlags = kTypeLibClassControl;
constexpr uint32_t kKnownAliasFlags = kTypeLibHidden;
// The first format, whose aliases have no flags; still read, never written.
constexpr uint16_t kFormatWithoutAliasFlags = 1;

// The fewest bytes one item of each list can take, so a count can be checked
// against what is left before anything is reserved.
constexpr std::size_t kMinGuidName = 16 + 2;
constexpr std::size_t kMinInterface = kMinGuidName + 4 + 2;
constexpr std::size_t kMinMember = 2 + 1 + 4 + 1 + 2 + 1;
constexpr std::size_t kMinParam = 2 + 1;
constexpr std::size_t kMinEnum = kMinGuidName + 2;
constexpr std::size_t kMinEnumMember = 2 + 4;
constexpr std::size_t kMinAlias = kMinGuidName + 2;  // in the first format, without flags

// Thrown from anywhere in the reading and caught in readTypeLibrary, which copies both fields into
// its result, so it never reaches a caller.
struct Failed {
    TypeLibError error;
    std::size_t offset;
};

// A cursor over bytes it does not own. m_pos never passes the end of the span, which keeps the
// subtraction in left() from wrapping.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t offset() const { return m_pos; }
    std::size_t left() const { return m_bytes.size() - m_pos; }

    [[noreturn]] void fail(TypeLibError error) const { throw Failed{error, m_pos}; }

    // Every read goes through here. Comparing n with what is left, instead of adding it to m_pos,
    // cannot overflow, and a refused read leaves m_pos at the start of the bytes that were wanted.
    const uint8_t* take(std::size_t n) {
        if (n > left()) fail(TypeLibError::Truncated);
        const uint8_t* p = m_bytes.data() + m_pos;
        m_pos += n;
        return p;
    }
    uint8_t u8() { return *take(1); }
    // Low byte first: 0x34 0x12 reads as 0x1234.
    uint16_t u16() {
        const uint8_t* p = take(2);
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    uint32_t u32() {
        const uint8_t* p = take(4);
        // Each byte is widened before its shift, since a high byte of 0x80 or more shifted by 24
        // as a signed int would not fit.
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // The length counts bytes, not characters, and zero gives an empty string. When the text is
    // cut short, the reported offset is just past the length.
    std::string str() {
        const uint16_t n = u16();
        const uint8_t* p = take(n);
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    Guid guid() {
        Guid g;
        g.data1 = u32();
        g.data2 = u16();
        g.data3 = u16();
        // The first three fields are little-endian numbers, while the last eight bytes are copied
        // in the order they stand.
        std::memcpy(g.data4, take(8), 8);
        return g;
    }
    // A count of items that each take at least `least` bytes.
    std::size_t count(std::size_t n, std::size_t least) {
        // Dividing avoids a product that could overflow. With 100 bytes left and items of at least
        // 24, four pass and five fail. The count itself has already been read, so left() covers
        // only what follows it.
        if (n > left() / least) fail(TypeLibError::Truncated);
        return n;
    }
    TypeLibType type() {
        const uint8_t t = u8();
        if (t >= kTypeLibTypeCount) {
            // Steps back over the byte so that the reported offset names the bad value and not the
            // byte after it.
            --m_pos;
            fail(TypeLibError::BadValue);
        }
        return static_cast<TypeLibType>(t);
    }
    TypeLibMemberKind kind() {
        const uint8_t k = u8();
        if (k > static_cast<uint8_t>(TypeLibMemberKind::PropertySet)) {
            --m_pos;
            fail(TypeLibError::BadValue);
        }
        return static_cast<TypeLibMemberKind>(k);
    }
    uint32_t flags(uint32_t known) {
        const uint32_t f = u32();
        if (f & ~known) {
            m_pos -= 4;
            fail(TypeLibError::BadValue);
        }
        return f;
    }

private:
    std::span<const uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

TypeLibrary parse(Reader& in) {
    TypeLibrary lib;
    const uint8_t* magic = in.take(4);
    if (std::memcmp(magic, kMagic, 4) != 0) throw Failed{TypeLibError::BadMagic, 0};
    const uint16_t format = in.u16();
    if (format != kTypeLibFormatVersion && format != kFormatWithoutAliasFlags)
        throw Failed{TypeLibError::BadVersion, 4};
    if (in.u16() != 0) throw Failed{TypeLibError::BadValue, 6};

    lib.id = in.guid();
    lib.name = in.str();
    lib.help = in.str();
    lib.versionMajor = in.u16();
    lib.versionMinor = in.u16();
    lib.locale = in.u32();

    lib.coclass.id = in.guid();
    lib.coclass.name = in.str();
    lib.coclass.flags = in.flags(kKnownClassFlags);
    lib.coclass.defaultInterface = in.u16();
    lib.coclass.sourceInterface = in.u16();
    const std::size_t classRefs = in.offset() - 4;

    lib.interfaces.resize(in.count(in.u16(), kMinInterface));
    for (TypeLibInterface& itf : lib.interfaces) {
        itf.id = in.guid();
        itf.name = in.str();
        itf.flags = in.flags(kKnownInterfaceFlags);
        itf.members.resize(in.count(in.u16(), kMinMember));
        for (TypeLibMember& m : itf.members) {
            m.name = in.str();
            m.kind = in.kind();
            m.dispid = in.i32();
            m.result = in.type();
            m.help = in.str();
            m.params.resize(in.count(in.u8(), kMinParam));
            for (TypeLibParam& p : m.params) {
                p.name = in.str();
                p.type = in.type();
            }
        }
    }
    if (lib.coclass.defaultInterface >= lib.interfaces.size() || lib.coclass.sourceInterface >= lib.interfaces.size())
        throw Failed{TypeLibError::BadValue, classRefs};

    lib.enums.resize(in.count(in.u16(), kMinEnum));
    for (TypeLibEnum& e : lib.enums) {
        e.id = in.guid();
        e.name = in.str();
        e.members.resize(in.count(in.u16(), kMinEnumMember));
        for (TypeLibEnumMember& m : e.members) {
            m.name = in.str();
            m.value = in.i32();
        }
    }

    lib.aliases.resize(in.count(in.u16(), kMinAlias));
    for (TypeLibAlias& a : lib.aliases) {
        a.id = in.guid();
        a.name = in.str();
        if (format != kFormatWithoutAliasFlags) a.flags = in.flags(kKnownAliasFlags);
        a.interfaceIndex = in.u16();
        if (a.interfaceIndex >= lib.interfaces.size()) {
            throw Failed{TypeLibError::BadValue, in.offset() - 2};
        }
    }
    if (in.left() != 0) in.fail(TypeLibError::TrailingBytes);
    return lib;
}

// The counterpart of Reader: each method lays out its bytes as the Reader method of the same
// meaning takes them.
class Writer {
public:
    struct TooLarge {};

    void u8(uint8_t v) { m_out.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<uint8_t>(v >> shift));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void count16(std::size_t n) {
        // 65535 is the largest count or string length that fits. Without this check 65536 would be
        // written as 0 and everything after it would be misread.
        if (n > std::numeric_limits<uint16_t>::max()) throw TooLarge{};
        u16(static_cast<uint16_t>(n));
    }
    void count8(std::size_t n) {
        if (n > std::numeric_limits<uint8_t>::max()) throw TooLarge{};
        u8(static_cast<uint8_t>(n));
    }
    void str(const std::string& s) {
        count16(s.size());
        m_out.insert(m_out.end(), s.begin(), s.end());
    }
    void guid(const Guid& g) {
        u32(g.data1);
        u16(g.data2);
        u16(g.data3);
        m_out.insert(m_out.end(), g.data4, g.data4 + 8);
    }
    // Moves the buffer out, so this has to be the last call on a writer.
    std::vector<uint8_t> take() { return std::move(m_out); }

private:
    std::vector<uint8_t> m_out;
};

}  // namespace

TypeLibReadResult readTypeLibrary(std::span<const uint8_t> bytes) {
    TypeLibReadResult result;
    try {
        Reader in(bytes);
        result.library = parse(in);
    } catch (const Failed& f) {
        result.error = f.error;
        result.offset = f.offset;
    } catch (const std::bad_alloc&) {
        // Counts are bounded by the input's size, so this is the process
        // running out of memory, not a hostile count.
        result.error = TypeLibError::Truncated;
    }
    if (result.error != TypeLibError::None) result.library = TypeLibrary{};
    return result;
}

std::vector<uint8_t> writeTypeLibrary(const TypeLibrary& lib) {
    try {
        Writer out;
        for (uint8_t b : kMagic) out.u8(b);
        out.u16(kTypeLibFormatVersion);
        out.u16(0);
        out.guid(lib.id);
        out.str(lib.name);
        out.str(lib.help);
        out.u16(lib.versionMajor);
        out.u16(lib.versionMinor);
        out.u32(lib.locale);
        out.guid(lib.coclass.id);
        out.str(lib.coclass.name);
        out.u32(lib.coclass.flags);
        out.u16(lib.coclass.defaultInterface);
        out.u16(lib.coclass.sourceInterface);
        out.count16(lib.interfaces.size());
        for (const TypeLibInterface& itf : lib.interfaces) {
            out.guid(itf.id);
            out.str(itf.name);
            out.u32(itf.flags);
            out.count16(itf.members.size());
            for (const TypeLibMember& m : itf.members) {
                out.str(m.name);
                out.u8(static_cast<uint8_t>(m.kind));
                out.i32(m.dispid);
                out.u8(static_cast<uint8_t>(m.result));
                out.str(m.help);
                out.count8(m.params.size());
                for (const TypeLibParam& p : m.params) {
                    out.str(p.name);
                    out.u8(static_cast<uint8_t>(p.type));
                }
            }
        }
        out.count16(lib.enums.size());
        for (const TypeLibEnum& e : lib.enums) {
            out.guid(e.id);
            out.str(e.name);
            out.count16(e.members.size());
            for (const TypeLibEnumMember& m : e.members) {
                out.str(m.name);
                out.i32(m.value);
            }
        }
        out.count16(lib.aliases.size());
        for (const TypeLibAlias& a : lib.aliases) {
            out.guid(a.id);
            out.str(a.name);
            out.u32(a.flags);
            out.u16(a.interfaceIndex);
        }
        return out.take();
    } catch (const Writer::TooLarge&) {
        return {};
    }
}

}  // namespace marlwick

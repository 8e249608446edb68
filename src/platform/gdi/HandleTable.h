#pragma once
// The table behind every handle: slots of objects, each with a generation
// that changes when its object is deleted, so an old handle no longer matches.
// A handle's value is generation << 32 | kind << 24 | slot. Internal to the
// drawing calls, which hold `lock()` while they use it.
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <variant>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

namespace marlwick {

class HandleTable {
public:
    using Object = std::variant<std::monostate, PenObject, BrushObject, BitmapObject, FontObject, DcObject>;

    static HandleTable& instance();
    static std::unique_lock<std::recursive_mutex> lock();

    // A new object's handle value; 0 when the table is full.
    uint64_t add(Object object);
    void remove(uint64_t handle);

    ObjectKind kindOf(uint64_t handle) const;
    bool isStock(uint64_t handle) const;

    template <class T>
    T* get(uint64_t handle) {
        Slot* slot = find(handle);
        return slot ? std::get_if<T>(&slot->object) : nullptr;
    }

    // How many DC states (current or saved) hold an object.
    void retain(uint64_t handle);
    void release(uint64_t handle);
    int32_t selections(uint64_t handle) const;

    uint64_t stock(int32_t index) const;
    uint64_t defaultBitmap() const { return m_defaultBitmap; }

    GdiLiveCounts liveCounts() const { return m_counts; }

private:
    struct Slot {
        uint32_t generation = 1;
        int32_t selections = 0;
        bool stock = false;
        Object object;
    };

    HandleTable();
    Slot* find(uint64_t handle);
    const Slot* find(uint64_t handle) const;
    uint64_t addStock(Object object);
    void count(ObjectKind kind, int delta);

    std::deque<Slot> m_slots;
    std::vector<uint32_t> m_free;
    std::array<uint64_t, 18> m_stock{};
    uint64_t m_defaultBitmap = 0;
    GdiLiveCounts m_counts;
};

// Releases every object a DC state holds.
void releaseState(HandleTable& table, const DcState& state);
void retainState(HandleTable& table, const DcState& state);

}  // namespace marlwick

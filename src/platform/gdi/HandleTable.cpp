/*
 * Keeps the drawing objects in numbered slots and gives out 64-bit handles that name a slot, its
 * generation and the object's kind. Lookups go through find, which checks all three, so removing
 * an object makes its old handles fail even after the slot is reused. Selection counts rise and
 * fall through retain and release, usually for a whole DC state at once; remove does not consult
 * them. Apart from lock itself, the functions here take no lock, so callers hold it across a
 * lookup and the use of its result.
 */
#include "platform/gdi/HandleTable.h"

#include <utility>

#include "platform/gdi/SystemColors.h"
#include "platform/text/ReportedMetrics.h"

namespace marlwick {
namespace {

// The slot takes bits 0 to 23, the kind bits 24 to 31 and the generation the upper 32. Generation
// 1, a pen (kind 1) and slot 5 encode as 0x0000000101000005.
constexpr uint32_t kSlotBits = 24;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

uint64_t encode(uint32_t generation, ObjectKind kind, uint32_t slot) {
    return (uint64_t{generation} << 32) | (uint64_t{static_cast<uint8_t>(kind)} << kSlotBits) | slot;
}

// Casts the variant index directly, so the order of the variant's alternatives must match the
// numbering of ObjectKind, with the empty one at 0.
ObjectKind kindOfObject(const HandleTable::Object& object) { return static_cast<ObjectKind>(object.index()); }

FontObject makeFont(const FontDesc& desc) {
    FontObject font{desc, text::SizedFace::forFont(desc), {}};
    // Without a face the metrics keep their defaults, so the face has to be checked before the
    // font is relied on.
    if (font.face) font.metrics = text::reportedMetrics(desc, font.face->metrics());
    return font;
}

}  // namespace

HandleTable& HandleTable::instance() {
    // Never destroyed, so that drawing from another static's destructor is
    // still safe.
    static HandleTable* table = new HandleTable;
    return *table;
}

std::unique_lock<std::recursive_mutex> HandleTable::lock() {
    // Recursive, so a thread that already holds the lock can make another locking call without
    // blocking itself. Like the table, the mutex is never destroyed.
    static std::recursive_mutex* mutex = new std::recursive_mutex;
    return std::unique_lock(*mutex);
}

HandleTable::HandleTable() {
    m_slots.emplace_back();  // slot 0 is never used, so no handle is 0 in its low bits alone
    m_stock[WHITE_BRUSH] = addStock(BrushObject{false, 0xFFFFFF});
    m_stock[LTGRAY_BRUSH] = addStock(BrushObject{false, 0xC0C0C0});
    m_stock[GRAY_BRUSH] = addStock(BrushObject{false, 0x808080});
    m_stock[DKGRAY_BRUSH] = addStock(BrushObject{false, 0x404040});
    m_stock[BLACK_BRUSH] = addStock(BrushObject{false, 0x000000});
    m_stock[NULL_BRUSH] = addStock(BrushObject{true, 0});
    m_stock[WHITE_PEN] = addStock(PenObject{PS_SOLID, 1, 0xFFFFFF});
    m_stock[BLACK_PEN] = addStock(PenObject{PS_SOLID, 1, 0x000000});
    m_stock[NULL_PEN] = addStock(PenObject{PS_NULL, 1, 0});
    const uint64_t ambient = addStock(makeFont(ambientFont()));
    m_stock[SYSTEM_FONT] = ambient;
    m_stock[DEFAULT_GUI_FONT] = ambient;
    m_defaultBitmap = addStock(BitmapObject{PixelBuffer(1, 1, 0x000000), 0});
}

uint64_t HandleTable::addStock(Object object) {
    const uint64_t handle = add(std::move(object));
    Slot* slot = find(handle);
    slot->stock = true;
    // Takes back the +1 that add has just counted, which keeps stock objects out of the live
    // counts.
    count(kindOfObject(slot->object), -1);
    return handle;
}

uint64_t HandleTable::add(Object object) {
    uint32_t index;
    // Freed slots are reused before the table grows; their generation was already advanced by
    // remove.
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        // The highest usable index is 0xFFFFFF; one more would spill into the kind bits. Callers
        // must treat 0 as failure.
        if (m_slots.size() > kSlotMask) return 0;
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    const ObjectKind kind = kindOfObject(object);
    slot.object = std::move(object);
    slot.selections = 0;
    slot.stock = false;
    count(kind, +1);
    return encode(slot.generation, kind, index);
}

void HandleTable::remove(uint64_t handle) {
    Slot* slot = find(handle);
    // Stock objects and handles that do not resolve are left alone, so a second removal cannot put
    // a slot on the free list twice.
    if (!slot || slot->stock) return;
    count(kindOfObject(slot->object), -1);
    slot->object = std::monostate{};
    // Advancing the generation invalidates every handle given out for the old object. At
    // UINT32_MAX it wraps to 1, passing over 0.
    slot->generation = slot->generation == UINT32_MAX ? 1 : slot->generation + 1;
    m_free.push_back(static_cast<uint32_t>(handle & kSlotMask));
}

HandleTable::Slot* HandleTable::find(uint64_t handle) {
    return const_cast<Slot*>(std::as_const(*this).find(handle));
}

const HandleTable::Slot* HandleTable::find(uint64_t handle) const {
    const uint32_t index = handle & kSlotMask;
    if (index == 0 || index >= m_slots.size()) return nullptr;
    const Slot& slot = m_slots[index];
    const auto kind = static_cast<ObjectKind>((handle >> kSlotBits) & 0xFF);
    // Kind None is refused explicitly, since a made-up handle with kind 0 would otherwise match an
    // emptied slot of the same generation.
    if (slot.generation != (handle >> 32) || kind == ObjectKind::None || kindOfObject(slot.object) != kind)
        return nullptr;
    return &slot;
}

ObjectKind HandleTable::kindOf(uint64_t handle) const {
    const Slot* slot = find(handle);
    return slot ? kindOfObject(slot->object) : ObjectKind::None;
}

bool HandleTable::isStock(uint64_t handle) const {
    const Slot* slot = find(handle);
    return slot && slot->stock;
}

void HandleTable::retain(uint64_t handle) {
    // Counts DC states, not DCs: a pen in a current state and one saved copy has two selections.
    // Handles that do not resolve are ignored.
    if (Slot* slot = find(handle)) ++slot->selections;
}

void HandleTable::release(uint64_t handle) {
    Slot* slot = find(handle);
    // The zero check keeps an unmatched release from driving the count negative.
    if (!slot || slot->selections == 0) return;
    // A bitmap no DC state holds any more may go into another DC.
    if (--slot->selections == 0)
        if (auto* bitmap = std::get_if<BitmapObject>(&slot->object)) bitmap->selectedInto = 0;
}

int32_t HandleTable::selections(uint64_t handle) const {
    const Slot* slot = find(handle);
    return slot ? slot->selections : 0;
}

uint64_t HandleTable::stock(int32_t index) const {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    return index >= 0 && static_cast<std::size_t>(index) < m_stock.size() ? m_stock[static_cast<std::size_t>(index)]
                                                                           : 0;
}

void HandleTable::count(ObjectKind kind, int delta) {
    switch (kind) {
        case ObjectKind::Pen: m_counts.pens += delta; break;
        case ObjectKind::Brush: m_counts.brushes += delta; break;
        case ObjectKind::Bitmap: m_counts.bitmaps += delta; break;
        case ObjectKind::Font: m_counts.fonts += delta; break;
        case ObjectKind::Dc: m_counts.dcs += delta; break;
        case ObjectKind::None: break;
    }
}

// Each call needs exactly one matching releaseState for the same handles, or objects stay marked
// as selected.
void retainState(HandleTable& table, const DcState& state) {
    table.retain(state.pen.value);
    table.retain(state.brush.value);
    table.retain(state.font.value);
    table.retain(state.bitmap.value);
}

void releaseState(HandleTable& table, const DcState& state) {
    table.release(state.pen.value);
    table.release(state.brush.value);
    table.release(state.font.value);
    table.release(state.bitmap.value);
}

}  // namespace marlwick

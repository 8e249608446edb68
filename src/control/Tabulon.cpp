// The public facade. Each member runs inside `guarded`, so no fault reaches
// the host: what escapes becomes the member's empty result. Members of one
// subsystem go straight to it; the control's own procedures (loading, layout,
// repaint) go to the control.
#include "marlwick/Tabulon.h"

#include "control/Properties.h"
#include "control/TabulonImpl.h"
#include "document/DataAccess.h"
#include "document/LoadFile.h"
#include "interaction/ColumnResize.h"
#include "interaction/MouseHandling.h"
#include "interaction/modWheelHook.h"
#include "mapping/FieldMapping.h"
#include "mapping/FieldNames.h"
#include "matching/Matching.h"
#include "platform/container/Appearance.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

// A member that may change what the control holds is one message: all it
// changes is announced once, when it is done.
template <class Impl, class R, class F>
R asMessage(Impl& impl, R fallback, F&& body, FaultSite where = FaultSite::here()) {
    return guarded(
        fallback,
        [&] {
            const MessageScope message = impl.message();
            return body();
        },
        where);
}

template <class Impl, class F>
void asMessage(Impl& impl, F&& body, FaultSite where = FaultSite::here()) {
    guarded(
        [&] {
            const MessageScope message = impl.message();
            body();
        },
        where);
}

}  // namespace

Tabulon::Tabulon(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defaulted here rather than in the header, because destroying the unique_ptr needs the complete
// Impl.
Tabulon::~Tabulon() = default;

int32_t Tabulon::Cols() const { return guarded(0, [&] { return document::Cols(m_impl->state()); }); }
int32_t Tabulon::Rows() const { return guarded(0, [&] { return document::Rows(m_impl->state()); }); }
int32_t Tabulon::RowCount() const { return guarded(0, [&] { return document::RowCount(m_impl->state()); }); }

std::string Tabulon::GetCellText(int32_t iRow, int32_t iCol) const {
    // An empty text can therefore be the result of a fault as well as of an empty cell.
    return guarded(std::string(), [&] { return document::GetCellText(m_impl->state(), iRow, iCol); });
}

Currency Tabulon::GetCellValue(int32_t iRow, int32_t iCol) const {
    return guarded(Currency{}, [&] {
        // The number format is taken from the surface at each call, not kept in the facade, so a
        // changed locale is passed on with the next read.
        return document::GetCellValue(m_impl->state(), m_impl->surface().numberFormat(), iRow, iCol);
    });
}

bool Tabulon::GetChecked(int32_t iRow) const {
    return guarded(false, [&] { return document::GetChecked(m_impl->state(), iRow); });
}

int32_t Tabulon::CheckedRowsCount() const {
    return guarded(0, [&] { return document::CheckedRowsCount(m_impl->state()); });
}

void Tabulon::SelectAll() { asMessage(*m_impl, [&] { document::SelectAll(m_impl->state(), m_impl->surface()); }); }
void Tabulon::SelectNone() { asMessage(*m_impl, [&] { document::SelectNone(m_impl->state(), m_impl->surface()); }); }
bool Tabulon::HasHeaders() const { return guarded(false, [&] { return document::HasHeaders(m_impl->state()); }); }
void Tabulon::HasHeaders(bool value) { asMessage(*m_impl, [&] { m_impl->HasHeaders(value); }); }

bool Tabulon::OpenFile(std::string_view strFilename, ImportFormats eFormat) {
    return asMessage(*m_impl, false, [&] { return m_impl->OpenFile(strFilename, eFormat); });
}

TextReading Tabulon::loadedEncoding() const {
    return guarded(TextReading{}, [&] { return m_impl->state().m_textReading; });
}

std::optional<LoadMemory> estimateLoadMemory(std::string_view path, ImportFormats format) {
    return guarded(std::optional<LoadMemory>(), [&]() -> std::optional<LoadMemory> {
        const std::optional<document::LoadNeed> need = document::loadNeed(path, format);
        if (!need) return std::nullopt;
        return LoadMemory{need->bytes, need->available};
    });
}

int32_t Tabulon::MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos) {
    // A fault has its own status here, so the caller can tell it by kMouseWheelFailed. The
    // coordinates are passed on as screen positions.
    return guarded(kMouseWheelFailed,
                   [&] { return marlwick::MouseWheel(m_impl->surface(), MouseKeys, Rotation, Xpos, Ypos); });
}

void Tabulon::LayoutRectangles() { asMessage(*m_impl, [&] { m_impl->LayoutRectangles(); }); }
void Tabulon::Refresh() { guarded([&] { m_impl->Refresh(); }); }

void Tabulon::SetMapList(std::string_view strIn) { asMessage(*m_impl, [&] { m_impl->SetMapList(strIn); }); }

std::string Tabulon::GetFieldMappingForCol(const Variant& iCol) const {
    // A fault reads as an ignored column, not as an empty name, so a caller who acts on the
    // mapping skips that column.
    return guarded(std::string(kIgnoreField), [&] { return mapping::GetFieldMappingForCol(m_impl->state(), iCol); });
}

std::string Tabulon::GetAllFieldMappings() const {
    return guarded(std::string(), [&] { return mapping::GetAllFieldMappings(m_impl->state()); });
}

void Tabulon::SetAllFieldMappings(std::string_view strIn) {
    asMessage(*m_impl, [&] { mapping::SetAllFieldMappings(m_impl->state(), m_impl->surface(), strIn); });
}

bool Tabulon::SetFieldMappingForCol(int32_t iCol, std::string_view field) {
    return asMessage(*m_impl, false, [&] { return m_impl->SetFieldMappingForCol(iCol, field); });
}

void Tabulon::SetEmpList(std::string_view strIn) { asMessage(*m_impl, [&] { m_impl->SetEmpList(strIn); }); }

GridMatchKey Tabulon::MatchWith() const {
    // A fault reads as eNoMatch, the same as having no match key.
    return guarded(eNoMatch, [&] { return matching::MatchWith(m_impl->state()); });
}

void Tabulon::MatchWith(int32_t value) {
    asMessage(*m_impl, [&] { matching::MatchWith(m_impl->state(), m_impl->surface(), value); });
}

void Tabulon::MatchUp() { asMessage(*m_impl, [&] { matching::MatchUp(m_impl->state(), m_impl->surface()); }); }

void Tabulon::MatchUp(HandMatchRun run) {
    asMessage(*m_impl, [&] { matching::MatchUp(m_impl->state(), m_impl->surface(), {}, run == HandMatchRun::Keep); });
}

void Tabulon::MatchWith(int32_t value, HandMatchRun run) {
    asMessage(*m_impl,
              [&] { matching::MatchWith(m_impl->state(), m_impl->surface(), value, run == HandMatchRun::Keep); });
}

bool Tabulon::matchedByHand(int32_t line) const {
    return guarded(false, [&] { return m_impl->state().m_handMatches.contains(line); });
}

int32_t Tabulon::handMatchCount() const {
    return guarded(int32_t{0}, [&] { return m_impl->state().m_handMatches.count(); });
}

int32_t Tabulon::FindBy(std::string_view strFind, EmpArray iKey) {
    // The fault result is -1 and not 0, because 0 could be taken for a position.
    return guarded(int32_t{-1}, [&] { return matching::FindBy(m_impl->state(), m_impl->surface(), strFind, iKey); });
}

Variant Tabulon::GetEmployeeDataForLine(int32_t iLine, EmpArray iKey) const {
    // The fallback is a Variant holding an empty string, not an empty Variant, so a caller who
    // expects text still gets some.
    return guarded(Variant(std::string()),
                   [&] { return matching::GetEmployeeDataForLine(m_impl->state(), iLine, iKey); });
}

std::string_view Tabulon::cellText(int32_t row, int32_t column) const {
    return guarded(std::string_view(), [&] { return document::CellText(m_impl->state(), row, column); });
}

std::array<std::string_view, 5> Tabulon::employeeForLine(int32_t line) const {
    return guarded(std::array<std::string_view, 5>{}, [&] { return matching::EmployeeForLine(m_impl->state(), line); });
}

uint32_t Tabulon::BackColor() const {
    return guarded(kDefaultBackColor, [&] { return m_impl->surface().BackColor(); });
}
void Tabulon::BackColor(Colour value) { guarded([&] { properties::BackColor(m_impl->surface(), value.value()); }); }

uint32_t Tabulon::ForeColor() const {
    return guarded(kDefaultForeColor, [&] { return m_impl->surface().ForeColor(); });
}
void Tabulon::ForeColor(Colour value) { guarded([&] { properties::ForeColor(m_impl->surface(), value.value()); }); }

// The fallback is true, the property's default, so a fault does not make the control look
// disabled.
bool Tabulon::Enabled() const { return guarded(true, [&] { return m_impl->surface().Enabled(); }); }
void Tabulon::Enabled(bool value) { guarded([&] { properties::Enabled(m_impl->surface(), value); }); }

StdFont Tabulon::Font() const {
    // The font is converted on each read, with Bold worked out from the weight. The host gets a
    // copy, and changing it has no effect until it is written back.
    return guarded(StdFont{}, [&] { return properties::toStdFont(m_impl->surface().Font()); });
}
// A Weight of 0 in the given font lets its Bold flag choose the weight.
void Tabulon::Font(const StdFont& value) { guarded([&] { properties::Font(m_impl->surface(), value); }); }

int16_t Tabulon::BackStyle() const { return guarded(kBackOpaque, [&] { return m_impl->surface().BackStyle(); }); }
// A style the surface does not take changes nothing and sends no notification.
void Tabulon::BackStyle(int16_t value) { guarded([&] { properties::BackStyle(m_impl->surface(), value); }); }

int16_t Tabulon::BorderStyle() const {
    return guarded(kBorderNone, [&] { return m_impl->surface().BorderStyle(); });
}
// A new border lays the grid out again, as a resize does.
void Tabulon::BorderStyle(int16_t value) {
    asMessage(*m_impl, [&] { properties::BorderStyle(m_impl->surface(), value); });
}

// --- Extensions ----------------------------------------------------------------

bool Tabulon::AllowColumnResize() const { return guarded(false, [&] { return m_impl->state().m_bAllowColumnResize; }); }
void Tabulon::AllowColumnResize(bool value) { guarded([&] { m_impl->AllowColumnResize(value); }); }

int32_t Tabulon::ColumnWidth(int32_t col) const {
    return guarded(0, [&] { return marlwick::ColumnWidth(m_impl->state(), col); });
}
void Tabulon::ColumnWidth(int32_t col, int32_t pixels) {
    asMessage(*m_impl, [&] { marlwick::ColumnWidth(m_impl->state(), m_impl->surface(), col, pixels); });
}

bool Tabulon::KeyboardNavigation() const {
    return guarded(false, [&] { return m_impl->state().m_bKeyboardNavigation; });
}
void Tabulon::KeyboardNavigation(bool value) { guarded([&] { m_impl->KeyboardNavigation(value); }); }

bool Tabulon::EmployeeListDetails() const {
    return guarded(false, [&] { return m_impl->state().m_bEmployeeListDetails; });
}
void Tabulon::EmployeeListDetails(bool value) { asMessage(*m_impl, [&] { m_impl->EmployeeListDetails(value); }); }

bool Tabulon::FitLineNumbers() const { return guarded(false, [&] { return m_impl->state().m_bFitLineNumbers; }); }
void Tabulon::FitLineNumbers(bool value) { asMessage(*m_impl, [&] { m_impl->FitLineNumbers(value); }); }

int32_t Tabulon::CurrentLine() const { return guarded(-1, [&] { return m_impl->state().m_iCurLine; }); }
int32_t Tabulon::CurrentColumn() const { return guarded(-1, [&] { return m_impl->state().m_iCurCol; }); }

void Tabulon::SetChecked(int32_t iRow, bool value) {
    asMessage(*m_impl, [&] { marlwick::SetChecked(m_impl->state(), m_impl->surface(), iRow, value); });
}

TabulonHit Tabulon::HitTest(float x, float y) const {
    return guarded(TabulonHit{}, [&] { return m_impl->publicHitTest(Point{roundToInt32(x), roundToInt32(y)}); });
}

PixelRect Tabulon::CellRect(int32_t iRow, int32_t iCol) const {
    return guarded(PixelRect{}, [&] { return m_impl->cellRect(iRow, iCol); });
}

}  // namespace marlwick

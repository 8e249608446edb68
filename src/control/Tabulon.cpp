// The public facade: forwards to the control's logic and keeps every fault
// away from the host.
#include "marlwick/Tabulon.h"

#include "control/Control.h"
#include "support/Fault.h"

namespace marlwick {

Tabulon::Tabulon(ControlSurface& surface) : m_control(std::make_unique<Control>(surface)) {}
Tabulon::~Tabulon() = default;

int32_t Tabulon::Cols() const { return guarded(0, [&] { return m_control->Cols(); }); }
int32_t Tabulon::Rows() const { return guarded(0, [&] { return m_control->Rows(); }); }

std::string Tabulon::GetCellText(int32_t iRow, int32_t iCol) const {
    return guarded(std::string(), [&] { return m_control->GetCellText(iRow, iCol); });
}

Currency Tabulon::GetCellValue(int32_t iRow, int32_t iCol) const {
    return guarded(Currency{}, [&] { return m_control->GetCellValue(iRow, iCol); });
}

bool Tabulon::GetChecked(int32_t iRow) const {
    return guarded(false, [&] { return m_control->GetChecked(iRow); });
}

int32_t Tabulon::CheckedRowsCount() const {
    return guarded(0, [&] { return m_control->CheckedRowsCount(); });
}

void Tabulon::SelectAll() { guarded([&] { m_control->SelectAll(); }); }
void Tabulon::SelectNone() { guarded([&] { m_control->SelectNone(); }); }
bool Tabulon::HasHeaders() const { return guarded(false, [&] { return m_control->HasHeaders(); }); }
void Tabulon::HasHeaders(bool value) { guarded([&] { m_control->HasHeaders(value); }); }

bool Tabulon::OpenFile(std::string_view strFilename, ImportFormats eFormat) {
    return guarded(false, [&] { return m_control->OpenFile(strFilename, eFormat); });
}

void Tabulon::LayoutRectangles() { guarded([&] { m_control->LayoutRectangles(); }); }
void Tabulon::Refresh() { guarded([&] { m_control->Refresh(); }); }

}  // namespace marlwick

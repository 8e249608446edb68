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

void Tabulon::SetMapList(std::string_view strIn) { guarded([&] { m_control->SetMapList(strIn); }); }

std::string Tabulon::GetFieldMappingForCol(const Variant& iCol) const {
    return guarded(std::string("(Ignore)"), [&] { return m_control->GetFieldMappingForCol(iCol); });
}

std::string Tabulon::GetAllFieldMappings() const {
    return guarded(std::string(), [&] { return m_control->GetAllFieldMappings(); });
}

void Tabulon::SetAllFieldMappings(std::string_view strIn) {
    guarded([&] { m_control->SetAllFieldMappings(strIn); });
}

void Tabulon::SetEmpList(std::string_view strIn) { guarded([&] { m_control->SetEmpList(strIn); }); }
GridMatchKey Tabulon::MatchWith() const { return guarded(eNoMatch, [&] { return m_control->MatchWith(); }); }
void Tabulon::MatchWith(int32_t value) { guarded([&] { m_control->MatchWith(value); }); }
void Tabulon::MatchUp() { guarded([&] { m_control->MatchUp(); }); }

int32_t Tabulon::FindBy(std::string_view strFind, EmpArray iKey) {
    return guarded(int32_t{-1}, [&] { return m_control->FindBy(strFind, iKey); });
}

Variant Tabulon::GetEmployeeDataForLine(int32_t iLine, EmpArray iKey) const {
    return guarded(Variant(std::string()), [&] { return m_control->GetEmployeeDataForLine(iLine, iKey); });
}

}  // namespace marlwick

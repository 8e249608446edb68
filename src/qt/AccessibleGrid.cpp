#include "qt/AccessibleGrid.h"

#include <algorithm>
#include <string>

namespace marlwick::qt {
namespace {
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

int32_t AccessibleGrid::rowCount() const {
    // Nothing loaded: no columns, and the one empty row the grid keeps is no line.
    if (m_control.Cols() < 1) return 0;
    const int32_t first = m_control.HasHeaders() ? 1 : 0;
    return std::max(m_control.Rows() + 1 - first, 0);
}

int32_t AccessibleGrid::columnCount() const { return std::max(m_control.Cols(), 0); }

int32_t AccessibleGrid::lineOf(int32_t row) const { return row + (m_control.HasHeaders() ? 1 : 0); }

int32_t AccessibleGrid::rowOf(int32_t line) const { return line - (m_control.HasHeaders() ? 1 : 0); }

QString AccessibleGrid::columnLetters(int32_t number) {
    QString letters;
    for (int32_t n = number; n > 0; n = (n - 1) / 26) letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QString AccessibleGrid::columnHeader(int32_t column) const {
    const QString title =
        m_control.HasHeaders() ? fromUtf8(m_control.GetCellText(0, column)) : columnLetters(column + 1);
    return title + QStringLiteral(": ") + fromUtf8(m_control.GetFieldMappingForCol(Variant(column)));
}

QString AccessibleGrid::rowHeader(int32_t row) const {
    const Variant name = m_control.GetEmployeeDataForLine(lineOf(row), EmpName);
    const std::string* text = name.asString();
    const QString employee = text && !text->empty() ? fromUtf8(*text) : QStringLiteral("no employee");
    return QStringLiteral("Line %1: %2").arg(row + 1).arg(employee);
}

bool AccessibleGrid::checked(int32_t row) const { return m_control.GetChecked(lineOf(row)); }

QString AccessibleGrid::cellText(int32_t row, int32_t column) const {
    return fromUtf8(m_control.GetCellText(lineOf(row), column));
}

}  // namespace marlwick::qt

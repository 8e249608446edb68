#pragma once
// The grid as a screen reader reads it: one row a data line (the header
// line, when the file has one, is the columns' titles instead), one column
// a data column. Texts are read from the control each time, so a walk always
// hears what the grid shows now.
#include <QString>
#include <cstdint>

#include "marlwick/Tabulon.h"

namespace marlwick::qt {

class AccessibleGrid {
public:
    explicit AccessibleGrid(Tabulon& control) : m_control(control) {}

    int32_t rowCount() const;
    int32_t columnCount() const;
    // The control's row of an accessible row.
    int32_t lineOf(int32_t row) const;
    // The accessible row of a control's row; -1 for the header line.
    int32_t rowOf(int32_t line) const;
    // The column's title (its header text, or its letters A, B, ... AA) and
    // the field it is mapped to: "A: Works No".
    QString columnHeader(int32_t column) const;
    // The line number as shown and the employee matched to it:
    // "Line 3: Smith, Mary", "Line 4: no employee".
    QString rowHeader(int32_t row) const;
    bool checked(int32_t row) const;
    QString cellText(int32_t row, int32_t column) const;
    // The column's letters: 1 is A, 26 Z, 27 AA.
    static QString columnLetters(int32_t number);

private:
    Tabulon& m_control;
};

}  // namespace marlwick::qt

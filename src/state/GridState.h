#pragma once
// GridState: everything the control knows, in one plain record. An empty
// vector is an array that has not been created: every read of it fails and is
// answered with the reading member's empty result.
#include <cstdint>
#include <string>
#include <vector>

#include "marlwick/Enums.h"
#include "marlwick/GridChanges.h"
#include "marlwick/Input.h"
#include "marlwick/TextEncoding.h"
#include "textengine/CellTable.h"
#include "state/ColumnWidths.h"
#include "state/MappingArray.h"
#include "state/EmployeeTable.h"
#include "state/HandMatches.h"
#include "platform/Geometry.h"
#include "support/Bool16.h"

namespace marlwick {

struct GridState {
    // --- Document -----------------------------------------------------------
    int32_t m_iCols = 0;                     // columns: the largest field count of any line
    int32_t m_iRows = 0;                     // highest row index: lines read - 1 (-1 for no line)
    CellTable m_strCells;                    // cell texts, rows 0..m_iRows
    std::vector<Bool16> m_bChecked;          // per-row "import this line" flag
    std::vector<int32_t> m_iEmpMatch;        // per-row matched employee + 1; 0 = none
    MappingArray m_strMappings;              // per-column target field; "(Ignore)" = not imported
    EmployeeTable m_strEmployees;            // employee records, EmpArray columns, and List2's items
    int32_t m_bHasHeaders = 0;               // row 0 is a header line (any non-zero = true)
    GridMatchKey m_eMatchWith = eNoMatch;    // key column used by matching
    std::string m_strDelimiter;              // field separator: a tab after any load
    TextReading m_textReading;               // how the last file loaded was read as text
    // The position shown: the scroll bars display it and move it, never hold it.
    int32_t m_iTopRow = 0;                   // first row shown at the top of the data area
    int32_t m_iLeftCol = 0;                  // first data column shown
    // The target fields, in the order given; List1 shows them.
    std::vector<std::string> m_strFieldList;

    // --- Layout -------------------------------------------------------------
    Rect m_rcCorner;     // box above the line-number column
    Rect m_rcLineNos;    // line-number column
    Rect m_rcEmployees;  // employee column
    Rect m_rcHeader;     // header band over the data area
    Rect m_rcMapStrip;   // strip of the header band holding the mapping boxes
    Rect m_rcCells;      // data area, check-box column included
    Rect m_rcChecks;     // check-box column

    int32_t m_iRowHeight = 0;    // height of every row
    int32_t m_iColWidth = 0;     // width of every data column without one of its own (m_colWidths)
    int32_t m_iLineNoWidth = 0;  // width of the line-number column
    int32_t m_iCheckWidth = 0;   // width of the check-box column
    int32_t m_iEmpWidth = 0;     // width of the employee column
    int32_t m_iTextMarginX = 0;  // cell edge to text, horizontally
    int32_t m_iTextMarginY = 0;  // cell edge to text, vertically

    int32_t m_iVisibleCols = 0;  // data columns of m_iColWidth that fit, the cut-off one counted
    int32_t m_iVisibleRows = 0;  // whole rows that fit
    Bool16 m_bVScroll = kFalse;  // the vertical scroll bar is needed
    Bool16 m_bHScroll = kFalse;  // the horizontal scroll bar is needed

    // --- Drop-down lists ----------------------------------------------------
    Bool16 m_bMapListOpen = kFalse;  // List1 opened for m_iMapListCol
    int32_t m_iMapListCol = 0;       // column List1 was opened for; -1 after a close
    Bool16 m_bEmpListOpen = kFalse;  // List2 opened for m_iEmpListRow
    int32_t m_iEmpListRow = 0;       // line List2 was opened for; -1 after a close
    Bool16 m_bSettingList = kFalse;  // the control itself is setting a list's selection
    Bool16 m_bSettingBars = kFalse;  // the control itself is setting the scroll bars to the position

    // --- Changes announced ----------------------------------------------
    GridChanges m_changes;           // what the messages being handled changed so far
    int32_t m_iMessageDepth = 0;     // messages being handled, one inside another

    // --- Extensions a host turns on (all off by default) ------------------
    // With both off, nothing below changes what the control draws or does.
    ColumnWidths m_colWidths;            // widths of single columns; the rest are m_iColWidth wide
    bool m_bAllowColumnResize = false;   // a header cell's right border can be dragged and double-clicked
    bool m_bKeyboardNavigation = false;  // the keys move the current cell, drawn with a focus rectangle
    bool m_bEmployeeListDetails = false; // List2 offers "(no employee)" and shows numbers beside names
    bool m_bFitLineNumbers = false;      // the line-number column fits the file's largest line number
    int32_t m_iCurLine = -1;             // the current line; -1 with no data line
    int32_t m_iCurCol = -1;              // the current data column; -1 the employee column, or none
    int32_t m_iSizingCol = -1;           // the column whose border is being dragged, -1 for none
    int32_t m_iSizingFromX = 0;          // where that drag began, client x
    int32_t m_iSizingFromWidth = 0;      // the column's width when it began
    Point m_ptLastPress;                 // the last press, for the double click that follows it
    Cursor m_eCursor = Cursor::Arrow;    // the shape last asked of the container
    HandMatches m_handMatches;           // lines matched in the employee list since the load or their run

    // The first data row: 1 with a header line, 0 without.
    int32_t firstDataRow() const { return m_bHasHeaders != 0 ? 1 : 0; }
};

}  // namespace marlwick

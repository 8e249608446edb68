#pragma once
// Tabulon: the import grid. A host loads a tab- or comma-separated file,
// lets a person check lines, map columns and match employees, and reads the
// result back. Every member is safe to call at any time with any argument:
// a bad index or a call before anything was loaded gives the member's empty
// result (the empty string, 0, -1 or false), never an exception.
//
// Names: members, and the parameters the automation interface names, keep
// the control's own names (its type library gives them to every host), so
// `GetCellText(iRow, iCol)`, `OpenFile(strFilename, eFormat)` and
// `MouseWheel(MouseKeys, Rotation, Xpos, Ypos)` read as they do there, in
// their mixed prefixes and cases; a property's new value, which the interface
// leaves unnamed, is `value`. Everything this library adds for C++ hosts
// (HeadlessHost, Colour, StdFont's construction, the constants of
// marlwick/Input.h) follows the library's own style: `keyCode`, `kLeftButton`.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "marlwick/Colour.h"
#include "marlwick/Currency.h"
#include "marlwick/Enums.h"
#include "marlwick/Events.h"
#include "marlwick/PixelRect.h"
#include "marlwick/StdFont.h"
#include "marlwick/TextEncoding.h"
#include "marlwick/Variant.h"

namespace marlwick {

// What lies at a client point (Tabulon::HitTest): the part, its line and
// data column where it has them (else -1), and whether the text shown there
// is cut off in the picture, so that a host can show the whole text.
enum class TabulonPart : int32_t {
    Nothing,       // nothing the grid shows (past the last line or column, the scroll corner)
    Cell,          // a data cell: line and column
    Title,         // a column's title (column), or the header cell over the employee or check-box column (-1)
    MappingBox,    // a column's mapping box, its arrow included: column
    LineNumber,    // a line's number: line
    EmployeeCell,  // a line's employee cell, its arrow included: line
    CheckBox,      // a line's cell of the check-box column: line
    Corner,        // the box above the line numbers
    VScrollBar,
    HScrollBar,
};
struct TabulonHit {
    TabulonPart part = TabulonPart::Nothing;
    int32_t line = -1;
    int32_t column = -1;
    bool clipped = false;
};

// A host gets its control from a host class (HeadlessHost), which creates
// it on the container's surface.
class Tabulon {
public:
    ~Tabulon();
    Tabulon(const Tabulon&) = delete;
    Tabulon& operator=(const Tabulon&) = delete;

    // --- The document ---
    int32_t Cols() const;  // number of columns
    int32_t Rows() const;  // highest row index (row count - 1)
    // The number of rows: Rows() + 1 once a file is loaded (0 for a file
    // without any line), 0 before the first load.
    int32_t RowCount() const;
    std::string GetCellText(int32_t iRow, int32_t iCol) const;
    Currency GetCellValue(int32_t iRow, int32_t iCol) const;
    bool GetChecked(int32_t iRow) const;
    int32_t CheckedRowsCount() const;
    void SelectAll();
    void SelectNone();
    bool HasHeaders() const;
    void HasHeaders(bool value);

    // Loads a file, replacing the document. Returns false, with the document
    // unchanged, when the file cannot be read or is too large for the grid's
    // 32-bit counts.
    bool OpenFile(std::string_view strFilename, ImportFormats eFormat);
    // How the file the last successful OpenFile loaded was read as text
    // (marlwick/TextEncoding.h): as UTF-8, or as Windows-1252 with the place
    // of the first byte that was not valid UTF-8. UTF-8 before any load.
    TextReading loadedEncoding() const;

    // --- The host's mouse wheel ---
    // The pointer's position in screen pixels. Gives the focus to an open
    // drop-down list under the pointer; never scrolls the grid. Returns 0, or
    // a failure status (negative) when the walk over the child windows fails.
    int32_t MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos);

    // --- Layout and painting ---
    void LayoutRectangles();
    void Refresh();

    // --- Field mapping ---
    // Loads the target fields, a comma-separated list, into the field list.
    // A list of only spaces changes nothing.
    void SetMapList(std::string_view strIn);
    // The target field of a column ("(Ignore)" for none). The column may be a
    // number or a numeric text; a fraction rounds half to even.
    std::string GetFieldMappingForCol(const Variant& iCol) const;
    // Every column's target field, tab-separated; empty before a load.
    std::string GetAllFieldMappings() const;
    // Replaces all mappings from a tab-separated string, then repaints.
    void SetAllFieldMappings(std::string_view strIn);
    // Sets one column's target field without building the whole string, as
    // choosing it in the column's field list does: the header band shows it
    // at once, and one of the key fields ("Works No", "Employee Name", "PPS
    // No") matches every line again (MatchUp). The name is read as text as
    // SetAllFieldMappings reads its string; any other name, "(Ignore)" or the
    // empty one included, is stored as it is. Refused (false, and nothing
    // changes or repaints) for a column without a mapping, outside those the
    // load or SetAllFieldMappings made, and for a name holding a tab, which
    // GetAllFieldMappings could not give back as one column.
    bool SetFieldMappingForCol(int32_t iCol, std::string_view field);

    // --- Employees and matching ---
    // Loads the employees: one per CR LF line, tab-separated identifier, name,
    // works number and PPS number. An empty list leaves no employees at all.
    void SetEmpList(std::string_view strIn);
    // The key lines are matched by. Setting it (any value) runs MatchUp.
    GridMatchKey MatchWith() const;
    void MatchWith(int32_t value);
    // Matches every line by the current key, from the column mapped to the
    // key's field, then repaints.
    void MatchUp();
    // The first employee whose field equals the text exactly, or -1.
    int32_t FindBy(std::string_view strFind, EmpArray iKey);
    // A field of the employee matched to a line, as a string variant; the
    // empty string when there is none.
    Variant GetEmployeeDataForLine(int32_t iLine, EmpArray iKey) const;

    // --- Appearance ---
    // Each property lives on the control's surface. A write sets it there
    // and tells the container that the stored property changed (the
    // placement's storage key: "BackColor", "ForeColor", "Enabled", "Font",
    // "BackStyle", "BorderStyle"), even when the value is the one it had. A
    // write neither lays out nor repaints: a new font reaches the layout at
    // the next LayoutRectangles, and what shows changes at the next paint. A
    // new border is the exception: it changes the client area, and the
    // container lays the control out and repaints it as for a resize. A value
    // the surface does not take changes nothing and tells the container
    // nothing.
    //
    // Colours (marlwick/Colour.h: rgb(), systemColour(), or the 32-bit form
    // 0x00BBGGRR with system colours as the high bit and an index); an
    // unknown system colour or another top byte is not taken. A read gives
    // the 32-bit form. Defaults: BackColor systemColour(15), the button face,
    // ForeColor systemColour(18), the button text.
    uint32_t BackColor() const;
    void BackColor(Colour value);
    uint32_t ForeColor() const;
    void ForeColor(Colour value);
    // A disabled control takes no mouse or keyboard input; its members work
    // as ever. Default true.
    bool Enabled() const;
    void Enabled(bool value);
    // Default: the container's ambient font. Not taken: a name that is empty,
    // longer than 255 bytes or holds a NUL; a size below 1 point or above
    // what can be drawn (600 points); a weight outside 0..1000 (0 is taken as
    // 400); a character set outside 0..255.
    StdFont Font() const;
    void Font(const StdFont& value);
    // 1 opaque (default), 0 transparent: the control is not erased before it
    // paints, so where it does not paint its parent shows.
    int16_t BackStyle() const;
    void BackStyle(int16_t value);
    // 0 none (default), 1 fixed single: a one-pixel border in the window-frame
    // colour around the client area, which shrinks by a pixel on each side
    // (a resize: laid out and repainted at once).
    int16_t BorderStyle() const;
    void BorderStyle(int16_t value);

    // --- Reading without copies, for C++ hosts ---
    // A cell's text as GetCellText gives it, viewed where the document keeps
    // it: valid until the document changes (the next OpenFile that loads a
    // file) or the control ends.
    std::string_view cellText(int32_t row, int32_t column) const;
    // The fields of the employee matched to a line, indexed by EmpArray,
    // each as GetEmployeeDataForLine gives it (all empty for a line matched
    // to nobody), viewed in the employee list: valid until the next
    // SetEmpList or the control's end, whatever is matched meanwhile.
    std::array<std::string_view, 5> employeeForLine(int32_t line) const;

    // --- Extensions a host turns on ---
    // Each is off by default, and then the grid looks and behaves exactly as
    // described above. The switches are stored with the placement (only when
    // on) and, as the appearance properties, tell the container on a write.
    //
    // Column widths. ColumnWidth reads the width a column is drawn with (0
    // for a column the document lacks) and sets one column's, at most 32,767
    // pixels; below 1 the column goes back to the uniform width. A host's
    // width is laid out at once and shows at the next paint (Refresh), so a
    // host setting many asks for one paint. A new OpenFile takes every width
    // back.
    // With AllowColumnResize on, the pointer over a header cell's right
    // border (3 pixels either side) asks the host for Cursor::SizeColumn, a
    // drag there sets the column's width (between the check-box column's
    // width and the data area's), and a double click there fits the column to
    // the widest of its title, its mapping and its shown lines.
    bool AllowColumnResize() const;
    void AllowColumnResize(bool value);
    int32_t ColumnWidth(int32_t col) const;
    void ColumnWidth(int32_t col, int32_t pixels);
    // The keyboard. With KeyboardNavigation on, a current cell is drawn as a
    // dotted focus rectangle while the control has the focus. Up, Down, Page
    // Up, Page Down, Left, Right, Home and End (the first and last column;
    // with Ctrl the first and last line) move it, scrolling to keep it in
    // view; Space flips the current line's check; F4 or Alt+Down opens the
    // current column's field list, or on the employee column the line's
    // employee list (Escape closes it and gives the keys back). A press on a
    // cell, check box, line number or employee cell makes it current. The
    // keys still raise KeyDown first; a KeyCode set to 0 there keeps the grid
    // from acting on it. The current cell is kept (and the container hears of
    // its changes) whether the switch is on or not: after a load it is the
    // first data line and the first column, -1 and -1 when there is none.
    bool KeyboardNavigation() const;
    void KeyboardNavigation(bool value);
    int32_t CurrentLine() const;
    // The current data column, 0 first; -1 on the employee column.
    int32_t CurrentColumn() const;
    // Sets one data line's check and redraws its box alone; a header line
    // stays unchecked, as SelectAll leaves it.
    void SetChecked(int32_t iRow, bool value);
    // The employee list. With EmployeeListDetails on, its first item is
    // "(no employee)", which takes a line's match back, and each employee's
    // item shows the works and PPS numbers beside the name; a line's list
    // opens on its employee, or on "(no employee)".
    bool EmployeeListDetails() const;
    void EmployeeListDetails(bool value);
    // With FitLineNumbers on, the line-number column is at least as wide as
    // the file's largest line number needs, laid out at each load.
    bool FitLineNumbers() const;
    void FitLineNumbers(bool value);
    // Hand matches. The control keeps which lines a person matched in the
    // employee list (to nobody too) since the load, or since a match run
    // decided them again; a run told to keep them matches only the others.
    // MatchWith(value, run) sets the key as MatchWith does, its run keeping
    // or replacing them; MatchUp() and MatchWith(value) replace them.
    enum class HandMatchRun { Replace, Keep };
    bool matchedByHand(int32_t line) const;
    int32_t handMatchCount() const;
    void MatchUp(HandMatchRun run);
    void MatchWith(int32_t value, HandMatchRun run);
    // What lies at a client point, from the geometry the picture is drawn with.
    TabulonHit HitTest(float x, float y) const;
    // Where a data cell is drawn, in client pixels, from the same geometry:
    // its frame, cut at the data area's edges (the last row and column shown
    // may be cut off there); empty (all 0) when the cell is not shown (a row
    // or column scrolled away, the header line, a cell outside the document).
    PixelRect CellRect(int32_t iRow, int32_t iCol) const;

private:
    friend class TabulonAccess;
    class Impl;
    explicit Tabulon(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

// What OpenFile asks of memory to load a file, for a host to say so when a
// load is refused for it: the file's bytes in memory and the tables of its
// lines and fields, with the margin OpenFile keeps, and what the process can
// still have, read through the same limits (the system's, the memory
// cgroup's, the resource limits). When the bytes themselves cannot be read
// into memory the need is theirs alone. Nothing when the file cannot be
// opened or its counts are beyond the grid's. Reads the whole file; loads
// nothing.
struct LoadMemory {
    uint64_t neededBytes = 0;
    std::optional<uint64_t> availableBytes;  // nothing: no limit is known
    bool fits() const { return !availableBytes || neededBytes <= *availableBytes; }
};
std::optional<LoadMemory> estimateLoadMemory(std::string_view path, ImportFormats format);

}  // namespace marlwick

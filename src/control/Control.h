#pragma once
// The control's logic: the state record and every member of the control,
// public and private. Each subsystem folder defines the members of its own
// part (document/, mapping/, matching/, render/, interaction/); this class
// only gathers them. The public facade `Tabulon` forwards to it and keeps
// every fault away from the host.
#include <cstdint>
#include <string>
#include <string_view>

#include "marlwick/Currency.h"
#include "marlwick/Enums.h"
#include "marlwick/Variant.h"
#include "control/GridState.h"
#include "platform/container/ControlSurface.h"
#include "platform/container/SurfaceClient.h"

namespace marlwick {

class Control : public SurfaceClient {
public:
    explicit Control(ControlSurface& surface);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    GridState& state() { return g; }
    const GridState& state() const { return g; }
    ControlSurface& surface() { return m_surface; }

    // --- Document: grid state and data access (document/DataAccess.cpp) ---
    int32_t Cols() const;
    int32_t Rows() const;
    std::string GetCellText(int32_t iRow, int32_t iCol) const;
    Currency GetCellValue(int32_t iRow, int32_t iCol) const;
    bool GetChecked(int32_t iRow) const;
    int32_t CheckedRowsCount() const;
    void SelectAll();
    void SelectNone();
    bool HasHeaders() const;
    void HasHeaders(bool value);

    // --- Document: the delimited-file loader (document/OpenFile.cpp) ---
    // True after a load; false when the file could not be read or does not
    // fit the 32-bit counts, and then the document is unchanged.
    bool OpenFile(std::string_view strFilename, ImportFormats eFormat);

    // --- Field mapping: target-field list and column mappings (mapping/) ---
    void SetMapList(std::string_view strIn);
    std::string GetFieldMappingForCol(const Variant& iCol) const;
    std::string GetAllFieldMappings() const;
    void SetAllFieldMappings(std::string_view strIn);

    // --- Employee matching: employee table, search, matching (matching/) ---
    void SetEmpList(std::string_view strIn);
    GridMatchKey MatchWith() const;
    void MatchWith(int32_t value);
    void MatchUp();
    int32_t FindBy(std::string_view strFind, EmpArray iKey);
    Variant GetEmployeeDataForLine(int32_t iLine, EmpArray iKey) const;

    // --- Layout (render/) ---
    void LayoutRectangles();

    // --- Shell (control/Control.cpp) ---
    void Refresh();

    // --- Notifications from the surface ---
    void OnInitProperties() override;
    void OnResize() override;
    void OnShow() override;
    void OnPaint() override;
    void OnMouseDown(MouseArgs& args) override;
    void OnMouseMove(MouseArgs& args) override;
    void OnMouseUp(MouseArgs& args) override;
    void OnClick() override;
    void OnDblClick() override;
    void OnKeyDown(KeyArgs& args) override;
    void OnKeyPress(KeyArgs& args) override;
    void OnKeyUp(KeyArgs& args) override;
    void OnLostFocus() override;

private:
    // document/OpenFile.cpp
    void ResetFieldMappings();

    // render/Layout.cpp
    void MeasureFont();

    // render/PaintGrid.cpp
    void PaintGrid();
    void DrawGridLines();
    void DrawCells();
    Rect CellRectFor(int32_t rowOffset, int32_t colOffset) const;

    // render/ColumnHeaders.cpp
    void DrawColumnHeaders();

    // render/SideColumns.cpp
    void DrawLineNumbers();
    void DrawEmployeeColumn();
    void DrawRowCheckBox(int32_t row);
    // Where a row's 13 x 13 check box is drawn (and toggled).
    Point checkBoxOrigin(int32_t row) const;

    // interaction/ScrollBars.cpp
    void ConfigureScrollBars();
    void FillScrollCorner(const Rect& r);
    void OnVScrollChange();
    void OnHScrollChange();

    GridState g;
    ControlSurface& m_surface;
};

}  // namespace marlwick

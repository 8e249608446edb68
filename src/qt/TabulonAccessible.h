#pragma once
// The widget's accessible table and its cells, for screen readers (through
// AT-SPI on Linux): rows are the lines, columns the data columns; each
// line's row header is a check box named by its line number and employee,
// each column's header names its title and mapping.
#include <QAccessibleWidget>
#include <QHash>
#include <functional>

#include "marlwick/GridChanges.h"

namespace marlwick::qt {

class TabulonWidget;

// Qt asks this for the widget's accessible interface.
void installAccessibleFactory();

class TabulonAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TabulonAccessible(TabulonWidget* widget);
    ~TabulonAccessible() override;

    enum class Part : quint8 { ColumnHeader, RowHeader, Cell };
    // The interface of one part, made once and kept while the lines stay.
    QAccessibleInterface* part(Part kind, int row, int column) const;
    TabulonWidget* tabulon() const;

    // The table Qt made for the widget, if it made one (a screen reader or
    // the widget's accessible name asked for it).
    static TabulonAccessible* existing(const TabulonWidget* widget);
    // What one message changed, for a screen reader that is `listening`: a
    // new document (a load, the header line) as the table reset, checks
    // turned on or off and matches made line by line, mappings column by
    // column; what a set cannot list (all of them) as the table reset too.
    void announce(const GridChanges& changes, bool listening);

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    // Forgets every part made (the lines changed).
    void dropParts();
    // The table is to be read anew: every part goes, and a listener hears.
    void reset();
    // Each part of `kind` on the lines (row headers) or columns (column
    // headers) of `set` hears `event`.
    void tellEach(Part kind, const IndexSet& set, const std::function<void(QAccessibleInterface*)>& event);

    mutable QHash<quint64, QAccessible::Id> m_parts;
    // The widget, as the key it is kept under (kept after the widget goes).
    const QObject* m_key;
};

}  // namespace marlwick::qt

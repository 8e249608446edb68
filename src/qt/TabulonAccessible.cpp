// The table's children, in order: the column headers, then for each line
// its row header and its cells. Parts are made when first asked for and
// registered with Qt's accessibility cache, so the same part keeps the same
// identity (and AT-SPI path) until the lines change.
#include "qt/TabulonAccessible.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "marlwick/qt/TabulonWidget.h"
#include "qt/AccessibleGrid.h"

namespace marlwick::qt {
namespace {

using Part = TabulonAccessible::Part;

quint64 keyOf(Part kind, int row, int column) {
    return (static_cast<quint64>(kind) << 62) | (static_cast<quint64>(static_cast<quint32>(row) & 0x7FFFFFFF) << 31) |
           (static_cast<quint32>(column) & 0x7FFFFFFF);
}

// One header or cell of the table.
class PartAccessible final : public QAccessibleInterface,
                              public QAccessibleTableCellInterface,
                              public QAccessibleActionInterface {
public:
    PartAccessible(TabulonWidget* widget, Part kind, int row, int column)
        : m_widget(widget), m_kind(kind), m_row(row), m_column(column) {}

    TabulonAccessible* tableOf() const {
        return m_widget ? static_cast<TabulonAccessible*>(QAccessible::queryAccessibleInterface(m_widget.data()))
                        : nullptr;
    }
    AccessibleGrid grid() const { return AccessibleGrid(m_widget->control()); }

    bool isValid() const override {
        if (!m_widget) return false;
        const AccessibleGrid g = grid();
        const bool rowOk = m_kind == Part::ColumnHeader || (m_row >= 0 && m_row < g.rowCount());
        const bool columnOk = m_kind == Part::RowHeader || (m_column >= 0 && m_column < g.columnCount());
        return rowOk && columnOk;
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_widget && m_widget->window() ? m_widget->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return tableOf(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        const AccessibleGrid g = grid();
        switch (m_kind) {
            case Part::ColumnHeader: return t == QAccessible::Name ? g.columnHeader(m_column) : QString();
            case Part::RowHeader: return t == QAccessible::Name ? g.rowHeader(m_row) : QString();
            case Part::Cell: return g.cellText(m_row, m_column);
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // On screen, where the grid draws a cell (a screen magnifier follows
    // it); none for a cell scrolled away, and none for the headers, which
    // screen readers read by the rows and columns.
    QRect rect() const override {
        if (m_kind != Part::Cell || !isValid()) return {};
        const QRect inWidget = m_widget->cellRect(grid().lineOf(m_row), m_column);
        return inWidget.isEmpty() ? QRect() : QRect(m_widget->mapToGlobal(inWidget.topLeft()), inWidget.size());
    }
    QAccessible::Role role() const override {
        switch (m_kind) {
            case Part::ColumnHeader: return QAccessible::ColumnHeader;
            case Part::RowHeader: return QAccessible::CheckBox;
            case Part::Cell: return QAccessible::Cell;
        }
        return QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.readOnly = m_kind == Part::Cell;
        if (m_kind == Part::RowHeader) {
            s.checkable = true;
            s.checked = grid().checked(m_row);
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface && m_kind == Part::Cell)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface && m_kind == Part::RowHeader)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // QAccessibleActionInterface (a row header's check box): toggling it is
    // what a press on the box does.
    QStringList actionNames() const override {
        return m_kind == Part::RowHeader ? QStringList{toggleAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (m_kind != Part::RowHeader || name != toggleAction() || !isValid()) return;
        const AccessibleGrid g = grid();
        m_widget->control().SetChecked(g.lineOf(m_row), !g.checked(m_row));
        m_widget->refresh();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // QAccessibleTableCellInterface (data cells)
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        TabulonAccessible* t = tableOf();
        return t ? QList<QAccessibleInterface*>{t->part(Part::ColumnHeader, -1, m_column)} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        TabulonAccessible* t = tableOf();
        return t ? QList<QAccessibleInterface*>{t->part(Part::RowHeader, m_row, -1)} : QList<QAccessibleInterface*>{};
    }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return tableOf(); }

    Part kind() const { return m_kind; }
    int row() const { return m_row; }
    int column() const { return m_column; }

private:
    QPointer<TabulonWidget> m_widget;
    Part m_kind;
    int m_row;
    int m_column;
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className != QLatin1String(TabulonWidget::staticMetaObject.className())) return nullptr;
    auto* widget = qobject_cast<TabulonWidget*>(object);
    return widget ? new TabulonAccessible(widget) : nullptr;
}

// Each widget's table, while Qt keeps it.
QHash<const QObject*, TabulonAccessible*>& tables() {
    static QHash<const QObject*, TabulonAccessible*> made;
    return made;
}

int clampedInt(qint64 n) { return static_cast<int>(std::min<qint64>(n, std::numeric_limits<int>::max())); }

}  // namespace

void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

TabulonAccessible::TabulonAccessible(TabulonWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Table), m_key(widget) {
    tables().insert(m_key, this);
}

TabulonAccessible::~TabulonAccessible() {
    tables().remove(m_key);
    dropParts();
}

TabulonWidget* TabulonAccessible::tabulon() const { return static_cast<TabulonWidget*>(widget()); }

void TabulonAccessible::dropParts() {
    for (const QAccessible::Id id : std::as_const(m_parts)) QAccessible::deleteAccessibleInterface(id);
    m_parts.clear();
}

QAccessibleInterface* TabulonAccessible::part(Part kind, int row, int column) const {
    const quint64 key = keyOf(kind, row, column);
    if (const auto found = m_parts.constFind(key); found != m_parts.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* made = new PartAccessible(tabulon(), kind, row, column);
    if (!made->isValid()) {
        delete made;
        return nullptr;
    }
    m_parts.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

void* TabulonAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TabulonAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? QStringLiteral("Lines to import") : name;
    }
    if (t == QAccessible::Description) {
        // The control counts checks from its first data line, as the rows run.
        const AccessibleGrid g(tabulon()->control());
        return QStringLiteral("%1 lines, %2 checked").arg(g.rowCount()).arg(tabulon()->control().CheckedRowsCount());
    }
    return QAccessibleWidget::text(t);
}

int TabulonAccessible::columnCount() const { return AccessibleGrid(tabulon()->control()).columnCount(); }
int TabulonAccessible::rowCount() const { return AccessibleGrid(tabulon()->control()).rowCount(); }

int TabulonAccessible::childCount() const {
    const qint64 columns = columnCount();
    return clampedInt(columns + qint64{rowCount()} * (columns + 1));
}

QAccessibleInterface* TabulonAccessible::child(int index) const {
    const int columns = columnCount();
    if (index < 0) return nullptr;
    if (index < columns) return part(Part::ColumnHeader, -1, index);
    const int row = (index - columns) / (columns + 1);
    const int at = (index - columns) % (columns + 1);
    if (row >= rowCount()) return nullptr;
    return at == 0 ? part(Part::RowHeader, row, -1) : part(Part::Cell, row, at - 1);
}

int TabulonAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* p = dynamic_cast<const PartAccessible*>(child);
    if (!p || !p->isValid()) return -1;
    const qint64 columns = columnCount();
    qint64 index = -1;
    switch (p->kind()) {
        case Part::ColumnHeader: index = p->column(); break;
        case Part::RowHeader: index = columns + qint64{p->row()} * (columns + 1); break;
        case Part::Cell: index = columns + qint64{p->row()} * (columns + 1) + 1 + p->column(); break;
    }
    return index > std::numeric_limits<int>::max() ? -1 : static_cast<int>(index);
}

QAccessibleInterface* TabulonAccessible::childAt(int x, int y) const {
    TabulonWidget* widget = tabulon();
    const TabulonHit hit = widget->hitTest(QPointF(widget->mapFromGlobal(QPoint(x, y))));
    const AccessibleGrid g(widget->control());
    switch (hit.part) {
        case TabulonPart::Cell: return part(Part::Cell, g.rowOf(hit.line), hit.column);
        case TabulonPart::CheckBox:
        case TabulonPart::LineNumber:
        case TabulonPart::EmployeeCell: return part(Part::RowHeader, g.rowOf(hit.line), -1);
        case TabulonPart::Title:
        case TabulonPart::MappingBox: return hit.column >= 0 ? part(Part::ColumnHeader, -1, hit.column) : nullptr;
        default: return nullptr;
    }
}

QAccessibleInterface* TabulonAccessible::cellAt(int row, int column) const { return part(Part::Cell, row, column); }

QString TabulonAccessible::columnDescription(int column) const {
    const AccessibleGrid g(tabulon()->control());
    return column >= 0 && column < g.columnCount() ? g.columnHeader(column) : QString();
}

QString TabulonAccessible::rowDescription(int row) const {
    const AccessibleGrid g(tabulon()->control());
    return row >= 0 && row < g.rowCount() ? g.rowHeader(row) : QString();
}

void TabulonAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset) dropParts();
}

TabulonAccessible* TabulonAccessible::existing(const TabulonWidget* widget) { return tables().value(widget); }

void TabulonAccessible::reset() {
    QAccessibleTableModelChangeEvent reset(tabulon(), QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
    // The count of lines is in the table's description.
    QAccessibleEvent described(tabulon(), QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

void TabulonAccessible::tellEach(Part kind, const IndexSet& set,
                                 const std::function<void(QAccessibleInterface*)>& event) {
    const AccessibleGrid g(tabulon()->control());
    const bool lines = kind == Part::RowHeader;
    const int count = lines ? g.rowCount() : g.columnCount();
    for (const IndexSet::Run& run : set.runs()) {
        for (int64_t i = run.first; i <= run.last; ++i) {
            // A line's row is counted without the header line; a column is
            // its own index.
            const int at = lines ? g.rowOf(static_cast<int32_t>(i)) : static_cast<int>(i);
            if (at < 0) continue;
            if (at >= count) break;
            if (QAccessibleInterface* part = this->part(kind, lines ? at : -1, lines ? -1 : at)) event(part);
        }
    }
}

void TabulonAccessible::announce(const GridChanges& c, bool listening) {
    if (!listening) {
        // Nobody to tell; parts made for lines that are gone must go all the same.
        if (c.document()) dropParts();
        return;
    }
    if (c.document() || c.employeeList || c.checks.all() || c.mappings.all() || c.matches.all()) {
        reset();
        return;
    }
    tellEach(Part::RowHeader, c.checks, [](QAccessibleInterface* header) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(header, changed);
        QAccessible::updateAccessibility(&event);
    });
    const auto renamed = [](QAccessibleInterface* header) {
        QAccessibleEvent event(header, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    };
    // A row header names the line's employee, a column header its mapping.
    tellEach(Part::RowHeader, c.matches, renamed);
    tellEach(Part::ColumnHeader, c.mappings, renamed);
}

}  // namespace marlwick::qt

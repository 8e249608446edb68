// The widget's accessible table, read in process as a screen reader's bridge
// reads it: rows are lines, columns data columns, the row header a check box
// named by line number and employee, the column header title and mapping;
// and what a person changes is told to the listener.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <string>
#include <vector>

#include "marlwick/qt/TabulonWidget.h"

namespace marlwick::qt {
namespace {

constexpr const char* kSheet = MARLWICK_QT_FIXTURES "/sheet.tsv";
const QPoint kCheckOfLine0(172, 45);

// The events the accessibility layer was given, as "kind child-name".
std::vector<std::string> heard;
void listen(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    const std::string name = iface ? iface->text(QAccessible::Name).toStdString() : "";
    switch (event->type()) {
        case QAccessible::StateChanged:
            if (static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked)
                heard.push_back("checked changed: " + name + (iface->state().checked ? " (on)" : " (off)"));
            break;
        case QAccessible::NameChanged: heard.push_back("name: " + name); break;
        case QAccessible::TableModelChanged: heard.push_back("lines changed"); break;
        default: break;
    }
}

class AccessibleTest : public ::testing::Test {
protected:
    TabulonWidget widget;

    void SetUp() override {
        widget.setFont(QFont("DejaVu Sans", 8));
        widget.resize(600, 400);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        Tabulon& grid = widget.control();
        grid.SetMapList("Works No,Employee Name,PPS No,Gross");
        grid.SetEmpList("G1\tSmith, Mary\tW7\t1234567T\r\nG2\tTom Brown\tW9\t7654321X\r\n");
        ASSERT_TRUE(grid.OpenFile(kSheet, eTabFormat));
        grid.SetAllFieldMappings("Works No\t(Ignore)\t(Ignore)\tGross");
        grid.MatchWith(eWorksNo);
        widget.refresh();
    }
    QAccessibleInterface* table() { return QAccessible::queryAccessibleInterface(&widget); }
    QAccessibleTableInterface* tableInterface() { return table()->tableInterface(); }
    QAccessibleInterface* rowHeader(int row) {
        QAccessibleInterface* cell = tableInterface()->cellAt(row, 0);
        if (!cell || !cell->tableCellInterface()) return nullptr;
        const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->rowHeaderCells();
        return headers.size() == 1 ? headers[0] : nullptr;
    }
    QAccessibleInterface* columnHeader(int column) {
        QAccessibleInterface* cell = tableInterface()->cellAt(0, column);
        if (!cell || !cell->tableCellInterface()) return nullptr;
        const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
        return headers.size() == 1 ? headers[0] : nullptr;
    }
};

TEST_F(AccessibleTest, TheTableReadsAsLinesAndColumns) {
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(table()->role(), QAccessible::Table);
    EXPECT_EQ(table()->text(QAccessible::Description).toStdString(),
              std::to_string(widget.control().Rows() + 1) + " lines, " + std::to_string(widget.control().Rows() + 1) +
                  " checked");
    ASSERT_NE(tableInterface(), nullptr);
    EXPECT_EQ(tableInterface()->rowCount(), widget.control().Rows() + 1);
    EXPECT_EQ(tableInterface()->columnCount(), 4);

    const struct {
        int column;
        const char* header;
    } columns[] = {{0, "A: Works No"}, {1, "B: (Ignore)"}, {3, "D: Gross"}};
    for (const auto& c : columns) {
        QAccessibleInterface* header = columnHeader(c.column);
        ASSERT_NE(header, nullptr) << c.column;
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(header->text(QAccessible::Name).toStdString(), c.header);
        EXPECT_EQ(tableInterface()->columnDescription(c.column).toStdString(), c.header);
    }

    const struct {
        int row;
        const char* header;
        const char* secondCell;
    } rows[] = {{0, "Line 1: Smith, Mary", "Smith, Mary"}, {1, "Line 2: Tom Brown", "Tom Brown"},
                {2, "Line 3: no employee", "Sean OBrien"}};
    for (const auto& r : rows) {
        QAccessibleInterface* header = rowHeader(r.row);
        ASSERT_NE(header, nullptr) << r.row;
        EXPECT_EQ(header->role(), QAccessible::CheckBox);
        EXPECT_EQ(header->text(QAccessible::Name).toStdString(), r.header);
        EXPECT_TRUE(header->state().checkable);
        EXPECT_TRUE(header->state().checked) << "a loaded line starts checked";
        QAccessibleInterface* cell = tableInterface()->cellAt(r.row, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), r.secondCell);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), r.row);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 1);
        EXPECT_EQ(cell->parent(), table());
    }
    EXPECT_EQ(tableInterface()->cellAt(tableInterface()->rowCount(), 0), nullptr) << "past the last line";
    EXPECT_EQ(tableInterface()->cellAt(0, 4), nullptr) << "past the last column";

    widget.control().SelectNone();
    widget.refresh();
    EXPECT_FALSE(rowHeader(0)->state().checked) << "the state is read from the control each time";
    EXPECT_EQ(table()->text(QAccessible::Description).toStdString(),
              std::to_string(widget.control().Rows() + 1) + " lines, 0 checked");
}

TEST_F(AccessibleTest, EveryPartIsAChildAtItsIndexAndKeepsItsIdentity) {
    const int count = table()->childCount();
    EXPECT_EQ(count, 4 + tableInterface()->rowCount() * 5) << "the column headers, then a header and 4 cells a line";
    for (const int index : {0, 3, 4, 5, 8, count - 1}) {
        QAccessibleInterface* child = table()->child(index);
        ASSERT_NE(child, nullptr) << index;
        EXPECT_EQ(table()->indexOfChild(child), index);
        EXPECT_EQ(table()->child(index), child) << "asked again, the same part";
    }
    EXPECT_EQ(table()->child(4), rowHeader(0));
    EXPECT_EQ(table()->child(5), tableInterface()->cellAt(0, 0));
    EXPECT_EQ(table()->child(count), nullptr);
}

// A screen reader's pointer finds the part under it from the geometry the
// grid is drawn with, and its check box toggles as a press on it does.
TEST_F(AccessibleTest, APointFindsItsPartAndTheCheckBoxToggles) {
    const auto at = [&](QPoint p) { return table()->childAt(widget.mapToGlobal(p).x(), widget.mapToGlobal(p).y()); };
    EXPECT_EQ(at(kCheckOfLine0), rowHeader(0));
    QPoint cellPoint;
    for (int x = 0; x < widget.width() && cellPoint.isNull(); ++x) {
        const TabulonHit hit = widget.hitTest(QPointF(x, kCheckOfLine0.y()));
        if (hit.part == TabulonPart::Cell && hit.column == 1) cellPoint = QPoint(x, kCheckOfLine0.y());
    }
    ASSERT_FALSE(cellPoint.isNull());
    EXPECT_EQ(at(cellPoint), tableInterface()->cellAt(0, 1));
    EXPECT_EQ(at(QPoint(widget.width() - 30, widget.height() - 30)), nullptr) << "below the last line";

    QAccessibleActionInterface* box = rowHeader(0)->actionInterface();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    box->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(widget.control().GetChecked(0));
    EXPECT_FALSE(rowHeader(0)->state().checked);
    box->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(widget.control().GetChecked(0));
    EXPECT_EQ(tableInterface()->cellAt(0, 0)->actionInterface(), nullptr) << "a cell has no action";
}

// A cell's accessible rectangle is where the grid draws it, on screen: each
// corner finds that cell again; a cell scrolled out of view has none.
TEST_F(AccessibleTest, ACellIsWhereTheGridDrawsIt) {
    const auto cornersFind = [&](QAccessibleInterface* cell) {
        const QRect r = cell->rect();
        for (const QPoint p : {r.topLeft(), r.bottomRight(), r.center()})
            if (table()->childAt(p.x(), p.y()) != cell) return false;
        return !r.isEmpty();
    };
    const PixelRect drawn = widget.control().CellRect(1, 2);
    QAccessibleInterface* cell = tableInterface()->cellAt(1, 2);
    EXPECT_EQ(cell->rect(), QRect(widget.mapToGlobal(QPoint(drawn.left, drawn.top)), QSize(drawn.width, drawn.height)));
    EXPECT_TRUE(cornersFind(cell));

    // Inside a border, and with a header line whose row 0 is line 1.
    widget.control().BorderStyle(1);
    widget.control().HasHeaders(true);
    widget.refresh();
    QAccessibleInterface* moved = tableInterface()->cellAt(0, 2);
    const PixelRect now = widget.control().CellRect(1, 2);
    EXPECT_EQ(moved->rect().topLeft(), widget.mapToGlobal(QPoint(now.left + 1, now.top + 1)));
    EXPECT_TRUE(cornersFind(moved));

    const int last = tableInterface()->rowCount() - 1;
    EXPECT_TRUE(tableInterface()->cellAt(last, 0)->rect().isEmpty()) << "below the lines shown";
}

TEST_F(AccessibleTest, AHeaderLineTitlesTheColumnsAndIsNoLine) {
    widget.control().HasHeaders(true);
    widget.refresh();
    EXPECT_EQ(tableInterface()->rowCount(), widget.control().Rows());
    EXPECT_EQ(columnHeader(1)->text(QAccessible::Name).toStdString(), "Smith, Mary: (Ignore)");
    EXPECT_EQ(tableInterface()->cellAt(0, 1)->text(QAccessible::Name).toStdString(), "Tom Brown");
    EXPECT_EQ(rowHeader(0)->text(QAccessible::Name).toStdString(), "Line 1: Tom Brown");
}

TEST_F(AccessibleTest, ChecksMappingsAndNewLinesAreTold) {
    // Events reach a listener only while a platform bridge is active (Qt
    // drops them otherwise): tests/qt/accessibility-end-to-end.sh runs this
    // under Xvfb and D-Bus with AT-SPI on; offscreen it has nothing to hear.
    QAccessible::setActive(true);
    if (!QAccessible::isActive()) GTEST_SKIP() << "no active accessibility bridge on this platform";
    heard.clear();
    QAccessible::installUpdateHandler(listen);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, kCheckOfLine0);
    widget.control().SetAllFieldMappings("Works No\tEmployee Name\t(Ignore)\tGross");
    widget.refresh();
    widget.refresh();  // nothing new
    ASSERT_TRUE(widget.control().OpenFile(MARLWICK_QT_FIXTURES "/short.tsv", eTabFormat));
    widget.refresh();
    QAccessible::installUpdateHandler(nullptr);
    const std::vector<std::string> expected = {
        "checked changed: Line 1: Smith, Mary (off)", "name: B: Employee Name", "lines changed"};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(tableInterface()->rowCount(), 2) << "the new file's lines";
    EXPECT_EQ(tableInterface()->cellAt(1, 1)->text(QAccessible::Name).toStdString(), "Nobody Known");
}

TEST(AccessibleEmpty, NothingLoadedIsAnEmptyTable) {
    TabulonWidget widget;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&widget);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 0);
    EXPECT_EQ(table->tableInterface()->columnCount(), 0);
    EXPECT_EQ(table->childCount(), 0);
    EXPECT_EQ(table->tableInterface()->cellAt(0, 0), nullptr);
}

}  // namespace
}  // namespace marlwick::qt

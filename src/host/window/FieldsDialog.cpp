#include "host/window/FieldsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>
#include <string_view>

#include "marlwick/MappingHelp.h"

namespace marlwick::host {

using importing::TargetField;
using importing::TargetKind;

namespace {
enum Column { Name, Kind, Required };
}

FieldsDialog::FieldsDialog(const std::vector<TargetField>& fields, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(0, 3, this)), m_problem(new QLabel(this)) {
    setObjectName(QStringLiteral("fieldsDialog"));
    setWindowTitle(QStringLiteral("Fields"));
    m_table->setObjectName(QStringLiteral("fieldsTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Kind"), QStringLiteral("Required")});
    m_table->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const TargetField& f : fields) addRow(f, m_table->rowCount());

    const auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* add = button("&Add", "addField");
    QPushButton* remove = button("&Remove", "removeField");
    QPushButton* up = button("Move &up", "moveFieldUp");
    QPushButton* down = button("Move &down", "moveFieldDown");
    connect(add, &QPushButton::clicked, this, [this] {
        const int at = m_table->currentRow() < 0 ? m_table->rowCount() : m_table->currentRow() + 1;
        addRow(TargetField{}, at);
        m_table->setCurrentCell(at, Name);
        m_table->editItem(m_table->item(at, Name));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_table->currentRow() >= 0) m_table->removeRow(m_table->currentRow());
    });
    connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrent(1); });

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {add, remove, up, down}) side->addWidget(b);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_table, 1);
    middle->addLayout(side);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle);
    m_problem->setObjectName(QStringLiteral("fieldsProblem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    resize(460, 360);
}

void FieldsDialog::addRow(const TargetField& field, int at) {
    m_table->insertRow(at);
    m_table->setItem(at, Name, new QTableWidgetItem(QString::fromStdString(field.name)));
    auto* kind = new QComboBox(m_table);
    kind->addItem(QStringLiteral("text"), static_cast<int>(TargetKind::Text));
    kind->addItem(QStringLiteral("amount"), static_cast<int>(TargetKind::Amount));
    kind->setCurrentIndex(kind->findData(static_cast<int>(field.kind)));
    m_table->setCellWidget(at, Kind, kind);
    auto* required = new QCheckBox(m_table);
    required->setChecked(field.required);
    required->setAccessibleName(QStringLiteral("Required"));
    m_table->setCellWidget(at, Required, required);
}

void FieldsDialog::moveCurrent(int by) {
    const int from = m_table->currentRow();
    const int to = from + by;
    if (from < 0 || to < 0 || to >= m_table->rowCount()) return;
    // Cell widgets cannot move between rows: the row is taken out as a
    // field and put back where it goes.
    TargetField moved{m_table->item(from, Name)->text().toStdString(),
                    static_cast<TargetKind>(qobject_cast<QComboBox*>(m_table->cellWidget(from, Kind))->currentData().toInt()),
                    qobject_cast<QCheckBox*>(m_table->cellWidget(from, Required))->isChecked()};
    m_table->removeRow(from);
    addRow(moved, to);
    m_table->setCurrentCell(to, Name);
}

void FieldsDialog::done(int result) {
    if (result == QDialog::Accepted) {
        const std::vector<TargetField> list = fields();
        std::string problem;
        for (std::size_t i = 0; i < list.size() && problem.empty(); ++i) {
            // A tab would read back as the start of a kind, so the name is
            // judged before the list is.
            std::string_view fault = importing::fieldNameFault(list[i].name);
            if (fault.empty() && list[i].name.find(',') != std::string::npos) fault = "a comma";
            if (!fault.empty()) problem = "Field " + std::to_string(i + 1) + ": a field name cannot hold " + std::string(fault);
        }
        // The file's lines are the rows with a name, in order.
        std::string error;
        if (problem.empty() && !importing::parseFieldList(importing::fieldListText(list), error))
            problem = "Field " + error.substr(error.rfind("line ", 0) == 0 ? 5 : 0);
        if (!problem.empty()) {
            m_problem->setText(QString::fromStdString(problem));
            m_problem->show();
            return;
        }
    }
    QDialog::done(result);
}

std::vector<TargetField> FieldsDialog::fields() const {
    std::vector<TargetField> out;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString name = m_table->item(row, Name) ? m_table->item(row, Name)->text().trimmed() : QString();
        if (name.isEmpty()) continue;
        const auto* kind = qobject_cast<QComboBox*>(m_table->cellWidget(row, Kind));
        const auto* required = qobject_cast<QCheckBox*>(m_table->cellWidget(row, Required));
        out.push_back({name.toStdString(), static_cast<TargetKind>(kind->currentData().toInt()), required->isChecked()});
    }
    return out;
}

}  // namespace marlwick::host

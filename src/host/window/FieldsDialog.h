#pragma once
// The target fields as a person edits them: one row a field, its name, its
// kind and whether it is required, with rows added, removed and moved.
#include <QDialog>
#include <vector>

#include "marlwick/TargetField.h"

class QLabel;
class QTableWidget;

namespace marlwick::host {

class FieldsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit FieldsDialog(const std::vector<importing::TargetField>& fields, QWidget* parent = nullptr);
    // The rows as they stand, blank names left out.
    std::vector<importing::TargetField> fields() const;
    QTableWidget* table() const { return m_table; }
    // Accepts only a list the field-list file can hold and read back as it
    // is; otherwise says why under the table and stays open.
    void done(int result) override;

private:
    void addRow(const importing::TargetField& field, int at);
    void moveCurrent(int by);
    QTableWidget* m_table;
    QLabel* m_problem;
};

}  // namespace marlwick::host

// The table-command buttons below the job table.
#include "app/BatchGUI.h"

#include "app/Dialogs.h"
#include "table/JobTableModel.h"
#include "table/customTable.h"

#include <QItemSelectionModel>
#include <QLineEdit>

#include <algorithm>

namespace quillery {

namespace {

const QString areYouSure = QStringLiteral("Are you sure?");
const QString errorMoving = QStringLiteral("Error Moving Row");
const QString errorFilling = QStringLiteral("Error Performing Fill");

// A move carries the selection along with the job; the commands keep it on
// the position instead, so a second press moves the job that was swapped in.
void reselect(customTable *table, int row)
{
    int column = table->selectedColumnPosition();
    if (column < 0)
        column = std::max(table->currentIndex().column(), 0);
    table->setCurrentIndex(table->model()->index(row, column));
}

enum class Fill { Up, Down };

// Copies cell (r, c) into column c of rows [first, last): every row above it,
// or it and every row below. False when no cell is selected.
bool fill(customTable *table, JobTableModel *model, Fill direction)
{
    const int r = table->selectedRowPosition();
    const int c = table->selectedColumnPosition();
    if (r < 0 || c < 0)
        return false;
    const QVariant value = model->valueAt(r, c);
    if (!value.isValid())
        return false;
    const int first = direction == Fill::Up ? 0 : r;
    const int last = direction == Fill::Up ? r : model->rowCount();
    for (int i = first; i < last; ++i) {
        if (!model->setValueAt(value, i, c))
            return false;
    }
    return true;
}

} // namespace

void BatchGUI::ListenerAddLine()
{
    JobRow row;
    row.scene = jtfScene->text();
    row.camera = jtfCamera->text();
    row.start = jtfstartFrame->text();
    row.end = jtfendFrame->text();
    row.renderDir = jtfRD->text();
    row.enabled = true;
    tableModel->addRow(row);
}

void BatchGUI::ListenerTableMoveUp()
{
    const int r = table->selectedRowPosition();
    if (r <= 0)
        return;
    if (!tableModel->moveRowTo(r, r - 1)) {
        dialogs().error(this, errorMoving);
        return;
    }
    reselect(table, r);
}

void BatchGUI::ListenerTableMoveDown()
{
    const int r = table->selectedRowPosition();
    const int n = tableModel->rowCount();
    if (n == r + 1)
        return;
    if (r < 0 || !tableModel->moveRowTo(r, r + 1)) {
        dialogs().error(this, errorMoving);
        return;
    }
    reselect(table, r);
}

void BatchGUI::ListenerTableFillUp()
{
    if (!dialogs().question(this, QStringLiteral("Fill Up"), areYouSure))
        return;
    if (!fill(table, tableModel, Fill::Up))
        dialogs().error(this, errorFilling);
}

void BatchGUI::ListenerTableFillDown()
{
    if (!dialogs().question(this, QStringLiteral("Fill Down"), areYouSure))
        return;
    if (!fill(table, tableModel, Fill::Down))
        dialogs().error(this, errorFilling);
}

void BatchGUI::ListenerTableDelete()
{
    if (!editEnabled) {
        dialogs().error(this, QStringLiteral("Finish editing first"));
        return;
    }
    if (!dialogs().confirm(this, areYouSure))
        return;
    const int r = table->selectedRowPosition();
    if (r < 0 || !tableModel->removeRows(r, 1)) {
        dialogs().error(this, QStringLiteral("Error Deleting Row"));
        return;
    }
    // The view would move the selection to the next job; a second Delete must
    // not remove a job the user never picked.
    table->clearSelection();
}

} // namespace quillery

// The row editor: one job's five text cells in a window of their own.
#include "app/BatchGUI.h"

#include "app/Dialogs.h"
#include "app/LookKit.h"
#include "app/SharedPartsDialog.h"
#include "table/JobTableModel.h"
#include "table/customTable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillery {

namespace {

const QString errorEditing = QStringLiteral("Error Editing Row");

// One line of the editor, top to bottom: label, field, column it edits, browse button.
struct EditorLine {
    const char *label;
    QLineEdit *BatchGUI::*field;
    int column;
    QPushButton *BatchGUI::*browse;
};

constexpr EditorLine editorLines[] = {
    {" Scene ", &BatchGUI::jtfSceneEdit, ColScene, &BatchGUI::jbtEditScene},
    {" Render to ", &BatchGUI::jtfRDEdit, ColRenderDir, &BatchGUI::jbtEditRD},
    {" Camera ", &BatchGUI::jtfCameraEdit, ColCamera, nullptr},
    {" Start ", &BatchGUI::jtfstartFrameEdit, ColStart, nullptr},
    {" End ", &BatchGUI::jtfendFrameEdit, ColEnd, nullptr},
};

} // namespace

void BatchGUI::ListenerTableEdit()
{
    if (!editEnabled) {
        dialogs().error(this, QStringLiteral("Already editing a row"));
        return;
    }
    selectedRow = table->selectedRowPosition();
    editEnabled = false;
    if (selectedRow < 0 || selectedRow >= tableModel->rowCount()) {
        dialogs().error(this, errorEditing);
        editEnabled = true;
        return;
    }
    editedRow = QPersistentModelIndex(tableModel->index(selectedRow, 0));

    auto *dialog = new SharedPartsDialog(this, partsShelf);
    dialog->setObjectName(QStringLiteral("rowEditor"));
    dialog->setModal(false);
    dialog->setWindowTitle(QString());
    dialog->closeRequested = [this] { closeRowEditor(); };

    // Labels, fields and browse buttons share one grid so each line stays level;
    // every line is as high as the highest (a browse button's), so the lines are
    // evenly spaced.
    auto *lines = new QGridLayout;
    lines->setHorizontalSpacing(padX);
    lines->setVerticalSpacing(padY);
    lines->setColumnStretch(1, 1);
    int row = 0;
    int lineHeight = 0;
    for (const EditorLine &line : editorLines) {
        auto *label = new QLabel(QString::fromLatin1(line.label), dialog);
        lines->addWidget(label, row, 0, Qt::AlignVCenter);
        QLineEdit *field = this->*line.field;
        field->setText(tableModel->valueAt(selectedRow, line.column).toString());
        dialog->borrow(field);
        lines->addWidget(field, row, 1, Qt::AlignVCenter);
        lineHeight = std::max({lineHeight, label->sizeHint().height(), field->sizeHint().height()});
        if (line.browse) {
            QPushButton *button = this->*line.browse;
            button->setIcon(iconOpen);
            dialog->borrow(button);
            lines->addWidget(button, row, 2, Qt::AlignVCenter);
            lineHeight = std::max(lineHeight, button->sizeHint().height());
        }
        ++row;
    }
    for (int r = 0; r < row; ++r)
        lines->setRowMinimumHeight(r, lineHeight);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(5);
    buttons->addStretch();
    for (QPushButton *button : {jbtEditSave, jbtEditCancel}) {
        dialog->borrow(button);
        buttons->addWidget(button);
    }
    // Return in a field saves; Escape cancels (see SharedPartsDialog).
    jbtEditSave->setDefault(true);
    buttons->addStretch();

    auto *root = new QVBoxLayout(dialog);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The lines stay at the top and Save and Cancel at the bottom, whatever the height.
    root->addLayout(lines);
    root->addStretch(1);
    root->addLayout(buttons);

    for (const EditorLine &line : editorLines) {
        (this->*line.field)->show();
        if (line.browse)
            (this->*line.browse)->show();
    }
    jbtEditSave->show();
    jbtEditCancel->show();

    QRect area(QPoint(), QSize(650, 260));
    area.moveCenter(frameGeometry().center());
    dialog->setGeometry(area);
    LookKit::updateComponentTree(dialog);
    rowEditor = dialog;
    dialog->show();
}

void BatchGUI::ListenerEditSave()
{
    // The editor follows its job; a job deleted or cleared away meanwhile gets nothing.
    if (!editedRow.isValid()) {
        dialogs().error(this, errorEditing);
        closeRowEditor();
        return;
    }
    const int row = editedRow.row();
    for (const EditorLine &line : editorLines)
        tableModel->setValueAt((this->*line.field)->text(), row, line.column);
    closeRowEditor();
}

void BatchGUI::ListenerEditCancel() { closeRowEditor(); }

void BatchGUI::closeRowEditor()
{
    editEnabled = true;
    editedRow = QPersistentModelIndex();
    if (!rowEditor)
        return;
    QDialog *dialog = rowEditor.data();
    rowEditor = nullptr;
    if (auto *editor = qobject_cast<SharedPartsDialog *>(dialog))
        editor->returnParts();
    dialog->hide();
    // Save and Cancel run inside the dialog's own button click.
    dialog->deleteLater();
}

} // namespace quillery

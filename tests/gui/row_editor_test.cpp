// The row editor: its guards, its layout, Save, Cancel and the close box, and
// that it keeps to its job while the table changes under it.
#include "app/BatchGUI.h"
#include "app/LookKit.h"
#include "support/FixtureRow.h"
#include "support/TestWindow.h"
#include "table/JobTableModel.h"
#include "table/customTable.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>

using namespace quillery;

namespace {

// Flushes objects queued with deleteLater so they are actually destroyed; a QPointer to a closed
// editor only reads null after this runs.
void deleteDisposed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

// QtTest calls init before and cleanup after every slot, so each test starts from a fresh window
// holding the same four fixture rows and no open editor.
class RowEditorTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editNeedsASelectedRow_data();
    void editNeedsASelectedRow();
    void secondEditIsRefused();
    void editorLayout();
    void formStaysAtTheTopWithEvenlySpacedLines();
    void saveWritesTheTextCellsAsTyped();
    void closingDiscards_data();
    void closingDiscards();
    void editorFollowsItsJob();
    void saveAfterItsJobIsGone_data();
    void saveAfterItsJobIsGone();
    void windowClosedWhileEditing();
    void keysInTheEditor_data();
    void keysInTheEditor();

private:
    // Selects the row and presses Edit; whether an editor is open.
    bool openEditorOn(int row);
    // The raw dialog held in rowEditor; the tests treat null as "no editor open".
    QDialog *editor() const { return window->gui.rowEditor.data(); }
    // Texts of one model row in model column order, which is not the order of the form fields;
    // callers pass an existing row index.
    QStringList rowText(int row) const { return window->gui.tableModel->rows().at(size_t(row)).texts(); }
    // The nine editor widgets the GUI keeps for reuse; they must live inside the open dialog and
    // return to partsShelf once it closes.
    QList<QWidget *> sharedParts() const;
    // Every box of the editor's refusals belongs to the main window.
    QStringList boxes() const { return window->dialogs.boxes(&window->gui); }

    // Owning the window here lets cleanup and windowClosedWhileEditing destroy the GUI, and any
    // open editor with it, at a chosen moment.
    std::unique_ptr<TestWindow> window;
};

// Fixed size and position give editorLayout a known main-window frame to compare the editor's
// centre against.
void RowEditorTest::init()
{
    window = std::make_unique<TestWindow>();
    window->gui.resize(900, 700);
    window->gui.move(40, 30);
    // Rows 0 to 3 come from fixtureRow, e.g. row 2 has scene "scene2.mb" and end frame "12".
    for (int i = 0; i < 4; ++i)
        window->gui.tableModel->addRow(fixtureRow(i));
}

void RowEditorTest::cleanup() { window.reset(); }

bool RowEditorTest::openEditorOn(int row)
{
    // Column 1 is arbitrary; only the row of the current index matters to ListenerTableEdit.
    window->gui.table->setCurrentIndex(window->gui.tableModel->index(row, 1));
    window->gui.ListenerTableEdit();
    return editor() != nullptr;
}

QList<QWidget *> RowEditorTest::sharedParts() const
{
    return {window->gui.jtfSceneEdit,      window->gui.jtfRDEdit,       window->gui.jtfCameraEdit,
            window->gui.jtfstartFrameEdit, window->gui.jtfendFrameEdit, window->gui.jbtEditScene,
            window->gui.jbtEditRD,         window->gui.jbtEditSave,     window->gui.jbtEditCancel};
}

// Both cases reach Edit with no selected row: one with rows present, one with none.
void RowEditorTest::editNeedsASelectedRow_data()
{
    QTest::addColumn<bool>("emptyTable");
    QTest::newRow("nothing selected") << false;
    QTest::newRow("empty table") << true;
}

void RowEditorTest::editNeedsASelectedRow()
{
    QFETCH(bool, emptyTable);
    if (emptyTable)
        window->gui.tableModel->clear();
    // Clearing the selection after the rows keeps selectedRow at -1 in both cases.
    window->gui.table->selectionModel()->clear();

    window->gui.ListenerTableEdit();
    QVERIFY(!editor());
    QVERIFY(window->gui.findChildren<QDialog *>().isEmpty());
    // The refusal must not enter edit mode, and it shows exactly one warning box.
    QVERIFY(window->gui.editEnabled);
    QCOMPARE(window->gui.selectedRow, -1);
    QCOMPARE(boxes(), QStringList{"Warning|Error|Error Editing Row"});

    // A later Edit with a row selected opens normally.
    window->gui.tableModel->addRow(fixtureRow(7));
    // Drops the refusal's box so the final check sees only calls made by the successful opening.
    window->dialogs.clearLog();
    // The new row is index 4 with rows present and index 0 after clearing; either way it holds
    // fixture 7.
    QVERIFY(openEditorOn(window->gui.tableModel->rowCount() - 1));
    QVERIFY(!window->gui.editEnabled);
    QCOMPARE(window->gui.jtfSceneEdit->text(), QStringLiteral("scene7.mb"));
    QVERIFY(window->dialogs.calls.empty());
}

void RowEditorTest::secondEditIsRefused()
{
    // Once a first editor is open, a second Edit on another row must change nothing.
    QVERIFY(openEditorOn(1));
    QDialog *first = editor();
    // Typed text must survive the refused second Edit, so the form is not refilled from the new
    // selection.
    window->gui.jtfCameraEdit->setText("typed");
    // Moving the current index to row 3 must not retarget the open editor; selectedRow stays 1.
    window->gui.table->setCurrentIndex(window->gui.tableModel->index(3, 0));

    window->gui.ListenerTableEdit();
    QCOMPARE(boxes(), QStringList{"Warning|Error|Already editing a row"});
    QCOMPARE(editor(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(window->gui.jtfCameraEdit->text(), QStringLiteral("typed"));
    QCOMPARE(window->gui.selectedRow, 1);
}

void RowEditorTest::editorLayout()
{
    // The main window has to be shown and exposed before frame geometry and child positions are
    // meaningful.
    window->gui.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window->gui));
    QVERIFY(openEditorOn(2));
    QDialog *dialog = editor();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    QCOMPARE(dialog->parentWidget(), &window->gui);
    QVERIFY(dialog->isWindow());
    QVERIFY(!dialog->isModal());
    QVERIFY(dialog->windowTitle().isEmpty());
    QCOMPARE(dialog->size(), QSize(650, 260));
    // Centred on the main window, allowing up to 2 px of rounding in x and y together.
    QVERIFY((dialog->frameGeometry().center() - window->gui.frameGeometry().center()).manhattanLength() <= 2);

    // Top to bottom: each label beside its field, filled from the row.
    const QStringList labels{" Scene ", " Render to ", " Camera ", " Start ", " End "};
    const QList<QLineEdit *> fields{window->gui.jtfSceneEdit, window->gui.jtfRDEdit,
                                    window->gui.jtfCameraEdit, window->gui.jtfstartFrameEdit,
                                    window->gui.jtfendFrameEdit};
    // Row 2's fixture texts in form order; the end frame is the row index plus 10.
    const QStringList texts{"scene2.mb", "/out/2", "cam2", "2", "12"};
    QList<QLabel *> shownLabels = dialog->findChildren<QLabel *>();
    // Sorting by y lets label i pair with field i whatever order the children were created in.
    std::sort(shownLabels.begin(), shownLabels.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
    QCOMPARE(shownLabels.size(), labels.size());
    int lastY = -1;
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(shownLabels[i]->text(), labels[i]);
        QVERIFY(dialog->isAncestorOf(fields[i]));
        QVERIFY(fields[i]->isVisible());
        QCOMPARE(fields[i]->text(), texts[i]);
        const QRect field = fields[i]->geometry();
        // Each field starts strictly below the one before, so the form reads top to bottom.
        QVERIFY(field.y() > lastY);
        lastY = field.y();
        // The label's vertical centre falls within its field's height, i.e. both sit on the same
        // line.
        QVERIFY2(field.top() <= shownLabels[i]->geometry().center().y()
                     && shownLabels[i]->geometry().center().y() <= field.bottom(),
                 qPrintable(labels[i]));
        QVERIFY(shownLabels[i]->geometry().right() < field.left());
    }
    // The browse buttons sit right of the scene and render directory fields.
    const QList<QPair<QPushButton *, QLineEdit *>> browse{
        {window->gui.jbtEditScene, window->gui.jtfSceneEdit}, {window->gui.jbtEditRD, window->gui.jtfRDEdit}};
    for (const auto &[button, field] : browse) {
        QVERIFY(button->isVisible());
        QVERIFY(button->geometry().left() > field->geometry().right());
        const int middle = button->geometry().center().y();
        QVERIFY(field->geometry().top() <= middle && middle <= field->geometry().bottom());
    }
    // Save then Cancel, side by side below the fields.
    QVERIFY(window->gui.jbtEditSave->isVisible() && window->gui.jbtEditCancel->isVisible());
    QVERIFY(window->gui.jbtEditSave->geometry().right() < window->gui.jbtEditCancel->geometry().left());
    QVERIFY(window->gui.jbtEditSave->geometry().top() > window->gui.jtfendFrameEdit->geometry().bottom());
}

// Checks both looks at the opening height and at a tall one, since extra height must not spread
// the form.
void RowEditorTest::formStaysAtTheTopWithEvenlySpacedLines()
{
    window->gui.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window->gui));
    const QList<QLineEdit *> fields{window->gui.jtfSceneEdit, window->gui.jtfRDEdit,
                                    window->gui.jtfCameraEdit, window->gui.jtfstartFrameEdit,
                                    window->gui.jtfendFrameEdit};
    for (Look look : {Look::Vellmoor, Look::SystemDefault}) {
        QVERIFY(window->gui.switchLook(look));
        QVERIFY(openEditorOn(1));
        QDialog *dialog = editor();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // As it opens, and as tall as a maximised one.
        for (int height : {260, 900}) {
            dialog->resize(650, height);
            // activate applies the layout now, without an event-loop pass after the resize.
            dialog->layout()->activate();
            const QString where =
                QStringLiteral("%1 px, %2").arg(height).arg(look == Look::Vellmoor ? u"Vellmoor" : u"system");
            QList<int> centres;
            for (QLineEdit *field : fields)
                centres << field->mapTo(dialog, field->rect().center()).y();
            // Spacing comes from the first two field centres; every later gap must match it within
            // 1 px.
            const int spacing = centres[1] - centres[0];
            for (int i = 2; i < centres.size(); ++i)
                QVERIFY2(qAbs(centres[i] - centres[i - 1] - spacing) <= 1, qPrintable(where));
            // Nothing above the first line but its share of the spacing.
            QVERIFY2(fields[0]->mapTo(dialog, QPoint()).y() <= spacing / 2, qPrintable(where));
            // Save and Cancel at the bottom.
            QVERIFY2(dialog->height() - window->gui.jbtEditSave->mapTo(dialog, QPoint()).y() <= 40,
                     qPrintable(where));
        }
        // Cancelling and flushing before the next look avoids the "Already editing a row" refusal
        // on the next openEditorOn.
        window->gui.ListenerEditCancel();
        deleteDisposed();
    }
}

void RowEditorTest::saveWritesTheTextCellsAsTyped()
{
    // Row 1's enabled cell is set to false up front to show that Save leaves it alone.
    window->gui.tableModel->setValueAt(false, 1, ColEnabled);
    QVERIFY(openEditorOn(1));
    // Leading and trailing spaces, an empty directory and non-numeric frames must all be stored
    // untrimmed and unchecked.
    window->gui.jtfSceneEdit->setText(" /a b/new.ma ");
    window->gui.jtfRDEdit->setText("");
    window->gui.jtfCameraEdit->setText("persp");
    window->gui.jtfstartFrameEdit->setText("first");
    window->gui.jtfendFrameEdit->setText(" 20 ");

    QPointer<QDialog> dialog = editor();
    window->gui.jbtEditSave->click();
    deleteDisposed();

    // In model order the render directory ("") comes after the end frame, and the enabled cell is
    // still "false".
    QCOMPARE(rowText(1), (QStringList{" /a b/new.ma ", "persp", "first", " 20 ", "", "false"}));
    QCOMPARE(rowText(0), fixtureRow(0).texts());
    QCOMPARE(rowText(2), fixtureRow(2).texts());
    QVERIFY(window->gui.editEnabled);
    QVERIFY(dialog.isNull());
    QVERIFY(window->dialogs.calls.empty());

    // Edit mode is over: Delete asks its question again.
    window->gui.ListenerTableDelete();
    // Exactly one dialog call, and it is a question.
    QCOMPARE(window->dialogs.calls.size(), size_t(1));
    QCOMPARE(window->dialogs.calls[0].kind, FakeDialogs::Kind::Question);
}

// Four routes to closing the editor; each must discard the edits the same way.
void RowEditorTest::closingDiscards_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("close box") << "closeBox";
    QTest::newRow("close asked by the window system") << "windowClose";
    QTest::newRow("Escape") << "escape";
}

void RowEditorTest::closingDiscards()
{
    QFETCH(QString, how);
    window->gui.show();
    QVERIFY(openEditorOn(1));
    QPointer<QDialog> dialog = editor();
    window->gui.jtfSceneEdit->setText("discarded");
    window->gui.jtfendFrameEdit->setText("99");

    if (how == QLatin1String("cancel"))
        window->gui.jbtEditCancel->click();
    else if (how == QLatin1String("closeBox"))
        dialog->close();
    else if (how == QLatin1String("windowClose"))
        dialog->windowHandle()->close();
    else
        QTest::keyClick(dialog, Qt::Key_Escape);
    deleteDisposed();

    QVERIFY(window->gui.editEnabled);
    QVERIFY(dialog.isNull());
    QVERIFY(!window->gui.rowEditor);
    // The typed scene and end frame never reach the model.
    QCOMPARE(rowText(1), fixtureRow(1).texts());
    // The shared widgets survive the dialog, back on their shelf.
    for (QWidget *part : sharedParts())
        QCOMPARE(part->parentWidget(), window->gui.partsShelf);

    // The next opening fills the fields afresh from the newly selected row.
    QVERIFY(openEditorOn(3));
    QCOMPARE(window->gui.jtfSceneEdit->text(), QStringLiteral("scene3.mb"));
    QCOMPARE(window->gui.jtfendFrameEdit->text(), QStringLiteral("13"));
    for (QWidget *part : sharedParts())
        QVERIFY(editor()->isAncestorOf(part));
    // Neither the close nor the reopening may raise any dialog.
    QVERIFY(window->dialogs.calls.empty());
}

// The editor is bound to its job, not to a table position, so moving rows must not redirect the
// save.
void RowEditorTest::editorFollowsItsJob()
{
    QVERIFY(openEditorOn(2));
    window->gui.jtfCameraEdit->setText("edited");
    // Move up keeps the selection on position 2, so a second press moves scene1 back down.
    window->gui.ListenerTableMoveUp();
    // scene2 moved from position 2 to position 1.
    QCOMPARE(rowText(1).first(), QStringLiteral("scene2.mb"));

    // Save writes to position 1, where the edited job now is; position 2 holds fixture 1
    // unchanged.
    window->gui.jbtEditSave->click();
    QCOMPARE(rowText(1)[ColCamera], QStringLiteral("edited"));
    QCOMPARE(rowText(1)[ColScene], QStringLiteral("scene2.mb"));
    QCOMPARE(rowText(2), fixtureRow(1).texts());
    QVERIFY(window->dialogs.calls.empty());
}

// The editor's job disappears either through one clear or through a sequence of single-row
// removals.
void RowEditorTest::saveAfterItsJobIsGone_data()
{
    QTest::addColumn<bool>("removeOneByOne");
    QTest::newRow("table cleared") << false;
    QTest::newRow("rows removed one by one") << true;
}

void RowEditorTest::saveAfterItsJobIsGone()
{
    QFETCH(bool, removeOneByOne);
    QVERIFY(openEditorOn(1));
    QPointer<QDialog> dialog = editor();
    if (removeOneByOne) {
        while (window->gui.tableModel->rowCount() > 0)
            window->gui.tableModel->removeRows(0, 1);
    } else {
        window->gui.tableModel->clear();
    }
    // New jobs at the old positions must not receive the edit either.
    for (int i = 5; i < 8; ++i)
        window->gui.tableModel->addRow(fixtureRow(i));

    // Save with its job gone must warn and write nothing, even though rows again exist at
    // positions 0 to 2.
    window->gui.jbtEditSave->click();
    deleteDisposed();

    QCOMPARE(boxes(), QStringList{"Warning|Error|Error Editing Row"});
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rowText(i), fixtureRow(i + 5).texts());
    // Even a failed save ends edit mode and deletes the dialog.
    QVERIFY(window->gui.editEnabled);
    QVERIFY(dialog.isNull());
}

void RowEditorTest::windowClosedWhileEditing()
{
    // Destroying the window with the editor open must delete every widget once.
    QVERIFY(openEditorOn(0));
    // The QPointer turns null once the field is deleted, whichever owner deletes it.
    QPointer<QLineEdit> field = window->gui.jtfSceneEdit;
    window.reset();
    QVERIFY(field.isNull());
}

// Each row names the focused widget, the key, and whether the row was saved or the scene chooser
// opened.
void RowEditorTest::keysInTheEditor_data()
{
    QTest::addColumn<QString>("focused"); // object name of the widget the key goes to
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("browsed"); // the scene chooser opened

    // Keypad Enter is a separate key; keyClick sends it with KeypadModifier, as a real keypad
    // does.
    const int enter = Qt::Key_Return, keypad = Qt::Key_Enter, escape = Qt::Key_Escape;
    QTest::newRow("Return in a field saves") << "jtfstartFrameEdit" << enter << true << false;
    QTest::newRow("keypad Enter in a field saves") << "jtfCameraEdit" << keypad << true << false;
    // The browse button beside the scene field is not pressed by Return in it.
    QTest::newRow("Return in the scene field saves") << "jtfSceneEdit" << enter << true << false;
    QTest::newRow("Return on Save saves") << "jbtEditSave" << enter << true << false;
    QTest::newRow("Return on Cancel cancels") << "jbtEditCancel" << enter << false << false;
    // Return on a focused push button presses that button, so the browse button opens the chooser
    // instead of saving.
    QTest::newRow("Return on a browse button browses") << "jbtEditScene" << enter << false << true;
    QTest::newRow("Escape in a field cancels") << "jtfstartFrameEdit" << escape << false << false;
}

void RowEditorTest::keysInTheEditor()
{
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(bool, saved);
    QFETCH(bool, browsed);
    window->gui.show();
    QVERIFY(openEditorOn(0));
    QPointer<QDialog> dialog = editor();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Save being the default button is what makes Return in a line edit save.
    QVERIFY(window->gui.jbtEditSave->isDefault());
    window->gui.jtfCameraEdit->setText(QStringLiteral("typed"));
    // Looks the widget up by object name, so each editor widget needs its object name set to the
    // name used in the data table.
    auto *target = dialog->findChild<QWidget *>(focused);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    deleteDisposed();

    // Browsing makes exactly one dialog call, a file chooser; every other row makes none.
    QCOMPARE(window->dialogs.callsOf(FakeDialogs::Kind::ChooseFile).size(), size_t(browsed ? 1 : 0));
    QCOMPARE(window->dialogs.calls.size(), size_t(browsed ? 1 : 0));
    // "cam0" is row 0's fixture camera, kept when the edit is discarded.
    QCOMPARE(rowText(0)[ColCamera], saved ? QStringLiteral("typed") : QStringLiteral("cam0"));
    // Browsing leaves the editor open; saving and cancelling close it.
    QCOMPARE(dialog.isNull(), !browsed);
    // Only browsing leaves the editor open and edit mode on.
    QCOMPARE(window->gui.editEnabled, !browsed);
}

// QTEST_MAIN supplies main, creates the application object and runs every private slot with its
// data rows.
QTEST_MAIN(RowEditorTest)
#include "row_editor_test.moc"

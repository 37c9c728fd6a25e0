// One-line fields drop line breaks from pasted and typed text: the job-entry,
// renderer and file-to-open fields, the row editor's fields and the table's
// cell editors.
#include "app/BatchGUI.h"
#include "support/TestWindow.h"
#include "table/JobTableModel.h"
#include "table/OneLineText.h"
#include "table/customTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

using namespace quillery;

namespace {

// Pastes `text` over the field's whole content with the paste key.
QString pasted(QLineEdit *field, const QString &text)
{
    QApplication::clipboard()->setText(text);
    field->selectAll();
    QTest::keySequence(field, QKeySequence::Paste);
    return field->text();
}

} // namespace

class OneLineFieldsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a text and cursor position as typed, then the text and cursor the validator
    // should leave after dropping the breaks.
    void validatorDropsLineBreaks_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCursor");
        QTest::newRow("no break") << "cam1" << 2 << "cam1" << 2;
        // "cam1" (4) plus the LF (1) plus "shutdown -s" (11) is 16 characters with the cursor at
        // the end; removing the one LF leaves 15 characters and moves the cursor back by one to
        // 15.
        QTest::newRow("inner LF") << "cam1\nshutdown -s" << 16 << "cam1shutdown -s" << 15;
        // The cursor stands before the CR LF, so dropping the two characters behind it leaves it
        // at 4.
        QTest::newRow("trailing CR LF, cursor before it") << "path\r\n" << 4 << "path" << 4;
        // Besides CR and LF, U+2028, U+2029, NEL, vertical tab and form feed also count as breaks:
        // eleven characters with five breaks leave the six letters, and the cursor at the end
        // moves from 11 to 6.
        QTest::newRow("Unicode separators and NEL")
            << QString::fromUtf8("a\u2028b\u2029c\u0085d\ve\ff") << 11 << "abcdef" << 6;
        // A text made only of breaks becomes empty with the cursor at 0, and is still reported
        // Acceptable.
        QTest::newRow("only breaks") << "\n\r\n" << 3 << "" << 0;
    }

    void validatorDropsLineBreaks()
    {
        QFETCH(QString, input);
        QFETCH(int, cursor);
        QFETCH(QString, kept);
        QFETCH(int, keptCursor);
        OneLineValidator validator;
        // validate takes the text and cursor by reference and edits them in place; it reports
        // Acceptable rather than Invalid, so a pasted break is removed instead of refusing the
        // whole paste.
        QCOMPARE(validator.validate(input, cursor), QValidator::Acceptable);
        QCOMPARE(input, kept);
        QCOMPARE(cursor, keptCursor);
    }

    // Covers the main window's entry fields and the row editor's fields by pasting, then the
    // table's own cell editors by paste and commit.
    void everyFieldDropsPastedLineBreaks()
    {
        TestWindow w;
        BatchGUI &gui = w.gui;
        gui.tableModel->addRow({QStringLiteral("a.mb"), QStringLiteral("persp"), QStringLiteral("1"),
                                QStringLiteral("9"), QStringLiteral("out"), true});
        gui.jcbTask->setCurrentIndex(int(TaskIndex::OpenFile)); // enables the file-to-open field
        gui.show();
        // Key events and cell editing are sent only after the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&gui));
        gui.table->selectRow(0);
        // With row 0 selected, the row editor is opened through the same slot the GUI uses, and it
        // must exist before its fields are listed.
        gui.ListenerTableEdit();
        QVERIFY(gui.rowEditor);

        const QList<QLineEdit *> fields = {
            gui.jtfScene,    gui.jtfRD,         gui.jtfCamera,         gui.jtfstartFrame,
            gui.jtfendFrame, gui.jtfRenderExe,  gui.jtfTaskOpen,       gui.jtfSceneEdit,
            gui.jtfRDEdit,   gui.jtfCameraEdit, gui.jtfstartFrameEdit, gui.jtfendFrameEdit};
        for (QLineEdit *field : fields) {
            // The field's object name is the failure message, so a disabled field is identified by
            // name.
            QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));
            // Because pasted() selects everything first, each result is only the filtered paste,
            // whatever an earlier paste left behind.
            QCOMPARE(pasted(field, QStringLiteral("cam1\nshutdown -s")), QStringLiteral("cam1shutdown -s"));
            QCOMPARE(pasted(field, QStringLiteral("path\n")), QStringLiteral("path"));
        }
        gui.ListenerEditCancel();

        // The cell editors of the table: a path column and a plain text column.
        for (int column : {int(ColScene), int(ColCamera)}) {
            const QModelIndex cell = gui.tableModel->index(0, column);
            gui.table->setCurrentIndex(cell);
            gui.table->edit(cell);
            // The open cell editor is looked up as a QLineEdit under the table's viewport.
            auto *editor = gui.table->viewport()->findChild<QLineEdit *>();
            QVERIFY(editor);
            QCOMPARE(pasted(editor, QStringLiteral("D:/out\r\n")), QStringLiteral("D:/out"));
            // Return commits the editor; the model value is polled with QTRY_COMPARE because the
            // commit may land only after further event processing.
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_COMPARE(gui.tableModel->valueAt(0, column), QVariant(QStringLiteral("D:/out")));
        }
    }
};

QTEST_MAIN(OneLineFieldsTest)
#include "one_line_fields_test.moc"

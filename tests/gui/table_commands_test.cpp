// The six table commands, driven through the real window with scripted boxes.
#include "app/BatchGUI.h"
#include "support/FixtureRow.h"
#include "support/TestWindow.h"
#include "table/JobTableModel.h"
#include "table/customTable.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

#include <map>

using namespace quillery;

namespace {

// Joins a row's cell texts with '|' so a whole row compares as one string; tableOf and tableText
// build the same form, so a failed QCOMPARE shows which row differs.
QString rowText(const JobRow &row) { return row.texts().join(QLatin1Char('|')); }

// The fixture's rows in the given order, with column `column` of rows
// [from, to) replaced by `value` when a column is given.
QStringList tableOf(const QList<int> &order, int column = -1, int from = 0, int to = 0,
                    const QString &value = {})
{
    QStringList rows;
    for (int i = 0; i < order.size(); ++i) {
        QStringList cells = fixtureRow(order[i]).texts();
        // `i` is the position in `order`, not the fixture index. For example, tableOf(upTo(6), 1,
        // 0, 3, "cam3") puts "cam3" in column 1 of positions 0, 1 and 2. This is what a fill up
        // from row 3 in column 1 is expected to leave.
        if (column >= 0 && i >= from && i < to)
            cells[column] = value;
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The identity order 0..n-1, that is, the fixture rows as fillTable added them; upTo(0) is empty.
QList<int> upTo(int n)
{
    QList<int> order;
    for (int i = 0; i < n; ++i)
        order << i;
    return order;
}

// Each expected box is one string of kind, title and text joined by '|', the form boxes() is
// compared in.
const QString moveError = QStringLiteral("Warning|Error|Error Moving Row");
const QString fillError = QStringLiteral("Warning|Error|Error Performing Fill");
const QString deleteError = QStringLiteral("Warning|Error|Error Deleting Row");
const QString askFillUp = QStringLiteral("Question|Fill Up|Are you sure?");
const QString askFillDown = QStringLiteral("Question|Fill Down|Are you sure?");
const QString askDelete = QStringLiteral("Question|Select an Option|Are you sure?");

} // namespace

// Each test function gets a new TestWindow. Its table is filled with fixture rows, a command is
// called directly on BatchGUI, and both the resulting rows and the message boxes shown are
// checked.
class TableCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commands_data();
    void commands();
    void moveTwiceSwapsBack_data();
    void moveTwiceSwapsBack();
    void addRenderLine();
    void deleteRefusedWhileEditing();
    void secondDeleteRemovesNothingUnpicked();

private:
    void fillTable(int rows);
    void select(int row, int column);
    QStringList tableText() const;
    // Every box of these commands belongs to the main window.
    QStringList boxes() const { return window->dialogs.boxes(&window->gui); }

    // Made in init and destroyed in cleanup, so every test and every data row starts with an empty
    // table, no queued answers and no recorded boxes.
    std::unique_ptr<TestWindow> window;
};

void TableCommandsTest::init() { window = std::make_unique<TestWindow>(); }

void TableCommandsTest::cleanup() { window.reset(); }

// Adds fixture rows 0..rows-1 in order through the model, so table row i equals fixtureRow(i).
void TableCommandsTest::fillTable(int rows)
{
    for (int i = 0; i < rows; ++i)
        window->gui.tableModel->addRow(fixtureRow(i));
}

// A negative row clears the selection to stand for "nothing selected". Otherwise the current index
// becomes the selected cell, which selectedRowPosition and selectedColumnPosition then report.
void TableCommandsTest::select(int row, int column)
{
    if (row < 0)
        window->gui.table->selectionModel()->clear();
    else
        window->gui.table->setCurrentIndex(window->gui.tableModel->index(row, column));
}

// Reads the rows back from the model in the same '|' form that tableOf builds.
QStringList TableCommandsTest::tableText() const
{
    QStringList rows;
    for (const JobRow &row : window->gui.tableModel->rows())
        rows << rowText(row);
    return rows;
}

void TableCommandsTest::commands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row"); // selected row, -1 = nothing selected
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("yes"); // answer to the question, if one is asked
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QStringList>("boxes");

    const QStringList none;
    // Up from row 2 swaps rows 1 and 2, giving order {0, 2, 1}. Up with nothing selected changes
    // nothing and shows no box, while down with nothing selected shows moveError; these rows pin
    // both behaviours.
    QTest::newRow("up: middle row") << "up" << 3 << 2 << 1 << false << tableOf({0, 2, 1}) << none;
    QTest::newRow("up: first row") << "up" << 3 << 0 << 0 << false << tableOf(upTo(3)) << none;
    QTest::newRow("up: nothing selected") << "up" << 3 << -1 << 0 << false << tableOf(upTo(3)) << none;
    QTest::newRow("up: empty table") << "up" << 0 << -1 << 0 << false << none << none;
    QTest::newRow("down: first row") << "down" << 3 << 0 << 4 << false << tableOf({1, 0, 2}) << none;
    QTest::newRow("down: last row") << "down" << 3 << 2 << 0 << false << tableOf(upTo(3)) << none;
    QTest::newRow("down: nothing selected")
        << "down" << 3 << -1 << 0 << false << tableOf(upTo(3)) << QStringList{moveError};
    QTest::newRow("down: empty table") << "down" << 0 << -1 << 0 << false << none << none;

    // A fill copies the selected cell to every row above it (up) or below it (down), the selected
    // row included in the expected range. Column 5 holds the Enabled text, "true" or "false", and
    // is filled like any other column.
    QTest::newRow("fill up: row 3 of 6")
        << "fillUp" << 6 << 3 << 1 << true << tableOf(upTo(6), 1, 0, 3, "cam3") << QStringList{askFillUp};
    QTest::newRow("fill down: row 3 of 6")
        << "fillDown" << 6 << 3 << 1 << true << tableOf(upTo(6), 1, 3, 6, "cam3") << QStringList{askFillDown};
    // At the first row (up) or the last row (down) there is nothing to fill, yet the question is
    // still asked.
    QTest::newRow("fill up: first row")
        << "fillUp" << 6 << 0 << 2 << true << tableOf(upTo(6)) << QStringList{askFillUp};
    QTest::newRow("fill down: last row")
        << "fillDown" << 6 << 5 << 2 << true << tableOf(upTo(6)) << QStringList{askFillDown};
    QTest::newRow("fill up: cleared Enabled")
        << "fillUp" << 6 << 3 << 5 << true << tableOf(upTo(6), 5, 0, 3, "false") << QStringList{askFillUp};
    QTest::newRow("fill down: cleared Enabled")
        << "fillDown" << 6 << 3 << 5 << true << tableOf(upTo(6), 5, 3, 6, "false")
        << QStringList{askFillDown};
    QTest::newRow("fill down: set Enabled")
        << "fillDown" << 6 << 2 << 5 << true << tableOf(upTo(6), 5, 2, 6, "true") << QStringList{askFillDown};
    QTest::newRow("fill up: No") << "fillUp" << 6 << 3 << 1 << false << tableOf(upTo(6))
                                 << QStringList{askFillUp};
    QTest::newRow("fill down: No") << "fillDown" << 6 << 3 << 1 << false << tableOf(upTo(6))
                                   << QStringList{askFillDown};
    // With nothing selected the question still comes first; No ends quietly, while Yes leads to
    // fillError.
    QTest::newRow("fill up: nothing selected, No")
        << "fillUp" << 6 << -1 << 0 << false << tableOf(upTo(6)) << QStringList{askFillUp};
    QTest::newRow("fill up: nothing selected, Yes")
        << "fillUp" << 6 << -1 << 0 << true << tableOf(upTo(6)) << QStringList{askFillUp, fillError};
    QTest::newRow("fill down: nothing selected, Yes")
        << "fillDown" << 6 << -1 << 0 << true << tableOf(upTo(6)) << QStringList{askFillDown, fillError};

    // Delete removes only the selected row. With nothing selected, or with an empty table, Yes is
    // followed by deleteError.
    QTest::newRow("delete: Yes") << "delete" << 3 << 1 << 0 << true << tableOf({0, 2})
                                 << QStringList{askDelete};
    QTest::newRow("delete: last row")
        << "delete" << 3 << 2 << 3 << true << tableOf({0, 1}) << QStringList{askDelete};
    QTest::newRow("delete: No") << "delete" << 3 << 1 << 0 << false << tableOf(upTo(3))
                                << QStringList{askDelete};
    QTest::newRow("delete: nothing selected, Yes")
        << "delete" << 3 << -1 << 0 << true << tableOf(upTo(3)) << QStringList{askDelete, deleteError};
    QTest::newRow("delete: empty table, Yes")
        << "delete" << 0 << -1 << 0 << true << none << QStringList{askDelete, deleteError};
}

void TableCommandsTest::commands()
{
    QFETCH(QString, command);
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, yes);
    QFETCH(QStringList, table);
    QFETCH(QStringList, boxes);

    fillTable(rows);
    select(row, column);
    // One answer is queued for the question box; commands that ask nothing leave it unused.
    window->dialogs.answers.push_back(yes);

    // Maps command names to member-function pointers; at() throws on an unknown name, so a
    // mistyped command in the data fails instead of running nothing.
    const std::map<QString, void (BatchGUI::*)()> handlers{
        {"up", &BatchGUI::ListenerTableMoveUp},     {"down", &BatchGUI::ListenerTableMoveDown},
        {"fillUp", &BatchGUI::ListenerTableFillUp}, {"fillDown", &BatchGUI::ListenerTableFillDown},
        {"delete", &BatchGUI::ListenerTableDelete},
    };
    (window->gui.*handlers.at(command))();

    QCOMPARE(tableText(), table);
    QCOMPARE(this->boxes(), boxes);
    // Moves and fills keep the selection where it was.
    if (command != QLatin1String("delete")) {
        // The selection stays at the same index rather than following the moved row. For example,
        // up from row 2 leaves row 2 selected, which now holds fixture row 1. With nothing
        // selected the position is -1.
        QCOMPARE(window->gui.table->selectedRowPosition(), row);
        if (row >= 0)
            QCOMPARE(window->gui.table->selectedColumnPosition(), column);
    }
}

void TableCommandsTest::moveTwiceSwapsBack_data()
{
    QTest::addColumn<bool>("up");
    QTest::newRow("up") << true;
    QTest::newRow("down") << false;
}

// Up from row 2 and down from row 1 both swap rows 1 and 2. Because the selection keeps its index,
// the second call swaps the same pair back, and neither call shows a box.
void TableCommandsTest::moveTwiceSwapsBack()
{
    QFETCH(bool, up);
    fillTable(4);
    select(up ? 2 : 1, 0);
    const auto move = up ? &BatchGUI::ListenerTableMoveUp : &BatchGUI::ListenerTableMoveDown;

    (window->gui.*move)();
    QCOMPARE(tableText(), tableOf({0, 2, 1, 3}));
    (window->gui.*move)();
    QCOMPARE(tableText(), tableOf(upTo(4)));
    QVERIFY(window->dialogs.calls.empty());
}

void TableCommandsTest::addRenderLine()
{
    // Empty fields give an empty job, enabled.
    window->gui.ListenerAddLine();
    // All five fields empty still adds a row; only the Enabled column, set to true, has text.
    QCOMPARE(tableText(), QStringList{"|||||true"});

    // The texts are stored exactly as typed: surrounding spaces are kept and non-numeric or
    // negative frames are accepted. The fields are not cleared afterwards, so the second call adds
    // the same job again.
    window->gui.jtfScene->setText(" /jobs/a b.mb ");
    window->gui.jtfCamera->setText("cam");
    window->gui.jtfstartFrame->setText("one");
    window->gui.jtfendFrame->setText("-5");
    window->gui.jtfRD->setText("out");
    window->gui.ListenerAddLine();
    window->gui.ListenerAddLine();

    const QString job = QStringLiteral(" /jobs/a b.mb |cam|one|-5|out|true");
    QCOMPARE(tableText(), (QStringList{"|||||true", job, job}));
    QCOMPARE(window->gui.jtfScene->text(), QStringLiteral(" /jobs/a b.mb "));
    QCOMPARE(window->gui.jtfRD->text(), QStringLiteral("out"));
    QVERIFY(window->dialogs.calls.empty());
}

void TableCommandsTest::deleteRefusedWhileEditing()
{
    fillTable(3);
    select(1, 0);
    // While editEnabled is false, delete shows "Finish editing first" with or without a selection,
    // and the delete question is never asked.
    window->gui.editEnabled = false;
    window->dialogs.answers.push_back(true);
    window->gui.ListenerTableDelete();
    select(-1, 0);
    window->gui.ListenerTableDelete();

    QCOMPARE(tableText(), tableOf(upTo(3)));
    const QString refused = QStringLiteral("Warning|Error|Finish editing first");
    QCOMPARE(boxes(), (QStringList{refused, refused}));
}

void TableCommandsTest::secondDeleteRemovesNothingUnpicked()
{
    fillTable(4);
    window->gui.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window->gui));
    // After a confirmed delete the selection is cleared to -1, so the second delete asks again and
    // then shows deleteError instead of removing a neighbouring row.
    select(1, 0);
    window->dialogs.answers = {true, true};
    window->gui.ListenerTableDelete();
    QCOMPARE(window->gui.table->selectedRowPosition(), -1);
    window->gui.ListenerTableDelete();

    QCOMPARE(tableText(), tableOf({0, 2, 3}));
    QCOMPARE(boxes(), (QStringList{askDelete, askDelete, deleteError}));
}

QTEST_MAIN(TableCommandsTest)
#include "table_commands_test.moc"

// The job table: its model's operations, the table widget's selection and
// in-place editing, and the left elision of the path columns.
#include "table/JobTableModel.h"
#include "table/LeftDotRenderer.h"
#include "table/customTable.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using namespace quillery;

namespace {

JobRow job(const QString &scene, bool enabled = true)
{
    return {scene, QStringLiteral("cam"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("out"), enabled};
}

QString scenes(const JobTableModel &model)
{
    QString order;
    for (const JobRow &row : model.rows())
        order += row.scene;
    return order;
}

// Every letter 10 px, a full stop 2 px: "..." is 6 px wide.
int fixedWidth(QStringView text)
{
    int width = 0;
    for (QChar c : text)
        width += c == QLatin1Char('.') ? 2 : 10;
    return width;
}

// Lets a test see the text a cell would be drawn with.
class ExposedRenderer : public LeftDotRenderer {
public:
    using LeftDotRenderer::LeftDotRenderer;
    using LeftDotRenderer::initStyleOption;
};

} // namespace

class JobTableTest : public QObject {
    Q_OBJECT
private slots:
    void leftElide_data();
    void leftElide();
    void rendererCutsToTheCellAndKeepsTheValue();

    void modelHoldsSixTypedColumns();
    void moveRowTo_data();
    void moveRowTo();
    void outOfRangeOperationsFailAndChangeNothing();
    void modelStaysConsistentThroughASequence();

    void oneRowSelectedRemembersTheClickedColumn();
    void clickAnywhereInEnabledCellTogglesIt();
    void textCellIsEditedInPlace();
};

void JobTableTest::leftElide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("available");
    QTest::addColumn<QString>("shown");

    QTest::newRow("exactly as wide: whole") << "abcde" << 50 << "abcde";
    QTest::newRow("narrower: longest tail that fits") << "abcdef" << 44 << "...def";
    QTest::newRow("char that makes it exactly equal stays") << "abcdef" << 36 << "...def";
    QTest::newRow("one px less drops that char") << "abcdef" << 35 << "...ef";
    QTest::newRow("exactly equal again, one char more") << "abcdef" << 46 << "...cdef";
    QTest::newRow("first char always dropped") << "abcdef" << 59 << "...bcdef";
    QTest::newRow("dots alone too wide") << "abcdef" << 5 << "...";
    QTest::newRow("one char that does not fit") << "a" << 9 << "...";
    QTest::newRow("empty text, zero width") << "" << 0 << "";
    QTest::newRow("empty text, negative width") << "" << -1 << "...";
}

void JobTableTest::leftElide()
{
    QFETCH(QString, text);
    QFETCH(int, available);
    QFETCH(QString, shown);
    QCOMPARE(quillery::leftElide(text, available, fixedWidth), shown);
}

void JobTableTest::rendererCutsToTheCellAndKeepsTheValue()
{
    JobTableModel model;
    const QString path = QStringLiteral(R"(D:\Projects\Harbour\scenes\shot010_lighting_v012.mb)");
    model.addRow(job(path));
    customTable view;
    view.setModel(&model);
    ExposedRenderer renderer;
    const QModelIndex cell = model.index(0, ColScene);

    const QFontMetrics metrics(view.font());
    const auto measure = [&metrics](QStringView s) { return metrics.horizontalAdvance(s.toString()); };
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    QString previous;
    for (int columnWidth : {400, 180, 90}) {
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.widget = &view;
        option.font = view.font();
        option.rect = QRect(0, 0, columnWidth, 24);
        renderer.initStyleOption(&option, cell);
        QCOMPARE(LeftDotRenderer::availableTextWidth(option), columnWidth - 2 * margin);
        QCOMPARE(option.text, quillery::leftElide(path, columnWidth - 2 * margin, measure));
        QVERIFY(option.text != previous); // a new width, a new cut
        previous = option.text;
    }
    QVERIFY(previous.startsWith(QLatin1String("...")));
    QVERIFY(path.endsWith(previous.mid(3)));
    QCOMPARE(model.valueAt(0, ColScene).toString(), path);
}

void JobTableTest::modelHoldsSixTypedColumns()
{
    JobTableModel model;
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(model.rowCount(), 0);
    for (int c = 0; c < ColumnCount; ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), tableColumns().at(c));

    model.addRow({QString(), QString(), QString(), QString(), QString(), true});
    QCOMPARE(model.valueAt(0, ColScene).typeId(), QMetaType::QString);
    QCOMPARE(model.valueAt(0, ColEnabled).typeId(), QMetaType::Bool);
    QCOMPARE(model.valueAt(0, ColEnabled).toBool(), true);

    // Text in columns 0-4, a truth value in Enabled, whatever the caller passes.
    QVERIFY(model.setValueAt(42, 0, ColStart));
    QCOMPARE(model.valueAt(0, ColStart), QVariant(QStringLiteral("42")));
    QVERIFY(model.setValueAt(false, 0, ColEnabled));
    QCOMPARE(model.valueAt(0, ColEnabled), QVariant(false));

    // Enabled is a check box only; the other cells are text editors.
    QVERIFY(model.flags(model.index(0, ColEnabled)) & Qt::ItemIsUserCheckable);
    QVERIFY(!(model.flags(model.index(0, ColEnabled)) & Qt::ItemIsEditable));
    QVERIFY(model.flags(model.index(0, ColCamera)) & Qt::ItemIsEditable);
    QVERIFY(!model.data(model.index(0, ColEnabled), Qt::DisplayRole).isValid());
}

void JobTableTest::moveRowTo_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("destination");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("order");

    QTest::newRow("down one") << 0 << 1 << true << "BACD";
    QTest::newRow("up one") << 1 << 0 << true << "BACD";
    QTest::newRow("last up one") << 3 << 2 << true << "ABDC";
    QTest::newRow("first to last") << 0 << 3 << true << "BCDA";
    QTest::newRow("last to first") << 3 << 0 << true << "DABC";
    QTest::newRow("onto itself") << 2 << 2 << true << "ABCD";
    QTest::newRow("above the first") << 0 << -1 << false << "ABCD";
    QTest::newRow("below the last") << 3 << 4 << false << "ABCD";
    QTest::newRow("no such row") << 4 << 3 << false << "ABCD";
}

void JobTableTest::moveRowTo()
{
    QFETCH(int, row);
    QFETCH(int, destination);
    QFETCH(bool, done);
    QFETCH(QString, order);

    JobTableModel model;
    for (const char *scene : {"A", "B", "C", "D"})
        model.addRow(job(QString::fromLatin1(scene)));
    QCOMPARE(model.moveRowTo(row, destination), done);
    QCOMPARE(scenes(model), order);
}

void JobTableTest::outOfRangeOperationsFailAndChangeNothing()
{
    JobTableModel model;
    model.addRow(job(QStringLiteral("A")));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    for (auto [row, column] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 6}}) {
        QVERIFY(!model.setValueAt(QStringLiteral("x"), row, column));
        QVERIFY(!model.valueAt(row, column).isValid());
    }
    QVERIFY(!model.removeRows(1, 1));
    QVERIFY(!model.removeRows(-1, 1));
    QVERIFY(!model.removeRows(0, 2));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.rows().front(), job(QStringLiteral("A")));
}

void JobTableTest::modelStaysConsistentThroughASequence()
{
    JobTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addRow(job(QStringLiteral("A")));
    model.appendRows({job(QStringLiteral("B")), job(QStringLiteral("C"), false), job(QStringLiteral("D"))});
    QVERIFY(model.moveRowTo(0, 3));
    QVERIFY(model.moveRowTo(2, 1));
    QVERIFY(model.setData(model.index(2, ColEnabled), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(0, ColCamera), QStringLiteral("top"), Qt::EditRole));
    QVERIFY(model.removeRows(3, 1));
    QCOMPARE(scenes(model), QStringLiteral("BDC"));
    QCOMPARE(model.valueAt(2, ColEnabled), QVariant(true)); // C, unchecked before
    QCOMPARE(model.valueAt(0, ColCamera), QVariant(QStringLiteral("top")));
    // Rows removed one at a time from the top, as a reset of the table does.
    while (model.rowCount() > 0)
        QVERIFY(model.removeRows(0, 1));
    model.addRow(job(QStringLiteral("E")));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void JobTableTest::oneRowSelectedRemembersTheClickedColumn()
{
    JobTableModel model;
    for (const char *scene : {"A", "B", "C"})
        model.addRow(job(QString::fromLatin1(scene)));
    customTable view;
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.selectedRowPosition(), -1);
    QCOMPARE(view.selectedColumnPosition(), -1);

    const auto clickCell = [&view](int row, int column, Qt::KeyboardModifiers modifiers = {}) {
        const QRect rect = view.visualRect(view.model()->index(row, column));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, rect.center());
    };
    clickCell(1, ColStart);
    QCOMPARE(view.selectedRowPosition(), 1);
    QCOMPARE(view.selectedColumnPosition(), int(ColStart));

    clickCell(2, ColCamera, Qt::ControlModifier);
    clickCell(0, ColCamera, Qt::ShiftModifier);
    QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view.selectedRowPosition(), 0);
    QCOMPARE(view.selectedColumnPosition(), int(ColCamera));

    QVERIFY(!view.horizontalHeader()->sectionsMovable());
    view.clearSelection();
    QCOMPARE(view.selectedRowPosition(), -1);
    QCOMPARE(view.selectedColumnPosition(), -1);
}

void JobTableTest::clickAnywhereInEnabledCellTogglesIt()
{
    JobTableModel model;
    model.addRow(job(QStringLiteral("A")));
    customTable view;
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect cell = view.visualRect(model.index(0, ColEnabled));

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(model.valueAt(0, ColEnabled), QVariant(false));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(3, 3));
    QCOMPARE(model.valueAt(0, ColEnabled), QVariant(true));
    QTest::keyClick(view.viewport(), Qt::Key_Space);
    QCOMPARE(model.valueAt(0, ColEnabled), QVariant(false));
}

void JobTableTest::textCellIsEditedInPlace()
{
    JobTableModel model;
    model.addRow(job(QStringLiteral("A")));
    customTable view;
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QModelIndex cell = model.index(0, ColEnd);
    view.setCurrentIndex(cell);
    view.edit(cell);
    auto *editor = view.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral(" twelve "));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(model.valueAt(0, ColEnd), QVariant(QStringLiteral(" twelve ")));
}

QTEST_MAIN(JobTableTest)
#include "job_table_test.moc"

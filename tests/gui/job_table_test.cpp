// The job table: its model's operations, the table widget's selection and
// in-place editing, and the left elision of the path columns.
#include "support/Painted.h"
#include "table/JobTableModel.h"
#include "table/LeftDotRenderer.h"
#include "table/customTable.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTextBoundaryFinder>

using namespace quillery;

namespace {

// Builds a row whose fields other than scene and enabled are fixed, so two rows built from the
// same scene compare equal, as the check after the failed operations relies on.
JobRow job(const QString &scene, bool enabled = true)
{
    return {scene,  QStringLiteral("cam"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("out"),
            enabled};
}

// Joins the scene of every row in model order; with one-letter scenes a table holding A, B, C, D
// reads "ABCD", so a whole ordering is checked with one string comparison.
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

// As fixedWidth, but each half of a surrogate pair is 5 px, so the pair is one
// 10 px character and a lone half would fit where the whole does not.
qreal codePointWidth(QStringView text)
{
    qreal width = 0;
    for (QChar c : text)
        width += c.isSurrogate() ? 5 : c == QLatin1Char('.') ? 2 : 10;
    return width;
}

// As fixedWidth, but a character right after "..." is 3 px wider, as shaping
// can make a joined text wider than its parts.
qreal kernedWidth(QStringView text)
{
    // The extra 3 px counts only when some character follows the dots: "...ef" measures 26 + 3 =
    // 29, while a bare "..." stays 6.
    const qsizetype dots = text.indexOf(QLatin1String("..."));
    return fixedWidth(text) + (dots >= 0 && dots + 3 < text.size() ? 3 : 0);
}

// As fixedWidth, but a combining mark is 0 px: a font draws it over the letter
// before it, so on its own it always seems to fit.
qreal accentWidth(QStringView text)
{
    qreal width = 0;
    for (QChar c : text)
        width += c.isMark() ? 0 : c == QLatin1Char('.') ? 2 : 10;
    return width;
}

// Realistic paths, some with characters outside the Basic Multilingual Plane,
// one with its accents stored as separate combining marks (as macOS stores names).
const QStringList samplePaths = {
    QStringLiteral("/home/render/projects/harbour/beauty/pass01"),
    QStringLiteral("/home/render/projects/harbour/beauty/pass01/shot030_comp_v007.mb"),
    QStringLiteral(R"(D:\Projects\Harbour\scenes\shot010_lighting_v012.mb)"),
    QStringLiteral(R"(C:\Users\Render Farm\My Documents\maya\projects\default\images)"),
    QStringLiteral("/mnt/share/jobs/2024 spring/ad spot/renders/final pass"),
    QString::fromUtf8("/home/r\xF0\x9F\x8E\xACnder/\xF0\x9D\x90\x80\xF0\x9D\x90\x81/shot\xF0\x9F\x8E\xA5.mb"),
    QStringLiteral("/Volumes/Projets/e\u0301e\u0301e\u0301e\u0301e\u0301/sce\u0301ne.mb"),
};

// Lets a test see the text a cell would be drawn with.
class ExposedRenderer : public LeftDotRenderer {
public:
    using LeftDotRenderer::initStyleOption;
    using LeftDotRenderer::LeftDotRenderer;
};

} // namespace

class JobTableTest : public QObject {
    Q_OBJECT
private slots:
    void leftElide_data();
    void leftElide();
    void rendererCutsToTheCellAndKeepsTheValue();
    void drawnCellStaysOnOneLineInsideTheCell();
    void fittingAColumnToItsContentsShowsTheWholePath();

    void shareOut_data();
    void shareOut();
    void headerLabelsAreShortenedLikeTheirCells();
    void currentCellFrame_data();
    void currentCellFrame();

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
    QTest::addColumn<int>("measure"); // 0 fixedWidth, 1 codePointWidth, 2 kernedWidth, 3 accentWidth

    const QString film = QString::fromUtf8("\xF0\x9F\x8E\xAC"); // one code point, two QChars
    // Under codePointWidth, dots plus the pair plus "de" is 6 + 10 + 20 = 36 px, one too many at
    // 35; keeping only the pair's second half would measure 31 and fit, so this row catches a cut
    // inside the pair.
    QTest::newRow("pair that does not fit is dropped whole") << "ab" + film + "de" << 35 << "...de" << 1;
    QTest::newRow("pair that fits is kept whole") << "ab" + film + "de" << 36 << "..." + film + "de" << 1;
    QTest::newRow("first character a pair: dropped whole") << film + "bcd" << 39 << "...bcd" << 1;
    const QString acute = QStringLiteral("\u0301"), dotBelow = QStringLiteral("\u0323");
    // Keeping the letter with its accent costs 6 + 10 + 0 + 20 = 36 px. The accent alone would
    // cost 26 and fit in 35, so the cut must take the mark away together with its letter.
    QTest::newRow("accent that does not fit goes with its letter")
        << "sce" + acute + "ne" << 35 << "...ne" << 3;
    QTest::newRow("accent that fits stays with its letter")
        << "sce" + acute + "ne" << 36 << "...e" + acute + "ne" << 3;
    // With two marks the kept tail is 6 + 10 + 0 + 0 + 10 = 26 px, so 25 drops the letter and both
    // marks, and 26 keeps all three.
    QTest::newRow("two marks on one letter: none kept")
        << "abe" + acute + dotBelow + "d" << 25 << "...d" << 3;
    QTest::newRow("two marks on one letter: both kept")
        << "abe" + acute + dotBelow + "d" << 26 << "...e" + acute + dotBelow + "d" << 3;
    // The whole text is 40 px, over 39, and "...bcd" is 36. A stray accent before "bcd" would also
    // be 36 and fit, so this row checks that the accent goes with its letter.
    QTest::newRow("first character accented: dropped with its accent")
        << "e" + acute + "bcd" << 39 << "...bcd" << 3;
    // Under kernedWidth "...def" measures 36 + 3 = 39, so at 36 only "...ef" (29) fits. The tail
    // is measured joined to the dots, not summed piece by piece; at 39 "...def" fits exactly.
    QTest::newRow("joined text wider than its parts") << "abcdef" << 36 << "...ef" << 2;
    QTest::newRow("joined text as wide as the cell") << "abcdef" << 39 << "...def" << 2;

    // The whole text is kept when its width equals the room. Otherwise the result is "..." plus
    // the longest tail whose joined width is at most the room; at 44, for example, "...def" is 36
    // and "...cdef" would be 46.
    QTest::newRow("exactly as wide: whole") << "abcde" << 50 << "abcde" << 0;
    QTest::newRow("narrower: longest tail that fits") << "abcdef" << 44 << "...def" << 0;
    QTest::newRow("char that makes it exactly equal stays") << "abcdef" << 36 << "...def" << 0;
    QTest::newRow("one px less drops that char") << "abcdef" << 35 << "...ef" << 0;
    QTest::newRow("exactly equal again, one char more") << "abcdef" << 46 << "...cdef" << 0;
    // "abcdef" is 60 px, one over 59, so being even one pixel short costs the first character and
    // "...bcdef" (56) is shown.
    QTest::newRow("first char always dropped") << "abcdef" << 59 << "...bcdef" << 0;
    // When even "..." does not fit, or the single "a" at 10 px exceeds 9, the dots are returned
    // alone rather than an empty string.
    QTest::newRow("dots alone too wide") << "abcdef" << 5 << "..." << 0;
    QTest::newRow("one char that does not fit") << "a" << 9 << "..." << 0;
    // Empty text is 0 px, so it fits zero room and comes back empty; but -1 room is exceeded even
    // by nothing, so that case yields "...".
    QTest::newRow("empty text, zero width") << "" << 0 << "" << 0;
    QTest::newRow("empty text, negative width") << "" << -1 << "..." << 0;
}

void JobTableTest::leftElide()
{
    QFETCH(QString, text);
    QFETCH(int, available);
    QFETCH(QString, shown);
    QFETCH(int, measure);
    // The array order matches the numbering in the measure column, so the integer in each row
    // picks its width function.
    const TextMeasure measures[] = {fixedWidth, codePointWidth, kernedWidth, accentWidth};
    QCOMPARE(quillery::leftElide(text, available, measures[measure]), shown);
}

// Paints each path cell as the table does, over a sweep of column widths, and
// reads the ink: it stays on one line and inside the room the text may take.
void JobTableTest::drawnCellStaysOnOneLineInsideTheCell()
{
    JobTableModel model;
    for (const QString &path : samplePaths)
        model.addRow(job(path));
    customTable view;
    view.setModel(&model);
    ExposedRenderer renderer;
    const QFontMetrics metrics(view.font());
    // Each side of the cell loses the focus-frame margin plus one pixel; the tests expect the room
    // for text to be the column width minus twice this.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const int cellHeight = 3 * metrics.height(); // room for a wrapped second line
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex cell = model.index(row, ColScene);
        // Widths sweep from 40 to 420 px in 3 px steps, so every path is drawn both whole and cut
        // at many different points.
        for (int columnWidth = 40; columnWidth <= 420; columnWidth += 3) {
            QStyleOptionViewItem option;
            option.initFrom(&view);
            option.widget = &view;
            option.font = view.font();
            // Passing on the view's wrap setting means a renderer that wrapped its text would show
            // a second line inside the three-line cell height.
            option.features = view.wordWrap() ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None;
            option.rect = QRect(0, 0, columnWidth, cellHeight);
            option.palette.setColor(QPalette::Text, Qt::black);
            // The image is 60 px wider than the cell, so ink drawn past the cell's right edge
            // lands on the image and is caught instead of being clipped away.
            QImage image(columnWidth + 60, cellHeight, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                renderer.paint(&painter, option, cell);
            }
            // Left and top start past the image and right and bottom at -1, so if right is still
            // -1 after the scan, no pixel differed from white.
            int left = image.width(), right = -1, top = image.height(), bottom = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            const QString where = QStringLiteral("row %1, width %2").arg(row).arg(columnWidth);
            QVERIFY2(right >= 0, qPrintable(where + QStringLiteral(": nothing drawn")));
            QVERIFY2(bottom - top < metrics.height(),
                     qPrintable(where + QStringLiteral(": more than one line")));
            // The ink must end before the right margin, that is, inside the room the text is
            // allowed.
            QVERIFY2(right < columnWidth - margin,
                     qPrintable(where + QStringLiteral(": wider than the cell")));
            // A cut falls between visible characters, never inside one.
            QStyleOptionViewItem shown = option;
            renderer.initStyleOption(&shown, cell);
            const QString value = model.valueAt(row, ColScene).toString();
            if (shown.text != value) {
                QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, value);
                // The shown text is "..." plus a tail of the value, so the cut sits at the value's
                // length minus the tail's length. For "abcdef" shown as "...def" that is 6 - 3 =
                // 3, the start of "def", which must be a grapheme boundary.
                characters.setPosition(value.size() - (shown.text.size() - 3));
                QVERIFY2(characters.isAtBoundary(), qPrintable(where));
            }
        }
    }
}

void JobTableTest::fittingAColumnToItsContentsShowsTheWholePath()
{
    JobTableModel model;
    for (const QString &path : samplePaths)
        model.addRow(job(path));
    customTable view;
    view.setModel(&model);
    auto *renderer = new LeftDotRenderer(&view);
    view.setItemDelegateForColumn(ColScene, renderer);
    view.setItemDelegateForColumn(ColRenderDir, renderer);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QFontMetrics metrics(view.font());
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    for (int column : {int(ColScene), int(ColRenderDir)}) {
        // Narrowing the column to 30 px first means the check passes only if resizing to contents
        // widens it to the full path, not to a cut shown at the old width.
        view.setColumnWidth(column, 30);
        view.resizeColumnToContents(column);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString text = model.valueAt(row, column).toString();
            // The needed width is the full text's advance plus the margin on both sides.
            QVERIFY2(view.columnWidth(column) >= metrics.horizontalAdvance(text) + 2 * margin,
                     qPrintable(text));
        }
    }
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
    // This measures whole pixels in the view's font; the test expects the renderer to cut with
    // this same measure, so the expected text can be computed directly.
    const auto measure = [&metrics](QStringView s) { return metrics.horizontalAdvance(s.toString()); };
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    QString previous;
    // Each smaller width must give a different cut, and by 90 px the path must be cut.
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
    // The last text is dots plus a real tail of the path, while the model still holds the whole
    // path: cutting changes only what is drawn.
    QVERIFY(previous.startsWith(QLatin1String("...")));
    QVERIFY(path.endsWith(previous.mid(3)));
    QCOMPARE(model.valueAt(0, ColScene).toString(), path);
}

void JobTableTest::shareOut_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("preferred");
    QTest::addColumn<QList<int>>("least");
    QTest::addColumn<QList<int>>("widths");

    const QList<int> jobColumns{180, 80, 30, 30, 200, 60};
    const QList<int> labelsAndFrames{45, 56, 44, 44, 120, 59};
    // Shares of 650 over a sum of 580 are 201.72, 89.66, 33.62, 33.62, 224.14 and 67.24, which
    // floor to 647. The 3 spare pixels go to the fractions .72, .66 and the first .62, so the tie
    // between the two 30s goes to the earlier column.
    QTest::newRow("in proportion; spare pixels to the largest fractions")
        << 650 << jobColumns << QList<int>(6, 0) << QList<int>{202, 90, 34, 33, 224, 67};
    // The 30 px columns would get 33.6, under their least of 44, so both are held at 44. The other
    // four share the remaining 562 over 520 as 194.54, 86.46, 216.15 and 64.85, and the 2 spare
    // pixels go to .85 and .54.
    QTest::newRow("frames held at their least, the rest in proportion")
        << 650 << jobColumns << labelsAndFrames << QList<int>{195, 86, 44, 44, 216, 65};
    // With 636 px the same holding leaves 548, shared as 189.69, 84.31, 210.77 and 63.23; the 2
    // spare pixels go to .77 and .69.
    QTest::newRow("a scroll bar narrower")
        << 636 << jobColumns << labelsAndFrames << QList<int>{190, 84, 44, 44, 211, 63};
    // The first round gives 60, 20, 20 and holds the middle column at 30. The other two share 70
    // as 52.5 and 17.5, which holds the last at 19 and leaves 51 for the first.
    QTest::newRow("held in a second round")
        << 100 << QList<int>{60, 20, 20} << QList<int>{0, 30, 19} << QList<int>{51, 30, 19};
    QTest::newRow("exact shares") << 600 << QList<int>{1, 2, 3} << QList<int>(3, 0)
                                  << QList<int>{100, 200, 300};
    // Least widths win even when together they exceed the total: 30 and 30 are returned for 50.
    QTest::newRow("least widths wider than the view")
        << 50 << QList<int>{10, 10} << QList<int>{30, 30} << QList<int>{30, 30};
}

void JobTableTest::shareOut()
{
    QFETCH(int, total);
    QFETCH(QList<int>, preferred);
    QFETCH(QList<int>, least);
    QFETCH(QList<int>, widths);
    QCOMPARE(quillery::shareOut(total, preferred, least), widths);
}

void JobTableTest::currentCellFrame_data()
{
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<QList<QRect>>("bands");
    // Top, bottom, left, right: inside the cell, none overlapping another.
    QTest::newRow("ordinary cell") << QRect(10, 20, 40, 30) << 2
                                   << QList<QRect>{
                                          {10, 20, 40, 2}, {10, 48, 40, 2}, {10, 22, 2, 26}, {48, 22, 2, 26}};
    // Thickness 2 in a 5 px cell leaves one pixel between the bands: the bottom band starts at 5 -
    // 2 = 3, and the side bands are 5 - 4 = 1 px high.
    QTest::newRow("room for one pixel inside")
        << QRect(0, 0, 5, 5) << 2 << QList<QRect>{{0, 0, 5, 2}, {0, 3, 5, 2}, {0, 2, 2, 1}, {3, 2, 2, 1}};
    // Once the cell is no wider or higher than two bands, the frame is a single rectangle covering
    // the whole cell.
    QTest::newRow("too narrow: filled whole") << QRect(5, 5, 4, 30) << 2 << QList<QRect>{{5, 5, 4, 30}};
    QTest::newRow("too low: filled whole") << QRect(5, 5, 30, 3) << 2 << QList<QRect>{{5, 5, 30, 3}};
    // A cell of zero width, or a frame of zero thickness, gives no bands at all.
    QTest::newRow("column hidden") << QRect(5, 5, 0, 30) << 2 << QList<QRect>{};
    QTest::newRow("no thickness") << QRect(5, 5, 30, 30) << 0 << QList<QRect>{};
}

void JobTableTest::currentCellFrame()
{
    QFETCH(QRect, cell);
    QFETCH(int, thickness);
    QFETCH(QList<QRect>, bands);
    const QList<QRect> frame = quillery::currentCellFrame(cell, thickness);
    QCOMPARE(frame, bands);
    QRegion covered;
    // Each band must lie inside the cell and must not overlap an earlier band, so no pixel is
    // painted twice.
    for (const QRect &band : frame) {
        QVERIFY(cell.contains(band));
        QVERIFY(!covered.intersects(band));
        covered += band;
    }
}

// Each label is whole when it fits and otherwise cut as its cells are, and
// its ink stays inside its own section.
void JobTableTest::headerLabelsAreShortenedLikeTheirCells()
{
    JobTableModel model;
    model.addRow(job(samplePaths.first()));
    customTable view;
    view.setModel(&model);
    auto *renderer = new LeftDotRenderer(&view);
    view.setItemDelegateForColumn(ColScene, renderer);
    view.setItemDelegateForColumn(ColRenderDir, renderer);
    view.resize(ColumnCount * 300 + 40, 120); // every section in view
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *header = qobject_cast<ColumnHeader *>(view.horizontalHeader());
    QVERIFY(header);
    view.selectRow(0);

    // At 300 px every label fits whole; 24 px is narrower than any label, as the check below
    // requires.
    for (int width : {300, 100, 40, 24}) {
        for (int column = 0; column < ColumnCount; ++column)
            view.setColumnWidth(column, width);
        const QImage shot = header->viewport()->grab().toImage();
        const QColor text = header->palette().color(QPalette::ButtonText);
        const QColor face = header->palette().color(QPalette::Button);
        for (int column = 0; column < ColumnCount; ++column) {
            const QString name = tableColumns().at(column);
            const QString shown = header->shownLabel(column);
            const QString where = QStringLiteral("%1 at %2 px: \"%3\"").arg(name).arg(width).arg(shown);
            // Path columns cut their labels from the left with three dots, as their cells do; the
            // other columns keep the start of the label and end it with a single ellipsis
            // character.
            const bool path = column == ColScene || column == ColRenderDir;
            if (width == 300)
                QCOMPARE(shown, name);
            else if (shown != name && path)
                QVERIFY2(shown.startsWith(QLatin1String("...")) && name.endsWith(shown.mid(3)),
                         qPrintable(where));
            else if (shown != name)
                QVERIFY2(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)),
                         qPrintable(where));
            QVERIFY2(width > 24 || shown != name, qPrintable(where)); // none fits in 24 px

            // What is drawn is that label, all of it: its ink is as wide as the
            // label (a label clipped by its section would be wider than what shows).
            const int ink = inkWidth(shot, header->sectionViewportPosition(column), width, text, face);
            const int labelInk = QFontMetrics(header->font()).tightBoundingRect(shown).width();
            QVERIFY2(qAbs(ink - labelInk) <= 2, qPrintable(where));
        }
    }
}

void JobTableTest::modelHoldsSixTypedColumns()
{
    JobTableModel model;
    // There are six columns, and no rows before any are added.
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
    // The Enabled cell has no display text, so only its check box is drawn.
    QVERIFY(!model.data(model.index(0, ColEnabled), Qt::DisplayRole).isValid());
}

void JobTableTest::moveRowTo_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("destination");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("order");

    // The destination is the row's final index: moving row 0 to 3 in ABCD gives BCDA, and moving 0
    // to 1 or 1 to 0 both swap the first two rows.
    QTest::newRow("down one") << 0 << 1 << true << "BACD";
    QTest::newRow("up one") << 1 << 0 << true << "BACD";
    QTest::newRow("last up one") << 3 << 2 << true << "ABDC";
    QTest::newRow("first to last") << 0 << 3 << true << "BCDA";
    QTest::newRow("last to first") << 3 << 0 << true << "DABC";
    // Moving a row onto itself counts as success with no change. Destinations -1 and 4 (the row
    // count) lie outside the four rows and fail.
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

    // Rows -1 and 1 (past the single row) and columns -1 and 6 (one past the six columns) are all
    // rejected for both writes and reads.
    for (auto [row, column] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 6}}) {
        QVERIFY(!model.setValueAt(QStringLiteral("x"), row, column));
        QVERIFY(!model.valueAt(row, column).isValid());
    }
    QVERIFY(!model.removeRows(1, 1));
    QVERIFY(!model.removeRows(-1, 1));
    // A count running past the end fails as a whole instead of removing the one row that exists.
    QVERIFY(!model.removeRows(0, 2));
    // None of the failed calls emitted dataChanged.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.rows().front(), job(QStringLiteral("A")));
}

void JobTableTest::modelStaysConsistentThroughASequence()
{
    JobTableModel model;
    // The tester watches every signal the model sends and fails the test on any break of the
    // item-model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addRow(job(QStringLiteral("A")));
    model.appendRows({job(QStringLiteral("B")), job(QStringLiteral("C"), false), job(QStringLiteral("D"))});
    // ABCD becomes BCDA; then moving D from row 2 to row 1 gives BDCA. After that, C is at row 2
    // and B at row 0, and removing row 3 drops A.
    QVERIFY(model.moveRowTo(0, 3));
    QVERIFY(model.moveRowTo(2, 1));
    // Setting Checked in the check-state role turns C's Enabled value to true.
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

    // Clicks the centre of a cell's visual rectangle on the viewport, with optional modifier keys.
    const auto clickCell = [&view](int row, int column, Qt::KeyboardModifiers modifiers = {}) {
        const QRect rect = view.visualRect(view.model()->index(row, column));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, rect.center());
    };
    clickCell(1, ColStart);
    QCOMPARE(view.selectedRowPosition(), 1);
    QCOMPARE(view.selectedColumnPosition(), int(ColStart));

    // In an ordinary table a control-click and then a shift-click would select several rows. Here
    // a single row remains, the last one clicked, together with its column.
    clickCell(2, ColCamera, Qt::ControlModifier);
    clickCell(0, ColCamera, Qt::ShiftModifier);
    QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view.selectedRowPosition(), 0);
    QCOMPARE(view.selectedColumnPosition(), int(ColCamera));

    // Header sections cannot be dragged to new places.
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

    // A click at the centre and another 3 px in from the top-left corner both toggle the value, so
    // the whole cell answers a click, not only the check box indicator.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(model.valueAt(0, ColEnabled), QVariant(false));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(3, 3));
    QCOMPARE(model.valueAt(0, ColEnabled), QVariant(true));
    // A space key press toggles the value once more, so the cell answers the keyboard too.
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
    // The line editor opened for the cell is found as a child of the viewport.
    auto *editor = view.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    // Typing replaces the selected old value; the leading and trailing spaces must survive, so the
    // model must not trim the text.
    QTest::keyClicks(editor, QStringLiteral(" twelve "));
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE runs the event loop until the committed value reaches the model.
    QTRY_COMPARE(model.valueAt(0, ColEnd), QVariant(QStringLiteral(" twelve ")));
}

QTEST_MAIN(JobTableTest)
#include "job_table_test.moc"

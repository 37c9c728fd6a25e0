// The main window as a person meets it: menus, texts, layout, the renderer
// found at start-up, the task box, overrides, looks and the command wiring.
#include "app/BatchGUI.h"
#include "app/LookKit.h"
#include "support/Painted.h"
#include "support/TestWindow.h"
#include "table/JobTableModel.h"
#include "table/LeftDotRenderer.h"
#include "table/OneLineText.h"
#include "table/customTable.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace quillery;

// Registers OverrideOption as a metatype, which QTest::addColumn and QFETCH need to use it as a
// column type.
Q_DECLARE_METATYPE(quillery::OverrideOption)

namespace {

// The one job of the tests that move through a row.
const JobRow oneJob{QStringLiteral("a.mb"), QStringLiteral("cam"), QStringLiteral("1"),
                    QStringLiteral("2"),    QStringLiteral("out"), true};

// Vertical centre of the widget in window coordinates, so widgets with different parents can be
// compared for lining up.
int centreY(const QWidget *widget, const QWidget *window)
{
    return widget->mapTo(window, widget->rect().center()).y();
}

// Sets fType, res, vFlag and nFlag to values no handler writes, so after one trigger the test can
// tell which option changed.
void setOptionsToSentinels(BatchGUI &gui)
{
    gui.options.fType = QStringLiteral("sentinel");
    gui.options.res = gui.options.vFlag = gui.options.nFlag = 99;
}

// What an empty field looks like as painted in `shot` of its window: the
// surface beside it, its frame (the strongest pixel of its left edge) and its
// inside.
struct PaintedField {
    // beside is sampled 2 pixels left of the field and inside 8 pixels in, both on the field's
    // centre row.
    QColor beside, frame, inside;
    double frameContrast() const { return contrast(frame, beside); }
};

// Scans the field's three leftmost columns on its centre row and keeps the pixel that differs most
// from beside. If none differs, frame stays equal to beside.
PaintedField paintedField(const QImage &shot, const QWidget *field, const QWidget *window)
{
    // The field's rectangle in window coordinates, because shot is a grab of the whole window.
    const QRect r(field->mapTo(window, QPoint()), field->size());
    const int y = r.center().y();
    PaintedField painted{shot.pixelColor(r.left() - 2, y), {}, shot.pixelColor(r.left() + 8, y)};
    painted.frame = painted.beside;
    for (int x = r.left(); x <= r.left() + 2; ++x)
        if (contrast(shot.pixelColor(x, y), painted.beside) > painted.frameContrast())
            painted.frame = shot.pixelColor(x, y);
    return painted;
}

// Candidate renderer paths, with %1 filled in with a version number; pf86 is the "(x86)" Program
// Files folder and pf the plain one.
const QString pf86 = QStringLiteral(R"(C:\Program Files (x86)\Autodesk\Maya%1\bin\Render.exe)");
const QString pf = QStringLiteral(R"(C:\Program Files\Autodesk\Maya%1\bin\Render.exe)");

} // namespace

// Each test builds its own window, so no state carries over between tests. QTest runs the private
// slots in the order they are declared here.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void menuTree_data();
    void menuTree();
    void onlyFileMenuHasSeparators();
    void picturesLoadAtTheirSizes();
    void radioGroups_data();
    void radioGroups();
    void widgetTexts_data();
    void widgetTexts();

    void entryRowsLineUpAndSizesHold();
    void browseButtonsShowTheFolderIconAtItsOwnSize();
    void tableIsSetUpForJobs();
    void columnsFillTheViewUntilTheUserResizesOne();
    void framesAndStartLabelAreDrawnWholeInBothLooks();
    void currentCellIsMarkedWhereverTheFocusIs();
    void tabLeavesTheTable();
    void tabGoesThroughTheWindowAsItReads();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void cellEditorIsFramedAndKeepsToItsCell();
    void rendererDetection_data();
    void rendererDetection();

    void taskBoxEnablesFileToOpenOnlyForOpenFile();
    void overrideItemStoresItsConstant_data();
    void overrideItemStoresItsConstant();
    void programSelectionRunsNoHandler();

    void startUpTitlesPlacesAndPacksWindow();
    void switchingLooksKeepsWindowUsable();
    void vellmoorFieldsAreLegible();
    void taskListOpensInTheLookFromAFreshStart();
    void commandsReachTheirHandlers_data();
    void commandsReachTheirHandlers();
    void closingEndsWithStatusZero();
};

// Each row gives a menu or item, the object holding it, its index among that container's actions
// and its text. Separators count as actions, which is why the File positions skip 3 and 6.
void MainWindowTest::menuTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text"); // '&' marks the mnemonic

    const struct {
        const char *name, *parent;
        int position;
        const char *text;
    } rows[] = {
        {"fileMenu", "menuBar", 0, "&File"},
        {"editMenu", "menuBar", 1, "&Edit"},
        {"overMenu", "menuBar", 2, "Ove&rrides"},
        {"helpMenu", "menuBar", 3, "&Help"},
        {"fileMenuNew", "fileMenu", 0, "&New Script"},
        {"fileMenuOpen", "fileMenu", 1, "&Open Script"},
        {"fileMenuAdd", "fileMenu", 2, "&Add to Script"},
        {"fileMenuCreate", "fileMenu", 4, "Create &Batch Script"},
        {"fileMenuCreateTest", "fileMenu", 5, "Create &Test Script"},
        {"fileMenuExit", "fileMenu", 7, "E&xit"},
        {"editMenuClear", "editMenu", 0, "Cle&ar"},
        {"editMenuLog", "editMenu", 1, "Create Render Logs"},
        {"editMenuLook", "editMenu", 2, "&Theme"},
        {"editMenuLogOn", "editMenuLog", 0, "On"},
        {"editMenuLogOff", "editMenuLog", 1, "Off"},
        {"editMenuLook0", "editMenuLook", 0, "&Vellmoor"},
        {"editMenuLook1", "editMenuLook", 1, "System &Default"},
        {"overMenuFType", "overMenu", 0, "&File Type"},
        {"overMenuRes", "overMenu", 1, "&Resolution"},
        {"overMenuVFlag", "overMenu", 2, "&Verbosity Level"},
        {"overMenuNFlag", "overMenu", 3, "Specify Cores"},
        {"helpMenuAbout", "helpMenu", 0, "&About"},
        {"helpMenuWebsite", "helpMenu", 1, "&Update"},
        {"helpMenuDonate", "helpMenu", 2, "&Donate"},
        {"helpMenuForum", "helpMenu", 3, "&Forum"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.name << row.parent << row.position << row.text;
}

// Looks up one entry of the menu tree by its container and position and checks its name and text.
void MainWindowTest::menuTree()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(int, position);
    QFETCH(QString, text);

    TestWindow w;
    // Found by object name, so a row fails if its parent was renamed.
    QWidget *container = w.gui.findChild<QWidget *>(parent);
    QVERIFY(container);
    // The container must be the menu bar itself or a QMenu, not some other widget with that name.
    QVERIFY(container == w.gui.menuBar() || qobject_cast<QMenu *>(container));
    const QList<QAction *> entries = container->actions();
    // Checked before at(), so an entry that is absent fails the test rather than reading past the
    // list.
    QVERIFY(position < entries.size());
    QAction *entry = entries.at(position);
    // An entry that opens a submenu is checked through the submenu's own name and title; a plain
    // item is checked through its action.
    if (QMenu *menu = entry->menu()) {
        QCOMPARE(menu->objectName(), name);
        QCOMPARE(menu->title(), text);
    } else {
        QCOMPARE(entry->objectName(), name);
        QCOMPARE(entry->text(), text);
        // Plain items have no keyboard shortcut, only the '&' mnemonic in their text.
        QVERIFY(entry->shortcut().isEmpty());
    }
}

void MainWindowTest::picturesLoadAtTheirSizes()
{
    TestWindow w;
    QCOMPARE(w.gui.logoImage.size(), QSize(32, 32));
    QCOMPARE(w.gui.bannerImage.size(), QSize(600, 60));
    QCOMPARE(w.gui.iconOpen.size(), QSize(24, 24));
    // The About picture is decoded when the first About box opens.
    QVERIFY(w.gui.jlblaboutImage->pixmap().isNull());
    // After the About handler has run, the picture must be loaded at 640 x 200.
    w.gui.ListenerHelpAbout();
    QCOMPARE(w.gui.jlblaboutImage->pixmap().size(), QSize(640, 200));
}

void MainWindowTest::onlyFileMenuHasSeparators()
{
    TestWindow w;
    QMap<QString, QList<int>> separators;
    // Covers every QMenu below the window, submenus included, and records each separator's index
    // under its menu's object name.
    for (QMenu *menu : w.gui.findChildren<QMenu *>()) {
        const QList<QAction *> entries = menu->actions();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i)->isSeparator())
                separators[menu->objectName()].append(i);
    }
    // Only fileMenu may have separators.
    QCOMPARE(separators.keys(), QStringList{QStringLiteral("fileMenu")});
    // They sit at action indexes 3 and 6, the positions menuTree_data leaves out of File.
    QCOMPARE(separators.value(QStringLiteral("fileMenu")), (QList<int>{3, 6}));
}

void MainWindowTest::radioGroups_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("members"); // in the order they join the group
    QTest::addColumn<QString>("selected");

    // The vFlag items are Off and then levels 0 to 6, eight in all.
    QStringList vFlags{QStringLiteral("overMenuVFlagOff")};
    for (int level = 0; level <= 6; ++level)
        vFlags << QStringLiteral("overMenuVFlag%1").arg(level);
    // The nFlag items are Off and then 1 to 8 cores, nine in all.
    QStringList nFlags{QStringLiteral("overMenuNFlagOff")};
    for (int cores = 1; cores <= 8; ++cores)
        nFlags << QStringLiteral("overMenuNFlag%1").arg(cores);

    // In logGroup, Off joins before On although the menu lists On first; members follow the
    // group's order.
    QTest::newRow("logGroup") << "logGroup"
                              << "editMenuLog" << QStringList{"editMenuLogOff", "editMenuLogOn"}
                              << "editMenuLogOff";
    QTest::newRow("fTypeGroup") << "fTypeGroup"
                                << "overMenuFType"
                                << QStringList{"overMenuFTypeOff", "overMenuFTypePNG", "overMenuFTypeTGA",
                                               "overMenuFTypeBMP", "overMenuFTypeTIF", "overMenuFTypeJPG"}
                                << "overMenuFTypeOff";
    QTest::newRow("resGroup") << "resGroup"
                              << "overMenuRes"
                              << QStringList{"overMenuResOff", "overMenuRes1", "overMenuRes2", "overMenuRes3",
                                             "overMenuRes4"}
                              << "overMenuResOff";
    QTest::newRow("vFlagGroup") << "vFlagGroup"
                                << "overMenuVFlag" << vFlags << "overMenuVFlagOff";
    QTest::newRow("nFlagGroup") << "nFlagGroup"
                                << "overMenuNFlag" << nFlags << "overMenuNFlagOff";
}

void MainWindowTest::radioGroups()
{
    QFETCH(QString, group);
    QFETCH(QString, menu);
    QFETCH(QStringList, members);
    QFETCH(QString, selected);

    TestWindow w;
    auto *actionGroup = w.gui.findChild<QActionGroup *>(group);
    QVERIFY(actionGroup);
    // Exclusive: checking one item unchecks the others.
    QCOMPARE(actionGroup->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    QStringList names;
    QStringList checked;
    for (QAction *item : actionGroup->actions()) {
        names << item->objectName();
        QVERIFY(item->isCheckable());
        QVERIFY(!item->text().contains(QLatin1Char('&'))); // radio items have no mnemonic
        if (item->isChecked())
            checked << item->objectName();
    }
    QCOMPARE(names, members);
    // Exactly one item is checked at start, the Off entry in every group.
    QCOMPARE(checked, QStringList{selected});

    // Every item of the submenu belongs to the group.
    auto *submenu = w.gui.findChild<QMenu *>(menu);
    QVERIFY(submenu);
    const QList<QAction *> inMenu = submenu->actions();
    const QList<QAction *> inGroup = actionGroup->actions();
    // Compared as sets, since menu order and group order can differ, as they do for logGroup.
    QCOMPARE(QSet<QAction *>(inMenu.begin(), inMenu.end()), QSet<QAction *>(inGroup.begin(), inGroup.end()));
}

// Leading and trailing spaces belong to the expected texts. The four empty texts belong to the
// browse buttons.
void MainWindowTest::widgetTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    const char *const rows[][2] = {
        {"jlblScene", "  Scene File"},
        {"jlblRD", "  Render to"},
        {"jlblCamera", "  Camera"},
        {"jlblFrames", "  Frames"},
        {"jlblFramesStart", "Start "},
        {"jlblFramesEnd", "End "},
        {"jlblRenderExe", "  Render exe"},
        {"jlblTask", "  Completion Task "},
        {"jlblTaskOpen", " File to open"},
        {"jbtAddLine", "Add Render Line"},
        {"jbtTableMoveUp", " Move up "},
        {"jbtTableMoveDown", " Move down "},
        {"jbtTableFillUp", " Fill up "},
        {"jbtTableFillDown", " Fill down "},
        {"jbtTableEdit", " Edit "},
        {"jbtTableDelete", " Delete "},
        {"jbtCreate", "Create Batch Script"},
        {"jbtCreateTest", "Create Test Script"},
        {"jbtOpenScene", ""},
        {"jbtOpenRD", ""},
        {"jbtOpenRenderExe", ""},
        {"jbtTaskOpen", ""},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << row[0] << row[1];
}

void MainWindowTest::widgetTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    TestWindow w;
    // A label is tried first; any name not found as a label must be a push button.
    if (auto *label = w.gui.findChild<QLabel *>(name)) {
        QCOMPARE(label->text(), text);
        return;
    }
    auto *button = w.gui.findChild<QPushButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), text);
    // The browse buttons show the open-folder picture instead of a text.
    QCOMPARE(!button->icon().isNull(), text.isEmpty());
}

void MainWindowTest::entryRowsLineUpAndSizesHold()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    // Geometry is read only once the window is shown and laid out.
    QVERIFY(w.show());

    // Label, field and browse button share a row; the camera and frames rows have no button.
    const auto level = [&gui](const QWidget *a, const QWidget *b) {
        // Centres within 1 pixel of each other count as level.
        return qAbs(centreY(a, &gui) - centreY(b, &gui)) <= 1;
    };
    QVERIFY(level(gui.jlblScene, gui.jtfScene));
    QVERIFY(level(gui.jlblScene, gui.jbtOpenScene));
    QVERIFY(level(gui.jlblRD, gui.jtfRD));
    QVERIFY(level(gui.jlblRD, gui.jbtOpenRD));
    QVERIFY(level(gui.jlblCamera, gui.jtfCamera));
    QVERIFY(level(gui.jlblFrames, gui.jtfstartFrame));
    QVERIFY(level(gui.jlblFrames, gui.jlblFramesEnd));
    QVERIFY(centreY(gui.jtfScene, &gui) < centreY(gui.jtfRD, &gui));
    auto *panel1east = gui.findChild<QWidget *>(QStringLiteral("panel1east"));
    QVERIFY(panel1east);
    // The east panel holds exactly two buttons, those of the scene and render-dir rows.
    QCOMPARE(panel1east->findChildren<QPushButton *>().size(), 2);
    QVERIFY(level(gui.jlblRenderExe, gui.jtfRenderExe));
    QVERIFY(level(gui.jlblTask, gui.jtfTaskOpen));

    // Masked to the horizontal bits, so the vertical alignment flags do not affect the comparison.
    QCOMPARE(gui.jlblFramesStart->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(gui.jlblFramesEnd->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QVERIFY(gui.jlblBanner->alignment() & Qt::AlignTop);
    // The banner sits flush with the top of the window's client area.
    QCOMPARE(gui.jlblBanner->geometry().top(), 0);
    QCOMPARE(gui.jtfScene->textMargins(), QMargins(5, 5, 5, 5));

    auto *panel1 = gui.findChild<QWidget *>(QStringLiteral("panel1"));
    QVERIFY(panel1 && panel1->autoFillBackground());
    // The job-entry panel fills its own background with black.
    QCOMPARE(panel1->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(gui.findChild<QWidget *>(QStringLiteral("panel1west"))->width(), 90);
    QCOMPARE(gui.jlblRenderExe->width(), 90);
    QCOMPARE(gui.jtfTaskOpen->width(), 300);
    QCOMPARE(gui.jbtAddLine->size(), QSize(650, 30));
    QCOMPARE(gui.jbtCreate->size(), QSize(450, 30));
    QCOMPARE(gui.jbtCreateTest->size(), QSize(200, 30));
    // The viewport is measured rather than the table widget, so the frame and headers are not
    // counted.
    QCOMPARE(gui.table->viewport()->size(), customTable::preferredVisibleArea);
    QCOMPARE(gui.jbtTableMoveUp->y(), gui.jbtTableDelete->y());
    QVERIFY(gui.jbtTableMoveUp->x() < gui.jbtTableDelete->x());
    QVERIFY(gui.jbtCreate->mapTo(&gui, QPoint()).x() < gui.jbtCreateTest->mapTo(&gui, QPoint()).x());
}

void MainWindowTest::browseButtonsShowTheFolderIconAtItsOwnSize()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    // One row, so that the row editor has something to edit.
    gui.tableModel->addRow({QStringLiteral("a.mb"), {}, {}, {}, {}, true});
    QVERIFY(w.show());
    gui.table->selectRow(0);
    // Opens the row editor for the selected row; its two browse buttons join the four of the main
    // window below.
    gui.ListenerTableEdit();
    QVERIFY(gui.rowEditor);
    // Waits until the editor is exposed, so the button sizes are final.
    QVERIFY(QTest::qWaitForWindowExposed(gui.rowEditor.data()));
    const QSize own = gui.iconOpen.size();
    for (QPushButton *button : {gui.jbtOpenScene, gui.jbtOpenRD, gui.jbtOpenRenderExe, gui.jbtTaskOpen,
                                gui.jbtEditScene, gui.jbtEditRD}) {
        QCOMPARE(button->iconSize(), own);
        // An actualSize equal to the requested size means the icon has a picture at least that
        // large, so it is not drawn smaller.
        QCOMPARE(button->icon().actualSize(own), own);
        // Room for the whole picture inside the button.
        QVERIFY2(button->width() >= own.width() && button->height() >= own.height(),
                 qPrintable(button->objectName()));
    }
    // Closes the row editor before the window is destroyed.
    gui.ListenerEditCancel();
}

void MainWindowTest::tableIsSetUpForJobs()
{
    TestWindow w;
    customTable *table = w.gui.table;
    QCOMPARE(table->model(), w.gui.tableModel);
    QCOMPARE(w.gui.tableModel->columnCount(), 6);
    QCOMPARE(w.gui.tableModel->rowCount(), 0);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!table->horizontalHeader()->sectionsMovable());
    // Only the scene and render-dir columns use leftDotRenderer as their delegate.
    for (int column = 0; column < ColumnCount; ++column) {
        const bool path = column == ColScene || column == ColRenderDir;
        QCOMPARE(table->itemDelegateForColumn(column) == w.gui.leftDotRenderer, path);
    }
    QVERIFY(qobject_cast<LeftDotRenderer *>(w.gui.leftDotRenderer));

    // The columns share the visible width out in proportion to their preferred
    // widths; Start and End keep room for a five-digit frame.
    const QList<int> preferred{180, 80, 30, 30, 200, 60};
    QCOMPARE(table->preferredColumnWidths(), preferred);
    QList<int> least;
    for (int column = 0; column < ColumnCount; ++column)
        least.append(table->leastColumnWidth(column));
    QList<int> widths;
    for (int column = 0; column < ColumnCount; ++column)
        widths.append(table->columnWidth(column));
    // The widths must match exactly what shareOut returns for the preferred visible width, the
    // preferred widths and the least widths.
    QCOMPARE(widths, shareOut(customTable::preferredVisibleArea.width(), preferred, least));
    // Start and End end up wider than their preferred 30 pixels.
    QVERIFY(table->columnWidth(ColStart) > 30 && table->columnWidth(ColEnd) > 30);
}

void MainWindowTest::columnsFillTheViewUntilTheUserResizesOne()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    QVERIFY(w.show());
    customTable *table = gui.table;
    const auto total = [table] {
        int sum = 0;
        for (int column = 0; column < ColumnCount; ++column)
            sum += table->columnWidth(column);
        return sum;
    };
    // With no rows there is no vertical scroll bar, and the columns add up to the whole viewport
    // width.
    QCOMPARE(total(), table->viewport()->width());

    // Enough rows for a vertical scroll bar: the columns share the narrower view.
    for (int i = 0; i < 20; ++i)
        gui.tableModel->addRow(
            {QStringLiteral("a.mb"), {}, QStringLiteral("1001"), QStringLiteral("12345"), {}, true});
    // QTRY_ retries while events are processed, because the scroll bar and the new column widths
    // appear only after the rows are laid out.
    QTRY_VERIFY(table->verticalScrollBar()->isVisible());
    QTRY_COMPARE(total(), table->viewport()->width());
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    // Even in the narrower view, End keeps at least its least width.
    QVERIFY(table->columnWidth(ColEnd) >= table->leastColumnWidth(ColEnd));

    // Double-clicking a divider fits the column to its text, and a width the
    // user chose is left alone from then on.
    const QString camera = QStringLiteral("a_camera_with_a_long_name");
    gui.tableModel->setValueAt(camera, 0, ColCamera);
    QHeaderView *header = table->horizontalHeader();
    // The last pixel of the Camera section at mid-height, on its right divider.
    const QPoint divider(header->sectionViewportPosition(ColCamera) + header->sectionSize(ColCamera) - 1,
                         header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, divider);
    const int fitted = table->columnWidth(ColCamera);
    // The fitted width holds at least the text's advance plus the cell's margin on both sides.
    QVERIFY(fitted >= table->fontMetrics().horizontalAdvance(camera) + 2 * TextCell::textMargin(table));
    // The total after the user's fit; from here on it need not equal the viewport width.
    const int chosen = total();
    // Clearing the rows hides the scroll bar and widens the viewport, yet neither the fitted
    // column nor the total may change.
    gui.tableModel->clear();
    QTRY_VERIFY(!table->verticalScrollBar()->isVisible());
    QCOMPARE(table->columnWidth(ColCamera), fitted);
    QCOMPARE(total(), chosen);
}

void MainWindowTest::framesAndStartLabelAreDrawnWholeInBothLooks()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    // Frame numbers of four and five digits appear in both columns and in both orders across the
    // two rows.
    gui.tableModel->addRow({QStringLiteral("a.mb"), QStringLiteral("cam"), QStringLiteral("1001"),
                            QStringLiteral("12345"), QStringLiteral("out"), true});
    gui.tableModel->addRow({QStringLiteral("b.mb"), QStringLiteral("cam"), QStringLiteral("12345"),
                            QStringLiteral("1001"), QStringLiteral("out"), true});
    QVERIFY(w.show());
    customTable *table = gui.table;
    QHeaderView *header = table->horizontalHeader();

    for (Look look : {Look::Vellmoor, Look::SystemDefault}) {
        QVERIFY(gui.switchLook(look));
        // Row 0 is selected, so the check covers both a selected and an unselected cell.
        table->selectRow(0);
        // Lets the look switch and the selection repaint before anything is grabbed.
        QApplication::processEvents();
        const QString where = look == Look::Vellmoor ? QStringLiteral("Vellmoor") : QStringLiteral("system");

        // A frame cell drawn at its starting width looks as it does in a column
        // far wider: nothing of the number is cut.
        for (int column : {int(ColStart), int(ColEnd)}) {
            const int start = table->columnWidth(column);
            for (int row : {0, 1}) {
                const QRect cell = table->visualRect(gui.tableModel->index(row, column));
                // Only the cell's own rectangle is kept, cut from the same place in both grabs.
                const QImage atStart = table->viewport()->grab().toImage().copy(cell);
                table->setColumnWidth(column, 200);
                const QImage wide = table->viewport()->grab().toImage().copy(cell);
                // The width is restored before the next cell, so each check starts from the
                // starting width.
                table->setColumnWidth(column, start);
                // Equal images mean the number at the starting width was neither clipped nor
                // elided.
                QVERIFY2(atStart == wide,
                         qPrintable(where + QStringLiteral(": ")
                                    + gui.tableModel->valueAt(row, column).toString()));
            }
        }

        // The "Start" label with its row selected: every letter drawn, none cut off.
        const QString label = header->model()->headerData(ColStart, Qt::Horizontal).toString();
        // The header must be a ColumnHeader, and what it shows for Start must be exactly the
        // model's label.
        QCOMPARE(qobject_cast<ColumnHeader *>(header)->shownLabel(ColStart), label);
        const QImage shot = header->viewport()->grab().toImage();
        // Measures the width of the ButtonText ink on the Button colour within the Start section.
        const int ink = inkWidth(shot, header->sectionViewportPosition(ColStart),
                                 header->sectionSize(ColStart), header->palette().color(QPalette::ButtonText),
                                 header->palette().color(QPalette::Button));
        const int labelInk = QFontMetrics(header->font()).tightBoundingRect(label).width();
        // The ink must be within 2 pixels of the label's tight width; a cut letter would leave it
        // narrower.
        QVERIFY2(qAbs(ink - labelInk) <= 2, qPrintable(where));
    }
}

void MainWindowTest::currentCellIsMarkedWhereverTheFocusIs()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    gui.tableModel->addRow(oneJob);
    // The window is shown active, so the focus changes below take effect.
    QVERIFY(w.showActive());
    customTable *table = gui.table;
    // How far the left edge of `column`'s cell in the first row stands out from
    // the same place in the End cell, which is never current here.
    const auto edgeContrast = [&](int column) {
        const QImage shot = table->viewport()->grab().toImage();
        const auto edge = [&](int c) {
            const QRect cell = table->visualRect(gui.tableModel->index(0, c));
            return shot.pixelColor(cell.left(), cell.center().y());
        };
        // Compares the left edge of the given column's cell with the End cell's edge in the same
        // row.
        return contrast(edge(column), edge(ColEnd));
    };

    for (Look look : {Look::Vellmoor, Look::SystemDefault}) {
        QVERIFY(gui.switchLook(look));
        const QString where = look == Look::Vellmoor ? QStringLiteral("Vellmoor") : QStringLiteral("system");
        table->setFocus();
        // Makes Start the current cell of the one row, and selectedColumnPosition must report it.
        table->setCurrentIndex(gui.tableModel->index(0, ColStart));
        QCOMPARE(table->selectedColumnPosition(), int(ColStart));
        QApplication::processEvents();
        // The current cell's edge must differ from End's by a contrast of at least 3.
        QVERIFY2(edgeContrast(ColStart) >= 3, qPrintable(where + QStringLiteral(", table focused")));
        // Below 1.1, Camera in the same row looks like End, so only the current cell is marked.
        QVERIFY2(edgeContrast(ColCamera) < 1.1, qPrintable(where));

        // Fill down is about to copy the Start cell: it stays marked.
        gui.jbtTableFillDown->setFocus();
        QApplication::processEvents();
        // The mark stays while a button has the focus, not only while the table has it.
        QVERIFY2(edgeContrast(ColStart) >= 3, qPrintable(where + QStringLiteral(", Fill down focused")));

        // Left moves the mark with the cell that Fill would copy.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Left);
        // Left moves the current cell from Start to Camera.
        QCOMPARE(table->selectedColumnPosition(), int(ColCamera));
        gui.jbtTableFillDown->setFocus();
        QApplication::processEvents();
        QVERIFY2(edgeContrast(ColCamera) >= 3, qPrintable(where + QStringLiteral(", after Left")));
        // The old cell loses its mark.
        QVERIFY2(edgeContrast(ColStart) < 1.1, qPrintable(where + QStringLiteral(", after Left")));
    }
}

void MainWindowTest::tabLeavesTheTable()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    gui.tableModel->addRow(oneJob);
    QVERIFY(w.showActive());
    customTable *table = gui.table;
    // Puts the focus on a cell of the first row; whether the table has it.
    const auto onCell = [&](int column) {
        table->setFocus();
        table->setCurrentIndex(gui.tableModel->index(0, column));
        // False if the table did not take the focus, which fails the step at once.
        return QApplication::focusWidget() == table;
    };

    // From a cell, as in a form: the button row after the table, the renderer's
    // browse button before it.
    QVERIFY(onCell(ColCamera));
    // Tab leaves the table for the first button after it instead of moving to the next cell.
    QTest::keyClick(table, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), gui.jbtTableMoveUp);
    QVERIFY(onCell(ColCamera));
    // Shift+Tab is sent as Key_Backtab with Shift, and it goes to the widget before the table.
    QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), gui.jbtOpenRenderExe);

    // The arrow keys still move between cells.
    QVERIFY(onCell(ColCamera));
    QTest::keyClick(table, Qt::Key_Right);
    // Right moves one cell, from Camera to Start, and the focus stays in the table.
    QCOMPARE(table->currentIndex().column(), int(ColStart));
    QCOMPARE(QApplication::focusWidget(), table);

    // Tab in a cell being edited keeps what was typed and leaves the table too.
    QVERIFY(onCell(ColCamera));
    table->edit(table->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Selecting all makes the typing replace "cam" rather than add to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("shotCam"));
    // Tab commits the edit before the focus leaves the table.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(gui.tableModel->valueAt(0, ColCamera), QVariant(QStringLiteral("shotCam")));
    QCOMPARE(QApplication::focusWidget(), gui.jbtTableMoveUp);
}

void MainWindowTest::tabGoesThroughTheWindowAsItReads()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    // Without Open file, the task field and its button are disabled and skipped, and the walk
    // would have two fewer stops.
    gui.jcbTask->setCurrentIndex(int(TaskIndex::OpenFile)); // the file to open and its button join in
    QVERIFY(w.showActive());

    // Each browse button right after its field.
    const QStringList order{"jtfScene",         "jbtOpenScene",   "jtfRD",
                            "jbtOpenRD",        "jtfCamera",      "jtfstartFrame",
                            "jtfendFrame",      "jbtAddLine",     "jtfRenderExe",
                            "jbtOpenRenderExe", "table",          "jbtTableMoveUp",
                            "jbtTableMoveDown", "jbtTableFillUp", "jbtTableFillDown",
                            "jbtTableEdit",     "jbtTableDelete", "jcbTask",
                            "jtfTaskOpen",      "jbtTaskOpen",    "jbtCreate",
                            "jbtCreateTest"};
    // Records the starting widget and then 21 key presses, 22 stops in all, the length of order.
    const auto walk = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < 22; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            visited << QApplication::focusWidget()->objectName();
        }
        return visited;
    };
    gui.jtfScene->setFocus();
    QCOMPARE(QApplication::focusWidget(), gui.jtfScene);
    // Tab from the scene field visits every stop in reading order.
    QCOMPARE(walk(Qt::Key_Tab, Qt::NoModifier), order);
    QStringList backwards = order;
    std::reverse(backwards.begin(), backwards.end());
    // Starts from jbtCreateTest, where the forward walk ended, and must retrace order in reverse
    // back to jtfScene.
    QCOMPARE(walk(Qt::Key_Backtab, Qt::ShiftModifier), backwards);
}

void MainWindowTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void MainWindowTest::enterPressesTheFocusedButton()
{
    QFETCH(int, key);
    TestWindow w;
    BatchGUI &gui = w.gui;
    // Enables the task field's browse button, so it is among the buttons that can take the focus.
    gui.jcbTask->setCurrentIndex(int(TaskIndex::OpenFile));
    QVERIFY(w.showActive());

    // Every button of the window, browse buttons included; the scripted boxes
    // and choosers answer No and Cancel.
    const QList<QPushButton *> buttons = gui.centralWidget()->findChildren<QPushButton *>();
    // Thirteen push buttons below the central widget, the four browse buttons among them.
    QCOMPARE(buttons.size(), 13);
    for (QPushButton *button : buttons) {
        // A fresh spy for each button, so each must emit clicked exactly once.
        QSignalSpy pressed(button, &QPushButton::clicked);
        button->setFocus();
        QCOMPARE(QApplication::focusWidget(), button);
        // Keypad Enter is sent with KeypadModifier, as it arrives from a real keypad.
        QTest::keyClick(button, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY2(pressed.size() == 1, qPrintable(button->objectName()));
    }
    // After all the buttons have run there is one row: Add Render Line added it, and nothing
    // removed it.
    QCOMPARE(gui.tableModel->rowCount(), 1); // Add Render Line ran once

    // Return in a field presses nothing.
    w.dialogs.clearLog();
    gui.jtfScene->setFocus();
    QTest::keyClick(gui.jtfScene, Qt::Key(key));
    QCOMPARE(gui.tableModel->rowCount(), 1);
    // No dialog call either, so Return in the field pressed no default button.
    QVERIFY(w.dialogs.calls.empty());
}

void MainWindowTest::cellEditorIsFramedAndKeepsToItsCell()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    gui.tableModel->addRow({QStringLiteral("a.mb"), QStringLiteral("cam"), QStringLiteral("1"),
                            QStringLiteral("2"), QStringLiteral("out"), true});
    QVERIFY(w.show());
    customTable *table = gui.table;

    for (Look look : {Look::Vellmoor, Look::SystemDefault}) {
        QVERIFY(gui.switchLook(look));
        const QString where = look == Look::Vellmoor ? QStringLiteral("Vellmoor") : QStringLiteral("system");
        const QModelIndex cell = gui.tableModel->index(0, ColCamera);
        table->selectRow(0);
        table->setCurrentIndex(cell);
        table->edit(cell);
        // The line editor the delegate opened inside the viewport.
        auto *editor = table->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor && editor->isVisible());
        QVERIFY(editor->hasFrame());
        // Waits for the focus, so the editor is checked as it is while the user types in it.
        QTRY_VERIFY(editor->hasFocus()); // as while the user types in it
        // Typing past its width does not spread it over the next columns.
        QTest::keyClicks(editor, QStringLiteral(" a camera name much wider than its column"));
        QApplication::processEvents();
        // After typing, the editor's geometry must still fit inside the Camera cell's rectangle.
        QVERIFY2(table->visualRect(cell).contains(editor->geometry()), qPrintable(where));

        // Painted: a frame that stands out from the editor's own surface, and a
        // surface that stands out from the selected row around it.
        const QImage shot = table->viewport()->grab().toImage();
        const QRect r = editor->geometry();
        const int y = r.center().y();
        // Sampled 4 pixels in and 3 down from the editor's top-left, inside its frame.
        const QColor inside = shot.pixelColor(r.left() + 4, r.top() + 3);
        // Sampled 3 pixels left of the editor, on the selected row around it.
        const QColor beside = shot.pixelColor(r.left() - 3, y);
        double frame = 0;
        for (int x = r.left(); x <= r.left() + 2; ++x)
            frame = std::max(frame, contrast(shot.pixelColor(x, y), inside));
        QVERIFY2(frame >= 3, qPrintable(where + QStringLiteral(": frame %1").arg(frame)));
        const double surface = contrast(inside, beside);
        QVERIFY2(surface >= 3, qPrintable(where + QStringLiteral(": surface %1").arg(surface)));
        // Escape closes the editor without committing the typed text.
        QTest::keyClick(editor, Qt::Key_Escape);
        // Deletes the closed editor now, so findChild in the next look's round cannot return it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
    }
}

// existing lists the paths the probe reports as present; found is what the renderer field must
// hold, empty when none is present.
void MainWindowTest::rendererDetection_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("found");

    QTest::newRow("none installed") << QStringList{} << QString();
    QTest::newRow("2010 and 2012: newest wins")
        << QStringList{pf.arg(2010), pf86.arg(2012)} << pf86.arg(2012);
    // The same version exists in both folders, and the path outside "(x86)" is chosen.
    QTest::newRow("one version in both folders: Program Files wins")
        << QStringList{pf86.arg(2011), pf.arg(2011)} << pf.arg(2011);
    QTest::newRow("only 2009 (x86)") << QStringList{pf86.arg(2009)} << pf86.arg(2009);
    QTest::newRow("newer version in x86 beats older in Program Files")
        << QStringList{pf.arg(2011), pf86.arg(2012)} << pf86.arg(2012);
}

void MainWindowTest::rendererDetection()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, found);

    FakeDialogs dialogs;
    QStringList asked;
    // The second argument is the probe that BatchGUI calls for each candidate path. This one
    // records the order of the calls and answers from existing instead of the disk.
    BatchGUI gui(dialogs, [&](const QString &path) {
        asked << path;
        return existing.contains(path);
    });
    QCOMPARE(gui.jtfRenderExe->text(), found);
    // All eight candidates are probed even when an earlier one exists. The oldest "(x86)" path
    // comes first and the newest plain one last.
    QCOMPARE(asked.size(), 8); // every candidate is probed, oldest first
    QCOMPARE(asked.first(), pf86.arg(2009));
    QCOMPARE(asked.last(), pf.arg(2012));
}

void MainWindowTest::taskBoxEnablesFileToOpenOnlyForOpenFile()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    // The box has exactly four items, in this order.
    QCOMPARE(gui.jcbTask->count(), 4);
    QCOMPARE(gui.jcbTask->itemText(0), QStringLiteral("Nothing (pause)"));
    QCOMPARE(gui.jcbTask->itemText(1), QStringLiteral("Open file"));
    QCOMPARE(gui.jcbTask->itemText(2), QStringLiteral("Logoff"));
    QCOMPARE(gui.jcbTask->itemText(3), QStringLiteral("Shutdown"));
    QVERIFY(!gui.jcbTask->isEditable());
    QCOMPARE(gui.jcbTask->currentIndex(), 0);
    QVERIFY(!gui.jtfTaskOpen->isEnabled());
    QVERIFY(!gui.jbtTaskOpen->isEnabled());

    // The user's choice...
    QTest::keyClick(gui.jcbTask, Qt::Key_Down);
    QCOMPARE(gui.jcbTask->currentIndex(), 1);
    QVERIFY(gui.jtfTaskOpen->isEnabled());
    QVERIFY(gui.jbtTaskOpen->isEnabled());
    // Text typed while the field is enabled must survive disabling and enabling.
    gui.jtfTaskOpen->setText(QStringLiteral("C:/done.txt"));
    QTest::keyClick(gui.jcbTask, Qt::Key_Down);
    QVERIFY(!gui.jtfTaskOpen->isEnabled());
    QVERIFY(!gui.jbtTaskOpen->isEnabled());

    // ...and the program's, as the script reader makes it.
    for (int index : {1, 3, 1, 0}) {
        // setCurrentIndex from code must enable and disable the field just as a key press does;
        // index 1 is Open file.
        gui.jcbTask->setCurrentIndex(index);
        QCOMPARE(gui.jtfTaskOpen->isEnabled(), index == 1);
        QCOMPARE(gui.jbtTaskOpen->isEnabled(), index == 1);
    }
    // The text typed earlier is still there after all the switching.
    QCOMPARE(gui.jtfTaskOpen->text(), QStringLiteral("C:/done.txt"));
}

// One row per item of each override menu: its option, its index in that menu, its object name, its
// text and the value it stores.
void MainWindowTest::overrideItemStoresItsConstant_data()
{
    QTest::addColumn<OverrideOption>("option");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");

    const QStringList fTypeNames{"Off", "PNG", "TGA", "BMP", "TIF", "JPG"};
    const QStringList fTypeTexts{"No override", "PNG", "Targa", "Windows Bitmap", "TIFF", "JPEG"};
    const QStringList fTypeValues{"0", "png", "tga", "bmp", "tif", "jpg"};
    // fType stores a lowercase extension, or "0" for No override.
    for (int i = 0; i < 6; ++i)
        QTest::addRow("fType %d", i) << OverrideOption::FType << i << "overMenuFType" + fTypeNames[i]
                                     << fTypeTexts[i] << QVariant(fTypeValues[i]);
    const QStringList resTexts{"No override", "1920 x 1080", "1280 x 720", "1024 x 576", "640 x 360"};
    // res stores the item's index, so No override stores 0.
    for (int i = 0; i < 5; ++i)
        QTest::addRow("res %d", i) << OverrideOption::Res << i
                                   << (i ? QStringLiteral("overMenuRes%1").arg(i) : "overMenuResOff")
                                   << resTexts[i] << QVariant(i);
    const QStringList vFlagTexts{"No override",           "0 - Turn off errors",
                                 "1 - Fatal errors only", "2 - All errors",
                                 "3 - Warnings",          "4 - Informational message",
                                 "5 - Progress messages", "6 - Detailed debugging messages"};
    // vFlag stores i - 1: index 0 (No override) stores -1, and index 1 stores level 0.
    for (int i = 0; i < 8; ++i)
        QTest::addRow("vFlag %d", i) << OverrideOption::VFlag << i
                                     << (i ? QStringLiteral("overMenuVFlag%1").arg(i - 1)
                                           : "overMenuVFlagOff")
                                     << vFlagTexts[i] << QVariant(i - 1);
    // nFlag stores the core count, and -1 for No override at index 0.
    for (int i = 0; i < 9; ++i)
        QTest::addRow("nFlag %d", i) << OverrideOption::NFlag << i
                                     << (i ? QStringLiteral("overMenuNFlag%1").arg(i) : "overMenuNFlagOff")
                                     << (i ? QString::number(i) : "No override") << QVariant(i ? i : -1);
}

void MainWindowTest::overrideItemStoresItsConstant()
{
    QFETCH(OverrideOption, option);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QVariant, value);

    TestWindow w;
    QAction *item = w.gui.overrideItem(option, index);
    QVERIFY(item);
    QCOMPARE(item->objectName(), name);
    QCOMPARE(item->text(), text);

    // Only its own option changes.
    setOptionsToSentinels(w.gui);
    // The current option values as a list indexed by OverrideOption; only the entry for this row's
    // option may change.
    QVariantList expected = w.overrides();
    expected[int(option)] = value;
    // trigger() runs the item's handler and checks it in its exclusive group.
    item->trigger();
    QVERIFY(item->isChecked());
    QCOMPARE(w.overrides(), expected);
    // Choosing the selected item again runs its handler again.
    setOptionsToSentinels(w.gui);
    // The item is already checked, yet triggering it runs the handler again and writes its value
    // back over the sentinels.
    item->trigger();
    QCOMPARE(w.overrides(), expected);
    // None of the handlers made a dialog call.
    QVERIFY(w.dialogs.calls.empty());
}

void MainWindowTest::programSelectionRunsNoHandler()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    gui.overrideItem(OverrideOption::FType, 1)->trigger();
    gui.overrideItem(OverrideOption::NFlag, 8)->trigger();
    QCOMPARE(gui.options.fType, QStringLiteral("png"));
    QCOMPARE(gui.options.nFlag, 8);

    // setChecked from code moves the group's selection, but the stored options keep the values
    // last triggered, png and 8.
    gui.overrideItem(OverrideOption::FType, 0)->setChecked(true);
    gui.overrideItem(OverrideOption::NFlag, 3)->setChecked(true);
    QVERIFY(!gui.overrideItem(OverrideOption::FType, 1)->isChecked());
    QCOMPARE(gui.options.fType, QStringLiteral("png"));
    QCOMPARE(gui.options.nFlag, 8);

    // The render-log items carry no handler: choosing one changes only its selection.
    gui.editMenuLogOn->trigger();
    QVERIFY(gui.editMenuLogOn->isChecked());
    QVERIFY(!gui.editMenuLogOff->isChecked());
    QCOMPARE(gui.options.fType, QStringLiteral("png"));
    QCOMPARE(gui.options.nFlag, 8);
    QVERIFY(w.dialogs.calls.empty());
}

void MainWindowTest::startUpTitlesPlacesAndPacksWindow()
{
    QCOMPARE(BatchGUI::windowTitleText(), QStringLiteral("Quillery v1.3 - Vellmoor Software"));

    TestWindow w;
    BatchGUI &gui = w.gui;
    // Runs the start-up steps without showing the window.
    gui.prepareForShow();
    QCOMPARE(gui.windowTitle(), BatchGUI::windowTitleText());
    QVERIFY(!gui.windowIcon().isNull());
    // The look at start-up is Vellmoor.
    QCOMPARE(LookKit::current(), Look::Vellmoor);
    // Packed to the content's size, top-left where centring 600 x 700 put it.
    QRect centred(QPoint(), QSize(600, 700));
    // A 600 x 700 rectangle centred on the screen's available area. The packed window keeps its
    // top-left corner even though the window's own size differs.
    centred.moveCenter(gui.screen()->availableGeometry().center());
    QCOMPARE(gui.pos(), centred.topLeft());
    QCOMPARE(gui.size(), gui.sizeHint());
    // Equal minimum and maximum sizes keep the window at a fixed size.
    QCOMPARE(gui.minimumSize(), gui.maximumSize()); // not resizable
}

void MainWindowTest::switchingLooksKeepsWindowUsable()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    QVERIFY(w.show());
    const QPoint topLeft = gui.pos();

    // System, then Vellmoor, then System again; after each trigger the window must stay shown, in
    // place, packed and fixed in size.
    for (QAction *theme : {gui.editMenuLook1, gui.editMenuLook0, gui.editMenuLook1}) {
        theme->trigger();
        QCOMPARE(LookKit::current(), theme == gui.editMenuLook1 ? Look::SystemDefault : Look::Vellmoor);
        QVERIFY(gui.isVisible());
        QCOMPARE(gui.pos(), topLeft);
        QCOMPARE(gui.size(), gui.sizeHint());
        QCOMPARE(gui.minimumSize(), gui.maximumSize());
        QVERIFY(gui.jtfScene->isEnabled() && gui.jbtAddLine->isEnabled() && gui.table->isEnabled());
        // After each switch's relayout, the scene label and its browse button are still level
        // within 1 pixel.
        QVERIFY(qAbs(centreY(gui.jlblScene, &gui) - centreY(gui.jbtOpenScene, &gui)) <= 1);
    }
    // An override chosen before a switch must survive it.
    gui.overrideItem(OverrideOption::Res, 2)->trigger();
    QCOMPARE(gui.options.res, 2);
    QVERIFY(gui.switchLook(Look::Vellmoor));
    // Switching from code keeps the window where it was, just as the menu items do.
    QCOMPARE(gui.pos(), topLeft);
}

void MainWindowTest::vellmoorFieldsAreLegible()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    QVERIFY(w.show());
    QCOMPARE(LookKit::current(), Look::Vellmoor);
    // One grab of the whole window, sampled in window coordinates by paintedField.
    const QImage shot = gui.grab().toImage();

    // Empty, unfocused fields on the black job-entry panel.
    for (QLineEdit *field : {gui.jtfRD, gui.jtfCamera}) {
        const PaintedField painted = paintedField(shot, field, &gui);
        // Exactly black beside the field, because the panel fills itself with black.
        QCOMPARE(painted.beside, QColor(Qt::black));
        QVERIFY2(painted.frameContrast() >= 3, qPrintable(QString::number(painted.frameContrast())));
        QVERIFY(contrast(painted.inside, painted.beside) >= 3);
        // The text colour must stand out from the painted inside by at least 4.5.
        QVERIFY(contrast(field->palette().color(QPalette::Text), painted.inside) >= 4.5);
    }

    // The file-to-open field, disabled at start, then enabled by "Open file".
    const PaintedField disabled = paintedField(shot, gui.jtfTaskOpen, &gui);
    // The field is still disabled in shot, so the sample above shows its disabled state.
    const QPalette::ColorGroup disabledGroup = QPalette::Disabled;
    // Read from the palette's Disabled group, the one the field used when shot was taken.
    const QColor disabledText = gui.jtfTaskOpen->palette().color(disabledGroup, QPalette::Text);
    gui.jcbTask->setCurrentIndex(int(TaskIndex::OpenFile));
    QVERIFY(gui.jtfTaskOpen->isEnabled());
    // A fresh grab, because shot was taken before the field was enabled.
    const PaintedField enabled = paintedField(gui.grab().toImage(), gui.jtfTaskOpen, &gui);
    const QColor enabledText = gui.jtfTaskOpen->palette().color(QPalette::Active, QPalette::Text);
    QVERIFY(enabled.frameContrast() >= 3);
    QVERIFY(contrast(enabledText, enabled.inside) >= 4.5);
    // Dimmed, plainly: a weaker frame and darker text, yet both still in view.
    QVERIFY(disabled.frameContrast() >= 1.5);
    // The disabled frame has at most two thirds of the enabled frame's contrast; an enabled 4.5
    // allows a disabled frame up to 3.
    QVERIFY(disabled.frameContrast() <= enabled.frameContrast() / 1.5);
    QVERIFY(contrast(disabledText, disabled.inside) >= 3);
    // The disabled text's luminance is under half that of the enabled text.
    QVERIFY(luminance(disabledText) < luminance(enabledText) / 2);

    // The panel's field colours belong to Vellmoor only; the panel stays black.
    auto *panel1 = gui.findChild<QWidget *>(QStringLiteral("panel1"));
    for (Look look : {Look::SystemDefault, Look::Vellmoor}) {
        QVERIFY(gui.switchLook(look));
        QCOMPARE(panel1->palette().color(QPalette::Window), QColor(Qt::black));
        // jtfRD's Base equals the application's only under the system look; under Vellmoor the
        // panel's fields have their own.
        const bool systemBase =
            gui.jtfRD->palette().color(QPalette::Base) == QApplication::palette().color(QPalette::Base);
        QCOMPARE(systemBase, look == Look::SystemDefault);
    }
    // Back in Vellmoor, the field again stands out from the black panel.
    const PaintedField again = paintedField(gui.grab().toImage(), gui.jtfRD, &gui);
    QVERIFY(contrast(again.inside, again.beside) >= 3);
}

void MainWindowTest::taskListOpensInTheLookFromAFreshStart()
{
    TestWindow w;
    BatchGUI &gui = w.gui;
    QVERIFY(w.show());
    // The first showPopup on this window's combo, after start-up set the look; the list was never
    // opened before.
    gui.jcbTask->showPopup();
    QAbstractItemView *list = gui.jcbTask->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QImage painted = list->viewport()->grab().toImage();
    // Pause is current at start, so its row is highlighted and Shutdown's row is not.
    const QRect current = list->visualRect(list->model()->index(int(TaskIndex::Pause), 0));
    const QRect other = list->visualRect(list->model()->index(int(TaskIndex::Shutdown), 0));
    const int x = std::min(current.right(), painted.width() - 1) - 4;
    // Painted in the main window's colours: its dark surface, its highlight.
    const QPalette look = gui.palette();
    // The plain row shows the window's Window colour and the current row its Highlight.
    QCOMPARE(painted.pixelColor(x, other.center().y()), look.color(QPalette::Window));
    QCOMPARE(painted.pixelColor(x, current.center().y()), look.color(QPalette::Highlight));
    gui.jcbTask->hidePopup();
}

// expected is the kind of dialog call followed by either the URL's path or the first 17 characters
// of the warning text.
void MainWindowTest::commandsReachTheirHandlers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // what the handler leaves in the fake's log

    // With an empty table both create commands refuse, whichever widget ran them.
    QTest::newRow("jbtCreate") << "jbtCreate"
                               << "Warning: No data available";
    QTest::newRow("fileMenuCreate") << "fileMenuCreate"
                                    << "Warning: No data available";
    QTest::newRow("jbtCreateTest") << "jbtCreateTest"
                                   << "Warning: No data available";
    QTest::newRow("fileMenuCreateTest") << "fileMenuCreateTest"
                                        << "Warning: No data available";
    QTest::newRow("helpMenuWebsite") << "helpMenuWebsite"
                                     << "OpenUrl: /quillery/";
    QTest::newRow("helpMenuDonate") << "helpMenuDonate"
                                    << "OpenUrl: /donate/";
    QTest::newRow("helpMenuForum") << "helpMenuForum"
                                   << "OpenUrl: /forum/";
}

void MainWindowTest::commandsReachTheirHandlers()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);

    TestWindow w;
    // Buttons are clicked; any other name is looked up as an action and triggered.
    if (auto *button = w.gui.findChild<QPushButton *>(name))
        button->click();
    else
        w.gui.findChild<QAction *>(name)->trigger();
    // Exactly one dialog call for each command.
    QCOMPARE(w.dialogs.calls.size(), size_t(1));
    const FakeDialogs::Call &call = w.dialogs.calls.front();
    QString seen;
    // Only the path of a URL and the first 17 characters of a warning are kept, so the comparison
    // ignores the rest.
    if (call.kind == FakeDialogs::Kind::OpenUrl)
        seen = QStringLiteral("OpenUrl: ") + call.url.path();
    else if (call.kind == FakeDialogs::Kind::Warning)
        seen = QStringLiteral("Warning: ") + call.text.left(17);
    QCOMPARE(seen, expected);
}

void MainWindowTest::closingEndsWithStatusZero()
{
    TestWindow w;
    w.gui.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.gui));
    // Closing the window records exit status 0 in w.exits, and the test goes on running.
    w.gui.close();
    QCOMPARE(w.exits, QList<int>{0});
    // Exit in the File menu records a second 0 without any dialog call.
    w.gui.fileMenuExit->trigger();
    QCOMPARE(w.exits, (QList<int>{0, 0}));
    // Neither way of closing asked the user anything.
    QVERIFY(w.dialogs.calls.empty());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

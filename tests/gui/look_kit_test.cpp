/*
 * Checks the two looks of LookKit on a test window. makeCurrent loads a theme file and picks the
 * look, but widgets change only when updateComponentTree is run on their tree, so each test calls
 * makeCurrent first. The helpers write theme files into a temporary folder, and hasVellmoorLook
 * and hasSystemLook compare a widget's style and palette with the theme or with the application's
 * own. The tests cover switching back and forth, widgets made later, the painted combo list,
 * per-state colour keys, themes that fail to load and the contrast of the shipped theme.
 */
#include "app/LookKit.h"
#include "support/Painted.h"
#include "support/TestWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace quillery;

namespace {

// These are the Window and WindowText colours that goodTheme() writes as #102030 and #f0e0d0, so
// the palette checks compare against them.
const QColor themeWindow(0x10, 0x20, 0x30);
const QColor themeText(0xf0, 0xe0, 0xd0);

// The test window with one more menu on its bar that is no child of the
// bar or the window, so the look has to follow the bar's items to reach it.
struct LookWindow : TestWindow {
    // Owned by the unique_ptr, not by the bar: QMenuBar::addMenu with a QMenu pointer only adds
    // the menu's action, so the menu is no child of the bar or of the window.
    std::unique_ptr<QMenu> looseMenu = std::make_unique<QMenu>(QStringLiteral("Loose"));

    LookWindow()
    {
        looseMenu->addAction(QStringLiteral("About"));
        gui.menuBar()->addMenu(looseMenu.get());
    }

    // The window, its bar, a menu, a submenu of radio items, the loose menu, a
    // field, a disabled field, a button and a combo box; none on the black panel,
    // which keeps colours of its own.
    QList<QWidget *> themedWidgets()
    {
        // Each entry must pass hasVellmoorLook or hasSystemLook in the switching test. The
        // resolution submenu is reached by indexing overrideMenus with OverrideOption::Res.
        return {&gui,
                gui.menuBar(),
                gui.fileMenu,
                gui.overrideMenus[std::size_t(OverrideOption::Res)].menu,
                looseMenu.get(),
                gui.jtfRenderExe,
                gui.jtfTaskOpen,
                gui.jbtCreate,
                gui.jcbTask};
    }
};

// A child dialog of the window, with a field, shown like the row editor.
std::unique_ptr<QDialog> openDialog(QWidget *owner)
{
    // The owner makes the dialog a child window of it, yet only the dialog's own tree is refreshed
    // below. The tests expect later refreshes of the owner never to reach it.
    auto dialog = std::make_unique<QDialog>(owner);
    auto *layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLineEdit(QStringLiteral("persp")));
    // Gives the dialog whatever look is current at this moment, and that is the look it is
    // expected to keep after later switches.
    LookKit::updateComponentTree(dialog.get());
    dialog->show();
    return dialog;
}

// Returns the first QLineEdit below the dialog, which is the one openDialog added.
QWidget *dialogField(QDialog &dialog) { return dialog.findChild<QLineEdit *>(); }

bool hasVellmoorLook(QWidget *widget, QStyle *vellmoorStyle)
{
    // All three conditions must hold: the very style object taken from the themed window, and the
    // two theme colours read from the palette's current colour group.
    return widget->style() == vellmoorStyle && widget->palette().color(QPalette::Window) == themeWindow
        && widget->palette().color(QPalette::WindowText) == themeText;
}

bool hasSystemLook(QWidget *widget)
{
    // A widget passes only if it has no style set on itself (WA_SetStyle clear) and its palette
    // equals what QApplication gives its class, so a leftover per-widget palette fails it.
    return widget->style() == QApplication::style() && !widget->testAttribute(Qt::WA_SetStyle)
        && widget->palette() == QApplication::palette(widget);
}

} // namespace

class LookKitTest : public QObject {
    Q_OBJECT

private:
    // Every theme file goes into this folder, which lives as long as the test object. The file
    // names are reused, so a later write replaces an earlier file.
    QTemporaryDir m_dir;

    QString writeTheme(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // Truncate keeps a shorter theme from carrying the tail of an earlier file with the same
        // name. Failing to open the file aborts the whole run.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write a test theme");
        file.write(text);
        return path;
    }

    // Both the comment line and the style line must be accepted for makeCurrent to succeed with
    // this file, and its two colours equal themeWindow and themeText.
    QString goodTheme()
    {
        return writeTheme(QStringLiteral("good.theme"),
                          "# test look\n"
                          "style = Fusion\n"
                          "Window = #102030\n"
                          "WindowText = #f0e0d0\n");
    }

private slots:
    void switchingGivesTheWindowEachLookAndLeavesOpenDialogsAlone()
    {
        LookWindow t;
        // makeCurrent only picks the look. Nothing changes on the window until updateComponentTree
        // is run on it.
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor, goodTheme()));
        QCOMPARE(LookKit::current(), Look::Vellmoor);
        LookKit::updateComponentTree(&t.gui);
        t.gui.show();
        // This is the style object LookKit made for the look. Later checks compare pointers
        // against it, including after a switch away and back.
        QStyle *vellmoor = t.gui.jtfRenderExe->style();
        // It must differ from the application style, else a widget could pass both hasVellmoorLook
        // and hasSystemLook.
        QVERIFY(vellmoor != QApplication::style());
        for (QWidget *w : t.themedWidgets())
            QVERIFY2(hasVellmoorLook(w, vellmoor), w->metaObject()->className());

        // Opened in Vellmoor, then the window switches to the system look.
        auto vellmoorDialog = openDialog(&t.gui);
        // The dialog was refreshed while Vellmoor was current, so its field has that look.
        QVERIFY(hasVellmoorLook(dialogField(*vellmoorDialog), vellmoor));
        // No theme path is passed for the system look.
        QVERIFY(LookKit::makeCurrent(Look::SystemDefault));
        QCOMPARE(LookKit::current(), Look::SystemDefault);
        LookKit::updateComponentTree(&t.gui);
        for (QWidget *w : t.themedWidgets())
            QVERIFY2(hasSystemLook(w), w->metaObject()->className());
        // Refreshing gui must not reach this dialog, even though it is a child window of gui.
        QVERIFY(hasVellmoorLook(vellmoorDialog.get(), vellmoor));
        QVERIFY(hasVellmoorLook(dialogField(*vellmoorDialog), vellmoor));

        // Opened in the system look, then the window switches back.
        auto systemDialog = openDialog(&t.gui);
        // The same file is loaded again, and the checks below require the window to get back the
        // very style object held in vellmoor.
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor, goodTheme()));
        LookKit::updateComponentTree(&t.gui);
        for (QWidget *w : t.themedWidgets())
            QVERIFY2(hasVellmoorLook(w, vellmoor), w->metaObject()->className());
        // The second dialog was refreshed under the system look and keeps it through the switch
        // back.
        QVERIFY(hasSystemLook(systemDialog.get()));
        QVERIFY(hasSystemLook(dialogField(*systemDialog)));
        // The first dialog still keeps Vellmoor after two switches of the window.
        QVERIFY(hasVellmoorLook(dialogField(*vellmoorDialog), vellmoor));
    }

    void widgetsCreatedLaterTakeTheLookOfTheirWindow()
    {
        LookWindow t;
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor, goodTheme()));
        LookKit::updateComponentTree(&t.gui);
        t.gui.show();
        QStyle *vellmoor = t.gui.jtfRenderExe->style();

        // This field never passes through updateComponentTree, so it must take style and palette
        // from its parent once the layout adopts it.
        auto *lateField = new QLineEdit;
        t.gui.centralWidget()->layout()->addWidget(lateField);
        lateField->show();
        QVERIFY(hasVellmoorLook(lateField, vellmoor));

        // The combo's list is built when it first opens, as a pop-up of its own.
        t.gui.jcbTask->showPopup();
        // The view is read after showPopup has opened the list.
        QWidget *list = t.gui.jcbTask->view();
        // Only the style is checked here; the painted colours are checked in
        // theComboListIsPaintedInTheLook.
        QVERIFY(list->style() == vellmoor);
        t.gui.jcbTask->hidePopup();

        // A dialog that was never refreshed stays with the toolkit's look.
        QDialog plain(&t.gui);
        auto *dialogFieldLate = new QLineEdit(&plain);
        plain.show();
        QVERIFY(hasSystemLook(dialogFieldLate));
    }

    void theComboListIsPaintedInTheLook()
    {
        // This equals both the Window and the Base colour of the theme below, so the plain row
        // shows it whichever of the two roles the list paints with.
        const QColor listBackground(0x10, 0x20, 0x30);
        const QColor highlight(0xe8, 0xa3, 0x3a);
        const QString path = writeTheme(QStringLiteral("popup.theme"),
                                        "style = Fusion\n"
                                        "Window = #102030\n"
                                        "Base = #102030\n"
                                        "Highlight = #e8a33a\n");
        // Before the list was ever built, and again after a switch away and back.
        LookWindow t;
        // Round 0 opens a list that was never built. Round 1 comes after the switch to the system
        // look at the end of round 0 and a switch back.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(LookKit::makeCurrent(Look::Vellmoor, path));
            LookKit::updateComponentTree(&t.gui);
            t.gui.show();
            // Row 1 becomes current, so it is the highlighted row and row 0 the plain one.
            t.gui.jcbTask->setCurrentIndex(1);
            t.gui.jcbTask->showPopup();
            QAbstractItemView *list = t.gui.jcbTask->view();
            // Waits until the pop-up window is exposed before its viewport is grabbed and
            // measured.
            QVERIFY(QTest::qWaitForWindowExposed(list->window()));
            const QImage painted = list->viewport()->grab().toImage();
            const QRect current = list->visualRect(list->model()->index(1, 0));
            const QRect other = list->visualRect(list->model()->index(0, 0));
            QVERIFY(!current.isEmpty() && !other.isEmpty());
            // Beside the texts, towards the right end of each line.
            const int x = std::min(current.right(), painted.width() - 1) - 4;
            QCOMPARE(painted.pixelColor(x, other.center().y()), listBackground);
            QCOMPARE(painted.pixelColor(x, current.center().y()), highlight);
            t.gui.jcbTask->hidePopup();
            // Back to the system look, so that round 1 begins with a switch.
            QVERIFY(LookKit::makeCurrent(Look::SystemDefault));
            LookKit::updateComponentTree(&t.gui);
        }
    }

    void perStateColoursWinWhateverTheirOrder()
    {
        // Written on Windows: CR LF line ends.
        const QString path = writeTheme(QStringLiteral("states.theme"),
                                        "Disabled.Text = #333333\r\n"
                                        "Text = #eeeeee\r\n"
                                        "Inactive.Text = #aaaaaa\r\n");
        // Keys take the form Role or Group.Role. Disabled is set before the bare Text and Inactive
        // after it, so the order must not matter.
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor, path));
        QLineEdit field;
        // The look is applied to a lone widget that has no window around it.
        LookKit::updateComponentTree(&field);
        const QPalette palette = field.palette();
        // Active gets the bare value. The bare Text neither overwrote Disabled, written before it,
        // nor overrode Inactive, written after it.
        QCOMPARE(palette.color(QPalette::Active, QPalette::Text), QColor(0xee, 0xee, 0xee));
        QCOMPARE(palette.color(QPalette::Inactive, QPalette::Text), QColor(0xaa, 0xaa, 0xaa));
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), QColor(0x33, 0x33, 0x33));
    }

    void aThemeThatFailsLeavesTheCurrentLook_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("missing");
        // With missing set, the path names a file that is never written, so the text column is
        // unused.
        QTest::newRow("missing file") << QByteArray() << true;
        // A file with only comments and blank lines sets nothing, and it is expected to be
        // refused.
        QTest::newRow("only notes") << QByteArray("# nothing here\n\n") << false;
        QTest::newRow("no equals sign") << QByteArray("Window #101010\n") << false;
        QTest::newRow("unknown role") << QByteArray("Windw = #101010\n") << false;
        QTest::newRow("unknown state") << QByteArray("Pressed.Text = #101010\n") << false;
        QTest::newRow("unknown panel state") << QByteArray("Panel.Pressed.Text = #101010\n") << false;
        QTest::newRow("unknown panel role") << QByteArray("Panel.Windw = #101010\n") << false;
        // Only five hex digits follow the #.
        QTest::newRow("short colour") << QByteArray("Window = #10101\n") << false;
        // Only #rrggbb values are expected to load; a colour name is refused.
        QTest::newRow("colour name") << QByteArray("Window = red\n") << false;
        QTest::newRow("unknown style") << QByteArray("style = NoSuchStyle\nWindow = #101010\n") << false;
        // The first line alone is valid, but the whole file must be refused, so not even that line
        // may be applied.
        QTest::newRow("bad line after good ones")
            << QByteArray("Window = #101010\nText = #zzzzzz\n") << false;
    }

    void aThemeThatFailsLeavesTheCurrentLook()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, missing);
        const QString path = missing ? m_dir.filePath(QStringLiteral("absent.theme"))
                                     : writeTheme(QStringLiteral("bad.theme"), text);

        QVERIFY(LookKit::makeCurrent(Look::SystemDefault));
        // Starting from the system look, the failed load must leave current() unchanged.
        QVERIFY(!LookKit::makeCurrent(Look::Vellmoor, path));
        QCOMPARE(LookKit::current(), Look::SystemDefault);

        // From Vellmoor: the look and its colours stay those of the good theme.
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor, goodTheme()));
        QVERIFY(!LookKit::makeCurrent(Look::Vellmoor, path));
        QCOMPARE(LookKit::current(), Look::Vellmoor);
        QLineEdit field;
        LookKit::updateComponentTree(&field);
        // The window colour is still the good theme's, so no line of the failed file was applied.
        QCOMPARE(field.palette().color(QPalette::Window), themeWindow);
    }

    void shippedThemeLoadsAndStaysReadable()
    {
        // With no path, makeCurrent uses the theme that ships with the program.
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor));
        QLineEdit field;
        LookKit::updateComponentTree(&field);
        const QPalette p = field.palette();
        using P = QPalette;
        // Larger contrast() values mean more distinct colours, as the thresholds here show. Text
        // on its surfaces needs 7; button and highlight pairs need 4.5.
        QVERIFY(contrast(p.color(P::WindowText), p.color(P::Window)) >= 7);
        QVERIFY(contrast(p.color(P::Text), p.color(P::Base)) >= 7);
        QVERIFY(contrast(p.color(P::ButtonText), p.color(P::Button)) >= 4.5);
        QVERIFY(contrast(p.color(P::HighlightedText), p.color(P::Highlight)) >= 4.5);
        // Labels on the black job-entry panel use the window text colour.
        QVERIFY(contrast(p.color(P::WindowText), Qt::black) >= 7);
        // Disabled text is still legible, and clearly dimmer than enabled text.
        QVERIFY(contrast(p.color(P::Disabled, P::Text), p.color(P::Disabled, P::Base)) >= 2.5);
        // Enabled text against disabled text, so disabled text must be clearly dimmer and not
        // merely legible.
        QVERIFY(contrast(p.color(P::Text), p.color(P::Disabled, P::Text)) >= 2.5);
        QVERIFY(contrast(p.color(P::Disabled, P::ButtonText), p.color(P::Disabled, P::Button)) >= 2.5);
    }
};

// Creates the QApplication the widgets need and runs each private slot in order.
QTEST_MAIN(LookKitTest)
#include "look_kit_test.moc"

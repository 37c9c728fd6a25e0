#include "app/LookKit.h"

#include <QActionGroup>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using quillery::Look;
using quillery::LookKit;

namespace {

const QColor kTestWindow(0x10, 0x20, 0x30);
const QColor kTestText(0xf0, 0xe0, 0xd0);

// A small stand-in for the main window: menu bar with a submenu of radio
// items, a menu that is not a child of its bar, fields, buttons, a combo box.
struct TestWindow {
    QMainWindow window;
    QMenu *fileMenu = nullptr;
    QMenu *subMenu = nullptr;
    std::unique_ptr<QMenu> looseMenu;
    QLineEdit *field = nullptr;
    QLineEdit *disabledField = nullptr;
    QPushButton *button = nullptr;
    QComboBox *combo = nullptr;

    TestWindow()
    {
        fileMenu = window.menuBar()->addMenu(QStringLiteral("File"));
        fileMenu->addAction(QStringLiteral("Open Script"));
        subMenu = fileMenu->addMenu(QStringLiteral("Resolution"));
        auto *group = new QActionGroup(subMenu);
        for (const char *text : {"No override", "1920 x 1080"}) {
            QAction *item = subMenu->addAction(QString::fromLatin1(text));
            item->setCheckable(true);
            group->addAction(item);
        }
        group->actions().first()->setChecked(true);
        looseMenu = std::make_unique<QMenu>(QStringLiteral("Help"));
        looseMenu->addAction(QStringLiteral("About"));
        window.menuBar()->addMenu(looseMenu.get());

        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        field = new QLineEdit(QStringLiteral("C:/scenes/shot010.mb"));
        disabledField = new QLineEdit;
        disabledField->setEnabled(false);
        button = new QPushButton(QStringLiteral("Add Render Line"));
        combo = new QComboBox;
        combo->addItems({QStringLiteral("Nothing (pause)"), QStringLiteral("Open file")});
        layout->addWidget(field);
        layout->addWidget(disabledField);
        layout->addWidget(button);
        layout->addWidget(combo);
        window.setCentralWidget(central);
    }

    QList<QWidget *> themedWidgets() const
    {
        return {const_cast<QMainWindow *>(&window), window.menuBar(), fileMenu, subMenu, looseMenu.get(),
                field, disabledField, button, combo};
    }
};

// A child dialog of the window, with a field, shown like the row editor.
std::unique_ptr<QDialog> openDialog(QWidget *owner)
{
    auto dialog = std::make_unique<QDialog>(owner);
    auto *layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLineEdit(QStringLiteral("persp")));
    LookKit::updateComponentTree(dialog.get());
    dialog->show();
    return dialog;
}

QWidget *dialogField(QDialog &dialog)
{
    return dialog.findChild<QLineEdit *>();
}

bool hasVellmoorLook(QWidget *widget, QStyle *vellmoorStyle)
{
    return widget->style() == vellmoorStyle && widget->palette().color(QPalette::Window) == kTestWindow &&
           widget->palette().color(QPalette::WindowText) == kTestText;
}

bool hasSystemLook(QWidget *widget)
{
    return widget->style() == QApplication::style() && !widget->testAttribute(Qt::WA_SetStyle) &&
           widget->palette() == QApplication::palette(widget);
}

double luminance(const QColor &colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class LookKitTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString writeTheme(const QString &name, const QByteArray &text)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write a test theme");
        file.write(text);
        return path;
    }

    QString goodTheme()
    {
        return writeTheme(QStringLiteral("good.theme"), "# test look\n"
                                                        "style = Fusion\n"
                                                        "Window = #102030\n"
                                                        "WindowText = #f0e0d0\n");
    }

private slots:
    void switchingGivesTheWindowEachLookAndLeavesOpenDialogsAlone()
    {
        TestWindow t;
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor, goodTheme()));
        QCOMPARE(LookKit::current(), Look::Vellmoor);
        LookKit::updateComponentTree(&t.window);
        t.window.show();
        QStyle *vellmoor = t.field->style();
        QVERIFY(vellmoor != QApplication::style());
        for (QWidget *w : t.themedWidgets())
            QVERIFY2(hasVellmoorLook(w, vellmoor), w->metaObject()->className());

        // Opened in Vellmoor, then the window switches to the system look.
        auto vellmoorDialog = openDialog(&t.window);
        QVERIFY(hasVellmoorLook(dialogField(*vellmoorDialog), vellmoor));
        QVERIFY(LookKit::makeCurrent(Look::SystemDefault));
        QCOMPARE(LookKit::current(), Look::SystemDefault);
        LookKit::updateComponentTree(&t.window);
        for (QWidget *w : t.themedWidgets())
            QVERIFY2(hasSystemLook(w), w->metaObject()->className());
        QVERIFY(hasVellmoorLook(vellmoorDialog.get(), vellmoor));
        QVERIFY(hasVellmoorLook(dialogField(*vellmoorDialog), vellmoor));

        // Opened in the system look, then the window switches back.
        auto systemDialog = openDialog(&t.window);
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor, goodTheme()));
        LookKit::updateComponentTree(&t.window);
        for (QWidget *w : t.themedWidgets())
            QVERIFY2(hasVellmoorLook(w, vellmoor), w->metaObject()->className());
        QVERIFY(hasSystemLook(systemDialog.get()));
        QVERIFY(hasSystemLook(dialogField(*systemDialog)));
        QVERIFY(hasVellmoorLook(dialogField(*vellmoorDialog), vellmoor));
    }

    void widgetsCreatedLaterTakeTheLookOfTheirWindow()
    {
        TestWindow t;
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor, goodTheme()));
        LookKit::updateComponentTree(&t.window);
        t.window.show();
        QStyle *vellmoor = t.field->style();

        auto *lateField = new QLineEdit;
        t.window.centralWidget()->layout()->addWidget(lateField);
        lateField->show();
        QVERIFY(hasVellmoorLook(lateField, vellmoor));

        // The combo's list is built when it first opens, as a pop-up of its own.
        t.combo->showPopup();
        QWidget *list = t.combo->view();
        QVERIFY(list->style() == vellmoor);
        t.combo->hidePopup();

        // A dialog that was never refreshed stays with the toolkit's look.
        QDialog plain(&t.window);
        auto *dialogFieldLate = new QLineEdit(&plain);
        plain.show();
        QVERIFY(hasSystemLook(dialogFieldLate));
    }

    void theComboListIsPaintedInTheLook()
    {
        const QColor listBackground(0x10, 0x20, 0x30);
        const QColor highlight(0xe8, 0xa3, 0x3a);
        const QString path = writeTheme(QStringLiteral("popup.theme"), "style = Fusion\n"
                                                                        "Window = #102030\n"
                                                                        "Base = #102030\n"
                                                                        "Highlight = #e8a33a\n");
        // Before the list was ever built, and again after a switch away and back.
        TestWindow t;
        for (int round = 0; round < 2; ++round) {
            QVERIFY(LookKit::makeCurrent(Look::Vellmoor, path));
            LookKit::updateComponentTree(&t.window);
            t.window.show();
            t.combo->setCurrentIndex(1);
            t.combo->showPopup();
            QAbstractItemView *list = t.combo->view();
            QVERIFY(QTest::qWaitForWindowExposed(list->window()));
            const QImage painted = list->viewport()->grab().toImage();
            const QRect current = list->visualRect(list->model()->index(1, 0));
            const QRect other = list->visualRect(list->model()->index(0, 0));
            QVERIFY(!current.isEmpty() && !other.isEmpty());
            // Beside the texts, towards the right end of each line.
            const int x = std::min(current.right(), painted.width() - 1) - 4;
            QCOMPARE(painted.pixelColor(x, other.center().y()), listBackground);
            QCOMPARE(painted.pixelColor(x, current.center().y()), highlight);
            t.combo->hidePopup();
            QVERIFY(LookKit::makeCurrent(Look::SystemDefault));
            LookKit::updateComponentTree(&t.window);
        }
    }

    void perStateColoursWinWhateverTheirOrder()
    {
        // Written on Windows: CR LF line ends.
        const QString path = writeTheme(QStringLiteral("states.theme"), "Disabled.Text = #333333\r\n"
                                                                         "Text = #eeeeee\r\n"
                                                                         "Inactive.Text = #aaaaaa\r\n");
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor, path));
        QLineEdit field;
        LookKit::updateComponentTree(&field);
        const QPalette palette = field.palette();
        QCOMPARE(palette.color(QPalette::Active, QPalette::Text), QColor(0xee, 0xee, 0xee));
        QCOMPARE(palette.color(QPalette::Inactive, QPalette::Text), QColor(0xaa, 0xaa, 0xaa));
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), QColor(0x33, 0x33, 0x33));
    }

    void aThemeThatFailsLeavesTheCurrentLook_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing file") << QByteArray() << true;
        QTest::newRow("only notes") << QByteArray("# nothing here\n\n") << false;
        QTest::newRow("no equals sign") << QByteArray("Window #101010\n") << false;
        QTest::newRow("unknown role") << QByteArray("Windw = #101010\n") << false;
        QTest::newRow("unknown state") << QByteArray("Pressed.Text = #101010\n") << false;
        QTest::newRow("unknown panel state") << QByteArray("Panel.Pressed.Text = #101010\n") << false;
        QTest::newRow("unknown panel role") << QByteArray("Panel.Windw = #101010\n") << false;
        QTest::newRow("short colour") << QByteArray("Window = #10101\n") << false;
        QTest::newRow("colour name") << QByteArray("Window = red\n") << false;
        QTest::newRow("unknown style") << QByteArray("style = NoSuchStyle\nWindow = #101010\n") << false;
        QTest::newRow("bad line after good ones") << QByteArray("Window = #101010\nText = #zzzzzz\n") << false;
    }

    void aThemeThatFailsLeavesTheCurrentLook()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, missing);
        const QString path =
            missing ? dir_.filePath(QStringLiteral("absent.theme")) : writeTheme(QStringLiteral("bad.theme"), text);

        QVERIFY(LookKit::makeCurrent(Look::SystemDefault));
        QVERIFY(!LookKit::makeCurrent(Look::Vellmoor, path));
        QCOMPARE(LookKit::current(), Look::SystemDefault);

        // From Vellmoor: the look and its colours stay those of the good theme.
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor, goodTheme()));
        QVERIFY(!LookKit::makeCurrent(Look::Vellmoor, path));
        QCOMPARE(LookKit::current(), Look::Vellmoor);
        QLineEdit field;
        LookKit::updateComponentTree(&field);
        QCOMPARE(field.palette().color(QPalette::Window), kTestWindow);
    }

    void shippedThemeLoadsAndStaysReadable()
    {
        QVERIFY(LookKit::makeCurrent(Look::Vellmoor));
        QLineEdit field;
        LookKit::updateComponentTree(&field);
        const QPalette p = field.palette();
        using P = QPalette;
        QVERIFY(contrast(p.color(P::WindowText), p.color(P::Window)) >= 7);
        QVERIFY(contrast(p.color(P::Text), p.color(P::Base)) >= 7);
        QVERIFY(contrast(p.color(P::ButtonText), p.color(P::Button)) >= 4.5);
        QVERIFY(contrast(p.color(P::HighlightedText), p.color(P::Highlight)) >= 4.5);
        // Labels on the black job-entry panel use the window text colour.
        QVERIFY(contrast(p.color(P::WindowText), Qt::black) >= 7);
        // Disabled text is still legible, and clearly dimmer than enabled text.
        QVERIFY(contrast(p.color(P::Disabled, P::Text), p.color(P::Disabled, P::Base)) >= 2.5);
        QVERIFY(contrast(p.color(P::Text), p.color(P::Disabled, P::Text)) >= 2.5);
        QVERIFY(contrast(p.color(P::Disabled, P::ButtonText), p.color(P::Disabled, P::Button)) >= 2.5);
    }
};

QTEST_MAIN(LookKitTest)
#include "look_kit_test.moc"

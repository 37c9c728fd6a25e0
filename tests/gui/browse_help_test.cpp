// The browse buttons' file choosers, the help links and the About box.
#include "app/BatchGUI.h"
#include "filters/FileFilter.h"
#include "support/TestWindow.h"
#include "table/JobTableModel.h"
#include "table/customTable.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

using namespace quillery;

// Every slot gets its own TestWindow from init() and loses it in cleanup(), so scripted dialog
// choices, recorded calls and open About boxes never carry over from one test function or data row
// to the next.
class BrowseHelpTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chooserRequests_data();
    void chooserRequests();
    void helpLinks_data();
    void helpLinks();
    void failedLinkIsOnlyLogged();
    void aboutBox();
    void aboutPictureGoesToTheNewestBox();

private:
    // Looks only at direct children of the main window named "aboutBox", so the About tests can
    // count the open boxes; once deferred deletions have run, a closed box drops out of the list.
    QList<QDialog *> aboutBoxes() const
    {
        return window->gui.findChildren<QDialog *>(QStringLiteral("aboutBox"), Qt::FindDirectChildrenOnly);
    }

    // Owned here and rebuilt for each test; it holds both the window under test (gui) and the
    // dialogs that record every request the window makes.
    std::unique_ptr<TestWindow> window;
};

void BrowseHelpTest::init() { window = std::make_unique<TestWindow>(); }

void BrowseHelpTest::cleanup() { window.reset(); }

// Each row names the slot to invoke by name, the line edit that slot must fill, and what the
// chooser request must carry: one filter by its description or none, folders only, an all-files
// choice, and whether the chooser belongs to the row editor rather than the main window.
void BrowseHelpTest::chooserRequests_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("filter"); // description of the one filter offered; empty = none
    QTest::addColumn<bool>("foldersOnly");
    QTest::addColumn<bool>("allFiles");
    QTest::addColumn<bool>("inEditor");

    const QString maya = QStringLiteral("Maya Binary, Maya ASCII");
    QTest::newRow("scene") << "ListenerOpenScene"
                           << "jtfScene" << maya << false << false << false;
    QTest::newRow("renderer") << "ListenerOpenRenderExe"
                              << "jtfRenderExe"
                              << "Render Exe" << false << false << false;
    QTest::newRow("render directory") << "ListenerOpenRD"
                                      << "jtfRD"
                                      << "" << true << false << false;
    QTest::newRow("file to open") << "ListenerTaskOpen"
                                  << "jtfTaskOpen"
                                  << "" << false << true << false;
    QTest::newRow("editor scene") << "ListenerEditScene"
                                  << "jtfSceneEdit" << maya << false << false << true;
    QTest::newRow("editor render directory") << "ListenerEditRD"
                                             << "jtfRDEdit"
                                             << "" << true << false << true;
}

void BrowseHelpTest::chooserRequests()
{
    QFETCH(QString, handler);
    QFETCH(QString, field);
    QFETCH(QString, filter);
    QFETCH(bool, foldersOnly);
    QFETCH(bool, allFiles);
    QFETCH(bool, inEditor);

    // The chooser's parent must be the main window, except on editor rows, where it must be the
    // row editor that ListenerTableEdit opens.
    QWidget *owner = &window->gui;
    if (inEditor) {
        // The editor only opens with a current row, so a one-row table is made and its first cell
        // selected before ListenerTableEdit runs.
        window->gui.tableModel->addRow({"s.mb", "cam", "1", "2", "/out", true});
        window->gui.table->setCurrentIndex(window->gui.tableModel->index(0, 0));
        window->gui.ListenerTableEdit();
        QVERIFY(window->gui.rowEditor);
        owner = window->gui.rowEditor;
    }
    auto *served = window->gui.findChild<QLineEdit *>(field);
    QVERIFY(served);
    // Every other path field, to see that none is touched.
    QList<QLineEdit *> others = window->gui.findChildren<QLineEdit *>();
    others.removeAll(served);
    QStringList otherTexts;
    for (QLineEdit *other : others)
        otherTexts << other->text();

    // Typed text, blanks and all, is the start path; Cancel leaves it as it was.
    const QString typed = QStringLiteral(" /typed path/ ");
    served->setText(typed);
    // Choices are used in queue order: the first press takes this cancel and the second press
    // takes the pick pushed below.
    window->dialogs.choices.push_back(FakeDialogs::cancel());
    QVERIFY(QMetaObject::invokeMethod(&window->gui, qPrintable(handler)));
    QCOMPARE(served->text(), typed);

    // A chosen path with blanks in both the folder and the file name must land in the field whole,
    // with nothing quoted or trimmed.
    const QString chosen = QDir::temp().absoluteFilePath(QStringLiteral("a b/shot 1.mb"));
    // The pick reports filter index -1 when the row offers no filter and 0 otherwise, which
    // matches the currentFilter each request is expected to carry.
    window->dialogs.choices.push_back(FakeDialogs::pick(chosen, filter.isEmpty() ? -1 : 0));
    QVERIFY(QMetaObject::invokeMethod(&window->gui, qPrintable(handler)));
    QCOMPARE(served->text(), chosen);

    const std::vector<FakeDialogs::Call> calls = window->dialogs.callsOf(FakeDialogs::Kind::ChooseFile);
    // Exactly two chooser calls and no other recorded call, so neither cancelling nor picking
    // shows a message box.
    QCOMPARE(calls.size(), size_t(2));
    QCOMPARE(window->dialogs.calls.size(), size_t(2));
    // Only the first request is checked in full; its start path must be the typed text, leading
    // and trailing blanks included.
    const FileChooserRequest &request = calls[0].request;
    QCOMPARE(request.kind, FileChooserRequest::Kind::Open);
    QCOMPARE(request.parent, owner);
    QCOMPARE(request.startPath, typed);
    QCOMPARE(request.approveText, QStringLiteral("Open"));
    // Only the folder choosers carry a title; file choosers leave it empty.
    QCOMPARE(request.title, foldersOnly ? QStringLiteral("Select Render Directory") : QString());
    QCOMPARE(request.foldersOnly, foldersOnly);
    QCOMPARE(request.allFilesChoice, allFiles);
    if (filter.isEmpty()) {
        QVERIFY(request.filters.empty());
        QCOMPARE(request.currentFilter, -1);
    } else {
        QCOMPARE(request.filters.size(), size_t(1));
        QCOMPARE(request.filters[0]->getDescription(), filter);
        QCOMPARE(request.currentFilter, 0);
        // A fresh filter object for every press.
        QVERIFY(calls[1].request.filters[0] != request.filters[0]);
    }

    QStringList otherTextsAfter;
    for (QLineEdit *other : others)
        otherTextsAfter << other->text();
    QCOMPARE(otherTextsAfter, otherTexts);
}

// Each row pairs a Help menu handler with the exact address string it must ask to open.
void BrowseHelpTest::helpLinks_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("address");
    QTest::newRow("Update") << "ListenerHelpWebsite"
                            << "http://www.vellmoor.example/quillery/";
    QTest::newRow("Donate") << "ListenerHelpDonate"
                            << "http://www.vellmoor.example/donate/";
    QTest::newRow("Forum") << "ListenerHelpForum"
                           << "http://www.vellmoor.example/forum/";
}

void BrowseHelpTest::helpLinks()
{
    QFETCH(QString, handler);
    QFETCH(QString, address);
    // invokeMethod returns false when no slot or invokable method has that name, so a renamed
    // handler fails here rather than silently doing nothing.
    QVERIFY(QMetaObject::invokeMethod(&window->gui, qPrintable(handler)));
    QCOMPARE(window->dialogs.calls.size(), size_t(1));
    QCOMPARE(window->dialogs.calls[0].kind, FakeDialogs::Kind::OpenUrl);
    // The address is compared as a string, so it must match the expected text exactly, trailing
    // slash included.
    QCOMPARE(window->dialogs.calls[0].url.toString(), address);
    QVERIFY(window->dialogs.calls[0].url.isValid());
}

void BrowseHelpTest::failedLinkIsOnlyLogged()
{
    // The dialogs now report that opening the address failed; the warning containing "/forum/"
    // must be logged, or QtTest fails the test because an expected message never came.
    window->dialogs.openUrlResult = false;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("/forum/")));
    window->gui.ListenerHelpForum();
    // The attempt was made, and no box was shown for its failure.
    QCOMPARE(window->dialogs.calls.size(), size_t(1));
    QCOMPARE(window->dialogs.calls[0].kind, FakeDialogs::Kind::OpenUrl);
}

void BrowseHelpTest::aboutBox()
{
    // The window is shown before the box is opened; the box must then appear on its own and be
    // centred on the primary screen's free area.
    window->gui.show();
    window->gui.move(0, 0);
    window->gui.ListenerHelpAbout();
    QCOMPARE(aboutBoxes().size(), 1);
    QDialog *box = aboutBoxes().first();
    QVERIFY(QTest::qWaitForWindowExposed(box));

    QCOMPARE(box->windowTitle(), QStringLiteral("About"));
    QVERIFY(box->isWindow());
    QVERIFY(!box->isModal());
    QVERIFY(box->isVisible());
    QCOMPARE(box->size(), QSize(640, 350));
    QCOMPARE(box->minimumSize(), QSize(640, 350));
    QCOMPARE(box->maximumSize(), QSize(640, 350));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // A Manhattan distance of at most 2 between the centres allows for rounding of a pixel or so
    // on each axis.
    QVERIFY((box->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    // The picture label is a member of the main window, lent to the box while it is open.
    QVERIFY(box->isAncestorOf(window->gui.jlblaboutImage));
    QVERIFY(window->dialogs.calls.empty());

    // White, centred text at the top, with no line that reacts to a click.
    auto *text = box->findChild<QLabel *>(QStringLiteral("aboutText"));
    QVERIFY(text);
    QCOMPARE(text->alignment(), Qt::AlignTop | Qt::AlignHCenter);
    QVERIFY(text->text().contains(QLatin1String("color:#FFFFFF")));
    QVERIFY(!text->text().contains(QLatin1String("href"), Qt::CaseInsensitive));
    for (const char *line : {"www.<b>vellmoor</b>.example", "Developed by ", "www.<b>quillery</b>.example",
                             "Featuring graphics by ", "<b>studio</b>.vellmoor.example"})
        QVERIFY2(text->text().contains(QLatin1String(line)), line);
    // The text must start lower than the picture, which puts it in the grid's lower cell.
    QVERIFY(text->geometry().top() > window->gui.jlblaboutImage->geometry().top());
    // A 2 x 1 grid of equal cells filling the box: the picture keeps its full width.
    const QRect picture = window->gui.jlblaboutImage->geometry();
    QCOMPARE(picture.topLeft(), QPoint(0, 0));
    QCOMPARE(picture.width(), 640);
    QCOMPARE(text->geometry().height(), picture.height());
    // QRect::bottom() is top + height - 1, so the + 1 gives the first row below the picture: a
    // picture 160 high at y 0 has bottom 159, and the text must then start at 160 + padY.
    QCOMPARE(text->geometry().top(), picture.bottom() + 1 + BatchGUI::padY);

    // Closing deletes the box; the picture is kept for the next one.
    QPointer<QDialog> closed = box;
    box->close();
    // Closing only posts the deletion; flushing DeferredDelete events runs it now, so the QPointer
    // shows whether the box is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());
    // Before the box is deleted, the picture must be handed back to partsShelf; otherwise it would
    // be destroyed along with the box.
    QCOMPARE(window->gui.jlblaboutImage->parentWidget(), window->gui.partsShelf);

    // Opening the box again must find the same label and place it inside the new box.
    window->gui.ListenerHelpAbout();
    QCOMPARE(aboutBoxes().size(), 1);
    QVERIFY(aboutBoxes().first()->isAncestorOf(window->gui.jlblaboutImage));
}

// With two About boxes open at once, the picture must live only in the newer one, closing the
// older box must leave it there, and closing the newer box must return it to partsShelf alive.
void BrowseHelpTest::aboutPictureGoesToTheNewestBox()
{
    // Held by QPointer so the test notices if the label is ever destroyed along with one of the
    // boxes.
    QPointer<QLabel> picture = window->gui.jlblaboutImage;
    window->gui.ListenerHelpAbout();
    QPointer<QDialog> first = aboutBoxes().first();
    window->gui.ListenerHelpAbout();
    QCOMPARE(aboutBoxes().size(), 2);
    // Direct children are listed in the order they were added, so last() is the box made by the
    // second call.
    QPointer<QDialog> second = aboutBoxes().last();
    QVERIFY(first != second);
    QVERIFY(second->isAncestorOf(picture));
    QVERIFY(!first->isAncestorOf(picture));
    // The older box keeps its text.
    QVERIFY(first->findChild<QLabel *>(QStringLiteral("aboutText")));

    // Closing the older box leaves the picture where it is.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QVERIFY(second->isAncestorOf(picture));

    // Closing the newest one hands it back instead of deleting it.
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(second.isNull());
    QVERIFY(!picture.isNull());
    QCOMPARE(picture->parentWidget(), window->gui.partsShelf);
}

QTEST_MAIN(BrowseHelpTest)
#include "browse_help_test.moc"

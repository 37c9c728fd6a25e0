// The real dialogs: message boxes as built, and the file chooser listing only
// what our filters accept.
#include "app/BoxText.h"
#include "app/FileChooserDialog.h"
#include "app/QtDialogs.h"
#include "app/StartUp.h"
#include "filters/FileFilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace quillery;

namespace {

// A folder holding a.bat, b.sh, c.mb and a folder shots.bat.
struct ScriptFolder {
    QTemporaryDir dir;
    ScriptFolder()
    {
        for (const char *name : {"a.bat", "b.sh", "c.mb"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            file.open(QIODevice::WriteOnly);
        }
        // A folder whose name ends in ".bat" shows that folders are listed under every filter,
        // whatever their name.
        QDir(dir.path()).mkdir(QStringLiteral("shots.bat"));
    }
    QString path() const { return dir.path(); }
};

// The offer of the script dialogs: ".sh", ".bat", all files; ".bat" current.
FileChooserRequest scriptRequest(FileChooserRequest::Kind kind, const QString &start = {})
{
    FileChooserRequest request;
    request.kind = kind;
    request.startPath = start;
    // The box lists the filters in this order after "All Files", so index 0 is the ".sh" filter
    // and index 1 the ".bat" one.
    request.filters = {std::make_shared<BatchFilter>(), std::make_shared<BatFilter>()};
    // currentFilter indexes the filters list, not the box, and the tests below use -1 for "All
    // Files".
    request.currentFilter = 1;
    return request;
}

QStringList comboTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The names the dialog lists in `folder`, sorted.
QStringList listed(const FileChooserDialog &dialog, const QString &folder)
{
    // Names are read through the dialog's filter proxy, so only entries the current filter lets
    // through are counted.
    const QAbstractProxyModel *proxy = dialog.filterProxy();
    const auto *files = qobject_cast<const QFileSystemModel *>(proxy->sourceModel());
    // The folder's index in the file system model is mapped into the proxy, and the rows under it
    // are the folder's listed entries; the model fills them in later, so callers poll with
    // QTRY_COMPARE.
    const QModelIndex parent = proxy->mapFromSource(files->index(folder));
    QStringList names;
    for (int row = 0; row < proxy->rowCount(parent); ++row)
        names << proxy->index(row, 0, parent).data().toString();
    // Sorted so the result does not depend on the dialog's listing order; the expected lists are
    // written sorted.
    names.sort();
    return names;
}

// What the approve button does (QFileDialog hides accept() from outside).
void approve(QDialog &dialog) { dialog.accept(); }

QStringList namesOf(const char *commaSeparated)
{
    // Empty parts are skipped, so an empty string gives an empty list.
    return QString::fromLatin1(commaSeparated).split(u',', Qt::SkipEmptyParts);
}

} // namespace

// QTest runs the private slots in the order declared, after initTestCase.
class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The choosers below must not leave Qt's dialog settings in the real home.
    void initTestCase() { keepNoSettings(); }

    void boxesShowTitleTextIconAndButtons_data();
    void boxesShowTitleTextIconAndButtons();
    void questionIsTrueOnlyForYes();
    void warningShowsItsDetailUnderTheText();
    void boxTextIsAShortPlainExcerpt_data();
    void boxTextIsAShortPlainExcerpt();
    void detailIsShownAsPlainTextInABoxThatFits_data();
    void detailIsShownAsPlainTextInABoxThatFits();

    void filterBoxShowsDescriptionsWhole();
    void listsWhatTheCurrentFilterAccepts_data();
    void listsWhatTheCurrentFilterAccepts();
    void userSwitchingFilterRefiltersTheList();
    void approvalReportsAbsolutePathAndCurrentFilter();
    void requestSettingsReachTheDialog();
    void startPathNamingAFile();
    void startFolderComesFromTheFieldOnly_data();
    void startFolderComesFromTheFieldOnly();
    void chooserStartClimbsToTheNearestFolder_data();
    void chooserStartClimbsToTheNearestFolder();
};

void QtDialogsTest::boxesShowTitleTextIconAndButtons_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("owned");
    QTest::addColumn<int>("buttons");
    // The buttons are kept as int flags so a combination such as Yes | No compares directly with
    // standardButtons().
    const int ok = QMessageBox::Ok;
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    QTest::newRow("warning, owned") << int(QMessageBox::Warning) << true << ok;
    QTest::newRow("information, no owner") << int(QMessageBox::Information) << false << ok;
    QTest::newRow("question, no owner") << int(QMessageBox::Question) << false << yesNo;
}

void QtDialogsTest::boxesShowTitleTextIconAndButtons()
{
    QFETCH(int, icon);
    QFETCH(bool, owned);
    QFETCH(int, buttons);
    QWidget owner;
    const auto box = QtDialogs::makeBox(owned ? &owner : nullptr, QMessageBox::Icon(icon),
                                        QStringLiteral("Sorry!"), QStringLiteral(" Error reading file! "));
    QCOMPARE(box->windowTitle(), QStringLiteral("Sorry!"));
    QCOMPARE(box->text(), QStringLiteral(" Error reading file! "));
    QCOMPARE(int(box->icon()), icon);
    QCOMPARE(int(box->standardButtons()), buttons);
    // The box is parented to the owner only when one is passed; with none it has no parent.
    QCOMPARE(box->parentWidget(), owned ? &owner : nullptr);
    // The box is modal both with and without an owner.
    QVERIFY(box->isModal());
}

void QtDialogsTest::questionIsTrueOnlyForYes()
{
    QtDialogs dialogs;
    // The title of each box answered, taken while it is open.
    QStringList titles;
    // The zero timer is set before the blocking question() call, so it fires inside the box's own
    // event loop; it finds the open box as the active modal widget, records its title and clicks
    // the wanted button.
    const auto answerWith = [&](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, this, [&titles, button] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                box->button(button)->click();
            }
        });
        return dialogs.question(nullptr, QStringLiteral("Select an Option"), QStringLiteral("Go?"));
    };
    // Yes makes question() return true and No makes it return false.
    QVERIFY(answerWith(QMessageBox::Yes));
    QVERIFY(!answerWith(QMessageBox::No));
    // Two recorded titles show that a box really opened for each answer, with the title passed in.
    QCOMPARE(titles, (QStringList{QStringLiteral("Select an Option"), QStringLiteral("Select an Option")}));
}

void QtDialogsTest::warningShowsItsDetailUnderTheText()
{
    QtDialogs dialogs;
    QWidget owner;
    // What the box showed, taken before it is closed, so that a wrong value
    // cannot leave it open.
    QStringList shown;
    QTimer::singleShot(0, this, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Icon and buttons are stored as numbers so the whole record compares as one string
            // list.
            shown << box->windowTitle() << box->text() << box->informativeText()
                  << QString::number(box->icon()) << QString::number(box->standardButtons());
            box->button(QMessageBox::Ok)->click();
        }
    });
    dialogs.warningWithDetail(&owner, QStringLiteral("Error"), QStringLiteral("Error Generating File"),
                              QStringLiteral("Permission denied"));
    // The detail passed last appears as the box's informative text, under the main text.
    QCOMPARE(shown,
             (QStringList{QStringLiteral("Error"), QStringLiteral("Error Generating File"),
                          QStringLiteral("Permission denied"), QString::number(QMessageBox::Warning),
                          QString::number(QMessageBox::Ok)}));
}

void QtDialogsTest::boxTextIsAShortPlainExcerpt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");
    // Rows built with same() use the default limit; the rows with 20, 10 or 30 exercise the
    // cutting.
    const int limit = int(boxTextLimit);
    const QString emoji = QStringLiteral("\U0001F3AC");
    const auto same = [&](const char *name, const QString &text) {
        QTest::newRow(name) << text << limit << text;
    };

    same("ordinary detail", QStringLiteral("line 3: the value after \"-s\" is not a whole number"));
    // Markup is returned as typed, neither escaped nor removed; that it is not rendered is checked
    // through the labels' text format.
    same("markup stays as typed",
         QStringLiteral("line 3: -cam %<b>bold</b> <h1>big</h1> <font color=red>red</font> &amp;"));
    same("accents, emoji, Hebrew letters",
         QStringLiteral("a\u0301 ") + emoji + QStringLiteral(" \u05E9\u05DC\u05D5\u05DD"));
    // Each control character becomes "<U+" with four uppercase hex digits and ">", so a tab reads
    // "<U+0009>" and a NUL "<U+0000>".
    QTest::newRow("controls by their code")
        << QStringLiteral("a\tb\rc\nd") + QChar(0) + QStringLiteral("e\x1b") + QStringLiteral("f\x7f")
        << limit << QStringLiteral("a<U+0009>b<U+000D>c<U+000A>d<U+0000>e<U+001B>f<U+007F>");
    // The override is shown as its code, so it cannot reverse the order of the text that follows.
    QTest::newRow("right-to-left override")
        << QStringLiteral("-cam evil\u202Elive") << limit << QStringLiteral("-cam evil<U+202E>live");
    QTest::newRow("marks, isolates, zero widths, separators")
        << QStringLiteral("\u200E\u200F\u061C\u2066\u2067\u2068\u2069\u200B\uFEFF\u2028\u2029") << limit
        << QStringLiteral(
               "<U+200E><U+200F><U+061C><U+2066><U+2067><U+2068><U+2069><U+200B><U+FEFF><U+2028><U+2029>");
    // A high surrogate with no low partner is also shown as its code, while the following "x"
    // stays as it is.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u'x' << limit << QStringLiteral("<U+D800>x");
    // The beginning says where, the end why.
    QTest::newRow("long text keeps both ends") << QStringLiteral("abcdefghijklmnopqrstuvwxyz0123") << 20
                                               << QStringLiteral("abcdefghijkl\u2026xyz0123");
    // A text exactly at the limit is kept whole, with no ellipsis.
    QTest::newRow("exactly at the limit")
        << QStringLiteral("abcdefghijklmnopqrst") << 20 << QStringLiteral("abcdefghijklmnopqrst");
    // "ab" and six emoji take 2 + 12 = 14 UTF-16 units against a limit of 10; the result "ab", two
    // emoji, the ellipsis and one emoji is 2 + 4 + 1 + 2 = 9 units, because no cut falls inside a
    // surrogate pair.
    QTest::newRow("a cut never splits a pair") << QStringLiteral("ab") + emoji.repeated(6) << 10
                                               << QStringLiteral("ab") + emoji + emoji + u'\u2026' + emoji;
    // A flood of overrides cannot make a long box either.
    QTest::newRow("codes count against the limit")
        << QStringLiteral("\u202E").repeated(40) << 30 << QStringLiteral("<U+202E><U+202E>\u2026<U+202E>");
}

void QtDialogsTest::boxTextIsAShortPlainExcerpt()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    QCOMPARE(boxText(text, limit), shown);
    // The expected text is also checked against the limit in UTF-16 units, so a row cannot expect
    // an over-long result.
    QVERIFY(shown.size() <= limit);
}

void QtDialogsTest::detailIsShownAsPlainTextInABoxThatFits_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("begins");
    QTest::addColumn<QString>("ends");
    QTest::addColumn<int>("lines"); // at most, as wrapped in the box

    const QString ordinary =
        QStringLiteral("line 3 uses the variable %USERPROFILE%, which a Quillery table cannot hold");
    QTest::newRow("ordinary detail on one line") << ordinary << ordinary << ordinary << 1;
    QTest::newRow("markup") << "line 3 has the word \"%<b>bold</b> <h1>big</h1>\""
                            << "line 3 has the word \"%<b>bold</b> <h1>big</h1>\""
                            << "<h1>big</h1>\"" << 1;
    QTest::newRow("right-to-left override") << "line 3 has the word \"evil\u202Elive\""
                                            << "line 3 has the word \"evil<U+202E>live\""
                                            << "live\"" << 1;
    // 6400 repeats of "word " make 32,000 characters; the shown text must keep the prefix and the
    // final "%USERPROFILE%" and still wrap to no more than three lines.
    QTest::newRow("32,000 characters with blanks") << QStringLiteral("line 3 has the word \"")
            + QStringLiteral("word ").repeated(6400) + QStringLiteral("%USERPROFILE%\"")
                                                   << "line 3 has the word \"word"
                                                   << "word %USERPROFILE%\"" << 3;
}

void QtDialogsTest::detailIsShownAsPlainTextInABoxThatFits()
{
    QFETCH(QString, detail);
    QFETCH(QString, begins);
    QFETCH(QString, ends);
    QFETCH(int, lines);
    QWidget owner;
    const auto box = QtDialogs::makeBox(&owner, QMessageBox::Warning, QStringLiteral("Sorry!"),
                                        QStringLiteral("Error reading file!"), detail);
    // The informative label is found by the object name QMessageBox gives it.
    auto *shown = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    QVERIFY(shown);
    QVERIFY2(shown->text().startsWith(begins), qPrintable(shown->text()));
    QVERIFY2(shown->text().endsWith(ends), qPrintable(shown->text()));
    QVERIFY(shown->text().size() <= boxTextLimit);
    const QList<QLabel *> labels = box->findChildren<QLabel *>();
    // Every label in the box, not only the detail, must be plain text, so markup in any of them is
    // shown as typed.
    for (const QLabel *label : labels)
        QCOMPARE(label->textFormat(), Qt::PlainText);

    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The available geometry leaves out the areas the desktop reserves, so the box must fit in
    // what remains.
    const QRect screen = box->screen()->availableGeometry();
    QVERIFY(box->width() <= screen.width() && box->height() <= screen.height());
    // The height the wrapped text takes at the width the box gave it.
    const QMargins margins = shown->contentsMargins();
    // heightForWidth includes the label's margins, so they are subtracted to get the height of the
    // wrapped text alone.
    const int textHeight = shown->heightForWidth(shown->width()) - margins.top() - margins.bottom();
    // Staying below lines + 1 line spacings means the text wraps to at most that many lines; for
    // the long row, below 4 spacings allows 3 lines.
    QVERIFY2(textHeight < (lines + 1) * shown->fontMetrics().lineSpacing(),
             qPrintable(QStringLiteral("%1 px high, %2 px wide").arg(textHeight).arg(shown->width())));
    box->hide();
}

void QtDialogsTest::filterBoxShowsDescriptionsWhole()
{
    FileChooserDialog dialog(scriptRequest(FileChooserRequest::Kind::Open));
    // The combo box is found by the object name the widget-based QFileDialog gives its file-type
    // box.
    auto *box = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(box);
    // "All Files" comes first, then the request's filters in their order; ".bat" is current
    // because currentFilter 1 points at the second filter.
    QCOMPARE(comboTexts(box),
             (QStringList{QStringLiteral("All Files"), QStringLiteral("Batch File (Mac .sh)"),
                          QStringLiteral("Batch File (Windows .bat)")}));
    QCOMPARE(box->currentText(), QStringLiteral("Batch File (Windows .bat)"));
    QCOMPARE(dialog.currentFileFilter()->getDescription(), QStringLiteral("Batch File (Windows .bat)"));

    FileChooserRequest noAllFiles = scriptRequest(FileChooserRequest::Kind::Open);
    // Without the "All Files" entry the box holds just the two filters, and currentFilter 0 now
    // picks the ".sh" filter.
    noAllFiles.allFilesChoice = false;
    noAllFiles.currentFilter = 0;
    FileChooserDialog withoutAll(noAllFiles);
    box = withoutAll.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QCOMPARE(
        comboTexts(box),
        (QStringList{QStringLiteral("Batch File (Mac .sh)"), QStringLiteral("Batch File (Windows .bat)")}));
    // The current filter is the very object the request holds, compared by pointer.
    QCOMPARE(withoutAll.currentFileFilter(), noAllFiles.filters[0].get());
}

void QtDialogsTest::listsWhatTheCurrentFilterAccepts_data()
{
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QStringList>("expected");
    // Folders always pass, whatever their name.
    QTest::newRow("all files") << -1 << namesOf("a.bat,b.sh,c.mb,shots.bat");
    QTest::newRow(".sh") << 0 << namesOf("b.sh,shots.bat");
    QTest::newRow(".bat") << 1 << namesOf("a.bat,shots.bat");
}

void QtDialogsTest::listsWhatTheCurrentFilterAccepts()
{
    QFETCH(int, filterIndex);
    QFETCH(QStringList, expected);
    ScriptFolder folder;
    FileChooserRequest request = scriptRequest(FileChooserRequest::Kind::Open, folder.path());
    request.currentFilter = filterIndex;
    FileChooserDialog dialog(request);
    dialog.show();
    // Polled because the file system model fills the folder only after the dialog is shown.
    QTRY_COMPARE(listed(dialog, folder.path()), expected);
}

void QtDialogsTest::userSwitchingFilterRefiltersTheList()
{
    ScriptFolder folder;
    FileChooserDialog dialog(scriptRequest(FileChooserRequest::Kind::Open, folder.path()));
    dialog.show();
    QTRY_COMPARE(listed(dialog, folder.path()), namesOf("a.bat,shots.bat"));

    auto *box = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    // "All Files" is at index 0, so Up from the ".bat" entry at 2 reaches ".sh" at 1.
    QTest::keyClick(box, Qt::Key_Up); // ".bat" -> ".sh"
    QCOMPARE(box->currentText(), QStringLiteral("Batch File (Mac .sh)"));
    QTRY_COMPARE(listed(dialog, folder.path()), namesOf("b.sh,shots.bat"));
    // With "All Files" current the dialog reports no filter object, which is why a null pointer is
    // expected.
    QTest::keyClick(box, Qt::Key_Up); // -> "All Files"
    QTRY_COMPARE(listed(dialog, folder.path()), namesOf("a.bat,b.sh,c.mb,shots.bat"));
    QCOMPARE(dialog.currentFileFilter(), nullptr);
}

void QtDialogsTest::approvalReportsAbsolutePathAndCurrentFilter()
{
    ScriptFolder folder;

    // Save: a new name typed under the ".sh" filter.
    FileChooserRequest save = scriptRequest(FileChooserRequest::Kind::Save, folder.path());
    FileChooserDialog saveDialog(save);
    // The name filter built from the ".sh" description is selected, just as the user would pick
    // it.
    saveDialog.selectNameFilter(nameFilterFor(QStringLiteral("Batch File (Mac .sh)")));
    saveDialog.selectFile(QStringLiteral("jobs"));
    approve(saveDialog);
    QCOMPARE(saveDialog.result(), int(QDialog::Accepted));
    std::optional<FileChoice> choice = saveDialog.choice();
    QVERIFY(choice);
    // "jobs" was typed without a suffix and is reported as given, as an absolute path in the start
    // folder.
    QCOMPARE(choice->path, QDir(folder.path()).absoluteFilePath(QStringLiteral("jobs")));
    // The reported filter is the ".sh" object selected above, filters[0] of the request.
    QCOMPARE(choice->filter, save.filters[0].get());

    // Save over an existing script: no overwrite question holds the dialog open.
    FileChooserDialog overwrite(scriptRequest(FileChooserRequest::Kind::Save, folder.path()));
    overwrite.selectFile(QStringLiteral("a.bat"));
    approve(overwrite);
    // Accepted right after accept() shows that nothing was left waiting on the user before the
    // dialog closed.
    QCOMPARE(overwrite.result(), int(QDialog::Accepted));

    // Open: an existing file with ".bat" current.
    FileChooserRequest open = scriptRequest(FileChooserRequest::Kind::Open, folder.path());
    FileChooserDialog openDialog(open);
    openDialog.selectFile(QStringLiteral("a.bat"));
    approve(openDialog);
    choice = openDialog.choice();
    QVERIFY(choice);
    QCOMPARE(choice->path, QDir(folder.path()).absoluteFilePath(QStringLiteral("a.bat")));
    // With no filter change, the reported filter is the request's current one, filters[1], the
    // ".bat" filter.
    QCOMPARE(choice->filter, open.filters[1].get());
}

void QtDialogsTest::requestSettingsReachTheDialog()
{
    ScriptFolder folder;
    QWidget owner;
    FileChooserRequest request;
    request.parent = &owner;
    request.title = QStringLiteral("Select Render Directory");
    request.approveText = QStringLiteral("Select");
    request.startPath = folder.path();
    request.foldersOnly = true;
    request.allFilesChoice = false;
    FileChooserDialog dialog(request);
    QCOMPARE(dialog.parentWidget(), &owner);
    QCOMPARE(dialog.windowTitle(), request.title);
    QCOMPARE(dialog.labelText(QFileDialog::Accept), request.approveText);
    // foldersOnly turns the dialog into a directory chooser and also sets ShowDirsOnly.
    QCOMPARE(dialog.fileMode(), QFileDialog::Directory);
    QVERIFY(dialog.testOption(QFileDialog::ShowDirsOnly));
    // A start path that is a folder becomes the dialog's directory as it is.
    QCOMPARE(dialog.directory().absolutePath(), QDir(folder.path()).absolutePath());

    // Empty title and approve text keep the dialog's own.
    FileChooserDialog plain(scriptRequest(FileChooserRequest::Kind::Open));
    // With the title left empty, the dialog shows a non-empty title of its own rather than a blank
    // one.
    QVERIFY(!plain.windowTitle().isEmpty());
    QCOMPARE(plain.acceptMode(), QFileDialog::AcceptOpen);
    // An Open request asks for one file that already exists.
    QCOMPARE(plain.fileMode(), QFileDialog::ExistingFile);

    // A folder chooser offers no filter, so it shows no filter row; a file chooser does.
    dialog.show();
    plain.show();
    for (const char *part : {"fileTypeLabel", "fileTypeCombo"}) {
        const QString name = QString::fromLatin1(part);
        // Both dialogs contain the filter row's widgets; the check below is only about whether
        // they are visible.
        QVERIFY(dialog.findChild<QWidget *>(name) && plain.findChild<QWidget *>(name));
        QVERIFY2(!dialog.findChild<QWidget *>(name)->isVisible(), part);
        QVERIFY2(plain.findChild<QWidget *>(name)->isVisible(), part);
    }
}

void QtDialogsTest::startPathNamingAFile()
{
    ScriptFolder folder;
    const QString scene = QDir(folder.path()).absoluteFilePath(QStringLiteral("c.mb"));

    // Open: the file's folder with the file preselected.
    FileChooserDialog open(scriptRequest(FileChooserRequest::Kind::Open, scene));
    QCOMPARE(open.directory().absolutePath(), QDir(folder.path()).absolutePath());
    // value(0) gives an empty string when nothing is selected, so the comparison fails cleanly
    // instead of indexing an empty list.
    QCOMPARE(open.selectedFiles().value(0), scene);

    // Save: the folder only, so approving at once cannot overwrite the scene.
    FileChooserDialog save(scriptRequest(FileChooserRequest::Kind::Save, scene));
    QCOMPARE(save.directory().absolutePath(), QDir(folder.path()).absolutePath());
    // A Save chooser starting at a file shows the file's folder but does not select the file.
    QVERIFY(!save.selectedFiles().contains(scene));
}

void QtDialogsTest::startFolderComesFromTheFieldOnly_data()
{
    QTest::addColumn<QString>("start"); // relative to the script folder; "~" = empty text
    QTest::addColumn<bool>("foldersOnly");
    QTest::addColumn<QString>("shownFolder"); // relative to the script folder; "~" = home
    QTest::addColumn<QString>("nameBox");     // the name box's text as the chooser opens
    QTest::newRow("empty") << "~" << false << "~"
                           << "";
    // A path that does not exist (yet) opens the nearest existing folder above it.
    QTest::newRow("missing file") << "gone/c.mb" << false << "."
                                  << "";
    // c.mb is a file, so nothing can exist below it; the climb passes it and opens its folder
    // without naming it.
    QTest::newRow("below an existing file") << "c.mb/x" << false << "."
                                            << "";
    QTest::newRow("folder") << "shots.bat" << false << "shots.bat"
                            << "";
    // An existing file opens its folder with the file's name ready in the name box.
    QTest::newRow("file") << "c.mb" << false << "."
                          << "c.mb";
    QTest::newRow("folders only, empty") << "~" << true << "~"
                                         << "";
    QTest::newRow("folders only, folder") << "shots.bat" << true << "shots.bat"
                                          << "";
    // The file's folder, ready to approve: no file name holds the approve button back.
    QTest::newRow("folders only, file") << "c.mb" << true << "."
                                        << "";
    // Approving at once gives that folder, never the home folder.
    QTest::newRow("folders only, missing folders") << "shots.bat/new/shot040" << true << "shots.bat"
                                                   << "";
}

void QtDialogsTest::startFolderComesFromTheFieldOnly()
{
    QFETCH(QString, start);
    QFETCH(bool, foldersOnly);
    QFETCH(QString, shownFolder);
    QFETCH(QString, nameBox);
    ScriptFolder folder;
    const QDir scripts(folder.path());
    const auto resolve = [&](const QString &path) {
        // "~" stands for home; any other path is made absolute under the script folder and
        // cleaned, so "." becomes the script folder itself.
        return path == u"~" ? QDir::homePath() : QDir::cleanPath(scripts.absoluteFilePath(path));
    };

    // An earlier chooser, left in another folder, must not lead this one there.
    QTemporaryDir elsewhere;
    {
        FileChooserDialog earlier(scriptRequest(FileChooserRequest::Kind::Open, elsewhere.path()));
        earlier.show();
        earlier.setDirectory(elsewhere.path());
        earlier.reject();
    }

    FileChooserRequest request =
        scriptRequest(FileChooserRequest::Kind::Open, start == u"~" ? QString() : scripts.filePath(start));
    request.foldersOnly = foldersOnly;
    FileChooserDialog dialog(request);
    dialog.show();
    QCOMPARE(dialog.directory().absolutePath(), resolve(shownFolder));
    auto *nameEdit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameEdit);
    QCOMPARE(nameEdit->text(), nameBox);
    // Only folder choosers go on to be approved at once.
    if (!foldersOnly)
        return;

    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QPushButton *open = buttons->button(QDialogButtonBox::Open);
    // With an empty name box, the Open button must already be enabled, so the shown folder can be
    // approved right away.
    QVERIFY(open && open->isEnabled());
    open->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const std::optional<FileChoice> choice = dialog.choice();
    QVERIFY(choice);
    // The chosen path comes back with native separators, so the expected folder is converted the
    // same way.
    QCOMPARE(choice->path, QDir::toNativeSeparators(resolve(shownFolder)));
}

void QtDialogsTest::chooserStartClimbsToTheNearestFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("folders"); // what exists: these folders...
    QTest::addColumn<QStringList>("files");   // ...and these files
    QTest::addColumn<QString>("folder");      // "~" = home
    QTest::addColumn<QString>("file");

    // Rows using this list have the root and "/jobs" as their only folders.
    const QStringList jobs{"/", "/jobs"};
    QTest::newRow("existing folder") << "/jobs" << jobs << QStringList{} << "/jobs"
                                     << "";
    // "/jobs/a.mb" exists as a file, so the chooser opens "/jobs" with "a.mb" as the file.
    QTest::newRow("existing file") << "/jobs/a.mb" << jobs << QStringList{"/jobs/a.mb"} << "/jobs"
                                   << "a.mb";
    QTest::newRow("missing file") << "/jobs/a.mb" << jobs << QStringList{} << "/jobs"
                                  << "";
    // Three missing levels are climbed: "/jobs/shot040/new/out", "/jobs/shot040/new" and
    // "/jobs/shot040" are missing before "/jobs" is found.
    QTest::newRow("missing folders") << "/jobs/shot040/new/out" << jobs << QStringList{} << "/jobs"
                                     << "";
    QTest::newRow("trailing slash") << "/jobs/new/" << jobs << QStringList{} << "/jobs"
                                    << "";
    // "/jobs/a.mb/x" is missing and "/jobs/a.mb" is a file, so the climb goes on to "/jobs" and
    // gives no file name.
    QTest::newRow("past a file") << "/jobs/a.mb/x" << jobs << QStringList{"/jobs/a.mb"} << "/jobs"
                                 << "";
    QTest::newRow("only the root") << "/mnt/gone/x" << QStringList{"/"} << QStringList{} << "/"
                                   << "";
    // When not even the root is reported to exist, the chooser falls back to home.
    QTest::newRow("nothing above exists") << "/mnt/gone/x" << QStringList{} << QStringList{} << "~"
                                          << "";
    QTest::newRow("empty") << "" << jobs << QStringList{} << "~"
                           << "";
    // Relative paths open home even where they exist below the working folder.
    const QString here = QDir::currentPath();
    const QStringList belowHere{
        "/", here, here + "/maya", here + "/maya/bin", here + "/~", here + "/~/maya", here + "/~/maya/bin"};
    const QStringList renderers{here + "/maya/bin/Render", here + "/~/maya/bin/Render"};
    QTest::newRow("relative") << "maya/bin/Render" << belowHere << renderers << "~"
                              << "";
    // A leading "~" is not looked up as a folder named "~" under the working folder; the result is
    // home.
    QTest::newRow("home sign") << "~/maya/bin/Render" << belowHere << renderers << "~"
                               << "";
#ifndef Q_OS_WIN
    // Off Windows a drive-letter path does not start at the root, so it also opens home.
    QTest::newRow("Windows path elsewhere") << R"(C:\Maya\bin\Render.exe)" << belowHere << renderers << "~"
                                            << "";
#endif
}

void QtDialogsTest::chooserStartClimbsToTheNearestFolder()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QStringList asked;
    // chooserStart gets the typed text and a lookup that reports each path's kind; the lambda
    // fakes the file system from the row's lists and records every path asked.
    const ChooserStart start = chooserStart(typed, [&](const QString &path) {
        asked << path;
        return folders.contains(path) ? EntryKind::Folder
            : files.contains(path)    ? EntryKind::File
                                      : EntryKind::Missing;
    });
    QCOMPARE(start.folder, folder == u"~" ? QDir::homePath() : folder);
    QCOMPARE(start.file, file);
    // The deepest row, "/jobs/shot040/new/out", has five entries from itself up to "/", so five
    // lookups are enough for any climb that stops at the root.
    QVERIFY(asked.size() <= 5); // from the path up, never past the root
}

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"

// File menu commands through the real window, with scripted dialogs: reading
// scripts, writing them, and the New/Open/Add/Create/Exit/Clear commands.
#include "app/BatchGUI.h"
#include "filters/FileFilter.h"
#include "support/ScriptText.h"
#include "support/TestWindow.h"
#include "table/JobTableModel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Registers JobRow with the meta-type system so it can serve as a QTest data column and be read
// back with QFETCH in refusedValueShowsOnlyTheError.
Q_DECLARE_METATYPE(quillery::JobRow)

using namespace quillery;

namespace {

using Kind = FakeDialogs::Kind;

// The shared test window with what these commands' tests fill and look at.
struct Window : TestWindow {
    // Fields in a fixed order (renderer, scene, camera, render directory, start, end); several
    // tests use mid(1) to drop the renderer, which some commands keep.
    QStringList fields() const
    {
        return {gui.jtfRenderExe->text(), gui.jtfScene->text(),      gui.jtfCamera->text(),
                gui.jtfRD->text(),        gui.jtfstartFrame->text(), gui.jtfendFrame->text()};
    }
    // Rows are named old0.mb, old1.mb and so on, enabled, with every other cell empty;
    // addToScriptAppends relies on these names to check where new rows go.
    void addRows(int count)
    {
        for (int i = 0; i < count; ++i)
            gui.tableModel->addRow({QStringLiteral("old%1.mb").arg(i), {}, {}, {}, {}, true});
    }
    // Opens `path` through File > Add to Script.
    void addScript(const QString &path)
    {
        // Picks with filter index 1, which openDialogRequest shows is the .bat filter that the Add
        // chooser starts with.
        dialogs.choices.push_back(FakeDialogs::pick(path, 1));
        gui.ListenerFileAdd();
    }
    // A window with something everywhere that the commands may clear or keep.
    void fill()
    {
        // Every field, the task choice, the log option and all four overrides (each with menu item
        // 2 checked) are set away from a fresh window's values, so any reset or keep shows up in a
        // comparison.
        addRows(3);
        gui.jtfScene->setText(QStringLiteral("s.mb"));
        gui.jtfRD->setText(QStringLiteral("out"));
        gui.jtfCamera->setText(QStringLiteral("cam"));
        gui.jtfstartFrame->setText(QStringLiteral("1"));
        gui.jtfendFrame->setText(QStringLiteral("9"));
        gui.jtfRenderExe->setText(mayaRenderExe);
        gui.jtfTaskOpen->setText(QStringLiteral("notes.txt"));
        gui.jcbTask->setCurrentIndex(int(TaskIndex::Shutdown));
        gui.editMenuLogOn->setChecked(true);
        gui.options.fType = QStringLiteral("png");
        gui.options.res = 2;
        gui.options.vFlag = 3;
        gui.options.nFlag = 4;
        for (OverrideOption option :
             {OverrideOption::FType, OverrideOption::Res, OverrideOption::VFlag, OverrideOption::NFlag})
            gui.overrideItem(option, 2)->setChecked(true);
    }
};

// Writes each line in the local 8-bit encoding with a CR LF ending, as a Windows batch file has,
// and returns the full path; qFatal stops the whole run if the file cannot be opened.
QString writeScript(const QTemporaryDir &dir, const QString &name, const QStringList &lines)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (const QString &line : lines)
        file.write(line.toLocal8Bit() + "\r\n");
    return path;
}

// Splits on an optional CR followed by LF and drops empty pieces, so output in either line-ending
// style compares as plain lines; a file that cannot be opened gives an empty list, and value(0) on
// that list is an empty string.
QStringList readLines(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(file.readAll())
        .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

// The pattern is anchored, so only a warning that begins with "Error reading" is expected and
// hidden; if no such warning is logged, QtTest fails the test.
void expectReadError()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error reading")));
}

// The warnings shown, as FakeDialogs::boxes gives them for boxes of no window.
QStringList warningsShown(const FakeDialogs &dialogs)
{
    // filter() keeps every entry that contains "Warning|", which drops any other kind of box from
    // the list.
    return dialogs.boxes(nullptr).filter(QStringLiteral("Warning|"));
}

// The one entry a failed read must produce, in the kind|title|text form used by boxes().
const QStringList readError{QStringLiteral("Warning|Sorry!|Error reading file!")};

} // namespace

// Each test builds its own Window and temporary folder, so no state is shared between test
// functions or data rows.
class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Reading
    void readsFullBatchScript();
    void readerCases_data();
    void readerCases();
    void failingLineKeepsEarlierRows_data();
    void failingLineKeepsEarlierRows();
    void atSignInsideScenePathIsACommandLine();
    void openDialogRequest();
    void addToScriptAppends();

    // Writing
    void saveDialogRequestAndCancel();
    void formatFollowsNameAndFilter_data();
    void formatFollowsNameAndFilter();
    void writeFailureIsReported();
    void refusedValueShowsOnlyTheError_data();
    void refusedValueShowsOnlyTheError();
    void writtenScriptReadsBack_data();
    void writtenScriptReadsBack();

    // Commands
    void newScript_data();
    void newScript();
    void readsEveryKindOfWrittenScript_data();
    void readsEveryKindOfWrittenScript();
    void readsRegularFilesOnly();
    void openScriptClearsOnlyOnApproval_data();
    void openScriptClearsOnlyOnApproval();
    void openScriptAnsweredNoChangesNothing();
    void createOnEmptyTableWarns_data();
    void createOnEmptyTableWarns();
    void exitEndsWithStatusZero();
    void clearEmptiesOnlyTheFields();
};

// A full batch script with a header, three jobs and a log-off footer is read through File > Add to
// Script; quoted paths with blanks must come through whole.
void FileCommandsTest::readsFullBatchScript()
{
    QTemporaryDir dir;
    const QString path =
        writeScript(dir, QStringLiteral("jobs.bat"),
                    batchHeader(QStringLiteral("@echo Rendering a total of 30 frames across 3 shots."))
                        + QStringList{
                            commandLine(QStringLiteral(R"(-s 1 -e 10 -cam cam1 -rd "D:\out one")"),
                                        QStringLiteral(R"(C:\scenes\shot 1.mb)")),
                            commandLine(QStringLiteral(R"(-s 11 -e 20 -cam cam2 -rd "D:\out")"),
                                        QStringLiteral(R"(C:\scenes\shot2.mb)")),
                            commandLine(QStringLiteral(R"(-s 21 -e 30 -cam cam3 -rd "D:\out three")"),
                                        QStringLiteral(R"(C:\scenes\shot3.ma)")),
                            QStringLiteral("@echo Logging off"),
                            QStringLiteral("shutdown -l"),
                        });
    Window w;
    w.addScript(path);

    QCOMPARE(w.dialogs.callsOf(Kind::Warning).size(), size_t(0));
    const auto &rows = w.gui.tableModel->rows();
    QCOMPARE(rows.size(), size_t(3));
    QCOMPARE(rows[0],
             (JobRow{QStringLiteral(R"(C:\scenes\shot 1.mb)"), QStringLiteral("cam1"), QStringLiteral("1"),
                     QStringLiteral("10"), QStringLiteral(R"(D:\out one)"), true}));
    QCOMPARE(rows[2].scene, QStringLiteral(R"(C:\scenes\shot3.ma)"));
    // The closing "shutdown -l" line selects the Logoff task.
    QCOMPARE(w.gui.jcbTask->currentIndex(), int(TaskIndex::Logoff));
    // After the read, the job fields show the last job read, here shot3 with frames 21 to 30.
    QCOMPARE(w.fields(),
             (QStringList{mayaRenderExe, QStringLiteral(R"(C:\scenes\shot3.ma)"), QStringLiteral("cam3"),
                          QStringLiteral(R"(D:\out three)"), QStringLiteral("21"), QStringLiteral("30")}));
}

void FileCommandsTest::readerCases_data()
{
    // Both command lines carry the options: the table holds one set for all jobs.
    QTest::addColumn<QString>("options");
    // 2 when both lines are read, 0 when the first line already fails.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("fType");
    QTest::addColumn<int>("res");
    QTest::addColumn<int>("vFlag");
    QTest::addColumn<int>("nFlag");
    // Checked item of File Type, Resolution, Verbosity, Cores ("No override" = 0).
    QTest::addColumn<QList<int>>("items");

    const QList<int> none{0, 0, 0, 0};
    // Keywords are matched without regard to case; the expected menu items here are 1 for the file
    // type, none for resolution, and 4 each for verbosity and cores.
    QTest::newRow("capital keywords") << QStringLiteral("-S 1 -E 5 -CAM c -OF png -MR:V 3 -N 4") << 2 << "png"
                                      << 0 << 3 << 4 << QList<int>{1, 0, 4, 4};
    // The value keeps its upper case, and no File Type menu item is checked for it; in the same
    // way, the values 9 and 0 in the next two rows are stored without checking any item.
    QTest::newRow("-of PNG") << QStringLiteral("-of PNG") << 2 << "PNG" << 0 << -1 << -1 << none;
    QTest::newRow("-mr:v 9") << QStringLiteral("-mr:v 9") << 2 << "0" << 0 << 9 << -1 << none;
    QTest::newRow("-n 0") << QStringLiteral("-n 0") << 2 << "0" << 0 << -1 << 0 << none;
    // The two resolution rows pick different items (2 and 4), and the order of -x and -y on the
    // line makes no difference.
    QTest::newRow("-x 1280 -y 720") << QStringLiteral("-x 1280 -y 720") << 2 << "0" << 2 << -1 << -1
                                    << QList<int>{0, 2, 0, 0};
    QTest::newRow("-y 360 -x 640") << QStringLiteral("-y 360 -x 640") << 2 << "0" << 4 << -1 << -1
                                   << QList<int>{0, 4, 0, 0};
    // A line that fails sets nothing: the overrides stay as they were.
    QTest::newRow("bad -x") << QStringLiteral("-of tga -x wide") << 0 << "0" << 0 << -1 << -1 << none;
    // A width and height pair that matches no resolution menu item fails the read, just as a
    // non-numeric value does.
    QTest::newRow("-x 1920 -y 720, no resolution of the menu")
        << QStringLiteral("-x 1920 -y 720") << 0 << "0" << 0 << -1 << -1 << none;
}

void FileCommandsTest::readerCases()
{
    QFETCH(QString, options);
    QFETCH(int, rows);
    QFETCH(QString, fType);
    QFETCH(int, res);
    QFETCH(int, vFlag);
    QFETCH(int, nFlag);
    QFETCH(QList<int>, items);

    QTemporaryDir dir;
    const QString path = writeScript(
        dir, QStringLiteral("s.bat"),
        {commandLine(options, QStringLiteral("a.mb")), commandLine(options, QStringLiteral("b.mb"))});
    Window w;
    // The data rows only use 2 or 0, so fewer than 2 rows means the read failed on the first line.
    const bool fails = rows < 2;
    if (fails)
        expectReadError();
    w.addScript(path);

    QCOMPARE(int(w.gui.tableModel->rows().size()), rows);
    QCOMPARE(w.gui.options.fType, fType);
    QCOMPARE(w.gui.options.res, res);
    QCOMPARE(w.gui.options.vFlag, vFlag);
    QCOMPARE(w.gui.options.nFlag, nFlag);
    QCOMPARE((QList<int>{w.checkedItem(OverrideOption::FType), w.checkedItem(OverrideOption::Res),
                         w.checkedItem(OverrideOption::VFlag), w.checkedItem(OverrideOption::NFlag)}),
             items);
    // A failed read shows exactly one warning; a good read shows none.
    QCOMPARE(w.dialogs.callsOf(Kind::Warning).size(), size_t(fails ? 1 : 0));
}

void FileCommandsTest::failingLineKeepsEarlierRows_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("failingLine"); // counted from 1
    const QString job = commandLine(QStringLiteral("-s 1 -e 2"), QStringLiteral("a.mb"));
    QTest::newRow("quoted path that does not end the script")
        << QStringList{job, QStringLiteral(R"("C:\notes.txt")"), job, QStringLiteral("@pause")} << 1 << 3;
    QTest::newRow("shell line after a job") << QStringList{job, QStringLiteral("#!/bin/bash"), job} << 1 << 2;
    QTest::newRow("unknown bare renderer")
        << QStringList{job, QStringLiteral(R"(Render -r file "b.mb")")} << 1 << 2;
    QTest::newRow("quote never closed")
        << QStringList{job, commandLine({}, QStringLiteral("b.mb\"x"))} << 1 << 2;
    // Cores given only on a later job fail that line, since all jobs share one set of options.
    QTest::newRow("cores on the second job only")
        << QStringList{job, commandLine(QStringLiteral("-n 4 -s 1 -e 2"), QStringLiteral("b.mb"))} << 1 << 2;
}

void FileCommandsTest::failingLineKeepsEarlierRows()
{
    QFETCH(QStringList, lines);
    QFETCH(int, rows);
    QFETCH(int, failingLine);
    QTemporaryDir dir;
    Window w;
    // The task is set beforehand to show that a failed read leaves it untouched.
    w.gui.jcbTask->setCurrentIndex(int(TaskIndex::Shutdown));
    expectReadError();
    w.addScript(writeScript(dir, QStringLiteral("s.bat"), lines));

    QCOMPARE(int(w.gui.tableModel->rows().size()), rows);
    QCOMPARE(w.gui.jcbTask->currentIndex(), int(TaskIndex::Shutdown));
    QCOMPARE(warningsShown(w.dialogs), readError);
    // The box says which line stopped the reading.
    QVERIFY(w.dialogs.calls.back().detail.startsWith(QStringLiteral("line %1 ").arg(failingLine)));
}

// An "@" inside a quoted scene path must not make the line count as an "@" command; it stays a job
// line and is read without a warning.
void FileCommandsTest::atSignInsideScenePathIsACommandLine()
{
    QTemporaryDir dir;
    const QString scene = QStringLiteral(R"(C:\scenes\shot@2.mb)");
    Window w;
    w.addScript(writeScript(dir, QStringLiteral("s.bat"),
                            {QStringLiteral("@echo."), commandLine(QStringLiteral("-s 4"), scene)}));
    QCOMPARE(w.gui.tableModel->rows().size(), size_t(1));
    QCOMPARE(w.gui.tableModel->rows()[0].scene, scene);
    QCOMPARE(w.dialogs.callsOf(Kind::Warning).size(), size_t(0));
}

// File > Add asks no question first; its chooser has no title, approve text or start path, offers
// the batch filter and then the .bat filter with the .bat one preselected, plus an all-files
// choice.
void FileCommandsTest::openDialogRequest()
{
    Window w;
    w.fill();
    const auto before = w.gui.tableModel->rows();
    w.dialogs.choices.push_back(FakeDialogs::cancel());
    w.gui.ListenerFileAdd();

    QCOMPARE(w.dialogs.calls.size(), size_t(1)); // no question: Add asks nothing
    const FileChooserRequest &request = w.dialogs.calls[0].request;
    QCOMPARE(request.kind, FileChooserRequest::Kind::Open);
    QCOMPARE(request.parent, &w.gui);
    QVERIFY(request.title.isEmpty());
    QVERIFY(request.approveText.isEmpty());
    QVERIFY(request.startPath.isEmpty());
    QCOMPARE(request.filters.size(), size_t(2));
    QVERIFY(dynamic_cast<const BatchFilter *>(request.filters[0].get()));
    QVERIFY(dynamic_cast<const BatFilter *>(request.filters[1].get()));
    QCOMPARE(request.currentFilter, 1);
    QVERIFY(request.allFilesChoice);
    QCOMPARE(w.gui.tableModel->rows(), before); // cancelled: nothing changed
}

// New rows go after the existing ones; the file type override, which the file does not name, stays
// as it was, while "-n 2" sets the cores.
void FileCommandsTest::addToScriptAppends()
{
    QTemporaryDir dir;
    Window w;
    w.addRows(2);
    w.gui.options.fType = QStringLiteral("tga");
    w.gui.overrideItem(OverrideOption::FType, 2)->setChecked(true);
    w.addScript(writeScript(dir, QStringLiteral("s.bat"),
                            {commandLine(QStringLiteral("-n 2"), QStringLiteral("n0.mb")),
                             commandLine(QStringLiteral("-n 2"), QStringLiteral("n1.mb")),
                             commandLine(QStringLiteral("-n 2"), QStringLiteral("n2.mb"))}));

    QStringList scenes;
    for (const JobRow &row : w.gui.tableModel->rows())
        scenes << row.scene;
    QCOMPARE(scenes, QString::fromLatin1("old0.mb,old1.mb,n0.mb,n1.mb,n2.mb").split(u','));
    QCOMPARE(w.gui.options.fType, QStringLiteral("tga")); // not named by the file
    QCOMPARE(w.checkedItem(OverrideOption::FType), 2);
    QCOMPARE(w.gui.options.nFlag, 2);
}

void FileCommandsTest::saveDialogRequestAndCancel()
{
    QTemporaryDir dir;
    Window w;
    w.addRows(1);
    w.gui.jtfScene->setText(dir.filePath(QStringLiteral("shot.mb")));
    w.dialogs.choices.push_back(FakeDialogs::cancel());
    w.gui.ListenerCreate();

    QCOMPARE(w.dialogs.calls.size(), size_t(1)); // cancel: no message
    const FileChooserRequest &request = w.dialogs.calls[0].request;
    QCOMPARE(request.kind, FileChooserRequest::Kind::Save);
    QCOMPARE(request.parent, &w.gui);
    QCOMPARE(request.title, QStringLiteral("Create Batch File"));
    QCOMPARE(request.startPath, dir.filePath(QStringLiteral("shot.mb")));
    QStringList descriptions;
    for (const auto &filter : request.filters)
        descriptions << filter->getDescription();
    QCOMPARE(
        descriptions,
        (QStringList{QStringLiteral("Batch File (Mac .sh)"), QStringLiteral("Batch File (Windows .bat)")}));
    QCOMPARE(request.currentFilter, 1);
    QVERIFY(request.allFilesChoice);
    QVERIFY(QDir(dir.path()).isEmpty()); // nothing written
}

void FileCommandsTest::formatFollowsNameAndFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("jobs, .sh") << "jobs" << 0 << "jobs.sh"
                               << "#!/bin/bash";
    QTest::newRow("jobs, .bat") << "jobs" << 1 << "jobs.bat"
                                << "@echo.";
    QTest::newRow("jobs, all files") << "jobs" << -1 << "jobs.bat"
                                     << "@echo.";
    QTest::newRow("jobs.sh, .bat") << "jobs.sh" << 1 << "jobs.sh"
                                   << "#!/bin/bash";
    QTest::newRow("jobs.txt, .sh") << "jobs.txt" << 0 << "jobs.txt"
                                   << "@echo.";
    QTest::newRow("dotted folder, .sh") << "my.renders/jobs" << 0 << "my.renders/jobs.sh"
                                        << "#!/bin/bash";
}

void FileCommandsTest::formatFollowsNameAndFilter()
{
    QFETCH(QString, typed);
    QFETCH(int, filterIndex);
    QFETCH(QString, written);
    QFETCH(QString, firstLine);
    QTemporaryDir dir;
    // The dotted folder must exist so the last row's file can be written into it.
    QDir(dir.path()).mkdir(QStringLiteral("my.renders"));
    Window w;
    w.addRows(1);
    w.dialogs.choices.push_back(FakeDialogs::pick(dir.filePath(typed), filterIndex));
    w.gui.ListenerCreate();

    QCOMPARE(readLines(dir.filePath(written)).value(0), firstLine);
    // The chooser and then exactly one Information box.
    QCOMPARE(w.dialogs.calls.size(), size_t(2));
    const FakeDialogs::Call &message = w.dialogs.calls[1];
    QCOMPARE(message.kind, Kind::Information);
    QCOMPARE(message.title, QStringLiteral("Success"));
    QCOMPARE(message.text, QStringLiteral("Batch script created!"));
    QCOMPARE(message.owner, &w.gui);
}

void FileCommandsTest::writeFailureIsReported()
{
    QTemporaryDir dir;
    Window w;
    w.addRows(1);
    // The folder does not exist, so writing fails; filter 1 adds .bat to the name.
    w.dialogs.choices.push_back(FakeDialogs::pick(dir.filePath(QStringLiteral("missing/jobs")), 1));
    // The file and the system's reason go under the box's one line and to
    // the standard error stream.
    const QString detail = dir.filePath(QStringLiteral("missing/jobs.bat")) + u": No such file or directory";
    // Both expected warnings are matched in full; if either one is missing, QtTest fails the test.
    for (const QString &text :
         {QStringLiteral("Error Creating File"), QStringLiteral("Error Generating File")})
        QTest::ignoreMessage(QtWarningMsg, (text + u": " + detail).toUtf8().constData());
    w.gui.ListenerCreate();

    // Drops the first recorded call (the chooser) so only the message boxes remain.
    const auto messages = std::vector(w.dialogs.calls.begin() + 1, w.dialogs.calls.end());
    QVERIFY(!messages.empty());
    for (const FakeDialogs::Call &message : messages) {
        QCOMPARE(message.kind, Kind::Warning);
        QCOMPARE(message.title, QStringLiteral("Error"));
        QCOMPARE(message.owner, &w.gui);
        QCOMPARE(message.detail, detail);
    }
    QCOMPARE(messages.back().text, QStringLiteral("Error Generating File"));
    // The folder is missing, so creating the file failed first.
    QCOMPARE(messages.size(), size_t(2));
    QCOMPARE(messages.front().text, QStringLiteral("Error Creating File"));
}

// A value no script can carry is refused with the one error naming its cell
// and why, under the message and on standard error, and the old script stays.
void FileCommandsTest::refusedValueShowsOnlyTheError_data()
{
    // The refused row is added second, so every expected detail names row 2.
    QTest::addColumn<JobRow>("row");
    QTest::addColumn<QString>("detail"); // how the detail begins

    // A pasted line break would make the script run a command of its own.
    QTest::newRow("line break in a camera")
        << JobRow{QStringLiteral("a.mb"), QStringLiteral("cam1\nshutdown -s"), {}, {}, {}, true}
        << R"(row 2, column "Camera")";
    // A trailing blank is not trimmed, so "1001 " is refused as not a whole number.
    QTest::newRow("Start with a trailing blank")
        << JobRow{QStringLiteral("a.mb"), {}, QStringLiteral("1001 "), QStringLiteral("1010"), {}, true}
        << R"(row 2, column "Start" holds "1001 ", which is not a whole number)";
    QTest::newRow("camera of blanks") << JobRow{QStringLiteral("a.mb"), QStringLiteral(" "), {}, {}, {}, true}
                                      << R"(row 2, column "Camera" holds only blanks)";
}

// The file already holds one line; after the refusal it must still hold only that line, and only
// the "Error Generating File" warning may appear.
void FileCommandsTest::refusedValueShowsOnlyTheError()
{
    QFETCH(JobRow, row);
    QFETCH(QString, detail);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jobs.bat"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old script\r\n");
    }
    Window w;
    w.gui.tableModel->addRow(
        {QStringLiteral("first.mb"), {}, QStringLiteral("1"), QStringLiteral("2"), {}, true});
    w.gui.tableModel->addRow(row);
    w.dialogs.choices.push_back(FakeDialogs::pick(path, 1));
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^Error Generating File: ") + QRegularExpression::escape(detail)));
    w.gui.ListenerCreate();

    const auto messages = std::vector(w.dialogs.calls.begin() + 1, w.dialogs.calls.end());
    QCOMPARE(messages.size(), size_t(1));
    QCOMPARE(messages[0].kind, Kind::Warning);
    QCOMPARE(messages[0].title, QStringLiteral("Error"));
    QCOMPARE(messages[0].text, QStringLiteral("Error Generating File"));
    QVERIFY2(messages[0].detail.startsWith(detail), qPrintable(messages[0].detail));
    QCOMPARE(readLines(path), QStringList{QStringLiteral("old script")});
}

void FileCommandsTest::writtenScriptReadsBack_data()
{
    QTest::addColumn<bool>("testScript");
    QTest::newRow("full") << false;
    QTest::newRow("test") << true;
}

// A script written from a table and settings is read into a second window and must give back the
// same rows, task and options.
void FileCommandsTest::writtenScriptReadsBack()
{
    QFETCH(bool, testScript);
    QTemporaryDir dir;
    const QList<JobRow> jobs{
        {QStringLiteral(R"(C:\scenes\shot 1.mb)"), QStringLiteral("cam1"), QStringLiteral("1"),
         QStringLiteral("10"), QStringLiteral(R"(D:\out one)"), true},
        {QStringLiteral("shot2.ma"), {}, QStringLiteral("5"), QStringLiteral("8"), {}, true},
    };
    Window writer;
    // The second job has an empty camera and render directory, which must also read back empty.
    writer.gui.tableModel->appendRows(jobs);
    writer.gui.jtfRenderExe->setText(mayaRenderExe);
    writer.gui.jcbTask->setCurrentIndex(int(TaskIndex::Logoff));
    writer.gui.options.fType = QStringLiteral("png");
    writer.gui.options.res = 2;
    writer.gui.options.vFlag = 3;
    writer.gui.options.nFlag = 4;
    // "jobs" with filter 1 is written as jobs.bat, the file the reader opens below.
    writer.dialogs.choices.push_back(FakeDialogs::pick(dir.filePath(QStringLiteral("jobs")), 1));
    if (testScript)
        writer.gui.ListenerCreateTest();
    else
        writer.gui.ListenerCreate();

    Window reader;
    reader.addScript(dir.filePath(QStringLiteral("jobs.bat")));
    QCOMPARE(reader.dialogs.callsOf(Kind::Warning).size(), size_t(0));
    QList<JobRow> expected = jobs;
    // The expected rows change only in their end frames: a job written from 5 to 8 by the test
    // script reads back from 5 to 5.
    if (testScript) {
        for (JobRow &job : expected)
            job.end = job.start;
    }
    QCOMPARE(reader.gui.tableModel->rowList(), expected);
    QCOMPARE(reader.gui.jcbTask->currentIndex(), int(TaskIndex::Logoff));
    QCOMPARE(reader.gui.options.fType, QStringLiteral("png"));
    QCOMPARE(reader.gui.options.vFlag, 3);
    QCOMPARE(reader.gui.options.nFlag, 4);
    // The resolution survives a read: the next script gets "-x" and "-y" again.
    QCOMPARE(reader.gui.options.res, 2);
    QCOMPARE(reader.checkedItem(OverrideOption::Res), 2);
    QCOMPARE(reader.gui.jtfRenderExe->text(), mayaRenderExe);
}

void FileCommandsTest::newScript_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

// The question has no owner window; Yes resets the table, job fields and overrides to a fresh
// window's values, and No keeps the filled ones.
void FileCommandsTest::newScript()
{
    QFETCH(bool, yes);
    Window w;
    w.fill();
    // reference is a window never touched, giving the default values; before is a second filled
    // window, since w itself is the one that changes.
    const Window reference;
    Window before;
    before.fill();
    w.dialogs.answers.push_back(yes);
    w.gui.ListenerFileNew();

    QCOMPARE(w.dialogs.calls.size(), size_t(1));
    QCOMPARE(w.dialogs.calls[0].kind, Kind::Question);
    QCOMPARE(w.dialogs.calls[0].title, QStringLiteral("Select an Option"));
    QCOMPARE(w.dialogs.calls[0].text, QStringLiteral("Start a new render script?"));
    QCOMPARE(w.dialogs.calls[0].owner, nullptr);

    const Window &expected = yes ? reference : before;
    QCOMPARE(w.gui.tableModel->rows().size(), expected.gui.tableModel->rows().size());
    // mid(1) skips the renderer, which is kept either way and checked below.
    QCOMPARE(w.fields().mid(1), expected.fields().mid(1));
    QCOMPARE(w.overrides(), expected.overrides());
    for (OverrideOption option :
         {OverrideOption::FType, OverrideOption::Res, OverrideOption::VFlag, OverrideOption::NFlag})
        QCOMPARE(w.checkedItem(option), expected.checkedItem(option));
    // Kept either way.
    QCOMPARE(w.gui.jtfRenderExe->text(), mayaRenderExe);
    QCOMPARE(w.gui.jcbTask->currentIndex(), int(TaskIndex::Shutdown));
    QCOMPARE(w.gui.jtfTaskOpen->text(), QStringLiteral("notes.txt"));
    QVERIFY(w.gui.editMenuLogOn->isChecked());
}

// What the writer writes with an empty renderer field, with a file to open and
// as a shell script reads back into the window.
void FileCommandsTest::readsEveryKindOfWrittenScript_data()
{
    // The writer's choices for the file name, the filter, the renderer text and the task; taskRead
    // is the task the reader must end up with.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter"); // 0 = ".sh", 1 = ".bat"
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("taskRead");

    QTest::newRow("bare Render.exe") << "jobs" << 1 << QString() << int(TaskIndex::Logoff)
                                     << int(TaskIndex::Logoff);
    QTest::newRow("open file") << "jobs" << 1 << mayaRenderExe << int(TaskIndex::OpenFile)
                               << int(TaskIndex::OpenFile);
    // The shell script does not carry the open-file task, so the reader keeps the Shutdown task it
    // already had.
    QTest::newRow("shell keeps the task")
        << "jobs" << 0 << QString() << int(TaskIndex::OpenFile) << int(TaskIndex::Shutdown);
}

void FileCommandsTest::readsEveryKindOfWrittenScript()
{
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QString, renderer);
    QFETCH(int, task);
    QFETCH(int, taskRead);

    QTemporaryDir dir;
    // The '%', '$' and blanks in the scene, and the render directory that ends in a backslash,
    // must all come back unchanged from either kind of script.
    const QList<JobRow> jobs{{QStringLiteral(R"(C:\scenes\50% $x\shot 1.mb)"), QStringLiteral("cam1"),
                              QStringLiteral("1"), QStringLiteral("10"), QStringLiteral(R"(D:\)"), true}};
    const QString fileToOpen = QStringLiteral(R"(C:\docs\100% done.txt)");
    Window writer;
    writer.gui.tableModel->appendRows(jobs);
    writer.gui.jtfRenderExe->setText(renderer);
    writer.gui.jtfTaskOpen->setText(fileToOpen);
    writer.gui.jcbTask->setCurrentIndex(task);
    writer.dialogs.choices.push_back(FakeDialogs::pick(dir.filePath(name), filter));
    writer.gui.ListenerCreate();
    QCOMPARE(writer.dialogs.callsOf(Kind::Warning).size(), size_t(0));

    Window reader;
    // The reader starts with other values so the test shows which of them the read overwrites.
    reader.gui.jtfRenderExe->setText(QStringLiteral("old.exe"));
    reader.gui.jcbTask->setCurrentIndex(int(TaskIndex::Shutdown));
    reader.addScript(dir.filePath(name + (filter == 0 ? QStringLiteral(".sh") : QStringLiteral(".bat"))));
    QCOMPARE(reader.dialogs.callsOf(Kind::Warning).size(), size_t(0));
    QCOMPARE(reader.gui.tableModel->rowList(), jobs);
    QCOMPARE(reader.gui.jtfRenderExe->text(), renderer);
    QCOMPARE(reader.gui.jcbTask->currentIndex(), taskRead);
    // The file-to-open field is filled and enabled only when the task read is OpenFile; otherwise
    // it is empty and disabled.
    const bool openFile = taskRead == int(TaskIndex::OpenFile);
    QCOMPARE(reader.gui.jtfTaskOpen->text(), openFile ? fileToOpen : QString());
    QCOMPARE(reader.gui.jtfTaskOpen->isEnabled(), openFile);
}

// A device and a folder are both refused with the read error, and the row already in the table
// stays.
void FileCommandsTest::readsRegularFilesOnly()
{
    QTemporaryDir dir;
    for (const QString &path : {QStringLiteral("/dev/zero"), dir.path()}) {
        Window w;
        w.addRows(1);
        expectReadError();
        w.addScript(path);
        QCOMPARE(w.gui.tableModel->rowCount(), 1);
        QCOMPARE(warningsShown(w.dialogs), readError);
    }
}

void FileCommandsTest::openScriptClearsOnlyOnApproval_data()
{
    // A path starting with '/' marks an approved file that cannot be read; "s.bat" stands for the
    // script written in the test.
    QTest::addColumn<QString>("file"); // the file approved; none for Cancel
    QTest::newRow("Cancel keeps everything") << QString();
    QTest::newRow("approved device that cannot be read keeps everything") << "/dev/zero";
    QTest::newRow("approved script replaces the table") << "s.bat";
}

void FileCommandsTest::openScriptClearsOnlyOnApproval()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString path =
        writeScript(dir, QStringLiteral("s.bat"), {commandLine({}, QStringLiteral("new.mb"))});
    const bool unreadable = file.startsWith(u'/');
    Window w;
    w.fill();
    Window before;
    before.fill();
    // The Yes to the discard question is queued first; the chooser's answer comes after it.
    w.dialogs.answers.push_back(true);
    w.dialogs.choices.push_back(file.isEmpty() ? FakeDialogs::cancel()
                                               : FakeDialogs::pick(unreadable ? file : path, 1));
    if (unreadable)
        expectReadError();
    w.gui.ListenerFileOpen();

    // The question and the chooser, plus the read error when the file cannot be read.
    QCOMPARE(w.dialogs.calls.size(), size_t(unreadable ? 3 : 2));
    QCOMPARE(w.dialogs.calls[0].text, QStringLiteral("Discard current render data?"));
    QCOMPARE(w.dialogs.calls[0].title, QStringLiteral("Select an Option"));
    QCOMPARE(w.dialogs.calls[0].owner, nullptr);
    QCOMPARE(w.dialogs.calls[1].kind, Kind::ChooseFile);
    // The task is left as Shutdown in every case, even after a successful open.
    QCOMPARE(w.gui.jcbTask->currentIndex(), int(TaskIndex::Shutdown));
    if (unreadable)
        QCOMPARE(w.dialogs.calls[2].text, QStringLiteral("Error reading file!"));
    if (file.isEmpty() || unreadable) {
        QCOMPARE(w.gui.tableModel->rowList(), before.gui.tableModel->rowList());
        QCOMPARE(w.fields(), before.fields());
        // Nothing was discarded: the overrides still hold the filled values.
        QCOMPARE(w.overrides(), (QVariantList{QStringLiteral("png"), 2, 3, 4}));
        QCOMPARE(w.checkedItem(OverrideOption::NFlag), 2);
        return;
    }
    QCOMPARE(w.gui.tableModel->rowCount(), 1);
    QCOMPARE(w.gui.tableModel->rowList().first().scene, QStringLiteral("new.mb"));
    // The renderer is kept, the scene field shows the one job read, and the other fields are empty
    // because that job has no camera, frames or render directory.
    QCOMPARE(w.fields(), (QStringList{mayaRenderExe, QStringLiteral("new.mb"), {}, {}, {}, {}}));
    // The script names no options, so the overrides return to a fresh window's values.
    QCOMPARE(w.gui.options.fType, QStringLiteral("0"));
    QCOMPARE(w.gui.options.res, 0);
    QCOMPARE(w.checkedItem(OverrideOption::NFlag), 0);
}

void FileCommandsTest::openScriptAnsweredNoChangesNothing()
{
    Window w;
    w.fill();
    w.dialogs.answers.push_back(false);
    w.gui.ListenerFileOpen();
    // Answering No ends the command before the chooser opens, and nothing changes.
    QCOMPARE(w.dialogs.calls.size(), size_t(1)); // no file dialog
    QCOMPARE(w.gui.tableModel->rowCount(), 3);
    QCOMPARE(w.gui.jtfScene->text(), QStringLiteral("s.mb"));
    QCOMPARE(w.gui.options.res, 2);
}

void FileCommandsTest::createOnEmptyTableWarns_data()
{
    QTest::addColumn<bool>("testScript");
    QTest::addColumn<QString>("message");
    // The two commands word the same warning differently.
    QTest::newRow("Create Batch Script") << false << "No data available. Remember to click 'Add Render Line'";
    QTest::newRow("Create Test Script") << true << "No data available. Remember to press Add Render Line";
}

void FileCommandsTest::createOnEmptyTableWarns()
{
    QFETCH(bool, testScript);
    QFETCH(QString, message);
    Window w;
    // Wrapped in a lambda so the same command can be run again after a row is added.
    const auto create = [&] { testScript ? w.gui.ListenerCreateTest() : w.gui.ListenerCreate(); };
    create();
    QCOMPARE(w.dialogs.calls.size(), size_t(1));
    QCOMPARE(w.dialogs.calls[0].kind, Kind::Warning);
    QCOMPARE(w.dialogs.calls[0].title, QStringLiteral("Oops."));
    QCOMPARE(w.dialogs.calls[0].text, message);
    QCOMPARE(w.dialogs.calls[0].owner, &w.gui);

    // A disabled row still counts: the save dialog opens.
    w.dialogs.clearLog();
    // The last value false makes the row disabled; the save chooser must open even so.
    w.gui.tableModel->addRow({QStringLiteral("a.mb"), {}, {}, {}, {}, false});
    create();
    QCOMPARE(w.dialogs.calls.size(), size_t(1));
    QCOMPARE(w.dialogs.calls[0].kind, Kind::ChooseFile);
}

void FileCommandsTest::exitEndsWithStatusZero()
{
    Window w;
    w.fill();
    w.gui.ListenerFileExit();
    // Exit asks nothing and ends with status 0.
    QCOMPARE(w.exits, QList<int>{0});
    QVERIFY(w.dialogs.calls.empty());
}

void FileCommandsTest::clearEmptiesOnlyTheFields()
{
    Window w;
    w.fill();
    // Clear empties the scene, camera, render directory and frame fields but keeps the renderer,
    // the table and the overrides, and shows no dialog.
    w.gui.ListenerEditClear();
    QCOMPARE(w.fields(), (QStringList{mayaRenderExe, {}, {}, {}, {}, {}}));
    QCOMPARE(w.gui.tableModel->rowCount(), 3);
    QCOMPARE(w.gui.options.fType, QStringLiteral("png"));
    QCOMPARE(w.checkedItem(OverrideOption::Res), 2);
    QVERIFY(w.dialogs.calls.empty());
}

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"

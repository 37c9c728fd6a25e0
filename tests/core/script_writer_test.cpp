// The script writer: target and format choice, frame texts, totals, whole
// written files in both formats, and what a failed write leaves behind.
#include "script/ScriptWriter.h"
#include "support/ScriptText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// Registers these types with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// them as columns of data-driven tests.
Q_DECLARE_METATYPE(quillery::ScriptFormat)
Q_DECLARE_METATYPE(quillery::ScriptMode)
Q_DECLARE_METATYPE(QList<quillery::JobRow>)
Q_DECLARE_METATYPE(quillery::ScriptInput)

using namespace quillery;

namespace {

// Builds an enabled-by-default row with no camera and no render folder, so the command line for it
// holds only the scene and whatever frames are given.
JobRow job(const QString &scene, const QString &start, const QString &end, bool enabled = true)
{
    // The fields go in the same order as the braced rows below: scene, camera, Start, End, render
    // folder, enabled.
    return {scene, {}, start, end, {}, enabled};
}

// Row 0 is disabled and row 2 has no scene, so the log numbers show that rows
// are numbered by their place in the whole table.
ScriptInput sampleInput(ScriptMode mode, TaskIndex task, const QString &fileToOpen = {})
{
    // The table these rows make: row 1 is disabled, row 2 has every field, row 3 has an empty
    // scene, and row 4 is a single frame. Only rows 2 and 4 yield commands.
    ScriptInput input;
    input.rows = {
        {QStringLiteral("a.mb"), QStringLiteral("cam"), QStringLiteral("1"), QStringLiteral("5"),
         QStringLiteral("out"), false},
        {QStringLiteral(R"(C:\scenes\shot1.mb)"), QStringLiteral("cam1"), QStringLiteral("1"),
         QStringLiteral("10"), QStringLiteral(R"(D:\out)"), true},
        {QString(), QStringLiteral("cam"), QStringLiteral("1"), QStringLiteral("5"), {}, true},
        job(QStringLiteral("shot2.ma"), QStringLiteral("5"), QStringLiteral("5")),
    };
    // With logs on, each command is sent to a log named after the script and the row's place in
    // the table, such as jobs.bat_2_log.txt.
    input.options.renderLogs = true;
    input.mode = mode;
    // The task is a pair: what to do after rendering, and the file to open when that task is
    // OpenFile.
    input.task = {task, fileToOpen};
    return input;
}

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened reads as a marker that no real script holds. It then never
    // compares equal to an empty file or to an expected script.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// What a write reported, in the order the window shows it; empty when the
// script was written and no creation failed.
QList<WriteProblem> reported(const WriteResult &result)
{
    // The creation problem comes before the write problem. This order is what missingFolder
    // expects when both are set.
    QList<WriteProblem> kinds;
    if (result.creation)
        kinds << result.creation->kind;
    if (result.problem)
        kinds << result.problem->kind;
    return kinds;
}

// True only when the file opened and every byte was taken. A short write counts as a failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Files may grow to `bytes` and no further while it lives, as on a nearly
// full disk: a write past that fails with EFBIG instead of raising the signal
// that would end the test.
class FileSizeLimit {
public:
    // SIGXFSZ is set to ignore before the limit takes hold, and the old handler is kept for the
    // destructor. A write past the limit then fails with EFBIG instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes)
        : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        // The old limits are saved first so the destructor can put back exactly what was there.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        // The soft limit may not rise above the hard one, so a wish above rlim_max is held to it.
        limited.rlim_cur = std::min(bytes, m_saved.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is restored before the handler, so by the time SIGXFSZ has its old handler again,
    // the small limit that would raise it is gone.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // Copying is disabled so that only one object restores the saved state, and only once.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // The signal disposition that was in force before, as std::signal returned it.
    void (*m_handler)(int);
    // The soft and hard file-size limits that were in force before.
    rlimit m_saved{};
};

// While it lives, root too is held to the folders' permissions (no
// CAP_DAC_OVERRIDE), so a folder without write permission takes no new file.
class WithoutFileOverride {
public:
    // With version 3 of the capability header, capget fills two data words. CAP_DAC_OVERRIDE has a
    // number below 32, so its bit lies in the first word. Only the effective set loses it. The
    // permitted set keeps it, which is what lets the destructor raise it again.
    WithoutFileOverride()
    {
        syscall(SYS_capget, &m_header, m_saved);
        // A copy is changed so that m_saved still holds the sets to restore.
        __user_cap_data_struct held[2] = {m_saved[0], m_saved[1]};
        held[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &m_header, held);
    }
    // Sets the capabilities back to the ones read in the constructor, including CAP_DAC_OVERRIDE
    // if the process held it.
    ~WithoutFileOverride() { syscall(SYS_capset, &m_header, m_saved); }
    WithoutFileOverride(const WithoutFileOverride &) = delete;
    WithoutFileOverride &operator=(const WithoutFileOverride &) = delete;

private:
    // Version 3 header with pid 0, which names the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Two data words, as version 3 of the capability interface requires.
    __user_cap_data_struct m_saved[2]{};
};

// Whether the folder takes no new file, even for this process.
bool takesNoNewFile(const QString &folder)
{
    // The open creates a file named probe when the folder takes new files. In that case each
    // caller skips its test, so the leftover file does not change what is checked.
    QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    return !probe.open(QIODevice::WriteOnly);
}

} // namespace

// Each slot ending in _data builds the rows for the slot of the same name without the suffix;
// QTest runs that slot once per row.
class ScriptWriterTest : public QObject {
    Q_OBJECT
private slots:
    void chooseTarget_data();
    void chooseTarget();
    void totals_data();
    void totals();
    void wholeFile_data();
    void wholeFile();
    void lineEndings();
    void largeScriptWrittenWhole_data();
    void largeScriptWrittenWhole();
    void replacesLongerFileWhole();
    void failedWriteKeepsExistingFile_data();
    void failedWriteKeepsExistingFile();
    void newTargetWithBadFrameIsLeftEmpty();
    void missingFolder_data();
    void missingFolder();
    void refusals_data();
    void refusals();
    void batchLineLimit_data();
    void batchLineLimit();
    void utf8Encoding_data();
    void utf8Encoding();
    void danglingLinkTarget();
    void lockedFolderWritesInPlace();
    void fullDiskKeepsOldScript_data();
    void fullDiskKeepsOldScript();
    void fullDiskInPlaceIsAFailure();
};

// Columns: the name as typed, whether the shell filter was chosen in the dialog, and the path and
// format expected. Only the last path component's suffix counts, and ".sh" is matched without
// regard to case. A name with no suffix gets one from the filter. Any other suffix keeps the name
// as it is and gives a batch script.
void ScriptWriterTest::chooseTarget_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("shellFilter");
    QTest::addColumn<QString>("path");
    QTest::addColumn<ScriptFormat>("format");

    const auto batch = ScriptFormat::Batch;
    const auto shell = ScriptFormat::Shell;
    // No suffix in the name, so the filter decides: ".sh" is added and the format is shell.
    QTest::newRow("no dot, .sh filter") << "/r/jobs" << true << "/r/jobs.sh" << shell;
    QTest::newRow("no dot, other filter") << "/r/jobs" << false << "/r/jobs.bat" << batch;
    // A typed ".sh" wins over the batch filter.
    QTest::newRow(".sh typed, .bat filter") << "/r/jobs.sh" << false << "/r/jobs.sh" << shell;
    QTest::newRow(".SH typed, .sh filter") << "/r/jobs.SH" << true << "/r/jobs.SH" << shell;
    QTest::newRow(".bat typed, .sh filter") << "/r/jobs.bat" << true << "/r/jobs.bat" << batch;
    // A suffix other than ".sh" is kept as typed, and the script is a batch script even under the
    // shell filter.
    QTest::newRow("other dot, .sh filter") << "/r/jobs.txt" << true << "/r/jobs.txt" << batch;
    // Only the last suffix counts: ".old" here, not ".sh".
    QTest::newRow(".sh inside the name") << "/r/jobs.sh.old" << true << "/r/jobs.sh.old" << batch;
    // A dot in a folder name is no suffix: the file name has none, so ".bat" is added.
    QTest::newRow("dotted folder, .bat")
        << "/r/my.renders/jobs" << false << "/r/my.renders/jobs.bat" << batch;
    QTest::newRow("folder ending .sh") << "/r/x.sh/jobs" << false << "/r/x.sh/jobs.bat" << batch;
    // A relative name is resolved against the current directory before a suffix is added.
    QTest::newRow("relative name") << "jobs" << false << QDir::current().absoluteFilePath("jobs.bat")
                                   << batch;
}

void ScriptWriterTest::chooseTarget()
{
    QFETCH(QString, selected);
    QFETCH(bool, shellFilter);
    QFETCH(QString, path);
    QFETCH(ScriptFormat, format);
    // Returns both the path and the format; each is checked on its own.
    const ScriptTarget target = quillery::chooseTarget(selected, shellFilter);
    QCOMPARE(target.path, path);
    QCOMPARE(target.format, format);
}

// Each row holds a table, a mode, and either the batch script's totals line or, when the write
// must fail, the detail that names the bad frame.
void ScriptWriterTest::totals_data()
{
    QTest::addColumn<QList<JobRow>>("rows");
    QTest::addColumn<ScriptMode>("mode");
    QTest::addColumn<QString>("totalsLine"); // or, when the write fails, the detail naming the frame

    // A shorthand so that rows can be written from plain C strings.
    const auto j = [](const char *scene, const char *start, const char *end, bool enabled = true) {
        return job(QLatin1String(scene), QLatin1String(start), QLatin1String(end), enabled);
    };
    const QList<JobRow> twoShots{j("a.mb", "1", "10"), j("b.mb", "5", "5")};
    // In full mode each row counts End - Start + 1 frames: 10 for 1-10 and 1 for 5-5, making 11.
    QTest::newRow("full 1-10 and 5-5")
        << twoShots << ScriptMode::Full << "@echo Rendering a total of 11 frames across 2 shots.";
    // In test mode each row counts one frame, so two rows make 2.
    QTest::newRow("test 1-10 and 5-5")
        << twoShots << ScriptMode::Test << "@echo Rendering a total of 2 frames across 2 shots.";
    // A disabled row and a row with an empty scene are not counted, so no total is printed, only
    // the count of shots.
    QTest::newRow("nothing counted") << QList<JobRow>{j("a.mb", "1", "10", false), j("", "1", "10")}
                                     << ScriptMode::Full << "@echo Rendering 0 shots.";
    // A scene of blanks is not empty, so the row counts as a shot with its frame.
    QTest::newRow("blank scene counts") << QList<JobRow>{j(" ", "1", "1")} << ScriptMode::Full
                                        << "@echo Rendering a total of 1 frames across 1 shots.";
    // With End empty the row is a shot with no frame count, and the line names only the shots.
    QTest::newRow("empty End") << QList<JobRow>{j("a.mb", "1", "")} << ScriptMode::Full
                               << "@echo Rendering 1 shots.";
    // 10 to 1 counts 1 - 10 + 1 = -8 frames. With no other row the line names only the shots.
    QTest::newRow("end before start")
        << QList<JobRow>{j("a.mb", "10", "1")} << ScriptMode::Full << "@echo Rendering 1 shots.";
    // The -8 of the first row is added as it is to the 20 of the second: 20 - 8 = 12.
    QTest::newRow("end before start, offset")
        << QList<JobRow>{j("a.mb", "10", "1"), j("b.mb", "1", "20")} << ScriptMode::Full
        << "@echo Rendering a total of 12 frames across 2 shots.";
    // A Start that is not a whole number refuses the script. The detail quotes the column and the
    // value.
    QTest::newRow("Start abc")
        << QList<JobRow>{j("a.mb", "abc", "5")} << ScriptMode::Full
        << R"(row 1, column "Start" holds "abc", which is not a whole number of frames)";
    // 500 equal rows, one of them with a trailing blank. The detail counts rows from 1, so index
    // 301 is "row 302", and the blank is not trimmed away before the value is read.
    QList<JobRow> many(500, j("a.mb", "1001", "1010"));
    many[301].start = QStringLiteral("1001 ");
    QTest::newRow("trailing blank in row 302")
        << many << ScriptMode::Full
        << R"(row 302, column "Start" holds "1001 ", which is not a whole number of frames)";
    // With End empty the Start is never read, so "abc" is no refusal here.
    QTest::newRow("Start abc, empty End")
        << QList<JobRow>{j("a.mb", "abc", "")} << ScriptMode::Full << "@echo Rendering 1 shots.";
    QTest::newRow("End xyz, full")
        << QList<JobRow>{j("a.mb", "3", "xyz")} << ScriptMode::Full
        << R"(row 1, column "End" holds "xyz", which is not a whole number of frames)";
    // A test script does not read End, so "xyz" passes in test mode but is refused in full mode.
    QTest::newRow("End xyz, test") << QList<JobRow>{j("a.mb", "3", "xyz")} << ScriptMode::Test
                                   << "@echo Rendering a total of 1 frames across 1 shots.";
    // Frames on a disabled row are not checked.
    QTest::newRow("bad frame on a disabled row")
        << QList<JobRow>{j("a.mb", "abc", "5", false)} << ScriptMode::Full << "@echo Rendering 0 shots.";
    // Each row spans 2^32 frames: more than a 32-bit total can hold.
    const QList<JobRow> widest{j("a.mb", "-2147483648", "2147483647"),
                               j("b.mb", "-2147483648", "2147483647")};
    // Each row counts 2147483647 - (-2147483648) + 1 = 4294967296 frames, and two rows make
    // 8589934592. That total fits only in a type wider than 32 bits.
    QTest::newRow("no overflow") << widest << ScriptMode::Full
                                 << "@echo Rendering a total of 8589934592 frames across 2 shots.";
}

void ScriptWriterTest::totals()
{
    QFETCH(QList<JobRow>, rows);
    QFETCH(ScriptMode, mode);
    QFETCH(QString, totalsLine);

    // No options are set here, so the script's lines depend only on the rows and the mode.
    ScriptInput input;
    input.rows = rows;
    input.mode = mode;
    const ScriptBytes script =
        scriptBytes(input, ScriptFormat::Batch, QStringLiteral("jobs.bat"), fixedClock);
    // The expected value alone tells a refusal from a written script: only refusal details begin
    // with "row ".
    const bool refused = totalsLine.startsWith(QStringLiteral("row "));
    QCOMPARE(script.ok(), !refused);
    // countTotals and scriptBytes must agree on which tables they refuse.
    QCOMPARE(countTotals(rows, mode).has_value(), !refused);
    if (script.ok()) {
        // The totals line is the sixth CR LF line of the batch script, after the header lines.
        QCOMPARE(QString::fromLocal8Bit(script.bytes).split(QStringLiteral("\r\n")).at(5), totalsLine);
    } else {
        // A refusal names the problem and gives the same text the user would see as the detail.
        QCOMPARE(script.problem->kind, WriteProblem::FrameNotANumber);
        QCOMPARE(script.problem->detail, totalsLine);
    }
}

// Each row gives a file name, a format, the input from sampleInput, and the lines the file must
// hold, without line ends. Rows 2 and 4 of the sample yield commands, and their logs carry those
// numbers. The camera and -rd appear only for the row that has them, and the task decides the
// closing lines of a batch script.
void ScriptWriterTest::wholeFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ScriptFormat>("format");
    QTest::addColumn<ScriptInput>("input");
    QTest::addColumn<QStringList>("expected");

    const QString full = QStringLiteral("@echo Rendering a total of 11 frames across 2 shots.");
    // The full-mode commands: row 2 has its camera, quoted render folder and quoted scene, and row
    // 4 has only its frames and scene.
    const QStringList fullCommands{
        QStringLiteral(R"(Render.exe -r file -s 1 -e 10 -cam cam1 -rd "D:\out" "C:\scenes\shot1.mb")"
                       R"( > jobs.bat_2_log.txt)"),
        QStringLiteral(R"(Render.exe -r file -s 5 -e 5 "shot2.ma" > jobs.bat_4_log.txt)")};
    const auto batch = ScriptFormat::Batch;

    QTest::newRow("batch, pause") << "jobs.bat" << batch << sampleInput(ScriptMode::Full, TaskIndex::Pause)
                                  << batchHeader(full) + fullCommands
            + QStringList{QStringLiteral("@echo Rendering completed"), QStringLiteral("@pause")};
    // With a file to open, the batch script ends by naming that file in quotes and then pausing.
    QTest::newRow("batch, open file")
        << "jobs.bat" << batch
        << sampleInput(ScriptMode::Full, TaskIndex::OpenFile, QStringLiteral(R"(D:\out\done.txt)"))
        << batchHeader(full) + fullCommands
            + QStringList{QStringLiteral(R"("D:\out\done.txt")"), QStringLiteral("@pause")};
    // With OpenFile but no file given, no line to open anything is written, and only the pause
    // follows the commands.
    QTest::newRow("batch, open file, empty field")
        << "jobs.bat" << batch << sampleInput(ScriptMode::Full, TaskIndex::OpenFile)
        << batchHeader(full) + fullCommands + QStringList{QStringLiteral("@pause")};
    QTest::newRow("batch, logoff") << "jobs.bat" << batch << sampleInput(ScriptMode::Full, TaskIndex::Logoff)
                                   << batchHeader(full) + fullCommands
            + QStringList{QStringLiteral("@echo Logging off"), QStringLiteral("shutdown -l")};
    // In test mode both -s and -e take the Start value, so row 2 renders 1 to 1.
    QTest::newRow("batch test script, shutdown")
        << "jobs.bat" << batch << sampleInput(ScriptMode::Test, TaskIndex::Shutdown)
        << batchHeader(QStringLiteral("@echo Rendering a total of 2 frames across 2 shots."))
            + QStringList{QStringLiteral(R"(Render.exe -r file -s 1 -e 1 -cam cam1 -rd "D:\out" )"
                                         R"("C:\scenes\shot1.mb" > jobs.bat_2_log.txt)"),
                          QStringLiteral(R"(Render.exe -r file -s 5 -e 5 "shot2.ma" > jobs.bat_4_log.txt)"),
                          QStringLiteral("@echo Shutting down"), QStringLiteral("shutdown -s")};
    // A shell script has only the shebang before its commands and writes nothing for the task,
    // here Shutdown. Its logs are named after jobs.sh.
    QTest::newRow("shell ignores the task")
        << "jobs.sh" << ScriptFormat::Shell << sampleInput(ScriptMode::Full, TaskIndex::Shutdown)
        << QStringList{
               QStringLiteral("#!/bin/bash"),
               QStringLiteral(R"(Render.exe -r file -s 1 -e 10 -cam cam1 -rd "D:\out" "C:\scenes\shot1.mb")"
                              R"( > jobs.sh_2_log.txt)"),
               QStringLiteral(R"(Render.exe -r file -s 5 -e 5 "shot2.ma" > jobs.sh_4_log.txt)")};
}

void ScriptWriterTest::wholeFile()
{
    QFETCH(QString, name);
    QFETCH(ScriptFormat, format);
    QFETCH(ScriptInput, input);
    QFETCH(QStringList, expected);

    // A new temporary folder for each row, so no target exists before the write.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    // A good write reports nothing: no creation problem and no write problem.
    QCOMPARE(reported(writeScript({path, format}, input, fixedClock)), QList<WriteProblem>{});

    const QByteArray terminator = format == ScriptFormat::Batch ? "\r\n" : "\n";
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.endsWith(terminator));
    // The final terminator is cut off before splitting on LF. A batch line then still ends with
    // CR, except the last, which lost its CR LF with the chop.
    const QList<QByteArray> lines = bytes.chopped(terminator.size()).split('\n');
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (format == ScriptFormat::Batch) {
            // Each batch line but the last must end with CR, which shows that it ended with CR LF
            // in the file.
            QVERIFY2(i == lines.size() - 1 || line.endsWith('\r'), "batch line without CR LF");
            line.chop(i == lines.size() - 1 ? 0 : 1);
        }
        // Lines are decoded the same way on both sides of the comparison.
        QCOMPARE(QString::fromLocal8Bit(line), expected.at(i));
    }
}

void ScriptWriterTest::lineEndings()
{
    // A row with no frames gives a command with no -s or -e.
    ScriptInput input;
    input.rows = {job(QStringLiteral("s.mb"), {}, {})};
    input.task = {TaskIndex::Logoff, {}};
    // The shell script writes no task lines even though Logoff is set, and ends with a single LF.
    QCOMPARE(scriptBytes(input, ScriptFormat::Shell, QStringLiteral("x.sh"), fixedClock).bytes,
             QByteArray("#!/bin/bash\nRender.exe -r file \"s.mb\"\n"));
    // Every batch line, the last one included, ends with CR LF, and no LF stands alone.
    const QByteArray batch =
        scriptBytes(input, ScriptFormat::Batch, QStringLiteral("x.bat"), fixedClock).bytes;
    // A batch script with the Logoff task ends with shutdown -l and its CR LF.
    QVERIFY(batch.endsWith("\r\nshutdown -l\r\n"));
    QCOMPARE(batch.count("\r\n"), 11);
    // The LF count equals the CR LF count, so every LF belongs to a CR LF.
    QCOMPARE(batch.count('\n'), 11);
}

// A large script is written whole: no line may be lost or cut.
void ScriptWriterTest::largeScriptWrittenWhole_data()
{
    QTest::addColumn<ScriptFormat>("format");
    QTest::addColumn<QString>("terminator");
    QTest::newRow("batch") << ScriptFormat::Batch << "\r\n";
    QTest::newRow("shell") << ScriptFormat::Shell << "\n";
}

// 3000 rows with an accented scene name, written once to disk and built once in memory. The two
// results must be equal byte for byte.
void ScriptWriterTest::largeScriptWrittenWhole()
{
    QFETCH(ScriptFormat, format);
    QFETCH(QString, terminator);

    ScriptInput input;
    for (int i = 0; i < 3000; ++i)
        input.rows.append(
            job(QStringLiteral("shot_%1_caf\u00e9.mb").arg(i), QString::number(i), QString::number(i + 9)));
    QTemporaryDir dir;
    // The file name says nothing of the format; writeScript takes the format it is given.
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QCOMPARE(reported(writeScript({path, format}, input, fixedClock)), QList<WriteProblem>{});

    const ScriptBytes script = scriptBytes(input, format, QStringLiteral("big.txt"), fixedClock);
    QVERIFY(script.ok());
    QCOMPARE(readAll(path), script.bytes);
    // Splitting on the terminator leaves an empty last piece when the script ends with one, and
    // takeLast checks that it does.
    QStringList lines = QString::fromUtf8(script.bytes).split(terminator);
    QCOMPARE(lines.takeLast(), QString());
    // The scenes hold an e with an accent: a batch script says so first.
    const int firstCommand = format == ScriptFormat::Batch ? 9 : 1;
    // Besides the 3000 commands, the batch script has 11 other lines and the shell script has 1.
    QCOMPARE(lines.size(), 3000 + (format == ScriptFormat::Batch ? 11 : 1));
    for (int i = 0; i < 3000; ++i) {
        const QString &line = lines.at(firstCommand + i);
        // Each command ends with its row's frames and quoted scene, in row order, so no row is
        // lost, cut or reordered.
        QVERIFY2(line.endsWith(QStringLiteral(" -s %1 -e %2 \"shot_%1_caf\u00e9.mb\"").arg(i).arg(i + 9)),
                 qPrintable(line));
    }
}

void ScriptWriterTest::replacesLongerFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jobs.sh"));
    // A 10,000-byte file stands where the much shorter script will go.
    QVERIFY(writeBytes(path, QByteArray(10000, 'x')));
    ScriptInput input;
    input.rows = {job(QStringLiteral("s.mb"), {}, {})};
    QCOMPARE(reported(writeScript({path, ScriptFormat::Shell}, input, fixedClock)), QList<WriteProblem>{});
    // Only the new script remains: nothing of the longer old file is left at its end.
    QCOMPARE(readAll(path), QByteArray("#!/bin/bash\nRender.exe -r file \"s.mb\"\n"));
}

void ScriptWriterTest::failedWriteKeepsExistingFile_data()
{
    // Each row makes a second row's frames unreadable in a different way, with a valid row before
    // it.
    QTest::addColumn<ScriptMode>("mode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    QTest::newRow("Start abc") << ScriptMode::Full << "abc"
                               << "5";
    // 2147483648 is one more than the largest 32-bit int, and it is refused as not a whole number
    // of frames.
    QTest::newRow("End out of range") << ScriptMode::Full << "1"
                                      << "2147483648";
    // A test script reads Start, so a leading blank there is still refused.
    QTest::newRow("test script, Start blank-padded") << ScriptMode::Test << " 1"
                                                     << "5";
}

void ScriptWriterTest::failedWriteKeepsExistingFile()
{
    QFETCH(ScriptMode, mode);
    QFETCH(QString, start);
    QFETCH(QString, end);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jobs.bat"));
    // An existing script that the failed write must leave as it is.
    const QByteArray previous("@echo.\r\nRender.exe -r file \"old.mb\"\r\n@pause\r\n");
    QVERIFY(writeBytes(path, previous));

    ScriptInput input;
    // The good row comes first, so the refusal arrives after there is already something to write.
    input.rows = {job(QStringLiteral("good.mb"), QStringLiteral("1"), QStringLiteral("2")),
                  job(QStringLiteral("bad.mb"), start, end)};
    input.mode = mode;
    QCOMPARE(reported(writeScript({path, ScriptFormat::Batch}, input, fixedClock)),
             QList{WriteProblem::FrameNotANumber});
    QCOMPARE(readAll(path), previous);
    // No temporary or hidden file is left beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"jobs.bat"});
}

void ScriptWriterTest::newTargetWithBadFrameIsLeftEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.bat"));
    ScriptInput input;
    // A new target whose only row has an unreadable Start.
    input.rows = {job(QStringLiteral("a.mb"), QStringLiteral("abc"), QStringLiteral("5"))};
    QCOMPARE(reported(writeScript({path, ScriptFormat::Batch}, input, fixedClock)),
             QList{WriteProblem::FrameNotANumber});
    // Only FrameNotANumber is reported, so the target was created. It exists, holds nothing, and
    // no script bytes are written.
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(readAll(path), QByteArray());
}

void ScriptWriterTest::missingFolder_data()
{
    // The reason is the system's error text for the failing path.
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("reason"); // the system's words, which the user is shown
    QTest::newRow("folder does not exist") << "missing/jobs.bat"
                                           << "No such file or directory";
    // A path that runs through a regular file as if it were a folder.
    QTest::newRow("folder is a file") << "plain.txt/jobs.bat"
                                      << "Not a directory";
}

void ScriptWriterTest::missingFolder()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // A plain file serves as the bad folder of the second row and is checked to keep its bytes.
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("plain.txt")), "text"));
    const QString path = dir.filePath(relativePath);
    ScriptInput input;
    input.rows = {job(QStringLiteral("a.mb"), QStringLiteral("1"), QStringLiteral("5"))};
    const WriteResult result = writeScript({path, ScriptFormat::Batch}, input, fixedClock);
    // The file could be neither created nor written, and both problems carry the same system
    // reason.
    QCOMPARE(reported(result), (QList{WriteProblem::TargetNotCreated, WriteProblem::FileNotWritten}));
    QCOMPARE(result.creation->detail, reason);
    QCOMPARE(result.problem->detail, reason);
    // Nothing is left at the path.
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("plain.txt"))), QByteArray("text"));
}

// One case per kind of value that no script of its format can carry safely:
// the write fails and an existing target keeps every byte.
void ScriptWriterTest::refusals_data()
{
    // Each row gives the format, the input, the script's file name, the expected row, the field
    // named and the offending character. Row is the row's index in the table, from 0; -1 marks a
    // value outside the rows; -2 means the input is accepted. The character is empty where the
    // refusal gives a reason of its own.
    QTest::addColumn<ScriptFormat>("format");
    QTest::addColumn<ScriptInput>("input");
    QTest::addColumn<QString>("scriptName");
    QTest::addColumn<int>("row"); // -2 = accepted
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("character");

    const auto bat = ScriptFormat::Batch;
    const auto sh = ScriptFormat::Shell;
    const QString jobsBat = QStringLiteral("jobs.bat");
    // Every table gets a good first row, so the row under test has index 1.
    const auto withRow = [](const JobRow &row) {
        ScriptInput input;
        input.rows = {job(QStringLiteral("first.mb"), QStringLiteral("1"), QStringLiteral("2")), row};
        return input;
    };
    // Builds the second row with scene s.mb from plain cells, so only the named cell varies.
    const auto cells = [&](const char *camera, const char *start, const char *end, const char *dir) {
        return withRow({QStringLiteral("s.mb"), QString::fromUtf8(camera), QString::fromUtf8(start),
                        QString::fromUtf8(end), QString::fromUtf8(dir), true});
    };

    // A line break would start a command of its own on the next line.
    QTest::newRow("line break in a camera")
        << bat << cells("cam1\nshutdown -s", "", "", "") << jobsBat << 1 << "Camera"
        << "\n";
    QTest::newRow("carriage return in a shell folder")
        << sh << cells("", "", "", "D:\\o\r") << jobsBat << 1 << "Render Directory"
        << "\r";
    // The column named in the refusal is "Scene", though the row is built without the cells
    // helper.
    QTest::newRow("tab in a scene") << bat << withRow({QStringLiteral("a\tb.mb"), {}, {}, {}, {}, true})
                                    << jobsBat << 1 << "Scene"
                                    << "\t";
    QTest::newRow("quote in a batch folder")
        << bat << cells("", "", "", "D:\\\"o") << jobsBat << 1 << "Render Directory"
        << "\"";
    // With End empty a batch Start is still written, so it is still checked.
    QTest::newRow("& in a batch Start with empty End")
        << bat << cells("", "1&shutdown -s", "", "") << jobsBat << 1 << "Start"
        << "&";
    QTest::newRow("^ in a batch End") << bat << cells("", "", "2^", "") << jobsBat << 1 << "End"
                                      << "^";
    QTest::newRow("$ in a shell Start") << sh << cells("", "$(id)", "", "") << jobsBat << 1 << "Start"
                                        << "$";
    // A camera of blanks alone would leave -cam without a word: the renderer
    // would take the scene for the camera.
    QTest::newRow("camera of blanks") << bat << cells("   ", "", "", "") << jobsBat << 1 << "Camera"
                                      << "";
    // A blank would split a frame into two words and shift every option after it.
    QTest::newRow("blank Start, empty End") << bat << cells("cam1", " ", "", "") << jobsBat << 1 << "Start"
                                            << " ";
    QTest::newRow("blank inside a shell End") << sh << cells("", "", "10 20", "") << jobsBat << 1 << "End"
                                              << " ";
    // C1 controls are controls wherever they stand, quoted or bare.
    QTest::newRow("U+0085 in a batch camera")
        << bat << cells("cam\u0085", "", "", "") << jobsBat << 1 << "Camera"
        << "\u0085";
    QTest::newRow("U+0080 in a shell Start") << sh << cells("", "1\u0080", "", "") << jobsBat << 1 << "Start"
                                             << "\u0080";
    QTest::newRow("U+009F in a batch End") << bat << cells("", "", "\u009f2", "") << jobsBat << 1 << "End"
                                           << "\u009f";

    // A good table with a bad option: such refusals carry row -1 and name the option.
    ScriptInput options = cells("", "", "", "");
    options.options.renderExe = QStringLiteral("C:\\r\n.exe");
    QTest::newRow("line break in the renderer path") << bat << options << jobsBat << -1 << "renderer path"
                                                     << "\n";
    options = cells("", "", "", "");
    options.options.fType = QStringLiteral("png|x");
    QTest::newRow("| in the file type") << bat << options << jobsBat << -1 << "file type"
                                        << "|";
    // The same input is refused in both formats, here in a shell script.
    options.options.fType = QStringLiteral("png x");
    QTest::newRow("blank in the file type") << sh << options << jobsBat << -1 << "file type"
                                            << " ";
    options.options.fType = QStringLiteral("png\u009b");
    QTest::newRow("U+009B in the file type") << bat << options << jobsBat << -1 << "file type"
                                             << "\u009b";
    // An empty file type is refused with a reason of its own, so no character is named.
    options.options.fType = QString();
    QTest::newRow("empty file type") << sh << options << jobsBat << -1 << "file type"
                                     << "";
    // bash takes a first word that begins with '%' as a job to bring back,
    // even between quotes, and renders nothing.
    options = cells("", "", "", "");
    // In a shell script, a renderer path that begins with % is refused.
    options.options.renderExe = QStringLiteral("%MAYA_LOCATION%/bin/Render");
    QTest::newRow("shell renderer path starting with %") << sh << options << jobsBat << -1 << "renderer path"
                                                         << "%";
    // A renderer named cd is refused with a reason of its own, so no character is named.
    options.options.renderExe = QStringLiteral("cd");
    QTest::newRow("bash's own command as the shell renderer")
        << sh << options << jobsBat << -1 << "renderer path"
        << "";
    // The same path is accepted in a batch script.
    options.options.renderExe = QStringLiteral("%MAYA_LOCATION%/bin/Render");
    QTest::newRow("batch renderer path starting with %") << bat << options << jobsBat << -2 << ""
                                                         << "";
    // A % later in the path is accepted in a shell script.
    options.options.renderExe = QStringLiteral("/opt/100%/Render");
    QTest::newRow("% later in a shell renderer path") << sh << options << jobsBat << -2 << ""
                                                      << "";
    options = cells("", "", "", "");
    // A quote inside the file to open is refused for a batch script.
    options.task = {TaskIndex::OpenFile, QStringLiteral("C:\\\"x.txt")};
    QTest::newRow("quote in the file to open") << bat << options << jobsBat << -1 << "file to open"
                                               << "\"";
    options = cells("", "", "", "");
    // With logs on, the script's own name is written in each log redirect, so a quote in it is
    // refused. With logs off it is not written at all.
    options.options.renderLogs = true;
    QTest::newRow("quote in a logged batch name") << bat << options << "a\"b.bat" << -1 << "script name"
                                                  << "\"";

    // What stays allowed.
    QTest::newRow("blank in a camera") << bat << cells("left cam", "1", "2", "") << jobsBat << -2 << ""
                                       << "";
    // A camera is escaped, so Maya's DAG paths and other special characters
    // reach the renderer.
    QTest::newRow("DAG path as a batch camera")
        << bat << cells("|persp|perspShape", "", "", "") << jobsBat << -2 << ""
        << "";
    // Shell-special characters in a camera are accepted.
    QTest::newRow("; and ~ in a shell camera") << sh << cells("~a;reboot", "", "", "") << jobsBat << -2 << ""
                                               << "";
    // U+00A0 lies just past the C1 range and is accepted in the camera and in Start.
    QTest::newRow("U+00A0 after the C1 controls")
        << sh << cells("c\u00a0", "\u00a01", "", "") << jobsBat << -2 << ""
        << "";
    // A quote and $ in a shell render folder are accepted.
    QTest::newRow("quote and $ in a shell folder")
        << sh << cells("", "", "", "D:\\\"$x") << jobsBat << -2 << ""
        << "";
    // An & between the quotes of a batch render folder is accepted.
    QTest::newRow("& inside quotes in a batch") << bat << cells("", "", "", "D:\\a&b") << jobsBat << -2 << ""
                                                << "";
    // A disabled row is not checked, so its line break is no refusal.
    QTest::newRow("line break on a disabled row")
        << bat << withRow({QStringLiteral("s.mb"), QStringLiteral("a\nb"), {}, {}, {}, false}) << jobsBat
        << -2 << ""
        << "";
    // A full script writes End, so the & in it is refused.
    QTest::newRow("full script writes End") << bat << cells("", "", "2&x", "") << jobsBat << 1 << "End"
                                            << "&";
    // The same End in a test script is never written and so never checked.
    ScriptInput testScript = cells("", "1", "2&x", "");
    testScript.mode = ScriptMode::Test;
    QTest::newRow("test script never writes End") << bat << testScript << jobsBat << -2 << ""
                                                  << "";
    testScript = cells("", "1", "10 20", "");
    testScript.mode = ScriptMode::Test;
    QTest::newRow("test script, blank in the unwritten End") << bat << testScript << jobsBat << -2 << ""
                                                             << "";
}

void ScriptWriterTest::refusals()
{
    QFETCH(ScriptFormat, format);
    QFETCH(ScriptInput, input);
    QFETCH(QString, scriptName);
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, character);

    // The check is first run on its own, before anything touches a file.
    const std::optional<Unwritable> found = findUnwritable(input, format, scriptName);
    QCOMPARE(found.has_value(), row != -2);
    if (!found)
        return;
    QCOMPARE(found->row, row);
    QCOMPARE(found->field, field);
    // A refusal with a reason of its own names no one character.
    QCOMPARE(found->reason.isEmpty() ? QString(found->character) : QString(), character);

    QTemporaryDir dir;
    const QString path = dir.filePath(scriptName);
    // Each refusal must leave this existing script unchanged.
    const QByteArray previous("@echo.\r\nRender.exe -r file \"old.mb\"\r\n@pause\r\n");
    QVERIFY(writeBytes(path, previous));
    const WriteResult result = writeScript({path, format}, input, fixedClock);
    // The write is refused as a whole. ValueNotWritable is its only problem, and there is no
    // creation problem, since the target exists.
    QCOMPARE(reported(result), QList{WriteProblem::ValueNotWritable});
    // The detail the user sees names the refused field.
    QVERIFY2(result.problem->detail.contains(field), qPrintable(result.problem->detail));
    QCOMPARE(readAll(path), previous);
    // No other file, hidden or not, is left beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{scriptName});
}

// cmd cuts a batch line after 8,191 characters and runs the rest as a command
// of its own, and the reader reads no longer shell line than 32,767: such a
// script is refused, naming the line, and the old one stays.
void ScriptWriterTest::batchLineLimit_data()
{
    // Each row gives a format, an input, and the start of the refusal detail, or an empty string
    // when the script must be written.
    QTest::addColumn<ScriptFormat>("format");
    QTest::addColumn<ScriptInput>("input");
    QTest::addColumn<QString>("detail"); // how the refusal begins; empty = written

    // `Render.exe -r file "` and `"` around the scene: 21 bytes.
    const auto sceneLine = [](qsizetype bytes, const QString &lastChars = {}) {
        ScriptInput input;
        const QString scene = QString(bytes - 21 - lastChars.toUtf8().size(), u'x') + lastChars;
        // The first row is short, so only the second can exceed the limit, and the detail names it
        // as row 2, counting from 1.
        input.rows = {job(QStringLiteral("first.mb"), {}, {}), job(scene, {}, {})};
        return input;
    };
    const auto bat = ScriptFormat::Batch;
    QTest::newRow("8,191 bytes") << bat << sceneLine(8191) << "";
    QTest::newRow("8,192 bytes") << bat << sceneLine(8192) << "row 2 makes a line of 8192 bytes";
    // The batch limit is counted in bytes: 8190 characters in 8192 bytes are refused.
    QTest::newRow("8,190 characters in 8,192 bytes")
        << bat << sceneLine(8192, QStringLiteral("\u00e9\u00e9")) << "row 2 makes a line of 8192 bytes";
    // A shell line may be as long as the reader reads a line, in characters.
    const auto sh = ScriptFormat::Shell;
    // The shell limit is counted in characters, so 32,769 bytes holding 32,767 characters are
    // accepted.
    QTest::newRow("shell line of 32,767 characters") << sh << sceneLine(32767) << "";
    QTest::newRow("shell line of 32,767 characters in more bytes")
        << sh << sceneLine(32767 + 2, QStringLiteral("\u00e9\u00e9")) << "";
    QTest::newRow("shell line of 32,768 characters")
        << sh << sceneLine(32768) << "row 2 makes a line of 32768 characters";
    ScriptInput openFile = sceneLine(100);
    // 8190 f's between two quotes make an open-file line of 8192 bytes, refused as a line of its
    // own.
    openFile.task = {TaskIndex::OpenFile, QString(8190, u'f')};
    QTest::newRow("\"Open file\" line of 8,192 bytes")
        << bat << openFile << "the file to open makes a line of 8192 bytes";
}

void ScriptWriterTest::batchLineLimit()
{
    QFETCH(ScriptFormat, format);
    QFETCH(ScriptInput, input);
    QFETCH(QString, detail);

    QTemporaryDir dir;
    // The file is named jobs.bat even for shell rows, since the format comes from the
    // ScriptTarget.
    const QString path = dir.filePath(QStringLiteral("jobs.bat"));
    const QByteArray previous("@echo.\r\nRender.exe -r file \"old.mb\"\r\n@pause\r\n");
    QVERIFY(writeBytes(path, previous));
    const WriteResult result = writeScript({path, format}, input, fixedClock);
    // Accepted rows only check that nothing was reported.
    if (detail.isEmpty()) {
        QCOMPARE(reported(result), QList<WriteProblem>{});
        return;
    }
    QCOMPARE(reported(result), QList{WriteProblem::LineTooLong});
    QVERIFY2(result.problem->detail.startsWith(detail), qPrintable(result.problem->detail));
    // A refused long line leaves the old script unchanged.
    QCOMPARE(readAll(path), previous);
}

// Scripts are UTF-8. cmd reads a batch file in the console's code page, so a
// batch script holding any character outside ASCII first switches it to UTF-8;
// one without keeps its plain first line.
void ScriptWriterTest::utf8Encoding_data()
{
    // Each row gives the format, the input, the script name, the expected first line, and bytes
    // that must appear somewhere in the script.
    QTest::addColumn<ScriptFormat>("format");
    QTest::addColumn<ScriptInput>("input");
    QTest::addColumn<QString>("scriptName");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QByteArray>("written"); // bytes the script must hold

    const auto bat = ScriptFormat::Batch;
    const QByteArray chcp = "@chcp 65001 >nul";
    const QByteArray echo = "@echo.";
    const QString jobsBat = QStringLiteral("jobs.bat");
    // The first row is always plain ASCII, so whether the script needs chcp depends on the second
    // row alone.
    const auto withScene = [](const QString &scene, bool enabled = true) {
        ScriptInput input;
        input.rows = {job(QStringLiteral("plain.mb"), {}, {}), job(scene, {}, {}, enabled)};
        return input;
    };
    const QString accented = QStringLiteral("C:\\Projets\\Sc\u00e8ne\\plan1.mb");
    // The UTF-8 bytes the accented scene must be written as, with its quotes.
    const QByteArray accentedBytes = "\"C:\\Projets\\Sc\xc3\xa8ne\\plan1.mb\"";

    QTest::newRow("batch, plain ASCII")
        << bat << withScene(QStringLiteral("a.mb")) << jobsBat << echo << QByteArray("\"a.mb\"\r\n");
    QTest::newRow("batch, accent in a scene")
        << bat << withScene(accented) << jobsBat << chcp << accentedBytes;
    ScriptInput input = withScene(QStringLiteral("a.mb"));
    // A character beyond U+FFFF, stored as a surrogate pair in QString, is written as its UTF-8
    // bytes.
    input.rows[1].camera = QStringLiteral("\U0001F3AC");
    QTest::newRow("batch, character beyond U+FFFF in a camera")
        << bat << input << jobsBat << chcp << QByteArray("-cam \xf0\x9f\x8e\xac ");
    input = withScene(QStringLiteral("a.mb"));
    input.options.renderExe = QStringLiteral("C:\\\u30de\u30e4\\Render.exe");
    QTest::newRow("batch, renderer path")
        << bat << input << jobsBat << chcp << QByteArray("\"C:\\\xe3\x83\x9e\xe3\x83\xa4\\Render.exe\"");
    input = withScene(QStringLiteral("a.mb"));
    input.task = {TaskIndex::OpenFile, QStringLiteral("D:\\r\u00e9sum\u00e9.txt")};
    // A character outside ASCII in the file to open, and nowhere else, still brings the chcp line.
    QTest::newRow("batch, only the file to open")
        << bat << input << jobsBat << chcp
        << QByteArray("\r\n\"D:\\r\xc3\xa9sum\xc3\xa9.txt\"\r\n@pause\r\n");
    input = withScene(QStringLiteral("a.mb"));
    input.options.renderLogs = true;
    // With logs on, the script name is part of the log redirect, so its accent counts.
    QTest::newRow("batch, logged script name") << bat << input << QStringLiteral("caf\u00e9.bat") << chcp
                                               << QByteArray("> caf\xc3\xa9.bat_2_log.txt\r\n");
    input.options.renderLogs = false;
    // With logs off, the name is written nowhere, so the script keeps its plain first line.
    QTest::newRow("batch, script name not written")
        << bat << input << QStringLiteral("caf\u00e9.bat") << echo << QByteArray("\"a.mb\"\r\n");
    // A disabled row is not written, so its accent does not count.
    QTest::newRow("batch, accent on a disabled row")
        << bat << withScene(accented, false) << jobsBat << echo << QByteArray("\"plain.mb\"\r\n");
    // A shell script is UTF-8 with no code-page line; its first line stays the shebang.
    QTest::newRow("shell, accent in a scene") << ScriptFormat::Shell << withScene(accented) << jobsBat
                                              << QByteArray("#!/bin/bash") << accentedBytes;
}

void ScriptWriterTest::utf8Encoding()
{
    QFETCH(ScriptFormat, format);
    QFETCH(ScriptInput, input);
    QFETCH(QString, scriptName);
    QFETCH(QByteArray, firstLine);
    QFETCH(QByteArray, written);

    const ScriptBytes script = scriptBytes(input, format, scriptName, fixedClock);
    QVERIFY(script.ok());
    const QByteArray terminator = format == ScriptFormat::Batch ? "\r\n" : "\n";
    // The first line must be followed at once by the format's terminator.
    QVERIFY2(script.bytes.startsWith(QByteArray(firstLine + terminator)), script.bytes.constData());
    QVERIFY2(script.bytes.contains(written), script.bytes.constData());
    // chcp appears once, and only when it is expected as the first line.
    QCOMPARE(script.bytes.count("chcp"), firstLine.contains("chcp") ? 1 : 0);
    if (firstLine.contains("chcp")) // the rest is the script as it would be without
        QCOMPARE(script.bytes.sliced(firstLine.size() + 2, 8), QByteArray("@echo.\r\n"));
}

// A dangling symbolic link is a name that is taken: no creation error, and
// the script is written there.
void ScriptWriterTest::danglingLinkTarget()
{
    // The link points at gone.sh, which does not exist.
    QTemporaryDir dir;
    ScriptInput input;
    input.rows = {job(QStringLiteral("s.mb"), {}, {})};
    const QString link = dir.filePath(QStringLiteral("link.sh"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.sh")), link));
    // The name being taken, nothing is reported about creating the file.
    QCOMPARE(reported(writeScript({link, ScriptFormat::Shell}, input, fixedClock)), QList<WriteProblem>{});
    // Read through the link, the file it points to holds the script.
    QCOMPARE(readAll(link), QByteArray("#!/bin/bash\nRender.exe -r file \"s.mb\"\n"));
}

// A writable script in a folder that takes no new file is written in place.
void ScriptWriterTest::lockedFolderWritesInPlace()
{
    // The script already exists and is writable, while its folder will take no new file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jobs.sh"));
    QVERIFY(writeBytes(path, QByteArray(100, 'x')));
    ScriptInput input;
    input.rows = {job(QStringLiteral("s.mb"), {}, {})};
    // Written in place, a refused value must be found before the first byte.
    ScriptInput refused = input;
    // The refused row comes second, after one that could be written. The old bytes must therefore
    // still be whole when the refusal is found.
    refused.rows.append({QStringLiteral("t.mb"), QStringLiteral("a\nb"), {}, {}, {}, true});
    // The folder becomes read and search only for its owner.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    std::optional<WriteResult> written;
    std::optional<WriteResult> refusedResult;
    {
        // Root would pass the folder's permissions. Without CAP_DAC_OVERRIDE it is held to them,
        // as other users are.
        const WithoutFileOverride asOwner;
        // Both writes run only when the folder really takes no new file. Otherwise both optionals
        // stay empty and the test is skipped.
        if (takesNoNewFile(dir.path())) {
            written = writeScript({path, ScriptFormat::Shell}, input, fixedClock);
            refusedResult = writeScript({path, ScriptFormat::Shell}, refused, fixedClock);
        }
    }
    // Write permission comes back before any check or skip, so the temporary folder can still be
    // removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!written)
        QSKIP("this process may create files in any folder");
    QCOMPARE(reported(*written), QList<WriteProblem>{});
    // The second write is refused, naming row 2.
    QCOMPARE(reported(*refusedResult), QList{WriteProblem::ValueNotWritable});
    QVERIFY(refusedResult->problem->detail.startsWith(QStringLiteral("row 2")));
    // The refused write left the first write's script as it was.
    QCOMPARE(readAll(path), QByteArray("#!/bin/bash\nRender.exe -r file \"s.mb\"\n"));
}

// A disk with too little room, made by a file size limit: the write fails
// for real part-way. The failure is reported with the system's reason, and
// an existing script keeps every byte.
void ScriptWriterTest::fullDiskKeepsOldScript_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("existing");
    // About 11 KB: all of it would fit in a buffer of Qt's, flushed only at the end.
    QTest::newRow("existing script, 160 rows") << 160 << true;
    // About 38 KB: the first write is cut short part-way.
    QTest::newRow("existing script, 550 rows") << 550 << true;
    QTest::newRow("new script, 160 rows") << 160 << false;
}

void ScriptWriterTest::fullDiskKeepsOldScript()
{
    QFETCH(int, rows);
    QFETCH(bool, existing);

    // The file is written with renderLogs on, so each row's line also names its log file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jobs.bat"));
    const QByteArray previous("@echo.\r\nRender.exe -r file \"old.mb\"\r\n@pause\r\n");
    if (existing)
        QVERIFY(writeBytes(path, previous));
    ScriptInput input;
    for (int i = 0; i < rows; ++i)
        input.rows.append(
            job(QStringLiteral("C:\\scenes\\shot_%1.mb").arg(i), QStringLiteral("1"), QStringLiteral("48")));
    input.options.renderLogs = true;

    WriteResult result;
    {
        // The limit holds only for this one write and is lifted when room leaves its scope.
        const FileSizeLimit room(8192);
        result = writeScript({path, ScriptFormat::Batch}, input, fixedClock);
    }
    // Only a write problem is reported. For a new target, the creation succeeded.
    QCOMPARE(reported(result), QList{WriteProblem::FileNotWritten});
    // The reason is the system's text for EFBIG.
    QCOMPARE(result.problem->detail, QStringLiteral("File too large"));
    // An existing script keeps its bytes. A new target is left empty.
    QCOMPARE(readAll(path), existing ? previous : QByteArray());
    // No partial file or temporary file is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"jobs.bat"});
    // The limit is gone again: the same write now succeeds.
    QCOMPARE(reported(writeScript({path, ScriptFormat::Batch}, input, fixedClock)), QList<WriteProblem>{});
}

// Written in place, a full disk costs the old script; it is still a failure,
// and says so.
void ScriptWriterTest::fullDiskInPlaceIsAFailure()
{
    // The script exists but its folder will take no new file, so the only way to write it is in
    // place.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jobs.bat"));
    QVERIFY(writeBytes(path, "old script\r\n"));
    ScriptInput input;
    for (int i = 0; i < 100; ++i)
        input.rows.append(
            job(QStringLiteral("shot_%1.mb").arg(i), QStringLiteral("1"), QStringLiteral("48")));
    // The folder becomes read and search only, as in lockedFolderWritesInPlace.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    std::optional<WriteResult> result;
    {
        const WithoutFileOverride asOwner;
        if (takesNoNewFile(dir.path())) {
            // The limit is set only after the folder check, so the probe itself does not meet the
            // limit.
            const FileSizeLimit room(4096);
            result = writeScript({path, ScriptFormat::Batch}, input, fixedClock);
        }
    }
    // Write permission comes back before any check or skip, so the temporary folder can be
    // removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!result)
        QSKIP("this process may create files in any folder");
    QCOMPARE(reported(*result), QList{WriteProblem::FileNotWritten});
    // The detail begins with the system's reason, followed by "; ", and says that the script was
    // written in place.
    QVERIFY2(result->problem->detail.startsWith(QStringLiteral("File too large; ")),
             qPrintable(result->problem->detail));
    QVERIFY(result->problem->detail.contains(QStringLiteral("written in place")));
    // The file was cut at the 4096-byte limit, so the old script is gone.
    QCOMPARE(readAll(path).size(), 4096);
}

// Runs the tests with no QApplication object; the tests need no event loop.
QTEST_APPLESS_MAIN(ScriptWriterTest)
#include "script_writer_test.moc"

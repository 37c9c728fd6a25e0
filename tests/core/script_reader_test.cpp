/*
 * Checks that a render script, either a cmd batch file or a bash script, reads back into job rows,
 * one completion task and one set of render overrides, or fails on its first unreadable line. Most
 * cases build script bytes in memory and pass them to readBytes; readScript is tested on real
 * files and an open QFile. Each ScriptReadResult is judged by its rows, lastCommand, taskIndex,
 * the override optionals, the zero-based errorLine and the problem detail, whose line numbers are
 * one-based. Data slots fill QTest rows that the slot of the same name fetches. Many cases repeat
 * the read at several chunk sizes, so the outcome must not depend on where a chunk ends.
 */
#include "script/ScriptReader.h"
#include "support/ReadBytes.h"
#include "support/ScriptText.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

// Lets QTest::addColumn and QFETCH carry a ReadCommand as a column value; without it the
// commandValues and handEditedLines tables would not compile.
Q_DECLARE_METATYPE(quillery::ReadCommand)

using namespace quillery;

namespace {

// Marks an optional that the reader left unset.
constexpr int unset = INT_MIN;

// What the reader leaves in the overrides: each value read, unset when no line
// names its option, and the radio item the value selects ("No override" = 0).
struct OverridesRead {
    // The value read for -of, kept as written, so "PNG" stays in capitals.
    std::optional<QString> fType = std::nullopt;
    // Checked only when fType is set: png selects 1, tga 2 and jpg 5 in the cases below.
    int fTypeItem = 0;
    std::optional<int> vFlag = std::nullopt;
    // In the cases below the item is the level plus one for levels 0 to 6 (0 selects 1, 6 selects
    // 7), and 0 for level 9 or a negative level.
    int vFlagItem = 0;
    std::optional<int> nFlag = std::nullopt;
    // For 1 to 8 cores the item equals the count; 0 cores selects no item.
    int nFlagItem = 0;
    // Holds the item that the -x and -y pair selects, not a width: 1920 by 1080 reads as 1 and 640
    // by 360 as 4, in either order.
    std::optional<int> res = std::nullopt;
    // Defaults to 1 because most cases are a single command line that reads.
    int rows = 1;       // rows read
    int errorLine = -1; // the failing line; -1 when the script reads
};

// A value read as text, so that a failed comparison shows both sides.
QString shown(const std::optional<QString> &value) { return value.value_or(QStringLiteral("<unset>")); }

// Same as the QString overload, so that QCOMPARE failures print a number or "<unset>" instead of
// an opaque optional.
QString shown(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("<unset>");
}

// Turns an optional task into a plain int so QCOMPARE can match it against a table column; an
// empty task becomes unset, which the data rows use to expect no task.
int valueOr(const std::optional<TaskIndex> &task) { return task ? int(*task) : unset; }

// Reads a file holding `lines`, each ended by CR LF, or by LF in a shell script.
ScriptReadResult readLines(const QStringList &lines)
{
    // A first line starting "#!" marks a bash script, so every line ends in LF; otherwise in CR
    // LF. Example: {"#!/bin/bash", "x"} gives "#!/bin/bash\nx\n".
    const QString end =
        lines.value(0).startsWith(QStringLiteral("#!")) ? QStringLiteral("\n") : QStringLiteral("\r\n");
    // The terminator is also appended after the last line, so the final line is ended like the
    // others.
    return readBytes((lines.join(end) + end).toUtf8());
}

// The lines a LineReader gives for `bytes`, read `chunkSize` bytes at a time.
QStringList linesOf(QByteArray bytes, qsizetype chunkSize)
{
    // The buffer wraps the local copy of `bytes`, which outlives the reader since both live in
    // this call.
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // `chunkSize` bounds each read from the device, so small sizes cut CR LF pairs and multi-byte
    // UTF-8 sequences across reads.
    LineReader reader(device, chunkSize);
    QStringList lines;
    // Runs until next() reports no further line; only the text of each ScriptLine is kept.
    for (ScriptLine line; reader.next(line);)
        lines << line.text;
    return lines;
}

// The renderer of commandLine as a batch line holds it.
const QString exe = QLatin1Char('"') + mayaRenderExe + QLatin1Char('"');

// Keeps only the scene of each row, so a failed comparison lists the scenes in order.
QStringList sceneColumn(const QList<JobRow> &rows)
{
    QStringList scenes;
    for (const JobRow &row : rows)
        scenes << row.scene;
    return scenes;
}

// Classification rows prepend these lines to show that a header does not add rows or change the
// task read after the jobs.
const QStringList header = batchHeader(QStringLiteral("@echo Rendering 3 shots."));

} // namespace

// Needed for the OverridesRead column of overrides_data; it stands outside the anonymous
// namespace, as the macro requires.
Q_DECLARE_METATYPE(OverridesRead)

class ScriptReaderTest : public QObject {
    Q_OBJECT

private slots:
    // Cutting bytes into lines and opening files by path.
    void splitLines_data();
    void splitLines();
    void readFile();
    void formatFromFirstLineOrName_data();
    void formatFromFirstLineOrName();

    // Which line is a job, a completion task or a failure; the values read from one command line;
    // the render overrides.
    void classification_data();
    void classification();
    void commandValues_data();
    void commandValues();
    void fieldsComeFromLastReadLine();
    void overrides_data();
    void overrides();

    // Lines written by hand, which cmd or bash would run in ways the table cannot hold.
    void handEditedLines_data();
    void handEditedLines();

    // Hostile or huge input, where the reader must stop at the failing line and keep the rows
    // before it.
    void robustness_data();
    void robustness();
    void lineLengthLimit_data();
    void lineLengthLimit();
    void longLineInLargeSparseFile();

    // Equal results for any chunk size, and refusal of anything but a regular file.
    void readLineByLine_data();
    void readLineByLine();
    void readsRegularFilesOnly();
};

void ScriptReaderTest::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // No bytes give no lines, not a single empty one.
    QTest::newRow("empty") << QString() << QStringList();
    // Only LF ends a line, for cmd and bash alike; a CR stays for the reader to judge.
    QTest::newRow("LF and CR LF") << QStringLiteral("a\r\nb\nc") << QStringList{"a\r", "b", "c"};
    // A CR not followed by LF stays inside the line text, so "a\rb\n" is one line.
    QTest::newRow("a lone CR ends no line") << QStringLiteral("a\rb\n") << QStringList{"a\rb"};
    // Empty and white-space lines are returned as lines; skipping them is left to the reader
    // above.
    QTest::newRow("blank lines are lines")
        << QStringLiteral("a\n\n \nb\n \t\n") << QStringList{"a", "", " ", "b", " \t"};
    // Text after the last LF is still returned as a final line.
    QTest::newRow("no final separator") << QStringLiteral("a\nb") << QStringList{"a", "b"};
    // The emoji is a four-byte UTF-8 sequence and two UTF-16 units, and must come back whole.
    QTest::newRow("characters beyond ASCII")
        << QStringLiteral("caf\u00e9\r\n\U0001F3AC")
        << QStringList{QStringLiteral("caf\u00e9\r"), QStringLiteral("\U0001F3AC")};
}

// Lines as the reader cuts a file, wherever the chunks end.
void ScriptReaderTest::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // Chunk 1 splits every CR LF and multi-byte sequence; 3 splits the emoji's four bytes; 64 KiB
    // reads each text at once.
    for (qsizetype chunk : {qsizetype(1), qsizetype(3), qsizetype(64 * 1024)})
        QCOMPARE(linesOf(text.toUtf8(), chunk), lines);
}

void ScriptReaderTest::readFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // A path that does not exist fails as FileNotReadable with a detail to show.
    ScriptReadResult result = readScript(dir.filePath(QStringLiteral("missing.bat")));
    QVERIFY(result.problem);
    QCOMPARE(result.problem->kind, ReadProblem::FileNotReadable);
    QVERIFY(!result.problem->detail.isEmpty());
    // A directory path fails in the same way as a missing file.
    result = readScript(dir.path());
    QVERIFY(result.problem);
    QCOMPARE(result.problem->kind, ReadProblem::FileNotReadable);
    QVERIFY(!result.problem->detail.isEmpty());

    const QString path = dir.filePath(QStringLiteral("jobs.bat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An echo line, one job, a closing pause, then an empty line and a line holding one blank.
    file.write("@echo.\r\n\"C:\\r.exe\" -r file \"a.mb\"\r\n@pause\r\n\r\n \r\n");
    file.close();

    // The blank lines at the end are never read: the last line read is the
    // closing "@pause".
    result = readScript(path);
    QVERIFY2(result.ok(), qPrintable(problemDetail(result)));
    // JobRow fields in order: scene, camera, start, end, render folder, enabled; only the scene is
    // given here.
    QCOMPARE(result.rows, (QList<JobRow>{{"a.mb", "", "", "", "", true}}));
    // value_or turns a missing command into a default ReadCommand, so the comparison fails without
    // dereferencing an empty optional.
    QCOMPARE(result.lastCommand.value_or(ReadCommand{}).renderExe, QStringLiteral(R"(C:\r.exe)"));
    // The final pause selects the Pause task even though blank lines follow it.
    QCOMPARE(valueOr(result.taskIndex), int(TaskIndex::Pause));
}

void ScriptReaderTest::formatFromFirstLineOrName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("scene"); // empty when the line fails

    // Under bash rules this line fails on its '$'; under cmd the same text is a plain scene.
    const QByteArray dollar = R"("/r/Render" -r file "$HOME/a.mb")";
    // A lower-case .sh name without a shebang is read by bash rules, so the '$' fails the line.
    QTest::newRow(".sh without #!: bash rules") << "jobs.sh" << dollar + "\n"
                                                << "";
    // The extension matches in capitals too: the single-quoted scene with a blank reads whole,
    // which is bash quoting.
    QTest::newRow(".SH without #!") << "JOBS.SH"
                                    << QByteArray(R"("/r/Render" -r file '/s/a b.mb')"
                                                  "\n")
                                    << "/s/a b.mb";
    // A .bat name keeps cmd rules, so "$HOME/a.mb" is read as written.
    QTest::newRow(".bat: cmd rules") << "jobs.bat" << dollar + "\r\n"
                                     << "$HOME/a.mb";
    // A shebang outranks the .bat name: the '$' now fails the line as it does in bash.
    QTest::newRow(".bat starting #!/bin/bash: bash rules") << "jobs.bat"
                                                           << "#!/bin/bash\n" + dollar + "\n"
                                                           << "";
}

// A script's first line names its interpreter; without one, a name ending
// in ".sh" stands for bash.
void ScriptReaderTest::formatFromFirstLineOrName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, scene);

    // Each row writes a fresh file whose name alone can decide the rules.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const ScriptReadResult result = readScript(path);
    // An empty expected scene stands for a failing read.
    QCOMPARE(result.ok(), !scene.isEmpty());
    if (result.ok())
        QCOMPARE(result.rows.value(0).scene, scene);
    else
        QVERIFY2(problemDetail(result).contains(QStringLiteral("bash")), qPrintable(problemDetail(result)));
}

void ScriptReaderTest::classification_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("scenes");
    QTest::addColumn<int>("taskIndex");
    QTest::addColumn<int>("errorLine");

    // Jobs on the default renderer with no options; only the scene differs.
    const QString a = commandLine(QString(), QStringLiteral("a.mb"));
    const QString b = commandLine(QString(), QStringLiteral("b.mb"));
    const QString c = commandLine(QString(), QStringLiteral("c.mb"));

    // An echo and "shutdown -l" after the last job select Logoff.
    QTest::newRow("three jobs then Logoff")
        << header + QStringList{a, b, c, "@echo Logging off", "shutdown -l"}
        << QStringList{"a.mb", "b.mb", "c.mb"} << int(TaskIndex::Logoff) << -1;
    // "shutdown -s" after the job selects Shutdown; no header is needed.
    QTest::newRow("Shutdown") << QStringList{a, "@echo Shutting down", "shutdown -s"} << QStringList{"a.mb"}
                              << int(TaskIndex::Shutdown) << -1;
    QTest::newRow("last-line pause selects the pause task; header pause skipped")
        << header + QStringList{a, "@echo Rendering completed", "@pause"} << QStringList{"a.mb"}
        << int(TaskIndex::Pause) << -1;
    // A pause that comes before any job is not a completion task, so no task is set, yet the
    // script still reads.
    QTest::newRow("pause before the jobs selects nothing")
        << QStringList{"@pause", a} << QStringList{"a.mb"} << unset << -1;
    // The pause task is found without the leading '@'.
    QTest::newRow("plain pause after the last job")
        << QStringList{a, "pause"} << QStringList{"a.mb"} << int(TaskIndex::Pause) << -1;
    // A quoted path alone on a line, followed by the final pause, selects OpenFile rather than
    // Pause.
    QTest::newRow("Open file line before the final pause selects its task")
        << header + QStringList{a, b, R"("C:\docs\done.txt")", "@pause"} << QStringList{"a.mb", "b.mb"}
        << int(TaskIndex::OpenFile) << -1;
    // A job after the file to open fails at index 2, the third line, and only the row before it
    // stays.
    QTest::newRow("a job after the file to open fails")
        << QStringList{a, R"("C:\docs\done.txt")", b, "@pause"} << QStringList{"a.mb"} << unset << 2;
    QTest::newRow("a job after shutdown -l fails: the machine logs off first")
        << QStringList{a, "shutdown -l", b} << QStringList{"a.mb"} << unset << 2;
    QTest::newRow("Open file without a file ends in pause")
        << QStringList{a, "@pause"} << QStringList{"a.mb"} << int(TaskIndex::Pause) << -1;
    // In a bash script the "@pause" line at index 3 fails, and no task is ever set.
    QTest::newRow("shell script: command lines only, task untouched")
        << QStringList{"#!/bin/bash", a, b, "@pause"} << QStringList{"a.mb", "b.mb"} << unset << 3;
    // A shebang past the first line fails at index 1, like any unknown line.
    QTest::newRow("shell line is read only as the first line")
        << QStringList{a, "#!/bin/bash"} << QStringList{"a.mb"} << unset << 1;
    // Empty, remark, label-like comment, title, cls, quiet pause, setlocal, endlocal and echo
    // lines between jobs add nothing, and the final pause still selects Pause.
    QTest::newRow("lines cmd runs harmlessly are passed over")
        << QStringList{a,
                       "",
                       "  ",
                       "rem next",
                       ":: next",
                       "@title Rendering b",
                       "cls",
                       "@pause >nul",
                       "setlocal",
                       "endlocal",
                       "@echo.",
                       b,
                       "@echo Rendering completed",
                       "@pause"}
        << QStringList{"a.mb", "b.mb"} << int(TaskIndex::Pause) << -1;
    // An unquoted bare renderer name is accepted when every line uses it.
    QTest::newRow("bare Render.exe") << QStringList{R"(Render.exe -r file "C:\s\a.mb")",
                                                    R"(Render.exe -r file "C:\s\b.mb")"}
                                     << QStringList{R"(C:\s\a.mb)", R"(C:\s\b.mb)"} << unset << -1;
    QTest::newRow("another renderer on the next line fails")
        << QStringList{a, R"(render.exe -r file "C:\s\b.mb")"} << QStringList{"a.mb"} << unset << 1;
    // An '@' inside a scene, camera or quoted folder stays in the value; only leading '@' signs
    // are dropped.
    QTest::newRow("@ inside a scene path is a job")
        << QStringList{commandLine(QString(), R"(C:\work@home\a.mb)"),
                       commandLine("-cam cam@1 -rd \"D:\\o@t\"", "b.mb")}
        << QStringList{R"(C:\work@home\a.mb)", "b.mb"} << unset << -1;
    // Although "shutdown -s" was read, the failing "oops" line at index 2 leaves the task unset.
    QTest::newRow("task of a failing script is not set")
        << QStringList{a, "shutdown -s", "oops"} << QStringList{"a.mb"} << unset << 2;
}

void ScriptReaderTest::classification()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, scenes);
    QFETCH(int, taskIndex);
    QFETCH(int, errorLine);

    const ScriptReadResult result = readLines(lines);
    QCOMPARE(sceneColumn(result.rows), scenes);
    // Each row read is enabled.
    for (const JobRow &row : result.rows)
        QVERIFY(row.enabled);
    QCOMPARE(valueOr(result.taskIndex), taskIndex);
    QCOMPARE(result.errorLine, errorLine);
    // A non-negative errorLine is the only sign of failure compared here.
    QCOMPARE(result.ok(), errorLine < 0);
    if (!result.ok())
        QVERIFY2(problemDetail(result).contains(QString::number(errorLine + 1)),
                 qPrintable(problemDetail(result)));
}

void ScriptReaderTest::commandValues_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<ReadCommand>("expected");

    // -mr:v, -n, -x, -y and -of are overrides with no place in ReadCommand, and the log
    // redirection after the scene is set aside.
    QTest::newRow("every option with a log redirection")
        << exe
            + R"( -r file -mr:v 3 -n 4 -x 1280 -y 720 -of png -s 1 -e 24 -cam cam1 -rd "D:\out" "C:\scenes\shot1.mb" > jobs.bat_1_log.txt)"
        << ReadCommand{mayaRenderExe, R"(C:\scenes\shot1.mb)", "cam1", R"(D:\out)", "1", "24"};
    // With a single argument commandLine takes options only and uses the scene C:\s\a.mb.
    QTest::newRow("test script: end equals start")
        << commandLine("-s 7 -e 7") << ReadCommand{mayaRenderExe, R"(C:\s\a.mb)", "", "", "7", "7"};
    QTest::newRow("only the scene") << commandLine(QString())
                                    << ReadCommand{mayaRenderExe, R"(C:\s\a.mb)", "", "", "", ""};
    QTest::newRow("blanks in directory and scene read whole")
        << commandLine(R"(-rd "D:\my renders\out 1")", R"(C:\my scenes\shot 1.ma)")
        << ReadCommand{mayaRenderExe, R"(C:\my scenes\shot 1.ma)", "", R"(D:\my renders\out 1)", "", ""};
    // The writer writes a camera with a blank bare, so its words run to the next option.
    QTest::newRow("camera with a blank reads whole")
        << commandLine("-s 1 -cam left cam -e 5")
        << ReadCommand{mayaRenderExe, R"(C:\s\a.mb)", "left cam", "", "1", "5"};
    // The word right after -cam is taken as the camera even when it is a keyword, and the words
    // after it join the camera, so Start stays empty.
    QTest::newRow("a keyword as the camera's first word")
        << commandLine("-cam -s 5") << ReadCommand{mayaRenderExe, R"(C:\s\a.mb)", "-s 5", "", "", ""};
    // Keywords match in capitals and in any order.
    QTest::newRow("capital keywords in any order")
        << commandLine(R"(-RD "D:\o" -E 9 -CAM Cam -S 2)")
        << ReadCommand{mayaRenderExe, R"(C:\s\a.mb)", "Cam", R"(D:\o)", "2", "9"};
    // Quotes around a keyword do not stop it from being a keyword.
    QTest::newRow("a quoted keyword is the keyword")
        << commandLine(R"("-cam" cam1 "-s" 3)")
        << ReadCommand{mayaRenderExe, R"(C:\s\a.mb)", "cam1", "", "3", ""};
    // Without quotes the renderer and the scene are each one word with no blank.
    QTest::newRow("unquoted renderer and scene")
        << R"(C:\Maya\bin\Render.exe -r file -s 1 C:\s\a.mb)"
        << ReadCommand{R"(C:\Maya\bin\Render.exe)", R"(C:\s\a.mb)", "", "", "1", ""};
    QTest::newRow("lower-case render.exe is a renderer path")
        << R"(render.exe -r file "a.mb")" << ReadCommand{"render.exe", "a.mb", "", "", "", ""};
    // cmd's caret escapes are removed from an unquoted camera, so ^| reads as |.
    QTest::newRow("Maya DAG path as the camera, escaped for cmd")
        << commandLine("-cam ^|persp^|perspShape -s 1")
        << ReadCommand{mayaRenderExe, R"(C:\s\a.mb)", "|persp|perspShape", "", "1", ""};
    // A scene need not end in .mb; the words of the redirection after it are not read as the
    // scene.
    QTest::newRow("other scene extension: redirection words passed over")
        << commandLine("-s 1", R"(C:\s\a.abc)") + " > x.bat_1_log.txt"
        << ReadCommand{mayaRenderExe, R"(C:\s\a.abc)", "", "", "1", ""};
    // Only a separate -r word starts the options, so "x-r" inside the quoted renderer path does
    // not.
    QTest::newRow("-r inside the renderer path")
        << R"("C:\x-r\Render.exe" -r file -s 3 "a.mb")"
        << ReadCommand{R"(C:\x-r\Render.exe)", "a.mb", "", "", "3", ""};
    // Keyword text inside a quoted scene stays part of the scene and does not set End twice.
    QTest::newRow("keywords inside a quoted scene")
        << commandLine("-s 1 -e 2", R"(C:\Take 2 -e final.mb)")
        << ReadCommand{mayaRenderExe, R"(C:\Take 2 -e final.mb)", "", "", "1", "2"};
    // Keyword text inside a quoted folder stays part of the folder.
    QTest::newRow("keywords inside a quoted folder")
        << commandLine(R"(-s 1 -rd "D:\out -s 99 -N B")")
        << ReadCommand{mayaRenderExe, R"(C:\s\a.mb)", "", R"(D:\out -s 99 -N B)", "1", ""};
    // %% reads as % and ^& as & outside quotes, so -s %%1 gives Start "%1"; the expected folder
    // and scene show the backslash handling next to quotes.
    QTest::newRow("batch escapes undone")
        << R"("C:\100%%\r.exe" -r file -s %%1 -cam c%%%%^& -rd "D:\\" "C:\a\\b%%.mb" > x%%.bat_1_log.txt)"
        << ReadCommand{R"(C:\100%\r.exe)", R"(C:\a\\b%.mb)", "c%%&", R"(D:\)", "%1", ""};
    QTest::newRow("quoted log name passed over") << commandLine("-s 1", "a.abc")
            + R"( > "my jobs.bat_1_log.txt")" << ReadCommand{mayaRenderExe, "a.abc", "", "", "1", ""};
    // cmd drops leading blanks and '@' signs before the renderer, so these do too.
    QTest::newRow("@@ and blanks before the renderer, which cmd drops")
        << " @ @" + commandLine("-s 1") << ReadCommand{mayaRenderExe, R"(C:\s\a.mb)", "", "", "1", ""};
}

void ScriptReaderTest::commandValues()
{
    QFETCH(QString, line);
    QFETCH(ReadCommand, expected);

    const ScriptReadResult result = readLines({line});
    QVERIFY2(result.ok(), qPrintable(problemDetail(result)));
    // A line that reads always leaves its command in lastCommand.
    QVERIFY(result.lastCommand);
    QCOMPARE(result.lastCommand->renderExe, expected.renderExe);
    QCOMPARE(result.lastCommand->scene, expected.scene);
    QCOMPARE(result.lastCommand->camera, expected.camera);
    QCOMPARE(result.lastCommand->renderDir, expected.renderDir);
    QCOMPARE(result.lastCommand->start, expected.start);
    QCOMPARE(result.lastCommand->end, expected.end);
    // The single row must carry the same values as the command, enabled.
    QCOMPARE(result.rows,
             (QList<JobRow>{JobRow{expected.scene, expected.camera, expected.start, expected.end,
                                   expected.renderDir, true}}));
}

void ScriptReaderTest::fieldsComeFromLastReadLine()
{
    // Nothing carries over from one command line to the next, and a failing line
    // leaves the fields of the line before.
    const ScriptReadResult result =
        readLines({commandLine(R"(-s 1 -e 2 -cam c1 -rd "D:\o")", "a.mb"), commandLine("-e 8", "b.mb"),
                   commandLine("-s 5 -x wide", "c.mb")});
    // "-x wide" fails the third line, at index 2, and the rows of the two lines before stay.
    QCOMPARE(result.errorLine, 2);
    QCOMPARE(result.rows.size(), 2);
    QVERIFY(result.lastCommand);
    // The command is the second line's alone: -s, -cam and -rd from the first line do not carry
    // over. exe.mid strips the quotes that exe adds around the renderer.
    QCOMPARE(*result.lastCommand, (ReadCommand{exe.mid(1, exe.size() - 2), "b.mb", "", "", "", "8"}));
}

void ScriptReaderTest::overrides_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<OverridesRead>("expected");

    // Each case gives a name, the lines and the expected overrides; members not named keep the
    // OverridesRead defaults.
    const struct {
        const char *name;
        QStringList lines;
        OverridesRead expected;
    } cases[] = {
        {"no overrides", {commandLine(QString())}, {}},
        {"writer's full set",
         {commandLine("-mr:v 3 -n 4 -x 1280 -y 720 -of png")},
         {.fType = "png", .fTypeItem = 1, .vFlag = 3, .vFlagItem = 4, .nFlag = 4, .nFlagItem = 4, .res = 2}},
        {"jpg, level 0, one core",
         {commandLine("-of jpg -mr:v 0 -n 1")},
         {.fType = "jpg", .fTypeItem = 5, .vFlag = 0, .vFlagItem = 1, .nFlag = 1, .nFlagItem = 1}},
        {"PNG in capitals is kept but selects no override", {commandLine("-of PNG")}, {.fType = "PNG"}},
        {"level 9 and 0 cores select no override", {commandLine("-mr:v 9 -n 0")}, {.vFlag = 9, .nFlag = 0}},
        {"level 6 and 8 cores are the last items",
         {commandLine("-mr:v 6 -n 8")},
         {.vFlag = 6, .vFlagItem = 7, .nFlag = 8, .nFlagItem = 8}},
        {"-x 1920 -y 1080", {commandLine("-x 1920 -y 1080")}, {.res = 1}},
        {"-y before -x", {commandLine("-y 360 -x 640")}, {.res = 4}},
        {"capital keywords",
         {commandLine("-OF tga -MR:V 2 -N 3 -X 1024 -Y 576")},
         {.fType = "tga", .fTypeItem = 2, .vFlag = 2, .vFlagItem = 3, .nFlag = 3, .nFlagItem = 3, .res = 3}},
        {"numbers compare as numbers",
         {commandLine("-n 04 -mr:v 007")},
         {.vFlag = 7, .nFlag = 4, .nFlagItem = 4}},
        {"negative level is stored, selects no override", {commandLine("-mr:v -7")}, {.vFlag = -7}},
        {"-of value is taken as is, even a keyword", {commandLine("-of -x")}, {.fType = "-x"}},
        {"the same overrides on every line",
         {commandLine("-of png -n 2"), commandLine("-n 2 -of png")},
         {.fType = "png", .fTypeItem = 1, .nFlag = 2, .nFlagItem = 2, .rows = 2}},

        // The table holds one set of overrides for all jobs, and only what it can write back.
        {"file type on the first line only",
         {commandLine("-of png"), commandLine(QString())},
         {.fType = "png", .fTypeItem = 1, .errorLine = 1}},
        {"other overrides on a later line",
         {commandLine("-of png -n 2"), commandLine("-of bmp -n 6")},
         {.fType = "png", .fTypeItem = 1, .nFlag = 2, .nFlagItem = 2, .errorLine = 1}},
        {"bad -x fails; the overrides of the lines before stay",
         {commandLine("-n 2"), commandLine("-n 2 -of tif -x wide -mr:v 1")},
         {.nFlag = 2, .nFlagItem = 2, .errorLine = 1}},
        {"-x without -y", {commandLine("-x 1920")}, {.rows = 0, .errorLine = 0}},
        {"-x 1920 -y 720: no resolution of the menu",
         {commandLine("-x 1920 -y 720")},
         {.rows = 0, .errorLine = 0}},
        {"negative width", {commandLine("-x -640 -y -360")}, {.rows = 0, .errorLine = 0}},
        {"-n out of 32-bit range fails",
         {commandLine(QString()), commandLine("-n 2147483648")},
         {.errorLine = 1}},
        {"plus sign is not a number", {commandLine("-y +720 -x 1280")}, {.rows = 0, .errorLine = 0}},
        {"empty number fails", {commandLine("-mr:v  -n 2")}, {.rows = 0, .errorLine = 0}},
        {"-n -1 is no override", {commandLine("-n -1")}, {.rows = 0, .errorLine = 0}},
        {"-mr:v -1 is no override", {commandLine("-mr:v -1")}, {.rows = 0, .errorLine = 0}},
        {"-of 0 is no override", {commandLine("-of 0")}, {.rows = 0, .errorLine = 0}},
    };
    // The loop turns every table entry into one QTest row.
    for (const auto &c : cases)
        QTest::newRow(c.name) << c.lines << c.expected;
}

void ScriptReaderTest::overrides()
{
    QFETCH(QStringList, lines);
    QFETCH(OverridesRead, expected);

    const ScriptReadResult result = readLines(lines);
    // Comparing through shown() prints "<unset>" or the value on both sides when a case fails.
    QCOMPARE(shown(result.fType), shown(expected.fType));
    QCOMPARE(shown(result.vFlag), shown(expected.vFlag));
    QCOMPARE(shown(result.nFlag), shown(expected.nFlag));
    QCOMPARE(shown(result.res), shown(expected.res));
    // The radio item each value read selects.
    if (result.fType)
        QCOMPARE(choiceIndex(fileTypeChoices, *result.fType), expected.fTypeItem);
    if (result.vFlag)
        QCOMPARE(choiceIndex(verbosityChoices, *result.vFlag), expected.vFlagItem);
    if (result.nFlag)
        QCOMPARE(choiceIndex(coresChoices, *result.nFlag), expected.nFlagItem);
    QCOMPARE(result.rows.size(), expected.rows);
    QCOMPARE(result.errorLine, expected.errorLine);
}

void ScriptReaderTest::handEditedLines_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<ReadCommand>("command"); // the one command line read; none when empty
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("failure"); // what the detail names; empty when the script reads

    // A renderer path for bash scripts, quoted as a job line holds it.
    const QString shellExe = QStringLiteral("\"/usr/autodesk/maya/bin/Render\"");
    // One cmd line ended in CR LF.
    const auto batch = [](const QString &line) -> QByteArray { return line.toUtf8() + "\r\n"; };
    const auto shell = [&](const QString &options) -> QByteArray {
        return "#!/bin/bash\n" + (shellExe + QStringLiteral(" -r file ") + options).toUtf8() + "\n";
    };
    // Builds the expected command field by field, in ReadCommand order.
    const auto read = [](const QString &renderer, const QString &scene, const QString &camera,
                         const QString &renderDir, const QString &start, const QString &end) {
        return ReadCommand{renderer, scene, camera, renderDir, start, end};
    };
    const QString shellRenderer = QStringLiteral("/usr/autodesk/maya/bin/Render");
    const QString scene = QStringLiteral(R"(C:\s\a.mb)");
    // Expected for failing rows, where no command is compared, and for scripts that hold no job.
    const ReadCommand none;

    // A job on the default renderer with the given options and the scene C:\s\a.mb.
    const auto job = [&](const QString &options) -> QString {
        return exe + " -r file " + options + " \"C:\\s\\a.mb\"";
    };
    const QString plain = job("-s 1");

    // What cmd and bash pass on unchanged reads as they pass it.
    QTest::newRow("tab after the quoted renderer")
        << batch(exe + "\t-r file -s 1 \"C:\\s\\a.mb\"") << read(mayaRenderExe, scene, "", "", "1", "")
        << unset << "";
    QTest::newRow("runs of blanks and tabs")
        << batch(exe + "  -r file  -s  1 -e\t5 \t-cam\t\tcam1 -rd  \"D:\\out\"   \"C:\\s\\a.mb\"  ")
        << read(mayaRenderExe, scene, "cam1", R"(D:\out)", "1", "5") << unset << "";
    QTest::newRow("leading @ and blanks") << batch("  @" + exe + " -r file -s 2 \"C:\\s\\a.mb\"")
                                          << read(mayaRenderExe, scene, "", "", "2", "") << unset << "";
    // The redirection ends at '>' even when no blank comes before it.
    QTest::newRow("> without a blank") << batch(exe + R"( -r file "C:\s\c.mb">log.txt)")
                                       << read(mayaRenderExe, R"(C:\s\c.mb)", "", "", "", "") << unset << "";
    // Redirections anywhere on the line, including "2>&1" and "2> err.txt", are set aside and the
    // options around them still read.
    QTest::newRow("redirections anywhere are set aside")
        << batch(exe + R"( -r file >log.txt -s 3 "C:\s\a.mb" 2>&1 2> err.txt)")
        << read(mayaRenderExe, scene, "", "", "3", "") << unset << "";
    QTest::newRow("special characters inside quotes")
        << batch(exe + R"( -r file -rd "D:\a^b&c|d<e>f" "C:\s\a.mb")")
        << read(mayaRenderExe, scene, "", R"(D:\a^b&c|d<e>f)", "", "") << unset << "";
    // UTF-8 text is accepted once a "@chcp 65001 >nul" line comes before it.
    QTest::newRow("UTF-8 after chcp 65001")
        << "@chcp 65001 >nul\r\n"
            + batch(exe + QStringLiteral(" -r file \"C:\\Projets\\Sc\u00e8ne\\plan1.mb\""))
        << read(mayaRenderExe, QStringLiteral("C:\\Projets\\Sc\u00e8ne\\plan1.mb"), "", "", "", "") << unset
        << "";
    // LF alone also ends batch lines, so the final pause still selects Pause.
    QTest::newRow("LF line ends in a batch file")
        << (plain + "\n@pause\n").toUtf8() << read(mayaRenderExe, scene, "", "", "1", "")
        << int(TaskIndex::Pause) << "";
    QTest::newRow("last @pause with a trailing blank")
        << batch(exe + R"( -r file "C:\s\a.mb")") + "@pause \r\n"
        << read(mayaRenderExe, scene, "", "", "", "") << int(TaskIndex::Pause) << "";
    QTest::newRow("last @PAUSE") << QByteArray("@echo.\r\n@PAUSE\r\n") << none << int(TaskIndex::Pause) << "";
    // The command name and its switch match in any case, with tabs around them.
    QTest::newRow("SHUTDOWN -S with a tab")
        << QByteArray("Shutdown\t-S\t\r\n") << none << int(TaskIndex::Shutdown) << "";
    QTest::newRow("remarks") << "@rem made by hand & | %x\r\nREM\r\n:: jobs\r\n"
            + batch(exe + R"( -r file "C:\s\a.mb")")
                             << read(mayaRenderExe, scene, "", "", "", "") << unset << "";
    QTest::newRow("blank lines between jobs and at the end")
        << batch(plain) + "\r\n  \r\n" + batch(plain) + "\r\n\r\n"
        << read(mayaRenderExe, scene, "", "", "1", "") << unset << "";
    // A bash comment line may hold '$' and backquotes, since bash runs nothing in it.
    QTest::newRow("shell comment line") << "#!/bin/bash\n  # made by hand; $HOME `x`\n"
            + (shellExe + QStringLiteral(" -r file \"/s/a.mb\"")).toUtf8()
                                        << read(shellRenderer, "/s/a.mb", "", "", "", "") << unset << "";
    QTest::newRow("#!/usr/bin/env bash with trailing blanks, echo, true and :")
        << "#!/usr/bin/env bash  \n\necho Rendering 'the jobs'\ntrue\n:\n"
            + (shellExe + QStringLiteral(" -r file \"/s/a.mb\"\n")).toUtf8()
        << read(shellRenderer, "/s/a.mb", "", "", "", "") << unset << "";
    // bash quoting is undone word by word: it\'s'_'"x" joins into it's_x, and single quotes keep
    // '$' and backquotes as text.
    QTest::newRow("shell single quotes")
        << shell(R"(-rd '/mnt/my out' -cam it\'s'_'"x" '/s/$HOME `a`.mb')")
        << read(shellRenderer, "/s/$HOME `a`.mb", "it's_x", "/mnt/my out", "", "") << unset << "";
    QTest::newRow("shell: escapes and a tilde inside a word")
        << shell(R"(-cam a~b -rd \~/o\ \$x "/s/\$\`\"\\a\b.mb")")
        << read(shellRenderer, R"(/s/$`"\a\b.mb)", "a~b", "~/o $x", "", "") << unset << "";
    QTest::newRow("shell: Maya DAG path as the camera")
        << shell(R"(-cam '|persp|perspShape' "/s/a.mb")")
        << read(shellRenderer, "/s/a.mb", "|persp|perspShape", "", "", "") << unset << "";

    // What the interpreter would expand or act on fails the line, naming it.
    QTest::newRow("%VAR% and %~dp0") << batch(exe
                                              + R"( -r file -rd "%USERPROFILE%\out" "%~dp0scenes\shot1.mb")")
                                     << none << unset
                                     << "line 1 uses the variable %USERPROFILE%, which a Quillery table "
                                        "cannot hold; write the value out in full";
    QTest::newRow("%~dp0") << batch(exe + R"( -r file "%~dp0scenes\shot1.mb")") << none << unset
                           << "line 1 uses the variable %~dp0,";
    // "5%" holds one '%' that cmd would take as the start of a variable.
    QTest::newRow("a lone percent") << batch(exe + R"( -r file -s 5% "C:\s\a.mb")") << none << unset
                                    << "line 1 holds a single '%'";
    QTest::newRow("variable in the file to open") << batch(R"("%TEMP%\done.txt")") + "@pause\r\n"
                                                  << none << unset << "line 1 uses the variable %TEMP%";
    QTest::newRow("a variable on an echo line")
        << QByteArray("@echo %PATH%\r\n") << none << unset << "line 1 uses the variable %PATH%";
    QTest::newRow("$HOME") << shell(R"(-rd "$HOME/out" "/s/a.mb")") << none << unset
                           << "line 2 has '$', so bash would put the value of a variable";
    QTest::newRow("backquote") << shell(R"(-cam `whoami` "/s/a.mb")") << none << unset << "line 2 has '`'";
    QTest::newRow("leading ~") << shell(R"(-rd ~/out "/s/a.mb")") << none << unset
                               << "line 2 has '~' where bash would put a home folder";
    // bash expands a '~' after '=' as well, so the line fails.
    QTest::newRow("~ after =") << shell(R"(-cam a=~ "/s/a.mb")") << none << unset << "line 2 has '~'";
    QTest::newRow("$ on a shell echo line")
        << QByteArray("#!/bin/bash\necho $(reboot)\n") << none << unset << "line 2 has '$'";
    // Each of these characters outside quotes would make cmd pipe, redirect or start a second
    // command.
    for (const char c : {'&', '|', '<'}) {
        QTest::addRow("batch %c", c) << batch(exe
                                              + QStringLiteral(" -r file -cam a%1b \"C:\\s\\a.mb\"").arg(c))
                                     << none << unset
                                     << QStringLiteral("line 1 has '%1' outside quotes, so cmd would").arg(c);
    }
    // Each of these characters outside quotes is a bash operator, glob or comment start.
    for (const char c : {';', '&', '|', '<', '(', ')', '*', '?', '[', ']', '{', '}', '#'}) {
        QTest::addRow("shell %c", c)
            << shell(QStringLiteral("-cam a%1b \"/s/a.mb\"").arg(c)) << none << unset
            << QStringLiteral("line 2 has '%1' outside quotes, which bash would act on").arg(c);
    }
    QTest::newRow("another command on an echo line")
        << QByteArray("@echo Rendering & del /q *.*\r\n") << none << unset << "line 1 has '&' outside quotes";
    QTest::newRow("echo into a file") << QByteArray("echo done > done.txt\r\n") << none << unset
                                      << "line 1 has '>' outside quotes, so cmd would write";
    // A trailing caret makes cmd join the next line, so the first line fails and the job after it
    // is never read.
    QTest::newRow("a ^ at the end joins the next line")
        << batch("@echo next ^") + batch(plain) << none << unset << "line 1 ends in '^'";
    QTest::newRow("shell line ending in a backslash")
        << shell(R"("/s/a.mb" \)") << none << unset << "line 2 ends in a backslash";
    // After the scene only a redirection may follow, so the scene word is named as the one out of
    // place.
    QTest::newRow("words after the scene") << batch(exe + R"( -r file "C:\s\a.mb" -s 99)") << none << unset
                                           << R"(line 1 has the word "C:\s\a.mb", which is neither)";
    QTest::newRow("empty file type") << batch(job(R"(-of "")")) << none << unset
                                     << "line 1 has -of with an empty value";
    QTest::newRow("redirection without a file") << batch(exe + R"( -r file "C:\s\a.mb" >)") << none << unset
                                                << "line 1 has a redirection '>' that names no file";
    QTest::newRow("escaped quote in a batch line")
        << batch(job(R"(-rd "D:\"x)")) << none << unset << "line 1 has \\\" (an escaped double quote)";
    QTest::newRow("shell quote never closed") << shell("-rd '/mnt/out \"/s/a.mb\"") << none << unset
                                              << "line 2 has a single quote that is never closed";

    // What the table has no place for.
    QTest::newRow("-proj") << batch(job(R"(-proj "D:\p")")) << none << unset
                           << R"(line 1 has the option "-proj", which has no place in the table)";
    QTest::newRow("-rl") << batch(job("-rl layer1")) << none << unset << R"(line 1 has the option "-rl",)";
    QTest::newRow("-preRender") << batch(job(R"(-preRender "x.mel")")) << none << unset
                                << R"(line 1 has the option "-preRender",)";
    QTest::newRow("a stray word") << batch(job("5")) << none << unset << R"(line 1 has the word "5")";
    // Options must follow "-r file"; the first one before it is named.
    QTest::newRow("options before -r") << batch(exe + R"( -s 5 -cam c1 -r file "C:\s\a.mb")") << none << unset
                                       << R"(line 1 has "-s" between the renderer and -r file)";
    QTest::newRow("-r mr") << batch(exe + R"( -r mr "C:\s\a.mb")") << none << unset
                           << "line 1 chooses the renderer with -r mr";
    // Repeating an option fails rather than taking either value.
    QTest::newRow("-s twice") << batch(job("-s 1 -s 5")) << none << unset << "line 1 has -s twice";
    QTest::newRow("an option with no value before the scene")
        << batch(job("-s")) << none << unset << "line 1 has -s without a value";
    // A quoted camera with a blank cannot be written back bare, as the writer writes cameras with
    // blanks.
    QTest::newRow("quoted camera with a blank")
        << batch(job(R"(-cam "my cam")")) << none << unset
        << R"(line 1 has the camera "my cam" as one word with a blank)";
    QTest::newRow("-cam \"\"") << batch(job(R"(-cam "")")) << none << unset
                               << "line 1 has -cam with an empty value";
    QTest::newRow("-s \"\"") << batch(job(R"(-s "")")) << none << unset
                             << "line 1 has -s with an empty value";
    QTest::newRow("a blank in a quoted frame")
        << batch(job(R"(-s "1 2")")) << none << unset << "line 1 has a value the table could not write back";
    QTest::newRow("a frame the header cannot count")
        << batch(job("-s one -e 5")) << none << unset << R"(line 1 has the frame "one" for Start)";
    // Overrides must match on every line, since the table holds one set for all jobs.
    QTest::newRow("cores on the first line only") << batch(job("-n 4")) + batch(plain) << none << unset
                                                  << "line 2 has no -n where line 1 has -n 4, and the table "
                                                     "holds one number of cores for all jobs";
    QTest::newRow("two file types") << batch(job("-of png")) + batch(job("-of tif")) << none << unset
                                    << "line 2 has -of tif where line 1 has -of png";
    // The detail names both the new renderer and the line it differs from.
    QTest::newRow("two renderers")
        << batch(plain) + batch(R"("D:\Maya2012\bin\Render.exe" -r file "C:\s\a.mb")") << none << unset
        << R"(line 2 starts the renderer "D:\Maya2012\bin\Render.exe" where line 1 starts)";
    // Completion tasks are written only after the last job, so a job after one fails.
    QTest::newRow("shutdown before the last job")
        << batch(plain) + "shutdown -l\r\n" + batch(plain) << none << unset
        << "line 3 comes after shutdown -l on line 2, which the table writes only after the last job";

    // What the interpreter runs instead of a renderer.
    for (const char *command :
         {R"(cd "C:\x")", "set X=1", "setlocal enabledelayedexpansion", "exit", "goto end"}) {
        // The first word of the command: R"(cd "C:\x")" gives "cd".
        const QString name = QString::fromLatin1(command).section(u' ', 0, 0);
        QTest::addRow("batch %s", command)
            << batch(QString::fromLatin1(command)) << none << unset
            << QStringLiteral("line 1 runs cmd's own command \"%1\"").arg(name);
    }
    QTest::newRow(":label") << batch(":end") << none << unset << "line 1 is a label";
    QTest::newRow("shutdown as the renderer")
        << batch(R"("C:\Windows\System32\shutdown.exe" -r file "C:\s\a.mb")") << none << unset
        << "line 1 runs shutdown, which a Quillery table writes only as the completion task";
    QTest::newRow("shell cd") << QByteArray("#!/bin/bash\ncd /tmp\n") << none << unset
                              << "line 2 runs bash's own command \"cd\"";
    QTest::newRow("shell export") << QByteArray("#!/bin/bash\nexport X=1\n") << none << unset
                                  << "line 2 runs bash's own command \"export\"";
    // The replace puts "X=1 " before the quoted renderer, so bash would set a variable for the
    // command.
    QTest::newRow("shell variable before the renderer") << shell("").replace("\"/usr", "X=1 \"/usr")
            + QByteArray() << none << unset << "line 2 sets the variable X";
    QTest::newRow("; before the renderer")
        << batch(";" + plain) << none << unset << "line 1 has ';' before the renderer";
    // bash reads a leading '%' as a job reference, so the line fails.
    QTest::newRow("shell renderer path starting with %")
        << QByteArray("#!/bin/bash\n\"%x/Render\" -r file \"/s/a.mb\"\n") << none << unset
        << "line 2 begins with '%', which bash takes for a job";
    // Only a bash shebang is accepted.
    QTest::newRow("another interpreter")
        << QByteArray("#!/bin/sh\n") << none << unset << "line 1 names the interpreter /bin/sh";

    // Text as the interpreter reads it.
    QTest::newRow("a lone CR inside a line")
        << QByteArray("rem old\r" + exe.toUtf8() + " -r file \"C:\\s\\a.mb\"\r\n") << none << unset
        << "line 1 holds a carriage return (CR) inside the line";
    // With CR alone as the line end the whole file is one line holding CRs.
    QTest::newRow("CR line ends only") << (plain + "\r" + plain + "\r").toUtf8() << none << unset
                                       << "line 1 holds a carriage return (CR) inside the line";
    // In a bash script the CR before the LF would become part of the line.
    QTest::newRow("shell script with CR LF line ends")
        << QByteArray("#!/bin/bash\r\n") << none << unset << "line 1 ends in a carriage return (CR)";
    QTest::newRow("shell command line with CR LF")
        << shell("\"/s/a.mb\"").replace("\n\"", "\r\n\"") << none << unset << "line 1";
    QTest::newRow("text outside ASCII without chcp 65001")
        << batch(exe + QStringLiteral(" -r file \"C:\\s\\caf\u00e9.mb\"")) << none << unset
        << "line 1 holds text outside ASCII before any \"@chcp 65001 >nul\" line";
    QTest::newRow("chcp 65001 after the text outside ASCII") << batch(QStringLiteral("@echo caf\u00e9"))
            + "@chcp 65001 >nul\r\n" << none << unset << "line 1 holds text outside ASCII";
    // job("-cam ") plus the padding c's makes exactly 8192 ASCII characters, one byte over the
    // 8191 cmd reads.
    QTest::newRow("batch line of 8,192 bytes")
        << batch(job("-cam " + QString(8192 - job("-cam ").size(), u'c'))) << none << unset
        << "line 1 is longer than the 8191 bytes cmd reads as one line";
    QTest::newRow("Windows-1252 bytes")
        << "@echo.\r\n" + exe.toUtf8() + " -r file \"C:\\s\\M\xfcller.mb\"\r\n"
        << none << unset << "line 2 holds bytes that are not UTF-8 text";
    // The three bytes EF BB BF before the first line fail it.
    QTest::newRow("byte order mark") << "\xef\xbb\xbf" + batch(exe + R"( -r file "C:\s\a.mb")") << none
                                     << unset << "line 1 begins with a byte order mark";
    // Only code page 65001 is accepted.
    QTest::newRow("another code page")
        << QByteArray("@chcp 1252 >nul\r\n") << none << unset << "line 1 switches cmd to another code page";
}

void ScriptReaderTest::handEditedLines()
{
    QFETCH(QByteArray, script);
    QFETCH(ReadCommand, command);
    QFETCH(int, task);
    QFETCH(QString, failure);

    const ScriptReadResult result = readBytes(script);
    // Compares only the start of the detail; for a row with an empty failure this is always equal,
    // and the next check requires the read to succeed.
    QCOMPARE(problemDetail(result).left(failure.size()), failure);
    QCOMPARE(result.ok(), failure.isEmpty());
    // The command is compared only for a read that succeeds; value_or gives an empty command for
    // scripts with no job.
    if (result.ok())
        QCOMPARE(result.lastCommand.value_or(ReadCommand{}), command);
    // The task is checked even on failure, where every row here expects unset.
    QCOMPARE(valueOr(result.taskIndex), task);
}

void ScriptReaderTest::robustness_data()
{
    // Each case follows one good line; the reader must come back with that row kept.
    QTest::addColumn<QByteArray>("tail");

    // As long as a line may be, with room for the rest of the line.
    const qsizetype many = maxLineLength - 200;
    const auto line = [](const QString &text) -> QByteArray { return text.toUtf8(); };
    QTest::newRow("longest word") << line(commandLine("-s " + QString(many, QLatin1Char('x'))));
    QTest::newRow("many blanks") << line(commandLine(QString(many, QLatin1Char(' '))));
    // Many quotes with no line break make one long line of opening and closing quotes.
    QTest::newRow("many quotes") << QByteArray(many, '"');
    QTest::newRow("many tabs after a keyword")
        << line(exe + " -r" + QString(many, QLatin1Char('\t')) + "-s 1 \"a.mb\"");
    QTest::newRow("longest number") << line(commandLine("-x " + QString(many, '9')));
    // " >a" is three characters, so many / 3 of them keep the line close to the limit.
    QTest::newRow("many redirections")
        << line(commandLine(QString()) + QStringLiteral(" >a").repeated(many / 3));
    // Far past the line limit, so this line must fail without dropping the first row.
    QTest::newRow("million-char line") << line(commandLine("-s " + QString(1'000'000, QLatin1Char('x'))));
    QTest::newRow("lone quote") << QByteArray("\"");
    QTest::newRow("quote and -r only") << QByteArray("\"\"-r");
    QTest::newRow("-rd without quotes in the options") << line(exe + " -r file -rd D:\\o a.mb");
    QTest::newRow("-rd with one quote") << line(exe + " -r file -rd \"D:\\o a.mb");
    QTest::newRow("scene quote at the start of the options") << QByteArray("\"x\"-r\" -s");

    // Every byte value 0 to 255, appended twice.
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    // fromLatin1 maps each byte to the character of the same number, from U+0000 to U+00FF.
    const QString characters = QString::fromLatin1(bytes + bytes);
    QTest::newRow("binary bytes") << bytes + bytes;
    QTest::newRow("every Latin-1 character") << characters.toUtf8();
    // The same characters serve as the options and as the scene.
    QTest::newRow("Latin-1 characters inside a command line") << line(commandLine(characters, characters));
}

void ScriptReaderTest::robustness()
{
    QFETCH(QByteArray, tail);

    // The good line comes first, so the first row must survive whatever the tail holds.
    const ScriptReadResult result = readBytes(commandLine(QString()).toUtf8() + "\r\n" + tail);
    QVERIFY(!result.rows.isEmpty());
    QCOMPARE(result.rows.first().scene, QStringLiteral(R"(C:\s\a.mb)"));
    if (!result.ok()) {
        QVERIFY(result.errorLine >= 1);
        // Rows before the failing line all stay: errorLine 1 means one row kept.
        QCOMPARE(result.rows.size(), result.errorLine);
    }
}

void ScriptReaderTest::lineLengthLimit_data()
{
    // The four fillers take 1, 2, 3 and 4 bytes in UTF-8; only the last takes two UTF-16 units.
    QTest::addColumn<QString>("filler"); // one character, in one or two UTF-16 units
    QTest::addColumn<int>("extra");      // units past the limit
    QTest::addColumn<bool>("ok");

    for (const QString &filler : {QStringLiteral("x"), QStringLiteral("\u00e9"), QStringLiteral("\u30b7"),
                                  QStringLiteral("\U0001F3AC")}) {
        // The hex of the filler's UTF-8 bytes names the row, keeping row names ASCII.
        const QByteArray name = filler.toUtf8().toHex();
        QTest::addRow("%s at the limit", name.constData()) << filler << 0 << true;
        // One filler character past the limit, counted in UTF-16 units.
        QTest::addRow("%s past the limit", name.constData()) << filler << int(filler.size()) << false;
    }
}

// A shell line is read up to Windows' longest command line, and not a
// character further, whatever the bytes its characters take and wherever
// chunks end.
void ScriptReaderTest::lineLengthLimit()
{
    QFETCH(QString, filler);
    QFETCH(int, extra);
    QFETCH(bool, ok);

    // A long camera fills the line.
    const QString prefix = QStringLiteral(R"("/usr/autodesk/maya/bin/Render" -r file -cam )");
    const QString sceneWord = QStringLiteral(" \"a.mb\"");
    // The units the camera must fill so the line holds exactly maxLineLength + extra units.
    const qsizetype room = maxLineLength + extra - prefix.size() - sceneWord.size();
    // The remainder is padded with 'x' so the length is exact: with the two-unit emoji and an odd
    // room, one 'x' leads and room / 2 emojis follow.
    const QString camera =
        QString(room % filler.size(), QLatin1Char('x')) + filler.repeated(room / filler.size());
    const QString line = prefix + camera + sceneWord;
    QCOMPARE(line.size(), maxLineLength + extra);

    // A short job line that reads, placed before and after the long line.
    const QByteArray first = (prefix + QStringLiteral("c \"a.mb\"")).toUtf8();
    // Index 0 is the shebang, 1 the short job, 2 the long line and 3 the short job again.
    const QByteArray bytes = "#!/bin/bash\n" + first + "\n" + line.toUtf8() + "\n" + first + "\n";
    // 4093 is odd and not a multiple of 3, so chunk ends fall inside multi-byte characters at
    // changing offsets.
    for (qsizetype chunk : {qsizetype(1), qsizetype(4093), qsizetype(64 * 1024)}) {
        const ScriptReadResult result = readBytes(bytes, chunk);
        QVERIFY2(result.ok() == ok, qPrintable(problemDetail(result)));
        // On failure only the first short job stays; the job after the long line is never read.
        QCOMPARE(result.rows.size(), ok ? 3 : 1);
        if (ok) {
            // The long line is the second job row, its camera read whole.
            QCOMPARE(result.rows[1], (JobRow{"a.mb", camera, "", "", "", true}));
        } else {
            QCOMPARE(result.errorLine, 2);
            // The detail names the limit of 32767.
            QVERIFY2(problemDetail(result).contains(QStringLiteral("longer than 32767")),
                     qPrintable(problemDetail(result)));
        }
    }
}

// One good line, then 8 GB of zero bytes with no line break (a sparse file,
// so it takes no room on disk): the reading fails at the second line after
// reading little more than the limit, and the first row stays.
void ScriptReaderTest::longLineInLargeSparseFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("huge.bat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One good job line first, so a row exists before the huge line.
    const QByteArray first = commandLine(QString()).toUtf8() + "\r\n";
    QCOMPARE(file.write(first), first.size());
    // 8 shifted left by 30 is 8 GiB.
    constexpr qint64 size = qint64(8) << 30;
    // Growing the file fills it with zero bytes; without sparse file support the test is skipped.
    if (!file.resize(size))
        QSKIP("no sparse file of 8 GB here");
    file.close();

    // Reopened for reading so readScript works on the open device and its position can be checked
    // afterwards.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ScriptReadResult result = readScript(file);
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.errorLine, 1);
    // value_or gives a default problem when none is set, so that the kind comparison fails instead
    // of dereferencing an empty optional.
    QCOMPARE(result.problem.value_or(Problem<ReadProblem>{}).kind, ReadProblem::LineNotReadable);
    // The reader must stop after little more than the line limit, far below 1 MiB of the 8 GiB.
    QVERIFY2(file.pos() < 1024 * 1024, qPrintable(QString::number(file.pos())));
}

// Reading a chunk at a time gives what reading the whole file at once gives,
// wherever the chunks end.
void ScriptReaderTest::readLineByLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("errorLine");

    const QByteArray a = commandLine(QString(), QStringLiteral("a.mb")).toUtf8();
    // The echo line and the pause add no rows, leaving 2.
    QTest::newRow("CR LF script ending in pause") << "@echo.\r\n" + a + "\r\n" + a + "\r\n@pause\r\n"
                                                  << 2 << -1;
    // Lines may mix CR LF and LF ends; the last line needs no end.
    QTest::newRow("CR LF and LF lines") << a + "\r\n" + a + "\n" + a << 3 << -1;
    // A lone CR joins the two jobs into one line that fails at index 0, leaving no rows.
    QTest::newRow("a lone CR fails") << a + "\r" + a << 0 << 0;
    // White-space lines after the last job are passed over without error.
    QTest::newRow("white space after the last line") << a + "\r\n \r\n\t\r\n\r\n" << 1 << -1;
    QTest::newRow("blank lines before text are passed over") << a + "\r\n  \r\n\r\n" + a << 2 << -1;
    QTest::newRow("non-ASCII scene") << "@chcp 65001 >nul\r\n"
            + commandLine(QString(), QStringLiteral("caf\u00e9 \u30b7.mb")).toUtf8()
                                     << 1 << -1;
    // \xe6 is not valid UTF-8 before the ASCII 'p', so the only line fails.
    QTest::newRow("invalid byte before a letter")
        << QByteArray("\"r.exe\" -r file -cam per\xe6p \"a.mb\"") << 0 << 0;
    // A file of only line breaks reads with no rows and no error.
    QTest::newRow("only line breaks") << QByteArray(1000, '\n') << 0 << -1;
    QTest::newRow("a million line breaks, then text") << QByteArray(1'000'000, '\n') + a << 1 << -1;
}

void ScriptReaderTest::readLineByLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(int, errorLine);

    // A chunk one byte larger than the input reads the whole file in one read, giving the
    // reference result.
    const ScriptReadResult whole = readBytes(bytes, bytes.size() + 1);
    QCOMPARE(int(whole.rows.size()), rows);
    QCOMPARE(whole.errorLine, errorLine);
    // Sizes 1, 2 and 5 cut CR LF pairs and UTF-8 sequences at different points.
    for (qsizetype chunk : {qsizetype(1), qsizetype(2), qsizetype(5), qsizetype(64 * 1024)}) {
        const ScriptReadResult read = readBytes(bytes, chunk);
        QCOMPARE(read.rows, whole.rows);
        QCOMPARE(read.lastCommand, whole.lastCommand);
        QCOMPARE(read.errorLine, whole.errorLine);
        QCOMPARE(read.taskIndex, whole.taskIndex);
    }
}

// Only a regular file is read: a device or a folder never ends or holds no lines.
void ScriptReaderTest::readsRegularFilesOnly()
{
    QTemporaryDir dir;
    // A device that never ends, a directory and a missing path each fail.
    for (const QString &path :
         {QStringLiteral("/dev/zero"), dir.path(), dir.filePath(QStringLiteral("missing"))}) {
        const ScriptReadResult result = readScript(path);
        QVERIFY2(!result.ok(), qPrintable(path));
        // The failure comes before any line is read, so no line index is set.
        QCOMPARE(result.errorLine, -1);
        QVERIFY(result.rows.isEmpty());
    }
}

// Runs every private slot in order, each data slot before the slot it feeds, without constructing
// an application object.
QTEST_APPLESS_MAIN(ScriptReaderTest)
#include "script_reader_test.moc"

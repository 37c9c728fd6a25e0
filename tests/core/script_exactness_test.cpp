// Values that cmd, bash and the renderer's argument parser treat specially:
// the writer and reader as a round trip, written shell scripts run by bash
// against a stand-in renderer, and written batch lines taken apart by the
// documented cmd and C runtime rules.
#include "script/CommandLine.h"
#include "script/ScriptWriter.h"
#include "support/RoundTrip.h"
#include "support/ScriptText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Registering these types lets the data-driven slots carry them as columns.
Q_DECLARE_METATYPE(quillery::ScriptFormat)
Q_DECLARE_METATYPE(quillery::ScriptMode)
Q_DECLARE_METATYPE(quillery::ScriptInput)

using namespace quillery;

namespace {

// Rows whose values hold what the interpreters would otherwise change.
QList<JobRow> awkwardRows(ScriptFormat format)
{
    // Each row mixes flag-like text inside paths, trailing backslashes, '%' and "%%", non-ASCII
    // names, a UNC path and a negative Start. None of it may reach the renderer changed.
    QList<JobRow> rows{
        {R"(C:\Take 2 -e final.mb)", "cam1", "1", "24", R"(D:\)", true},
        {R"(C:\100%\shot %%1.ma)", "c%x%", "%1", "", R"(D:\out -s 99\)", true},
        {QStringLiteral("C:\\caf\u00e9\\\u30b7\u30fc\u30f3.mb"), "persp", "-5", "", R"(D:\A -N B\\)", true},
        {R"(\\server\share\-r -rd x.mb)", "", "", "%%", "", true},
    };
    // Shell rows add $, backquotes, $(...) and backslashes before specials, which bash would
    // otherwise expand; batch rows leave them out.
    if (format == ScriptFormat::Shell) {
        rows << JobRow{R"($HOME/`id`/"q"\$x.mb)", "c:1", "3", "4", R"(a\$b\\c\"d`e`)", true}
             << JobRow{R"(/tmp/a b/x.mb)", "%PATH%", "", "", R"(/out/$(reboot))", true};
    }
    return rows;
}

ScriptInput awkwardInput(ScriptFormat format, ScriptMode mode, TaskIndex task)
{
    ScriptInput input;
    input.rows = awkwardRows(format);
    // A test script gives End the Start, and a row with both counts its
    // frame: rows with a Start need a number and an End to read back whole.
    if (mode == ScriptMode::Test) {
        // "%1" is not a whole number, and row 2 had no End, so both are replaced before a test
        // script is written.
        input.rows[1].start = QStringLiteral("2");
        input.rows[1].end = QStringLiteral("3");
        input.rows[2].end = QStringLiteral("-4");
    }
    input.mode = mode;
    // The file to open ends in a backslash and holds "%%", so both escaping rules apply to it as
    // well.
    input.task = {task, QStringLiteral(R"(C:\docs\100%% done\)")};
    // The renderer path has a blank and a "-r" inside it, so it must stay one quoted program name.
    input.options.renderExe = QStringLiteral(R"(D:\my-render -r\Render.exe)");
    input.options.fType = QStringLiteral("png");
    // Every override is set, with verbosity 0 included, so each flag appears on every line.
    input.options.res = 1;
    input.options.vFlag = 0;
    input.options.nFlag = 8;
    input.options.renderLogs = true;
    return input;
}

// Rows the writer leaves out (disabled, or with no scene) between those it
// writes, with logs on so that each log name shows its row's place, and
// "Open file" with no file to open.
ScriptInput rowsLeftOutInput()
{
    ScriptInput input;
    input.rows = {
        {R"(C:\my scenes\shot 1.mb)", "cam1", "1", "24", R"(D:\my out\a)", true},
        {R"(C:\s\skipped.mb)", "cam2", "1", "2", "", false},
        {"", "cam3", "1", "2", "", true},
        {R"(C:\s\shot@2.ma)", "", "10", "", "", true},
        {R"(C:\s\shot3.mb)", "persp", "", "", R"(E:\o)", true},
    };
    // "Open file" with an empty file to open must still read back as the same task.
    input.task = {TaskIndex::OpenFile, {}};
    input.options.renderExe = QStringLiteral(R"(C:\Program Files\Autodesk\Maya2012\bin\Render.exe)");
    input.options.fType = QStringLiteral("tif");
    input.options.res = 3;
    input.options.vFlag = 5;
    input.options.nFlag = 2;
    input.options.renderLogs = true;
    return input;
}

// cmd's reading of one batch line, then the C runtime's reading of what cmd
// starts; the redirection target is set aside. No value when cmd would expand
// a '%' or obey a character outside quotes.
struct BatchCall {
    // argv[0] is the program name as cmd finds it; the rest are the arguments as the C runtime
    // splits them.
    QStringList argv;
    // The text after the first '>' outside quotes, without its quotes; empty when there is no
    // redirection.
    QString logFile;
};

std::optional<BatchCall> runLikeCmd(const QString &line)
{
    QString text;
    // cmd first turns each "%%" into '%'; a single '%' means a variable. For example, "100%%.mb"
    // becomes "100%.mb", while "%1" makes the line fail.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'%') {
            if (i + 1 >= line.size() || line[i + 1] != u'%')
                return std::nullopt; // a variable would be expanded
            ++i;
        }
        text += line[i];
    }
    bool inQuotes = false;
    qsizetype redirect = -1;
    // Quotes switch the special characters off. Outside quotes, &, |, < or ^ fail the line, and
    // the first '>' marks where the redirection starts.
    for (qsizetype i = 0; i < text.size() && redirect < 0; ++i) {
        const QChar c = text[i];
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (!inQuotes && QStringView(u"&|<^").contains(c))
            return std::nullopt;
        else if (!inQuotes && c == u'>')
            redirect = i;
    }
    BatchCall call;
    QString command = text;
    if (redirect >= 0) {
        command = text.first(redirect);
        QString target = text.sliced(redirect + 1).trimmed();
        // A quoted target is taken up to its closing quote; otherwise it is the trimmed rest of
        // the line.
        if (target.startsWith(u'"'))
            target = target.mid(1, target.indexOf(u'"', 1) - 1);
        call.logFile = target;
    }

    // The program name: quoted up to the next quote, else up to white space.
    qsizetype pos = 0;
    // The program name follows cmd's rule, not the C runtime's: backslashes before the closing
    // quote are kept as they stand.
    if (command.startsWith(u'"')) {
        const qsizetype close = command.indexOf(u'"', 1);
        call.argv << command.mid(1, close - 1);
        pos = close + 1;
    } else {
        pos = command.indexOf(u' ');
        call.argv << command.first(pos);
    }
    // The arguments, by the C runtime's rules.
    const qsizetype size = command.size();
    for (;;) {
        while (pos < size && (command[pos] == u' ' || command[pos] == u'\t'))
            ++pos;
        if (pos >= size)
            break;
        QString arg;
        inQuotes = false;
        while (pos < size && (inQuotes || (command[pos] != u' ' && command[pos] != u'\t'))) {
            // Backslashes are counted first because their meaning depends on what follows them.
            qsizetype slashes = 0;
            while (pos < size && command[pos] == u'\\') {
                ++slashes;
                ++pos;
            }
            if (pos < size && command[pos] == u'"') {
                // Before a quote, 2n backslashes give n backslashes and the quote opens or closes
                // quoting; 2n+1 give n backslashes and a literal quote. So "D:\\" yields D:\.
                arg += QString(slashes / 2, u'\\');
                if (slashes % 2 == 1) {
                    arg += u'"';
                } else if (inQuotes && pos + 1 < size && command[pos + 1] == u'"') {
                    arg += u'"';
                    ++pos;
                } else {
                    inQuotes = !inQuotes;
                }
                ++pos;
            } else {
                // Backslashes not followed by a quote are literal. If a separator outside quotes
                // comes next, nothing more is added and the argument ends.
                arg += QString(slashes, u'\\');
                if (pos < size && (inQuotes || (command[pos] != u' ' && command[pos] != u'\t')))
                    arg += command[pos++];
            }
        }
        call.argv << arg;
    }
    return call;
}

// The arguments the renderer must receive for one row.
QStringList expectedArguments(const RenderOptions &options, const JobRow &row, ScriptMode mode)
{
    // The order mirrors the writer's: verbosity, cores, size, file type, Start, End, camera,
    // folder, then the scene last.
    QStringList args{QStringLiteral("-r"), QStringLiteral("file")};
    // -1 for verbosity or cores, res 0 and file type "0" mean no override, so no flag is expected.
    if (options.vFlag != -1)
        args << QStringLiteral("-mr:v") << QString::number(options.vFlag);
    if (options.nFlag != -1)
        args << QStringLiteral("-n") << QString::number(options.nFlag);
    if (options.res != 0)
        args << QStringLiteral("-x") << QString::number(resXValue.at(options.res)) << QStringLiteral("-y")
             << QString::number(resYValue.at(options.res));
    if (options.fType != QLatin1String("0"))
        args << QStringLiteral("-of") << options.fType;
    // A test script renders only the Start frame, so its End is the Start.
    const QString end = mode == ScriptMode::Full ? row.end : row.start;
    if (!row.start.isEmpty())
        args << QStringLiteral("-s") << row.start;
    if (!end.isEmpty())
        args << QStringLiteral("-e") << end;
    if (!row.camera.isEmpty())
        args << QStringLiteral("-cam") << row.camera;
    if (!row.renderDir.isEmpty())
        args << QStringLiteral("-rd") << row.renderDir;
    return args << row.scene;
}

} // namespace

class ScriptExactnessTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void batchLinesByCmdRules_data();
    void batchLinesByCmdRules();
    void shellScriptRunByBash();
};

void ScriptExactnessTest::roundTrip_data()
{
    QTest::addColumn<ScriptFormat>("format");
    QTest::addColumn<ScriptInput>("input");
    QTest::addColumn<QString>("scriptName");

    // Two formats × four tasks × two modes give 16 rows, plus three extra cases per format.
    for (const ScriptFormat format : {ScriptFormat::Batch, ScriptFormat::Shell}) {
        const char *formatName = format == ScriptFormat::Batch ? "batch" : "shell";
        // The script names hold characters each interpreter treats specially, so log names built
        // from them get escaped too.
        const QString name = format == ScriptFormat::Batch ? QStringLiteral("my jobs %1&.bat")
                                                           : QStringLiteral("my $jobs `x`.sh");
        for (TaskIndex task :
             {TaskIndex::Pause, TaskIndex::OpenFile, TaskIndex::Logoff, TaskIndex::Shutdown}) {
            for (ScriptMode mode : {ScriptMode::Full, ScriptMode::Test}) {
                QTest::addRow("%s, task %d, mode %d", formatName, int(task), int(mode))
                    << format << awkwardInput(format, mode, task) << name;
            }
        }
        ScriptInput plain = awkwardInput(format, ScriptMode::Full, TaskIndex::Pause);
        plain.options = RenderOptions{};
        QTest::addRow("%s, bare Render.exe, no overrides", formatName) << format << plain << name;
        // The file type "-rd" looks like a flag and the verbosity is negative. Both must come back
        // as written values, not as flags.
        plain.options.renderExe = QStringLiteral(R"(C:\x-ray\Render.exe\)");
        plain.options.fType = QStringLiteral("-rd");
        plain.options.vFlag = -7;
        QTest::addRow("%s, renderer with a trailing backslash", formatName)
            << format << plain << QStringLiteral("jobs.bat");
        QTest::addRow("%s, rows left out, open file without a file", formatName)
            << format << rowsLeftOutInput() << name;
    }
}

void ScriptExactnessTest::roundTrip()
{
    QFETCH(ScriptFormat, format);
    QFETCH(ScriptInput, input);
    QFETCH(QString, scriptName);

    // findUnwritable must report nothing, otherwise the round trip would be testing input the
    // writer refuses.
    QVERIFY(!findUnwritable(input, format, scriptName));
    // Small chunks put line ends and CR LF pairs across chunk edges.
    for (qsizetype chunk : {qsizetype(64 * 1024), qsizetype(1), qsizetype(7)}) {
        const QString difference = roundTripDifference(input, format, scriptName, chunk);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

void ScriptExactnessTest::batchLinesByCmdRules_data()
{
    QTest::addColumn<ScriptMode>("mode");
    QTest::addColumn<QString>("scriptName");
    QTest::addColumn<QString>("logFile");

    // In each expected log name, %1 is filled in by arg() with the row number starting from 1. The
    // names show what cmd must be left with after undoing "%%" and quotes.
    QTest::newRow("full, plain name") << ScriptMode::Full << "jobs.bat"
                                      << "jobs.bat_%1_log.txt";
    QTest::newRow("test, name with blank and %") << ScriptMode::Test << "my 100% jobs.bat"
                                                 << "my 100% jobs.bat_%1_log.txt";
    QTest::newRow("full, name with & and ^") << ScriptMode::Full << "a&b^c.bat"
                                             << "a&b^c.bat_%1_log.txt";
}

void ScriptExactnessTest::batchLinesByCmdRules()
{
    QFETCH(ScriptMode, mode);
    QFETCH(QString, scriptName);
    QFETCH(QString, logFile);

    const ScriptInput input = awkwardInput(ScriptFormat::Batch, mode, TaskIndex::Pause);
    QVERIFY(!findUnwritable(input, ScriptFormat::Batch, scriptName));
    // Every row is written, even those whose values test script rules would change, so each line's
    // arguments are compared in full.
    for (int i = 0; i < input.rows.size(); ++i) {
        const JobRow &row = input.rows.at(i);
        const QString line =
            dataToString(row.texts(), mode, scriptName, i, input.options, ScriptFormat::Batch);
        const std::optional<BatchCall> call = runLikeCmd(line);
        QVERIFY2(call, qPrintable(line));
        // The renderer path must come through as one program name, blanks and "-r" included.
        QCOMPARE(call->argv.first(), input.options.renderExe);
        QCOMPARE(call->argv.mid(1), expectedArguments(input.options, row, mode));
        QCOMPARE(call->logFile, logFile.arg(i + 1));
    }
}

void ScriptExactnessTest::shellScriptRunByBash()
{
    // Without bash there is nothing to run the script, so the test skips instead of failing.
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    if (bash.isEmpty())
        QSKIP("bash is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A stand-in renderer in a folder whose name bash would expand (a '%'
    // only matters at the start), outside ASCII too, recording each call's
    // arguments one per line, NUL-separated, in calls.txt.
    const QString binDir = dir.filePath(QStringLiteral("bin 100% caf\u00e9 $HOME `id` \"q\" \\$x"));
    // mkpath creates the whole path, so the folder with all its odd characters exists before the
    // renderer file is written there.
    QVERIFY(QDir().mkpath(binDir));
    const QString stub = binDir + QStringLiteral("/Render.exe");
    {
        QFile file(stub);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each call appends its arguments as NUL-ended records plus a newline, which keeps blanks
        // and quotes intact. It prints "rendered" so the log redirection has content to check.
        file.write(
            "#!/bin/bash\nprintf '%s\\0' \"$@\" >> \"$CALLS\"\nprintf '\\n' >> \"$CALLS\"\necho rendered\n");
    }
    // The script must be executable for bash to run it by path.
    QVERIFY(QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    ScriptInput input = awkwardInput(ScriptFormat::Shell, ScriptMode::Full, TaskIndex::Shutdown);
    input.options.renderExe = stub;
    const QString scriptName = QStringLiteral("my $jobs `x`.sh");
    const QString script = dir.filePath(scriptName);
    // fixedClock keeps the written date steady; an empty WriteResult means the write succeeded.
    QCOMPARE(writeScript({script, ScriptFormat::Shell}, input, fixedClock), WriteResult{});

    QProcess run;
    // Log names in the script are relative, so the working directory decides where the logs
    // appear.
    run.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CALLS"), dir.filePath(QStringLiteral("calls.txt")));
    run.setProcessEnvironment(env);
    run.start(bash, {script});
    // The run is allowed 30 seconds and must exit with code 0.
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 0);

    QFile calls(dir.filePath(QStringLiteral("calls.txt")));
    QVERIFY(calls.open(QIODevice::ReadOnly));
    // A final newline ends the file, so splitting on newlines leaves one empty record after the
    // last call.
    const QList<QByteArray> records = calls.readAll().split('\n');
    QCOMPARE(records.size(), input.rows.size() + 1); // the last record is empty
    for (int i = 0; i < input.rows.size(); ++i) {
        // The arguments hold no newline, so each record is exactly one call.
        QList<QByteArray> args = records.at(i).split('\0');
        args.removeLast(); // every argument ends with a NUL
        QStringList texts;
        for (const QByteArray &arg : args)
            texts << QString::fromUtf8(arg);
        // An exact match shows that bash expanded nothing: no $, backquote or $(...) took effect.
        QCOMPARE(texts, expectedArguments(input.options, input.rows.at(i), ScriptMode::Full));
        // Each row's log must exist under the script name plus its row number and hold exactly
        // what the renderer printed.
        QFile log(dir.filePath(scriptName + QStringLiteral("_%1_log.txt").arg(i + 1)));
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        QCOMPARE(log.readAll(), QByteArray("rendered\n"));
    }
}

QTEST_APPLESS_MAIN(ScriptExactnessTest)
#include "script_exactness_test.moc"

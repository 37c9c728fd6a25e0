// The script reader judged by the interpreters themselves. Random tables are
// written by the writer, edited as a user would edit them, and read back; a
// script that reads is written again from what was read, and both scripts are
// run (bash, or Wine's cmd) with a stub renderer that records its arguments.
// A script read must hand the renderer the same words as the script written
// from its reading; any other read is a misread and fails the test.
//
// Environment: QUILLERY_INTERPRETERS_SEED (default below), QUILLERY_INTERPRETERS_BATCH
// and QUILLERY_INTERPRETERS_SHELL (scripts of each format), QUILLERY_INTERPRETERS_SEPARATE=1
// (one Wine cmd per batch script instead of one per group), QUILLERY_REQUIRE_INTERPRETERS=1
// (a missing bash, Wine or Windows stub fails instead of skipping).
#include "InterpreterRuns.h"
#include "SameWords.h"
#include "ScriptEdits.h"

#include "script/ScriptReader.h"
#include "script/ScriptWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>
#include <random>

using namespace quillery;

namespace {

// Together with the format and the case index, this seed fixes every random table, so a reported
// misread can be replayed by setting QUILLERY_INTERPRETERS_SEED.
constexpr quint32 defaultSeed = 20110305;
constexpr int skipped = 77; // CTest's SKIP_RETURN_CODE

// Falls back only when the variable is unset or not an integer. A variable set to "0" gives 0,
// which is how a format's script count can be turned off.
int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

void say(const QString &text) { std::printf("%s\n", qPrintable(text)); }

// What the random tables are made of: realistic values and awkward ones.
struct Pools {
    QStringList renderers; // "" = bare Render.exe
    // Files the task after rendering may open, from the runs for the format being drawn.
    QStringList filesToOpen;
    // File names for scripts; each case writes its script under one of them.
    QStringList names;
};

// Besides plain paths, the scenes hold spaces, percent signs, carets, ampersands, pipes,
// parentheses, quotes, shell expansions, non-ASCII text and a trailing backslash. Batch and shell
// quoting must both carry all of these.
const QStringList scenes{QStringLiteral(R"(C:\scenes\shot1.mb)"),
                         QStringLiteral(R"(D:\proj 2011\scenes\hero shot.ma)"),
                         QStringLiteral(R"(C:\100% done\x.mb)"),
                         QStringLiteral("C:\\sc\u00e8nes\\\u00e9t\u00e9.mb"),
                         QStringLiteral(R"(C:\a&b\c|d.mb)"),
                         QStringLiteral(R"(C:\x (1)\y.mb)"),
                         QStringLiteral(R"(C:\it's\z.mb)"),
                         QStringLiteral(R"(C:\t^x\y!.mb)"),
                         QStringLiteral("/home/u/$dir/`q`.mb"),
                         QStringLiteral("~/scenes/#1.mb"),
                         QStringLiteral("C:\\trail\\"),
                         QStringLiteral("D:\\\u20ac\\\U0001F3AC.mb"),
                         QStringLiteral("scene.ma"),
                         QStringLiteral(R"(C:\%USERPROFILE%\a.mb)"),
                         QStringLiteral(R"(C:\x\ y .mb)"),
                         QStringLiteral(R"(C:\tab=1,2;3\a.mb)"),
                         QStringLiteral(R"(\\server\share\a.mb)"),
                         QStringLiteral(R"(C:\scenes\shot2.ma)")};
// The two null entries make an empty camera twice as likely as any one named camera.
const QStringList cameras{QStringLiteral("persp"),
                          QStringLiteral("cam1"),
                          QStringLiteral("|persp|perspShape"),
                          QStringLiteral("shotCam_01"),
                          QStringLiteral("cam 2"),
                          QStringLiteral("c\u00e0m"),
                          QStringLiteral("CAM"),
                          QString(),
                          QString(),
                          QStringLiteral("cam%1"),
                          QStringLiteral("top!"),
                          QStringLiteral("~side"),
                          QStringLiteral("#cam"),
                          QStringLiteral("front")};
// Frames include a negative value, a leading-zero value, a fractional value and, twice, an empty
// value.
const QStringList frames{
    QStringLiteral("1"), QStringLiteral("24"),  QStringLiteral("-5"), QStringLiteral("0010"), QString(),
    QString(),           QStringLiteral("100"), QStringLiteral("7"),  QStringLiteral("1.5")};
// The two null entries make an empty render directory twice as likely as any other entry. The rest
// include a trailing backslash, %date%, a UNC share, non-ASCII text and shell expansions.
const QStringList renderDirs{QString(),
                             QString(),
                             QStringLiteral(R"(D:\out)"),
                             QStringLiteral(R"(D:\out dir\)"),
                             QStringLiteral(R"(C:\renders\%date%)"),
                             QStringLiteral(R"(\\server\share\out)"),
                             QStringLiteral("D:\\\u00fc\\\u20ac"),
                             QStringLiteral("out"),
                             QStringLiteral(R"(C:\it's (final)\)"),
                             QStringLiteral("/tmp/$x/`y`")};
const QStringList fileTypes{QStringLiteral("png"), QStringLiteral("tga"), QStringLiteral("bmp"),
                            QStringLiteral("tif"), QStringLiteral("jpg"), QStringLiteral("exr")};

template <typename T>
const T &pickOf(QRandomGenerator &rng, const QList<T> &list)
{
    // The list must not be empty; any element is equally likely.
    return list.at(rng.bounded(int(list.size())));
}

ScriptInput randomInput(QRandomGenerator &rng, const Pools &pools)
{
    ScriptInput input;
    // 1 + bounded(4) gives one to four rows, each with its fields drawn independently of the
    // others.
    for (int n = 1 + rng.bounded(4); n > 0; --n) {
        input.rows << JobRow{.scene = pickOf(rng, scenes),
                             .camera = pickOf(rng, cameras),
                             .start = pickOf(rng, frames),
                             .end = pickOf(rng, frames),
                             .renderDir = pickOf(rng, renderDirs),
                             .enabled = rng.bounded(8) != 0};
    }
    RenderOptions &o = input.options;
    o.renderExe = pickOf(rng, pools.renderers);
    // A real file type is used one time in three; otherwise the "0" value goes in.
    o.fType = rng.bounded(3) == 0 ? pickOf(rng, fileTypes) : QStringLiteral("0");
    // Resolution, verbosity and cores are each set half the time, with values 0..4, 0..6 and 1..8;
    // otherwise the matching "none" marker is used.
    o.res = rng.bounded(2) ? rng.bounded(5) : noResolution;
    o.vFlag = rng.bounded(2) ? rng.bounded(7) : noVerbosity;
    o.nFlag = rng.bounded(2) ? 1 + rng.bounded(8) : noCores;
    o.renderLogs = rng.bounded(3) == 0;
    // The task index is 0..3, paired with a file to open from the pool.
    input.task = {TaskIndex(rng.bounded(4)), pickOf(rng, pools.filesToOpen)};
    input.mode = rng.bounded(4) == 0 ? ScriptMode::Test : ScriptMode::Full;
    return input;
}

// The table and options the reader found, as the window would write them again.
ScriptInput inputFromReading(const ScriptReadResult &read)
{
    // The fallbacks below are the same "none" values randomInput uses, so anything the reader did
    // not report is written as absent.
    ScriptInput input;
    input.rows = read.rows;
    // Every row read is marked enabled, whatever the edited script held.
    for (JobRow &row : input.rows)
        row.enabled = true;
    RenderOptions &o = input.options;
    // With no command read, the renderer is the empty string, which the pools use for a bare
    // Render.exe.
    o.renderExe = read.lastCommand ? read.lastCommand->renderExe : QString();
    o.fType = read.fType.value_or(QStringLiteral("0"));
    o.vFlag = read.vFlag.value_or(noVerbosity);
    o.nFlag = read.nFlag.value_or(noCores);
    o.res = read.res.value_or(noResolution);
    // renderLogs and the mode are fixed rather than read, and a missing task index becomes Pause.
    o.renderLogs = false;
    input.task = {read.taskIndex.value_or(TaskIndex::Pause), read.fileToOpen.value_or(QString())};
    input.mode = ScriptMode::Full;
    return input;
}

// A value as the report shows it: escaped, a long one shortened.
QString brief(const QString &value)
{
    const QString shown = samewords::shown(value);
    // Shown text up to 200 characters is kept whole. Longer text keeps its first 120 and last 60
    // characters, with the value's unescaped length in between.
    if (shown.size() <= 200)
        return shown;
    return shown.left(120) + QStringLiteral(" \u2026(%1 characters)\u2026 ").arg(value.size())
        + shown.right(60);
}

QString describeReading(const ScriptReadResult &read)
{
    QStringList out;
    for (const JobRow &row : read.rows)
        out << QStringLiteral("  row: scene %1, camera %2, start %3, end %4, render dir %5")
                   .arg(brief(row.scene), brief(row.camera), brief(row.start), brief(row.end),
                        brief(row.renderDir));
    // An empty optional prints "unset"; a string goes through brief; anything else prints as an
    // int.
    const auto opt = [](const auto &v) {
        if (!v)
            return QStringLiteral("unset");
        // if constexpr decides per optional type at compile time, so the int cast is only
        // instantiated for non-string values such as taskIndex and res.
        if constexpr (std::is_same_v<std::decay_t<decltype(*v)>, QString>)
            return brief(*v);
        else
            return QString::number(int(*v));
    };
    out << QStringLiteral("  renderer %1; fType %2, res %3, vFlag %4, nFlag %5; task %6, file to open %7")
               .arg(read.lastCommand ? brief(read.lastCommand->renderExe) : QStringLiteral("none"),
                    opt(read.fType), opt(read.res), opt(read.vFlag), opt(read.nFlag), opt(read.taskIndex),
                    opt(read.fileToOpen));
    return out.join(u'\n');
}

// A script's text with its line ends and controls shown, long lines shortened.
QString shownScript(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    QString out;
    // Splitting only on \n leaves the \r of each CRLF ending in the line, where it shows as \r.
    for (QString line : text.split(u'\n')) {
        QString shown;
        for (const QChar c : line) {
            if (c == u'\r')
                shown += QStringLiteral("\\r");
            else if (c == u'\t')
                shown += QStringLiteral("\\t");
            else if (c.unicode() < 0x20)
                shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                shown += c;
        }
        // A line longer than 240 shown characters keeps its first 150 and last 60 characters.
        if (shown.size() > 240)
            shown = shown.left(150) + QStringLiteral(" \u2026(%1 characters)\u2026 ").arg(shown.size())
                + shown.right(60);
        // Each line is prefixed with a bar and ends with a visible \n, so trailing spaces and
        // missing line ends stay readable.
        out += QStringLiteral("    | ") + shown + QStringLiteral("\\n\n");
    }
    return out;
}

QString shownCalls(const Calls &calls)
{
    // An empty call list prints an explicit "(none)", so it is not mistaken for a missing section.
    if (calls.isEmpty())
        return QStringLiteral("    (none)\n");
    QString out;
    for (const QStringList &call : calls) {
        QStringList words;
        for (const QString &w : call)
            words << samewords::shown(w);
        QString line = words.join(u' ');
        // A call line longer than 400 characters keeps its first 300 and last 80 characters.
        if (line.size() > 400)
            line = line.left(300) + QStringLiteral(" \u2026 ") + line.right(80);
        out += QStringLiteral("    ") + line + u'\n';
    }
    return out;
}

// The first difference between two call lists, after the first shutdown; empty when none.
QString callsDifference(const Calls &a, const Calls &b)
{
    // Both lists are first cut by untilShutdown, and only what it keeps is compared.
    const Calls x = untilShutdown(a), y = untilShutdown(b);
    // Calls are compared in pairs; the first pair that differs is reported with its 1-based
    // number. Only when every shared call agrees does a count difference, such as "3 calls / 2
    // calls", get reported.
    for (qsizetype i = 0; i < qMin(x.size(), y.size()); ++i) {
        const QString d = wordsDifference(x[i], y[i]);
        if (!d.isEmpty())
            return QStringLiteral("call %1: %2").arg(i + 1).arg(d);
    }
    if (x.size() != y.size())
        return QStringLiteral("%1 calls / %2 calls").arg(x.size()).arg(y.size());
    return {};
}

// main counts verdicts in an array of four indexed by int(verdict), so adding a verdict means
// enlarging that array.
enum class Verdict { Same, Misread, Refused, Broken };

struct Case {
    QString id;
    ScriptFormat format = ScriptFormat::Batch;
    QStringList edits;
    QByteArray edited;
    ScriptReadResult read;
    QByteArray rewritten;
    // rewrittenRun is copied from editedRun, so both scripts share one folder and one file name.
    Run editedRun, rewrittenRun;
    // Every case starts as Refused; makeCase moves it on only once the reader accepts the script.
    Verdict verdict = Verdict::Refused;
    bool identical = false; // the rewritten script is the edited one, byte for byte
    QString difference;
};

QString formatName(ScriptFormat f)
{
    return f == ScriptFormat::Batch ? QStringLiteral("batch") : QStringLiteral("shell");
}

// Draws a table the writer accepts, writes it and edits it; reads the result.
Case makeCase(ScriptFormat format, int index, quint32 seed, const Pools &pools, const QString &folder)
{
    // Seeding from the seed, the format and the index gives each case its own stream. Case b17,
    // for example, draws the same table whatever the batch count is.
    std::seed_seq seq{seed, quint32(format == ScriptFormat::Batch ? 1 : 2), quint32(index)};
    QRandomGenerator rng(seq);
    Case c;
    c.format = format;
    c.id =
        (format == ScriptFormat::Batch ? QStringLiteral("b") : QStringLiteral("s")) + QString::number(index);
    const QString name = pickOf(rng, pools.names);
    // Both writes get the same fixed time, so a time-dependent part of the output cannot make the
    // two byte strings differ.
    const QDateTime now(QDate(2011, 3, 5), QTime(14, 7, 9));
    ScriptBytes written;
    // Tables are redrawn until the writer accepts one.
    do
        written = scriptBytes(randomInput(rng, pools), format, name, now);
    while (!written.ok());

    EditableScript script = EditableScript::fromBytes(written.bytes, format, name);
    QList<const ScriptEdit *> usable;
    for (const ScriptEdit &e : scriptEdits()) {
        if (format == ScriptFormat::Batch ? e.batch : e.shell)
            usable << &e;
    }
    // bounded(4) asks for zero to three edits. An edit that does not apply is not counted, and 20
    // attempts cap the loop, so a script may get fewer edits than were drawn.
    for (int n = rng.bounded(4), tries = 0; n > 0 && tries < 20; ++tries) {
        const ScriptEdit *e = pickOf(rng, usable);
        if (e->apply(script, rng)) {
            c.edits << QString::fromLatin1(e->name);
            --n;
        }
    }
    c.edited = script.bytes();

    // Both scripts run in this one folder, one after the other, so that
    // what they see of it (%~dp0, $PWD, $HOME) is the same.
    c.editedRun.folder = folder + u'/' + c.id;
    c.editedRun.script = name;
    QDir().mkpath(c.editedRun.folder);
    const QString path = c.editedRun.folder + u'/' + name;
    QFile file(path);
    // A failed write aborts the whole test run instead of recording a verdict.
    if (!file.open(QIODevice::WriteOnly) || file.write(c.edited) != c.edited.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    // The reader gets the file's path and reads what was actually written to disk.
    c.read = readScript(path);
    // A refused script is never run; main lists it in refusals.txt with its edits and the reader's
    // reason.
    if (!c.read.ok()) {
        c.verdict = Verdict::Refused;
        return c;
    }
    const ScriptBytes again = scriptBytes(inputFromReading(c.read), format, name, now);
    // If the writer cannot write back what was read, the reading cannot be right, so the case
    // counts as a misread without running anything.
    if (!again.ok()) {
        c.verdict = Verdict::Misread;
        // A frame that is no whole number (read from a test script) or a value no script can carry.
        c.difference = QStringLiteral("the writer refuses the table read: ")
            + (again.problem->kind == WriteProblem::FrameNotANumber
                   ? QStringLiteral("a frame is not a whole number")
                   : problemDetail(again));
        return c;
    }
    c.rewritten = again.bytes;
    c.rewrittenRun = c.editedRun;
    c.verdict = Verdict::Same; // until the runs say otherwise
    // The same bytes in the same folder hand the renderer the same words.
    c.identical = c.rewritten == c.edited;
    return c;
}

// Empties the case's folder and puts the rewritten script there.
void placeRewritten(const Case &c)
{
    // Removing the folder clears whatever the edited run left behind, so the rewritten script sees
    // the same folder contents the edited one saw.
    QDir(c.rewrittenRun.folder).removeRecursively();
    QDir().mkpath(c.rewrittenRun.folder);
    QFile out(c.rewrittenRun.folder + u'/' + c.rewrittenRun.script);
    if (!out.open(QIODevice::WriteOnly) || out.write(c.rewritten) != c.rewritten.size())
        qFatal("cannot write %s", qPrintable(out.fileName()));
}

void judge(Case &c)
{
    // Refused cases, writer-refused misreads and byte-identical cases keep the verdict makeCase
    // gave them.
    if (c.verdict != Verdict::Same || c.identical)
        return;
    // If either run did not finish, the case is Broken, and both runs' errors are kept for the
    // report.
    if (!c.editedRun.ran || !c.rewrittenRun.ran) {
        c.verdict = Verdict::Broken;
        c.difference =
            QStringLiteral("a run did not finish: ") + c.editedRun.error + u' ' + c.rewrittenRun.error;
        return;
    }
    c.difference = callsDifference(c.editedRun.calls, c.rewrittenRun.calls);
    if (!c.difference.isEmpty())
        c.verdict = Verdict::Misread;
}

QString report(const Case &c, quint32 seed)
{
    QString out = QStringLiteral("MISREAD %1 (%2, seed %3): %4\n")
                      .arg(c.id, formatName(c.format))
                      .arg(seed)
                      .arg(c.difference);
    out += QStringLiteral("  edits: %1\n")
               .arg(c.edits.isEmpty() ? QStringLiteral("none") : c.edits.join(QStringLiteral(", ")));
    out += QStringLiteral("  edited script:\n") + shownScript(c.edited);
    out += QStringLiteral("  reader's result:\n") + describeReading(c.read) + u'\n';
    // A case refused by the writer on rewrite has no rewritten bytes and was never run, so the
    // report stops before the call sections.
    if (c.rewritten.isEmpty())
        return out;
    out += QStringLiteral("  calls of the edited script:\n") + shownCalls(c.editedRun.calls);
    out += QStringLiteral("  calls of the script written from the reading:\n")
        + shownCalls(c.rewrittenRun.calls);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    // Only the exact value 1 counts; any other value skips the test when tools are missing.
    const bool required = qEnvironmentVariableIntValue("QUILLERY_REQUIRE_INTERPRETERS") == 1;
    const quint32 seed = quint32(envNumber("QUILLERY_INTERPRETERS_SEED", int(defaultSeed)));
    const int batchCount = envNumber("QUILLERY_INTERPRETERS_BATCH", 300);
    const int shellCount = envNumber("QUILLERY_INTERPRETERS_SHELL", 1000);

    Interpreters tools;
    tools.bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    tools.wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    tools.wineserver = QStandardPaths::findExecutable(QStringLiteral("wineserver"));
    tools.windowsStub = QStringLiteral(QUILLERY_WINDOWS_STUB);
    tools.shellStub = QStringLiteral(QUILLERY_SHELL_STUB);
    tools.work = QStringLiteral(QUILLERY_INTERPRETERS_WORK);
    tools.separate = qEnvironmentVariableIntValue("QUILLERY_INTERPRETERS_SEPARATE") == 1;
    QStringList missing;
    if (tools.bash.isEmpty())
        missing << QStringLiteral("bash");
    // Wine and the Windows stub are required only when batch scripts are requested; bash is always
    // required.
    if (batchCount > 0 && (tools.wine.isEmpty() || tools.wineserver.isEmpty()))
        missing << QStringLiteral("wine (Debian packages wine wine64)");
    if (batchCount > 0 && (tools.windowsStub.isEmpty() || !QFile::exists(tools.windowsStub)))
        missing << QStringLiteral("the Windows stub renderer (x86_64-w64-mingw32-gcc, Debian package "
                                  "gcc-mingw-w64-x86-64-win32, when CMake configured the build)");
    // Missing tools end the test with exit code 77, which CTest reports as skipped, unless
    // interpreters are required, in which case it fails with 1.
    if (!missing.isEmpty()) {
        say(QStringLiteral("%1: missing %2")
                .arg(required ? QStringLiteral("FAIL") : QStringLiteral("SKIP"),
                     missing.join(QStringLiteral("; "))));
        return required ? 1 : skipped;
    }
    say(QStringLiteral("seed %1 (QUILLERY_INTERPRETERS_SEED), %2 batch and %3 shell scripts")
            .arg(seed)
            .arg(batchCount)
            .arg(shellCount));

    InterpreterRuns runs(tools);
    // The runs cannot start until prepare succeeds.
    if (const QString problem = runs.prepare(); !problem.isEmpty()) {
        say(QStringLiteral("FAIL: ") + problem);
        return 1;
    }

    QList<Case> cases;
    const QString folder = runs.scriptsFolder();
    // Every case is made and read before any script runs, batch cases first.
    for (const ScriptFormat format : {ScriptFormat::Batch, ScriptFormat::Shell}) {
        const Pools pools{runs.rendererPaths(format), runs.filesToOpen(format),
                          format == ScriptFormat::Batch
                              ? QStringList{QStringLiteral("jobs.bat"), QStringLiteral("render_night.bat"),
                                            QStringLiteral("Shots2011.bat"), QStringLiteral("a-b.bat")}
                              : QStringList{QStringLiteral("jobs.sh"), QStringLiteral("render night.sh"),
                                            QStringLiteral("nuit-\u00e9t\u00e9.sh"),
                                            QStringLiteral("shots.sh")}};
        const int count = format == ScriptFormat::Batch ? batchCount : shellCount;
        for (int i = 0; i < count; ++i)
            cases << makeCase(format, i, seed, pools, folder);
    }
    const qint64 madeAt = clock.elapsed();

    // First every edited script, then, in the same folders, every rewritten one.
    QList<Run *> batchRuns[2], shellRuns[2];
    int identical = 0;
    for (Case &c : cases) {
        // True adds one, so this counts byte-identical rewrites.
        identical += c.identical;
        if (c.verdict != Verdict::Same || c.identical)
            continue;
        QList<Run *> *lists = c.format == ScriptFormat::Batch ? batchRuns : shellRuns;
        lists[0] << &c.editedRun;
        lists[1] << &c.rewrittenRun;
    }
    qint64 shellMs = 0, batchMs = 0;
    for (int phase = 0; phase < 2; ++phase) {
        // Phase 0 runs the edited scripts. Phase 1 first swaps each case's folder contents for its
        // rewritten script.
        if (phase == 1) {
            for (const Case &c : cases) {
                if (c.verdict == Verdict::Same && !c.identical)
                    placeRewritten(c);
            }
        }
        const qint64 start = clock.elapsed();
        // Shell runs come before batch runs in each phase, so the clock readings split the time
        // between bash and Wine.
        runs.runShell(shellRuns[phase]);
        const qint64 shellEnd = clock.elapsed();
        runs.runBatch(batchRuns[phase]);
        shellMs += shellEnd - start;
        batchMs += clock.elapsed() - shellEnd;
    }
    // finish is called only after both phases have run.
    runs.finish();

    const QString misreadFolder = tools.work + QStringLiteral("/misreads");
    // Earlier misreads are removed, so the folder holds only this run's cases.
    QDir(misreadFolder).removeRecursively();
    QString reports;
    int misreads = 0, broken = 0;
    say(QStringLiteral("format   scripts     read     same  misread  refused   broken"));
    for (const ScriptFormat format : {ScriptFormat::Batch, ScriptFormat::Shell}) {
        int counts[4] = {}, total = 0;
        for (Case &c : cases) {
            if (c.format != format)
                continue;
            // Judging waits until here, after every run in both phases has finished.
            judge(c);
            ++total;
            ++counts[int(c.verdict)];
            // Broken cases are reported like misreads, and their edited scripts are saved for
            // rerunning by hand.
            if (c.verdict == Verdict::Misread || c.verdict == Verdict::Broken) {
                reports += report(c, seed) + u'\n';
                const QString dir = misreadFolder + u'/' + c.id;
                QDir().mkpath(dir);
                QFile f(dir + u'/' + c.editedRun.script);
                if (f.open(QIODevice::WriteOnly))
                    f.write(c.edited);
            }
        }
        misreads += counts[int(Verdict::Misread)];
        broken += counts[int(Verdict::Broken)];
        // Every verdict except Refused means the reader accepted the script.
        const int read =
            counts[int(Verdict::Same)] + counts[int(Verdict::Misread)] + counts[int(Verdict::Broken)];
        // A negative width left-aligns the format name; the counts are right-aligned under the
        // header.
        say(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                .arg(formatName(format), -6)
                .arg(total, 9)
                .arg(read, 8)
                .arg(counts[int(Verdict::Same)], 8)
                .arg(counts[int(Verdict::Misread)], 8)
                .arg(counts[int(Verdict::Refused)], 8)
                .arg(counts[int(Verdict::Broken)], 8));
    }
    if (!reports.isEmpty()) {
        QDir().mkpath(misreadFolder);
        QFile f(misreadFolder + QStringLiteral("/report.txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write(reports.toUtf8());
        std::printf("\n%s", qPrintable(reports));
        say(QStringLiteral("misread scripts and this report: %1").arg(misreadFolder));
    }
    say(QStringLiteral("%1 scripts read back to the same bytes were not run").arg(identical));
    // Why each refused script was refused, with its edits: where the reader
    // may refuse more than it must.
    QFile refusals(tools.work + QStringLiteral("/refusals.txt"));
    // The refusals file is written even when no script was refused.
    if (refusals.open(QIODevice::WriteOnly)) {
        for (const Case &c : cases) {
            if (c.verdict == Verdict::Refused)
                refusals.write((c.id + QStringLiteral(" [") + c.edits.join(QStringLiteral(", "))
                                + QStringLiteral("] ") + problemDetail(c.read) + u'\n')
                                   .toUtf8());
        }
        say(QStringLiteral("refused scripts, with their edits and why: %1").arg(refusals.fileName()));
    }
    say(QStringLiteral("time: %1 s (scripts made and read %2 s, bash %3 s, Wine cmd %4 s)")
            .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
            .arg(madeAt / 1000.0, 0, 'f', 1)
            .arg(shellMs / 1000.0, 0, 'f', 1)
            .arg(batchMs / 1000.0, 0, 'f', 1));
    // Refusals never fail the test; only misread or broken cases do.
    return misreads + broken == 0 ? 0 : 1;
}

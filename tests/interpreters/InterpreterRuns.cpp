/*
 * Runs generated scripts under bash or, through Wine, under cmd, with stub programs in place of
 * the renderer and shutdown, and collects the calls the stubs log. prepare() must come first: it
 * rebuilds the run folder, places the shell stub on a private bin folder and at each renderer
 * path, and, when Wine is set, makes a prefix whose shutdown is checked to be the stub. runShell
 * and runBatch then fill each Run's ran, error and calls from a calls.log in its folder. finish()
 * stops the wineserver. Work is spread over between one and eight threads.
 */
#include "InterpreterRuns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillery {

namespace {

// The limit for one script; a batch driver gets it once for each script in its share.
constexpr int runTimeoutMs = 20000;

// Windows' view of a path of this machine: Wine maps / to Z:.
QString windowsPath(const QString &path)
{
    // For example, "/w/run/a" becomes "Z:\w\run\a".
    QString out = QStringLiteral("Z:") + path;
    return out.replace(u'/', u'\\');
}

// A path inside the prefix's C: drive for a Windows path "C:\...".
QString driveCPath(const QString &prefix, const QString &windows)
{
    // mid(2) drops the drive letter and colon, so "C:\stub\open\report.exe" with prefix "/p"
    // becomes "/p/drive_c/stub/open/report.exe".
    QString rest = windows.mid(2);
    return prefix + QStringLiteral("/drive_c") + rest.replace(u'\\', u'/');
}

// The renderer folders of the pools, below the stub folder.
const QStringList rendererFolders{QStringLiteral("Maya 2011/bin"), QStringLiteral("100% done"),
                                  QStringLiteral("caf\u00e9"), QStringLiteral("a&b (x86)"),
                                  QStringLiteral("it's ^here!")};

// Removes any old file first, because link() fails on an existing target. Returns false only when
// both link and copy fail, or when the execute bits for owner, group and others cannot be set.
bool placeFile(const QString &from, const QString &to, bool executable)
{
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    // A hard link costs nothing per folder; a copy where links are refused.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0
        && !QFile::copy(from, to))
        return false;
    return !executable
        || QFile::setPermissions(to,
                                 QFile::permissions(to) | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                     | QFileDevice::ExeOther);
}

// A log holds records separated by 0x1E, and each word inside a record ends with a NUL. For
// example, "shutdown\0-l\0\x1e" reads as {{"shutdown", "-l"}}. A missing log gives an empty list,
// the same as a script that called nothing.
Calls readCalls(const QString &path)
{
    QFile file(path);
    Calls calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    const QByteArray bytes = file.readAll();
    for (const QByteArray &record : bytes.split('\x1e')) {
        if (record.isEmpty())
            continue;
        QList<QByteArray> words = record.split('\0');
        // The split leaves one empty piece after the last NUL.
        words.removeLast(); // every word ends with a NUL
        QStringList call;
        for (const QByteArray &w : words)
            call << QString::fromUtf8(w);
        calls << call;
    }
    return calls;
}

// Each thread takes the next index from a shared atomic counter until `count` is reached, so every
// index runs exactly once and idle threads pick up more. `work` must allow concurrent calls on
// different indices. All threads are joined before returning, so captured references stay valid.
template <typename Work>
void inParallel(qsizetype count, Work work)
{
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 8);
    std::atomic<qsizetype> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (qsizetype i; (i = next++) < count;)
                work(i);
        });
    for (std::thread &t : pool)
        t.join();
}

// Runs a program to its end, stdin from /dev/null, output dropped; why it failed, or empty.
QString runProcess(const QString &program, const QStringList &args, const QString &folder,
                   const QProcessEnvironment &env, int timeoutMs)
{
    // The exit status is not examined, so a program that exits with an error still counts as run.
    // After a timeout the process is killed and waited for, so none is left behind.
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setWorkingDirectory(folder);
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(timeoutMs))
        return QStringLiteral("%1 did not start").arg(program);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("%1 timed out after %2 s").arg(program).arg(timeoutMs / 1000);
    }
    return {};
}

bool isShutdown(const QStringList &call)
{
    if (call.isEmpty())
        return false;
    QString program = call.first();
    // Keeps only the text after the last '/' or '\'; with neither present, -1 + 1 gives 0 and the
    // whole word is kept. "C:\windows\system32\shutdown.exe", "/x/bin/shutdown" and "SHUTDOWN" all
    // match.
    program = program.mid(std::max(program.lastIndexOf(u'/'), program.lastIndexOf(u'\\')) + 1);
    return program.startsWith(QStringLiteral("shutdown"), Qt::CaseInsensitive);
}

} // namespace

// Keeps the calls up to and including the first shutdown call and drops the rest; with no shutdown
// call, all are kept.
Calls untilShutdown(const Calls &calls)
{
    Calls out;
    for (const QStringList &call : calls) {
        out << call;
        if (isShutdown(call))
            break;
    }
    return out;
}

// The Wine prefix lies beside m_root in the work folder, so prepare's removal of m_root keeps the
// prefix.
InterpreterRuns::InterpreterRuns(Interpreters tools)
    : m_tools(std::move(tools))
    , m_root(m_tools.work + QStringLiteral("/run"))
{
}

QString InterpreterRuns::scriptsFolder() const { return m_root + QStringLiteral("/scripts"); }

// The list begins with an empty path, which prepare skips. Batch paths are Windows paths under
// C:\stub with '/' turned into '\'; shell paths are real files below m_root/stub. The shell list
// also has a path holding $, backquotes and ~, characters bash treats specially.
QStringList InterpreterRuns::rendererPaths(ScriptFormat format) const
{
    QStringList paths{QString()};
    for (const QString &folder : rendererFolders) {
        if (format == ScriptFormat::Batch)
            paths << QStringLiteral("C:\\stub\\") + QString(folder).replace(u'/', u'\\')
                    + QStringLiteral("\\Render.exe");
        else
            paths << m_root + QStringLiteral("/stub/") + folder + QStringLiteral("/Render");
    }
    if (format == ScriptFormat::Shell)
        paths << m_root + QStringLiteral("/stub/$x `q` ~/Render");
    return paths;
}

QStringList InterpreterRuns::filesToOpen(ScriptFormat format) const
{
    if (format == ScriptFormat::Shell)
        return {QString()}; // a shell script has no completion lines
    return {QString(), QStringLiteral(R"(C:\stub\open\report.exe)"),
            QStringLiteral(R"(C:\stub\100% done\open me.exe)")};
}

// Returns an empty string on success, or else what failed. The shell stub becomes Render.exe and
// shutdown in m_root/bin, the folder runShell puts first on PATH.
QString InterpreterRuns::prepare()
{
    QDir(m_root).removeRecursively();
    if (!QDir().mkpath(scriptsFolder()))
        return QStringLiteral("cannot make ") + scriptsFolder();
    for (const QString &name : {QStringLiteral("Render.exe"), QStringLiteral("shutdown")}) {
        if (!placeFile(m_tools.shellStub, m_root + QStringLiteral("/bin/") + name, true))
            return QStringLiteral("cannot place the shell stub");
    }
    for (const QString &path : rendererPaths(ScriptFormat::Shell)) {
        if (!path.isEmpty() && !placeFile(m_tools.shellStub, path, true))
            return QStringLiteral("cannot place the shell stub at ") + path;
    }
    return m_tools.wine.isEmpty() ? QString() : prepareWine();
}

namespace {

// Removing DISPLAY and WAYLAND_DISPLAY keeps Wine away from any display, and WINEDEBUG=-all
// silences its debug output.
QProcessEnvironment wineEnvironment(const QString &prefix)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINEPREFIX"), prefix);
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // No Mono or Gecko installer when the prefix is made; the stub in
    // system32 instead of Wine's built-in shutdown.
    env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml=;shutdown.exe=n"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

} // namespace

QString InterpreterRuns::prepareWine() const
{
    const QString prefix = m_tools.work + QStringLiteral("/wineprefix");
    const QProcessEnvironment env = wineEnvironment(prefix);
    // One server for the whole run; the first call makes the prefix.
    if (QString e = runProcess(m_tools.wineserver, {QStringLiteral("-p")}, m_root, env, 30000); !e.isEmpty())
        return e;
    if (QString e =
            runProcess(m_tools.wine, {QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("exit")},
                       m_root, env, 180000);
        !e.isEmpty())
        return QStringLiteral("Wine could not start cmd: ") + e;

    // The Windows stubs are placed without execute bits; empty renderer and open entries are
    // removed first.
    QStringList stubs = rendererPaths(ScriptFormat::Batch) + filesToOpen(ScriptFormat::Batch);
    stubs.removeAll(QString());
    // Wine's own shutdown must never run: a script that changed its folder
    // would find it on the path.
    stubs << QStringLiteral(R"(C:\windows\system32\shutdown.exe)");
    // A second copy is placed only when the prefix has a syswow64 folder.
    if (QFileInfo::exists(prefix + QStringLiteral("/drive_c/windows/syswow64")))
        stubs << QStringLiteral(R"(C:\windows\syswow64\shutdown.exe)");
    for (const QString &stub : stubs) {
        if (!placeFile(m_tools.windowsStub, driveCPath(prefix, stub), false))
            return QStringLiteral("cannot place the Windows stub at ") + stub;
    }

    // A folder without a stub of its own: shutdown must still be the stub.
    const QString check = m_root + QStringLiteral("/shutdown-check");
    QDir().mkpath(check);
    QProcessEnvironment checkEnv = env;
    checkEnv.insert(QStringLiteral("STUB_LOG"), windowsPath(check + QStringLiteral("/calls.log")));
    // Its own result is ignored; the log written by the stub decides whether shutdown resolved to
    // it.
    runProcess(m_tools.wine, {QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("shutdown -l")},
               check, checkEnv, runTimeoutMs);
    if (readCalls(check + QStringLiteral("/calls.log"))
        != Calls{{QStringLiteral("shutdown"), QStringLiteral("-l")}})
        return QStringLiteral("the stub shutdown.exe did not take the place of Wine's own");
    return {};
}

// Does nothing when no wineserver is set. Otherwise -k stops the server and -w waits until it has
// gone.
void InterpreterRuns::finish() const
{
    if (m_tools.wineserver.isEmpty())
        return;
    const QProcessEnvironment env = wineEnvironment(m_tools.work + QStringLiteral("/wineprefix"));
    runProcess(m_tools.wineserver, {QStringLiteral("-k")}, m_root, env, 30000);
    // Gone before the next run starts a server of its own.
    runProcess(m_tools.wineserver, {QStringLiteral("-w")}, m_root, env, 30000);
}

void InterpreterRuns::runShell(const QList<Run *> &runs) const
{
    inParallel(runs.size(), [&](qsizetype i) {
        Run &run = *runs[i];
        // The environment starts empty instead of copying the system one. PATH begins with
        // m_root/bin, so Render.exe and shutdown resolve to the stubs first.
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), run.folder);
        env.insert(QStringLiteral("PATH"), m_root + QStringLiteral("/bin:/usr/local/bin:/usr/bin:/bin"));
        env.insert(QStringLiteral("STUB_LOG"), run.folder + QStringLiteral("/calls.log"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        run.error = runProcess(m_tools.bash, {run.script}, run.folder, env, runTimeoutMs);
        // ran means only that bash finished within the time limit.
        run.ran = run.error.isEmpty();
        run.calls = readCalls(run.folder + QStringLiteral("/calls.log"));
    });
}

void InterpreterRuns::runBatch(const QList<Run *> &runs) const
{
    const QString prefix = m_tools.work + QStringLiteral("/wineprefix");
    const QProcessEnvironment env = wineEnvironment(prefix);
    for (Run *run : runs) {
        // cmd looks in the script's folder first.
        for (const QString &name : {QStringLiteral("Render.exe"), QStringLiteral("shutdown.exe")})
            placeFile(m_tools.windowsStub, run->folder + u'/' + name, false);
    }
    const QString cmd = QStringLiteral("cmd");
    // In separate mode each script gets its own Wine process and its own STUB_LOG, run in
    // parallel.
    if (m_tools.separate) {
        inParallel(runs.size(), [&](qsizetype i) {
            Run &run = *runs[i];
            QProcessEnvironment own = env;
            own.insert(QStringLiteral("STUB_LOG"), windowsPath(run.folder + QStringLiteral("/calls.log")));
            run.error = runProcess(m_tools.wine, {cmd, QStringLiteral("/c"), run.script}, run.folder, own,
                                   runTimeoutMs);
            run.ran = run.error.isEmpty();
            run.calls = readCalls(run.folder + QStringLiteral("/calls.log"));
        });
        return;
    }

    // Starting cmd from Linux costs far more than starting it from cmd, so a
    // few drivers each run a share of the scripts, each script in a cmd of
    // its own (its "exit", variables and "setlocal" end with it).
    const int drivers = std::clamp(QThread::idealThreadCount(), 1, 8);
    const QString folder = m_root + QStringLiteral("/drivers");
    QDir().mkpath(folder);
    QList<QList<Run *>> shares(drivers);
    for (qsizetype i = 0; i < runs.size(); ++i)
        shares[i % drivers] << runs[i];
    inParallel(drivers, [&](qsizetype d) {
        QString text = QStringLiteral("@echo off\r\n");
        for (const Run *run : shares[d]) {
            const QString dir = windowsPath(run->folder);
            text += QStringLiteral("cd /d \"%1\"\r\n").arg(dir);
            text += QStringLiteral("set \"STUB_LOG=%1\\calls.log\"\r\n").arg(dir);
            text += QStringLiteral("cmd /d /c %1 <nul >nul 2>&1\r\n").arg(run->script);
            // ran.txt is written only after the child cmd returns, so its presence marks that the
            // driver reached the script and went past it.
            text += QStringLiteral("echo ran>\"%1\\ran.txt\"\r\n").arg(dir);
        }
        const QString driver = folder + QStringLiteral("/driver%1.bat").arg(d);
        QFile file(driver);
        // If the driver file cannot be written, the runs in this share are left as they were.
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0)
            return;
        file.close();
        const QString error = runProcess(m_tools.wine, {cmd, QStringLiteral("/c"), windowsPath(driver)},
                                         folder, env, 30000 + runTimeoutMs * int(shares[d].size()));
        for (Run *run : shares[d]) {
            run->ran = QFileInfo::exists(run->folder + QStringLiteral("/ran.txt"));
            // The driver's own error text, empty when the driver finished, is appended to explain
            // a run that was not reached.
            run->error = run->ran ? QString() : QStringLiteral("the driver did not reach it. ") + error;
            run->calls = readCalls(run->folder + QStringLiteral("/calls.log"));
        }
    });
}

} // namespace quillery

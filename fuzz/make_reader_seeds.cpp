// Writes a few scripts made by the script writer into the folder given as the
// only argument, as a starting corpus for fuzz_script_reader: each behind the
// byte that selects the reader's properties, and a few inputs for the round trip.
#include "script/ScriptWriter.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace quillery;

namespace {

// One seed file: its name in the folder, the script language to write in, and the table, options
// and task that the writer gets.
struct Seed {
    const char *name;
    ScriptFormat format;
    ScriptInput input;
};

// Every script seed shares these five rows; only the mode, the task and the options vary between
// seeds.
ScriptInput jobs(ScriptMode mode, CompletionTask task, RenderOptions options)
{
    ScriptInput input;
    input.mode = mode;
    input.task = task;
    input.options = options;
    // The rows mix cases: spaces in paths and in a camera, an empty end frame, a disabled row, an
    // empty start frame, an '@' in a scene name, and characters beyond ASCII.
    input.rows = {
        JobRow{.scene = R"(C:\scenes\shot1.mb)",
               .camera = "cam1",
               .start = "1",
               .end = "24",
               .renderDir = R"(D:\out)",
               .enabled = true},
        JobRow{.scene = R"(C:\my scenes\shot 2.ma)",
               .camera = "left cam",
               .start = "10",
               .end = "",
               .renderDir = R"(D:\my out\b)",
               .enabled = true},
        JobRow{.scene = R"(C:\scenes\off.mb)",
               .camera = "",
               .start = "1",
               .end = "2",
               .renderDir = "",
               .enabled = false},
        JobRow{.scene = R"(C:\scenes\shot@3.mb)",
               .camera = "persp",
               .start = "",
               .end = "5",
               .renderDir = "",
               .enabled = true},
        JobRow{.scene = QStringLiteral("C:\\Projets\\Sc\u00e8ne\\plan 1.mb"),
               .camera = QStringLiteral("cam\u00e9ra"),
               .start = "1",
               .end = "2",
               .renderDir = QStringLiteral("D:\\\u30b7\u30e7\u30c3\u30c8"),
               .enabled = true},
    };
    return input;
}

// Sets every override away from its "no override" value and turns logs on, so each override flag
// reaches the command line. For example, res 2 picks width 1280 and height 720 from resXValue and
// resYValue.
RenderOptions allOverrides()
{
    RenderOptions options;
    options.renderExe = QStringLiteral(R"(C:\Program Files\Autodesk\Maya2011\bin\Render.exe)");
    options.fType = QStringLiteral("png");
    options.res = 2;
    options.vFlag = 3;
    options.nFlag = 4;
    options.renderLogs = true;
    return options;
}

// Only the renderer path (with spaces and parentheses) differs from the defaults, so every
// override stays off.
RenderOptions pathOnly()
{
    RenderOptions options;
    options.renderExe = QStringLiteral(R"(C:\Program Files (x86)\Autodesk\Maya2009\bin\Render.exe)");
    return options;
}

// True only when the file opened, took all the bytes and flushed. Any shortfall prints the file
// name and returns false.
bool writeSeed(QFile &file, const QByteArray &bytes)
{
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
        && file.flush())
        return true;
    std::fprintf(stderr, "make_reader_seeds: cannot write %s\n", qPrintable(file.fileName()));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_reader_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "make_reader_seeds: %s is not a folder\n", argv[1]);
        return 1;
    }

    const QString openFile = QStringLiteral(R"(C:\docs\done.txt)");
    // Between them, the seeds cover all four completion tasks, both modes and both formats, plus
    // the bare renderer with default options.
    const Seed seeds[] = {
        {"full_pause.bat", ScriptFormat::Batch,
         jobs(ScriptMode::Full, {TaskIndex::Pause, {}}, allOverrides())},
        {"test_shutdown.bat", ScriptFormat::Batch,
         jobs(ScriptMode::Test, {TaskIndex::Shutdown, {}}, allOverrides())},
        {"full_logoff.bat", ScriptFormat::Batch, jobs(ScriptMode::Full, {TaskIndex::Logoff, {}}, pathOnly())},
        {"open_file.bat", ScriptFormat::Batch,
         jobs(ScriptMode::Full, {TaskIndex::OpenFile, openFile}, pathOnly())},
        {"bare_renderer.bat", ScriptFormat::Batch,
         jobs(ScriptMode::Full, {TaskIndex::Pause, {}}, RenderOptions())},
        {"shell.sh", ScriptFormat::Shell, jobs(ScriptMode::Full, {TaskIndex::Pause, {}}, allOverrides())},
    };

    // Every seed is written with this one fixed time rather than the clock's time.
    const QDateTime created(QDate(2011, 3, 5), QTime(14, 7, 9));
    for (const Seed &seed : seeds) {
        const QString name = QString::fromLatin1(seed.name);
        const ScriptBytes script = scriptBytes(seed.input, seed.format, name, created);
        QFile file(folder.filePath(name));
        // The zero byte in front is even, so LLVMFuzzerTestOneInput sends the rest to the reader
        // properties, with chunks of 1 + 0 % 64 = 1 byte. Any failure exits with status 1 and
        // leaves the seeds already written in place.
        if (!script.ok() || !writeSeed(file, QByteArray(1, '\0') + script.bytes))
            return 1;
    }
    // Round-trip inputs: odd first byte, then values read byte by byte.
    const QByteArray roundTrips[] = {
        QByteArray::fromHex("0100000004433a5c20000000"),
        QByteArray::fromHex("030101030225240544 3a5c615c0102010100030105 09"),
        QByteArray(64, '\x07'),
    };
    int n = 0;
    for (const QByteArray &bytes : roundTrips) {
        // The pre-increment names the files round_trip_1 through round_trip_3.
        QFile file(folder.filePath(QStringLiteral("round_trip_%1").arg(++n)));
        if (!writeSeed(file, bytes))
            return 1;
    }
    return 0;
}

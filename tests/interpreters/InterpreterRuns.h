#pragma once
// Runs scripts under bash and under Wine's cmd, each in a folder of its own,
// with stub programs in place of the renderer, shutdown and the file a
// script opens; collects what each stub was called with.

#include "script/JobData.h"

#include <QList>
#include <QStringList>

namespace quillery {

// Each call a stub recorded: its argv, argv[0] included, in order.
using Calls = QList<QStringList>;

// The calls up to and including the first shutdown: the machine is gone after it.
Calls untilShutdown(const Calls &calls);

struct Run {
    QString folder; // holds the script, and the stubs' record after the run
    QString script; // file name
    bool ran = false;
    QString error;
    Calls calls;
};

struct Interpreters {
    QString bash, wine, wineserver;
    QString windowsStub;   // the compiled stub, an .exe
    QString shellStub;     // a bash script
    QString work;          // a folder in the build tree
    bool separate = false; // one Wine cmd per batch script
};

class InterpreterRuns {
public:
    explicit InterpreterRuns(Interpreters tools);

    // Lays out the stubs and starts Wine; why it could not, or empty.
    QString prepare();
    // Where each script gets its folders.
    QString scriptsFolder() const;
    // Renderer paths at which a stub waits, as a table would hold them; "" is bare Render.exe.
    QStringList rendererPaths(ScriptFormat format) const;
    // Files for the "Open file" task; stubs too, "" for none.
    QStringList filesToOpen(ScriptFormat format) const;

    void runShell(const QList<Run *> &runs) const;
    void runBatch(const QList<Run *> &runs) const;
    // Stops the Wine server started by prepare().
    void finish() const;

private:
    QString prepareWine() const;

    Interpreters m_tools;
    QString m_root;
};

} // namespace quillery

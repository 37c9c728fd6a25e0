#pragma once
// The data every part of Quillery works on: one render job per row, the
// global overrides (each holding its own "no override" value), the
// completion task and the program's version.

#include "script/Overrides.h"

#include <QString>
#include <QStringList>

namespace quillery {

// The program's version, shown in the window title and every script header.
QString versionText();

// The maker, named in the window title and the script header.
inline constexpr char makerName[] = "Vellmoor Software";
// The maker's web host: named in the script header, the help links and the About box.
inline constexpr char makerHost[] = "www.vellmoor.example";

enum Column { ColScene = 0, ColCamera, ColStart, ColEnd, ColRenderDir, ColEnabled, ColumnCount };

// The six column names, in column order.
const QStringList &tableColumns();

struct JobRow {
    QString scene;
    QString camera;
    QString start;
    QString end;
    QString renderDir;
    bool enabled = true;

    // The text form of one cell; "true"/"false" for Enabled.
    QString text(int column) const;
    // All six cells as text, in column order.
    QStringList texts() const;
    bool operator==(const JobRow &) const = default;
};

// What the command-line builder reads besides the row itself.
struct RenderOptions {
    QString fType = QLatin1StringView(noFileType); // image format
    int res = noResolution;                        // index into resXValue/resYValue
    int vFlag = noVerbosity;                       // verbosity level
    int nFlag = noCores;                           // number of cores
    bool renderLogs = false;                       // Edit > Create Render Logs > On
    QString renderExe;                             // renderer path; empty = bare Render.exe
};

// The entries of the completion-task box, in box order.
enum class TaskIndex { Pause = 0, OpenFile = 1, Logoff = 2, Shutdown = 3 };

struct CompletionTask {
    TaskIndex index = TaskIndex::Pause; // any other value writes no completion lines
    QString fileToOpen;                 // used by "Open file" only
};

// A test script renders only each job's start frame.
enum class ScriptMode { Full = 1, Test = 2 };

// The language a script is written in: a Windows batch file or a bash script.
enum class ScriptFormat { Batch, Shell };

} // namespace quillery

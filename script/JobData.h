#pragma once
// The data every part of Quillery works on: one render job per row, the
// global overrides (each holding its own "no override" value), the
// completion task and the program's version.

#include <QString>
#include <QStringList>
#include <array>

namespace quillery {

// The program's version, shown in the window title and every script header.
QString versionText();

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

// Resolution override lists, indexed by RenderOptions::res (0 = no override).
inline constexpr std::array<int, 5> resXValue{0, 1920, 1280, 1024, 640};
inline constexpr std::array<int, 5> resYValue{0, 1080, 720, 576, 360};

// What the command-line builder reads besides the row itself.
struct RenderOptions {
    QString fType = QStringLiteral("0"); // image format; "0" = no override
    int res = 0;                         // index into resXValue/resYValue; 0 = no override
    int vFlag = -1;                      // verbosity level; -1 = no override
    int nFlag = -1;                      // number of cores; -1 = no override
    bool renderLogs = false;             // Edit > Create Render Logs > On
    QString renderExe;                   // renderer path; empty = bare Render.exe
};

enum TaskIndex { TaskPause = 0, TaskOpenFile = 1, TaskLogoff = 2, TaskShutdown = 3 };

struct CompletionTask {
    int index = TaskPause;
    QString fileToOpen; // used by TaskOpenFile only
};

enum ScriptMode { FullScript = 1, TestScript = 2 };

// The language a script is written in: a Windows batch file or a bash script.
enum class ScriptFormat { Batch, Shell };

} // namespace quillery

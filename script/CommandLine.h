#pragma once
// Builds the one renderer command line that renders one job.

#include "script/JobData.h"

#include <QStringView>

namespace quillery {

// `row` holds the six cells as text in column order (the Enabled text is not used).
// `mode` 1 is a full script; any other value a test script (end frame = start frame).
// `scriptName` is the script's file name with its extension; `rowIndex` the row's
// place in the job table counted from 0 over all rows. No line terminator.
// Values are escaped for `format`; whether they can be written at all is the
// writer's check (unwritableChar).
QString dataToString(const QStringList &row, int mode, const QString &scriptName, int rowIndex,
                     const RenderOptions &options, ScriptFormat format = ScriptFormat::Batch);

// The job cells a command line is made of.
struct CommandCells {
    QStringView scene;
    QStringView camera;
    QStringView start;
    QStringView end;
    QStringView renderDir;
};

// Builds the command lines of one script: the renderer and the overrides are
// the same on every line, so they are put together once. Gives the same text
// as dataToString.
class CommandLineBuilder {
public:
    CommandLineBuilder(const RenderOptions &options, int mode, const QString &scriptName,
                       ScriptFormat format = ScriptFormat::Batch);
    // Appends the line for one row (no terminator) to `out`.
    void append(QString &out, const CommandCells &cells, int rowIndex) const;

private:
    QString prefix_;    // renderer and override flags
    QString logPrefix_; // " > name_" when render logs are written, else empty
    QString logSuffix_; // "_log.txt", with the closing quote of a quoted name
    ScriptFormat format_;
    bool fullMode_;
};

} // namespace quillery

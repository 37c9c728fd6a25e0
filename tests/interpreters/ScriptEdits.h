#pragma once
// What a user does to a written script in a text editor, as a table of named
// edits. None of them writes anything that could harm the machine: no
// deleting, no network, only harmless commands (echo, cd, set, title...).

#include "script/JobData.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <span>

namespace quillery {

// A script as lines of text, and how its lines end.
struct EditableScript {
    ScriptFormat format = ScriptFormat::Batch;
    QStringList lines;
    QString lineEnd;      // "\r\n", "\n" or "\r"
    bool lastEnds = true; // the last line has its line end too
    QString name;         // the file name, with its extension

    static EditableScript fromBytes(const QByteArray &bytes, ScriptFormat format, const QString &name);
    QByteArray bytes() const;
};

struct ScriptEdit {
    const char *name;
    bool batch; // applies to batch scripts
    bool shell; // applies to shell scripts
    // Changes the script; false when it does not apply to this one (nothing changed).
    bool (*apply)(EditableScript &, QRandomGenerator &);
};

std::span<const ScriptEdit> scriptEdits();

} // namespace quillery

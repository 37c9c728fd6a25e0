#pragma once
// Builds the one renderer command line that renders one job.

#include "script/JobData.h"

namespace quillery {

// `row` holds the six cells as text in column order (the Enabled text is not used).
// `mode` 1 is a full script; any other value a test script (end frame = start frame).
// `scriptName` is the script's file name with its extension; `rowIndex` the row's
// place in the job table counted from 0 over all rows. No line terminator.
// Values are escaped for `format`; whether they can be written at all is the
// writer's check (unwritableChar).
QString dataToString(const QStringList &row, ScriptMode mode, const QString &scriptName, int rowIndex,
                     const RenderOptions &options, ScriptFormat format = ScriptFormat::Batch);

} // namespace quillery

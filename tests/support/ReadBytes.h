#pragma once
// Reading a script from bytes in memory, as the reader reads a file.

#include "script/ScriptReader.h"

#include <QBuffer>

namespace quillery {

// Reads `bytes` as a script file holds them, `chunkSize` bytes at a time;
// `nameFormat` is the format the file's name stands for.
inline ScriptReadResult readBytes(QByteArray bytes, qsizetype chunkSize = 64 * 1024,
                                  ScriptFormat nameFormat = ScriptFormat::Batch)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return readScript(device, nameFormat, chunkSize);
}

} // namespace quillery

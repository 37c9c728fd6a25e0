#pragma once
// Reading a script from bytes in memory, as the reader reads a file.

#include "script/ScriptReader.h"

#include <QBuffer>

namespace quillery {

// Reads `bytes` as a script file holds them, `chunkSize` bytes at a time.
inline ScriptReadResult readBytes(QByteArray bytes, qsizetype chunkSize = 64 * 1024)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return readScript(device, chunkSize);
}

} // namespace quillery

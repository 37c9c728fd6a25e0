// Feeds arbitrary bytes to the script reader the way a file reaches it.
#include "script/ScriptReader.h"

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     qsizetype(size));
    QStringDecoder decoder(QStringConverter::System);
    const QStringList lines = quillery::splitScriptLines(decoder.decode(bytes));
    const quillery::ScriptReadResult result = quillery::parseScript(lines);

    // A failure names a line, and every row comes from a line before it.
    const qsizetype readLines = result.ok() ? lines.size() : result.errorLine;
    if (result.ok() != (result.errorLine < 0) || result.errorLine >= lines.size()
        || result.rows.size() > readLines || result.lastCommand.has_value() != !result.rows.isEmpty())
        std::abort();
    return 0;
}

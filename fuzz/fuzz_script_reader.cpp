// Two properties, chosen by the first byte:
// - even: arbitrary bytes reach the script reader the way a file does; a
//   failure names its line, every row comes from a line before it, and
//   reading in small chunks gives what reading the whole file at once gives;
// - odd: the bytes describe a table, options and task; whenever the writer
//   accepts them, the script it writes reads back to the same values and
//   writes again to the same bytes.
#include "script/ParseInt.h"
#include "script/ScriptReader.h"
#include "support/ReadBytes.h"
#include "support/RoundTrip.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace quillery;

namespace {

void readerProperties(const QByteArray &bytes, qsizetype chunk)
{
    const ScriptReadResult result = readBytes(bytes, bytes.size() + 1);
    const QString line = QStringLiteral("line %1 ").arg(result.errorLine + 1);
    if (result.ok() != (result.errorLine < 0) || (!result.ok() && !problemDetail(result).startsWith(line))
        || (!result.ok() && result.rows.size() > result.errorLine)
        || result.lastCommand.has_value() != !result.rows.isEmpty())
        std::abort();

    const ScriptReadResult streamed = readBytes(bytes, chunk);
    if (streamed.rows != result.rows || streamed.errorLine != result.errorLine
        || streamed.taskIndex != result.taskIndex || streamed.fileToOpen != result.fileToOpen
        || streamed.lastCommand != result.lastCommand || streamed.fType != result.fType
        || streamed.vFlag != result.vFlag || streamed.nFlag != result.nFlag || streamed.res != result.res)
        std::abort();
}

// Reads values from the fuzz bytes; past the end everything is zero.
class Bytes {
public:
    Bytes(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    int number()
    {
        return int(uint32_t(byte()) | uint32_t(byte()) << 8 | uint32_t(byte()) << 16
                   | uint32_t(byte()) << 24);
    }

    // Text from characters the interpreters and the reader care about,
    // tabs and characters beyond ASCII among them.
    QString text() { return characters(true); }
    // The same, with the blanks left out (tabs stay).
    QString blanklessText() { return characters(false); }

private:
    QString characters(bool blanks)
    {
        static const std::u32string alphabet = U"a1-rsedcamnxyof.mb:\\/%$`\"'&|<>^;()[]{}*?#~!=,@ \t\n"
                                               U"\u00e9\u00fc\u20ac\u30b7\u2028\u00a0\u0085\ufeff\U0001F3AC";
        QString out;
        for (int length = byte() % 12; length > 0; --length) {
            const char32_t c = alphabet.at(byte() % alphabet.size());
            if (blanks || c != U' ')
                out += QString::fromUcs4(&c, 1);
        }
        return out;
    }

    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

bool isWholeNumber(const QString &text) { return parseInt32(text).has_value(); }

void roundTripProperty(Bytes &in)
{
    const ScriptFormat format = in.byte() % 2 ? ScriptFormat::Shell : ScriptFormat::Batch;
    ScriptInput input;
    input.mode = in.byte() % 2 ? ScriptMode::Test : ScriptMode::Full;
    input.task.index = TaskIndex(in.byte() % 4);
    input.task.fileToOpen = in.text();
    input.options.renderExe = in.text();
    input.options.fType = in.byte() % 2 ? QStringLiteral("0") : in.blanklessText();
    input.options.res = in.byte() % 5;
    input.options.vFlag = in.byte() % 2 ? -1 : in.number();
    input.options.nFlag = in.byte() % 2 ? -1 : in.number();
    input.options.renderLogs = in.byte() % 2;
    const QString scriptName = QStringLiteral("j") + in.text();
    for (int rows = 1 + in.byte() % 4; rows > 0; --rows) {
        JobRow row{.scene = QStringLiteral("s") + in.text(),
                   .camera = in.blanklessText(),
                   .start = in.blanklessText(),
                   .end = in.blanklessText(),
                   .renderDir = in.text(),
                   .enabled = true};
        // Numbers often, so that full rows reach the totals.
        if (in.byte() % 2) {
            row.start = QString::number(in.byte());
            row.end = QString::number(in.byte());
        }
        if (input.mode == ScriptMode::Test && !row.start.isEmpty()
            && (!isWholeNumber(row.start) || row.end.isEmpty()))
            return;
        input.rows << row;
    }
    if (input.options.fType.isEmpty())
        return; // outside the round trip: see RoundTrip.h
    if (findUnwritable(input, format, scriptName) || !countTotals(input.rows, input.mode))
        return; // the writer refuses these
    const QString difference = roundTripDifference(input, format, scriptName, 1 + in.byte() % 16);
    if (!difference.isEmpty()) {
        std::fprintf(stderr, "round trip: %s\n", qPrintable(difference));
        std::fprintf(stderr, "%s\n", scriptBytes(input, format, scriptName, {}).bytes.constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0) {
        const QByteArray bytes =
            QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
        readerProperties(bytes, 1 + data[0] % 64);
    } else {
        Bytes in(data + 1, size - 1);
        roundTripProperty(in);
    }
    return 0;
}

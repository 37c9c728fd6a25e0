#include "script/ScriptLines.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>

namespace quillery {

LineReader::LineReader(QIODevice &device, qsizetype chunkSize)
    : m_device(device)
    , m_chunk(qMax<qsizetype>(chunkSize, 1))
{
}

bool LineReader::next(ScriptLine &line) { return !m_stopped && rawLine(line); }

// Appends the next chunk after the unread bytes, which move to the front.
void LineReader::fill()
{
    m_bytes.remove(0, m_pos);
    m_scanned -= m_pos;
    m_counted -= m_pos;
    m_pos = 0;
    const qsizetype kept = m_bytes.size();
    m_bytes.resize(kept + m_chunk);
    const qint64 got = m_device.read(m_bytes.data() + kept, m_chunk);
    m_bytes.resize(kept + qMax<qint64>(got, 0));
    if (got < 0)
        m_error = m_device.errorString();
    if (got <= 0)
        m_eof = true;
}

// Whether the line from m_pos to `end` is longer than the limit, in the
// UTF-16 units it decodes to: a byte that starts a character counts one, a
// four-byte character two. Counted only once the bytes alone pass it.
bool LineReader::tooLong(qsizetype end)
{
    if (end - m_pos <= maxLineLength)
        return false;
    const char *data = m_bytes.constData();
    for (qsizetype i = qMax(m_counted, m_pos); i < end; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if ((byte & 0xC0) != 0x80)
            m_units += byte >= 0xF0 ? 2 : 1;
    }
    m_counted = end;
    return m_units > maxLineLength;
}

void LineReader::take(ScriptLine &line, qsizetype end)
{
    m_decoder.resetState();
    line.text = m_decoder.decode(QByteArrayView(m_bytes.constData() + m_pos, end - m_pos));
    line.fault = m_decoder.hasError() ? ScriptLine::Fault::NotUtf8 : ScriptLine::Fault::None;
    m_units = 0;
}

// The next line up to LF (an LF byte is never part of a UTF-8 character); the
// bytes after the last LF are a line when there are any.
bool LineReader::rawLine(ScriptLine &line)
{
    for (;;) {
        const char *data = m_bytes.constData();
        const qsizetype size = m_bytes.size();
        qsizetype end = m_scanned;
        while (end < size && data[end] != '\n')
            ++end;
        m_scanned = end;
        if (tooLong(end)) {
            // Nothing more is read: the reading stops at this line.
            line = {QString(), ScriptLine::Fault::TooLong};
            m_bytes.clear();
            m_pos = m_scanned = m_counted = 0;
            m_eof = m_stopped = true;
            return true;
        }
        if (end < size) {
            take(line, end);
            m_pos = m_scanned = end + 1;
            return true;
        }
        if (m_eof) {
            if (m_pos == size)
                return false;
            take(line, size);
            m_pos = m_scanned = size;
            return true;
        }
        fill();
    }
}

// Only a regular file has an end: a device or a pipe could be read forever.
OpenResult openRegularFile(QFile &file, const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {Problem<ReadProblem>{ReadProblem::FileNotReadable,
                                     QStringLiteral("%1 is not a regular file").arg(path)}};
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Problem<ReadProblem>{ReadProblem::FileNotReadable,
                                     QStringLiteral("cannot open %1: %2").arg(path, file.errorString())}};
    return {};
}

} // namespace quillery

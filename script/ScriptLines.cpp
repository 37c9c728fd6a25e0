#include "script/ScriptLines.h"

#include "script/ScriptReader.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>

namespace quillery {

namespace {

// White space as a line reader that skips trailing blanks sees it: separators
// and the ASCII controls for tabs, line ends and the like, but not the
// no-break spaces, which are text.
bool isWhiteSpace(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 0x09 && u <= 0x0D) || (u >= 0x1C && u <= 0x1F))
        return true;
    if (u == 0x00A0 || u == 0x2007 || u == 0x202F)
        return false;
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

class ListSource final : public LineSource {
public:
    explicit ListSource(const QStringList &lines) : m_lines(lines) {}
    bool next(ScriptLine &line) override
    {
        if (m_pos >= m_lines.size())
            return false;
        line.text = m_lines.at(m_pos++);
        line.fault = line.text.size() > maxLineLength ? ScriptLine::Fault::TooLong : ScriptLine::Fault::None;
        return true;
    }

private:
    const QStringList &m_lines;
    qsizetype m_pos = 0;
};

bool isBlankLine(const ScriptLine &line)
{
    if (line.fault != ScriptLine::Fault::None)
        return false;
    for (const QChar c : line.text) {
        if (!isWhiteSpace(c))
            return false;
    }
    return true;
}

// Lines of a device as splitScriptLines cuts them, read a chunk at a time.
// Line ends are found in the bytes (a CR or LF byte is never part of a UTF-8
// character), and each line is decoded on its own.
class DeviceSource final : public LineSource {
public:
    DeviceSource(QIODevice &device, qsizetype chunkSize)
        : m_device(device), m_chunk(qMax<qsizetype>(chunkSize, 1))
    {
    }

    bool next(ScriptLine &line) override
    {
        if (m_stopped || !rawLine(line))
            return false;
        if (!isBlankLine(line))
            return true;
        // A blank line counts only when text follows it. It is then the
        // line that stops the reading, so what lies between is not kept.
        ScriptLine ahead;
        while (rawLine(ahead)) {
            if (!isBlankLine(ahead)) {
                m_stopped = true;
                return true;
            }
        }
        return false;
    }

    QString error() const override { return m_error; }

private:
    // Appends the next chunk after the unread bytes, which move to the front.
    void fill()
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
    // UTF-16 units it decodes to: a byte that starts a character counts one,
    // a four-byte character two. Counted only once the bytes alone pass it.
    bool tooLong(qsizetype end)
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

    void take(ScriptLine &line, qsizetype end)
    {
        m_decoder.resetState();
        line.text = m_decoder.decode(QByteArrayView(m_bytes.constData() + m_pos, end - m_pos));
        line.fault = m_decoder.hasError() ? ScriptLine::Fault::NotUtf8 : ScriptLine::Fault::None;
        m_units = 0;
    }

    // The next line up to CR LF, LF or CR; the bytes after the last separator
    // are a line when there are any.
    bool rawLine(ScriptLine &line)
    {
        for (;;) {
            const char *data = m_bytes.constData();
            const qsizetype size = m_bytes.size();
            qsizetype end = m_scanned;
            while (end < size && data[end] != '\n' && data[end] != '\r')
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
            if (end < size && !(data[end] == '\r' && end + 1 == size && !m_eof)) {
                take(line, end);
                const bool crlf = data[end] == '\r' && end + 1 < size && data[end + 1] == '\n';
                m_pos = m_scanned = end + (crlf ? 2 : 1);
                return true;
            }
            if (m_eof && end == size) {
                if (m_pos == size)
                    return false;
                take(line, size);
                m_pos = m_scanned = size;
                return true;
            }
            fill();
        }
    }

    QIODevice &m_device;
    qsizetype m_chunk;
    // A line's bytes are always complete, so the decoder keeps nothing from
    // one line to the next; a byte order mark stays in the text, as cmd and
    // bash see it.
    QStringDecoder m_decoder{QStringConverter::Utf8,
                             QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
    QByteArray m_bytes;
    qsizetype m_pos = 0;     // where the next line starts in m_bytes
    qsizetype m_scanned = 0; // bytes up to here hold no line end
    qsizetype m_counted = 0; // bytes up to here are counted in m_units
    qsizetype m_units = 0;
    bool m_eof = false;
    bool m_stopped = false;
    QString m_error;
};

} // namespace

std::unique_ptr<LineSource> listLines(const QStringList &lines)
{
    return std::make_unique<ListSource>(lines);
}

std::unique_ptr<LineSource> deviceLines(QIODevice &device, qsizetype chunkSize)
{
    return std::make_unique<DeviceSource>(device, chunkSize);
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

QStringList splitScriptLines(const QString &text)
{
    qsizetype last = text.size() - 1;
    while (last >= 0 && isWhiteSpace(text[last]))
        --last;

    QStringList lines;
    qsizetype pos = 0;
    while (pos <= last) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        lines.append(text.mid(pos, end - pos));
        const bool crlf = end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n';
        pos = end + (crlf ? 2 : 1);
    }
    return lines;
}

} // namespace quillery

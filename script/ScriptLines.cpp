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
    bool next(QString &line) override
    {
        if (m_pos >= m_lines.size())
            return false;
        line = m_lines.at(m_pos++);
        return true;
    }

private:
    const QStringList &m_lines;
    qsizetype m_pos = 0;
};

bool isBlankLine(QStringView line)
{
    for (const QChar c : line) {
        if (!isWhiteSpace(c))
            return false;
    }
    return true;
}

// Lines of a device as splitScriptLines cuts them, read a chunk at a time.
class DeviceSource final : public LineSource {
public:
    DeviceSource(QIODevice &device, qsizetype chunkSize)
        : m_device(device), m_chunk(qMax<qsizetype>(chunkSize, 1))
    {
    }

    bool next(QString &line) override
    {
        if (m_stopped || !rawLine(line))
            return false;
        if (!isBlankLine(line))
            return true;
        // A blank line counts only when text follows it. It is then the
        // line that stops the reading, so what lies between is not kept.
        QString ahead;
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
    // Decodes whole lines only: a stateful decoder fed a character's bytes
    // in two calls does not always give what one call gives, and a line end
    // byte is never part of a character in the 8-bit encodings used here.
    bool fill()
    {
        if (m_eof)
            return false;
        m_text.remove(0, m_pos);
        m_pos = 0;
        const qsizetype kept = m_bytes.size();
        m_bytes.resize(kept + m_chunk);
        const qint64 got = m_device.read(m_bytes.data() + kept, m_chunk);
        m_bytes.resize(kept + qMax<qint64>(got, 0));
        if (got < 0)
            m_error = m_device.errorString();
        if (got <= 0) {
            m_eof = true;
            m_text += m_decoder.decode(m_bytes);
            m_bytes.clear();
            return true;
        }
        qsizetype end = m_bytes.size();
        while (end > kept && m_bytes[end - 1] != '\n' && m_bytes[end - 1] != '\r')
            --end;
        if (end > kept) {
            m_text += m_decoder.decode(QByteArrayView(m_bytes.constData(), end));
            m_bytes.remove(0, end);
        }
        return true;
    }

    // The next line up to CR LF, LF or CR; the text after the last separator
    // is a line when it is not empty.
    bool rawLine(QString &line)
    {
        qsizetype searchFrom = m_pos;
        for (;;) {
            qsizetype end = searchFrom;
            const qsizetype size = m_text.size();
            while (end < size && m_text[end] != u'\n' && m_text[end] != u'\r')
                ++end;
            if (end < size && !(m_text[end] == u'\r' && end + 1 == size && !m_eof)) {
                line = m_text.sliced(m_pos, end - m_pos);
                const bool crlf = m_text[end] == u'\r' && end + 1 < size && m_text[end + 1] == u'\n';
                m_pos = end + (crlf ? 2 : 1);
                return true;
            }
            if (m_eof && end == size) {
                if (m_pos == size)
                    return false;
                line = m_text.sliced(m_pos);
                m_pos = size;
                return true;
            }
            // fill() moves the unread text to the front; what was scanned
            // needs no second look, except a final CR that may start a CR LF.
            const qsizetype scanned = end - m_pos;
            fill();
            searchFrom = m_pos + scanned;
        }
    }

    QIODevice &m_device;
    qsizetype m_chunk;
    QStringDecoder m_decoder{QStringConverter::System};
    QByteArray m_bytes;
    QString m_text;
    qsizetype m_pos = 0;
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
std::optional<Problem<ReadProblem>> openRegularFile(QFile &file, const QString &path)
{
    if (!QFileInfo(path).isFile())
        return Problem<ReadProblem>{ReadProblem::FileNotReadable,
                                    QStringLiteral("%1 is not a regular file").arg(path)};
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return Problem<ReadProblem>{ReadProblem::FileNotReadable,
                                    QStringLiteral("cannot open %1: %2").arg(path, file.errorString())};
    return std::nullopt;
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

/*
 * Turns any text into a short excerpt for a message box. It splits the text into grapheme clusters
 * with QTextBoundaryFinder, and shown() writes each cluster with any control, format, surrogate or
 * separator code point replaced by its "<U+XXXX>" code. When the written pieces are longer than
 * the limit, whole pieces are kept from the front up to two thirds of the room, and as many as fit
 * are kept from the back, with "…" between them.
 */
#include "app/BoxText.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace quillery {

namespace {

bool shownByCode(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString codeOf(char32_t c)
{
    // Pads the code to at least four uppercase hex digits: 0x202E gives "<U+202E>" and 0x9 gives
    // "<U+0009>".
    return QStringLiteral("<U+") + QString::number(c, 16).toUpper().rightJustified(4, u'0') + u'>';
}

// One visible character (grapheme cluster) as the box shows it.
QString shown(QStringView cluster)
{
    QString piece;
    for (qsizetype i = 0; i < cluster.size(); ++i) {
        char32_t c = cluster[i].unicode();
        // A high surrogate with no low surrogate after it stays a lone unit, whose category is
        // Other_Surrogate, so it is shown by its code.
        const bool pair =
            QChar::isHighSurrogate(c) && i + 1 < cluster.size() && cluster[i + 1].isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(cluster[i], cluster[i + 1]);
        if (shownByCode(c))
            piece += codeOf(c);
        else
            piece += cluster.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return piece;
}

} // namespace

QString boxText(const QString &text, qsizetype limit)
{
    QList<QString> pieces;
    qsizetype length = 0;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = clusters.toNextBoundary();
        // When the finder reports no further boundary or does not move forward, the rest of the
        // text becomes one piece, so the loop always ends.
        if (end <= start)
            end = text.size();
        pieces.append(shown(QStringView(text).sliced(start, end - start)));
        // Counts the written units rather than the input, because a code such as "<U+202E>" is
        // eight units long for one input unit.
        length += pieces.constLast().size();
        start = end;
    }
    if (length <= limit)
        return pieces.join(QString());

    // The beginning says where, the end often says why: keep both.
    static const QString ellipsis = QStringLiteral("\u2026");
    // The room leaves space for the one-unit ellipsis and is clamped at zero when the limit is
    // smaller than that.
    const qsizetype room = std::max<qsizetype>(limit - ellipsis.size(), 0);
    // With the default limit of 240, room is 239 and headRoom is 478 / 3 = 159.
    const qsizetype headRoom = room * 2 / 3;
    QString head;
    qsizetype first = 0;
    for (; first < pieces.size() && head.size() + pieces[first].size() <= headRoom; ++first)
        head += pieces[first];
    QString tail;
    // The tail may use whatever space the head left unused. It stops at the first piece that does
    // not fit and never takes a piece the head already holds.
    for (qsizetype last = pieces.size() - 1;
         last >= first && head.size() + tail.size() + pieces[last].size() <= room; --last)
        tail.prepend(pieces[last]);
    return head + ellipsis + tail;
}

} // namespace quillery

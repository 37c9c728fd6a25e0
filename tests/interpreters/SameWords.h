#pragma once
// Whether two argument lists are the same to the renderer, which cannot tell
// the order of its options apart, nor "-CAM" from "-cam", nor "04" from "4"
// where it reads a number. Written apart from the reader's own word rules, so
// that it can judge them.

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillery {

namespace samewords {

// The words that start an option group.
inline bool isFlag(const QString &word)
{
    static const QStringList flags{QStringLiteral("-mr:v"), QStringLiteral("-n"),   QStringLiteral("-x"),
                                   QStringLiteral("-y"),    QStringLiteral("-of"),  QStringLiteral("-s"),
                                   QStringLiteral("-e"),    QStringLiteral("-cam"), QStringLiteral("-rd")};
    return flags.contains(word, Qt::CaseInsensitive);
}

inline bool takesNumber(const QString &lowerFlag)
{
    return lowerFlag == u"-mr:v" || lowerFlag == u"-n" || lowerFlag == u"-x" || lowerFlag == u"-y";
}

// A sign and digits, as the renderer's number reading takes them.
inline std::optional<qint64> integer(const QString &word)
{
    qsizetype i = word.startsWith(u'-') || word.startsWith(u'+') ? 1 : 0;
    if (i == word.size() || word.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < u'0' || word[i] > u'9')
            return std::nullopt;
        value = value * 10 + (word[i].unicode() - u'0');
    }
    return word.startsWith(u'-') ? -value : value;
}

// Escapes a word so that a difference in blanks or controls shows.
inline QString shown(const QString &word)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : word) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + u'"';
}

struct Shape {
    QString program;
    QStringList lead;            // words before the first flag, in place ("-r", its value, strays)
    QMap<QString, int> groups;   // each group's normalised text, counted
    std::optional<QString> last; // the scene; none when argv holds the program alone
};

inline Shape shape(const QStringList &argv)
{
    Shape s;
    if (argv.isEmpty())
        return s;
    s.program = argv.first();
    if (argv.size() == 1)
        return s;
    s.last = argv.last();
    QString group;
    QString flag;
    bool inGroups = false;
    const auto close = [&] {
        if (inGroups)
            ++s.groups[group];
    };
    for (qsizetype i = 1; i + 1 < argv.size(); ++i) {
        const QString &word = argv[i];
        if (isFlag(word)) {
            close();
            inGroups = true;
            flag = word.toLower();
            group = flag;
            continue;
        }
        if (!inGroups) {
            // The renderer choice's flag is a flag name too: its case does not count.
            s.lead << (s.lead.isEmpty() && word.compare(u"-r", Qt::CaseInsensitive) == 0 ? word.toLower()
                                                                                         : word);
            continue;
        }
        const std::optional<qint64> number = takesNumber(flag) ? integer(word) : std::nullopt;
        group += number ? QStringLiteral(" #%1").arg(*number) : u' ' + shown(word);
    }
    close();
    return s;
}

inline QString groupsText(const QMap<QString, int> &groups)
{
    QStringList out;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        for (int n = 0; n < it.value(); ++n)
            out << it.key();
    }
    return out.join(QStringLiteral(", "));
}

} // namespace samewords

// How two calls differ as the renderer sees them; empty when they do not.
// argv[0] and the last word compare exactly; the words before the first flag
// (`-r`, in any case, its value and stray words) exactly and in place; the
// option groups from the first flag on as a multiset.
inline QString wordsDifference(const QStringList &a, const QStringList &b)
{
    using namespace samewords;
    const Shape x = shape(a), y = shape(b);
    if (x.program != y.program)
        return QStringLiteral("program %1 / %2").arg(shown(x.program), shown(y.program));
    if (x.last != y.last)
        return QStringLiteral("last word %1 / %2")
            .arg(x.last ? shown(*x.last) : QStringLiteral("none"),
                 y.last ? shown(*y.last) : QStringLiteral("none"));
    if (x.lead != y.lead) {
        QStringList xs, ys;
        for (const QString &w : x.lead)
            xs << shown(w);
        for (const QString &w : y.lead)
            ys << shown(w);
        return QStringLiteral("words before the options [%1] / [%2]").arg(xs.join(u' '), ys.join(u' '));
    }
    if (x.groups != y.groups)
        return QStringLiteral("options {%1} / {%2}").arg(groupsText(x.groups), groupsText(y.groups));
    return {};
}

} // namespace quillery

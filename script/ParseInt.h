#pragma once
// Whole numbers in script text: the frames a header counts and the numbers a
// command line carries are read by this one rule.

#include <QStringView>

#include <limits>
#include <optional>

namespace quillery {

// An optional minus sign and decimal digits, nothing else, within the signed
// 32-bit range; no value for any other text.
inline std::optional<int> parseInt32(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    // Accumulate the magnitude; the negative range reaches one further than the positive.
    const qint64 limit = qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return int(negative ? -value : value);
}

} // namespace quillery

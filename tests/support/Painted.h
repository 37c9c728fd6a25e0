#pragma once
// Measures of what was painted, for the GUI tests of the looks.

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace quillery {

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
inline double luminance(const QColor &colour)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

// The contrast ratio of two colours, 1 to 21.
inline double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How wide the ink in columns [left, left + width) of `shot` is: from the
// leftmost to the rightmost pixel nearer `text` than `face`; 0 or less when
// there is none.
inline int inkWidth(const QImage &shot, int left, int width, const QColor &text, const QColor &face)
{
    const auto distance = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    };
    int inkLeft = left + width, inkRight = left - 1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = left; x < left + width; ++x)
            if (distance(shot.pixelColor(x, y), text) < distance(shot.pixelColor(x, y), face)) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    return inkRight - inkLeft + 1;
}

} // namespace quillery

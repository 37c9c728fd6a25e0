#pragma once
// Draws a path cell so that its end (the file or folder name) stays visible:
// when the text is too wide, characters are dropped from the left and "..."
// stands in their place.

#include "table/OneLineText.h"

#include <QStringView>
#include <functional>

namespace quillery {

// Width in pixels of a run of text, as it is drawn (fractions included).
using TextMeasure = std::function<qreal(QStringView)>;

// Returns `text` whole when it fits `availableWidth`; otherwise "..." followed by
// the longest tail that fits beside it. The tail is measured one visible
// character (grapheme cluster) at a time, so a cut never parts a letter from its
// accents or splits a surrogate pair; a character that makes the width exactly
// equal still fits. The first character is always dropped from a cut text, and
// a negative width cuts even the empty text down to "...". Should the joined
// text measure wider than its parts, further characters are dropped until it fits.
QString leftElide(const QString &text, qreal availableWidth, const TextMeasure &width);

// "Renderer" is the design's name for what Qt calls a delegate; keep it.
class LeftDotRenderer : public TextCell {
    Q_OBJECT
public:
    using TextCell::TextCell;

    // Width the cell's text may occupy: the cell less the margins the style
    // keeps around an item view's text. The path cells show no icon or check box.
    static int availableTextWidth(const QStyleOptionViewItem &option);

    // The size of the whole text, so fitting a column to its contents shows it uncut.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace quillery

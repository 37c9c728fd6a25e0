#include "table/LeftDotRenderer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <QTextBoundaryFinder>

namespace quillery {

QString leftElide(const QString &text, qreal availableWidth, const TextMeasure &width)
{
    static const QString dots = QStringLiteral("...");
    if (width(text) <= availableWidth)
        return text;
    // Steps go from one visible character to the next (a grapheme cluster: a
    // letter with its combining accents, a surrogate pair, an emoji sequence).
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    // The first character is never examined: the tail starts after it at the latest.
    const qsizetype firstEnd = text.isEmpty() ? 0 : characters.toNextBoundary();
    qreal running = width(dots);
    qsizetype tail = text.size();
    characters.toEnd();
    while (tail > firstEnd) {
        const qsizetype start = characters.toPreviousBoundary();
        running += width(QStringView(text).mid(start, tail - start));
        if (running > availableWidth)
            break;
        tail = start;
    }
    QString shown = dots + text.mid(tail);
    // Shaping can make the joined text a little wider than its measured parts.
    characters.setPosition(tail);
    while (tail < text.size() && width(shown) > availableWidth) {
        tail = characters.toNextBoundary();
        shown = dots + text.mid(tail);
    }
    return shown;
}

int LeftDotRenderer::availableTextWidth(const QStyleOptionViewItem &option)
{
    return option.rect.width() - 2 * textMargin(option.widget);
}

QSize LeftDotRenderer::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant fixed = index.data(Qt::SizeHintRole);
    if (fixed.isValid())
        return fixed.value<QSize>();
    QStyleOptionViewItem opt = option;
    QStyledItemDelegate::initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
}

void LeftDotRenderer::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->features & QStyleOptionViewItem::HasDisplay))
        return;
    // The style draws the text with fractional advances; measure it the same way.
    const QFontMetricsF metrics(option->font);
    const auto measure = [&metrics](QStringView text) { return metrics.horizontalAdvance(text.toString()); };
    option->text = leftElide(option->text, availableTextWidth(*option), measure);
    // The text now fits on one line; keep the style from cutting or wrapping it.
    option->textElideMode = Qt::ElideNone;
    option->features &= ~QStyleOptionViewItem::WrapText;
}

} // namespace quillery

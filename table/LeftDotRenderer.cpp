#include "table/LeftDotRenderer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>

namespace quillery {

namespace {

// Where the code point that ends just before `end` begins.
qsizetype codePointStart(const QString &text, qsizetype end)
{
    const qsizetype last = end - 1;
    if (last >= 1 && text.at(last).isLowSurrogate() && text.at(last - 1).isHighSurrogate())
        return last - 1;
    return last;
}

qsizetype codePointEnd(const QString &text, qsizetype start)
{
    if (start + 1 < text.size() && text.at(start).isHighSurrogate() && text.at(start + 1).isLowSurrogate())
        return start + 2;
    return start + 1;
}

} // namespace

QString leftElide(const QString &text, qreal availableWidth, const TextMeasure &width)
{
    static const QString dots = QStringLiteral("...");
    if (width(text) <= availableWidth)
        return text;
    // The first character is never examined: the tail starts after it at the latest.
    const qsizetype firstEnd = text.isEmpty() ? 0 : codePointEnd(text, 0);
    qreal running = width(dots);
    qsizetype tail = text.size();
    while (tail > firstEnd) {
        const qsizetype start = codePointStart(text, tail);
        running += width(QStringView(text).mid(start, tail - start));
        if (running > availableWidth)
            break;
        tail = start;
    }
    QString shown = dots + text.mid(tail);
    // Shaping can make the joined text a little wider than its measured parts.
    while (tail < text.size() && width(shown) > availableWidth) {
        tail = codePointEnd(text, tail);
        shown = dots + text.mid(tail);
    }
    return shown;
}

int LeftDotRenderer::availableTextWidth(const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The style insets an item's text by this much on each side when drawing it.
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return option.rect.width() - 2 * textMargin;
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

#include "table/LeftDotRenderer.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

namespace quillery {

QString leftElide(const QString &text, int availableWidth, const TextMeasure &width)
{
    static const QString dots = QStringLiteral("...");
    if (width(text) <= availableWidth)
        return text;
    int running = width(dots);
    qsizetype stop = text.size() - 1;
    for (; stop >= 1; --stop) {
        running += width(QStringView(text).mid(stop, 1));
        if (running > availableWidth)
            break;
    }
    // Without a break the scan ends at index 0, which is never kept.
    return dots + text.mid(stop + 1);
}

int LeftDotRenderer::availableTextWidth(const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The style insets an item's text by this much on each side when drawing it.
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return option.rect.width() - 2 * textMargin;
}

void LeftDotRenderer::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->features & QStyleOptionViewItem::HasDisplay))
        return;
    const QFontMetrics metrics(option->font);
    const auto measure = [&metrics](QStringView text) {
        return text.size() == 1 ? metrics.horizontalAdvance(text.front())
                                 : metrics.horizontalAdvance(text.toString());
    };
    option->text = leftElide(option->text, availableTextWidth(*option), measure);
    // The text now fits; keep the style from cutting it a second time.
    option->textElideMode = Qt::ElideNone;
}

} // namespace quillery

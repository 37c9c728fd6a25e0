#include "table/customTable.h"

#include "script/JobData.h"
#include "table/LeftDotRenderer.h"
#include "table/OneLineText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeaderV2>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace quillery {

namespace {

// The Enabled cell: a check box in the middle of the cell, toggled by a click
// anywhere in the cell or by the space bar.
class CheckBoxCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // Background and selection first, without the indicator...
        QStyleOptionViewItem background = opt;
        background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        // ...then the indicator centred in the cell.
        QStyleOptionButton box;
        box.state = opt.state & (QStyle::State_Enabled | QStyle::State_Active);
        box.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        box.rect = indicatorRect(opt);
        box.palette = opt.palette;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            // Each click of a double click toggles on its release; the double
            // click itself must not open anything.
            return true;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
                return false;
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
            break;
        }
        default:
            return false;
        }
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    static QRect indicatorRect(const QStyleOptionViewItem &option)
    {
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget));
        return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
    }
};

} // namespace

ColumnHeader::ColumnHeader(QAbstractItemView *view)
    : QHeaderView(Qt::Horizontal, view)
    , m_view(view)
{
    // With whole rows selected every label would turn bold at once, which
    // tells nothing and needs room that the narrow columns do not have.
    setHighlightSections(false);
}

QString ColumnHeader::shownLabel(int column) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    QHeaderView::initStyleOptionForIndex(&option, column);
    return shortened(option, column);
}

void ColumnHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int column) const
{
    QHeaderView::initStyleOptionForIndex(option, column);
    option->text = shortened(*option, column);
    if (auto *shortenedAlready = qstyleoption_cast<QStyleOptionHeaderV2 *>(option))
        shortenedAlready->textElideMode = Qt::ElideNone;
}

QString ColumnHeader::shortened(const QStyleOptionHeader &option, int column) const
{
    QStyleOptionHeader section = option;
    section.rect = QRect(0, 0, sectionSize(column), height());
    const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &section, this).width();
    const QFontMetricsF metrics(font());
    if (qobject_cast<const LeftDotRenderer *>(m_view->itemDelegateForColumn(column))) {
        const auto measure = [&metrics](QStringView text) {
            return metrics.horizontalAdvance(text.toString());
        };
        return leftElide(option.text, room, measure);
    }
    return metrics.elidedText(option.text, m_view->textElideMode(), room);
}

QList<QRect> currentCellFrame(const QRect &cell, int thickness)
{
    if (cell.isEmpty() || thickness <= 0)
        return {};
    if (cell.width() <= 2 * thickness || cell.height() <= 2 * thickness)
        return {cell};
    const int inner = cell.height() - 2 * thickness;
    return {QRect(cell.left(), cell.top(), cell.width(), thickness),
            QRect(cell.left(), cell.bottom() - thickness + 1, cell.width(), thickness),
            QRect(cell.left(), cell.top() + thickness, thickness, inner),
            QRect(cell.right() - thickness + 1, cell.top() + thickness, thickness, inner)};
}

QList<int> shareOut(int total, const QList<int> &preferred, const QList<int> &least)
{
    const qsizetype count = preferred.size();
    QList<bool> atLeast(count, false);
    QList<double> shares(count, 0.0);
    // Each round holds every column whose share falls short at its least width
    // and shares the rest out again, until no share falls short.
    for (bool changed = true; changed;) {
        changed = false;
        double rest = total;
        double weight = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (atLeast[i])
                rest -= least.value(i);
            else
                weight += std::max(preferred[i], 0);
        }
        for (qsizetype i = 0; i < count; ++i) {
            if (atLeast[i])
                continue;
            shares[i] = weight > 0 ? rest * std::max(preferred[i], 0) / weight : 0;
            if (shares[i] < least.value(i)) {
                atLeast[i] = true;
                changed = true;
            }
        }
    }
    // Whole pixels: the fractions left over go one pixel each to the columns
    // with the largest fractions, the leftmost first.
    QList<int> widths(count);
    QList<qsizetype> order;
    int given = 0;
    for (qsizetype i = 0; i < count; ++i) {
        widths[i] = atLeast[i] ? least.value(i) : int(std::floor(shares[i]));
        given += widths[i];
        if (!atLeast[i])
            order.append(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return shares[a] - std::floor(shares[a]) > shares[b] - std::floor(shares[b]);
    });
    for (qsizetype i : order) {
        if (given >= total)
            break;
        ++widths[i];
        ++given;
    }
    return widths;
}

customTable::customTable(QWidget *parent)
    : QTableView(parent)
{
    setHorizontalHeader(new ColumnHeader(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A column's position in the view must stay its position in the model.
    horizontalHeader()->setSectionsMovable(false);
    // Jobs are told apart by their contents; the table shows no row numbers.
    verticalHeader()->hide();
    // A cell is one line of text, however narrow its column.
    setWordWrap(false);
    // Tab and Shift+Tab move on to the next and the previous control, as in a
    // form; the arrow keys move between cells.
    setTabKeyNavigation(false);
    setItemDelegate(new TextCell(this));
    setItemDelegateForColumn(ColEnabled, new CheckBoxCell(this));
}

void customTable::setPreferredColumnWidths(const QList<int> &widths)
{
    m_preferredWidths = widths;
    // Until the table is laid out, the width it asks for.
    shareOutVisibleWidth(isVisible() ? viewport()->width() : preferredVisibleArea.width());
}

int customTable::leastColumnWidth(int column) const
{
    int least = horizontalHeader()->sectionSizeHint(column);
    if (column == ColStart || column == ColEnd) {
        // The text, its margins, and the grid line that a cell gives up.
        const qreal digits = QFontMetricsF(font()).horizontalAdvance(QStringLiteral("12345"));
        const int frame = int(std::ceil(digits)) + 2 * TextCell::textMargin(this) + (showGrid() ? 1 : 0);
        least = std::max(least, frame);
    }
    return least;
}

QList<int> customTable::columnWidths() const
{
    QList<int> widths;
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        widths.append(columnWidth(column));
    return widths;
}

void customTable::shareOutVisibleWidth(int width)
{
    QList<int> least;
    for (int column = 0; column < m_preferredWidths.size(); ++column)
        least.append(leastColumnWidth(column));
    const QList<int> widths = shareOut(width, m_preferredWidths, least);
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths[column]);
    m_sharedWidths = columnWidths();
}

void customTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // The vertical scroll bar coming or going changes the visible width.
    if (!m_sharedWidths.isEmpty() && columnWidths() == m_sharedWidths)
        shareOutVisibleWidth(viewport()->width());
    else
        m_sharedWidths.clear();
}

void customTable::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    const bool newLook = event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange;
    if (newLook && !m_sharedWidths.isEmpty() && columnWidths() == m_sharedWidths)
        shareOutVisibleWidth(isVisible() ? viewport()->width() : preferredVisibleArea.width());
}

void customTable::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool tab = hint == QAbstractItemDelegate::EditNextItem;
    const bool backtab = hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, tab || backtab ? QAbstractItemDelegate::NoHint : hint);
    if (tab || backtab)
        focusNextPrevChild(tab);
}

void customTable::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    const int row = selectedRowPosition();
    const int column = selectedColumnPosition();
    if (row < 0 || column < 0 || !model())
        return;
    // Fill and the cell editor act on this cell; the style marks it only by a
    // faint tint, and only while the table has the focus. The frame takes the
    // selected text's colour, which every look sets apart from the selection.
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
        : isActiveWindow()                          ? QPalette::Active
                                                    : QPalette::Inactive;
    const QColor ink = palette().color(group, QPalette::HighlightedText);
    QPainter painter(viewport());
    const QList<QRect> bands =
        currentCellFrame(visualRect(model()->index(row, column)), currentCellFrameThickness);
    for (const QRect &band : bands)
        painter.fillRect(band, ink);
}

int customTable::selectedRowPosition() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

int customTable::selectedColumnPosition() const
{
    if (selectedRowPosition() < 0)
        return -1;
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

QSize customTable::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const int rowHeader = !verticalHeader()->isHidden() ? verticalHeader()->sizeHint().width() : 0;
    const int columnHeader = !horizontalHeader()->isHidden() ? horizontalHeader()->sizeHint().height() : 0;
    return {preferredVisibleArea.width() + rowHeader + frame,
            preferredVisibleArea.height() + columnHeader + frame};
}

} // namespace quillery

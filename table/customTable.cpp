#include "table/customTable.h"

#include "script/JobData.h"
#include "table/OneLineText.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace quillery {

namespace {

// The Enabled cell: a check box in the middle of the cell, toggled by a click
// anywhere in the cell or by the space bar.
class CheckBoxCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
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

customTable::customTable(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A column's position in the view must stay its position in the model.
    horizontalHeader()->setSectionsMovable(false);
    // Jobs are told apart by their contents; the table shows no row numbers.
    verticalHeader()->hide();
    // A cell is one line of text, however narrow its column.
    setWordWrap(false);
    setItemDelegate(new TextCell(this));
    setItemDelegateForColumn(ColEnabled, new CheckBoxCell(this));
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

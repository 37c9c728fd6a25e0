/*
 * Lays out its children in a fixed grid of m_rows × m_columns cells, where every cell takes the
 * largest size hint (or minimum size) of any non-empty child. m_cells holds items in fill order,
 * with null for an empty cell. count(), itemAt() and takeAt() see only the non-null items, so
 * their indices skip empty cells, while setGeometry() places each item by its position in m_cells,
 * row by row. takeAt() empties a cell instead of shifting the items after it.
 */
#include "app/EqualGridLayout.h"

#include <QWidgetItem>

#include <algorithm>

namespace quillery {

EqualGridLayout::EqualGridLayout(QWidget *parent, int rows, int columns, int horizontalGap, int verticalGap)
    : QLayout(parent)
    , m_rows(rows)
    , m_columns(columns)
    , m_hgap(horizontalGap)
    , m_vgap(verticalGap)
{
    // Zero margins mean the totals come only from the cells and the gaps.
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; deleting a null empty cell does nothing.
EqualGridLayout::~EqualGridLayout() { qDeleteAll(m_cells); }

void EqualGridLayout::addWidget(QWidget *widget)
{
    // addChildWidget() reparents the widget to the layout's widget before the item is stored.
    addChildWidget(widget);
    addItem(new QWidgetItem(widget));
}

void EqualGridLayout::addEmptyCell()
{
    m_cells.append(nullptr);
    invalidate();
}

void EqualGridLayout::addItem(QLayoutItem *item)
{
    m_cells.append(item);
    invalidate();
}

// QLayout counts only real items; the empty cells are ours alone.
int EqualGridLayout::count() const
{
    return int(std::count_if(m_cells.begin(), m_cells.end(), [](auto *item) { return item; }));
}

QLayoutItem *EqualGridLayout::itemAt(int index) const
{
    // Counts only non-null cells: with cells [A, null, B], index 1 gives B.
    for (QLayoutItem *item : m_cells)
        if (item && index-- == 0)
            return item;
    return nullptr;
}

QLayoutItem *EqualGridLayout::takeAt(int index)
{
    for (auto &item : m_cells) {
        if (item && index-- == 0) {
            QLayoutItem *taken = item;
            item = nullptr; // its cell stays, now empty
            invalidate();
            return taken;
        }
    }
    return nullptr;
}

QSize EqualGridLayout::totalFor(QSize cell) const
{
    const QMargins m = contentsMargins();
    // A 100-wide cell in 2 columns with a gap of 5 gives a width of 205 plus the margins.
    return {cell.width() * m_columns + m_hgap * (m_columns - 1) + m.left() + m.right(),
            cell.height() * m_rows + m_vgap * (m_rows - 1) + m.top() + m.bottom()};
}

QSize EqualGridLayout::sizeHint() const
{
    QSize cell(0, 0);
    for (QLayoutItem *item : m_cells)
        if (item && !item->isEmpty())
            cell = cell.expandedTo(item->sizeHint());
    return totalFor(cell);
}

QSize EqualGridLayout::minimumSize() const
{
    QSize cell(0, 0);
    for (QLayoutItem *item : m_cells)
        if (item && !item->isEmpty())
            cell = cell.expandedTo(item->minimumSize());
    return totalFor(cell);
}

void EqualGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    // With a width of 120, 3 columns and a gap of 5, each cell is (120 - 10) / 3 = 36 wide; 118 is
    // used, and the grid starts 1 pixel in.
    const int cellWidth = (area.width() - m_hgap * (m_columns - 1)) / m_columns;
    const int cellHeight = (area.height() - m_vgap * (m_rows - 1)) / m_rows;
    // What integer division leaves over is split evenly around the grid.
    const int usedWidth = cellWidth * m_columns + m_hgap * (m_columns - 1);
    const int usedHeight = cellHeight * m_rows + m_vgap * (m_rows - 1);
    const int left = area.left() + (area.width() - usedWidth) / 2;
    const int top = area.top() + (area.height() - usedHeight) / 2;
    // Cells beyond rows × columns are never placed.
    for (int i = 0; i < m_cells.size() && i < m_rows * m_columns; ++i) {
        QLayoutItem *item = m_cells.at(i);
        // An empty cell keeps its slot, so the widgets after it keep their positions.
        if (!item)
            continue;
        const int row = i / m_columns;
        const int column = i % m_columns;
        item->setGeometry(QRect(left + column * (cellWidth + m_hgap), top + row * (cellHeight + m_vgap),
                                cellWidth, cellHeight));
    }
}

} // namespace quillery

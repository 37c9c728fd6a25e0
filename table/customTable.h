#pragma once
// The job table widget: the Enabled column as check boxes, every other column
// as one line of text edited in place. One row at a time can be selected, yet
// the table still knows which column the user clicked in.

#include <QHeaderView>
#include <QList>
#include <QTableView>

namespace quillery {

// Shares `total` pixels out across columns in proportion to `preferred`, none
// narrower than its `least`: a column whose share falls short gets its least
// width, and the others share what is left, again in proportion. The widths
// add up to `total` unless the least widths alone are wider.
QList<int> shareOut(int total, const QList<int> &preferred, const QList<int> &least);

// The frame that marks the current cell, the one Fill copies from: bands of
// `thickness` pixels along the inside of `cell`, top, bottom, left, right. A
// cell too small for four bands is filled whole; an empty cell gets none.
QList<QRect> currentCellFrame(const QRect &cell, int thickness);

// The column labels, each shortened the way its column's cells are when it
// does not fit: from the left with "..." above a path column, at the view's
// elide mode above the others. (Qt's own header cuts nothing, so a centred
// label too wide for its column loses letters at both ends.)
class ColumnHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ColumnHeader(QAbstractItemView *view);
    // The label of `column` as it is drawn at the column's present width.
    QString shownLabel(int column) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int column) const override;

private:
    QString shortened(const QStyleOptionHeader &option, int column) const;
    const QAbstractItemView *m_view;
};

// The lower-case class name is the design's name for the job table; keep it.
class customTable : public QTableView {
    Q_OBJECT
public:
    // Room the table asks for to show its rows, headers excluded.
    static constexpr QSize preferredVisibleArea{650, 200};

    explicit customTable(QWidget *parent = nullptr);

    // Position of the selected row, or -1 when no row is selected.
    int selectedRowPosition() const;
    // Position of the column the selection was made in (the current cell's
    // column), or -1 when no row is selected. The table commands and the row
    // editor address a cell by these two positions.
    int selectedColumnPosition() const;

    // The columns fill the visible width, shared out in proportion to these
    // widths (see shareOut), each at least leastColumnWidth(). They are shared
    // out again when the visible width or the look changes, until the user
    // resizes a column: from then on the widths are the user's.
    void setPreferredColumnWidths(const QList<int> &widths);
    const QList<int> &preferredColumnWidths() const { return m_preferredWidths; }
    // The narrowest a column starts: its whole header label and, in Start and
    // End, a five-digit frame number.
    int leastColumnWidth(int column) const;

    QSize sizeHint() const override;

    // Thickness of the frame around the current cell.
    static constexpr int currentCellFrameThickness = 2;

protected:
    // The cells, then a frame around the current cell of the selected row,
    // whether or not the table has the focus.
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Tab in a cell editor ends the edit and leaves the table, like Tab on a cell.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QList<int> columnWidths() const;
    void shareOutVisibleWidth(int width);

    QList<int> m_preferredWidths;
    QList<int> m_sharedWidths; // as last shared out; empty once the user changed a width
};

} // namespace quillery

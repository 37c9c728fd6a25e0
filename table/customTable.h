#pragma once
// The job table widget: the Enabled column as check boxes, every other column
// as one line of text edited in place. One row at a time can be selected, yet
// the table still knows which column the user clicked in.

#include <QTableView>

namespace quillery {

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

    QSize sizeHint() const override;
};

} // namespace quillery

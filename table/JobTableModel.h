#pragma once
// The job table: one JobRow per render job, six columns, over a plain vector
// (far lighter than one item object per cell for large tables).

#include "script/JobData.h"

#include <QAbstractTableModel>
#include <vector>

namespace quillery {

class JobTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;

    // The operations the commands use. An index out of range fails and changes nothing.
    void addRow(const JobRow &row);
    void appendRows(const QList<JobRow> &rows);
    // Moves one row so that it ends up at `destination`; the rows between close the gap.
    bool moveRowTo(int row, int destination);
    // A cell's value: QString for columns 0-4, bool for Enabled; invalid when out of range.
    QVariant valueAt(int row, int column) const;
    // Columns 0-4 store the value's text, Enabled its truth value.
    bool setValueAt(const QVariant &value, int row, int column);
    // Removes every row in one step.
    void clear();

    const std::vector<JobRow> &rows() const { return m_rows; }
    QList<JobRow> rowList() const { return {m_rows.begin(), m_rows.end()}; }

private:
    bool inRange(int row, int column) const;
    std::vector<JobRow> m_rows;
};

} // namespace quillery

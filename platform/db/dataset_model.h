#pragma once
// A table model over a data set, for grids. It follows the data set (reset
// on open, refresh and sort; rows added on append) and reports the data
// set's current row, so a view can keep its selection on it.
#include "db/dataset.h"

#include <QAbstractTableModel>
#include <functional>

namespace qrv::db {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct ColumnSpec {
        QString field;
        QString caption;
        // Display text of a cell; empty uses Field::asString().
        std::function<QString(const Field &)> format;
    };
    explicit DataSetModel(DataSet &ds, QObject *parent = nullptr);
    // Shows only these columns, with captions. Without it every field shows
    // under its own name.
    void setColumns(std::vector<ColumnSpec> cols);

    DataSet &dataSet() const { return *ds_; }
    QString fieldOfColumn(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    // A data set read a page at a time reads on as the view scrolls to its end.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void currentRowChanged(int row);

private:
    void onChanged(DataSet::Change c);
    DataSet *ds_;
    std::vector<ColumnSpec> cols_;
    int shownRows_ = 0;
};

} // namespace qrv::db

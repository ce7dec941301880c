/*
 * Feeds a Qt grid from a data set and announces changes in the order Qt requires. When a change
 * signal arrives the data set already holds its new rows, so the model keeps its own count,
 * shownRows_, and moves it only between the begin and end calls in onChanged(). Cells are read
 * live from the data set, by the field name that fieldOfColumn() gives for the column.
 */
#include "db/dataset_model.h"

namespace qrv::db {

// Only a pointer is kept, so the data set must outlive the model.
DataSetModel::DataSetModel(DataSet &ds, QObject *parent) : QAbstractTableModel(parent), ds_(&ds)
{
    shownRows_ = ds.recordCount();
    connect(ds_, &DataSet::changed, this, &DataSetModel::onChanged);
}

void DataSetModel::setColumns(std::vector<ColumnSpec> cols)
{
    beginResetModel();
    cols_ = std::move(cols);
    endResetModel();
}

QString DataSetModel::fieldOfColumn(int column) const
{
    if (!cols_.empty())
        return column >= 0 && column < int(cols_.size()) ? cols_[std::size_t(column)].field : QString();
    return column >= 0 && column < int(ds_->columns().size()) ? ds_->columns()[std::size_t(column)].name
                                                              : QString();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shownRows_;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return cols_.empty() ? int(ds_->columns().size()) : int(cols_.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    // The data set may already hold fewer rows than shownRows_ when a view asks; such a cell is
    // blank.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= ds_->recordCount())
        return QVariant();
    const QString f = fieldOfColumn(index.column());
    if (!ds_->hasField(f))
        return QVariant();
    const Field field = ds_->fieldAt(index.row(), f);
    if (!cols_.empty() && cols_[std::size_t(index.column())].format)
        return cols_[std::size_t(index.column())].format(field);
    return field.asString();
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (o == Qt::Vertical)
        return section + 1;
    if (!cols_.empty())
        return section < int(cols_.size()) ? cols_[std::size_t(section)].caption : QVariant();
    return fieldOfColumn(section);
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && ds_->temMais();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // A view asks while it lays itself out, where an error cannot pass: the
    // rows stay as they are and the next scroll asks again.
    try {
        // Nothing is inserted here: the new rows reach the view when the data set reports
        // Appended.
        ds_->leMais();
    } catch (const Error &) {
    }
}

void DataSetModel::onChanged(DataSet::Change c)
{
    switch (c) {
    case DataSet::Change::Scrolled:
        break;
    case DataSet::Change::Appended:
        if (ds_->recordCount() > shownRows_) {
            // Both ends are inclusive: going from 50 rows to 120 announces rows 50 to 119.
            beginInsertRows(QModelIndex(), shownRows_, ds_->recordCount() - 1);
            shownRows_ = ds_->recordCount();
            endInsertRows();
            break;
        }
        // With no row beyond those shown there is no range to insert, so the view is reset.
        [[fallthrough]];
    default:
        beginResetModel();
        shownRows_ = ds_->recordCount();
        endResetModel();
        break;
    }
    // Sent last, so that the view already has the row it is told about.
    emit currentRowChanged(ds_->recNo());
}

} // namespace qrv::db

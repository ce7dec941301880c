/*
 * Copies a database data set cell by cell; the callback borrows ds only while fromTable runs.
 */
#include "report/db_adapter.h"

namespace qrv::report {

ReportDataSet fromDataSet(const db::DataSet &ds)
{
    return ReportDataSet::fromTable(ds.fieldNames(), ds.recordCount(),
                                    [&ds](int row, int column) { return ds.valueAt(row, column); });
}

} // namespace qrv::report

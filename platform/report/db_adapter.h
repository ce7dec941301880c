#pragma once
// Rows of a query (or memory table) for a report: every row in the data
// set's current order, every field under its own name. Decimals arrive as
// their exact text, which the report's sums and number formats read exactly.
#include "report/data_set.h"
#include "db/dataset.h"

namespace qrv::report {

ReportDataSet fromDataSet(const db::DataSet &ds);

} // namespace qrv::report

#pragma once
// XLSX export of a prepared report: its texts in reading order on one sheet,
// one row per printed line, one column per left edge used in the report.
#include "report/prepared_report.h"

#include <QString>

namespace qrv::report {

// Returns false, with the reason in `error` when given, if the file cannot
// be written.
bool exportXlsx(const PreparedReport &report, const QString &path, QString *error = nullptr);

} // namespace qrv::report

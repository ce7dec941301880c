#pragma once
// The layout engine behind Report::prepare(): it first prints every band in
// report order into band instances (running the hooks once, in that order),
// then places the instances on pages, adding titles, page headers and page
// footers, and starting a new page where a band does not fit.
#include "data_set.h"
#include "prepared_report.h"
#include "report.h"
#include "report_model.h"

#include <QDate>
#include <QLocale>
#include <map>

namespace qrv::report {

struct LayoutInput {
    const ReportTemplate &design;
    const std::map<QString, ReportDataSet> &dataSets;
    const std::map<QString, BandHook> &hooks;
    QDate printDate;
    QLocale locale;
};

PreparedReport layOut(const LayoutInput &input);

} // namespace qrv::report

#pragma once
// The layout engine behind Report::prepare(): it first prints the titles,
// the data bands and the summary in report order into band instances (a
// band's hook runs once for each of its printings, in that order), then
// places the instances on pages, adding the titles, page headers and page
// footers, and starting a new page where a band does not fit. Page headers
// and footers print once per page, against the rows of that page; their
// hooks run when the page starts.
#include "report/data_set.h"
#include "report/prepared_report.h"
#include "report/report.h"
#include "report/report_model.h"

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

#pragma once
// The cash-flow report and the rubric statement filled from their engines'
// results, ready to prepare for the preview or a PDF file.
#include "cashbook/engine/relatorio_fluxo.h"
#include "cashbook/engine/relatorio_rubrica.h"
#include "report/report.h"

#include <QString>
#include <vector>

namespace qrv::cashbook {

// rpFluxo: the rows of the run, its balance texts, the fiscal council's
// lines that have a name, money in in dark green and money out in dark red,
// the rows of one payment on the money-out side without a line between
// them, and the subtotals of each group.
report::Report rpFluxo(const RelatorioFluxo &r);

// rpRelRubrica: `rubrica` as the lookup shows it, the dates as typed.
report::Report rpRelRubrica(const std::vector<LinhaRubrica> &linhas, const QString &rubrica, const QString &de,
                            const QString &ate);

} // namespace qrv::cashbook

/*
 * Loads the rpTermo template, writes the declaration into Memo2 and the local text into Memo5, and
 * returns the laid-out report without showing it.
 */
#include "cashbook/pages/relatorio_termo.h"

#include "report/modelos.h"
#include "report/report.h"

namespace qrv::cashbook {

QString arquivoRelatoriosPrincipal()
{
    return report::modelos(QStringLiteral("frmPrincipal"));
}

report::PreparedReport preparaTermo(const Termo &t)
{
    report::Report r = report::Report::fromFile(arquivoRelatoriosPrincipal(), QStringLiteral("rpTermo"));
    r.setText(QStringLiteral("Memo2"), t.declaracao);
    r.setText(QStringLiteral("Memo5"), t.local);
    return r.prepare();
}

} // namespace qrv::cashbook

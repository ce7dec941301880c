/*
 * Builds the dues receipt from its stored template, setting pictures, texts, shrinking and band
 * visibility by object name on one report and preparing it last.
 */
#include "members/pages/rp_recibo.h"

#include "report/modelos.h"
#include "report/report.h"

namespace qrv::members {

QString arquivoRelatorios() { return report::modelos(QStringLiteral("frmPrincipal")); }

report::PreparedReport preparaRpRecibo(const DadosRecibo &d, Vias vias)
{
    report::Report rp = report::Report::fromFile(arquivoRelatorios(), QStringLiteral("rpRecibo"));
    // Without a logo the template's pictures are not touched.
    if (!d.logo.isEmpty())
        for (const QString &f : figurasRpRecibo())
            rp.loadPicture(f, d.logo);
    for (const auto &[memo, texto] : textosRpRecibo(d))
        rp.setText(memo, texto);
    for (const QString &memo : memosAjustaveis())
        rp.setShrinkToFit(memo, true);
    for (const auto &[banda, visivel] : bandasRpRecibo(vias))
        rp.setVisible(banda, visivel);
    // Prepared only now, with everything above already set.
    return rp.prepare();
}

} // namespace qrv::members

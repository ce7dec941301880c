/*
 * Fills a named receipt template with its texts and logo and returns it laid out. Showing it is a
 * separate step, so a receipt can be prepared without any window.
 */
#include "cashbook/pages/relatorio_recibo.h"

#include "report/modelos.h"
#include "report/preview_dialog.h"
#include "report/report.h"

namespace qrv::cashbook {

namespace {

constexpr int linhasDeItens = 6;

} // namespace

QString arquivoRelatoriosFluxo()
{
    return report::modelos(QStringLiteral("pagFluxo"));
}

report::PreparedReport preparaRecibo(const QString &relatorio, const TextosRelatorio &t, bool duasVias, const QByteArray &logo)
{
    report::Report r = report::Report::fromFile(arquivoRelatoriosFluxo(), relatorio);
    for (const auto &[objeto, texto] : t.objetos)
        r.setText(objeto, texto);
    for (const char *copia : {"M1", "M2"}) {
        // With 8 items, M11 to M15 take items 0 to 4 and M16 takes items 5 to 7 joined by line
        // breaks. With 2 items, the lines after the second are set to empty text.
        for (int i = 0; i < linhasDeItens; ++i) {
            QString texto;
            if (i < linhasDeItens - 1)
                texto = t.itens.value(i);
            else if (t.itens.size() >= linhasDeItens)
                texto = t.itens.mid(linhasDeItens - 1).join(QLatin1Char('\n'));
            r.setText(QLatin1String(copia) + QString::number(i + 1), texto);
        }
    }
    // A logo with bytes that fails to load ends in the same clearing as an empty one.
    for (const char *figura : {"Picture1", "Picture2"})
        if (logo.isEmpty() || !r.loadPicture(QLatin1String(figura), logo))
            r.clearPicture(QLatin1String(figura));
    r.setVisible(QStringLiteral("PageHeader1"), duasVias);
    return r.prepare();
}

void mostraRecibo(const report::PreparedReport &r, const QString &titulo, QWidget *parent)
{
    report::showPreview(r, {titulo, titulo + QStringLiteral(".pdf"), {}}, parent);
}

} // namespace qrv::cashbook

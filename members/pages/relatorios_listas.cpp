/*
 * Lays out list reports from rows that are already read; nothing here queries the database. Each
 * builder loads its template, turns the rows into a data set with dadosRelatorio, then adjusts
 * texts and visibility by object name. The general list also places its columns at run time from
 * the chosen fields, while the other two keep the template's columns.
 */
#include "members/pages/relatorios_listas.h"

#include "members/pages/rp_recibo.h"

namespace qrv::members {

void poeTimbre(report::Report &rp, const Timbre &t)
{
    rp.setText(QStringLiteral("Memo50"), t.nome);
    rp.setText(QStringLiteral("Memo53"), t.endereco);
    rp.setText(QStringLiteral("Memo54"), t.cnpj);
    // The clear runs even when there is no logo, so the template's picture does not stay in the
    // letterhead.
    rp.clearPicture(QStringLiteral("Picture2"));
    if (!t.logo.isEmpty())
        rp.loadPicture(QStringLiteral("Picture2"), t.logo);
}

report::ReportDataSet dadosRelatorio(const std::vector<QString> &campos, const std::vector<std::vector<QVariant>> &linhas)
{
    QStringList nomes;
    for (const QString &c : campos)
        nomes << c;
    // The lambda refers to the caller's rows, so it must not be called after they are gone.
    // Indexing is unchecked: every row needs a cell for each name in campos, in the same order.
    return report::ReportDataSet::fromTable(nomes, static_cast<int>(linhas.size()), [&](int r, int c) {
        return linhas[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    });
}

report::Report relatorioLista(const Lista &l, const EscolhaLista &e, const Timbre &t, const OpcoesImpressao &o)
{
    report::Report rp = report::Report::fromFile(arquivoRelatorios(), QStringLiteral("rpLista"));
    rp.setDataSet(QStringLiteral("Lista"), dadosRelatorio(l.campos, l.linhas));
    poeTimbre(rp, t);
    rp.setText(QStringLiteral("Memo11"), l.titulo);
    rp.setVisible(QStringLiteral("Footer1"), o.total);
    rp.setVisible(QStringLiteral("Date"), o.data);
    rp.setVisible(QStringLiteral("PageFooter1"), o.paginas);
    // The members, not the lines an activity repeats.
    rp.setText(QStringLiteral("Memo61"), QString::number(l.socios));

    // Columns 2 to 14 are all hidden first, then only the chosen ones are shown again. Column 1 is
    // not touched by this loop.
    for (int k = 2; k <= 14; ++k) {
        rp.setVisible(QStringLiteral("D%1").arg(k), false);
        rp.setVisible(QStringLiteral("C%1").arg(k), false);
    }
    const auto casas = casasLista(e);
    // The extra one is added to the chosen columns before the heights are worked out: four entries
    // in casas make faixaLista receive 5.
    const Faixa f = faixaLista(static_cast<int>(casas.size()) + 1);
    rp.setBandHeight(QStringLiteral("MasterData1"), f.alturaBanda);
    rp.setObjectHeight(QStringLiteral("Shape1"), f.alturaMoldura);
    for (const Casa &c : casas) {
        const QString d = QStringLiteral("D%1").arg(c.numero), v = QStringLiteral("C%1").arg(c.numero);
        rp.setVisible(d, true);
        rp.setVisible(v, true);
        rp.setText(d, c.legenda);
        // A column without a field keeps its heading over an empty cell; the empty text replaces
        // whatever the template holds there.
        if (c.campo.isEmpty())
            rp.setText(v, QString());
        else
            rp.bindField(v, QStringLiteral("Lista"), c.campo);
    }
    return rp;
}

namespace {
std::vector<QString> nomesColunas(const db::ResultSet &r)
{
    std::vector<QString> campos;
    for (const auto &c : r.columns)
        campos.push_back(c.name);
    return campos;
}
} // namespace

report::Report relatorioListaCartoes(const db::ResultSet &r, int opcao, bool termo)
{
    report::Report rp = report::Report::fromFile(arquivoRelatorios(), QStringLiteral("rpListaC"));
    rp.setDataSet(QStringLiteral("ListaCartoes"), dadosRelatorio(nomesColunas(r), r.rows));
    // The two objects of a pair are switched together, so neither is left showing without the
    // other.
    for (const char *o : {"mCartao", "lCartao"})
        rp.setVisible(QString::fromLatin1(o), opcao == 2);
    for (const char *o : {"mTermo", "lTermo"})
        rp.setVisible(QString::fromLatin1(o), termo);
    return rp;
}

report::Report relatorioExcluidos(const db::ResultSet &r, const Timbre &t)
{
    report::Report rp = report::Report::fromFile(arquivoRelatorios(), QStringLiteral("rpListaExcluidos"));
    rp.setDataSet(QStringLiteral("Lista"), dadosRelatorio(nomesColunas(r), r.rows));
    poeTimbre(rp, t);
    return rp;
}

} // namespace qrv::members

/*
 * Turns engine results into two filled reports: each function loads its named template, sets the
 * Brazilian locale, appends the rows to a dataset and sets the fixed texts. In rpFluxo the pass
 * over the rows also works out the separator flags and the group subtotals. The band callbacks
 * look these up later, during layout, by row number and by group text.
 */
#include "cashbook/pages/impressao_fluxo.h"

#include "report/modelos.h"

#include <QColor>
#include <map>
#include <memory>

namespace qrv::cashbook {

namespace {

QString modelos() { return report::modelos(QStringLiteral("frmPrincipal")); }

const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);

} // namespace

report::Report rpFluxo(const RelatorioFluxo &r)
{
    report::Report rp = report::Report::fromFile(modelos(), QStringLiteral("rpFluxo"));
    rp.setLocale(brasil);
    report::ReportDataSet fluxo(QStringList{QStringLiteral("Caixa"), QStringLiteral("ES"), QStringLiteral("Data"),
                                            QStringLiteral("ID"), QStringLiteral("Rubrica"),
                                            QStringLiteral("ChequeDoc"), QStringLiteral("Nome"),
                                            QStringLiteral("Valor")});
    // What the line of each row shows, and each group's subtotals, known
    // before the layout runs.
    auto linha = std::make_shared<std::vector<bool>>();
    // Keyed by group text, money in first and money out second. The callbacks run after this
    // function has returned, so they share ownership of the map and of the flags; references to
    // locals would dangle.
    auto subtotais = std::make_shared<std::map<QString, std::pair<Money, Money>>>();
    // Starting from the first row's own id hides the line of a money-out row in first place. The 0
    // only avoids calling front() on an empty run.
    int anterior = r.linhas.empty() ? 0 : r.linhas.front().id;
    for (const LinhaFluxo &l : r.linhas) {
        // Values match the column names by position, so a new column needs the same place in both
        // lists. A null name goes in as an empty QVariant, not as an empty string.
        fluxo.appendRow(QVariantList{l.caixa, l.es, l.data, l.id, l.rubrica, l.chequeDoc,
                                     l.nome.isNull() ? QVariant() : QVariant(l.nome), QVariant::fromValue(l.valor)});
        // One flag per row, in dataset order. After a row with id 5, money-out rows with ids 7, 7,
        // 9 give true, false, true; a money-in row (es 0) gives true whatever its id.
        linha->push_back(l.es == 0 || l.id != anterior);
        // The first row of a group creates its pair, and later rows add to it in place, even when
        // the group's rows are not adjacent. Two entries of 10,00 and 5,00 and one exit of 3,00
        // end as 15,00 and 3,00.
        auto &[entrada, saida] = (*subtotais)[l.caixa];
        (l.es == 0 ? entrada : saida) += l.valor;
        anterior = l.id;
    }
    rp.setDataSet(QStringLiteral("Fluxo"), std::move(fluxo));
    rp.setBeforePrint(QStringLiteral("MasterData1"), [linha](report::BandContext &b) {
        const bool entrada = b.value(QStringLiteral("ES")).toInt() == 0;
        const QColor cor = entrada ? QColor(0, 64, 0) : QColor(64, 0, 0);
        b.object(QStringLiteral("Entrada")).visible = entrada;
        b.object(QStringLiteral("Saida")).visible = !entrada;
        for (const char *nome : {"Datas", "Rubrica", "Nome", "Recibo"})
            b.object(QLatin1String(nome)).style.color = cor;
        b.object(QLatin1String(entrada ? "Entrada" : "Saida")).style.color = cor;
        // The row number is checked before it indexes the flags; outside their range the line
        // stays visible.
        b.object(QStringLiteral("Line5")).visible = b.row() >= 0 && std::size_t(b.row()) < linha->size()
            ? (*linha)[std::size_t(b.row())]
            : true;
    });
    rp.setBeforePrint(QStringLiteral("GroupFooter1"), [subtotais](report::BandContext &b) {
        // The key is the same Caixa text used while summing. A group not found in the map prints
        // two default amounts instead of dereferencing end().
        const auto it = subtotais->find(b.value(QStringLiteral("Caixa")).toString());
        const auto [entrada, saida] = it == subtotais->end() ? std::pair<Money, Money>() : it->second;
        b.object(QStringLiteral("SubE")).text = transformaFloat(entrada);
        b.object(QStringLiteral("SubS")).text = transformaFloat(saida);
    });
    const std::pair<const char *, const QString &> memos[] = {
        {"Memo10", r.memo10}, {"Memo11", r.memo11}, {"Memo12", r.memo12}, {"Memo13", r.memo13},
        {"Memo14", r.memo14}, {"Memo15", r.memo15}, {"Memo17", r.memo17}, {"Memo18", r.memo18}};
    for (const auto &[nome, texto] : memos)
        rp.setText(QLatin1String(nome), texto);
    for (std::size_t i = 0; i < r.fiscais.size(); ++i) {
        const QString n = QString::number(i + 1);
        // Template objects count from 1 and the vector from 0, so fiscais[0] fills M1 and goes
        // with L1. An empty entry hides both.
        const bool mostra = !r.fiscais[i].isEmpty();
        rp.setVisible(QStringLiteral("M") + n, mostra);
        rp.setVisible(QStringLiteral("L") + n, mostra);
        if (mostra)
            rp.setText(QStringLiteral("M") + n, r.fiscais[i]);
    }
    return rp;
}

report::Report rpRelRubrica(const std::vector<LinhaRubrica> &linhas, const QString &rubrica, const QString &de,
                            const QString &ate)
{
    report::Report rp = report::Report::fromFile(modelos(), QStringLiteral("rpRelRubrica"));
    rp.setLocale(brasil);
    report::ReportDataSet dados(QStringList{QStringLiteral("Recibo"), QStringLiteral("Data"), QStringLiteral("Nome"),
                                            QStringLiteral("descricao"), QStringLiteral("Quantidade"),
                                            QStringLiteral("Valor")});
    for (const LinhaRubrica &l : linhas)
        dados.appendRow(QVariantList{l.recibo, l.data, l.nome, l.descricao, l.quantidade, QVariant::fromValue(l.valor)});
    rp.setDataSet(QStringLiteral("Financeiro"), std::move(dados));
    rp.setText(QStringLiteral("Memo15"), rubrica);
    // The two limits are joined as plain text; they are neither parsed nor put in order here.
    rp.setText(QStringLiteral("Memo16"), QStringLiteral("De ") + de + QString::fromUtf8(" até ") + ate);
    return rp;
}

} // namespace qrv::cashbook

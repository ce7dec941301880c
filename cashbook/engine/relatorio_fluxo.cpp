#include "cashbook/engine/relatorio_fluxo.h"

#include "app/caixa/saldo_diario.h"
#include "core/dates.h"
#include "db/acao.h"
#include "db/transaction.h"

#include <cstdlib>

namespace qrv::cashbook {

namespace {

// Differences below five centavos are rounding left over from the
// documents: the two sides count as equal.
void aproxima(Money &entrada, Money saida)
{
    // With 100.03 in and 100.00 out the difference is 3 centavos, so the income becomes 100.00;
    // with 100.05 it is 5 and both stay. The outgoing side is the one kept.
    if (std::llabs((entrada - saida).cents()) < 5)
        entrada = saida;
}

QString semSaldo(const QDate &dia)
{
    return QString::fromUtf8("Não há saldo do Caixa em %1; nenhum saldo foi gravado.").arg(dateText(dia));
}

} // namespace

QString formataSaldo(Money valor)
{
    // The sign is taken off first and put back as text. Otherwise -50 centavos would have a whole
    // part of 0 and lose its minus, and the remainder would be negative.
    const std::int64_t c = std::llabs(valor.cents());
    QString inteiro = QString::number(c / 100);
    // Dots go in from the right, so positions still to be visited do not shift: "1234567" becomes
    // "1234.567" and then "1.234.567".
    for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return QStringLiteral("%1R$ %2,%3")
        .arg(valor.isNegative() ? QStringLiteral("-") : QString(), inteiro)
        .arg(int(c % 100), 2, 10, QLatin1Char('0'));
}

QString transformaFloat(Money valor)
{
    return valor.toDisplay(QLatin1Char(','));
}

namespace {

RelatorioFluxo executa(db::Connection &c, const app::Sessao &sessao, const PedidoFluxo &pedido,
                       const PeriodoFluxo &periodo, const std::function<void()> &aposTravar)
{
    const QString &cod = sessao.codStr;
    RelatorioFluxo r;
    r.diaAnterior = periodo.de.addDays(-1);

    // Read committed: the work table's rows of one union are deleted and
    // inserted without locking the gaps next to other unions' rows, where
    // two unions' reports would deadlock.
    db::Transaction tx(c, db::Isolation::ReadCommitted);
    // One trip for the locks and every read, in this order. The union's
    // first balance row first: every posting and carry-forward of the union
    // takes it before its balances, so reports and postings queue there in
    // one order. Then the rows read and written: the day before the period
    // and the period's rows (a running month ends on its latest row). Then
    // the server's date and the union's name, the fiscal council when asked
    // for, and the rebuild's deletion and reads.
    const db::Params dias{{QStringLiteral("c"), cod}, {QStringLiteral("anterior"), r.diaAnterior},
                          {QStringLiteral("de"), periodo.de}, {QStringLiteral("ate"), periodo.ate}};
    db::Lote le;
    app::travaPrimeiroSaldo(le, cod);
    // A union without balance rows has no first row to queue on, and read
    // committed locks no gap: its reports queue on its settings row instead,
    // held only then (the row is let go at once when the union has a
    // balance). A posting takes the settings' counter before the balance,
    // so the order stays the same.
    le.le(QStringLiteral("SELECT codstr FROM Config WHERE codstr = :c AND NOT EXISTS (SELECT 1 FROM ") +
              app::indiceDoSindicato + QStringLiteral(" WHERE codstr = :c) FOR UPDATE"),
          {{QStringLiteral("c"), cod}});
    const int iSaldos = le.le(
        QStringLiteral("SELECT data, caixa FROM ") + app::indiceDoSindicato + QStringLiteral(" WHERE codstr = :c"
                       " AND (data = :anterior OR (data >= :de AND data <= :ate)) ORDER BY data FOR UPDATE"),
        dias);
    const int iServidor = le.le(QStringLiteral("SELECT CURDATE(), (SELECT nome FROM Config WHERE codstr = :c)"),
                                {{QStringLiteral("c"), cod}});
    const int iFiscais =
        pedido.assinaturas
            ? le.le(QStringLiteral("SELECT Fiscal1, Fiscal2, Fiscal3, Fiscal4 FROM Diretoria WHERE codstr = :c"),
                    {{QStringLiteral("c"), cod}})
            : -1;
    const LeituraFluxo leitura = leFluxo(le, cod, periodo);
    const db::RespostaLote lido = c.executa(le);
    const db::ResultSet &servidor = lido.linhas(iServidor);
    const QDate hoje = pedido.hoje.isValid() ? pedido.hoje : servidor.rows[0][0].toDate();
    r.memo11 = servidor.rows[0][1].toString();
    if (aposTravar)
        aposTravar();
    std::optional<Money> atual;
    r.diaAtual = periodo.ate;
    for (const auto &row : lido.linhas(iSaldos).rows) {
        const QDate dia = row[0].toDate();
        if (dia == r.diaAnterior)
            r.saldoAnterior = dinheiro(row[1]);
        else if (dia == periodo.ate
                 || (pedido.mensal && hoje <= periodo.ate && dia >= periodo.de && dia < periodo.ate)) {
            atual = dinheiro(row[1]);
            r.diaAtual = dia;
        }
    }
    if (iFiscais >= 0) {
        const db::ResultSet &d = lido.linhas(iFiscais);
        if (!d.rows.empty())
            for (std::size_t i = 0; i < r.fiscais.size(); ++i)
                r.fiscais[i] = d.rows[0][i].toString().trimmed();
    }

    const MontagemFluxo m = montaLinhas(lido, leitura);
    r.dinheiroDividido = m.dinheiroDividido;
    for (const LinhaFluxo &l : m.linhas) {
        const bool caixa = l.caixa == QLatin1String("Caixa");
        (caixa ? (l.es == 0 ? r.entradaCaixa : r.saidaCaixa) : (l.es == 0 ? r.entradaExtra : r.saidaExtra)) += l.valor;
    }
    aproxima(r.entradaCaixa, r.saidaCaixa);
    aproxima(r.entradaExtra, r.saidaExtra);

    // Without both rows no balance is written; the one that exists prints
    // as it stands.
    const bool gravaSaldo = r.saldoAnterior && atual;
    if (!gravaSaldo) {
        r.avisos << semSaldo(r.saldoAnterior ? r.diaAtual : r.diaAnterior);
        r.saldoAtual = atual;
    } else {
        r.saldoAtual = *r.saldoAnterior + r.entradaCaixa - r.saidaCaixa - r.dinheiroDividido;
    }
    // One trip for the writes and the rows read back in the report's order
    // (a month of many rows sends its first rows before, in blocks of their
    // own).
    const std::span<const LinhaFluxo> todas(m.linhas);
    std::size_t inicio = 0;
    for (; todas.size() - inicio > linhasPorBloco; inicio += linhasPorBloco) {
        db::Lote antes;
        gravaFluxo(antes, cod, todas.subspan(inicio, linhasPorBloco));
        c.executa(antes);
    }
    if (!todas.empty() || gravaSaldo || !pedido.leTambem.empty()) {
        db::Lote grava;
        gravaFluxo(grava, cod, todas.subspan(inicio));
        const int iLinhas = leLinhasFluxo(grava, cod);
        if (gravaSaldo)
            grava.faz(QStringLiteral("UPDATE vCaixa SET caixa = :v WHERE codstr = :c AND data = :d"),
                      {{QStringLiteral("v"), *r.saldoAtual}, {QStringLiteral("c"), cod},
                       {QStringLiteral("d"), r.diaAtual}});
        // Today's balance as the panel shows it, read under the lock after
        // the write, so the panel need not read it again.
        const int iPainel = app::saldoDoDiaDeHoje(grava, cod);
        std::vector<int> iTambem;
        for (const PedidoFluxo::Leitura &l : pedido.leTambem)
            iTambem.push_back(grava.le(l.sql, l.params));
        const db::RespostaLote escrito = c.executa(grava);
        r.linhas = linhasFluxo(escrito.linhas(iLinhas));
        for (const int i : iTambem)
            r.lidos.push_back(escrito.linhas(i));
        app::anotaSaldoDaAcao(c, app::saldoDoDia(escrito.linhas(iPainel)));
    }
    tx.commit();

    if (r.linhas.empty()) {
        r.semLancamentos = pedido.mensal ? QString::fromUtf8("Não há lançamentos neste mês!")
                                         : QString::fromUtf8("Não há lançamentos neste dia!");
        return r;
    }
    if (pedido.mensal) {
        r.memo12 = QString::fromUtf8("Mês: %1/%2").arg(pedido.mes, 2, 10, QLatin1Char('0')).arg(pedido.ano);
        r.memo10 = QString::fromUtf8("Relatório mensal do Fluxo de Caixa");
        r.memo13 = QString::fromUtf8("Caixa mês anterior/atual:");
    } else {
        r.memo12 = QStringLiteral("Data:") + dateText(r.linhas.front().data);
        r.memo10 = QString::fromUtf8("Relatório diário do Fluxo de Caixa");
        r.memo13 = QString::fromUtf8("Caixa dia anterior/atual:");
    }
    if (r.saldoAnterior) {
        r.memo14 = formataSaldo(*r.saldoAnterior);
        r.memo17 = formataSaldo(r.entradaCaixa + r.entradaExtra + *r.saldoAnterior);
    }
    if (r.saldoAtual) {
        r.memo15 = formataSaldo(*r.saldoAtual);
        r.memo18 = formataSaldo(r.saidaCaixa + r.saidaExtra + *r.saldoAtual);
    }
    return r;
}

} // namespace

Resultado<RelatorioFluxo> rodaFluxo(db::Connection &c, const app::Sessao &sessao, const PedidoFluxo &pedido,
                                    const std::function<void()> &aposTravar)
{
    PeriodoFluxo periodo;
    if (pedido.mensal) {
        if (pedido.mes < 1 || pedido.mes > 12)
            return recusa(QString::fromUtf8("Você escolheu relatório mensal... por favor informe um mês válido!"));
        if (pedido.ano < 2017)
            return recusa(QString::fromUtf8("Informe um ano válido referente ao mês do relatorio mensal!"));
        periodo.de = QDate(pedido.ano, pedido.mes, 1);
        periodo.ate = periodo.de.addMonths(1).addDays(-1);
    } else {
        if (isNullDate(pedido.dia))
            return recusa(QStringLiteral("Informe o dia do Fluxo de Caixa!"));
        periodo.de = periodo.ate = pedido.dia;
    }
    for (const PedidoFluxo::Leitura &l : pedido.leTambem)
        if (!db::isReadOnlyStatement(l.sql))
            throw db::Error(db::ErrorKind::Usage, 0, QStringLiteral("not a read: %1").arg(l.sql));
    // A lock conflict rolled the whole run back, which then runs again.
    return db::acao(
        c, [&]() -> Resultado<RelatorioFluxo> { return executa(c, sessao, pedido, periodo, aposTravar); }, 4);
}

} // namespace qrv::cashbook

#pragma once
// The cash-flow report's run: the rebuild of the work table, the sums of
// money in and out, the balance it leaves in vCaixa and the texts the
// report prints. The page asks, shows the messages and prints.
#include "app/engine/sessao.h"
#include "cashbook/engine/fluxo.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace qrv::cashbook {

struct PedidoFluxo {
    bool mensal = false;
    QDate dia;          // daily report
    int mes = 0;        // monthly report
    int ano = 0;
    bool assinaturas = false;   // the fiscal council's signature lines
    QDate hoje;         // the server's date when not set
    // What the page shows after the run (the balance history), read in the
    // run's last trip after its writes: statements that only read, their
    // rows in RelatorioFluxo::lidos in this order.
    struct Leitura {
        QString sql;
        db::Params params;
    };
    std::vector<Leitura> leTambem;
};

struct RelatorioFluxo {
    std::vector<LinhaFluxo> linhas;
    Money entradaCaixa, saidaCaixa, entradaExtra, saidaExtra;
    Money dinheiroDividido;
    // The balance before the period and the one the run left at its end;
    // empty when the union has no balance row for that day.
    QDate diaAnterior, diaAtual;
    std::optional<Money> saldoAnterior, saldoAtual;
    // Messages to show before the report, in order.
    QStringList avisos;
    // Set when the period has no rows: shown instead of the report.
    QString semLancamentos;
    // The report's texts, by object name.
    QString memo10, memo11, memo12, memo13, memo14, memo15, memo17, memo18;
    // Fiscal1 to Fiscal4 when signatures were asked for; empty ones hidden.
    std::array<QString, 4> fiscais;
    // The rows of PedidoFluxo::leTambem.
    std::vector<db::ResultSet> lidos;
};

// Rebuild, sums and write-back are one transaction whose first statement
// locks the union's balance rows as its postings do: a cash posting either
// committed before and is counted, or waits and adds itself to the written
// balance; a second report of the union waits for this one. `aposTravar` runs right after that lock (for tests).
// Refusals: an invalid month or year, an empty day; nothing is written.
Resultado<RelatorioFluxo> rodaFluxo(db::Connection &c, const app::Sessao &sessao, const PedidoFluxo &pedido,
                                    const std::function<void()> &aposTravar = {});

// "R$ 1.234,56", "-R$ 0,50": the report's balance pattern.
QString formataSaldo(Money valor);
// "R$ 1200,00", "R$ 12,50": subtotals, no thousands separator.
QString transformaFloat(Money valor);

} // namespace qrv::cashbook

#pragma once
// The cash-flow work table: one Fluxo row per printed line of the union's
// cash-flow report for one day or one month, rebuilt from the registers.
#include "core/money.h"
#include "db/connection.h"
#include "db/lote.h"

#include <QDate>
#include <QString>
#include <span>
#include <vector>

namespace qrv::cashbook {

// Both ends included.
struct PeriodoFluxo {
    QDate de;
    QDate ate;
};

struct LinhaFluxo {
    QString caixa;      // "Caixa" or "Extra Caixa"
    int es = 0;         // 0 money in, 1 money out
    QDate data;
    int id = 0;         // rows of one payment share it
    QString rubrica;
    QString chequeDoc;
    QString nome;       // null on balancing rows
    Money valor;
    bool operator==(const LinhaFluxo &) const = default;
};

// Replaces the union's Fluxo rows with those of the period and returns the
// cash parts of split settlements (they leave the cash box although their
// documents stand on the bank side). Opens a transaction or joins the
// caller's; the union's old rows are deleted first, so a second rebuild of
// the same union waits for this one to end. Two trips: the steps below.
Money montaFluxo(db::Connection &c, const QString &codStr, const PeriodoFluxo &periodo);

// The union's rows in the report's order (group, date, ID, direction, name).
std::vector<LinhaFluxo> linhasFluxo(db::Connection &c, const QString &codStr);

// The rebuild in steps, for an action that sends them in its own blocks
// inside its transaction:
// 1. `leFluxo` adds the deletion of the union's rows and the reads of the
//    period's documents to a block;
// 2. `montaLinhas` makes the rows from that block's answer;
// 3. `gravaFluxo` adds their inserts to a block (`linhasPorBloco` rows in
//    one block at most), and `leLinhasFluxo` the read of the union's rows in
//    the report's order, which `linhasFluxo(rs)` turns into rows.
struct LeituraFluxo {
    int recibos = 0, movimentos = 0, mensalidades = 0, notas = 0, salarios = 0;
};
LeituraFluxo leFluxo(db::Lote &l, const QString &codStr, const PeriodoFluxo &periodo);

struct MontagemFluxo {
    std::vector<LinhaFluxo> linhas; // in the order they are written
    Money dinheiroDividido;
};
MontagemFluxo montaLinhas(const db::RespostaLote &r, const LeituraFluxo &leitura);

constexpr std::size_t linhasPorBloco = 2000;
void gravaFluxo(db::Lote &l, const QString &codStr, std::span<const LinhaFluxo> linhas);
int leLinhasFluxo(db::Lote &l, const QString &codStr);
std::vector<LinhaFluxo> linhasFluxo(const db::ResultSet &rs);

} // namespace qrv::cashbook

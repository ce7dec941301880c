#pragma once
// The cash-flow work table: one Fluxo row per printed line of the union's
// cash-flow report for one day or one month, rebuilt from the registers.
#include "core/money.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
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
// the same union waits for this one to end.
Money montaFluxo(db::Connection &c, const QString &codStr, const PeriodoFluxo &periodo);

// The union's rows in the report's order (group, date, ID, direction, name).
std::vector<LinhaFluxo> linhasFluxo(db::Connection &c, const QString &codStr);

} // namespace qrv::cashbook

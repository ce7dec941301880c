#pragma once
// The statement of one rubric of the chart (with its sub-rubrics) over a
// date range: every item booked under it, with its document and person.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace qrv::cashbook {

enum class TipoExtrato { Nenhum, Entrada, Saida };

struct LinhaRubrica {
    QString recibo;
    QDateTime data;
    QString nome;
    QString descricao;
    qint64 quantidade = 0;
    Money valor;
};

// `idRubrica` 0: none chosen. The dues rubric of the union's settings lists
// its dues receipts ("PAG. SOCIAL"), the agreements rubric its agreement
// payments ("PAG. CONVENIOS"); any other rubric the items of live receipts
// (and, for expenses, of registered bills) under it or below it.
Resultado<std::vector<LinhaRubrica>> extratoRubrica(db::Connection &c, const app::Sessao &sessao, TipoExtrato tipo,
                                                    const QDate &de, const QDate &ate, qint64 idRubrica);

} // namespace qrv::cashbook

#pragma once
// Advances paid out to a person, member or company (receipts of kind "Z")
// and their repayments (kind "F"), each an ordinary receipt with one item,
// issued in one transaction with its number, cash posting and log row.
#include "app/engine/sessao.h"
#include "cashbook/engine/emissao.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>

namespace qrv::cashbook {

struct Adiantamento {
    QString parte = parte::pessoa; // P, S or E
    int idNome = 0;                // 0: no party
    Money valor;
    QDate data;
    QString pagamento = pagamento::dinheiro; // D, C or T
    int idConta = 0;
    QString numeroCheque;          // an advance by cheque
    int rubrica = 0;               // expense rubric (advance), income rubric (repayment)
};

// Pays out an advance: a "Z" receipt on the expense sequence.
Resultado<ReciboEmitido> pagaAdiantamento(db::Connection &c, const app::Sessao &s, const Adiantamento &a);
// Records a repayment of the party: an "F" receipt on the income sequence.
Resultado<ReciboEmitido> quitaAdiantamento(db::Connection &c, const app::Sessao &s, const Adiantamento &a);

} // namespace qrv::cashbook

#pragma once
// Money moved between the cash and the bank accounts, or between two
// accounts, without a receipt (table Movimentacao). A movement that touches
// the cash and its posting stand together or not at all.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>

namespace qrv::cashbook {

// Kinds of a movement (Movimentacao.tipo).
namespace movimento {
inline constexpr int saque = 0;
inline constexpr int cheque = 1;
inline constexpr int deposito = 2;
inline constexpr int transferencia = 5;
} // namespace movimento

// A cheque number for Movimentacao.cheque: digits only, at most 9.
bool chequeDeMovimentoValido(const QString &numero);

// A transfer from one account to another (the cash does not change).
Resultado<int> registraTransferencia(db::Connection &c, const app::Sessao &s, int contaO, int contaD, Money valor,
                                     const QDate &data);
Resultado<> excluiTransferencia(db::Connection &c, const app::Sessao &s, int idMovimento);

// A withdrawal or cashed cheque (cash in) or a deposit (cash out).
struct MovimentoCaixa {
    int tipo = movimento::saque;
    int idConta = 0;       // the account of the kind
    Money valor;
    QDate data;
    QString numeroCheque;  // kind 'Cheque'
};
Resultado<int> registraMovimento(db::Connection &c, const app::Sessao &s, const MovimentoCaixa &m);
// Deletes a cash movement and reverses its posting on its own date.
Resultado<> excluiMovimento(db::Connection &c, const app::Sessao &s, int idMovimento);

} // namespace qrv::cashbook

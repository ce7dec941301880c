#pragma once
// Issuing an expense or income receipt: its number, its rows, its cash
// posting and its audit row, all in one transaction.
#include "app/engine/sessao.h"
#include "cashbook/engine/baixas.h"
#include "cashbook/engine/letras.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace qrv::cashbook {

// One item of the receipt being entered.
struct ItemRecibo {
    int quantidade = 1;
    Money valor;          // unit value
    int idRubrica = 0;    // 0: none chosen
    QString descricao;    // the rubric's name, as the grid shows it
    QString adicional;    // 'Informação Adicional'
    int idEmpresa = 0;    // linked company, 0: none
    QString dContabil;    // 'Obs. Contábil'

    Money total() const { return valor * quantidade; }
};

// Why an item cannot be added (root or no rubric, a unit value of 0 or
// below, a quantity out of 1-100000); nothing when it can.
Resultado<> confereItem(const ItemRecibo &item);
// The running total of the items, in cents.
Money totalItens(const std::vector<ItemRecibo> &itens);

struct NovoRecibo {
    Lado lado = Lado::Saida;
    QString parte = parte::pessoa; // kind of the other party
    int idNome = 0;                // 0: no name chosen from the list
    QDate data;
    QString pagamento = pagamento::dinheiro;
    int idConta = 0;               // 0: no account chosen
    QString numeroCheque;          // expense by cheque
    std::vector<ItemRecibo> itens;
    QString tipo;                  // kind letter; empty: the side's ("S" or "E")
    bool comImpressao = false;     // read what the receipt prints with its rows
};

struct ReciboEmitido {
    int id = 0;
    unsigned nRecibo = 0;
    QString numero;  // "000042"
    Money total;
    QString seguinte; // the side's next number after it, as its panel shows it
    // What it prints, read in its block when asked (NovoRecibo::comImpressao).
    std::optional<ReciboParaImprimir> impressao;
};

// The message shown when storing fails; nothing of the receipt stands.
QString erroAoSalvar();
// "O recibo Nº 000042 foi salvo." (the number as the panel shows it).
QString reciboFoiSalvo(const QString &numero);

// Checks the receipt, then in one transaction takes its number (the first
// statement), writes the cheque (expense by cheque), the receipt, its items
// and their extra rows, the cash posting of a cash receipt and the
// "Cadastrou" row, and commits. A check that fails is refused with its
// message and nothing written. The action is done at most once
// (app/engine/gravacao.h): a lock conflict runs it again; when the link
// falls while the commit is confirmed, the receipt is either found stored
// (returned with the notice reciboFoiSalvo() in aviso()) or refused with
// app::nadaFoiGravado(); when that cannot be found out, the CommitUnknown
// error passes and no "ERRO" row is written. Any other failure while
// storing rolls everything back (the number returns to the counter),
// writes the "ERRO" row and is refused: with the conflict's message when
// another workstation held the rows through every run, with erroAoSalvar()
// otherwise.
Resultado<ReciboEmitido> emiteRecibo(db::Connection &c, const app::Sessao &s, const NovoRecibo &r);

// A cheque number as typed: the digits 0-9 only (no sign, no other
// script's digits), at most `digitos`.
bool numeroChequeValido(const QString &numero, int digitos = 18);
// Why a typed cheque number is refused: `semNumero` when it is empty, the
// digits' or the length's message; empty when it is acceptable.
QString recusaNumeroCheque(const QString &numero, const QString &semNumero, int digitos = 18);

// The account that the payment kind needs, or false.
bool pagamentoUsaConta(Lado lado, const QString &pagamento);

} // namespace qrv::cashbook

#pragma once
// Settling accumulated expense receipts, deleting receipts, and the reprint.
// Each applies only to rows still in the state the list showed; otherwise it
// is refused with textoListaAlterada() (core/alterado.h) and the page refreshes.
#include "app/engine/sessao.h"
#include "cashbook/engine/impressao.h"
#include "cashbook/engine/letras.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <vector>

namespace qrv::cashbook {

// The refusal of a settlement of a total below zero.
QString valorNegativo();

enum class FormaQuitacao { Dinheiro, Cheque, Deposito, Dividir };

struct Quitacao {
    std::vector<int> ids;   // the selected receipts
    QDate data;             // settlement date
    Money valor;            // 'Valor Total:' as typed
    FormaQuitacao forma = FormaQuitacao::Dinheiro;
    int idConta = 0;        // 'Conta:' (cheque, deposit, a split's cheque part)
    QString numeroCheque;
    Money dinheiro, cheque, deposito; // a split's parts
    int idContaDeposito = 0;          // a split's deposit part
};

// What is still to split: amount - cash - cheque - deposit.
Money restoADividir(const Quitacao &q);

// The ids as bound markers ":id0, :id1, ...", their values set in `p`.
QString marcadores(const std::vector<int> &ids, db::Params &p);

// A cheque drawn by the union, inside the caller's transaction; its id.
int insereCheque(db::Connection &c, const QString &codStr, int idConta, const QString &numero);

// The payment fields of a settlement: a cheque's account and number, a
// deposit's account, a split's parts adding up to the amount (`excedeu` when
// they add up to more).
Resultado<> conferePartes(const Quitacao &q, const QString &excedeu);
// The accounts a settlement pays through are the session's union's.
Resultado<> confereContas(db::Connection &c, const app::Sessao &s, const Quitacao &q);
// Whether the settlement pays cash (all of it, or a split's cash part).
bool moveCaixa(const Quitacao &q);

// The row that details a settlement's payment (cheque, deposit, split),
// inside the caller's transaction; `soma` is what a cash settlement pays.
struct PagamentoQuitacao {
    QString letra;
    int idPagamento = 0;
    Money emDinheiro;
};
PagamentoQuitacao gravaPagamentoQuitacao(db::Connection &c, const QString &codStr, const Quitacao &q, Money soma);

// Settles the selected receipts in one transaction: the amount must be the
// sum of their values read there, a split must add up to it exactly; the
// cheque, deposit or split row, every receipt's payment and settlement day
// (whatever the payment, so the cash flow lists it on that day),
// the cash posting and the "Quitou" rows.
Resultado<> quitaRecibos(db::Connection &c, const app::Sessao &s, const Quitacao &q);

// Deletes a still accumulated receipt (no reason, no history, no cash).
Resultado<> excluiAcumulado(db::Connection &c, const app::Sessao &s, int idRecibo);

// The longest reason of a deletion.
inline constexpr int larguraMotivo = 100;

// Deletes a live receipt of the side's list (an expense or advance receipt on
// the expense side, an income, agreement or repayment receipt on the income
// side) in one transaction: its status,
// the history row with the reason, the reversal of a cash payment from the
// day the cash moved (the settlement day of a receipt settled later), and the
// "Excluiu" row.
Resultado<> excluiRecibo(db::Connection &c, const app::Sessao &s, Lado lado, int idRecibo, const QString &motivo);

// The stored receipt as the printing wants it, and the "Reimprimiu" row.
struct ReciboGuardado {
    int id = 0;
    unsigned nRecibo = 0;
    QString tipo;
    QString parte;
    int idNome = 0;
    QString nome;        // the other party's name
    QString documento;   // " - CPF:..." / " - CNPJ:..."
    QDate data;
    Money valor;
    QString pagamento;
};
// Nothing when the receipt is not the union's.
std::optional<ReciboGuardado> leRecibo(db::Connection &c, const app::Sessao &s, int idRecibo);
// What a stored receipt prints, in one trip: the receipt (nothing when it
// is not the union's), the union's row and its items of kind `tipo`.
struct ReciboParaImprimir {
    std::optional<ReciboGuardado> recibo;
    ConfigRecibo cfg;
    std::vector<ItemImpresso> itens;
};
ReciboParaImprimir leReciboParaImprimir(db::Connection &c, const app::Sessao &s, int idRecibo, const QString &tipo);
// The same reads as statements of a block, for the receipt whose id the
// block holds in its variable `idDoBloco`, and their answer.
struct LeituraParaImprimir {
    int recibo = -1, cfg = -1, itens = -1;
};
LeituraParaImprimir leReciboParaImprimir(db::Lote &l, const app::Sessao &s, const QString &idDoBloco, const QString &tipo);
ReciboParaImprimir reciboParaImprimir(const db::RespostaLote &r, const LeituraParaImprimir &i);
void registraReimpressao(db::Connection &c, const app::Sessao &s, Lado lado, unsigned nRecibo);

} // namespace qrv::cashbook

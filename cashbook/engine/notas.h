#pragma once
// Bills paid to companies ('notas'): the bill being entered item by item,
// its registration with its payment, the settlement of accumulated bills and
// the deletions. Each action is one transaction; a settlement or deletion
// applies only to bills still as the list showed them.
#include "app/engine/sessao.h"
#include "cashbook/engine/baixas.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <vector>

namespace qrv::cashbook {

// Why a cash posting dated `data` is refused: no date, or after the server's
// today; empty when it is acceptable.
QString recusaDataPagamento(db::Connection &c, const QDate &data);

struct ItemNota {
    int quantidade = 1;
    Money valor;       // unit value
    int idRubrica = 0; // 0: none chosen
};

// Adds an item to the bill `idNota`; a bill of id 0 first gets its header
// row (union code and status only), in the same transaction. The bill's id.
Resultado<int> incluiItemNota(db::Connection &c, const app::Sessao &s, int idNota, const ItemNota &item);

// Removes one item of the union's open bill; the header goes with its last
// item. The bill's id afterwards, 0 when its header went. Refused when the
// bill was registered or discarded, or the item removed, meanwhile.
Resultado<int> excluiItemNota(db::Connection &c, const app::Sessao &s, int idNota, int idItem);

// 'Nova Nota' on a bill still open: its header and items belong to no bill
// and go. A registered bill, or another union's, is left alone (and that is
// no refusal).
Resultado<> descartaNota(db::Connection &c, const app::Sessao &s, int idNota);

// The bill's total from its stored items.
Money totalDaNota(db::Connection &c, int idNota);

struct CadastroNota {
    int idNota = 0;
    int tipoNota = 0;      // 0 'Nota Fiscal', 1 'Cupom Fiscal', 2 'Doc Bancário'
    int idEmpresa = 0;     // 0: none chosen
    QString pagamento;     // D, P, C, T or A
    int idConta = 0;
    QString numeroCheque;
    QDate data;
    Money valor;           // 'Valor Total:'
    QString nDoc;
    QString obs;
};

// Registers the open bill: its payment (cheque row, cash posting), its
// header and the "Cadastrou" row, in one transaction.
Resultado<> cadastraNota(db::Connection &c, const app::Sessao &s, const CadastroNota &n);

// Deletes a live registered bill: its status, the reversal of a cash bill
// from the day its cash moved, the "Excluiu" row.
Resultado<> excluiNota(db::Connection &c, const app::Sessao &s, int idNota);
// Deletes a live accumulated bill (no cash, no log row).
Resultado<> excluiNotaAcumulada(db::Connection &c, const app::Sessao &s, int idNota);

// Settles the selected accumulated bills (`ids`): the cash follows the sum
// of their values, read in the transaction; the typed total must be it.
Resultado<> quitaNotas(db::Connection &c, const app::Sessao &s, const Quitacao &q);

} // namespace qrv::cashbook

#pragma once
// Agreements: products the union supplies to its members on credit
// (PedidosS), the members' orders (Pedidos) with their payments
// (PagPedidos, each with an income receipt of kind "C" or an 'Acordo'), and
// the debt declaration's texts. Quantities have two decimals and are held
// in hundredths, like amounts. Each action is one transaction: the receipt
// number first, then the product or order row, then the balance rows.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "core/resultado.h"
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace qrv::cashbook {

// The due date that stands for "no due date".
inline const QDate semVencimento{2100, 12, 30};

struct ProdutoConvenio {
    QString descricao;
    Money valor;      // unit value
    Money qtde;       // stock, two decimals
    QDate vencimento;
    int especie = 0;  // 0: none chosen
    int medida = -1;  // 0 sacks, 1 kg, 2 units; -1 none chosen
    int safra = -1;   // 0 'Safra', 1 'Safrinha', -1 none
    QString rContabil;
};
Resultado<int> cadastraProduto(db::Connection &c, const app::Sessao &s, const ProdutoConvenio &p);
Resultado<> excluiProduto(db::Connection &c, const app::Sessao &s, int idProduto);

// The product's live orders (status other than 5) against its stock.
struct Estoque {
    Money usada;
    int socios = 0;
    Money disponivel;
};
Estoque estoque(db::Connection &c, int idProduto);
// 'Quantidade disponível:' as shown: "12,50", or "Estoque não informado"
// below zero.
QString textoDisponivel(Money disponivel);

// The union's active members with their delinquency mark, for the order's
// member list (id, nome, inadimplente, status).
QString sqlSociosConvenio();

// A quantity as typed ("10", "12,5", "3.25"); nothing when it is not one.
std::optional<Money> quantidadeDigitada(const QString &texto);

// Quantity × unit value, rounded once to whole cents.
Money valorDoPedido(Money qtde, Money unitario);

struct NovoPedido {
    int idProduto = 0;
    int idSocio = 0;
    Money qtde;
    Money valor;         // 'Valor total do Pedido:'
    Money entrada;       // down payment
    bool deposito = false;
    int idConta = 0;
    QDate data;
    QDate vencimento;    // contract due date
};
struct PedidoFeito {
    int idPedido = 0;
    int idRecibo = 0;    // 0: no receipt
    QString numero;      // the receipt's number, "000042"
};
Resultado<PedidoFeito> registraPedido(db::Connection &c, const app::Sessao &s, const NovoPedido &p);

enum class FormaPedido { Dinheiro, Deposito, Acordo };
struct PagamentoPedido {
    int idPedido = 0;
    Money valor;
    FormaPedido forma = FormaPedido::Dinheiro;
    int idConta = 0;
    QDate data;
    QString acordo;      // the reason of an 'Acordo'
};
Resultado<PedidoFeito> pagaPedido(db::Connection &c, const app::Sessao &s, const PagamentoPedido &p);

// What the order's live payments add up to: 'Acordo' rows and payments
// whose receipt still stands.
Money pagoDoPedido(db::Connection &c, int idPedido);

// Deletes an open order with no live payment (status 5).
Resultado<> excluiPedido(db::Connection &c, const app::Sessao &s, int idPedido);

// After an agreement receipt's deletion, in its transaction: the order it
// paid is open again when its live payments no longer cover its value.
void reabrePedidoDoRecibo(db::Connection &c, int idRecibo);

// The declaration's filled texts (Memo2, Memo5).
struct Termo {
    QString declaracao;
    QString local;
};
// `reimpressao`: the text of a reprint (the unit as "Sacas", "Kg",
// "Unidades"; the due date only when there is one; the debt left after the
// live payments). Nothing when the order is not the union's.
std::optional<Termo> termoDoPedido(db::Connection &c, const app::Sessao &s, int idPedido, bool reimpressao);

} // namespace qrv::cashbook

#pragma once
// What a receipt prints: the 32-column lines of the receipt printer and the
// texts of the report's objects, from the union's settings and the receipt's
// items. The pages send them to the printer or the report.
#include "app/engine/sessao.h"
#include "core/money.h"
#include "db/connection.h"
#include "db/lote.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace qrv::cashbook {

// The union's settings row as the receipts print it. With `usaTarvenna`
// the logo is the federation's (code 9999; empty when it has none).
struct ConfigRecibo {
    QString nome, endereco, cep, municipio, cnpj;
    QByteArray logo;
    int impressora = 0;   // 1: receipt printer
};
ConfigRecibo leConfigRecibo(db::Connection &c, const QString &codStr);
// The same read as a statement of a block of reads, and its answer.
int leConfigRecibo(db::Lote &l, const QString &codStr);
ConfigRecibo configRecibo(const db::ResultSet &r);

// One printed item: the rubric's name with the extra text (an agreement
// payment: the product's description) and the unit value.
struct ItemImpresso {
    int quantidade = 1;
    QString nome;
    QString adicional;
    Money valor;
};
// The stored items of a receipt, first to last. `tipo` is the receipt's kind
// letter: "S" and "Z" name expense rubrics, "C" the agreement's product
// (its first item only), the others income rubrics.
std::vector<ItemImpresso> itensRecibo(db::Connection &c, int idRecibo, const QString &tipo);
int itensRecibo(db::Lote &l, int idRecibo, const QString &tipo);
// ... of the receipt whose id the block holds in its variable `idDoBloco`.
int itensRecibo(db::Lote &l, const QString &idDoBloco, const QString &tipo);
std::vector<ItemImpresso> itensImpressos(const db::ResultSet &r);

struct DadosImpressao {
    QString nRecibo;  // as the caller shows it ("000123" or "123")
    int idRecibo = 0;
    Money valor;
    QDate data;
    QString nome;     // the other party, as printed
    int idNome = 0;
    QString tipo;     // kind letter
    QString usuario;  // the logged-in user's name
};

// One copy on the receipt printer (via 1 or 2), before centring.
QStringList linhasTexto(const ConfigRecibo &cfg, const DadosImpressao &d, const std::vector<ItemImpresso> &itens, int via,
                        const QDateTime &agora);

// The report's texts of both copies by object name (copy 1 and copy 2), the
// item lines apart: every item, however many.
struct TextosRelatorio {
    std::map<QString, QString> objetos;
    QStringList itens;
};
TextosRelatorio textosRelatorio(const ConfigRecibo &cfg, const DadosImpressao &d, const std::vector<ItemImpresso> &itens);

// "05 de março de 2024".
QString dataPorExtenso(const QDate &data);

// Whether the report prints the second copy: "S" and "E" follow their
// page's 'Duas Vias', "C" always, other kinds never.
bool segundaVia(const QString &tipo, bool duasViasSaida, bool duasViasEntrada);

// The detail view of a stored receipt: one line per item
// ("2 Taxas Março  R$ 10,00") and the payment line.
QStringList linhasDetalhe(const std::vector<ItemImpresso> &itens);
QString linhaPagamento(const QString &pagamento);

} // namespace qrv::cashbook
